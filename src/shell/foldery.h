#pragma once

#include <QString>

namespace Foldery {

inline constexpr const char *TytulAplikacji = "Orvello";
inline constexpr const char *FolderProducenta = "Quarnel";

// The per-machine data folder ".../Quarnel/Orvello/" (ending in "/"), created with its parents
// when missing. XDG_CONFIG_HOME moves it.
QString ustalFolderDanych();

// Settings and log files inside a data folder; empty when the folder is empty, so that nothing
// is ever created outside it.
QString plikUstawien(const QString &folderDanych);
QString plikDziennika(const QString &folderDanych);

} // namespace Foldery
