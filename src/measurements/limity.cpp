#include "limity.h"

#include "shell/blad.h"
#include "shell/kodowanie.h"
#include "shell/tekst.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <cmath>

namespace {

// A limit formula of f: numbers, f, + - * / ^, parentheses and sqrt(). Parsed again at every
// use: a table has a handful of short formulas. What a formula gives is the semantics' (its
// value, or the same formula in a spreadsheet's words), so that both read the same grammar.
template <typename Semantyka> class Wyrazenie {
public:
    using T = typename Semantyka::Typ;
    Wyrazenie(QStringView t, Semantyka sem) : m_t(t), m_sem(std::move(sem)) {}

    // The result, or none for a text that is not such a formula.
    std::optional<T> oblicz() {
        std::optional<T> v = suma();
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
    std::optional<T> dzialanie(const std::optional<T> &a, QChar op, const std::optional<T> &b) {
        if (!a || !b)
            return std::nullopt;
        return m_sem.dzialanie(*a, op, *b);
    }
    std::optional<T> suma() {
        std::optional<T> v = iloczyn();
        while (v) {
            if (jest(u'+'))
                v = dzialanie(v, u'+', iloczyn());
            else if (jest(u'-'))
                v = dzialanie(v, u'-', iloczyn());
            else
                break;
        }
        return v;
    }
    std::optional<T> iloczyn() {
        std::optional<T> v = potega();
        while (v) {
            if (jest(u'*'))
                v = dzialanie(v, u'*', potega());
            else if (jest(u'/'))
                v = dzialanie(v, u'/', potega());
            else
                break;
        }
        return v;
    }
    std::optional<T> potega() {
        // Each power is a level of the stack too: "1^1^1…" nests as deep as parentheses.
        if (++m_glebokosc > kMaksGlebokosc)
            return std::nullopt;
        const auto wyjdz = qScopeGuard([this] { --m_glebokosc; });
        const std::optional<T> a = czynnik();
        if (a && jest(u'^'))
            return dzialanie(a, u'^', potega()); // right-associative, as written on paper
        return a;
    }
    std::optional<T> czynnik() {
        if (++m_glebokosc > kMaksGlebokosc)
            return std::nullopt; // a hostile file's nesting is not followed down the stack
        const auto wyjdz = qScopeGuard([this] { --m_glebokosc; });
        if (jest(u'-')) {
            const auto v = czynnik();
            return v ? std::optional(m_sem.minus(*v)) : std::nullopt;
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
            return m_sem.liczba(v);
        }
        while (m_i < m_t.size() && m_t[m_i].isLetter())
            ++m_i;
        const QString slowo = m_t.sliced(od, m_i - od).toString().toLower();
        if (slowo == u"f")
            return m_sem.f();
        if (slowo == u"sqrt" && jest(u'(')) {
            const auto v = suma();
            return v && jest(u')') ? std::optional(m_sem.pierwiastek(*v)) : std::nullopt;
        }
        return std::nullopt;
    }

    static constexpr int kMaksGlebokosc = 64;
    QStringView m_t;
    Semantyka m_sem;
    qsizetype m_i = 0;
    int m_glebokosc = 0;
};

// The value at a frequency.
struct Wartosc {
    using Typ = double;
    double czestotliwosc;
    double liczba(double v) const { return v; }
    double f() const { return czestotliwosc; }
    double minus(double v) const { return -v; }
    double pierwiastek(double v) const { return std::sqrt(v); }
    double dzialanie(double a, QChar op, double b) const {
        switch (op.unicode()) {
        case u'+':
            return a + b;
        case u'-':
            return a - b;
        case u'*':
            return a * b;
        case u'/':
            return a / b;
        default:
            return std::pow(a, b);
        }
    }
};

// The same formula for a spreadsheet, every operation in parentheses of its own: the table's
// "^" groups from the right and the spreadsheets' from the left, so no precedence is left to
// either.
struct Arkusz {
    using Typ = QString;
    QString komorka;
    QString liczba(double v) const {
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    QString f() const { return komorka; }
    QString minus(const QString &v) const { return QStringLiteral("(-") + v + u')'; }
    QString pierwiastek(const QString &v) const { return QStringLiteral("SQRT(") + v + u')'; }
    QString dzialanie(const QString &a, QChar op, const QString &b) const {
        return u'(' + a + op + b + u')';
    }
};

std::optional<double> oblicz(QStringView formula, double f) {
    return Wyrazenie<Wartosc>(formula, Wartosc{f}).oblicz();
}

std::optional<double> wartosc(const QString &formula, double f) {
    if (formula.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = oblicz(formula, f);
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
            if (formula->isEmpty())
                continue;
            if (!oblicz(*formula, z.Od))
                throw blad(i + 1, QStringLiteral("„%1” nie jest liczbą ani wzorem od f "
                                                 "(na przykład 1.375*sqrt(f))")
                                      .arg(formula->left(40)));
            // A limit is a positive number over its whole range (an E limit at least the 0.01
            // V/m it is stated to): a formula that is not, somewhere, would give the program and
            // a spreadsheet recalculating the report different verdicts there. Checked at both
            // edges and between them.
            const double najmniej = formula == &z.E ? 0.005 : 0.0;
            for (int n = 0; n <= 16; ++n) {
                const double f = z.Od + (z.Do - z.Od) * n / 16.0;
                const std::optional<double> v = oblicz(*formula, f);
                if (!v || !std::isfinite(*v) || *v <= najmniej)
                    throw blad(i + 1, QStringLiteral("„%1” nie daje dodatniej wartości "
                                                     "dopuszczalnej dla f = %2 MHz")
                                          .arg(formula->left(40), QString::number(f, 'g', 10)));
            }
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

std::optional<QString> WzorArkusza(const QString &formula, const QString &komorkaF) {
    return Wyrazenie<Arkusz>(formula, Arkusz{komorkaF}).oblicz();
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

bool NiePrzekracza(double wynik, double limit) {
    // To nine decimals: 25·(1 + 10/100) is 27.500000000000004 in binary, and a spreadsheet that
    // recalculates the report shows 27.5 against a limit of 27.5 as kept.
    return std::round(wynik * 1e9) <= std::round(limit * 1e9);
}

OcenaPomiaru OcenPomiar(const WynikPomiaru &w, const TabelaLimitow &limity) {
    OcenaPomiaru o;
    const std::optional<double> f = w.liczba(WynikPomiaru::pCzestotliwosc);
    if (f)
        o.Limit = limity.LimitE(*f);
    const std::optional<double> e = w.liczba(WynikPomiaru::pE);
    const std::optional<double> u = w.liczba(WynikPomiaru::pU);
    const std::optional<double> k = w.liczba(WynikPomiaru::pK);
    if (e && u && k)
        o.Wynik = *e * *k * (1.0 + *u / 100.0);
    if (o.Wynik && o.Limit)
        o.Stosunek = *o.Wynik / *o.Limit;
    const bool niePrzekracza = !o.Stosunek || NiePrzekracza(*o.Wynik, *o.Limit);
    if (w.PonizejCzulosci) {
        // A reading above the limit is not hidden by the flag: the two contradict each other,
        // and the report must show the exceedance.
        o.werdykt = niePrzekracza ? Werdykt::PonizejCzulosci : Werdykt::Przekroczony;
        return o;
    }
    if (o.Stosunek)
        o.werdykt = niePrzekracza ? Werdykt::Dotrzymany : Werdykt::Przekroczony;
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
    if (werdykty.isEmpty())
        return {};
    if (!jakikolwiek && przekroczone.isEmpty())
        return QStringLiteral("Brak danych do oceny w %1 nr %2")
            .arg(brak.size() == 1 ? QStringLiteral("punkcie") : QStringLiteral("punktach"),
                 brak.join(QStringLiteral(", ")));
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
