/*
 * Shows a sheet to Qt views, with formulas evaluated when ustaw is called and not while a view
 * paints. ustaw copies the workbook, runs each formula cell through Wartosci and keeps the
 * resulting texts, which data then looks up by row and column. Wartosci hands ObliczFormule a
 * callback that leads back to its own komorki, so a formula pulls in the formulas it refers to,
 * and finished values are shared between them. tekstKomorki gives the same text for one cell
 * without a model, at the price of a new evaluator per call.
 */
#include "modelpodgladu.h"

#include "output/formulaxls.h"

#include <QBrush>
#include <QFont>
#include <QSet>
#include <cmath>

namespace {

// A number as format `format` shows it, with a comma.
QString tekstLiczby(const Skoroszyt &s, int format, double v) {
    if (!std::isfinite(v))
        return {};
    // "0" and "0." followed by zeros alone, up to 12 characters, fix the decimals: "0.00" has size
    // 4, so 4 - 2 = 2 decimals and 3.14159 becomes "3,14". Other patterns fall back to 15
    // significant digits.
    const QString wzor = s.formaty.value(format).formatLiczby;
    QString t;
    if (wzor.startsWith(QStringLiteral("0.")) && wzor.size() <= 12 &&
        wzor.mid(2).count(u'0') == wzor.size() - 2)
        t = QString::number(v, 'f', int(wzor.size() - 2));
    else if (wzor == u"0")
        t = QString::number(v, 'f', 0);
    else
        t = QString::number(v, 'g', 15);
    // QString::number ignores the locale and writes a point without group separators, so this one
    // replacement is enough.
    return t.replace(u'.', u',');
}

// The values of a sheet's cells, each formula computed once; a formula that refers back to
// itself is "#REF!".
class Wartosci {
public:
    explicit Wartosci(const Skoroszyt &s) : m_s(s) {}

    WartoscXls komorki(int w, int k) {
        const Komorka &c = m_s.komorka(w, k);
        switch (c.rodzaj) {
        case Komorka::Rodzaj::Pusta:
            return {};
        case Komorka::Rodzaj::Tekst:
            return WartoscXls::zTekstem(c.tekst);
        case Komorka::Rodzaj::Liczba:
            return std::isfinite(c.liczba) ? WartoscXls::zLiczba(c.liczba)
                                           : WartoscXls::blad("#NUM!");
        case Komorka::Rodzaj::Formula:
            break;
        }
        // The column takes the low 16 bits, so it must stay below 65536 for keys to be unique: row
        // 2, column 3 gives 2 * 65536 + 3 = 131075. ustaw and data build the same key for the
        // model's texts.
        const qint64 klucz = qint64(w) << 16 | k;
        if (const auto it = m_gotowe.constFind(klucz); it != m_gotowe.constEnd())
            return *it;
        // Chains of formulas are short in a report; a long or circular one is an error.
        if (m_wToku.contains(klucz) || m_wToku.size() > 64)
            return WartoscXls::blad("#REF!");
        // Marked before evaluating, because ObliczFormule comes back here for the cells it needs.
        // With A1 "=B1" and B1 "=A1", the second request for A1 finds its mark and ends the
        // recursion with "#REF!".
        m_wToku.insert(klucz);
        const WartoscXls v = ObliczFormule(
            c.tekst, [this](int wiersz, int kolumna) { return komorki(wiersz, kolumna); },
            m_s.wiersze(), m_s.kolumny());
        // The mark covers the evaluation alone; later references to this cell are answered from
        // m_gotowe.
        m_wToku.remove(klucz);
        m_gotowe.insert(klucz, v);
        return v;
    }
    QString tekst(const WartoscXls &v, int format) const {
        switch (v.rodzaj) {
        case WartoscXls::Rodzaj::Pusta:
            // A formula whose result is an empty cell shows zero in its own format, such as
            // "0,00", whereas an empty cell itself shows nothing.
            return tekstLiczby(m_s, format, 0);
        case WartoscXls::Rodzaj::Liczba:
            return tekstLiczby(m_s, format, v.liczba);
        case WartoscXls::Rodzaj::Logiczna:
            return v.liczba != 0 ? QStringLiteral("PRAWDA") : QStringLiteral("FAŁSZ");
        case WartoscXls::Rodzaj::Tekst:
        case WartoscXls::Rodzaj::Blad:
            break;
        }
        return v.tekst;
    }

private:
    // Held by reference, so the workbook must outlive this object and stay unchanged while cached
    // values are in use.
    const Skoroszyt &m_s;
    QHash<qint64, WartoscXls> m_gotowe;
    QSet<qint64> m_wToku;
};

} // namespace

ModelPodgladu::ModelPodgladu(QObject *parent) : QAbstractTableModel(parent) {}

void ModelPodgladu::ustaw(const Skoroszyt &s) {
    beginResetModel();
    m_s = s;
    m_wartosci.clear();
    // Works on the model's own copy, which the caller cannot change during the loop.
    Wartosci wartosci(m_s);
    for (int w = 0; w < m_s.wiersze(); ++w)
        for (int k = 0; k < m_s.kolumny(); ++k) {
            const Komorka &c = m_s.komorka(w, k);
            if (c.rodzaj == Komorka::Rodzaj::Formula)
                m_wartosci.insert(qint64(w) << 16 | k,
                                  wartosci.tekst(wartosci.komorki(w, k), c.format));
        }
    endResetModel();
}

// A table has no nested rows, so a valid parent gets 0 here and in columnCount.
int ModelPodgladu::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_s.wiersze();
}

int ModelPodgladu::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_s.kolumny();
}

QString ModelPodgladu::tekstKomorki(const Skoroszyt &s, const Komorka &k) {
    switch (k.rodzaj) {
    case Komorka::Rodzaj::Pusta:
        return {};
    case Komorka::Rodzaj::Tekst:
        return k.tekst;
    case Komorka::Rodzaj::Liczba:
        return tekstLiczby(s, k.format, k.liczba);
    case Komorka::Rodzaj::Formula:
        break;
    }
    Wartosci wartosci(s);
    // The formula is evaluated straight from k and is not marked as in progress; if it refers to
    // its own cell in s, the loop is caught one level deeper, in komorki.
    const WartoscXls v = ObliczFormule(
        k.tekst, [&](int w, int kolumna) { return wartosci.komorki(w, kolumna); }, s.wiersze(),
        s.kolumny());
    return wartosci.tekst(v, k.format);
}

QVariant ModelPodgladu::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_s.wiersze() || index.column() >= m_s.kolumny())
        return {};
    const Komorka &k = m_s.komorka(index.row(), index.column());
    const FormatKomorki &f = m_s.formaty.value(k.format);
    switch (role) {
    case Qt::DisplayRole:
        return k.rodzaj == Komorka::Rodzaj::Formula
                   ? m_wartosci.value(qint64(index.row()) << 16 | index.column())
                   : tekstKomorki(m_s, k);
    case Qt::ToolTipRole:
        return k.rodzaj == Komorka::Rodzaj::Formula ? k.tekst : tekstKomorki(m_s, k);
    case Qt::FontRole: {
        const Czcionka c = m_s.czcionki.value(f.czcionka);
        QFont font(c.nazwa);
        // Heights are in twentieths of a point, so 200 gives 10 pt. QFont requires a size above
        // zero, hence the lower bound of 1.
        font.setPointSizeF(qMax(1.0, c.wysokosc / 20.0));
        font.setBold(c.waga >= 700);
        font.setItalic(c.kursywa);
        font.setUnderline(c.podkreslenie != 0);
        font.setStrikeOut(c.przekreslenie);
        return font;
    }
    case Qt::ForegroundRole: {
        const Czcionka c = m_s.czcionki.value(f.czcionka);
        // An invalid QVariant leaves the choice of text colour to the view.
        return c.kolor == Xls::KolorAuto ? QVariant() : QVariant(QBrush(m_s.kolor(c.kolor)));
    }
    case Qt::BackgroundRole:
        if (f.wzor == 0)
            return {};
        return QBrush(m_s.kolor(f.kolorWzoru, Qt::white));
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = Qt::AlignHCenter; // the preview's default
        if (f.poziomo == FormatKomorki::DoLewej)
            a = Qt::AlignLeft;
        else if (f.poziomo == FormatKomorki::DoPrawej)
            a = Qt::AlignRight;
        return int(a | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ModelPodgladu::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    return o == Qt::Horizontal ? NazwaKolumny(section) : QString::number(section + 1);
}

Qt::ItemFlags ModelPodgladu::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
