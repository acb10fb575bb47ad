// libFuzzer target: a map service's answer to a tile request, taken as the tile fetcher takes it
// (decoded by its content, refused unless it is a tile of the service's size) and composed into a
// sheet with the attribution, which then becomes the document's capture and is cropped.
// The first bytes choose the sheet: tile size, zoom, sheet size, reference position, the
// attribution; the rest is the answer.
#include "map/uslugamapowa.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ramka.h"

#include "aplikacjagui.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Bytes of the input one at a time; zero once it is used up.
class Bajty {
public:
    Bajty(const uint8_t *dane, size_t rozmiar) : m_dane(dane), m_rozmiar(rozmiar) {}
    int bajt() { return m_pozycja < m_rozmiar ? m_dane[m_pozycja++] : 0; }
    int slowo() { return bajt() << 8 | bajt(); }
    QByteArray reszta(size_t ile) {
        ile = std::min(ile, m_rozmiar - std::min(m_pozycja, m_rozmiar));
        const QByteArray b(reinterpret_cast<const char *>(m_dane + m_pozycja), qsizetype(ile));
        m_pozycja += ile;
        return b;
    }

private:
    const uint8_t *m_dane;
    size_t m_rozmiar;
    size_t m_pozycja = 0;
};

} // namespace

// The attribution is drawn text.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    UtworzAplikacjeGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    Bajty b(dane, rozmiar);
    const int kafel = b.bajt() & 1 ? 512 : 256;
    const int zoom = b.bajt() % (MaksZoomUslugi + 2); // one beyond the last, which plans nothing
    // Sheets up to 600 pixels a side: larger ones cost time, not coverage.
    const QSize arkusz(b.slowo() % 601, b.slowo() % 601);
    const double fi = b.slowo() / 65535.0 * 180.0 - 90.0;
    const double lambda = b.slowo() / 65535.0 * 400.0 - 200.0; // past the date line both ways
    const QString atrybucja = QString::fromUtf8(b.reszta(size_t(b.bajt())));
    const QMargins marginesy(b.bajt(), b.bajt(), b.bajt(), b.bajt());
    const QByteArray odpowiedz = b.reszta(rozmiar);

    const PlanArkusza plan = ZaplanujArkusz(fi, lambda, zoom, kafel, arkusz);
    const QImage obraz = QImage::fromData(odpowiedz);
    if (!plan.Wazny || obraz.isNull() || obraz.size() != QSize(kafel, kafel))
        return 0;
    QImage zlozony = ZlozArkusz(plan, QList<QImage>(plan.Kafle.size(), obraz), QString());
    RysujAtrybucje(zlozony, atrybucja, ObszarPrzyciecia(plan.Arkusz, marginesy));
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    d.UstawWspolrzedne(NaWspolrzednaDokladnie(fi), NaWspolrzednaDokladnie(lambda));
    if (PrzyjmijArkuszUslugi(d, zlozony, kafel, zoom) && Przytnij(d, marginesy))
        (void)RysujArkusz(d, ZnacznikiArkusza{});
    return 0;
}
