// libFuzzer target: the workbook reader (container and records) on arbitrary bytes. Whatever the
// input, it must either read a sheet or refuse with OrvelloBlad: no crash, no sanitizer report.
#include "output/plikskoroszytu.h"
#include "shell/blad.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    const QByteArray bajty(reinterpret_cast<const char *>(dane), qsizetype(rozmiar));
    try {
        const Skoroszyt s = CzytajXLS(bajty);
        // Touch what was read, as the report builder would.
        for (int w = 0; w < s.wiersze(); ++w)
            for (int k = 0; k < s.kolumny(); ++k)
                (void)s.formaty.value(s.komorka(w, k).format);
    } catch (const OrvelloBlad &) {
    }
    return 0;
}
