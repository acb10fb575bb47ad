#include "importanten.h"

#include "output/plikskoroszytu.h"
#include "output/skoroszyt.h"
#include "shell/blad.h"
#include "shell/tekst.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kErpNaEirp = 1.64; // EIRP of a half-wave dipole's ERP

GraniceTabeli granice() {
    return {MaksBajtowTabeliAnten, MaksKolumnTabeliAnten, 1'000'000, MaksWierszyTabeliAnten,
            QStringLiteral("tabela anten")};
}

int znanych(const QStringList &pola) {
    return int(std::count_if(pola.begin(), pola.end(), [](const QString &n) {
        return PoleZNaglowka(n) != PoleAnteny::Pomin;
    }));
}

bool jestSlowem(const QStringList &slowa, std::initializer_list<const char *> lista) {
    return std::any_of(lista.begin(), lista.end(),
                       [&](const char *s) { return slowa.contains(QLatin1String(s)); });
}

bool zaczynaSie(const QString &n, std::initializer_list<const char *> lista) {
    return std::any_of(lista.begin(), lista.end(),
                       [&](const char *s) { return n.startsWith(QLatin1String(s)); });
}

int poleMocy(bool erp, const QString &jednostka) {
    if (jednostka.isEmpty() || jednostka == u"w")
        return erp ? PoleAnteny::ERP_W : PoleAnteny::EIRP_W;
    if (jednostka == u"dbm")
        return erp ? PoleAnteny::ERP_dBm : PoleAnteny::EIRP_dBm;
    if (jednostka == u"dbw")
        return erp ? PoleAnteny::ERP_dBW : PoleAnteny::EIRP_dBW;
    return PoleAnteny::Pomin; // kW, mW: the user says what it is
}

// W for a power of `pole` (one of the six forms) of value `x`.
double eirpW(int pole, double x) {
    double w = x;
    switch (pole) {
    case PoleAnteny::EIRP_dBm:
    case PoleAnteny::ERP_dBm:
        w = std::pow(10.0, (x - 30.0) / 10.0);
        break;
    case PoleAnteny::EIRP_dBW:
    case PoleAnteny::ERP_dBW:
        w = std::pow(10.0, x / 10.0);
        break;
    default:
        break;
    }
    return pole >= PoleAnteny::ERP_W && pole <= PoleAnteny::ERP_dBW ? w * kErpNaEirp : w;
}

// A number with "." or "," and blanks between its digit groups, an allowed unit after it
// ("30 m", "6°") dropped; `jednostka` gets the unit the cell named (lower case), if any.
std::optional<double> liczba(QString t, std::initializer_list<const char *> jednostki,
                             QString *jednostka = nullptr) {
    t = t.trimmed();
    for (const char *j : jednostki) {
        const QString u = QString::fromUtf8(j);
        if (t.size() > u.size() && t.endsWith(u, Qt::CaseInsensitive)) {
            const QChar przed = t[t.size() - u.size() - 1];
            // "dBm" must not read as "m" after "dB".
            if (!przed.isDigit() && !przed.isSpace())
                continue;
            if (jednostka)
                *jednostka = u.toLower();
            t.chop(u.size());
            break;
        }
    }
    t.remove(u' ');
    t.remove(QChar(0xA0));
    t.remove(QChar(0x202F));
    t.replace(QChar(0x2212), u'-');
    double v = 0;
    if (t.isEmpty() || !Liczby::naRzeczywista(t, v))
        return std::nullopt;
    return v;
}

} // namespace

QString PoleAnteny::Nazwa(int pole) {
    switch (pole) {
    case Azymut:
        return QStringLiteral("Azymut [°]");
    case Wysokosc:
        return QStringLiteral("Wysokość [m]");
    case Pochylenie:
        return QStringLiteral("Pochylenie [°]");
    case EIRP_W:
        return QStringLiteral("EIRP [W]");
    case EIRP_dBm:
        return QStringLiteral("EIRP [dBm]");
    case EIRP_dBW:
        return QStringLiteral("EIRP [dBW]");
    case ERP_W:
        return QStringLiteral("ERP [W]");
    case ERP_dBm:
        return QStringLiteral("ERP [dBm]");
    case ERP_dBW:
        return QStringLiteral("ERP [dBW]");
    case Czestotliwosc:
        return QStringLiteral("Częstotliwość [MHz]");
    case SzerokoscH:
        return QStringLiteral("Szerokość wiązki poziomej [°]");
    case SzerokoscV:
        return QStringLiteral("Szerokość wiązki pionowej [°]");
    case Opis:
        return QStringLiteral("Opis");
    case SzerokoscGeo:
        return QStringLiteral("Szerokość geograficzna obiektu");
    case DlugoscGeo:
        return QStringLiteral("Długość geograficzna obiektu");
    default:
        return QStringLiteral("(pomiń)");
    }
}

bool TeSamePole(int a, int b) {
    using namespace PoleAnteny;
    // Tilt may come in several columns (electrical and mechanical): they add up.
    const auto moc = [](int p) { return p >= EIRP_W && p <= ERP_dBW; };
    return a != Pomin && a != Pochylenie && (a == b || (moc(a) && moc(b)));
}

int PoleZNaglowka(const QString &nazwa) {
    QString n = NormalizujNazweKolumny(nazwa);
    QString j = JednostkaKolumny(nazwa);
    QStringList slowa = n.split(u' ', Qt::SkipEmptyParts);
    // "EIRP dBm": a unit as the last word.
    static const QStringList kJednostki = {QStringLiteral("w"),   QStringLiteral("kw"),
                                           QStringLiteral("dbm"), QStringLiteral("dbw"),
                                           QStringLiteral("mhz"), QStringLiteral("m")};
    if (j.isEmpty() && slowa.size() >= 2 && kJednostki.contains(slowa.last())) {
        j = slowa.takeLast();
        n = slowa.join(u' ');
    }
    if (slowa.isEmpty())
        return PoleAnteny::Pomin;
    const QString &pierwsze = slowa.first();

    const bool geo = n.contains(u"geogr") || n.contains(u"geo ") || n.endsWith(u"geo");
    if ((pierwsze.startsWith(u"szer") && geo) ||
        jestSlowem(slowa, {"latitude", "lat", "szerokosc n"}) || n == u"n")
        return PoleAnteny::SzerokoscGeo;
    if (((pierwsze.startsWith(u"dl") || pierwsze.startsWith(u"dlug")) && geo) ||
        jestSlowem(slowa, {"longitude", "lon", "lng"}) || n == u"e")
        return PoleAnteny::DlugoscGeo;

    if (n.contains(u"wiazk") || n.contains(u"beamwidth") || n.contains(u"3db") ||
        jestSlowem(slowa, {"bw", "hbw", "vbw"}) || pierwsze == u"szerokosc" ||
        pierwsze == u"szer") {
        if (n.contains(u"poziom") || n.contains(u"horizontal") || jestSlowem(slowa, {"h", "hbw"}))
            return PoleAnteny::SzerokoscH;
        if (n.contains(u"pion") || n.contains(u"vertical") || jestSlowem(slowa, {"v", "vbw"}))
            return PoleAnteny::SzerokoscV;
        return PoleAnteny::Pomin;
    }
    if (jestSlowem(slowa, {"eirp"}))
        return poleMocy(false, j);
    if (jestSlowem(slowa, {"erp"}))
        return poleMocy(true, j);
    if (zaczynaSie(pierwsze, {"azym", "azimuth"}) || pierwsze == u"az")
        return PoleAnteny::Azymut;
    if (n.contains(u"pochyl") || n.contains(u"nachyl") || n.contains(u"tilt") ||
        pierwsze == u"elewacja")
        return PoleAnteny::Pochylenie;
    if (n.contains(u"wysokosc") || n.contains(u"height") || pierwsze.startsWith(u"wys") ||
        (pierwsze == u"h" && slowa.size() <= 2))
        return PoleAnteny::Wysokosc;
    if (zaczynaSie(pierwsze, {"pasmo", "czestotliwosc", "frequency", "freq", "band"}) ||
        pierwsze == u"f" || n == u"mhz")
        return PoleAnteny::Czestotliwosc;
    if (zaczynaSie(pierwsze, {"opis", "description", "cell", "komorka", "nazwa", "name"}) ||
        n.contains(u"sektor") || n.contains(u"sector"))
        return PoleAnteny::Opis;
    return PoleAnteny::Pomin;
}

MapowanieAnten MapowanieAntenZNaglowka(const QStringList &naglowek, int liczbaKolumn) {
    MapowanieAnten m;
    for (const QString &nazwa : naglowek) {
        const int pole = PoleZNaglowka(nazwa);
        const bool zajete = std::any_of(m.kolumny.begin(), m.kolumny.end(),
                                        [&](int p) { return TeSamePole(p, pole); });
        m.kolumny << (zajete ? PoleAnteny::Pomin : pole);
    }
    m.kolumny.resize(std::max<qsizetype>(liczbaKolumn, m.kolumny.size()), PoleAnteny::Pomin);
    return m;
}

std::optional<TabelaTekstowa> TabelaAntenZBajtow(const QByteArray &bajty, QString *blad) {
    try {
        if (bajty.startsWith("PK\x03\x04"))
            return TabelaAntenZArkusza(CzytajXLSX(bajty), blad);
        if (bajty.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            return TabelaAntenZArkusza(CzytajXLS(bajty), blad);
    } catch (const OrvelloBlad &b) {
        if (blad)
            *blad = QStringLiteral("Nie można odczytać skoroszytu: %1.").arg(b.komunikat());
        return std::nullopt;
    }
    return TabelaTekstowa::zBajtow(bajty, znanych, granice(), blad);
}

std::optional<TabelaTekstowa> WczytajTabeleAnten(const QString &sciezka, QString *blad) {
    const std::optional<QByteArray> bajty = TabelaTekstowa::wczytajBajty(sciezka, granice(), blad);
    if (!bajty)
        return std::nullopt;
    return TabelaAntenZBajtow(*bajty, blad);
}

std::optional<TabelaTekstowa> TabelaAntenZArkusza(const Skoroszyt &s, QString *blad) {
    QList<QStringList> wiersze;
    for (int w = 0; w < s.wiersze(); ++w) {
        QStringList komorki;
        for (int k = 0; k < s.kolumny(); ++k) {
            switch (s.rodzaj(w, k)) {
            case Komorka::Rodzaj::Tekst:
                komorki << s.tekst(w, k).toString();
                break;
            case Komorka::Rodzaj::Liczba:
                komorki << QString::number(s.liczba(w, k), 'g', 15);
                break;
            case Komorka::Rodzaj::Formula:
                if (const auto t = s.tekstWyniku(w, k))
                    komorki << t->toString();
                else
                    komorki << QString::number(s.liczba(w, k), 'g', 15);
                break;
            case Komorka::Rodzaj::Pusta:
                komorki << QString();
                break;
            }
        }
        wiersze << komorki;
    }
    return TabelaTekstowa::zWierszy(wiersze, znanych, granice(), blad);
}

std::optional<double> KatZTekstu(const QString &tekst) {
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString j;
    if (const auto v = liczba(t, {"°", "º"}, &j))
        return v;
    // Degrees, the sign or a hemisphere letter, minutes, seconds; "''" or '"' for seconds.
    static const QRegularExpression wzor(
        QStringLiteral("^([-−]?)\\s*(\\d{1,3})\\s*(?:[°º]\\s*([NSEWnsew])?|([NSEWnsew])|\\s)\\s*"
                       "(?:(\\d{1,2}(?:[.,]\\d+)?)\\s*['′’]\\s*)?"
                       "(?:(\\d{1,2}(?:[.,]\\d+)?)\\s*(?:''|['′’]{2}|[\"″”])\\s*)?"
                       "([NSEWnsew])?$"));
    const QRegularExpressionMatch m = wzor.match(t);
    if (!m.hasMatch() || (m.captured(5).isEmpty() && m.captured(6).isEmpty()))
        return std::nullopt;
    const QString polkula = (m.captured(3) + m.captured(4) + m.captured(7)).toUpper();
    if (polkula.size() > 1 || (!polkula.isEmpty() && !m.captured(1).isEmpty()))
        return std::nullopt;
    const auto czesc = [&](int i) {
        double v = 0;
        return m.captured(i).isEmpty() || !Liczby::naRzeczywista(m.captured(i), v) ? 0.0 : v;
    };
    const double stopnie = m.captured(2).toDouble();
    const double minuty = czesc(5), sekundy = czesc(6);
    if (minuty >= 60 || sekundy >= 60)
        return std::nullopt;
    double v = stopnie + minuty / 60.0 + sekundy / 3600.0;
    if (!m.captured(1).isEmpty() || polkula == u"S" || polkula == u"W")
        v = -v;
    return v;
}

std::optional<double> PasmoNaMHz(const QString &tekst) {
    // "LTE800", "GSM 900", "2100", "3,6 GHz", "1 800 MHz": a frequency is a number with its unit,
    // or a number of at least 100 (MHz); a band's own name ("n78", "B20", "5G") is none.
    QString t = tekst;
    t.remove(QRegularExpression(QStringLiteral("(?<=\\d)[ \\x{00A0}](?=\\d{3}\\b)")));
    static const QRegularExpression zJednostka(QStringLiteral("(\\d+(?:[.,]\\d+)?)\\s*(mhz|ghz)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = zJednostka.match(t); m.hasMatch()) {
        double v = 0;
        if (!Liczby::naRzeczywista(m.captured(1), v))
            return std::nullopt;
        return m.captured(2).toLower() == u"ghz" ? v * 1000.0 : v;
    }
    static const QRegularExpression liczbaW(QStringLiteral("(?<![A-Za-z])\\d+(?:[.,]\\d+)?|"
                                                           "(?<=[A-Za-z]{2})\\d+(?:[.,]\\d+)?"));
    std::optional<double> najwieksza;
    for (auto it = liczbaW.globalMatch(t); it.hasNext();) {
        double v = 0;
        if (Liczby::naRzeczywista(it.next().captured(), v) && v >= 100 &&
            (!najwieksza || v > *najwieksza))
            najwieksza = v;
    }
    return najwieksza;
}

PodgladAnten PrzygotujImportAnten(const TabelaTekstowa &tabela, const MapowanieAnten &mapowanie,
                                  const QList<Antena> &obecne, TrybImportuAnten tryb) {
    using namespace PoleAnteny;
    PodgladAnten wynik;
    if (tryb == TrybImportuAnten::Dopisz)
        wynik.anteny = obecne;
    wynik.pierwszaNowa = int(wynik.anteny.size());
    const auto gotowe = [&] {
        wynik.sektory = SektoryAnten(Instalacja{wynik.anteny});
        return wynik;
    };

    const auto kol = [&](int pole) {
        const int k = mapowanie.kolumna(pole);
        return k < tabela.liczbaKolumn ? k : -1;
    };
    QList<int> moce; // in the table's order
    for (int k = 0; k < std::min<qsizetype>(mapowanie.kolumny.size(), tabela.liczbaKolumn); ++k)
        if (mapowanie.kolumny[k] >= EIRP_W && mapowanie.kolumny[k] <= ERP_dBW &&
            kol(mapowanie.kolumny[k]) == k)
            moce << mapowanie.kolumny[k];
    if (kol(Azymut) < 0)
        wynik.blad = QStringLiteral("Żadna kolumna nie jest azymutem anteny.");
    else if (kol(Wysokosc) < 0)
        wynik.blad = QStringLiteral("Żadna kolumna nie jest wysokością anteny.");
    else if (moce.isEmpty())
        wynik.blad = QStringLiteral("Żadna kolumna nie jest mocą anteny (EIRP lub ERP).");
    if (!wynik.blad.isEmpty())
        return gotowe();

    const QList<int> polaAnteny = {Azymut,     Wysokosc,   Pochylenie, EIRP_W,  EIRP_dBm,
                                   EIRP_dBW,   ERP_W,      ERP_dBm,    ERP_dBW, Czestotliwosc,
                                   SzerokoscH, SzerokoscV, Opis};
    for (const TabelaTekstowa::Wiersz &w : tabela.wiersze) {
        const auto problem = [&](const QString &powod) { wynik.problemy.append({w.linia, powod}); };
        const auto pole = [&](int p) { return kol(p) >= 0 ? w.pola.value(kol(p)) : QString(); };
        if (!w.blad.isEmpty()) {
            problem(w.blad);
            continue;
        }
        if (const qsizetype n = BezPustychKoncowych(w.pola); n > tabela.liczbaKolumn) {
            problem(
                QStringLiteral("więcej pól niż kolumn: %1 z %2").arg(n).arg(tabela.liczbaKolumn));
            continue;
        }
        const bool antena = std::any_of(polaAnteny.begin(), polaAnteny.end(),
                                        [&](int p) { return !pole(p).isEmpty(); });
        // The site's position, from the first row that gives one.
        const QString tSz = pole(SzerokoscGeo), tDl = pole(DlugoscGeo);
        if (!tSz.isEmpty() || !tDl.isEmpty()) {
            const std::optional<double> sz = KatZTekstu(tSz), dl = KatZTekstu(tDl);
            const bool dobre = sz && dl && std::abs(*sz) <= 90 && std::abs(*dl) <= 180;
            if (dobre && !wynik.polozenie)
                wynik.polozenie = PolozenieObiektu{*sz, *dl};
            if (!dobre && !antena) {
                problem(QStringLiteral("współrzędne obiektu „%1”, „%2” nie są położeniem")
                            .arg(Cytat(tSz), Cytat(tDl)));
                continue;
            }
        }
        if (!antena)
            continue;

        QStringList bledy;
        Antena a;
        const auto kat = [&](int p, const QString &nazwa, bool wymagany) -> std::optional<double> {
            const QString t = pole(p);
            if (t.isEmpty()) {
                if (wymagany)
                    bledy << QStringLiteral("brak: %1").arg(nazwa);
                return std::nullopt;
            }
            const std::optional<double> v = KatZTekstu(t);
            if (!v)
                bledy << QStringLiteral("%1 „%2” nie jest kątem").arg(nazwa, Cytat(t));
            return v;
        };
        if (const auto v = kat(Azymut, QStringLiteral("azymut"), true))
            a.Azymut = *v < 0 && *v >= -360 ? *v + 360 : *v;
        if (const QString t = pole(Wysokosc); t.isEmpty()) {
            bledy << QStringLiteral("brak: wysokość");
        } else if (const auto v = liczba(t, {"m"})) {
            a.Wysokosc = *v;
        } else {
            bledy << QStringLiteral("wysokość „%1” nie jest liczbą").arg(Cytat(t));
        }
        // Every tilt column adds to the tilt: a permit gives the electrical and the mechanical
        // one apart.
        for (qsizetype k = 0; k < mapowanie.kolumny.size(); ++k) {
            if (mapowanie.kolumny[k] != Pochylenie)
                continue;
            const QString t = w.pola.value(k);
            if (t.isEmpty())
                continue;
            if (const std::optional<double> v = KatZTekstu(t))
                a.Pochylenie += *v;
            else
                bledy << QStringLiteral("pochylenie „%1” nie jest kątem").arg(Cytat(t));
        }
        // The first power column with a value; a unit in the cell counts over the column's.
        const auto moc =
            std::find_if(moce.begin(), moce.end(), [&](int p) { return !pole(p).isEmpty(); });
        if (moc == moce.end()) {
            bledy << QStringLiteral("brak: moc (EIRP lub ERP)");
        } else {
            const QString t = pole(*moc);
            QString j;
            const std::optional<double> v = liczba(t, {"dBm", "dBW", "kW", "W"}, &j);
            const bool erp = *moc >= ERP_W;
            const int p = j.isEmpty()  ? *moc
                          : j == u"kw" ? (erp ? ERP_W : EIRP_W)
                                       : poleMocy(erp, j);
            if (!v)
                bledy << QStringLiteral("moc „%1” nie jest liczbą").arg(Cytat(t));
            else
                a.EIRP = eirpW(p, j == u"kw" ? *v * 1000.0 : *v);
        }
        if (const QString t = pole(Czestotliwosc); !t.isEmpty()) {
            if (const auto v = PasmoNaMHz(t))
                a.Czestotliwosc = *v;
            else
                bledy << QStringLiteral("pasmo „%1” nie daje częstotliwości").arg(Cytat(t));
        }
        a.SzerokoscH = kat(SzerokoscH, QStringLiteral("szerokość wiązki poziomej"), false);
        a.SzerokoscV = kat(SzerokoscV, QStringLiteral("szerokość wiązki pionowej"), false);
        a.Opis = pole(Opis);
        if (bledy.isEmpty())
            if (const QString b = BladAnteny(a); !b.isEmpty())
                bledy << b;
        // What the project file cannot hold of the description, as when it is typed.
        if (bledy.isEmpty())
            if (const QString b = BladOpisuAnteny(a); !b.isEmpty())
                bledy << b;
        if (!bledy.isEmpty()) {
            problem(bledy.join(QStringLiteral("; ")));
            continue;
        }
        wynik.anteny << NormalizujAntene(a);
        wynik.linie << w.linia;
    }
    return gotowe();
}
