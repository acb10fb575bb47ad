#include "project/dokument.h"
#include "project/kodowaniepng.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// A change made to a document in a row of a table, with its configuration at hand.
using Ustawienie = std::function<void(Dokument &, Konfiguracja &)>;
Q_DECLARE_METATYPE(Ustawienie)

namespace {

// Defaults and a scale table that the rows name: a new document lies at N 50°30', E 19°15',
// zoom 12 with 4 decimals, no map address.
void ustawKonfiguracje(Konfiguracja &k) {
    k.Opcje.DefWspolN = 50.5f;
    k.Opcje.DefWspolE = 19.25f;
    k.Opcje.DefZoom = 12;
    k.Opcje.DefMapaURL = QStringLiteral("http://127.0.0.1/<zoom>");
    k.Skale.ustaw({{"12", "5000;4"}, {"13", "10000;5"}});
}

QString stan(const QString &n, const QString &e, int zoom, int precyzja, const QString &wzor,
             const QString &mapa) {
    return QStringList{n, e, QString::number(zoom), QString::number(precyzja), wzor, mapa}.join(
        u'|');
}

// Everything the location setters set, as one text to compare whole.
QString polozenie(const Dokument &d) {
    return stan(WspolrzednaTekst(d.WspolN()), WspolrzednaTekst(d.WspolE()), d.Zoom(), d.Precyzja(),
                d.WzorURL(), d.MapaURL());
}

// The location signals of one document, counted; at each polozenieZmienione it notes the
// location and how many of the others had come by then.
struct SygnalyPolozenia {
    explicit SygnalyPolozenia(Dokument &d)
        : wspolrzedne(&d, &Dokument::wspolrzedneZmienione), zoom(&d, &Dokument::zoomZmieniony),
          wzor(&d, &Dokument::wzorURLZmieniony), mapa(&d, &Dokument::mapaURLZmieniona),
          polozenie(&d, &Dokument::polozenieZmienione) {
        m_polaczenie = QObject::connect(&d, &Dokument::polozenieZmienione, &d, [this, &d] {
            przySygnale = ::polozenie(d);
            wczesniej = pojedyncze();
        });
    }
    ~SygnalyPolozenia() { QObject::disconnect(m_polaczenie); }
    Q_DISABLE_COPY_MOVE(SygnalyPolozenia)
    qsizetype pojedyncze() const {
        return wspolrzedne.size() + zoom.size() + wzor.size() + mapa.size();
    }
    QSignalSpy wspolrzedne, zoom, wzor, mapa, polozenie;
    QString przySygnale;
    qsizetype wczesniej = -1;

private:
    QMetaObject::Connection m_polaczenie;
};

} // namespace

// The document and the configuration need no window: this test runs on a bare QCoreApplication.
class TestDokument : public QObject {
    Q_OBJECT
private slots:
    void nowyProjektZUstawien();
    void zmianyPunktowOznaczajaDokument();
    void punktyLiczoneZOdniesieniaDokumentu();
    void plik();
    void sygnalyTylkoPrzyZmianie();
    void sygnalyPolozenia_data();
    void sygnalyPolozenia();
    void nowyProjektRazPolozenie_data();
    void nowyProjektRazPolozenie();
    void odczytRazPolozenie_data();
    void odczytRazPolozenie();
    void bajtyIdaZaObrazem();
};

void TestDokument::nowyProjektZUstawien() {
    Konfiguracja k;
    k.Opcje.DefWspolN = 50.5f;
    k.Opcje.DefWspolE = 19.25f;
    k.Opcje.DefZoom = 12;
    k.Opcje.DefMapaURL = QStringLiteral("http://127.0.0.1/<zoom>");
    k.Skale.ustaw({{"12", "5000;4"}});
    Dokument d(k);
    d.UstawPlik(QStringLiteral("/tmp/stary.velm"));
    d.UstawArkusz(2, QImage(4, 4, QImage::Format_RGB32));
    d.UstawMapaURL(QStringLiteral("http://stary"));
    d.Punkty().ustawTekst(0, ModelPunktow::kAzymut, "10");
    d.OznaczZmiany();

    QSignalSpy arkusz(&d, &Dokument::arkuszZmieniony);
    QSignalSpy zmiany(&d, &Dokument::zmianyZmienione);
    d.NowyProjekt();
    QCOMPARE(d.NazwaPliku(), QStringLiteral("Nowy"));
    QVERIFY(!d.MaPlik());
    QVERIFY(d.MapaURL().isEmpty());
    QCOMPARE(d.WzorURL(), k.Opcje.DefMapaURL);
    QCOMPARE(d.WspolN(), (TWspolrzedna{50, 30, 0.0f}));
    QCOMPARE(d.WspolE(), (TWspolrzedna{19, 15, 0.0f}));
    QCOMPARE(d.Zoom(), 12);
    QCOMPARE(d.Precyzja(), 4);
    QCOMPARE(d.Etap(), 0);
    QVERIFY(d.ObrazArkusza().isNull());
    QCOMPARE(d.Punkty().rowCount(), 1);
    QVERIFY(d.Punkty().tekst(0, ModelPunktow::kAzymut).isEmpty());
    QVERIFY(!d.Zmiany());
    QCOMPARE(arkusz.size(), 1);
    QCOMPARE(zmiany.size(), 1);
    QCOMPARE(zmiany.at(0).at(0).toBool(), false);
}

void TestDokument::zmianyPunktowOznaczajaDokument() {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    QSignalSpy zmiany(&d, &Dokument::zmianyZmienione);
    ModelPunktow &m = d.Punkty();
    m.setData(m.index(0, ModelPunktow::kAzymut), "90");
    QVERIFY(d.Zmiany());
    QCOMPARE(zmiany.size(), 1);
    // Clearing the list belongs to New and Open: it does not mark the document.
    d.UstawZmiany(false);
    // The flag is lowered first, otherwise a mark left by the edit above would hide one made by
    // clearing.
    m.WyczyscPunkty();
    QVERIFY(!d.Zmiany());
}

void TestDokument::punktyLiczoneZOdniesieniaDokumentu() {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    ModelPunktow &m = d.Punkty();
    m.ustawTekst(0, ModelPunktow::kTyp, "W");
    m.ustawTekst(0, ModelPunktow::kAzymut, "90");
    m.ustawTekst(0, ModelPunktow::kDystans, "1000");
    m.PrzeliczWiersz(0);
    QCOMPARE(m.TekstE(0), QStringLiteral("20°0'52.41\""));
    QCOMPARE(m.tekst(0, ModelPunktow::kE), QStringLiteral("20.0145588"));
    // The document's reference point, its precision and the configuration's radius.
    d.UstawWspolrzedne(d.WspolN(), {21, 0, 0.0f});
    k.Skale.ustaw({{"17", "160000;3"}});
    d.UstawZoom(17);
    m.PrzeliczWiersz(0);
    QCOMPARE(m.TekstE(0), QStringLiteral("21°0'52.41\""));
    QCOMPARE(m.tekst(0, ModelPunktow::kE), QStringLiteral("21.015"));
    k.Opcje.PromZiemi = 2 * 6392.5f;
    m.PrzeliczWiersz(0);
    QCOMPARE(m.TekstE(0), QStringLiteral("21°0'26.20\""));
    QCOMPARE(d.odniesienie().PromZiemi, k.Opcje.PromZiemi);
    QCOMPARE(d.TekstWspolrzednych(), QStringLiteral("N 52°0'0.00\",  E 21°0'0.00\""));
}

void TestDokument::plik() {
    Konfiguracja k;
    Dokument d(k);
    QSignalSpy nazwa(&d, &Dokument::nazwaPlikuZmieniona);
    d.UstawPlik(QStringLiteral("/dane/a.velm"));
    QVERIFY(d.MaPlik());
    QCOMPARE(d.NazwaPliku(), QStringLiteral("/dane/a.velm"));
    // An empty path means no file, and the name falls back to "Nowy". Both calls change the name,
    // so two signals are expected.
    d.UstawPlik({});
    QVERIFY(!d.MaPlik());
    QCOMPARE(d.NazwaPliku(), QStringLiteral("Nowy"));
    QCOMPARE(nazwa.size(), 2);
}

void TestDokument::sygnalyTylkoPrzyZmianie() {
    Konfiguracja k;
    Dokument d(k);
    QSignalSpy zmiany(&d, &Dokument::zmianyZmienione);
    d.UstawZmiany(false);
    QVERIFY(zmiany.isEmpty());
    d.OznaczZmiany();
    d.OznaczZmiany();
    QCOMPARE(zmiany.size(), 1);
}

void TestDokument::sygnalyPolozenia_data() {
    QTest::addColumn<Ustawienie>("ustaw");
    QTest::addColumn<int>("wspolrzedne");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("wzor");
    QTest::addColumn<int>("mapa");
    QTest::addColumn<int>("polozenie");
    QTest::addColumn<QString>("po"); // polozenie() afterwards

    const QString n = QStringLiteral("50°30'0.00\""), e = QStringLiteral("19°15'0.00\"");
    const QString wzor = QStringLiteral("http://127.0.0.1/<zoom>");
    const QString inny = QStringLiteral("http://inny/<zoom>");
    const QString mapa = QStringLiteral("http://mapa/?z=12");
    const QString przedtem = stan(n, e, 12, 4, wzor, {});

    QTest::newRow("another N") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawWspolrzedne({51, 0, 0.0f}, d.WspolE());
    }) << 1 << 0 << 0 << 0 << 1 << stan(QStringLiteral("51°0'0.00\""), e, 12, 4, wzor, {});
    QTest::newRow("another E") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawWspolrzedne(d.WspolN(), {20, 0, 0.0f});
    }) << 1 << 0 << 0 << 0 << 1 << stan(n, QStringLiteral("20°0'0.00\""), 12, 4, wzor, {});
    QTest::newRow("a hundredth of a second") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawWspolrzedne(d.WspolN(), {19, 15, 0.01f});
    }) << 1 << 0 << 0 << 0 << 1 << stan(n, QStringLiteral("19°15'0.01\""), 12, 4, wzor, {});
    QTest::newRow("the same coordinates") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawWspolrzedne({50, 30, 0.0f}, {19, 15, 0.0f});
    }) << 0 << 0 << 0 << 0 << 0 << przedtem;
    QTest::newRow("N and E swapped") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawWspolrzedne(d.WspolE(), d.WspolN());
    }) << 1 << 0 << 0 << 0 << 1 << stan(e, n, 12, 4, wzor, {});
    QTest::newRow("another zoom") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawZoom(13);
    }) << 0 << 1 << 0 << 0 << 1 << stan(n, e, 13, 5, wzor, {});
    QTest::newRow("the same zoom")
        << Ustawienie([](Dokument &d, Konfiguracja &) { d.UstawZoom(12); }) << 0 << 0 << 0 << 0 << 0
        << przedtem;
    QTest::newRow("a zoom outside the table")
        << Ustawienie([](Dokument &d, Konfiguracja &) { d.UstawZoom(5); }) << 0 << 1 << 0 << 0 << 1
        << stan(n, e, 5, 0, wzor, {});
    QTest::newRow("the same zoom, another precision in the table")
        << Ustawienie([](Dokument &d, Konfiguracja &k) {
               k.Skale.ustaw({{"12", "5000;6"}});
               d.UstawZoom(12);
           })
        << 0 << 1 << 0 << 0 << 1 << stan(n, e, 12, 6, wzor, {});
    QTest::newRow("the same zoom, another scale in the table")
        << Ustawienie([](Dokument &d, Konfiguracja &k) {
               k.Skale.ustaw({{"12", "7000;4"}});
               d.UstawZoom(12);
           })
        << 0 << 0 << 0 << 0 << 0 << przedtem;
    QTest::newRow("another template")
        << Ustawienie([inny](Dokument &d, Konfiguracja &) { d.UstawWzorURL(inny); }) << 0 << 0 << 1
        << 0 << 1 << stan(n, e, 12, 4, inny, {});
    QTest::newRow("the same template")
        << Ustawienie([wzor](Dokument &d, Konfiguracja &) { d.UstawWzorURL(QString(wzor)); }) << 0
        << 0 << 0 << 0 << 0 << przedtem;
    QTest::newRow("a map address")
        << Ustawienie([mapa](Dokument &d, Konfiguracja &) { d.UstawMapaURL(mapa); }) << 0 << 0 << 0
        << 1 << 1 << stan(n, e, 12, 4, wzor, mapa);
    QTest::newRow("an empty map address again")
        << Ustawienie([](Dokument &d, Konfiguracja &) { d.UstawMapaURL(QStringLiteral("")); }) << 0
        << 0 << 0 << 0 << 0 << przedtem;
    QTest::newRow("a group of three") << Ustawienie([mapa](Dokument &d, Konfiguracja &) {
        const Dokument::ZmianaPolozenia grupa(d);
        d.UstawWspolrzedne({51, 0, 0.0f}, d.WspolE());
        d.UstawZoom(13);
        d.UstawMapaURL(mapa);
    }) << 1 << 1 << 0 << 1 << 1 << stan(QStringLiteral("51°0'0.00\""), e, 13, 5, wzor, mapa);
    QTest::newRow("a group changing nothing") << Ustawienie([wzor](Dokument &d, Konfiguracja &) {
        const Dokument::ZmianaPolozenia grupa(d);
        d.UstawZoom(12);
        d.UstawWzorURL(wzor);
    }) << 0 << 0 << 0 << 0 << 0 << przedtem;
    QTest::newRow("a group that always tells") << Ustawienie([](Dokument &d, Konfiguracja &) {
        const Dokument::ZmianaPolozenia grupa(d, true);
    }) << 0 << 0 << 0 << 0 << 1 << przedtem;
    QTest::newRow("nested groups") << Ustawienie([inny](Dokument &d, Konfiguracja &) {
        const Dokument::ZmianaPolozenia zewnetrzna(d);
        {
            const Dokument::ZmianaPolozenia wewnetrzna(d);
            d.UstawZoom(13);
        }
        d.UstawWzorURL(inny);
    }) << 0 << 1 << 1 << 0 << 1 << stan(n, e, 13, 5, inny, {});
}

// Each setter tells of its own value, and polozenieZmienione follows once, with every value in
// place; a value set to what it was tells nothing.
void TestDokument::sygnalyPolozenia() {
    QFETCH(Ustawienie, ustaw);
    Konfiguracja k;
    ustawKonfiguracje(k);
    Dokument d(k);
    d.NowyProjekt();
    SygnalyPolozenia s(d);
    ustaw(d, k);
    QTEST(int(s.wspolrzedne.size()), "wspolrzedne");
    QTEST(int(s.zoom.size()), "zoom");
    QTEST(int(s.wzor.size()), "wzor");
    QTEST(int(s.mapa.size()), "mapa");
    QTEST(int(s.polozenie.size()), "polozenie");
    QTEST(polozenie(d), "po");
    if (!s.polozenie.isEmpty()) {
        QCOMPARE(s.przySygnale, polozenie(d));
        QCOMPARE(s.wczesniej, s.pojedyncze());
    }
}

void TestDokument::nowyProjektRazPolozenie_data() {
    QTest::addColumn<Ustawienie>("przedtem");
    QTest::addColumn<int>("wspolrzedne");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("wzor");
    QTest::addColumn<int>("mapa");

    QTest::newRow("from another place") << Ustawienie([](Dokument &d, Konfiguracja &) {
        d.UstawWspolrzedne({51, 0, 0.0f}, {20, 0, 0.0f});
        d.UstawZoom(13);
        d.UstawWzorURL(QStringLiteral("http://inny/<zoom>"));
        d.UstawMapaURL(QStringLiteral("http://mapa"));
    }) << 1 << 1 << 1 << 1;
    QTest::newRow("from another zoom")
        << Ustawienie([](Dokument &d, Konfiguracja &) { d.UstawZoom(13); }) << 0 << 1 << 0 << 0;
    QTest::newRow("already new") << Ustawienie([](Dokument &, Konfiguracja &) {}) << 0 << 0 << 0
                                 << 0;
}

// New tells once that the location changed, when the document is wholly new, even when the
// location is as it was: the windows show everything anew.
void TestDokument::nowyProjektRazPolozenie() {
    QFETCH(Ustawienie, przedtem);
    Konfiguracja k;
    ustawKonfiguracje(k);
    Dokument d(k);
    d.NowyProjekt();
    przedtem(d, k);
    d.UstawPlik(QStringLiteral("/tmp/stary.velm"));
    d.UstawArkusz(2, QImage(4, 4, QImage::Format_RGB32));
    d.OznaczZmiany(); // cleared last of all
    SygnalyPolozenia s(d);
    bool nowyPrzySygnale = false;
    connect(&d, &Dokument::polozenieZmienione, this,
            [&] { nowyPrzySygnale = !d.MaPlik() && d.Etap() == 0 && !d.Zmiany(); });
    d.NowyProjekt();
    QTEST(int(s.wspolrzedne.size()), "wspolrzedne");
    QTEST(int(s.zoom.size()), "zoom");
    QTEST(int(s.wzor.size()), "wzor");
    QTEST(int(s.mapa.size()), "mapa");
    QCOMPARE(s.polozenie.size(), 1);
    QVERIFY(nowyPrzySygnale);
    QCOMPARE(s.przySygnale, stan(QStringLiteral("50°30'0.00\""), QStringLiteral("19°15'0.00\""), 12,
                                 4, QStringLiteral("http://127.0.0.1/<zoom>"), {}));
    QCOMPARE(s.wczesniej, s.pojedyncze());
}

void TestDokument::odczytRazPolozenie_data() {
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<int>("wspolrzedne");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("wzor");
    QTest::addColumn<int>("mapa");
    QTest::addColumn<int>("polozenie");
    QTest::addColumn<QString>("po"); // polozenie() afterwards

    const QString wzor = QStringLiteral("http://127.0.0.1/<zoom>");
    const QString n = QStringLiteral("50°30'0.00\""), e = QStringLiteral("19°15'0.00\"");
    QTest::newRow("another place")
        << cp1250(QStringLiteral("[Dane]\r\nMapaURL=http://mapa\r\nWzorURL=http://inny/<zoom>\r\n"
                                 "WspolN=51°0'0.00\"\r\nWspolE=20°0'0.00\"\r\nZoom=13\r\n"))
        << 1 << 1 << 1 << 1 << 1
        << stan(QStringLiteral("51°0'0.00\""), QStringLiteral("20°0'0.00\""), 13, 5,
                QStringLiteral("http://inny/<zoom>"), QStringLiteral("http://mapa"));
    QTest::newRow("the document's place")
        << cp1250(QStringLiteral("[Dane]\r\nWzorURL=") + wzor +
                  QStringLiteral("\r\nWspolN=50°30'0.00\"\r\nWspolE=19°15'0.00\"\r\nZoom=12\r\n"))
        << 0 << 0 << 0 << 0 << 1 << stan(n, e, 12, 4, wzor, {});
    // The defaults stand in for the missing coordinates and zoom; a missing template is empty.
    QTest::newRow("only a zoom") << QByteArray("[Dane]\r\nZoom=13\r\n") << 0 << 1 << 1 << 0 << 1
                                 << stan(n, e, 13, 5, {}, {});
    QTest::newRow("a damaged picture")
        << QByteArray("[Dane]\r\nWzorURL=http://127.0.0.1/<zoom>\r\nZoom=13\r\nEtap=2\r\n"
                      "[Mapa]\r\nPNG1=89504EZZ\r\n")
        << 0 << 1 << 0 << 0 << 1 << stan(n, e, 13, 5, wzor, {});
    // Refused before anything is read: the document is left as it was.
    QTest::newRow("not a project") << QByteArray("[Punkty]\r\nZoom=13\r\n") << 0 << 0 << 0 << 0 << 0
                                   << stan(n, e, 12, 4, wzor, {});
}

// Reading a project tells once that the location changed, at the end, when the file was taken
// at all, even with its location the document's own or its picture unreadable.
void TestDokument::odczytRazPolozenie() {
    QFETCH(QByteArray, tresc);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("p.velm"));
    QVERIFY(zapiszPlik(plik, tresc));
    Konfiguracja k;
    ustawKonfiguracje(k);
    Dokument d(k);
    d.NowyProjekt();
    d.OznaczZmiany(); // cleared last of all
    SygnalyPolozenia s(d);
    bool wczytanyPrzySygnale = false;
    connect(&d, &Dokument::polozenieZmienione, this,
            [&] { wczytanyPrzySygnale = d.NazwaPliku() == plik && !d.Zmiany(); });
    WczytajProjekt(d, plik);
    QTEST(int(s.wspolrzedne.size()), "wspolrzedne");
    QTEST(int(s.zoom.size()), "zoom");
    QTEST(int(s.wzor.size()), "wzor");
    QTEST(int(s.mapa.size()), "mapa");
    QTEST(int(s.polozenie.size()), "polozenie");
    QTEST(polozenie(d), "po");
    if (!s.polozenie.isEmpty()) {
        QVERIFY(wczytanyPrzySygnale);
        QCOMPARE(s.przySygnale, polozenie(d));
        QCOMPARE(s.wczesniej, s.pojedyncze());
    }
}

// The PNG bytes a save stores are always those of the sheet picture: a new picture gets its own,
// the same picture keeps them, bytes handed over with a picture are kept as they are.
void TestDokument::bajtyIdaZaObrazem() {
    Konfiguracja k;
    Dokument d(k);
    QVERIFY(d.PNGArkusza().isFinished());
    QVERIFY(d.PNGArkusza().result().isEmpty());

    QImage obraz(120, 80, QImage::Format_RGB32);
    obraz.fill(Qt::yellow);
    obraz.setPixel(7, 9, qRgb(1, 2, 3));
    d.UstawArkusz(2, obraz);
    // result() waits for the encoding if it is still running.
    const QByteArray png = d.PNGArkusza().result();
    QCOMPARE(DekodujPNG(png), obraz);
    d.UstawArkusz(0, d.ObrazArkusza());
    // Comparing addresses proves the bytes were reused, not encoded again to equal content.
    // Holding png keeps that buffer alive, so its address cannot be recycled.
    QCOMPARE(d.PNGArkusza().result().constData(), png.constData());

    QImage inny = obraz;
    inny.setPixel(0, 0, qRgb(200, 0, 0)); // a copy changed after the document took the picture
    d.UstawArkusz(2, inny);
    QCOMPARE(DekodujPNG(d.PNGArkusza().result()), inny);

    const QByteArray zPliku = KodujPNG(obraz, nullptr, 9);
    d.UstawArkuszZPNG(2, obraz, zPliku);
    // The bytes are compared directly, since a fresh encoding could decode to the same picture and
    // still differ.
    QCOMPARE(d.PNGArkusza().result(), zPliku);
    QCOMPARE(d.ObrazArkusza(), obraz);
    QCOMPARE(d.Etap(), 2);

    // Too large for a project: nothing to encode.
    d.UstawArkusz(2, QImage(MaksBokObrazu + 1, 1, QImage::Format_Mono));
    QVERIFY(d.PNGArkusza().isFinished());
    QVERIFY(d.PNGArkusza().result().isEmpty());

    // The previous step left no bytes, so a valid picture is set first to give NowyProjekt
    // something to drop.
    d.UstawArkusz(1, obraz);
    d.NowyProjekt();
    QVERIFY(d.PNGArkusza().result().isEmpty());
}

QTEST_GUILESS_MAIN(TestDokument)
#include "tst_dokument.moc"
