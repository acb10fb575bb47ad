#include "output/promienie.h"
#include "output/rysowanie.h"
#include "output/sladrysunku.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "testsupport.h"

#include <QDir>
#include <QFontInfo>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace {

// Markers of flat colours, so that where each lands can be read off the pixels.
const QRgb kReferencja = qRgb(0, 200, 0);
const QRgb kPunkt = qRgb(0, 0, 255);
const QRgb kGrot = qRgb(255, 0, 255);

QImage plamka(int w, int h, QRgb kolor) {
    QImage obraz(w, h, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(kolor);
    return obraz;
}

ZnacznikiArkusza znaczniki() {
    return {plamka(3, 7, kGrot), plamka(5, 5, kReferencja), plamka(15, 15, kPunkt)};
}

// The rotated arrowhead is smoothed at its edges.
bool jakGrot(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) > 180;
}

bool czerwony(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
}

// Red pixels inside the rectangle: where the labels and rays are.
int czerwonych(const QImage &obraz, const QRect &obszar) {
    int n = 0;
    const QRect r = obszar.intersected(obraz.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += czerwony(obraz.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// The pictures the renderer drew for the documents of `wzorce`, kept in tests/data/rysowanie with
// the real marker pictures. ORVELLO_ZAPISZ_WZORCE=1 writes them anew from the current renderer.
QString folderWzorcow() {
    return QStringLiteral(ORVELLO_TEST_DATA "/rysowanie/");
}

// A sheet that is not flat, so that a marker, a glyph or a ray blended differently shows.
QImage tloArkusza(int w, int h, bool przezroczyste) {
    QImage obraz(w, h, przezroczyste ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = przezroczyste ? (x * 255 / std::max(1, w - 1)) : 255;
            const int pole = (x / 24 + y / 24) % 3; // squares compress well
            obraz.setPixel(x, y, qRgba(230 - 40 * pole, 215 + 15 * pole, 180 + 20 * pole, a));
        }
    }
    return obraz;
}

// The first pixel where the two pictures differ by more than `tolerancja` in a channel, and how
// many pixels differ at all; an empty text when none differs by more.
QString roznica(const QImage &a, const QImage &b, int tolerancja) {
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    QString pierwsza;
    int ile = 0;
    for (int j = 0; j < x.height(); ++j) {
        for (int i = 0; i < x.width(); ++i) {
            const QRgb c = x.pixel(i, j);
            const QRgb d = y.pixel(i, j);
            const int r =
                std::max({std::abs(qRed(c) - qRed(d)), std::abs(qGreen(c) - qGreen(d)),
                          std::abs(qBlue(c) - qBlue(d)), std::abs(qAlpha(c) - qAlpha(d))});
            if (r <= tolerancja)
                continue;
            if (ile++ == 0)
                pierwsza = QStringLiteral("(%1, %2): %3, expected %4")
                               .arg(i)
                               .arg(j)
                               .arg(c, 8, 16, QLatin1Char('0'))
                               .arg(d, 8, 16, QLatin1Char('0'));
        }
    }
    return ile == 0 ? QString()
                    : QStringLiteral("%1 pixels differ, first %2").arg(ile).arg(pierwsza);
}

} // namespace

class TestRysowanie : public QObject {
    Q_OBJECT
private slots:
    void init();
    void srodekArkusza_data();
    void srodekArkusza();
    void bezPunktow();
    void promienieIPunkty();
    void numeracja();
    void etykiety_data();
    void etykiety();
    void etykietyPrzyKrawedzi_data();
    void etykietyPrzyKrawedzi();
    void krawedzArkusza_data();
    void krawedzArkusza();
    void punktyPozaArkuszem();
    void tekstPozaArkuszem_data();
    void tekstPozaArkuszem();
    void bezSkali();
    void drugieRysowanieTakieSamo();
    void brakujaceZnaczniki();
    void obramowanie();
    void wzorce_data();
    void wzorce();
    void trzymanyObraz();
    void liniaJakMalarz_data();
    void liniaJakMalarz();
    void plotnoLinii();
    void znacznikJakMalarz_data();
    void znacznikJakMalarz();
    void duzyArkusz();
    void sladRysunku_data();
    void sladRysunku();
    void sladBezWspolrzednych();
    void antenyWylaczone_data();
    void antenyWylaczone();
    void sektoryIMaksima();
    void sladAnten();
    void tekstMaksimum();

private:
    void ustawArkusz(int w, int h);
    TPunkt punkt(int azymut, int dystans) const;
    void dodaj(int azymut, int dystans);
    QPoint naArkuszu(int azymut, int dystans) const;
    QPoint znacznik(const TPunkt &p) const;
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
};

void TestRysowanie::init() {
    m_konf = std::make_unique<Konfiguracja>(); // zoom 17: 160000 pixels per degree
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt(); // reference 52° N, 20° E
    ustawArkusz(1000, 800);
}

void TestRysowanie::ustawArkusz(int w, int h) {
    QImage arkusz(w, h, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    m_dok->UstawArkusz(2, arkusz);
}

TPunkt TestRysowanie::punkt(int azymut, int dystans) const {
    TPunkt p;
    p.Azymut = azymut;
    p.Dystans = dystans;
    p.Typ = QStringLiteral("W");
    const Odniesienie o = m_dok->odniesienie();
    p.N = NaWspolrzedna(WspNPunktu(o, azymut, dystans));
    p.E = NaWspolrzedna(WspEPunktu(o, azymut, dystans));
    return p;
}

void TestRysowanie::dodaj(int azymut, int dystans) {
    ModelPunktow &m = m_dok->Punkty();
    m.DodajPunkt(punkt(azymut, dystans));
    m.UsunNiekompletne();
}

// Where a point's marker goes: its stored coordinates, cut to hundredths of a second.
QPoint TestRysowanie::znacznik(const TPunkt &p) const {
    const Odniesienie o = m_dok->odniesienie();
    return RzutArkusza(float(NaStopnie(p.N)), float(NaStopnie(p.E)), float(NaStopnie(o.N)),
                       float(NaStopnie(o.E)), 160000, m_dok->ObrazArkusza().size());
}

QPoint TestRysowanie::naArkuszu(int azymut, int dystans) const {
    const Odniesienie o = m_dok->odniesienie();
    return RzutArkusza(WspNPunktu(o, azymut, dystans), WspEPunktu(o, azymut, dystans),
                       float(NaStopnie(o.N)), float(NaStopnie(o.E)), 160000,
                       m_dok->ObrazArkusza().size());
}

void TestRysowanie::srodekArkusza_data() {
    QTest::addColumn<QSize>("rozmiar");
    QTest::addColumn<QPoint>("srodek");
    QTest::newRow("even") << QSize(1000, 800) << QPoint(500, 400);
    QTest::newRow("801 wide gives 400") << QSize(801, 601) << QPoint(400, 300);
}

void TestRysowanie::srodekArkusza() {
    QFETCH(QSize, rozmiar);
    QFETCH(QPoint, srodek);
    ustawArkusz(rozmiar.width(), rozmiar.height());
    const QImage obraz = RysujArkusz(*m_dok, znaczniki());
    QCOMPARE(obraz.size(), rozmiar);
    // The 5 x 5 marker from (C - 2) to (C + 2).
    QCOMPARE(obraz.pixel(srodek - QPoint(2, 2)), kReferencja);
    QCOMPARE(obraz.pixel(srodek + QPoint(2, 2)), kReferencja);
    QCOMPARE(obraz.pixel(srodek + QPoint(3, 0)), qRgb(255, 255, 255));
    QCOMPARE(obraz.pixel(srodek - QPoint(3, 0)), qRgb(255, 255, 255));
}

void TestRysowanie::bezPunktow() {
    QImage obraz(m_dok->ObrazArkusza().size(), QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::black);
    QPainter p(&obraz);
    QCOMPARE(RysujArkusz(p, *m_dok, znaczniki()), 0);
    p.end();
    QImage oczekiwany = m_dok->ObrazArkusza().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter q(&oczekiwany);
    q.drawImage(QPoint(498, 398), plamka(5, 5, kReferencja));
    q.end();
    QCOMPARE(obraz, oczekiwany); // the picture covers what was there; only the reference marker
}

// Two points on azimuth 90 (100 m, 250 m), one on 200 (80 m): rays overshoot the farthest point
// by the marker width in metres, (15 × 150000) div 160000 = 14 m.
void TestRysowanie::promienieIPunkty() {
    dodaj(90, 100);
    dodaj(90, 250);
    dodaj(200, 80);
    QImage obraz(m_dok->ObrazArkusza().size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&obraz);
    QCOMPARE(RysujArkusz(p, *m_dok, znaczniki()), 3);
    p.end();
    const QPoint koniec90 = naArkuszu(90, 264);
    const QPoint koniec200 = naArkuszu(200, 94);
    // The arrowheads sit on the ends; along the rays the pen is red.
    QVERIFY(jakGrot(obraz.pixel(koniec90)));
    QVERIFY(jakGrot(obraz.pixel(koniec200)));
    QVERIFY(koniec90.x() > naArkuszu(90, 250).x());
    const QPoint srodek(500, 400);
    QVERIFY(czerwony(obraz.pixel((srodek + naArkuszu(90, 100)) / 2)));
    QVERIFY(czerwonych(obraz, QRect((srodek + koniec200) / 2 - QPoint(1, 1), QSize(3, 3))) > 0);
    // The point markers at the points' stored coordinates (their edges: numbers are inside).
    for (const QPoint q : {naArkuszu(90, 100), naArkuszu(90, 250), naArkuszu(200, 80)})
        QCOMPARE(obraz.pixel(q + QPoint(-7, -7)), kPunkt);
}

// Numbers run over azimuths in list order, within one in grid order: the marker of a point shows
// the same digit as in a render where that digit is known.
void TestRysowanie::numeracja() {
    auto wycinek = [this](const QPoint &q) {
        return RysujArkusz(*m_dok, znaczniki()).copy(QRect(q - QPoint(7, 7), QSize(15, 15)));
    };
    dodaj(90, 100);
    const QImage jeden = wycinek(naArkuszu(90, 100));
    dodaj(90, 250);
    const QImage dwa = wycinek(naArkuszu(90, 250));
    QVERIFY(jeden != dwa);
    dodaj(200, 80);
    dodaj(30, 60); // azimuth 30 comes first: it takes 1, and the others move up by one
    QCOMPARE(wycinek(naArkuszu(90, 100)), dwa);
    QCOMPARE(wycinek(naArkuszu(30, 60)), jeden);
}

void TestRysowanie::etykiety_data() {
    QTest::addColumn<int>("azymut");
    QTest::addColumn<bool>("prawa");
    QTest::addColumn<bool>("nad");
    QTest::newRow("0: right, above") << 0 << true << true;
    QTest::newRow("44: right, above") << 44 << true << true;
    QTest::newRow("45: right, level") << 45 << true << false;
    QTest::newRow("180: right, level") << 180 << true << false;
    QTest::newRow("181: left, level") << 181 << false << false;
}

void TestRysowanie::etykiety() {
    QFETCH(int, azymut);
    QFETCH(bool, prawa);
    QFETCH(bool, nad);
    dodaj(azymut, 100);
    const QImage obraz = RysujArkusz(*m_dok, znaczniki());
    const QPoint k = naArkuszu(azymut, 114);
    // hw = 1, hh = 3 for the 3 x 7 arrowhead; the label is some 30 pixels wide and 15 tall.
    const int x0 = prawa ? k.x() + 1 : k.x() - 1 - 60;
    const QRect obszar = nad ? QRect(x0, k.y() - 3 - 25, 60, 24) : QRect(x0, k.y() + 4, 60, 14);
    QVERIFY2(czerwonych(obraz, obszar) > 20, qPrintable(QStringLiteral("no label in %1,%2 %3x%4")
                                                            .arg(obszar.x())
                                                            .arg(obszar.y())
                                                            .arg(obszar.width())
                                                            .arg(obszar.height())));
    // And not in the place the other rule would have put it (away from the ray).
    const QRect inne = prawa && nad ? QRect(k.x() + 5, k.y() + 4, 60, 14)
                       : prawa      ? QRect(k.x() + 5, k.y() - 28, 60, 24)
                                    : QRect(k.x() + 5, k.y() + 4, 60, 14);
    QCOMPARE(czerwonych(obraz, inne), 0);
}

void TestRysowanie::etykietyPrzyKrawedzi_data() {
    QTest::addColumn<int>("azymut");
    QTest::addColumn<int>("dystans");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("obszar"); // where the clamped label must be
    QTest::addColumn<QRect>("nieTu");  // where the other side's rule would put it
    QTest::newRow("left edge: x clamped to 0")
        << 270 << 2000 << 17 << QRect(0, 400, 40, 16) << QRect(940, 400, 60, 16);
    QTest::newRow("bottom edge: y clamped to H - th")
        << 180 << 2000 << 17 << QRect(500, 780, 60, 20) << QRect(500, 0, 60, 20);
    // The end lies some 10^10 pixels up and left, beyond the integer range: the ray stops at the
    // top edge some 120 pixels from the left, the label stands left of its bar there, not in the
    // corner that the far end would give, and nothing overflows on the way.
    QTest::newRow("far point, zoom 20: by the bar on the top edge")
        << 315 << 999999999 << 20 << QRect(70, 2, 45, 16) << QRect(0, 0, 40, 16);
}

void TestRysowanie::etykietyPrzyKrawedzi() {
    QFETCH(int, azymut);
    QFETCH(int, dystans);
    QFETCH(int, zoom);
    QFETCH(QRect, obszar);
    QFETCH(QRect, nieTu);
    m_dok->UstawZoom(zoom);
    dodaj(azymut, dystans); // far beyond the sheet
    const QImage obraz = RysujArkusz(*m_dok, znaczniki());
    QVERIFY(czerwonych(obraz, obszar) > 20);
    QCOMPARE(czerwonych(obraz, nieTu), 0);
}

// A ray whose points go on beyond the sheet stops 4 pixels inside the edge with a bar across it
// (7 pixels each way), instead of running off the sheet.
void TestRysowanie::krawedzArkusza_data() {
    QTest::addColumn<int>("azymut");
    QTest::addColumn<int>("dystans");
    QTest::newRow("east: right edge") << 90 << 2000;
    QTest::newRow("south: bottom edge") << 180 << 2000;
    QTest::newRow("west: left edge") << 270 << 2000;
    QTest::newRow("north: top edge") << 0 << 2000;
    QTest::newRow("30: top edge, slanting") << 30 << 3000;
    QTest::newRow("120: right edge, slanting") << 120 << 3000;
}

void TestRysowanie::krawedzArkusza() {
    QFETCH(int, azymut);
    QFETCH(int, dystans);
    dodaj(azymut, 100); // a point on the sheet on the same ray
    dodaj(azymut, dystans);
    const QImage obraz = RysujArkusz(*m_dok, znaczniki());
    const QPointF c(500, 400);
    const QPointF d = QPointF(naArkuszu(azymut, dystans)) - c;
    QVERIFY(!QRectF(0, 0, 999, 799).contains(c + d));
    const QPointF u = d / std::hypot(d.x(), d.y());
    // Where the ray meets the outermost pixel row or column.
    double t = 1e12;
    if (u.x() > 1e-9)
        t = std::min(t, (999 - c.x()) / u.x());
    if (u.x() < -1e-9)
        t = std::min(t, -c.x() / u.x());
    if (u.y() > 1e-9)
        t = std::min(t, (799 - c.y()) / u.y());
    if (u.y() < -1e-9)
        t = std::min(t, -c.y() / u.y());
    const QPointF krawedz = c + u * t;
    const QPointF kreska = krawedz - u * 4;
    const QPointF wpoprzek(-u.y() * 5, u.x() * 5);
    // The pixel a position falls in.
    auto piksel = [&obraz](QPointF p) {
        return obraz.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    QVERIFY(czerwony(piksel(kreska + wpoprzek)));
    QVERIFY(czerwony(piksel(kreska - wpoprzek)));
    QVERIFY(!czerwony(piksel(krawedz))); // the ray stops at the bar
    QVERIFY(czerwony(piksel(c + (kreska - c) * 0.75)));
    QCOMPARE(obraz.pixel(znacznik(punkt(azymut, 100)) - QPoint(7, 7)), kPunkt);
    for (int y = 0; y < obraz.height(); ++y) {
        for (int x = 0; x < obraz.width(); ++x)
            QVERIFY(!jakGrot(obraz.pixel(x, y))); // no arrowhead: the ray does not end here
    }
}

// The markers off the sheet, on a 1000 x 800 sheet: the last column (x 999) is on it, the next
// one is not.
void TestRysowanie::punktyPozaArkuszem() {
    QCOMPARE(PunktyPozaArkuszem(*m_dok), 0); // no points
    int ostatni = 100;
    while (znacznik(punkt(90, ostatni + 1)).x() <= 999)
        ++ostatni;
    QCOMPARE(znacznik(punkt(90, ostatni)).x(), 999);
    dodaj(90, 100);
    dodaj(90, ostatni);
    dodaj(200, 80);
    QCOMPARE(PunktyPozaArkuszem(*m_dok), 0);
    dodaj(90, ostatni + 1);
    dodaj(0, 1000);        // above the top edge
    dodaj(315, 999999999); // far beyond any integer pixel
    dodaj(180, 200);       // south, on the sheet
    QCOMPARE(PunktyPozaArkuszem(*m_dok), 3);
    m_dok->UstawZoom(5); // no scale: nothing is placed
    QCOMPARE(PunktyPozaArkuszem(*m_dok), 0);
}

void TestRysowanie::tekstPozaArkuszem_data() {
    QTest::addColumn<int>("liczba");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("1 punkt poza arkuszem");
    QTest::newRow("2") << 2 << QStringLiteral("2 punkty poza arkuszem");
    QTest::newRow("4") << 4 << QStringLiteral("4 punkty poza arkuszem");
    QTest::newRow("5") << 5 << QStringLiteral("5 punktów poza arkuszem");
    QTest::newRow("11") << 11 << QStringLiteral("11 punktów poza arkuszem");
    QTest::newRow("12") << 12 << QStringLiteral("12 punktów poza arkuszem");
    QTest::newRow("21") << 21 << QStringLiteral("21 punktów poza arkuszem");
    QTest::newRow("22") << 22 << QStringLiteral("22 punkty poza arkuszem");
    QTest::newRow("112") << 112 << QStringLiteral("112 punktów poza arkuszem");
    QTest::newRow("124") << 124 << QStringLiteral("124 punkty poza arkuszem");
}

void TestRysowanie::tekstPozaArkuszem() {
    QFETCH(int, liczba);
    QTEST(TekstPozaArkuszem(liczba), "tekst");
}

void TestRysowanie::bezSkali() {
    dodaj(90, 100);
    m_dok->UstawZoom(5); // no row in the table
    QImage obraz(m_dok->ObrazArkusza().size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&obraz);
    QCOMPARE(RysujArkusz(p, *m_dok, znaczniki()), 0);
    p.end();
    QCOMPARE(obraz.pixel(500, 400), kReferencja);
    QCOMPARE(czerwonych(obraz, obraz.rect()), 0);
}

void TestRysowanie::drugieRysowanieTakieSamo() {
    dodaj(90, 100);
    dodaj(200, 80);
    QImage obraz(m_dok->ObrazArkusza().size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&obraz);
    QCOMPARE(RysujArkusz(p, *m_dok, znaczniki()), 2);
    const QImage pierwsze = obraz.copy();
    QCOMPARE(RysujArkusz(p, *m_dok, znaczniki()), 2); // numbering starts again at 1
    p.end();
    QCOMPARE(obraz, pierwsze);
}

void TestRysowanie::brakujaceZnaczniki() {
    dodaj(90, 100);
    const ZnacznikiArkusza brak = ZnacznikiArkusza::wczytaj(QStringLiteral("/nie/ma/takiego/"));
    QVERIFY(brak.Grot.isNull() && brak.PunktPomiar.isNull() && brak.PunktReferenc.isNull());
    QImage obraz(m_dok->ObrazArkusza().size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&obraz);
    QCOMPARE(RysujArkusz(p, *m_dok, brak), 1);
    p.end();
    // Without a marker the ray ends exactly at the point (its number is still drawn on it).
    QVERIFY(czerwony(obraz.pixel(naArkuszu(90, 100) - QPoint(12, 0))));
    QCOMPARE(czerwonych(obraz, QRect(naArkuszu(90, 100) + QPoint(3, -1), QSize(40, 3))), 0);
}

void TestRysowanie::obramowanie() {
    QImage zrzut(40, 30, QImage::Format_RGB32);
    zrzut.fill(qRgb(10, 200, 30));
    const QImage ramka = ObramujZrzut(zrzut);
    QCOMPARE(ramka.size(), zrzut.size());
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29),
                           QPoint(20, 0), QPoint(0, 15), QPoint(39, 15), QPoint(20, 29)})
        QCOMPARE(ramka.pixel(p), qRgb(0, 0, 0));
    QCOMPARE(ramka.pixel(1, 1), qRgb(10, 200, 30));
    QCOMPARE(zrzut.pixel(0, 0), qRgb(10, 200, 30)); // the capture itself has no frame
}

// Whole renders of small documents against the pictures the renderer drew for them before it was
// made faster: rays off the sheet, many points on one azimuth, numbers of one to four digits,
// manual points, rows of no azimuth and an azimuth that comes back after another.
void TestRysowanie::wzorce_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("rozmiar");
    QTest::addColumn<bool>("przezroczyste");
    QTest::addColumn<int>("punktow");
    QTest::newRow("kilka") << QStringLiteral("kilka") << 17 << QSize(600, 400) << false << 9;
    QTest::newRow("poza arkuszem")
        << QStringLiteral("poza") << 16 << QSize(601, 401) << false << 14;
    QTest::newRow("jeden azymut") << QStringLiteral("jedenazymut") << 17 << QSize(600, 400) << false
                                  << 150;
    QTest::newRow("tysiac") << QStringLiteral("tysiac") << 17 << QSize(300, 200) << false << 1008;
    QTest::newRow("reczne") << QStringLiteral("reczne") << 17 << QSize(600, 400) << false << 8;
    QTest::newRow("przezroczysty arkusz")
        << QStringLiteral("przezroczysty") << 17 << QSize(300, 200) << true << 4;
}

void TestRysowanie::wzorce() {
    QFETCH(QString, nazwa);
    QFETCH(int, zoom);
    QFETCH(QSize, rozmiar);
    QFETCH(bool, przezroczyste);
    QFETCH(int, punktow);
    QFont czcionka;
    czcionka.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    if (QFontInfo(czcionka).family() != QLatin1String("DejaVu Sans"))
        QSKIP("the pictures were drawn with DejaVu Sans, which is not the face used here");

    m_dok->UstawZoom(zoom);
    m_dok->UstawArkusz(2, tloArkusza(rozmiar.width(), rozmiar.height(), przezroczyste));
    ModelPunktow &m = m_dok->Punkty();
    const Odniesienie o = m_dok->odniesienie();
    if (nazwa == QLatin1String("kilka")) {
        for (const auto &[a, d] : std::initializer_list<std::pair<int, int>>{{0, 40},
                                                                             {0, 90},
                                                                             {45, 60},
                                                                             {90, 30},
                                                                             {90, 110},
                                                                             {200, 75},
                                                                             {300, 50},
                                                                             {300, 100},
                                                                             {359, 120}})
            dodaj(a, d);
    } else if (nazwa == QLatin1String("poza")) {
        for (const auto &[a, d] : std::initializer_list<std::pair<int, int>>{{0, 80},
                                                                             {0, 900},
                                                                             {30, 2000},
                                                                             {90, 150},
                                                                             {90, 700},
                                                                             {135, 400},
                                                                             {180, 3000},
                                                                             {180, 20},
                                                                             {250, 600},
                                                                             {315, 100},
                                                                             {315, 5000},
                                                                             {359, 250},
                                                                             {100, 60},
                                                                             {270, 90}})
            dodaj(a, d);
    } else if (nazwa == QLatin1String("jedenazymut")) {
        for (int d = 1; d <= 150; ++d)
            dodaj(60, d);
    } else if (nazwa == QLatin1String("tysiac")) {
        for (int a = 0; a < 360; a += 10) {
            for (int d = 2; d <= 56; d += 2)
                m.DodajPunkt(punkt(a, d));
        }
        m.UsunNiekompletne();
    } else if (nazwa == QLatin1String("reczne")) {
        dodaj(30, 50);
        dodaj(90, 70);
        dodaj(90, 120);
        dodaj(200, 60);
        // Manual points where the pointer was: their own coordinates, between the rays.
        for (const QPoint kursor : {QPoint(400, 120), QPoint(170, 330), QPoint(523, 377)})
            m.DodajPunkt(PunktKursora(o, 160000, kursor, rozmiar));
        m.UsunNiekompletne();
        // A row of no azimuth is not drawn; an azimuth typed out of order comes back in the list
        // and is drawn again, its points numbered again.
        const QList<int> azymuty = m.ListaAzymutow();
        QVERIFY(azymuty.size() >= 4);
        int w = 0;
        while (m.tekst(w, ModelPunktow::kAzymut) != QString::number(azymuty[1]))
            ++w;
        m.ustawTekst(w, ModelPunktow::kAzymut, QString::number(azymuty[3]));
        m.ustawTekst(w + 1, ModelPunktow::kAzymut, QStringLiteral("x"));
    } else {
        dodaj(0, 30);
        dodaj(90, 60);
        dodaj(180, 40);
        dodaj(270, 20);
    }
    const ZnacznikiArkusza z = ZnacznikiArkusza::wczytaj(folderWzorcow());
    QVERIFY(!z.Grot.isNull() && !z.PunktPomiar.isNull() && !z.PunktReferenc.isNull());
    const QImage obraz = RysujArkusz(*m_dok, z);
    const QString plik = folderWzorcow() + nazwa + QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("ORVELLO_ZAPISZ_WZORCE")) {
        QVERIFY(obraz.save(plik));
        QSKIP("picture written");
    }
    QImage wzorzec(plik);
    QVERIFY2(!wzorzec.isNull(), qPrintable(plik));

    // Antialiased edges may come out one step apart when the same shape reaches the painter by
    // another way (a glyph from the cache instead of laid-out text); everything else must match.
    QString blad = roznica(obraz, wzorzec, 1);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
    QImage obraz2(rozmiar, QImage::Format_ARGB32_Premultiplied);
    obraz2.fill(Qt::black);
    QPainter q(&obraz2);
    QCOMPARE(RysujArkusz(q, *m_dok, z), punktow);
    q.end();
    if (!przezroczyste) { // the picture covers whatever was there
        blad = roznica(obraz2, wzorzec, 1);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
    }
    // Into a kept picture that shows something else: the same render, white under a
    // transparent sheet.
    QImage trzymany(rozmiar, QImage::Format_ARGB32_Premultiplied);
    trzymany.fill(Qt::black);
    QCOMPARE(RysujArkusz(*m_dok, z, trzymany), punktow);
    blad = roznica(trzymany, wzorzec, 1);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
}

// The picture kept between renders is drawn over in place, unless a copy of it is held elsewhere
// (that copy keeps what it showed) or the sheet changed size; without a sheet it becomes null.
void TestRysowanie::trzymanyObraz() {
    dodaj(90, 100);
    dodaj(200, 80);
    QImage cel;
    QCOMPARE(RysujArkusz(*m_dok, znaczniki(), cel), 2);
    QCOMPARE(cel.size(), QSize(1000, 800));
    QCOMPARE(cel, RysujArkusz(*m_dok, znaczniki()));
    const uchar *pamiec = cel.constBits();
    cel.setDotsPerMeterX(10000); // fonts are sized for the screen whatever the picture says
    cel.setDotsPerMeterY(10000);
    dodaj(30, 60);
    QCOMPARE(RysujArkusz(*m_dok, znaczniki(), cel), 3);
    QCOMPARE(cel.constBits(), pamiec);
    QCOMPARE(cel, RysujArkusz(*m_dok, znaczniki()));

    const QImage pokazany = cel;
    const QImage przed = cel.copy();
    dodaj(300, 70);
    QCOMPARE(RysujArkusz(*m_dok, znaczniki(), cel), 4);
    QCOMPARE(pokazany, przed);
    QVERIFY(cel != przed);
    QCOMPARE(cel, RysujArkusz(*m_dok, znaczniki()));

    ustawArkusz(300, 200);
    QCOMPARE(RysujArkusz(*m_dok, znaczniki(), cel), 4);
    QCOMPARE(cel.size(), QSize(300, 200));
    QCOMPARE(cel, RysujArkusz(*m_dok, znaczniki()));

    m_dok->UstawArkusz(2, QImage());
    QCOMPARE(RysujArkusz(*m_dok, znaczniki(), cel), 0);
    QVERIFY(cel.isNull());
}

// The rays' own drawer against QPainter's wide antialiased pen on a sheet that is not flat:
// every direction class of the engine (level, upright, nearly either, steep and shallow slants
// both ways), lines cut by the sheet's edges or lying off it, fractional and very far ends.
void TestRysowanie::liniaJakMalarz_data() {
    QTest::addColumn<QLineF>("linia");
    QTest::addColumn<double>("szerokosc");
    QTest::addColumn<bool>("sam"); // drawn by the drawer, not left to the painter
    const QPointF c(200, 150);
    // Rays from the centre, 130 pixels long, at bearings all round (0 up, clockwise).
    for (const double a :
         {0.0,   1.0,   7.5,   30.0,  44.0,  45.0,  46.0,  60.0,  89.0,  90.0,  120.0, 135.0,
          170.0, 180.0, 181.0, 200.0, 225.0, 250.0, 270.0, 280.0, 315.0, 333.0, 359.0}) {
        const double r = a * M_PI / 180;
        const QPointF k = c + QPointF(std::sin(r), -std::cos(r)) * 130;
        QTest::addRow("ray %g", a) << QLineF(c, k) << 2.0 << true;
    }
    QTest::newRow("fractional ends") << QLineF(10.3, 20.7, 301.45, 190.2) << 2.0 << true;
    QTest::newRow("fractional, steep") << QLineF(100.5, 10.25, 131.75, 280.5) << 2.0 << true;
    QTest::newRow("fractional, upright") << QLineF(77.4, 12.6, 77.4, 250.1) << 2.0 << true;
    QTest::newRow("fractional, level") << QLineF(12.6, 77.4, 250.1, 77.4) << 2.0 << true;
    // Within 1/64 pixel of level or upright: turned into an upright band.
    QTest::newRow("almost level") << QLineF(20, 100.2, 380, 100.21) << 2.0 << true;
    QTest::newRow("almost upright") << QLineF(100.2, 20, 100.21, 280) << 2.0 << true;
    // A shallow slant whose caps lie upright on the 1/64 grid (as a ray near the pole has them).
    QTest::newRow("shallow, upright caps") << QLineF(200, 150, 236.6, 149.87) << 2.0 << true;
    QTest::newRow("shallow, upright caps, falling")
        << QLineF(200, 150, 236.6, 150.13) << 2.0 << true;
    // A slant whose caps lie level on the 1/64 grid: left to the painter.
    QTest::newRow("steep, level caps") << QLineF(64.58, 97.26, 64.19, 269.72) << 2.0 << false;
    QTest::newRow("off the right edge") << QLineF(c, QPointF(900, 400)) << 2.0 << true;
    QTest::newRow("off the top edge") << QLineF(c, QPointF(260, -700)) << 2.0 << true;
    QTest::newRow("off the top edge, cut by the sides first")
        << QLineF(c, QPointF(1000, -567)) << 2.0 << true;
    // Cut by the top edge where a corner of the band is: rows the band's side only touches.
    QTest::newRow("off the top edge, corner row")
        << QLineF(87.71, 144.66, 418.38, -200.82) << 2.0 << true;
    QTest::newRow("steep, off the top edge") << QLineF(66.87, 32.38, 65.04, -122.19) << 2.0 << true;
    QTest::newRow("off the left edge, level") << QLineF(c, QPointF(-50, 150)) << 2.0 << true;
    QTest::newRow("off the bottom edge, upright") << QLineF(c, QPointF(200, 999)) << 2.0 << true;
    QTest::newRow("across the sheet from outside") << QLineF(-100, -40, 520, 360) << 2.0 << true;
    QTest::newRow("along the top edge") << QLineF(-10, 0.5, 410, 0.5) << 2.0 << true;
    QTest::newRow("along the right edge") << QLineF(399.4, -5, 399.4, 305) << 2.0 << true;
    QTest::newRow("into the corner") << QLineF(c, QPointF(400, 300)) << 2.0 << true;
    for (const double f : {3e3, 3e4, 3e5, 3e6})
        QTest::addRow("far end %g", f) << QLineF(c, QPointF(f, -0.567 * f)) << 2.0 << true;
    QTest::newRow("wholly off the sheet") << QLineF(-300, -20, -10, 400) << 2.0 << true;
    QTest::newRow("short") << QLineF(50.2, 60.7, 51.1, 61.3) << 2.0 << true;
    QTest::newRow("no length") << QLineF(50.5, 60.25, 50.5, 60.25) << 2.0 << true;
    QTest::newRow("bar across a ray") << QLineF(389.3, 90.1, 384.2, 99.7) << 2.0 << true;
    QTest::newRow("width 1.5") << QLineF(c, QPointF(330, 40)) << 1.5 << true;
    QTest::newRow("width 3") << QLineF(c, QPointF(60, 20)) << 3.0 << true;
    QTest::newRow("not finite") << QLineF(c, QPointF(qInf(), 20)) << 2.0 << false;
}

void TestRysowanie::liniaJakMalarz() {
    QFETCH(QLineF, linia);
    QFETCH(double, szerokosc);
    QFETCH(bool, sam);
    const QColor kolor(255, 0, 0);
    for (const bool przezroczyste : {false, true}) {
        const QImage tlo = tloArkusza(400, 300, przezroczyste)
                               .convertToFormat(przezroczyste ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
        QImage wlasny = tlo.copy();
        QCOMPARE(RysujLinie(wlasny, linia, szerokosc, kolor.rgb()), sam);
        if (!sam) {
            QCOMPARE(wlasny, tlo); // nothing half drawn
            continue;
        }
        QImage malarz = tlo.copy();
        QPainter p(&malarz);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kolor, szerokosc));
        p.drawLine(linia);
        p.end();
        const QString blad = roznica(wlasny, malarz, 1);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        // A line that shows must show here too: not a pass by drawing nothing.
        QCOMPARE(wlasny == tlo, malarz == tlo);
    }
}

// Lines go into the picture only where the painter would draw them as they are.
void TestRysowanie::plotnoLinii() {
    QImage obraz(50, 40, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::white);
    {
        QPainter p(&obraz);
        QCOMPARE(PlotnoLinii(p), nullptr); // not antialiased
        p.setRenderHint(QPainter::Antialiasing);
        QCOMPARE(PlotnoLinii(p), &obraz);
        p.save();
        p.translate(0.5, 0);
        QCOMPARE(PlotnoLinii(p), nullptr);
        p.restore();
        p.save();
        p.setClipRect(QRect(0, 0, 10, 10));
        QCOMPARE(PlotnoLinii(p), nullptr);
        p.restore();
        p.save();
        p.setOpacity(0.5);
        QCOMPARE(PlotnoLinii(p), nullptr);
        p.restore();
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        QCOMPARE(PlotnoLinii(p), nullptr);
        p.restore();
        QCOMPARE(PlotnoLinii(p), &obraz);
    }
    QImage inny(50, 40, QImage::Format_ARGB32);
    QPainter q(&inny);
    q.setRenderHint(QPainter::Antialiasing);
    QCOMPARE(PlotnoLinii(q), nullptr);
}

// The point markers' own blit against QPainter::drawImage at a whole pixel: a marker of every
// alpha (with colours not white nor black) and the real one, whole, cut by each edge, and off.
void TestRysowanie::znacznikJakMalarz_data() {
    QTest::addColumn<QPoint>("gdzie");
    QTest::newRow("inside") << QPoint(100, 80);
    QTest::newRow("cut by the left edge") << QPoint(-7, 50);
    QTest::newRow("cut by the top edge") << QPoint(60, -9);
    QTest::newRow("cut by the right edge") << QPoint(290, 30);
    QTest::newRow("cut by the bottom edge") << QPoint(20, 190);
    QTest::newRow("over the bottom right corner") << QPoint(295, 195);
    QTest::newRow("off the sheet") << QPoint(-40, 10);
}

void TestRysowanie::znacznikJakMalarz() {
    QFETCH(QPoint, gdzie);
    QImage pelny(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            pelny.setPixel(x, y, qRgba(40 + 13 * x, 200 - 11 * y, 90 + 7 * x, 17 * x + y));
    }
    const ZnacznikiArkusza prawdziwe = ZnacznikiArkusza::wczytaj(folderWzorcow());
    QVERIFY(!prawdziwe.PunktPomiar.isNull());
    for (const QImage &znak :
         {pelny.convertToFormat(QImage::Format_ARGB32_Premultiplied), prawdziwe.PunktPomiar}) {
        for (const bool przezroczyste : {false, true}) {
            const QImage tlo =
                tloArkusza(300, 200, przezroczyste)
                    .convertToFormat(przezroczyste ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
            QImage malarz = tlo.copy();
            QPainter p(&malarz);
            p.drawImage(gdzie, znak);
            p.end();
            QImage wlasny = tlo.copy();
            QVERIFY(NalozZnacznik(wlasny, znak, gdzie));
            QCOMPARE(wlasny, malarz);
        }
    }
    QImage inny(300, 200, QImage::Format_ARGB32);
    inny.fill(Qt::white);
    QVERIFY(!NalozZnacznik(inny, prawdziwe.PunktPomiar, gdzie));
    QCOMPARE(inny.pixel(0, 0), qRgb(255, 255, 255));
}

// A sheet large enough for the picture kept between renders to be laid out in memory of its own
// (8 MB and more): the same pixels as a render through a painter on a plain picture, and drawn
// over in place the next time.
void TestRysowanie::duzyArkusz() {
    m_dok->UstawArkusz(2, tloArkusza(2100, 1100, false));
    for (int a = 0; a < 360; a += 15) {
        dodaj(a, 100 + 7 * a);
        dodaj(a, 40 + a);
    }
    const ZnacznikiArkusza z = znaczniki();
    QImage cel;
    QCOMPARE(RysujArkusz(*m_dok, z, cel), 48);
    QImage zwykly(2100, 1100, QImage::Format_ARGB32_Premultiplied);
    zwykly.setDotsPerMeterX(3780);
    zwykly.setDotsPerMeterY(3780);
    QPainter p(&zwykly);
    QCOMPARE(RysujArkusz(p, *m_dok, z), 48);
    p.end();
    QCOMPARE(cel.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(cel.size(), QSize(2100, 1100));
    QCOMPARE(cel, zwykly);
    QVERIFY(czerwonych(cel, cel.rect()) > 1000); // the rays are there
    const uchar *pamiec = cel.constBits();
    dodaj(7, 300);
    QCOMPARE(RysujArkusz(*m_dok, z, cel), 49);
    QCOMPARE(cel.constBits(), pamiec);
    QVERIFY(cel != zwykly);
}

// A render into the kept picture with its record puts back only what the last one drew over:
// after every kind of change it must equal a render from scratch, to the bit. A pixel written
// behind the picture's back (its cache key unchanged) in a corner nothing draws shows whether
// the sheet was put back in part (it stays) or copied whole (it goes).
void TestRysowanie::sladRysunku_data() {
    QTest::addColumn<QString>("zmiana");
    QTest::addColumn<bool>("wCzesci"); // the second render puts back only what was drawn over
    QTest::newRow("nothing changed") << QStringLiteral("nic") << true;
    QTest::newRow("a point on a new azimuth") << QStringLiteral("dodany") << true;
    QTest::newRow("an azimuth's points deleted") << QStringLiteral("usuniety") << true;
    QTest::newRow("the farthest point farther") << QStringLiteral("dalej") << true;
    QTest::newRow("rays beyond the sheet") << QStringLiteral("poza") << true;
    QTest::newRow("the reference pixel moved") << QStringLiteral("odniesienie") << true;
    QTest::newRow("another zoom") << QStringLiteral("zoom") << true;
    QTest::newRow("a thousand points") << QStringLiteral("tysiac") << true;
    // Numbers wider than their markers.
    QTest::newRow("a thousand points, small markers") << QStringLiteral("tysiac male") << true;
    QTest::newRow("another sheet of the same size") << QStringLiteral("arkusz") << false;
    QTest::newRow("the picture painted over") << QStringLiteral("zamalowany") << false;
    QTest::newRow("a transparent sheet") << QStringLiteral("przezroczysty") << false;
}

void TestRysowanie::sladRysunku() {
    QFETCH(QString, zmiana);
    QFETCH(bool, wCzesci);
    const QSize rozmiar(640, 480);
    m_dok->UstawArkusz(
        2, tloArkusza(rozmiar.width(), rozmiar.height(), zmiana == QLatin1String("przezroczysty")));
    for (const auto &[a, d] : std::initializer_list<std::pair<int, int>>{
             {0, 60}, {33, 90}, {90, 45}, {135, 120}, {200, 75}, {271, 100}, {300, 30}})
        dodaj(a, d);
    const ZnacznikiArkusza z =
        zmiana.endsWith(QLatin1String(" male"))
            ? ZnacznikiArkusza{plamka(3, 7, kGrot), plamka(5, 5, kReferencja), plamka(1, 1, kPunkt)}
            : ZnacznikiArkusza::wczytaj(folderWzorcow());
    QVERIFY(!z.Grot.isNull() && !z.PunktPomiar.isNull());
    QImage cel;
    SladRysunku slad;
    RysujArkusz(*m_dok, z, cel, &slad);
    QVERIFY(slad.Oznaczonych() > 0);
    QCOMPARE(cel, RysujArkusz(*m_dok, z));

    ModelPunktow &m = m_dok->Punkty();
    if (zmiana == QLatin1String("dodany")) {
        dodaj(160, 110);
    } else if (zmiana == QLatin1String("usuniety")) {
        for (int w = m.rowCount() - 1; w >= 0; --w) {
            if (m.tekst(w, ModelPunktow::kAzymut) == QLatin1String("135"))
                m.removeRows(w, 1);
        }
    } else if (zmiana == QLatin1String("dalej")) {
        dodaj(33, 140);
    } else if (zmiana == QLatin1String("poza")) {
        dodaj(90, 2000);
        dodaj(200, 3000);
    } else if (zmiana == QLatin1String("odniesienie")) {
        m_dok->Georeferencja.Odniesienie = QPoint(250, 300);
    } else if (zmiana == QLatin1String("zoom")) {
        m_dok->UstawZoom(16);
    } else if (zmiana.startsWith(QLatin1String("tysiac"))) {
        for (int a = 0; a < 360; a += 10) {
            for (int d = 2; d <= 56; d += 2)
                m.DodajPunkt(punkt(a, d));
        }
        m.UsunNiekompletne();
    } else if (zmiana == QLatin1String("arkusz")) {
        QImage inny = tloArkusza(rozmiar.width(), rozmiar.height(), false);
        inny.invertPixels();
        m_dok->UstawArkusz(2, inny);
    } else if (zmiana == QLatin1String("zamalowany")) {
        QPainter p(&cel);
        p.fillRect(QRect(100, 100, 300, 200), Qt::green);
    }
    const QRgb obcy = qRgb(1, 2, 3);
    // Not through bits(), which would change the cache key as any real change of the picture does.
    reinterpret_cast<QRgb *>(const_cast<uchar *>(cel.constScanLine(rozmiar.height() - 1)))[0] =
        obcy;
    const QImage wynik = RysujArkusz(*m_dok, z);
    RysujArkusz(*m_dok, z, cel, &slad);
    QCOMPARE(cel.pixel(0, rozmiar.height() - 1) == obcy, wCzesci);
    reinterpret_cast<QRgb *>(const_cast<uchar *>(cel.constScanLine(rozmiar.height() - 1)))[0] =
        wynik.pixel(0, rozmiar.height() - 1);
    const QString blad = roznica(cel, wynik, 0);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
    // Once more over the render just made: what a window does at every change.
    RysujArkusz(*m_dok, z, cel, &slad);
    QCOMPARE(cel, wynik);
}

namespace {

// The reference antenna: EIRP 2000 W at 30 m, tilt 6°, its maximum 1.0886 V/m at 195.3 m.
Antena antena(double azymut) {
    Antena a;
    a.Azymut = azymut;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    return a;
}

AntenyArkusza antenyArkusza(const Instalacja &i, bool sektory, bool maksima) {
    AntenyArkusza a;
    a.Sektory = sektory;
    a.Maksima = maksima;
    a.Anteny = i.Anteny;
    a.MaksimaAnten = AntenyArkusza::Wylicz(i);
    return a;
}

// The sector lines' blue and the maxima's purple, smoothed.
bool niebieski(QRgb c) {
    return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 160 && qBlue(c) - qRed(c) > 60;
}
bool purpurowy(QRgb c) {
    return qRed(c) > 120 && qGreen(c) < 90 && qBlue(c) > 90;
}
int ile(const QImage &obraz, const QRect &obszar, bool (*jaki)(QRgb)) {
    int n = 0;
    const QRect r = obszar.intersected(obraz.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += jaki(obraz.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

// Nothing of the antennas while both options are off, or without antennas: the sheet's pixels
// are those of a render without them.
void TestRysowanie::antenyWylaczone_data() {
    QTest::addColumn<bool>("zAntenami");
    QTest::addColumn<bool>("sektory");
    QTest::addColumn<bool>("maksima");
    QTest::newRow("antennas, both off") << true << false << false;
    QTest::newRow("no antennas, both on") << false << true << true;
}

void TestRysowanie::antenyWylaczone() {
    QFETCH(bool, zAntenami);
    QFETCH(bool, sektory);
    QFETCH(bool, maksima);
    m_dok->UstawArkusz(2, tloArkusza(640, 480, false));
    dodaj(90, 100);
    dodaj(200, 80);
    const ZnacznikiArkusza z = ZnacznikiArkusza::wczytaj(folderWzorcow());
    const QImage bez = RysujArkusz(*m_dok, z);
    Instalacja i;
    if (zAntenami)
        i.Anteny = {antena(40), antena(160)};
    m_dok->UstawAnteny(i);
    const AntenyArkusza a = antenyArkusza(i, sektory, maksima);
    QVERIFY(a.puste());
    QCOMPARE(RysujArkusz(*m_dok, z, &a), bez);
    QCOMPARE(RysujArkusz(*m_dok, z), bez);
}

// Antennas towards 90° (east, along the reference pixel's row) and 180° (south, down its
// column): the sector lines run from the reference pixel to the sheet's edge, the maxima lie
// 195.3 m out on them, and the legend stands in the bottom left corner.
void TestRysowanie::sektoryIMaksima() {
    Instalacja i;
    i.Anteny = {antena(90), antena(180)};
    m_dok->UstawAnteny(i);
    const AntenyArkusza a = antenyArkusza(i, true, true);
    QCOMPARE(a.MaksimaAnten.size(), 2);
    QCOMPARE(QString::number(a.MaksimaAnten[0].Dystans, 'f', 1), QStringLiteral("195.3"));
    const QImage obraz = RysujArkusz(*m_dok, znaczniki(), &a);
    // Dashed: a stretch of 16 pixels always holds some of it; nothing off the lines.
    for (int x = 520; x < 980; x += 40)
        QVERIFY2(ile(obraz, QRect(x, 399, 16, 3), niebieski) > 0, qPrintable(QString::number(x)));
    for (int y = 420; y < 700; y += 40)
        QVERIFY2(ile(obraz, QRect(499, y, 3, 16), niebieski) > 0, qPrintable(QString::number(y)));
    QCOMPARE(ile(obraz, QRect(0, 380, 480, 40), niebieski), 0);    // west of the centre
    QCOMPARE(ile(obraz, QRect(480, 0, 40, 380), niebieski), 0);    // north of it
    QCOMPARE(ile(obraz, QRect(600, 500, 300, 200), niebieski), 0); // between the two
    // The labels near the lines' ends: blue text above the eastern one by the edge.
    QVERIFY(ile(obraz, QRect(900, 370, 100, 28), niebieski) > 5);
    // The maxima at their distance: the 195 m the points' geodesy places, within the tenth of a
    // metre and the pixel's rounding.
    for (const int az : {90, 180}) {
        const QPointF q = PikselNaAzymucie(*m_dok, az, 195.3);
        QVERIFY(std::abs(q.x() - naArkuszu(az, 195).x()) < 2.0);
        QVERIFY(std::abs(q.y() - naArkuszu(az, 195).y()) < 2.0);
        const QPoint c = q.toPoint();
        QVERIFY2(ile(obraz, QRect(c - QPoint(1, 1), QSize(3, 3)), purpurowy) > 0,
                 qPrintable(QStringLiteral("%1, %2").arg(c.x()).arg(c.y())));
        // The ring's edge 5 pixels out, and nothing of it 3 pixels beyond that.
        QVERIFY(ile(obraz, QRect(c + QPoint(-1, -6), QSize(3, 3)), purpurowy) > 0);
        QCOMPARE(ile(obraz, QRect(c + QPoint(-2, -11), QSize(5, 2)), purpurowy), 0);
        // Its E above and right of it, off both kinds of line.
        QVERIFY(ile(obraz, QRect(c + QPoint(6, -24), QSize(55, 20)), purpurowy) > 10);
    }
    // The legend: both sectors and the maxima' line, in the corner.
    const QRect legenda(0, 700, 500, 100);
    QVERIFY(ile(obraz, legenda, niebieski) > 20);
    QVERIFY(ile(obraz, legenda, purpurowy) > 20);
    // The sectors only: no maxima anywhere.
    const AntenyArkusza sektory = antenyArkusza(i, true, false);
    QCOMPARE(ile(RysujArkusz(*m_dok, znaczniki(), &sektory), obraz.rect(), purpurowy), 0);
    // The maxima only: no sector line away from the markers.
    const AntenyArkusza maksima = antenyArkusza(i, false, true);
    const QImage tylkoMaksima = RysujArkusz(*m_dok, znaczniki(), &maksima);
    QCOMPARE(ile(tylkoMaksima, QRect(520, 399, 200, 3), niebieski), 0);
    QVERIFY(ile(tylkoMaksima, legenda, purpurowy) > 20);
}

// The antennas drawn over a kept picture and then switched off: the record puts back all they
// drew over, and the picture is the plain render again; on once more, as a fresh render.
void TestRysowanie::sladAnten() {
    m_dok->UstawArkusz(2, tloArkusza(640, 480, false));
    dodaj(33, 90);
    dodaj(200, 75);
    Instalacja i;
    i.Anteny = {antena(10), antena(130), antena(250)};
    m_dok->UstawAnteny(i);
    const ZnacznikiArkusza z = ZnacznikiArkusza::wczytaj(folderWzorcow());
    const AntenyArkusza wlaczone = antenyArkusza(i, true, true);
    const AntenyArkusza wylaczone = antenyArkusza(i, false, false);
    QImage cel;
    SladRysunku slad;
    RysujArkusz(*m_dok, z, cel, &slad, &wlaczone);
    const QImage z_antenami = RysujArkusz(*m_dok, z, &wlaczone);
    QCOMPARE(cel, z_antenami);
    QVERIFY(cel != RysujArkusz(*m_dok, z));
    RysujArkusz(*m_dok, z, cel, &slad, &wylaczone);
    QString blad = roznica(cel, RysujArkusz(*m_dok, z), 0);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
    RysujArkusz(*m_dok, z, cel, &slad, &wlaczone);
    blad = roznica(cel, z_antenami, 0);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
}

void TestRysowanie::tekstMaksimum() {
    QCOMPARE(TekstMaksimum(1.0886448), QStringLiteral("1,09 V/m"));
    QCOMPARE(TekstMaksimum(0.004), QStringLiteral("0,00 V/m"));
    QCOMPARE(TekstMaksimum(qQNaN()), QStringLiteral("0,00 V/m"));
}

// A shape the record cannot place marks everything: the next render copies the whole sheet.
void TestRysowanie::sladBezWspolrzednych() {
    SladRysunku slad;
    slad.Zacznij(QSize(100, 50));
    slad.Odcinek(QLineF(10, 10, 60, 12), 2);
    const qsizetype odcinek = slad.Oznaczonych();
    QVERIFY(odcinek > 0 && odcinek < 7 * 4);
    slad.Prostokat(QRectF(-500, -500, 10, 10), 1); // off the picture: nothing
    QCOMPARE(slad.Oznaczonych(), odcinek);
    slad.Odcinek(QLineF(0, 0, qInf(), 5), 2);
    QCOMPARE(slad.Oznaczonych(), qsizetype(7 * 7));
    slad.Zacznij(QSize(100, 50));
    slad.Prostokat(QRectF(0, 0, qQNaN(), 3), 1);
    QCOMPARE(slad.Oznaczonych(), qsizetype(7 * 7));
}

QTEST_MAIN(TestRysowanie)
#include "tst_rysowanie.moc"
