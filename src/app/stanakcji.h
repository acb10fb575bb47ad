#pragma once

#include "map/stanmapy.h"

#include <QString>

// What the main window's action states depend on besides the live map's state.
struct StanDokumentu {
    int Etap = 0; // 0 live map, 1 locked capture with frame, 2 cropped sheet
    bool Zmiany = false;
    bool ZrzutWToku = false; // a map capture is under way
    int LiczbaPunktow = 0;   // complete points of the points list
};

// Enabled (and the one checked) state of every action that can change; the others are always
// enabled.
struct StanAkcji {
    bool aZapisz = false;
    bool AdvEdit1 = false;
    bool aNawiguj = false;
    bool aPunktRef = false;
    bool aStop = false;
    bool aZablokuj = false;
    bool aZablokujZaznaczony = false;
    bool aPunktyEM = false;
    bool aPokazInfo = false;
    bool aZapiszJPG = false;
    bool aDodajPunktReczny = false;
    bool aArkuszZUslugi = false; // "Arkusz z usługi mapowej": needs no browser
    bool aEksportPDF = false;    // the print's pages: of the cropped sheet only
    bool aDrukuj = false;
    bool operator==(const StanAkcji &) const = default;
};

StanAkcji ObliczStanAkcji(const StanDokumentu &d, const StanMapy &m);

// Why "Zablokuj" is disabled, for the status bar; empty when it is enabled or not in question.
QString PowodBlokadyNiedostepnej(const StanDokumentu &d, const StanMapy &m);
