// libFuzzer target: an .xlsx workbook on arbitrary bytes, read for its first sheet's cells and
// taken as a table of antennas.
#include "antennas/importanten.h"
#include "output/plikskoroszytu.h"
#include "shell/blad.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    const QByteArray plik(reinterpret_cast<const char *>(dane), qsizetype(rozmiar));
    try {
        const Skoroszyt s = CzytajXLSX(plik);
        if (const auto t = TabelaAntenZArkusza(s, nullptr))
            (void)PrzygotujImportAnten(*t, MapowanieAntenZNaglowka(t->naglowek, t->liczbaKolumn),
                                       {}, TrybImportuAnten::Dopisz);
    } catch (const OrvelloBlad &) {
        // A refused file is what the reader is for.
    }
    return 0;
}
