/*
 * Creates and handles the line edits in which a coordinate is typed as degrees, minutes and
 * seconds. A triple of fields is built in one panel, read into a coordinate, filled from one, and
 * stepped by key presses. Reading and stepping both take the seconds as whole hundredths, so they
 * round alike.
 */
#include "polaliczb.h"

#include "geo/geodezja.h"
#include "map/nawigacja.h"
#include "shell/inifile.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <cmath>

namespace PolaLiczb {

// The validator limits the digits, not the value: "7,5" and "75" both pass as seconds, and an
// empty field is allowed while typing.
QLineEdit *utworz(QWidget *parent, const QString &nazwa, Rodzaj rodzaj, const QString &podpowiedz) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(nazwa);
    const QString wzor = rodzaj == Rodzaj::Sekundy ? QStringLiteral("\\d{0,2}([.,]\\d{0,2})?")
                                                   : QStringLiteral("\\d{0,3}");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(wzor), e));
    e->setToolTip(podpowiedz);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(rodzaj == Rodzaj::Sekundy ? 56 : 40);
    return e;
}

// The names run on from `pierwszyNumer`: 3 gives AdvEdit3, AdvEdit4 and AdvEdit5. The panel owns
// the fields and their unit signs.
Trojka utworzTrojke(QWidget *parent, int pierwszyNumer, const QString &podpowiedz) {
    Trojka t;
    t.panel = new QWidget(parent);
    auto *h = new QHBoxLayout(t.panel);
    h->setContentsMargins(0, 0, 0, 0);
    auto nazwa = [pierwszyNumer](int i) {
        return QStringLiteral("AdvEdit%1").arg(pierwszyNumer + i);
    };
    t.stopnie = utworz(t.panel, nazwa(0), Rodzaj::Calkowite, podpowiedz);
    t.minuty = utworz(t.panel, nazwa(1), Rodzaj::Calkowite, podpowiedz);
    t.sekundy = utworz(t.panel, nazwa(2), Rodzaj::Sekundy, podpowiedz);
    for (auto [pole, znak] :
         {std::pair{t.stopnie, "°"}, std::pair{t.minuty, "'"}, std::pair{t.sekundy, "\""}}) {
        h->addWidget(pole);
        h->addWidget(new QLabel(QString::fromUtf8(znak), t.panel));
    }
    h->addStretch();
    return t;
}

int setneSekund(const QLineEdit *pole) {
    const float s = TekstLiczba(pole->text().replace(u',', u'.'), 0.0f);
    // Rounded, not cut: 0.29 as a float lies just below 0.29, so cutting would give 28 hundredths
    // instead of 29.
    return int(std::lround(double(s) * 100.0));
}

TWspolrzedna odczytaj(const QLineEdit *stopnie, const QLineEdit *minuty, const QLineEdit *sekundy) {
    TWspolrzedna w;
    IniFile::liczbaCalkowita(stopnie->text(), w.Stopnie);
    IniFile::liczbaCalkowita(minuty->text(), w.Minuty);
    w.Sekundy = float(setneSekund(sekundy) / 100.0);
    return w;
}

void pokaz(const TWspolrzedna &w, QLineEdit *stopnie, QLineEdit *minuty, QLineEdit *sekundy) {
    stopnie->setText(QString::number(w.Stopnie));
    minuty->setText(QString::number(w.Minuty));
    sekundy->setText(LiczbaTekst(w.Sekundy, 2));
}

bool krok(QLineEdit *pole, const QKeyEvent *klawisz, Rodzaj rodzaj, int maks, bool zAlt) {
    // Only a value that changes is written back, so typing "12.5" is not reformatted under the
    // user's fingers.
    if (rodzaj == Rodzaj::Sekundy) {
        const int przed = setneSekund(pole);
        // Whole hundredths make the comparison below exact. A step to 1250 is written as "12.50",
        // with a dot even if the user typed a comma.
        const int po = KrokSekund(przed, klawisz->key(), klawisz->modifiers(), zAlt);
        if (po != przed)
            pole->setText(QString::number(po / 100.0, 'f', 2));
    } else {
        int przed = 0;
        IniFile::liczbaCalkowita(pole->text(), przed);
        // `maks` bounds only whole-number fields, and `zAlt` matters only for seconds.
        const int po = KrokCalkowity(przed, klawisz->key(), 0, maks);
        if (po != przed)
            pole->setText(QString::number(po));
    }
    // True for an up or down arrow even when the value stayed the same, so the result does not
    // tell whether the field changed.
    return klawisz->key() == Qt::Key_Up || klawisz->key() == Qt::Key_Down;
}

} // namespace PolaLiczb
