#pragma once

#include "geo/geodezja.h"
#include "map/projekcjaarkusza.h"
#include "points/modelpunktow.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>

class Konfiguracja;

// The open project: its file, map address, reference point, zoom, sheet stage, points and sheet
// picture. One document at a time; the windows, the project reader and writer and the batch
// commands all work on this one object. Fields without a signal are plain members; the others
// change through their setters, which tell the windows.
class Dokument : public QObject {
    Q_OBJECT
public:
    explicit Dokument(const Konfiguracja &konfiguracja, QObject *parent = nullptr);
    ~Dokument() override;

    // The file name of a document that has no file yet.
    static QString nowy() { return QStringLiteral("Nowy"); }

    const Konfiguracja &konfiguracja() const { return m_konfiguracja; }

    QString WzorURL;     // map address template
    QString MapaURL;     // the address the sheet was taken from
    TWspolrzedna WspolN; // reference point
    TWspolrzedna WspolE;
    int Zoom = 0;
    int Precyzja = 0; // decimals of decimal-degree texts: they follow the zoom (UstawZoom)

    // The zoom with the precision the map-scale table gives it.
    void UstawZoom(int zoom);

    // How the sheet was made (projection, tile size, pixel ratio, reference pixel): set with the
    // picture by the sheet's stages and the project reader.
    OpisArkusza Georeferencja;
    // Pixels <-> coordinates on the sheet picture: Web Mercator where the sheet records it, the
    // map-scale table at the document's zoom otherwise; the reference pixel is the recorded one
    // or the picture's centre.
    ProjekcjaArkusza Projekcja() const;

    // The file's path; "Nowy" for a document that has none.
    const QString &NazwaPliku() const { return m_nazwaPliku; }
    // Whether the document was opened from or saved to a file.
    bool MaPlik() const { return m_maPlik; }
    void UstawPlik(const QString &sciezka);

    // 0 live map, 1 locked capture with the crop frame, 2 cropped sheet. The stage changes with
    // the sheet (UstawArkusz) through the transitions of sheet/etapyarkusza.h.
    int Etap() const { return m_etap; }
    // A capture of the map is under way: the stage is 1 already, the picture not yet there.
    bool ZrzutWToku() const { return m_zrzutWToku; }

    // Changed: marked so (OznaczZmiany), or the points are not where the undo history was when
    // the document was last opened or saved. Undoing the points back to that step clears it,
    // unless something else was changed too.
    bool Zmiany() const { return m_zmiany || !m_punkty.Cofanie().isClean(); }
    // false: the document is as its file holds it, the points' present step included.
    void UstawZmiany(bool zmiany);
    void OznaczZmiany() { UstawZmiany(true); }

    // The sheet as captured and cropped, without drawings: what the project file stores.
    const QImage &ObrazArkusza() const { return m_obraz; }
    // In stage 1 the picture the crop frame lies on and the crop cuts: a fresh capture with its
    // black outline, or an opened project's picture as stored. Otherwise ObrazArkusza.
    const QImage &ObrazRamki() const { return m_obrazRamki.isNull() ? m_obraz : m_obrazRamki; }

    // The one place where the sheet changes: stage, picture, the picture under the frame (empty:
    // the picture itself) and whether a capture is under way, then one arkuszZmieniony. The
    // stage is kept to 0..2.
    void UstawArkusz(int etap, const QImage &obraz, const QImage &obrazRamki = {},
                     bool zrzutWToku = false);
    // As UstawArkusz with no capture under way, for a picture decoded from these PNG bytes: they
    // become the picture's bytes as they are.
    void UstawArkuszZPNG(int etap, const QImage &obraz, const QByteArray &png);

    // The sheet picture (ObrazArkusza) as PNG bytes, what the project file stores: the bytes it
    // was opened from, or an encoding started on a thread of its own when a new picture was set
    // (a capture, a crop), so that a save rarely waits and never encodes an unchanged picture.
    // Empty bytes for no picture, one too large for a project, or a failed encoding.
    QFuture<QByteArray> PNGArkusza() const { return m_png; }

    ModelPunktow &Punkty() { return m_punkty; }
    const ModelPunktow &Punkty() const { return m_punkty; }

    // Resets everything to a new document made from the configuration's defaults, unchanged.
    void NowyProjekt();

    Odniesienie odniesienie() const;
    // "N 52°0'0.00\",  E 20°0'0.00\"": the reference point as the tool bar and the points window
    // show it.
    QString TekstWspolrzednych() const;

signals:
    void zmianyZmienione(bool zmiany);
    void nazwaPlikuZmieniona(const QString &nazwa);
    // The stage, the picture or the capture state changed: the view shows the sheet anew.
    void arkuszZmieniony();

private:
    const Konfiguracja &m_konfiguracja;
    QString m_nazwaPliku = nowy();
    bool m_maPlik = false;
    int m_etap = 0;
    bool m_zrzutWToku = false;
    bool m_zmiany = false;         // changed other than through the points' history
    bool m_pokazaneZmiany = false; // Zmiany as zmianyZmienione last told it
    void odswiezZmiany();
    QImage m_obraz;
    QImage m_obrazRamki;
    // The bytes follow the picture: every change of it drops them and starts anew.
    void nowePNG(const QImage &obraz, const QByteArray *png);
    QFuture<QByteArray> m_png;
    std::shared_ptr<std::atomic_bool> m_przerwijPNG;
    QThreadPool m_kodowanie; // one thread; its destructor waits for an encoding under way
    ModelPunktow m_punkty;
};
