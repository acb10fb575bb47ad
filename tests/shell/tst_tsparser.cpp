/*
 * Checks how TSParser cuts text into fields at delimiters and line breaks, and how fields are then
 * read as text, int or float with a default for whatever is missing or not a number.
 */
#include "shell/tsparser.h"

#include <QTest>

class TestTSParser : public QObject {
    Q_OBJECT
private slots:
    void pola_data();
    void pola();
    void liczby_data();
    void liczby();
};

void TestTSParser::pola_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("ograniczniki");
    QTest::addColumn<QStringList>("pola");
    QTest::newRow("coordinate") << "52°30'15.50\""
                                << "°'\"" << QStringList{"52", "30", "15.50"};
    // Empty text has no field at all, while a single delimiter, in the next row, ends one empty
    // field.
    QTest::newRow("empty text") << ""
                                << ";" << QStringList{};
    QTest::newRow("one delimiter") << ";"
                                   << ";" << QStringList{""};
    QTest::newRow("adjacent delimiters keep empty fields") << "a;;b"
                                                           << ";" << QStringList{"a", "", "b"};
    QTest::newRow("final delimiter adds nothing") << "a;b;"
                                                  << ";" << QStringList{"a", "b"};
    // Line breaks separate fields even when no delimiter is given.
    QTest::newRow("CR LF is one break") << "a\r\nb"
                                        << "" << QStringList{"a", "b"};
    QTest::newRow("lone CR and LF") << "a\rb\nc"
                                    << "" << QStringList{"a", "b", "c"};
    // The semicolon and the line feed each end a field, which leaves an empty one between them;
    // only CR LF counts as one break.
    QTest::newRow("delimiter then LF") << "a;\nb"
                                       << ";" << QStringList{"a", "", "b"};
    QTest::newRow("several delimiter characters") << "1,2;3"
                                                  << ",;" << QStringList{"1", "2", "3"};
}

void TestTSParser::pola() {
    QFETCH(QString, tekst);
    QFETCH(QString, ograniczniki);
    QFETCH(QStringList, pola);
    const TSParser p(tekst, ograniczniki);
    QCOMPARE(p.liczbaPol(), int(pola.size()));
    for (int i = 0; i < pola.size(); ++i)
        QCOMPARE(p.Pole(i, "?"), pola[i]);
    // The first index past the end and a negative one must both give the default.
    QCOMPARE(p.Pole(int(pola.size()), "?"), QStringLiteral("?"));
    QCOMPARE(p.Pole(-1, "?"), QStringLiteral("?"));
}

void TestTSParser::liczby_data() {
    QTest::addColumn<QString>("pole");
    QTest::addColumn<int>("calkowita");
    QTest::addColumn<double>("rzeczywista");
    QTest::newRow("integer") << "52" << 52 << 52.0;
    QTest::newRow("decimal point") << "15.5" << -1 << 15.5;
    // Unlike the real reader of IniFile, this one refuses the comma.
    QTest::newRow("decimal comma is not a number") << "15,5" << -1 << -1.0;
    QTest::newRow("empty") << "" << -1 << -1.0;
    // One more than the largest 32-bit int, so the int falls back while the float reader still
    // gives the number.
    QTest::newRow("beyond 32 bits") << "2147483648" << -1 << 2147483648.0;
    QTest::newRow("text") << "x" << -1 << -1.0;
    QTest::newRow("nan") << "nan" << -1 << -1.0;
}

void TestTSParser::liczby() {
    QFETCH(QString, pole);
    // The added delimiter makes the empty row a field that exists and is empty; without it there
    // would be no field 0.
    const TSParser p(pole + ";", ";");
    QTEST(p.PoleInt(0, -1), "calkowita");
    QTEST(p.PoleFloat(0, -1.0), "rzeczywista");
    // There is one field, so index 5 tests the default for a missing field, not for bad text.
    QCOMPARE(p.PoleInt(5, 9), 9);
    QCOMPARE(p.PoleFloat(5, 9.5), 9.5);
}

QTEST_GUILESS_MAIN(TestTSParser)
#include "tst_tsparser.moc"
