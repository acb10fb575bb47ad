#pragma once

#include <QImage>
#include <QString>

// The annotated sheet as a picture file: JPEG or PNG by the extension of the chosen name.
enum class FormatObrazu { Brak, JPEG, PNG };

// The extension from the last dot of the file name, dot included, in lower case; empty without
// one.
QString RozszerzeniePliku(const QString &sciezka);
// ".jpg" and ".jpeg" are JPEG, ".png" is PNG, anything else nothing.
FormatObrazu FormatZRozszerzenia(const QString &sciezka);
// The name proposed for the export: the project's name with its extension replaced by "_Export"
// and `rozszerzenie` ("Stacja.velm" and ".jpg" give "Stacja_Export.jpg", "Nowy" gives
// "Nowy_Export.jpg").
QString NazwaEksportu(const QString &nazwaPliku, const QString &rozszerzenie);

// Writes the picture at its own size: baseline JPEG at quality 90 or PNG. The file is written
// into a temporary file beside it that replaces it at the end, so a failed write never leaves a
// truncated picture. Throws OrvelloBlad with the reason when the format is none of the two or the
// file cannot be written.
void ZapiszObrazArkusza(const QImage &obraz, const QString &sciezka);
