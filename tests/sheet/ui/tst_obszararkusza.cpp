#include "oknatestowe.h"
#include "sheet/ui/obszararkusza.h"

#include "../../bench/pomiar.h"
#include "sheet/ramka.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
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

// A wheel turn of `kat` eighths of a degree at `p` of `w`.
void kolko(QWidget *w, QPoint p, int kat, Qt::KeyboardModifiers klawisze) {
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, kat), Qt::NoButton,
                  klawisze, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A picture whose every pixel says where it is: red and green its column and row mod 256, blue
// their multiples of 256.
QImage obrazWspolrzednych(QSize rozmiar) {
    QImage obraz(rozmiar, QImage::Format_RGB32);
    for (int y = 0; y < rozmiar.height(); ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(obraz.scanLine(y));
        for (int x = 0; x < rozmiar.width(); ++x)
            wiersz[x] = qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8));
    }
    return obraz;
}

QPoint pikselZKoloru(QRgb k) {
    return {qRed(k) | ((qBlue(k) >> 4) << 8), qGreen(k) | ((qBlue(k) & 15) << 8)};
}

// How far, in picture pixels, the pixel a view pixel shows may be from one whose centre lies in
// it: none when enlarged; reduced, the pixels between are not shown at all.
int tolerancja(double z) {
    return z >= 1.0 ? 0 : int(std::ceil(0.5 / z));
}

// A window with the sheet area above a line edit, the area showing a 1000 x 800 picture.
struct OknoZObszarem {
    QWidget okno;
    ObszarArkusza *obszar = new ObszarArkusza(&okno);
    QLineEdit *pole = new QLineEdit(&okno);

    OknoZObszarem() {
        auto *uklad = new QVBoxLayout(&okno);
        uklad->addWidget(obszar);
        uklad->addWidget(pole);
        okno.resize(600, 400);
    }
    // Shown and active; false when it never is.
    bool pokaz() {
        okno.show();
        if (!QTest::qWaitForWindowActive(&okno))
            return false;
        QImage obraz(1000, 800, QImage::Format_RGB32);
        obraz.fill(Qt::darkGreen);
        obszar->pokazObraz(obraz);
        return true;
    }
};

void kolumnaPowiekszen(std::initializer_list<double> powiekszenia) {
    QTest::addColumn<double>("z");
    for (const double z : powiekszenia)
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(qRound(z * 100)))) << z;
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
    void klikPrzyPowiekszeniu_data();
    void klikPrzyPowiekszeniu();
    void ramkaPrzyPowiekszeniu_data();
    void ramkaPrzyPowiekszeniu();
    void przeciaganiePrzyPowiekszeniu();
    void powiekszenieKolkiem();
    void dopasujI100_data();
    void dopasujI100();
    void akcjePowiekszenia();
    void malowanieNiezalezneOdRozmiaru();
    void menuZKlawiatury_data();
    void menuZKlawiatury();
    void fokusKlikiemITabem();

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
    OknoZObszarem okno;
    QVERIFY(okno.pokaz());
    ObszarArkusza *obszar = okno.obszar;
    obszar->ustawMarginesy({});
    obszar->pokazRamke(true);
    // As the main window does: the crop, then the view without the frame.
    connect(obszar->btnPrzytnij(), &QPushButton::clicked, obszar,
            [obszar] { obszar->pokazRamke(false); });
    QTest::mouseClick(obszar->btnPrzytnij(), Qt::LeftButton);
    QVERIFY(!obszar->ramkaWidoczna());
    QCOMPARE(QApplication::focusWidget(), obszar);
}

// A click picks the picture pixel seen under the pointer, whatever the zoom: the pixel of the same
// spot of the map as at 100 %, to within half a view pixel where the view is reduced; enlarged,
// exactly the pixel the view shows there.
void TestObszarArkusza::klikPrzyPowiekszeniu_data() {
    kolumnaPowiekszen({0.25, 0.5, 2.0 / 3.0, 1.0, 1.5, 2.0, 4.0});
}

void TestObszarArkusza::klikPrzyPowiekszeniu() {
    QFETCH(double, z);
    m_obszar->pokazObraz(obrazWspolrzednych(QSize(1000, 800)));
    QWidget *obraz = m_obszar->Image1();
    const QList<QPoint> piksele{{123, 457}, {0, 0}, {999, 799}, {640, 3}};
    QList<QPoint> przy100;
    for (const QPoint &p : piksele) {
        mysz(obraz, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        przy100 << m_obszar->OstatniPunkt();
    }
    QCOMPARE(przy100, piksele);
    m_obszar->ustawPowiekszenie(z);
    QCOMPARE(m_obszar->Powiekszenie(), z);
    QCOMPARE(obraz->size(), QSize(qRound(1000 * z), qRound(800 * z)));
    for (qsizetype i = 0; i < piksele.size(); ++i) {
        // Where the view shows the pixel's centre.
        const QPoint widok(int((piksele[i].x() + 0.5) * z), int((piksele[i].y() + 0.5) * z));
        mysz(obraz, QEvent::MouseButtonPress, widok, Qt::LeftButton, Qt::LeftButton);
        const QPoint klik = m_obszar->OstatniPunkt();
        const QString opis = QStringLiteral("pixel %1,%2 clicked at %3,%4 gives %5,%6")
                                 .arg(piksele[i].x())
                                 .arg(piksele[i].y())
                                 .arg(widok.x())
                                 .arg(widok.y())
                                 .arg(klik.x())
                                 .arg(klik.y());
        const QPoint d = klik - przy100[i];
        QVERIFY2(std::abs(d.x()) <= tolerancja(z) && std::abs(d.y()) <= tolerancja(z),
                 qPrintable(opis));
        if (z >= 1.0) {
            const QRgb widac = obraz->grab(QRect(widok, QSize(1, 1))).toImage().pixel(0, 0);
            QCOMPARE(pikselZKoloru(widac), klik);
        }
    }
}

// The frame's edges dragged at another zoom: the margins are the picture's, the drag's length
// over the zoom, and the frame stands at them.
void TestObszarArkusza::ramkaPrzyPowiekszeniu_data() {
    kolumnaPowiekszen({0.5, 1.0 / 3.0, 2.0});
}

void TestObszarArkusza::ramkaPrzyPowiekszeniu() {
    QFETCH(double, z);
    m_obszar->ustawPowiekszenie(z);
    m_obszar->ustawMarginesy({});
    m_obszar->pokazRamke(true);
    connect(m_obszar.get(), &ObszarArkusza::marginesyZmienione, m_obszar.get(),
            &ObszarArkusza::ustawMarginesy);
    QWidget *ramka = m_obszar->Shape4();
    QCOMPARE(ramka->geometry(), m_obszar->Image1()->geometry());
    // The left edge 50 view pixels to the right.
    mysz(ramka, QEvent::MouseMove, {3, 100}, Qt::NoButton, Qt::NoButton);
    mysz(ramka, QEvent::MouseButtonPress, {3, 100}, Qt::LeftButton, Qt::LeftButton);
    mysz(ramka, QEvent::MouseMove, {53, 100}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_obszar->Marginesy(), QMargins(qRound(50 / z), 0, 0, 0));
    // The right edge 40 view pixels to the left.
    const int prawa = ramka->width() - 3;
    mysz(ramka, QEvent::MouseMove, {prawa, 100}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(ramka->cursor().shape(), Qt::SplitHCursor);
    mysz(ramka, QEvent::MouseButtonPress, {prawa, 100}, Qt::LeftButton, Qt::LeftButton);
    mysz(ramka, QEvent::MouseMove, {prawa - 40, 100}, Qt::NoButton, Qt::LeftButton);
    const QMargins m(qRound(50 / z), 0, qRound(40 / z), 0);
    QCOMPARE(m_obszar->Marginesy(), m);
    const SkalaWidoku skala{z};
    QCOMPARE(ramka->geometry(),
             m_obszar->Image1()->geometry() - skala.Marginesy(m, QSize(1000, 800)));
    // The frame ends where the view shows the last pixel inside it.
    const QPoint wnetrze = ramka->geometry().topRight() - m_obszar->Image1()->pos();
    QCOMPARE(skala.NaObraz(wnetrze, QSize(1000, 800)).x() < 1000 - m.right(), true);
    QCOMPARE(skala.NaObraz(wnetrze + QPoint(1, 0), QSize(1000, 800)).x() >= 1000 - m.right(), true);
}

// A right drag at 200 %: the view moves by the pointer's view pixels, the grabbed spot of the
// picture stays under the pointer and is the spot the commands use.
void TestObszarArkusza::przeciaganiePrzyPowiekszeniu() {
    m_obszar->ustawPowiekszenie(2.0);
    m_obszar->horizontalScrollBar()->setValue(0);
    QWidget *obraz = m_obszar->Image1();
    mysz(obraz, QEvent::MouseMove, {301, 201}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_obszar->OstatniPunkt(), QPoint(150, 100));
    mysz(obraz, QEvent::MouseButtonPress, {301, 201}, Qt::RightButton, Qt::RightButton);
    // Past the threshold the drag starts where the pointer is.
    mysz(obraz, QEvent::MouseMove, {281, 201}, Qt::NoButton, Qt::RightButton);
    QVERIFY(m_obszar->Przeciaganie());
    QCOMPARE(m_obszar->OstatniPunkt(), QPoint(140, 100));
    const QPoint ekran = obraz->mapToGlobal(QPoint(241, 201));
    mysz(obraz, QEvent::MouseMove, {241, 201}, Qt::NoButton, Qt::RightButton);
    QCOMPARE(m_obszar->horizontalScrollBar()->value(), 40);
    QCOMPARE(m_obszar->OstatniPunkt(), QPoint(140, 100));
    QCOMPARE(SkalaWidoku{2.0}.NaObraz(obraz->mapFromGlobal(ekran), QSize(1000, 800)),
             QPoint(140, 100));
}

// Ctrl with the wheel zooms a step a notch, about the point under the pointer; a fine wheel adds
// up to a notch; without Ctrl the wheel scrolls.
void TestObszarArkusza::powiekszenieKolkiem() {
    // At the viewport, where a wheel turn over the picture ends up.
    QWidget *obraz = m_obszar->Image1();
    QWidget *widok = m_obszar->viewport();
    QSignalSpy zmiany(m_obszar.get(), &ObszarArkusza::powiekszenieZmienione);
    m_obszar->horizontalScrollBar()->setValue(100);
    m_obszar->verticalScrollBar()->setValue(100);
    const QPoint wskaznik = obraz->mapToGlobal(QPoint(300, 250));
    const auto podWskaznikiem = [&] {
        return SkalaWidoku{m_obszar->Powiekszenie()}.NaObraz(obraz->mapFromGlobal(wskaznik),
                                                             QSize(1000, 800));
    };
    const QPoint przed = podWskaznikiem();
    kolko(widok, widok->mapFromGlobal(wskaznik), 120, Qt::ControlModifier);
    QCOMPARE(m_obszar->Powiekszenie(), 1.5);
    QCOMPARE(zmiany.size(), 1);
    QVERIFY2(
        (podWskaznikiem() - przed).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(podWskaznikiem().x()).arg(podWskaznikiem().y())));
    kolko(widok, widok->mapFromGlobal(wskaznik), -240, Qt::ControlModifier);
    QCOMPARE(m_obszar->Powiekszenie(), 0.67);
    QVERIFY((podWskaznikiem() - przed).manhattanLength() <= 4);
    for (int i = 0; i < 3; ++i)
        kolko(widok, widok->mapFromGlobal(wskaznik), 40, Qt::ControlModifier);
    QCOMPARE(m_obszar->Powiekszenie(), 1.0);
    QCOMPARE(zmiany.size(), 3);
    const int pion = m_obszar->verticalScrollBar()->value();
    kolko(widok, widok->mapFromGlobal(wskaznik), -120, Qt::NoModifier);
    QCOMPARE(m_obszar->Powiekszenie(), 1.0);
    QVERIFY(m_obszar->verticalScrollBar()->value() > pion);
}

// "Dopasuj" shows the whole sheet, filling the area along one side, without scroll bars; "100 %"
// shows it at its size. A sheet smaller than the area stays at 100 %.
void TestObszarArkusza::dopasujI100_data() {
    QTest::addColumn<QSize>("rozmiar");
    QTest::newRow("wide") << QSize(3000, 1000);
    QTest::newRow("tall") << QSize(1000, 3000);
    QTest::newRow("8000 x 8000") << QSize(8000, 8000);
    QTest::newRow("small") << QSize(300, 200);
}

void TestObszarArkusza::dopasujI100() {
    QFETCH(QSize, rozmiar);
    QImage obraz(rozmiar, QImage::Format_RGB32);
    obraz.fill(Qt::darkGreen);
    m_obszar->pokazObraz(obraz);
    m_obszar->Dopasuj();
    const QSize widok = m_obszar->viewport()->size();
    const QSize pokazany = m_obszar->Image1()->size();
    QVERIFY2(pokazany.width() <= widok.width() && pokazany.height() <= widok.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(pokazany.width())
                            .arg(pokazany.height())
                            .arg(widok.width())
                            .arg(widok.height())));
    QVERIFY(!m_obszar->horizontalScrollBar()->isVisible());
    QVERIFY(!m_obszar->verticalScrollBar()->isVisible());
    if (rozmiar.width() > widok.width() || rozmiar.height() > widok.height())
        QVERIFY(pokazany.width() == widok.width() || pokazany.height() == widok.height());
    else
        QCOMPARE(pokazany, rozmiar);
    // Centred, as any sheet smaller than the area.
    QVERIFY((m_obszar->Image1()->geometry().center() - QRect(QPoint(), widok).center())
                .manhattanLength() <= 2);
    m_obszar->Rzeczywisty();
    QCOMPARE(m_obszar->Powiekszenie(), 1.0);
    QCOMPARE(m_obszar->Image1()->size(), rozmiar);
}

// The window's zoom commands run the sheet's zoom and are there only while the sheet is in view:
// "Powiększ" ends at the top, "Pomniejsz" at the bottom.
void TestObszarArkusza::akcjePowiekszenia() {
    QAction powieksz, pomniejsz, dopasuj, rzeczywisty;
    m_obszar->ustawAkcjePowiekszenia({&powieksz, &pomniejsz, &dopasuj, &rzeczywisty});
    const QList<QAction *> akcje{&powieksz, &pomniejsz, &dopasuj, &rzeczywisty};
    for (QAction *a : akcje)
        QVERIFY(a->isEnabled());
    pomniejsz.trigger();
    QCOMPARE(m_obszar->Powiekszenie(), 0.67);
    powieksz.trigger();
    powieksz.trigger();
    QCOMPARE(m_obszar->Powiekszenie(), 1.5);
    rzeczywisty.trigger();
    QCOMPARE(m_obszar->Powiekszenie(), 1.0);
    dopasuj.trigger();
    QCOMPARE(m_obszar->Powiekszenie(),
             PowiekszenieDopasowane(QSize(1000, 800), m_obszar->maximumViewportSize()));
    m_obszar->ustawPowiekszenie(SkalaWidoku::Max);
    QVERIFY(!powieksz.isEnabled());
    QVERIFY(pomniejsz.isEnabled());
    m_obszar->ustawPowiekszenie(SkalaWidoku::Min);
    QVERIFY(powieksz.isEnabled());
    QVERIFY(!pomniejsz.isEnabled());
    m_obszar->hide();
    for (QAction *a : akcje)
        QVERIFY(!a->isEnabled());
    m_obszar->show();
    QVERIFY(dopasuj.isEnabled() && rzeczywisty.isEnabled() && powieksz.isEnabled());
}

// A paint of the view costs what the view shows, not what the sheet holds: a sheet 16 times the
// pixels, shown at the same zoom in the same area, paints in about the same time.
void TestObszarArkusza::malowanieNiezalezneOdRozmiaru() {
    const auto czas = [this](int bok) {
        QImage obraz(bok, bok, QImage::Format_RGB32);
        obraz.fill(Qt::darkGreen);
        m_obszar->pokazObraz(obraz);
        m_obszar->ustawPowiekszenie(0.67);
        m_obszar->horizontalScrollBar()->setValue(m_obszar->horizontalScrollBar()->maximum() / 2);
        return najlepszyCzas(5, [this] { m_obszar->viewport()->grab(); });
    };
    const double maly = czas(1000);
    const double duzy = czas(4000);
    QVERIFY2(duzy < 3 * maly + 0.5, qPrintable(QStringLiteral("%1 ms for 1000 x 1000, %2 ms for "
                                                              "4000 x 4000")
                                                   .arg(maly)
                                                   .arg(duzy)));
}

// The sheet's menu from the keyboard: Shift+F10, or the Menu key (which comes as a keyboard
// context menu event), opens it at the spot the commands will use, brought into view: the
// pointer's last spot on the sheet, or without one the reference pixel (the centre when not
// told). A mouse's context menu event opens nothing: the right click has done it.
void TestObszarArkusza::menuZKlawiatury_data() {
    QTest::addColumn<int>("sposob"); // 0 Shift+F10, 1 the Menu key, 2 the mouse's event, 3 F10
    QTest::addColumn<double>("z");
    QTest::addColumn<QPoint>("odniesienie"); // (-1, -1): none given
    QTest::addColumn<QPoint>("wskaznik");    // (-1, -1): the pointer has not been on the sheet
    QTest::addColumn<QPoint>("punkt");
    const QPoint brak(-1, -1);
    QTest::newRow("Shift+F10, no pointer spot: the reference pixel, scrolled into view")
        << 0 << 1.0 << QPoint(900, 700) << brak << QPoint(900, 700);
    QTest::newRow("Shift+F10, nothing told: the centre")
        << 0 << 1.0 << brak << brak << QPoint(500, 400);
    QTest::newRow("Shift+F10 at the pointer's spot")
        << 0 << 1.0 << QPoint(900, 700) << QPoint(120, 80) << QPoint(120, 80);
    QTest::newRow("the Menu key at the pointer's spot, 200 %")
        << 1 << 2.0 << QPoint(900, 700) << QPoint(241, 161) << QPoint(120, 80);
    QTest::newRow("the Menu key at the reference pixel, 50 %")
        << 1 << 0.5 << QPoint(900, 700) << brak << QPoint(900, 700);
    QTest::newRow("the mouse's context menu event") << 2 << 1.0 << brak << brak << QPoint();
    QTest::newRow("F10 alone") << 3 << 1.0 << brak << brak << QPoint();
}

void TestObszarArkusza::menuZKlawiatury() {
    QFETCH(int, sposob);
    QFETCH(double, z);
    QFETCH(QPoint, odniesienie);
    QFETCH(QPoint, wskaznik);
    QFETCH(QPoint, punkt);
    QWidget *obraz = m_obszar->Image1();
    if (odniesienie != QPoint(-1, -1)) {
        // A spot on the sheet before: the new sheet forgets it.
        mysz(obraz, QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::NoButton);
        QVERIFY(m_obszar->MaPunktWskaznika());
        m_obszar->ustawOdniesienie(odniesienie);
        QVERIFY(!m_obszar->MaPunktWskaznika());
    }
    m_obszar->ustawPowiekszenie(z);
    if (wskaznik != QPoint(-1, -1))
        mysz(obraz, QEvent::MouseMove, wskaznik, Qt::NoButton, Qt::NoButton);
    m_obszar->horizontalScrollBar()->setValue(0);
    m_obszar->verticalScrollBar()->setValue(0);
    QSignalSpy menu(m_obszar.get(), &ObszarArkusza::menuZadane);
    if (sposob == 0) {
        QTest::keyClick(m_obszar.get(), Qt::Key_F10, Qt::ShiftModifier);
    } else if (sposob == 3) {
        QTest::keyClick(m_obszar.get(), Qt::Key_F10);
    } else {
        const QPoint p = m_obszar->rect().center();
        QContextMenuEvent e(sposob == 1 ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, p,
                            m_obszar->mapToGlobal(p));
        QApplication::sendEvent(m_obszar.get(), &e);
    }
    if (sposob >= 2) {
        QCOMPARE(menu.size(), 0);
        return;
    }
    QCOMPARE(menu.size(), 1);
    QCOMPARE(m_obszar->OstatniPunkt(), punkt);
    const QPoint ekran = menu.at(0).at(0).toPoint();
    const QPoint d = SkalaWidoku{z}.NaObraz(obraz->mapFromGlobal(ekran), QSize(1000, 800)) - punkt;
    QVERIFY(std::abs(d.x()) <= tolerancja(z) && std::abs(d.y()) <= tolerancja(z));
    QVERIFY(QRect(m_obszar->viewport()->mapToGlobal(QPoint(0, 0)), m_obszar->viewport()->size())
                .contains(ekran));
    // The balloon of the menu's "Pokaż współrzędne punktu" goes there too.
    QCOMPARE(m_obszar->PunktKlikniecia(), ekran);
}

// The sheet takes the keyboard from Tab and from a click on the picture, so that its keys (the
// arrows, the menu) work.
void TestObszarArkusza::fokusKlikiemITabem() {
    m_obszar.reset();
    OknoZObszarem okno;
    QVERIFY(okno.pokaz());
    ObszarArkusza *obszar = okno.obszar;
    QLineEdit *pole = okno.pole;
    pole->setFocus();
    QTest::keyClick(pole, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), obszar);
    pole->setFocus();
    QTest::mouseClick(obszar->Image1(), Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(QApplication::focusWidget(), obszar);
}

QTEST_MAIN(TestObszarArkusza)
#include "tst_obszararkusza.moc"
