#include "obszararkusza.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

namespace {

const QColor kCzerwony(255, 0, 0);
const QColor kSrebrny(192, 192, 192);
const QSize kRozmiarPrzytnij(153, 25);

// The displayed sheet: its picture at 1:1.
class WidokObrazu : public QWidget {
public:
    WidokObrazu(const QImage &obraz, QWidget *parent) : QWidget(parent), m_obraz(obraz) {
        setObjectName(QStringLiteral("Image1"));
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), m_obraz);
    }

private:
    const QImage &m_obraz;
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
    m_image1 = new WidokObrazu(m_obraz, m_tresc);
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
    m_image1->resize(m_obraz.size());
    m_image1->update();
    UlozArkusz();
}

void ObszarArkusza::przerysujObraz(const std::function<void(QImage &)> &rysuj) {
    rysuj(m_obraz);
    m_image1->resize(m_obraz.size());
    m_image1->update();
    UlozArkusz();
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
    const QSize obraz = m_obraz.size();
    m_tresc->resize(std::max(widok.width(), obraz.width()),
                    std::max(widok.height(), obraz.height()));
    m_image1->move(obraz.width() < widok.width() ? (widok.width() - obraz.width()) / 2 : 0,
                   obraz.height() < widok.height() ? (widok.height() - obraz.height()) / 2 : 0);
    if (ramkaWidoczna())
        UlozRamke();
}

void ObszarArkusza::UlozRamke() {
    const UkladRamki u = ::UlozRamke(m_image1->geometry(), m_marginesy, m_image2->size());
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
        m_ostatni = m->position().toPoint();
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
            przewin(m_ostatni - p);
            return true;
        }
        m_image1->unsetCursor();
        m_ostatni = p;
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
        m_ostatni = m->position().toPoint();
        m_odPrawej = m_shape4->width() - m_ostatni.x();
        m_odDolu = m_shape4->height() - m_ostatni.y();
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
            const QMargins nowe = PrzeciagnijKrawedz(m_marginesy, m_strefa, p, m_ostatni,
                                                     m_odPrawej, m_odDolu, m_obraz.size());
            if (nowe != m_marginesy)
                emit marginesyZmienione(nowe);
        } else if (m->buttons() & Qt::RightButton) {
            m_shape4->setCursor(Qt::SizeAllCursor);
            przewin(m_ostatni - p);
        } else {
            m_shape4->unsetCursor();
            m_ostatni = p;
        }
        return true;
    }
    default:
        return false;
    }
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
}

void ObszarArkusza::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    ukryjDymek();
    emit przewiniety();
}
