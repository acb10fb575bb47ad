#include "raportwynikow.h"

#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "measurements/limity.h"
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "points/modelpunktow.h"
#include "project/daneobiektu.h"
#include "project/dokument.h"
#include "shell/blad.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {

namespace K = KolumnaWynikow;

constexpr int kSzara = 22; // palette colour 0xC0C0C0, the headings' fill
constexpr int kCienka = 1;

QString adres(int w, int k) {
    return NazwaKolumny(k) + QString::number(w + 1);
}

// A number of a formula as the compiler and the spreadsheets read it: no thousands separator,
// no locale, the shortest text that gives the same double.
QString liczbaFormuly(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// "0.00" for a number typed with two decimals: the workbook shows what was typed.
QString formatCyfr(const QString &tekst) {
    const qsizetype kropka = tekst.indexOf(u'.');
    int miejsca = 0;
    if (kropka >= 0)
        for (qsizetype i = kropka + 1; i < tekst.size() && tekst[i].isDigit(); ++i)
            ++miejsca;
    miejsca = qMin(miejsca, 10);
    return miejsca == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(miejsca, u'0');
}

// A date as the spreadsheets count them, days since 1899-12-30, and its format; nothing for a
// text that is no ISO date.
std::optional<std::pair<double, QString>> dataArkusza(const QString &iso) {
    static const QDate poczatek(1899, 12, 30);
    // The date and the time apart, as the wall-clock text they are (a time in the night clocks
    // go forward has no local time).
    const qsizetype sr = iso.indexOf(u'T');
    if (sr > 0) {
        const QDate d = QDate::fromString(iso.left(sr), Qt::ISODate);
        const QTime t = QTime::fromString(iso.mid(sr + 1), Qt::ISODate);
        if (d.isValid() && t.isValid())
            return std::pair{double(poczatek.daysTo(d)) + t.msecsSinceStartOfDay() / 86400000.0,
                             QStringLiteral("yyyy-mm-dd hh:mm")};
    }
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    if (d.isValid())
        return std::pair{double(poczatek.daysTo(d)), QStringLiteral("yyyy-mm-dd")};
    return std::nullopt;
}

// Decimal degrees as the points window shows them, to 7 decimals.
double stopnie(const TWspolrzedna &w) {
    return QString::number(double(float(NaStopnie(w))), 'f', 7).toDouble();
}

class Budowa {
public:
    explicit Budowa(Skoroszyt &s) : m_s(s) {}

    int format(const QString &liczbowy = {}, int poziomo = FormatKomorki::Srodek, bool ramki = true,
               bool gruby = false, bool tlo = false, int wysokosc = 200) {
        Czcionka c;
        c.waga = gruby ? 700 : 400;
        c.wysokosc = wysokosc;
        qsizetype ic = m_s.czcionki.indexOf(c);
        if (ic < 0) {
            m_s.czcionki.append(c);
            ic = m_s.czcionki.size() - 1;
        }
        FormatKomorki f;
        f.czcionka = int(ic);
        f.formatLiczby = liczbowy;
        f.poziomo = poziomo;
        f.pionowo = FormatKomorki::PionSrodek;
        f.zawijaj = true;
        if (ramki)
            for (Krawedz &k : f.krawedzie)
                k = {kCienka, Xls::KolorSystemowy};
        if (tlo) {
            f.wzor = 1;
            f.kolorWzoru = kSzara;
        }
        return m_s.dodajFormat(f);
    }
    void tekst(int w, int k, const QString &t, int f) {
        m_s.ustawKomorke(w, k, Komorka::zTekstem(t, f));
    }
    void scal(int w, int k1, int k2, int f) {
        for (int k = k1; k <= k2; ++k)
            if (m_s.rodzaj(w, k) == Komorka::Rodzaj::Pusta)
                m_s.ustawFormat(w, k, f);
        if (k2 > k1)
            m_s.scalenia.append({w, w, k1, k2});
    }

private:
    Skoroszyt &m_s;
};

struct Wiersz {
    int numer = 0;
    TPunkt punkt;
    WynikPomiaru wynik;
    OcenaPomiaru ocena; // with the limit as the report states it, to 2 decimals
};

// What the verdict formula shows: nothing while E, U, k and the frequency are all empty and the
// reading is not flagged.
QString tekstOceny(const Wiersz &r) {
    if (r.ocena.werdykt == Werdykt::PonizejCzulosci)
        return TekstWerdyktu(r.ocena.werdykt);
    bool puste = true;
    for (const auto p :
         {WynikPomiaru::pE, WynikPomiaru::pU, WynikPomiaru::pK, WynikPomiaru::pCzestotliwosc})
        puste = puste && !r.wynik.liczba(p);
    return puste ? QString() : TekstWerdyktu(r.ocena.werdykt);
}

void arkuszRejestru(Skoroszyt &s, const QList<Wiersz> &wiersze, const DaneObiektu &obiekt) {
    s.nazwaArkusza = QStringLiteral("Pomiary szerokopasmowe");
    Budowa b(s);
    const int fNaglowek = b.format({}, FormatKomorki::Srodek, true, true, true);
    const int fTekst = b.format();
    const int fLiczba = b.format(QStringLiteral("0.000"));
    const QStringList naglowki = {
        QStringLiteral("Pion pomiarowy (nr punktu)"),     QStringLiteral("E [V/m]"),
        QStringLiteral("Czy poniżej czułości miernika?"), QStringLiteral("Data pomiaru"),
        QStringLiteral("Laboratorium (nr akredytacji)"),  QStringLiteral("Numer sprawozdania")};
    QList<const Wiersz *> zWynikami;
    for (const Wiersz &r : wiersze)
        if (r.ocena.Wynik || r.wynik.PonizejCzulosci)
            zWynikami.append(&r);
    s.ustawRozmiar(int(zWynikami.size()) + 1, int(naglowki.size()));
    const int szerokosci[] = {14, 12, 16, 18, 18, 20};
    for (int k = 0; k < naglowki.size(); ++k) {
        b.tekst(0, k, naglowki[k], fNaglowek);
        s.ustawSzerokoscKolumny(k, szerokosci[k] * 256);
    }
    const QString laboratorium =
        obiekt.NrAkredytacji.isEmpty() ? obiekt.Laboratorium : obiekt.NrAkredytacji;
    QHash<QString, int> formatyDat;
    for (int i = 0; i < zWynikami.size(); ++i) {
        const Wiersz &r = *zWynikami[i];
        const int w = i + 1;
        s.ustawKomorke(w, 0, Komorka::zLiczba(r.numer, fTekst));
        // A reading below the meter's sensitivity has no result: the register takes the reading.
        const std::optional<double> e =
            r.ocena.Wynik ? r.ocena.Wynik : r.wynik.liczba(WynikPomiaru::pE);
        s.ustawKomorke(w, 1,
                       e ? Komorka::zLiczba(*e, fLiczba)
                         : Komorka{Komorka::Rodzaj::Pusta, {}, 0, fLiczba});
        b.tekst(w, 2, r.wynik.PonizejCzulosci ? QStringLiteral("TAK") : QStringLiteral("NIE"),
                fTekst);
        if (const auto d = dataArkusza(r.wynik.Data)) {
            auto it = formatyDat.find(d->second);
            if (it == formatyDat.end())
                it = formatyDat.insert(d->second, b.format(d->second));
            s.ustawKomorke(w, 3, Komorka::zLiczba(d->first, *it));
        } else {
            b.tekst(w, 3, r.wynik.Data, fTekst);
        }
        b.tekst(w, 4, laboratorium, fTekst);
        b.tekst(w, 5, obiekt.NumerSprawozdania, fTekst);
    }
    s.strona.poziomo = true;
    s.strona.wierszeTytulowe = 1;
}

} // namespace

std::optional<QString> FormulaLimitu(const TabelaLimitow &limity, const QString &f) {
    QString lancuch = QStringLiteral("\"\"");
    // From the last range back, each range's IF around the ones after it.
    for (qsizetype i = limity.Zakresy.size() - 1; i >= 0; --i) {
        const ZakresLimitu &z = limity.Zakresy[i];
        // The last range of a run holds its upper edge as well (TabelaLimitow::LimitE).
        const bool ostatni = i + 1 == limity.Zakresy.size() || limity.Zakresy[i + 1].Od > z.Do;
        QString wartosc = QStringLiteral("\"\"");
        if (!z.E.trimmed().isEmpty()) {
            const std::optional<QString> e = WzorArkusza(z.E, f);
            if (!e)
                return std::nullopt;
            wartosc = QStringLiteral("ROUND(%1,2)").arg(*e);
        }
        lancuch =
            QStringLiteral("IF(AND(%1>=%2,%1%3%4),%5,%6)")
                .arg(f, liczbaFormuly(z.Od), ostatni ? QStringLiteral("<=") : QStringLiteral("<"),
                     liczbaFormuly(z.Do), wartosc, lancuch);
    }
    return lancuch;
}

RaportWynikow ZbudujRaportWynikow(const ModelPunktow &punkty, const DaneObiektu &obiekt,
                                  const TabelaLimitow &limity, int strefaPL2000) {
    RaportWynikow r;
    Skoroszyt &s = r.arkusz;
    s.nazwaArkusza = QStringLiteral("Raport z wynikami");
    Budowa b(s);

    QList<Wiersz> wiersze;
    for (const int w : punkty.WierszePunktow()) {
        Wiersz x;
        x.numer = int(wiersze.size() + 1);
        x.punkt = punkty.WierszDoPunktu(w);
        x.wynik = punkty.Wynik(w);
        x.ocena = OcenPomiar(x.wynik, limity);
        wiersze.append(x);
    }

    const auto &pola = PolaObiektu();
    const int wierszeObiektu = int(pola.size() + 1) / 2;
    r.WierszNaglowkow = 1 + wierszeObiektu + 2;
    r.LiczbaPunktow = int(wiersze.size());
    const int pierwszy = r.WierszNaglowkow + 1;
    if (qint64(pierwszy) + r.LiczbaPunktow + 2 > Xls::MaksWierszyXLSX)
        throw OrvelloBlad(QStringLiteral("Raport zmieści najwyżej %1 punktów, a punktów jest %2.")
                              .arg(Xls::MaksWierszyXLSX - pierwszy - 2)
                              .arg(r.LiczbaPunktow));
    const int ostatni = pierwszy + r.LiczbaPunktow - 1;
    const QString wniosek = [&] {
        QList<std::pair<int, Werdykt>> werdykty;
        for (const Wiersz &x : wiersze)
            werdykty.append({x.numer, x.ocena.werdykt});
        return WniosekPomiarow(werdykty);
    }();
    s.ustawRozmiar(ostatni + 1 + (wniosek.isEmpty() ? 0 : 2), K::Liczba);
    const int kOstatnia = K::Liczba - 1;

    // The site block: the title, the fields two to a row, the limits' source.
    const int fTytul = b.format({}, FormatKomorki::DoLewej, false, true, false, 280);
    const int fEtykieta = b.format({}, FormatKomorki::DoLewej, false, true);
    const int fPole = b.format({}, FormatKomorki::DoLewej, false);
    b.tekst(0, 0, QStringLiteral("Raport z wynikami pomiarów pola elektromagnetycznego"), fTytul);
    b.scal(0, 0, kOstatnia, fTytul);
    s.ustawWysokoscWiersza(0, 420);
    for (int i = 0; i < int(pola.size()); ++i) {
        const int w = 1 + i / 2;
        const int k = i % 2 ? K::Wysokosc : 0; // the label's column; the value's follows it
        const int kWartosci = k + 3;
        const int kKonca = i % 2 ? kOstatnia : K::Wysokosc - 1;
        b.tekst(w, k, QString::fromUtf8(pola[size_t(i)].Etykieta) + u':', fEtykieta);
        b.scal(w, k, kWartosci - 1, fEtykieta);
        b.tekst(w, kWartosci, obiekt.*(pola[size_t(i)].Pole), fPole);
        b.scal(w, kWartosci, kKonca, fPole);
    }
    const int wZrodla = 1 + wierszeObiektu;
    b.tekst(wZrodla, 0, QStringLiteral("Wartości dopuszczalne:"), fEtykieta);
    b.scal(wZrodla, 0, 2, fEtykieta);
    b.tekst(wZrodla, 3,
            limity.pusta() ? QStringLiteral("brak tabeli wartości dopuszczalnych")
                           : limity.Zrodlo(),
            fPole);
    b.scal(wZrodla, 3, kOstatnia, fPole);

    // The headings.
    const int fNaglowek = b.format({}, FormatKomorki::Srodek, true, true, true);
    const auto naglowek = [](int k) -> QString {
        switch (k) {
        case K::Nr:
            return QStringLiteral("Nr");
        case K::Azymut:
            return QStringLiteral("Azymut [°]");
        case K::Dystans:
            return QStringLiteral("Odległość [m]");
        case K::Szerokosc:
            return QStringLiteral("Szerokość [°]");
        case K::Dlugosc:
            return QStringLiteral("Długość [°]");
        case K::X2000:
            return QStringLiteral("x PL-2000 [m]");
        case K::Y2000:
            return QStringLiteral("y PL-2000 [m]");
        case K::Strefa:
            return QStringLiteral("Strefa PL-2000");
        case K::Opis:
            return QStringLiteral("Opis");
        case K::Wysokosc:
            return NaglowekPolaWyniku(WynikPomiaru::pWysokosc);
        case K::E:
            return NaglowekPolaWyniku(WynikPomiaru::pE);
        case K::U:
            return NaglowekPolaWyniku(WynikPomiaru::pU);
        case K::K:
            return NaglowekPolaWyniku(WynikPomiaru::pK);
        case K::Wynik:
            return QStringLiteral("Wynik E·k·(1+U/100) [V/m]");
        case K::Czestotliwosc:
            return NaglowekPolaWyniku(WynikPomiaru::pCzestotliwosc);
        case K::Limit:
            return QStringLiteral("Wartość dopuszczalna E [V/m]");
        case K::Stosunek:
            return QStringLiteral("Wynik / wartość dopuszczalna");
        case K::Ocena:
            return QStringLiteral("Ocena");
        case K::PonizejCzulosci:
            return NaglowekPolaWyniku(WynikPomiaru::pPonizejCzulosci);
        case K::Data:
            return NaglowekPolaWyniku(WynikPomiaru::pData);
        }
        return {};
    };
    // Characters of each column.
    static constexpr int szerokosci[K::Liczba] = {5, 8, 9, 12, 12, 12, 12, 8,  24, 9,
                                                  8, 7, 7, 11, 10, 11, 11, 14, 10, 16};
    for (int k = 0; k < K::Liczba; ++k) {
        b.tekst(r.WierszNaglowkow, k, naglowek(k), fNaglowek);
        s.ustawSzerokoscKolumny(k, szerokosci[k] * 256);
    }
    // Room for three lines of the wrapped headings ("Wynik E·k·(1+U/100) [V/m]"): a row of the
    // default height would let them run over the first point.
    s.ustawWysokoscWiersza(r.WierszNaglowkow, 3 * 240 + 60);

    // The point rows.
    const int fTekst = b.format();
    const int fOpis = b.format({}, FormatKomorki::DoLewej);
    const int fCale = b.format(QStringLiteral("0"));
    const int fStopnie = b.format(QStringLiteral("0.0000000"));
    const int fMetry = b.format(QStringLiteral("0.00"));
    const int fWynik = b.format(QStringLiteral("0.000"));
    const int fLimit = b.format(QStringLiteral("0.00"));
    const int fStosunek = b.format(QStringLiteral("0.00000"));
    QHash<QString, int> formaty; // number formats of typed numbers and dates
    const auto formatLiczby = [&](const QString &kod) {
        auto it = formaty.find(kod);
        if (it == formaty.end())
            it = formaty.insert(kod, b.format(kod));
        return *it;
    };
    const auto pusta = [&](int w, int k, int f) {
        s.ustawKomorke(w, k, Komorka{Komorka::Rodzaj::Pusta, {}, 0, f});
    };
    const std::optional<QString> limit = FormulaLimitu(limity, QStringLiteral("\x01"));
    for (int i = 0; i < r.LiczbaPunktow; ++i) {
        const Wiersz &x = wiersze[i];
        const int w = pierwszy + i;
        const auto a = [w](int k) { return adres(w, k); };
        for (int k = 0; k < K::Liczba; ++k)
            pusta(w, k, fTekst);
        s.ustawKomorke(w, K::Nr, Komorka::zLiczba(x.numer, fCale));
        s.ustawKomorke(w, K::Azymut, Komorka::zLiczba(x.punkt.Azymut, fCale));
        s.ustawKomorke(w, K::Dystans, Komorka::zLiczba(x.punkt.Dystans, fCale));
        s.ustawKomorke(w, K::Szerokosc, Komorka::zLiczba(stopnie(x.punkt.N), fStopnie));
        s.ustawKomorke(w, K::Dlugosc, Komorka::zLiczba(stopnie(x.punkt.E), fStopnie));
        const int strefa =
            StrefaPL2000Poprawna(strefaPL2000) ? strefaPL2000 : StrefaPL2000(NaStopnie(x.punkt.E));
        const WspolrzednePL xy = DoUkladu(UkladPL::PL2000, x.punkt.N, x.punkt.E, strefa);
        // A latitude beyond the pole (a damaged file) has no grid coordinates: no NaN.
        if (std::isfinite(xy.X) && std::isfinite(xy.Y)) {
            s.ustawKomorke(w, K::X2000, Komorka::zLiczba(xy.X, fMetry));
            s.ustawKomorke(w, K::Y2000, Komorka::zLiczba(xy.Y, fMetry));
            s.ustawKomorke(w, K::Strefa, Komorka::zLiczba(xy.Strefa, fCale));
        }
        // User text in its own column: always text, even when it starts with "=".
        s.ustawKomorke(w, K::Opis, Komorka::zTekstem(x.punkt.Opis.trimmed(), fOpis));

        const std::pair<int, WynikPomiaru::Pole> liczby[] = {
            {K::Wysokosc, WynikPomiaru::pWysokosc},
            {K::E, WynikPomiaru::pE},
            {K::U, WynikPomiaru::pU},
            {K::K, WynikPomiaru::pK},
            {K::Czestotliwosc, WynikPomiaru::pCzestotliwosc}};
        for (const auto &[k, pole] : liczby)
            if (const auto v = x.wynik.liczba(pole))
                s.ustawKomorke(w, k,
                               Komorka::zLiczba(*v, formatLiczby(formatCyfr(x.wynik.pole(pole)))));
        if (x.wynik.PonizejCzulosci)
            s.ustawKomorke(w, K::PonizejCzulosci, Komorka::zTekstem(QStringLiteral("tak"), fTekst));
        if (const auto d = dataArkusza(x.wynik.Data))
            s.ustawKomorke(w, K::Data, Komorka::zLiczba(d->first, formatLiczby(d->second)));
        else if (!x.wynik.Data.isEmpty())
            s.ustawKomorke(w, K::Data, Komorka::zTekstem(x.wynik.Data, fTekst));

        // The formulas, each with the program's own result as its stored one.
        const auto formula = [&](int k, const QString &f, std::optional<double> wynik, int fmt) {
            s.ustawKomorke(w, k, Komorka::zFormula(u'=' + f, wynik.value_or(0), fmt));
            if (!wynik)
                s.ustawTekstWyniku(w, k, {});
        };
        formula(K::Wynik,
                QStringLiteral("IF(OR(%1=\"\",%2=\"\",%3=\"\"),\"\",%1*%3*(1+%2/100))")
                    .arg(a(K::E), a(K::U), a(K::K)),
                x.ocena.Wynik, fWynik);
        if (limit)
            formula(K::Limit,
                    QStringLiteral("IF(%1=\"\",\"\",%2)")
                        .arg(a(K::Czestotliwosc),
                             QString(*limit).replace(u'\x01', a(K::Czestotliwosc))),
                    x.ocena.Limit, fLimit);
        else if (x.ocena.Limit)
            s.ustawKomorke(w, K::Limit, Komorka::zLiczba(*x.ocena.Limit, fLimit));
        formula(K::Stosunek,
                QStringLiteral("IF(OR(%1=\"\",%2=\"\"),\"\",%1/%2)").arg(a(K::Wynik), a(K::Limit)),
                x.ocena.Stosunek, fStosunek);
        s.ustawKomorke(
            w, K::Ocena,
            Komorka::zFormula(
                // Compared to nine decimals, as the program compares (NiePrzekracza); a flagged
                // reading is "poniżej czułości" unless its result is above the limit.
                QStringLiteral("=IF(%1=\"tak\",IF(OR(%6=\"\",%8=\"\"),\"%7\",IF(ROUND(%6,9)<="
                               "ROUND(%8,9),\"%7\",\"%11\")),IF(AND(%2=\"\",%3=\"\",%4=\"\","
                               "%5=\"\"),\"\",IF(OR(%6=\"\",%8=\"\"),\"%9\",IF(ROUND(%6,9)<="
                               "ROUND(%8,9),\"%10\",\"%11\"))))")
                    .arg(a(K::PonizejCzulosci), a(K::E), a(K::U), a(K::K), a(K::Czestotliwosc),
                         a(K::Wynik), TekstWerdyktu(Werdykt::PonizejCzulosci), a(K::Limit),
                         TekstWerdyktu(Werdykt::BrakDanych))
                    .arg(TekstWerdyktu(Werdykt::Dotrzymany), TekstWerdyktu(Werdykt::Przekroczony)),
                0, fTekst));
        s.ustawTekstWyniku(w, K::Ocena, tekstOceny(x));
    }

    if (!wniosek.isEmpty()) {
        const int w = ostatni + 2;
        const int fWniosek = b.format({}, FormatKomorki::DoLewej, false, true);
        b.tekst(w, 0, QStringLiteral("Wniosek: ") + wniosek, fWniosek);
        b.scal(w, 0, kOstatnia, fWniosek);
        s.ustawWysokoscWiersza(w, 510);
    }

    s.strona.poziomo = true;
    s.strona.naSzerokoscStrony = true;
    s.strona.wierszeTytulowe = r.WierszNaglowkow + 1;
    s.strona.stopka = KodStopki({QStringLiteral("Strona &P z &N")});
    s.strona.lewy = s.strona.prawy = 0.5;

    arkuszRejestru(r.rejestr, wiersze, obiekt);
    return r;
}

RaportWynikow RaportWynikowDokumentu(const Dokument &d, const TabelaLimitow &limity) {
    return ZbudujRaportWynikow(d.Punkty(), d.Obiekt(), limity, d.StrefaPL2000());
}

void ZapiszRaportWynikow(const RaportWynikow &r, const QString &sciezka) {
    ZapiszSkoroszyt(r.arkusz, sciezka, {r.rejestr});
}
