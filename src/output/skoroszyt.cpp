#include "skoroszyt.h"

Skoroszyt::Skoroszyt() : czcionki{Czcionka{}}, formaty{FormatKomorki{}}, paleta(domyslnaPaleta()) {}

void Skoroszyt::ustawRozmiar(int wiersze, int kolumny) {
    wiersze = qBound(0, wiersze, Xls::MaksWierszyXLSX);
    kolumny = qBound(0, kolumny, Xls::MaksKolumn);
    m_komorki.resize(wiersze);
    for (QList<Komorka> &w : m_komorki)
        w.resize(kolumny);
    m_kolumny = kolumny;
    m_wysokosci.resize(wiersze, -1);
    m_szerokosci.resize(kolumny, -1);
}

int Skoroszyt::dodajFormat(const FormatKomorki &f) {
    const qsizetype i = formaty.indexOf(f);
    if (i >= 0)
        return int(i);
    formaty.append(f);
    return int(formaty.size() - 1);
}

QColor Skoroszyt::kolor(int indeks, const QColor &domyslny) const {
    static constexpr QRgb stale[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                      0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (indeks >= 0 && indeks < 8)
        return QColor(stale[indeks]);
    if (indeks >= 8 && indeks < 64)
        return QColor(paleta[size_t(indeks - 8)]);
    return domyslny;
}

const std::array<QRgb, 56> &Skoroszyt::domyslnaPaleta() {
    // The colours 8–63 a workbook has without a palette of its own.
    static const std::array<QRgb, 56> p = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    return p;
}

QString NazwaKolumny(int kolumna) {
    QString nazwa;
    for (int n = kolumna + 1; n > 0; n = (n - 1) / 26)
        nazwa.prepend(QChar(u'A' + (n - 1) % 26));
    return nazwa;
}
