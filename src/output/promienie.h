#pragma once

#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QRgb>

class QImage;
class QPainter;

// Straight antialiased lines of one opaque colour with square caps, written straight into the
// rows of a 32-bit picture. A render draws some thirty rays of a thousand pixels and more, and
// the painter hands every pixel of their edges to its blender on its own; this draws the same
// pixels a row at a time. The coverage of each pixel is reckoned the way the painter's raster
// engine reckons it for a wide pen (corners on a 1/64 pixel grid, edges stepped in 16.16 fixed
// point row by row), so that a line comes out as the painter draws it, within one step in a
// channel.

// The picture a line drawn on `p` may be written into directly: the painter draws on a QImage
// of Format_RGB32 or Format_ARGB32_Premultiplied that nothing else shares, without a transform
// or clip, antialiased, at full opacity and with source-over. Null otherwise: draw through the
// painter then.
QImage *PlotnoLinii(QPainter &p);

// Draws `linia` `szerokosc` pixels wide (more than 0 and at most a few pixels) with square caps
// in the opaque colour `kolor` into `obraz`, as QPainter::drawLine with such a pen draws it on
// the device rectangle of `obraz`; a line of no length is the square of its caps. Returns false,
// having drawn nothing, where it cannot stand in for the painter: a picture of another format,
// coordinates that are not finite, or a band with an edge level on the engine's 1/64 pixel grid
// (a line within about half a degree of upright or level, whose end or side the engine draws
// from overflowing sums); draw that line through the painter.
bool RysujLinie(QImage &obraz, const QLineF &linia, double szerokosc, QRgb kolor);

// Draws `znak` (Format_ARGB32_Premultiplied) with its top left corner at `gdzie` into `obraz`
// (a picture PlotnoLinii gives) with source-over, as QPainter::drawImage draws it at a whole
// pixel without a transform; what falls off the picture is left out. False, having drawn
// nothing, for other formats: draw through the painter then.
bool NalozZnacznik(QImage &obraz, const QImage &znak, QPoint gdzie);

// Asks the memory for the pixels of `obszar` (cut to the picture) that are about to be drawn:
// each row of a small area lies in its own part of a large picture, and fetching the rows ahead,
// all at once, saves waiting for each when it is drawn. Changes nothing.
void Zawczasu(const QImage &obraz, const QRect &obszar);
