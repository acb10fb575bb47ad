#include "raportxls.h"

#include "geo/geodezja.h"
#include "output/plikskoroszytu.h"
#include "points/modelpunktow.h"
#include "shell/blad.h"
#include "shell/foldery.h"
#include "shell/ustawienia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr int kKolumnyRaportu = 16; // A to P
constexpr int kKolumnaG = 6;
constexpr int kPalecieKrawedzi = 16;
constexpr int kWlosowa = 7;
constexpr int kWysokoscLinii = 255; // twips of one line of the default font
constexpr int kZapasStopki = 75;    // 5 pixels

constexpr int kMaksWysokosc = 8180;    // twips: 409 points, the tallest row
constexpr double kMarginesKomorki = 3; // pixels of a cell's edge on either side of its text

// Text laid out as the preview's cells and the spreadsheet programs do it: 96 dots per inch,
// wrapped at word boundaries or, for a word longer than the line, anywhere.
struct Miara {
    QFont font;
    QImage urzadzenie{1, 1, QImage::Format_RGB32};
    // Font metrics need the font database of a GUI application; without one (a benchmark, a
    // tool) the widths are estimated from the font size.
    bool czcionki = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;

    explicit Miara(const Czcionka &c)
        : font(c.nazwa.isEmpty() ? QStringLiteral("Arial") : c.nazwa) {
        font.setPointSizeF(qBound(1.0, c.wysokosc / 20.0, 409.0));
        font.setBold(c.waga >= 700);
        font.setItalic(c.kursywa);
        urzadzenie.setDotsPerMeterX(3780);
        urzadzenie.setDotsPerMeterY(3780);
    }
    double em() const { return font.pointSizeF() * 96.0 / 72.0; }
    double cyfra() const {
        return czcionki ? QFontMetricsF(font, &urzadzenie).horizontalAdvance(u'0') : 0.55 * em();
    }
    // Twips of one line; never less than the spreadsheets' own line (12.75 points for 10).
    int linia() const {
        const double px = czcionki ? QFontMetricsF(font, &urzadzenie).lineSpacing() : 1.15 * em();
        return qMax(int(std::ceil(px * 15)), int(std::ceil(font.pointSizeF() * 25.5)));
    }
    int linie(QString tekst, double szerokosc) const {
        szerokosc = qMax(1.0, szerokosc);
        tekst.replace(u'\n', QChar::LineSeparator);
        if (!czcionki) {
            // Three fifths of an em a character, wider than most text: rather a line too many
            // than one too few.
            const auto znaki = qMax<qsizetype>(1, qsizetype(szerokosc / (0.6 * em())));
            int n = 0;
            for (const QString &akapit : tekst.split(QChar::LineSeparator)) {
                ++n;
                qsizetype wLinii = 0;
                for (const QString &slowo : akapit.split(u' ')) {
                    if (wLinii > 0 && wLinii + 1 + slowo.size() > znaki) {
                        ++n;
                        wLinii = 0;
                    }
                    wLinii += (wLinii > 0 ? 1 : 0) + slowo.size();
                    for (; wLinii > znaki; wLinii -= znaki)
                        ++n;
                }
            }
            return n;
        }
        QTextLayout uklad(tekst, font, &urzadzenie);
        QTextOption opcje;
        opcje.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        uklad.setTextOption(opcje);
        uklad.beginLayout();
        int n = 0;
        for (QTextLine l = uklad.createLine(); l.isValid(); l = uklad.createLine()) {
            l.setLineWidth(szerokosc);
            ++n;
        }
        uklad.endLayout();
        return qMax(1, n);
    }
};

// The pixels of text in cells `kolumna1` to `kolumna2` merged. Column widths count the widest
// digit of the workbook's first font.
double szerokoscTekstu(const Skoroszyt &s, int kolumna1, int kolumna2) {
    const double cyfra = Miara(s.czcionki.value(0)).cyfra();
    double px = -2 * kMarginesKomorki;
    for (int k = kolumna1; k <= kolumna2; ++k) {
        const int jednostki = s.szerokoscKolumny(k);
        px += jednostki >= 0 ? std::floor(jednostki * cyfra / 256)
                             : std::floor(s.domyslnaSzerokosc * cyfra) + 5;
    }
    return px;
}

// The grid's default for cells the template does not format: centred both ways.
FormatKomorki formatPunktu(const Skoroszyt &s) {
    FormatKomorki f;
    f.czcionka = s.formaty.value(0).czcionka;
    f.poziomo = FormatKomorki::Srodek;
    f.pionowo = FormatKomorki::PionSrodek;
    return f;
}

} // namespace

QString FormulaKolumny(int kolumna, int wiersz) {
    const char *wzor = nullptr;
    switch (kolumna) {
    case 6:
        wzor = "=Ex*Fx/100";
        break;
    case 7:
        wzor = "=Ex+Gx";
        break;
    // The probe factor and the limits are often filled in later: until they are, what depends
    // on them shows an empty cell, not a 0 that reads as a result.
    case 9:
        wzor = "=IF(OR(Ix=\"\",Hx=\"\"),\"\",Hx*Ix)";
        break;
    case 12:
        wzor = "=IF(OR(Kx=\"\",Jx=\"\"),\"\",Jx/Kx)";
        break;
    case 13:
        wzor = "=IF(Jx=\"\",\"\",Jx/(PI()*120))";
        break;
    case 14:
        wzor = "=IF(OR(Lx=\"\",Nx=\"\"),\"\",Nx/Lx)";
        break;
    default:
        return {};
    }
    return QString::fromLatin1(wzor).replace(u'x', QString::number(wiersz));
}

QString KodStopki(const QStringList &linie) {
    const QString linieStopki = linie.join(u'\n').trimmed();
    // The page number, the page count and a literal "&" pass as the user wrote them; any other
    // "&" would begin a code of the spreadsheet, so it is doubled and prints as itself.
    QString tekst;
    tekst.reserve(linieStopki.size() * 2);
    for (qsizetype i = 0; i < linieStopki.size(); ++i) {
        const QChar z = linieStopki[i];
        tekst.append(z);
        if (z != u'&')
            continue;
        const QChar nastepny = i + 1 < linieStopki.size() ? linieStopki[i + 1] : QChar();
        if (nastepny == u'P' || nastepny == u'N' || nastepny == u'&')
            tekst.append(linieStopki[++i]);
        else
            tekst.append(u'&');
    }
    // The size code takes every digit after it ("&82024" would be size 82024): text that begins
    // with a digit follows the font name instead, which its closing quote ends.
    const QString poczatek = !tekst.isEmpty() && tekst.front().isDigit()
                                 ? QStringLiteral("&C&8&\"Arial\"")
                                 : QStringLiteral("&C&\"Arial\"&8");
    QString kod = poczatek + tekst;
    if (kod.size() > 255) {
        kod.truncate(255);
        // Never end in half of a doubled "&" or of "&P" and "&N": every run of "&" in the code is
        // pairs, then at most the "&" of one such code.
        qsizetype amp = 0;
        for (qsizetype i = kod.size() - 1; i >= poczatek.size() && kod[i] == u'&'; --i)
            ++amp;
        if (amp % 2)
            kod.chop(1);
    }
    return tekst.isEmpty() ? QString() : kod;
}

Raport RaportZSzablonu(const Skoroszyt &szablon, int liczbaPunktow) {
    Raport r;
    r.arkusz = szablon;
    r.arkusz.ustawRozmiar(szablon.wiersze(), qMax(szablon.kolumny(), kKolumnyRaportu));
    r.WierszeSzablonu = szablon.wiersze() + 1;
    r.LiczbaEksportowanych = qMax(0, liczbaPunktow);
    return r;
}

Raport WczytajSzablon(const QString &plik, int liczbaPunktow) {
    // No file named: the program's folder of shipped files was not found.
    if (plik.isEmpty())
        throw OrvelloBlad(QStringLiteral("Nie można wczytać szablonu raportu: %1.")
                              .arg(Foldery::BrakFolderuPlikow()));
    return RaportZSzablonu(WczytajXLS(plik), liczbaPunktow);
}

void WypelnijPunkty(Raport &r, const QList<TPunkt> &punkty) {
    Skoroszyt &s = r.arkusz;
    const int szablon = r.WierszeSzablonu - 1;
    // Every point or none: a report that silently ends early would pass for a complete one.
    if (punkty.size() > Xls::MaksWierszyXLSX - szablon)
        throw OrvelloBlad(
            QStringLiteral("Raport zmieści najwyżej %1 punktów pod wierszami szablonu, a punktów "
                           "jest %2.")
                .arg(Xls::MaksWierszyXLSX - szablon)
                .arg(punkty.size()));
    r.LiczbaEksportowanych = int(punkty.size());

    // Formula cells take the fill of the template's G cell in its last row.
    FormatKomorki zwykly = formatPunktu(s);
    FormatKomorki formuly = zwykly;
    if (szablon > 0) {
        const FormatKomorki &g = s.formaty.value(s.format(szablon - 1, kKolumnaG));
        formuly.wzor = g.wzor;
        formuly.kolorWzoru = g.kolorWzoru;
        formuly.kolorTlaWzoru = g.kolorTlaWzoru;
    }
    const int fZwykly = s.dodajFormat(zwykly);
    const int fFormuly = s.dodajFormat(formuly);
    // Spreadsheet programs fit a row to its text, but not to the text of merged cells: a row
    // with a description gets the height of its lines in B:C.
    const Miara miara(s.czcionki.value(zwykly.czcionka, s.czcionki.value(0)));
    const double szerokoscOpisu = szerokoscTekstu(s, 1, 2);
    const int linia = miara.linia();

    s.ustawRozmiar(szablon + r.LiczbaEksportowanych, s.kolumny());
    for (int k = 1; k <= r.LiczbaEksportowanych; ++k) {
        const TPunkt &p = punkty[k - 1];
        const int w = szablon + k - 1; // 0-based; the formulas name row w + 1
        for (int c = 0; c < s.kolumny(); ++c)
            s.ustawKomorke(w, c, Komorka{Komorka::Rodzaj::Pusta, {}, 0, fZwykly});
        s.ustawKomorke(w, 0, Komorka::zLiczba(k, fZwykly));
        const QString opis = p.Opis.trimmed();
        if (!opis.isEmpty()) {
            // User text: always a text cell, even when it starts with "=".
            s.ustawKomorke(w, 1, Komorka::zTekstem(opis, fZwykly));
            s.scalenia.append({w, w, 1, 2});
            s.ustawWysokoscWiersza(
                w, int(qMin<qint64>(qint64(miara.linie(opis, szerokoscOpisu)) * linia,
                                    kMaksWysokosc)));
        } else {
            s.ustawKomorke(w, 1, Komorka::zTekstem(StopnieTekstPrzecinek(p.N), fZwykly));
            s.ustawKomorke(w, 2, Komorka::zTekstem(StopnieTekstPrzecinek(p.E), fZwykly));
        }
        // With the measured values still empty G, H and N come to 0, J, M and O to an empty
        // text. The first point row's formulas filled down, as the spreadsheet itself would.
        for (int c : {6, 7, 9, 12, 13, 14}) {
            if (k == 1 || !s.kopiujFormule(szablon, c, w, c, 0.0, fFormuly))
                s.ustawKomorke(w, c, Komorka::zFormula(FormulaKolumny(c, w + 1), 0.0, fFormuly));
            if (c == 9 || c == 12 || c == 14)
                s.ustawTekstWyniku(w, c, {});
        }
        s.ustawKomorke(w, 15, Komorka::zLiczba(p.Azymut, fZwykly));
    }
}

void UstawStopke(Raport &r, int typStopki, const QStringList &linie) {
    Skoroszyt &s = r.arkusz;
    s.strona.stopka = typStopki == RodzajStopki::Stopka ? KodStopki(linie) : QString();
    if (typStopki != RodzajStopki::Tekst || s.wiersze() + 2 > Xls::MaksWierszyXLSX)
        return;
    const QString tekst = linie.join(u'\n').trimmed();
    const int w = s.wiersze() + 1;
    s.ustawRozmiar(w + 1, s.kolumny());
    FormatKomorki f = formatPunktu(s);
    f.zawijaj = true;
    s.ustawKomorke(w, 0, Komorka::zTekstem(tekst, s.dodajFormat(f)));
    s.scalenia.append({w, w, 0, s.kolumny() - 1});
    s.ustawWysokoscWiersza(w, int(qMin<qsizetype>(tekst.count(u'\n') + 1, 30)) * kWysokoscLinii +
                                  kZapasStopki);
}

void FormatujKomorki(Raport &r) {
    Skoroszyt &s = r.arkusz;
    const int pierwszyPunkt = r.WierszeSzablonu - 1;                // 0-based
    const int ostatni = pierwszyPunkt + r.LiczbaEksportowanych - 1; // 0-based, last point row
    // Each (format, number format) pair becomes one new format, found again by hash.
    QHash<std::pair<int, int>, int> nowe;
    const auto przerob = [&](int format, int liczbowy) {
        const auto klucz = std::pair{format, liczbowy};
        if (auto it = nowe.constFind(klucz); it != nowe.constEnd())
            return *it;
        FormatKomorki f = s.formaty.value(format);
        for (Krawedz &k : f.krawedzie)
            k = {kWlosowa, kPalecieKrawedzi};
        f.zawijaj = true;
        static const QString liczbowe[] = {QString(), QStringLiteral("0.00"),
                                           QStringLiteral("0.000"), QStringLiteral("0.0000")};
        if (liczbowy >= 0)
            f.formatLiczby = liczbowe[liczbowy];
        const int i = s.dodajFormat(f);
        nowe.insert(klucz, i);
        return i;
    };
    const auto liczbowyKolumny = [](int c) {
        switch (c) {
        case 6:
        case 7:
        case 9:
            return 1;
        case 12:
        case 14:
            return 2;
        case 13:
            return 3;
        default:
            return 0;
        }
    };
    for (int w = 2; w <= ostatni && w < s.wiersze(); ++w) {
        const bool punkt = w >= pierwszyPunkt;
        for (int c = 0; c < s.kolumny(); ++c)
            s.ustawFormat(w, c, przerob(s.format(w, c), punkt ? liczbowyKolumny(c) : -1));
    }
    s.strona.poziomo = true;
    // Columns A to P on one sheet of paper; the rows run on over as many pages as they need.
    s.strona.naSzerokoscStrony = true;
    s.strona.wierszeTytulowe = r.WierszeSzablonu - 1;
}

Raport ZbudujRaport(const Skoroszyt &szablon, const QList<TPunkt> &punkty, int typStopki,
                    const QStringList &linie) {
    return ZbudujRaport(RaportZSzablonu(szablon, int(punkty.size())), punkty, typStopki, linie);
}

Raport ZbudujRaport(Raport r, const QList<TPunkt> &punkty, int typStopki,
                    const QStringList &linie) {
    WypelnijPunkty(r, punkty);
    UstawStopke(r, typStopki, linie);
    FormatujKomorki(r);
    return r;
}

QList<TPunkt> PunktyRaportu(const ModelPunktow &punkty) {
    // The same points as the project file holds, also when an incomplete row sorts first.
    QList<TPunkt> lista;
    for (const int w : punkty.WierszePunktow())
        lista.append(punkty.WierszDoPunktu(w));
    return lista;
}

Raport RaportPunktow(const ModelPunktow &punkty, const Ustawienia &ustawienia,
                     const QString &plikSzablonu) {
    const QList<TPunkt> lista = PunktyRaportu(punkty);
    return ZbudujRaport(WczytajSzablon(plikSzablonu, int(lista.size())), lista,
                        ustawienia.TypStopki, ustawienia.StopkaStrony);
}

QString PlikSzablonu(const QString &folderPlikow) {
    if (folderPlikow.isEmpty())
        return {};
    return QDir(folderPlikow).filePath(QStringLiteral("SzablonEksportu.xls"));
}
