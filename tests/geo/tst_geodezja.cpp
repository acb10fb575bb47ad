#include "geo/geodezja.h"
#include "testsupport.h"

#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>

namespace {
// R 6392.5 km, reference 52° N 20° E.
Odniesienie wzorcowe() {
    Odniesienie o;
    o.N = {52, 0, 0.0f};
    o.E = {20, 0, 0.0f};
    // The radius is in kilometres while distances are in metres: 6392.5 km gives π × 6392500 / 180
    // = 111570.18 m to a degree of latitude.
    o.PromZiemi = 6392.5f;
    return o;
}
constexpr int kSkala17 = 160000; // zoom 17 of the built-in table
// The centre of this sheet is (500, 400), the pixel that stands for the reference point in the
// cursor tests.
const QSize kArkusz(1000, 800);
} // namespace

class TestGeodezja : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void naWspolrzedna_data();
    void naWspolrzedna();
    void naWspolrzednaWpisana_data();
    void naWspolrzednaWpisana();
    void czytajStopnie_data();
    void czytajStopnie();
    void naStopnie();
    void metryNaStopien();
    void dlugoscNaInnejSzerokosci_data();
    void dlugoscNaInnejSzerokosci();
    void punktNaAzymucie_data();
    void punktNaAzymucie();
    void dystansPolowkiDoParzystej_data();
    void dystansPolowkiDoParzystej();
    void geodezjaWgs84_data();
    void geodezjaWgs84();
    void dystansWgs84_data();
    void dystansWgs84();
    void geodezjaWgs84ZGeodSolve();
    void punktKursora_data();
    void punktKursora();
    void punktKursoraBezSkali();
    void tekstyWspolrzednej_data();
    void tekstyWspolrzednej();
    void tekstTamIZPowrotem();
    void liczbyTekstem_data();
    void liczbyTekstem();
    void nigdyNanAniNieskonczonosc_data();
    void nigdyNanAniNieskonczonosc();
};

void TestGeodezja::initTestCase() {
    // When this check fails, Qt Test runs none of the tests below. Polish writes decimals with a
    // comma, so the points in the expected texts show that the formatting does not follow the
    // locale.
    QVERIFY2(ustawPolskiLocale(), "pl_PL.UTF-8 is not installed: run scripts/zaleznosci.sh");
}

// Degrees are the floor of the value and the rest counts upwards from there, so only the degrees
// can be negative: -0.5 is -1° plus 30'.
void TestGeodezja::naWspolrzedna_data() {
    QTest::addColumn<float>("stopnie");
    QTest::addColumn<TWspolrzedna>("oczekiwana");
    QTest::newRow("half degree") << 52.5f << TWspolrzedna{52, 30, 0.0f};
    // The nearest single to this literal is about 52.123455, which leaves 7 minutes and 24.438
    // seconds. Cutting gives 24.43 where rounding would give 24.44.
    QTest::newRow("seconds cut, not rounded") << 52.123456f << TWspolrzedna{52, 7, 24.43f};
    QTest::newRow("negative keeps minutes positive") << -0.5f << TWspolrzedna{-1, 30, 0.0f};
    QTest::newRow("zero") << 0.0f << TWspolrzedna{0, 0, 0.0f};
    // 0.0166664 × 60 is 0.99998 of a minute, so the minutes stay 0 and 59.999 seconds remain.
    // Rounding these to hundredths would show 60.00 seconds.
    QTest::newRow("just under a minute carry") << 20.0166664f << TWspolrzedna{20, 0, 59.99f};
    // 1 - 1e-30 is 1 in double arithmetic: 60 minutes must carry into the degree.
    QTest::newRow("a hair below zero carries") << -1e-30f << TWspolrzedna{0, 0, 0.0f};
    // The floor is -1 and the rest again comes to a full 1 in double, so the carry must lead to 0°
    // and not stop at -1°60'.
    QTest::newRow("a hair below zero, larger") << -1e-20f << TWspolrzedna{0, 0, 0.0f};
    // Here the rest above -11 is about 0.999999, near a full degree but not equal to it, so
    // nothing may carry.
    QTest::newRow("just below -10 keeps its minutes")
        << -10.000001f << TWspolrzedna{-11, 59, 59.99f};
}

void TestGeodezja::naWspolrzedna() {
    QFETCH(float, stopnie);
    QFETCH(TWspolrzedna, oczekiwana);
    QCOMPARE(NaWspolrzedna(stopnie), oczekiwana);
}

void TestGeodezja::naWspolrzednaWpisana_data() {
    QTest::addColumn<double>("stopnie");
    QTest::addColumn<TWspolrzedna>("oczekiwana");
    // 52.2297222 is 52°13'46.99992": a cut would show 46.99, less than was typed.
    QTest::newRow("seven decimals of 47 seconds") << 52.2297222 << TWspolrzedna{52, 13, 47.0f};
    QTest::newRow("47 seconds in fifteen digits")
        << 52.2297222222222 << TWspolrzedna{52, 13, 47.0f};
    QTest::newRow("below half a hundredth stays") << 52.2297208 << TWspolrzedna{52, 13, 46.99f};
    QTest::newRow("carry into the minute") << 20.0166666 << TWspolrzedna{20, 1, 0.0f};
    QTest::newRow("carry into the degree") << 52.9999999 << TWspolrzedna{53, 0, 0.0f};
    QTest::newRow("whole degree") << 52.0 << TWspolrzedna{52, 0, 0.0f};
    QTest::newRow("negative: nearest in the same record")
        << -0.5000001 << TWspolrzedna{-1, 30, 0.0f};
}

// A typed value comes back to the nearest hundredth of a second; the computed points keep their
// cut seconds (naWspolrzedna).
void TestGeodezja::naWspolrzednaWpisana() {
    QFETCH(double, stopnie);
    QFETCH(TWspolrzedna, oczekiwana);
    QCOMPARE(NaWspolrzednaWpisana(stopnie), oczekiwana);
    QCOMPARE(NaWspolrzedna(float(52.2297222)), (TWspolrzedna{52, 13, 46.99f}));
}

void TestGeodezja::czytajStopnie_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("czytelne");
    QTest::addColumn<QString>("wProjekcie"); // NaWspolrzednaWpisana of what was read
    QTest::newRow("decimal point") << "52.2297222" << true << "52°13'47.00\"";
    QTest::newRow("decimal comma") << "52,2297222" << true << "52°13'47.00\"";
    QTest::newRow("degrees, minutes, seconds") << "52°13'47\"" << true << "52°13'47.00\"";
    QTest::newRow("hundredths with a comma, blanks")
        << " 52° 13' 47,25\" " << true << "52°13'47.25\"";
    QTest::newRow("primes") << "20°0′5.5″" << true << "20°0'5.50\"";
    QTest::newRow("degrees and minutes") << "52°13'" << true << "52°13'0.00\"";
    QTest::newRow("minutes without their mark") << "52°13" << true << "52°13'0.00\"";
    QTest::newRow("degrees alone") << "52°" << true << "52°0'0.00\"";
    QTest::newRow("minus negates the whole") << "-0°30'" << true << "-1°30'0.00\"";
    QTest::newRow("60 minutes") << "52°60'" << false << "";
    QTest::newRow("60 seconds") << "52°13'60\"" << false << "";
    QTest::newRow("letters") << "52°13'4x\"" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestGeodezja::czytajStopnie() {
    QFETCH(QString, tekst);
    double stopnie = -1234;
    QTEST(CzytajStopnie(tekst, stopnie), "czytelne");
    QFETCH(bool, czytelne);
    if (czytelne)
        QTEST(WspolrzednaTekst(NaWspolrzednaWpisana(stopnie)), "wProjekcie");
    else
        QCOMPARE(stopnie, -1234.0); // untouched
}

void TestGeodezja::naStopnie() {
    const TWspolrzedna w{52, 7, 24.44f};
    // The sum 52 + 7/60 + 24.44/3600 has to stay in double: singles near 52 are about 0.0000038
    // apart and could not meet this tolerance.
    QVERIFY(std::fabs(NaStopnie(w) - 52.12345556) < 1e-8);
    QCOMPARE(float(NaStopnie(w)), 52.12345505f);
    // The text is made from the value rounded to single, hence the ending 4550. The double itself
    // would give 52,1234556.
    QCOMPARE(StopnieTekstPrzecinek(w), QStringLiteral("52,1234550"));
}

void TestGeodezja::metryNaStopien() {
    const Odniesienie o = wzorcowe();
    QVERIFY(std::fabs(MetryNaStopienN(o) - 111570.18) < 0.01);
    // A degree of longitude is shorter by the cosine of the latitude: 111570.18 × cos 52° =
    // 68689.46.
    QVERIFY(std::fabs(MetryNaStopienE(o) - 68689.46) < 0.01);
}

// Metres per degree of longitude round only the whole product cos × π × R / 180 to single, not
// the cosine first; at 76 whole-minute latitudes between 49° and 55° the two differ.
void TestGeodezja::dlugoscNaInnejSzerokosci_data() {
    QTest::addColumn<TWspolrzedna>("n");
    QTest::addColumn<int>("azymut");
    QTest::addColumn<int>("dystans");
    QTest::addColumn<QString>("e");
    // A degree of longitude is about 73025 m here, so 1757 m is about 0.02406°, or 86.61 seconds.
    QTest::newRow("49°7' N, east 1757 m")
        << TWspolrzedna{49, 7, 0.0f} << 90 << 1757 << "20°1'26.61\"";
}

void TestGeodezja::dlugoscNaInnejSzerokosci() {
    QFETCH(TWspolrzedna, n);
    QFETCH(int, azymut);
    QFETCH(int, dystans);
    Odniesienie o;
    o.N = n;
    o.E = {20, 0, 0.0f};
    o.PromZiemi = 6392.5f;
    QTEST(WspolrzednaTekst(NaWspolrzedna(WspEPunktu(o, azymut, dystans))), "e");
}

void TestGeodezja::punktNaAzymucie_data() {
    QTest::addColumn<int>("azymut");
    QTest::addColumn<int>("dystans");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("e");
    QTest::addColumn<int>("dystansZwrotny");
    // 1000 / 111570.18 is 0.008963°, or 32.267 seconds. Singles near 52 are about 0.014 seconds
    // apart and the nearest one lies at 32.272, which is why the text ends in 27 and not 26.
    QTest::newRow("north 1000 m") << 0 << 1000 << "52°0'32.27\""
                                  << "20°0'0.00\"" << 1000;
    QTest::newRow("east 1000 m") << 90 << 1000 << "52°0'0.00\""
                                 << "20°0'52.41\"" << 1000;
    QTest::newRow("south 250 m") << 180 << 250 << "51°59'51.93\""
                                 << "20°0'0.00\"" << 250;
    QTest::newRow("zero distance") << 45 << 0 << "52°0'0.00\""
                                   << "20°0'0.00\"" << 0;
}

void TestGeodezja::punktNaAzymucie() {
    QFETCH(int, azymut);
    QFETCH(int, dystans);
    const Odniesienie o = wzorcowe();
    const float fi = WspNPunktu(o, azymut, dystans);
    const float lambda = WspEPunktu(o, azymut, dystans);
    QTEST(WspolrzednaTekst(NaWspolrzedna(fi)), "n");
    QTEST(WspolrzednaTekst(NaWspolrzedna(lambda)), "e");
    // The way back starts from coordinates already rounded to single, so it depends on DystansDo
    // rounding to whole metres: the southern row comes back as about 249.8 m and must still give
    // 250.
    QTEST(int(DystansDo(o, fi, lambda)), "dystansZwrotny");
}

void TestGeodezja::dystansPolowkiDoParzystej_data() {
    // Latitudes (reference 0° 0°) at which the distance comes out exactly at a half metre.
    QTest::addColumn<float>("szerokosc");
    QTest::addColumn<int>("dystans");
    // Ties go to the even metre. Rounding half away from zero would give 101 and 1001 in these
    // rows, and cutting would give 101 in place of 102.
    QTest::newRow("100.5 m -> 100") << 0x1.d8446cp-11f << 100;
    QTest::newRow("101.5 m -> 102") << 0x1.dcf76ap-11f << 102;
    QTest::newRow("1000.5 m -> 1000") << 0x1.25d86cp-7f << 1000;
}

void TestGeodezja::dystansPolowkiDoParzystej() {
    QFETCH(float, szerokosc);
    // The default reference is used as it stands, radius included: the latitudes in the rows hit a
    // half metre only with that radius.
    Odniesienie o;
    // The inputs really are halfway cases, not near misses.
    QCOMPARE(std::fmod(float(MetryNaStopienN(o) * double(szerokosc)), 1.0f), 0.5f);
    QTEST(int(DystansDo(o, szerokosc, 0.0f)), "dystans");
}

namespace {
// The rows of a GeodSolve reference file, its comment lines skipped.
QList<QStringList> wierszeWzorca(const QString &nazwa) {
    QFile plik(QStringLiteral(ORVELLO_TEST_DATA "/geodezja/") + nazwa);
    QList<QStringList> wiersze;
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return wiersze;
    while (!plik.atEnd()) {
        const QString linia = QString::fromUtf8(plik.readLine()).trimmed();
        if (!linia.isEmpty() && !linia.startsWith(u'#'))
            wiersze.append(linia.split(u' ', Qt::SkipEmptyParts));
    }
    return wiersze;
}

Odniesienie wzorcoweWgs84() {
    Odniesienie o = wzorcowe();
    o.Wgs84 = true;
    return o;
}

// A hundredth of a second, in degrees: what a stored coordinate is cut to.
constexpr double kSetnaSekundy = 0.01 / 3600.0;
} // namespace

void TestGeodezja::geodezjaWgs84_data() {
    QTest::addColumn<int>("azymut");
    QTest::addColumn<int>("dystans");
    QTest::addColumn<double>("szerokosc");
    QTest::addColumn<double>("dlugosc");
    const QList<QStringList> wiersze = wierszeWzorca(QStringLiteral("geodsolve_wgs84_52_20.txt"));
    QVERIFY(wiersze.size() == 60);
    for (const QStringList &w : wiersze)
        QTest::addRow("%s deg %s m", qPrintable(w[0]), qPrintable(w[1]))
            << w[0].toInt() << w[1].toInt() << w[2].toDouble() << w[3].toDouble();
}

// GeodSolve's direct geodesic from 52° N 20° E: the stored coordinates are its values with the
// seconds cut to hundredths, nothing further off; the spherical plane is up to a metre off.
void TestGeodezja::geodezjaWgs84() {
    QFETCH(int, azymut);
    QFETCH(int, dystans);
    QFETCH(double, szerokosc);
    QFETCH(double, dlugosc);
    const WspolrzedneGeo w = WspolrzednePunktu(wzorcoweWgs84(), azymut, dystans);
    const double dN = szerokosc - NaStopnie(w.N);
    const double dE = dlugosc - NaStopnie(w.E);
    QVERIFY2(dN >= -1e-9 && dN < kSetnaSekundy + 1e-9, qPrintable(QString::number(dN * 3600)));
    QVERIFY2(dE >= -1e-9 && dE < kSetnaSekundy + 1e-9, qPrintable(QString::number(dE * 3600)));
    // The drawn ray's end is the same point, within a float's spacing.
    QVERIFY(std::abs(double(WspNPunktu(wzorcoweWgs84(), azymut, dystans)) - szerokosc) < 4e-6);
    QVERIFY(std::abs(double(WspEPunktu(wzorcoweWgs84(), azymut, dystans)) - dlugosc) < 2e-6);
    // Back from the stored point: the nominal distance (the cut moves it by at most 0.31 m).
    QCOMPARE(int(DystansDoWsp(wzorcoweWgs84(), w.N, w.E)), dystans);
}

void TestGeodezja::dystansWgs84_data() {
    QTest::addColumn<double>("szerokosc");
    QTest::addColumn<double>("dlugosc");
    QTest::addColumn<double>("metry");
    const QList<QStringList> wiersze =
        wierszeWzorca(QStringLiteral("geodsolve_wgs84_odwrotne.txt"));
    QVERIFY(wiersze.size() == 4);
    for (const QStringList &w : wiersze)
        QTest::addRow("%s %s", qPrintable(w[0]), qPrintable(w[1]))
            << w[0].toDouble() << w[1].toDouble() << w[2].toDouble();
}

// GeodSolve's inverse geodesic, in whole metres, halves to even as the plane's distances.
void TestGeodezja::dystansWgs84() {
    QFETCH(double, szerokosc);
    QFETCH(double, dlugosc);
    QFETCH(double, metry);
    const int oczekiwany = int(std::nearbyint(metry));
    QCOMPARE(int(DystansDoStopni(wzorcoweWgs84(), szerokosc, dlugosc)), oczekiwany);
    QCOMPARE(int(DystansDo(wzorcoweWgs84(), float(szerokosc), float(dlugosc))), oczekiwany);
    // Without the option the plane's number, as before.
    QCOMPARE(DystansDoStopni(wzorcowe(), szerokosc, dlugosc),
             DystansDo(wzorcowe(), float(szerokosc), float(dlugosc)));
}

// The same directions through GeodSolve here and now, where GeographicLib's tools are installed.
void TestGeodezja::geodezjaWgs84ZGeodSolve() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("GeodSolve"));
    if (program.isEmpty())
        QSKIP("GeodSolve (geographiclib-tools) is not installed");
    QByteArray wejscie;
    const QList<std::pair<int, int>> plan = {{15, 40}, {95, 275}, {200, 130}, {333, 300}};
    for (const auto &[a, d] : plan)
        wejscie += "52 20 " + QByteArray::number(a) + ' ' + QByteArray::number(d) + '\n';
    const QList<QList<QByteArray>> wiersze =
        poleNarzedzia(program, {QStringLiteral("-p"), QStringLiteral("9")}, wejscie);
    QCOMPARE(wiersze.size(), plan.size());
    for (int i = 0; i < plan.size(); ++i) {
        const QList<QByteArray> &pola = wiersze[i];
        QVERIFY(pola.size() >= 2);
        const double fi = WspNPunktu(wzorcoweWgs84(), plan[i].first, plan[i].second);
        const double lambda = WspEPunktu(wzorcoweWgs84(), plan[i].first, plan[i].second);
        QVERIFY(std::abs(fi - pola[0].toDouble()) < 4e-6);
        QVERIFY(std::abs(lambda - pola[1].toDouble()) < 2e-6);
    }
}

void TestGeodezja::punktKursora_data() {
    QTest::addColumn<QPoint>("kursor");
    QTest::addColumn<int>("azymut");
    // A distance of -1 or an empty coordinate text means that the row does not state it and the
    // test skips that check; the edge rows are there for the azimuth.
    QTest::addColumn<int>("dystans");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("e");
    // 100 pixels right and 100 up make 45°, and the diagonal of 141 pixels comes to 101 m, about
    // 0.7 m to a pixel. Screen y grows downwards, so 300 lies north of the centre at 400.
    QTest::newRow("up-right") << QPoint(600, 300) << 45 << 101 << "52°0'2.25\""
                              << "20°0'3.85\"";
    // The centre has no direction of its own, and the result settled on for it is 180, not 0.
    QTest::newRow("centre") << QPoint(500, 400) << 180 << 0 << "52°0'0.00\""
                            << "20°0'0.00\"";
    QTest::newRow("top edge") << QPoint(500, 0) << 0 << -1 << ""
                              << "";
    QTest::newRow("right edge") << QPoint(999, 400) << 90 << -1 << ""
                                << "";
    QTest::newRow("bottom edge") << QPoint(500, 799) << 180 << -1 << ""
                                 << "";
    QTest::newRow("left edge") << QPoint(0, 400) << 270 << -1 << ""
                               << "";
}

void TestGeodezja::punktKursora() {
    QFETCH(QPoint, kursor);
    QFETCH(int, dystans);
    QFETCH(QString, n);
    QFETCH(QString, e);
    const TPunkt p = PunktKursora(wzorcowe(), kSkala17, kursor, kArkusz);
    QTEST(int(p.Azymut), "azymut");
    // The azimuth worked out alone and the one stored in the point must agree for the same pixel.
    QTEST(int(AzymutKursora(kursor, kArkusz)), "azymut");
    QCOMPARE(p.Typ, QStringLiteral("R"));
    QVERIFY(p.Opis.isEmpty());
    if (dystans >= 0)
        QCOMPARE(int(p.Dystans), dystans);
    if (!n.isEmpty()) {
        QCOMPARE(WspolrzednaTekst(p.N), n);
        QCOMPARE(WspolrzednaTekst(p.E), e);
    }
}

void TestGeodezja::punktKursoraBezSkali() {
    // A zoom without a row in the scale table has scale 0: the spot cannot be measured, so the
    // point stays at the reference point with the screen azimuth.
    const TPunkt p = PunktKursora(wzorcowe(), 0, QPoint(600, 300), kArkusz);
    QCOMPARE(int(p.Azymut), 45);
    QCOMPARE(int(p.Dystans), 0);
    QCOMPARE(p.N, (TWspolrzedna{52, 0, 0.0f}));
    QCOMPARE(p.E, (TWspolrzedna{20, 0, 0.0f}));
}

// Each part is read by itself: one that cannot be read becomes 0 and the others keep their values.
void TestGeodezja::tekstyWspolrzednej_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<TWspolrzedna>("wspolrzedna");
    QTest::newRow("full") << "52°30'15.50\"" << TWspolrzedna{52, 30, 15.5f};
    QTest::newRow("bare degrees") << "52" << TWspolrzedna{52, 0, 0.0f};
    // Degrees must be a whole number, so this text is dropped entirely and not cut to 52.
    QTest::newRow("decimal degrees are not an integer") << "52.5" << TWspolrzedna{0, 0, 0.0f};
    QTest::newRow("empty") << "" << TWspolrzedna{};
    // The empty minutes still hold their place. If empty parts were skipped, 15.5 would land in
    // the minutes.
    QTest::newRow("empty field kept") << "52°°15.5\"" << TWspolrzedna{52, 0, 15.5f};
    QTest::newRow("garbage parts") << "x°y'z\"" << TWspolrzedna{};
    // Seconds are read with a point even under the Polish locale, although StopnieTekstPrzecinek
    // writes decimal degrees with a comma.
    QTest::newRow("comma seconds unreadable") << "52°30'15,50\"" << TWspolrzedna{52, 30, 0.0f};
    // The number is past 2147483647, the most a 32-bit integer holds, and must become 0 and not a
    // wrapped value.
    QTest::newRow("degrees beyond 32 bits") << "99999999999°1'2\"" << TWspolrzedna{0, 1, 2.0f};
    QTest::newRow("infinite seconds") << "1°2'inf\"" << TWspolrzedna{1, 2, 0.0f};
}

void TestGeodezja::tekstyWspolrzednej() {
    QFETCH(QString, tekst);
    QFETCH(TWspolrzedna, wspolrzedna);
    QCOMPARE(TekstWspolrzedna(tekst), wspolrzedna);
}

void TestGeodezja::tekstTamIZPowrotem() {
    for (float x : {52.123456f, 0.0f, 19.99999f, 89.999f, 20.0166664f}) {
        const TWspolrzedna w = NaWspolrzedna(x);
        const QString t = WspolrzednaTekst(w);
        // The value comes back equal because NaWspolrzedna has already cut the seconds to the two
        // decimals that the text shows.
        QCOMPARE(TekstWspolrzedna(t), w);
    }
    QCOMPARE(WspolrzednaTekst({52, 7, 24.43f}), QStringLiteral("52°7'24.43\""));
    // An exact tie of the stored value rounds as printf does, to even.
    QCOMPARE(WspolrzednaTekst({52, 7, 15.125f}), QStringLiteral("52°7'15.12\""));
}

void TestGeodezja::liczbyTekstem_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("miejsca");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("precision 7") << 52.0f << 7 << "52.0000000";
    QTest::newRow("single value shows its digits") << 52.12345505f << 7 << "52.1234550";
    QTest::newRow("no decimals") << 52.6f << 0 << "53";
    // 0.125 is exact in binary and so a real tie. It goes up to 0.13 here, while WspolrzednaTekst
    // turns 15.125 into 15.12, so neither function can stand in for the other.
    QTest::newRow("half away from zero") << 0.125f << 2 << "0.13";
    QTest::newRow("negative") << -20.5f << 1 << "-20.5";
    // The minus sign must go once all the digits shown are zero.
    QTest::newRow("negative rounding to zero") << -0.001f << 2 << "0.00";
    // Groups of three digits are parted by a no-break space, U+00A0, which an ordinary space in
    // the expected text would not match.
    QTest::newRow("thousands separator") << 1234567.0f << 1 << QString("1\u00A0234\u00A0567.0");
    // Rounding comes before grouping: 999.96 becomes 1000.0, and only then is a separator needed.
    QTest::newRow("carry into a new digit") << 999.96f << 1 << QString("1\u00A0000.0");
    QTest::newRow("decimals clamped to 18") << 1.5f << 40 << "1.500000000000000000";
    QTest::newRow("negative decimals as 0") << 2.4f << -3 << "2";
    QTest::newRow("tiny") << 1e-30f << 3 << "0.000";
}

void TestGeodezja::liczbyTekstem() {
    QFETCH(float, x);
    QFETCH(int, miejsca);
    QTEST(LiczbaTekst(x, miejsca), "tekst");
}

void TestGeodezja::nigdyNanAniNieskonczonosc_data() {
    QTest::addColumn<float>("promien");
    QTest::addColumn<TWspolrzedna>("n");
    // A zero radius makes a degree 0 m long, and at the pole the cosine all but vanishes. Both put
    // a divisor near zero when metres are turned into degrees.
    QTest::newRow("zero radius") << 0.0f << TWspolrzedna{52, 0, 0.0f};
    QTest::newRow("north pole") << 6392.5f << TWspolrzedna{90, 0, 0.0f};
    // Turning this radius from kilometres into metres already passes the range of a float.
    QTest::newRow("huge radius") << std::numeric_limits<float>::max() << TWspolrzedna{52, 0, 0};
    QTest::newRow("negative radius") << -6392.5f << TWspolrzedna{52, 0, 0.0f};
    QTest::newRow("nan seconds") << 6392.5f << TWspolrzedna{52, 0, std::nanf("")};
    QTest::newRow("extreme degrees") << 6392.5f
                                     << TWspolrzedna{std::numeric_limits<qint32>::max(),
                                                     std::numeric_limits<qint32>::min(), 1e30f};
}

void TestGeodezja::nigdyNanAniNieskonczonosc() {
    QFETCH(float, promien);
    QFETCH(TWspolrzedna, n);
    Odniesienie o = wzorcowe();
    o.PromZiemi = promien;
    o.N = n;
    auto skonczona = [](double v) { return std::isfinite(v); };
    // The smallest int has no positive counterpart, so negating it or taking its absolute value
    // would overflow.
    for (int az : {0, 45, 90, 180, 359, std::numeric_limits<int>::min()}) {
        for (int d : {0, 1000, std::numeric_limits<int>::max()}) {
            const float fi = WspNPunktu(o, az, d);
            const float la = WspEPunktu(o, az, d);
            QVERIFY(skonczona(fi) && skonczona(la));
            DystansDo(o, fi, la); // must not trap on overflow
            const TWspolrzedna w = NaWspolrzedna(fi);
            QVERIFY(skonczona(w.Sekundy));
            QVERIFY(!WspolrzednaTekst(w).contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        }
    }
    // Scale 0 stands for an unknown zoom. The pixel (0, 0) used below is as far from the centre as
    // this sheet allows.
    for (int skala : {0, 1, kSkala17, std::numeric_limits<int>::max()}) {
        const TPunkt p = PunktKursora(o, skala, QPoint(0, 0), kArkusz);
        QVERIFY(skonczona(p.N.Sekundy) && skonczona(p.E.Sekundy));
        QVERIFY(!WspolrzednaTekst(p.E).contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }
    // 1e30 m is far beyond the int distances tried above, so the conversion is called directly.
    QVERIFY(skonczona(StopnieZMetrowN(o, 1e30f)));
    QVERIFY(!StopnieTekst(float(NaStopnie(o.N)), 7).contains(QStringLiteral("nan")));
}

// Arithmetic and strings need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestGeodezja)
#include "tst_geodezja.moc"
