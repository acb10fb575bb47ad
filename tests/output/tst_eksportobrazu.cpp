#include "output/eksportobrazu.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

class TestEksportObrazu : public QObject {
    Q_OBJECT
private slots:
    void nazwy_data();
    void nazwy();
    void zapis_data();
    void zapis();
    void nieudanyZapisNieZostawiaPliku();
};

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
    bool zapisany = true;
    try {
        ZapiszObrazArkusza(arkusz, plik);
    } catch (const OrvelloBlad &b) {
        zapisany = false;
        QVERIFY(b.komunikat().contains(plik));
    }
    QCOMPARE(zapisany, !format.isEmpty());
    QCOMPARE(QFile::exists(plik), !format.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), format.isEmpty() ? 0 : 1);
    if (format.isEmpty())
        return;
    QImageReader czytnik(plik);
    QCOMPARE(czytnik.format(), format);
    const QImage odczyt = czytnik.read();
    QCOMPARE(odczyt.size(), arkusz.size());
    const QRgb c = odczyt.pixel(60, 20);
    QVERIFY(qAbs(qRed(c) - 200) < 8 && qAbs(qGreen(c) - 30) < 8 && qAbs(qBlue(c) - 40) < 8);
}

void TestEksportObrazu::nieudanyZapisNieZostawiaPliku() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("brak/mapa.png");
    QImage arkusz(10, 10, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    QVERIFY_THROWS_EXCEPTION(OrvelloBlad, ZapiszObrazArkusza(arkusz, plik));
    QVERIFY(!QFile::exists(plik));
}

QTEST_MAIN(TestEksportObrazu)
#include "tst_eksportobrazu.moc"
