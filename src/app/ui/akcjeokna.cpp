#include "akcjeokna.h"

#include "widgets/ikony.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QWidget>

AkcjeOkna AkcjeOkna::Utworz(QWidget *okno) {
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
        {&AkcjeOkna::aNowy, "aNowy", "Plik", "Nowy", "Nowy", "document-new", "N", niebieski,
         QKeySequence(Qt::CTRL | Qt::Key_N)},
        {&AkcjeOkna::aOtworz, "aOtworz", "Plik", "Otwórz", "Otwórz", "document-open", "O",
         niebieski, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {&AkcjeOkna::aZapisz, "aZapisz", "Plik", "Zapisz", "Zapisz", "document-save", "Z",
         niebieski, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {&AkcjeOkna::aZapiszJako, "aZapiszJako", "Plik", "Zapisz jako...", "Zapisz jako...",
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
         "Punkty EM",
         "Punkty EM",
         "view-list-details",
         "EM",
         czerwony,
         {}},
        {&AkcjeOkna::aPokazInfo,
         "aPokazInfo",
         "Punkty",
         "Pokazuj info punktu",
         "Pokazuj info punktu (po kliknięciu mapy)",
         "dialog-information",
         "i",
         niebieski,
         {}},
        {&AkcjeOkna::aZapiszJPG,
         "aZapiszJPG",
         "Punkty",
         "Zapisz do JPG",
         "Zapisz do JPG",
         "image-x-generic",
         "JPG",
         zielony,
         {}},
        {&AkcjeOkna::aDodajPunktReczny,
         "aDodajPunktReczny",
         "Punkty",
         "Dodaj punkt ręczny",
         "Dodaj punkt ręczny",
         "list-add",
         "+",
         czerwony,
         {}},
        {&AkcjeOkna::aPokazWspPunktu,
         "aPokazWspPunktu",
         "Punkty",
         "Pokaż współrzędne punktu",
         "",
         "dialog-information",
         "i",
         niebieski,
         {}},
        {&AkcjeOkna::aKopiujWspolrzedne,
         "aKopiujWspolrzedne",
         "Punkty",
         "Kopiuj współrzędne (stopnie dziesiętne)",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&AkcjeOkna::aKopiujWspolrzedneDMS,
         "aKopiujWspolrzedneDMS",
         "Punkty",
         "Kopiuj współrzędne (stopnie, minuty, sekundy)",
         "",
         "edit-copy",
         "C",
         niebieski,
         {}},
        {&AkcjeOkna::aSprawdzSkale,
         "aSprawdzSkale",
         "Punkty",
         "Sprawdź skalę",
         "Sprawdź skalę arkusza na dwóch miejscach o znanych współrzędnych",
         "zoom-fit-best",
         "S",
         niebieski,
         {}},
        {&AkcjeOkna::aOpcje,
         "aOpcje",
         "Ustawienia",
         "Opcje",
         "Opcje",
         "preferences-system",
         "⚙",
         szary,
         {}},
        {&AkcjeOkna::aOProgramie,
         "aOProgramie",
         "Pomoc",
         "O programie",
         "O programie",
         "help-about",
         "?",
         szary,
         {}},
        {&AkcjeOkna::aQuarnel,
         "aQuarnel",
         "Pomoc",
         "Programy na zamówienie",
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
        a->setToolTip(o.podpowiedz.isEmpty() ? o.napis : o.podpowiedz);
        a->setStatusTip(o.podpowiedz);
        a->setShortcut(o.skrot);
        okno->addAction(a);
        w.*o.pole = a;
    }
    w.aZablokuj->setCheckable(true);
    w.aPokazInfo->setCheckable(true);
    w.aPokazInfo->setChecked(true);
    w.aArkuszZUslugi =
        new QAction(Ikona(QStringLiteral("image-x-generic"), QStringLiteral("▤"), zielony),
                    QStringLiteral("Arkusz z usługi mapowej"), okno);
    w.aArkuszZUslugi->setObjectName(QStringLiteral("aArkuszZUslugi"));
    w.aArkuszZUslugi->setProperty("kategoria", QStringLiteral("Plik"));
    okno->addAction(w.aArkuszZUslugi);

    w.aKlawiszESC = new QAction(QStringLiteral("aKlawiszESC"), okno);
    w.aKlawiszESC->setObjectName(QStringLiteral("aKlawiszESC"));
    w.aKlawiszESC->setShortcut(QKeySequence(Qt::Key_Escape));
    w.aKlawiszESC->setShortcutContext(Qt::WindowShortcut);
    okno->addAction(w.aKlawiszESC);
    w.aZakoncz = new QAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                             QStringLiteral("Zakończ"), okno);
    w.aZakoncz->setObjectName(QStringLiteral("aZakoncz"));
    w.aZakoncz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    w.aZakoncz->setMenuRole(QAction::QuitRole);
    okno->addAction(w.aZakoncz);
    w.aMenuF10 = new QAction(QStringLiteral("aMenuF10"), okno);
    w.aMenuF10->setObjectName(QStringLiteral("aMenuF10"));
    w.aMenuF10->setShortcut(QKeySequence(Qt::Key_F10));
    okno->addAction(w.aMenuF10);
    return w;
}
