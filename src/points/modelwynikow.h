#pragma once

#include "measurements/limity.h"
#include "points/modelpunktow.h"
#include "points/wierszepunktow.h"

#include <QAbstractTableModel>
#include <functional>

// The points' results as the results grid shows them, row for row with the points list: the
// point's number, azimuth and distance (read-only), the measured values (edited here, kept by
// the list with their point), and what they give against the limits (read-only): the result
// E·k·(1 + U/100), the limit at the frequency, their ratio and the verdict. Nothing is stored
// here; every cell is read from the list or computed when asked for.
class ModelWynikow : public WierszeZaZrodlem<QAbstractTableModel> {
    Q_OBJECT
public:
    enum Kolumna {
        kNr = 0,
        kAzymut,
        kDystans,
        kPierwszePole, // WynikPomiaru field p is column kPierwszePole + p, up to the date
        kWynik = kPierwszePole + WynikPomiaru::pUwagi,
        kLimit,
        kStosunek,
        kOcena,
        kUwagi,
        LiczbaKolumn
    };

    // `czestotliwosc` gives the frequency a point's first result takes when none is typed (the
    // settings' default; empty for none). The limits are read when a cell is asked for.
    ModelWynikow(ModelPunktow &punkty, const TabelaLimitow &limity,
                 std::function<QString()> czestotliwosc, QObject *parent = nullptr);

    // The field of a column; none for the others.
    static std::optional<WynikPomiaru::Pole> PoleKolumny(int kolumna);
    static int KolumnaPola(WynikPomiaru::Pole p);
    static int szerokoscKolumny(int kolumna);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // The fields of a point's row (a row with an azimuth and a distance).
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A field's text through NormalizujPoleWyniku, or its check state for "poniżej czułości";
    // a value the field cannot hold is refused with edycjaOdrzucona.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    ModelPunktow &punkty() const { return m_punkty; }

signals:
    void edycjaOdrzucona(const QString &powod);

private:
    ModelPunktow &m_punkty;
    const TabelaLimitow &m_limity;
    std::function<QString()> m_czestotliwosc;
};
