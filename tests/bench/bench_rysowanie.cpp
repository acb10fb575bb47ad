// Renders 1,000 points on 30 azimuths onto a 4000 x 3000 sheet and prints the time beside that of
// drawing the bare sheet once (the background step alone). Not a test: run it by hand
// (build/ci/tests/bench_rysowanie).
#include "output/rysowanie.h"
#include "pomiar.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/foldery.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Konfiguracja k;
    k.Opcje.DefZoom = 15; // 40000 pixels per degree: 1000 m spans some 330 pixels
    Dokument d(k);
    d.NowyProjekt();
    QImage arkusz(4000, 3000, QImage::Format_RGB32);
    arkusz.fill(QColor(242, 239, 233));
    d.UstawArkusz(2, arkusz);
    QRandomGenerator los(3);
    const Odniesienie o = d.odniesienie();
    for (int i = 0; i < 1000; ++i) {
        const int a = 12 * (i % 30);
        const int dyst = int(los.bounded(20, 4000));
        d.Punkty().DodajPunkt({a, dyst, NaWspolrzedna(WspNPunktu(o, a, dyst)),
                               NaWspolrzedna(WspEPunktu(o, a, dyst)), QString(),
                               QStringLiteral("W")});
    }
    d.Punkty().UsunNiekompletne();
    const QString folder = Foldery::folderPlikow(QStringLiteral(ORVELLO_PLIKI_ZRODLA));
    const ZnacznikiArkusza z = ZnacznikiArkusza::wczytaj(folder);
    QImage cel(arkusz.size(), QImage::Format_ARGB32_Premultiplied);
    int licznik = 0;
    const double tlo = najlepszyCzas(5, [&] {
        QPainter p(&cel);
        p.drawImage(QPoint(0, 0), arkusz);
    });
    const double calosc = najlepszyCzas(5, [&] {
        QPainter p(&cel);
        licznik = RysujArkusz(p, d, z);
    });
    std::printf("%d points on 30 azimuths, sheet 4000 x 3000, markers from %s\n", licznik,
                qPrintable(folder));
    std::printf("background alone %7.1f ms   whole render %7.1f ms   ratio %.2f\n", tlo, calosc,
                calosc / tlo);
    return 0;
}
