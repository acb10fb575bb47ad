#pragma once

#include "antennas/antena.h"
#include "daneobiektu.h"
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

    // Where the document lies: the map address template, the address the sheet was taken from,
    // the reference point, the zoom and the decimals of decimal-degree texts, which have no
    // setter of their own: they follow the zoom. Each setter that changes its value emits the
    // value's own signal and then polozenieZmienione, with the new value already in place; one
    // that changes nothing emits nothing. The coordinates are returned by value, so that passing
    // them back to UstawWspolrzedne (swapped, say) cannot overwrite one before it is read.
    const QString &WzorURL() const { return m_wzorURL; }
    const QString &MapaURL() const { return m_mapaURL; }
    TWspolrzedna WspolN() const { return m_wspolN; }
    TWspolrzedna WspolE() const { return m_wspolE; }
    int Zoom() const { return m_zoom; }
    int Precyzja() const { return m_precyzja; }
    // The live map's address built from the template, the reference point and the zoom: the
    // address the map is confirmed at.
    QString AdresMapy() const;

    void UstawWspolrzedne(const TWspolrzedna &n, const TWspolrzedna &e);
    // The zoom with the precision the map-scale table gives it: zoomZmieniony also when only the
    // precision changes, for a table changed since.
    void UstawZoom(int zoom);
    void UstawWzorURL(const QString &wzor);
    void UstawMapaURL(const QString &adres);

    // While one lives (nested ones included), the setters above hold polozenieZmienione back;
    // once the last is gone it comes once: if a value changed meanwhile, or always when one was
    // made with zawsze (a new or opened document, which the windows show whole again). The
    // values' own signals are not held back.
    class ZmianaPolozenia {
    public:
        explicit ZmianaPolozenia(Dokument &dokument, bool zawsze = false);
        ~ZmianaPolozenia();
        Q_DISABLE_COPY_MOVE(ZmianaPolozenia)

    private:
        Dokument &m_dokument;
    };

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

    // Resets everything to a new document made from the configuration's defaults, unchanged:
    // one polozenieZmienione at the end, whatever changed.
    void NowyProjekt();

    // The project's own choices of geodesy, kept in its file (written only when set):
    // - the exact WGS84 geodesy for computed points and distances (Geodezja=WGS84; a new document
    //   takes the settings' choice);
    // - a fixed PL-2000 zone 5..8 (StrefaPL2000), 0 when the zone follows the reference point's
    //   longitude.
    // Each setter that changes its value emits ukladZmieniony.
    bool GeodezjaWGS84() const { return m_geodezjaWGS84; }
    void UstawGeodezjeWGS84(bool wgs84);
    int StrefaPL2000Ustalona() const { return m_strefaPL2000; }
    void UstawStrefePL2000(int strefa); // 0, or a zone 5..8; anything else reads as 0
    // The zone all of the project's points use: the fixed one, or the reference point's.
    int StrefaPL2000() const;

    // The site and report data ([Obiekt]). A new document holds the laboratory's fields of the
    // settings only as a proposal: Obiekt() shows them, but they are not the document's own until
    // the user confirms them (UstawObiekt), so an untouched new project is not changed and its
    // file gets no [Obiekt]. ObiektDoZapisu() is what the file holds: nothing while it is only
    // the proposal. The setter emits obiektZmieniony when it changes Obiekt() or confirms it.
    const DaneObiektu &Obiekt() const { return m_obiekt; }
    DaneObiektu ObiektDoZapisu() const { return m_obiektZUstawien ? DaneObiektu() : m_obiekt; }
    bool ObiektZUstawien() const { return m_obiektZUstawien; }
    void UstawObiekt(const DaneObiektu &obiekt);

    // The site's antennas ([Anteny]), what the predicted field and the sector lines come from.
    // The setter emits antenyZmienione when they change; as with UstawObiekt, the command that
    // changes them marks the document.
    const Instalacja &Anteny() const { return m_anteny; }
    void UstawAnteny(const Instalacja &anteny);

    Odniesienie odniesienie() const;
    // "N 52°0'0.00\",  E 20°0'0.00\"": the reference point as the tool bar and the points window
    // show it.
    QString TekstWspolrzednych() const;

signals:
    void zmianyZmienione(bool zmiany);
    void nazwaPlikuZmieniona(const QString &nazwa);
    // The stage, the picture or the capture state changed: the view shows the sheet anew.
    void arkuszZmieniony();
    void wspolrzedneZmienione();
    void zoomZmieniony(); // the zoom or its precision
    void wzorURLZmieniony();
    void mapaURLZmieniona();
    // After any of the four above, or once for a group of them (ZmianaPolozenia): the windows
    // show the reference point, the zoom and the address anew.
    void polozenieZmienione();
    // The geodesy or the PL-2000 zone changed (not when the zone follows a moved reference
    // point: polozenieZmienione says that).
    void ukladZmieniony();
    void obiektZmieniony();
    void antenyZmienione();

private:
    Instalacja m_anteny;
    DaneObiektu m_obiekt;
    bool m_obiektZUstawien = false; // m_obiekt is the settings' proposal, not yet confirmed
    bool m_geodezjaWGS84 = false;
    int m_strefaPL2000 = 0;
    const Konfiguracja &m_konfiguracja;
    QString m_wzorURL;
    QString m_mapaURL;
    TWspolrzedna m_wspolN;
    TWspolrzedna m_wspolE;
    int m_zoom = 0;
    int m_precyzja = 0;
    int m_grupyPolozenia = 0;       // ZmianaPolozenia alive
    bool m_polozenieCzeka = false;  // polozenieZmienione held back by them
    void polozenieZmienioneTeraz(); // emits it, or leaves it to the last group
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
