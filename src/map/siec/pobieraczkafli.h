#pragma once

#include "map/uslugamapowa.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the tiles of one sheet from a map service and composes the sheet, as the services'
// usage rules ask: a User-Agent naming the program and its version, at most four requests at a
// time, an HTTP disk cache that honours the server's expiry, a time limit per request, and no
// tile beyond those the sheet needs (each address once, even where the world wraps).
// The first failed tile ends the whole fetch: a sheet with holes is never handed over.
class PobieraczKafli : public QObject {
    Q_OBJECT
public:
    static constexpr int MaksZapytan = 4;
    static constexpr int DomyslnyLimitMs = 20000;

    // `folderCache`: the HTTP disk cache; empty: no cache.
    explicit PobieraczKafli(const QString &folderCache, QObject *parent = nullptr);
    ~PobieraczKafli() override;

    // The cache folder of the program: "kafle" in the user's cache location.
    static QString DomyslnyFolderCache();
    // "Orvello/<version>".
    static QByteArray UserAgent();

    // How long a request may go without an answer before it fails.
    void UstawLimitCzasu(int ms) { m_limitMs = ms; }
    int LimitCzasu() const { return m_limitMs; }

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
    void wyslijKolejne();
    void zakonczone(QNetworkReply *odpowiedz);
    void porazka(int adres, const QString &przyczyna);
    // Every tile is in: the sheet from the mosaic, with the attribution, or the failure.
    void zakonczArkusz();
    void zatrzymaj();

    QNetworkAccessManager *m_siec;
    int m_limitMs = DomyslnyLimitMs;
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
    QHash<QNetworkReply *, int> m_wLocie;
};
