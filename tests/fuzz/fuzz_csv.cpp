// libFuzzer target: a map-scale table CSV file on arbitrary bytes, read into the options
// dialog's table, sorted, cleaned and written out again.
#include "map/skalemapy.h"
#include "map/tabelaskal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    ModelSkal m;
    if (m.ZCSV(QByteArray(reinterpret_cast<const char *>(dane), qsizetype(rozmiar)))) {
        m.SortujSkale();
        m.UsunNiepelneSkale();
        SkaleMapy s;
        m.ZapiszTabeleSkal(s);
        (void)m.NaCSV();
    }
    return 0;
}
