#pragma once

#include <QList>
#include <QMargins>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;

// One map service a sheet can be made from, as the settings keep it: the kind as its name
// ("XYZ", "TMS", "WMTS", "WMS"), the tile size, the address template, the attribution.
struct WpisUslugi {
    QString Nazwa;
    QString Rodzaj;
    int Kafel = 256;
    QString Wzor;
    QString Atrybucja;
    bool operator==(const WpisUslugi &) const = default;
};

// What the dialog of a sheet from a map service was last accepted with (section "ArkuszZUslugi"):
// the service's name, the sheet's size and zoom. Nothing yet while the name is empty.
struct OstatniArkuszUslugi {
    QString Usluga;
    QSize Rozmiar;
    int Zoom = 0;
    bool operator==(const OstatniArkuszUslugi &) const = default;
};

// Section [Wydruk]: what the print, the PDF export and --export-pdf start from. The defaults are
// the print's own (A4 landscape, the scale chosen, PL-2000 columns, no rings, plain PDF).
struct OpcjeWydruku {
    bool A3 = false;        // "Papier": A4 or A3
    bool Pionowa = false;   // "Orientacja": pozioma or pionowa
    int Skala = 0;          // "Skala": N of 1:N; 0 chooses it
    int Uklad = 2000;       // "Uklad": grid columns of the table: 0 none, 1992 or 2000
    QList<int> Pierscienie; // "Pierscienie": distance rings in metres, "50, 100, 200"
    bool PdfA = false;      // "PDFA": PDF/A-1b
    bool operator==(const OpcjeWydruku &) const = default;
};

// The rings as typed: whole metres separated by commas, semicolons or blanks, each from 1 to
// MaksPierscien; ascending, a repeated one once. Empty text is no rings. Text that is not such a
// list gives an empty list and, in `blad`, why (in Polish).
inline constexpr int MaksPierscien = 100'000;
QList<int> TekstNaPierscienie(const QString &tekst, QString *blad = nullptr);
QString PierscienieNaTekst(const QList<int> &metry);

// Program-wide settings of the settings file, with their first-run defaults. The map-scale table
// of section "SkaleMapy" is read and written by its own class between "Ramka" and
// "EksportDoXLS" (the configuration puts the two together).
struct Ustawienia {
    // "Okno": outer bounds and state (0 normal, 1 minimised, 2 maximised).
    QRect Okno;
    int Stan = 0;
    // "Interfejs"
    int AE1Width = 327;
    QString SD2DefExt = QStringLiteral(".jpg");
    bool PokazInfo = true;
    // "Firma"
    QString NazwaFirmy;
    // "Opcje"
    QString DefMapaURL;
    // Decimal degrees as typed: a double, so that what the user typed is what a new project gets.
    double DefWspolN = 52.0;
    double DefWspolE = 20.0;
    int DefZoom = 17;
    float PromZiemi = 6392.5f;
    // "Ramka": left, top, right, bottom in pixels.
    QMargins Marginesy;
    // "EksportDoXLS"
    bool OtworzPoEksporcie = true;
    int TypStopki = 1;
    QStringList StopkaStrony;
    // "Ostatnie": the projects opened or saved last, newest first.
    QStringList Ostatnie;
    static constexpr int MaksOstatnich = 8;
    // "Odwzorowanie": new sheets are placed in Web Mercator instead of the map-scale table, with
    // the tile size of their map's address template (256 pixels unless listed here). On unless
    // the file says WebMercator=0: the table is right only near 54.4° N and several per cent off
    // north-south over most of Poland, so a settings file without the key (a new one, the Windows
    // program's) places new sheets as the map draws them. Projects keep their own placement.
    bool WebMercator = true;
    // Section [Geodezja]: new projects use the exact WGS84 geodesy (Geodezja=WGS84 in their
    // file); the points window shows the PL-1992 and the PL-2000 columns.
    bool GeodezjaWGS84 = false;
    bool KolumnyPL1992 = false;
    bool KolumnyPL2000 = false;
    // Section [Laboratorium]: the laboratory's fields of the site data that new projects propose
    // (Nazwa, NrAkredytacji, Wykonali); the section is written only while one of them is filled.
    QString Laboratorium;
    QString NrAkredytacji;
    QString Wykonali;
    // Section [Pomiary], Czestotliwosc: the frequency [MHz] a point's first result takes when
    // none is typed, kept as NormalizujPoleWyniku stores it; empty for none.
    QString CzestotliwoscPomiaru;
    // Section [Wydruk].
    OpcjeWydruku Wydruk;
    // Section [Anteny]: what the sheet shows of the project's antennas beside its points: each
    // antenna's azimuth as a sector line with its label (PokazSektory), the maximum of the
    // predicted field along it (PokazMaksima). Off until chosen.
    bool PokazSektory = false;
    bool PokazMaksima = false;
    QList<QPair<QString, int>> KafleSzablonow;
    int KafelSzablonu(const QString &wzor) const;
    // "UslugiMapowe": NazwaN, RodzajN, KafelN, WzorN, AtrybucjaN for N = 1, 2, ...
    QList<WpisUslugi> UslugiMapowe;
    static QList<WpisUslugi> DomyslneUslugi();
    // "ArkuszZUslugi": Usluga, Szer, Wys, Zoom.
    OstatniArkuszUslugi ArkuszUslugi;
    // "ImportPomiarow": the column mapping the results import was last accepted with, per layout
    // of a file (its normalised header → the mapping as text), newest first; UkladN and
    // MapowanieN for N = 1, 2, ..., at most MaksMapowanImportu of them.
    QList<QPair<QString, QString>> MapowaniaImportu;
    static constexpr int MaksMapowanImportu = 50;

    // The defaults of a first run; the window bounds default to the window's current ones.
    static Ustawienia domyslne(const QRect &biezaceOkno = {}, const QString &defMapaURL = {});
};

QString MarginesyTekst(int lewy, int gorny, int prawy, int dolny);
QMargins TekstMarginesy(const QString &tekst);

// Footer lines <-> the stored text with "¦" for each line break; blank lines at both ends go.
QString StopkaNaTekst(const QStringList &linie);
QStringList TekstNaStopke(const QString &tekst);

// Stored window bounds brought onto the available area of a screen: no larger than it, moved
// inside it (a window's frame is not counted). An empty area leaves the bounds as they are.
QRect DopasujDoEkranu(const QRect &okno, const QRect &dostepny);

// `plik` at the head of the recent-files list: once (by its absolute path), at most
// Ustawienia::MaksOstatnich entries.
QStringList DodajOstatni(const QStringList &lista, const QString &plik);

// Reads every key in the stored order. Missing or unreadable keys take the value of `domyslne`;
// so do numbers outside their sane range (an Earth radius of 0 or a latitude of 200), and for
// each of those and each unreadable number a note for the log goes to `uwagi`.
Ustawienia WczytajUstawienia(const IniFile &ini, const Ustawienia &domyslne,
                             QStringList *uwagi = nullptr);

// Writes every key in the same order; `poRamce` writes what follows section "Ramka" (the map-scale
// table). A minimised window is stored as normal; the four bounds are written only when the
// window is in the normal state now (`stanTeraz` 0), otherwise the bounds already in the file
// stay, so a maximised window restores to its last normal bounds.
void ZapiszUstawienia(IniFile &ini, const Ustawienia &u, int stanTeraz,
                      const std::function<void(IniFile &)> &poRamce = {});
