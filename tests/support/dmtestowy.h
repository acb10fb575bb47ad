#pragma once

// A service module for tests of windows: no log, and its message and file dialogs answered from
// queues instead of shown, each question recorded.

#include "shell/ui/dm.h"

#include <QList>
#include <QStringList>

class DMTestowy : public TDM {
public:
    DMTestowy() : TDM(QString()) {
        ustawOdpowiadacza([this](const ZapytanieKomunikatu &z) {
            komunikaty << z;
            return odpowiedzi.isEmpty() ? domyslnaOdpowiedz : odpowiedzi.takeFirst();
        });
        ustawWybieracza([this](const ZapytanieOPlik &z) {
            pytaniaOPlik << z;
            return pliki.isEmpty() ? QString() : pliki.takeFirst();
        });
    }

    QList<int> odpowiedzi;           // the next answers of Komunikat, in order
    int domyslnaOdpowiedz = WynikOK; // once they run out
    QStringList pliki;               // the next files picked; empty: cancelled
    QList<ZapytanieKomunikatu> komunikaty;
    QList<ZapytanieOPlik> pytaniaOPlik;
};
