#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class IniFile;

// The map-scale table: per zoom level the pixels per degree of latitude of a captured sheet
// (the scale) and the decimals of decimal-degree texts (the precision). Lines are name-value
// pairs "zoom" = "scale;precision", kept in their stored order.
class SkaleMapy {
public:
    using Wiersz = QPair<QString, QString>;

    // The eleven built-in rows 10..20, scale 1250 × 2^(zoom − 10), precision 7.
    static QList<Wiersz> domyslne();

    const QList<Wiersz> &wiersze() const { return m_wiersze; }
    void ustaw(const QList<Wiersz> &wiersze);

    // Replaces the table by every line of section "SkaleMapy" in file order, repeated zooms
    // included; the built-in rows when it has none.
    void WczytajSkale(const IniFile &ini);
    // Empties section "SkaleMapy" and writes every line in table order.
    void ZapiszSkale(IniFile &ini) const;

    // 0 for a zoom without a line, and for an unreadable part.
    int SkalaZoomu(int zoom) const;
    int PrecyzjaZoomu(int zoom) const;
    // The zoom of the first and the last line; 0 for an empty table and for a name that is not
    // an integer.
    int MinZoom() const;
    int MaxZoom() const;

private:
    QPair<int, int> wartosc(int zoom) const;

    QList<Wiersz> m_wiersze;
    QHash<QString, int> m_indeks; // case-folded name -> first line
};
