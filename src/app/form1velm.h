#pragma once

#include "app/stanakcji.h"
#include "geo/geodezja.h"
#include "map/skalemapy.h"
#include "shell/ustawienia.h"

#include <QImage>
#include <QMainWindow>
#include <QPoint>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QWebEngineView;

// The main window: the live map above, the sheet area in its place once the map is locked, the
// tool bar and menus, and the open document's fields.
class TForm_1VELM : public QMainWindow {
    Q_OBJECT
public:
    // `folderDanych` holds the settings file; `argumenty` are the command-line paths.
    TForm_1VELM(const QString &folderDanych, const QStringList &argumenty,
                QWidget *parent = nullptr);
    ~TForm_1VELM() override;

    // Action states and caption; every command ends with these.
    void OdswiezAkcje();
    void OdswiezTytul();
    void OznaczZmiany();

    bool PytajOZapis();
    void NowyProjekt();

    // Navigation.
    void ZbudujURL();
    void IdzDoURL();
    void ZastosujWsp();
    void PokazWsp();
    void PokazWspTekst();
    void UstawZakresZoom();

    void WczytajUstawienia();
    void ZapiszUstawienia();

    QAction *akcja(const QString &nazwa) const;
    // What the geodesy of this document computes from.
    Odniesienie odniesienie() const;
    StanDokumentu stanDokumentu() const;

    // Document fields.
    QString NazwaPliku;
    QString WzorURL;
    QString MapaURL;
    TWspolrzedna WspolN;
    TWspolrzedna WspolE;
    int Zoom = 0;
    int Precyzja = 0;
    int Etap = 0;
    bool Zmiany = false;
    bool MapaNaWsp = false;
    bool WTrakcieNawigacji = false;
    bool ZrzutWToku = false;
    QImage ObrazArkusza;

    Ustawienia Opcje; // the program-wide settings
    SkaleMapy Skale;  // the map-scale table

    QWebEngineView *WebView1 = nullptr;
    QLineEdit *AdvEdit1 = nullptr; // address
    QLineEdit *AdvEdit2 = nullptr; // reference coordinates, read-only
    QLineEdit *AdvEdit3 = nullptr; // latitude degrees, minutes, seconds
    QLineEdit *AdvEdit4 = nullptr;
    QLineEdit *AdvEdit5 = nullptr;
    QLineEdit *AdvEdit6 = nullptr; // longitude degrees, minutes, seconds
    QLineEdit *AdvEdit7 = nullptr;
    QLineEdit *AdvEdit8 = nullptr;
    QSpinBox *AdvSpinEdit1 = nullptr; // zoom
    QFrame *spmNawiguj = nullptr;     // the coordinate pop-up
    QToolButton *btnPunktRef = nullptr;
    QScrollArea *ScrollBox1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    void zbudujAkcje();
    void zbudujPasek();
    void zbudujMenu();
    void zbudujPopup();
    void ustawWidok();
    void pokazPopup();
    void spmNawiguj_OnButtonClick();
    void WebView1_OnNavigationStarting();
    void WebView1_OnSourceChanged();
    void WebView1_OnNavigationCompleted();
    void ukryjDymek();
    void polaczZOknami();

    QString m_folderDanych;
    QStringList m_argumenty;
    bool PierwszePokazanie = true;
    QStackedWidget *m_stos = nullptr;
    QRect m_ostatnieNormalne; // bounds of the last normal state, kept while maximised
};

// The one main window.
extern TForm_1VELM *Form_1VELM;
