#include "map/skalemapy.h"
#include "map/tabelaskal.h"
#include "shell/serwisy.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {
// Rows as "zoom/scale/precision".
QStringList wiersze(const ModelSkal &m) {
    QStringList w;
    for (int r = 0; r < m.rowCount(); ++r)
        w << m.tekst(r, 0) + u'/' + m.tekst(r, 1) + u'/' + m.tekst(r, 2);
    return w;
}

void wpisz(ModelSkal &m, const QStringList &rows) {
    for (int r = 0; r < rows.size(); ++r) {
        const int w = r < m.rowCount() ? r : m.DodajWiersz();
        const QStringList c = rows[r].split(u'/');
        for (int k = 0; k < 3; ++k)
            m.setData(m.index(w, k), c.value(k));
    }
}
} // namespace

class TestTabelaSkal : public QObject {
    Q_OBJECT
private slots:
    void domyslnaTabela();
    void sortowanie_data();
    void sortowanie();
    void jakSortWymiana_data();
    void jakSortWymiana();
    void duzaTabela();
    void testerModelu();
    void zapisTabeli_data();
    void zapisTabeli();
    void csvObieg();
    void csvOdczyt_data();
    void csvOdczyt();
    void csvDuze();
};

void TestTabelaSkal::domyslnaTabela() {
    SkaleMapy s;
    s.ustaw(SkaleMapy::domyslne());
    ModelSkal m;
    QSignalSpy zamiany(&m, &ModelSkal::zamiana);
    QCOMPARE(m.WczytajTabeleSkal(s), 0);
    QCOMPARE(m.rowCount(), 11);
    QCOMPARE(wiersze(m).first(), QStringLiteral("10/1250/7"));
    QCOMPARE(wiersze(m).last(), QStringLiteral("20/1280000/7"));
    QVERIFY(zamiany.isEmpty());
}

void TestTabelaSkal::sortowanie_data() {
    QTest::addColumn<QStringList>("przed");
    QTest::addColumn<QStringList>("po");
    QTest::addColumn<int>("zamian");
    QTest::newRow("sorted") << QStringList{"10/1/7", "11/2/7"} << QStringList{"10/1/7", "11/2/7"}
                            << 0;
    QTest::newRow("out of order, swaps counted") << QStringList{"20/3/7", "10/1/7", "15/2/7"}
                                                 << QStringList{"10/1/7", "15/2/7", "20/3/7"} << 2;
    QTest::newRow("equal zooms keep their order") << QStringList{"15/b/1", "12/x/1", "15/a/1"}
                                                  << QStringList{"12/x/1", "15/b/1", "15/a/1"} << 1;
    QTest::newRow("a non-number sorts as 0")
        << QStringList{"5/1/1", "abc/2/2"} << QStringList{"abc/2/2", "5/1/1"} << 1;
}

void TestTabelaSkal::sortowanie() {
    QFETCH(QStringList, przed);
    ModelSkal m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    wpisz(m, przed);
    // A view's current cell and selection are persistent indexes: each must stay on its row
    // wherever the sort moves it.
    QList<QPersistentModelIndex> komorki;
    for (int w = 0; w < m.rowCount(); ++w)
        for (int k = 0; k < ModelSkal::LiczbaKolumn; ++k)
            komorki << QPersistentModelIndex(m.index(w, k));
    QSignalSpy zamiany(&m, &ModelSkal::zamiana);
    QTEST(m.SortujSkale(), "zamian");
    QTEST(wiersze(m), "po");
    QFETCH(int, zamian);
    // One change however many rows moved.
    QCOMPARE(int(zamiany.size()), zamian > 0 ? 1 : 0);
    for (int i = 0; i < komorki.size(); ++i) {
        const int w = i / ModelSkal::LiczbaKolumn;
        const QPersistentModelIndex &p = komorki[i];
        QVERIFY(p.isValid());
        QCOMPARE(p.column(), i % ModelSkal::LiczbaKolumn);
        QCOMPARE(wiersze(m).at(p.row()), przed.at(w));
    }
}

void TestTabelaSkal::jakSortWymiana_data() {
    QTest::addColumn<int>("wierszy");
    QTest::addColumn<int>("zoomow"); // zooms drawn from 0..zoomow-1, so ties abound
    QTest::newRow("many ties") << 500 << 4;
    QTest::newRow("some ties") << 700 << 40;
    QTest::newRow("few ties") << 300 << 100000;
    QTest::newRow("one row") << 1 << 5;
}

// Row for row and swap for swap what exchanging neighbours pass after pass gives, non-numbers
// (zoom 0) and equal zooms included.
void TestTabelaSkal::jakSortWymiana() {
    QFETCH(int, wierszy);
    QFETCH(int, zoomow);
    QRandomGenerator los(uint(wierszy * 31 + zoomow));
    QString csv;
    QList<QPair<int, QString>> wzor; // zoom, row text
    for (int i = 0; i < wierszy; ++i) {
        const int z = int(los.bounded(zoomow));
        const QString zoom = z == 0 && i % 2 ? QStringLiteral("x") : QString::number(z);
        csv += zoom + u',' + QString::number(i) + QStringLiteral(",1\n");
        wzor.append({z, zoom + u'/' + QString::number(i) + QStringLiteral("/1")});
    }
    int oczekiwaneZamiany = 0;
    for (bool zamiana = true; zamiana;) {
        zamiana = false;
        for (int i = 0; i + 1 < wzor.size(); ++i) {
            if (wzor[i + 1].first < wzor[i].first) {
                wzor.swapItemsAt(i, i + 1);
                ++oczekiwaneZamiany;
                zamiana = true;
            }
        }
    }
    QStringList oczekiwane;
    for (const auto &w : std::as_const(wzor))
        oczekiwane << w.second;

    ModelSkal m;
    QVERIFY(m.ZCSV(csv.toUtf8()));
    QSignalSpy zamiany(&m, &ModelSkal::zamiana);
    QCOMPARE(m.SortujSkale(), oczekiwaneZamiany);
    QCOMPARE(wiersze(m), oczekiwane);
    QCOMPARE(int(zamiany.size()), oczekiwaneZamiany > 0 ? 1 : 0);
}

// A table of a hundred thousand rows in reverse order: five billion neighbour swaps would take
// hours; the count saturates at the largest int.
void TestTabelaSkal::duzaTabela() {
    const int n = 100000;
    QByteArray csv;
    for (int i = n; i > 0; --i)
        csv += QByteArray::number(i) + ",1,1\n";
    ModelSkal m;
    QVERIFY(m.ZCSV(csv));
    QSignalSpy zamiany(&m, &ModelSkal::zamiana);
    QElapsedTimer czas;
    czas.start();
    QCOMPARE(m.SortujSkale(), std::numeric_limits<int>::max());
    // Far above the fraction of a second it takes, far below the hours of the quadratic sort.
    QVERIFY2(czas.elapsed() < 60000, qPrintable(QString::number(czas.elapsed())));
    QCOMPARE(zamiany.size(), 1);
    QCOMPARE(m.tekst(0, 0), QStringLiteral("1"));
    QCOMPARE(m.tekst(n - 1, 0), QString::number(n));
}

// The model tester watches the table through everything the options dialog does to it.
void TestTabelaSkal::testerModelu() {
    ModelSkal m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SkaleMapy s;
    s.ustaw({{"15", "40000;7"}, {"10", "1250;7"}, {"12", "5000;7"}});
    QCOMPARE(m.WczytajTabeleSkal(s), 2);
    const int w = m.DodajWiersz();
    QVERIFY(m.setData(m.index(w, ModelSkal::kZoom), "9"));
    QVERIFY(m.setData(m.index(w, ModelSkal::kSkala), "625"));
    m.DodajWiersz();              // left incomplete
    QCOMPARE(m.SortujSkale(), 7); // 9 passes three zooms, the empty row (zoom 0) four
    m.UsunNiepelneSkale();
    QCOMPARE(wiersze(m), (QStringList{"9/625/", "10/1250/7", "12/5000/7", "15/40000/7"}));
    UsunWiersz(m, 1);
    QVERIFY(m.ZCSV("20,1280000,7\n11,2500,7\n"));
    QCOMPARE(m.SortujSkale(), 1);
    m.ZapiszTabeleSkal(s);
    QCOMPARE(s.wiersze().size(), 2);
    UsunWiersz(m, 0);
    UsunWiersz(m, 0); // the last row is emptied, not removed
    QCOMPARE(wiersze(m), QStringList{"//"});
    QCOMPARE(m.SortujSkale(), 0);
}

void TestTabelaSkal::zapisTabeli_data() {
    QTest::addColumn<QStringList>("siatka");
    QTest::addColumn<QStringList>("tabela"); // "zoom=value" in stored order
    QTest::addColumn<QStringList>("zostaje");
    QTest::newRow("zoom 9 appended is stored last")
        << QStringList{"10/1250/7", "11/2500/7", "9/625/7"}
        << QStringList{"10=1250;7", "11=2500;7", "9=625;7"}
        << QStringList{"10/1250/7", "11/2500/7", "9/625/7"};
    QTest::newRow("empty scale removed") << QStringList{"10/1250/7", "12//7"}
                                         << QStringList{"10=1250;7"} << QStringList{"10/1250/7"};
    QTest::newRow("two rows of zoom 15: the first place, the later values")
        << QStringList{"15/a/1", "16/c/3", "15/b/2"} << QStringList{"15=b;2", "16=c;3"}
        << QStringList{"15/a/1", "16/c/3", "15/b/2"};
    QTest::newRow("blanks are not empty, texts as typed")
        << QStringList{" /x/y"} << QStringList{" =x;y"} << QStringList{" /x/y"};
    QTest::newRow("the last row emptied stays, empty")
        << QStringList{"10//"} << QStringList{} << QStringList{"//"};
}

void TestTabelaSkal::zapisTabeli() {
    QFETCH(QStringList, siatka);
    ModelSkal m;
    wpisz(m, siatka);
    SkaleMapy s;
    s.ustaw(SkaleMapy::domyslne());
    m.ZapiszTabeleSkal(s);
    QStringList tabela;
    for (const auto &l : s.wiersze())
        tabela << l.first + u'=' + l.second;
    QTEST(tabela, "tabela");
    QTEST(wiersze(m), "zostaje");
}

void TestTabelaSkal::csvObieg() {
    ModelSkal m;
    wpisz(m, {"10/1250/7", "11/25,00/skala \"ąę\"", "12/5000/"});
    const QByteArray csv = m.NaCSV();
    QCOMPARE(csv,
             QStringLiteral("10,1250,7\n11,\"25,00\",\"skala \"\"ąę\"\"\"\n12,5000,\n").toUtf8());
    ModelSkal z;
    QVERIFY(z.ZCSV(csv));
    QCOMPARE(wiersze(z), wiersze(m));
}

void TestTabelaSkal::csvOdczyt_data() {
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QStringList>("wynik"); // empty: refused, the rows stay
    QTest::newRow("semicolons") << QByteArray("10;1250;7\r\n11;2500;7\r\n")
                                << QStringList{"10/1250/7", "11/2500/7"};
    QTest::newRow("tabs") << QByteArray("10\t1250\t7\n") << QStringList{"10/1250/7"};
    QTest::newRow("quoted cell with the delimiter")
        << QByteArray("\"1,5\",2,3\n") << QStringList{"1,5/2/3"};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "10,1,2\n")
                                     << QStringList{"10/1/2"};
    QTest::newRow("code page 1250")
        << QByteArray("10,1,\xB3\xB9ka\n") << QStringList{QStringLiteral("10/1/łąka")};
    QTest::newRow("more cells ignored, fewer empty")
        << QByteArray("10,1,2,3,4\n11,5\n") << QStringList{"10/1/2", "11/5/"};
    QTest::newRow("no usable row") << QByteArray("tylko tekst\n\n") << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("binary junk") << QByteArray("\x00\xFF\x01", 3) << QStringList{};
}

void TestTabelaSkal::csvOdczyt() {
    QFETCH(QByteArray, plik);
    QFETCH(QStringList, wynik);
    ModelSkal m;
    wpisz(m, {"1/2/3"});
    QCOMPARE(m.ZCSV(plik), !wynik.isEmpty());
    QCOMPARE(wiersze(m), wynik.isEmpty() ? QStringList{"1/2/3"} : wynik);
}

void TestTabelaSkal::csvDuze() {
    QByteArray duzo;
    for (int i = 0; i < 10000; ++i)
        duzo += QByteArray::number(i) + ",1,2\n";
    ModelSkal m;
    QVERIFY(m.ZCSV(duzo));
    QCOMPARE(m.rowCount(), 10000);
    const QByteArray linia = "7," + QByteArray(1024 * 1024, 'x') + ",1\n";
    QVERIFY(m.ZCSV(linia));
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.tekst(0, 1).size(), 1024 * 1024);
}

QTEST_GUILESS_MAIN(TestTabelaSkal)
#include "tst_tabelaskal.moc"
