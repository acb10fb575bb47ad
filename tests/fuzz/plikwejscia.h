#pragma once

// The fuzz input as a file, for the readers that take a path: in memory-backed /dev/shm when
// there is one (fast), named after the process so that fuzz.sh can check none stays behind.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

// The path of `orvello-fuzz-<pid><przyrostek>` holding the input; empty when it cannot be
// written. The caller removes it.
inline QString ZapiszWejscie(const uint8_t *dane, size_t rozmiar, const QString &przyrostek) {
    const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString plik = folder + QStringLiteral("/orvello-fuzz-%1%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(przyrostek);
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    if (f.write(reinterpret_cast<const char *>(dane), qint64(rozmiar)) != qint64(rozmiar)) {
        f.remove(); // half an input is not this input, and must not stay behind
        return {};
    }
    return plik;
}
