#include "formulaxls.h"

#include "shell/blad.h"

#include <QList>
#include <QtEndian>
#include <cmath>
#include <string_view>

namespace {

// Token ids, value class where a class applies.
enum : quint8 {
    tAdd = 0x03,
    tSub = 0x04,
    tMul = 0x05,
    tDiv = 0x06,
    tPower = 0x07,
    tConcat = 0x08,
    tLt = 0x09,
    tLe = 0x0A,
    tEq = 0x0B,
    tGe = 0x0C,
    tGt = 0x0D,
    tNe = 0x0E,
    tUplus = 0x12,
    tUminus = 0x13,
    tPercent = 0x14,
    tParen = 0x15,
    tStr = 0x17,
    tAttr = 0x19,
    tBool = 0x1D,
    tInt = 0x1E,
    tNum = 0x1F,
    tFuncV = 0x41,
    tFuncVarV = 0x42,
    tRefV = 0x44,
    tAreaV = 0x45,
    kKlasaR = 0x20, // subtracted from a value-class id for a reference argument
};

struct Operator {
    int poziom; // 0 binds loosest
    std::u16string_view znak;
    quint8 token;
};
// Comparisons, "&", "+ -", "* /", "^"; within a level the longer signs come first.
constexpr int kPoziomow = 5;
constexpr Operator kOperatory[] = {
    {0, u"<>", tNe}, {0, u"<=", tLe}, {0, u">=", tGe},    {0, u"<", tLt},
    {0, u">", tGt},  {0, u"=", tEq},  {1, u"&", tConcat}, {2, u"+", tAdd},
    {2, u"-", tSub}, {3, u"*", tMul}, {3, u"/", tDiv},    {4, u"^", tPower},
};

struct Funkcja {
    const char *nazwa;
    quint16 numer;
    int min, max;
    bool referencje; // takes references (SUM(A1:A3)), so its reference arguments stay references
};

constexpr Funkcja kFunkcje[] = {
    {"IF", 1, 2, 3, false},      {"PI", 19, 0, 0, false},   {"SUM", 4, 1, 30, true},
    {"AVERAGE", 5, 1, 30, true}, {"MIN", 6, 1, 30, true},   {"MAX", 7, 1, 30, true},
    {"ABS", 24, 1, 1, false},    {"SQRT", 20, 1, 1, false}, {"ROUND", 27, 2, 2, false},
};

void dopisz16(QByteArray &b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

class Parser {
public:
    explicit Parser(const QString &tekst) : m_t(tekst) {}

    QByteArray calosc() {
        if (!m_t.startsWith(u'='))
            blad();
        m_i = 1;
        QByteArray b = wyrazenie(false);
        pomin();
        if (m_i != m_t.size())
            blad();
        return b;
    }

private:
    [[noreturn]] void blad() const {
        throw OrvelloBlad(QStringLiteral("Nie można zapisać formuły „%1”.").arg(m_t));
    }
    void pomin() {
        while (m_i < m_t.size() && m_t[m_i] == u' ')
            ++m_i;
    }
    bool jest(QStringView s) {
        pomin();
        if (QStringView(m_t).mid(m_i).startsWith(s)) {
            m_i += s.size();
            return true;
        }
        return false;
    }

    // The binary operators, each level binding tighter than the one before it.
    QByteArray dwuargumentowe(int poziom, bool ref) {
        if (poziom == kPoziomow)
            return procent(ref);
        QByteArray b = dwuargumentowe(poziom + 1, ref);
        for (;;) {
            const Operator *op = nullptr;
            for (const Operator &o : kOperatory)
                if (o.poziom == poziom && jest(o.znak)) {
                    op = &o;
                    break;
                }
            if (!op)
                return b;
            b += dwuargumentowe(poziom + 1, ref);
            b.append(char(op->token));
        }
    }
    QByteArray wyrazenie(bool ref) { return dwuargumentowe(0, ref); }
    QByteArray procent(bool ref) {
        QByteArray b = znak(ref);
        while (jest(u"%"))
            b.append(char(tPercent));
        return b;
    }
    QByteArray znak(bool ref) {
        if (jest(u"-")) {
            QByteArray b = znak(ref);
            b.append(char(tUminus));
            return b;
        }
        if (jest(u"+")) {
            QByteArray b = znak(ref);
            b.append(char(tUplus));
            return b;
        }
        return czynnik(ref);
    }

    QByteArray czynnik(bool ref) {
        pomin();
        if (m_i >= m_t.size())
            blad();
        const QChar c = m_t[m_i];
        if (c == u'(') {
            ++m_i;
            QByteArray b = wyrazenie(ref);
            if (!jest(u")"))
                blad();
            b.append(char(tParen));
            return b;
        }
        if (c == u'"')
            return napis();
        if (c.isDigit() || c == u'.')
            return liczba();
        if (c == u'$' || c.isLetter())
            return nazwa(ref);
        blad();
    }

    QByteArray napis() {
        ++m_i;
        QString s;
        for (;;) {
            if (m_i >= m_t.size())
                blad();
            if (m_t[m_i] == u'"') {
                if (m_i + 1 < m_t.size() && m_t[m_i + 1] == u'"') {
                    s += u'"';
                    m_i += 2;
                    continue;
                }
                ++m_i;
                break;
            }
            s += m_t[m_i++];
        }
        if (s.size() > 255)
            blad();
        QByteArray b;
        b.append(char(tStr));
        b.append(char(s.size()));
        b.append(char(1)); // UTF-16
        for (QChar z : s)
            dopisz16(b, z.unicode());
        return b;
    }

    QByteArray liczba() {
        const qsizetype start = m_i;
        while (m_i < m_t.size() && (m_t[m_i].isDigit() || m_t[m_i] == u'.'))
            ++m_i;
        if (m_i < m_t.size() && (m_t[m_i] == u'E' || m_t[m_i] == u'e')) {
            ++m_i;
            if (m_i < m_t.size() && (m_t[m_i] == u'+' || m_t[m_i] == u'-'))
                ++m_i;
            while (m_i < m_t.size() && m_t[m_i].isDigit())
                ++m_i;
        }
        bool ok = false;
        const QString tekst = m_t.mid(start, m_i - start);
        const double v = tekst.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            blad();
        QByteArray b;
        const bool calkowita = !tekst.contains(u'.') && !tekst.contains(u'e', Qt::CaseInsensitive);
        if (calkowita && v <= 65535) {
            b.append(char(tInt));
            dopisz16(b, quint16(v));
        } else {
            b.append(char(tNum));
            char bajty[8];
            qToLittleEndian(v, bajty);
            b.append(bajty, 8);
        }
        return b;
    }

    QByteArray nazwa(bool ref) {
        const qsizetype start = m_i;
        while (m_i < m_t.size() && (m_t[m_i].isLetterOrNumber() || m_t[m_i] == u'$' ||
                                    m_t[m_i] == u'.' || m_t[m_i] == u'_'))
            ++m_i;
        const QString slowo = m_t.mid(start, m_i - start).toUpper();
        pomin();
        if (m_i < m_t.size() && m_t[m_i] == u'(') {
            ++m_i;
            return funkcja(slowo);
        }
        if (slowo == u"TRUE" || slowo == u"FALSE") {
            QByteArray b;
            b.append(char(tBool));
            b.append(char(slowo == u"TRUE" ? 1 : 0));
            return b;
        }
        AdresKomorki a;
        if (!CzytajAdres(slowo, a))
            blad();
        if (m_i < m_t.size() && m_t[m_i] == u':') {
            ++m_i;
            const qsizetype s2 = m_i;
            while (m_i < m_t.size() && (m_t[m_i].isLetterOrNumber() || m_t[m_i] == u'$'))
                ++m_i;
            AdresKomorki a2;
            if (!CzytajAdres(m_t.mid(s2, m_i - s2).toUpper(), a2))
                blad();
            QByteArray b;
            b.append(char(ref ? tAreaV - kKlasaR : tAreaV));
            dopisz16(b, quint16(a.wiersz));
            dopisz16(b, quint16(a2.wiersz));
            dopisz16(b, kolumna(a));
            dopisz16(b, kolumna(a2));
            return b;
        }
        QByteArray b;
        b.append(char(ref ? tRefV - kKlasaR : tRefV));
        dopisz16(b, quint16(a.wiersz));
        dopisz16(b, kolumna(a));
        return b;
    }
    static quint16 kolumna(const AdresKomorki &a) {
        return quint16(a.kolumna | (a.kolumnaWzgledna ? 0x4000 : 0) |
                       (a.wierszWzgledny ? 0x8000 : 0));
    }

    QByteArray funkcja(const QString &slowo) {
        const Funkcja *f = nullptr;
        for (const Funkcja &k : kFunkcje)
            if (slowo == QLatin1String(k.nazwa))
                f = &k;
        if (!f)
            blad();
        QList<QByteArray> argumenty;
        if (!jest(u")")) {
            do {
                argumenty << wyrazenie(f->referencje);
            } while (jest(u","));
            if (!jest(u")"))
                blad();
        }
        const int n = int(argumenty.size());
        if (n < f->min || n > f->max)
            blad();
        QByteArray b;
        if (f->numer == 1) {
            // IF as spreadsheets store it: jumps over the branch not taken.
            const QByteArray &tak = argumenty[1];
            const QByteArray nie = n == 3 ? argumenty[2] : QByteArray();
            b += argumenty[0];
            b += atrybut(0x02, quint16(tak.size() + 4));
            b += tak;
            if (n == 3) {
                b += atrybut(0x08, quint16(nie.size() + 4 + 4 - 1));
                b += nie;
            }
            b += atrybut(0x08, 3);
        } else {
            for (const QByteArray &a : argumenty)
                b += a;
        }
        if (f->min == f->max) {
            b.append(char(tFuncV));
        } else {
            b.append(char(tFuncVarV));
            b.append(char(n));
        }
        dopisz16(b, f->numer);
        return b;
    }
    static QByteArray atrybut(quint8 typ, quint16 dane) {
        QByteArray b;
        b.append(char(tAttr));
        b.append(char(typ));
        dopisz16(b, dane);
        return b;
    }

    const QString &m_t;
    qsizetype m_i = 0;
};

} // namespace

QByteArray KompilujFormule(const QString &formula) {
    QByteArray b = Parser(formula).calosc();
    if (b.size() > 1800) // well inside one record
        throw OrvelloBlad(QStringLiteral("Formuła „%1” jest za długa.").arg(formula));
    return b;
}

bool CzytajAdres(const QString &tekst, AdresKomorki &adres) {
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    adres = {};
    if (i < n && tekst[i] == u'$') {
        adres.kolumnaWzgledna = false;
        ++i;
    }
    int kolumna = 0;
    int litery = 0;
    while (i < n && tekst[i] >= u'A' && tekst[i] <= u'Z' && litery < 3) {
        kolumna = kolumna * 26 + (tekst[i].unicode() - u'A' + 1);
        ++i;
        ++litery;
    }
    if (litery == 0 || kolumna > 256)
        return false;
    if (i < n && tekst[i] == u'$') {
        adres.wierszWzgledny = false;
        ++i;
    }
    qint64 wiersz = 0;
    int cyfry = 0;
    while (i < n && tekst[i].isDigit() && cyfry < 6) {
        wiersz = wiersz * 10 + tekst[i].digitValue();
        ++i;
        ++cyfry;
    }
    if (i != n || cyfry == 0 || wiersz < 1 || wiersz > 65536)
        return false;
    adres.kolumna = kolumna - 1;
    adres.wiersz = int(wiersz - 1);
    return true;
}
