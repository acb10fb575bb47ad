// Times building the measurement report and writing it as .xls and .xlsx for growing point
// lists. Not a test: run it by hand (build/ci/tests/bench_raport) and compare how the times grow
// with the size; the last column is the .xls time per 1,000 points.
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "pomiar.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const Skoroszyt szablon =
        WczytajXLS(QStringLiteral(ORVELLO_PLIKI_ZRODLA "/Pliki/SzablonEksportu.xls"));
    QTemporaryDir dir;
    std::printf("%8s %10s %10s %10s %10s %12s\n", "points", "build ms", "xls ms", "xls KB",
                "xlsx ms", "xls ms/1000");
    for (int n : {1000, 10000, 20000}) {
        QList<TPunkt> punkty;
        for (int i = 0; i < n; ++i)
            punkty.append({i % 360,
                           100 + i,
                           {52, i % 60, 1.5f},
                           {20, i % 60, 2.5f},
                           i % 2 ? QStringLiteral("Punkt %1 przy łące").arg(i) : QString(),
                           "W"});
        Raport r;
        const double budowa = najlepszyCzas(3, [&] {
            r = ZbudujRaport(szablon, punkty, RodzajStopki::Tekst, {QStringLiteral("Stopka")});
        });
        QByteArray xls;
        const double zapisXls = najlepszyCzas(3, [&] { xls = ZapiszXLSDoPamieci(r.arkusz); });
        const double zapisXlsx = najlepszyCzas(
            3, [&] { ZapiszSkoroszyt(r.arkusz, dir.filePath(QStringLiteral("r.xlsx"))); });
        std::printf("%8d %10.1f %10.1f %10lld %10.1f %12.2f\n", n, budowa, zapisXls,
                    static_cast<long long>(xls.size() / 1024), zapisXlsx, zapisXls * 1000 / n);
    }
    return 0;
}
