#pragma once

#include <QImage>
#include <QLineF>
#include <QMultiHash>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <vector>

// What a render drew over its sheet, in blocks of 16 × 8 pixels. The picture a window keeps
// between renders holds the sheet with the last render's rays, markers and texts on it: the next
// render of the same sheet into the same picture needs back only the blocks drawn over, not a
// copy of all of the sheet (48 MB for 4000 × 3000, where the drawing touches a few MB).
//
// The record holds the sheet's and the picture's cache keys as they were after the render: a
// picture changed by anyone else, another sheet or another size, and the whole sheet is copied
// again. Marks err on the side of more: a block is marked when anything drawn may touch it.
class SladRysunku {
public:
    static constexpr int kBlokX = 16; // one cache line of 32-bit pixels
    static constexpr int kBlokY = 8;

    // Whether `cel` is the picture this record was made for, unchanged since, with `arkusz`
    // under it: then PrzywrocArkusz leaves `cel` equal to `arkusz` copied over it whole.
    // Only for opaque 32-bit sheets (Format_RGB32), whose copy is the bytes as they are.
    bool Pasuje(const QImage &cel, const QImage &arkusz) const;
    // Copies the marked blocks of `arkusz` into `cel` (both of one size, 32 bits a pixel).
    void PrzywrocArkusz(QImage &cel, const QImage &arkusz) const;

    // No marks, for a picture of `rozmiar`; what the record was made for is forgotten.
    void Zacznij(QSize rozmiar);
    // Marks the blocks that meet `r`, widened to whole pixels and by `margines` on each side.
    void Prostokat(const QRectF &r, double margines);
    // Marks the blocks within `promien` pixels of the segment `l`.
    void Odcinek(const QLineF &l, double promien);
    // The render is over: the record now describes `cel` drawn over `arkusz`.
    void Zakoncz(const QImage &cel, const QImage &arkusz);
    // The record no longer describes any picture: the next render copies the whole sheet.
    void Porzuc();

    // How many blocks are marked (for tests and measurements).
    qsizetype Oznaczonych() const;

    // An arrowhead turned by `Azymut` about (X, Y): the pixels of `Obszar` before and after it
    // was drawn there. Turning a picture is the dearest step of a render (the painter hands the
    // work to threads), and the rays seldom move between renders: the arrowheads of the last
    // render are kept for the next, which copies `Po` where it finds `Przed` again.
    struct Grot {
        double X = 0;
        double Y = 0;
        int Azymut = 0;
        qint64 Klucz = 0; // of the arrowhead picture
        QRect Obszar;
        QImage Przed;
        QImage Po;
    };
    // The arrowhead kept for these, or null.
    const Grot *ZnajdzGrot(double x, double y, int azymut, qint64 klucz) const;
    // Keeps `g` for the next render.
    void DodajGrot(Grot g);

private:
    void oznaczWiersz(int wiersz, double x0, double x1);
    void oznaczWszystko();

    QSize m_rozmiar;
    int m_kolumn = 0;  // blocks across
    int m_wierszy = 0; // blocks down
    int m_slow = 0;    // 64-bit words per row of blocks
    std::vector<std::uint64_t> m_bity;
    QMultiHash<int, Grot> m_groty;      // drawn by this render, by azimuth
    QMultiHash<int, Grot> m_poprzednie; // drawn by the last one
    bool m_wazny = false;
    qint64 m_kluczCelu = 0;
    qint64 m_kluczArkusza = 0;
};
