#pragma once

#include <QDialog>
#include <QTableView>
#include <functional>

class ModelPunktow;
class QAction;
class QLabel;
class QToolBar;

// The grid of the points window: ends an open cell edit on request and appends a row when the
// down arrow is pressed on the last one.
class SiatkaPunktow : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void zakonczEdycje();

signals:
    void dodajWierszStrzalka();
    void enterNaWierszu();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// The points window: the grid of points with its commands. Modal; it exists for the whole run and
// so does its list of points.
class TForm_PunktyEM : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PunktyEM(QWidget *parent = nullptr);
    ~TForm_PunktyEM() override;

    ModelPunktow *punkty() const { return m_model; }

    // The reference coordinates text of the main window, shown in the caption.
    void ustawTekstWspolrzednych(std::function<QString()> tekst) { m_tekstWsp = std::move(tekst); }
    // Called by "Sortuj" to redraw the sheet.
    void ustawOdswiezArkusz(std::function<void()> odswiez) { m_odswiezArkusz = std::move(odswiez); }

    void OdswiezAkcje();
    void EdytujPunkt(int wiersz);

    SiatkaPunktow *SG1 = nullptr;
    QAction *aDodaj = nullptr;
    QAction *aEdytuj = nullptr;
    QAction *aUsun = nullptr;
    QAction *aSortuj = nullptr;
    QAction *aEksport = nullptr;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void aDodajExecute();
    void aUsunExecute();
    void aSortujExecute();
    void aEksportExecute();
    void dodajWyliczony();
    void SG1_OnEditCellDone(const QModelIndex &i);
    int biezacyWiersz() const;

    ModelPunktow *m_model = nullptr;
    QLabel *m_liczba = nullptr;
    std::function<QString()> m_tekstWsp;
    std::function<void()> m_odswiezArkusz;
};

extern TForm_PunktyEM *Form_PunktyEM;
