#pragma once

// libgsf's headers come first: GIO's "signals" member collides with Qt's keyword macro.
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

// The files of a zip folder in their order, each named with its path, appended to `wynik`.
inline void CzesciFolderuZip(GsfInfile *folder, const QString &przedrostek,
                             QList<QPair<QString, QByteArray>> &wynik) {
    for (int i = 0; i < gsf_infile_num_children(folder); ++i) {
        GsfInput *czesc = gsf_infile_child_by_index(folder, i);
        if (!czesc)
            continue;
        const QString nazwa = przedrostek + QString::fromUtf8(gsf_input_name(czesc));
        if (GSF_IS_INFILE(czesc) && gsf_infile_num_children(GSF_INFILE(czesc)) >= 0) {
            CzesciFolderuZip(GSF_INFILE(czesc), nazwa + u'/', wynik);
        } else {
            QByteArray dane(qsizetype(qMax<gsf_off_t>(gsf_input_size(czesc), 0)),
                            Qt::Uninitialized);
            if (!dane.isEmpty() && !gsf_input_read(czesc, size_t(dane.size()),
                                                   reinterpret_cast<guint8 *>(dane.data())))
                dane.clear();
            wynik.append({nazwa, dane});
        }
        g_object_unref(czesc);
    }
}

// The files of a zip in their order, names (with their folders: "xl/worksheets/sheet1.xml") and
// contents, read with libgsf's zip reader (not the code that wrote it); empty when it is no zip.
// The caller has called gsf_init().
inline QList<QPair<QString, QByteArray>> CzesciZip(const QString &sciezka) {
    QList<QPair<QString, QByteArray>> wynik;
    GError *blad = nullptr;
    GsfInput *wejscie = gsf_input_stdio_new(QFile::encodeName(sciezka).constData(), &blad);
    if (!wejscie) {
        g_clear_error(&blad);
        return wynik;
    }
    GsfInfile *zip = gsf_infile_zip_new(wejscie, &blad);
    g_object_unref(wejscie);
    if (!zip) {
        g_clear_error(&blad);
        return wynik;
    }
    CzesciFolderuZip(zip, {}, wynik);
    g_object_unref(zip);
    return wynik;
}
