#include "formimportpomiarow.h"

#include "points/modelpunktow.h"
#include "shell/ui/dm.h"
#include "shell/ustawienia.h"
#include "widgets/tabelapodgladu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The targets in the order the combo boxes offer them: the number first, then the fields as the
// results grid shows them, the time of day beside the date.
const int kKolejnoscCelow[] = {
    CelKolumny::Pomin,       CelKolumny::Numer,
    WynikPomiaru::pE,        WynikPomiaru::pU,
    WynikPomiaru::pK,        WynikPomiaru::pCzestotliwosc,
    WynikPomiaru::pWysokosc, WynikPomiaru::pPonizejCzulosci,
    WynikPomiaru::pData,     CelKolumny::Godzina,
    WynikPomiaru::pUwagi,
};

QString tekstPola(const WynikPomiaru &w, WynikPomiaru::Pole p) {
    if (p == WynikPomiaru::pPonizejCzulosci)
        return w.PonizejCzulosci ? QStringLiteral("tak") : QStringLiteral("nie");
    const QString t = w.pole(p);
    return t.isEmpty() ? QStringLiteral("—") : t;
}

} // namespace

TForm_ImportPomiarow::TForm_ImportPomiarow(ModelPunktow &punkty, Ustawienia &ustawienia, TDM &dm,
                                           QWidget *parent)
    : QDialog(parent), m_punkty(punkty), m_ustawienia(ustawienia), m_dm(dm) {
    setObjectName(QStringLiteral("Form_ImportPomiarow"));
    setWindowTitle(QStringLiteral("Import wyników pomiarów"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(760, 760);

    m_nazwaPliku = new QLabel(this);
    m_nazwaPliku->setObjectName(QStringLiteral("lbPlik"));
    m_poczatek = new QPlainTextEdit(this);
    m_poczatek->setObjectName(QStringLiteral("edPoczatek"));
    m_poczatek->setReadOnly(true);
    m_poczatek->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_poczatek->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_kolumny = TabelaPodgladu(QStringLiteral("tbKolumny"),
                               {QStringLiteral("Kolumna pliku"), QStringLiteral("Przykład"),
                                QStringLiteral("Pole wyniku")},
                               this);
    m_zmiany = TabelaPodgladu(QStringLiteral("tbZmiany"),
                              {QStringLiteral("Punkt"), QStringLiteral("Pole"),
                               QStringLiteral("Było"), QStringLiteral("Będzie")},
                              this);
    m_problemy =
        TabelaPodgladu(QStringLiteral("tbProblemy"),
                       {QStringLiteral("Linia"), QStringLiteral("Dlaczego pominięty")}, this);
    m_podsumowanie = new QLabel(this);
    m_podsumowanie->setObjectName(QStringLiteral("lbPodsumowanie"));
    m_podsumowanie->setWordWrap(true);

    const auto grupa = [this](const QString &tytul, QWidget *w) {
        return GrupaPodgladu(tytul, w, this);
    };
    auto *podzial = new QSplitter(Qt::Vertical, this);
    podzial->addWidget(grupa(QStringLiteral("Początek pliku"), m_poczatek));
    podzial->addWidget(grupa(QStringLiteral("Kolumny"), m_kolumny));
    podzial->addWidget(grupa(QStringLiteral("Zmiany wyników"), m_zmiany));
    podzial->addWidget(grupa(QStringLiteral("Wiersze pominięte"), m_problemy));
    // The mapping and the changes are what the user works with; the file's lines are a glance.
    podzial->setSizes({100, 220, 220, 110});

    auto *przyciski = new QDialogButtonBox(this);
    m_btnImportuj = przyciski->addButton(QStringLiteral("Importuj"), QDialogButtonBox::AcceptRole);
    m_btnImportuj->setObjectName(QStringLiteral("btnImportuj"));
    m_btnAnuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    m_btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &TForm_ImportPomiarow::importuj);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(m_nazwaPliku);
    uklad->addWidget(podzial, 1);
    uklad->addWidget(m_podsumowanie);
    uklad->addWidget(przyciski);
    m_btnImportuj->setEnabled(false);
}

bool TForm_ImportPomiarow::Importuj(const QString &plik) {
    if (!Wczytaj(plik))
        return false;
    return exec() == QDialog::Accepted && m_zaimportowanych > 0;
}

bool TForm_ImportPomiarow::Wczytaj(const QString &plik) {
    QString blad;
    m_plik = PlikPomiarow::wczytaj(plik, &blad);
    m_zaimportowanych = 0;
    if (!m_plik) {
        m_dm.Komunikat(
            blad, TDM::IkonaBlad, TDM::PrzyciskOK,
            QStringLiteral("Nie można zaimportować pliku %1").arg(QFileInfo(plik).fileName()));
        return false;
    }
    m_nazwaPliku->setText(QStringLiteral("Plik: %1").arg(QFileInfo(plik).absoluteFilePath()));
    pokazPlik();
    return true;
}

void TForm_ImportPomiarow::pokazPlik() {
    const PlikPomiarow &p = *m_plik;
    m_poczatek->setPlainText(p.poczatek.join(u'\n'));
    const MapowanieImportu m = MapowanieDlaPliku(p, m_ustawienia.MapowaniaImportu);
    m_kolumny->setRowCount(p.liczbaKolumn);
    m_cele.clear();
    for (int k = 0; k < p.liczbaKolumn; ++k) {
        const QString nazwa = k < p.naglowek.size() && !p.naglowek[k].isEmpty()
                                  ? p.naglowek[k]
                                  : QStringLiteral("Kolumna %1").arg(k + 1);
        UstawKomorkePodgladu(m_kolumny, k, 0, nazwa);
        UstawKomorkePodgladu(m_kolumny, k, 1, p.wiersze.first().pola.value(k));
        auto *cel = new QComboBox(m_kolumny);
        cel->setObjectName(QStringLiteral("cbCel%1").arg(k + 1));
        for (int c : kKolejnoscCelow)
            cel->addItem(CelKolumny::Nazwa(c), c);
        cel->setCurrentIndex(cel->findData(m.kolumny.value(k, CelKolumny::Pomin)));
        connect(cel, &QComboBox::currentIndexChanged, this, [this, k] { zmienionoCel(k); });
        m_kolumny->setCellWidget(k, 2, cel);
        m_cele << cel;
    }
    m_kolumny->resizeColumnsToContents();
    odswiezPodglad();
}

MapowanieImportu TForm_ImportPomiarow::Mapowanie() const {
    MapowanieImportu m;
    for (const QComboBox *c : m_cele)
        m.kolumny << c->currentData().toInt();
    return m;
}

void TForm_ImportPomiarow::zmienionoCel(int kolumna) {
    // One column per target: the column that held it before gives it up.
    const int cel = m_cele[kolumna]->currentData().toInt();
    if (cel != CelKolumny::Pomin) {
        for (int k = 0; k < m_cele.size(); ++k) {
            if (k == kolumna || m_cele[k]->currentData().toInt() != cel)
                continue;
            const QSignalBlocker cicho(m_cele[k]);
            m_cele[k]->setCurrentIndex(m_cele[k]->findData(CelKolumny::Pomin));
        }
    }
    odswiezPodglad();
}

void TForm_ImportPomiarow::odswiezPodglad() {
    m_podglad = PrzygotujImport(*m_plik, Mapowanie(), m_punkty);

    m_zmiany->setRowCount(0);
    for (const ZmianaWyniku &z : m_podglad.zmiany) {
        for (int p = 0; p < WynikPomiaru::LiczbaPol; ++p) {
            const auto pole = WynikPomiaru::Pole(p);
            if (z.stary.pole(pole) == z.nowy.pole(pole))
                continue;
            const int w = m_zmiany->rowCount();
            m_zmiany->insertRow(w);
            UstawKomorkePodgladu(m_zmiany, w, 0, QString::number(z.numer));
            UstawKomorkePodgladu(m_zmiany, w, 1, NaglowekPolaWyniku(pole));
            UstawKomorkePodgladu(m_zmiany, w, 2, tekstPola(z.stary, pole));
            UstawKomorkePodgladu(m_zmiany, w, 3, tekstPola(z.nowy, pole));
        }
    }
    m_problemy->setRowCount(int(m_podglad.problemy.size()));
    for (int i = 0; i < m_podglad.problemy.size(); ++i) {
        UstawKomorkePodgladu(m_problemy, i, 0, QString::number(m_podglad.problemy[i].linia));
        UstawKomorkePodgladu(m_problemy, i, 1, m_podglad.problemy[i].powod);
    }
    m_zmiany->resizeColumnsToContents();
    m_problemy->resizeColumnToContents(0);

    const int zmian = m_podglad.liczbaZmian();
    if (!m_podglad.blad.isEmpty())
        m_podsumowanie->setText(m_podglad.blad + QStringLiteral(" Wybierz pole dla kolumn."));
    else
        m_podsumowanie->setText(
            QStringLiteral("Wiersze pasujące do punktów: %1, w tym zmieniające wyniki: %2. "
                           "Wiersze pominięte: %3.")
                .arg(m_podglad.zmiany.size())
                .arg(zmian)
                .arg(m_podglad.problemy.size()));
    m_btnImportuj->setEnabled(zmian > 0);
}

void TForm_ImportPomiarow::importuj() {
    if (!m_plik || m_podglad.liczbaZmian() == 0)
        return;
    m_zaimportowanych = ZastosujImport(m_punkty, m_podglad);
    ZapamietajMapowanie(m_ustawienia.MapowaniaImportu, m_plik->kluczUkladu(), Mapowanie());
    accept();
}
