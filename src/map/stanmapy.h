#pragma once

// What the live map shows, as the one view that owns the browser reports it.
struct StanMapy {
    // The browser shows exactly the address built for the document: the map may be locked.
    bool NaWsp = false;
    bool WTrakcieNawigacji = false;
    bool BladWczytania = false;  // the last page load failed (an error page is on show)
    bool BezPrzegladarki = true; // the browser is not there yet: it starts after the window
    bool Niedostepna = false;    // ... and never will: its engine cannot start here
    bool operator==(const StanMapy &) const = default;
};
