// How the work on large inputs grows: each case runs at n and at 4n items and prints both times.
// With --sprawdz it fails when four times the input costs more than ten times the time (linear
// work costs about four times, quadratic work sixteen). The best of three runs counts, and a case
// over the limit is measured up to twice more, so that a busy machine does not decide.
#include "points/modelpunktow.h"
#include "pomiar.h"
#include "shell/inifile.h"
#include "shell/serwisy.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>

namespace {

using Przypadek = std::function<void(int n)>;

double czasPrzypadku(const Przypadek &p, int n) {
    return std::max(najlepszyCzas(3, [&] { p(n); }), 1e-6);
}

QByteArray powtorzoneKlucze(int n) {
    QByteArray dane("[SkaleMapy]\r\n");
    dane.reserve(n * 12);
    for (int i = 0; i < n; ++i)
        dane += "10=1250;7\r\n";
    return dane;
}

void wypelnijModel(ModelPunktow &m, int n) {
    // n complete rows and n rows without a distance, interleaved.
    IniFile ini;
    ini.zapiszInt("Dane", "Punktow", n);
    for (int i = 1; i <= n; ++i)
        ini.dopiszTekst("Punkty", ModelPunktow::kluczPunktu(i), "W;10;20;;;");
    m.WczytajPunkty(ini);
    for (int i = 0; i < n; ++i)
        m.ustawTekst(m.DodajWiersz(), ModelPunktow::kAzymut, QStringLiteral("5"));
}

} // namespace

int main(int argc, char **argv) {
    // Freed memory stays with the process, so that a case does not pay again for fresh pages
    // (costly on some virtual machines) and the times compare the work alone.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    QCoreApplication app(argc, argv);
    const bool sprawdz = argc > 1 && std::strcmp(argv[1], "--sprawdz") == 0;

    struct Opis {
        const char *nazwa;
        int n;
        Przypadek p;
    };
    const Opis przypadki[] = {
        {"INI: read a section of repeated keys", 25000,
         [](int n) {
             IniFile ini;
             ini.wczytajBajty(powtorzoneKlucze(n));
             if (ini.wszystkieWiersze("SkaleMapy").size() != n ||
                 ini.wartosci("SkaleMapy").size() != 1)
                 std::abort();
         }},
        {"INI: clear a section of repeated keys", 25000,
         [](int n) {
             IniFile ini;
             ini.wczytajBajty(powtorzoneKlucze(n));
             WyczyscSekcje(ini, "SkaleMapy");
             if (!ini.klucze("SkaleMapy").isEmpty())
                 std::abort();
         }},
        {"INI: write and read picture keys", 20000,
         [](int n) {
             IniFile ini;
             const QString wartosc(2046, u'A');
             for (int i = 1; i <= n; ++i)
                 ini.zapiszTekst("Mapa", QStringLiteral("PNG%1").arg(i), wartosc);
             IniFile odczyt;
             odczyt.wczytajBajty(ini.naBajty());
             for (int i = 1; i <= n; ++i) {
                 if (odczyt.czytajTekst("Mapa", QStringLiteral("PNG%1").arg(i)).size() != 2046)
                     std::abort();
             }
         }},
        {"points: remove incomplete rows", 10000,
         [](int n) {
             ModelPunktow m;
             wypelnijModel(m, n);
             m.UsunNiekompletne();
             if (m.rowCount() != n)
                 std::abort();
         }},
    };

    bool dobrze = true;
    std::printf("%-42s %9s %12s %12s %7s\n", "case", "n", "n [ms]", "4n [ms]", "ratio");
    for (const Opis &o : przypadki) {
        o.p(4 * o.n); // untimed: both sizes then find the memory already in the process

        // A case that looks faster than linear is measured again: a burst of other work on a
        // shared machine can land on either size, real growth shows every time.
        double maly = 0, duzy = 0, stosunek = 0;
        for (int proba = 0; proba < 3 && (proba == 0 || stosunek > 10.0); ++proba) {
            maly = czasPrzypadku(o.p, o.n);
            duzy = czasPrzypadku(o.p, 4 * o.n);
            stosunek = duzy / maly;
        }
        std::printf("%-42s %9d %12.2f %12.2f %7.2f\n", o.nazwa, o.n, maly, duzy, stosunek);
        if (stosunek > 10.0) {
            std::printf("  grows faster than linear\n");
            dobrze = false;
        }
    }
    return sprawdz && !dobrze ? 1 : 0;
}
