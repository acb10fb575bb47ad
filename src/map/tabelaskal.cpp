#include "tabelaskal.h"

#include <QHash>

#include "shell/kodowanie.h"
#include "shell/tekst.h"
#include "skalemapy.h"

#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// The sort key of a row. An empty cell counts as 0, so blank rows come before those with a
// positive zoom.
int zoom(const QString &tekst) {
    return Liczby::calkowita(tekst, 0);
}

// A cell as the table keeps it: empty, or a whole number in its plain form. False for any other
// text.
bool komorkaSkali(const QString &tekst, QString &wynik) {
    // Going through an int and back gives one spelling per number: surrounding spaces and leading
    // zeros do not survive. When the text is refused, the output string is left as the caller
    // passed it, which ZCSV relies on to keep such a cell empty.
    const QString t = tekst.trimmed();
    int v = 0;
    if (t.isEmpty())
        wynik.clear();
    else if (Liczby::naCalkowita(t, v))
        wynik = QString::number(v);
    else
        return false;
    return true;
}

// The text of a CSV file: UTF-8 with a byte-order mark or when it is valid UTF-8, otherwise code
// page 1250 (a table saved by a Windows spreadsheet).
QString tekstCSV(QByteArrayView dane) {
    if (dane.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(dane.sliced(3));
    // Stateless makes a sequence cut off at the end of the data an error instead of a remainder
    // held for a next call. The decoding itself runs on conversion to QString, so hasError is
    // asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8.decode(dane);
    return utf8.hasError() ? Kodowanie::zCp1250(dane) : tekst;
}

// The delimiter found most often outside quotes in the first non-empty lines.
QChar ogranicznik(const QString &tekst) {
    int przecinki = 0, sredniki = 0, tabulatory = 0, linii = 0;
    bool cytat = false;
    bool cos = false;
    for (const QChar c : tekst) {
        // A doubled quote inside a quoted cell flips the flag twice and so leaves it unchanged,
        // which is enough for counting.
        if (c == u'"')
            cytat = !cytat;
        else if (!cytat && c == u'\n') {
            // Five lines with visible text are a sufficient sample; blank ones are not counted
            // towards it.
            if (cos && ++linii >= 5)
                break;
            cos = false;
        } else if (!cytat) {
            cos = cos || !c.isSpace();
            przecinki += c == u',';
            sredniki += c == u';';
            tabulatory += c == u'\t';
        }
    }
    // The semicolon must beat the comma outright but wins a tie with the tab; the tab must beat
    // both. Two commas against two semicolons therefore give the comma, as does a text without any
    // delimiter.
    if (sredniki > przecinki && sredniki >= tabulatory)
        return u';';
    if (tabulatory > przecinki && tabulatory > sredniki)
        return u'\t';
    return u',';
}

struct WierszCSV {
    int linia = 1; // the line of the file where the row starts, from 1
    QStringList pola;
};

// Rows of cells; quotes enclose delimiters and line breaks, "" is a quote inside them.
QList<WierszCSV> rozbierzCSV(const QString &tekst, QChar sep) {
    QList<WierszCSV> wiersze;
    WierszCSV wiersz;
    QString komorka;
    int linia = 1;
    bool cytat = false;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        const bool koniecLinii = c == u'\n' || c == u'\r';
        // A CR directly followed by LF is one line break, and a lone CR or a lone LF is one as
        // well.
        const bool crlf = c == u'\r' && i + 1 < tekst.size() && tekst[i + 1] == u'\n';
        if (cytat) {
            // The second quote of a pair is consumed here, so "a""b" yields a"b and the cell stays
            // open.
            if (c == u'"' && i + 1 < tekst.size() && tekst[i + 1] == u'"') {
                komorka.append(u'"');
                ++i;
            } else if (c == u'"') {
                cytat = false;
            } else {
                komorka.append(c);
                // For CR LF inside quotes both characters are kept in the cell, but the line is
                // counted at the LF alone.
                if (koniecLinii && !crlf)
                    ++linia;
            }
        } else if (c == u'"') {
            cytat = true;
        } else if (c == sep) {
            wiersz.pola.append(komorka);
            komorka.clear();
        } else if (koniecLinii) {
            if (crlf)
                ++i;
            wiersz.pola.append(komorka);
            komorka.clear();
            wiersze.append(wiersz);
            wiersz = WierszCSV{++linia, {}};
        } else {
            komorka.append(c);
        }
    }
    // Takes in a last row that has no line break after it. After a closing line break both the
    // cell and the row are empty, so no extra row appears.
    if (!komorka.isEmpty() || !wiersz.pola.isEmpty()) {
        wiersz.pola.append(komorka);
        wiersze.append(wiersz);
    }
    return wiersze;
}

QString komorkaCSV(const QString &t) {
    // The comma is the one delimiter tested because NaCSV writes no other.
    if (!t.contains(u',') && !t.contains(u'"') && !t.contains(u'\n') && !t.contains(u'\r'))
        return t;
    return u'"' + QString(t).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

ModelSkal::ModelSkal(QObject *parent) : ModelTabeli(parent) {
    m_wiersze.append(Wiersz{});
}

int ModelSkal::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int ModelSkal::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QVariant ModelSkal::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_wiersze[index.row()][size_t(index.column())];
}

QString ModelSkal::naglowek(int kolumna) {
    static const char *const naglowki[LiczbaKolumn] = {"Zoom", "Skala", "Precyzja"};
    return kolumna >= 0 && kolumna < LiczbaKolumn ? QString::fromLatin1(naglowki[kolumna])
                                                  : QString();
}

QVariant ModelSkal::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < LiczbaKolumn)
        return naglowek(section);
    return {};
}

Qt::ItemFlags ModelSkal::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
}

bool ModelSkal::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    QString nowa;
    if (!komorkaSkali(value.toString(), nowa)) {
        // Not a whole number: the cell keeps its value, and the note names what was typed, not
        // what stayed (a long text shortened).
        QString wpisane = value.toString();
        if (wpisane.size() > 20)
            wpisane = wpisane.left(20) + QChar(0x2026);
        emit odrzucono(QStringLiteral("%1 musi być liczbą całkowitą (wpisano: %2).")
                           .arg(naglowek(index.column()), wpisane));
        return false;
    }
    QString &komorka = m_wiersze[index.row()][size_t(index.column())];
    if (komorka != nowa) {
        komorka = nowa;
        emit dataChanged(index, index);
    }
    return true;
}

bool ModelSkal::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_wiersze.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_wiersze.remove(row, count);
    endRemoveRows();
    // The replacement row is announced as an insertion of its own, after the removal has ended,
    // because views must be told of each change of the row count separately.
    if (m_wiersze.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_wiersze.append(Wiersz{});
        endInsertRows();
    }
    return true;
}

QString ModelSkal::tekst(int wiersz, int kolumna) const {
    if (wiersz < 0 || wiersz >= m_wiersze.size() || kolumna < 0 || kolumna >= LiczbaKolumn)
        return {};
    return m_wiersze[wiersz][size_t(kolumna)];
}

int ModelSkal::DodajWiersz() {
    const int w = int(m_wiersze.size());
    beginInsertRows({}, w, w);
    m_wiersze.append(Wiersz{});
    endInsertRows();
    return w;
}

// Takes the list by value so that callers can move theirs in. The reset makes attached views drop
// their current cell and selection, unlike the row exchange in SortujSkale.
void ModelSkal::zastap(QList<Wiersz> wiersze) {
    if (wiersze.isEmpty())
        wiersze.append(Wiersz{});
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

int ModelSkal::WczytajTabeleSkal(const SkaleMapy &skale) {
    QList<Wiersz> wiersze;
    for (const SkaleMapy::Wiersz &l : skale.wiersze()) {
        const int z = zoom(l.first);
        wiersze.append({QString::number(z), QString::number(skale.SkalaZoomu(z)),
                        QString::number(skale.PrecyzjaZoomu(z))});
    }
    zastap(std::move(wiersze));
    return SortujSkale();
}

int ModelSkal::SortujSkale() {
    // The same order as exchanging neighbours pass after pass, which swaps every pair of rows that
    // is out of order exactly once: a stable merge sort gives that order in n log n and counts
    // those pairs as it merges. It runs on the row numbers first, so that the view's current cell
    // and selection can follow their rows.
    std::vector<int> zoomy;
    zoomy.reserve(size_t(m_wiersze.size()));
    for (const Wiersz &w : std::as_const(m_wiersze))
        zoomy.push_back(zoom(w[kZoom]));
    std::vector<int> kolejnosc(zoomy.size()); // kolejnosc[new row] = old row
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    std::vector<int> bufor(kolejnosc.size());
    qint64 zamian = 0;
    // Runs of length szer are already sorted, and each pass merges them in pairs. A last run
    // without a partner fails the inner loop's condition and stays in place for a later pass.
    for (size_t szer = 1; szer < kolejnosc.size(); szer *= 2) {
        for (size_t od = 0; od + szer < kolejnosc.size(); od += 2 * szer) {
            const size_t srodek = od + szer;
            const size_t koniec = std::min(od + 2 * szer, kolejnosc.size());
            size_t l = od, p = srodek, k = od;
            while (l < srodek && p < koniec) {
                // Equal zooms take the left row first: the order of ties stays.
                if (zoomy[size_t(kolejnosc[p])] < zoomy[size_t(kolejnosc[l])]) {
                    // Zooms 12, 10, 11: the first pass merges 12 with 10 and adds 1, the second
                    // lets 11 pass the waiting 12 and adds 1. The result is 2 swaps and kolejnosc
                    // 1, 2, 0.
                    zamian += qint64(srodek - l); // the row passes every left row still waiting
                    bufor[k++] = kolejnosc[p++];
                } else {
                    bufor[k++] = kolejnosc[l++];
                }
            }
            // One side is used up when the loop above ends, so one of the next two copies moves
            // nothing.
            std::copy(kolejnosc.begin() + qsizetype(l), kolejnosc.begin() + qsizetype(srodek),
                      bufor.begin() + qsizetype(k));
            k += srodek - l;
            std::copy(kolejnosc.begin() + qsizetype(p), kolejnosc.begin() + qsizetype(koniec),
                      bufor.begin() + qsizetype(k));
            std::copy(bufor.begin() + qsizetype(od), bufor.begin() + qsizetype(koniec),
                      kolejnosc.begin() + qsizetype(od));
        }
    }
    if (zamian == 0)
        return 0;

    PrzestawWiersze(m_wiersze, kolejnosc);
    // The document counts as changed once, however many rows moved.
    emit zamiana();
    // The count is kept in 64 bits because n rows in reverse order make n(n − 1) / 2 swaps, which
    // passes INT_MAX from 65537 rows on.
    return int(std::min<qint64>(zamian, std::numeric_limits<int>::max()));
}

void ModelSkal::UsunNiepelneSkale() {
    QList<Wiersz> zostaja;
    for (const Wiersz &w : std::as_const(m_wiersze)) {
        // An empty precision does not make a row incomplete.
        if (!w[kZoom].isEmpty() && !w[kSkala].isEmpty())
            zostaja.append(w);
    }
    // Without a dropped row the model is not reset, so the view keeps its selection.
    if (zostaja.size() != m_wiersze.size())
        zastap(std::move(zostaja));
}

void ModelSkal::ZapiszTabeleSkal(SkaleMapy &skale) {
    UsunNiepelneSkale();
    QList<SkaleMapy::Wiersz> tabela;
    // Where each zoom's line is, by its case-folded text as the lookups match it: a search of the
    // lines for every row made a table of many thousand rows take seconds.
    QHash<QString, qsizetype> miejsca;
    miejsca.reserve(m_wiersze.size());
    for (const Wiersz &w : std::as_const(m_wiersze)) {
        if (w[kZoom].isEmpty())
            continue;
        const QString wartosc = Formatuj("%s;%s", w[kSkala], w[kPrecyzja]);
        const QString klucz = w[kZoom].toCaseFolded();
        if (const auto it = miejsca.constFind(klucz); it != miejsca.constEnd()) {
            tabela[*it].second = wartosc;
        } else {
            miejsca.insert(klucz, tabela.size());
            tabela.append({w[kZoom], wartosc});
        }
    }
    skale.ustaw(tabela);
}

QByteArray ModelSkal::NaCSV() const {
    QString wynik;
    for (const Wiersz &w : m_wiersze) {
        // Half-filled rows are exported as they are; just the entirely blank ones are left out.
        if (w[kZoom].isEmpty() && w[kSkala].isEmpty() && w[kPrecyzja].isEmpty())
            continue;
        wynik += komorkaCSV(w[kZoom]) + u',' + komorkaCSV(w[kSkala]) + u',' +
                 komorkaCSV(w[kPrecyzja]) + u'\n';
    }
    return wynik.toUtf8();
}

ModelSkal::OdczytCSV ModelSkal::ZCSV(const QByteArray &dane) {
    const QString tekst = tekstCSV(dane);
    QList<Wiersz> wiersze;
    bool uzyteczny = false;
    bool pierwszy = true;
    for (const WierszCSV &r : rozbierzCSV(tekst, ogranicznik(tekst))) {
        // A blank line parses to a single blank field. A line of bare delimiters has several
        // fields and goes on as an empty row.
        if (r.pola.size() == 1 && r.pola[0].trimmed().isEmpty())
            continue;
        Wiersz w;
        int liczb = 0;
        int zla = -1;
        // Missing cells read as empty, so a row of two fields gets an empty precision, and fields
        // after the third are ignored. The leftmost refused column is the one reported.
        for (int k = 0; k < LiczbaKolumn; ++k) {
            if (!komorkaSkali(r.pola.value(k), w[size_t(k)]))
                zla = zla < 0 ? k : zla;
            else if (!w[size_t(k)].isEmpty())
                ++liczb;
        }
        // Column headings, as a spreadsheet writes them: a first line without a single number.
        const bool naglowek = pierwszy && zla >= 0 && liczb == 0;
        // Cleared before the heading is skipped, so a second line of headings is reported as a
        // wrong cell.
        pierwszy = false;
        if (naglowek)
            continue;
        if (zla >= 0)
            return {OdczytCSV::NieLiczba, r.linia, zla, r.pola.value(zla).trimmed()};
        uzyteczny = uzyteczny || (!w[kZoom].isEmpty() && !w[kSkala].isEmpty());
        wiersze.append(std::move(w));
    }
    if (!uzyteczny)
        return {OdczytCSV::BrakTabeli, 0, -1, {}};
    // The model is first touched here, after the whole file has been read, so each failure above
    // leaves the rows as they were. The new rows keep the file's order, unsorted.
    zastap(std::move(wiersze));
    return {};
}
