/*
 * Builds number boxes and converts between their text and values. Validators judge the text on
 * each edit, mostly by its form, so a half-typed number can stay in a box. Coordinates travel as
 * three boxes: utworzTrojke makes them, pokaz fills them, odczytaj reads them back and krok steps
 * one on a key press. Seconds are read through setneSekund as whole hundredths, so that reading
 * and stepping round alike.
 */
#include "polaliczb.h"

#include "geo/geodezja.h"
#include "map/nawigacja.h"
#include "shell/tekst.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <cmath>

namespace PolaLiczb {

QLineEdit *utworz(QWidget *parent, const QString &nazwa, Rodzaj rodzaj, const QString &podpowiedz) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(nazwa);
    // These validators limit the count of digits, not the value: 99.99 passes as seconds and 999
    // as minutes.
    if (rodzaj == Rodzaj::Sekundy)
        e->setValidator(new WalidatorRzeczywisty(2, 2, false, e));
    else
        e->setValidator(new WalidatorRzeczywisty(3, 0, false, e));
    e->setToolTip(podpowiedz);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(szerokoscNaTekst(e, rodzaj == Rodzaj::Sekundy ? QStringLiteral("00.00")
                                                                   : QStringLiteral("000")));
    return e;
}

int szerokoscNaTekst(const QLineEdit *pole, const QString &najdluzszy) {
    // The text, the box's own text margins (2 pixels each side in Qt), its frame and a caret.
    const int ramka = pole->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pole);
    const QMargins m = pole->textMargins();
    return pole->fontMetrics().horizontalAdvance(najdluzszy) + 2 * ramka + m.left() + m.right() +
           4 + 2;
}

WalidatorZakresu::WalidatorZakresu(int minimum, int maksimum, QObject *parent)
    : QValidator(parent), m_min(minimum), m_max(maksimum) {}

QValidator::State WalidatorZakresu::validate(QString &tekst, int &) const {
    if (tekst.isEmpty())
        return Intermediate;
    for (const QChar c : tekst) {
        if (!c.isDigit() || c.unicode() > 0x7F)
            return Invalid;
    }
    // Anything above the range is refused outright, typed or pasted; digits only, so no sign.
    if (tekst.size() > 10)
        return Invalid;
    // At most ten digits get this far, which a qlonglong holds without overflow, while an int
    // would not hold 9999999999.
    const qlonglong v = tekst.toLongLong();
    if (v > m_max)
        return Invalid;
    // Too small is not refused, since more digits may follow: for 10 to 50, "3" is intermediate,
    // "30" acceptable and "51" invalid.
    return v < m_min ? Intermediate : Acceptable;
}

WalidatorRzeczywisty::WalidatorRzeczywisty(int cyfr, int miejsc, bool zeZnakiem, QObject *parent)
    : QValidator(parent) {
    // With two digits, two places and no sign the pattern takes "", "12", "12," and ".5", but not
    // "123" or "1.234". With zero places no separator is accepted at all.
    QString wzor = QStringLiteral("%1[0-9]{0,%2}")
                       .arg(zeZnakiem ? QStringLiteral("-?") : QString())
                       .arg(std::max(cyfr, 0));
    if (miejsc > 0)
        wzor += QStringLiteral("([.,][0-9]{0,%1})?").arg(miejsc);
    m_wzor.setPattern(QRegularExpression::anchoredPattern(wzor));
}

QValidator::State WalidatorRzeczywisty::validate(QString &tekst, int &) const {
    // Every beginning of a number is itself allowed text, so the box never holds a refused one.
    return m_wzor.match(tekst).hasMatch() ? Acceptable : Invalid;
}

PoleRzeczywiste::PoleRzeczywiste(QWidget *parent) : QDoubleSpinBox(parent) {}

QString PoleRzeczywiste::bezOzdob(const QString &tekst) const {
    QStringView t(tekst);
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t = t.sliced(prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    return t.trimmed().toString();
}

QValidator::State PoleRzeczywiste::validate(QString &tekst, int &pozycja) const {
    QString liczba = bezOzdob(tekst);
    const double granica = std::max(std::fabs(minimum()), std::fabs(maximum()));
    // Digits allowed before the separator, from the bound further from zero: for -180 to 90 that
    // is 180, whose logarithm 2.26 gives 3. Bounds below 1 are handled apart because their
    // logarithm is negative, or infinite for 0. An unlimited range gets 309, the digits of the
    // largest double.
    const int cyfr = !std::isfinite(granica) ? 309
                     : granica < 1.0         ? 1
                                             : int(std::floor(std::log10(granica))) + 1;
    const WalidatorRzeczywisty wzor(cyfr, decimals(), minimum() < 0.0);
    if (wzor.validate(liczba, pozycja) == QValidator::Invalid)
        return QValidator::Invalid;
    double v = 0;
    if (!Liczby::naRzeczywista(liczba, v))
        return QValidator::Intermediate; // "", "-", ",": the beginning of a number
    if (v >= minimum() && v <= maximum())
        return QValidator::Acceptable;
    // More digits only take a number further from zero: beyond the bound away from zero it is
    // refused as typed; short of the other bound it may still be on its way into the range.
    if ((v > maximum() && minimum() >= 0.0) || (v < minimum() && maximum() <= 0.0))
        return QValidator::Invalid;
    // For a range of 100 to 200, "15" ends here because "150" may follow, while "300" was refused
    // above.
    return QValidator::Intermediate;
}

double PoleRzeczywiste::valueFromText(const QString &tekst) const {
    double v = 0;
    // Text that is not a number yet, such as an emptied box, leaves the current value in place.
    return Liczby::naRzeczywista(bezOzdob(tekst), v) ? v : value();
}

Trojka utworzTrojke(QWidget *parent, int pierwszyNumer, const QString &podpowiedz) {
    Trojka t;
    // The panel owns the boxes and labels, so the pointers in the returned struct are valid only
    // while it lives.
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
    // Rounded, not cut: 0.29 as a float lies slightly below 0.29, so cutting would give 28
    // hundredths instead of 29.
    return int(std::lround(double(s) * 100.0));
}

TWspolrzedna odczytaj(const QLineEdit *stopnie, const QLineEdit *minuty, const QLineEdit *sekundy) {
    TWspolrzedna w;
    Liczby::naCalkowita(stopnie->text(), w.Stopnie);
    Liczby::naCalkowita(minuty->text(), w.Minuty);
    // Going through hundredths drops digits beyond the second place; "7,5" becomes 750 and then
    // 7.5.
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
        const int po = KrokSekund(przed, klawisz->key(), klawisz->modifiers(), zAlt);
        // Comparing hundredths, not text, keeps "12,5" as typed while the value stays 1250; a
        // change to 1251 rewrites it as "12.51".
        if (po != przed)
            pole->setText(QString::number(po / 100.0, 'f', 2));
    } else {
        int przed = 0;
        Liczby::naCalkowita(pole->text(), przed);
        const int po = KrokCalkowity(przed, klawisz->key(), 0, maks);
        if (po != przed)
            pole->setText(QString::number(po));
    }
    // Depends on the key alone: an arrow that left the value unchanged still returns true.
    return klawisz->key() == Qt::Key_Up || klawisz->key() == Qt::Key_Down;
}

} // namespace PolaLiczb
