/*
 * Turns a finished sheet image into a JPEG or PNG on disk and writes the georeferencing files that
 * go beside it. The extension of the target path alone decides the encoder, while the naming and
 * filter helpers only build strings. Both writers go through ZapisAtomowy in the same order: open,
 * write, commit. A failure at one of these steps becomes an OrvelloBlad carrying the path and a
 * reason. The georeferencing step takes the picture's path, not its pixels, and no state is kept
 * between calls.
 */
#include "eksportobrazu.h"

#include "map/projekcjaarkusza.h"
#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

QString RozszerzeniePliku(const QString &sciezka) {
    // Dropping the directories first keeps a dot in a folder name from counting: "v1.2/plan" has
    // no extension, "v1.2/plan.a.PNG" gives ".png".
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
    // A dot before the last slash belongs to a folder, so "a.b/Nowy" (dot at 1, slash at 3) keeps
    // its whole name. With neither present both are -1 and nothing is cut.
    const QString bez = kropka > ukosnik ? nazwaPliku.left(kropka) : nazwaPliku;
    return bez + QStringLiteral("_Export") + rozszerzenie;
}

FiltryObrazu FiltryZapisuObrazu(const QString &zapamietaneRozszerzenie) {
    FiltryObrazu f;
    f.filtry =
        QStringList{QStringLiteral("Pliki JPG (*.jpg *.jpeg)"), QStringLiteral("Pliki PNG (*.png)"),
                    QStringLiteral("Wszystkie pliki (*)")};
    // The index refers to the list just built, so reordering the filters means changing it too.
    f.wybrany = f.filtry.value(zapamietaneRozszerzenie.toLower() == QLatin1String(".png") ? 1 : 0);
    return f;
}

namespace {

bool nieprzezroczysty(const QImage &obraz) {
    if (!obraz.hasAlphaChannel())
        return true;
    // The scan reads four bytes per pixel as QRgb, so other layouts are converted first.
    // Premultiplied pixels keep their alpha in the same byte and need no copy.
    const QImage argb = obraz.format() == QImage::Format_ARGB32 ||
                                obraz.format() == QImage::Format_ARGB32_Premultiplied
                            ? obraz
                            : obraz.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *wiersz = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(wiersz[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

void ZapiszObrazArkusza(const QImage &obraz, const QString &sciezka) {
    const FormatObrazu format = FormatZRozszerzenia(sciezka);
    // Format and image are checked before the output is opened, so a refused call does not touch
    // the target.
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
    } else {
        // Qt's PNG writer takes the quality as 100 minus a compression of 0–100, which it maps
        // to zlib's 0–9 as compression × 9 / 91: quality 25 is level 7.
        pisarz.setQuality(25);
    }
    // JPEG has no transparency: the sheet goes on white, as it shows. An opaque sheet goes into
    // a PNG as RGB: an alpha channel would only make the file larger.
    const QImage doZapisu = format == FormatObrazu::JPEG || nieprzezroczysty(obraz)
                                ? obraz.convertToFormat(QImage::Format_RGB32)
                                : obraz;
    // The device's reason (a full disk) says more than the encoder's "device error".
    if (!pisarz.write(doZapisu) || !plik.zatwierdz())
        throw blad(!plik.powod().isEmpty() ? plik.powod() : pisarz.errorString());
}

void ZapiszGeoreferencje(const ProjekcjaArkusza &projekcja, const QString &obraz) {
    const QString world = SciezkaPlikuWorld(obraz);
    if (world.isEmpty())
        return;
    const QString aux = obraz + QStringLiteral(".aux.xml");
    const QString tekstWorld = TekstPlikuWorld(projekcja);
    // Empty text means the projection places nothing. The results of the removals are ignored, as
    // the files may not exist.
    if (tekstWorld.isEmpty()) {
        QFile::remove(world);
        QFile::remove(aux);
        return;
    }
    const QPair<QString, QString> pliki[] = {{world, tekstWorld}, {aux, TekstPlikuAux(projekcja)}};
    for (const auto &[sciezka, tekst] : pliki) {
        ZapisAtomowy plik(sciezka);
        // The chain stops at the first failure, so a file is committed only after its write
        // succeeded. Each is committed separately, the world file first.
        if (!plik.otworz() || plik.write(tekst.toUtf8()) < 0 || !plik.zatwierdz())
            throw OrvelloBlad(
                QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, plik.powod()));
    }
}
