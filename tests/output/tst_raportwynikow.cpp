#include "measurements/limity.h"
#include "output/formulaxls.h"
#include "output/plikskoroszytu.h"
#include "output/raportwynikow.h"
#include "points/modelpunktow.h"
#include "project/daneobiektu.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace K = KolumnaWynikow;

namespace {

QString dane(const char *nazwa) {
    return QStringLiteral(ORVELLO_TEST_DATA "/raportwynikow/") + QLatin1String(nazwa);
}

WynikPomiaru wynik(const char *e, const char *u, const char *k, const char *f, const char *data) {
    WynikPomiaru w;
    w.Wysokosc = QStringLiteral("1.5");
    w.E = QLatin1String(e);
    w.U = QLatin1String(u);
    w.K = QLatin1String(k);
    w.Czestotliwosc = QLatin1String(f);
    w.Data = QLatin1String(data);
    return w;
}

TPunkt punkt(int azymut, int dystans, const QString &opis) {
    TPunkt p;
    p.Azymut = azymut;
    p.Dystans = dystans;
    p.N = {52, 7, 30.0f};
    p.E = {21, 30, float(azymut)};
    p.Opis = opis;
    p.Typ = QStringLiteral("R");
    return p;
}

// The worked rows as points 1 to 3 (point 2 with a description), point 4 without results,
// point 5 read below the meter's sensitivity; point 6 exactly at the limit (25·1.1 is not 27.5 in
// binary), point 7 flagged below the sensitivity but read above the limit.
struct Projekt {
    ModelPunktow punkty;
    DaneObiektu obiekt;
    TabelaLimitow limity =
        TabelaLimitow::Wczytaj(QStringLiteral(ORVELLO_ZRODLA "/Pliki/LimityPEM.csv"));

    Projekt() {
        punkty.DodajPunkt(punkt(10, 50, {}));
        punkty.DodajPunkt(punkt(20, 60, QStringLiteral("Dach – taras")));
        punkty.DodajPunkt(punkt(30, 70, {}));
        punkty.DodajPunkt(punkt(40, 80, {}));
        punkty.DodajPunkt(punkt(50, 90, {}));
        punkty.DodajPunkt(punkt(60, 100, {}));
        punkty.DodajPunkt(punkt(70, 110, {}));
        const QList<int> w = punkty.WierszePunktow();
        punkty.UstawWynik(w[0], wynik("3.20", "40", "1.05", "800", "2027-01-04T10:30"));
        punkty.UstawWynik(w[1], wynik("30.0", "40", "1.00", "800", "2027-01-04T10:45"));
        punkty.UstawWynik(w[2], wynik("28.0", "40", "1.00", "900", "2027-01-04"));
        WynikPomiaru ponizej = wynik("0.30", "40", "1.00", "900", "2027-01-04T11:00");
        ponizej.PonizejCzulosci = true;
        punkty.UstawWynik(w[4], ponizej);
        punkty.UstawWynik(w[5], wynik("25.0", "10", "1.0", "400", "2027-01-04T11:10"));
        WynikPomiaru sprzeczny = wynik("50", "40", "1", "800", "2027-01-04T11:20");
        sprzeczny.PonizejCzulosci = true;
        punkty.UstawWynik(w[6], sprzeczny);
        obiekt.NazwaInstalacji = QStringLiteral("Stacja bazowa Łąka");
        obiekt.NumerSprawozdania = QStringLiteral("LP/12/2027");
        obiekt.Laboratorium = QStringLiteral("Laboratorium Pomiarów");
        obiekt.NrAkredytacji = QStringLiteral("AB 1234");
    }
};

// The value of a cell as a spreadsheet computes it, formulas from their inputs.
WartoscXls wartosc(const Skoroszyt &s, int w, int k, int glebokosc = 0) {
    switch (s.rodzaj(w, k)) {
    case Komorka::Rodzaj::Pusta:
        return {};
    case Komorka::Rodzaj::Tekst:
        return WartoscXls::zTekstem(s.tekst(w, k).toString());
    case Komorka::Rodzaj::Liczba:
        return WartoscXls::zLiczba(s.liczba(w, k));
    case Komorka::Rodzaj::Formula:
        break;
    }
    if (glebokosc > 10)
        return WartoscXls::blad("#REF!");
    return ObliczFormule(
        s.formula(w, k), [&](int a, int b) { return wartosc(s, a, b, glebokosc + 1); }, s.wiersze(),
        s.kolumny());
}

// The stored rows recalculated by LibreOffice: number, result, limit, ratio, verdict as shown.
QList<QStringList> wzorcowe() {
    QList<QStringList> wiersze;
    for (const QByteArray &l : czytajPlik(dane("przeliczone.csv")).split('\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith('#'))
            wiersze.append(QString::fromUtf8(l.trimmed()).split(u','));
    return wiersze;
}

// Fields of one CSV line as LibreOffice writes them (quotes around texts with a comma).
QStringList polaCsv(const QString &linia) {
    QStringList pola;
    QString pole;
    bool cudzyslow = false;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        const QChar c = linia[i];
        if (c == u'"') {
            if (cudzyslow && i + 1 < linia.size() && linia[i + 1] == u'"') {
                pole += u'"';
                ++i;
            } else {
                cudzyslow = !cudzyslow;
            }
        } else if (c == u',' && !cudzyslow) {
            pola << pole;
            pole.clear();
        } else {
            pole += c;
        }
    }
    pola << pole;
    return pola;
}

QJsonObject uruchomPython(const QString &skrypt, const QString &plik, QString &blad) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(ORVELLO_ZRODLA "/tests/output/") + skrypt, plik});
    if (!py.waitForFinished(60000) || py.exitCode() != 0) {
        blad = QString::fromUtf8(py.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

bool modulPythona(const char *modul) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import ") + QLatin1String(modul)});
    return py.waitForFinished(30000) && py.exitStatus() == QProcess::NormalExit &&
           py.exitCode() == 0;
}

} // namespace

class TestRaportWynikow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wynikiJakObliczone();
    void formulaLimitu_data();
    void formulaLimitu();
    void pustePola();
    void opisIWspolrzedne();
    void bezLimitow();
    void libreOffice_data();
    void libreOffice();
    void xlrd();
    void openpyxl();

private:
    QTemporaryDir m_dir;
    RaportWynikow m_raport;
    QString m_csv; // LibreOffice's recalculated files
};

void TestRaportWynikow::initTestCase() {
    QVERIFY(m_dir.isValid());
    // ORVELLO_ZOSTAW_PLIKI=1 keeps the written and converted files, to look at them.
    if (qEnvironmentVariableIsSet("ORVELLO_ZOSTAW_PLIKI")) {
        m_dir.setAutoRemove(false);
        qInfo("files in %s", qPrintable(m_dir.path()));
    }
    Projekt p;
    m_raport = ZbudujRaportWynikow(p.punkty, p.obiekt, p.limity, 7);
    ZapiszRaportWynikow(m_raport, m_dir.filePath("r.xls"));
    ZapiszRaportWynikow(m_raport, m_dir.filePath("r.xlsx"));
}

// Every formula's stored result is what the formula computes from the row, and the worked rows
// as LibreOffice recalculated them.
void TestRaportWynikow::wynikiJakObliczone() {
    const Skoroszyt &s = m_raport.arkusz;
    QCOMPARE(m_raport.LiczbaPunktow, 7);
    int formul = 0;
    for (int w = 0; w < s.wiersze(); ++w)
        for (int k = 0; k < s.kolumny(); ++k) {
            if (s.rodzaj(w, k) != Komorka::Rodzaj::Formula)
                continue;
            ++formul;
            const WartoscXls v = wartosc(s, w, k);
            const auto tekst = s.tekstWyniku(w, k);
            const QString gdzie = NazwaKolumny(k) + QString::number(w + 1) + u' ' + s.formula(w, k);
            if (tekst) {
                QVERIFY2(v.rodzaj == WartoscXls::Rodzaj::Tekst, qPrintable(gdzie));
                QCOMPARE(v.tekst, tekst->toString());
            } else {
                QVERIFY2(v.rodzaj == WartoscXls::Rodzaj::Liczba, qPrintable(gdzie + v.tekst));
                QCOMPARE(v.liczba, s.liczba(w, k));
            }
        }
    QCOMPARE(formul, 7 * 4);
    const QList<QStringList> wz = wzorcowe();
    QCOMPARE(wz.size(), 7);
    for (const QStringList &r : wz) {
        const int w = m_raport.WierszNaglowkow + r[0].toInt();
        const struct {
            int k;
            int miejsca;
        } kolumny[] = {{K::Wynik, 3}, {K::Limit, 2}, {K::Stosunek, 5}};
        for (int i = 0; i < 3; ++i) {
            const auto [k, miejsca] = kolumny[i];
            const QString oczekiwane = r[i + 1];
            const QString mamy = s.tekstWyniku(w, k)
                                     ? s.tekstWyniku(w, k)->toString()
                                     : QString::number(s.liczba(w, k), 'f', miejsca);
            QCOMPARE(mamy, oczekiwane);
        }
        QCOMPARE(s.tekstWyniku(w, K::Ocena)->toString(), r[4]);
    }
    // The conclusion names the exceeded point and the one without results.
    const QString wniosek = s.tekst(s.wiersze() - 1, 0).toString();
    QVERIFY2(wniosek.startsWith(QStringLiteral("Wniosek: ")) && wniosek.contains(u'2') &&
                 wniosek.contains(u'4'),
             qPrintable(wniosek));
}

void TestRaportWynikow::formulaLimitu_data() {
    QTest::addColumn<QByteArray>("tabela");
    QTest::addColumn<QList<double>>("czestotliwosci");
    const QByteArray wlasna = "Akt;A\n1;10;2^3^2\n10;20;-(f-30)/2\n25;30;\n";
    QTest::newRow("shipped") << czytajPlik(QStringLiteral(ORVELLO_ZRODLA "/Pliki/LimityPEM.csv"))
                             << QList<double>{5, 10, 399.99, 400, 800, 1999, 2000, 300000, 300001};
    // "^" from the right, a sign before parentheses, a gap, a range without a limit, edges.
    QTest::newRow("edited") << wlasna << QList<double>{0.5, 1, 9.99, 10, 15, 20, 22, 25, 30};
}

// The chain of IF gives, at every frequency, the limit the program's table gives.
void TestRaportWynikow::formulaLimitu() {
    QFETCH(QByteArray, tabela);
    QFETCH(QList<double>, czestotliwosci);
    const TabelaLimitow t = TabelaLimitow::Czytaj(tabela, QStringLiteral("t.csv"));
    const std::optional<QString> f = FormulaLimitu(t, QStringLiteral("A1"));
    QVERIFY(f);
    KompilujFormule(u'=' + *f);
    for (const double mhz : czestotliwosci) {
        const WartoscXls v = ObliczFormule(
            u'=' + *f, [mhz](int, int) { return WartoscXls::zLiczba(mhz); }, 1, 1);
        const std::optional<double> limit = t.LimitE(mhz);
        const QString przy = QString::number(mhz) + u' ' + *f;
        if (limit) {
            QVERIFY2(v.rodzaj == WartoscXls::Rodzaj::Liczba, qPrintable(przy));
            QCOMPARE(v.liczba, std::round(*limit * 100) / 100);
        } else {
            QVERIFY2(v == WartoscXls::zTekstem({}), qPrintable(przy + u' ' + v.tekst));
        }
    }
}

// A point without results: every formula an empty text, no 0 anywhere.
void TestRaportWynikow::pustePola() {
    const Skoroszyt &s = m_raport.arkusz;
    const int w = m_raport.WierszNaglowkow + 4;
    for (int k : {K::Wysokosc, K::E, K::U, K::K, K::Czestotliwosc, K::PonizejCzulosci, K::Data})
        QCOMPARE(s.rodzaj(w, k), Komorka::Rodzaj::Pusta);
    for (int k : {K::Wynik, K::Limit, K::Stosunek, K::Ocena}) {
        QCOMPARE(s.rodzaj(w, k), Komorka::Rodzaj::Formula);
        QVERIFY(s.tekstWyniku(w, k));
        QVERIFY(s.tekstWyniku(w, k)->isEmpty());
        QCOMPARE(wartosc(s, w, k), WartoscXls::zTekstem({}));
    }
}

void TestRaportWynikow::opisIWspolrzedne() {
    const Skoroszyt &s = m_raport.arkusz;
    const int w = m_raport.WierszNaglowkow + 2;
    QCOMPARE(s.tekst(w, K::Opis).toString(), QStringLiteral("Dach – taras"));
    for (const Scalenie &m : s.scalenia)
        QVERIFY(m.wiersz1 < m_raport.WierszNaglowkow || m.wiersz1 > w);
    QCOMPARE(s.liczba(w, K::Szerokosc), 52.125);
    // 21°30'20" as the points window shows the single-precision value.
    QVERIFY(std::abs(s.liczba(w, K::Dlugosc) - 21.5055556) < 1e-6);
    QCOMPARE(s.liczba(w, K::Strefa), 7.0);
    QVERIFY(s.liczba(w, K::X2000) > 5'700'000 && s.liczba(w, K::X2000) < 5'800'000);
    QVERIFY(s.liczba(w, K::Y2000) > 7'400'000 && s.liczba(w, K::Y2000) < 7'600'000);
}

// Without a limits table every point with results lacks a verdict; nothing else changes.
void TestRaportWynikow::bezLimitow() {
    Projekt p;
    const RaportWynikow r = ZbudujRaportWynikow(p.punkty, p.obiekt, TabelaLimitow{}, 7);
    const Skoroszyt &s = r.arkusz;
    for (int i = 1; i <= 3; ++i) {
        const int w = r.WierszNaglowkow + i;
        QCOMPARE(s.tekstWyniku(w, K::Ocena)->toString(), QStringLiteral("brak danych"));
        QCOMPARE(wartosc(s, w, K::Ocena), WartoscXls::zTekstem(QStringLiteral("brak danych")));
        QCOMPARE(wartosc(s, w, K::Limit), WartoscXls::zTekstem({}));
        QCOMPARE(wartosc(s, w, K::Wynik).liczba, m_raport.arkusz.liczba(w, K::Wynik));
    }
    QTemporaryDir dir;
    ZapiszRaportWynikow(r, dir.filePath("b.xls"));
    QVERIFY(QFileInfo(dir.filePath("b.xls")).size() > 0);
}

void TestRaportWynikow::libreOffice_data() {
    QTest::addColumn<QString>("plik");
    QTest::newRow("xls") << "z_xls";
    QTest::newRow("xlsx") << "z_xlsx";
}

// LibreOffice recalculates the formulas of copies whose stored results are all 0: what it shows
// is what the formulas compute, and it is the worked rows digit for digit.
void TestRaportWynikow::libreOffice() {
    QFETCH(QString, plik);
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    if (m_csv.isEmpty()) {
        RaportWynikow zera = m_raport;
        Skoroszyt &s = zera.arkusz;
        for (int w = 0; w < s.wiersze(); ++w)
            for (int k = 0; k < s.kolumny(); ++k)
                if (s.rodzaj(w, k) == Komorka::Rodzaj::Formula)
                    s.ustawKomorke(w, k, Komorka::zFormula(s.formula(w, k), 0, s.format(w, k)));
        ZapiszRaportWynikow(zera, m_dir.filePath("z_xls.xls"));
        ZapiszRaportWynikow(zera, m_dir.filePath("z_xlsx.xlsx"));
        // A private profile that recalculates .xlsx files on loading, as it does .xls files.
        QVERIFY(QDir().mkpath(m_dir.filePath("profil/user")));
        QVERIFY(zapiszPlik(m_dir.filePath("profil/user/registrymodifications.xcu"),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                           "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value>"
                           "</prop></item>\n</oor:items>\n"));
        QProcess soffice;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        soffice.setProcessEnvironment(env);
        soffice.setProcessChannelMode(QProcess::MergedChannels);
        m_csv = m_dir.filePath("csv");
        soffice.start(QStringLiteral("soffice"),
                      {QStringLiteral("--headless"),
                       QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath("profil"),
                       QStringLiteral("--convert-to"),
                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                       QStringLiteral("--outdir"), m_csv, m_dir.filePath("z_xls.xls"),
                       m_dir.filePath("z_xlsx.xlsx")});
        QVERIFY(soffice.waitForStarted());
        QVERIFY(soffice.waitForFinished(180000));
        // soffice says 0 even when a file failed: the files tell.
        for (const char *f : {"/z_xls.csv", "/z_xlsx.csv"})
            QVERIFY2(QFile::exists(m_csv + QLatin1String(f)), soffice.readAll().constData());
    }
    const QStringList linie =
        QString::fromUtf8(czytajPlik(m_csv + u'/' + plik + QStringLiteral(".csv"))).split(u'\n');
    const QList<QStringList> wz = wzorcowe();
    QCOMPARE(wz.size(), 7);
    for (const QStringList &r : wz) {
        const QStringList pola = polaCsv(linie.value(m_raport.WierszNaglowkow + r[0].toInt()));
        QCOMPARE(pola.value(K::Nr), r[0]);
        QCOMPARE(pola.value(K::Wynik), r[1]);
        QCOMPARE(pola.value(K::Limit), r[2]);
        QCOMPARE(pola.value(K::Stosunek), r[3]);
        QCOMPARE(pola.value(K::Ocena), r[4]);
    }
    // The description has its own column; the coordinates beside it stay.
    const QStringList opis = polaCsv(linie.value(m_raport.WierszNaglowkow + 2));
    QCOMPARE(opis.value(K::Opis), QStringLiteral("Dach – taras"));
    QCOMPARE(opis.value(K::Szerokosc), QStringLiteral("52.1250000"));
}

void TestRaportWynikow::xlrd() {
    if (!modulPythona("xlrd"))
        QSKIP("xlrd (python3-xlrd) is not installed");
    QString blad;
    const QJsonObject f =
        uruchomPython(QStringLiteral("xlrd_fakty.py"), m_dir.filePath("r.xls"), blad);
    QVERIFY2(!f.isEmpty(), qPrintable(blad));
    const QJsonObject komorki = f.value("komorki").toObject();
    const auto c = [&](int w, int k) {
        return komorki.value(QStringLiteral("%1,%2").arg(w).arg(k)).toObject();
    };
    const int n = m_raport.WierszNaglowkow;
    // The stored results, as a viewer that does not recalculate shows them: numbers (type 2) and
    // texts (type 1); an empty text for the point without results.
    QCOMPARE(c(n + 1, K::Wynik).value("typ").toInt(), 2);
    QCOMPARE(c(n + 1, K::Wynik).value("wartosc").toDouble(), 3.2 * 1.05 * 1.4);
    QCOMPARE(c(n + 2, K::Ocena).value("wartosc").toString(), QStringLiteral("przekroczony"));
    QCOMPARE(c(n + 5, K::Ocena).value("wartosc").toString(), QStringLiteral("poniżej czułości"));
    for (int k : {K::Wynik, K::Limit, K::Stosunek, K::Ocena}) {
        QCOMPARE(c(n + 4, k).value("typ").toInt(), 1);
        QCOMPARE(c(n + 4, k).value("wartosc").toString(), QString());
    }
    QCOMPARE(c(n + 2, K::Opis).value("wartosc").toString(), QStringLiteral("Dach – taras"));
    QCOMPARE(c(n + 2, K::Szerokosc).value("wartosc").toDouble(), 52.125);
    QCOMPARE(c(n + 2, K::Szerokosc).value("format").toString(), QStringLiteral("0.0000000"));
    QCOMPARE(c(n + 1, K::E).value("format").toString(), QStringLiteral("0.00"));
    // Print titles: rows 1 to the headings.
    const QVariantList nazwa = f.value("nazwy").toVariant().toList().value(0).toList();
    QCOMPARE(nazwa.value(0).toString(), QStringLiteral("Print_Titles"));
    QVERIFY2(nazwa.value(3).toString().contains(QStringLiteral("(0, 1, 0, %1, 0, 256)").arg(n + 1)),
             qPrintable(nazwa.value(3).toString()));
}

void TestRaportWynikow::openpyxl() {
    if (!modulPythona("openpyxl"))
        QSKIP("openpyxl (python3-openpyxl) is not installed");
    QString blad;
    const QJsonObject f =
        uruchomPython(QStringLiteral("openpyxl_fakty.py"), m_dir.filePath("r.xlsx"), blad);
    QVERIFY2(!f.isEmpty(), qPrintable(blad));
    const QJsonArray arkusze = f.value("arkusze").toArray();
    QCOMPARE(arkusze.size(), 2);
    const QJsonObject raport = arkusze[0].toObject(), rejestr = arkusze[1].toObject();
    const int n = m_raport.WierszNaglowkow;
    QCOMPARE(raport.value("tytuly").toString(), QStringLiteral("$1:$%1").arg(n + 1));
    QCOMPARE(raport.value("orientacja").toString(), QStringLiteral("landscape"));
    QVERIFY2(raport.value("stopka").toString().contains(QStringLiteral("Strona &P z &N")),
             qPrintable(raport.value("stopka").toString()));
    const QJsonObject komorki = raport.value("komorki").toObject();
    const auto c = [&](const QJsonObject &k, int w, int kol) {
        return k.value(QStringLiteral("%1,%2").arg(w).arg(kol)).toObject();
    };
    const QJsonObject wynik = c(komorki, n + 1, K::Wynik);
    QCOMPARE(
        wynik.value("tresc").toString(),
        QStringLiteral("=IF(OR(K%1=\"\",L%1=\"\",M%1=\"\"),\"\",K%1*M%1*(1+L%1/100))").arg(n + 2));
    QCOMPARE(wynik.value("wartosc").toDouble(), 3.2 * 1.05 * 1.4);
    QCOMPARE(c(komorki, n + 3, K::Ocena).value("wartosc").toString(), QStringLiteral("dotrzymany"));
    QCOMPARE(c(komorki, n + 4, K::Stosunek).value("wartosc").toString(), QString());
    QCOMPARE(c(komorki, n + 2, K::Opis).value("wartosc").toString(),
             QStringLiteral("Dach – taras"));
    QCOMPARE(c(komorki, n + 2, K::Dlugosc).value("wartosc").toDouble(),
             m_raport.arkusz.liczba(n + 2, K::Dlugosc));
    // The site block and the limits' source.
    bool zrodlo = false, instalacja = false;
    for (const QJsonValue &v : komorki) {
        const QString t = v.toObject().value("tresc").toString();
        zrodlo = zrodlo || t.contains(QStringLiteral("Dz.U. 2019 poz. 2448"));
        instalacja = instalacja || t == u"Stacja bazowa Łąka";
    }
    QVERIFY(zrodlo && instalacja);

    // The register's sheet: points with a result or flagged, in order.
    QCOMPARE(rejestr.value("nazwa").toString(), QStringLiteral("Pomiary szerokopasmowe"));
    const QJsonObject r = rejestr.value("komorki").toObject();
    QCOMPARE(c(r, 0, 2).value("tresc").toString(),
             QStringLiteral("Czy poniżej czułości miernika?"));
    const struct {
        int numer;
        const char *ponizej;
    } wiersze[] = {{1, "NIE"}, {2, "NIE"}, {3, "NIE"}, {5, "TAK"}, {6, "NIE"}, {7, "TAK"}};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(c(r, i + 1, 0).value("wartosc").toInt(), wiersze[i].numer);
        QCOMPARE(c(r, i + 1, 2).value("wartosc").toString(), QLatin1String(wiersze[i].ponizej));
        QCOMPARE(c(r, i + 1, 4).value("wartosc").toString(), QStringLiteral("AB 1234"));
        QCOMPARE(c(r, i + 1, 5).value("wartosc").toString(), QStringLiteral("LP/12/2027"));
    }
    QCOMPARE(c(r, 1, 1).value("wartosc").toDouble(), 3.2 * 1.05 * 1.4);
    // Below the sensitivity with the factors given: the result, as for any other point.
    QCOMPARE(c(r, 4, 1).value("wartosc").toDouble(), 0.3 * 1.0 * 1.4);
    QVERIFY2(c(r, 1, 3).value("wartosc").toString().startsWith(QStringLiteral("2027-01-04 10:30")),
             qPrintable(c(r, 1, 3).value("wartosc").toString()));
    QVERIFY(!r.contains(QStringLiteral("7,0")));
}

QTEST_GUILESS_MAIN(TestRaportWynikow)
#include "tst_raportwynikow.moc"
