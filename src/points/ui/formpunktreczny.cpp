/*
 * Edits one manual point through text fields, which are loaded before the dialog opens and written
 * back on "OK". While it is open, each change of a coordinate recomputes the distance from the
 * document's reference point. Two flags steer this: one silences the recomputation during loading,
 * the other records whether there is something to ask about when the window is closed from its
 * title bar. The edited point is reachable only while EdytujPunktReczny() is waiting for the
 * dialog.
 */
#include "formpunktreczny.h"

#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "shell/tekst.h"
#include "shell/ui/zamkniecie.h"
#include "widgets/ikony.h"
#include "widgets/polaliczb.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The document and the dialog service are held by reference, so both must outlive this window.
TForm_PunktReczny::TForm_PunktReczny(const Dokument &dokument, TDM &dm, QWidget *parent)
    : QDialog(parent), m_dokument(dokument), m_dm(dm) {
    setObjectName(QStringLiteral("Form_PunktReczny"));
    setWindowTitle(QStringLiteral("Punkt ręczny"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    auto *uklad = new QVBoxLayout(this);
    // Fixed size, taken from the contents so that every text shows whole in the fonts at hand.
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    auto *siatka = new QGridLayout;
    uklad->addLayout(siatka);

    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new PolaLiczb::WalidatorZakresu(0, MaksAzymut, AdvEdit1));
    AdvEdit1->setFixedWidth(PolaLiczb::szerokoscNaTekst(AdvEdit1, QStringLiteral("0000")));
    AdvEdit2 = new QLineEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    // Disabled because the value follows from the coordinates; przeliczDystans() fills it.
    AdvEdit2->setEnabled(false);
    AdvEdit2->setFixedWidth(PolaLiczb::szerokoscNaTekst(AdvEdit2, QStringLiteral("00000000")));
    auto *rzad = new QHBoxLayout;
    rzad->addWidget(new QLabel(QStringLiteral("Azymut:"), this));
    rzad->addWidget(AdvEdit1);
    rzad->addSpacing(20);
    rzad->addWidget(new QLabel(QStringLiteral("Dystans:"), this));
    rzad->addWidget(AdvEdit2);
    rzad->addStretch();
    siatka->addLayout(rzad, 0, 0, 1, 2);

    // Builds one row of degrees, minutes and seconds. The last three parameters are references to
    // the member pointers, so the new fields land directly in AdvEdit3..5 or AdvEdit6..8.
    auto wiersz = [&](int r, const QString &etykieta, const QString &nazwaEtykiety,
                      const QString &podpowiedz, int numer, QLineEdit *&st, QLineEdit *&mi,
                      QLineEdit *&se) {
        auto *l = new QLabel(etykieta, this);
        l->setObjectName(nazwaEtykiety);
        siatka->addWidget(l, r, 0);
        const PolaLiczb::Trojka t = PolaLiczb::utworzTrojke(this, numer, podpowiedz);
        st = t.stopnie;
        mi = t.minuty;
        se = t.sekundy;
        // A coordinate change reaches Zmiany through przeliczDystans(), which is why only the
        // azimuth and description get a connection of their own further down.
        for (QLineEdit *pole : {st, mi, se})
            connect(pole, &QLineEdit::textChanged, this, &TForm_PunktReczny::przeliczDystans);
        siatka->addWidget(t.panel, r, 1);
    };
    wiersz(1, QStringLiteral("Szerokość N:"), QStringLiteral("Label1"),
           QStringLiteral("Szerokość geograficzna"), 3, AdvEdit3, AdvEdit4, AdvEdit5);
    wiersz(2, QStringLiteral("Długość E:"), QStringLiteral("Label2"),
           QStringLiteral("Długość geograficzna"), 6, AdvEdit6, AdvEdit7, AdvEdit8);

    siatka->addWidget(new QLabel(QStringLiteral("Opis:"), this), 3, 0);
    AdvEdit9 = new QLineEdit(this);
    AdvEdit9->setObjectName(QStringLiteral("AdvEdit9"));
    AdvEdit9->setMinimumWidth(360);
    siatka->addWidget(AdvEdit9, 3, 1);
    for (QLineEdit *e : {AdvEdit1, AdvEdit9})
        connect(e, &QLineEdit::textChanged, this, [this] { Zmiany = true; });
    // The distance field is missing here because, being disabled, it takes no keys.
    for (QLineEdit *e :
         {AdvEdit1, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7, AdvEdit8, AdvEdit9})
        e->installEventFilter(this);

    auto *linia = new QFrame(this);
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);
    uklad->addStretch();
    uklad->addWidget(linia);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    btnOK = new QPushButton(
        Ikona(QStringLiteral("dialog-ok"), QStringLiteral("✓"), QColor(40, 140, 70)),
        QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new QPushButton(
        Ikona(QStringLiteral("dialog-cancel"), QStringLiteral("✕"), QColor(190, 50, 40)),
        QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    // Enter in a field moves to the next one (eventFilter); Enter on a focused button presses
    // that button, and elsewhere "OK".
    for (QPushButton *b : {btnOK, btnAnuluj}) {
        b->setMinimumWidth(97);
        b->setAutoDefault(true);
        przyciski->addWidget(b);
    }
    btnOK->setDefault(true);
    uklad->addLayout(przyciski);
    // The fields must be stored before the dialog ends: once exec() returns, Punkt is cleared and
    // ZapiszPola() would write nothing.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        ZapiszPola();
        done(Accepted);
    });
    connect(btnAnuluj, &QPushButton::clicked, this, &TForm_PunktReczny::reject);
}

// The pointer is lent for the duration of exec() and cleared afterwards, so no later call can
// write to a point the caller may have destroyed.
bool TForm_PunktReczny::EdytujPunktReczny(TPunkt &punkt) {
    Punkt = &punkt;
    WczytajPola();
    const bool przyjety = exec() == Accepted;
    Punkt = nullptr;
    return przyjety;
}

void TForm_PunktReczny::WczytajPola() {
    // Filling the fields one at a time fires textChanged with half-loaded coordinates. Without
    // this flag przeliczDystans() would replace the point's stored distance with one computed from
    // them.
    Wczytywanie = true;
    AdvEdit1->setText(QString::number(Punkt->Azymut));
    AdvEdit2->setText(QString::number(Punkt->Dystans));
    PolaLiczb::pokaz(Punkt->N, AdvEdit3, AdvEdit4, AdvEdit5);
    PolaLiczb::pokaz(Punkt->E, AdvEdit6, AdvEdit7, AdvEdit8);
    AdvEdit9->setText(Punkt->Opis);
    Wczytywanie = false;
    // Must come last: the azimuth and description handlers set Zmiany even during loading.
    Zmiany = false;
}

// Writes the fields into the point being edited; with no point set it only clears the change flag.
void TForm_PunktReczny::ZapiszPola() {
    if (Punkt) {
        // The box refuses anything above the range; the clamp guards a text set from elsewhere.
        if (Liczby::naCalkowita(AdvEdit1->text(), Punkt->Azymut))
            Punkt->Azymut = std::clamp(Punkt->Azymut, 0, MaksAzymut);
        Liczby::naCalkowita(AdvEdit2->text(), Punkt->Dystans);
        Punkt->N = OdczytajN();
        Punkt->E = OdczytajE();
        Punkt->Opis = AdvEdit9->text();
    }
    Zmiany = false;
}

TWspolrzedna TForm_PunktReczny::OdczytajN() const {
    return PolaLiczb::odczytaj(AdvEdit3, AdvEdit4, AdvEdit5);
}
TWspolrzedna TForm_PunktReczny::OdczytajE() const {
    return PolaLiczb::odczytaj(AdvEdit6, AdvEdit7, AdvEdit8);
}

// Runs on every keystroke in a coordinate field, so the distance shown, and later stored by
// ZapiszPola(), matches the coordinates as they stand.
void TForm_PunktReczny::przeliczDystans() {
    if (Wczytywanie)
        return;
    AdvEdit2->setText(
        QString::number(DystansDoWsp(m_dokument.odniesienie(), OdczytajN(), OdczytajE())));
    Zmiany = true;
}

void TForm_PunktReczny::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    AdvEdit1->setFocus();
    // With the text selected, typing replaces the old azimuth at once.
    AdvEdit1->selectAll();
}

// Sees the keys of the editable fields before the fields do. Returning true consumes a key; the
// coordinate fields leave that decision to PolaLiczb::krok().
bool TForm_PunktReczny::eventFilter(QObject *o, QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // Key_Return is the main key and Key_Enter the one on the numeric pad. Consuming it keeps the
    // dialog from pressing its default button, so Enter walks through the fields instead of
    // accepting.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    auto *pole = qobject_cast<QLineEdit *>(o);
    using PolaLiczb::Rodzaj;
    if (pole == AdvEdit5 || pole == AdvEdit8)
        return PolaLiczb::krok(pole, k, Rodzaj::Sekundy, 0, false);
    // Degrees are stepped with 90 as the limit and minutes below with 59; the azimuth and
    // description fall through to the default handling.
    if (pole == AdvEdit3 || pole == AdvEdit6)
        return PolaLiczb::krok(pole, k, Rodzaj::Calkowite, 90, false);
    if (pole == AdvEdit4 || pole == AdvEdit7)
        return PolaLiczb::krok(pole, k, Rodzaj::Calkowite, 59, false);
    return QDialog::eventFilter(o, e);
}

void TForm_PunktReczny::reject() {
    // Cleared before closing, so a close event that follows carries no pending change.
    Zmiany = false;
    QDialog::reject();
}

// Storing is passed as a callback. While the dialog is open through EdytujPunktReczny(), Punkt is
// still set, so the fields can reach the point before the window goes.
void TForm_PunktReczny::closeEvent(QCloseEvent *e) {
    // The title-bar button: a change is asked about, unlike "Anuluj" and Esc.
    ZamknijZPytaniem(*this, *e, m_dm, Zmiany, [this] { ZapiszPola(); });
}
