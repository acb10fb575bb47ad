#pragma once

#include <QString>

namespace Foldery {

inline constexpr const char *TytulAplikacji = "Orvello";
inline constexpr const char *FolderProducenta = "Quarnel";

// The per-machine data folder ".../Quarnel/Orvello/" (ending in "/"), created with its parents
// when missing. XDG_CONFIG_HOME moves it.
QString ustalFolderDanych();
// The same path without creating anything (batch commands only read).
QString sciezkaFolderuDanych();

// Settings and log files inside a data folder; empty when the folder is empty, so that nothing
// is ever created outside it.
QString plikUstawien(const QString &folderDanych);
QString plikDziennika(const QString &folderDanych);

// The folder of the data files shipped with the program (marker pictures, the template workbook):
// "Pliki" beside the program, as in the build tree, or "share/orvello/Pliki" of the installation
// the program runs from. Ends in "/"; empty when neither exists. An empty `folderProgramu` means
// the running program's folder.
QString folderPlikow(const QString &folderProgramu = {});
// What the user is told when folderPlikow() finds none: "brak folderu „…/Pliki” z plikami
// programu", naming the folders looked for.
QString BrakFolderuPlikow(const QString &folderProgramu = {});

} // namespace Foldery
