/*
 * Holds an ordered list of text pairs and a hash from name to row, and answers scale and precision
 * lookups by splitting the found value at its semicolon. The list and the hash are both written in
 * ustaw, which loading goes through too, so the row numbers in the hash match the list. Numbers
 * are parsed at each lookup, not when the table is loaded.
 */
#include "skalemapy.h"

#include "shell/inifile.h"
#include "shell/serwisy.h"
#include "shell/tekst.h"

namespace {
const QString kSekcja = QStringLiteral("SkaleMapy");

int liczba(QStringView tekst) {
    return Liczby::calkowita(tekst, 0);
}
} // namespace

QList<SkaleMapy::Wiersz> SkaleMapy::domyslne() {
    QList<Wiersz> w;
    for (int zoom = 10; zoom <= 20; ++zoom)
        w.append({QString::number(zoom), QStringLiteral("%1;7").arg(1250 << (zoom - 10))});
    return w;
}

void SkaleMapy::ustaw(const QList<Wiersz> &wiersze) {
    m_wiersze = wiersze;
    m_indeks.clear();
    for (int i = 0; i < m_wiersze.size(); ++i) {
        const QString nazwa = m_wiersze[i].first.toCaseFolded();
        if (!m_indeks.contains(nazwa))
            m_indeks.insert(nazwa, i);
    }
}

void SkaleMapy::WczytajSkale(const IniFile &ini) {
    // Every line as it stands, repeated zooms included; lookups find the first row of a zoom.
    QList<Wiersz> w = ini.wszystkieWiersze(kSekcja);
    ustaw(w.isEmpty() ? domyslne() : w);
}

void SkaleMapy::ZapiszSkale(IniFile &ini) const {
    WyczyscSekcje(ini, kSekcja);
    for (const Wiersz &w : m_wiersze)
        ini.dopiszTekst(kSekcja, w.first, w.second);
}

QPair<int, int> SkaleMapy::wartosc(int zoom) const {
    // The key is the plain decimal text of the zoom, so a line named "012" is not found for zoom
    // 12.
    const auto it = m_indeks.constFind(QString::number(zoom));
    if (it == m_indeks.constEnd())
        return {0, 0};
    const QString &v = m_wiersze[*it].second;
    // "5000;7" splits at index 4 into 5000 and 7. A value without a semicolon, such as "7", counts
    // as the precision, with scale 0.
    const qsizetype p = v.indexOf(u';');
    if (p < 0)
        return {0, liczba(v)};
    return {liczba(QStringView(v).first(p)), liczba(QStringView(v).sliced(p + 1))};
}

int SkaleMapy::SkalaZoomu(int zoom) const {
    return wartosc(zoom).first;
}
int SkaleMapy::PrecyzjaZoomu(int zoom) const {
    return wartosc(zoom).second;
}

int SkaleMapy::MinZoom() const {
    return m_wiersze.isEmpty() ? 0 : liczba(m_wiersze.first().first);
}
int SkaleMapy::MaxZoom() const {
    return m_wiersze.isEmpty() ? 0 : liczba(m_wiersze.last().first);
}
