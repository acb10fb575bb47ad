#pragma once

#include "geo/geodezja.h"
#include "points/ui/edytorpunktu.h"

#include <QDialog>

class Dokument;
class QLineEdit;
class TDM;
class QPushButton;

// The manual point dialog: edits one point of kind "R". The distance is computed from the
// coordinates; the azimuth is the user's.
class TForm_PunktReczny : public QDialog, public EdytorPunktuRecznego {
    Q_OBJECT
public:
    // The distance is computed from the reference point of `dokument`; `dm` asks about unsaved
    // changes.
    TForm_PunktReczny(const Dokument &dokument, TDM &dm, QWidget *parent = nullptr);

    // Shows the dialog modally on `punkt`; true when it was accepted, `punkt` then edited.
    bool EdytujPunktReczny(TPunkt &punkt) override;

    void WczytajPola();
    void ZapiszPola();
    TWspolrzedna OdczytajN() const;
    TWspolrzedna OdczytajE() const;

    bool Zmiany = false;
    bool Wczytywanie = false;

    QLineEdit *AdvEdit1 = nullptr; // azimuth
    QLineEdit *AdvEdit2 = nullptr; // distance, display only
    QLineEdit *AdvEdit3 = nullptr; // latitude degrees, minutes, seconds
    QLineEdit *AdvEdit4 = nullptr;
    QLineEdit *AdvEdit5 = nullptr;
    QLineEdit *AdvEdit6 = nullptr; // longitude degrees, minutes, seconds
    QLineEdit *AdvEdit7 = nullptr;
    QLineEdit *AdvEdit8 = nullptr;
    QLineEdit *AdvEdit9 = nullptr; // description
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

public slots:
    void reject() override; // "Anuluj" and Esc: close without storing and without a question

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void przeliczDystans();

    const Dokument &m_dokument;
    TDM &m_dm;
    TPunkt *Punkt = nullptr;
};
