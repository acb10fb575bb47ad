#include "kontrolerprojektu.h"

#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/kursor.h"
#include "shell/ui/dm.h"
#include "shell/ustawienia.h"
#include "shell/wtle.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <utility>

namespace {
const QString kFiltrVELM = QStringLiteral("Pliki VELM (*.velm);;Wszystkie pliki (*)");
}

KontrolerProjektu::KontrolerProjektu(Konfiguracja &konfiguracja, Dokument &dokument, TDM &dm,
                                     QObject *parent)
    : QObject(parent), m_konfiguracja(konfiguracja), m_dokument(dokument), m_dm(dm) {}

bool KontrolerProjektu::PytajOZapis() {
    if (!m_dokument.Zmiany())
        return true;
    const int wynik = m_dm.PytajOZapisZmian();
    // "Tak" goes on only when the document really was saved: a cancelled file dialog or a failed
    // write must not let New, Open or closing throw the work away.
    if (wynik == TDM::WynikTak)
        return Zapisz();
    return wynik == TDM::WynikNie;
}

void KontrolerProjektu::Nowy() {
    if (PytajOZapis())
        NowyProjekt();
    emit polecenieZakonczone();
}

void KontrolerProjektu::NowyProjekt() {
    emit wczytywanieRozpoczete();
    const bool kursor = KursorCzekaj();
    m_dokument.NowyProjekt();
    emit wczytywanieZakonczone();
    emit dokumentOtwarty(true);
    KursorNormalny(kursor);
}

void KontrolerProjektu::Otworz() {
    if (PytajOZapis()) {
        const QString plik =
            m_dm.WybierzPlik({false, {}, kFiltrVELM, QStringLiteral("velm"), {}, {}});
        if (!plik.isEmpty())
            WczytajProjekt(plik);
    }
    emit polecenieZakonczone();
}

bool KontrolerProjektu::Zapisz() {
    // A new document, or one whose file has gone, is saved through Save As.
    const bool zapisany = m_dokument.MaPlik() && QFileInfo(m_dokument.NazwaPliku()).isFile()
                              ? ZapiszProjekt(m_dokument.NazwaPliku())
                              : ZapiszJako();
    emit polecenieZakonczone();
    return zapisany;
}

bool KontrolerProjektu::ZapiszJako() {
    const QString plik = m_dm.WybierzPlik(
        {true, m_dokument.NazwaPliku(), kFiltrVELM, QStringLiteral("velm"), {}, {}});
    const bool zapisany = !plik.isEmpty() && ZapiszProjekt(plik);
    emit polecenieZakonczone();
    return zapisany;
}

bool KontrolerProjektu::WczytajProjekt(const QString &sciezka) {
    // One read at a time; files a second copy hands over meanwhile wait for it to end.
    if (m_odczytWToku || m_zamknieciePozwolone)
        return false;
    emit wczytywanieRozpoczete();
    const bool kursor = KursorCzekaj();
    // The file is read and its picture decoded on a thread of their own while the window keeps
    // painting; the read gets the configuration as it is now, its own copy.
    OdczytProjektu odczyt;
    {
        m_odczytWToku = true;
        const auto koniec = qScopeGuard([this] { m_odczytWToku = false; });
        WykonajWTle([&odczyt, &sciezka, konfiguracja = m_konfiguracja] {
            odczyt = CzytajProjekt(sciezka, konfiguracja);
        });
    }
    if (m_zamknieciePozwolone) {
        // The window was let close meanwhile: the read is dropped, the document left as it was.
        emit wczytywanieZakonczone();
        KursorNormalny(kursor);
        poZajeciu();
        return false;
    }
    // Only this is done here: values put in place, the points swapped in whole.
    const WynikOdczytu wynik = ZastosujOdczyt(m_dokument, odczyt);
    // The rows the points replaced (a large list takes a while to free) go with a worker.
    if (odczyt.punkty.LiczbaWierszy() > 1000)
        QThreadPool::globalInstance()->start(
            [stare = std::make_shared<ModelPunktow::PunktyPliku>(
                 std::move(odczyt.punkty))]() mutable { stare.reset(); });
    // Only a project saved at the live map navigates; one whose picture is missing shows the
    // live map without moving it.
    if (wynik.wczytany)
        emit dokumentOtwarty(wynik.etapZPliku == 0);
    emit wczytywanieZakonczone();
    KursorNormalny(kursor);
    for (const QString &uwaga : wynik.uwagi)
        m_dm.dziennik().zapisz(QStringLiteral("Projekt"), sciezka + QStringLiteral(": ") + uwaga,
                               {});
    for (const ZgloszenieBledu &b : wynik.bledy)
        m_dm.ZglosBlad(b.miejsce, b.komunikat, QString(), true);
    if (wynik.wczytany)
        m_konfiguracja.Opcje.Ostatnie = DodajOstatni(m_konfiguracja.Opcje.Ostatnie, sciezka);
    // Files handed over meanwhile come after this read's messages, not under them.
    poZajeciu();
    return wynik.wczytany;
}

void KontrolerProjektu::poZajeciu() {
    // What came during a read or a save is done from the event loop once it is over, the close
    // first: files handed over to a window that has closed meanwhile are not opened.
    if (std::exchange(m_zamknijPoZapisie, false))
        QTimer::singleShot(0, this, [this] { emit zamknijOkno(); });
    if (!m_przekazanePoZapisie.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QStringList pliki = std::exchange(m_przekazanePoZapisie, {});
            if (!m_zamknieciePozwolone)
                OtworzPrzekazane(pliki);
        });
}

bool KontrolerProjektu::ZapiszProjekt(const QString &sciezka) {
    const bool kursor = KursorCzekaj();
    // The save runs the event loop while its file is written: a close from the window manager
    // or files from a second copy wait until it is over.
    m_zapisWToku = true;
    const QList<ZgloszenieBledu> bledy = ::ZapiszProjekt(m_dokument, sciezka);
    m_zapisWToku = false;
    KursorNormalny(kursor);
    poZajeciu();
    for (const ZgloszenieBledu &b : bledy)
        m_dm.ZglosBlad(b.miejsce, b.komunikat, QString(), true);
    if (!bledy.isEmpty())
        return false;
    m_konfiguracja.Opcje.Ostatnie = DodajOstatni(m_konfiguracja.Opcje.Ostatnie, sciezka);
    m_dm.OglosZapis(QStringLiteral("Zapisano projekt: %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(sciezka).absoluteFilePath())));
    return true;
}

void KontrolerProjektu::OtworzOstatni(const QString &plik) {
    if (!QFileInfo(plik).isFile()) {
        m_dm.Komunikat(QStringLiteral("Pliku „%1” już nie ma; usunięto go z listy ostatnio "
                                      "otwieranych.")
                           .arg(plik),
                       TDM::IkonaOstrzezenie, TDM::PrzyciskOK);
        m_konfiguracja.Opcje.Ostatnie.removeAll(plik);
        return;
    }
    if (PytajOZapis())
        WczytajProjekt(plik);
    emit polecenieZakonczone();
}

void KontrolerProjektu::OtworzZParametrow(const QStringList &argumenty) {
    bool otwarty = false;
    for (const QString &argument : argumenty) {
        // A file that could not be opened leaves the blank document of the start.
        if (QFileInfo(argument).isFile() && WczytajProjekt(argument))
            otwarty = true;
    }
    if (!otwarty)
        NowyProjekt();
}

void KontrolerProjektu::OtworzPrzekazane(const QStringList &pliki) {
    if (m_zapisWToku || m_odczytWToku) {
        m_przekazanePoZapisie += pliki;
        return;
    }
    if (PytajOZapis()) {
        for (const QString &plik : pliki) {
            if (QFileInfo(plik).isFile())
                WczytajProjekt(plik);
        }
    }
    emit polecenieZakonczone();
}

bool KontrolerProjektu::ZamknieciePozwolone() {
    if (m_zapisWToku) {
        // Not now, under the save, but not forgotten: the window closes once the save is over
        // (asking first if it left changes).
        m_zamknijPoZapisie = true;
        return false;
    }
    // During a read the document is being replaced: what it held was settled by the question
    // before the read, and the read's result is dropped.
    if (m_odczytWToku) {
        m_zamknieciePozwolone = true;
        return true;
    }
    if (!PytajOZapis())
        return false;
    m_zamknieciePozwolone = true;
    return true;
}

QStringList KontrolerProjektu::Ostatnie() const {
    return m_konfiguracja.Opcje.Ostatnie;
}

QString KontrolerProjektu::NapisOstatniego(int indeks, const QString &plik) {
    // "&1 name" for the keyboard; the whole path is for the status bar and the tool tip.
    QString nazwa = QFileInfo(plik).fileName();
    nazwa.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(indeks + 1).arg(nazwa);
}
