#pragma once

#include "geo/ukladypl.h"
#include "points/modelpunktow.h"
#include "points/wierszepunktow.h"

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <optional>

class Dokument;

// The points as the points window's grid shows them: the document's list with its own columns as
// they are, followed by the national grids' columns x and y of PL-1992 and x and y of PL-2000 in
// the project's zone, read-only. The list itself keeps its 13 columns, so the project file, the
// report and batch see nothing of these.
//
// A grid cell is computed from its row's stored coordinates when it is asked for, never for the
// whole list at once: a view asks for the cells it paints, and not for hidden columns, which keeps
// a list of 100,000 points as quick as without them. The cells follow the row's edits, and the
// PL-2000 columns the project's zone (a fixed one, or the reference point's).
class KolumnyUkladow : public WierszeZaZrodlem<QAbstractProxyModel> {
    Q_OBJECT
public:
    enum Kolumna { kX1992 = ModelPunktow::LiczbaKolumn, kY1992, kX2000, kY2000, LiczbaKolumn };

    explicit KolumnyUkladow(Dokument &dokument, QObject *parent = nullptr);

    // The system of a grid column; the first of its two columns (x).
    static UkladPL UkladKolumny(int kolumna);
    static int PierwszaKolumna(UkladPL uklad);
    static int szerokoscKolumny(int kolumna);

    // What a grid user must read once, for each system given: NotaAzymutow at the reference
    // point, a line each; empty for none.
    QString NotaAzymutow(bool pl1992, bool pl2000) const;

    ModelPunktow &punkty() const { return m_punkty; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex buddy(const QModelIndex &index) const override;

private:
    static bool kolumnaUkladu(int kolumna) { return kolumna >= kX1992 && kolumna < LiczbaKolumn; }
    std::optional<WspolrzednePL> wspolrzedne(int wiersz, UkladPL uklad) const;
    void polaczPunkty();
    void odswiezStrefe();

    Dokument &m_dokument;
    ModelPunktow &m_punkty;
    int m_strefa = 0; // the zone the PL-2000 cells were last shown in
};
