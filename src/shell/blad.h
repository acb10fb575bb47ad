#pragma once

#include <QString>
#include <stdexcept>

// The program's failures travel as exceptions carrying a user-facing text; the few places that
// must tell the user catch them and report through TDM::ZglosBlad.
class OrvelloBlad : public std::runtime_error {
public:
    explicit OrvelloBlad(const QString &komunikat)
        : std::runtime_error(komunikat.toStdString()), m_komunikat(komunikat) {}
    QString komunikat() const { return m_komunikat; }

private:
    QString m_komunikat;
};

// One failure the user must hear about: the location tag ("U1.OP.439") and the message. Core code
// hands these back; the windows show them through TDM::ZglosBlad, a batch command prints them.
struct ZgloszenieBledu {
    QString miejsce;
    QString komunikat;
    bool operator==(const ZgloszenieBledu &) const = default;
};
