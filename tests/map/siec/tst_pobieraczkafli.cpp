#include "kaflesyntetyczne.h"
#include "map/siec/pobieraczkafli.h"
#include "serwerkafli.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Fetching a sheet from a map service served on 127.0.0.1: every pixel from the right tile, the
// limits the services ask for, the cache, and each way a fetch fails.

namespace {

struct Wynik {
    QImage arkusz;
    QString blad;
    QList<int> postep;
};

// Runs one fetch to its end (or 10 s).
Wynik pobierz(PobieraczKafli &p, const UslugaMapowa &u, const PlanArkusza &plan,
              const QRect &obszarAtrybucji = QRect()) {
    Wynik w;
    QSignalSpy gotowy(&p, &PobieraczKafli::gotowy);
    QSignalSpy blad(&p, &PobieraczKafli::blad);
    QObject::connect(&p, &PobieraczKafli::postep, &p,
                     [&w](int gotowe, int) { w.postep << gotowe; });
    if (p.Pobierz(u, plan, obszarAtrybucji)) {
        QDeadlineTimer koniec(10000);
        while (p.WToku() && !koniec.hasExpired())
            QTest::qWait(5);
        if (p.WToku())
            w.blad = QStringLiteral("the fetch did not end in 10 s");
    }
    QObject::disconnect(&p, &PobieraczKafli::postep, &p, nullptr);
    if (!gotowy.isEmpty())
        w.arkusz = gotowy.first().first().value<QImage>();
    if (!blad.isEmpty())
        w.blad = blad.first().first().toString();
    return w;
}

// The first pixel that does not show the world it must; empty when all do.
QString zlyPiksel(const QImage &arkusz, const PlanArkusza &plan) {
    return PikselNieZeSwiata(arkusz, plan.Zoom, plan.RozmiarKafla, plan.Swiat, plan.Odniesienie);
}

// Whether sheet pixel (i, j) shows the world there, or something drawn over it.
bool zeSwiata(const QImage &arkusz, const PlanArkusza &plan, int i, int j) {
    const QPointF punkt = plan.Swiat + QPointF(i, j) - QPointF(plan.Odniesienie);
    return PodobneKolory(arkusz.pixel(i, j),
                         KolorPunktuSwiata(plan.Zoom, punkt, plan.RozmiarKafla));
}

} // namespace

class TestPobieraczKafli : public QObject {
    Q_OBJECT
private slots:
    void init();
    void arkuszCoDoPiksela_data();
    void arkuszCoDoPiksela();
    void wmsDostajeKsztaltKafla();
    void najwyzejCzteryZapytania();
    void cacheDrugiegoArkusza();
    void porazki_data();
    void porazki();
    void zlySzablon();
    void anulowanie();
    void atrybucja();

private:
    std::unique_ptr<SerwerKafli> m_serwer;
    std::unique_ptr<QTemporaryDir> m_cache;
};

void TestPobieraczKafli::init() {
    m_serwer = std::make_unique<SerwerKafli>();
    QVERIFY(m_serwer->dziala());
    m_cache = std::make_unique<QTemporaryDir>();
}

void TestPobieraczKafli::arkuszCoDoPiksela_data() {
    QTest::addColumn<RodzajUslugi>("rodzaj");
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<double>("fi");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("arkusz");
    QTest::addColumn<int>("zapytan");
    QTest::newRow("XYZ 52/20 z17 1000x800")
        << RodzajUslugi::XYZ << QStringLiteral("/t/{z}/{x}/{y}.png") << 256 << 52.0 << 20.0 << 17
        << QSize(1000, 800) << 20;
    QTest::newRow("XYZ on a tile edge") << RodzajUslugi::XYZ << QStringLiteral("/t/{z}/{x}/{y}.png")
                                        << 256 << 49.0 << 22.5 << 17 << QSize(512, 256) << 6;
    QTest::newRow("XYZ 512") << RodzajUslugi::XYZ << QStringLiteral("/t512/{z}/{x}/{y}.png") << 512
                             << 52.0 << 20.0 << 16 << QSize(700, 600) << 6;
    QTest::newRow("TMS") << RodzajUslugi::TMS << QStringLiteral("/tms/{z}/{x}/{-y}.png") << 256
                         << 52.0 << 20.0 << 17 << QSize(600, 300) << 6;
    QTest::newRow("WMTS") << RodzajUslugi::WMTS
                          << QStringLiteral("/wmts?SERVICE=WMTS&REQUEST=GetTile&LAYER=a&"
                                            "TILEMATRIXSET=GoogleMapsCompatible")
                          << 256 << 52.0 << 20.0 << 17 << QSize(600, 300) << 6;
    QTest::newRow("WMS") << RodzajUslugi::WMS
                         << QStringLiteral("/wms?SERVICE=WMS&REQUEST=GetMap&LAYERS=a&STYLES=&"
                                           "FORMAT=image/png")
                         << 256 << 52.0 << 20.0 << 17 << QSize(600, 300) << 6;
    // At zoom 1 a 1000-pixel sheet shows the world twice over: each tile is asked for once.
    QTest::newRow("world wraps") << RodzajUslugi::XYZ << QStringLiteral("/t/{z}/{x}/{y}.png") << 256
                                 << 0.0 << 0.0 << 1 << QSize(1000, 512) << 4;
}

void TestPobieraczKafli::arkuszCoDoPiksela() {
    QFETCH(RodzajUslugi, rodzaj);
    QFETCH(QString, sciezka);
    QFETCH(int, kafel);
    QFETCH(double, fi);
    QFETCH(double, lambda);
    QFETCH(int, zoom);
    QFETCH(QSize, arkusz);
    QFETCH(int, zapytan);
    const UslugaMapowa u{QStringLiteral("Test"), rodzaj, m_serwer->adres() + sciezka, kafel, {}};
    const PlanArkusza plan = ZaplanujArkusz(fi, lambda, zoom, kafel, arkusz);
    PobieraczKafli p(m_cache->path());
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(w.blad, QString());
    QCOMPARE(w.arkusz.size(), arkusz);
    QCOMPARE(zlyPiksel(w.arkusz, plan), QString());
    QCOMPARE(m_serwer->zapytania.size(), zapytan);
    QCOMPARE(w.postep.size(), zapytan + 1);
    QCOMPARE(w.postep.last(), zapytan);
    for (const auto &z : m_serwer->zapytania)
        QCOMPARE(z.userAgent, QByteArray("Orvello/" ORVELLO_WERSJA));
}

// Every box the WMS was asked for is one tile's box in EPSG:3857 (the server refuses any other).
void TestPobieraczKafli::wmsDostajeKsztaltKafla() {
    const UslugaMapowa u{QStringLiteral("WMS"),
                         RodzajUslugi::WMS,
                         m_serwer->adres() + QStringLiteral("/wms?LAYERS=a"),
                         512,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 12, 512, QSize(400, 400));
    PobieraczKafli p{QString()};
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(w.blad, QString());
    QCOMPARE(zlyPiksel(w.arkusz, plan), QString());
    QCOMPARE(m_serwer->bboxy.size(), plan.Kafle.size());
    QStringList oczekiwane;
    for (const Kafel &k : plan.Kafle) {
        const ObszarKafla o = ObszarKaflaMetry(512, 12, k.X, k.Y);
        oczekiwane << QStringList{QString::number(o.MinX, 'f', 4), QString::number(o.MinY, 'f', 4),
                                  QString::number(o.MaxX, 'f', 4), QString::number(o.MaxY, 'f', 4)}
                          .join(u',');
    }
    QStringList bboxy = m_serwer->bboxy;
    bboxy.sort();
    oczekiwane.sort();
    QCOMPARE(bboxy, oczekiwane);
}

// A sheet of 100 tiles never has more than four requests unanswered at the server.
void TestPobieraczKafli::najwyzejCzteryZapytania() {
    m_serwer->opoznienieMs = 30;
    const UslugaMapowa u{QStringLiteral("Test"),
                         RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                         256,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(2400, 2400));
    QVERIFY(plan.Kafle.size() >= 100);
    PobieraczKafli p{QString()};
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(w.blad, QString());
    QCOMPARE(m_serwer->zapytania.size(), plan.Kafle.size());
    QCOMPARE(m_serwer->maksOtwartych, PobieraczKafli::MaksZapytan);
}

// The tiles may be kept for an hour: a second sheet of the same place asks the server nothing,
// while a fetcher with its own empty cache asks again.
void TestPobieraczKafli::cacheDrugiegoArkusza() {
    const UslugaMapowa u{QStringLiteral("Test"),
                         RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                         256,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(1000, 800));
    QImage pierwszy;
    {
        PobieraczKafli p(m_cache->path());
        pierwszy = pobierz(p, u, plan).arkusz;
        QCOMPARE(p.ZCache(), 0);
    }
    QCOMPARE(m_serwer->zapytania.size(), 20);
    PobieraczKafli drugi(m_cache->path());
    const Wynik w = pobierz(drugi, u, plan);
    QCOMPARE(w.arkusz, pierwszy);
    QCOMPARE(m_serwer->zapytania.size(), 20);
    QCOMPARE(drugi.ZCache(), 20);
    QTemporaryDir inny;
    PobieraczKafli trzeci(inny.path());
    QCOMPARE(pobierz(trzeci, u, plan).arkusz, pierwszy);
    QCOMPARE(m_serwer->zapytania.size(), 40);
}

void TestPobieraczKafli::porazki_data() {
    QTest::addColumn<QString>("sciezka"); // empty: a port nobody listens on
    QTest::addColumn<QString>("przyczyna");
    QTest::newRow("404") << QStringLiteral("/404/{z}/{x}/{y}.png")
                         << QStringLiteral("serwer odpowiedział 404 Not Found");
    QTest::newRow("not a picture") << QStringLiteral("/tekst/{z}/{x}/{y}.png")
                                   << QStringLiteral("odpowiedź nie jest obrazem (text/html");
    QTest::newRow("stalls") << QStringLiteral("/cisza/{z}/{x}/{y}.png")
                            << QStringLiteral("serwer nie odpowiedział w ciągu 0.3 s");
    QTest::newRow("512 service, 256 tiles")
        << QStringLiteral("/t/{z}/{x}/{y}.png?512") << QStringLiteral("obraz ma 256 × 256 px");
    QTest::newRow("no server") << QString() << QStringLiteral("brak połączenia z serwerem");
}

// A failed tile ends the fetch with a message naming the service, the tile and the cause, and no
// sheet; requests not yet sent are never sent.
void TestPobieraczKafli::porazki() {
    QFETCH(QString, sciezka);
    QFETCH(QString, przyczyna);
    QString wzor = m_serwer->adres() + sciezka;
    int kafel = 256;
    if (sciezka.endsWith(QLatin1String("?512")))
        kafel = 512;
    if (sciezka.isEmpty()) {
        SerwerKafli zamkniety;
        wzor = zamkniety.adres() + QStringLiteral("/t/{z}/{x}/{y}.png");
        zamkniety.zamknij();
    }
    const UslugaMapowa u{
        QStringLiteral("Ortofotomapa testowa"), RodzajUslugi::XYZ, wzor, kafel, {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, kafel, QSize(1000, 800));
    PobieraczKafli p(m_cache->path());
    p.UstawLimitCzasu(300);
    const Wynik w = pobierz(p, u, plan);
    QVERIFY(w.arkusz.isNull());
    QVERIFY2(w.blad.startsWith(QStringLiteral("Nie udało się pobrać kafla 17/")),
             qPrintable(w.blad));
    QVERIFY2(w.blad.contains(QStringLiteral("„Ortofotomapa testowa”")), qPrintable(w.blad));
    QVERIFY2(w.blad.contains(przyczyna), qPrintable(w.blad));
    QVERIFY(m_serwer->zapytania.size() <= PobieraczKafli::MaksZapytan);
    // Nothing more arrives later.
    QTest::qWait(100);
    QVERIFY(m_serwer->zapytania.size() <= PobieraczKafli::MaksZapytan);
}

void TestPobieraczKafli::zlySzablon() {
    PobieraczKafli p{QString()};
    const UslugaMapowa u{
        QStringLiteral("Zła"), RodzajUslugi::XYZ, QStringLiteral("127.0.0.1/{z}/{x}.png"), 256, {}};
    QSignalSpy blad(&p, &PobieraczKafli::blad);
    QVERIFY(!p.Pobierz(u, ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(100, 100))));
    QCOMPARE(blad.size(), 1);
    QVERIFY(blad.first().first().toString().contains(QStringLiteral("„Zła”")));
    QVERIFY(!p.WToku());
}

// Cancel: the requests in flight go, no other is sent, and no sheet or message comes.
void TestPobieraczKafli::anulowanie() {
    const UslugaMapowa u{QStringLiteral("Test"),
                         RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/cisza/{z}/{x}/{y}.png"),
                         256,
                         {}};
    PobieraczKafli p{QString()};
    QSignalSpy gotowy(&p, &PobieraczKafli::gotowy);
    QSignalSpy blad(&p, &PobieraczKafli::blad);
    QVERIFY(p.Pobierz(u, ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(1000, 800))));
    QTRY_COMPARE(m_serwer->zapytania.size(), PobieraczKafli::MaksZapytan);
    p.Anuluj();
    QVERIFY(!p.WToku());
    QTest::qWait(200);
    QCOMPARE(m_serwer->zapytania.size(), PobieraczKafli::MaksZapytan);
    QVERIFY(gotowy.isEmpty());
    QVERIFY(blad.isEmpty());
}

// The attribution is drawn in the lower right corner of the fetched sheet.
void TestPobieraczKafli::atrybucja() {
    const UslugaMapowa u{QStringLiteral("Test"), RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/t/{z}/{x}/{y}.png"), 256,
                         QStringLiteral("© autorzy testu")};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(500, 300));
    PobieraczKafli p{QString()};
    const QImage a = pobierz(p, u, plan).arkusz;
    QVERIFY(!a.isNull());
    QVERIFY(!zeSwiata(a, plan, 499, 299));
    QVERIFY(zeSwiata(a, plan, 0, 0));
    QVERIFY(zeSwiata(a, plan, 0, 299));

    // Within the part of the sheet a crop will keep, so that the finished sheet names its source.
    PobieraczKafli q{QString()};
    const QImage b = pobierz(q, u, plan, QRect(100, 50, 300, 200)).arkusz;
    QVERIFY(!b.isNull());
    QVERIFY(!zeSwiata(b, plan, 399, 249));
    QVERIFY(zeSwiata(b, plan, 400, 250));
    QVERIFY(zeSwiata(b, plan, 499, 299));
}

QTEST_MAIN(TestPobieraczKafli)
#include "tst_pobieraczkafli.moc"
