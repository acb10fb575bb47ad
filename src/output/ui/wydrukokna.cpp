#include "wydrukokna.h"

#include "output/eksportobrazu.h"
#include "output/opcjewydruku.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "shell/kursor.h"
#include "shell/ui/dm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QWidget>
#include <algorithm>

WydrukOkna::WydrukOkna(Dokument &dokument, Konfiguracja &konfiguracja, TDM &dm,
                       const ZnacznikiArkusza &znaczniki, QAction *eksportPDF, QAction *drukuj,
                       QWidget *okno)
    : QObject(okno), m_dokument(dokument), m_konfiguracja(konfiguracja), m_dm(dm),
      m_znaczniki(znaczniki), m_okno(okno) {
    setObjectName(QStringLiteral("wydruk"));
    connect(eksportPDF, &QAction::triggered, this, [this] { EksportujPDF(); });
    connect(drukuj, &QAction::triggered, this, &WydrukOkna::Drukuj);
}

UstawieniaWydruku WydrukOkna::Ustawienia() const {
    return UstawieniaZOpcji(m_konfiguracja.Opcje.Wydruk);
}

bool WydrukOkna::sprawdz(const UstawieniaWydruku &u, SkalaMapy &skala) {
    skala = SkalaWydruku(m_dokument, u);
    if (!skala.blad.isEmpty()) {
        m_dm.Komunikat(skala.blad, TDM::IkonaOstrzezenie, TDM::PrzyciskOK,
                       QStringLiteral("Nie można przygotować wydruku"));
        return false;
    }
    const RozdzielczoscWydruku r = Rozdzielczosc(skala, m_dokument.Zoom());
    return !r.zaNiska ||
           m_dm.Komunikat(r.tekst + QStringLiteral("\n\nCzy mimo to kontynuować?"),
                          TDM::IkonaOstrzezenie, TDM::PrzyciskTak | TDM::PrzyciskNie,
                          QStringLiteral("Mała rozdzielczość mapy na papierze")) == TDM::WynikTak;
}

QString WydrukOkna::EksportujPDF() {
    const UstawieniaWydruku u = Ustawienia();
    SkalaMapy skala;
    if (!sprawdz(u, skala))
        return {};
    ZapytanieOPlik z;
    z.zapis = true;
    z.proponowany = QFileInfo(m_dokument.NazwaPliku().isEmpty() ? QStringLiteral("Wydruk.pdf")
                                                                : m_dokument.NazwaPliku())
                        .completeBaseName() +
                    QStringLiteral(".pdf");
    if (const QFileInfo projekt(m_dokument.NazwaPliku()); projekt.isAbsolute())
        z.proponowany = projekt.absoluteDir().filePath(z.proponowany);
    z.filtr = QStringLiteral("Dokumenty PDF (*.pdf)");
    z.rozszerzenie = QStringLiteral("pdf");
    const QString plik = m_dm.WybierzPlik(z);
    if (plik.isEmpty())
        return {};
    try {
        const bool czekaj = KursorCzekaj();
        const auto normalny = qScopeGuard([czekaj] { KursorNormalny(czekaj); });
        ZapiszPDF(m_dokument, u, plik, m_znaczniki);
    } catch (const OrvelloBlad &b) {
        m_dm.Komunikat(b.komunikat(), TDM::IkonaBlad, TDM::PrzyciskOK,
                       QStringLiteral("Nie zapisano wydruku PDF"));
        return {};
    }
    m_dm.OglosZapis(QStringLiteral("Zapisano wydruk PDF: %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(plik).absoluteFilePath())));
    return plik;
}

void WydrukOkna::UstawDrukarke(QPrinter &drukarka, const UstawieniaWydruku &u) {
    drukarka.setFullPage(true);
    drukarka.setPageLayout(QPageLayout(
        QPageSize(u.papier == Papier::A3 ? QPageSize::A3 : QPageSize::A4),
        u.orientacja == Orientacja::Pionowa ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF()));
}

bool WydrukOkna::DrukujStrony(QPrinter &drukarka, const Dokument &dokument,
                              const UstawieniaWydruku &u, const SkalaMapy &skala,
                              const ZnacznikiArkusza &znaczniki) {
    QPainter p;
    if (!p.begin(&drukarka))
        return false;
    const QImage obraz = RysujArkusz(dokument, znaczniki);
    // The pages the print dialog asked for; none asked: all of them.
    const int stron = LiczbaStron(dokument, u);
    const int od = drukarka.fromPage() > 0 ? std::max(1, drukarka.fromPage()) : 1;
    const int doStrony = drukarka.toPage() > 0 ? std::min(stron, drukarka.toPage()) : stron;
    for (int k = od; k <= doStrony; ++k) {
        if (k > od)
            drukarka.newPage();
        RysujStrone(p, dokument, u, skala, obraz, k, znaczniki);
    }
    return p.end();
}

void WydrukOkna::Drukuj() {
    const UstawieniaWydruku u = Ustawienia();
    SkalaMapy skala;
    if (!sprawdz(u, skala))
        return;
    QPrinter drukarka(QPrinter::HighResolution);
    UstawDrukarke(drukarka, u);
    drukarka.setDocName(QFileInfo(m_dokument.NazwaPliku()).completeBaseName());
    QPrintPreviewDialog podglad(&drukarka, m_okno);
    podglad.setObjectName(QStringLiteral("podgladWydruku"));
    podglad.setWindowTitle(QStringLiteral("Podgląd wydruku"));
    connect(&podglad, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *p) {
        if (!DrukujStrony(*p, m_dokument, u, skala, m_znaczniki))
            m_dm.Komunikat(QStringLiteral("Drukarka nie przyjęła wydruku."), TDM::IkonaBlad,
                           TDM::PrzyciskOK);
    });
    if (m_podglad)
        m_podglad(podglad);
    else
        podglad.exec();
}
