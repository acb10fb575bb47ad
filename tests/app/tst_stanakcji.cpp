#include "app/stanakcji.h"

#include <QTest>

// One row of the tables: the document's and the live map's state side by side.
struct Stan {
    int Etap = 0;
    bool Zmiany = false;
    bool MapaNaWsp = false;
    bool WTrakcieNawigacji = false;
    bool ZrzutWToku = false;
    int LiczbaPunktow = 0;
    bool BladWczytania = false;
    bool BezPrzegladarki = false;
    bool PrzegladarkaNiedostepna = false;
    StanDokumentu dokument() const { return {Etap, Zmiany, ZrzutWToku, LiczbaPunktow}; }
    StanMapy mapa() const {
        return {MapaNaWsp, WTrakcieNawigacji, BladWczytania, BezPrzegladarki,
                PrzegladarkaNiedostepna};
    }
};
Q_DECLARE_METATYPE(Stan)

namespace QTest {
template <> inline char *toString(const StanAkcji &s) {
    return qstrdup(
        QStringLiteral("Zapisz=%1 Edit1=%2 Nawiguj=%3 PunktRef=%4 Stop=%5 Zablokuj=%6/%7 "
                       "PunktyEM=%8 PokazInfo=%9 JPG=%10 Reczny=%11 Usluga=%12 PDF=%13 Drukuj=%14")
            .arg(s.aZapisz)
            .arg(s.AdvEdit1)
            .arg(s.aNawiguj)
            .arg(s.aPunktRef)
            .arg(s.aStop)
            .arg(s.aZablokuj)
            .arg(s.aZablokujZaznaczony)
            .arg(s.aPunktyEM)
            .arg(s.aPokazInfo)
            .arg(s.aZapiszJPG)
            .arg(s.aDodajPunktReczny)
            .arg(s.aArkuszZUslugi)
            .arg(s.aEksportPDF)
            .arg(s.aDrukuj)
            .toUtf8()
            .constData());
}
} // namespace QTest

class TestStanAkcji : public QObject {
    Q_OBJECT
private slots:
    void tabela_data();
    void tabela();
    void powodBlokady_data();
    void powodBlokady();
};

// Columns of the expected state, in order: Zapisz, AdvEdit1, Nawiguj, PunktRef, Stop, Zablokuj,
// Zablokuj checked, PunktyEM, PokazInfo, ZapiszJPG, DodajPunktReczny, ArkuszZUslugi, EksportPDF,
// Drukuj.
static StanAkcji stan(const char *flagi) {
    auto b = [flagi](int i) { return flagi[i] == '1'; };
    return {b(0), b(1), b(2), b(3), b(4), b(5), b(6), b(7), b(8), b(9), b(10), b(11), b(12), b(13)};
}

void TestStanAkcji::tabela_data() {
    QTest::addColumn<Stan>("stan");
    QTest::addColumn<StanAkcji>("akcje");
    //                                Etap Zmiany MapaNaWsp Nawig Zrzut Punkty
    QTest::newRow("new document, map unconfirmed")
        << Stan{0, false, false, false, false, 0} << stan("01110000000100");
    QTest::newRow("changed document enables Save")
        << Stan{0, true, false, false, false, 0} << stan("11110000000100");
    QTest::newRow("navigating: only Stop")
        << Stan{0, false, false, true, false, 0} << stan("01001000000100");
    QTest::newRow("map confirmed: lock possible")
        << Stan{0, false, true, false, false, 0} << stan("01110100000100");
    QTest::newRow("confirmed while navigating")
        << Stan{0, false, true, true, false, 0} << stan("01001100000100");
    QTest::newRow("capture under way disables lock")
        << Stan{0, false, true, false, true, 0} << stan("01110000000000");
    QTest::newRow("stage 1 without map flag: lock enabled and checked")
        << Stan{1, false, false, false, false, 0} << stan("00000110000000");
    QTest::newRow("stage 1 while capturing")
        << Stan{1, true, false, false, true, 0} << stan("10000010000000");
    QTest::newRow("stage 1 navigation still reported")
        << Stan{1, false, false, true, false, 0} << stan("00001110000000");
    QTest::newRow("stage 2: sheet commands")
        << Stan{2, false, false, false, false, 0} << stan("00000111101011");
    // The print wants the cropped sheet: a locked capture not yet cropped cannot be printed.
    QTest::newRow("stage 1 with points: no print yet")
        << Stan{1, true, false, false, false, 3} << stan("10000110010000");
    QTest::newRow("stage 2 with points")
        << Stan{2, true, false, false, false, 3} << stan("10000111111011");
    QTest::newRow("points enable JPG whatever the stage")
        << Stan{0, false, false, false, false, 1} << stan("01110000010100");
    QTest::newRow("failed load: no lock, though the address matches")
        << Stan{0, false, true, false, false, 0, true} << stan("01110000000100");
    QTest::newRow("failed load does not matter once locked")
        << Stan{1, false, false, false, false, 0, true} << stan("00000110000000");
    QTest::newRow("unknown stage counts as a sheet, not a cropped one")
        << Stan{7, false, false, false, false, 0} << stan("00000110000000");
    // Before the browser has started: the live map's commands wait, the others do not.
    QTest::newRow("no browser yet: no map commands")
        << Stan{0, false, false, false, false, 0, false, true} << stan("00000000000100");
    QTest::newRow("no browser yet: no lock, though the address matches")
        << Stan{0, false, true, false, false, 0, false, true} << stan("00000000000100");
    QTest::newRow("no browser yet: Save and JPG of a changed document with points")
        << Stan{0, true, false, false, false, 2, false, true} << stan("10000000010100");
    QTest::newRow("no browser at stage 1: unlock possible")
        << Stan{1, false, false, false, false, 0, false, true} << stan("00000110000000");
    QTest::newRow("no browser at stage 2: sheet commands")
        << Stan{2, true, false, false, false, 3, false, true} << stan("10000111111011");
    // A browser engine that cannot start here: the rest of the window works as without the
    // browser, and a sheet still comes from a map service.
    QTest::newRow("browser unavailable: sheet from a service only")
        << Stan{0, false, true, false, false, 0, false, true, true} << stan("00000000000100");
    QTest::newRow("browser unavailable at stage 2: sheet commands")
        << Stan{2, true, false, false, false, 3, false, true, true} << stan("10000111111011");
}

void TestStanAkcji::tabela() {
    QFETCH(Stan, stan);
    QTEST(ObliczStanAkcji(stan.dokument(), stan.mapa()), "akcje");
}

// The status bar says why the lock is disabled, and nothing when it is enabled.
void TestStanAkcji::powodBlokady_data() {
    QTest::addColumn<Stan>("stan");
    QTest::addColumn<QString>("fragment"); // empty: no hint at all
    QTest::newRow("first start") << Stan{0, false, false, false, false, 0}
                                 << "ustaw punkt referencyjny";
    QTest::newRow("map confirmed") << Stan{0, false, true, false, false, 0} << "";
    QTest::newRow("error page") << Stan{0, false, true, false, false, 0, true} << "nie wczytała";
    QTest::newRow("capture") << Stan{0, false, true, false, true, 0} << "Trwa";
    QTest::newRow("locked") << Stan{2, false, false, false, false, 0} << "";
    QTest::newRow("browser starting")
        << Stan{0, false, true, false, false, 0, false, true} << "uruchamianie przeglądarki";
    QTest::newRow("browser unavailable: says so and the way out")
        << Stan{0, false, true, false, false, 0, false, true, true} << "Arkusz z usługi mapowej";
}

void TestStanAkcji::powodBlokady() {
    QFETCH(Stan, stan);
    QFETCH(QString, fragment);
    const QString powod = PowodBlokadyNiedostepnej(stan.dokument(), stan.mapa());
    if (fragment.isEmpty())
        QVERIFY2(powod.isEmpty(), qPrintable(powod));
    else
        QVERIFY2(powod.contains(fragment), qPrintable(powod));
}

// No widgets are created, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestStanAkcji)
#include "tst_stanakcji.moc"
