/*
 * Checks the way of the settings between INI text and the Ustawienia structure, in both
 * directions. WczytajUstawienia takes an IniFile, a set of defaults for what the file lacks, and a
 * SkaleMapy that it fills; ZapiszUstawienia puts the same data back into an IniFile in memory. The
 * tests share no state beyond one constant rectangle, and the smaller converters for margins,
 * footer and real numbers are also called directly.
 */
#include "map/skalemapy.h"
#include "map/szablonyurl.h"
#include "shell/inifile.h"
#include "shell/ustawienia.h"
#include "testsupport.h"

#include <QLocale>
#include <QTest>

namespace {
// The four numbers all differ, so a swapped coordinate or size shows up in a comparison.
const QRect kBiezace(10, 20, 1227, 720);

} // namespace

class TestUstawienia : public QObject {
    Q_OBJECT
private slots:
    void pierwszeUruchomienie();
    void pierwszyZapisPiszeWszystko();
    void plikWindows();
    void umieszczenieOkna_data();
    void umieszczenieOkna();
    void marginesy_data();
    void marginesy();
    void stopka_data();
    void stopka();
    void liczbyRzeczywiste_data();
    void liczbyRzeczywiste();
};

void TestUstawienia::pierwszeUruchomienie() {
    SkaleMapy skale;
    // An IniFile built without a path holds no keys, so every value checked below has to come from
    // the defaults, and the table of scales as well.
    const Ustawienia u = WczytajUstawienia(IniFile(), Ustawienia::domyslne(kBiezace), skale);
    QCOMPARE(u.Okno, kBiezace);
    QCOMPARE(u.Stan, 0);
    QCOMPARE(u.DefWspolN, 52.0f);
    QCOMPARE(u.DefWspolE, 20.0f);
    QCOMPARE(u.DefZoom, 17);
    QCOMPARE(u.PromZiemi, 6392.5f);
    QCOMPARE(u.Marginesy, QMargins(0, 0, 0, 0));
    QCOMPARE(u.PokazInfo, true);
    QCOMPARE(u.SD2DefExt, QStringLiteral(".jpg"));
    QCOMPARE(u.AE1Width, 327);
    QCOMPARE(u.OtworzPoEksporcie, true);
    QCOMPARE(u.TypStopki, 1);
    QCOMPARE(u.DefMapaURL, SzablonyURL().constFirst());
    QCOMPARE(u.StopkaStrony.size(), 1);
    QVERIFY(u.StopkaStrony[0].startsWith(QStringLiteral("Zał. nr 1 do Sprawozdania 42/  /22/OS")));
    QCOMPARE(skale.wiersze(), SkaleMapy::domyslne());
}

void TestUstawienia::pierwszyZapisPiszeWszystko() {
    SkaleMapy skale;
    const Ustawienia u = WczytajUstawienia(IniFile(), Ustawienia::domyslne(kBiezace), skale);
    IniFile ini;
    // The 0 is the current window state, normal, which is the case where the bounds are written
    // too.
    ZapiszUstawienia(ini, u, 0, skale);
    // Latin-1 maps each byte to one character and cannot fail, whatever the encoding. That
    // suffices because the lines compared are plain ASCII; of the footer, which has Polish
    // letters, just the key is looked at.
    const QString tekst = QString::fromLatin1(ini.naBajty());
    // The order of sections and keys is part of the check, and so is the absence of blank lines
    // between sections. The radius is expected with the system's decimal separator, so this line
    // differs between machines. In the scales the first number doubles with each zoom: 1250 at 10,
    // 2500 at 11, up to 1250 * 1024 = 1280000 at 20.
    const QStringList oczekiwane = {
        "[Okno]",         "Stan=0",
        "OdLewej=10",     "OdGory=20",
        "Szer=1227",      "Wys=720",
        "[Interfejs]",    "AE1Width=327",
        "SD2DefExt=.jpg", "PokazInfo=1",
        "[Firma]",        "Nazwa=",
        "[Opcje]",        "DefMapaURL=" + SzablonyURL().constFirst(),
        "DefWspolN=52",   "DefWspolE=20",
        "DefZoom=17",     "PromZiemi=6392" + QLocale::system().decimalPoint() + "5",
        "[Ramka]",        "Marginesy=0;0;0;0",
        "[SkaleMapy]",    "10=1250;7",
        "11=2500;7",      "12=5000;7",
        "13=10000;7",     "14=20000;7",
        "15=40000;7",     "16=80000;7",
        "17=160000;7",    "18=320000;7",
        "19=640000;7",    "20=1280000;7",
        "[EksportDoXLS]", "OtworzPoEksporcie=1",
        "TypStopki=1"};
    const QStringList linie = tekst.split(QStringLiteral("\r\n"));
    QCOMPARE(linie.mid(0, oczekiwane.size()), oczekiwane);
    // value() gives an empty string past the end, so a file that is too short fails the check
    // instead of stopping the program.
    QVERIFY(linie.value(oczekiwane.size()).startsWith("StopkaStrony="));

    // And it reads back as the same settings.
    SkaleMapy skale2;
    // The defaults carry an empty rectangle this time, so kBiezace can only have come out of the
    // file.
    const Ustawienia z = WczytajUstawienia(ini, Ustawienia::domyslne(QRect()), skale2);
    QCOMPARE(z.Okno, kBiezace);
    QCOMPARE(z.StopkaStrony, u.StopkaStrony);
    QCOMPARE(skale2.wiersze(), skale.wiersze());
}

void TestUstawienia::plikWindows() {
    SkaleMapy skale;
    // ORVELLO_TEST_DATA has to be a string literal, as the compiler joins it to the rest of the
    // path.
    const Ustawienia u =
        WczytajUstawienia(IniFile(QStringLiteral(ORVELLO_TEST_DATA "/ini/windows.ini")),
                          Ustawienia::domyslne(kBiezace), skale);
    QCOMPARE(u.Okno, QRect(120, 80, 1227, 720));
    QCOMPARE(u.Stan, 2);
    QCOMPARE(u.AE1Width, 400);
    QCOMPARE(u.SD2DefExt, QStringLiteral(".png"));
    QCOMPARE(u.PokazInfo, false);
    // The Polish letters show that the file's bytes were decoded with the right encoding.
    QCOMPARE(u.NazwaFirmy, QStringLiteral("Pracownia Pomiarów Łódź"));
    QCOMPARE(u.DefWspolN, 52.4f);
    QCOMPARE(u.DefWspolE, 19.5f);
    QCOMPARE(u.DefZoom, 16);
    QCOMPARE(u.PromZiemi, 6392.5f);
    QCOMPARE(u.Marginesy, QMargins(10, 20, 30, 40));
    QCOMPARE(u.OtworzPoEksporcie, false);
    QCOMPARE(u.TypStopki, 2);
    QCOMPARE(u.StopkaStrony, (QStringList{"Zał. nr 1", "ul. Polna 3"}));
    // The file's rows replace the default table and are not merged into it: a merged one would
    // still span zooms 10 to 20.
    QCOMPARE(skale.MinZoom(), 16);
    QCOMPARE(skale.MaxZoom(), 18);
    QCOMPARE(skale.PrecyzjaZoomu(18), 6);
}

// States are 0 normal, 1 minimised and 2 maximised. An odLewej of 300 means that the new bounds
// were written, 5 that the old ones were left alone.
void TestUstawienia::umieszczenieOkna_data() {
    QTest::addColumn<int>("stanTeraz");
    QTest::addColumn<QString>("stan");
    QTest::addColumn<QString>("odLewej");
    QTest::newRow("normal stores bounds") << 0 << "0"
                                          << "300";
    QTest::newRow("minimised stored as normal, bounds kept") << 1 << "0"
                                                             << "5";
    QTest::newRow("maximised keeps last normal bounds") << 2 << "2"
                                                        << "5";
}

void TestUstawienia::umieszczenieOkna() {
    QFETCH(int, stanTeraz);
    // The file already holds bounds of an earlier normal window, and u.Okno differs from them in
    // each number. For a maximised window the width must thus stay 700, not become 900, or the
    // next start would have no normal size to return to.
    IniFile ini =
        iniZBajtow("[Okno]\r\nStan=0\r\nOdLewej=5\r\nOdGory=6\r\nSzer=700\r\nWys=500\r\n");
    Ustawienia u = Ustawienia::domyslne();
    u.Okno = QRect(300, 200, 900, 600);
    ZapiszUstawienia(ini, u, stanTeraz, SkaleMapy());
    QTEST(ini.czytajTekst("Okno", "Stan"), "stan");
    QTEST(ini.czytajTekst("Okno", "OdLewej"), "odLewej");
    QCOMPARE(ini.czytajInt("Okno", "Szer", 0), stanTeraz == 0 ? 900 : 700);

    // Next start: bounds first, then the state.
    SkaleMapy skale;
    const Ustawienia z = WczytajUstawienia(ini, Ustawienia::domyslne(), skale);
    // A minimised window comes back as normal, so the program does not start out of sight.
    QCOMPARE(z.Stan, stanTeraz == 2 ? 2 : 0);
}

void TestUstawienia::marginesy_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QMargins>("marginesy");
    QTest::newRow("four") << "1;2;3;4" << QMargins(1, 2, 3, 4);
    // Parts follow the QMargins order of left, top, right, bottom, and missing ones count as 0.
    QTest::newRow("two parts") << "10;20" << QMargins(10, 20, 0, 0);
    QTest::newRow("not numbers") << "a;b;c;d" << QMargins();
    QTest::newRow("extra parts ignored") << "1;2;3;4;5;6" << QMargins(1, 2, 3, 4);
    QTest::newRow("empty") << "" << QMargins();
    // 99999999999 exceeds the int maximum of 2147483647 and gives 0, like the empty third part.
    // Each part is judged alone, so -5 and 7 survive.
    QTest::newRow("beyond 32 bits") << "99999999999;-5;;7" << QMargins(0, -5, 0, 7);
}

void TestUstawienia::marginesy() {
    QFETCH(QString, tekst);
    QFETCH(QMargins, marginesy);
    QCOMPARE(TekstMarginesy(tekst), marginesy);
    const QMargins m = TekstMarginesy(tekst);
    // The margins are compared after the round trip, not the texts: "1;2;3;4;5;6" keeps four
    // values and could not come back as it was.
    QCOMPARE(TekstMarginesy(MarginesyTekst(m.left(), m.top(), m.right(), m.bottom())), m);
}

void TestUstawienia::stopka_data() {
    QTest::addColumn<QStringList>("linie");
    QTest::addColumn<QString>("zapisany");
    QTest::addColumn<QStringList>("odczytane");
    QTest::newRow("two lines") << QStringList{"A", "B"} << "A¦B" << QStringList{"A", "B"};
    // Two separators in a row stand for the blank line, so reading must not drop empty parts in
    // the middle.
    QTest::newRow("blank line inside survives")
        << QStringList{"A", "", "B"} << "A¦¦B" << QStringList{"A", "", "B"};
    QTest::newRow("blank lines at the ends go")
        << QStringList{"", "  A", "B ", ""} << "A¦B" << QStringList{"A", "B"};
    // Empty text has to give an empty list, whereas a plain split would give a list with one empty
    // line.
    QTest::newRow("empty") << QStringList{} << "" << QStringList{};
}

void TestUstawienia::stopka() {
    QFETCH(QStringList, linie);
    QFETCH(QString, zapisany);
    QCOMPARE(StopkaNaTekst(linie), zapisany);
    QTEST(TekstNaStopke(zapisany), "odczytane");
}

void TestUstawienia::liczbyRzeczywiste_data() {
    QTest::addColumn<QByteArray>("wartosc");
    QTest::addColumn<float>("promien");
    // Both separators are read whatever the locale, so a file can move between machines. 6400.25
    // is exact in binary, so no rounding blurs the comparison.
    QTest::newRow("Windows regional comma") << QByteArray("6400,25") << 6400.25f;
    QTest::newRow("decimal point") << QByteArray("6400.25") << 6400.25f;
    QTest::newRow("unreadable") << QByteArray("duzo") << 6392.5f;
    // 1e300 is a valid double but far above the float maximum of about 3.4e38. The default is
    // kept, where a bare conversion would leave no usable radius.
    QTest::newRow("beyond a 32-bit float") << QByteArray("1e300") << 6392.5f;
}

void TestUstawienia::liczbyRzeczywiste() {
    QFETCH(QByteArray, wartosc);
    SkaleMapy skale;
    // The value ends the text without a line break, so the last line must be read even when it is
    // not terminated.
    const Ustawienia u = WczytajUstawienia(iniZBajtow("[Opcje]\r\nPromZiemi=" + wartosc),
                                           Ustawienia::domyslne(), skale);
    QTEST(u.PromZiemi, "promien");
    // A 32-bit value is written with the digits of its 32-bit form.
    QCOMPARE(IniFile::tekstRzeczywisty(double(52.4f), u','), QStringLiteral("52,4000015258789"));
}

QTEST_GUILESS_MAIN(TestUstawienia)
#include "tst_ustawienia.moc"
