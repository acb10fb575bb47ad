#include "points/kolumnyukladow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

using K = KolumnyUkladow;

// The grid columns' texts of a row: x and y of PL-1992, then of PL-2000.
QStringList komorkiUkladow(const KolumnyUkladow &s, int wiersz) {
    QStringList t;
    for (int k = K::kX1992; k < K::LiczbaKolumn; ++k)
        t << s.data(s.index(wiersz, k)).toString();
    return t;
}

// Whether one of the dataChanged signals caught by `spy` covers the cell (wiersz, kolumna).
bool objete(const QSignalSpy &spy, int wiersz, int kolumna) {
    for (const QList<QVariant> &s : spy) {
        const auto od = s[0].value<QModelIndex>();
        const auto doK = s[1].value<QModelIndex>();
        if (od.row() <= wiersz && wiersz <= doK.row() && od.column() <= kolumna &&
            kolumna <= doK.column())
            return true;
    }
    return false;
}

TPunkt reczny(const TWspolrzedna &n, const TWspolrzedna &e) {
    return {10, 100, n, e, QStringLiteral("pomiar"), QStringLiteral("R")};
}

} // namespace

class TestKolumnyUkladow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wartosci_data();
    void wartosci();
    void kolumnyPunktowBezZmian();
    void naglowki();
    void tylkoPunkty();
    void edycjaWiersza();
    void strefaProjektu();
    void sortowanieNiesieKomorki();
    void nota_data();
    void nota();

private:
    std::unique_ptr<Konfiguracja> m_konf; // the default one: reference 52° N, 20° E
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<KolumnyUkladow> m_s;
    std::unique_ptr<QAbstractItemModelTester> m_tester; // watches the grid throughout
    ModelPunktow *m = nullptr;
};

void TestKolumnyUkladow::init() {
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    m = &m_dok->Punkty();
    m_s = std::make_unique<KolumnyUkladow>(*m_dok);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_s.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestKolumnyUkladow::cleanup() {
    m_tester.reset();
    m_s.reset();
    m_dok.reset();
    m_konf.reset();
}

// The metres are PROJ's: cs2cs from EPSG:4326 to EPSG:2180 and to the zone's EPSG:2176-2179.
void TestKolumnyUkladow::wartosci_data() {
    QTest::addColumn<TWspolrzedna>("n");
    QTest::addColumn<TWspolrzedna>("e");
    QTest::addColumn<int>("strefa"); // the project's fixed zone; 0: the reference point's (7)
    QTest::addColumn<QStringList>("komorki");
    QTest::addColumn<bool>("pozaStrefa"); // off the PL-2000 zone's area
    QTest::newRow("Warsaw") << TWspolrzedna{52, 13, 56.0f} << TWspolrzedna{21, 0, 30.0f} << 0
                            << QStringList{"487030.30", "637110.46", "5788737.08", "7500569.31"}
                            << false;
    QTest::newRow("Cracow") << TWspolrzedna{50, 3, 41.0f} << TWspolrzedna{19, 56, 18.0f} << 0
                            << QStringList{"244213.49", "567141.26", "5547788.13", "7423986.59"}
                            << false;
    // The project's one zone for all its points, even one beyond its edge.
    QTest::newRow("Gdansk in the reference point's zone 7")
        << TWspolrzedna{54, 21, 7.5f} << TWspolrzedna{18, 38, 44.0f} << 0
        << QStringList{"720946.13", "476969.78", "6027198.08", "7346936.82"} << true;
    QTest::newRow("Szczecin in the reference point's zone 7")
        << TWspolrzedna{53, 25, 41.0f} << TWspolrzedna{14, 33, 10.0f} << 0
        << QStringList{"627325.73", "204680.14", "5941188.80", "7071740.73"} << true;
    QTest::newRow("Szczecin in a fixed zone 5")
        << TWspolrzedna{53, 25, 41.0f} << TWspolrzedna{14, 33, 10.0f} << 5
        << QStringList{"627325.73", "204680.14", "5921895.96", "5470274.92"} << false;
    QTest::newRow("Bialystok in a fixed zone 8")
        << TWspolrzedna{53, 7, 57.0f} << TWspolrzedna{23, 9, 33.0f} << 8
        << QStringList{"593325.30", "778116.03", "5889242.84", "8443726.65"} << false;
}

void TestKolumnyUkladow::wartosci() {
    QFETCH(TWspolrzedna, n);
    QFETCH(TWspolrzedna, e);
    QFETCH(int, strefa);
    QFETCH(bool, pozaStrefa);
    m_dok->UstawStrefePL2000(strefa);
    m->DodajPunkt(reczny(n, e));
    const int w = m->rowCount() - 1;
    QTEST(komorkiUkladow(*m_s, w), "komorki");
    const QStringList komorki = komorkiUkladow(*m_s, w);
    const int s = strefa == 0 ? 7 : strefa;
    // The hint names the system, and warns of a point off the zone.
    QCOMPARE(m_s->data(m_s->index(w, K::kY1992), Qt::ToolTipRole).toString(),
             QStringLiteral("PL-1992: x = %1 m, y = %2 m").arg(komorki[0], komorki[1]));
    const QString podpowiedz = m_s->data(m_s->index(w, K::kX2000), Qt::ToolTipRole).toString();
    const QString tekst2000 = QStringLiteral("PL-2000 strefa %1: x = %2 m, y = %3 m")
                                  .arg(QString::number(s), komorki[2], komorki[3]);
    if (pozaStrefa)
        QVERIFY2(podpowiedz.startsWith(tekst2000 + QStringLiteral("\nPunkt (")) &&
                     podpowiedz.contains(
                         QStringLiteral("poza obszarem układu PL-2000 strefa %1").arg(s)),
                 qPrintable(podpowiedz));
    else
        QCOMPARE(podpowiedz, tekst2000);
    // Read, never typed.
    for (int k = K::kX1992; k < K::LiczbaKolumn; ++k) {
        QVERIFY(!(m_s->flags(m_s->index(w, k)) & Qt::ItemIsEditable));
        QVERIFY(!m_s->setData(m_s->index(w, k), QStringLiteral("1")));
    }
    QTEST(komorkiUkladow(*m_s, w), "komorki");
}

// The points' columns are the list's own, cell for cell and flag for flag, and typing into them
// goes to the list.
void TestKolumnyUkladow::kolumnyPunktowBezZmian() {
    m->DodajPunkt(reczny({52, 13, 56.0f}, {21, 0, 30.0f}));
    const int w = m->DodajWiersz();
    m->ustawTekst(w, ModelPunktow::kTyp, QStringLiteral("W"));
    QCOMPARE(m_s->rowCount(), m->rowCount());
    QCOMPARE(m_s->columnCount(), ModelPunktow::LiczbaKolumn + 4);
    QCOMPARE(m->columnCount(), int(ModelPunktow::LiczbaKolumn));
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k) {
            for (const int rola : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole),
                                   int(Qt::BackgroundRole), int(Qt::ForegroundRole)})
                QCOMPARE(m_s->data(m_s->index(r, k), rola), m->data(m->index(r, k), rola));
            QCOMPARE(m_s->flags(m_s->index(r, k)), m->flags(m->index(r, k)));
            QCOMPARE(m_s->mapToSource(m_s->index(r, k)), m->index(r, k));
        }
        // Drawn as the row's decimal degrees are.
        QCOMPARE(m_s->data(m_s->index(r, K::kX2000), Qt::BackgroundRole),
                 m->data(m->index(r, ModelPunktow::kN), Qt::BackgroundRole));
    }
    QVERIFY(m_s->setData(m_s->index(w, ModelPunktow::kAzymut), QStringLiteral("90")));
    QCOMPARE(m->tekst(w, ModelPunktow::kAzymut), QStringLiteral("90"));
}

void TestKolumnyUkladow::naglowki() {
    QCOMPARE(m_s->headerData(ModelPunktow::kE, Qt::Horizontal).toString(), QStringLiteral("E"));
    QStringList naglowki;
    for (int k = K::kX1992; k < K::LiczbaKolumn; ++k)
        naglowki << m_s->headerData(k, Qt::Horizontal).toString();
    QCOMPARE(naglowki,
             (QStringList{"x PL-1992 [m]", "y PL-1992 [m]", "x PL-2000 [m]", "y PL-2000 [m]"}));
    QCOMPARE(m_s->headerData(K::kX2000, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("PL-2000 strefa 7: x – współrzędna północna, w metrach"));
    QCOMPARE(m_s->headerData(K::kY1992, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("PL-1992: y – współrzędna wschodnia, w metrach"));
    for (int k = K::kX1992; k < K::LiczbaKolumn; ++k)
        QVERIFY(K::szerokoscKolumny(k) > 0);
    QCOMPARE(K::szerokoscKolumny(ModelPunktow::kOpis),
             ModelPunktow::szerokoscKolumny(ModelPunktow::kOpis));
}

// A row that is no point yet has empty grid cells: the empty row of a new list, and a computed
// row without its distance (whose degree cells hold zeros).
void TestKolumnyUkladow::tylkoPunkty() {
    QCOMPARE(komorkiUkladow(*m_s, 0), QStringList(4, QString()));
    m->ustawTekst(0, ModelPunktow::kAzymut, QStringLiteral("45"));
    m->ustawTekst(0, ModelPunktow::kTyp, QStringLiteral("W"));
    m->PrzeliczWiersz(0);
    QCOMPARE(m->tekst(0, ModelPunktow::kNSt), QStringLiteral("0"));
    QCOMPARE(komorkiUkladow(*m_s, 0), QStringList(4, QString()));
    QVERIFY(m_s->data(m_s->index(0, K::kX1992), Qt::ToolTipRole).isNull());
}

// A changed row: its grid cells are announced anew and read its new coordinates.
void TestKolumnyUkladow::edycjaWiersza() {
    m->DodajPunkt(reczny({50, 3, 41.0f}, {19, 56, 18.0f}));
    m->DodajPunkt(reczny({52, 13, 56.0f}, {21, 0, 30.0f}));
    QCOMPARE(komorkiUkladow(*m_s, 2),
             (QStringList{"487030.30", "637110.46", "5788737.08", "7500569.31"}));
    QSignalSpy zmiany(m_s.get(), &QAbstractItemModel::dataChanged);
    TPunkt p = m->WierszDoPunktu(2);
    p.N = {54, 21, 7.5f};
    p.E = {18, 38, 44.0f};
    m->PunktDoWiersza(p, 2);
    for (int k = K::kX1992; k < K::LiczbaKolumn; ++k)
        QVERIFY2(objete(zmiany, 2, k), qPrintable(QString::number(k)));
    QVERIFY(!objete(zmiany, 1, K::kX1992));
    QCOMPARE(komorkiUkladow(*m_s, 2),
             (QStringList{"720946.13", "476969.78", "6027198.08", "7346936.82"}));
    // The other row is as it was.
    QCOMPARE(komorkiUkladow(*m_s, 1),
             (QStringList{"244213.49", "567141.26", "5547788.13", "7423986.59"}));
    // Undone, the row's cells go back.
    m->Cofanie().undo();
    QCOMPARE(komorkiUkladow(*m_s, 2),
             (QStringList{"487030.30", "637110.46", "5788737.08", "7500569.31"}));
}

// The PL-2000 cells follow the project's zone: a fixed one set or cleared, and the reference
// point moved into another zone; the PL-1992 ones stay.
void TestKolumnyUkladow::strefaProjektu() {
    m->DodajPunkt(reczny({53, 25, 41.0f}, {14, 33, 10.0f}));
    QCOMPARE(komorkiUkladow(*m_s, 1),
             (QStringList{"627325.73", "204680.14", "5941188.80", "7071740.73"}));
    QSignalSpy zmiany(m_s.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy naglowki(m_s.get(), &QAbstractItemModel::headerDataChanged);
    m_dok->UstawStrefePL2000(5);
    QVERIFY(objete(zmiany, 1, K::kX2000) && objete(zmiany, 1, K::kY2000));
    QVERIFY(!objete(zmiany, 1, K::kX1992));
    QCOMPARE(naglowki.size(), 1);
    QCOMPARE(komorkiUkladow(*m_s, 1),
             (QStringList{"627325.73", "204680.14", "5921895.96", "5470274.92"}));
    QCOMPARE(m_s->headerData(K::kY2000, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("PL-2000 strefa 5: y – współrzędna wschodnia, w metrach"));

    // Back to the reference point's zone (7 at 20° E), which moves with the point.
    m_dok->UstawStrefePL2000(0);
    QCOMPARE(komorkiUkladow(*m_s, 1)[3], QStringLiteral("7071740.73"));
    zmiany.clear();
    m_dok->UstawWspolrzedne({53, 0, 0.0f}, {14, 40, 0.0f});
    QCOMPARE(m_dok->StrefaPL2000(), 5);
    QVERIFY(objete(zmiany, 1, K::kY2000));
    QCOMPARE(komorkiUkladow(*m_s, 1)[3], QStringLiteral("5470274.92"));
    // A move within the zone changes nothing of the zone's cells.
    zmiany.clear();
    m_dok->UstawWspolrzedne({53, 0, 0.0f}, {14, 50, 0.0f});
    QVERIFY(!objete(zmiany, 1, K::kY2000));
}

// Sorted, the list moves its rows: a cell held in a grid column (the current cell of a view)
// goes with its row, and reads that row's values.
void TestKolumnyUkladow::sortowanieNiesieKomorki() {
    m->DodajPunkt(reczny({50, 3, 41.0f}, {19, 56, 18.0f}));
    m->DodajPunkt(reczny({52, 13, 56.0f}, {21, 0, 30.0f}));
    m->ustawTekst(1, ModelPunktow::kAzymut, QStringLiteral("100"));
    m->ustawTekst(2, ModelPunktow::kAzymut, QStringLiteral("50"));
    const QPersistentModelIndex krakow(m_s->index(1, K::kX1992));
    const QPersistentModelIndex warszawa(m_s->index(2, K::kY2000));
    const QPersistentModelIndex opis(m_s->index(2, ModelPunktow::kOpis));
    m->UsunNiekompletne(); // the empty first row
    QVERIFY(m->SortujPunkty());
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QStringLiteral("50"));
    QCOMPARE(warszawa.row(), 0);
    QCOMPARE(warszawa.column(), int(K::kY2000));
    QCOMPARE(warszawa.data().toString(), QStringLiteral("7500569.31"));
    QCOMPARE(krakow.row(), 1);
    QCOMPARE(krakow.column(), int(K::kX1992));
    QCOMPARE(krakow.data().toString(), QStringLiteral("244213.49"));
    QCOMPARE(opis.row(), 0);
    QCOMPARE(opis.column(), int(ModelPunktow::kOpis));
}

// γ at the reference point (52° N, 20° E) as PROJ's proj -V gives the meridian convergence:
// +0.788° in PL-1992, -0.788° in zone 7, +1.576° in zone 6.
void TestKolumnyUkladow::nota_data() {
    QTest::addColumn<bool>("pl1992");
    QTest::addColumn<bool>("pl2000");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QString>("nota");
    const QString pl1992 = QStringLiteral(
        "azymuty od północy geograficznej; zbieżność południków γ = +0,79° (PL-1992)");
    QTest::newRow("none") << false << false << 0 << QString();
    QTest::newRow("PL-1992") << true << false << 0 << pl1992;
    QTest::newRow("PL-2000") << false << true << 0
                             << "azymuty od północy geograficznej; zbieżność południków "
                                "γ = -0,79° (PL-2000 strefa 7)";
    QTest::newRow("both, a fixed zone 6")
        << true << true << 6
        << pl1992 + "\nazymuty od północy geograficznej; zbieżność południków γ = +1,58° "
                    "(PL-2000 strefa 6)";
}

void TestKolumnyUkladow::nota() {
    QFETCH(bool, pl1992);
    QFETCH(bool, pl2000);
    QFETCH(int, strefa);
    m_dok->UstawStrefePL2000(strefa);
    QTEST(m_s->NotaAzymutow(pl1992, pl2000), "nota");
}

QTEST_GUILESS_MAIN(TestKolumnyUkladow)
#include "tst_kolumnyukladow.moc"
