#pragma once

struct AkcjePowiekszenia;
struct StanAkcji;
class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QToolButton;
class QUndoStack;
class QWidget;

// The main window's actions: each with its name as objectName (tests and tools find it by that),
// its text, tool tip, icon (the desktop's theme, or the program's own drawn one) and shortcut.
// Made once, as children of the window, which connects them to its commands.
struct AkcjeOkna {
    QAction *aNowy = nullptr;
    QAction *aOtworz = nullptr;
    QAction *aZapisz = nullptr;
    QAction *aZapiszJako = nullptr;
    QAction *aArkuszZUslugi = nullptr; // "Arkusz z usługi mapowej"
    QAction *aDaneObiektu = nullptr;   // the site and report data of the project
    QAction *aEksportPDF = nullptr;    // the print-ready pages into a PDF file
    QAction *aDrukuj = nullptr;        // the same pages through the print preview
    QAction *aNawiguj = nullptr;
    QAction *aPunktRef = nullptr;
    QAction *aStop = nullptr;
    QAction *aZablokuj = nullptr;
    QAction *aPrzytnij = nullptr;
    QAction *aPunktyEM = nullptr;
    QAction *aAnteny = nullptr; // the site's antennas, what the estimate comes from
    QAction *aPokazInfo = nullptr;
    QAction *aZapiszJPG = nullptr;
    QAction *aDodajPunktReczny = nullptr;
    QAction *aPokazWspPunktu = nullptr;
    QAction *aKopiujWspolrzedne = nullptr;
    QAction *aKopiujWspolrzedneDMS = nullptr;
    QAction *aKopiujWspolrzedneUkladow = nullptr; // PL-1992 and PL-2000, a line each
    QAction *aSprawdzSkale = nullptr;
    QAction *aOpcje = nullptr;
    QAction *aOProgramie = nullptr;
    QAction *aQuarnel = nullptr;
    QAction *aKlawiszESC = nullptr;
    QAction *aZakoncz = nullptr;
    QAction *aMenuF10 = nullptr; // opens the menu bar, as in other desktop programs
    // Undo and redo of the points' history, also of a point added on the sheet.
    QAction *aCofnij = nullptr;
    QAction *aPonow = nullptr;
    // The sheet view's zoom ("Widok"), which the sheet area runs.
    QAction *aPowieksz = nullptr;
    QAction *aPomniejsz = nullptr;
    QAction *aDopasuj = nullptr;
    QAction *aRzeczywisty = nullptr; // "100 %"
    AkcjePowiekszenia Powiekszenie() const;
    // The enabled and checked states of `s` on the actions ("Punkt Referencyjny" also waits for
    // its pop-up, which the window knows).
    void UstawStan(const StanAkcji &s) const;

    // The actions of `okno`, added to it so that their shortcuts work in the whole window;
    // `historia` is the points' undo history.
    static AkcjeOkna Utworz(QWidget *okno, QUndoStack &historia);
};

// The tool bar and the menus of the main window with its actions, and the widgets of them that
// the window works with.
struct PaskiOkna {
    QLineEdit *AdvEdit1 = nullptr; // address, `szerokoscAdresu` wide; a handle beside sets it
    QLineEdit *AdvEdit2 = nullptr; // reference coordinates, read-only
    QToolButton *btnPunktRef = nullptr;
    QMenu *menuOstatnie = nullptr; // "Ostatnio otwierane", filled when it opens

    static PaskiOkna Zbuduj(QMainWindow *okno, const AkcjeOkna &a, int szerokoscAdresu);
};
