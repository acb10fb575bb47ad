// libgsf's headers come first: GIO's "signals" member collides with Qt's keyword macro.
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>

#include "plikskoroszytu.h"

#include "output/ole2.h"
#include "shell/blad.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <vector>

// The first sheet of an .xlsx file, its cells as texts and numbers: what an import of a table
// needs. Styles, formulas and further sheets are not read. Every part is bounded before it is
// inflated, so that a small file that claims to hold gigabytes is refused, not unpacked.

namespace {

constexpr qint64 kMaksCzesci = qint64(64) << 20; // bytes of one part, uncompressed
constexpr int kMaksWierszy = 100'000;
constexpr int kMaksKolumn = 256;
// Cells of the sheet's rectangle: the sheet is kept as rows × columns of 16 bytes.
constexpr qint64 kMaksKomorek = 4'000'000;

struct Gobj {
    void operator()(gpointer o) const {
        if (o)
            g_object_unref(o);
    }
};
template <typename T> using Wsk = std::unique_ptr<T, Gobj>;

[[noreturn]] void zly(const QString &powod) {
    throw OrvelloBlad(powod);
}

// The part at `sciezka` ("xl/workbook.xml"), or none when the zip has no such part.
std::optional<QByteArray> czesc(GsfInfile *zip, const QString &sciezka) {
    const QList<QByteArray> nazwy = sciezka.toUtf8().split('/');
    if (nazwy.size() > 8)
        return std::nullopt;
    std::vector<const char *> a;
    for (const QByteArray &n : nazwy)
        a.push_back(n.constData());
    a.push_back(nullptr);
    Wsk<GsfInput> wejscie(gsf_infile_child_by_aname(zip, a.data()));
    if (!wejscie)
        return std::nullopt;
    const gsf_off_t rozmiar = gsf_input_size(wejscie.get());
    if (rozmiar < 0)
        zly(QStringLiteral("część %1 jest uszkodzona").arg(sciezka));
    if (rozmiar > kMaksCzesci)
        zly(QStringLiteral("część %1 ma po rozpakowaniu %2 MB, więcej niż %3 MB, które "
                           "czyta program")
                .arg(sciezka)
                .arg(rozmiar >> 20)
                .arg(kMaksCzesci >> 20));
    QByteArray dane(qsizetype(rozmiar), Qt::Uninitialized);
    if (rozmiar > 0 &&
        !gsf_input_read(wejscie.get(), size_t(rozmiar), reinterpret_cast<guint8 *>(dane.data())))
        zly(QStringLiteral("część %1 jest uszkodzona (nie da się jej rozpakować)").arg(sciezka));
    return dane;
}

[[noreturn]] void zlyXml(const QString &sciezka, const QXmlStreamReader &x) {
    zly(QStringLiteral("część %1 nie jest poprawnym XML (linia %2: %3)")
            .arg(sciezka)
            .arg(x.lineNumber())
            .arg(x.errorString()));
}

// The text of the element the reader stands on, with the texts of its "t" descendants joined
// (a rich text run); phonetic runs ("rPh") are no part of it.
QString tekstElementu(QXmlStreamReader &x) {
    QString t;
    int glebokosc = 1;
    bool fonetyka = false;
    int glebokoscFonetyki = 0;
    while (glebokosc > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++glebokosc;
            if (x.name() == u"rPh" && !fonetyka) {
                fonetyka = true;
                glebokoscFonetyki = glebokosc;
            } else if (x.name() == u"t" && !fonetyka) {
                t += x.readElementText(QXmlStreamReader::IncludeChildElements);
                --glebokosc;
            }
        } else if (x.isEndElement()) {
            if (fonetyka && glebokosc == glebokoscFonetyki)
                fonetyka = false;
            --glebokosc;
        }
    }
    return t;
}

QStringList wspolneTeksty(const QByteArray &xml) {
    QStringList teksty;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"si")
            continue;
        // No sheet within the bounds can name more texts than it has cells.
        if (teksty.size() >= kMaksKomorek)
            zly(QStringLiteral("skoroszyt ma więcej niż %1 tekstów").arg(kMaksKomorek));
        teksty << tekstElementu(x);
    }
    if (x.hasError())
        zlyXml(QStringLiteral("xl/sharedStrings.xml"), x);
    return teksty;
}

// Where the first sheet of the workbook is kept, and its name; the usual place when the
// workbook does not say.
std::pair<QString, QString> pierwszyArkusz(GsfInfile *zip) {
    const QString domyslny = QStringLiteral("xl/worksheets/sheet1.xml");
    const std::optional<QByteArray> skoroszyt = czesc(zip, QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relacje =
        czesc(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!skoroszyt || !relacje)
        return {domyslny, {}};
    QString id, nazwa;
    {
        QXmlStreamReader x(*skoroszyt);
        while (!x.atEnd() && id.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") {
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                nazwa = x.attributes().value(QStringLiteral("name")).toString();
            }
        }
        if (x.hasError())
            zlyXml(QStringLiteral("xl/workbook.xml"), x);
    }
    if (id.isEmpty())
        zly(QStringLiteral("skoroszyt nie ma żadnego arkusza"));
    QXmlStreamReader x(*relacje);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"Relationship" ||
            x.attributes().value(QStringLiteral("Id")) != id)
            continue;
        const QString cel = x.attributes().value(QStringLiteral("Target")).toString();
        const QString sciezka =
            QDir::cleanPath(cel.startsWith(u'/') ? cel.mid(1) : QStringLiteral("xl/") + cel);
        if (sciezka.startsWith(QStringLiteral("..")) || sciezka.isEmpty())
            zly(QStringLiteral("arkusz wskazuje poza plik (%1)").arg(cel));
        return {sciezka, nazwa};
    }
    if (x.hasError())
        zlyXml(QStringLiteral("xl/_rels/workbook.xml.rels"), x);
    zly(QStringLiteral("skoroszyt nie mówi, gdzie jest jego pierwszy arkusz"));
}

// "BC12" into the 0-based column, -1 when the reference is none.
int kolumnaOdwolania(QStringView r) {
    int k = 0;
    qsizetype i = 0;
    for (; i < r.size() && r[i].isLetter() && i < 4; ++i) {
        const char16_t c = r[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return -1;
        k = k * 26 + (c - u'A' + 1);
    }
    return i == 0 ? -1 : k - 1;
}

struct Wpis {
    int w, k;
    Komorka c;
};

Skoroszyt arkusz(const QByteArray &xml, const QString &sciezka, const QStringList &wspolne) {
    std::vector<Wpis> wpisy;
    QXmlStreamReader x(xml);
    int wiersz = -1, kolumna = -1;
    int wierszy = 0, kolumn = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row") {
            bool ok = false;
            const int r = x.attributes().value(QStringLiteral("r")).toInt(&ok);
            wiersz = ok ? r - 1 : wiersz + 1;
            kolumna = -1;
            if (wiersz < 0 || wiersz >= kMaksWierszy)
                zly(QStringLiteral("arkusz ma więcej niż %1 wierszy").arg(kMaksWierszy));
            continue;
        }
        if (x.name() != u"c" || wiersz < 0)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        const QStringView r = a.value(QStringLiteral("r"));
        const int k = r.isEmpty() ? kolumna + 1 : kolumnaOdwolania(r);
        if (k < 0)
            zly(QStringLiteral("komórka o błędnym adresie „%1”").arg(r.toString().left(20)));
        if (k >= kMaksKolumn)
            zly(QStringLiteral("arkusz ma więcej niż %1 kolumn").arg(kMaksKolumn));
        kolumna = k;
        const QString typ = a.value(QStringLiteral("t")).toString();
        QString v;
        bool jestV = false;
        // The cell's value: "v", or the inline string "is".
        int glebokosc = 1;
        while (glebokosc > 0 && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == u"v") {
                    v = x.readElementText();
                    jestV = true;
                } else if (x.name() == u"is") {
                    v = tekstElementu(x);
                    jestV = true;
                } else {
                    ++glebokosc;
                }
            } else if (x.isEndElement()) {
                --glebokosc;
            }
        }
        if (!jestV)
            continue;
        const QString adres = NazwaKolumny(k) + QString::number(wiersz + 1);
        Komorka c;
        if (typ == u"s") {
            bool ok = false;
            const qsizetype i = v.trimmed().toLongLong(&ok);
            if (!ok || i < 0 || i >= wspolne.size())
                zly(QStringLiteral("komórka %1 wskazuje tekst, którego nie ma").arg(adres));
            c = Komorka::zTekstem(wspolne[i]);
        } else if (typ == u"str" || typ == u"inlineStr" || typ == u"e" || typ == u"d") {
            c = Komorka::zTekstem(v);
        } else {
            bool ok = false;
            const double d = v.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(d))
                zly(QStringLiteral("komórka %1 nie jest liczbą („%2”)").arg(adres, v.left(20)));
            c = Komorka::zLiczba(d);
        }
        if (qint64(wpisy.size()) >= kMaksKomorek)
            zly(QStringLiteral("arkusz ma więcej niż %1 komórek").arg(kMaksKomorek));
        wpisy.push_back({wiersz, k, c});
        wierszy = std::max(wierszy, wiersz + 1);
        kolumn = std::max(kolumn, k + 1);
    }
    if (x.hasError())
        zlyXml(sciezka, x);
    if (qint64(wierszy) * kolumn > kMaksKomorek)
        zly(QStringLiteral("arkusz ma więcej niż %1 komórek").arg(kMaksKomorek));
    Skoroszyt s;
    s.ustawRozmiar(wierszy, kolumn);
    for (const Wpis &w : wpisy)
        s.ustawKomorke(w.w, w.k, w.c);
    return s;
}

} // namespace

Skoroszyt CzytajXLSX(const QByteArray &plik) {
    if (plik.startsWith("\xD0\xCF\x11\xE0"))
        zly(QStringLiteral("to plik .xls (Excel 97–2003) z rozszerzeniem .xlsx"));
    if (!plik.startsWith("PK"))
        zly(QStringLiteral("to nie jest skoroszyt programu Excel (.xlsx)"));
    PrzygotujGsf();
    Wsk<GsfInput> wejscie(gsf_input_memory_new(reinterpret_cast<const guint8 *>(plik.constData()),
                                               gsf_off_t(plik.size()), FALSE));
    GError *blad = nullptr;
    Wsk<GsfInfile> zip(gsf_infile_zip_new(wejscie.get(), &blad));
    if (!zip) {
        if (blad)
            g_error_free(blad);
        zly(QStringLiteral("plik jest uszkodzony (to nie jest poprawny plik zip)"));
    }
    const auto [sciezka, nazwa] = pierwszyArkusz(zip.get());
    const std::optional<QByteArray> xml = czesc(zip.get(), sciezka);
    if (!xml)
        zly(QStringLiteral("w pliku nie ma arkusza %1").arg(sciezka));
    QStringList wspolne;
    if (const auto sst = czesc(zip.get(), QStringLiteral("xl/sharedStrings.xml")))
        wspolne = wspolneTeksty(*sst);
    Skoroszyt s = arkusz(*xml, sciezka, wspolne);
    if (!nazwa.isEmpty())
        s.nazwaArkusza = nazwa;
    return s;
}
