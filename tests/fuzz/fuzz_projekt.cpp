// libFuzzer target: a project file on arbitrary bytes, opened as the program opens one: its
// fields, the point lines and the picture data, then saved again.
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"

#include "plikwejscia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    const QString plik = ZapiszWejscie(dane, rozmiar, QStringLiteral(".velm"));
    if (plik.isEmpty())
        return 0;
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    WczytajProjekt(d, plik);
    (void)d.TekstWspolrzednych();
    ZapiszProjekt(d, plik + QStringLiteral(".zapis"));
    // Each run removes its files, so that none stays behind when the fuzzer stops.
    QFile::remove(plik);
    QFile::remove(plik + QStringLiteral(".zapis"));
    return 0;
}
