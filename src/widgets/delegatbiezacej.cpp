/*
 * Adds bold to whatever font the base class took from the model, for the parent view's current
 * index only.
 */
#include "delegatbiezacej.h"

#include <QAbstractItemView>

void DelegatBiezacejKomorki::initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const {
    QStyledItemDelegate::initStyleOption(o, i);
    const auto *widok = qobject_cast<const QAbstractItemView *>(parent());
    if (widok && i == widok->currentIndex())
        o->font.setBold(true);
}
