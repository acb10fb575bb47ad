#include "form1velm.h"

#include "about/ui/formoprogramie.h"
#include "antennas/ui/formanteny.h"
#include "app/ui/widokmapy.h"
#include "map/nawigacja.h"
#include "map/siec/pobieraczkafli.h"
#include "map/ui/formarkuszzuslugi.h"
#include "map/ui/popupwspolrzednych.h"
#include "options/ui/formopcje.h"
#include "output/ui/formeksportdoxls.h"
#include "output/ui/wydrukokna.h"
#include "points/kopiowanie.h"
#include "points/modelpunktow.h"
#include "points/ui/edytorpunktu.h"
#include "points/ui/formpunktreczny.h"
#include "points/ui/formpunktyem.h"
#include "project/ui/formdaneobiektu.h"
#include "project/ui/kontrolerprojektu.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ui/arkuszokna.h"
#include "sheet/ui/formsprawdzskale.h"
#include "sheet/ui/obszararkusza.h"
#include "shell/blad.h"
#include "shell/foldery.h"
#include "shell/inifile.h"
#include "shell/kursor.h"
#include "shell/ui/dm.h"
#include "widgets/komunikatpaska.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

TForm_1VELM::TForm_1VELM(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm,
                         KontrolerProjektu &kontroler, const QString &folderPlikow,
                         const QString &folderDanych, const QStringList &argumenty, QWidget *parent)
    : QMainWindow(parent), m_konfiguracja(konfiguracja), m_dokument(dokument), m_dm(dm),
      m_kontroler(kontroler), m_folderPlikow(folderPlikow),
      m_plikSzablonu(PlikSzablonu(folderPlikow)), m_folderDanych(folderDanych),
      m_argumenty(argumenty) {
    setObjectName(QStringLiteral("Form_1VELM"));
    setWindowTitle(QStringLiteral("Orvello"));
    resize(1211, 642);
    m_konfiguracja.Opcje = Konfiguracja::domyslne(geometry());

    // Starting the browser is the slow part of the start: it comes once the window is on the
    // screen (WidokMapy), a white area in its place until then.
    m_mapa = new WidokMapy([this] { return m_dokument.AdresMapy(); }, this);
    ScrollBox1 = new ObszarArkusza(this);
    m_znaczniki = ZnacznikiArkusza::wczytaj(m_folderPlikow);
    m_arkusz = new ArkuszOkna(
        m_dokument, m_konfiguracja, m_dm, *ScrollBox1, m_znaczniki,
        [this]() -> EdytorPunktuRecznego & { return PunktReczny(); }, this);
    m_arkusz->setObjectName(QStringLiteral("arkusz"));
    m_stos = new QStackedWidget(this);
    m_stos->addWidget(m_mapa);
    m_stos->addWidget(ScrollBox1);
    setCentralWidget(m_stos);

    zbudujAkcje();
    const PaskiOkna paski = PaskiOkna::Zbuduj(this, m_akcje, m_konfiguracja.Opcje.AE1Width);
    AdvEdit1 = paski.AdvEdit1;
    AdvEdit2 = paski.AdvEdit2;
    btnPunktRef = paski.btnPunktRef;
    m_menuOstatnie = paski.menuOstatnie;
    AdvEdit1->installEventFilter(this);
    connect(m_menuOstatnie, &QMenu::aboutToShow, this, &TForm_1VELM::wypelnijOstatnie);
    zbudujPopup();
    polaczArkusz();
    statusBar()->setSizeGripEnabled(true);
    m_podpowiedz = new QLabel(statusBar());
    m_podpowiedz->setObjectName(QStringLiteral("lblPodpowiedz"));
    statusBar()->addWidget(m_podpowiedz, 1);
    // Points whose rays end at the sheet's edge: how many, always in view while there are any.
    m_pozaArkuszem = new QLabel(statusBar());
    m_pozaArkuszem->setObjectName(QStringLiteral("lblPozaArkuszem"));
    statusBar()->addPermanentWidget(m_pozaArkuszem);
    connect(m_arkusz, &ArkuszOkna::pozaArkuszem, m_pozaArkuszem, &QLabel::setText);
    // Whatever a window wrote is said here, with where it went.
    m_komunikat = new KomunikatPaska(statusBar(), this);
    connect(&m_dm, &TDM::zapisano, m_komunikat,
            [this](const QString &o) { m_komunikat->pokaz(o); });

    // A change made anywhere (a cell of the points grid) shows in the caption.
    connect(&m_dokument, &Dokument::zmianyZmienione, this, &TForm_1VELM::OdswiezTytul);
    connect(&m_dokument, &Dokument::nazwaPlikuZmieniona, this, &TForm_1VELM::OdswiezTytul);
    // The one place where the view follows the sheet: lock, capture, crop, unlock, New, Open.
    connect(&m_dokument, &Dokument::arkuszZmieniony, this, &TForm_1VELM::UstawWidok);
    polaczMape();
    polaczDokument();
    polaczKontroler();
    // The actions follow the state they depend on, and only that: the document's stage, changes,
    // capture and points, and the live map's state. The window may be painted before the start
    // has opened anything: the states are right from the first sight.
    connect(&m_dokument, &Dokument::zmianyZmienione, this, &TForm_1VELM::odswiezAkcje);
    connect(&m_dokument, &Dokument::arkuszZmieniony, this, &TForm_1VELM::odswiezAkcje);
    connect(&m_dokument.Punkty(), &ModelPunktow::liczbaPunktowZmieniona, this,
            &TForm_1VELM::odswiezAkcje);
    connect(m_mapa, &WidokMapy::stanZmieniony, this, &TForm_1VELM::odswiezAkcje);
    odswiezAkcje();
}

void TForm_1VELM::polaczDokument() {
    // The reference point, zoom and address as the document holds them, wherever they were
    // changed: in the pop-up, and as the address built from them in the address box.
    connect(&m_dokument, &Dokument::polozenieZmienione, this, [this] {
        PokazWsp();
        AdvEdit1->setText(m_dokument.AdresMapy());
    });
    // A zone fixed or freed: the pop-up's PL-2000 x and y are in the project's zone.
    connect(&m_dokument, &Dokument::ukladZmieniony, this, &TForm_1VELM::PokazWsp);
    // The reference point's text says where the map or the sheet is: shown while the map is at
    // the document's coordinates, and on the sheet.
    connect(&m_dokument, &Dokument::polozenieZmienione, this, &TForm_1VELM::PokazWspTekst);
    connect(&m_dokument, &Dokument::arkuszZmieniony, this, &TForm_1VELM::PokazWspTekst);
    connect(m_mapa, &WidokMapy::stanZmieniony, this, &TForm_1VELM::PokazWspTekst);
}

void TForm_1VELM::polaczKontroler() {
    // A new document or an opened one: the area hides while the document changes under it, then
    // shows its coordinates and address, and the live map goes there when it is to be shown.
    connect(&m_kontroler, &KontrolerProjektu::wczytywanieRozpoczete, m_stos, &QWidget::hide);
    connect(&m_kontroler, &KontrolerProjektu::wczytywanieZakonczone, m_stos, &QWidget::show);
    connect(&m_kontroler, &KontrolerProjektu::dokumentOtwarty, this, [this](bool naMapie) {
        if (naMapie)
            IdzDoURL();
        m_mapa->Odrzuc();
    });
    connect(&m_kontroler, &KontrolerProjektu::polecenieZakonczone, this,
            &TForm_1VELM::OdswiezTytul);
    connect(&m_kontroler, &KontrolerProjektu::zamknijOkno, this, [this] {
        if (isVisible())
            close();
    });
}

void TForm_1VELM::polaczMape() {
    connect(m_mapa, &WidokMapy::nawigacjaRozpoczeta, this,
            [this] { AdvEdit1->setText(PrzytnijAdres(AdvEdit1->text())); });
    connect(m_mapa, &WidokMapy::adresZmieniony, AdvEdit1, &QLineEdit::setText);
    connect(m_mapa, &WidokMapy::nawigacjaZakonczona, this, [this](const QString &adres) {
        if (m_dokument.Etap() != 0)
            return;
        AdvEdit1->setText(adres);
        AdvEdit1->setFocus();
    });
    connect(m_mapa, &WidokMapy::niedostepna, this, [this](const QString &powod) {
        m_dm.dziennik().zapisz(QStringLiteral("Przeglądarka"), powod, {});
        m_dm.Komunikat(powod + QStringLiteral("\n\nDziała wszystko, co nie potrzebuje mapy na "
                                              "żywo: projekty, arkusz z usługi mapowej, punkty, "
                                              "eksporty."),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK,
                       QStringLiteral("Mapa na żywo jest niedostępna"));
    });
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
        m_punktyEM =
            new TForm_PunktyEM(m_dokument, PunktReczny(), eksportDoXLS(), m_konfiguracja, this);
        m_punktyEM->ustawEksportPunktow(m_dm, m_znaczniki);
        // "Sortuj" of the points window asks for the sheet to be drawn anew.
        connect(m_punktyEM, &TForm_PunktyEM::odswiezArkusz, this, [this] {
            if (m_dokument.Etap() == 2)
                m_arkusz->Odswiez();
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

void TForm_1VELM::zbudujAkcje() {
    m_akcje = AkcjeOkna::Utworz(this, m_dokument.Punkty().Cofanie());
    connect(m_akcje.aKlawiszESC, &QAction::triggered, this, &TForm_1VELM::ukryjDymek);

    // Closing asks about unsaved changes and stores the settings, as the caption's button does.
    connect(m_akcje.aZakoncz, &QAction::triggered, this, &QWidget::close);

    // F10 opens the menu bar, as in other desktop programs.
    connect(m_akcje.aMenuF10, &QAction::triggered, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().constFirst());
    });

    connect(m_akcje.aNowy, &QAction::triggered, &m_kontroler, &KontrolerProjektu::Nowy);
    connect(m_akcje.aOtworz, &QAction::triggered, &m_kontroler, &KontrolerProjektu::Otworz);
    connect(m_akcje.aZapisz, &QAction::triggered, &m_kontroler, &KontrolerProjektu::Zapisz);
    connect(m_akcje.aZapiszJako, &QAction::triggered, &m_kontroler, &KontrolerProjektu::ZapiszJako);
    // The lock button's checked state is always the computed one (odswiezAkcje), never the
    // toggle of the click.
    connect(m_akcje.aZablokuj, &QAction::triggered, this, &TForm_1VELM::aZablokujExecute);
    connect(m_akcje.aArkuszZUslugi, &QAction::triggered, this, &TForm_1VELM::aArkuszZUslugiExecute);
    connect(m_akcje.aPrzytnij, &QAction::triggered, m_arkusz, &ArkuszOkna::Przytnij);
    connect(m_akcje.aZapiszJPG, &QAction::triggered, m_arkusz, &ArkuszOkna::ZapiszObraz);
    connect(m_akcje.aDodajPunktReczny, &QAction::triggered, this,
            [this] { m_arkusz->DodajPunktReczny(); });
    connect(m_akcje.aPokazWspPunktu, &QAction::triggered, m_arkusz, &ArkuszOkna::PokazInfo);
    // The spot of the right click, as the balloon shows it, for a phone or another map.
    connect(m_akcje.aKopiujWspolrzedne, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(WspolrzedneDziesietnie(m_arkusz->PunktKursora()));
    });
    connect(m_akcje.aKopiujWspolrzedneDMS, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(WspolrzedneStopnie(m_arkusz->PunktKursora()));
    });
    connect(m_akcje.aKopiujWspolrzedneUkladow, &QAction::triggered, m_arkusz,
            &ArkuszOkna::KopiujWspolrzedneUkladow);
    connect(m_akcje.aSprawdzSkale, &QAction::triggered, this, [this] {
        ukryjDymek();
        SprawdzanieSkali().SprawdzSkale(ScrollBox1->OstatniPunkt());
    });
    connect(m_akcje.aNawiguj, &QAction::triggered, this, &TForm_1VELM::IdzDoURL);
    connect(m_akcje.aPunktRef, &QAction::triggered, this, &TForm_1VELM::pokazPopup);
    connect(m_akcje.aStop, &QAction::triggered, m_mapa, &WidokMapy::Stop);
    connect(m_akcje.aPunktyEM, &QAction::triggered, this, [this] {
        ukryjDymek();
        PunktyEM().exec();
        if (m_dokument.Etap() == 2)
            m_arkusz->Odswiez();
    });
    connect(m_akcje.aPokazInfo, &QAction::triggered, this, &TForm_1VELM::ukryjDymek);
    connect(m_akcje.aOpcje, &QAction::triggered, this, [this] {
        Opcje().PokazOpcje();
        // Whichever way it closed: the sheet, the settings file, the zoom range, the actions.
        if (m_dokument.Etap() == 2)
            m_arkusz->Odswiez();
        ZapiszUstawienia();
        UstawZakresZoom();
    });
    connect(m_akcje.aOProgramie, &QAction::triggered, this, [this] { OProgramie().exec(); });
    new WydrukOkna(m_dokument, m_konfiguracja, m_dm, m_znaczniki, m_akcje.aEksportPDF,
                   m_akcje.aDrukuj, this);
    connect(m_akcje.aDaneObiektu, &QAction::triggered, this,
            [this] { TForm_DaneObiektu(m_dokument, m_konfiguracja.Opcje, this).exec(); });
    connect(m_akcje.aAnteny, &QAction::triggered, this,
            [this] { TForm_Anteny(m_dokument, m_dm, this).exec(); });
    connect(m_akcje.aQuarnel, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(TForm_OProgramie::AdresWWW)); });
}

void TForm_1VELM::zbudujPopup() {
    spmNawiguj = new PopupWspolrzednych(m_akcje.aNawiguj->icon(), this);
    connect(spmNawiguj, &PopupWspolrzednych::nawiguj, this, &TForm_1VELM::spmNawiguj_OnButtonClick);
    spmNawiguj->installEventFilter(this);
}

bool TForm_1VELM::eventFilter(QObject *o, QEvent *e) {
    // "Punkt Referencyjny" waits while its pop-up is open.
    if (o == spmNawiguj && (e->type() == QEvent::Hide || e->type() == QEvent::Show))
        odswiezAkcje();
    if (o == AdvEdit1 && e->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent *>(e)->key();
        if ((klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) &&
            m_akcje.aNawiguj->isEnabled())
            m_akcje.aNawiguj->trigger();
    }
    return QMainWindow::eventFilter(o, e);
}

void TForm_1VELM::pokazPopup() {
    m_akcje.aPunktRef->setEnabled(false);
    spmNawiguj->Otworz(btnPunktRef->mapToGlobal(QPoint(0, btnPunktRef->height())));
}

void TForm_1VELM::spmNawiguj_OnButtonClick(const QString &poprawkaZoomu) {
    if (!poprawkaZoomu.isEmpty())
        m_komunikat->pokaz(poprawkaZoomu);
    spmNawiguj->hide();
    ZastosujWsp();
    m_mapa->Potwierdz();
}

void TForm_1VELM::IdzDoURL() {
    const QString adres = AdresDoNawigacji(AdvEdit1->text());
    m_mapa->Nawiguj(adres);
}

void TForm_1VELM::ZastosujWsp() {
    Dokument &d = m_dokument;
    {
        // One change for the view, also when the values are the ones it shows: the address box
        // gets the built address again, whatever the browser showed since.
        const Dokument::ZmianaPolozenia jednaZmiana(d, true);
        d.UstawWspolrzedne(spmNawiguj->N(), spmNawiguj->E());
        d.UstawZoom(spmNawiguj->Zoom());
        d.UstawMapaURL(d.AdresMapy());
    }
    IdzDoURL();
    d.OznaczZmiany();
}

void TForm_1VELM::PokazWsp() {
    spmNawiguj->Pokaz(m_dokument.WspolN(), m_dokument.WspolE(), m_dokument.Zoom(),
                      m_dokument.StrefaPL2000());
}

void TForm_1VELM::PokazWspTekst() {
    if (m_mapa->stan().NaWsp || m_dokument.Etap() > 0)
        AdvEdit2->setText(m_dokument.TekstWspolrzednych());
    else
        AdvEdit2->clear();
}

void TForm_1VELM::UstawZakresZoom() {
    // An empty table has no zoom at all: the box then holds 0 only.
    const SkaleMapy &s = m_konfiguracja.Skale;
    spmNawiguj->UstawZakresZoom(s.MinZoom(), s.MaxZoom());
}

void TForm_1VELM::UstawPowodBrakuPrzegladarki(const QString &powod) {
    m_mapa->UstawPowodBraku(powod);
}

StanDokumentu TForm_1VELM::stanDokumentu() const {
    StanDokumentu d;
    d.Etap = m_dokument.Etap();
    d.Zmiany = m_dokument.Zmiany();
    d.ZrzutWToku = m_dokument.ZrzutWToku();
    d.LiczbaPunktow = m_dokument.Punkty().LiczbaPunktow();
    return d;
}

void TForm_1VELM::odswiezAkcje() {
    const StanAkcji s = ObliczStanAkcji(stanDokumentu(), m_mapa->stan());
    m_akcje.UstawStan(s);
    AdvEdit1->setEnabled(s.AdvEdit1);
    m_akcje.aPunktRef->setEnabled(s.aPunktRef && !spmNawiguj->isVisible());
    m_podpowiedz->setText(PowodBlokadyNiedostepnej(stanDokumentu(), m_mapa->stan()));
    ukryjDymek();
}

void TForm_1VELM::OdswiezTytul() {
    const QString plik = m_dokument.NazwaPliku().section(u'/', -1);
    setWindowTitle((m_dokument.Zmiany() ? QStringLiteral("*") : QString()) + plik +
                   QStringLiteral("  -  Orvello  [") + m_konfiguracja.Opcje.NazwaFirmy + u']');
}

void TForm_1VELM::ukryjDymek() {
    if (BalloonHint1)
        BalloonHint1->hide();
}

void TForm_1VELM::UstawWidok() {
    // While a capture is under way the stage is 1 already, but the map must stay in view: it is
    // what the capture takes.
    const int etap = m_dokument.ZrzutWToku() ? 0 : m_dokument.Etap();
    m_stos->setCurrentWidget(etap == 0 ? static_cast<QWidget *>(m_mapa) : ScrollBox1);
    m_arkusz->Pokaz(etap);
}

void TForm_1VELM::wypelnijOstatnie() {
    m_menuOstatnie->clear();
    const QStringList lista = m_kontroler.Ostatnie();
    for (int i = 0; i < lista.size(); ++i) {
        const QString plik = lista[i];
        // "&1 name" for the keyboard; the whole path shows in the status bar and tool tip.
        QAction *a = m_menuOstatnie->addAction(KontrolerProjektu::NapisOstatniego(i, plik));
        a->setStatusTip(plik);
        a->setToolTip(plik);
        connect(a, &QAction::triggered, this, [this, plik] { m_kontroler.OtworzOstatni(plik); });
    }
    if (lista.isEmpty())
        m_menuOstatnie->addAction(QStringLiteral("(pusta lista)"))->setEnabled(false);
}

void TForm_1VELM::polaczArkusz() {
    ScrollBox1->btnPrzytnij()->setText(m_akcje.aPrzytnij->text());
    ScrollBox1->btnPrzytnij()->setIcon(m_akcje.aPrzytnij->icon());
    connect(ScrollBox1->btnPrzytnij(), &QPushButton::clicked, m_akcje.aPrzytnij, &QAction::trigger);
    ScrollBox1->ustawAkcjePowiekszenia(m_akcje.Powiekszenie());
    BalloonHint1 = ScrollBox1->BalloonHint1();
    popmenuImage1 = new QMenu(this);
    popmenuImage1->setObjectName(QStringLiteral("popmenuImage1"));
    popmenuImage1->addAction(m_akcje.aDodajPunktReczny);
    popmenuImage1->addAction(m_akcje.aPokazWspPunktu);
    popmenuImage1->addAction(m_akcje.aKopiujWspolrzedne);
    popmenuImage1->addAction(m_akcje.aKopiujWspolrzedneDMS);
    popmenuImage1->addAction(m_akcje.aKopiujWspolrzedneUkladow);
    popmenuImage1->addSeparator();
    popmenuImage1->addAction(m_akcje.aSprawdzSkale);
    popmenuImage1->addSeparator();
    popmenuImage1->addAction(m_arkusz->aPokazSektory);
    popmenuImage1->addAction(m_arkusz->aPokazMaksima);

    connect(ScrollBox1, &ObszarArkusza::nacisnietyLewy, this, [this] {
        if (m_akcje.aPokazInfo->isChecked() && m_dokument.Etap() == 2)
            m_arkusz->PokazInfo();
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
        m_dokument.OznaczZmiany();
    });
}

void TForm_1VELM::aZablokujExecute() {
    if (m_dokument.Etap() != 0) {
        // Unlock: back to the live map at the entered coordinates; the picture and points stay.
        Odblokuj(m_dokument);
        ZastosujWsp();
        // The map goes to the document's own address: once it is there (the address check of
        // the browser's report), it may be locked again, as after the pop-up.
        m_mapa->Potwierdz();
    } else if (ZacznijZrzut(m_dokument)) {
        ZrobZrzut();
    }
}

void TForm_1VELM::aArkuszZUslugiExecute() {
    if (!ObliczStanAkcji(stanDokumentu(), m_mapa->stan()).aArkuszZUslugi)
        return;
    // The sheet the size of the area the browser shows it in, unless the user asks otherwise.
    TFormArkuszZUslugi okno(m_dokument, m_konfiguracja.Opcje.UslugiMapowe, m_stos->size(),
                            PobieraczKafli::DomyslnyFolderCache(), m_konfiguracja.Opcje.Marginesy,
                            this);
    okno.Przywroc(m_konfiguracja.Opcje.ArkuszUslugi);
    if (okno.exec() == QDialog::Accepted)
        m_konfiguracja.Opcje.ArkuszUslugi = okno.Wybor();
}

void TForm_1VELM::ZrobZrzut() {
    KursorCzekaj();
    // The capture completes later on the event loop, as the browser's own capture would.
    QTimer::singleShot(0, this, &TForm_1VELM::ZrzutGotowy);
}

void TForm_1VELM::ZrzutGotowy() {
    // The browser area as it shows now; the document brings it to the area's logical size.
    // No browser, no picture: the lock reports it as it does a map not yet drawn.
    const bool zablokowany = Zablokuj(m_dokument, m_mapa->Zrzut(), m_mapa->RozmiarZrzutu());
    KursorNormalny(true);
    if (!zablokowany) {
        // Nothing was captured: the live map stays, so the user can try again.
        m_dm.Komunikat(QStringLiteral("Nie udało się pobrać obrazu mapy. Spróbuj ponownie, gdy "
                                      "mapa będzie wczytana."),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    }
}

void TForm_1VELM::WczytajUstawienia() {
    const IniFile ini(Foldery::plikUstawien(m_folderDanych));
    m_konfiguracja.wczytaj(ini, Konfiguracja::domyslne(QRect(pos(), size())));
    // A hand-edited value that fell back to its default is worth a line in the log, not a
    // question at every start.
    for (const QString &uwaga : std::as_const(m_konfiguracja.UwagiOdczytu))
        m_dm.dziennik().zapisz(QStringLiteral("Ustawienia"), uwaga, {});
    m_konfiguracja.wczytajLimity(m_folderDanych, m_folderPlikow);
    if (!m_konfiguracja.BladLimitow.isEmpty())
        m_dm.dziennik().zapisz(QStringLiteral("Limity"), m_konfiguracja.BladLimitow, {});
    const Ustawienia &Opcje = m_konfiguracja.Opcje;
    // A size stored on a larger screen (or at another scaling) must not hang off this one.
    const QScreen *ekran = QGuiApplication::screenAt(Opcje.Okno.center());
    if (!ekran)
        ekran = screen();
    const QRect okno = DopasujDoEkranu(Opcje.Okno, ekran ? ekran->availableGeometry() : QRect());
    // The window's own area, not its frame: the frame a window manager adds is not known yet at
    // the first show, and a frame position restored as the window's would move it up by its
    // caption at every start.
    setGeometry(okno);
    m_ostatnieNormalne = okno;
    AdvEdit1->setFixedWidth(std::max(60, Opcje.AE1Width));
    m_akcje.aPokazInfo->setChecked(Opcje.PokazInfo);
    UstawZakresZoom();
    if (Opcje.Stan == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (Opcje.Stan == 1)
        setWindowState(windowState() | Qt::WindowMinimized);
}

void TForm_1VELM::ZapiszUstawienia() {
    const int stan = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    Ustawienia &Opcje = m_konfiguracja.Opcje;
    Opcje.Okno = stan == 0 ? geometry() : m_ostatnieNormalne;
    Opcje.AE1Width = AdvEdit1->width();
    Opcje.PokazInfo = m_akcje.aPokazInfo->isChecked();
    try {
        IniFile ini(Foldery::plikUstawien(m_folderDanych));
        m_konfiguracja.zapisz(ini, stan);
        ini.zapisz();
    } catch (const OrvelloBlad &b) {
        // The settings are lost for this run; the user is told.
        m_dm.Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK);
    }
}

void TForm_1VELM::changeEvent(QEvent *e) {
    if (e->type() == QEvent::WindowStateChange) {
        auto *z = static_cast<QWindowStateChangeEvent *>(e);
        if (z->oldState() == Qt::WindowNoState)
            m_ostatnieNormalne = geometry();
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
    m_kontroler.OtworzZParametrow(m_argumenty);
    OdswiezTytul();
    KursorNormalny(true); // the default cursor, whatever it was before
    m_startZakonczony = true;
    emit wystartowal();
}

void TForm_1VELM::closeEvent(QCloseEvent *e) {
    // The question about unsaved changes; during a save the close comes once it is over.
    if (!m_kontroler.ZamknieciePozwolone()) {
        e->ignore();
        return;
    }
    ZapiszUstawienia(); // a failure is said; the window must still close
    m_mapa->Stop();
    e->accept();
}
