#include "obszararkusza.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

const QColor kCzerwony(255, 0, 0);
const QColor kSrebrny(192, 192, 192);
const QSize kRozmiarPrzytnij(153, 25);

// The displayed sheet: its picture at the view's zoom.
class WidokObrazu : public QWidget {
public:
    WidokObrazu(const QImage &obraz, const SkalaWidoku &skala, QWidget *parent)
        : QWidget(parent), m_obraz(obraz), m_skala(skala) {
        setObjectName(QStringLiteral("Image1"));
        setAccessibleName(QStringLiteral("Arkusz"));
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        // Only the picture pixels of the exposed rectangle are scaled: an 8000 x 8000 sheet is
        // never scaled whole, nor copied, for a paint. Enlarged, the pixels stay sharp, as the
        // pointer picks them; reduced, they are smoothed.
        const QRect zrodlo = m_skala.ObszarObrazu(e->rect(), m_obraz.size());
        if (zrodlo.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_skala.Z < 1.0);
        p.scale(m_skala.Z, m_skala.Z);
        p.drawImage(QPointF(zrodlo.topLeft()), m_obraz, QRectF(zrodlo));
    }

private:
    const QImage &m_obraz;
    const SkalaWidoku &m_skala;
};

// The frame: a red outline one pixel wide, receiving the pointer over its whole rectangle.
class WidokRamki : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(QPen(kCzerwony, 1.0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A band inside the frame: red lines at 45° rising to the right; the pointer passes through.
class Pasek : public QWidget {
public:
    explicit Pasek(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(QPen(kCzerwony, 1.0));
        for (int d = -height(); d < width(); d += 8)
            p.drawLine(QPoint(d, height()), QPoint(d + height(), 0));
    }
};

// The centre marker: a red circle 32 pixels across with a red cross two pixels wide.
QPixmap znacznikSrodka() {
    QPixmap obraz(32, 32);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCzerwony, 2.0));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.drawLine(QPointF(16, 0), QPointF(16, 32));
    p.drawLine(QPointF(0, 16), QPointF(32, 16));
    return obraz;
}

} // namespace

ObszarArkusza::ObszarArkusza(QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    // Silver around a sheet smaller than the area; the scroll bars keep the style's colours.
    QPalette tlo = viewport()->palette();
    tlo.setColor(QPalette::Window, kSrebrny);
    viewport()->setPalette(tlo);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setWidgetResizable(false);
    // The pointer passes through the balloon: over it, the pointer is still over the sheet.
    // A window without a parent: as a child window of the main window it left the main window
    // unpainted wherever another window had covered it, from the first balloon on (seen on X
    // without a compositor).
    m_dymek = new QLabel(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput);
    m_dymek->setObjectName(QStringLiteral("BalloonHint1"));
    m_dymek->setForegroundRole(QPalette::ToolTipText);
    m_dymek->setBackgroundRole(QPalette::ToolTipBase);
    m_dymek->setAutoFillBackground(true);
    m_dymek->setMargin(6);
    m_dymek->setFrameShape(QFrame::Box);
    m_tresc = new QWidget;
    m_tresc->setObjectName(QStringLiteral("TrescArkusza"));
    setWidget(m_tresc);
    m_image1 = new WidokObrazu(m_obraz, m_skala, m_tresc);
    m_image1->installEventFilter(this);
    const char *nazwy[4] = {"Shape4Left", "Shape4Top", "Shape4Right", "Shape4Bottom"};
    for (int i = 0; i < 4; ++i) {
        m_pasy[i] = new Pasek(m_tresc);
        m_pasy[i]->setObjectName(QLatin1String(nazwy[i]));
    }
    m_shape4 = new WidokRamki(m_tresc);
    m_shape4->setObjectName(QStringLiteral("Shape4"));
    m_shape4->setMouseTracking(true);
    m_shape4->installEventFilter(this);
    m_image2 = new QLabel(m_tresc);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setPixmap(znacznikSrodka());
    m_image2->resize(32, 32);
    m_przytnij = new QPushButton(m_tresc);
    m_przytnij->setObjectName(QStringLiteral("btnPrzytnij"));
    m_przytnij->setFixedSize(kRozmiarPrzytnij);
    pokazRamke(false);
}

ObszarArkusza::~ObszarArkusza() {
    delete m_dymek;
}

void ObszarArkusza::pokazDymek(const QString &tekst, QPoint klik) {
    m_dymek->setText(tekst);
    m_dymek->adjustSize();
    m_dymek->winId(); // a frame, where the platform draws one, counts once the window exists
    QScreen *ekran = QGuiApplication::screenAt(klik);
    if (!ekran)
        ekran = screen();
    m_dymek->move(MiejsceDymka(klik, m_dymek->frameGeometry().size(), ekran->availableGeometry()));
    m_dymek->show();
    m_dymek->raise();
}

void ObszarArkusza::ukryjDymek() {
    m_dymek->hide();
}

void ObszarArkusza::pokazObraz(const QImage &obraz) {
    m_obraz = obraz;
    m_image1->resize(m_skala.Rozmiar(m_obraz.size()));
    m_image1->update();
    UlozArkusz();
    odswiezAkcjePowiekszenia();
}

void ObszarArkusza::przerysujObraz(const std::function<void(QImage &)> &rysuj) {
    rysuj(m_obraz);
    m_image1->resize(m_skala.Rozmiar(m_obraz.size()));
    m_image1->update();
    UlozArkusz();
    odswiezAkcjePowiekszenia();
}

QPoint ObszarArkusza::OstatniPunkt() const {
    if (m_punkt)
        return *m_punkt;
    return m_odniesienie.value_or(QPoint(m_obraz.width() / 2, m_obraz.height() / 2));
}

void ObszarArkusza::ustawOdniesienie(QPoint piksel) {
    m_odniesienie = piksel;
    m_punkt.reset();
}

void ObszarArkusza::ustawPowiekszenie(double z, std::optional<QPoint> kotwica) {
    z = std::clamp(z, SkalaWidoku::Min, SkalaWidoku::Max);
    if (z == m_skala.Z)
        return;
    const QPoint v = kotwica.value_or(viewport()->rect().center());
    const QPointF naObrazie = QPointF(v - m_image1->mapTo(viewport(), QPoint(0, 0))) / m_skala.Z;
    m_skala.Z = z;
    m_image1->resize(m_skala.Rozmiar(m_obraz.size()));
    m_image1->update();
    UlozArkusz();
    // The contents' new size has set the scroll bars' ranges: the anchor's point back under it.
    const QPointF tam = naObrazie * z + QPointF(m_image1->pos()) - QPointF(v);
    horizontalScrollBar()->setValue(qRound(tam.x()));
    verticalScrollBar()->setValue(qRound(tam.y()));
    // The spot the balloon describes has moved on the screen, scrolled or not.
    ukryjDymek();
    emit przewiniety();
    odswiezAkcjePowiekszenia();
    emit powiekszenieZmienione(z);
}

void ObszarArkusza::Powieksz() {
    ustawPowiekszenie(KolejnePowiekszenie(m_skala.Z, 1));
}

void ObszarArkusza::Pomniejsz() {
    ustawPowiekszenie(KolejnePowiekszenie(m_skala.Z, -1));
}

void ObszarArkusza::Dopasuj() {
    // Against the area without scroll bars: once it fits, there are none.
    ustawPowiekszenie(PowiekszenieDopasowane(m_obraz.size(), maximumViewportSize()));
}

void ObszarArkusza::Rzeczywisty() {
    ustawPowiekszenie(1.0);
}

void ObszarArkusza::ustawAkcjePowiekszenia(const AkcjePowiekszenia &a) {
    m_akcje = a;
    connect(a.Powieksz, &QAction::triggered, this, &ObszarArkusza::Powieksz);
    connect(a.Pomniejsz, &QAction::triggered, this, &ObszarArkusza::Pomniejsz);
    connect(a.Dopasuj, &QAction::triggered, this, &ObszarArkusza::Dopasuj);
    connect(a.Rzeczywisty, &QAction::triggered, this, &ObszarArkusza::Rzeczywisty);
    odswiezAkcjePowiekszenia();
}

void ObszarArkusza::odswiezAkcjePowiekszenia() {
    // Only while the sheet is in view: at the live map the keys are the browser's, and a capture
    // under way shows the map.
    const bool widoczny = isVisible() && !m_obraz.isNull();
    if (m_akcje.Powieksz)
        m_akcje.Powieksz->setEnabled(widoczny && m_skala.Z < SkalaWidoku::Max);
    if (m_akcje.Pomniejsz)
        m_akcje.Pomniejsz->setEnabled(widoczny && m_skala.Z > SkalaWidoku::Min);
    for (QAction *a : {m_akcje.Dopasuj, m_akcje.Rzeczywisty}) {
        if (a)
            a->setEnabled(widoczny);
    }
}

void ObszarArkusza::pokazRamke(bool widoczna) {
    // Focus first: hiding the focused button would hand the focus on along the tab chain.
    if (!widoczna && ramkaWidoczna() && isVisible())
        setFocus(Qt::OtherFocusReason);
    for (QWidget *w :
         {m_shape4, static_cast<QWidget *>(m_image2), static_cast<QWidget *>(m_przytnij)})
        w->setVisible(widoczna);
    for (QWidget *p : m_pasy)
        p->setVisible(widoczna);
    if (widoczna)
        UlozRamke();
}

bool ObszarArkusza::ramkaWidoczna() const {
    return !m_shape4->isHidden();
}

void ObszarArkusza::ustawMarginesy(const QMargins &m) {
    m_marginesy = m;
    if (ramkaWidoczna())
        UlozRamke();
}

void ObszarArkusza::UlozArkusz() {
    // The contents are at least the visible area, so that a smaller picture can be centred in it.
    const QSize widok = viewport()->size();
    const QSize obraz = m_image1->size();
    m_tresc->resize(std::max(widok.width(), obraz.width()),
                    std::max(widok.height(), obraz.height()));
    m_image1->move(obraz.width() < widok.width() ? (widok.width() - obraz.width()) / 2 : 0,
                   obraz.height() < widok.height() ? (widok.height() - obraz.height()) / 2 : 0);
    if (ramkaWidoczna())
        UlozRamke();
}

void ObszarArkusza::UlozRamke() {
    const UkladRamki u = ::UlozRamke(
        m_image1->geometry(), m_skala.Marginesy(m_marginesy, m_obraz.size()), m_image2->size());
    m_shape4->setGeometry(u.Shape4);
    m_pasy[0]->setGeometry(u.Shape4Left);
    m_pasy[1]->setGeometry(u.Shape4Top);
    m_pasy[2]->setGeometry(u.Shape4Right);
    m_pasy[3]->setGeometry(u.Shape4Bottom);
    m_przytnij->move(u.btnPrzytnij);
    m_image2->move(u.Image2);
    // Stacking, bottom to top: the picture, the bands, the frame, the marker, the button.
    for (QWidget *p : m_pasy)
        p->raise();
    m_shape4->raise();
    m_image2->raise();
    m_przytnij->raise();
}

void ObszarArkusza::przewin(QPoint o) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + o.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + o.y());
}

bool ObszarArkusza::wskaznikNadObrazem() const {
    const QPoint g = QCursor::pos(m_image1->screen());
    const QRect widoczny = QRect(m_image1->mapTo(viewport(), QPoint(0, 0)), m_image1->size())
                               .intersected(viewport()->rect());
    if (!widoczny.contains(viewport()->mapFromGlobal(g)))
        return false;
    // Inside the visible picture: over the picture itself or over a tool tip window above it
    // (the balloon), not over the frame or its button, nor under another window.
    const QWidget *pod = QApplication::widgetAt(g);
    return pod && (pod == m_image1 || pod->window()->windowType() == Qt::ToolTip);
}

bool ObszarArkusza::eventFilter(QObject *o, QEvent *e) {
    if (o == m_image1)
        return zdarzenieObrazu(e);
    if (o == m_shape4)
        return zdarzenieRamki(e);
    return QScrollArea::eventFilter(o, e);
}

bool ObszarArkusza::zdarzenieObrazu(QEvent *e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        m_punktKlikniecia = m->globalPosition().toPoint();
        m_kotwica = m->position().toPoint();
        m_punkt = m_skala.NaObraz(m_kotwica, m_obraz.size());
        m_przeciaganie = false;
        ukryjDymek();
        if (m->button() == Qt::LeftButton)
            emit nacisnietyLewy();
        else
            emit nacisnietyInny();
        return true;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        if ((m->buttons() & Qt::RightButton) && m_przeciaganie) {
            // The grabbed spot of the picture stays under the pointer.
            m_image1->setCursor(Qt::SizeAllCursor);
            przewin(m_kotwica - p);
            return true;
        }
        m_image1->unsetCursor();
        m_kotwica = p;
        m_punkt = m_skala.NaObraz(p, m_obraz.size());
        const QPoint d = m->globalPosition().toPoint() - m_punktKlikniecia;
        if (int(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y())) > ProgPrzeciagania)
            m_przeciaganie = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton && !m_przeciaganie)
            emit menuZadane(m_punktKlikniecia);
        m_przeciaganie = false;
        return true;
    }
    case QEvent::Leave:
        // A window opening under the pointer (a tool tip) takes it away from the picture
        // without the pointer leaving the sheet: that is no leave.
        if (!wskaznikNadObrazem()) {
            ukryjDymek();
            emit opuszczony();
        }
        return false;
    default:
        return false;
    }
}

bool ObszarArkusza::zdarzenieRamki(QEvent *e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        m_kotwica = m->position().toPoint();
        const QMargins &g = m_marginesy;
        m_chwyt = naObrazieZRamki(m_kotwica);
        m_odPrawej = m_obraz.width() - g.left() - g.right() - m_chwyt.x();
        m_odDolu = m_obraz.height() - g.top() - g.bottom() - m_chwyt.y();
        return true;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        if (m->buttons() == Qt::NoButton && m->modifiers() == Qt::NoModifier) {
            m_strefa = StrefaRamki(p, m_shape4->size());
            if (m_strefa == 1 || m_strefa == 3)
                m_shape4->setCursor(Qt::SplitVCursor);
            else if (m_strefa == 2 || m_strefa == 4)
                m_shape4->setCursor(Qt::SplitHCursor);
            else
                m_shape4->unsetCursor();
        } else if (m->buttons() & Qt::LeftButton) {
            // In picture pixels: the margins are the picture's whatever the zoom.
            const QMargins nowe = PrzeciagnijKrawedz(m_marginesy, m_strefa, naObrazieZRamki(p),
                                                     m_chwyt, m_odPrawej, m_odDolu, m_obraz.size());
            if (nowe != m_marginesy)
                emit marginesyZmienione(nowe);
        } else if (m->buttons() & Qt::RightButton) {
            m_shape4->setCursor(Qt::SizeAllCursor);
            przewin(m_kotwica - p);
        } else {
            m_shape4->unsetCursor();
            m_kotwica = p;
        }
        return true;
    }
    default:
        return false;
    }
}

QPoint ObszarArkusza::naObrazieZRamki(QPoint p) const {
    const QPoint naWidoku = m_shape4->pos() + p - m_image1->pos();
    return m_skala.NaObraz(naWidoku, m_obraz.size()) -
           QPoint(m_marginesy.left(), m_marginesy.top());
}

void ObszarArkusza::menuZKlawiatury() {
    if (m_obraz.isNull())
        return;
    // At the spot the commands will use, brought into view; the balloon of "Pokaż współrzędne
    // punktu" goes there too.
    const QPoint naWidoku = m_skala.NaWidok(OstatniPunkt());
    const QPoint wTresci = m_image1->pos() + naWidoku;
    ensureVisible(wTresci.x(), wTresci.y());
    ukryjDymek();
    m_punktKlikniecia = m_image1->mapToGlobal(naWidoku);
    emit menuZadane(m_punktKlikniecia);
}

void ObszarArkusza::keyPressEvent(QKeyEvent *e) {
    // Shift+F10 is the Menu key of keyboards without one; the Menu key itself comes as a context
    // menu event.
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) {
        menuZKlawiatury();
        e->accept();
        return;
    }
    QScrollArea::keyPressEvent(e);
}

void ObszarArkusza::contextMenuEvent(QContextMenuEvent *e) {
    // A right click has opened the menu already, on its release (zdarzenieObrazu).
    if (e->reason() != QContextMenuEvent::Keyboard) {
        e->ignore();
        return;
    }
    menuZKlawiatury();
    e->accept();
}

void ObszarArkusza::wheelEvent(QWheelEvent *e) {
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(e);
        return;
    }
    // A step of the zoom per notch (120), a fine wheel or a touchpad adding up to one; the point
    // under the pointer stays there.
    m_kolko += e->angleDelta().y();
    const int kroki = m_kolko / 120;
    m_kolko %= 120;
    if (kroki != 0)
        ustawPowiekszenie(KolejnePowiekszenie(m_skala.Z, kroki),
                          viewport()->mapFromGlobal(e->globalPosition().toPoint()));
    e->accept();
}

void ObszarArkusza::showEvent(QShowEvent *e) {
    QScrollArea::showEvent(e);
    odswiezAkcjePowiekszenia();
}

void ObszarArkusza::resizeEvent(QResizeEvent *e) {
    QScrollArea::resizeEvent(e);
    UlozArkusz();
    ukryjDymek();
    emit przewiniety();
}

void ObszarArkusza::hideEvent(QHideEvent *e) {
    ukryjDymek();
    QScrollArea::hideEvent(e);
    odswiezAkcjePowiekszenia();
}

void ObszarArkusza::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    ukryjDymek();
    emit przewiniety();
}
