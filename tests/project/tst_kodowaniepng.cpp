#include "project/kodowaniepng.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

// The sheet's PNG encoder: a plain PNG any reader opens, with the pixels exactly as they were.

namespace {

// Noise in every channel, so that a swapped or dropped channel shows; alpha from 0 to 255 in a
// picture with alpha.
QImage szum(int w, int h, QImage::Format format) {
    QImage obraz(w, h, QImage::Format_ARGB32);
    QRandomGenerator los(w * 7919 + h);
    for (int y = 0; y < h; ++y) {
        QRgb *wiersz = reinterpret_cast<QRgb *>(obraz.scanLine(y));
        for (int x = 0; x < w; ++x)
            wiersz[x] = los.generate();
    }
    return obraz.convertToFormat(format);
}

QImage przeczytaj(const QByteArray &png) {
    QBuffer bufor;
    bufor.setData(png);
    bufor.open(QIODevice::ReadOnly);
    QImageReader czytnik(&bufor); // no format given: the reader must recognise a PNG itself
    return czytnik.read();
}

quint32 be32(const QByteArray &b, int od) {
    return quint32(uchar(b[od])) << 24 | quint32(uchar(b[od + 1])) << 16 |
           quint32(uchar(b[od + 2])) << 8 | uchar(b[od + 3]);
}

} // namespace

class TestKodowaniePNG : public QObject {
    Q_OBJECT
private slots:
    void obieg_data();
    void obieg();
    void przerwane();
    void pusty();
};

void TestKodowaniePNG::obieg_data() {
    QTest::addColumn<QImage>("obraz");
    QTest::addColumn<QImage>("oczekiwany");
    QTest::addColumn<int>("typKoloru"); // the PNG header's colour type: 2 RGB, 6 RGBA

    const QImage rgb = szum(301, 77, QImage::Format_RGB32);
    const QImage argb = szum(64, 65, QImage::Format_ARGB32);
    QTest::newRow("RGB32, odd width") << rgb << rgb << 2;
    QTest::newRow("ARGB32 with every alpha") << argb << argb << 6;
    QTest::newRow("one pixel") << szum(1, 1, QImage::Format_RGB32)
                               << szum(1, 1, QImage::Format_RGB32) << 2;
    // Other formats go through the 32-bit one of their kind, as Qt's own writer stores them.
    const QImage rgb888 = szum(40, 30, QImage::Format_RGB888);
    QTest::newRow("RGB888") << rgb888 << rgb888.convertToFormat(QImage::Format_RGB32) << 2;
    const QImage pm = szum(40, 30, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("premultiplied") << pm << pm.convertToFormat(QImage::Format_ARGB32) << 6;
}

void TestKodowaniePNG::obieg() {
    QFETCH(QImage, obraz);
    QFETCH(QImage, oczekiwany);
    const QByteArray png = KodujPNG(obraz);
    QVERIFY(png.startsWith("\x89PNG\r\n\x1A\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(be32(png, 16), quint32(obraz.width()));
    QCOMPARE(be32(png, 20), quint32(obraz.height()));
    QCOMPARE(int(png[24]), 8);
    QTEST(int(png[25]), "typKoloru");
    QVERIFY(png.endsWith(QByteArray("IEND\xAE\x42\x60\x82", 8)));
    const QImage odczytany = przeczytaj(png);
    QCOMPARE(odczytany.format(), oczekiwany.format());
    QCOMPARE(odczytany, oczekiwany);
}

void TestKodowaniePNG::przerwane() {
    const QImage obraz = szum(50, 500, QImage::Format_RGB32);
    std::atomic_bool przerwij = true;
    QVERIFY(KodujPNG(obraz, &przerwij).isEmpty());
    przerwij = false;
    QCOMPARE(przeczytaj(KodujPNG(obraz, &przerwij)), obraz);
}

void TestKodowaniePNG::pusty() {
    QVERIFY(KodujPNG(QImage()).isEmpty());
}

QTEST_GUILESS_MAIN(TestKodowaniePNG)
#include "tst_kodowaniepng.moc"
