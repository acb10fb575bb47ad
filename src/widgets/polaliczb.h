#pragma once

#include "geo/punkt.h"

#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QString>
#include <QValidator>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The number boxes: the degree, minute and seconds boxes of the coordinate pop-up and the manual
// point dialog, and the real-number boxes of every window.
namespace PolaLiczb {

enum class Rodzaj { Calkowite, Sekundy };

QLineEdit *utworz(QWidget *parent, const QString &nazwa, Rodzaj rodzaj, const QString &podpowiedz);

// The width a box needs to show `najdluzszy` whole in its own font.
int szerokoscNaTekst(const QLineEdit *pole, const QString &najdluzszy);

// Whole numbers from `minimum` to `maksimum`: digits only; a number above the range is refused as
// it is typed or pasted, so the box never holds one.
class WalidatorZakresu : public QValidator {
public:
    WalidatorZakresu(int minimum, int maksimum, QObject *parent = nullptr);
    State validate(QString &tekst, int &pozycja) const override;

private:
    int m_min;
    int m_max;
};

// Real numbers typed with "." or "," as the decimal separator, whichever the locale: up to `cyfr`
// digits before the separator and `miejsc` after it, a leading "-" when `zeZnakiem`. Users type
// both, and a box that drops the one its locale does not use turns 6371.0 into 63710.
class WalidatorRzeczywisty : public QValidator {
public:
    WalidatorRzeczywisty(int cyfr, int miejsc, bool zeZnakiem, QObject *parent = nullptr);
    State validate(QString &tekst, int &pozycja) const override;

private:
    QRegularExpression m_wzor;
};

// A real-number spin box that takes "." and "," alike (through WalidatorRzeczywisty) and keeps
// a typed value only within its range; it shows its value in its locale.
class PoleRzeczywiste : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit PoleRzeczywiste(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &tekst, int &pozycja) const override;
    double valueFromText(const QString &tekst) const override;

private:
    QString bezOzdob(const QString &tekst) const; // without prefix, suffix and blanks
};

// Degrees, minutes and seconds boxes "AdvEdit<n>".."AdvEdit<n+2>" in a row with their °, ' and "
// labels, on a panel of their own.
struct Trojka {
    QWidget *panel = nullptr;
    QLineEdit *stopnie = nullptr;
    QLineEdit *minuty = nullptr;
    QLineEdit *sekundy = nullptr;
};
Trojka utworzTrojke(QWidget *parent, int pierwszyNumer, const QString &podpowiedz);

// Seconds in hundredths; "," is taken for ".".
int setneSekund(const QLineEdit *pole);
TWspolrzedna odczytaj(const QLineEdit *stopnie, const QLineEdit *minuty, const QLineEdit *sekundy);
void pokaz(const TWspolrzedna &w, QLineEdit *stopnie, QLineEdit *minuty, QLineEdit *sekundy);

// Key-down in a box: steps on Up/Down and clamps the value for every key. Returns true for the
// arrows, which the box must not handle itself.
bool krok(QLineEdit *pole, const QKeyEvent *klawisz, Rodzaj rodzaj, int maks, bool zAlt);

} // namespace PolaLiczb
