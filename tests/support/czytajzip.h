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

// The files of a zip in their order, names and contents, read with libgsf's zip reader (not the
// code that wrote it); empty when it is no zip. The caller has called gsf_init().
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
    for (int i = 0; i < gsf_infile_num_children(zip); ++i) {
        GsfInput *czesc = gsf_infile_child_by_index(zip, i);
        if (!czesc)
            continue;
        QByteArray dane(qsizetype(gsf_input_size(czesc)), Qt::Uninitialized);
        if (!dane.isEmpty() &&
            !gsf_input_read(czesc, size_t(dane.size()), reinterpret_cast<guint8 *>(dane.data())))
            dane.clear();
        wynik.append({QString::fromUtf8(gsf_input_name(czesc)), dane});
        g_object_unref(czesc);
    }
    g_object_unref(zip);
    return wynik;
}
