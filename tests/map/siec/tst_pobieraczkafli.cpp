#include "kaflesyntetyczne.h"
#include "map/siec/pobieraczkafli.h"
#include "serwerkafli.h"
#include "shell/folderprywatny.h"
#include "zmiennasrodowiska.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkDiskCache>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Fetching a sheet from a map service served on 127.0.0.1: every pixel from the right tile, the
// limits the services ask for, the cache, and each way a fetch fails.

namespace {

// A sheet that never came leaves arkusz null, and an error that never came leaves blad empty.
// postep keeps the first number of each progress signal in the order they arrived.
struct Wynik {
    QImage arkusz;
    QString blad;
    QList<int> postep;
};

// Runs one fetch to its end (or 10 s).
Wynik pobierz(PobieraczKafli &p, const UslugaMapowa &u, const PlanArkusza &plan,
              const QRect &obszarAtrybucji = QRect()) {
    Wynik w;
    // The spies must exist before Pobierz is called: a bad template is reported from within that
    // call, before any event is processed.
    QSignalSpy gotowy(&p, &PobieraczKafli::gotowy);
    QSignalSpy blad(&p, &PobieraczKafli::blad);
    QObject::connect(&p, &PobieraczKafli::postep, &p,
                     [&w](int gotowe, int) { w.postep << gotowe; });
    if (p.Pobierz(u, plan, obszarAtrybucji)) {
        QDeadlineTimer koniec(10000);
        // Replies and signals come through the event loop, so the wait has to process events. A
        // blocking sleep would leave the fetch standing still.
        while (p.WToku() && !koniec.hasExpired())
            QTest::qWait(5);
        if (p.WToku())
            w.blad = QStringLiteral("the fetch did not end in 10 s");
    }
    // The fetcher outlives this function and the lambda holds a reference to the local w, so the
    // connection must go before w does.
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

// The files in the cache folder, wherever the cache keeps them.
QStringList plikiCache(const QString &folder) {
    QStringList pliki;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        pliki << it.next();
    return pliki;
}

int tryb(const QString &sciezka) {
    struct stat st {};
    if (::lstat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Puts into the disk cache at `folder` a one-colour tile for every address of `plan`, fresh for
// a day, as another user could have left them there.
bool podrzucKafle(const QString &folder, const UslugaMapowa &u, const PlanArkusza &plan) {
    QNetworkDiskCache cache;
    cache.setCacheDirectory(folder);
    QImage obcy(u.Kafel, u.Kafel, QImage::Format_RGB32);
    obcy.fill(Qt::red);
    const QByteArray dane = SerwerKafli::png(obcy);
    for (const Kafel &k : plan.Kafle) {
        QNetworkCacheMetaData m;
        m.setUrl(AdresKafla(u, plan.Zoom, k.X, k.Y));
        m.setSaveToDisk(true);
        m.setLastModified(QDateTime::currentDateTimeUtc().addDays(-1));
        m.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
        m.setRawHeaders({{"Content-Type", "image/png"},
                         {"Content-Length", QByteArray::number(dane.size())},
                         {"Cache-Control", "max-age=86400"}});
        m.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200},
                         {QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("OK")}});
        QIODevice *d = cache.prepare(m);
        if (!d || d->write(dane) != dane.size())
            return false;
        cache.insert(d);
    }
    return true;
}

// Gives everything under `folder`, and the folder, to another user.
bool oddajInnemu(const QString &folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList sciezki{folder};
    while (it.hasNext())
        sciezki << it.next();
    for (const QString &s : sciezki)
        if (::lchown(QFile::encodeName(s).constData(), 65534, 65534) != 0)
            return false;
    return true;
}

LimityPobierania limity(int bezczynnoscMs, int kafelMs, int arkuszMs) {
    LimityPobierania l;
    l.BezczynnoscMs = bezczynnoscMs;
    l.KafelMs = kafelMs;
    l.ArkuszMs = arkuszMs;
    return l;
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
    void przekierowania_data();
    void przekierowania();
    void terminy_data();
    void terminy();
    void folderCacheTylkoWlasny_data();
    void folderCacheTylkoWlasny();
    void zlySzablon();
    void anulowanie();
    void atrybucja();

private:
    std::unique_ptr<SerwerKafli> m_serwer;
    std::unique_ptr<QTemporaryDir> m_cache;
};

void TestPobieraczKafli::init() {
    m_serwer = std::make_unique<SerwerKafli>();
    // If the server is not listening, Qt Test does not run the test function, so no misleading
    // connection errors follow.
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
    // The empty last field is the attribution. Any text there would be painted over the sheet and
    // fail the pixel check.
    const UslugaMapowa u{QStringLiteral("Test"), rodzaj, m_serwer->adres() + sciezka, kafel, {}};
    const PlanArkusza plan = ZaplanujArkusz(fi, lambda, zoom, kafel, arkusz);
    PobieraczKafli p(m_cache->path());
    const Wynik w = pobierz(p, u, plan);
    // Checked first, so that a failed fetch shows its message and not just a wrong size.
    QCOMPARE(w.blad, QString());
    QCOMPARE(w.arkusz.size(), arkusz);
    QCOMPARE(zlyPiksel(w.arkusz, plan), QString());
    QCOMPARE(m_serwer->zapytania.size(), zapytan);
    // There is one progress report more than there are tiles: 20 tiles give 21 reports, and the
    // last one says that all 20 are done.
    QCOMPARE(w.postep.size(), zapytan + 1);
    QCOMPARE(w.postep.last(), zapytan);
    for (const auto &z : m_serwer->zapytania)
        QCOMPARE(z.userAgent, QByteArray("Orvello/" ORVELLO_WERSJA));
}

// Every box the WMS was asked for is one tile's box in EPSG:3857 (the server refuses any other).
void TestPobieraczKafli::wmsDostajeKsztaltKafla() {
    // Zoom 12 with 512-pixel tiles, unlike the WMS row above with zoom 17 and 256, so a box worked
    // out for a fixed tile size would not match.
    const UslugaMapowa u{QStringLiteral("WMS"),
                         RodzajUslugi::WMS,
                         m_serwer->adres() + QStringLiteral("/wms?LAYERS=a"),
                         512,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 12, 512, QSize(400, 400));
    // The braces matter: with round brackets this line would declare a function and not an object.
    PobieraczKafli p{QString()};
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(w.blad, QString());
    QCOMPARE(zlyPiksel(w.arkusz, plan), QString());
    QCOMPARE(m_serwer->bboxy.size(), plan.Kafle.size());
    QStringList oczekiwane;
    for (const Kafel &k : plan.Kafle) {
        const ObszarKafla o = ObszarKaflaMetry(512, 12, k.X, k.Y);
        // The order is the lower corner, then the upper one, with four decimals. The comparison is
        // by text, so a change of format in the request needs the same change here.
        oczekiwane << QStringList{QString::number(o.MinX, 'f', 4), QString::number(o.MinY, 'f', 4),
                                  QString::number(o.MaxX, 'f', 4), QString::number(o.MaxY, 'f', 4)}
                          .join(u',');
    }
    QStringList bboxy = m_serwer->bboxy;
    // Several requests run at once and may arrive in any order, so both lists are sorted before
    // they are compared.
    bboxy.sort();
    oczekiwane.sort();
    QCOMPARE(bboxy, oczekiwane);
}

// A sheet of 100 tiles never has more than four requests unanswered at the server.
void TestPobieraczKafli::najwyzejCzteryZapytania() {
    // Without a delay a reply could be back before the next request goes out, and the peak might
    // never reach the limit.
    m_serwer->opoznienieMs = 30;
    const UslugaMapowa u{QStringLiteral("Test"),
                         RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                         256,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(2400, 2400));
    // 2400 / 256 is 9.4, so the sheet touches at least 10 tiles each way, far more than can be
    // asked for at once.
    QVERIFY(plan.Kafle.size() >= 100);
    PobieraczKafli p{QString()};
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(w.blad, QString());
    QCOMPARE(m_serwer->zapytania.size(), plan.Kafle.size());
    // This asks for equality and not just an upper bound, so a fetcher that sent its requests one
    // by one would fail too.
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
        // This fetcher is destroyed at the end of the block, so whatever the second one finds must
        // come from the folder and not from the memory of the first.
        PobieraczKafli p(m_cache->path());
        pierwszy = pobierz(p, u, plan).arkusz;
        QCOMPARE(p.ZCache(), 0);
    }
    QCOMPARE(m_serwer->zapytania.size(), 20);
    PobieraczKafli drugi(m_cache->path());
    const Wynik w = pobierz(drugi, u, plan);
    QCOMPARE(w.arkusz, pierwszy);
    // The unchanged count also rules out requests that merely ask whether a kept tile is still
    // valid.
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
    // A body without end is cut off at the limit while it arrives; one declared too large is
    // refused on its headers.
    QTest::newRow("endless body") << QStringLiteral("/bezkonca/{z}/{x}/{y}.png")
                                  << QStringLiteral("odpowiedź przekracza 8 MB");
    QTest::newRow("declares 1 GB")
        << QStringLiteral("/zapowiedz/{z}/{x}/{y}.png")
        << QStringLiteral("odpowiedź przekracza 8 MB, więcej niż ma jakikolwiek kafel "
                          "(zapowiedziana: 1073741824 B)");
    QTest::newRow("body shorter than its length")
        << QStringLiteral("/uciety/{z}/{x}/{y}.png")
        << QStringLiteral("treść odpowiedzi urwała się po 100 z 5000 B");
    QTest::newRow("chunked body closed midway")
        << QStringLiteral("/ucietychunked/{z}/{x}/{y}.png")
        << QStringLiteral("treść odpowiedzi urwała się po 100 B");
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
    QVERIFY2(!w.blad.contains(QStringLiteral("200 OK")), qPrintable(w.blad));
    QVERIFY(m_serwer->zapytania.size() <= PobieraczKafli::MaksZapytan);
    // Nothing more arrives later.
    QTest::qWait(100);
    QVERIFY(m_serwer->zapytania.size() <= PobieraczKafli::MaksZapytan);
    // Nothing of a refused answer, nor of one cut off, stays in the cache to be served again.
    QCOMPARE(plikiCache(m_cache->path()), QStringList());
}

// A redirect is followed only on the service's own scheme, host and port; tiles of any other
// server never make the sheet, and that server is not even asked.
void TestPobieraczKafli::przekierowania_data() {
    QTest::addColumn<QString>("dokad"); // "" the same server, "wzgledne" a path alone
    QTest::addColumn<bool>("dozwolone");
    QTest::newRow("the same server") << QString() << true;
    QTest::newRow("a path on the same server") << QStringLiteral("wzgledne") << true;
    QTest::newRow("another port") << QStringLiteral("port") << false;
    QTest::newRow("another host on the same port") << QStringLiteral("host") << false;
    QTest::newRow("another name of this machine") << QStringLiteral("localhost") << false;
    QTest::newRow("https on the same host and port") << QStringLiteral("https") << false;
}

void TestPobieraczKafli::przekierowania() {
    QFETCH(QString, dokad);
    QFETCH(bool, dozwolone);
    SerwerKafli innyPort;
    SerwerKafli innyHost(QHostAddress(QStringLiteral("127.0.0.2")), m_serwer->port());
    QVERIFY(innyPort.dziala());
    QVERIFY(innyHost.dziala());
    const QString port = QString::number(m_serwer->port());
    if (dokad.isEmpty())
        m_serwer->przekierowanie = m_serwer->adres();
    else if (dokad == u"port")
        m_serwer->przekierowanie = innyPort.adres();
    else if (dokad == u"host")
        m_serwer->przekierowanie = innyHost.adres();
    else if (dokad == u"localhost")
        m_serwer->przekierowanie = QStringLiteral("http://localhost:") + port;
    else if (dokad == u"https")
        m_serwer->przekierowanie = QStringLiteral("https://127.0.0.1:") + port;
    const UslugaMapowa u{QStringLiteral("Przekierowana"),
                         RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/do/t/{z}/{x}/{y}.png"),
                         256,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(600, 300));
    PobieraczKafli p(m_cache->path());
    p.UstawLimitCzasu(2000);
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(innyPort.zapytania.size(), 0);
    QCOMPARE(innyHost.zapytania.size(), 0);
    if (dozwolone) {
        QCOMPARE(w.blad, QString());
        QCOMPARE(zlyPiksel(w.arkusz, plan), QString());
        QCOMPARE(m_serwer->zapytania.size(), 2 * plan.Kafle.size());
        return;
    }
    QVERIFY(w.arkusz.isNull());
    QVERIFY2(w.blad.startsWith(QStringLiteral("Nie udało się pobrać kafla 17/")),
             qPrintable(w.blad));
    QVERIFY2(w.blad.contains(QStringLiteral("przekierował zapytanie do innego serwera (") +
                             m_serwer->przekierowanie + QStringLiteral("/t/17/")),
             qPrintable(w.blad));
    QVERIFY2(w.blad.contains(m_serwer->adres()), qPrintable(w.blad));
}

// Besides the limit on silence, one tile and the whole sheet each have a deadline: a server that
// keeps sending a byte now and then, or one too slow for the sheet as a whole, ends the fetch
// with a message naming a tile.
void TestPobieraczKafli::terminy_data() {
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<int>("opoznienieMs");
    QTest::addColumn<int>("kafelMs");
    QTest::addColumn<int>("arkuszMs");
    QTest::addColumn<QString>("przyczyna");
    QTest::addColumn<bool>("czescGotowa"); // some tiles came before the end
    QTest::newRow("a tile that trickles")
        << QStringLiteral("/kroplami/{z}/{x}/{y}.png") << 20 << 300 << 10000
        << QStringLiteral("kafel nie przyszedł w całości w ciągu 0.3 s (przyszło ") << false;
    QTest::newRow("a sheet too slow as a whole")
        << QStringLiteral("/t/{z}/{x}/{y}.png") << 100 << 5000 << 350
        << QStringLiteral("arkusz nie został pobrany w całości w ciągu 0.35 s (gotowe ") << true;
}

void TestPobieraczKafli::terminy() {
    QFETCH(QString, sciezka);
    QFETCH(int, opoznienieMs);
    QFETCH(int, kafelMs);
    QFETCH(int, arkuszMs);
    QFETCH(QString, przyczyna);
    QFETCH(bool, czescGotowa);
    m_serwer->opoznienieMs = opoznienieMs;
    const UslugaMapowa u{
        QStringLiteral("Powolna"), RodzajUslugi::XYZ, m_serwer->adres() + sciezka, 256, {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(1000, 800));
    PobieraczKafli p(m_cache->path());
    // The silence limit well above the drip, so that only the deadlines can end the fetch.
    p.UstawLimity(limity(2000, kafelMs, arkuszMs));
    QElapsedTimer czas;
    czas.start();
    const Wynik w = pobierz(p, u, plan);
    QVERIFY2(czas.elapsed() < std::max(kafelMs, arkuszMs) + 2000, qPrintable(w.blad));
    QVERIFY(w.arkusz.isNull());
    QVERIFY2(w.blad.startsWith(QStringLiteral("Nie udało się pobrać kafla 17/")),
             qPrintable(w.blad));
    QVERIFY2(w.blad.contains(QStringLiteral("„Powolna”: ") + przyczyna), qPrintable(w.blad));
    QVERIFY2(w.blad.contains(QStringLiteral("\nAdres: ") + m_serwer->adres()), qPrintable(w.blad));
    const int gotowe = w.postep.last();
    QVERIFY2(czescGotowa ? gotowe > 0 && gotowe < 20 : gotowe == 0, qPrintable(w.blad));
    QCOMPARE(plikiCache(m_cache->path()).size(), gotowe);
}

// The tile cache in the user's cache location is used only when it is the user's own real
// folder that nobody else could write into: tiles planted by another user never make a sheet,
// and the fetch goes to a private folder of the program's own instead.
void TestPobieraczKafli::folderCacheTylkoWlasny_data() {
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<bool>("uzyty");
    QTest::newRow("another user's folder") << QStringLiteral("obcy") << false;
    QTest::newRow("a link to a folder elsewhere") << QStringLiteral("link") << false;
    QTest::newRow("own, writable by all") << QStringLiteral("0777") << false;
    QTest::newRow("own, readable by all") << QStringLiteral("0755") << true;
}

void TestPobieraczKafli::folderCacheTylkoWlasny() {
    QFETCH(QString, rodzaj);
    QFETCH(bool, uzyty);
    if (rodzaj == u"obcy" && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    QTemporaryDir dom;
    QVERIFY(QDir().mkpath(dom.filePath(QStringLiteral("run"))));
    QVERIFY(::chmod(QFile::encodeName(dom.filePath(QStringLiteral("run"))).constData(), 0700) == 0);
    const Zmienna pamiec("XDG_CACHE_HOME", dom.filePath(QStringLiteral("cache")));
    const Zmienna runtime("XDG_RUNTIME_DIR", dom.filePath(QStringLiteral("run")));
    const QString kafle =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/kafle");
    QVERIFY(kafle.startsWith(dom.path()));
    const UslugaMapowa u{QStringLiteral("Test"),
                         RodzajUslugi::XYZ,
                         m_serwer->adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                         256,
                         {}};
    const PlanArkusza plan = ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(1000, 800));
    const QString podrzucone = rodzaj == u"link" ? dom.filePath(QStringLiteral("obce")) : kafle;
    QVERIFY(podrzucKafle(podrzucone, u, plan));
    if (rodzaj == u"link")
        QVERIFY(QDir().mkpath(QFileInfo(kafle).path()) && QFile::link(podrzucone, kafle));
    else if (rodzaj == u"obcy")
        QVERIFY(oddajInnemu(kafle));
    else
        QVERIFY(::chmod(QFile::encodeName(kafle).constData(), rodzaj.toUInt(nullptr, 8)) == 0);
    const int trybPodrzuconych = tryb(podrzucone);

    const QString folder = PobieraczKafli::DomyslnyFolderCache();
    PobieraczKafli p(folder);
    const Wynik w = pobierz(p, u, plan);
    QCOMPARE(w.blad, QString());
    if (uzyty) {
        // The user's own tiles: the folder is only narrowed, and its tiles serve the sheet.
        QCOMPARE(p.ZCache(), plan.Kafle.size());
        QCOMPARE(m_serwer->zapytania.size(), 0);
        QCOMPARE(folder, kafle);
        QCOMPARE(tryb(kafle), 0700);
    } else {
        QCOMPARE(zlyPiksel(w.arkusz, plan), QString());
        QCOMPARE(p.ZCache(), 0);
        QCOMPARE(m_serwer->zapytania.size(), plan.Kafle.size());
        QVERIFY(!folder.startsWith(podrzucone));
        QVERIFY(!folder.startsWith(kafle));
        // What another user left is not the program's to change.
        QCOMPARE(tryb(podrzucone), trybPodrzuconych);
    }
    QCOMPARE(FolderPrywatny::sprawdz(folder, ::geteuid()), QString());
}

void TestPobieraczKafli::zlySzablon() {
    PobieraczKafli p{QString()};
    // This address has neither a scheme nor a {y}.
    const UslugaMapowa u{
        QStringLiteral("Zła"), RodzajUslugi::XYZ, QStringLiteral("127.0.0.1/{z}/{x}.png"), 256, {}};
    QSignalSpy blad(&p, &PobieraczKafli::blad);
    QVERIFY(!p.Pobierz(u, ZaplanujArkusz(52.0, 20.0, 17, 256, QSize(100, 100))));
    // The refusal is reported before Pobierz returns, so the signal is already there without any
    // wait.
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
    // Waits until the first batch has reached the server. Cancelling sooner would not show what
    // happens to requests in flight.
    QTRY_COMPARE(m_serwer->zapytania.size(), PobieraczKafli::MaksZapytan);
    p.Anuluj();
    QVERIFY(!p.WToku());
    // Cancelling frees the request slots, and this wait gives a queue that was wrongly kept the
    // time to fill them.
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

// Drawing the attribution needs fonts, and fonts need a GUI application, which the guiless main
// does not create.
QTEST_MAIN(TestPobieraczKafli)
#include "tst_pobieraczkafli.moc"
