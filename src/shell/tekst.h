#pragma once

#include <QByteArray>
#include <QString>
#include <tuple>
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

namespace detail {
template <typename T> auto argumentFormatu(const T &v) {
    if constexpr (std::is_convertible_v<const T &, QString>)
        return QString(v).toUtf8();
    else
        return v;
}
template <typename T> auto wskaznikFormatu(const T &v) {
    if constexpr (std::is_same_v<T, QByteArray>)
        return v.constData();
    else
        return v;
}
} // namespace detail

// printf-style formatting with "." as the decimal point whatever the locale; texts are passed
// as QString. Every "(null)" is removed from the result, so an empty text prints as nothing.
template <typename... A> QString Formatuj(const char *wzor, const A &...argumenty) {
    const auto przechowane = std::make_tuple(detail::argumentFormatu(argumenty)...);
    QString wynik = std::apply(
        [wzor](const auto &...a) { return QString::asprintf(wzor, detail::wskaznikFormatu(a)...); },
        przechowane);
    return wynik.remove(QStringLiteral("(null)"));
}
