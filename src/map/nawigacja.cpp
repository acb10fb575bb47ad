/*
 * Builds map addresses from coordinates, prepares typed addresses for opening, and steps numeric
 * boxes on key presses. No state is kept: the caller passes current values in and stores the
 * result. Trimming feeds the address completion, which in turn feeds the test of whether the map
 * still shows the built address.
 */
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

QString AdresDoNawigacji(const QString &tekst) {
    QString adres = PrzytnijAdres(tekst);
    if (adres.isEmpty())
        return {};
    if (!adres.contains(QStringLiteral("://")))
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
