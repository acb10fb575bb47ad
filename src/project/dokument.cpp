#include "dokument.h"

#include "kodowaniepng.h"
#include "konfiguracja.h"
#include "projekt.h"

#include "geo/ukladypl.h"
#include "map/nawigacja.h"
#include "map/webmercator.h"

#include <QPromise>
#include <algorithm>

namespace {

// The result is in place before the promise goes away, so the returned future is already finished
// and never blocks its reader.
QFuture<QByteArray> gotowe(const QByteArray &png) {
    QPromise<QByteArray> obietnica;
    obietnica.start();
    obietnica.addResult(png);
    obietnica.finish();
    return obietnica.future();
}

} // namespace

Dokument::Dokument(const Konfiguracja &konfiguracja, QObject *parent)
    : QObject(parent), m_konfiguracja(konfiguracja) {
    m_punkty.ustawKontekst([this] { return KontekstPunktow{odniesienie(), m_precyzja}; });
    // Every change of the points is a step of their history, which tells whether they changed.
    connect(&m_punkty.Cofanie(), &QUndoStack::cleanChanged, this, &Dokument::odswiezZmiany);
    m_kodowanie.setMaxThreadCount(1);
    m_png = gotowe({});
}

Dokument::~Dokument() {
    // Raising the flag first keeps the wait short: KodujPNG looks at it every 64 rows.
    if (m_przerwijPNG)
        *m_przerwijPNG = true;
    m_kodowanie.waitForDone();
}

void Dokument::UstawPlik(const QString &sciezka) {
    m_maPlik = !sciezka.isEmpty();
    const QString nazwa = m_maPlik ? sciezka : nowy();
    if (nazwa == m_nazwaPliku)
        return;
    m_nazwaPliku = nazwa;
    emit nazwaPlikuZmieniona(m_nazwaPliku);
}

QString Dokument::AdresMapy() const {
    return ZbudujURL(m_wzorURL, m_wspolN, m_wspolE, m_zoom, m_precyzja);
}

void Dokument::UstawWspolrzedne(const TWspolrzedna &n, const TWspolrzedna &e) {
    if (n == m_wspolN && e == m_wspolE)
        return;
    m_wspolN = n;
    m_wspolE = e;
    emit wspolrzedneZmienione();
    polozenieZmienioneTeraz();
}

void Dokument::UstawZoom(int zoom) {
    const int precyzja = m_konfiguracja.Skale.PrecyzjaZoomu(zoom);
    if (zoom == m_zoom && precyzja == m_precyzja)
        return;
    m_zoom = zoom;
    m_precyzja = precyzja;
    emit zoomZmieniony();
    polozenieZmienioneTeraz();
}

void Dokument::UstawWzorURL(const QString &wzor) {
    if (wzor == m_wzorURL)
        return;
    m_wzorURL = wzor;
    emit wzorURLZmieniony();
    polozenieZmienioneTeraz();
}

void Dokument::UstawMapaURL(const QString &adres) {
    if (adres == m_mapaURL)
        return;
    m_mapaURL = adres;
    emit mapaURLZmieniona();
    polozenieZmienioneTeraz();
}

void Dokument::polozenieZmienioneTeraz() {
    if (m_grupyPolozenia > 0)
        m_polozenieCzeka = true;
    else
        emit polozenieZmienione();
}

Dokument::ZmianaPolozenia::ZmianaPolozenia(Dokument &dokument, bool zawsze) : m_dokument(dokument) {
    ++m_dokument.m_grupyPolozenia;
    if (zawsze)
        m_dokument.m_polozenieCzeka = true;
}

Dokument::ZmianaPolozenia::~ZmianaPolozenia() {
    if (--m_dokument.m_grupyPolozenia > 0 || !m_dokument.m_polozenieCzeka)
        return;
    m_dokument.m_polozenieCzeka = false;
    emit m_dokument.polozenieZmienione();
}

void Dokument::UstawArkusz(int etap, const QImage &obraz, const QImage &obrazRamki,
                           bool zrzutWToku) {
    // Out-of-range stages are pulled in: -1 gives 0, 5 gives 2.
    m_etap = std::clamp(etap, 0, 2);
    // The same picture (as at a lock, an unlock) keeps its bytes.
    if (obraz.cacheKey() != m_obraz.cacheKey() || obraz.isNull() != m_obraz.isNull())
        nowePNG(obraz, nullptr);
    m_obraz = obraz;
    m_obrazRamki = m_etap == 1 ? obrazRamki : QImage();
    m_zrzutWToku = zrzutWToku;
    emit arkuszZmieniony();
}

void Dokument::UstawArkuszZPNG(int etap, const QImage &obraz, const QByteArray &png) {
    nowePNG(obraz, &png);
    // Set before UstawArkusz so that its cacheKey comparison finds the same picture; otherwise it
    // would drop the bytes just stored and encode anew.
    m_obraz = obraz;
    UstawArkusz(etap, obraz);
}

void Dokument::nowePNG(const QImage &obraz, const QByteArray *png) {
    if (m_przerwijPNG)
        *m_przerwijPNG = true;
    // The cancelled task keeps its own reference to the flag, and its future ends with empty
    // bytes.
    m_przerwijPNG.reset();
    if (png || obraz.isNull() || !CzyRozmiarObrazu(obraz.size())) {
        m_png = gotowe(png && !obraz.isNull() ? *png : QByteArray());
        return;
    }
    auto obietnica = std::make_shared<QPromise<QByteArray>>();
    auto przerwij = std::make_shared<std::atomic_bool>(false);
    m_png = obietnica->future();
    m_przerwijPNG = przerwij;
    obietnica->start();
    m_kodowanie.start([obietnica, przerwij, obraz] {
        obietnica->addResult(KodujPNG(obraz, przerwij.get()));
        obietnica->finish();
    });
}

void Dokument::UstawZmiany(bool zmiany) {
    // Stored before setClean, whose cleanChanged may run odswiezZmiany at once.
    m_zmiany = zmiany;
    if (!zmiany)
        m_punkty.Cofanie().setClean();
    odswiezZmiany();
}

void Dokument::odswiezZmiany() {
    const bool zmiany = Zmiany();
    if (zmiany == m_pokazaneZmiany)
        return;
    m_pokazaneZmiany = zmiany;
    emit zmianyZmienione(zmiany);
}

void Dokument::NowyProjekt() {
    const Ustawienia &u = m_konfiguracja.Opcje;
    // Once the whole document is new, so that the windows show it whole.
    const ZmianaPolozenia zmiana(*this, true);
    UstawPlik({});
    UstawMapaURL({});
    UstawWzorURL(u.DefMapaURL);
    UstawWspolrzedne(NaWspolrzednaWpisana(u.DefWspolN), NaWspolrzednaWpisana(u.DefWspolE));
    UstawZoom(u.DefZoom);
    m_punkty.WyczyscPunkty();
    Georeferencja = {};
    UstawGeodezjeWGS84(u.GeodezjaWGS84);
    UstawStrefePL2000(0);
    UstawAnteny({});
    DaneObiektu propozycja;
    propozycja.Laboratorium = u.Laboratorium;
    propozycja.NrAkredytacji = u.NrAkredytacji;
    propozycja.Wykonali = u.Wykonali;
    if (propozycja != m_obiekt || !m_obiektZUstawien) {
        m_obiekt = propozycja;
        m_obiektZUstawien = true;
        emit obiektZmieniony();
    }
    UstawArkusz(0, QImage());
    UstawZmiany(false);
}

ProjekcjaArkusza Dokument::Projekcja() const {
    const OpisArkusza &g = Georeferencja;
    const QPoint odniesienie = g.PikselOdniesienia(m_obraz.size());
    if (g.WebMercator)
        return ProjekcjaArkusza::Mercator(NaStopnie(m_wspolN), NaStopnie(m_wspolE),
                                          WebMercator::SzerokoscSwiata(g.Kafel, m_zoom, g.Dpr),
                                          odniesienie);
    return ProjekcjaArkusza::Tabela(float(NaStopnie(m_wspolN)), float(NaStopnie(m_wspolE)),
                                    m_konfiguracja.Skale.SkalaZoomu(m_zoom), odniesienie);
}

void Dokument::UstawObiekt(const DaneObiektu &obiekt) {
    if (obiekt == m_obiekt && !m_obiektZUstawien)
        return;
    m_obiekt = obiekt;
    m_obiektZUstawien = false;
    emit obiektZmieniony();
}

void Dokument::UstawAnteny(const Instalacja &anteny) {
    if (anteny == m_anteny)
        return;
    m_anteny = anteny;
    emit antenyZmienione();
}

void Dokument::UstawGeodezjeWGS84(bool wgs84) {
    if (wgs84 == m_geodezjaWGS84)
        return;
    m_geodezjaWGS84 = wgs84;
    emit ukladZmieniony();
}

void Dokument::UstawStrefePL2000(int strefa) {
    const int s = StrefaPL2000Poprawna(strefa) ? strefa : 0;
    if (s == m_strefaPL2000)
        return;
    m_strefaPL2000 = s;
    emit ukladZmieniony();
}

int Dokument::StrefaPL2000() const {
    return m_strefaPL2000 != 0 ? m_strefaPL2000 : ::StrefaPL2000(NaStopnie(m_wspolE));
}

Odniesienie Dokument::odniesienie() const {
    Odniesienie o = m_konfiguracja.odniesienie(m_wspolN, m_wspolE);
    o.Wgs84 = m_geodezjaWGS84;
    return o;
}

QString Dokument::TekstWspolrzednych() const {
    return QStringLiteral("N %1,  E %2")
        .arg(WspolrzednaTekst(m_wspolN), WspolrzednaTekst(m_wspolE));
}
