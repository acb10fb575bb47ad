#include "projekt.h"

#include "dokument.h"
#include "konfiguracja.h"
#include "shell/inifile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <array>
#include <memory>

namespace {

const QString kDane = QStringLiteral("Dane");
const QString kMapa = QStringLiteral("Mapa");

QString kluczObrazu(int n) {
    return QStringLiteral("PNG%1").arg(n);
}

// Hexadecimal digit values by byte, -1 for anything else.
constexpr std::array<signed char, 256> kCyfry = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = static_cast<signed char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        t[size_t(c)] = static_cast<signed char>(c - 'A' + 10);
        t[size_t(c - 'A' + 'a')] = static_cast<signed char>(c - 'A' + 10);
    }
    return t;
}();

// The byte of every pair of characters, -1 for a pair that is not two hexadecimal digits: one
// look-up per byte of picture data.
const std::array<short, 65536> &pary() {
    static const auto tablica = [] {
        auto t = std::make_unique<std::array<short, 65536>>();
        for (int g = 0; g < 256; ++g) {
            for (int d = 0; d < 256; ++d) {
                const int a = kCyfry[size_t(g)];
                const int b = kCyfry[size_t(d)];
                (*t)[size_t(g << 8 | d)] = short(a < 0 || b < 0 ? -1 : a * 16 + b);
            }
        }
        return t;
    }();
    return *tablica;
}

QString bladNieparzystej(int numer) {
    return QStringLiteral(
               "Uszkodzone dane obrazu w pliku VELM: nieparzysta liczba cyfr w kluczu PNG%1")
        .arg(numer);
}

QString bladZnaku(int numer) {
    return QStringLiteral("Uszkodzone dane obrazu w pliku VELM: znak spoza zapisu "
                          "szesnastkowego w kluczu PNG%1")
        .arg(numer);
}

// Decodes `par` pairs of hexadecimal digits into `cel`; false at the first pair that is not one.
bool dekodujPary(const char *z, qsizetype par, char *cel) {
    const auto &tablica = pary();
    const uchar *u = reinterpret_cast<const uchar *>(z);
    for (qsizetype i = 0; i < par; ++i) {
        const short bajt = tablica[size_t(u[2 * i] << 8 | u[2 * i + 1])];
        if (bajt < 0)
            return false;
        cel[i] = char(bajt);
    }
    return true;
}

// Appends the bytes of one hexadecimal value; anything but pairs of hexadecimal digits is damage.
void dopiszSzesnastkowe(QByteArray &cel, QByteArrayView tekst, int numer) {
    if (tekst.size() % 2 != 0)
        throw OrvelloBlad(bladNieparzystej(numer));
    const qsizetype start = cel.size();
    cel.resize(start + tekst.size() / 2);
    if (!dekodujPary(tekst.data(), tekst.size() / 2, cel.data() + start))
        throw OrvelloBlad(bladZnaku(numer));
}

// The PNG bytes of section "Mapa" read piece by piece as the decoder asks for them, so that the
// picture is decoded straight from the file's text with no copy of the whole PNG in between.
class CzytnikObrazu : public QIODevice {
public:
    explicit CzytnikObrazu(const IniFile &ini) : m_ini(ini) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // Why the data ended early; empty when it did not.
    const QString &blad() const { return m_blad; }
    // No picture data: no "PNG1", or keys up to the first missing one that are all empty (an
    // empty "PNG1=" left by hand or by another program reads as no picture, not as a damaged one).
    bool pusty() const {
        for (int n = 1; m_ini.czyKlucz(kMapa, kluczObrazu(n)); ++n) {
            if (!m_ini.czytajSurowe(kMapa, kluczObrazu(n)).isEmpty())
                return false;
        }
        return true;
    }

protected:
    qint64 readData(char *cel, qint64 ile) override {
        qint64 zapisane = 0;
        while (zapisane < ile && m_blad.isEmpty()) {
            if (m_pozycja >= m_kawalek.size() && !nastepny())
                break;
            const qint64 par = std::min<qint64>((m_kawalek.size() - m_pozycja) / 2, ile - zapisane);
            if (!dekodujPary(m_kawalek.data() + m_pozycja, par, cel + zapisane)) {
                m_blad = bladZnaku(m_numer);
                break;
            }
            m_pozycja += 2 * par;
            zapisane += par;
        }
        return zapisane == 0 && !m_blad.isEmpty() ? -1 : zapisane;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool nastepny() {
        const QString klucz = kluczObrazu(m_numer + 1);
        if (!m_ini.czyKlucz(kMapa, klucz))
            return false; // the data ends at the first missing key
        ++m_numer;
        m_kawalek = m_ini.czytajSurowe(kMapa, klucz);
        m_pozycja = 0;
        if (m_kawalek.size() % 2 != 0) {
            m_blad = bladNieparzystej(m_numer);
            return false;
        }
        return true;
    }

    const IniFile &m_ini;
    QByteArrayView m_kawalek;
    qsizetype m_pozycja = 0;
    int m_numer = 0;
    QString m_blad;
};

// The decoder's failure in the user's words; its own text is mostly "Unknown error".
QString powodCzytnika(const QImageReader &czytnik) {
    switch (czytnik.error()) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("nie ma takiego pliku");
    case QImageReader::DeviceError:
        return QStringLiteral("błąd odczytu pliku");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("to nie jest obraz PNG");
    case QImageReader::InvalidDataError:
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("dane PNG są uszkodzone lub urwane");
}

QImage dekoduj(QImageReader &czytnik, const QString &skad) {
    const QSize rozmiar = czytnik.size();
    if (!rozmiar.isValid())
        throw OrvelloBlad(QStringLiteral("Nie można odczytać obrazu arkusza (%1): %2")
                              .arg(skad, powodCzytnika(czytnik)));
    if (!CzyRozmiarObrazu(rozmiar))
        throw OrvelloBlad(QStringLiteral("Obraz arkusza (%1) jest za duży: %2 × %3 pikseli")
                              .arg(skad)
                              .arg(rozmiar.width())
                              .arg(rozmiar.height()));
    // The reader's limit is process-wide in Qt 6; every picture it may be asked for here has
    // passed the check above.
    if (QImageReader::allocationLimit() < MaksMBObrazu)
        QImageReader::setAllocationLimit(MaksMBObrazu);
    QImage obraz;
    if (!czytnik.read(&obraz) || obraz.isNull())
        throw OrvelloBlad(QStringLiteral("Nie można odczytać obrazu arkusza (%1): %2")
                              .arg(skad, powodCzytnika(czytnik)));
    return obraz;
}

// Stages other than 0, 1 and 2 are never written. A negative one reads as the live map; one
// above 2 as a locked capture that still has its picture and can be cropped again.
int normalizujEtap(int etap) {
    if (etap <= 0)
        return 0;
    return etap == 2 ? 2 : 1;
}

} // namespace

bool CzyRozmiarObrazu(QSize rozmiar) {
    return rozmiar.width() <= MaksBokObrazu && rozmiar.height() <= MaksBokObrazu &&
           qint64(rozmiar.width()) * rozmiar.height() <= MaksPikseliObrazu;
}

QImage DekodujPNG(const QByteArray &png) {
    QBuffer bufor;
    bufor.setData(png);
    bufor.open(QIODevice::ReadOnly);
    QImageReader czytnik(&bufor, "png");
    return dekoduj(czytnik, QStringLiteral("dane PNG w pliku VELM"));
}

QByteArray WczytajDaneObrazu(const IniFile &ini) {
    QByteArray png;
    for (int n = 1;; ++n) {
        const QString klucz = kluczObrazu(n);
        if (!ini.czyKlucz(kMapa, klucz))
            break;
        dopiszSzesnastkowe(png, ini.czytajSurowe(kMapa, klucz), n);
    }
    return png;
}

QImage WczytajObraz(const IniFile &ini) {
    CzytnikObrazu dane(ini);
    if (dane.pusty())
        return {};
    QImageReader czytnik(&dane, "png");
    try {
        return dekoduj(czytnik, QStringLiteral("dane PNG w pliku VELM"));
    } catch (const OrvelloBlad &) {
        // Damaged hexadecimal text says more than the decoder's "read error" it caused.
        if (!dane.blad().isEmpty())
            throw OrvelloBlad(dane.blad());
        throw;
    }
}

void ZapiszObraz(IniFile &ini, const QImage &obraz) {
    QByteArray png;
    {
        QBuffer bufor(&png);
        bufor.open(QIODevice::WriteOnly);
        QImageWriter pisarz(&bufor, "png");
        if (obraz.isNull() || !pisarz.write(obraz))
            throw OrvelloBlad(QStringLiteral("Nie można zapisać obrazu arkusza jako PNG"));
    }
    ZapiszDaneObrazu(ini, png);
}

void ZapiszDaneObrazu(IniFile &ini, const QByteArray &png) {
    ini.usunSekcje(kMapa);
    const QByteArray szesnastkowo = png.toHex().toUpper();
    const qsizetype naKlucz = 2 * BajtowNaKlucz;
    int n = 0;
    for (qsizetype od = 0; od < szesnastkowo.size(); od += naKlucz)
        ini.zapiszTekst(
            kMapa, kluczObrazu(++n),
            QString::fromLatin1(QByteArrayView(szesnastkowo)
                                    .sliced(od, std::min(naKlucz, szesnastkowo.size() - od))));
}

QString SciezkaObrazuPNG(const QString &sciezkaProjektu) {
    const QFileInfo info(sciezkaProjektu);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

QImage WczytajObrazPNG(const QString &sciezkaProjektu) {
    const QString sciezka = SciezkaObrazuPNG(sciezkaProjektu);
    if (!QFileInfo(sciezka).isFile())
        return {};
    QImageReader czytnik(sciezka, "png");
    return dekoduj(czytnik, sciezka);
}

WynikOdczytu WczytajProjekt(Dokument &d, const QString &sciezka) {
    WynikOdczytu wynik;
    const QString plik = QFileInfo(sciezka).absoluteFilePath();
    const QFileInfo info(plik);
    if (info.exists()) {
        QFile f(plik);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
            wynik.bledy.append({QLatin1String(MiejsceOdczytu),
                                QStringLiteral("Nie można odczytać pliku %1").arg(plik)});
            return wynik;
        }
    }
    const IniFile ini(plik);
    // Anything else opened as a project would be overwritten by the next save.
    if (info.exists() && !ini.czySekcja(kDane)) {
        wynik.bledy.append(
            {QLatin1String(MiejsceOdczytu),
             QStringLiteral("Plik %1 nie jest projektem programu: brak sekcji [Dane]").arg(plik)});
        return wynik;
    }
    const Ustawienia &u = d.konfiguracja().Opcje;
    d.UstawPlik(plik);
    try {
        d.MapaURL = ini.czytajTekst(kDane, QStringLiteral("MapaURL"));
        d.WzorURL = ini.czytajTekst(kDane, QStringLiteral("WzorURL"));
        d.WspolN = TekstWspolrzedna(ini.czytajTekst(kDane, QStringLiteral("WspolN"),
                                                    WspolrzednaTekst(NaWspolrzedna(u.DefWspolN))));
        d.WspolE = TekstWspolrzedna(ini.czytajTekst(kDane, QStringLiteral("WspolE"),
                                                    WspolrzednaTekst(NaWspolrzedna(u.DefWspolE))));
        d.UstawZoom(ini.czytajInt(kDane, QStringLiteral("Zoom"), u.DefZoom));
        wynik.etapZPliku = normalizujEtap(ini.czytajInt(kDane, QStringLiteral("Etap"), 0));
        d.Punkty().WczytajPunkty(ini);
        wynik.wczytany = true;
        QImage obraz;
        if (wynik.etapZPliku > 0) {
            obraz = WczytajObraz(ini);
            if (obraz.isNull())
                obraz = WczytajObrazPNG(plik);
            if (obraz.isNull())
                wynik.bledy.append(
                    {QLatin1String(MiejsceBrakuObrazu),
                     QStringLiteral("Brak danych obrazu w pliku VELM lub brak pliku\r\n") +
                         SciezkaObrazuPNG(plik)});
        }
        // The stored picture as it is, without the outline of a fresh capture; a stage whose
        // picture is missing opens at the live map.
        d.UstawArkusz(obraz.isNull() ? 0 : wynik.etapZPliku, obraz);
    } catch (const OrvelloBlad &b) {
        wynik.bledy.append({QLatin1String(MiejsceOdczytu), b.komunikat()});
        // A picture that cannot be decoded leaves no picture and the live map, so that nothing
        // of the previous document shows as this one's and a save keeps the file's picture data.
        d.UstawArkusz(0, QImage());
    }
    d.UstawZmiany(false);
    return wynik;
}

QList<ZgloszenieBledu> ZapiszProjekt(Dokument &d, const QString &sciezka) {
    const QString plik = QFileInfo(sciezka).absoluteFilePath();
    try {
        // The old content is kept, so a file that cannot be read must not be replaced.
        const QFileInfo info(plik);
        QFile stary(plik);
        if (info.isDir())
            throw OrvelloBlad(BladZapisuPliku(plik, QStringLiteral("to jest folder, nie plik")));
        if (info.exists() && (!info.isFile() || !stary.open(QIODevice::ReadOnly)))
            throw OrvelloBlad(BladZapisuPliku(
                plik, QStringLiteral("nie można odczytać dotychczasowej zawartości pliku")));
        stary.close();
        if (d.Etap() > 0 && !CzyRozmiarObrazu(d.ObrazArkusza().size()))
            throw OrvelloBlad(QStringLiteral("Obraz arkusza jest za duży, by zapisać go w "
                                             "projekcie: %1 × %2 pikseli (najwyżej %3 pikseli)")
                                  .arg(d.ObrazArkusza().width())
                                  .arg(d.ObrazArkusza().height())
                                  .arg(MaksPikseliObrazu));
        IniFile ini(plik);
        ini.zapiszTekst(kDane, QStringLiteral("MapaURL"), d.MapaURL);
        ini.zapiszTekst(kDane, QStringLiteral("WzorURL"), d.WzorURL);
        ini.zapiszTekst(kDane, QStringLiteral("WspolN"), WspolrzednaTekst(d.WspolN));
        ini.zapiszTekst(kDane, QStringLiteral("WspolE"), WspolrzednaTekst(d.WspolE));
        ini.zapiszInt(kDane, QStringLiteral("Zoom"), d.Zoom);
        ini.zapiszInt(kDane, QStringLiteral("Etap"), d.Etap());
        d.Punkty().ZapiszPunkty(ini);
        if (d.Etap() > 0)
            ZapiszObraz(ini, d.ObrazArkusza());
        ini.zapisz();
    } catch (const OrvelloBlad &b) {
        return {{QLatin1String(MiejsceZapisu), b.komunikat()}};
    }
    d.UstawPlik(plik);
    d.UstawZmiany(false);
    return {};
}
