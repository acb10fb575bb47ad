#include "wynikpomiaru.h"

#include "shell/tekst.h"

#include <QDateTime>
#include <cmath>

bool WynikPomiaru::pusty() const {
    return Wysokosc.isEmpty() && E.isEmpty() && U.isEmpty() && K.isEmpty() &&
           Czestotliwosc.isEmpty() && !PonizejCzulosci && Data.isEmpty() && Uwagi.isEmpty();
}

QString WynikPomiaru::pole(Pole p) const {
    switch (p) {
    case pWysokosc:
        return Wysokosc;
    case pE:
        return E;
    case pU:
        return U;
    case pK:
        return K;
    case pCzestotliwosc:
        return Czestotliwosc;
    case pPonizejCzulosci:
        return PonizejCzulosci ? QStringLiteral("1") : QString();
    case pData:
        return Data;
    case pUwagi:
        return Uwagi;
    case LiczbaPol:
        break;
    }
    return {};
}

void WynikPomiaru::ustawPole(Pole p, const QString &tekst) {
    switch (p) {
    case pWysokosc:
        Wysokosc = tekst;
        break;
    case pE:
        E = tekst;
        break;
    case pU:
        U = tekst;
        break;
    case pK:
        K = tekst;
        break;
    case pCzestotliwosc:
        Czestotliwosc = tekst;
        break;
    case pPonizejCzulosci:
        PonizejCzulosci = tekst == QLatin1String("1");
        break;
    case pData:
        Data = tekst;
        break;
    case pUwagi:
        Uwagi = tekst;
        break;
    case LiczbaPol:
        break;
    }
}

std::optional<double> WynikPomiaru::liczba(Pole p) const {
    double v = 0;
    if (Liczby::naRzeczywista(pole(p), v))
        return v;
    return std::nullopt;
}

namespace {

struct ZakresPola {
    double min;
    double max;
    bool minWlacznie;
    const char *opis;
};

// What a lab can have measured: a field far beyond any limit is still a reading, a negative one
// is not.
std::optional<ZakresPola> zakres(WynikPomiaru::Pole p) {
    switch (p) {
    case WynikPomiaru::pWysokosc:
        return ZakresPola{0, 1000, true, "od 0 do 1000 m"};
    case WynikPomiaru::pE:
        return ZakresPola{0, 1e6, true, "od 0 do 1000000 V/m"};
    case WynikPomiaru::pU:
        return ZakresPola{0, 1000, true, "od 0 do 1000 %"};
    case WynikPomiaru::pK:
        return ZakresPola{0, 100, false, "większy od 0 i do 100"};
    case WynikPomiaru::pCzestotliwosc:
        return ZakresPola{0, 1e6, false, "większa od 0 i do 1000000 MHz"};
    default:
        return std::nullopt;
    }
}

QString data(const QString &t) {
    static const char *const kWzory[] = {
        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm",    "yyyy-MM-dd HH:mm:ss",
        "yyyy-MM-dd HH:mm",    "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm",
        "d.M.yyyy HH:mm:ss",   "d.M.yyyy HH:mm",      "d.M.yyyy H:mm",
    };
    for (const char *wzor : kWzory) {
        const QDateTime c = QDateTime::fromString(t, QLatin1String(wzor));
        if (c.isValid()) {
            const bool sekundy = QLatin1String(wzor).contains(QLatin1String(":ss"));
            return c.toString(sekundy && c.time().second() != 0
                                  ? QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                  : QStringLiteral("yyyy-MM-ddTHH:mm"));
        }
    }
    for (const char *wzor : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(wzor));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return {};
}

} // namespace

std::optional<QString> NormalizujPoleWyniku(WynikPomiaru::Pole p, const QString &wpisany,
                                            QString *blad) {
    const QString t = wpisany.trimmed();
    const auto odmowa = [blad](const QString &powod) -> std::optional<QString> {
        if (blad)
            *blad = powod;
        return std::nullopt;
    };
    if (p == WynikPomiaru::pUwagi)
        return wpisany; // remarks stay as typed; the file keeps them as the line's last field
    if (t.isEmpty())
        return QString();
    if (p == WynikPomiaru::pPonizejCzulosci) {
        const QString m = t.toLower();
        if (m == u"1" || m == u"tak" || m == u"t" || m == u"x" || m == u"yes" || m == u"y" ||
            m == u"true")
            return QStringLiteral("1");
        if (m == u"0" || m == u"nie" || m == u"n" || m == u"no" || m == u"false")
            return QString();
        return odmowa(QStringLiteral("„%1”: poniżej czułości to „tak” albo „nie”").arg(t));
    }
    if (p == WynikPomiaru::pData) {
        const QString d = data(t);
        if (d.isEmpty())
            return odmowa(QStringLiteral("„%1” nie jest datą (na przykład 2027-01-04 10:30 "
                                         "albo 04.01.2027 10:30)")
                              .arg(t));
        return d;
    }
    QString kropka = t;
    kropka.replace(u',', u'.');
    double v = 0;
    if (kropka.count(u'.') > 1 || !FormatTDM::naLiczbe(kropka, v) || !std::isfinite(v))
        return odmowa(QStringLiteral("„%1” nie jest liczbą").arg(t));
    const ZakresPola z = *zakres(p);
    if (v > z.max || v < z.min || (!z.minWlacznie && v == z.min))
        return odmowa(QStringLiteral("%1: %2 poza zakresem (%3)")
                          .arg(NaglowekPolaWyniku(p), t, QLatin1String(z.opis)));
    if (kropka.startsWith(u'+'))
        kropka.remove(0, 1);
    return kropka;
}

QString NaglowekPolaWyniku(WynikPomiaru::Pole p) {
    switch (p) {
    case WynikPomiaru::pWysokosc:
        return QStringLiteral("h [m]");
    case WynikPomiaru::pE:
        return QStringLiteral("E [V/m]");
    case WynikPomiaru::pU:
        return QStringLiteral("U [%]");
    case WynikPomiaru::pK:
        return QStringLiteral("k");
    case WynikPomiaru::pCzestotliwosc:
        return QStringLiteral("f [MHz]");
    case WynikPomiaru::pPonizejCzulosci:
        return QStringLiteral("Poniżej czułości");
    case WynikPomiaru::pData:
        return QStringLiteral("Data pomiaru");
    case WynikPomiaru::pUwagi:
        return QStringLiteral("Uwagi");
    case WynikPomiaru::LiczbaPol:
        break;
    }
    return {};
}
