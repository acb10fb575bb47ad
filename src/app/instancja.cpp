#include "instancja.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kAktywuj = "aktywuj\n";
}

Instancja::Instancja(const QString &nazwa, QObject *parent) : QObject(parent), m_nazwa(nazwa) {}

bool Instancja::sprawdz(const std::function<bool()> &pytanie) {
    QLocalSocket gniazdo;
    gniazdo.connectToServer(m_nazwa);
    if (gniazdo.waitForConnected(1000)) {
        if (pytanie()) {
            gniazdo.write(kAktywuj);
            gniazdo.waitForBytesWritten(1000);
        }
        gniazdo.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a crashed copy is stale.
    QLocalServer::removeServer(m_nazwa);
    m_serwer = new QLocalServer(this);
    m_serwer->setSocketOptions(QLocalServer::UserAccessOption);
    m_serwer->listen(m_nazwa);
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
    return true;
}
