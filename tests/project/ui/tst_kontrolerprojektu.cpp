#include "project/dokument.h"
#include "project/kodowaniepng.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "project/ui/kontrolerprojektu.h"
#include "shell/inifile.h"
#include "shell/ui/dm.h"
#include "testsupport.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

const QString kPytanie = QStringLiteral("Czy zapisać zmiany?");
const QString kFiltr = QStringLiteral("Pliki VELM (*.velm);;Wszystkie pliki (*)");

// The zooms that tell the documents apart: the one being edited, a new one, the project opened
// by the command and the one a second copy hands over.
constexpr int kZoomEdytowany = 12;
constexpr int kZoomNowy = 16;
constexpr int kZoomCel = 14;
constexpr int kZoomDrugi = 15;

bool kursorCzekania() {
    const QCursor *kursor = QGuiApplication::overrideCursor();
    return kursor && kursor->shape() == Qt::WaitCursor;
}

// A noisy sheet: its PNG takes long enough to encode that a save runs the event loop while it
// waits for it.
const QImage &szumArkusza() {
    static const QImage obraz = [] {
        QImage o(3000, 2000, QImage::Format_RGB32);
        QRandomGenerator los(7);
        for (int y = 0; y < o.height(); ++y) {
            auto *wiersz = reinterpret_cast<QRgb *>(o.scanLine(y));
            for (int x = 0; x < o.width(); ++x)
                wiersz[x] = 0xff000000u | los.generate();
        }
        return o;
    }();
    return obraz;
}

// A project at `zoom` and `etap`, with a small plain sheet beyond the live map.
bool zapiszProjektTestowy(const QString &plik, int zoom, int etap = 0) {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    d.UstawZoom(zoom);
    if (etap > 0) {
        QImage obraz(40, 30, QImage::Format_RGB32);
        obraz.fill(QColor(230, 235, 220));
        d.UstawArkusz(etap, obraz);
    }
    return ZapiszProjekt(d, plik).isEmpty();
}

// Points of the large project: point k at azimuth k mod 360 and a distance of its own, every
// tenth with its results.
constexpr int kDuzychPunktow = 100'000;
constexpr int kAzymutow = 360;
const QString kWynikDuzego = QStringLiteral("%1;%2;3.20;40;1.05;800;2;0;;");

// A project of kDuzychPunktow computed points and a 4000 × 3000 sheet like a captured map, at
// stage 2: written once, for the tests that need an open to take a while.
const QString &duzyProjekt() {
    static QTemporaryDir dir;
    static const QString plik = [] {
        const QString p = dir.filePath(QStringLiteral("duzy.velm"));
        IniFile ini(p);
        ini.zapiszInt("Dane", "Zoom", kZoomCel);
        ini.zapiszInt("Dane", "Etap", 2);
        ini.zapiszInt("Dane", "Punktow", kDuzychPunktow);
        for (int k = 1; k <= kDuzychPunktow; ++k) {
            const int a = k % kAzymutow;
            const int d = 1 + k / kAzymutow;
            ini.zapiszTekst("Punkty", ModelPunktow::kluczPunktu(k),
                            QStringLiteral("W;%1;%2;;;punkt %3").arg(a).arg(d).arg(k));
            if (k % 10 == 0)
                ini.zapiszTekst("Pomiary", ModelPunktow::kluczPunktu(k),
                                kWynikDuzego.arg(a).arg(d));
        }
        QImage obraz(4000, 3000, QImage::Format_RGB32);
        obraz.fill(QColor(242, 239, 233));
        QPainter malarz(&obraz);
        QRandomGenerator los(42);
        for (int i = 0; i < 6000; ++i)
            malarz.fillRect(los.bounded(4000), los.bounded(3000), los.bounded(8, 120),
                            los.bounded(8, 90), QColor::fromRgb(los.generate() | 0xff808080u));
        malarz.end();
        ZapiszDaneObrazu(ini, KodujPNG(obraz));
        ini.zapisz();
        return p;
    }();
    return plik;
}

} // namespace

class TestKontrolerProjektu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pytanieIZapis_data();
    void pytanieIZapis();
    void zapisz_data();
    void zapisz();
    void sygnalyWczytania_data();
    void sygnalyWczytania();
    void listaOstatnich();
    void napisOstatniego_data();
    void napisOstatniego();
    void otwarcieZParametrow_data();
    void otwarcieZParametrow();
    void otwarcieNieWstrzymujeOkna();
    void wTrakcieOtwarcia_data();
    void wTrakcieOtwarcia();

private:
    QString sciezka(const QString &nazwa) const { return m_dir->filePath(nazwa); }
    // Lets the event loop run what the controller left for it: a call posted now comes after.
    static bool przetworzOdlozone();
    // The document being edited: at its own zoom, with unsaved changes when `zmiany`.
    void edytowany(bool zmiany);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Konfiguracja> m_konfiguracja;
    std::unique_ptr<Dokument> m_dokument;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<KontrolerProjektu> m_kontroler;
    // The controller's signals and the messages, in order; "*" marks one that came under the
    // busy cursor.
    QStringList m_zdarzenia;
    QList<int> m_odpowiedzi; // to "Czy zapisać zmiany?", in order; Anuluj once they run out
    int m_pytan = 0;
    bool m_pytanieWZapisie = false; // a message was shown while a save was running
    QList<ZapytanieKomunikatu> m_komunikaty;
    QString m_plikZapisu;   // the answer of Save As; empty: cancelled
    QString m_plikOtwarcia; // the answer of Open
    QList<ZapytanieOPlik> m_zapytaniaZapisu;
    int m_zapytanOtwarcia = 0;
    QStringList m_ogloszenia; // what the status bar would say
    // The window as the controller sees it: it closes on zamknijOkno when the controller lets it.
    bool m_oknoZamkniete = false;
};

void TestKontrolerProjektu::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_konfiguracja = std::make_unique<Konfiguracja>();
    m_konfiguracja->Opcje.DefZoom = kZoomNowy;
    m_dokument = std::make_unique<Dokument>(*m_konfiguracja);
    m_dokument->NowyProjekt();
    m_dm = std::make_unique<TDM>(QString());
    m_kontroler = std::make_unique<KontrolerProjektu>(*m_konfiguracja, *m_dokument, *m_dm);
    m_zdarzenia.clear();
    m_odpowiedzi.clear();
    m_pytan = 0;
    m_pytanieWZapisie = false;
    m_komunikaty.clear();
    m_plikZapisu.clear();
    m_plikOtwarcia.clear();
    m_zapytaniaZapisu.clear();
    m_zapytanOtwarcia = 0;
    m_ogloszenia.clear();
    m_oknoZamkniete = false;

    auto zapisz = [this](const QString &zdarzenie) {
        m_zdarzenia << zdarzenie + (kursorCzekania() ? QStringLiteral("*") : QString());
    };
    m_dm->ustawOdpowiadacza([this, zapisz](const ZapytanieKomunikatu &z) {
        m_komunikaty << z;
        if (m_kontroler->ZapisWToku())
            m_pytanieWZapisie = true;
        if (z.ikona == TDM::IkonaBlad) {
            zapisz(QStringLiteral("blad:") + z.kod.section(u' ', -1));
            return int(TDM::WynikOK);
        }
        if (z.tresc != kPytanie) {
            zapisz(QStringLiteral("komunikat"));
            return int(TDM::WynikOK);
        }
        ++m_pytan;
        zapisz(QStringLiteral("pytanie"));
        return m_odpowiedzi.isEmpty() ? int(TDM::WynikAnuluj) : m_odpowiedzi.takeFirst();
    });
    m_dm->ustawWybieracza([this](const ZapytanieOPlik &z) {
        if (!z.zapis) {
            ++m_zapytanOtwarcia;
            return m_plikOtwarcia;
        }
        m_zapytaniaZapisu << z;
        return m_plikZapisu;
    });
    connect(m_dm.get(), &TDM::zapisano, this,
            [this](const QString &opis) { m_ogloszenia << opis; });
    KontrolerProjektu *k = m_kontroler.get();
    connect(k, &KontrolerProjektu::wczytywanieRozpoczete, this,
            [zapisz] { zapisz(QStringLiteral("rozpoczete")); });
    connect(k, &KontrolerProjektu::wczytywanieZakonczone, this,
            [zapisz] { zapisz(QStringLiteral("zakonczone")); });
    connect(k, &KontrolerProjektu::dokumentOtwarty, this, [zapisz](bool naMapie) {
        zapisz(naMapie ? QStringLiteral("otwarty:mapa") : QStringLiteral("otwarty:arkusz"));
    });
    connect(k, &KontrolerProjektu::polecenieZakonczone, this,
            [zapisz] { zapisz(QStringLiteral("polecenie")); });
    connect(k, &KontrolerProjektu::zamknijOkno, this, [this, zapisz] {
        zapisz(QStringLiteral("zamknij"));
        if (!m_oknoZamkniete)
            m_oknoZamkniete = m_kontroler->ZamknieciePozwolone();
    });
}

void TestKontrolerProjektu::cleanup() {
    m_kontroler.reset();
    m_dm.reset();
    m_dokument.reset();
    m_konfiguracja.reset();
    m_dir.reset();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

bool TestKontrolerProjektu::przetworzOdlozone() {
    bool gotowe = false;
    QTimer::singleShot(0, [&gotowe] { gotowe = true; });
    return QTest::qWaitFor([&gotowe] { return gotowe; }, 10000);
}

void TestKontrolerProjektu::edytowany(bool zmiany) {
    m_dokument->UstawZoom(kZoomEdytowany);
    if (zmiany)
        m_dokument->OznaczZmiany();
}

void TestKontrolerProjektu::pytanieIZapis_data() {
    QTest::addColumn<QString>("polecenie"); // nowy, otworz, ostatni, przekazane, zamknij
    QTest::addColumn<bool>("zmiany");       // the document has unsaved changes
    QTest::addColumn<QList<int>>("odpowiedzi");
    QTest::addColumn<QString>("zapisJako"); // "plik"; "" cancelled; "!" a folder that is missing
    // What comes on the event loop during the save: "przekaz" a second copy hands over a project,
    // "zamknij" the window manager closes the window, "oba" both.
    QTest::addColumn<QString>("wTrakcie");
    QTest::addColumn<int>("zoomPo");     // the document's right after the command
    QTest::addColumn<int>("zoomKoniec"); // once the event loop has run what the save left
    QTest::addColumn<bool>("zapisany");
    QTest::addColumn<int>("bledow");
    QTest::addColumn<int>("pytan");
    QTest::addColumn<bool>("zamkniecie"); // zamknijOkno was sent
    QTest::addColumn<bool>("zamkniete");  // the window was let close

    const int T = TDM::WynikTak, N = TDM::WynikNie, A = TDM::WynikAnuluj;
    const int E = kZoomEdytowany, W = kZoomNowy, C = kZoomCel, D = kZoomDrugi;
    const QString P = QStringLiteral("plik"), X = QStringLiteral("!"), brak;
    const QString przekaz = QStringLiteral("przekaz"), zamknij = QStringLiteral("zamknij");

    QTest::newRow("new, nothing to save: no question")
        << "nowy" << false << QList<int>{} << brak << brak << W << W << false << 0 << 0 << false
        << false;
    QTest::newRow("new, Yes, saved") << "nowy" << true << QList<int>{T} << P << brak << W << W
                                     << true << 0 << 1 << false << false;
    QTest::newRow("new, Yes, Save As cancelled: stops")
        << "nowy" << true << QList<int>{T} << brak << brak << E << E << false << 0 << 1 << false
        << false;
    QTest::newRow("new, Yes, save failed: reported, stops")
        << "nowy" << true << QList<int>{T} << X << brak << E << E << false << 1 << 1 << false
        << false;
    QTest::newRow("new, No: nothing written") << "nowy" << true << QList<int>{N} << P << brak << W
                                              << W << false << 0 << 1 << false << false;
    QTest::newRow("new, Cancel: nothing happens") << "nowy" << true << QList<int>{A} << P << brak
                                                  << E << E << false << 0 << 1 << false << false;
    QTest::newRow("open, Yes, saved") << "otworz" << true << QList<int>{T} << P << brak << C << C
                                      << true << 0 << 1 << false << false;
    QTest::newRow("open, Yes, save failed: no file dialog")
        << "otworz" << true << QList<int>{T} << X << brak << E << E << false << 1 << 1 << false
        << false;
    QTest::newRow("open, No") << "otworz" << true << QList<int>{N} << P << brak << C << C << false
                              << 0 << 1 << false << false;
    QTest::newRow("open, Cancel: no file dialog") << "otworz" << true << QList<int>{A} << P << brak
                                                  << E << E << false << 0 << 1 << false << false;
    QTest::newRow("recent, Yes, saved") << "ostatni" << true << QList<int>{T} << P << brak << C << C
                                        << true << 0 << 1 << false << false;
    QTest::newRow("recent, Cancel") << "ostatni" << true << QList<int>{A} << P << brak << E << E
                                    << false << 0 << 1 << false << false;
    QTest::newRow("handed over, No") << "przekazane" << true << QList<int>{N} << P << brak << C << C
                                     << false << 0 << 1 << false << false;
    QTest::newRow("handed over, Yes, Save As cancelled")
        << "przekazane" << true << QList<int>{T} << brak << brak << E << E << false << 0 << 1
        << false << false;
    QTest::newRow("close, nothing to save: no question")
        << "zamknij" << false << QList<int>{} << brak << brak << E << E << false << 0 << 0 << false
        << true;
    QTest::newRow("close, Yes, saved") << "zamknij" << true << QList<int>{T} << P << brak << E << E
                                       << true << 0 << 1 << false << true;
    QTest::newRow("close, Yes, save failed: stays")
        << "zamknij" << true << QList<int>{T} << X << brak << E << E << false << 1 << 1 << false
        << false;
    QTest::newRow("close, No") << "zamknij" << true << QList<int>{N} << P << brak << E << E << false
                               << 0 << 1 << false << true;
    QTest::newRow("close, Cancel: stays") << "zamknij" << true << QList<int>{A} << P << brak << E
                                          << E << false << 0 << 1 << false << false;

    // A save keeps the event loop running: what comes meanwhile asks nothing, closes and opens
    // nothing under it, and is carried out once it is over.
    QTest::newRow("new, saved, handed over meanwhile: opened after it")
        << "nowy" << true << QList<int>{T} << P << przekaz << W << D << true << 0 << 1 << false
        << false;
    QTest::newRow("new, saved, close meanwhile: closes after it")
        << "nowy" << true << QList<int>{T} << P << zamknij << W << W << true << 0 << 1 << true
        << true;
    QTest::newRow("new, saved, close and hand-over meanwhile: closes, opens nothing")
        << "nowy" << true << QList<int>{T} << P << "oba" << W << W << true << 0 << 1 << true
        << true;
    QTest::newRow("new, save failed, close meanwhile: asked again, Cancel stays")
        << "nowy" << true << QList<int>{T, A} << X << zamknij << E << E << false << 1 << 2 << true
        << false;
    QTest::newRow("new, save failed, handed over meanwhile: asked again, No opens it")
        << "nowy" << true << QList<int>{T, N} << X << przekaz << E << D << false << 1 << 2 << false
        << false;
    QTest::newRow("close, saved, handed over meanwhile: closes, opens nothing")
        << "zamknij" << true << QList<int>{T} << P << przekaz << E << E << true << 0 << 1 << false
        << true;
    QTest::newRow("close, saved, closed again meanwhile: one question")
        << "zamknij" << true << QList<int>{T} << P << zamknij << E << E << true << 0 << 1 << true
        << true;
}

void TestKontrolerProjektu::pytanieIZapis() {
    QFETCH(QString, polecenie);
    QFETCH(bool, zmiany);
    QFETCH(QList<int>, odpowiedzi);
    QFETCH(QString, zapisJako);
    QFETCH(QString, wTrakcie);
    QFETCH(int, zoomPo);
    QFETCH(int, zoomKoniec);
    QFETCH(bool, zapisany);
    QFETCH(int, bledow);
    QFETCH(int, pytan);
    QFETCH(bool, zamkniecie);
    QFETCH(bool, zamkniete);

    const QString cel = sciezka(QStringLiteral("cel.velm"));
    const QString drugi = sciezka(QStringLiteral("drugi.velm"));
    QVERIFY(zapiszProjektTestowy(cel, kZoomCel));
    QVERIFY(zapiszProjektTestowy(drugi, kZoomDrugi));
    const QString zapis = zapisJako == QLatin1String("!")
                              ? sciezka(QStringLiteral("brak/folderu/zapis.velm"))
                          : zapisJako.isEmpty() ? QString()
                                                : sciezka(QStringLiteral("zapis.velm"));
    m_plikZapisu = zapis;
    m_plikOtwarcia = cel;
    m_odpowiedzi = odpowiedzi;
    if (!wTrakcie.isEmpty())
        m_dokument->UstawArkusz(2, szumArkusza());
    edytowany(zmiany);

    bool wywolane = false;
    bool wywolaneWZapisie = false;
    bool zamknieciePodczas = false;
    if (!wTrakcie.isEmpty())
        QTimer::singleShot(0, m_kontroler.get(), [&] {
            wywolane = true;
            wywolaneWZapisie = m_kontroler->ZapisWToku();
            if (wTrakcie != QLatin1String("przekaz"))
                zamknieciePodczas = m_kontroler->ZamknieciePozwolone();
            if (wTrakcie != QLatin1String("zamknij"))
                m_kontroler->OtworzPrzekazane({drugi});
        });

    if (polecenie == QLatin1String("nowy"))
        m_kontroler->Nowy();
    else if (polecenie == QLatin1String("otworz"))
        m_kontroler->Otworz();
    else if (polecenie == QLatin1String("ostatni"))
        m_kontroler->OtworzOstatni(cel);
    else if (polecenie == QLatin1String("przekazane"))
        m_kontroler->OtworzPrzekazane({cel});
    else
        m_oknoZamkniete = m_kontroler->ZamknieciePozwolone();

    if (!wTrakcie.isEmpty()) {
        QVERIFY(wywolane);
        QVERIFY(wywolaneWZapisie);
        QVERIFY(!zamknieciePodczas);
    }
    QCOMPARE(m_dokument->Zoom(), zoomPo);
    QVERIFY(!m_kontroler->ZapisWToku());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The caption and the actions follow the document once a command is over.
    if (polecenie != QLatin1String("zamknij"))
        QCOMPARE(m_zdarzenia.constLast(), QStringLiteral("polecenie"));
    // A close kept during the save comes from the event loop, not inside the command.
    QVERIFY(!m_zdarzenia.contains(QStringLiteral("zamknij")));
    QVERIFY(przetworzOdlozone());

    QCOMPARE(m_dokument->Zoom(), zoomKoniec);
    QVERIFY(!m_pytanieWZapisie);
    QCOMPARE(m_pytan, pytan);
    QCOMPARE(m_zdarzenia.count(QStringLiteral("zamknij")), zamkniecie ? 1 : 0);
    QCOMPARE(m_oknoZamkniete, zamkniete);
    QCOMPARE(m_zdarzenia.filter(QStringLiteral("blad:")).size(), bledow);
    if (bledow > 0)
        QVERIFY(m_zdarzenia.contains(QStringLiteral("blad:U1.OP.473")));
    // Save As is asked only after "Tak", proposing the new document's name.
    QCOMPARE(m_zapytaniaZapisu.size(), odpowiedzi.value(0) == TDM::WynikTak ? 1 : 0);
    if (!m_zapytaniaZapisu.isEmpty())
        QCOMPARE(m_zapytaniaZapisu[0].proponowany, Dokument::nowy());
    // The file dialog of Open comes only when the question let the command go on.
    QCOMPARE(m_zapytanOtwarcia, polecenie == QLatin1String("otworz") && zoomPo == kZoomCel ? 1 : 0);
    QCOMPARE(!zapis.isEmpty() && QFile::exists(zapis), zapisany);
    if (zapisany) {
        QCOMPARE(IniFile(zapis).czytajInt("Dane", "Zoom", 0), kZoomEdytowany);
        QCOMPARE(m_ogloszenia, QStringList{QStringLiteral("Zapisano projekt: ") +
                                           QDir::toNativeSeparators(zapis)});
        QVERIFY(m_konfiguracja->Opcje.Ostatnie.contains(zapis));
    } else {
        QVERIFY(m_ogloszenia.isEmpty());
    }
    // A document left as it was keeps its changes; one that replaced it has none.
    if (zoomKoniec == kZoomEdytowany && !zapisany)
        QCOMPARE(m_dokument->Zmiany(), zmiany);
    else
        QVERIFY(!m_dokument->Zmiany());
}

void TestKontrolerProjektu::zapisz_data() {
    QTest::addColumn<QString>("stan"); // nowy; otwarty from cel.velm; usuniety: opened, then gone
    QTest::addColumn<bool>("jako");    // ZapiszJako instead of Zapisz
    QTest::addColumn<QString>("wybrany"); // Save As's answer in the folder; "" cancelled
    QTest::addColumn<bool>("okno");       // Save As was asked
    QTest::addColumn<QString>("proponowany");
    QTest::addColumn<QString>("zapisanyDo"); // "" nothing written

    QTest::newRow("opened: Save writes in place, no dialog")
        << "otwarty" << false << "" << false << ""
        << "cel.velm";
    QTest::newRow("opened: Save As proposes its file")
        << "otwarty" << true << "jako.velm" << true << "cel.velm"
        << "jako.velm";
    QTest::newRow("file gone since opened: Save goes through Save As")
        << "usuniety" << false << "cel.velm" << true << "cel.velm"
        << "cel.velm";
    QTest::newRow("new document: Save goes through Save As")
        << "nowy" << false << "jako.velm" << true << "Nowy"
        << "jako.velm";
    QTest::newRow("new document: Save As cancelled writes nothing")
        << "nowy" << false << "" << true << "Nowy"
        << "";
}

void TestKontrolerProjektu::zapisz() {
    QFETCH(QString, stan);
    QFETCH(bool, jako);
    QFETCH(QString, wybrany);
    QFETCH(bool, okno);
    QFETCH(QString, proponowany);
    QFETCH(QString, zapisanyDo);
    const QString cel = sciezka(QStringLiteral("cel.velm"));
    if (stan != QLatin1String("nowy")) {
        QVERIFY(zapiszProjektTestowy(cel, kZoomCel));
        QVERIFY(m_kontroler->WczytajProjekt(cel));
        if (stan == QLatin1String("usuniety"))
            QVERIFY(QFile::remove(cel));
    }
    m_plikZapisu = wybrany.isEmpty() ? QString() : sciezka(wybrany);
    edytowany(true);
    m_zdarzenia.clear();

    const bool wynik = jako ? m_kontroler->ZapiszJako() : m_kontroler->Zapisz();

    QCOMPARE(wynik, !zapisanyDo.isEmpty());
    QCOMPARE(m_zapytaniaZapisu.size(), okno ? 1 : 0);
    if (okno) {
        const ZapytanieOPlik &z = m_zapytaniaZapisu[0];
        QVERIFY(z.zapis);
        QCOMPARE(z.proponowany, proponowany);
        // An opened project's dialog opens in its folder.
        if (stan != QLatin1String("nowy"))
            QCOMPARE(QDir(z.folder).filePath(z.proponowany), cel);
        QCOMPARE(z.filtr, kFiltr);
        QCOMPARE(z.rozszerzenie, QStringLiteral("velm"));
    }
    QCOMPARE(m_zdarzenia.constLast(), QStringLiteral("polecenie"));
    QVERIFY(!m_zdarzenia.contains(QStringLiteral("rozpoczete")));
    if (zapisanyDo.isEmpty()) {
        QVERIFY(m_dokument->Zmiany());
        QVERIFY(m_ogloszenia.isEmpty());
        return;
    }
    const QString plik = sciezka(zapisanyDo);
    QCOMPARE(IniFile(plik).czytajInt("Dane", "Zoom", 0), kZoomEdytowany);
    QCOMPARE(m_dokument->NazwaPliku(), plik);
    QVERIFY(!m_dokument->Zmiany());
    QCOMPARE(m_ogloszenia,
             QStringList{QStringLiteral("Zapisano projekt: ") + QDir::toNativeSeparators(plik)});
    QCOMPARE(m_kontroler->Ostatnie().value(0), plik);
}

void TestKontrolerProjektu::sygnalyWczytania_data() {
    QTest::addColumn<int>("etap"); // of the project written; -1 a new document instead of a read
    QTest::addColumn<QByteArray>("zawartosc"); // written as the file instead, when not empty
    QTest::addColumn<bool>("wczytany");
    QTest::addColumn<QStringList>("zdarzenia");

    const QString r = QStringLiteral("rozpoczete"), z = QStringLiteral("zakonczone*");
    QTest::newRow("new document: the area back, then the live map moves")
        << -1 << QByteArray() << true << QStringList{r, z, QStringLiteral("otwarty:mapa*")};
    QTest::newRow("project at the live map: it moves")
        << 0 << QByteArray() << true << QStringList{r, QStringLiteral("otwarty:mapa*"), z};
    QTest::newRow("project at its cropped sheet: the map stays")
        << 2 << QByteArray() << true << QStringList{r, QStringLiteral("otwarty:arkusz*"), z};
    // The live map is shown, since the picture is missing, but not moved; the error shows under
    // the normal cursor.
    QTest::newRow("cropped sheet without its picture: the map stays, reported")
        << 2 << QByteArray("[Dane]\r\nEtap=2\r\nZoom=14\r\n") << true
        << QStringList{r, QStringLiteral("otwarty:arkusz*"), z, QStringLiteral("blad:U1.WOZP.570")};
    QTest::newRow("no project: reported, nothing shown")
        << 0 << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false
        << QStringList{r, z, QStringLiteral("blad:U1.OP.439")};
}

void TestKontrolerProjektu::sygnalyWczytania() {
    QFETCH(int, etap);
    QFETCH(QByteArray, zawartosc);
    QFETCH(bool, wczytany);
    QFETCH(QStringList, zdarzenia);
    const QString plik = sciezka(QStringLiteral("projekt.velm"));
    if (!zawartosc.isEmpty())
        QVERIFY(zapiszPlik(plik, zawartosc));
    else if (etap >= 0)
        QVERIFY(zapiszProjektTestowy(plik, kZoomCel, etap));
    edytowany(false);

    if (etap < 0)
        m_kontroler->NowyProjekt();
    else
        QCOMPARE(m_kontroler->WczytajProjekt(plik), wczytany);

    QCOMPARE(m_zdarzenia, zdarzenia);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(m_dokument->Zoom(), !wczytany ? kZoomEdytowany : etap < 0 ? kZoomNowy : kZoomCel);
    QCOMPARE(m_kontroler->Ostatnie(), etap >= 0 && wczytany ? QStringList{plik} : QStringList{});
}

// A project opened or saved goes to the head of the recent list; one that failed does not. An
// entry whose file has gone is dropped with a word, before any question.
void TestKontrolerProjektu::listaOstatnich() {
    const QString a = sciezka(QStringLiteral("a.velm"));
    const QString b = sciezka(QStringLiteral("b.velm"));
    const QString obraz = sciezka(QStringLiteral("obraz.velm"));
    QVERIFY(zapiszProjektTestowy(a, kZoomCel));
    QVERIFY(zapiszPlik(obraz, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    QVERIFY(m_kontroler->WczytajProjekt(a));
    QCOMPARE(m_kontroler->Ostatnie(), QStringList{a});
    QVERIFY(m_kontroler->ZapiszProjekt(b));
    QCOMPARE(m_kontroler->Ostatnie(), (QStringList{b, a}));
    QVERIFY(!m_kontroler->ZapiszProjekt(sciezka(QStringLiteral("brak/x.velm"))));
    QVERIFY(!m_kontroler->WczytajProjekt(obraz));
    QCOMPARE(m_kontroler->Ostatnie(), (QStringList{b, a}));
    QCOMPARE(m_zdarzenia.filter(QStringLiteral("blad:")),
             (QStringList{QStringLiteral("blad:U1.OP.473"), QStringLiteral("blad:U1.OP.439")}));

    QVERIFY(QFile::remove(b));
    edytowany(true);
    m_komunikaty.clear();
    m_zdarzenia.clear();
    m_kontroler->OtworzOstatni(b);
    QCOMPARE(m_komunikaty.size(), 1);
    QCOMPARE(
        m_komunikaty[0].tresc,
        QStringLiteral("Pliku „%1” już nie ma; usunięto go z listy ostatnio otwieranych.").arg(b));
    QCOMPARE(m_komunikaty[0].ikona, int(TDM::IkonaOstrzezenie));
    QCOMPARE(m_komunikaty[0].przyciski, int(TDM::PrzyciskOK));
    QCOMPARE(m_kontroler->Ostatnie(), QStringList{a});
    QCOMPARE(m_dokument->Zoom(), kZoomEdytowany);
    QVERIFY(m_dokument->Zmiany());
    QVERIFY(!m_zdarzenia.contains(QStringLiteral("rozpoczete")));

    m_odpowiedzi = {TDM::WynikNie};
    m_kontroler->OtworzOstatni(a);
    QCOMPARE(m_pytan, 1);
    QCOMPARE(m_dokument->NazwaPliku(), a);
    QCOMPARE(m_dokument->Zoom(), kZoomCel);
    QCOMPARE(m_kontroler->Ostatnie(), QStringList{a});
}

void TestKontrolerProjektu::napisOstatniego_data() {
    QTest::addColumn<int>("indeks");
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("napis");
    QTest::newRow("first") << 0 << "/dane/stacja.velm"
                           << "&1 stacja.velm";
    QTest::newRow("an ampersand of the name shows") << 2 << "/dane/A&B.velm"
                                                    << "&3 A&&B.velm";
    QTest::newRow("a percent sign of the name stays") << 7 << "/dane/50%1 %2.velm"
                                                      << "&8 50%1 %2.velm";
}

void TestKontrolerProjektu::napisOstatniego() {
    QFETCH(int, indeks);
    QFETCH(QString, plik);
    QFETCH(QString, napis);
    QCOMPARE(KontrolerProjektu::NapisOstatniego(indeks, plik), napis);
}

void TestKontrolerProjektu::otwarcieZParametrow_data() {
    // "a", "b" projects, "obraz" a picture named .velm, "folder" a folder, "brak" no such file;
    // anything else as it is.
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("otwarty"); // "" a new document
    QTest::addColumn<int>("otwarc");      // dokumentOtwarty sent
    QTest::addColumn<int>("bledow");
    QTest::newRow("each in turn, the last stays, a missing one skipped")
        << QStringList{"a", "brak", "b"} << "b" << 2 << 0;
    QTest::newRow("a folder and an option: a new document")
        << QStringList{"folder", "--cokolwiek"} << "" << 1 << 0;
    QTest::newRow("no project: reported, a new document") << QStringList{"obraz"} << "" << 1 << 1;
    QTest::newRow("no project after one: the one stays")
        << QStringList{"a", "obraz"} << "a" << 1 << 1;
    QTest::newRow("nothing: a new document") << QStringList{} << "" << 1 << 0;
}

void TestKontrolerProjektu::otwarcieZParametrow() {
    QFETCH(QStringList, argumenty);
    QFETCH(QString, otwarty);
    QFETCH(int, otwarc);
    QFETCH(int, bledow);
    QVERIFY(zapiszProjektTestowy(sciezka(QStringLiteral("a")), kZoomCel));
    QVERIFY(zapiszProjektTestowy(sciezka(QStringLiteral("b")), kZoomDrugi));
    QVERIFY(zapiszPlik(sciezka(QStringLiteral("obraz")),
                       QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QStringList nazwy{"a", "b", "obraz", "folder", "brak"};
    for (QString &argument : argumenty) {
        if (nazwy.contains(argument))
            argument = sciezka(argument);
    }
    // Not the defaults, so that a new document shows.
    m_dokument->UstawWzorURL(QStringLiteral("about:blank"));
    edytowany(false);

    m_kontroler->OtworzZParametrow(argumenty);

    QCOMPARE(m_zdarzenia.filter(QStringLiteral("blad:")).size(), bledow);
    QCOMPARE(m_zdarzenia.filter(QStringLiteral("otwarty:")).size(), otwarc);
    QCOMPARE(m_pytan, 0);
    QVERIFY(!m_dokument->Zmiany());
    if (otwarty.isEmpty()) {
        QCOMPARE(m_dokument->NazwaPliku(), Dokument::nowy());
        QCOMPARE(m_dokument->Zoom(), kZoomNowy);
        QCOMPARE(m_dokument->WzorURL(), m_konfiguracja->Opcje.DefMapaURL);
        QCOMPARE(m_zdarzenia.constLast(), QStringLiteral("otwarty:mapa*"));
    } else {
        QCOMPARE(m_dokument->NazwaPliku(), sciezka(otwarty));
        QCOMPARE(m_dokument->Zoom(), otwarty == QLatin1String("a") ? kZoomCel : kZoomDrugi);
    }
}

// The file is read and its picture decoded away from the window: a timer of 10 ms keeps
// ticking through the open of a large project, the hand-over to the document included, and
// through its open again over the rows of the first.
void TestKontrolerProjektu::otwarcieNieWstrzymujeOkna() {
    const QString plik = duzyProjekt();
    edytowany(false);
    bool wczytany = true;
    for (int raz = 0; raz < 2; ++raz) {
        // The best of three opens: a loaded machine may hold the thread back once for reasons of
        // its own, while a read on the window's thread stalls every one of them (395 ms).
        double najkrotsza = 1e9;
        for (int proba = 0; proba < 3 && najkrotsza >= 100; ++proba) {
            m_zdarzenia.clear();
            QElapsedTimer zegar;
            QElapsedTimer calosc;
            double przerwa = 0;
            int tykniec = 0;
            QTimer czasomierz;
            czasomierz.setInterval(10);
            connect(&czasomierz, &QTimer::timeout, this, [&] {
                przerwa = std::max(przerwa, zegar.nsecsElapsed() / 1e6);
                zegar.restart();
                ++tykniec;
            });
            czasomierz.start();
            zegar.start();
            calosc.start();
            wczytany = m_kontroler->WczytajProjekt(plik) && wczytany;
            przerwa = std::max(przerwa, zegar.nsecsElapsed() / 1e6);
            czasomierz.stop();
            qInfo("open %lld ms, %d timer ticks, longest pause %.0f ms", calosc.elapsed(), tykniec,
                  przerwa);
            najkrotsza = std::min(najkrotsza, przerwa);
        }
        QVERIFY2(najkrotsza < 100, qPrintable(QStringLiteral("%1 ms").arg(najkrotsza)));
    }

    QVERIFY(wczytany);
    QCOMPARE(m_zdarzenia,
             (QStringList{QStringLiteral("rozpoczete"), QStringLiteral("otwarty:arkusz*"),
                          QStringLiteral("zakonczone*")}));
    // The whole document, as a read on the window's thread gives it.
    const ModelPunktow &punkty = m_dokument->Punkty();
    QCOMPARE(punkty.LiczbaPunktow(), kDuzychPunktow);
    QCOMPARE(m_dokument->Etap(), 2);
    QCOMPARE(m_dokument->ObrazArkusza().size(), QSize(4000, 3000));
    QVERIFY(!m_dokument->Zmiany());
    QVERIFY(!punkty.Cofanie().canUndo());
    Dokument wzor(*m_konfiguracja);
    QVERIFY(::WczytajProjekt(wzor, plik).bledy.isEmpty());
    const QList<int> wiersze = punkty.WierszePunktow();
    const QList<int> wierszeWzoru = wzor.Punkty().WierszePunktow();
    QCOMPARE(wiersze.size(), wierszeWzoru.size());
    for (const qsizetype i : {qsizetype(0), qsizetype(9), wiersze.size() / 2, wiersze.size() - 1}) {
        for (int kolumna = 0; kolumna < ModelPunktow::LiczbaKolumn; ++kolumna)
            QCOMPARE(punkty.tekst(wiersze[i], kolumna),
                     wzor.Punkty().tekst(wierszeWzoru[i], kolumna));
        QCOMPARE(punkty.Wynik(wiersze[i]), wzor.Punkty().Wynik(wierszeWzoru[i]));
    }
    // The results stay with their points.
    int zWynikami = 0;
    for (const int w : wiersze) {
        const WynikPomiaru r = punkty.Wynik(w);
        if (r.pusty())
            continue;
        ++zWynikami;
        QCOMPARE(r.E, QStringLiteral("3.20"));
        const int k = punkty.tekst(w, ModelPunktow::kOpis).mid(6).toInt();
        QCOMPARE(k % 10, 0);
        QCOMPARE(punkty.tekst(w, ModelPunktow::kAzymut).toInt(), k % kAzymutow);
    }
    QCOMPARE(zWynikami, kDuzychPunktow / 10);
    QCOMPARE(m_dokument->PNGArkusza().result(), WczytajDaneObrazu(IniFile(plik)));
}

void TestKontrolerProjektu::wTrakcieOtwarcia_data() {
    // What comes on the event loop while the large project is read: "zamknij" the window
    // manager closes the window, "otworz" another read is asked for, "przekaz" a second copy
    // hands over a project.
    QTest::addColumn<QString>("wTrakcie");
    QTest::addColumn<bool>("zmiany");    // the document had unsaved changes (answered "Nie")
    QTest::addColumn<bool>("wczytany");  // what the read returned
    QTest::addColumn<int>("zoomKoniec"); // once the event loop has run what the read left
    QTest::addColumn<bool>("pozwolono"); // what the call during the read returned
    QTest::newRow("close: let through at once, the read dropped")
        << "zamknij" << true << false << kZoomEdytowany << true;
    QTest::newRow("another read: refused, this one goes on")
        << "otworz" << false << true << kZoomCel << false;
    QTest::newRow("handed over: opened after it")
        << "przekaz" << false << true << kZoomDrugi << false;
}

void TestKontrolerProjektu::wTrakcieOtwarcia() {
    QFETCH(QString, wTrakcie);
    QFETCH(bool, zmiany);
    QFETCH(bool, wczytany);
    QFETCH(int, zoomKoniec);
    QFETCH(bool, pozwolono);
    const QString plik = duzyProjekt();
    const QString drugi = sciezka(QStringLiteral("drugi.velm"));
    QVERIFY(zapiszProjektTestowy(drugi, kZoomDrugi));
    edytowany(zmiany);
    m_odpowiedzi = {TDM::WynikNie};

    bool wywolane = false;
    bool wOdczycie = false;
    bool wynikWTrakcie = false;
    QTimer::singleShot(0, m_kontroler.get(), [&] {
        wywolane = true;
        wOdczycie = m_kontroler->OdczytWToku();
        if (wTrakcie == QLatin1String("zamknij"))
            wynikWTrakcie = m_kontroler->ZamknieciePozwolone();
        else if (wTrakcie == QLatin1String("otworz"))
            wynikWTrakcie = m_kontroler->WczytajProjekt(drugi);
        else
            m_kontroler->OtworzPrzekazane({drugi});
    });
    const bool wynik = m_kontroler->WczytajProjekt(plik);

    QVERIFY(wywolane);
    QVERIFY(wOdczycie);
    QVERIFY(!m_kontroler->OdczytWToku());
    QCOMPARE(wynikWTrakcie, pozwolono);
    QCOMPARE(wynik, wczytany);
    QCOMPARE(m_zdarzenia.filter(QStringLiteral("otwarty:")).size(), wczytany ? 1 : 0);
    QCOMPARE(m_zdarzenia.constLast(), QStringLiteral("zakonczone*"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Nothing is asked during the read, nor opened under it.
    QCOMPARE(m_pytan, 0);
    QCOMPARE(m_dokument->Zoom(), wczytany ? kZoomCel : kZoomEdytowany);
    QCOMPARE(m_kontroler->Ostatnie(), wczytany ? QStringList{plik} : QStringList{});
    QVERIFY(przetworzOdlozone());

    QCOMPARE(m_dokument->Zoom(), zoomKoniec);
    QVERIFY(m_zdarzenia.filter(QStringLiteral("blad:")).isEmpty());
    if (!wczytany) {
        // The document as it was, unsaved changes and all, and nothing more is opened.
        QCOMPARE(m_dokument->Zmiany(), zmiany);
        QCOMPARE(m_dokument->NazwaPliku(), Dokument::nowy());
        QVERIFY(!m_kontroler->WczytajProjekt(drugi));
        QCOMPARE(m_dokument->Zoom(), kZoomEdytowany);
    } else {
        QVERIFY(!m_dokument->Zmiany());
    }
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestKontrolerProjektu t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_kontrolerprojektu.moc"
