#pragma once

#include <QString>
#include <array>

// The site and the report a project's sheet belongs to: section [Obiekt] of the project file,
// written only when something in it is filled. The laboratory's own fields (Laboratorium,
// NrAkredytacji, Wykonali) default from the settings for new projects.
struct DaneObiektu {
    QString NazwaInstalacji;
    QString NumerStacji;
    QString Adres;
    QString Operator;
    QString Zleceniodawca;
    QString DataPomiarow;
    QString NumerSprawozdania;
    QString Laboratorium;
    QString NrAkredytacji;
    QString Wykonali;

    bool Pusty() const {
        return NazwaInstalacji.isEmpty() && NumerStacji.isEmpty() && Adres.isEmpty() &&
               Operator.isEmpty() && Zleceniodawca.isEmpty() && DataPomiarow.isEmpty() &&
               NumerSprawozdania.isEmpty() && Laboratorium.isEmpty() && NrAkredytacji.isEmpty() &&
               Wykonali.isEmpty();
    }
    bool operator==(const DaneObiektu &) const = default;
};

// One field: its key in [Obiekt], its label in the dialog, and whether it is the laboratory's
// (kept in the settings as the default of new projects).
struct PoleObiektu {
    const char *Klucz;
    const char *Etykieta; // UTF-8
    QString DaneObiektu::*Pole;
    bool Laboratorium;
};

// Every field in the order of the file and of the dialog.
inline const std::array<PoleObiektu, 10> &PolaObiektu() {
    static const std::array<PoleObiektu, 10> pola = {{
        {"NazwaInstalacji", "Nazwa instalacji", &DaneObiektu::NazwaInstalacji, false},
        {"NumerStacji", "Numer stacji", &DaneObiektu::NumerStacji, false},
        {"Adres", "Adres", &DaneObiektu::Adres, false},
        {"Operator", "Operator", &DaneObiektu::Operator, false},
        {"Zleceniodawca", "Zleceniodawca", &DaneObiektu::Zleceniodawca, false},
        {"DataPomiarow", "Data pomiarów", &DaneObiektu::DataPomiarow, false},
        {"NumerSprawozdania", "Numer sprawozdania", &DaneObiektu::NumerSprawozdania, false},
        {"Laboratorium", "Laboratorium", &DaneObiektu::Laboratorium, true},
        {"NrAkredytacji", "Nr akredytacji", &DaneObiektu::NrAkredytacji, true},
        {"Wykonali", "Wykonali", &DaneObiektu::Wykonali, true},
    }};
    return pola;
}

// A value as an INI line keeps it: line breaks become spaces, blanks at both ends go (a read
// trims them). What the dialog applies, so that a saved project reads back equal.
inline QString WartoscObiektu(QString tekst) {
    tekst.replace(QLatin1String("\r\n"), QLatin1String(" "));
    tekst.replace(QLatin1Char('\r'), QLatin1Char(' '));
    tekst.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return tekst.trimmed();
}
