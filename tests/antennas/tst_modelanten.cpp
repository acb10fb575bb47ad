#include "antennas/modelanten.h"
#include "antenywzorcowe.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

Antena antena(double azymut, double eirp = 2000) {
    Antena a = AntenaWzorcowa(azymut);
    a.EIRP = eirp;
    a.Czestotliwosc = 800;
    a.Opis = QStringLiteral("LTE800");
    return a;
}

Instalacja dwieAnteny() {
    Instalacja i;
    i.Anteny = {antena(40), antena(160)};
    return i;
}

QStringList azymuty(const ModelAnten &m) {
    QStringList wynik;
    for (int w = 0; w < m.rowCount(); ++w)
        wynik << m.tekst(w, ModelAnten::kAzymut);
    return wynik;
}

} // namespace

class TestModelAnten : public QObject {
    Q_OBJECT
private slots:
    void edycja_data();
    void edycja();
    void dodajUsun();
    void import();
    void wysokoscIOdbicie();
};

void TestModelAnten::edycja_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("wpisano");
    QTest::addColumn<QString>("widac"); // the cell afterwards
    QTest::addColumn<QString>("powod"); // empty: taken
    QTest::addColumn<int>("kroki");     // steps the edit adds
    using M = ModelAnten;
    QTest::newRow("comma") << int(M::kAzymut) << "40,5"
                           << "40.5"
                           << "" << 1;
    QTest::newRow("point") << int(M::kPochylenie) << "-2.5"
                           << "-2.5"
                           << "" << 1;
    QTest::newRow("360 is 0") << int(M::kAzymut) << "360"
                              << "0"
                              << "" << 1;
    QTest::newRow("the same number, no step") << int(M::kAzymut) << " 40,0 "
                                              << "40"
                                              << "" << 0;
    QTest::newRow("azimuth 400") << int(M::kAzymut) << "400"
                                 << "40"
                                 << "Azymut musi być od 0 do 360° (wpisano: 400)." << 0;
    QTest::newRow("not a number") << int(M::kWysokosc) << "30 m"
                                  << "30"
                                  << "Pole „Wysokość [m]” musi być liczbą (wpisano: 30 m)." << 0;
    QTest::newRow("empty height") << int(M::kWysokosc) << " "
                                  << "30"
                                  << "Pole „Wysokość [m]” nie może być puste." << 0;
    QTest::newRow("EIRP 0") << int(M::kEIRP) << "0"
                            << "2000"
                            << "EIRP musi być większa od 0 i nie większa niż 10 MW (wpisano: 0)."
                            << 0;
    QTest::newRow("tilt -91") << int(M::kPochylenie) << "-91"
                              << "6"
                              << "Pochylenie musi być od −90 do 90° (wpisano: -91)." << 0;
    QTest::newRow("no frequency") << int(M::kCzestotliwosc) << ""
                                  << ""
                                  << "" << 1;
    QTest::newRow("beam H given") << int(M::kSzerokoscH) << "90"
                                  << "90"
                                  << "" << 1;
    QTest::newRow("beam V 181")
        << int(M::kSzerokoscV) << "181"
        << ""
        << "Szerokość wiązki pionowej musi być większa od 0 i do 180° (wpisano: 181)." << 0;
    QTest::newRow("description") << int(M::kOpis) << "Sektor 1; Łódź"
                                 << "Sektor 1; Łódź"
                                 << "" << 1;
    QTest::newRow("two lines") << int(M::kOpis) << "a\nb"
                               << "LTE800"
                               << "Opis musi być jednym wierszem." << 0;
    QTest::newRow("outside code page 1250")
        << int(M::kOpis) << "sektor α"
        << "LTE800"
        << "Plik projektu nie zapisze znaków spoza strony kodowej Windows-1250." << 0;
    QTest::newRow("number column") << int(M::kNr) << "5"
                                   << "1"
                                   << "Tej komórki nie można zmienić." << 0;
}

// A cell typed through the model as the table's editor gives it: taken as one step that undo
// and redo go through, or refused with the reason and nothing changed.
void TestModelAnten::edycja() {
    QFETCH(int, kolumna);
    QFETCH(QString, wpisano);
    QFETCH(QString, widac);
    QFETCH(QString, powod);
    QFETCH(int, kroki);
    ModelAnten m(dwieAnteny());
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy odmowy(&m, &ModelAnten::odmowa);
    const QString przed = m.tekst(0, kolumna);
    QCOMPARE(m.setData(m.index(0, kolumna), wpisano), powod.isEmpty());
    QCOMPARE(m.tekst(0, kolumna), widac);
    QCOMPARE(m.data(m.index(0, kolumna), Qt::EditRole).toString(), widac);
    // An empty beam width shows the default it stands for.
    if (kolumna == ModelAnten::kSzerokoscV && widac.isEmpty())
        QCOMPARE(m.data(m.index(0, kolumna)).toString(), QStringLiteral("7"));
    QCOMPARE(m.Cofanie().count(), kroki);
    QCOMPARE(odmowy.size(), powod.isEmpty() ? 0 : 1);
    if (!powod.isEmpty()) {
        QCOMPARE(odmowy.first().first().toString(), powod);
        QCOMPARE(m.instalacja(), dwieAnteny());
        return;
    }
    // Whatever is stored is an antenna, normalised, and the other row is untouched.
    QCOMPARE(BladAnteny(m.instalacja().Anteny[0]), QString());
    QCOMPARE(m.instalacja().Anteny[0], NormalizujAntene(m.instalacja().Anteny[0]));
    QCOMPARE(m.instalacja().Anteny[1], dwieAnteny().Anteny[1]);
    if (kroki == 0)
        return;
    m.Cofanie().undo();
    QCOMPARE(m.tekst(0, kolumna), przed);
    QCOMPARE(m.instalacja(), dwieAnteny());
    m.Cofanie().redo();
    QCOMPARE(m.tekst(0, kolumna), widac);
}

void TestModelAnten::dodajUsun() {
    ModelAnten m(dwieAnteny());
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.Dodaj(), 2);
    // The new row copies the last one: the next sector mostly differs in azimuth only.
    QCOMPARE(m.instalacja().Anteny[2], antena(160));
    QVERIFY(m.ustawTekst(2, ModelAnten::kAzymut, QStringLiteral("280")));
    QCOMPARE(azymuty(m), (QStringList{"40", "160", "280"}));
    QCOMPARE(m.tekst(2, ModelAnten::kNr), QStringLiteral("3"));
    // Repeats and rows out of range are no rows; the rest go in one step.
    m.Usun({2, 0, 2, 7, -1});
    QCOMPARE(azymuty(m), (QStringList{"160"}));
    QCOMPARE(m.tekst(0, ModelAnten::kNr), QStringLiteral("1"));
    QCOMPARE(m.Cofanie().count(), 3);
    m.Cofanie().undo();
    QCOMPARE(azymuty(m), (QStringList{"40", "160", "280"}));
    m.Cofanie().undo();
    m.Cofanie().undo();
    QCOMPARE(m.instalacja(), dwieAnteny());
    m.Cofanie().redo();
    m.Cofanie().redo();
    m.Cofanie().redo();
    QCOMPARE(azymuty(m), (QStringList{"160"}));
    // Deleting nothing is no step.
    m.Usun({5});
    QCOMPARE(m.Cofanie().count(), 3);

    // An empty site gets a plain antenna that is one.
    ModelAnten pusty(Instalacja{});
    QCOMPARE(pusty.Dodaj(), 0);
    QCOMPARE(BladAnteny(pusty.instalacja().Anteny[0]), QString());
}

// An import appends what an antenna can be, normalised, in one step.
void TestModelAnten::import() {
    ModelAnten m(dwieAnteny());
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.DodajAnteny({antena(360), antena(10, 0), antena(-90), antena(280)}), 3);
    QCOMPARE(azymuty(m), (QStringList{"40", "160", "0", "270", "280"}));
    QCOMPARE(m.Cofanie().count(), 1);
    m.Cofanie().undo();
    QCOMPARE(m.instalacja(), dwieAnteny());
    // Nothing importable is no step: the undone one stays to be redone.
    QCOMPARE(m.DodajAnteny({antena(10, 0)}), 0);
    QVERIFY(m.Cofanie().canRedo());
}

void TestModelAnten::wysokoscIOdbicie() {
    ModelAnten m(dwieAnteny());
    QSignalSpy zmiany(&m, &ModelAnten::instalacjaZmieniona);
    QSignalSpy odmowy(&m, &ModelAnten::odmowa);
    QVERIFY(m.UstawWysokoscPomiaru(QStringLiteral("1,5")));
    QCOMPARE(m.instalacja().WysokoscPomiaru, 1.5);
    for (const char *zle : {"-1", "1001", "dwa", "", "nan"}) {
        QVERIFY2(!m.UstawWysokoscPomiaru(QString::fromUtf8(zle)), zle);
        QCOMPARE(m.instalacja().WysokoscPomiaru, 1.5);
    }
    QCOMPARE(odmowy.size(), 5);
    QCOMPARE(odmowy.first().first().toString(),
             QStringLiteral("Wysokość pomiaru musi być liczbą od 0 do 1000 m (wpisano: -1)."));
    m.UstawOdbicie(true);
    QVERIFY(m.instalacja().OdbicieOdGruntu);
    QCOMPARE(m.Cofanie().count(), 2);
    QCOMPARE(zmiany.size(), 2);
    m.Cofanie().undo();
    QVERIFY(!m.instalacja().OdbicieOdGruntu);
    m.Cofanie().undo();
    QCOMPARE(m.instalacja(), dwieAnteny());
    QCOMPARE(zmiany.size(), 4);
}

QTEST_GUILESS_MAIN(TestModelAnten)
#include "tst_modelanten.moc"
