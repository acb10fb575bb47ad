#include "formeksportdoxls.h"

#include "output/eksportobrazu.h"
#include "output/modelpodgladu.h"
#include "output/plikskoroszytu.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "shell/kursor.h"
#include "shell/ui/dm.h"
#include "widgets/ikony.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TForm_EksportDoXLS::TForm_EksportDoXLS(Dokument &dokument, Konfiguracja &konfiguracja,
                                       QString plikSzablonu, TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dokument(dokument), m_konfiguracja(konfiguracja), m_plikSzablonu(std::move(plikSzablonu)),
      m_dm(dm), m_otwieracz([](const QUrl &u) { return QDesktopServices::openUrl(u); }) {
    setObjectName(QStringLiteral("Form_EksportDoXLS"));
    setWindowTitle(QStringLiteral("Eksport do XLS"));
    resize(1163, 540);

    auto *pasek = new QToolBar(this);
    pasek->setIconSize(QSize(16, 16));
    pasek->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    aZapisz = new QAction(
        Ikona(QStringLiteral("document-save-as"), QStringLiteral("S"), QColor(40, 100, 180)),
        QStringLiteral("Zapisz"), this);
    aZapisz->setObjectName(QStringLiteral("aZapisz"));
    aZapisz->setToolTip(QStringLiteral("Zapisz jako..."));
    aZapisz->setShortcut(QKeySequence::Save);
    pasek->addAction(aZapisz);
    auto *kreska = new QFrame(pasek);
    kreska->setFrameShape(QFrame::VLine);
    kreska->setFrameShadow(QFrame::Sunken);
    pasek->addWidget(kreska);
    cbOtworz = new QCheckBox(QStringLiteral("Otwórz po eksporcie"), pasek);
    cbOtworz->setObjectName(QStringLiteral("cbOtworz"));
    pasek->addWidget(cbOtworz);

    SG1 = new QTableView(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG1->setWordWrap(true);
    SG1->setShowGrid(true);
    SG1->horizontalHeader()->setDefaultSectionSize(80);
    SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SG1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_model = new ModelPodgladu(this);
    SG1->setModel(m_model);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(pasek);
    uklad->addWidget(SG1);

    connect(aZapisz, &QAction::triggered, this, &TForm_EksportDoXLS::aZapiszExecute);
    connect(cbOtworz, &QCheckBox::toggled, this,
            [this](bool on) { m_konfiguracja.Opcje.OtworzPoEksporcie = on; });
}

bool TForm_EksportDoXLS::ZbudujPodglad() {
    cbOtworz->setChecked(m_konfiguracja.Opcje.OtworzPoEksporcie);
    const bool kursor = KursorCzekaj();
    try {
        m_raport = RaportPunktow(m_dokument.Punkty(), m_konfiguracja.Opcje, m_plikSzablonu);
        KursorNormalny(kursor);
    } catch (const OrvelloBlad &b) {
        KursorNormalny(kursor);
        m_raport = Raport{};
        m_model->ustaw(Skoroszyt{});
        m_dm.Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK,
                       QStringLiteral("Nie można przygotować eksportu do XLS"));
        return false;
    }
    pokazPodglad();
    return true;
}

void TForm_EksportDoXLS::pokazPodglad() {
    const Skoroszyt &s = m_raport.arkusz;
    SG1->clearSpans();
    m_model->ustaw(s);
    const int zero = qMax(1, SG1->fontMetrics().horizontalAdvance(u'0'));
    for (int k = 0; k < s.kolumny(); ++k) {
        const int szer = s.szerokoscKolumny(k);
        SG1->setColumnWidth(k, szer < 0 ? 80 : qMax(8, szer * zero / 256 + 5));
    }
    for (const Scalenie &m : s.scalenia)
        if (m.wiersz2 < s.wiersze() && m.kolumna2 < s.kolumny())
            SG1->setSpan(m.wiersz1, m.kolumna1, m.wiersz2 - m.wiersz1 + 1,
                         m.kolumna2 - m.kolumna1 + 1);
    // Rows with a height of their own keep it (twips to pixels at 96 dpi); the rest fit their
    // contents.
    for (int w = 0; w < s.wiersze(); ++w) {
        const int wys = s.wysokoscWiersza(w);
        if (wys >= 0)
            SG1->setRowHeight(w, qMax(4, wys / 15));
        else
            SG1->resizeRowToContents(w);
    }
    SG1->verticalHeader()->setMinimumWidth(
        SG1->verticalHeader()->fontMetrics().horizontalAdvance(QString::number(s.wiersze())) + 12);
}

int TForm_EksportDoXLS::PokazEksport() {
    if (!ZbudujPodglad())
        return QDialog::Rejected;
    return exec();
}

void TForm_EksportDoXLS::aZapiszExecute() {
    ZapytanieOPlik z;
    z.zapis = true;
    z.proponowany = NazwaEksportu(m_dokument.NazwaPliku(), QStringLiteral(".xls"));
    z.filtr = QStringLiteral("Pliki XLS (*.xls);;Pliki XLSX (*.xlsx);;Wszystkie pliki (*)");
    z.rozszerzenie = QStringLiteral("xls");
    const QString plik = m_dm.WybierzPlik(z);
    if (plik.isEmpty())
        return;
    // The overwrite question was about this very name: never write under another one.
    if (FormatSkoroszytuZNazwy(plik) == FormatSkoroszytu::Brak) {
        m_dm.Komunikat(QStringLiteral("Raport zapisuje się tylko jako plik .xls lub .xlsx; "
                                      "nazwa „%1” ma inne rozszerzenie. Nic nie zapisano.")
                           .arg(plik),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
        return;
    }
    const bool kursor = KursorCzekaj();
    try {
        ZapiszSkoroszyt(m_raport.arkusz, plik);
        KursorNormalny(kursor);
    } catch (const OrvelloBlad &b) {
        KursorNormalny(kursor);
        m_dm.ZglosBlad(QStringLiteral("U1.EX.210"), b.komunikat(), QString(), true);
        return;
    }
    if (cbOtworz->isChecked() &&
        !m_otwieracz(QUrl::fromLocalFile(QFileInfo(plik).absoluteFilePath())))
        m_dm.Komunikat(
            QStringLiteral("Raport zapisano w pliku „%1”, ale nie udało się go otworzyć: "
                           "w systemie nie ma programu do plików tego rodzaju.")
                .arg(plik),
            TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    accept();
}
