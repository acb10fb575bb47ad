#include "widokmapy.h"

#include "map/nawigacja.h"

#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QStackedLayout>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The map's place until the browser comes. It draws through OpenGL, as the browser does: the
// window is then made for OpenGL from the start, and Qt need not destroy and remake it when the
// browser comes (a visible flash, and the window's place among the others lost).
class ZaslepkaMapy : public QOpenGLWidget {
public:
    using QOpenGLWidget::QOpenGLWidget;

protected:
    void paintGL() override {
        QOpenGLFunctions *f = context()->functions();
        f->glClearColor(1, 1, 1, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
    }
};

// Where the platform has no OpenGL (offscreen), a plain white widget: an OpenGL one there takes
// the window's painting down with it. The shared context the program asks for at its start says
// which it is.
QWidget *zaslepkaMapy(QWidget *rodzic) {
    const QOpenGLContext *gl = QOpenGLContext::globalShareContext();
    if (gl && gl->isValid())
        return new ZaslepkaMapy(rodzic);
    auto *zwykla = new QWidget(rodzic);
    zwykla->setAutoFillBackground(true);
    QPalette biala = zwykla->palette();
    biala.setColor(QPalette::Window, Qt::white);
    zwykla->setPalette(biala);
    return zwykla;
}

} // namespace

WidokMapy::WidokMapy(std::function<QString()> adresDokumentu, QWidget *parent)
    : QWidget(parent), m_adresDokumentu(std::move(adresDokumentu)) {
    setObjectName(QStringLiteral("WidokMapy"));
    m_uklad = new QStackedLayout(this);
    m_uklad->setContentsMargins(0, 0, 0, 0);
    m_zaslepka = zaslepkaMapy(this);
    m_zaslepka->setObjectName(QStringLiteral("ZaslepkaMapy"));
    m_uklad->addWidget(m_zaslepka);
}

void WidokMapy::ustaw(const StanMapy &nowy) {
    if (nowy == m_stan)
        return;
    m_stan = nowy;
    emit stanZmieniony(m_stan);
}

void WidokMapy::UstawPowodBraku(const QString &powod) {
    m_powodBraku = powod;
    StanMapy s = m_stan;
    s.Niedostepna = !powod.isEmpty();
    ustaw(s);
}

void WidokMapy::Nawiguj(const QString &adres) {
    if (adres.isEmpty())
        return;
    if (m_przegladarka) {
        m_przegladarka->setUrl(QUrl(adres));
        return;
    }
    m_adresPoUtworzeniu = adres;
    zaplanujPrzegladarke();
}

void WidokMapy::Potwierdz() {
    StanMapy s = m_stan;
    s.NaWsp = true;
    ustaw(s);
}

void WidokMapy::Odrzuc() {
    StanMapy s = m_stan;
    s.NaWsp = false;
    ustaw(s);
}

void WidokMapy::Stop() {
    if (m_przegladarka)
        m_przegladarka->stop();
    StanMapy s = m_stan;
    s.WTrakcieNawigacji = false;
    ustaw(s);
}

QImage WidokMapy::Zrzut() const {
    return m_przegladarka ? m_przegladarka->grab().toImage() : QImage();
}

QSize WidokMapy::RozmiarZrzutu() const {
    return m_przegladarka ? m_przegladarka->size() : QSize();
}

QUrl WidokMapy::Adres() const {
    return m_przegladarka ? m_przegladarka->url() : QUrl();
}

void WidokMapy::zaplanujPrzegladarke() {
    if (m_przegladarka || m_zaplanowana)
        return;
    m_zaplanowana = true;
    if (!m_powodBraku.isEmpty()) {
        // Said once, after whatever asked for the map has gone on.
        QTimer::singleShot(1, this, [this] { emit niedostepna(m_powodBraku); });
        return;
    }
    // A timer, not a posted call: it runs after the paint of what the caller has just changed
    // (paint requests are posted at low priority), so that the window shows it while the browser
    // starts.
    QTimer::singleShot(1, this, &WidokMapy::utworzPrzegladarke);
}

void WidokMapy::utworzPrzegladarke() {
    if (m_przegladarka)
        return;
    m_przegladarka = new QWebEngineView(this);
    m_przegladarka->setObjectName(QStringLiteral("WebView1"));
    m_uklad->addWidget(m_przegladarka);

    // The browser's own menu speaks English and offers "Save page" and "View page source", which
    // do nothing here: the map gets a menu of what works.
    m_przegladarka->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_przegladarka, &QWidget::customContextMenuRequested, this, [this](QPoint miejsce) {
        QMenu *menu = Menu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_przegladarka->mapToGlobal(miejsce));
    });

    // The browser's events arrive later through the event loop, so that the first address change
    // of a navigation started from the pop-up sees the map confirmed already.
    connect(m_przegladarka, &QWebEngineView::loadStarted, this, &WidokMapy::naStarcie,
            Qt::QueuedConnection);
    // An error page can be captured as well as a map: a failed load takes the lock away. Only
    // the load started last counts; one abandoned for a newer one reports late and does not.
    connect(m_przegladarka->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    m_wczytywanyAdres = info.url();
                    return;
                }
                if (info.url() != m_wczytywanyAdres)
                    return;
                StanMapy s = m_stan;
                s.BladWczytania = info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
                if (s.BladWczytania)
                    s.NaWsp = false;
                ustaw(s);
            });
    connect(m_przegladarka, &QWebEngineView::urlChanged, this, &WidokMapy::naZmianieAdresu,
            Qt::QueuedConnection);
    connect(m_przegladarka, &QWebEngineView::loadFinished, this, &WidokMapy::naKoncu,
            Qt::QueuedConnection);

    if (m_uklad->currentWidget() == m_zaslepka)
        m_uklad->setCurrentWidget(m_przegladarka);
    delete m_zaslepka;
    m_zaslepka = nullptr;
    if (!m_adresPoUtworzeniu.isEmpty())
        m_przegladarka->setUrl(QUrl(m_adresPoUtworzeniu));
    m_adresPoUtworzeniu.clear();
    StanMapy s = m_stan;
    s.BezPrzegladarki = false;
    ustaw(s);
}

void WidokMapy::naStarcie() {
    emit nawigacjaRozpoczeta();
    StanMapy s = m_stan;
    s.WTrakcieNawigacji = true;
    ustaw(s);
}

void WidokMapy::naZmianieAdresu(const QUrl &adres) {
    // A report that the browser has moved on from since (a load started before the pop-up's,
    // reporting late) says nothing about the map now: the report of the newer one follows.
    if (adres != m_przegladarka->url())
        return;
    const QString uri = adres.toString();
    StanMapy s = m_stan;
    s.NaWsp = MapaNaWspPoZmianie(s.NaWsp, uri, m_adresDokumentu());
    ustaw(s);
    emit adresZmieniony(uri);
}

void WidokMapy::naKoncu() {
    emit nawigacjaZakonczona(m_przegladarka->url().toString());
    StanMapy s = m_stan;
    s.WTrakcieNawigacji = false;
    ustaw(s);
}

QMenu *WidokMapy::Menu(QWidget *rodzic) const {
    auto *menu = new QMenu(rodzic);
    menu->setObjectName(QStringLiteral("menuMapy"));
    QWebEnginePage *strona = m_przegladarka ? m_przegladarka->page() : nullptr;
    const QWebEngineContextMenuRequest *zadanie =
        m_przegladarka ? m_przegladarka->lastContextMenuRequest() : nullptr;
    auto dodaj = [&](const QString &napis, QWebEnginePage::WebAction akcja, bool mozna) {
        QAction *a = menu->addAction(napis);
        a->setEnabled(strona && mozna && strona->action(akcja)->isEnabled());
        if (strona)
            connect(a, &QAction::triggered, strona,
                    [strona, akcja] { strona->triggerAction(akcja); });
    };
    dodaj(QStringLiteral("Wstecz"), QWebEnginePage::Back, true);
    dodaj(QStringLiteral("Dalej"), QWebEnginePage::Forward, true);
    dodaj(QStringLiteral("Odśwież"), QWebEnginePage::Reload, true);
    menu->addSeparator();
    const bool edycja = zadanie && zadanie->isContentEditable();
    if (edycja)
        dodaj(QStringLiteral("Wytnij"), QWebEnginePage::Cut, true);
    dodaj(QStringLiteral("Kopiuj"), QWebEnginePage::Copy, strona && strona->hasSelection());
    if (edycja)
        dodaj(QStringLiteral("Wklej"), QWebEnginePage::Paste, true);
    dodaj(QStringLiteral("Zaznacz wszystko"), QWebEnginePage::SelectAll, true);
    if (zadanie && zadanie->linkUrl().isValid()) {
        menu->addSeparator();
        dodaj(QStringLiteral("Kopiuj adres odnośnika"), QWebEnginePage::CopyLinkToClipboard, true);
    }
    return menu;
}
