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
#include "shell/ustawienia.h"
#include "widgets/ikony.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr QSize kRozmiarOkna(1163, 540); // the client area, when the screen has room for it

// The preview's cells as a spreadsheet shows wrapped text: a word wider than its cell breaks
// inside it instead of ending in "…", and the row grows to the last line.
class KomorkaPodgladu : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        // Cells without wrapping or without text go to the base class with the untouched option,
        // which it initialises itself.
        if (!zawija(opt)) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        const QString tekst = opt.text;
        opt.text.clear(); // the style draws the background, selection and focus; the text is ours
        const QWidget *w = opt.widget;
        QStyle *styl = w ? w->style() : QApplication::style();
        styl->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        const QRectF obszar = obszarTekstu(opt);
        QTextLayout uklad;
        // The height of the laid-out lines is needed before drawing, to place them: in an area 40
        // high, lines of 24 start 8 lower when centred and 16 lower when aligned to the bottom.
        const qreal wys = uloz(uklad, tekst, opt, obszar.width());
        qreal y = obszar.top();
        if (opt.displayAlignment & Qt::AlignVCenter)
            y += (obszar.height() - wys) / 2;
        else if (opt.displayAlignment & Qt::AlignBottom)
            y += obszar.height() - wys;
        // Disabled wins over active, so a disabled view is drawn in the disabled colours even in
        // the active window.
        const QPalette::ColorGroup grupa = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)
                                               ? QPalette::Normal
                                               : QPalette::Inactive;
        // The view goes on painting other cells with this painter, so the clip and pen must not
        // outlast this one. The clip keeps lines that do not fit out of the neighbouring cells.
        p->save();
        p->setClipRect(opt.rect);
        p->setPen(opt.palette.color(grupa, opt.state & QStyle::State_Selected
                                               ? QPalette::HighlightedText
                                               : QPalette::Text));
        // Text taller than its area starts at the top, so its first line stays visible: lines of
        // 32 centred in 20 would otherwise begin 6 pixels above it.
        uklad.draw(p, QPointF(obszar.left(), qMax(obszar.top(), y)));
        p->restore();
    }

    // With a width in `o.rect`: that width and the height of the wrapped lines.
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        if (!zawija(opt) || o.rect.width() <= 0)
            return QStyledItemDelegate::sizeHint(o, i);
        // Only the width of this area is used, so the caller may pass any height in the rectangle.
        const QRectF obszar = obszarTekstu(opt);
        QTextLayout uklad;
        const qreal wys = uloz(uklad, opt.text, opt, obszar.width());
        // Rounded up, plus the vertical margin and one spare pixel on both sides: lines of 30.4
        // with a margin of 1 give 31 + 2 * 2 = 35, of which obszarTekstu leaves 33 when painting.
        return QSize(o.rect.width(), int(std::ceil(wys)) + 2 * (marginesy(opt).height() + 1));
    }

private:
    static bool zawija(const QStyleOptionViewItem &opt) {
        return (opt.features & QStyleOptionViewItem::WrapText) && !opt.text.isEmpty();
    }
    // The margins the style keeps around an item's text.
    static QSize marginesy(const QStyleOptionViewItem &opt) {
        const QStyle *styl = opt.widget ? opt.widget->style() : QApplication::style();
        return {styl->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1,
                styl->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, opt.widget)};
    }
    static QRectF obszarTekstu(const QStyleOptionViewItem &opt) {
        const QSize m = marginesy(opt);
        return QRectF(opt.rect).adjusted(m.width(), m.height(), -m.width(), -m.height());
    }
    // Lays `tekst` out in lines of `szerokosc`; the height of them all.
    static qreal uloz(QTextLayout &uklad, QString tekst, const QStyleOptionViewItem &opt,
                      qreal szerokosc) {
        // QTextLayout holds one paragraph and breaks at a line separator, not at a newline. The
        // text is taken by value, so the caller's string keeps its newlines.
        uklad.setText(tekst.replace(u'\n', QChar::LineSeparator));
        uklad.setFont(opt.font);
        QTextOption opcje(opt.displayAlignment & Qt::AlignHorizontal_Mask);
        opcje.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        uklad.setTextOption(opcje);
        uklad.beginLayout();
        qreal y = 0;
        for (QTextLine l = uklad.createLine(); l.isValid(); l = uklad.createLine()) {
            // A cell narrower than its two margins gives a negative width; a line of at least one
            // pixel still takes some text, so the loop comes to an end.
            l.setLineWidth(qMax<qreal>(1, szerokosc));
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        uklad.endLayout();
        return y;
    }
};

} // namespace

TForm_EksportDoXLS::TForm_EksportDoXLS(Dokument &dokument, Konfiguracja &konfiguracja,
                                       QString plikSzablonu, TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dokument(dokument), m_konfiguracja(konfiguracja), m_plikSzablonu(std::move(plikSzablonu)),
      m_dm(dm), m_otwieracz([](const QUrl &u) { return QDesktopServices::openUrl(u); }) {
    setObjectName(QStringLiteral("Form_EksportDoXLS"));
    setWindowTitle(QStringLiteral("Eksport do XLS"));
    resize(kRozmiarOkna);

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
    pasek->addWidget(new QLabel(QStringLiteral(" Układ: "), pasek));
    cbUklad = new QComboBox(pasek);
    cbUklad->setObjectName(QStringLiteral("cbUklad"));
    cbUklad->addItems({QStringLiteral("Szablon"), QStringLiteral("Raport z wynikami")});
    cbUklad->setToolTip(QStringLiteral("Szablon: raport z pliku szablonu. Raport z wynikami: "
                                       "punkty z wynikami pomiarów, wynik, wartość dopuszczalna, "
                                       "ocena i wniosek; w pliku .xlsx także arkusz „Pomiary "
                                       "szerokopasmowe”."));
    pasek->addWidget(cbUklad);
    auto *kreska2 = new QFrame(pasek);
    kreska2->setFrameShape(QFrame::VLine);
    kreska2->setFrameShadow(QFrame::Sunken);
    pasek->addWidget(kreska2);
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
    SG1->setItemDelegate(new KomorkaPodgladu(SG1));

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(pasek);
    uklad->addWidget(SG1);

    connect(aZapisz, &QAction::triggered, this, &TForm_EksportDoXLS::aZapiszExecute);
    connect(cbUklad, &QComboBox::currentIndexChanged, this, [this] { ZbudujPodglad(); });
    connect(cbOtworz, &QCheckBox::toggled, this,
            [this](bool on) { m_konfiguracja.Opcje.OtworzPoEksporcie = on; });
}

bool TForm_EksportDoXLS::ZbudujPodglad() {
    cbOtworz->setChecked(m_konfiguracja.Opcje.OtworzPoEksporcie);
    const bool kursor = KursorCzekaj();
    try {
        if (zWynikami())
            m_wyniki = RaportWynikowDokumentu(m_dokument, m_konfiguracja.Limity);
        else
            m_raport = RaportPunktow(m_dokument.Punkty(), m_konfiguracja.Opcje, m_plikSzablonu);
        KursorNormalny(kursor);
    } catch (const OrvelloBlad &b) {
        KursorNormalny(kursor);
        m_raport = Raport{};
        m_wyniki = RaportWynikow{};
        SG1->clearSpans();
        m_model->ustaw(Skoroszyt{});
        m_dm.Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK,
                       QStringLiteral("Nie można przygotować eksportu do XLS"));
        return false;
    }
    pokazPodglad(zWynikami() ? m_wyniki.arkusz : m_raport.arkusz);
    return true;
}

bool TForm_EksportDoXLS::zWynikami() const {
    return cbUklad->currentIndex() == 1;
}

void TForm_EksportDoXLS::pokazPodglad(const Skoroszyt &s) {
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
    // Rows keep a height of their own (twips to pixels at 96 dpi) unless their text needs more:
    // the preview's fonts may be wider than the workbook's, and text must show whole.
    for (int w = 0; w < s.wiersze(); ++w) {
        const int wys = s.wysokoscWiersza(w);
        SG1->setRowHeight(w, qMax(wys >= 0 ? qMax(4, wys / 15) : 0, wysokoscTresci(w)));
    }
    SG1->verticalHeader()->setMinimumWidth(
        SG1->verticalHeader()->fontMetrics().horizontalAdvance(QString::number(s.wiersze())) + 12);
}

// Needs the column widths and spans to be set already. The result is the tallest cell's need, and
// no less than the header's smallest section.
int TForm_EksportDoXLS::wysokoscTresci(int wiersz) const {
    QStyleOptionViewItem opt;
    opt.initFrom(SG1);
    opt.widget = SG1;
    // Without WrapText the delegate falls back to the base class's size hint, so the measurement
    // follows the grid's own wrap setting.
    opt.features = SG1->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
    int wys = SG1->verticalHeader()->minimumSectionSize();
    for (int k = 0; k < m_model->columnCount(); ++k) {
        // A merged block's text spans its columns (the loop then steps over them); a block over
        // several rows is left alone.
        if (SG1->rowSpan(wiersz, k) > 1)
            continue;
        const int kolumny = qMax(1, SG1->columnSpan(wiersz, k));
        const QModelIndex i = m_model->index(wiersz, k);
        if (i.data().toString().isEmpty()) {
            k += kolumny - 1;
            continue;
        }
        int szer = 0;
        for (int j = k; j < k + kolumny && j < m_model->columnCount(); ++j)
            szer += SG1->columnWidth(j);
        opt.rect = QRect(0, 0, szer - (SG1->showGrid() ? 1 : 0), 1);
        wys = qMax(wys, SG1->itemDelegateForIndex(i)->sizeHint(opt, i).height());
        // Moves to the block's last column and the loop's own step does the rest: a block of 3 at
        // column 2 continues at column 5.
        k += kolumny - 1;
    }
    return wys;
}

int TForm_EksportDoXLS::PokazEksport() {
    if (!ZbudujPodglad())
        return QDialog::Rejected;
    // Placed after the preview is built and before exec, so the window opens at its final size and
    // position.
    ulozNaEkranie();
    return exec();
}

void TForm_EksportDoXLS::ulozNaEkranie() {
    const QWidget *wlasciciel = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *ekran = wlasciciel ? wlasciciel->screen() : screen();
    if (!ekran)
        return;
    const QRect dostepny = ekran->availableGeometry();
    // The frame is known once the window has been shown; before that, a title bar and a
    // border as the style draws them.
    const QRect g = geometry(), f = frameGeometry();
    const int bok = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const QMargins ramka =
        f != g ? QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                          f.bottom() - g.bottom())
               : QMargins(bok, bok + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this),
                          bok, bok);
    // The rectangle is fitted with its frame and the frame is taken off at the end, since
    // setGeometry sets the client area. With a border of 4 and a title bar of 24, 1163 × 540
    // becomes 1171 × 572, so the title bar counts when fitting.
    QRect okno(QPoint(), kRozmiarOkna.grownBy(ramka));
    okno.moveCenter(wlasciciel ? wlasciciel->frameGeometry().center() : dostepny.center());
    setGeometry(DopasujDoEkranu(okno, dostepny).marginsRemoved(ramka));
}

void TForm_EksportDoXLS::aZapiszExecute() {
    ZapytanieOPlik z;
    z.zapis = true;
    // The report with results is proposed as .xlsx: only that holds the register's sheet.
    const bool wyniki = zWynikami();
    z.proponowany = NazwaEksportu(m_dokument.NazwaPliku(),
                                  wyniki ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
    z.filtr = wyniki
                  ? QStringLiteral("Pliki XLSX (*.xlsx);;Pliki XLS (*.xls);;Wszystkie pliki (*)")
                  : QStringLiteral("Pliki XLS (*.xls);;Pliki XLSX (*.xlsx);;Wszystkie pliki (*)");
    z.rozszerzenie = wyniki ? QStringLiteral("xlsx") : QStringLiteral("xls");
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
        if (wyniki)
            ZapiszRaportWynikow(m_wyniki, plik);
        else
            ZapiszSkoroszyt(m_raport.arkusz, plik);
        KursorNormalny(kursor);
    } catch (const OrvelloBlad &b) {
        KursorNormalny(kursor);
        m_dm.ZglosBlad(QStringLiteral("U1.EX.210"), b.komunikat(), QString(), true);
        return;
    }
    m_dm.OglosZapis(QStringLiteral("Zapisano raport: %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(plik).absoluteFilePath())));
    if (cbOtworz->isChecked() &&
        !m_otwieracz(QUrl::fromLocalFile(QFileInfo(plik).absoluteFilePath())))
        m_dm.Komunikat(
            QStringLiteral("Raport zapisano w pliku „%1”, ale nie udało się go otworzyć: "
                           "w systemie nie ma programu do plików tego rodzaju.")
                .arg(plik),
            TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    accept();
}
