#include "tekst.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace FormatTDM {

QString liczba(double x, int miejsca) {
    miejsca = std::clamp(miejsca, 0, 18);
    if (!std::isfinite(x))
        x = 0;
    // Fifteen significant digits first, then the decimals, rounding half away from zero on
    // the decimal digits, as the Windows number formatter does.
    const QByteArray e = QByteArray::number(std::fabs(x), 'e', 14); // d.ddddddddddddddde±XX
    QByteArray cyfry = e.left(1) + e.mid(2, 14);
    int wykladnik = e.mid(e.indexOf('e') + 1).toInt();
    int zachowac = wykladnik + 1 + miejsca; // digits before the rounding point
    if (zachowac < 0) {
        cyfry = "0";
        wykladnik = 0;
    } else if (zachowac < cyfry.size()) {
        const bool wGore = cyfry[zachowac] >= '5';
        cyfry.truncate(zachowac);
        if (wGore) {
            int i = zachowac - 1;
            while (i >= 0 && cyfry[i] == '9')
                cyfry[i--] = '0';
            if (i >= 0) {
                ++cyfry[i];
            } else {
                cyfry.prepend('1');
                ++wykladnik;
            }
        }
        if (cyfry.isEmpty()) {
            cyfry = "0";
            wykladnik = 0;
        }
    }
    // Now cyfry holds the leading digits of the value 0.cyfry × 10^(wykladnik+1).
    const int calkowitych = wykladnik + 1;
    QByteArray calosc;
    QByteArray ulamek;
    for (int i = 0; i < std::max(calkowitych, 0); ++i)
        calosc.append(i < cyfry.size() ? cyfry[i] : '0');
    for (int i = 0; i < miejsca; ++i) {
        const int k = calkowitych + i;
        ulamek.append(k >= 0 && k < cyfry.size() ? cyfry[k] : '0');
    }
    if (calosc.isEmpty())
        calosc = "0";
    const QByteArray wszystkie = calosc + ulamek;
    const bool zero =
        std::all_of(wszystkie.begin(), wszystkie.end(), [](char c) { return c == '0'; });

    QString wynik;
    if (x < 0 && !zero)
        wynik.append(u'-');
    for (int i = 0; i < calosc.size(); ++i) {
        if (i > 0 && (calosc.size() - i) % 3 == 0)
            wynik.append(QChar(0x00A0));
        wynik.append(QLatin1Char(calosc[i]));
    }
    if (miejsca > 0)
        wynik.append(u'.').append(QLatin1String(ulamek));
    return wynik;
}

bool naLiczbe(QStringView tekst, double &wynik) {
    QByteArray b = tekst.trimmed().toLatin1();
    if (b.startsWith('+'))
        b.remove(0, 1);
    if (b.isEmpty() || b.contains(','))
        return false;
    // from_chars also takes "inf" and "nan"; the finiteness check turns them away.
    double v = 0;
    const auto [koniec, blad] = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (blad != std::errc() || koniec != b.constData() + b.size() || !std::isfinite(v))
        return false;
    wynik = v;
    return true;
}

} // namespace FormatTDM
