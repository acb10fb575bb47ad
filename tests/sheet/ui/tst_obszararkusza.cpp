#include "oknatestowe.h"
#include "sheet/ui/obszararkusza.h"

#include "sheet/ramka.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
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
    void progPrzeciagania_data();
    void progPrzeciagania();
    void przeciaganiePrawymPrzewija();
    void lewyKlik();
    void dymekObokWskaznika();
    void dymekPrzyOpuszczeniu_data();
    void dymekPrzyOpuszczeniu();
    void dymekZnika();
    void tloIPrzycisk();
    void fokusPoPrzycieciu();
    void przerysowanieWMiejscu();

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

// A redraw gets the picture the sheet holds: drawn over in place it keeps its memory, a copy
// taken from the sheet before keeps what it showed, and a picture of another size resizes the
// sheet.
void TestObszarArkusza::przerysowanieWMiejscu() {
    const uchar *pamiec = m_obszar->pokazanyObraz().constBits();
    m_obszar->przerysujObraz([](QImage &obraz) {
        QCOMPARE(obraz.size(), QSize(1000, 800));
        obraz.fill(Qt::red);
    });
    QCOMPARE(m_obszar->pokazanyObraz().constBits(), pamiec);
    QCOMPARE(m_obszar->pokazanyObraz().pixel(10, 10), qRgb(255, 0, 0));
    QCOMPARE(m_obszar->Image1()->size(), QSize(1000, 800));
    QCOMPARE(m_obszar->Image1()->grab().toImage().pixel(10, 10), qRgb(255, 0, 0));

    const QImage zapisany = m_obszar->pokazanyObraz();
    m_obszar->przerysujObraz([](QImage &obraz) { obraz.fill(Qt::blue); });
    QCOMPARE(zapisany.pixel(10, 10), qRgb(255, 0, 0));
    QCOMPARE(m_obszar->Image1()->grab().toImage().pixel(10, 10), qRgb(0, 0, 255));

    m_obszar->przerysujObraz([](QImage &obraz) {
        obraz = QImage(300, 200, QImage::Format_RGB32);
        obraz.fill(Qt::white);
    });
    QCOMPARE(m_obszar->Image1()->size(), QSize(300, 200));
    const QSize widok = m_obszar->viewport()->size();
    QCOMPARE(m_obszar->Image1()->pos(),
             QPoint((widok.width() - 300) / 2, (widok.height() - 200) / 2));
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

// A right press and a move: farther than 5 pixels from the press point starts a drag (no menu on
// release), up to 5 is still a click that opens the menu.
void TestObszarArkusza::progPrzeciagania_data() {
    QTest::addColumn<QPoint>("ruch");
    QTest::addColumn<bool>("przeciaganie");
    QTest::newRow("3 pixels: menu") << QPoint(3, 0) << false;
    QTest::newRow("5 pixels: menu") << QPoint(0, -5) << false;
    QTest::newRow("4, 3 diagonally is 5: menu") << QPoint(4, 3) << false;
    QTest::newRow("6 pixels: drag") << QPoint(-6, 0) << true;
    QTest::newRow("4, 4 diagonally is 5.66, cut to 5: menu") << QPoint(4, 4) << false;
    QTest::newRow("5, 4 diagonally is 6.4: drag") << QPoint(5, -4) << true;
    QTest::newRow("20 pixels: drag") << QPoint(0, 20) << true;
}

void TestObszarArkusza::progPrzeciagania() {
    QFETCH(QPoint, ruch);
    QFETCH(bool, przeciaganie);
    QSignalSpy menu(m_obszar.get(), &ObszarArkusza::menuZadane);
    QWidget *obraz = m_obszar->Image1();
    const QPoint nacisk(300, 200);
    mysz(obraz, QEvent::MouseButtonPress, nacisk, Qt::RightButton, Qt::RightButton);
    mysz(obraz, QEvent::MouseMove, nacisk + ruch, Qt::NoButton, Qt::RightButton);
    QCOMPARE(m_obszar->Przeciaganie(), przeciaganie);
    mysz(obraz, QEvent::MouseButtonRelease, nacisk + ruch, Qt::RightButton, Qt::NoButton);
    QCOMPARE(menu.size(), przeciaganie ? 0 : 1);
}

void TestObszarArkusza::przeciaganiePrawymPrzewija() {
    QSignalSpy menu(m_obszar.get(), &ObszarArkusza::menuZadane);
    QWidget *obraz = m_obszar->Image1();
    const int prog = ObszarArkusza::ProgPrzeciagania;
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

// The balloon stands below and right of the click, clear of the pointer, as a tool tip does, and
// on the screen also for a click in the screen's bottom right corner.
void TestObszarArkusza::dymekObokWskaznika() {
    const QString tekst = QStringLiteral("Azymut:  90 \r\nDystans: 120 \r\nN  E \r\n1  2");
    QLabel *dymek = m_obszar->BalloonHint1();
    const QRect ekran = m_obszar->screen()->availableGeometry();
    for (const QPoint klik :
         {m_obszar->Image1()->mapToGlobal(QPoint(100, 100)), ekran.bottomRight() - QPoint(3, 3)}) {
        m_obszar->pokazDymek(tekst, klik);
        QVERIFY(dymek->isVisible());
        QCOMPARE(dymek->text(), tekst);
        const QRect g = dymek->frameGeometry();
        QCOMPARE(g.topLeft(), MiejsceDymka(klik, g.size(), ekran));
        QVERIFY2(!g.contains(klik), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(g.x())
                                                   .arg(g.y())
                                                   .arg(g.width())
                                                   .arg(g.height())));
        QVERIFY(ekran.contains(g));
    }
    // Away from the edges: below and right of the pointer.
    const QPoint klik = m_obszar->Image1()->mapToGlobal(QPoint(100, 100));
    m_obszar->pokazDymek(tekst, klik);
    QVERIFY(dymek->x() > klik.x() && dymek->y() > klik.y());
}

// A leave reaches the picture also when a window opens under the pointer: the balloon stays while
// the pointer is still over the picture, and goes when it is really off it.
void TestObszarArkusza::dymekPrzyOpuszczeniu_data() {
    QTest::addColumn<int>("gdzie");
    QTest::addColumn<bool>("zostaje");
    QTest::newRow("pointer still on the picture") << 0 << true;
    QTest::newRow("a tool tip window opened under the pointer") << 1 << true;
    QTest::newRow("pointer on the crop frame over the picture") << 2 << false;
    QTest::newRow("pointer off the sheet") << 3 << false;
}

void TestObszarArkusza::dymekPrzyOpuszczeniu() {
    QFETCH(int, gdzie);
    QFETCH(bool, zostaje);
    QWidget *obraz = m_obszar->Image1();
    const QPoint klik = obraz->mapToGlobal(QPoint(100, 100));
    QLabel podpowiedz(QStringLiteral("podpowiedź"), nullptr, Qt::ToolTip);
    if (gdzie == 1) {
        podpowiedz.move(klik - QPoint(5, 5));
        podpowiedz.show();
        QVERIFY(QTest::qWaitForWindowExposed(&podpowiedz));
    } else if (gdzie == 2) {
        m_obszar->ustawMarginesy({});
        m_obszar->pokazRamke(true);
    }
    QCursor::setPos(gdzie == 3 ? m_obszar->mapToGlobal(QPoint(m_obszar->width() + 40, 10)) : klik);
    QCoreApplication::processEvents();
    QCOMPARE(QCursor::pos(),
             gdzie == 3 ? m_obszar->mapToGlobal(QPoint(m_obszar->width() + 40, 10)) : klik);
    m_obszar->pokazDymek(QStringLiteral("Azymut:  135"), klik);
    QSignalSpy opuszczony(m_obszar.get(), &ObszarArkusza::opuszczony);
    QEvent wyjscie(QEvent::Leave);
    QApplication::sendEvent(obraz, &wyjscie);
    QCOMPARE(m_obszar->BalloonHint1()->isVisible(), zostaje);
    QCOMPARE(opuszczony.isEmpty(), zostaje);
}

// A scroll, a resize, any press on the picture and hiding the area take the balloon away.
void TestObszarArkusza::dymekZnika() {
    QLabel *dymek = m_obszar->BalloonHint1();
    const QPoint klik = m_obszar->Image1()->mapToGlobal(QPoint(50, 50));
    m_obszar->pokazDymek(QStringLiteral("a"), klik);
    m_obszar->verticalScrollBar()->setValue(m_obszar->verticalScrollBar()->value() + 30);
    QVERIFY(!dymek->isVisible());
    m_obszar->pokazDymek(QStringLiteral("b"), klik);
    m_obszar->resize(m_obszar->size() - QSize(20, 20));
    QVERIFY(!dymek->isVisible());
    m_obszar->pokazDymek(QStringLiteral("c"), klik);
    mysz(m_obszar->Image1(), QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    QVERIFY(!dymek->isVisible());
    m_obszar->pokazDymek(QStringLiteral("d"), klik);
    m_obszar->hide();
    QVERIFY(!dymek->isVisible());
}

// Silver around a sheet smaller than the area; the crop button 153 x 25 whatever its caption.
void TestObszarArkusza::tloIPrzycisk() {
    QImage maly(200, 100, QImage::Format_RGB32);
    maly.fill(Qt::white);
    m_obszar->pokazObraz(maly);
    const QImage widok = m_obszar->grab().toImage();
    QCOMPARE(widok.pixel(5, 5), qRgb(192, 192, 192));
    QCOMPARE(widok.pixel(m_obszar->Image1()->geometry().center()), qRgb(255, 255, 255));
    m_obszar->btnPrzytnij()->setText(QStringLiteral("Przytnij wg ramki"));
    m_obszar->ustawMarginesy({});
    m_obszar->pokazRamke(true);
    QCOMPARE(m_obszar->btnPrzytnij()->size(), QSize(153, 25));
}

// The crop button takes the focus when it is clicked and goes with the frame: the focus then
// stays on the sheet, not on the next control along the tab chain.
void TestObszarArkusza::fokusPoPrzycieciu() {
    m_obszar.reset();
    QWidget okno;
    auto *uklad = new QVBoxLayout(&okno);
    auto *obszar = new ObszarArkusza(&okno);
    uklad->addWidget(obszar);
    uklad->addWidget(new QLineEdit(&okno));
    okno.resize(600, 400);
    okno.show();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    QImage obraz(1000, 800, QImage::Format_RGB32);
    obraz.fill(Qt::darkGreen);
    obszar->pokazObraz(obraz);
    obszar->ustawMarginesy({});
    obszar->pokazRamke(true);
    // As the main window does: the crop, then the view without the frame.
    connect(obszar->btnPrzytnij(), &QPushButton::clicked, obszar,
            [obszar] { obszar->pokazRamke(false); });
    QTest::mouseClick(obszar->btnPrzytnij(), Qt::LeftButton);
    QVERIFY(!obszar->ramkaWidoczna());
    QCOMPARE(QApplication::focusWidget(), obszar);
}

QTEST_MAIN(TestObszarArkusza)
#include "tst_obszararkusza.moc"
