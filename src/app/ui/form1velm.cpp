#include "form1velm.h"

#include "about/ui/formoprogramie.h"
#include "geo/geodezja.h"
#include "map/nawigacja.h"
#include "map/siec/pobieraczkafli.h"
#include "map/ui/formarkuszzuslugi.h"
#include "options/ui/formopcje.h"
#include "output/eksportobrazu.h"
#include "output/ui/formeksportdoxls.h"
#include "points/kopiowanie.h"
#include "points/modelpunktow.h"
#include "points/ui/formpunktreczny.h"
#include "points/ui/formpunktyem.h"
#include "project/projekt.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ui/formsprawdzskale.h"
#include "sheet/ui/obszararkusza.h"
#include "shell/blad.h"
#include "shell/foldery.h"
#include "shell/inifile.h"
#include "shell/kursor.h"
#include "shell/ui/dm.h"
#include "widgets/ikony.h"
#include "widgets/polaliczb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

namespace {

const QString kAdresProducenta = QStringLiteral("https://www.quarnel.pl/");
const QString kFiltrVELM = QStringLiteral("Pliki VELM (*.velm);;Wszystkie pliki (*)");

// Drag handle that sets the width of the address box, as a splitter beside it would.
class UchwytSzerokosci : public QWidget {
public:
    UchwytSzerokosci(QWidget *cel, int minimum, QWidget *parent)
        : QWidget(parent), m_cel(cel), m_minimum(minimum) {
        setObjectName(QStringLiteral("Splitter1"));
        setFixedWidth(5);
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        m_start = e->globalPosition().toPoint().x();
        m_szerokosc = m_cel->width();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (e->buttons() & Qt::LeftButton)
            m_cel->setFixedWidth(
                std::max(m_minimum, m_szerokosc + e->globalPosition().toPoint().x() - m_start));
    }

private:
    QWidget *m_cel;
    int m_minimum;
    int m_start = 0;
    int m_szerokosc = 0;
};

QFrame *separator(QWidget *parent, const QString &nazwa) {
    auto *s = new QFrame(parent);
    s->setObjectName(nazwa);
    s->setFixedSize(5, 20);
    s->setStyleSheet(QStringLiteral("background: #a0a0a0; margin: 0 1px;"));
    return s;
}

// The map's place until the browser comes. It draws through OpenGL, as the browser does: the
// window is then made for OpenGL from the start, and Qt need not destroy and remake it when the
// browser comes (a visible flash, and the window's place among the others lost).
class ZaslepkaMapy : public QOpenGLWidget {
public:
    using QOpenGLWidget::QOpenGLWidget;

protected:
    void paintGL() override {
        QOpenGLFunctions *f = context()->functions();
        f->glClearColor(1, 1, 1, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
    }
};

// Where the platform has no OpenGL (offscreen), a plain white widget: an OpenGL one there takes
// the window's painting down with it. The shared context the program asks for at its start says
// which it is.
QWidget *zaslepkaMapy(QWidget *rodzic) {
    const QOpenGLContext *gl = QOpenGLContext::globalShareContext();
    if (gl && gl->isValid())
        return new ZaslepkaMapy(rodzic);
    auto *zwykla = new QWidget(rodzic);
    zwykla->setAutoFillBackground(true);
    QPalette biala = zwykla->palette();
    biala.setColor(QPalette::Window, Qt::white);
    zwykla->setPalette(biala);
    return zwykla;
}

// The zoom box: a number outside the scale table's range may be typed whole (the usual box drops
// the digit that makes it too big, unseen) and is brought into range, visibly, when applied.
class PoleZoomu : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &tekst, int &) const override {
        const QString t = tekst.trimmed();
        if (t.isEmpty())
            return QValidator::Intermediate;
        for (const QChar c : t) {
            if (!c.isDigit() || c.unicode() > 0x7f)
                return QValidator::Invalid;
        }
        if (t.size() > 3)
            return QValidator::Invalid;
        const int v = t.toInt();
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    void fixup(QString &tekst) const override {
        bool ok = false;
        const int v = tekst.trimmed().toInt(&ok);
        tekst = QString::number(ok ? std::clamp(v, minimum(), maximum()) : value());
    }
};

} // namespace

TForm_1VELM::TForm_1VELM(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm,
                         const QString &folderPlikow, const QString &folderDanych,
                         const QStringList &argumenty, QWidget *parent)
    : QMainWindow(parent), m_konfiguracja(konfiguracja), m_dokument(dokument), m_dm(dm),
      m_folderPlikow(folderPlikow), m_plikSzablonu(PlikSzablonu(folderPlikow)),
      m_folderDanych(folderDanych), m_argumenty(argumenty) {
    setObjectName(QStringLiteral("Form_1VELM"));
    setWindowTitle(QStringLiteral("Orvello"));
    resize(1211, 642);
    m_konfiguracja.Opcje = Konfiguracja::domyslne(geometry());

    // Starting the browser is the slow part of the start: it comes once the window is on the
    // screen (utworzPrzegladarke), a white area in its place until then.
    m_zaslepka = zaslepkaMapy(this);
    m_zaslepka->setObjectName(QStringLiteral("ZaslepkaMapy"));
    ScrollBox1 = new ObszarArkusza(this);
    m_znaczniki = ZnacznikiArkusza::wczytaj(m_folderPlikow);
    m_stos = new QStackedWidget(this);
    m_stos->addWidget(m_zaslepka);
    m_stos->addWidget(ScrollBox1);
    setCentralWidget(m_stos);

    zbudujAkcje();
    zbudujPasek();
    zbudujMenu();
    zbudujPopup();
    polaczArkusz();
    sledzPunkty();
    statusBar()->setSizeGripEnabled(true);
    m_podpowiedz = new QLabel(statusBar());
    m_podpowiedz->setObjectName(QStringLiteral("lblPodpowiedz"));
    statusBar()->addWidget(m_podpowiedz, 1);
    // Points whose rays end at the sheet's edge: how many, always in view while there are any.
    m_pozaArkuszem = new QLabel(statusBar());
    m_pozaArkuszem->setObjectName(QStringLiteral("lblPozaArkuszem"));
    statusBar()->addPermanentWidget(m_pozaArkuszem);
    // Whatever a window wrote is said here, with where it went.
    connect(&m_dm, &TDM::zapisano, this,
            [this](const QString &opis) { statusBar()->showMessage(opis, 15000); });

    // A change made anywhere (a cell of the points grid) shows in the caption and enables Save.
    connect(&m_dokument, &Dokument::zmianyZmienione, this, [this] {
        OdswiezTytul();
        OdswiezAkcje();
    });
    connect(&m_dokument, &Dokument::nazwaPlikuZmieniona, this, &TForm_1VELM::OdswiezTytul);
    // The one place where the view follows the sheet: lock, capture, crop, unlock, New, Open.
    connect(&m_dokument, &Dokument::arkuszZmieniony, this, [this] {
        UstawWidok();
        OdswiezAkcje();
    });
    // The window may be painted before the start has opened anything: the states are right from
    // the first sight.
    OdswiezAkcje();
}

TForm_PunktReczny &TForm_1VELM::PunktReczny() {
    if (!m_punktReczny)
        m_punktReczny = new TForm_PunktReczny(m_dokument, m_dm, this);
    return *m_punktReczny;
}

TForm_SprawdzSkale &TForm_1VELM::SprawdzanieSkali() {
    if (!m_sprawdzanieSkali)
        m_sprawdzanieSkali = new TForm_SprawdzSkale(m_dokument, this);
    return *m_sprawdzanieSkali;
}

TForm_EksportDoXLS &TForm_1VELM::eksportDoXLS() {
    if (!m_eksport)
        m_eksport = new TForm_EksportDoXLS(m_dokument, m_konfiguracja, m_plikSzablonu, m_dm, this);
    return *m_eksport;
}

TForm_PunktyEM &TForm_1VELM::PunktyEM() {
    if (!m_punktyEM) {
        m_punktyEM = new TForm_PunktyEM(m_dokument, PunktReczny(), eksportDoXLS(), this);
        m_punktyEM->ustawEksportPunktow(m_dm, m_znaczniki);
        // "Sortuj" of the points window asks for the sheet to be drawn anew.
        connect(m_punktyEM, &TForm_PunktyEM::odswiezArkusz, this, [this] {
            if (m_dokument.Etap() == 2)
                OdswiezArkusz();
        });
    }
    return *m_punktyEM;
}

TForm_Opcje &TForm_1VELM::Opcje() {
    if (!m_opcje)
        m_opcje = new TForm_Opcje(m_konfiguracja, m_dokument, m_dm, this);
    return *m_opcje;
}

TForm_OProgramie &TForm_1VELM::OProgramie() {
    if (!m_oProgramie)
        m_oProgramie = new TForm_OProgramie(this);
    return *m_oProgramie;
}

void TForm_1VELM::zaplanujPrzegladarke() {
    if (WebView1 || m_przegladarkaZaplanowana)
        return;
    m_przegladarkaZaplanowana = true;
    if (!m_powodBrakuPrzegladarki.isEmpty()) {
        // Said once, over the window, after whatever asked for the map has gone on.
        QTimer::singleShot(1, this, [this] {
            m_dm.dziennik().zapisz(QStringLiteral("Przeglądarka"), m_powodBrakuPrzegladarki, {});
            m_dm.Komunikat(m_powodBrakuPrzegladarki +
                               QStringLiteral("\n\nDziała wszystko, co nie potrzebuje mapy na "
                                              "żywo: projekty, arkusz z usługi mapowej, punkty, "
                                              "eksporty."),
                           TDM::IkonaOstrzezenie, TDM::PrzyciskOK,
                           QStringLiteral("Mapa na żywo jest niedostępna"));
        });
        OdswiezAkcje();
        return;
    }
    // A timer, not a posted call: it runs after the paint of what the caller has just changed
    // (paint requests are posted at low priority), so that the window shows it while the browser
    // starts.
    QTimer::singleShot(1, this, &TForm_1VELM::utworzPrzegladarke);
}

void TForm_1VELM::utworzPrzegladarke() {
    if (WebView1)
        return;
    WebView1 = new QWebEngineView(m_stos);
    WebView1->setObjectName(QStringLiteral("WebView1"));
    m_stos->insertWidget(m_stos->indexOf(m_zaslepka), WebView1);

    // The browser's own menu speaks English and offers "Save page" and "View page source", which
    // do nothing here: the map gets a menu of what works.
    WebView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WebView1, &QWidget::customContextMenuRequested, this, [this](QPoint miejsce) {
        QMenu *menu = MenuMapy();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(WebView1->mapToGlobal(miejsce));
    });

    // The browser's events arrive later through the event loop, so that the first address change
    // of a navigation started from the pop-up sees the map flag already set.
    connect(WebView1, &QWebEngineView::loadStarted, this,
            &TForm_1VELM::WebView1_OnNavigationStarting, Qt::QueuedConnection);
    // An error page can be captured as well as a map: a failed load takes the lock away. Only
    // the load started last counts; one abandoned for a newer one reports late and does not.
    connect(WebView1->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    m_wczytywanyAdres = info.url();
                    return;
                }
                if (info.url() != m_wczytywanyAdres)
                    return;
                BladWczytania = info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
                if (BladWczytania)
                    MapaNaWsp = false;
                OdswiezAkcje();
            });
    connect(WebView1, &QWebEngineView::urlChanged, this, &TForm_1VELM::WebView1_OnSourceChanged,
            Qt::QueuedConnection);
    connect(WebView1, &QWebEngineView::loadFinished, this,
            &TForm_1VELM::WebView1_OnNavigationCompleted, Qt::QueuedConnection);

    if (m_stos->currentWidget() == m_zaslepka)
        m_stos->setCurrentWidget(WebView1);
    delete m_zaslepka;
    m_zaslepka = nullptr;
    if (!m_adresPoUtworzeniu.isEmpty())
        WebView1->setUrl(QUrl(m_adresPoUtworzeniu));
    m_adresPoUtworzeniu.clear();
    OdswiezAkcje();
}

void TForm_1VELM::zbudujAkcje() {
    struct Opis {
        QAction *TForm_1VELM::*pole;
        const char *nazwa;
        const char *kategoria;
        QString napis;
        QString podpowiedz;
        const char *motyw;
        const char *znak;
        QColor kolor;
        QKeySequence skrot;
    };
    const QColor niebieski(40, 100, 180), zielony(40, 140, 70), czerwony(190, 50, 40),
        szary(100, 100, 110), pomaranczowy(210, 120, 30);
    const Opis opisy[] = {
        {&TForm_1VELM::aNowy, "aNowy", "Plik", "Nowy", "Nowy", "document-new", "N", niebieski,
         QKeySequence(Qt::CTRL | Qt::Key_N)},
        {&TForm_1VELM::aOtworz, "aOtworz", "Plik", "Otwórz", "Otwórz", "document-open", "O",
         niebieski, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {&TForm_1VELM::aZapisz, "aZapisz", "Plik", "Zapisz", "Zapisz", "document-save", "Z",
         niebieski, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {&TForm_1VELM::aZapiszJako, "aZapiszJako", "Plik", "Zapisz jako...", "Zapisz jako...",
         "document-save-as", "Z…", niebieski, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {&TForm_1VELM::aNawiguj,
         "aNawiguj",
         "Nawigacja",
         "Nawiguj",
         "Nawiguj",
         "go-jump",
         "➜",
         zielony,
         {}},
        {&TForm_1VELM::aPunktRef,
         "aPunktRef",
         "Nawigacja",
         "Punkt Referencyjny",
         "Punkt Referencyjny",
         "find-location",
         "◎",
         zielony,
         {}},
        {&TForm_1VELM::aStop,
         "aStop",
         "Nawigacja",
         "Stop",
         "Stop",
         "process-stop",
         "■",
         czerwony,
         {}},
        {&TForm_1VELM::aZablokuj,
         "aZablokuj",
         "Nawigacja",
         "Zablokuj",
         "Zablokuj/Odblokuj",
         "object-locked",
         "▦",
         pomaranczowy,
         {}},
        {&TForm_1VELM::aPrzytnij,
         "aPrzytnij",
         "Nawigacja",
         "Przytnij wg ramki",
         "",
         "transform-crop",
         "✂",
         pomaranczowy,
         {}},
        {&TForm_1VELM::aPunktyEM,
         "aPunktyEM",
         "Punkty",
         "Punkty EM",
         "Punkty EM",
         "view-list-details",
         "EM",
         czerwony,
         {}},
        {&TForm_1VELM::aPokazInfo,
         "aPokazInfo",
         "Punkty",
         "Pokazuj info punktu",
         "Pokazuj info punktu (po kliknięciu mapy)",
         "dialog-information",
         "i",
         niebieski,
         {}},
        {&TForm_1VELM::aZapiszJPG,
         "aZapiszJPG",
         "Punkty",
         "Zapisz do JPG",
         "Zapisz do JPG",
         "image-x-generic",
         "JPG",
         zielony,
         {}},
        {&TForm_1VELM::aDodajPunktReczny,
         "aDodajPunktReczny",
         "Punkty",
         "Dodaj punkt ręczny",
         "Dodaj punkt ręczny",
         "list-add",
         "+",
         czerwony,
         {}},
        {&TForm_1VELM::aPokazWspPunktu,
         "aPokazWspPunktu",
         "Punkty",
         "Pokaż współrzędne punktu",
         "",
         "dialog-information",
         "i",
         niebieski,
         {}},
        {&TForm_1VELM::aKopiujWspolrzedne,
         "aKopiujWspolrzedne",
         "Punkty",
         "Kopiuj współrzędne (stopnie dziesiętne)",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&TForm_1VELM::aKopiujWspolrzedneDMS,
         "aKopiujWspolrzedneDMS",
         "Punkty",
         "Kopiuj współrzędne (stopnie, minuty, sekundy)",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&TForm_1VELM::aSprawdzSkale,
         "aSprawdzSkale",
         "Punkty",
         "Sprawdź skalę",
         "Sprawdź skalę arkusza na dwóch miejscach o znanych współrzędnych",
         "zoom-fit-best",
         "S",
         niebieski,
         {}},
        {&TForm_1VELM::aOpcje,
         "aOpcje",
         "Ustawienia",
         "Opcje",
         "Opcje",
         "preferences-system",
         "⚙",
         szary,
         {}},
        {&TForm_1VELM::aOProgramie,
         "aOProgramie",
         "Pomoc",
         "O programie",
         "O programie",
         "help-about",
         "?",
         szary,
         {}},
        {&TForm_1VELM::aQuarnel,
         "aQuarnel",
         "Pomoc",
         "Programy na zamówienie",
         "Quarnel :: Programy na zamówienie",
         "applications-internet",
         "Q",
         szary,
         {}},
    };
    for (const Opis &o : opisy) {
        auto *a = new QAction(Ikona(QLatin1String(o.motyw), QString::fromUtf8(o.znak), o.kolor),
                              o.napis, this);
        a->setObjectName(QLatin1String(o.nazwa));
        a->setProperty("kategoria", QLatin1String(o.kategoria));
        a->setToolTip(o.podpowiedz.isEmpty() ? o.napis : o.podpowiedz);
        a->setStatusTip(o.podpowiedz);
        a->setShortcut(o.skrot);
        addAction(a);
        this->*o.pole = a;
    }
    aZablokuj->setCheckable(true);
    aPokazInfo->setCheckable(true);
    aPokazInfo->setChecked(true);
    aArkuszZUslugi =
        new QAction(Ikona(QStringLiteral("image-x-generic"), QStringLiteral("▤"), zielony),
                    QStringLiteral("Arkusz z usługi mapowej"), this);
    aArkuszZUslugi->setObjectName(QStringLiteral("aArkuszZUslugi"));
    aArkuszZUslugi->setProperty("kategoria", QStringLiteral("Plik"));
    addAction(aArkuszZUslugi);

    aKlawiszESC = new QAction(QStringLiteral("aKlawiszESC"), this);
    aKlawiszESC->setObjectName(QStringLiteral("aKlawiszESC"));
    aKlawiszESC->setShortcut(QKeySequence(Qt::Key_Escape));
    aKlawiszESC->setShortcutContext(Qt::WindowShortcut);
    addAction(aKlawiszESC);
    connect(aKlawiszESC, &QAction::triggered, this, &TForm_1VELM::ukryjDymek);

    aZakoncz = new QAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                           QStringLiteral("Zakończ"), this);
    aZakoncz->setObjectName(QStringLiteral("aZakoncz"));
    aZakoncz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    aZakoncz->setMenuRole(QAction::QuitRole);
    addAction(aZakoncz);
    // Closing asks about unsaved changes and stores the settings, as the caption's button does.
    connect(aZakoncz, &QAction::triggered, this, &QWidget::close);

    // F10 opens the menu bar, as in other desktop programs.
    aMenuF10 = new QAction(QStringLiteral("aMenuF10"), this);
    aMenuF10->setObjectName(QStringLiteral("aMenuF10"));
    aMenuF10->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(aMenuF10);
    connect(aMenuF10, &QAction::triggered, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });

    connect(aNowy, &QAction::triggered, this, [this] {
        if (PytajOZapis())
            NowyProjekt();
        OdswiezTytul();
        OdswiezAkcje();
    });
    connect(aOtworz, &QAction::triggered, this, &TForm_1VELM::aOtworzExecute);
    connect(aZapisz, &QAction::triggered, this, [this] { Zapisz(); });
    connect(aZapiszJako, &QAction::triggered, this, [this] { ZapiszJako(); });
    // The lock button's checked state is always the computed one (OdswiezAkcje), never the
    // toggle of the click.
    connect(aZablokuj, &QAction::triggered, this, &TForm_1VELM::aZablokujExecute);
    connect(aArkuszZUslugi, &QAction::triggered, this, &TForm_1VELM::aArkuszZUslugiExecute);
    connect(aPrzytnij, &QAction::triggered, this, &TForm_1VELM::aPrzytnijExecute);
    connect(aZapiszJPG, &QAction::triggered, this, &TForm_1VELM::aZapiszJPGExecute);
    connect(aDodajPunktReczny, &QAction::triggered, this, &TForm_1VELM::aDodajPunktRecznyExecute);
    connect(aPokazWspPunktu, &QAction::triggered, this, [this] {
        OdswiezAkcje();
        PokazInfoPunktu();
    });
    // The spot of the right click, as the balloon shows it, for a phone or another map.
    connect(aKopiujWspolrzedne, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(WspolrzedneDziesietnie(PunktKursora()));
    });
    connect(aKopiujWspolrzedneDMS, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(WspolrzedneStopnie(PunktKursora())); });
    connect(aSprawdzSkale, &QAction::triggered, this, [this] {
        OdswiezAkcje();
        SprawdzanieSkali().SprawdzSkale(ScrollBox1->OstatniPunkt());
    });
    connect(aNawiguj, &QAction::triggered, this, [this] {
        IdzDoURL();
        OdswiezAkcje();
    });
    connect(aPunktRef, &QAction::triggered, this, &TForm_1VELM::pokazPopup);
    connect(aStop, &QAction::triggered, this, [this] {
        if (WebView1)
            WebView1->stop();
        ustawNawigacje(false);
    });
    connect(aPunktyEM, &QAction::triggered, this, [this] {
        PunktyEM().exec();
        if (m_dokument.Etap() == 2)
            OdswiezArkusz();
        OdswiezAkcje();
    });
    connect(aPokazInfo, &QAction::triggered, this, [this] {
        ukryjDymek();
        OdswiezAkcje();
    });
    connect(aOpcje, &QAction::triggered, this, [this] {
        Opcje().PokazOpcje();
        // Whichever way it closed: the sheet, the settings file, the zoom range, the actions.
        if (m_dokument.Etap() == 2)
            OdswiezArkusz();
        try {
            ZapiszUstawienia();
        } catch (const OrvelloBlad &b) {
            m_dm.Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK);
        }
        UstawZakresZoom();
        OdswiezAkcje();
    });
    connect(aOProgramie, &QAction::triggered, this, [this] {
        OProgramie().exec();
        OdswiezAkcje();
    });
    connect(aQuarnel, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(kAdresProducenta)); });
}

void TForm_1VELM::zbudujPasek() {
    auto *pasek = new QToolBar(QStringLiteral("AdvPanel1"), this);
    pasek->setObjectName(QStringLiteral("AdvPanel1"));
    pasek->setMovable(false);
    pasek->setIconSize(QSize(16, 16));
    pasek->setStyleSheet(
        QStringLiteral("QToolBar#AdvPanel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 white, stop:1 rgb(214,214,214)); border: none; spacing: 1px; }"));
    addToolBar(Qt::TopToolBarArea, pasek);

    pasek->addActions({aNowy, aOtworz, aZapisz});
    pasek->addWidget(separator(pasek, QStringLiteral("Shape1")));

    AdvEdit1 = new QLineEdit(pasek);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setFixedWidth(m_konfiguracja.Opcje.AE1Width);
    AdvEdit1->installEventFilter(this);
    pasek->addWidget(AdvEdit1);
    pasek->addWidget(new UchwytSzerokosci(AdvEdit1, 60, pasek));

    pasek->addAction(aNawiguj);
    pasek->addAction(aPunktRef);
    btnPunktRef = qobject_cast<QToolButton *>(pasek->widgetForAction(aPunktRef));
    btnPunktRef->setObjectName(QStringLiteral("btnPunktRef"));
    pasek->addActions({aStop, aZablokuj, aPunktyEM});
    pasek->insertAction(aPunktyEM, aArkuszZUslugi);
    pasek->addWidget(separator(pasek, QStringLiteral("Shape2")));
    pasek->addAction(aPokazInfo);
    pasek->addAction(aZapiszJPG);
    pasek->addWidget(separator(pasek, QStringLiteral("Shape3")));
    pasek->addAction(aOpcje);
    pasek->addAction(aOProgramie);
    pasek->addWidget(separator(pasek, QStringLiteral("Shape5")));

    auto *pr = new QLabel(QStringLiteral(" PR: "), pasek);
    pr->setObjectName(QStringLiteral("Label1"));
    pasek->addWidget(pr);
    AdvEdit2 = new QLineEdit(pasek);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setReadOnly(true);
    // Wide enough for the longest reference point text in this platform's font.
    AdvEdit2->setFixedWidth(PolaLiczb::szerokoscNaTekst(
        AdvEdit2, QStringLiteral("N 90°59'59.99\",  E 179°59'59.99\"")));
    pasek->addWidget(AdvEdit2);

    auto *rozpychacz = new QWidget(pasek);
    rozpychacz->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pasek->addWidget(rozpychacz);
    auto *btnQuarnel = new QToolButton(pasek);
    btnQuarnel->setObjectName(QStringLiteral("btnQUARNEL"));
    btnQuarnel->setDefaultAction(aQuarnel);
    btnQuarnel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnQuarnel->setAutoRaise(true);
    pasek->addWidget(btnQuarnel);

    // Tool buttons take no focus by default; with Tab the whole bar is usable without a mouse.
    for (QToolButton *b : pasek->findChildren<QToolButton *>())
        b->setFocusPolicy(Qt::TabFocus);
}

void TForm_1VELM::zbudujMenu() {
    // A null entry is a separator.
    auto dodaj = [this](const QString &tytul, std::initializer_list<QAction *> akcje) {
        QMenu *m = menuBar()->addMenu(tytul);
        for (QAction *a : akcje) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
    };
    dodaj(QStringLiteral("&Plik"), {aNowy, aOtworz, aZapisz, aZapiszJako, nullptr});
    QMenu *plik = menuBar()->actions().constFirst()->menu();
    plik->addAction(aArkuszZUslugi);
    plik->addSeparator();
    m_menuOstatnie = plik->addMenu(QStringLiteral("Ostatnio otwierane"));
    m_menuOstatnie->setObjectName(QStringLiteral("menuOstatnie"));
    connect(m_menuOstatnie, &QMenu::aboutToShow, this, &TForm_1VELM::wypelnijOstatnie);
    plik->addSeparator();
    plik->addAction(aZakoncz);
    dodaj(QStringLiteral("P&unkty"), {aPunktyEM, nullptr, aPokazInfo, aZapiszJPG});
    dodaj(QStringLiteral("&Ustawienia"), {aOpcje});
    dodaj(QStringLiteral("Pomo&c"), {aOProgramie, aQuarnel});
}

void TForm_1VELM::zbudujPopup() {
    spmNawiguj = new QFrame(this, Qt::Popup);
    spmNawiguj->setObjectName(QStringLiteral("spmNawiguj"));
    spmNawiguj->setFrameShape(QFrame::StyledPanel);
    auto *siatka = new QGridLayout(spmNawiguj);

    auto wiersz = [&](int r, const QString &tytul, const QString &podpowiedz, QLineEdit *&st,
                      QLineEdit *&mi, QLineEdit *&se, int numer) {
        siatka->addWidget(new QLabel(tytul, spmNawiguj), r, 0);
        const PolaLiczb::Trojka t = PolaLiczb::utworzTrojke(spmNawiguj, numer, podpowiedz);
        t.panel->setObjectName(QStringLiteral("Panel%1").arg(r + 1));
        st = t.stopnie;
        mi = t.minuty;
        se = t.sekundy;
        for (QLineEdit *pole : {st, mi, se})
            pole->installEventFilter(this);
        siatka->addWidget(t.panel, r, 1);
    };
    wiersz(0, QStringLiteral("Wsp.N"), QStringLiteral("Szerokość geograficzna"), AdvEdit3, AdvEdit4,
           AdvEdit5, 3);
    wiersz(1, QStringLiteral("Wsp.E"), QStringLiteral("Długość geograficzna"), AdvEdit6, AdvEdit7,
           AdvEdit8, 6);
    siatka->addWidget(new QLabel(QStringLiteral("Zoom"), spmNawiguj), 2, 0);
    AdvSpinEdit1 = new PoleZoomu(spmNawiguj);
    AdvSpinEdit1->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    AdvSpinEdit1->setToolTip(QStringLiteral("Zoom"));
    AdvSpinEdit1->installEventFilter(this);
    siatka->addWidget(AdvSpinEdit1, 2, 1, Qt::AlignLeft);
    auto *nawiguj = new QPushButton(QStringLiteral("Nawiguj"), spmNawiguj);
    nawiguj->setObjectName(QStringLiteral("btnNawigujPopup"));
    nawiguj->setIcon(aNawiguj->icon());
    siatka->addWidget(nawiguj, 3, 0, 1, 2, Qt::AlignRight);
    connect(nawiguj, &QPushButton::clicked, this, &TForm_1VELM::spmNawiguj_OnButtonClick);
    spmNawiguj->installEventFilter(this);
}

bool TForm_1VELM::eventFilter(QObject *o, QEvent *e) {
    if (o == spmNawiguj && e->type() == QEvent::Hide) {
        OdswiezAkcje();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;

    auto *widzet = qobject_cast<QWidget *>(o);
    if (k->key() == Qt::Key_Escape && widzet &&
        (widzet == spmNawiguj || spmNawiguj->isAncestorOf(widzet))) {
        // Escape is "never mind": values typed but not applied go, and the pop-up shows the
        // document's own the next time.
        PokazWsp();
        spmNawiguj->hide();
        return true;
    }

    if (o == AdvEdit1) {
        if (enter && aNawiguj->isEnabled())
            aNawiguj->trigger();
        return false;
    }
    if (o == AdvSpinEdit1) {
        if (enter) {
            spmNawiguj_OnButtonClick();
            return true;
        }
        return false;
    }
    auto *pole = qobject_cast<QLineEdit *>(o);
    if (!pole || pole->parentWidget() == nullptr || !spmNawiguj->isAncestorOf(pole))
        return QMainWindow::eventFilter(o, e);

    const bool sekundy = pole == AdvEdit5 || pole == AdvEdit8;
    const bool stopnie = pole == AdvEdit3 || pole == AdvEdit6;
    const bool strzalka = PolaLiczb::krok(
        pole, k, sekundy ? PolaLiczb::Rodzaj::Sekundy : PolaLiczb::Rodzaj::Calkowite,
        stopnie ? 90 : 59, true);
    if (enter) {
        spmNawiguj_OnButtonClick();
        return true;
    }
    return strzalka;
}

void TForm_1VELM::pokazPopup() {
    aPunktRef->setEnabled(false);
    const QPoint lewyDol = btnPunktRef->mapToGlobal(QPoint(0, btnPunktRef->height()));
    spmNawiguj->adjustSize();
    spmNawiguj->move(lewyDol);
    spmNawiguj->show();
    AdvEdit3->setFocus();
    AdvEdit3->selectAll();
}

void TForm_1VELM::zastosujPoleZoomu() {
    const QString tekst = AdvSpinEdit1->cleanText().trimmed();
    bool ok = false;
    const int wpisany = tekst.toInt(&ok);
    const int zoom = ok ? std::clamp(wpisany, AdvSpinEdit1->minimum(), AdvSpinEdit1->maximum())
                        : AdvSpinEdit1->value();
    AdvSpinEdit1->setValue(zoom); // shows the value that is used, whatever was typed
    if (!ok || zoom != wpisany)
        statusBar()->showMessage(
            QStringLiteral("Zoom „%1” jest spoza tabeli skal (%2–%3): użyto %4.")
                .arg(tekst)
                .arg(AdvSpinEdit1->minimum())
                .arg(AdvSpinEdit1->maximum())
                .arg(zoom),
            15000);
}

void TForm_1VELM::spmNawiguj_OnButtonClick() {
    zastosujPoleZoomu();
    spmNawiguj->hide();
    ZastosujWsp();
    MapaNaWsp = true;
    OdswiezAkcje();
}

QString TForm_1VELM::adresDokumentu() const {
    const Dokument &d = m_dokument;
    return ::ZbudujURL(d.WzorURL(), d.WspolN(), d.WspolE(), d.Zoom(), d.Precyzja());
}

void TForm_1VELM::ZbudujURL() {
    AdvEdit1->setText(adresDokumentu());
}

void TForm_1VELM::IdzDoURL() {
    const QString adres = AdresDoNawigacji(AdvEdit1->text());
    if (adres.isEmpty())
        return;
    if (WebView1) {
        WebView1->setUrl(QUrl(adres));
    } else {
        m_adresPoUtworzeniu = adres;
        zaplanujPrzegladarke();
    }
}

void TForm_1VELM::ZastosujWsp() {
    Dokument &d = m_dokument;
    d.UstawWspolrzedne(PolaLiczb::odczytaj(AdvEdit3, AdvEdit4, AdvEdit5),
                       PolaLiczb::odczytaj(AdvEdit6, AdvEdit7, AdvEdit8));
    d.UstawZoom(AdvSpinEdit1->value());
    ZbudujURL();
    d.UstawMapaURL(AdvEdit1->text());
    IdzDoURL();
    OznaczZmiany();
}

void TForm_1VELM::PokazWsp() {
    PolaLiczb::pokaz(m_dokument.WspolN(), AdvEdit3, AdvEdit4, AdvEdit5);
    PolaLiczb::pokaz(m_dokument.WspolE(), AdvEdit6, AdvEdit7, AdvEdit8);
    AdvSpinEdit1->setValue(m_dokument.Zoom());
}

void TForm_1VELM::PokazWspTekst() {
    if (MapaNaWsp || m_dokument.Etap() > 0)
        AdvEdit2->setText(m_dokument.TekstWspolrzednych());
    else
        AdvEdit2->clear();
}

void TForm_1VELM::UstawZakresZoom() {
    // An empty table has no zoom at all: the box then holds 0 only.
    const SkaleMapy &s = m_konfiguracja.Skale;
    AdvSpinEdit1->setRange(s.MinZoom(), std::max(s.MinZoom(), s.MaxZoom()));
}

void TForm_1VELM::WebView1_OnNavigationStarting() {
    AdvEdit1->setText(PrzytnijAdres(AdvEdit1->text()));
    ustawNawigacje(true);
}

void TForm_1VELM::ustawNawigacje(bool wTrakcie) {
    const bool zmiana = WTrakcieNawigacji != wTrakcie;
    WTrakcieNawigacji = wTrakcie;
    OdswiezAkcje();
    if (zmiana)
        emit nawigacjaZmieniona(wTrakcie);
}

void TForm_1VELM::WebView1_OnSourceChanged(const QUrl &adres) {
    // A report that the browser has moved on from since (a load started before the pop-up's,
    // reporting late) says nothing about the map now: the report of the newer one follows.
    if (adres != WebView1->url())
        return;
    const QString uri = adres.toString();
    MapaNaWsp = MapaNaWspPoZmianie(MapaNaWsp, uri, adresDokumentu());
    OdswiezAkcje();
    AdvEdit1->setText(uri);
}

void TForm_1VELM::WebView1_OnNavigationCompleted() {
    if (m_dokument.Etap() == 0) {
        AdvEdit1->setText(WebView1->url().toString());
        AdvEdit1->setFocus();
        PokazWspTekst();
        OdswiezAkcje();
    }
    ustawNawigacje(false);
}

StanDokumentu TForm_1VELM::stanDokumentu() const {
    StanDokumentu d;
    d.Etap = m_dokument.Etap();
    d.Zmiany = m_dokument.Zmiany();
    d.MapaNaWsp = MapaNaWsp;
    d.WTrakcieNawigacji = WTrakcieNawigacji;
    d.BladWczytania = BladWczytania;
    d.BezPrzegladarki = WebView1 == nullptr;
    d.PrzegladarkaNiedostepna = !m_powodBrakuPrzegladarki.isEmpty();
    d.ZrzutWToku = m_dokument.ZrzutWToku();
    d.LiczbaPunktow = m_dokument.Punkty().LiczbaPunktow();
    return d;
}

void TForm_1VELM::OdswiezAkcje() {
    const StanAkcji s = ObliczStanAkcji(stanDokumentu());
    aZapisz->setEnabled(s.aZapisz);
    AdvEdit1->setEnabled(s.AdvEdit1);
    aNawiguj->setEnabled(s.aNawiguj);
    aPunktRef->setEnabled(s.aPunktRef && !spmNawiguj->isVisible());
    aStop->setEnabled(s.aStop);
    aZablokuj->setEnabled(s.aZablokuj);
    aZablokuj->setChecked(s.aZablokujZaznaczony);
    aPunktyEM->setEnabled(s.aPunktyEM);
    aPokazInfo->setEnabled(s.aPokazInfo);
    aZapiszJPG->setEnabled(s.aZapiszJPG);
    aDodajPunktReczny->setEnabled(s.aDodajPunktReczny);
    aArkuszZUslugi->setEnabled(s.aArkuszZUslugi);
    // A sheet command like adding a manual point: the cropped sheet is what it measures.
    aSprawdzSkale->setEnabled(s.aDodajPunktReczny);
    m_podpowiedz->setText(PowodBlokadyNiedostepnej(stanDokumentu()));
    ukryjDymek();
}

void TForm_1VELM::OdswiezTytul() {
    const QString plik = m_dokument.NazwaPliku().section(u'/', -1);
    setWindowTitle((m_dokument.Zmiany() ? QStringLiteral("*") : QString()) + plik +
                   QStringLiteral("  -  Orvello  [") + m_konfiguracja.Opcje.NazwaFirmy + u']');
}

void TForm_1VELM::OznaczZmiany() {
    m_dokument.OznaczZmiany();
    OdswiezTytul();
}

void TForm_1VELM::ukryjDymek() {
    if (BalloonHint1)
        BalloonHint1->hide();
}

void TForm_1VELM::pokazDymek(const QString &tekst, QPoint ekran) {
    // The sheet area places it beside the pointer and keeps it while the pointer is on the sheet.
    ScrollBox1->pokazDymek(tekst, ekran);
}

bool TForm_1VELM::PytajOZapis() {
    if (!m_dokument.Zmiany())
        return true;
    const int wynik = m_dm.PytajOZapisZmian();
    // "Tak" goes on only when the document really was saved: a cancelled file dialog or a failed
    // write must not let New, Open or closing throw the work away.
    if (wynik == TDM::WynikTak)
        return Zapisz();
    return wynik == TDM::WynikNie;
}

void TForm_1VELM::UstawWidok() {
    // While a capture is under way the stage is 1 already, but the map must stay in view: it is
    // what the capture takes.
    const int etap = m_dokument.ZrzutWToku() ? 0 : m_dokument.Etap();
    QWidget *mapa = WebView1 ? static_cast<QWidget *>(WebView1) : m_zaslepka;
    m_stos->setCurrentWidget(etap == 0 ? mapa : ScrollBox1);
    ScrollBox1->pokazRamke(false);
    if (etap != 2)
        m_pozaArkuszem->clear();
    if (etap == 1) {
        // The frame at the stored margins, checked against this picture; what is shown is what
        // the settings keep.
        Ustawienia &u = m_konfiguracja.Opcje;
        u.Marginesy = MarginesyRamki(m_dokument, u.Marginesy);
        ScrollBox1->pokazObraz(m_dokument.ObrazRamki());
        ScrollBox1->ustawMarginesy(u.Marginesy);
        ScrollBox1->pokazRamke(true);
    } else if (etap == 2) {
        OdswiezArkusz();
    }
}

void TForm_1VELM::NowyProjekt() {
    m_stos->hide();
    const bool kursor = KursorCzekaj();
    m_dokument.NowyProjekt();
    m_stos->show();
    PokazWsp();
    ZbudujURL();
    IdzDoURL();
    MapaNaWsp = false;
    PokazWspTekst();
    KursorNormalny(kursor);
}

void TForm_1VELM::aOtworzExecute() {
    if (PytajOZapis()) {
        const QString plik =
            m_dm.WybierzPlik({false, {}, kFiltrVELM, QStringLiteral("velm"), {}, {}});
        if (!plik.isEmpty())
            WczytajProjekt(plik);
    }
    OdswiezTytul();
    OdswiezAkcje();
}

bool TForm_1VELM::Zapisz() {
    // A new document, or one whose file has gone, is saved through Save As.
    const bool zapisany = m_dokument.MaPlik() && QFileInfo(m_dokument.NazwaPliku()).isFile()
                              ? ZapiszProjekt(m_dokument.NazwaPliku())
                              : ZapiszJako();
    OdswiezTytul();
    OdswiezAkcje();
    return zapisany;
}

bool TForm_1VELM::ZapiszJako() {
    const QString plik = m_dm.WybierzPlik(
        {true, m_dokument.NazwaPliku(), kFiltrVELM, QStringLiteral("velm"), {}, {}});
    const bool zapisany = !plik.isEmpty() && ZapiszProjekt(plik);
    OdswiezTytul();
    OdswiezAkcje();
    return zapisany;
}

bool TForm_1VELM::WczytajProjekt(const QString &sciezka) {
    m_stos->hide();
    const bool kursor = KursorCzekaj();
    // The sheet shows itself as the document takes it: the stored picture as it is (no fresh
    // capture's outline), with the frame at stage 1 and drawn on at stage 2.
    const WynikOdczytu wynik = ::WczytajProjekt(m_dokument, sciezka);
    if (wynik.wczytany) {
        PokazWsp();
        ZbudujURL();
        // Only a project saved at the live map navigates; one whose picture is missing shows the
        // live map without moving it.
        if (wynik.etapZPliku == 0)
            IdzDoURL();
        MapaNaWsp = false;
        PokazWspTekst();
    }
    m_stos->show();
    KursorNormalny(kursor);
    for (const ZgloszenieBledu &b : wynik.bledy)
        m_dm.ZglosBlad(b.miejsce, b.komunikat, QString(), true);
    if (wynik.wczytany)
        m_konfiguracja.Opcje.Ostatnie = DodajOstatni(m_konfiguracja.Opcje.Ostatnie, sciezka);
    return wynik.wczytany;
}

bool TForm_1VELM::ZapiszProjekt(const QString &sciezka) {
    const bool kursor = KursorCzekaj();
    // The save runs the event loop while its file is written: a close from the window manager
    // or files from a second copy wait until it is over.
    m_zapisWToku = true;
    const QList<ZgloszenieBledu> bledy = ::ZapiszProjekt(m_dokument, sciezka);
    m_zapisWToku = false;
    KursorNormalny(kursor);
    // What came during the save is done now, the close first: files handed over to a window
    // that has closed meanwhile are not opened.
    if (std::exchange(m_zamknijPoZapisie, false))
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                close();
        });
    if (!m_przekazanePoZapisie.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QStringList pliki = std::exchange(m_przekazanePoZapisie, {});
            if (isVisible())
                OtworzPrzekazane(pliki);
        });
    for (const ZgloszenieBledu &b : bledy)
        m_dm.ZglosBlad(b.miejsce, b.komunikat, QString(), true);
    if (!bledy.isEmpty())
        return false;
    m_konfiguracja.Opcje.Ostatnie = DodajOstatni(m_konfiguracja.Opcje.Ostatnie, sciezka);
    m_dm.OglosZapis(QStringLiteral("Zapisano projekt: %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(sciezka).absoluteFilePath())));
    return true;
}

void TForm_1VELM::wypelnijOstatnie() {
    m_menuOstatnie->clear();
    const QStringList &lista = m_konfiguracja.Opcje.Ostatnie;
    for (int i = 0; i < lista.size(); ++i) {
        const QString plik = lista[i];
        // "&1 name" for the keyboard; the whole path shows in the status bar and tool tip.
        QString nazwa = QFileInfo(plik).fileName();
        nazwa.replace(u'&', QStringLiteral("&&"));
        QAction *a = m_menuOstatnie->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(nazwa));
        a->setStatusTip(plik);
        a->setToolTip(plik);
        connect(a, &QAction::triggered, this, [this, plik] { otworzOstatni(plik); });
    }
    if (lista.isEmpty())
        m_menuOstatnie->addAction(QStringLiteral("(pusta lista)"))->setEnabled(false);
}

void TForm_1VELM::otworzOstatni(const QString &plik) {
    if (!QFileInfo(plik).isFile()) {
        m_dm.Komunikat(QStringLiteral("Pliku „%1” już nie ma; usunięto go z listy ostatnio "
                                      "otwieranych.")
                           .arg(plik),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
        m_konfiguracja.Opcje.Ostatnie.removeAll(plik);
        return;
    }
    if (PytajOZapis())
        WczytajProjekt(plik);
    OdswiezTytul();
    OdswiezAkcje();
}

QMenu *TForm_1VELM::MenuMapy() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuMapy"));
    // Without the browser every entry is there, disabled.
    QWebEnginePage *strona = WebView1 ? WebView1->page() : nullptr;
    const QWebEngineContextMenuRequest *zadanie =
        WebView1 ? WebView1->lastContextMenuRequest() : nullptr;
    auto dodaj = [&](const QString &napis, QWebEnginePage::WebAction akcja, bool mozna) {
        QAction *a = menu->addAction(napis);
        a->setEnabled(strona && mozna && strona->action(akcja)->isEnabled());
        if (strona)
            connect(a, &QAction::triggered, strona,
                    [strona, akcja] { strona->triggerAction(akcja); });
    };
    dodaj(QStringLiteral("Wstecz"), QWebEnginePage::Back, true);
    dodaj(QStringLiteral("Dalej"), QWebEnginePage::Forward, true);
    dodaj(QStringLiteral("Odśwież"), QWebEnginePage::Reload, true);
    menu->addSeparator();
    const bool edycja = zadanie && zadanie->isContentEditable();
    if (edycja)
        dodaj(QStringLiteral("Wytnij"), QWebEnginePage::Cut, true);
    dodaj(QStringLiteral("Kopiuj"), QWebEnginePage::Copy, strona && strona->hasSelection());
    if (edycja)
        dodaj(QStringLiteral("Wklej"), QWebEnginePage::Paste, true);
    dodaj(QStringLiteral("Zaznacz wszystko"), QWebEnginePage::SelectAll, true);
    if (zadanie && zadanie->linkUrl().isValid()) {
        menu->addSeparator();
        dodaj(QStringLiteral("Kopiuj adres odnośnika"), QWebEnginePage::CopyLinkToClipboard, true);
    }
    return menu;
}

void TForm_1VELM::OtworzZParametrow() {
    bool otwarty = false;
    for (const QString &argument : std::as_const(m_argumenty)) {
        // A file that could not be opened leaves the blank document of the start.
        if (QFileInfo(argument).isFile() && WczytajProjekt(argument))
            otwarty = true;
    }
    if (!otwarty)
        NowyProjekt();
}

void TForm_1VELM::OtworzPrzekazane(const QStringList &pliki) {
    if (m_zapisWToku) {
        m_przekazanePoZapisie += pliki;
        return;
    }
    if (PytajOZapis()) {
        for (const QString &plik : pliki) {
            if (QFileInfo(plik).isFile())
                WczytajProjekt(plik);
        }
    }
    OdswiezTytul();
    OdswiezAkcje();
}

void TForm_1VELM::polaczArkusz() {
    ScrollBox1->btnPrzytnij()->setText(aPrzytnij->text());
    ScrollBox1->btnPrzytnij()->setIcon(aPrzytnij->icon());
    connect(ScrollBox1->btnPrzytnij(), &QPushButton::clicked, aPrzytnij, &QAction::trigger);
    BalloonHint1 = ScrollBox1->BalloonHint1();
    popmenuImage1 = new QMenu(this);
    popmenuImage1->setObjectName(QStringLiteral("popmenuImage1"));
    popmenuImage1->addAction(aDodajPunktReczny);
    popmenuImage1->addAction(aPokazWspPunktu);
    popmenuImage1->addAction(aKopiujWspolrzedne);
    popmenuImage1->addAction(aKopiujWspolrzedneDMS);
    popmenuImage1->addSeparator();
    popmenuImage1->addAction(aSprawdzSkale);

    connect(ScrollBox1, &ObszarArkusza::nacisnietyLewy, this, [this] {
        if (aPokazInfo->isChecked() && m_dokument.Etap() == 2)
            PokazInfoPunktu();
        else
            ukryjDymek();
    });
    connect(ScrollBox1, &ObszarArkusza::nacisnietyInny, this, &TForm_1VELM::ukryjDymek);
    connect(ScrollBox1, &ObszarArkusza::opuszczony, this, &TForm_1VELM::ukryjDymek);
    connect(ScrollBox1, &ObszarArkusza::przewiniety, this, &TForm_1VELM::ukryjDymek);
    connect(ScrollBox1, &ObszarArkusza::menuZadane, this,
            [this](QPoint ekran) { popmenuImage1->popup(ekran); });
    connect(ScrollBox1, &ObszarArkusza::marginesyZmienione, this, [this](QMargins nowe) {
        m_konfiguracja.Opcje.Marginesy = nowe;
        ScrollBox1->ustawMarginesy(nowe);
        OznaczZmiany();
        OdswiezAkcje();
    });
}

void TForm_1VELM::aZablokujExecute() {
    if (m_dokument.Etap() != 0) {
        // Unlock: back to the live map at the entered coordinates; the picture and points stay.
        Odblokuj(m_dokument);
        ZastosujWsp();
        // The map goes to the document's own address: once it is there (the address check of
        // the browser's report), it may be locked again, as after the pop-up.
        MapaNaWsp = true;
        PokazWspTekst();
    } else if (ZacznijZrzut(m_dokument)) {
        ZrobZrzut();
    }
    OdswiezAkcje();
}

void TForm_1VELM::aArkuszZUslugiExecute() {
    if (!ObliczStanAkcji(stanDokumentu()).aArkuszZUslugi)
        return;
    // The sheet the size of the area the browser shows it in, unless the user asks otherwise.
    TFormArkuszZUslugi okno(m_dokument, m_konfiguracja.Opcje.UslugiMapowe, m_stos->size(),
                            PobieraczKafli::DomyslnyFolderCache(), m_konfiguracja.Opcje.Marginesy,
                            this);
    if (okno.exec() == QDialog::Accepted)
        PokazWspTekst();
    OdswiezAkcje();
}

void TForm_1VELM::ZrobZrzut() {
    KursorCzekaj();
    OdswiezAkcje();
    // The capture completes later on the event loop, as the browser's own capture would.
    QTimer::singleShot(0, this, &TForm_1VELM::ZrzutGotowy);
}

void TForm_1VELM::ZrzutGotowy() {
    // The browser area as it shows now; the document brings it to the area's logical size.
    // No browser, no picture: the lock reports it as it does a map not yet drawn.
    const bool zablokowany = Zablokuj(m_dokument, WebView1 ? WebView1->grab().toImage() : QImage(),
                                      WebView1 ? WebView1->size() : QSize());
    KursorNormalny(true);
    if (!zablokowany) {
        // Nothing was captured: the live map stays, so the user can try again.
        m_dm.Komunikat(QStringLiteral("Nie udało się pobrać obrazu mapy. Spróbuj ponownie, gdy "
                                      "mapa będzie wczytana."),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
        return;
    }
    PokazWspTekst();
}

void TForm_1VELM::aPrzytnijExecute() {
    if (m_dokument.Etap() == 1 && !Przytnij(m_dokument, m_konfiguracja.Opcje.Marginesy))
        m_dm.Komunikat(QStringLiteral("Ramka nie obejmuje żadnej części arkusza."),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    OdswiezAkcje();
    // The crop button has just gone; the keys (arrows, the menu key) belong to the sheet now.
    if (m_dokument.Etap() == 2)
        ScrollBox1->setFocus(Qt::OtherFocusReason);
}

void TForm_1VELM::sledzPunkty() {
    // The plan grows on the sheet as it is typed, the points window open or not: every change
    // of the points draws the cropped sheet anew once the event loop is free, once for all the
    // changes that came meanwhile, and not at all when a direct redraw has shown them already.
    const ModelPunktow *punkty = &m_dokument.Punkty();
    const auto zmiana = [this] {
        ++m_zmianyPunktow;
        if (m_rysowanieZaplanowane)
            return;
        m_rysowanieZaplanowane = true;
        QTimer::singleShot(0, this, [this] {
            m_rysowanieZaplanowane = false;
            if (m_narysowaneZmiany != m_zmianyPunktow && m_dokument.Etap() == 2 &&
                !m_dokument.ZrzutWToku())
                OdswiezArkusz();
        });
    };
    connect(punkty, &QAbstractItemModel::dataChanged, this, zmiana);
    connect(punkty, &QAbstractItemModel::rowsInserted, this, zmiana);
    connect(punkty, &QAbstractItemModel::rowsRemoved, this, zmiana);
    connect(punkty, &QAbstractItemModel::rowsMoved, this, zmiana);
    connect(punkty, &QAbstractItemModel::layoutChanged, this, zmiana);
    connect(punkty, &QAbstractItemModel::modelReset, this, zmiana);
}

void TForm_1VELM::OdswiezArkusz() {
    m_narysowaneZmiany = m_zmianyPunktow;
    ScrollBox1->przerysujObraz(
        [this](QImage &obraz) { RysujArkusz(m_dokument, m_znaczniki, obraz, &m_sladRysunku); });
    m_pozaArkuszem->setText(TekstPozaArkuszem(PunktyPozaArkuszem(m_dokument)));
}

TPunkt TForm_1VELM::PunktKursora() const {
    return ::PunktKursora(m_dokument.Projekcja(), m_dokument.odniesienie(),
                          ScrollBox1->OstatniPunkt());
}

void TForm_1VELM::PokazInfoPunktu() {
    pokazDymek(TekstInfoPunktu(PunktKursora()), ScrollBox1->PunktKlikniecia());
}

void TForm_1VELM::aDodajPunktRecznyExecute() {
    TPunkt p = PunktKursora();
    if (PunktReczny().EdytujPunktReczny(p)) {
        // A step of the points' undo history, which marks the document itself.
        m_dokument.Punkty().DodajPunkt(p);
        OdswiezArkusz();
    }
    OdswiezAkcje();
}

void TForm_1VELM::aZapiszJPGExecute() {
    Ustawienia &u = m_konfiguracja.Opcje;
    const QString rozszerzenie = u.SD2DefExt.toLower();
    ZapytanieOPlik z;
    z.zapis = true;
    z.proponowany = NazwaEksportu(m_dokument.NazwaPliku(), rozszerzenie);
    const FiltryObrazu filtry = FiltryZapisuObrazu(rozszerzenie);
    z.filtr = filtry.razem();
    z.wybranyFiltr = filtry.wybrany;
    z.rozszerzenie = rozszerzenie.mid(1);
    const QString plik = m_dm.WybierzPlik(z);
    if (!plik.isEmpty()) {
        try {
            // The sheet as the window shows it after its last drawing: nothing is drawn again.
            ZapiszObrazArkusza(ScrollBox1->pokazanyObraz(), plik);
            ZapiszGeoreferencje(m_dokument.Projekcja(), plik);
            u.SD2DefExt = RozszerzeniePliku(plik);
            m_dm.OglosZapis(QStringLiteral("Zapisano obraz arkusza: %1")
                                .arg(QDir::toNativeSeparators(QFileInfo(plik).absoluteFilePath())));
        } catch (const OrvelloBlad &b) {
            m_dm.Komunikat(b.komunikat(),
                           FormatZRozszerzenia(plik) == FormatObrazu::Brak ? TDM::IkonaInformacja
                                                                           : TDM::IkonaBlad,
                           TDM::PrzyciskOK);
        }
    }
    OdswiezAkcje();
}

void TForm_1VELM::WczytajUstawienia() {
    const IniFile ini(Foldery::plikUstawien(m_folderDanych));
    m_konfiguracja.wczytaj(ini, Konfiguracja::domyslne(QRect(pos(), size())));
    // A hand-edited value that fell back to its default is worth a line in the log, not a
    // question at every start.
    for (const QString &uwaga : std::as_const(m_konfiguracja.UwagiOdczytu))
        m_dm.dziennik().zapisz(QStringLiteral("Ustawienia"), uwaga, {});
    const Ustawienia &Opcje = m_konfiguracja.Opcje;
    // A size stored on a larger screen (or at another scaling) must not hang off this one.
    const QScreen *ekran = QGuiApplication::screenAt(Opcje.Okno.center());
    if (!ekran)
        ekran = screen();
    const QRect okno = DopasujDoEkranu(Opcje.Okno, ekran ? ekran->availableGeometry() : QRect());
    move(okno.topLeft());
    resize(okno.size());
    m_ostatnieNormalne = okno;
    AdvEdit1->setFixedWidth(std::max(60, Opcje.AE1Width));
    aPokazInfo->setChecked(Opcje.PokazInfo);
    UstawZakresZoom();
    if (Opcje.Stan == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (Opcje.Stan == 1)
        setWindowState(windowState() | Qt::WindowMinimized);
}

void TForm_1VELM::ZapiszUstawienia() {
    IniFile ini(Foldery::plikUstawien(m_folderDanych));
    const int stan = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    Ustawienia &Opcje = m_konfiguracja.Opcje;
    Opcje.Okno = stan == 0 ? QRect(pos(), size()) : m_ostatnieNormalne;
    Opcje.AE1Width = AdvEdit1->width();
    Opcje.PokazInfo = aPokazInfo->isChecked();
    m_konfiguracja.zapisz(ini, stan);
    ini.zapisz();
}

void TForm_1VELM::changeEvent(QEvent *e) {
    if (e->type() == QEvent::WindowStateChange) {
        auto *z = static_cast<QWindowStateChangeEvent *>(e);
        if (z->oldState() == Qt::WindowNoState)
            m_ostatnieNormalne = QRect(pos(), size());
    }
    QMainWindow::changeEvent(e);
}

void TForm_1VELM::moveEvent(QMoveEvent *e) {
    // Dragging the caption moves the window away from the spot the balloon describes.
    ukryjDymek();
    QMainWindow::moveEvent(e);
}

void TForm_1VELM::showEvent(QShowEvent *e) {
    QMainWindow::showEvent(e);
    if (!PierwszePokazanie)
        return;
    PierwszePokazanie = false;
    KursorCzekaj();
    WczytajUstawienia();
    // The files of the command line open once the window is on the screen: an error about them
    // must show over the window, not behind it.
    QTimer::singleShot(0, this, &TForm_1VELM::otworzPoPokazaniu);
}

void TForm_1VELM::otworzPoPokazaniu() {
    // The window system maps the window a little after show(); a minimised start never does.
    constexpr int kProby = 40;
    if (windowHandle() && !windowHandle()->isExposed() && !isMinimized() &&
        m_probyPokazania++ < kProby) {
        QTimer::singleShot(25, this, &TForm_1VELM::otworzPoPokazaniu);
        return;
    }
    // A copy of the program without its files: said at once, not at the first export.
    if (m_folderPlikow.isEmpty()) {
        const QString brak = QStringLiteral("Program nie znalazł swoich plików: %1. Arkusz "
                                            "będzie bez znaczników, a raportu XLS nie da się "
                                            "zapisać; zainstaluj program ponownie.")
                                 .arg(Foldery::BrakFolderuPlikow());
        m_dm.dziennik().zapisz(QStringLiteral("Pliki"), brak, {});
        m_dm.Komunikat(brak, TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    }
    OtworzZParametrow();
    OdswiezTytul();
    OdswiezAkcje();
    KursorNormalny(true); // the default cursor, whatever it was before
    m_startZakonczony = true;
    emit wystartowal();
}

void TForm_1VELM::closeEvent(QCloseEvent *e) {
    if (m_zapisWToku) {
        // Not now, under the save, but not forgotten: the window closes once the save is over
        // (asking first if it left changes).
        m_zamknijPoZapisie = true;
        e->ignore();
        return;
    }
    if (!PytajOZapis()) {
        e->ignore();
        return;
    }
    try {
        ZapiszUstawienia();
    } catch (const OrvelloBlad &b) {
        // The settings are lost for this run, but the window must still close.
        m_dm.Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK);
    }
    if (WebView1)
        WebView1->stop();
    e->accept();
}
