#include "nawigacja.h"

#include <QUrl>

#include "geo/geodezja.h"

#include <algorithm>

QString ZbudujURL(const QString &wzor, const TWspolrzedna &n, const TWspolrzedna &e, int zoom,
                  int precyzja) {
    QString adres = wzor;
    adres.replace(QStringLiteral("<latitude>"), StopnieTekst(float(NaStopnie(n)), precyzja));
    adres.replace(QStringLiteral("<longitude>"), StopnieTekst(float(NaStopnie(e)), precyzja));
    adres.replace(QStringLiteral("<zoom>"), QString::number(zoom));
    return adres;
}

QString PrzytnijAdres(const QString &tekst) {
    auto pomijany = [](QChar c) {
        return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
    };
    qsizetype od = 0;
    qsizetype doK = tekst.size();
    while (od < doK && pomijany(tekst[od]))
        ++od;
    while (doK > od && pomijany(tekst[doK - 1]))
        --doK;
    return tekst.mid(od, doK - od);
}

namespace {

bool literaAscii(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool cyfraAscii(QChar c) {
    return c >= u'0' && c <= u'9';
}

// "name:" at the start, the name as URL schemes are spelt. "host:8080" is a host and its port,
// not a scheme: a scheme is never followed by a digit.
bool maSchemat(const QString &adres) {
    if (adres.isEmpty() || !literaAscii(adres[0]))
        return false;
    qsizetype i = 1;
    while (i < adres.size() && (literaAscii(adres[i]) || cyfraAscii(adres[i]) || adres[i] == u'+' ||
                                adres[i] == u'-' || adres[i] == u'.'))
        ++i;
    return i < adres.size() && adres[i] == u':' &&
           !(i + 1 < adres.size() && cyfraAscii(adres[i + 1]));
}

} // namespace

QString AdresDoNawigacji(const QString &tekst) {
    QString adres = PrzytnijAdres(tekst);
    if (adres.isEmpty())
        return {};
    if (adres.startsWith(u'/'))
        adres.prepend(QStringLiteral("file://"));
    else if (!maSchemat(adres))
        adres.prepend(QStringLiteral("http://"));
    return adres;
}

bool MapaNaWspPoZmianie(bool mapaNaWsp, const QString &uri, const QString &adresDokumentu) {
    // As the browser reports it: the scheme added, case and escapes normalised.
    const QUrl zbudowany(AdresDoNawigacji(adresDokumentu));
    // A false flag stays false, so this can only withdraw the claim. The validity test keeps an
    // empty document address from matching an empty reported one.
    return mapaNaWsp && zbudowany.isValid() &&
           QUrl(uri).adjusted(QUrl::StripTrailingSlash) ==
               zbudowany.adjusted(QUrl::StripTrailingSlash);
}

int KrokCalkowity(int wartosc, int klawisz, int min, int max) {
    // 64 bits leave room to step past the int limits before the clamp.
    qint64 v = wartosc;
    if (klawisz == Qt::Key_Up)
        ++v;
    else if (klawisz == Qt::Key_Down)
        --v;
    return int(std::clamp<qint64>(v, min, max));
}

int KrokSekund(int setne, int klawisz, Qt::KeyboardModifiers modyfikatory, bool zAlt) {
    int krok = 0;
    if (klawisz == Qt::Key_Up || klawisz == Qt::Key_Down) {
        // Arrow keys can carry the keypad flag, as on macOS; left in, it would stop a plain arrow
        // from stepping.
        const Qt::KeyboardModifiers m = modyfikatory & ~Qt::KeypadModifier;
        if (m == Qt::NoModifier)
            krok = 100;
        else if (m & Qt::ShiftModifier)
            krok = 10;
        else if ((m & Qt::AltModifier) && zAlt)
            krok = 1;
        if (klawisz == Qt::Key_Down)
            krok = -krok;
    }
    // Up at 5950 gives 6050, cut to 5990.
    return std::clamp(setne + krok, 0, 5990);
}
