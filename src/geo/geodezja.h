#pragma once

#include "punkt.h"

#include <QPoint>
#include <QSize>
#include <QString>

// The local plane around the reference point: a degree of latitude is a fixed number of metres
// that depends only on the Earth radius, a degree of longitude that times the cosine of the
// reference latitude. Intermediates are 32-bit floats, as the Windows program computed them, so
// that its texts come out to the hundredth of a second. No function yields NaN or infinity.

// What every computation reads: the reference point and the Earth radius. With Wgs84 set (a
// project's exact geodesy) points and distances come instead from the WGS84 geodesic, direct
// and inverse, in double precision (GeographicLib), and the radius is not used.
struct Odniesienie {
    TWspolrzedna N;            // reference latitude
    TWspolrzedna E;            // reference longitude
    float PromZiemi = 6392.5f; // kilometres
    bool Wgs84 = false;
};

// Decimal degrees of d° m′ s″.
double NaStopnie(const TWspolrzedna &w);
// Seconds cut, not rounded, to hundredths; a negative value gives negative degrees with
// non-negative minutes and seconds.
TWspolrzedna NaWspolrzedna(float stopnie);
// The same from a double, for the exact geodesy's results, which a float would round by up to
// 0.2 m.
TWspolrzedna NaWspolrzednaDokladnie(double stopnie);
// A value the user typed (the settings' default reference point): seconds to the nearest
// hundredth, so that 52.2297222 or 52°13'47" stored as decimal degrees comes back as 52°13'47.00"
// and not cut to 46.99".
TWspolrzedna NaWspolrzednaWpisana(double stopnie);
double NaRadiany(float stopnie);

double MetryNaStopienN(const Odniesienie &o);
double MetryNaStopienE(const Odniesienie &o);
double StopnieZMetrowN(const Odniesienie &o, float metry);

// Latitude and longitude (decimal degrees) of the point at an azimuth (degrees) and a distance
// (metres) from the reference point.
float WspNPunktu(const Odniesienie &o, qint32 azymut, qint32 dystans);
float WspEPunktu(const Odniesienie &o, qint32 azymut, qint32 dystans);
// The point at an azimuth and a distance as it is stored: degrees, minutes and seconds cut to
// hundredths (NaWspolrzedna of WspNPunktu and WspEPunktu, without the float in between when the
// geodesy is exact).
struct WspolrzedneGeo {
    TWspolrzedna N;
    TWspolrzedna E;
};
WspolrzedneGeo WspolrzednePunktu(const Odniesienie &o, qint32 azymut, qint32 dystans);

// Distance in whole metres (halves to even) from the reference point.
qint32 DystansDo(const Odniesienie &o, float szerokosc, float dlugosc);
qint32 DystansDoWsp(const Odniesienie &o, const TWspolrzedna &n, const TWspolrzedna &e);
// The same from decimal degrees in double (DystansDo of their floats unless the geodesy is
// exact).
qint32 DystansDoStopni(const Odniesienie &o, double szerokosc, double dlugosc);

// Clockwise angle from screen-up to `kursor` seen from the centre of a sheet of `arkusz` pixels,
// 0..359; the centre itself gives 180.
qint32 AzymutKursora(QPoint kursor, QSize arkusz);
// The same seen from `srodek`, the sheet's reference pixel.
qint32 AzymutKursora(QPoint kursor, QPoint srodek);
// The point under the pointer on a sheet of scale `skala` pixels per degree of latitude: kind
// "R", empty description. Without a scale (0) the sheet cannot be measured: the result is the
// reference point itself, distance 0, with the pointer's azimuth.
TPunkt PunktKursora(const Odniesienie &o, qint32 skala, QPoint kursor, QSize arkusz);
// The same with the reference point at the pixel `srodek` instead of the centre.
TPunkt PunktKursora(const Odniesienie &o, qint32 skala, QPoint kursor, QPoint srodek);
// Pixel distance between two points, truncated.
qint32 OdlegloscPikseli(QPoint a, QPoint b);

// "52°7'24.43\"" with "." whatever the locale.
QString WspolrzednaTekst(const TWspolrzedna &w);
// Reads the text of WspolrzednaTekst back; missing or unreadable parts count as 0.
TWspolrzedna TekstWspolrzedna(const QString &tekst);
// Degrees typed as a decimal number with "." or "," ("52.2297222") or as degrees, minutes and
// seconds ("52°13'47\"", "52°13'47,5", "52°13'"; minutes and seconds below 60, a "-" before it
// negating the whole); false for any other text.
bool CzytajStopnie(const QString &tekst, double &stopnie);
// Decimal degrees with `precyzja` decimals.
QString StopnieTekst(float stopnie, qint32 precyzja);
QString LiczbaTekst(float x, qint32 miejsca);
// Decimal degrees with 7 decimals and a decimal comma, for the workbook.
QString StopnieTekstPrzecinek(const TWspolrzedna &w);
float TekstLiczba(const QString &tekst, float domyslna);
