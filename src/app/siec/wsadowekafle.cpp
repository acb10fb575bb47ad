#include "wsadowekafle.h"

#include "app/wsadowe.h"
#include "geo/geodezja.h"
#include "map/siec/pobieraczkafli.h"
#include "map/uslugamapowa.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "sheet/etapyarkusza.h"
#include "sheet/ramka.h"

#include <QEventLoop>
#include <QTextStream>

int UruchomKafleWsadowo(const Polecenie &polecenie, const Konfiguracja &konfiguracja,
                        const QString &folderCache, const LimityPobierania &limity,
                        QTextStream &bledy) {
    const QString program = QStringLiteral("orvello");
    if (polecenie.rodzaj != Polecenie::Rodzaj::Kafle)
        return KodZlegoUzycia;
    const QString wzor = polecenie.pliki.value(0);
    const QString cel = polecenie.pliki.value(1);
    const auto rodzaj = RodzajZWzoru(wzor);
    if (!rodzaj) {
        bledy << program << ": " << wzor << ": nie wynika z niego rodzaj usługi\n";
        return KodZlegoUzycia;
    }
    Dokument dokument(konfiguracja);
    dokument.NowyProjekt();
    // The reference point as the project file will store it, so that the sheet is centred on
    // what an opened project places there.
    dokument.UstawWspolrzedne(
        TekstWspolrzedna(WspolrzednaTekst(NaWspolrzedna(float(polecenie.fi)))),
        TekstWspolrzedna(WspolrzednaTekst(NaWspolrzedna(float(polecenie.lambda)))));
    // A template of a service in the settings brings its name, tile size and attribution;
    // another is named by its host, the only name it has.
    UslugaMapowa usluga{
        wzor.section(QStringLiteral("//"), 1).section(u'/', 0, 0).section(u'?', 0, 0),
        *rodzaj,
        wzor,
        256,
        {}};
    for (const WpisUslugi &w : konfiguracja.Opcje.UslugiMapowe) {
        if (w.Wzor.trimmed() != wzor.trimmed())
            continue;
        if (const auto u = UslugaZWpisu(w))
            usluga = *u;
        break;
    }
    const double fi = NaStopnie(dokument.WspolN());
    if (const QString poza = BladSzerokosciArkusza(fi); !poza.isEmpty()) {
        bledy << program << ": " << poza << u'\n';
        return KodZlychDanych;
    }
    const PlanArkusza plan = ZaplanujArkusz(fi, NaStopnie(dokument.WspolE()), polecenie.zoom,
                                            usluga.Kafel, polecenie.rozmiar);
    PobieraczKafli pobieracz(folderCache);
    pobieracz.UstawLimity(limity);
    QImage arkusz;
    QString blad;
    QEventLoop petla;
    QObject::connect(&pobieracz, &PobieraczKafli::gotowy, &petla, [&](const QImage &a) {
        arkusz = a;
        petla.quit();
    });
    QObject::connect(&pobieracz, &PobieraczKafli::blad, &petla, [&](const QString &b) {
        blad = b;
        petla.quit();
    });
    // The attribution within the frame at the stored margins, which a crop keeps.
    if (pobieracz.Pobierz(usluga, plan,
                          ObszarPrzyciecia(plan.Arkusz, konfiguracja.Opcje.Marginesy)) &&
        pobieracz.WToku())
        petla.exec();
    if (arkusz.isNull()) {
        bledy << program << ": " << (blad.isEmpty() ? QStringLiteral("brak arkusza") : blad)
              << u'\n';
        return KodZlychDanych;
    }
    dokument.UstawMapaURL(wzor);
    if (!PrzyjmijArkuszUslugi(dokument, arkusz, usluga.Kafel, polecenie.zoom)) {
        bledy << program << ": " << cel << ": arkusza nie da się umieścić w projekcie\n";
        return KodZlychDanych;
    }
    const QList<ZgloszenieBledu> zapis = ZapiszProjekt(dokument, cel);
    for (const ZgloszenieBledu &b : zapis)
        bledy << program << ": " << cel << ": "
              << QString(b.komunikat).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << u'\n';
    return zapis.isEmpty() ? 0 : KodZlychDanych;
}
