#include "stanakcji.h"

StanAkcji ObliczStanAkcji(const StanDokumentu &d, const StanMapy &m) {
    StanAkcji s;
    // The live map's commands wait for the browser; the rest of the window works without it.
    const bool mapa = d.Etap == 0 && !m.BezPrzegladarki;
    const bool arkusz = d.Etap == 2;
    s.aZapisz = d.Zmiany;
    s.AdvEdit1 = mapa;
    s.aNawiguj = mapa && !m.WTrakcieNawigacji;
    s.aPunktRef = mapa && !m.WTrakcieNawigacji;
    s.aStop = m.WTrakcieNawigacji;
    // An error page in place of the map shows no map to lock, whatever the address.
    s.aZablokuj = ((mapa && m.NaWsp && !m.BladWczytania) || d.Etap != 0) && !d.ZrzutWToku;
    s.aZablokujZaznaczony = d.Etap != 0;
    s.aPunktyEM = arkusz;
    s.aPokazInfo = arkusz;
    s.aZapiszJPG = d.LiczbaPunktow != 0;
    s.aDodajPunktReczny = arkusz;
    // A sheet from a map service replaces the live map as a capture does, browser or not.
    s.aArkuszZUslugi = d.Etap == 0 && !d.ZrzutWToku;
    // The print places the cropped sheet at a scale; an uncropped capture has no sheet yet.
    s.aEksportPDF = arkusz;
    s.aDrukuj = arkusz;
    return s;
}

QString PowodBlokadyNiedostepnej(const StanDokumentu &d, const StanMapy &m) {
    if (ObliczStanAkcji(d, m).aZablokuj)
        return {};
    if (d.ZrzutWToku)
        return QStringLiteral("Trwa pobieranie obrazu mapy.");
    if (d.Etap != 0)
        return {};
    if (m.Niedostepna)
        return QStringLiteral("Mapa na żywo jest niedostępna: przeglądarka mapy nie może się tu "
                              "uruchomić (powód w dzienniku). Arkusz da się pobrać z usługi "
                              "mapowej: Plik → „Arkusz z usługi mapowej”.");
    if (m.BezPrzegladarki)
        return QStringLiteral("Trwa uruchamianie przeglądarki mapy.");
    if (m.BladWczytania)
        return QStringLiteral("Nie można zablokować mapy: strona mapy się nie wczytała. Sprawdź "
                              "połączenie i nawiguj ponownie.");
    return QStringLiteral("Aby zablokować mapę, ustaw punkt referencyjny przyciskiem „Punkt "
                          "Referencyjny” i naciśnij „Nawiguj”; mapa nie może potem zmienić "
                          "adresu.");
}
