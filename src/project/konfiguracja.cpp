#include "konfiguracja.h"

#include "map/szablonyurl.h"
#include "shell/inifile.h"

Konfiguracja::Konfiguracja() : Opcje(domyslne()) {
    Skale.ustaw(SkaleMapy::domyslne());
}

Ustawienia Konfiguracja::domyslne(const QRect &okno) {
    return Ustawienia::domyslne(okno, SzablonyURL().constFirst());
}

void Konfiguracja::wczytaj(const IniFile &ini, const Ustawienia &domyslne) {
    Opcje = WczytajUstawienia(ini, domyslne);
    Skale.WczytajSkale(ini);
}

void Konfiguracja::zapisz(IniFile &ini, int stanOkna) const {
    ZapiszUstawienia(ini, Opcje, stanOkna, [this](IniFile &i) { Skale.ZapiszSkale(i); });
}

Odniesienie Konfiguracja::odniesienie(const TWspolrzedna &n, const TWspolrzedna &e) const {
    Odniesienie o;
    o.N = n;
    o.E = e;
    o.PromZiemi = Opcje.PromZiemi;
    return o;
}
