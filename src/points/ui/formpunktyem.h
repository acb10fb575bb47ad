#pragma once

#include <QDialog>
#include <QTableView>

class Dokument;
class KolumnyUkladow;
class ModelPunktow;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class EdytorPunktuRecznego;
class EksportRaportu;
class TForm_PlanSektorowy;
class TDM;
class Konfiguracja;
class PanelWynikow;
class QTabWidget;
struct Ustawienia;
struct ZnacznikiArkusza;

// The grid of the points window: ends an open cell edit on request, appends a row when the down
// arrow is pressed on the last one and asks for the selected rows to go on Delete.
class SiatkaPunktow : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void zakonczEdycje();

signals:
    void dodajWierszStrzalka();
    void enterNaWierszu();
    void usunZaznaczone(); // Delete outside a cell editor

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// The points window: the grid of points with its commands. Modal; it exists for the whole run and
// so does its list of points.
class TForm_PunktyEM : public QDialog {
    Q_OBJECT
public:
    // Shows and edits the points of `dokument`; "Edytuj" hands the current manual point to
    // `punktReczny`, "Eksport" asks `eksport` to show the report. The national grids' columns
    // are shown as the settings of `konfiguracja` keep them, and kept there when they are shown
    // or hidden; its limits judge the results of the tab "Wyniki pomiarów".
    TForm_PunktyEM(Dokument &dokument, EdytorPunktuRecznego &punktReczny, EksportRaportu &eksport,
                   Konfiguracja &konfiguracja, QWidget *parent = nullptr);
    // Closes an open cell editor while the window is still whole: ~QDialog hides the window
    // only after this part of it is gone, and the editor's commit would call back into it.
    ~TForm_PunktyEM() override;

    ModelPunktow *punkty() const { return m_model; }
    // What the grid shows: the points' columns, then the national grids' ones.
    KolumnyUkladow *siatka() const { return m_siatka; }
    // The tab "Wyniki pomiarów".
    PanelWynikow *wyniki() const { return m_wyniki; }

    void OdswiezAkcje();
    void EdytujPunkt(int wiersz);
    // "Usuń" and the Delete key: deletes the rows of the selected cells (the current row when
    // nothing is selected), with no question; the document is marked changed.
    void UsunZaznaczone();
    // The menu "Eksport" of the points to files for the field asks `dm` for the file and draws
    // the sheet of a .kmz with `znaczniki`; without them it stays disabled.
    void ustawEksportPunktow(TDM &dm, const ZnacznikiArkusza &znaczniki);
    // Cleans, sorts and numbers the list as "Eksport" does, asks for a file name (`rozszerzenie`
    // proposed, without the dot) and writes the points in the format of the name it gets.
    void EksportPunktow(const QString &rozszerzenie);

    SiatkaPunktow *SG1 = nullptr;
    QAction *aDodaj = nullptr;
    QAction *aEdytuj = nullptr;
    QAction *aUsun = nullptr;
    QAction *aSortuj = nullptr;
    QAction *aEksport = nullptr;
    QMenu *mEksport = nullptr; // "Eksport": the report and the points for the field
    QActionGroup *aEksportPunktow = nullptr;
    QAction *aPlanSektorowy = nullptr;
    QAction *aCofnij = nullptr; // Ctrl+Z
    QAction *aPonow = nullptr;  // Ctrl+Shift+Z
    // The grid's context menu: the current row's coordinates; Ctrl+C: the selected rows.
    QAction *aKopiujDziesietnie = nullptr;
    QAction *aKopiujStopnie = nullptr;
    QAction *aKopiujWiersze = nullptr;
    // "Widok": the PL-1992 and the PL-2000 columns (x, y), each shown or hidden.
    QMenu *mWidok = nullptr;
    // "Pomiary ▸ Importuj…": the results of a meter's or a spreadsheet's file.
    QMenu *mPomiary = nullptr;
    QAction *aImportPomiarow = nullptr;
    QAction *aKolumnyPL1992 = nullptr;
    QAction *aKolumnyPL2000 = nullptr;

    // "Plan sektorowy": the dialog, then its points added as one undo step.
    void aPlanSektorowyExecute();
    TForm_PlanSektorowy *OknoPlanu();
    // The rows of the selected cells in order, each once; the current row when none is selected.
    QList<int> ZaznaczoneWiersze() const;

public slots:
    void done(int r) override;

signals:
    // "Sortuj" asks for the sheet to be drawn anew.
    void odswiezArkusz();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void aDodajExecute();
    void aSortujExecute();
    void aEksportExecute();
    void dodajWyliczony();
    void SG1_OnEditCellDone(const QModelIndex &i);
    int biezacyWiersz() const;
    void dodajPlanICofanie(QToolBar *pasek);
    void pokazMenuSiatki(const QPoint &miejsce);
    QModelIndex komorka(int wiersz, int kolumna) const;
    void dodajKolumnyUkladow(QToolBar *pasek);
    void dodajPomiary(QToolBar *pasek);
    void importujPomiary();
    void pokazKolumnyUkladow();
    void pokazNoteAzymutow();

    Dokument &m_dokument;
    EdytorPunktuRecznego &m_punktReczny;
    EksportRaportu &m_eksport;
    Ustawienia &m_ustawienia;
    ModelPunktow *m_model = nullptr;
    KolumnyUkladow *m_siatka = nullptr;
    QLabel *m_liczba = nullptr;
    QLabel *m_nota = nullptr; // the azimuths' note of the shown grids' columns
    QLabel *m_uwaga = nullptr;
    TDM *m_dm = nullptr;
    const ZnacznikiArkusza *m_znaczniki = nullptr;
    TForm_PlanSektorowy *m_plan = nullptr;
    QTabWidget *m_zakladki = nullptr;
    PanelWynikow *m_wyniki = nullptr;
};
