#include "pobieraczkafli.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

namespace {

const char *const kPrzekroczony = "orvelloPrzekroczony";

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

} // namespace

PobieraczKafli::PobieraczKafli(const QString &folderCache, QObject *parent)
    : QObject(parent), m_siec(new QNetworkAccessManager(this)) {
    if (!folderCache.isEmpty()) {
        auto *cache = new QNetworkDiskCache(m_siec);
        cache->setCacheDirectory(folderCache);
        // Room for a few large sheets; the cache drops the oldest entries beyond it.
        cache->setMaximumCacheSize(qint64(500) << 20);
        m_siec->setCache(cache);
    }
}

PobieraczKafli::~PobieraczKafli() {
    zatrzymaj();
}

QString PobieraczKafli::DomyslnyFolderCache() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/kafle");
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
    wyslijKolejne();
    return true;
}

void PobieraczKafli::zakonczArkusz() {
    m_wToku = false;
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
        QNetworkReply *odpowiedz = m_siec->get(zadanie);
        m_wLocie.insert(odpowiedz, adres);
        // The limit runs from the last sign of life, so a large tile on a slow line still
        // arrives while a server that stalls fails.
        auto *zegar = new QTimer(odpowiedz);
        zegar->setSingleShot(true);
        zegar->setInterval(m_limitMs);
        connect(zegar, &QTimer::timeout, odpowiedz, [odpowiedz] {
            odpowiedz->setProperty(kPrzekroczony, true);
            odpowiedz->abort();
        });
        connect(odpowiedz, &QNetworkReply::downloadProgress, zegar, qOverload<>(&QTimer::start));
        connect(odpowiedz, &QNetworkReply::finished, this,
                [this, odpowiedz] { zakonczone(odpowiedz); });
        zegar->start();
    }
}

void PobieraczKafli::zakonczone(QNetworkReply *odpowiedz) {
    odpowiedz->deleteLater();
    const auto it = m_wLocie.constFind(odpowiedz);
    if (it == m_wLocie.cend())
        return;
    const int adres = *it;
    m_wLocie.erase(it);
    if (!m_wToku)
        return;
    if (odpowiedz->property(kPrzekroczony).toBool()) {
        porazka(adres, QStringLiteral("serwer nie odpowiedział w ciągu %1 s")
                           .arg(QString::number(m_limitMs / 1000.0, 'g', 3)));
        return;
    }
    const QVariant status = odpowiedz->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (odpowiedz->error() != QNetworkReply::NoError ||
        (status.isValid() && status.toInt() >= 300)) {
        if (status.isValid())
            porazka(adres, QStringLiteral("serwer odpowiedział %1 %2")
                               .arg(status.toInt())
                               .arg(odpowiedz->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                                        .toString()
                                        .trimmed()));
        else
            porazka(
                adres,
                QStringLiteral("brak połączenia z serwerem (%1)").arg(odpowiedz->errorString()));
        return;
    }
    const QByteArray dane = odpowiedz->readAll();
    const QImage kafel = QImage::fromData(dane);
    if (kafel.isNull()) {
        const QString typ = odpowiedz->header(QNetworkRequest::ContentTypeHeader).toString();
        porazka(adres, QStringLiteral("odpowiedź nie jest obrazem (%1, %2 B)")
                           .arg(typ.isEmpty() ? QStringLiteral("bez typu") : typ)
                           .arg(dane.size()));
        return;
    }
    if (kafel.size() != QSize(m_usluga.Kafel, m_usluga.Kafel)) {
        porazka(adres, QStringLiteral("obraz ma %1 × %2 px zamiast %3 × %3")
                           .arg(kafel.width())
                           .arg(kafel.height())
                           .arg(m_usluga.Kafel));
        return;
    }
    if (odpowiedz->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        ++m_zCache;
    {
        QPainter p(&m_arkusz);
        for (int i : m_kafleAdresu[adres])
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
    const Kafel &k = m_plan.Kafle[m_kafleAdresu[adres].constFirst()];
    const QString komunikat = opisKafla(m_usluga, m_plan.Zoom, k) + QStringLiteral(": ") +
                              przyczyna + QStringLiteral(".\nAdres: ") + m_adresy[adres].toString();
    zatrzymaj();
    emit blad(komunikat);
}

void PobieraczKafli::Anuluj() {
    zatrzymaj();
}

void PobieraczKafli::zatrzymaj() {
    m_wToku = false;
    m_arkusz = QImage();
    // A reply deleted closes its connection; aborting one whose error is on its way instead
    // makes Qt report that error twice.
    const QList<QNetworkReply *> wLocie = m_wLocie.keys();
    m_wLocie.clear();
    for (QNetworkReply *r : wLocie) {
        r->disconnect(this);
        r->deleteLater();
    }
}
