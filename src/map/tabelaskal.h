#pragma once

#include "shell/modeltabeli.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

class SkaleMapy;

// The map-scale table as the options dialog edits it: rows of zoom, scale and precision, always
// at least one (empty) row. A cell is empty or a whole number, kept in its plain decimal form (the
// lookups find a zoom by that text, so "012" would never be found); any other text is refused.
class ModelSkal : public ModelTabeli {
    Q_OBJECT
public:
    enum Kolumna { kZoom = 0, kSkala, kPrecyzja, LiczbaKolumn };

    // What reading a CSV file gave; true when the rows were replaced.
    struct OdczytCSV {
        enum Wynik { Wczytany, BrakTabeli, NieLiczba } wynik = Wczytany;
        int linia = 0;    // NieLiczba: the file's line (from 1) where the refused cell's row starts
        int kolumna = -1; // NieLiczba: that cell's Kolumna
        QString komorka;  // NieLiczba: its text
        explicit operator bool() const { return wynik == Wczytany; }
    };

    // The column's heading ("Zoom", "Skala", "Precyzja").
    static QString naglowek(int kolumna);

    explicit ModelSkal(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    QString tekst(int wiersz, int kolumna) const;
    int DodajWiersz();

    // The rows from the table (each line's zoom with the values the lookups give for it), then
    // sorted. Returns the number of swaps of the sort.
    int WczytajTabeleSkal(const SkaleMapy &skale);
    // Sorted by zoom (0 for a non-number) in the order of a stable exchange sort; `zamiana()` is
    // emitted once when any row moved. Returns the number of swaps that sort makes (at most
    // INT_MAX).
    int SortujSkale();
    // Drops the rows whose zoom or scale is empty; one empty row stays.
    void UsunNiepelneSkale();
    // Incomplete rows dropped, then the table replaced by the rows in their order; a zoom that
    // comes again keeps the first row's place with the later row's values.
    void ZapiszTabeleSkal(SkaleMapy &skale);

    // The rows as UTF-8 CSV: zoom, scale and precision separated by commas, quoted where needed.
    QByteArray NaCSV() const;
    // Replaces the rows by those of a CSV file (delimiter ",", ";" or tab found from the first
    // lines; quotes; UTF-8 with or without the byte-order mark, or code page 1250). A first line
    // without a single number is a header and is skipped. Keeps the rows and says why when a
    // later cell is neither empty nor a whole number, or when no row has a zoom and a scale.
    OdczytCSV ZCSV(const QByteArray &dane);

signals:
    void zamiana(); // the sort moved rows: the open document counts as changed
    // A typed cell was refused: why, in the user's words, quoting the text as it was typed.
    void odrzucono(const QString &powod);

private:
    using Wiersz = std::array<QString, LiczbaKolumn>;
    void zastap(QList<Wiersz> wiersze);
    QList<Wiersz> m_wiersze;
};
