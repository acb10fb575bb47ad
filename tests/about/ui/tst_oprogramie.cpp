/*
 * Shows the About box and compares its labels, tooltips and link styling with the version
 * information of the running test program, or of a text file that has none. Each test builds its
 * own box, and ustawPlik points it at another file before it is shown.
 */
#include "about/infoopliku.h"
#include "about/ui/formoprogramie.h"
#include "oknatestowe.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// This test program carries version information of its own, as the real program does.
class TestOProgramie : public QObject {
    Q_OBJECT
private slots:
    void tekstyZInformacjiOWersji();
    void plikBezInformacji();
    void tekstyJakWersjaProgramu();
    void najechanieNaLink();
};

void TestOProgramie::tekstyZInformacjiOWersji() {
    TForm_OProgramie okno;
    okno.show();
    QCOMPARE(okno.windowTitle(), QStringLiteral("O Programie"));
    QCOMPARE(okno.Label1->text(), QStringLiteral("Orvello"));
    QCOMPARE(okno.Label2->text(), QStringLiteral("Opis programu"));
    QCOMPARE(okno.Label3->text(), QStringLiteral("Wersja aplikacji: 1.0.1.1"));
    QCOMPARE(okno.Label8->toolTip(), QStringLiteral("mailto:") + TForm_OProgramie::AdresEmail +
                                         QStringLiteral("?subject=Orvello"));
    QCOMPARE(okno.Label7->toolTip(), TForm_OProgramie::AdresWWW);
    // Label sizes are final only once the window is laid out and exposed, so tekstyUciete is asked
    // after that.
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QCOMPARE(tekstyUciete(&okno), QString());
}

void TestOProgramie::plikBezInformacji() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("bez-wersji");
    QVERIFY(zapiszPlik(plik, "to nie jest program"));
    TForm_OProgramie okno;
    // Set before show(), because the labels are read right after it and must already come from
    // this file.
    okno.ustawPlik(plik);
    okno.show();
    QVERIFY(okno.Label1->text().isEmpty());
    QVERIFY(okno.Label2->text().isEmpty());
    QCOMPARE(okno.Label3->text(), QStringLiteral("Wersja aplikacji: "));
    // With no product name the mail subject stays empty, while Label3 above still keeps its fixed
    // prefix.
    QVERIFY(okno.Label8->toolTip().endsWith(QStringLiteral("?subject=")));
}

// The box shows what OpisZPliku reads, the texts `orvello --version` prints.
void TestOProgramie::tekstyJakWersjaProgramu() {
    const OpisProgramu opis = OpisZPliku(QString());
    TForm_OProgramie okno;
    okno.show();
    QCOMPARE(okno.Label1->text(), opis.produkt);
    QCOMPARE(okno.Label2->text(), opis.opis);
    QCOMPARE(okno.Label3->text(), EtykietaWersji(opis));
    // A fixed text is compared as well, since two empty results would also agree with each other.
    QCOMPARE(LiniaWersji(opis), QStringLiteral("Orvello 1.0.1.1"));
}

void TestOProgramie::najechanieNaLink() {
    TForm_OProgramie okno;
    okno.show();
    for (QLabel *link : {okno.Label7, okno.Label8}) {
        // The second round proves that Leave restores the label well enough for Enter to work
        // again.
        for (int raz = 0; raz < 2; ++raz) {
            QEvent wejscie(QEvent::Enter);
            // Sent straight to the label, so the result does not depend on where the real mouse
            // pointer is.
            QApplication::sendEvent(link, &wejscie);
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QEvent wyjscie(QEvent::Leave);
            QApplication::sendEvent(link, &wyjscie);
            QVERIFY(!link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        }
    }
}

QTEST_MAIN(TestOProgramie)
#include "tst_oprogramie.moc"
