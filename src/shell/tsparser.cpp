/*
 * Cuts a text into fields in one pass in the constructor and then serves them by index. The
 * readers check the index themselves, so a missing field gives the caller's default, as does one
 * that does not convert.
 */
#include "tsparser.h"

#include "tekst.h"

TSParser::TSParser(const QString &tekst, const QString &ograniczniki) {
    QString pole;
    bool poCR = false;
    for (const QChar c : tekst) {
        if (c == u'\n' && poCR) { // the LF of a CR LF pair
            poCR = false;
            continue;
        }
        poCR = c == u'\r';
        if (poCR || c == u'\n' || ograniczniki.contains(c)) {
            m_pola.append(pole);
            pole.clear();
        } else {
            pole.append(c);
        }
    }
    // Only a non-empty remainder is added, so with ";" as delimiter "a;" gives one field, while
    // "a;;b" gives three.
    if (!pole.isEmpty())
        m_pola.append(pole);
}

QString TSParser::Pole(int indeks, const QString &domyslny) const {
    return indeks >= 0 && indeks < m_pola.size() ? m_pola[indeks] : domyslny;
}

int TSParser::PoleInt(int indeks, int domyslny) const {
    int v = domyslny;
    if (indeks >= 0 && indeks < m_pola.size() && Liczby::naCalkowita(m_pola[indeks], v))
        return v;
    return domyslny;
}

double TSParser::PoleFloat(int indeks, double domyslny) const {
    double v = domyslny;
    if (indeks >= 0 && indeks < m_pola.size() && FormatTDM::naLiczbe(m_pola[indeks], v))
        return v;
    return domyslny;
}
