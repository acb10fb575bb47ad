#include "map/skalemapy.h"
#include "map/tabelaskal.h"
#include "shell/inifile.h"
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

// Existing rows are overwritten before new ones are added, so the helper works whether or not a
// new model starts with a row. A missing part becomes an empty cell, and the result of setData is
// ignored, so refused text leaves the cell as it was.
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
    void komorka_data();
    void komorka();
    void odmowaZPowodem_data();
    void odmowaZPowodem();
    void zapisTabeli_data();
    void zapisTabeli();
    void zapisDuzejTabeliLiniowy();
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
    // The return value is the number of swaps made by the sort that follows loading. The defaults
    // are already in order, so it is 0 and zamiana stays silent.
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
    // Swaps of neighbours are counted: 20 passes 10 and then 15, which makes 2.
    QTest::newRow("out of order, swaps counted") << QStringList{"20/3/7", "10/1/7", "15/2/7"}
                                                 << QStringList{"10/1/7", "15/2/7", "20/3/7"} << 2;
    // 15/2/1 must stay ahead of 15/1/1 although its scale is larger, because the zoom alone is
    // compared.
    QTest::newRow("equal zooms keep their order") << QStringList{"15/2/1", "12/9/1", "15/1/1"}
                                                  << QStringList{"12/9/1", "15/2/1", "15/1/1"} << 1;
    QTest::newRow("an empty zoom sorts as 0")
        << QStringList{"5/1/1", "/2/2"} << QStringList{"/2/2", "5/1/1"} << 1;
}

void TestTabelaSkal::sortowanie() {
    QFETCH(QStringList, przed);
    ModelSkal m;
    // The tester turns a breach of the model protocol, such as a wrong layout signal, into a
    // failure of this test.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    wpisz(m, przed);
    // A view's current cell and selection are persistent indexes: each must stay on its row
    // wherever the sort moves it.
    QList<QPersistentModelIndex> komorki;
    for (int w = 0; w < m.rowCount(); ++w)
        for (int k = 0; k < ModelSkal::LiczbaKolumn; ++k)
            komorki << QPersistentModelIndex(m.index(w, k));
    // The spy is attached after the table has been filled, so it sees the sort alone.
    QSignalSpy zamiany(&m, &ModelSkal::zamiana);
    QTEST(m.SortujSkale(), "zamian");
    QTEST(wiersze(m), "po");
    QFETCH(int, zamian);
    // One change however many rows moved.
    QCOMPARE(int(zamiany.size()), zamian > 0 ? 1 : 0);
    // The list holds LiczbaKolumn indexes per original row, so the division gives the row where an
    // index started. In the swap-counting case 20/3/7 starts at row 0, and its indexes must point
    // to row 2 afterwards with their columns unchanged.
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

// Row for row and swap for swap what exchanging neighbours pass after pass gives, empty zooms
// (zoom 0) and equal zooms included.
void TestTabelaSkal::jakSortWymiana() {
    QFETCH(int, wierszy);
    QFETCH(int, zoomow);
    // The seed depends on the row's parameters alone, so a failing case gives the same table on
    // the next run.
    QRandomGenerator los(uint(wierszy * 31 + zoomow));
    QString csv;
    QList<QPair<int, QString>> wzor; // zoom, row text
    for (int i = 0; i < wierszy; ++i) {
        const int z = int(los.bounded(zoomow));
        // Zoom 0 is written as an empty cell on odd rows and as "0" on even ones. The two must
        // sort as equals, and the row number in the scale column shows whether ties kept their
        // order.
        const QString zoom = z == 0 && i % 2 ? QString() : QString::number(z);
        csv += zoom + u',' + QString::number(i) + QStringLiteral(",1\n");
        wzor.append({z, zoom + u'/' + QString::number(i) + QStringLiteral("/1")});
    }
    int oczekiwaneZamiany = 0;
    // The reference is a plain bubble sort that ends after a pass without a swap. It exchanges
    // strictly smaller neighbours only, so ties stay put and the count equals the number of pairs
    // that were out of order.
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
    // ZCSV leaves the rows in file order, so the sort below still has the work to do. The first
    // line contains numbers and is therefore not skipped as a header.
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
    // The true count is 100000 × 99999 / 2 = 4999950000, more than an int holds. It must stop at
    // the maximum and not wrap to a negative or small number.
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
    // From 15, 10, 12 the 15 passes both others, hence 2 swaps.
    QCOMPARE(m.WczytajTabeleSkal(s), 2);
    const int w = m.DodajWiersz();
    QVERIFY(m.setData(m.index(w, ModelSkal::kZoom), "9"));
    QVERIFY(m.setData(m.index(w, ModelSkal::kSkala), "625"));
    m.DodajWiersz();              // left incomplete
    QCOMPARE(m.SortujSkale(), 7); // 9 passes three zooms, the empty row (zoom 0) four
    // A row is incomplete when its zoom or scale is empty. 9/625/ lacks just the precision and
    // stays.
    m.UsunNiepelneSkale();
    QCOMPARE(wiersze(m), (QStringList{"9/625/", "10/1250/7", "12/5000/7", "15/40000/7"}));
    UsunWiersz(m, 1);
    // The import replaces the grid and does not append, so the next sort has two rows and a single
    // swap.
    QVERIFY(m.ZCSV("20,1280000,7\n11,2500,7\n"));
    QCOMPARE(m.SortujSkale(), 1);
    m.ZapiszTabeleSkal(s);
    QCOMPARE(s.wiersze().size(), 2);
    UsunWiersz(m, 0);
    UsunWiersz(m, 0); // the last row is emptied, not removed
    QCOMPARE(wiersze(m), QStringList{"//"});
    QCOMPARE(m.SortujSkale(), 0);
}

void TestTabelaSkal::komorka_data() {
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<QString>("zostaje"); // the cell afterwards; it held "1250"
    QTest::addColumn<bool>("przyjete");
    QTest::newRow("a number") << "2500"
                              << "2500" << true;
    // The text is trimmed and stored as the number prints, so equal values have one spelling in
    // the grid.
    QTest::newRow("blanks around, leading zeros") << " 0250 "
                                                  << "250" << true;
    QTest::newRow("negative") << "-3"
                              << "-3" << true;
    QTest::newRow("emptied") << ""
                             << "" << true;
    QTest::newRow("blanks only empty it") << "   "
                                          << "" << true;
    QTest::newRow("letters") << "25x0"
                             << "1250" << false;
    QTest::newRow("a heading") << "Skala"
                               << "1250" << false;
    QTest::newRow("decimal comma") << "1250,5"
                                   << "1250" << false;
    QTest::newRow("decimal point") << "1250.5"
                                   << "1250" << false;
    QTest::newRow("exponent") << "1e4"
                              << "1250" << false;
    // The value is all digits but does not fit an int, so it is refused like letters.
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "1250" << false;
}

// Typed into a cell: a whole number (kept in its plain form) or nothing; any other text is
// refused and the cell keeps its value, without a change signal.
void TestTabelaSkal::komorka() {
    QFETCH(QString, wpisane);
    QFETCH(bool, przyjete);
    ModelSkal m;
    wpisz(m, {"10/1250/7"});
    QSignalSpy zmiany(&m, &ModelSkal::dataChanged);
    QCOMPARE(m.setData(m.index(0, ModelSkal::kSkala), wpisane), przyjete);
    QTEST(m.tekst(0, ModelSkal::kSkala), "zostaje");
    // The signal must come exactly when the text changed. Refused input leaves 1250 in place and
    // has to be silent, or a view would repaint and mark an edit that never happened.
    QCOMPARE(zmiany.size(), m.tekst(0, ModelSkal::kSkala) != QLatin1String("1250") ? 1 : 0);
    // The zoom and precision beside the edited cell must not move.
    QCOMPARE(wiersze(m), QStringList{"10/" + m.tekst(0, ModelSkal::kSkala) + "/7"});
}

void TestTabelaSkal::odmowaZPowodem_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<QString>("powod"); // empty: taken, nothing said
    const int z = ModelSkal::kZoom, s = ModelSkal::kSkala, p = ModelSkal::kPrecyzja;
    QTest::newRow("letters in the scale") << s << "abc"
                                          << "Skala musi być liczbą całkowitą (wpisano: abc).";
    QTest::newRow("a decimal zoom, as typed")
        << z << " 12,5 "
        << "Zoom musi być liczbą całkowitą (wpisano:  12,5 ).";
    QTest::newRow("a long text shortened")
        << p << "1234567890abcdefghijklmnop"
        << "Precyzja musi być liczbą całkowitą (wpisano: 1234567890abcdefghij…).";
    QTest::newRow("a number with blanks taken") << s << " 2500 "
                                                << "";
    QTest::newRow("emptied") << z << ""
                             << "";
}

// A refused cell says why, quoting what was typed rather than the value the cell keeps.
void TestTabelaSkal::odmowaZPowodem() {
    QFETCH(int, kolumna);
    QFETCH(QString, wpisane);
    QFETCH(QString, powod);
    ModelSkal m;
    wpisz(m, {"10/1250/7"});
    QSignalSpy odmowy(&m, &ModelSkal::odrzucono);
    QCOMPARE(m.setData(m.index(0, kolumna), wpisane), powod.isEmpty());
    QCOMPARE(odmowy.size(), powod.isEmpty() ? 0 : 1);
    if (!powod.isEmpty()) {
        QCOMPARE(odmowy[0][0].toString(), powod);
        QCOMPARE(wiersze(m), QStringList{"10/1250/7"});
    }
}

void TestTabelaSkal::zapisTabeli_data() {
    QTest::addColumn<QStringList>("siatka");
    QTest::addColumn<QStringList>("tabela"); // "zoom=value" in stored order
    QTest::addColumn<QStringList>("zostaje");
    // Saving does not sort: 9 stays behind 11 in the stored table as well as in the grid.
    QTest::newRow("zoom 9 appended is stored last")
        << QStringList{"10/1250/7", "11/2500/7", "9/625/7"}
        << QStringList{"10=1250;7", "11=2500;7", "9=625;7"}
        << QStringList{"10/1250/7", "11/2500/7", "9/625/7"};
    // Saving also drops incomplete rows from the grid itself, which is why zostaje is shorter than
    // siatka here.
    QTest::newRow("empty scale removed") << QStringList{"10/1250/7", "12//7"}
                                         << QStringList{"10=1250;7"} << QStringList{"10/1250/7"};
    // The stored table has one entry per zoom. The second 15 overwrites the values of the first
    // but not its position ahead of 16, while the grid keeps both rows.
    QTest::newRow("two rows of zoom 15: the first place, the later values")
        << QStringList{"15/100/1", "16/300/3", "15/200/2"} << QStringList{"15=200;2", "16=300;3"}
        << QStringList{"15/100/1", "16/300/3", "15/200/2"};
    QTest::newRow("numbers in their plain form")
        << QStringList{" 012 /+0625/-1"} << QStringList{"12=625;-1"} << QStringList{"12/625/-1"};
    // There is nothing to store, yet the grid keeps one empty row to type into.
    QTest::newRow("the last row emptied stays, empty")
        << QStringList{"10//"} << QStringList{} << QStringList{"//"};
}

void TestTabelaSkal::zapisTabeli() {
    QFETCH(QStringList, siatka);
    ModelSkal m;
    wpisz(m, siatka);
    SkaleMapy s;
    // Starting from the eleven defaults shows that saving replaces the table: a leftover default
    // would turn up in the comparison.
    s.ustaw(SkaleMapy::domyslne());
    m.ZapiszTabeleSkal(s);
    QStringList tabela;
    for (const auto &l : s.wiersze())
        tabela << l.first + u'=' + l.second;
    QTEST(tabela, "tabela");
    QTEST(wiersze(m), "zostaje");
}

// Saving the table as the options dialog's OK does, into the settings file: ten times the rows
// cost about ten times the time, not a hundred (a rough bound, so that a busy machine does not
// fail it; a size that looks slow is measured again, as a burst of other work hits either size).
void TestTabelaSkal::zapisDuzejTabeliLiniowy() {
    const auto zapis = [](int n) {
        QByteArray csv;
        for (int i = 0; i < n; ++i)
            csv += QByteArray::number(i) + ',' + QByteArray::number(1000 + i) + ",7\n";
        ModelSkal m;
        if (!m.ZCSV(csv))
            return -1.0;
        double najkrotszy = std::numeric_limits<double>::max();
        for (int proba = 0; proba < 3; ++proba) {
            SkaleMapy s;
            IniFile ini;
            QElapsedTimer czas;
            czas.start();
            m.ZapiszTabeleSkal(s);
            s.ZapiszSkale(ini);
            najkrotszy = std::min(najkrotszy, czas.nsecsElapsed() / 1e6);
            if (s.wiersze().size() != n || s.SkalaZoomu(n - 1) != 1000 + n - 1 ||
                ini.wszystkieWiersze(QStringLiteral("SkaleMapy")).size() != n)
                return -1.0;
        }
        return std::max(najkrotszy, 0.01);
    };
    double stosunek = 0;
    for (int proba = 0; proba < 3 && (proba == 0 || stosunek > 30.0); ++proba) {
        const double maly = zapis(4000);
        const double duzy = zapis(40000);
        QVERIFY(maly > 0 && duzy > 0);
        stosunek = duzy / maly;
        qInfo("4000 rows %.2f ms, 40000 rows %.2f ms, ratio %.1f", maly, duzy, stosunek);
    }
    QVERIFY2(stosunek < 30.0, qPrintable(QString::number(stosunek)));
}

void TestTabelaSkal::csvObieg() {
    ModelSkal m;
    wpisz(m, {"10/1250/7", "-1/0/", "12/5000/"});
    const QByteArray csv = m.NaCSV();
    // The comma after an empty precision is written out, so each line has three cells and reads
    // back the same. A scale of 0 is a value, not an empty cell, and survives.
    QCOMPARE(csv, QByteArray("10,1250,7\n-1,0,\n12,5000,\n"));
    ModelSkal z;
    QVERIFY(z.ZCSV(csv));
    QCOMPARE(wiersze(z), wiersze(m));
}

void TestTabelaSkal::csvOdczyt_data() {
    QTest::addColumn<QByteArray>("plik");
    // An empty wynik stands for a refusal. linia then tells the two kinds apart: above 0 a cell
    // was not a number, 0 means that no table was found.
    QTest::addColumn<QStringList>("wynik"); // empty: refused, the rows stay
    QTest::addColumn<int>("linia");         // the line named when a cell is not a number, else 0
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("komorka");
    QTest::newRow("semicolons") << QByteArray("10;1250;7\r\n11;2500;7\r\n")
                                << QStringList{"10/1250/7", "11/2500/7"} << 0 << -1 << QString();
    QTest::newRow("tabs") << QByteArray("10\t1250\t7\n") << QStringList{"10/1250/7"} << 0 << -1
                          << QString();
    QTest::newRow("quoted numbers, blanks around")
        << QByteArray("\"10\", \"1250\" ,7\n") << QStringList{"10/1250/7"} << 0 << -1 << QString();
    // The literal is split because a hex escape takes in as many hex digits as follow: joined,
    // \xBF would swallow the "10".
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "10,1,2\n")
                                     << QStringList{"10/1/2"} << 0 << -1 << QString();
    QTest::newRow("more cells ignored, fewer empty")
        << QByteArray("10,1,2,3,4\n11,5\n") << QStringList{"10/1/2", "11/5/"} << 0 << -1
        << QString();
    QTest::newRow("header skipped")
        << QByteArray("Zoom,Skala,Precyzja\n10,1250,7\n11,2500,7\n")
        << QStringList{"10/1250/7", "11/2500/7"} << 0 << -1 << QString();
    QTest::newRow("header after the byte-order mark and blank lines, semicolons")
        << QByteArray("\xEF\xBB\xBF\r\n\r\nZoom;Skala;Precyzja\r\n10;1250;7\r\n")
        << QStringList{"10/1250/7"} << 0 << -1 << QString();
    // The comma and the line break inside quotes belong to the cell, so the header is one record
    // over two lines and is skipped whole.
    QTest::newRow("header with a quoted delimiter and a line break")
        << QByteArray("\"Poziom, zoom\",\"Skala\n[px/°]\",Precyzja\n10,1250,7\n")
        << QStringList{"10/1250/7"} << 0 << -1 << QString();
    QTest::newRow("header of two cells")
        << QByteArray("zoom,skala\n10,1250\n") << QStringList{"10/1250/"} << 0 << -1 << QString();
    QTest::newRow("only a header")
        << QByteArray("Zoom,Skala,Precyzja\n") << QStringList{} << 0 << -1 << QString();
    QTest::newRow("letter in a data row, its line named")
        << QByteArray("Zoom,Skala,Precyzja\n10,1250,7\n11,25OO,7\n12,5000,7\n") << QStringList{}
        << 3 << int(ModelSkal::kSkala) << QStringLiteral("25OO");
    // With the semicolon as delimiter, "2500,5" is a single cell and no whole number. Splitting at
    // the comma too would turn it into a scale of 2500 and a precision of 5.
    QTest::newRow("decimal scale") << QByteArray("10;1250;7\n11;2500,5;7\n") << QStringList{} << 2
                                   << int(ModelSkal::kSkala) << QStringLiteral("2500,5");
    // One numeric cell is enough to make the first line data, so the word in it is an error and
    // not a heading.
    QTest::newRow("a first line with a number is data, not a header")
        << QByteArray("10,Skala,7\n11,2500,7\n") << QStringList{} << 1 << int(ModelSkal::kSkala)
        << QStringLiteral("Skala");
    QTest::newRow("only the first line may be a header")
        << QByteArray("Zoom,Skala\nZoom,Skala\n10,1\n") << QStringList{} << 2
        << int(ModelSkal::kZoom) << QStringLiteral("Zoom");
    QTest::newRow("lines counted across a quoted line break and CR LF")
        << QByteArray("\"Zoom\r\npoziom\";Skala\r\n10;1\r\n\r\n11;1;x7\r\n") << QStringList{} << 5
        << int(ModelSkal::kPrecyzja) << QStringLiteral("x7");
    // These bytes are not valid UTF-8, so the text has to be read as code page 1250 for the
    // message to show the word as the user wrote it.
    QTest::newRow("code page 1250 cell named as read")
        << QByteArray("10,1,\xB3\xB9ka\n") << QStringList{} << 1 << int(ModelSkal::kPrecyzja)
        << QStringLiteral("łąka");
    // A first line without numbers passes for a header, and nothing follows it, so the result is
    // "no table" and no cell is named.
    QTest::newRow("no usable row")
        << QByteArray("tylko tekst\n\n") << QStringList{} << 0 << -1 << QString();
    QTest::newRow("empty file") << QByteArray() << QStringList{} << 0 << -1 << QString();
    // The explicit length is needed: as a C string the data would end at its leading zero byte and
    // be empty.
    QTest::newRow("binary junk") << QByteArray("\x00\xFF\x01", 3) << QStringList{} << 0 << -1
                                 << QString();
}

void TestTabelaSkal::csvOdczyt() {
    QFETCH(QByteArray, plik);
    QFETCH(QStringList, wynik);
    QFETCH(int, linia);
    ModelSkal m;
    // A known row is in place beforehand, so a refused file can be shown to leave it alone.
    wpisz(m, {"1/2/3"});
    QSignalSpy reset(&m, &ModelSkal::modelReset);
    const ModelSkal::OdczytCSV odczyt = m.ZCSV(plik);
    QCOMPARE(bool(odczyt), !wynik.isEmpty());
    QCOMPARE(wiersze(m), wynik.isEmpty() ? QStringList{"1/2/3"} : wynik);
    // An accepted file replaces the rows in one model reset, which a view handles once, not row by
    // row.
    QCOMPARE(reset.size(), wynik.isEmpty() ? 0 : 1); // a refused file changes nothing
    QCOMPARE(odczyt.wynik, wynik.isEmpty() ? (linia > 0 ? ModelSkal::OdczytCSV::NieLiczba
                                                        : ModelSkal::OdczytCSV::BrakTabeli)
                                           : ModelSkal::OdczytCSV::Wczytany);
    QCOMPARE(odczyt.linia, linia);
    QTEST(odczyt.kolumna, "kolumna");
    QTEST(odczyt.komorka, "komorka");
}

void TestTabelaSkal::csvDuze() {
    QByteArray duzo;
    for (int i = 0; i < 10000; ++i)
        duzo += QByteArray::number(i) + ",1,2\n";
    ModelSkal m;
    QVERIFY(m.ZCSV(duzo));
    QCOMPARE(m.rowCount(), 10000);
    // A megabyte-long cell is no number: refused, named by its line, the rows kept.
    const QByteArray linia = "7," + QByteArray(1024 * 1024, '1') + ",1\n";
    const ModelSkal::OdczytCSV odczyt = m.ZCSV(duzo + linia);
    QVERIFY(!odczyt);
    QCOMPARE(odczyt.linia, 10001);
    // The offending cell is returned in full, so code that displays it has to shorten it.
    QCOMPARE(odczyt.komorka.size(), 1024 * 1024);
    QCOMPARE(m.rowCount(), 10000);
}

QTEST_GUILESS_MAIN(TestTabelaSkal)
#include "tst_tabelaskal.moc"
