#include "oknatestowe.h"
#include "shell/foldery.h"
#include "shell/ui/dm.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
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
    void bladWDwochLiniach_data();
    void bladWDwochLiniach();
};

// A long error reads in one or two lines of a real box, under a heading of what happened, and the
// code is there in small type; a path with markup characters is shown as written.
void TestDM::bladWDwochLiniach_data() {
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<int>("linii"); // at most
    QTest::newRow("long path: two lines")
        << QStringLiteral("Nie można zapisać pliku /home/geodeta/pomiary/2026/stacja bazowa "
                          "<Wólka Kosowska>/projekt_pomiarowy_sektor_północny.velm: brak "
                          "miejsca na dysku")
        << 2;
    QTest::newRow("a sentence: one line")
        << QStringLiteral("Plik /tmp/zly.velm nie jest projektem programu: brak sekcji [Dane]")
        << 1;
}

void TestDM::bladWDwochLiniach() {
    QFETCH(QString, komunikat);
    QFETCH(int, linii);
    TDM dm{QString()};
    QString tekst;
    int linie = 0;
    ZamykaczModalny z([&](QWidget *w) -> QString {
        auto *okno = qobject_cast<QMessageBox *>(w);
        WYMAGAJ(okno);
        auto *etykieta = okno->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        WYMAGAJ(etykieta);
        tekst = etykieta->text();
        // The message's paragraph laid out at the label's width, as the box shows it.
        QTextDocument dokument;
        dokument.setDefaultFont(etykieta->font());
        dokument.setDocumentMargin(0);
        dokument.setPlainText(komunikat);
        dokument.setTextWidth(etykieta->width());
        dokument.size(); // lays the text out
        linie = dokument.firstBlock().layout()->lineCount();
        // And the box holds the label whole: nothing cut off on the right or at the bottom.
        const QRect pole = etykieta->geometry();
        WYMAGAJ(okno->rect().contains(pole));
        WYMAGAJ(pole.height() >= etykieta->heightForWidth(pole.width()));
        okno->button(QMessageBox::Ok)->click();
        return {};
    });
    dm.ZglosBlad(QStringLiteral("U1.OP.473"), komunikat, QString(), true);
    QVERIFY2(z.ok(), z.blad());
    QVERIFY2(linie >= 1 && linie <= linii, qPrintable(QString::number(linie)));
    QVERIFY(tekst.contains(QStringLiteral("<b>Nie udało się zapisać projektu</b>")));
    if (komunikat.contains(u'<'))
        QVERIFY(tekst.contains(QStringLiteral("&lt;Wólka Kosowska&gt;")));
    QVERIFY(tekst.contains(QStringLiteral("<small>")) &&
            tekst.indexOf(QStringLiteral("Błąd: U1.OP.473")) >
                tekst.indexOf(QStringLiteral("<small>")));
}

// The file dialog opens where the user last picked a file, or in the folder of a proposed path.
void TestDM::folderOknaPliku() {
    TDM dm{QString()};
    QList<ZapytanieOPlik> zapytania;
    QStringList odpowiedzi = {"/dane/pomiary/a.velm", "", "/inne/b.velm"};
    dm.ustawWybieracza([&](const ZapytanieOPlik &z) {
        zapytania << z;
        return odpowiedzi.takeFirst();
    });
    dm.WybierzPlik({true, "Nowy", "", "velm", {}, {}});
    dm.WybierzPlik({false, {}, "", "velm", {}, {}}); // cancelled: the last folder stays
    dm.WybierzPlik({true, "/projekty/stary.velm", "", "velm", {}, {}});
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
    const QString komunikat =
        QStringLiteral("  Nie można zapisać pliku /x.velm: brak miejsca na dysku\r\n");
    dm.ZglosBlad(QStringLiteral("U1.OP.473"), komunikat, QString(), true);
    QCOMPARE(pytania.size(), 1);
    QCOMPARE(pytania[0].tresc, komunikat); // the dialog shows the message unchanged
    QCOMPARE(pytania[0].ikona, int(TDM::IkonaBlad));
    QCOMPARE(pytania[0].przyciski, int(TDM::PrzyciskOK));
    // The heading says what failed; the code comes last, smaller.
    QCOMPARE(pytania[0].instrukcja, QStringLiteral("Nie udało się zapisać projektu"));
    QCOMPARE(pytania[0].kod, QStringLiteral("Błąd: U1.OP.473"));
    QVERIFY(pytania[0].weryfikacja.isEmpty() && pytania[0].rozwiniety.isEmpty());
    const QByteArray log = czytajPlik(dir.filePath("Orvello.log"));
    QVERIFY(log.endsWith(
        "  [U1.OP.473]\r\nNie można zapisać pliku /x.velm: brak miejsca na dysku\r\n\r\n"));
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
