#include "modelpodgladu.h"

#include <QBrush>
#include <QFont>
#include <cmath>

ModelPodgladu::ModelPodgladu(QObject *parent) : QAbstractTableModel(parent) {}

void ModelPodgladu::ustaw(const Skoroszyt &s) {
    beginResetModel();
    m_s = s;
    endResetModel();
}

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
    case Komorka::Rodzaj::Formula:
        return k.tekst;
    case Komorka::Rodzaj::Liczba:
        break;
    }
    if (!std::isfinite(k.liczba))
        return {};
    const QString wzor = s.formaty.value(k.format).formatLiczby;
    QString t;
    if (wzor.startsWith(QStringLiteral("0.")) && wzor.size() <= 12 &&
        wzor.mid(2).count(u'0') == wzor.size() - 2)
        t = QString::number(k.liczba, 'f', int(wzor.size() - 2));
    else if (wzor == u"0")
        t = QString::number(k.liczba, 'f', 0);
    else
        t = QString::number(k.liczba, 'g', 15);
    return t.replace(u'.', u',');
}

QVariant ModelPodgladu::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_s.wiersze() || index.column() >= m_s.kolumny())
        return {};
    const Komorka &k = m_s.komorka(index.row(), index.column());
    const FormatKomorki &f = m_s.formaty.value(k.format);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return tekstKomorki(m_s, k);
    case Qt::FontRole: {
        const Czcionka c = m_s.czcionki.value(f.czcionka);
        QFont font(c.nazwa);
        font.setPointSizeF(qMax(1.0, c.wysokosc / 20.0));
        font.setBold(c.waga >= 700);
        font.setItalic(c.kursywa);
        font.setUnderline(c.podkreslenie != 0);
        font.setStrikeOut(c.przekreslenie);
        return font;
    }
    case Qt::ForegroundRole: {
        const Czcionka c = m_s.czcionki.value(f.czcionka);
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
