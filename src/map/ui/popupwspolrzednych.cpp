#include "popupwspolrzednych.h"

#include "geo/geodezja.h"
#include "widgets/polaliczb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// The zoom box: a number outside the scale table's range may be typed whole (the usual box drops
// the digit that makes it too big, unseen) and is brought into range, visibly, when applied.
class PoleZoomu : public QSpinBox {
public:
    explicit PoleZoomu(QWidget *parent) : QSpinBox(parent) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_wpisany.clear(); });
    }
    // What the note about the zoom quotes: the text as typed, also when leaving the box for the
    // "Nawiguj" button has already brought it into range; otherwise the text it holds.
    QString wpisany() const {
        return !m_wpisany.isEmpty() && cleanText().trimmed() == m_poprawiony
                   ? m_wpisany
                   : cleanText().trimmed();
    }
    void zapomnij() { m_wpisany.clear(); }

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
        m_wpisany = tekst.trimmed();
        bool ok = false;
        const int v = tekst.trimmed().toInt(&ok);
        tekst = QString::number(ok ? std::clamp(v, minimum(), maximum()) : value());
        m_poprawiony = tekst;
    }

private:
    mutable QString m_wpisany;    // typed, before the box corrected it; empty when not corrected
    mutable QString m_poprawiony; // the text it was corrected to
};

} // namespace

PopupWspolrzednych::PopupWspolrzednych(const QIcon &ikonaNawiguj, QWidget *parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("spmNawiguj"));
    setFrameShape(QFrame::StyledPanel);
    auto *siatka = new QGridLayout(this);
    auto etykieta = [&](int r, const char *nazwa, const QString &tytul) {
        auto *l = new QLabel(tytul, this);
        l->setObjectName(QLatin1String(nazwa));
        siatka->addWidget(l, r, 0);
        return l;
    };

    etykieta(0, "lblUklad", QStringLiteral("Układ"));
    cbUklad = new QComboBox(this);
    cbUklad->setObjectName(QStringLiteral("cbUklad"));
    cbUklad->setToolTip(QStringLiteral("W jakim układzie wpisać punkt referencyjny"));
    cbUklad->addItems({QStringLiteral("WGS84 (stopnie)"), NazwaUkladu(UkladPL::PL1992, 0),
                       NazwaUkladu(UkladPL::PL2000, m_strefa)});
    cbUklad->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbUklad->installEventFilter(this);
    siatka->addWidget(cbUklad, 0, 1, Qt::AlignLeft);

    auto wiersz = [&](int r, const char *nazwa, const QString &tytul, const QString &podpowiedz,
                      QLineEdit *&st, QLineEdit *&mi, QLineEdit *&se, int numer) {
        QLabel *l = etykieta(r, nazwa, tytul);
        const PolaLiczb::Trojka t = PolaLiczb::utworzTrojke(this, numer, podpowiedz);
        t.panel->setObjectName(QStringLiteral("Panel%1").arg(r));
        st = t.stopnie;
        mi = t.minuty;
        se = t.sekundy;
        for (QLineEdit *pole : {st, mi, se})
            pole->installEventFilter(this);
        siatka->addWidget(t.panel, r, 1);
        wierszeStopni[2 * (r - 1)] = l;
        wierszeStopni[2 * (r - 1) + 1] = t.panel;
    };
    wiersz(1, "lblN", QStringLiteral("Wsp.N"), QStringLiteral("Szerokość geograficzna"), AdvEdit3,
           AdvEdit4, AdvEdit5, 3);
    wiersz(2, "lblE", QStringLiteral("Wsp.E"), QStringLiteral("Długość geograficzna"), AdvEdit6,
           AdvEdit7, AdvEdit8, 6);

    // No validator: a pasted "459 781,17" stays as it was pasted and the refusal says why, where
    // a validator would drop it unseen.
    auto metry = [&](int r, const char *nazwa, const char *nazwaEtykiety, const QString &tytul,
                     const QString &podpowiedz) {
        QLabel *l = etykieta(r, nazwaEtykiety, tytul);
        auto *pole = new QLineEdit(this);
        pole->setObjectName(QLatin1String(nazwa));
        pole->setToolTip(podpowiedz);
        pole->setAlignment(Qt::AlignRight);
        pole->setMaxLength(24);
        pole->setFixedWidth(PolaLiczb::szerokoscNaTekst(pole, QStringLiteral("00000000.00")));
        pole->installEventFilter(this);
        connect(pole, &QLineEdit::textEdited, this, [this] { pokazPowod({}); });
        siatka->addWidget(pole, r, 1, Qt::AlignLeft);
        wierszeSiatki[2 * (r - 3)] = l;
        wierszeSiatki[2 * (r - 3) + 1] = pole;
        return pole;
    };
    edX = metry(3, "edX", "lblX", QStringLiteral("x (N)"),
                QStringLiteral("x: współrzędna północna w metrach (kropka lub przecinek)"));
    edY = metry(4, "edY", "lblY", QStringLiteral("y (E)"),
                QStringLiteral("y: współrzędna wschodnia w metrach (kropka lub przecinek)"));

    etykieta(5, "lblZoom", QStringLiteral("Zoom"));
    AdvSpinEdit1 = new PoleZoomu(this);
    AdvSpinEdit1->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    AdvSpinEdit1->setToolTip(QStringLiteral("Zoom"));
    AdvSpinEdit1->installEventFilter(this);
    siatka->addWidget(AdvSpinEdit1, 5, 1, Qt::AlignLeft);
    lblPowod = new QLabel(this);
    lblPowod->setObjectName(QStringLiteral("lblPowod"));
    lblPowod->setWordWrap(true);
    lblPowod->setStyleSheet(QStringLiteral("QLabel { color: rgb(170,20,20); }"));
    siatka->addWidget(lblPowod, 6, 0, 1, 2);
    auto *nawiguj = new QPushButton(QStringLiteral("Nawiguj"), this);
    nawiguj->setObjectName(QStringLiteral("btnNawigujPopup"));
    nawiguj->setIcon(ikonaNawiguj);
    siatka->addWidget(nawiguj, 7, 0, 1, 2, Qt::AlignRight);
    // A wrapped reason never widens the pop-up beyond its boxes.
    lblPowod->setMaximumWidth(siatka->sizeHint().width());
    lblPowod->hide();
    for (QWidget *w : wierszeSiatki)
        w->hide();
    connect(nawiguj, &QPushButton::clicked, this, &PopupWspolrzednych::zastosuj);
    connect(cbUklad, &QComboBox::currentIndexChanged, this, &PopupWspolrzednych::zmienUklad);
    installEventFilter(this);
}

void PopupWspolrzednych::Pokaz(const TWspolrzedna &n, const TWspolrzedna &e, int zoom,
                               int strefaPL2000) {
    m_n = n;
    m_e = e;
    m_zoom = zoom;
    m_strefa = StrefaPL2000Poprawna(strefaPL2000) ? strefaPL2000 : StrefaPL2000(NaStopnie(e));
    m_wynikN = n;
    m_wynikE = e;
    m_roboczy.reset();
    cbUklad->setItemText(2, NazwaUkladu(UkladPL::PL2000, m_strefa));
    PolaLiczb::pokaz(n, AdvEdit3, AdvEdit4, AdvEdit5);
    PolaLiczb::pokaz(e, AdvEdit6, AdvEdit7, AdvEdit8);
    if (const auto uklad = ukladSiatki(m_uklad))
        pokazSiatke(*uklad, n, e);
    AdvSpinEdit1->setValue(zoom);
    static_cast<PoleZoomu *>(AdvSpinEdit1)->zapomnij();
    pokazPowod({});
}

void PopupWspolrzednych::Otworz(QPoint lewyGorny) {
    adjustSize();
    move(lewyGorny);
    show();
    QLineEdit *pierwsze = ukladSiatki(m_uklad) ? edX : AdvEdit3;
    pierwsze->setFocus();
    pierwsze->selectAll();
}

void PopupWspolrzednych::UstawZakresZoom(int minimum, int maksimum) {
    AdvSpinEdit1->setRange(minimum, std::max(minimum, maksimum));
}

TWspolrzedna PopupWspolrzednych::N() const {
    return ukladSiatki(m_uklad) ? m_wynikN : PolaLiczb::odczytaj(AdvEdit3, AdvEdit4, AdvEdit5);
}

TWspolrzedna PopupWspolrzednych::E() const {
    return ukladSiatki(m_uklad) ? m_wynikE : PolaLiczb::odczytaj(AdvEdit6, AdvEdit7, AdvEdit8);
}

int PopupWspolrzednych::Zoom() const {
    return AdvSpinEdit1->value();
}

std::optional<UkladPL> PopupWspolrzednych::ukladSiatki(int indeks) const {
    switch (indeks) {
    case 1:
        return UkladPL::PL1992;
    case 2:
        return UkladPL::PL2000;
    default:
        return std::nullopt;
    }
}

void PopupWspolrzednych::zmienUklad(int indeks) {
    // What the boxes being left hold goes over, typed or not: degrees as they are, x and y when
    // they name a point (else the point last shown or applied).
    TWspolrzedna n = m_wynikN;
    TWspolrzedna e = m_wynikE;
    if (const auto stary = ukladSiatki(m_uklad)) {
        if (siatkaJakPokazana()) {
            n = m_pokazanyN;
            e = m_pokazanyE;
        } else if (const OdczytSiatki o = odczytajSiatke(*stary); o.Wpis) {
            m_roboczy = o.Wpis;
            n = o.Wpis->N;
            e = o.Wpis->E;
        }
    } else {
        n = N();
        e = E();
    }
    m_uklad = indeks;
    pokazWUkladzie(indeks, n, e);
    const bool siatka = ukladSiatki(indeks).has_value();
    for (QWidget *w : wierszeStopni)
        w->setVisible(!siatka);
    for (QWidget *w : wierszeSiatki)
        w->setVisible(siatka);
    pokazPowod({});
    if (isVisible())
        adjustSize();
}

void PopupWspolrzednych::pokazWUkladzie(int indeks, const TWspolrzedna &n, const TWspolrzedna &e) {
    if (const auto uklad = ukladSiatki(indeks)) {
        pokazSiatke(*uklad, n, e);
        return;
    }
    PolaLiczb::pokaz(n, AdvEdit3, AdvEdit4, AdvEdit5);
    PolaLiczb::pokaz(e, AdvEdit6, AdvEdit7, AdvEdit8);
}

void PopupWspolrzednych::pokazSiatke(UkladPL uklad, const TWspolrzedna &n, const TWspolrzedna &e) {
    WspolrzednePL w = DoUkladu(uklad, n, e, m_strefa);
    for (const std::optional<WpisSiatki> *wpis : {&m_roboczy, &m_zastosowany}) {
        if (!*wpis || (*wpis)->N != n || (*wpis)->E != e)
            continue;
        const WpisSiatki &z = **wpis;
        // The point as typed rather than its stored seconds: the same x and y again in their own
        // system, their exact conversion in another.
        if (z.Uklad == uklad && (uklad == UkladPL::PL1992 || z.Strefa == m_strefa)) {
            w.X = z.X;
            w.Y = z.Y;
        } else {
            w = DoUkladu(uklad, z.Stopnie.Szerokosc, z.Stopnie.Dlugosc, m_strefa);
        }
        break;
    }
    m_pokazanyX = MetryTekst(w.X);
    m_pokazanyY = MetryTekst(w.Y);
    m_pokazanyN = n;
    m_pokazanyE = e;
    edX->setText(m_pokazanyX);
    edY->setText(m_pokazanyY);
}

bool PopupWspolrzednych::siatkaJakPokazana() const {
    return edX->text() == m_pokazanyX && edY->text() == m_pokazanyY;
}

PopupWspolrzednych::OdczytSiatki PopupWspolrzednych::odczytajSiatke(UkladPL uklad) const {
    OdczytSiatki o;
    const QString tx = edX->text().trimmed();
    const QString ty = edY->text().trimmed();
    if (tx.isEmpty() || ty.isEmpty()) {
        o.Powod = tx.isEmpty() ? QStringLiteral("Wpisz x: współrzędną północną w metrach.")
                               : QStringLiteral("Wpisz y: współrzędną wschodnią w metrach.");
        return o;
    }
    const std::optional<double> x = TekstMetry(tx);
    const std::optional<double> y = TekstMetry(ty);
    if (!x || !y) {
        o.Powod = QStringLiteral("Nie odczytano %1 „%2”: potrzebna liczba metrów, z kropką lub "
                                 "przecinkiem przed częścią ułamkową.")
                      .arg(!x ? QStringLiteral("x") : QStringLiteral("y"), !x ? tx : ty);
        return o;
    }
    const int strefa = uklad == UkladPL::PL2000 ? m_strefa : 0;
    // The zone's number leads y in PL-2000: y of another zone (or with the number left out)
    // would land hundreds of kilometres away.
    const double cyfraStrefy = std::floor(*y / 1e6);
    if (uklad == UkladPL::PL2000 && cyfraStrefy != strefa) {
        const bool innaStrefa = cyfraStrefy >= kStrefaPL2000Min && cyfraStrefy <= kStrefaPL2000Max;
        o.Powod = innaStrefa
                      ? QStringLiteral("y = %1 m to współrzędna strefy %2 układu PL-2000, a "
                                       "projekt używa strefy %3.")
                            .arg(ty)
                            .arg(int(cyfraStrefy))
                            .arg(strefa)
                      : QStringLiteral("y = %1 m nie należy do strefy %2 układu PL-2000: y tej "
                                       "strefy zaczyna się cyfrą %2.")
                            .arg(ty)
                            .arg(strefa);
        return o;
    }
    const StopnieGeo g = ZUkladu(uklad, *x, *y, strefa);
    o.Powod = PozaObszaremUkladu(uklad, g.Szerokosc, g.Dlugosc, strefa);
    if (!o.Powod.isEmpty())
        return o;
    o.Wpis = WpisSiatki{uklad, strefa, *x, *y, g,
                        // Rounded to the hundredth of a second, not cut: half the distance.
                        NaWspolrzednaWpisana(g.Szerokosc), NaWspolrzednaWpisana(g.Dlugosc)};
    return o;
}

void PopupWspolrzednych::pokazPowod(const QString &powod) {
    if (powod == lblPowod->text() && lblPowod->isHidden() == powod.isEmpty())
        return;
    lblPowod->setText(powod);
    lblPowod->setVisible(!powod.isEmpty());
    if (isVisible())
        adjustSize();
}

void PopupWspolrzednych::zastosuj() {
    if (const auto uklad = ukladSiatki(m_uklad); uklad && siatkaJakPokazana()) {
        // Nothing typed: the point shown, as it is (the zoom may be all that changes).
        m_wynikN = m_pokazanyN;
        m_wynikE = m_pokazanyE;
    } else if (uklad) {
        const OdczytSiatki o = odczytajSiatke(*uklad);
        if (!o.Wpis) {
            pokazPowod(o.Powod);
            return;
        }
        m_zastosowany = o.Wpis;
        m_roboczy.reset();
        m_wynikN = o.Wpis->N;
        m_wynikE = o.Wpis->E;
        PolaLiczb::pokaz(m_wynikN, AdvEdit3, AdvEdit4, AdvEdit5);
        PolaLiczb::pokaz(m_wynikE, AdvEdit6, AdvEdit7, AdvEdit8);
    }
    pokazPowod({});
    auto *pole = static_cast<PoleZoomu *>(AdvSpinEdit1);
    const QString tekst = pole->wpisany();
    pole->zapomnij();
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
        Pokaz(m_n, m_e, m_zoom, m_strefa);
        hide();
        return true;
    }
    // x and y are free text, not stepped; the system's box changes with the arrows itself.
    if (o == AdvSpinEdit1 || o == edX || o == edY || o == cbUklad) {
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
