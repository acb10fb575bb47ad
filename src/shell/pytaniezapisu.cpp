/*
 * Chooses how an edited dialog closes from a change flag and a question asked on demand.
 */
#include "pytaniezapisu.h"

Zamkniecie DecyzjaZamkniecia(bool zmiany, const std::function<int()> &zapytaj) {
    if (!zmiany)
        return Zamkniecie::ZamknijBezZapisu;
    switch (zapytaj()) {
    case OdpowiedzZapisu::Tak:
        return Zamkniecie::ZapiszIZamknij;
    case OdpowiedzZapisu::Nie:
        return Zamkniecie::ZamknijBezZapisu;
    // Anuluj (2) lands here too.
    default:
        return Zamkniecie::ZostawOtwarte;
    }
}
