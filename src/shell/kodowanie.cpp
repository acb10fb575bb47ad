#include "kodowanie.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <iconv.h>

namespace {

// The upper half of code page 1250, built once through iconv. Bytes the code page leaves
// undefined map to the same code point (as Latin-1) so that no byte is lost on reading.
struct TablicaCp1250 {
    std::array<char16_t, 128> gorna{};
    QHash<char16_t, char> odwrotna;

    TablicaCp1250() {
        iconv_t cd = iconv_open("UTF-16LE", "CP1250");
        for (int b = 0x80; b <= 0xFF; ++b) {
            char16_t wynik = char16_t(b);
            if (cd != iconv_t(-1)) {
                char wej = char(b);
                char wyj[4] = {};
                char *pWej = &wej;
                char *pWyj = wyj;
                size_t nWej = 1;
                size_t nWyj = sizeof wyj;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &pWej, &nWej, &pWyj, &nWyj) != size_t(-1) && nWyj == 2)
                    wynik = char16_t(uchar(wyj[0]) | (uchar(wyj[1]) << 8));
            }
            gorna[b - 0x80] = wynik;
            if (!odwrotna.contains(wynik))
                odwrotna.insert(wynik, char(b));
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

const TablicaCp1250 &tablica() {
    static const TablicaCp1250 t;
    return t;
}

} // namespace

namespace Kodowanie {

QString zCp1250(QByteArrayView bajty) {
    const auto &t = tablica();
    QString wynik(bajty.size(), Qt::Uninitialized);
    QChar *cel = wynik.data();
    for (qsizetype i = 0; i < bajty.size(); ++i) {
        const uchar b = uchar(bajty[i]);
        cel[i] = b < 0x80 ? QChar(b) : QChar(t.gorna[b - 0x80]);
    }
    return wynik;
}

QByteArray naCp1250(QStringView tekst) {
    const auto &t = tablica();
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
        wynik.append(t.odwrotna.value(c, '?'));
    }
    return wynik;
}

bool wygladaNaUtf8(QByteArrayView bajty) {
    bool wysokie = false;
    for (char c : bajty) {
        if (uchar(c) >= 0x80) {
            wysokie = true;
            break;
        }
    }
    if (!wysokie)
        return false;
    QStringDecoder dekoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = dekoder.decode(bajty);
    return !dekoder.hasError();
}

} // namespace Kodowanie
