#include "oknatestowe.h"
#include "points/ui/formplansektorowy.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The sector plan's dialog on its own: what it refuses keeps OK disabled and says why.
class TestFormPlanSektorowy : public QObject {
    Q_OBJECT
private slots:
    void odmowaWOknie_data();
    void odmowaWOknie();
};

void TestFormPlanSektorowy::odmowaWOknie_data() {
    QTest::addColumn<QString>("azymuty");
    QTest::addColumn<QString>("dystanse");
    QTest::addColumn<QString>("napis"); // the reason, or the directions when it is taken
    QTest::newRow("azimuth 400") << "30, 400"
                                 << "25"
                                 << "Azymut musi być liczbą całkowitą od 0 do 360° (wpisano: 400).";
    QTest::newRow("distance 250000")
        << "30"
        << "25, 250000"
        << "Dystans musi być liczbą całkowitą od 0 do 100000 m (wpisano: 250000).";
    QTest::newRow("distance -5")
        << "30"
        << "-5, 50"
        << "Dystans musi być liczbą całkowitą od 0 do 100000 m (wpisano: -5).";
    QTest::newRow("taken") << "360, 30"
                           << "100000"
                           << "Kierunki: 0, 30°";
}

void TestFormPlanSektorowy::odmowaWOknie() {
    QFETCH(QString, azymuty);
    QFETCH(QString, dystanse);
    QFETCH(QString, napis);
    const bool przyjety = napis.startsWith(QLatin1String("Kierunki"));
    TForm_PlanSektorowy okno;
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    okno.edAzymuty->selectAll();
    QTest::keyClicks(okno.edAzymuty, azymuty);
    okno.edDystanse->selectAll();
    QTest::keyClicks(okno.edDystanse, dystanse);
    QCOMPARE(okno.btnOK->isEnabled(), przyjety);
    QCOMPARE(okno.plan().has_value(), przyjety);
    QCOMPARE(okno.lbPodglad->text(), napis);
    // Seen whole at the dialog's size: every line of the wrapped reason.
    QVERIFY(okno.lbPodglad->isVisible());
    QTRY_VERIFY(okno.lbPodglad->height() >=
                okno.lbPodglad->heightForWidth(okno.lbPodglad->width()));
    QCOMPARE(tekstyUciete(&okno), QString());
}

QTEST_MAIN(TestFormPlanSektorowy)
#include "tst_formplansektorowy.moc"
