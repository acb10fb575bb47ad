#include "formdaneobiektu.h"

#include "project/daneobiektu.h"
#include "project/dokument.h"
#include "shell/inifile.h"
#include "shell/kodowanie.h"
#include "shell/ustawienia.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool wCp1250(const QString &tekst) {
    return Kodowanie::zCp1250(Kodowanie::naCp1250(tekst)) == tekst;
}

} // namespace

TForm_DaneObiektu::TForm_DaneObiektu(Dokument &dokument, Ustawienia &ustawienia, QWidget *parent)
    : QDialog(parent), m_dokument(dokument), m_ustawienia(ustawienia) {
    setObjectName(QStringLiteral("Form_DaneObiektu"));
    setWindowTitle(QStringLiteral("Dane obiektu"));
    auto *formularz = new QFormLayout;
    const DaneObiektu &obiekt = m_dokument.Obiekt();
    for (const PoleObiektu &p : PolaObiektu()) {
        auto *pole = new QLineEdit(obiekt.*p.Pole, this);
        pole->setObjectName(QStringLiteral("ed") + QLatin1String(p.Klucz));
        // Longer values would come back cut from the file.
        pole->setMaxLength(IniFile::MaksDlugoscWartosci);
        pole->setMinimumWidth(pole->fontMetrics().averageCharWidth() * 64);
        auto *etykieta = new QLabel(QString::fromUtf8(p.Etykieta) + u':', this);
        etykieta->setObjectName(QStringLiteral("lbl") + QLatin1String(p.Klucz));
        etykieta->setBuddy(pole);
        formularz->addRow(etykieta, pole);
        connect(pole, &QLineEdit::textChanged, this, &TForm_DaneObiektu::sprawdz);
        Pola << pole;
    }
    chkZapamietajLaboratorium =
        new QCheckBox(QStringLiteral("&Zapamiętaj dane laboratorium jako domyślne"), this);
    chkZapamietajLaboratorium->setObjectName(QStringLiteral("chkZapamietajLaboratorium"));
    chkZapamietajLaboratorium->setToolTip(
        QStringLiteral("Laboratorium, Nr akredytacji i Wykonali trafią do nowych projektów"));
    lblUwaga = new QLabel(this);
    lblUwaga->setObjectName(QStringLiteral("lblUwaga"));
    lblUwaga->setWordWrap(true);
    lblUwaga->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblUwaga->hide();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto *przyciski = new QDialogButtonBox(this);
    przyciski->addButton(btnOK, QDialogButtonBox::AcceptRole);
    przyciski->addButton(btnAnuluj, QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &TForm_DaneObiektu::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(formularz);
    uklad->addWidget(chkZapamietajLaboratorium);
    uklad->addWidget(lblUwaga);
    uklad->addWidget(przyciski);
    sprawdz();
}

void TForm_DaneObiektu::sprawdz() {
    QStringList zle;
    for (qsizetype i = 0; i < Pola.size(); ++i) {
        if (!wCp1250(Pola[i]->text()))
            zle << QString::fromUtf8(PolaObiektu()[size_t(i)].Etykieta);
    }
    lblUwaga->setText(zle.isEmpty()
                          ? QString()
                          : QStringLiteral("Plik projektu nie zapisze znaków spoza strony kodowej "
                                           "Windows-1250 (pola: %1).")
                                .arg(zle.join(QStringLiteral(", "))));
    lblUwaga->setVisible(!zle.isEmpty());
    btnOK->setEnabled(zle.isEmpty());
}

void TForm_DaneObiektu::accept() {
    if (!btnOK->isEnabled())
        return;
    DaneObiektu obiekt;
    for (qsizetype i = 0; i < Pola.size(); ++i)
        obiekt.*PolaObiektu()[size_t(i)].Pole = WartoscObiektu(Pola[i]->text());
    // Confirming the settings' proposal unchanged is a change too: the file gets it now.
    const DaneObiektu wPliku = m_dokument.ObiektDoZapisu();
    m_dokument.UstawObiekt(obiekt);
    if (m_dokument.ObiektDoZapisu() != wPliku)
        m_dokument.OznaczZmiany();
    if (chkZapamietajLaboratorium->isChecked()) {
        m_ustawienia.Laboratorium = obiekt.Laboratorium;
        m_ustawienia.NrAkredytacji = obiekt.NrAkredytacji;
        m_ustawienia.Wykonali = obiekt.Wykonali;
    }
    QDialog::accept();
}
