#include "plikskoroszytu.h"

#include "output/biff8.h"
#include "output/ole2.h"
#include "shell/blad.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

Skoroszyt WczytajXLS(const QString &sciezka) {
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
    if (f.error() != QFileDevice::NoError)
        throw blad(QStringLiteral("nie można odczytać pliku (%1)").arg(f.errorString()));
    try {
        return CzytajXLS(dane);
    } catch (const OrvelloBlad &b) {
        throw blad(b.komunikat());
    }
}

QByteArray ZapiszXLSDoPamieci(const Skoroszyt &s) {
    return OpakujWOLE2(ZapiszStrumienBIFF8(s));
}

void ZapiszSkoroszyt(const Skoroszyt &s, const QString &sciezka) {
    switch (FormatSkoroszytuZNazwy(sciezka)) {
    case FormatSkoroszytu::Brak:
        nieZapisano(sciezka, QStringLiteral("skoroszyt zapisuje się tylko jako .xls lub .xlsx"));
    case FormatSkoroszytu::XLS: {
        QByteArray dane;
        try {
            dane = ZapiszXLSDoPamieci(s);
        } catch (const OrvelloBlad &b) {
            nieZapisano(sciezka, b.komunikat());
        }
        QSaveFile f(sciezka);
        if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size() || !f.commit())
            nieZapisano(sciezka, f.errorString());
        return;
    }
    case FormatSkoroszytu::XLSX: {
        // The library writes to a path: a temporary file in the same folder, renamed over.
        const QFileInfo cel(sciezka);
        QTemporaryFile tymczasowy(cel.absolutePath() + QStringLiteral("/.orvello-XXXXXX.xlsx"));
        if (!tymczasowy.open())
            nieZapisano(sciezka, tymczasowy.errorString());
        const QString sciezkaTymczasowa = tymczasowy.fileName();
        tymczasowy.close();
        try {
            ZapiszXLSX(s, sciezkaTymczasowa);
        } catch (const OrvelloBlad &b) {
            nieZapisano(sciezka, b.komunikat());
        }
        // Readable as any new file would be, not only by its owner as temporary files are.
        QFile::setPermissions(sciezkaTymczasowa, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther);
        if (std::rename(QFile::encodeName(sciezkaTymczasowa).constData(),
                        QFile::encodeName(cel.absoluteFilePath()).constData()) != 0)
            nieZapisano(sciezka, QString::fromLocal8Bit(std::strerror(errno)));
        tymczasowy.setAutoRemove(false);
        return;
    }
    }
}
