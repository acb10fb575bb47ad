#include "wynikpomiaru.h"

#include "shell/kodowanie.h"
#include "shell/tekst.h"

#include <QDateTime>
#include <QRegularExpression>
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

// The date and the time read apart, as the wall-clock text they are: a measurement at 02:30 on
// the night clocks go forward is not refused for having no local time.
QString data(const QString &t) {
    const QString tekst = t.trimmed();
    qsizetype sr = tekst.indexOf(u'T');
    if (sr < 0)
        sr = tekst.indexOf(u' ');
    const QString czescDaty = sr < 0 ? tekst : tekst.left(sr);
    const QString czescCzasu = sr < 0 ? QString() : tekst.mid(sr + 1).trimmed();
    QDate d;
    for (const char *wzor : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        d = QDate::fromString(czescDaty, QLatin1String(wzor));
        if (d.isValid())
            break;
    }
    if (!d.isValid())
        return {};
    if (sr < 0)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    for (const char *wzor : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime c = QTime::fromString(czescCzasu, QLatin1String(wzor));
        if (!c.isValid())
            continue;
        return d.toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
               c.toString(c.second() != 0 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    }
    return {};
}

} // namespace

std::optional<QString> NormalizujPoleWyniku(WynikPomiaru::Pole p, const QString &wpisany,
                                            QString *blad) {
    const QString t = wpisany.trimmed();
    // A reason quotes what was typed, cut short: a hostile file's field may be megabytes long.
    const QString cytat = Cytat(t);
    const auto odmowa = [blad](const QString &powod) -> std::optional<QString> {
        if (blad)
            *blad = powod;
        return std::nullopt;
    };
    if (p == WynikPomiaru::pUwagi) {
        // Remarks stay as typed, as the line's last field of the project file: one line, in
        // the file's code page, short enough for the line to be read back whole.
        if (wpisany.size() > MaksDlugoscUwag)
            return odmowa(QStringLiteral("uwagi mają %1 znaków, najwyżej %2")
                              .arg(wpisany.size())
                              .arg(MaksDlugoscUwag));
        if (wpisany.contains(u'\n') || wpisany.contains(u'\r'))
            return odmowa(QStringLiteral("uwagi muszą się zmieścić w jednym wierszu"));
        const QString wPliku = Kodowanie::zCp1250(Kodowanie::naCp1250(wpisany));
        for (qsizetype i = 0; i < wpisany.size(); ++i) {
            if (i >= wPliku.size() || wPliku[i] != wpisany[i]) {
                const qsizetype dl = wpisany[i].isHighSurrogate() ? 2 : 1;
                return odmowa(QStringLiteral("znak „%1” nie zapisze się w pliku projektu "
                                             "(strona kodowa 1250)")
                                  .arg(wpisany.mid(i, dl)));
            }
        }
        return wpisany;
    }
    if (t.isEmpty())
        return QString();
    if (p == WynikPomiaru::pPonizejCzulosci) {
        const QString m = t.toLower();
        if (m == u"1" || m == u"tak" || m == u"t" || m == u"x" || m == u"yes" || m == u"y" ||
            m == u"true")
            return QStringLiteral("1");
        if (m == u"0" || m == u"nie" || m == u"n" || m == u"no" || m == u"false")
            return QString();
        return odmowa(QStringLiteral("„%1”: poniżej czułości to „tak” albo „nie”").arg(cytat));
    }
    if (p == WynikPomiaru::pData) {
        const QString d = data(t);
        if (d.isEmpty())
            return odmowa(QStringLiteral("„%1” nie jest datą (na przykład 2027-01-04 10:30 "
                                         "albo 04.01.2027 10:30)")
                              .arg(cytat));
        return d;
    }
    // Plain decimal digits only, as every reader of the file and the report takes them:
    // no sign, no exponent; ".5" is kept as "0.5" and "5." as "5".
    QString kropka = t;
    kropka.replace(u',', u'.');
    if (kropka.startsWith(u'+'))
        kropka.remove(0, 1);
    static const QRegularExpression kCyfry(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = kCyfry.match(kropka);
    double v = 0;
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()) ||
        !FormatTDM::naLiczbe(kropka, v) || !std::isfinite(v))
        return odmowa(QStringLiteral("„%1” nie jest liczbą").arg(cytat));
    const ZakresPola z = *zakres(p);
    if (v > z.max || v < z.min || (!z.minWlacznie && v == z.min))
        return odmowa(QStringLiteral("%1: %2 poza zakresem (%3)")
                          .arg(NaglowekPolaWyniku(p), cytat, QLatin1String(z.opis)));
    const QString calkowite = m.captured(1).isEmpty() ? QStringLiteral("0") : m.captured(1);
    return m.captured(2).isEmpty() ? calkowite : calkowite + u'.' + m.captured(2);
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
