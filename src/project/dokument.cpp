#include "dokument.h"

#include "konfiguracja.h"

#include <algorithm>

Dokument::Dokument(const Konfiguracja &konfiguracja, QObject *parent)
    : QObject(parent), m_konfiguracja(konfiguracja) {
    m_punkty.ustawKontekst([this] { return KontekstPunktow{odniesienie(), Precyzja}; });
    connect(&m_punkty, &ModelPunktow::OznaczZmiany, this, &Dokument::OznaczZmiany);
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
    m_etap = std::clamp(etap, 0, 2);
    m_obraz = obraz;
    m_obrazRamki = m_etap == 1 ? obrazRamki : QImage();
    m_zrzutWToku = zrzutWToku;
    emit arkuszZmieniony();
}

void Dokument::UstawZmiany(bool zmiany) {
    if (zmiany == m_zmiany)
        return;
    m_zmiany = zmiany;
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
    UstawArkusz(0, QImage());
    UstawZmiany(false);
}

Odniesienie Dokument::odniesienie() const {
    return m_konfiguracja.odniesienie(WspolN, WspolE);
}

QString Dokument::TekstWspolrzednych() const {
    return QStringLiteral("N %1,  E %2").arg(WspolrzednaTekst(WspolN), WspolrzednaTekst(WspolE));
}
