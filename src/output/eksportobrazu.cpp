#include "eksportobrazu.h"

#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QFileInfo>
#include <QImageWriter>

QString RozszerzeniePliku(const QString &sciezka) {
    const QString nazwa = QFileInfo(sciezka).fileName();
    const qsizetype kropka = nazwa.lastIndexOf(u'.');
    return kropka < 0 ? QString() : nazwa.mid(kropka).toLower();
}

FormatObrazu FormatZRozszerzenia(const QString &sciezka) {
    const QString r = RozszerzeniePliku(sciezka);
    if (r == QLatin1String(".jpg") || r == QLatin1String(".jpeg"))
        return FormatObrazu::JPEG;
    if (r == QLatin1String(".png"))
        return FormatObrazu::PNG;
    return FormatObrazu::Brak;
}

QString NazwaEksportu(const QString &nazwaPliku, const QString &rozszerzenie) {
    const qsizetype ukosnik = nazwaPliku.lastIndexOf(u'/');
    const qsizetype kropka = nazwaPliku.lastIndexOf(u'.');
    const QString bez = kropka > ukosnik ? nazwaPliku.left(kropka) : nazwaPliku;
    return bez + QStringLiteral("_Export") + rozszerzenie;
}

void ZapiszObrazArkusza(const QImage &obraz, const QString &sciezka) {
    const FormatObrazu format = FormatZRozszerzenia(sciezka);
    if (format == FormatObrazu::Brak)
        throw OrvelloBlad(
            QStringLiteral("Obraz zapisuje się tylko jako JPG (.jpg, .jpeg) lub PNG (.png): %1")
                .arg(sciezka));
    if (obraz.isNull())
        throw OrvelloBlad(QStringLiteral("Brak obrazu arkusza do zapisania"));
    ZapisAtomowy plik(sciezka);
    const auto blad = [&](const QString &powod) {
        return OrvelloBlad(QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, powod));
    };
    if (!plik.otworz())
        throw blad(plik.powod());
    QImageWriter pisarz(&plik, format == FormatObrazu::JPEG ? "jpeg" : "png");
    if (format == FormatObrazu::JPEG) {
        pisarz.setQuality(90);
        pisarz.setProgressiveScanWrite(false);
    }
    // JPEG has no transparency: the sheet goes on white, as it shows.
    const QImage doZapisu =
        format == FormatObrazu::JPEG ? obraz.convertToFormat(QImage::Format_RGB32) : obraz;
    // The device's reason (a full disk) says more than the encoder's "device error".
    if (!pisarz.write(doZapisu) || !plik.zatwierdz())
        throw blad(!plik.powod().isEmpty() ? plik.powod() : pisarz.errorString());
}
