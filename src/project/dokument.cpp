#include "dokument.h"

#include "konfiguracja.h"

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

void Dokument::UstawEtap(int etap) {
    if (etap == m_etap)
        return;
    m_etap = etap;
    emit etapZmieniony(etap);
}

void Dokument::UstawZmiany(bool zmiany) {
    if (zmiany == m_zmiany)
        return;
    m_zmiany = zmiany;
    emit zmianyZmienione(zmiany);
}

void Dokument::UstawObrazArkusza(const QImage &obraz) {
    m_obraz = obraz;
    emit obrazZmieniony();
}

void Dokument::NowyProjekt() {
    const Ustawienia &u = m_konfiguracja.Opcje;
    UstawPlik({});
    MapaURL.clear();
    WzorURL = u.DefMapaURL;
    WspolN = NaWspolrzedna(u.DefWspolN);
    WspolE = NaWspolrzedna(u.DefWspolE);
    Zoom = u.DefZoom;
    Precyzja = m_konfiguracja.Skale.PrecyzjaZoomu(Zoom);
    UstawEtap(0);
    m_punkty.WyczyscPunkty();
    UstawObrazArkusza(QImage());
    UstawZmiany(false);
}

Odniesienie Dokument::odniesienie() const {
    return m_konfiguracja.odniesienie(WspolN, WspolE);
}

QString Dokument::TekstWspolrzednych() const {
    return QStringLiteral("N %1,  E %2").arg(WspolrzednaTekst(WspolN), WspolrzednaTekst(WspolE));
}
