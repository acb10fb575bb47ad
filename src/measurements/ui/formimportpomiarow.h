#pragma once

#include "measurements/importpomiarow.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class ModelPunktow;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TDM;
struct Ustawienia;

// "Import wyników pomiarów": the first lines of a meter's or a spreadsheet's CSV file, which
// field each of its columns holds (from its header, or the mapping last accepted for files of the
// same layout), the points' results before and after, and the rows that cannot go in. "Importuj"
// puts the results into the points as one undo step and remembers the mapping in the settings;
// "Anuluj" changes nothing.
class TForm_ImportPomiarow : public QDialog {
    Q_OBJECT
public:
    TForm_ImportPomiarow(ModelPunktow &punkty, Ustawienia &ustawienia, TDM &dm,
                         QWidget *parent = nullptr);

    // The points window's "Pomiary ▸ Importuj…" after the file was chosen: reads the file (a file
    // that cannot be read is said through TDM), shows the dialog modally; true when the results
    // of at least one point changed.
    bool Importuj(const QString &plik);
    // The file into the dialog without showing it; false, said through TDM, when it cannot be
    // read.
    bool Wczytaj(const QString &plik);

    MapowanieImportu Mapowanie() const;
    const PodgladImportu &Podglad() const { return m_podglad; }
    // How many points the last "Importuj" changed.
    int Zaimportowanych() const { return m_zaimportowanych; }

private:
    void pokazPlik();
    void zmienionoCel(int kolumna);
    void odswiezPodglad();
    void importuj();

    ModelPunktow &m_punkty;
    Ustawienia &m_ustawienia;
    TDM &m_dm;
    std::optional<PlikPomiarow> m_plik;
    PodgladImportu m_podglad;
    int m_zaimportowanych = 0;

    QLabel *m_nazwaPliku = nullptr;
    QPlainTextEdit *m_poczatek = nullptr;
    QTableWidget *m_kolumny = nullptr;
    QList<QComboBox *> m_cele;
    QTableWidget *m_zmiany = nullptr;
    QTableWidget *m_problemy = nullptr;
    QLabel *m_podsumowanie = nullptr;
    QPushButton *m_btnImportuj = nullptr;
    QPushButton *m_btnAnuluj = nullptr;
};
