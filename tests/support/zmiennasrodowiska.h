#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Sets an environment variable for one test (or unsets it, with `ustaw` false) and puts the old
// value back.
class Zmienna {
public:
    Zmienna(const char *nazwa, const QString &wartosc, bool ustaw = true)
        : m_nazwa(nazwa), m_byla(qEnvironmentVariableIsSet(nazwa)), m_stara(qgetenv(nazwa)) {
        if (ustaw)
            qputenv(nazwa, QFile::encodeName(wartosc));
        else
            qunsetenv(nazwa);
    }
    ~Zmienna() {
        if (m_byla)
            qputenv(m_nazwa, m_stara);
        else
            qunsetenv(m_nazwa);
    }
    Zmienna(const Zmienna &) = delete;
    Zmienna &operator=(const Zmienna &) = delete;

private:
    const char *m_nazwa;
    bool m_byla;
    QByteArray m_stara;
};
