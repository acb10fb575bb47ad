#include "popupwspolrzednych.h"

#include "widgets/polaliczb.h"

#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// The zoom box: a number outside the scale table's range may be typed whole (the usual box drops
// the digit that makes it too big, unseen) and is brought into range, visibly, when applied.
class PoleZoomu : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &tekst, int &) const override {
        const QString t = tekst.trimmed();
        if (t.isEmpty())
            return QValidator::Intermediate;
        for (const QChar c : t) {
            if (!c.isDigit() || c.unicode() > 0x7f)
                return QValidator::Invalid;
        }
        if (t.size() > 3)
            return QValidator::Invalid;
        const int v = t.toInt();
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    void fixup(QString &tekst) const override {
        bool ok = false;
        const int v = tekst.trimmed().toInt(&ok);
        tekst = QString::number(ok ? std::clamp(v, minimum(), maximum()) : value());
    }
};

} // namespace

PopupWspolrzednych::PopupWspolrzednych(const QIcon &ikonaNawiguj, QWidget *parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("spmNawiguj"));
    setFrameShape(QFrame::StyledPanel);
    auto *siatka = new QGridLayout(this);

    auto wiersz = [&](int r, const QString &tytul, const QString &podpowiedz, QLineEdit *&st,
                      QLineEdit *&mi, QLineEdit *&se, int numer) {
        siatka->addWidget(new QLabel(tytul, this), r, 0);
        const PolaLiczb::Trojka t = PolaLiczb::utworzTrojke(this, numer, podpowiedz);
        t.panel->setObjectName(QStringLiteral("Panel%1").arg(r + 1));
        st = t.stopnie;
        mi = t.minuty;
        se = t.sekundy;
        for (QLineEdit *pole : {st, mi, se})
            pole->installEventFilter(this);
        siatka->addWidget(t.panel, r, 1);
    };
    wiersz(0, QStringLiteral("Wsp.N"), QStringLiteral("Szerokość geograficzna"), AdvEdit3, AdvEdit4,
           AdvEdit5, 3);
    wiersz(1, QStringLiteral("Wsp.E"), QStringLiteral("Długość geograficzna"), AdvEdit6, AdvEdit7,
           AdvEdit8, 6);
    siatka->addWidget(new QLabel(QStringLiteral("Zoom"), this), 2, 0);
    AdvSpinEdit1 = new PoleZoomu(this);
    AdvSpinEdit1->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    AdvSpinEdit1->setToolTip(QStringLiteral("Zoom"));
    AdvSpinEdit1->installEventFilter(this);
    siatka->addWidget(AdvSpinEdit1, 2, 1, Qt::AlignLeft);
    auto *nawiguj = new QPushButton(QStringLiteral("Nawiguj"), this);
    nawiguj->setObjectName(QStringLiteral("btnNawigujPopup"));
    nawiguj->setIcon(ikonaNawiguj);
    siatka->addWidget(nawiguj, 3, 0, 1, 2, Qt::AlignRight);
    connect(nawiguj, &QPushButton::clicked, this, &PopupWspolrzednych::zastosuj);
    installEventFilter(this);
}

void PopupWspolrzednych::Pokaz(const TWspolrzedna &n, const TWspolrzedna &e, int zoom) {
    m_n = n;
    m_e = e;
    m_zoom = zoom;
    PolaLiczb::pokaz(n, AdvEdit3, AdvEdit4, AdvEdit5);
    PolaLiczb::pokaz(e, AdvEdit6, AdvEdit7, AdvEdit8);
    AdvSpinEdit1->setValue(zoom);
}

void PopupWspolrzednych::Otworz(QPoint lewyGorny) {
    adjustSize();
    move(lewyGorny);
    show();
    AdvEdit3->setFocus();
    AdvEdit3->selectAll();
}

void PopupWspolrzednych::UstawZakresZoom(int minimum, int maksimum) {
    AdvSpinEdit1->setRange(minimum, std::max(minimum, maksimum));
}

TWspolrzedna PopupWspolrzednych::N() const {
    return PolaLiczb::odczytaj(AdvEdit3, AdvEdit4, AdvEdit5);
}

TWspolrzedna PopupWspolrzednych::E() const {
    return PolaLiczb::odczytaj(AdvEdit6, AdvEdit7, AdvEdit8);
}

int PopupWspolrzednych::Zoom() const {
    return AdvSpinEdit1->value();
}

void PopupWspolrzednych::zastosuj() {
    const QString tekst = AdvSpinEdit1->cleanText().trimmed();
    bool ok = false;
    const int wpisany = tekst.toInt(&ok);
    const int zoom = ok ? std::clamp(wpisany, AdvSpinEdit1->minimum(), AdvSpinEdit1->maximum())
                        : AdvSpinEdit1->value();
    AdvSpinEdit1->setValue(zoom); // shows the value that is used, whatever was typed
    QString poprawka;
    if (!ok || zoom != wpisany)
        poprawka = QStringLiteral("Zoom „%1” jest spoza tabeli skal (%2–%3): użyto %4.")
                       .arg(tekst)
                       .arg(AdvSpinEdit1->minimum())
                       .arg(AdvSpinEdit1->maximum())
                       .arg(zoom);
    emit nawiguj(poprawka);
}

bool PopupWspolrzednych::eventFilter(QObject *o, QEvent *e) {
    if (e->type() != QEvent::KeyPress)
        return QFrame::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        // Escape is "never mind": values typed but not applied go, and the pop-up shows the
        // document's own the next time.
        Pokaz(m_n, m_e, m_zoom);
        hide();
        return true;
    }
    if (o == AdvSpinEdit1) {
        if (enter) {
            zastosuj();
            return true;
        }
        return false;
    }
    auto *pole = qobject_cast<QLineEdit *>(o);
    if (!pole || !isAncestorOf(pole))
        return QFrame::eventFilter(o, e);
    const bool sekundy = pole == AdvEdit5 || pole == AdvEdit8;
    const bool stopnie = pole == AdvEdit3 || pole == AdvEdit6;
    const bool strzalka = PolaLiczb::krok(
        pole, k, sekundy ? PolaLiczb::Rodzaj::Sekundy : PolaLiczb::Rodzaj::Calkowite,
        stopnie ? 90 : 59, true);
    if (enter) {
        zastosuj();
        return true;
    }
    return strzalka;
}
