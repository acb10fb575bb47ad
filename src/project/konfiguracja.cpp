#include "konfiguracja.h"

#include "map/szablonyurl.h"
#include "shell/blad.h"
#include "shell/inifile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUstawienia, "orvello.ustawienia", QtWarningMsg)

Konfiguracja::Konfiguracja() : Opcje(domyslne()) {
    Skale.ustaw(SkaleMapy::domyslne());
}

Ustawienia Konfiguracja::domyslne(const QRect &okno) {
    // constFirst requires a non-empty list, so SzablonyURL must keep at least one template.
    return Ustawienia::domyslne(okno, SzablonyURL().constFirst());
}

void Konfiguracja::wczytaj(const IniFile &ini, const Ustawienia &domyslne) {
    // Emptied first, so notes from an earlier read are not logged again.
    UwagiOdczytu.clear();
    Opcje = WczytajUstawienia(ini, domyslne, &UwagiOdczytu);
    for (const QString &uwaga : std::as_const(UwagiOdczytu))
        qCWarning(lcUstawienia).noquote() << uwaga;
    Skale.WczytajSkale(ini);
}

void Konfiguracja::zapisz(IniFile &ini, int stanOkna) const {
    // The callback lets ZapiszUstawienia decide when the scales are written among the settings.
    ZapiszUstawienia(ini, Opcje, stanOkna, [this](IniFile &i) { Skale.ZapiszSkale(i); });
}

Odniesienie Konfiguracja::odniesienie(const TWspolrzedna &n, const TWspolrzedna &e) const {
    Odniesienie o;
    o.N = n;
    o.E = e;
    o.PromZiemi = Opcje.PromZiemi;
    return o;
}

void Konfiguracja::wczytajLimity(const QString &folderDanych, const QString &folderPlikow) {
    Limity = {};
    BladLimitow.clear();
    const QString plik = PlikLimitow(folderDanych, folderPlikow);
    if (plik.isEmpty()) {
        BladLimitow = QStringLiteral("Brak pliku wartości dopuszczalnych LimityPEM.csv w folderze "
                                     "„%1”")
                          .arg(folderPlikow);
    } else {
        try {
            Limity = TabelaLimitow::Wczytaj(plik);
        } catch (const OrvelloBlad &b) {
            BladLimitow = b.komunikat();
        }
    }
}
