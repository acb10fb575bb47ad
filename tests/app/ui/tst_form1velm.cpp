#include "about/ui/formoprogramie.h"
#include "app/ui/form1velm.h"
#include "app/ui/widokmapy.h"
#include "map/nawigacja.h"
#include "map/projekcjaarkusza.h"
#include "map/ui/formarkuszzuslugi.h"
#include "oknatestowe.h"
#include "options/ui/formopcje.h"
#include "output/raportxls.h"
#include "output/ui/formeksportdoxls.h"
#include "points/modelpunktow.h"
#include "points/ui/formpunktreczny.h"
#include "points/ui/formpunktyem.h"
#include "project/projekt.h"
#include "project/ui/kontrolerprojektu.h"
#include "serwerkafli.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ui/arkuszokna.h"
#include "sheet/ui/obszararkusza.h"
#include "sheet/widokarkusza.h"
#include "shell/foldery.h"
#include "shell/inifile.h"
#include "shell/ui/dm.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWindow>
#include <functional>
#include <optional>

namespace {
// No test reaches the internet: the default template of a new document names a public map
// service, so every request that is not for a local page is blocked here.
class TylkoLokalne : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl u = info.requestUrl();
        const bool lokalny = u.isLocalFile() || u.scheme() == QLatin1String("about") ||
                             u.scheme() == QLatin1String("data") ||
                             u.host() == QLatin1String("127.0.0.1");
        if (!lokalny)
            info.block(true);
    }
};

QString strona(const char *nazwa) {
    return QUrl::fromLocalFile(QStringLiteral(ORVELLO_TEST_DATA "/strony/") + nazwa).toString();
}

// The main window with what it works with, built as the program builds them.
struct Program {
    Program(TDM &dm, const QString &folder, const QStringList &argumenty,
            const QString &folderPlikow)
        : dokument(konfiguracja), kontroler(konfiguracja, dokument, dm),
          okno(konfiguracja, dokument, dm, kontroler, folderPlikow, folder, argumenty) {}
    Konfiguracja konfiguracja;
    Dokument dokument;
    KontrolerProjektu kontroler;
    TForm_1VELM okno;
};

// The dialogs of class `klasa` among the main window's children.
QList<QDialog *> dialogi(const QWidget *okno, const char *klasa) {
    QList<QDialog *> wynik;
    for (QDialog *d : okno->findChildren<QDialog *>())
        if (d->inherits(klasa))
            wynik << d;
    return wynik;
}

// The main window's widgets and actions, found by their names as a user's tools find them; a
// name that is not there ends the test at once, naming it.
template <class T> T *element(const TForm_1VELM *okno, const char *nazwa) {
    T *e = okno->findChild<T *>(QLatin1String(nazwa));
    if (!e)
        qFatal("the main window has no %s named %s", T::staticMetaObject.className(), nazwa);
    return e;
}
QAction *akcja(const TForm_1VELM *okno, const char *nazwa) {
    return element<QAction>(okno, nazwa);
}
QLineEdit *pole(const TForm_1VELM *okno, const char *nazwa) {
    return element<QLineEdit>(okno, nazwa);
}
QSpinBox *poleZoomu(const TForm_1VELM *okno) {
    return element<QSpinBox>(okno, "AdvSpinEdit1");
}
QFrame *popup(const TForm_1VELM *okno) {
    return element<QFrame>(okno, "spmNawiguj");
}
ObszarArkusza *obszar(const TForm_1VELM *okno) {
    return element<ObszarArkusza>(okno, "ScrollBox1");
}

// The live map of the main window, and its browser (null until it is made).
WidokMapy *mapa(const TForm_1VELM *okno) {
    return okno->findChild<WidokMapy *>(QStringLiteral("WidokMapy"));
}
QWebEngineView *przegladarka(const TForm_1VELM *okno) {
    return okno->findChild<QWebEngineView *>(QStringLiteral("WebView1"));
}

// What the main window shows in the map's place: the sheet area, or the live map's browser or,
// until that is made, its stand-in.
QWidget *widokMapy(const TForm_1VELM *okno) {
    auto *stos = qobject_cast<QStackedWidget *>(okno->centralWidget());
    QWidget *pokazany = stos ? stos->currentWidget() : nullptr;
    if (auto *m = qobject_cast<WidokMapy *>(pokazany)) {
        auto *uklad = qobject_cast<QStackedLayout *>(m->layout());
        return uklad ? uklad->currentWidget() : nullptr;
    }
    return pokazany;
}

// The live map to the document's own address, which the address box shows: false when it does
// not.
bool idzDoAdresuDokumentu(TForm_1VELM *okno) {
    const QString adres = element<QLineEdit>(okno, "AdvEdit1")->text();
    if (adres != okno->dokument().AdresMapy())
        return false;
    mapa(okno)->Nawiguj(AdresDoNawigacji(adres));
    return true;
}

// The shown main window, used as a pointer to it; its program goes with it.
class OknoTestowe {
public:
    explicit OknoTestowe(std::unique_ptr<Program> p = {}) : m_program(std::move(p)) {}
    TForm_1VELM *operator->() const { return &m_program->okno; }
    TForm_1VELM *get() const { return &m_program->okno; }
    Program &program() const { return *m_program; }
    explicit operator bool() const { return bool(m_program); }

private:
    std::unique_ptr<Program> m_program;
};

// The main window's page loads as it reported them, each start and end with the browser's
// address and whether "Stop" was enabled right then. Made before the command that navigates: a
// local page loads within a few milliseconds, faster than any poll of the window's flag.
class Nawigacje {
public:
    struct Zdarzenie {
        bool wTrakcie;
        QString adres;
        bool stop;
    };
    explicit Nawigacje(TForm_1VELM *okno) : m_wTrakcie(mapa(okno)->stan().WTrakcieNawigacji) {
        // The window follows the map's state first: it connected before this.
        QObject::connect(mapa(okno), &WidokMapy::stanZmieniony, &m_kontekst,
                         [this, okno](const StanMapy &stan) {
                             if (stan.WTrakcieNawigacji == m_wTrakcie)
                                 return;
                             m_wTrakcie = stan.WTrakcieNawigacji;
                             m_zdarzenia.append({m_wTrakcie, mapa(okno)->Adres().toString(),
                                                 akcja(okno, "aStop")->isEnabled()});
                         });
    }
    // Whether a load that started since has ended with the browser at `adres` (any address
    // when empty).
    bool zakonczona(const QString &adres = {}) const {
        bool start = false;
        for (const Zdarzenie &z : m_zdarzenia) {
            if (z.wTrakcie)
                start = true;
            else if (start && (adres.isEmpty() || z.adres == adres))
                return true;
        }
        return false;
    }
    bool czekajNaKoniec(const QString &adres = {}, int ms = 20000) const {
        return QTest::qWaitFor([&] { return zakonczona(adres); }, ms);
    }
    // Whether "Stop" was enabled at every start seen.
    bool stopPrzyKazdymStarcie() const {
        bool byl = false;
        for (const Zdarzenie &z : m_zdarzenia) {
            if (z.wTrakcie) {
                if (!z.stop)
                    return false;
                byl = true;
            }
        }
        return byl;
    }

private:
    bool m_wTrakcie;
    QList<Zdarzenie> m_zdarzenia;
    QObject m_kontekst; // goes before the window it listens to
};

// The colours of the test page kolory.html: its top-left quarter and the rest.
const QColor kCzerwonaCwiartka(0xc8, 0x3c, 0x28);
const QColor kZieleniStrony(0x3c, 0x8c, 0x50);

bool bliski(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// Whether a picture of the browser area shows kolory.html: the red quarter at the top left, the
// green elsewhere. A blank or black picture does not.
QString pokazujeKolory(const QImage &obraz) {
    if (obraz.isNull())
        return QStringLiteral("no picture");
    const int w = obraz.width(), h = obraz.height();
    const QColor lewyGorny = obraz.pixelColor(w / 4, h / 4);
    const QColor prawyDolny = obraz.pixelColor(3 * w / 4, 3 * h / 4);
    const QColor prawyGorny = obraz.pixelColor(3 * w / 4, h / 4);
    if (!bliski(lewyGorny, kCzerwonaCwiartka) || !bliski(prawyDolny, kZieleniStrony) ||
        !bliski(prawyGorny, kZieleniStrony))
        return QStringLiteral("colours %1 %2 %3")
            .arg(lewyGorny.name(), prawyGorny.name(), prawyDolny.name());
    return {};
}
// A project of a blank map page with a plain sheet of `rozmiar` at `etap` and computed points
// (azimuth, distance).
bool zapiszProjektArkusza(const QString &plik, int etap, QSize rozmiar,
                          const QList<std::pair<int, int>> &punkty = {}) {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    d.UstawWzorURL(QStringLiteral("about:blank"));
    QImage obraz(rozmiar, QImage::Format_RGB32);
    obraz.fill(QColor(230, 235, 220));
    d.UstawArkusz(etap, obraz);
    const Odniesienie o = d.odniesienie();
    for (const auto &[azymut, dystans] : punkty)
        d.Punkty().DodajPunkt({azymut, dystans, NaWspolrzedna(WspNPunktu(o, azymut, dystans)),
                               NaWspolrzedna(WspEPunktu(o, azymut, dystans)), "", "W"});
    d.Punkty().UsunNiekompletne();
    return ZapiszProjekt(d, plik).isEmpty();
}

// Runs `co` on the first event of type `typ` that reaches `obiekt`.
class PierwszeZdarzenie : public QObject {
public:
    PierwszeZdarzenie(QObject *obiekt, QEvent::Type typ, std::function<void()> co)
        : m_typ(typ), m_co(std::move(co)) {
        obiekt->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == m_typ && m_co)
            std::exchange(m_co, nullptr)();
        return false;
    }

private:
    QEvent::Type m_typ;
    std::function<void()> m_co;
};
} // namespace

class TestForm1VELM : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startIZapisUstawien();
    void pasekINarzedzia();
    void arkuszZUslugiNaZywejMapie();
    void arkuszZUslugiPamietaWybor();
    void mapaZachowujacaAdres_data();
    void mapaZachowujacaAdres();
    void mapaZmieniajacaAdres();
    void klawiszeWPopupie_data();
    void klawiszeWPopupie();
    void nowyPytaOZapis_data();
    void nowyPytaOZapis();
    void zamkniecieAnulowane();
    void umieszczenieMaksymalizowane();
    void bladZapisuUstawien();
    void punktyIOknoGlowne();
    void pytanieOZapis_data();
    void pytanieOZapis();
    void zapisDokumentuBezPliku();
    void otwarcieIZapisPliku();
    void parametryWiersza();
    void zablokujIPrzytnij();
    void skalaKrzyzy();
    void etap1ZachowujeMarginesy_data();
    void etap1ZachowujeMarginesy();
    void adresZeZdarzenia();
    void tekstySieMieszcza();
    void polozenieZDokumentu();
    void arkuszZaPunktami();
    void arkuszNaEtapie2();
    void zrzutEkranu();
    void adresEdytowanyRecznie();
    void nieudaneWczytanie();
    void odblokowanieOtwartego();
    void zoomSpozaZakresu_data();
    void zoomSpozaZakresu();
    void escapeWPopupie();
    void klawiszeIMenu();
    void widokArkusza();
    void menuArkuszaZKlawiatury();
    void ostatnioOtwierane();
    void oknoNaEkranie();
    void menuMapy();
    void bladStartuNadOknem();
    void punktyPozaArkuszem();
    void przegladarkaPoPierwszymMalowaniu();
    void akcjePrzedPrzegladarka_data();
    void akcjePrzedPrzegladarka();
    void oknaPrzyPierwszymUzyciu_data();
    void oknaPrzyPierwszymUzyciu();
    void arkuszBezPrzegladarki();
    void bezFolderuPlikow();
    void przegladarkaNiedostepna();
    void zapisWToku_data();
    void zapisWToku();

private:
    // `powodBrakuPrzegladarki` as the program tells it when the browser engine cannot start.
    OknoTestowe otworz(const QStringList &argumenty = {},
                       const QString &powodBrakuPrzegladarki = {});
    QString plikUstawien() const { return Foldery::plikUstawien(m_folder); }
    // The window opened at a cropped plain sheet of `rozmiar` with a point, active, so that its
    // keys work.
    OknoTestowe otworzArkuszAktywny(const QString &nazwa, QSize rozmiar);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<TDM> m_dm;
    QList<int> m_odpowiedzi;
    QStringList m_pliki; // answers of the file dialog; empty text = cancelled
    QList<ZapytanieOPlik> m_zapytaniaOPlik;
    QList<ZapytanieKomunikatu> m_bledy;
    QList<ZapytanieKomunikatu> m_komunikaty; // every message shown
    QString m_folderPlikow;                  // the shipped files the window is given
    int m_pytan = 0;
};

void TestForm1VELM::init() {
    m_folder = QDir(m_dir.path()).filePath(QStringLiteral("dane%1/").arg(m_pytan++ + 1000));
    QDir().mkpath(m_folder);
    m_dm = std::make_unique<TDM>(m_folder);
    m_odpowiedzi.clear();
    m_pliki.clear();
    m_zapytaniaOPlik.clear();
    m_bledy.clear();
    m_komunikaty.clear();
    m_folderPlikow = QStringLiteral(ORVELLO_ZRODLA "/Pliki/");
    m_dm->ustawOdpowiadacza([this](const ZapytanieKomunikatu &z) {
        m_komunikaty << z;
        if (z.ikona == TDM::IkonaBlad) {
            m_bledy << z;
            return int(TDM::WynikOK);
        }
        if (z.tresc != QStringLiteral("Czy zapisać zmiany?") || m_odpowiedzi.isEmpty())
            return int(TDM::WynikAnuluj);
        return m_odpowiedzi.takeFirst();
    });
    m_dm->ustawWybieracza([this](const ZapytanieOPlik &z) {
        m_zapytaniaOPlik << z;
        return m_pliki.isEmpty() ? QString() : m_pliki.takeFirst();
    });
}

void TestForm1VELM::cleanup() {
    m_dm.reset();
}

OknoTestowe TestForm1VELM::otworz(const QStringList &argumenty,
                                  const QString &powodBrakuPrzegladarki) {
    OknoTestowe okno(std::make_unique<Program>(*m_dm, m_folder, argumenty, m_folderPlikow));
    okno->UstawPowodBrakuPrzegladarki(powodBrakuPrzegladarki);
    okno->show();
    // The browser follows the start when the live map is to be shown, and it can be.
    if (!QTest::qWaitForWindowExposed(okno.get()) ||
        !QTest::qWaitFor([&] { return okno->startZakonczony(); }, 10000) ||
        !QTest::qWaitFor(
            [&] {
                return okno->dokument().Etap() != 0 || przegladarka(okno.get()) != nullptr ||
                       !powodBrakuPrzegladarki.isEmpty();
            },
            10000))
        return OknoTestowe();
    return okno;
}

OknoTestowe TestForm1VELM::otworzArkuszAktywny(const QString &nazwa, QSize rozmiar) {
    const QString plik = m_dir.filePath(nazwa);
    if (!zapiszProjektArkusza(plik, 2, rozmiar, {{90, 100}}))
        return OknoTestowe();
    auto okno = otworz({plik});
    if (!okno)
        return okno;
    okno->activateWindow();
    return QTest::qWaitForWindowActive(okno.get()) ? std::move(okno) : OknoTestowe();
}

void TestForm1VELM::startIZapisUstawien() {
    auto okno = otworz();
    QVERIFY(okno);
    QCOMPARE(okno->windowTitle(), QStringLiteral("Nowy  -  Orvello  []"));
    QCOMPARE(okno->dokument().Zoom(), 17);
    QCOMPARE(okno->dokument().Precyzja(), 7);
    QCOMPARE(pole(okno.get(), "AdvEdit1")->text(),
             QStringLiteral("https://www.google.com/maps/@52.0000000,20.0000000,17z?hl=pl"));
    QCOMPARE(poleZoomu(okno.get())->minimum(), 10);
    QCOMPARE(poleZoomu(okno.get())->maximum(), 20);
    QVERIFY(pole(okno.get(), "AdvEdit2")->text().isEmpty());
    QVERIFY(!akcja(okno.get(), "aZapisz")->isEnabled());
    QVERIFY(!akcja(okno.get(), "aZablokuj")->isEnabled());
    przegladarka(okno.get())->stop(); // no test reaches the internet
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));

    QVERIFY(!QFile::exists(plikUstawien()));
    QVERIFY(okno->close());
    const IniFile ini(plikUstawien());
    QCOMPARE(ini.czytajTekst("Okno", "Stan"), QStringLiteral("0"));
    QCOMPARE(ini.czytajInt("Okno", "Szer", 0), okno->width());
    QCOMPARE(ini.czytajTekst("Opcje", "DefZoom"), QStringLiteral("17"));
    QCOMPARE(ini.czytajReal("Opcje", "PromZiemi", 0), 6392.5);
    QCOMPARE(ini.czytajTekst("Ramka", "Marginesy"), QStringLiteral("0;0;0;0"));
    QCOMPARE(ini.czytajTekst("Interfejs", "PokazInfo"), QStringLiteral("1"));
    QCOMPARE(ini.czytajTekst("Interfejs", "SD2DefExt"), QStringLiteral(".jpg"));
    QCOMPARE(ini.czytajTekst("Interfejs", "AE1Width"), QStringLiteral("327"));
    QCOMPARE(ini.klucze("SkaleMapy").size(), 11);
    QCOMPARE(ini.czytajTekst("EksportDoXLS", "TypStopki"), QStringLiteral("1"));
}

// The service sheet is offered at the live map only, and a sheet it hands over locks the window
// as a capture does.
void TestForm1VELM::arkuszZUslugiNaZywejMapie() {
    auto okno = otworz();
    QVERIFY(okno);
    QVERIFY(akcja(okno.get(), "aArkuszZUslugi")->isEnabled());
    QImage obraz(400, 300, QImage::Format_RGB32);
    obraz.fill(Qt::darkGreen);
    QVERIFY(PrzyjmijArkuszUslugi(okno->dokument(), obraz, 256, 17));
    QVERIFY(!akcja(okno.get(), "aArkuszZUslugi")->isEnabled());
    QVERIFY(akcja(okno.get(), "aZablokuj")->isChecked());
    QVERIFY(Odblokuj(okno->dokument()));
    QVERIFY(akcja(okno.get(), "aArkuszZUslugi")->isEnabled());
}

// The service sheet's dialog opens with the service, size and zoom it was last accepted with, and
// the settings keep what it is accepted with now.
void TestForm1VELM::arkuszZUslugiPamietaWybor() {
    SerwerKafli serwer;
    QVERIFY(serwer.dziala());
    auto okno = otworz();
    QVERIFY(okno);
    Ustawienia &u = okno->konfiguracja().Opcje;
    u.UslugiMapowe = {{QStringLiteral("Lokalna"),
                       QStringLiteral("XYZ"),
                       256,
                       serwer.adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                       {}},
                      {QStringLiteral("Druga"),
                       QStringLiteral("XYZ"),
                       256,
                       serwer.adres() + QStringLiteral("/t/{z}/{x}/{y}.png"),
                       {}}};
    u.ArkuszUslugi = {QStringLiteral("Druga"), QSize(320, 240), 14};
    ZamykaczModalny dialog([&](QWidget *w) -> QString {
        auto *d = qobject_cast<TFormArkuszZUslugi *>(w);
        WYMAGAJ(d);
        WYMAGAJ(d->cbUsluga->currentIndex() == 1);
        WYMAGAJ(d->seSzerokosc->value() == 320 && d->seWysokosc->value() == 240);
        WYMAGAJ(d->seZoom->value() == 14);
        d->cbUsluga->setCurrentIndex(0);
        d->seSzerokosc->setValue(300);
        d->seWysokosc->setValue(200);
        d->seZoom->setValue(15);
        d->accept();
        WYMAGAJ(QTest::qWaitFor([d] { return !d->isVisible(); }, 10000));
        WYMAGAJ(d->result() == QDialog::Accepted);
        return {};
    });
    akcja(okno.get(), "aArkuszZUslugi")->trigger();
    QVERIFY2(dialog.ok(), dialog.blad());
    QCOMPARE(u.ArkuszUslugi, (OstatniArkuszUslugi{QStringLiteral("Lokalna"), QSize(300, 200), 15}));
    QCOMPARE(okno->dokument().Etap(), 1);
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::pasekINarzedzia() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    auto *pasek = okno->findChild<QToolBar *>(QStringLiteral("AdvPanel1"));
    QVERIFY(pasek);
    QStringList kolejnosc;
    for (QAction *a : pasek->actions()) {
        if (QWidget *w = pasek->widgetForAction(a);
            w && !w->objectName().isEmpty() && !a->objectName().startsWith(u'a'))
            kolejnosc << w->objectName();
        else
            kolejnosc << a->objectName();
    }
    kolejnosc.removeAll(QString());
    QCOMPARE(kolejnosc,
             (QStringList{"aNowy",          "aOtworz",   "aZapisz",     "Shape1",     "AdvEdit1",
                          "Splitter1",      "aNawiguj",  "aPunktRef",   "aStop",      "aZablokuj",
                          "aArkuszZUslugi", "aPunktyEM", "Shape2",      "aPokazInfo", "aZapiszJPG",
                          "Shape3",         "aOpcje",    "aOProgramie", "Shape5",     "Label1",
                          "AdvEdit2",       "btnQUARNEL"}));
    for (QToolButton *b : pasek->findChildren<QToolButton *>()) {
        if (b->defaultAction() && b->isVisible())
            QVERIFY2(!b->icon().isNull(), qPrintable(b->defaultAction()->objectName()));
    }
    QCOMPARE(akcja(okno.get(), "aNowy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(akcja(okno.get(), "aOtworz")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(akcja(okno.get(), "aPokazInfo")->toolTip(),
             QStringLiteral("Pokazuj info punktu (po kliknięciu mapy)"));
    QCOMPARE(akcja(okno.get(), "aZablokuj")->property("kategoria").toString(),
             QStringLiteral("Nawigacja"));
}

void TestForm1VELM::mapaZachowujacaAdres_data() {
    QTest::addColumn<QString>("szerokosc");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("zbudowany");
    QTest::addColumn<QString>("pr");
    QTest::newRow("latitude") << "50" << 17 << "?lat=50.0000000&lon=20.0000000&z=17"
                              << "N 50°0'0.00\",  E 20°0'0.00\"";
    // One press is enough also when only the zoom changed.
    QTest::newRow("zoom only") << "52" << 16 << "?lat=52.0000000&lon=20.0000000&z=16"
                               << "N 52°0'0.00\",  E 20°0'0.00\"";
}

void TestForm1VELM::mapaZachowujacaAdres() {
    QFETCH(QString, szerokosc);
    QFETCH(int, zoom);
    QFETCH(QString, zbudowany);
    QFETCH(QString, pr);
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(strona("stala.html") +
                                  "?lat=<latitude>&lon=<longitude>&z=<zoom>");
    akcja(okno.get(), "aPunktRef")->trigger();
    QVERIFY(popup(okno.get())->isVisible());
    QVERIFY(!akcja(okno.get(), "aPunktRef")->isEnabled());
    pole(okno.get(), "AdvEdit3")->setText(szerokosc);
    poleZoomu(okno.get())->setValue(zoom);
    const Nawigacje nawigacje(okno.get());
    QTest::keyClick(pole(okno.get(), "AdvEdit3"), Qt::Key_Return);
    QVERIFY(!popup(okno.get())->isVisible());
    zbudowany.prepend(strona("stala.html"));
    QCOMPARE(pole(okno.get(), "AdvEdit1")->text(), zbudowany);
    QCOMPARE(okno->dokument().MapaURL(), pole(okno.get(), "AdvEdit1")->text());
    QVERIFY(okno->dokument().Zmiany());
    QVERIFY(okno->windowTitle().startsWith(u'*'));
    QVERIFY(nawigacje.czekajNaKoniec(zbudowany));
    QVERIFY(nawigacje.stopPrzyKazdymStarcie());
    QVERIFY(!akcja(okno.get(), "aStop")->isEnabled());
    QVERIFY(mapa(okno.get())->stan().NaWsp);
    QVERIFY(akcja(okno.get(), "aZablokuj")->isEnabled());
    QVERIFY(akcja(okno.get(), "aPunktRef")->isEnabled());
    QCOMPARE(pole(okno.get(), "AdvEdit2")->text(), pr);
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::mapaZmieniajacaAdres() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(strona("przesuwa.html") + "?z=<zoom>");
    akcja(okno.get(), "aPunktRef")->trigger();
    const Nawigacje nawigacje(okno.get());
    QTest::keyClick(poleZoomu(okno.get()), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(pole(okno.get(), "AdvEdit1")->text().endsWith("&przesunieto=1"),
                             20000);
    QVERIFY(nawigacje.czekajNaKoniec());
    QVERIFY(!mapa(okno.get())->stan().NaWsp);
    QVERIFY(!akcja(okno.get(), "aZablokuj")->isEnabled());
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::klawiszeWPopupie_data() {
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("przed");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("modyfikatory");
    QTest::addColumn<QString>("po");
    QTest::newRow("degrees up") << "AdvEdit3"
                                << "52" << int(Qt::Key_Up) << 0 << "53";
    QTest::newRow("degrees up with Shift still 1")
        << "AdvEdit6"
        << "20" << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "21";
    QTest::newRow("minutes down at 0") << "AdvEdit4"
                                       << "0" << int(Qt::Key_Down) << 0 << "0";
    QTest::newRow("typed minutes clamped") << "AdvEdit7"
                                           << "75" << int(Qt::Key_Left) << 0 << "59";
    QTest::newRow("seconds Shift+Up on 59.85")
        << "AdvEdit5"
        << "59.85" << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "59.90";
    QTest::newRow("seconds Alt+Down on 0")
        << "AdvEdit8"
        << "0.00" << int(Qt::Key_Down) << int(Qt::AltModifier) << "0.00";
    QTest::newRow("seconds up") << "AdvEdit5"
                                << "1.5" << int(Qt::Key_Up) << 0 << "2.50";
}

void TestForm1VELM::klawiszeWPopupie() {
    QFETCH(QString, pole);
    QFETCH(QString, przed);
    QFETCH(int, klawisz);
    QFETCH(int, modyfikatory);
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    akcja(okno.get(), "aPunktRef")->trigger();
    auto *e = popup(okno.get())->findChild<QLineEdit *>(pole);
    QVERIFY(e);
    e->setText(przed);
    QTest::keyClick(e, Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
    QTEST(e->text(), "po");
    QVERIFY(popup(okno.get())->isVisible());
    popup(okno.get())->hide();
    QVERIFY(akcja(okno.get(), "aPunktRef")->isEnabled());
}

void TestForm1VELM::nowyPytaOZapis_data() {
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("zresetowany");
    QTest::newRow("Cancel keeps everything") << int(TDM::WynikAnuluj) << false;
    QTest::newRow("No resets without saving") << int(TDM::WynikNie) << true;
}

void TestForm1VELM::nowyPytaOZapis() {
    QFETCH(int, odpowiedz);
    QFETCH(bool, zresetowany);
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    okno->dokument().UstawZoom(12);
    okno->dokument().OznaczZmiany();
    QCOMPARE(okno->windowTitle(), QStringLiteral("*Nowy  -  Orvello  []"));
    m_odpowiedzi = {odpowiedz};
    akcja(okno.get(), "aNowy")->trigger();
    QCOMPARE(okno->dokument().Zoom(), zresetowany ? 17 : 12);
    QCOMPARE(okno->dokument().Zmiany(), !zresetowany);
    QCOMPARE(okno->windowTitle().startsWith(u'*'), !zresetowany);
    przegladarka(okno.get())->stop();
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::zamkniecieAnulowane() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    okno->dokument().OznaczZmiany();
    m_odpowiedzi = {TDM::WynikAnuluj};
    QVERIFY(!okno->close());
    QVERIFY(okno->isVisible());
    QVERIFY(!QFile::exists(plikUstawien())); // nothing written while the window stays
    m_odpowiedzi = {TDM::WynikNie};
    QVERIFY(okno->close());
    QVERIFY(QFile::exists(plikUstawien()));
}

void TestForm1VELM::umieszczenieMaksymalizowane() {
    QVERIFY(zapiszPlik(plikUstawien(),
                       "[Okno]\r\nStan=0\r\nOdLewej=40\r\nOdGory=30\r\nSzer=800\r\nWys=500\r\n"));
    {
        auto okno = otworz();
        QVERIFY(okno);
        przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
        QCOMPARE(okno->size(), QSize(800, 500));
        okno->showMaximized();
        QTRY_VERIFY(okno->isMaximized());
        QVERIFY(okno->close());
    }
    IniFile ini(plikUstawien());
    QCOMPARE(ini.czytajInt("Okno", "Stan", -1), 2);
    QCOMPARE(ini.czytajInt("Okno", "Szer", -1), 800);
    QCOMPARE(ini.czytajInt("Okno", "OdLewej", -1), 40);

    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    QTRY_VERIFY(okno->isMaximized());
    okno->showMinimized();
    QTRY_VERIFY(okno->isMinimized());
    QVERIFY(okno->close());
    const IniFile po(plikUstawien());
    QCOMPARE(po.czytajInt("Okno", "Stan", -1), 0);
    QCOMPARE(po.czytajInt("Okno", "Wys", -1), 500);
}

void TestForm1VELM::bladZapisuUstawien() {
    QVERIFY(QDir().mkpath(plikUstawien())); // a folder where the file should be
    QList<ZapytanieKomunikatu> bledy;
    m_dm->ustawOdpowiadacza([&](const ZapytanieKomunikatu &z) {
        bledy << z;
        return int(TDM::WynikOK);
    });
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    QVERIFY(okno->close()); // the window still closes
    QCOMPARE(bledy.size(), 1);
    QCOMPARE(bledy[0].ikona, int(TDM::IkonaBlad));
    QCOMPARE(bledy[0].tresc, QStringLiteral("Nie można zapisać pliku ") + plikUstawien() +
                                 ": to jest folder, nie plik");
}

void TestForm1VELM::punktyIOknoGlowne() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    ModelPunktow *m = okno->PunktyEM().punkty();
    QVERIFY(!akcja(okno.get(), "aZapiszJPG")->isEnabled());
    // Typing into the grid marks the document; a complete point enables the picture export.
    m->setData(m->index(0, ModelPunktow::kTyp), "W");
    m->setData(m->index(0, ModelPunktow::kAzymut), "90");
    m->setData(m->index(0, ModelPunktow::kDystans), "1000");
    m->PrzeliczWiersz(0);
    m->NumerujPunkty();
    QVERIFY(okno->windowTitle().startsWith(u'*'));
    QCOMPARE(m->TekstE(0), QStringLiteral("20°0'52.41\"")); // from the document's reference point
    QVERIFY(akcja(okno.get(), "aZapiszJPG")->isEnabled());
    // New empties the list.
    m_odpowiedzi = {TDM::WynikNie};
    akcja(okno.get(), "aNowy")->trigger();
    QCOMPARE(m->LiczbaPunktow(), 0);
    QCOMPARE(m->rowCount(), 1);
    QVERIFY(!akcja(okno.get(), "aZapiszJPG")->isEnabled());
    QVERIFY(!okno->windowTitle().startsWith(u'*'));
    przegladarka(okno.get())->stop();
}

void TestForm1VELM::zrzutEkranu() {
    // Pictures to look at: ORVELLO_ZRZUTY names the folder.
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(strona("kolory.html") + "?z=<zoom>");
    const Nawigacje nawigacje(okno.get());
    QVERIFY(idzDoAdresuDokumentu(okno.get()));
    QVERIFY(nawigacje.czekajNaKoniec(AdresDoNawigacji(okno->dokument().AdresMapy())));
    QTRY_COMPARE_WITH_TIMEOUT(pokazujeKolory(przegladarka(okno.get())->grab().toImage()), QString(),
                              10000);
    const QImage obraz = okno->grab().toImage();
    QCOMPARE(sprawdzZrzut(obraz, okno.get()), QString());
    QVERIFY(obraz.save(folder + "/okno.png"));
    akcja(okno.get(), "aPunktRef")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(popup(okno.get())));
    const QImage obrazPopupu = popup(okno.get())->grab().toImage();
    QCOMPARE(sprawdzZrzut(obrazPopupu, popup(okno.get())), QString());
    QVERIFY(obrazPopupu.save(folder + "/popup.png"));
    popup(okno.get())->hide();

    // Stage 1: the frame over the captured page; stage 2: the drawn sheet with points.
    mapa(okno.get())->Potwierdz();
    okno->konfiguracja().Opcje.Marginesy = QMargins(120, 60, 80, 40);
    akcja(okno.get(), "aZablokuj")->trigger();
    QCOMPARE(okno->dokument().Etap(), 1);
    QTRY_VERIFY(!okno->dokument().ZrzutWToku());
    const QImage etap1 = okno->grab().toImage();
    QCOMPARE(sprawdzZrzut(etap1, okno.get()), QString());
    QVERIFY(etap1.save(folder + "/etap1.png"));
    akcja(okno.get(), "aPrzytnij")->trigger();
    const Odniesienie o = okno->dokument().odniesienie();
    for (const auto &[a, d] :
         {std::pair{0, 60}, {0, 150}, {45, 120}, {135, 200}, {250, 90}, {300, 170}}) {
        okno->dokument().Punkty().DodajPunkt({a, d, NaWspolrzedna(WspNPunktu(o, a, d)),
                                              NaWspolrzedna(WspEPunktu(o, a, d)), "", "W"});
    }
    okno->dokument().Punkty().UsunNiekompletne();
    okno->findChild<ArkuszOkna *>(QStringLiteral("arkusz"))->Odswiez();
    const QImage etap2 = okno->grab().toImage();
    QCOMPARE(sprawdzZrzut(etap2, okno.get()), QString());
    QVERIFY(etap2.save(folder + "/etap2.png"));
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::pytanieOZapis_data() {
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<QString>("plik"); // chosen in Save As; "" cancels, "!" is a path that fails
    QTest::addColumn<bool>("zresetowany");
    QTest::addColumn<bool>("zapisany");
    QTest::newRow("Yes, saved: New goes on") << int(TDM::WynikTak) << "a.velm" << true << true;
    QTest::newRow("Yes, Save As cancelled: New stops")
        << int(TDM::WynikTak) << "" << false << false;
    QTest::newRow("Yes, save failed: New stops") << int(TDM::WynikTak) << "!" << false << false;
    QTest::newRow("No: New goes on, nothing written")
        << int(TDM::WynikNie) << "a.velm" << true << false;
    QTest::newRow("Cancel: nothing happens") << int(TDM::WynikAnuluj) << "a.velm" << false << false;
}

void TestForm1VELM::pytanieOZapis() {
    QFETCH(int, odpowiedz);
    QFETCH(QString, plik);
    QFETCH(bool, zresetowany);
    QFETCH(bool, zapisany);
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    const QString sciezka = plik == "!" ? m_dir.filePath("brak/folderu/x.velm")
                            : plik.isEmpty()
                                ? QString()
                                : m_dir.filePath(QStringLiteral("%1-%2").arg(m_pytan).arg(plik));
    okno->dokument().UstawZoom(12);
    okno->dokument().OznaczZmiany();
    m_odpowiedzi = {odpowiedz};
    m_pliki = {sciezka};
    akcja(okno.get(), "aNowy")->trigger();
    QCOMPARE(okno->dokument().Zoom(), zresetowany ? 17 : 12);
    QCOMPARE(okno->dokument().Zmiany(), !zresetowany);
    QCOMPARE(!sciezka.isEmpty() && QFile::exists(sciezka), zapisany);
    if (zapisany)
        QCOMPARE(IniFile(sciezka).czytajInt("Dane", "Zoom", 0), 12);
    QCOMPARE(m_bledy.size(), plik == "!" ? 1 : 0);
    if (odpowiedz == TDM::WynikTak) { // a new document is saved through Save As, as "Nowy"
        QCOMPARE(m_zapytaniaOPlik.size(), 1);
        QVERIFY(m_zapytaniaOPlik[0].zapis);
        QCOMPARE(m_zapytaniaOPlik[0].proponowany, QStringLiteral("Nowy"));
    }
    // Closing the window asks the same question and stops the same way.
    okno->dokument().OznaczZmiany();
    m_odpowiedzi = {odpowiedz};
    m_pliki = {plik.isEmpty() || plik == "!" ? sciezka : sciezka + "2"};
    const bool zamkniete = okno->close();
    QCOMPARE(zamkniete, odpowiedz == TDM::WynikNie || (odpowiedz == TDM::WynikTak && zapisany));
    m_odpowiedzi = {TDM::WynikNie};
    okno->close();
}

void TestForm1VELM::zapisDokumentuBezPliku() {
    // A file named "Nowy" in the current folder does not make a new document's Save write it.
    const QString przed = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(zapiszPlik(m_dir.filePath("Nowy"), "nie ruszać"));
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    okno->dokument().OznaczZmiany();
    QVERIFY(!okno.program().kontroler.Zapisz()); // Save As offered, and cancelled
    QDir::setCurrent(przed);
    QCOMPARE(m_zapytaniaOPlik.size(), 1);
    QCOMPARE(czytajPlik(m_dir.filePath("Nowy")), QByteArray("nie ruszać"));
    QVERIFY(okno->dokument().Zmiany());
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::otwarcieIZapisPliku() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    const QString plik = m_dir.filePath("otwarty.velm");
    QVERIFY(zapiszPlik(plik, "[Dane]\r\nWzorURL=about:blank\r\nZoom=15\r\nPunktow=1\r\n"
                             "[Punkty]\r\nP01=R;10;20;52\xB0"
                             "0'1.00\";20\xB0"
                             "0'1.00\";x\r\n"));
    m_pliki = {plik};
    akcja(okno.get(), "aOtworz")->trigger();
    QCOMPARE(okno->dokument().NazwaPliku(), plik);
    QCOMPARE(okno->dokument().Zoom(), 15);
    QCOMPARE(poleZoomu(okno.get())->value(), 15);
    QCOMPARE(okno->windowTitle(), QStringLiteral("otwarty.velm  -  Orvello  []"));
    QVERIFY(akcja(okno.get(), "aZapiszJPG")->isEnabled());
    // Save writes the opened file in place, without a dialog.
    okno->dokument().UstawZoom(16);
    okno->dokument().OznaczZmiany();
    QVERIFY(akcja(okno.get(), "aZapisz")->isEnabled());
    akcja(okno.get(), "aZapisz")->trigger();
    QCOMPARE(m_zapytaniaOPlik.size(), 1);
    QCOMPARE(IniFile(plik).czytajInt("Dane", "Zoom", 0), 16);
    QVERIFY(!akcja(okno.get(), "aZapisz")->isEnabled());
    QVERIFY(!okno->windowTitle().startsWith(u'*'));
    // A file deleted since it was opened is saved through Save As.
    QVERIFY(QFile::remove(plik));
    okno->dokument().OznaczZmiany();
    m_pliki = {plik};
    QVERIFY(okno.program().kontroler.Zapisz());
    QCOMPARE(m_zapytaniaOPlik.size(), 2);
    QVERIFY(m_zapytaniaOPlik[1].zapis);
    QVERIFY(QFile::exists(plik));
    // Open, No, then a cancelled file dialog: the document is kept and still changed.
    okno->dokument().OznaczZmiany();
    m_odpowiedzi = {TDM::WynikNie};
    m_pliki = {QString()};
    akcja(okno.get(), "aOtworz")->trigger();
    QVERIFY(okno->dokument().Zmiany());
    QCOMPARE(okno->dokument().NazwaPliku(), plik);
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::parametryWiersza() {
    const QString a = m_dir.filePath("pierwszy.velm");
    const QString b = m_dir.filePath("drugi.velm");
    QVERIFY(zapiszPlik(a, "[Dane]\r\nWzorURL=about:blank\r\nZoom=12\r\n"));
    QVERIFY(zapiszPlik(b, "[Dane]\r\nWzorURL=about:blank\r\nZoom=14\r\n"));
    {
        auto okno = otworz({a, m_dir.filePath("nie-ma-takiego"), b});
        QVERIFY(okno);
        QCOMPARE(okno->dokument().NazwaPliku(), b); // the last one stays open
        QCOMPARE(okno->dokument().Zoom(), 14);
        QVERIFY(!okno->dokument().Zmiany());
    }
    {
        auto okno = otworz({m_dir.path(), QStringLiteral("--cokolwiek")});
        QVERIFY(okno);
        przegladarka(okno.get())->stop();
        QCOMPARE(okno->dokument().NazwaPliku(), QStringLiteral("Nowy"));
        QVERIFY(m_bledy.isEmpty());
    }
    // A file that is no project is refused, and the window starts as New leaves it: the map of
    // the settings at their zoom, not a document with no address.
    const QString obraz = m_dir.filePath("obraz.velm");
    QVERIFY(zapiszPlik(obraz, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    auto okno = otworz({obraz});
    QVERIFY(okno);
    przegladarka(okno.get())->stop();
    QCOMPARE(m_bledy.size(), 1);
    QCOMPARE(m_bledy[0].kod, QStringLiteral("Błąd: U1.OP.439"));
    QVERIFY2(m_bledy[0].tresc.contains(obraz), qPrintable(m_bledy[0].tresc));
    const Ustawienia &u = okno.program().konfiguracja.Opcje;
    QCOMPARE(okno->dokument().NazwaPliku(), QStringLiteral("Nowy"));
    QCOMPARE(okno->dokument().WzorURL(), u.DefMapaURL);
    QVERIFY(!okno->dokument().WzorURL().isEmpty());
    QCOMPARE(okno->dokument().Zoom(), u.DefZoom);
}

// Locking captures the browser area: the document keeps the raw capture of the view's size, the
// sheet shows a copy with a black outline and the frame; the lock button's checked state is the
// stage's, whatever the click toggled. Unlocking returns to the live map.
// The centre of the pixels of one colour (red or blue well above the other channels), weighted
// by how strongly they have it, in the convention of the sheet (pixel i has its centre at i).
static QPointF srodekKoloru(const QImage &obraz, bool czerwony) {
    double sx = 0, sy = 0, suma = 0;
    for (int y = 0; y < obraz.height(); ++y) {
        const QRgb *linia = reinterpret_cast<const QRgb *>(obraz.constScanLine(y));
        for (int x = 0; x < obraz.width(); ++x) {
            const int k = czerwony ? qRed(linia[x]) : qBlue(linia[x]);
            const int inne = czerwony ? std::max(qGreen(linia[x]), qBlue(linia[x]))
                                      : std::max(qGreen(linia[x]), qRed(linia[x]));
            const double waga = std::max(0, k - inne);
            sx += waga * x;
            sy += waga * y;
            suma += waga;
        }
    }
    return suma > 0 ? QPointF(sx / suma, sy / suma) : QPointF(-1, -1);
}

// A page that draws marks at the Web Mercator pixels of known coordinates, captured as the user
// locks it (also at a screen scale of 150 %, see tst_form1velm_skala150): the scale check on
// the two marks finds zoom 17.
void TestForm1VELM::skalaKrzyzy() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->konfiguracja().Opcje.WebMercator = true;
    okno->dokument().UstawWzorURL(strona("krzyze.html") +
                                  "?lat=<latitude>&lon=<longitude>&z=<zoom>");
    const Nawigacje nawigacje(okno.get());
    QVERIFY(idzDoAdresuDokumentu(okno.get()));
    mapa(okno.get())->Potwierdz();
    QVERIFY(nawigacje.czekajNaKoniec(AdresDoNawigacji(okno->dokument().AdresMapy())));
    QTRY_VERIFY_WITH_TIMEOUT(przegladarka(okno.get())->title().startsWith("dpr "), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        srodekKoloru(przegladarka(okno.get())->grab().toImage(), false).x() >= 0, 10000);
    akcja(okno.get(), "aZablokuj")->trigger();
    QTRY_VERIFY(!okno->dokument().ZrzutWToku());
    QCOMPARE(okno->dokument().Etap(), 1);
    const Dokument &d = okno->dokument();
    QVERIFY(d.Georeferencja.WebMercator);
    const QImage arkusz = d.ObrazArkusza().convertToFormat(QImage::Format_RGB32);
    const QPointF czerwony = srodekKoloru(arkusz, true);
    const QPointF niebieski = srodekKoloru(arkusz, false);
    QVERIFY(czerwony.x() >= 0 && niebieski.x() >= 0);
    const double fi = NaStopnie(d.WspolN());
    const double lambda = NaStopnie(d.WspolE());
    const WynikSkali w = SprawdzSkale(czerwony, fi + 0.001, lambda - 0.002, niebieski, fi - 0.001,
                                      lambda + 0.002, d.Projekcja().W());
    QVERIFY(w.Wazny);
    qInfo("%s: red at (%.2f, %.2f), blue at (%.2f, %.2f), zoom %.4f, axes %.4f",
          qPrintable(przegladarka(okno.get())->title()), czerwony.x(), czerwony.y(), niebieski.x(),
          niebieski.y(), w.Zoom, w.Anizotropia);
    QVERIFY2(std::fabs(w.Zoom - 17.0) <= 0.002, qPrintable(QString::number(w.Zoom, 'f', 4)));
    QVERIFY2(w.Przyczyna.isEmpty(), qPrintable(w.Przyczyna));
    // The marks lie where the sheet's own projection puts their coordinates.
    const QPointF r = d.Projekcja().NaPiksel(fi + 0.001, lambda - 0.002);
    QVERIFY2(std::hypot(r.x() - czerwony.x(), r.y() - czerwony.y()) < 1.0,
             qPrintable(QStringLiteral("%1, %2").arg(r.x()).arg(r.y())));
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::zablokujIPrzytnij() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(strona("kolory.html") + "?z=<zoom>");
    QSignalSpy wczytana(przegladarka(okno.get()), &QWebEngineView::loadFinished);
    const Nawigacje nawigacje(okno.get());
    QVERIFY(idzDoAdresuDokumentu(okno.get()));
    mapa(okno.get())->Potwierdz();
    // The page loaded, then its first frame painted: what a capture takes from then on is it.
    QVERIFY(nawigacje.czekajNaKoniec(AdresDoNawigacji(okno->dokument().AdresMapy())));
    QVERIFY(!wczytana.isEmpty());
    QVERIFY(wczytana.last().at(0).toBool());
    QTRY_COMPARE_WITH_TIMEOUT(pokazujeKolory(przegladarka(okno.get())->grab().toImage()), QString(),
                              10000);
    QAction *zablokuj = akcja(okno.get(), "aZablokuj");
    QVERIFY(zablokuj->isEnabled());
    QVERIFY(!zablokuj->isChecked());
    zablokuj->trigger();
    QCOMPARE(okno->dokument().Etap(), 1);
    QVERIFY(zablokuj->isChecked());
    QVERIFY(!zablokuj->isEnabled()); // while the capture is under way
    QTRY_VERIFY(!okno->dokument().ZrzutWToku());
    QVERIFY(zablokuj->isEnabled());
    const QImage arkusz = okno->dokument().ObrazArkusza();
    QCOMPARE(arkusz.size(), przegladarka(okno.get())->size());
    const QImage pokazany = obszar(okno.get())->pokazanyObraz();
    QCOMPARE(pokazany.size(), arkusz.size());
    QCOMPARE(pokazany.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(pokazany.pixel(pokazany.width() - 1, pokazany.height() / 2), qRgb(0, 0, 0));
    QVERIFY(arkusz.pixel(0, 0) != qRgb(0, 0, 0)); // the document's picture has no outline
    QCOMPARE(pokazujeKolory(arkusz), QString());  // and it is the page that was loaded
    QVERIFY(obszar(okno.get())->ramkaWidoczna());
    QVERIFY(okno->dokument().Zmiany());

    // Crop to a frame 100 pixels in from the left: stage 2, the sheet 100 pixels narrower.
    okno->konfiguracja().Opcje.Marginesy = QMargins(100, 0, 0, 0);
    akcja(okno.get(), "aPrzytnij")->trigger();
    QCOMPARE(okno->dokument().Etap(), 2);
    QCOMPARE(okno->dokument().ObrazArkusza().width(), arkusz.width() - 100);
    QVERIFY(!obszar(okno.get())->ramkaWidoczna());
    QVERIFY(akcja(okno.get(), "aPunktyEM")->isEnabled());
    QCOMPARE(okno->focusWidget(), obszar(okno.get())); // the crop button is gone: keys go on

    zablokuj->trigger(); // unlock
    QCOMPARE(okno->dokument().Etap(), 0);
    QVERIFY(!zablokuj->isChecked());
    przegladarka(okno.get())->stop();
    m_odpowiedzi = {TDM::WynikNie};
}

// A project saved at stage 1 opens with the frame at the margins of the settings, and they are
// what the settings keep at close; so after New from such a project.
void TestForm1VELM::etap1ZachowujeMarginesy_data() {
    QTest::addColumn<QString>("jak");
    QTest::newRow("from the command line") << "argument";
    QTest::newRow("from the menu") << "menu";
    QTest::newRow("New after it") << "nowy";
}

void TestForm1VELM::etap1ZachowujeMarginesy() {
    QFETCH(QString, jak);
    QVERIFY(zapiszPlik(plikUstawien(), "[Ramka]\r\nMarginesy=100;50;150;80\r\n"));
    const QString plik = m_dir.filePath("etap1.velm");
    QVERIFY(zapiszProjektArkusza(plik, 1, QSize(800, 600)));
    auto okno = otworz(jak == "menu" ? QStringList() : QStringList{plik});
    QVERIFY(okno);
    if (jak == "menu") {
        przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
        m_pliki = {plik};
        akcja(okno.get(), "aOtworz")->trigger();
    }
    QCOMPARE(okno->dokument().Etap(), 1);
    const QMargins zapisane(100, 50, 150, 80);
    QVERIFY(obszar(okno.get())->ramkaWidoczna());
    QCOMPARE(obszar(okno.get())->Marginesy(), zapisane);
    QCOMPARE(obszar(okno.get())->Shape4()->geometry(),
             obszar(okno.get())->Image1()->geometry() - zapisane);
    if (jak == "nowy") {
        akcja(okno.get(), "aNowy")->trigger();
        QCOMPARE(okno->dokument().Etap(), 0);
        QVERIFY(!obszar(okno.get())->ramkaWidoczna());
        // The project needed no browser; the live map of New brings it.
        QTRY_VERIFY_WITH_TIMEOUT(przegladarka(okno.get()) != nullptr, 10000);
        przegladarka(okno.get())->stop();
        przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    }
    QVERIFY(okno->close());
    QCOMPARE(IniFile(plikUstawien()).czytajTekst("Ramka", "Marginesy"),
             QStringLiteral("100;50;150;80"));
}

// A late report of an address the browser has left since (a load abandoned for the pop-up's)
// neither takes the lock away nor puts the old address back in the box.
void TestForm1VELM::adresZeZdarzenia() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(strona("stala.html") + "?z=<zoom>");
    akcja(okno.get(), "aPunktRef")->trigger();
    const Nawigacje nawigacje(okno.get());
    QTest::keyClick(pole(okno.get(), "AdvEdit3"), Qt::Key_Return);
    const QString zbudowany = strona("stala.html") + "?z=17";
    QVERIFY(nawigacje.czekajNaKoniec(zbudowany));
    QVERIFY(mapa(okno.get())->stan().NaWsp);
    // The window hears of address changes through the event loop: the report is delivered
    // before the checks.
    emit przegladarka(okno.get())->urlChanged(QUrl(strona("przesuwa.html")));
    QCoreApplication::sendPostedEvents(okno.get(), QEvent::MetaCall);
    QVERIFY(mapa(okno.get())->stan().NaWsp);
    QCOMPARE(pole(okno.get(), "AdvEdit1")->text(), zbudowany);
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::tekstySieMieszcza() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    okno->dokument().UstawWspolrzedne({89, 59, 59.99f}, {179, 59, 59.99f});
    QImage arkusz(300, 200, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    okno->dokument().UstawArkusz(2, arkusz); // the reference point text shows from stage 1 on
    QVERIFY(pole(okno.get(), "AdvEdit2")->text().startsWith(QStringLiteral("N ")));
    QCOMPARE(tekstyUciete(pole(okno.get(), "AdvEdit2")->parentWidget(), {"AdvEdit1"}), QString());
    akcja(okno.get(), "aPunktRef")->setEnabled(true);
    akcja(okno.get(), "aPunktRef")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(popup(okno.get())));
    QCOMPARE(tekstyUciete(popup(okno.get())), QString());
    popup(okno.get())->hide();
    okno->dokument().UstawArkusz(0, arkusz);
}

// An opened stage-2 project: the drawn sheet, the info balloon, a manual point by the pop-up menu
// and the picture export.
// The pop-up and the address box follow the document's reference point, zoom and template,
// whoever changes them (the sheet from a service, the options), with no call to show them.
void TestForm1VELM::polozenieZDokumentu() {
    auto okno = otworz();
    QVERIFY(okno);
    Dokument &d = okno->dokument();
    {
        const Dokument::ZmianaPolozenia jednaZmiana(d);
        d.UstawWzorURL(QStringLiteral("about:blank#<latitude>,<longitude>,<zoom>"));
        d.UstawWspolrzedne({50, 3, 4.5f}, {19, 56, 7.25f});
        d.UstawZoom(15);
    }
    QCOMPARE(pole(okno.get(), "AdvEdit3")->text(), QStringLiteral("50"));
    QCOMPARE(pole(okno.get(), "AdvEdit4")->text(), QStringLiteral("3"));
    QCOMPARE(pole(okno.get(), "AdvEdit7")->text(), QStringLiteral("56"));
    QCOMPARE(poleZoomu(okno.get())->value(), 15);
    QCOMPARE(pole(okno.get(), "AdvEdit1")->text(), okno->dokument().AdresMapy());
    QVERIFY(pole(okno.get(), "AdvEdit1")->text().startsWith(QStringLiteral("about:blank#50.05")));
    m_odpowiedzi = {TDM::WynikNie};
}

// While the points window is open the sheet follows the points as they are typed and undone.
void TestForm1VELM::arkuszZaPunktami() {
    const QString plik = m_dir.filePath("zywy.velm");
    QVERIFY(zapiszProjektArkusza(plik, 2, QSize(600, 400)));
    auto okno = otworz({plik});
    QVERIFY(okno);
    const QImage przed = obszar(okno.get())->pokazanyObraz();
    QCOMPARE(przed.size(), QSize(600, 400));
    ZamykaczModalny punkty([&](QWidget *w) -> QString {
        WYMAGAJ(w == &okno->PunktyEM());
        ModelPunktow *m = okno->PunktyEM().punkty();
        const int w0 = m->rowCount() - 1;
        m->setData(m->index(w0, ModelPunktow::kTyp), "W");
        m->setData(m->index(w0, ModelPunktow::kAzymut), "90");
        m->setData(m->index(w0, ModelPunktow::kDystans), "100");
        m->PrzeliczWiersz(w0);
        WYMAGAJ(
            QTest::qWaitFor([&] { return obszar(okno.get())->pokazanyObraz() != przed; }, 5000));
        while (m->Cofanie().canUndo())
            m->Cofanie().undo();
        WYMAGAJ(m->WierszePunktow().isEmpty());
        WYMAGAJ(
            QTest::qWaitFor([&] { return obszar(okno.get())->pokazanyObraz() == przed; }, 5000));
        w->close();
        return {};
    });
    akcja(okno.get(), "aPunktyEM")->trigger();
    QVERIFY2(punkty.ok(), punkty.blad());
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::arkuszNaEtapie2() {
    const QString plik = m_dir.filePath("arkusz.velm");
    QVERIFY(zapiszProjektArkusza(plik, 2, QSize(600, 400), {{90, 100}}));
    auto okno = otworz({plik});
    QVERIFY(okno);
    TForm_PunktReczny &reczny = okno->PunktReczny();
    QCOMPARE(okno->dokument().Etap(), 2);
    const QImage pokazany = obszar(okno.get())->pokazanyObraz();
    QCOMPARE(pokazany.size(), QSize(600, 400));
    QVERIFY(pokazany != okno->dokument().ObrazArkusza()); // drawn on: rays, markers, labels

    // A left click on the centre with the info switched on shows the centre's data.
    QWidget *obraz = obszar(okno.get())->Image1();
    QTest::mouseClick(obraz, Qt::LeftButton, {}, QPoint(300, 200));
    QVERIFY(obszar(okno.get())->BalloonHint1()->isVisible());
    QVERIFY2(
        obszar(okno.get())->BalloonHint1()->text().startsWith("Azymut:  180 \r\nDystans: 0 \r\n"),
        qPrintable(obszar(okno.get())->BalloonHint1()->text()));
    // Then the national grids, PL-2000 in the project's zone.
    const QString strefa = QString::number(okno->dokument().StrefaPL2000());
    QVERIFY2(
        QRegularExpression(QStringLiteral(" \r\nPL-1992: x = \\d+\\.\\d\\d m, y = \\d+\\.\\d\\d m "
                                          "\r\nPL-2000 strefa %1: x = \\d+\\.\\d\\d m, "
                                          "y = \\d+\\.\\d\\d m$")
                               .arg(strefa))
            .match(obszar(okno.get())->BalloonHint1()->text())
            .hasMatch(),
        qPrintable(obszar(okno.get())->BalloonHint1()->text()));
    QTest::keyClick(okno.get(), Qt::Key_Escape);
    QVERIFY(!obszar(okno.get())->BalloonHint1()->isVisible());

    // A manual point where the pointer last was, through the dialog.
    QTest::mouseMove(obraz, QPoint(300, 100));
    QTest::mouseClick(obraz, Qt::MiddleButton, {}, QPoint(300, 100));
    ZamykaczModalny dialog([&reczny](QWidget *w) -> QString {
        WYMAGAJ(w == &reczny);
        WYMAGAJ(reczny.AdvEdit1->text() == QStringLiteral("0"));
        reczny.AdvEdit9->setText(QStringLiteral("na północ"));
        reczny.btnOK->click();
        return {};
    });
    akcja(okno.get(), "aDodajPunktReczny")->trigger();
    QVERIFY2(dialog.ok(), dialog.blad());
    QCOMPARE(okno->dokument().Punkty().LiczbaPunktow(), 2);
    QVERIFY(okno->dokument().Zmiany());
    // The point is one step of the points' history, undone and redone from the main window's
    // "Edycja": undone, the document is as opened.
    QAction *cofnij = akcja(okno.get(), "aCofnij");
    QAction *ponow = akcja(okno.get(), "aPonow");
    QCOMPARE(cofnij->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(ponow->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                  QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    QVERIFY(cofnij->isEnabled());
    QVERIFY(!ponow->isEnabled());
    cofnij->trigger();
    QCOMPARE(okno->dokument().Punkty().LiczbaPunktow(), 1);
    QVERIFY(!okno->dokument().Zmiany());
    QVERIFY(ponow->isEnabled());
    ponow->trigger();
    QCOMPARE(okno->dokument().Punkty().LiczbaPunktow(), 2);
    QVERIFY(okno->dokument().Zmiany());

    // The sheet's menu copies the spot of the right click, as the balloon shows it.
    QVERIFY(element<QMenu>(okno.get(), "popmenuImage1")
                ->actions()
                .contains(akcja(okno.get(), "aKopiujWspolrzedne")));
    akcja(okno.get(), "aKopiujWspolrzedne")->trigger();
    const QString dziesietnie = QGuiApplication::clipboard()->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^52\\.00\\d{5}, 20\\.0000000$"))
                 .match(dziesietnie)
                 .hasMatch(),
             qPrintable(dziesietnie));
    akcja(okno.get(), "aKopiujWspolrzedneDMS")->trigger();
    QVERIFY2(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("N 52°0'")),
             qPrintable(QGuiApplication::clipboard()->text()));
    // The grids' lines have an action of their own: the decimal text stays as phones read it.
    QVERIFY(element<QMenu>(okno.get(), "popmenuImage1")
                ->actions()
                .contains(akcja(okno.get(), "aKopiujWspolrzedneUkladow")));
    akcja(okno.get(), "aKopiujWspolrzedneUkladow")->trigger();
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^PL-1992: x = 4\\d{5}\\.\\d\\d m, y = 5\\d{5}\\.\\d\\d m\n"
                                "PL-2000 strefa %1: x = \\d{7}\\.\\d\\d m, "
                                "y = %1\\d{6}\\.\\d\\d m$")
                     .arg(strefa))
                 .match(QGuiApplication::clipboard()->text())
                 .hasMatch(),
             qPrintable(QGuiApplication::clipboard()->text()));

    // The export: the drawn sheet at its size; the extension is remembered.
    const QString jpg = m_dir.filePath("mapa.JPG");
    m_pliki = {jpg};
    akcja(okno.get(), "aZapiszJPG")->trigger();
    QCOMPARE(m_zapytaniaOPlik.last().proponowany, QStringLiteral("arkusz_Export.jpg"));
    QCOMPARE(QImage(jpg).size(), QSize(600, 400));
    QCOMPARE(okno->konfiguracja().Opcje.SD2DefExt, QStringLiteral(".jpg"));
    QVERIFY2(okno->statusBar()->currentMessage().contains("Zapisano obraz arkusza: " + jpg),
             qPrintable(okno->statusBar()->currentMessage()));
    // A PNG next: the filters keep their order, the remembered type is the one preselected.
    const QString filtryJpg = m_zapytaniaOPlik.last().filtr;
    QVERIFY(m_zapytaniaOPlik.last().wybranyFiltr.contains("*.jpg"));
    m_pliki = {m_dir.filePath("mapa.png")};
    akcja(okno.get(), "aZapiszJPG")->trigger();
    QVERIFY(QFile::exists(m_dir.filePath("mapa.png")));
    m_pliki = {QString()};
    akcja(okno.get(), "aZapiszJPG")->trigger(); // cancelled
    QCOMPARE(m_zapytaniaOPlik.last().filtr, filtryJpg);
    QVERIFY(m_zapytaniaOPlik.last().wybranyFiltr.contains("*.png"));
    m_pliki = {m_dir.filePath("mapa.bmp")};
    akcja(okno.get(), "aZapiszJPG")->trigger();
    QVERIFY(!QFile::exists(m_dir.filePath("mapa.bmp")));
    m_odpowiedzi = {TDM::WynikNie};
}

// The address box is the user's to edit: a zoom changed there and navigated to is not the
// document's map any more, and the lock goes off with a reason in the status bar.
void TestForm1VELM::adresEdytowanyRecznie() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(strona("stala.html") + "?z=<zoom>");
    akcja(okno.get(), "aPunktRef")->trigger();
    const Nawigacje nawigacje(okno.get());
    QTest::keyClick(pole(okno.get(), "AdvEdit3"), Qt::Key_Return);
    QVERIFY(nawigacje.czekajNaKoniec(strona("stala.html") + "?z=17"));
    QVERIFY(akcja(okno.get(), "aZablokuj")->isEnabled());
    auto *podpowiedz = okno->findChild<QLabel *>(QStringLiteral("lblPodpowiedz"));
    QVERIFY(podpowiedz);
    QCOMPARE(podpowiedz->text(), QString());

    pole(okno.get(), "AdvEdit1")->setText(strona("stala.html") + "?z=16");
    QTest::keyClick(pole(okno.get(), "AdvEdit1"), Qt::Key_Return);
    // The browser's report of the new address takes the lock away (it stayed on before).
    QTRY_VERIFY_WITH_TIMEOUT(!mapa(okno.get())->stan().NaWsp, 20000);
    QVERIFY(przegladarka(okno.get())->url().toString().endsWith("z=16"));
    QVERIFY(!akcja(okno.get(), "aZablokuj")->isEnabled());
    QVERIFY2(podpowiedz->text().contains("punkt referencyjny"), qPrintable(podpowiedz->text()));
    m_odpowiedzi = {TDM::WynikNie};
}

// A page that failed to load shows the browser's error page: nothing to lock, and the status bar
// says why. The address is one no server answers (a local port that refuses).
void TestForm1VELM::nieudaneWczytanie() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(QStringLiteral("http://127.0.0.1:1/?z=<zoom>"));
    QSignalSpy wczytana(przegladarka(okno.get()), &QWebEngineView::loadFinished);
    akcja(okno.get(), "aPunktRef")->trigger();
    const Nawigacje nawigacje(okno.get());
    QTest::keyClick(pole(okno.get(), "AdvEdit3"), Qt::Key_Return);
    QVERIFY(nawigacje.czekajNaKoniec(QStringLiteral("http://127.0.0.1:1/?z=17")));
    QVERIFY(!wczytana.isEmpty());
    QVERIFY(!wczytana.last().at(0).toBool());
    QVERIFY(!akcja(okno.get(), "aZablokuj")->isEnabled());
    auto *podpowiedz = okno->findChild<QLabel *>(QStringLiteral("lblPodpowiedz"));
    QVERIFY(podpowiedz);
    QVERIFY2(podpowiedz->text().contains("nie wczytała"), qPrintable(podpowiedz->text()));
    m_odpowiedzi = {TDM::WynikNie};
}

// A project reopened at its cropped sheet and unlocked goes back to its own map; once that is
// shown the map may be locked again without the pop-up.
void TestForm1VELM::odblokowanieOtwartego() {
    const QString plik = m_dir.filePath("zablokowany.velm");
    {
        Konfiguracja k;
        Dokument d(k);
        d.NowyProjekt();
        d.UstawWzorURL(strona("stala.html") + "?z=<zoom>");
        QImage obraz(200, 150, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        d.UstawArkusz(2, obraz);
        QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    }
    auto okno = otworz({plik});
    QVERIFY(okno);
    QCOMPARE(okno->dokument().Etap(), 2);
    QVERIFY(!mapa(okno.get())->stan().NaWsp);
    const Nawigacje nawigacje(okno.get());
    akcja(okno.get(), "aZablokuj")->trigger(); // unlock
    QCOMPARE(okno->dokument().Etap(), 0);
    // The browser, not needed for the sheet, comes now.
    QVERIFY(nawigacje.czekajNaKoniec(strona("stala.html") + "?z=17"));
    QVERIFY(mapa(okno.get())->stan().NaWsp);
    QVERIFY(akcja(okno.get(), "aZablokuj")->isEnabled());
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::zoomSpozaZakresu_data() {
    QTest::addColumn<QString>("wpisany");
    QTest::addColumn<int>("zoom");   // what the document gets
    QTest::addColumn<bool>("uwaga"); // the status bar says it was brought into range
    // The default scale table runs from 10 to 20.
    QTest::newRow("too big: the largest, said") << "25" << 20 << true;
    QTest::newRow("too small: the smallest, said") << "3" << 10 << true;
    QTest::newRow("in range: as typed") << "12" << 12 << false;
}

// A zoom typed out of range is neither cut to its first digit nor dropped for the old value: the
// box shows the zoom that is used and the status bar says why.
void TestForm1VELM::zoomSpozaZakresu() {
    QFETCH(QString, wpisany);
    auto okno = otworz();
    QVERIFY(okno);
    okno->dokument().UstawWzorURL(QStringLiteral("about:blank#<zoom>"));
    akcja(okno.get(), "aPunktRef")->trigger();
    poleZoomu(okno.get())->setFocus();
    poleZoomu(okno.get())->selectAll();
    QTest::keyClicks(poleZoomu(okno.get()), wpisany);
    QCOMPARE(poleZoomu(okno.get())->text(), wpisany); // every digit shows as typed
    QTest::keyClick(poleZoomu(okno.get()), Qt::Key_Return);
    QVERIFY(!popup(okno.get())->isVisible());
    QTEST(okno->dokument().Zoom(), "zoom");
    QCOMPARE(poleZoomu(okno.get())->text(), QString::number(okno->dokument().Zoom()));
    QFETCH(bool, uwaga);
    QCOMPARE(okno->statusBar()->currentMessage().contains("spoza tabeli skal"), uwaga);
    // On its way back to the map the pointer crosses a tool button: its tip shows over the note,
    // which is there again once the pointer has left.
    auto *pasek = okno->findChild<QToolBar *>(QStringLiteral("AdvPanel1"));
    QVERIFY(pasek);
    QToolButton *przycisk = nullptr;
    for (QToolButton *b : pasek->findChildren<QToolButton *>()) {
        if (!przycisk && b->isVisible() && !b->statusTip().isEmpty())
            przycisk = b;
    }
    QVERIFY(przycisk);
    QTest::mouseMove(przycisk, przycisk->rect().center());
    QTRY_COMPARE(okno->statusBar()->currentMessage(), przycisk->statusTip());
    QTest::mouseMove(okno->centralWidget(), okno->centralWidget()->rect().center());
    QTRY_COMPARE(okno->statusBar()->currentMessage().contains("spoza tabeli skal"), uwaga);
    przegladarka(okno.get())->stop();
    m_odpowiedzi = {TDM::WynikNie};
}

// Escape leaves the pop-up as if nothing had been typed: the document keeps its coordinates and
// the next opening shows them, not the abandoned text.
void TestForm1VELM::escapeWPopupie() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    akcja(okno.get(), "aPunktRef")->trigger();
    QVERIFY(popup(okno.get())->isVisible());
    pole(okno.get(), "AdvEdit3")->setText("10");
    poleZoomu(okno.get())->setValue(12);
    QTest::keyClick(pole(okno.get(), "AdvEdit3"), Qt::Key_Escape);
    QVERIFY(!popup(okno.get())->isVisible());
    QCOMPARE(okno->dokument().Zoom(), 17);
    QVERIFY(!okno->dokument().Zmiany());
    akcja(okno.get(), "aPunktRef")->trigger();
    QCOMPARE(pole(okno.get(), "AdvEdit3")->text(), QStringLiteral("52"));
    QCOMPARE(poleZoomu(okno.get())->value(), 17);
    QTest::keyClick(poleZoomu(okno.get()), Qt::Key_Escape);
    QVERIFY(!popup(okno.get())->isVisible());
}

// The keys of a desktop program: Save, Save As, Quit, the menus by Alt and F10, the tool bar by
// Tab.
void TestForm1VELM::klawiszeIMenu() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    QCOMPARE(akcja(okno.get(), "aZapisz")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(akcja(okno.get(), "aZapiszJako")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QStringList menu;
    for (QAction *a : okno->menuBar()->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"&Plik", "&Edycja", "&Widok", "Pu&nkty", "&Ustawienia", "Pomo&c"}));
    QMenu *plik = okno->menuBar()->actions().constFirst()->menu();
    QStringList pozycje;
    for (QAction *a : plik->actions())
        pozycje << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(pozycje,
             (QStringList{"&Nowy", "&Otwórz", "&Zapisz", "Zapisz &jako...", "-", "&Dane obiektu…",
                          "&Arkusz z usługi mapowej", "-", "Eksport do &PDF…", "Dr&ukuj…", "-",
                          "Ostatnio otwie&rane", "-", "Za&kończ"}));
    // The sheet view's zoom, with the keys of other programs' views.
    QStringList widok;
    for (QAction *a : okno->menuBar()->actions().at(2)->menu()->actions())
        widok << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(widok, (QStringList{"Po&większ", "P&omniejsz", "-", "&Dopasuj", "&100 %"}));
    QCOMPARE(akcja(okno.get(), "aPowieksz")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                  QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
    QCOMPARE(akcja(okno.get(), "aPomniejsz")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QCOMPARE(akcja(okno.get(), "aRzeczywisty")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    // Every entry of the menu bar, of each menu and of the sheet's menu has a mnemonic of its
    // own: no two of one menu share a letter.
    QList<std::pair<QString, QList<QAction *>>> menus{{"menu bar", okno->menuBar()->actions()}};
    for (QAction *a : okno->menuBar()->actions())
        menus.append({a->text(), a->menu()->actions()});
    menus.append({"sheet", element<QMenu>(okno.get(), "popmenuImage1")->actions()});
    for (const auto &[nazwa, akcje] : menus) {
        QSet<QChar> litery;
        for (QAction *a : akcje) {
            if (a->isSeparator())
                continue;
            const QString t = QString(a->text()).replace(QStringLiteral("&&"), QString());
            const qsizetype i = t.indexOf(u'&');
            QVERIFY2(i >= 0 && i + 1 < t.size() && t.indexOf(u'&', i + 1) < 0,
                     qPrintable(nazwa + QStringLiteral(": ") + a->text()));
            const QChar litera = t[i + 1].toLower();
            QVERIFY2(!litery.contains(litera),
                     qPrintable(nazwa + QStringLiteral(": ") + a->text()));
            litery.insert(litera);
        }
    }
    QCOMPARE(akcja(okno.get(), "aZakoncz")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    okno->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(okno.get()));
    QTest::keyClick(okno.get(), Qt::Key_F10);
    QTRY_VERIFY(okno->menuBar()->activeAction() != nullptr);
    QTest::keyClick(okno->menuBar(), Qt::Key_Escape);

    // Every tool button takes the focus from Tab.
    auto *pasek = okno->findChild<QToolBar *>(QStringLiteral("AdvPanel1"));
    QVERIFY(pasek);
    for (QToolButton *b : pasek->findChildren<QToolButton *>())
        QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(b->objectName()));

    // Ctrl+Q closes the window the same way as its caption button (nothing to save here).
    QTest::keyClick(okno.get(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!okno->isVisible());
}

// The sheet's view zooms from the keys and "Widok" while the sheet is in view: a view setting that
// changes nothing in the document, and a spot clicked at any zoom is the spot it is at 100 %.
void TestForm1VELM::widokArkusza() {
    auto okno = otworzArkuszAktywny(QStringLiteral("widok.velm"), QSize(2400, 1600));
    QVERIFY(okno);
    ObszarArkusza *arkusz = obszar(okno.get());
    for (const char *nazwa : {"aPowieksz", "aPomniejsz", "aDopasuj", "aRzeczywisty"})
        QVERIFY2(akcja(okno.get(), nazwa)->isEnabled(), nazwa);

    // The balloon of a spot clicked at 100 %, then at 50 % and 200 %, where the view shows it.
    const QPoint piksel(1501, 601);
    const auto dymek = [&]() -> QString {
        const QPoint widok = SkalaWidoku{arkusz->Powiekszenie()}.NaWidok(piksel);
        const QPoint wTresci = arkusz->Image1()->pos() + widok;
        arkusz->ensureVisible(wTresci.x(), wTresci.y());
        QTest::mouseClick(arkusz->Image1(), Qt::LeftButton, {}, widok);
        return arkusz->BalloonHint1()->isVisible() ? arkusz->BalloonHint1()->text() : QString();
    };
    const QString przy100 = dymek();
    QVERIFY2(przy100.startsWith(QStringLiteral("Azymut:")), qPrintable(przy100));
    QVERIFY(!przy100.startsWith(QStringLiteral("Azymut:  180 \r\nDystans: 0 ")));

    QTest::keyClick(okno.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(arkusz->Powiekszenie(), 0.67);
    QTest::keyClick(okno.get(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(arkusz->Powiekszenie(), 0.5);
    QCOMPARE(arkusz->Image1()->size(), QSize(1200, 800));
    QCOMPARE(dymek(), przy100);
    QTest::keyClick(okno.get(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(arkusz->Powiekszenie(), 0.67);
    QTest::keyClick(okno.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(arkusz->Powiekszenie(), 1.0);
    QTest::keyClick(okno.get(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(okno.get(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(arkusz->Powiekszenie(), 2.0);
    QCOMPARE(dymek(), przy100);

    // "Dopasuj": the whole sheet in the area.
    akcja(okno.get(), "aDopasuj")->trigger();
    const QRect widoczny(arkusz->viewport()->mapToGlobal(QPoint(0, 0)), arkusz->viewport()->size());
    const QRect pokazany(arkusz->Image1()->mapToGlobal(QPoint(0, 0)), arkusz->Image1()->size());
    QVERIFY(widoczny.contains(pokazany));
    QVERIFY(arkusz->Powiekszenie() < 1.0);
    QVERIFY(!okno->dokument().Zmiany());

    // At the live map the keys are not the sheet's.
    const double z = arkusz->Powiekszenie();
    QVERIFY(Odblokuj(okno->dokument()));
    for (const char *nazwa : {"aPowieksz", "aPomniejsz", "aDopasuj", "aRzeczywisty"})
        QVERIFY2(!akcja(okno.get(), nazwa)->isEnabled(), nazwa);
    QTest::keyClick(okno.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(arkusz->Powiekszenie(), z);
    m_odpowiedzi = {TDM::WynikNie};
}

// The sheet's menu without a mouse: with the focus on the sheet and the pointer never on it,
// Shift+F10 opens the menu at the reference pixel, the arrows and Enter pick a command, which
// works there as after a click on that pixel; Escape closes the menu.
void TestForm1VELM::menuArkuszaZKlawiatury() {
    auto okno = otworzArkuszAktywny(QStringLiteral("menu.velm"), QSize(600, 400));
    QVERIFY(okno);
    ObszarArkusza *arkusz = obszar(okno.get());
    arkusz->setFocus(Qt::TabFocusReason);
    QMenu *menu = element<QMenu>(okno.get(), "popmenuImage1");
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(arkusz, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), arkusz->Image1()->mapToGlobal(QPoint(300, 200)));
    // Down to "Kopiuj współrzędne (stopnie dziesiętne)", the third entry, and Enter.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), akcja(okno.get(), "aKopiujWspolrzedne"));
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    const QString zKlawiatury = QGuiApplication::clipboard()->text();
    QTest::mouseClick(arkusz->Image1(), Qt::LeftButton, {}, QPoint(300, 200));
    akcja(okno.get(), "aKopiujWspolrzedne")->trigger();
    QCOMPARE(zKlawiatury, QGuiApplication::clipboard()->text());

    QTest::keyClick(arkusz, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

// A project opened or saved goes to the head of "Ostatnio otwierane", which the settings keep;
// choosing an entry opens it, and one that has gone is dropped with a word.
void TestForm1VELM::ostatnioOtwierane() {
    const QString a = m_dir.filePath("ostatni_a.velm");
    const QString b = m_dir.filePath("ostatni_b.velm");
    QVERIFY(zapiszProjektArkusza(a, 0, QSize(10, 10)));
    {
        auto okno = otworz();
        QVERIFY(okno);
        przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
        QVERIFY(okno.program().kontroler.WczytajProjekt(a));
        przegladarka(okno.get())->stop();
        QVERIFY(okno.program().kontroler.ZapiszProjekt(b));
        const QString komunikat = okno->statusBar()->currentMessage();
        QVERIFY2(komunikat.contains(QStringLiteral("Zapisano projekt: ") + b),
                 qPrintable(komunikat));
        QCOMPARE(okno->konfiguracja().Opcje.Ostatnie, (QStringList{b, a}));
        QVERIFY(okno->close());
    }
    QCOMPARE(IniFile(plikUstawien()).czytajTekst("Ostatnie", "Plik2"), a);

    QVERIFY(QFile::remove(b));
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    auto *ostatnie = okno->findChild<QMenu *>(QStringLiteral("menuOstatnie"));
    QVERIFY(ostatnie);
    emit ostatnie->aboutToShow();
    QCOMPARE(ostatnie->actions().size(), 2);
    QCOMPARE(ostatnie->actions()[1]->text(), QStringLiteral("&2 ostatni_a.velm"));
    QList<ZapytanieKomunikatu> uwagi;
    m_dm->ustawOdpowiadacza([&](const ZapytanieKomunikatu &z) {
        uwagi << z;
        return int(TDM::WynikOK);
    });
    ostatnie->actions()[0]->trigger(); // b has gone
    QCOMPARE(uwagi.size(), 1);
    QVERIFY(uwagi[0].tresc.contains(b));
    QCOMPARE(okno->konfiguracja().Opcje.Ostatnie, QStringList{a});
    emit ostatnie->aboutToShow();
    ostatnie->actions()[0]->trigger();
    QCOMPARE(okno->dokument().NazwaPliku(), a);
    przegladarka(okno.get())->stop();
}

// Bounds stored on a bigger screen are brought onto this one.
void TestForm1VELM::oknoNaEkranie() {
    QVERIFY(zapiszPlik(plikUstawien(), "[Okno]\r\nStan=0\r\nOdLewej=2500\r\nOdGory=30\r\n"
                                       "Szer=3000\r\nWys=2000\r\n"));
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    const QRect ekran = okno->screen()->availableGeometry();
    QVERIFY2(ekran.contains(QRect(okno->pos(), okno->size())),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                            .arg(okno->x())
                            .arg(okno->y())
                            .arg(okno->width())
                            .arg(okno->height())
                            .arg(ekran.width())
                            .arg(ekran.height())));
}

// The live map's own menu is Polish and offers only what works here.
void TestForm1VELM::menuMapy() {
    auto okno = otworz();
    QVERIFY(okno);
    przegladarka(okno.get())->setUrl(QUrl(QStringLiteral("about:blank")));
    QCOMPARE(przegladarka(okno.get())->contextMenuPolicy(), Qt::CustomContextMenu);
    std::unique_ptr<QMenu> menu(mapa(okno.get())->Menu(okno.get()));
    QStringList napisy;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            napisy << a->text();
    }
    QCOMPARE(napisy, (QStringList{"Wstecz", "Dalej", "Odśwież", "Kopiuj", "Zaznacz wszystko"}));
}

// A project of the command line that cannot be opened is reported once the main window is on the
// screen, so that the message is not hidden behind it.
void TestForm1VELM::bladStartuNadOknem() {
    const QString zly = m_dir.filePath("zly.velm");
    QVERIFY(zapiszPlik(zly, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    QList<bool> oknoWidoczne;
    m_dm->ustawOdpowiadacza([&](const ZapytanieKomunikatu &) {
        bool widoczne = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *glowne = qobject_cast<TForm_1VELM *>(w))
                widoczne = glowne->windowHandle() && glowne->windowHandle()->isExposed();
        }
        oknoWidoczne << widoczne;
        return int(TDM::WynikOK);
    });
    auto okno = otworz({zly});
    QVERIFY(okno);
    przegladarka(okno.get())->stop();
    QCOMPARE(oknoWidoczne, QList<bool>{true});
}

// The status bar counts the points whose rays end at the sheet's edge, and says nothing when all
// lie on it.
void TestForm1VELM::punktyPozaArkuszem() {
    const QString plik = m_dir.filePath("poza.velm");
    QVERIFY(zapiszProjektArkusza(plik, 2, QSize(600, 400), {{90, 50}, {0, 90000}, {180, 90000}}));
    auto okno = otworz({plik});
    QVERIFY(okno);
    auto *poza = okno->findChild<QLabel *>(QStringLiteral("lblPozaArkuszem"));
    QVERIFY(poza);
    QCOMPARE(poza->text(), QStringLiteral("2 punkty poza arkuszem"));
    // The list is kept by azimuth: 0 and 180 (far) around 90 (near).
    QVERIFY(okno->dokument().Punkty().removeRows(2, 1));
    QVERIFY(okno->dokument().Punkty().removeRows(0, 1));
    // The sheet follows the points by itself.
    QTRY_COMPARE(poza->text(), QString());
    m_odpowiedzi = {TDM::WynikNie};
}

// The window is painted before the browser is made: a plain stand-in holds the map's place and
// the map's commands wait, the others do not; the browser follows at once, with the first page.
void TestForm1VELM::przegladarkaPoPierwszymMalowaniu() {
    Program program(*m_dm, m_folder, {}, m_folderPlikow);
    TForm_1VELM &okno = program.okno;
    auto *pasek = okno.findChild<QToolBar *>(QStringLiteral("AdvPanel1"));
    QVERIFY(pasek);
    struct Stan {
        bool przegladarka = true;
        QString widok;
        QStringList wlaczone;
    };
    std::optional<Stan> przyMalowaniu;
    PierwszeZdarzenie malowanie(pasek, QEvent::Paint, [&] {
        Stan st;
        st.przegladarka = przegladarka(&okno) || !okno.findChildren<QWebEngineView *>().isEmpty();
        st.widok = widokMapy(&okno) ? widokMapy(&okno)->objectName() : QString();
        for (QAction *a :
             {akcja(&okno, "aNawiguj"), akcja(&okno, "aPunktRef"), akcja(&okno, "aZablokuj"),
              akcja(&okno, "aNowy"), akcja(&okno, "aOtworz"), akcja(&okno, "aOpcje"),
              akcja(&okno, "aOProgramie")})
            if (a->isEnabled())
                st.wlaczone << a->objectName();
        przyMalowaniu = st;
    });
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QTRY_VERIFY(przyMalowaniu.has_value());
    QVERIFY(!przyMalowaniu->przegladarka);
    QCOMPARE(przyMalowaniu->widok, QStringLiteral("ZaslepkaMapy"));
    QCOMPARE(przyMalowaniu->wlaczone, QStringList({"aNowy", "aOtworz", "aOpcje", "aOProgramie"}));

    QTRY_VERIFY_WITH_TIMEOUT(przegladarka(&okno) != nullptr, 10000);
    QVERIFY(okno.startZakonczony());
    QCOMPARE(widokMapy(&okno), przegladarka(&okno));
    QTRY_VERIFY(!okno.findChild<QWidget *>(QStringLiteral("ZaslepkaMapy")));
    QCOMPARE(przegladarka(&okno)->url().toString(), okno.dokument().AdresMapy());
    QTRY_VERIFY_WITH_TIMEOUT(
        akcja(&okno, "aPunktRef")->isEnabled() && akcja(&okno, "aNawiguj")->isEnabled(), 20000);
    przegladarka(&okno)->stop();
    przegladarka(&okno)->setUrl(QUrl(QStringLiteral("about:blank")));
}

void TestForm1VELM::akcjePrzedPrzegladarka_data() {
    QTest::addColumn<QString>("akcja");
    QTest::addColumn<QByteArray>("klasa"); // of the dialog it opens; none: the file dialog
    QTest::newRow("About") << "aOProgramie" << QByteArray("TForm_OProgramie");
    QTest::newRow("options") << "aOpcje" << QByteArray("TForm_Opcje");
    QTest::newRow("open a project") << "aOtworz" << QByteArray();
}

// The start is over and the window on the screen, the browser not yet there: what needs no map
// works, and the browser, made meanwhile (under the dialog), does not get in its way.
void TestForm1VELM::akcjePrzedPrzegladarka() {
    QFETCH(QString, akcja);
    QFETCH(QByteArray, klasa);
    const QString plik = m_dir.filePath("przed.velm");
    QVERIFY(zapiszProjektArkusza(plik, 2, QSize(300, 200)));
    m_pliki = {plik};
    Program program(*m_dm, m_folder, {}, m_folderPlikow);
    TForm_1VELM &okno = program.okno;
    QAction *a = okno.findChild<QAction *>(akcja);
    QVERIFY(a);
    std::unique_ptr<ZamykaczModalny> zamykacz;
    if (!klasa.isEmpty())
        zamykacz = std::make_unique<ZamykaczModalny>([&](QWidget *d) {
            WYMAGAJ(d->inherits(klasa.constData()));
            WYMAGAJ(d->isVisible());
            d->close();
            return QString();
        });
    bool wykonana = false, bylaPrzegladarka = true, wlaczona = false;
    connect(&okno, &TForm_1VELM::wystartowal, &okno, [&] {
        bylaPrzegladarka = przegladarka(&okno) || !okno.findChildren<QWebEngineView *>().isEmpty();
        wlaczona = a->isEnabled();
        a->trigger();
        wykonana = true;
    });
    okno.show();
    QTRY_VERIFY_WITH_TIMEOUT(wykonana, 10000);
    QVERIFY(!bylaPrzegladarka);
    QVERIFY(wlaczona);
    if (zamykacz)
        QVERIFY2(zamykacz->ok(), zamykacz->blad());
    QVERIFY(m_bledy.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(przegladarka(&okno) != nullptr, 10000);
    przegladarka(&okno)->stop();
    if (klasa.isEmpty()) {
        QCOMPARE(m_zapytaniaOPlik.size(), 1);
        QCOMPARE(okno.dokument().NazwaPliku(), plik);
        QCOMPARE(okno.dokument().Etap(), 2);
        QCOMPARE(widokMapy(&okno), obszar(&okno));
    } else {
        QCOMPARE(dialogi(&okno, klasa.constData()).size(), 1);
        QCOMPARE(okno.dokument().Etap(), 0);
        QCOMPARE(widokMapy(&okno), przegladarka(&okno));
    }
    przegladarka(&okno)->setUrl(QUrl(QStringLiteral("about:blank")));
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::oknaPrzyPierwszymUzyciu_data() {
    QTest::addColumn<QString>("akcja");
    QTest::addColumn<QByteArray>("klasa");
    QTest::newRow("points window") << "aPunktyEM" << QByteArray("TForm_PunktyEM");
    QTest::newRow("options") << "aOpcje" << QByteArray("TForm_Opcje");
    QTest::newRow("About") << "aOProgramie" << QByteArray("TForm_OProgramie");
    QTest::newRow("manual point") << "aDodajPunktReczny" << QByteArray("TForm_PunktReczny");
    QTest::newRow("scale check") << "aSprawdzSkale" << QByteArray("TForm_SprawdzSkale");
}

// A dialog is built when it is first opened, and the same one opens the next time.
void TestForm1VELM::oknaPrzyPierwszymUzyciu() {
    QFETCH(QString, akcja);
    QFETCH(QByteArray, klasa);
    const QString plik = m_dir.filePath("okna.velm");
    QVERIFY(zapiszProjektArkusza(plik, 2, QSize(600, 400), {{90, 100}}));
    auto okno = otworz({plik});
    QVERIFY(okno);
    QVERIFY(okno->findChildren<QDialog *>().isEmpty());
    QAction *a = okno->findChild<QAction *>(akcja);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    QPointer<QDialog> pierwszy;
    for (int raz = 0; raz < 2; ++raz) {
        ZamykaczModalny zamykacz([&](QWidget *d) {
            WYMAGAJ(d->inherits(klasa.constData()));
            d->close();
            return QString();
        });
        a->trigger();
        QVERIFY2(zamykacz.ok(), zamykacz.blad());
        const QList<QDialog *> zbudowane = dialogi(okno.get(), klasa.constData());
        QCOMPARE(zbudowane.size(), 1);
        if (raz == 0)
            pierwszy = zbudowane[0];
        else
            QCOMPARE(zbudowane[0], pierwszy.data());
    }
    // The export window comes with the points window, whose "Eksport" opens it.
    QCOMPARE(dialogi(okno.get(), "TForm_EksportDoXLS").size(), klasa == "TForm_PunktyEM" ? 1 : 0);
    m_odpowiedzi = {TDM::WynikNie};
}

// A project saved at its sheet opens without the browser; the browser is made when the live map
// is wanted again, and goes to the document's address.
void TestForm1VELM::arkuszBezPrzegladarki() {
    const QString plik = m_dir.filePath("bez.velm");
    QVERIFY(zapiszProjektArkusza(plik, 2, QSize(600, 400), {{90, 100}}));
    auto okno = otworz({plik});
    QVERIFY(okno);
    QCOMPARE(okno->dokument().Etap(), 2);
    QCOMPARE(widokMapy(okno.get()), obszar(okno.get()));
    QCOMPARE(obszar(okno.get())->pokazanyObraz().size(), QSize(600, 400));
    QVERIFY(akcja(okno.get(), "aPunktyEM")->isEnabled());
    QVERIFY(akcja(okno.get(), "aZablokuj")->isEnabled());
    QTest::qWait(300); // a browser on its way would be there by now
    QVERIFY(!przegladarka(okno.get()));
    QVERIFY(okno->findChildren<QWebEngineView *>().isEmpty());

    akcja(okno.get(), "aZablokuj")->trigger(); // unlock: back to the live map
    QCOMPARE(okno->dokument().Etap(), 0);
    QVERIFY(!akcja(okno.get(), "aZablokuj")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(przegladarka(okno.get()) != nullptr, 10000);
    QCOMPARE(widokMapy(okno.get()), przegladarka(okno.get()));
    QCOMPARE(przegladarka(okno.get())->url(), QUrl(AdresDoNawigacji(okno->dokument().AdresMapy())));
    QTRY_VERIFY_WITH_TIMEOUT(akcja(okno.get(), "aPunktRef")->isEnabled(), 20000);
    m_odpowiedzi = {TDM::WynikNie};
}

// A copy of the program without its shipped files says so at its start, naming the folder it
// looked for, and its export names it again.
void TestForm1VELM::bezFolderuPlikow() {
    m_folderPlikow.clear();
    auto okno = otworz();
    QVERIFY(okno);
    const QString szukany =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/Pliki");
    QCOMPARE(m_komunikaty.size(), 1);
    QVERIFY2(m_komunikaty[0].tresc.contains(
                 QStringLiteral("brak folderu „%1” z plikami programu").arg(szukany)),
             qPrintable(m_komunikaty[0].tresc));
    QVERIFY(QString::fromUtf8(czytajPlik(Foldery::plikDziennika(m_folder))).contains(szukany));
    m_odpowiedzi = {TDM::WynikNie};
}

// A browser engine that cannot start here (root with its sandbox on): no browser is made, which
// would end the program, the user is told why once, and a sheet still comes from a service.
void TestForm1VELM::przegladarkaNiedostepna() {
    const QString powod = QStringLiteral("Przeglądarka mapy nie uruchamia się na koncie root.");
    auto okno = otworz({}, powod);
    QVERIFY(okno);
    QTRY_COMPARE(m_komunikaty.size(), 1);
    QCOMPARE(m_komunikaty[0].instrukcja, QStringLiteral("Mapa na żywo jest niedostępna"));
    QVERIFY2(m_komunikaty[0].tresc.startsWith(powod), qPrintable(m_komunikaty[0].tresc));
    QCOMPARE(m_komunikaty[0].ikona, int(TDM::IkonaOstrzezenie));
    QVERIFY(!przegladarka(okno.get()));
    QVERIFY(okno->findChildren<QWebEngineView *>().isEmpty());
    QVERIFY(QString::fromUtf8(czytajPlik(Foldery::plikDziennika(m_folder))).contains(powod));
    auto *podpowiedz = okno->findChild<QLabel *>(QStringLiteral("lblPodpowiedz"));
    QVERIFY(podpowiedz);
    QVERIFY2(podpowiedz->text().contains("Arkusz z usługi mapowej"),
             qPrintable(podpowiedz->text()));
    QVERIFY(akcja(okno.get(), "aArkuszZUslugi")->isEnabled());
    QVERIFY(!akcja(okno.get(), "aZablokuj")->isEnabled());
    QVERIFY(!akcja(okno.get(), "aNawiguj")->isEnabled());
    // Asked again (a new document navigates), it is not said again.
    akcja(okno.get(), "aNowy")->trigger();
    QTest::qWait(50); // the first one came 1 ms after it was asked for
    QCOMPARE(m_komunikaty.size(), 1);
    QVERIFY(!przegladarka(okno.get()));
}

void TestForm1VELM::zapisWToku_data() {
    QTest::addColumn<bool>("zamknij");  // the window is closed during the save
    QTest::addColumn<bool>("przekaz");  // a second copy hands over a project during the save
    QTest::addColumn<bool>("zmiana");   // the document changes during the save
    QTest::addColumn<int>("odpowiedz"); // to "Czy zapisać zmiany?", if it is asked
    QTest::addColumn<bool>("zamkniete");
    QTest::newRow("close: closes once saved, asking nothing")
        << true << false << false << int(TDM::WynikAnuluj) << true;
    QTest::newRow("close with changes left, No: closes")
        << true << false << true << int(TDM::WynikNie) << true;
    QTest::newRow("close with changes left, Cancel: stays")
        << true << false << true << int(TDM::WynikAnuluj) << false;
    QTest::newRow("handed-over project: opens once saved")
        << false << true << false << int(TDM::WynikNie) << false;
    QTest::newRow("close and handed-over project: closes, opens nothing")
        << true << true << false << int(TDM::WynikAnuluj) << true;
}

// A save keeps the event loop running while its file is written: a close from the window manager
// and files handed over by a second copy meanwhile must not ask, close or open under it, and are
// carried out once it is over.
void TestForm1VELM::zapisWToku() {
    QFETCH(bool, zamknij);
    QFETCH(bool, przekaz);
    QFETCH(bool, zmiana);
    QFETCH(int, odpowiedz);
    QFETCH(bool, zamkniete);
    auto okno = otworz();
    QVERIFY(okno);
    const QString drugi = m_dir.filePath("drugi.velm");
    QVERIFY(zapiszProjektArkusza(drugi, 0, QSize()));
    // A noisy sheet whose encoding is still running when the save starts.
    QImage obraz(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator los(7);
    for (int y = 0; y < obraz.height(); ++y) {
        auto *wiersz = reinterpret_cast<QRgb *>(obraz.scanLine(y));
        for (int x = 0; x < obraz.width(); ++x)
            wiersz[x] = 0xff000000u | los.generate();
    }
    okno->dokument().UstawArkusz(2, obraz);
    okno->dokument().UstawZoom(17);
    okno->dokument().OznaczZmiany();
    bool wywolane = false;
    bool zamknietePodczas = false;
    QTimer::singleShot(0, okno.get(), [&] {
        wywolane = true;
        if (zamknij)
            zamknietePodczas = okno->close();
        if (przekaz)
            okno.program().kontroler.OtworzPrzekazane({drugi});
    });
    // Asked under the save, the question would take this answer.
    m_odpowiedzi = {odpowiedz};
    const QString plik = m_dir.filePath("wtoku.velm");
    m_pliki = {plik};
    QVERIFY(okno.program().kontroler.Zapisz());
    QVERIFY(wywolane);
    QVERIFY(!zamknietePodczas);
    QVERIFY(okno->isVisible());
    QCOMPARE(m_odpowiedzi.size(), 1);
    QCOMPARE(IniFile(plik).czytajInt("Dane", "Zoom", 0), 17);
    QCOMPARE(IniFile(plik).czytajInt("Dane", "Etap", 0), 2);
    if (zmiana)
        okno->dokument().OznaczZmiany();
    // What came during the save is done once it is over, asking first for changes left.
    if (zamkniete)
        QTRY_VERIFY(!okno->isVisible());
    else if (przekaz)
        QTRY_COMPARE(okno->dokument().NazwaPliku(), drugi);
    else
        QTRY_VERIFY(m_odpowiedzi.isEmpty());
    QCOMPARE(okno->isVisible(), !zamkniete);
    QCOMPARE(m_odpowiedzi.size(), zmiana ? 0 : 1);
    QCOMPARE(okno->dokument().NazwaPliku(), przekaz && !zamkniete ? drugi : plik);
    if (!zamkniete)
        m_odpowiedzi = {TDM::WynikNie};
}

int main(int argc, char **argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TylkoLokalne blokada;
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&blokada);
    TestForm1VELM t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_form1velm.moc"
