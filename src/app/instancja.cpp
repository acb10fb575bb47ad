#include "instancja.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray kAktywuj = "aktywuj\n";
}

Instancja::Instancja(const QString &nazwa, const QString &folder, QObject *parent)
    : QObject(parent) {
    const QString katalog = folder.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                : folder;
    const QDir d(katalog.isEmpty() ? QDir::tempPath() : katalog);
    m_gniazdo = d.filePath(nazwa + QStringLiteral(".gniazdo"));
    m_blokada = std::make_unique<QLockFile>(d.filePath(nazwa + QStringLiteral(".blokada")));
    // Held for the whole run: never stale by age, only when its process is gone.
    m_blokada->setStaleLockTime(0);
}

Instancja::~Instancja() {
    if (m_serwer)
        m_serwer->close();
}

bool Instancja::zapukaj(const std::function<bool()> &pytanie) {
    QLocalSocket gniazdo;
    gniazdo.connectToServer(m_gniazdo);
    if (!gniazdo.waitForConnected(1000))
        return false;
    if (pytanie()) {
        gniazdo.write(kAktywuj);
        gniazdo.waitForBytesWritten(1000);
    }
    gniazdo.disconnectFromServer();
    return true;
}

Instancja::Wynik Instancja::sprawdz(const std::function<bool()> &pytanie) {
    if (!m_blokada->tryLock(0)) {
        // Another copy of this user runs (the lock of a crashed one would have been taken over).
        return zapukaj(pytanie) ? Wynik::Druga : Wynik::DrugaBezOdpowiedzi;
    }
    nasluchuj();
    return Wynik::Pierwsza;
}

void Instancja::nasluchuj() {
    // The lock is ours, so a socket file left here belongs to a copy that is gone.
    QLocalServer::removeServer(m_gniazdo);
    m_serwer = new QLocalServer(this);
    m_serwer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_serwer->listen(m_gniazdo)) {
        // The lock still keeps later copies out; they only cannot bring this one forward.
        m_bladNasluchu = m_serwer->errorString();
        return;
    }
    connect(m_serwer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *k = m_serwer->nextPendingConnection()) {
            auto czytaj = [this, k] {
                if (k->readAll().contains(kAktywuj))
                    emit aktywujOkno();
            };
            connect(k, &QLocalSocket::readyRead, this, czytaj);
            if (k->bytesAvailable() > 0)
                czytaj();
            connect(k, &QLocalSocket::disconnected, k, &QObject::deleteLater);
        }
    });
}
