#include "projekcjaarkusza.h"

#include "map/webmercator.h"
#include "shell/tekst.h"

#include <QFileInfo>
#include <QLineF>
#include <QStringList>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

bool blisko(double x, double cel, double tolerancja = 0.02) {
    return std::fabs(x / cel - 1.0) <= tolerancja;
}

// A NaN or infinity is written as zero, so the texts hold only plain decimals. QString::number
// ignores the locale, which keeps the decimal point a dot in the world file.
QString liczba(double x, int miejsca) {
    return QString::number(std::isfinite(x) ? x : 0.0, 'f', miejsca);
}

// Each axis needs a fair run of pixels to say anything about its own scale.
constexpr double kMinPikseli = 20.0;
// Beyond this the table's distances are off more than reading a map can explain.
constexpr double kTolerancjaTabeli = 1.0; // %

// The error of the distances a table of `tabela` pixels per degree gives along one axis, in %,
// where `piksele` on the sheet are `stopnie` on the map; NaN for a run too short to tell.
double bladTabeli(double piksele, double stopnie, double tabela) {
    if (std::fabs(piksele) < kMinPikseli || !(std::fabs(stopnie) > 0) || !(tabela > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return (std::fabs(piksele / stopnie) / tabela - 1.0) * 100.0;
}

QString bladOsi(double blad) {
    if (std::isnan(blad))
        return QStringLiteral("nie do zmierzenia");
    // To the tenth shown, without a sign on what shows as nought.
    const double r = std::round(blad * 10.0) / 10.0 + 0.0;
    return (r > 0 ? QStringLiteral("+") : QString()) + liczba(r, 1) + QStringLiteral(" %");
}

} // namespace

ProjekcjaArkusza ProjekcjaArkusza::Tabela(float fi0, float lambda0, qint32 skala,
                                          QPoint odniesienie) {
    ProjekcjaArkusza p;
    p.m_fi0 = fi0;
    p.m_lambda0 = lambda0;
    // Stored unchecked: a scale of zero or less makes Wazna() false, and the conversions test that
    // before dividing by it.
    p.m_skala = skala;
    p.m_odniesienie = odniesienie;
    return p;
}

ProjekcjaArkusza ProjekcjaArkusza::Mercator(double fi0, double lambda0, double W,
                                            QPoint odniesienie) {
    ProjekcjaArkusza p;
    p.m_mercator = true;
    p.m_fi0 = float(fi0);
    p.m_lambda0 = float(lambda0);
    // NaN, infinity, zero and negative widths all collapse to 0, the one value Wazna() has to
    // reject.
    p.m_W = std::isfinite(W) && W > 0 ? W : 0.0;
    // Computed once from the double arguments, not from the float fields, so float rounding does
    // not shift the sheet against its reference pixel.
    p.m_swiatOdniesienia = WebMercator::NaPiksel(fi0, lambda0, p.m_W);
    p.m_odniesienie = odniesienie;
    return p;
}

QPointF ProjekcjaArkusza::NaPiksel(double fi, double lambda) const {
    if (!Wazna())
        return QPointF(m_odniesienie);
    // The world position is moved by a fixed offset, so the reference coordinates land on
    // m_odniesienie.
    if (m_mercator)
        return WebMercator::NaPiksel(fi, lambda, m_W) - m_swiatOdniesienia + QPointF(m_odniesienie);
    // The same arithmetic as the drawing of table sheets, before its cut to whole pixels.
    const double s = double(m_skala);
    // Pixel y grows southwards, hence the opposite signs. With a scale of 1000, a point 0.1° east
    // and 0.1° north of the reference lies about 58.25 pixels right and 100 pixels up.
    return {double(m_odniesienie.x()) - (double(m_lambda0) - lambda) * s * WspolczynnikE,
            (double(m_fi0) - fi) * s + double(m_odniesienie.y())};
}

void ProjekcjaArkusza::NaWspolrzedne(QPointF piksel, double &fi, double &lambda) const {
    // Set before any test, so an invalid projection or a non-finite pixel still yields defined
    // values: the reference coordinates.
    fi = double(m_fi0);
    lambda = double(m_lambda0);
    if (!Wazna() || !std::isfinite(piksel.x()) || !std::isfinite(piksel.y()))
        return;
    if (m_mercator) {
        WebMercator::ZPiksela(piksel - QPointF(m_odniesienie) + m_swiatOdniesienia, m_W, fi,
                              lambda);
        return;
    }
    const double s = double(m_skala);
    fi = double(m_fi0) + (double(m_odniesienie.y()) - piksel.y()) / s;
    lambda = double(m_lambda0) + (piksel.x() - double(m_odniesienie.x())) / (s * WspolczynnikE);
}

TPunkt PunktKursora(const ProjekcjaArkusza &projekcja, const Odniesienie &o, QPoint kursor) {
    if (!projekcja.CzyMercator())
        return PunktKursora(o, projekcja.Skala(), kursor, projekcja.Odniesienie());
    TPunkt p;
    p.Typ = QStringLiteral("R");
    p.Azymut = AzymutKursora(kursor, projekcja.Odniesienie());
    double fi = 0;
    double lambda = 0;
    projekcja.NaWspolrzedne(QPointF(kursor), fi, lambda);
    if (!projekcja.Wazna()) {
        fi = NaStopnie(o.N);
        lambda = NaStopnie(o.E);
    }
    p.Dystans = DystansDoStopni(o, fi, lambda);
    p.N = o.Wgs84 ? NaWspolrzednaDokladnie(fi) : NaWspolrzedna(float(fi));
    p.E = o.Wgs84 ? NaWspolrzednaDokladnie(lambda) : NaWspolrzedna(float(lambda));
    return p;
}

WynikSkali SprawdzSkale(QPointF p1, double fi1, double lambda1, QPointF p2, double fi2,
                        double lambda2, double oczekiwana) {
    WynikSkali w;
    const QPointF du =
        WebMercator::Znormalizowane(fi2, lambda2) - WebMercator::Znormalizowane(fi1, lambda1);
    const QPointF dp = p2 - p1;
    const double dlU = std::hypot(du.x(), du.y());
    const double dlP = std::hypot(dp.x(), dp.y());
    if (!(dlU > 0) || !(dlP > 0) || !std::isfinite(dlU) || !std::isfinite(dlP))
        return w;
    w.Wazny = true;
    const double wEff = dlP / dlU;
    w.Zoom = std::log2(wEff / 256.0);
    if (std::fabs(du.x()) * wEff >= kMinPikseli && std::fabs(du.y()) * wEff >= kMinPikseli &&
        std::fabs(dp.x()) > 0)
        w.Anizotropia = std::fabs(dp.y() / du.y()) / std::fabs(dp.x() / du.x());
    double obrot = (std::atan2(dp.y(), dp.x()) - std::atan2(du.y(), du.x())) * 180.0 / kPi;
    while (obrot > 180.0)
        obrot -= 360.0;
    while (obrot <= -180.0)
        obrot += 360.0;
    w.Obrot = obrot;
    w.WzgledemOczekiwanej = oczekiwana > 0 ? wEff / oczekiwana : 0.0;

    QStringList przyczyny;
    const bool rozneOsie = w.Anizotropia > 0 && !blisko(w.Anizotropia, 1.0);
    if (rozneOsie)
        przyczyny << QStringLiteral("skala północ–południe inna niż wschód–zachód (%1): arkusz "
                                    "w liniowej skali z tabeli, nie w odwzorowaniu Web Mercator")
                         .arg(liczba(w.Anizotropia, 4));
    // Two spots cannot tell a turn from unequal axes: a turn is named only where the axes agree.
    if (!rozneOsie && std::fabs(w.Obrot) > 1.0)
        przyczyny << QStringLiteral("arkusz obrócony o %1°").arg(liczba(w.Obrot, 2));
    const double q = w.WzgledemOczekiwanej;
    if (q > 0 && !blisko(q, 1.0, 0.01)) {
        if (blisko(q, 1.25))
            przyczyny << QStringLiteral("współczynnik skalowania ekranu 1.25 (125 %)");
        else if (blisko(q, 1.5))
            przyczyny << QStringLiteral("współczynnik skalowania ekranu 1.5 (150 %)");
        else if (blisko(q, 2.0))
            przyczyny << QStringLiteral("współczynnik skalowania ekranu 2 (200 %), kafle 512 px "
                                        "liczone jako 256 px albo zoom o 1 za mały");
        else if (blisko(q, 0.5))
            przyczyny << QStringLiteral("kafle 256 px liczone jako 512 px albo zoom o 1 za duży");
        else
            przyczyny << QStringLiteral("skala różni się od oczekiwanej o %1 %")
                             .arg(liczba((q - 1.0) * 100.0, 1));
    }
    w.Przyczyna = przyczyny.join(QStringLiteral("; "));
    return w;
}

WynikSkali SprawdzSkale(const ProjekcjaArkusza &arkusz, QPointF p1, double fi1, double lambda1,
                        QPointF p2, double fi2, double lambda2, double oczekiwana) {
    WynikSkali w = SprawdzSkale(p1, fi1, lambda1, p2, fi2, lambda2, oczekiwana);
    if (!w.Wazny || arkusz.CzyMercator() || !arkusz.Wazna())
        return w;
    w.Tabela = true;
    w.SkalaTabeli = arkusz.Skala();
    const double s = double(arkusz.Skala());
    double dLambda = lambda2 - lambda1;
    dLambda -= 360.0 * std::round(dLambda / 360.0);
    const QPointF dp = p2 - p1;
    w.TabelaN = bladTabeli(dp.y(), fi2 - fi1, s);
    w.TabelaE = bladTabeli(dp.x(), dLambda, s * ProjekcjaArkusza::WspolczynnikE);
    QStringList osie;
    const auto opisz = [&osie](double blad, const QString &os) {
        if (std::isnan(blad) || std::fabs(blad) <= kTolerancjaTabeli)
            return;
        osie << QStringLiteral("%1 o %2 % za %3")
                    .arg(os, liczba(std::fabs(blad), 1),
                         blad < 0 ? QStringLiteral("krótkie") : QStringLiteral("długie"));
    };
    opisz(w.TabelaN, QStringLiteral("płn.–płd."));
    opisz(w.TabelaE, QStringLiteral("wsch.–zach."));
    // The settings' projection option places new sheets by the map's own formulas.
    if (!osie.isEmpty())
        w.Tabeli = QStringLiteral("Tabela skal nie zgadza się z mapą: odległości z tabeli są %1. "
                                  "Punkty tego arkusza są umieszczane według tabeli: włącz "
                                  "„Odwzorowanie mapy (Web Mercator)” w oknie Opcje (strona "
                                  "„Skale mapy”), odblokuj mapę i zablokuj ją ponownie.")
                       .arg(osie.join(QStringLiteral(" i ")));
    return w;
}

QString TekstWynikuSkali(const WynikSkali &w, int zoomDokumentu) {
    if (!w.Wazny)
        return QStringLiteral("Nie można sprawdzić skali: oba miejsca muszą się różnić i na "
                              "arkuszu, i we współrzędnych.");
    QStringList linie;
    linie << QStringLiteral("Zoom efektywny: %1 (projekt: %2)")
                 .arg(liczba(w.Zoom, 4))
                 .arg(zoomDokumentu);
    linie << (w.Anizotropia > 0
                  ? QStringLiteral("Anizotropia (płn.–płd. / wsch.–zach.): %1")
                        .arg(liczba(w.Anizotropia, 4))
                  : QStringLiteral("Anizotropia: nie do zmierzenia (miejsca prawie w jednej "
                                   "linii pionowej lub poziomej)"));
    linie << QStringLiteral("Obrót: %1°").arg(liczba(w.Obrot, 2));
    if (w.Tabela) {
        linie << QStringLiteral("Tabela skal (%1 px/° szerokości) względem mapy: płn.–płd. %2, "
                                "wsch.–zach. %3")
                     .arg(w.SkalaTabeli)
                     .arg(bladOsi(w.TabelaN), bladOsi(w.TabelaE));
        if (!w.Tabeli.isEmpty())
            linie << w.Tabeli;
    }
    if (!w.Przyczyna.isEmpty())
        linie << QStringLiteral("Prawdopodobna przyczyna: %1.").arg(w.Przyczyna);
    else if (w.Tabeli.isEmpty())
        linie << QStringLiteral("Skala arkusza zgodna z zoomem projektu.");
    return linie.join(u'\n');
}

QString TekstPlikuWorld(const ProjekcjaArkusza &projekcja) {
    if (!projekcja.Wazna())
        return {};
    double x = 0;
    double y = 0;
    double px = 0;
    double py = 0;
    // Degrees need more decimals than metres for the same ground precision, so the Mercator branch
    // lowers this to 9. Pixel sizes get three more, since their error is multiplied by the pixel
    // count across the sheet.
    int miejsca = 12;
    if (projekcja.CzyMercator()) {
        px = WebMercator::MetryNaPiksel(projekcja.W());
        py = px;
        double fi = 0;
        double lambda = 0;
        projekcja.NaWspolrzedne(QPointF(0, 0), fi, lambda);
        // Pixel (0, 0) goes to coordinates, back to a world pixel, then to metres, because the
        // projection does not expose its world offset.
        const QPointF m =
            WebMercator::NaMetry(WebMercator::NaPiksel(fi, lambda, projekcja.W()), projekcja.W());
        x = m.x();
        y = m.y();
        miejsca = 9;
    } else {
        px = 1.0 / (double(projekcja.Skala()) * ProjekcjaArkusza::WspolczynnikE);
        py = 1.0 / double(projekcja.Skala());
        // The arguments are swapped on purpose: latitude is written to y and longitude to x.
        projekcja.NaWspolrzedne(QPointF(0, 0), y, x);
    }
    // The y size is negative because rows run south while northing grows north. A table scale of
    // 1000 gives -0.001000000000000 on the fourth line.
    return QStringList{liczba(px, miejsca + 3),  QStringLiteral("0"), QStringLiteral("0"),
                       liczba(-py, miejsca + 3), liczba(x, miejsca),  liczba(y, miejsca)}
               .join(u'\n') +
           u'\n';
}

QString TekstPlikuAux(const ProjekcjaArkusza &projekcja) {
    if (!projekcja.Wazna())
        return {};
    static const char *const kWgs84 =
        "DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,AUTHORITY[\"EPSG\","
        "\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\","
        "\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]]";
    QString srs;
    QString osie;
    if (projekcja.CzyMercator()) {
        srs = QStringLiteral("PROJCS[\"WGS 84 / Pseudo-Mercator\",GEOGCS[\"WGS 84\",%1,"
                             "AUTHORITY[\"EPSG\",\"4326\"]],PROJECTION[\"Mercator_1SP\"],"
                             "PARAMETER[\"central_meridian\",0],PARAMETER[\"scale_factor\",1],"
                             "PARAMETER[\"false_easting\",0],PARAMETER[\"false_northing\",0],"
                             "UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],"
                             "AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH],"
                             "AUTHORITY[\"EPSG\",\"3857\"]]")
                  .arg(QLatin1String(kWgs84));
        osie = QStringLiteral("1,2");
    } else {
        srs = QStringLiteral("GEOGCS[\"WGS 84\",%1,AXIS[\"Latitude\",NORTH],"
                             "AXIS[\"Longitude\",EAST],AUTHORITY[\"EPSG\",\"4326\"]]")
                  .arg(QLatin1String(kWgs84));
        // The world file's x is the longitude: the second axis of EPSG:4326.
        osie = QStringLiteral("2,1");
    }
    // The two-argument form substitutes both in one pass, so nothing inside the inserted
    // coordinate system text is taken for a placeholder.
    return QStringLiteral("<PAMDataset>\n  <SRS dataAxisToSRSAxisMapping=\"%1\">%2</SRS>\n"
                          "</PAMDataset>\n")
        .arg(osie, srs);
}

QString SciezkaPlikuWorld(const QString &obraz) {
    const QFileInfo info(obraz);
    // Lower case serves the comparison only.
    const QString rozszerzenie = info.suffix().toLower();
    QString nowe;
    if (rozszerzenie == QLatin1String("png"))
        nowe = QStringLiteral("pgw");
    else if (rozszerzenie == QLatin1String("jpg") || rozszerzenie == QLatin1String("jpeg"))
        nowe = QStringLiteral("jgw");
    else
        return {};
    // Cutting by the suffix's real length handles both "jpg" and "jpeg" and keeps folder, dot and
    // earlier dots: "a.b.PNG" becomes "a.b.pgw".
    return obraz.left(obraz.size() - info.suffix().size()) + nowe;
}
