#pragma once

#include "geo/geodezja.h"
#include "map/skalemapy.h"
#include "measurements/limity.h"
#include "shell/ustawienia.h"

class IniFile;

// The program-wide configuration: the settings of the settings file and the map-scale table,
// read and written together. One lives in the main window; a batch command or a test builds its
// own.
class Konfiguracja {
public:
    Konfiguracja();

    Ustawienia Opcje; // the program-wide settings
    SkaleMapy Skale;  // the map-scale table
    // The permitted levels the results are judged by, and why there are none when the file is
    // missing or cannot be read (empty when it was read).
    TabelaLimitow Limity;
    QString BladLimitow;
    // Why settings of the last read took their defaults (numbers out of range or unreadable), one
    // line each, for the program's log.
    QStringList UwagiOdczytu;

    // First-run settings: the built-in defaults with the first map template, the window bounds
    // as given.
    static Ustawienia domyslne(const QRect &okno = {});

    // Every setting from the file, the window bounds of `domyslne` where the file has none. Each
    // note of UwagiOdczytu also goes out as a warning of category "orvello.ustawienia".
    void wczytaj(const IniFile &ini, const Ustawienia &domyslne);
    // The limits file of PlikLimitow. A failure leaves Limity empty and says why in BladLimitow
    // (every verdict is then "brak danych"); the window logs it, a command that judges results
    // reports it.
    void wczytajLimity(const QString &folderDanych, const QString &folderPlikow);
    // Every setting into the file in the stored order; `stanOkna` 0 normal, 1 minimised,
    // 2 maximised.
    void zapisz(IniFile &ini, int stanOkna) const;

    // What the geodesy computes from: a reference point with this configuration's Earth radius.
    Odniesienie odniesienie(const TWspolrzedna &n, const TWspolrzedna &e) const;
};
