// Opening and saving a large project against decoding and encoding its picture alone: a sheet of
// 4000 x 3000 pixels with 500 points. Prints the times, their ratios and the peak memory of
// opening (measured in a child process of its own). Not a test: run it by hand
// (build/ci/tests/bench_projekt) and read the figures.
//
// Lines (columns as awk counts them):
//   encode PNG  <libpng encode> ms   save project <save of a new picture> ms   ratio <$7/$3>
//   decode PNG  <decode of the project's PNG> ms   open project <open> ms   ratio <$7/$3>
//   save unchanged  <save> ms   hex write <the PNG as hex text, written atomically> ms   ratio
//   encoder Qt <ms> libpng <ms> ratio <$6/$3> size Qt <MB> libpng <MB> ratio <$15/$12>
//   longest pause of the event loop during a save of a new picture: <ms> ms
//   open of 100000 points: on the window's thread <ms> ms   read on its own thread <ms> ms
//     longest pause of the event loop <ms> ms   hand-over <ms> ms
#include "pamiecprocesu.h"
#include "pomiar.h"
#include "project/dokument.h"
#include "project/kodowaniepng.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/inifile.h"
#include "shell/wtle.h"
#include "shell/zapisatomowy.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Something like a captured map: a light background, streets, blocks and labels' noise.
QImage mapa() {
    QImage obraz(4000, 3000, QImage::Format_RGB32);
    obraz.fill(QColor(242, 239, 233));
    QPainter p(&obraz);
    QRandomGenerator los(42);
    for (int i = 0; i < 6000; ++i) {
        p.fillRect(los.bounded(4000), los.bounded(3000), los.bounded(8, 120), los.bounded(8, 90),
                   QColor(200 + los.bounded(40), 200 + los.bounded(40), 190 + los.bounded(50)));
    }
    for (int i = 0; i < 3000; ++i) {
        p.setPen(QPen(QColor(255, 255, 255 - los.bounded(60)), los.bounded(1, 9)));
        p.drawLine(los.bounded(4000), los.bounded(3000), los.bounded(4000), los.bounded(3000));
    }
    for (int i = 0; i < 200000; ++i)
        obraz.setPixel(los.bounded(4000), los.bounded(3000), qRgb(80, 80, 90));
    return obraz;
}

// The best of `razy` runs of each of two tasks, run in turn, so that a busy spell of the machine
// weighs on both alike.
template <typename F, typename G> std::pair<double, double> naprzemian(int razy, F &&f, G &&g) {
    double a = 1e300, b = 1e300;
    for (int i = 0; i < razy; ++i) {
        a = std::min(a, najlepszyCzas(1, f));
        b = std::min(b, najlepszyCzas(1, g));
    }
    return {a, b};
}

// The saved project with 100,000 computed points instead of its own: what opening a large
// survey costs beyond its picture.
QString zStuTysiacami(const QString &projekt, const QString &cel) {
    IniFile ini(projekt);
    ini.ustawSciezke(cel);
    ini.usunSekcje(QStringLiteral("Punkty"));
    constexpr int punktow = 100'000;
    ini.zapiszInt(QStringLiteral("Dane"), QStringLiteral("Punktow"), punktow);
    for (int k = 1; k <= punktow; ++k)
        ini.zapiszTekst(QStringLiteral("Punkty"), ModelPunktow::kluczPunktu(k),
                        QStringLiteral("W;%1;%2;;;p%3").arg(k % 360).arg(1 + k / 360).arg(k));
    ini.zapisz();
    return cel;
}

// An open as the project window makes it: the file read and the picture decoded on a thread of
// their own while this thread's event loop runs, then the hand-over to the document here. The
// longest pause between ticks of a 5 ms timer, and the hand-over alone, in milliseconds.
std::pair<double, double> otwarcieWTle(Dokument &d, const QString &plik, bool &dobrze) {
    QElapsedTimer t;
    t.start();
    double przerwa = 0;
    QTimer zegar;
    zegar.setInterval(5);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        przerwa = std::max(przerwa, t.nsecsElapsed() / 1e6);
        t.restart();
    });
    zegar.start();
    OdczytProjektu odczyt;
    const Konfiguracja kopia = d.konfiguracja();
    WykonajWTle([&] { odczyt = CzytajProjekt(plik, kopia); });
    QElapsedTimer przekazanie;
    przekazanie.start();
    dobrze = dobrze && ZastosujOdczyt(d, odczyt).bledy.isEmpty();
    const double ms = przekazanie.nsecsElapsed() / 1e6;
    przerwa = std::max(przerwa, t.nsecsElapsed() / 1e6);
    return {przerwa, ms};
}

int dziecko(const char *co, const QString &plik) {
    if (std::strcmp(co, "--otworz") == 0) {
        Konfiguracja k;
        Dokument d(k);
        if (!WczytajProjekt(d, plik).bledy.isEmpty() || d.ObrazArkusza().isNull())
            return 1;
    } else if (std::strcmp(co, "--dekoduj") == 0) {
        QImageReader r(plik, "png");
        if (r.read().isNull())
            return 1;
    }
    std::printf("%ld\n", PoleStatusuKB("VmHWM:"));
    return 0;
}

long pamiecDziecka(const char *co, const QString &plik) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(co), plik});
    p.waitForFinished(-1);
    const QByteArray wynik = p.readAllStandardOutput().trimmed();
    if (p.exitCode() != 0 || wynik.isEmpty())
        std::fprintf(stderr, "%s failed: %s\n", co, p.readAllStandardError().constData());
    return wynik.toLong();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3)
        return dziecko(argv[1], QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZOSTAW"));
    const QString projekt = dir.filePath("duzy.velm");
    const QString png = dir.filePath("duzy.png");

    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    d.UstawArkusz(2, mapa());
    QRandomGenerator los(7);
    for (int i = 0; i < 500; ++i)
        d.Punkty().DodajPunkt({int(los.bounded(360)),
                               int(los.bounded(1, 2000)),
                               {},
                               {},
                               QStringLiteral("punkt %1").arg(i),
                               QStringLiteral("W")});

    const QImage obraz = d.ObrazArkusza();
    d.PNGArkusza().waitForFinished();
    QByteArray zakodowanyQt;
    QByteArray zakodowany;
    auto koduj = [&] { zakodowany = KodujPNG(obraz); };
    auto kodujQt = [&] {
        zakodowanyQt.clear();
        QBuffer b(&zakodowanyQt);
        b.open(QIODevice::WriteOnly);
        QImageWriter(&b, "png").write(obraz);
    };
    // A save of a picture just set, its encoding under way, with a timer on the event loop.
    bool dobrze = true;
    double przerwa = 0;
    QImage kopia; // a picture of its own, made before the clock starts
    auto zapiszNowy = [&] {
        QFile::remove(projekt);
        d.UstawArkusz(2, kopia);
        QElapsedTimer t;
        t.start();
        QTimer zegar;
        zegar.setInterval(5);
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            przerwa = std::max(przerwa, t.nsecsElapsed() / 1e6);
            t.restart();
        });
        zegar.start();
        dobrze = dobrze && ZapiszProjekt(d, projekt).isEmpty();
        przerwa = std::max(przerwa, t.nsecsElapsed() / 1e6);
    };
    double kodowanieQt = 1e300, kodowanie = 1e300, zapis = 1e300;
    for (int i = 0; i < 3; ++i) {
        kodowanieQt = std::min(kodowanieQt, najlepszyCzas(1, kodujQt));
        kodowanie = std::min(kodowanie, najlepszyCzas(1, koduj));
        kopia = obraz.copy();
        zapis = std::min(zapis, najlepszyCzas(1, zapiszNowy));
    }
    // The same picture once more, against writing its PNG bytes as hexadecimal text.
    const QByteArray bajty = d.PNGArkusza().result();
    const QString tekst = dir.filePath("szesnastkowo.txt");
    const auto [zapisBezZmian, zapisTekstu] = naprzemian(
        5, [&] { dobrze = dobrze && ZapiszProjekt(d, projekt).isEmpty(); },
        [&] { dobrze = dobrze && ZapiszAtomowo(tekst, bajty.toHex().toUpper()).isEmpty(); });

    QFile f(png);
    f.open(QIODevice::WriteOnly);
    f.write(bajty);
    f.close();
    const auto [dekodowanie, otwarcie] = naprzemian(
        5,
        [&] {
            QBuffer b;
            b.setData(bajty);
            b.open(QIODevice::ReadOnly);
            dobrze = dobrze && !QImageReader(&b, "png").read().isNull();
        },
        [&] {
            Dokument o(k);
            dobrze = dobrze && WczytajProjekt(o, projekt).bledy.isEmpty();
        });
    // 100,000 points: the whole open on this thread, against the same read on a thread of its
    // own, each into a new document.
    const QString stoTysiecy = zStuTysiacami(projekt, dir.filePath("sto_tysiecy.velm"));
    double wOknie = 1e300, wTle = 1e300, przerwaOtwarcia = 1e300, przekazanie = 1e300;
    for (int i = 0; i < 3; ++i) {
        wOknie = std::min(wOknie, najlepszyCzas(1, [&] {
                              Dokument o(k);
                              dobrze = dobrze && WczytajProjekt(o, stoTysiecy).bledy.isEmpty();
                          }));
        Dokument o(k);
        std::pair<double, double> pomiar;
        wTle =
            std::min(wTle, najlepszyCzas(1, [&] { pomiar = otwarcieWTle(o, stoTysiecy, dobrze); }));
        przerwaOtwarcia = std::min(przerwaOtwarcia, pomiar.first);
        przekazanie = std::min(przekazanie, pomiar.second);
    }
    if (!dobrze)
        return 1;

    const qint64 rozmiar = QFileInfo(projekt).size();
    const long pusty = pamiecDziecka("--nic", projekt);
    const long pamiecOtwarcia = pamiecDziecka("--otworz", projekt) - pusty;
    const long pamiecDekodowania = pamiecDziecka("--dekoduj", png) - pusty;
    const double obrazMB = 4000.0 * 3000 * 4 / 1048576;

    std::printf("PNG %.1f MB, project %.1f MB, 500 points\n", bajty.size() / 1048576.0,
                rozmiar / 1048576.0);
    std::printf("encode PNG %8.0f ms   save project %8.0f ms   ratio %.3f\n", kodowanie, zapis,
                zapis / kodowanie);
    std::printf("decode PNG %8.0f ms   open project %8.0f ms   ratio %.3f\n", dekodowanie, otwarcie,
                otwarcie / dekodowanie);
    std::printf("save unchanged %8.1f ms   hex write %8.1f ms   ratio %.3f\n", zapisBezZmian,
                zapisTekstu, zapisBezZmian / zapisTekstu);
    std::printf("encoder Qt %8.0f ms   libpng %8.0f ms   ratio %.3f   size Qt %.2f MB   libpng "
                "%.2f MB   ratio %.3f\n",
                kodowanieQt, kodowanie, kodowanie / kodowanieQt, zakodowanyQt.size() / 1048576.0,
                zakodowany.size() / 1048576.0, double(zakodowany.size()) / zakodowanyQt.size());
    std::printf("longest pause of the event loop during a save of a new picture: %.0f ms\n",
                przerwa);
    std::printf("open of 100000 points: on the window's thread %.0f ms   read on its own thread "
                "%.0f ms\n  longest pause of the event loop %.0f ms   hand-over %.1f ms\n",
                wOknie, wTle, przerwaOtwarcia, przekazanie);
    std::printf("peak memory above a bare process: decoding %.1f MB, opening %.1f MB\n",
                pamiecDekodowania / 1024.0, pamiecOtwarcia / 1024.0);
    std::printf("opening's bound, 3 x file + decoded picture: %.1f MB\n",
                3 * rozmiar / 1048576.0 + obrazMB);
    return 0;
}
