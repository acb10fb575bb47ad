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

const QString kBladZapisu = QStringLiteral("Unable to write to %1");

} // namespace

IniFile::IniFile(const QString &sciezka) : m_sciezka(sciezka) {
    QFile plik(sciezka);
    if (!sciezka.isEmpty() && plik.open(QIODevice::ReadOnly))
        wczytajBajty(plik.readAll());
}

QString IniFile::dekoduj(QByteArrayView bajty) const {
    if (m_utf8)
        return QString::fromUtf8(bajty);
    return Kodowanie::zCp1250(bajty);
}

IniFile::Wiersz IniFile::zrobWiersz(const QByteArray &surowy) const {
    Wiersz w;
    w.surowy = surowy;
    const QByteArrayView przyciety = QByteArrayView(surowy).trimmed();
    if (przyciety.startsWith(';') || przyciety.startsWith('#'))
        return w;
    const qsizetype rowna = surowy.indexOf('=');
    if (rowna < 0)
        return w;
    const QString klucz = zlozKlucz(doNul(dekoduj(QByteArrayView(surowy).first(rowna))));
    if (klucz.isEmpty())
        return w;
    w.klucz = klucz;
    w.poczatekWartosci = int(rowna + 1);
    return w;
}

void IniFile::wczytajBajty(const QByteArray &zawartosc) {
    m_wstep.clear();
    m_sekcje.clear();
    m_indeksSekcji.clear();
    // The lines are views into this buffer, which the file keeps for as long as it lives: a
    // project of megabytes of picture data is not copied line by line.
    m_bufor = zawartosc;
    const auto widok = [](QByteArrayView v) { return QByteArray::fromRawData(v.data(), v.size()); };

    QByteArrayView dane(m_bufor);
    if (dane.startsWith("\xEF\xBB\xBF")) {
        dane = dane.sliced(3);
        m_utf8 = true;
    } else {
        m_utf8 = false;
    }

    qsizetype pozycja = 0;
    while (pozycja < dane.size()) {
        qsizetype koniec = dane.indexOf('\n', pozycja);
        const qsizetype nastepny = koniec < 0 ? dane.size() : koniec + 1;
        if (koniec < 0)
            koniec = dane.size();
        qsizetype dlugosc = koniec - pozycja;
        if (dlugosc > 0 && dane[pozycja + dlugosc - 1] == '\r')
            --dlugosc;
        const QByteArrayView linia = dane.sliced(pozycja, dlugosc);
        pozycja = nastepny;

        const QByteArrayView przycieta = linia.trimmed();
        const qsizetype zamkniecie = przycieta.indexOf(']');
        if (przycieta.startsWith('[') && zamkniecie > 0) {
            Sekcja s;
            s.naglowek = widok(linia);
            s.nazwa = zlozKlucz(doNul(dekoduj(przycieta.sliced(1, zamkniecie - 1))));
            m_sekcje.push_back(std::move(s));
            if (!m_indeksSekcji.contains(m_sekcje.back().nazwa))
                m_indeksSekcji.insert(m_sekcje.back().nazwa, int(m_sekcje.size() - 1));
            continue;
        }
        // Runs of lines that are not keys are kept as one block, so that a file of millions of
        // blank or comment lines costs one entry.
        if (m_sekcje.empty()) {
            if (m_wstep.empty())
                m_wstep.push_back(widok(linia));
            else
                m_wstep.back().append("\r\n").append(linia);
            continue;
        }
        Sekcja &s = m_sekcje.back();
        const bool mozeKlucz = linia.contains('=');
        if (!mozeKlucz && !s.wiersze.empty() && s.wiersze.back().klucz.isEmpty()) {
            s.wiersze.back().surowy.append("\r\n").append(linia);
            continue;
        }
        Wiersz w = zrobWiersz(widok(linia));
        if (w.klucz.isEmpty() && !s.wiersze.empty() && s.wiersze.back().klucz.isEmpty()) {
            s.wiersze.back().surowy.append("\r\n").append(linia);
            continue;
        }
        s.wiersze.push_back(std::move(w));
        if (!s.wiersze.back().klucz.isEmpty())
            s.indeks[s.wiersze.back().klucz].push_back(int(s.wiersze.size() - 1));
    }
}

template <typename F> void IniFile::linieNaDysk(F &&pisz) const {
    // Lines of a UTF-8 file go back in code page 1250, so the file stays readable by the
    // Windows program.
    auto linia = [this, &pisz](const QByteArray &surowy) {
        pisz(m_utf8 ? Kodowanie::naCp1250(QString::fromUtf8(surowy)) : surowy);
        pisz(QByteArrayLiteral("\r\n"));
    };
    for (const auto &l : m_wstep)
        linia(l);
    for (const auto &s : m_sekcje) {
        if (s.usunieta)
            continue;
        linia(s.naglowek);
        for (const auto &w : s.wiersze) {
            if (!w.usuniety)
                linia(w.surowy);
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

void IniFile::zapisz() const {
    const QString blad = kBladZapisu.arg(m_sciezka);
    if (m_sciezka.isEmpty())
        throw OrvelloBlad(blad);
    // Line by line into a new file beside the old one, put in its place only when complete: no
    // copy of the whole content in memory, and the old file stays as it was on any failure. A
    // read-only file is refused, as Windows refuses it.
    ZapisAtomowy plik(m_sciezka);
    bool dobrze = plik.otworz();
    linieNaDysk([&](const QByteArray &b) { dobrze = dobrze && plik.write(b) == b.size(); });
    if (!dobrze || !plik.zatwierdz())
        throw OrvelloBlad(blad + QStringLiteral(": ") + plik.powod());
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
    const auto it = s->indeks.constFind(zlozKlucz(klucz));
    if (it == s->indeks.constEnd() || it->empty())
        return nullptr;
    return &s->wiersze[size_t(it->front())];
}

QString IniFile::wartoscWiersza(const Wiersz &w) const {
    QString wartosc = doNul(dekoduj(QByteArrayView(w.surowy).sliced(w.poczatekWartosci))).trimmed();
    if (wartosc.size() > MaksDlugoscWartosci)
        wartosc.truncate(MaksDlugoscWartosci);
    return wartosc;
}

QByteArrayView IniFile::czytajSurowe(const QString &s, const QString &klucz) const {
    const Wiersz *w = znajdz(s, klucz);
    if (!w)
        return {};
    QByteArrayView wartosc = QByteArrayView(w->surowy).sliced(w->poczatekWartosci);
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
    const QString zlozony = zlozKlucz(czystyKlucz);
    QByteArray linia = m_utf8 ? czystyKlucz.toUtf8() : Kodowanie::naCp1250(czystyKlucz);
    linia.reserve(linia.size() + 1 + wartosc.size());
    linia.append('=').append(wartosc);
    const auto it = s.indeks.constFind(zlozony);
    if (it != s.indeks.constEnd() && !it->empty()) {
        s.wiersze[size_t(it->front())] = zrobWiersz(linia);
        return;
    }
    wstawNaKoncu(s, zlozony, linia);
}

bool IniFile::czySekcja(const QString &nazwa) const {
    return sekcja(nazwa) != nullptr;
}

bool IniFile::czyKlucz(const QString &s, const QString &klucz) const {
    return znajdz(s, klucz) != nullptr;
}

QString IniFile::nazwaKlucza(const Wiersz &w) const {
    return doNul(dekoduj(QByteArrayView(w.surowy).first(w.poczatekWartosci - 1))).trimmed();
}

QStringList IniFile::klucze(const QString &nazwa) const {
    QStringList wynik;
    const Sekcja *s = sekcja(nazwa);
    if (!s)
        return wynik;
    for (const auto &w : s->wiersze) {
        if (!w.usuniety && !w.klucz.isEmpty())
            wynik.append(nazwaKlucza(w));
    }
    return wynik;
}

QList<QPair<QString, QString>> IniFile::wartosci(const QString &nazwa) const {
    QList<QPair<QString, QString>> wynik;
    const Sekcja *s = sekcja(nazwa);
    if (!s)
        return wynik;
    for (int i = 0; i < int(s->wiersze.size()); ++i) {
        const Wiersz &w = s->wiersze[size_t(i)];
        if (w.usuniety || w.klucz.isEmpty())
            continue;
        const auto pierwszy = s->indeks.constFind(w.klucz);
        if (pierwszy == s->indeks.constEnd() || pierwszy->front() != i)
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
        if (!w.usuniety && !w.klucz.isEmpty())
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
    s.indeks.clear();
    for (int i = 0; i < int(s.wiersze.size()); ++i) {
        if (!s.wiersze[size_t(i)].klucz.isEmpty())
            s.indeks[s.wiersze[size_t(i)].klucz].push_back(i);
    }
}

size_t IniFile::oddzielPusteNaKoncu(Sekcja &s, size_t blok) {
    // A block of other lines may end in blank lines; they move to an entry of their own after it.
    QByteArray &surowy = s.wiersze[blok].surowy;
    qsizetype koniecTresci = surowy.size();
    while (koniecTresci > 0) {
        const qsizetype poczatekLinii = surowy.lastIndexOf("\r\n", koniecTresci - 1);
        const qsizetype od = poczatekLinii < 0 ? 0 : poczatekLinii + 2;
        if (poczatekLinii < 0 || !czyPusty(QByteArrayView(surowy).sliced(od, koniecTresci - od)))
            break;
        koniecTresci = poczatekLinii;
    }
    if (koniecTresci == surowy.size())
        return blok;
    Wiersz ogon;
    ogon.surowy = surowy.sliced(koniecTresci + 2);
    surowy.truncate(koniecTresci);
    s.wiersze.insert(s.wiersze.begin() + qsizetype(blok + 1), std::move(ogon));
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
    nowa.naglowek =
        m_utf8 ? (u'[' + nazwa + u']').toUtf8() : Kodowanie::naCp1250(u'[' + nazwa + u']');
    nowa.nazwa = zlozKlucz(nazwa);
    m_sekcje.push_back(std::move(nowa));
    m_indeksSekcji.insert(m_sekcje.back().nazwa, int(m_sekcje.size() - 1));
    return m_sekcje.back();
}

void IniFile::wstawNaKoncu(Sekcja &s, const QString &zlozonyKlucz, const QByteArray &linia) {
    if (s.usunietych > 0)
        zindeksujSekcje(s);
    // After the last line of the section that is not blank.
    size_t gdzie = s.wiersze.size();
    while (gdzie > 0 && czyPusty(s.wiersze[gdzie - 1].surowy))
        --gdzie;
    if (gdzie > 0 && s.wiersze[gdzie - 1].klucz.isEmpty())
        gdzie = oddzielPusteNaKoncu(s, gdzie - 1) + 1;
    // Only blank lines follow the insertion point, so no key's position moves.
    s.wiersze.insert(s.wiersze.begin() + qsizetype(gdzie), zrobWiersz(linia));
    s.indeks[zlozonyKlucz].push_back(int(gdzie));
}

void IniFile::zapiszTekst(const QString &nazwaSekcji, const QString &klucz,
                          const QString &wartosc) {
    const QString czystyKlucz = bezKoncowLinii(klucz).trimmed();
    if (czystyKlucz.isEmpty())
        return;
    Sekcja &s = sekcjaDoZapisu(nazwaSekcji);
    const QString zlozony = zlozKlucz(czystyKlucz);
    const auto it = s.indeks.constFind(zlozony);
    if (it != s.indeks.constEnd() && !it->empty()) {
        Wiersz &w = s.wiersze[size_t(it->front())];
        // An unchanged value keeps its line as it was, spacing and all.
        if (dekoduj(QByteArrayView(w.surowy).sliced(w.poczatekWartosci)).trimmed() !=
            bezKoncowLinii(wartosc).trimmed())
            w = zrobWiersz(liniaKlucza(czystyKlucz, wartosc));
        return;
    }
    wstawNaKoncu(s, zlozony, liniaKlucza(czystyKlucz, wartosc));
}

void IniFile::dopiszTekst(const QString &nazwaSekcji, const QString &klucz,
                          const QString &wartosc) {
    const QString czystyKlucz = bezKoncowLinii(klucz).trimmed();
    if (czystyKlucz.isEmpty())
        return;
    wstawNaKoncu(sekcjaDoZapisu(nazwaSekcji), zlozKlucz(czystyKlucz),
                 liniaKlucza(czystyKlucz, wartosc));
}

void IniFile::zapiszInt(const QString &s, const QString &klucz, int wartosc) {
    zapiszTekst(s, klucz, QString::number(wartosc));
}

void IniFile::zapiszBool(const QString &s, const QString &klucz, bool wartosc) {
    zapiszTekst(s, klucz, wartosc ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::zapiszReal(const QString &s, const QString &klucz, double wartosc) {
    zapiszTekst(s, klucz,
                Liczby::rzeczywistaTekst(wartosc, QLocale::system().decimalPoint().front()));
}

void IniFile::usunKlucz(const QString &nazwaSekcji, const QString &klucz) {
    Sekcja *s = sekcja(nazwaSekcji);
    if (!s)
        return;
    const auto it = s->indeks.find(zlozKlucz(klucz));
    if (it == s->indeks.end() || it->empty())
        return;
    s->wiersze[size_t(it->front())].usuniety = true;
    ++s->usunietych;
    it->erase(it->begin());
    if (it->empty())
        s->indeks.erase(it);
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
        if (!w.klucz.isEmpty() && !w.usuniety) {
            w.usuniety = true;
            ++s->usunietych;
        }
    }
    s->indeks.clear();
}

void IniFile::usunSekcje(const QString &nazwa) {
    Sekcja *s = sekcja(nazwa);
    if (!s)
        return;
    s->usunieta = true;
    s->wiersze.clear();
    s->indeks.clear();
    ustawIndeksSekcji(s->nazwa);
}
