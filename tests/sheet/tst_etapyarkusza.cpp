#include "project/dokument.h"
#include "project/kodowaniepng.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "sheet/etapyarkusza.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

// The sheet's stages on the document, without a window: every transition from every state.

namespace {

enum class Start { Mapa, WToku, Zrzut, Otwarty, Przyciety };
enum class Krok { ZacznijZrzut, Zablokuj, ZablokujPusty, Przytnij, Odblokuj };

// A capture as the browser delivers it at a screen scale of 200 %: twice the logical size.
const QSize kLogiczny(200, 150);

QImage zrzut() {
    QImage obraz(kLogiczny * 2, QImage::Format_ARGB32);
    obraz.fill(QColor(240, 230, 200));
    return obraz;
}

void ustawStart(Dokument &d, Start start) {
    d.NowyProjekt();
    switch (start) {
    case Start::Mapa:
        break;
    case Start::WToku:
        ZacznijZrzut(d);
        break;
    case Start::Zrzut:
        ZacznijZrzut(d);
        Zablokuj(d, zrzut(), kLogiczny);
        break;
    case Start::Otwarty: {
        // As the project reader hands it over: the stored picture, no outline of its own, with
        // the bytes it was read from.
        QImage obraz(300, 200, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        d.UstawArkuszZPNG(1, obraz, KodujPNG(obraz));
        break;
    }
    case Start::Przyciety:
        ZacznijZrzut(d);
        Zablokuj(d, zrzut(), kLogiczny);
        Przytnij(d, QMargins(20, 10, 40, 30));
        break;
    }
    d.UstawZmiany(false);
}

bool wykonaj(Dokument &d, Krok krok) {
    switch (krok) {
    case Krok::ZacznijZrzut:
        return ZacznijZrzut(d);
    case Krok::Zablokuj:
        return Zablokuj(d, zrzut(), kLogiczny);
    case Krok::ZablokujPusty:
        return Zablokuj(d, QImage(), kLogiczny);
    case Krok::Przytnij:
        return Przytnij(d, QMargins(20, 10, 40, 30));
    case Krok::Odblokuj:
        return Odblokuj(d);
    }
    return false;
}

bool czarny(const QImage &obraz, int x, int y) {
    return obraz.pixelColor(x, y) == QColor(Qt::black);
}

} // namespace

class TestEtapyArkusza : public QObject {
    Q_OBJECT
private slots:
    void przejscia_data();
    void przejscia();
    void zrzutZObwodkaTylkoWWidoku();
    void przyciecieWgRamkiPrzesuwaOdniesienie();
    void odniesieniePoPrzycieciu_data();
    void odniesieniePoPrzycieciu();
    void zrzutWedlugOpcji();
    void marginesyRamki_data();
    void marginesyRamki();
    void zoomZPrecyzja();
    void arkuszUslugi_data();
    void arkuszUslugi();
};

void TestEtapyArkusza::przejscia_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<Krok>("krok");
    QTest::addColumn<bool>("wynik");
    QTest::addColumn<int>("etap");
    QTest::addColumn<bool>("wToku");
    QTest::addColumn<bool>("zmiany");
    QTest::addColumn<QSize>("obraz");
    QTest::addColumn<int>("sygnaly");
    QTest::addColumn<bool>("tePNG"); // the picture's PNG bytes are those from before the step

    const QSize brak(0, 0), caly = kLogiczny, przyciety(140, 110);
    QTest::newRow("lock at the live map: stage 1 before the picture")
        << Start::Mapa << Krok::ZacznijZrzut << true << 1 << true << false << brak << 1 << true;
    QTest::newRow("a second lock while capturing does nothing")
        << Start::WToku << Krok::ZacznijZrzut << false << 1 << true << false << brak << 0 << true;
    QTest::newRow("lock on a locked sheet does nothing")
        << Start::Zrzut << Krok::ZacznijZrzut << false << 1 << false << false << caly << 0 << true;
    QTest::newRow("capture arrives at the logical size")
        << Start::WToku << Krok::Zablokuj << true << 1 << false << true << caly << 1 << false;
    QTest::newRow("empty capture goes back to the live map")
        << Start::WToku << Krok::ZablokujPusty << false << 0 << false << false << brak << 1 << true;
    QTest::newRow("a capture nobody asked for is ignored")
        << Start::Mapa << Krok::Zablokuj << false << 0 << false << false << brak << 0 << true;
    QTest::newRow("crop a fresh capture")
        << Start::Zrzut << Krok::Przytnij << true << 2 << false << true << przyciety << 1 << false;
    QTest::newRow("crop an opened stage-1 project")
        << Start::Otwarty << Krok::Przytnij << true << 2 << false << true << QSize(240, 160) << 1
        << false;
    QTest::newRow("no crop at the live map")
        << Start::Mapa << Krok::Przytnij << false << 0 << false << false << brak << 0 << true;
    QTest::newRow("no crop while capturing")
        << Start::WToku << Krok::Przytnij << false << 1 << true << false << brak << 0 << true;
    QTest::newRow("no second crop") << Start::Przyciety << Krok::Przytnij << false << 2 << false
                                    << false << przyciety << 0 << true;
    QTest::newRow("unlock the frame keeps the picture")
        << Start::Zrzut << Krok::Odblokuj << true << 0 << false << true << caly << 1 << true;
    QTest::newRow("unlock the cropped sheet keeps the picture")
        << Start::Przyciety << Krok::Odblokuj << true << 0 << false << true << przyciety << 1
        << true;
    QTest::newRow("no unlock at the live map")
        << Start::Mapa << Krok::Odblokuj << false << 0 << false << false << brak << 0 << true;
    QTest::newRow("no unlock while capturing")
        << Start::WToku << Krok::Odblokuj << false << 1 << true << false << brak << 0 << true;
}

void TestEtapyArkusza::przejscia() {
    QFETCH(Start, start);
    QFETCH(Krok, krok);
    Konfiguracja k;
    Dokument d(k);
    ustawStart(d, start);
    const QByteArray pngPrzed = d.PNGArkusza().result();
    QSignalSpy arkusz(&d, &Dokument::arkuszZmieniony);
    QTEST(wykonaj(d, krok), "wynik");
    QTEST(d.Etap(), "etap");
    QTEST(d.ZrzutWToku(), "wToku");
    QTEST(d.Zmiany(), "zmiany");
    QTEST(d.ObrazArkusza().size(), "obraz");
    QTEST(int(arkusz.size()), "sygnaly");
    // The bytes a save would store are always those of the picture.
    const QByteArray png = d.PNGArkusza().result();
    QTEST(png.constData() == pngPrzed.constData(), "tePNG");
    if (d.ObrazArkusza().isNull())
        QVERIFY(png.isEmpty());
    else
        QCOMPARE(DekodujPNG(png), d.ObrazArkusza());
}

// The project stores the capture as taken; the frame lies on it with a black outline, and the
// crop cuts what the frame lies on.
void TestEtapyArkusza::zrzutZObwodkaTylkoWWidoku() {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    QVERIFY(ZacznijZrzut(d));
    QVERIFY(Zablokuj(d, zrzut(), kLogiczny));
    QCOMPARE(d.ObrazArkusza().devicePixelRatio(), 1.0);
    QVERIFY(!czarny(d.ObrazArkusza(), 0, 0));
    QCOMPARE(d.ObrazRamki().size(), kLogiczny);
    QVERIFY(czarny(d.ObrazRamki(), 0, 0));
    QVERIFY(czarny(d.ObrazRamki(), kLogiczny.width() - 1, kLogiczny.height() - 1));
    QVERIFY(!czarny(d.ObrazRamki(), 1, 1));
    // Margins 0: the whole picture, its outline drawn again.
    QVERIFY(Przytnij(d, QMargins()));
    QCOMPARE(d.ObrazArkusza().size(), kLogiczny);
    QVERIFY(czarny(d.ObrazArkusza(), 0, 0));
    QCOMPARE(d.ObrazRamki(), d.ObrazArkusza());
}

// Left margin 100, right 0 on a 1000-pixel-wide capture: a 900-pixel sheet whose centre lies 50
// pixels right of the captured map's centre.
void TestEtapyArkusza::przyciecieWgRamkiPrzesuwaOdniesienie() {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    QImage obraz(1000, 600, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    for (int y = 0; y < 600; ++y)
        obraz.setPixelColor(550, y, Qt::red);
    QVERIFY(ZacznijZrzut(d));
    QVERIFY(Zablokuj(d, obraz, obraz.size()));
    QVERIFY(Przytnij(d, QMargins(100, 0, 0, 0)));
    const QImage &arkusz = d.ObrazArkusza();
    QCOMPARE(arkusz.size(), QSize(900, 600));
    QCOMPARE(arkusz.pixelColor(arkusz.width() / 2, arkusz.height() / 2), QColor(Qt::red));
}

void TestEtapyArkusza::marginesyRamki_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<QMargins>("zapisane");
    QTest::addColumn<QMargins>("wynik");
    // A stage-1 sheet opened from a project: its own picture decides, not whatever was shown
    // before it (an empty one took every margin to 0).
    QTest::newRow("opened project keeps the margins")
        << Start::Otwarty << QMargins(100, 50, 150, 80) << QMargins(100, 50, 150, 80);
    QTest::newRow("negative margins become 0")
        << Start::Zrzut << QMargins(-5, 10, 20, -1) << QMargins(0, 10, 20, 0);
    QTest::newRow("wider than the capture: 0 across")
        << Start::Zrzut << QMargins(120, 10, 80, 10) << QMargins(0, 10, 0, 10);
    QTest::newRow("no frame while capturing: stored as they are")
        << Start::WToku << QMargins(100, 50, 150, 80) << QMargins(100, 50, 150, 80);
    QTest::newRow("no frame at the live map: stored as they are")
        << Start::Mapa << QMargins(-5, 50, 150, 80) << QMargins(-5, 50, 150, 80);
}

void TestEtapyArkusza::marginesyRamki() {
    QFETCH(Start, start);
    QFETCH(QMargins, zapisane);
    Konfiguracja k;
    Dokument d(k);
    ustawStart(d, start);
    QTEST(MarginesyRamki(d, zapisane), "wynik");
}

void TestEtapyArkusza::zoomZPrecyzja() {
    Konfiguracja k;
    k.Skale.ustaw({{"12", "5000;4"}, {"13", "10000;5"}});
    Dokument d(k);
    d.UstawZoom(13);
    QCOMPARE(d.Zoom(), 13);
    QCOMPARE(d.Precyzja(), 5);
    d.UstawZoom(12);
    QCOMPARE(d.Precyzja(), 4);
}

// A sheet from a map service is handed over as a capture: stage 1 with the outlined frame picture,
// placed in Web Mercator on the service's tile size; only at the live map.
void TestEtapyArkusza::arkuszUslugi_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<bool>("pusty");
    QTest::addColumn<bool>("wynik");
    QTest::addColumn<int>("etap");
    QTest::addColumn<int>("sygnaly");
    QTest::newRow("live map, 256") << Start::Mapa << 256 << false << true << 1 << 1;
    QTest::newRow("live map, 512") << Start::Mapa << 512 << false << true << 1 << 1;
    QTest::newRow("empty picture") << Start::Mapa << 256 << true << false << 0 << 0;
    QTest::newRow("no tile size") << Start::Mapa << 0 << false << false << 0 << 0;
    QTest::newRow("while capturing") << Start::WToku << 256 << false << false << 1 << 0;
    QTest::newRow("locked sheet") << Start::Zrzut << 256 << false << false << 1 << 0;
    QTest::newRow("cropped sheet") << Start::Przyciety << 256 << false << false << 2 << 0;
}

void TestEtapyArkusza::arkuszUslugi() {
    QFETCH(Start, start);
    QFETCH(int, kafel);
    QFETCH(bool, pusty);
    QFETCH(bool, wynik);
    Konfiguracja k;
    k.Opcje.WebMercator = false; // the service's sheet is Mercator whatever the option says
    Dokument d(k);
    ustawStart(d, start);
    const OpisArkusza przed = d.Georeferencja;
    const QSize rozmiarPrzed = d.ObrazArkusza().size();
    QImage obraz(301, 200, QImage::Format_ARGB32);
    obraz.fill(QColor(10, 120, 200));
    QSignalSpy arkusz(&d, &Dokument::arkuszZmieniony);
    QCOMPARE(PrzyjmijArkuszUslugi(d, pusty ? QImage() : obraz, kafel, 15), wynik);
    QTEST(d.Etap(), "etap");
    QTEST(int(arkusz.size()), "sygnaly");
    QCOMPARE(d.Zmiany(), wynik);
    if (!wynik) {
        QCOMPARE(d.Georeferencja, przed);
        QCOMPARE(d.ObrazArkusza().size(), rozmiarPrzed);
        return;
    }
    QCOMPARE(d.Zoom(), 15);
    QCOMPARE(d.Georeferencja, (OpisArkusza{true, kafel, 1.0, QPoint(150, 100)}));
    QCOMPARE(d.ObrazArkusza().size(), obraz.size());
    QCOMPARE(d.ObrazArkusza().pixelColor(0, 0), QColor(10, 120, 200));
    QVERIFY(czarny(d.ObrazRamki(), 0, 0));
    QVERIFY(czarny(d.ObrazRamki(), 300, 199));
    QVERIFY(!czarny(d.ObrazRamki(), 1, 1));
    const ProjekcjaArkusza p = d.Projekcja();
    QVERIFY(p.CzyMercator());
    QCOMPARE(p.W(), double(kafel) * (1 << 15));
    // Cropping goes on as for a capture, the reference pixel moving with the cut.
    QVERIFY(Przytnij(d, QMargins(50, 20, 0, 0)));
    QCOMPARE(d.Projekcja().Odniesienie(), QPoint(100, 80));
}

QTEST_GUILESS_MAIN(TestEtapyArkusza)
#include "tst_etapyarkusza.moc"

// The site stays under its coordinates whatever the margins: the pixel marked at the capture's
// centre is the reference pixel of the cropped sheet, for captures and for opened projects.
void TestEtapyArkusza::odniesieniePoPrzycieciu_data() {
    QTest::addColumn<bool>("mercator");
    QTest::addColumn<bool>("otwarty"); // a stage-1 project without a recorded reference pixel
    QTest::addColumn<QMargins>("marginesy");
    QTest::addColumn<QPoint>("odniesienie");
    QTest::newRow("no margins") << false << false << QMargins() << QPoint(500, 300);
    QTest::newRow("left 100") << false << false << QMargins(100, 0, 0, 0) << QPoint(400, 300);
    QTest::newRow("top 50, bottom 0")
        << false << false << QMargins(0, 50, 0, 0) << QPoint(500, 250);
    QTest::newRow("all four") << true << false << QMargins(70, 20, 300, 150) << QPoint(430, 280);
    QTest::newRow("opened project") << false << true << QMargins(100, 40, 0, 0) << QPoint(400, 260);
    QTest::newRow("margins that leave no frame count as 0")
        << false << false << QMargins(600, 0, 600, 0) << QPoint(500, 300);
}

void TestEtapyArkusza::odniesieniePoPrzycieciu() {
    QFETCH(bool, mercator);
    QFETCH(bool, otwarty);
    QFETCH(QMargins, marginesy);
    QFETCH(QPoint, odniesienie);
    Konfiguracja k;
    k.Opcje.WebMercator = mercator;
    Dokument d(k);
    d.NowyProjekt();
    QImage obraz(1000, 600, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    obraz.setPixelColor(500, 300, Qt::red);
    if (otwarty) {
        d.UstawArkuszZPNG(1, obraz, KodujPNG(obraz));
    } else {
        QVERIFY(ZacznijZrzut(d));
        QVERIFY(Zablokuj(d, obraz, obraz.size()));
    }
    QVERIFY(Przytnij(d, marginesy));
    QCOMPARE(d.Projekcja().Odniesienie(), odniesienie);
    QCOMPARE(d.Projekcja().CzyMercator(), mercator);
    QCOMPARE(d.ObrazArkusza().pixelColor(odniesienie), QColor(Qt::red));
}

// A capture takes its projection from the settings and its map template's tile size; the picture
// is in logical pixels, so its pixel ratio is 1.
void TestEtapyArkusza::zrzutWedlugOpcji() {
    Konfiguracja k;
    k.Opcje.WebMercator = true;
    k.Opcje.KafleSzablonow = {{QStringLiteral("https://inna/<zoom>"), 256},
                              {QStringLiteral("https://wektor/<zoom>"), 512}};
    Dokument d(k);
    d.NowyProjekt();
    d.UstawWzorURL(QStringLiteral("https://wektor/<zoom>"));
    QVERIFY(ZacznijZrzut(d));
    QVERIFY(Zablokuj(d, zrzut(), kLogiczny));
    QCOMPARE(d.Georeferencja, (OpisArkusza{true, 512, 1.0, QPoint(100, 75)}));
    QVERIFY(Odblokuj(d));
    k.Opcje.WebMercator = false;
    QVERIFY(ZacznijZrzut(d));
    QVERIFY(Zablokuj(d, zrzut(), kLogiczny));
    QVERIFY(!d.Georeferencja.WebMercator);
    QCOMPARE(d.Projekcja().Skala(), 160000);
}
