/*
 * Holds the state of the open project and tells listeners by signal when its file name, sheet or
 * changed state differs. A new picture goes through UstawArkusz to nowePNG, which cancels the
 * previous encoding and starts another on the pool, while PNGArkusza hands out the future. The
 * changed state joins a flag with the undo history of the points, and odswiezZmiany turns both
 * into one signal.
 */
#include "dokument.h"

#include "kodowaniepng.h"
#include "konfiguracja.h"
#include "projekt.h"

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
    // The lambda reads the reference point and precision when called, so a later change of either
    // needs no second registration.
    m_punkty.ustawKontekst([this] { return KontekstPunktow{odniesienie(), Precyzja}; });
    // Every change of the points is a step of their history, which tells whether they changed.
    connect(&m_punkty.Cofanie(), &QUndoStack::cleanChanged, this, &Dokument::odswiezZmiany);
    m_kodowanie.setMaxThreadCount(1);
    // A default QFuture holds no result; this one gives empty bytes until a picture is set.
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

void Dokument::UstawZoom(int zoom) {
    Zoom = zoom;
    Precyzja = m_konfiguracja.Skale.PrecyzjaZoomu(zoom);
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
    UstawPlik({});
    MapaURL.clear();
    WzorURL = u.DefMapaURL;
    WspolN = NaWspolrzedna(u.DefWspolN);
    WspolE = NaWspolrzedna(u.DefWspolE);
    UstawZoom(u.DefZoom);
    m_punkty.WyczyscPunkty();
    Georeferencja = {};
    UstawArkusz(0, QImage());
    // Comes last, so that clearing the points leaves no change behind.
    UstawZmiany(false);
}

ProjekcjaArkusza Dokument::Projekcja() const {
    const OpisArkusza &g = Georeferencja;
    const QPoint odniesienie = g.PikselOdniesienia(m_obraz.size());
    if (g.WebMercator)
        return ProjekcjaArkusza::Mercator(NaStopnie(WspolN), NaStopnie(WspolE),
                                          WebMercator::SzerokoscSwiata(g.Kafel, Zoom, g.Dpr),
                                          odniesienie);
    // The casts round to single precision: near 52° neighbouring floats lie about 0.0000038°
    // apart, some 0.4 m north to south.
    return ProjekcjaArkusza::Tabela(float(NaStopnie(WspolN)), float(NaStopnie(WspolE)),
                                    m_konfiguracja.Skale.SkalaZoomu(Zoom), odniesienie);
}

Odniesienie Dokument::odniesienie() const {
    return m_konfiguracja.odniesienie(WspolN, WspolE);
}

QString Dokument::TekstWspolrzednych() const {
    return QStringLiteral("N %1,  E %2").arg(WspolrzednaTekst(WspolN), WspolrzednaTekst(WspolE));
}
