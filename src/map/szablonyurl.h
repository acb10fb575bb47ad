#pragma once

#include <QStringList>

// The ready-made map address templates offered in the options dialog; the first is the default
// template of new documents. Placeholders: <latitude>, <longitude>, <zoom>.
inline QStringList SzablonyURL() {
    return {
        QStringLiteral("https://www.google.com/maps/@<latitude>,<longitude>,<zoom>z?hl=pl"),
        QStringLiteral("https://www.openstreetmap.org/#map=<zoom>/<latitude>/<longitude>"),
        QStringLiteral("https://mapa.targeo.pl/<longitude>,<latitude>,<zoom>"),
    };
}
