// libFuzzer target: the map services of a settings file on arbitrary bytes: the [UslugiMapowe]
// entries and the tile sizes of [Odwzorowanie], read as the program reads them, each usable
// service asked for the addresses of a few tiles, and the list written back and read again.
#include "map/uslugamapowa.h"
#include "shell/inifile.h"
#include "shell/kodowanie.h"
#include "shell/ustawienia.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// A text as the settings file keeps it: code page 1250, '?' for what it lacks, a blank for a line
// end inside it.
QString wKodzie(const QString &t) {
    QString w = Kodowanie::zCp1250(Kodowanie::naCp1250(t));
    return w.replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    IniFile ini;
    ini.wczytajBajty(QByteArray(reinterpret_cast<const char *>(dane), qsizetype(rozmiar)));
    QStringList uwagi;
    const Ustawienia u = WczytajUstawienia(ini, Ustawienia::domyslne(), &uwagi);
    for (const WpisUslugi &w : u.UslugiMapowe) {
        (void)u.KafelSzablonu(w.Wzor);
        (void)RodzajZWzoru(w.Wzor);
        const std::optional<UslugaMapowa> usluga = UslugaZWpisu(w);
        if (!usluga || !BladUslugi(*usluga).isEmpty())
            continue;
        (void)WpisZUslugi(*usluga);
        // The corners of the world at the first and the last zoom, and a tile in between.
        for (const int z : {0, 7, MaksZoomUslugi}) {
            const int n = 1 << z;
            for (const auto &[x, y] :
                 {std::pair{0, 0}, std::pair{n - 1, n - 1}, std::pair{n / 3, n / 2}})
                (void)AdresKafla(*usluga, z, x, y).toString();
        }
    }
    // What is written reads back as the same list, in the texts the code page can hold.
    QList<WpisUslugi> uslugi = u.UslugiMapowe;
    for (WpisUslugi &w : uslugi)
        for (QString *t : {&w.Nazwa, &w.Rodzaj, &w.Wzor, &w.Atrybucja})
            *t = wKodzie(*t);
    QList<QPair<QString, int>> kafle = u.KafleSzablonow;
    for (auto &[wzor, kafel] : kafle)
        wzor = wKodzie(wzor);
    IniFile wynik;
    ZapiszUstawienia(wynik, u, 0);
    IniFile odczytany;
    odczytany.wczytajBajty(wynik.naBajty());
    const Ustawienia ponownie = WczytajUstawienia(odczytany, Ustawienia::domyslne());
    if (ponownie.UslugiMapowe != uslugi || ponownie.KafleSzablonow != kafle) {
        // Both lists on standard error, for whoever reads the crash.
        for (const auto *lista : {&std::as_const(uslugi), &ponownie.UslugiMapowe})
            for (const WpisUslugi &w : *lista)
                std::fprintf(stderr, "%s|%s|%d|%s|%s\n", qPrintable(w.Nazwa), qPrintable(w.Rodzaj),
                             w.Kafel, qPrintable(w.Wzor), qPrintable(w.Atrybucja));
        for (const auto *lista : {&std::as_const(kafle), &ponownie.KafleSzablonow})
            for (const auto &[wzor, kafel] : *lista)
                std::fprintf(stderr, "%d;%s\n", kafel, qPrintable(wzor));
        __builtin_trap();
    }
    return 0;
}
