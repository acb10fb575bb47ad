#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPersistentModelIndex>

// A model whose rows are the rows of another, one for one (the points list seen with other
// columns): every insertion, removal, move, reset and sort of the source's rows is this model's
// too, and a sort moves this model's persistent cells (the current cell, the selection) with
// their rows. The cells' own changes are the derived model's to follow.
template <typename Baza> class WierszeZaZrodlem : public Baza {
public:
    using Baza::Baza;

protected:
    void sledzWiersze(const QAbstractItemModel &zrodlo) {
        const QAbstractItemModel *z = &zrodlo;
        QObject::connect(
            z, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int od, int doW) { this->beginInsertRows({}, od, doW); });
        QObject::connect(z, &QAbstractItemModel::rowsInserted, this,
                         [this] { this->endInsertRows(); });
        QObject::connect(
            z, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int od, int doW) { this->beginRemoveRows({}, od, doW); });
        QObject::connect(z, &QAbstractItemModel::rowsRemoved, this,
                         [this] { this->endRemoveRows(); });
        QObject::connect(z, &QAbstractItemModel::rowsAboutToBeMoved, this,
                         [this](const QModelIndex &, int od, int doW, const QModelIndex &,
                                int cel) { this->beginMoveRows({}, od, doW, {}, cel); });
        QObject::connect(z, &QAbstractItemModel::rowsMoved, this, [this] { this->endMoveRows(); });
        QObject::connect(z, &QAbstractItemModel::modelAboutToBeReset, this,
                         [this] { this->beginResetModel(); });
        QObject::connect(z, &QAbstractItemModel::modelReset, this,
                         [this] { this->endResetModel(); });
        // The source knows nothing of this model's columns, so each persistent cell rides on
        // its row's first cell of the source.
        QObject::connect(z, &QAbstractItemModel::layoutAboutToBeChanged, this,
                         [this, z](const QList<QPersistentModelIndex> &,
                                   QAbstractItemModel::LayoutChangeHint wskazowka) {
                             emit this->layoutAboutToBeChanged({}, wskazowka);
                             m_przedZmiana = this->persistentIndexList();
                             m_wierszePrzedZmiana.clear();
                             m_wierszePrzedZmiana.reserve(m_przedZmiana.size());
                             for (const QModelIndex &i : std::as_const(m_przedZmiana))
                                 m_wierszePrzedZmiana.append(z->index(i.row(), 0));
                         });
        QObject::connect(z, &QAbstractItemModel::layoutChanged, this,
                         [this](const QList<QPersistentModelIndex> &,
                                QAbstractItemModel::LayoutChangeHint wskazowka) {
                             QModelIndexList po;
                             po.reserve(m_przedZmiana.size());
                             for (qsizetype n = 0; n < m_przedZmiana.size(); ++n) {
                                 const QPersistentModelIndex &w = m_wierszePrzedZmiana[n];
                                 po.append(w.isValid()
                                               ? this->index(w.row(), m_przedZmiana[n].column())
                                               : QModelIndex());
                             }
                             this->changePersistentIndexList(m_przedZmiana, po);
                             m_przedZmiana.clear();
                             m_wierszePrzedZmiana.clear();
                             emit this->layoutChanged({}, wskazowka);
                         });
    }

private:
    QModelIndexList m_przedZmiana;
    QList<QPersistentModelIndex> m_wierszePrzedZmiana;
};
