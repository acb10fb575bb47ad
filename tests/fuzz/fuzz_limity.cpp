// libFuzzer target: a laboratory's limits file on arbitrary bytes, read, then asked for the
// limits and verdicts at the frequencies a report meets, the range edges among them.
#include "measurements/limity.h"
#include "shell/blad.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    try {
        const TabelaLimitow t = TabelaLimitow::Czytaj(
            QByteArray(reinterpret_cast<const char *>(dane), qsizetype(rozmiar)),
            QStringLiteral("fuzz.csv"));
        WynikPomiaru w;
        w.E = QStringLiteral("3.2");
        w.U = QStringLiteral("40");
        w.K = QStringLiteral("1.05");
        for (const double f : {0.0, 10.0, 400.0, 800.0, 2000.0, 300000.0, 1e30}) {
            for (const auto &l : {t.LimitE(f), t.LimitH(f), t.LimitS(f)}) {
                if (l && (!std::isfinite(*l) || *l <= 0))
                    __builtin_trap(); // a limit is a positive finite number or none
            }
            w.Czestotliwosc = QString::number(f);
            const OcenaPomiaru o = OcenPomiar(w, t);
            if (o.Stosunek && !std::isfinite(*o.Stosunek))
                __builtin_trap();
        }
        (void)t.Zrodlo();
    } catch (const OrvelloBlad &) {
    }
    return 0;
}
