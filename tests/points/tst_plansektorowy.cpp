#include "antennas/prognoza.h"
#include "antenywzorcowe.h"
#include "geo/geodezja.h"
#include "points/modelpunktow.h"
#include "points/plansektorowy.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTest>
#include <cmath>

namespace {

// Degrees, minutes and seconds. The data file of the geodesic test must start with the same 52 and
// 20, so a change here needs a new reference result there.
Odniesienie odniesienie52_20() {
    Odniesienie o;
    o.N = {52, 0, 0.0f};
    o.E = {20, 0, 0.0f};
    return o;
}

// "azimuth/distance" of each point, in order.
QStringList azymutyIDystanse(const QList<TPunkt> &punkty) {
    QStringList wynik;
    for (const TPunkt &p : punkty)
        wynik << QStringLiteral("%1/%2").arg(p.Azymut).arg(p.Dystans);
    return wynik;
}

QStringList kolumna(const ModelPunktow &m, int k) {
    QStringList wynik;
    for (int w = 0; w < m.rowCount(); ++w)
        wynik << m.tekst(w, k);
    return wynik;
}

// The spacing of 32-bit floats at x: the program keeps coordinates as such floats.
double odstepFloat(double x) {
    // The gap grows with the power of two below x: from 32 to 64 it is 2^-18, about 3.8e-6, and
    // from 16 to 32 half of that. Rounding to float first matters, since nextafter on a double
    // would give the far smaller gap of doubles.
    const float f = float(x);
    return double(std::nextafter(f, INFINITY)) - double(f);
}

} // namespace

using Pary = QList<std::pair<int, int>>;

class TestPlanSektorowy : public QObject {
    Q_OBJECT
private slots:
    void punktyPlanu_data();
    void punktyPlanu();
    void opisy();
    void wspolrzedneWzgledemGeodSolve();
    void czytanieListy_data();
    void czytanieListy();
    void listaOdrzucona_data();
    void listaOdrzucona();
    void wModelu();
    void dwaRazyNicNieDodaje();
    void zAnten_data();
    void zAnten();
    void maksimumPrognozy();
    void punktyMaksimum();
    void maksimaJednymKrokiem();
};

// Each expected list is sorted by azimuth, then by distance, whatever the order of the input. A
// sector a with offset o stands for a, a + o and a - o, brought into 0 to 359, and equal pairs
// appear once.
void TestPlanSektorowy::punktyPlanu_data() {
    QTest::addColumn<QList<int>>("azymuty");
    QTest::addColumn<int>("przesuniecie");
    QTest::addColumn<QList<int>>("dystanse");
    QTest::addColumn<Pary>("istniejace");
    QTest::addColumn<QStringList>("punkty");
    QTest::newRow("three sectors, two distances")
        << QList<int>{270, 30, 150} << 0 << QList<int>{100, 50} << Pary{}
        << QStringList{"30/50", "30/100", "150/50", "150/100", "270/50", "270/100"};
    // 350 + 20 = 370 wraps to 10, which then sorts ahead of 330 and 350.
    QTest::newRow("offset 20 across north") << QList<int>{350} << 20 << QList<int>{100} << Pary{}
                                            << QStringList{"10/100", "330/100", "350/100"};
    QTest::newRow("repeats once") << QList<int>{30, 30} << 0 << QList<int>{50, 50} << Pary{}
                                  << QStringList{"30/50"};
    QTest::newRow("three sectors ±30")
        << QList<int>{30, 150, 270} << 30 << QList<int>{25} << Pary{}
        << QStringList{"0/25",   "30/25",  "60/25",  "120/25", "150/25",
                       "180/25", "240/25", "270/25", "300/25"};
    QTest::newRow("negative offset as positive")
        << QList<int>{90} << -10 << QList<int>{5} << Pary{} << QStringList{"80/5", "90/5", "100/5"};
    // -30 becomes 330, 390 becomes 30, and both 360 and 720 become 0, so four azimuths leave three
    // points.
    QTest::newRow("azimuths normalised") << QList<int>{-30, 390, 360, 720} << 0 << QList<int>{10}
                                         << Pary{} << QStringList{"0/10", "30/10", "330/10"};
    // 45 + 360 and 45 - 360 both come back to 45 and merge with the sector itself.
    QTest::newRow("offset of a full turn adds nothing")
        << QList<int>{45} << 360 << QList<int>{10} << Pary{} << QStringList{"45/10"};
    // The upper limit counts too: MaksDystans + 1 is dropped along with 0 and -5.
    QTest::newRow("distances above 0 only")
        << QList<int>{0} << 0 << QList<int>{0, -5, 50, MaksDystans + 1} << Pary{}
        << QStringList{"0/50"};
    // An existing row blocks a point only when both numbers agree: 30/50 is skipped, while 31/100
    // does not stop 30/100.
    QTest::newRow("existing rows skipped") << QList<int>{30} << 0 << QList<int>{50, 100}
                                           << Pary{{30, 50}, {31, 100}} << QStringList{"30/100"};
    QTest::newRow("no distances, no points")
        << QList<int>{30} << 30 << QList<int>{} << Pary{} << QStringList{};
    // Adding the offset before reducing it would overflow int. Modulo 360, INT_MIN is 232 and
    // INT_MAX is 127, so the directions are 232, 232 + 232 = 104, 232 - 232 = 0, 127, 127 + 232 =
    // 359 and 127 - 232 = 255. Of the distances only 1 is within the limit.
    QTest::newRow("extreme numbers")
        << QList<int>{INT_MIN, INT_MAX} << INT_MIN << QList<int>{INT_MAX, 1} << Pary{}
        << QStringList{"0/1", "104/1", "127/1", "232/1", "255/1", "359/1"};
}

void TestPlanSektorowy::punktyPlanu() {
    QFETCH(QList<int>, azymuty);
    QFETCH(int, przesuniecie);
    QFETCH(QList<int>, dystanse);
    // The alias Pary is needed here: the comma in std::pair<int, int> would split the macro's
    // arguments.
    QFETCH(Pary, istniejace);
    // The plan has no description, so its points must have none either, not even a sector number.
    PlanSektorowy plan{azymuty, przesuniecie, dystanse, {}};
    const QList<TPunkt> punkty = PunktyPlanu(plan, odniesienie52_20(), istniejace);
    QTEST(azymutyIDystanse(punkty), "punkty");
    for (const TPunkt &p : punkty) {
        QCOMPARE(p.Typ, QStringLiteral("W"));
        QCOMPARE(p.Opis, QString());
        // The coordinates are those of a typed computed row.
        QCOMPARE(p.N, NaWspolrzedna(WspNPunktu(odniesienie52_20(), p.Azymut, p.Dystans)));
        // Exact equality can be asked for because both sides go through the same formula and the
        // same conversion to degrees, minutes and seconds.
        QCOMPARE(p.E, NaWspolrzedna(WspEPunktu(odniesienie52_20(), p.Azymut, p.Dystans)));
    }
}

// 120 is in the same position as 150, being also 150 - 30, and stays sector 1. Only 90 and 180 are
// reached by the offset alone and get the auxiliary name. The spaces around the typed description
// are trimmed before the suffix is added.
void TestPlanSektorowy::opisy() {
    // 150 is the second sector and also 120 + 30: it is named after its sector.
    PlanSektorowy plan{{120, 150}, 30, {10}, QStringLiteral("  BTS 123 ")};
    const QList<TPunkt> punkty = PunktyPlanu(plan, odniesienie52_20());
    QStringList opisy;
    for (const TPunkt &p : punkty)
        opisy << QStringLiteral("%1: %2").arg(p.Azymut).arg(p.Opis);
    QCOMPARE(opisy, (QStringList{"90: BTS 123 kierunek pomocniczy", "120: BTS 123 sektor 1",
                                 "150: BTS 123 sektor 2", "180: BTS 123 kierunek pomocniczy"}));
}

// 52° N 20° E, 120° / 150 m against GeographicLib's geodesic on the WGS84 ellipsoid. The program
// computes on a local plane of a sphere (R 6392.5 km) in 32-bit floats and cuts seconds to the
// hundredth: it can be no closer than its floats' spacing at the coordinate (3.8e-6° of latitude
// at 52°, 0.42 m; 1.9e-6° of longitude at 20°, 0.13 m), which is the tolerance here.
void TestPlanSektorowy::wspolrzedneWzgledemGeodSolve() {
    QFile plik(QStringLiteral(ORVELLO_TEST_DATA "/geodezja/geodsolve_52_20_120_150.txt"));
    QVERIFY(plik.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList pola;
    // Lines starting with # are skipped and a later data line replaces an earlier one, so the file
    // should hold one line of seven fields.
    while (!plik.atEnd()) {
        const QString linia = QString::fromUtf8(plik.readLine()).trimmed();
        if (!linia.isEmpty() && !linia.startsWith(u'#'))
            pola = linia.split(u' ', Qt::SkipEmptyParts);
    }
    // QCOMPARE leaves the test on a mismatch, so the size check has to come before pola[4] and
    // pola[5] are read.
    QCOMPARE(pola.size(), 7);
    QCOMPARE(pola.mid(0, 4), (QStringList{"52", "20", "120", "150"}));
    const double szer = pola[4].toDouble();
    const double dl = pola[5].toDouble();
    // Pins the values read, so that an edited data file fails here and does not quietly move the
    // target of the comparisons below.
    QCOMPARE(QString::number(szer, 'f', 7), QStringLiteral("51.9993259"));
    QCOMPARE(QString::number(dl, 'f', 7), QStringLiteral("20.0018915"));

    const QList<TPunkt> punkty = PunktyPlanu({{120}, 0, {150}, {}}, odniesienie52_20());
    QCOMPARE(punkty.size(), 1);
    const Odniesienie o = odniesienie52_20();
    // The first two entries test the formulas themselves, the last two the coordinates stored in
    // the point, which have also been through the split into degrees, minutes and seconds.
    const struct {
        const char *co;
        double wartosc;
        double wzor;
    } porownania[] = {
        {"latitude", WspNPunktu(o, 120, 150), szer},
        {"longitude", WspEPunktu(o, 120, 150), dl},
        {"latitude of the row", NaStopnie(punkty[0].N), szer},
        {"longitude of the row", NaStopnie(punkty[0].E), dl},
    };
    for (const auto &p : porownania) {
        const double roznica = std::fabs(p.wartosc - p.wzor);
        QVERIFY2(roznica <= odstepFloat(p.wzor),
                 qPrintable(QStringLiteral("%1: %2 against %3, %4° apart, more than %5°")
                                .arg(QLatin1String(p.co))
                                .arg(p.wartosc, 0, 'f', 9)
                                .arg(p.wzor, 0, 'f', 9)
                                .arg(roznica, 0, 'g', 3)
                                .arg(odstepFloat(p.wzor), 0, 'g', 3)));
    }
    // The reference latitude is 51°59'57.573". The text shows 57.58, which is within the float gap
    // of 3.8e-6°, about 0.014 of a second.
    QCOMPARE(WspolrzednaTekst(punkty[0].N), QStringLiteral("51°59'57.58\""));
    QCOMPARE(WspolrzednaTekst(punkty[0].E), QStringLiteral("20°0'6.81\""));
}

// In the refused rows the expected list is the 7 that the test puts in beforehand. Blank text is
// accepted and empties the list.
void TestPlanSektorowy::czytanieListy_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("dobry");
    QTest::addColumn<QList<int>>("liczby");
    QTest::newRow("commas") << "25, 50, 100" << true << QList<int>{25, 50, 100};
    QTest::newRow("mixed separators")
        << " 25;50  100,,150 " << true << QList<int>{25, 50, 100, 150};
    QTest::newRow("negative") << "-30 30" << true << QList<int>{-30, 30};
    QTest::newRow("empty") << "  " << true << QList<int>{};
    // The readable 25 in front is not delivered either: a text is taken whole or not at all.
    QTest::newRow("decimal") << "25, 50.5" << false << QList<int>{7};
    QTest::newRow("word") << "25 m" << false << QList<int>{7};
    // More than a 32-bit int can hold, hence refused and not wrapped round.
    QTest::newRow("too large") << "99999999999" << false << QList<int>{7};
}

void TestPlanSektorowy::czytanieListy() {
    QFETCH(QString, tekst);
    QFETCH(bool, dobry);
    QList<int> liczby{7}; // left as it was when the text is refused
    QCOMPARE(CzytajListeLiczb(tekst, liczby), dobry);
    QTEST(liczby, "liczby");
}

void TestPlanSektorowy::listaOdrzucona_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("azymuty");
    QTest::addColumn<QString>("powod"); // empty: taken
    QTest::newRow("azimuth 400, not 40")
        << "30, 400" << true << "Azymut musi być liczbą całkowitą od 0 do 360° (wpisano: 400).";
    QTest::newRow("negative azimuth")
        << "-30 30" << true << "Azymut musi być liczbą całkowitą od 0 do 360° (wpisano: -30).";
    QTest::newRow("quoted as typed") << "30;0400" << true
                                     << "Azymut musi być liczbą całkowitą od 0 do 360° "
                                        "(wpisano: 0400).";
    QTest::newRow("azimuths 0 and 360 taken") << "0, 360" << true << "";
    QTest::newRow("distance 250000")
        << "25, 250000" << false
        << "Dystans musi być liczbą całkowitą od 0 do 100000 m (wpisano: 250000).";
    QTest::newRow("negative distance")
        << "-5 50" << false << "Dystans musi być liczbą całkowitą od 0 do 100000 m (wpisano: -5).";
    QTest::newRow("distance 0") << "50 0" << false
                                << "Dystans 0 m to sam punkt odniesienia: podaj dystanse od 1 do "
                                   "100000 m (wpisano: 0).";
    QTest::newRow("distances 1 and 100000 taken") << "1 100000" << false << "";
    QTest::newRow("not a number") << "25, 5O" << false
                                  << "Dystanse muszą być liczbami całkowitymi.";
    QTest::newRow("empty is no refusal") << " " << false << "";
}

// What the points grid refuses in its column the plan refuses too, with the grid's words and the
// part as typed, instead of dropping it or turning it round.
void TestPlanSektorowy::listaOdrzucona() {
    QFETCH(QString, tekst);
    QFETCH(bool, azymuty);
    QTEST(BladListyPlanu(tekst, azymuty), "powod");
    QFETCH(QString, powod);
    const int kolumna = azymuty ? ModelPunktow::kAzymut : ModelPunktow::kDystans;
    QList<int> liczby;
    if (powod.isEmpty() && CzytajListeLiczb(tekst, liczby)) {
        for (const int n : std::as_const(liczby))
            QCOMPARE(ModelPunktow::BladWartosci(kolumna, QString::number(n)), QString());
    }
}

// The plan in the list: existing rows of the same azimuth and distance skipped, manual points
// untouched, incomplete rows removed, then sorted and numbered.
void TestPlanSektorowy::wModelu() {
    ModelPunktow m;
    // Checks the model's signals and indexes at each change and reports a breach as a test
    // failure.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.ustawKontekst([] { return KontekstPunktow{odniesienie52_20(), 7}; });
    m.WyczyscPunkty();
    const TPunkt reczny{150,
                        100,
                        {51, 59, 57.5f},
                        {20, 0, 5.25f},
                        QStringLiteral("przy bramie"),
                        QStringLiteral("R")};
    m.DodajPunkt(reczny);
    // This row has the azimuth and distance of a point in the plan, with its own description to
    // recognise it by afterwards.
    const int w = m.DodajWiersz();
    m.ustawTekst(w, ModelPunktow::kAzymut, QStringLiteral("30"));
    m.ustawTekst(w, ModelPunktow::kDystans, QStringLiteral("50"));
    m.ustawTekst(w, ModelPunktow::kTyp, QStringLiteral("W"));
    m.ustawTekst(w, ModelPunktow::kOpis, QStringLiteral("stary"));
    // An azimuth without a distance makes the row incomplete, so adding the plan drops it.
    const int niepelny = m.DodajWiersz();
    m.ustawTekst(niepelny, ModelPunktow::kAzymut, QStringLiteral("5"));

    // Three sectors by two distances give six points. 30/50 is present as a computed row and
    // 150/100 as a manual one, which leaves four; with the two kept rows the list has six.
    QCOMPARE(m.DodajPlanSektorowy({{270, 30, 150}, 0, {100, 50}, {}}), 4);
    QCOMPARE(kolumna(m, ModelPunktow::kAzymut),
             (QStringList{"30", "30", "150", "150", "270", "270"}));
    QCOMPARE(kolumna(m, ModelPunktow::kDystans),
             (QStringList{"50", "100", "50", "100", "50", "100"}));
    QCOMPARE(kolumna(m, ModelPunktow::kTyp), (QStringList{"W", "W", "W", "R", "W", "W"}));
    QCOMPARE(kolumna(m, ModelPunktow::kNr), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(m.LiczbaPunktow(), 6);
    QCOMPARE(m.tekst(0, ModelPunktow::kOpis), QStringLiteral("stary"));
    // The whole point is compared, so its typed coordinates must not have been replaced by
    // computed ones.
    QCOMPARE(m.WierszDoPunktu(3), reczny);
    // A plan row is an ordinary computed row: recomputing it changes nothing.
    const TPunkt p = m.WierszDoPunktu(4);
    m.PrzeliczWiersz(4);
    QCOMPARE(m.WierszDoPunktu(4), p);
    QCOMPARE(m.tekst(4, ModelPunktow::kN), StopnieTekst(float(NaStopnie(p.N)), 7));
}

void TestPlanSektorowy::dwaRazyNicNieDodaje() {
    ModelPunktow m;
    m.ustawKontekst([] { return KontekstPunktow{odniesienie52_20(), 7}; });
    const PlanSektorowy plan{{30, 150, 270}, 30, {25, 50, 100, 150, 200}, QStringLiteral("S")};
    // Three sectors with an offset of 30 give nine different directions, each at five distances.
    QCOMPARE(m.DodajPlanSektorowy(plan), 9 * 5);
    const int kroki = m.Cofanie().count();
    QStringList przed;
    // Every column is compared, so a changed number, description or coordinate would show up as
    // well as an added row.
    for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
        przed << kolumna(m, k);
    QCOMPARE(m.DodajPlanSektorowy(plan), 0);
    QStringList po;
    for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
        po << kolumna(m, k);
    QCOMPARE(po, przed);
    QCOMPARE(m.Cofanie().count(), kroki); // nothing added, no step to undo
}

void TestPlanSektorowy::zAnten_data() {
    QTest::addColumn<QList<double>>("anteny");
    QTest::addColumn<QList<int>>("azymuty");
    QTest::newRow("two bands on one azimuth, one sector")
        << QList<double>{160, 40, 40, 280} << QList<int>{40, 160, 280};
    QTest::newRow("360 is 0") << QList<double>{360, 0} << QList<int>{0};
    QTest::newRow("to the whole degree")
        << QList<double>{359.6, 120.4, 119.6, 10.5} << QList<int>{0, 11, 120};
    QTest::newRow("no antennas") << QList<double>{} << QList<int>{};
}

// The plan's directions from the site's antennas: each sector once, as the plan holds them.
void TestPlanSektorowy::zAnten() {
    QFETCH(QList<double>, anteny);
    QTEST(AzymutyPlanuZAnten(InstalacjaWzorcowa(anteny)), "azymuty");
}

// The reference antenna's maximum lies at 195.3 m (1.0886 V/m): the point goes at 195 m, on the
// azimuth it is asked for once however it is written.
void TestPlanSektorowy::maksimumPrognozy() {
    const Instalacja i = InstalacjaWzorcowa({0});
    QCOMPARE(QString::number(MaksimumNaAzymucie(i, 0).E, 'f', 4), QStringLiteral("1.0886"));
    QCOMPARE(PunktyMaksimumPrognozy(i, {360, 0, -360}), (Pary{{0, 195}}));
    // Two bands of one sector: the sum is highest where each is.
    QCOMPARE(PunktyMaksimumPrognozy(InstalacjaWzorcowa({40, 40}),
                                    AzymutyPlanuZAnten(InstalacjaWzorcowa({40, 40}))),
             (Pary{{40, 195}}));
    QCOMPARE(PunktyMaksimumPrognozy(Instalacja{}, {0}), Pary{});
    // An antenna at the measurement height peaks at its foot: no point at the reference point.
    Instalacja nisko = i;
    nisko.Anteny[0].Wysokosc = nisko.WysokoscPomiaru;
    nisko.Anteny[0].Pochylenie = 0;
    QCOMPARE(PunktyMaksimumPrognozy(nisko, {0}), Pary{});
}

// The maxima among the plan's points: once each, in order, described whatever the prefix.
void TestPlanSektorowy::punktyMaksimum() {
    PlanSektorowy plan{{0, 120}, 0, {100, 195}, {}, {{360, 195}, {120, 250}}};
    QList<TPunkt> punkty = PunktyPlanu(plan, odniesienie52_20());
    QCOMPARE(azymutyIDystanse(punkty),
             (QStringList{"0/100", "0/195", "120/100", "120/195", "120/250"}));
    QStringList opisy;
    for (const TPunkt &p : punkty)
        opisy << p.Opis;
    QCOMPARE(opisy, (QStringList{"", "maksimum prognozy", "", "", "maksimum prognozy"}));
    plan.Opis = QStringLiteral("BTS");
    punkty = PunktyPlanu(plan, odniesienie52_20(), {{0, 100}});
    opisy.clear();
    for (const TPunkt &p : punkty)
        opisy << p.Opis;
    QCOMPARE(opisy, (QStringList{"BTS sektor 1, maksimum prognozy", "BTS sektor 2", "BTS sektor 2",
                                 "BTS sektor 2, maksimum prognozy"}));
    QCOMPARE(punkty[0].N, NaWspolrzedna(WspNPunktu(odniesienie52_20(), 0, 195)));
    // Only maxima, without distances of the list.
    const PlanSektorowy tylko{{40}, 0, {}, {}, {{40, 195}}};
    QCOMPARE(azymutyIDystanse(PunktyPlanu(tylko, odniesienie52_20())), QStringList{"40/195"});
}

void TestPlanSektorowy::maksimaJednymKrokiem() {
    ModelPunktow m;
    m.ustawKontekst([] { return KontekstPunktow{odniesienie52_20(), 7}; });
    const int kroki = m.Cofanie().index();
    const Instalacja i = InstalacjaWzorcowa({40, 40});
    PlanSektorowy plan{AzymutyPlanuZAnten(i), 30, {50}, {}, {}};
    plan.Maksima = PunktyMaksimumPrognozy(i, plan.Azymuty);
    QCOMPARE(m.DodajPlanSektorowy(plan), 4);
    QCOMPARE(kolumna(m, ModelPunktow::kAzymut), (QStringList{"10", "40", "40", "70"}));
    QCOMPARE(kolumna(m, ModelPunktow::kDystans), (QStringList{"50", "50", "195", "50"}));
    QCOMPARE(m.tekst(2, ModelPunktow::kOpis), QStringLiteral("maksimum prognozy"));
    QCOMPARE(m.Cofanie().index(), kroki + 1);
    m.Cofanie().undo();
    QCOMPARE(m.LiczbaPunktow(), 0);
}

// Runs under a QCoreApplication, as no widget is used. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPlanSektorowy)
#include "tst_plansektorowy.moc"
