#include "limity.h"

#include "shell/blad.h"
#include "shell/kodowanie.h"
#include "shell/tekst.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>

namespace {

// A limit formula of f: numbers, f, + - * / ^, parentheses and sqrt(). Parsed again at every
// evaluation: a table has a handful of short formulas.
class Wyrazenie {
public:
    Wyrazenie(QStringView t, double f) : m_t(t), m_f(f) {}

    // The value, or none for a text that is not such a formula.
    std::optional<double> oblicz() {
        const std::optional<double> v = suma();
        pomin();
        if (!v || m_i != m_t.size())
            return std::nullopt;
        return v;
    }

private:
    void pomin() {
        while (m_i < m_t.size() && m_t[m_i].isSpace())
            ++m_i;
    }
    bool jest(QChar c) {
        pomin();
        if (m_i < m_t.size() && m_t[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    std::optional<double> suma() {
        std::optional<double> v = iloczyn();
        while (v) {
            if (jest(u'+')) {
                const auto b = iloczyn();
                v = b ? std::optional(*v + *b) : std::nullopt;
            } else if (jest(u'-')) {
                const auto b = iloczyn();
                v = b ? std::optional(*v - *b) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> iloczyn() {
        std::optional<double> v = potega();
        while (v) {
            if (jest(u'*')) {
                const auto b = potega();
                v = b ? std::optional(*v * *b) : std::nullopt;
            } else if (jest(u'/')) {
                const auto b = potega();
                v = b ? std::optional(*v / *b) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> potega() {
        const std::optional<double> a = czynnik();
        if (a && jest(u'^')) {
            const auto b = potega(); // right-associative, as written on paper
            return b ? std::optional(std::pow(*a, *b)) : std::nullopt;
        }
        return a;
    }
    std::optional<double> czynnik() {
        if (++m_glebokosc > 64)
            return std::nullopt; // a hostile file's nesting is not followed down the stack
        const auto wyjdz = qScopeGuard([this] { --m_glebokosc; });
        if (jest(u'-')) {
            const auto v = czynnik();
            return v ? std::optional(-*v) : std::nullopt;
        }
        if (jest(u'(')) {
            const auto v = suma();
            return v && jest(u')') ? v : std::nullopt;
        }
        pomin();
        const qsizetype od = m_i;
        while (m_i < m_t.size() && (m_t[m_i].isDigit() || m_t[m_i] == u'.'))
            ++m_i;
        if (m_i > od) {
            double v = 0;
            if (!FormatTDM::naLiczbe(m_t.sliced(od, m_i - od), v))
                return std::nullopt;
            return v;
        }
        while (m_i < m_t.size() && m_t[m_i].isLetter())
            ++m_i;
        const QString slowo = m_t.sliced(od, m_i - od).toString().toLower();
        if (slowo == u"f")
            return m_f;
        if (slowo == u"sqrt" && jest(u'(')) {
            const auto v = suma();
            return v && jest(u')') ? std::optional(std::sqrt(*v)) : std::nullopt;
        }
        return std::nullopt;
    }

    QStringView m_t;
    double m_f;
    qsizetype m_i = 0;
    int m_glebokosc = 0;
};

std::optional<double> wartosc(const QString &formula, double f) {
    if (formula.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = Wyrazenie(formula, f).oblicz();
    if (!v || !std::isfinite(*v) || *v <= 0)
        return std::nullopt;
    return v;
}

const ZakresLimitu *zakresDla(const QList<ZakresLimitu> &zakresy, double f) {
    if (!std::isfinite(f))
        return nullptr;
    for (qsizetype i = 0; i < zakresy.size(); ++i) {
        const ZakresLimitu &z = zakresy[i];
        const bool ostatni = i + 1 == zakresy.size() || zakresy[i + 1].Od > z.Do;
        if (f >= z.Od && (f < z.Do || (ostatni && f == z.Do)))
            return &z;
    }
    return nullptr;
}

} // namespace

TabelaLimitow TabelaLimitow::Czytaj(const QByteArray &tresc, const QString &nazwa) {
    TabelaLimitow t;
    t.Plik = nazwa;
    const QString tekst = Kodowanie::zPlikuTekstowego(tresc);
    const QStringList linie = tekst.split(u'\n');
    const auto blad = [&](int nr, const QString &powod) {
        return OrvelloBlad(QStringLiteral("Plik wartości dopuszczalnych „%1”, wiersz %2: %3")
                               .arg(nazwa)
                               .arg(nr)
                               .arg(powod));
    };
    for (int i = 0; i < linie.size(); ++i) {
        const QString linia = linie[i].trimmed();
        if (linia.isEmpty() || linia.startsWith(u'#'))
            continue;
        QStringList pola = linia.split(u';');
        for (QString &p : pola)
            p = p.trimmed();
        const QString pierwsze = pola[0].toLower();
        if (pierwsze == u"akt") {
            t.Akt = linia.mid(linia.indexOf(u';') + 1).trimmed();
            continue;
        }
        if (pierwsze == u"data") {
            t.Data = pola.value(1);
            continue;
        }
        if (pierwsze.startsWith(u"od")) // the heading line
            continue;
        if (pola.size() < 3)
            throw blad(i + 1, QStringLiteral("oczekiwano: od;do;E;H;S"));
        ZakresLimitu z;
        if (!Liczby::naRzeczywista(pola[0], z.Od) || !Liczby::naRzeczywista(pola[1], z.Do) ||
            z.Od < 0 || z.Do <= z.Od)
            throw blad(i + 1, QStringLiteral("zakres częstotliwości „%1–%2” nie jest zakresem")
                                  .arg(pola[0], pola[1]));
        if (!t.Zakresy.isEmpty() && z.Od < t.Zakresy.back().Do)
            throw blad(i + 1, QStringLiteral("zakres zaczyna się przed końcem poprzedniego"));
        z.E = pola.value(2);
        z.H = pola.value(3);
        z.S = pola.value(4);
        for (const QString *formula : {&z.E, &z.H, &z.S}) {
            if (!formula->isEmpty() && !Wyrazenie(*formula, z.Od).oblicz())
                throw blad(i + 1, QStringLiteral("„%1” nie jest liczbą ani wzorem od f "
                                                 "(na przykład 1.375*sqrt(f))")
                                      .arg(*formula));
        }
        t.Zakresy.append(z);
    }
    if (t.Zakresy.isEmpty())
        throw OrvelloBlad(
            QStringLiteral("Plik wartości dopuszczalnych „%1” nie zawiera żadnego zakresu")
                .arg(nazwa));
    return t;
}

TabelaLimitow TabelaLimitow::Wczytaj(const QString &sciezka) {
    QFile f(sciezka);
    // A lab's table is a few hundred bytes; anything near a megabyte is not one.
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20))
        throw OrvelloBlad(
            QStringLiteral("Nie można odczytać pliku wartości dopuszczalnych „%1”").arg(sciezka));
    return Czytaj(f.readAll(), sciezka);
}

std::optional<double> TabelaLimitow::LimitE(double f) const {
    const ZakresLimitu *z = zakresDla(Zakresy, f);
    const std::optional<double> e = z ? wartosc(z->E, f) : std::nullopt;
    if (!e)
        return e;
    // As the report states it, to 0.01 V/m: the ratio a reader computes from the printed limit
    // is then the ratio printed beside it.
    const double l = std::round(*e * 100.0) / 100.0;
    return l > 0 ? std::optional(l) : std::nullopt;
}

std::optional<double> TabelaLimitow::LimitH(double f) const {
    const ZakresLimitu *z = zakresDla(Zakresy, f);
    return z ? wartosc(z->H, f) : std::nullopt;
}

std::optional<double> TabelaLimitow::LimitS(double f) const {
    const ZakresLimitu *z = zakresDla(Zakresy, f);
    return z ? wartosc(z->S, f) : std::nullopt;
}

QString TabelaLimitow::Zrodlo() const {
    if (Data.isEmpty())
        return Akt;
    return Akt.isEmpty() ? Data : Akt + QStringLiteral(", ") + Data;
}

QString PlikLimitow(const QString &folderDanych, const QString &folderPlikow) {
    const QString nazwa = QStringLiteral("LimityPEM.csv");
    for (const QString &folder : {folderDanych, folderPlikow}) {
        if (folder.isEmpty())
            continue;
        const QString p = folder + u'/' + nazwa;
        if (QFileInfo(p).isFile())
            return p;
    }
    return {};
}

QString TekstWerdyktu(Werdykt w) {
    switch (w) {
    case Werdykt::BrakDanych:
        return QStringLiteral("brak danych");
    case Werdykt::PonizejCzulosci:
        return QStringLiteral("poniżej czułości");
    case Werdykt::Dotrzymany:
        return QStringLiteral("dotrzymany");
    case Werdykt::Przekroczony:
        return QStringLiteral("przekroczony");
    }
    return {};
}

OcenaPomiaru OcenPomiar(const WynikPomiaru &w, const TabelaLimitow &limity) {
    OcenaPomiaru o;
    const std::optional<double> f = w.liczba(WynikPomiaru::pCzestotliwosc);
    if (f)
        o.Limit = limity.LimitE(*f);
    if (w.PonizejCzulosci) {
        o.werdykt = Werdykt::PonizejCzulosci;
        return o;
    }
    const std::optional<double> e = w.liczba(WynikPomiaru::pE);
    const std::optional<double> u = w.liczba(WynikPomiaru::pU);
    const std::optional<double> k = w.liczba(WynikPomiaru::pK);
    if (e && u && k)
        o.Wynik = *e * *k * (1.0 + *u / 100.0);
    if (!o.Wynik || !o.Limit)
        return o;
    o.Stosunek = *o.Wynik / *o.Limit;
    o.werdykt = *o.Wynik <= *o.Limit ? Werdykt::Dotrzymany : Werdykt::Przekroczony;
    return o;
}

QString WniosekPomiarow(const QList<std::pair<int, Werdykt>> &werdykty) {
    QStringList przekroczone, brak;
    bool jakikolwiek = false;
    for (const auto &[numer, w] : werdykty) {
        if (w == Werdykt::Przekroczony)
            przekroczone << QString::number(numer);
        else if (w == Werdykt::BrakDanych)
            brak << QString::number(numer);
        else
            jakikolwiek = true;
    }
    if (!jakikolwiek && przekroczone.isEmpty())
        return {};
    QStringList zdania;
    if (przekroczone.isEmpty())
        zdania << (brak.isEmpty()
                       ? QStringLiteral("We wszystkich punktach wartości dopuszczalne zostały "
                                        "dotrzymane")
                       : QStringLiteral("W punktach z wynikami wartości dopuszczalne zostały "
                                        "dotrzymane"));
    else
        zdania << QStringLiteral("Wartości dopuszczalne nie zostały dotrzymane w %1 nr %2")
                      .arg(przekroczone.size() == 1 ? QStringLiteral("punkcie")
                                                    : QStringLiteral("punktach"),
                           przekroczone.join(QStringLiteral(", ")));
    if (!brak.isEmpty())
        zdania << QStringLiteral("brak danych do oceny w %1 nr %2")
                      .arg(brak.size() == 1 ? QStringLiteral("punkcie")
                                            : QStringLiteral("punktach"),
                           brak.join(QStringLiteral(", ")));
    return zdania.join(QStringLiteral("; "));
}
