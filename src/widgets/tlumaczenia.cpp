/*
 * Loads Qt's own Polish catalogue from its translations folder and installs it; the application
 * owns the translator from the start, and a failed load or install deletes it.
 */
#include "tlumaczenia.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ZaladujTlumaczeniaQt(QCoreApplication &aplikacja) {
    auto *tlumacz = new QTranslator(&aplikacja);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!tlumacz->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                       QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(tlumacz)) {
        delete tlumacz;
        return false;
    }
    return true;
}
