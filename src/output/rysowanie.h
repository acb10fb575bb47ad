#pragma once

#include "antennas/antena.h"
#include "antennas/prognoza.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

class Dokument;
class QPainter;
class SladRysunku;

// The three marker pictures, drawn at their own size: the arrowhead (pointing up, rotated by the
// azimuth), the reference point and the measurement point. A picture that is missing or unreadable
// stays null: it is drawn as nothing and counts as 0 × 0.
struct ZnacznikiArkusza {
    QImage Grot;
    QImage PunktReferenc;
    QImage PunktPomiar;

    // "Grot.png", "PunktReferenc.png", "PunktPomiar.png" in `folder` (ending in "/").
    static ZnacznikiArkusza wczytaj(const QString &folder);
};

// What the sheet shows of the project's antennas beside its points (the settings' [Anteny]):
// each antenna's azimuth as a sector line from the reference point to the sheet's edge with its
// label (EtykietaAnteny), and the maximum of the predicted field along it as a marker with its E;
// a legend lists the sectors and says what the maxima are (OpisPrognozy). Nothing of it is drawn
// while both are off or there are no antennas: the sheet is then drawn as without it.
struct AntenyArkusza {
    bool Sektory = false;
    bool Maksima = false;
    QList<Antena> Anteny;
    // MaksimumNaAzymucie of the site on each antenna's azimuth, in the antennas' order: searched
    // once when the antennas change (Wylicz), never per render.
    QList<MaksimumPrognozy> MaksimaAnten;

    bool puste() const { return Anteny.isEmpty() || (!Sektory && !Maksima); }
    // The maxima of the site's antennas, one per antenna on its azimuth.
    static QList<MaksimumPrognozy> Wylicz(const Instalacja &instalacja);
};

// "1,09 V/m": a maximum's E as the sheet labels it.
QString TekstMaksimum(double e);

// The end of one ray on the sheet, where its label goes: the arrowhead's centre, or the bar of a
// ray stopped at the sheet's edge. In double: an end off the sheet stays on its ray's side.
struct TPunktAzymut {
    double X = 0;
    double Y = 0;
    qint32 Azymut = 0;
};

// Sheet pixels of a position in decimal degrees: the reference point (φ0, λ0) at the centre
// (W div 2, H div 2), `skala` pixels per degree of latitude, 0.5825441998908719 of that per degree
// of longitude whatever the latitude; cut toward zero.
QPoint RzutArkusza(float fi, float lambda, float fi0, float lambda0, qint32 skala, QSize arkusz);

// Draws the annotated sheet of the document (its picture, rays, arrowheads, reference marker,
// numbered point markers and azimuth labels) onto `p`, whose device has the picture's size. A ray
// whose farthest point lies off the sheet stops just inside the sheet's edge with a short bar
// across it, and its label stands there.
// Returns the number of point markers drawn (LicznikPunktow). Without a scale for the document's
// zoom only the picture and the reference marker are drawn.
// With `anteny`, what it asks for of the antennas over the rest.
int RysujArkusz(QPainter &p, const Dokument &dokument, const ZnacznikiArkusza &znaczniki,
                const AntenyArkusza *anteny = nullptr);
// The same into `cel`, a picture the caller keeps between renders: it is drawn over in place when
// it has the sheet's size and nothing else shares it, and replaced by a new one otherwise. A null
// sheet leaves it null. With `slad`, kept beside `cel`, a render of the same sheet puts back only
// what the last one drew over. Returns LicznikPunktow.
int RysujArkusz(const Dokument &dokument, const ZnacznikiArkusza &znaczniki, QImage &cel,
                SladRysunku *slad = nullptr, const AntenyArkusza *anteny = nullptr);
// The same into a new picture of the sheet's size.
QImage RysujArkusz(const Dokument &dokument, const ZnacznikiArkusza &znaczniki,
                   const AntenyArkusza *anteny = nullptr);
// What RysujArkusz draws over the picture (rays, arrowheads, markers, numbers, labels) without
// the picture, onto `p` whose coordinates are the sheet's pixels under any transform and whose
// device may be a vector one (lines stay lines, texts stay texts). Texts are as large in sheet
// pixels as on the drawn sheet, whatever the device's resolution. Returns LicznikPunktow.
int RysujNaArkuszu(QPainter &p, const Dokument &dokument, const ZnacznikiArkusza &znaczniki,
                   const AntenyArkusza *anteny = nullptr);
// Where a spot `dystans` metres from the reference point along `azymut` degrees lies on the
// sheet (not rounded); the reference pixel itself without a scale.
QPointF PikselNaAzymucie(const Dokument &dokument, double azymut, double dystans);

// How many of the point markers that RysujArkusz places fall off the sheet (their centre outside
// the picture); 0 without a scale for the document's zoom, when nothing is placed.
int PunktyPozaArkuszem(const Dokument &dokument);
// That number for the status bar ("3 punkty poza arkuszem"); empty for none.
QString TekstPozaArkuszem(int liczba);

// A copy of a fresh capture with a black one-pixel frame along its outermost pixels; the capture
// itself stays as it was.
QImage ObramujZrzut(const QImage &obraz);
