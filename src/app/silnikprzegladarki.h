#pragma once

#include <QString>

// What decides whether the browser engine (Qt WebEngine, Chromium inside) can start in this
// process. Chromium does not start as root with its sandbox on: it ends the whole process with
// exit code 1 and one line on standard error, so the window must know before it makes a browser.
struct SrodowiskoPrzegladarki {
    bool root = false;                 // the effective user is root
    QString flagi;                     // QTWEBENGINE_CHROMIUM_FLAGS
    bool piaskownicaWylaczona = false; // QTWEBENGINE_DISABLE_SANDBOX is set
    QString procesPomocniczy;          // path of QtWebEngineProcess
    bool procesPomocniczyJest = true;  // that file exists
};

// The environment of this process.
SrodowiskoPrzegladarki BiezaceSrodowiskoPrzegladarki();

// Why the browser engine cannot start, in Polish, for the user; empty when it can.
QString PowodBrakuPrzegladarki(const SrodowiskoPrzegladarki &s);
