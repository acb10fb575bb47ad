#include "kaflesyntetyczne.h"
#include "map/uslugamapowa.h"
#include "map/webmercator.h"
#include "mercatorwzorcowy.h"
#include "shell/ustawienia.h"
#include "testsupport.h"

#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

// Map services without the network: the tiles a sheet needs, their addresses for each kind, and
// the sheet composed from them.

Q_DECLARE_METATYPE(RodzajUslugi)

namespace {

// Reads one query value with its percent escapes undone, so a colon or comma compares the same
// whether or not the address escapes it. A missing key gives an empty string.
QString klucz(const QUrl &adres, const QString &nazwa) {
    return QUrlQuery(adres).queryItemValue(nazwa, QUrl::FullyDecoded);
}

} // namespace

class TestUslugaMapowa : public QObject {
    Q_OBJECT
private slots:
    void planArkusza_data();
    void planArkusza();
    void kafleArkusza();
    void planNaKrawedziSwiata();
    void planNiewazny_data();
    void planNiewazny();
    void zasiegMapy_data();
    void zasiegMapy();
    void adresy_data();
    void adresy();
    void adresWMS();
    void rodzajZWzoru_data();
    void rodzajZWzoru();
    void bladUslugi_data();
    void bladUslugi();
    void skladanieCoDoPiksela_data();
    void skladanieCoDoPiksela();
    void naSrodkuPikselaBezMieszania();
    void metryWzorcowe();
    void odniesienieWTresci_data();
    void odniesienieWTresci();
    void atrybucjaWRogu();
    void domyslneUslugi();
};

// The world pixel, the tile and the offset in it of the reference point, and the tile range a
// sheet of that size needs.
void TestUslugaMapowa::planArkusza_data() {
    QTest::addColumn<double>("fi");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("arkusz");
    QTest::addColumn<QPointF>("swiat");
    QTest::addColumn<QPoint>("kafel");
    QTest::addColumn<QPointF>("przesuniecie");
    QTest::addColumn<QRect>("zakres"); // columns x..right, rows y..bottom
    QTest::newRow("52 N 20 E, zoom 17, 1000 x 800")
        << 52.0 << 20.0 << 17 << QSize(1000, 800) << QPointF(18641351.111, 11083535.348)
        << QPoint(72817, 43295) << QPointF(199.111, 15.348)
        << QRect(QPoint(72815, 43293), QPoint(72819, 43296));
    // The sheet's left edge is on a tile edge too, and its first column is half the last world
    // column before it: one tile column more.
    QTest::newRow("49 N 22.5 E on a tile edge")
        << 49.0 << 22.5 << 17 << QSize(512, 256) << QPointF(18874368.000, 11523333.972)
        << QPoint(73728, 45013) << QPointF(0.000, 5.972)
        << QRect(QPoint(73726, 45012), QPoint(73728, 45013));
    QTest::newRow("one pixel sheet")
        << 52.0 << 20.0 << 17 << QSize(1, 1) << QPointF(18641351.111, 11083535.348)
        << QPoint(72817, 43295) << QPointF(199.111, 15.348)
        << QRect(QPoint(72817, 43295), QPoint(72817, 43295));
}

void TestUslugaMapowa::planArkusza() {
    QFETCH(double, fi);
    QFETCH(double, lambda);
    QFETCH(int, zoom);
    QFETCH(QSize, arkusz);
    QFETCH(QPointF, swiat);
    QFETCH(QPoint, kafel);
    QFETCH(QPointF, przesuniecie);
    QFETCH(QRect, zakres);
    const PlanArkusza p = ZaplanujArkusz(fi, lambda, zoom, 256, arkusz);
    QVERIFY(p.Wazny);
    QVERIFY(qAbs(p.Swiat.x() - swiat.x()) < 0.0005);
    QVERIFY(qAbs(p.Swiat.y() - swiat.y()) < 0.0005);
    QCOMPARE(p.Odniesienie, QPoint(arkusz.width() / 2, arkusz.height() / 2));
    // The reference point lies in that tile at that offset.
    QVERIFY(qAbs(p.Swiat.x() - kafel.x() * 256.0 - przesuniecie.x()) < 0.0005);
    QVERIFY(qAbs(p.Swiat.y() - kafel.y() * 256.0 - przesuniecie.y()) < 0.0005);
    // The reference pixel's centre is on it: past the centre of the mosaic's pixel of the same
    // index by the fraction, which is below one pixel and nil only on a world pixel's centre.
    const qint64 rx = p.X0 + p.Odniesienie.x(), ry = p.Y0 + p.Odniesienie.y();
    QVERIFY(p.Przesuniecie.x() >= 0 && p.Przesuniecie.x() < 1);
    QVERIFY(p.Przesuniecie.y() >= 0 && p.Przesuniecie.y() < 1);
    QVERIFY(qAbs(double(rx) + 0.5 + p.Przesuniecie.x() - p.Swiat.x()) < 1.0 / 8192);
    QVERIFY(qAbs(double(ry) + 0.5 + p.Przesuniecie.y() - p.Swiat.y()) < 1.0 / 8192);
    QCOMPARE(p.Mozaika,
             arkusz + QSize(p.Przesuniecie.x() > 0 ? 1 : 0, p.Przesuniecie.y() > 0 ? 1 : 0));
    QCOMPARE(QRect(QPoint(p.KafelX0, p.KafelY0), QPoint(p.KafelX1, p.KafelY1)), zakres);
    QCOMPARE(p.Kafle.size(), qsizetype(zakres.width()) * zakres.height());
}

// Every tile once, row by row, placed at its world position less the mosaic's origin. The
// reference point, world pixel (18641351.111, 11083535.348), is 0.611 and 0.848 past the centres
// of world pixels 18641350 and 11083534: these are the mosaic's pixels under the reference pixel.
void TestUslugaMapowa::kafleArkusza() {
    const PlanArkusza p = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(1000, 800));
    QCOMPARE(p.X0, qint64(18641350 - 500));
    QCOMPARE(p.Y0, qint64(11083534 - 400));
    QVERIFY(qAbs(p.Przesuniecie.x() - 0.611) < 0.001);
    QVERIFY(qAbs(p.Przesuniecie.y() - 0.848) < 0.001);
    QCOMPARE(p.Mozaika, QSize(1001, 801));
    QCOMPARE(p.Kafle.size(), 20);
    QCOMPARE(p.Kafle.first(), (Kafel{72815, 43293, QPoint(-210, -126)}));
    QCOMPARE(p.Kafle[1].X, 72816);
    QCOMPARE(p.Kafle[5].Y, 43294);
    QCOMPARE(p.Kafle.last(),
             (Kafel{72819, 43296, QPoint(72819 * 256 - 18640850, 43296 * 256 - 11083134)}));
    // 512-pixel tiles: a world twice as wide, half as many tiles across.
    const PlanArkusza p512 = ZaplanujArkusz(52.0, 20.0, 17, 512, QSize(1000, 800));
    QCOMPARE(p512.X0, qint64(std::floor(18641351.111 * 2 - 0.5)) - 500);
    QCOMPARE(p512.KafelX0, int(p512.X0 / 512));
}

// Across the date line columns wrap; rows beyond the poles have no tiles.
void TestUslugaMapowa::planNaKrawedziSwiata() {
    const PlanArkusza p = ZaplanujArkusz(0.0, 179.99, 2, 256, QSize(600, 300));
    QVERIFY(p.Wazny);
    QCOMPARE(p.KafelX1, 5); // columns 4 and 5 are 0 and 1 again
    for (const Kafel &k : p.Kafle) {
        QVERIFY(k.X >= 0 && k.X < 4);
        QVERIFY(k.Y >= 0 && k.Y < 4);
    }
    const auto zaLinia = std::find_if(p.Kafle.begin(), p.Kafle.end(),
                                      [](const Kafel &k) { return k.Polozenie.x() > 300; });
    QVERIFY(zaLinia != p.Kafle.end());
    QCOMPARE(zaLinia->X, 0);
    // Zoom 0 on a sheet taller than the world: the one tile, rows above and below left out. The
    // reference point is on the tile's centre, half a pixel from the pixels' centres, so the
    // sheet's first column blends the world's last one: the tile is placed again left of itself.
    const PlanArkusza z0 = ZaplanujArkusz(0.0, 0.0, 0, 256, QSize(256, 1000));
    QCOMPARE(z0.KafelY0, -2);
    QCOMPARE(z0.Kafle.size(), 2);
    QCOMPARE(z0.Kafle.first(), (Kafel{0, 0, QPoint(-255, 373)}));
    QCOMPARE(z0.Kafle.last(), (Kafel{0, 0, QPoint(1, 373)}));
}

// Each row breaks one input and keeps the others usable, so a failure points to one check. NaN
// needs a row of its own because every ordered comparison with it is false, and a plain range test
// can let it through.
void TestUslugaMapowa::planNiewazny_data() {
    QTest::addColumn<double>("fi");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<QSize>("arkusz");
    QTest::newRow("empty sheet") << 52.0 << 17 << 256 << QSize(0, 100);
    QTest::newRow("too wide") << 52.0 << 17 << 256 << QSize(8001, 100);
    QTest::newRow("too tall") << 52.0 << 17 << 256 << QSize(100, 8001);
    QTest::newRow("negative zoom") << 52.0 << -1 << 256 << QSize(100, 100);
    QTest::newRow("zoom 25") << 52.0 << 25 << 256 << QSize(100, 100);
    QTest::newRow("tile 300") << 52.0 << 17 << 300 << QSize(100, 100);
    QTest::newRow("latitude NaN") << qQNaN() << 17 << 256 << QSize(100, 100);
}

void TestUslugaMapowa::planNiewazny() {
    QFETCH(double, fi);
    QFETCH(int, zoom);
    QFETCH(int, kafel);
    QFETCH(QSize, arkusz);
    const PlanArkusza p = ZaplanujArkusz(fi, 20.0, zoom, kafel, arkusz);
    QVERIFY(!p.Wazny);
    QVERIFY(p.Kafle.isEmpty());
    // The tile list is as long as the plan's, both being empty, so the null picture has to come
    // from the invalid plan and not from a wrong count.
    QVERIFY(ZlozArkusz(p, {}, QString()).isNull());
}

// Beyond the map's ±85.0511° a sheet would be centred far from its reference point: none is
// planned, and the reason is told.
void TestUslugaMapowa::zasiegMapy_data() {
    QTest::addColumn<double>("fi");
    QTest::addColumn<bool>("poza");
    QTest::newRow("85.05 N") << 85.05 << false;
    QTest::newRow("85.05 S") << -85.05 << false;
    QTest::newRow("85.0512 N") << 85.0512 << true;
    QTest::newRow("89.99 N") << 89.99 << true;
    QTest::newRow("south pole") << -90.0 << true;
}

void TestUslugaMapowa::zasiegMapy() {
    QFETCH(double, fi);
    QFETCH(bool, poza);
    const QString powod = BladSzerokosciArkusza(fi);
    QCOMPARE(powod.isEmpty(), !poza);
    if (poza)
        QVERIFY2(powod.contains(QStringLiteral("poza mapą")) &&
                     powod.contains(QStringLiteral("85,0511°")),
                 qPrintable(powod));
    const PlanArkusza p = ZaplanujArkusz(fi, 20.0, 17, 256, QSize(600, 400));
    QCOMPARE(p.Wazny, !poza);
    QCOMPARE(p.Kafle.isEmpty(), poza);
}

void TestUslugaMapowa::adresy_data() {
    QTest::addColumn<RodzajUslugi>("rodzaj");
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<QString>("adres");
    QTest::newRow("XYZ") << RodzajUslugi::XYZ
                         << QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png")
                         << QStringLiteral("https://tile.openstreetmap.org/17/72817/43295.png");
    // Rows counted from the bottom: at zoom 17 there are 131072 of them, so row 43295 from the top
    // is 131071 - 43295 = 87776.
    QTest::newRow("XYZ with {-y}")
        << RodzajUslugi::XYZ << QStringLiteral("http://h/{z}/{x}/{-y}.png")
        << QStringLiteral("http://h/17/72817/87776.png");
    QTest::newRow("TMS {-y}") << RodzajUslugi::TMS << QStringLiteral("http://h/{z}/{x}/{-y}.png")
                              << QStringLiteral("http://h/17/72817/87776.png");
    // With TMS both {y} and {-y} give the bottom-up row, while with XYZ {y} stays 43295.
    QTest::newRow("TMS {y} is the row from the bottom")
        << RodzajUslugi::TMS << QStringLiteral("http://h/tms/{z}/{x}/{y}.jpg")
        << QStringLiteral("http://h/tms/17/72817/87776.jpg");
    // A template without the three tile keys gets them at the end, in the order matrix, row,
    // column. The whole address is compared, so that order is part of the expected result.
    QTest::newRow("WMTS keys added")
        << RodzajUslugi::WMTS
        << QStringLiteral("http://h/wmts?SERVICE=WMTS&REQUEST=GetTile&LAYER=orto&"
                          "TILEMATRIXSET=GoogleMapsCompatible&FORMAT=image/png")
        << QStringLiteral("http://h/wmts?SERVICE=WMTS&REQUEST=GetTile&LAYER=orto&"
                          "TILEMATRIXSET=GoogleMapsCompatible&FORMAT=image/png&TILEMATRIX=17&"
                          "TILEROW=43295&TILECOL=72817");
    // The keys are found whatever their letter case and keep the template's spelling and place.
    // {z} is replaced inside the value, so the prefix EPSG:3857: stays in front of 17.
    QTest::newRow("WMTS matrix named with {z}, keys replaced in place")
        << RodzajUslugi::WMTS
        << QStringLiteral("http://h/wmts?tilematrix=EPSG:3857:{z}&TileRow=0&TileCol=0&"
                          "TILEMATRIXSET=EPSG:3857")
        << QStringLiteral("http://h/wmts?tilematrix=EPSG:3857:17&TileRow=43295&TileCol=72817&"
                          "TILEMATRIXSET=EPSG:3857");
}

void TestUslugaMapowa::adresy() {
    QFETCH(RodzajUslugi, rodzaj);
    QFETCH(QString, wzor);
    const UslugaMapowa u{QStringLiteral("u"), rodzaj, wzor, 256, {}};
    QTEST(AdresKafla(u, 17, 72817, 43295).toString(), "adres");
}

// The BBOX of a WMS tile: the tile's own square in EPSG:3857, easting first; the other keys of
// GetMap 1.3.0 set, the template's own kept.
void TestUslugaMapowa::adresWMS() {
    // The template's SRS has to give way to CRS, the name GetMap 1.3.0 uses, and its WIDTH=1 to
    // the tile size 512.
    const UslugaMapowa u{QStringLiteral("orto"),
                         RodzajUslugi::WMS,
                         QStringLiteral("http://h/wms?SERVICE=WMS&REQUEST=GetMap&LAYERS=Raster&"
                                        "STYLES=&FORMAT=image/png&SRS=EPSG:2180&WIDTH=1"),
                         512,
                         {}};
    // Tile 0/0/0 is the whole world, so its box runs from -R to R both ways, R being half the
    // width of the projected world.
    const QUrl a = AdresKafla(u, 0, 0, 0);
    const double R = WebMercator::Promien * M_PI;
    const QStringList bbox = klucz(a, QStringLiteral("BBOX")).split(u',');
    QCOMPARE(bbox.size(), 4);
    QVERIFY(qAbs(bbox[0].toDouble() + R) < 1e-3);
    QVERIFY(qAbs(bbox[1].toDouble() + R) < 1e-3);
    QVERIFY(qAbs(bbox[2].toDouble() - R) < 1e-3);
    QVERIFY(qAbs(bbox[3].toDouble() - R) < 1e-3);
    QCOMPARE(klucz(a, QStringLiteral("CRS")), QStringLiteral("EPSG:3857"));
    QCOMPARE(klucz(a, QStringLiteral("VERSION")), QStringLiteral("1.3.0"));
    QCOMPARE(klucz(a, QStringLiteral("WIDTH")), QStringLiteral("512"));
    QCOMPARE(klucz(a, QStringLiteral("HEIGHT")), QStringLiteral("512"));
    QCOMPARE(klucz(a, QStringLiteral("LAYERS")), QStringLiteral("Raster"));
    QVERIFY(!QUrlQuery(a).hasQueryItem(QStringLiteral("SRS")));
    // Tile (72817, 43295) at zoom 17: its north-west corner is that world pixel times the metres
    // of a pixel from the world's north-west corner.
    const ObszarKafla o = ObszarKaflaMetry(256, 17, 72817, 43295);
    // m is the size of one pixel in metres: the world's width over 33554432 pixels. Eastings grow
    // with the column while northings fall with the row, so the tile's top edge is MaxY.
    const double m = 2 * R / (256.0 * (1 << 17));
    QVERIFY(qAbs(o.MinX - (-R + 72817 * 256 * m)) < 1e-6);
    QVERIFY(qAbs(o.MaxY - (R - 43295 * 256 * m)) < 1e-6);
    QVERIFY(qAbs(o.MaxX - o.MinX - 256 * m) < 1e-6);
    QVERIFY(qAbs(o.MaxY - o.MinY - 256 * m) < 1e-6);
}

void TestUslugaMapowa::rodzajZWzoru_data() {
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<int>("rodzaj"); // -1: none
    QTest::newRow("xyz") << QStringLiteral("https://t/{z}/{x}/{y}.png") << int(RodzajUslugi::XYZ);
    QTest::newRow("tms") << QStringLiteral("https://t/{z}/{x}/{-y}.png") << int(RodzajUslugi::TMS);
    // This template also holds {z}, {x} and {y}, so the query keys have to count before the
    // placeholders, or it would pass for XYZ.
    QTest::newRow("wmts by TILEMATRIX")
        << QStringLiteral("https://t/w?TileMatrix={z}&TileRow={y}&TileCol={x}")
        << int(RodzajUslugi::WMTS);
    QTest::newRow("wmts by SERVICE")
        << QStringLiteral("https://t/w?service=wmts&layer=a") << int(RodzajUslugi::WMTS);
    QTest::newRow("wms by REQUEST")
        << QStringLiteral("https://t/w?request=GetMap&layers=a") << int(RodzajUslugi::WMS);
    QTest::newRow("wms by BBOX") << QStringLiteral("https://t/w?layers=a&bbox={bbox}")
                                 << int(RodzajUslugi::WMS);
    QTest::newRow("no y") << QStringLiteral("https://t/{z}/{x}.png") << -1;
    QTest::newRow("a web page") << QStringLiteral("https://www.openstreetmap.org/#map=17/52/20")
                                << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestUslugaMapowa::rodzajZWzoru() {
    QFETCH(QString, wzor);
    QFETCH(int, rodzaj);
    const auto r = RodzajZWzoru(wzor);
    QCOMPARE(r ? int(*r) : -1, rodzaj);
}

void TestUslugaMapowa::bladUslugi_data() {
    QTest::addColumn<RodzajUslugi>("rodzaj");
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<QString>("blad"); // a part of the message; empty: no error
    QTest::newRow("osm") << RodzajUslugi::XYZ
                         << QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png") << 256
                         << QString();
    QTest::newRow("512") << RodzajUslugi::TMS << QStringLiteral("http://h:8080/{z}/{x}/{-y}") << 512
                         << QString();
    QTest::newRow("tile 300") << RodzajUslugi::XYZ << QStringLiteral("http://h/{z}/{x}/{y}") << 300
                              << QStringLiteral("rozmiar kafla 300");
    QTest::newRow("ftp") << RodzajUslugi::XYZ << QStringLiteral("ftp://h/{z}/{x}/{y}") << 256
                         << QStringLiteral("nie jest adresem");
    QTest::newRow("no host") << RodzajUslugi::XYZ << QStringLiteral("{z}/{x}/{y}.png") << 256
                             << QStringLiteral("nie jest adresem");
    QTest::newRow("xyz without x") << RodzajUslugi::XYZ << QStringLiteral("http://h/{z}/{y}") << 256
                                   << QStringLiteral("brakuje");
    QTest::newRow("wms needs no placeholders")
        << RodzajUslugi::WMS << QStringLiteral("http://h/wms?LAYERS=a") << 256 << QString();
}

void TestUslugaMapowa::bladUslugi() {
    QFETCH(RodzajUslugi, rodzaj);
    QFETCH(QString, wzor);
    QFETCH(int, kafel);
    QFETCH(QString, blad);
    const QString wynik = BladUslugi({QStringLiteral("u"), rodzaj, wzor, kafel, {}});
    // The empty case needs an exact comparison: every string contains the empty string, so
    // contains would accept any message.
    if (blad.isEmpty())
        QCOMPARE(wynik, QString());
    else
        QVERIFY2(wynik.contains(blad), qPrintable(wynik));
}

// Every pixel of the sheet shows the world at its centre's world point, from the right tiles.
void TestUslugaMapowa::skladanieCoDoPiksela_data() {
    QTest::addColumn<double>("fi");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<QSize>("arkusz");
    QTest::newRow("52/20 z17 1000x800") << 52.0 << 20.0 << 17 << 256 << QSize(1000, 800);
    QTest::newRow("tile edge, odd size") << 49.0 << 22.5 << 17 << 256 << QSize(777, 333);
    QTest::newRow("512 tiles") << 52.0 << 20.0 << 16 << 512 << QSize(1200, 700);
    // The reference is world pixel 0 of 2048, so X0 = 0 - 450 = -450. The sheet begins in column
    // -2, which is column 6 again, and world pixel -450 has to have the colour of pixel 1598.
    QTest::newRow("date line") << -10.0 << -179.9 << 3 << 256 << QSize(900, 300);
}

void TestUslugaMapowa::skladanieCoDoPiksela() {
    QFETCH(double, fi);
    QFETCH(double, lambda);
    QFETCH(int, zoom);
    QFETCH(int, kafel);
    QFETCH(QSize, arkusz);
    const PlanArkusza p = ZaplanujArkusz(fi, lambda, zoom, kafel, arkusz);
    QVERIFY(p.Wazny);
    QList<QImage> kafle;
    for (const Kafel &k : p.Kafle)
        kafle << KafelSyntetyczny(zoom, k.X, k.Y, kafel);
    const QImage obraz = ZlozArkusz(p, kafle, QString());
    QCOMPARE(obraz.size(), arkusz);
    QCOMPARE(PikselNieZeSwiata(obraz, zoom, kafel, p.Swiat, p.Odniesienie), QString());
    QVERIFY(ZlozArkusz(p, kafle.mid(1), QString()).isNull());
    QVERIFY(ArkuszZMozaiki(p, QImage(arkusz, QImage::Format_RGB32)).isNull() ==
            (p.Mozaika != arkusz));
}

// A reference point on a world pixel's centre needs no blending: the sheet is the tiles' own
// pixels, world pixel X0 + i, Y0 + j at sheet pixel (i, j).
void TestUslugaMapowa::naSrodkuPikselaBezMieszania() {
    double fi = 0;
    double lambda = 0;
    WebMercator::ZPiksela(QPointF(9000.5, 5000.5), WebMercator::SzerokoscSwiata(256, 6, 1), fi,
                          lambda);
    const PlanArkusza p = ZaplanujArkusz(fi, lambda, 6, 256, QSize(640, 480));
    QCOMPARE(p.Przesuniecie, QPointF(0, 0));
    QCOMPARE(p.Mozaika, p.Arkusz);
    QCOMPARE(p.X0, qint64(9000 - 320));
    QCOMPARE(p.Y0, qint64(5000 - 240));
    QList<QImage> kafle;
    for (const Kafel &k : p.Kafle)
        kafle << KafelSyntetyczny(6, k.X, k.Y, 256);
    const QImage obraz = ZlozArkusz(p, kafle, QString());
    for (int j = 0; j < obraz.height(); ++j)
        for (int i = 0; i < obraz.width(); ++i)
            if (obraz.pixel(i, j) != KolorSwiata(6, p.X0 + i, p.Y0 + j, 256))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(i).arg(j)));
}

// The reference metres the sheet tests keep as data are cs2cs's, where cs2cs is installed.
void TestUslugaMapowa::metryWzorcowe() {
    const QList<MetryWzorcowe> wzorce = WczytajMetryWzorcowe();
    QVERIFY(wzorce.size() >= 5);
    if (QStandardPaths::findExecutable(QStringLiteral("cs2cs")).isEmpty())
        QSKIP("cs2cs is not installed (scripts/zaleznosci.sh installs proj-bin)");
    QByteArray wejscie;
    for (const MetryWzorcowe &m : wzorce)
        wejscie +=
            QByteArray::number(m.Fi, 'g', 17) + ' ' + QByteArray::number(m.Lambda, 'g', 17) + '\n';
    const auto wiersze = poleNarzedzia(QStringLiteral("cs2cs"),
                                       {QStringLiteral("-f"), QStringLiteral("%.6f"),
                                        QStringLiteral("EPSG:4326"), QStringLiteral("EPSG:3857")},
                                       wejscie);
    QCOMPARE(wiersze.size(), wzorce.size());
    for (qsizetype i = 0; i < wzorce.size(); ++i) {
        QVERIFY(wiersze[i].size() >= 2);
        QVERIFY(qAbs(wiersze[i][0].toDouble() - wzorce[i].Metry.x()) < 1e-5);
        QVERIFY(qAbs(wiersze[i][1].toDouble() - wzorce[i].Metry.y()) < 1e-5);
    }
}

// The content under the reference pixel is the reference coordinates' own world point, and so is
// every other pixel's by its offset from it: tiles that tell their world position to a fraction
// of a pixel, read back at the reference pixel and at two corners, against the world pixel of
// the reference point's EPSG:3857 metres (cs2cs's, kept as data).
void TestUslugaMapowa::odniesienieWTresci_data() {
    QTest::addColumn<double>("fi");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<QSize>("arkusz");
    // 0.389 px east–west and 0.152 px north–south from a world pixel's centre.
    QTest::newRow("52 N 20 E z17") << 52.0 << 20.0 << 17 << 256 << QSize(1000, 800);
    // On a tile edge east–west: half a pixel from either pixel's centre.
    QTest::newRow("49 N 22.5 E z17, tile edge") << 49.0 << 22.5 << 17 << 256 << QSize(512, 256);
    QTest::newRow("52.23 N 21.01 E z17, 512 tiles, odd size")
        << 52.23 << 21.01 << 17 << 512 << QSize(777, 333);
    QTest::newRow("33.9 S 151.2 E z12") << -33.9 << 151.2 << 12 << 256 << QSize(640, 480);
    QTest::newRow("10 S 179.9 W z3, across the date line")
        << -10.0 << -179.9 << 3 << 256 << QSize(900, 300);
}

void TestUslugaMapowa::odniesienieWTresci() {
    QFETCH(double, fi);
    QFETCH(double, lambda);
    QFETCH(int, zoom);
    QFETCH(int, kafel);
    QFETCH(QSize, arkusz);
    const auto wzorzec = PunktWzorcowyArkusza(fi, lambda, kafel, zoom);
    QVERIFY(wzorzec);
    const double W = wzorzec->W;
    const QPointF swiat = wzorzec->Swiat;
    const PlanArkusza p = ZaplanujArkusz(fi, lambda, zoom, kafel, arkusz);
    QVERIFY(p.Wazny);
    const QPoint r = p.Odniesienie;
    const QList<QPoint> miejsca = {r, QPoint(0, 0),
                                   QPoint(arkusz.width() - 1, arkusz.height() - 1)};
    for (const QPoint &m : miejsca) {
        // The world point the pixel's centre must show, within the world's width.
        QPointF cel = swiat + QPointF(m - r);
        cel.setX(cel.x() - W * std::floor(cel.x() / W));
        const QPoint srodek(int(std::floor(cel.x())), int(std::floor(cel.y())));
        QList<QImage> kafle;
        for (const Kafel &k : p.Kafle)
            kafle << KafelRampy(k.X, k.Y, kafel, srodek);
        const QImage obraz = ZlozArkusz(p, kafle, QString());
        QCOMPARE(obraz.size(), arkusz);
        const QPointF pokazane = PolozenieZRampy(obraz.pixel(m), srodek);
        QVERIFY2(qAbs(pokazane.x() - cel.x()) < 0.05 && qAbs(pokazane.y() - cel.y()) < 0.05,
                 qPrintable(QStringLiteral("pixel %1,%2 shows %3, %4 instead of %5, %6")
                                .arg(m.x())
                                .arg(m.y())
                                .arg(pokazane.x(), 0, 'f', 3)
                                .arg(pokazane.y(), 0, 'f', 3)
                                .arg(cel.x(), 0, 'f', 3)
                                .arg(cel.y(), 0, 'f', 3)));
    }
}

// The attribution sits in the lower right corner and nowhere else.
void TestUslugaMapowa::atrybucjaWRogu() {
    QImage obraz(400, 300, QImage::Format_RGB32);
    obraz.fill(QColor(0, 0, 90));
    QImage bez = obraz;
    RysujAtrybucje(bez, QStringLiteral("  "));
    QCOMPARE(bez, obraz);
    RysujAtrybucje(obraz, QStringLiteral("© OpenStreetMap"));
    // The smallest rectangle around all changed pixels. A stray pixel elsewhere would stretch it,
    // so checking its edges is enough to cover the whole picture.
    QRect zmienione;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (obraz.pixelColor(x, y) != QColor(0, 0, 90))
                zmienione |= QRect(x, y, 1, 1);
    QVERIFY(!zmienione.isEmpty());
    QCOMPARE(zmienione.right(), 399);
    QCOMPARE(zmienione.bottom(), 299);
    QVERIFY(zmienione.left() > 200);
    QVERIFY(zmienione.top() > 260);
    // Within the part a crop keeps: its lower right corner, nothing outside it.
    QImage wKadrze(400, 300, QImage::Format_RGB32);
    wKadrze.fill(QColor(0, 0, 90));
    // The crop ends at 50 + 300 - 1 = 349 and 40 + 200 - 1 = 239, and the label has to end at that
    // pixel with the same size as in the full picture.
    const QRect kadr(50, 40, 300, 200);
    RysujAtrybucje(wKadrze, QStringLiteral("© OpenStreetMap"), kadr);
    QRect wKadrzeZmienione;
    for (int y = 0; y < wKadrze.height(); ++y)
        for (int x = 0; x < wKadrze.width(); ++x)
            if (wKadrze.pixelColor(x, y) != QColor(0, 0, 90))
                wKadrzeZmienione |= QRect(x, y, 1, 1);
    QCOMPARE(wKadrzeZmienione.bottomRight(), kadr.bottomRight());
    QCOMPARE(wKadrzeZmienione.size(), zmienione.size());
    // A text wider than the picture is cut, not drawn past its left edge.
    QImage waski(60, 40, QImage::Format_RGB32);
    waski.fill(Qt::black);
    RysujAtrybucje(waski, QStringLiteral("Bardzo długi tekst atrybucji usługi mapowej"));
    QVERIFY(waski.pixelColor(59, 39) != QColor(Qt::black));
}

// The shipped services can be asked for tiles, and their templates say the kind they are listed as.
void TestUslugaMapowa::domyslneUslugi() {
    const QList<WpisUslugi> wpisy = Ustawienia::DomyslneUslugi();
    QCOMPARE(wpisy.size(), 3);
    for (const WpisUslugi &w : wpisy) {
        const auto u = UslugaZWpisu(w);
        QVERIFY(u);
        QCOMPARE(BladUslugi(*u), QString());
        // The kind is wrapped in an optional so that a template of no known kind fails the
        // comparison instead of being dereferenced.
        QCOMPARE(RodzajZWzoru(w.Wzor), std::optional(u->Rodzaj));
        QCOMPARE(WpisZUslugi(*u), w);
    }
    // The second shipped entry has to be the WMTS one, with matrices named EPSG:3857: and the
    // zoom; reordering the list would fail here.
    const QUrl wmts = AdresKafla(*UslugaZWpisu(wpisy[1]), 17, 72817, 43295);
    QCOMPARE(klucz(wmts, QStringLiteral("TILEMATRIX")), QStringLiteral("EPSG:3857:17"));
    QCOMPARE(klucz(wmts, QStringLiteral("TILEROW")), QStringLiteral("43295"));
    QCOMPARE(klucz(wmts, QStringLiteral("TILECOL")), QStringLiteral("72817"));
    QVERIFY(!UslugaZWpisu({QStringLiteral("x"), QStringLiteral("KML"), 256, QString(), QString()}));
}

QTEST_MAIN(TestUslugaMapowa)
#include "tst_uslugamapowa.moc"
