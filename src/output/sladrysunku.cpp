/*
 * Remembers which blocks of a picture were drawn over, so that the next render can copy just those
 * back from the clean sheet. A render asks Pasuje first, then calls PrzywrocArkusz while the old
 * marks still stand, then Zacznij, which clears them. Drawing is reported through Prostokat and
 * Odcinek, and Zakoncz comes after the last change to the picture. The marks are bits, one per
 * block, in rows of 64-bit words. Arrowheads are kept for one render back, so ZnajdzGrot can find
 * one to reuse.
 */
#include "sladrysunku.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

bool skonczone(std::initializer_list<double> liczby) {
    return std::all_of(liczby.begin(), liczby.end(), [](double x) { return std::isfinite(x); });
}

} // namespace

// QImage changes its cacheKey when its pixels are opened for writing, so equal keys mean that
// neither picture was touched since Zakoncz. RGB32 pixels carry a full alpha byte, so their bytes
// also serve a premultiplied target.
bool SladRysunku::Pasuje(const QImage &cel, const QImage &arkusz) const {
    return m_wazny && arkusz.format() == QImage::Format_RGB32 &&
           (cel.format() == QImage::Format_RGB32 ||
            cel.format() == QImage::Format_ARGB32_Premultiplied) &&
           cel.size() == m_rozmiar && arkusz.size() == m_rozmiar && cel.cacheKey() == m_kluczCelu &&
           arkusz.cacheKey() == m_kluczArkusza;
}

// Relies on the marks of the last render and tests just size and depth; whether the marks belong
// to these pictures is for Pasuje to say.
void SladRysunku::PrzywrocArkusz(QImage &cel, const QImage &arkusz) const {
    if (cel.size() != m_rozmiar || arkusz.size() != m_rozmiar || cel.depth() != 32 ||
        arkusz.depth() != 32)
        return;
    uchar *const doBajtow = cel.bits();
    const uchar *const zBajtow = arkusz.constBits();
    const qsizetype doWiersza = cel.bytesPerLine();
    const qsizetype zWiersza = arkusz.bytesPerLine();
    for (int w = 0; w < m_wierszy; ++w) {
        const std::uint64_t *const slowa = m_bity.data() + qsizetype(w) * m_slow;
        const int y0 = w * kBlokY;
        const int y1 = std::min(y0 + kBlokY, m_rozmiar.height());
        // Runs of marked blocks, each copied row by row.
        int k = 0;
        while (k < m_kolumn) {
            if ((slowa[k / 64] >> (k % 64) & 1) == 0) {
                // Whole empty words are skipped at once.
                k = slowa[k / 64] >> (k % 64) == 0 ? (k / 64 + 1) * 64 : k + 1;
                continue;
            }
            int koniec = k + 1;
            while (koniec < m_kolumn && (slowa[koniec / 64] >> (koniec % 64) & 1) != 0)
                ++koniec;
            const int x0 = k * kBlokX;
            // The last block can reach past the right edge, so the run is cut at the picture's
            // width. A pixel takes 4 bytes.
            const qsizetype bajtow =
                qsizetype(std::min(koniec * kBlokX, m_rozmiar.width()) - x0) * 4;
            for (int y = y0; y < y1; ++y)
                std::memcpy(doBajtow + y * doWiersza + x0 * 4, zBajtow + y * zWiersza + x0 * 4,
                            size_t(bajtow));
            k = koniec;
        }
    }
}

// Invalidates the trace until Zakoncz, so a render broken off halfway is not taken for a finished
// one. The last render's arrowheads move to m_poprzednie, and those from the render before it are
// dropped.
void SladRysunku::Zacznij(QSize rozmiar) {
    m_wazny = false;
    m_poprzednie = std::move(m_groty);
    m_groty.clear();
    m_rozmiar = rozmiar.isValid() ? rozmiar : QSize(0, 0);
    m_kolumn = (m_rozmiar.width() + kBlokX - 1) / kBlokX;
    m_wierszy = (m_rozmiar.height() + kBlokY - 1) / kBlokY;
    // Rounded up: 65 columns need two words.
    m_slow = (m_kolumn + 63) / 64;
    m_bity.assign(size_t(m_slow) * size_t(m_wierszy), 0);
}

// x0 and x1 are pixels, and both ends are included. The negated comparison also turns away a NaN
// in either.
void SladRysunku::oznaczWiersz(int wiersz, double x0, double x1) {
    if (wiersz < 0 || wiersz >= m_wierszy || !(x1 >= 0) || !(x0 < m_rozmiar.width()))
        return;
    // Limited while still in double, because converting a value too large for int is undefined.
    const int k0 = int(std::max(0.0, std::floor(x0 / kBlokX)));
    const int k1 = int(std::min(double(m_kolumn - 1), std::floor(x1 / kBlokX)));
    std::uint64_t *const slowa = m_bity.data() + qsizetype(wiersz) * m_slow;
    for (int k = k0; k <= k1; ++k)
        slowa[k / 64] |= std::uint64_t(1) << (k % 64);
}

void SladRysunku::oznaczWszystko() {
    for (int w = 0; w < m_wierszy; ++w)
        oznaczWiersz(w, 0, m_rozmiar.width());
}

// Marking too much costs some copying, but marking too little would leave old drawing on the
// sheet. So edges are rounded outwards, and a value that is not finite marks everything.
void SladRysunku::Prostokat(const QRectF &r, double margines) {
    if (!skonczone({r.left(), r.top(), r.right(), r.bottom(), margines})) {
        oznaczWszystko();
        return;
    }
    // A QRectF may have a negative width or height, so the edges are put in order first.
    const double x0 = std::floor(std::min(r.left(), r.right()) - margines);
    const double x1 = std::ceil(std::max(r.left(), r.right()) + margines);
    const double y0 = std::floor(std::min(r.top(), r.bottom()) - margines);
    const double y1 = std::ceil(std::max(r.top(), r.bottom()) + margines);
    if (y1 < 0 || y0 >= m_rozmiar.height())
        return;
    const int w0 = int(std::max(0.0, y0) / kBlokY);
    const int w1 = int(std::min(double(m_rozmiar.height() - 1), y1) / kBlokY);
    for (int w = w0; w <= w1; ++w)
        oznaczWiersz(w, x0, x1);
}

// Marks a band along the segment instead of its whole bounding rectangle, which for a long
// slanting line would cover much of the sheet.
void SladRysunku::Odcinek(const QLineF &l, double promien) {
    const double ax = l.x1(), ay = l.y1(), bx = l.x2(), by = l.y2();
    if (!skonczone({ax, ay, bx, by, promien})) {
        oznaczWszystko();
        return;
    }
    const double gora = std::min(ay, by) - promien;
    const double dol = std::max(ay, by) + promien;
    if (dol < 0 || gora >= m_rozmiar.height())
        return;
    const int w0 = int(std::max(0.0, std::floor(gora)) / kBlokY);
    const int w1 = int(std::min(double(m_rozmiar.height() - 1), std::ceil(dol)) / kBlokY);
    const double dy = by - ay;
    for (int w = w0; w <= w1; ++w) {
        // The part of the segment within `promien` of this row of blocks, widened by it.
        const double yg = double(w) * kBlokY - promien;
        const double yd = double(w + 1) * kBlokY + promien;
        double t0 = 0, t1 = 1;
        // A level segment would divide by zero; it keeps its full length, t from 0 to 1, in the
        // rows it comes near.
        if (std::abs(dy) < 1e-9) {
            if (ay < yg || ay > yd)
                continue;
        } else {
            const double ta = (yg - ay) / dy;
            const double tb = (yd - ay) / dy;
            // ta is the larger of the two when the segment runs upwards, hence the ordering before
            // the cut to 0–1.
            t0 = std::max(0.0, std::min(ta, tb));
            t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1)
                continue;
        }
        const double xa = ax + (bx - ax) * t0;
        const double xb = ax + (bx - ax) * t1;
        oznaczWiersz(w, std::min(xa, xb) - promien, std::max(xa, xb) + promien);
    }
}

// Called any earlier, it would store a key that further painting changes, and Pasuje would then
// refuse the picture.
void SladRysunku::Zakoncz(const QImage &cel, const QImage &arkusz) {
    m_wazny = cel.size() == m_rozmiar && arkusz.size() == m_rozmiar;
    m_kluczCelu = cel.cacheKey();
    m_kluczArkusza = arkusz.cacheKey();
}

// The arrowheads stay, so the next Zacznij still passes them on for reuse.
void SladRysunku::Porzuc() {
    m_wazny = false;
}

// oznaczWiersz sets no bit past the last column, so the bits counted are exactly the marked
// blocks.
qsizetype SladRysunku::Oznaczonych() const {
    qsizetype n = 0;
    for (const std::uint64_t s : m_bity)
        n += std::popcount(s);
    return n;
}

// Searches the previous render and needs exact equality, even of the doubles. The pointer leads
// into m_poprzednie and holds until the next Zacznij; an arrowhead found here must be added again
// with DodajGrot to last for another render.
const SladRysunku::Grot *SladRysunku::ZnajdzGrot(double x, double y, int azymut,
                                                 qint64 klucz) const {
    for (auto it = m_poprzednie.constFind(azymut); it != m_poprzednie.cend() && it.key() == azymut;
         ++it) {
        if (it->X == x && it->Y == y && it->Klucz == klucz)
            return &*it;
    }
    return nullptr;
}

void SladRysunku::DodajGrot(Grot g) {
    // The key is read before g is given away.
    const int azymut = g.Azymut;
    m_groty.insert(azymut, std::move(g));
}
