#pragma once

#include "map/uslugamapowa.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// How long and how much one fetch may take. The defaults are far beyond what a real tile or
// sheet needs on a slow line, and bound what a broken or hostile server can hold or send.
struct LimityPobierania {
    // A request without a byte arriving.
    int BezczynnoscMs = 20000;
    // One request from its sending to its last byte, however steadily the bytes come.
    int KafelMs = 60000;
    // The whole sheet: the largest --tiles sheet is about a thousand tiles.
    int ArkuszMs = 600000;
    // One answer's body, declared or received: a real tile has well under a megabyte.
    qint64 Bajty = qint64(8) << 20;
};

// Fetches the tiles of one sheet from a map service and composes the sheet, as the services'
// usage rules ask: a User-Agent naming the program and its version, at most four requests at a
// time, an HTTP disk cache that honours the server's expiry, and no tile beyond those the sheet
// needs (each address once, even where the world wraps). What a server can make it do is bound
// (LimityPobierania): time without a byte, time per tile and per sheet, size per answer; and a
// redirect is followed only on the service's own scheme, host and port.
// The first failed tile ends the whole fetch: a sheet with holes is never handed over, and no
// refused answer stays in the cache.
class PobieraczKafli : public QObject {
    Q_OBJECT
public:
    static constexpr int MaksZapytan = 4;

    // `folderCache`: the HTTP disk cache; empty: no cache.
    explicit PobieraczKafli(const QString &folderCache, QObject *parent = nullptr);
    ~PobieraczKafli() override;

    // The cache folder of the program: "kafle" in the user's cache location when it is the
    // user's own folder, mode 0700 (created so, or narrowed when others could only read it);
    // otherwise "orvello-kafle" in the program's private folder (the single-instance one); empty
    // (no disk cache) when neither can be had. Tiles another user could have put there would
    // otherwise make the sheet.
    static QString DomyslnyFolderCache();
    // "Orvello/<version>".
    static QByteArray UserAgent();

    // How long a request may go without an answer before it fails.
    void UstawLimitCzasu(int ms) { m_limity.BezczynnoscMs = ms; }
    int LimitCzasu() const { return m_limity.BezczynnoscMs; }
    void UstawLimity(const LimityPobierania &limity) { m_limity = limity; }
    const LimityPobierania &Limity() const { return m_limity; }

    // Starts fetching; false (and `blad` emitted at once) for a service or plan that cannot be
    // fetched, or while a fetch is under way.
    // The attribution goes in the lower right corner of `obszarAtrybucji` (the part of the sheet
    // a crop will keep), of the whole sheet when that is empty.
    bool Pobierz(const UslugaMapowa &usluga, const PlanArkusza &plan,
                 const QRect &obszarAtrybucji = QRect());
    // Stops a fetch under way: the requests in flight are aborted, nothing more is asked, and
    // neither `gotowy` nor `blad` comes.
    void Anuluj();
    bool WToku() const { return m_wToku; }

    // Distinct tile addresses done and needed.
    int Gotowe() const { return m_gotowe; }
    int Potrzebne() const { return int(m_adresy.size()); }
    // Requests answered from the disk cache in the last fetch.
    int ZCache() const { return m_zCache; }

signals:
    void postep(int gotowe, int potrzebne);
    // The composed sheet with the service's attribution.
    void gotowy(const QImage &arkusz);
    // Why the fetch failed, in Polish, naming the service and the tile.
    void blad(const QString &komunikat);

private:
    struct Lot {
        int adres;
        qint64 odebrane;    // bytes of the body so far
        QString przerwanie; // why the fetcher aborted it; empty while it runs its course
    };

    void wyslijKolejne();
    void przerwij(QNetworkReply *odpowiedz, const QString &przyczyna);
    void sprawdzRozmiar(QNetworkReply *odpowiedz, qint64 odebrane, qint64 razem);
    void przekierowanie(QNetworkReply *odpowiedz, const QUrl &dokad);
    void terminArkusza();
    // Why the finished reply gives no tile (empty when it does: `kafel` then holds it).
    QString odrzucenie(QNetworkReply *odpowiedz, const Lot &lot, QImage &kafel) const;
    void zakonczone(QNetworkReply *odpowiedz);
    // Drops the cache entry of a finished reply (a reply still running must not have its entry
    // removed: Qt keeps writing into it).
    void zapomnij(const QNetworkReply *odpowiedz);
    void porazka(int adres, const QString &przyczyna);
    // Every tile is in: the sheet from the mosaic, with the attribution, or the failure.
    void zakonczArkusz();
    void zatrzymaj();

    QNetworkAccessManager *m_siec;
    QTimer *m_terminArkusza;
    LimityPobierania m_limity;
    bool m_wToku = false;
    UslugaMapowa m_usluga;
    PlanArkusza m_plan;
    QRect m_obszarAtrybucji;
    QImage m_arkusz;                 // the plan's mosaic while the tiles arrive
    QList<QUrl> m_adresy;            // distinct addresses, in the plan's order
    QList<QList<int>> m_kafleAdresu; // the plan's tiles of each address
    int m_nastepny = 0;
    int m_gotowe = 0;
    int m_zCache = 0;
    QHash<QNetworkReply *, Lot> m_wLocie;
};
