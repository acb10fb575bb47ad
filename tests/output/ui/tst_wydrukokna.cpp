#include "dmtestowy.h"
#include "geo/geodezja.h"
#include "output/ui/wydrukokna.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// A cropped plain sheet of `rozmiar` at 52° N, 20° E, zoom 17 (about 0.74 m a pixel), in Web
// Mercator: at 1:5000 about 173 ppi on paper, at 1:2500 about 86.
void przytnij(Dokument &d, QSize rozmiar) {
    d.NowyProjekt();
    d.UstawWspolrzedne(TWspolrzedna{52, 0, 0.0f}, TWspolrzedna{20, 0, 0.0f});
    d.UstawZoom(17);
    QImage obraz(rozmiar, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    d.UstawArkusz(2, obraz);
    d.Georeferencja = {true, 256, 1.0, {}};
}

void dodajPunkty(Dokument &d, int ile) {
    const Odniesienie o = d.odniesienie();
    for (int i = 0; i < ile; ++i)
        d.Punkty().DodajPunkt({i % 360, 20 + i, NaWspolrzedna(WspNPunktu(o, i % 360, 20 + i)),
                               NaWspolrzedna(WspEPunktu(o, i % 360, 20 + i)),
                               QStringLiteral("p%1").arg(i), QStringLiteral("W")});
}

QString pdfinfo(const QString &plik) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {plik});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class TestWydrukOkna : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eksport_data();
    void eksport();
    void bladSkali();
    void drukarka_data();
    void drukarka();
    void podgladNaDrukarce();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DMTestowy> m_dm;
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<QWidget> m_okno;
    ZnacznikiArkusza m_znaczniki;
    QAction *m_eksport = nullptr;
    QAction *m_drukuj = nullptr;
    WydrukOkna *m_wydruk = nullptr;
};

void TestWydrukOkna::init() {
    m_okno.reset();
    m_dm = std::make_unique<DMTestowy>();
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    przytnij(*m_dok, QSize(400, 300));
    dodajPunkty(*m_dok, 3);
    m_okno = std::make_unique<QWidget>();
    m_eksport = new QAction(m_okno.get());
    m_drukuj = new QAction(m_okno.get());
    m_wydruk =
        new WydrukOkna(*m_dok, *m_konf, *m_dm, m_znaczniki, m_eksport, m_drukuj, m_okno.get());
}

void TestWydrukOkna::eksport_data() {
    QTest::addColumn<int>("skala"); // of the settings; 0 chooses one
    QTest::addColumn<bool>("a3");
    QTest::addColumn<bool>("plik");       // the file dialog answers with a file, else cancels
    QTest::addColumn<int>("odpowiedz");   // to the low-resolution question, when it is asked
    QTest::addColumn<bool>("pytanie");    // whether that question comes
    QTest::addColumn<QString>("rozmiar"); // pdfinfo's page size; empty: nothing written
    QTest::newRow("1:5000 is fine: written, no question")
        << 5000 << false << true << 0 << false << "842 x 595 pts (A4)";
    QTest::newRow("A3 from the settings")
        << 5000 << true << true << 0 << false << "1191 x 842 pts (A3)";
    QTest::newRow("file dialog cancelled") << 5000 << false << false << 0 << false << "";
    QTest::newRow("1:2500 under 150 ppi, go on")
        << 2500 << false << true << int(TDM::WynikTak) << true << "842 x 595 pts (A4)";
    QTest::newRow("1:2500 under 150 ppi, stop")
        << 2500 << false << true << int(TDM::WynikNie) << true << "";
    // The largest scale that fits a small sheet is a fine one: low on paper.
    QTest::newRow("chosen scale of a small sheet asks")
        << 0 << false << true << int(TDM::WynikNie) << true << "";
}

// The PDF through the file dialog of TDM: named after the project, two pages (the map and the
// table), the paper of the settings; the status bar is told where it went.
void TestWydrukOkna::eksport() {
    QFETCH(int, skala);
    QFETCH(bool, a3);
    QFETCH(bool, plik);
    QFETCH(int, odpowiedz);
    QFETCH(bool, pytanie);
    QFETCH(QString, rozmiar);
    m_konf->Opcje.Wydruk.Skala = skala;
    m_konf->Opcje.Wydruk.A3 = a3;
    m_dok->UstawPlik(m_dir.filePath(QStringLiteral("Stacja Bałuty.velm")));
    const QString cel =
        m_dir.filePath(QStringLiteral("wydruk %1.pdf").arg(QTest::currentDataTag()));
    QFile::remove(cel);
    if (plik)
        m_dm->pliki << cel;
    if (pytanie)
        m_dm->odpowiedzi << odpowiedz;
    QSignalSpy zapisano(m_dm.get(), &TDM::zapisano);
    m_eksport->trigger();

    QCOMPARE(m_dm->komunikaty.size(), pytanie ? 1 : 0);
    if (pytanie)
        QVERIFY2(m_dm->komunikaty[0].tresc.contains(QStringLiteral("ppi")),
                 qPrintable(m_dm->komunikaty[0].tresc));
    const bool doDialogu = !pytanie || odpowiedz == TDM::WynikTak;
    QCOMPARE(m_dm->pytaniaOPlik.size(), doDialogu ? 1 : 0);
    if (doDialogu) {
        const ZapytanieOPlik &z = m_dm->pytaniaOPlik[0];
        QVERIFY(z.zapis);
        // Named after the project, in its folder.
        QCOMPARE(z.proponowany, QStringLiteral("Stacja Bałuty.pdf"));
        QCOMPARE(QDir(z.folder).absolutePath(), QDir(m_dir.path()).absolutePath());
        QCOMPARE(z.rozszerzenie, QStringLiteral("pdf"));
    }
    if (rozmiar.isEmpty()) {
        QVERIFY(!QFile::exists(cel));
        QCOMPARE(zapisano.size(), 0);
        return;
    }
    const QString info = pdfinfo(cel);
    QVERIFY2(info.contains(QStringLiteral("Pages: 2 ")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size: ") + rozmiar), qPrintable(info));
    QCOMPARE(zapisano.size(), 1);
    QVERIFY2(zapisano[0][0].toString().contains(QFileInfo(cel).fileName()),
             qPrintable(zapisano[0][0].toString()));
}

// A scale the sheet does not fit at: said through TDM, no file asked, nothing written.
void TestWydrukOkna::bladSkali() {
    m_konf->Opcje.Wydruk.Skala = 200;
    m_dm->pliki << m_dir.filePath(QStringLiteral("nie.pdf"));
    QSignalSpy zapisano(m_dm.get(), &TDM::zapisano);
    m_eksport->trigger();
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QVERIFY2(m_dm->komunikaty[0].tresc.contains(QStringLiteral("1:200")),
             qPrintable(m_dm->komunikaty[0].tresc));
    QCOMPARE(m_dm->pytaniaOPlik.size(), 0);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nie.pdf"))));
    QCOMPARE(zapisano.size(), 0);
    // The print refuses the same way, before any preview.
    bool podglad = false;
    m_wydruk->ustawPodglad([&](QPrintPreviewDialog &) { podglad = true; });
    m_drukuj->trigger();
    QVERIFY(!podglad);
    QCOMPARE(m_dm->komunikaty.size(), 2);
}

void TestWydrukOkna::drukarka_data() {
    QTest::addColumn<bool>("a3");
    QTest::addColumn<bool>("pionowa");
    QTest::addColumn<int>("punktow");
    QTest::addColumn<QString>("rozmiar");
    QTest::addColumn<int>("stron");
    QTest::newRow("A4 landscape") << false << false << 0 << "842 x 595 pts (A4)" << 2;
    QTest::newRow("A4 portrait") << false << true << 0 << "595 x 842 pts (A4)" << 2;
    QTest::newRow("A3 landscape, many points")
        << true << false << 120 << "1191 x 842 pts (A3)" << 0;
}

// The printer's page is the print's paper, and every page of the print is painted onto it: the
// same pages as the PDF.
void TestWydrukOkna::drukarka() {
    QFETCH(bool, a3);
    QFETCH(bool, pionowa);
    QFETCH(int, punktow);
    dodajPunkty(*m_dok, punktow);
    UstawieniaWydruku u;
    u.papier = a3 ? Papier::A3 : Papier::A4;
    u.orientacja = pionowa ? Orientacja::Pionowa : Orientacja::Pozioma;
    u.skala = 5000;
    const SkalaMapy skala = SkalaWydruku(*m_dok, u);
    QVERIFY2(skala.blad.isEmpty(), qPrintable(skala.blad));
    QPrinter drukarka(QPrinter::HighResolution);
    const QString cel = m_dir.filePath(QStringLiteral("drukarka.pdf"));
    drukarka.setOutputFormat(QPrinter::PdfFormat);
    drukarka.setOutputFileName(cel);
    WydrukOkna::UstawDrukarke(drukarka, u);
    QVERIFY(WydrukOkna::DrukujStrony(drukarka, *m_dok, u, skala, m_znaczniki));
    const QString info = pdfinfo(cel);
    QFETCH(QString, rozmiar);
    QVERIFY2(info.contains(QStringLiteral("Page size: ") + rozmiar), qPrintable(info));
    QFETCH(int, stron);
    const int oczekiwane = stron ? stron : LiczbaStron(*m_dok, u);
    QVERIFY(oczekiwane > 2 || stron);
    QVERIFY2(info.contains(QStringLiteral("Pages: %1 ").arg(oczekiwane)), qPrintable(info));
}

// "Drukuj…" opens the preview on a printer set as the settings ask; its pages are the print's.
void TestWydrukOkna::podgladNaDrukarce() {
    m_konf->Opcje.Wydruk.Skala = 5000;
    m_konf->Opcje.Wydruk.Pionowa = true;
    QPageLayout uklad;
    int stron = -1;
    m_wydruk->ustawPodglad([&](QPrintPreviewDialog &p) {
        uklad = p.printer()->pageLayout();
        const QString cel = m_dir.filePath(QStringLiteral("podglad.pdf"));
        p.printer()->setOutputFormat(QPrinter::PdfFormat);
        p.printer()->setOutputFileName(cel);
        emit p.paintRequested(p.printer());
        const QString info = pdfinfo(cel);
        stron = info.contains(QStringLiteral("Pages: 2 ")) ? 2 : 0;
    });
    m_drukuj->trigger();
    QCOMPARE(m_dm->komunikaty.size(), 0);
    QCOMPARE(uklad.pageSize().id(), QPageSize::A4);
    QCOMPARE(uklad.orientation(), QPageLayout::Portrait);
    QCOMPARE(stron, 2);
}

QTEST_MAIN(TestWydrukOkna)
#include "tst_wydrukokna.moc"
