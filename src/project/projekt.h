#pragma once

#include "antennas/antena.h"
#include "daneobiektu.h"
#include "geo/geodezja.h"
#include "map/projekcjaarkusza.h"
#include "points/modelpunktow.h"
#include "shell/blad.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class Dokument;
class IniFile;
class Konfiguracja;

// The project file (.velm): an INI text with sections "Dane", "Punkty" and "Mapa", the sheet
// picture as upper-case hexadecimal PNG pieces "PNG1", "PNG2", ... of 1023 bytes. The windows and
// the batch commands both read and write through these functions.

inline constexpr const char *MiejsceOdczytu = "U1.OP.439";
inline constexpr const char *MiejsceZapisu = "U1.OP.473";
inline constexpr const char *MiejsceBrakuObrazu = "U1.WOZP.570";

// Bytes of one piece of the picture, and the largest picture a project may hold: a sheet from a
// map service of up to 8000 × 8000. A header claiming more is refused before anything is
// allocated for it, and a larger picture is refused before it is saved, so that every sheet the
// program saves opens again.
inline constexpr int BajtowNaKlucz = 1023;
inline constexpr int MaksBokObrazu = 32767;
inline constexpr qint64 MaksPikseliObrazu = 8000LL * 8000;
// The image reader's own allocation limit in megabytes, for MaksPikseliObrazu pixels of 4 bytes
// (Qt's default of 128 MB stops at about 33.5 Mpx).
inline constexpr int MaksMBObrazu = int((MaksPikseliObrazu * 4 + (1 << 20) - 1) >> 20);

// The largest file read as a project. The largest project the program writes holds an 8000 × 8000
// sheet: at most about 200 MB of PNG, twice that as hexadecimal text. Anything far larger (a disk
// image opened by mistake) is refused by its size before a byte of it is read.
inline constexpr qint64 MaksBajtowProjektu = qint64(1) << 30;

// Whether a picture of this size may be held in a project.
bool CzyRozmiarObrazu(QSize rozmiar);

struct WynikOdczytu {
    bool wczytany = false;        // the document now holds the file's content
    int etapZPliku = 0;           // the stage the file gave, before any picture failure
    QList<ZgloszenieBledu> bledy; // reported failures, in order
    QStringList uwagi;            // values ignored as unreadable: for the log, not a question
};

// A project file's content as a plain value, made by CzytajProjekt away from any document and
// put into one by ZastosujOdczyt.
struct OdczytProjektu {
    WynikOdczytu wynik; // wczytany: the file is a project and its content is below
    QString plik;       // absolute
    QString mapaURL;
    QString wzorURL;
    TWspolrzedna wspolN;
    TWspolrzedna wspolE;
    int zoom = 0;
    bool geodezjaWGS84 = false;
    int strefaPL2000 = 0;
    DaneObiektu obiekt;
    Instalacja anteny;
    ModelPunktow::PunktyPliku punkty;
    OpisArkusza georeferencja;
    // The stage the document takes (0 when the picture is missing or failed), the picture and
    // the PNG bytes it was decoded from.
    int etap = 0;
    QImage obraz;
    QByteArray png;
    // The picture could not be decoded: the document gets no picture and no sheet description.
    bool obrazUszkodzony = false;
};

// The reading half of WczytajProjekt: the file into a value, the points with their computed
// coordinates and the picture decoded. Touches no QObject and may run on any thread; it reads
// only the configuration's defaults, Earth radius and map-scale table, so a copy of it is what
// another thread should be given.
OdczytProjektu CzytajProjekt(const QString &sciezka, const Konfiguracja &konfiguracja);
// The other half: a read that succeeded replaces the document's content, its points swapped in
// whole, and leaves the document unchanged (no "*"); one that failed leaves the document as it
// was. Cheap: nothing is parsed or decoded here. Returns the read's report. The rows the points
// replaced are left in odczyt.punkty, to be dropped wherever that costs nothing.
WynikOdczytu ZastosujOdczyt(Dokument &dokument, OdczytProjektu &odczyt);

// Replaces the document by the file's content (on the absolute path). A missing file reads as an
// empty one: the defaults. A directory, an unreadable file, one larger than MaksBajtowProjektu or
// one without section "Dane" (not a project: a picture, an empty or a text file) is reported and
// leaves the document as it was. The
// document ends unchanged (no "*"), also after a reported failure. A document the file was read
// into emits one polozenieZmienione at the end, even when its location stayed as it was.
// Both halves of the above on the calling thread.
WynikOdczytu WczytajProjekt(Dokument &dokument, const QString &sciezka);

// Writes the document into the file, keeping every section and key of an existing file that the
// document does not write (and its "Mapa" section at stage 0). The new content replaces the old
// file in one step: a failed save leaves the old file exactly as it was, the document still
// changed and its file name as it was. Empty when the save succeeded.
// The picture goes in as the document's PNG bytes (Dokument::PNGArkusza), not encoded again.
// Reading the old file, waiting for the picture's encoding and writing run on a thread of their
// own while the caller's event loop keeps running without user input (timers, paints); a change
// of the sheet or the points that arrives meanwhile is not in the file and leaves the document
// changed.
QList<ZgloszenieBledu> ZapiszProjekt(Dokument &dokument, const QString &sciezka);

// Section "Mapa" into a picture: the PNG pieces from "PNG1" up to the first missing key. Throws
// OrvelloBlad for damaged hexadecimal data or a picture that cannot be decoded; null when the
// section holds no data.
QImage WczytajObraz(const IniFile &ini);
// The picture as PNG pieces into a freshly erased section "Mapa". Throws OrvelloBlad when the
// picture cannot be encoded.
void ZapiszObraz(IniFile &ini, const QImage &obraz);
// The PNG file beside the project: its name with the extension replaced by ".png". Null when
// there is none; throws OrvelloBlad when it cannot be decoded. `png` receives the file's bytes.
QImage WczytajObrazPNG(const QString &sciezkaProjektu, QByteArray *png = nullptr);
QString SciezkaObrazuPNG(const QString &sciezkaProjektu);

// The bytes of section "Mapa" as stored, and bytes into a freshly erased section "Mapa" (pieces of
// BajtowNaKlucz bytes). WczytajDaneObrazu throws OrvelloBlad for damaged hexadecimal data.
QByteArray WczytajDaneObrazu(const IniFile &ini);
void ZapiszDaneObrazu(IniFile &ini, const QByteArray &png);

// PNG bytes into a picture, refusing damaged data and absurd sizes before decoding.
QImage DekodujPNG(const QByteArray &png);
