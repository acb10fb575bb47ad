#include "silnikprzegladarki.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>

#include <unistd.h>

SrodowiskoPrzegladarki BiezaceSrodowiskoPrzegladarki() {
    SrodowiskoPrzegladarki s;
    s.root = geteuid() == 0;
    s.flagi = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    s.piaskownicaWylaczona = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    // Where Qt WebEngine looks for its helper, unless told otherwise.
    s.procesPomocniczy = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH")
                             ? qEnvironmentVariable("QTWEBENGINEPROCESS_PATH")
                             : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                                   QStringLiteral("/QtWebEngineProcess");
    s.procesPomocniczyJest = QFileInfo(s.procesPomocniczy).isExecutable();
    return s;
}

QString PowodBrakuPrzegladarki(const SrodowiskoPrzegladarki &s) {
    if (!s.procesPomocniczyJest)
        return QStringLiteral("Brak procesu pomocniczego przeglądarki mapy „%1” (pakiet "
                              "libqt6webenginecore6-bin).")
            .arg(s.procesPomocniczy);
    // The flags are split at blanks, as Qt WebEngine splits them.
    const QStringList flagi =
        s.flagi.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (s.root && !s.piaskownicaWylaczona && !flagi.contains(QStringLiteral("--no-sandbox")))
        return QStringLiteral(
            "Przeglądarka mapy (Qt WebEngine) nie uruchamia się na koncie root, dopóki ma "
            "włączoną piaskownicę. Uruchom program jako zwykły użytkownik albo, jeśli musi "
            "działać jako root, ustaw zmienną QTWEBENGINE_CHROMIUM_FLAGS=\"--no-sandbox\" (tak "
            "robi scripts/uruchom.sh).");
    return {};
}
