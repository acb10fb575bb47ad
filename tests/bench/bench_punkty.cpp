// Times loading, sorting, renumbering and saving of large point lists. Not a test: run it by hand
// (build/tests/bench_punkty) and compare the times for the growing sizes.
#include "points/modelpunktow.h"
#include "shell/inifile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::printf("%8s %10s %10s %10s %10s %10s\n", "points", "load ms", "sort ms", "number ms",
                "save ms", "ini ms");
    for (int n : {1000, 2500, 5000, 10000, 20000, 100000}) {
        IniFile zrodlo;
        zrodlo.zapiszInt("Dane", "Punktow", n);
        QRandomGenerator los(n);
        for (int i = 1; i <= n; ++i)
            zrodlo.zapiszTekst("Punkty", ModelPunktow::kluczPunktu(i),
                               QStringLiteral("W;%1;%2;52°0'0.00\";20°0'0.00\";punkt %3")
                                   .arg(los.bounded(360))
                                   .arg(los.bounded(1, 5000))
                                   .arg(i));
        const QByteArray bajty = zrodlo.naBajty();

        QElapsedTimer t;
        t.start();
        // Milliseconds since the previous step.
        const auto krok = [&t] {
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            return ms;
        };
        IniFile ini;
        ini.wczytajBajty(bajty);
        ModelPunktow m;
        m.WczytajPunkty(ini);
        const double wczytanie = krok();
        // Shuffle the azimuths so that the sort has work to do.
        for (int w = 0; w < m.rowCount(); ++w)
            m.ustawTekst(w, ModelPunktow::kAzymut, QString::number(los.bounded(360)));
        t.restart();
        m.SortujPunkty();
        const double sortowanie = krok();
        m.NumerujPunkty();
        const double numerowanie = krok();
        IniFile cel;
        m.ZapiszPunkty(cel);
        const double zapis = krok();
        const QByteArray wynik = cel.naBajty();
        const double bajtyIni = krok();
        std::printf("%8d %10.1f %10.1f %10.1f %10.1f %10.1f\n", m.LiczbaPunktow(), wczytanie,
                    sortowanie, numerowanie, zapis, bajtyIni);
        if (wynik.isEmpty())
            return 1;
    }
    return 0;
}
