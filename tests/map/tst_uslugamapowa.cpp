/*
 * Checks the arithmetic of map sheets. ZaplanujArkusz turns a latitude, longitude, zoom, tile size
 * and sheet size into a plan: the world pixel of the reference point, the sheet's origin and the
 * list of tiles. AdresKafla gives the address of one tile, and ZlozArkusz takes the plan with one
 * picture per planned tile, in the plan's order, and joins them. Other tests cover how a template
 * is recognised and checked, and where the attribution is drawn. The tests share no state, so
 * their order does not matter.
 */
#include "kaflesyntetyczne.h"
#include "map/uslugamapowa.h"
#include "map/webmercator.h"
#include "shell/ustawienia.h"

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
    void adresy_data();
    void adresy();
    void adresWMS();
    void rodzajZWzoru_data();
    void rodzajZWzoru();
    void bladUslugi_data();
    void bladUslugi();
    void skladanieCoDoPiksela_data();
    void skladanieCoDoPiksela();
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
    // At zoom 17 the world is 256 * 131072 = 33554432 pixels wide, and 20 E lies 200/360 of the
    // way across: 18641351.111, which is tile 72817 plus 199.111 pixels. The sheet starts 500
    // pixels further left, at 18640851 in column 72815, and ends at 18641850 in column 72819.
    QTest::newRow("52 N 20 E, zoom 17, 1000 x 800")
        << 52.0 << 20.0 << 17 << QSize(1000, 800) << QPointF(18641351.111, 11083535.348)
        << QPoint(72817, 43295) << QPointF(199.111, 15.348)
        << QRect(QPoint(72815, 43293), QPoint(72819, 43296));
    // 22.5 E falls exactly on 73728 * 256 = 18874368. The left half of the sheet, 256 pixels, is
    // then the whole of column 73727 and the right half is column 73728; an origin off by one
    // pixel would bring in a third column.
    QTest::newRow("49 N 22.5 E on a tile edge")
        << 49.0 << 22.5 << 17 << QSize(512, 256) << QPointF(18874368.000, 11523333.972)
        << QPoint(73728, 45013) << QPointF(0.000, 5.972)
        << QRect(QPoint(73727, 45012), QPoint(73728, 45013));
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
    // The expected values are rounded to three decimals, so they can be off by up to 0.0005.
    QVERIFY(qAbs(p.Swiat.x() - swiat.x()) < 0.0005);
    QVERIFY(qAbs(p.Swiat.y() - swiat.y()) < 0.0005);
    QCOMPARE(p.Odniesienie, QPoint(arkusz.width() / 2, arkusz.height() / 2));
    // The reference pixel lies in that tile, at the offset's whole pixels.
    const qint64 rx = p.X0 + p.Odniesienie.x(), ry = p.Y0 + p.Odniesienie.y();
    QCOMPARE(QPoint(int(rx / 256), int(ry / 256)), kafel);
    QCOMPARE(int(rx % 256), int(std::floor(przesuniecie.x() + 1e-9)));
    QCOMPARE(int(ry % 256), int(std::floor(przesuniecie.y())));
    QVERIFY(qAbs(p.Swiat.x() - kafel.x() * 256.0 - przesuniecie.x()) < 0.0005);
    QVERIFY(qAbs(p.Swiat.y() - kafel.y() * 256.0 - przesuniecie.y()) < 0.0005);
    // A QRect built from two corners includes both, so columns 72815 to 72819 give width 5 and
    // rows 43293 to 43296 height 4: 20 tiles for the first row of data.
    QCOMPARE(QRect(QPoint(p.KafelX0, p.KafelY0), QPoint(p.KafelX1, p.KafelY1)), zakres);
    QCOMPARE(p.Kafle.size(), qsizetype(zakres.width()) * zakres.height());
}

// Every tile once, row by row, placed at its world position less the sheet's origin.
void TestUslugaMapowa::kafleArkusza() {
    const PlanArkusza p = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(1000, 800));
    QCOMPARE(p.X0, qint64(18641351 - 500));
    QCOMPARE(p.Y0, qint64(11083535 - 400));
    QCOMPARE(p.Kafle.size(), 20);
    // 72815 * 256 - 18640851 = -211 and 43293 * 256 - 11083135 = -127. A negative place means that
    // the tile begins outside the sheet and its first columns and rows are cut off.
    QCOMPARE(p.Kafle.first(), (Kafel{72815, 43293, QPoint(-211, -127)}));
    QCOMPARE(p.Kafle[1].X, 72816);
    QCOMPARE(p.Kafle[5].Y, 43294);
    QCOMPARE(p.Kafle.last(),
             (Kafel{72819, 43296, QPoint(72819 * 256 - 18640851, 43296 * 256 - 11083135)}));
    // 512-pixel tiles: a world twice as wide, half as many tiles across.
    const PlanArkusza p512 = ZaplanujArkusz(52.0, 20.0, 17, 512, QSize(1000, 800));
    QCOMPARE(p512.X0, qint64(std::floor(18641351.111 * 2)) - 500);
    QCOMPARE(p512.KafelX0, int(p512.X0 / 512));
}

// Across the date line columns wrap; rows beyond the poles have no tiles.
void TestUslugaMapowa::planNaKrawedziSwiata() {
    // The world at zoom 2 is 1024 pixels wide and 179.99 E is pixel 1023, so the sheet runs from
    // 723 to 1322, which is columns 2 to 5.
    const PlanArkusza p = ZaplanujArkusz(0.0, 179.99, 2, 256, QSize(600, 300));
    QVERIFY(p.Wazny);
    // The range in the plan stays unwrapped; the wrapping is done in the X of each Kafel.
    QCOMPARE(p.KafelX1, 5); // columns 4 and 5 are 0 and 1 again
    for (const Kafel &k : p.Kafle) {
        QVERIFY(k.X >= 0 && k.X < 4);
        QVERIFY(k.Y >= 0 && k.Y < 4);
    }
    // Column 4 begins at 1024 - 723 = 301, so it is the first tile right of 300: its place is past
    // the date line while its X is 0 again.
    const auto zaLinia = std::find_if(p.Kafle.begin(), p.Kafle.end(),
                                      [](const Kafel &k) { return k.Polozenie.x() > 300; });
    QVERIFY(zaLinia != p.Kafle.end());
    QCOMPARE(zaLinia->X, 0);
    // Zoom 0 on a sheet taller than the world: the one tile, rows above and below left out.
    const PlanArkusza z0 = ZaplanujArkusz(0.0, 0.0, 0, 256, QSize(256, 1000));
    // The reference row is 128, so Y0 = 128 - 500 = -372, and -372 / 256 has to round down to -2;
    // C++ integer division alone would give -1. Of rows -2 to 2 just row 0 exists, and it lands at
    // 0 + 372.
    QCOMPARE(z0.KafelY0, -2);
    QCOMPARE(z0.Kafle.size(), 1);
    QCOMPARE(z0.Kafle.first().Polozenie, QPoint(0, 372));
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

// Every pixel of the sheet is the world pixel X0 + i, Y0 + j of the right tile.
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
    // ZlozArkusz gets the pictures without tile numbers, so their place in the list is what ties
    // them to the plan: one for each entry of p.Kafle, in the same order.
    for (const Kafel &k : p.Kafle)
        kafle << KafelSyntetyczny(zoom, k.X, k.Y, kafel);
    const QImage obraz = ZlozArkusz(p, kafle, QString());
    QCOMPARE(obraz.size(), arkusz);
    for (int j = 0; j < arkusz.height(); ++j) {
        const auto *linia = reinterpret_cast<const QRgb *>(obraz.constScanLine(j));
        for (int i = 0; i < arkusz.width(); ++i) {
            if (linia[i] != KolorSwiata(zoom, p.X0 + i, p.Y0 + j, kafel))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(i).arg(j)));
        }
    }
    // With one picture missing there is no sheet at all, rather than one with a gap.
    QVERIFY(ZlozArkusz(p, kafle.mid(1), QString()).isNull());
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
