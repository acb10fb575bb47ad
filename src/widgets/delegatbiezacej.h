#pragma once

#include <QStyledItemDelegate>

// Draws the current cell of its view (the delegate's parent) in bold, whether or not the view has
// the focus: the grids' active cell.
class DelegatBiezacejKomorki : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override;
};
