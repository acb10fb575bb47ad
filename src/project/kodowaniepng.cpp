#include "kodowaniepng.h"

#include <png.h>

#include <csetjmp>

namespace {

struct Wyjscie {
    QByteArray *dane;
};

void pisz(png_structp png, png_bytep bajty, png_size_t ile) {
    auto *w = static_cast<Wyjscie *>(png_get_io_ptr(png));
    w->dane->append(reinterpret_cast<const char *>(bajty), qsizetype(ile));
}

void nicDoOproznienia(png_structp) {}

// libpng's errors end in a longjmp to the setjmp in zakoduj; its warnings are of no use here.
void blad(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ostrzezenie(png_structp, png_const_charp) {}

// Only plain data lives between setjmp and the rows, so that a longjmp skips no destructor.
bool zakoduj(const QImage &obraz, bool alfa, QByteArray &cel, const std::atomic_bool *przerwij,
             int poziom) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, blad, ostrzezenie);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    Wyjscie wyjscie{&cel};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &wyjscie, pisz, nicDoOproznienia);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, poziom);
    // Large IDAT chunks: fewer chunk headers and checksums for the reader.
    png_set_compression_buffer_size(png, 1 << 17);
    const int szer = obraz.width();
    const int wys = obraz.height();
    png_set_IHDR(png, info, png_uint_32(szer), png_uint_32(wys), 8,
                 alfa ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The rows as QImage holds them: 32-bit words 0xAARRGGBB in the machine's byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!alfa)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    if (alfa)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < wys; ++y) {
        if (przerwij && (y & 63) == 0 && przerwij->load(std::memory_order_relaxed)) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_write_row(png, obraz.constScanLine(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray KodujPNG(const QImage &obraz, const std::atomic_bool *przerwij, int poziomZlib) {
    if (obraz.isNull())
        return {};
    const bool alfa = obraz.hasAlphaChannel();
    const QImage::Format format = alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage wiersze = obraz.format() == format ? obraz : obraz.convertToFormat(format);
    QByteArray png;
    // About a third of the raw size for a map; growing from there costs a copy or two.
    png.reserve(qsizetype(wiersze.width()) * wiersze.height() + 1024);
    if (!zakoduj(wiersze, alfa, png, przerwij, poziomZlib))
        return {};
    png.squeeze();
    return png;
}
