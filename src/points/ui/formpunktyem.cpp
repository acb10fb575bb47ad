#include "formpunktyem.h"

#include "antennas/prognoza.h"
#include "measurements/ui/formimportpomiarow.h"
#include "output/eksportobrazu.h"
#include "output/eksportpunktow.h"
#include "points/kolumnaprognozy.h"
#include "points/kolumnyukladow.h"
#include "points/kopiowanie.h"
#include "points/modelpunktow.h"
#include "points/plansektorowy.h"
#include "points/ui/edytorpunktu.h"
#include "points/ui/eksportraportu.h"
#include "points/ui/formplansektorowy.h"
#include "points/ui/panelwynikow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "shell/kursor.h"
#include "shell/serwisy.h"
#include "shell/tekst.h"
#include "shell/ui/dm.h"
#include "shell/ustawienia.h"
#include "widgets/delegatbiezacej.h"
#include "widgets/ikony.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

int calkowita(const QString &t) {
    return Liczby::calkowita(t, 0);
}

// The integer editor of the azimuth and distance cells; reports each finished edit, and refuses
// one out of range with its reason, the cell keeping its old value.
class EdytorLiczb : public DelegatBiezacejKomorki {
    Q_OBJECT
public:
    using DelegatBiezacejKomorki::DelegatBiezacejKomorki;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o,
                          const QModelIndex &i) const override {
        auto *e = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, o, i));
        if (e) {
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,9}"), e));
            e->setAlignment(Qt::AlignCenter);
        }
        return e;
    }
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override {
        DelegatBiezacejKomorki::initStyleOption(o, i);
        if (i.column() == ModelPunktow::kNr) // the fixed column looks like the header
            o->backgroundBrush = o->palette.button();
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &i) const override {
        auto *e = qobject_cast<QLineEdit *>(editor);
        const QString powod = e ? ModelPunktow::BladWartosci(i.column(), e->text()) : QString();
        if (!powod.isEmpty()) {
            emit edycjaOdrzucona(powod);
            return;
        }
        // The value and what follows from it (kind, number, coordinates): one undo step.
        std::optional<ModelPunktow::Krok> krok;
        if (auto *siatka = qobject_cast<KolumnyUkladow *>(model))
            krok.emplace(siatka->punkty(), QStringLiteral("wpisanie wartości"));
        else if (auto *punkty = qobject_cast<ModelPunktow *>(model))
            krok.emplace(*punkty, QStringLiteral("wpisanie wartości"));
        QStyledItemDelegate::setModelData(editor, model, i);
        emit edycjaZakonczona(i);
    }
signals:
    // Both signals are const because setModelData(), which emits them, is const.
    void edycjaZakonczona(const QModelIndex &i) const;
    void edycjaOdrzucona(const QString &powod) const;
};

QFrame *separator(QWidget *parent) {
    auto *s = new QFrame(parent);
    s->setFixedSize(5, 20);
    s->setStyleSheet(QStringLiteral("background: #a0a0a0; margin: 0 1px;"));
    return s;
}

} // namespace

// Ends an open edit as if the user had confirmed it. Callers run this before they sort, remove or
// export, since otherwise the typed value would be missing from the model and the editor would
// stay open over rows about to move.
void SiatkaPunktow::zakonczEdycje() {
    if (state() != EditingState)
        return;
    if (QWidget *edytor = indexWidget(currentIndex())) {
        // Goes through the delegate's setModelData(), so an out-of-range value is refused here
        // too; the editor closes either way and the old value remains.
        commitData(edytor);
        closeEditor(edytor, QAbstractItemDelegate::NoHint);
    }
}

void SiatkaPunktow::keyPressEvent(QKeyEvent *e) {
    // In the last row there is nowhere further to go, so Down asks for a new row: with 5 rows this
    // happens at row index 4. The key is not passed on, because the handler places the current
    // cell itself.
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && model() &&
        currentIndex().row() == model()->rowCount() - 1) {
        emit dodajWierszStrzalka();
        return;
    }
    // Plain Delete works only while the grid has the focus; the window-wide shortcut for the same
    // operation is Ctrl+Delete.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        emit usunZaznaczone();
        return;
    }
    // Unlike the two keys above, Enter also continues to the base class after the signal.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        emit enterNaWierszu();
    QTableView::keyPressEvent(e);
}

TForm_PunktyEM::TForm_PunktyEM(Dokument &dokument, EdytorPunktuRecznego &punktReczny,
                               EksportRaportu &eksport, Konfiguracja &konfiguracja, QWidget *parent)
    : QDialog(parent), m_dokument(dokument), m_punktReczny(punktReczny), m_eksport(eksport),
      m_ustawienia(konfiguracja.Opcje) {
    setObjectName(QStringLiteral("Form_PunktyEM"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(984, 511);

    m_model = &dokument.Punkty();
    m_siatka = new KolumnaPrognozy(dokument, this);

    auto *pasek = new QToolBar(this);
    pasek->setObjectName(QStringLiteral("AdvPanel1"));
    pasek->setIconSize(QSize(16, 16));
    auto akcja = [this](const char *nazwa, const QString &napis, const QString &podpowiedz,
                        const QIcon &ikona, const QKeySequence &skrot) {
        auto *a = new QAction(ikona, napis, this);
        a->setObjectName(QLatin1String(nazwa));
        a->setToolTip(podpowiedz);
        a->setStatusTip(podpowiedz);
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    aDodaj = akcja("aDodaj", QStringLiteral("Dodaj"), QStringLiteral("Dodaj punkt 'Wyliczony'"),
                   Ikona(QStringLiteral("list-add"), QStringLiteral("+"), QColor(40, 140, 70)),
                   QKeySequence(Qt::Key_Insert));
    aEdytuj = akcja(
        "aEdytuj", QStringLiteral("Edytuj"), QStringLiteral("Edytuj punkt 'Ręczny'"),
        Ikona(QStringLiteral("document-edit"), QStringLiteral("✎"), QColor(40, 100, 180)), {});
    aUsun = akcja("aUsun", QStringLiteral("Usuń"), QStringLiteral("Usuń punkt"),
                  Ikona(QStringLiteral("list-remove"), QStringLiteral("−"), QColor(190, 50, 40)),
                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aSortuj = akcja(
        "aSortuj", QStringLiteral("Sortuj"), QStringLiteral("Sortuj"),
        Ikona(QStringLiteral("view-sort-ascending"), QStringLiteral("↓"), QColor(100, 100, 110)),
        {});
    aEksport = akcja(
        "aEksport", QStringLiteral("Eksport"), QStringLiteral("Eksport do XLS"),
        Ikona(QStringLiteral("x-office-spreadsheet"), QStringLiteral("X"), QColor(40, 140, 70)),
        {});
    pasek->addAction(aDodaj);
    pasek->addAction(aEdytuj);
    pasek->addAction(aUsun);
    pasek->addWidget(separator(pasek));
    for (QAction *a : {aSortuj, aEksport}) {
        pasek->addAction(a);
        auto *b = qobject_cast<QToolButton *>(pasek->widgetForAction(a));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumWidth(60);
        pasek->addWidget(separator(pasek));
    }
    // "Eksport" opens the report as before; its arrow opens the menu with the points' formats.
    mEksport = new QMenu(QStringLiteral("Eksport"), this);
    mEksport->setObjectName(QStringLiteral("mEksport"));
    QAction *raport =
        mEksport->addAction(QStringLiteral("Raport do XLS…"), aEksport, &QAction::trigger);
    raport->setObjectName(QStringLiteral("aEksport_xls"));
    mEksport->addSeparator();
    aEksportPunktow = new QActionGroup(this);
    for (const auto &[napis, rozszerzenie] :
         {std::pair{"Punkty do GPX…", "gpx"}, std::pair{"Punkty do KML…", "kml"},
          std::pair{"Punkty z arkuszem do KMZ…", "kmz"}, std::pair{"Punkty do GeoJSON…", "geojson"},
          std::pair{"Punkty do CSV…", "csv"}}) {
        QAction *a = mEksport->addAction(QString::fromUtf8(napis));
        a->setObjectName(QStringLiteral("aEksport_") + QLatin1String(rozszerzenie));
        aEksportPunktow->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, r = QString::fromLatin1(rozszerzenie)] { EksportPunktow(r); });
    }
    auto *przyciskEksportu = qobject_cast<QToolButton *>(pasek->widgetForAction(aEksport));
    przyciskEksportu->setMenu(mEksport);
    przyciskEksportu->setPopupMode(QToolButton::MenuButtonPopup);

    SG1 = new SiatkaPunktow(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setModel(m_siatka);
    auto *edytor = new EdytorLiczb(SG1);
    SG1->setItemDelegate(edytor);
    QFont pismo = SG1->font();
    pismo.setPointSize(8); // the column widths are sized for an 8-point face
    SG1->setFont(pismo);
    SG1->verticalHeader()->hide();
    SG1->verticalHeader()->setDefaultSectionSize(22);
    SG1->horizontalHeader()->setFixedHeight(22);
    SG1->horizontalHeader()->setSectionsClickable(false);
    for (int k = 0; k < KolumnyUkladow::LiczbaKolumn; ++k)
        SG1->setColumnWidth(k, KolumnyUkladow::szerokoscKolumny(k));
    SG1->setColumnWidth(KolumnaPrognozy::kEPrognoza, 100);
    // The grids' x and y stand beside the decimal degrees, before the degrees and minutes.
    for (int k = KolumnyUkladow::kX1992; k < KolumnyUkladow::LiczbaKolumn; ++k)
        SG1->horizontalHeader()->moveSection(k, k - KolumnyUkladow::kX1992 + ModelPunktow::kE + 1);
    // Several points may be selected, to be deleted together.
    SG1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SG1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    SG1->setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgb(135,206,235); "
                                      "selection-color: black; }"));

    auto *stan = new QStatusBar(this);
    auto *napis = new QLabel(QStringLiteral("Liczba punktów:"), stan);
    m_liczba = new QLabel(QString::number(m_model->LiczbaPunktow()), stan);
    m_liczba->setObjectName(QStringLiteral("LiczbaPunktow"));
    m_liczba->setMinimumWidth(m_liczba->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    stan->addWidget(napis);
    stan->addWidget(m_liczba);
    // Why the last edit was refused; cleared by the next one that is taken.
    m_uwaga = new QLabel(stan);
    m_uwaga->setObjectName(QStringLiteral("Uwaga"));
    m_uwaga->setStyleSheet(QStringLiteral("color: rgb(190, 30, 30);"));
    stan->addWidget(m_uwaga, 1);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(pasek);
    m_zakladki = new QTabWidget(this);
    m_zakladki->setObjectName(QStringLiteral("zakladki"));
    m_zakladki->setDocumentMode(true);
    auto *strona = new QWidget(m_zakladki);
    auto *ukladStrony = new QVBoxLayout(strona);
    ukladStrony->setContentsMargins(0, 0, 0, 0);
    ukladStrony->setSpacing(0);
    ukladStrony->addWidget(SG1);
    // Said once for the whole grid, while a grid's columns are shown.
    m_nota = new QLabel(strona);
    m_nota->setObjectName(QStringLiteral("lblNotaAzymutow"));
    m_nota->setContentsMargins(6, 3, 6, 3);
    ukladStrony->addWidget(m_nota);
    m_zakladki->addTab(strona, QStringLiteral("&Punkty"));
    const Ustawienia &opcje = konfiguracja.Opcje;
    m_wyniki = new PanelWynikow(
        *m_model, konfiguracja.Limity, konfiguracja.BladLimitow,
        [&opcje] { return opcje.CzestotliwoscPomiaru; }, m_zakladki);
    m_zakladki->addTab(m_wyniki, QStringLiteral("&Wyniki pomiarów"));
    uklad->addWidget(m_zakladki);
    uklad->addWidget(stan);

    connect(m_model, &ModelPunktow::liczbaPunktowZmieniona, this,
            [this](int n) { m_liczba->setText(QString::number(n)); });
    connect(aDodaj, &QAction::triggered, this, &TForm_PunktyEM::aDodajExecute);
    connect(aEdytuj, &QAction::triggered, this, [this] {
        EdytujPunkt(biezacyWiersz());
        OdswiezAkcje();
    });
    connect(aUsun, &QAction::triggered, this, &TForm_PunktyEM::UsunZaznaczone);
    connect(aSortuj, &QAction::triggered, this, &TForm_PunktyEM::aSortujExecute);
    connect(aEksport, &QAction::triggered, this, &TForm_PunktyEM::aEksportExecute);
    connect(edytor, &EdytorLiczb::edycjaZakonczona, this, &TForm_PunktyEM::SG1_OnEditCellDone);
    connect(edytor, &EdytorLiczb::edycjaOdrzucona, m_uwaga, &QLabel::setText);
    connect(SG1, &SiatkaPunktow::usunZaznaczone, this, &TForm_PunktyEM::UsunZaznaczone);
    connect(SG1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TForm_PunktyEM::OdswiezAkcje);
    connect(SG1, &SiatkaPunktow::dodajWierszStrzalka, this, &TForm_PunktyEM::dodajWyliczony);
    connect(SG1, &SiatkaPunktow::enterNaWierszu, this, [this] {
        if (aEdytuj->isEnabled())
            aEdytuj->trigger();
    });
    connect(SG1, &QAbstractItemView::doubleClicked, this, [this] {
        if (aEdytuj->isEnabled())
            aEdytuj->trigger();
    });
    dodajPlanICofanie(pasek);
    dodajKolumnyUkladow(pasek);
    dodajPomiary(pasek);
    OdswiezAkcje();
}

QModelIndex TForm_PunktyEM::komorka(int wiersz, int kolumna) const {
    return m_siatka->index(wiersz, kolumna);
}

// Falls back to row 0 when no cell is current (the index row is then -1), so callers get a
// non-negative row. In an empty list that row may hold no point.
int TForm_PunktyEM::biezacyWiersz() const {
    const int w = SG1->currentIndex().row();
    return w < 0 ? 0 : w;
}

void TForm_PunktyEM::OdswiezAkcje() {
    const bool punkty = m_model->LiczbaPunktow() != 0;
    aUsun->setEnabled(punkty);
    aSortuj->setEnabled(punkty);
    aEksport->setEnabled(punkty);
    aEksportPunktow->setEnabled(punkty && m_dm && m_znaczniki);
    aImportPomiarow->setEnabled(punkty && m_dm);
    aEdytuj->setEnabled(m_model->TypPunktu(biezacyWiersz()) == QLatin1String("R"));
}

TForm_PunktyEM::~TForm_PunktyEM() {
    hide();
    // The points and their history outlive the window.
    disconnect(&m_model->Cofanie(), nullptr, this, nullptr);
    // Left alone, these connections would end only in the QObject destructor, after this class's
    // own part is gone; a signal from the model in between would run a handler on a half-destroyed
    // window.
    disconnect(m_model, nullptr, this, nullptr);
}

void TForm_PunktyEM::showEvent(QShowEvent *e) {
    setWindowTitle(QStringLiteral("Punkty EM  -  ") + m_dokument.TekstWspolrzednych());
    {
        const ModelPunktow::Krok krok(*m_model, QStringLiteral("porządkowanie listy"));
        m_model->UsunNiekompletne();
        m_model->SortujPunkty();
    }
    m_uwaga->clear();
    SG1->setCurrentIndex(komorka(0, ModelPunktow::kAzymut));
    // Typing goes straight into the first row, also the empty one of a new list.
    SG1->setFocus();
    OdswiezAkcje();
    QDialog::showEvent(e);
}

void TForm_PunktyEM::done(int r) {
    SG1->zakonczEdycje();
    m_wyniki->siatka()->zakonczEdycje();
    {
        const ModelPunktow::Krok krok(*m_model, QStringLiteral("porządkowanie listy"));
        m_model->UsunNiekompletne();
        m_model->SortujPunkty();
        m_model->NumerujPunkty();
    }
    QDialog::done(r);
}

void TForm_PunktyEM::dodajWyliczony() {
    // The new computed row starts on the azimuth of the row it was asked from; one out of range
    // (from a file) is no azimuth to start from.
    const QString azymut = m_model->tekst(biezacyWiersz(), ModelPunktow::kAzymut);
    m_model->OstatniAzymut =
        ModelPunktow::BladWartosci(ModelPunktow::kAzymut, azymut).isEmpty() ? calkowita(azymut) : 0;
    const int kolumna = std::max(SG1->currentIndex().column(), 0);
    const ModelPunktow::Krok krok(*m_model, QStringLiteral("dodanie punktu"));
    const int w = m_model->DodajWiersz();
    m_model->setData(m_model->index(w, ModelPunktow::kAzymut),
                     QString::number(m_model->OstatniAzymut));
    m_model->setData(m_model->index(w, ModelPunktow::kTyp), QStringLiteral("W"));
    SG1->setCurrentIndex(komorka(w, kolumna));
    OdswiezAkcje();
}

void TForm_PunktyEM::aDodajExecute() {
    SG1->zakonczEdycje();
    dodajWyliczony();
}

// The dialog works on a copy of the row. It is written back only on acceptance, so a cancelled
// edit leaves the model untouched.
void TForm_PunktyEM::EdytujPunkt(int wiersz) {
    TPunkt p = m_model->WierszDoPunktu(wiersz);
    // The document is marked changed by the undo step, when the row changed at all.
    if (m_punktReczny.EdytujPunktReczny(p))
        m_model->PunktDoWiersza(p, wiersz);
}

// Collects the rows first and deletes afterwards, because removing rows changes the selection the
// indexes come from.
void TForm_PunktyEM::UsunZaznaczone() {
    SG1->zakonczEdycje();
    // Every row with a selected cell goes; with nothing selected, the current row.
    QList<int> wiersze;
    for (const QModelIndex &i : SG1->selectionModel()->selectedIndexes())
        wiersze.append(i.row());
    if (wiersze.isEmpty())
        wiersze.append(biezacyWiersz());
    // Descending order, then repeats dropped: cells in rows 2, 5 and 2 give 5, 2. Removing row 2
    // first would turn row 5 into row 4 and the wrong point would go; a repeat would delete a
    // second row.
    std::sort(wiersze.begin(), wiersze.end(), std::greater<>());
    wiersze.erase(std::unique(wiersze.begin(), wiersze.end()), wiersze.end());
    const ModelPunktow::Krok krok(*m_model, QStringLiteral("usunięcie punktów"));
    for (const int w : std::as_const(wiersze)) // from the bottom up: the rest keep their indexes
        UsunWiersz(*m_model, w);
    // Once after the loop is enough, and it still belongs to the same undo step.
    m_model->NumerujPunkty();
    OdswiezAkcje();
}

void TForm_PunktyEM::aSortujExecute() {
    SG1->zakonczEdycje();
    {
        const ModelPunktow::Krok krok(*m_model, QStringLiteral("sortowanie"));
        m_model->UsunNiekompletne();
        m_model->SortujPunkty();
        m_model->NumerujPunkty();
    }
    // Emitted after the block, when the undo step is closed and the rows have their final order
    // and numbers.
    emit odswiezArkusz();
    OdswiezAkcje();
}

void TForm_PunktyEM::aEksportExecute() {
    SG1->zakonczEdycje();
    {
        // The report is opened on a tidied list: incomplete rows gone, the rest sorted and
        // numbered. The step ends before PokazEksport() is called.
        const ModelPunktow::Krok krok(*m_model, QStringLiteral("porządkowanie listy"));
        m_model->UsunNiekompletne();
        m_model->SortujPunkty();
        m_model->NumerujPunkty();
    }
    m_eksport.PokazEksport();
    OdswiezAkcje();
}

// Supplies what the point export needs beyond the document. Only the addresses are kept, so both
// objects must outlive this window; the refresh then enables the formats if there are points.
void TForm_PunktyEM::ustawEksportPunktow(TDM &dm, const ZnacznikiArkusza &znaczniki) {
    m_dm = &dm;
    m_znaczniki = &znaczniki;
    OdswiezAkcje();
}

// Tidies the list, asks for a file and writes the points in the format given by the extension.
// Cancelling the file choice ends it quietly, though the tidying stays and can be undone.
void TForm_PunktyEM::EksportPunktow(const QString &rozszerzenie) {
    SG1->zakonczEdycje();
    {
        const ModelPunktow::Krok krok(*m_model, QStringLiteral("porządkowanie listy"));
        m_model->UsunNiekompletne();
        m_model->SortujPunkty();
        m_model->NumerujPunkty();
    }
    // Removing incomplete rows may have emptied the list, so the actions are refreshed before the
    // file dialog appears.
    OdswiezAkcje();
    if (!m_dm || !m_znaczniki)
        return;
    ZapytanieOPlik z;
    z.zapis = true;
    z.proponowany = NazwaEksportu(m_dokument.NazwaPliku(), u'.' + rozszerzenie);
    // For "gpx" this gives "Pliki GPX (*.gpx);;Wszystkie pliki (*)". GeoJSON is named separately
    // because upper case would turn it into "GEOJSON".
    z.filtr =
        QStringLiteral("Pliki %1 (*.%2);;Wszystkie pliki (*)")
            .arg(rozszerzenie == u"geojson" ? QStringLiteral("GeoJSON") : rozszerzenie.toUpper(),
                 rozszerzenie);
    z.rozszerzenie = rozszerzenie;
    const QString plik = m_dm->WybierzPlik(z);
    if (plik.isEmpty())
        return;
    // The returned value is handed back to KursorNormalny() on both the success and the error
    // path, so each way out ends the waiting cursor.
    const bool kursor = KursorCzekaj();
    try {
        EksportujPunkty(m_dokument, *m_znaczniki, plik);
        KursorNormalny(kursor);
    } catch (const OrvelloBlad &b) {
        // Before the message, so that the user does not face it with a waiting cursor.
        KursorNormalny(kursor);
        m_dm->Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK,
                        QStringLiteral("Nie można zapisać punktów do pliku %1")
                            .arg(QDir::toNativeSeparators(plik)));
        return;
    }
    m_dm->OglosZapis(QStringLiteral("Zapisano punkty: %1")
                         .arg(QDir::toNativeSeparators(QFileInfo(plik).absoluteFilePath())));
}

// Completes a row after an accepted edit. It runs inside the undo step opened by the delegate, so
// undoing the typed value also undoes what is set here.
void TForm_PunktyEM::SG1_OnEditCellDone(const QModelIndex &i) {
    m_uwaga->clear();
    // A value typed into a row without a kind makes it a computed point. The kind is set first, so
    // that numbering and recalculation below already see it; a row of kind "R" keeps its own.
    if (m_model->TypPunktu(i.row()).isEmpty())
        m_model->setData(m_model->index(i.row(), ModelPunktow::kTyp), QStringLiteral("W"));
    m_model->NumerujPunkty();
    m_model->PrzeliczWiersz(i.row());
    OdswiezAkcje();
}

// Adds the plan, undo and copy actions and the grid's context menu. It is called once, from the
// constructor.
void TForm_PunktyEM::dodajPlanICofanie(QToolBar *pasek) {
    aPlanSektorowy =
        new QAction(Ikona(QStringLiteral("view-grid"), QStringLiteral("✳"), QColor(40, 100, 180)),
                    QStringLiteral("Plan sektorowy"), this);
    aPlanSektorowy->setObjectName(QStringLiteral("aPlanSektorowy"));
    aPlanSektorowy->setToolTip(
        QStringLiteral("Dodaj punkty na azymutach sektorów w podanych odległościach"));
    addAction(aPlanSektorowy);
    pasek->addAction(aPlanSektorowy);
    if (auto *b = qobject_cast<QToolButton *>(pasek->widgetForAction(aPlanSektorowy)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pasek->addWidget(separator(pasek));
    connect(aPlanSektorowy, &QAction::triggered, this, &TForm_PunktyEM::aPlanSektorowyExecute);

    QUndoStack &cofanie = m_model->Cofanie();
    // Actions made by the undo stack follow it by themselves: they are enabled only while there is
    // something to undo or redo, and their text names the step after the given prefix.
    aCofnij = cofanie.createUndoAction(this, QStringLiteral("Cofnij"));
    aCofnij->setObjectName(QStringLiteral("aCofnij"));
    aCofnij->setIcon(
        Ikona(QStringLiteral("edit-undo"), QStringLiteral("↶"), QColor(100, 100, 110)));
    aCofnij->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    aPonow = cofanie.createRedoAction(this, QStringLiteral("Ponów"));
    aPonow->setObjectName(QStringLiteral("aPonow"));
    aPonow->setIcon(Ikona(QStringLiteral("edit-redo"), QStringLiteral("↷"), QColor(100, 100, 110)));
    aPonow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction *a : {aCofnij, aPonow}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        pasek->addAction(a);
    }
    // Rows come and go under the selection: the actions follow the rows the step left.
    connect(&cofanie, &QUndoStack::indexChanged, this, &TForm_PunktyEM::OdswiezAkcje);

    aKopiujDziesietnie = new QAction(QStringLiteral("Kopiuj współrzędne"), this);
    aKopiujDziesietnie->setObjectName(QStringLiteral("aKopiujDziesietnie"));
    aKopiujStopnie =
        new QAction(QStringLiteral("Kopiuj współrzędne (stopnie, minuty, sekundy)"), this);
    aKopiujStopnie->setObjectName(QStringLiteral("aKopiujStopnie"));
    aKopiujWiersze = new QAction(QStringLiteral("Kopiuj wiersze"), this);
    aKopiujWiersze->setObjectName(QStringLiteral("aKopiujWiersze"));
    aKopiujWiersze->setShortcut(QKeySequence::Copy);
    // In an open cell editor Ctrl+C copies the editor's text.
    aKopiujWiersze->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Attached to the grid and not the dialog, so that Ctrl+C copies rows only while the focus is
    // in the grid.
    SG1->addAction(aKopiujWiersze);
    connect(aKopiujDziesietnie, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(
            WspolrzedneDziesietnie(m_model->WierszDoPunktu(biezacyWiersz())));
    });
    connect(aKopiujStopnie, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(
            WspolrzedneStopnie(m_model->WierszDoPunktu(biezacyWiersz())));
    });
    connect(aKopiujWiersze, &QAction::triggered, this, [this] {
        // Copies the selected rows, whereas the two coordinate actions above take just the current
        // one.
        QGuiApplication::clipboard()->setText(TekstWierszy(*m_model, ZaznaczoneWiersze()));
    });
    SG1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SG1, &QWidget::customContextMenuRequested, this, &TForm_PunktyEM::pokazMenuSiatki);
}

// Prepares the copy actions for the current row and shows them at the clicked place. The position
// arrives in viewport coordinates, which is what indexAt() expects and why the viewport does the
// mapping for the menu.
void TForm_PunktyEM::pokazMenuSiatki(const QPoint &miejsce) {
    const QModelIndex i = SG1->indexAt(miejsce);
    // A click outside the selection moves to that cell; a click inside leaves a selection of
    // several rows intact for "Kopiuj wiersze".
    if (i.isValid() && !SG1->selectionModel()->isSelected(i))
        SG1->setCurrentIndex(i);
    // Only a point has coordinates to copy; the captions show what goes to the clipboard.
    const int w = biezacyWiersz();
    const bool punkt = m_model->CzyKompletny(w);
    const TPunkt p = m_model->WierszDoPunktu(w);
    aKopiujDziesietnie->setEnabled(punkt);
    aKopiujStopnie->setEnabled(punkt);
    // Without a complete point the plain caption returns; otherwise the one from the previous
    // opening, with another point's coordinates, would remain.
    aKopiujDziesietnie->setText(punkt ? QStringLiteral("Kopiuj %1").arg(WspolrzedneDziesietnie(p))
                                      : QStringLiteral("Kopiuj współrzędne"));
    aKopiujStopnie->setText(punkt
                                ? QStringLiteral("Kopiuj %1").arg(WspolrzedneStopnie(p))
                                : QStringLiteral("Kopiuj współrzędne (stopnie, minuty, sekundy)"));
    // The menu lives only for this call. Adding the actions does not transfer them, so they
    // survive it with their shortcuts.
    QMenu menu(this);
    menu.addAction(aKopiujDziesietnie);
    menu.addAction(aKopiujStopnie);
    menu.addAction(aKopiujWiersze);
    menu.exec(SG1->viewport()->mapToGlobal(miejsce));
}

void TForm_PunktyEM::dodajPomiary(QToolBar *pasek) {
    mPomiary = new QMenu(QStringLiteral("Pomiary"), this);
    mPomiary->setObjectName(QStringLiteral("mPomiary"));
    mPomiary->menuAction()->setObjectName(QStringLiteral("aPomiary"));
    mPomiary->menuAction()->setToolTip(QStringLiteral("Wyniki pomiarów punktów"));
    aImportPomiarow =
        mPomiary->addAction(QStringLiteral("Importuj…"), this, &TForm_PunktyEM::importujPomiary);
    aImportPomiarow->setObjectName(QStringLiteral("aImportPomiarow"));
    pasek->addWidget(separator(pasek));
    pasek->addAction(mPomiary->menuAction());
    if (auto *b = qobject_cast<QToolButton *>(pasek->widgetForAction(mPomiary->menuAction())))
        b->setPopupMode(QToolButton::InstantPopup);
}

void TForm_PunktyEM::importujPomiary() {
    if (!m_dm)
        return;
    // The numbers of the file are those the list shows once it is in order.
    {
        const ModelPunktow::Krok krok(*m_model, QStringLiteral("porządkowanie listy"));
        m_model->UsunNiekompletne();
        m_model->SortujPunkty();
        m_model->NumerujPunkty();
    }
    ZapytanieOPlik z;
    z.filtr = QStringLiteral("Wyniki pomiarów (*.csv *.txt);;Wszystkie pliki (*)");
    const QString plik = m_dm->WybierzPlik(z);
    if (plik.isEmpty())
        return;
    TForm_ImportPomiarow okno(*m_model, m_ustawienia, *m_dm, this);
    if (okno.Importuj(plik))
        m_zakladki->setCurrentWidget(m_wyniki);
}

void TForm_PunktyEM::dodajKolumnyUkladow(QToolBar *pasek) {
    mWidok = new QMenu(QStringLiteral("Widok"), this);
    mWidok->setObjectName(QStringLiteral("mWidok"));
    mWidok->menuAction()->setObjectName(QStringLiteral("aWidok"));
    mWidok->menuAction()->setIcon(
        Ikona(QStringLiteral("view-list-details"), QStringLiteral("▦"), QColor(100, 100, 110)));
    mWidok->menuAction()->setToolTip(QStringLiteral("Kolumny układów PL-1992 i PL-2000"));
    const auto kolumny = [this](const char *nazwa, const QString &napis, bool pokazane) {
        QAction *a = mWidok->addAction(napis);
        a->setObjectName(QLatin1String(nazwa));
        a->setCheckable(true);
        a->setChecked(pokazane);
        connect(a, &QAction::toggled, this, &TForm_PunktyEM::pokazKolumnyUkladow);
        return a;
    };
    aKolumnyPL1992 = kolumny("aKolumnyPL1992", QStringLiteral("Współrzędne PL-1992 (x, y)"),
                             m_ustawienia.KolumnyPL1992);
    aKolumnyPL2000 = kolumny("aKolumnyPL2000", QStringLiteral("Współrzędne PL-2000 (x, y)"),
                             m_ustawienia.KolumnyPL2000);
    pasek->addWidget(separator(pasek));
    pasek->addAction(mWidok->menuAction());
    if (auto *b = qobject_cast<QToolButton *>(pasek->widgetForAction(mWidok->menuAction()))) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    // The note speaks of the reference point in the project's zone.
    connect(&m_dokument, &Dokument::polozenieZmienione, this, &TForm_PunktyEM::pokazNoteAzymutow);
    connect(&m_dokument, &Dokument::ukladZmieniony, this, &TForm_PunktyEM::pokazNoteAzymutow);
    pokazKolumnyUkladow();
    // The predicted field's column shows for a project with antennas.
    const auto prognoza = [this] {
        SG1->setColumnHidden(KolumnaPrognozy::kEPrognoza, m_dokument.Anteny().pusta());
        pokazNoteAzymutow();
    };
    connect(&m_dokument, &Dokument::antenyZmienione, this, prognoza);
    prognoza();
}

void TForm_PunktyEM::pokazKolumnyUkladow() {
    const bool pl1992 = aKolumnyPL1992->isChecked();
    const bool pl2000 = aKolumnyPL2000->isChecked();
    m_ustawienia.KolumnyPL1992 = pl1992;
    m_ustawienia.KolumnyPL2000 = pl2000;
    for (int k = KolumnyUkladow::kX1992; k < KolumnyUkladow::LiczbaKolumn; ++k)
        SG1->setColumnHidden(k, KolumnyUkladow::UkladKolumny(k) == UkladPL::PL1992 ? !pl1992
                                                                                   : !pl2000);
    pokazNoteAzymutow();
}

void TForm_PunktyEM::pokazNoteAzymutow() {
    QString nota = m_siatka->NotaAzymutow(aKolumnyPL1992->isChecked(), aKolumnyPL2000->isChecked());
    // The estimate's column is said for what it is wherever it shows.
    if (!m_dokument.Anteny().pusta())
        nota += (nota.isEmpty() ? QString() : QStringLiteral("\n")) +
                QStringLiteral("E prognoza: ") + OpisPrognozy();
    m_nota->setText(nota);
    m_nota->setVisible(!nota.isEmpty());
}

// Gives each row with a selected cell once, from the top down, or the current row when nothing is
// selected. A selection lists cells, so several in one row repeat its number: 4, 2, 4 becomes 2,
// 4.
QList<int> TForm_PunktyEM::ZaznaczoneWiersze() const {
    QList<int> wiersze;
    for (const QModelIndex &i : SG1->selectionModel()->selectedIndexes())
        wiersze.append(i.row());
    if (wiersze.isEmpty())
        wiersze.append(biezacyWiersz());
    std::sort(wiersze.begin(), wiersze.end());
    wiersze.erase(std::unique(wiersze.begin(), wiersze.end()), wiersze.end());
    return wiersze;
}

TForm_PlanSektorowy *TForm_PunktyEM::OknoPlanu() {
    if (!m_plan)
        // The plan offers the directions of the site's antennas as they are when it opens.
        m_plan = new TForm_PlanSektorowy(this, [this] { return m_dokument.Anteny(); });
    return m_plan;
}

void TForm_PunktyEM::aPlanSektorowyExecute() {
    SG1->zakonczEdycje();
    PlanSektorowy plan;
    if (!OknoPlanu()->PodajPlan(plan))
        return;
    const int dodane = m_model->DodajPlanSektorowy(plan);
    m_uwaga->setText(dodane == 0 ? QStringLiteral("Wszystkie punkty planu są już na liście.")
                                 : QString());
    SG1->setCurrentIndex(komorka(0, ModelPunktow::kAzymut));
    OdswiezAkcje();
}

#include "formpunktyem.moc"
