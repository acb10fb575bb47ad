#pragma once

#include <QString>
#include <optional>

// What was measured at one point, as the project keeps it: numbers as texts with "." for the
// decimal point, the date and time in ISO 8601 ("2027-01-04T10:30"), every field empty while it
// was not entered. Texts, not numbers, so that "3.20" stays "3.20" through a save.
struct WynikPomiaru {
    enum Pole {
        pWysokosc = 0,    // measurement height above the ground [m]
        pE,               // the meter's reading of the electric field [V/m]
        pU,               // expanded uncertainty [%]
        pK,               // the probe's correction factor
        pCzestotliwosc,   // [MHz]
        pPonizejCzulosci, // "1" when the reading was below the meter's sensitivity, else empty
        pData,            // date and time of the measurement
        pUwagi,           // remarks, any text
        LiczbaPol
    };

    QString Wysokosc, E, U, K, Czestotliwosc;
    bool PonizejCzulosci = false;
    QString Data, Uwagi;

    bool pusty() const;
    QString pole(Pole p) const;
    void ustawPole(Pole p, const QString &tekst); // pPonizejCzulosci: "1" or "0"/empty
    bool operator==(const WynikPomiaru &) const = default;

    // The field as a number, when it holds one.
    std::optional<double> liczba(Pole p) const;
};

// Remarks longer than this are refused: the project's line must stay under what its reader takes.
inline constexpr int MaksDlugoscUwag = 1000;

// A field as the user typed it, made into its stored form: numbers with "," or "." become "."
// numbers (the digits as typed), a date "2027-01-04 10:30", "2027-01-04T10:30:00" or
// "04.01.2027 10:30" becomes ISO 8601, "tak"/"1"/"x" for below-sensitivity become "1". Empty
// stays empty. Numbers are plain decimals (no sign, no exponent: "1e2" is refused, ".5" becomes
// "0.5"); remarks are one line of at most MaksDlugoscUwag characters of code page 1250. On a
// value the field cannot hold, nothing is returned and `blad` says why in the user's words.
std::optional<QString> NormalizujPoleWyniku(WynikPomiaru::Pole p, const QString &wpisany,
                                            QString *blad = nullptr);

// The column heading of a field in the results grid and the report ("E [V/m]").
QString NaglowekPolaWyniku(WynikPomiaru::Pole p);
