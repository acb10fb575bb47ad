#pragma once

#include "geo/punkt.h"

#include <QFrame>

class QIcon;
class QLineEdit;
class QSpinBox;

// The pop-up of "Punkt Referencyjny": the reference point in degrees, minutes and seconds and the
// zoom, stepped with the arrow keys; Enter or its button "Nawiguj" asks for them to be applied,
// Escape puts back what it was last given to show and closes it.
class PopupWspolrzednych : public QFrame {
    Q_OBJECT
public:
    PopupWspolrzednych(const QIcon &ikonaNawiguj, QWidget *parent);

    // The values to show (the document's): also what Escape goes back to.
    void Pokaz(const TWspolrzedna &n, const TWspolrzedna &e, int zoom);
    // Opens with its upper left corner at `lewyGorny` (screen), the latitude degrees selected.
    void Otworz(QPoint lewyGorny);
    // An empty table has no zoom at all: the box then holds 0 only.
    void UstawZakresZoom(int minimum, int maksimum);

    // The values as typed; the zoom as brought into range.
    TWspolrzedna N() const;
    TWspolrzedna E() const;
    int Zoom() const;

signals:
    // The values are to be applied; `poprawkaZoomu` says how a zoom typed outside the table was
    // brought into it (empty when it was not).
    void nawiguj(const QString &poprawkaZoomu);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void zastosuj();

    QLineEdit *AdvEdit3 = nullptr; // latitude degrees, minutes, seconds
    QLineEdit *AdvEdit4 = nullptr;
    QLineEdit *AdvEdit5 = nullptr;
    QLineEdit *AdvEdit6 = nullptr; // longitude degrees, minutes, seconds
    QLineEdit *AdvEdit7 = nullptr;
    QLineEdit *AdvEdit8 = nullptr;
    QSpinBox *AdvSpinEdit1 = nullptr; // zoom
    TWspolrzedna m_n;
    TWspolrzedna m_e;
    int m_zoom = 0;
};
