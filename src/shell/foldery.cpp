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

namespace {

// Where the shipped files may be, in the order they are looked for.
QStringList miejscaPlikow(const QString &folderProgramu) {
    const QDir program(folderProgramu.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : folderProgramu);
    return {QDir::cleanPath(program.filePath(QStringLiteral("Pliki"))),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/orvello/Pliki")))};
}

} // namespace

QString folderPlikow(const QString &folderProgramu) {
    for (const QString &folder : miejscaPlikow(folderProgramu)) {
        if (QFileInfo(folder).isDir())
            return folder + u'/';
    }
    return {};
}

QString BrakFolderuPlikow(const QString &folderProgramu) {
    const QStringList miejsca = miejscaPlikow(folderProgramu);
    return QStringLiteral("brak folderu „%1” z plikami programu (ani „%2”)")
        .arg(QDir::toNativeSeparators(miejsca[0]), QDir::toNativeSeparators(miejsca[1]));
}

} // namespace Foldery
