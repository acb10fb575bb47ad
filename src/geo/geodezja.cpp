#include "geodezja.h"

#include "shell/tekst.h"
#include "shell/tsparser.h"

#include <GeographicLib/Geodesic.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDwaPi = 6.283185307179586;
// Degrees of longitude per degree of latitude on the sheet, fixed by the map projection of the
// captured pages (1 / cos 54.37°).
constexpr double kWspolczynnikE = 1.71660794183056;

// NaN and infinity both become 0; only finite values beyond the float range saturate, so the
// finiteness test has to come first.
float single(double x) {
    if (!std::isfinite(x))
        return 0.0f;
    if (std::fabs(x) > double(std::numeric_limits<float>::max()))
        return x < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return float(x);
}

// Nearest integer, halves to even, saturated to the 32-bit range.
qint32 zaokraglij(double x) {
    // NaN fails both bound checks below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(x))
        return 0;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(x);
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

// An offset in degrees: metres over metres per degree, nothing when the divisor is unusable
// (a zero Earth radius, the pole).
double przesuniecie(double metry, float metryNaStopien) {
    if (metryNaStopien == 0.0f)
        return 0.0;
    const double wynik = metry / double(metryNaStopien);
    return std::isfinite(wynik) ? wynik : 0.0;
}

float fi0(const Odniesienie &o) {
    return single(NaStopnie(o.N));
}
float lambda0(const Odniesienie &o) {
    return single(NaStopnie(o.E));
}

// The WGS84 geodesic from the reference point; nothing when a value is not finite.
bool punktWgs84(const Odniesienie &o, double azymut, double dystans, double &fi, double &lambda) {
    fi = NaStopnie(o.N);
    lambda = NaStopnie(o.E);
    if (!std::isfinite(fi) || !std::isfinite(lambda) || std::fabs(fi) > 90)
        return false;
    double f = 0, l = 0;
    GeographicLib::Geodesic::WGS84().Direct(fi, lambda, azymut, dystans, f, l);
    if (!std::isfinite(f) || !std::isfinite(l))
        return false;
    fi = f;
    lambda = l;
    return true;
}

qint32 dystansWgs84(const Odniesienie &o, double szerokosc, double dlugosc) {
    const double fi = NaStopnie(o.N);
    const double lambda = NaStopnie(o.E);
    if (!std::isfinite(fi) || !std::isfinite(lambda) || !std::isfinite(szerokosc) ||
        !std::isfinite(dlugosc) || std::fabs(fi) > 90 || std::fabs(szerokosc) > 90)
        return 0;
    double s = 0;
    GeographicLib::Geodesic::WGS84().Inverse(fi, lambda, szerokosc, dlugosc, s);
    return zaokraglij(s);
}

} // namespace

// Minutes and seconds are added whatever the sign of the degrees, so -1°30'0" means -0.5. This
// matches the floor in NaWspolrzedna.
double NaStopnie(const TWspolrzedna &w) {
    const double s = std::isfinite(w.Sekundy) ? double(w.Sekundy) : 0.0;
    return double(w.Stopnie) + double(w.Minuty) / 60.0 + s / 3600.0;
}

TWspolrzedna NaWspolrzedna(float stopnie) {
    return NaWspolrzednaDokladnie(double(stopnie));
}

TWspolrzedna NaWspolrzednaDokladnie(double stopnie) {
    TWspolrzedna w;
    if (!std::isfinite(stopnie))
        return w;
    constexpr double kGranica = 2147483647.0;
    const double x = std::clamp(stopnie, -kGranica, kGranica);
    const double d = std::floor(x);
    w.Stopnie = qint32(d);
    const double f = (x - d) * 60.0;
    const double m = std::floor(f);
    w.Minuty = qint32(m);
    const double setne = std::floor((f - m) * 6000.0);
    w.Sekundy = single(setne / 100.0);
    // A value a hair below a whole degree (-1e-30 is 1 - 1e-30 above -1) can give 60 minutes or
    // 60 seconds in double arithmetic: carry, so that the record stays normalised.
    if (setne >= 6000.0) {
        w.Sekundy = 0.0f;
        ++w.Minuty;
    }
    if (w.Minuty >= 60) {
        w.Minuty -= 60;
        if (w.Stopnie < std::numeric_limits<qint32>::max())
            ++w.Stopnie;
    }
    return w;
}

TWspolrzedna NaWspolrzednaWpisana(double stopnie) {
    // Half a hundredth of a second more, then cut: the nearest hundredth, in the same record.
    return NaWspolrzednaDokladnie(stopnie + 0.005 / 3600.0);
}

double NaRadiany(float stopnie) {
    return double(stopnie) * kPi / 180.0;
}

// Circumference in metres, rounded to single before the division by 360; the default radius gives
// about 111570 m.
double MetryNaStopienN(const Odniesienie &o) {
    return double(single(kDwaPi * double(o.PromZiemi) * 1000.0)) / 360.0;
}

double MetryNaStopienE(const Odniesienie &o) {
    // Only the whole product is rounded to single, not the cosine on its own.
    const float kat = single(NaRadiany(fi0(o)));
    return double(single(std::cos(double(kat)) * kPi * double(o.PromZiemi) / 180.0)) * 1000.0;
}

double StopnieZMetrowN(const Odniesienie &o, float metry) {
    return przesuniecie(double(metry), single(MetryNaStopienN(o)));
}

float WspNPunktu(const Odniesienie &o, qint32 azymut, qint32 dystans) {
    if (o.Wgs84) {
        double fi = 0, lambda = 0;
        punktWgs84(o, azymut, dystans, fi, lambda);
        return single(fi);
    }
    const float a = single(NaRadiany(float(azymut)));
    const float dFi =
        single(przesuniecie(std::cos(double(a)) * double(dystans), single(MetryNaStopienN(o))));
    return single(double(fi0(o)) + double(dFi));
}

float WspEPunktu(const Odniesienie &o, qint32 azymut, qint32 dystans) {
    if (o.Wgs84) {
        double fi = 0, lambda = 0;
        punktWgs84(o, azymut, dystans, fi, lambda);
        return single(lambda);
    }
    const float a = single(NaRadiany(float(azymut)));
    const float dLambda =
        single(przesuniecie(std::sin(double(a)) * double(dystans), single(MetryNaStopienE(o))));
    return single(double(lambda0(o)) + double(dLambda));
}

WspolrzedneGeo WspolrzednePunktu(const Odniesienie &o, qint32 azymut, qint32 dystans) {
    if (!o.Wgs84)
        return {NaWspolrzedna(WspNPunktu(o, azymut, dystans)),
                NaWspolrzedna(WspEPunktu(o, azymut, dystans))};
    double fi = 0, lambda = 0;
    punktWgs84(o, azymut, dystans, fi, lambda);
    return {NaWspolrzednaDokladnie(fi), NaWspolrzednaDokladnie(lambda)};
}

qint32 DystansDo(const Odniesienie &o, float szerokosc, float dlugosc) {
    if (o.Wgs84)
        return dystansWgs84(o, szerokosc, dlugosc);
    const float dFi = single(std::fabs(double(fi0(o)) - double(szerokosc)));
    const float dLambda = single(std::fabs(double(lambda0(o)) - double(dlugosc)));
    const float a = single(MetryNaStopienN(o) * double(dFi));
    const float b = single(MetryNaStopienE(o) * double(dLambda));
    const float r = single(std::sqrt(double(single(double(a) * a + double(b) * b))));
    return zaokraglij(double(r));
}

qint32 DystansDoWsp(const Odniesienie &o, const TWspolrzedna &n, const TWspolrzedna &e) {
    if (o.Wgs84)
        return dystansWgs84(o, NaStopnie(n), NaStopnie(e));
    return DystansDo(o, single(NaStopnie(n)), single(NaStopnie(e)));
}

qint32 DystansDoStopni(const Odniesienie &o, double szerokosc, double dlugosc) {
    if (o.Wgs84)
        return dystansWgs84(o, szerokosc, dlugosc);
    return DystansDo(o, single(szerokosc), single(dlugosc));
}

qint32 AzymutKursora(QPoint kursor, QSize arkusz) {
    return AzymutKursora(kursor, QPoint(arkusz.width() / 2, arkusz.height() / 2));
}

qint32 AzymutKursora(QPoint kursor, QPoint srodek) {
    const double dx = double(kursor.x()) - double(srodek.x());
    const double dy = double(kursor.y()) - double(srodek.y());
    // With dx as the first argument the angle is measured from screen-down. A pointer straight up
    // gives t = 180 and a = 180, and the half turn below makes it 0; one to the right gives 90,
    // then 270, then 90.
    float t = single(double(single(std::atan2(dx, dy))) * 180.0 / kPi);
    if (t < 0)
        t = single(double(t) + 360.0);
    const float a = single(360.0 - double(t));
    const qint32 calkowity = zaokraglij(double(a));
    // The rounded angle lies in 0..360, so the sum is never negative and the remainder stays in
    // 0..359.
    return (calkowity + 180) % 360;
}

TPunkt PunktKursora(const Odniesienie &o, qint32 skala, QPoint kursor, QSize arkusz) {
    return PunktKursora(o, skala, kursor, QPoint(arkusz.width() / 2, arkusz.height() / 2));
}

TPunkt PunktKursora(const Odniesienie &o, qint32 skala, QPoint kursor, QPoint srodek) {
    TPunkt p;
    p.Typ = QStringLiteral("R");
    p.Azymut = AzymutKursora(kursor, srodek);
    const float f0 = fi0(o);
    const float l0 = lambda0(o);
    float fi = f0;
    float lambda = l0;
    if (skala != 0) {
        const float s = single(double(skala));
        const float mN = single(MetryNaStopienN(o));
        const float mE = single(MetryNaStopienE(o));
        // Screen y grows downwards, so the subtraction is reversed to make north positive.
        const double dyPix = double(srodek.y()) - double(kursor.y());
        const double dxPix = double(kursor.x()) - double(srodek.x());
        // Pixels over scale are degrees of latitude; they go through metres and back, which fixes
        // the single roundings and gives no shift when metres per degree is 0. At scale 1000, 100
        // pixels up add about 0.1°, while 100 pixels to the right add about 0.17166° of longitude.
        fi = single(double(f0) + double(single(przesuniecie(
                                     double(single(dyPix / double(s) * double(mN))), mN))));
        lambda = single(double(l0) +
                        double(single(przesuniecie(
                            double(single(dxPix / double(s) * double(mE) * kWspolczynnikE)), mE))));
    }
    // Measured before the coordinates are cut to hundredths of a second, so DystansDoWsp on the
    // stored N and E can differ slightly.
    p.Dystans = DystansDo(o, fi, lambda);
    p.N = NaWspolrzedna(fi);
    p.E = NaWspolrzedna(lambda);
    return p;
}

qint32 OdlegloscPikseli(QPoint a, QPoint b) {
    const float dx = single(std::fabs(double(a.x()) - double(b.x())));
    const float dy = single(std::fabs(double(a.y()) - double(b.y())));
    return qint32(std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy)));
}

QString WspolrzednaTekst(const TWspolrzedna &w) {
    const double s = std::isfinite(w.Sekundy) ? double(w.Sekundy) : 0.0;
    return Formatuj("%d°%d'%0.2f\"", w.Stopnie, w.Minuty, s);
}

// Splits at the three unit signs: 52°7'24.43" yields 52, 7 and 24.43. No carry is done here for
// minutes or seconds of 60 or more.
TWspolrzedna TekstWspolrzedna(const QString &tekst) {
    const TSParser p(tekst, QStringLiteral("°'\""));
    TWspolrzedna w;
    w.Stopnie = p.PoleInt(0, 0);
    w.Minuty = p.PoleInt(1, 0);
    w.Sekundy = TekstLiczba(p.Pole(2), 0.0f);
    return w;
}

bool CzytajStopnie(const QString &tekst, double &stopnie) {
    double v = 0;
    if (Liczby::naRzeczywista(tekst, v)) {
        stopnie = v;
        return true;
    }
    static const QRegularExpression wzor(
        QStringLiteral("^\\s*(-?)\\s*([0-9]{1,3})\\s*°\\s*(?:([0-5]?[0-9])\\s*(?:['′]\\s*"
                       "(?:([0-5]?[0-9](?:[.,][0-9]*)?)\\s*[\"″]?)?)?)?\\s*$"));
    const QRegularExpressionMatch m = wzor.match(tekst);
    if (!m.hasMatch())
        return false;
    const double sekundy = m.captured(4).replace(u',', u'.').toDouble();
    const double wartosc =
        m.captured(2).toDouble() + m.captured(3).toDouble() / 60.0 + sekundy / 3600.0;
    stopnie = m.captured(1).isEmpty() ? wartosc : -wartosc;
    return true;
}

QString LiczbaTekst(float x, qint32 miejsca) {
    return FormatTDM::liczba(double(x), miejsca);
}

QString StopnieTekst(float stopnie, qint32 precyzja) {
    return LiczbaTekst(stopnie, precyzja);
}

QString StopnieTekstPrzecinek(const TWspolrzedna &w) {
    return LiczbaTekst(single(NaStopnie(w)), 7).replace(u'.', u',');
}

// Text that does not parse and numbers beyond the float range both give `domyslna`; unlike in
// single(), nothing saturates.
float TekstLiczba(const QString &tekst, float domyslna) {
    double v = 0;
    if (!FormatTDM::naLiczbe(tekst, v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return domyslna;
    return float(v);
}
