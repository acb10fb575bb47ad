#include "opcjewydruku.h"

#include "shell/ustawienia.h"

#include <cmath>

UstawieniaWydruku UstawieniaZOpcji(const OpcjeWydruku &o) {
    UstawieniaWydruku u;
    u.papier = o.A3 ? Papier::A3 : Papier::A4;
    u.orientacja = o.Pionowa ? Orientacja::Pionowa : Orientacja::Pozioma;
    u.skala = o.Skala;
    u.uklad = o.Uklad;
    u.pierscienie = o.Pierscienie;
    u.pdfA = o.PdfA;
    return u;
}

RozdzielczoscWydruku Rozdzielczosc(const SkalaMapy &skala, int zoom) {
    RozdzielczoscWydruku r;
    if (skala.mianownik <= 0 || !(skala.mmNaPiksel > 0)) {
        r.tekst = skala.blad;
        return r;
    }
    r.ppi = 25.4 / skala.mmNaPiksel;
    const int ppi = int(std::lround(r.ppi));
    r.tekst =
        QStringLiteral("Arkusz na papierze w skali 1:%1: %2 ppi.").arg(skala.mianownik).arg(ppi);
    // Compared unrounded: 149.6 ppi is under the threshold though it shows as 150.
    r.zaNiska = r.ppi < MinPpiWydruku;
    if (r.zaNiska)
        r.tekst += QStringLiteral(" To mniej niż %1 ppi: mapa będzie na wydruku nieostra. Arkusz "
                                  "z usługi mapowej pobierz o jeden poziom zoomu głębiej "
                                  "(zoom %2 zamiast %3) albo wybierz mniejszą skalę.")
                       .arg(int(MinPpiWydruku))
                       .arg(zoom + 1)
                       .arg(zoom);
    return r;
}
