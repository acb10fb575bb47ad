#include "app/siec/wsadowekafle.h"
#include "app/wsadowe.h"
#include "kaflesyntetyczne.h"
#include "map/siec/pobieraczkafli.h"
#include "map/uslugamapowa.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "serwerkafli.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// orvello --tiles TEMPLATE LAT LON ZOOM WxH OUT.velm, against a tile server on 127.0.0.1.

class TestWsadoweKafle : public QObject {
    Q_OBJECT
private slots:
    void rozbior_data();
    void rozbior();
    void zapisujeProjektEtapu1();
    void uslugaZUstawien();
    void nieudanePobranieNicNieZapisuje_data();
    void nieudanePobranieNicNieZapisuje();
    void pozaMapaNicNiePobiera_data();
    void pozaMapaNicNiePobiera();
};

namespace {

Polecenie rozbierz(const QStringList &argumenty) {
    return RozbierzWiersz(QStringList{QStringLiteral("orvello")} + argumenty);
}

const QString kXYZ = QStringLiteral("http://h/{z}/{x}/{y}.png");

// Small limits, so that a failing row ends soon.
LimityPobierania limity(int bezczynnoscMs, int kafelMs) {
    LimityPobierania l;
    l.BezczynnoscMs = bezczynnoscMs;
    l.KafelMs = kafelMs;
    l.ArkuszMs = 20000;
    return l;
}

} // namespace

void TestWsadoweKafle::rozbior_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<bool>("dobre");
    QTest::addColumn<QString>("blad"); // part of the reason for bad usage
    QTest::newRow("xyz") << QStringList{"--tiles", kXYZ, "52", "20", "17", "1000x800", "a.velm"}
                         << true << QString();
    QTest::newRow("negative latitude after --")
        << QStringList{"--tiles", kXYZ, "--", "-33.9", "18.4", "12", "10X10", "a.velm"} << true
        << QString();
    QTest::newRow("wms") << QStringList{"--tiles=http://h/wms?REQUEST=GetMap&LAYERS=a",
                                        "52",
                                        "20",
                                        "17",
                                        "100x100",
                                        "a.velm"}
                         << true << QString();
    QTest::newRow("missing file") << QStringList{"--tiles", kXYZ, "52", "20", "17", "1000x800"}
                                  << false << QStringLiteral("--tiles przyjmuje");
    QTest::newRow("latitude 91") << QStringList{"--tiles", kXYZ, "91", "20", "17", "10x10", "a"}
                                 << false << QStringLiteral("szerokość „91”");
    QTest::newRow("longitude text") << QStringList{"--tiles", kXYZ, "52", "E", "17", "10x10", "a"}
                                    << false << QStringLiteral("długość „E”");
    QTest::newRow("zoom 25") << QStringList{"--tiles", kXYZ, "52", "20", "25", "10x10", "a"}
                             << false << QStringLiteral("zoom „25”");
    QTest::newRow("size 8001") << QStringList{"--tiles", kXYZ, "52", "20", "17", "8001x10", "a"}
                               << false << QStringLiteral("rozmiar „8001x10”");
    QTest::newRow("size no x") << QStringList{"--tiles", kXYZ, "52", "20", "17", "800", "a"}
                               << false << QStringLiteral("rozmiar „800”");
    QTest::newRow("template of no kind")
        << QStringList{"--tiles", "http://h/mapa.png", "52", "20", "17", "10x10", "a"} << false
        << QStringLiteral("rodzaj usługi");
    QTest::newRow("with --points")
        << QStringList{"--tiles", kXYZ, "--points", "p.velm", "52", "20", "17", "10x10", "a"}
        << false << QStringLiteral("--tiles przyjmuje");
}

void TestWsadoweKafle::rozbior() {
    QFETCH(QStringList, argumenty);
    QFETCH(bool, dobre);
    QFETCH(QString, blad);
    const Polecenie p = rozbierz(argumenty);
    if (!dobre) {
        QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Blad);
        QVERIFY2(p.blad.contains(blad), qPrintable(p.blad));
        // Bad usage is exit 2, with nothing fetched.
        Konfiguracja k;
        QString tekst;
        QTextStream bledy(&tekst);
        QCOMPARE(UruchomWsadowo(p, k, QString(), bledy, bledy), KodZlegoUzycia);
        return;
    }
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Kafle);
    QCOMPARE(p.pliki.size(), 2);
    QCOMPARE(p.pliki.last(), QStringLiteral("a.velm"));
    QVERIFY(p.rozmiar.isValid());
}

// The project holds the sheet at stage 1 in Web Mercator, every pixel from its tile, and opens
// again as such.
void TestWsadoweKafle::zapisujeProjektEtapu1() {
    SerwerKafli serwer;
    QVERIFY(serwer.dziala());
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.velm"));
    const Polecenie p =
        rozbierz({QStringLiteral("--tiles"), serwer.adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                  "52", "20", "17", "1000x800", plik});
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Kafle);
    Konfiguracja k;
    QString tekst;
    QTextStream bledy(&tekst);
    QCOMPARE(UruchomKafleWsadowo(p, k, dir.filePath(QStringLiteral("cache")), limity(5000, 10000),
                                 bledy),
             0);
    bledy.flush();
    QCOMPARE(tekst, QString());
    QCOMPARE(serwer.zapytania.size(), 20);

    Dokument d(k);
    d.NowyProjekt();
    const WynikOdczytu odczyt = WczytajProjekt(d, plik);
    QVERIFY(odczyt.bledy.isEmpty());
    QCOMPARE(d.Etap(), 1);
    QCOMPARE(d.Zoom(), 17);
    QCOMPARE(d.Georeferencja, (OpisArkusza{true, 256, 1.0, QPoint(500, 400)}));
    const PlanArkusza plan =
        ZaplanujArkusz(NaStopnie(d.WspolN()), NaStopnie(d.WspolE()), 17, 256, QSize(1000, 800));
    QCOMPARE(plan.X0, qint64(18641350 - 500));
    const QImage &obraz = d.ObrazArkusza();
    QCOMPARE(obraz.size(), QSize(1000, 800));
    QCOMPARE(PikselNieZeSwiata(obraz, 17, 256, plan.Swiat, QPoint(500, 400)), QString());
    // The reference point lies under the reference pixel of the opened project.
    const QPointF r = d.Projekcja().NaPiksel(NaStopnie(d.WspolN()), NaStopnie(d.WspolE()));
    QVERIFY(qAbs(r.x() - 500) < 1e-6 && qAbs(r.y() - 400) < 1e-6);
}

// The template of a service in the settings fetches with its tile size and draws its attribution.
void TestWsadoweKafle::uslugaZUstawien() {
    SerwerKafli serwer;
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.velm"));
    const QString wzor = serwer.adres() + QStringLiteral("/t512/{z}/{x}/{y}.png");
    Konfiguracja k;
    k.Opcje.UslugiMapowe = {
        {QStringLiteral("Duże"), QStringLiteral("XYZ"), 512, wzor, QStringLiteral("© test")}};
    const Polecenie p =
        rozbierz({QStringLiteral("--tiles"), wzor, "52", "20", "16", "700x600", plik});
    QString tekst;
    QTextStream bledy(&tekst);
    QCOMPARE(UruchomKafleWsadowo(p, k, QString(), limity(5000, 10000), bledy), 0);
    Dokument d(k);
    d.NowyProjekt();
    QVERIFY(WczytajProjekt(d, plik).bledy.isEmpty());
    QCOMPARE(d.Georeferencja, (OpisArkusza{true, 512, 1.0, QPoint(350, 300)}));
    const PlanArkusza plan =
        ZaplanujArkusz(NaStopnie(d.WspolN()), NaStopnie(d.WspolE()), 16, 512, QSize(700, 600));
    const QImage &obraz = d.ObrazArkusza();
    const auto zeSwiata = [&](int i, int j) {
        const QPointF punkt = plan.Swiat + QPointF(i - 350, j - 300);
        return PodobneKolory(obraz.pixel(i, j), KolorPunktuSwiata(16, punkt, 512));
    };
    QVERIFY(zeSwiata(0, 0));
    QVERIFY(!zeSwiata(699, 599));
}

void TestWsadoweKafle::nieudanePobranieNicNieZapisuje_data() {
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<QString>("przyczyna");
    QTest::newRow("404") << QStringLiteral("/404/{z}/{x}/{y}.png") << QStringLiteral("404");
    QTest::newRow("stalls") << QStringLiteral("/cisza/{z}/{x}/{y}.png")
                            << QStringLiteral("nie odpowiedział");
    QTest::newRow("not a picture")
        << QStringLiteral("/tekst/{z}/{x}/{y}.png") << QStringLiteral("nie jest obrazem");
    QTest::newRow("trickles") << QStringLiteral("/kroplami/{z}/{x}/{y}.png")
                              << QStringLiteral("nie przyszedł w całości w ciągu 1 s");
    QTest::newRow("endless body") << QStringLiteral("/bezkonca/{z}/{x}/{y}.png")
                                  << QStringLiteral("odpowiedź przekracza 8 MB");
    QTest::newRow("redirect to another port")
        << QStringLiteral("/do/t/{z}/{x}/{y}.png")
        << QStringLiteral("przekierował zapytanie do innego serwera");
}

// Exit 1, the reason on standard error naming the server, and no file.
void TestWsadoweKafle::nieudanePobranieNicNieZapisuje() {
    QFETCH(QString, sciezka);
    QFETCH(QString, przyczyna);
    SerwerKafli serwer;
    SerwerKafli inny;
    serwer.przekierowanie = inny.adres();
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.velm"));
    const Polecenie p = rozbierz(
        {QStringLiteral("--tiles"), serwer.adres() + sciezka, "52", "20", "17", "600x400", plik});
    Konfiguracja k;
    QString tekst;
    QTextStream bledy(&tekst);
    QCOMPARE(UruchomKafleWsadowo(p, k, QString(), limity(300, 1000), bledy), KodZlychDanych);
    bledy.flush();
    QCOMPARE(inny.zapytania.size(), 0);
    QVERIFY2(tekst.contains(przyczyna), qPrintable(tekst));
    QVERIFY2(tekst.contains(QStringLiteral("„127.0.0.1:")), qPrintable(tekst));
    QVERIFY(!QFile::exists(plik));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestWsadoweKafle::pozaMapaNicNiePobiera_data() {
    QTest::addColumn<QString>("fi");
    QTest::newRow("89.99 N") << QStringLiteral("89.99");
    QTest::newRow("85.06 S") << QStringLiteral("-85.06");
}

// A latitude the map does not reach: exit 1 with the reason, no tile asked for and no file.
void TestWsadoweKafle::pozaMapaNicNiePobiera() {
    QFETCH(QString, fi);
    SerwerKafli serwer;
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.velm"));
    const Polecenie p =
        rozbierz({QStringLiteral("--tiles"), serwer.adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                  "--", fi, "20", "17", "600x400", plik});
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Kafle);
    Konfiguracja k;
    QString tekst;
    QTextStream bledy(&tekst);
    QCOMPARE(UruchomKafleWsadowo(p, k, QString(), limity(300, 1000), bledy), KodZlychDanych);
    bledy.flush();
    QVERIFY2(tekst.contains(QStringLiteral("poza mapą")), qPrintable(tekst));
    QCOMPARE(serwer.zapytania.size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestWsadoweKafle)
#include "tst_wsadowekafle.moc"
