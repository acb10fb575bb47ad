#include "sheet/widokarkusza.h"

#include <QTest>

class TestWidokArkusza : public QObject {
    Q_OBJECT
private slots:
    void pikselePodWidokiem_data();
    void pikselePodWidokiem();
    void wybranePiksele_data();
    void wybranePiksele();
    void marginesy_data();
    void marginesy();
    void obszarMalowania_data();
    void obszarMalowania();
    void kroki_data();
    void kroki();
    void dopasowanie_data();
    void dopasowanie();
};

namespace {
void kolumnaZoomu() {
    QTest::addColumn<double>("z");
    for (const double z : {0.05, 0.1, 0.25, 1.0 / 3.0, 0.5, 0.67, 1.0, 1.5, 2.0, 3.0, 4.0})
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(z * 100, 0, 'f', 1))) << z;
}
} // namespace

// Along a row of 997 pixels: every view pixel from a pixel's left edge to the next one's shows
// that pixel, the view is as wide as those edges say, the pixel's centre falls in its own view
// pixels, and enlarged every pixel is shown at all.
void TestWidokArkusza::pikselePodWidokiem_data() {
    kolumnaZoomu();
}

void TestWidokArkusza::pikselePodWidokiem() {
    QFETCH(double, z);
    const SkalaWidoku s{z};
    const QSize obraz(997, 3);
    QCOMPARE(s.Rozmiar(obraz).width(), s.Krawedz(obraz.width()));
    QVERIFY(std::abs(s.Rozmiar(obraz).width() - obraz.width() * z) <= 1.0);
    int widzianych = 0;
    for (int p = 0; p < obraz.width(); ++p) {
        const int od = s.Krawedz(p), ponad = s.Krawedz(p + 1);
        QVERIFY(od <= ponad);
        for (int v = od; v < ponad; ++v)
            QCOMPARE(s.NaObraz(QPoint(v, 0), obraz).x(), p);
        if (od < ponad) {
            ++widzianych;
            const int srodek = s.NaWidok(QPoint(p, 0)).x();
            QVERIFY2(od <= srodek && srodek < ponad, qPrintable(QString::number(p)));
        }
    }
    if (z >= 1.0)
        QCOMPARE(widzianych, obraz.width());
    else
        QCOMPARE(widzianych, s.Rozmiar(obraz).width());
}

// A few by hand, the two axes apart; off the picture the edge pixel.
void TestWidokArkusza::wybranePiksele_data() {
    QTest::addColumn<double>("z");
    QTest::addColumn<QPoint>("widok");
    QTest::addColumn<QPoint>("piksel");
    QTest::newRow("100 %") << 1.0 << QPoint(123, 45) << QPoint(123, 45);
    QTest::newRow("200 %") << 2.0 << QPoint(247, 91) << QPoint(123, 45);
    QTest::newRow("50 %") << 0.5 << QPoint(61, 22) << QPoint(123, 45);
    QTest::newRow("150 %: 1.5 of a pixel a pixel") << 1.5 << QPoint(1, 2) << QPoint(1, 1);
    QTest::newRow("25 %") << 0.25 << QPoint(30, 11) << QPoint(122, 46);
    QTest::newRow("left of and above the picture") << 2.0 << QPoint(-7, -1) << QPoint(0, 0);
    QTest::newRow("right of and below it") << 0.5 << QPoint(600, 900) << QPoint(999, 799);
}

void TestWidokArkusza::wybranePiksele() {
    QFETCH(double, z);
    QFETCH(QPoint, widok);
    QFETCH(QPoint, piksel);
    QCOMPARE(SkalaWidoku{z}.NaObraz(widok, QSize(1000, 800)), piksel);
}

// The frame's margins in view pixels: the frame's edges fall where the picture's edges at the
// margins are shown, the view pixels inside showing pixels inside the margins, those outside
// pixels outside.
void TestWidokArkusza::marginesy_data() {
    QTest::addColumn<double>("z");
    QTest::addColumn<QMargins>("widok");
    QTest::newRow("100 %") << 1.0 << QMargins(100, 50, 0, 30);
    QTest::newRow("50 %") << 0.5 << QMargins(50, 25, 0, 15);
    QTest::newRow("200 %") << 2.0 << QMargins(200, 100, 0, 60);
    QTest::newRow("33 %") << 1.0 / 3.0 << QMargins(33, 17, 0, 10);
    QTest::newRow("10 %") << 0.1 << QMargins(10, 5, 0, 3);
}

void TestWidokArkusza::marginesy() {
    QFETCH(double, z);
    QFETCH(QMargins, widok);
    const SkalaWidoku s{z};
    const QSize obraz(1000, 800);
    const QMargins m(100, 50, 0, 30);
    QCOMPARE(s.Marginesy(m, obraz), widok);
    const QSize w = s.Rozmiar(obraz);
    const QPoint pierwszy = s.NaObraz(QPoint(widok.left(), widok.top()), obraz);
    QVERIFY(pierwszy.x() >= m.left() && pierwszy.y() >= m.top());
    const QPoint przed = s.NaObraz(QPoint(widok.left() - 1, widok.top() - 1), obraz);
    QVERIFY(przed.x() < m.left() && przed.y() < m.top());
    // The right margin is 0: the frame ends with the view.
    QCOMPARE(widok.right(), 0);
    const QPoint ostatni(w.width() - 1, w.height() - widok.bottom() - 1);
    QVERIFY(s.NaObraz(ostatni, obraz).y() < obraz.height() - m.bottom());
    QVERIFY(s.NaObraz(ostatni + QPoint(0, 1), obraz).y() >= obraz.height() - m.bottom());
}

// What a paint of a rectangle of the view reads: the pixels it shows and one more each way, inside
// the picture.
void TestWidokArkusza::obszarMalowania_data() {
    QTest::addColumn<double>("z");
    QTest::addColumn<QRect>("widok");
    QTest::addColumn<QRect>("obraz");
    QTest::newRow("100 %") << 1.0 << QRect(10, 20, 30, 40) << QRect(9, 19, 32, 42);
    QTest::newRow("200 %") << 2.0 << QRect(10, 10, 20, 20) << QRect(4, 4, 12, 12);
    QTest::newRow("50 %, from the corner") << 0.5 << QRect(0, 0, 100, 100) << QRect(0, 0, 201, 201);
    QTest::newRow("past the picture")
        << 0.5 << QRect(450, 350, 200, 200) << QRect(900, 700, 100, 100);
    QTest::newRow("nothing") << 2.0 << QRect() << QRect();
}

void TestWidokArkusza::obszarMalowania() {
    QFETCH(double, z);
    QFETCH(QRect, widok);
    QFETCH(QRect, obraz);
    QCOMPARE(SkalaWidoku{z}.ObszarObrazu(widok, QSize(1000, 800)), obraz);
}

void TestWidokArkusza::kroki_data() {
    QTest::addColumn<double>("z");
    QTest::addColumn<int>("kroki");
    QTest::addColumn<double>("wynik");
    QTest::newRow("100 % up") << 1.0 << 1 << 1.5;
    QTest::newRow("100 % down") << 1.0 << -1 << 0.67;
    QTest::newRow("three up") << 1.0 << 3 << 3.0;
    QTest::newRow("a third is 33 %") << 1.0 / 3.0 << 1 << 0.5;
    QTest::newRow("a third down") << 1.0 / 3.0 << -1 << 0.25;
    QTest::newRow("between steps, up") << 0.123 << 1 << 0.15;
    QTest::newRow("between steps, down") << 0.123 << -1 << 0.1;
    QTest::newRow("at the top") << 4.0 << 1 << 4.0;
    QTest::newRow("at the bottom") << 0.05 << -1 << 0.05;
    QTest::newRow("below the bottom") << 0.01 << 1 << 0.05;
    QTest::newRow("far down") << 1.0 << -20 << 0.05;
    QTest::newRow("no step") << 0.8 << 0 << 0.8;
}

void TestWidokArkusza::kroki() {
    QFETCH(double, z);
    QFETCH(int, kroki);
    QFETCH(double, wynik);
    QCOMPARE(KolejnePowiekszenie(z, kroki), wynik);
}

// The whole picture in the area, one side filling it, never enlarged.
void TestWidokArkusza::dopasowanie_data() {
    QTest::addColumn<QSize>("obraz");
    QTest::addColumn<QSize>("widok");
    QTest::addColumn<double>("z");
    QTest::newRow("wide") << QSize(3000, 1000) << QSize(600, 400) << 0.2;
    QTest::newRow("tall") << QSize(1000, 3000) << QSize(600, 400) << 400.0 / 3000;
    QTest::newRow("8000 x 8000") << QSize(8000, 8000) << QSize(1180, 530) << 530.0 / 8000;
    QTest::newRow("small: 100 %") << QSize(300, 200) << QSize(600, 400) << 1.0;
    QTest::newRow("huge: the minimum") << QSize(40000, 40000) << QSize(600, 400) << 0.05;
}

void TestWidokArkusza::dopasowanie() {
    QFETCH(QSize, obraz);
    QFETCH(QSize, widok);
    QFETCH(double, z);
    const double wynik = PowiekszenieDopasowane(obraz, widok);
    QCOMPARE(wynik, z);
    const QSize w = SkalaWidoku{wynik}.Rozmiar(obraz);
    if (z > SkalaWidoku::Min) {
        QVERIFY(w.width() <= widok.width() && w.height() <= widok.height());
        if (z < 1.0)
            QVERIFY(w.width() == widok.width() || w.height() == widok.height());
    }
}

QTEST_APPLESS_MAIN(TestWidokArkusza)
#include "tst_widokarkusza.moc"
