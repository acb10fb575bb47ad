#include "formplansektorowy.h"

#include "antennas/prognoza.h"
#include "points/modelpunktow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

TForm_PlanSektorowy::TForm_PlanSektorowy(QWidget *parent, ZrodloAnten anteny)
    : QDialog(parent), m_zrodloAnten(std::move(anteny)) {
    setObjectName(QStringLiteral("Form_PlanSektorowy"));
    setWindowTitle(QStringLiteral("Plan sektorowy"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    edAzymuty = new QLineEdit(QStringLiteral("30, 150, 270"), this);
    edAzymuty->setObjectName(QStringLiteral("edAzymuty"));
    edAzymuty->setToolTip(
        QStringLiteral("Azymuty anten sektorowych w stopniach, np. 30, 150, 270"));
    m_azymutyOkna = edAzymuty->text();
    btnZAnten = new QPushButton(QStringLiteral("&Z anten instalacji"), this);
    btnZAnten->setObjectName(QStringLiteral("btnZAnten"));
    btnZAnten->setAutoDefault(false);
    btnZAnten->setToolTip(QStringLiteral("Azymuty anten projektu, każdy raz"));
    chkMaksimum = new QCheckBox(QStringLiteral("Dodaj punkt w &maksimum prognozy"), this);
    chkMaksimum->setObjectName(QStringLiteral("chkMaksimum"));
    chkMaksimum->setToolTip(
        QStringLiteral("Na azymucie każdego sektora punkt w odległości największego natężenia "
                       "prognozowanego z anten projektu"));
    edPrzesuniecie = new QSpinBox(this);
    edPrzesuniecie->setObjectName(QStringLiteral("edPrzesuniecie"));
    edPrzesuniecie->setRange(0, 180);
    edPrzesuniecie->setPrefix(QStringLiteral("± "));
    edPrzesuniecie->setSuffix(QStringLiteral("°"));
    edPrzesuniecie->setSpecialValueText(QStringLiteral("brak"));
    edPrzesuniecie->setToolTip(
        QStringLiteral("Kierunki pomocnicze po obu stronach każdego azymutu sektora"));
    edDystanse = new QLineEdit(QStringLiteral("25, 50, 100, 150, 200"), this);
    edDystanse->setObjectName(QStringLiteral("edDystanse"));
    edDystanse->setToolTip(QStringLiteral("Odległości od punktu odniesienia w metrach"));
    edOpis = new QLineEdit(this);
    edOpis->setObjectName(QStringLiteral("edOpis"));
    edOpis->setToolTip(QStringLiteral("Początek opisu każdego dodanego punktu (niewymagany)"));
    lbPodglad = new QLabel(this);
    lbPodglad->setObjectName(QStringLiteral("lbPodglad"));
    lbPodglad->setWordWrap(true);
    lbPodglad->setMinimumWidth(360);

    auto *pola = new QFormLayout;
    auto *azymuty = new QHBoxLayout;
    azymuty->addWidget(edAzymuty, 1);
    azymuty->addWidget(btnZAnten);
    pola->addRow(QStringLiteral("Azymuty sektorów [°]:"), azymuty);
    pola->addRow(QStringLiteral("Kierunki pomocnicze:"), edPrzesuniecie);
    pola->addRow(QStringLiteral("Dystanse [m]:"), edDystanse);
    pola->addRow(QStringLiteral("Opis (przedrostek):"), edOpis);
    pola->addRow(chkMaksimum);

    auto *przyciski = new QDialogButtonBox(this);
    btnOK = przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(pola);
    uklad->addWidget(lbPodglad);
    uklad->addWidget(przyciski);

    for (QLineEdit *e : {edAzymuty, edDystanse})
        connect(e, &QLineEdit::textChanged, this, &TForm_PlanSektorowy::odswiez);
    connect(edPrzesuniecie, &QSpinBox::valueChanged, this, &TForm_PlanSektorowy::odswiez);
    connect(chkMaksimum, &QCheckBox::toggled, this, &TForm_PlanSektorowy::odswiez);
    connect(btnZAnten, &QPushButton::clicked, this, [this] {
        QStringList azymuty;
        for (const int a : AzymutyPlanuZAnten(m_anteny))
            azymuty << QString::number(a);
        m_azymutyOkna = azymuty.join(QStringLiteral(", "));
        edAzymuty->setText(m_azymutyOkna);
    });
    wczytajAnteny();
    odswiez();
}

void TForm_PlanSektorowy::wczytajAnteny() {
    m_anteny = m_zrodloAnten ? m_zrodloAnten() : Instalacja();
    const bool sa = !m_anteny.pusta();
    btnZAnten->setEnabled(sa);
    chkMaksimum->setEnabled(sa);
    // What the user typed stays; what the window put there follows the project's antennas.
    if (sa && edAzymuty->text() == m_azymutyOkna)
        btnZAnten->click();
}

std::optional<PlanSektorowy> TForm_PlanSektorowy::plan(QString *powod) const {
    const auto blad = [powod](const QString &tekst) {
        if (powod)
            *powod = tekst;
        return std::nullopt;
    };
    PlanSektorowy p;
    // Refused, not dropped or turned round unseen: 400 is no azimuth of 40, 250000 m no distance.
    if (const QString b = BladListyPlanu(edAzymuty->text(), true); !b.isEmpty())
        return blad(b);
    CzytajListeLiczb(edAzymuty->text(), p.Azymuty);
    if (p.Azymuty.isEmpty())
        return blad(QStringLiteral("Podaj co najmniej jeden azymut sektora."));
    if (const QString b = BladListyPlanu(edDystanse->text(), false); !b.isEmpty())
        return blad(b);
    CzytajListeLiczb(edDystanse->text(), p.Dystanse);
    if (chkMaksimum->isEnabled() && chkMaksimum->isChecked())
        p.Maksima = PunktyMaksimumPrognozy(m_anteny, p.Azymuty);
    if (p.Dystanse.isEmpty() && p.Maksima.isEmpty())
        return blad(
            QStringLiteral("Podaj co najmniej jeden dystans od 1 do %1 m.").arg(MaksDystans));
    p.Przesuniecie = edPrzesuniecie->value();
    p.Opis = edOpis->text();
    return p;
}

void TForm_PlanSektorowy::odswiez() {
    QString powod;
    const std::optional<PlanSektorowy> p = plan(&powod);
    btnOK->setEnabled(p.has_value());
    // The reason in red where the directions would be, until the lists can be planned.
    lbPodglad->setStyleSheet(p ? QString() : QStringLiteral("color: rgb(190, 30, 30);"));
    if (!p) {
        lbPodglad->setText(powod);
        return;
    }
    QStringList azymuty;
    for (const int a : AzymutyPlanu(*p))
        azymuty << QString::number(a);
    QString podglad = QStringLiteral("Kierunki: %1°").arg(azymuty.join(QStringLiteral(", ")));
    if (chkMaksimum->isEnabled() && chkMaksimum->isChecked()) {
        QStringList maksima;
        for (const auto &[a, d] : p->Maksima)
            maksima << QStringLiteral("%1° %2 m").arg(a).arg(d);
        podglad += QStringLiteral("\nMaksimum prognozy: %1\n%2")
                       .arg(maksima.isEmpty() ? QStringLiteral("przy punkcie odniesienia")
                                              : maksima.join(QStringLiteral(", ")),
                            OpisPrognozy());
    }
    lbPodglad->setText(podglad);
}

bool TForm_PlanSektorowy::PodajPlan(PlanSektorowy &wynik) {
    wczytajAnteny();
    odswiez();
    edAzymuty->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    const std::optional<PlanSektorowy> p = plan();
    if (!p)
        return false;
    wynik = *p;
    return true;
}
