#include "infoopliku.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>

namespace {

// Bounds-checked little-endian reads from a mapped file.
struct Czytnik {
    const uchar *dane;
    qint64 rozmiar;
    bool ok = true;

    quint64 czytaj(qint64 poz, int bajtow) {
        if (poz < 0 || bajtow > 8 || poz > rozmiar - bajtow) {
            ok = false;
            return 0;
        }
        quint64 v = 0;
        for (int i = bajtow - 1; i >= 0; --i)
            v = (v << 8) | dane[poz + i];
        return v;
    }
};

// The contents of the named section of a 64-bit little-endian ELF file, or nothing.
QByteArray sekcjaElf(const uchar *dane, qint64 rozmiar, const char *nazwa) {
    Czytnik c{dane, rozmiar};
    if (rozmiar < 64 ||
        std::memcmp(dane,
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        dane[4] != 2 || dane[5] != 1)
        return {};
    const qint64 shoff = qint64(c.czytaj(0x28, 8));
    const qint64 shentsize = qint64(c.czytaj(0x3A, 2));
    const qint64 shnum = qint64(c.czytaj(0x3C, 2));
    const qint64 shstrndx = qint64(c.czytaj(0x3E, 2));
    if (!c.ok || shentsize < 64 || shstrndx >= shnum)
        return {};
    auto naglowek = [&](qint64 i) { return shoff + i * shentsize; };
    const qint64 nazwyOff = qint64(c.czytaj(naglowek(shstrndx) + 0x18, 8));
    const qint64 nazwyRozmiar = qint64(c.czytaj(naglowek(shstrndx) + 0x20, 8));
    if (!c.ok || nazwyOff < 0 || nazwyRozmiar < 0 || nazwyOff > rozmiar - nazwyRozmiar)
        return {};
    const qint64 dlugoscNazwy = qint64(std::strlen(nazwa));
    for (qint64 i = 0; i < shnum; ++i) {
        const qint64 nazwaOff = qint64(c.czytaj(naglowek(i), 4));
        const qint64 off = qint64(c.czytaj(naglowek(i) + 0x18, 8));
        const qint64 ile = qint64(c.czytaj(naglowek(i) + 0x20, 8));
        if (!c.ok)
            return {};
        if (nazwaOff < 0 || nazwaOff + dlugoscNazwy >= nazwyRozmiar)
            continue;
        const char *n = reinterpret_cast<const char *>(dane + nazwyOff + nazwaOff);
        if (std::memcmp(n, nazwa, size_t(dlugoscNazwy) + 1) != 0)
            continue;
        if (off < 0 || ile < 0 || off > rozmiar - ile)
            return {};
        return QByteArray(reinterpret_cast<const char *>(dane + off), ile);
    }
    return {};
}

} // namespace

QHash<QString, QString> InformacjeOPliku(const QString &plik) {
    QHash<QString, QString> wynik;
    QFile f(plik.isEmpty() ? QCoreApplication::applicationFilePath() : plik);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= 0)
        return wynik;
    const uchar *dane = f.map(0, f.size());
    if (!dane)
        return wynik;
    const QByteArray sekcja = sekcjaElf(dane, f.size(), SekcjaWersji);
    f.unmap(const_cast<uchar *>(dane));

    const QList<QByteArray> czesci = sekcja.split('\0');
    for (qsizetype i = 0; i + 1 < czesci.size(); i += 2) {
        const QString klucz = QString::fromUtf8(czesci[i]);
        if (!wynik.contains(klucz))
            wynik.insert(klucz, QString::fromUtf8(czesci[i + 1]));
    }
    return wynik;
}

QString InfoOPliku(const QString &plik, const QString &klucz) {
    return InformacjeOPliku(plik).value(klucz);
}
