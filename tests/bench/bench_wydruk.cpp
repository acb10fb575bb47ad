// Writes the PDF print of a 4000 x 3000 sheet with 1,000 points on 30 azimuths, 20 m to 1.4 km out
// (the annotations as vectors over the plain sheet) and, beside it, the picture export of the same
// sheet (drawn, then written as PNG), and prints both times and their ratio. Not a test: run it by
// hand (build/ci/tests/bench_wydruk).
#include "output/eksportobrazu.h"
#include "output/rysowanie.h"
#include "output/wydruk.h"
#include "pomiar.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/foldery.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    QImage arkusz(4000, 3000, QImage::Format_RGB32);
    arkusz.fill(QColor(242, 239, 233));
    d.UstawZoom(17); // some 2.9 x 2.2 km: the sheet fits A3 at 1:10000
    d.UstawArkusz(2, arkusz);
    QRandomGenerator los(3);
    const Odniesienie o = d.odniesienie();
    for (int i = 0; i < 1000; ++i) {
        const int a = 12 * (i % 30);
        const int dyst = int(los.bounded(20, 1400));
        d.Punkty().DodajPunkt({a, dyst, NaWspolrzedna(WspNPunktu(o, a, dyst)),
                               NaWspolrzedna(WspEPunktu(o, a, dyst)), QString(),
                               QStringLiteral("W")});
    }
    d.Punkty().NumerujPunkty();
    const ZnacznikiArkusza z =
        ZnacznikiArkusza::wczytaj(Foldery::folderPlikow(QStringLiteral(ORVELLO_PLIKI_ZRODLA)));
    UstawieniaWydruku u;
    u.papier = Papier::A3;
    QTemporaryDir dir;
    qsizetype bajtow = 0;
    const double pdf = najlepszyCzas(3, [&] { bajtow = WydrukPDF(d, u, z).size(); });
    const QString png = dir.filePath(QStringLiteral("arkusz.png"));
    const double obraz = najlepszyCzas(3, [&] { ZapiszObrazArkusza(RysujArkusz(d, z), png); });
    std::printf("sheet 4000 x 3000, 1000 points: PDF %.0f ms (%lld bytes), picture export %.0f ms, "
                "ratio %.2f\n",
                pdf, static_cast<long long>(bajtow), obraz, pdf / obraz);
    return 0;
}
