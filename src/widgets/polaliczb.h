#pragma once

#include "geo/punkt.h"

#include <QString>
#include <QValidator>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The degree, minute and seconds boxes of the coordinate pop-up and the manual point dialog.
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
