#pragma once

#include "points/plansektorowy.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Plan sektorowy": the sectors' azimuths, the auxiliary offset, the distances and a description
// prefix of the points to add in one step. Keeps its fields between uses. With the site's antennas
// (from `anteny`, read each time it opens) the sectors' azimuths start as theirs ("Z anten
// instalacji" puts them back), and "Dodaj punkt w maksimum prognozy" adds on each sector's azimuth
// the point of the estimate's maximum.
class TForm_PlanSektorowy : public QDialog {
    Q_OBJECT
public:
    using ZrodloAnten = std::function<Instalacja()>;
    explicit TForm_PlanSektorowy(QWidget *parent = nullptr, ZrodloAnten anteny = {});

    // Shows the dialog modally; true when accepted, `plan` then filled.
    bool PodajPlan(PlanSektorowy &plan);
    // The plan the fields hold; none while a list cannot be read or is empty (then `powod` says
    // why, in the user's words).
    std::optional<PlanSektorowy> plan(QString *powod = nullptr) const;

    QLineEdit *edAzymuty = nullptr;
    QSpinBox *edPrzesuniecie = nullptr;
    QLineEdit *edDystanse = nullptr;
    QLineEdit *edOpis = nullptr;
    QPushButton *btnZAnten = nullptr; // "Z anten instalacji"
    QCheckBox *chkMaksimum = nullptr; // "Dodaj punkt w maksimum prognozy"
    QLabel *lbPodglad = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

private:
    void odswiez();
    // The antennas anew from the source; the azimuths too while they are the window's own text.
    void wczytajAnteny();

    ZrodloAnten m_zrodloAnten;
    Instalacja m_anteny;
    QString m_azymutyOkna; // the azimuths' text as the window last put it
};
