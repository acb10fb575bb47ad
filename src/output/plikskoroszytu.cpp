#include "plikskoroszytu.h"

#include "output/biff8.h"
#include "output/ole2.h"
#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QFileInfo>

namespace {
// Larger files are not templates; reading one would only cost memory.
constexpr qint64 kNajwiekszyPlik = 64 * 1024 * 1024;

[[noreturn]] void nieZapisano(const QString &sciezka, const QString &powod) {
    throw OrvelloBlad(QStringLiteral("Nie można zapisać pliku „%1”: %2").arg(sciezka, powod));
}
} // namespace

FormatSkoroszytu FormatSkoroszytuZNazwy(const QString &sciezka) {
    const QString r = QFileInfo(sciezka).suffix().toLower();
    if (r == u"xls")
        return FormatSkoroszytu::XLS;
    if (r == u"xlsx")
        return FormatSkoroszytu::XLSX;
    return FormatSkoroszytu::Brak;
}

Skoroszyt CzytajXLS(const QByteArray &plik) {
    return CzytajStrumienBIFF8(StrumienSkoroszytu(plik));
}

namespace {

// A workbook file read whole, within its size limit, by `czytaj`; every failure names the file.
Skoroszyt wczytajPlik(const QString &sciezka, Skoroszyt (*czytaj)(const QByteArray &)) {
    const auto blad = [&](const QString &powod) {
        return OrvelloBlad(
            QStringLiteral("Nie można wczytać skoroszytu „%1”:\r\n%2.").arg(sciezka, powod));
    };
    const QFileInfo info(sciezka);
    if (!info.exists())
        throw blad(QStringLiteral("nie ma takiego pliku"));
    if (!info.isFile())
        throw blad(QStringLiteral("to nie jest plik"));
    if (info.size() > kNajwiekszyPlik)
        throw blad(QStringLiteral("plik jest za duży"));
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw blad(QStringLiteral("nie można odczytać pliku (%1)").arg(f.errorString()));
    const QByteArray dane = f.read(kNajwiekszyPlik + 1);
    if (f.error() != QFileDevice::NoError || dane.size() > kNajwiekszyPlik)
        throw blad(QStringLiteral("nie można odczytać pliku (%1)").arg(f.errorString()));
    try {
        return czytaj(dane);
    } catch (const OrvelloBlad &b) {
        throw blad(b.komunikat());
    }
}

} // namespace

Skoroszyt WczytajXLS(const QString &sciezka) {
    return wczytajPlik(sciezka, &CzytajXLS);
}

Skoroszyt WczytajXLSX(const QString &sciezka) {
    return wczytajPlik(sciezka, &CzytajXLSX);
}

QByteArray ZapiszXLSDoPamieci(const Skoroszyt &s) {
    return ZapiszOLE2DoPamieci([&](const PiszStrumien &pisz) { ZapiszStrumienBIFF8(s, pisz); });
}

void ZapiszSkoroszyt(const Skoroszyt &s, const QString &sciezka,
                     const QList<Skoroszyt> &dalszeXLSX) {
    switch (FormatSkoroszytuZNazwy(sciezka)) {
    case FormatSkoroszytu::Brak:
        nieZapisano(sciezka, QStringLiteral("skoroszyt zapisuje się tylko jako .xls lub .xlsx"));
    case FormatSkoroszytu::XLS: {
        // Straight into the new file as the records are built: a report of a full sheet is tens
        // of megabytes, which need not be held in memory first.
        ZapisAtomowy plik(sciezka);
        try {
            ZapiszOLE2(plik, [&](const PiszStrumien &pisz) { ZapiszStrumienBIFF8(s, pisz); });
        } catch (const OrvelloBlad &b) {
            nieZapisano(sciezka, b.komunikat());
        }
        if (!plik.zatwierdz())
            nieZapisano(sciezka, plik.powod());
        return;
    }
    case FormatSkoroszytu::XLSX: {
        // The library writes to a path: it is given the new file's, which takes the target's
        // place only when the library has finished without an error.
        ZapisAtomowy plik(sciezka);
        if (!plik.otworz())
            nieZapisano(sciezka, plik.powod());
        try {
            ZapiszXLSX(s, plik.sciezkaDlaBiblioteki(), dalszeXLSX);
        } catch (const OrvelloBlad &b) {
            nieZapisano(sciezka, b.komunikat());
        }
        if (!plik.zatwierdz())
            nieZapisano(sciezka, plik.powod());
        return;
    }
    }
}
