#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class ProjekcjaArkusza;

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

// The save dialog's file types, always in this order, and the one to preselect: "Pliki PNG"
// when the remembered extension is ".png" (in any case), "Pliki JPG" otherwise.
struct FiltryObrazu {
    QStringList filtry;
    QString wybrany;
    // The filters as the file dialog takes them, ";;" between them.
    QString razem() const { return filtry.join(QStringLiteral(";;")); }
};
FiltryObrazu FiltryZapisuObrazu(const QString &zapamietaneRozszerzenie);

// Writes the picture at its own size: baseline JPEG at quality 90, or PNG at compression level 7
// with no alpha channel when every pixel is opaque. The file is written
// into a temporary file beside it that replaces it at the end, so a failed write never leaves a
// truncated picture. Throws OrvelloBlad with the reason when the format is none of the two or the
// file cannot be written.
void ZapiszObrazArkusza(const QImage &obraz, const QString &sciezka);

// The picture with, beside it, its world file (".pgw" or ".jgw") and GDAL's side file
// ("<picture>.aux.xml") naming the coordinate system, so that GIS programs place the sheet. The
// files are replaced together or not at all: every one is written beside its target first, and a
// failure leaves all of them as they were. A projection that places nothing writes the picture
// alone and keeps side files left there by an earlier export (nothing the user did not choose is
// deleted); the returned note names them, empty when there is nothing to say. Throws OrvelloBlad
// with the reason when a file cannot be written.
QString ZapiszObrazZGeoreferencja(const QImage &obraz, const ProjekcjaArkusza &projekcja,
                                  const QString &sciezka);
