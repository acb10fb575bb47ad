#include "formopcje.h"

#include "geo/geodezja.h"
#include "map/skalemapy.h"
#include "map/szablonyurl.h"
#include "map/tabelaskal.h"
#include "measurements/wynikpomiaru.h"
#include "options/ui/paneluslug.h"
#include "output/opcjewydruku.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/serwisy.h"
#include "shell/tekst.h"
#include "shell/ui/dm.h"
#include "shell/ui/zamkniecie.h"
#include "shell/zapisatomowy.h"
#include "widgets/delegatbiezacej.h"
#include "widgets/ikony.h"
#include "widgets/polaliczb.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

// The position in this array is the page's index in the stack and the row in the tree, and
// kNazwyStron must follow the same order. PokazOpcje looks its argument up here, so these strings
// are also the names callers use to choose the first page.
const char *const kStrony[] = {"tsNawigacja", "tsSkaleMapy", "tsEksport", "tsInne"};
const char *const kNazwyStron[] = {"Nawigacja", "Skale mapy", "Eksport", "Inne"};
const QString kFiltrCSV = QStringLiteral("Pliki CSV (*.csv);;Wszystkie pliki (*)");

// Every number of the dialog with "." as the separator and no thousands separator, whatever the
// locale: the program's own format, as the degrees have always been shown here.
QString liczbaTekst(double v, int miejsca) {
    return FormatTDM::liczba(v, miejsca).remove(QChar(0x00A0));
}

// Degrees with the seven decimals a typed value may have, at least five: what was typed shows
// back as it was, 52 as 52.00000.
QString stopnie(double v) {
    QString t = liczbaTekst(v, 7);
    while (t.endsWith(u'0') && t.size() - t.indexOf(u'.') > 6)
        t.chop(1);
    return t;
}

constexpr double kPromienDomyslny = 6392.5;

// The list of a combo box opens as wide as its widest entry (the screen permitting), however
// narrow the box: the map templates are long addresses that must be read whole.
class ListaNaSzerokosc : public QComboBox {
public:
    using QComboBox::QComboBox;
    // The width is set on the list before the base class opens it, and worked out anew at each
    // opening, so entries or fonts changed in between are allowed for.
    void showPopup() override {
        QAbstractItemView *lista = view();
        // The entries' own width leaves the last letter against the frame: a character's room
        // is added on each side.
        int szerokosc = lista->sizeHintForColumn(0) + 2 * lista->frameWidth() +
                        2 * lista->fontMetrics().averageCharWidth();
        // Before the first opening the scroll bar is not yet visible, so the number of entries is
        // what tells that one will be needed. Without its width added, it would cover the ends of
        // the longest addresses.
        if (lista->verticalScrollBar()->isVisible() || count() > maxVisibleItems())
            szerokosc += lista->verticalScrollBar()->sizeHint().width();
        lista->setMinimumWidth(szerokosc);
        QComboBox::showPopup();
    }
};

// Degrees typed with "." or ",", or as degrees, minutes and seconds; the previous value when the
// text is none, or when it is still the one shown for that value (seven decimals of a value read
// from an older settings file must not replace its further digits).
double odczytajStopnie(const QLineEdit *e, const QString &pokazany, double poprzednia) {
    double v = 0;
    return e->text() != pokazany && CzytajStopnie(e->text(), v) ? v : poprzednia;
}

// Why a typed default latitude or longitude cannot be a place on the Earth; empty when it can
// (or is not a number, which keeps the stored value).
QString pozaZiemia(const QLineEdit *e, const QString &pokazany, double granica, const char *co) {
    const double v = odczytajStopnie(e, pokazany, 0.0);
    if (std::abs(v) <= granica)
        return {};
    return QStringLiteral("%1 %2 leży poza zakresem −%3…%3°.")
        .arg(QString::fromUtf8(co), e->text().trimmed())
        .arg(granica);
}

} // namespace

TForm_Opcje::TForm_Opcje(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm, QWidget *parent)
    : QDialog(parent), m_konfiguracja(konfiguracja), m_dokument(dokument), m_dm(dm) {
    setObjectName(QStringLiteral("Form_Opcje"));
    setWindowTitle(QStringLiteral("Opcje"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // Wide enough for the map services' table: names, kinds, tiles and attributions whole, and
    // the addresses the rest, some thirty characters of them.
    resize(900, 352);

    TV1 = new QTreeWidget(this);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setRootIsDecorated(false);
    TV1->setFixedWidth(144);
    TV1->setStyleSheet(QStringLiteral(
        "QTreeWidget::item:selected:active { background: rgb(135,206,235); color: black; }"
        "QTreeWidget::item:selected:!active { background: rgb(192,192,192); color: black; }"));
    for (const char *n : kNazwyStron)
        TV1->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(n)}));

    naglowek = new QLabel(this);
    naglowek->setObjectName(QStringLiteral("AdvPanel2"));
    naglowek->setMinimumHeight(30);
    naglowek->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; padding-left: 8px; background: "
                       "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,192,193), stop:1 "
                       "rgb(0,128,128)); }"));
    AdvPageControl1 = new QStackedWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));

    // Nawigacja
    auto *nawigacja = new QWidget;
    nawigacja->setObjectName(QLatin1String(kStrony[0]));
    auto *grupaMapa = new QGroupBox(QStringLiteral("Nawigacja"), nawigacja);
    AdvComboBox1 = new ListaNaSzerokosc(grupaMapa);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setEditable(true);
    // Enter takes the typed address as the dialog's answer; the list keeps the ready-made ones.
    AdvComboBox1->setInsertPolicy(QComboBox::NoInsert);
    for (const QString &szablon : SzablonyURL()) {
        AdvComboBox1->addItem(szablon);
        AdvComboBox1->setItemData(AdvComboBox1->count() - 1, szablon, Qt::ToolTipRole);
    }
    AdvComboBox1->setMinimumContentsLength(40);
    AdvComboBox1->setToolTip(AdvComboBox1->currentText());
    auto *fMapa = new QFormLayout(grupaMapa);
    fMapa->addRow(QStringLiteral("Mapa:"), AdvComboBox1);
    auto *grupaDomyslne = new QGroupBox(QStringLiteral("Parametry domyślne"), nawigacja);
    AdvEdit1 = new QLineEdit(grupaDomyslne);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new QLineEdit(grupaDomyslne);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    // Degrees with a point or a comma, or degrees, minutes and seconds; every beginning of one
    // may stand while it is typed.
    static const QRegularExpression wzorStopni(QStringLiteral(
        "-?[0-9]{0,3}([.,][0-9]{0,7})?|-?[0-9]{1,3} *° *([0-5]?[0-9]( *['′] *([0-5]?[0-9]([.,]"
        "[0-9]{0,2})? *[\"″]?)?)?)?"));
    for (QLineEdit *e : {AdvEdit1, AdvEdit2}) {
        e->setValidator(new QRegularExpressionValidator(wzorStopni, e));
        e->setToolTip(QStringLiteral("Stopnie dziesiętne (52.2297222) albo stopnie, minuty i "
                                     "sekundy (52°13'47\")"));
    }
    AdvSpinEdit1 = new QSpinBox(grupaDomyslne);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    AdvSpinEdit1->setRange(0, 50);
    auto *fDomyslne = new QFormLayout(grupaDomyslne);
    fDomyslne->addRow(QStringLiteral("N:"), AdvEdit1);
    fDomyslne->addRow(QStringLiteral("E:"), AdvEdit2);
    fDomyslne->addRow(QStringLiteral("Zoom:"), AdvSpinEdit1);
    auto *vNawigacja = new QVBoxLayout(nawigacja);
    vNawigacja->addWidget(grupaMapa);
    vNawigacja->addWidget(grupaDomyslne);
    vNawigacja->addStretch();

    // Skale mapy
    auto *skaleStrona = new QWidget;
    skaleStrona->setObjectName(QLatin1String(kStrony[1]));
    auto *pasek = new QToolBar(skaleStrona);
    pasek->setObjectName(QStringLiteral("AdvPanel3"));
    pasek->setIconSize(QSize(16, 16));
    auto przycisk = [&](const char *nazwa, const QString &podpowiedz, const QIcon &ikona,
                        bool napis) {
        QAction *a = pasek->addAction(ikona, podpowiedz);
        a->setObjectName(QLatin1String(nazwa));
        a->setToolTip(podpowiedz);
        if (napis)
            pasek->widgetForAction(a)->setProperty("toolButtonStyle",
                                                   int(Qt::ToolButtonTextBesideIcon));
        return a;
    };
    QAction *dodaj = przycisk(
        "btnSkalaMapyDODAJ", QStringLiteral("Dodaj"),
        Ikona(QStringLiteral("list-add"), QStringLiteral("+"), QColor(40, 140, 70)), false);
    QAction *usun = przycisk(
        "btnSkalaMapyUSUN", QStringLiteral("Usuń"),
        Ikona(QStringLiteral("list-remove"), QStringLiteral("−"), QColor(190, 50, 40)), false);
    pasek->addSeparator();
    QAction *sortuj = przycisk(
        "btnSkalaMapySORTUJ", QStringLiteral("Sortuj"),
        Ikona(QStringLiteral("view-sort-ascending"), QStringLiteral("↓"), QColor(100, 100, 110)),
        true);
    pasek->addSeparator();
    QAction *zapisz = przycisk(
        "btnSkalaMapyZAPISZ", QStringLiteral("Zapisz do pliku CSV"),
        Ikona(QStringLiteral("document-save"), QStringLiteral("Z"), QColor(40, 100, 180)), false);
    QAction *otworz = przycisk(
        "btnSkalaMapyOTWORZ", QStringLiteral("Otwórz z pliku CSV"),
        Ikona(QStringLiteral("document-open"), QStringLiteral("O"), QColor(40, 100, 180)), false);
    pasek->addSeparator();
    skale = new ModelSkal(this);
    SG1 = new QTableView(skaleStrona);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setModel(skale);
    SG1->setItemDelegate(new DelegatBiezacejKomorki(SG1));
    SG1->verticalHeader()->hide();
    SG1->horizontalHeader()->setDefaultSectionSize(120);
    // The last column takes the rest of the width, so no empty strip is left beside the columns.
    SG1->horizontalHeader()->setStretchLastSection(true);
    // Rows as compact as a spreadsheet's, and the table tall enough for the eleven rows of the
    // default table: they all show, with no empty strip under them, at the dialog's own size.
    const int wysokoscWiersza = SG1->fontMetrics().height() + 4;
    SG1->verticalHeader()->setMinimumSectionSize(wysokoscWiersza);
    SG1->verticalHeader()->setDefaultSectionSize(wysokoscWiersza);
    SG1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG1->setMinimumHeight(SG1->horizontalHeader()->sizeHint().height() +
                          int(SkaleMapy::domyslne().size()) * wysokoscWiersza +
                          2 * SG1->frameWidth());
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->setStyleSheet(QStringLiteral(
        "QTableView { selection-color: black; selection-background-color: rgb(192,192,192); }"
        "QTableView:focus { selection-background-color: rgb(135,206,235); }"));
    // The projection of new sheets: the table above, or Web Mercator with the tile size of the
    // default map template (the table is then not used for placing points).
    auto *grupaOdwzorowanie = new QGroupBox(QStringLiteral("Odwzorowanie"), skaleStrona);
    chkWebMercator =
        new QCheckBox(QStringLiteral("Odwzorowanie mapy (Web Mercator)"), grupaOdwzorowanie);
    chkWebMercator->setObjectName(QStringLiteral("chkWebMercator"));
    chkWebMercator->setToolTip(
        QStringLiteral("Nowe arkusze w dokładnym odwzorowaniu map internetowych zamiast skali "
                       "z tabeli: skala zgodna na każdej szerokości geograficznej"));
    cbKafel = new QComboBox(grupaOdwzorowanie);
    cbKafel->setObjectName(QStringLiteral("cbKafel"));
    cbKafel->addItem(QStringLiteral("256 px"), 256);
    cbKafel->addItem(QStringLiteral("512 px"), 512);
    cbKafel->setToolTip(QStringLiteral("Rozmiar kafla mapy domyślnego szablonu adresu"));
    auto *fOdwzorowanie = new QFormLayout(grupaOdwzorowanie);
    fOdwzorowanie->addRow(chkWebMercator);
    fOdwzorowanie->addRow(QStringLiteral("Kafel mapy szablonu:"), cbKafel);
    auto *vSkale = new QVBoxLayout(skaleStrona);
    vSkale->setContentsMargins(0, 0, 0, 0);
    vSkale->addWidget(pasek);
    vSkale->addWidget(SG1);
    vSkale->addWidget(grupaOdwzorowanie);

    // Eksport
    auto *eksport = new QWidget;
    eksport->setObjectName(QLatin1String(kStrony[2]));
    auto *grupaEksport = new QGroupBox(QStringLiteral("Eksport do XLS"), eksport);
    AdvComboBox2 = new QComboBox(grupaEksport);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItems(
        {QStringLiteral("Brak"), QStringLiteral("Stopka"), QStringLiteral("Tekst")});
    RichEdit1 = new QPlainTextEdit(grupaEksport);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    auto *vEksport = new QVBoxLayout(grupaEksport);
    auto *fStopka = new QFormLayout;
    fStopka->addRow(QStringLiteral("Stopka:"), AdvComboBox2);
    vEksport->addLayout(fStopka);
    vEksport->addWidget(new QLabel(QStringLiteral("Tekst stopki:"), grupaEksport));
    vEksport->addWidget(RichEdit1);
    auto *vE = new QVBoxLayout(eksport);
    vE->addWidget(grupaEksport);

    // Inne
    auto *inne = new QWidget;
    inne->setObjectName(QLatin1String(kStrony[3]));
    auto *grupaObliczenia = new QGroupBox(QStringLiteral("Obliczenia"), inne);
    AdvSpinEdit2 = new PolaLiczb::PoleRzeczywiste(grupaObliczenia);
    AdvSpinEdit2->setObjectName(QStringLiteral("AdvSpinEdit2"));
    AdvSpinEdit2->setDecimals(2);
    AdvSpinEdit2->setSingleStep(0.1);
    // The radius divides every distance: 0 or less can never be entered.
    AdvSpinEdit2->setRange(1.0, 100000.0);
    // Shown with "." as the degrees are; "," is still taken when typed.
    QLocale liczby = QLocale::c();
    liczby.setNumberOptions(QLocale::OmitGroupSeparator);
    AdvSpinEdit2->setLocale(liczby);
    btnDefPromienZiemi =
        new QPushButton(liczbaTekst(kPromienDomyslny, AdvSpinEdit2->decimals()), grupaObliczenia);
    btnDefPromienZiemi->setObjectName(QStringLiteral("btnDefPromienZiemi"));
    btnDefPromienZiemi->setToolTip(QStringLiteral("Ustaw domyślny promień Ziemi"));
    auto *hPromien = new QHBoxLayout;
    hPromien->addWidget(AdvSpinEdit2);
    hPromien->addWidget(btnDefPromienZiemi);
    // The default of new projects only: a project keeps its own choice in its file.
    chkGeodezjaWGS84 = new QCheckBox(QStringLiteral("Dokładna geodezja WGS84 dla nowych projektów"),
                                     grupaObliczenia);
    chkGeodezjaWGS84->setObjectName(QStringLiteral("chkGeodezjaWGS84"));
    chkGeodezjaWGS84->setToolTip(
        QStringLiteral("Nowe projekty liczą punkty i odległości na elipsoidzie WGS84 zamiast na "
                       "kuli o promieniu Ziemi; otwarte i zapisane projekty zachowują swój wybór"));
    edCzestotliwosc = new QLineEdit(grupaObliczenia);
    edCzestotliwosc->setObjectName(QStringLiteral("edCzestotliwosc"));
    edCzestotliwosc->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,6}([.,]\\d{0,6})?")), edCzestotliwosc));
    edCzestotliwosc->setToolTip(
        QStringLiteral("Częstotliwość, którą dostaje punkt przy wpisaniu pierwszego wyniku, gdy "
                       "nie wpisano innej; puste: brak"));
    auto *fInne = new QFormLayout(grupaObliczenia);
    fInne->addRow(QStringLiteral("Promień Ziemi [km]:"), hPromien);
    fInne->addRow(chkGeodezjaWGS84);
    fInne->addRow(QStringLiteral("Częstotliwość pomiaru [MHz]:"), edCzestotliwosc);
    auto *vInne = new QVBoxLayout(inne);
    vInne->addWidget(grupaObliczenia);
    vInne->addStretch();

    for (QWidget *s : {nawigacja, skaleStrona, eksport, inne})
        AdvPageControl1->addWidget(s);
    // The map services: a page of its own after the others.
    panelUslug = new PanelUslug(this);
    AdvPageControl1->addWidget(panelUslug);
    TV1->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Usługi mapowe")}));
    AdvPageControl1->addWidget(zbudujStroneWydruku());
    TV1->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Wydruk")}));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    for (QPushButton *b : {btnOK, btnAnuluj})
        b->setMinimumSize(97, 25);
    // Enter anywhere but in the footer text accepts; a focused button takes Enter itself.
    btnOK->setDefault(true);
    auto *prawa = new QVBoxLayout;
    prawa->setSpacing(0);
    prawa->addWidget(naglowek);
    prawa->addWidget(AdvPageControl1);
    auto *srodek = new QHBoxLayout;
    srodek->addWidget(TV1);
    srodek->addLayout(prawa, 1);
    // Why a typed scale cell was refused, beside the buttons; the next cell taken clears it.
    lblUwaga = new QLabel(this);
    lblUwaga->setObjectName(QStringLiteral("lblUwaga"));
    lblUwaga->setStyleSheet(QStringLiteral("color: rgb(190, 30, 30);"));
    auto *dol = new QHBoxLayout;
    dol->addWidget(lblUwaga, 1);
    dol->addWidget(btnOK);
    dol->addWidget(btnAnuluj);
    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(srodek, 1);
    uklad->addLayout(dol);

    connect(TV1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *w) {
        if (w)
            pokazStrone(TV1->indexOfTopLevelItem(w));
    });
    connect(AdvComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        AdvComboBox1->setToolTip(t);
        pokazKafel();
        Zmiany = true;
    });
    connect(chkWebMercator, &QCheckBox::toggled, this, [this](bool wlaczone) {
        cbKafel->setEnabled(wlaczone);
        Zmiany = true;
    });
    connect(cbKafel, &QComboBox::activated, this, [this] {
        const QString wzor = AdvComboBox1->currentText();
        const int kafel = cbKafel->currentData().toInt();
        m_kafle.removeIf([&](const QPair<QString, int> &k) { return k.first == wzor; });
        if (kafel != 256)
            m_kafle.append({wzor, kafel});
        Zmiany = true;
    });
    for (QLineEdit *e : {AdvEdit1, AdvEdit2})
        connect(e, &QLineEdit::textChanged, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(AdvSpinEdit1, &QSpinBox::valueChanged, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(AdvSpinEdit2, &QDoubleSpinBox::valueChanged, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(chkGeodezjaWGS84, &QCheckBox::toggled, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(edCzestotliwosc, &QLineEdit::textEdited, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(RichEdit1, &QPlainTextEdit::textChanged, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(panelUslug, &PanelUslug::zmieniono, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(skale, &ModelSkal::dataChanged, this, &TForm_Opcje::ZmianyNaTRUE);
    connect(skale, &ModelSkal::odrzucono, lblUwaga, &QLabel::setText);
    connect(skale, &ModelSkal::dataChanged, lblUwaga, &QLabel::clear);
    // A sort marks the open project only when the table is stored: a dialog left with Escape or
    // "Anuluj" stores nothing and changes nothing.
    connect(skale, &ModelSkal::zamiana, this, [this] { m_tabelaPrzestawiona = true; });
    connect(AdvComboBox2, &QComboBox::currentIndexChanged, this, [this](int i) {
        RichEdit1->setEnabled(i != 0);
        Zmiany = true;
    });
    connect(btnDefPromienZiemi, &QPushButton::clicked, this,
            [this] { AdvSpinEdit2->setValue(kPromienDomyslny); });
    connect(dodaj, &QAction::triggered, this, [this] {
        zakonczEdycje();
        const int w = skale->DodajWiersz();
        SG1->setCurrentIndex(skale->index(w, 0));
        SG1->setFocus();
        Zmiany = true;
    });
    connect(usun, &QAction::triggered, this, [this] {
        zakonczEdycje();
        UsunWiersz(*skale, std::max(SG1->currentIndex().row(), 0));
        SG1->setFocus();
        Zmiany = true;
    });
    connect(sortuj, &QAction::triggered, this, [this] {
        zakonczEdycje();
        skale->UsunNiepelneSkale();
        skale->SortujSkale();
        SG1->setFocus();
        Zmiany = true;
    });
    connect(zapisz, &QAction::triggered, this, &TForm_Opcje::btnSkalaMapyZAPISZ_OnClick);
    connect(otworz, &QAction::triggered, this, &TForm_Opcje::btnSkalaMapyOTWORZ_OnClick);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        zakonczEdycje();
        // A typed scale or ring list that is none keeps the dialog open, saying why.
        // So is a default reference point off the Earth (a latitude of 200°).
        const QString poza = pozaZiemia(AdvEdit1, m_pokazaneN, 90, "Szerokość") +
                             pozaZiemia(AdvEdit2, m_pokazaneE, 180, "Długość");
        if (!poza.isEmpty()) {
            TV1->setCurrentItem(TV1->topLevelItem(0)); // the page of the default point
            lblUwaga->setText(poza);
            return;
        }
        OpcjeWydruku sprawdzane;
        if (QString powod; !odczytajWydruk(sprawdzane, &powod)) {
            lblUwaga->setText(powod);
            const int strona = AdvPageControl1->count() - 1;
            TV1->setCurrentItem(TV1->topLevelItem(strona));
            return;
        }
        ZapiszOpcje();
        done(Accepted);
    });
    connect(btnAnuluj, &QPushButton::clicked, this, &TForm_Opcje::reject);
}

void TForm_Opcje::PokazOpcje(const QString &strona) {
    StronaStartowa = 0;
    for (int i = 0; i < AdvPageControl1->count(); ++i) {
        if (strona == AdvPageControl1->widget(i)->objectName())
            StronaStartowa = i;
    }
    WczytajOpcje();
    TV1->setCurrentItem(TV1->topLevelItem(StronaStartowa));
    pokazStrone(StronaStartowa);
    TV1->setFocus();
    exec();
}

// Shows the page at the given index under the caption of its tree row. For an index with no row
// the heading and page stay as they are.
void TForm_Opcje::pokazStrone(int indeks) {
    QTreeWidgetItem *w = TV1->topLevelItem(indeks);
    if (!w)
        return;
    naglowek->setText(w->text(0));
    AdvPageControl1->setCurrentIndex(indeks);
}

void TForm_Opcje::zakonczEdycje() {
    // Moving the focus away ends an open cell edit and commits it.
    QWidget *fokus = QApplication::focusWidget();
    // A cell editor is a descendant of the table, so focus inside the table but not on it means
    // that an editor is open. With the focus elsewhere there is nothing to do.
    if (fokus && fokus != SG1 && SG1->isAncestorOf(fokus))
        SG1->setFocus();
}

void TForm_Opcje::WczytajOpcje() {
    const Ustawienia &u = m_konfiguracja.Opcje;
    AdvComboBox1->setCurrentText(u.DefMapaURL);
    AdvEdit1->setText(stopnie(u.DefWspolN));
    AdvEdit2->setText(stopnie(u.DefWspolE));
    m_pokazaneN = AdvEdit1->text();
    m_pokazaneE = AdvEdit2->text();
    AdvSpinEdit1->setValue(u.DefZoom);
    m_tabelaPrzestawiona = false;
    skale->WczytajTabeleSkal(m_konfiguracja.Skale);
    lblUwaga->clear();
    AdvComboBox2->setCurrentIndex(std::clamp(u.TypStopki, 0, 2));
    RichEdit1->setPlainText(u.StopkaStrony.join(u'\n'));
    RichEdit1->setEnabled(AdvComboBox2->currentIndex() != 0);
    AdvSpinEdit2->setValue(double(u.PromZiemi));
    panelUslug->ustaw(u.UslugiMapowe);
    m_kafle = u.KafleSzablonow;
    chkWebMercator->setChecked(u.WebMercator);
    cbKafel->setEnabled(u.WebMercator);
    chkGeodezjaWGS84->setChecked(u.GeodezjaWGS84);
    edCzestotliwosc->setText(u.CzestotliwoscPomiaru);
    pokazKafel();
    wczytajWydruk();
    Zmiany = false;
}

// Shows the tile size of the template now in the box. A temporary Ustawienia carries the working
// list, so the lookup uses KafelSzablonu's own rule on edits that the configuration does not have
// yet. A size other than 256 or 512 is not found, and the index −1 leaves the box without a
// selection.
void TForm_Opcje::pokazKafel() {
    Ustawienia u;
    u.KafleSzablonow = m_kafle;
    cbKafel->setCurrentIndex(cbKafel->findData(u.KafelSzablonu(AdvComboBox1->currentText())));
}

void TForm_Opcje::ZapiszOpcje() {
    Ustawienia &u = m_konfiguracja.Opcje;
    u.DefMapaURL = AdvComboBox1->currentText();
    // The open project takes the template at once, without counting as changed.
    m_dokument.UstawWzorURL(u.DefMapaURL);
    u.DefWspolN = odczytajStopnie(AdvEdit1, m_pokazaneN, u.DefWspolN);
    u.DefWspolE = odczytajStopnie(AdvEdit2, m_pokazaneE, u.DefWspolE);
    u.DefZoom = AdvSpinEdit1->value();
    skale->ZapiszTabeleSkal(m_konfiguracja.Skale);
    // The table the project shows has changed order.
    if (std::exchange(m_tabelaPrzestawiona, false))
        m_dokument.OznaczZmiany();
    u.TypStopki = AdvComboBox2->currentIndex();
    u.StopkaStrony = TekstNaStopke(RichEdit1->toPlainText());
    u.PromZiemi = float(AdvSpinEdit2->value());
    u.UslugiMapowe = panelUslug->uslugi();
    u.WebMercator = chkWebMercator->isChecked();
    u.KafleSzablonow = m_kafle;
    u.GeodezjaWGS84 = chkGeodezjaWGS84->isChecked();
    // A typed value that is no frequency keeps the stored one, as the other fields do.
    if (const auto f = NormalizujPoleWyniku(WynikPomiaru::pCzestotliwosc, edCzestotliwosc->text()))
        u.CzestotliwoscPomiaru = *f;
    // A typed value that is none keeps the stored one (the close question's save).
    OpcjeWydruku w = u.Wydruk;
    if (odczytajWydruk(w, nullptr))
        u.Wydruk = w;
    Zmiany = false;
}

QWidget *TForm_Opcje::zbudujStroneWydruku() {
    auto *strona = new QWidget;
    strona->setObjectName(QStringLiteral("tsWydruk"));
    auto *grupa = new QGroupBox(QStringLiteral("Wydruk i eksport do PDF"), strona);
    cbPapier = new QComboBox(grupa);
    cbPapier->setObjectName(QStringLiteral("cbPapier"));
    cbPapier->addItems({QStringLiteral("A4"), QStringLiteral("A3")});
    cbOrientacja = new QComboBox(grupa);
    cbOrientacja->setObjectName(QStringLiteral("cbOrientacja"));
    cbOrientacja->addItems({QStringLiteral("Pozioma"), QStringLiteral("Pionowa")});
    cbSkalaWydruku = new QComboBox(grupa);
    cbSkalaWydruku->setObjectName(QStringLiteral("cbSkalaWydruku"));
    // Any 1:N may be typed; the list holds the standard ones.
    cbSkalaWydruku->setEditable(true);
    cbSkalaWydruku->setInsertPolicy(QComboBox::NoInsert);
    cbSkalaWydruku->addItem(QStringLiteral("Automatyczna"), 0);
    for (int n : SkaleStandardowe())
        cbSkalaWydruku->addItem(QStringLiteral("1:%1").arg(n), n);
    cbSkalaWydruku->setToolTip(
        QStringLiteral("„Automatyczna”: największa skala, w której arkusz mieści się na stronie; "
                       "albo wpisz 1:N"));
    cbUkladWydruku = new QComboBox(grupa);
    cbUkladWydruku->setObjectName(QStringLiteral("cbUkladWydruku"));
    cbUkladWydruku->addItem(QStringLiteral("Brak"), 0);
    cbUkladWydruku->addItem(QStringLiteral("PL-1992"), 1992);
    cbUkladWydruku->addItem(QStringLiteral("PL-2000"), 2000);
    edPierscienie = new QLineEdit(grupa);
    edPierscienie->setObjectName(QStringLiteral("edPierscienie"));
    edPierscienie->setPlaceholderText(QStringLiteral("np. 50, 100, 200 (puste: bez pierścieni)"));
    chkPdfA = new QCheckBox(QStringLiteral("PDF/A-1b (do archiwum sprawozdań)"), grupa);
    chkPdfA->setObjectName(QStringLiteral("chkPdfA"));
    lblRozdzielczosc = new QLabel(grupa);
    lblRozdzielczosc->setObjectName(QStringLiteral("lblRozdzielczosc"));
    lblRozdzielczosc->setWordWrap(true);
    auto *f = new QFormLayout(grupa);
    f->addRow(QStringLiteral("Papier:"), cbPapier);
    f->addRow(QStringLiteral("Orientacja:"), cbOrientacja);
    f->addRow(QStringLiteral("Skala mapy:"), cbSkalaWydruku);
    f->addRow(QStringLiteral("Współrzędne w tabeli:"), cbUkladWydruku);
    f->addRow(QStringLiteral("Pierścienie [m]:"), edPierscienie);
    f->addRow(chkPdfA);
    f->addRow(lblRozdzielczosc);
    auto *v = new QVBoxLayout(strona);
    v->addWidget(grupa);
    v->addStretch();

    const auto zmiana = [this] {
        Zmiany = true;
        lblUwaga->clear();
        pokazRozdzielczosc();
    };
    for (QComboBox *c : {cbPapier, cbOrientacja, cbUkladWydruku})
        connect(c, &QComboBox::currentIndexChanged, this, zmiana);
    connect(cbSkalaWydruku, &QComboBox::currentTextChanged, this, zmiana);
    connect(edPierscienie, &QLineEdit::textEdited, this, zmiana);
    connect(chkPdfA, &QCheckBox::toggled, this, &TForm_Opcje::ZmianyNaTRUE);
    return strona;
}

void TForm_Opcje::wczytajWydruk() {
    const OpcjeWydruku &w = m_konfiguracja.Opcje.Wydruk;
    cbPapier->setCurrentIndex(w.A3 ? 1 : 0);
    cbOrientacja->setCurrentIndex(w.Pionowa ? 1 : 0);
    const int skala = cbSkalaWydruku->findData(w.Skala);
    if (skala >= 0)
        cbSkalaWydruku->setCurrentIndex(skala);
    else
        cbSkalaWydruku->setCurrentText(QStringLiteral("1:%1").arg(w.Skala));
    cbUkladWydruku->setCurrentIndex(std::max(0, cbUkladWydruku->findData(w.Uklad)));
    edPierscienie->setText(PierscienieNaTekst(w.Pierscienie));
    chkPdfA->setChecked(w.PdfA);
    pokazRozdzielczosc();
}

bool TForm_Opcje::odczytajWydruk(OpcjeWydruku &o, QString *powod) const {
    // "1:2500", "1 : 2500", or "2500" alone; the list's first entry is the automatic one.
    QString tekst = cbSkalaWydruku->currentText().simplified().remove(u' ');
    int skala = 0;
    if (tekst != cbSkalaWydruku->itemText(0).remove(u' ')) {
        if (tekst.startsWith(QLatin1String("1:")))
            tekst = tekst.mid(2);
        bool ok = false;
        skala = tekst.toInt(&ok);
        if (!ok || skala < 1 || skala > 1'000'000) {
            if (powod)
                *powod = QStringLiteral("Skala wydruku „%1”: wybierz „Automatyczna” albo wpisz "
                                        "1:N, N od 1 do 1000000.")
                             .arg(cbSkalaWydruku->currentText());
            return false;
        }
    }
    QString blad;
    const QList<int> pierscienie = TekstNaPierscienie(edPierscienie->text(), &blad);
    if (!blad.isEmpty()) {
        if (powod)
            *powod = QStringLiteral("Pierścienie: ") + blad + u'.';
        return false;
    }
    o.A3 = cbPapier->currentIndex() == 1;
    o.Pionowa = cbOrientacja->currentIndex() == 1;
    o.Skala = skala;
    o.Uklad = cbUkladWydruku->currentData().toInt();
    o.Pierscienie = pierscienie;
    o.PdfA = chkPdfA->isChecked();
    return true;
}

void TForm_Opcje::pokazRozdzielczosc() {
    // Of the open project's cropped sheet only: there is nothing else to print.
    OpcjeWydruku o;
    if (m_dokument.Etap() != 2 || !odczytajWydruk(o, nullptr)) {
        lblRozdzielczosc->setText(QStringLiteral("Rozdzielczość mapy na papierze widać tu, gdy "
                                                 "otwarty projekt ma przycięty arkusz."));
        lblRozdzielczosc->setStyleSheet({});
        return;
    }
    const SkalaMapy skala = SkalaWydruku(m_dokument, UstawieniaZOpcji(o));
    const RozdzielczoscWydruku r = Rozdzielczosc(skala, m_dokument.Zoom());
    lblRozdzielczosc->setText(r.tekst);
    lblRozdzielczosc->setStyleSheet(
        r.zaNiska || r.ppi == 0 ? QStringLiteral("color: rgb(190, 30, 30);") : QString());
}

// Exports the table as the dialog holds it, including rows not yet accepted with OK; the
// configuration is not touched.
void TForm_Opcje::btnSkalaMapyZAPISZ_OnClick() {
    zakonczEdycje();
    // A new file may be named here (the save dialog must not insist on an existing one).
    const QString plik = m_dm.WybierzPlik(
        {true, QStringLiteral("SkaleMapy.csv"), kFiltrCSV, QStringLiteral("csv"), {}, {}});
    // An empty path means that no file was chosen, so nothing is written and no message appears.
    if (plik.isEmpty())
        return;
    // ZapiszAtomowo returns the reason for a failure, and an empty text means success, so the
    // message appears only when there is a reason to show.
    if (const QString powod = ZapiszAtomowo(plik, skale->NaCSV()); !powod.isEmpty())
        m_dm.Komunikat(QStringLiteral("Nie można zapisać pliku %1: %2").arg(plik, powod),
                       TDM::IkonaBlad, TDM::PrzyciskOK);
}

// Reads a table from a file into the dialog's model. The configuration gets it only through
// ZapiszOpcje, so a cancel still leaves the saved table as it was.
void TForm_Opcje::btnSkalaMapyOTWORZ_OnClick() {
    zakonczEdycje();
    const QString plik = m_dm.WybierzPlik({false, {}, kFiltrCSV, QStringLiteral("csv"), {}, {}});
    if (plik.isEmpty())
        return;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        m_dm.Komunikat(QStringLiteral("Nie można odczytać pliku %1: %2").arg(plik, f.errorString()),
                       TDM::IkonaBlad, TDM::PrzyciskOK);
        return;
    }
    // Two results lead to a message: no table in the file, or a cell that is not a number,
    // reported with its line and column. With any other result the method ends silently.
    const ModelSkal::OdczytCSV odczyt = skale->ZCSV(f.readAll());
    if (odczyt.wynik == ModelSkal::OdczytCSV::BrakTabeli)
        m_dm.Komunikat(QStringLiteral("Plik %1 nie zawiera tabeli skal: potrzebny jest wiersz "
                                      "z zoomem i skalą.")
                           .arg(plik),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    else if (odczyt.wynik == ModelSkal::OdczytCSV::NieLiczba) {
        // A whole line of junk would fill the screen: the cell is shown cut.
        QString komorka = odczyt.komorka;
        // A text of 40 characters is shown whole; one of 41 or more becomes 39 characters and an
        // ellipsis, again 40 in all.
        if (komorka.size() > 40)
            komorka = komorka.left(39) + QChar(0x2026);
        // All the values go into one arg call, which fills the places in a single pass. With
        // chained calls a "%2" within the file name or the cell would be taken for a place to
        // fill.
        m_dm.Komunikat(QStringLiteral("Nie wczytano pliku %1: w wierszu %2, w kolumnie „%3”, jest "
                                      "„%4”, a tam musi być liczba całkowita. Tabela skal "
                                      "pozostała bez zmian.")
                           .arg(plik, QString::number(odczyt.linia),
                                ModelSkal::naglowek(odczyt.kolumna), komorka),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    }
}

// Anuluj and the Esc key both end here and drop the edits without a question. The flag is cleared
// before the dialog closes, so no unsaved change is left standing.
void TForm_Opcje::reject() {
    Zmiany = false;
    QDialog::reject();
}

// The window's close button comes here instead of going straight to reject. The open cell is
// committed first, because that edit may be the only one and raises Zmiany through dataChanged;
// the flag is then handed on together with the way to save.
void TForm_Opcje::closeEvent(QCloseEvent *e) {
    zakonczEdycje();
    ZamknijZPytaniem(*this, *e, m_dm, Zmiany, [this] { ZapiszOpcje(); });
}
