#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

// The error log: recreated at each start, UTF-8 without BOM, CR LF, every line flushed at once.
class Dziennik {
public:
    // Creates the file, replacing the previous run's log. False when it cannot be created;
    // the log then stays closed for the run.
    bool otworz(const QString &sciezka);
    bool czyOtwarty() const { return m_plik.isOpen(); }
    void zamknij() { m_plik.close(); }

    // One record: the heading "-- date  [tag]", the message, the description part when the
    // description is not empty, and an empty line. Write failures are ignored.
    void zapisz(const QString &miejsce, const QString &komunikat, const QString &opis,
                const QDateTime &kiedy = QDateTime::currentDateTime());

    static QStringList rekord(const QString &miejsce, const QString &komunikat, const QString &opis,
                              const QDateTime &kiedy);

private:
    void wiersz(const QString &tekst);
    QFile m_plik;
};
