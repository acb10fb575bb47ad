#include "dmtestowy.h"
#include "testsupport.h"

#include "antennas/prognoza.h"
#include "points/ui/edytorpunktu.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/ui/arkuszokna.h"
#include "sheet/ui/obszararkusza.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

class BezEdytora : public EdytorPunktuRecznego {
public:
    bool EdytujPunktReczny(TPunkt &) override { return false; }
};

// The reference antenna (EIRP 2000 W at 30 m, tilt 6°): its maximum 195.3 m out.
Antena antena(double azymut) {
    Antena a;
    a.Azymut = azymut;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    return a;
}

Instalacja instalacja(QList<Antena> anteny) {
    Instalacja i;
    i.Anteny = std::move(anteny);
    return i;
}

int ile(const QImage &obraz, const QRect &obszar, bool (*jaki)(QRgb)) {
    int n = 0;
    const QRect r = obszar.intersected(obraz.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += jaki(obraz.pixel(x, y)) ? 1 : 0;
    return n;
}
bool niebieski(QRgb c) {
    return qBlue(c) > 150 && qRed(c) < 120 && qBlue(c) - qRed(c) > 60;
}
bool purpurowy(QRgb c) {
    return qRed(c) > 120 && qGreen(c) < 90 && qBlue(c) > 90;
}

} // namespace

class TestArkuszOkna : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opcjeZUstawien();
    void rysujeZaZmianami();

private:
    const QImage &pokazany() const { return m_obszar->pokazanyObraz(); }
    // East of the reference pixel along its row, and south down its column.
    int naWschod() const { return ile(pokazany(), QRect(520, 398, 440, 5), niebieski); }
    int naPoludnie() const { return ile(pokazany(), QRect(498, 420, 5, 340), niebieski); }

    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<DMTestowy> m_dm;
    std::unique_ptr<ObszarArkusza> m_obszar;
    ZnacznikiArkusza m_znaczniki;
    BezEdytora m_edytor;
    std::unique_ptr<ArkuszOkna> m_okno;
};

void TestArkuszOkna::init() {
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    QImage arkusz(1000, 800, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    m_dok->UstawArkusz(2, arkusz);
    m_dm = std::make_unique<DMTestowy>();
    m_obszar = std::make_unique<ObszarArkusza>();
}

void TestArkuszOkna::cleanup() {
    m_okno.reset();
    m_obszar.reset();
    m_dm.reset();
    m_dok.reset();
    m_konf.reset();
}

// The menu's choices start as the settings keep them, and switching one is kept there.
void TestArkuszOkna::opcjeZUstawien() {
    m_konf->Opcje.PokazMaksima = true;
    m_okno = std::make_unique<ArkuszOkna>(*m_dok, *m_konf, *m_dm, *m_obszar, m_znaczniki,
                                          [this]() -> EdytorPunktuRecznego & { return m_edytor; });
    QVERIFY(m_okno->aPokazSektory->isCheckable() && m_okno->aPokazMaksima->isCheckable());
    QVERIFY(!m_okno->aPokazSektory->isChecked());
    QVERIFY(m_okno->aPokazMaksima->isChecked());
    m_okno->aPokazSektory->setChecked(true);
    m_okno->aPokazMaksima->setChecked(false);
    QVERIFY(m_konf->Opcje.PokazSektory);
    QVERIFY(!m_konf->Opcje.PokazMaksima);
}

// The sheet follows the antennas and the choices by itself: nothing here asks it to be drawn
// after the first showing.
void TestArkuszOkna::rysujeZaZmianami() {
    m_okno = std::make_unique<ArkuszOkna>(*m_dok, *m_konf, *m_dm, *m_obszar, m_znaczniki,
                                          [this]() -> EdytorPunktuRecznego & { return m_edytor; });
    m_okno->Pokaz(2);
    const QImage pusty = pokazany();
    QCOMPARE(pusty, RysujArkusz(*m_dok, m_znaczniki));
    // Antennas while both choices are off: the sheet as it was.
    m_dok->UstawAnteny(instalacja({antena(90)}));
    QTest::qWait(20);
    QCOMPARE(pokazany(), pusty);
    m_okno->aPokazSektory->setChecked(true);
    QTRY_VERIFY(naWschod() > 50);
    QCOMPARE(naPoludnie(), 0);
    m_dok->UstawAnteny(instalacja({antena(180)}));
    QTRY_VERIFY(naPoludnie() > 50);
    QCOMPARE(naWschod(), 0);
    // The maximum where the estimate puts it, for the antennas of now.
    m_okno->aPokazMaksima->setChecked(true);
    const QPoint m180 = PikselNaAzymucie(*m_dok, 180, 195.3).toPoint();
    QTRY_VERIFY(ile(pokazany(), QRect(m180 - QPoint(2, 2), QSize(5, 5)), purpurowy) > 0);
    m_dok->UstawAnteny(instalacja({antena(90)}));
    const QPoint m90 = PikselNaAzymucie(*m_dok, 90, 195.3).toPoint();
    QTRY_VERIFY(ile(pokazany(), QRect(m90 - QPoint(2, 2), QSize(5, 5)), purpurowy) > 0);
    QCOMPARE(ile(pokazany(), QRect(m180 - QPoint(2, 2), QSize(5, 5)), purpurowy), 0);
    // Off again, and the antennas gone: the plain sheet, pixel for pixel.
    m_okno->aPokazSektory->setChecked(false);
    QTRY_COMPARE(naWschod(), 0);
    m_dok->UstawAnteny(Instalacja{});
    QTRY_COMPARE(pokazany(), pusty);
}

QTEST_MAIN(TestArkuszOkna)
#include "tst_arkuszokna.moc"
