#include "eksportpunktow.h"

#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "map/projekcjaarkusza.h"
#include "output/ole2.h"
#include "output/raportxls.h"
#include "output/rysowanie.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QBuffer>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Decimal degrees as the points window writes them at 7 decimals: the single-precision value
// rounded as the program rounds its number texts. Never a thousands separator in a file.
QString stopnie(float x) {
    return LiczbaTekst(x, 7).remove(QChar(0x00A0));
}
QString stopnie(const TWspolrzedna &w) {
    return stopnie(float(NaStopnie(w)));
}
// A longitude past the date line (a point computed east of 179° E, a hand-edited file) is the
// same meridian in −180 ≤ λ < 180, as GPX requires (the others take −180…180): 180° E is written
// as 180° W.
QString dlugosc(const TWspolrzedna &w) {
    float lambda = float(std::remainder(NaStopnie(w), 360.0));
    if (lambda >= 180.0f)
        lambda -= 360.0f;
    return stopnie(lambda);
}

// The overlay's edges lie between pixels: more decimals than the points, so that a sheet pixel
// (a few centimetres) is not shifted by the rounding.
QString krawedz(double x) {
    // QString::number ignores the locale, so the separator is a point on a Polish system too.
    return QString::number(x, 'f', 9);
}

QString nazwaPunktu(int numer) {
    return QStringLiteral("P%1").arg(numer);
}

// Characters XML 1.0 does not allow (control characters other than tab and line ends) are
// dropped; the five with a meaning in markup become entities.
QString xml(const QString &t) {
    // Works on UTF-16 units, so a character outside the basic plane passes through as its two
    // surrogates. "A & <B>" becomes "A &amp; &lt;B&gt;".
    QString w;
    w.reserve(t.size());
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            w += QLatin1String("&amp;");
            break;
        case u'<':
            w += QLatin1String("&lt;");
            break;
        case u'>':
            w += QLatin1String("&gt;");
            break;
        case u'"':
            w += QLatin1String("&quot;");
            break;
        case u'\'':
            w += QLatin1String("&apos;");
            break;
        default:
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
                break;
            w += c;
        }
    }
    return w;
}

QString json(const QString &t) {
    QString w = QStringLiteral("\"");
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            w += u'\\' + QString(c);
        else if (u == u'\n')
            w += QLatin1String("\\n");
        else if (u == u'\r')
            w += QLatin1String("\\r");
        else if (u == u'\t')
            w += QLatin1String("\\t");
        else if (u < 0x20)
            w += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
        else
            w += c;
    }
    return w + u'"';
}

// A CSV field on one line (the reader is line by line): line ends and other control characters
// become blanks; quoted, with quotes doubled, when it holds a comma, a quote or edge blanks.
QString csv(QString t) {
    // Blanks replace control characters before the quoting test, so a text ending in a line end
    // counts as one with an edge blank and gets quoted. The field a "b", c comes out as "a ""b"",
    // c".
    for (QChar &c : t) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    if (t.contains(u',') || t.contains(u'"') || t.startsWith(u' ') || t.endsWith(u' '))
        return u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return t;
}

// Each azimuth's ray ends at its farthest point, the first of equals in the list's order.
// Ascending azimuth, as the sheet lists them; a point without an azimuth (negative) has no ray.
std::map<int, const TPunkt *> promienie(const QList<TPunkt> &punkty) {
    // The map holds pointers into `punkty`: the list must outlive the result and must not be
    // changed while it is used.
    std::map<int, const TPunkt *> wynik;
    for (const TPunkt &p : punkty) {
        if (p.Azymut < 0)
            continue;
        // For a new azimuth operator[] inserts a null pointer, which the next test reads as "no
        // point yet". The strict comparison keeps the earlier of equal distances: of 50, 80, 80
        // the second point stays.
        const TPunkt *&najdalszy = wynik[p.Azymut];
        if (!najdalszy || p.Dystans > najdalszy->Dystans)
            najdalszy = &p;
    }
    return wynik;
}

// Every point of a project in the project's one PL-2000 zone; a list made without a usable zone
// takes the reference point's, as the document does.
int strefaEksportu(const PunktyEksportu &p) {
    return StrefaPL2000Poprawna(p.StrefaPL2000) ? p.StrefaPL2000
                                                : StrefaPL2000(NaStopnie(p.OdniesienieE));
}

// A point in one national grid from its stored degrees; nothing when the grid has no finite
// coordinates for it (a latitude beyond the pole from a damaged file), so that no file says NaN.
std::optional<WspolrzednePL> wUkladzie(UkladPL uklad, const TWspolrzedna &n, const TWspolrzedna &e,
                                       int strefa) {
    const WspolrzednePL w = DoUkladu(uklad, n, e, strefa);
    if (!std::isfinite(w.X) || !std::isfinite(w.Y))
        return std::nullopt;
    return w;
}

constexpr UkladPL kUklady[] = {UkladPL::PL1992, UkladPL::PL2000};

// The lines of a description that a field user copies into a surveyor's software: one per
// system, x (north) first, the system named.
QStringList linieUkladow(const TWspolrzedna &n, const TWspolrzedna &e, int strefa) {
    QStringList linie;
    for (const UkladPL u : kUklady) {
        if (const auto w = wUkladzie(u, n, e, strefa))
            linie << TekstUkladu(u, *w);
    }
    return linie;
}

// The description of a GPX waypoint or a KML placemark: what it said before, then the grids.
QString opisZUkladami(const TPunkt &q, int strefa) {
    QStringList linie{OpisPunktuEksportu(q)};
    linie += linieUkladow(q.N, q.E, strefa);
    return linie.join(u'\n');
}

// x, y of both systems as fields: metres with 2 decimals, or `brak` where a grid has none.
QStringList polaUkladow(const TPunkt &q, int strefa, const QString &brak) {
    QStringList pola;
    for (const UkladPL u : kUklady) {
        const auto w = wUkladzie(u, q.N, q.E, strefa);
        pola << (w ? MetryTekst(w->X) : brak) << (w ? MetryTekst(w->Y) : brak);
    }
    return pola;
}

QString wspolrzedneKML(const TWspolrzedna &n, const TWspolrzedna &e) {
    return dlugosc(e) + u',' + stopnie(n);
}

// A latitude beyond a pole has no place on the Earth, and no way to write it that a reader takes:
// the whole file is refused, naming the point, before anything is written.
void sprawdzSzerokosc(const QString &punkt, const TWspolrzedna &n) {
    // As it would be written: a hair beyond the pole that single precision rounds onto it is on it.
    if (std::abs(float(NaStopnie(n))) <= 90.0f)
        return;
    throw OrvelloBlad(QStringLiteral("%1 leży na szerokości %2°, a szerokość geograficzna sięga "
                                     "od −90° do 90°; popraw jego współrzędne w projekcie")
                          .arg(punkt, stopnie(n)));
}

// The reference point goes into the KML formats only.
void sprawdzSzerokosci(const PunktyEksportu &p, bool zOdniesieniem) {
    if (zOdniesieniem && !p.punkty.isEmpty())
        sprawdzSzerokosc(QStringLiteral("punkt referencyjny"), p.OdniesienieN);
    for (qsizetype k = 0; k < p.punkty.size(); ++k)
        sprawdzSzerokosc(QStringLiteral("punkt ") + nazwaPunktu(int(k + 1)), p.punkty[k].N);
}

// Refuses a box that cannot be placed: a missing picture, an edge that is not finite, an edge
// outside the range of degrees, or no height or width. Since east must exceed west, a box across
// the 180th meridian is refused too.
void sprawdzNakladke(const NakladkaArkusza &n) {
    const bool liczby = std::isfinite(n.polnoc) && std::isfinite(n.poludnie) &&
                        std::isfinite(n.wschod) && std::isfinite(n.zachod);
    if (n.obraz.isNull() || !liczby || !(n.polnoc > n.poludnie) || !(n.wschod > n.zachod) ||
        n.polnoc > 90 || n.poludnie < -90 || n.wschod > 180 || n.zachod < -180)
        throw OrvelloBlad(QStringLiteral("arkusza nie da się nałożyć na mapę: nie ma obrazu "
                                         "albo jego krawędzie nie wyznaczają obszaru"));
}

// The box of the sheet's outer edges: the outer corners of the corner pixels, whose centres are
// at whole pixel positions. For a Web Mercator sheet the box is the one a map program stretches
// the picture over linearly; over a sheet's few kilometres that bends rows by well under a pixel.
void krawedzieArkusza(NakladkaArkusza &n, const ProjekcjaArkusza &projekcja, QSize rozmiar) {
    // Pixel 0 reaches from -0.5 to 0.5, so the top left corner of the sheet is (-0.5, -0.5); in a
    // sheet 1000 pixels wide the right edge lies at 999.5. The first call fills north and west,
    // the second south and east.
    projekcja.NaWspolrzedne(QPointF(-0.5, -0.5), n.polnoc, n.zachod);
    projekcja.NaWspolrzedne(QPointF(rozmiar.width() - 0.5, rozmiar.height() - 0.5), n.poludnie,
                            n.wschod);
}

// Serves both as the link in the KML and as the entry name in the zip; the two must be equal or
// the overlay finds no picture.
const QString kObrazKMZ = QStringLiteral("arkusz.png");

} // namespace

FormatPunktow FormatPunktowZNazwy(const QString &sciezka) {
    // suffix() takes what follows the last dot, so "trasa.v2.KML" gives "kml", and a name without
    // a dot ends as Brak.
    const QString r = QFileInfo(sciezka).suffix().toLower();
    if (r == u"gpx")
        return FormatPunktow::GPX;
    if (r == u"kml")
        return FormatPunktow::KML;
    if (r == u"kmz")
        return FormatPunktow::KMZ;
    if (r == u"geojson")
        return FormatPunktow::GeoJSON;
    if (r == u"csv")
        return FormatPunktow::CSV;
    return FormatPunktow::Brak;
}

QString OpisPunktuEksportu(const TPunkt &p) {
    QString t = QStringLiteral("Azymut %1°, dystans %2 m").arg(p.Azymut).arg(p.Dystans);
    const QString opis = p.Opis.trimmed();
    // The description is appended after the arg() calls, so a "%1" typed by the user is not taken
    // for a placeholder.
    if (!opis.isEmpty())
        t += QStringLiteral(": ") + opis;
    return t;
}

QByteArray TrescGPX(const PunktyEksportu &p) {
    QString t = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"Orvello\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
        "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n");
    t += QStringLiteral("  <metadata>\n    <name>%1</name>\n  </metadata>\n").arg(xml(p.nazwa));
    const int strefa = strefaEksportu(p);
    for (qsizetype k = 0; k < p.punkty.size(); ++k) {
        const TPunkt &q = p.punkty[k];
        // The schema fixes the order of a waypoint's children: name, desc, type.
        t += QStringLiteral("  <wpt lat=\"%1\" lon=\"%2\">\n"
                            "    <name>%3</name>\n"
                            "    <desc>%4</desc>\n"
                            "    <type>%5</type>\n"
                            "  </wpt>\n")
                 .arg(stopnie(q.N), dlugosc(q.E), nazwaPunktu(int(k + 1)),
                      xml(opisZUkladami(q, strefa)), xml(ModelPunktow::OpisTypu(q.Typ)));
    }
    t += QStringLiteral("</gpx>\n");
    return t.toUtf8();
}

QByteArray TrescKML(const PunktyEksportu &p, const NakladkaArkusza *nakladka,
                    const QString &obrazNakladki) {
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                               "<Document>\n");
    t += QStringLiteral("  <name>%1</name>\n").arg(xml(p.nazwa));
    // Red rays, as on the sheet (KML colours are aabbggrr).
    t += QStringLiteral("  <Style id=\"promien\">\n"
                        "    <LineStyle>\n      <color>ff0000ff</color>\n"
                        "      <width>2</width>\n    </LineStyle>\n  </Style>\n");
    if (nakladka) {
        t += QStringLiteral("  <GroundOverlay>\n"
                            "    <name>Arkusz</name>\n"
                            "    <Icon>\n      <href>%1</href>\n    </Icon>\n"
                            "    <LatLonBox>\n"
                            "      <north>%2</north>\n      <south>%3</south>\n"
                            "      <east>%4</east>\n      <west>%5</west>\n"
                            "    </LatLonBox>\n"
                            "  </GroundOverlay>\n")
                 .arg(xml(obrazNakladki), krawedz(nakladka->polnoc), krawedz(nakladka->poludnie),
                      krawedz(nakladka->wschod), krawedz(nakladka->zachod));
    }
    if (!p.punkty.isEmpty()) {
        const int strefa = strefaEksportu(p);
        const QString odniesienie = wspolrzedneKML(p.OdniesienieN, p.OdniesienieE);
        t += QStringLiteral("  <Placemark>\n"
                            "    <name>Punkt referencyjny</name>\n"
                            "    <description>%1</description>\n"
                            "    <Point>\n      <coordinates>%2</coordinates>\n    </Point>\n"
                            "  </Placemark>\n")
                 .arg(xml(linieUkladow(p.OdniesienieN, p.OdniesienieE, strefa).join(u'\n')),
                      odniesienie);
        t += QStringLiteral("  <Folder>\n    <name>Punkty</name>\n");
        for (qsizetype k = 0; k < p.punkty.size(); ++k) {
            const TPunkt &q = p.punkty[k];
            t += QStringLiteral("    <Placemark>\n"
                                "      <name>%1</name>\n"
                                "      <description>%2</description>\n"
                                "      <Point>\n        <coordinates>%3</coordinates>\n"
                                "      </Point>\n"
                                "    </Placemark>\n")
                     .arg(nazwaPunktu(int(k + 1)), xml(opisZUkladami(q, strefa)),
                          wspolrzedneKML(q.N, q.E));
        }
        t += QStringLiteral("  </Folder>\n  <Folder>\n    <name>Azymuty</name>\n");
        for (const auto &[azymut, najdalszy] : promienie(p.punkty)) {
            const QString koniec = wspolrzedneKML(najdalszy->N, najdalszy->E);
            if (koniec == odniesienie)
                continue; // a ray of no length is no line
            t += QStringLiteral("    <Placemark>\n"
                                "      <name>Azymut %1°</name>\n"
                                "      <styleUrl>#promien</styleUrl>\n"
                                "      <LineString>\n"
                                "        <coordinates>%2 %3</coordinates>\n"
                                "      </LineString>\n"
                                "    </Placemark>\n")
                     .arg(azymut)
                     .arg(odniesienie, koniec);
        }
        t += QStringLiteral("  </Folder>\n");
    }
    t += QStringLiteral("</Document>\n</kml>\n");
    return t.toUtf8();
}

QByteArray TrescKMZ(const PunktyEksportu &p, const NakladkaArkusza &nakladka) {
    // Checked before the picture is encoded, so a bad box costs no work and never reaches the KML.
    sprawdzNakladke(nakladka);
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so "PNG" is given explicitly.
    if (!nakladka.obraz.save(&bufor, "PNG"))
        throw OrvelloBlad(QStringLiteral("nie można zakodować obrazu arkusza jako PNG"));
    // Map programs read the first .kml of the zip; the picture is compressed already.
    return ZapiszZipDoPamieci({{QByteArrayLiteral("doc.kml"), TrescKML(p, &nakladka, kObrazKMZ)},
                               {kObrazKMZ.toUtf8(), png, false}});
}

QByteArray TrescGeoJSON(const PunktyEksportu &p) {
    QString t = QStringLiteral("{\"type\": \"FeatureCollection\", \"features\": [");
    const int strefa = strefaEksportu(p);
    for (qsizetype k = 0; k < p.punkty.size(); ++k) {
        const TPunkt &q = p.punkty[k];
        const QStringList siatka = polaUkladow(q, strefa, QStringLiteral("null"));
        t += k ? QStringLiteral(",\n") : QStringLiteral("\n");
        t += QStringLiteral("{\"type\": \"Feature\", "
                            "\"geometry\": {\"type\": \"Point\", \"coordinates\": [%1, %2]}, "
                            "\"properties\": {\"nr\": %3, \"azymut\": %4, \"dystans\": %5, "
                            "\"opis\": %6, \"typ\": %7, \"x1992\": %8, \"y1992\": %9, "
                            "\"x2000\": %10, \"y2000\": %11, \"strefa2000\": %12}}")
                 .arg(dlugosc(q.E), stopnie(q.N))
                 .arg(k + 1)
                 .arg(q.Azymut)
                 .arg(q.Dystans)
                 // One pass for the texts, so that a "%1" in a description stays as it is.
                 .arg(json(q.Opis.trimmed()), json(ModelPunktow::OpisTypu(q.Typ)), siatka[0],
                      siatka[1], siatka[2], siatka[3], QString::number(strefa));
    }
    t += QStringLiteral("\n]}\n");
    return t.toUtf8();
}

QByteArray TrescCSV(const PunktyEksportu &p) {
    QString t = QStringLiteral("name,lat,lon,desc,x1992,y1992,x2000,y2000,strefa2000\r\n");
    const int strefa = strefaEksportu(p);
    for (qsizetype k = 0; k < p.punkty.size(); ++k) {
        const TPunkt &q = p.punkty[k];
        t += nazwaPunktu(int(k + 1)) + u',' + stopnie(q.N) + u',' + dlugosc(q.E) + u',' +
             csv(OpisPunktuEksportu(q)) + u',' + polaUkladow(q, strefa, QString()).join(u',') +
             u',' + QString::number(strefa) + QStringLiteral("\r\n");
    }
    return t.toUtf8();
}

void ZapiszPunkty(const PunktyEksportu &p, const QString &sciezka,
                  const NakladkaArkusza *nakladka) {
    QByteArray dane;
    const FormatPunktow format = FormatPunktowZNazwy(sciezka);
    if (format != FormatPunktow::Brak)
        sprawdzSzerokosci(p, format == FormatPunktow::KML || format == FormatPunktow::KMZ);
    switch (format) {
    case FormatPunktow::Brak:
        throw OrvelloBlad(QStringLiteral("punkty zapisuje się tylko jako .gpx, .kml, .kmz, "
                                         ".geojson lub .csv"));
    case FormatPunktow::GPX:
        dane = TrescGPX(p);
        break;
    case FormatPunktow::KML:
        dane = TrescKML(p);
        break;
    case FormatPunktow::KMZ:
        if (!nakladka)
            throw OrvelloBlad(QStringLiteral("plik .kmz niesie arkusz, a arkusza nie podano"));
        dane = TrescKMZ(p, *nakladka);
        break;
    case FormatPunktow::GeoJSON:
        dane = TrescGeoJSON(p);
        break;
    case FormatPunktow::CSV:
        dane = TrescCSV(p);
        break;
    }
    if (const QString powod = ZapiszAtomowo(sciezka, dane); !powod.isEmpty())
        throw OrvelloBlad(QStringLiteral("nie można zapisać pliku: ") + powod);
}

PunktyEksportu PunktyDokumentu(const Dokument &d) {
    PunktyEksportu p;
    p.nazwa = QFileInfo(d.NazwaPliku()).completeBaseName();
    if (p.nazwa.isEmpty())
        p.nazwa = Dokument::nowy();
    p.OdniesienieN = d.WspolN();
    p.OdniesienieE = d.WspolE();
    p.StrefaPL2000 = d.StrefaPL2000();
    p.punkty = PunktyRaportu(d.Punkty());
    return p;
}

NakladkaArkusza NakladkaDokumentu(const Dokument &d, const ZnacznikiArkusza &znaczniki) {
    if (d.Etap() != 2 || d.ObrazArkusza().isNull())
        throw OrvelloBlad(QStringLiteral("arkusz nie jest jeszcze przycięty, a plik .kmz nakłada "
                                         "go na mapę; punkty bez arkusza zapisuje plik .kml"));
    const ProjekcjaArkusza projekcja = d.Projekcja();
    if (!projekcja.Wazna())
        throw OrvelloBlad(
            QStringLiteral("arkusz nie ma odwzorowania (powiększenie %1 nie ma skali), więc nie "
                           "da się go nałożyć na mapę")
                .arg(d.Zoom()));
    NakladkaArkusza n;
    n.obraz = RysujArkusz(d, znaczniki);
    krawedzieArkusza(n, projekcja, d.ObrazArkusza().size());
    return n;
}

void EksportujPunkty(const Dokument &d, const ZnacznikiArkusza &znaczniki, const QString &sciezka) {
    const PunktyEksportu p = PunktyDokumentu(d);
    // Only a .kmz needs the sheet, so the other formats work before it is cropped. An unknown
    // extension also takes this branch, and ZapiszPunkty refuses it.
    if (FormatPunktowZNazwy(sciezka) != FormatPunktow::KMZ) {
        ZapiszPunkty(p, sciezka);
        return;
    }
    const NakladkaArkusza n = NakladkaDokumentu(d, znaczniki);
    ZapiszPunkty(p, sciezka, &n);
}
