#include "map/skalemapy.h"
#include "map/szablonyurl.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/inifile.h"
#include "shell/tekst.h"
#include "shell/ustawienia.h"
#include "testsupport.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The window bounds handed in as the default. The numbers reappear as OdLewej=10, OdGory=20,
// Szer=1227 and Wys=720 in a first save, and as the bounds expected wherever a file gives none or
// gives bad ones.
const QRect kBiezace(10, 20, 1227, 720);

// Builds the defaults first and lets the file override them, so a key missing from ini comes out
// as its default. Pass another okno when a test must tell bounds read from the file from the
// default ones.
Konfiguracja wczytana(const IniFile &ini, const QRect &okno = kBiezace) {
    Konfiguracja k;
    k.wczytaj(ini, Konfiguracja::domyslne(okno));
    return k;
}

} // namespace

class TestKonfiguracja : public QObject {
    Q_OBJECT
private slots:
    void uslugiMapowe();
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
    void liczbySpozaZakresu_data();
    void liczbySpozaZakresu();
    void punktDomyslny_data();
    void punktDomyslny();
    void ostatniArkuszUslugi_data();
    void ostatniArkuszUslugi();
    void ostatniePliki_data();
    void ostatniePliki();
    void ostatnieWPliku();
    void odwzorowanie();
    void geodezja();
    void antenyNaArkuszu();
    void laboratorium();
    void wydruk_data();
    void wydruk();
    void wydrukZapisOdczyt();
    void pierscienie_data();
    void pierscienie();
    void naEkranie_data();
    void naEkranie();
};

// An empty INI leaves the defaults alone in charge, so this is the reference list for them. A
// changed default has to be changed here, in the first-save text below and in the tables that
// expect a fallback such as 6392.5 or 17.
void TestKonfiguracja::pierwszeUruchomienie() {
    const Konfiguracja k = wczytana(IniFile());
    const Ustawienia &u = k.Opcje;
    const SkaleMapy &skale = k.Skale;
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

void TestKonfiguracja::pierwszyZapisPiszeWszystko() {
    const Konfiguracja k = wczytana(IniFile());
    const Ustawienia &u = k.Opcje;
    IniFile ini;
    // Keeps the default locale so that it can be put back straight after the save. Restoring it
    // before the comparisons matters, because a failing QCOMPARE leaves the function at once and
    // the Polish locale would then reach later tests.
    const QLocale przed;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    k.zapisz(ini, 0);
    QLocale::setDefault(przed);
    const QString tekst = QString::fromLatin1(ini.naBajty());
    // The exact text of a first save, in order: sections, keys and number formats. Under the
    // Polish locale the radius is written with a comma, 6392,5. In the scale rows the first number
    // doubles with each zoom level, from 1250 at 10 to 1280000 at 20.
    const QStringList oczekiwane = {"[Okno]",         "Stan=0",
                                    "OdLewej=10",     "OdGory=20",
                                    "Szer=1227",      "Wys=720",
                                    "[Interfejs]",    "AE1Width=327",
                                    "SD2DefExt=.jpg", "PokazInfo=1",
                                    "[Firma]",        "Nazwa=",
                                    "[Opcje]",        "DefMapaURL=" + SzablonyURL().constFirst(),
                                    "DefWspolN=52",   "DefWspolE=20",
                                    "DefZoom=17",     "PromZiemi=6392,5",
                                    "[Ramka]",        "Marginesy=0;0;0;0",
                                    "[SkaleMapy]",    "10=1250;7",
                                    "11=2500;7",      "12=5000;7",
                                    "13=10000;7",     "14=20000;7",
                                    "15=40000;7",     "16=80000;7",
                                    "17=160000;7",    "18=320000;7",
                                    "19=640000;7",    "20=1280000;7",
                                    "[EksportDoXLS]", "OtworzPoEksporcie=1",
                                    "TypStopki=1"};
    // Only the first lines are compared as a block, since the footer text that follows is long.
    // value() gives an empty string when the line is missing, so a short file fails the prefix
    // check instead of reading out of bounds.
    const QStringList linie = tekst.split(QStringLiteral("\r\n"));
    QCOMPARE(linie.mid(0, oczekiwane.size()), oczekiwane);
    QVERIFY(linie.value(oczekiwane.size()).startsWith("StopkaStrony="));

    // And it reads back as the same settings.
    const Konfiguracja z = wczytana(ini, QRect());
    // The empty rectangle passed as the default makes this check count: kBiezace can now come only
    // from the saved keys.
    QCOMPARE(z.Opcje.Okno, kBiezace);
    QCOMPARE(z.Opcje.StopkaStrony, u.StopkaStrony);
    QCOMPARE(z.Skale.wiersze(), k.Skale.wiersze());
}

// The map services: the shipped three on a first run, edited ones kept through a save, bad entries
// dropped with a note, an emptied list staying empty.
void TestKonfiguracja::uslugiMapowe() {
    const Konfiguracja k = wczytana(IniFile());
    const QList<WpisUslugi> &d = k.Opcje.UslugiMapowe;
    QCOMPARE(d.size(), 3);
    QCOMPARE(d[0].Wzor, QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    QCOMPARE(d[0].Rodzaj, QStringLiteral("XYZ"));
    QVERIFY(!d[0].Atrybucja.isEmpty());
    QCOMPARE(d[1].Rodzaj, QStringLiteral("WMTS"));
    QVERIFY(d[1].Wzor.startsWith(QStringLiteral("https://mapy.geoportal.gov.pl/")));
    QCOMPARE(d[2].Rodzaj, QStringLiteral("WMS"));

    Konfiguracja zmieniona = k;
    // The name and the attribution hold semicolons and Polish letters, and the template holds
    // braces and a minus sign. All must survive the trip through bytes, so the comparison uses a
    // second IniFile filled from ini.naBajty().
    zmieniona.Opcje.UslugiMapowe = {{QStringLiteral("Własna; z ąę"), QStringLiteral("TMS"), 512,
                                     QStringLiteral("http://h/{z}/{x}/{-y}.png"),
                                     QStringLiteral("© ktoś; ktoś inny")}};
    IniFile ini;
    zmieniona.zapisz(ini, 0);
    IniFile zPliku;
    zPliku.wczytajBajty(ini.naBajty());
    QCOMPARE(wczytana(zPliku).Opcje.UslugiMapowe, zmieniona.Opcje.UslugiMapowe);

    // ini still holds the service saved above, so this save has to get rid of it. The empty list
    // must also be told apart from a file that never had the section, otherwise the three default
    // services would come back.
    zmieniona.Opcje.UslugiMapowe.clear();
    zmieniona.zapisz(ini, 0);
    zPliku.wczytajBajty(ini.naBajty());
    QCOMPARE(wczytana(zPliku).Opcje.UslugiMapowe, QList<WpisUslugi>());

    // Three entries, one fault in each of the first two: A has tile size 300, B has the kind KML.
    // C is kept although it names no tile size, which becomes 256, and although its kind is in
    // lower case, which is read as WMS.
    IniFile zle;
    zle.wczytajBajty("[UslugiMapowe]\r\nNazwa1=A\r\nRodzaj1=XYZ\r\nKafel1=300\r\n"
                     "Wzor1=http://a/{z}/{x}/{y}\r\nNazwa2=B\r\nRodzaj2=KML\r\n"
                     "Wzor2=http://b\r\nNazwa3=C\r\nRodzaj3=wms\r\nWzor3=http://c/wms\r\n");
    QStringList uwagi;
    const Ustawienia u = WczytajUstawienia(zle, Ustawienia::domyslne(), &uwagi);
    QCOMPARE(u.UslugiMapowe.size(), 1);
    QCOMPARE(u.UslugiMapowe[0].Nazwa, QStringLiteral("C"));
    QCOMPARE(u.UslugiMapowe[0].Rodzaj, QStringLiteral("WMS"));
    QCOMPARE(u.UslugiMapowe[0].Kafel, 256);
    // One remark for each dropped entry, in file order, and the remark names the entry so that the
    // user can find it.
    QCOMPARE(uwagi.size(), 2);
    QVERIFY(uwagi[0].contains(QStringLiteral("„A”")));
}

void TestKonfiguracja::plikWindows() {
    const Konfiguracja k = wczytana(IniFile(QStringLiteral(ORVELLO_TEST_DATA "/ini/windows.ini")));
    const Ustawienia &u = k.Opcje;
    const SkaleMapy &skale = k.Skale;
    QCOMPARE(u.Okno, QRect(120, 80, 1227, 720));
    QCOMPARE(u.Stan, 2);
    QCOMPARE(u.AE1Width, 400);
    QCOMPARE(u.SD2DefExt, QStringLiteral(".png"));
    QCOMPARE(u.PokazInfo, false);
    QCOMPARE(u.NazwaFirmy, QStringLiteral("Pracownia Pomiarów Łódź"));
    QVERIFY(u.DefWspolN == 52.4000015258789); // every digit of the older program's float
    QCOMPARE(u.DefWspolE, 19.5f);
    QCOMPARE(u.DefZoom, 16);
    QCOMPARE(u.PromZiemi, 6392.5f);
    QCOMPARE(u.Marginesy, QMargins(10, 20, 30, 40));
    QCOMPARE(u.OtworzPoEksporcie, false);
    QCOMPARE(u.TypStopki, 2);
    QCOMPARE(u.StopkaStrony, (QStringList{"Zał. nr 1", "ul. Polna 3"}));
    QCOMPARE(skale.MinZoom(), 16);
    QCOMPARE(skale.MaxZoom(), 18);
    QCOMPARE(skale.PrecyzjaZoomu(18), 6);
}

// Both expected values are text because they are compared with what stands in the file, before any
// conversion to a number.
void TestKonfiguracja::umieszczenieOkna_data() {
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

void TestKonfiguracja::umieszczenieOkna() {
    QFETCH(int, stanTeraz);
    // The file holds bounds that differ in every number from those in k, so the result tells which
    // ones were kept. Only state 0 overwrites them, giving 300 and 900. States 1 and 2 leave 5 and
    // 700, as a minimised or maximised window has no normal bounds worth storing.
    IniFile ini =
        iniZBajtow("[Okno]\r\nStan=0\r\nOdLewej=5\r\nOdGory=6\r\nSzer=700\r\nWys=500\r\n");
    Konfiguracja k;
    k.Opcje.Okno = QRect(300, 200, 900, 600);
    k.zapisz(ini, stanTeraz);
    QTEST(ini.czytajTekst("Okno", "Stan"), "stan");
    QTEST(ini.czytajTekst("Okno", "OdLewej"), "odLewej");
    QCOMPARE(ini.czytajInt("Okno", "Szer", 0), stanTeraz == 0 ? 900 : 700);

    // Next start: bounds first, then the state.
    QCOMPARE(wczytana(ini).Opcje.Stan, stanTeraz == 2 ? 2 : 0);
}

// The parts stand in the order left, top, right, bottom, as in the QMargins constructor.
void TestKonfiguracja::marginesy_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QMargins>("marginesy");
    QTest::newRow("four") << "1;2;3;4" << QMargins(1, 2, 3, 4);
    // Missing parts count as 0, so a short text still gives its leading margins.
    QTest::newRow("two parts") << "10;20" << QMargins(10, 20, 0, 0);
    QTest::newRow("not numbers") << "a;b;c;d" << QMargins();
    QTest::newRow("extra parts ignored") << "1;2;3;4;5;6" << QMargins(1, 2, 3, 4);
    QTest::newRow("empty") << "" << QMargins();
    // Each part is judged by itself: the first does not fit an int and becomes 0, -5 is kept, the
    // blank becomes 0 and 7 is read. One bad part does not discard the others.
    QTest::newRow("beyond 32 bits") << "99999999999;-5;;7" << QMargins(0, -5, 0, 7);
}

void TestKonfiguracja::marginesy() {
    QFETCH(QString, tekst);
    QFETCH(QMargins, marginesy);
    QCOMPARE(TekstMarginesy(tekst), marginesy);
    // The round trip starts from the parsed margins, not from the text, because a text such as
    // 1;2;3;4;5;6 is not what would be written back.
    const QMargins m = TekstMarginesy(tekst);
    QCOMPARE(TekstMarginesy(MarginesyTekst(m.left(), m.top(), m.right(), m.bottom())), m);
}

void TestKonfiguracja::stopka_data() {
    QTest::addColumn<QStringList>("linie");
    QTest::addColumn<QString>("zapisany");
    QTest::addColumn<QStringList>("odczytane");
    QTest::newRow("two lines") << QStringList{"A", "B"} << "A¦B" << QStringList{"A", "B"};
    // An empty line between two others gives two separators in a row, and reading must not
    // collapse them.
    QTest::newRow("blank line inside survives")
        << QStringList{"A", "", "B"} << "A¦¦B" << QStringList{"A", "", "B"};
    // Two things happen on writing: empty lines at either end are dropped, and spaces around the
    // remaining lines are trimmed, so "  A" is stored as A and "B " as B.
    QTest::newRow("blank lines at the ends go")
        << QStringList{"", "  A", "B ", ""} << "A¦B" << QStringList{"A", "B"};
    QTest::newRow("empty") << QStringList{} << "" << QStringList{};
}

void TestKonfiguracja::stopka() {
    QFETCH(QStringList, linie);
    QFETCH(QString, zapisany);
    QCOMPARE(StopkaNaTekst(linie), zapisany);
    QTEST(TekstNaStopke(zapisany), "odczytane");
}

void TestKonfiguracja::liczbyRzeczywiste_data() {
    QTest::addColumn<QByteArray>("wartosc");
    QTest::addColumn<float>("promien");
    QTest::newRow("Windows regional comma") << QByteArray("6400,25") << 6400.25f;
    QTest::newRow("decimal point") << QByteArray("6400.25") << 6400.25f;
    QTest::newRow("unreadable") << QByteArray("duzo") << 6392.5f;
    // 1e300 is a finite double but overflows a float. It has to be refused before narrowing, or
    // the radius would turn into infinity.
    QTest::newRow("beyond a 32-bit float") << QByteArray("1e300") << 6392.5f;
}

void TestKonfiguracja::liczbyRzeczywiste() {
    QFETCH(QByteArray, wartosc);
    // The value ends the file without a line break, so the last line must be read without one too.
    const Konfiguracja k = wczytana(iniZBajtow("[Opcje]\r\nPromZiemi=" + wartosc));
    QTEST(k.Opcje.PromZiemi, "promien");
    QCOMPARE(k.odniesienie({}, {}).PromZiemi, k.Opcje.PromZiemi);
    // A 32-bit value is written with the digits of its 32-bit form.
    QCOMPARE(Liczby::rzeczywistaTekst(double(52.4f), u','), QStringLiteral("52,4000015258789"));
}

void TestKonfiguracja::liczbySpozaZakresu_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<float>("promien");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("szerokosc"); // DefWspolN
    QTest::addColumn<int>("uwag");
    QTest::newRow("normal") << QByteArray(
                                   "[Opcje]\r\nPromZiemi=6371\r\nDefZoom=12\r\nDefWspolN=-33.5")
                            << 6371.0f << 12 << -33.5 << 0;
    QTest::newRow("radius 0") << QByteArray("[Opcje]\r\nPromZiemi=0") << 6392.5f << 17 << 52.0 << 1;
    QTest::newRow("negative radius")
        << QByteArray("[Opcje]\r\nPromZiemi=-6392,5") << 6392.5f << 17 << 52.0 << 1;
    QTest::newRow("radius NaN text")
        << QByteArray("[Opcje]\r\nPromZiemi=NaN") << 6392.5f << 17 << 52.0 << 1;
    QTest::newRow("radius 1e308") << QByteArray("[Opcje]\r\nPromZiemi=1e308") << 6392.5f << 17
                                  << 52.0 << 1;
    QTest::newRow("radius 1e7") << QByteArray("[Opcje]\r\nPromZiemi=1e7") << 6392.5f << 17 << 52.0
                                << 1;
    QTest::newRow("zoom 0 and negative latitude beyond the pole")
        << QByteArray("[Opcje]\r\nDefZoom=0\r\nDefWspolN=-90.5") << 6392.5f << 17 << 52.0 << 2;
    QTest::newRow("negative zoom, latitude at the pole")
        << QByteArray("[Opcje]\r\nDefZoom=-4\r\nDefWspolN=90") << 6392.5f << 17 << 90.0 << 1;
    QTest::newRow("longitude, width, window and footer kind")
        << QByteArray("[Okno]\r\nSzer=0\r\nWys=-5\r\n[Interfejs]\r\nAE1Width=-1\r\n"
                      "[Opcje]\r\nDefWspolE=181\r\n[EksportDoXLS]\r\nTypStopki=3")
        << 6392.5f << 17 << 52.0 << 5;
}

// A hand-edited settings file: what the geometry computes with stays in its range.
void TestKonfiguracja::liczbySpozaZakresu() {
    QFETCH(QByteArray, plik);
    const Konfiguracja k = wczytana(iniZBajtow(plik));
    QTEST(k.Opcje.PromZiemi, "promien");
    QTEST(k.Opcje.DefZoom, "zoom");
    QTEST(k.Opcje.DefWspolN, "szerokosc");
    QCOMPARE(k.odniesienie({}, {}).PromZiemi, k.Opcje.PromZiemi);
    // These fields need no column, because in each row they are either absent or out of range and
    // so end at their defaults.
    QCOMPARE(k.Opcje.DefWspolE, 20.0f);
    QCOMPARE(k.Opcje.Okno, kBiezace);
    QCOMPARE(k.Opcje.AE1Width, 327);
    QCOMPARE(k.Opcje.TypStopki, 1);
    QTEST(int(k.UwagiOdczytu.size()), "uwag");
    // Each remark must say that another value was taken in place of the bad one, not just that
    // something was wrong.
    for (const QString &u : k.UwagiOdczytu)
        QVERIFY2(u.contains(QStringLiteral("przyjęto")), qPrintable(u));
}

void TestKonfiguracja::punktDomyslny_data() {
    QTest::addColumn<QByteArray>("wPliku");
    QTest::addColumn<double>("stopnie");   // exactly
    QTest::addColumn<QString>("zapisane"); // written back in a Polish locale
    QTest::addColumn<QString>("wProjekcie");
    QTest::newRow("decimal degrees as typed")
        << QByteArray("52.2297222") << 52.2297222 << "52,2297222"
        << "52°13'47.00\"";
    QTest::newRow("degrees, minutes and seconds typed")
        << QByteArray("52,2297222222222") << 52.2297222222222 << "52,2297222222222"
        << "52°13'47.00\"";
    QTest::newRow("older file: the float of 52.2297222")
        << QByteArray("52,2297210693359") << 52.2297210693359 << "52,2297210693359"
        << "52°13'47.00\"";
    QTest::newRow("older file: a whole degree") << QByteArray("52.0") << 52.0 << "52"
                                                << "52°0'0.00\"";
    QTest::newRow("a hundredth of a second below half")
        << QByteArray("50.0000013") << 50.0000013 << "50,0000013"
        << "50°0'0.00\"";
    QTest::newRow("southern") << QByteArray("-33,5") << -33.5 << "-33,5"
                              << "-34°30'0.00\"";
}

// The default reference point keeps what was typed: the file's digits are read in double
// precision, written back unchanged (through the older program's comma as well), and a new
// project, or one without its own point, gets it to the hundredth of a second that was meant.
void TestKonfiguracja::punktDomyslny() {
    QFETCH(QByteArray, wPliku);
    QFETCH(double, stopnie);
    const Konfiguracja k = wczytana(iniZBajtow("[Opcje]\r\nDefWspolN=" + wPliku));
    QVERIFY2(k.Opcje.DefWspolN == stopnie, qPrintable(QString::number(k.Opcje.DefWspolN, 'g', 17)));
    QVERIFY(k.UwagiOdczytu.isEmpty());

    IniFile ini;
    const QLocale przed;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const auto przywroc = qScopeGuard([&przed] { QLocale::setDefault(przed); });
    k.zapisz(ini, 0);
    QTEST(ini.czytajTekst("Opcje", "DefWspolN"), "zapisane");
    IniFile zPliku;
    zPliku.wczytajBajty(ini.naBajty());
    QVERIFY(wczytana(zPliku).Opcje.DefWspolN == stopnie);

    Dokument d(k);
    d.NowyProjekt();
    QTEST(WspolrzednaTekst(d.WspolN()), "wProjekcie");
    QCOMPARE(WspolrzednaTekst(d.WspolE()), QStringLiteral("20°0'0.00\""));
    QTemporaryDir dir;
    const QString plik = dir.filePath("bez_punktu.velm");
    QVERIFY(zapiszPlik(plik, "[Dane]\r\nZoom=15\r\n"));
    Dokument z(k);
    QVERIFY(WczytajProjekt(z, plik).wczytany);
    QTEST(WspolrzednaTekst(z.WspolN()), "wProjekcie");
}

void TestKonfiguracja::ostatniArkuszUslugi_data() {
    QTest::addColumn<QByteArray>("wPliku");
    QTest::addColumn<QString>("usluga");
    QTest::addColumn<QSize>("rozmiar");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("uwag");
    QTest::newRow("none: nothing remembered") << QByteArray() << "" << QSize() << 0 << 0;
    QTest::newRow("as written")
        << QByteArray("[ArkuszZUslugi]\r\nUsluga=Ortofotomapa (WMS)\r\nSzer=640\r\nWys=480\r\n"
                      "Zoom=15")
        << "Ortofotomapa (WMS)" << QSize(640, 480) << 15 << 0;
    QTest::newRow("no size, zoom unreadable")
        << QByteArray("[ArkuszZUslugi]\r\nUsluga=OpenStreetMap\r\nSzer=0\r\nZoom=xx")
        << "OpenStreetMap" << QSize(1000, 800) << 17 << 2;
}

// What the dialog of a sheet from a map service was last accepted with: read, written back under
// the same keys, and nothing written while there is nothing.
void TestKonfiguracja::ostatniArkuszUslugi() {
    QFETCH(QByteArray, wPliku);
    const Konfiguracja k = wczytana(iniZBajtow(wPliku));
    const OstatniArkuszUslugi &a = k.Opcje.ArkuszUslugi;
    QTEST(a.Usluga, "usluga");
    QTEST(a.Rozmiar, "rozmiar");
    QTEST(a.Zoom, "zoom");
    QTEST(int(k.UwagiOdczytu.size()), "uwag");
    IniFile ini;
    k.zapisz(ini, 0);
    QCOMPARE(ini.czySekcja("ArkuszZUslugi"), !a.Usluga.isEmpty());
    IniFile zPliku;
    zPliku.wczytajBajty(ini.naBajty());
    QCOMPARE(wczytana(zPliku).Opcje.ArkuszUslugi, a);
}

void TestKonfiguracja::ostatniePliki_data() {
    QTest::addColumn<QStringList>("przed");
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QStringList>("po");
    QTest::newRow("first") << QStringList{} << "/a.velm" << QStringList{"/a.velm"};
    QTest::newRow("new goes first") << QStringList{"/a.velm", "/b.velm"} << "/c.velm"
                                    << QStringList{"/c.velm", "/a.velm", "/b.velm"};
    QTest::newRow("reopened moves up, once")
        << QStringList{"/a.velm", "/b.velm", "/c.velm"} << "/b.velm"
        << QStringList{"/b.velm", "/a.velm", "/c.velm"};
    // The paths are compared after normalising: /p/x/../a.velm is /p/a.velm, so the entry moves
    // instead of appearing twice, and it is stored in the short form.
    QTest::newRow("same file by another path")
        << QStringList{"/p/a.velm", "/b.velm"} << "/p/x/../a.velm"
        << QStringList{"/p/a.velm", "/b.velm"};
    // The list holds at most eight entries. Adding a ninth keeps /1.velm to /7.velm behind the new
    // file and drops /8.velm, the one at the end.
    QStringList osiem, poOsmiu{"/nowy.velm"};
    for (int i = 1; i <= 8; ++i)
        osiem << QStringLiteral("/%1.velm").arg(i);
    poOsmiu << osiem.mid(0, 7);
    QTest::newRow("the oldest falls off") << osiem << "/nowy.velm" << poOsmiu;
}

void TestKonfiguracja::ostatniePliki() {
    QFETCH(QStringList, przed);
    QFETCH(QString, plik);
    QTEST(DodajOstatni(przed, plik), "po");
}

// The list goes into its own section and back in the same order; a hand-edited section with gaps,
// blanks and repeats reads as a clean list, and an empty list leaves no section behind.
void TestKonfiguracja::ostatnieWPliku() {
    Konfiguracja k = wczytana(IniFile());
    k.Opcje.Ostatnie = {"/b.velm", "/a.velm"};
    IniFile ini;
    k.zapisz(ini, 0);
    // The keys are numbered from 1 in list order, so the most recent file is Plik1.
    QVERIFY(ini.naBajty().contains("[Ostatnie]\r\nPlik1=/b.velm\r\nPlik2=/a.velm\r\n"));
    QCOMPARE(wczytana(ini).Opcje.Ostatnie, (QStringList{"/b.velm", "/a.velm"}));

    // Plik2 is missing, Plik3 is blank and Plik5 repeats Plik1, yet Plik4 is still found, so a gap
    // does not end the reading. Plik99 is not taken up although its path is new.
    const Konfiguracja reczna =
        wczytana(iniZBajtow("[Ostatnie]\r\nPlik1=/x.velm\r\nPlik3=  \r\nPlik4=/y.velm\r\n"
                            "Plik5=/x.velm\r\nPlik99=/z.velm\r\n"));
    QCOMPARE(reczna.Opcje.Ostatnie, (QStringList{"/x.velm", "/y.velm"}));

    // ini already has the section from the save above, so the save must remove it. Leaving it
    // would bring the old files back at the next start.
    k.Opcje.Ostatnie.clear();
    k.zapisz(ini, 0);
    QVERIFY(!ini.czySekcja(QStringLiteral("Ostatnie")));
}

// The projection and the tile sizes: kept through a save, a hand-edited line that is not
// "256|512;template" dropped with a note. A settings file without the key (a new one, the
// Windows program's) places new sheets in Web Mercator; one that says WebMercator=0 keeps the
// table.
void TestKonfiguracja::odwzorowanie() {
    QVERIFY(wczytana(iniZBajtow("[Opcje]\r\nDefZoom=17\r\n")).Opcje.WebMercator);
    QVERIFY(wczytana(iniZBajtow("[Odwzorowanie]\r\nKafel1=512;https://a/<zoom>\r\n"))
                .Opcje.WebMercator);
    QVERIFY(!wczytana(iniZBajtow("[Odwzorowanie]\r\nWebMercator=0\r\n")).Opcje.WebMercator);
    Konfiguracja k = wczytana(IniFile());
    QVERIFY(k.Opcje.WebMercator);
    k.Opcje.WebMercator = false;
    IniFile tabela;
    k.zapisz(tabela, 0);
    QVERIFY(!wczytana(tabela).Opcje.WebMercator);
    QCOMPARE(k.Opcje.KafelSzablonu(QStringLiteral("https://a/<zoom>")), 256);
    k.Opcje.WebMercator = true;
    k.Opcje.KafleSzablonow = {{QStringLiteral("https://a/?x=1;y=<zoom>"), 512}};
    IniFile ini;
    k.zapisz(ini, 0);
    QVERIFY(ini.naBajty().contains(
        "[Odwzorowanie]\r\nWebMercator=1\r\nKafel1=512;https://a/?x=1;y=<zoom>\r\n"));
    const Konfiguracja odczytana = wczytana(ini);
    QVERIFY(odczytana.Opcje.WebMercator);
    QCOMPARE(odczytana.Opcje.KafleSzablonow, k.Opcje.KafleSzablonow);
    QVERIFY(odczytana.UwagiOdczytu.isEmpty());

    const Konfiguracja reczna = wczytana(
        iniZBajtow("[Odwzorowanie]\r\nWebMercator=1\r\nKafel1=300;https://b\r\nKafel2=512\r\n"
                   "Kafel3=512;https://c\r\n"));
    QCOMPARE(reczna.Opcje.KafleSzablonow,
             (QList<QPair<QString, int>>{{QStringLiteral("https://c"), 512}}));
    QCOMPARE(reczna.UwagiOdczytu.size(), 2);
}

// The exact geodesy for new projects and the points window's grid columns: off in a settings
// file without the section (the Windows program's), kept through a save; a new document takes
// the geodesy from them.
void TestKonfiguracja::geodezja() {
    Konfiguracja k = wczytana(IniFile());
    QVERIFY(!k.Opcje.GeodezjaWGS84);
    QVERIFY(!k.Opcje.KolumnyPL1992);
    QVERIFY(!k.Opcje.KolumnyPL2000);
    k.Opcje.GeodezjaWGS84 = true;
    k.Opcje.KolumnyPL2000 = true;
    IniFile ini;
    k.zapisz(ini, 0);
    QVERIFY(
        ini.naBajty().contains("[Geodezja]\r\nWGS84=1\r\nKolumnyPL1992=0\r\nKolumnyPL2000=1\r\n"));
    const Konfiguracja odczytana = wczytana(ini);
    QVERIFY(odczytana.Opcje.GeodezjaWGS84);
    QVERIFY(!odczytana.Opcje.KolumnyPL1992);
    QVERIFY(odczytana.Opcje.KolumnyPL2000);

    Dokument d(odczytana);
    d.NowyProjekt();
    QVERIFY(d.GeodezjaWGS84());
    QVERIFY(d.odniesienie().Wgs84);
    QVERIFY(!d.Zmiany());
}

// What the sheet shows of the antennas: off without the section, each kept through a save.
void TestKonfiguracja::antenyNaArkuszu() {
    Konfiguracja k = wczytana(IniFile());
    QVERIFY(!k.Opcje.PokazSektory);
    QVERIFY(!k.Opcje.PokazMaksima);
    k.Opcje.PokazMaksima = true;
    IniFile ini;
    k.zapisz(ini, 0);
    QVERIFY2(ini.naBajty().contains("[Anteny]\r\nPokazSektory=0\r\nPokazMaksima=1\r\n"),
             ini.naBajty().constData());
    Konfiguracja odczytana = wczytana(ini);
    QVERIFY(!odczytana.Opcje.PokazSektory);
    QVERIFY(odczytana.Opcje.PokazMaksima);
    odczytana.Opcje.PokazSektory = true;
    odczytana.Opcje.PokazMaksima = false;
    odczytana.zapisz(ini, 0);
    QVERIFY(wczytana(ini).Opcje.PokazSektory);
    QVERIFY(!wczytana(ini).Opcje.PokazMaksima);
}

// The laboratory's defaults of new projects: no section while none is set (a settings file of
// the Windows program stays as it was), the text kept through a save, gone once cleared.
void TestKonfiguracja::laboratorium() {
    Konfiguracja k = wczytana(IniFile());
    QVERIFY(k.Opcje.Laboratorium.isEmpty() && k.Opcje.NrAkredytacji.isEmpty() &&
            k.Opcje.Wykonali.isEmpty());
    IniFile ini;
    k.zapisz(ini, 0);
    const QByteArray bez = ini.naBajty();
    QVERIFY(!bez.contains("[Laboratorium]"));

    k.Opcje.Laboratorium = QStringLiteral("Laboratorium \"Pole\" & <EM>; nr=2");
    k.Opcje.Wykonali = QStringLiteral("Łukasz Żółć");
    k.zapisz(ini, 0);
    QVERIFY(
        ini.naBajty().contains(cp1250("[Laboratorium]\r\nNazwa=Laboratorium \"Pole\" & "
                                      "<EM>; nr=2\r\nNrAkredytacji=\r\nWykonali=Łukasz Żółć\r\n")));
    const Konfiguracja odczytana = wczytana(ini);
    QCOMPARE(odczytana.Opcje.Laboratorium, k.Opcje.Laboratorium);
    QCOMPARE(odczytana.Opcje.NrAkredytacji, QString());
    QCOMPARE(odczytana.Opcje.Wykonali, k.Opcje.Wykonali);

    k.Opcje.Laboratorium.clear();
    k.Opcje.Wykonali.clear();
    k.zapisz(ini, 0);
    QCOMPARE(ini.naBajty(), bez);
}

// Section [Wydruk] as a hand may have written it: each choice read, a value that is none of the
// choices the default with a note; no section at all is the print's own defaults.
void TestKonfiguracja::wydruk_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<bool>("a3");
    QTest::addColumn<bool>("pionowa");
    QTest::addColumn<int>("skala");
    QTest::addColumn<int>("uklad");
    QTest::addColumn<QString>("pierscienie");
    QTest::addColumn<bool>("pdfA");
    QTest::addColumn<int>("uwag");
    QTest::newRow("no section: defaults") << QByteArray("[Opcje]\r\nDefZoom=15\r\n") << false
                                          << false << 0 << 2000 << "" << false << 0;
    QTest::newRow("every key")
        << QByteArray("[Wydruk]\r\nPapier=a3\r\nOrientacja=Pionowa\r\nSkala=7500\r\n"
                      "Uklad=1992\r\nPierscienie=200;50 100\r\nPDFA=1\r\n")
        << true << true << 7500 << 1992 << "50, 100, 200" << true << 0;
    QTest::newRow("no grid columns")
        << QByteArray("[Wydruk]\r\nUklad=0\r\n") << false << false << 0 << 0 << "" << false << 0;
    QTest::newRow("unknown choices keep the defaults")
        << QByteArray("[Wydruk]\r\nPapier=Letter\r\nOrientacja=skos\r\nUklad=1965\r\n"
                      "Pierscienie=50, sto\r\n")
        << false << false << 0 << 2000 << "" << false << 4;
    QTest::newRow("scale out of range") << QByteArray("[Wydruk]\r\nSkala=-5\r\n") << false << false
                                        << 0 << 2000 << "" << false << 1;
}

void TestKonfiguracja::wydruk() {
    QFETCH(QByteArray, plik);
    IniFile ini;
    ini.wczytajBajty(plik);
    const Konfiguracja k = wczytana(ini);
    const OpcjeWydruku &w = k.Opcje.Wydruk;
    QTEST(w.A3, "a3");
    QTEST(w.Pionowa, "pionowa");
    QTEST(w.Skala, "skala");
    QTEST(w.Uklad, "uklad");
    QTEST(PierscienieNaTekst(w.Pierscienie), "pierscienie");
    QTEST(w.PdfA, "pdfA");
    QTEST(int(k.UwagiOdczytu.size()), "uwag");
}

// What was chosen reads back as chosen, under readable keys.
void TestKonfiguracja::wydrukZapisOdczyt() {
    Konfiguracja k = wczytana(IniFile());
    QCOMPARE(k.Opcje.Wydruk, OpcjeWydruku{});
    OpcjeWydruku &w = k.Opcje.Wydruk;
    w.A3 = true;
    w.Pionowa = true;
    w.Skala = 2500;
    w.Uklad = 0;
    w.Pierscienie = {50, 100, 200};
    w.PdfA = true;
    IniFile ini;
    k.zapisz(ini, 0);
    QVERIFY2(ini.naBajty().contains("[Wydruk]\r\nPapier=A3\r\nOrientacja=pionowa\r\nSkala=2500"
                                    "\r\nUklad=0\r\nPierscienie=50, 100, 200\r\nPDFA=1\r\n"),
             ini.naBajty().constData());
    const Konfiguracja odczytana = wczytana(ini);
    QCOMPARE(odczytana.Opcje.Wydruk, w);
    QVERIFY(odczytana.UwagiOdczytu.isEmpty());
    // And back to the defaults: the defaults again, not what the file held before.
    k.Opcje.Wydruk = {};
    k.zapisz(ini, 0);
    QCOMPARE(wczytana(ini).Opcje.Wydruk, OpcjeWydruku{});
}

void TestKonfiguracja::pierscienie_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("metry"); // as written back; with an error: empty
    QTest::addColumn<QString>("blad");  // a part of the reason; empty: accepted
    QTest::newRow("empty: no rings") << ""
                                     << ""
                                     << "";
    QTest::newRow("blanks only") << "  "
                                 << ""
                                 << "";
    QTest::newRow("commas") << "50, 100, 200"
                            << "50, 100, 200"
                            << "";
    QTest::newRow("sorted, repeats once") << "200;50 100,50"
                                          << "50, 100, 200"
                                          << "";
    QTest::newRow("largest") << "100000"
                             << "100000"
                             << "";
    QTest::newRow("a word") << "50, sto"
                            << ""
                            << "„sto”";
    QTest::newRow("zero") << "0, 50"
                          << ""
                          << "„0”";
    QTest::newRow("negative") << "-50"
                              << ""
                              << "„-50”";
    QTest::newRow("decimal") << "50.5"
                             << ""
                             << "„50.5”";
    QTest::newRow("too far") << "100001"
                             << ""
                             << "od 1 do 100000";
}

void TestKonfiguracja::pierscienie() {
    QFETCH(QString, tekst);
    QFETCH(QString, blad);
    QString powod = QStringLiteral("poprzedni");
    const QList<int> metry = TekstNaPierscienie(tekst, &powod);
    QTEST(PierscienieNaTekst(metry), "metry");
    if (blad.isEmpty())
        QVERIFY2(powod.isEmpty(), qPrintable(powod));
    else
        QVERIFY2(powod.contains(blad), qPrintable(powod));
}

void TestKonfiguracja::naEkranie_data() {
    QTest::addColumn<QRect>("okno");
    QTest::addColumn<QRect>("ekran");
    QTest::addColumn<QRect>("wynik");
    const QRect xga(0, 0, 1024, 740); // 1024 × 768 less a panel
    QTest::newRow("fits: unchanged") << QRect(10, 20, 800, 600) << xga << QRect(10, 20, 800, 600);
    // 1227 is wider than the screen, so the width becomes 1024 and the left edge moves to 0. The
    // height stays, because 20 + 720 is exactly 740.
    QTest::newRow("default size on 1024x768")
        << QRect(10, 20, 1227, 720) << xga << QRect(0, 20, 1024, 720);
    QTest::newRow("taller than the screen")
        << QRect(100, 100, 900, 2000) << xga << QRect(100, 0, 900, 740);
    // The size fits, so only the position changes: 1024 - 600 = 424 puts the right edge on the
    // screen's edge.
    QTest::newRow("off to the right, moved back")
        << QRect(3000, 50, 600, 400) << xga << QRect(424, 50, 600, 400);
    QTest::newRow("1.5x scaling of 1600 px")
        << QRect(0, 0, 1227, 720) << QRect(0, 0, 1066, 570) << QRect(0, 0, 1066, 570);
    // The screen's origin is negative, so the limits must come from its rectangle and not from 0:
    // the left edge goes from -2000 to -1920.
    QTest::newRow("second screen to the left")
        << QRect(-2000, 10, 700, 500) << QRect(-1920, 0, 1920, 1050) << QRect(-1920, 10, 700, 500);
    QTest::newRow("no screen: as stored")
        << QRect(5, 5, 700, 500) << QRect() << QRect(5, 5, 700, 500);
}

void TestKonfiguracja::naEkranie() {
    QFETCH(QRect, okno);
    QFETCH(QRect, ekran);
    QTEST(DopasujDoEkranu(okno, ekran), "wynik");
    // Containment is asserted only for a valid screen. With an empty rectangle the window comes
    // back as stored, and nothing can lie inside an empty one.
    if (ekran.isValid())
        QVERIFY(ekran.contains(DopasujDoEkranu(okno, ekran)));
}

QTEST_GUILESS_MAIN(TestKonfiguracja)
#include "tst_konfiguracja.moc"
