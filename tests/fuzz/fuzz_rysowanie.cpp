// libFuzzer target: a project file on arbitrary bytes, opened and drawn as `--render` draws it:
// the zoom, the reference point and the point lines reach the projection, the rays and the
// labels. A project without a picture of its own gets a small plain sheet, so that inputs need no
// valid PNG to reach the drawing.
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"

#include "aplikacjagui.h"
#include "plikwejscia.h"

namespace {

QImage plamka(int w, int h, QRgb kolor) {
    QImage obraz(w, h, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(kolor);
    return obraz;
}

} // namespace

// The labels and numbers are drawn text.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    UtworzAplikacjeGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    static const ZnacznikiArkusza znaczniki{plamka(11, 21, qRgb(255, 0, 255)),
                                            plamka(9, 9, qRgb(0, 200, 0)),
                                            plamka(15, 15, qRgb(0, 0, 255))};
    const QString plik = ZapiszWejscie(dane, rozmiar, QStringLiteral("-rysowanie.velm"));
    if (plik.isEmpty())
        return 0;
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    const WynikOdczytu wynik = WczytajProjekt(d, plik);
    QFile::remove(plik);
    if (!wynik.wczytany)
        return 0;
    // A picture of the file's own is drawn when it is small; anything bigger costs time, not
    // coverage.
    const QImage &obraz = d.ObrazArkusza();
    if (d.Etap() != 2 || obraz.isNull() || qint64(obraz.width()) * obraz.height() > 1000 * 1000) {
        QImage arkusz(320, 240, QImage::Format_RGB32);
        arkusz.fill(Qt::white);
        d.UstawArkusz(2, arkusz);
    }
    (void)RysujArkusz(d, znaczniki);
    return 0;
}
