// libFuzzer target: an INI file on arbitrary bytes, read as the settings file is read (every
// setting, the map-scale table) and written back.
#include "project/konfiguracja.h"
#include "shell/inifile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dane, size_t rozmiar) {
    IniFile ini;
    ini.wczytajBajty(QByteArray(reinterpret_cast<const char *>(dane), qsizetype(rozmiar)));
    Konfiguracja k;
    k.wczytaj(ini, Konfiguracja::domyslne());
    for (const QString &sekcja : {QStringLiteral("Opcje"), QStringLiteral("SkaleMapy")})
        (void)ini.wartosci(sekcja);
    IniFile wynik;
    wynik.wczytajBajty(ini.naBajty());
    k.zapisz(wynik, 0);
    (void)wynik.naBajty();
    return 0;
}
