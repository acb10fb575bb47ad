#include "skoroszyt.h"

namespace {

// A formula's shape: the text with each relative row number of a reference replaced by its
// offset from the cell's row between two private-use characters; "w" before it. A formula whose
// text could not be given back exactly so is kept as it is, with "t" before it.
constexpr QChar kOtworz = QChar(0xE000);
constexpr QChar kZamknij = QChar(0xE001);

// Only the unaccented Latin letters, since these alone can name a column in a reference.
bool litera(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool cyfra(QChar c) {
    return c >= u'0' && c <= u'9';
}
// A character of a name or number: a reference never begins or ends next to one ("LOG10",
// "A1B", "1E5").
bool slowo(QChar c) {
    // Anything above 0x7F counts too, so an accented letter beside "A1" keeps the whole run a
    // name. "$" is left out because it may begin a reference.
    return litera(c) || cyfra(c) || c == u'_' || c == u'.' || c.unicode() > 0x7F;
}

// The inverse of ksztalt for a cell in 0-based row w: a stored offset of -1 read in row 11 gives
// 12 - 1 = "11". An empty shape gives an empty text.
QString zKsztaltu(QStringView ksztalt, int w) {
    if (ksztalt.isEmpty())
        return {};
    if (ksztalt.front() == u't')
        return ksztalt.mid(1).toString();
    QString wynik;
    wynik.reserve(ksztalt.size() + 8);
    for (qsizetype i = 1; i < ksztalt.size(); ++i) {
        if (ksztalt[i] != kOtworz) {
            wynik.append(ksztalt[i]);
            continue;
        }
        const qsizetype koniec = ksztalt.indexOf(kZamknij, i + 1);
        if (koniec < 0)
            break;
        wynik.append(
            QString::number(qint64(w) + 1 + ksztalt.mid(i + 1, koniec - i - 1).toLongLong()));
        i = koniec;
    }
    return wynik;
}

// Scans the formula once, copying strings and names whole and replacing relative row numbers. In
// row 11, "=E12*F$3" keeps "F$3" as it is, and the 12 becomes the offset 12 - (11 + 1) = 0.
QString ksztalt(const QString &f, int w) {
    QString wynik = QStringLiteral("w");
    wynik.reserve(f.size() + 8);
    bool podmiana = false;
    const qsizetype n = f.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = f[i];
        if (c == u'"') { // a string in the formula, copied up to its closing quote
            qsizetype j = i + 1;
            while (j < n && f[j] != u'"')
                ++j;
            // With no closing quote j stops at n, and mid cuts the length at the end of the text.
            // A doubled quote inside a string simply reads as two strings side by side.
            wynik.append(QStringView(f).mid(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        if (!slowo(c) && c != u'$') {
            wynik.append(c);
            ++i;
            continue;
        }
        // [$]letters[$]digits with nothing of a name, a function or a sheet after it.
        qsizetype j = i;
        if (f[j] == u'$')
            ++j;
        const qsizetype litery = j;
        // The limits of three letters and eight digits keep the number small enough to convert. A
        // longer run leaves a letter or digit at j, which the test for adres then refuses.
        while (j < n && litera(f[j]) && j - litery < 3)
            ++j;
        const bool saLitery = j > litery;
        const bool bezwzgledny = j < n && f[j] == u'$';
        if (bezwzgledny)
            ++j;
        const qsizetype cyfry = j;
        while (j < n && cyfra(f[j]) && j - cyfry < 8)
            ++j;
        const bool adres =
            saLitery && j > cyfry &&
            (j == n || !(slowo(f[j]) || f[j] == u'(' || f[j] == u'$' || f[j] == u'!'));
        if (!adres) {
            // The whole word is passed over, not one character, so the scan cannot find a
            // reference in the middle of a name. For a lone "$" only that character is copied.
            qsizetype k = i + 1;
            while (k < n && slowo(f[k]))
                ++k;
            wynik.append(QStringView(f).mid(i, k - i));
            i = k;
            continue;
        }
        // Everything before the digits, including any "$", is copied unchanged.
        wynik.append(QStringView(f).mid(i, cyfry - i));
        if (bezwzgledny) {
            wynik.append(QStringView(f).mid(cyfry, j - cyfry));
        } else {
            wynik.append(kOtworz);
            wynik.append(QString::number(QStringView(f).mid(cyfry, j - cyfry).toLongLong() -
                                         (qint64(w) + 1)));
            wynik.append(kZamknij);
            podmiana = true;
        }
        i = j;
    }
    // Whatever the scan made of it, the shape must give back exactly the text it came from.
    if (!podmiana || f.contains(kOtworz) || f.contains(kZamknij) || zKsztaltu(wynik, w) != f)
        return u't' + f;
    return wynik;
}

} // namespace

// Index 0 must be valid from the start: new cells point at format 0 and text 0, and the single 0
// in m_poczatki is that empty text.
Skoroszyt::Skoroszyt()
    : czcionki{Czcionka{}}, formaty{FormatKomorki{}}, paleta(domyslnaPaleta()), m_poczatki{0} {}

void Skoroszyt::ustawRozmiar(int wiersze, int kolumny) {
    wiersze = qBound(0, wiersze, Xls::MaksWierszyXLSX);
    kolumny = qBound(0, kolumny, Xls::MaksKolumn);
    if (!m_wynikiTekstowe.isEmpty()) {
        QHash<qsizetype, quint32> wyniki;
        for (auto it = m_wynikiTekstowe.cbegin(); it != m_wynikiTekstowe.cend(); ++it) {
            const int w = int(it.key() / m_kolumny), k = int(it.key() % m_kolumny);
            if (w < wiersze && k < kolumny)
                wyniki.insert(qsizetype(w) * kolumny + k, it.value());
        }
        m_wynikiTekstowe = std::move(wyniki);
    }
    if (kolumny != m_kolumny) {
        QList<Zwarta> nowe(qsizetype(wiersze) * kolumny);
        for (int w = 0; w < qMin(wiersze, m_wiersze); ++w)
            for (int k = 0; k < qMin(kolumny, m_kolumny); ++k)
                nowe[qsizetype(w) * kolumny + k] = zwarta(w, k);
        m_komorki = std::move(nowe);
    } else {
        m_komorki.resize(qsizetype(wiersze) * kolumny);
    }
    m_wiersze = wiersze;
    m_kolumny = kolumny;
    m_wysokosci.resize(wiersze, -1);
    m_szerokosci.resize(kolumny, -1);
}

Komorka Skoroszyt::komorka(int w, int k) const {
    const Zwarta &z = zwarta(w, k);
    Komorka c;
    c.rodzaj = Komorka::Rodzaj(z.rodzaj);
    c.liczba = z.liczba;
    c.format = z.format;
    if (c.rodzaj == Komorka::Rodzaj::Formula)
        c.tekst = zKsztaltu(m_ksztalty.value(z.numer), w);
    else
        c.tekst = tekstNumer(z.numer).toString();
    return c;
}

// ZmianaKomorki cannot be copied, so it is built directly in the caller's place and writes back
// once, when it is destroyed there.
Skoroszyt::ZmianaKomorki Skoroszyt::komorka(int w, int k) {
    return ZmianaKomorki(*this, w, k);
}

void Skoroszyt::ustawKomorke(int w, int k, const Komorka &c) {
    Zwarta z;
    z.liczba = c.liczba;
    z.format = c.format;
    z.rodzaj = quint32(c.rodzaj) & 3;
    z.numer = c.rodzaj == Komorka::Rodzaj::Formula ? dodajFormule(c.tekst, w) : dodajTekst(c.tekst);
    m_komorki[indeks(w, k)] = z;
    m_wynikiTekstowe.remove(indeks(w, k));
}

std::optional<QStringView> Skoroszyt::tekstWyniku(int w, int k) const {
    if (m_wynikiTekstowe.isEmpty() || zwarta(w, k).rodzaj != quint32(Komorka::Rodzaj::Formula))
        return std::nullopt;
    const auto it = m_wynikiTekstowe.constFind(indeks(w, k));
    if (it == m_wynikiTekstowe.constEnd())
        return std::nullopt;
    return tekstNumer(*it);
}

void Skoroszyt::ustawTekstWyniku(int w, int k, QStringView t) {
    if (zwarta(w, k).rodzaj != quint32(Komorka::Rodzaj::Formula))
        return;
    m_komorki[indeks(w, k)].liczba = 0;
    m_wynikiTekstowe.insert(indeks(w, k), dodajTekst(t));
}

bool Skoroszyt::kopiujFormule(int zW, int zK, int w, int k, double wynik, int format) {
    const Zwarta &z = zwarta(zW, zK);
    if (z.rodzaj != quint32(Komorka::Rodzaj::Formula) ||
        !m_ksztalty.value(z.numer).startsWith(u'w'))
        return false;
    Zwarta nowa = z;
    nowa.liczba = wynik;
    nowa.format = format;
    m_komorki[indeks(w, k)] = nowa;
    m_wynikiTekstowe.remove(indeks(w, k));
    return true;
}

QStringView Skoroszyt::tekst(int w, int k) const {
    const Zwarta &z = zwarta(w, k);
    return z.rodzaj == quint32(Komorka::Rodzaj::Formula) ? QStringView() : tekstNumer(z.numer);
}

QString Skoroszyt::formula(int w, int k) const {
    const Zwarta &z = zwarta(w, k);
    return z.rodzaj == quint32(Komorka::Rodzaj::Formula) ? zKsztaltu(m_ksztalty.value(z.numer), w)
                                                         : QString();
}

// A text ends where the next one begins, or at the end of the block for the last. After "Azymut"
// and "km", m_poczatki is 0, 0, 6: text 1 covers 0 to 6 and text 2 covers 6 to 8. A number out of
// range gives an empty view.
QStringView Skoroszyt::tekstNumer(quint32 numer) const {
    if (numer >= quint32(m_poczatki.size()))
        return {};
    const qsizetype od = m_poczatki[numer];
    const qsizetype doKonca =
        numer + 1 < quint32(m_poczatki.size()) ? m_poczatki[numer + 1] : m_znaki.size();
    return QStringView(m_znaki).mid(od, doKonca - od);
}

quint32 Skoroszyt::dodajTekst(QStringView t) {
    if (t.isEmpty())
        return 0;
    // The new number equals the current size, and one above kMaksNumer would not fit the 30 bits
    // of numer.
    if (quint32(m_poczatki.size()) > kMaksNumer)
        zagesc();
    m_poczatki.append(m_znaki.size());
    m_znaki.append(t);
    return quint32(m_poczatki.size() - 1);
}

// The row matters only for building the shape; equal shapes from different rows share one number.
quint32 Skoroszyt::dodajFormule(const QString &f, int w) {
    const QString k = ksztalt(f, w);
    if (const auto it = m_numeryKsztaltow.constFind(k); it != m_numeryKsztaltow.constEnd())
        return *it;
    if (quint32(m_ksztalty.size()) > kMaksNumer)
        zagesc();
    m_ksztalty.append(k);
    m_numeryKsztaltow.insert(k, quint32(m_ksztalty.size() - 1));
    return quint32(m_ksztalty.size() - 1);
}

// Texts and shapes that no cell uses any more are dropped, and the numbers given again.
void Skoroszyt::zagesc() {
    QString znaki;
    QList<qsizetype> poczatki{0};
    QStringList ksztalty;
    QHash<QString, quint32> numery;
    for (Zwarta &z : m_komorki) {
        if (z.rodzaj == quint32(Komorka::Rodzaj::Formula)) {
            const QString &k = m_ksztalty[z.numer];
            auto it = numery.constFind(k);
            if (it == numery.constEnd()) {
                ksztalty.append(k);
                it = numery.insert(k, quint32(ksztalty.size() - 1));
            }
            z.numer = *it;
        } else if (z.numer != 0) {
            poczatki.append(znaki.size());
            znaki.append(tekstNumer(z.numer));
            z.numer = quint32(poczatki.size() - 1);
        }
    }
    for (quint32 &numer : m_wynikiTekstowe) {
        if (numer == 0)
            continue;
        poczatki.append(znaki.size());
        znaki.append(tekstNumer(numer));
        numer = quint32(poczatki.size() - 1);
    }
    m_znaki = std::move(znaki);
    m_poczatki = std::move(poczatki);
    m_ksztalty = std::move(ksztalty);
    m_numeryKsztaltow = std::move(numery);
}

int Skoroszyt::dodajFormat(const FormatKomorki &f) {
    const qsizetype i = formaty.indexOf(f);
    if (i >= 0)
        return int(i);
    formaty.append(f);
    return int(formaty.size() - 1);
}

QColor Skoroszyt::kolor(int indeks, const QColor &domyslny) const {
    // Written without an alpha byte; QColor made from a QRgb ignores alpha and is opaque.
    static constexpr QRgb stale[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                      0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    if (indeks >= 0 && indeks < 8)
        return QColor(stale[indeks]);
    // Palette index 8 is the first entry of paleta, and 63 the last.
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

// There is no digit for zero, hence the n - 1 in each step. For column 27, n = 28 gives "B" and
// then n = 1 gives "A", so "AB". A negative column gives an empty name.
QString NazwaKolumny(int kolumna) {
    QString nazwa;
    for (int n = kolumna + 1; n > 0; n = (n - 1) / 26)
        nazwa.prepend(QChar(u'A' + (n - 1) % 26));
    return nazwa;
}
