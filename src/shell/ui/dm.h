#pragma once

#include "shell/dziennik.h"

#include <QObject>
#include <QString>
#include <functional>

class QFontMetrics;
class QWidget;

// What one call of Komunikat asked; handed to the answer seam of tests.
struct ZapytanieKomunikatu {
    QString tresc;
    int ikona = 0;
    int przyciski = 0;
    QString instrukcja;
    QString weryfikacja;
    QString dodatkowePrzyciski;
    QString rozwiniety;
    QString kod; // the internal error code, in smaller text under the content
};

// What one file dialog asks for; handed to the file seam of tests.
struct ZapytanieOPlik {
    bool zapis = false;   // Save As; otherwise Open, where the file must exist
    QString proponowany;  // the file name offered (Save As)
    QString filtr;        // name filters, ";;" between them
    QString rozszerzenie; // added when the user types a name without one, no dot
    QString folder;       // where the dialog opens: filled in by WybierzPlik
    QString wybranyFiltr; // the filter preselected; empty: the first
};

// The shared service module: the one message dialog of the program, the error log and the
// error report. One instance lives for the whole run; the windows that need it get it when they
// are made.
class TDM : public QObject {
    Q_OBJECT
public:
    enum Ikona {
        IkonaBrak = 0,
        IkonaOstrzezenie = 1,
        IkonaPytanie = 2,
        IkonaBlad = 3,
        IkonaInformacja = 4,
        IkonaTarcza = 6
    };
    enum Przycisk {
        PrzyciskOK = 1,
        PrzyciskTak = 2,
        PrzyciskNie = 4,
        PrzyciskAnuluj = 8,
        PrzyciskPonow = 16,
        PrzyciskZamknij = 32
    };
    // Results as the Windows modal results: OK 1, Cancel 2, Retry 4, Yes 6, No 7, Close 8; an
    // extra button returns 100 plus its line number (from 0).
    enum Wynik {
        WynikOK = 1,
        WynikAnuluj = 2,
        WynikPonow = 4,
        WynikTak = 6,
        WynikNie = 7,
        WynikZamknij = 8,
        WynikDodatkowy = 100
    };

    static constexpr const char *Tytul = "Halvenor";

    // Opens the log in the data folder, replacing the previous run's; an empty folder opens none.
    explicit TDM(const QString &folderDanych, QObject *parent = nullptr);
    ~TDM() override;

    int Komunikat(const QString &tresc, int ikona, int przyciski, const QString &instrukcja = {},
                  const QString &weryfikacja = {}, const QString &dodatkowePrzyciski = {},
                  const QString &rozwiniety = {});
    // "Czy zapisać zmiany?" with Yes, No and Cancel: the unsaved-changes question of every window.
    int PytajOZapisZmian() {
        return Komunikat(QStringLiteral("Czy zapisać zmiany?"), IkonaPytanie,
                         PrzyciskTak | PrzyciskNie | PrzyciskAnuluj);
    }
    // Logs the report and, when asked, shows it as an error: the heading says what failed (from
    // the tag), the message follows, and "Błąd: " + tag closes it in smaller text.
    void ZglosBlad(const QString &miejsce, const QString &komunikat, const QString &opis,
                   bool pokaz);

    // The one file dialog of the program; empty when the user cancelled. Save As asks before it
    // overwrites a file. It opens in the folder of an absolute proposed name, otherwise in the
    // folder last used in this run (the home folder at first).
    QString WybierzPlik(ZapytanieOPlik zapytanie);

    // What a window just wrote, for the main window's status bar ("Zapisano projekt: …").
    void OglosZapis(const QString &opis) { emit zapisano(opis); }

    Dziennik &dziennik() { return m_dziennik; }
    // The form the dialogs are centred on.
    void ustawWlasciciela(QWidget *okno) { m_wlasciciel = okno; }

    // Test seam: when set, Komunikat asks this instead of showing a dialog.
    using Odpowiadacz = std::function<int(const ZapytanieKomunikatu &)>;
    void ustawOdpowiadacza(Odpowiadacz odpowiadacz) { m_odpowiadacz = std::move(odpowiadacz); }
    // Test seam: when set, WybierzPlik asks this instead of showing a dialog.
    using Wybieracz = std::function<QString(const ZapytanieOPlik &)>;
    void ustawWybieracza(Wybieracz wybieracz) { m_wybieracz = std::move(wybieracz); }

    // The least width of a message's text so that its longest paragraph takes at most two lines,
    // within the given screen width.
    static int SzerokoscTekstu(const QFontMetrics &metryka, const QString &tekst, int ekran);

signals:
    void zapisano(const QString &opis);

private:
    int pokaz(const ZapytanieKomunikatu &z);
    QString pokazOknoPliku(const ZapytanieOPlik &z);

    Dziennik m_dziennik;
    QWidget *m_wlasciciel = nullptr;
    Odpowiadacz m_odpowiadacz;
    Wybieracz m_wybieracz;
    QString m_ostatniFolder;
};
