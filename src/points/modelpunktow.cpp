#include "modelpunktow.h"

#include "points/plansektorowy.h"
#include "shell/inifile.h"
#include "shell/serwisy.h"
#include "shell/tekst.h"

#include <QColor>
#include <QHash>
#include <QUndoCommand>
#include <algorithm>
#include <numeric>
#include <utility>
#include <variant>

namespace {

const QString kDane = QStringLiteral("Dane");
const QString kPunkty = QStringLiteral("Punkty");
const QString kPunktow = QStringLiteral("Punktow");
const QString kPomiary = QStringLiteral("Pomiary");

int calkowita(const QString &tekst, int domyslna) {
    return Liczby::calkowita(tekst, domyslna);
}

const QColor kSzary(244, 244, 244);
const QColor kJasnoniebieski(238, 238, 255);

} // namespace

// One change of the rows, which the history can make again or take back.
struct ModelPunktow::Operacja {
    // Both texts are kept, so the same record serves undo and redo.
    struct Komorka {
        int wiersz;
        int kolumna;
        QString stary;
        QString nowy;
    };
    struct Wiersze { // rows inserted at (or removed from) these ascending positions
        bool wstawione;
        QList<int> wiersze;
        // Parallel to wiersze: tresc[i] is the row at position wiersze[i]. Rows are copied whole,
        // cached coordinates and numbers included, which stay right because they derive from the
        // copied cells.
        QList<Wiersz> tresc;
    };
    struct Kolejnosc {
        std::vector<int> kolejnosc; // as PrzestawWiersze takes it: [new row] = old row
    };
    struct Liczba {
        int stara;
        int nowa;
    };
    std::variant<Komorka, Wiersze, Kolejnosc, Liczba> v;
};

// A step of the history. It is pushed after its changes were made, so its first redo does nothing.
class ModelPunktow::Polecenie : public QUndoCommand {
public:
    Polecenie(ModelPunktow &model, const QString &nazwa, std::vector<Operacja> operacje)
        : QUndoCommand(nazwa), m_model(model), m_operacje(std::move(operacje)) {}
    void redo() override {
        if (m_zrobione) {
            m_zrobione = false;
            return;
        }
        m_model.odtworz(m_operacje, true);
    }
    void undo() override { m_model.odtworz(m_operacje, false); }

private:
    // The stack holding this step is a member of the model, so the model is there whenever the
    // step is replayed.
    ModelPunktow &m_model;
    std::vector<Operacja> m_operacje;
    bool m_zrobione = true;
};

// Opens a step only when none is open; an inner Krok leaves m_otwiera false and its changes fall
// into the outer step, under the outer name. DodajPunkt thus gives a single "dodanie punktu"
// although its sorting and numbering open a Krok too. While loading, clearing or replaying no step
// opens, so nothing is pushed onto the stack in the middle of an undo.
ModelPunktow::Krok::Krok(ModelPunktow &model, const QString &nazwa) : m_model(model) {
    if (model.m_krok || model.m_wyciszone || model.m_odtwarzanie)
        return;
    model.m_krok.emplace();
    model.m_nazwaKroku = nazwa;
    m_otwiera = true;
}

ModelPunktow::Krok::~Krok() {
    if (!m_otwiera)
        return;
    // The step is closed before the push, because the stack's signals may reach a slot that
    // changes the model, and such a change then opens a step of its own. The stack takes ownership
    // of the command.
    std::vector<Operacja> operacje = std::move(*m_model.m_krok);
    m_model.m_krok.reset();
    if (!operacje.empty())
        m_model.m_cofanie.push(new Polecenie(m_model, m_model.m_nazwaKroku, std::move(operacje)));
}

ModelPunktow::ModelPunktow(QObject *parent) : ModelTabeli(parent) {
    // The list starts with its one empty row, whose azimuth and distance flags() leaves open for
    // typing.
    m_wiersze.append(Wiersz{});
    // Each step holds what it changed; a long session on a long list must not hold every one.
    m_cofanie.setUndoLimit(200);
}

// Defined here because destroying m_krok needs the complete Operacja, which the header only
// declares.
ModelPunktow::~ModelPunktow() = default;

// Drops the change when no step is open, so outside loading and replaying a private method that
// changes rows must run under a Krok, or later undo steps would meet rows they do not know.
void ModelPunktow::zapisz(Operacja op) {
    if (m_krok && !m_wyciszone && !m_odtwarzanie)
        m_krok->push_back(std::move(op));
}

// Replays a step with the same private methods that make changes; m_odtwarzanie keeps them from
// being recorded a second time. Undo walks the list backwards, since each record's row numbers
// hold only in the state its predecessors left: for an added point the numbering goes first, then
// the order, then the cells, and the inserted row last.
void ModelPunktow::odtworz(const std::vector<Operacja> &operacje, bool naprzod) {
    m_odtwarzanie = true;
    const auto jedna = [this, naprzod](const Operacja &op) {
        std::visit(
            [this, naprzod](const auto &o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, Operacja::Komorka>) {
                    ustawKomorke(o.wiersz, o.kolumna, naprzod ? o.nowy : o.stary);
                } else if constexpr (std::is_same_v<T, Operacja::Wiersze>) {
                    // Equal flags mean the rows have to appear: an insertion made again (true,
                    // true) or a removal taken back (false, false). Otherwise they go.
                    if (o.wstawione == naprzod)
                        wstawWiersze(o.wiersze, o.tresc);
                    else
                        usunWiersze(o.wiersze);
                } else if constexpr (std::is_same_v<T, Operacja::Kolejnosc>) {
                    if (naprzod) {
                        PrzestawWiersze(m_wiersze, o.kolejnosc);
                    } else {
                        // Undoing a sort needs the inverse permutation. With kolejnosc {2, 0, 1}
                        // new row 0 came from old row 2, so odwrotna[2] = 0, odwrotna[0] = 1 and
                        // odwrotna[1] = 2, which is {1, 2, 0}.
                        std::vector<int> odwrotna(o.kolejnosc.size());
                        for (size_t i = 0; i < o.kolejnosc.size(); ++i)
                            odwrotna[size_t(o.kolejnosc[i])] = int(i);
                        PrzestawWiersze(m_wiersze, odwrotna);
                    }
                } else {
                    ustawLiczbe(naprzod ? o.nowa : o.stara);
                }
            },
            op.v);
    };
    if (naprzod) {
        for (const Operacja &op : operacje)
            jedna(op);
    } else {
        for (auto it = operacje.rbegin(); it != operacje.rend(); ++it)
            jedna(*it);
    }
    m_odtwarzanie = false;
    emit OznaczZmiany();
}

void ModelPunktow::ustawKomorke(int wiersz, int kolumna, const QString &tekst) {
    if (kolumna >= kWynik) {
        ustawWynikKomorki(wiersz, kolumna - kWynik, tekst);
        return;
    }
    QString &komorka = m_wiersze[wiersz][size_t(kolumna)];
    if (komorka == tekst)
        return; // an unchanged cell is not rewritten, nor repainted
    zapisz({Operacja::Komorka{wiersz, kolumna, komorka, tekst}});
    komorka = tekst;
    if (kolumna >= kNSt && kolumna <= kESek)
        m_wiersze[wiersz].wspolrzedne.reset();
    if (kolumna == kAzymut || kolumna == kDystans)
        m_wiersze[wiersz].liczby.reset();
    const QModelIndex i = index(wiersz, kolumna);
    emit dataChanged(i, i);
}

void ModelPunktow::ustawWynikKomorki(int wiersz, int pole, const QString &tekst) {
    Wiersz &w = m_wiersze[wiersz];
    const QString stary = w.wyniki ? (*w.wyniki)[size_t(pole)] : QString();
    if (stary == tekst)
        return;
    zapisz({Operacja::Komorka{wiersz, kWynik + pole, stary, tekst}});
    auto nowe = w.wyniki ? std::make_shared<std::array<QString, WynikPomiaru::LiczbaPol>>(*w.wyniki)
                         : std::make_shared<std::array<QString, WynikPomiaru::LiczbaPol>>();
    (*nowe)[size_t(pole)] = tekst;
    if (std::all_of(nowe->begin(), nowe->end(), [](const QString &t) { return t.isEmpty(); }))
        w.wyniki.reset();
    else
        w.wyniki = std::move(nowe);
    emit wynikZmieniony(wiersz);
}

// Takes the listed rows out and returns them in the same order. Positions must be ascending,
// distinct and within the list: the pass below compares just the next one, wiersze[k], so a
// position standing after a larger one would never match and its row would stay. The list may end
// up empty here; removeRows and UsunNiekompletne then insert the empty row.
QList<ModelPunktow::Wiersz> ModelPunktow::usunWiersze(const QList<int> &wiersze) {
    QList<Wiersz> usuniete;
    if (wiersze.isEmpty())
        return usuniete;
    usuniete.reserve(wiersze.size());
    if (wiersze.size() == 1) {
        const int w = wiersze.front();
        beginRemoveRows({}, w, w);
        usuniete.append(m_wiersze.takeAt(w));
        endRemoveRows();
    } else {
        // Many rows in one pass: a reset, not a signal per row.
        QList<Wiersz> zostaja;
        zostaja.reserve(m_wiersze.size() - wiersze.size());
        qsizetype k = 0;
        for (int w = 0; w < m_wiersze.size(); ++w) {
            if (k < wiersze.size() && wiersze[k] == w) {
                usuniete.append(m_wiersze[w]);
                ++k;
            } else {
                zostaja.append(m_wiersze[w]);
            }
        }
        beginResetModel();
        m_wiersze = std::move(zostaja);
        endResetModel();
    }
    zapisz({Operacja::Wiersze{false, wiersze, usuniete}});
    return usuniete;
}

// Positions are those the rows have after the insertion, which makes this the reverse of
// usunWiersze. Rows A, B, C with X and Y at {1, 3} become A, X, B, Y, C: at each w either the next
// new row is due or the next old one follows.
void ModelPunktow::wstawWiersze(const QList<int> &wiersze, const QList<Wiersz> &tresc) {
    if (wiersze.isEmpty())
        return;
    zapisz({Operacja::Wiersze{true, wiersze, tresc}});
    if (wiersze.size() == 1) {
        const int w = wiersze.front();
        beginInsertRows({}, w, w);
        m_wiersze.insert(w, tresc.front());
        endInsertRows();
        return;
    }
    QList<Wiersz> razem;
    const qsizetype n = m_wiersze.size() + wiersze.size();
    razem.reserve(n);
    qsizetype stary = 0;
    qsizetype k = 0;
    for (qsizetype w = 0; w < n; ++w) {
        if (k < wiersze.size() && wiersze[k] == w)
            razem.append(tresc[k++]);
        else if (stary < m_wiersze.size())
            razem.append(m_wiersze[stary++]);
    }
    beginResetModel();
    m_wiersze = std::move(razem);
    endResetModel();
}

// The count is part of the step, so undo restores it along with the rows, and listeners hear of it
// through the same signal.
void ModelPunktow::ustawLiczbe(int liczba) {
    if (liczba == m_liczbaPunktow)
        return;
    zapisz({Operacja::Liczba{m_liczbaPunktow, liczba}});
    m_liczbaPunktow = liczba;
    emit liczbaPunktowZmieniona(liczba);
}

int ModelPunktow::szerokoscKolumny(int kolumna) {
    static constexpr int szerokosci[LiczbaKolumn] = {50, 100, 100, 100, 100, 40, 40,
                                                     40, 40,  40,  40,  90,  170};
    return kolumna >= 0 && kolumna < LiczbaKolumn ? szerokosci[kolumna] : 0;
}

// Only the shown text is translated: the cells and the project file keep the codes W and R, and
// the comparisons in this class use them. An unknown code is shown as it is.
QString ModelPunktow::OpisTypu(const QString &typ) {
    if (typ == QLatin1String("W"))
        return QStringLiteral("Wyliczony");
    if (typ == QLatin1String("R"))
        return QStringLiteral("Ręczny");
    return typ;
}

QString ModelPunktow::kluczPunktu(int numer) {
    return QStringLiteral("P%1").arg(numer, 2, 10, QLatin1Char('0'));
}

// Asked for afresh at each use, so a changed reference point or precision counts from the next
// calculation on; rows already computed keep their texts until then. Without a supplied function
// the defaults apply.
KontekstPunktow ModelPunktow::kontekst() const {
    return m_kontekst ? m_kontekst() : KontekstPunktow{};
}

int ModelPunktow::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int ModelPunktow::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QString ModelPunktow::tekst(int wiersz, int kolumna) const {
    if (wiersz < 0 || wiersz >= m_wiersze.size() || kolumna < 0 || kolumna >= LiczbaPol)
        return {};
    const Wiersz &w = m_wiersze[wiersz];
    if (kolumna >= kWynik)
        return w.wyniki ? (*w.wyniki)[size_t(kolumna - kWynik)] : QString();
    return w[size_t(kolumna)];
}

void ModelPunktow::ustawTekst(int wiersz, int kolumna, const QString &tekst) {
    if (wiersz < 0 || wiersz >= m_wiersze.size() || kolumna < 0 || kolumna >= LiczbaPol)
        return;
    const Krok krok(*this, QStringLiteral("wpisanie wartości"));
    ustawKomorke(wiersz, kolumna, tekst);
}

QVariant ModelPunktow::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int w = index.row();
    const int k = index.column();
    const QString &t = m_wiersze[w][size_t(k)];
    const QString typ = m_wiersze[w][kTyp];
    switch (role) {
    case Qt::DisplayRole:
        return k == kTyp ? OpisTypu(t) : t;
    case Qt::ToolTipRole:
        // A long description must not make a hint wider than the screen.
        return ZawinPodpowiedz(k == kTyp ? OpisTypu(t) : t);
    case Qt::EditRole:
        return t;
    case Qt::TextAlignmentRole:
        return k == kOpis ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (k == kNr)
            return {};
        // On a computed row the white cells are the two that flags() leaves editable; grey marks
        // those that only commands change.
        if (typ == QLatin1String("W"))
            return (k == kAzymut || k == kDystans) ? QColor(Qt::white) : kSzary;
        if (typ == QLatin1String("R"))
            return kJasnoniebieski;
        return {};
    case Qt::ForegroundRole:
        if (k != kNr && typ == QLatin1String("R") && k == kTyp)
            return QColor(Qt::blue);
        if (k != kNr && (typ == QLatin1String("W") || typ == QLatin1String("R")))
            return QColor(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant ModelPunktow::headerData(int section, Qt::Orientation o, int role) const {
    // In the order of Kolumna: a column added there needs its entry here and in szerokoscKolumny.
    static const char *const naglowki[LiczbaKolumn] = {
        "Nr", "Azymut", "Dystans", "N", "E", "N°", "N'", "N\"", "E°", "E'", "E\"", "Typ", "Opis"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < LiczbaKolumn)
        return QString::fromUtf8(naglowki[section]);
    if (o == Qt::Horizontal && role == Qt::SizeHintRole)
        return QSize(szerokoscKolumny(section), 22);
    return {};
}

Qt::ItemFlags ModelPunktow::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the azimuth and distance of computed points are typed; the rest changes by commands.
    // A row without a kind is a new one: what is typed there makes it a computed point.
    const QString typ = TypPunktu(index.row());
    if ((index.column() == kAzymut || index.column() == kDystans) &&
        (typ == QLatin1String("W") || typ.isEmpty()))
        f |= Qt::ItemIsEditable;
    return f;
}

QString ModelPunktow::BladWartosci(int kolumna, const QString &tekst) {
    if ((kolumna != kAzymut && kolumna != kDystans) || tekst.trimmed().isEmpty())
        return {};
    const bool azymut = kolumna == kAzymut;
    const int maks = azymut ? MaksAzymut : MaksDystans;
    int wartosc = 0;
    // Both limits are allowed, so 0 and 360 each stand as an azimuth; 361 is refused there but
    // passes as a distance.
    if (Liczby::naCalkowita(tekst, wartosc) && wartosc >= 0 && wartosc <= maks)
        return {};
    // The typed text is put in last, so a "%1" inside it is not taken for a place marker.
    return (azymut
                ? QStringLiteral("Azymut musi być liczbą całkowitą od 0 do %1° (wpisano: %2).")
                : QStringLiteral("Dystans musi być liczbą całkowitą od 0 do %1 m (wpisano: %2)."))
        .arg(maks)
        .arg(tekst.trimmed().left(20));
}

// Typing an azimuth or distance changes that cell alone; the coordinates follow only when
// PrzeliczWiersz is called. The step stays open until the return, so whatever a directly connected
// slot of dataChanged or OznaczZmiany changes in this model is undone together with the typed
// value.
bool ModelPunktow::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString nowy = value.toString();
    if (tekst(index.row(), index.column()) == nowy)
        return true;
    if (!BladWartosci(index.column(), nowy).isEmpty())
        return false;
    const Krok krok(*this, QStringLiteral("wpisanie wartości"));
    ustawKomorke(index.row(), index.column(), nowy);
    if (!m_wyciszone)
        emit OznaczZmiany();
    return true;
}

bool ModelPunktow::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_wiersze.size())
        return false;
    const Krok krok(*this, QStringLiteral("usunięcie punktów"));
    if (count == 1) {
        usunWiersze({row});
    } else {
        // Neighbouring rows can be announced as one range, so no model reset is needed as in
        // usunWiersze. The contents are copied before the removal, for the undo record.
        beginRemoveRows({}, row, row + count - 1);
        QList<int> wiersze;
        QList<Wiersz> tresc;
        for (int w = row; w < row + count; ++w) {
            wiersze << w;
            tresc << m_wiersze[w];
        }
        m_wiersze.remove(row, count);
        endRemoveRows();
        zapisz({Operacja::Wiersze{false, wiersze, tresc}});
    }
    // The empty row joins the same step: undo takes it out first, then brings the removed rows
    // back.
    if (m_wiersze.isEmpty()) // the list never has fewer than one data row
        wstawWiersze({0}, {Wiersz{}});
    return true;
}

QString ModelPunktow::TypPunktu(int wiersz) const {
    return tekst(wiersz, kTyp);
}

// Blank cells count as missing, but the texts need not be numbers: a loaded azimuth "abc" leaves
// the row complete, and PrzeliczWiersz calculates it as 0.
bool ModelPunktow::CzyKompletny(int wiersz) const {
    return !tekst(wiersz, kAzymut).trimmed().isEmpty() &&
           !tekst(wiersz, kDystans).trimmed().isEmpty();
}

bool ModelPunktow::MaPolozenie(int wiersz) const {
    if (wiersz < 0 || wiersz >= m_wiersze.size())
        return false;
    const Wiersz::LiczbyKomorek &l = liczbyWiersza(wiersz);
    return l.azymut && l.dystans;
}

// Joins the three cells into the text that TekstWspolrzedna parses, both for the cached
// coordinates and for saving.
QString ModelPunktow::TekstN(int wiersz) const {
    return Formatuj("%s°%s'%s\"", tekst(wiersz, kNSt), tekst(wiersz, kNMin), tekst(wiersz, kNSek));
}

QString ModelPunktow::TekstE(int wiersz) const {
    return Formatuj("%s°%s'%s\"", tekst(wiersz, kESt), tekst(wiersz, kEMin), tekst(wiersz, kESek));
}

// Parses on first use after a change and keeps the result in the row, which is why the field is
// mutable. The row must exist, and the reference holds only until its cells or the list change.
const std::pair<TWspolrzedna, TWspolrzedna> &ModelPunktow::wspolrzedneWiersza(int wiersz) const {
    const Wiersz &w = m_wiersze[wiersz];
    if (!w.wspolrzedne)
        w.wspolrzedne.emplace(TekstWspolrzedna(TekstN(wiersz)), TekstWspolrzedna(TekstE(wiersz)));
    return *w.wspolrzedne;
}

const ModelPunktow::Wiersz::LiczbyKomorek &ModelPunktow::liczbyWiersza(int wiersz) const {
    return liczbyKomorek(m_wiersze[wiersz]);
}

bool ModelPunktow::kompletny(const Wiersz &w) {
    return !w[kAzymut].trimmed().isEmpty() && !w[kDystans].trimmed().isEmpty();
}

const ModelPunktow::Wiersz::LiczbyKomorek &ModelPunktow::liczbyKomorek(const Wiersz &w) {
    if (!w.liczby) {
        Wiersz::LiczbyKomorek l;
        int v = 0;
        if (Liczby::naCalkowita(w[kAzymut], v))
            l.azymut = v;
        if (Liczby::naCalkowita(w[kDystans], v))
            l.dystans = v;
        w.liczby = l;
    }
    return *w.liczby;
}

// A row outside the list gives a default point with empty texts. The coordinates come from the
// degree, minute and second cells, not from the decimal ones.
TPunkt ModelPunktow::WierszDoPunktu(int wiersz) const {
    TPunkt p;
    if (wiersz >= 0 && wiersz < m_wiersze.size()) {
        const Wiersz::LiczbyKomorek &l = liczbyWiersza(wiersz);
        p.Azymut = l.azymut.value_or(0);
        p.Dystans = l.dystans.value_or(0);
        const auto &[n, e] = wspolrzedneWiersza(wiersz);
        p.N = n;
        p.E = e;
    }
    p.Opis = tekst(wiersz, kOpis);
    p.Typ = tekst(wiersz, kTyp);
    return p;
}

// Writes each coordinate in two forms: decimal degrees with the context's precision, and the
// degree, minute and second cells, which are the ones WierszDoPunktu and ZapiszPunkty read back.
// Changing one form without the other would make the grid show two different places.
void ModelPunktow::WpiszWspolrzedne(int wiersz, const TWspolrzedna &n, const TWspolrzedna &e) {
    const Krok krok(*this, QStringLiteral("wpisanie współrzędnych"));
    const int precyzja = kontekst().precyzja;
    ustawTekst(wiersz, kN, StopnieTekst(float(NaStopnie(n)), precyzja));
    ustawTekst(wiersz, kE, StopnieTekst(float(NaStopnie(e)), precyzja));
    ustawTekst(wiersz, kNSt, QString::number(n.Stopnie));
    ustawTekst(wiersz, kNMin, QString::number(n.Minuty));
    ustawTekst(wiersz, kNSek, LiczbaTekst(n.Sekundy, 2));
    ustawTekst(wiersz, kESt, QString::number(e.Stopnie));
    ustawTekst(wiersz, kEMin, QString::number(e.Minuty));
    ustawTekst(wiersz, kESek, LiczbaTekst(e.Sekundy, 2));
}

// Fills every cell but Nr, which NumerujPunkty sets. The coordinates are taken from the point as
// given, not recalculated.
void ModelPunktow::PunktDoWiersza(const TPunkt &p, int wiersz) {
    const Krok krok(*this, QStringLiteral("edytowanie punktu"));
    ustawTekst(wiersz, kAzymut, QString::number(p.Azymut));
    ustawTekst(wiersz, kDystans, QString::number(p.Dystans));
    WpiszWspolrzedne(wiersz, p.N, p.E);
    ustawTekst(wiersz, kTyp, p.Typ);
    ustawTekst(wiersz, kOpis, p.Opis);
}

void ModelPunktow::PrzeliczWiersz(int wiersz) {
    const Krok krok(*this, QStringLiteral("przeliczenie punktu"));
    TWspolrzedna n;
    TWspolrzedna e;
    if (CzyKompletny(wiersz)) {
        const Odniesienie o = kontekst().odniesienie;
        const int a = calkowita(tekst(wiersz, kAzymut), 0);
        const int d = calkowita(tekst(wiersz, kDystans), 0);
        const WspolrzedneGeo w = WspolrzednePunktu(o, a, d);
        n = w.N;
        e = w.E;
    }
    WpiszWspolrzedne(wiersz, n, e);
}

// The returned row number holds only until rows are sorted or removed, so the row has to be filled
// first.
int ModelPunktow::DodajWiersz() {
    const Krok krok(*this, QStringLiteral("dodanie punktu"));
    const int w = int(m_wiersze.size());
    wstawWiersze({w}, {Wiersz{}});
    return w;
}

void ModelPunktow::UsunNiekompletne() {
    // One pass. As deleting the rows one by one would: the list keeps one (empty) row, and the
    // document is marked changed when a removed row held anything.
    QList<int> usuwane;
    bool zmiana = false;
    for (int i = 0; i < m_wiersze.size(); ++i) {
        const Wiersz &w = m_wiersze[i];
        if (!w[kAzymut].isEmpty() && !w[kDystans].isEmpty())
            continue;
        usuwane << i;
        zmiana = zmiana || w.wyniki ||
                 std::any_of(w.begin(), w.end(), [](const QString &t) { return !t.isEmpty(); });
    }
    if (usuwane.isEmpty())
        return;
    if (usuwane.size() == 1 && m_wiersze.size() == 1 && !zmiana)
        return; // the one empty row of an empty list is what removing it would leave
    const Krok krok(*this, QStringLiteral("porządkowanie listy"));
    usunWiersze(usuwane);
    if (m_wiersze.isEmpty())
        wstawWiersze({0}, {Wiersz{}});
    if (zmiana && !m_wyciszone)
        emit OznaczZmiany();
}

// Sorts row numbers rather than rows: the result is the permutation that PrzestawWiersze applies
// and the history stores. Rows (90, 500), (45, 300), (45, 900) give {1, 2, 0}. An empty row has
// the key (0, 0), so it goes ahead of points with a positive azimuth.
bool ModelPunktow::SortujPunkty() {
    struct Klucz {
        int azymut;
        int dystans;
    };
    std::vector<Klucz> klucze;
    klucze.reserve(size_t(m_wiersze.size()));
    for (int w = 0; w < m_wiersze.size(); ++w)
        klucze.push_back({calkowita(tekst(w, kAzymut), 0), calkowita(tekst(w, kDystans), 0)});
    std::vector<int> kolejnosc(klucze.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&klucze](int a, int b) {
        const Klucz &x = klucze[size_t(a)];
        const Klucz &y = klucze[size_t(b)];
        return x.azymut < y.azymut || (x.azymut == y.azymut && x.dystans < y.dystans);
    });
    // Because the sort is stable, a list already in order gives 0, 1, 2 and so on; then no step is
    // made and no signal sent.
    bool przesuniete = false;
    for (size_t i = 0; i < kolejnosc.size(); ++i)
        przesuniete = przesuniete || kolejnosc[i] != int(i);
    if (!przesuniete)
        return false;

    const Krok krok(*this, QStringLiteral("sortowanie"));
    zapisz({Operacja::Kolejnosc{kolejnosc}});
    PrzestawWiersze(m_wiersze, kolejnosc);
    // Not held back by m_wyciszone: loading a file whose points are out of order emits it too.
    emit OznaczZmiany();
    return true;
}

// Counts complete rows in their present order and clears the number of the others: complete,
// incomplete, complete become 1, empty, 2, with a count of 2. Any later sort carries the old
// numbers along, so it has to be followed by this.
void ModelPunktow::NumerujPunkty() {
    const Krok krok(*this, QStringLiteral("numerowanie"));
    int liczba = 0;
    for (int w = 0; w < m_wiersze.size(); ++w)
        ustawKomorke(w, kNr, CzyKompletny(w) ? QString::number(++liczba) : QString());
    ustawLiczbe(liczba);
}

// The new row is filled while its number is still known, then sorted into place, and numbered
// last. Incomplete rows stay in the list.
void ModelPunktow::DodajPunkt(const TPunkt &p) {
    const Krok krok(*this, QStringLiteral("dodanie punktu"));
    PunktDoWiersza(p, DodajWiersz());
    SortujPunkty();
    NumerujPunkty();
}

// Bypasses the history, so both callers clear it afterwards; old steps would otherwise be replayed
// on rows they do not fit.
void ModelPunktow::zastapWszystko(QList<Wiersz> wiersze) {
    if (wiersze.isEmpty())
        wiersze.append(Wiersz{});
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

void ModelPunktow::WyczyscPunkty() {
    m_wyciszone = true;
    zastapWszystko({});
    // Brings the count to 0, which also tells listeners if it was something else before.
    NumerujPunkty();
    m_wyciszone = false;
    m_cofanie.clear(); // a new list: the old one's steps do not apply to it
}

void ModelPunktow::WczytajPunkty(const IniFile &ini, QStringList *uwagi) {
    ZastapPunkty(CzytajPunkty(ini, kontekst(), uwagi));
}

void ModelPunktow::wpiszWspolrzedne(Wiersz &w, const TWspolrzedna &n, const TWspolrzedna &e,
                                    int precyzja) {
    // As WpiszWspolrzedne writes them.
    w[kN] = StopnieTekst(float(NaStopnie(n)), precyzja);
    w[kE] = StopnieTekst(float(NaStopnie(e)), precyzja);
    w[kNSt] = QString::number(n.Stopnie);
    w[kNMin] = QString::number(n.Minuty);
    w[kNSek] = LiczbaTekst(n.Sekundy, 2);
    w[kESt] = QString::number(e.Stopnie);
    w[kEMin] = QString::number(e.Minuty);
    w[kESek] = LiczbaTekst(e.Sekundy, 2);
    w.wspolrzedne.reset();
}

ModelPunktow::PunktyPliku ModelPunktow::CzytajPunkty(const IniFile &ini,
                                                     const KontekstPunktow &kontekst,
                                                     QStringList *uwagi) {
    // "Punktow" comes from the file and may be anything: rows are made only for the point keys
    // P01 … P<Punktow> that the file really holds, in number order.
    const int zapisane = std::max(0, ini.czytajInt(kDane, kPunktow, 0));
    std::vector<int> numery;
    // One key name at a time: a hand-edited file may hold millions of keys.
    ini.dlaKluczy(kPunkty, [&](const QString &klucz) {
        if (klucz.size() < 3 || klucz.size() > 11 || klucz[0].toUpper() != u'P')
            return;
        const int numer = calkowita(klucz.mid(1), 0);
        if (numer > 0 && numer <= zapisane &&
            kluczPunktu(numer).compare(klucz, Qt::CaseInsensitive) == 0)
            numery.push_back(numer);
    });
    std::sort(numery.begin(), numery.end());
    numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
    const int n = int(numery.size());

    PunktyPliku wynik;
    QList<Wiersz> &wiersze = wynik.m_wiersze;
    wiersze.resize(n);
    for (int i = 0; i < n; ++i) {
        Wiersz &w = wiersze[i];
        const QString linia = ini.czytajTekst(kPunkty, kluczPunktu(numery[size_t(i)]));
        // Five fields, then the description: everything after the fifth ";", which may itself
        // hold ";".
        std::array<QString, 5> pola;
        qsizetype od = 0;
        for (int k = 0; k < 5 && od <= linia.size(); ++k) {
            const qsizetype sr = linia.indexOf(u';', od);
            if (sr < 0) {
                pola[size_t(k)] = linia.mid(od);
                od = linia.size() + 1;
            } else {
                pola[size_t(k)] = linia.mid(od, sr - od);
                od = sr + 1;
            }
        }
        w[kTyp] = pola[0];
        w[kAzymut] = pola[1];
        w[kDystans] = pola[2];
        w[kOpis] = od <= linia.size() ? linia.mid(od) : QString();
        // A computed point's coordinates follow from its azimuth and distance, whatever the
        // file says; an incomplete one has none.
        if (pola[0] == QLatin1String("W")) {
            TWspolrzedna pn;
            TWspolrzedna pe;
            if (kompletny(w)) {
                const WspolrzedneGeo g = WspolrzednePunktu(
                    kontekst.odniesienie, calkowita(w[kAzymut], 0), calkowita(w[kDystans], 0));
                pn = g.N;
                pe = g.E;
            }
            wpiszWspolrzedne(w, pn, pe, kontekst.precyzja);
        } else {
            wpiszWspolrzedne(w, TekstWspolrzedna(pola[3]), TekstWspolrzedna(pola[4]),
                             kontekst.precyzja);
        }
    }
    wczytajWyniki(ini, numery, wiersze, uwagi);

    // Sorted as SortujPunkty sorts and numbered as NumerujPunkty numbers.
    if (wiersze.isEmpty())
        wiersze.append(Wiersz{});
    std::vector<std::pair<int, int>> klucze;
    klucze.reserve(size_t(wiersze.size()));
    for (const Wiersz &w : std::as_const(wiersze))
        klucze.emplace_back(calkowita(w[kAzymut], 0), calkowita(w[kDystans], 0));
    std::vector<int> kolejnosc(klucze.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&klucze](int a, int b) { return klucze[size_t(a)] < klucze[size_t(b)]; });
    QList<Wiersz> posortowane;
    posortowane.reserve(wiersze.size());
    for (const int i : kolejnosc) {
        wynik.m_przestawione = wynik.m_przestawione || i != int(posortowane.size());
        posortowane.append(std::move(wiersze[i]));
    }
    wiersze = std::move(posortowane);
    int liczba = 0;
    for (Wiersz &w : wiersze)
        w[kNr] = kompletny(w) ? QString::number(++liczba) : QString();
    wynik.m_liczbaPunktow = liczba;
    return wynik;
}

ModelPunktow::PunktyPliku ModelPunktow::ZastapPunkty(PunktyPliku punkty) {
    if (punkty.m_wiersze.isEmpty())
        punkty.m_wiersze.append(Wiersz{});
    beginResetModel();
    std::swap(m_wiersze, punkty.m_wiersze);
    endResetModel();
    // Not a step: the new list starts a history of its own.
    m_wyciszone = true;
    std::swap(m_liczbaPunktow, punkty.m_liczbaPunktow);
    if (m_liczbaPunktow != punkty.m_liczbaPunktow)
        emit liczbaPunktowZmieniona(m_liczbaPunktow);
    m_wyciszone = false;
    m_cofanie.clear();
    if (std::exchange(punkty.m_przestawione, false))
        emit OznaczZmiany();
    return punkty;
}

void ModelPunktow::ZapiszPunkty(IniFile &ini) const {
    ini.zapiszInt(kDane, kPunktow, m_liczbaPunktow);
    WyczyscSekcje(ini, kPunkty);
    // The numbered points under their numbers.
    int numer = 0;
    for (const int w : WierszePunktow()) {
        const QString linia =
            Formatuj("%s;%s;%s;%s;%s;%s", tekst(w, kTyp), tekst(w, kAzymut), tekst(w, kDystans),
                     WspolrzednaTekst(TekstWspolrzedna(TekstN(w))),
                     WspolrzednaTekst(TekstWspolrzedna(TekstE(w))), tekst(w, kOpis));
        ini.zapiszTekst(kPunkty, kluczPunktu(++numer), linia);
    }
    // Each point's results under its number, with its azimuth and distance to pair them by.
    WyczyscSekcje(ini, kPomiary);
    numer = 0;
    for (const int w : WierszePunktow()) {
        ++numer;
        const WynikPomiaru r = Wynik(w);
        if (r.pusty())
            continue;
        // The point's azimuth and distance as [Punkty] holds them, whole numbers as a rule: a
        // hand-edited "45.5" stays what pairs the result with its point. The remarks go last,
        // after the nine fields, as the rest of the line may hold ";".
        const QString linia = Formatuj("%s;%s;%s;%s;%s;%s;%s;%d;%s;%s", tekst(w, kAzymut).trimmed(),
                                       tekst(w, kDystans).trimmed(), r.E, r.U, r.K, r.Czestotliwosc,
                                       r.Wysokosc, r.PonizejCzulosci ? 1 : 0, r.Data, r.Uwagi);
        ini.zapiszTekst(kPomiary, kluczPunktu(numer), linia);
    }
}

WynikPomiaru ModelPunktow::Wynik(int wiersz) const {
    WynikPomiaru r;
    if (wiersz < 0 || wiersz >= m_wiersze.size())
        return r;
    for (int p = 0; p < WynikPomiaru::LiczbaPol; ++p)
        r.ustawPole(WynikPomiaru::Pole(p), tekst(wiersz, kWynik + p));
    return r;
}

void ModelPunktow::UstawWynik(int wiersz, const WynikPomiaru &wynik) {
    if (wiersz < 0 || wiersz >= m_wiersze.size() || Wynik(wiersz) == wynik)
        return;
    {
        const Krok krok(*this, QStringLiteral("wpisanie wyników"));
        for (int p = 0; p < WynikPomiaru::LiczbaPol; ++p)
            ustawKomorke(wiersz, kWynik + p, wynik.pole(WynikPomiaru::Pole(p)));
    }
    if (!m_wyciszone)
        emit OznaczZmiany();
}

bool ModelPunktow::MaWyniki() const {
    for (const int w : WierszePunktow()) {
        if (!Wynik(w).pusty())
            return true;
    }
    return false;
}

void ModelPunktow::wczytajWyniki(const IniFile &ini, const std::vector<int> &numery,
                                 QList<Wiersz> &wiersze, QStringList *uwagi) {
    const auto uwaga = [uwagi](const QString &t) {
        if (uwagi)
            uwagi->append(t);
    };
    std::vector<QString> klucze;
    ini.dlaKluczy(kPomiary, [&](const QString &klucz) { klucze.push_back(klucz); });
    for (const QString &klucz : klucze) {
        const int numer = klucz.size() >= 3 && klucz.size() <= 11 && klucz[0].toUpper() == u'P'
                              ? calkowita(klucz.mid(1), 0)
                              : 0;
        const auto it = std::lower_bound(numery.begin(), numery.end(), numer);
        if (numer <= 0 || it == numery.end() || *it != numer ||
            kluczPunktu(numer).compare(klucz, Qt::CaseInsensitive) != 0) {
            uwaga(QStringLiteral("[Pomiary] %1 pominięty: brak takiego punktu").arg(klucz));
            continue;
        }
        const int w = int(it - numery.begin());
        const QString linia = ini.czytajTekst(kPomiary, klucz);
        // Nine fields, then the remarks: the rest of the line.
        QStringList pola;
        qsizetype od = 0;
        while (pola.size() < 9 && od <= linia.size()) {
            const qsizetype sr = linia.indexOf(u';', od);
            pola << linia.mid(od, sr < 0 ? -1 : sr - od);
            od = sr < 0 ? linia.size() + 1 : sr + 1;
        }
        while (pola.size() < 9)
            pola << QString();
        Wiersz &wiersz = wiersze[w];
        const Wiersz::LiczbyKomorek &l = liczbyKomorek(wiersz);
        // The same whole numbers ("045" is 45), or the same texts for a point whose cells hold
        // none.
        const auto takiSam = [](const QString &zPliku, const QString &komorka,
                                const std::optional<int> &liczba) {
            int v = 0;
            if (liczba && Liczby::naCalkowita(zPliku, v))
                return v == *liczba;
            return !liczba && zPliku.trimmed() == komorka.trimmed();
        };
        if (!takiSam(pola[0], wiersz[kAzymut], l.azymut) ||
            !takiSam(pola[1], wiersz[kDystans], l.dystans)) {
            uwaga(QStringLiteral("[Pomiary] %1 pominięty: azymut i dystans %2;%3 nie są "
                                 "azymutem i dystansem punktu %1 (%4;%5), więc wynik nie jest "
                                 "jego wynikiem")
                      .arg(klucz, pola[0].left(20), pola[1].left(20), wiersz[kAzymut],
                           wiersz[kDystans]));
            continue;
        }
        WynikPomiaru r;
        const std::pair<int, WynikPomiaru::Pole> miejsca[] = {
            {2, WynikPomiaru::pE},        {3, WynikPomiaru::pU},
            {4, WynikPomiaru::pK},        {5, WynikPomiaru::pCzestotliwosc},
            {6, WynikPomiaru::pWysokosc}, {7, WynikPomiaru::pPonizejCzulosci},
            {8, WynikPomiaru::pData},
        };
        for (const auto &[i, pole] : miejsca) {
            QString blad;
            const std::optional<QString> v = NormalizujPoleWyniku(pole, pola[i], &blad);
            if (v)
                r.ustawPole(pole, *v);
            else
                uwaga(QStringLiteral("[Pomiary] %1: %2 pominięte: %3")
                          .arg(klucz, NaglowekPolaWyniku(pole), blad));
        }
        r.Uwagi = od <= linia.size() ? linia.mid(od) : QString();
        if (r.pusty()) {
            wiersz.wyniki.reset();
            continue;
        }
        auto komorki = std::make_shared<std::array<QString, WynikPomiaru::LiczbaPol>>();
        for (int p = 0; p < WynikPomiaru::LiczbaPol; ++p)
            (*komorki)[size_t(p)] = r.pole(WynikPomiaru::Pole(p));
        wiersz.wyniki = std::move(komorki);
    }
}

QList<int> ModelPunktow::WierszePunktow() const {
    // An incomplete row left in the list (it sorts first) must not push a point out.
    QList<int> wiersze;
    for (int w = 0; w < m_wiersze.size() && wiersze.size() < m_liczbaPunktow; ++w) {
        if (CzyKompletny(w))
            wiersze.append(w);
    }
    return wiersze;
}

// An unreadable azimuth reads as -1, so without the test for at least 0 a query for -1 would match
// such rows.
bool ModelPunktow::nalezyDoAzymutu(int wiersz, int azymut) const {
    return azymut >= 0 && calkowita(tekst(wiersz, kAzymut), -1) == azymut;
}

// Compares each azimuth only with the last one listed, so repeats vanish only when they are
// adjacent: 10, 10, 20 gives 10, 20, but an unsorted 10, 20, 10 gives all three. Rows without an
// azimuth in between do not split a run.
QList<int> ModelPunktow::ListaAzymutow() const {
    QList<int> lista;
    int ostatni = -1;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        const int a = calkowita(tekst(w, kAzymut), -1);
        if (a >= 0 && a != ostatni) {
            lista.append(a);
            ostatni = a;
        }
    }
    return lista;
}

// Gives 0 when no row has the azimuth; an unreadable distance counts as 0 too.
int ModelPunktow::MaxDystans(int azymut) const {
    int maks = 0;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        if (nalezyDoAzymutu(w, azymut))
            maks = std::max(maks, calkowita(tekst(w, kDystans), 0));
    }
    return maks;
}

QList<TPunkt> ModelPunktow::PunktyAzymutu(int azymut) const {
    // Only the matching rows are turned into points.
    QList<TPunkt> punkty;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        if (nalezyDoAzymutu(w, azymut))
            punkty.append(WierszDoPunktu(w));
    }
    return punkty;
}

QList<PunktyNaAzymucie> ModelPunktow::PunktyWedlugAzymutow() const {
    // Each azimuth's points gathered in row order, then handed out in the order of
    // ListaAzymutow; the lists are shared, not copied, where an azimuth comes back.
    QList<PunktyNaAzymucie> grupy; // one per distinct azimuth, in first-seen order
    QHash<int, qsizetype> grupaAzymutu;
    QList<qsizetype> kolejnosc; // ListaAzymutow as indices into `grupy`
    int ostatni = -1;
    qsizetype biezaca = -1;
    for (int w = 0; w < m_wiersze.size(); ++w) {
        const int a = liczbyWiersza(w).azymut.value_or(-1);
        if (a < 0)
            continue;
        // A change of azimuth starts a new entry but not always a new group: rows at 10, 20, 10
        // make two groups and kolejnosc {0, 1, 0}, so three entries come out.
        if (a != ostatni) {
            const auto it = grupaAzymutu.constFind(a);
            if (it == grupaAzymutu.constEnd()) {
                biezaca = grupy.size();
                grupaAzymutu.insert(a, biezaca);
                grupy.append({a, 0, {}});
            } else {
                biezaca = *it;
            }
            kolejnosc.append(biezaca);
            ostatni = a;
        }
        // Fetched again for each row, because an append to grupy may move its elements.
        PunktyNaAzymucie &g = grupy[biezaca];
        g.Punkty.append(WierszDoPunktu(w));
        g.MaxDystans = std::max(g.MaxDystans, g.Punkty.constLast().Dystans);
    }
    // Built only after the last row: with 10, 20, 10 the first entry must already hold the third
    // row's point.
    QList<PunktyNaAzymucie> wynik;
    wynik.reserve(kolejnosc.size());
    for (const qsizetype i : std::as_const(kolejnosc))
        wynik.append(grupy[i]);
    return wynik;
}

int ModelPunktow::DodajPlanSektorowy(const PlanSektorowy &plan) {
    QList<std::pair<int, int>> istniejace;
    // Rows of every kind count as existing, manual ones included, as long as both texts are whole
    // numbers.
    for (int w = 0; w < m_wiersze.size(); ++w) {
        int a = 0;
        int d = 0;
        if (Liczby::naCalkowita(tekst(w, kAzymut), a) && Liczby::naCalkowita(tekst(w, kDystans), d))
            istniejace.append({a, d});
    }
    const QList<TPunkt> punkty = PunktyPlanu(plan, kontekst().odniesienie, istniejace);
    // Returning before a Krok opens means that even the incomplete rows stay.
    if (punkty.isEmpty())
        return 0;
    const Krok krok(*this, QStringLiteral("plan sektorowy"));
    for (const TPunkt &p : punkty) {
        PunktDoWiersza(p, DodajWiersz());
    }
    // On a new list a plan of three points fills rows 1 to 3; the empty row 0 then goes, and after
    // sorting the points are numbered 1 to 3. Numbering comes last because it needs the final
    // order.
    UsunNiekompletne();
    SortujPunkty();
    NumerujPunkty();
    return int(punkty.size());
}
