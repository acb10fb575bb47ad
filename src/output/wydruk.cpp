#include "wydruk.h"

#include "geo/ukladypl.h"
#include "map/projekcjaarkusza.h"
#include "map/webmercator.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>

namespace {

constexpr double kMargines = 10.0;    // mm around everything
constexpr double kPasek = 44.0;       // mm: the strip under the map (title, legend, scale)
constexpr double kOdstep = 3.0;       // mm between the map frame and the strip
constexpr double kPismo = 7.0;        // points: the ordinary text
constexpr double kWierszTabeli = 4.6; // mm
const QColor kCzerwony(255, 0, 0);

// The paper in millimetres on a painter whose device is the whole paper: geometry is drawn in
// millimetres through the painter's scale; text is drawn unscaled at its real point size, so
// that the font engine places glyphs at the device's own resolution.
class Kartka {
public:
    Kartka(QPainter &p, QSizeF papier) : m_p(p) {
        // From the resolution, not the width: the PDF writer rounds the page to whole points.
        Q_UNUSED(papier);
        m_k = p.device()->logicalDpiX() / 25.4;
        p.resetTransform();
        p.scale(m_k, m_k);
    }
    QPainter &p() { return m_p; }

    QFont pismo(double pt, bool gruby = false) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(pt);
        f.setBold(gruby);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    double szerokosc(const QString &t, double pt, bool gruby = false) const {
        return QFontMetricsF(pismo(pt, gruby), m_p.device()).horizontalAdvance(t) / m_k;
    }
    // A line of text in `r` (mm), elided at the right where it does not fit.
    void tekst(const QRectF &r, int flagi, const QString &t, double pt = kPismo, bool gruby = false,
               QColor kolor = Qt::black) {
        m_p.save();
        m_p.resetTransform();
        const QFont f = pismo(pt, gruby);
        m_p.setFont(f);
        m_p.setPen(kolor);
        const QRectF d(r.x() * m_k, r.y() * m_k, r.width() * m_k, r.height() * m_k);
        const QString widoczny =
            QFontMetricsF(f, m_p.device()).elidedText(t, Qt::ElideRight, d.width());
        m_p.drawText(d, flagi | Qt::TextSingleLine, widoczny);
        m_p.restore();
    }

private:
    QPainter &m_p;
    double m_k = 1; // device pixels per millimetre
};

int strefaWydruku(const Dokument &d) {
    return d.StrefaPL2000();
}

QList<int> wierszePunktow(const Dokument &d) {
    QList<int> w;
    const ModelPunktow &m = d.Punkty();
    for (int i = 0; i < m.rowCount(); ++i) {
        if (m.CzyKompletny(i))
            w << i;
    }
    return w;
}

int wierszyNaStrone(const UstawieniaWydruku &u) {
    const double wys = RozmiarPapieru(u).height() - 2 * kMargines - 10.0 /*title*/ -
                       kWierszTabeli /*header*/ - 8.0 /*footer*/;
    return std::max(1, int(std::floor(wys / kWierszTabeli)));
}

QString stopnieMinuty(double szerokosc) {
    const double a = std::fabs(szerokosc);
    int st = int(std::floor(a));
    int min = int(std::lround((a - st) * 60.0));
    if (min == 60) {
        ++st;
        min = 0;
    }
    return QStringLiteral("%1%2°%3′")
        .arg(szerokosc < 0 ? QStringLiteral("−") : QString())
        .arg(st)
        .arg(min, 2, 10, QLatin1Char('0'));
}

QString atrybucja(const Dokument &d) {
    for (const WpisUslugi &w : d.konfiguracja().Opcje.UslugiMapowe) {
        if (!w.Wzor.isEmpty() && w.Wzor == d.WzorURL())
            return w.Atrybucja;
    }
    return {};
}

QString dataWydruku(const UstawieniaWydruku &u) {
    return (u.data.isValid() ? u.data : QDate::currentDate()).toString(Qt::ISODate);
}

QString stopka(int strona, int stron) {
    return QStringLiteral("Strona %1 z %2").arg(strona).arg(stron);
}

// Label and value on one line of the title block.
void pole(Kartka &k, QRectF r, const QString &etykieta, const QString &wartosc) {
    const double e = k.szerokosc(etykieta + u' ', kPismo, true);
    k.tekst(r, Qt::AlignLeft | Qt::AlignVCenter, etykieta, kPismo, true);
    k.tekst(r.adjusted(e, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, wartosc);
}

void tabliczka(Kartka &k, const QRectF &r, const Dokument &d, const UstawieniaWydruku &u,
               int stron) {
    k.p().setPen(QPen(Qt::black, 0.3));
    k.p().setBrush(Qt::NoBrush);
    k.p().drawRect(r);
    const DaneObiektu &o = d.Obiekt();
    const QList<std::pair<QString, QString>> lewa = {
        {QStringLiteral("Instalacja:"), o.NazwaInstalacji},
        {QStringLiteral("Nr stacji:"), o.NumerStacji},
        {QStringLiteral("Adres:"), o.Adres},
        {QStringLiteral("Operator:"), o.Operator},
        {QStringLiteral("Zleceniodawca:"), o.Zleceniodawca},
        {QStringLiteral("Data pomiarów:"), o.DataPomiarow},
        {QStringLiteral("Sprawozdanie nr:"), o.NumerSprawozdania},
    };
    const QList<std::pair<QString, QString>> prawa = {
        {QStringLiteral("Laboratorium:"), o.Laboratorium},
        {QStringLiteral("Nr akredytacji:"), o.NrAkredytacji},
        {QStringLiteral("Wykonali:"), o.Wykonali},
        {QStringLiteral("Odwzorowanie:"), d.Georeferencja.WebMercator
                                              ? QStringLiteral("Web Mercator")
                                              : QStringLiteral("tabela skal")},
        {QStringLiteral("Zoom:"), QString::number(d.Zoom())},
        {QStringLiteral("Data:"), dataWydruku(u)},
        {QStringLiteral(""), stopka(1, stron)},
    };
    const double wiersz = (r.height() - 2.0) / 7.0;
    const double pol = r.width() / 2;
    for (int i = 0; i < 7; ++i) {
        const double y = r.top() + 1.0 + i * wiersz;
        pole(k, QRectF(r.left() + 1.5, y, pol - 2.5, wiersz), lewa[i].first, lewa[i].second);
        pole(k, QRectF(r.left() + pol + 1.0, y, pol - 2.5, wiersz), prawa[i].first,
             prawa[i].second);
    }
}

void legenda(Kartka &k, const QRectF &r, const ZnacznikiArkusza &z) {
    QPainter &p = k.p();
    p.setPen(QPen(Qt::black, 0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    k.tekst(QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 5), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Legenda"), kPismo, true);
    const double wiersz = (r.height() - 7.0) / 4.0;
    const QRectF symbol(r.left() + 2, 0, 8, wiersz);
    const QStringList opisy = {QStringLiteral("obiekt nadawczy (punkt odniesienia)"),
                               QStringLiteral("W – punkt wyliczony"),
                               QStringLiteral("R – punkt ręczny"),
                               QStringLiteral("promień azymutu")};
    for (int i = 0; i < 4; ++i) {
        const double y = r.top() + 6.5 + i * wiersz;
        const QRectF s = symbol.translated(0, y);
        const QPointF c = s.center();
        if (i == 0) {
            if (!z.PunktReferenc.isNull())
                p.drawImage(QRectF(c.x() - 2, c.y() - 2, 4, 4), z.PunktReferenc);
            else {
                p.setBrush(Qt::blue);
                p.drawEllipse(c, 1.5, 1.5);
                p.setBrush(Qt::NoBrush);
            }
        } else if (i < 3) {
            if (!z.PunktPomiar.isNull())
                p.drawImage(QRectF(c.x() - 2, c.y() - 2, 4, 4), z.PunktPomiar);
            else
                p.drawEllipse(c, 1.5, 1.5);
        } else {
            p.setPen(QPen(kCzerwony, 0.5));
            p.drawLine(QPointF(s.left(), c.y()), QPointF(s.right(), c.y()));
            p.setPen(QPen(Qt::black, 0.3));
        }
        k.tekst(QRectF(s.right() + 2, y, r.right() - s.right() - 4, wiersz),
                Qt::AlignLeft | Qt::AlignVCenter, opisy[i]);
    }
}

void strzalkaPolnocy(Kartka &k, QPointF szczyt, double wysokosc) {
    QPainter &p = k.p();
    QPainterPath lewa, prawa;
    const QPointF dol(szczyt.x(), szczyt.y() + wysokosc);
    const QPointF wciecie(szczyt.x(), szczyt.y() + wysokosc * 0.7);
    lewa.moveTo(szczyt);
    lewa.lineTo(szczyt.x() - wysokosc * 0.3, dol.y());
    lewa.lineTo(wciecie);
    lewa.closeSubpath();
    prawa.moveTo(szczyt);
    prawa.lineTo(szczyt.x() + wysokosc * 0.3, dol.y());
    prawa.lineTo(wciecie);
    prawa.closeSubpath();
    p.setPen(QPen(Qt::black, 0.3));
    p.setBrush(Qt::black);
    p.drawPath(lewa);
    p.setBrush(Qt::white);
    p.drawPath(prawa);
    p.setBrush(Qt::NoBrush);
    k.tekst(QRectF(szczyt.x() - 5, szczyt.y() - 5, 10, 4.5), Qt::AlignHCenter | Qt::AlignBottom,
            QStringLiteral("N"), 9, true);
}

// The bar from `poczatek` (its left end on the baseline), `dlugosc` mm for `metry` metres, in
// two halves black and white.
void podzialka(Kartka &k, QPointF poczatek, double dlugosc, int metry) {
    QPainter &p = k.p();
    const double h = 2.0;
    p.setPen(QPen(Qt::black, 0.2));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(poczatek.x(), poczatek.y() - h, dlugosc / 2, h));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(poczatek.x() + dlugosc / 2, poczatek.y() - h, dlugosc / 2, h));
    p.setBrush(Qt::NoBrush);
    const auto napis = [&](double x, const QString &t) {
        k.tekst(QRectF(x - 10, poczatek.y() + 0.5, 20, 3.5), Qt::AlignHCenter | Qt::AlignTop, t, 6);
    };
    napis(poczatek.x(), QStringLiteral("0"));
    napis(poczatek.x() + dlugosc / 2, QString::number(metry / 2.0));
    napis(poczatek.x() + dlugosc, QStringLiteral("%1 m").arg(metry));
}

void stronaMapy(Kartka &k, const Dokument &d, const UstawieniaWydruku &u, const SkalaMapy &s,
                const QImage &obraz, int stron, const ZnacznikiArkusza &z) {
    QPainter &p = k.p();
    const QSizeF papier = RozmiarPapieru(u);
    const QRectF ramka = RamkaMapy(u);
    const double dol = ramka.bottom() + kOdstep;
    const QRectF pasek(kMargines, dol, papier.width() - 2 * kMargines, kPasek);

    // The map: the sheet at its scale, in the middle of the frame.
    if (s.mianownik > 0 && !obraz.isNull()) {
        const QSizeF rozmiar(obraz.width() * s.mmNaPiksel, obraz.height() * s.mmNaPiksel);
        const QRectF cel(ramka.center().x() - rozmiar.width() / 2,
                         ramka.center().y() - rozmiar.height() / 2, rozmiar.width(),
                         rozmiar.height());
        p.save();
        p.setClipRect(ramka);
        p.setRenderHint(QPainter::LosslessImageRendering);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(cel, obraz);
        // Distance rings around the site, in paper millimetres at the scale.
        const QPoint odn = d.Georeferencja.PikselOdniesienia(obraz.size());
        const QPointF srodek(cel.left() + (odn.x() + 0.5) * s.mmNaPiksel,
                             cel.top() + (odn.y() + 0.5) * s.mmNaPiksel);
        for (int r : u.pierscienie) {
            if (r <= 0)
                continue;
            const double mm = r * 1000.0 / s.mianownik;
            QPen pioro(Qt::blue, 0.3, Qt::DashLine);
            p.setPen(pioro);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(srodek, mm, mm);
            k.tekst(QRectF(srodek.x() + 0.5, srodek.y() - mm - 3.5, 20, 3.5),
                    Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("%1 m").arg(r), 6, false,
                    Qt::blue);
        }
        p.restore();
    }
    p.setPen(QPen(Qt::black, 0.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(ramka);
    const QString zrodlo = atrybucja(d);
    if (!zrodlo.isEmpty())
        k.tekst(QRectF(ramka.left(), ramka.bottom() + 0.2, ramka.width(), kOdstep - 0.2),
                Qt::AlignRight | Qt::AlignTop, QStringLiteral("Mapa: ") + zrodlo, 5.5);

    const double szerTabliczki = pasek.width() * 0.48;
    const double szerLegendy = pasek.width() * 0.27;
    tabliczka(k, QRectF(pasek.left(), pasek.top(), szerTabliczki, pasek.height()), d, u, stron);
    legenda(k,
            QRectF(pasek.left() + szerTabliczki + 2, pasek.top(), szerLegendy - 2, pasek.height()),
            z);
    const QRectF skalaR(pasek.left() + szerTabliczki + szerLegendy + 2, pasek.top(),
                        pasek.width() - szerTabliczki - szerLegendy - 2, pasek.height());
    p.setPen(QPen(Qt::black, 0.3));
    p.drawRect(skalaR);
    strzalkaPolnocy(k, QPointF(skalaR.right() - 8, skalaR.top() + 7), 12);
    if (s.mianownik > 0) {
        const int metry = DlugoscPodzialki(s.mianownik);
        const double mm = metry * 1000.0 / s.mianownik;
        k.tekst(QRectF(skalaR.left() + 3, skalaR.top() + 2, skalaR.width() - 18, 5),
                Qt::AlignLeft | Qt::AlignVCenter, TekstSkali(s.mianownik, NaStopnie(d.WspolN())), 8,
                true);
        podzialka(k, QPointF(skalaR.left() + 3, skalaR.top() + 25), mm, metry);
    } else {
        k.tekst(QRectF(skalaR.left() + 3, skalaR.top() + 2, skalaR.width() - 18, 10),
                Qt::AlignLeft | Qt::AlignVCenter, s.blad, kPismo, false, kCzerwony);
    }
    if (!s.ostrzezenie.isEmpty())
        k.tekst(QRectF(skalaR.left() + 3, skalaR.bottom() - 14, skalaR.width() - 6, 12),
                Qt::AlignLeft | Qt::AlignVCenter, s.ostrzezenie, 6.5, true, kCzerwony);
}

struct Kolumna {
    QString naglowek;
    double udzial; // of the table's width
    Qt::Alignment wyrownanie;
};

QList<Kolumna> kolumnyTabeli(const Dokument &d, const UstawieniaWydruku &u) {
    QList<Kolumna> k = {
        {QStringLiteral("Nr"), 0.04, Qt::AlignRight},
        {QStringLiteral("Azymut [°]"), 0.06, Qt::AlignRight},
        {QStringLiteral("Dystans [m]"), 0.075, Qt::AlignRight},
        {QStringLiteral("N (° ′ ″)"), 0.095, Qt::AlignRight},
        {QStringLiteral("E (° ′ ″)"), 0.095, Qt::AlignRight},
        {QStringLiteral("N [°]"), 0.08, Qt::AlignRight},
        {QStringLiteral("E [°]"), 0.08, Qt::AlignRight},
    };
    if (u.uklad == 1992)
        k << Kolumna{QStringLiteral("x 1992 [m]"), 0.09, Qt::AlignRight}
          << Kolumna{QStringLiteral("y 1992 [m]"), 0.09, Qt::AlignRight};
    else if (u.uklad == 2000)
        k << Kolumna{QStringLiteral("x 2000 [m]"), 0.09, Qt::AlignRight}
          << Kolumna{QStringLiteral("y 2000 [m]"), 0.09, Qt::AlignRight}
          << Kolumna{QStringLiteral("Strefa"), 0.045, Qt::AlignRight};
    k << Kolumna{QStringLiteral("Rodzaj"), 0.07, Qt::AlignLeft};
    double suma = 0;
    for (const Kolumna &c : k)
        suma += c.udzial;
    // The description takes what is left.
    k << Kolumna{QStringLiteral("Opis"), 1.0 - suma, Qt::AlignLeft};
    Q_UNUSED(d);
    return k;
}

QStringList wierszTabeli(const Dokument &d, const UstawieniaWydruku &u, int w) {
    const ModelPunktow &m = d.Punkty();
    const TPunkt pt = m.WierszDoPunktu(w);
    QStringList t = {m.tekst(w, ModelPunktow::kNr),
                     QString::number(pt.Azymut),
                     QString::number(pt.Dystans),
                     WspolrzednaTekst(pt.N),
                     WspolrzednaTekst(pt.E),
                     QString::number(NaStopnie(pt.N), 'f', 6),
                     QString::number(NaStopnie(pt.E), 'f', 6)};
    if (u.uklad == 1992 || u.uklad == 2000) {
        const UkladPL uklad = u.uklad == 1992 ? UkladPL::PL1992 : UkladPL::PL2000;
        const WspolrzednePL xy = DoUkladu(uklad, pt.N, pt.E, strefaWydruku(d));
        const bool sa = std::isfinite(xy.X) && std::isfinite(xy.Y);
        t << (sa ? MetryTekst(xy.X) : QString()) << (sa ? MetryTekst(xy.Y) : QString());
        if (uklad == UkladPL::PL2000)
            t << QString::number(xy.Strefa);
    }
    t << ModelPunktow::OpisTypu(m.TypPunktu(w)) << pt.Opis;
    return t;
}

void stronaTabeli(Kartka &k, const Dokument &d, const UstawieniaWydruku &u, int strona, int stron) {
    QPainter &p = k.p();
    const QSizeF papier = RozmiarPapieru(u);
    const double szer = papier.width() - 2 * kMargines;
    const QString tytul = d.Obiekt().NazwaInstalacji.isEmpty()
                              ? QStringLiteral("Punkty pomiarowe")
                              : QStringLiteral("Punkty pomiarowe – ") + d.Obiekt().NazwaInstalacji;
    k.tekst(QRectF(kMargines, kMargines, szer, 8), Qt::AlignLeft | Qt::AlignVCenter, tytul, 10,
            true);
    const QList<Kolumna> kolumny = kolumnyTabeli(d, u);
    const auto rzad = [&](double y, const QStringList &pola, bool gruby) {
        double x = kMargines;
        for (int i = 0; i < kolumny.size(); ++i) {
            const double w = kolumny[i].udzial * szer;
            k.tekst(QRectF(x + 0.8, y, w - 1.6, kWierszTabeli),
                    kolumny[i].wyrownanie | Qt::AlignVCenter, pola.value(i), kPismo, gruby);
            x += w;
        }
    };
    double y = kMargines + 10.0;
    QStringList naglowki;
    for (const Kolumna &c : kolumny)
        naglowki << c.naglowek;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 225));
    p.drawRect(QRectF(kMargines, y, szer, kWierszTabeli));
    rzad(y, naglowki, true);
    const QList<int> wiersze = wierszePunktow(d);
    const int naStrone = wierszyNaStrone(u);
    const int od = (strona - 2) * naStrone;
    p.setPen(QPen(Qt::black, 0.2));
    for (int i = od; i < std::min<int>(wiersze.size(), od + naStrone); ++i) {
        y += kWierszTabeli;
        rzad(y, wierszTabeli(d, u, wiersze[i]), false);
        p.drawLine(QPointF(kMargines, y + kWierszTabeli),
                   QPointF(kMargines + szer, y + kWierszTabeli));
    }
    p.setPen(QPen(Qt::black, 0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(kMargines, kMargines + 10.0, szer, y + kWierszTabeli - kMargines - 10.0));
    k.tekst(QRectF(kMargines, papier.height() - kMargines - 5, szer, 5),
            Qt::AlignRight | Qt::AlignVCenter, stopka(strona, stron));
}

} // namespace

const QList<int> &SkaleStandardowe() {
    static const QList<int> s = {500, 1000, 2000, 2500, 5000, 10000, 25000};
    return s;
}

QSizeF RozmiarPapieru(const UstawieniaWydruku &u) {
    const QSizeF pion = u.papier == Papier::A3 ? QSizeF(297, 420) : QSizeF(210, 297);
    return u.orientacja == Orientacja::Pozioma ? pion.transposed() : pion;
}

QRectF RamkaMapy(const UstawieniaWydruku &u) {
    const QSizeF p = RozmiarPapieru(u);
    return QRectF(kMargines, kMargines, p.width() - 2 * kMargines,
                  p.height() - 2 * kMargines - kPasek - kOdstep);
}

double MetryNaPikselWydruku(const ProjekcjaArkusza &projekcja) {
    if (!projekcja.Wazna())
        return 0;
    // A table sheet has 0.5825… of its latitude scale per degree of longitude: the world width
    // that gives the same pixels per degree of longitude puts both on one formula.
    const double W = projekcja.CzyMercator()
                         ? projekcja.W()
                         : 360.0 * ProjekcjaArkusza::WspolczynnikE * projekcja.Skala();
    return WebMercator::MetryNaPikselE(W, projekcja.Fi0());
}

SkalaMapy SkalaWydruku(const Dokument &dokument, const UstawieniaWydruku &u) {
    SkalaMapy s;
    const QImage &obraz = dokument.ObrazArkusza();
    if (obraz.isNull()) {
        s.blad = QStringLiteral("projekt nie ma arkusza mapy");
        return s;
    }
    const ProjekcjaArkusza projekcja = dokument.Projekcja();
    // The latitude of the document in double: the projection keeps it in float.
    const double mpp =
        projekcja.CzyMercator()
            ? WebMercator::MetryNaPikselE(projekcja.W(), NaStopnie(dokument.WspolN()))
            : MetryNaPikselWydruku(projekcja);
    if (!(mpp > 0)) {
        s.blad = QStringLiteral("arkusz nie ma skali dla zoomu %1 projektu").arg(dokument.Zoom());
        return s;
    }
    if (!projekcja.CzyMercator())
        s.ostrzezenie = QStringLiteral("Skala przybliżona: arkusz umieszczony tabelą skal, nie "
                                       "odwzorowaniem mapy.");
    const QRectF ramka = RamkaMapy(u);
    const auto miesci = [&](int n) {
        const double mm = mpp * 1000.0 / n;
        return obraz.width() * mm <= ramka.width() + 1e-9 &&
               obraz.height() * mm <= ramka.height() + 1e-9;
    };
    int najwieksza = 0;
    for (int n : SkaleStandardowe()) {
        if (miesci(n)) {
            najwieksza = n;
            break;
        }
    }
    const QString wymiary = QStringLiteral("arkusz %1 × %2 m, ramka mapy %3 × %4 mm")
                                .arg(qRound(obraz.width() * mpp))
                                .arg(qRound(obraz.height() * mpp))
                                .arg(qRound(ramka.width()))
                                .arg(qRound(ramka.height()));
    if (u.skala > 0 && !miesci(u.skala)) {
        s.blad = najwieksza > 0
                     ? QStringLiteral("arkusz nie mieści się na stronie w skali 1:%1 (%2); "
                                      "największa skala, w której się mieści, to 1:%3")
                           .arg(u.skala)
                           .arg(wymiary)
                           .arg(najwieksza)
                     : QStringLiteral("arkusz nie mieści się na stronie w skali 1:%1 (%2) ani w "
                                      "żadnej skali do 1:%3")
                           .arg(u.skala)
                           .arg(wymiary)
                           .arg(SkaleStandardowe().constLast());
        return s;
    }
    if (u.skala <= 0 && najwieksza == 0) {
        s.blad = QStringLiteral("arkusz nie mieści się na stronie nawet w skali 1:%1 (%2)")
                     .arg(SkaleStandardowe().constLast())
                     .arg(wymiary);
        return s;
    }
    s.mianownik = u.skala > 0 ? u.skala : najwieksza;
    s.mmNaPiksel = mpp * 1000.0 / s.mianownik;
    return s;
}

int DlugoscPodzialki(int mianownik) {
    if (mianownik <= 0)
        return 0;
    int najlepsza = 1;
    for (double potega = 1; potega <= 1e6; potega *= 10) {
        for (double krok : {1.0, 2.0, 2.5, 5.0}) {
            const double m = krok * potega;
            if (m * 1000.0 / mianownik <= 60.0 + 1e-9)
                najlepsza = int(m);
        }
    }
    return najlepsza;
}

QString TekstSkali(int mianownik, double szerokosc) {
    return QStringLiteral("1:%1 (na szer. %2)").arg(mianownik).arg(stopnieMinuty(szerokosc));
}

int LiczbaStron(const Dokument &dokument, const UstawieniaWydruku &u) {
    const qsizetype punktow = wierszePunktow(dokument).size();
    const int naStrone = wierszyNaStrone(u);
    return 1 + int((punktow + naStrone - 1) / naStrone);
}

void RysujStrone(QPainter &p, const Dokument &dokument, const UstawieniaWydruku &u,
                 const SkalaMapy &skala, const QImage &obrazMapy, int strona,
                 const ZnacznikiArkusza &znaczniki) {
    const int stron = LiczbaStron(dokument, u);
    if (strona < 1 || strona > stron)
        return;
    p.save();
    Kartka k(p, RozmiarPapieru(u));
    p.setRenderHint(QPainter::Antialiasing);
    if (strona == 1)
        stronaMapy(k, dokument, u, skala, obrazMapy, stron, znaczniki);
    else
        stronaTabeli(k, dokument, u, strona, stron);
    p.restore();
}

QByteArray WydrukPDF(const Dokument &dokument, const UstawieniaWydruku &u,
                     const ZnacznikiArkusza &znaczniki) {
    const SkalaMapy skala = SkalaWydruku(dokument, u);
    if (!skala.blad.isEmpty())
        throw OrvelloBlad(skala.blad);
    // No alpha channel: PDF/A-1 has no soft masks, and the sheet is opaque anyway.
    const QImage obraz = RysujArkusz(dokument, znaczniki).convertToFormat(QImage::Format_RGB32);
    QByteArray bajty;
    {
        QBuffer bufor(&bajty);
        bufor.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&bufor);
        pdf.setPageSize(QPageSize(u.papier == Papier::A3 ? QPageSize::A3 : QPageSize::A4));
        pdf.setPageOrientation(u.orientacja == Orientacja::Pozioma ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("Orvello"));
        pdf.setTitle(dokument.Obiekt().NazwaInstalacji.isEmpty()
                         ? QStringLiteral("Punkty pomiarowe")
                         : dokument.Obiekt().NazwaInstalacji);
        if (u.pdfA)
            pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        QPainter p(&pdf);
        const int stron = LiczbaStron(dokument, u);
        for (int s = 1; s <= stron; ++s) {
            if (s > 1)
                pdf.newPage();
            RysujStrone(p, dokument, u, skala, obraz, s, znaczniki);
        }
        if (!p.end())
            throw OrvelloBlad(QStringLiteral("nie udało się utworzyć pliku PDF"));
    }
    return bajty;
}

void ZapiszPDF(const Dokument &dokument, const UstawieniaWydruku &u, const QString &plik,
               const ZnacznikiArkusza &znaczniki) {
    const QByteArray pdf = WydrukPDF(dokument, u, znaczniki);
    if (const QString powod = ZapiszAtomowo(plik, pdf); !powod.isEmpty())
        throw OrvelloBlad(QStringLiteral("nie można zapisać pliku PDF: ") + powod);
}
