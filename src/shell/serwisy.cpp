/*
 * Small helpers that empty an INI section or a grid row.
 */
#include "serwisy.h"

#include "inifile.h"

#include <QAbstractItemModel>

void WyczyscSekcje(IniFile &ini, const QString &sekcja) {
    ini.wyczyscSekcje(sekcja);
}

void UsunWiersz(QAbstractItemModel &model, int wiersz) {
    if (wiersz < 0 || wiersz >= model.rowCount())
        return;
    // Clearing precedes removal, because afterwards the same number would name the following row.
    for (int k = 0; k < model.columnCount(); ++k)
        model.setData(model.index(wiersz, k), QString(), Qt::EditRole);
    if (model.rowCount() > 1)
        model.removeRows(wiersz, 1);
}
