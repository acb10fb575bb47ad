#include "ramka.h"

#include "geo/geodezja.h"
#include "output/rysowanie.h"
#include "points/kopiowanie.h"
#include "shell/tekst.h"

#include <algorithm>

namespace {

QRect prostokat(int lewy, int gorny, int szer, int wys) {
    return QRect(lewy, gorny, std::max(0, szer), std::max(0, wys));
}

} // namespace

// Each axis is judged alone. With a width of 100, left 60 and right 40 add up to 100, so both
// become 0, while the top and bottom margins stay.
QMargins MarginesyUkladu(const QMargins &m, QSize obraz) {
    QMargins wynik(std::max(0, m.left()), std::max(0, m.top()), std::max(0, m.right()),
                   std::max(0, m.bottom()));
    if (wynik.left() + wynik.right() >= obraz.width()) {
        wynik.setLeft(0);
        wynik.setRight(0);
    }
    if (wynik.top() + wynik.bottom() >= obraz.height()) {
        wynik.setTop(0);
        wynik.setBottom(0);
    }
    return wynik;
}

UkladRamki UlozRamke(const QRect &obraz, const QMargins &m, QSize znacznik) {
    UkladRamki u;
    // R from its edges: left + left margin to right - right margin (exclusive right edge).
    const int lewy = obraz.x() + m.left();
    const int gorny = obraz.y() + m.top();
    const int prawy = obraz.x() + obraz.width() - m.right();
    const int dolny = obraz.y() + obraz.height() - m.bottom();
    const int w = std::max(0, prawy - lewy);
    const int h = std::max(0, dolny - gorny);
    u.Shape4 = QRect(lewy, gorny, w, h);
    // The clear square is four marker widths across: a 32-pixel marker in a frame 400 wide gives k
    // = 128 and a square from 136 to 264, counted from the frame's left edge.
    const int k = 4 * znacznik.width();
    const int qLewy = lewy + (w - k) / 2;
    const int qGorny = gorny + (h - k) / 2;
    const int qPrawy = lewy + (w + k) / 2;
    const int qDolny = gorny + (h + k) / 2;
    const int qWys = qDolny - qGorny;
    // The bands start 2 pixels inside the frame, off its outline, and the side bands share a pixel
    // row with the top and bottom ones. In a frame narrower than the square the side widths turn
    // negative, and prostokat makes them 0.
    u.Shape4Left = prostokat(lewy + 2, qGorny, qLewy - lewy - 2, qWys + 1);
    u.Shape4Top = prostokat(lewy + 2, gorny + 2, w - 4, qGorny - gorny - 1);
    u.Shape4Right = prostokat(qPrawy, qGorny, prawy - qPrawy - 2, qWys + 1);
    u.Shape4Bottom = prostokat(lewy + 2, qDolny, w - 4, dolny - qDolny - 2);
    u.btnPrzytnij = QPoint(lewy + 16, gorny + 16);
    u.Image2 = QPoint((w - znacznik.width()) / 2 + lewy, (h - znacznik.height()) / 2 + gorny);
    return u;
}

// The order of the tests settles the corners: top wins over both sides, right over bottom, and
// bottom over left.
int StrefaRamki(QPoint p, QSize ramka) {
    if (p.y() < 8)
        return 1;
    if (p.x() > ramka.width() - 8)
        return 2;
    if (p.y() > ramka.height() - 8)
        return 3;
    if (p.x() < 8)
        return 4;
    return 0;
}

QMargins PrzeciagnijKrawedz(const QMargins &marginesy, int strefa, QPoint p, QPoint ostatni,
                            int odPrawej, int odDolu, QSize obraz) {
    QMargins m = marginesy;
    const int minW = std::min(MinRamki, obraz.width());
    const int minH = std::min(MinRamki, obraz.height());
    switch (strefa) {
    case 1:
        // Frame coordinates move along with the top and left edges, so the distance from the press
        // point is only the step still to make. The upper limit is kept at 0 or more because
        // std::clamp needs its bounds in order.
        m.setTop(std::clamp(m.top() + p.y() - ostatni.y(), 0,
                            std::max(0, obraz.height() - m.bottom() - minH)));
        break;
    case 2:
        // The frame's origin stays put here, so the margin comes straight from the pointer.
        // Picture 400, left 20, pressed 4 pixels from the right edge, pointer now at 336: 400 - 20
        // - 336 - 4 = 40.
        m.setRight(std::clamp(obraz.width() - m.left() - p.x() - odPrawej, 0,
                              std::max(0, obraz.width() - m.left() - minW)));
        break;
    case 3:
        m.setBottom(std::clamp(obraz.height() - m.top() - p.y() - odDolu, 0,
                               std::max(0, obraz.height() - m.top() - minH)));
        break;
    case 4:
        m.setLeft(std::clamp(m.left() + p.x() - ostatni.x(), 0,
                             std::max(0, obraz.width() - m.right() - minW)));
        break;
    default:
        break;
    }
    return m;
}

QRect ObszarPrzyciecia(QSize obraz, const QMargins &marginesy) {
    const QMargins m = MarginesyUkladu(marginesy, obraz);
    const QRect s(m.left(), m.top(), obraz.width() - m.left() - m.right(),
                  obraz.height() - m.top() - m.bottom());
    return s.width() < 1 || s.height() < 1 ? QRect() : s;
}

QImage PrzytnijArkusz(const QImage &obraz, const QMargins &marginesy) {
    const QRect s = ObszarPrzyciecia(obraz.size(), marginesy);
    // This test must precede the copy: QImage::copy takes a null rectangle to mean the whole
    // picture.
    if (obraz.isNull() || s.isEmpty())
        return {};
    // The copy is separate from the picture, so overlapping areas cannot smear.
    return ObramujZrzut(obraz.copy(s));
}

QString TekstInfoPunktu(const TPunkt &p, int strefaPL2000) {
    return Formatuj("Azymut:  %d \r\n", p.Azymut) + Formatuj("Dystans: %d \r\n", p.Dystans) +
           Formatuj("%s  %s \r\n", WspolrzednaTekst(p.N), WspolrzednaTekst(p.E)) +
           Formatuj("%.7f  %.7f \r\n", NaStopnie(p.N), NaStopnie(p.E)) +
           WspolrzedneUkladow(p.N, p.E, strefaPL2000).join(QStringLiteral(" \r\n"));
}

QPoint MiejsceDymka(QPoint klik, QSize dymek, const QRect &ekran) {
    // Flipped to the other side, the balloon ends 4 pixels before the pointer.
    QPoint p = klik + OdsuniecieDymka;
    // Each axis flips on its own. On a screen 1920 wide, a click at x = 1800 with a balloon 200
    // wide would end at 2002, so it moves to 1596.
    if (p.x() + dymek.width() > ekran.x() + ekran.width())
        p.setX(klik.x() - 4 - dymek.width());
    if (p.y() + dymek.height() > ekran.y() + ekran.height())
        p.setY(klik.y() - 4 - dymek.height());
    // A balloon larger than the screen's area shows its top left part.
    p.setX(std::max(ekran.x(), std::min(p.x(), ekran.x() + ekran.width() - dymek.width())));
    p.setY(std::max(ekran.y(), std::min(p.y(), ekran.y() + ekran.height() - dymek.height())));
    return p;
}
