#include "antena.h"

#include "shell/inifile.h"
#include "shell/kodowanie.h"
#include "shell/tekst.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// The shortest text that reads back as the same double (15 digits would turn 0.1 + 0.2 into
// 0.3), without an exponent but for tiny values, which would take hundreds of zeros.
QString liczba(double v) {
    const bool malutka = v != 0 && std::abs(v) < 1e-4;
    return QString::number(v, malutka ? 'g' : 'f', QLocale::FloatingPointShortest);
}

bool wZakresie(double v, double od, double doW) {
    return std::isfinite(v) && v >= od && v <= doW;
}

} // namespace

QString BladAnteny(const Antena &a) {
    if (!wZakresie(a.Azymut, 0, 360))
        return QStringLiteral("azymut musi być od 0 do 360°");
    if (!wZakresie(a.Wysokosc, 0, 1000))
        return QStringLiteral("wysokość anteny musi być od 0 do 1000 m");
    if (!wZakresie(a.Pochylenie, -90, 90))
        return QStringLiteral("pochylenie musi być od −90 do 90°");
    if (!wZakresie(a.EIRP, 0, 1e7) || a.EIRP <= 0)
        return QStringLiteral("EIRP musi być większa od 0 i nie większa niż 10 MW");
    if (!wZakresie(a.Czestotliwosc, 0, 300000))
        return QStringLiteral("częstotliwość musi być od 0 do 300000 MHz");
    if (a.SzerokoscH && (!wZakresie(*a.SzerokoscH, 0, 360) || *a.SzerokoscH <= 0))
        return QStringLiteral("szerokość wiązki poziomej musi być większa od 0 i do 360°");
    if (a.SzerokoscV && (!wZakresie(*a.SzerokoscV, 0, 180) || *a.SzerokoscV <= 0))
        return QStringLiteral("szerokość wiązki pionowej musi być większa od 0 i do 180°");
    return {};
}

QString BladOpisuAnteny(const Antena &a) {
    if (a.Opis.contains(u'\n') || a.Opis.contains(u'\r'))
        return QStringLiteral("Opis musi być jednym wierszem.");
    if (Kodowanie::zCp1250(Kodowanie::naCp1250(a.Opis)) != a.Opis)
        return QStringLiteral("Plik projektu nie zapisze znaków spoza strony kodowej "
                              "Windows-1250.");
    if (AntenaNaTekst(a).size() > IniFile::MaksDlugoscWartosci)
        return QStringLiteral("Opis jest za długi dla pliku projektu.");
    return {};
}

Antena NormalizujAntene(Antena a) {
    if (std::isfinite(a.Azymut)) {
        a.Azymut = std::fmod(a.Azymut, 360.0);
        if (a.Azymut < 0)
            a.Azymut += 360.0;
        if (a.Azymut >= 360.0)
            a.Azymut = 0;
    }
    return a;
}

QString AntenaNaTekst(const Antena &a) {
    const auto opcja = [](const std::optional<double> &v) { return v ? liczba(*v) : QString(); };
    return QStringList{liczba(a.Azymut),
                       liczba(a.Wysokosc),
                       liczba(a.Pochylenie),
                       liczba(a.EIRP),
                       a.Czestotliwosc > 0 ? liczba(a.Czestotliwosc) : QString(),
                       opcja(a.SzerokoscH),
                       opcja(a.SzerokoscV),
                       a.Opis}
        .join(u';');
}

std::optional<Antena> TekstNaAntene(const QString &linia, QString *blad) {
    const auto odmowa = [blad](const QString &powod) -> std::optional<Antena> {
        if (blad)
            *blad = powod;
        return std::nullopt;
    };
    // Seven fields, then the description: the rest of the line, which may hold ";".
    QStringList pola;
    qsizetype od = 0;
    while (pola.size() < 7 && od <= linia.size()) {
        const qsizetype sr = linia.indexOf(u';', od);
        pola << linia.mid(od, sr < 0 ? -1 : sr - od).trimmed();
        od = sr < 0 ? linia.size() + 1 : sr + 1;
    }
    if (pola.size() < 4)
        return odmowa(QStringLiteral("oczekiwano co najmniej azymutu, wysokości, pochylenia i "
                                     "EIRP"));
    while (pola.size() < 7)
        pola << QString();
    const auto czytaj = [](const QString &t, double &v) {
        return Liczby::naRzeczywista(t, v) || FormatTDM::naLiczbe(t, v);
    };
    Antena a;
    if (!czytaj(pola[0], a.Azymut) || !czytaj(pola[1], a.Wysokosc) ||
        !czytaj(pola[2], a.Pochylenie) || !czytaj(pola[3], a.EIRP))
        return odmowa(QStringLiteral("azymut, wysokość, pochylenie i EIRP muszą być liczbami"));
    if (!pola[4].isEmpty() && !czytaj(pola[4], a.Czestotliwosc))
        return odmowa(QStringLiteral("częstotliwość „%1” nie jest liczbą").arg(pola[4].left(20)));
    for (const auto &[i, cel] : {std::pair{5, &a.SzerokoscH}, std::pair{6, &a.SzerokoscV}}) {
        if (pola[i].isEmpty())
            continue;
        double v = 0;
        if (!czytaj(pola[i], v))
            return odmowa(
                QStringLiteral("szerokość wiązki „%1” nie jest liczbą").arg(pola[i].left(20)));
        *cel = v;
    }
    a.Opis = od <= linia.size() ? linia.mid(od) : QString();
    const QString powod = BladAnteny(a);
    if (!powod.isEmpty())
        return odmowa(powod);
    return NormalizujAntene(a);
}

QString EtykietaAnteny(int numer, const Antena &a) {
    // To a tenth of a degree and a tenth of a watt: a label, not the stored number.
    const auto krotko = [](double v) {
        return QString::number(std::round(v * 10.0) / 10.0, 'f', 1)
            .remove(QRegularExpression(QStringLiteral("\\.0$")));
    };
    return QStringLiteral("S%1 %2° %3 W").arg(numer).arg(krotko(a.Azymut), krotko(a.EIRP));
}
