#include "pobieraczkafli.h"

#include "shell/folderprywatny.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <climits>
#include <unistd.h>

namespace {

QString opisKafla(const UslugaMapowa &u, int z, const Kafel &k) {
    return QStringLiteral("Nie udało się pobrać kafla %1/%2/%3 z usługi „%4”")
        .arg(z)
        .arg(k.X)
        .arg(k.Y)
        .arg(u.Nazwa);
}

QString bladArkusza(const UslugaMapowa &u, const QString &przyczyna) {
    return QStringLiteral("Nie można utworzyć arkusza z usługi „%1”: %2.").arg(u.Nazwa, przyczyna);
}

QString brakPamieci(QSize arkusz) {
    return QStringLiteral("brak pamięci na arkusz %1 × %2")
        .arg(arkusz.width())
        .arg(arkusz.height());
}

QString sekundy(int ms) {
    return QString::number(ms / 1000.0, 'g', 3);
}

int port(const QUrl &u) {
    return u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
}

// Scheme, host and port: what a redirect may not change.
bool tenSamSerwer(const QUrl &a, const QUrl &b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           port(a) == port(b);
}

QString serwer(const QUrl &u) {
    return u
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                  QUrl::RemoveFragment)
        .toString();
}

qint64 zapowiedziana(const QNetworkReply *o) {
    const QVariant d = o->header(QNetworkRequest::ContentLengthHeader);
    return d.isValid() ? d.toLongLong() : -1;
}

// "120 z 5000 B", or "120 B" when the length was not declared.
QString ileBajtow(qint64 odebrane, qint64 zapowiedziane) {
    return zapowiedziane >= 0 ? QStringLiteral("%1 z %2 B").arg(odebrane).arg(zapowiedziane)
                              : QStringLiteral("%1 B").arg(odebrane);
}

} // namespace

PobieraczKafli::PobieraczKafli(const QString &folderCache, QObject *parent)
    : QObject(parent), m_siec(new QNetworkAccessManager(this)), m_terminArkusza(new QTimer(this)) {
    m_terminArkusza->setSingleShot(true);
    connect(m_terminArkusza, &QTimer::timeout, this, &PobieraczKafli::terminArkusza);
    if (!folderCache.isEmpty()) {
        auto *cache = new QNetworkDiskCache(m_siec);
        cache->setCacheDirectory(folderCache);
        // Room for a few large sheets; the cache drops the oldest entries beyond it.
        cache->setMaximumCacheSize(qint64(500) << 20);
        m_siec->setCache(cache);
    }
}

PobieraczKafli::~PobieraczKafli() {
    // Cuts the replies' connections to this object while its members still exist.
    zatrzymaj();
}

QString PobieraczKafli::DomyslnyFolderCache() {
    const uid_t uid = ::geteuid();
    const QString lokalizacja = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString kafle = QDir::cleanPath(lokalizacja + QStringLiteral("/kafle"));
    const QString blad = lokalizacja.isEmpty() ? QStringLiteral("no cache location")
                                               : FolderPrywatny::przygotuj(kafle, uid);
    if (blad.isEmpty())
        return kafle;
    const FolderPrywatny::Wybor prywatny = FolderPrywatny::wybierzDlaUzytkownika();
    const QString zapasowy =
        prywatny.folder.isEmpty() ? QString() : prywatny.folder + QStringLiteral("/orvello-kafle");
    const QString bladZapasowego =
        zapasowy.isEmpty() ? prywatny.blad : FolderPrywatny::przygotuj(zapasowy, uid);
    if (bladZapasowego.isEmpty()) {
        qWarning("tile cache: %s; %s used instead", qPrintable(blad), qPrintable(zapasowy));
        return zapasowy;
    }
    qWarning("tile cache: %s; %s; tiles are not kept", qPrintable(blad),
             qPrintable(bladZapasowego));
    return {};
}

QByteArray PobieraczKafli::UserAgent() {
    return QByteArrayLiteral("Orvello/" ORVELLO_WERSJA);
}

bool PobieraczKafli::Pobierz(const UslugaMapowa &usluga, const PlanArkusza &plan,
                             const QRect &obszarAtrybucji) {
    if (m_wToku)
        return false;
    QString przyczyna = BladUslugi(usluga);
    if (przyczyna.isEmpty() && !plan.Wazny)
        przyczyna = QStringLiteral("arkusz o tym rozmiarze i powiększeniu nie jest możliwy");
    if (przyczyna.isEmpty() && plan.RozmiarKafla != usluga.Kafel)
        przyczyna = QStringLiteral("plan arkusza ma inny rozmiar kafla niż usługa");
    QImage arkusz;
    if (przyczyna.isEmpty()) {
        // The tiles go on the plan's mosaic, which becomes the sheet when the last one is in.
        arkusz = QImage(plan.Mozaika, QImage::Format_RGB32);
        if (arkusz.isNull())
            przyczyna = brakPamieci(plan.Arkusz);
    }
    if (!przyczyna.isEmpty()) {
        emit blad(bladArkusza(usluga, przyczyna));
        return false;
    }
    arkusz.fill(Qt::white);
    m_usluga = usluga;
    m_plan = plan;
    m_obszarAtrybucji = obszarAtrybucji;
    m_arkusz = arkusz;
    m_adresy.clear();
    m_kafleAdresu.clear();
    QHash<QUrl, int> indeks;
    for (int i = 0; i < plan.Kafle.size(); ++i) {
        const QUrl adres = AdresKafla(usluga, plan.Zoom, plan.Kafle[i].X, plan.Kafle[i].Y);
        auto it = indeks.constFind(adres);
        if (it == indeks.cend()) {
            it = indeks.insert(adres, int(m_adresy.size()));
            m_adresy.append(adres);
            m_kafleAdresu.append(QList<int>());
        }
        m_kafleAdresu[*it].append(i);
    }
    m_nastepny = 0;
    m_gotowe = 0;
    m_zCache = 0;
    m_wToku = true;
    emit postep(0, Potrzebne());
    if (m_adresy.isEmpty()) {
        // A sheet wholly beyond the world's edge: nothing to ask.
        zakonczArkusz();
        return true;
    }
    m_terminArkusza->start(m_limity.ArkuszMs);
    wyslijKolejne();
    return true;
}

void PobieraczKafli::zakonczArkusz() {
    m_wToku = false;
    m_terminArkusza->stop();
    QImage arkusz = ArkuszZMozaiki(m_plan, m_arkusz);
    m_arkusz = QImage();
    if (arkusz.isNull()) {
        emit blad(bladArkusza(m_usluga, brakPamieci(m_plan.Arkusz)));
        return;
    }
    RysujAtrybucje(arkusz, m_usluga.Atrybucja, m_obszarAtrybucji);
    emit gotowy(arkusz);
}

void PobieraczKafli::wyslijKolejne() {
    while (m_wToku && m_wLocie.size() < MaksZapytan && m_nastepny < m_adresy.size()) {
        const int adres = m_nastepny++;
        QNetworkRequest zadanie(m_adresy[adres]);
        zadanie.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
        zadanie.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferNetwork);
        // Each redirect is checked: tiles come from the service's own server or not at all.
        zadanie.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *odpowiedz = m_siec->get(zadanie);
        m_wLocie.insert(odpowiedz, Lot{adres, 0, {}});
        // The silence limit runs from the last sign of life, so a large tile on a slow line still
        // arrives while a server that stalls fails; the tile's deadline does not restart, so a
        // server dripping bytes fails too.
        auto *cisza = new QTimer(odpowiedz);
        cisza->setSingleShot(true);
        connect(cisza, &QTimer::timeout, this, [this, odpowiedz] {
            przerwij(odpowiedz, QStringLiteral("serwer nie odpowiedział w ciągu %1 s")
                                    .arg(sekundy(m_limity.BezczynnoscMs)));
        });
        auto *termin = new QTimer(odpowiedz);
        termin->setSingleShot(true);
        connect(termin, &QTimer::timeout, this, [this, odpowiedz] {
            const auto it = m_wLocie.constFind(odpowiedz);
            if (it != m_wLocie.cend())
                przerwij(odpowiedz,
                         QStringLiteral("kafel nie przyszedł w całości w ciągu %1 s (przyszło %2)")
                             .arg(sekundy(m_limity.KafelMs),
                                  ileBajtow(it->odebrane, zapowiedziana(odpowiedz))));
        });
        connect(odpowiedz, &QNetworkReply::metaDataChanged, this,
                [this, odpowiedz] { sprawdzRozmiar(odpowiedz, 0, zapowiedziana(odpowiedz)); });
        connect(odpowiedz, &QNetworkReply::downloadProgress, this,
                [this, odpowiedz, cisza](qint64 odebrane, qint64 razem) {
                    cisza->start();
                    sprawdzRozmiar(odpowiedz, odebrane, razem);
                });
        connect(odpowiedz, &QNetworkReply::redirected, this,
                [this, odpowiedz](const QUrl &dokad) { przekierowanie(odpowiedz, dokad); });
        connect(odpowiedz, &QNetworkReply::finished, this,
                [this, odpowiedz] { zakonczone(odpowiedz); });
        cisza->start(m_limity.BezczynnoscMs);
        termin->start(m_limity.KafelMs);
    }
}

void PobieraczKafli::przerwij(QNetworkReply *odpowiedz, const QString &przyczyna) {
    const auto it = m_wLocie.find(odpowiedz);
    if (it == m_wLocie.end() || !it->przerwanie.isEmpty())
        return;
    it->przerwanie = przyczyna;
    // The reply finishes inside the abort, and `zakonczone` reports the cause.
    odpowiedz->abort();
}

void PobieraczKafli::sprawdzRozmiar(QNetworkReply *odpowiedz, qint64 odebrane, qint64 razem) {
    const auto it = m_wLocie.find(odpowiedz);
    if (it == m_wLocie.end())
        return;
    it->odebrane = odebrane;
    // Checked as the body arrives: an endless one never fills the memory or the cache.
    const QString ponad = QStringLiteral("odpowiedź przekracza %1 MB, więcej niż ma jakikolwiek "
                                         "kafel")
                              .arg(QString::number(double(m_limity.Bajty) / (1 << 20), 'g', 3));
    if (razem > m_limity.Bajty)
        przerwij(odpowiedz, ponad + QStringLiteral(" (zapowiedziana: %1 B)").arg(razem));
    else if (odebrane > m_limity.Bajty)
        przerwij(odpowiedz, ponad + QStringLiteral(" (przyszło już %1 B)").arg(odebrane));
}

void PobieraczKafli::przekierowanie(QNetworkReply *odpowiedz, const QUrl &dokad) {
    const auto it = m_wLocie.constFind(odpowiedz);
    if (it == m_wLocie.cend())
        return;
    const QUrl &usluga = m_adresy[it->adres];
    const QUrl cel = usluga.resolved(dokad);
    if (tenSamSerwer(cel, usluga)) {
        emit odpowiedz->redirectAllowed();
        return;
    }
    przerwij(odpowiedz, QStringLiteral("serwer przekierował zapytanie do innego serwera (%1), a "
                                       "kafle tej usługi są brane tylko z %2")
                            .arg(cel.toString(), serwer(usluga)));
}

void PobieraczKafli::terminArkusza() {
    if (!m_wToku || m_wLocie.isEmpty())
        return;
    // Named by the tile asked for first among those still awaited: the one the sheet waits on.
    QNetworkReply *najstarsza = nullptr;
    int adres = INT_MAX;
    for (auto it = m_wLocie.cbegin(); it != m_wLocie.cend(); ++it)
        if (it->adres < adres) {
            adres = it->adres;
            najstarsza = it.key();
        }
    przerwij(najstarsza,
             QStringLiteral("arkusz nie został pobrany w całości w ciągu %1 s (gotowe %2 z %3 "
                            "kafli)")
                 .arg(sekundy(m_limity.ArkuszMs))
                 .arg(m_gotowe)
                 .arg(Potrzebne()));
}

QString PobieraczKafli::odrzucenie(QNetworkReply *odpowiedz, const Lot &lot, QImage &kafel) const {
    if (!lot.przerwanie.isEmpty())
        return lot.przerwanie;
    const QVariant status = odpowiedz->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int kod = status.toInt();
    if (odpowiedz->error() != QNetworkReply::NoError && !status.isValid())
        return QStringLiteral("brak połączenia z serwerem (%1)").arg(odpowiedz->errorString());
    // A success whose body broke off: the status alone would say all was well.
    if (odpowiedz->error() != QNetworkReply::NoError && kod >= 200 && kod < 300)
        return QStringLiteral("treść odpowiedzi urwała się po %1 (%2)")
            .arg(ileBajtow(std::max(lot.odebrane, odpowiedz->bytesAvailable()),
                           zapowiedziana(odpowiedz)),
                 odpowiedz->errorString());
    if (odpowiedz->error() != QNetworkReply::NoError || kod >= 300)
        return QStringLiteral("serwer odpowiedział %1 %2")
            .arg(kod)
            .arg(odpowiedz->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                     .toString()
                     .trimmed());
    const QByteArray dane = odpowiedz->readAll();
    kafel = QImage::fromData(dane);
    if (kafel.isNull()) {
        const QString typ = odpowiedz->header(QNetworkRequest::ContentTypeHeader).toString();
        return QStringLiteral("odpowiedź nie jest obrazem (%1, %2 B)")
            .arg(typ.isEmpty() ? QStringLiteral("bez typu") : typ)
            .arg(dane.size());
    }
    if (kafel.size() != QSize(m_usluga.Kafel, m_usluga.Kafel))
        return QStringLiteral("obraz ma %1 × %2 px zamiast %3 × %3")
            .arg(kafel.width())
            .arg(kafel.height())
            .arg(m_usluga.Kafel);
    return {};
}

void PobieraczKafli::zakonczone(QNetworkReply *odpowiedz) {
    odpowiedz->deleteLater();
    const auto it = m_wLocie.constFind(odpowiedz);
    if (it == m_wLocie.cend())
        return;
    const Lot lot = *it;
    m_wLocie.erase(it);
    if (!m_wToku)
        return;
    QImage kafel;
    const QString przyczyna = odrzucenie(odpowiedz, lot, kafel);
    if (!przyczyna.isEmpty()) {
        // Not to be served again from the cache (one cut off or aborted Qt drops itself).
        zapomnij(odpowiedz);
        porazka(lot.adres, przyczyna);
        return;
    }
    if (odpowiedz->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        ++m_zCache;
    {
        QPainter p(&m_arkusz);
        for (int i : m_kafleAdresu[lot.adres])
            p.drawImage(m_plan.Kafle[i].Polozenie, kafel);
    }
    ++m_gotowe;
    // A receiver of the progress may run the event loop (a modal progress window does): other
    // replies then finish inside the emit, and a cancel may come. Only the last tile finishes.
    const bool ostatni = m_gotowe == Potrzebne();
    if (!ostatni)
        wyslijKolejne();
    emit postep(m_gotowe, Potrzebne());
    if (ostatni && m_wToku)
        zakonczArkusz();
}

void PobieraczKafli::porazka(int adres, const QString &przyczyna) {
    // The first tile stands for all that share the address.
    const Kafel &k = m_plan.Kafle[m_kafleAdresu[adres].constFirst()];
    const QString komunikat = opisKafla(m_usluga, m_plan.Zoom, k) + QStringLiteral(": ") +
                              przyczyna + QStringLiteral(".\nAdres: ") + m_adresy[adres].toString();
    // Stopped before the signal, so a receiver may start a new fetch at once; the message is
    // already built from the old one.
    zatrzymaj();
    emit blad(komunikat);
}

void PobieraczKafli::Anuluj() {
    zatrzymaj();
}

void PobieraczKafli::zatrzymaj() {
    m_wToku = false;
    m_terminArkusza->stop();
    m_arkusz = QImage();
    const QList<QNetworkReply *> wLocie = m_wLocie.keys();
    m_wLocie.clear();
    for (QNetworkReply *r : wLocie) {
        r->disconnect(this);
        // What the network thread has posted to the reply already (its end, an error) comes in
        // first: an abort that meets an error on its way makes Qt report it twice.
        QCoreApplication::sendPostedEvents(r, QEvent::MetaCall);
        // A reply that finished now was never checked, so its cache entry goes; one aborted has
        // its partial entry dropped by Qt, where a reply only deleted would leave it behind.
        if (r->isFinished())
            zapomnij(r);
        else
            r->abort();
        r->deleteLater();
    }
}

void PobieraczKafli::zapomnij(const QNetworkReply *odpowiedz) {
    if (QAbstractNetworkCache *cache = m_siec->cache()) {
        cache->remove(odpowiedz->request().url());
        cache->remove(odpowiedz->url());
    }
}
