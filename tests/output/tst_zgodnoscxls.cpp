// The written report as other programs read it: LibreOffice (which recalculates the formulas)
// converts the .xls and .xlsx files to flat OpenDocument, xlrd reports the .xls formatting.
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

namespace {

const QString kStopka = QStringLiteral("Zał. nr 1 do Sprawozdania & łąka");

TPunkt punkt(int azymut, const QString &opis) {
    TPunkt p;
    p.Azymut = azymut;
    p.N = {52, 7, 30.0f};
    p.E = {21, 30, 0.0f};
    p.Opis = opis;
    return p;
}

// A report of three points from the shipped template; the first point's row gets measured values
// the way a user would type them in, so the formulas have something to compute. Their stored
// results stay 0: only a recalculation gives the right numbers.
Raport raport(int typStopki) {
    const Skoroszyt szablon =
        WczytajXLS(QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls"));
    Raport r = ZbudujRaport(szablon,
                            {punkt(30, QStringLiteral("Dach – łąka")), punkt(60, {}),
                             punkt(90, QStringLiteral("=1+1"))},
                            typStopki, {kStopka});
    const int w = r.WierszeSzablonu - 1;
    const std::pair<int, double> wartosci[] = {{4, 10}, {5, 20}, {8, 1.5}, {10, 5}, {11, 0.1}};
    for (const auto &[k, v] : wartosci)
        r.arkusz.komorka(w, k) = Komorka::zLiczba(v, r.arkusz.komorka(w, k).format);
    return r;
}

const QString kDlugiOpis = QStringLiteral(
    "Dach budynku mieszkalnego przy ulicy Długiej 15, od strony podwórza, dwa metry od krawędzi "
    "attyki, obok komina wentylacyjnego");

// A page footer with the page number, the page count and literal ampersands.
Raport raportKodowStopki() {
    const Skoroszyt szablon =
        WczytajXLS(QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls"));
    return ZbudujRaport(szablon, {punkt(10, QStringLiteral("Dach"))}, RodzajStopki::Stopka,
                        {QStringLiteral("Strona &P z &N, &&P, A & B")});
}

// Descriptions short and long, and a page footer that begins with a year.
Raport raportOpisow() {
    const Skoroszyt szablon =
        WczytajXLS(QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls"));
    return ZbudujRaport(szablon, {punkt(10, QStringLiteral("Dach")), punkt(20, kDlugiOpis)},
                        RodzajStopki::Stopka, {QStringLiteral("2024 Raport")});
}

struct KomorkaOds {
    QString tekst, formula, wartosc;
    int scalone = 1;
};

struct Ods {
    QMap<std::pair<int, int>, KomorkaOds> komorki;
    QMap<int, double> wysokosci; // points, by 0-based row
    int wierszeNaglowka = 0;
    QString stopka;
    QString xml;
};

// A length of OpenDocument ("0.1776in", "0.451cm") in points.
double punkty(const QString &dlugosc) {
    static const std::pair<const char *, double> jednostki[] = {
        {"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4}, {"pt", 1.0}};
    for (const auto &[j, ile] : jednostki)
        if (dlugosc.endsWith(QLatin1String(j)))
            return dlugosc.chopped(2).toDouble() * ile;
    return 0;
}

// The first table of a flat OpenDocument file, cell by cell, with its rows' heights, its
// repeated header rows and the page footer's text.
Ods czytajOds(const QString &plik) {
    Ods o;
    o.xml = QString::fromUtf8(czytajPlik(plik));
    QXmlStreamReader x(o.xml);
    int w = -1, k = 0, tabela = 0, powtorzony = 1;
    bool naglowek = false, wStopce = false;
    QString styl;
    QMap<QString, double> wysokosciStylow;
    KomorkaOds *biezaca = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        const auto n = x.name();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (n == u"footer" && x.namespaceUri().endsWith(u"style:1.0"))
                wStopce = true;
            else if (wStopce && (n == u"page-number" || n == u"page-count")) {
                // A field shows as its code; its sample text is dropped.
                o.stopka += n == u"page-number" ? QStringLiteral("{P}") : QStringLiteral("{N}");
                x.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (wStopce && n == u"s")
                o.stopka += QString(qMax(1, a.value(QStringLiteral("text:c")).toInt()), u' ');
            else if (n == u"style" && a.value(QStringLiteral("style:family")) == u"table-row")
                styl = a.value(QStringLiteral("style:name")).toString();
            else if (n == u"table-row-properties" && !styl.isEmpty())
                wysokosciStylow[styl] =
                    punkty(a.value(QStringLiteral("style:row-height")).toString());
            else if (n == u"table")
                ++tabela;
            else if (tabela != 1)
                continue;
            else if (n == u"table-header-rows")
                naglowek = true;
            else if (n == u"table-row") {
                w += powtorzony;
                powtorzony = qMax(1, a.value(QStringLiteral("table:number-rows-repeated")).toInt());
                o.wysokosci[w] =
                    wysokosciStylow.value(a.value(QStringLiteral("table:style-name")).toString());
                k = 0;
                if (naglowek)
                    ++o.wierszeNaglowka;
            } else if (n == u"table-cell" || n == u"covered-table-cell") {
                const int ile =
                    qMax(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
                if (n == u"table-cell" && ile == 1) {
                    biezaca = &o.komorki[{w, k}];
                    biezaca->formula = a.value(QStringLiteral("table:formula")).toString();
                    biezaca->wartosc = a.value(QStringLiteral("office:value")).toString();
                    biezaca->scalone =
                        qMax(1, a.value(QStringLiteral("table:number-columns-spanned")).toInt());
                }
                k += ile;
            } else if (n == u"p" && biezaca) {
                biezaca->tekst += x.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (x.isEndElement()) {
            if (n == u"footer")
                wStopce = false;
            else if (n == u"table-header-rows")
                naglowek = false;
            else if (n == u"table-cell")
                biezaca = nullptr;
        } else if (x.isCharacters() && wStopce) {
            o.stopka += x.text();
        }
    }
    return o;
}

} // namespace

class TestZgodnoscXls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void libreOffice_data();
    void libreOffice();
    void xlrd();
    void opisyIStopka_data();
    void opisyIStopka();
    void kodyStopki_data();
    void kodyStopki();

private:
    QTemporaryDir m_dir;
    QString m_wynik;    // the folder of LibreOffice's files
    int m_pierwszy = 0; // 0-based row of the first point
};

void TestZgodnoscXls::initTestCase() {
    QVERIFY(m_dir.isValid());
    const Raport r1 = raport(RodzajStopki::Stopka);
    m_pierwszy = r1.WierszeSzablonu - 1;
    ZapiszSkoroszyt(r1.arkusz, m_dir.filePath("stopka.xls"));
    ZapiszSkoroszyt(r1.arkusz, m_dir.filePath("stopkax.xlsx"));
    ZapiszSkoroszyt(raport(RodzajStopki::Tekst).arkusz, m_dir.filePath("tekst.xls"));
    ZapiszSkoroszyt(raport(RodzajStopki::Brak).arkusz, m_dir.filePath("brak.xls"));
    const Raport opisy = raportOpisow();
    ZapiszSkoroszyt(opisy.arkusz, m_dir.filePath("opisy.xls"));
    ZapiszSkoroszyt(opisy.arkusz, m_dir.filePath("opisyx.xlsx"));
    const Raport kody = raportKodowStopki();
    ZapiszSkoroszyt(kody.arkusz, m_dir.filePath("kody.xls"));
    ZapiszSkoroszyt(kody.arkusz, m_dir.filePath("kodyx.xlsx"));
    // One LibreOffice start for all files: starting it costs seconds. Its profile asks for
    // formulas to be recalculated on loading .xlsx files too, as it does for .xls files.
    QVERIFY(QDir().mkpath(m_dir.filePath("profil/user")));
    QVERIFY(zapiszPlik(m_dir.filePath("profil/user/registrymodifications.xcu"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                       "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                       "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                       "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value>"
                       "</prop></item>\n</oor:items>\n"));
    m_wynik = m_dir.filePath("ods");
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(
        QStringLiteral("soffice"),
        {QStringLiteral("--headless"),
         QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath("profil"),
         QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
         m_wynik, m_dir.filePath("stopka.xls"), m_dir.filePath("stopkax.xlsx"),
         m_dir.filePath("tekst.xls"), m_dir.filePath("brak.xls"), m_dir.filePath("opisy.xls"),
         m_dir.filePath("opisyx.xlsx"), m_dir.filePath("kody.xls"), m_dir.filePath("kodyx.xlsx")});
    QVERIFY2(soffice.waitForStarted(), "LibreOffice (soffice) is not installed");
    QVERIFY(soffice.waitForFinished(180000));
    // soffice says 0 even when a file failed: the files tell.
    for (const char *f : {"stopka", "stopkax", "tekst", "brak", "opisy", "opisyx", "kody", "kodyx"})
        QVERIFY2(QFile::exists(m_wynik + u'/' + QLatin1String(f) + QStringLiteral(".fods")),
                 soffice.readAll().constData());
}

void TestZgodnoscXls::libreOffice_data() {
    QTest::addColumn<QString>("plik");
    QTest::newRow("xls") << "stopka";
    QTest::newRow("xlsx") << "stopkax";
}

void TestZgodnoscXls::libreOffice() {
    QFETCH(QString, plik);
    const Ods o = czytajOds(m_wynik + u'/' + plik + QStringLiteral(".fods"));
    const int w = m_pierwszy;
    const auto c = [&](int wiersz, int k) { return o.komorki.value({wiersz, k}); };
    // Template rows on top, repeated on every page.
    QVERIFY(c(0, 0).tekst.contains(QStringLiteral("natężenia pól")));
    QCOMPARE(o.wierszeNaglowka, m_pierwszy);
    // The point rows: number, description across B:C, azimuth.
    QCOMPARE(c(w, 0).wartosc, QStringLiteral("1"));
    QCOMPARE(c(w, 1).tekst, QStringLiteral("Dach – łąka"));
    QCOMPARE(c(w, 1).scalone, 2);
    QCOMPARE(c(w + 1, 1).tekst, QStringLiteral("52,1250000"));
    QCOMPARE(c(w + 1, 2).tekst, QStringLiteral("21,5000000"));
    QCOMPARE(c(w + 2, 15).wartosc, QStringLiteral("90"));
    // A description that looks like a formula is text.
    QCOMPARE(c(w + 2, 1).tekst, QStringLiteral("=1+1"));
    QVERIFY(c(w + 2, 1).formula.isEmpty());
    // Real formulas, recalculated (their stored results were 0), shown with their formats.
    const int R = w + 1;
    const struct {
        int k;
        QString formula;
        double wynik;
        int miejsca;
    } formuly[] = {
        {6, QStringLiteral("[.E%1]*[.F%1]/100").arg(R), 2.0, 2},
        {7, QStringLiteral("[.E%1]+[.G%1]").arg(R), 12.0, 2},
        {9, QStringLiteral("IF(OR([.I%1]=\"\";[.H%1]=\"\");\"\";[.H%1]*[.I%1])").arg(R), 18.0, 2},
        {12, QStringLiteral("IF(OR([.K%1]=\"\";[.J%1]=\"\");\"\";[.J%1]/[.K%1])").arg(R), 3.6, 3},
        {13, QStringLiteral("IF([.J%1]=\"\";\"\";[.J%1]/(PI()*120))").arg(R), 18.0 / (M_PI * 120),
         4},
        {14, QStringLiteral("IF(OR([.L%1]=\"\";[.N%1]=\"\");\"\";[.N%1]/[.L%1])").arg(R),
         18.0 / (M_PI * 120) / 0.1, 3},
    };
    for (const auto &f : formuly) {
        const KomorkaOds k = c(w, f.k);
        QVERIFY2(k.formula.endsWith(f.formula), qPrintable(k.formula));
        QVERIFY2(std::abs(k.wartosc.toDouble() - f.wynik) < 1e-9, qPrintable(k.wartosc));
        static const QRegularExpression liczba(QStringLiteral("^-?\\d+[.,](\\d+)$"));
        const auto m = liczba.match(k.tekst);
        QVERIFY2(m.hasMatch() && m.captured(1).size() == f.miejsca, qPrintable(k.tekst));
    }
    // Empty inputs of the second point: G and H come to 0; J, which needs the probe factor, and
    // M, which needs the limit, are empty, not 0.
    QCOMPARE(c(w + 1, 6).wartosc, QStringLiteral("0"));
    QCOMPARE(c(w + 1, 7).wartosc, QStringLiteral("0"));
    for (int k : {9, 12}) {
        QVERIFY2(!c(w + 1, k).formula.isEmpty(), qPrintable(QString::number(k)));
        QVERIFY2(c(w + 1, k).wartosc.isEmpty() && c(w + 1, k).tekst.isEmpty(),
                 qPrintable(c(w + 1, k).tekst));
    }
    QVERIFY(o.xml.contains(QStringLiteral("style:print-orientation=\"landscape\"")));
    // Type 1: the footer text in the page footer.
    QVERIFY2(o.stopka.contains(kStopka), qPrintable(o.stopka));
}

void TestZgodnoscXls::xlrd() {
    // Type 2: an empty row and the merged text row under the points; no page footer. Type 0:
    // neither.
    const Ods tekst = czytajOds(m_wynik + QStringLiteral("/tekst.fods"));
    const int poPunktach = m_pierwszy + 3;
    QVERIFY(tekst.komorki.value({poPunktach, 0}).tekst.isEmpty());
    QCOMPARE(tekst.komorki.value({poPunktach + 1, 0}).tekst, kStopka);
    QCOMPARE(tekst.komorki.value({poPunktach + 1, 0}).scalone, 16);
    QVERIFY(!tekst.stopka.contains(kStopka));
    const Ods brak = czytajOds(m_wynik + QStringLiteral("/brak.fods"));
    QVERIFY(!brak.stopka.contains(kStopka));
    QVERIFY(brak.komorki.value({poPunktach + 1, 0}).tekst.isEmpty());

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(ORVELLO_ZRODLA "/tests/output/xlrd_fakty.py"),
              m_dir.filePath("stopka.xls")});
    QVERIFY(py.waitForFinished(60000));
    QCOMPARE(py.exitCode(), 0);
    const QJsonObject f = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QCOMPARE(f.value("biff").toInt(), 80);
    QCOMPARE(f.value("strona_kodowa").toString(), QStringLiteral("utf_16_le"));
    QCOMPARE(f.value("paleta16").toVariant().toList(), (QVariantList{128, 0, 0}));
    QCOMPARE(f.value("nazwa").toString(), QStringLiteral("Raport"));
    // The print titles: rows 1 to the template's last.
    const QVariantList nazwa = f.value("nazwy").toVariant().toList().value(0).toList();
    QCOMPARE(nazwa.value(0).toString(), QStringLiteral("Print_Titles"));
    // Sheets 0..1 exclusive, rows 0..m_pierwszy exclusive, all columns.
    QVERIFY2(
        nazwa.value(3).toString().contains(QStringLiteral("(0, 1, 0, %1, 0, 256)").arg(m_pierwszy)),
        qPrintable(nazwa.value(3).toString()));
    const QVariantList scalenia = f.value("scalenia").toVariant().toList();
    QVERIFY(scalenia.contains(QVariantList{m_pierwszy, m_pierwszy + 1, 1, 3}));
    QVERIFY(scalenia.contains(QVariantList{0, 1, 0, 16}));
    const QJsonObject komorki = f.value("komorki").toObject();
    const auto komorka = [&](int w, int k) {
        return komorki.value(QStringLiteral("%1,%2").arg(w).arg(k)).toObject();
    };
    const QVariantList wlosowe{7, 7, 7, 7}, kolor16{16, 16, 16, 16};
    // Rows 1 and 2 as the template has them; from row 3 to the last point hair lines in 16.
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(komorka(0, k).value("ramki").toVariant().toList(), (QVariantList{0, 0, 0, 0}));
        for (int w = 2; w < m_pierwszy + 3; ++w) {
            const QJsonObject c = komorka(w, k);
            QCOMPARE(c.value("ramki").toVariant().toList(), wlosowe);
            QCOMPARE(c.value("kolory_ramek").toVariant().toList(), kolor16);
            QCOMPARE(c.value("zawijaj").toInt(), 1);
        }
    }
    // Number formats, the template's title font, the G colour on formula cells.
    QCOMPARE(komorka(m_pierwszy, 6).value("format").toString(), QStringLiteral("0.00"));
    QCOMPARE(komorka(m_pierwszy, 12).value("format").toString(), QStringLiteral("0.000"));
    QCOMPARE(komorka(m_pierwszy, 13).value("format").toString(), QStringLiteral("0.0000"));
    QCOMPARE(komorka(m_pierwszy, 15).value("format").toString(), QStringLiteral("General"));
    QCOMPARE(komorka(0, 0).value("czcionka").toVariant().toList(),
             (QVariantList{QStringLiteral("Arial"), 240, 700}));
    const QJsonObject gSzablonu = komorka(m_pierwszy - 1, 6);
    for (int k : {6, 7, 9, 12, 13, 14}) {
        QCOMPARE(komorka(m_pierwszy, k).value("wzor").toInt(), 1);
        QCOMPARE(komorka(m_pierwszy, k).value("kolor_wzoru"), gSzablonu.value("kolor_wzoru"));
    }
    QCOMPARE(komorka(m_pierwszy, 0).value("wzor").toInt(), 0);
}

void TestZgodnoscXls::opisyIStopka_data() {
    QTest::addColumn<QString>("plik");
    QTest::newRow("xls") << "opisy";
    QTest::newRow("xlsx") << "opisyx";
}

// LibreOffice does not fit a row to merged cells: the long description's row is as tall as the
// report made it, lines enough for the text in B:C. A footer that begins with digits keeps them.
void TestZgodnoscXls::opisyIStopka() {
    QFETCH(QString, plik);
    const Ods o = czytajOds(m_wynik + u'/' + plik + QStringLiteral(".fods"));
    const int w = m_pierwszy;
    QCOMPARE(o.komorki.value({w + 1, 1}).tekst, kDlugiOpis);
    QCOMPARE(o.komorki.value({w + 1, 1}).scalone, 2);
    const Raport r = raportOpisow();
    const double krotki = o.wysokosci.value(w), dlugi = o.wysokosci.value(w + 1);
    QVERIFY2(qAbs(krotki - r.arkusz.wysokoscWiersza(w) / 20.0) < 0.2,
             qPrintable(QString::number(krotki)));
    QVERIFY2(qAbs(dlugi - r.arkusz.wysokoscWiersza(w + 1) / 20.0) < 0.2,
             qPrintable(QString::number(dlugi)));
    // B:C hold some 35 characters of Arial 10 a line: the long description needs four lines.
    QVERIFY2(dlugi >= 3 * krotki, qPrintable(QStringLiteral("%1 %2").arg(krotki).arg(dlugi)));
    QVERIFY2(o.stopka.contains(QStringLiteral("2024 Raport")), qPrintable(o.stopka));
}

void TestZgodnoscXls::kodyStopki_data() {
    QTest::addColumn<QString>("plik");
    QTest::newRow("xls") << "kody";
    QTest::newRow("xlsx") << "kodyx";
}

// LibreOffice prints "&P" and "&N" as the page number and the page count; "&&P" and a lone "&"
// as text.
void TestZgodnoscXls::kodyStopki() {
    QFETCH(QString, plik);
    const Ods o = czytajOds(m_wynik + u'/' + plik + QStringLiteral(".fods"));
    QCOMPARE(o.stopka.trimmed(), QStringLiteral("Strona {P} z {N}, &P, A & B"));
}

QTEST_MAIN(TestZgodnoscXls)
#include "tst_zgodnoscxls.moc"
