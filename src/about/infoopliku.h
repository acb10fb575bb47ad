#pragma once

#include <QHash>
#include <QString>

// One text of a program file's version information ("ProductName", "FileDescription",
// "FileVersion"). The build puts these into the ELF section ".orvello_wersja" of the executable
// as key NUL value NUL pairs. An empty file name means the running program. A file without
// version information, or without the key, gives an empty text.
QString InfoOPliku(const QString &plik, const QString &klucz);
// All the texts of the version information at once, read from the file once.
QHash<QString, QString> InformacjeOPliku(const QString &plik);

inline constexpr const char *SekcjaWersji = ".orvello_wersja";
