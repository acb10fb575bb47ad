/*
 * Checks how a sheet image is exported: the file name proposed for it, the format picked from the
 * extension, the file-type filters and the bytes of a written PNG. Table functions supply named
 * columns, which the matching tests fetch row by row. Tests that save do so in a fresh temporary
 * folder on each run, so no row sees another's files, then read the result back as an image or as
 * raw PNG chunks.
 */
#include "output/eksportobrazu.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class TestEksportObrazu : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: a slot ending in _data fills the table for the slot
    // without that ending, so the two must be renamed together.
    void nazwy_data();
    void nazwy();
    void zapis_data();
    void zapis();
    void nieudanyZapisNieZostawiaPliku();
    void filtry_data();
    void filtry();
    void png_data();
    void png();
};

namespace {

// The PNG chunk `typ` of `plik`: its data, empty when there is none.
QByteArray fragmentPng(const QByteArray &plik, const char *typ) {
    // Chunks start after the 8-byte signature, each with 4 bytes of length, 4 of type, the data
    // and a 4-byte CRC. An IHDR with 13 data bytes at 8 thus puts the next chunk at 8 + 12 + 13 =
    // 33. The bound keeps the length and type reads inside the file.
    for (qsizetype i = 8; i + 12 <= plik.size();) {
        const quint32 n = qFromBigEndian<quint32>(plik.constData() + i);
        if (plik.mid(i + 4, 4) == typ)
            return plik.mid(i + 8, n);
        i += 12 + qsizetype(n);
    }
    return {};
}

} // namespace

void TestEksportObrazu::nazwy_data() {
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QString>("rozszerzenie");
    QTest::addColumn<QString>("proponowana");
    QTest::newRow("project beside") << "/pomiary/Stacja.velm"
                                    << ".jpg"
                                    << "/pomiary/Stacja_Export.jpg";
    QTest::newRow("new document") << "Nowy"
                                  << ".png"
                                  << "Nowy_Export.png";
    // Cutting at the last dot of the whole path would give "/a_Export.jpg" here; only a dot after
    // the last slash may count.
    QTest::newRow("dot in a folder name") << "/a.b/Stacja"
                                          << ".jpg"
                                          << "/a.b/Stacja_Export.jpg";
}

void TestEksportObrazu::nazwy() {
    QFETCH(QString, projekt);
    QFETCH(QString, rozszerzenie);
    QTEST(NazwaEksportu(projekt, rozszerzenie), "proponowana");
}

void TestEksportObrazu::zapis_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QByteArray>("format"); // empty: nothing written
    QTest::newRow("jpg") << "mapa.jpg" << QByteArray("jpeg");
    QTest::newRow("upper-case JPEG") << "MAPA.JPEG" << QByteArray("jpeg");
    QTest::newRow("png") << "mapa.png" << QByteArray("png");
    QTest::newRow("bmp writes nothing") << "mapa.bmp" << QByteArray();
    QTest::newRow("no extension writes nothing") << "mapa" << QByteArray();
}

void TestEksportObrazu::zapis() {
    QFETCH(QString, nazwa);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString plik = dir.filePath(nazwa);
    QImage arkusz(123, 45, QImage::Format_ARGB32_Premultiplied);
    arkusz.fill(qRgb(200, 30, 40));
    // Stays true unless the save throws, since an exception is how a refused format is reported.
    bool zapisany = true;
    try {
        ZapiszObrazArkusza(arkusz, plik);
    } catch (const OrvelloBlad &b) {
        zapisany = false;
        QVERIFY(b.komunikat().contains(plik));
    }
    QCOMPARE(zapisany, !format.isEmpty());
    QCOMPARE(QFile::exists(plik), !format.isEmpty());
    // Also catches a file written under a name other than the requested one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), format.isEmpty() ? 0 : 1);
    if (format.isEmpty())
        return;
    QImageReader czytnik(plik);
    QCOMPARE(czytnik.format(), format);
    const QImage odczyt = czytnik.read();
    QCOMPARE(odczyt.size(), arkusz.size());
    const QRgb c = odczyt.pixel(60, 20);
    // JPEG is lossy, so red may come back as 193 to 207; PNG rows share this tolerance.
    QVERIFY(qAbs(qRed(c) - 200) < 8 && qAbs(qGreen(c) - 30) < 8 && qAbs(qBlue(c) - 40) < 8);
}

void TestEksportObrazu::nieudanyZapisNieZostawiaPliku() {
    QTemporaryDir dir;
    // The subfolder is never created, so the write fails although the extension is a supported
    // one.
    const QString plik = dir.filePath("brak/mapa.png");
    QImage arkusz(10, 10, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    QVERIFY_THROWS_EXCEPTION(OrvelloBlad, ZapiszObrazArkusza(arkusz, plik));
    QVERIFY(!QFile::exists(plik));
}

void TestEksportObrazu::filtry_data() {
    QTest::addColumn<QString>("zapamietane");
    // Index into the filter list of filtry(): 0 JPG, 1 PNG. An unknown extension expects 0, not
    // the all-files entry at 2.
    QTest::addColumn<int>("wybrany");
    QTest::newRow("first export") << ".jpg" << 0;
    QTest::newRow("jpeg") << ".jpeg" << 0;
    QTest::newRow("png") << ".png" << 1;
    QTest::newRow("PNG from a hand-edited file") << ".PNG" << 1;
    QTest::newRow("something else") << ".bmp" << 0;
}

// The file types keep their order whatever was used last; the remembered one is preselected.
void TestEksportObrazu::filtry() {
    QFETCH(QString, zapamietane);
    QFETCH(int, wybrany);
    const FiltryObrazu f = FiltryZapisuObrazu(zapamietane);
    const QStringList kolejnosc{QStringLiteral("Pliki JPG (*.jpg *.jpeg)"),
                                QStringLiteral("Pliki PNG (*.png)"),
                                QStringLiteral("Wszystkie pliki (*)")};
    QCOMPARE(f.filtry, kolejnosc);
    QCOMPARE(f.wybrany, kolejnosc[wybrany]);
    QCOMPARE(f.razem(), kolejnosc.join(QStringLiteral(";;")));
}

void TestEksportObrazu::png_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("przezroczysty"); // one pixel shows through
    QTest::addColumn<int>("typKolorow");     // of the PNG header: 2 RGB, 6 RGB with alpha
    // An alpha-capable format alone must not give type 6; the pixels decide.
    QTest::newRow("drawn sheet, opaque") << int(QImage::Format_ARGB32_Premultiplied) << false << 2;
    QTest::newRow("ARGB, opaque") << int(QImage::Format_ARGB32) << false << 2;
    QTest::newRow("RGB") << int(QImage::Format_RGB32) << false << 2;
    QTest::newRow("a transparent pixel") << int(QImage::Format_ARGB32) << true << 6;
}

// An opaque sheet is written as RGB, at compression level 7 (zlib says 7 to 9 in its header).
void TestEksportObrazu::png() {
    QFETCH(int, format);
    QFETCH(bool, przezroczysty);
    QFETCH(int, typKolorow);
    QTemporaryDir dir;
    const QString plik = dir.filePath("mapa.png");
    QImage arkusz(200, 100, QImage::Format(format));
    arkusz.fill(qRgb(200, 30, 40));
    // Draws a sloping line, two columns to a row: x = 199 lands on row 99, the last one.
    for (int x = 0; x < 200; ++x)
        arkusz.setPixel(x, x / 2, qRgb(x, 255 - x, 7));
    if (przezroczysty)
        arkusz.setPixel(5, 5, qRgba(0, 0, 0, 0));
    ZapiszObrazArkusza(arkusz, plik);
    const QByteArray dane = czytajPlik(plik);
    const QByteArray ihdr = fragmentPng(dane, "IHDR");
    // Guards the read of byte 9, the colour type, which follows width, height and bit depth.
    QCOMPARE(ihdr.size(), 13);
    QCOMPARE(int(quint8(ihdr[9])), typKolorow);
    const QByteArray idat = fragmentPng(dane, "IDAT");
    QVERIFY(idat.size() > 2);
    // The cast matters where char is signed: 0xDA gives 3 as unsigned, but a negative number
    // otherwise.
    QCOMPARE(quint8(idat[1]) >> 6, 3); // FLEVEL: levels 7 to 9; the default 6 says 2
    const QImage odczyt(plik);
    QCOMPARE(odczyt.hasAlphaChannel(), przezroczysty);
    QCOMPARE(odczyt.size(), arkusz.size());
    // One background pixel and two on the line, (60, 30) being (60, 195, 7); PNG is lossless, so
    // they must match exactly.
    for (const QPoint p : {QPoint(60, 20), QPoint(60, 30), QPoint(199, 99)})
        QCOMPARE(odczyt.pixel(p), arkusz.pixel(p));
}

QTEST_MAIN(TestEksportObrazu)
#include "tst_eksportobrazu.moc"
