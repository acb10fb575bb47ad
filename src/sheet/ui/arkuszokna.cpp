#include "arkuszokna.h"

#include "output/eksportobrazu.h"
#include "points/kopiowanie.h"
#include "points/modelpunktow.h"
#include "points/ui/edytorpunktu.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ui/obszararkusza.h"
#include "shell/blad.h"
#include "shell/ui/dm.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

ArkuszOkna::ArkuszOkna(Dokument &dokument, Konfiguracja &konfiguracja, TDM &dm,
                       ObszarArkusza &obszar, const ZnacznikiArkusza &znaczniki,
                       std::function<EdytorPunktuRecznego &()> edytor, QObject *parent)
    : QObject(parent), m_dokument(dokument), m_konfiguracja(konfiguracja), m_dm(dm),
      m_obszar(obszar), m_znaczniki(znaczniki), m_edytor(std::move(edytor)) {
    sledzPunkty();
    sledzAnteny();
}

void ArkuszOkna::zaplanujRysowanie() {
    ++m_zmianyPunktow;
    if (m_rysowanieZaplanowane)
        return;
    m_rysowanieZaplanowane = true;
    QTimer::singleShot(0, this, [this] {
        m_rysowanieZaplanowane = false;
        if (m_narysowaneZmiany != m_zmianyPunktow && m_dokument.Etap() == 2 &&
            !m_dokument.ZrzutWToku())
            Odswiez();
    });
}

void ArkuszOkna::sledzAnteny() {
    const auto opcja = [this](const char *nazwa, const QString &napis, bool Ustawienia::*pole) {
        auto *a = new QAction(napis, this);
        a->setObjectName(QLatin1String(nazwa));
        a->setCheckable(true);
        a->setChecked(m_konfiguracja.Opcje.*pole);
        connect(a, &QAction::toggled, this, [this, pole](bool wlaczone) {
            m_konfiguracja.Opcje.*pole = wlaczone;
            zaplanujRysowanie();
        });
        return a;
    };
    aPokazSektory =
        opcja("aPokazSektory", QStringLiteral("Sektory &anten"), &Ustawienia::PokazSektory);
    aPokazSektory->setStatusTip(QStringLiteral("Azymuty anten obiektu jako linie sektorów"));
    aPokazMaksima =
        opcja("aPokazMaksima", QStringLiteral("Maks&ima prognozy pola"), &Ustawienia::PokazMaksima);
    aPokazMaksima->setStatusTip(
        QStringLiteral("Maksimum prognozowanego natężenia pola na azymucie każdej anteny"));
    connect(&m_dokument, &Dokument::antenyZmienione, this, [this] {
        m_maksimaAktualne = false;
        zaplanujRysowanie();
    });
}

const AntenyArkusza &ArkuszOkna::anteny() {
    const Ustawienia &u = m_konfiguracja.Opcje;
    const Instalacja &instalacja = m_dokument.Anteny();
    m_anteny.Sektory = u.PokazSektory;
    m_anteny.Maksima = u.PokazMaksima;
    m_anteny.Anteny = instalacja.Anteny;
    // The search walks 10,000 steps per antenna: once per change of the antennas, and only when
    // the maxima are shown.
    if (m_anteny.Maksima && !m_maksimaAktualne) {
        m_anteny.MaksimaAnten = AntenyArkusza::Wylicz(instalacja);
        m_maksimaAktualne = true;
    }
    return m_anteny;
}

void ArkuszOkna::sledzPunkty() {
    // The plan grows on the sheet as it is typed, the points window open or not: every change
    // of the points draws the cropped sheet anew once the event loop is free, once for all the
    // changes that came meanwhile, and not at all when a direct redraw has shown them already.
    const ModelPunktow *punkty = &m_dokument.Punkty();
    const auto zmiana = [this] { zaplanujRysowanie(); };
    connect(punkty, &QAbstractItemModel::dataChanged, this, zmiana);
    connect(punkty, &QAbstractItemModel::rowsInserted, this, zmiana);
    connect(punkty, &QAbstractItemModel::rowsRemoved, this, zmiana);
    connect(punkty, &QAbstractItemModel::rowsMoved, this, zmiana);
    connect(punkty, &QAbstractItemModel::layoutChanged, this, zmiana);
    connect(punkty, &QAbstractItemModel::modelReset, this, zmiana);
}

void ArkuszOkna::Pokaz(int etap) {
    m_obszar.pokazRamke(false);
    if (etap != 2)
        emit pozaArkuszem(QString());
    if (etap == 1) {
        // The frame at the stored margins, checked against this picture; what is shown is what
        // the settings keep.
        Ustawienia &u = m_konfiguracja.Opcje;
        u.Marginesy = MarginesyRamki(m_dokument, u.Marginesy);
        m_obszar.pokazObraz(m_dokument.ObrazRamki());
        m_obszar.ustawMarginesy(u.Marginesy);
        m_obszar.pokazRamke(true);
    } else if (etap == 2) {
        Odswiez();
    }
    // A sheet of its own: until the pointer has been on it, the commands of its menu work at its
    // reference pixel, where the keyboard menu opens.
    m_obszar.ustawOdniesienie(m_dokument.Projekcja().Odniesienie());
}

void ArkuszOkna::Odswiez() {
    m_narysowaneZmiany = m_zmianyPunktow;
    const AntenyArkusza &a = anteny();
    m_obszar.przerysujObraz(
        [this, &a](QImage &obraz) { RysujArkusz(m_dokument, m_znaczniki, obraz, &m_slad, &a); });
    emit pozaArkuszem(TekstPozaArkuszem(PunktyPozaArkuszem(m_dokument)));
}

void ArkuszOkna::Przytnij() {
    if (m_dokument.Etap() == 1 && !::Przytnij(m_dokument, m_konfiguracja.Opcje.Marginesy))
        m_dm.Komunikat(QStringLiteral("Ramka nie obejmuje żadnej części arkusza."),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
    // The crop button has just gone; the keys (arrows, the menu key) belong to the sheet now.
    if (m_dokument.Etap() == 2)
        m_obszar.setFocus(Qt::OtherFocusReason);
}

TPunkt ArkuszOkna::PunktKursora() const {
    return ::PunktKursora(m_dokument.Projekcja(), m_dokument.odniesienie(),
                          m_obszar.OstatniPunkt());
}

void ArkuszOkna::PokazInfo() {
    // The sheet area places it beside the pointer and keeps it while the pointer is on the sheet.
    m_obszar.pokazDymek(TekstInfoPunktu(PunktKursora(), m_dokument.StrefaPL2000()),
                        m_obszar.PunktKlikniecia());
}

void ArkuszOkna::KopiujWspolrzedneUkladow() {
    const TPunkt p = PunktKursora();
    QGuiApplication::clipboard()->setText(
        WspolrzedneUkladow(p.N, p.E, m_dokument.StrefaPL2000()).join(u'\n'));
}

void ArkuszOkna::DodajPunktReczny() {
    TPunkt p = PunktKursora();
    if (m_edytor().EdytujPunktReczny(p)) {
        // A step of the points' undo history, which marks the document itself.
        m_dokument.Punkty().DodajPunkt(p);
        Odswiez();
    }
}

void ArkuszOkna::ZapiszObraz() {
    Ustawienia &u = m_konfiguracja.Opcje;
    const QString rozszerzenie = u.SD2DefExt.toLower();
    ZapytanieOPlik z;
    z.zapis = true;
    z.proponowany = NazwaEksportu(m_dokument.NazwaPliku(), rozszerzenie);
    const FiltryObrazu filtry = FiltryZapisuObrazu(rozszerzenie);
    z.filtr = filtry.razem();
    z.wybranyFiltr = filtry.wybrany;
    z.rozszerzenie = rozszerzenie.mid(1);
    const QString plik = m_dm.WybierzPlik(z);
    if (plik.isEmpty())
        return;
    try {
        // The sheet as the window shows it after its last drawing: nothing is drawn again.
        const QString uwaga =
            ZapiszObrazZGeoreferencja(m_obszar.pokazanyObraz(), m_dokument.Projekcja(), plik);
        u.SD2DefExt = RozszerzeniePliku(plik);
        const QString zapisano =
            QStringLiteral("Zapisano obraz arkusza: %1")
                .arg(QDir::toNativeSeparators(QFileInfo(plik).absoluteFilePath()));
        m_dm.OglosZapis(uwaga.isEmpty() ? zapisano : zapisano + QStringLiteral(". ") + uwaga);
    } catch (const OrvelloBlad &b) {
        m_dm.Komunikat(b.komunikat(),
                       FormatZRozszerzenia(plik) == FormatObrazu::Brak ? TDM::IkonaInformacja
                                                                       : TDM::IkonaBlad,
                       TDM::PrzyciskOK);
    }
}
