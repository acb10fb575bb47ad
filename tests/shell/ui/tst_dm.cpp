#include "oknatestowe.h"
#include "shell/foldery.h"
#include "shell/ui/dm.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestDM : public QObject {
    Q_OBJECT
private slots:
    void dziennikNaCzasZycia();
    void zglosBladLogujeIPokazuje();
    void zglosBladBezOkna();
    void prawdziweOkno_data();
    void prawdziweOkno();
    void folderOknaPliku();
};

// The file dialog opens where the user last picked a file, or in the folder of a proposed path.
void TestDM::folderOknaPliku() {
    TDM dm{QString()};
    QList<ZapytanieOPlik> zapytania;
    QStringList odpowiedzi = {"/dane/pomiary/a.velm", "", "/inne/b.velm"};
    dm.ustawWybieracza([&](const ZapytanieOPlik &z) {
        zapytania << z;
        return odpowiedzi.takeFirst();
    });
    dm.WybierzPlik({true, "Nowy", "", "velm", {}});
    dm.WybierzPlik({false, {}, "", "velm", {}}); // cancelled: the last folder stays
    dm.WybierzPlik({true, "/projekty/stary.velm", "", "velm", {}});
    QCOMPARE(zapytania.size(), 3);
    QCOMPARE(zapytania[0].folder, QDir::homePath());
    QCOMPARE(zapytania[0].proponowany, QStringLiteral("Nowy"));
    QCOMPARE(zapytania[1].folder, QStringLiteral("/dane/pomiary"));
    QCOMPARE(zapytania[2].folder, QStringLiteral("/projekty"));
    QCOMPARE(zapytania[2].proponowany, QStringLiteral("stary.velm"));
}

// The log of the previous run is replaced when the module is made and stays open while it lives.
void TestDM::dziennikNaCzasZycia() {
    QTemporaryDir dir;
    QVERIFY(zapiszPlik(dir.filePath("Orvello.log"), "poprzednie uruchomienie\r\n"));
    {
        TDM dm(dir.path() + "/");
        QVERIFY(dm.dziennik().czyOtwarty());
        QCOMPARE(czytajPlik(dir.filePath("Orvello.log")), QByteArray());
    }
    QVERIFY(QFile::exists(dir.filePath("Orvello.log")));
}

void TestDM::zglosBladLogujeIPokazuje() {
    QTemporaryDir dir;
    TDM dm(dir.path() + "/");
    QList<ZapytanieKomunikatu> pytania;
    dm.ustawOdpowiadacza([&](const ZapytanieKomunikatu &z) {
        pytania << z;
        return int(TDM::WynikOK);
    });
    const QString komunikat = QStringLiteral("  Unable to write to /x.velm\r\n");
    dm.ZglosBlad(QStringLiteral("U1.OP.473"), komunikat, QString(), true);
    QCOMPARE(pytania.size(), 1);
    QCOMPARE(pytania[0].tresc, komunikat); // the dialog shows the message unchanged
    QCOMPARE(pytania[0].ikona, int(TDM::IkonaBlad));
    QCOMPARE(pytania[0].przyciski, int(TDM::PrzyciskOK));
    QCOMPARE(pytania[0].instrukcja, QStringLiteral("Błąd: U1.OP.473"));
    QVERIFY(pytania[0].weryfikacja.isEmpty() && pytania[0].rozwiniety.isEmpty());
    const QByteArray log = czytajPlik(dir.filePath("Orvello.log"));
    QVERIFY(log.endsWith("  [U1.OP.473]\r\nUnable to write to /x.velm\r\n\r\n"));
}

void TestDM::zglosBladBezOkna() {
    TDM dm{QString()}; // no data folder: no log
    int pokazane = 0;
    dm.ustawOdpowiadacza([&](const ZapytanieKomunikatu &) { return ++pokazane; });
    dm.ZglosBlad("T", "m", "", false);
    QCOMPARE(pokazane, 0);
    dm.ZglosBlad("T", "m", "", true);
    QCOMPARE(pokazane, 1);
}

void TestDM::prawdziweOkno_data() {
    QTest::addColumn<int>("przyciski");
    QTest::addColumn<int>("naciskany"); // QMessageBox::StandardButton; NoButton: Esc
    QTest::addColumn<int>("wynik");
    const int tnA = TDM::PrzyciskTak | TDM::PrzyciskNie | TDM::PrzyciskAnuluj;
    QTest::newRow("Yes") << tnA << int(QMessageBox::Yes) << 6;
    QTest::newRow("No") << tnA << int(QMessageBox::No) << 7;
    QTest::newRow("Cancel") << tnA << int(QMessageBox::Cancel) << 2;
    // Closing the question without a button answers as Cancel: the dialog asking stays open.
    QTest::newRow("Esc") << tnA << int(QMessageBox::NoButton) << 2;
    QTest::newRow("OK") << int(TDM::PrzyciskOK) << int(QMessageBox::Ok) << 1;
}

void TestDM::prawdziweOkno() {
    QFETCH(int, przyciski);
    QFETCH(int, naciskany);
    TDM dm{QString()};
    QString tytul;
    ZamykaczModalny z([&](QWidget *w) -> QString {
        auto *okno = qobject_cast<QMessageBox *>(w);
        WYMAGAJ(okno);
        tytul = okno->windowTitle();
        if (naciskany == QMessageBox::NoButton) {
            QTest::keyClick(okno, Qt::Key_Escape);
            return {};
        }
        QAbstractButton *przycisk = okno->button(QMessageBox::StandardButton(naciskany));
        WYMAGAJ(przycisk);
        przycisk->click();
        return {};
    });
    const int wynik =
        dm.Komunikat(QStringLiteral("Czy zapisać zmiany?"), TDM::IkonaPytanie, przyciski);
    QVERIFY2(z.ok(), z.blad());
    QCOMPARE(tytul, QStringLiteral("Halvenor"));
    QTEST(wynik, "wynik");
}

QTEST_MAIN(TestDM)
#include "tst_dm.moc"
