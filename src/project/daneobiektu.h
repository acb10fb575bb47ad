#pragma once

#include <QString>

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
