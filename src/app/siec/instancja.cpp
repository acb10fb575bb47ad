#include "instancja.h"

#include "shell/folderprywatny.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>
#include <memory>
#include <unistd.h>

namespace {
// One request a line: "aktywuj", or "otworz " and a percent-encoded path.
const QByteArray kAktywuj = "aktywuj";
const QByteArray kOtworz = "otworz ";
} // namespace

Instancja::Instancja(const QString &nazwa, const QString &folder, QObject *parent)
    : QObject(parent) {
    // Never /tmp or a runtime folder another user made first: whoever can write there can lock
    // this user out or hear the projects they open.
    FolderPrywatny::Wybor wybor;
    if (folder.isEmpty())
        wybor = FolderPrywatny::wybierzDlaUzytkownika();
    else
        wybor = {folder, FolderPrywatny::sprawdz(folder, ::geteuid())};
    if (!wybor.blad.isEmpty()) {
        m_bladNasluchu = wybor.blad;
        return;
    }
    m_folder = QDir::cleanPath(wybor.folder);
    const QDir d(m_folder);
    m_gniazdo = d.filePath(nazwa + QStringLiteral(".gniazdo"));
    m_blokada = std::make_unique<QLockFile>(d.filePath(nazwa + QStringLiteral(".blokada")));
    // Held for the whole run: never stale by age, only when its process is gone.
    m_blokada->setStaleLockTime(0);
}

Instancja::~Instancja() {
    if (m_serwer)
        m_serwer->close();
}

bool Instancja::zapukaj(const std::function<bool()> &pytanie, const QStringList &pliki) {
    QLocalSocket gniazdo;
    gniazdo.connectToServer(m_gniazdo);
    if (!gniazdo.waitForConnected(1000))
        return false;
    QByteArray wiadomosc;
    for (const QString &plik : pliki)
        wiadomosc += kOtworz + QUrl::toPercentEncoding(plik) + '\n';
    if (!pliki.isEmpty() || pytanie())
        wiadomosc += kAktywuj + '\n';
    if (!wiadomosc.isEmpty()) {
        gniazdo.write(wiadomosc);
        gniazdo.waitForBytesWritten(1000);
    }
    gniazdo.disconnectFromServer();
    return true;
}

Instancja::Wynik Instancja::sprawdz(const std::function<bool()> &pytanie,
                                    const QStringList &pliki) {
    if (!m_blokada) // no private folder: nothing tells whether another copy runs
        return Wynik::Pierwsza;
    if (!m_blokada->tryLock(0)) {
        if (m_blokada->error() != QLockFile::LockFailedError) {
            m_bladNasluchu =
                QStringLiteral("the lock %1 cannot be made").arg(m_blokada->fileName());
            return Wynik::Pierwsza;
        }
        // Another copy of this user runs (the lock of a crashed one would have been taken over).
        switch (FolderPrywatny::sprawdzGniazdo(m_gniazdo, m_folder, ::geteuid())) {
        case FolderPrywatny::Gniazdo::Brak:
            return Wynik::DrugaBezOdpowiedzi;
        case FolderPrywatny::Gniazdo::Obce:
            m_bladNasluchu =
                QStringLiteral("%1 is not this user's socket; nothing was sent").arg(m_gniazdo);
            return Wynik::Pierwsza;
        case FolderPrywatny::Gniazdo::Nasze:
            break;
        }
        return zapukaj(pytanie, pliki) ? Wynik::Druga : Wynik::DrugaBezOdpowiedzi;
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
            // The whole message is read when the other copy hangs up; a copy that talks too much
            // is cut off.
            auto bufor = std::make_shared<QByteArray>();
            auto czytaj = [k, bufor] {
                *bufor += k->readAll();
                if (bufor->size() > 1024 * 1024) {
                    bufor->clear();
                    k->abort();
                }
            };
            auto koniec = [this, k, bufor, czytaj] {
                czytaj();
                odbierz(*bufor);
                bufor->clear();
                k->deleteLater();
            };
            connect(k, &QLocalSocket::readyRead, this, czytaj);
            connect(k, &QLocalSocket::disconnected, this, koniec);
            if (k->state() == QLocalSocket::UnconnectedState)
                koniec();
            else if (k->bytesAvailable() > 0)
                czytaj();
        }
    });
}

void Instancja::odbierz(const QByteArray &wiadomosc) {
    QStringList pliki;
    bool aktywuj = false;
    for (const QByteArray &linia : wiadomosc.split('\n')) {
        if (linia == kAktywuj)
            aktywuj = true;
        else if (linia.startsWith(kOtworz))
            pliki << QUrl::fromPercentEncoding(linia.mid(kOtworz.size()));
    }
    if (aktywuj)
        emit aktywujOkno();
    if (!pliki.isEmpty())
        emit otworzPliki(pliki);
    emit rozmowaZakonczona();
}
