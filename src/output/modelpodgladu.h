#pragma once

#include "output/skoroszyt.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QRect>

// A workbook's sheet as a read-only table: texts, numbers as their formats show them, formulas
// by their values (the formula itself in the tool tip); fonts, fills and alignment of the cells;
// column names "A", "B", … and row numbers in the headers.
class ModelPodgladu : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelPodgladu(QObject *parent = nullptr);

    void ustaw(const Skoroszyt &s);
    const Skoroszyt &skoroszyt() const { return m_s; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // What a cell shows: a number with its format's decimals ("0.00" gives two), a comma as
    // the decimal separator as the report's coordinates have; a formula's value computed from
    // the cells of `s`, in the same way.
    static QString tekstKomorki(const Skoroszyt &s, const Komorka &k);

private:
    Skoroszyt m_s;
    QHash<qint64, QString> m_wartosci; // what each formula cell shows, by row << 16 | column
};
