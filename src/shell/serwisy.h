#pragma once

#include <QString>

class IniFile;
class QAbstractItemModel;

// Empties a section key by key; its heading stays in the file.
void WyczyscSekcje(IniFile &ini, const QString &sekcja);

// Deletes a data row of a grid model: the row's cells are cleared, and the row is removed only
// when it is not the last one, so a grid always keeps one (empty) data row.
void UsunWiersz(QAbstractItemModel &model, int wiersz);
