#include "eksportobrazu.h"

#include "map/projekcjaarkusza.h"
#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

OrvelloBlad bladZapisu(const QString &sciezka, const QString &powod) {
    return OrvelloBlad(QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, powod));
}

// One file of a picture's set: where it goes and what writes it (the writer's own reason when it
// fails, empty on success).
struct CzescZapisu {
    QString sciezka;
    std::function<QString(QIODevice &)> wypisz;
};

// The old content of a file about to be replaced, under a hidden name beside it, so that a set of
// files replaced one after another can be put back when a later one fails.
class KopiaZapasowa {
public:
    // False with `powod` set when the old file cannot be kept; a file not there needs no copy.
    bool zachowaj(const QString &cel) {
        m_cel = cel;
        const QByteArray staraNazwa = QFile::encodeName(cel);
        struct stat s {};
        if (::lstat(staraNazwa.constData(), &s) != 0)
            return true;
        const QFileInfo info(cel);
        for (int proba = 0; proba < 100; ++proba) {
            const QString kopia =
                info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                QStringLiteral(".kopia.") +
                QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
            const QByteArray nazwa = QFile::encodeName(kopia);
            if (::link(staraNazwa.constData(), nazwa.constData()) == 0) {
                m_kopia = kopia;
                return true;
            }
            if (errno == EEXIST)
                continue;
            // File systems without hard links (a FAT memory stick) get a copy.
            if ((errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) &&
                QFile::copy(cel, kopia)) {
                m_kopia = kopia;
                return true;
            }
            m_powod = PowodBleduZapisu(errno);
            return false;
        }
        m_powod = PowodBleduZapisu(EEXIST);
        return false;
    }
    // The old file back in its place, or the new one gone when there was none.
    void przywroc() {
        if (m_cel.isEmpty())
            return;
        if (m_kopia.isEmpty())
            ::unlink(QFile::encodeName(m_cel).constData());
        else if (::rename(QFile::encodeName(m_kopia).constData(),
                          QFile::encodeName(m_cel).constData()) == 0)
            m_kopia.clear();
    }
    ~KopiaZapasowa() {
        if (!m_kopia.isEmpty())
            ::unlink(QFile::encodeName(m_kopia).constData());
    }
    QString powod() const { return m_powod; }

private:
    QString m_cel;
    QString m_kopia;
    QString m_powod;
};

// Every file is checked and written beside its target before any target is replaced; a failure
// on the way puts back those already replaced, so the set is either all new or all as it was.
void zapiszRazem(const std::vector<CzescZapisu> &czesci) {
    std::vector<std::unique_ptr<ZapisAtomowy>> pliki;
    for (const CzescZapisu &c : czesci) {
        pliki.push_back(std::make_unique<ZapisAtomowy>(c.sciezka));
        if (!pliki.back()->otworz())
            throw bladZapisu(c.sciezka, pliki.back()->powod());
    }
    for (size_t i = 0; i < czesci.size(); ++i) {
        const QString blad = czesci[i].wypisz(*pliki[i]);
        // The device's reason (a full disk) says more than the encoder's "device error".
        if (!pliki[i]->powod().isEmpty() || !blad.isEmpty())
            throw bladZapisu(czesci[i].sciezka,
                             !pliki[i]->powod().isEmpty() ? pliki[i]->powod() : blad);
    }
    std::vector<KopiaZapasowa> kopie(czesci.size());
    for (size_t i = 0; i < czesci.size(); ++i)
        if (!kopie[i].zachowaj(pliki[i]->celRzeczywisty()))
            throw bladZapisu(czesci[i].sciezka, kopie[i].powod());
    for (size_t i = 0; i < czesci.size(); ++i) {
        if (pliki[i]->zatwierdz())
            continue;
        for (size_t j = 0; j < i; ++j)
            kopie[j].przywroc();
        throw bladZapisu(czesci[i].sciezka, pliki[i]->powod());
    }
}

CzescZapisu czescObrazu(const QImage &obraz, const QString &sciezka) {
    const FormatObrazu format = FormatZRozszerzenia(sciezka);
    if (format == FormatObrazu::Brak)
        throw OrvelloBlad(
            QStringLiteral("Obraz zapisuje się tylko jako JPG (.jpg, .jpeg) lub PNG (.png): %1")
                .arg(sciezka));
    if (obraz.isNull())
        throw OrvelloBlad(QStringLiteral("Brak obrazu arkusza do zapisania"));
    return {sciezka, [&obraz, format](QIODevice &plik) {
                QImageWriter pisarz(&plik, format == FormatObrazu::JPEG ? "jpeg" : "png");
                if (format == FormatObrazu::JPEG) {
                    pisarz.setQuality(90);
                    pisarz.setProgressiveScanWrite(false);
                } else {
                    // Qt's PNG writer takes the quality as 100 minus a compression of 0–100,
                    // which it maps to zlib's 0–9 as compression × 9 / 91: quality 25 is level 7.
                    pisarz.setQuality(25);
                }
                // JPEG has no transparency: the sheet goes on white, as it shows. An opaque
                // sheet goes into a PNG as RGB: an alpha channel would only make the file larger.
                const QImage doZapisu = format == FormatObrazu::JPEG || nieprzezroczysty(obraz)
                                            ? obraz.convertToFormat(QImage::Format_RGB32)
                                            : obraz;
                return pisarz.write(doZapisu) ? QString() : pisarz.errorString();
            }};
}

CzescZapisu czescTekstu(const QString &sciezka, const QString &tekst) {
    return {sciezka, [dane = tekst.toUtf8()](QIODevice &plik) {
                return plik.write(dane) == dane.size() ? QString() : QStringLiteral("błąd zapisu");
            }};
}

} // namespace

void ZapiszObrazArkusza(const QImage &obraz, const QString &sciezka) {
    zapiszRazem({czescObrazu(obraz, sciezka)});
}

QString ZapiszObrazZGeoreferencja(const QImage &obraz, const ProjekcjaArkusza &projekcja,
                                  const QString &sciezka) {
    std::vector<CzescZapisu> czesci{czescObrazu(obraz, sciezka)};
    const QString world = SciezkaPlikuWorld(sciezka);
    const QString aux = sciezka + QStringLiteral(".aux.xml");
    const QString tekstWorld = TekstPlikuWorld(projekcja);
    if (world.isEmpty() || tekstWorld.isEmpty()) {
        zapiszRazem(czesci);
        // A side file of an earlier export would now misplace the picture; it is the user's to
        // remove, not ours.
        QStringList dawne;
        for (const QString &p : {world, aux})
            if (!p.isEmpty() && QFileInfo(p).exists())
                dawne << QDir::toNativeSeparators(p);
        if (dawne.isEmpty())
            return {};
        return QStringLiteral("Arkusz nie ma odwzorowania, więc obraz zapisano bez georeferencji; "
                              "pozostawiono dawne pliki, które go nie opisują: %1")
            .arg(dawne.join(QStringLiteral(", ")));
    }
    czesci.push_back(czescTekstu(world, tekstWorld));
    czesci.push_back(czescTekstu(aux, TekstPlikuAux(projekcja)));
    zapiszRazem(czesci);
    return {};
}
