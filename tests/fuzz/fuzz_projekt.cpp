// libFuzzer target: a project file on arbitrary bytes, opened as the program opens one: its
// fields, the point lines and the picture data, then saved again.
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    // The reader takes a path; a file in memory-backed /dev/shm keeps this fast.
    static const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString plik =
        folder + QStringLiteral("/orvello-fuzz-%1.velm").arg(QCoreApplication::applicationPid());
    {
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(dane), qint64(rozmiar));
    }
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    WczytajProjekt(d, plik);
    (void)d.TekstWspolrzednych();
    ZapiszProjekt(d, plik + QStringLiteral(".zapis"));
    // Each run removes its files, so that none stays behind when the fuzzer stops.
    QFile::remove(plik);
    QFile::remove(plik + QStringLiteral(".zapis"));
    return 0;
}
