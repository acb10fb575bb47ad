#include "about/infoopliku.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

// This test program carries its own version information, built in as the program's is.
class TestInfoOPliku : public QObject {
    Q_OBJECT
private slots:
    void wlasnyPlik_data();
    void wlasnyPlik();
    void plikiBezInformacji_data();
    void plikiBezInformacji();
};

void TestInfoOPliku::wlasnyPlik_data() {
    QTest::addColumn<QString>("plik");
    QTest::newRow("empty name is the running program") << QString();
    QTest::newRow("named file") << QCoreApplication::applicationFilePath();
}

void TestInfoOPliku::wlasnyPlik() {
    QFETCH(QString, plik);
    QCOMPARE(InfoOPliku(plik, "ProductName"), QStringLiteral("Orvello Test"));
    QCOMPARE(InfoOPliku(plik, "FileDescription"), QStringLiteral("Opis z polskimi literami: żółć"));
    QCOMPARE(InfoOPliku(plik, "FileVersion"), QStringLiteral("1.0.1.1"));
    QCOMPARE(InfoOPliku(plik, "Nieznany"), QString());
}

void TestInfoOPliku::plikiBezInformacji_data() {
    QTest::addColumn<QByteArray>("zawartosc");
    const QByteArray program = czytajPlik(QCoreApplication::applicationFilePath());
    QTest::newRow("text file") << QByteArray("ProductName\0Falsz\0", 18);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated program") << program.left(program.size() / 2);
    QTest::newRow("ELF header only") << program.left(64);
    QByteArray zlySpis = program;
    zlySpis.replace(0x28, 8, QByteArray(8, '\xFF')); // section headers beyond the file
    QTest::newRow("section table out of bounds") << zlySpis;
}

void TestInfoOPliku::plikiBezInformacji() {
    QFETCH(QByteArray, zawartosc);
    QTemporaryDir dir;
    const QString plik = dir.filePath("plik");
    QVERIFY(zapiszPlik(plik, zawartosc));
    QCOMPARE(InfoOPliku(plik, "ProductName"), QString());
    QCOMPARE(InfoOPliku(dir.filePath("brak"), "ProductName"), QString());
}

QTEST_GUILESS_MAIN(TestInfoOPliku)
#include "tst_infoopliku.moc"
