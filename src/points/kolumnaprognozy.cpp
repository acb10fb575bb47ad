#include "kolumnaprognozy.h"

#include "antennas/prognoza.h"
#include "project/dokument.h"

#include <QSize>
#include <cmath>

KolumnaPrognozy::KolumnaPrognozy(Dokument &dokument, QObject *parent)
    : KolumnyUkladow(dokument, parent), m_dokument(dokument) {
    // A row's azimuth, distance or kind may change what its cell shows.
    connect(&punkty(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &od, const QModelIndex &doK) {
                emit dataChanged(index(od.row(), kEPrognoza), index(doK.row(), kEPrognoza));
            });
    connect(&m_dokument, &Dokument::antenyZmienione, this, &KolumnaPrognozy::odswiezKolumne);
}

void KolumnaPrognozy::odswiezKolumne() {
    if (rowCount() > 0)
        emit dataChanged(index(0, kEPrognoza), index(rowCount() - 1, kEPrognoza));
    emit headerDataChanged(Qt::Horizontal, kEPrognoza, kEPrognoza);
}

QString KolumnaPrognozy::TekstPrognozy(int wiersz) const {
    const Instalacja &anteny = m_dokument.Anteny();
    if (anteny.pusta() || wiersz < 0 || wiersz >= rowCount() || !punkty().CzyKompletny(wiersz) ||
        !punkty().MaPolozenie(wiersz))
        return {};
    const TPunkt p = punkty().WierszDoPunktu(wiersz);
    const double e = PrognozaE(anteny, p.Azymut, p.Dystans);
    if (!std::isfinite(e))
        return {};
    return QString::number(e, 'f', 4);
}

int KolumnaPrognozy::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : LiczbaKolumn;
}

QModelIndex KolumnaPrognozy::mapToSource(const QModelIndex &proxyIndex) const {
    if (proxyIndex.isValid() && proxyIndex.column() == kEPrognoza)
        return {};
    return KolumnyUkladow::mapToSource(proxyIndex);
}

QVariant KolumnaPrognozy::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.model() != this || index.column() != kEPrognoza)
        return KolumnyUkladow::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return TekstPrognozy(index.row());
    case Qt::ToolTipRole:
        return TekstPrognozy(index.row()).isEmpty() ? QVariant() : QVariant(OpisPrognozy());
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // Drawn as the row's computed grid cells are.
        return KolumnyUkladow::data(this->index(index.row(), kX1992), role);
    default:
        return {};
    }
}

QMap<int, QVariant> KolumnaPrognozy::itemData(const QModelIndex &index) const {
    return index.column() == kEPrognoza ? QAbstractItemModel::itemData(index)
                                        : KolumnyUkladow::itemData(index);
}

QVariant KolumnaPrognozy::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Vertical || section != kEPrognoza)
        return KolumnyUkladow::headerData(section, o, role);
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("E prognoza [V/m]");
    case Qt::ToolTipRole:
        return OpisPrognozy();
    case Qt::SizeHintRole:
        return QSize(100, 22);
    default:
        return {};
    }
}

Qt::ItemFlags KolumnaPrognozy::flags(const QModelIndex &index) const {
    if (index.isValid() && index.column() == kEPrognoza)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return KolumnyUkladow::flags(index);
}

QModelIndex KolumnaPrognozy::buddy(const QModelIndex &index) const {
    return index.column() == kEPrognoza ? index : KolumnyUkladow::buddy(index);
}
