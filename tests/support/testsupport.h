#pragma once

#include "geo/punkt.h"
#include "shell/inifile.h"
#include "shell/kodowanie.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QTest>
#include <clocale>

// Readable coordinates in failure messages.
namespace QTest {
template <> inline char *toString(const TWspolrzedna &w) {
    return qstrdup(QStringLiteral("%1° %2′ %3″")
                       .arg(w.Stopnie)
                       .arg(w.Minuty)
                       .arg(double(w.Sekundy), 0, 'f', 4)
                       .toUtf8()
                       .constData());
}
template <> inline char *toString(const TPunkt &p) {
    return qstrdup(QStringLiteral("%1 %2/%3 N %4 E %5 \"%6\"")
                       .arg(p.Typ)
                       .arg(p.Azymut)
                       .arg(p.Dystans)
                       .arg(QString::fromUtf8(toString(p.N)), QString::fromUtf8(toString(p.E)))
                       .arg(p.Opis)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

inline QByteArray czytajPlik(const QString &sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool zapiszPlik(const QString &sciezka, const QByteArray &dane) {
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(dane) == dane.size();
}

// A file's bytes as the Windows program writes them: code page 1250.
inline QByteArray cp1250(const QString &tekst) {
    return Kodowanie::naCp1250(tekst);
}

inline IniFile iniZBajtow(const QByteArray &tresc) {
    IniFile ini;
    ini.wczytajBajty(tresc);
    return ini;
}

// A reference tool (GeodSolve, cs2cs) fed `wejscie` on its standard input: the fields of each
// output line; empty when it did not run to its end.
inline QList<QList<QByteArray>> poleNarzedzia(const QString &program, const QStringList &argumenty,
                                              const QByteArray &wejscie) {
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForStarted())
        return {};
    p.write(wejscie);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QList<QByteArray>> wiersze;
    for (const QByteArray &linia : p.readAllStandardOutput().split('\n'))
        if (!linia.trimmed().isEmpty())
            wiersze.append(linia.simplified().split(' '));
    return wiersze;
}

// Number texts must not follow the process locale: tests switch to Polish, whose decimal
// separator is a comma, in the C library and in Qt. False when the locale is not installed
// (scripts/zaleznosci.sh generates it).
inline bool ustawPolskiLocale() {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return std::setlocale(LC_ALL, "pl_PL.UTF-8") && std::localeconv()->decimal_point[0] == ',';
}
