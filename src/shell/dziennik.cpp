/*
 * Writes error records to a log file that stays open between calls: a record is first built as a
 * list of lines, then each line is written with its own line end. While no file is open, records
 * are dropped silently.
 */
#include "dziennik.h"

namespace {
// Trims blanks and line breaks at both ends; QString::trimmed covers both.
QString przytnij(const QString &s) {
    return s.trimmed();
}
} // namespace

bool Dziennik::otworz(const QString &sciezka) {
    // Closed first, so that a repeated call can switch files; an empty path just ends logging.
    m_plik.close();
    if (sciezka.isEmpty())
        return false;
    m_plik.setFileName(sciezka);
    return m_plik.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

QStringList Dziennik::rekord(const QString &miejsce, const QString &komunikat, const QString &opis,
                             const QDateTime &kiedy) {
    QStringList linie;
    linie << QStringLiteral("-- %1  [%2]")
                 .arg(kiedy.toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss")), miejsce);
    linie << przytnij(komunikat);
    // Tested before trimming: a description of blanks alone still gets its heading.
    if (!opis.isEmpty()) {
        linie << QStringLiteral("----  desc  ----");
        linie << przytnij(opis);
    }
    linie << QString();
    return linie;
}

void Dziennik::zapisz(const QString &miejsce, const QString &komunikat, const QString &opis,
                      const QDateTime &kiedy) {
    if (!czyOtwarty())
        return;
    for (const QString &l : rekord(miejsce, komunikat, opis, kiedy))
        wiersz(l);
}

void Dziennik::wiersz(const QString &tekst) {
    m_plik.write(tekst.toUtf8() + "\r\n");
    m_plik.flush();
}
