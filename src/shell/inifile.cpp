#include "inifile.h"

#include "zapisatomowy.h"

#include "blad.h"
#include "kodowanie.h"
#include "tekst.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

QString zlozKlucz(const QString &nazwa) {
    return nazwa.trimmed().toCaseFolded();
}

// Windows strings end at the first NUL.
QString doNul(QString s) {
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    if (nul >= 0)
        s.truncate(nul);
    return s;
}

// A line break inside a written value would split it into lines of its own.
QString bezKoncowLinii(QString s) {
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

bool czyPusty(QByteArrayView wiersz) {
    return std::all_of(wiersz.begin(), wiersz.end(), [](char c) { return std::isspace(uchar(c)); });
}

// The blanks QString::trimmed takes off, among ASCII characters.
bool bialy(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A key name of ASCII bytes as zlozKlucz(doNul(...)) sees it, without building the text: cut at
// NUL and trimmed. False when a byte is not ASCII (the name must then be decoded).
bool kluczAscii(QByteArrayView b, QByteArrayView &wynik) {
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b = b.first(nul);
    if (std::any_of(b.begin(), b.end(), [](char c) { return uchar(c) >= 0x80; }))
        return false;
    qsizetype od = 0, doK = b.size();
    while (od < doK && bialy(b[od]))
        ++od;
    while (doK > od && bialy(b[doK - 1]))
        --doK;
    wynik = b.sliced(od, doK - od);
    return true;
}

char16_t zlozAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : char16_t(uchar(c));
}

// FNV-1a over the UTF-16 units of the case-folded name, the same for both ways of getting it.
constexpr quint32 kSkrotPoczatek = 2166136261u;
quint32 skrocJednostke(quint32 h, char16_t u) {
    return (h ^ u) * 16777619u;
}

quint32 skrotAscii(QByteArrayView klucz) {
    quint32 h = kSkrotPoczatek;
    for (const char c : klucz)
        h = skrocJednostke(h, zlozAscii(c));
    return h;
}

quint32 skrotTekstu(QStringView klucz) {
    quint32 h = kSkrotPoczatek;
    for (const QChar c : klucz)
        h = skrocJednostke(h, c.unicode());
    return h;
}

size_t slotSkrotu(quint32 skrot, size_t slotow) {
    // The slot comes from the high bits, which FNV mixes poorly for names that differ in their
    // last character (PNG1, PNG2, ...): a final mix first.
    skrot ^= skrot >> 16;
    skrot *= 0x85EBCA6Bu;
    skrot ^= skrot >> 13;
    skrot *= 0xC2B2AE35u;
    skrot ^= skrot >> 16;
    return size_t((quint64(skrot) * slotow) >> 32);
}

// Sixteen more bits of the key's hash beside its slot: a probe reads a line only when they match.
quint16 znacznikSkrotu(quint32 skrot) {
    return quint16(skrot);
}

// Each line of an entry, without its line end: entries of the bytes read keep the line ends of
// the file between their lines (LF or CR LF).
template <typename F> void kazdaLinia(QByteArrayView b, F &&f) {
    qsizetype pozycja = 0;
    for (bool pierwsza = true;; pierwsza = false) {
        const qsizetype koniec = b.indexOf('\n', pozycja);
        if (koniec < 0) {
            f(b.sliced(pozycja), pierwsza);
            return;
        }
        qsizetype dlugosc = koniec - pozycja;
        if (dlugosc > 0 && b[koniec - 1] == '\r')
            --dlugosc;
        f(b.sliced(pozycja, dlugosc), pierwsza);
        pozycja = koniec + 1;
    }
}

} // namespace

IniFile::IniFile(const QString &sciezka) : m_sciezka(sciezka) {
    QFile plik(sciezka);
    // A file too large to be read reads as empty (see wczytajBajty) without being read.
    if (!sciezka.isEmpty() && plik.open(QIODevice::ReadOnly) &&
        plik.size() < qint64(std::numeric_limits<quint32>::max()))
        wczytajBajty(plik.readAll());
}

QString IniFile::dekoduj(QByteArrayView bajty) const {
    if (m_utf8)
        return QString::fromUtf8(bajty);
    return Kodowanie::zCp1250(bajty);
}

QByteArrayView IniFile::bajty(const Wiersz &w) const {
    if (w.wlasny)
        return m_wlasne[w.poczatek];
    return QByteArrayView(m_bufor).sliced(w.poczatek, w.dlugosc);
}

quint32 IniFile::rownaLinii(QByteArrayView linia, bool utf8) {
    const QByteArrayView przyciety = linia.trimmed();
    if (przyciety.startsWith(';') || przyciety.startsWith('#'))
        return 0;
    const qsizetype rowna = linia.indexOf('=');
    // A name of half a gigabyte is no key.
    if (rowna < 0 || rowna >= (1 << 28))
        return 0;
    QByteArrayView ascii;
    if (kluczAscii(linia.first(rowna), ascii)) {
        if (ascii.isEmpty())
            return 0;
    } else {
        const QByteArrayView b = linia.first(rowna);
        const QString nazwa = utf8 ? QString::fromUtf8(b) : Kodowanie::zCp1250(b);
        if (zlozKlucz(doNul(nazwa)).isEmpty())
            return 0;
    }
    return quint32(rowna + 1);
}

IniFile::Wiersz IniFile::wlasnyWiersz(const QByteArray &linia) {
    Wiersz w;
    zastapWiersz(w, linia);
    return w;
}

void IniFile::zastapWiersz(Wiersz &w, const QByteArray &linia) {
    // A line written again takes the place of its earlier version.
    if (w.wlasny) {
        m_wlasne[w.poczatek] = linia;
    } else {
        w.poczatek = quint32(m_wlasne.size());
        m_wlasne.push_back(linia);
        w.wlasny = 1;
    }
    w.dlugosc = 0;
    w.rowna = rownaLinii(linia, m_utf8);
}

QString IniFile::zlozonyKlucz(const Wiersz &w) const {
    return zlozKlucz(doNul(dekoduj(bajty(w).first(w.rowna - 1))));
}

quint32 IniFile::skrotKlucza(const Wiersz &w) const {
    QByteArrayView ascii;
    if (kluczAscii(bajty(w).first(w.rowna - 1), ascii))
        return skrotAscii(ascii);
    return skrotTekstu(zlozonyKlucz(w));
}

bool IniFile::kluczRowny(const Wiersz &w, QStringView zlozony) const {
    QByteArrayView ascii;
    if (kluczAscii(bajty(w).first(w.rowna - 1), ascii)) {
        if (ascii.size() != zlozony.size())
            return false;
        for (qsizetype i = 0; i < ascii.size(); ++i) {
            if (zlozAscii(ascii[i]) != zlozony[i].unicode())
                return false;
        }
        return true;
    }
    return zlozonyKlucz(w) == zlozony;
}

bool IniFile::tenSamKlucz(const Wiersz &a, const Wiersz &b) const {
    QByteArrayView ka, kb;
    if (kluczAscii(bajty(a).first(a.rowna - 1), ka) &&
        kluczAscii(bajty(b).first(b.rowna - 1), kb)) {
        return ka.size() == kb.size() &&
               std::equal(ka.begin(), ka.end(), kb.begin(),
                          [](char x, char y) { return zlozAscii(x) == zlozAscii(y); });
    }
    return zlozonyKlucz(a) == zlozonyKlucz(b);
}

size_t IniFile::slotKlucza(const Sekcja &s, QStringView zlozony) const {
    const size_t n = s.sloty.size();
    if (n == 0)
        return size_t(-1);
    const quint32 skrot = skrotTekstu(zlozony);
    const quint16 znacznik = znacznikSkrotu(skrot);
    for (size_t i = slotSkrotu(skrot, n);; i = i + 1 == n ? 0 : i + 1) {
        const quint32 v = s.sloty[i];
        if (v == 0)
            return size_t(-1);
        if (v != kNagrobek && s.znaczniki[i] == znacznik) {
            const Wiersz &w = s.wiersze[v - 1];
            if (kluczRowny(w, zlozony))
                return i;
        }
    }
}

void IniFile::zbudujIndeks(Sekcja &s) const {
    s.sloty.clear();
    s.znaczniki.clear();
    s.zajetych = 0;
    for (Wiersz &w : s.wiersze)
        w.powtorzony = 0;
    for (size_t l = 0; l < s.wiersze.size(); ++l) {
        if (s.wiersze[l].czyKlucz() && !s.wiersze[l].usuniety)
            dodajDoIndeksu(s, l);
    }
}

void IniFile::dodajDoIndeksu(Sekcja &s, size_t wiersz) const {
    if ((s.zajetych + 1) * 4 > s.sloty.size() * 3) {
        // Grown by doubling, up to three quarters full: the table is sized by the distinct keys,
        // which a file of one key repeated a million times has few of. The keys go in again in
        // file order, so that their lines are read front to back, not at random.
        std::vector<bool> wIndeksie(s.wiersze.size());
        size_t zywych = 0;
        for (const quint32 v : s.sloty) {
            if (v != 0 && v != kNagrobek) {
                wIndeksie[v - 1] = true;
                ++zywych;
            }
        }
        const size_t n = std::max<size_t>(16, zywych * 4 >= s.sloty.size() ? s.sloty.size() * 2
                                                                           : s.sloty.size());
        // The old table goes before the new one comes: never both at once.
        std::vector<quint32>().swap(s.sloty);
        std::vector<quint16>().swap(s.znaczniki);
        s.sloty.assign(n, 0);
        s.znaczniki.assign(n, 0);
        s.zajetych = zywych;
        for (size_t l = 0; l < wIndeksie.size(); ++l) {
            if (!wIndeksie[l])
                continue;
            const quint32 skrot = skrotKlucza(s.wiersze[l]);
            size_t i = slotSkrotu(skrot, n);
            while (s.sloty[i] != 0)
                i = i + 1 == n ? 0 : i + 1;
            s.sloty[i] = quint32(l + 1);
            s.znaczniki[i] = znacznikSkrotu(skrot);
        }
    }
    const Wiersz &w = s.wiersze[wiersz];
    const quint32 skrot = skrotKlucza(w);
    const quint16 znacznik = znacznikSkrotu(skrot);
    const size_t n = s.sloty.size();
    size_t wolny = size_t(-1);
    for (size_t i = slotSkrotu(skrot, n);; i = i + 1 == n ? 0 : i + 1) {
        const quint32 v = s.sloty[i];
        if (v == kNagrobek) {
            if (wolny == size_t(-1))
                wolny = i;
            continue;
        }
        if (v == 0) {
            if (wolny == size_t(-1)) {
                wolny = i;
                ++s.zajetych;
            }
            s.sloty[wolny] = quint32(wiersz + 1);
            s.znaczniki[wolny] = znacznik;
            return;
        }
        if (s.znaczniki[i] != znacznik || v - 1 == wiersz)
            continue;
        Wiersz &pierwszy = s.wiersze[v - 1];
        if (tenSamKlucz(pierwszy, w)) {
            // The first line of a key stays the one that answers; a later one is found on its
            // deletion.
            if (v - 1 < wiersz) {
                pierwszy.powtorzony = 1;
            } else {
                s.sloty[i] = quint32(wiersz + 1);
                s.wiersze[wiersz].powtorzony = 1;
            }
            return;
        }
    }
}

void IniFile::wczytajBajty(const QByteArray &zawartosc) {
    m_wstep.clear();
    m_sekcje.clear();
    m_indeksSekcji.clear();
    m_wlasne.clear();
    // The lines are ranges of this buffer, which the file keeps for as long as it lives: neither
    // a project of megabytes of picture data nor one of millions of short lines is copied line
    // by line. Offsets are 32-bit: a larger file reads as empty.
    m_bufor = zawartosc.size() < qsizetype(std::numeric_limits<quint32>::max()) ? zawartosc
                                                                                : QByteArray();
    const QByteArrayView dane(m_bufor);
    qsizetype pozycja = 0;
    m_utf8 = dane.startsWith("\xEF\xBB\xBF");
    if (m_utf8)
        pozycja = 3;

    const auto zakres = [](qsizetype od, qsizetype dlugosc) {
        Wiersz w;
        w.poczatek = quint32(od);
        w.dlugosc = quint32(dlugosc);
        return w;
    };
    // Runs of lines that are not keys are kept as one entry, so that a file of millions of
    // blank or comment lines costs one entry.
    const auto dolacz = [](std::deque<Wiersz> &wiersze, qsizetype od, qsizetype dlugosc) {
        if (wiersze.empty() || wiersze.back().czyKlucz())
            return false;
        wiersze.back().dlugosc = quint32(od + dlugosc - wiersze.back().poczatek);
        return true;
    };
    while (pozycja < dane.size()) {
        qsizetype koniec = dane.indexOf('\n', pozycja);
        const qsizetype nastepny = koniec < 0 ? dane.size() : koniec + 1;
        if (koniec < 0)
            koniec = dane.size();
        qsizetype dlugosc = koniec - pozycja;
        if (dlugosc > 0 && dane[pozycja + dlugosc - 1] == '\r')
            --dlugosc;
        const qsizetype od = pozycja;
        const QByteArrayView linia = dane.sliced(od, dlugosc);
        pozycja = nastepny;

        const QByteArrayView przycieta = linia.trimmed();
        const qsizetype zamkniecie = przycieta.indexOf(']');
        if (przycieta.startsWith('[') && zamkniecie > 0 && m_sekcje.size() < size_t(kMaksSekcji)) {
            if (!m_sekcje.empty())
                zbudujIndeks(m_sekcje.back());
            Sekcja s;
            s.naglowek = zakres(od, dlugosc);
            s.nazwa = zlozKlucz(doNul(dekoduj(przycieta.sliced(1, zamkniecie - 1))));
            m_sekcje.push_back(std::move(s));
            if (!m_indeksSekcji.contains(m_sekcje.back().nazwa))
                m_indeksSekcji.insert(m_sekcje.back().nazwa, int(m_sekcje.size() - 1));
            continue;
        }
        if (m_sekcje.empty()) {
            if (m_wstep.empty())
                m_wstep.push_back(zakres(od, dlugosc));
            else
                m_wstep.back().dlugosc = quint32(od + dlugosc - m_wstep.back().poczatek);
            continue;
        }
        std::deque<Wiersz> &wiersze = m_sekcje.back().wiersze;
        const quint32 rowna = linia.contains('=') ? rownaLinii(linia, m_utf8) : 0;
        if (rowna == 0 && dolacz(wiersze, od, dlugosc))
            continue;
        Wiersz w = zakres(od, dlugosc);
        w.rowna = rowna;
        wiersze.push_back(w);
    }
    if (!m_sekcje.empty())
        zbudujIndeks(m_sekcje.back());
}

template <typename F> void IniFile::linieNaDysk(F &&pisz) const {
    // Lines of a UTF-8 file go back in code page 1250, so the file stays readable by the
    // Windows program.
    auto linia = [this, &pisz](QByteArrayView l, bool pierwsza) {
        const QByteArray surowy = QByteArray::fromRawData(l.data(), l.size());
        if (!m_utf8) {
            pisz(surowy);
        } else {
            // An entry is decoded as one text, which drops a byte-order mark only at its start.
            QStringDecoder utf8(QStringDecoder::Utf8,
                                pierwsza ? QStringDecoder::Flag::Stateless
                                         : QStringDecoder::Flag::Stateless |
                                               QStringDecoder::Flag::ConvertInitialBom);
            pisz(Kodowanie::naCp1250(QString(utf8.decode(surowy))));
        }
        pisz(QByteArrayLiteral("\r\n"));
    };
    auto wpis = [this, &linia](const Wiersz &w) { kazdaLinia(bajty(w), linia); };
    for (const auto &l : m_wstep)
        wpis(l);
    for (const auto &s : m_sekcje) {
        if (s.usunieta)
            continue;
        wpis(s.naglowek);
        for (const auto &w : s.wiersze) {
            if (!w.usuniety)
                wpis(w);
        }
    }
}

QByteArray IniFile::naBajty() const {
    qsizetype rozmiar = 0;
    linieNaDysk([&rozmiar](const QByteArray &b) { rozmiar += b.size(); });
    QByteArray wynik;
    wynik.reserve(rozmiar);
    linieNaDysk([&wynik](const QByteArray &b) { wynik.append(b); });
    return wynik;
}

QString BladZapisuPliku(const QString &sciezka, const QString &powod) {
    return QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, powod);
}

void IniFile::zapisz() const {
    if (m_sciezka.isEmpty())
        throw OrvelloBlad(BladZapisuPliku(m_sciezka, QStringLiteral("brak nazwy pliku")));
    // Line by line into a new file beside the old one, put in its place only when complete: no
    // copy of the whole content in memory, and the old file stays as it was on any failure. A
    // read-only file is refused, as Windows refuses it.
    ZapisAtomowy plik(m_sciezka);
    bool dobrze = plik.otworz();
    linieNaDysk([&](const QByteArray &b) { dobrze = dobrze && plik.write(b) == b.size(); });
    if (!dobrze || !plik.zatwierdz())
        throw OrvelloBlad(BladZapisuPliku(m_sciezka, plik.powod()));
}

const IniFile::Sekcja *IniFile::sekcja(const QString &nazwa) const {
    const auto it = m_indeksSekcji.constFind(zlozKlucz(nazwa));
    return it == m_indeksSekcji.constEnd() ? nullptr : &m_sekcje[size_t(*it)];
}

IniFile::Sekcja *IniFile::sekcja(const QString &nazwa) {
    return const_cast<Sekcja *>(std::as_const(*this).sekcja(nazwa));
}

const IniFile::Wiersz *IniFile::znajdz(const QString &sekcjaNazwa, const QString &klucz) const {
    const Sekcja *s = sekcja(sekcjaNazwa);
    if (!s)
        return nullptr;
    const size_t slot = slotKlucza(*s, zlozKlucz(klucz));
    if (slot == size_t(-1))
        return nullptr;
    return &s->wiersze[s->sloty[slot] - 1];
}

QString IniFile::wartoscWiersza(const Wiersz &w) const {
    QString wartosc = doNul(dekoduj(bajty(w).sliced(w.rowna))).trimmed();
    if (wartosc.size() > MaksDlugoscWartosci)
        wartosc.truncate(MaksDlugoscWartosci);
    return wartosc;
}

QByteArrayView IniFile::czytajSurowe(const QString &s, const QString &klucz) const {
    const Wiersz *w = znajdz(s, klucz);
    if (!w)
        return {};
    QByteArrayView wartosc = bajty(*w).sliced(w->rowna);
    const qsizetype nul = wartosc.indexOf('\0');
    if (nul >= 0)
        wartosc.truncate(nul);
    wartosc = wartosc.trimmed();
    return wartosc.first(std::min<qsizetype>(wartosc.size(), MaksDlugoscWartosci));
}

void IniFile::zapiszSurowe(const QString &nazwaSekcji, const QString &klucz,
                           QByteArrayView wartosc) {
    // Only for texts of ASCII bytes without line breaks, which read the same in every encoding.
    const QString czystyKlucz = bezKoncowLinii(klucz).trimmed();
    if (czystyKlucz.isEmpty())
        return;
    Sekcja &s = sekcjaDoZapisu(nazwaSekcji);
    QByteArray linia = m_utf8 ? czystyKlucz.toUtf8() : Kodowanie::naCp1250(czystyKlucz);
    linia.reserve(linia.size() + 1 + wartosc.size());
    linia.append('=').append(wartosc);
    const size_t slot = slotKlucza(s, zlozKlucz(czystyKlucz));
    if (slot != size_t(-1)) {
        zastapWiersz(s.wiersze[s.sloty[slot] - 1], linia);
        return;
    }
    wstawNaKoncu(s, linia);
}

bool IniFile::czySekcja(const QString &nazwa) const {
    return sekcja(nazwa) != nullptr;
}

bool IniFile::czyKlucz(const QString &s, const QString &klucz) const {
    return znajdz(s, klucz) != nullptr;
}

QString IniFile::nazwaKlucza(const Wiersz &w) const {
    return doNul(dekoduj(bajty(w).first(w.rowna - 1))).trimmed();
}

QStringList IniFile::klucze(const QString &nazwa) const {
    QStringList wynik;
    dlaKluczy(nazwa, [&wynik](const QString &k) { wynik.append(k); });
    return wynik;
}

void IniFile::dlaKluczy(const QString &nazwa, const std::function<void(const QString &)> &f) const {
    const Sekcja *s = sekcja(nazwa);
    if (!s)
        return;
    for (const auto &w : s->wiersze) {
        if (!w.usuniety && w.czyKlucz())
            f(nazwaKlucza(w));
    }
}

QList<QPair<QString, QString>> IniFile::wartosci(const QString &nazwa) const {
    QList<QPair<QString, QString>> wynik;
    const Sekcja *s = sekcja(nazwa);
    if (!s)
        return wynik;
    for (size_t i = 0; i < s->wiersze.size(); ++i) {
        const Wiersz &w = s->wiersze[i];
        if (w.usuniety || !w.czyKlucz())
            continue;
        const size_t slot = slotKlucza(*s, zlozonyKlucz(w));
        if (slot == size_t(-1) || s->sloty[slot] != i + 1)
            continue;
        wynik.append({nazwaKlucza(w), wartoscWiersza(w)});
    }
    return wynik;
}

QList<QPair<QString, QString>> IniFile::wszystkieWiersze(const QString &nazwa) const {
    QList<QPair<QString, QString>> wynik;
    const Sekcja *s = sekcja(nazwa);
    if (!s)
        return wynik;
    for (const auto &w : s->wiersze) {
        if (!w.usuniety && w.czyKlucz())
            wynik.append({nazwaKlucza(w), wartoscWiersza(w)});
    }
    return wynik;
}

QString IniFile::czytajTekst(const QString &s, const QString &klucz,
                             const QString &domyslny) const {
    const Wiersz *w = znajdz(s, klucz);
    return w ? wartoscWiersza(*w) : domyslny;
}

int IniFile::czytajInt(const QString &s, const QString &klucz, int domyslny) const {
    const Wiersz *w = znajdz(s, klucz);
    int v = domyslny;
    if (w && Liczby::naCalkowita(wartoscWiersza(*w), v))
        return v;
    return domyslny;
}

bool IniFile::czytajBool(const QString &s, const QString &klucz, bool domyslny) const {
    return czytajInt(s, klucz, domyslny ? 1 : 0) != 0;
}

double IniFile::czytajReal(const QString &s, const QString &klucz, double domyslny) const {
    const Wiersz *w = znajdz(s, klucz);
    double v = domyslny;
    if (w && Liczby::naRzeczywista(wartoscWiersza(*w), v))
        return v;
    return domyslny;
}

void IniFile::zindeksujSekcje(Sekcja &s) {
    if (s.usunietych > 0) {
        std::erase_if(s.wiersze, [](const Wiersz &w) { return w.usuniety; });
        s.usunietych = 0;
    }
    zbudujIndeks(s);
}

size_t IniFile::oddzielPusteNaKoncu(Sekcja &s, size_t blok) {
    // A block of other lines may end in blank lines; they move to an entry of their own after it.
    const QByteArrayView b = bajty(s.wiersze[blok]);
    qsizetype koniecTresci = b.size();
    while (koniecTresci > 0) {
        const qsizetype poczatekLinii = b.lastIndexOf('\n', koniecTresci - 1);
        const qsizetype od = poczatekLinii < 0 ? 0 : poczatekLinii + 1;
        if (poczatekLinii < 0 || !czyPusty(b.sliced(od, koniecTresci - od)))
            break;
        koniecTresci = poczatekLinii;
    }
    if (koniecTresci == b.size())
        return blok;
    // The content keeps its lines up to the line end before the blank ones.
    const qsizetype bezCR =
        koniecTresci > 0 && b[koniecTresci - 1] == '\r' ? koniecTresci - 1 : koniecTresci;
    Wiersz ogon;
    if (s.wiersze[blok].wlasny) {
        const QByteArray calosc = m_wlasne[s.wiersze[blok].poczatek];
        ogon = wlasnyWiersz(calosc.sliced(koniecTresci + 1));
        zastapWiersz(s.wiersze[blok], calosc.first(bezCR));
    } else {
        Wiersz &w = s.wiersze[blok];
        ogon.poczatek = w.poczatek + quint32(koniecTresci + 1);
        ogon.dlugosc = w.dlugosc - quint32(koniecTresci + 1);
        w.dlugosc = quint32(bezCR);
    }
    s.wiersze.insert(s.wiersze.begin() + qsizetype(blok + 1), ogon);
    return blok;
}

QByteArray IniFile::liniaKlucza(const QString &klucz, const QString &wartosc) const {
    const QString linia = klucz + u'=' + bezKoncowLinii(wartosc);
    return m_utf8 ? linia.toUtf8() : Kodowanie::naCp1250(linia);
}

IniFile::Sekcja &IniFile::sekcjaDoZapisu(const QString &nazwaSekcji) {
    if (Sekcja *s = sekcja(nazwaSekcji))
        return *s;
    Sekcja nowa;
    const QString nazwa = bezKoncowLinii(nazwaSekcji).trimmed();
    nowa.naglowek = wlasnyWiersz(m_utf8 ? (u'[' + nazwa + u']').toUtf8()
                                        : Kodowanie::naCp1250(u'[' + nazwa + u']'));
    nowa.naglowek.rowna = 0;
    nowa.nazwa = zlozKlucz(nazwa);
    m_sekcje.push_back(std::move(nowa));
    m_indeksSekcji.insert(m_sekcje.back().nazwa, int(m_sekcje.size() - 1));
    return m_sekcje.back();
}

void IniFile::wstawNaKoncu(Sekcja &s, const QByteArray &linia) {
    if (s.usunietych > 0)
        zindeksujSekcje(s);
    // After the last line of the section that is not blank.
    size_t gdzie = s.wiersze.size();
    while (gdzie > 0 && czyPusty(bajty(s.wiersze[gdzie - 1])))
        --gdzie;
    if (gdzie > 0 && !s.wiersze[gdzie - 1].czyKlucz())
        gdzie = oddzielPusteNaKoncu(s, gdzie - 1) + 1;
    // Only blank lines follow the insertion point, so no key's position moves.
    s.wiersze.insert(s.wiersze.begin() + qsizetype(gdzie), wlasnyWiersz(linia));
    if (s.wiersze[gdzie].czyKlucz())
        dodajDoIndeksu(s, gdzie);
}

void IniFile::zapiszTekst(const QString &nazwaSekcji, const QString &klucz,
                          const QString &wartosc) {
    const QString czystyKlucz = bezKoncowLinii(klucz).trimmed();
    if (czystyKlucz.isEmpty())
        return;
    Sekcja &s = sekcjaDoZapisu(nazwaSekcji);
    const size_t slot = slotKlucza(s, zlozKlucz(czystyKlucz));
    if (slot != size_t(-1)) {
        Wiersz &w = s.wiersze[s.sloty[slot] - 1];
        // An unchanged value keeps its line as it was, spacing and all.
        if (dekoduj(bajty(w).sliced(w.rowna)).trimmed() != bezKoncowLinii(wartosc).trimmed())
            zastapWiersz(w, liniaKlucza(czystyKlucz, wartosc));
        return;
    }
    wstawNaKoncu(s, liniaKlucza(czystyKlucz, wartosc));
}

void IniFile::dopiszTekst(const QString &nazwaSekcji, const QString &klucz,
                          const QString &wartosc) {
    const QString czystyKlucz = bezKoncowLinii(klucz).trimmed();
    if (czystyKlucz.isEmpty())
        return;
    wstawNaKoncu(sekcjaDoZapisu(nazwaSekcji), liniaKlucza(czystyKlucz, wartosc));
}

void IniFile::zapiszInt(const QString &s, const QString &klucz, int wartosc) {
    zapiszTekst(s, klucz, QString::number(wartosc));
}

void IniFile::zapiszBool(const QString &s, const QString &klucz, bool wartosc) {
    zapiszTekst(s, klucz, wartosc ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::zapiszReal(const QString &s, const QString &klucz, double wartosc) {
    // The Windows program writes the regional separator and reads back only "," or ".": a locale
    // with any other decimal sign (Arabic, Persian) gets the point, which both programs read.
    const QChar separator =
        QLocale().decimalPoint() == QLatin1String(",") ? QLatin1Char(',') : QLatin1Char('.');
    zapiszTekst(s, klucz, Liczby::rzeczywistaTekst(wartosc, separator));
}

void IniFile::usunKlucz(const QString &nazwaSekcji, const QString &klucz) {
    Sekcja *s = sekcja(nazwaSekcji);
    if (!s)
        return;
    const size_t slot = slotKlucza(*s, zlozKlucz(klucz));
    if (slot == size_t(-1))
        return;
    const size_t l = s->sloty[slot] - 1;
    Wiersz &w = s->wiersze[l];
    w.usuniety = 1;
    ++s->usunietych;
    s->sloty[slot] = kNagrobek;
    if (!w.powtorzony)
        return;
    // The next line of the same key takes the first one's place.
    for (size_t j = l + 1; j < s->wiersze.size(); ++j) {
        Wiersz &nastepny = s->wiersze[j];
        if (nastepny.czyKlucz() && !nastepny.usuniety && tenSamKlucz(nastepny, w)) {
            s->sloty[slot] = quint32(j + 1);
            nastepny.powtorzony = 1; // perhaps not, which costs only a search
            return;
        }
    }
}

void IniFile::ustawIndeksSekcji(const QString &nazwa) {
    m_indeksSekcji.remove(nazwa);
    for (int i = 0; i < int(m_sekcje.size()); ++i) {
        if (!m_sekcje[size_t(i)].usunieta && m_sekcje[size_t(i)].nazwa == nazwa) {
            m_indeksSekcji.insert(nazwa, i);
            return;
        }
    }
}

void IniFile::wyczyscSekcje(const QString &nazwa) {
    Sekcja *s = sekcja(nazwa);
    if (!s)
        return;
    for (auto &w : s->wiersze) {
        if (w.czyKlucz() && !w.usuniety) {
            w.usuniety = 1;
            ++s->usunietych;
        }
    }
    s->sloty.clear();
    s->znaczniki.clear();
    s->zajetych = 0;
}

void IniFile::usunSekcje(const QString &nazwa) {
    Sekcja *s = sekcja(nazwa);
    if (!s)
        return;
    s->usunieta = true;
    s->wiersze.clear();
    s->sloty.clear();
    s->znaczniki.clear();
    s->zajetych = 0;
    ustawIndeksSekcji(s->nazwa);
}
