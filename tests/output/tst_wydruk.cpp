#include "antennas/prognoza.h"
#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "map/projekcjaarkusza.h"
#include "measurements/limity.h"
#include "output/wydruk.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(Papier)
Q_DECLARE_METATYPE(Orientacja)

namespace {

// The reference point of every test project: 52° N, 20° E, zoom 17, 256-pixel tiles.
constexpr double kWZoom17 = 256.0 * (1 << 17);

DaneObiektu daneObiektu() {
    DaneObiektu o;
    o.NazwaInstalacji = QStringLiteral("Stacja Łódź-Bałuty");
    o.NumerStacji = QStringLiteral("ŁDZ&<01>");
    o.Adres = QStringLiteral("ul. Źródlana 5, Łódź");
    o.Operator = QStringLiteral("\"Żółw\" S.A.");
    o.Zleceniodawca = QStringLiteral("Gmina Ćmielów");
    o.DataPomiarow = QStringLiteral("2024-05-06");
    o.NumerSprawozdania = QStringLiteral("SP/12/2024");
    o.Laboratorium = QStringLiteral("Laboratorium Pól Elektromagnetycznych");
    o.NrAkredytacji = QStringLiteral("AB 1234");
    o.Wykonali = QStringLiteral("J. Kowalski, M. Śliwa");
    return o;
}

// A cropped sheet at 52° N, 20° E, zoom 17, with `punktow` computed points.
void przygotuj(Dokument &d, QSize arkusz, bool mercator, int punktow) {
    d.NowyProjekt();
    d.UstawWspolrzedne(TWspolrzedna{52, 0, 0.0f}, TWspolrzedna{20, 0, 0.0f});
    d.UstawZoom(17);
    QImage obraz(arkusz, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    d.UstawArkusz(2, obraz);
    d.Georeferencja = {mercator, 256, 1.0, {}};
    d.UstawObiekt(daneObiektu());
    const Odniesienie o = d.odniesienie();
    for (int i = 0; i < punktow; ++i) {
        const int azymut = (i * 7) % 360;
        const int dystans = 20 + i;
        d.Punkty().DodajPunkt({azymut, dystans, NaWspolrzedna(WspNPunktu(o, azymut, dystans)),
                               NaWspolrzedna(WspEPunktu(o, azymut, dystans)),
                               QStringLiteral("opis %1 ąę").arg(i + 1), QStringLiteral("W")});
    }
    d.Punkty().NumerujPunkty();
}

QString zapiszPDF(const QTemporaryDir &dir, const Dokument &d, const UstawieniaWydruku &u,
                  const ZnacznikiArkusza &z = {}) {
    const QString plik = dir.filePath(QStringLiteral("wydruk.pdf"));

    ZapiszPDF(d, u, plik, z);
    // Pages to look at: ORVELLO_ZRZUTY names the folder.
    if (const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY"); !folder.isEmpty()) {
        const QString kopia = folder + QStringLiteral("/wydruk.pdf");
        QFile::remove(kopia);
        QFile::copy(plik, kopia);
    }
    return plik;
}

QString narzedzie(const QString &program, const QStringList &argumenty, int *kod = nullptr) {
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(60000))
        return {};
    if (kod)
        *kod = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QString pole(const QString &pdfinfo, const QString &nazwa) {
    const QRegularExpression r(u'^' + nazwa + QStringLiteral(":\\s*(.*)$"),
                               QRegularExpression::MultilineOption);
    return r.match(pdfinfo).captured(1).trimmed();
}

// Ground metres per pixel at 52° N east–west, by GeographicLib's geodesic over 0.0001° of the
// parallel: an independent value of the ellipsoid's radius of the parallel.
double metryNaPikselGeodSolve(double W) {
    QProcess p;
    p.start(QStringLiteral("GeodSolve"),
            {QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9")});
    p.write("52 20 52 20.0001\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return 0;
    const QStringList pola = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(u' ');
    return pola.value(2).toDouble() / (0.0001 * W / 360.0);
}

// Marker pictures with transparent surroundings, as the program's own are.
ZnacznikiArkusza znacznikiTestowe() {
    const auto znak = [](QSize r, QColor kolor, bool trojkat) {
        QImage o(r, QImage::Format_ARGB32_Premultiplied);
        o.fill(Qt::transparent);
        QPainter p(&o);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kolor);
        if (trojkat)
            p.drawPolygon(QPolygonF({QPointF(r.width() / 2.0, 0), QPointF(r.width(), r.height()),
                                     QPointF(0, r.height())}));
        else
            p.drawEllipse(QRectF(QPointF(0, 0), QSizeF(r)).adjusted(1, 1, -1, -1));
        return o;
    };
    ZnacznikiArkusza z;
    z.Grot = znak(QSize(9, 15), Qt::red, true);
    z.PunktReferenc = znak(QSize(13, 13), Qt::blue, false);
    z.PunktPomiar = znak(QSize(11, 11), Qt::darkGreen, false);
    return z;
}

// Words of page 1 as pdftotext -bbox gives them: text and its box in millimetres.
QList<std::pair<QString, QRectF>> slowaStrony1(const QString &plik) {
    const QString xml =
        narzedzie(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), plik, QStringLiteral("-")});
    const QRegularExpression r(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    constexpr double mmNaPt = 25.4 / 72.0;
    QList<std::pair<QString, QRectF>> slowa;
    for (auto i = r.globalMatch(xml); i.hasNext();) {
        const auto m = i.next();
        slowa.append(
            {m.captured(5),
             QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * mmNaPt,
                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * mmNaPt)});
    }
    return slowa;
}

// The settings of the 1000 × 600 test sheet's page: A3 landscape at 1:2500.
UstawieniaWydruku a3Skala2500(int uklad = 2000) {
    UstawieniaWydruku u;
    u.papier = Papier::A3;
    u.skala = 2500;
    u.uklad = uklad;
    return u;
}

QString sladStrony1(const QString &plik) {
    return narzedzie(QStringLiteral("mutool"),
                     {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("trace"),
                      QStringLiteral("-o"), QStringLiteral("-"), plik, QStringLiteral("1")});
}

// The limits as the program ships them.
TabelaLimitow limityPEM() {
    return TabelaLimitow::Czytaj(
        "Akt;Rozporządzenie Ministra Zdrowia w sprawie dopuszczalnych poziomów pól "
        "elektromagnetycznych w środowisku (Dz.U. 2019 poz. 2448)\n"
        "Data;2019-12-17\n"
        "Od [MHz];Do [MHz];E [V/m];H [A/m];S [W/m2]\n"
        "10;400;28;0.073;2\n"
        "400;2000;1.375*sqrt(f);0.0037*sqrt(f);f/200\n"
        "2000;300000;61;0.16;10\n",
        QStringLiteral("LimityPEM.csv"));
}

WynikPomiaru wynik(const QString &e, const QString &u, const QString &k, const QString &f,
                   bool ponizej = false) {
    WynikPomiaru w;
    w.Wysokosc = QStringLiteral("1.5");
    w.E = e;
    w.U = u;
    w.K = k;
    w.Czestotliwosc = f;
    w.PonizejCzulosci = ponizej;
    return w;
}

// What point n (1-based) of a results project carries, in a cycle of five: the three worked
// rows (LibreOffice recalculated them: 4.704 of 38.89 V/m, 42.0 of 38.89, 39.2 of 41.25),
// nothing, a reading below the sensitivity.
WynikPomiaru wynikPunktu(int n) {
    switch ((n - 1) % 5) {
    case 0:
        return wynik(QStringLiteral("3.20"), QStringLiteral("40"), QStringLiteral("1.05"),
                     QStringLiteral("800"));
    case 1:
        return wynik(QStringLiteral("30.0"), QStringLiteral("40"), QStringLiteral("1.00"),
                     QStringLiteral("800"));
    case 2:
        return wynik(QStringLiteral("28.0"), QStringLiteral("40"), QStringLiteral("1.00"),
                     QStringLiteral("900"));
    case 3:
        return {};
    default:
        return wynik(QStringLiteral("0.05"), QStringLiteral("40"), QStringLiteral("1.00"),
                     QStringLiteral("800"), true);
    }
}

// The results columns of point n's row as the table prints them, from "Wyliczony" to the end.
QString wynikiWiersza(int n) {
    switch ((n - 1) % 5) {
    case 0:
        return QStringLiteral("1\\.5\\s+3\\.20\\s+40\\s+1\\.05\\s+4\\.704\\s+800\\s+38\\.89\\s+"
                              "0\\.12096\\s+dotrzymany");
    case 1:
        return QStringLiteral("1\\.5\\s+30\\.0\\s+40\\s+1\\.00\\s+42\\.000\\s+800\\s+38\\.89\\s+"
                              "1\\.07997\\s+przekroczony");
    case 2:
        return QStringLiteral("1\\.5\\s+28\\.0\\s+40\\s+1\\.00\\s+39\\.200\\s+900\\s+41\\.25\\s+"
                              "0\\.95030\\s+dotrzymany");
    case 3:
        return QStringLiteral("brak danych");
    default:
        // A reading below the sensitivity has its result and ratio as any other; the verdict
        // says what it was.
        return QStringLiteral("1\\.5\\s+0\\.05\\s+40\\s+1\\.00\\s+0\\.070\\s+800\\s+38\\.89\\s+"
                              "0\\.00180\\s+poniżej czułości");
    }
}

// The test project of `punktow` points, each with its results of wynikPunktu.
void przygotujZWynikami(Dokument &d, int punktow) {
    przygotuj(d, QSize(400, 300), true, punktow);
    ModelPunktow &m = d.Punkty();
    const QList<int> punkty = m.WierszePunktow();
    for (qsizetype i = 0; i < punkty.size(); ++i)
        m.UstawWynik(punkty[i], wynikPunktu(int(i + 1)));
}

// The regular expression of a table row of point row `w`: the whole line, every column whole.
QString wzorWiersza(const Dokument &d, int uklad, int w, const QString &wyniki) {
    const ModelPunktow &m = d.Punkty();
    const TPunkt p = m.WierszDoPunktu(w);
    QStringList pola = {m.tekst(w, ModelPunktow::kNr),
                        QString::number(p.Azymut),
                        QString::number(p.Dystans),
                        QRegularExpression::escape(WspolrzednaTekst(p.N)),
                        QRegularExpression::escape(WspolrzednaTekst(p.E)),
                        QString::number(NaStopnie(p.N), 'f', 6),
                        QString::number(NaStopnie(p.E), 'f', 6)};
    if (uklad == 1992 || uklad == 2000) {
        const WspolrzednePL xy =
            DoUkladu(uklad == 1992 ? UkladPL::PL1992 : UkladPL::PL2000, p.N, p.E, d.StrefaPL2000());
        pola << MetryTekst(xy.X) << MetryTekst(xy.Y);
        if (uklad == 2000)
            pola << QStringLiteral("7");
    }
    pola << QStringLiteral("Wyliczony") << wyniki << QRegularExpression::escape(p.Opis);
    return QStringLiteral("^\\s*") + pola.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$");
}

bool jestNarzedzie(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList stronyTekstu(const QString &plik) {
    return narzedzie(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), plik, QStringLiteral("-")})
        .split(u'\f');
}

} // namespace

class TestWydruk : public QObject {
    Q_OBJECT
private slots:
    void metryNaPiksel();
    void skala_data();
    void skala();
    void podzialka_data();
    void podzialka();
    void rozmiarStrony_data();
    void rozmiarStrony();
    void czcionkiOsadzone_data();
    void czcionkiOsadzone();
    void tekstyTabliczki();
    void tabelaPunktow();
    void wymiaryNaMapie();
    void plikNieZmienionyPoBledzie();
    void naniesieniaWektorowe_data();
    void naniesieniaWektorowe();
    void znakiSiatki_data();
    void znakiSiatki();
    void polnocSiatki_data();
    void polnocSiatki();
    void wynikiWTabeli_data();
    void wynikiWTabeli();
    void wniosekNaStronach_data();
    void wniosekNaStronach();
    void wynikiBezLimitow();
    void antenyPodTabela();
};

void TestWydruk::metryNaPiksel() {
    const double wzor = metryNaPikselGeodSolve(kWZoom17);
    QVERIFY(wzor > 0.7);
    const ProjekcjaArkusza p = ProjekcjaArkusza::Mercator(52.0, 20.0, kWZoom17, QPoint(0, 0));
    QVERIFY2(std::fabs(MetryNaPikselWydruku(p) / wzor - 1) < 1e-6,
             qPrintable(QString::number(MetryNaPikselWydruku(p), 'f', 9)));
}

void TestWydruk::skala_data() {
    QTest::addColumn<QSize>("arkusz");
    QTest::addColumn<bool>("mercator");
    QTest::addColumn<Papier>("papier");
    QTest::addColumn<Orientacja>("orientacja");
    QTest::addColumn<int>("wybrana");
    QTest::addColumn<int>("punktow");
    QTest::addColumn<int>("mianownik"); // 0: an error
    QTest::addColumn<QString>("blad");  // a part of it
    QTest::addColumn<bool>("ostrzezenie");
    // 1000 × 600 px of 0.736835 m: 736.8 × 442.1 m. A3 landscape frame 400 × 230 mm: at 1:2000
    // 368.4 × 221.0 mm fits, at 1:1000 not. A4 landscape frame 277 × 143 mm: 1:2500 gives
    // 294.7 mm, too wide; 1:5000 147.4 × 88.4 mm fits.
    QTest::newRow("A3 landscape, chosen automatically")
        << QSize(1000, 600) << true << Papier::A3 << Orientacja::Pozioma << 0 << 3 << 2000
        << QString() << false;
    QTest::newRow("A4 landscape, chosen automatically")
        << QSize(1000, 600) << true << Papier::A4 << Orientacja::Pozioma << 0 << 3 << 5000
        << QString() << false;
    QTest::newRow("A3 landscape, 1:2500 chosen")
        << QSize(1000, 600) << true << Papier::A3 << Orientacja::Pozioma << 2500 << 3 << 2500
        << QString() << false;
    QTest::newRow("A4 landscape, 1:2500 does not fit: the largest that fits is named")
        << QSize(1000, 600) << true << Papier::A4 << Orientacja::Pozioma << 2500 << 3 << 0
        << QStringLiteral("w skali 1:2500 (arkusz 737 × 442 m, ramka mapy 277 × 143 mm); "
                          "największa skala, w której się mieści, to 1:5000")
        << false;
    // Portrait A4: frame 190 × 230 mm; at 1:5000 the 736.8 m width is 147.4 mm.
    QTest::newRow("A4 portrait") << QSize(1000, 600) << true << Papier::A4 << Orientacja::Pionowa
                                 << 0 << 3 << 5000 << QString() << false;
    QTest::newRow("no points: the same scale")
        << QSize(1000, 600) << true << Papier::A3 << Orientacja::Pozioma << 0 << 0 << 2000
        << QString() << false;
    // 20000 px are 14.7 km: 589 mm at 1:25000, wider than any frame.
    QTest::newRow("too large for any scale")
        << QSize(20000, 600) << true << Papier::A3 << Orientacja::Pozioma << 0 << 3 << 0
        << QStringLiteral("nawet w skali 1:25000") << false;
    QTest::newRow("chosen, too large for any scale")
        << QSize(20000, 600) << true << Papier::A3 << Orientacja::Pozioma << 1000 << 3 << 0
        << QStringLiteral("ani w żadnej skali do 1:25000") << false;
    // The table at zoom 17 (160000 px per degree of latitude by default) is approximate.
    QTest::newRow("table sheet: warned")
        << QSize(1000, 600) << false << Papier::A3 << Orientacja::Pozioma << 0 << 3 << -1
        << QString() << true;
}

void TestWydruk::skala() {
    QFETCH(QSize, arkusz);
    QFETCH(bool, mercator);
    QFETCH(Papier, papier);
    QFETCH(Orientacja, orientacja);
    QFETCH(int, wybrana);
    QFETCH(int, punktow);
    QFETCH(int, mianownik);
    QFETCH(QString, blad);
    QFETCH(bool, ostrzezenie);
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, arkusz, mercator, punktow);
    UstawieniaWydruku u;
    u.papier = papier;
    u.orientacja = orientacja;
    u.skala = wybrana;
    const SkalaMapy s = SkalaWydruku(d, u);
    QCOMPARE(s.ostrzezenie.isEmpty(), !ostrzezenie);
    if (mianownik == 0) {
        QCOMPARE(s.mianownik, 0);
        QVERIFY2(s.blad.contains(blad), qPrintable(s.blad));
        return;
    }
    QVERIFY2(s.blad.isEmpty(), qPrintable(s.blad));
    const double mpp = MetryNaPikselWydruku(d.Projekcja());
    if (mianownik < 0) {
        // Whatever scale was chosen, it is the largest standard one at which the sheet fits.
        QVERIFY(SkaleStandardowe().contains(s.mianownik));
        const QRectF r = RamkaMapy(u);
        const auto miesci = [&](int n) {
            return arkusz.width() * mpp * 1000 / n <= r.width() &&
                   arkusz.height() * mpp * 1000 / n <= r.height();
        };
        QVERIFY(miesci(s.mianownik));
        const qsizetype i = SkaleStandardowe().indexOf(s.mianownik);
        QVERIFY(i == 0 || !miesci(SkaleStandardowe()[i - 1]));
    } else {
        QCOMPARE(s.mianownik, mianownik);
    }
    QVERIFY(std::fabs(s.mmNaPiksel - mpp * 1000 / s.mianownik) < 1e-12);
    QCOMPARE(LiczbaStron(d, u), punktow ? 2 : 1);
}

void TestWydruk::podzialka_data() {
    QTest::addColumn<int>("mianownik");
    QTest::addColumn<int>("metry");
    // The longest 1-2-2.5-5 step of at most 60 mm.
    QTest::newRow("1:500") << 500 << 25;    // 50 mm; 50 m would be 100 mm
    QTest::newRow("1:1000") << 1000 << 50;  // 50 mm
    QTest::newRow("1:2000") << 2000 << 100; // 50 mm
    QTest::newRow("1:2500") << 2500 << 100; // 40 mm; 200 m would be 80 mm
    QTest::newRow("1:5000") << 5000 << 250; // 50 mm
    QTest::newRow("1:10000") << 10000 << 500;
    QTest::newRow("1:25000") << 25000 << 1000; // 40 mm; 2000 m would be 80 mm
}

void TestWydruk::podzialka() {
    QFETCH(int, mianownik);
    QFETCH(int, metry);
    QCOMPARE(DlugoscPodzialki(mianownik), metry);
}

void TestWydruk::rozmiarStrony_data() {
    QTest::addColumn<Papier>("papier");
    QTest::addColumn<Orientacja>("orientacja");
    QTest::addColumn<bool>("pdfA");
    QTest::addColumn<QString>("rozmiar"); // as pdfinfo prints it
    QTest::newRow("A4 portrait") << Papier::A4 << Orientacja::Pionowa << false
                                 << QStringLiteral("595 x 842 pts (A4)");
    QTest::newRow("A4 landscape") << Papier::A4 << Orientacja::Pozioma << false
                                  << QStringLiteral("842 x 595 pts (A4)");
    QTest::newRow("A3 portrait") << Papier::A3 << Orientacja::Pionowa << false
                                 << QStringLiteral("842 x 1191 pts (A3)");
    QTest::newRow("A3 landscape, PDF/A")
        << Papier::A3 << Orientacja::Pozioma << true << QStringLiteral("1191 x 842 pts (A3)");
}

// The page size and count as poppler reads them, and a file qpdf finds no fault in.
void TestWydruk::rozmiarStrony() {
    QFETCH(Papier, papier);
    QFETCH(Orientacja, orientacja);
    QFETCH(bool, pdfA);
    QFETCH(QString, rozmiar);
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(400, 300), true, 3);
    UstawieniaWydruku u;
    u.papier = papier;
    u.orientacja = orientacja;
    u.pdfA = pdfA;
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    const QString info = narzedzie(QStringLiteral("pdfinfo"), {plik});
    QCOMPARE(pole(info, QStringLiteral("Page size")), rozmiar);
    QCOMPARE(pole(info, QStringLiteral("Pages")), QStringLiteral("2"));
    if (pdfA)
        QCOMPARE(pole(info, QStringLiteral("PDF version")), QStringLiteral("1.4"));
    int kod = -1;
    const QString sprawdzenie =
        narzedzie(QStringLiteral("qpdf"), {QStringLiteral("--check"), plik}, &kod);
    QVERIFY2(kod == 0, qPrintable(sprawdzenie));
    QVERIFY2(sprawdzenie.contains(QStringLiteral("No syntax or stream encoding errors")),
             qPrintable(sprawdzenie));
}

void TestWydruk::czcionkiOsadzone_data() {
    QTest::addColumn<bool>("pdfA");
    QTest::newRow("PDF") << false;
    QTest::newRow("PDF/A-1b") << true;
}

void TestWydruk::czcionkiOsadzone() {
    QFETCH(bool, pdfA);
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(400, 300), true, 3);
    UstawieniaWydruku u;
    u.pdfA = pdfA;
    QTemporaryDir dir;
    const QStringList linie = narzedzie(QStringLiteral("pdffonts"), {zapiszPDF(dir, d, u)})
                                  .split(u'\n', Qt::SkipEmptyParts);
    // Two header lines, then a font a line: name type encoding emb sub uni object ID.
    QVERIFY2(linie.size() > 2, qPrintable(linie.join(u'\n')));
    for (qsizetype i = 2; i < linie.size(); ++i) {
        const QStringList pola = linie[i].simplified().split(u' ');
        QVERIFY2(pola.size() >= 7, qPrintable(linie[i]));
        QVERIFY2(pola[pola.size() - 5] == u"yes", qPrintable(linie[i]));
    }
}

// The title block's texts, Polish letters and markup characters as they are, the scale and the
// page number, extracted from the PDF's text.
void TestWydruk::tekstyTabliczki() {
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(1000, 600), true, 3);
    UstawieniaWydruku u;
    u.papier = Papier::A3;
    u.skala = 2500;
    u.data = QDate(2024, 5, 7);
    QTemporaryDir dir;
    const QString tekst =
        narzedzie(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                   QStringLiteral("1"), zapiszPDF(dir, d, u), QStringLiteral("-")});
    const DaneObiektu o = daneObiektu();
    for (const QString &t :
         {o.NazwaInstalacji, o.NumerStacji, o.Adres, o.Operator, o.Zleceniodawca, o.DataPomiarow,
          o.NumerSprawozdania, o.Laboratorium, o.NrAkredytacji, o.Wykonali,
          QStringLiteral("1:2500 (na szer. 52°00′)"), QStringLiteral("Web Mercator, zoom 17"),
          QStringLiteral("kula R = 6392,5 km, PL-2000 strefa 7"), QStringLiteral("2024-05-07"),
          QStringLiteral("Strona 1 z 2"), QStringLiteral("100 m"),
          QStringLiteral("R – punkt ręczny")})
        QVERIFY2(tekst.contains(t), qPrintable(t + u'\n' + tekst));
    QVERIFY(!tekst.contains(QStringLiteral("Skala przybliżona")));
}

// 150 points over several pages: each page repeats the header and tells its number, and every
// point's row is there once with its number, DMS coordinates and PL-2000 coordinates.
void TestWydruk::tabelaPunktow() {
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(400, 300), true, 150);
    UstawieniaWydruku u;
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    const int stron = LiczbaStron(d, u);
    QVERIFY(stron >= 3);
    QCOMPARE(pole(narzedzie(QStringLiteral("pdfinfo"), {plik}), QStringLiteral("Pages")),
             QString::number(stron));
    const QStringList strony = narzedzie(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-layout"), plik, QStringLiteral("-")})
                                   .split(u'\f');
    QString tabela;
    for (int s = 2; s <= stron; ++s) {
        const QString &t = strony.value(s - 1);
        QVERIFY2(t.contains(QStringLiteral("Azymut [°]")) &&
                     t.contains(QStringLiteral("x 2000 [m]")),
                 qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Strona %1 z %2").arg(s).arg(stron)));
        tabela += t;
    }
    const ModelPunktow &m = d.Punkty();
    int znalezionych = 0;
    for (int w = 0; w < m.rowCount(); ++w) {
        if (!m.CzyKompletny(w))
            continue;
        const TPunkt p = m.WierszDoPunktu(w);
        const WspolrzednePL xy = DoUkladu(UkladPL::PL2000, p.N, p.E, d.StrefaPL2000());
        // One line holds the row: number first, then the values in their columns.
        const QString wzor = QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s+%5\\s+%6\\s+%7\\s+%8\\s+"
                                            "%9\\s+7\\s+Wyliczony\\s+%10\\s*$")
                                 .arg(m.tekst(w, ModelPunktow::kNr))
                                 .arg(p.Azymut)
                                 .arg(p.Dystans)
                                 .arg(QRegularExpression::escape(WspolrzednaTekst(p.N)))
                                 .arg(QRegularExpression::escape(WspolrzednaTekst(p.E)))
                                 .arg(QString::number(NaStopnie(p.N), 'f', 6))
                                 .arg(QString::number(NaStopnie(p.E), 'f', 6))
                                 .arg(MetryTekst(xy.X))
                                 .arg(MetryTekst(xy.Y))
                                 .arg(p.Opis);
        const QRegularExpression r(wzor, QRegularExpression::MultilineOption);
        QVERIFY2(r.match(tabela).hasMatch(), qPrintable(wzor));
        ++znalezionych;
    }
    QCOMPARE(znalezionych, 150);
}

// The placed picture and the scale bar measured in the page's drawing as MuPDF traces it: at
// 1:2500, 52° N, zoom 17, the 1000-pixel sheet is 294.734 mm wide and the 100 m bar 40.000 mm.
void TestWydruk::wymiaryNaMapie() {
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(1000, 600), true, 3);
    UstawieniaWydruku u;
    u.papier = Papier::A3;
    u.skala = 2500;
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    const QString slad =
        narzedzie(QStringLiteral("mutool"),
                  {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("trace"),
                   QStringLiteral("-o"), QStringLiteral("-"), plik, QStringLiteral("1")});
    // The picture is stored losslessly (Flate), not as JPEG, which smears the thin red rays:
    // pdfimages' "enc" column, the 9th.
    const QStringList obrazy =
        narzedzie(QStringLiteral("pdfimages"), {QStringLiteral("-list"), plik})
            .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(obrazy.size(), 3); // two header lines and the sheet
    QCOMPARE(obrazy[2].simplified().split(u' ').value(8), QStringLiteral("image"));
    constexpr double mmNaPt = 25.4 / 72.0;
    // <fill_image ... transform="a b c d e f" ...>: a is the picture's width in points.
    const QRegularExpression obraz(QStringLiteral(
        "<fill_image[^>]*transform=\"([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)"));
    const auto m = obraz.match(slad);
    QVERIFY2(m.hasMatch(), qPrintable(slad.left(2000)));
    const double szerokosc = m.captured(1).toDouble() * mmNaPt;
    const double wysokosc = std::fabs(m.captured(4).toDouble()) * mmNaPt;
    QVERIFY2(std::fabs(szerokosc / 294.734 - 1) < 0.001, qPrintable(QString::number(szerokosc)));
    QVERIFY2(std::fabs(wysokosc / (294.734 * 0.6) - 1) < 0.001,
             qPrintable(QString::number(wysokosc)));

    // The bar: the filled rectangles 2 mm high, black and white halves side by side.
    const QRegularExpression sciezka(
        QStringLiteral("<fill_path[^>]*transform=\"([-0-9.e]+) 0 0 ([-0-9.e]+) ([-0-9.e]+) "
                       "([-0-9.e]+)\">(.*?)</fill_path>"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression punkt(
        QStringLiteral("<(?:moveto|lineto) x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\""));
    double lewy = 1e9, prawy = -1e9;
    int polowek = 0;
    for (auto i = sciezka.globalMatch(slad); i.hasNext();) {
        const auto m = i.next();
        // Path coordinates times the path's scale, plus its offset, are points of the page.
        const double sx = m.captured(1).toDouble(), sy = std::fabs(m.captured(2).toDouble());
        const double ex = m.captured(3).toDouble();
        const QString tresc = m.captured(5);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (auto j = punkt.globalMatch(tresc); j.hasNext();) {
            const auto p = j.next();
            x0 = std::min(x0, sx * p.captured(1).toDouble() + ex);
            x1 = std::max(x1, sx * p.captured(1).toDouble() + ex);
            y0 = std::min(y0, sy * p.captured(2).toDouble());
            y1 = std::max(y1, sy * p.captured(2).toDouble());
        }
        if (std::fabs((y1 - y0) * mmNaPt - 2.0) < 0.01) {
            lewy = std::min(lewy, x0);
            prawy = std::max(prawy, x1);
            ++polowek;
        }
    }
    QCOMPARE(polowek, 2);
    const double dlugosc = (prawy - lewy) * mmNaPt;
    QVERIFY2(std::fabs(dlugosc / 40.0 - 1) < 0.001, qPrintable(QString::number(dlugosc)));
}

// A scale the sheet does not fit at is refused before anything is written: an older file stays.
void TestWydruk::plikNieZmienionyPoBledzie() {
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(1000, 600), true, 3);
    UstawieniaWydruku u;
    u.skala = 500;
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("stary.pdf"));
    QVERIFY(zapiszPlik(plik, "stary"));
    QVERIFY_THROWS_EXCEPTION(OrvelloBlad, ZapiszPDF(d, u, plik));
    QCOMPARE(czytajPlik(plik), QByteArray("stary"));
}

void TestWydruk::naniesieniaWektorowe_data() {
    QTest::addColumn<bool>("mercator");
    QTest::addColumn<bool>("pdfA");
    QTest::newRow("Web Mercator") << true << false;
    QTest::newRow("tabela skal") << false << false;
    QTest::newRow("Web Mercator, PDF/A-1b") << true << true;
}

// Page 1 carries the sheet's annotations as the page's own: every point number and azimuth label
// is text pdftotext finds where the sheet drawing puts it, every ray a red line MuPDF traces from
// the reference pixel along its azimuth, the markers pictures stored losslessly. PDF/A-1b with
// translucent markers has the sheet as drawn instead: one picture, no soft mask, no texts.
void TestWydruk::naniesieniaWektorowe() {
    QFETCH(bool, mercator);
    QFETCH(bool, pdfA);
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(1000, 600), mercator, 0);
    const Odniesienie o = d.odniesienie();
    const QList<int> azymuty = {0, 60, 125, 180, 240, 300};
    for (int a : azymuty) {
        d.Punkty().DodajPunkt({a, 60, NaWspolrzedna(WspNPunktu(o, a, 60)),
                               NaWspolrzedna(WspEPunktu(o, a, 60)), QString(),
                               QStringLiteral("W")});
    }
    d.Punkty().NumerujPunkty();
    UstawieniaWydruku u = a3Skala2500();
    u.pdfA = pdfA;
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u, znacznikiTestowe());
    const SkalaMapy s = SkalaWydruku(d, u);
    const QRectF cel = PolozenieArkusza(d, u, s);
    QVERIFY(!cel.isEmpty());
    const ProjekcjaArkusza pr = d.Projekcja();

    const auto slowa = slowaStrony1(plik);
    const QStringList obrazy =
        narzedzie(QStringLiteral("pdfimages"), {QStringLiteral("-list"), plik})
            .split(u'\n', Qt::SkipEmptyParts);
    if (pdfA) {
        // The drawn sheet, then the legend's three markers on white; no arrowhead of its own.
        QCOMPARE(obrazy.size(), 6);
        for (qsizetype i = 2; i < obrazy.size(); ++i) {
            const QStringList pola = obrazy[i].simplified().split(u' ');
            QCOMPARE(pola.value(2), QStringLiteral("image"));
            if (i == 2)
                QCOMPARE(pola.mid(3, 2),
                         QStringList({QStringLiteral("1000"), QStringLiteral("600")}));
            QVERIFY2(pola.mid(3, 2) != QStringList({QStringLiteral("9"), QStringLiteral("15")}),
                     qPrintable(obrazy[i]));
        }
        QVERIFY(std::none_of(slowa.cbegin(), slowa.cend(),
                             [](const auto &w) { return w.first.startsWith(u"az."); }));
        return;
    }
    const ModelPunktow &m = d.Punkty();
    int punktow = 0;
    for (int w = 0; w < m.rowCount(); ++w) {
        if (!m.CzyKompletny(w))
            continue;
        ++punktow;
        const TPunkt pt = m.WierszDoPunktu(w);
        const QString nr = m.tekst(w, ModelPunktow::kNr);
        // The number stands centred over the marker's centre, the point's pixel.
        const QPointF q = pr.NaPiksel(NaStopnie(pt.N), NaStopnie(pt.E));
        const QPointF oczekiwany = cel.topLeft() + q * s.mmNaPiksel;
        bool jest = false;
        QString widziane;
        for (const auto &[t, r] : slowa) {
            if (t == nr && QLineF(r.center(), oczekiwany).length() < 1.0)
                jest = true;
            if (t == nr)
                widziane += QStringLiteral(" (%1, %2)").arg(r.center().x()).arg(r.center().y());
        }
        QVERIFY2(jest, qPrintable(QStringLiteral("%1 at (%2, %3):%4")
                                      .arg(nr)
                                      .arg(oczekiwany.x())
                                      .arg(oczekiwany.y())
                                      .arg(widziane)));
        const QString etykieta = QStringLiteral("az.%1°").arg(pt.Azymut);
        QVERIFY2(std::any_of(slowa.cbegin(), slowa.cend(),
                             [&](const auto &w) {
                                 return w.first == etykieta && cel.contains(w.second.center());
                             }),
                 qPrintable(etykieta));
    }

    QCOMPARE(punktow, azymuty.size());

    // The rays: red strokes from the reference pixel, in sheet pixels under the placing
    // transform.
    const QString slad = sladStrony1(plik);
    const QRegularExpression promien(
        QStringLiteral("<stroke_path [^>]*color=\"1 0 0\"[^>]*transform=\"([-0-9.e]+) 0 0 "
                       "([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\">\\s*<moveto x=\"([-0-9.e]+)\" "
                       "y=\"([-0-9.e]+)\"/>\\s*<lineto x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\"/>"));
    constexpr double ptNaMm = 72.0 / 25.4;
    const QPoint odn = pr.Odniesienie();
    QList<int> znalezione;
    for (auto i = promien.globalMatch(slad); i.hasNext();) {
        const auto r = i.next();
        if (std::fabs(r.captured(1).toDouble() / (s.mmNaPiksel * ptNaMm) - 1) > 1e-4 ||
            std::fabs(r.captured(3).toDouble() / (cel.left() * ptNaMm) - 1) > 1e-4)
            continue;
        const QPointF od(r.captured(5).toDouble(), r.captured(6).toDouble());
        const QPointF do_(r.captured(7).toDouble(), r.captured(8).toDouble());
        if (od != QPointF(odn))
            continue;
        const double kat =
            std::fmod(qRadiansToDegrees(std::atan2(do_.x() - od.x(), od.y() - do_.y())) + 360, 360);
        for (int a : azymuty) {
            // Whole pixels some 200 away: half a degree; a table sheet's east is shorter.
            const double blad = std::fabs(std::remainder(kat - a, 360.0));
            if (mercator ? blad < 0.5 : blad < 25)
                znalezione << a;
        }
    }
    for (int a : azymuty)
        QVERIFY2(znalezione.contains(a), qPrintable(QString::number(a) + u'\n' + slad.left(3000)));

    QVERIFY2(obrazy.size() > 3, qPrintable(obrazy.join(u'\n'))); // the sheet and markers
    for (qsizetype i = 2; i < obrazy.size(); ++i) {
        const QStringList pola = obrazy[i].simplified().split(u' ');
        QVERIFY2(pola.value(8) == u"image", qPrintable(obrazy[i])); // Flate, not JPEG
    }
}

void TestWydruk::znakiSiatki_data() {
    QTest::addColumn<int>("uklad");
    QTest::addColumn<int>("bok");
    QTest::addColumn<double>("wartosc");
    QTest::addColumn<double>("polozenie");
    // 52° N, 20° E, zoom 17, 1000 × 600 sheet, A3 landscape at 1:2500: the sheet at
    // (62.633, 36.580) mm, 0.2947341 mm a pixel. Page millimetres of the frame's side → latitude
    // or longitude by the Web Mercator formulas (pixel centres), then the longitude (latitude)
    // along that parallel (meridian) where cs2cs EPSG:4326 → EPSG:2180 / EPSG:2178 gives the
    // grid value, found by the secant method; back to millimetres.
    QTest::newRow("PL-1992 y u góry") << 1992 << int(BokRamki::Gora) << 568600.0 << 200.0773;
    QTest::newRow("PL-1992 x z lewej") << 1992 << int(BokRamki::Lewy) << 459700.0 << 154.9728;
    QTest::newRow("PL-2000 y u dołu") << 2000 << int(BokRamki::Dol) << 7431200.0 << 160.4752;
    QTest::newRow("PL-2000 x z prawej") << 2000 << int(BokRamki::Prawy) << 5763300.0 << 151.2897;
    // Degrees straight from the Web Mercator formulas.
    QTest::newRow("stopnie, długość u góry")
        << 0 << int(BokRamki::Gora) << 20 + 10 / 3600.0 << 286.4563;
    QTest::newRow("stopnie, szerokość z lewej")
        << 0 << int(BokRamki::Lewy) << 52 + 5 / 3600.0 << 63.1733;
}

// A tick of the grid where the independent computation puts it, within 0.2 mm, some 4 to 8 on
// every side, and its label printed beside it.
void TestWydruk::znakiSiatki() {
    QFETCH(int, uklad);
    QFETCH(int, bok);
    QFETCH(double, wartosc);
    QFETCH(double, polozenie);
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(1000, 600), true, 0);
    const UstawieniaWydruku u = a3Skala2500(uklad);
    const SkalaMapy s = SkalaWydruku(d, u);
    const QList<ZnakSiatki> znaki = SiatkaWydruku(d, u, s);
    QMap<int, int> naBoku;
    const ZnakSiatki *znak = nullptr;
    for (const ZnakSiatki &z : znaki) {
        ++naBoku[int(z.Bok)];
        if (int(z.Bok) == bok && std::fabs(z.Wartosc - wartosc) < 1e-9)
            znak = &z;
    }
    for (int b = 0; b < 4; ++b)
        QVERIFY2(naBoku.value(b) >= 3 && naBoku.value(b) <= 8,
                 qPrintable(QStringLiteral("%1: %2").arg(b).arg(naBoku.value(b))));
    QVERIFY(znak != nullptr);
    QVERIFY2(std::fabs(znak->Polozenie - polozenie) < 0.2,
             qPrintable(QString::number(znak->Polozenie, 'f', 4)));

    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    const QRectF ramka = RamkaMapy(u);
    const bool poziomo = znak->Bok == BokRamki::Gora || znak->Bok == BokRamki::Dol;
    bool jest = false;
    for (const auto &[t, r] : slowaStrony1(plik)) {
        // Centred on a top or bottom tick, level with a side one; inside the frame.
        const double wzdluz = poziomo ? r.center().x() : r.center().y();
        if (t == znak->Tekst && std::fabs(wzdluz - polozenie) < 0.3 && ramka.contains(r))
            jest = true;
    }
    QVERIFY2(jest, qPrintable(znak->Tekst));
}

void TestWydruk::polnocSiatki_data() {
    QTest::addColumn<int>("uklad");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<QString>("tekst");
    // cs2cs: 52° N, 20° E is 1° east of PL-1992's meridian and 1° west of PL-2000 zone 7's;
    // γ from the grid's turn between two points 0.001° apart along the meridian through it.
    QTest::newRow("PL-1992") << 1992 << 0.78804 << QStringLiteral("γ = +0,79°");
    QTest::newRow("PL-2000") << 2000 << -0.78804 << QStringLiteral("γ = -0,79°");
    QTest::newRow("bez układu") << 0 << qQNaN() << QString();
}

// The grid-north arrow turned by the convergence as the page's drawing traces it, its γ printed;
// none without a grid.
void TestWydruk::polnocSiatki() {
    QFETCH(int, uklad);
    QFETCH(double, gamma);
    QFETCH(QString, tekst);
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(400, 300), true, 0);
    UstawieniaWydruku u;
    u.uklad = uklad;
    const double g = ZbieznoscWydruku(d, u);
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    const QString tekstStrony =
        narzedzie(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                   QStringLiteral("1"), plik, QStringLiteral("-")});
    // The thin 0.25 mm line, in millimetres under the page's scale.
    const QRegularExpression linia(
        QStringLiteral("<stroke_path linewidth=\"\\.25\"[^>]*>\\s*<moveto x=\"([-0-9.e]+)\" "
                       "y=\"([-0-9.e]+)\"/>\\s*<lineto x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\"/>"));
    const auto m = linia.match(sladStrony1(plik));
    if (std::isnan(gamma)) {
        QVERIFY(std::isnan(g));
        QVERIFY(!tekstStrony.contains(u'γ'));
        QVERIFY(!m.hasMatch());
        return;
    }
    QVERIFY2(std::fabs(g - gamma) < 1e-4, qPrintable(QString::number(g, 'f', 6)));
    QVERIFY2(tekstStrony.contains(tekst), qPrintable(tekstStrony));
    QVERIFY(m.hasMatch());
    const double dx = m.captured(3).toDouble() - m.captured(1).toDouble();
    const double dy = m.captured(4).toDouble() - m.captured(2).toDouble();
    // Clockwise from the page's up, which is true north on the sheet.
    const double kat = qRadiansToDegrees(std::atan2(dx, -dy));
    QVERIFY2(std::fabs(kat - gamma) < 0.01, qPrintable(QString::number(kat, 'f', 4)));
}

void TestWydruk::wynikiWTabeli_data() {
    QTest::addColumn<Papier>("papier");
    QTest::addColumn<Orientacja>("orientacja");
    QTest::addColumn<int>("uklad");
    QTest::newRow("A4 landscape, PL-2000") << Papier::A4 << Orientacja::Pozioma << 2000;
    // The narrowest page with the most columns: the font gets smaller, nothing is cut off.
    QTest::newRow("A4 portrait, PL-2000") << Papier::A4 << Orientacja::Pionowa << 2000;
    QTest::newRow("A3 landscape, PL-1992") << Papier::A3 << Orientacja::Pozioma << 1992;
    QTest::newRow("A4 portrait, no grid") << Papier::A4 << Orientacja::Pionowa << 0;
}

// Three points with the worked rows' results and one without: each row of the table page carries
// its measured values, result, limit, ratio and verdict whole in their columns; under the table
// the conclusion names point 2 and the limits' act; the sheet's legend names point 2.
void TestWydruk::wynikiWTabeli() {
    QFETCH(Papier, papier);
    QFETCH(Orientacja, orientacja);
    QFETCH(int, uklad);
    if (!jestNarzedzie(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    Konfiguracja k;
    k.Limity = limityPEM();
    Dokument d(k);
    przygotujZWynikami(d, 4);
    QVERIFY(d.Punkty().MaWyniki());
    UstawieniaWydruku u;
    u.papier = papier;
    u.orientacja = orientacja;
    u.uklad = uklad;
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    QCOMPARE(LiczbaStron(d, u), 2);
    QCOMPARE(pole(narzedzie(QStringLiteral("pdfinfo"), {plik}), QStringLiteral("Pages")),
             QStringLiteral("2"));
    const QStringList strony = stronyTekstu(plik);
    const QString tabela = strony.value(1);
    for (const QString &naglowek :
         {QStringLiteral("Wynik"), QStringLiteral("Limit"), QStringLiteral("Stosunek"),
          QStringLiteral("Ocena"), QStringLiteral("[V/m]"), QStringLiteral("[MHz]"),
          QStringLiteral("Opis"), QStringLiteral("Strona 2 z 2")})
        QVERIFY2(tabela.contains(naglowek), qPrintable(naglowek + u'\n' + tabela));
    const QList<int> punkty = d.Punkty().WierszePunktow();
    QCOMPARE(punkty.size(), 4);
    for (int n = 1; n <= 4; ++n) {
        const QString wzor = wzorWiersza(d, uklad, punkty[n - 1], wynikiWiersza(n));
        QVERIFY2(
            QRegularExpression(wzor, QRegularExpression::MultilineOption).match(tabela).hasMatch(),
            qPrintable(wzor + u'\n' + tabela));
    }
    const QString ciagiem = tabela.simplified();
    // The wording of the singular is WniosekPomiarow's own; the print must carry it whole.
    const QRegularExpression wniosek(
        QStringLiteral("Wniosek: Wartości dopuszczalne nie zostały dotrzymane w punk\\w*cie nr 2; "
                       "brak danych do oceny w punk\\w*cie nr 4 Wartości"));
    QVERIFY2(wniosek.match(ciagiem).hasMatch(), qPrintable(ciagiem));
    QVERIFY2(ciagiem.contains(QStringLiteral(
                 "Wartości dopuszczalne: Rozporządzenie Ministra Zdrowia w sprawie dopuszczalnych "
                 "poziomów pól elektromagnetycznych w środowisku (Dz.U. 2019 poz. 2448), "
                 "2019-12-17")),
             qPrintable(ciagiem));
    // The conclusion stands under the table.
    QVERIFY(tabela.indexOf(QStringLiteral("Wniosek:")) >
            tabela.indexOf(QStringLiteral("brak danych")));
    const QString arkusz = strony.value(0);
    QVERIFY2(arkusz.contains(QStringLiteral("Przekroczenia: 2\n")) ||
                 arkusz.contains(QStringLiteral("Przekroczenia: 2 ")),
             qPrintable(arkusz));
}

void TestWydruk::wniosekNaStronach_data() {
    QTest::addColumn<int>("punktow");
    QTest::addColumn<bool>("osobnaStrona");
    QTest::addColumn<QString>("legenda"); // how the sheet's legend begins the list
    // A4 landscape holds 35 rows under the two-line header: 33 rows leave no room for the
    // blank line and the conclusion, which go to a page of their own.
    QTest::newRow("33 points: the conclusion on the next page")
        << 33 << true << QStringLiteral("Przekroczenia: 2, 7, 12, 17, 22, 27, 32");
    // 30 points over the limit do not fit the legend's line: their count is said.
    QTest::newRow("150 points: under the last rows")
        << 150 << false << QStringLiteral("Przekroczenia (30): 2, 7, 12");
}

// With many points every row is there once, every table page has the header, and the
// conclusion stands whole on the last page.
void TestWydruk::wniosekNaStronach() {
    QFETCH(int, punktow);
    QFETCH(bool, osobnaStrona);
    QFETCH(QString, legenda);
    if (!jestNarzedzie(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    Konfiguracja k;
    k.Limity = limityPEM();
    Dokument d(k);
    przygotujZWynikami(d, punktow);
    UstawieniaWydruku u;
    QTemporaryDir dir;
    const QString plik = zapiszPDF(dir, d, u);
    const int stron = LiczbaStron(d, u);
    QCOMPARE(pole(narzedzie(QStringLiteral("pdfinfo"), {plik}), QStringLiteral("Pages")),
             QString::number(stron));
    const QStringList strony = stronyTekstu(plik);
    QString tabela;
    for (int s = 2; s <= stron; ++s) {
        const QString &t = strony.value(s - 1);
        QVERIFY(t.contains(QStringLiteral("Strona %1 z %2").arg(s).arg(stron)));
        const bool naglowek = t.contains(QStringLiteral("Stosunek"));
        QVERIFY2(naglowek == !(osobnaStrona && s == stron), qPrintable(t));
        QCOMPARE(t.contains(QStringLiteral("Wniosek:")), s == stron);
        tabela += t;
    }
    QStringList przekroczone, brak;
    const QList<int> punkty = d.Punkty().WierszePunktow();
    for (int n = 1; n <= punkty.size(); ++n) {
        const QRegularExpression r(wzorWiersza(d, 2000, punkty[n - 1], wynikiWiersza(n)),
                                   QRegularExpression::MultilineOption);
        int razy = 0;
        for (auto i = r.globalMatch(tabela); i.hasNext(); i.next())
            ++razy;
        QVERIFY2(razy == 1, qPrintable(QString::number(n)));
        if ((n - 1) % 5 == 1)
            przekroczone << QString::number(n);
        else if ((n - 1) % 5 == 3)
            brak << QString::number(n);
    }
    QCOMPARE(punkty.size(), punktow);
    const QString wniosek =
        QStringLiteral("Wniosek: Wartości dopuszczalne nie zostały dotrzymane w punktach nr %1; "
                       "brak danych do oceny w punktach nr %2")
            .arg(przekroczone.join(QStringLiteral(", ")), brak.join(QStringLiteral(", ")));
    const QString ostatnia = strony.value(stron - 1).simplified();
    QVERIFY2(ostatnia.contains(wniosek), qPrintable(wniosek + u'\n' + ostatnia));
    QVERIFY(ostatnia.contains(QStringLiteral("Wartości dopuszczalne: Rozporządzenie")));
    QVERIFY2(strony.value(0).contains(legenda), qPrintable(strony.value(0)));
}

// Without a limits table every verdict lacks data and the print says there is no table; values
// that are no numbers (a hand-edited project) print as nothing, never as nan or inf; no point
// is named in the legend.
// The site's antennas are listed under the points, each with the estimate's maximum on its
// azimuth and the estimate said for what it is; a project without them prints no such lines.
void TestWydruk::antenyPodTabela() {
    if (!jestNarzedzie(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    Konfiguracja k;
    Dokument d(k);
    przygotuj(d, QSize(400, 300), true, 2);
    UstawieniaWydruku u;
    QTemporaryDir dir;
    QVERIFY(!stronyTekstu(zapiszPDF(dir, d, u)).join(u' ').contains(QLatin1String("Anteny")));
    Instalacja inst;
    Antena a;
    a.Azymut = 40;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    a.Czestotliwosc = 800;
    a.Opis = QStringLiteral("LTE800 sektor 1");
    inst.Anteny << a;
    d.UstawAnteny(inst);
    const QString tekst = stronyTekstu(zapiszPDF(dir, d, u)).join(u' ').simplified();
    for (const QString &oczekiwany :
         {QStringLiteral("Anteny instalacji:"),
          QStringLiteral("S1 40° 2000 W: wysokość 30 m, pochylenie 6°, wiązka 65°/7°, f 800 MHz, "
                         "LTE800 sektor 1; maksimum prognozy 1.0886 V/m w 195.3 m"),
          OpisPrognozy() + QStringLiteral(", wysokość pomiaru 2 m")})
        QVERIFY2(tekst.contains(oczekiwany), qPrintable(tekst));
    // The sheet page shows the sectors as the sheet window does when they are switched on.
    QVERIFY(!stronyTekstu(zapiszPDF(dir, d, u)).value(0).contains(QLatin1String("S1 40°")));
    k.Opcje.PokazSektory = true;
    const QString strona1 = stronyTekstu(zapiszPDF(dir, d, u)).value(0);
    QVERIFY2(strona1.contains(QStringLiteral("S1 40° 2000 W")), qPrintable(strona1));
}

void TestWydruk::wynikiBezLimitow() {
    if (!jestNarzedzie(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is not installed");
    Konfiguracja k;
    k.BladLimitow = QStringLiteral("Nie można odczytać pliku wartości dopuszczalnych „X”");
    Dokument d(k);
    przygotuj(d, QSize(400, 300), true, 2);
    const QList<int> punkty = d.Punkty().WierszePunktow();
    d.Punkty().UstawWynik(punkty[0], wynikPunktu(2));
    d.Punkty().UstawWynik(punkty[1], wynik(QStringLiteral("inf"), QStringLiteral("nan"),
                                           QStringLiteral("1e999"), QStringLiteral("-inf")));
    UstawieniaWydruku u;
    QTemporaryDir dir;
    const QStringList strony = stronyTekstu(zapiszPDF(dir, d, u));
    const QString tabela = strony.value(1);
    QVERIFY2(QRegularExpression(wzorWiersza(d, 2000, punkty[0],
                                            QStringLiteral("1\\.5\\s+30\\.0\\s+40\\s+1\\.00\\s+"
                                                           "42\\.000\\s+800\\s+brak danych")),
                                QRegularExpression::MultilineOption)
                 .match(tabela)
                 .hasMatch(),
             qPrintable(tabela));
    QVERIFY2(
        QRegularExpression(wzorWiersza(d, 2000, punkty[1], QStringLiteral("1\\.5\\s+brak danych")),
                           QRegularExpression::MultilineOption)
            .match(tabela)
            .hasMatch(),
        qPrintable(tabela));
    QVERIFY(!tabela.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QVERIFY(!tabela.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    const QString ciagiem = tabela.simplified();
    QVERIFY2(ciagiem.contains(QStringLiteral("Wniosek: Brak danych do oceny w punktach nr 1, 2")),
             qPrintable(ciagiem));
    QVERIFY2(
        ciagiem.contains(QStringLiteral("Wartości dopuszczalne: brak tabeli (") + k.BladLimitow),
        qPrintable(ciagiem));
    QVERIFY(!strony.value(0).contains(QStringLiteral("Przekroczenia")));
}

QTEST_MAIN(TestWydruk)
#include "tst_wydruk.moc"
