#include "importpomiarow.h"

#include "points/modelpunktow.h"
#include "shell/tekst.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// The stored words of the targets, indexed by target; "-" is Pomin.
const std::array<const char *, CelKolumny::Liczba> kSlowaCelow = {
    "Wysokosc", "E", "U", "K", "Czestotliwosc", "PonizejCzulosci", "Data", "Uwagi", "Nr", "Godzina",
};
const QLatin1String kSlowoPomin("-");

int celNazwy(const QString &znormalizowana) {
    struct Nazwy {
        int cel;
        std::initializer_list<const char *> nazwy;
    };
    static const Nazwy kNazwy[] = {
        {CelKolumny::Numer,
         {"nr", "nr punktu", "numer", "numer punktu", "punkt", "pkt", "nr pkt", "lp", "point",
          "point no", "point number", "no", "number"}},
        {WynikPomiaru::pE,
         {"e", "natezenie", "natezenie pola", "natezenie pola e", "natezenie pola elektrycznego",
          "e field", "field strength", "v/m"}},
        {WynikPomiaru::pU,
         {"u", "niepewnosc", "niepewnosc rozszerzona", "uncertainty", "expanded uncertainty"}},
        {WynikPomiaru::pK,
         {"k", "wspolczynnik", "wspolczynnik k", "wspolczynnik korekcyjny", "wsp", "factor",
          "correction factor", "k factor"}},
        {WynikPomiaru::pCzestotliwosc, {"f", "czestotliwosc", "frequency", "freq", "mhz"}},
        {WynikPomiaru::pWysokosc, {"h", "wysokosc", "wysokosc pomiaru", "height"}},
        {WynikPomiaru::pData,
         {"data", "data pomiaru", "date", "data i godzina", "data i czas", "date time", "datetime",
          "date and time", "timestamp"}},
        {CelKolumny::Godzina, {"czas", "czas pomiaru", "godzina", "godzina pomiaru", "time"}},
        {WynikPomiaru::pPonizejCzulosci,
         {"ponizej", "ponizej czulosci", "czulosc", "below", "below sensitivity"}},
        {WynikPomiaru::pUwagi,
         {"uwagi", "uwaga", "opis", "remarks", "remark", "notes", "comments", "comment",
          "description"}},
    };
    for (const Nazwy &n : kNazwy)
        for (const char *nazwa : n.nazwy)
            if (znormalizowana == QLatin1String(nazwa))
                return n.cel;
    return CelKolumny::Pomin;
}

// How many of the names the import knows.
int rozpoznanych(const QStringList &p) {
    const QList<int> k = MapowanieZNaglowka(p).kolumny;
    return int(std::count_if(k.begin(), k.end(), [](int c) { return c != CelKolumny::Pomin; }));
}

GraniceTabeli granice() {
    return {MaksBajtowImportu, MaksKolumnImportu, MaksLiniiImportu, MaksWierszyImportu,
            QStringLiteral("plik wyników pomiarów")};
}

// "9:05" as "09:05", so that the date's forms take it after an ISO date.
QString godzinaDwucyfrowa(const QString &t) {
    static const QRegularExpression wzor(QStringLiteral("^\\d:\\d\\d(:\\d\\d)?$"));
    return wzor.match(t).hasMatch() ? u'0' + t : t;
}

std::optional<int> numerPunktu(QString t) {
    t = t.trimmed();
    if (t.startsWith(u'P', Qt::CaseInsensitive))
        t.remove(0, 1);
    int n = 0;
    if (t.isEmpty() || !t.front().isDigit() || !Liczby::naCalkowita(t, n))
        return std::nullopt;
    return n;
}

} // namespace

QString CelKolumny::Nazwa(int cel) {
    if (cel == Numer)
        return QStringLiteral("Nr punktu");
    if (cel == Godzina)
        return QStringLiteral("Godzina");
    if (cel >= 0 && cel < WynikPomiaru::LiczbaPol)
        return NaglowekPolaWyniku(WynikPomiaru::Pole(cel));
    return QStringLiteral("(pomiń)");
}

QString MapowanieImportu::naTekst() const {
    QStringList slowa;
    for (int c : kolumny)
        slowa << (c >= 0 && c < CelKolumny::Liczba ? QLatin1String(kSlowaCelow[size_t(c)])
                                                   : kSlowoPomin);
    return slowa.join(u';');
}

std::optional<MapowanieImportu> MapowanieImportu::zTekstu(const QString &tekst) {
    if (tekst.trimmed().isEmpty())
        return std::nullopt;
    const QStringList slowa = tekst.split(u';');
    if (slowa.size() > MaksKolumnImportu)
        return std::nullopt;
    MapowanieImportu m;
    for (const QString &s : slowa) {
        const QString slowo = s.trimmed();
        int cel = CelKolumny::Pomin;
        if (slowo != kSlowoPomin) {
            const auto it =
                std::find_if(kSlowaCelow.begin(), kSlowaCelow.end(), [&](const char *k) {
                    return slowo.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
                });
            if (it == kSlowaCelow.end())
                return std::nullopt;
            cel = int(it - kSlowaCelow.begin());
            if (m.kolumny.contains(cel))
                return std::nullopt;
        }
        m.kolumny << cel;
    }
    return m;
}

std::optional<PlikPomiarow> PlikPomiarow::wczytaj(const QString &sciezka, QString *blad) {
    const std::optional<QByteArray> bajty = wczytajBajty(sciezka, granice(), blad);
    if (!bajty)
        return std::nullopt;
    return zBajtow(*bajty, blad);
}

std::optional<PlikPomiarow> PlikPomiarow::zBajtow(const QByteArray &bajty, QString *blad) {
    std::optional<TabelaTekstowa> t = TabelaTekstowa::zBajtow(bajty, rozpoznanych, granice(), blad);
    if (!t)
        return std::nullopt;
    PlikPomiarow p;
    static_cast<TabelaTekstowa &>(p) = std::move(*t);
    return p;
}

QString PlikPomiarow::kluczUkladu() const {
    if (naglowek.isEmpty())
        return QStringLiteral("(bez nagłówka: %1)").arg(liczbaKolumn);
    QStringList nazwy;
    for (const QString &n : naglowek)
        nazwy << NormalizujNazweKolumny(n);
    return nazwy.join(u';');
}

MapowanieImportu MapowanieZNaglowka(const QStringList &naglowek) {
    MapowanieImportu m;
    for (const QString &nazwa : naglowek) {
        const int cel = celNazwy(NormalizujNazweKolumny(nazwa));
        // The first of two columns of one name counts; the other is left for the user.
        m.kolumny << (m.kolumny.contains(cel) ? CelKolumny::Pomin : cel);
    }
    // A time column alone holds the date and time.
    const int godzina = m.kolumna(CelKolumny::Godzina);
    if (godzina >= 0 && m.kolumna(WynikPomiaru::pData) < 0)
        m.kolumny[godzina] = WynikPomiaru::pData;
    return m;
}

MapowanieImportu MapowanieDlaPliku(const PlikPomiarow &plik,
                                   const QList<QPair<QString, QString>> &zapamietane) {
    const QString klucz = plik.kluczUkladu();
    for (const auto &[uklad, tekst] : zapamietane) {
        if (uklad != klucz)
            continue;
        const std::optional<MapowanieImportu> m = MapowanieImportu::zTekstu(tekst);
        if (m && m->kolumny.size() == plik.liczbaKolumn)
            return *m;
        break;
    }
    MapowanieImportu m = MapowanieZNaglowka(plik.naglowek);
    m.kolumny.resize(plik.liczbaKolumn, CelKolumny::Pomin);
    return m;
}

void ZapamietajMapowanie(QList<QPair<QString, QString>> &zapamietane, const QString &klucz,
                         const MapowanieImportu &mapowanie) {
    zapamietane.removeIf([&](const QPair<QString, QString> &w) { return w.first == klucz; });
    zapamietane.prepend({klucz, mapowanie.naTekst()});
    if (zapamietane.size() > MaksZapamietanychUkladow)
        zapamietane.resize(MaksZapamietanychUkladow);
}

int PodgladImportu::liczbaZmian() const {
    return int(std::count_if(zmiany.begin(), zmiany.end(),
                             [](const ZmianaWyniku &z) { return z.zmienia(); }));
}

PodgladImportu PrzygotujImport(const PlikPomiarow &plik, const MapowanieImportu &mapowanie,
                               const ModelPunktow &punkty) {
    PodgladImportu wynik;
    MapowanieImportu m = mapowanie;
    m.kolumny.resize(plik.liczbaKolumn, CelKolumny::Pomin);
    const int kNumer = m.kolumna(CelKolumny::Numer);
    if (kNumer < 0) {
        wynik.blad = QStringLiteral("Żadna kolumna nie jest numerem punktu.");
        return wynik;
    }
    int kGodzina = m.kolumna(CelKolumny::Godzina);
    if (kGodzina >= 0 && m.kolumna(WynikPomiaru::pData) < 0) {
        m.kolumny[kGodzina] = WynikPomiaru::pData;
        kGodzina = -1;
    }
    QList<int> pola;
    for (int p = 0; p < WynikPomiaru::LiczbaPol; ++p)
        if (m.kolumna(p) >= 0)
            pola << p;
    if (pola.isEmpty()) {
        wynik.blad = QStringLiteral("Żadna kolumna nie daje wyniku pomiaru.");
        return wynik;
    }

    const QList<int> wiersze = punkty.WierszePunktow();
    QHash<int, int> liniaPunktu; // point number → the line it was imported from
    for (const PlikPomiarow::Wiersz &w : plik.wiersze) {
        const auto problem = [&](const QString &powod) { wynik.problemy.append({w.linia, powod}); };
        if (!w.blad.isEmpty()) {
            problem(w.blad);
            continue;
        }
        if (w.pola.size() < plik.liczbaKolumn) {
            problem(
                QStringLiteral("za mało pól: %1 z %2").arg(w.pola.size()).arg(plik.liczbaKolumn));
            continue;
        }
        if (const qsizetype n = BezPustychKoncowych(w.pola); n > plik.liczbaKolumn) {
            problem(QStringLiteral("więcej pól niż kolumn: %1 z %2").arg(n).arg(plik.liczbaKolumn));
            continue;
        }
        const QString tekstNumeru = w.pola[kNumer];
        const std::optional<int> numer = numerPunktu(tekstNumeru);
        if (tekstNumeru.isEmpty()) {
            problem(QStringLiteral("brak numeru punktu"));
            continue;
        }
        if (!numer) {
            problem(QStringLiteral("„%1” nie jest numerem punktu").arg(Cytat(tekstNumeru)));
            continue;
        }
        if (*numer < 1 || *numer > wiersze.size()) {
            problem(wiersze.isEmpty()
                        ? QStringLiteral("nie ma punktu nr %1: projekt nie ma ponumerowanych "
                                         "punktów")
                              .arg(*numer)
                        : QStringLiteral("nie ma punktu nr %1 (punkty mają numery od 1 do %2)")
                              .arg(*numer)
                              .arg(wiersze.size()));
            continue;
        }
        if (const auto it = liniaPunktu.constFind(*numer); it != liniaPunktu.constEnd()) {
            problem(QStringLiteral("punkt nr %1 był już w linii %2; liczy się tamten wiersz")
                        .arg(*numer)
                        .arg(*it));
            continue;
        }

        ZmianaWyniku z;
        z.numer = *numer;
        z.wiersz = wiersze[*numer - 1];
        z.linia = w.linia;
        z.stary = punkty.Wynik(z.wiersz);
        z.nowy = z.stary;
        QStringList bledy;
        for (int p : pola) {
            QString t = w.pola[m.kolumna(p)];
            if (p == WynikPomiaru::pData && kGodzina >= 0) {
                const QString godzina = w.pola[kGodzina];
                if (t.isEmpty() && !godzina.isEmpty()) {
                    bledy << QStringLiteral("godzina „%1” bez daty").arg(godzina);
                    continue;
                }
                if (!godzina.isEmpty())
                    t += u' ' + godzinaDwucyfrowa(godzina);
            }
            if (t.isEmpty())
                continue; // the file gives nothing: the point keeps its value
            QString blad;
            const std::optional<QString> v = NormalizujPoleWyniku(WynikPomiaru::Pole(p), t, &blad);
            if (!v) {
                const QString naglowek = NaglowekPolaWyniku(WynikPomiaru::Pole(p));
                bledy << (blad.startsWith(naglowek) ? blad
                                                    : naglowek + QStringLiteral(": ") + blad);
                continue;
            }
            z.nowy.ustawPole(WynikPomiaru::Pole(p), *v);
        }
        if (!bledy.isEmpty()) {
            problem(bledy.join(QStringLiteral("; ")));
            continue;
        }
        liniaPunktu.insert(*numer, w.linia);
        wynik.zmiany.append(z);
    }
    return wynik;
}

int ZastosujImport(ModelPunktow &punkty, const PodgladImportu &podglad) {
    const ModelPunktow::Krok krok(punkty, QStringLiteral("Import wyników pomiarów"));
    int zmienionych = 0;
    for (const ZmianaWyniku &z : podglad.zmiany) {
        if (!z.zmienia() || z.wiersz < 0 || z.wiersz >= punkty.rowCount())
            continue;
        punkty.UstawWynik(z.wiersz, z.nowy);
        ++zmienionych;
    }
    return zmienionych;
}
