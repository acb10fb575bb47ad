#include "formsprawdzskale.h"

#include "map/projekcjaarkusza.h"
#include "map/webmercator.h"
#include "project/dokument.h"
#include "shell/tekst.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QDoubleSpinBox *polePiksela(QWidget *rodzic, const char *nazwa) {
    auto *p = new QDoubleSpinBox(rodzic);
    p->setObjectName(QLatin1String(nazwa));
    p->setDecimals(2);
    // A spin box otherwise stops at 0 and 99.99, and setValue would silently clamp most pixel
    // positions.
    p->setRange(-1e6, 1e6);
    return p;
}

QLineEdit *poleStopni(QWidget *rodzic, const char *nazwa, const QString &podpowiedz) {
    auto *p = new QLineEdit(rodzic);
    p->setObjectName(QLatin1String(nazwa));
    p->setPlaceholderText(podpowiedz);
    return p;
}

// Fixed notation keeps values near zero free of an exponent; the seventh decimal is about a
// centimetre of latitude.
QString stopnie(double x) {
    return QString::number(x, 'f', 7);
}

// The limit itself is accepted, and a NaN fails the comparison. The caller may use `wynik` only
// after true, since a number out of range can already be stored there.
bool odczytaj(const QLineEdit *pole, double zakres, double &wynik) {
    return Liczby::naRzeczywista(pole->text().trimmed(), wynik) && std::fabs(wynik) <= zakres;
}

} // namespace

TForm_SprawdzSkale::TForm_SprawdzSkale(const Dokument &dokument, QWidget *parent)
    : QDialog(parent), m_dokument(dokument) {
    setObjectName(QStringLiteral("Form_SprawdzSkale"));
    setWindowTitle(QStringLiteral("Sprawdź skalę"));
    auto *opis = new QLabel(
        QStringLiteral("Dwa miejsca arkusza i ich współrzędne (stopnie dziesiętne). Pierwsze to "
                       "punkt referencyjny, drugie miejsce kliknięcia: wpisz jego współrzędne, "
                       "np. odczytane z innej mapy."),
        this);
    opis->setWordWrap(true);
    // The pointers come in by reference because this call creates the widgets the members will
    // point to. The group box owns them, and the dialog owns the group box.
    const auto miejsce = [this](const QString &tytul, QDoubleSpinBox *&x, QDoubleSpinBox *&y,
                                QLineEdit *&n, QLineEdit *&e, int nr) {
        auto *g = new QGroupBox(tytul, this);
        const QByteArray s = QByteArray::number(nr);
        // The temporary name lives until the call returns, by which time setObjectName has its own
        // copy.
        x = polePiksela(g, ("X" + s).constData());
        y = polePiksela(g, ("Y" + s).constData());
        n = poleStopni(g, ("N" + s).constData(), QStringLiteral("np. 52.1234567"));
        e = poleStopni(g, ("E" + s).constData(), QStringLiteral("np. 21.1234567"));
        auto *f = new QGridLayout(g);
        f->addWidget(new QLabel(QStringLiteral("x [px]:"), g), 0, 0);
        f->addWidget(x, 0, 1);
        f->addWidget(new QLabel(QStringLiteral("y [px]:"), g), 0, 2);
        f->addWidget(y, 0, 3);
        f->addWidget(new QLabel(QStringLiteral("N [°]:"), g), 1, 0);
        f->addWidget(n, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("E [°]:"), g), 1, 2);
        f->addWidget(e, 1, 3);
        return g;
    };
    QGroupBox *g1 = miejsce(QStringLiteral("Miejsce 1"), X1, Y1, N1, E1, 1);
    QGroupBox *g2 = miejsce(QStringLiteral("Miejsce 2"), X2, Y2, N2, E2, 2);
    Wynik = new QLabel(this);
    Wynik->setObjectName(QStringLiteral("Wynik"));
    Wynik->setWordWrap(true);
    Wynik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Wynik->setMinimumHeight(Wynik->fontMetrics().height() * 5);
    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // Enter in a coordinate field therefore closes the dialog; nothing is lost, as the report
    // already follows each edit.
    btnZamknij->setDefault(true);
    auto *przyciski = new QDialogButtonBox(this);
    przyciski->addButton(btnZamknij, QDialogButtonBox::RejectRole);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(opis);
    uklad->addWidget(g1);
    uklad->addWidget(g2);
    uklad->addWidget(Wynik);
    uklad->addWidget(przyciski);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The connections come after both groups are built, because the lists copy the member
    // pointers, which are null before that.
    for (QDoubleSpinBox *p : {X1, Y1, X2, Y2})
        connect(p, &QDoubleSpinBox::valueChanged, this, &TForm_SprawdzSkale::Przelicz);
    for (QLineEdit *p : {N1, E1, N2, E2})
        connect(p, &QLineEdit::textChanged, this, &TForm_SprawdzSkale::Przelicz);
    setMinimumWidth(460);
}

void TForm_SprawdzSkale::Przygotuj(QPoint klik) {
    const ProjekcjaArkusza p = m_dokument.Projekcja();
    const QSignalBlocker b1(X1), b2(Y1), b3(N1), b4(E1), b5(X2), b6(Y2), b7(N2), b8(E2);
    X1->setValue(p.Odniesienie().x());
    Y1->setValue(p.Odniesienie().y());
    N1->setText(stopnie(NaStopnie(m_dokument.WspolN())));
    E1->setText(stopnie(NaStopnie(m_dokument.WspolE())));
    X2->setValue(klik.x());
    Y2->setValue(klik.y());
    N2->clear();
    E2->clear();
    Przelicz();
}

void TForm_SprawdzSkale::Przelicz() {
    double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
    if (!odczytaj(N1, 90, n1) || !odczytaj(E1, 180, e1) || !odczytaj(N2, 90, n2) ||
        !odczytaj(E2, 180, e2)) {
        Wynik->setText(QStringLiteral("Wpisz współrzędne obu miejsc w stopniach dziesiętnych."));
        return;
    }
    // What the sheet should have: its own Mercator world, or 256-pixel tiles at the project's
    // zoom for a table sheet.
    const ProjekcjaArkusza p = m_dokument.Projekcja();
    const double oczekiwana =
        p.CzyMercator() ? p.W() : WebMercator::SzerokoscSwiata(256, m_dokument.Zoom(), 1);
    // Measured against the sheet's own placement too: a table sheet's points follow the table.
    const WynikSkali w = ::SprawdzSkale(p, QPointF(X1->value(), Y1->value()), n1, e1,
                                        QPointF(X2->value(), Y2->value()), n2, e2, oczekiwana);
    Wynik->setText(TekstWynikuSkali(w, m_dokument.Zoom()));
}

void TForm_SprawdzSkale::SprawdzSkale(QPoint klik) {
    Przygotuj(klik);
    // Focus is set before exec, which returns only when the dialog closes; Qt remembers it and
    // applies it once the window is shown.
    N2->setFocus();
    exec();
}
