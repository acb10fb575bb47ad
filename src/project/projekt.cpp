#include "projekt.h"

#include "dokument.h"
#include "geo/ukladypl.h"
#include "kodowaniepng.h"
#include "konfiguracja.h"
#include "shell/inifile.h"
#include "shell/tekst.h"
#include "shell/wtle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QLocale>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString kDane = QStringLiteral("Dane");
const QString kMapa = QStringLiteral("Mapa");
const QString kObiekt = QStringLiteral("Obiekt");
const QString kAnteny = QStringLiteral("Anteny");
constexpr int kMaksAnten = 999;

QString kluczObrazu(int n) {
    return QLatin1String("PNG") + QString::number(n);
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
// How the sheet was made. Keys that are missing or unreadable leave what a sheet without them is:
// the map-scale table, the reference pixel at the centre.
OpisArkusza czytajOpisArkusza(const IniFile &ini) {
    OpisArkusza opis;
    opis.WebMercator = ini.czytajTekst(kDane, QStringLiteral("Odwzorowanie"))
                           .trimmed()
                           .compare(QLatin1String("WebMercator"), Qt::CaseInsensitive) == 0;
    const int kafel = ini.czytajInt(kDane, QStringLiteral("Kafel"), 256);
    opis.Kafel = kafel == 512 ? 512 : 256;
    const double dpr = ini.czytajReal(kDane, QStringLiteral("Dpr"), 1.0);
    opis.Dpr = dpr >= OpisArkusza::MinDpr && dpr <= OpisArkusza::MaksDpr ? dpr : 1.0;
    // Far beyond any picture a project can hold: a hand-edited value there is a mistake.
    constexpr int kMaks = 1'000'000;
    const int x = ini.czytajInt(kDane, QStringLiteral("OdnX"), kMaks + 1);
    const int y = ini.czytajInt(kDane, QStringLiteral("OdnY"), kMaks + 1);
    if (std::abs(x) <= kMaks && std::abs(y) <= kMaks)
        opis.Odniesienie = QPoint(x, y);
    return opis;
}

// The project's geodesy: the exact one and a fixed PL-2000 zone, each key only when set, so that
// a project without them reads and writes as the Windows program's. An unusable zone is left out
// with a note.
void czytajGeodezje(const IniFile &ini, OdczytProjektu &o, QStringList &uwagi) {
    o.geodezjaWGS84 = ini.czytajTekst(kDane, QStringLiteral("Geodezja"))
                          .trimmed()
                          .compare(QLatin1String("WGS84"), Qt::CaseInsensitive) == 0;
    int strefa = 0;
    if (ini.czyKlucz(kDane, QStringLiteral("StrefaPL2000"))) {
        const QString tekst = ini.czytajTekst(kDane, QStringLiteral("StrefaPL2000")).trimmed();
        bool ok = false;
        const int s = tekst.toInt(&ok);
        if (ok && StrefaPL2000Poprawna(s))
            strefa = s;
        else
            uwagi << QStringLiteral("StrefaPL2000=%1 pominięta: strefa układu PL-2000 to 5, 6, 7 "
                                    "lub 8; strefa wynika z długości punktu odniesienia")
                         .arg(tekst);
    }
    o.strefaPL2000 = strefa;
}

void zapiszGeodezje(IniFile &ini, const Dokument &d) {
    if (d.GeodezjaWGS84())
        ini.zapiszTekst(kDane, QStringLiteral("Geodezja"), QStringLiteral("WGS84"));
    else
        ini.usunKlucz(kDane, QStringLiteral("Geodezja"));
    if (d.StrefaPL2000Ustalona() != 0)
        ini.zapiszInt(kDane, QStringLiteral("StrefaPL2000"), d.StrefaPL2000Ustalona());
    else
        ini.usunKlucz(kDane, QStringLiteral("StrefaPL2000"));
}

// The antennas of [Anteny]: Anten=N, then A01 … AN; a line that is no antenna is dropped with a
// note. A file without the section has none.
Instalacja czytajAnteny(const IniFile &ini, QStringList &uwagi) {
    Instalacja i;
    if (!ini.czySekcja(kAnteny))
        return i;
    // The antennas' keys the section really holds, A01 … A999, in number order: "Anten" comes
    // from the file and may be anything, and a damaged count must not lose the lines.
    std::vector<int> numery;
    ini.dlaKluczy(kAnteny, [&](const QString &klucz) {
        if (klucz.size() < 2 || klucz.size() > 4 || klucz[0].toUpper() != u'A')
            return;
        int k = 0;
        if (Liczby::naCalkowita(klucz.mid(1), k) && k >= 1 && k <= kMaksAnten &&
            QStringLiteral("A%1")
                    .arg(k, 2, 10, QLatin1Char('0'))
                    .compare(klucz, Qt::CaseInsensitive) == 0)
            numery.push_back(k);
    });
    std::sort(numery.begin(), numery.end());
    numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
    // Every line is read; a count that does not match them is said, so that a hand edit is seen.
    const QString tekstN = ini.czytajTekst(kAnteny, QStringLiteral("Anten"));
    int n = 0;
    if (!numery.empty() &&
        (!Liczby::naCalkowita(tekstN, n) || n != int(numery.size()) || numery.back() != n))
        uwagi << QStringLiteral("[Anteny] Anten=%1 nie zgadza się z liniami A…; wczytano "
                                "wszystkie %2")
                     .arg(tekstN.left(20))
                     .arg(numery.size());
    for (const int k : numery) {
        const QString klucz = QStringLiteral("A%1").arg(k, 2, 10, QLatin1Char('0'));
        const QString linia = ini.czytajTekst(kAnteny, klucz);
        if (linia.isEmpty())
            continue;
        QString blad;
        if (const std::optional<Antena> a = TekstNaAntene(linia, &blad))
            i.Anteny.append(*a);
        else
            uwagi << QStringLiteral("[Anteny] %1 pominięta: %2").arg(klucz, blad);
    }
    double h = i.WysokoscPomiaru;
    const QString tekstH = ini.czytajTekst(kAnteny, QStringLiteral("WysokoscPomiaru"));
    if (!tekstH.isEmpty()) {
        if (Liczby::naRzeczywista(tekstH, h) && h >= 0 && h <= 1000)
            i.WysokoscPomiaru = h;
        else
            uwagi << QStringLiteral("[Anteny] WysokoscPomiaru=%1 pominięta: oczekiwano 0 do "
                                    "1000 m; przyjęto 2")
                         .arg(tekstH.left(20));
    }
    i.OdbicieOdGruntu = ini.czytajBool(kAnteny, QStringLiteral("OdbicieOdGruntu"), false);
    return i;
}

// Written only for a project with antennas.
void zapiszAnteny(IniFile &ini, const Instalacja &i) {
    ini.usunSekcje(kAnteny);
    if (i.pusta())
        return;
    ini.zapiszInt(kAnteny, QStringLiteral("Anten"), int(i.Anteny.size()));
    for (qsizetype k = 0; k < i.Anteny.size(); ++k)
        ini.zapiszTekst(kAnteny, QStringLiteral("A%1").arg(k + 1, 2, 10, QLatin1Char('0')),
                        AntenaNaTekst(i.Anteny[k]));
    ini.zapiszTekst(kAnteny, QStringLiteral("WysokoscPomiaru"),
                    QString::number(i.WysokoscPomiaru, 'g', QLocale::FloatingPointShortest));
    if (i.OdbicieOdGruntu)
        ini.zapiszBool(kAnteny, QStringLiteral("OdbicieOdGruntu"), true);
}

// The site data of [Obiekt]; a file without the section (the Windows program's) has none.
DaneObiektu czytajObiekt(const IniFile &ini) {
    DaneObiektu o;
    for (const PoleObiektu &p : PolaObiektu())
        o.*p.Pole = ini.czytajTekst(kObiekt, QLatin1String(p.Klucz));
    return o;
}

// Every key while anything is filled, so the file lists the whole form; no section otherwise,
// so that a project without site data stays as the Windows program writes it. Each value as the
// line reads back (no line breaks nor blanks at its ends).
void zapiszObiekt(IniFile &ini, const DaneObiektu &o) {
    if (o.Pusty()) {
        ini.usunSekcje(kObiekt);
        return;
    }
    for (const PoleObiektu &p : PolaObiektu())
        ini.zapiszTekst(kObiekt, QLatin1String(p.Klucz), WartoscObiektu(o.*p.Pole));
}

// The keys are written only where they say something: a table sheet without a recorded reference
// pixel leaves [Dane] as the Windows program writes it.
void zapiszOpisArkusza(IniFile &ini, const OpisArkusza &opis, bool zObrazem) {
    const QString klucze[] = {QStringLiteral("Odwzorowanie"), QStringLiteral("Kafel"),
                              QStringLiteral("Dpr"), QStringLiteral("OdnX"),
                              QStringLiteral("OdnY")};
    for (const QString &k : klucze)
        ini.usunKlucz(kDane, k);
    if (!zObrazem)
        return;
    if (opis.WebMercator) {
        ini.zapiszTekst(kDane, klucze[0], QStringLiteral("WebMercator"));
        ini.zapiszInt(kDane, klucze[1], opis.Kafel);
        ini.zapiszTekst(kDane, klucze[2], QString::number(opis.Dpr, 'g', 15));
    }
    if (opis.Odniesienie) {
        ini.zapiszInt(kDane, klucze[3], opis.Odniesienie->x());
        ini.zapiszInt(kDane, klucze[4], opis.Odniesienie->y());
    }
}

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

namespace {

QImage dekodujBajty(const QByteArray &png, const QString &skad) {
    QBuffer bufor;
    bufor.setData(png);
    bufor.open(QIODevice::ReadOnly);
    QImageReader czytnik(&bufor, "png");
    return dekoduj(czytnik, skad);
}

// Upper-case hexadecimal digits of every byte value, two characters each.
constexpr std::array<char, 512> kSzesnastkowe = [] {
    std::array<char, 512> t{};
    const char *cyfry = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
        t[size_t(2 * b)] = cyfry[b >> 4];
        t[size_t(2 * b + 1)] = cyfry[b & 15];
    }
    return t;
}();

// The picture's bytes for a save: the document's encoding when it has finished with bytes, else
// the picture encoded here (an encoding dropped for a newer picture mid-save).
QByteArray bajtyDoZapisu(const QImage &obraz, QFuture<QByteArray> png) {
    png.waitForFinished();
    QByteArray bajty = png.isValid() && png.resultCount() > 0 ? png.result() : QByteArray();
    if (bajty.isEmpty())
        bajty = KodujPNG(obraz);
    if (bajty.isEmpty())
        throw OrvelloBlad(QStringLiteral("Nie można zapisać obrazu arkusza jako PNG"));
    return bajty;
}

// Notes any change of the sheet or the points while it lives.
class SledzenieZmian {
public:
    SledzenieZmian(Dokument &d, bool &zmieniony)
        : m_arkusz(
              QObject::connect(&d, &Dokument::arkuszZmieniony, [&zmieniony] { zmieniony = true; })),
          m_punkty(QObject::connect(&d.Punkty(), &ModelPunktow::OznaczZmiany,
                                    [&zmieniony] { zmieniony = true; })) {}
    ~SledzenieZmian() {
        QObject::disconnect(m_arkusz);
        QObject::disconnect(m_punkty);
    }
    SledzenieZmian(const SledzenieZmian &) = delete;
    SledzenieZmian &operator=(const SledzenieZmian &) = delete;

private:
    QMetaObject::Connection m_arkusz;
    QMetaObject::Connection m_punkty;
};

} // namespace

QImage DekodujPNG(const QByteArray &png) {
    return dekodujBajty(png, QStringLiteral("dane PNG w pliku VELM"));
}

namespace {

// The hexadecimal pieces of section "Mapa" up to the first missing key, and their digits.
std::vector<QByteArrayView> kawalkiObrazu(const IniFile &ini, qsizetype &cyfr) {
    std::vector<QByteArrayView> kawalki;
    cyfr = 0;
    for (int n = 1;; ++n) {
        const QString klucz = kluczObrazu(n);
        if (!ini.czyKlucz(kMapa, klucz))
            break;
        kawalki.push_back(ini.czytajSurowe(kMapa, klucz));
        cyfr += kawalki.back().size();
    }
    return kawalki;
}

// The bytes of the pieces decoded on a thread of their own while the picture decoder reads them
// as they come: opening a project costs little more than decoding its PNG. The pieces must
// outlive this object.
class DaneObrazu : public QIODevice {
public:
    DaneObrazu(std::vector<QByteArrayView> kawalki, qsizetype cyfr)
        : m_kawalki(std::move(kawalki)), m_dane(cyfr / 2, Qt::Uninitialized),
          m_bufor(m_dane.data()) {
        open(QIODevice::ReadOnly);
        m_watek = std::thread([this] { dekoduj(); });
    }
    ~DaneObrazu() override {
        m_przerwij = true;
        if (m_watek.joinable())
            m_watek.join();
    }
    DaneObrazu(const DaneObrazu &) = delete;
    DaneObrazu &operator=(const DaneObrazu &) = delete;

    bool isSequential() const override { return true; }
    // All the bytes; throws OrvelloBlad for damaged hexadecimal text.
    QByteArray wszystkie() {
        if (m_watek.joinable())
            m_watek.join();
        if (!m_blad.isEmpty())
            throw OrvelloBlad(m_blad);
        return m_dane;
    }

protected:
    qint64 readData(char *cel, qint64 ile) override {
        std::unique_lock blokada(m_mutex);
        m_warunek.wait(blokada, [this] { return m_gotowe > m_pozycja || m_koniec; });
        const qint64 n = std::min<qint64>(ile, m_gotowe - m_pozycja);
        const bool blad = !m_blad.isEmpty();
        blokada.unlock();
        if (n <= 0)
            return blad ? -1 : 0;
        std::memcpy(cel, m_bufor + m_pozycja, size_t(n));
        m_pozycja += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void dekoduj() {
        qsizetype od = 0;
        QString blad;
        for (size_t i = 0; i < m_kawalki.size() && !m_przerwij; ++i) {
            const QByteArrayView k = m_kawalki[i];
            if (k.size() % 2 != 0) {
                blad = bladNieparzystej(int(i + 1));
                break;
            }
            if (!dekodujPary(k.data(), k.size() / 2, m_bufor + od)) {
                blad = bladZnaku(int(i + 1));
                break;
            }
            od += k.size() / 2;
            if (i % 32 == 31)
                ustaw(od, false, {});
        }
        ustaw(od, true, blad);
    }
    void ustaw(qsizetype gotowe, bool koniec, const QString &blad) {
        {
            const std::lock_guard blokada(m_mutex);
            m_gotowe = gotowe;
            m_koniec = koniec;
            m_blad = blad;
        }
        m_warunek.notify_one();
    }

    const std::vector<QByteArrayView> m_kawalki;
    QByteArray m_dane;
    char *m_bufor;
    qsizetype m_pozycja = 0; // the reader's
    std::mutex m_mutex;
    std::condition_variable m_warunek;
    qsizetype m_gotowe = 0; // bytes decoded so far
    bool m_koniec = false;
    QString m_blad;
    std::atomic_bool m_przerwij = false;
    std::thread m_watek;
};

// Section "Mapa" into a picture and its bytes; null with no bytes when the section holds none.
QImage obrazZDanych(const IniFile &ini, QByteArray &png) {
    qsizetype cyfr = 0;
    std::vector<QByteArrayView> kawalki = kawalkiObrazu(ini, cyfr);
    png.clear();
    if (cyfr == 0)
        return {};
    DaneObrazu dane(std::move(kawalki), cyfr);
    QImageReader czytnik(&dane, "png");
    QImage obraz;
    try {
        obraz = dekoduj(czytnik, QStringLiteral("dane PNG w pliku VELM"));
    } catch (const OrvelloBlad &) {
        // Damaged hexadecimal text says more than the decoder's "read error" it caused.
        dane.wszystkie();
        throw;
    }
    png = dane.wszystkie();
    return obraz;
}

} // namespace

QByteArray WczytajDaneObrazu(const IniFile &ini) {
    qsizetype cyfr = 0;
    const std::vector<QByteArrayView> kawalki = kawalkiObrazu(ini, cyfr);
    QByteArray png;
    png.reserve(cyfr / 2);
    for (size_t i = 0; i < kawalki.size(); ++i)
        dopiszSzesnastkowe(png, kawalki[i], int(i + 1));
    return png;
}

QImage WczytajObraz(const IniFile &ini) {
    QByteArray png;
    return obrazZDanych(ini, png);
}

void ZapiszObraz(IniFile &ini, const QImage &obraz) {
    const QByteArray png = KodujPNG(obraz);
    if (png.isEmpty())
        throw OrvelloBlad(QStringLiteral("Nie można zapisać obrazu arkusza jako PNG"));
    ZapiszDaneObrazu(ini, png);
}

void ZapiszDaneObrazu(IniFile &ini, const QByteArray &png) {
    ini.usunSekcje(kMapa);
    const uchar *bajty = reinterpret_cast<const uchar *>(png.constData());
    QByteArray kawalek(2 * BajtowNaKlucz, Qt::Uninitialized);
    int n = 0;
    for (qsizetype od = 0; od < png.size(); od += BajtowNaKlucz) {
        const qsizetype ile = std::min<qsizetype>(BajtowNaKlucz, png.size() - od);
        char *cel = kawalek.data();
        for (qsizetype i = 0; i < ile; ++i) {
            const size_t b = bajty[od + i];
            cel[2 * i] = kSzesnastkowe[2 * b];
            cel[2 * i + 1] = kSzesnastkowe[2 * b + 1];
        }
        ini.zapiszSurowe(kMapa, kluczObrazu(++n), QByteArrayView(cel, 2 * ile));
    }
}

QString SciezkaObrazuPNG(const QString &sciezkaProjektu) {
    const QFileInfo info(sciezkaProjektu);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
}

QImage WczytajObrazPNG(const QString &sciezkaProjektu, QByteArray *png) {
    const QString sciezka = SciezkaObrazuPNG(sciezkaProjektu);
    if (!QFileInfo(sciezka).isFile())
        return {};
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly))
        throw OrvelloBlad(QStringLiteral("Nie można odczytać obrazu arkusza (%1): %2")
                              .arg(sciezka, QStringLiteral("błąd odczytu pliku")));
    const QByteArray bajty = plik.readAll();
    const QImage obraz = dekodujBajty(bajty, sciezka);
    if (png)
        *png = bajty;
    return obraz;
}

OdczytProjektu CzytajProjekt(const QString &sciezka, const Konfiguracja &konfiguracja) {
    OdczytProjektu o;
    WynikOdczytu &wynik = o.wynik;
    const QString plik = QFileInfo(sciezka).absoluteFilePath();
    o.plik = plik;
    const QFileInfo info(plik);
    if (info.exists()) {
        QFile f(plik);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
            wynik.bledy.append({QLatin1String(MiejsceOdczytu),
                                QStringLiteral("Nie można odczytać pliku %1").arg(plik)});
            return o;
        }
        if (f.size() > MaksBajtowProjektu) {
            wynik.bledy.append(
                {QLatin1String(MiejsceOdczytu),
                 QStringLiteral("Plik %1 nie jest projektem programu: ma %2 MB, a projekt ma "
                                "najwyżej %3 MB")
                     .arg(plik)
                     .arg(f.size() >> 20)
                     .arg(MaksBajtowProjektu >> 20)});
            return o;
        }
    }
    const IniFile ini(plik);
    // Anything else opened as a project would be overwritten by the next save.
    if (info.exists() && !ini.czySekcja(kDane)) {
        wynik.bledy.append(
            {QLatin1String(MiejsceOdczytu),
             QStringLiteral("Plik %1 nie jest projektem programu: brak sekcji [Dane]").arg(plik)});
        return o;
    }
    const Ustawienia &u = konfiguracja.Opcje;
    o.mapaURL = ini.czytajTekst(kDane, QStringLiteral("MapaURL"));
    o.wzorURL = ini.czytajTekst(kDane, QStringLiteral("WzorURL"));
    o.wspolN = TekstWspolrzedna(ini.czytajTekst(
        kDane, QStringLiteral("WspolN"), WspolrzednaTekst(NaWspolrzednaWpisana(u.DefWspolN))));
    o.wspolE = TekstWspolrzedna(ini.czytajTekst(
        kDane, QStringLiteral("WspolE"), WspolrzednaTekst(NaWspolrzednaWpisana(u.DefWspolE))));
    o.zoom = ini.czytajInt(kDane, QStringLiteral("Zoom"), u.DefZoom);
    czytajGeodezje(ini, o, wynik.uwagi);
    o.obiekt = czytajObiekt(ini);
    o.anteny = czytajAnteny(ini, wynik.uwagi);
    wynik.etapZPliku = normalizujEtap(ini.czytajInt(kDane, QStringLiteral("Etap"), 0));
    // The computed points from the reference point, Earth radius, geodesy and precision the
    // document will have: those Dokument::odniesienie and UstawZoom give it.
    KontekstPunktow kontekst;
    kontekst.odniesienie = konfiguracja.odniesienie(o.wspolN, o.wspolE);
    kontekst.odniesienie.Wgs84 = o.geodezjaWGS84;
    kontekst.precyzja = konfiguracja.Skale.PrecyzjaZoomu(o.zoom);
    o.punkty = ModelPunktow::CzytajPunkty(ini, kontekst, &wynik.uwagi);
    o.georeferencja = czytajOpisArkusza(ini);
    wynik.wczytany = true;
    try {
        if (wynik.etapZPliku > 0) {
            o.obraz = obrazZDanych(ini, o.png);
            if (o.png.isEmpty())
                o.obraz = WczytajObrazPNG(plik, &o.png);
            if (o.obraz.isNull())
                wynik.bledy.append(
                    {QLatin1String(MiejsceBrakuObrazu),
                     QStringLiteral("Brak danych obrazu w pliku VELM lub brak pliku\r\n") +
                         SciezkaObrazuPNG(plik)});
        }
        // A stage whose picture is missing opens at the live map.
        o.etap = o.obraz.isNull() ? 0 : wynik.etapZPliku;
    } catch (const OrvelloBlad &b) {
        wynik.bledy.append({QLatin1String(MiejsceOdczytu), b.komunikat()});
        o.obrazUszkodzony = true;
        o.obraz = {};
        o.png.clear();
        o.etap = 0;
    }
    return o;
}

WynikOdczytu ZastosujOdczyt(Dokument &d, OdczytProjektu &o) {
    if (!o.wynik.wczytany)
        return o.wynik;
    // Once the whole document is read, so that the windows show it whole.
    const Dokument::ZmianaPolozenia zmiana(d, true);
    d.UstawPlik(o.plik);
    d.UstawMapaURL(o.mapaURL);
    d.UstawWzorURL(o.wzorURL);
    d.UstawWspolrzedne(o.wspolN, o.wspolE);
    d.UstawZoom(o.zoom);
    d.UstawGeodezjeWGS84(o.geodezjaWGS84);
    d.UstawStrefePL2000(o.strefaPL2000);
    d.UstawObiekt(o.obiekt);
    d.UstawAnteny(o.anteny);
    o.punkty = d.Punkty().ZastapPunkty(std::move(o.punkty));
    if (o.obrazUszkodzony) {
        // A picture that cannot be decoded leaves no picture and the live map, so that nothing
        // of the previous document shows as this one's and a save keeps the file's picture data.
        d.Georeferencja = {};
        d.UstawArkusz(0, QImage());
    } else {
        // The stored picture as it is, without the outline of a fresh capture, with the bytes it
        // came from for the next save.
        d.Georeferencja = o.georeferencja;
        d.UstawArkuszZPNG(o.etap, o.obraz, o.png);
    }
    d.UstawZmiany(false);
    return o.wynik;
}

WynikOdczytu WczytajProjekt(Dokument &d, const QString &sciezka) {
    OdczytProjektu odczyt = CzytajProjekt(sciezka, d.konfiguracja());
    return ZastosujOdczyt(d, odczyt);
}

QList<ZgloszenieBledu> ZapiszProjekt(Dokument &d, const QString &sciezka) {
    const QString plik = QFileInfo(sciezka).absoluteFilePath();
    bool zmienionyWTrakcie = false;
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
        // Reading the old file, waiting for the picture's encoding and writing the new file
        // run on a thread of their own: the window stays responsive, and the user cannot
        // change the document meanwhile.
        std::optional<IniFile> zawartosc;
        WykonajWTle([&zawartosc, &plik] { zawartosc.emplace(plik); });
        IniFile &ini = *zawartosc;
        // The document as it is now, once the old file is read: what this save writes.
        if (d.Etap() > 0 && !CzyRozmiarObrazu(d.ObrazArkusza().size()))
            throw OrvelloBlad(QStringLiteral("Obraz arkusza jest za duży, by zapisać go w "
                                             "projekcie: %1 × %2 pikseli (najwyżej %3 pikseli)")
                                  .arg(d.ObrazArkusza().width())
                                  .arg(d.ObrazArkusza().height())
                                  .arg(MaksPikseliObrazu));
        ini.zapiszTekst(kDane, QStringLiteral("MapaURL"), d.MapaURL());
        ini.zapiszTekst(kDane, QStringLiteral("WzorURL"), d.WzorURL());
        ini.zapiszTekst(kDane, QStringLiteral("WspolN"), WspolrzednaTekst(d.WspolN()));
        ini.zapiszTekst(kDane, QStringLiteral("WspolE"), WspolrzednaTekst(d.WspolE()));
        ini.zapiszInt(kDane, QStringLiteral("Zoom"), d.Zoom());
        ini.zapiszInt(kDane, QStringLiteral("Etap"), d.Etap());
        zapiszGeodezje(ini, d);
        zapiszObiekt(ini, d.ObiektDoZapisu());
        zapiszAnteny(ini, d.Anteny());
        d.Punkty().ZapiszPunkty(ini);
        const bool zObrazem = d.Etap() > 0;
        zapiszOpisArkusza(ini, d.Georeferencja, zObrazem);
        // A change that comes on the event loop while the file is written (a capture arriving)
        // is not in the file: the document stays changed.
        const SledzenieZmian sledzenie(d, zmienionyWTrakcie);
        WykonajWTle([&ini, zObrazem, obraz = d.ObrazArkusza(), png = d.PNGArkusza()] {
            if (zObrazem)
                ZapiszDaneObrazu(ini, bajtyDoZapisu(obraz, png));
            ini.zapisz();
        });
    } catch (const OrvelloBlad &b) {
        return {{QLatin1String(MiejsceZapisu), b.komunikat()}};
    }
    d.UstawPlik(plik);
    if (!zmienionyWTrakcie)
        d.UstawZmiany(false);
    return {};
}
