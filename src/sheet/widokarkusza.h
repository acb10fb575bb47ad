#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The zoom of the sheet view: the displayed sheet is its picture scaled by `Z`. Every position
// the sheet area turns into picture pixels or back (the pointer, a click, the crop frame's edges,
// the spot the keyboard menu opens at) goes through here, so that the coordinates of a spot do not
// depend on the zoom it was clicked at. A view pixel shows the picture pixel under its centre, as
// the painting samples it: what the pointer is on is what is seen there.
struct SkalaWidoku {
    // Down to a 5 % view: an 8000 pixel sheet fits a 400 pixel high area.
    static constexpr double Min = 0.05;
    static constexpr double Max = 4.0;

    double Z = 1.0;

    // The picture pixel shown at the view pixel `widok` (view pixels counted from the picture's
    // top left corner), kept inside a picture of size `obraz`.
    QPoint NaObraz(QPoint widok, QSize obraz) const;
    // The view pixel that shows the centre of the picture pixel `piksel`.
    QPoint NaWidok(QPoint piksel) const;
    // The first view pixel at or right of (below) the picture's edge `x`: where a frame edge drawn
    // between picture pixels goes, and, for the picture's width, how wide the view of it is.
    int Krawedz(int x) const;
    // The view's size of a picture of `obraz`: at least one pixel each way for a picture that has
    // any.
    QSize Rozmiar(QSize obraz) const;
    // The crop frame's margins (picture pixels) as view pixels of a picture of `obraz`.
    QMargins Marginesy(const QMargins &m, QSize obraz) const;
    // The picture pixels that the view rectangle `widok` shows, with a pixel more each way that
    // smoothing reads (so that a rectangle painted alone matches the whole), for painting only
    // those.
    QRect ObszarObrazu(const QRect &widok, QSize obraz) const;
};

// The zoom steps, in per cent, that "Powiększ" and "Pomniejsz" go along.
inline constexpr int KrokiPowiekszenia[] = {5, 10, 15, 25, 33, 50, 67, 100, 150, 200, 300, 400};

// The zoom `kroki` steps above `z` (below for a negative count), within SkalaWidoku::Min to Max.
// A zoom between two steps (one that fits a sheet) goes to the neighbouring step first.
double KolejnePowiekszenie(double z, int kroki);

// "Dopasuj": the zoom at which the whole picture `obraz` fits in the view `widok`; not above 100 %
// (a small sheet is already whole, and its pixels stay sharp), not below the minimum.
double PowiekszenieDopasowane(QSize obraz, QSize widok);
