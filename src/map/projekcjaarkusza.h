#pragma once

#include "geo/geodezja.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <limits>
#include <optional>

// How a sheet was made, as the project file's [Dane] section records it. A sheet without these
// keys is a map-scale-table sheet whose reference pixel is its centre.
struct OpisArkusza {
    bool WebMercator = false; // "Odwzorowanie=WebMercator"
    int Kafel = 256;          // "Kafel": tile size of the map the sheet was taken from
    double Dpr = 1.0;         // "Dpr": sheet pixels per map pixel
    // "OdnX", "OdnY": the pixel under the reference coordinates; none: the sheet's centre.
    std::optional<QPoint> Odniesienie;
    bool operator==(const OpisArkusza &) const = default;

    // Screens have ratios of 1 to 4: anything outside these is a damaged file, and a ratio near
    // zero would leave a world of no pixels.
    static constexpr double MinDpr = 0.25;
    static constexpr double MaksDpr = 16.0;
    // The reference pixel of a sheet of this size.
    QPoint PikselOdniesienia(QSize arkusz) const {
        return Odniesienie.value_or(QPoint(arkusz.width() / 2, arkusz.height() / 2));
    }
};

// Sheet pixels <-> coordinates for one sheet. Pixel coordinates are continuous: the integer
// position (i, j) is the centre of pixel (i, j), and the reference pixel is exactly under the
// reference coordinates.
// - The map-scale table: `skala` pixels per degree of latitude and 0.5825441998908719 of that per
//   degree of longitude, whatever the latitude (the arithmetic of the drawing and pointer code
//   of table sheets stays their own, so that their pixels and texts do not change).
// - Web Mercator: a world of W = T·2^z·r pixels, the sheet a window of it placed so that the
//   reference pixel lies on the reference coordinates.
class ProjekcjaArkusza {
public:
    static constexpr double WspolczynnikE = 0.5825441998908719;

    ProjekcjaArkusza() = default;
    static ProjekcjaArkusza Tabela(float fi0, float lambda0, qint32 skala, QPoint odniesienie);
    static ProjekcjaArkusza Mercator(double fi0, double lambda0, double W, QPoint odniesienie);

    // Whether positions can be placed at all: a table sheet needs a scale, a Mercator one a world.
    bool Wazna() const { return m_mercator ? m_W > 0 : m_skala > 0; }
    bool CzyMercator() const { return m_mercator; }
    QPoint Odniesienie() const { return m_odniesienie; }
    qint32 Skala() const { return m_skala; }
    double W() const { return m_W; }
    float Fi0() const { return m_fi0; }
    float Lambda0() const { return m_lambda0; }

    // The sheet pixel of a position in decimal degrees, not rounded. An invalid projection puts
    // everything on the reference pixel.
    QPointF NaPiksel(double fi, double lambda) const;
    // The position of a sheet pixel.
    void NaWspolrzedne(QPointF piksel, double &fi, double &lambda) const;

private:
    bool m_mercator = false;
    float m_fi0 = 0;
    float m_lambda0 = 0;
    qint32 m_skala = 0;
    double m_W = 0;
    QPointF m_swiatOdniesienia; // world pixel of the reference coordinates
    QPoint m_odniesienie;
};

// The point under the pointer: kind "R", empty description, the pointer's azimuth seen from the
// reference pixel, its distance by the geodesy. Without a usable projection the reference point
// itself, distance 0.
TPunkt PunktKursora(const ProjekcjaArkusza &projekcja, const Odniesienie &o, QPoint kursor);

// What the two-point scale check finds: two sheet pixels and the coordinates of each.
struct WynikSkali {
    bool Wazny = false;     // false: the two spots or their coordinates coincide
    double Zoom = 0;        // log2(W_eff / 256)
    double Anizotropia = 0; // north–south over east–west scale; 0 when not measurable
    double Obrot = 0;       // degrees, the sheet's turn against north-up (clockwise positive)
    double WzgledemOczekiwanej = 0; // W_eff over the world width the sheet should have
    QString Przyczyna; // the likely cause when the scale is off, empty when it is right
    // A sheet placed by the map-scale table: how far the distances the table gives are from the
    // map's, per axis, in % (negative: too short); NaN where the spots lie too close along that
    // axis to tell. `Tabeli` names the table as the cause, with the way out, where an axis is off
    // by more than 1 %; it is empty where the table agrees or the sheet is not a table one.
    bool Tabela = false;
    qint32 SkalaTabeli = 0; // pixels per degree of latitude
    double TabelaN = std::numeric_limits<double>::quiet_NaN();
    double TabelaE = std::numeric_limits<double>::quiet_NaN();
    QString Tabeli;
};
// `oczekiwana`: the world width the sheet should have (T·2^z·r), 0 when unknown.
WynikSkali SprawdzSkale(QPointF p1, double fi1, double lambda1, QPointF p2, double fi2,
                        double lambda2, double oczekiwana);
// The same for a sheet placed by `arkusz`. The points of a table sheet are placed by the table,
// not by the map the picture shows: its pixels per degree of latitude and longitude are set
// against those the two spots measure. A Mercator sheet gets the verdicts above alone.
WynikSkali SprawdzSkale(const ProjekcjaArkusza &arkusz, QPointF p1, double fi1, double lambda1,
                        QPointF p2, double fi2, double lambda2, double oczekiwana);
// The report's text, several lines in Polish.
QString TekstWynikuSkali(const WynikSkali &w, int zoomDokumentu);

// A world file for a sheet of this projection (six lines: pixel size x, 0, 0, −pixel size y, x
// and y of the centre of the upper-left pixel) and the GDAL side file naming its coordinate
// system: EPSG:3857 metres for a Mercator sheet, EPSG:4326 degrees for a table one. Empty for a
// projection that places nothing.
QString TekstPlikuWorld(const ProjekcjaArkusza &projekcja);
QString TekstPlikuAux(const ProjekcjaArkusza &projekcja);
// "obraz.png" -> "obraz.pgw", "obraz.jpg"/"obraz.jpeg" -> ".jgw"; empty for other extensions.
QString SciezkaPlikuWorld(const QString &obraz);
