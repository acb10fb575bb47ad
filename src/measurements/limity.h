#pragma once

#include "measurements/wynikpomiaru.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The permitted levels for places accessible to the public, by frequency, as a lab keeps them in
// a text file (the program ships "Pliki/LimityPEM.csv"):
//
//   # comment lines start with "#"
//   Akt;<the act's name and where it was published>
//   Data;<the act's date>
//   Od [MHz];Do [MHz];E [V/m];H [A/m];S [W/m2]        (this heading line is optional)
//   400;2000;1.375*sqrt(f);0.0037*sqrt(f);f/200
//
// A range holds from its "Od" up to, not including, its "Do"; the last range holds its "Do" as
// well. So at an edge the higher range applies, which is the lower limit of the two at 400 MHz
// (27.5 against 28 V/m) and at 2 GHz (61 against 61.5 V/m). A limit is a number or a formula of
// f in MHz with + - * / ^, parentheses and sqrt(); an empty one is no limit.
struct ZakresLimitu {
    double Od = 0;
    double Do = 0;
    QString E, H, S;
};

class TabelaLimitow {
public:
    QString Akt;
    QString Data;
    QString Plik; // where it was read from
    QList<ZakresLimitu> Zakresy;

    // Throws OrvelloBlad naming `nazwa` and the line for a line it cannot read: an unknown
    // formula, overlapping or reversed ranges, a number that is not one.
    static TabelaLimitow Czytaj(const QByteArray &tresc, const QString &nazwa);
    // The same from a file; throws OrvelloBlad when it cannot be read.
    static TabelaLimitow Wczytaj(const QString &sciezka);

    bool pusta() const { return Zakresy.isEmpty(); }
    // The limit at f MHz; none outside every range, for an empty formula, or a result that is
    // not a positive finite number. The E limit is rounded to 0.01 V/m, as reports state it
    // (38.89 V/m at 800 MHz).
    std::optional<double> LimitE(double fMHz) const;
    std::optional<double> LimitH(double fMHz) const;
    std::optional<double> LimitS(double fMHz) const;
    // "Rozporządzenie … (Dz.U. 2019 poz. 2448), 2019-12-17": what a report cites.
    QString Zrodlo() const;
};

// A limit formula of the table in a spreadsheet's words with the frequency in `komorkaF`
// ("1.375*sqrt(f)" → "(1.375*SQRT(O12))"), so that a workbook computes what the table says;
// none for a text the table would not read.
std::optional<QString> WzorArkusza(const QString &formula, const QString &komorkaF);

// The limits file a lab uses: its own copy in the program's data folder when there is one, else
// the shipped one in `folderPlikow`; empty when neither exists.
QString PlikLimitow(const QString &folderDanych, const QString &folderPlikow);

// What a point's results say against the limits.
enum class Werdykt {
    BrakDanych,      // E, U, k or the frequency missing, or no limit at that frequency
    PonizejCzulosci, // flagged: the reading was below the meter's sensitivity
    Dotrzymany,      // result ≤ limit
    Przekroczony     // result > limit
};
// "brak danych", "poniżej czułości", "dotrzymany", "przekroczony".
QString TekstWerdyktu(Werdykt w);

struct OcenaPomiaru {
    Werdykt werdykt = Werdykt::BrakDanych;
    std::optional<double> Wynik;    // E·k·(1 + U/100) [V/m]
    std::optional<double> Limit;    // the E limit at the frequency [V/m]
    std::optional<double> Stosunek; // Wynik / Limit
};

// The reported result is the reading times the probe's factor plus the expanded uncertainty,
// E·k·(1 + U/100), compared with the E limit at the point's frequency. Nothing is assumed for a
// missing value: without E, U, k or the frequency the verdict is "brak danych". A reading flagged
// below the meter's sensitivity is "poniżej czułości", unless its result is above the limit: then
// it is "przekroczony". The result and the ratio are given whenever their inputs are.
OcenaPomiaru OcenPomiar(const WynikPomiaru &w, const TabelaLimitow &limity);
// result ≤ limit, compared to nine decimals (what a spreadsheet recalculating the report sees).
bool NiePrzekracza(double wynik, double limit);

// The report's last line for the points' verdicts (number, verdict), in order:
// "We wszystkich punktach wartości dopuszczalne zostały dotrzymane" when every point with a
// verdict kept them and none lacks data; otherwise which points exceeded them and which lack
// results; "Brak danych do oceny w punktach nr …" when no point could be judged. Empty for no
// points.
QString WniosekPomiarow(const QList<std::pair<int, Werdykt>> &werdykty);
