#include "map/webmercator.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/ui/formsprawdzskale.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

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
        QTest::newRow("table sheet of a right capture") << false << 1.0 << "Skala arkusza zgodna";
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
