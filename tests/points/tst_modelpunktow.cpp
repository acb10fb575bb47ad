#include "output/raportxls.h"
#include "points/modelpunktow.h"
#include "shell/inifile.h"
#include "shell/serwisy.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

namespace {
// Reference 52° N 20° E, R 6392.5 km, 7 decimals.
KontekstPunktow wzorcowy() {
    // Only the reference point and the precision are set here; the other fields keep the values
    // KontekstPunktow starts with. The function itself is handed to ustawKontekst, which takes a
    // callable and not a finished context.
    KontekstPunktow k;
    k.odniesienie.N = {52, 0, 0.0f};
    k.odniesienie.E = {20, 0, 0.0f};
    k.precyzja = 7;
    return k;
}

// Rows given as "azimuth/distance/kind/description"; empty parts stay empty.
void wypelnij(ModelPunktow &m, const QStringList &wiersze) {
    // Clearing leaves one empty row, so the first entry goes into row 0 and only later ones add a
    // row. Adding a row for the first entry too would leave an empty row on top and shift every
    // expected index.
    m.WyczyscPunkty();
    for (int i = 0; i < wiersze.size(); ++i) {
        const QStringList c = wiersze[i].split(u'/');
        const int w = i == 0 ? 0 : m.DodajWiersz();
        // ustawTekst writes past the range checks of setData, which is how rows such as "-5/1" or
        // "abc/4" get into the model.
        m.ustawTekst(w, ModelPunktow::kAzymut, c.value(0));
        m.ustawTekst(w, ModelPunktow::kDystans, c.value(1));
        // The default applies only when the third part is absent: "1/1" becomes a "W" row, while
        // "3/3/" has an empty third part and gets no kind.
        m.ustawTekst(w, ModelPunktow::kTyp, c.value(2, "W"));
        m.ustawTekst(w, ModelPunktow::kOpis, c.value(3));
    }
}

QStringList kolumna(const ModelPunktow &m, int k) {
    QStringList wynik;
    for (int w = 0; w < m.rowCount(); ++w)
        wynik << m.tekst(w, k);
    return wynik;
}

} // namespace

class TestModelPunktow : public QObject {
    Q_OBJECT
private slots:
    void pustaLista();
    void numeracja_data();
    void numeracja();
    void sortowanie_data();
    void sortowanie();
    void testerModelu();
    void zastapPunkty();
    void listaAzymutow();
    void maxDystansIPunktyAzymutu();
    void wierszeAzymutu_data();
    void wierszeAzymutu();
    void punktyWedlugAzymutow_data();
    void punktyWedlugAzymutow();
    void wspolrzedneZmienioneKomorka_data();
    void wspolrzedneZmienioneKomorka();
    void punktyRaportuIPliku_data();
    void punktyRaportuIPliku();
    void kluczePunktow_data();
    void kluczePunktow();
    void zapisIOdczyt();
    void opisZeSrednikiem();
    void liniaCzteropolowa();
    void przeliczeniePrzyInnymOdniesieniu();
    void ogromnePunktow();
    void usunNiekompletne_data();
    void usunNiekompletne();
    void dlugiOpisWPodpowiedzi();
    void niekompletnyWierszNieWypychaPunktu();
    void wygladKomorek();
    void edycjaTylkoAzymutuIDystansuW();
    void zakresyWartosci_data();
    void zakresyWartosci();
    void oznaczanieZmian();
    void numeracjaNiePrzepisujeKomorek();
    void usunWierszOstatni();
};

void TestModelPunktow::pustaLista() {
    ModelPunktow m;
    // The list never drops below one row; a cleared or new model holds a single empty one, which
    // gets no number and is not counted as a point.
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.columnCount(), 13);
    m.NumerujPunkty();
    QCOMPARE(m.LiczbaPunktow(), 0);
    QCOMPARE(m.tekst(0, ModelPunktow::kNr), QString());
    QCOMPARE(m.headerData(7, Qt::Horizontal).toString(), QStringLiteral("N\""));
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
}

void TestModelPunktow::numeracja_data() {
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<QStringList>("numery");
    QTest::newRow("all complete") << QStringList{"0/10", "5/20"} << QStringList{"1", "2"};
    QTest::newRow("distance without azimuth") << QStringList{"/10", "5/20"} << QStringList{"", "1"};
    QTest::newRow("azimuth without distance") << QStringList{"5/", "6/1"} << QStringList{"", "1"};
    // Completeness looks for text other than blanks, not for numbers: " / " gets no number, but
    // "x/y" does. Numbers run over complete rows only, so the second row is 1 here.
    QTest::newRow("blanks do not count") << QStringList{" / ", "x/y"} << QStringList{"", "1"};
}

void TestModelPunktow::numeracja() {
    QFETCH(QStringList, wiersze);
    ModelPunktow m;
    wypelnij(m, wiersze);
    m.NumerujPunkty();
    QTEST(kolumna(m, ModelPunktow::kNr), "numery");
}

void TestModelPunktow::sortowanie_data() {
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<QStringList>("opisy");
    QTest::addColumn<bool>("przesuniete");
    QTest::newRow("already sorted")
        << QStringList{"0/5//a", "10/1//b", "10/2//c"} << QStringList{"a", "b", "c"} << false;
    QTest::newRow("azimuth then distance")
        << QStringList{"90/10//a", "0/300//b", "90/5//c", "0/20//d"}
        << QStringList{"d", "b", "c", "a"} << true;
    // The sort has to be stable: p, q and r are all 45/100 and stay in that order after x moves
    // ahead of them.
    QTest::newRow("equal points keep their order")
        << QStringList{"45/100//p", "10/1//x", "45/100//q", "45/100//r"}
        << QStringList{"x", "p", "q", "r"} << true;
    // "abc/7" sorts as 0/7 and "/3" as 0/3, so c comes before b and both before 5/5.
    QTest::newRow("non-integers as 0")
        << QStringList{"5/5//a", "abc/7//b", "/3//c"} << QStringList{"c", "b", "a"} << true;
    // The two azimuths lie so far apart that 2147483647 - (-1) overflows an int; the order must
    // come from comparing the values, not from subtracting them.
    QTest::newRow("negative and large")
        << QStringList{"2147483647/1//a", "-1/0//b"} << QStringList{"b", "a"} << true;
}

void TestModelPunktow::sortowanie() {
    QFETCH(QStringList, wiersze);
    QFETCH(bool, przesuniete);
    ModelPunktow m;
    // Attached before the rows are filled in, so the inserts, writes and moves are all checked,
    // and a broken model rule is reported as a test failure.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    wypelnij(m, wiersze);
    // The grid's current cell and selection are persistent indexes: each follows its point.
    QList<QPersistentModelIndex> opisy;
    for (int w = 0; w < m.rowCount(); ++w)
        opisy << QPersistentModelIndex(m.index(w, ModelPunktow::kOpis));
    // Taken before the sort: przed[w] is the description that index w pointed at, and must still
    // find afterwards although its row may have changed.
    const QStringList przed = kolumna(m, ModelPunktow::kOpis);
    QSignalSpy zmiany(&m, &ModelPunktow::OznaczZmiany);
    QCOMPARE(m.SortujPunkty(), przesuniete);
    QTEST(kolumna(m, ModelPunktow::kOpis), "opisy");
    for (int w = 0; w < opisy.size(); ++w) {
        QCOMPARE(opisy[w].column(), int(ModelPunktow::kOpis));
        QCOMPARE(opisy[w].data().toString(), przed[w]);
    }
    // One signal for the whole sort, however many rows moved, and none when the order was already
    // right.
    QCOMPARE(zmiany.size(), przesuniete ? 1 : 0);
    // A second sort finds everything in place.
    QVERIFY(!m.SortujPunkty());
    QCOMPARE(zmiany.size(), przesuniete ? 1 : 0);
}

// The model tester watches the list through everything the points window and the project do
// to it.
void TestModelPunktow::testerModelu() {
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The stored order is 90, 0, 45; loading sorts it, which is why the next check expects 0, 45,
    // 90.
    m.WczytajPunkty(iniZBajtow("[Dane]\r\nPunktow=3\r\n[Punkty]\r\nP01=W;90;10;;;\r\n"
                               "P02=R;0;5;52°0'1.00\";20°0'0.00\";słup\r\nP03=W;45;20;;;\r\n"));
    QCOMPARE(kolumna(m, ModelPunktow::kAzymut), (QStringList{"0", "45", "90"}));
    const int w = m.DodajWiersz();
    QVERIFY(m.setData(m.index(w, ModelPunktow::kTyp), "W"));
    QVERIFY(m.setData(m.index(w, ModelPunktow::kAzymut), "30"));
    QVERIFY(m.setData(m.index(w, ModelPunktow::kDystans), "100"));
    m.PrzeliczWiersz(w);
    m.DodajWiersz(); // left empty
    // Numbering brings the point count up to date: three loaded points and the row typed in make
    // 4, and the row left empty adds nothing.
    m.NumerujPunkty();
    QCOMPARE(m.LiczbaPunktow(), 4);
    // The empty row reads as 0/0 and the new 30 stands after 90, so rows have to move;
    // UsunNiekompletne then takes the empty one out.
    QVERIFY(m.SortujPunkty());
    m.UsunNiekompletne();
    QCOMPARE(kolumna(m, ModelPunktow::kAzymut), (QStringList{"0", "30", "45", "90"}));
    // From 0, 30, 45, 90 this removes 45. PunktDoWiersza then overwrites row 0, giving 10, 30, 90,
    // and the point added with azimuth 5 ends up in front because DodajPunkt keeps the list in
    // order.
    UsunWiersz(m, 2);
    m.PunktDoWiersza({10, 50, {52, 0, 1.0f}, {20, 0, 2.0f}, QStringLiteral("maszt"), "R"}, 0);
    m.DodajPunkt({5, 7, {52, 0, 3.0f}, {20, 0, 4.0f}, QString(), "R"});
    QCOMPARE(kolumna(m, ModelPunktow::kAzymut), (QStringList{"5", "10", "30", "90"}));
    IniFile ini;
    m.ZapiszPunkty(ini);
    m.WyczyscPunkty();
    QCOMPARE(m.rowCount(), 1);
    UsunWiersz(m, 0); // the last row is emptied, not removed
    QCOMPARE(m.rowCount(), 1);
    // Reads back the same IniFile object that was written before clearing, so the four points come
    // from the saved text and not from rows left in the model.
    m.WczytajPunkty(ini);
    QCOMPARE(m.LiczbaPunktow(), 4);
}

// The rows of a file built apart from any model, with the context given (not the model's), go
// in with one reset and no cell signals, and start a new history; the old rows come back.
void TestModelPunktow::zastapPunkty() {
    ModelPunktow m;
    wypelnij(m, {"1/1/W/a", "2/2/W/b", "3/3/W/c"});
    m.NumerujPunkty();
    QVERIFY(m.Cofanie().canUndo());
    const QByteArray plik = "[Dane]\r\nPunktow=2\r\n[Punkty]\r\nP01=W;90;10;;;\r\n"
                            "P02=R;0;5;52°0'1.00\";20°0'0.00\";słup\r\n";
    QStringList uwagi;
    ModelPunktow::PunktyPliku punkty =
        ModelPunktow::CzytajPunkty(iniZBajtow(plik), wzorcowy(), &uwagi);
    QCOMPARE(punkty.LiczbaPunktow(), 2);
    QCOMPARE(punkty.LiczbaWierszy(), 2);
    QVERIFY(uwagi.isEmpty());

    QSignalSpy resety(&m, &QAbstractItemModel::modelReset);
    QSignalSpy komorki(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy wyniki(&m, &ModelPunktow::wynikZmieniony);
    QSignalSpy liczba(&m, &ModelPunktow::liczbaPunktowZmieniona);
    QSignalSpy zmiany(&m, &ModelPunktow::OznaczZmiany);
    const ModelPunktow::PunktyPliku stare = m.ZastapPunkty(std::move(punkty));
    QCOMPARE(stare.LiczbaWierszy(), 3);
    QCOMPARE(stare.LiczbaPunktow(), 3);
    QCOMPARE(resety.size(), 1);
    QCOMPARE(komorki.size(), 0);
    QCOMPARE(wyniki.size(), 0);
    QCOMPARE(liczba.size(), 1);
    QCOMPARE(liczba[0][0].toInt(), 2);
    QCOMPARE(zmiany.size(), 1); // the file's rows were out of order
    QVERIFY(!m.Cofanie().canUndo());
    QCOMPARE(kolumna(m, ModelPunktow::kAzymut), (QStringList{"0", "90"}));
    QCOMPARE(kolumna(m, ModelPunktow::kNr), (QStringList{"1", "2"}));

    // The computed point from the context given: 10 m east of 52° N 20° E, 7 decimals.
    QCOMPARE(m.tekst(1, ModelPunktow::kN), QStringLiteral("52.0000000"));
    QCOMPARE(m.tekst(1, ModelPunktow::kE).left(7), QStringLiteral("20.0001"));
    QCOMPARE(m.tekst(1, ModelPunktow::kE).size(), 10);
}

void TestModelPunktow::listaAzymutow() {
    ModelPunktow m;
    // "x", "-5" and "abc" name no azimuth and are passed over. Neighbouring rows with the same
    // azimuth give one entry, so 0, 0, 30, 30, 90 becomes 0, 30, 90.
    wypelnij(m, {"x/1", "0/5", "0/9", "30/1", "30/2", "-5/1", "90/1", "abc/4"});
    QCOMPARE(m.ListaAzymutow(), (QList<int>{0, 30, 90}));
}

void TestModelPunktow::maxDystansIPunktyAzymutu() {
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    wypelnij(m, {"30/100/W/a", "30/250/R/b", "45/10/W/c", "30/x/W/d"});
    QCOMPARE(m.MaxDystans(30), 250);
    QCOMPARE(m.MaxDystans(45), 10);
    QCOMPARE(m.MaxDystans(7), 0);
    const QList<TPunkt> p = m.PunktyAzymutu(30);
    // The row "30/x" belongs to azimuth 30 although its distance is unreadable; it is listed with
    // distance 0. The rows need not be neighbours either, as 45 stands between them.
    QCOMPARE(p.size(), 3);
    QCOMPARE(p[1].Typ, QStringLiteral("R"));
    QCOMPARE(p[1].Dystans, 250);
    QCOMPARE(p[2].Dystans, 0);
}

// A row belongs to an azimuth by one test in MaxDystans, PunktyAzymutu and ListaAzymutow: its
// azimuth reads as a whole number of at least 0 equal to it.
void TestModelPunktow::wierszeAzymutu_data() {
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<int>("azymut");
    QTest::addColumn<int>("maks");
    QTest::addColumn<QStringList>("opisy"); // of PunktyAzymutu, in order
    const QStringList mieszane{"30/100/W/a", "30/250/R/b", "45/10/W/c", "30/x/W/d"};
    QTest::newRow("both kinds and an unreadable distance")
        << mieszane << 30 << 250 << QStringList{"a", "b", "d"};
    QTest::newRow("an azimuth of its own") << mieszane << 45 << 10 << QStringList{"c"};
    QTest::newRow("no such azimuth") << mieszane << 7 << 0 << QStringList{};
    // A plain conversion to int would turn "x" and "" into 0 and credit the distances 900 and 800
    // to azimuth 0. The conversion's success has to be tested too, which leaves 5 as the farthest.
    QTest::newRow("unreadable and empty azimuths are not 0")
        << QStringList{"x/900/W/p", "/800/W/q", "0/5/W/r"} << 0 << 5 << QStringList{"r"};
    QTest::newRow("only rows of no azimuth")
        << QStringList{"abc/900/W/p", "/800/W/q"} << 0 << 0 << QStringList{};
    // Asking for -5 itself finds nothing, even though a row holds exactly that text.
    QTest::newRow("a negative azimuth is none")
        << QStringList{"-5/700/W/p", "0/3/W/q"} << -5 << 0 << QStringList{};
}

void TestModelPunktow::wierszeAzymutu() {
    QFETCH(QStringList, wiersze);
    QFETCH(int, azymut);
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    wypelnij(m, wiersze);
    QTEST(m.MaxDystans(azymut), "maks");
    const QList<TPunkt> punkty = m.PunktyAzymutu(azymut);
    QStringList opisy;
    // Starts at 0, as MaxDystans does, so an azimuth without points gives 0 on both sides of the
    // comparison below.
    int najdalszy = 0;
    for (const TPunkt &p : punkty) {
        QCOMPARE(p.Azymut, azymut);
        opisy << p.Opis;
        najdalszy = std::max(najdalszy, p.Dystans);
    }
    QTEST(opisy, "opisy");
    // The ray drawn for the azimuth reaches its farthest marker, and only listed azimuths have any.
    QCOMPARE(m.MaxDystans(azymut), najdalszy);
    QCOMPARE(m.ListaAzymutow().contains(azymut), !punkty.isEmpty());
}

// The one-pass grouping that the sheet draws from says what the three per-azimuth readings say,
// for every entry of the list, including an azimuth that comes back after another.
void TestModelPunktow::punktyWedlugAzymutow_data() {
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<QList<int>>("azymuty");
    QTest::newRow("sorted, both kinds, an unreadable distance")
        << QStringList{"30/100/W/a", "30/250/R/b", "30/x/W/d", "45/10/W/c"} << QList<int>{30, 45};
    QTest::newRow("rows of no azimuth among them")
        << QStringList{"x/900/W/p", "/800/W/q", "0/5/W/r", "-5/700/W/s", "0/2/W/t", "abc/1/W/u"}
        << QList<int>{0};
    // A new entry starts whenever the azimuth differs from the one before, so 90 and 30 are listed
    // twice. Each group still holds every point of its azimuth: both groups for 90 carry a, c and
    // d with a farthest distance of 300.
    QTest::newRow("an azimuth comes back after another")
        << QStringList{"90/10/W/a", "30/20/W/b", "90/300/W/c", "90/5/R/d", "30/1/W/e"}
        << QList<int>{90, 30, 90, 30};
    QTest::newRow("only rows of no azimuth")
        << QStringList{"abc/900/W/p", "/800/W/q"} << QList<int>{};
    // The maximum starts at 0, so -40 and -3 leave it there and do not give -3.
    QTest::newRow("distances below 0 keep the farthest at 0")
        << QStringList{"7/-40/W/a", "7/-3/W/b"} << QList<int>{7};
}

void TestModelPunktow::punktyWedlugAzymutow() {
    QFETCH(QStringList, wiersze);
    QFETCH(QList<int>, azymuty);
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    wypelnij(m, wiersze);
    // Comparing whole TPunkt values below then covers the coordinates as well as azimuth, distance
    // and description.
    for (int w = 0; w < m.rowCount(); ++w)
        m.PrzeliczWiersz(w); // coordinates of their own for every row
    QCOMPARE(m.ListaAzymutow(), azymuty);
    const QList<PunktyNaAzymucie> grupy = m.PunktyWedlugAzymutow();
    // Checked before the loop, which uses the same i for both lists and would run past the end of
    // azymuty if there were more groups.
    QCOMPARE(grupy.size(), azymuty.size());
    for (qsizetype i = 0; i < grupy.size(); ++i) {
        QCOMPARE(grupy[i].Azymut, azymuty[i]);
        QCOMPARE(grupy[i].MaxDystans, m.MaxDystans(azymuty[i]));
        QCOMPARE(grupy[i].Punkty, m.PunktyAzymutu(azymuty[i]));
    }
}

// The coordinates read from a row follow a change of any of its degree, minute or second cells,
// however it is made, also after the row was read once.
void TestModelPunktow::wspolrzedneZmienioneKomorka_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<TWspolrzedna>("n");
    QTest::addColumn<TWspolrzedna>("e");
    // The starting coordinates of row 0. Each case changes one of the six cells and expects the
    // other five parts to stay as they are here.
    const TWspolrzedna n0{52, 1, 30.5f};
    const TWspolrzedna e0{20, 2, 15.25f};
    QTest::newRow("N degrees") << int(ModelPunktow::kNSt) << "51" << TWspolrzedna{51, 1, 30.5f}
                               << e0;
    QTest::newRow("N minutes") << int(ModelPunktow::kNMin) << "7" << TWspolrzedna{52, 7, 30.5f}
                               << e0;
    QTest::newRow("N seconds") << int(ModelPunktow::kNSek) << "1.25" << TWspolrzedna{52, 1, 1.25f}
                               << e0;
    QTest::newRow("E degrees") << int(ModelPunktow::kESt) << "19" << n0
                               << TWspolrzedna{19, 2, 15.25f};
    QTest::newRow("E minutes") << int(ModelPunktow::kEMin) << "59" << n0
                               << TWspolrzedna{20, 59, 15.25f};
    // Seconds that can't be read as a number count as 0; the degrees and minutes beside them are
    // kept.
    QTest::newRow("E seconds") << int(ModelPunktow::kESek) << "x" << n0 << TWspolrzedna{20, 2, 0};
}

void TestModelPunktow::wspolrzedneZmienioneKomorka() {
    QFETCH(int, kolumna);
    QFETCH(QString, tekst);
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    wypelnij(m, {"10/5/R/a", "20/7/W/b"});
    m.WpiszWspolrzedne(0, {52, 1, 30.5f}, {20, 2, 15.25f});
    // Row 0 is read once by each path before the edit. If either path kept old values, the checks
    // after setData would still see 30.5 and 15.25 and fail.
    QCOMPARE(m.WierszDoPunktu(0).N, (TWspolrzedna{52, 1, 30.5f}));
    QCOMPARE(m.PunktyWedlugAzymutow().constFirst().Punkty.constFirst().E,
             (TWspolrzedna{20, 2, 15.25f}));
    // Through the grid's edit path and straight into the cell.
    QVERIFY(m.setData(m.index(0, kolumna), tekst));
    QTEST(m.WierszDoPunktu(0).N, "n");
    QTEST(m.PunktyWedlugAzymutow().constFirst().Punkty.constFirst().E, "e");
    // The starting values contain no 3, so whichever cell is overwritten, N or E must differ from
    // the start. The single-row and per-azimuth readings must also agree on the result.
    m.ustawTekst(0, kolumna, QStringLiteral("3"));
    QCOMPARE(m.PunktyAzymutu(10).constFirst(), m.WierszDoPunktu(0));
    QVERIFY(m.WierszDoPunktu(0).N != (TWspolrzedna{52, 1, 30.5f}) ||
            m.WierszDoPunktu(0).E != (TWspolrzedna{20, 2, 15.25f}));
    // The row keeps its coordinates when the sort moves it.
    m.ustawTekst(0, ModelPunktow::kAzymut, QStringLiteral("90"));
    const TPunkt przed = m.WierszDoPunktu(0);
    QVERIFY(m.SortujPunkty());
    QCOMPARE(m.WierszDoPunktu(1), przed);
    QCOMPARE(m.PunktyAzymutu(90).constFirst(), przed);
}

// The report and the project file list the same points: the complete rows, wherever the
// incomplete ones stand.
void TestModelPunktow::punktyRaportuIPliku_data() {
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<QStringList>("opisy");
    QTest::newRow("all complete") << QStringList{"10/10/W/a", "20/20/W/b"} << QStringList{"a", "b"};
    QTest::newRow("an incomplete row first")
        << QStringList{"5//W/n", "10/10/W/a", "20/20/R/b"} << QStringList{"a", "b"};
    QTest::newRow("incomplete rows between and last")
        << QStringList{"10/10/W/a", "/3/W/n", "20/20/W/b", "30//W/m"} << QStringList{"a", "b"};
    QTest::newRow("none complete") << QStringList{"/1/W/n", "7//W/m"} << QStringList{};
}

void TestModelPunktow::punktyRaportuIPliku() {
    QFETCH(QStringList, wiersze);
    QFETCH(QStringList, opisy);
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    wypelnij(m, wiersze);
    // The count read next depends on the numbering, since wypelnij writes cells without numbering
    // the rows.
    m.NumerujPunkty();
    QCOMPARE(m.LiczbaPunktow(), opisy.size());
    QStringList wRaporcie;
    for (const TPunkt &p : PunktyRaportu(m))
        wRaporcie << p.Opis;
    QCOMPARE(wRaporcie, opisy);
    IniFile ini;
    m.ZapiszPunkty(ini);
    QStringList wPliku;
    // Saved keys run from 1 without gaps, whatever rows the points stood in. The description is
    // everything from the sixth field on, after kind, azimuth, distance, N and E.
    for (int n = 1; n <= opisy.size(); ++n)
        wPliku << ini.czytajTekst("Punkty", ModelPunktow::kluczPunktu(n)).section(u';', 5);
    QCOMPARE(wPliku, opisy);
    // Looking up the expected keys would not notice extra ones, so the number of keys is compared
    // too.
    QCOMPARE(ini.klucze("Punkty").size(), opisy.size());
}

void TestModelPunktow::kluczePunktow_data() {
    QTest::addColumn<int>("numer");
    QTest::addColumn<QString>("klucz");
    // The number is padded with a zero to two digits and grows beyond that without being cut: 1
    // gives P01 and 100 gives P100.
    QTest::newRow("first") << 1 << "P01";
    QTest::newRow("two digits") << 99 << "P99";
    QTest::newRow("three digits") << 100 << "P100";
    QTest::newRow("four digits") << 1001 << "P1001";
}

void TestModelPunktow::kluczePunktow() {
    QFETCH(int, numer);
    QTEST(ModelPunktow::kluczPunktu(numer), "klucz");
}

void TestModelPunktow::zapisIOdczyt() {
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    wypelnij(m, {"0/1000/W/północ", "90/1000/W/", "180/250/R/ręczny"});
    // Only the two "W" rows are computed. The third is a manual point, so its coordinates are
    // written in directly.
    for (int w = 0; w < 2; ++w)
        m.PrzeliczWiersz(w);
    m.WpiszWspolrzedne(2, {51, 59, 51.93f}, {20, 0, 1.5f});
    m.NumerujPunkty();
    QCOMPARE(m.tekst(0, ModelPunktow::kN), QStringLiteral("52.0089645"));
    QCOMPARE(m.TekstN(0), QStringLiteral("52°0'32.27\""));

    IniFile ini;
    m.ZapiszPunkty(ini);
    QCOMPARE(ini.czytajTekst("Dane", "Punktow"), QStringLiteral("3"));
    QCOMPARE(ini.klucze("Punkty"), (QStringList{"P01", "P02", "P03"}));
    // With R at 6392.5 km, 1000 m north is 1000/6392500 rad, or 32.27 seconds of latitude. Going
    // east the same arc is divided by cos 52°, which gives the 52.41 seconds of longitude in P02.
    QCOMPARE(ini.czytajTekst("Punkty", "P01"),
             QStringLiteral("W;0;1000;52°0'32.27\";20°0'0.00\";północ"));
    QCOMPARE(ini.czytajTekst("Punkty", "P02"),
             QStringLiteral("W;90;1000;52°0'0.00\";20°0'52.41\";"));

    ModelPunktow z;
    z.ustawKontekst(wzorcowy);
    QSignalSpy zmiany(&z, &ModelPunktow::OznaczZmiany);
    // Goes through the bytes of the file, so the encoding of "północ" and of the degree signs is
    // tested along with the fields.
    z.WczytajPunkty(iniZBajtow(ini.naBajty()));
    QCOMPARE(zmiany.size(), 0); // loading sorted rows marks nothing
    QCOMPARE(z.LiczbaPunktow(), 3);
    for (int w = 0; w < 3; ++w) {
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
            QCOMPARE(z.tekst(w, k), m.tekst(w, k));
    }
    // The cell shows a Polish word, while TypPunktu and the file use the single letter.
    QCOMPARE(z.data(z.index(2, ModelPunktow::kTyp)).toString(), QStringLiteral("Ręczny"));
    QCOMPARE(z.TypPunktu(2), QStringLiteral("R"));
}

void TestModelPunktow::opisZeSrednikiem() {
    ModelPunktow m;
    // The description is the last field of a stored line, so semicolons in it need no escaping as
    // long as the reader takes the whole rest of the line.
    wypelnij(m, {"10/20/W/a;b;;c"});
    m.NumerujPunkty();
    IniFile ini;
    m.ZapiszPunkty(ini);
    ModelPunktow z;
    z.WczytajPunkty(iniZBajtow(ini.naBajty()));
    QCOMPARE(z.tekst(0, ModelPunktow::kOpis), QStringLiteral("a;b;;c"));
}

void TestModelPunktow::liniaCzteropolowa() {
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    m.WczytajPunkty(
        iniZBajtow(cp1250("[Dane]\r\nPunktow=1\r\n[Punkty]\r\nP01=R;15;70;52°0'2.00\"\r\n")));
    QCOMPARE(m.LiczbaPunktow(), 1);
    QCOMPARE(m.WierszDoPunktu(0).N, (TWspolrzedna{52, 0, 2.0f}));
    QCOMPARE(m.WierszDoPunktu(0).E, TWspolrzedna{});
    QCOMPARE(m.tekst(0, ModelPunktow::kOpis), QString());
    QCOMPARE(m.tekst(0, ModelPunktow::kDystans), QStringLiteral("70"));
}

void TestModelPunktow::przeliczeniePrzyInnymOdniesieniu() {
    // "W" points stored with another reference point get coordinates from the loaded one; "R"
    // points keep theirs.
    const QByteArray plik = cp1250("[Dane]\r\nPunktow=2\r\n[Punkty]\r\n"
                                   "P01=W;0;1000;10°0'0.00\";10°0'0.00\";\r\n"
                                   "P02=R;0;5;10°0'0.00\";10°0'0.00\";\r\n");
    ModelPunktow m;
    m.ustawKontekst(wzorcowy);
    m.WczytajPunkty(iniZBajtow(plik));
    QCOMPARE(m.TypPunktu(0), QStringLiteral("R")); // 0/5 sorts before 0/1000
    QCOMPARE(m.TekstN(0), QStringLiteral("10°0'0.00\""));
    // The stored 10° is replaced by a point 1000 m north of the reference at 52° N 20° E, while
    // the "R" row above keeps its 10°.
    QCOMPARE(m.TekstN(1), QStringLiteral("52°0'32.27\""));
    QCOMPARE(m.TekstE(1), QStringLiteral("20°0'0.00\""));
}

void TestModelPunktow::ogromnePunktow() {
    ModelPunktow m;
    // The stored count limits which numbers are accepted; it does not set the number of rows.
    // P2000000000 is within it and loads, while P0003 is not the key that number 3 is written
    // under, which is P03, and is left out.
    m.WczytajPunkty(iniZBajtow("[Dane]\r\nPunktow=2000000000\r\n[Punkty]\r\nP01=W;1;1;;;\r\n"
                               "P02=W;2;2;;;\r\nP2000000000=W;3;3;;;\r\nP0003=W;9;9;;;\r\n"));
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.LiczbaPunktow(), 3);

    ModelPunktow bledne;
    // With a count below zero no number is within range, so even P01 is ignored and the one empty
    // row remains.
    bledne.WczytajPunkty(iniZBajtow("[Dane]\r\nPunktow=-5\r\n[Punkty]\r\nP01=W;1;1;;;\r\n"));
    QCOMPARE(bledne.rowCount(), 1);
    QCOMPARE(bledne.LiczbaPunktow(), 0);
}

void TestModelPunktow::niekompletnyWierszNieWypychaPunktu() {
    // An empty stored line loads as an incomplete row, which sorts first; saving without the
    // points window in between must still write both points.
    ModelPunktow m;
    m.WczytajPunkty(iniZBajtow("[Dane]\r\nPunktow=3\r\n[Punkty]\r\nP01=W;10;10;;;a\r\nP02=\r\n"
                               "P03=W;20;20;;;b\r\n"));
    QCOMPARE(m.rowCount(), 3);
    // Loading already leaves the count right: three rows but two points, with no call to
    // NumerujPunkty here.
    QCOMPARE(m.LiczbaPunktow(), 2);
    IniFile ini;
    m.ZapiszPunkty(ini);
    QCOMPARE(ini.klucze("Punkty").size(), 2);
    // The empty row sorts to the top as 0/0. Saving skips it and numbers the points anew, so b,
    // read from P03, is written as P02.
    QVERIFY(ini.czytajTekst("Punkty", "P02").endsWith(";b"));
}

void TestModelPunktow::wygladKomorek() {
    ModelPunktow m;
    // One row of each sort the colours tell apart: computed, manual and without a kind.
    wypelnij(m, {"1/1/W", "2/2/R", "3/3/"});
    auto tlo = [&m](int w, int k) { return m.data(m.index(w, k), Qt::BackgroundRole); };
    auto pismo = [&m](int w, int k) { return m.data(m.index(w, k), Qt::ForegroundRole); };
    QCOMPARE(tlo(0, 1).value<QColor>(), QColor(Qt::white));
    QCOMPARE(tlo(0, 2).value<QColor>(), QColor(Qt::white));
    // In a computed row only azimuth and distance are white; the columns that are calculated or
    // fixed are grey.
    QCOMPARE(tlo(0, 3).value<QColor>(), QColor(244, 244, 244));
    QCOMPARE(tlo(1, 1).value<QColor>(), QColor(238, 238, 255));
    QCOMPARE(tlo(1, 12).value<QColor>(), QColor(238, 238, 255));
    // Only the kind cell of a manual row is written in blue; the cell next to it stays black.
    QCOMPARE(pismo(1, 11).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(pismo(1, 10).value<QColor>(), QColor(Qt::black));
    // A row without a kind returns no colour at all, which leaves the background to the view.
    QVERIFY(!tlo(2, 1).isValid());
    QVERIFY(!tlo(0, 0).isValid()); // the fixed column keeps the grid's look
    QCOMPARE(m.data(m.index(0, 11)).toString(), QStringLiteral("Wyliczony"));
    // The edit role gives the stored letter where the display role gives the word.
    QCOMPARE(m.data(m.index(0, 11), Qt::EditRole).toString(), QStringLiteral("W"));
    QCOMPARE(m.data(m.index(0, 12), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(m.data(m.index(0, 5), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

void TestModelPunktow::edycjaTylkoAzymutuIDystansuW() {
    ModelPunktow m;
    // A row without a kind is a new one, typed into as a computed point; "X" is no kind of ours.
    wypelnij(m, {"1/1/W", "2/2/R", "3/3/", "4/4/X"});
    for (int w = 0; w < 4; ++w) {
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k) {
            // Columns 1 and 2 are azimuth and distance. The other cells stay locked in every row,
            // and a manual row or one of unknown kind is locked completely.
            const bool edytowalna = (w == 0 || w == 2) && (k == 1 || k == 2);
            QCOMPARE(bool(m.flags(m.index(w, k)) & Qt::ItemIsEditable), edytowalna);
        }
    }
}

void TestModelPunktow::zakresyWartosci_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("przyjety");
    const int a = ModelPunktow::kAzymut;
    const int d = ModelPunktow::kDystans;
    // Both ends of each range are accepted: 0 to 360 for the azimuth and 0 to 100000 for the
    // distance. Empty text passes too, so a cell can be cleared.
    QTest::newRow("azimuth 0") << a << "0" << true;
    QTest::newRow("azimuth 360") << a << "360" << true;
    QTest::newRow("azimuth 361") << a << "361" << false;
    QTest::newRow("azimuth 400") << a << "400" << false;
    QTest::newRow("azimuth -1") << a << "-1" << false;
    QTest::newRow("azimuth emptied") << a << "" << true;
    QTest::newRow("distance 0") << d << "0" << true;
    QTest::newRow("distance 100000") << d << "100000" << true;
    QTest::newRow("distance 100001") << d << "100001" << false;
    QTest::newRow("distance -5") << d << "-5" << false;
    QTest::newRow("distance 999999999") << d << "999999999" << false;
    QTest::newRow("distance not a number") << d << "12a" << false;
    QTest::newRow("distance emptied") << d << "" << true;
    // The limits hold for the azimuth and distance columns only; the same number would be refused
    // there.
    QTest::newRow("description takes any text") << int(ModelPunktow::kOpis) << "-999999999" << true;
}

// An azimuth or distance out of range is refused: the old value stays and nothing is marked.
void TestModelPunktow::zakresyWartosci() {
    QFETCH(int, kolumna);
    QFETCH(QString, tekst);
    QFETCH(bool, przyjety);
    ModelPunktow m;
    wypelnij(m, {"45/100/W/opis"});
    const QString stary = m.tekst(0, kolumna);
    QSignalSpy zmiany(&m, &ModelPunktow::OznaczZmiany);
    QCOMPARE(m.setData(m.index(0, kolumna), tekst), przyjety);
    QCOMPARE(m.tekst(0, kolumna), przyjety ? tekst : stary);
    // An accepted value marks one change. This works because no accepted case repeats the starting
    // 45, 100 or "opis"; writing the same text again gives no signal.
    QCOMPARE(zmiany.size(), przyjety ? 1 : 0);
}

void TestModelPunktow::oznaczanieZmian() {
    ModelPunktow m;
    QSignalSpy zmiany(&m, &ModelPunktow::OznaczZmiany);
    m.WczytajPunkty(
        iniZBajtow("[Dane]\r\nPunktow=2\r\n[Punkty]\r\nP01=W;9;9;;;\r\nP02=W;1;1;;;\r\n"));
    QCOMPARE(zmiany.size(), 1); // the sort moved rows; the cell writes of loading mark nothing
    m.WyczyscPunkty();
    // Clearing the list marks nothing, so the count stays at the one signal from the sort during
    // loading.
    QCOMPARE(zmiany.size(), 1);
    m.setData(m.index(0, 1), "5");
    QCOMPARE(zmiany.size(), 2);
    m.setData(m.index(0, 1), "5"); // unchanged
    QCOMPARE(zmiany.size(), 2);
}

void TestModelPunktow::numeracjaNiePrzepisujeKomorek() {
    ModelPunktow m;
    wypelnij(m, {"1/1", "2/2", "3/3", "4/"});
    m.NumerujPunkty();
    // Watches from after the first numbering. Row 3 has no distance and so no number yet; giving
    // it one changes that cell and then its number, and rewriting the numbers 1 to 3 would add
    // signals.
    QSignalSpy zmienione(&m, &QAbstractItemModel::dataChanged);
    m.setData(m.index(3, 2), "4");
    m.NumerujPunkty();
    QCOMPARE(zmienione.size(), 2); // the edited cell and the one new number
    QCOMPARE(m.LiczbaPunktow(), 4);
}

void TestModelPunktow::usunWierszOstatni() {
    ModelPunktow m;
    wypelnij(m, {"1/1/W/x"});
    // The only row is emptied and kept, so the list still has a row to type into.
    UsunWiersz(m, 0);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.tekst(0, ModelPunktow::kOpis), QString());
    wypelnij(m, {"1/1", "2/2"});
    // With another row left the first one is really removed, and the point with azimuth 2 moves up
    // to row 0.
    UsunWiersz(m, 0);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.tekst(0, ModelPunktow::kAzymut), QStringLiteral("2"));
}

void TestModelPunktow::usunNiekompletne_data() {
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<QStringList>("azymutyPo");
    QTest::addColumn<bool>("oznaczony");
    QTest::newRow("incomplete rows go, order kept")
        << QStringList{"10/5", "20//W/x", "30/7", "/9"} << QStringList{"10", "30"} << true;
    QTest::newRow("all complete: nothing happens")
        << QStringList{"10/5", "20/6"} << QStringList{"10", "20"} << false;
    // Both rows hold something that was typed in, so removing them counts as a change even though
    // the list still ends with one row.
    QTest::newRow("all incomplete: one empty row stays")
        << QStringList{"1/", "/2"} << QStringList{""} << true;
    // An empty row holds nothing: removing it changes nothing the user made.
    QTest::newRow("empty rows go unmarked")
        << QStringList{"10/5", "//"} << QStringList{"10"} << false;
}

void TestModelPunktow::usunNiekompletne() {
    QFETCH(QStringList, wiersze);
    ModelPunktow m;
    wypelnij(m, wiersze);
    for (int w = 0; w < m.rowCount(); ++w) { // "//" rows are entirely empty, kind included
        if (m.tekst(w, ModelPunktow::kAzymut).isEmpty() &&
            m.tekst(w, ModelPunktow::kDystans).isEmpty() &&
            m.tekst(w, ModelPunktow::kOpis).isEmpty())
            m.ustawTekst(w, ModelPunktow::kTyp, QString());
    }
    // Created after the rows are set up, so only what UsunNiekompletne sends is counted.
    QSignalSpy zmiany(&m, &ModelPunktow::OznaczZmiany);
    m.UsunNiekompletne();
    QTEST(kolumna(m, ModelPunktow::kAzymut), "azymutyPo");
    QTEST(!zmiany.isEmpty(), "oznaczony");
    // However many rows are removed, the change is signalled once at most.
    QVERIFY(zmiany.size() <= 1);
}

void TestModelPunktow::dlugiOpisWPodpowiedzi() {
    ModelPunktow m;
    // The description has no spaces, so breaking lines between words is not enough; the hint has
    // to be cut inside a word to stay within 80 characters.
    wypelnij(m, {"10/5/R/" + QString(10000, u'x')});
    const QString podpowiedz = m.data(m.index(0, ModelPunktow::kOpis), Qt::ToolTipRole).toString();
    for (const QString &linia : podpowiedz.split(u'\n'))
        QVERIFY2(linia.size() <= 80, "a hint line wider than 80 characters");
    // Only the hint is broken up; the cell still returns the description at full length.
    QCOMPARE(m.data(m.index(0, ModelPunktow::kOpis), Qt::DisplayRole).toString().size(), 10000);
}

// Runs on QCoreApplication without a window system; the QColor values above need no more. The moc
// file follows because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestModelPunktow)
#include "tst_modelpunktow.moc"
