#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <locale.h>
#include <type_traits>

// Texts of the program's own number format: "." as the decimal point whatever the process
// locale, the Polish thousands separator (a no-break space), numbers rounded to 15 significant
// digits as the Windows program showed them.
namespace FormatTDM {

// x with exactly `miejsca` decimals (clamped to 0..18) and thousands separators.
QString liczba(double x, int miejsca);
// A decimal number with "." as separator; false for anything else, including inf and nan.
bool naLiczbe(QStringView tekst, double &wynik);

} // namespace FormatTDM

// Numbers read from texts that come from files and entry boxes.
namespace Liczby {

// A decimal 32-bit integer (blanks around it allowed), or false and `wynik` untouched.
bool naCalkowita(QStringView tekst, int &wynik);
// The same with a default for anything that is not such an integer.
int calkowita(QStringView tekst, int domyslna);
// A decimal number with "," or "." as the separator (files of the Windows program carry the
// regional comma); false for anything that is not a finite number within the 32-bit float range.
bool naRzeczywista(QStringView tekst, double &wynik);
// 15 significant digits with the given decimal separator, as the Windows program stored reals.
QString rzeczywistaTekst(double wartosc, QChar separator);

} // namespace Liczby

// While it lives, the C library of this thread formats and reads numbers with "." (the numeric
// part of the "C" locale), whatever the locale of the process; the locale's other parts stay as
// they are. Around calls into C libraries that print numbers with printf: the user's regional
// decimal comma must not reach a file. Other threads are not disturbed; leaving the scope, by an
// exception too, brings the thread's locale back.
class LiczbyZKropka {
public:
    LiczbyZKropka();
    ~LiczbyZKropka();
    LiczbyZKropka(const LiczbyZKropka &) = delete;
    LiczbyZKropka &operator=(const LiczbyZKropka &) = delete;

private:
    locale_t m_kropka = locale_t(nullptr);
    locale_t m_poprzedni = locale_t(nullptr);
};

// A value quoted in a message, cut to `znakow` characters with "…": a hostile file's field may be
// megabytes long.
QString Cytat(const QString &tekst, int znakow = 40);

// Wraps a text for a hint: lines of at most `znakow` characters, broken at blanks where there are
// any and inside a word where there are none; at most `linii` lines, the last ending in "…" when
// the text is cut.
QString ZawinPodpowiedz(const QString &tekst, int znakow = 80, int linii = 30);

namespace detail {

enum class RodzajArgumentu { Calkowity, Rzeczywisty, Tekst, Niedozwolony };

template <typename T> consteval RodzajArgumentu rodzajArgumentu() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, char>)
        return RodzajArgumentu::Niedozwolony;
    else if constexpr (std::is_integral_v<U>)
        return RodzajArgumentu::Calkowity;
    else if constexpr (std::is_floating_point_v<U>)
        return RodzajArgumentu::Rzeczywisty;
    else if constexpr (std::is_convertible_v<const U &, QString>)
        return RodzajArgumentu::Tekst;
    else
        return RodzajArgumentu::Niedozwolony;
}

// Reached only when a format does not fit its arguments; not constexpr, so such a call of
// Formatuj does not compile.
void wzorNiepasujacyDoArgumentow();

constexpr bool jestW(char c, const char *zbior) {
    for (; *zbior; ++zbior) {
        if (*zbior == c)
            return true;
    }
    return false;
}

// A printf format checked at compile time against the argument types: %d %i %u %x %X %o take
// integers, %f %F %e %E %g %G numbers, %s texts; flags, width and precision as in printf; no
// length modifiers, no "*".
template <typename... A> class WzorFormatu {
public:
    template <std::size_t N> consteval WzorFormatu(const char (&wzor)[N]) : m_wzor(wzor) {
        constexpr RodzajArgumentu rodzaje[] = {rodzajArgumentu<A>()...,
                                               RodzajArgumentu::Niedozwolony};
        std::size_t argument = 0;
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (wzor[i] != '%')
                continue;
            ++i;
            if (wzor[i] == '%')
                continue;
            while (jestW(wzor[i], "-+ #0"))
                ++i;
            while (wzor[i] >= '0' && wzor[i] <= '9')
                ++i;
            if (wzor[i] == '.') {
                ++i;
                while (wzor[i] >= '0' && wzor[i] <= '9')
                    ++i;
            }
            RodzajArgumentu oczekiwany = RodzajArgumentu::Niedozwolony;
            if (jestW(wzor[i], "diuxXo"))
                oczekiwany = RodzajArgumentu::Calkowity;
            else if (jestW(wzor[i], "fFeEgG"))
                oczekiwany = RodzajArgumentu::Rzeczywisty;
            else if (wzor[i] == 's')
                oczekiwany = RodzajArgumentu::Tekst;
            if (oczekiwany == RodzajArgumentu::Niedozwolony || argument >= sizeof...(A) ||
                rodzaje[argument] != oczekiwany)
                wzorNiepasujacyDoArgumentow();
            ++argument;
        }
        if (argument != sizeof...(A))
            wzorNiepasujacyDoArgumentow();
    }
    const char *wzor() const { return m_wzor; }

private:
    const char *m_wzor;
};

struct Argument {
    RodzajArgumentu rodzaj;
    long long calkowity = 0;
    double rzeczywisty = 0;
    QByteArray tekst; // UTF-8
};

template <typename T> Argument argument(const T &v) {
    constexpr RodzajArgumentu r = rodzajArgumentu<T>();
    if constexpr (r == RodzajArgumentu::Calkowity)
        return {r, static_cast<long long>(v), 0, {}};
    else if constexpr (r == RodzajArgumentu::Rzeczywisty)
        return {r, 0, static_cast<double>(v), {}};
    else
        return {r, 0, 0, QString(v).toUtf8()};
}

QString formatuj(const char *wzor, const Argument *argumenty, std::size_t liczba);

} // namespace detail

// printf-style text (UTF-8 format, texts passed as QString) formatted by the C library with "."
// as the decimal point whatever the locale, so numbers round as printf rounds the stored binary
// value (15.125 with "%0.2f" gives "15.12"). An empty text prints as nothing; the format is
// checked against the arguments when the program is compiled.
template <typename... A>
QString Formatuj(detail::WzorFormatu<std::type_identity_t<A>...> wzor, const A &...argumenty) {
    const detail::Argument tablica[] = {
        detail::argument(argumenty)...,
        detail::Argument{detail::RodzajArgumentu::Niedozwolony, 0, 0, {}}};
    return detail::formatuj(wzor.wzor(), tablica, sizeof...(A));
}
