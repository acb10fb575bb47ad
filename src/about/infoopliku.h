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

// What the About box shows and `orvello --version` prints, from one reading of a program file's
// version information: both show the same version because both come from here.
struct OpisProgramu {
    QString produkt; // "ProductName"
    QString opis;    // "FileDescription"
    QString wersja;  // "FileVersion"
};
OpisProgramu OpisZPliku(const QString &plik);
// The About box's version line.
QString EtykietaWersji(const OpisProgramu &o);
// The line of `orvello --version`: the product name and the version.
QString LiniaWersji(const OpisProgramu &o);

inline constexpr const char *SekcjaWersji = ".orvello_wersja";
