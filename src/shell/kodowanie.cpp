#include "kodowanie.h"

#include <QStringDecoder>
#include <array>

namespace {

// The upper half of code page 1250, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kGorna = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

// The byte of a character, or 0 when code page 1250 has none. Characters up to U+02DD are looked
// up in a table; the few above (dashes, quotes, the euro and trade mark signs) one by one.
struct Odwrotna {
    std::array<unsigned char, 0x02DE> tablica{};
    std::array<std::pair<char16_t, unsigned char>, 128> reszta{};
    int ileReszty = 0;

    constexpr Odwrotna() {
        for (int b = 0; b < 128; ++b) {
            const char16_t c = kGorna[size_t(b)];
            if (c < tablica.size())
                tablica[c] = static_cast<unsigned char>(0x80 + b);
            else
                reszta[size_t(ileReszty++)] = {c, static_cast<unsigned char>(0x80 + b)};
        }
    }
    constexpr unsigned char bajt(char16_t c) const {
        if (c < tablica.size())
            return tablica[c];
        for (int i = 0; i < ileReszty; ++i) {
            if (reszta[size_t(i)].first == c)
                return reszta[size_t(i)].second;
        }
        return 0;
    }
};

constexpr Odwrotna kOdwrotna;

} // namespace

namespace Kodowanie {

char16_t znakCp1250(unsigned char bajt) {
    return bajt < 0x80 ? char16_t(bajt) : kGorna[bajt - 0x80u];
}

QString zPlikuTekstowego(QByteArrayView bajty) {
    if (bajty.startsWith("\xEF\xBB\xBF"))
        bajty = bajty.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(bajty);
    if (!utf8.hasError())
        return t;
    return zCp1250(bajty);
}

QString zCp1250(QByteArrayView bajty) {
    QString wynik(bajty.size(), Qt::Uninitialized);
    QChar *cel = wynik.data();
    for (qsizetype i = 0; i < bajty.size(); ++i)
        cel[i] = QChar(znakCp1250(uchar(bajty[i])));
    return wynik;
}

QByteArray naCp1250(QStringView tekst) {
    QByteArray wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst[i].unicode();
        if (c < 0x80) {
            wynik.append(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate())
            ++i; // one character outside the BMP is one '?'
        const unsigned char b = kOdwrotna.bajt(c);
        wynik.append(b ? char(b) : '?');
    }
    return wynik;
}

} // namespace Kodowanie
