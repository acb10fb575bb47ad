#include "tabelatekstowa.h"

#include "shell/kodowanie.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Lines looked at to choose the separator and find the header, and lines kept for a look.
constexpr int kLiniiProby = 20;
constexpr int kLiniiPoczatku = 12;

std::optional<TabelaTekstowa> odmowa(QString *blad, const QString &powod) {
    if (blad)
        *blad = powod;
    return std::nullopt;
}

// Lower case without diacritics; "ł" has no decomposition of its own.
QString bezZnakow(const QString &nazwa) {
    QString t = nazwa.toLower();
    t.replace(u'ł', u'l');
    t = t.normalized(QString::NormalizationForm_D);
    t.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return t;
}

// One line into fields: a field that starts with '"' runs to the next lone '"', a doubled one
// standing for one. `otwarty` tells a quote left open at the end of the line. Fields beyond
// `maksPol` are not kept: such a line is refused for its width anyway.
QStringList pola(QStringView linia, QChar separator, qsizetype maksPol, bool *otwarty = nullptr) {
    QStringList wynik;
    QString pole;
    bool wCudzyslowie = false;
    bool poczatekPola = true;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        const QChar c = linia[i];
        if (wCudzyslowie) {
            if (c == u'"') {
                if (i + 1 < linia.size() && linia[i + 1] == u'"') {
                    pole += u'"';
                    ++i;
                } else {
                    wCudzyslowie = false;
                }
            } else {
                pole += c;
            }
            continue;
        }
        if (c == separator) {
            wynik << pole;
            if (wynik.size() == maksPol)
                return wynik;
            pole.clear();
            poczatekPola = true;
            continue;
        }
        if (c == u'"' && poczatekPola && pole.trimmed().isEmpty()) {
            pole.clear();
            wCudzyslowie = true;
            poczatekPola = false;
            continue;
        }
        if (!c.isSpace())
            poczatekPola = false;
        pole += c;
    }
    wynik << pole;
    if (otwarty)
        *otwarty = wCudzyslowie;
    return wynik;
}

bool czyPomijana(QStringView linia) {
    const QStringView t = linia.trimmed();
    return t.isEmpty() || t.startsWith(u'#') || t.startsWith(u'*');
}

// The header among the first lines (-1: none): the first with two known names, else a first
// line with one.
qsizetype znajdzNaglowek(const QList<QStringList> &proba, const ZnaneNazwy &znane) {
    for (qsizetype i = 0; i < proba.size(); ++i)
        if (znane(proba[i]) >= 2)
            return i;
    return !proba.isEmpty() && znane(proba.first()) >= 1 ? 0 : -1;
}

// The separator under which a header is found and that cuts the most lines from it into as many
// fields as it has (at least two), with where the header stands; on a tie ";" before a tab
// before ",", as a "," is also the decimal comma of a Polish spreadsheet.
std::pair<QChar, qsizetype> wybierzSeparator(const QList<QStringView> &linie,
                                             const ZnaneNazwy &znane, qsizetype maksPol) {
    struct Wybor {
        QChar separator = u';';
        qsizetype naglowek = -1;
        int zgodnych = 0;
    } najlepszy;
    for (const QChar s : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        QList<QStringList> pociete;
        for (const QStringView l : linie)
            pociete << pola(l, s, maksPol);
        Wybor w{s, znajdzNaglowek(pociete, znane)};
        const qsizetype od = std::max<qsizetype>(w.naglowek, 0);
        const qsizetype wzor = od < pociete.size() ? BezPustychKoncowych(pociete[od]) : 0;
        if (wzor >= 2)
            for (qsizetype i = od; i < pociete.size(); ++i)
                w.zgodnych += BezPustychKoncowych(pociete[i]) == wzor ? 1 : 0;
        const auto klucz = [](const Wybor &x) { return std::pair(x.naglowek >= 0, x.zgodnych); };
        if (klucz(w) > klucz(najlepszy))
            najlepszy = w;
    }
    return {najlepszy.separator, najlepszy.naglowek};
}

// The text of the bytes: UTF-16 with its byte-order mark (a spreadsheet's "Unicode text"), else
// as Kodowanie reads a lab's text file.
QString tekstPliku(const QByteArray &bajty) {
    if (bajty.startsWith("\xFF\xFE") || bajty.startsWith("\xFE\xFF")) {
        QStringDecoder dekoder(bajty.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        QString t = dekoder.decode(QByteArrayView(bajty).sliced(2));
        if (!dekoder.hasError())
            return t;
    }
    return Kodowanie::zPlikuTekstowego(bajty);
}

// The header and the data rows of lines 0..liczba-1 of either source: `pomijana` tells the
// lines that are no data, `pociete` cuts line i into fields.
std::optional<TabelaTekstowa> zbuduj(TabelaTekstowa t, qsizetype liczba, qsizetype naglowek,
                                     const std::function<bool(qsizetype)> &pomijana,
                                     const std::function<QStringList(qsizetype, bool *)> &pociete,
                                     const GraniceTabeli &g, QString *blad) {
    qsizetype od = 0;
    if (naglowek >= 0) {
        t.liniaNaglowka = int(naglowek + 1);
        t.naglowek = pociete(naglowek, nullptr);
        for (QString &n : t.naglowek)
            n = n.trimmed();
        t.naglowek.resize(BezPustychKoncowych(t.naglowek));
        t.liczbaKolumn = int(t.naglowek.size());
        od = naglowek + 1;
    }
    for (qsizetype i = od; i < liczba && t.liczbaKolumn <= g.maksKolumn; ++i) {
        if (pomijana(i))
            continue;
        TabelaTekstowa::Wiersz w;
        w.linia = int(i + 1);
        bool otwarty = false;
        w.pola = pociete(i, &otwarty);
        for (QString &pole : w.pola)
            pole = pole.trimmed();
        if (otwarty)
            w.blad = QStringLiteral("cudzysłów otwarty i niezamknięty");
        const qsizetype niepuste = BezPustychKoncowych(w.pola);
        if (niepuste == 0)
            continue; // a row of separators only
        if (t.liniaNaglowka == 0)
            t.liczbaKolumn = std::max(t.liczbaKolumn, int(niepuste));
        if (t.wiersze.size() == g.maksWierszy)
            return odmowa(blad, QStringLiteral("Plik ma więcej niż %1 wierszy danych: to nie jest "
                                               "%2 jednego obiektu.")
                                    .arg(g.maksWierszy)
                                    .arg(g.rodzaj));
        t.wiersze << w;
    }
    if (t.liczbaKolumn > g.maksKolumn)
        return odmowa(blad, QStringLiteral("Plik ma więcej niż %1 kolumn: to nie jest %2.")
                                .arg(g.maksKolumn)
                                .arg(g.rodzaj));
    if (t.wiersze.isEmpty())
        return odmowa(blad, t.liniaNaglowka
                                ? QStringLiteral("Pod nagłówkiem nie ma żadnego wiersza danych.")
                                : QStringLiteral("W pliku nie ma żadnego wiersza danych."));
    return t;
}

} // namespace

std::optional<QByteArray>
TabelaTekstowa::wczytajBajty(const QString &sciezka, const GraniceTabeli &granice, QString *blad) {
    const auto nie = [blad](const QString &powod) -> std::optional<QByteArray> {
        if (blad)
            *blad = powod;
        return std::nullopt;
    };
    const QFileInfo info(sciezka);
    if (!info.exists())
        return nie(QStringLiteral("Nie ma takiego pliku."));
    if (!info.isFile())
        return nie(QStringLiteral("To nie jest plik."));
    const auto zaDuzy = [&] {
        return nie(QStringLiteral("Plik jest większy niż %1 MB: to nie jest %2.")
                       .arg(granice.maksBajtow >> 20)
                       .arg(granice.rodzaj));
    };
    if (info.size() > granice.maksBajtow)
        return zaDuzy();
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return nie(QStringLiteral("Nie można odczytać pliku: ") + f.errorString());
    // The size may have grown since it was asked.
    QByteArray bajty = f.read(granice.maksBajtow + 1);
    if (bajty.size() > granice.maksBajtow)
        return zaDuzy();
    return bajty;
}

std::optional<TabelaTekstowa> TabelaTekstowa::zBajtow(const QByteArray &bajty,
                                                      const ZnaneNazwy &znane,
                                                      const GraniceTabeli &granice, QString *blad) {
    QString tekst = tekstPliku(bajty);
    // A DOS end-of-file mark is no content.
    while (tekst.endsWith(QChar(0x1A)))
        tekst.chop(1);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(u'\r', u'\n');
    if (tekst.count(u'\n') >= granice.maksLinii)
        return odmowa(blad, QStringLiteral("Plik ma więcej niż %1 linii: to nie jest %2.")
                                .arg(granice.maksLinii)
                                .arg(granice.rodzaj));
    const QList<QStringView> linie = QStringView(tekst).split(u'\n');
    for (qsizetype i = 0; i < linie.size(); ++i)
        for (const QChar c : linie[i])
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
                return odmowa(blad, QStringLiteral("W linii %1 jest znak sterujący (kod %2): to "
                                                   "nie jest plik tekstowy.")
                                        .arg(i + 1)
                                        .arg(c.unicode()));

    TabelaTekstowa t;
    for (qsizetype i = 0; i < linie.size() && t.poczatek.size() < kLiniiPoczatku; ++i)
        t.poczatek << linie[i].toString();
    while (!t.poczatek.isEmpty() && t.poczatek.last().trimmed().isEmpty())
        t.poczatek.removeLast();

    QList<qsizetype> proba; // the first lines that are no comment
    for (qsizetype i = 0; i < linie.size() && proba.size() < kLiniiProby; ++i)
        if (!czyPomijana(linie[i]))
            proba << i;
    if (proba.isEmpty())
        return odmowa(blad, QStringLiteral("W pliku nie ma żadnego wiersza danych."));
    QList<QStringView> linieProby;
    for (qsizetype i : proba)
        linieProby << linie[i];
    const qsizetype maksPol = granice.maksKolumn + 1;
    const auto [separator, naglowek] = wybierzSeparator(linieProby, znane, maksPol);
    t.separator = separator;
    return zbuduj(
        t, linie.size(), naglowek >= 0 ? proba[naglowek] : -1,
        [&](qsizetype i) { return czyPomijana(linie[i]); },
        [&, s = separator](qsizetype i, bool *otwarty) {
            return pola(linie[i], s, maksPol, otwarty);
        },
        granice, blad);
}

std::optional<TabelaTekstowa> TabelaTekstowa::zWierszy(const QList<QStringList> &wiersze,
                                                       const ZnaneNazwy &znane,
                                                       const GraniceTabeli &granice,
                                                       QString *blad) {
    if (wiersze.size() > granice.maksLinii)
        return odmowa(blad, QStringLiteral("Arkusz ma więcej niż %1 wierszy: to nie jest %2.")
                                .arg(granice.maksLinii)
                                .arg(granice.rodzaj));
    const auto pusty = [&](qsizetype i) { return BezPustychKoncowych(wiersze[i]) == 0; };
    TabelaTekstowa t;
    t.separator = u'\t';
    for (qsizetype i = 0; i < wiersze.size() && t.poczatek.size() < kLiniiPoczatku; ++i)
        t.poczatek << wiersze[i].mid(0, BezPustychKoncowych(wiersze[i])).join(u'\t');
    while (!t.poczatek.isEmpty() && t.poczatek.last().trimmed().isEmpty())
        t.poczatek.removeLast();
    QList<qsizetype> proba;
    QList<QStringList> pociete;
    for (qsizetype i = 0; i < wiersze.size() && proba.size() < kLiniiProby; ++i)
        if (!pusty(i)) {
            proba << i;
            pociete << wiersze[i];
        }
    if (proba.isEmpty())
        return odmowa(blad, QStringLiteral("W arkuszu nie ma żadnego wiersza danych."));
    const qsizetype naglowek = znajdzNaglowek(pociete, znane);
    return zbuduj(
        t, wiersze.size(), naglowek >= 0 ? proba[naglowek] : -1, pusty,
        [&](qsizetype i, bool *) { return wiersze[i].mid(0, granice.maksKolumn + 1); }, granice,
        blad);
}

QString NormalizujNazweKolumny(const QString &nazwa) {
    QString t = bezZnakow(nazwa);
    static const QRegularExpression nawiasy(QStringLiteral("[\\[(][^\\])]*[\\])]"));
    QString bez = t;
    bez.remove(nawiasy);
    if (bez.trimmed().isEmpty())
        bez = t.remove(u'[').remove(u']').remove(u'(').remove(u')');
    for (QChar &c : bez)
        if (c == u'_' || c == u'.' || c == u':' || c == u'-')
            c = u' ';
    return bez.simplified();
}

QString JednostkaKolumny(const QString &nazwa) {
    static const QRegularExpression nawias(QStringLiteral("[\\[(]([^\\])]*)[\\])]"));
    const QRegularExpressionMatch m = nawias.match(nazwa);
    return m.hasMatch() ? bezZnakow(m.captured(1)).simplified() : QString();
}

qsizetype BezPustychKoncowych(const QStringList &p) {
    qsizetype n = p.size();
    while (n > 0 && p[n - 1].trimmed().isEmpty())
        --n;
    return n;
}
