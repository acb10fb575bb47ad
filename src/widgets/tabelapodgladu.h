#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// The pieces the import dialogs build their previews of: read-only tables of whole rows and
// titled frames around them.

// A table named `nazwa` with these column headings, read only, rows selected whole, no row
// numbers, the last column stretched.
QTableWidget *TabelaPodgladu(const QString &nazwa, const QStringList &naglowki, QWidget *rodzic);
// Cell (wiersz, kolumna) of `t` showing `tekst`; the row must exist.
void UstawKomorkePodgladu(QTableWidget *t, int wiersz, int kolumna, const QString &tekst);
// `w` in a frame (a QGroupBox) titled `tytul`.
QWidget *GrupaPodgladu(const QString &tytul, QWidget *w, QWidget *rodzic);
