#pragma once

#include <QString>

class Konfiguracja;
class QTextStream;
struct LimityPobierania;
struct Polecenie;

// --tiles: fetches the sheet from the map service and writes a project with it locked (stage 1),
// as the window's "Arkusz z usługi mapowej" hands it to the document. It needs the network, so it
// lives beside the tile fetcher, not in the core with the other batch commands. Exit 0, 1 when
// the fetch or the save fails (nothing is written then), 2 for bad usage.
// `folderCache`: the HTTP disk cache (empty: none); `limity`: of time and size, per request and
// for the sheet.
int UruchomKafleWsadowo(const Polecenie &polecenie, const Konfiguracja &konfiguracja,
                        const QString &folderCache, const LimityPobierania &limity,
                        QTextStream &bledy);
