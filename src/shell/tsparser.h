#pragma once

#include <QString>
#include <QStringList>

// Splits a text at any of a set of delimiter characters into fields numbered from 0. Line breaks
// (CR, LF or both) also end a field; a break at the very end adds no empty field.
class TSParser {
public:
    TSParser(const QString &tekst, const QString &ograniczniki);

    int liczbaPol() const { return int(m_pola.size()); }
    QString Pole(int indeks, const QString &domyslny = {}) const;
    // A decimal 32-bit integer, or the default.
    int PoleInt(int indeks, int domyslny) const;
    // A number with "." as the decimal point, or the default.
    double PoleFloat(int indeks, double domyslny) const;

private:
    QStringList m_pola;
};
