#include "kolumnyukladow.h"

#include "project/dokument.h"

#include <QSize>
#include <QStringList>
#include <cmath>

KolumnyUkladow::KolumnyUkladow(Dokument &dokument, QObject *parent)
    : WierszeZaZrodlem(parent), m_dokument(dokument), m_punkty(dokument.Punkty()),
      m_strefa(dokument.StrefaPL2000()) {
    setSourceModel(&m_punkty);
    polaczPunkty();
    // A fixed zone set or cleared, or the reference point moved into another zone.
    connect(&m_dokument, &Dokument::ukladZmieniony, this, &KolumnyUkladow::odswiezStrefe);
    connect(&m_dokument, &Dokument::polozenieZmienione, this, &KolumnyUkladow::odswiezStrefe);
}

void KolumnyUkladow::polaczPunkty() {
    // The list's columns never change; its rows do, and each change is this model's too.
    const ModelPunktow *p = &m_punkty;
    connect(p, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &od, const QModelIndex &doK, const QList<int> &role) {
                emit dataChanged(mapFromSource(od), mapFromSource(doK), role);
                // Any cell of a row may make it a point or move it: its grid cells anew.
                emit dataChanged(index(od.row(), kX1992), index(doK.row(), kY2000));
            });
    connect(p, &QAbstractItemModel::headerDataChanged, this, &KolumnyUkladow::headerDataChanged);
    sledzWiersze(m_punkty);
}

void KolumnyUkladow::odswiezStrefe() {
    const int strefa = m_dokument.StrefaPL2000();
    if (strefa == m_strefa)
        return;
    m_strefa = strefa;
    if (rowCount() > 0)
        emit dataChanged(index(0, kX2000), index(rowCount() - 1, kY2000));
    emit headerDataChanged(Qt::Horizontal, kX2000, kY2000);
}

UkladPL KolumnyUkladow::UkladKolumny(int kolumna) {
    return kolumna == kX1992 || kolumna == kY1992 ? UkladPL::PL1992 : UkladPL::PL2000;
}

int KolumnyUkladow::PierwszaKolumna(UkladPL uklad) {
    return uklad == UkladPL::PL1992 ? kX1992 : kX2000;
}

int KolumnyUkladow::szerokoscKolumny(int kolumna) {
    // "7500569.31" and "x PL-2000 [m]" at the grid's 8-point face, with room to spare.
    return kolumnaUkladu(kolumna) ? 95 : ModelPunktow::szerokoscKolumny(kolumna);
}

QModelIndex KolumnyUkladow::index(int row, int column, const QModelIndex &parent) const {
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex KolumnyUkladow::parent(const QModelIndex &) const {
    return {};
}

int KolumnyUkladow::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_punkty.rowCount();
}

int KolumnyUkladow::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

bool KolumnyUkladow::hasChildren(const QModelIndex &parent) const {
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex KolumnyUkladow::mapToSource(const QModelIndex &proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this || kolumnaUkladu(proxyIndex.column()))
        return {};
    return m_punkty.index(proxyIndex.row(), proxyIndex.column());
}

QModelIndex KolumnyUkladow::mapFromSource(const QModelIndex &sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &m_punkty)
        return {};
    return index(sourceIndex.row(), sourceIndex.column());
}

std::optional<WspolrzednePL> KolumnyUkladow::wspolrzedne(int wiersz, UkladPL uklad) const {
    // A row without its azimuth and distance, or without coordinates, is no point yet.
    if (!m_punkty.CzyKompletny(wiersz) ||
        m_punkty.tekst(wiersz, ModelPunktow::kNSt).trimmed().isEmpty() ||
        m_punkty.tekst(wiersz, ModelPunktow::kESt).trimmed().isEmpty())
        return std::nullopt;
    const TPunkt p = m_punkty.WierszDoPunktu(wiersz);
    // A hand-edited latitude beyond the pole has no grid coordinates: an empty cell, not "nan".
    const WspolrzednePL w = DoUkladu(uklad, p.N, p.E, m_strefa);
    if (!std::isfinite(w.X) || !std::isfinite(w.Y))
        return std::nullopt;
    return w;
}

QString KolumnyUkladow::NotaAzymutow(bool pl1992, bool pl2000) const {
    // The document's zone itself: this may be asked before the cells have heard of a change.
    const int strefa = m_dokument.StrefaPL2000();
    QStringList linie;
    for (const auto &[pokazany, uklad] :
         {std::pair{pl1992, UkladPL::PL1992}, std::pair{pl2000, UkladPL::PL2000}}) {
        if (pokazany)
            linie << ::NotaAzymutow(
                uklad, DoUkladu(uklad, m_dokument.WspolN(), m_dokument.WspolE(), strefa));
    }
    return linie.join(u'\n');
}

QVariant KolumnyUkladow::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.model() != this)
        return {};
    const int k = index.column();
    if (!kolumnaUkladu(k))
        return m_punkty.data(mapToSource(index), role);
    const int w = index.row();
    const UkladPL uklad = UkladKolumny(k);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::optional<WspolrzednePL> p = wspolrzedne(w, uklad);
        if (!p)
            return QString();
        return MetryTekst(k == PierwszaKolumna(uklad) ? p->X : p->Y);
    }
    case Qt::ToolTipRole: {
        // The system named in full, and a warning for a point off the system's area.
        const std::optional<WspolrzednePL> p = wspolrzedne(w, uklad);
        if (!p)
            return {};
        const TPunkt t = m_punkty.WierszDoPunktu(w);
        const QString poza = PozaObszaremUkladu(uklad, NaStopnie(t.N), NaStopnie(t.E), p->Strefa);
        return poza.isEmpty() ? TekstUkladu(uklad, *p) : TekstUkladu(uklad, *p) + u'\n' + poza;
    }
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // Drawn as the row's other coordinates are.
        return m_punkty.data(m_punkty.index(w, ModelPunktow::kN), role);
    default:
        return {};
    }
}

QMap<int, QVariant> KolumnyUkladow::itemData(const QModelIndex &index) const {
    return kolumnaUkladu(index.column()) ? QAbstractItemModel::itemData(index)
                                         : QAbstractProxyModel::itemData(index);
}

QVariant KolumnyUkladow::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Vertical || !kolumnaUkladu(section))
        return m_punkty.headerData(section, o, role);
    const UkladPL uklad = UkladKolumny(section);
    const bool x = section == PierwszaKolumna(uklad);
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("%1 %2 [m]")
            .arg(x ? QStringLiteral("x") : QStringLiteral("y"),
                 uklad == UkladPL::PL1992 ? QStringLiteral("PL-1992") : QStringLiteral("PL-2000"));
    case Qt::ToolTipRole:
        return QStringLiteral("%1: %2, w metrach")
            .arg(NazwaUkladu(uklad, m_strefa), x ? QStringLiteral("x – współrzędna północna")
                                                 : QStringLiteral("y – współrzędna wschodnia"));
    case Qt::SizeHintRole:
        return QSize(szerokoscKolumny(section), 22);
    default:
        return {};
    }
}

Qt::ItemFlags KolumnyUkladow::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Computed from the row's coordinates: read, never typed.
    return kolumnaUkladu(index.column()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                         : m_punkty.flags(mapToSource(index));
}

QModelIndex KolumnyUkladow::buddy(const QModelIndex &index) const {
    return kolumnaUkladu(index.column()) ? index : QAbstractProxyModel::buddy(index);
}
