#pragma once

#include "antennas/antena.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class Dokument;
class ModelAnten;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDM;

// "Anteny instalacji": the site's antennas as a table, the measurement height and the ground
// reflection of the estimate. Every change is a step of the window's own history (Ctrl+Z,
// Ctrl+Shift+Z / Ctrl+Y); a value an antenna cannot hold is refused and the reason shown. OK
// gives the installation to the document and marks it changed when it differs; "Anuluj" and Esc
// change nothing; the title-bar close asks about changes through `dm`.
class TForm_Anteny : public QDialog {
    Q_OBJECT
public:
    TForm_Anteny(Dokument &dokument, TDM &dm, QWidget *parent = nullptr);
    // The height field loses the focus while the window goes, and says its edit finished: by
    // then the window is only a QDialog, so nothing of its children may call back into it.
    ~TForm_Anteny() override;

    // "Importuj…": given the table's antennas, asks for the table as an import makes it (those
    // antennas with a file's added, or a file's alone), none when the user gave up; the table
    // becomes it as one step. A new window asks `dm` for a file and shows the import window;
    // an empty function hides the button.
    using ImportAnten = std::function<std::optional<QList<Antena>>(const QList<Antena> &obecne)>;
    void UstawImport(ImportAnten import);

    ModelAnten *model() const { return m_model; }
    // The installation as the window holds it, the height field's pending text aside.
    const Instalacja &instalacja() const;
    // Differs from the document's.
    bool Zmiany() const;

    QTableView *tabela = nullptr;
    QPushButton *btnDodaj = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnImportuj = nullptr;
    QAction *aCofnij = nullptr;
    QAction *aPonow = nullptr;
    QLineEdit *edWysokoscPomiaru = nullptr;
    QCheckBox *chkOdbicie = nullptr;
    QLabel *lblBlad = nullptr; // the last refusal; hidden while there is none
    QLabel *lblNota = nullptr; // what the estimate is
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

    void accept() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void pokazBlad(const QString &powod);
    void pokazInstalacje();
    // The height as typed into the model; false (and the reason shown) when it is refused.
    bool przyjmijWysokosc();
    void zapisz();

    Dokument &m_dokument;
    TDM &m_dm;
    ModelAnten *m_model = nullptr;
    ImportAnten m_import;
};
