#include "formanteny.h"

#include "antennas/modelanten.h"
#include "antennas/prognoza.h"
#include "antennas/ui/formimportanten.h"
#include "project/dokument.h"
#include "shell/tekst.h"
#include "shell/ui/dm.h"
#include "shell/ui/zamkniecie.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString tekstWysokosci(double h) {
    return QString::number(h, 'g', 15);
}

} // namespace

TForm_Anteny::TForm_Anteny(Dokument &dokument, TDM &dm, QWidget *parent)
    : QDialog(parent), m_dokument(dokument), m_dm(dm) {
    setObjectName(QStringLiteral("Form_Anteny"));
    setWindowTitle(QStringLiteral("Anteny instalacji"));
    m_model = new ModelAnten(m_dokument.Anteny(), this);

    tabela = new QTableView(this);
    tabela->setObjectName(QStringLiteral("tabela"));
    tabela->setModel(m_model);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setStretchLastSection(true);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    tabela->resizeColumnsToContents();
    tabela->setMinimumSize(760, 220);

    // The window's history: the table, the height and the reflection, with the keys of the
    // program's other editors.
    QUndoStack &historia = m_model->Cofanie();
    aCofnij = historia.createUndoAction(this, QStringLiteral("&Cofnij"));
    aCofnij->setObjectName(QStringLiteral("aCofnij"));
    aCofnij->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    aPonow = historia.createRedoAction(this, QStringLiteral("&Ponów"));
    aPonow->setObjectName(QStringLiteral("aPonow"));
    aPonow->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({aCofnij, aPonow});

    btnDodaj = new QPushButton(QStringLiteral("&Dodaj"), this);
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnUsun = new QPushButton(QStringLiteral("U&suń"), this);
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    btnImportuj = new QPushButton(QStringLiteral("&Importuj…"), this);
    btnImportuj->setObjectName(QStringLiteral("btnImportuj"));
    btnImportuj->hide();
    auto *btnCofnij = new QToolButton(this);
    btnCofnij->setObjectName(QStringLiteral("btnCofnij"));
    btnCofnij->setDefaultAction(aCofnij);
    auto *btnPonow = new QToolButton(this);
    btnPonow->setObjectName(QStringLiteral("btnPonow"));
    btnPonow->setDefaultAction(aPonow);
    auto *polecenia = new QHBoxLayout;
    polecenia->addWidget(btnDodaj);
    polecenia->addWidget(btnUsun);
    polecenia->addWidget(btnImportuj);
    polecenia->addStretch();
    polecenia->addWidget(btnCofnij);
    polecenia->addWidget(btnPonow);

    edWysokoscPomiaru = new QLineEdit(this);
    edWysokoscPomiaru->setObjectName(QStringLiteral("edWysokoscPomiaru"));
    edWysokoscPomiaru->setMaximumWidth(edWysokoscPomiaru->fontMetrics().averageCharWidth() * 12);
    edWysokoscPomiaru->setToolTip(QStringLiteral("Wysokość punktów pomiaru nad gruntem"));
    chkOdbicie = new QCheckBox(QStringLiteral("&Odbicie od gruntu (×1,6)"), this);
    chkOdbicie->setObjectName(QStringLiteral("chkOdbicie"));
    auto *pola = new QFormLayout;
    auto *etykieta = new QLabel(QStringLiteral("&Wysokość pomiaru [m]:"), this);
    etykieta->setBuddy(edWysokoscPomiaru);
    pola->addRow(etykieta, edWysokoscPomiaru);
    pola->addRow(chkOdbicie);

    lblBlad = new QLabel(this);
    lblBlad->setObjectName(QStringLiteral("lblBlad"));
    lblBlad->setWordWrap(true);
    lblBlad->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblBlad->hide();
    lblNota = new QLabel(OpisPrognozy(), this);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    lblNota->setWordWrap(true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    for (QPushButton *b : {btnDodaj, btnUsun, btnImportuj})
        b->setAutoDefault(false);
    auto *przyciski = new QDialogButtonBox(this);
    przyciski->addButton(btnOK, QDialogButtonBox::AcceptRole);
    przyciski->addButton(btnAnuluj, QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &TForm_Anteny::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(polecenia);
    uklad->addWidget(tabela, 1);
    uklad->addLayout(pola);
    uklad->addWidget(lblBlad);
    uklad->addWidget(lblNota);
    uklad->addWidget(przyciski);

    connect(m_model, &ModelAnten::odmowa, this, &TForm_Anteny::pokazBlad);
    connect(m_model, &ModelAnten::instalacjaZmieniona, this, [this] {
        pokazBlad({});
        pokazInstalacje();
    });
    connect(btnDodaj, &QPushButton::clicked, this, [this] {
        const int w = m_model->Dodaj();
        if (w >= 0) {
            tabela->setCurrentIndex(m_model->index(w, ModelAnten::kAzymut));
            tabela->setFocus();
        }
    });
    // Delete in the table, as in the points window; a cell's editor keeps it for its text.
    auto *aUsun = new QAction(this);
    aUsun->setShortcut(QKeySequence::Delete);
    aUsun->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tabela->addAction(aUsun);
    connect(aUsun, &QAction::triggered, btnUsun, &QPushButton::click);
    connect(btnUsun, &QPushButton::clicked, this, [this] {
        QList<int> wiersze;
        for (const QModelIndex &i : tabela->selectionModel()->selectedRows())
            wiersze << i.row();
        if (wiersze.isEmpty() && tabela->currentIndex().isValid())
            wiersze << tabela->currentIndex().row();
        m_model->Usun(wiersze);
    });
    connect(btnImportuj, &QPushButton::clicked, this, [this] {
        if (!m_import)
            return;
        if (const std::optional<QList<Antena>> anteny = m_import(m_model->instalacja().Anteny)) {
            const int przyjete = m_model->ZastapAnteny(*anteny);
            if (przyjete < anteny->size())
                pokazBlad(QStringLiteral("Pominięto %1 z %2 anten: instalacja ich nie przyjmie.")
                              .arg(anteny->size() - przyjete)
                              .arg(anteny->size()));
        }
    });
    connect(edWysokoscPomiaru, &QLineEdit::editingFinished, this, &TForm_Anteny::przyjmijWysokosc);
    connect(chkOdbicie, &QCheckBox::toggled, m_model, &ModelAnten::UstawOdbicie);
    // A permit's or an operator's table, through the import window.
    UstawImport([this](const QList<Antena> &obecne) -> std::optional<QList<Antena>> {
        ZapytanieOPlik z;
        z.filtr = QStringLiteral("Tabele anten (*.csv *.txt *.xls *.xlsx);;Wszystkie pliki (*)");
        const QString plik = m_dm.WybierzPlik(z);
        if (plik.isEmpty())
            return std::nullopt;
        return TForm_ImportAnten(obecne, m_dm, this).Importuj(plik);
    });
    pokazInstalacje();
}

TForm_Anteny::~TForm_Anteny() {
    for (QObject *dziecko : findChildren<QObject *>())
        disconnect(dziecko, nullptr, this, nullptr);
}

void TForm_Anteny::UstawImport(ImportAnten import) {
    m_import = std::move(import);
    btnImportuj->setVisible(bool(m_import));
}

const Instalacja &TForm_Anteny::instalacja() const {
    return m_model->instalacja();
}

bool TForm_Anteny::Zmiany() const {
    return instalacja() != m_dokument.Anteny();
}

void TForm_Anteny::pokazBlad(const QString &powod) {
    lblBlad->setText(powod);
    lblBlad->setVisible(!powod.isEmpty());
}

void TForm_Anteny::pokazInstalacje() {
    const Instalacja &i = instalacja();
    // Not while the user types a height that is still the same number ("2," on the way to 2,5).
    double wpisana = 0;
    if (!Liczby::naRzeczywista(edWysokoscPomiaru->text().trimmed(), wpisana) ||
        wpisana != i.WysokoscPomiaru)
        edWysokoscPomiaru->setText(tekstWysokosci(i.WysokoscPomiaru));
    const QSignalBlocker cisza(chkOdbicie);
    chkOdbicie->setChecked(i.OdbicieOdGruntu);
    btnUsun->setEnabled(m_model->rowCount() > 0);
    btnDodaj->setEnabled(m_model->rowCount() < ModelAnten::MaksAnten);
}

bool TForm_Anteny::przyjmijWysokosc() {
    double h = 0;
    if (Liczby::naRzeczywista(edWysokoscPomiaru->text().trimmed(), h) &&
        h == instalacja().WysokoscPomiaru)
        return true;
    return m_model->UstawWysokoscPomiaru(edWysokoscPomiaru->text());
}

void TForm_Anteny::zapisz() {
    if (!Zmiany())
        return;
    m_dokument.UstawAnteny(instalacja());
    m_dokument.OznaczZmiany();
}

void TForm_Anteny::accept() {
    // A height typed but not yet left counts, and one refused keeps the window open.
    if (!przyjmijWysokosc())
        return;
    zapisz();
    QDialog::accept();
}

void TForm_Anteny::keyPressEvent(QKeyEvent *e) {
    // Enter that ends a cell's editing comes here from the editor: it is no OK, which would close
    // the editing of a whole site by accident.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QWidget *f = focusWidget();
    if (enter && f && (f == tabela || tabela->isAncestorOf(f))) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm_Anteny::closeEvent(QCloseEvent *e) {
    // The title-bar button: changes are asked about, unlike "Anuluj" and Esc.
    przyjmijWysokosc();
    ZamknijZPytaniem(*this, *e, m_dm, Zmiany(), [this] { zapisz(); });
}
