// The written report files byte for byte: checksums of what a known-good build wrote for the same
// reports, kept in tests/data/raport/sumy.txt. A change in how the workbook is held or written
// must not change a single byte of the .xls file or of the XML parts of the .xlsx (the zip around
// them carries times, and so does the .xlsx's docProps/core.xml, whose dates are blanked).
//
// After a deliberate change of the output: ORVELLO_NOWE_SUMY=<file> writes the new checksums there.

// Before any Qt header: glib names a member "signals".
#include "czytajzip.h"

#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>

namespace {

QString dane(const char *nazwa) {
    return QStringLiteral(ORVELLO_TEST_DATA "/raport/") + QLatin1String(nazwa);
}

QByteArray sha(const QByteArray &b) {
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

Skoroszyt szablonProgramu() {
    return WczytajXLS(QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls"));
}

// Points of every kind a report row has: coordinates, descriptions short, long, repeated, with
// Polish letters, line breaks, a leading "=", and the coordinates that repeat.
QList<TPunkt> punkty(int n) {
    QList<TPunkt> lista;
    for (int i = 0; i < n; ++i) {
        TPunkt p;
        p.Azymut = (i * 7) % 360;
        p.Dystans = 50 + i;
        p.N = {52, i % 60, float(i % 7) + 0.25f};
        p.E = {21, (i * 3) % 60, float(i % 5) + 0.5f};
        p.Typ = QStringLiteral("W");
        switch (i % 9) {
        case 1:
            p.Opis = QStringLiteral("Punkt %1 przy łące").arg(i);
            break;
        case 3:
            p.Opis = QStringLiteral("Dach");
            break;
        case 5:
            p.Opis = QStringLiteral("Dach budynku mieszkalnego przy ulicy Długiej %1, od strony "
                                    "podwórza, dwa metry od krawędzi attyki, obok komina")
                         .arg(i);
            break;
        case 7:
            p.Opis = i % 2 ? QStringLiteral("=A1+1") : QStringLiteral("wiersz\ndrugi\ntrzeci");
            break;
        default:
            break;
        }
        lista.append(p);
    }
    return lista;
}

// A report with measured values typed into some point rows, as a user would.
Raport raport(int n, int typStopki) {
    Raport r = ZbudujRaport(
        szablonProgramu(), punkty(n), typStopki,
        {QStringLiteral("Zał. nr 1 do Sprawozdania & łąka"), QStringLiteral("druga linia")});
    for (int i = 0; i < n; i += 13) {
        const int w = r.WierszeSzablonu - 1 + i;
        const std::pair<int, double> wartosci[] = {{4, 10 + i}, {5, 20}, {8, 1.5}, {10, 5}};
        for (const auto &[k, v] : wartosci)
            r.arkusz.komorka(w, k) = Komorka::zLiczba(v, r.arkusz.komorka(w, k).format);
    }
    return r;
}

// A small workbook (its stream is padded to 4096 bytes) with what a report does not have:
// absolute and mixed references, ranges, text in formulas that looks like a reference, a formula
// in a merged block, numbers that are not finite, and a private-use character.
Skoroszyt reczny() {
    Skoroszyt s;
    s.nazwaArkusza = QStringLiteral("Pomiary łąka");
    s.ustawRozmiar(6, 5);
    FormatKomorki f;
    f.zawijaj = true;
    f.formatLiczby = QStringLiteral("0.000");
    const int fi = s.dodajFormat(f);
    s.komorka(0, 0) = Komorka::zTekstem(QStringLiteral("Zażółć gęślą jaźń"), fi);
    s.komorka(0, 1) = Komorka::zTekstem(QStringLiteral("a\uE000b"));
    s.komorka(1, 0) = Komorka::zLiczba(21.5);
    s.komorka(1, 1) = Komorka::zFormula(QStringLiteral("=$A$2*2+A$2-$A2"), 43, fi);
    s.komorka(1, 2) = Komorka::zFormula(QStringLiteral("=SUM(A1:A6)+MAX($A$1:B2)"), 1);
    s.komorka(1, 3) = Komorka::zFormula(QStringLiteral("=\"B2\"&A2"), 0);
    s.komorka(2, 0) = Komorka::zLiczba(std::numeric_limits<double>::quiet_NaN());
    s.komorka(2, 1) = Komorka::zLiczba(-std::numeric_limits<double>::infinity());
    s.komorka(2, 2) = Komorka::zTekstem(QStringLiteral("=A2"));
    s.komorka(3, 0) = Komorka::zFormula(QStringLiteral("=ROUND(A2/3,2)"), 7.17);
    s.scalenia.append({3, 4, 0, 1});
    s.komorka(4, 1) = Komorka{Komorka::Rodzaj::Pusta, {}, 0, fi};
    s.komorka(5, 4) = Komorka::zFormula(QStringLiteral("=E5+A1"), 0);
    s.ustawWysokoscWiersza(0, 600);
    s.ustawSzerokoscKolumny(1, 5120);
    s.strona.stopka = QStringLiteral("&C&\"Arial\"&8Strona &P z &N");
    s.strona.wierszeTytulowe = 1;
    return s;
}

bool generuj() {
    return !qEnvironmentVariableIsEmpty("ORVELLO_NOWE_SUMY");
}

// The XML parts of a zip, by name, with the times blanked.
QMap<QString, QByteArray> czesciXlsx(const QString &sciezka) {
    static const QRegularExpression czas(
        QStringLiteral("(<dcterms:(created|modified)[^>]*>)[^<]*"));
    QMap<QString, QByteArray> czesci;
    for (const auto &[nazwa, xml] : CzesciZip(sciezka))
        czesci.insert(nazwa, QString::fromUtf8(xml).replace(czas, "\\1").toUtf8());
    return czesci;
}

Skoroszyt skoroszyt(int przypadek) {
    switch (przypadek) {
    case 0:
        return raport(300, RodzajStopki::Tekst).arkusz;
    case 1:
        return raport(257, RodzajStopki::Stopka).arkusz;
    case 2:
        return raport(40, RodzajStopki::Brak).arkusz;
    default:
        return reczny();
    }
}

} // namespace

class TestRaportWzorcowy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void plikiJakWzorcowe_data();
    void plikiJakWzorcowe();
    void tenSamPlikWKazdymLocale_data();
    void tenSamPlikWKazdymLocale();
    void cleanup();

private:
    QMap<QString, QByteArray> m_wzorcowe;
    QStringList m_nowe;
    QByteArray m_locale;
};

void TestRaportWzorcowy::initTestCase() {
    gsf_init();
    m_locale = std::setlocale(LC_ALL, nullptr);
    QFile f(dane("sumy.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly) || generuj());
    for (const QByteArray &linia : f.readAll().split('\n')) {
        const QList<QByteArray> pola = linia.trimmed().split(' ');
        if (pola.size() == 2)
            m_wzorcowe.insert(QString::fromUtf8(pola[0]), pola[1]);
    }
    if (!generuj())
        QVERIFY(m_wzorcowe.size() > 10);
}

void TestRaportWzorcowy::cleanupTestCase() {
    const QString nowe = qEnvironmentVariable("ORVELLO_NOWE_SUMY");
    if (!nowe.isEmpty())
        QVERIFY(zapiszPlik(nowe, m_nowe.join(u'\n').toUtf8() + '\n'));
    gsf_shutdown();
}

void TestRaportWzorcowy::plikiJakWzorcowe_data() {
    QTest::addColumn<int>("przypadek");
    QTest::newRow("template, 300 points, text footer") << 0;
    QTest::newRow("template, 257 points, page footer") << 1;
    QTest::newRow("template, 40 points, no footer") << 2;
    QTest::newRow("hand-made small workbook") << 3;
}

void TestRaportWzorcowy::plikiJakWzorcowe() {
    QFETCH(int, przypadek);
    const Skoroszyt s = skoroszyt(przypadek);
    const QString nazwa = QString::fromLatin1(QTest::currentDataTag()).section(u',', 0, 1);
    const QString klucz = QStringLiteral("%1").arg(przypadek);
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("r.xls"));
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    ZapiszSkoroszyt(s, xls);
    ZapiszSkoroszyt(s, xlsx);

    QMap<QString, QByteArray> sumy;
    const QByteArray plikXls = czytajPlik(xls);
    QVERIFY(plikXls.size() > 4096);
    sumy.insert(klucz + QStringLiteral(":xls"), sha(plikXls));
    // The same bytes whether written to a file or kept in memory.
    QCOMPARE(sha(ZapiszXLSDoPamieci(s)), sha(plikXls));
    const QMap<QString, QByteArray> czesci = czesciXlsx(xlsx);
    QVERIFY(czesci.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    for (auto it = czesci.cbegin(); it != czesci.cend(); ++it)
        sumy.insert(klucz + QStringLiteral(":xlsx:") + it.key(), sha(it.value()));

    for (auto it = sumy.cbegin(); it != sumy.cend(); ++it) {
        m_nowe.append(it.key() + u' ' + QString::fromLatin1(it.value()));
        if (generuj())
            continue;
        QVERIFY2(m_wzorcowe.contains(it.key()), qPrintable(it.key() + QStringLiteral(" new")));
        QVERIFY2(m_wzorcowe.value(it.key()) == it.value(),
                 qPrintable(nazwa + QStringLiteral(": ") + it.key() + QStringLiteral(" differs")));
    }
    // Every part the reference has is still written.
    for (auto it = m_wzorcowe.cbegin(); it != m_wzorcowe.cend() && !generuj(); ++it)
        if (it.key().startsWith(klucz + u':'))
            QVERIFY2(sumy.contains(it.key()), qPrintable(it.key() + QStringLiteral(" missing")));
}

void TestRaportWzorcowy::tenSamPlikWKazdymLocale_data() {
    QTest::addColumn<int>("przypadek");
    QTest::newRow("template, 257 points, page footer") << 1;
    QTest::newRow("hand-made small workbook") << 3;
}

// The workbook is the same under every locale of the process: written under Polish (a decimal
// comma) and under "C", the .xls and every XML part of the .xlsx are the same, every number in
// them with ".".
void TestRaportWzorcowy::tenSamPlikWKazdymLocale() {
    QFETCH(int, przypadek);
    const Skoroszyt s = skoroszyt(przypadek);
    QTemporaryDir dir;
    const QString plXls = dir.filePath(QStringLiteral("pl.xls"));
    const QString plXlsx = dir.filePath(QStringLiteral("pl.xlsx"));
    const QString cXls = dir.filePath(QStringLiteral("c.xls"));
    const QString cXlsx = dir.filePath(QStringLiteral("c.xlsx"));
    QVERIFY2(ustawPolskiLocale(), "pl_PL.UTF-8 is not installed: run scripts/zaleznosci.sh");
    ZapiszSkoroszyt(s, plXls);
    ZapiszSkoroszyt(s, plXlsx);
    QVERIFY(std::setlocale(LC_ALL, "C"));
    QLocale::setDefault(QLocale::c());
    ZapiszSkoroszyt(s, cXls);
    ZapiszSkoroszyt(s, cXlsx);

    QCOMPARE(sha(czytajPlik(plXls)), sha(czytajPlik(cXls)));
    const QMap<QString, QByteArray> pl = czesciXlsx(plXlsx), c = czesciXlsx(cXlsx);
    QVERIFY(c.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    QCOMPARE(pl.keys(), c.keys());
    static const QRegularExpression przecinek(QStringLiteral("=\"[-+]?[0-9]+,[0-9]+\""));
    for (auto it = pl.cbegin(); it != pl.cend(); ++it) {
        const QRegularExpressionMatch m = przecinek.match(QString::fromUtf8(it.value()));
        QVERIFY2(!m.hasMatch(), qPrintable(it.key() + QStringLiteral(": ") + m.captured()));
        QVERIFY2(it.value() == c.value(it.key()),
                 qPrintable(it.key() + QStringLiteral(" differs")));
    }
    // The numbers are there, in their places, with points.
    const QString arkusz = QString::fromUtf8(pl.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression marginesy(
        QStringLiteral("<pageMargins left=\"[0-9.]+\" right=\"[0-9.]+\" top=\"[0-9.]+\" "
                       "bottom=\"[0-9.]+\" header=\"[0-9.]+\" footer=\"[0-9.]+\"/>"));
    QVERIFY2(arkusz.contains(marginesy), qPrintable(arkusz.right(600)));
    QVERIFY(
        arkusz.contains(QRegularExpression(QStringLiteral("<col [^>]*width=\"[0-9]+\\.[0-9]+\""))));
    QVERIFY(arkusz.contains(QRegularExpression(QStringLiteral("<row [^>]*ht=\"[0-9.]+\""))));
}

// Each test leaves the locale of the process as it found it.
void TestRaportWzorcowy::cleanup() {
    std::setlocale(LC_ALL, m_locale.constData());
    QLocale::setDefault(QLocale::system());
}

QTEST_GUILESS_MAIN(TestRaportWzorcowy)
#include "tst_raportwzorcowy.moc"
