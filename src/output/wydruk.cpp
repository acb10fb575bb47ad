#include "wydruk.h"

#include "antennas/prognoza.h"
#include "geo/ukladypl.h"
#include "map/projekcjaarkusza.h"
#include "map/webmercator.h"
#include "measurements/limity.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>
#include <limits>

namespace {

constexpr double kMargines = 10.0;    // mm around everything
constexpr double kPasek = 44.0;       // mm: the strip under the map (title, legend, scale)
constexpr double kOdstep = 3.0;       // mm between the map frame and the strip
constexpr double kPismo = 7.0;        // points: the ordinary text
constexpr double kWierszTabeli = 4.6; // mm
const QColor kCzerwony(255, 0, 0);

QFont pismoWydruku(double pt, bool gruby = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pt);
    f.setBold(gruby);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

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

    QFont pismo(double pt, bool gruby = false) const { return pismoWydruku(pt, gruby); }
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

// The numbers of the points whose result exceeds the limit.
QStringList przekroczenia(const Dokument &d) {
    const ModelPunktow &m = d.Punkty();
    QStringList numery;
    const QList<int> punkty = m.WierszePunktow();
    for (qsizetype i = 0; i < punkty.size(); ++i) {
        if (OcenPomiar(m.Wynik(punkty[i]), d.konfiguracja().Limity).werdykt ==
            Werdykt::Przekroczony)
            numery << QString::number(i + 1);
    }
    return numery;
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
        {QStringLiteral("Odwzorowanie:"),
         (d.Georeferencja.WebMercator ? QStringLiteral("Web Mercator")
                                      : QStringLiteral("tabela skal")) +
             QStringLiteral(", zoom %1").arg(d.Zoom())},
        // How the points' numbers were computed, for whoever checks them.
        {QStringLiteral("Geodezja:"),
         (d.GeodezjaWGS84() ? QStringLiteral("elipsoida WGS84")
                            : QStringLiteral("kula R = %1 km")
                                  .arg(QString::number(double(d.odniesienie().PromZiemi), 'f', 1)
                                           .replace(u'.', u','))) +
             QStringLiteral(", PL-2000 strefa %1").arg(d.StrefaPL2000())},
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

// `przekroczone`: the numbers of the points over the limit, a line of their own in red.
void legenda(Kartka &k, const QRectF &r, const ZnacznikiArkusza &z,
             const QStringList &przekroczone) {
    QPainter &p = k.p();
    p.setPen(QPen(Qt::black, 0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    k.tekst(QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 5), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Legenda"), kPismo, true);
    const double wiersz = (r.height() - 7.0) / (przekroczone.isEmpty() ? 4.0 : 5.0);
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
    if (przekroczone.isEmpty())
        return;
    const QRectF linia(r.left() + 2, r.top() + 6.5 + 4 * wiersz, r.width() - 4, wiersz);
    QString tekst = QStringLiteral("Przekroczenia: ") + przekroczone.join(QStringLiteral(", "));
    // A list cut short still tells how many there are; the table has them all.
    if (k.szerokosc(tekst, kPismo, true) > linia.width())
        tekst = QStringLiteral("Przekroczenia (%1): ").arg(przekroczone.size()) +
                przekroczone.join(QStringLiteral(", "));
    k.tekst(linia, Qt::AlignLeft | Qt::AlignVCenter, tekst, kPismo, true, kCzerwony);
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

// The sheet of `rozmiar` pixels at `mm` per pixel, in the middle of the map frame.
QRectF celArkusza(const QRectF &ramka, QSize rozmiar, double mm) {
    const QSizeF r(rozmiar.width() * mm, rozmiar.height() * mm);
    return QRectF(ramka.center().x() - r.width() / 2, ramka.center().y() - r.height() / 2,
                  r.width(), r.height());
}

// The antennas as the sheet window shows them (the settings' "Sektory anten" and "Maksima
// prognozy pola"): the print is of the sheet the user sees.
AntenyArkusza antenyWydruku(const Dokument &d) {
    AntenyArkusza a;
    const Ustawienia &u = d.konfiguracja().Opcje;
    a.Sektory = u.PokazSektory;
    a.Maksima = u.PokazMaksima;
    a.Anteny = d.Anteny().Anteny;
    if (a.Maksima && !a.Anteny.isEmpty())
        a.MaksimaAnten = AntenyArkusza::Wylicz(d.Anteny());
    return a;
}

// The sheet without anything drawn on it, opaque: PDF/A-1 has no soft masks.
QImage czystyArkusz(const Dokument &d) {
    const QImage &arkusz = d.ObrazArkusza();
    if (!arkusz.hasAlphaChannel())
        return arkusz.convertToFormat(QImage::Format_RGB32);
    // White under what is transparent, as the drawn sheet has it.
    QImage wynik(arkusz.size(), QImage::Format_RGB32);
    wynik.fill(Qt::white);
    QPainter p(&wynik);
    p.drawImage(QPoint(0, 0), arkusz);
    return wynik;
}

void siatka(Kartka &k, const QList<ZnakSiatki> &znaki, const QRectF &ramka);
void polnocSiatki(Kartka &k, QPointF podstawa, double dlugosc, double zbieznosc, int uklad);

// `naArkuszu`: the annotations go over `obraz` (the plain sheet) as vectors.
void stronaMapy(Kartka &k, const Dokument &d, const UstawieniaWydruku &u, const SkalaMapy &s,
                const QImage &obraz, bool naArkuszu, int stron, const ZnacznikiArkusza &z) {
    QPainter &p = k.p();
    const QSizeF papier = RozmiarPapieru(u);
    const QRectF ramka = RamkaMapy(u);
    const double dol = ramka.bottom() + kOdstep;
    const QRectF pasek(kMargines, dol, papier.width() - 2 * kMargines, kPasek);

    // The map: the sheet at its scale, in the middle of the frame.
    if (s.mianownik > 0 && !obraz.isNull()) {
        const QRectF cel = celArkusza(ramka, obraz.size(), s.mmNaPiksel);
        p.save();
        p.setClipRect(ramka);
        p.setRenderHint(QPainter::LosslessImageRendering);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(cel, obraz);
        if (naArkuszu) {
            // Sheet pixels onto the paper as the picture is placed; nothing beyond its edges,
            // as the drawn picture has nothing there.
            p.save();
            p.setClipRect(cel, Qt::IntersectClip);
            p.translate(cel.topLeft());
            p.scale(s.mmNaPiksel, s.mmNaPiksel);
            const AntenyArkusza anteny = antenyWydruku(d);
            RysujNaArkuszu(p, d, z, &anteny);
            p.restore();
        }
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
    siatka(k, SiatkaWydruku(d, u, s), ramka);
    const QString zrodlo = atrybucja(d);
    if (!zrodlo.isEmpty())
        k.tekst(QRectF(ramka.left(), ramka.bottom() + 0.2, ramka.width(), kOdstep - 0.2),
                Qt::AlignRight | Qt::AlignTop, QStringLiteral("Mapa: ") + zrodlo, 5.5);

    const double szerTabliczki = pasek.width() * 0.48;
    const double szerLegendy = pasek.width() * 0.27;
    tabliczka(k, QRectF(pasek.left(), pasek.top(), szerTabliczki, pasek.height()), d, u, stron);
    legenda(k,
            QRectF(pasek.left() + szerTabliczki + 2, pasek.top(), szerLegendy - 2, pasek.height()),
            z, przekroczenia(d));
    const QRectF skalaR(pasek.left() + szerTabliczki + szerLegendy + 2, pasek.top(),
                        pasek.width() - szerTabliczki - szerLegendy - 2, pasek.height());
    p.setPen(QPen(Qt::black, 0.3));
    p.drawRect(skalaR);
    strzalkaPolnocy(k, QPointF(skalaR.right() - 8, skalaR.top() + 7), 12);
    if (const double g = ZbieznoscWydruku(d, u); std::isfinite(g))
        polnocSiatki(k, QPointF(skalaR.right() - 17, skalaR.top() + 19), 11, g, u.uklad);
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

constexpr double kZnakSiatki = 2.0; // mm: a grid tick's length into the frame
constexpr double kPismoSiatki = 5.5;

// The ticks with their labels inside the frame, on white. A label near a corner would run into
// the other side's labels there: it is left out, its tick stays.
void siatka(Kartka &k, const QList<ZnakSiatki> &znaki, const QRectF &ramka) {
    QPainter &p = k.p();
    const double h = 2.4;
    for (const ZnakSiatki &z : znaki) {
        const double w = k.szerokosc(z.Tekst, kPismoSiatki) + 0.6;
        const double t = z.Polozenie;
        QLineF kreska;
        QRectF napis;
        bool miesci = true;
        switch (z.Bok) {
        case BokRamki::Gora:
            kreska = QLineF(t, ramka.top(), t, ramka.top() + kZnakSiatki);
            napis = QRectF(t - w / 2, ramka.top() + kZnakSiatki + 0.2, w, h);
            break;
        case BokRamki::Dol:
            kreska = QLineF(t, ramka.bottom(), t, ramka.bottom() - kZnakSiatki);
            napis = QRectF(t - w / 2, ramka.bottom() - kZnakSiatki - 0.2 - h, w, h);
            break;
        case BokRamki::Lewy:
            kreska = QLineF(ramka.left(), t, ramka.left() + kZnakSiatki, t);
            napis = QRectF(ramka.left() + kZnakSiatki + 0.3, t - h / 2, w, h);
            break;
        case BokRamki::Prawy:
            kreska = QLineF(ramka.right(), t, ramka.right() - kZnakSiatki, t);
            napis = QRectF(ramka.right() - kZnakSiatki - 0.3 - w, t - h / 2, w, h);
            break;
        }
        if (z.Bok == BokRamki::Gora || z.Bok == BokRamki::Dol)
            miesci = napis.left() > ramka.left() + 16 && napis.right() < ramka.right() - 16;
        else
            miesci = napis.top() > ramka.top() + 6 && napis.bottom() < ramka.bottom() - 6;
        p.setPen(QPen(Qt::black, 0.3));
        p.drawLine(kreska);
        if (!miesci)
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(napis);
        p.setBrush(Qt::NoBrush);
        k.tekst(napis, Qt::AlignCenter, z.Tekst, kPismoSiatki);
    }
}

// A thin arrow from `podstawa` turned by `zbieznosc` clockwise from the page's north, with the
// convergence written beside it.
void polnocSiatki(Kartka &k, QPointF podstawa, double dlugosc, double zbieznosc, int uklad) {
    QPainter &p = k.p();
    const double a = qDegreesToRadians(zbieznosc);
    const QPointF kier(std::sin(a), -std::cos(a));
    const QPointF wpoprzek(-kier.y(), kier.x());
    const QPointF szczyt = podstawa + kier * dlugosc;
    p.setPen(QPen(Qt::black, 0.25));
    p.drawLine(podstawa, szczyt);
    QPainterPath grot;
    grot.moveTo(szczyt);
    grot.lineTo(szczyt - kier * 2.2 + wpoprzek * 0.8);
    grot.lineTo(szczyt - kier * 2.2 - wpoprzek * 0.8);
    grot.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(grot);
    p.setBrush(Qt::NoBrush);
    const QRectF r(podstawa.x() - 47, podstawa.y() - dlugosc + 1, 44, 3.5);
    k.tekst(r, Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("γ = %1°").arg(TekstZbieznosci(zbieznosc)), kPismo);
    k.tekst(r.translated(0, 3.5), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("północ topograficzna PL-%1").arg(uklad), 5.5);
}

// Page millimetres to a value of the grid: the coordinates of the sheet's pixel under them.
class WartosciStrony {
public:
    WartosciStrony(const Dokument &d, const UstawieniaWydruku &u, const QRectF &cel, double mm)
        : m_projekcja(d.Projekcja()), m_cel(cel), m_mm(mm), m_uklad(u.uklad),
          m_strefa(strefaWydruku(d)) {}
    // x (north) or the latitude with `polnoc`, y (east) or the longitude without.
    double operator()(QPointF strona, bool polnoc) const {
        // The integer pixel position is the pixel's centre, half a pixel into it on the paper.
        const QPointF piksel((strona.x() - m_cel.left()) / m_mm - 0.5,
                             (strona.y() - m_cel.top()) / m_mm - 0.5);
        double fi = 0, lambda = 0;
        m_projekcja.NaWspolrzedne(piksel, fi, lambda);
        if (m_uklad != 1992 && m_uklad != 2000)
            return polnoc ? fi : lambda;
        const WspolrzednePL w =
            DoUkladu(m_uklad == 1992 ? UkladPL::PL1992 : UkladPL::PL2000, fi, lambda, m_strefa);
        return polnoc ? w.X : w.Y;
    }

private:
    ProjekcjaArkusza m_projekcja;
    QRectF m_cel;
    double m_mm;
    int m_uklad;
    int m_strefa;
};

// "52°01′30″" of a whole number of seconds.
QString sekundyTekst(qint64 sekundy) {
    const qint64 a = std::abs(sekundy);
    return QStringLiteral("%1%2°%3′%4″")
        .arg(sekundy < 0 ? QStringLiteral("−") : QString())
        .arg(a / 3600)
        .arg(a / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

struct Kolumna {
    QString naglowek;
    double udzial; // of the table's width, without results
    Qt::Alignment wyrownanie;
};

QList<Kolumna> kolumnyTabeli(const UstawieniaWydruku &u, bool wyniki) {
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
    if (wyniki) {
        // Sized from their contents (UkladTabeli), not by share.
        for (const WynikPomiaru::Pole p :
             {WynikPomiaru::pWysokosc, WynikPomiaru::pE, WynikPomiaru::pU, WynikPomiaru::pK})
            k << Kolumna{NaglowekPolaWyniku(p), 0, Qt::AlignRight};
        k << Kolumna{QStringLiteral("Wynik [V/m]"), 0, Qt::AlignRight}
          << Kolumna{NaglowekPolaWyniku(WynikPomiaru::pCzestotliwosc), 0, Qt::AlignRight}
          << Kolumna{QStringLiteral("Limit [V/m]"), 0, Qt::AlignRight}
          << Kolumna{QStringLiteral("Stosunek"), 0, Qt::AlignRight}
          << Kolumna{QStringLiteral("Ocena"), 0, Qt::AlignLeft};
    }
    double suma = 0;
    for (const Kolumna &c : k)
        suma += c.udzial;
    // The description takes what is left.
    k << Kolumna{QStringLiteral("Opis"), 1.0 - suma, Qt::AlignLeft};
    return k;
}

// A measured field as it was entered, "." for the decimal point; empty when it holds no number.
QString poleWyniku(const WynikPomiaru &w, WynikPomiaru::Pole p) {
    const std::optional<double> v = w.liczba(p);
    if (!v || !std::isfinite(*v))
        return {};
    QString t = w.pole(p).trimmed();
    if (!t.contains(u'.'))
        t.replace(u',', u'.');
    return t;
}

QString liczbaWyniku(const std::optional<double> &v, int miejsc) {
    return v && std::isfinite(*v) ? QString::number(*v, 'f', miejsc) : QString();
}

// The columns of the table's row `w`; `ocena` its verdict when the table has results.
QStringList wierszTabeli(const Dokument &d, const UstawieniaWydruku &u, int w,
                         const OcenaPomiaru *ocena) {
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
    t << ModelPunktow::OpisTypu(m.TypPunktu(w));
    if (ocena) {
        const WynikPomiaru r = m.Wynik(w);
        t << poleWyniku(r, WynikPomiaru::pWysokosc) << poleWyniku(r, WynikPomiaru::pE)
          << poleWyniku(r, WynikPomiaru::pU) << poleWyniku(r, WynikPomiaru::pK)
          << liczbaWyniku(ocena->Wynik, 3) << poleWyniku(r, WynikPomiaru::pCzestotliwosc)
          << liczbaWyniku(ocena->Limit, 2) << liczbaWyniku(ocena->Stosunek, 5)
          << TekstWerdyktu(ocena->werdykt);
    }
    t << pt.Opis;
    return t;
}

// A heading as its name over its unit ("Wynik" over "[V/m]"), for the two-line header of the
// wider table.
QStringList linieNaglowka(const QString &naglowek) {
    for (const QString &przed : {QStringLiteral(" ["), QStringLiteral(" (")}) {
        const qsizetype i = naglowek.indexOf(przed);
        if (i > 0)
            return {naglowek.left(i), naglowek.mid(i + 1)};
    }
    return {naglowek};
}

// A device of the PDF's resolution to measure text on, so that the table is laid out the same
// whatever it is painted on.
const QPaintDevice &urzadzeniePomiaru() {
    static const QImage obraz = [] {
        QImage o(1, 1, QImage::Format_Mono);
        const int naMetr = qRound(1200 / 0.0254);
        o.setDotsPerMeterX(naMetr);
        o.setDotsPerMeterY(naMetr);
        return o;
    }();
    return obraz;
}

// `tekst` in lines at most `szerokosc` mm wide, broken between words.
QStringList zawin(const QString &tekst, double pt, double szerokosc) {
    const QFontMetricsF fm(pismoWydruku(pt), &urzadzeniePomiaru());
    const double px = szerokosc * 1200 / 25.4;
    QStringList linie;
    QString linia;
    for (const QString &slowo : tekst.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString dluzsza = linia.isEmpty() ? slowo : linia + u' ' + slowo;
        if (!linia.isEmpty() && fm.horizontalAdvance(dluzsza) > px) {
            linie << linia;
            linia = slowo;
        } else {
            linia = dluzsza;
        }
    }
    if (!linia.isEmpty())
        linie << linia;
    return linie;
}

constexpr double kWypelnienie = 1.6; // mm: a cell's text inset, both sides together

// The points table: its columns, how many of its lines a page holds, and with results the lines
// after it (a gap, the conclusion, the limits' source), which continue the table's lines and
// break over pages as they do.
struct UkladTabeli {
    bool wyniki = false;
    QList<Kolumna> kolumny;
    QList<double> szerokosci; // mm; with `zSzerokosciami` only
    double pismo = kPismo;
    double naglowek = kWierszTabeli; // the header's height, mm
    QList<int> wiersze;              // the model rows shown
    QList<OcenaPomiaru> oceny;       // with results: the verdict of each of `wiersze`
    QStringList zakonczenie;
    int naStrone = 1;
    int stron() const {
        const qsizetype linii = wiersze.size() + zakonczenie.size();
        return int((linii + naStrone - 1) / naStrone);
    }
};

// The site's antennas under the table, a line each, with the estimate's maximum on its azimuth
// and what the estimate is.
QStringList linieAnten(const Dokument &d) {
    const Instalacja &inst = d.Anteny();
    if (inst.pusta())
        return {};
    const auto liczba = [](double v) { return QString::number(v, 'g', 10); };
    QStringList linie{QStringLiteral("Anteny instalacji:")};
    for (qsizetype i = 0; i < inst.Anteny.size(); ++i) {
        const Antena &a = inst.Anteny[i];
        const MaksimumPrognozy m = MaksimumNaAzymucie(inst, a.Azymut);
        QString linia = EtykietaAnteny(int(i + 1), a) +
                        QStringLiteral(": wysokość %1 m, pochylenie %2°, wiązka %3°/%4°")
                            .arg(liczba(a.Wysokosc), liczba(a.Pochylenie), liczba(a.szerokoscH()),
                                 liczba(a.szerokoscV()));
        if (a.Czestotliwosc > 0)
            linia += QStringLiteral(", f %1 MHz").arg(liczba(a.Czestotliwosc));
        if (!a.Opis.trimmed().isEmpty())
            linia += QStringLiteral(", ") + a.Opis.trimmed();
        linia += QStringLiteral("; maksimum prognozy %1 V/m w %2 m")
                     .arg(QString::number(m.E, 'f', 4), QString::number(m.Dystans, 'f', 1));
        linie << linia;
    }
    linie << OpisPrognozy() +
                 QStringLiteral(", wysokość pomiaru %1 m").arg(liczba(inst.WysokoscPomiaru)) +
                 (inst.OdbicieOdGruntu ? QStringLiteral(", z odbiciem od gruntu (×1,6)")
                                       : QString());
    return linie;
}

UkladTabeli ukladTabeli(const Dokument &d, const UstawieniaWydruku &u, bool zSzerokosciami) {
    UkladTabeli t;
    const ModelPunktow &m = d.Punkty();
    t.wyniki = m.MaWyniki();
    t.kolumny = kolumnyTabeli(u, t.wyniki);
    t.wiersze = wierszePunktow(d);
    t.naStrone = wierszyNaStrone(u);
    const double szer = RozmiarPapieru(u).width() - 2 * kMargines;
    // A little short of the width: it is measured at the PDF's resolution, and a printer's may
    // set the text a shade wider.
    const double szerTekstu = szer * 0.96;
    QStringList blok; // the lines after the table
    if (t.wyniki) {
        const TabelaLimitow &limity = d.konfiguracja().Limity;
        for (int w : t.wiersze)
            t.oceny << OcenPomiar(m.Wynik(w), limity);
        t.naglowek = 2 * kWierszTabeli;
        t.naStrone = std::max(1, t.naStrone - 1);

        QList<std::pair<int, Werdykt>> werdykty;
        const QList<int> punkty = m.WierszePunktow();
        for (qsizetype i = 0; i < punkty.size(); ++i)
            werdykty.append({int(i + 1), OcenPomiar(m.Wynik(punkty[i]), limity).werdykt});
        const QString wniosek = WniosekPomiarow(werdykty);
        QString zrodlo = limity.Zrodlo();
        if (limity.pusta())
            zrodlo = d.konfiguracja().BladLimitow.isEmpty()
                         ? QStringLiteral("brak tabeli wartości dopuszczalnych")
                         : QStringLiteral("brak tabeli (%1)").arg(d.konfiguracja().BladLimitow);
        else if (zrodlo.isEmpty())
            zrodlo = limity.Plik;
        blok << zawin(QStringLiteral("Wniosek: ") + wniosek, kPismo, szerTekstu)
             << zawin(QStringLiteral("Wartości dopuszczalne: ") + zrodlo, kPismo, szerTekstu);
    }
    for (const QString &linia : linieAnten(d))
        blok << zawin(linia, kPismo, szerTekstu);
    if (!blok.isEmpty()) {
        // After a blank line under the last row; where it does not fit there, from the top of
        // the next page, so that it is read in one piece (when it fits a page).
        const int naOstatniej = int((t.wiersze.size() - 1) % t.naStrone) + 1;
        const int przerwa = naOstatniej + 1 + blok.size() <= t.naStrone || blok.size() > t.naStrone
                                ? 1
                                : t.naStrone - naOstatniej;
        for (int i = 0; i < przerwa; ++i)
            t.zakonczenie << QString();
        t.zakonczenie << blok;
    }
    if (!t.wyniki) {
        if (zSzerokosciami) {
            for (const Kolumna &c : t.kolumny)
                t.szerokosci << c.udzial * szer;
        }
        return t;
    }
    if (!zSzerokosciami)
        return t;

    // Every column as wide as its widest text at the ordinary size (a hostile one no wider than
    // 40 mm), the description at least some 25 mm; when that is wider than the page, a smaller
    // font for all.
    const QFontMetricsF fm(pismoWydruku(kPismo), &urzadzeniePomiaru());
    const QFontMetricsF fmGruby(pismoWydruku(kPismo, true), &urzadzeniePomiaru());
    const double mmNaPx = 25.4 / 1200;
    const qsizetype kolumn = t.kolumny.size();
    QList<double> tresc(kolumn, 0.0);
    for (qsizetype c = 0; c < kolumn; ++c) {
        for (const QString &linia : linieNaglowka(t.kolumny[c].naglowek))
            tresc[c] = std::max(tresc[c], fmGruby.horizontalAdvance(linia) * mmNaPx);
    }
    for (qsizetype i = 0; i < t.wiersze.size(); ++i) {
        const QStringList pola = wierszTabeli(d, u, t.wiersze[i], &t.oceny[i]);
        for (qsizetype c = 0; c < kolumn; ++c)
            tresc[c] = std::max(tresc[c], fm.horizontalAdvance(pola.value(c)) * mmNaPx);
    }
    const double opisMin = std::max(tresc[kolumn - 1] > 25.0 ? 25.0 : tresc[kolumn - 1],
                                    fmGruby.horizontalAdvance(QStringLiteral("Opis")) * mmNaPx);
    double suma = 0;
    for (qsizetype c = 0; c + 1 < kolumn; ++c) {
        tresc[c] = std::min(tresc[c], 40.0) * 1.04; // the same margin for a printer
        suma += tresc[c];
    }
    const double doRozdzialu = szer - kWypelnienie * kolumn;
    if (suma + opisMin > doRozdzialu)
        t.pismo = std::max(4.5, kPismo * doRozdzialu / (suma + opisMin));
    double zajete = 0;
    for (qsizetype c = 0; c + 1 < kolumn; ++c) {
        t.szerokosci << tresc[c] * t.pismo / kPismo + kWypelnienie;
        zajete += t.szerokosci.constLast();
    }
    t.szerokosci << std::max(szer - zajete, kWypelnienie);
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
    const UkladTabeli t = ukladTabeli(d, u, true);
    const auto rzad = [&](double y, const QStringList &pola, bool gruby, int czerwona = -1) {
        double x = kMargines;
        for (qsizetype i = 0; i < t.kolumny.size(); ++i) {
            const double w = t.szerokosci[i];
            k.tekst(QRectF(x + kWypelnienie / 2, y, w - kWypelnienie, kWierszTabeli),
                    t.kolumny[i].wyrownanie | Qt::AlignVCenter, pola.value(i), t.pismo, gruby,
                    i == czerwona ? kCzerwony : QColor(Qt::black));
            x += w;
        }
    };
    const int od = (strona - 2) * t.naStrone;
    const int doLinii = od + t.naStrone;
    double y = kMargines + 10.0;
    const double gora = y;
    if (od < t.wiersze.size()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 225, 225));
        p.drawRect(QRectF(kMargines, y, szer, t.naglowek));
        if (t.wyniki) {
            QStringList nazwy, jednostki;
            for (const Kolumna &c : t.kolumny) {
                const QStringList l = linieNaglowka(c.naglowek);
                nazwy << l.value(0);
                jednostki << l.value(1);
            }
            rzad(y, nazwy, true);
            rzad(y + kWierszTabeli, jednostki, true);
        } else {
            QStringList naglowki;
            for (const Kolumna &c : t.kolumny)
                naglowki << c.naglowek;
            rzad(y, naglowki, true);
        }
        y += t.naglowek - kWierszTabeli;
        const int werdykt = int(t.kolumny.size()) - 2;
        p.setPen(QPen(Qt::black, 0.2));
        for (int i = od; i < std::min<int>(t.wiersze.size(), doLinii); ++i) {
            y += kWierszTabeli;
            const bool przekroczony = t.wyniki && t.oceny[i].werdykt == Werdykt::Przekroczony;
            rzad(y, wierszTabeli(d, u, t.wiersze[i], t.wyniki ? &t.oceny[i] : nullptr), false,
                 przekroczony ? werdykt : -1);
            p.drawLine(QPointF(kMargines, y + kWierszTabeli),
                       QPointF(kMargines + szer, y + kWierszTabeli));
        }
        p.setPen(QPen(Qt::black, 0.3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(kMargines, gora, szer, y + kWierszTabeli - gora));
        y += kWierszTabeli;
    }
    // The conclusion's lines that fall on this page.
    const int pierwsza = std::max<int>(od, int(t.wiersze.size()));
    for (int i = pierwsza; i < std::min<int>(doLinii, t.wiersze.size() + t.zakonczenie.size());
         ++i) {
        k.tekst(QRectF(kMargines, y, szer, kWierszTabeli), Qt::AlignLeft | Qt::AlignVCenter,
                t.zakonczenie[i - t.wiersze.size()]);
        y += kWierszTabeli;
    }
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
    return 1 + ukladTabeli(dokument, u, false).stron();
}

namespace {

// `obraz` null: the plain sheet with the annotations as vectors.
void rysujStrone(QPainter &p, const Dokument &dokument, const UstawieniaWydruku &u,
                 const SkalaMapy &skala, const QImage *obraz, int strona,
                 const ZnacznikiArkusza &znaczniki) {
    const int stron = LiczbaStron(dokument, u);
    if (strona < 1 || strona > stron)
        return;
    p.save();
    Kartka k(p, RozmiarPapieru(u));
    p.setRenderHint(QPainter::Antialiasing);
    if (strona == 1)
        stronaMapy(k, dokument, u, skala, obraz != nullptr ? *obraz : czystyArkusz(dokument),
                   obraz == nullptr, stron, znaczniki);
    else
        stronaTabeli(k, dokument, u, strona, stron);
    p.restore();
}

} // namespace

void RysujStrone(QPainter &p, const Dokument &dokument, const UstawieniaWydruku &u,
                 const SkalaMapy &skala, const QImage &obrazMapy, int strona,
                 const ZnacznikiArkusza &znaczniki) {
    rysujStrone(p, dokument, u, skala, &obrazMapy, strona, znaczniki);
}

void RysujStrone(QPainter &p, const Dokument &dokument, const UstawieniaWydruku &u,
                 const SkalaMapy &skala, int strona, const ZnacznikiArkusza &znaczniki) {
    rysujStrone(p, dokument, u, skala, nullptr, strona, znaczniki);
}

QRectF PolozenieArkusza(const Dokument &dokument, const UstawieniaWydruku &u,
                        const SkalaMapy &skala) {
    const QImage &obraz = dokument.ObrazArkusza();
    if (skala.mianownik <= 0 || obraz.isNull())
        return {};
    return celArkusza(RamkaMapy(u), obraz.size(), skala.mmNaPiksel);
}

QList<ZnakSiatki> SiatkaWydruku(const Dokument &dokument, const UstawieniaWydruku &u,
                                const SkalaMapy &skala) {
    const QRectF cel = PolozenieArkusza(dokument, u, skala);
    if (cel.isEmpty() || !dokument.Projekcja().Wazna())
        return {};
    const QRectF r = RamkaMapy(u);
    const WartosciStrony wartosc(dokument, u, cel, skala.mmNaPiksel);
    const bool stopnie = u.uklad != 1992 && u.uklad != 2000;
    // Steps in whole metres, or in whole seconds of arc.
    QList<qint64> kroki;
    if (stopnie) {
        kroki = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000, 36000};
    } else {
        for (qint64 potega = 1; potega <= 1000000; potega *= 10)
            kroki << potega << 2 * potega << 5 * potega;
    }
    const double jednostka = stopnie ? 1.0 / 3600.0 : 1.0;
    struct Bok {
        BokRamki bok;
        QPointF od, do_; // the side, from its start to its end
        bool polnoc;
    };
    const QList<Bok> boki = {{BokRamki::Gora, r.topLeft(), r.topRight(), false},
                             {BokRamki::Dol, r.bottomLeft(), r.bottomRight(), false},
                             {BokRamki::Lewy, r.topLeft(), r.bottomLeft(), true},
                             {BokRamki::Prawy, r.topRight(), r.bottomRight(), true}};
    const auto zakres = [&](const Bok &b) {
        const double a = wartosc(b.od, b.polnoc) / jednostka;
        const double c = wartosc(b.do_, b.polnoc) / jednostka;
        return std::pair(std::min(a, c), std::max(a, c));
    };
    const auto znakow = [&](const Bok &b, qint64 krok) {
        const auto [lo, hi] = zakres(b);
        return qint64(std::floor(hi / double(krok)) - std::ceil(lo / double(krok)) + 1);
    };
    QList<ZnakSiatki> wynik;
    for (bool polnoc : {false, true}) {
        // One step for both sides of an axis: the smallest giving no side more than 8.
        qint64 krok = kroki.constLast();
        for (qint64 k : kroki) {
            bool dobry = true;
            for (const Bok &b : boki)
                dobry = dobry && (b.polnoc != polnoc || znakow(b, k) <= 8);
            if (dobry) {
                krok = k;
                break;
            }
        }
        for (const Bok &b : boki) {
            if (b.polnoc != polnoc)
                continue;
            const auto [lo, hi] = zakres(b);
            const double f0 = wartosc(b.od, polnoc) / jednostka;
            const double f1 = wartosc(b.do_, polnoc) / jednostka;
            for (qint64 n = qint64(std::ceil(lo / double(krok)));
                 n <= qint64(std::floor(hi / double(krok))); ++n) {
                const double szukana = double(n * krok);
                // The value changes monotonically along the side: halve the interval.
                double a = 0, c = 1;
                for (int i = 0; i < 60; ++i) {
                    const double m = (a + c) / 2;
                    const double f = wartosc(b.od + (b.do_ - b.od) * m, polnoc) / jednostka;
                    if ((f < szukana) == (f0 < f1))
                        a = m;
                    else
                        c = m;
                }
                const QPointF q = b.od + (b.do_ - b.od) * ((a + c) / 2);
                ZnakSiatki z;
                z.Bok = b.bok;
                z.Polozenie = polnoc ? q.y() : q.x();
                z.Wartosc = szukana * jednostka;
                z.Tekst = stopnie ? sekundyTekst(n * krok) : QString::number(n * krok);
                wynik << z;
            }
        }
    }
    return wynik;
}

double ZbieznoscWydruku(const Dokument &dokument, const UstawieniaWydruku &u) {
    if (u.uklad != 1992 && u.uklad != 2000)
        return std::numeric_limits<double>::quiet_NaN();
    return DoUkladu(u.uklad == 1992 ? UkladPL::PL1992 : UkladPL::PL2000, dokument.WspolN(),
                    dokument.WspolE(), strefaWydruku(dokument))
        .Zbieznosc;
}

QByteArray WydrukPDF(const Dokument &dokument, const UstawieniaWydruku &u,
                     const ZnacznikiArkusza &znaczniki) {
    const SkalaMapy skala = SkalaWydruku(dokument, u);
    if (!skala.blad.isEmpty())
        throw OrvelloBlad(skala.blad);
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
        // PDF/A-1 has no soft masks: the writer boxes a marker's transparent surroundings in
        // white over the map. There the sheet goes as drawn, one opaque picture.
        const bool przezroczyste = u.pdfA && (znaczniki.Grot.hasAlphaChannel() ||
                                              znaczniki.PunktReferenc.hasAlphaChannel() ||
                                              znaczniki.PunktPomiar.hasAlphaChannel());
        const AntenyArkusza anteny = antenyWydruku(dokument);
        const QImage obraz =
            przezroczyste
                ? RysujArkusz(dokument, znaczniki, &anteny).convertToFormat(QImage::Format_RGB32)
                : QImage();
        const int stron = LiczbaStron(dokument, u);
        for (int s = 1; s <= stron; ++s) {
            if (s > 1)
                pdf.newPage();
            if (przezroczyste)
                RysujStrone(p, dokument, u, skala, obraz, s, znaczniki);
            else
                RysujStrone(p, dokument, u, skala, s, znaczniki);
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
