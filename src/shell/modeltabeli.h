#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <utility>
#include <vector>

// A table model over a list of rows that can put its rows in a new order the way a sort does:
// between the layout signals with the vertical sort hint, moving every persistent index (the
// current cell, the selection) with its row.
class ModelTabeli : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

protected:
    // `kolejnosc[new row]` is the old row; a permutation of the rows of `wiersze`.
    template <typename Wiersz>
    void PrzestawWiersze(QList<Wiersz> &wiersze, const std::vector<int> &kolejnosc) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> nowyWiersz(kolejnosc.size());
        QList<Wiersz> posortowane;
        posortowane.reserve(wiersze.size());
        for (size_t i = 0; i < kolejnosc.size(); ++i) {
            posortowane.append(std::move(wiersze[kolejnosc[i]]));
            nowyWiersz[size_t(kolejnosc[i])] = int(i);
        }
        wiersze = std::move(posortowane);
        const QModelIndexList stare = persistentIndexList();
        QModelIndexList nowe;
        nowe.reserve(stare.size());
        for (const QModelIndex &i : stare)
            nowe.append(index(nowyWiersz[size_t(i.row())], i.column()));
        changePersistentIndexList(stare, nowe);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};
