#pragma once

#include "antennas/importanten.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TDM;

// "Import anten": the first rows of a permit's or an operator's table (CSV, .xls, .xlsx), which
// field each of its columns holds (from its header; the user may change it), the antenna table
// as it will be with its sectors, the site's position if the table gives one, and the rows that
// cannot go in. "Zastąp tabelę" puts the imported antennas in place of the table's, "Dopisz"
// after them. The dialog changes no document: "Importuj" hands the new table back to the caller,
// who applies it as one undo step; "Anuluj" hands back nothing.
class TForm_ImportAnten : public QDialog {
    Q_OBJECT
public:
    // `obecne`: the antennas the table holds now.
    TForm_ImportAnten(const QList<Antena> &obecne, TDM &dm, QWidget *parent = nullptr);

    // Reads the file (one that cannot be read is said through TDM) and shows the dialog
    // modally: the antenna table after the import, or nothing when cancelled or unreadable.
    std::optional<QList<Antena>> Importuj(const QString &plik);
    // The file into the dialog without showing it; false, said through TDM, when it cannot be
    // read.
    bool Wczytaj(const QString &plik);

    MapowanieAnten Mapowanie() const;
    TrybImportuAnten Tryb() const;
    const PodgladAnten &Podglad() const { return m_podglad; }

private:
    void pokazTabele();
    void zmienionoPole(int kolumna);
    void odswiezPodglad();

    QList<Antena> m_obecne;
    TDM &m_dm;
    std::optional<TabelaTekstowa> m_tabela;
    PodgladAnten m_podglad;

    QLabel *m_nazwaPliku = nullptr;
    QPlainTextEdit *m_poczatek = nullptr;
    QTableWidget *m_kolumny = nullptr;
    QList<QComboBox *> m_pola;
    QTableWidget *m_anteny = nullptr;
    QTableWidget *m_sektory = nullptr;
    QTableWidget *m_problemy = nullptr;
    QRadioButton *m_zastap = nullptr;
    QRadioButton *m_dopisz = nullptr;
    QLabel *m_polozenie = nullptr;
    QLabel *m_podsumowanie = nullptr;
    QPushButton *m_btnImportuj = nullptr;
};
