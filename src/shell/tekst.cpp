#include "tekst.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <vector>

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

namespace Liczby {

bool naCalkowita(QStringView tekst, int &wynik) {
    bool ok = false;
    const int v = tekst.trimmed().toInt(&ok, 10);
    if (ok)
        wynik = v;
    return ok;
}

int calkowita(QStringView tekst, int domyslna) {
    int v = domyslna;
    return naCalkowita(tekst, v) ? v : domyslna;
}

bool naRzeczywista(QStringView tekst, double &wynik) {
    QString t = tekst.toString();
    if (!t.contains(u'.'))
        t.replace(u',', u'.');
    double v = 0;
    if (!FormatTDM::naLiczbe(t, v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return false;
    wynik = v;
    return true;
}

QString rzeczywistaTekst(double wartosc, QChar separator) {
    QString t = QString::number(wartosc, 'g', 15);
    t.replace(QLatin1Char('.'), separator);
    return t;
}

} // namespace Liczby

LiczbyZKropka::LiczbyZKropka() {
    // A copy of the thread's locale with the numeric part replaced: messages and character
    // classes stay the user's.
    const locale_t kopia = duplocale(uselocale(locale_t(nullptr)));
    if (!kopia)
        return;
    m_kropka = newlocale(LC_NUMERIC_MASK, "C", kopia);
    if (!m_kropka) {
        freelocale(kopia);
        return;
    }
    m_poprzedni = uselocale(m_kropka);
    if (!m_poprzedni) {
        freelocale(m_kropka);
        m_kropka = locale_t(nullptr);
    }
}

LiczbyZKropka::~LiczbyZKropka() {
    if (m_poprzedni)
        uselocale(m_poprzedni);
    if (m_kropka)
        freelocale(m_kropka);
}

QString ZawinPodpowiedz(const QString &tekst, int znakow, int linii) {
    znakow = std::max(znakow, 2);
    linii = std::max(linii, 1);
    QStringList wynik;
    auto dodaj = [&](const QString &l) {
        wynik.append(l);
        return wynik.size() <= linii;
    };
    bool miesci = true;
    for (const QString &akapit : tekst.split(u'\n')) {
        QString linia;
        for (QString slowo : akapit.split(u' ', Qt::SkipEmptyParts)) {
            while (miesci && !slowo.isEmpty()) {
                if (linia.isEmpty()) {
                    // A word longer than a line is broken where the line ends.
                    linia = slowo.first(std::min<qsizetype>(slowo.size(), znakow));
                    slowo.remove(0, linia.size());
                    if (!slowo.isEmpty()) {
                        miesci = dodaj(linia);
                        linia.clear();
                    }
                } else if (linia.size() + 1 + slowo.size() <= znakow) {
                    linia += u' ' + slowo;
                    slowo.clear();
                } else {
                    miesci = dodaj(linia);
                    linia.clear();
                }
            }
        }
        if (!miesci || !(miesci = dodaj(linia)))
            break;
    }
    if (!miesci) {
        wynik.resize(linii);
        QString &ostatnia = wynik.last();
        ostatnia.truncate(znakow - 1);
        ostatnia.append(QChar(0x2026));
    }
    return wynik.join(u'\n');
}

namespace detail {

namespace {
template <typename T> void dopisz(QByteArray &wynik, const QByteArray &specyfikacja, T wartosc) {
    const int dlugosc = std::snprintf(nullptr, 0, specyfikacja.constData(), wartosc);
    if (dlugosc <= 0)
        return;
    const qsizetype start = wynik.size();
    wynik.resize(start + dlugosc + 1);
    std::snprintf(wynik.data() + start, size_t(dlugosc) + 1, specyfikacja.constData(), wartosc);
    wynik.resize(start + dlugosc);
}
} // namespace

QString formatuj(const char *wzor, const Argument *argumenty, std::size_t liczba) {
    const LiczbyZKropka kropka;
    QByteArray wynik;
    std::size_t argument = 0;
    for (const char *p = wzor; *p; ++p) {
        if (*p != '%') {
            wynik.append(*p);
            continue;
        }
        if (p[1] == '%') {
            wynik.append('%');
            ++p;
            continue;
        }
        // One conversion: flags, width and precision as written, then the letter.
        const char *poczatek = p++;
        while (*p && !jestW(*p, "diuxXofFeEgGs"))
            ++p;
        if (!*p || argument >= liczba)
            break; // the compile-time check makes this unreachable
        QByteArray specyfikacja(poczatek, p - poczatek);
        const Argument &a = argumenty[argument++];
        switch (a.rodzaj) {
        case RodzajArgumentu::Calkowity:
            specyfikacja.append("ll").append(*p);
            dopisz(wynik, specyfikacja, a.calkowity);
            break;
        case RodzajArgumentu::Rzeczywisty:
            specyfikacja.append(*p);
            dopisz(wynik, specyfikacja, a.rzeczywisty);
            break;
        default:
            specyfikacja.append(*p);
            dopisz(wynik, specyfikacja, a.tekst.constData());
            break;
        }
    }
    return QString::fromUtf8(wynik);
}

} // namespace detail

QString Cytat(const QString &tekst, int znakow) {
    return tekst.size() > znakow ? tekst.left(znakow) + u'…' : tekst;
}
