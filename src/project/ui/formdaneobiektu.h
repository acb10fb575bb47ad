#pragma once

#include <QDialog>
#include <QList>

class Dokument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Ustawienia;

// "Dane obiektu": the site and report data of the project ([Obiekt]), a line each. OK applies
// them to the document and marks it changed when what its file holds changes; with
// "Zapamiętaj dane laboratorium jako domyślne" the laboratory's three fields also go to the
// settings, written with the rest of them, as the defaults of new projects. A field with
// characters that code page 1250 lacks keeps OK disabled: the project file could not hold them.
class TForm_DaneObiektu : public QDialog {
    Q_OBJECT
public:
    TForm_DaneObiektu(Dokument &dokument, Ustawienia &ustawienia, QWidget *parent = nullptr);

    // The boxes in the order of PolaObiektu(), named "ed" + the field's key.
    QList<QLineEdit *> Pola;
    QCheckBox *chkZapamietajLaboratorium = nullptr;
    QLabel *lblUwaga = nullptr; // why OK is disabled; hidden while it is not
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

    void accept() override;

private:
    void sprawdz();

    Dokument &m_dokument;
    Ustawienia &m_ustawienia;
};
