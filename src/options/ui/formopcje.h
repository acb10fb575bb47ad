#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class Dokument;
struct OpcjeWydruku;
class Konfiguracja;
class ModelSkal;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class TDM;
class PanelUslug;

// The options dialog: default map template, reference point and zoom, the map-scale table, the
// export footer, the Earth radius, the geodesy of new projects and the print. It edits the
// configuration; on OK the open document also takes the map template (without counting as changed).
// Modal; one instance for the run.
class TForm_Opcje : public QDialog {
    Q_OBJECT
public:
    // `dm` asks about unsaved changes and picks the CSV files of the scale table.
    TForm_Opcje(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm, QWidget *parent = nullptr);

    // Shows the dialog modally on the page named (the first page for an unknown name).
    void PokazOpcje(const QString &strona = {});

    void WczytajOpcje();
    void ZapiszOpcje();

    bool Zmiany = false;

    QTreeWidget *TV1 = nullptr;
    QLabel *naglowek = nullptr;
    QStackedWidget *AdvPageControl1 = nullptr;
    QComboBox *AdvComboBox1 = nullptr; // map template
    QLineEdit *AdvEdit1 = nullptr;     // default latitude
    QLineEdit *AdvEdit2 = nullptr;     // default longitude
    QSpinBox *AdvSpinEdit1 = nullptr;  // default zoom
    QTableView *SG1 = nullptr;         // the map-scale table
    ModelSkal *skale = nullptr;
    QComboBox *AdvComboBox2 = nullptr; // footer kind
    QPlainTextEdit *RichEdit1 = nullptr;
    QCheckBox *chkWebMercator = nullptr;    // projection of new sheets
    QComboBox *cbKafel = nullptr;           // tile size of the default map template
    QDoubleSpinBox *AdvSpinEdit2 = nullptr; // Earth radius
    QPushButton *btnDefPromienZiemi = nullptr;
    QCheckBox *chkGeodezjaWGS84 = nullptr; // the geodesy of new projects
    QLineEdit *edCzestotliwosc = nullptr;  // the frequency a point's first result takes
    PanelUslug *panelUslug = nullptr;      // "Usługi mapowe"
    // "Wydruk": the print's paper, orientation, scale, grid columns, rings and PDF/A.
    QComboBox *cbPapier = nullptr;
    QComboBox *cbOrientacja = nullptr;
    QComboBox *cbSkalaWydruku = nullptr; // "Automatyczna", a standard 1:N, or one typed
    QComboBox *cbUkladWydruku = nullptr;
    QLineEdit *edPierscienie = nullptr;
    QCheckBox *chkPdfA = nullptr;
    QLabel *lblRozdzielczosc = nullptr; // the open sheet's resolution on paper at these choices
    QLabel *lblUwaga = nullptr;         // why the last typed scale cell was refused
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

public slots:
    void reject() override; // "Anuluj" and Escape: nothing stored, no question

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void ZmianyNaTRUE() { Zmiany = true; }
    // The tile size of the template in the template box.
    void pokazKafel();
    QList<QPair<QString, int>> m_kafle; // edited copy of the settings' tile sizes
    QString m_pokazaneN; // the default point's texts as shown, to tell an edit from none
    QString m_pokazaneE;
    // The table moved rows (the sort on opening, "Sortuj"): the open project shows it in its new
    // order once it is stored.
    bool m_tabelaPrzestawiona = false;
    void pokazStrone(int indeks);
    // The page "Wydruk" built, its choices read from and into the settings.
    QWidget *zbudujStroneWydruku();
    void wczytajWydruk();
    // The choices as settings; false with the reason when a typed one is none.
    bool odczytajWydruk(OpcjeWydruku &o, QString *powod) const;
    void pokazRozdzielczosc();
    void zakonczEdycje();
    void btnSkalaMapyZAPISZ_OnClick();
    void btnSkalaMapyOTWORZ_OnClick();

    Konfiguracja &m_konfiguracja;
    Dokument &m_dokument;
    TDM &m_dm;
    int StronaStartowa = 0;
};
