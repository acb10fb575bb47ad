#pragma once

#include "measurements/wynikpomiaru.h"
#include "shell/tabelatekstowa.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class ModelPunktow;

// Measured results from a meter's or a spreadsheet's CSV file into the points' results: the file
// is read into rows of fields, its columns are mapped onto the fields of WynikPomiaru (from the
// header, or as the user chose), the rows are matched to the points by number, and what would
// change is shown before it is applied as one undo step.

// A file larger than this is refused before it is read: a meter's export of a few hundred points
// is a few kilobytes.
inline constexpr qint64 MaksBajtowImportu = qint64(32) << 20;
// More columns than any meter writes; a file with more is not a results file.
inline constexpr int MaksKolumnImportu = 64;
// Lines and data rows of a file: a meter's export holds hundreds, the longest list of points a
// project may hold a hundred thousand. More is refused before fields are cut from it.
inline constexpr int MaksLiniiImportu = 1'000'000;
inline constexpr int MaksWierszyImportu = 200'000;
// Layouts remembered in the settings.
inline constexpr int MaksZapamietanychUkladow = 50;

// What one column of the file holds: a field of WynikPomiaru (its Pole value), the point's
// number, the time of day that completes a separate date column, or nothing the import takes.
namespace CelKolumny {
inline constexpr int Pomin = -1;
inline constexpr int Numer = WynikPomiaru::LiczbaPol;
inline constexpr int Godzina = WynikPomiaru::LiczbaPol + 1;
inline constexpr int Liczba = WynikPomiaru::LiczbaPol + 2; // targets from 0, Pomin apart
// "(pomiń)", "Nr punktu", the field's heading, "Godzina".
QString Nazwa(int cel);
} // namespace CelKolumny

// The target of each column of the file, in the file's order. As text, for the settings: one
// word per column separated by ";" ("Nr;E;U;K;-;Czestotliwosc").
struct MapowanieImportu {
    QList<int> kolumny;

    int kolumna(int cel) const { return int(kolumny.indexOf(cel)); } // -1 when none holds it
    QString naTekst() const;
    // None when the text is not such a list (a hand-edited settings file), has more than
    // MaksKolumnImportu words, or names a target twice.
    static std::optional<MapowanieImportu> zTekstu(const QString &tekst);
    bool operator==(const MapowanieImportu &) const = default;
};

// A file's text cut into rows of fields, with the header found by the names of MapowanieZNaglowka.
struct PlikPomiarow : TabelaTekstowa {
    // The file at the path: refused with the reason (in the user's words) when it cannot be
    // read, is larger than MaksBajtowImportu, holds no row or more than MaksLiniiImportu lines,
    // MaksWierszyImportu rows or MaksKolumnImportu columns, or is not text.
    static std::optional<PlikPomiarow> wczytaj(const QString &sciezka, QString *blad);
    static std::optional<PlikPomiarow> zBajtow(const QByteArray &bajty, QString *blad);

    // What files of the same layout share: the header's names normalised (case and diacritics
    // dropped, blanks collapsed) and joined with ";"; without a header, the number of columns.
    QString kluczUkladu() const;
};

// A header name into its target (CelKolumny::Pomin for a name the import does not know):
// Polish and English names, case and diacritics aside, a unit in brackets dropped. A time
// column ("czas", "godzina", "time") is the date when no other column is.
MapowanieImportu MapowanieZNaglowka(const QStringList &naglowek);
// The remembered mapping of the file's layout when there is a usable one (as many columns as the
// file), else the one of its header.
MapowanieImportu MapowanieDlaPliku(const PlikPomiarow &plik,
                                   const QList<QPair<QString, QString>> &zapamietane);
// `mapowanie` remembered for the layout `klucz`, newest first, at most MaksZapamietanychUkladow.
void ZapamietajMapowanie(QList<QPair<QString, QString>> &zapamietane, const QString &klucz,
                         const MapowanieImportu &mapowanie);

// One point the file gives results for.
struct ZmianaWyniku {
    int numer = 0;  // the point's number (1-based)
    int wiersz = 0; // its row in the model
    int linia = 0;  // the file's line
    WynikPomiaru stary, nowy;
    bool zmienia() const { return !(stary == nowy); }
};

struct PodgladImportu {
    QString blad; // why nothing can be imported with this mapping; empty when something can
    QList<ZmianaWyniku> zmiany;
    QList<ProblemImportu> problemy;
    int liczbaZmian() const;
};

// The rows of the file against the points of `punkty` (point k is WierszePunktow()[k-1]). Only
// the fields the mapping gives change, and only by a non-empty cell: an empty cell keeps what
// the point holds. A row is refused as a whole, with its line and reason, when its number is no
// point's, one of its values cannot stand in its field, it has fewer fields than the file has
// columns or more non-empty ones, or an earlier row named the same point (the first one counts).
PodgladImportu PrzygotujImport(const PlikPomiarow &plik, const MapowanieImportu &mapowanie,
                               const ModelPunktow &punkty);

// The changes of the preview into the model as one undo step; how many points changed.
int ZastosujImport(ModelPunktow &punkty, const PodgladImportu &podglad);
