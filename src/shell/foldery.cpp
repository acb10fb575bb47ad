/*
 * Works out where the program's settings, log and shipped data files lie. An unknown base location
 * gives an empty path, which the settings and log functions pass on, so callers need to test for
 * it.
 */
#include "foldery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Foldery {

QString sciezkaFolderuDanych() {
    const QString baza = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (baza.isEmpty())
        return {};
    return QDir(baza).filePath(QStringLiteral("%1/%2/").arg(QLatin1String(FolderProducenta),
                                                            QLatin1String(TytulAplikacji)));
}

QString ustalFolderDanych() {
    const QString folder = sciezkaFolderuDanych();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    // Returned even when creation failed: a non-empty path does not prove that the folder exists.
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

QString folderPlikow(const QString &folderProgramu) {
    const QDir program(folderProgramu.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : folderProgramu);
    // The folder beside the program wins when both exist. For a program in "/usr/bin" the second
    // candidate is cleaned to "/usr/share/orvello/Pliki".
    for (const QString &wzgledny :
         {QStringLiteral("Pliki"), QStringLiteral("../share/orvello/Pliki")}) {
        const QString folder = QDir::cleanPath(program.filePath(wzgledny));
        if (QFileInfo(folder).isDir())
            return folder + u'/';
    }
    return {};
}

} // namespace Foldery
