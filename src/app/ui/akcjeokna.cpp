#include "akcjeokna.h"

#include "app/stanakcji.h"
#include "sheet/ui/obszararkusza.h"
#include "widgets/ikony.h"
#include "widgets/polaliczb.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWidget>

namespace {

// Drag handle that sets the width of the address box, as a splitter beside it would.
class UchwytSzerokosci : public QWidget {
public:
    UchwytSzerokosci(QWidget *cel, int minimum, QWidget *parent)
        : QWidget(parent), m_cel(cel), m_minimum(minimum) {
        setObjectName(QStringLiteral("Splitter1"));
        setFixedWidth(5);
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        m_start = e->globalPosition().toPoint().x();
        m_szerokosc = m_cel->width();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (e->buttons() & Qt::LeftButton)
            m_cel->setFixedWidth(
                std::max(m_minimum, m_szerokosc + e->globalPosition().toPoint().x() - m_start));
    }

private:
    QWidget *m_cel;
    int m_minimum;
    int m_start = 0;
    int m_szerokosc = 0;
};

QFrame *separator(QWidget *parent, const QString &nazwa) {
    auto *s = new QFrame(parent);
    s->setObjectName(nazwa);
    s->setFixedSize(5, 20);
    s->setStyleSheet(QStringLiteral("background: #a0a0a0; margin: 0 1px;"));
    return s;
}

} // namespace

AkcjeOkna AkcjeOkna::Utworz(QWidget *okno, QUndoStack &historia) {
    AkcjeOkna w;
    struct Opis {
        QAction *AkcjeOkna::*pole;
        const char *nazwa;
        const char *kategoria;
        QString napis;
        QString podpowiedz;
        const char *motyw;
        const char *znak;
        QColor kolor;
        QKeySequence skrot;
    };
    const QColor niebieski(40, 100, 180), zielony(40, 140, 70), czerwony(190, 50, 40),
        szary(100, 100, 110), pomaranczowy(210, 120, 30);
    const Opis opisy[] = {
        {&AkcjeOkna::aNowy, "aNowy", "Plik", "&Nowy", "Nowy", "document-new", "N", niebieski,
         QKeySequence(Qt::CTRL | Qt::Key_N)},
        {&AkcjeOkna::aOtworz, "aOtworz", "Plik", "&Otwórz", "Otwórz", "document-open", "O",
         niebieski, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {&AkcjeOkna::aZapisz, "aZapisz", "Plik", "&Zapisz", "Zapisz", "document-save", "Z",
         niebieski, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {&AkcjeOkna::aZapiszJako, "aZapiszJako", "Plik", "Zapisz &jako...", "Zapisz jako...",
         "document-save-as", "Z…", niebieski, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {&AkcjeOkna::aNawiguj,
         "aNawiguj",
         "Nawigacja",
         "Nawiguj",
         "Nawiguj",
         "go-jump",
         "➜",
         zielony,
         {}},
        {&AkcjeOkna::aPunktRef,
         "aPunktRef",
         "Nawigacja",
         "Punkt Referencyjny",
         "Punkt Referencyjny",
         "find-location",
         "◎",
         zielony,
         {}},
        {&AkcjeOkna::aStop,
         "aStop",
         "Nawigacja",
         "Stop",
         "Stop",
         "process-stop",
         "■",
         czerwony,
         {}},
        {&AkcjeOkna::aZablokuj,
         "aZablokuj",
         "Nawigacja",
         "Zablokuj",
         "Zablokuj/Odblokuj",
         "object-locked",
         "▦",
         pomaranczowy,
         {}},
        {&AkcjeOkna::aPrzytnij,
         "aPrzytnij",
         "Nawigacja",
         "Przytnij wg ramki",
         "",
         "transform-crop",
         "✂",
         pomaranczowy,
         {}},
        {&AkcjeOkna::aPunktyEM,
         "aPunktyEM",
         "Punkty",
         "Punkty &EM",
         "Punkty EM",
         "view-list-details",
         "EM",
         czerwony,
         {}},
        {&AkcjeOkna::aAnteny,
         "aAnteny",
         "Punkty",
         "&Anteny instalacji…",
         "Anteny stacji: azymuty, wysokości, pochylenia, EIRP (do prognozy i planu sektorowego)",
         "network-wireless",
         "A",
         czerwony,
         {}},
        {&AkcjeOkna::aPokazInfo,
         "aPokazInfo",
         "Punkty",
         "Pokazuj &info punktu",
         "Pokazuj info punktu (po kliknięciu mapy)",
         "dialog-information",
         "i",
         niebieski,
         {}},
        {&AkcjeOkna::aZapiszJPG,
         "aZapiszJPG",
         "Punkty",
         "Zapisz do &JPG",
         "Zapisz do JPG",
         "image-x-generic",
         "JPG",
         zielony,
         {}},
        {&AkcjeOkna::aDodajPunktReczny,
         "aDodajPunktReczny",
         "Punkty",
         "Dodaj punkt &ręczny",
         "Dodaj punkt ręczny",
         "list-add",
         "+",
         czerwony,
         {}},
        {&AkcjeOkna::aPokazWspPunktu,
         "aPokazWspPunktu",
         "Punkty",
         "Pokaż &współrzędne punktu",
         "",
         "dialog-information",
         "i",
         niebieski,
         {}},
        {&AkcjeOkna::aKopiujWspolrzedne,
         "aKopiujWspolrzedne",
         "Punkty",
         "&Kopiuj współrzędne (stopnie dziesiętne)",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&AkcjeOkna::aKopiujWspolrzedneDMS,
         "aKopiujWspolrzedneDMS",
         "Punkty",
         "Kopiuj współrzędne (stopnie, &minuty, sekundy)",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&AkcjeOkna::aKopiujWspolrzedneUkladow,
         "aKopiujWspolrzedneUkladow",
         "Punkty",
         "Kopiuj współrzędne &PL-1992 / PL-2000",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&AkcjeOkna::aSprawdzSkale,
         "aSprawdzSkale",
         "Punkty",
         "&Sprawdź skalę",
         "Sprawdź skalę arkusza na dwóch miejscach o znanych współrzędnych",
         "zoom-fit-best",
         "S",
         niebieski,
         {}},
        {&AkcjeOkna::aPowieksz, "aPowieksz", "Widok", "Po&większ", "Powiększ widok arkusza",
         "zoom-in", "+", szary, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {&AkcjeOkna::aPomniejsz, "aPomniejsz", "Widok", "P&omniejsz", "Pomniejsz widok arkusza",
         "zoom-out", "−", szary, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {&AkcjeOkna::aDopasuj,
         "aDopasuj",
         "Widok",
         "&Dopasuj",
         "Cały arkusz w oknie",
         "zoom-fit-best",
         "▣",
         szary,
         {}},
        {&AkcjeOkna::aRzeczywisty, "aRzeczywisty", "Widok", "&100 %",
         "Arkusz w rzeczywistej wielkości", "zoom-original", "1", szary,
         QKeySequence(Qt::CTRL | Qt::Key_0)},
        {&AkcjeOkna::aOpcje,
         "aOpcje",
         "Ustawienia",
         "&Opcje",
         "Opcje",
         "preferences-system",
         "⚙",
         szary,
         {}},
        {&AkcjeOkna::aOProgramie,
         "aOProgramie",
         "Pomoc",
         "&O programie",
         "O programie",
         "help-about",
         "?",
         szary,
         {}},
        {&AkcjeOkna::aQuarnel,
         "aQuarnel",
         "Pomoc",
         "&Programy na zamówienie",
         "Quarnel :: Programy na zamówienie",
         "applications-internet",
         "Q",
         szary,
         {}},
    };
    for (const Opis &o : opisy) {
        auto *a = new QAction(Ikona(QLatin1String(o.motyw), QString::fromUtf8(o.znak), o.kolor),
                              o.napis, okno);
        a->setObjectName(QLatin1String(o.nazwa));
        a->setProperty("kategoria", QLatin1String(o.kategoria));
        // The menus' mnemonic is no part of a tip.
        a->setToolTip(o.podpowiedz.isEmpty() ? QString(o.napis).remove(u'&') : o.podpowiedz);
        a->setStatusTip(o.podpowiedz);
        a->setShortcut(o.skrot);
        okno->addAction(a);
        w.*o.pole = a;
    }
    // Ctrl+= too: the key that has + over it, without Shift.
    w.aPowieksz->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    w.aZablokuj->setCheckable(true);
    w.aPokazInfo->setCheckable(true);
    w.aPokazInfo->setChecked(true);
    w.aArkuszZUslugi =
        new QAction(Ikona(QStringLiteral("image-x-generic"), QStringLiteral("▤"), zielony),
                    QStringLiteral("&Arkusz z usługi mapowej"), okno);
    w.aArkuszZUslugi->setObjectName(QStringLiteral("aArkuszZUslugi"));
    w.aArkuszZUslugi->setProperty("kategoria", QStringLiteral("Plik"));
    okno->addAction(w.aArkuszZUslugi);
    w.aDaneObiektu =
        new QAction(Ikona(QStringLiteral("document-properties"), QStringLiteral("≡"), niebieski),
                    QStringLiteral("&Dane obiektu…"), okno);
    w.aDaneObiektu->setObjectName(QStringLiteral("aDaneObiektu"));
    w.aDaneObiektu->setProperty("kategoria", QStringLiteral("Plik"));
    w.aDaneObiektu->setStatusTip(
        QStringLiteral("Obiekt, stacja, zleceniodawca i laboratorium do sprawozdania"));
    okno->addAction(w.aDaneObiektu);
    w.aEksportPDF =
        new QAction(Ikona(QStringLiteral("application-pdf"), QStringLiteral("PDF"), czerwony),
                    QStringLiteral("Eksport do &PDF…"), okno);
    w.aEksportPDF->setObjectName(QStringLiteral("aEksportPDF"));
    w.aEksportPDF->setStatusTip(
        QStringLiteral("Mapa w skali z legendą i tabela punktów do załącznika sprawozdania"));
    w.aDrukuj = new QAction(Ikona(QStringLiteral("document-print"), QStringLiteral("⎙"), szary),
                            QStringLiteral("Dr&ukuj…"), okno);
    w.aDrukuj->setObjectName(QStringLiteral("aDrukuj"));
    w.aDrukuj->setShortcut(QKeySequence::Print);
    w.aDrukuj->setStatusTip(QStringLiteral("Podgląd wydruku mapy i tabeli punktów"));
    for (QAction *a : {w.aEksportPDF, w.aDrukuj}) {
        a->setProperty("kategoria", QStringLiteral("Plik"));
        okno->addAction(a);
    }

    w.aKlawiszESC = new QAction(QStringLiteral("aKlawiszESC"), okno);
    w.aKlawiszESC->setObjectName(QStringLiteral("aKlawiszESC"));
    w.aKlawiszESC->setShortcut(QKeySequence(Qt::Key_Escape));
    w.aKlawiszESC->setShortcutContext(Qt::WindowShortcut);
    okno->addAction(w.aKlawiszESC);
    w.aZakoncz = new QAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                             QStringLiteral("Za&kończ"), okno);
    w.aZakoncz->setObjectName(QStringLiteral("aZakoncz"));
    w.aZakoncz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    w.aZakoncz->setMenuRole(QAction::QuitRole);
    okno->addAction(w.aZakoncz);
    w.aMenuF10 = new QAction(QStringLiteral("aMenuF10"), okno);
    w.aMenuF10->setObjectName(QStringLiteral("aMenuF10"));
    w.aMenuF10->setShortcut(QKeySequence(Qt::Key_F10));
    okno->addAction(w.aMenuF10);

    // The texts follow the step to be undone or redone ("Cofnij sortowanie"), as in the points
    // window; a line edit with the focus keeps Ctrl+Z for its own text.
    w.aCofnij = historia.createUndoAction(okno, QStringLiteral("&Cofnij"));
    w.aCofnij->setObjectName(QStringLiteral("aCofnij"));
    w.aCofnij->setIcon(Ikona(QStringLiteral("edit-undo"), QStringLiteral("↶"), szary));
    w.aCofnij->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    w.aPonow = historia.createRedoAction(okno, QStringLiteral("&Ponów"));
    w.aPonow->setObjectName(QStringLiteral("aPonow"));
    w.aPonow->setIcon(Ikona(QStringLiteral("edit-redo"), QStringLiteral("↷"), szary));
    w.aPonow->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *a : {w.aCofnij, w.aPonow}) {
        a->setProperty("kategoria", QStringLiteral("Edycja"));
        okno->addAction(a);
    }
    return w;
}

void AkcjeOkna::UstawStan(const StanAkcji &s) const {
    aZapisz->setEnabled(s.aZapisz);
    aNawiguj->setEnabled(s.aNawiguj);
    aStop->setEnabled(s.aStop);
    aZablokuj->setEnabled(s.aZablokuj);
    aZablokuj->setChecked(s.aZablokujZaznaczony);
    aPunktyEM->setEnabled(s.aPunktyEM);
    aPokazInfo->setEnabled(s.aPokazInfo);
    aZapiszJPG->setEnabled(s.aZapiszJPG);
    aDodajPunktReczny->setEnabled(s.aDodajPunktReczny);
    aArkuszZUslugi->setEnabled(s.aArkuszZUslugi);
    // A sheet command like adding a manual point: the cropped sheet is what it measures.
    aSprawdzSkale->setEnabled(s.aDodajPunktReczny);
    aEksportPDF->setEnabled(s.aEksportPDF);
    aDrukuj->setEnabled(s.aDrukuj);
}

AkcjePowiekszenia AkcjeOkna::Powiekszenie() const {
    return {aPowieksz, aPomniejsz, aDopasuj, aRzeczywisty};
}

PaskiOkna PaskiOkna::Zbuduj(QMainWindow *okno, const AkcjeOkna &a, int szerokoscAdresu) {
    PaskiOkna w;
    auto *pasek = new QToolBar(QStringLiteral("AdvPanel1"), okno);
    pasek->setObjectName(QStringLiteral("AdvPanel1"));
    pasek->setMovable(false);
    pasek->setIconSize(QSize(16, 16));
    pasek->setStyleSheet(
        QStringLiteral("QToolBar#AdvPanel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 white, stop:1 rgb(214,214,214)); border: none; spacing: 1px; }"));
    okno->addToolBar(Qt::TopToolBarArea, pasek);

    pasek->addActions({a.aNowy, a.aOtworz, a.aZapisz});
    pasek->addWidget(separator(pasek, QStringLiteral("Shape1")));

    w.AdvEdit1 = new QLineEdit(pasek);
    w.AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    w.AdvEdit1->setFixedWidth(szerokoscAdresu);
    pasek->addWidget(w.AdvEdit1);
    pasek->addWidget(new UchwytSzerokosci(w.AdvEdit1, 60, pasek));

    pasek->addAction(a.aNawiguj);
    pasek->addAction(a.aPunktRef);
    w.btnPunktRef = qobject_cast<QToolButton *>(pasek->widgetForAction(a.aPunktRef));
    w.btnPunktRef->setObjectName(QStringLiteral("btnPunktRef"));
    pasek->addActions({a.aStop, a.aZablokuj, a.aPunktyEM});
    pasek->insertAction(a.aPunktyEM, a.aArkuszZUslugi);
    pasek->addWidget(separator(pasek, QStringLiteral("Shape2")));
    pasek->addAction(a.aPokazInfo);
    pasek->addAction(a.aZapiszJPG);
    pasek->addWidget(separator(pasek, QStringLiteral("Shape3")));
    pasek->addAction(a.aOpcje);
    pasek->addAction(a.aOProgramie);
    pasek->addWidget(separator(pasek, QStringLiteral("Shape5")));

    auto *pr = new QLabel(QStringLiteral(" PR: "), pasek);
    pr->setObjectName(QStringLiteral("Label1"));
    pasek->addWidget(pr);
    w.AdvEdit2 = new QLineEdit(pasek);
    w.AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    w.AdvEdit2->setReadOnly(true);
    // Wide enough for the longest reference point text in this platform's font.
    w.AdvEdit2->setFixedWidth(PolaLiczb::szerokoscNaTekst(
        w.AdvEdit2, QStringLiteral("N 90°59'59.99\",  E 179°59'59.99\"")));
    pasek->addWidget(w.AdvEdit2);

    auto *rozpychacz = new QWidget(pasek);
    rozpychacz->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pasek->addWidget(rozpychacz);
    auto *btnQuarnel = new QToolButton(pasek);
    btnQuarnel->setObjectName(QStringLiteral("btnQUARNEL"));
    btnQuarnel->setDefaultAction(a.aQuarnel);
    btnQuarnel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnQuarnel->setAutoRaise(true);
    pasek->addWidget(btnQuarnel);

    // Tool buttons take no focus by default; with Tab the whole bar is usable without a mouse.
    for (QToolButton *b : pasek->findChildren<QToolButton *>())
        b->setFocusPolicy(Qt::TabFocus);

    // A null entry is a separator.
    auto dodaj = [okno](const QString &tytul, std::initializer_list<QAction *> akcje) {
        QMenu *m = okno->menuBar()->addMenu(tytul);
        for (QAction *a : akcje) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
    };
    dodaj(QStringLiteral("&Plik"), {a.aNowy, a.aOtworz, a.aZapisz, a.aZapiszJako, nullptr});
    QMenu *plik = okno->menuBar()->actions().constFirst()->menu();
    plik->addAction(a.aDaneObiektu);
    plik->addAction(a.aArkuszZUslugi);
    plik->addSeparator();
    plik->addAction(a.aEksportPDF);
    plik->addAction(a.aDrukuj);
    plik->addSeparator();
    w.menuOstatnie = plik->addMenu(QStringLiteral("Ostatnio otwie&rane"));
    w.menuOstatnie->setObjectName(QStringLiteral("menuOstatnie"));
    plik->addSeparator();
    plik->addAction(a.aZakoncz);
    dodaj(QStringLiteral("&Edycja"), {a.aCofnij, a.aPonow});
    dodaj(QStringLiteral("&Widok"),
          {a.aPowieksz, a.aPomniejsz, nullptr, a.aDopasuj, a.aRzeczywisty});
    dodaj(QStringLiteral("Pu&nkty"), {a.aPunktyEM, a.aAnteny, nullptr, a.aPokazInfo, a.aZapiszJPG});
    dodaj(QStringLiteral("&Ustawienia"), {a.aOpcje});
    dodaj(QStringLiteral("Pomo&c"), {a.aOProgramie, a.aQuarnel});
    return w;
}
