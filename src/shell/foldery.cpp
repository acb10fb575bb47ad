#include "foldery.h"

#include <QDir>
#include <QStandardPaths>

namespace Foldery {

QString ustalFolderDanych() {
    const QString baza = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (baza.isEmpty())
        return {};
    const QString folder = QDir(baza).filePath(QStringLiteral("%1/%2/").arg(
        QLatin1String(FolderProducenta), QLatin1String(TytulAplikacji)));
    QDir().mkpath(folder);
    return folder;
}

static QString wFolderze(const QString &folderDanych, const char *rozszerzenie) {
    if (folderDanych.isEmpty())
        return {};
    return QDir(folderDanych).filePath(QLatin1String(TytulAplikacji) + QLatin1String(rozszerzenie));
}

QString plikUstawien(const QString &folderDanych) {
    return wFolderze(folderDanych, ".ini");
}
QString plikDziennika(const QString &folderDanych) {
    return wFolderze(folderDanych, ".log");
}

} // namespace Foldery
