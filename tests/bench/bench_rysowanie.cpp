// Renders 1,000 points on 30 azimuths onto a 4000 x 3000 sheet the way the main window does (into
// the picture the sheet view keeps between renders) and prints the time beside that of drawing
// the bare sheet once (the background step alone); then 100,000 points on 360 azimuths, to show
// how the time grows with the points. Not a test: run it by hand (build/ci/tests/bench_rysowanie).
// `--profil N` only renders the first document N times, for a profiler.
#include "output/rysowanie.h"
#include "output/sladrysunku.h"
#include "pomiar.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/foldery.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {

// `punktow` points spread evenly over `azymutow` azimuths 360 / `azymutow` degrees apart, at
// random distances of 20 m to 4 km.
void dodajPunkty(Dokument &d, int punktow, int azymutow) {
    QRandomGenerator los(3);
    const Odniesienie o = d.odniesienie();
    for (int i = 0; i < punktow; ++i) {
        const int a = 360 / azymutow * (i % azymutow);
        const int dyst = int(los.bounded(20, 4000));
        d.Punkty().DodajWiersz();
        d.Punkty().PunktDoWiersza({a, dyst, NaWspolrzedna(WspNPunktu(o, a, dyst)),
                                   NaWspolrzedna(WspEPunktu(o, a, dyst)), QString(),
                                   QStringLiteral("W")},
                                  d.Punkty().rowCount() - 1);
    }
    d.Punkty().UsunNiekompletne();
    d.Punkty().SortujPunkty();
    d.Punkty().NumerujPunkty();
}

} // namespace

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
    dodajPunkty(d, 1000, 30);
    const QString folder = Foldery::folderPlikow(QStringLiteral(ORVELLO_PLIKI_ZRODLA));
    const ZnacznikiArkusza z = ZnacznikiArkusza::wczytaj(folder);
    // The picture the sheet view keeps: drawn over by every render after the first.
    QImage widok;
    SladRysunku slad;
    int licznik = RysujArkusz(d, z, widok, &slad);
    if (argc == 3 && qstrcmp(argv[1], "--profil") == 0) {
        for (int i = QByteArray(argv[2]).toInt(); i > 0; --i)
            licznik += RysujArkusz(d, z, widok, &slad);
        return licznik > 0 ? 0 : 1;
    }
    // The bare copy into the same picture (which the next render notices, and copies all again).
    const double tlo = najlepszyCzas(5, [&] {
        QPainter p(&widok);
        p.drawImage(QPoint(0, 0), arkusz);
    });
    // Each timed render follows an edit, as in the window: the farthest point on azimuth 0 goes
    // 60 m out and back, so that its ray, arrowhead and label move every time.
    int wiersz = -1;
    int najdalej = 0;
    for (int w = 0; w < d.Punkty().rowCount(); ++w) {
        const TPunkt p = d.Punkty().WierszDoPunktu(w);
        if (p.Azymut == 0 && (wiersz < 0 || p.Dystans > najdalej)) {
            wiersz = w;
            najdalej = p.Dystans;
        }
    }
    bool dalej = false;
    const auto edytuj = [&] {
        dalej = !dalej;
        TPunkt p = d.Punkty().WierszDoPunktu(wiersz);
        p.Dystans = najdalej + (dalej ? 60 : 0);
        p.N = NaWspolrzedna(WspNPunktu(d.odniesienie(), 0, p.Dystans));
        p.E = NaWspolrzedna(WspEPunktu(d.odniesienie(), 0, p.Dystans));
        d.Punkty().PunktDoWiersza(p, wiersz);
    };
    const double calosc = najlepszyCzas(5, [&] {
        edytuj();
        licznik = RysujArkusz(d, z, widok, &slad);
    });
    // The first render of a sheet (after a capture, crop or open) copies all of it, and has no
    // arrowheads of an earlier render to reuse.
    const double pierwsze = najlepszyCzas(5, [&] {
        SladRysunku nowy;
        licznik = RysujArkusz(d, z, widok, &nowy);
    });
    std::printf("%d points on 30 azimuths, sheet 4000 x 3000, markers from %s\n", licznik,
                qPrintable(folder));
    std::printf("background alone %7.1f ms   whole render %7.1f ms   ratio %.2f   (after an edit, "
                "as the window renders)\n",
                tlo, calosc, calosc / tlo);
    std::printf(
        "first render of the sheet %7.1f ms   ratio %.2f   blocks drawn over %lld of %lld\n",
        pierwsze, pierwsze / tlo, static_cast<long long>(slad.Oznaczonych()),
        static_cast<long long>(
            (arkusz.width() + SladRysunku::kBlokX - 1) / SladRysunku::kBlokX *
            ((arkusz.height() + SladRysunku::kBlokY - 1) / SladRysunku::kBlokY)));

    // What a render costs when every one draws into a new picture of the sheet's size.
    const double nowy = najlepszyCzas(5, [&] { licznik = RysujArkusz(d, z).isNull() ? 0 : 1; });
    std::printf("render into a new picture %7.1f ms\n", nowy);

    Dokument duzy(k);
    duzy.NowyProjekt();
    duzy.UstawArkusz(2, arkusz);
    dodajPunkty(duzy, 100000, 360);
    int duzyLicznik = 0;
    const double duzo = najlepszyCzas(5, [&] { duzyLicznik = RysujArkusz(duzy, z, widok, &slad); });
    std::printf("render %d points on 360 azimuths  %7.1f ms\n", duzyLicznik, duzo);
    return licznik > 0 && duzyLicznik > 0 ? 0 : 1;
}
