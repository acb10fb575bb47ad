#include "antennas/prognoza.h"
#include "testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// tests/data/anteny/prognoza_wzorcowa.csv: the cases with E computed once by
// prognoza_wzorcowa.py, the same as LibreOffice's formulas in prognoza_wzorcowa.fods give.
const QString kWzorce = QStringLiteral(ORVELLO_TEST_DATA "/anteny/prognoza_wzorcowa");

QList<QStringList> wiersze(const QByteArray &csv) {
    QList<QStringList> w;
    for (const QString &linia : QString::fromUtf8(csv).split(u'\n', Qt::SkipEmptyParts))
        w << linia.trimmed().split(u';');
    return w.mid(1); // the header
}

double liczba(const QString &t) {
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : std::nan("");
}

// The reference antenna of the cases: EIRP 2000 W at 30 m, tilt 6°, the model's beam widths.
Antena wzorcowa(double azymut = 0) {
    Antena a;
    a.Azymut = azymut;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    return a;
}

Instalacja instalacja(QList<Antena> anteny, bool odbicie = false) {
    Instalacja i;
    i.Anteny = std::move(anteny);
    i.OdbicieOdGruntu = odbicie;
    return i;
}

} // namespace

class TestPrognoza : public QObject {
    Q_OBJECT
private slots:
    void wzorcowe_data();
    void wzorcowe();
    void libreOffice();
    void naglowekPrzypadkow();
    void maksimum();
    void sumaAnten();
    void sufity_data();
    void sufity();
    void stopaAnteny();
};

void TestPrognoza::wzorcowe_data() {
    QTest::addColumn<QStringList>("w");
    const QList<QStringList> w = wiersze(czytajPlik(kWzorce + QStringLiteral(".csv")));
    QVERIFY(w.size() >= 20);
    for (const QStringList &r : w)
        QTest::newRow(qPrintable(r.value(0))) << r;
}

// Every case through the program's own path: antennas at an azimuth, a point `phi` off it, the
// site's sum (n identical antennas) and the reflection factor.
void TestPrognoza::wzorcowe() {
    QFETCH(QStringList, w);
    QCOMPARE(w.size(), 12);
    Antena a;
    a.Azymut = 40; // any: the point's azimuth is taken off it
    a.EIRP = liczba(w[1]);
    a.Wysokosc = liczba(w[2]);
    a.Pochylenie = liczba(w[4]);
    if (liczba(w[5]) != Antena::DomyslnaSzerokoscH)
        a.SzerokoscH = liczba(w[5]);
    if (liczba(w[6]) != Antena::DomyslnaSzerokoscV)
        a.SzerokoscV = liczba(w[6]);
    Instalacja i = instalacja(QList<Antena>(w[9].toInt(), a), w[10] == u"1");
    i.WysokoscPomiaru = liczba(w[3]);
    const double e = PrognozaE(i, a.Azymut + liczba(w[7]), liczba(w[8]));
    const double wzor = liczba(w[11]);
    QVERIFY2(std::abs(e - wzor) <= 1e-10 * std::max(1.0, wzor),
             qPrintable(QStringLiteral("%1 ≠ %2").arg(e, 0, 'g', 15).arg(wzor, 0, 'g', 15)));
    if (w[9] == u"1" && w[10] == u"0")
        QCOMPARE(NatezenieAnteny(a, liczba(w[8]), liczba(w[7]), i.WysokoscPomiaru), e);
}

// The kept numbers are what LibreOffice's formulas give, recalculated now.
void TestPrognoza::libreOffice() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess soffice;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    soffice.setProcessEnvironment(env);
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"),
                   QStringLiteral("-env:UserInstallation=file://") + dir.filePath("profil"),
                   QStringLiteral("--convert-to"),
                   QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"),
                   QStringLiteral("--outdir"), dir.path(), kWzorce + QStringLiteral(".fods")});
    QVERIFY(soffice.waitForStarted());
    QVERIFY(soffice.waitForFinished(180000));
    const QString wynik = dir.filePath("prognoza_wzorcowa.csv");
    QVERIFY2(QFile::exists(wynik), soffice.readAll().constData());
    const QList<QStringList> lo = wiersze(czytajPlik(wynik));
    const QList<QStringList> kept = wiersze(czytajPlik(kWzorce + QStringLiteral(".csv")));
    // The kept table ends with the maximum, which the spreadsheet does not search.
    QCOMPARE(lo.size(), kept.size() - 1);
    for (qsizetype r = 0; r < lo.size(); ++r) {
        QCOMPARE(lo[r].value(0), kept[r].value(0));
        // The spreadsheet's E shows 10 decimals.
        QVERIFY2(std::abs(liczba(lo[r].value(11)) - liczba(kept[r].value(11))) < 1e-10,
                 qPrintable(lo[r].join(u';')));
    }
}

// The reference case as the numbers quoted for it: d 100…500 m and its maximum, 4 decimals.
void TestPrognoza::naglowekPrzypadkow() {
    const Instalacja i = instalacja({wzorcowa(40)});
    const QList<std::pair<double, QString>> wzor = {
        {100, "0.2359"}, {150, "0.8901"}, {200, "1.0872"}, {300, "0.8028"}, {500, "0.3924"}};
    for (const auto &[d, e] : wzor)
        QCOMPARE(QString::number(PrognozaE(i, 40, d), 'f', 4), e);
    // 60° off with the 65° beam, at 100 m: the pattern's 25 dB floor.
    QCOMPARE(QString::number(PrognozaE(i, 100, 100), 'f', 4), QStringLiteral("0.1326"));
    QCOMPARE(QString::number(PrognozaE(i, -20, 100), 'f', 4), QStringLiteral("0.1326"));
}

void TestPrognoza::maksimum() {
    const QList<QStringList> kept = wiersze(czytajPlik(kWzorce + QStringLiteral(".csv")));
    QVERIFY(!kept.isEmpty());
    QCOMPARE(kept.constLast().value(0), QStringLiteral("max_ref"));
    const Instalacja i = instalacja({wzorcowa(123.5)});
    const MaksimumPrognozy m = MaksimumNaAzymucie(i, 123.5);
    QCOMPARE(m.Dystans, liczba(kept.constLast().value(8)));
    QVERIFY(std::abs(m.E - liczba(kept.constLast().value(11))) < 1e-10);
    QCOMPARE(QString::number(m.Dystans, 'f', 1), QStringLiteral("195.3"));
    QCOMPARE(QString::number(m.E, 'f', 4), QStringLiteral("1.0886"));
    // Its neighbours, 0.1 m either side, are lower.
    QVERIFY(PrognozaE(i, 123.5, 195.2) < m.E);
    QVERIFY(PrognozaE(i, 123.5, 195.4) < m.E);
    // A short reach stops the search there; none gives the foot.
    QCOMPARE(MaksimumNaAzymucie(i, 123.5, 150).Dystans, 150.0);
    QCOMPARE(MaksimumNaAzymucie(i, 123.5, 0).Dystans, 0.0);
    // No antennas: nothing anywhere.
    const MaksimumPrognozy zero = MaksimumNaAzymucie(Instalacja{}, 0);
    QCOMPARE(zero.E, 0.0);
    QCOMPARE(zero.Dystans, 0.0);
}

// Fields add as powers: E × 2 for EIRP × 4, × √2 for two identical antennas, √(E1² + E2²) for
// two at different azimuths; × 1.6 with the ground reflection.
void TestPrognoza::sumaAnten() {
    const Antena a = wzorcowa(0);
    const double e1 = PrognozaE(instalacja({a}), 10, 180);
    QVERIFY(e1 > 0);
    Antena czterokrotna = a;
    czterokrotna.EIRP *= 4;
    QVERIFY(std::abs(PrognozaE(instalacja({czterokrotna}), 10, 180) - 2 * e1) < 1e-12);
    QVERIFY(std::abs(PrognozaE(instalacja({a, a}), 10, 180) - std::sqrt(2.0) * e1) < 1e-12);
    QVERIFY(std::abs(PrognozaE(instalacja({a}, true), 10, 180) - 1.6 * e1) < 1e-12);
    const Antena b = wzorcowa(120);
    const double e2 = PrognozaE(instalacja({b}), 10, 180);
    QVERIFY(std::abs(PrognozaE(instalacja({a, b}), 10, 180) - std::hypot(e1, e2)) < 1e-12);
    QCOMPARE(PrognozaE(Instalacja{}, 10, 180), 0.0);
}

void TestPrognoza::sufity_data() {
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("tlumienie");
    // The reference antenna: tilt 6°, 65° and 7°.
    QTest::newRow("on the beam") << 0.0 << 6.0 << 0.0;
    QTest::newRow("half the beam off: 3 dB") << 32.5 << 6.0 << -3.0;
    QTest::newRow("behind: horizontal 25 dB") << 180.0 << 6.0 << -25.0;
    QTest::newRow("above: vertical 20 dB") << 0.0 << -60.0 << -20.0;
    QTest::newRow("both: 25 dB in all") << 90.0 << 60.0 << -25.0;
    QTest::newRow("sum under the cap") << 32.5 << 9.5 << -6.0;
}

void TestPrognoza::sufity() {
    QFETCH(double, phi);
    QFETCH(double, theta);
    QFETCH(double, tlumienie);
    const Antena a = wzorcowa();
    QVERIFY(std::abs(TlumienieAnteny(a, phi, theta) - tlumienie) < 1e-12);
    QVERIFY(std::abs(TlumienieAnteny(a, -phi, theta) - tlumienie) < 1e-12);
}

// At the antenna's foot the distance is the height difference; level with the antenna's centre
// there is no finite field, and it is 0, not infinity.
void TestPrognoza::stopaAnteny() {
    QCOMPARE(OpisPrognozy(),
             QStringLiteral("Prognoza uproszczona (pole dalekie, charakterystyka modelowa)"));
    Instalacja i = instalacja({wzorcowa()});
    QVERIFY(std::abs(PrognozaE(i, 0, 0) - std::sqrt(30.0 * 2000 * 0.01) / 28.0) < 1e-12);
    i.WysokoscPomiaru = 30;
    QCOMPARE(PrognozaE(i, 0, 0), 0.0);
    QVERIFY(std::isfinite(PrognozaE(i, 0, 0.1)));
}

QTEST_GUILESS_MAIN(TestPrognoza)
#include "tst_prognoza.moc"
