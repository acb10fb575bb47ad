#pragma once

#include <QByteArray>

// The compound-file container of .xls files. libgsf is used here and nowhere else.

// A file holding `skoroszyt` as its "Workbook" stream (or under another name, for files of
// other Excel versions in tests). Throws OrvelloBlad if the container cannot be built.
QByteArray OpakujWOLE2(const QByteArray &skoroszyt, const char *nazwaStrumienia = "Workbook");

// The "Workbook" stream of a file read into memory. Throws OrvelloBlad with the reason (in
// Polish): not a compound file, an .xlsx under another name, a file of Excel 5.0/95, no workbook.
QByteArray StrumienSkoroszytu(const QByteArray &plik);
