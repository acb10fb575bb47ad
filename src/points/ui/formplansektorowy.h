#pragma once

#include "points/plansektorowy.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Plan sektorowy": the sectors' azimuths, the auxiliary offset, the distances and a description
// prefix of the points to add in one step. Keeps its fields between uses.
class TForm_PlanSektorowy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_PlanSektorowy(QWidget *parent = nullptr);

    // Shows the dialog modally; true when accepted, `plan` then filled.
    bool PodajPlan(PlanSektorowy &plan);
    // The plan the fields hold; none while a list cannot be read or is empty (then `powod` says
    // why, in the user's words).
    std::optional<PlanSektorowy> plan(QString *powod = nullptr) const;

    QLineEdit *edAzymuty = nullptr;
    QSpinBox *edPrzesuniecie = nullptr;
    QLineEdit *edDystanse = nullptr;
    QLineEdit *edOpis = nullptr;
    QLabel *lbPodglad = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAnuluj = nullptr;

private:
    void odswiez();
};
