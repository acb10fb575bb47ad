#include "points/modelpunktow.h"
#include "points/plansektorowy.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/inifile.h"
#include "shell/serwisy.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

KontekstPunktow wzorcowy() {
    KontekstPunktow k;
    k.odniesienie.N = {52, 0, 0.0f};
    k.odniesienie.E = {20, 0, 0.0f};
    return k;
}

// Every cell, the count of points and each row's point as WierszDoPunktu reads it (through the
// model's cache of coordinates).
QStringList stan(const ModelPunktow &m) {
    QStringList s;
    for (int w = 0; w < m.rowCount(); ++w) {
        QStringList wiersz;
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
            wiersz << m.tekst(w, k);
        const TPunkt p = m.WierszDoPunktu(w);
        wiersz << WspolrzednaTekst(p.N) + WspolrzednaTekst(p.E);
        s << wiersz.join(u'|');
    }
    s << QStringLiteral("LiczbaPunktow=%1").arg(m.LiczbaPunktow());
    return s;
}

// Unsorted (sorting moves three rows round), one incomplete row, one manual point; numbered; no
// history.
void przygotuj(ModelPunktow &m) {
    m.ustawKontekst(wzorcowy);
    m.WyczyscPunkty();
    const QStringList wiersze{"30/20/W/", "90/10/W/", "45//W/", "30/5/R/przy bramie"};
    for (int i = 0; i < wiersze.size(); ++i) {
        const QStringList c = wiersze[i].split(u'/');
        const int w = i == 0 ? 0 : m.DodajWiersz();
        m.ustawTekst(w, ModelPunktow::kAzymut, c[0]);
        m.ustawTekst(w, ModelPunktow::kDystans, c[1]);
        m.ustawTekst(w, ModelPunktow::kTyp, c[2]);
        m.ustawTekst(w, ModelPunktow::kOpis, c[3]);
        m.PrzeliczWiersz(w);
    }
    m.NumerujPunkty();
    m.Cofanie().clear();
}

using Zmiana = std::function<void(ModelPunktow &)>;

} // namespace

Q_DECLARE_METATYPE(Zmiana)

class TestCofaniePunktow : public QObject {
    Q_OBJECT
private slots:
    void jedenKrok_data();
    void jedenKrok();
    void kilkaKrokowWstecz();
    void bezZmianBezKroku();
    void wczytanieZaczynaHistorie();
    void znacznikZmianZaHistoria();
};

void TestCofaniePunktow::jedenKrok_data() {
    QTest::addColumn<Zmiana>("zmiana");
    QTest::newRow("row added") << Zmiana([](ModelPunktow &m) { m.DodajWiersz(); });
    QTest::newRow("distance typed") << Zmiana([](ModelPunktow &m) {
        QVERIFY(m.setData(m.index(1, ModelPunktow::kDystans), QStringLiteral("77")));
    });
    QTest::newRow("row emptied and removed, as the window deletes") << Zmiana([](ModelPunktow &m) {
        const ModelPunktow::Krok krok(m, QStringLiteral("usunięcie punktów"));
        UsunWiersz(m, 1);
        m.NumerujPunkty();
    });
    QTest::newRow("two rows removed") << Zmiana([](ModelPunktow &m) { m.removeRows(0, 2); });
    QTest::newRow("every row removed: one empty row left")
        << Zmiana([](ModelPunktow &m) { m.removeRows(0, m.rowCount()); });
    QTest::newRow("sorted") << Zmiana([](ModelPunktow &m) { QVERIFY(m.SortujPunkty()); });
    QTest::newRow("incomplete rows removed")
        << Zmiana([](ModelPunktow &m) { m.UsunNiekompletne(); });
    QTest::newRow("cleaned, sorted, numbered, as on closing") << Zmiana([](ModelPunktow &m) {
        const ModelPunktow::Krok krok(m, QStringLiteral("porządkowanie listy"));
        m.UsunNiekompletne();
        m.SortujPunkty();
        m.NumerujPunkty();
    });
    QTest::newRow("manual point added") << Zmiana([](ModelPunktow &m) {
        m.DodajPunkt({60, 15, {52, 0, 1.5f}, {20, 0, 2.25f}, QString(), QStringLiteral("R")});
    });
    QTest::newRow("manual point edited") << Zmiana([](ModelPunktow &m) {
        TPunkt p = m.WierszDoPunktu(3);
        p.Azymut = 200;
        p.N.Sekundy = 12.5f;
        p.Opis = QStringLiteral("za płotem");
        m.PunktDoWiersza(p, 3);
    });
    QTest::newRow("sector plan") << Zmiana([](ModelPunktow &m) {
        QCOMPARE(m.DodajPlanSektorowy({{30, 150, 270}, 30, {25, 20, 5}, QStringLiteral("S")}),
                 25); // 30/20 and 30/5 are on the list
    });
    QTest::newRow("a command of several changes") << Zmiana([](ModelPunktow &m) {
        const ModelPunktow::Krok krok(m, QStringLiteral("dodanie punktu"));
        const int w = m.DodajWiersz();
        m.setData(m.index(w, ModelPunktow::kAzymut), QStringLiteral("15"));
        m.setData(m.index(w, ModelPunktow::kDystans), QStringLiteral("40"));
        m.setData(m.index(w, ModelPunktow::kTyp), QStringLiteral("W"));
        m.PrzeliczWiersz(w);
        m.NumerujPunkty();
    });
}

// Each change is one step: undone, the list is as it was, cell for cell, with its count of
// points; redone, as the change left it.
void TestCofaniePunktow::jedenKrok() {
    QFETCH(Zmiana, zmiana);
    ModelPunktow m;
    przygotuj(m);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy liczba(&m, &ModelPunktow::liczbaPunktowZmieniona);
    const QStringList przed = stan(m);
    zmiana(m);
    const QStringList po = stan(m);
    QVERIFY(po != przed);
    QCOMPARE(m.Cofanie().count(), 1);
    QCOMPARE(m.Cofanie().index(), 1);
    m.Cofanie().undo();
    QCOMPARE(stan(m), przed);
    if (!liczba.isEmpty()) // the status bar follows the count back
        QCOMPARE(liczba.constLast().constFirst().toInt(), m.LiczbaPunktow());
    m.Cofanie().redo();
    QCOMPARE(stan(m), po);
    m.Cofanie().undo();
    QCOMPARE(stan(m), przed);
}

// Steps come back in order, each finding the rows as it left them.
void TestCofaniePunktow::kilkaKrokowWstecz() {
    ModelPunktow m;
    przygotuj(m);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<QStringList> stany{stan(m)};
    m.setData(m.index(0, ModelPunktow::kAzymut), QStringLiteral("10"));
    stany << stan(m);
    m.DodajPlanSektorowy({{350}, 20, {100}, {}});
    stany << stan(m);
    {
        const ModelPunktow::Krok krok(m, QStringLiteral("usunięcie punktów"));
        UsunWiersz(m, 2);
    }
    stany << stan(m);
    m.setData(m.index(0, ModelPunktow::kAzymut), QStringLiteral("300"));
    stany << stan(m);
    QVERIFY(m.SortujPunkty());
    stany << stan(m);
    m.removeRows(0, 3);
    stany << stan(m);
    QCOMPARE(m.Cofanie().count(), 6);
    for (int i = 5; i >= 0; --i) {
        m.Cofanie().undo();
        QCOMPARE(stan(m), stany[i]);
    }
    for (int i = 1; i <= 6; ++i) {
        m.Cofanie().redo();
        QCOMPARE(stan(m), stany[i]);
    }
}

void TestCofaniePunktow::bezZmianBezKroku() {
    ModelPunktow m;
    przygotuj(m);
    m.UsunNiekompletne();
    m.SortujPunkty();
    m.NumerujPunkty();
    QCOMPARE(m.Cofanie().count(), 3); // removing the incomplete row, sorting, renumbering
    m.SortujPunkty();                 // in order already
    m.NumerujPunkty();                // numbered already
    QVERIFY(m.setData(m.index(0, ModelPunktow::kAzymut), m.tekst(0, ModelPunktow::kAzymut)));
    { const ModelPunktow::Krok pusty(m, QStringLiteral("nic")); }
    QCOMPARE(m.Cofanie().count(), 3);
}

// Opening or clearing a list starts a new history: the old steps do not apply to it.
void TestCofaniePunktow::wczytanieZaczynaHistorie() {
    ModelPunktow m;
    przygotuj(m);
    m.SortujPunkty();
    QVERIFY(m.Cofanie().canUndo());
    IniFile ini;
    ini.zapiszInt(QStringLiteral("Dane"), QStringLiteral("Punktow"), 1);
    ini.zapiszTekst(QStringLiteral("Punkty"), QStringLiteral("P01"),
                    QStringLiteral("W;10;20;0°0'0.00\";0°0'0.00\";"));
    m.WczytajPunkty(ini);
    QCOMPARE(m.Cofanie().count(), 0);
    m.SortujPunkty();
    m.DodajWiersz();
    QVERIFY(m.Cofanie().canUndo());
    m.WyczyscPunkty();
    QCOMPARE(m.Cofanie().count(), 0);
}

// The document is changed exactly while its points are not at the step of its last open or save,
// or something else was changed.
void TestCofaniePunktow::znacznikZmianZaHistoria() {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    ModelPunktow &m = d.Punkty();
    QSignalSpy zmiany(&d, &Dokument::zmianyZmienione);
    QVERIFY(!d.Zmiany());

    m.DodajPlanSektorowy({{0}, 0, {10}, {}});
    QVERIFY(d.Zmiany());
    m.Cofanie().undo();
    QVERIFY(!d.Zmiany()); // back where it was opened
    m.Cofanie().redo();
    QVERIFY(d.Zmiany());
    QCOMPARE(zmiany.size(), 3);

    d.UstawZmiany(false); // saved here
    QVERIFY(!d.Zmiany());
    m.Cofanie().undo();
    QVERIFY(d.Zmiany()); // the file holds the point
    m.Cofanie().redo();
    QVERIFY(!d.Zmiany());
    QCOMPARE(zmiany.size(), 6);
    QList<bool> kolejne;
    for (const QList<QVariant> &s : std::as_const(zmiany))
        kolejne << s.constFirst().toBool();
    QCOMPARE(kolejne, (QList<bool>{true, false, true, false, true, false}));

    // A step undone past the save, then a new one: the saved state cannot come back.
    m.Cofanie().undo();
    m.DodajPlanSektorowy({{90}, 0, {10}, {}});
    QVERIFY(d.Zmiany());
    m.Cofanie().undo();
    QVERIFY(d.Zmiany());

    // Another change than the points' keeps the mark whatever the points' history does.
    d.UstawZmiany(false);
    d.OznaczZmiany();
    m.DodajWiersz();
    m.Cofanie().undo();
    QVERIFY(d.Zmiany());

    d.NowyProjekt();
    QVERIFY(!d.Zmiany());
    QVERIFY(!m.Cofanie().canUndo());
}

QTEST_GUILESS_MAIN(TestCofaniePunktow)
#include "tst_cofaniepunktow.moc"
