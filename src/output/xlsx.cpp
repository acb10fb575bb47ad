#include <xlsxwriter.h>

#include "plikskoroszytu.h"

#include "output/ole2.h"

#include "shell/blad.h"
#include "shell/filtrbledow.h"
#include "shell/tekst.h"
#include "shell/zapisatomowy.h"

#include <QHash>
#include <QList>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Does not return, so code after a failed check can rely on there being no error.
[[noreturn]] void nieDaSie(lxw_error e) {
    throw OrvelloBlad(
        QStringLiteral("Nie można zapisać pliku XLSX: %1").arg(QString::fromUtf8(lxw_strerror(e))));
}

lxw_color_t rgb(const Skoroszyt &s, int indeks) {
    // Drops the alpha byte, as the library takes 0xRRGGBB: 0xFF2864B4 becomes 0x2864B4.
    return lxw_color_t(s.kolor(indeks).rgb() & 0xFFFFFF);
}

// Automatic and system colours are left to the reader.
bool kolorWlasny(int indeks) {
    return indeks >= 0 && indeks < 64;
}

// The format belongs to the workbook and is freed with it. A value outside the range tested here
// is not set, which leaves the library's default for that property.
lxw_format *format(lxw_workbook *wb, const Skoroszyt &s, const FormatKomorki &f) {
    lxw_format *x = workbook_add_format(wb);
    // An unknown font index falls back to font 0.
    const Czcionka c = s.czcionki.value(f.czcionka, s.czcionki.value(0));
    format_set_font_name(x, c.nazwa.toUtf8().constData());
    // Font heights are in twentieths of a point: 200 is 10 pt.
    format_set_font_size(x, c.wysokosc / 20.0);
    if (c.waga >= 700)
        format_set_bold(x);
    if (c.kursywa)
        format_set_italic(x);
    if (c.przekreslenie)
        format_set_font_strikeout(x);
    // 1 and 2 are the library's own codes for single and double; 0x21 and 0x22 are shifted to its
    // two accounting underlines, which follow each other.
    if (c.podkreslenie == 1 || c.podkreslenie == 2)
        format_set_underline(x, uint8_t(c.podkreslenie));
    else if (c.podkreslenie == 0x21 || c.podkreslenie == 0x22)
        format_set_underline(x, uint8_t(c.podkreslenie - 0x21 + LXW_UNDERLINE_SINGLE_ACCOUNTING));
    if (kolorWlasny(c.kolor))
        format_set_font_color(x, rgb(s, c.kolor));
    if (!f.formatLiczby.isEmpty())
        format_set_num_format(x, f.formatLiczby.toUtf8().constData());
    if (f.poziomo > 0 && f.poziomo <= 7)
        format_set_align(x, uint8_t(f.poziomo));
    // Indexed by `pionowo`, 0 to 4. The library numbers vertical alignments after the horizontal
    // ones, so the value cannot be passed straight on as it is above.
    static constexpr uint8_t pionowo[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                                          LXW_ALIGN_VERTICAL_BOTTOM, LXW_ALIGN_VERTICAL_JUSTIFY,
                                          LXW_ALIGN_VERTICAL_DISTRIBUTED};
    if (f.pionowo >= 0 && f.pionowo < 5)
        format_set_align(x, pionowo[f.pionowo]);
    if (f.zawijaj)
        format_set_text_wrap(x);
    // 1 to 90 turn the text upwards and pass unchanged; 91 to 180 turn it downwards and become
    // negative: 135 gives -45, 180 gives -90.
    if (f.obrot > 0 && f.obrot <= 90)
        format_set_rotation(x, int16_t(f.obrot));
    else if (f.obrot > 90 && f.obrot <= 180)
        format_set_rotation(x, int16_t(90 - f.obrot));
    if (f.wciecie > 0)
        format_set_indent(x, uint8_t(f.wciecie));
    if (!f.zablokowana)
        format_set_unlocked(x);
    using Ustaw = void (*)(lxw_format *, uint8_t);
    using Kolor = void (*)(lxw_format *, lxw_color_t);
    // This table and the colour table must keep the order of `krawedzie`: left, right, top,
    // bottom.
    static constexpr Ustaw style[] = {format_set_left, format_set_right, format_set_top,
                                      format_set_bottom};
    static constexpr Kolor kolory[] = {format_set_left_color, format_set_right_color,
                                       format_set_top_color, format_set_bottom_color};
    for (int b = 0; b < 4; ++b) {
        const Krawedz &k = f.krawedzie[size_t(b)];
        if (k.styl <= 0 || k.styl > 13)
            continue;
        style[b](x, uint8_t(k.styl));
        if (kolorWlasny(k.kolor))
            kolory[b](x, rgb(s, k.kolor));
    }
    if (f.wzor > 0 && f.wzor <= 18) {
        format_set_pattern(x, uint8_t(f.wzor));
        if (kolorWlasny(f.kolorWzoru))
            format_set_fg_color(x, rgb(s, f.kolorWzoru));
        // Pattern 1 is a solid fill, which shows only the foreground colour, so a background is
        // set just for the others.
        if (f.wzor > 1 && kolorWlasny(f.kolorTlaWzoru))
            format_set_bg_color(x, rgb(s, f.kolorTlaWzoru));
    }
    return x;
}

// The header or footer: `stopka` picks which. The library takes every "&G" for the place of a
// picture (and turns "&[Picture]" into one), even the "G" after a doubled "&" that prints "&G",
// and refuses the text when no picture comes with it; version 1.1.4 then frees the text a second
// time when the workbook is closed. The library gets the text with a stand-in for those "G"s and
// "["s, and its copy of the text gets the real bytes back.
lxw_error naglowekLubStopka(lxw_worksheet *ws, bool stopka, const QString &tekst, double margines) {
    const QByteArray kod = tekst.left(255).toUtf8();
    QByteArray zastepczy = kod;
    for (qsizetype i = 0; i + 1 < zastepczy.size(); ++i)
        if (zastepczy[i] == '&' && (zastepczy[i + 1] == 'G' || zastepczy[i + 1] == '['))
            zastepczy[i + 1] = '?';
    lxw_header_footer_options opcje{};
    opcje.margin = margines > 0 ? margines : 0.3;
    const lxw_error e = stopka ? worksheet_set_footer_opt(ws, zastepczy.constData(), &opcje)
                               : worksheet_set_header_opt(ws, zastepczy.constData(), &opcje);
    char *kopia = stopka ? ws->footer : ws->header;
    if (e == LXW_NO_ERROR && kopia && std::strlen(kopia) == size_t(kod.size()))
        std::memcpy(kopia, kod.constData(), size_t(kod.size()));
    return e;
}

// One sheet of the workbook, named after `s` unless a sheet before it took the name.
void zapiszArkusz(lxw_workbook *wb, const Skoroszyt &s, int numer, QStringList &nazwy) {
    QString nazwa = s.nazwaArkusza.left(31);
    for (QChar zly : {u'[', u']', u':', u'\\', u'?', u'/', u'*'})
        nazwa.replace(zly, u'_');
    if (nazwa.startsWith(u'\'') || nazwa.endsWith(u'\'') || nazwa.isEmpty())
        nazwa = QStringLiteral("Arkusz%1").arg(numer);
    // Names are unique regardless of case.
    for (int n = 2; nazwy.contains(nazwa, Qt::CaseInsensitive); ++n) {
        const QString dopisek = QStringLiteral(" (%1)").arg(n);
        nazwa = nazwa.left(31 - dopisek.size()) + dopisek;
    }
    nazwy << nazwa;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nazwa.toUtf8().constData());
    if (!ws)
        throw OrvelloBlad(QStringLiteral("Nie można utworzyć arkusza w pliku XLSX."));

    QList<lxw_format *> formaty;
    formaty.reserve(s.formaty.size());
    for (const FormatKomorki &f : s.formaty)
        formaty.append(format(wb, s, f));
    const auto fmt = [&](int i) { return formaty.value(i, formaty.value(0)); };

    for (int k = 0; k < s.kolumny(); ++k)
        if (s.szerokoscKolumny(k) >= 0)
            worksheet_set_column(ws, lxw_col_t(k), lxw_col_t(k), s.szerokoscKolumny(k) / 256.0,
                                 nullptr);
    for (int w = 0; w < s.wiersze(); ++w)
        if (s.wysokoscWiersza(w) >= 0)
            worksheet_set_row(ws, lxw_row_t(w), s.wysokoscWiersza(w) / 20.0, nullptr);

    lxw_error e = LXW_NO_ERROR;
    for (int w = 0; w < s.wiersze() && e == LXW_NO_ERROR; ++w) {
        for (int k = 0; k < s.kolumny() && e == LXW_NO_ERROR; ++k) {
            const double liczba = s.liczba(w, k);
            const double v = std::isfinite(liczba) ? liczba : 0.0;
            const int f = s.format(w, k);
            switch (s.rodzaj(w, k)) {
            case Komorka::Rodzaj::Pusta:
                if (f != 0)
                    e = worksheet_write_blank(ws, lxw_row_t(w), lxw_col_t(k), fmt(f));
                break;
            case Komorka::Rodzaj::Tekst:
                // Always a string: text that looks like a formula stays text.
                e = worksheet_write_string(ws, lxw_row_t(w), lxw_col_t(k),
                                           s.tekst(w, k).toUtf8().constData(), fmt(f));
                break;
            case Komorka::Rodzaj::Liczba:
                e = worksheet_write_number(ws, lxw_row_t(w), lxw_col_t(k), v, fmt(f));
                break;
            case Komorka::Rodzaj::Formula:
                if (const auto t = s.tekstWyniku(w, k))
                    e = worksheet_write_formula_str(ws, lxw_row_t(w), lxw_col_t(k),
                                                    s.formula(w, k).toUtf8().constData(), fmt(f),
                                                    t->toUtf8().constData());
                else
                    e = worksheet_write_formula_num(ws, lxw_row_t(w), lxw_col_t(k),
                                                    s.formula(w, k).toUtf8().constData(), fmt(f),
                                                    v);
                break;
            }
        }
    }
    if (e != LXW_NO_ERROR)
        nieDaSie(e);
    for (const Scalenie &m : s.scalenia) {
        if (m.wiersz2 >= s.wiersze() || m.kolumna2 >= s.kolumny() ||
            (m.wiersz1 == m.wiersz2 && m.kolumna1 == m.kolumna2))
            continue;
        const Komorka c = s.komorka(m.wiersz1, m.kolumna1);
        const QByteArray t = c.rodzaj == Komorka::Rodzaj::Tekst ? c.tekst.toUtf8() : QByteArray();
        e = worksheet_merge_range(ws, lxw_row_t(m.wiersz1), lxw_col_t(m.kolumna1),
                                  lxw_row_t(m.wiersz2), lxw_col_t(m.kolumna2), t.constData(),
                                  fmt(c.format));
        if (e != LXW_NO_ERROR)
            nieDaSie(e);
        // The merge wrote a string into the first cell; a number or formula goes back over it.
        if (c.rodzaj == Komorka::Rodzaj::Liczba)
            worksheet_write_number(ws, lxw_row_t(m.wiersz1), lxw_col_t(m.kolumna1), c.liczba,
                                   fmt(c.format));
        else if (const auto t = s.tekstWyniku(m.wiersz1, m.kolumna1))
            worksheet_write_formula_str(ws, lxw_row_t(m.wiersz1), lxw_col_t(m.kolumna1),
                                        c.tekst.toUtf8().constData(), fmt(c.format),
                                        t->toUtf8().constData());
        else if (c.rodzaj == Komorka::Rodzaj::Formula)
            worksheet_write_formula_num(ws, lxw_row_t(m.wiersz1), lxw_col_t(m.kolumna1),
                                        c.tekst.toUtf8().constData(), fmt(c.format), c.liczba);
    }

    const UstawieniaStrony &p = s.strona;
    if (p.poziomo)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    worksheet_set_paper(ws, uint8_t(p.papier));
    worksheet_set_margins(ws, p.lewy, p.prawy, p.gorny, p.dolny);
    if (p.naSzerokoscStrony)
        worksheet_fit_to_pages(ws, 1, 0);
    if (p.wierszeTytulowe > 0)
        worksheet_repeat_rows(ws, 0, lxw_row_t(p.wierszeTytulowe - 1));
    if (!p.naglowek.isEmpty() && (e = naglowekLubStopka(ws, false, p.naglowek, p.marginesNaglowka)))
        nieDaSie(e);
    if (!p.stopka.isEmpty() && (e = naglowekLubStopka(ws, true, p.stopka, p.marginesStopki)))
        nieDaSie(e);
}

} // namespace

void ZapiszXLSX(const Skoroszyt &s, const QString &sciezka, const QList<Skoroszyt> &dalsze) {
    // The library prints its numbers (widths, heights, margins, font sizes, cell values) with
    // printf, most of them in workbook_close: the guard outlives every call below, the closing
    // one on an exception included.
    const LiczbyZKropka kropka;
    lxw_workbook *wb = workbook_new(QFile::encodeName(sciezka).constData());
    if (!wb)
        throw OrvelloBlad(QStringLiteral("Nie można utworzyć pliku XLSX."));
    // Whatever happens below, the workbook is closed (and so freed) exactly once.
    struct Zamknij {
        lxw_workbook *wb;
        ~Zamknij() {
            if (wb)
                workbook_close(wb);
        }
    } zamknij{wb};

    QStringList nazwy;
    zapiszArkusz(wb, s, 1, nazwy);
    for (qsizetype i = 0; i < dalsze.size(); ++i)
        zapiszArkusz(wb, dalsze[i], int(i + 2), nazwy);

    zamknij.wb = nullptr;
    lxw_error e = LXW_NO_ERROR;
    int kod = 0;
    {
        // The library prints its own lines on failure; the reason reaches the user from here.
        const FiltrBledow cicho([](QByteArrayView linia) { return !linia.startsWith("[ERROR]"); });
        errno = 0;
        e = workbook_close(wb);
        kod = errno;
    }
    // The library does not check its writes to its temporary files: on a full disk it reports
    // success for a file whose parts are cut short. Each part must end as XML ends.
    if (e == LXW_NO_ERROR) {
        const QString czesc = NiekompletnaCzescZip(sciezka);
        if (czesc.isEmpty())
            return;
        if (kod == ENOSPC || kod == EFBIG || kod == EDQUOT || kod == EIO)
            throw OrvelloBlad(PowodBleduZapisu(kod));
        throw OrvelloBlad(QStringLiteral("biblioteka zapisała niekompletny plik XLSX (część %1); "
                                         "być może zabrakło miejsca na pliki tymczasowe")
                              .arg(czesc));
    }
    // A file the system refused to write: the system's reason ("brak miejsca na dysku").
    if (kod != 0 && (e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE ||
                     e == LXW_ERROR_READING_TMPFILE || e == LXW_ERROR_ZIP_FILE_OPERATION))
        throw OrvelloBlad(PowodBleduZapisu(kod));
    nieDaSie(e);
}
