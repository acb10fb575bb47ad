#include "output/modelpodgladu.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QTest>
#include <limits>

// The test data has a column of this type, which QTest stores through Qt's metatype system.
Q_DECLARE_METATYPE(Komorka)

namespace {
// Three rows of four columns: a bold red heading across the top, a filled cell, numbers in the
// formats the report uses, a formula.
Skoroszyt arkusz() {
    Skoroszyt s;
    s.ustawRozmiar(3, 4);
    Czcionka gruba;
    gruba.nazwa = QStringLiteral("Tahoma");
    gruba.wysokosc = 240; // 12 pt
    gruba.waga = 700;
    gruba.kolor = 10; // the palette's third colour, changed below
    s.czcionki.append(gruba);
    // Colour numbers start at 8 for the first palette entry, so colour 10 is entry 2 here and 13
    // below is entry 5.
    s.paleta[2] = qRgb(1, 2, 3);
    FormatKomorki naglowek;
    // Index 1 is the font appended above; a new workbook already has its default font at 0.
    naglowek.czcionka = 1;
    naglowek.poziomo = FormatKomorki::DoLewej;
    FormatKomorki wypelniona;
    wypelniona.wzor = 1;
    wypelniona.kolorWzoru = 13; // palette colour 5
    wypelniona.poziomo = FormatKomorki::DoPrawej;
    FormatKomorki dwieCyfry;
    dwieCyfry.formatLiczby = QStringLiteral("0.00");
    s.komorka(0, 0) =
        Komorka::zTekstem(QStringLiteral("Punkty pomiarowe"), s.dodajFormat(naglowek));
    s.komorka(1, 0) = Komorka::zTekstem(QStringLiteral("tło"), s.dodajFormat(wypelniona));
    s.komorka(1, 1) = Komorka::zLiczba(3.14159, s.dodajFormat(dwieCyfry));
    s.komorka(2, 2) = Komorka::zFormula(QStringLiteral("=B2*2"), 6.28318);
    // Row 0, columns 0 to 3, the full width of the sheet.
    s.scalenia.append({0, 0, 0, 3});
    return s;
}
} // namespace

class TestModelPodgladu : public QObject {
    Q_OBJECT
private slots:
    void testerModelu();
    void tekstKomorki_data();
    void tekstKomorki();
    void formuly_data();
    void formuly();
    void wygladKomorek();
    void naglowki();
};

// The model tester watches the preview through every new workbook, a smaller and an empty one
// included.
void TestModelPodgladu::testerModelu() {
    ModelPodgladu m;
    // Attached while the model is still empty, so it sees every later change; a broken model rule
    // is reported as a test failure.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.rowCount(), 0);
    m.ustaw(arkusz());
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 4);
    Skoroszyt duzy = arkusz();
    duzy.ustawRozmiar(300, 30);
    m.ustaw(duzy);
    QCOMPARE(m.rowCount(), 300);
    QCOMPARE(m.columnCount(), 30);
    Skoroszyt waski = arkusz();
    // Shrinking must keep the cell that still fits, which the text of A1 shows below.
    waski.ustawRozmiar(1, 1);
    m.ustaw(waski);
    QCOMPARE(m.columnCount(), 1);
    QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Punkty pomiarowe"));
    m.ustaw(Skoroszyt{});
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 0);
}

void TestModelPodgladu::tekstKomorki_data() {
    QTest::addColumn<Komorka>("komorka");
    QTest::addColumn<QString>("format"); // the number format of the cell; empty: General
    QTest::addColumn<QString>("tekst");
    QTest::newRow("two decimals, comma") << Komorka::zLiczba(3.14159) << "0.00"
                                         << "3,14";
    // The eighth decimal is rounded away: 52.00083333 becomes 52,0008333.
    QTest::newRow("seven decimals") << Komorka::zLiczba(52.00083333) << "0.0000000"
                                    << "52,0008333";
    QTest::newRow("whole number") << Komorka::zLiczba(2.6) << "0"
                                  << "3";
    QTest::newRow("General, shortest") << Komorka::zLiczba(0.1) << ""
                                       << "0,1";
    QTest::newRow("General, whole") << Komorka::zLiczba(1250) << ""
                                    << "1250";
    // Only a format of plain zeros sets the number of decimals. The # sends this one to General,
    // which shows 1,25 unrounded.
    QTest::newRow("not only zeros: General") << Komorka::zLiczba(1.25) << "0.0#"
                                             << "1,25";
    // Eleven decimals are past what the preview follows, so the value appears as 1,5 without
    // padding zeros.
    QTest::newRow("eleven decimals: General") << Komorka::zLiczba(1.5) << "0.00000000000"
                                              << "1,5";
    QTest::newRow("infinity shows nothing")
        << Komorka::zLiczba(std::numeric_limits<double>::infinity()) << "0.00"
        << "";
    QTest::newRow("text as it is, point kept") << Komorka::zTekstem("52.5 m") << "0.00"
                                               << "52.5 m";
    // Its value, whatever was stored: the cells it reads are empty here.
    QTest::newRow("formula by its value") << Komorka::zFormula("=E1*F1/100", 2.5) << "0.00"
                                          << "0,00";
    // An empty cell stays blank even with a number format, unlike a formula that refers to one,
    // which shows 0,00.
    QTest::newRow("empty cell") << Komorka{} << "0.00"
                                << "";
}

void TestModelPodgladu::tekstKomorki() {
    QFETCH(Komorka, komorka);
    QFETCH(QString, format);
    Skoroszyt s;
    FormatKomorki f;
    f.formatLiczby = format;
    // A format index has meaning only in the workbook that issued it, so it is set here, before
    // the cell is copied into the sheet, and not in the data rows.
    komorka.format = s.dodajFormat(f);
    s.ustawRozmiar(1, 1);
    s.komorka(0, 0) = komorka;
    QTEST(ModelPodgladu::tekstKomorki(s, komorka), "tekst");
    ModelPodgladu m;
    m.ustaw(s);
    QTEST(m.index(0, 0).data().toString(), "tekst");
    // The tool tip of a formula is the formula.
    if (komorka.rodzaj == Komorka::Rodzaj::Formula)
        QCOMPARE(m.index(0, 0).data(Qt::ToolTipRole).toString(), komorka.tekst);
    else
        QTEST(m.index(0, 0).data(Qt::ToolTipRole).toString(), "tekst");
}

void TestModelPodgladu::formuly_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("tekst");
    // The sheet below: E1 10, F1 20, J1 18, A2:B3 1 to 4, C1 "x", K1 and L1 empty, G1 and H1
    // the report's first formulas, Y1 and Z1 referring to each other.
    QTest::newRow("G") << "=E1*F1/100"
                       << "0.00"
                       << "2,00";
    QTest::newRow("H from G") << "=E1+G1"
                              << "0.00"
                              << "12,00";
    QTest::newRow("three levels") << "=H1*2"
                                  << ""
                                  << "24";
    QTest::newRow("IF, empty divisor") << "=IF(K1<>0,J1/K1,0)"
                                       << "0.000"
                                       << "0,000";
    QTest::newRow("IF, taken") << "=IF(E1<>0,J1/E1,0)"
                               << "0.000"
                               << "1,800";
    QTest::newRow("N") << "=IF(J1=\"\",\"\",J1/(PI()*120))"
                       << "0.0000"
                       << "0,0477";
    QTest::newRow("division by zero") << "=J1/L1"
                                      << "0.00"
                                      << "#DIV/0!";
    QTest::newRow("text in arithmetic") << "=C1+1"
                                        << ""
                                        << "#VALUE!";
    QTest::newRow("text that is a number") << "=\"2.5\"*2"
                                           << ""
                                           << "5";
    QTest::newRow("text with a comma") << "=\"2,5\"*2"
                                       << ""
                                       << "5";
    QTest::newRow("concatenation") << "=\"a\"&E1/4&(E1>0)"
                                   << ""
                                   << "a2,5PRAWDA";
    QTest::newRow("sum of a block") << "=SUM(A2:B3)"
                                    << ""
                                    << "10";
    QTest::newRow("sum past the sheet") << "=SUM(A2:C65536)"
                                        << ""
                                        << "10";
    QTest::newRow("average of nothing") << "=AVERAGE(K1:L1)"
                                        << ""
                                        << "#DIV/0!";
    QTest::newRow("min and max") << "=MAX(A2:B3)-MIN(A2:B3,0.5)"
                                 << ""
                                 << "3,5";
    QTest::newRow("minus before power") << "=-2^2"
                                        << ""
                                        << "4";
    QTest::newRow("percent") << "=50%"
                             << "0.00"
                             << "0,50";
    QTest::newRow("round half away") << "=ROUND(-2.5,0)"
                                     << ""
                                     << "-3";
    QTest::newRow("square root of -1") << "=SQRT(-1)"
                                       << ""
                                       << "#NUM!";
    QTest::newRow("comparison") << "=E1>=F1"
                                << ""
                                << "FAŁSZ";
    QTest::newRow("text above numbers") << "=C1>F1"
                                        << ""
                                        << "PRAWDA";
    QTest::newRow("empty cell equals 0") << "=K1=0"
                                         << ""
                                         << "PRAWDA";
    QTest::newRow("reference to an empty cell") << "=K1"
                                                << "0.00"
                                                << "0,00";
    QTest::newRow("circular") << "=Z1"
                              << ""
                              << "#REF!";
    QTest::newRow("unknown function") << "=JEŻELI(1,2,3)"
                                      << ""
                                      << "#NAME?";
}

// A formula shows its value as the workbook would, in the cell's format; its tool tip is the
// formula.
void TestModelPodgladu::formuly() {
    QFETCH(QString, formula);
    QFETCH(QString, format);
    QFETCH(QString, tekst);
    Skoroszyt s;
    // 26 columns reach Z, which the circular pair needs.
    s.ustawRozmiar(4, 26);
    s.komorka(0, 4) = Komorka::zLiczba(10);
    s.komorka(0, 5) = Komorka::zLiczba(20);
    s.komorka(0, 9) = Komorka::zLiczba(18);
    s.komorka(0, 2) = Komorka::zTekstem(QStringLiteral("x"));
    // Fills A2, B2, A3, B3 with 1 to 4; i = 3 lands in row 2, column 1, which is B3.
    for (int i = 0; i < 4; ++i)
        s.komorka(1 + i / 2, i % 2) = Komorka::zLiczba(i + 1);
    // The formulas below are stored with the value 0, so a preview that trusted stored values
    // would fail.
    s.komorka(0, 6) = Komorka::zFormula(QStringLiteral("=E1*F1/100"), 0);
    s.komorka(0, 7) = Komorka::zFormula(QStringLiteral("=E1+G1"), 0);
    s.komorka(0, 24) = Komorka::zFormula(QStringLiteral("=Z1"), 0);
    s.komorka(0, 25) = Komorka::zFormula(QStringLiteral("=Y1+1"), 0);
    FormatKomorki f;
    f.formatLiczby = format;
    // The formula under test goes into D4, clear of the cells and ranges the data rows refer to.
    s.komorka(3, 3) = Komorka::zFormula(formula, 0, s.dodajFormat(f));
    ModelPodgladu m;
    m.ustaw(s);
    QCOMPARE(m.index(3, 3).data().toString(), tekst);
    QCOMPARE(m.index(3, 3).data(Qt::ToolTipRole).toString(), formula);
    QCOMPARE(ModelPodgladu::tekstKomorki(s, s.komorka(3, 3)), tekst);
}

void TestModelPodgladu::wygladKomorek() {
    ModelPodgladu m;
    m.ustaw(arkusz());
    const QModelIndex naglowek = m.index(0, 0);
    const QFont pismo = naglowek.data(Qt::FontRole).value<QFont>();
    QCOMPARE(pismo.family(), QStringLiteral("Tahoma"));
    QCOMPARE(pismo.pointSizeF(), 12.0);
    QVERIFY(pismo.bold());
    // The palette entry was replaced in arkusz, so this colour shows that the workbook's own
    // palette is used.
    QCOMPARE(naglowek.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(1, 2, 3));
    QCOMPARE(naglowek.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    // Without a fill the role gives an invalid value, which leaves the background to the view.
    QVERIFY(!naglowek.data(Qt::BackgroundRole).isValid());

    const QModelIndex tlo = m.index(1, 0);
    // Yellow is the unchanged palette entry 5, reached through the cell's pattern colour 13.
    QCOMPARE(tlo.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(tlo.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!tlo.data(Qt::ForegroundRole).isValid()); // automatic colour: the view's own
    QVERIFY(!tlo.data(Qt::FontRole).value<QFont>().bold());

    // General alignment shows centred, as the preview always has.
    QCOMPARE(m.index(1, 1).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignHCenter | Qt::AlignVCenter));
    QCOMPARE(m.index(1, 1).data().toString(), QStringLiteral("3,14"));
    // The cell has no number format of its own, so 3.14159 * 2 appears with all its decimals.
    QCOMPARE(m.index(2, 2).data().toString(), QStringLiteral("6,28318"));
    QCOMPARE(m.index(2, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("=B2*2"));
    // Every cell, those under the merged heading included, can be selected but not edited.
    for (int w = 0; w < m.rowCount(); ++w)
        for (int k = 0; k < m.columnCount(); ++k)
            QCOMPARE(m.flags(m.index(w, k)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TestModelPodgladu::naglowki() {
    Skoroszyt s;
    s.ustawRozmiar(12, 28);
    ModelPodgladu m;
    m.ustaw(s);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    QCOMPARE(m.headerData(25, Qt::Horizontal).toString(), QStringLiteral("Z"));
    // After Z at 25 the letters double: 26 is AA and 27 is AB.
    QCOMPARE(m.headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
    QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(m.headerData(11, Qt::Vertical).toString(), QStringLiteral("12"));
    // The font role has no answer here, so the view keeps its own header font.
    QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
}

// QFont needs a GUI application object, so the variant without a GUI will not do here.
QTEST_MAIN(TestModelPodgladu)
#include "tst_modelpodgladu.moc"
