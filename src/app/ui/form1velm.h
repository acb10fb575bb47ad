#pragma once

#include "app/stanakcji.h"
#include "app/ui/akcjeokna.h"
#include "geo/geodezja.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"

#include <QMainWindow>
#include <QPoint>
#include <QUrl>

class KomunikatPaska;
class KontrolerProjektu;
class ArkuszOkna;
class ObszarArkusza;
class PopupWspolrzednych;
class WidokMapy;
class TDM;
class TForm_EksportDoXLS;
class TForm_OProgramie;
class TForm_Opcje;
class TForm_PunktReczny;
class TForm_SprawdzSkale;
class TForm_PunktyEM;
class QAction;
class QMenu;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The main window: the live map above, the sheet area in its place once the map is locked, the
// tool bar and menus. It shows the open document, which it is given with the configuration, and
// keeps only the state of its own view; the view follows the document's sheet (arkuszZmieniony).
// The window shows before the browser starts (WidokMapy makes it once the first address is to be
// shown), and a project opened at its sheet needs no browser at all. Its widgets and actions are
// its own; tests and tools find them by their object names.
class TForm_1VELM : public QMainWindow {
    Q_OBJECT
public:
    // `kontroler` runs the project commands (New, Open, Save, the question, recent files);
    // `folderPlikow` holds the shipped files (the markers, the report template; empty when the
    // program found none); `folderDanych` holds the settings file; `argumenty` are the
    // command-line paths.
    TForm_1VELM(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm,
                KontrolerProjektu &kontroler, const QString &folderPlikow,
                const QString &folderDanych, const QStringList &argumenty,
                QWidget *parent = nullptr);

    // The windows it opens that others ask for: each built on its first use and kept from then
    // on as a child of this one (above it, and gone with it). The export window is the points
    // window's.
    TForm_PunktyEM &PunktyEM();
    TForm_PunktReczny &PunktReczny();

    // Why the browser engine cannot start in this process (empty when it can), told before the
    // window is shown: the window then makes no browser, says why once the live map is to be
    // shown, and works for everything else.
    void UstawPowodBrakuPrzegladarki(const QString &powod);

    // The start is over: settings read, the command line's files opened (or a new document).
    // The browser, when the live map is to be shown, comes after it.
    bool startZakonczony() const { return m_startZakonczony; }

    Konfiguracja &konfiguracja() { return m_konfiguracja; }
    Dokument &dokument() { return m_dokument; }

signals:
    // Sent once, when startZakonczony() becomes true.
    void wystartowal();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    // The actions and widgets, each reachable by its name as objectName.
    AkcjeOkna m_akcje;

    QLineEdit *AdvEdit1 = nullptr;            // address
    QLineEdit *AdvEdit2 = nullptr;            // reference coordinates, read-only
    PopupWspolrzednych *spmNawiguj = nullptr; // the coordinate pop-up
    QToolButton *btnPunktRef = nullptr;
    ObszarArkusza *ScrollBox1 = nullptr;
    QLabel *BalloonHint1 = nullptr;
    QMenu *popmenuImage1 = nullptr;

    TForm_Opcje &Opcje();
    TForm_OProgramie &OProgramie();
    TForm_SprawdzSkale &SprawdzanieSkali();
    TForm_EksportDoXLS &eksportDoXLS();

    void OdswiezTytul();
    // The view of the document's stage (run on each arkuszZmieniony); the lock and the capture.
    void UstawWidok();
    void aZablokujExecute();
    void aArkuszZUslugiExecute();
    void ZrobZrzut();
    void ZrzutGotowy();
    // Navigation: the address box's text to the map, the pop-up's values to the document.
    void IdzDoURL();
    void ZastosujWsp();
    void PokazWsp();
    void PokazWspTekst();
    void UstawZakresZoom();
    void WczytajUstawienia();
    void ZapiszUstawienia(); // a failure is told to the user
    StanDokumentu stanDokumentu() const;

    void zbudujAkcje();
    void zbudujPopup();
    void pokazPopup();
    void spmNawiguj_OnButtonClick(const QString &poprawkaZoomu);
    void polaczMape();
    void polaczDokument();
    void polaczKontroler();
    void odswiezAkcje();
    void ukryjDymek();
    void polaczArkusz();
    void wypelnijOstatnie();
    void otworzPoPokazaniu();

    Konfiguracja &m_konfiguracja;
    Dokument &m_dokument;
    TDM &m_dm;
    KontrolerProjektu &m_kontroler;
    QString m_folderPlikow;
    QString m_plikSzablonu;
    TForm_PunktyEM *m_punktyEM = nullptr;
    TForm_Opcje *m_opcje = nullptr;
    TForm_OProgramie *m_oProgramie = nullptr;
    TForm_PunktReczny *m_punktReczny = nullptr;
    TForm_SprawdzSkale *m_sprawdzanieSkali = nullptr;
    TForm_EksportDoXLS *m_eksport = nullptr;
    WidokMapy *m_mapa = nullptr; // the live map: the browser and its state
    ZnacznikiArkusza m_znaczniki;
    ArkuszOkna *m_arkusz = nullptr; // the sheet area's stages and commands
    QString m_folderDanych;
    QStringList m_argumenty;
    bool PierwszePokazanie = true;
    bool m_startZakonczony = false;
    int m_probyPokazania = 0;
    QStackedWidget *m_stos = nullptr;
    QRect m_ostatnieNormalne;              // bounds of the last normal state, kept while maximised
    QLabel *m_podpowiedz = nullptr;        // why the lock is disabled
    QLabel *m_pozaArkuszem = nullptr;      // how many points lie off the cropped sheet
    KomunikatPaska *m_komunikat = nullptr; // timed notes that outlast the buttons' status tips
    QMenu *m_menuOstatnie = nullptr;
};
