#include "antennas/prognoza.h"
#include "antenywzorcowe.h"
#include "oknatestowe.h"
#include "points/ui/formplansektorowy.h"

#include <QCheckBox>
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
    void zAnten();
    void maksimumPrognozy();
    void antenyPrzyKazdymOtwarciu();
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

// With the project's antennas the sectors start as theirs, and the button puts them back after
// other azimuths were typed; without antennas both the button and the maximum are off.
void TestFormPlanSektorowy::zAnten() {
    TForm_PlanSektorowy bez;
    QCOMPARE(bez.edAzymuty->text(), QStringLiteral("30, 150, 270"));
    QVERIFY(!bez.btnZAnten->isEnabled());
    QVERIFY(!bez.chkMaksimum->isEnabled());

    TForm_PlanSektorowy okno(nullptr, [] { return InstalacjaWzorcowa({160, 40, 40.2, 360}); });
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QCOMPARE(okno.edAzymuty->text(), QStringLiteral("0, 40, 160"));
    QCOMPARE(okno.lbPodglad->text(), QStringLiteral("Kierunki: 0, 40, 160°"));
    okno.edAzymuty->selectAll();
    QTest::keyClicks(okno.edAzymuty, QStringLiteral("90"));
    QCOMPARE(okno.plan()->Azymuty, QList<int>{90});
    QTest::mouseClick(okno.btnZAnten, Qt::LeftButton);
    QCOMPARE(okno.plan()->Azymuty, (QList<int>{0, 40, 160}));
    QCOMPARE(okno.plan()->Maksima, (QList<std::pair<int, int>>{}));
}

// Each opening reads the antennas anew: the azimuths the window put there follow them, typed ones
// stay.
void TestFormPlanSektorowy::antenyPrzyKazdymOtwarciu() {
    QList<double> azymuty{40};
    TForm_PlanSektorowy okno(nullptr, [&azymuty] { return InstalacjaWzorcowa(azymuty); });
    QCOMPARE(okno.edAzymuty->text(), QStringLiteral("40"));
    const auto otworz = [&okno] {
        QString widac;
        ZamykaczModalny zamykacz([&](QWidget *) {
            widac = okno.edAzymuty->text();
            okno.reject();
            return QString();
        });
        PlanSektorowy plan;
        const bool przyjety = okno.PodajPlan(plan);
        return zamykacz.ok() && !przyjety ? widac : QStringLiteral("(%1)").arg(zamykacz.blad());
    };
    azymuty = {90, 270};
    QCOMPARE(otworz(), QStringLiteral("90, 270"));
    okno.edAzymuty->setText(QStringLiteral("10"));
    azymuty = {120};
    QCOMPARE(otworz(), QStringLiteral("10"));
}

// "Dodaj punkt w maksimum prognozy": the reference antenna's maximum at 195 m goes with the plan,
// the preview says so and what the estimate is; the maxima alone make a plan.
void TestFormPlanSektorowy::maksimumPrognozy() {
    TForm_PlanSektorowy okno(nullptr, [] { return InstalacjaWzorcowa({0}); });
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QTest::mouseClick(okno.chkMaksimum, Qt::LeftButton, {},
                      QPoint(8, okno.chkMaksimum->height() / 2));
    QVERIFY(okno.chkMaksimum->isChecked());
    QCOMPARE(okno.plan()->Maksima, (QList<std::pair<int, int>>{{0, 195}}));
    QCOMPARE(okno.lbPodglad->text(),
             QStringLiteral("Kierunki: 0°\nMaksimum prognozy: 0° 195 m\n") + OpisPrognozy());
    QTRY_VERIFY(okno.lbPodglad->height() >=
                okno.lbPodglad->heightForWidth(okno.lbPodglad->width()));
    QCOMPARE(tekstyUciete(&okno), QString());
    okno.edDystanse->clear();
    QVERIFY(okno.btnOK->isEnabled());
    QCOMPARE(okno.plan()->Dystanse, QList<int>{});
    okno.chkMaksimum->setChecked(false);
    QVERIFY(!okno.btnOK->isEnabled());
}

QTEST_MAIN(TestFormPlanSektorowy)
#include "tst_formplansektorowy.moc"
