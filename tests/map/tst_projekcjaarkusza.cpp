#include "map/projekcjaarkusza.h"
#include "map/webmercator.h"
#include "testsupport.h"

#include <QStandardPaths>
#include <QTest>
#include <cmath>

// Reference 52° N 20° E, sheet 1000 × 800 with the reference pixel at (500, 400), zoom 17,
// 256-pixel tiles, pixel ratio 1 unless a row says otherwise.
namespace {
const QPoint kOdn(500, 400);

// Tile size, zoom and pixel ratio reach the projection as one number, the world width in pixels:
// 256 × 2^17 × 1 = 33554432 with the defaults.
ProjekcjaArkusza mercator(double zoom = 17, int kafel = 256, double dpr = 1.0, double fi0 = 52.0) {
    return ProjekcjaArkusza::Mercator(fi0, 20.0, WebMercator::SzerokoscSwiata(kafel, zoom, dpr),
                                      kOdn);
}
// The scale is 160000 px per degree of latitude at whatever latitude, so 500 px up is 500 / 160000
// = 0.003125° in each table row below.
ProjekcjaArkusza tabela(float fi0 = 52.0f) {
    return ProjekcjaArkusza::Tabela(fi0, 20.0f, 160000, kOdn);
}
} // namespace

class TestProjekcjaArkusza : public QObject {
    Q_OBJECT
private slots:
    void skale_data() {
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<double>("oczekiwana");
        QTest::addColumn<double>("tolerancja");
        // 33554432 px span 360°, which gives the 93206.756 px per degree of longitude in the first
        // row.
        const double W = WebMercator::SzerokoscSwiata(256, 17, 1);
        QTest::newRow("px per degree of longitude")
            << WebMercator::PikseliNaStopienE(W) << 93206.756 << 1e-3;
        // Mercator stretches north–south by 1 / cos(latitude): 93206.756 / 0.61566 = 151392.87.
        // The figure belongs to 52° alone, hence "local".
        QTest::newRow("local px per degree of latitude")
            << WebMercator::PikseliNaStopienN(W, 52) << 151392.867 << 1e-3;
        // On a sphere this row and the next would be equal. They differ by about 0.26 % because
        // the ellipsoid curves differently along the parallel and along the meridian.
        QTest::newRow("metres per pixel E-W")
            << WebMercator::MetryNaPikselE(W, 52) << 0.73684 << 5e-6;
        QTest::newRow("metres per pixel N-S")
            << WebMercator::MetryNaPikselN(W, 52) << 0.73496 << 5e-6;
        QTest::newRow("ratio 1.25")
            << WebMercator::PikseliNaStopienE(WebMercator::SzerokoscSwiata(256, 17, 1.25))
            << 116508.44 << 5e-3;
        // 512 × 2^16 and 256 × 2^17 are the same power of two, exact in a double, so the tolerance
        // can be zero.
        QTest::newRow("512 at 16 is 256 at 17")
            << WebMercator::SzerokoscSwiata(512, 16, 1) << W << 0.0;
        // Half a zoom step is a factor of √2: 93206.756 / 1.41421 = 65907.13. Rounding the zoom to
        // a whole number would break this row.
        QTest::newRow("fractional zoom 16.5")
            << WebMercator::PikseliNaStopienE(WebMercator::SzerokoscSwiata(256, 16.5, 1))
            << 65907.13 << 5e-3;
        // Unusable input has to give exactly 0, the value that bezSkali shows to mean "no scale",
        // and not a NaN that spreads through later arithmetic.
        QTest::newRow("no world for a zero tile")
            << WebMercator::SzerokoscSwiata(0, 17, 1) << 0.0 << 0.0;
        QTest::newRow("no world for a NaN ratio")
            << WebMercator::SzerokoscSwiata(256, 17, std::nan("")) << 0.0 << 0.0;
    }
    void skale() {
        QFETCH(double, wartosc);
        QFETCH(double, oczekiwana);
        QFETCH(double, tolerancja);
        // The comparison includes equality because some rows have a tolerance of 0. A NaN result
        // fails it as well.
        QVERIFY2(std::fabs(wartosc - oczekiwana) <= tolerancja,
                 qPrintable(QString::number(wartosc, 'f', 9)));
    }

    void pikselNaWspolrzedne_data() {
        QTest::addColumn<bool>("czyMercator");
        QTest::addColumn<double>("fi0");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("piksel");
        QTest::addColumn<double>("fi");
        QTest::addColumn<double>("lambda");
        // Pixel y grows downwards, so 400 px above the reference pixel raises the latitude, by
        // close to 400 / 151392.87 = 0.002642°.
        QTest::newRow("(500, 0)") << true << 52.0 << 17 << QPointF(500, 0) << 52.00264205 << 20.0;
        // Longitude is linear in Mercator: 499 px east is 499 / 93206.756 = 0.00535369°.
        QTest::newRow("(999, 400)")
            << true << 52.0 << 17 << QPointF(999, 400) << 52.0 << 20.00535369;
        QTest::newRow("(600, 300)")
            << true << 52.0 << 17 << QPointF(600, 300) << 52.00066053 << 20.00107288;
        // 500 pixels up from the reference pixel at three latitudes, and the table's linear scale.
        QTest::newRow("49 N") << true << 49.0 << 17 << QPointF(500, -100) << 49.00351925 << 20.0;
        QTest::newRow("52 N") << true << 52.0 << 17 << QPointF(500, -100) << 52.00330254 << 20.0;
        QTest::newRow("54.5 N") << true << 54.5 << 17 << QPointF(500, -100) << 54.50311501 << 20.0;
        QTest::newRow("table 49 N")
            << false << 49.0 << 17 << QPointF(500, -100) << 49.003125 << 20.0;
        QTest::newRow("table 52 N")
            << false << 52.0 << 17 << QPointF(500, -100) << 52.003125 << 20.0;
        QTest::newRow("table 54.5 N")
            << false << 54.5 << 17 << QPointF(500, -100) << 54.503125 << 20.0;
        // Not a linear scale: a linear one gives 52.4227412 here.
        QTest::newRow("zoom 10, 500 px north")
            << true << 52.0 << 10 << QPointF(500, -100) << 52.4207475 << 20.0;
    }
    void pikselNaWspolrzedne() {
        QFETCH(bool, czyMercator);
        QFETCH(double, fi0);
        QFETCH(int, zoom);
        QFETCH(QPointF, piksel);
        QFETCH(double, fi);
        QFETCH(double, lambda);
        const ProjekcjaArkusza p = czyMercator ? mercator(zoom, 256, 1, fi0) : tabela(float(fi0));
        double f = 0;
        double l = 0;
        p.NaWspolrzedne(piksel, f, l);
        // Half the last decimal of the expected value; the table starts from a float reference
        // latitude, as its drawing does.
        const int miejsca = QString::number(fi, 'f', 8).endsWith(u'0') ? 7 : 8;
        // 52.00264205 has eight decimals and must match within 5e-9; 52.4207475 ends in a zero
        // when printed to eight places, counts as seven, and gets 5e-8. Longitude shares the
        // tolerance picked from the latitude.
        const double tolerancja = czyMercator ? 0.5 * std::pow(10.0, -miejsca) : 2e-6;
        QVERIFY2(std::fabs(f - fi) < tolerancja, qPrintable(QString::number(f, 'f', 10)));
        QVERIFY2(std::fabs(l - lambda) < tolerancja, qPrintable(QString::number(l, 'f', 10)));
    }

    // Geodesic points on the WGS84 ellipsoid from 52° N 20° E (GeographicLib's GeodSolve:
    // "52 20 0 1000" and "52 20 45 500") and where each sheet draws them.
    void geodezyjnyNaPiksel_data() {
        QTest::addColumn<bool>("czyMercator");
        QTest::addColumn<double>("fi");
        QTest::addColumn<double>("lambda");
        QTest::addColumn<QPointF>("przesuniecie");
        // Offsets are in pixels from kOdn, with north negative. The table draws this point at
        // 0.008987355 × 160000 = 1437.98 px, some 77 px further than Mercator, while in the 45°
        // rows both sheets agree eastwards at 479.86.
        QTest::newRow("0°/1000 m") << true << 52.008987355258057 << 20.0 << QPointF(0, -1360.76);
        QTest::newRow("table 0°/1000 m")
            << false << 52.008987355258057 << 20.0 << QPointF(0, -1437.98);
        QTest::newRow("45°/500 m")
            << true << 52.003177399003135 << 20.005148349423600 << QPointF(479.86, -481.05);
        QTest::newRow("table 45°/500 m")
            << false << 52.003177399003135 << 20.005148349423600 << QPointF(479.86, -508.38);
    }
    void geodezyjnyNaPiksel() {
        QFETCH(bool, czyMercator);
        QFETCH(double, fi);
        QFETCH(double, lambda);
        QFETCH(QPointF, przesuniecie);
        const ProjekcjaArkusza p = czyMercator ? mercator() : tabela();
        const QPointF d = p.NaPiksel(fi, lambda) - QPointF(kOdn);
        QVERIFY2(std::fabs(d.x() - przesuniecie.x()) < 0.01 &&
                     std::fabs(d.y() - przesuniecie.y()) < 0.01,
                 qPrintable(QStringLiteral("%1, %2").arg(d.x(), 0, 'f', 3).arg(d.y(), 0, 'f', 3)));
    }

    void tamIZPowrotem_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("fi0");
        QTest::newRow("zoom 17, 52 N") << 17 << 52.0;
        QTest::newRow("zoom 20, 80 S") << 20 << -80.0;
        QTest::newRow("zoom 10, 0") << 10 << 0.0;
    }
    void tamIZPowrotem() {
        QFETCH(int, zoom);
        QFETCH(double, fi0);
        const ProjekcjaArkusza p = mercator(zoom, 256, 1.0, fi0);
        double najgorszy = 0;
        // The grid reaches far outside the 1000 × 800 sheet, to x = 5940 and y = 4409, so the two
        // conversions must be inverses there too. The largest error is kept and checked once at
        // the end.
        for (int x = -2000; x <= 6000; x += 397)
            for (int y = -1500; y <= 4500; y += 311) {
                double f = 0;
                double l = 0;
                p.NaWspolrzedne(QPointF(x, y), f, l);
                const QPointF q = p.NaPiksel(f, l);
                najgorszy = std::max(najgorszy, std::hypot(q.x() - x, q.y() - y));
            }
        QVERIFY2(najgorszy < 1e-6, qPrintable(QString::number(najgorszy)));
    }

    // No projection: everything at the reference pixel, nothing infinite.
    void bezSkali() {
        // A zero scale leaves nothing to divide by. Wazna() reports that, and both conversions
        // fall back to the reference point.
        const ProjekcjaArkusza t = ProjekcjaArkusza::Tabela(52, 20, 0, kOdn);
        QVERIFY(!t.Wazna());
        QCOMPARE(t.NaPiksel(53, 21), QPointF(kOdn));
        const ProjekcjaArkusza m = ProjekcjaArkusza::Mercator(52, 20, 0, kOdn);
        QVERIFY(!m.Wazna());
        double f = 0;
        double l = 0;
        // The huge pixel offsets must have no effect: without a scale the reference latitude and
        // longitude come back unchanged.
        m.NaWspolrzedne(QPointF(1e300, -1e300), f, l);
        QCOMPARE(f, 52.0);
        QCOMPARE(l, 20.0);
        // The pole is the hard case on a valid projection, because Mercator's northing grows
        // without bound towards 90°.
        QVERIFY(std::isfinite(mercator().NaPiksel(90.0, 20.0).y()));
    }

    // The pointer on a Mercator sheet: coordinates by the projection, azimuth from the reference
    // pixel, distance by the program's geodesy.
    void punktKursora() {
        Odniesienie o;
        o.N = NaWspolrzedna(52.0f);
        o.E = NaWspolrzedna(20.0f);
        // This pixel is straight above the reference pixel, hence azimuth 0, and its latitude is
        // the one in the "(500, 0)" row.
        const TPunkt p = PunktKursora(mercator(), o, QPoint(500, 0));
        QCOMPARE(p.Azymut, 0);
        QCOMPARE(p.Typ, QStringLiteral("R"));
        QVERIFY(std::fabs(NaStopnie(p.N) - 52.00264205) < 1e-5);
        // Comparing with DystansDo instead of a literal ties the pointer to the same distance and
        // rounding as a direct call.
        QCOMPARE(p.Dystans, DystansDo(o, 52.00264205f, 20.0f));
        // A reference pixel away from the centre: the click on it is the reference point.
        const TPunkt r = PunktKursora(ProjekcjaArkusza::Tabela(52, 20, 160000, QPoint(450, 400)), o,
                                      QPoint(450, 400));
        QCOMPARE(r.Dystans, 0);
        // A zero offset has no direction; the answer is then 180, whereas a point due north gives
        // 0.
        QCOMPARE(r.Azymut, 180);
    }

    void sprawdzSkale_data() {
        QTest::addColumn<double>("mnoznik");
        QTest::addColumn<bool>("skalaTabeli");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("anizotropia");
        QTest::addColumn<QString>("przyczyna");
        // The zoom measured is 17 + log2(mnoznik): 1.25 gives 17.3219, 2 gives 18 and 0.5 gives
        // 16. An empty przyczyna means that no cause may be named.
        QTest::newRow("right") << 1.0 << false << 17.0 << 1.0 << QString();
        QTest::newRow("pixel ratio 1.25")
            << 1.25 << false << 17.3219 << 1.0 << QStringLiteral("1.25 (125 %)");
        QTest::newRow("pixel ratio 2")
            << 2.0 << false << 18.0 << 1.0 << QStringLiteral("kafle 512 px");
        QTest::newRow("zoom one too high")
            << 0.5 << false << 16.0 << 1.0 << QStringLiteral("zoom o 1 za duży");
        // Only the vertical scale is off here, by 160000 / 151392.87 = 1.0569. The zoom follows
        // the distance between the spots, 491.31 px against 480.27 px on a Mercator sheet, and
        // log2 of that ratio is 0.0328.
        QTest::newRow("table scale")
            << 1.0 << true << 17.0328 << 1.0569 << QStringLiteral("skali z tabeli");
    }
    void sprawdzSkale() {
        QFETCH(double, mnoznik);
        QFETCH(bool, skalaTabeli);
        QFETCH(double, zoom);
        QFETCH(double, anizotropia);
        QFETCH(QString, przyczyna);
        // Where a Mercator sheet at zoom 17 draws the two places: 0.002° west is 186.41 px left of
        // 500, and 0.001° north is 151.39 px above 400.
        QPointF p1(313.59, 248.61);
        QPointF p2(686.41, 551.39);
        if (skalaTabeli) {
            p1 = tabela().NaPiksel(52.001, 19.998);
            p2 = tabela().NaPiksel(51.999, 20.002);
        }
        const QPointF o(kOdn);
        // Scaling about the reference pixel imitates a sheet drawn at the wrong size with that
        // pixel still in place.
        p1 = o + (p1 - o) * mnoznik;
        p2 = o + (p2 - o) * mnoznik;
        const WynikSkali w = SprawdzSkale(p1, 52.001, 19.998, p2, 51.999, 20.002,
                                          WebMercator::SzerokoscSwiata(256, 17, 1));
        QVERIFY(w.Wazny);
        QVERIFY2(std::fabs(w.Zoom - zoom) < 5e-4, qPrintable(QString::number(w.Zoom, 'f', 5)));
        QVERIFY2(std::fabs(w.Anizotropia - anizotropia) < 1e-4,
                 qPrintable(QString::number(w.Anizotropia, 'f', 5)));
        // Two spots cannot tell a turn from unequal axes: the turn is only known on a sheet whose
        // axes agree.
        if (!skalaTabeli)
            QVERIFY(std::fabs(w.Obrot) < 0.01);
        if (przyczyna.isEmpty())
            QVERIFY2(w.Przyczyna.isEmpty(), qPrintable(w.Przyczyna));
        else
            QVERIFY2(w.Przyczyna.contains(przyczyna), qPrintable(w.Przyczyna));
        QVERIFY(!TekstWynikuSkali(w, 17).contains(QLatin1String("nan")));
    }

    // A table sheet measured against its own placement. Spot 1 is the reference pixel (500, 400)
    // on the reference point; spot 2, `piksel` from it, is where the map shows the position
    // (fi2, lambda2), which comes from Web Mercator pixel math at the row's zoom (256-pixel
    // tiles). The distances from the reference point to that position along the meridian and
    // along the parallel, and to where the table puts the spot, are GeodSolve's ("-i -p 9"):
    // their ratio is the table's error on that axis. A distance of 0: the axis cannot be measured.
    void sprawdzSkaleTabeli_data() {
        QTest::addColumn<double>("fi0");
        QTest::addColumn<double>("lambda0");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("skala");
        QTest::addColumn<QPointF>("piksel");
        QTest::addColumn<double>("fi2");
        QTest::addColumn<double>("lambda2");
        QTest::addColumn<QList<double>>("odleglosci"); // N map, N table, E map, E table [m]
        QTest::addColumn<QString>("tabeli");           // words of the verdict; empty: none
        QTest::addColumn<QString>("przyczyna");        // words of the other causes; empty: none
        // The live map at Warsaw: 297 px south of the site is 217 m on the map, 207 m by the table.
        QTest::newRow("52.23 N z17, live map")
            << 52.23 << 21.01 << 17 << 160000 << QPointF(300, 297) << 52.2280482692 << 21.0132186508
            << QList<double>{217.1724, 206.5481, 219.9159, 219.9151}
            << QStringLiteral("odległości z tabeli są płn.–płd. o 4.9 % za krótkie. Punkty")
            << QString();
        QTest::newRow("54.4 N z17, where the table holds")
            << 54.4 << 18.6 << 17 << 160000 << QPointF(250, -260) << 54.4016237984 << 18.6026822090
            << QList<double>{180.7490, 180.8827, 174.1974, 174.1968} << QString() << QString();
        QTest::newRow("49 N z17") << 49.0 << 22.5 << 17 << 160000 << QPointF(-280, 240)
                                  << 48.9983106714 << 22.4969959259
                                  << QList<double>{187.8698, 166.8146, 219.8135, 219.8127}
                                  << QStringLiteral("płn.–płd. o 11.2 % za krótkie. Punkty")
                                  << QString();
        QTest::newRow("52.23 N z15")
            << 52.23 << 21.01 << 15 << 40000 << QPointF(200, 220) << 52.2242168445 << 21.0185830688
            << QList<double>{643.5013, 611.9942, 586.4424, 586.4404}
            << QStringLiteral("płn.–płd. o 4.9 % za krótkie. Punkty") << QString();
        // Captured at 125 %: 1.25 times as far on the picture, both axes of the table too long.
        QTest::newRow("54.4 N z17 at 125 %")
            << 54.4 << 18.6 << 17 << 160000 << QPointF(300, 250) << 54.3987508806 << 18.6025749207
            << QList<double>{139.0425, 173.9257, 167.2295, 209.0362}
            << QStringLiteral("płn.–płd. o 25.1 % za długie i wsch.–zach. o 25.0 % za długie.")
            << QStringLiteral("1.25 (125 %)");
        QTest::newRow("52.23 N z17, spots one above the other")
            << 52.23 << 21.01 << 17 << 160000 << QPointF(5, 297) << 52.2280482692 << 21.0100536442
            << QList<double>{217.1724, 206.5481, 0, 0}
            << QStringLiteral("płn.–płd. o 4.9 % za krótkie. Punkty") << QString();
    }
    void sprawdzSkaleTabeli() {
        QFETCH(double, fi0);
        QFETCH(double, lambda0);
        QFETCH(int, zoom);
        QFETCH(int, skala);
        QFETCH(QPointF, piksel);
        QFETCH(double, fi2);
        QFETCH(double, lambda2);
        QFETCH(QList<double>, odleglosci);
        QFETCH(QString, tabeli);
        QFETCH(QString, przyczyna);
        // The distances are GeodSolve's where it is installed.
        if (!QStandardPaths::findExecutable(QStringLiteral("GeodSolve")).isEmpty()) {
            const double fiT = fi0 - piksel.y() / skala;
            const double lambdaT = lambda0 + piksel.x() / (skala * ProjekcjaArkusza::WspolczynnikE);
            const auto linia = [&](double fi, double lambda) {
                return QStringLiteral("%1 %2 %3 %4\n")
                    .arg(fi0, 0, 'f', 12)
                    .arg(lambda0, 0, 'f', 12)
                    .arg(fi, 0, 'f', 12)
                    .arg(lambda, 0, 'f', 12)
                    .toUtf8();
            };
            const auto wiersze = poleNarzedzia(QStringLiteral("GeodSolve"),
                                               {QStringLiteral("-i"), QStringLiteral("-p"), "9"},
                                               linia(fi2, lambda0) + linia(fiT, lambda0) +
                                                   linia(fi0, lambda2) + linia(fi0, lambdaT));
            QCOMPARE(wiersze.size(), 4);
            for (int i = 0; i < 4; ++i)
                if (odleglosci[i] > 0)
                    QVERIFY2(std::fabs(wiersze[i].value(2).toDouble() - odleglosci[i]) < 1e-3,
                             wiersze[i].value(2).constData());
        }
        const ProjekcjaArkusza t =
            ProjekcjaArkusza::Tabela(float(fi0), float(lambda0), skala, kOdn);
        const QPointF p1(kOdn);
        const WynikSkali w = SprawdzSkale(t, p1, fi0, lambda0, p1 + piksel, fi2, lambda2,
                                          WebMercator::SzerokoscSwiata(256, zoom, 1));
        QVERIFY(w.Wazny);
        QVERIFY(w.Tabela);
        QCOMPARE(w.SkalaTabeli, skala);
        // The map itself is at the row's zoom, and log2(1.25) above it when captured at 125 %.
        const double zoomMapy = zoom + (przyczyna.isEmpty() ? 0.0 : std::log2(1.25));
        QVERIFY2(std::fabs(w.Zoom - zoomMapy) < 0.01, qPrintable(QString::number(w.Zoom, 'f', 4)));
        const auto oczekiwany = [](double mapa, double tabela) {
            return mapa > 0 ? (tabela / mapa - 1.0) * 100.0 : std::nan("");
        };
        const double n = oczekiwany(odleglosci[0], odleglosci[1]);
        const double e = oczekiwany(odleglosci[2], odleglosci[3]);
        QVERIFY2(std::fabs(w.TabelaN - n) < 0.005, qPrintable(QString::number(w.TabelaN, 'f', 4)));
        if (std::isnan(e))
            QVERIFY2(std::isnan(w.TabelaE), qPrintable(QString::number(w.TabelaE, 'f', 4)));
        else
            QVERIFY2(std::fabs(w.TabelaE - e) < 0.005,
                     qPrintable(QString::number(w.TabelaE, 'f', 4)));
        const QString tekst = TekstWynikuSkali(w, zoom);
        if (tabeli.isEmpty()) {
            QVERIFY2(w.Tabeli.isEmpty(), qPrintable(w.Tabeli));
        } else {
            QVERIFY2(w.Tabeli.contains(tabeli), qPrintable(w.Tabeli));
            // The way out: the projection option of the settings, and a new capture.
            QVERIFY2(w.Tabeli.contains(QStringLiteral("„Odwzorowanie mapy (Web Mercator)”")),
                     qPrintable(w.Tabeli));
            QVERIFY(tekst.contains(w.Tabeli));
            QVERIFY2(!tekst.contains(QStringLiteral("zgodna")), qPrintable(tekst));
        }
        if (przyczyna.isEmpty())
            QVERIFY2(w.Przyczyna.isEmpty(), qPrintable(w.Przyczyna));
        else
            QVERIFY2(w.Przyczyna.contains(przyczyna), qPrintable(w.Przyczyna));
        if (tabeli.isEmpty() && przyczyna.isEmpty())
            QVERIFY2(tekst.contains(QStringLiteral("Skala arkusza zgodna")), qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral("Tabela skal (%1 px/° szerokości)").arg(skala)),
                 qPrintable(tekst));
        QVERIFY(!tekst.contains(QLatin1String("nan")));
    }

    // A Mercator sheet is placed by the map's own formulas: the verdicts are those of the map,
    // with no word of the table.
    void sprawdzSkaleMercatora() {
        const QPointF p1(313.59, 248.61);
        const QPointF p2(686.41, 551.39);
        const double W = WebMercator::SzerokoscSwiata(256, 17, 1);
        for (const double mnoznik : {1.0, 1.25}) {
            const QPointF o(kOdn);
            const QPointF q1 = o + (p1 - o) * mnoznik;
            const QPointF q2 = o + (p2 - o) * mnoznik;
            const WynikSkali m =
                SprawdzSkale(mercator(), q1, 52.001, 19.998, q2, 51.999, 20.002, W);
            const WynikSkali bez = SprawdzSkale(q1, 52.001, 19.998, q2, 51.999, 20.002, W);
            QVERIFY(m.Wazny);
            QVERIFY(!m.Tabela);
            QVERIFY(m.Tabeli.isEmpty());
            QCOMPARE(m.Przyczyna, bez.Przyczyna);
            QCOMPARE(m.Zoom, bez.Zoom);
            QCOMPARE(TekstWynikuSkali(m, 17), TekstWynikuSkali(bez, 17));
            QVERIFY(!TekstWynikuSkali(m, 17).contains(QStringLiteral("Tabela")));
        }
    }

    void sprawdzSkaleBezDanych() {
        // The same spot twice, and a north–south pair (anisotropy cannot be measured).
        QVERIFY(!SprawdzSkale({1, 1}, 52, 20, {1, 1}, 52.001, 20.001, 1e7).Wazny);
        // Two pixels with the same coordinates fail too, as there is no ground distance to measure
        // them against.
        QVERIFY(!SprawdzSkale({1, 1}, 52, 20, {5, 9}, 52, 20, 1e7).Wazny);
        // Both spots lie on longitude 20, so the horizontal scale stays unknown and the anisotropy
        // is reported as 0. The world width is 0 as well: the measurement remains valid, but no
        // cause is named.
        const WynikSkali w = SprawdzSkale(QPointF(500, 400), 52, 20,
                                          mercator().NaPiksel(52.002, 20.0), 52.002, 20.0, 0);
        QVERIFY(w.Wazny);
        QCOMPARE(w.Anizotropia, 0.0);
        QVERIFY(w.Przyczyna.isEmpty());
        QVERIFY(TekstWynikuSkali(w, 17).contains(QLatin1String("nie do zmierzenia")));
    }

    // Six lines; the last two are the centre of the upper-left pixel, not its outer corner.
    void plikWorld_data() {
        QTest::addColumn<bool>("czyMercator");
        QTest::addColumn<QList<double>>("linie");
        // Projected metres per pixel, 1.19433. Pixel (0, 0) is 500 px left of the reference and
        // 400 px above it, hence minus for x and plus for y, because northing grows upwards.
        const double m = 2 * 3.141592653589793 * 6378137.0 / 33554432.0;
        const QPointF odn =
            WebMercator::NaMetry(WebMercator::NaPiksel(52, 20, 33554432.0), 33554432.0);
        QTest::newRow("mercator") << true
                                  << QList<double>{
                                         m, 0, 0, -m, odn.x() - 500 * m, odn.y() + 400 * m};
        // Degrees per pixel: 160000 × 0.58254 is about 93207 px per degree of longitude. The top
        // row is at 52 + 400 / 160000 = 52.0025.
        const double sx = 1.0 / (160000 * 0.5825441998908719);
        QTest::newRow("table: half-pixel convention")
            << false << QList<double>{sx, 0, 0, -1.0 / 160000, 20.0 - 500 * sx, 52.0025};
    }
    void plikWorld() {
        QFETCH(bool, czyMercator);
        QFETCH(QList<double>, linie);
        const QStringList tekst =
            TekstPlikuWorld(czyMercator ? mercator() : tabela()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(tekst.size(), 6);
        // The margin is relative for large values and absolute below 1: about 7 mm for a northing
        // near 6.8 million, 1e-9 for the zero terms.
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(tekst[i].toDouble() - linie[i]) <
                         1e-9 * std::max(1.0, std::fabs(linie[i])),
                     qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(tekst[i])));
        // The coordinate system has to match the units of the six lines: 3857 for metres, 4326 for
        // degrees.
        QVERIFY(TekstPlikuAux(czyMercator ? mercator() : tabela())
                    .contains(czyMercator ? QLatin1String("\"3857\"]]</SRS>")
                                          : QLatin1String("\"4326\"]]</SRS>")));
        QVERIFY(TekstPlikuWorld(ProjekcjaArkusza::Tabela(52, 20, 0, kOdn)).isEmpty());
    }

    // The new extension is lower case whatever the case of the old one, and jpeg shares jgw with
    // jpg. A dot in a folder name must not be taken for the extension, and an unsupported type
    // gives an empty path.
    void sciezkaWorld_data() {
        QTest::addColumn<QString>("obraz");
        QTest::addColumn<QString>("world");
        QTest::newRow("png") << "/a/b.png"
                             << "/a/b.pgw";
        QTest::newRow("PNG") << "/a/b.PNG"
                             << "/a/b.pgw";
        QTest::newRow("jpg") << "/a.x/b.jpg"
                             << "/a.x/b.jgw";
        QTest::newRow("jpeg") << "b.jpeg"
                              << "b.jgw";
        QTest::newRow("bmp") << "b.bmp"
                             << "";
    }
    void sciezkaWorld() {
        QFETCH(QString, obraz);
        QFETCH(QString, world);
        QCOMPARE(SciezkaPlikuWorld(obraz), world);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include must follow the class
// because Q_OBJECT is used inside a .cpp file.
QTEST_GUILESS_MAIN(TestProjekcjaArkusza)
#include "tst_projekcjaarkusza.moc"
