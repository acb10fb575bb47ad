#pragma once

#include <QDialog>
#include <QPoint>

class Dokument;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Sprawdź skalę": two spots of the sheet with their coordinates; reports the effective zoom, the
// north–south against east–west scale and the turn, and names the likely cause when they are off.
// On a sheet placed by the map-scale table it also says how far the table is from the map on
// each axis, and names the table, with the way out, when it is off.
// The first spot starts as the reference point, the second as the spot of the right click; the
// user types the coordinates of the second (read off another map, a survey, a landmark).
class TForm_SprawdzSkale : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SprawdzSkale(const Dokument &dokument, QWidget *parent = nullptr);

    // Shows the dialog modally for the spot `klik` of the sheet.
    void SprawdzSkale(QPoint klik);
    // The fields as they are now: fills the spots for `klik`.
    void Przygotuj(QPoint klik);
    // Recomputes the report from the fields.
    void Przelicz();

    QDoubleSpinBox *X1 = nullptr;
    QDoubleSpinBox *Y1 = nullptr;
    QLineEdit *N1 = nullptr;
    QLineEdit *E1 = nullptr;
    QDoubleSpinBox *X2 = nullptr;
    QDoubleSpinBox *Y2 = nullptr;
    QLineEdit *N2 = nullptr;
    QLineEdit *E2 = nullptr;
    QLabel *Wynik = nullptr;
    QPushButton *btnZamknij = nullptr;

private:
    const Dokument &m_dokument;
};
