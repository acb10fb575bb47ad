#include "plansektorowy.h"

#include "antennas/prognoza.h"
#include "points/modelpunktow.h"
#include "shell/tekst.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// In C++ % keeps the sign of its left side: -30 stays -30, and adding 360 gives 330. For 30 the
// sum is 390, which the second % brings back to 30.
int normalizuj(int stopnie) {
    return ((stopnie % 360) + 360) % 360;
}

QStringList czesciListy(const QString &tekst) {
    static const QRegularExpression separatory(QStringLiteral("[\\s,;]+"));
    return tekst.split(separatory, Qt::SkipEmptyParts);
}

} // namespace

QList<int> AzymutyPlanu(const PlanSektorowy &plan) {
    const int d = normalizuj(plan.Przesuniecie);
    QList<int> azymuty;
    for (const int a : plan.Azymuty) {
        azymuty << normalizuj(a);
        // An offset of 360 wraps to 0 and adds nothing. 350 with 30 gives 320 and 20; both
        // operands are wrapped beforehand, so the sum cannot overflow.
        if (d != 0)
            azymuty << normalizuj(normalizuj(a) - d) << normalizuj(normalizuj(a) + d);
    }
    std::sort(azymuty.begin(), azymuty.end());
    azymuty.erase(std::unique(azymuty.begin(), azymuty.end()), azymuty.end());
    return azymuty;
}

QList<TPunkt> PunktyPlanu(const PlanSektorowy &plan, const Odniesienie &o,
                          const QList<std::pair<int, int>> &istniejace) {
    QList<int> dystanse;
    for (const int d : plan.Dystanse) {
        if (d > 0 && d <= MaksDystans)
            dystanse << d;
    }
    std::sort(dystanse.begin(), dystanse.end());
    dystanse.erase(std::unique(dystanse.begin(), dystanse.end()), dystanse.end());

    // A direction that is a sector's own azimuth is named after that sector, even when it is
    // also another sector's auxiliary direction.
    std::map<int, int> sektory;
    for (const int a : plan.Azymuty)
        sektory.emplace(normalizuj(a), int(sektory.size()) + 1);
    const QString prefiks = plan.Opis.trimmed();

    // Every point once, by azimuth and then distance; true: at the estimate's maximum.
    std::map<std::pair<int, int>, bool> miejsca;
    for (const int a : AzymutyPlanu(plan)) {
        for (const int d : std::as_const(dystanse))
            miejsca.emplace(std::pair{a, d}, false);
    }
    for (const auto &[a, d] : plan.Maksima) {
        if (d > 0 && d <= MaksDystans)
            miejsca[{normalizuj(a), d}] = true;
    }

    const QSet<std::pair<int, int>> sa(istniejace.begin(), istniejace.end());
    QList<TPunkt> punkty;
    for (const auto &[miejsce, maksimum] : miejsca) {
        const auto [a, d] = miejsce;
        if (sa.contains(miejsce))
            continue;
        TPunkt p;
        p.Azymut = a;
        p.Dystans = d;
        const WspolrzedneGeo w = WspolrzednePunktu(o, a, d);
        p.N = w.N;
        p.E = w.E;
        p.Typ = QStringLiteral("W");
        if (!prefiks.isEmpty()) {
            const auto s = sektory.find(a);
            p.Opis = prefiks + u' ' +
                     (s != sektory.end() ? QStringLiteral("sektor %1").arg(s->second)
                                         : QStringLiteral("kierunek pomocniczy"));
        }
        if (maksimum)
            p.Opis = p.Opis.isEmpty() ? QStringLiteral("maksimum prognozy")
                                      : p.Opis + QStringLiteral(", maksimum prognozy");
        punkty << p;
    }
    return punkty;
}

QList<int> AzymutyPlanuZAnten(const Instalacja &i) {
    QList<int> azymuty;
    for (const Antena &a : i.Anteny) {
        // A file's antenna is checked when read; a hostile number is no direction all the same.
        if (std::isfinite(a.Azymut) && std::fabs(a.Azymut) < 1e6)
            azymuty << normalizuj(int(std::lround(a.Azymut)));
    }
    std::sort(azymuty.begin(), azymuty.end());
    azymuty.erase(std::unique(azymuty.begin(), azymuty.end()), azymuty.end());
    return azymuty;
}

QList<std::pair<int, int>> PunktyMaksimumPrognozy(const Instalacja &i, const QList<int> &azymuty) {
    QList<std::pair<int, int>> punkty;
    if (i.pusta())
        return punkty;
    QList<int> kierunki;
    for (const int a : azymuty)
        kierunki << normalizuj(a);
    std::sort(kierunki.begin(), kierunki.end());
    kierunki.erase(std::unique(kierunki.begin(), kierunki.end()), kierunki.end());
    for (const int a : std::as_const(kierunki)) {
        const double d = MaksimumNaAzymucie(i, a).Dystans;
        if (!std::isfinite(d))
            continue;
        const long m = std::lround(d);
        if (m > 0 && m <= MaksDystans)
            punkty.append({a, int(m)});
    }
    return punkty;
}

bool CzytajListeLiczb(const QString &tekst, QList<int> &liczby) {
    QList<int> wynik;
    for (const QString &czesc : czesciListy(tekst)) {
        int n = 0;
        if (!Liczby::naCalkowita(czesc, n))
            return false;
        wynik << n;
    }
    liczby = wynik;
    return true;
}

QString BladListyPlanu(const QString &tekst, bool azymuty) {
    QList<int> liczby;
    if (!CzytajListeLiczb(tekst, liczby))
        return azymuty ? QStringLiteral("Azymuty muszą być liczbami całkowitymi.")
                       : QStringLiteral("Dystanse muszą być liczbami całkowitymi.");
    // The grid's own check and words, so that the plan takes what a typed row takes.
    const int kolumna = azymuty ? ModelPunktow::kAzymut : ModelPunktow::kDystans;
    for (const QString &czesc : czesciListy(tekst)) {
        if (const QString powod = ModelPunktow::BladWartosci(kolumna, czesc); !powod.isEmpty())
            return powod;
        if (!azymuty && Liczby::calkowita(czesc, -1) == 0)
            return QStringLiteral("Dystans 0 m to sam punkt odniesienia: podaj dystanse od 1 do "
                                  "%1 m (wpisano: %2).")
                .arg(MaksDystans)
                .arg(czesc);
    }
    return {};
}
