#include "kaflesyntetyczne.h"
#include "map/siec/pobieraczkafli.h"
#include "map/ui/formarkuszzuslugi.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "serwerkafli.h"

#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The dialog of a sheet from a map service, against a tile server on 127.0.0.1.
class TestFormArkuszZUslugi : public QObject {
    Q_OBJECT
private slots:
    void poczatkoweWartosci();
    void pobieraIPrzekazujeArkusz();
    void bladZostawiaDokument();
    void pozaMapaOdmawia();
    void terminKafla();
    void anulowanie();
    void rodzajWNazwieRaz_data();
    void rodzajWNazwieRaz();
    void ostatniWybor_data();
    void ostatniWybor();
};

Q_DECLARE_METATYPE(OstatniArkuszUslugi)

namespace {

// Members are built in the order they are declared: konfiguracja has to come before dokument,
// which is constructed from it.
struct Stanowisko {
    SerwerKafli serwer;
    Konfiguracja konfiguracja;
    Dokument dokument{konfiguracja};
    QList<WpisUslugi> uslugi;
    Stanowisko(const QString &sciezka) {
        dokument.NowyProjekt();
        // The download tests pick entry 1. Entry 0 asks for another path, so a dialog that ignored
        // the choice would not get the tiles of sciezka.
        uslugi = {
            {QStringLiteral("Nieużywana"),
             QStringLiteral("XYZ"),
             256,
             serwer.adres() + QStringLiteral("/404/{z}/{x}/{y}.png"),
             {}},
            {QStringLiteral("Lokalna"), QStringLiteral("XYZ"), 256, serwer.adres() + sciezka, {}}};
    }
};

// The messages the dialog shows once its second service is accepted, waiting for the first.
QStringList bledyPrzyjecia(TFormArkuszZUslugi &f) {
    auto pokazane = std::make_shared<QStringList>();
    f.pokazBlad = [pokazane](const QString &k) { *pokazane << k; };
    f.cbUsluga->setCurrentIndex(1);
    f.show();
    f.accept();
    // An empty list fails the caller's check.
    [[maybe_unused]] const bool pokazano =
        QTest::qWaitFor([&] { return !pokazane->isEmpty(); }, 5000);
    return *pokazane;
}

} // namespace

void TestFormArkuszZUslugi::poczatkoweWartosci() {
    Stanowisko s(QStringLiteral("/t/{z}/{x}/{y}.png"));
    s.uslugi.append({QStringLiteral("Zła"), QStringLiteral("KML"), 256, QStringLiteral("x"), {}});
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(9000, 640), QString());
    QCOMPARE(f.cbUsluga->count(), 2); // an entry of no known kind is not offered
    QCOMPARE(f.seSzerokosc->value(), 8000);
    QCOMPARE(f.seWysokosc->value(), 640);
    QCOMPARE(f.seZoom->value(), s.dokument.Zoom());
}

void TestFormArkuszZUslugi::pobieraIPrzekazujeArkusz() {
    Stanowisko s(QStringLiteral("/t/{z}/{x}/{y}.png"));
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(300, 200), QString());
    f.cbUsluga->setCurrentIndex(1);
    f.seZoom->setValue(15);
    f.show();
    f.accept();
    QTRY_COMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(f.ostatniBlad(), QString());
    QCOMPARE(s.dokument.Etap(), 1);
    QCOMPARE(s.dokument.Zoom(), 15);
    QCOMPARE(s.dokument.Georeferencja, (OpisArkusza{true, 256, 1.0, QPoint(150, 100)}));
    const PlanArkusza plan = ZaplanujArkusz(
        NaStopnie(s.dokument.WspolN()), NaStopnie(s.dokument.WspolE()), 15, 256, QSize(300, 200));
    QCOMPARE(PikselNieZeSwiata(s.dokument.ObrazArkusza(), 15, 256, plan.Swiat, QPoint(150, 100)),
             QString());
    QVERIFY(f.findChild<QProgressDialog *>() == nullptr ||
            !f.findChild<QProgressDialog *>()->isVisible());
}

void TestFormArkuszZUslugi::bladZostawiaDokument() {
    Stanowisko s(QStringLiteral("/tekst/{z}/{x}/{y}.png"));
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(300, 200), QString());
    const QStringList pokazane = bledyPrzyjecia(f);
    QCOMPARE(pokazane.size(), 1);
    QVERIFY(pokazane.first().contains(QStringLiteral("„Lokalna”")));
    QVERIFY(pokazane.first().contains(QStringLiteral("nie jest obrazem")));
    QCOMPARE(s.dokument.Etap(), 0);
    QVERIFY(!s.dokument.Zmiany());
    QVERIFY(f.isVisible()); // the user may pick another service
}

// A reference point beyond the map's reach is refused before any tile is fetched.
void TestFormArkuszZUslugi::pozaMapaOdmawia() {
    Stanowisko s(QStringLiteral("/t/{z}/{x}/{y}.png"));
    s.dokument.UstawWspolrzedne({89, 59, 24.0f}, {20, 0, 0.0f});
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(300, 200), QString());
    const QStringList pokazane = bledyPrzyjecia(f);
    QCOMPARE(pokazane.size(), 1);
    QVERIFY2(pokazane.first().contains(QStringLiteral("poza mapą")), qPrintable(pokazane.first()));
    QCOMPARE(s.serwer.zapytania.size(), 0);
    QCOMPARE(s.dokument.Etap(), 0);
    QVERIFY(f.isVisible());
}

// A server dripping a byte now and then keeps the silence limit from running out: the tile's
// deadline ends the fetch, the progress goes and the message names the tile.
void TestFormArkuszZUslugi::terminKafla() {
    Stanowisko s(QStringLiteral("/kroplami/{z}/{x}/{y}.png"));
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(300, 200), QString());
    LimityPobierania limity;
    limity.BezczynnoscMs = 2000;
    limity.KafelMs = 300;
    f.pobieracz().UstawLimity(limity);
    QStringList pokazane;
    f.pokazBlad = [&pokazane](const QString &k) { pokazane << k; };
    f.cbUsluga->setCurrentIndex(1);
    f.show();
    f.accept();
    QTRY_COMPARE_WITH_TIMEOUT(pokazane.size(), 1, 3000);
    QVERIFY2(pokazane.first().startsWith(QStringLiteral("Nie udało się pobrać kafla ")),
             qPrintable(pokazane.first()));
    QVERIFY2(pokazane.first().contains(QStringLiteral("nie przyszedł w całości w ciągu 0.3 s")),
             qPrintable(pokazane.first()));
    QVERIFY(!f.pobieracz().WToku());
    QVERIFY(f.findChild<QProgressDialog *>() == nullptr ||
            !f.findChild<QProgressDialog *>()->isVisible());
    QCOMPARE(s.dokument.Etap(), 0);
}

void TestFormArkuszZUslugi::anulowanie() {
    Stanowisko s(QStringLiteral("/cisza/{z}/{x}/{y}.png"));
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(300, 200), QString());
    f.cbUsluga->setCurrentIndex(1);
    f.show();
    f.accept();
    // Cancelling is tested on a running download, so the click waits until a request has reached
    // the server.
    QTRY_VERIFY(!s.serwer.zapytania.isEmpty());
    auto *postep = f.findChild<QProgressDialog *>(QStringLiteral("postepKafli"));
    QVERIFY(postep);
    auto *anuluj = postep->findChild<QPushButton *>();
    QVERIFY(anuluj);
    QCOMPARE(anuluj->text(), QStringLiteral("Anuluj"));
    QVERIFY(f.pobieracz().WToku());
    anuluj->click();
    QVERIFY(!f.pobieracz().WToku());
    // Time for a late reply or error to arrive; neither may reach the document or the dialog's
    // last error.
    QTest::qWait(50);
    QCOMPARE(s.dokument.Etap(), 0);
    QCOMPARE(f.ostatniBlad(), QString());
    QVERIFY(f.isVisible());
}

void TestFormArkuszZUslugi::rodzajWNazwieRaz_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("naLiscie");
    QTest::newRow("the shipped WMS") << "Ortofotomapa (WMS)"
                                     << "WMS"
                                     << "Ortofotomapa (WMS)";
    QTest::newRow("the shipped WMTS") << "Ortofotomapa (WMTS)"
                                      << "WMTS"
                                      << "Ortofotomapa (WMTS)";
    QTest::newRow("no kind in the name") << "OpenStreetMap"
                                         << "XYZ"
                                         << "OpenStreetMap (XYZ)";
    QTest::newRow("the kind as a word, any case") << "Geoportal wms"
                                                  << "WMS"
                                                  << "Geoportal wms";
    QTest::newRow("inside a word is no kind") << "WMSowa mapa"
                                              << "WMS"
                                              << "WMSowa mapa (WMS)";
    QTest::newRow("another kind in the name") << "Mapa WMTS"
                                              << "WMS"
                                              << "Mapa WMTS (WMS)";
}

// The list names a service's kind once: after a name without it, not again after one with it.
void TestFormArkuszZUslugi::rodzajWNazwieRaz() {
    QFETCH(QString, nazwa);
    QFETCH(QString, rodzaj);
    Stanowisko s(QStringLiteral("/t/{z}/{x}/{y}.png"));
    const QString wzor = rodzaj == QLatin1String("WMS") ? s.serwer.adres() + "/wms?SERVICE=WMS"
                         : rodzaj == QLatin1String("WMTS")
                             ? s.serwer.adres() + "/wmts?TILEMATRIX={z}&TILEROW={y}&"
                                                  "TILECOL={x}"
                             : s.serwer.adres() + "/t/{z}/{x}/{y}.png";
    TFormArkuszZUslugi f(s.dokument, {{nazwa, rodzaj, 256, wzor, {}}}, QSize(300, 200), QString());
    QCOMPARE(f.cbUsluga->count(), 1);
    QTEST(f.cbUsluga->itemText(0), "naLiscie");
}

void TestFormArkuszZUslugi::ostatniWybor_data() {
    QTest::addColumn<OstatniArkuszUslugi>("ostatni");
    QTest::addColumn<int>("usluga");
    QTest::addColumn<QSize>("rozmiar");
    QTest::addColumn<int>("zoom");
    QTest::newRow("nothing yet: the offered ones")
        << OstatniArkuszUslugi{} << 0 << QSize(300, 200) << 17;
    QTest::newRow("the last service, size and zoom")
        << OstatniArkuszUslugi{"Lokalna", QSize(640, 480), 15} << 1 << QSize(640, 480) << 15;
    QTest::newRow("a service no longer listed: the first")
        << OstatniArkuszUslugi{"Usunięta", QSize(640, 480), 15} << 0 << QSize(640, 480) << 15;
    QTest::newRow("beyond the ranges: brought in")
        << OstatniArkuszUslugi{"Lokalna", QSize(9000, 0), 40} << 1 << QSize(8000, 1) << 24;
}

// The dialog opens with what it was last accepted with and hands back what is chosen.
void TestFormArkuszZUslugi::ostatniWybor() {
    QFETCH(OstatniArkuszUslugi, ostatni);
    Stanowisko s(QStringLiteral("/t/{z}/{x}/{y}.png"));
    TFormArkuszZUslugi f(s.dokument, s.uslugi, QSize(300, 200), QString());
    QCOMPARE(s.dokument.Zoom(), 17);
    f.Przywroc(ostatni);
    QTEST(f.cbUsluga->currentIndex(), "usluga");
    QTEST(QSize(f.seSzerokosc->value(), f.seWysokosc->value()), "rozmiar");
    QTEST(f.seZoom->value(), "zoom");
    f.cbUsluga->setCurrentIndex(1);
    f.seSzerokosc->setValue(1200);
    f.seZoom->setValue(12);
    QCOMPARE(f.Wybor(), (OstatniArkuszUslugi{"Lokalna", QSize(1200, f.seWysokosc->value()), 12}));
}

QTEST_MAIN(TestFormArkuszZUslugi)
#include "tst_formarkuszzuslugi.moc"
