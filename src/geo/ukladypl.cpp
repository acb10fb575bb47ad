#include "ukladypl.h"

#include "geodezja.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSkala1992 = 0.9993;
constexpr double kPoludnik1992 = 19.0;
constexpr double kWschod1992 = 500000.0;
constexpr double kPolnoc1992 = -5300000.0;
constexpr double kSkala2000 = 0.999923;

// The country's extent as EPSG gives it for EPSG:2180.
constexpr double kPolskaPoludnie = 49.00;
constexpr double kPolskaPolnoc = 55.93;
constexpr double kPolskaZachod = 14.14;
constexpr double kPolskaWschod = 24.15;

const GeographicLib::TransverseMercator &Odwzorowanie1992() {
    static const GeographicLib::TransverseMercator tm(
        GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f(), kSkala1992);
    return tm;
}

const GeographicLib::TransverseMercator &Odwzorowanie2000() {
    static const GeographicLib::TransverseMercator tm(
        GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f(), kSkala2000);
    return tm;
}

double WschodStrefy(int strefa) {
    return strefa * 1e6 + 500000.0;
}

int StrefaLubNajblizsza(int strefa) {
    return std::clamp(strefa, kStrefaPL2000Min, kStrefaPL2000Max);
}

} // namespace

int StrefaPL2000(double dlugosc) {
    if (!std::isfinite(dlugosc))
        return kStrefaPL2000Min;
    // Bands [13.5, 16.5), [16.5, 19.5), …: a boundary meridian falls in the east band.
    return StrefaLubNajblizsza(int(std::floor((dlugosc + 1.5) / 3.0)));
}

double PoludnikStrefy(int strefa) {
    return 3.0 * StrefaLubNajblizsza(strefa);
}

bool StrefaPL2000Poprawna(int strefa) {
    return strefa >= kStrefaPL2000Min && strefa <= kStrefaPL2000Max;
}

WspolrzednePL DoPL1992(double szerokosc, double dlugosc) {
    WspolrzednePL w;
    double wschod = 0, polnoc = 0;
    Odwzorowanie1992().Forward(kPoludnik1992, szerokosc, dlugosc, wschod, polnoc, w.Zbieznosc,
                               w.SkalaPunktu);
    w.X = polnoc + kPolnoc1992;
    w.Y = wschod + kWschod1992;
    return w;
}

WspolrzednePL DoPL2000(double szerokosc, double dlugosc, int strefa) {
    WspolrzednePL w;
    w.Strefa = StrefaLubNajblizsza(strefa);
    double wschod = 0, polnoc = 0;
    Odwzorowanie2000().Forward(PoludnikStrefy(w.Strefa), szerokosc, dlugosc, wschod, polnoc,
                               w.Zbieznosc, w.SkalaPunktu);
    w.X = polnoc;
    w.Y = wschod + WschodStrefy(w.Strefa);
    return w;
}

WspolrzednePL DoUkladu(UkladPL uklad, double szerokosc, double dlugosc, int strefa) {
    return uklad == UkladPL::PL1992 ? DoPL1992(szerokosc, dlugosc)
                                    : DoPL2000(szerokosc, dlugosc, strefa);
}

WspolrzednePL DoUkladu(UkladPL uklad, const TWspolrzedna &n, const TWspolrzedna &e, int strefa) {
    return DoUkladu(uklad, NaStopnie(n), NaStopnie(e), strefa);
}

StopnieGeo ZPL1992(double x, double y) {
    StopnieGeo g;
    double gamma = 0, k = 0;
    Odwzorowanie1992().Reverse(kPoludnik1992, y - kWschod1992, x - kPolnoc1992, g.Szerokosc,
                               g.Dlugosc, gamma, k);
    return g;
}

StopnieGeo ZPL2000(double x, double y, int strefa) {
    const int s = StrefaLubNajblizsza(strefa);
    StopnieGeo g;
    double gamma = 0, k = 0;
    Odwzorowanie2000().Reverse(PoludnikStrefy(s), y - WschodStrefy(s), x, g.Szerokosc, g.Dlugosc,
                               gamma, k);
    return g;
}

StopnieGeo ZUkladu(UkladPL uklad, double x, double y, int strefa) {
    return uklad == UkladPL::PL1992 ? ZPL1992(x, y) : ZPL2000(x, y, strefa);
}

QString PozaObszaremUkladu(UkladPL uklad, double szerokosc, double dlugosc, int strefa) {
    const auto stopnie = [](double v) { return QString::number(v, 'f', 2).replace(u'.', u','); };
    if (!std::isfinite(szerokosc) || !std::isfinite(dlugosc))
        return QStringLiteral("Te współrzędne nie wskazują żadnego punktu.");
    double zachod = kPolskaZachod;
    double wschod = kPolskaWschod;
    if (uklad == UkladPL::PL2000) {
        zachod = std::max(zachod, PoludnikStrefy(strefa) - 1.5);
        wschod = std::min(wschod, PoludnikStrefy(strefa) + 1.5);
    }
    if (szerokosc >= kPolskaPoludnie && szerokosc <= kPolskaPolnoc && dlugosc >= zachod &&
        dlugosc <= wschod)
        return QString();
    return QStringLiteral("Punkt (%1° N, %2° E) leży poza obszarem układu %3 (%4–%5° N, "
                          "%6–%7° E).")
        .arg(stopnie(szerokosc), stopnie(dlugosc), NazwaUkladu(uklad, strefa),
             stopnie(kPolskaPoludnie), stopnie(kPolskaPolnoc), stopnie(zachod), stopnie(wschod));
}

QString NazwaUkladu(UkladPL uklad, int strefa) {
    return uklad == UkladPL::PL1992
               ? QStringLiteral("PL-1992")
               : QStringLiteral("PL-2000 strefa %1").arg(StrefaLubNajblizsza(strefa));
}

QString MetryTekst(double metry) {
    // No "-0.00" for a value that rounds to zero from below.
    const double zaokraglone = std::round(metry * 100.0) / 100.0;
    return QString::number(zaokraglone == 0 ? 0.0 : zaokraglone, 'f', 2);
}

QString TekstUkladu(UkladPL uklad, const WspolrzednePL &w) {
    return QStringLiteral("%1: x = %2 m, y = %3 m")
        .arg(NazwaUkladu(uklad, w.Strefa), MetryTekst(w.X), MetryTekst(w.Y));
}

std::optional<double> TekstMetry(const QString &tekst) {
    static const QRegularExpression wzor(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = tekst.trimmed();
    if (!wzor.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString TekstZbieznosci(double g) {
    QString liczba = QString::number(std::abs(g), 'f', 2).replace(u'.', u',');
    const bool zero = liczba == QStringLiteral("0,00");
    liczba.prepend(zero ? QString() : g < 0 ? QStringLiteral("-") : QStringLiteral("+"));
    return liczba;
}

QString NotaAzymutow(UkladPL uklad, const WspolrzednePL &odniesienie) {
    const QString liczba = TekstZbieznosci(odniesienie.Zbieznosc);
    return QStringLiteral("azymuty od północy geograficznej; zbieżność południków γ = %1° (%2)")
        .arg(liczba, uklad == UkladPL::PL1992 ? QStringLiteral("PL-1992")
                                              : NazwaUkladu(uklad, odniesienie.Strefa));
}
