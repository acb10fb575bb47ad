#include "oknatestowe.h"
#include "sheet/ui/obszararkusza.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// A mouse event with the buttons held, as a real drag delivers them.
void mysz(QWidget *w, QEvent::Type typ, QPoint p, Qt::MouseButton przycisk,
          Qt::MouseButtons wcisniete) {
    QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), przycisk, wcisniete, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

class TestObszarArkusza : public QObject {
    Q_OBJECT
private slots:
    void init();
    void mniejszyObrazWysrodkowany();
    void przeciaganieKrawedzi();
    void prawyKlikBezPrzeciagania();
    void przeciaganiePrawymPrzewija();
    void lewyKlik();

private:
    std::unique_ptr<ObszarArkusza> m_obszar;
};

void TestObszarArkusza::init() {
    m_obszar = std::make_unique<ObszarArkusza>();
    m_obszar->resize(600, 400);
    m_obszar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_obszar.get()));
    QImage obraz(1000, 800, QImage::Format_RGB32);
    obraz.fill(Qt::darkGreen);
    m_obszar->pokazObraz(obraz);
}

void TestObszarArkusza::mniejszyObrazWysrodkowany() {
    QImage maly(200, 100, QImage::Format_RGB32);
    maly.fill(Qt::white);
    m_obszar->pokazObraz(maly);
    const QSize widok = m_obszar->viewport()->size();
    QCOMPARE(m_obszar->Image1()->pos(),
             QPoint((widok.width() - 200) / 2, (widok.height() - 100) / 2));
    m_obszar->ustawMarginesy({});
    m_obszar->pokazRamke(true);
    QCOMPARE(m_obszar->Shape4()->geometry(), m_obszar->Image1()->geometry());
}

// The left edge dragged 50 pixels to the right: the left margin grows by 50. The area offers the
// new margins; they show once the owner of the setting takes them, as the main window does.
void TestObszarArkusza::przeciaganieKrawedzi() {
    m_obszar->ustawMarginesy({});
    m_obszar->pokazRamke(true);
    QSignalSpy zmiany(m_obszar.get(), &ObszarArkusza::marginesyZmienione);
    connect(m_obszar.get(), &ObszarArkusza::marginesyZmienione, m_obszar.get(),
            &ObszarArkusza::ustawMarginesy);
    QWidget *ramka = m_obszar->Shape4();
    const QRect przed = ramka->geometry();
    mysz(ramka, QEvent::MouseMove, {3, 300}, Qt::NoButton, Qt::NoButton); // picks the left zone
    QCOMPARE(ramka->cursor().shape(), Qt::SplitHCursor);
    mysz(ramka, QEvent::MouseButtonPress, {3, 300}, Qt::LeftButton, Qt::LeftButton);
    mysz(ramka, QEvent::MouseMove, {53, 300}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_obszar->Marginesy(), QMargins(50, 0, 0, 0));
    QCOMPARE(ramka->geometry(), przed.adjusted(50, 0, 0, 0));
    QCOMPARE(zmiany.size(), 1);
    QCOMPARE(zmiany.at(0).at(0).value<QMargins>(), QMargins(50, 0, 0, 0));
    // Inside the frame nothing moves.
    mysz(ramka, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    mysz(ramka, QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    mysz(ramka, QEvent::MouseMove, {350, 320}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_obszar->Marginesy(), QMargins(50, 0, 0, 0));
    QCOMPARE(zmiany.size(), 1);
    QVERIFY(m_obszar->btnPrzytnij()->isVisible());
}

void TestObszarArkusza::prawyKlikBezPrzeciagania() {
    QSignalSpy menu(m_obszar.get(), &ObszarArkusza::menuZadane);
    QWidget *obraz = m_obszar->Image1();
    mysz(obraz, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    mysz(obraz, QEvent::MouseMove, {102, 101}, Qt::NoButton, Qt::RightButton);
    mysz(obraz, QEvent::MouseButtonRelease, {102, 101}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(menu.size(), 1);
    QCOMPARE(menu.at(0).at(0).toPoint(), obraz->mapToGlobal(QPoint(100, 100)));
    QCOMPARE(m_obszar->OstatniPunkt(), QPoint(102, 101));
}

void TestObszarArkusza::przeciaganiePrawymPrzewija() {
    QSignalSpy menu(m_obszar.get(), &ObszarArkusza::menuZadane);
    QWidget *obraz = m_obszar->Image1();
    const int prog = QApplication::startDragDistance();
    m_obszar->horizontalScrollBar()->setValue(200);
    mysz(obraz, QEvent::MouseButtonPress, {300, 200}, Qt::RightButton, Qt::RightButton);
    // Past the threshold the drag starts; from then on the picture follows the pointer.
    mysz(obraz, QEvent::MouseMove, {300 - prog - 5, 200}, Qt::NoButton, Qt::RightButton);
    QVERIFY(m_obszar->Przeciaganie());
    const QPoint kotwica = m_obszar->OstatniPunkt();
    mysz(obraz, QEvent::MouseMove, kotwica - QPoint(40, 0), Qt::NoButton, Qt::RightButton);
    QCOMPARE(m_obszar->horizontalScrollBar()->value(), 240);
    mysz(obraz, QEvent::MouseButtonRelease, kotwica, Qt::RightButton, Qt::NoButton);
    QCOMPARE(menu.size(), 0);
    QVERIFY(!m_obszar->Przeciaganie());
}

void TestObszarArkusza::lewyKlik() {
    QSignalSpy lewy(m_obszar.get(), &ObszarArkusza::nacisnietyLewy);
    QSignalSpy inny(m_obszar.get(), &ObszarArkusza::nacisnietyInny);
    mysz(m_obszar->Image1(), QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
    mysz(m_obszar->Image1(), QEvent::MouseButtonPress, {10, 20}, Qt::MiddleButton,
         Qt::MiddleButton);
    QCOMPARE(lewy.size(), 1);
    QCOMPARE(inny.size(), 1);
    QCOMPARE(m_obszar->OstatniPunkt(), QPoint(10, 20));
}

QTEST_MAIN(TestObszarArkusza)
#include "tst_obszararkusza.moc"
