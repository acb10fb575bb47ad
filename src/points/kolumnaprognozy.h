#pragma once

#include "points/kolumnyukladow.h"

class Dokument;

// The points window's grid with one more column after the national grids' ones: the predicted
// field of the project's antennas at each point (PrognozaE at the point's azimuth and distance),
// in V/m with 4 decimals, read-only. Computed per cell as a view asks for it, as the grids'
// columns are; empty for a row that is no point and for a project without antennas. The column
// follows the rows' edits and the antennas (Dokument::antenyZmienione); its header's tool tip
// says what the estimate is (OpisPrognozy).
class KolumnaPrognozy : public KolumnyUkladow {
    Q_OBJECT
public:
    enum Kolumna { kEPrognoza = KolumnyUkladow::LiczbaKolumn, LiczbaKolumn };

    explicit KolumnaPrognozy(Dokument &dokument, QObject *parent = nullptr);

    // The text of the column for row `wiersz`: "0.2359", empty when there is nothing to show.
    QString TekstPrognozy(int wiersz) const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex buddy(const QModelIndex &index) const override;

private:
    void odswiezKolumne();

    Dokument &m_dokument;
};
