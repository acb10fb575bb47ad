#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

// One running copy per user. The first copy holds a lock file and listens on a local socket, both
// in a folder only this user reaches (XDG_RUNTIME_DIR when it is private, else the program's own
// under the user's cache folder), so copies of other users neither block nor hear each other. A
// later copy asks the user whether to switch to the running one and, on Yes, tells it to raise
// its window. It speaks only to this user's socket; when there is no private folder, no lock or
// no such socket, the copy simply starts, and `bladNasluchu` says why.
class Instancja : public QObject {
    Q_OBJECT
public:
    // `nazwa` names the program's lock and socket; `folder` is the folder they live in, which must
    // be private to the user; the user's own runtime or cache folder when empty.
    explicit Instancja(const QString &nazwa, const QString &folder = {}, QObject *parent = nullptr);
    ~Instancja() override;

    enum class Wynik {
        Pierwsza,           // no other copy runs: this one goes on and listens
        Druga,              // another copy answered; the user was asked
        DrugaBezOdpowiedzi, // another copy holds the lock but does not answer
    };
    // `pytanie` is asked only when the running copy answers and there are no `pliki`; true for
    // Yes. Project files of a second copy go to the running copy, which opens them, without the
    // question.
    Wynik sprawdz(const std::function<bool()> &pytanie, const QStringList &pliki = {});

    // Why the first copy cannot be reached by later ones (empty when it can), also when this copy
    // started as the first because it could not tell whether another one runs.
    QString bladNasluchu() const { return m_bladNasluchu; }
    QString sciezkaGniazda() const { return m_gniazdo; }

signals:
    void aktywujOkno();
    // Absolute paths that a later copy was started with.
    void otworzPliki(const QStringList &pliki);
    // A later copy hung up; whatever it asked for was emitted before this.
    void rozmowaZakonczona();

private:
    bool zapukaj(const std::function<bool()> &pytanie, const QStringList &pliki);
    void odbierz(const QByteArray &wiadomosc);
    void nasluchuj();

    QString m_folder;
    QString m_gniazdo;
    std::unique_ptr<QLockFile> m_blokada;
    QLocalServer *m_serwer = nullptr;
    QString m_bladNasluchu;
};
