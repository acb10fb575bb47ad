#include "dmtestowy.h"
#include "map/webmercator.h"
#include "options/ui/formopcje.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/ui/formsprawdzskale.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// A cropped 1000 × 800 sheet on the default reference point, 52° N 20° E at zoom 17.
void arkuszTestowy(Dokument &d) {
    d.NowyProjekt();
    QImage arkusz(1000, 800, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    d.UstawArkusz(2, arkusz);
}
} // namespace

// The scale check as the user fills it in: the spots start at the reference pixel and the click,
// the report follows every field.
class TestFormSprawdzSkale : public QObject {
    Q_OBJECT
private slots:
    void raport_data() {
        QTest::addColumn<bool>("mercator");
        QTest::addColumn<double>("mnoznik");
        QTest::addColumn<QString>("zawiera");
        QTest::newRow("Mercator sheet, right")
            << true << 1.0 << "Zoom efektywny: 17.0000 (projekt: 17)";
        // The capture is the map at zoom 17, but the table places its points 5.4 % short
        // north–south at 52° N.
        QTest::newRow("table sheet of a right capture")
            << false << 1.0
            << "Tabela skal (160000 px/° szerokości) względem mapy: płn.–płd. -5.4 %, wsch.–zach. "
               "0.0 %\nTabela skal nie zgadza się z mapą: odległości z tabeli są płn.–płd. o 5.4 % "
               "za krótkie.";
        QTest::newRow("pixel ratio 1.25") << true << 1.25 << "1.25 (125 %)";
    }
    void raport() {
        QFETCH(bool, mercator);
        QFETCH(double, mnoznik);
        QFETCH(QString, zawiera);
        Konfiguracja k;
        Dokument d(k);
        arkuszTestowy(d);
        if (mercator)
            d.Georeferencja = {true, 256, 1.0, QPoint(500, 400)};
        TForm_SprawdzSkale okno(d);
        okno.Przygotuj(QPoint(686, 551));
        QCOMPARE(okno.X1->value(), 500.0);
        QCOMPARE(okno.Y1->value(), 400.0);
        QCOMPARE(okno.N1->text(), QStringLiteral("52.0000000"));
        QCOMPARE(okno.X2->value(), 686.0);
        QVERIFY(okno.Wynik->text().contains(QStringLiteral("Wpisz współrzędne")));
        // The spots of the test sheet: 52.001 N 19.998 E and 51.999 N 20.002 E, 1.25 times as far
        // from the reference pixel on a sheet captured at that ratio.
        okno.X1->setValue(500 + (313.59 - 500) * mnoznik);
        okno.Y1->setValue(400 + (248.61 - 400) * mnoznik);
        okno.N1->setText(QStringLiteral("52.001"));
        okno.E1->setText(QStringLiteral("19,998"));
        okno.X2->setValue(500 + (686.41 - 500) * mnoznik);
        okno.Y2->setValue(400 + (551.39 - 400) * mnoznik);
        okno.N2->setText(QStringLiteral("51.999"));
        okno.E2->setText(QStringLiteral("20.002"));
        QVERIFY2(okno.Wynik->text().contains(zawiera), qPrintable(okno.Wynik->text()));
        okno.E2->setText(QStringLiteral("abc"));
        QVERIFY(okno.Wynik->text().contains(QStringLiteral("Wpisz współrzędne")));
    }

    // The way out the report names is the settings' own: the window, its page and the option
    // as they are captioned.
    void wyjscieWOpcjach() {
        Konfiguracja k;
        Dokument d(k);
        arkuszTestowy(d);
        TForm_SprawdzSkale okno(d);
        okno.Przygotuj(QPoint(686, 551));
        okno.X1->setValue(313.59);
        okno.Y1->setValue(248.61);
        okno.N1->setText(QStringLiteral("52.001"));
        okno.E1->setText(QStringLiteral("19.998"));
        okno.X2->setValue(686.41);
        okno.Y2->setValue(551.39);
        okno.N2->setText(QStringLiteral("51.999"));
        okno.E2->setText(QStringLiteral("20.002"));
        const QString raport = okno.Wynik->text();
        DMTestowy dm;
        TForm_Opcje opcje(k, d, dm);
        QWidget *strona = opcje.chkWebMercator;
        while (strona != nullptr && strona->parentWidget() != opcje.AdvPageControl1)
            strona = strona->parentWidget();
        QVERIFY(strona != nullptr);
        const int nr = opcje.AdvPageControl1->indexOf(strona);
        QVERIFY(nr >= 0 && nr < opcje.TV1->topLevelItemCount());
        for (const QString &napis :
             {QStringLiteral("„%1”").arg(opcje.chkWebMercator->text()),
              QStringLiteral("w oknie %1").arg(opcje.windowTitle()),
              QStringLiteral("strona „%1”").arg(opcje.TV1->topLevelItem(nr)->text(0))})
            QVERIFY2(raport.contains(napis), qPrintable(napis + u'\n' + raport));
        // A Mercator sheet of the same spots: the map agrees, and the table is not its concern.
        d.Georeferencja = {true, 256, 1.0, QPoint(500, 400)};
        okno.Przelicz();
        QVERIFY2(okno.Wynik->text().contains(QStringLiteral("Skala arkusza zgodna")),
                 qPrintable(okno.Wynik->text()));
        QVERIFY(!okno.Wynik->text().contains(QStringLiteral("Tabela")));
    }

    void zrzutEkranu() {
        // A picture to look at: ORVELLO_ZRZUTY names the folder.
        const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
        if (folder.isEmpty())
            QSKIP("ORVELLO_ZRZUTY not set");
        Konfiguracja k;
        Dokument d(k);
        arkuszTestowy(d);
        TForm_SprawdzSkale okno(d);
        okno.Przygotuj(QPoint(686, 551));
        okno.N2->setText(QStringLiteral("51.999"));
        okno.E2->setText(QStringLiteral("20.002"));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QVERIFY(okno.grab().save(folder + QStringLiteral("/sprawdzskale.png")));
    }
};

QTEST_MAIN(TestFormSprawdzSkale)
#include "tst_formsprawdzskale.moc"
