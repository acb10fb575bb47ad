// Times building the measurement report and writing it as .xls and .xlsx for growing point
// lists, and the peak memory per row of building and writing a full .xls sheet (65,536 rows),
// measured in a child process of its own. Not a test: run it by hand (build/ci/tests/bench_raport)
// and compare how the times grow with the size; the last column is the .xls time per 1,000 points.
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "pamiecprocesu.h"
#include "pomiar.h"
#include "punktyraportu.h"
#include "shell/blad.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

Skoroszyt szablon() {
    return WczytajXLS(QStringLiteral(ORVELLO_PLIKI_ZRODLA "/Pliki/SzablonEksportu.xls"));
}

// The child: a report of `wiersze` rows (text footer included) built and written to `plik`;
// prints the peak resident memory above what the process held before building, in bytes per row.
int dziecko(int wiersze, const QString &plik) {
    const Skoroszyt s = szablon();
    const QList<TPunkt> lista = PunktyRaportu(wiersze - s.wiersze() - 2);
    const long przed = PoleStatusuKB("VmRSS:");
    try {
        const Raport r = ZbudujRaport(s, lista, RodzajStopki::Tekst, {QStringLiteral("Stopka")});
        ZapiszSkoroszyt(r.arkusz, plik);
    } catch (const OrvelloBlad &b) {
        std::fprintf(stderr, "%s\n", qPrintable(b.komunikat()));
        return 1;
    }
    std::printf("%.0f\n", double(PoleStatusuKB("VmHWM:") - przed) * 1024 / wiersze);
    return 0;
}

// Bytes per row, -1 when the child failed.
double pamiecNaWiersz(int wiersze, const QString &plik) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--pamiec"), QString::number(wiersze), plik});
    p.waitForFinished(-1);
    bool ok = false;
    const double wynik = p.readAllStandardOutput().trimmed().toDouble(&ok);
    if (p.exitCode() != 0 || !ok) {
        std::fprintf(stderr, "memory of %d rows failed: %s\n", wiersze,
                     p.readAllStandardError().constData());
        return -1;
    }
    return wynik;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--pamiec") == 0)
        return dziecko(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    const Skoroszyt s = szablon();
    QTemporaryDir dir;
    std::printf("%8s %10s %10s %10s %10s %12s\n", "points", "build ms", "xls ms", "xls KB",
                "xlsx ms", "xls ms/1000");
    for (int n : {1000, 10000, 20000, 100000}) {
        const QList<TPunkt> lista = PunktyRaportu(n);
        Raport r;
        const double budowa = najlepszyCzas(3, [&] {
            r = ZbudujRaport(s, lista, RodzajStopki::Tekst, {QStringLiteral("Stopka")});
        });
        const int razy = n > 20000 ? 1 : 3;
        const double zapisXlsx = najlepszyCzas(
            razy, [&] { ZapiszSkoroszyt(r.arkusz, dir.filePath(QStringLiteral("r.xlsx"))); });
        QByteArray xls;
        QString bladXls;
        double zapisXls = 0;
        try {
            zapisXls = najlepszyCzas(razy, [&] { xls = ZapiszXLSDoPamieci(r.arkusz); });
        } catch (const OrvelloBlad &b) {
            bladXls = b.komunikat();
        }
        if (bladXls.isEmpty())
            std::printf("%8d %10.1f %10.1f %10lld %10.1f %12.2f\n", n, budowa, zapisXls,
                        static_cast<long long>(xls.size() / 1024), zapisXlsx, zapisXls * 1000 / n);
        else // more rows than an .xls sheet has: the writer refuses, naming the limit
            std::printf("%8d %10.1f %10s %10s %10.1f %12s  .xls: %s\n", n, budowa, "-", "-",
                        zapisXlsx, "-", qPrintable(bladXls));
    }
    for (int wiersze : {10000, Xls::MaksWierszy}) {
        const double xls = pamiecNaWiersz(wiersze, dir.filePath(QStringLiteral("p.xls")));
        const double xlsx = pamiecNaWiersz(wiersze, dir.filePath(QStringLiteral("p.xlsx")));
        if (wiersze == Xls::MaksWierszy)
            std::printf("memory per row xls  %.2f KB   xlsx  %.2f KB\n", xls / 1024, xlsx / 1024);
        else
            std::printf("memory per row at %d rows: xls  %.2f KB   xlsx  %.2f KB\n", wiersze,
                        xls / 1024, xlsx / 1024);
    }
    return 0;
}
