#pragma once

#include "antennas/antena.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QUndoStack>

// The site's antennas as a table to edit, with the measurement height and the ground reflection
// beside it: the antennas window's one copy of the installation until OK gives it to the document.
// Every change (a cell, a row added or deleted, an import, the height, the reflection) is one step
// of its own undo history. A value an antenna cannot hold is refused and `odmowa` says why.
class ModelAnten : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna {
        kNr,
        kAzymut,
        kWysokosc,
        kPochylenie,
        kEIRP,
        kCzestotliwosc,
        kSzerokoscH,
        kSzerokoscV,
        kOpis,
        LiczbaKolumn
    };
    // As many as the project file keeps.
    static constexpr int MaksAnten = 999;

    explicit ModelAnten(const Instalacja &instalacja, QObject *parent = nullptr);

    const Instalacja &instalacja() const { return m_inst; }
    QUndoStack &Cofanie() { return m_cofanie; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // EditRole takes the typed text ("." or "," as the decimal separator); false and `odmowa`
    // when it is refused, the antenna then unchanged.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The cell as the table shows it and the editor starts from.
    QString tekst(int wiersz, int kolumna) const;
    // Why `tekst` cannot go into this cell, empty when it can; `wynik` gets the antenna it makes.
    QString BladPola(int wiersz, int kolumna, const QString &tekst, Antena *wynik = nullptr) const;
    bool ustawTekst(int wiersz, int kolumna, const QString &tekst);

    // A new last row: a copy of the last antenna (the next sector mostly differs in azimuth
    // only), or 0°, 30 m, 0°, 1000 W for the first one. Its row, or −1 at MaksAnten.
    int Dodaj();
    // The rows given (any order, repeats and rows out of range ignored), in one step.
    void Usun(QList<int> wiersze);
    // Antennas of an import appended in one step, each normalised; those an antenna cannot hold
    // and those beyond MaksAnten are left out. The number appended.
    int DodajAnteny(const QList<Antena> &anteny);
    // The table made these antennas, the same way, in one step; the number it holds then.
    int ZastapAnteny(const QList<Antena> &anteny);

    // The measurement height typed, in metres (0..1000, as the project file reads it).
    QString BladWysokosciPomiaru(const QString &tekst) const;
    bool UstawWysokoscPomiaru(const QString &tekst);
    void UstawOdbicie(bool odbicie);

signals:
    void odmowa(const QString &powod);
    // After every change and its undo and redo: the fields beside the table show it anew.
    void instalacjaZmieniona();

private:
    friend class KrokAnten;
    // One undoable step from the present installation to `nowa`; nothing when they are equal.
    void zmien(const Instalacja &nowa, const QString &opis);
    // Shows `nowa` (the steps' redo and undo).
    void pokaz(const Instalacja &nowa);
    bool odmow(const QString &powod);

    Instalacja m_inst;
    QUndoStack m_cofanie;
};
