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
