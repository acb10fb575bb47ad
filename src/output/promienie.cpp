#include "promienie.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// 16.16 fixed point, in 64 bits so that a slope of a nearly flat edge does not overflow.
using Staly = std::int64_t;
constexpr Staly kJeden = 1 << 16;

Staly naStaly(double x) {
    // Cut toward zero, saturated: a slope of a flat edge is "infinite" (1e20).
    const double t = x * double(kJeden);
    if (!(t < 9.2e18))
        return t != t ? 0 : std::numeric_limits<Staly>::max();
    if (!(t > -9.2e18))
        return std::numeric_limits<Staly>::min();
    return Staly(t);
}

Staly zCalkowitej(int i) {
    return Staly(i) * kJeden;
}

int calkowita(Staly x) {
    return int(x >> 16);
}

Staly iloczyn(Staly a, Staly b) {
    return Staly((a * b) >> 16);
}

// Division where 0 gives a number far outside any pixel, as the stepping below expects.
double iloraz(double x, double y) {
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

// Whether two coordinates are within one 1/64 pixel step (as the engine compares them).
bool blisko(double a, double b) {
    return int((b - a) * 64.) == 0;
}

QPointF doSiatki(const QPointF &p) {
    return {std::floor(p.x() * 64) * (1 / 64.0), std::floor(p.y() * 64) * (1 / 64.0)};
}

// How many rows ahead of the one being drawn the pixels are asked for.
constexpr int kWyprzedzenie = 8;

// Each channel of `x` times `a` / 255, rounded as the painter rounds it.
quint32 razy(quint32 x, quint32 a) {
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return quint32(t) | quint32(t >> 24);
}

// Writes the rows of one picture; coverage in 0..255 as the engine's spans carry it (a byte).
class Piksele {
public:
    Piksele(QImage &obraz, QRgb kolor)
        : m_bity(obraz.bits()), m_wiersz(obraz.bytesPerLine()), m_kolor(kolor) {}

    void odcinek(int x, int dlugosc, int y, int pokrycie) {
        if (pokrycie == 0 || dlugosc <= 0)
            return;
        const quint32 p = quint32(pokrycie) & 0xff; // a span keeps its coverage in a byte
        quint32 *w = reinterpret_cast<quint32 *>(m_bity + qsizetype(y) * m_wiersz) + x;
        if (p == 255) {
            std::fill(w, w + dlugosc, m_kolor);
            return;
        }
        const quint32 c = razy(m_kolor, p);
        for (int i = 0; i < dlugosc; ++i)
            w[i] = c + razy(w[i], 255 - p);
    }

    // Asks for the pixel (x, y), inside the picture, before it is drawn: the rows far apart in
    // memory are read from it one after another, and waiting for each in turn costs more than
    // the drawing.
    void zawczasu(int x, int y) const {
#if defined(__GNUC__)
        __builtin_prefetch(m_bity + qsizetype(y) * m_wiersz + qsizetype(x) * 4, 1);
#else
        Q_UNUSED(x);
        Q_UNUSED(y);
#endif
    }

private:
    uchar *m_bity;
    qsizetype m_wiersz;
    quint32 m_kolor;
};

// The part of the pixel row [gora, dol) in column x that lies left of an edge crossing it from
// x `lewyX` to `prawyX` (the edge's extent within the row), in 16.16 pixel areas.
Staly lewaCzesc(int x, Staly gora, Staly dol, Staly lewyX, Staly prawyX, Staly nachylenie,
                Staly odwrotne) {
    const Staly x0 = zCalkowitej(x);
    const Staly x1 = x0 + kJeden;
    // Where the edge crosses the column's sides, only once it is known to cross one: an upright
    // edge (one whose inverse slope is "infinite") never does, and the product would overflow.
    const auto yLewy = [&] {
        return gora + iloczyn(x0 - (nachylenie > 0 ? lewyX : prawyX), odwrotne);
    };
    if (lewyX >= x0 && prawyX <= x1)
        return iloczyn(dol - gora, lewyX - x0 + ((prawyX - lewyX) >> 1));
    if (lewyX >= x1)
        return dol - gora;
    if (lewyX >= x0) {
        const Staly yPrawy = yLewy() + odwrotne;
        return nachylenie > 0 ? (dol - gora) - (((x1 - lewyX) >> 1) * (yPrawy - gora) >> 16)
                              : (dol - gora) - (((x1 - lewyX) >> 1) * (dol - yPrawy) >> 16);
    }
    if (prawyX <= x0)
        return 0;
    if (prawyX <= x1) {
        return nachylenie > 0 ? (((prawyX - x0) >> 1) * (dol - yLewy()) >> 16)
                              : (((prawyX - x0) >> 1) * (yLewy() - gora) >> 16);
    }
    const Staly yL = yLewy();
    const Staly yPrawy = yL + odwrotne;
    return nachylenie > 0 ? (dol - yPrawy) + ((yPrawy - yL) >> 1)
                          : (yPrawy - gora) + ((yL - yPrawy) >> 1);
}

// An upright band from `pa` to `pb` (pa above), `szerokosc` times its length wide.
void pionowa(Piksele &px, const QRect &r, QPointF pa, QPointF pb, double szerokosc) {
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    const double pol = 0.5 * szerokosc * (pb.y() - pa.y());
    const double lewo = std::clamp(pa.x() - pol, double(r.left()), double(r.right() + 1));
    const double prawo = std::clamp(pa.x() + pol, double(r.left()), double(r.right() + 1));
    const double gora = std::clamp(pa.y(), double(r.top()), double(r.bottom() + 1));
    const double dol = std::clamp(pb.y(), double(r.top()), double(r.bottom() + 1));
    if (blisko(lewo, prawo) || blisko(gora, dol))
        return;
    const int iLewo = int(lewo);
    const int iPrawo = int(prawo);
    const Staly szerLewa = zCalkowitej(iLewo + 1) - naStaly(lewo);
    const Staly szerPrawa = naStaly(prawo) - zCalkowitej(iPrawo);
    // Up to three runs across a row: the left edge pixel, the full middle, the right edge pixel.
    Staly pokrycie[3];
    int x[3];
    int dl[3];
    int n = 1;
    x[0] = iLewo;
    dl[0] = 1;
    if (iLewo == iPrawo) {
        pokrycie[0] = (szerLewa == kJeden ? szerPrawa : szerPrawa + szerLewa - kJeden) * 255;
    } else {
        pokrycie[0] = szerLewa * 255;
        if (szerLewa == kJeden) {
            dl[0] = iPrawo - iLewo;
        } else if (iPrawo - iLewo > 1) {
            pokrycie[1] = zCalkowitej(255);
            x[1] = iLewo + 1;
            dl[1] = iPrawo - iLewo - 1;
            ++n;
        }
        if (szerPrawa != 0) {
            pokrycie[n] = szerPrawa * 255;
            x[n] = iPrawo;
            dl[n] = 1;
            ++n;
        }
    }
    const Staly yGora = naStaly(gora);
    const Staly yDol = naStaly(dol);
    for (Staly y = zCalkowitej(int(gora)); y <= zCalkowitej(int(dol)); y += kJeden) {
        const Staly wysokosc = std::min(y + kJeden, yDol) - std::max(y, yGora);
        const int wiersz = calkowita(y);
        if (wiersz > r.bottom())
            break;
        if (wiersz + kWyprzedzenie <= r.bottom())
            px.zawczasu(x[0], wiersz + kWyprzedzenie);
        for (int i = 0; i < n; ++i)
            px.odcinek(x[i], dl[i], wiersz, calkowita(iloczyn(wysokosc, pokrycie[i])));
    }
}

// A slanting band: a quadrilateral with its corners on the 1/64 grid, walked row by row down
// its left (two edges) and right (two edges) sides. False, with nothing drawn, when an edge lies
// level on the grid: its slope is "infinite" and the engine's sums overflow, so only the engine
// itself draws what it draws then.
bool ukosna(Piksele &px, const QRect &r, QPointF pa, QPointF pb, double szerokosc) {
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    const QPointF d = (pb - pa) * (0.5 * szerokosc);
    const QPointF poprzek(d.y(), -d.x());
    QPointF g, l, p, s; // top, left, right, bottom corner
    if (pa.x() < pb.x()) {
        g = pa + poprzek;
        l = pa - poprzek;
        p = pb + poprzek;
        s = pb - poprzek;
    } else {
        g = pa - poprzek;
        l = pb - poprzek;
        p = pa + poprzek;
        s = pb + poprzek;
    }
    g = doSiatki(g);
    s = doSiatki(s);
    l = doSiatki(l);
    p = doSiatki(p);

    if (l.y() == g.y() || p.y() == g.y() || s.y() == l.y() || s.y() == p.y())
        return false;
    const double gBound = std::clamp(g.y(), double(r.top()), double(r.bottom()));
    const double sBound = std::clamp(s.y(), double(r.top()), double(r.bottom()));
    // Slopes (x per y) of the four edges: top-left, bottom-left, top-right, bottom-right.
    const double nGL = iloraz(l.x() - g.x(), l.y() - g.y());
    const double nSL = iloraz(s.x() - l.x(), s.y() - l.y());
    const double nGP = iloraz(p.x() - g.x(), p.y() - g.y());
    const double nSP = iloraz(s.x() - p.x(), s.y() - p.y());
    const Staly fGL = naStaly(nGL);
    const Staly fGP = naStaly(nGP);
    const Staly fSL = naStaly(nSL);
    const Staly fSP = naStaly(nSP);
    const Staly oGL = naStaly(iloraz(1, nGL));
    const Staly oGP = naStaly(iloraz(1, nGP));
    const Staly oSL = naStaly(iloraz(1, nSL));
    const Staly oSP = naStaly(iloraz(1, nSP));

    const int pierwszy = int(gBound);
    const Staly yPierwszy = zCalkowitej(pierwszy);
    const Staly yLewyRog = zCalkowitej(int(l.y()));
    const Staly yPrawyRog = zCalkowitej(int(p.y()));
    const Staly yOstatni = zCalkowitej(int(sBound));

    // Where each side's upper (A) and lower (B) edge crosses the top of the current row.
    Staly lewaA = naStaly(g.x() + (pierwszy - g.y()) * nGL);
    Staly prawaA = naStaly(g.x() + (pierwszy - g.y()) * nGP);
    Staly lewaB = 0;
    Staly prawaB = 0;
    if (yLewyRog < yPierwszy)
        lewaB = naStaly(l.x() + (pierwszy - l.y()) * nSL);
    if (yPrawyRog < yPierwszy)
        prawaB = naStaly(p.x() + (pierwszy - p.y()) * nSP);

    const Staly yG = naStaly(g.y());
    const Staly yL = naStaly(l.y());
    const Staly yP = naStaly(p.y());
    const Staly yS = naStaly(s.y());

    Staly gora = std::max(yPierwszy, yG);
    Staly lewaAGora = lewaA + iloczyn(fGL, gora - yPierwszy);
    Staly prawaAGora = prawaA + iloczyn(fGP, gora - yPierwszy);

    for (Staly y = yPierwszy; y <= yOstatni; y += kJeden) {
        const Staly dolL = std::min(y + kJeden, yL);
        const Staly dolP = std::min(y + kJeden, yP);
        const Staly goraL = std::max(y, yL);
        const Staly goraP = std::max(y, yP);
        const Staly dol = std::min(y + kJeden, yS);
        const int wiersz = calkowita(y);
        if (wiersz + kWyprzedzenie <= r.bottom()) {
            // Where the left side will be that many rows down, as its upper edge goes.
            const Staly naprzod = lewaA + fGL * kWyprzedzenie;
            const Staly granica = zCalkowitej(r.right());
            px.zawczasu(calkowita(std::clamp(naprzod, zCalkowitej(r.left()), granica)),
                        wiersz + kWyprzedzenie);
        }

        Staly lewaBGora, lewaADol, prawaBGora, prawaADol, lewaBDol, prawaBDol;
        if (y == yLewyRog) {
            lewaB = naStaly(l.x() + (wiersz - l.y()) * nSL);
            lewaBGora = lewaB + iloczyn(fSL, goraL - y);
            lewaADol = lewaA + iloczyn(fGL, dolL - y);
        } else {
            lewaBGora = lewaB;
            lewaADol = lewaA + fGL;
        }
        if (y == yPrawyRog) {
            prawaB = naStaly(p.x() + (wiersz - p.y()) * nSP);
            prawaBGora = prawaB + iloczyn(fSP, goraP - y);
            prawaADol = prawaA + iloczyn(fGP, dolP - y);
        } else {
            prawaBGora = prawaB;
            prawaADol = prawaA + fGP;
        }
        if (y == yOstatni) {
            lewaBDol = lewaB + iloczyn(fSL, dol - y);
            prawaBDol = prawaB + iloczyn(fSP, dol - y);
        } else {
            lewaBDol = lewaB + fSL;
            prawaBDol = prawaB + fSP;
        }

        // The columns the left side crosses, and those the right side crosses.
        int lewyMin, lewyMax, prawyMin, prawyMax;
        if (y < yLewyRog) {
            lewyMin = calkowita(lewaADol);
            lewyMax = calkowita(lewaAGora);
        } else if (y == yLewyRog) {
            lewyMin = calkowita(std::max(lewaADol, lewaBGora));
            lewyMax = calkowita(std::max(lewaAGora, lewaBDol));
        } else {
            lewyMin = calkowita(lewaBGora);
            lewyMax = calkowita(lewaBDol);
        }
        lewyMin = std::clamp(lewyMin, r.left(), r.right());
        lewyMax = std::clamp(lewyMax, r.left(), r.right());
        if (y < yPrawyRog) {
            prawyMin = calkowita(prawaAGora);
            prawyMax = calkowita(prawaADol);
        } else if (y == yPrawyRog) {
            prawyMin = calkowita(std::min(prawaAGora, prawaBDol));
            prawyMax = calkowita(std::min(prawaADol, prawaBGora));
        } else {
            prawyMin = calkowita(prawaBDol);
            prawyMax = calkowita(prawaBGora);
        }
        prawyMin = std::clamp(prawyMin, r.left(), r.right());
        prawyMax = std::clamp(prawyMax, r.left(), r.right());
        lewyMax = std::min(lewyMax, prawyMax);
        prawyMin = std::max(prawyMin, lewyMin);

        const Staly wysokosc = dol - gora;
        // Area of the pixel right of the right side, taken off the row's height.
        auto pozaPrawa = [&](int x) {
            Staly poza = 0;
            if (y <= yPrawyRog && dolP > gora)
                poza += (dolP - gora) - lewaCzesc(x, gora, dolP, prawaAGora, prawaADol, fGP, oGP);
            if (y >= yPrawyRog && dol > goraP)
                poza += (dol - goraP) - lewaCzesc(x, goraP, dol, prawaBDol, prawaBGora, fSP, oSP);
            return poza;
        };
        int x = lewyMin;
        for (; x <= lewyMax; ++x) {
            Staly poza = 0;
            if (y <= yLewyRog && dolL > gora)
                poza += lewaCzesc(x, gora, dolL, lewaADol, lewaAGora, fGL, oGL);
            if (y >= yLewyRog && dol > goraL)
                poza += lewaCzesc(x, goraL, dol, lewaBGora, lewaBDol, fSL, oSL);
            if (x >= prawyMin)
                poza += pozaPrawa(x);
            px.odcinek(x, 1, wiersz, calkowita(255 * (wysokosc - poza)));
        }
        if (x < prawyMin) {
            px.odcinek(x, prawyMin - x, wiersz, calkowita(255 * wysokosc));
            x = prawyMin;
        }
        for (; x <= prawyMax; ++x)
            px.odcinek(x, 1, wiersz, calkowita(255 * (wysokosc - pozaPrawa(x))));

        lewaA += fGL;
        lewaB += fSL;
        prawaA += fGP;
        prawaB += fSP;
        lewaAGora = lewaA;
        prawaAGora = prawaA;
        gora = y + kJeden;
    }
    return true;
}

bool skonczony(const QPointF &p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Cuts the segment to `r`, first across x and then across y, one end after the other; true when
// nothing of it is left.
bool przytnij(QPointF &a, QPointF &b, const QRectF &r) {
    if (!skonczony(a) || !skonczony(b))
        return true;
    double &x1 = a.rx();
    double &y1 = a.ry();
    double &x2 = b.rx();
    double &y2 = b.ry();
    const double x0 = r.left();
    const double xk = r.right();
    const double y0 = r.top();
    const double yk = r.bottom();
    if (x1 < x0) {
        if (x2 <= x0)
            return true;
        y1 += (y2 - y1) / (x2 - x1) * (x0 - x1);
        x1 = x0;
    } else if (x1 > xk) {
        if (x2 >= xk)
            return true;
        y1 += (y2 - y1) / (x2 - x1) * (xk - x1);
        x1 = xk;
    }
    if (x2 < x0) {
        y2 += (y2 - y1) / (x2 - x1) * (x0 - x2);
        x2 = x0;
    } else if (x2 > xk) {
        y2 += (y2 - y1) / (x2 - x1) * (xk - x2);
        x2 = xk;
    }
    if (y1 < y0) {
        if (y2 <= y0)
            return true;
        x1 += (x2 - x1) / (y2 - y1) * (y0 - y1);
        y1 = y0;
    } else if (y1 > yk) {
        if (y2 >= yk)
            return true;
        x1 += (x2 - x1) / (y2 - y1) * (yk - y1);
        y1 = yk;
    }
    if (y2 < y0) {
        x2 += (x2 - x1) / (y2 - y1) * (y0 - y2);
        y2 = y0;
    } else if (y2 > yk) {
        x2 += (x2 - x1) / (y2 - y1) * (yk - y2);
        y2 = yk;
    }
    return false;
}

// `a` to `b` with a width relative to their distance, as the engine rasterizes a wide line:
// lengthened by half the width at each end for square caps, cut to the picture (with a margin
// of the band's half width), an almost level band turned into an upright one of the same area.
bool rasteryzuj(Piksele &px, const QRect &r, QPointF a, QPointF b, double szerokosc,
                bool kwadratowe) {
    if (a == b || !(szerokosc > 0.0) || r.isEmpty())
        return true;
    QPointF pa = a;
    QPointF pb = b;
    if (kwadratowe) {
        const QPointF d = pb - pa;
        pa -= (0.5 * szerokosc) * d;
        pb += (0.5 * szerokosc) * d;
    }
    const QPointF margines =
        QPointF(std::abs(b.y() - a.y()), std::abs(b.x() - a.x())) * szerokosc * 0.5;
    const QRectF ramka(QPointF(r.topLeft()) - margines,
                       QPointF(r.bottomRight() + QPoint(1, 1)) + margines);
    if (przytnij(pa, pb, ramka))
        return true;
    {
        // The width was given relative to |b - a|; keep it in pixels for the cut line.
        const QPointF d0 = a - b;
        const double w0 = d0.x() * d0.x() + d0.y() * d0.y();
        const QPointF d = pa - pb;
        const double w = d.x() * d.x() + d.y() * d.y();
        if (w == 0)
            return true;
        szerokosc *= std::sqrt(w0 / w);
    }
    if (blisko(pa.y(), pb.y())) {
        const double x = (pa.x() + pb.x()) * 0.5;
        const double dx = std::abs(pb.x() - pa.x()) * 0.5;
        const double y = pa.y();
        const double dy = szerokosc * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        szerokosc = 1 / szerokosc;
    }
    if (blisko(pa.x(), pb.x())) {
        pionowa(px, r, pa, pb, szerokosc);
        return true;
    }
    return ukosna(px, r, pa, pb, szerokosc);
}

} // namespace

QImage *PlotnoLinii(QPainter &p) {
    QPaintDevice *const urzadzenie = p.device();
    if (!p.isActive() || urzadzenie == nullptr || urzadzenie->devType() != QInternal::Image)
        return nullptr;
    auto *obraz = static_cast<QImage *>(urzadzenie);
    const QImage::Format f = obraz->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // Writing into a shared picture would first detach it from the buffer the painter draws on.
    if (!obraz->isDetached() || obraz->devicePixelRatio() != 1.0)
        return nullptr;
    if (p.deviceTransform().type() != QTransform::TxNone || p.hasClipping() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0 ||
        !p.testRenderHint(QPainter::Antialiasing))
        return nullptr;
    return obraz;
}

bool RysujLinie(QImage &obraz, const QLineF &linia, double szerokosc, QRgb kolor) {
    if ((obraz.format() != QImage::Format_RGB32 &&
         obraz.format() != QImage::Format_ARGB32_Premultiplied) ||
        !skonczony(linia.p1()) || !skonczony(linia.p2()) || !(szerokosc > 0) ||
        !std::isfinite(szerokosc))
        return false;
    Piksele px(obraz, kolor | 0xff000000u);
    const QRect r = obraz.rect();
    if (linia.p1() == linia.p2()) {
        // The painter draws the caps alone: a level band as long as the width.
        const QPointF c = linia.p1();
        return rasteryzuj(px, r, QPointF(c.x() - szerokosc * 0.5, c.y()),
                          QPointF(c.x() + szerokosc * 0.5, c.y()), 1.0, false);
    }
    return rasteryzuj(px, r, linia.p1(), linia.p2(), szerokosc / linia.length(), true);
}

bool NalozZnacznik(QImage &obraz, const QImage &znak, QPoint gdzie) {
    if ((obraz.format() != QImage::Format_RGB32 &&
         obraz.format() != QImage::Format_ARGB32_Premultiplied) ||
        znak.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect r = QRect(gdzie, znak.size()).intersected(obraz.rect());
    if (r.isEmpty())
        return true;
    const qsizetype wiersz = obraz.bytesPerLine();
    uchar *const bity = obraz.bits();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *z = reinterpret_cast<const quint32 *>(znak.constScanLine(y - gdzie.y())) +
                        (r.left() - gdzie.x());
        quint32 *w = reinterpret_cast<quint32 *>(bity + qsizetype(y) * wiersz) + r.left();
        for (int i = 0; i < r.width(); ++i) {
            const quint32 s = z[i];
            if (s >= 0xff000000u)
                w[i] = s;
            else if (s != 0)
                w[i] = s + razy(w[i], 255 - (s >> 24));
        }
    }
    return true;
}

void Zawczasu(const QImage &obraz, const QRect &obszar) {
#if defined(__GNUC__)
    const QRect r = obszar.intersected(obraz.rect());
    if (r.isEmpty() || obraz.depth() != 32)
        return;
    const uchar *const bity = obraz.constBits();
    const qsizetype wiersz = obraz.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar *const w = bity + qsizetype(y) * wiersz;
        for (int x = r.left(); x <= r.right() + 15; x += 16)
            __builtin_prefetch(w + qsizetype(std::min(x, r.right())) * 4, 1);
    }
#else
    Q_UNUSED(obraz);
    Q_UNUSED(obszar);
#endif
}
