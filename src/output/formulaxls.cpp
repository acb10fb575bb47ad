#include "formulaxls.h"

#include "shell/blad.h"

#include <QList>
#include <QtEndian>
#include <cmath>
#include <string_view>

namespace {

// Token ids, value class where a class applies.
enum : quint8 {
    // The values are fixed by the file format, and the evaluator relies on their order: tLt to tNe
    // is tested as a range for comparisons, and tAdd to tParen as the range of tokens one byte
    // long.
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
    // 0x44 - 0x20 = 0x24 and 0x45 - 0x20 = 0x25 are the reference-class ids of a cell and an area.
    kKlasaR = 0x20, // subtracted from a value-class id for a reference argument
};

struct Operator {
    int poziom; // 0 binds loosest
    std::u16string_view znak;
    quint8 token;
};
// Comparisons, "&", "+ -", "* /", "^"; within a level the longer signs come first.
constexpr int kPoziomow = 5;
// The first sign that matches wins. With "<" ahead of "<=", the text "A1<=3" would be read as "<"
// and then fail on "=". Levels must run from 0 to kPoziomow - 1, because dwuargumentowe descends
// through them by number.
constexpr Operator kOperatory[] = {
    {0, u"<>", tNe}, {0, u"<=", tLe}, {0, u">=", tGe},    {0, u"<", tLt},
    {0, u">", tGt},  {0, u"=", tEq},  {1, u"&", tConcat}, {2, u"+", tAdd},
    {2, u"-", tSub}, {3, u"*", tMul}, {3, u"/", tDiv},    {4, u"^", tPower},
};

// `numer` is the function's number in the file format, and Obliczenie::funkcja switches on it.
// Equal `min` and `max` select the token without an argument count, so changing a limit can change
// the bytes written.
struct Funkcja {
    const char *nazwa;
    quint16 numer;
    int min, max;
    bool referencje; // takes references (SUM(A1:A3)), so its reference arguments stay references
};

constexpr Funkcja kFunkcje[] = {
    {"IF", 1, 2, 3, false},
    {"PI", 19, 0, 0, false},
    {"SUM", 4, 1, 30, true},
    {"AVERAGE", 5, 1, 30, true},
    {"MIN", 6, 1, 30, true},
    {"MAX", 7, 1, 30, true},
    {"ABS", 24, 1, 1, false},
    {"SQRT", 20, 1, 1, false},
    {"ROUND", 27, 2, 2, false},
    // AND and OR take references too, but their arguments here are comparisons: values.
    {"AND", 36, 1, 30, false},
    {"OR", 37, 1, 30, false},
    {"ISBLANK", 129, 1, 1, false},
};

// Low byte first, as the format stores all its numbers: 258 (0x0102) becomes 02 01.
void dopisz16(QByteArray &b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// Meant for one formula and one call of calosc(). m_i is the position of the next unread
// character; each parsing method leaves it just behind what it took.
class Parser {
public:
    explicit Parser(const QString &tekst) : m_t(tekst) {}

    // "=1+2*3" gives 1, 2, 3, multiply, add: the tighter level returns "2 3 multiply" as the right
    // operand before the plus is appended. Anything left after a complete expression, as in "=1
    // 2", is an error and not ignored.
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
    // Every parenthesis, function and sign goes one call deeper: a limit keeps a formula of
    // thousands of them from running out of stack. Spreadsheets nest functions 64 deep at most.
    class Glebiej {
    public:
        // When the limit is passed the constructor throws and the destructor does not run, so the
        // counter stays raised. That does no harm, because the exception ends the parsing and the
        // parser with it.
        explicit Glebiej(Parser &p) : m_p(p) {
            if (++m_p.m_glebokosc > kMaksGlebokosc)
                throw OrvelloBlad(
                    QStringLiteral("Formuła „%1” ma więcej niż %2 poziomów nawiasów, funkcji i "
                                   "znaków.")
                        .arg(m_p.m_t.left(80) +
                             (m_p.m_t.size() > 80 ? QStringLiteral("…") : QString()))
                        .arg(kMaksGlebokosc));
        }
        ~Glebiej() { --m_p.m_glebokosc; }
        // A copy would lower the counter a second time on its destruction.
        Glebiej(const Glebiej &) = delete;
        Glebiej &operator=(const Glebiej &) = delete;

    private:
        Parser &m_p;
    };
    // Only the plain blank is skipped; a tab or a line end between tokens makes the formula fail.
    void pomin() {
        while (m_i < m_t.size() && m_t[m_i] == u' ')
            ++m_i;
    }
    // Consumes the sign only when it matches, but skips the blanks before it either way, so
    // alternatives can be tried one after another.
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
        // Looping instead of recursing on the right makes each level group from the left: 8-3-2 is
        // (8-3)-2 = 3, and 2^3^2 is (2^3)^2 = 64.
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
    // `ref` decides the class of the cell addresses met inside: true only for arguments of
    // functions marked `referencje`, false for a whole formula.
    QByteArray wyrazenie(bool ref) { return dwuargumentowe(0, ref); }
    QByteArray procent(bool ref) {
        QByteArray b = znak(ref);
        // The sign may repeat, each one dividing by 100 again: 50%% is 0.005.
        while (jest(u"%"))
            b.append(char(tPercent));
        return b;
    }
    // Signs are read below all binary operators and so bind tighter than "^", as in spreadsheets:
    // -2^2 is (-2)^2 = 4. Each nested parenthesis or function argument passes through here, which
    // is why this one place counts the depth; "((1))" reaches 3.
    QByteArray znak(bool ref) {
        const Glebiej g(*this);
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
            // The parenthesis token changes no value, since the order of the tokens already
            // carries the grouping. It lets a spreadsheet show the formula with its parentheses.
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
        // Steps over the opening quote that czynnik has seen but not consumed.
        ++m_i;
        QString s;
        for (;;) {
            if (m_i >= m_t.size())
                blad();
            if (m_t[m_i] == u'"') {
                // A doubled quote stands for one quote in the text and does not end it: "a""b" is
                // a"b.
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
        // The length is stored in one byte and counts UTF-16 units, so 255 is the most that fits.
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
            // A sign directly after the E belongs to the number, so 1E-3 is one token and not a
            // subtraction.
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
        // The integer token has 16 unsigned bits: 65535 fits in it, 65536 goes out as an 8-byte
        // double. "1.0" also goes out as a double, since the decision looks at the text and not
        // only at the value.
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

    // Reads a word and decides by what follows: an opening parenthesis makes it a function,
    // otherwise it must be TRUE, FALSE or a cell address. Upper-casing first makes "sum" and "a1"
    // work, because CzytajAdres and the function table know capitals only.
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
        // Blanks are accepted before the colon but not after it: "A1 :B2" is an area, "A1: B2" is
        // an error.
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
            // Both rows come before both columns, 1 + 4 * 2 = 9 bytes in all. The corners are
            // stored as written, so B2:A1 is not turned round here; the evaluator sorts them where
            // it walks the block.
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
    // Packs the relative flags above the column number: bit 14 for the column, bit 15 for the row.
    // A1 gives 0xC000, B$3 gives 0x4001 and $B$3 gives 0x0001. Readers must mask with 0x3FFF to
    // get the column back.
    static quint16 kolumna(const AdresKomorki &a) {
        return quint16(a.kolumna | (a.kolumnaWzgledna ? 0x4000 : 0) |
                       (a.wierszWzgledny ? 0x8000 : 0));
    }

    // Called with the opening parenthesis already consumed. Arguments are compiled separately and
    // joined only at the end, because IF needs their sizes for its jump distances.
    QByteArray funkcja(const QString &slowo) {
        const Funkcja *f = nullptr;
        for (const Funkcja &k : kFunkcje)
            if (slowo == QLatin1String(k.nazwa))
                f = &k;
        if (!f)
            blad();
        QList<QByteArray> argumenty;
        // The closing parenthesis is tried first so that PI() has no arguments at all, instead of
        // one that fails to parse.
        if (!jest(u")")) {
            do {
                argumenty << wyrazenie(f->referencje);
            } while (jest(u","));
            if (!jest(u")"))
                blad();
        }
        const int n = int(argumenty.size());
        // This check also guarantees that IF has a second argument before argumenty[1] is read
        // below.
        if (n < f->min || n > f->max)
            blad();
        QByteArray b;
        if (f->numer == 1) {
            // IF as spreadsheets store it: jumps over the branch not taken.
            const QByteArray &tak = argumenty[1];
            const QByteArray nie = n == 3 ? argumenty[2] : QByteArray();
            b += argumenty[0];
            // The jump on a false condition passes the true branch and the 4-byte jump behind it.
            // In IF(A1,1,2) the branch takes 3 bytes, so the distance is 3 + 4 = 7 and lands on
            // the false branch.
            b += atrybut(0x02, quint16(tak.size() + 4));
            b += tak;
            if (n == 3) {
                // Distances of this jump are stored one less than the bytes passed: the false
                // branch, the last jump (4) and the function token (4). For a 3-byte branch that
                // is 3 + 4 + 4 - 1 = 10.
                b += atrybut(0x08, quint16(nie.size() + 4 + 4 - 1));
                b += nie;
            }
            // Passes just the 4-byte function token behind it, stored as 4 - 1 = 3. The distances
            // are 16 bits wide; a branch too long for them makes the formula exceed the size limit
            // in KompilujFormule.
            b += atrybut(0x08, 3);
        } else {
            for (const QByteArray &a : argumenty)
                b += a;
        }
        // A function with a fixed number of arguments is stored without a count (3 bytes), the
        // others with one (4 bytes). Obliczenie gives the lengths 3 and 4 to the same two ids.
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

    static constexpr int kMaksGlebokosc = 100;
    // Only a reference: the text must outlive the parser, as it does in KompilujFormule, where the
    // parser is a temporary within one statement.
    const QString &m_t;
    qsizetype m_i = 0;
    int m_glebokosc = 0;
};

} // namespace

// Returns the bare tokens, without the leading "=" and without a length field. Throws OrvelloBlad
// for a formula that does not parse, nests too deep or compiles to more than 1800 bytes.
QByteArray KompilujFormule(const QString &formula) {
    QByteArray b = Parser(formula).calosc();
    if (b.size() > 1800) // well inside one record
        throw OrvelloBlad(QStringLiteral("Formuła „%1” jest za długa.").arg(formula));
    return b;
}

// Accepts capitals only and nothing around the address. On false `adres` may already be partly
// changed, so it must not be used.
bool CzytajAdres(const QString &tekst, AdresKomorki &adres) {
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    // The flags are only cleared below, for a "$", so the defaults set here describe an address
    // without one.
    adres = {};
    if (i < n && tekst[i] == u'$') {
        adres.kolumnaWzgledna = false;
        ++i;
    }
    int kolumna = 0;
    int litery = 0;
    while (i < n && tekst[i] >= u'A' && tekst[i] <= u'Z' && litery < 3) {
        // Letters count in base 26 with A as 1: AB is 1 * 26 + 2 = 28, stored as index 27. The
        // last column allowed is IV, 9 * 26 + 22 = 256.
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
    // Rows are written from 1 and stored from 0, so 65536 becomes 65535, the largest value the
    // 16-bit field holds. A seventh digit stays unread and fails the test on `i`, leading zeros
    // included.
    if (i != n || cyfry == 0 || wiersz < 1 || wiersz > 65536)
        return false;
    adres.kolumna = kolumna - 1;
    adres.wiersz = int(wiersz - 1);
    return true;
}

namespace {

using R = WartoscXls::Rodzaj;

// A number from a value as arithmetic takes it: empty is 0, TRUE 1, text that reads as a number
// (with a point or, as a Polish spreadsheet writes it, a comma) that number; anything else
// "#VALUE!".
bool naLiczbe(const WartoscXls &w, double &v, WartoscXls &blad) {
    switch (w.rodzaj) {
    case R::Pusta:
        v = 0;
        return true;
    case R::Liczba:
    case R::Logiczna:
        v = w.liczba;
        return true;
    case R::Tekst: {
        bool ok = false;
        // Both "1,5" and "1.5" give 1.5, while "1,234.5" ends up with two points and fails. A text
        // without characters is an error here, unlike an empty cell, which counts as 0.
        v = w.tekst.trimmed().replace(u',', u'.').toDouble(&ok);
        if (ok && std::isfinite(v))
            return true;
        blad = WartoscXls::blad("#VALUE!");
        return false;
    }
    case R::Blad:
        blad = w;
        return false;
    }
    return false;
}

// Text from a value as "&" takes it, as a Polish spreadsheet shows it.
QString naTekst(const WartoscXls &w) {
    switch (w.rodzaj) {
    case R::Liczba:
        // Fifteen significant digits hide the rounding noise of doubles: 0.1+0.2 joins as "0,3".
        return QString::number(w.liczba, 'g', 15).replace(u'.', u',');
    case R::Logiczna:
        return w.liczba != 0 ? QStringLiteral("PRAWDA") : QStringLiteral("FAŁSZ");
    case R::Tekst:
    case R::Blad:
        return w.tekst;
    case R::Pusta:
        break;
    }
    return {};
}

// A stack entry: a value, or a block of cells for the functions that take references.
struct Element {
    WartoscXls wartosc;
    bool obszar = false;
    // Zero-based, inclusive rows w1 to w2 and columns k1 to k2, with the corners possibly
    // reversed. The pushes of blocks fill these fields by position, so their order must not
    // change.
    int w1 = 0, w2 = 0, k1 = 0, k2 = 0;
};

class Obliczenie {
public:
    Obliczenie(const WartoscKomorkiXls &komorka, int wiersze, int kolumny)
        : m_komorka(komorka), m_wiersze(wiersze), m_kolumny(kolumny) {}

    // Executes the tokens from left to right: operands push, operators and functions pop theirs
    // and push the result. Broken or unknown input gives "#NAME?" as a value; nothing is thrown
    // here.
    WartoscXls oblicz(const QByteArray &t) {
        qsizetype i = 0;
        const auto u16 = [&](qsizetype at) {
            return quint16(quint8(t[at]) | quint8(t[at + 1]) << 8);
        };
        // The bytes each token needs, its id included; 0 for an id not known here.
        const auto dlugosc = [&](quint8 id) -> qsizetype {
            switch (id) {
            case tAttr:
                return 4;
            case tStr:
                // Three header bytes and then one or two bytes per character, chosen by the lowest
                // flag bit: two wide characters need 3 + 2 * 2 = 7. If the header itself is cut
                // off, 3 is enough to fail the length test in the loop.
                return i + 2 < t.size() ? 3 + quint8(t[i + 1]) * ((t[i + 2] & 1) ? 2 : 1) : 3;
            case tBool:
                return 2;
            case tInt:
            case tFuncV:
                return 3;
            case tNum:
            case tAreaV:
            case tAreaV - kKlasaR:
                return 9;
            case tRefV:
            case tRefV - kKlasaR:
                return 5;
            case tFuncVarV:
                return 4;
            default:
                return id >= tAdd && id <= tParen ? 1 : 0;
            }
        };
        while (i < t.size()) {
            const quint8 id = quint8(t[i]);
            const qsizetype n = dlugosc(id);
            // The one bounds check for all the cases below; they and u16 index the array without
            // testing again.
            if (n == 0 || i + n > t.size())
                return WartoscXls::blad("#NAME?");
            switch (id) {
            case tAdd:
            case tSub:
            case tMul:
            case tDiv:
            case tPower:
            case tConcat:
            case tLt:
            case tLe:
            case tEq:
            case tGe:
            case tGt:
            case tNe: {
                // The right operand is on top of the stack, so it must be popped first; swapping
                // the two names would turn 5-3 into 3-5.
                const WartoscXls b = zdejmij(), a = zdejmij();
                m_stos.append({dwa(id, a, b)});
                ++i;
                break;
            }
            case tUplus:
            case tUminus:
            case tPercent: {
                const WartoscXls a = zdejmij();
                double v = 0;
                WartoscXls blad;
                if (!naLiczbe(a, v, blad))
                    m_stos.append({blad});
                else
                    m_stos.append({liczba(id == tUminus ? -v : id == tPercent ? v / 100 : v)});
                ++i;
                break;
            }
            case tParen:
                ++i;
                break;
            case tAttr: // jumps of IF: every branch is computed, IF picks one
                i += 4;
                break;
            case tStr: {
                const int znaki = quint8(t[i + 1]);
                const bool szeroki = t[i + 2] & 1;
                QString s;
                for (int j = 0; j < znaki; ++j)
                    s += szeroki ? QChar(u16(i + 3 + 2 * j)) : QChar(quint8(t[i + 3 + j]));
                m_stos.append({WartoscXls::zTekstem(s)});
                i += n;
                break;
            }
            case tBool:
                m_stos.append({WartoscXls::logiczna(t[i + 1] != 0)});
                i += 2;
                break;
            case tInt:
                m_stos.append({WartoscXls::zLiczba(u16(i + 1))});
                i += 3;
                break;
            case tNum:
                m_stos.append(
                    {WartoscXls::zLiczba(qFromLittleEndian<double>(t.constData() + i + 1))});
                i += 9;
                break;
            case tRefV:
            case tRefV - kKlasaR: {
                const int w = u16(i + 1), k = u16(i + 3) & 0x3FFF;
                // The value class reads the cell at once. The reference class pushes a one-cell
                // block, so that SUM and its like can tell a cell from a typed value.
                if (id == tRefV)
                    m_stos.append({komorka(w, k)});
                else
                    m_stos.append({{}, true, w, w, k, k});
                i += 5;
                break;
            }
            case tAreaV:
            case tAreaV - kKlasaR:
                // An area stays a block in both classes. Where a single value is needed wartosc()
                // reduces it, so =A1:A3 alone gives "#VALUE!".
                m_stos.append(
                    {{}, true, u16(i + 1), u16(i + 3), u16(i + 5) & 0x3FFF, u16(i + 7) & 0x3FFF});
                i += 9;
                break;
            case tFuncV:
                // There is no count in this token; -1 marks that, and the functions stored this
                // way pop a fixed number of operands.
                m_stos.append({funkcja(u16(i + 1), -1)});
                i += 3;
                break;
            case tFuncVarV:
                m_stos.append({funkcja(u16(i + 2), quint8(t[i + 1]))});
                i += 4;
                break;
            default:
                return WartoscXls::blad("#NAME?");
            }
        }
        // A well-formed formula leaves exactly one entry; more or fewer means the tokens did not
        // fit together.
        if (m_stos.size() != 1)
            return WartoscXls::blad("#NAME?");
        return wartosc(m_stos.takeLast());
    }

private:
    // Arithmetic results pass through here, so an overflow such as 1E308*10 or an undefined power
    // such as (-8)^0.5 becomes "#NUM!" instead of spreading an infinity or NaN.
    static WartoscXls liczba(double v) {
        return std::isfinite(v) ? WartoscXls::zLiczba(v) : WartoscXls::blad("#NUM!");
    }
    // The callback is asked only for cells inside the sheet; outside it the result is a
    // default-constructed value.
    WartoscXls komorka(int w, int k) const {
        if (w < 0 || w >= m_wiersze || k < 0 || k >= m_kolumny)
            return {};
        return m_komorka(w, k);
    }
    // A block where one value is wanted: its only cell.
    WartoscXls wartosc(const Element &e) const {
        if (!e.obszar)
            return e.wartosc;
        if (e.w1 == e.w2 && e.k1 == e.k2)
            return komorka(e.w1, e.k1);
        return WartoscXls::blad("#VALUE!");
    }
    // Testing for an empty stack matters because takeLast() on an empty QList is undefined.
    WartoscXls zdejmij() { return m_stos.isEmpty() ? WartoscXls{} : wartosc(m_stos.takeLast()); }

    WartoscXls dwa(quint8 op, const WartoscXls &a, const WartoscXls &b) const {
        // Errors pass through unchanged, and when both sides are errors the left one wins. This
        // comes before joining and comparing, which would otherwise treat an error like any other
        // value.
        if (a.rodzaj == R::Blad)
            return a;
        if (b.rodzaj == R::Blad)
            return b;
        if (op == tConcat)
            return WartoscXls::zTekstem(naTekst(a) + naTekst(b));
        if (op >= tLt && op <= tNe) {
            const int r = porownaj(a, b);
            switch (op) {
            case tLt:
                return WartoscXls::logiczna(r < 0);
            case tLe:
                return WartoscXls::logiczna(r <= 0);
            case tEq:
                return WartoscXls::logiczna(r == 0);
            case tGe:
                return WartoscXls::logiczna(r >= 0);
            case tGt:
                return WartoscXls::logiczna(r > 0);
            default:
                return WartoscXls::logiczna(r != 0);
            }
        }
        double x = 0, y = 0;
        WartoscXls blad;
        if (!naLiczbe(a, x, blad) || !naLiczbe(b, y, blad))
            return blad;
        switch (op) {
        case tAdd:
            return liczba(x + y);
        case tSub:
            return liczba(x - y);
        case tMul:
            return liczba(x * y);
        case tDiv:
            // Tested before dividing, so 0/0 gives "#DIV/0!" too and not the "#NUM!" that a NaN
            // would become.
            return y == 0 ? WartoscXls::blad("#DIV/0!") : liczba(x / y);
        default:
            // Only tPower is left at this point. Zero to a negative power counts as a division by
            // zero, while 0^0 is 1, as std::pow defines it.
            return x == 0 && y < 0 ? WartoscXls::blad("#DIV/0!") : liczba(std::pow(x, y));
        }
    }
    // Numbers before texts before TRUE and FALSE; an empty cell is 0 or "" as the other side.
    static int porownaj(WartoscXls a, WartoscXls b) {
        const auto ranga = [](const WartoscXls &w) {
            return w.rodzaj == R::Tekst ? 1 : w.rodzaj == R::Logiczna ? 2 : 0;
        };
        // With both cells empty the left becomes 0 first, and the right then follows it as a
        // number, so two empty cells are equal.
        if (a.rodzaj == R::Pusta)
            a = b.rodzaj == R::Tekst      ? WartoscXls::zTekstem({})
                : b.rodzaj == R::Logiczna ? WartoscXls::logiczna(false)
                                          : WartoscXls::zLiczba(0);
        if (b.rodzaj == R::Pusta)
            b = a.rodzaj == R::Tekst      ? WartoscXls::zTekstem({})
                : a.rodzaj == R::Logiczna ? WartoscXls::logiczna(false)
                                          : WartoscXls::zLiczba(0);
        // Different kinds are never converted to each other: the text "5" is not equal to the
        // number 5 but greater than it, as every text is.
        if (ranga(a) != ranga(b))
            return ranga(a) < ranga(b) ? -1 : 1;
        if (a.rodzaj == R::Tekst)
            return a.tekst.compare(b.tekst, Qt::CaseInsensitive);
        return a.liczba < b.liczba ? -1 : a.liczba > b.liczba ? 1 : 0;
    }

    WartoscXls funkcja(quint16 numer, int n) {
        const auto argumenty = [&](int ile) {
            QList<Element> a;
            for (int j = 0; j < ile && !m_stos.isEmpty(); ++j)
                a.prepend(m_stos.takeLast());
            return a;
        };
        const auto jedna = [&](auto f) -> WartoscXls {
            double v = 0;
            WartoscXls blad;
            if (!naLiczbe(zdejmij(), v, blad))
                return blad;
            return f(v);
        };
        switch (numer) {
        case 19: // PI
            return WartoscXls::zLiczba(M_PI);
        case 24: // ABS
            return jedna([](double v) { return liczba(std::abs(v)); });
        case 20: // SQRT
            return jedna(
                [](double v) { return v < 0 ? WartoscXls::blad("#NUM!") : liczba(std::sqrt(v)); });
        case 27: { // ROUND, halves away from zero
            const WartoscXls miejsca = zdejmij();
            double m = 0, v = 0;
            WartoscXls blad;
            if (!naLiczbe(zdejmij(), v, blad) || !naLiczbe(miejsca, m, blad))
                return blad;
            const double p = std::pow(10.0, std::trunc(qBound(-300.0, m, 300.0)));
            return liczba(std::round(v * p) / p);
        }
        case 1: { // IF
            const QList<Element> a = argumenty(n);
            if (a.size() < 2)
                return WartoscXls::blad("#VALUE!");
            double warunek = 0;
            WartoscXls blad;
            if (!naLiczbe(wartosc(a[0]), warunek, blad))
                return blad;
            if (warunek != 0)
                return wartosc(a[1]);
            return a.size() > 2 ? wartosc(a[2]) : WartoscXls::logiczna(false);
        }
        case 36:   // AND
        case 37: { // OR
            // Empty cells do not count; text is no truth value; no value at all is an error.
            int ile = 0;
            bool wszystkie = true, ktorys = false;
            for (const Element &e : argumenty(n)) {
                const WartoscXls v = wartosc(e);
                if (v.rodzaj == R::Pusta)
                    continue;
                if (v.rodzaj == R::Blad)
                    return v;
                if (v.rodzaj == R::Tekst)
                    return WartoscXls::blad("#VALUE!");
                ++ile;
                if (v.liczba != 0)
                    ktorys = true;
                else
                    wszystkie = false;
            }
            if (ile == 0)
                return WartoscXls::blad("#VALUE!");
            return WartoscXls::logiczna(numer == 36 ? wszystkie : ktorys);
        }
        case 129: // ISBLANK: an empty cell, not an empty text
            return WartoscXls::logiczna(zdejmij().rodzaj == R::Pusta);
        case 4:   // SUM
        case 5:   // AVERAGE
        case 6:   // MIN
        case 7: { // MAX
            double suma = 0, mn = 0, mx = 0;
            int ile = 0;
            WartoscXls blad;
            const auto dodaj = [&](double v) {
                suma += v;
                mn = ile == 0 ? v : qMin(mn, v);
                mx = ile == 0 ? v : qMax(mx, v);
                ++ile;
            };
            for (const Element &e : argumenty(n)) {
                if (!e.obszar) {
                    double v = 0;
                    if (!naLiczbe(e.wartosc, v, blad))
                        return blad;
                    dodaj(v);
                    continue;
                }
                // Only numbers count in a block; the cells past the sheet are empty.
                for (int w = qMax(0, qMin(e.w1, e.w2)); w <= qMin(qMax(e.w1, e.w2), m_wiersze - 1);
                     ++w)
                    for (int k = qMax(0, qMin(e.k1, e.k2));
                         k <= qMin(qMax(e.k1, e.k2), m_kolumny - 1); ++k) {
                        const WartoscXls c = komorka(w, k);
                        if (c.rodzaj == R::Blad)
                            return c;
                        if (c.rodzaj == R::Liczba)
                            dodaj(c.liczba);
                    }
            }
            if (numer == 5 && ile == 0)
                return WartoscXls::blad("#DIV/0!");
            return liczba(numer == 4 ? suma : numer == 5 ? suma / ile : numer == 6 ? mn : mx);
        }
        default:
            return WartoscXls::blad("#NAME?");
        }
    }

    const WartoscKomorkiXls &m_komorka;
    int m_wiersze, m_kolumny;
    QList<Element> m_stos;
};

} // namespace

// Never lets the parser's OrvelloBlad out: a formula with a syntax error, too much nesting or too
// many bytes all end as "#NAME?".
WartoscXls ObliczFormule(const QString &formula, const WartoscKomorkiXls &komorka, int wiersze,
                         int kolumny) {
    QByteArray tokeny;
    try {
        tokeny = KompilujFormule(formula);
    } catch (const OrvelloBlad &) {
        return WartoscXls::blad("#NAME?");
    }
    return Obliczenie(komorka, wiersze, kolumny).oblicz(tokeny);
}
