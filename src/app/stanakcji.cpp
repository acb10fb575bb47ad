#include "stanakcji.h"

StanAkcji ObliczStanAkcji(const StanDokumentu &d) {
    StanAkcji s;
    const bool mapa = d.Etap == 0;
    const bool arkusz = d.Etap == 2;
    s.aZapisz = d.Zmiany;
    s.AdvEdit1 = mapa;
    s.aNawiguj = mapa && !d.WTrakcieNawigacji;
    s.aPunktRef = mapa && !d.WTrakcieNawigacji;
    s.aStop = d.WTrakcieNawigacji;
    s.aZablokuj = (d.MapaNaWsp || d.Etap != 0) && !d.ZrzutWToku;
    s.aZablokujZaznaczony = d.Etap != 0;
    s.aPunktyEM = arkusz;
    s.aPokazInfo = arkusz;
    s.aZapiszJPG = d.LiczbaPunktow != 0;
    s.aDodajPunktReczny = arkusz;
    return s;
}
