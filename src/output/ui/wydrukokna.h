#pragma once

#include "output/wydruk.h"

#include <QObject>
#include <QString>
#include <functional>

class Dokument;
class Konfiguracja;
class QAction;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;
class TDM;

// File ▸ "Eksport do PDF…" and "Drukuj…" of the main window: the print of the open project as the
// settings' [Wydruk] ask for it, with the sheet's markers. Before either, the scale is checked
// (a sheet that fits no scale is said and nothing is written) and so is the sheet's resolution on
// paper (under MinPpiWydruku the user is asked whether to go on). A child of `okno`, over which
// its dialogs show; it runs on the two actions given.
class WydrukOkna : public QObject {
    Q_OBJECT
public:
    WydrukOkna(Dokument &dokument, Konfiguracja &konfiguracja, TDM &dm,
               const ZnacznikiArkusza &znaczniki, QAction *eksportPDF, QAction *drukuj,
               QWidget *okno);

    // The print as the settings ask for it now.
    UstawieniaWydruku Ustawienia() const;

    // Asks for the file through TDM, writes it; the file written, empty when nothing was.
    QString EksportujPDF();
    // The print preview, from which the user prints.
    void Drukuj();

    // The printer's page as the print's paper and orientation, the whole sheet of it.
    static void UstawDrukarke(QPrinter &drukarka, const UstawieniaWydruku &u);
    // Every page of the print onto `drukarka`, one page of it each; false when the printer
    // refused to start.
    static bool DrukujStrony(QPrinter &drukarka, const Dokument &dokument,
                             const UstawieniaWydruku &u, const SkalaMapy &skala,
                             const ZnacznikiArkusza &znaczniki);

    // Test seam: when set, the preview is handed to it instead of shown.
    using Podglad = std::function<void(QPrintPreviewDialog &)>;
    void ustawPodglad(Podglad podglad) { m_podglad = std::move(podglad); }

private:
    // The scale of `u`, when it is one to go on with: an error said, a low resolution asked.
    bool sprawdz(const UstawieniaWydruku &u, SkalaMapy &skala);

    Dokument &m_dokument;
    Konfiguracja &m_konfiguracja;
    TDM &m_dm;
    const ZnacznikiArkusza &m_znaczniki;
    QWidget *m_okno;
    Podglad m_podglad;
};
