#include "geo/geodezja.h"
#include "sheet/ramka.h"
#include "testsupport.h"

#include <QTest>

// Qt Test runs the private slots as tests. A slot ending in _data is not a test: it fills the
// table for the slot of the same name, which then runs once per row. QFETCH and QTEST find columns
// by their string names, so renaming a column means changing both slots.
class TestRamka : public QObject {
    Q_OBJECT
private slots:
    void uklad();
    void marginesyUkladu_data();
    void marginesyUkladu();
    void strefy_data();
    void strefy();
    void przeciaganie_data();
    void przeciaganie();
    void znacznikIdzieZaKrawedzia();
    void przyciecie_data();
    void przyciecie();
    void tekstInfo_data();
    void tekstInfo();
    void miejsceDymka_data();
    void miejsceDymka();
};

void TestRamka::uklad() {
    // A 1000 x 800 picture at (10, 20), margins 100;50;0;30, a 32 x 32 centre marker.
    const UkladRamki u = UlozRamke(QRect(10, 20, 1000, 800), QMargins(100, 50, 0, 30), {32, 32});
    QCOMPARE(u.Shape4, QRect(110, 70, 900, 720));
    // Clear square k = 128: from (110 + 386, 70 + 296) to (110 + 514, 70 + 424).
    QCOMPARE(u.Shape4Left, QRect(112, 366, 384, 129));
    // The bands start 2 pixels inside the frame, and neighbours share a row: the top band covers
    // rows 72 to 366, and the left and right ones begin at 366.
    QCOMPARE(u.Shape4Top, QRect(112, 72, 896, 295));
    QCOMPARE(u.Shape4Right, QRect(624, 366, 384, 129));
    QCOMPARE(u.Shape4Bottom, QRect(112, 494, 896, 294));
    QCOMPARE(u.btnPrzytnij, QPoint(126, 86));
    // The marker's top left corner, not its centre: half the frame less half the marker, 450 - 16
    // = 434 across and 360 - 16 = 344 down.
    QCOMPARE(u.Image2, QPoint(110 + 434, 70 + 344));
    // A frame smaller than the clear square: the bands are empty, nothing negative.
    const UkladRamki maly = UlozRamke(QRect(0, 0, 40, 30), QMargins(), {32, 32});
    // By the arithmetic above the left band would be 40 / 2 - 64 - 2 = -46 wide, so the layout has
    // to stop at 0.
    for (const QRect &r : {maly.Shape4Left, maly.Shape4Top, maly.Shape4Right, maly.Shape4Bottom})
        QVERIFY(r.width() >= 0 && r.height() >= 0);
}

void TestRamka::marginesyUkladu_data() {
    QTest::addColumn<QMargins>("marginesy");
    QTest::addColumn<QSize>("obraz");
    QTest::addColumn<QMargins>("wynik");
    QTest::newRow("kept") << QMargins(1, 2, 3, 4) << QSize(100, 100) << QMargins(1, 2, 3, 4);
    QTest::newRow("negative become 0")
        << QMargins(-5, 2, -1, 4) << QSize(100, 100) << QMargins(0, 2, 0, 4);
    // Each direction is judged alone. 60 + 40 uses up all 100 pixels, so left and right both
    // become 0, while 2 and 4 stay.
    QTest::newRow("wider than the picture: 0 across")
        << QMargins(60, 2, 40, 4) << QSize(100, 100) << QMargins(0, 2, 0, 4);
    QTest::newRow("taller than a tiny capture")
        << QMargins(1, 20, 1, 20) << QSize(10, 30) << QMargins(1, 0, 1, 0);
}

void TestRamka::marginesyUkladu() {
    QFETCH(QMargins, marginesy);
    QFETCH(QSize, obraz);
    QTEST(MarginesyUkladu(marginesy, obraz), "wynik");
}

void TestRamka::strefy_data() {
    QTest::addColumn<QPoint>("punkt");
    QTest::addColumn<int>("strefa");
    const QSize r(200, 100);
    QTest::newRow("7 below the top edge: top") << QPoint(100, 7) << 1;
    QTest::newRow("8 below the top edge: inside") << QPoint(100, 8) << 0;
    QTest::newRow("right zone is 7 deep") << QPoint(193, 50) << 2;
    QTest::newRow("just outside the right zone") << QPoint(192, 50) << 0;
    QTest::newRow("bottom") << QPoint(100, 93) << 3;
    QTest::newRow("left") << QPoint(7, 50) << 4;
    // Zones overlap in the corners, so the order of the tests decides: (2, 2) is also within the
    // left zone, yet gives 1 and not 4.
    QTest::newRow("top wins in the corner") << QPoint(2, 2) << 1;
    QTest::newRow("right before bottom") << QPoint(195, 95) << 2;
    Q_UNUSED(r);
}

void TestRamka::strefy() {
    QFETCH(QPoint, punkt);
    QTEST(StrefaRamki(punkt, QSize(200, 100)), "strefa");
}

void TestRamka::przeciaganie_data() {
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QPoint>("nacisk");
    QTest::addColumn<QPoint>("teraz");
    QTest::addColumn<QMargins>("wynik");
    // A 1000 x 800 picture, margins 10;20;30;40: the frame is 960 x 740.
    QTest::newRow("left edge 50 to the right")
        << 4 << QPoint(3, 300) << QPoint(53, 300) << QMargins(60, 20, 30, 40);
    QTest::newRow("top edge 15 down")
        << 1 << QPoint(500, 4) << QPoint(500, 19) << QMargins(10, 35, 30, 40);
    // Points are relative to the frame. The press lies 960 - 957 = 3 pixels from the right edge
    // and the drag keeps that distance: the new width is 857 + 3 = 860, the margin 1000 - 10 - 860
    // = 130.
    QTest::newRow("right edge 100 in")
        << 2 << QPoint(957, 300) << QPoint(857, 300) << QMargins(10, 20, 130, 40);
    QTest::newRow("bottom edge 10 out")
        << 3 << QPoint(500, 737) << QPoint(500, 747) << QMargins(10, 20, 30, 30);
    QTest::newRow("inside: nothing moves")
        << 0 << QPoint(500, 300) << QPoint(600, 400) << QMargins(10, 20, 30, 40);
    // The frame keeps a width of 16 pixels, so the left margin ends at 954 however far the pointer
    // goes.
    QTest::newRow("left edge past the right one stops short")
        << 4 << QPoint(3, 300) << QPoint(2000, 300) << QMargins(1000 - 30 - 16, 20, 30, 40);
    // 20 + (-100 - 4) would be -84.
    QTest::newRow("top edge above the picture stops at 0")
        << 1 << QPoint(500, 4) << QPoint(500, -100) << QMargins(10, 0, 30, 40);
}

void TestRamka::przeciaganie() {
    QFETCH(int, strefa);
    QFETCH(QPoint, nacisk);
    QFETCH(QPoint, teraz);
    const QMargins m(10, 20, 30, 40);
    const QSize ramka(960, 740);
    QTEST(PrzeciagnijKrawedz(m, strefa, teraz, nacisk, ramka.width() - nacisk.x(),
                             ramka.height() - nacisk.y(), QSize(1000, 800)),
          "wynik");
}

// The marker stays at the frame's centre, so it moves half as far as one dragged edge: with the
// left margin at 50 the centre goes from 500 to 50 + 950 / 2 = 525.
void TestRamka::znacznikIdzieZaKrawedzia() {
    const QRect obraz(0, 0, 1000, 800);
    const QPoint przed = UlozRamke(obraz, QMargins(), {32, 32}).Image2;
    const QMargins po =
        PrzeciagnijKrawedz(QMargins(), 4, QPoint(53, 300), QPoint(3, 300), 997, 500, obraz.size());
    QCOMPARE(po.left(), 50);
    QCOMPARE(UlozRamke(obraz, po, {32, 32}).Image2, przed + QPoint(25, 0));
}

void TestRamka::przyciecie_data() {
    QTest::addColumn<QMargins>("marginesy");
    QTest::addColumn<QSize>("rozmiar"); // empty: no crop
    QTest::newRow("0;0;0;0 keeps the whole picture") << QMargins() << QSize(1000, 600);
    QTest::newRow("left 100 on 1000 gives 900") << QMargins(100, 0, 0, 0) << QSize(900, 600);
    QTest::newRow("all four") << QMargins(10, 20, 30, 40) << QSize(960, 540);
    QTest::newRow("negative margins are 0") << QMargins(-10, -5, 0, 0) << QSize(1000, 600);
    QTest::newRow("margins wider than the picture: whole width")
        << QMargins(700, 0, 700, 0) << QSize(1000, 600);
}

void TestRamka::przyciecie() {
    QFETCH(QMargins, marginesy);
    QFETCH(QSize, rozmiar);
    // The colours encode the position, so a wrong shift shows. Blue is 128 throughout: no source
    // pixel is black, and black in the result can only be the outline.
    QImage obraz(1000, 600, QImage::Format_RGB32);
    for (int y = 0; y < obraz.height(); ++y) {
        for (int x = 0; x < obraz.width(); ++x)
            obraz.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    }
    const QImage wynik = PrzytnijArkusz(obraz, marginesy);
    QCOMPARE(wynik.size(), rozmiar);
    // The raw margins would point to the wrong source pixel in the rows where they are negative or
    // too wide, so the expected shift uses the corrected ones.
    const QMargins m = MarginesyUkladu(marginesy, obraz.size());
    // The outline is black, the inside is the picture's own, shifted by the margins.
    QCOMPARE(wynik.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(wynik.pixel(wynik.width() - 1, wynik.height() / 2), qRgb(0, 0, 0));
    QCOMPARE(wynik.pixel(wynik.width() / 2, wynik.height() - 1), qRgb(0, 0, 0));
    QCOMPARE(wynik.pixel(5, 7), obraz.pixel(m.left() + 5, m.top() + 7));
    // QImage copies share their data until one is written to. With margins 0 the outline must
    // still not reach the caller's picture.
    QCOMPARE(obraz.pixel(0, 0), qRgb(0, 0, 128)); // the picture itself is untouched
}

void TestRamka::tekstInfo_data() {
    QTest::addColumn<QPoint>("kursor");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QString>("tekst");
    // Reference 52° N 20° E, radius 6392.5, a 1000 x 800 sheet at 160000 pixels per degree. The
    // grids' metres are PROJ's (cs2cs EPSG:4326 to EPSG:2180, 2177, 2178).
    QTest::newRow("centre") << QPoint(500, 400) << 7
                            << "Azymut:  180 \r\nDystans: 0 \r\n52°0'0.00\"  20°0'0.00\" \r\n"
                               "52.0000000  20.0000000 \r\n"
                               "PL-1992: x = 459781.17 m, y = 568629.10 m \r\n"
                               "PL-2000 strefa 7: x = 5763372.03 m, y = 7431328.11 m";
    QTest::newRow("up-right") << QPoint(600, 300) << 7
                              << "Azymut:  45 \r\nDystans: 101 \r\n52°0'2.25\"  20°0'3.85\" \r\n"
                                 "52.0006250  20.0010694 \r\n"
                                 "PL-1992: x = 459851.67 m, y = 568701.54 m \r\n"
                                 "PL-2000 strefa 7: x = 5763440.55 m, y = 7431402.51 m";
    // A project's fixed zone is the one shown, whatever the point's longitude.
    QTest::newRow("up-right, zone 6")
        << QPoint(600, 300) << 6
        << "Azymut:  45 \r\nDystans: 101 \r\n52°0'2.25\"  20°0'3.85\" "
           "\r\n52.0006250  20.0010694 \r\n"
           "PL-1992: x = 459851.67 m, y = 568701.54 m \r\n"
           "PL-2000 strefa 6: x = 5764860.53 m, y = 6637410.25 m";
}

void TestRamka::tekstInfo() {
    QFETCH(QPoint, kursor);
    QFETCH(int, strefa);
    Odniesienie o;
    o.N = {52, 0, 0.0f};
    o.E = {20, 0, 0.0f};
    QTEST(TekstInfoPunktu(PunktKursora(o, 160000, kursor, QSize(1000, 800)), strefa), "tekst");
}

// A 200 x 80 balloon on a 1400 x 900 screen (the second one of a pair: from x 1400): below and
// right of the click, on the other side of the pointer where it would leave the screen.
void TestRamka::miejsceDymka_data() {
    QTest::addColumn<QPoint>("klik");
    QTest::addColumn<QSize>("dymek");
    QTest::addColumn<QRect>("ekran");
    QTest::addColumn<QPoint>("miejsce");
    QTest::addColumn<bool>("wolnyWskaznik"); // the pointer outside the balloon
    const QRect e(1400, 0, 1400, 900);
    const QSize d(200, 80);
    // The offset is 2 right and 24 down of the click.
    QTest::newRow("below right") << QPoint(1500, 100) << d << e << QPoint(1502, 124) << true;
    // 2700 + 2 + 200 passes the screen's end at 2800, so the balloon ends 4 pixels before the
    // pointer: 2700 - 4 - 200 = 2496. Height follows the same rule by itself: 850 - 4 - 80 = 766.
    QTest::newRow("right edge: left of the pointer")
        << QPoint(2700, 100) << d << e << QPoint(2496, 124) << true;
    QTest::newRow("bottom edge: above the pointer")
        << QPoint(1500, 850) << d << e << QPoint(1502, 766) << true;
    QTest::newRow("bottom right corner")
        << QPoint(2799, 899) << d << e << QPoint(2595, 815) << true;
    // 2598 + 2 + 200 = 2800 and 796 + 24 + 80 = 900 touch both limits exactly, which still counts
    // as fitting.
    QTest::newRow("fits just so") << QPoint(2598, 796) << d << e << QPoint(2600, 820) << true;
    QTest::newRow("left edge of the second screen")
        << QPoint(1400, 0) << d << e << QPoint(1402, 24) << true;
    QTest::newRow("larger than the screen: its top left shows")
        << QPoint(1500, 100) << QSize(1500, 1000) << e << QPoint(1400, 0) << false;
}

void TestRamka::miejsceDymka() {
    QFETCH(QPoint, klik);
    QFETCH(QSize, dymek);
    QFETCH(QRect, ekran);
    QFETCH(bool, wolnyWskaznik);
    const QPoint m = MiejsceDymka(klik, dymek, ekran);
    QTEST(m, "miejsce");
    QCOMPARE(!QRect(m, dymek).contains(klik), wolnyWskaznik);
    if (dymek.width() <= ekran.width() && dymek.height() <= ekran.height())
        QVERIFY(ekran.contains(QRect(m, dymek)));
}

// Runs with a QCoreApplication, so it needs no display; code that needs a QGuiApplication, such as
// QPixmap, can't be tested here. The moc include must follow because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(TestRamka)
#include "tst_ramka.moc"
