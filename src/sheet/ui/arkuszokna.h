#pragma once

#include "geo/punkt.h"
#include "output/rysowanie.h"
#include "output/sladrysunku.h"

#include <QObject>
#include <functional>

class Dokument;
class EdytorPunktuRecznego;
class Konfiguracja;
class ObszarArkusza;
class QAction;
class TDM;

// The sheet in the main window: the sheet area shows the document's capture with the crop frame
// (stage 1) or its cropped sheet drawn with the plan (stage 2), drawn anew as the points, the
// antennas or their display choices change; and the commands that work on it: the crop, the point
// info, a manual point, the picture export.
class ArkuszOkna : public QObject {
    Q_OBJECT
public:
    // `znaczniki` are the marker pictures; `edytor` gives the manual point dialog when a point is
    // to be added (it is made on its first use).
    ArkuszOkna(Dokument &dokument, Konfiguracja &konfiguracja, TDM &dm, ObszarArkusza &obszar,
               const ZnacznikiArkusza &znaczniki, std::function<EdytorPunktuRecznego &()> edytor,
               QObject *parent = nullptr);

    // The document's stage in the sheet area (1 or 2; the others show nothing here).
    void Pokaz(int etap);
    // The cropped sheet drawn anew, putting back only what the last drawing drew over.
    void Odswiez();
    // "Przytnij wg ramki": at stage 1, the sheet cut to the frame.
    void Przytnij();
    // The point under the last pointer position on the sheet.
    TPunkt PunktKursora() const;
    // The balloon with the data of the spot clicked last.
    void PokazInfo();
    // "Kopiuj współrzędne PL-1992 / PL-2000": the point under the pointer in both grids, the
    // PL-2000 one in the project's zone, a line each.
    void KopiujWspolrzedneUkladow();
    // A manual point where the pointer was, through the manual point dialog.
    void DodajPunktReczny();
    // "Zapisz do JPG": the sheet as shown, with its world files.
    void ZapiszObraz();

    // "Sektory anten" and "Maksima prognozy": checkable, as the settings' [Anteny] keep them;
    // switching one draws the sheet anew. For the sheet's menu.
    QAction *aPokazSektory = nullptr;
    QAction *aPokazMaksima = nullptr;

signals:
    // How many points lie off the cropped sheet, for the status bar; empty when none or when no
    // sheet is drawn.
    void pozaArkuszem(const QString &tekst);

private:
    void sledzPunkty();
    void sledzAnteny();
    // The cropped sheet drawn anew once the event loop is free, once for all that came meanwhile.
    void zaplanujRysowanie();
    // What the next render draws of the antennas; the maxima searched only after a change.
    const AntenyArkusza &anteny();

    Dokument &m_dokument;
    Konfiguracja &m_konfiguracja;
    TDM &m_dm;
    ObszarArkusza &m_obszar;
    const ZnacznikiArkusza &m_znaczniki;
    std::function<EdytorPunktuRecznego &()> m_edytor;
    // What the last render drew over the sheet view's picture, for the next to put back.
    SladRysunku m_slad;
    // Changes seen (of the points, the antennas, the choices of what shows), and how many of
    // them the sheet shows.
    quint64 m_zmianyPunktow = 0;
    quint64 m_narysowaneZmiany = 0;
    bool m_rysowanieZaplanowane = false;
    // The antennas as the sheet draws them; the maxima hold for the document's antennas while
    // m_maksimaAktualne.
    AntenyArkusza m_anteny;
    bool m_maksimaAktualne = false;
};
