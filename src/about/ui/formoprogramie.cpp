/*
 * Builds the About dialog once from fixed-position labels and refills its texts each time it is
 * shown. The constructor lays out the labels and installs the dialog as event filter on the two
 * link labels. A show event then reads the version information of the chosen program file into the
 * labels. A link's tooltip doubles as its target: the filter opens whatever address the tooltip
 * holds at that moment.
 */
#include "formoprogramie.h"

#include "about/infoopliku.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QUrl>

const QString TForm_OProgramie::AdresWWW = QStringLiteral("https://www.quarnel.pl/");
const QString TForm_OProgramie::AdresEmail = QStringLiteral("biuro@quarnel.pl");

namespace {
// Font and palette are copied, changed and set back, so a label's size and other colours survive.
// With `nad` true the link is underlined and blue, otherwise plain and navy.
void ustawLink(QLabel *l, bool nad) {
    QFont f = l->font();
    f.setUnderline(nad);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, nad ? QColor(Qt::blue) : QColor(0, 0, 128));
    l->setPalette(p);
}
} // namespace

TForm_OProgramie::TForm_OProgramie(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_OProgramie"));
    setWindowTitle(QStringLiteral("O Programie"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(494, 275);
    // Set before any label exists: the labels inherit these 10 points, and the copies of `font()`
    // below start from them.
    QFont podstawowa = font();
    podstawowa.setPointSize(10);
    setFont(podstawowa);

    // Each label is a child of the dialog, which deletes it. The positions are absolute and rely
    // on the fixed 494 by 275 size.
    auto etykieta = [this](const QString &nazwa, const QString &tekst, const QRect &gdzie) {
        auto *l = new QLabel(tekst, this);
        l->setObjectName(nazwa);
        l->setGeometry(gdzie);
        return l;
    };
    Label1 = etykieta("Label1", {}, QRect(0, 20, 494, 30));
    QFont f1 = font();
    f1.setPointSize(16);
    f1.setBold(true);
    Label1->setFont(f1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label2 = etykieta("Label2", {}, QRect(0, 52, 494, 48));
    QFont f2 = font();
    f2.setPointSize(14);
    Label2->setFont(f2);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label3 = etykieta("Label3", {}, QRect(8, 104, 478, 20));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etykieta("Label4", QStringLiteral("Producent:"), QRect(16, 136, 200, 20));
    auto *producent = etykieta("Label5", QStringLiteral("Quarnel"), QRect(32, 158, 200, 20));
    QFont fb = font();
    fb.setBold(true);
    producent->setFont(fb);
    etykieta("Label6", QStringLiteral("Oprogramowanie na zamówienie"), QRect(32, 176, 260, 20));
    Label7 = etykieta("Label7", QStringLiteral("www.quarnel.pl"), QRect(32, 200, 260, 18));
    Label7->setToolTip(AdresWWW);
    Label8 = etykieta("Label8", AdresEmail, QRect(32, 218, 260, 18));
    for (QLabel *l : {Label7, Label8}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setAttribute(Qt::WA_Hover);
        l->installEventFilter(this);
        // The resting look is set here because no Leave event comes before the first Enter.
        ustawLink(l, false);
    }
    auto *ikona = etykieta("Image1", {}, QRect(320, 152, 65, 65));
    ikona->setAlignment(Qt::AlignCenter);
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    ikona->setPixmap(icon.pixmap(48, 48));
}

void TForm_OProgramie::wypelnij() {
    const OpisProgramu opis = OpisZPliku(m_plik);
    Label1->setText(opis.produkt);
    Label2->setText(opis.opis);
    Label3->setText(EtykietaWersji(opis));
    // Needs Label1 filled first, since the product name becomes the mail's subject. Until the
    // first show Label8 has no tooltip, hence no target.
    Label8->setToolTip(QStringLiteral("mailto:") + AdresEmail + QStringLiteral("?subject=") +
                       Label1->text());
}

void TForm_OProgramie::showEvent(QShowEvent *e) {
    // Filled before the base class handles the event. A file set with `ustawPlik` while the dialog
    // is visible therefore appears only at the next show event.
    wypelnij();
    QDialog::showEvent(e);
}

bool TForm_OProgramie::eventFilter(QObject *o, QEvent *e) {
    auto *l = qobject_cast<QLabel *>(o);
    if (l && (l == Label7 || l == Label8)) {
        if (e->type() == QEvent::Enter)
            ustawLink(l, true);
        else if (e->type() == QEvent::Leave)
            ustawLink(l, false);
        else if (e->type() == QEvent::MouseButtonRelease)
            QDesktopServices::openUrl(QUrl(l->toolTip()));
    }
    return QDialog::eventFilter(o, e);
}
