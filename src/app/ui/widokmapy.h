#pragma once

#include "map/stanmapy.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QMenu;
class QStackedLayout;
class QWebEngineView;

// The live map: the browser, made once the window is on the screen (a plain stand-in holds its
// place until then), and what it shows as a StanMapy. The one owner of that state: the main
// window reads it (stan(), stanZmieniony) and turns its commands into calls here.
class WidokMapy : public QWidget {
    Q_OBJECT
public:
    // `adresDokumentu` builds the document's own address: the map is confirmed while the browser
    // reports exactly that one.
    WidokMapy(std::function<QString()> adresDokumentu, QWidget *parent = nullptr);

    const StanMapy &stan() const { return m_stan; }

    // Why the browser engine cannot start in this process; given before the first Nawiguj. No
    // browser is made then (Chromium would end the program): niedostepna() says why, once.
    void UstawPowodBraku(const QString &powod);

    // The browser goes to `adres` (as the browser takes it: see AdresDoNawigacji); the first
    // address asked for makes the browser, on the event loop, so that the caller goes on at once.
    void Nawiguj(const QString &adres);
    // The map is the document's own from now on, until the browser reports another address
    // (the pop-up's "Nawiguj", the unlock): the first report of the navigation keeps it.
    void Potwierdz();
    // The map is not the document's (New, Open).
    void Odrzuc();
    void Stop();

    // The browser area as it shows now, and its logical size; empty without a browser.
    QImage Zrzut() const;
    QSize RozmiarZrzutu() const;
    // The browser's address; empty without a browser.
    QUrl Adres() const;
    // The context menu for the last request of the browser; the caller owns it. Without the
    // browser every entry is there, disabled.
    QMenu *Menu(QWidget *rodzic) const;
    // The browser, null until it is made.
    QWebEngineView *przegladarka() const { return m_przegladarka; }

signals:
    // stan() changed; sent after each change, so a state that comes and goes is seen.
    void stanZmieniony(const StanMapy &stan);
    // A page load started.
    void nawigacjaRozpoczeta();
    // The browser reports the address it shows now, for the address box.
    void adresZmieniony(const QString &adres);
    // A page load ended, the address it ended at: sent before stanZmieniony says it is over.
    void nawigacjaZakonczona(const QString &adres);
    void niedostepna(const QString &powod);

private:
    void zaplanujPrzegladarke();
    void utworzPrzegladarke();
    void ustaw(const StanMapy &nowy);
    void naStarcie();
    void naZmianieAdresu(const QUrl &adres);
    void naKoncu();

    std::function<QString()> m_adresDokumentu;
    StanMapy m_stan;
    QStackedLayout *m_uklad = nullptr;
    QWidget *m_zaslepka = nullptr; // in the browser's place until it is made
    QWebEngineView *m_przegladarka = nullptr;
    QString m_adresPoUtworzeniu; // asked for before the browser was there
    bool m_zaplanowana = false;
    QString m_powodBraku;
    QUrl m_wczytywanyAdres; // of the page load started last
};
