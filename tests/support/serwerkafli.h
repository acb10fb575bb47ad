#pragma once

#include "kaflesyntetyczne.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>
#include <memory>

// A map service on 127.0.0.1 for tests, in the test's own event loop, on a port the system picks.
// Paths:
//   /t/{z}/{x}/{y}.png      synthetic tiles (kaflesyntetyczne.h), 256 px; /t512/... 512 px
//   /tms/{z}/{x}/{y}.png    the same with y counted from the bottom
//   /wmts?...TILEMATRIX=&TILEROW=&TILECOL=   the same by WMTS keys
//   /wms?...BBOX=&WIDTH=    the tile whose EPSG:3857 box that is, or 400 when it is not a tile's
//   /404/...  a 404;  /tekst/...  200 with an HTML body;  /cisza/...  never answers
// Answers that misbehave (a server under attack or broken):
//   /bezkonca/...  200 image/png without a length, then zero bytes without end (up to
//                  `maksBezKonca`, so that a fetcher that never stops cannot take the machine)
//   /zapowiedz/... 200 declaring a body of 1 GB, of which it sends 100 bytes and holds
//   /uciety/...    200 declaring 5000 bytes, of which it sends 100 and closes
//   /ucietychunked/... 200 chunked, one chunk of 100 bytes, closed before the last chunk
//   /kroplami/...  200 declaring 100000 bytes, sent one byte every `odstepKropliMs`
//   /do/<path>     302 to `przekierowanie` + "/<path>" (only "/<path>" when that is empty)
// Every answer of a tile may be cached for an hour. The server counts requests and the most it
// held unanswered at once: each answer waits `opoznienieMs`, so that requests overlap.
class SerwerKafli : public QObject {
public:
    struct Zapytanie {
        QString sciezka; // path and query as sent
        QByteArray userAgent;
    };
    QList<Zapytanie> zapytania;
    QList<QString> bboxy;
    int maksOtwartych = 0;
    int opoznienieMs = 20;
    int odstepKropliMs = 20;
    qint64 maksBezKonca = qint64(64) << 20;
    QString przekierowanie;

    // On another loopback address (127.0.0.2) a second server stands for another host; `port`
    // 0 lets the system pick one.
    explicit SerwerKafli(const QHostAddress &host = QHostAddress(QHostAddress::LocalHost),
                         quint16 port = 0) {
        QObject::connect(&m_serwer, &QTcpServer::newConnection, this, [this] { nowe(); });
        m_serwer.listen(host, port);
    }
    bool dziala() const { return m_serwer.isListening(); }
    QString adres() const {
        return QStringLiteral("http://%1:%2")
            .arg(m_serwer.serverAddress().toString())
            .arg(m_serwer.serverPort());
    }
    quint16 port() const { return m_serwer.serverPort(); }
    void zamknij() { m_serwer.close(); }

    static QByteArray png(const QImage &obraz) {
        QByteArray dane;
        QBuffer bufor(&dane);
        bufor.open(QIODevice::WriteOnly);
        obraz.save(&bufor, "PNG");
        return dane;
    }

private:
    QTcpServer m_serwer;
    int m_otwarte = 0;
    QHash<QTcpSocket *, QByteArray> m_bufory;

    void nowe() {
        while (QTcpSocket *s = m_serwer.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { czytaj(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void czytaj(QTcpSocket *s) {
        QByteArray &b = m_bufory[s];
        b += s->readAll();
        const qsizetype koniec = b.indexOf("\r\n\r\n");
        if (koniec < 0)
            return;
        const QList<QByteArray> linie = b.left(koniec).split('\n');
        m_bufory.remove(s);
        const QList<QByteArray> pierwsza = linie.value(0).trimmed().split(' ');
        Zapytanie z;
        z.sciezka = QString::fromLatin1(pierwsza.value(1));
        for (const QByteArray &l : linie)
            if (l.toLower().startsWith("user-agent:"))
                z.userAgent = l.mid(11).trimmed();
        zapytania << z;
        ++m_otwarte;
        maksOtwartych = std::max(maksOtwartych, m_otwarte);
        if (z.sciezka.startsWith(QLatin1String("/cisza/")))
            return; // holds the connection open, answering nothing
        QPointer<QTcpSocket> gniazdo(s);
        QTimer::singleShot(opoznienieMs, this, [this, gniazdo, z] {
            --m_otwarte;
            if (gniazdo)
                odpowiedz(gniazdo, z.sciezka);
        });
    }

    // The status line and headers; `dlugosc` -1 for none.
    static QByteArray naglowek(int kod, const QByteArray &typ, qint64 dlugosc,
                               const QByteArray &inne = {}) {
        return "HTTP/1.1 " + QByteArray::number(kod) +
               (kod == 200   ? " OK"
                : kod == 302 ? " Found"
                : kod == 404 ? " Not Found"
                             : " Bad Request") +
               "\r\nContent-Type: " + typ +
               (dlugosc < 0 ? QByteArray() : "\r\nContent-Length: " + QByteArray::number(dlugosc)) +
               inne + "\r\nCache-Control: max-age=3600\r\nConnection: close\r\n\r\n";
    }

    static void wyslij(QTcpSocket *s, int kod, const QByteArray &typ, const QByteArray &tresc,
                       const QByteArray &inne = {}) {
        s->write(naglowek(kod, typ, tresc.size(), inne) + tresc);
        s->disconnectFromHost();
    }

    // Zero bytes while the client reads them, until it hangs up or `maksBezKonca` is sent.
    void bezKonca(QTcpSocket *s) {
        s->write(naglowek(200, "image/png", -1) + png(KafelSyntetyczny(0, 0, 0, 256)).left(64));
        auto wyslane = std::make_shared<qint64>(0);
        auto dopisz = [this, s, wyslane] {
            while (s->bytesToWrite() < (qint64(1) << 20) && *wyslane < maksBezKonca) {
                s->write(QByteArray(256 << 10, '\0'));
                *wyslane += 256 << 10;
            }
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, s, dopisz);
        dopisz();
    }

    // One byte of `tresc` every `odstepKropliMs`, each a sign of life.
    void kroplami(QTcpSocket *s, const QByteArray &tresc) {
        s->write(naglowek(200, "image/png", 100000));
        auto *zegar = new QTimer(s);
        auto wyslane = std::make_shared<int>(0);
        QObject::connect(zegar, &QTimer::timeout, s, [s, tresc, wyslane] {
            s->write(tresc.mid(*wyslane % tresc.size(), 1));
            ++*wyslane;
        });
        zegar->start(odstepKropliMs);
    }

    void odpowiedz(QTcpSocket *s, const QString &sciezka) {
        const QUrl url(sciezka);
        const QUrlQuery q(url);
        static const QRegularExpression kafel(
            QStringLiteral("^/(t|t512|tms|uciety|ucietychunked|kroplami)/(\\d+)/(\\d+)/(\\d+)"));
        if (sciezka.startsWith(QLatin1String("/404/")))
            return wyslij(s, 404, "text/plain", "nie ma");
        if (sciezka.startsWith(QLatin1String("/tekst/")))
            return wyslij(s, 200, "text/html", "<html><body>Przerwa techniczna</body></html>");
        if (sciezka.startsWith(QLatin1String("/do/")))
            return wyslij(s, 302, "text/plain", "gdzie indziej",
                          "\r\nLocation: " + przekierowanie.toLatin1() + sciezka.mid(3).toLatin1());
        if (sciezka.startsWith(QLatin1String("/bezkonca/")))
            return bezKonca(s);
        if (sciezka.startsWith(QLatin1String("/zapowiedz/"))) {
            s->write(naglowek(200, "image/png", qint64(1) << 30) + QByteArray(100, '\0'));
            return;
        }
        if (const auto m = kafel.match(url.path()); m.hasMatch()) {
            const int z = m.captured(2).toInt(), x = m.captured(3).toInt();
            int y = m.captured(4).toInt();
            if (m.captured(1) == QLatin1String("tms"))
                y = (1 << z) - 1 - y;
            const int rozmiar = m.captured(1) == QLatin1String("t512") ? 512 : 256;
            const QByteArray tresc = png(KafelSyntetyczny(z, x, y, rozmiar));
            if (m.captured(1) == QLatin1String("uciety")) {
                s->write(naglowek(200, "image/png", 5000) + tresc.left(100));
                s->disconnectFromHost();
                return;
            }
            if (m.captured(1) == QLatin1String("ucietychunked")) {
                s->write(QByteArray(naglowek(200, "image/png", -1))
                             .replace("\r\n\r\n", "\r\nTransfer-Encoding: chunked\r\n\r\n") +
                         "64\r\n" + tresc.left(100) + "\r\n");
                s->disconnectFromHost();
                return;
            }
            if (m.captured(1) == QLatin1String("kroplami"))
                return kroplami(s, tresc);
            return wyslij(s, 200, "image/png", tresc);
        }
        if (url.path() == QLatin1String("/wmts"))
            return wyslij(
                s, 200, "image/png",
                png(KafelSyntetyczny(q.queryItemValue(QStringLiteral("TILEMATRIX")).toInt(),
                                     q.queryItemValue(QStringLiteral("TILECOL")).toInt(),
                                     q.queryItemValue(QStringLiteral("TILEROW")).toInt(), 256)));
        if (url.path() == QLatin1String("/wms"))
            return wms(s, q);
        wyslij(s, 400, "text/plain", "?");
    }

    // The tile whose box was asked for: zoom from the box's width, column and row from its
    // corner; a box off the tile grid by more than a millimetre is refused.
    void wms(QTcpSocket *s, const QUrlQuery &q) {
        const QString bbox = q.queryItemValue(QStringLiteral("BBOX"));
        bboxy << bbox;
        const QStringList l = bbox.split(u',');
        const int rozmiar = q.queryItemValue(QStringLiteral("WIDTH")).toInt();
        const double R = 6378137.0 * M_PI;
        if (l.size() != 4 || q.queryItemValue(QStringLiteral("CRS")) != u"EPSG:3857" ||
            (rozmiar != 256 && rozmiar != 512))
            return wyslij(s, 400, "text/plain", "zly BBOX");
        const double minx = l[0].toDouble(), miny = l[1].toDouble(), maxx = l[2].toDouble(),
                     maxy = l[3].toDouble();
        const double n = 2 * R / (maxx - minx);
        const int z = int(std::lround(std::log2(n)));
        const double bok = 2 * R / double(1 << z);
        const double fx = (minx + R) / bok, fy = (R - maxy) / bok;
        const long x = std::lround(fx), y = std::lround(fy);
        if (std::abs(fx - x) * bok > 1e-3 || std::abs(fy - y) * bok > 1e-3 ||
            std::abs(maxy - miny - bok) > 1e-3)
            return wyslij(s, 400, "text/plain", "BBOX poza siatka kafli");
        wyslij(s, 200, "image/png", png(KafelSyntetyczny(z, int(x), int(y), rozmiar)));
    }
};
