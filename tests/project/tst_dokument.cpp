/*
 * Exercises a document object built over a configuration and checks the rules that tie its state
 * together: defaults for a new project, the modified flag, point calculation, file name and the
 * PNG bytes of the sheet picture. Each test builds its own configuration and document, so no state
 * passes between tests. Signal spies count notifications, while the point tests go through the
 * model that the document owns.
 */
#include "project/dokument.h"
#include "project/kodowaniepng.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

// The document and the configuration need no window: this test runs on a bare QCoreApplication.
class TestDokument : public QObject {
    Q_OBJECT
private slots:
    void nowyProjektZUstawien();
    void zmianyPunktowOznaczajaDokument();
    void punktyLiczoneZOdniesieniaDokumentu();
    void plik();
    void sygnalyTylkoPrzyZmianie();
    void bajtyIdaZaObrazem();
};

void TestDokument::nowyProjektZUstawien() {
    Konfiguracja k;
    k.Opcje.DefWspolN = 50.5f;
    k.Opcje.DefWspolE = 19.25f;
    k.Opcje.DefZoom = 12;
    k.Opcje.DefMapaURL = QStringLiteral("http://127.0.0.1/<zoom>");
    k.Skale.ustaw({{"12", "5000;4"}});
    // The document keeps using k after construction, so k is declared first and outlives it.
    // Everything set below differs from a new project, so a field that is not reset shows up.
    Dokument d(k);
    d.UstawPlik(QStringLiteral("/tmp/stary.velm"));
    d.UstawArkusz(2, QImage(4, 4, QImage::Format_RGB32));
    d.MapaURL = QStringLiteral("http://stary");
    d.Punkty().ustawTekst(0, ModelPunktow::kAzymut, "10");
    d.OznaczZmiany();

    // The spies start after the setup, so they count only what NowyProjekt emits. The flag is
    // already set by then, hence exactly one change, to false.
    QSignalSpy arkusz(&d, &Dokument::arkuszZmieniony);
    QSignalSpy zmiany(&d, &Dokument::zmianyZmienione);
    d.NowyProjekt();
    QCOMPARE(d.NazwaPliku(), QStringLiteral("Nowy"));
    QVERIFY(!d.MaPlik());
    QVERIFY(d.MapaURL.isEmpty());
    QCOMPARE(d.WzorURL, k.Opcje.DefMapaURL);
    // 50.5 degrees becomes 50°30' and 19.25 becomes 19°15'. The precision 4 comes from the "12"
    // scale entry, "5000;4", chosen by the default zoom.
    QCOMPARE(d.WspolN, (TWspolrzedna{50, 30, 0.0f}));
    QCOMPARE(d.WspolE, (TWspolrzedna{19, 15, 0.0f}));
    QCOMPARE(d.Zoom, 12);
    QCOMPARE(d.Precyzja, 4);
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
    d.WspolE = {21, 0, 0.0f};
    d.Precyzja = 3;
    // Changing the reference does not count on an automatic update: the row is recalculated
    // explicitly. The offset of about 0.01456° stays, so 21.01456 at three decimals reads 21.015.
    m.PrzeliczWiersz(0);
    QCOMPARE(m.TekstE(0), QStringLiteral("21°0'52.41\""));
    QCOMPARE(m.tekst(0, ModelPunktow::kE), QStringLiteral("21.015"));
    // Doubling the value halves the angle for the same distance: 52.41" becomes 26.20". It also
    // shows that the document reads the live configuration.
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
