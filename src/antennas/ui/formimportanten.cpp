#include "formimportanten.h"

#include "shell/ui/dm.h"
#include "widgets/tabelapodgladu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString liczba(double v) {
    return QString::number(v, 'g', 6);
}

// "52°13′47″ N": a position as a permit writes it.
QString stopnie(double v, QChar dodatnia, QChar ujemna) {
    const double a = std::abs(v);
    const long long s = std::llround(a * 3600.0);
    return QStringLiteral("%1°%2′%3″ %4")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'))
        .arg(v < 0 ? ujemna : dodatnia);
}

} // namespace

TForm_ImportAnten::TForm_ImportAnten(const QList<Antena> &obecne, TDM &dm, QWidget *parent)
    : QDialog(parent), m_obecne(obecne), m_dm(dm) {
    setObjectName(QStringLiteral("Form_ImportAnten"));
    setWindowTitle(QStringLiteral("Import anten"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(820, 820);

    m_nazwaPliku = new QLabel(this);
    m_nazwaPliku->setObjectName(QStringLiteral("lbPlik"));
    m_poczatek = new QPlainTextEdit(this);
    m_poczatek->setObjectName(QStringLiteral("edPoczatek"));
    m_poczatek->setReadOnly(true);
    m_poczatek->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_poczatek->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_kolumny = TabelaPodgladu(QStringLiteral("tbKolumny"),
                               {QStringLiteral("Kolumna pliku"), QStringLiteral("Przykład"),
                                QStringLiteral("Pole anteny")},
                               this);
    m_anteny = TabelaPodgladu(
        QStringLiteral("tbAnteny"),
        {QStringLiteral("Nr"), QStringLiteral("Linia"), PoleAnteny::Nazwa(PoleAnteny::Azymut),
         PoleAnteny::Nazwa(PoleAnteny::Wysokosc), PoleAnteny::Nazwa(PoleAnteny::Pochylenie),
         PoleAnteny::Nazwa(PoleAnteny::EIRP_W), PoleAnteny::Nazwa(PoleAnteny::Czestotliwosc),
         QStringLiteral("Wiązka H/V [°]"), PoleAnteny::Nazwa(PoleAnteny::Opis)},
        this);
    m_sektory = TabelaPodgladu(QStringLiteral("tbSektory"),
                               {QStringLiteral("Sektor"), QStringLiteral("Azymut [°]"),
                                QStringLiteral("Anteny"), QStringLiteral("Pasma [MHz]"),
                                QStringLiteral("EIRP razem [W]")},
                               this);
    m_problemy =
        TabelaPodgladu(QStringLiteral("tbProblemy"),
                       {QStringLiteral("Linia"), QStringLiteral("Dlaczego pominięty")}, this);

    m_zastap = new QRadioButton(QStringLiteral("Zastąp tabelę"), this);
    m_zastap->setObjectName(QStringLiteral("rbZastap"));
    m_dopisz = new QRadioButton(QStringLiteral("Dopisz"), this);
    m_dopisz->setObjectName(QStringLiteral("rbDopisz"));
    auto *tryb = new QButtonGroup(this);
    tryb->addButton(m_zastap);
    tryb->addButton(m_dopisz);
    // An empty table has nothing to keep; a filled one is kept unless the user says otherwise.
    (m_obecne.isEmpty() ? m_zastap : m_dopisz)->setChecked(true);
    connect(tryb, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool wlaczony) {
        if (wlaczony)
            odswiezPodglad();
    });

    m_polozenie = new QLabel(this);
    m_polozenie->setObjectName(QStringLiteral("lbPolozenie"));
    m_polozenie->setWordWrap(true);
    m_podsumowanie = new QLabel(this);
    m_podsumowanie->setObjectName(QStringLiteral("lbPodsumowanie"));
    m_podsumowanie->setWordWrap(true);

    auto *podzial = new QSplitter(Qt::Vertical, this);
    podzial->addWidget(GrupaPodgladu(QStringLiteral("Początek pliku"), m_poczatek, this));
    podzial->addWidget(GrupaPodgladu(QStringLiteral("Kolumny"), m_kolumny, this));
    podzial->addWidget(GrupaPodgladu(QStringLiteral("Anteny po imporcie"), m_anteny, this));
    podzial->addWidget(GrupaPodgladu(QStringLiteral("Sektory"), m_sektory, this));
    podzial->addWidget(GrupaPodgladu(QStringLiteral("Wiersze pominięte"), m_problemy, this));
    podzial->setSizes({90, 200, 200, 110, 90});

    auto *przyciski = new QDialogButtonBox(this);
    m_btnImportuj = przyciski->addButton(QStringLiteral("Importuj"), QDialogButtonBox::AcceptRole);
    m_btnImportuj->setObjectName(QStringLiteral("btnImportuj"));
    auto *anuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *wiersz = new QHBoxLayout;
    wiersz->addWidget(m_zastap);
    wiersz->addWidget(m_dopisz);
    wiersz->addStretch(1);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(m_nazwaPliku);
    uklad->addWidget(podzial, 1);
    uklad->addLayout(wiersz);
    uklad->addWidget(m_polozenie);
    uklad->addWidget(m_podsumowanie);
    uklad->addWidget(przyciski);
    m_btnImportuj->setEnabled(false);
}

std::optional<QList<Antena>> TForm_ImportAnten::Importuj(const QString &plik) {
    if (!Wczytaj(plik) || exec() != QDialog::Accepted || m_podglad.liczbaNowych() == 0)
        return std::nullopt;
    return m_podglad.anteny;
}

bool TForm_ImportAnten::Wczytaj(const QString &plik) {
    QString blad;
    m_tabela = WczytajTabeleAnten(plik, &blad);
    if (!m_tabela) {
        m_dm.Komunikat(blad, TDM::IkonaBlad, TDM::PrzyciskOK,
                       QStringLiteral("Nie można zaimportować anten z pliku %1")
                           .arg(QFileInfo(plik).fileName()));
        return false;
    }
    m_nazwaPliku->setText(QStringLiteral("Plik: %1").arg(QFileInfo(plik).absoluteFilePath()));
    pokazTabele();
    return true;
}

void TForm_ImportAnten::pokazTabele() {
    const TabelaTekstowa &t = *m_tabela;
    m_poczatek->setPlainText(t.poczatek.join(u'\n'));
    const MapowanieAnten m = MapowanieAntenZNaglowka(t.naglowek, t.liczbaKolumn);
    m_kolumny->setRowCount(t.liczbaKolumn);
    m_pola.clear();
    for (int k = 0; k < t.liczbaKolumn; ++k) {
        const QString nazwa = k < t.naglowek.size() && !t.naglowek[k].isEmpty()
                                  ? t.naglowek[k]
                                  : QStringLiteral("Kolumna %1").arg(k + 1);
        UstawKomorkePodgladu(m_kolumny, k, 0, nazwa);
        UstawKomorkePodgladu(m_kolumny, k, 1, t.wiersze.first().pola.value(k));
        auto *pole = new QComboBox(m_kolumny);
        pole->setObjectName(QStringLiteral("cbPole%1").arg(k + 1));
        for (int p = PoleAnteny::Pomin; p < PoleAnteny::Liczba; ++p)
            pole->addItem(PoleAnteny::Nazwa(p), p);
        pole->setCurrentIndex(pole->findData(m.kolumny.value(k, PoleAnteny::Pomin)));
        connect(pole, &QComboBox::currentIndexChanged, this, [this, k] { zmienionoPole(k); });
        m_kolumny->setCellWidget(k, 2, pole);
        m_pola << pole;
    }
    m_kolumny->resizeColumnsToContents();
    odswiezPodglad();
}

MapowanieAnten TForm_ImportAnten::Mapowanie() const {
    MapowanieAnten m;
    for (const QComboBox *c : m_pola)
        m.kolumny << c->currentData().toInt();
    return m;
}

TrybImportuAnten TForm_ImportAnten::Tryb() const {
    return m_zastap->isChecked() ? TrybImportuAnten::Zastap : TrybImportuAnten::Dopisz;
}

void TForm_ImportAnten::zmienionoPole(int kolumna) {
    // One column per field (and one for the power; tilt may have several, which add up): the
    // column that held it gives it up.
    const int pole = m_pola[kolumna]->currentData().toInt();
    if (pole != PoleAnteny::Pomin) {
        for (int k = 0; k < m_pola.size(); ++k) {
            if (k == kolumna || !TeSamePole(m_pola[k]->currentData().toInt(), pole))
                continue;
            const QSignalBlocker cicho(m_pola[k]);
            m_pola[k]->setCurrentIndex(m_pola[k]->findData(PoleAnteny::Pomin));
        }
    }
    odswiezPodglad();
}

void TForm_ImportAnten::odswiezPodglad() {
    if (!m_tabela)
        return;
    m_podglad = PrzygotujImportAnten(*m_tabela, Mapowanie(), m_obecne, Tryb());
    const PodgladAnten &p = m_podglad;

    m_anteny->setRowCount(int(p.anteny.size()));
    for (int i = 0; i < p.anteny.size(); ++i) {
        const Antena &a = p.anteny[i];
        const bool nowa = i >= p.pierwszaNowa;
        const QStringList komorki = {
            QString::number(i + 1),
            nowa ? QString::number(p.linie.value(i - p.pierwszaNowa)) : QStringLiteral("w tabeli"),
            liczba(a.Azymut),
            liczba(a.Wysokosc),
            liczba(a.Pochylenie),
            liczba(a.EIRP),
            a.Czestotliwosc > 0 ? liczba(a.Czestotliwosc) : QStringLiteral("—"),
            QStringLiteral("%1/%2").arg(liczba(a.szerokoscH()), liczba(a.szerokoscV())),
            a.Opis,
        };
        for (int k = 0; k < komorki.size(); ++k)
            UstawKomorkePodgladu(m_anteny, i, k, komorki[k]);
    }
    m_sektory->setRowCount(int(p.sektory.size()));
    for (int s = 0; s < p.sektory.size(); ++s) {
        const SektorAnten &sk = p.sektory[s];
        QStringList numery, pasma;
        double eirp = 0;
        for (int i : sk.Anteny) {
            numery << QString::number(i + 1);
            const double f = p.anteny[i].Czestotliwosc;
            if (f > 0 && !pasma.contains(liczba(f)))
                pasma << liczba(f);
            eirp += p.anteny[i].EIRP;
        }
        const QStringList komorki = {QStringLiteral("S%1").arg(s + 1), QString::number(sk.Azymut),
                                     numery.join(QStringLiteral(", ")),
                                     pasma.isEmpty() ? QStringLiteral("—") : pasma.join(u'+'),
                                     liczba(eirp)};
        for (int k = 0; k < komorki.size(); ++k)
            UstawKomorkePodgladu(m_sektory, s, k, komorki[k]);
    }
    m_problemy->setRowCount(int(p.problemy.size()));
    for (int i = 0; i < p.problemy.size(); ++i) {
        UstawKomorkePodgladu(m_problemy, i, 0, QString::number(p.problemy[i].linia));
        UstawKomorkePodgladu(m_problemy, i, 1, p.problemy[i].powod);
    }
    m_anteny->resizeColumnsToContents();
    m_sektory->resizeColumnsToContents();
    m_problemy->resizeColumnToContents(0);

    m_polozenie->setVisible(p.polozenie.has_value());
    if (p.polozenie)
        m_polozenie->setText(
            QStringLiteral("Położenie obiektu według tabeli: %1, %2. Anteny stoją w punkcie "
                           "odniesienia projektu.")
                .arg(stopnie(p.polozenie->Szerokosc, u'N', u'S'),
                     stopnie(p.polozenie->Dlugosc, u'E', u'W')));
    if (!p.blad.isEmpty())
        m_podsumowanie->setText(p.blad + QStringLiteral(" Wybierz pole dla kolumn."));
    else
        m_podsumowanie->setText(QStringLiteral("Anteny z pliku: %1, w tabeli po imporcie: %2, "
                                               "sektorów: %3. Wiersze pominięte: %4.")
                                    .arg(p.liczbaNowych())
                                    .arg(p.anteny.size())
                                    .arg(p.sektory.size())
                                    .arg(p.problemy.size()));
    m_btnImportuj->setEnabled(p.liczbaNowych() > 0);
}
