#include "importpomiarow.h"

#include "points/modelpunktow.h"
#include "shell/kodowanie.h"
#include "shell/tekst.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace {

// Lines looked at to choose the separator, and lines kept for a look at the file.
constexpr int kLiniiProby = 20;
constexpr int kLiniiPoczatku = 12;

// The stored words of the targets, indexed by target; "-" is Pomin.
const std::array<const char *, CelKolumny::Liczba> kSlowaCelow = {
    "Wysokosc", "E", "U", "K", "Czestotliwosc", "PonizejCzulosci", "Data", "Uwagi", "Nr", "Godzina",
};
const QLatin1String kSlowoPomin("-");

// A header name as it is compared: lower case without diacritics, a unit in brackets dropped
// (unless the brackets are all there is), punctuation as blanks, blanks collapsed.
QString normalizuj(const QString &nazwa) {
    QString t = nazwa.toLower();
    t.replace(u'ł', u'l');
    t = t.normalized(QString::NormalizationForm_D);
    t.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    static const QRegularExpression nawiasy(QStringLiteral("[\\[(][^\\])]*[\\])]"));
    QString bez = t;
    bez.remove(nawiasy);
    if (bez.trimmed().isEmpty())
        bez = t.remove(u'[').remove(u']').remove(u'(').remove(u')');
    for (QChar &c : bez)
        if (c == u'_' || c == u'.' || c == u':' || c == u'-')
            c = u' ';
    return bez.simplified();
}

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

// One line into fields: a field that starts with '"' runs to the next lone '"', a doubled one
// standing for one. `otwarty` tells a quote left open at the end of the line. Fields beyond one
// more than any file may have are not kept: such a line is refused for its width anyway.
QStringList pola(QStringView linia, QChar separator, bool *otwarty = nullptr) {
    constexpr qsizetype kMaksPol = MaksKolumnImportu + 1;
    QStringList wynik;
    QString pole;
    bool wCudzyslowie = false;
    bool poczatekPola = true;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        const QChar c = linia[i];
        if (wCudzyslowie) {
            if (c == u'"') {
                if (i + 1 < linia.size() && linia[i + 1] == u'"') {
                    pole += u'"';
                    ++i;
                } else {
                    wCudzyslowie = false;
                }
            } else {
                pole += c;
            }
            continue;
        }
        if (c == separator) {
            wynik << pole;
            if (wynik.size() == kMaksPol)
                return wynik;
            pole.clear();
            poczatekPola = true;
            continue;
        }
        if (c == u'"' && poczatekPola && pole.trimmed().isEmpty()) {
            pole.clear();
            wCudzyslowie = true;
            poczatekPola = false;
            continue;
        }
        if (!c.isSpace())
            poczatekPola = false;
        pole += c;
    }
    wynik << pole;
    if (otwarty)
        *otwarty = wCudzyslowie;
    return wynik;
}

// Fields up to the last non-empty one: a spreadsheet's trailing separators are no columns.
qsizetype bezPustychKoncowych(const QStringList &p) {
    qsizetype n = p.size();
    while (n > 0 && p[n - 1].trimmed().isEmpty())
        --n;
    return n;
}

bool czyPomijana(QStringView linia) {
    const QStringView t = linia.trimmed();
    return t.isEmpty() || t.startsWith(u'#') || t.startsWith(u'*');
}

// How many of the names the import knows.
int rozpoznanych(const QStringList &p) {
    const QList<int> k = MapowanieZNaglowka(p).kolumny;
    return int(std::count_if(k.begin(), k.end(), [](int c) { return c != CelKolumny::Pomin; }));
}

// Where the header stands among the first lines (-1: none) and the separator: the one under
// which a header is found and that cuts the most lines from it into as many fields as it has
// (at least two); on a tie ";" before a tab before ",", as a "," is also the decimal comma of a
// Polish spreadsheet.
std::pair<QChar, qsizetype> wybierzSeparator(const QList<QStringView> &linie) {
    struct Wybor {
        QChar separator = u';';
        qsizetype naglowek = -1;
        int zgodnych = 0;
    } najlepszy;
    for (const QChar s : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        Wybor w{s};
        for (qsizetype i = 0; i < linie.size() && w.naglowek < 0; ++i)
            if (rozpoznanych(pola(linie[i], s)) >= 2)
                w.naglowek = i;
        if (w.naglowek < 0 && !linie.isEmpty() && rozpoznanych(pola(linie.first(), s)) >= 1)
            w.naglowek = 0;
        const qsizetype od = std::max<qsizetype>(w.naglowek, 0);
        const qsizetype wzor = od < linie.size() ? bezPustychKoncowych(pola(linie[od], s)) : 0;
        if (wzor >= 2)
            for (qsizetype i = od; i < linie.size(); ++i)
                w.zgodnych += bezPustychKoncowych(pola(linie[i], s)) == wzor ? 1 : 0;
        const auto klucz = [](const Wybor &x) { return std::pair(x.naglowek >= 0, x.zgodnych); };
        if (klucz(w) > klucz(najlepszy))
            najlepszy = w;
    }
    return {najlepszy.separator, najlepszy.naglowek};
}

// The text of the bytes: UTF-16 with its byte-order mark (a spreadsheet's "Unicode text"), else
// as Kodowanie reads a lab's text file.
QString tekstPliku(const QByteArray &bajty) {
    if (bajty.startsWith("\xFF\xFE") || bajty.startsWith("\xFE\xFF")) {
        QStringDecoder dekoder(bajty.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        QString t = dekoder.decode(QByteArrayView(bajty).sliced(2));
        if (!dekoder.hasError())
            return t;
    }
    return Kodowanie::zPlikuTekstowego(bajty);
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
    const auto odmowa = [blad](const QString &powod) -> std::optional<PlikPomiarow> {
        if (blad)
            *blad = powod;
        return std::nullopt;
    };
    const QFileInfo info(sciezka);
    if (!info.exists())
        return odmowa(QStringLiteral("Nie ma takiego pliku."));
    if (!info.isFile())
        return odmowa(QStringLiteral("To nie jest plik."));
    const auto zaDuzy = [&] {
        return odmowa(QStringLiteral("Plik jest większy niż %1 MB: to nie jest plik wyników "
                                     "pomiarów.")
                          .arg(MaksBajtowImportu >> 20));
    };
    if (info.size() > MaksBajtowImportu)
        return zaDuzy();
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return odmowa(QStringLiteral("Nie można odczytać pliku: ") + f.errorString());
    // The size may have grown since it was asked.
    const QByteArray bajty = f.read(MaksBajtowImportu + 1);
    if (bajty.size() > MaksBajtowImportu)
        return zaDuzy();
    return zBajtow(bajty, blad);
}

std::optional<PlikPomiarow> PlikPomiarow::zBajtow(const QByteArray &bajty, QString *blad) {
    const auto odmowa = [blad](const QString &powod) -> std::optional<PlikPomiarow> {
        if (blad)
            *blad = powod;
        return std::nullopt;
    };
    QString tekst = tekstPliku(bajty);
    // A DOS end-of-file mark is no content.
    while (tekst.endsWith(QChar(0x1A)))
        tekst.chop(1);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(u'\r', u'\n');
    if (tekst.count(u'\n') >= MaksLiniiImportu)
        return odmowa(QStringLiteral("Plik ma więcej niż %1 linii: to nie jest plik wyników "
                                     "pomiarów.")
                          .arg(MaksLiniiImportu));
    const QList<QStringView> linie = QStringView(tekst).split(u'\n');
    for (qsizetype i = 0; i < linie.size(); ++i)
        for (const QChar c : linie[i])
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
                return odmowa(QStringLiteral("W linii %1 jest znak sterujący (kod %2): to nie "
                                             "jest plik tekstowy.")
                                  .arg(i + 1)
                                  .arg(c.unicode()));

    PlikPomiarow p;
    for (qsizetype i = 0; i < linie.size() && p.poczatek.size() < kLiniiPoczatku; ++i)
        p.poczatek << linie[i].toString();
    while (!p.poczatek.isEmpty() && p.poczatek.last().trimmed().isEmpty())
        p.poczatek.removeLast();

    QList<qsizetype> proba; // the first lines that are no comment
    for (qsizetype i = 0; i < linie.size() && proba.size() < kLiniiProby; ++i)
        if (!czyPomijana(linie[i]))
            proba << i;
    if (proba.isEmpty())
        return odmowa(QStringLiteral("W pliku nie ma żadnego wiersza danych."));
    QList<QStringView> linieProby;
    for (qsizetype i : proba)
        linieProby << linie[i];
    const auto [separator, naglowek] = wybierzSeparator(linieProby);
    p.separator = separator;
    qsizetype od = 0;
    if (naglowek >= 0) {
        const qsizetype i = proba[naglowek];
        p.liniaNaglowka = int(i + 1);
        p.naglowek = pola(linie[i], separator);
        for (QString &n : p.naglowek)
            n = n.trimmed();
        p.naglowek.resize(bezPustychKoncowych(p.naglowek));
        p.liczbaKolumn = int(p.naglowek.size());
        od = i + 1;
    }

    for (qsizetype i = od; i < linie.size() && p.liczbaKolumn <= MaksKolumnImportu; ++i) {
        if (czyPomijana(linie[i]))
            continue;
        Wiersz w;
        w.linia = int(i + 1);
        bool otwarty = false;
        w.pola = pola(linie[i], p.separator, &otwarty);
        for (QString &pole : w.pola)
            pole = pole.trimmed();
        if (otwarty)
            w.blad = QStringLiteral("cudzysłów otwarty i niezamknięty");
        const qsizetype niepuste = bezPustychKoncowych(w.pola);
        if (niepuste == 0)
            continue; // a row of separators only
        if (p.liniaNaglowka == 0)
            p.liczbaKolumn = std::max(p.liczbaKolumn, int(niepuste));
        if (p.wiersze.size() == MaksWierszyImportu)
            return odmowa(QStringLiteral("Plik ma więcej niż %1 wierszy danych: to nie jest "
                                         "plik wyników pomiarów jednego obiektu.")
                              .arg(MaksWierszyImportu));
        p.wiersze << w;
    }
    if (p.liczbaKolumn > MaksKolumnImportu)
        return odmowa(QStringLiteral("Plik ma więcej niż %1 kolumn: to nie jest plik wyników "
                                     "pomiarów.")
                          .arg(MaksKolumnImportu));
    if (p.wiersze.isEmpty())
        return odmowa(p.liniaNaglowka ? QStringLiteral("Pod nagłówkiem nie ma żadnego wiersza "
                                                       "danych.")
                                      : QStringLiteral("W pliku nie ma żadnego wiersza danych."));
    return p;
}

QString PlikPomiarow::kluczUkladu() const {
    if (naglowek.isEmpty())
        return QStringLiteral("(bez nagłówka: %1)").arg(liczbaKolumn);
    QStringList nazwy;
    for (const QString &n : naglowek)
        nazwy << normalizuj(n);
    return nazwy.join(u';');
}

MapowanieImportu MapowanieZNaglowka(const QStringList &naglowek) {
    MapowanieImportu m;
    for (const QString &nazwa : naglowek) {
        const int cel = celNazwy(normalizuj(nazwa));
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
        if (const qsizetype n = bezPustychKoncowych(w.pola); n > plik.liczbaKolumn) {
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
            problem(QStringLiteral("„%1” nie jest numerem punktu").arg(tekstNumeru));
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
