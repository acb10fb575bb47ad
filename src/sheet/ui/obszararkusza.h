#pragma once

#include "sheet/ramka.h"
#include "sheet/widokarkusza.h"

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QScrollArea>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QPushButton;

// The window's commands of the sheet view's zoom, which the sheet area runs and enables while it is
// in view: "Powiększ", "Pomniejsz", "Dopasuj", "100 %".
struct AkcjePowiekszenia {
    QAction *Powieksz = nullptr;
    QAction *Pomniejsz = nullptr;
    QAction *Dopasuj = nullptr;
    QAction *Rzeczywisty = nullptr;
};

// The sheet area: the displayed sheet (`Image1`) inside a scrolling area, centred when it is
// smaller, and in stage 1 the crop frame over it. It turns the pointer into the sheet's commands:
// right-drag scrolling, the pop-up menu request (also from the keyboard: the Menu key and
// Shift+F10 while the sheet has the focus), the info request, frame edge drags. The view zooms
// (Ctrl+wheel, the zoom commands): a view setting, the picture and every position the commands get
// stay in picture pixels. What the commands do is the main window's.
class ObszarArkusza : public QScrollArea {
    Q_OBJECT
public:
    explicit ObszarArkusza(QWidget *parent = nullptr);
    ~ObszarArkusza() override;

    // The picture shown; the sheet takes its size.
    void pokazObraz(const QImage &obraz);
    // Draws the picture shown anew: `rysuj` gets the picture the sheet holds, to draw over in
    // place (a render of the same size then needs no new memory) or to replace. The sheet takes
    // its size.
    void przerysujObraz(const std::function<void(QImage &)> &rysuj);
    const QImage &pokazanyObraz() const { return m_obraz; }
    QWidget *Image1() const { return m_image1; }

    // The crop frame, shown in stage 1 at the margins it is given: they come checked against
    // the picture (MarginesyRamki), and a drag only offers new ones (marginesyZmienione). When the
    // frame goes while the sheet stays in view (the crop), the sheet takes the keyboard focus: the
    // crop button that had it is gone.
    void pokazRamke(bool widoczna);
    bool ramkaWidoczna() const;
    const QMargins &Marginesy() const { return m_marginesy; }
    void ustawMarginesy(const QMargins &m);
    QPushButton *btnPrzytnij() const { return m_przytnij; }
    QWidget *Shape4() const { return m_shape4; }

    void UlozArkusz();
    void UlozRamke();

    // The spot the sheet's commands work on (picture coordinates): the last pointer position on
    // the sheet, or, while the pointer has not been on this sheet, its reference pixel (the centre
    // unless told otherwise). The screen point of the last press, or of the keyboard menu.
    QPoint OstatniPunkt() const;
    bool MaPunktWskaznika() const { return m_punkt.has_value(); }
    QPoint PunktKlikniecia() const { return m_punktKlikniecia; }
    // A new sheet in the area: its reference pixel; the pointer's spot on the sheet before is
    // forgotten.
    void ustawOdniesienie(QPoint piksel);

    // The view's zoom, SkalaWidoku::Min to Max. A change keeps the picture's point under
    // `kotwica` (viewport coordinates; the viewport's centre when none) where it is.
    double Powiekszenie() const { return m_skala.Z; }
    void ustawPowiekszenie(double z, std::optional<QPoint> kotwica = std::nullopt);
    void Powieksz();
    void Pomniejsz();
    void Dopasuj();
    void Rzeczywisty();
    void ustawAkcjePowiekszenia(const AkcjePowiekszenia &a);
    bool Przeciaganie() const { return m_przeciaganie; }

    // A right press starts a drag of the sheet once the pointer is farther than this from the
    // press point.
    static constexpr int ProgPrzeciagania = 5;

    // The point info balloon: a tool tip window beside the screen point `klik` (MiejsceDymka),
    // kept on the screen. It goes at the next press on the sheet, when the pointer leaves the
    // sheet, on a scroll and when the area changes size or is hidden; what else hides it is the
    // main window's (ukryjDymek).
    QLabel *BalloonHint1() const { return m_dymek; }
    void pokazDymek(const QString &tekst, QPoint klik);
    void ukryjDymek();

signals:
    void nacisnietyLewy();                  // a left press on the sheet
    void nacisnietyInny();                  // any other press
    void menuZadane(QPoint ekran);          // a right click without a drag
    void opuszczony();                      // the pointer really left the sheet
    void marginesyZmienione(QMargins nowe); // an edge of the frame was dragged there
    void przewiniety();                     // the sheet scrolled or the area changed size
    void powiekszenieZmienione(double z);   // the view's zoom

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    bool zdarzenieObrazu(QEvent *e);
    bool zdarzenieRamki(QEvent *e);
    void przewin(QPoint o);
    bool wskaznikNadObrazem() const;
    void menuZKlawiatury();
    // The picture pixel under a point of the frame (frame coordinates).
    QPoint naObrazieZRamki(QPoint p) const;
    void odswiezAkcjePowiekszenia();

    QWidget *m_tresc = nullptr;
    QWidget *m_image1 = nullptr;
    QWidget *m_shape4 = nullptr;
    QWidget *m_pasy[4] = {};
    QLabel *m_image2 = nullptr;
    QPushButton *m_przytnij = nullptr;
    QLabel *m_dymek = nullptr; // a window of its own, deleted with the sheet area
    QImage m_obraz;
    SkalaWidoku m_skala;
    AkcjePowiekszenia m_akcje;
    QMargins m_marginesy;
    std::optional<QPoint> m_punkt;       // the pointer's spot, picture pixels
    std::optional<QPoint> m_odniesienie; // the reference pixel, picture pixels
    QPoint m_kotwica; // the press point of a drag, in the pressed widget's coordinates
    QPoint m_punktKlikniecia;
    bool m_przeciaganie = false;
    int m_kolko = 0; // wheel turn with Ctrl not yet making a whole step
    // An edge drag of the frame, picture pixels: the grab point from the frame's top left corner,
    // and the frame's right and bottom edges from it.
    int m_strefa = 0;
    QPoint m_chwyt;
    int m_odPrawej = 0;
    int m_odDolu = 0;
};
