#pragma once

#include "output/raportwynikow.h"
#include "output/raportxls.h"
#include "points/ui/eksportraportu.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class Dokument;
class Konfiguracja;
class ModelPodgladu;
class QAction;
class QCheckBox;
class QComboBox;
class QTableView;
class TDM;

// The export window: the report built from the template and the points, or (layout "Raport z
// wynikami") the report with results built without one, shown read-only, and "Zapisz" to write
// it as .xls or .xlsx. Modal; one instance for the run.
class TForm_EksportDoXLS : public QDialog, public EksportRaportu {
    Q_OBJECT
public:
    // `dm` reports a template that cannot be read and picks the file to write.
    TForm_EksportDoXLS(Dokument &dokument, Konfiguracja &konfiguracja, QString plikSzablonu,
                       TDM &dm, QWidget *parent = nullptr);

    // Builds the preview from the template anew and shows the window modally; when the template
    // cannot be read, says so and shows nothing.
    int PokazEksport() override;

    // The four steps of every showing; false (and a message) when the template is unusable or
    // the report cannot be built.
    bool ZbudujPodglad();
    void aZapiszExecute();

    const Raport &raport() const { return m_raport; }
    const RaportWynikow &raportWynikow() const { return m_wyniki; }
    // The layout chosen: the template's (the default) or the report with results.
    bool zWynikami() const;

    QAction *aZapisz = nullptr;
    QCheckBox *cbOtworz = nullptr; // "Otwórz po eksporcie"
    QComboBox *cbUklad = nullptr;  // "Układ:" "Szablon" or "Raport z wynikami"
    QTableView *SG1 = nullptr;

    // Test seam: how a written file is opened (the desktop's program for it by default).
    using Otwieracz = std::function<bool(const QUrl &)>;
    void ustawOtwieracza(Otwieracz o) { m_otwieracz = std::move(o); }

private:
    void pokazPodglad(const Skoroszyt &s);
    // Pixels the texts of grid row `wiersz` need, wrapped in their cells (merged ones included).
    int wysokoscTresci(int wiersz) const;
    // The window's size, centred on its owner, within the free area of the owner's screen.
    void ulozNaEkranie();

    Dokument &m_dokument;
    Konfiguracja &m_konfiguracja;
    QString m_plikSzablonu;
    TDM &m_dm;
    Raport m_raport;
    RaportWynikow m_wyniki;
    ModelPodgladu *m_model = nullptr;
    Otwieracz m_otwieracz;
};
