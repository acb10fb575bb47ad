#include "rysowanie.h"

#include "promienie.h"
#include "sladrysunku.h"

#include "geo/geodezja.h"
#include "map/projekcjaarkusza.h"
#include "map/webmercator.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/tekst.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <cstdlib>
#include <cstring>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

const QColor kCzerwony(255, 0, 0);

// Verdana where it is installed, the platform's sans-serif face otherwise.
QFont czcionka(qreal punkty) {
    QFont f;
    f.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punkty);
    return f;
}

QImage wczytajZnacznik(const QString &sciezka) {
    QImageReader czytnik(sciezka);
    QImage obraz;
    if (!czytnik.read(&obraz))
        return {};
    return obraz.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Returns the rectangle drawn over.
QRect rysujWSrodku(QPainter &p, const QImage &obraz, QPoint srodek) {
    const QRect r(QPoint(srodek.x() - obraz.width() / 2, srodek.y() - obraz.height() / 2),
                  obraz.size());
    if (!obraz.isNull())
        p.drawImage(r.topLeft(), obraz);
    return r;
}

qint32 obetnij(double x) {
    if (!std::isfinite(x))
        return 0;
    return qint32(std::clamp(std::trunc(x), -2147483648.0, 2147483647.0));
}

// The sheet pixel of a position, not yet clamped to the integer range: a point far off the sheet
// keeps its true direction from the reference pixel. Table sheets cut toward zero, as they always
// were drawn; Mercator sheets take the nearest pixel.
QPointF rzut(double fi, double lambda, const ProjekcjaArkusza &projekcja) {
    const QPointF q = projekcja.NaPiksel(fi, lambda);
    const double x = projekcja.CzyMercator() ? std::floor(q.x() + 0.5) : std::trunc(q.x());
    const double y = projekcja.CzyMercator() ? std::floor(q.y() + 0.5) : std::trunc(q.y());
    return {std::isfinite(x) ? x : 0.0, std::isfinite(y) ? y : 0.0};
}

// The sheet with a margin wider than anything drawn around a point, so that what lies outside it
// cannot show on the sheet and is not handed to the painter at all (far coordinates overflow the
// painter's fixed-point arithmetic).
QRectF zasieg(QSize arkusz, const ZnacznikiArkusza &z) {
    const double m = 1000.0 + arkusz.width() + arkusz.height() + z.Grot.width() + z.Grot.height() +
                     z.PunktPomiar.width() + z.PunktPomiar.height();
    return QRectF(QPointF(0, 0), QSizeF(arkusz)).adjusted(-m, -m, m, m);
}

// The segment from `od` (inside `r`) towards `do_`, cut where it leaves `r`.
QPointF przytnij(QPointF od, QPointF do_, const QRectF &r) {
    double t = 1.0;
    const QPointF d = do_ - od;
    if (do_.x() < r.left())
        t = std::min(t, (r.left() - od.x()) / d.x());
    if (do_.x() > r.right())
        t = std::min(t, (r.right() - od.x()) / d.x());
    if (do_.y() < r.top())
        t = std::min(t, (r.top() - od.y()) / d.y());
    if (do_.y() > r.bottom())
        t = std::min(t, (r.bottom() - od.y()) / d.y());
    return od + d * t;
}

// Whether a projected position is a pixel of the sheet.
bool naArkuszu(QPointF q, QSize arkusz) {
    return q.x() >= 0 && q.y() >= 0 && q.x() <= arkusz.width() - 1 && q.y() <= arkusz.height() - 1;
}

// Where a point's marker goes: its own coordinates, not its azimuth and distance.
QPointF rzutPunktu(const TPunkt &punkt, const ProjekcjaArkusza &projekcja) {
    // Table sheets were always placed from single-precision degrees; a float is 0.6 pixel coarse
    // at zoom 17 in Web Mercator, so those take the degrees whole.
    if (projekcja.CzyMercator())
        return rzut(NaStopnie(punkt.N), NaStopnie(punkt.E), projekcja);
    return rzut(float(NaStopnie(punkt.N)), float(NaStopnie(punkt.E)), projekcja);
}

// The point numbers drawn from the glyphs of the ten digits, placed where drawText places them,
// without laying out the text of every number anew. Only where the font lays digits out one after
// another by their own advances (no kerning between them), which is checked on a text holding
// every pair of digits, and on a painter that does not move what it draws (the engine cuts the
// start of a text to 1/64 pixel after moving it); otherwise the numbers go through drawText.
class Numery {
public:
    Numery(const QFont &font, const QPainter &p) : m_miara(font, p.device()) {
        QPaintDevice *const urzadzenie = p.device();
        // Every ordered pair of digits once (a de Bruijn sequence).
        static const char *const kPary =
            "0010203040506070809112131415161718192232425262728293343536"
            "37383944546474849556575859667686977879889900";
        const QString pary = QString::fromLatin1(kPary);
        for (int c = 0; c < 10; ++c) {
            m_szerokosc[c] = m_miara.horizontalAdvance(QString(QChar(u'0' + c)));
            // How far the digits' ink reaches from their advances and the baseline.
            const QRectF tusz = m_miara.boundingRect(QChar(u'0' + c));
            m_tusz.setLeft(std::min(m_tusz.left(), tusz.left()));
            m_tusz.setRight(std::max(m_tusz.right(), tusz.right() - m_szerokosc[c]));
            m_tusz.setTop(std::min(m_tusz.top(), tusz.top()));
            m_tusz.setBottom(std::max(m_tusz.bottom(), tusz.bottom()));
        }
        QTextLayout uklad(pary, QFont(font, urzadzenie), urzadzenie);
        uklad.beginLayout();
        uklad.createLine();
        uklad.endLayout();
        const QList<QGlyphRun> przebiegi = uklad.glyphRuns();
        if (przebiegi.size() != 1 || przebiegi[0].glyphIndexes().size() != pary.size())
            return;
        const QGlyphRun &przebieg = przebiegi[0];
        const QList<quint32> glify = przebieg.glyphIndexes();
        const QList<QPointF> pozycje = przebieg.positions();
        double x = pozycje[0].x();
        for (qsizetype i = 0; i < pary.size(); ++i) {
            const int c = pary[i].unicode() - u'0';
            if (pozycje[i].x() != x || pozycje[i].y() != pozycje[0].y())
                return;
            if (m_glif[c] == 0)
                m_glif[c] = glify[i];
            if (m_glif[c] != glify[i])
                return;
            x += m_szerokosc[c];
        }
        if (x - pozycje[0].x() != m_miara.horizontalAdvance(pary))
            return;
        m_przebieg.setRawFont(przebieg.rawFont());
        m_wlasne = p.transform().type() == QTransform::TxNone;
    }

    // `liczba` centred across `srodekX`, its baseline at `y`; as drawText(QPointF(srodekX -
    // width / 2, y), text) draws it. Returns the rectangle the digits' ink may reach.
    QRectF rysuj(QPainter &p, int liczba, double srodekX, double y) {
        m_tekst.setNum(liczba);
        if (!m_wlasne) {
            const double bw = m_miara.horizontalAdvance(m_tekst);
            p.drawText(QPointF(srodekX - bw / 2, y), m_tekst);
            return tusz(srodekX - bw / 2, y, bw);
        }
        const int n = int(m_tekst.size());
        double bw = 0;
        for (int i = 0; i < n; ++i) {
            const int c = m_tekst[i].unicode() - u'0';
            m_glify[i] = m_glif[c];
            m_pozycje[i] = QPointF(bw, 0);
            bw += m_szerokosc[c];
        }
        // The font engine places glyphs in 1/64 pixel, cutting the start toward zero; cut here,
        // every glyph position stays the same sum of the start and the advances before it.
        const double x = std::trunc((srodekX - bw / 2) * 64) / 64;
        m_przebieg.setRawData(m_glify, m_pozycje, n);
        p.drawGlyphRun(QPointF(x, y), m_przebieg);
        return tusz(x, y, bw);
    }

private:
    QRectF tusz(double x, double y, double szerokosc) const {
        return QRectF(QPointF(x + m_tusz.left(), y + m_tusz.top()),
                      QPointF(x + szerokosc + m_tusz.right(), y + m_tusz.bottom()));
    }

    QFontMetricsF m_miara;
    // The digits' ink: left and right beyond the start and the end of their advances, top and
    // bottom from the baseline.
    QRectF m_tusz{0, 0, 0, 0};
    double m_szerokosc[10] = {};
    quint32 m_glif[10] = {};
    bool m_wlasne = false;
    QGlyphRun m_przebieg;
    QString m_tekst;
    quint32 m_glify[16] = {};
    QPointF m_pozycje[16];
};

// A picture of the sheet's size for renders to draw into. On Linux in memory the kernel may map
// with 2 MB pages: the rays, markers and texts touch a few pixels in each of thousands of rows,
// every row a page of its own with small pages, and the misses of the address cache cost more
// than the drawing.
QImage nowyObraz(QSize rozmiar) {
#ifdef Q_OS_LINUX
    constexpr size_t kStrona = size_t(2) << 20;
    const qsizetype wiersz = qsizetype(rozmiar.width()) * 4;
    const size_t bajty = size_t(wiersz) * size_t(rozmiar.height());
    if (rozmiar.width() > 0 && rozmiar.height() > 0 && bajty >= 4 * kStrona &&
        bajty / size_t(rozmiar.height()) == size_t(wiersz)) {
        const size_t zaokraglone = (bajty + kStrona - 1) / kStrona * kStrona;
        if (void *pamiec = std::aligned_alloc(kStrona, zaokraglone)) {
            madvise(pamiec, zaokraglone, MADV_HUGEPAGE);
            return QImage(
                static_cast<uchar *>(pamiec), rozmiar.width(), rozmiar.height(), wiersz,
                QImage::Format_ARGB32_Premultiplied, [](void *p) { std::free(p); }, pamiec);
        }
    }
#endif
    return QImage(rozmiar, QImage::Format_ARGB32_Premultiplied);
}

// Whether the pixels of `obraz` in `obszar` are those of `wzor` (a picture of that size).
bool takieSame(const QImage &obraz, const QRect &obszar, const QImage &wzor) {
    if (wzor.size() != obszar.size() || wzor.format() != obraz.format())
        return false;
    const qsizetype bajtow = qsizetype(obszar.width()) * 4;
    for (int y = 0; y < obszar.height(); ++y) {
        if (std::memcmp(obraz.constScanLine(obszar.top() + y) + qsizetype(obszar.left()) * 4,
                        wzor.constScanLine(y), size_t(bajtow)) != 0)
            return false;
    }
    return true;
}

// Draws the arrowhead `grot` turned by `azymut` about `srodek` onto `p`, whose device is
// `plotno`; everything it draws lies within `promien` of `srodek`. The pixels it leaves there
// are kept in `slad` with those it found: when the last render drew the same arrowhead over the
// same pixels, its result is copied back instead of turning the picture again (the painter hands
// that to threads, the dearest step of a render). Returns the rectangle drawn over.
QRect rysujGrot(QPainter &p, QImage &plotno, const QImage &grot, QPointF srodek, int azymut,
                double promien, SladRysunku &slad) {
    const int bok = int(std::ceil(2 * promien)) + 2;
    const QRect obszar =
        QRect(QPoint(int(std::floor(srodek.x() - promien)), int(std::floor(srodek.y() - promien))),
              QSize(bok, bok))
            .intersected(plotno.rect());
    if (obszar.isEmpty())
        return obszar;
    if (const SladRysunku::Grot *g =
            slad.ZnajdzGrot(srodek.x(), srodek.y(), azymut, grot.cacheKey());
        g != nullptr && g->Obszar == obszar && takieSame(plotno, obszar, g->Przed)) {
        const qsizetype bajtow = qsizetype(obszar.width()) * 4;
        for (int y = 0; y < obszar.height(); ++y)
            std::memcpy(plotno.scanLine(obszar.top() + y) + qsizetype(obszar.left()) * 4,
                        g->Po.constScanLine(y), size_t(bajtow));
        slad.DodajGrot(*g);
        return obszar;
    }
    SladRysunku::Grot g{srodek.x(), srodek.y(),          azymut, grot.cacheKey(),
                        obszar,     plotno.copy(obszar), {}};
    p.save();
    p.translate(srodek);
    p.rotate(azymut);
    p.drawImage(QPoint(-(grot.width() / 2), -(grot.height() / 2)), grot);
    p.restore();
    g.Po = plotno.copy(obszar);
    slad.DodajGrot(std::move(g));
    return obszar;
}

// The bar across a ray whose points go on beyond the sheet: this far inside the edge, so that it
// shows whole, and this long on each side of the ray.
constexpr double kWciecieKreski = 4.0;
constexpr double kPolKreski = 7.0;

} // namespace

ZnacznikiArkusza ZnacznikiArkusza::wczytaj(const QString &folder) {
    ZnacznikiArkusza z;
    if (folder.isEmpty())
        return z;
    z.Grot = wczytajZnacznik(folder + QStringLiteral("Grot.png"));
    z.PunktReferenc = wczytajZnacznik(folder + QStringLiteral("PunktReferenc.png"));
    z.PunktPomiar = wczytajZnacznik(folder + QStringLiteral("PunktPomiar.png"));
    return z;
}

QPoint RzutArkusza(float fi, float lambda, float fi0, float lambda0, qint32 skala, QSize arkusz) {
    const QPointF q =
        rzut(fi, lambda,
             ProjekcjaArkusza::Tabela(fi0, lambda0, skala,
                                      QPoint(arkusz.width() / 2, arkusz.height() / 2)));
    return {obetnij(q.x()), obetnij(q.y())};
}

namespace {

const QColor kSektor(0, 70, 200);
const QColor kMaksimum(200, 0, 160);

// The spot at `dystans` metres along `azymut` in the sheet's degrees: the project's geodesy gives
// the degrees of a metre north and east at the reference point, and a kilometre or two around it
// is a plane (a sector's length on the sheet, the estimate's reach of 1000 m).
QPointF naAzymucie(const Odniesienie &o, const ProjekcjaArkusza &projekcja, double azymut,
                   double dystans) {
    constexpr double kBaza = 1000.0;
    const double fi0 = NaStopnie(o.N);
    const double lambda0 = NaStopnie(o.E);
    const double naMetrN = (double(WspNPunktu(o, 0, qint32(kBaza))) - fi0) / kBaza;
    const double naMetrE = (double(WspEPunktu(o, 90, qint32(kBaza))) - lambda0) / kBaza;
    const double a = azymut * M_PI / 180.0;
    const QPointF q = projekcja.NaPiksel(fi0 + dystans * std::cos(a) * naMetrN,
                                         lambda0 + dystans * std::sin(a) * naMetrE);
    return {std::isfinite(q.x()) ? q.x() : 0.0, std::isfinite(q.y()) ? q.y() : 0.0};
}

// A text of `miara` kept on a sheet of `rozmiar`: its top left corner moved in where it would
// stand out.
QPointF naArkusz(QPointF lewyGorny, double szer, double wys, QSize rozmiar) {
    return {std::clamp(lewyGorny.x(), 0.0, std::max(0.0, rozmiar.width() - szer)),
            std::clamp(lewyGorny.y(), 0.0, std::max(0.0, rozmiar.height() - wys))};
}

// The antennas over the drawn sheet: sector lines with their labels, the maxima with their E, and
// the legend in the bottom left corner. Marks in `slad` what it draws over.
void rysujAnteny(QPainter &p, const Dokument &d, const AntenyArkusza &anteny, SladRysunku *slad,
                 double pismo) {
    const QSize rozmiar = d.ObrazArkusza().size();
    const ProjekcjaArkusza projekcja = d.Projekcja();
    const Odniesienie o = d.odniesienie();
    const QPointF srodek(projekcja.Odniesienie());
    const QRectF krawedz(0, 0, rozmiar.width() - 1, rozmiar.height() - 1);
    const auto oznacz = [slad](const QRectF &r, double margines) {
        if (slad != nullptr)
            slad->Prostokat(r, margines);
    };
    const QFont pismoEtykiety = czcionka(9.0 * pismo);
    const QFontMetricsF miara(pismoEtykiety, p.device());
    p.save();
    p.setFont(pismoEtykiety);
    p.setBrush(Qt::NoBrush);
    // The reference pixel may lie off a cropped sheet: a sector that never meets the sheet
    // draws nothing.
    const bool srodekNaArkuszu = krawedz.contains(srodek);
    if (anteny.Sektory && srodekNaArkuszu) {
        for (qsizetype i = 0; i < anteny.Anteny.size(); ++i) {
            const Antena &a = anteny.Anteny[i];
            const QPointF kierunek = naAzymucie(o, projekcja, a.Azymut, 1000.0) - srodek;
            const double dlugosc = std::hypot(kierunek.x(), kierunek.y());
            if (!(dlugosc > 0))
                continue;
            // Far beyond any edge, then cut at the sheet's.
            const double daleko = 2.0 * (rozmiar.width() + rozmiar.height()) + 10.0;
            const QPointF koniec = przytnij(srodek, srodek + kierunek / dlugosc * daleko, krawedz);
            QPen pioro(kSektor, 1.5, Qt::DashLine);
            p.setPen(pioro);
            p.drawLine(QLineF(srodek, koniec));
            if (slad != nullptr)
                slad->Odcinek(QLineF(srodek, koniec), 3.0);
            // The label a little inside the edge, beside the line's end.
            const QString tekst = EtykietaAnteny(int(i) + 1, a);
            const double tw = miara.horizontalAdvance(tekst);
            const double th = miara.height();
            const QPointF przed = koniec - kierunek / dlugosc * std::min(40.0, dlugosc);
            const QPointF lg =
                naArkusz(QPointF(przed.x() + 4, przed.y() - th - 2), tw, th, rozmiar);
            p.setPen(kSektor);
            p.drawText(QPointF(lg.x(), lg.y() + miara.ascent()), tekst);
            oznacz(QRectF(lg, QSizeF(tw, th)), th);
        }
    }
    if (anteny.Maksima) {
        for (qsizetype i = 0; i < anteny.Anteny.size() && i < anteny.MaksimaAnten.size(); ++i) {
            const MaksimumPrognozy &m = anteny.MaksimaAnten[i];
            if (!(m.E > 0) || !std::isfinite(m.E))
                continue;
            const QPointF q = naAzymucie(o, projekcja, anteny.Anteny[i].Azymut, m.Dystans);
            if (!krawedz.contains(q))
                continue;
            constexpr double kPromien = 5.0;
            p.setPen(QPen(kMaksimum, 2.0));
            p.drawEllipse(q, kPromien, kPromien);
            p.drawLine(QLineF(q - QPointF(kPromien, 0), q + QPointF(kPromien, 0)));
            p.drawLine(QLineF(q - QPointF(0, kPromien), q + QPointF(0, kPromien)));
            const QString tekst = TekstMaksimum(m.E);
            const double tw = miara.horizontalAdvance(tekst);
            const double th = miara.height();
            // Above and right of the marker, clear of a sector line through it either way.
            const QPointF lg =
                naArkusz(QPointF(q.x() + kPromien + 1, q.y() - kPromien - th), tw, th, rozmiar);
            p.drawText(QPointF(lg.x(), lg.y() + miara.ascent()), tekst);
            oznacz(QRectF(q.x() - kPromien, q.y() - kPromien, 2 * kPromien, 2 * kPromien), 3);
            oznacz(QRectF(lg, QSizeF(tw, th)), th);
        }
    }

    // The legend: a line per sector, one for the maxima.
    QStringList linie;
    if (anteny.Sektory)
        for (qsizetype i = 0; i < anteny.Anteny.size(); ++i)
            linie << EtykietaAnteny(int(i) + 1, anteny.Anteny[i]);
    if (anteny.Maksima)
        linie << QStringLiteral("maks. E: ") + OpisPrognozy();
    double szer = 0;
    for (const QString &l : std::as_const(linie))
        szer = std::max(szer, miara.horizontalAdvance(l));
    const double wiersz = miara.height() + 2;
    constexpr double kSymbol = 18.0;
    const QSizeF wymiar(szer + kSymbol + 12, linie.size() * wiersz + 8);
    const QRectF ramka(QPointF(6, rozmiar.height() - 6 - wymiar.height()), wymiar);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(ramka);
    p.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < linie.size(); ++i) {
        const double y = ramka.top() + 4 + i * wiersz;
        const double srodekY = y + wiersz / 2;
        const bool sektor = anteny.Sektory && i < anteny.Anteny.size();
        if (sektor) {
            p.setPen(QPen(kSektor, 1.5, Qt::DashLine));
            p.drawLine(QLineF(ramka.left() + 4, srodekY, ramka.left() + 4 + kSymbol - 4, srodekY));
        } else {
            p.setPen(QPen(kMaksimum, 2.0));
            p.drawEllipse(QPointF(ramka.left() + 4 + kSymbol / 2 - 2, srodekY), 4.0, 4.0);
        }
        p.setPen(sektor ? kSektor : kMaksimum);
        p.drawText(QPointF(ramka.left() + 8 + kSymbol, y + 1 + miara.ascent()), linie[i]);
    }
    oznacz(ramka, 2);
    p.restore();
}

// Draws the sheet onto `p`: the picture itself only with `tlo`, when `p`'s device does not
// hold it already. Marks in `slad` (when given) everything drawn over the picture. Font sizes are
// multiplied by `pismo`.
int rysuj(QPainter &p, const Dokument &d, const ZnacznikiArkusza &z, SladRysunku *slad, bool tlo,
          double pismo = 1.0, const AntenyArkusza *anteny = nullptr) {
    const QImage &arkusz = d.ObrazArkusza();
    const auto oznacz = [slad](const QRectF &r, double margines) {
        if (slad != nullptr)
            slad->Prostokat(r, margines);
    };
    const QSize rozmiar = arkusz.size();
    const ProjekcjaArkusza projekcja = d.Projekcja();
    // The reference pixel: the rays start there.
    const QPoint srodek = projekcja.Odniesienie();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The picture covers everything an earlier render drew.
    if (tlo && !arkusz.isNull())
        p.drawImage(QPoint(0, 0), arkusz);

    if (!projekcja.Wazna()) {
        // Nothing can be placed without a scale: the picture and the reference point only.
        oznacz(rysujWSrodku(p, z.PunktReferenc, srodek), 1);
        p.restore();
        return 0;
    }
    const Odniesienie o = d.odniesienie();
    // Every azimuth with its points and farthest distance, read in one pass over the rows.
    const QList<PunktyNaAzymucie> azymuty = d.Punkty().PunktyWedlugAzymutow();

    // Rays, each ending the width of a point marker (in metres at this scale) beyond its
    // farthest point, with the arrowhead turned along it.
    // A world of a few pixels makes that thousands of kilometres, or more than any integer: it is
    // capped where the ray's length is cut to 32 bits below anyway.
    const auto nadmiarMercatora = [&] {
        const double m = std::ceil(double(z.PunktPomiar.width()) * 150000.0 /
                                   WebMercator::PikseliNaStopienN(projekcja.W(), projekcja.Fi0()));
        return m > 0 ? qint64(std::min(m, 4294967296.0)) : qint64(0);
    };
    const qint64 nadmiar = projekcja.CzyMercator()
                               ? nadmiarMercatora()
                               : qint64(z.PunktPomiar.width()) * 150000 / projekcja.Skala();
    const QRectF widoczne = zasieg(rozmiar, z);
    // The turned arrowhead lies within this distance of its centre.
    const double promienGrotu = std::hypot(z.Grot.width(), z.Grot.height()) / 2 + 2;
    const QRectF zasiegGrotu =
        QRectF(QPointF(0, 0), QSizeF(rozmiar))
            .adjusted(-promienGrotu, -promienGrotu, promienGrotu, promienGrotu);
    QList<TPunktAzymut> konce;
    konce.reserve(azymuty.size());
    p.setPen(QPen(kCzerwony, 2.0));
    // The rays go straight into the picture's rows where that draws what the painter draws.
    QImage *const plotno = PlotnoLinii(p);
    const auto rysujPromien = [&p, plotno, slad](const QLineF &l) {
        if (plotno == nullptr || !RysujLinie(*plotno, l, 2.0, kCzerwony.rgb()))
            p.drawLine(l);
        // The 2-px pen with its square caps and smoothed edges stays within 2.5 px.
        if (slad != nullptr)
            slad->Odcinek(l, 4.0);
    };
    const QRectF krawedz(0, 0, rozmiar.width() - 1, rozmiar.height() - 1);
    for (const PunktyNaAzymucie &g : azymuty) {
        const int a = g.Azymut;
        const int najdalszy = g.MaxDystans;
        const QPointF ostatni =
            rzut(WspNPunktu(o, a, najdalszy), WspEPunktu(o, a, najdalszy), projekcja);
        if (!rozmiar.isEmpty() && !naArkuszu(ostatni, rozmiar)) {
            // The ray's points go on beyond the edge: an arrowhead there would say that the ray
            // ends on the sheet, so it stops at the edge with a bar across it instead. The centre
            // is on the sheet and the point is not, so the direction has a length.
            const QPointF kierunek = ostatni - QPointF(srodek);
            const QPointF u = kierunek / std::hypot(kierunek.x(), kierunek.y());
            const QPointF kraniec = przytnij(srodek, ostatni, krawedz);
            const double doKrawedzi =
                std::hypot(kraniec.x() - srodek.x(), kraniec.y() - srodek.y());
            const QPointF kreska = kraniec - u * std::min(kWciecieKreski, doKrawedzi);
            const QPointF wpoprzek(-u.y() * kPolKreski, u.x() * kPolKreski);
            rysujPromien(QLineF(srodek, kreska));
            rysujPromien(QLineF(kreska - wpoprzek, kreska + wpoprzek));
            konce.append({kreska.x(), kreska.y(), a});
            continue;
        }
        const qint64 dlugosc = qint64(najdalszy) + nadmiar;
        const qint32 l = qint32(std::clamp<qint64>(dlugosc, -2147483647 - 1, 2147483647));
        const QPointF koniec = rzut(WspNPunktu(o, a, l), WspEPunktu(o, a, l), projekcja);
        rysujPromien(QLineF(srodek, przytnij(srodek, koniec, widoczne)));
        if (!z.Grot.isNull() && zasiegGrotu.contains(koniec)) {
            if (plotno != nullptr && slad != nullptr) {
                oznacz(rysujGrot(p, *plotno, z.Grot, koniec, a, promienGrotu, *slad), 0);
            } else {
                p.save();
                p.translate(koniec);
                p.rotate(a);
                p.drawImage(QPoint(-(z.Grot.width() / 2), -(z.Grot.height() / 2)), z.Grot);
                p.restore();
            }
        }
        konce.append({koniec.x(), koniec.y(), a});
    }

    oznacz(rysujWSrodku(p, z.PunktReferenc, srodek), 1);

    // Point markers at the points' own coordinates, numbered over the whole sheet.
    int licznik = 0;
    const QFont numer = czcionka(10.0 * pismo);
    const QFontMetricsF miaraNumeru(numer, p.device());
    const double wysokoscNumeru = miaraNumeru.height();
    // A marker or a number whose centre lies farther off the sheet than this shows nothing of
    // itself on it: the margin is wider than the marker and than half the widest number.
    const double margines = z.PunktPomiar.width() + z.PunktPomiar.height() + 8 * wysokoscNumeru;
    const QRectF zasiegPunktu =
        QRectF(QPointF(0, 0), QSizeF(rozmiar)).adjusted(-margines, -margines, margines, margines);
    p.setFont(numer);
    p.setPen(Qt::black);
    Numery numery(numer, p);
    // Where the marker's top left corner lies from its centre (as rysujWSrodku places it).
    const QPoint polowaZnacznika(z.PunktPomiar.width() / 2, z.PunktPomiar.height() / 2);
    // The places first: the rows of the markers a few places on are asked for while one is
    // drawn (see Zawczasu).
    struct Miejsce {
        QPoint Q;
        int Numer;
    };
    QList<Miejsce> miejsca;
    for (const PunktyNaAzymucie &g : azymuty) {
        for (const TPunkt &punkt : g.Punkty) {
            const QPointF qf = rzutPunktu(punkt, projekcja);
            ++licznik; // numbered all the same when nothing of it reaches the sheet
            if (zasiegPunktu.contains(qf))
                miejsca.append({qf.toPoint(), licznik});
        }
    }
    // The marker with its number (up to some 40 pixels wide) over it.
    const QSize obszarZnacznika(std::max(z.PunktPomiar.width(), 48),
                                std::max(z.PunktPomiar.height(), int(wysokoscNumeru) + 2));
    constexpr qsizetype kNaprzod = 3;
    for (qsizetype i = 0; i < miejsca.size(); ++i) {
        if (plotno != nullptr && i + kNaprzod < miejsca.size()) {
            const QPoint c = miejsca[i + kNaprzod].Q;
            Zawczasu(*plotno,
                     QRect(c - QPoint(obszarZnacznika.width() / 2, obszarZnacznika.height() / 2),
                           obszarZnacznika));
        }
        const QPoint q = miejsca[i].Q;
        if (plotno == nullptr || z.PunktPomiar.isNull() ||
            !NalozZnacznik(*plotno, z.PunktPomiar, q - polowaZnacznika))
            rysujWSrodku(p, z.PunktPomiar, q);
        const QRectF tusz = numery.rysuj(p, miejsca[i].Numer, q.x(),
                                         q.y() - wysokoscNumeru / 2 + miaraNumeru.ascent());
        if (slad != nullptr) {
            slad->Prostokat(QRectF(q - polowaZnacznika, z.PunktPomiar.size()), 1);
            // Smoothing and hinting reach a pixel or two beyond the outlines' boxes.
            slad->Prostokat(tusz, 3);
        }
    }

    // Labels beside the arrowheads, kept on the sheet.
    const QFont etykieta = czcionka(11.0 * pismo);
    const QFontMetricsF miaraEtykiety(etykieta, p.device());
    p.setFont(etykieta);
    p.setPen(kCzerwony);
    const int hw = z.Grot.width() / 2;
    const int hh = z.Grot.height() / 2;
    for (const TPunktAzymut &k : std::as_const(konce)) {
        const QString tekst = Formatuj("az.%d°", k.Azymut);
        const double tw = miaraEtykiety.horizontalAdvance(tekst);
        const double th = miaraEtykiety.height();
        double px = k.Azymut <= 180 ? k.X + hw : (k.X - hw) - tw;
        double py = k.Azymut < 45 ? (k.Y - hh) - th : k.Y;
        px = std::max(px, 0.0);
        py = std::max(py, 0.0);
        if (px + tw > rozmiar.width())
            px = rozmiar.width() - tw;
        if (py + th > rozmiar.height())
            py = rozmiar.height() - th;
        p.drawText(QPointF(px, py + miaraEtykiety.ascent()), tekst);
        oznacz(QRectF(px, py, tw, th), th);
    }
    if (anteny != nullptr && !anteny->puste() && !rozmiar.isEmpty())
        rysujAnteny(p, d, *anteny, slad, pismo);
    p.restore();
    return licznik;
}

} // namespace

QList<MaksimumPrognozy> AntenyArkusza::Wylicz(const Instalacja &instalacja) {
    QList<MaksimumPrognozy> maksima;
    maksima.reserve(instalacja.Anteny.size());
    for (const Antena &a : instalacja.Anteny)
        maksima.append(MaksimumNaAzymucie(instalacja, a.Azymut));
    return maksima;
}

QString TekstMaksimum(double e) {
    return QString::number(std::isfinite(e) ? e : 0.0, 'f', 2).replace(u'.', u',') +
           QStringLiteral(" V/m");
}

QPointF PikselNaAzymucie(const Dokument &d, double azymut, double dystans) {
    const ProjekcjaArkusza projekcja = d.Projekcja();
    if (!projekcja.Wazna())
        return QPointF(projekcja.Odniesienie());
    return naAzymucie(d.odniesienie(), projekcja, azymut, dystans);
}

int RysujArkusz(QPainter &p, const Dokument &d, const ZnacznikiArkusza &z,
                const AntenyArkusza *anteny) {
    return rysuj(p, d, z, nullptr, true, 1.0, anteny);
}

int RysujNaArkuszu(QPainter &p, const Dokument &d, const ZnacznikiArkusza &z,
                   const AntenyArkusza *anteny) {
    // The sheet's pictures take point sizes at 96 dpi (RysujArkusz sets it): the same size in
    // sheet pixels on a device of any resolution.
    const int dpi = p.device() != nullptr ? p.device()->logicalDpiY() : 96;
    return rysuj(p, d, z, nullptr, false, dpi > 0 ? 96.0 / dpi : 1.0, anteny);
}

int RysujArkusz(const Dokument &d, const ZnacznikiArkusza &z, QImage &cel, SladRysunku *slad,
                const AntenyArkusza *anteny) {
    const QImage &arkusz = d.ObrazArkusza();
    if (arkusz.isNull()) {
        cel = QImage();
        if (slad != nullptr)
            slad->Porzuc();
        return 0;
    }
    // Drawing into a picture that is shared (a copy held elsewhere) would first copy all of it:
    // a new one costs less, and the copy keeps what it shows.
    if (cel.size() != arkusz.size() || cel.format() != QImage::Format_ARGB32_Premultiplied ||
        !cel.isDetached())
        cel = nowyObraz(arkusz.size());
    // Font sizes in points become pixels at the screen's 96 dpi, whatever the picture file says.
    cel.setDotsPerMeterX(3780);
    cel.setDotsPerMeterY(3780);
    // The same sheet under the last render: only what that render drew over goes back.
    const bool zSladu = slad != nullptr && slad->Pasuje(cel, arkusz);
    if (zSladu)
        slad->PrzywrocArkusz(cel, arkusz);
    else if (arkusz.hasAlphaChannel()) // white shows through only where the sheet is transparent
        cel.fill(Qt::white);
    if (slad != nullptr)
        slad->Zacznij(arkusz.size());
    QPainter p(&cel);
    const int licznik = rysuj(p, d, z, slad, !zSladu, 1.0, anteny);
    p.end();
    if (slad != nullptr)
        slad->Zakoncz(cel, arkusz);
    return licznik;
}

QImage RysujArkusz(const Dokument &d, const ZnacznikiArkusza &z, const AntenyArkusza *anteny) {
    QImage wynik;
    RysujArkusz(d, z, wynik, nullptr, anteny);
    return wynik;
}

int PunktyPozaArkuszem(const Dokument &d) {
    const QSize rozmiar = d.ObrazArkusza().size();
    const ProjekcjaArkusza projekcja = d.Projekcja();
    if (rozmiar.isEmpty() || !projekcja.Wazna())
        return 0;
    int poza = 0;
    for (const PunktyNaAzymucie &g : d.Punkty().PunktyWedlugAzymutow()) {
        for (const TPunkt &punkt : g.Punkty)
            poza += naArkuszu(rzutPunktu(punkt, projekcja), rozmiar) ? 0 : 1;
    }
    return poza;
}

QString TekstPozaArkuszem(int liczba) {
    if (liczba <= 0)
        return {};
    const int jednosci = liczba % 10;
    const int dziesiatki = liczba % 100 / 10;
    const char *punkt = liczba == 1                                         ? "punkt"
                        : jednosci >= 2 && jednosci <= 4 && dziesiatki != 1 ? "punkty"
                                                                            : "punktów";
    return QStringLiteral("%1 %2 poza arkuszem").arg(liczba).arg(QString::fromUtf8(punkt));
}

QImage ObramujZrzut(const QImage &obraz) {
    if (obraz.isNull())
        return {};
    QImage wynik = obraz.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&wynik);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, wynik.width() - 1, wynik.height() - 1));
    p.end();
    return wynik;
}
