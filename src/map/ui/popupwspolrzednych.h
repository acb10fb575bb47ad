#pragma once

#include "geo/punkt.h"
#include "geo/ukladypl.h"

#include <QFrame>
#include <optional>

class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QSpinBox;

// The pop-up of "Punkt Referencyjny": the reference point and the zoom. The point is typed in
// degrees, minutes and seconds (stepped with the arrow keys) or, by the choice of system, as x
// and y in PL-1992 or in PL-2000 in the project's zone. Enter or its button "Nawiguj" asks for
// them to be applied (x and y only when they name a point of the system's area of Poland; why
// not is said in the pop-up); Escape puts back what it was last given to show and closes it.
class PopupWspolrzednych : public QFrame {
    Q_OBJECT
public:
    PopupWspolrzednych(const QIcon &ikonaNawiguj, QWidget *parent);

    // The values to show (the document's) and the project's PL-2000 zone: also what Escape goes
    // back to.
    void Pokaz(const TWspolrzedna &n, const TWspolrzedna &e, int zoom, int strefaPL2000);
    // Opens with its upper left corner at `lewyGorny` (screen), the first box selected.
    void Otworz(QPoint lewyGorny);
    // An empty table has no zoom at all: the box then holds 0 only.
    void UstawZakresZoom(int minimum, int maksimum);

    // In degrees: the values as typed. With x and y: the point the last "Nawiguj" converted them
    // to (x and y not applied may not name a point at all), else the one last shown.
    TWspolrzedna N() const;
    TWspolrzedna E() const;
    // The zoom as brought into range.
    int Zoom() const;

signals:
    // The values are to be applied; `poprawkaZoomu` says how a zoom typed outside the table was
    // brought into it (empty when it was not).
    void nawiguj(const QString &poprawkaZoomu);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // x and y as typed, the point they name and that point as the document stores it (seconds
    // rounded to hundredths, up to 0.18 m away): shown again as typed while the document's point is
    // the one they gave, as a conversion of the stored seconds would not be.
    struct WpisSiatki {
        UkladPL Uklad = UkladPL::PL1992;
        int Strefa = 0;
        double X = 0;
        double Y = 0;
        StopnieGeo Stopnie;
        TWspolrzedna N;
        TWspolrzedna E;
    };
    struct OdczytSiatki {
        std::optional<WpisSiatki> Wpis;
        QString Powod; // why the boxes name no point of the system's area, in Polish
    };

    void zastosuj();
    // The system of the combo box: none for degrees.
    std::optional<UkladPL> ukladSiatki(int indeks) const;
    void zmienUklad(int indeks);
    // The point in the boxes of the system chosen, shown in another one.
    void pokazWUkladzie(int indeks, const TWspolrzedna &n, const TWspolrzedna &e);
    void pokazSiatke(UkladPL uklad, const TWspolrzedna &n, const TWspolrzedna &e);
    OdczytSiatki odczytajSiatke(UkladPL uklad) const;
    // x and y still as shown for a point: that point itself, not a conversion of their
    // hundredths of a metre back.
    bool siatkaJakPokazana() const;
    void pokazPowod(const QString &powod);

    QComboBox *cbUklad = nullptr;
    QWidget *wierszeStopni[4] = {}; // the labels and panels of degrees
    QWidget *wierszeSiatki[4] = {}; // the labels and boxes of x and y
    QLineEdit *AdvEdit3 = nullptr;  // latitude degrees, minutes, seconds
    QLineEdit *AdvEdit4 = nullptr;
    QLineEdit *AdvEdit5 = nullptr;
    QLineEdit *AdvEdit6 = nullptr; // longitude degrees, minutes, seconds
    QLineEdit *AdvEdit7 = nullptr;
    QLineEdit *AdvEdit8 = nullptr;
    QLineEdit *edX = nullptr;         // north, metres
    QLineEdit *edY = nullptr;         // east, metres
    QSpinBox *AdvSpinEdit1 = nullptr; // zoom
    QLabel *lblPowod = nullptr;
    int m_uklad = 0; // the combo box's index the boxes show
    TWspolrzedna m_n;
    TWspolrzedna m_e;
    int m_zoom = 0;
    int m_strefa = kStrefaPL2000Min;
    // The point N() and E() give while x and y are shown.
    TWspolrzedna m_wynikN;
    TWspolrzedna m_wynikE;
    // The x and y shown, and the point they were shown for.
    QString m_pokazanyX;
    QString m_pokazanyY;
    TWspolrzedna m_pokazanyN;
    TWspolrzedna m_pokazanyE;
    // The x and y last applied, and those left for another system without being applied.
    std::optional<WpisSiatki> m_zastosowany;
    std::optional<WpisSiatki> m_roboczy;
};
