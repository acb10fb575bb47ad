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
    for (int n : {2500, 5000, 10000, 20000}) {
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
        IniFile ini;
        ini.wczytajBajty(bajty);
        ModelPunktow m;
        m.WczytajPunkty(ini);
        const qint64 wczytanie = t.restart();
        // Shuffle the azimuths so that the sort has work to do.
        for (int w = 0; w < m.rowCount(); ++w)
            m.ustawTekst(w, ModelPunktow::kAzymut, QString::number(los.bounded(360)));
        t.restart();
        m.SortujPunkty();
        const qint64 sortowanie = t.restart();
        m.NumerujPunkty();
        const qint64 numerowanie = t.restart();
        IniFile cel;
        m.ZapiszPunkty(cel);
        const qint64 zapis = t.restart();
        const QByteArray wynik = cel.naBajty();
        const qint64 bajtyIni = t.restart();
        std::printf("%8d %10lld %10lld %10lld %10lld %10lld\n", m.LiczbaPunktow(),
                    static_cast<long long>(wczytanie), static_cast<long long>(sortowanie),
                    static_cast<long long>(numerowanie), static_cast<long long>(zapis),
                    static_cast<long long>(bajtyIni));
        if (wynik.isEmpty())
            return 1;
    }
    return 0;
}
