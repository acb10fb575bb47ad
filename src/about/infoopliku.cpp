#include "infoopliku.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstring>

namespace {

// Little-endian reads from a mapped file. Every offset comes from the file and may be anything,
// so all arithmetic is unsigned 64-bit and each range is checked against the file size before it
// is used.
struct Czytnik {
    const uchar *dane;
    quint64 rozmiar;
    bool ok = true;

    bool miesciSie(quint64 poz, quint64 ile) const {
        return poz <= rozmiar && ile <= rozmiar - poz;
    }

    quint64 czytaj(quint64 poz, unsigned bajtow) {
        if (bajtow > 8 || !miesciSie(poz, bajtow)) {
            ok = false;
            return 0;
        }
        quint64 v = 0;
        for (unsigned i = bajtow; i-- > 0;)
            v = (v << 8) | dane[poz + i];
        return v;
    }
};

// The contents of the named section of a 64-bit little-endian ELF file, or nothing.
QByteArray sekcjaElf(const uchar *dane, quint64 rozmiar, const char *nazwa) {
    Czytnik c{dane, rozmiar};
    if (rozmiar < 64 ||
        std::memcmp(dane,
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        dane[4] != 2 || dane[5] != 1)
        return {};
    const quint64 shoff = c.czytaj(0x28, 8);
    const quint64 shentsize = c.czytaj(0x3A, 2);
    const quint64 shnum = c.czytaj(0x3C, 2);
    const quint64 shstrndx = c.czytaj(0x3E, 2);
    // Both counts are 16-bit, so the table size cannot overflow.
    if (!c.ok || shentsize < 64 || shstrndx >= shnum || !c.miesciSie(shoff, shnum * shentsize))
        return {};
    auto naglowek = [&](quint64 i) { return shoff + i * shentsize; };
    const quint64 nazwyOff = c.czytaj(naglowek(shstrndx) + 0x18, 8);
    const quint64 nazwyRozmiar = c.czytaj(naglowek(shstrndx) + 0x20, 8);
    if (!c.ok || !c.miesciSie(nazwyOff, nazwyRozmiar))
        return {};
    const quint64 dlugoscNazwy = std::strlen(nazwa);
    for (quint64 i = 0; i < shnum; ++i) {
        const quint64 nazwaOff = c.czytaj(naglowek(i), 4);
        const quint64 off = c.czytaj(naglowek(i) + 0x18, 8);
        const quint64 ile = c.czytaj(naglowek(i) + 0x20, 8);
        if (!c.ok)
            return {};
        // The name and its NUL must lie inside the name table (nazwaOff is 32-bit: no overflow).
        if (nazwaOff + dlugoscNazwy >= nazwyRozmiar)
            continue;
        const char *n = reinterpret_cast<const char *>(dane + nazwyOff + nazwaOff);
        if (std::memcmp(n, nazwa, size_t(dlugoscNazwy) + 1) != 0)
            continue;
        if (!c.miesciSie(off, ile))
            return {};
        return QByteArray(reinterpret_cast<const char *>(dane + off), qsizetype(ile));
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
    const QByteArray sekcja = sekcjaElf(dane, quint64(f.size()), SekcjaWersji);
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

OpisProgramu OpisZPliku(const QString &plik) {
    const QHash<QString, QString> info = InformacjeOPliku(plik);
    return {info.value(QStringLiteral("ProductName")),
            info.value(QStringLiteral("FileDescription")),
            info.value(QStringLiteral("FileVersion"))};
}

QString EtykietaWersji(const OpisProgramu &o) {
    return QStringLiteral("Wersja aplikacji: ") + o.wersja;
}

QString LiniaWersji(const OpisProgramu &o) {
    QStringList czesci;
    for (const QString &c : {o.produkt, o.wersja}) {
        if (!c.isEmpty())
            czesci << c;
    }
    return czesci.join(u' ');
}
