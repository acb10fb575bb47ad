// libgsf's headers come first: GIO's "signals" member collides with Qt's keyword macro.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile-zip.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include "ole2.h"

#include "shell/blad.h"
#include "shell/zapisatomowy.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// A damaged file is reported once, in our own words; libgsf's warnings about it would only
// clutter standard error.
void cicho(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

} // namespace

void PrzygotujGsf() {
    static std::once_flag raz;
    std::call_once(raz, [] {
        gsf_init();
        for (const char *domena : {"libgsf", "libgsf:msole", "libgsf:utils", "libgsf:zip"})
            g_log_set_handler(domena, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                              cicho, nullptr);
    });
}

namespace {

// Releases a GObject at the end of the scope.
struct Zwolnij {
    // One owned reference, or null. It may be filled in after construction, as ZapiszOLE2 does
    // with its sink. Objects declared later are released first, so a container must be declared
    // after the sink or input it is built on.
    gpointer obiekt;
    ~Zwolnij() {
        if (obiekt)
            g_object_unref(obiekt);
    }
};

// Takes ownership of the error, whose message is copied into a QString before the error is freed.
// Null is allowed and gives a general reason.
[[noreturn]] void nieDaSieZapisac(GError *blad) {
    QString powod = blad ? QString::fromUtf8(blad->message) : QStringLiteral("błąd biblioteki");
    if (blad)
        g_error_free(blad);
    throw OrvelloBlad(QStringLiteral("Nie można zbudować pliku XLS: %1").arg(powod));
}

} // namespace

namespace {

// The compound file around one stream, written into a sink that can seek (the directory goes at
// its end, the header at its start). Streams under 4096 bytes are padded to that: as Excel writes
// them, they never go into the small-block area.
class KontenerOLE2 {
public:
    KontenerOLE2(GsfOutput *ujscie, const char *nazwaStrumienia) {
        m_ole = gsf_outfile_msole_new(ujscie);
        if (!m_ole)
            nieDaSieZapisac(nullptr);
        m_strumien = gsf_outfile_new_child(m_ole, nazwaStrumienia, FALSE);
        if (!m_strumien)
            nieDaSieZapisac(nullptr);
    }
    ~KontenerOLE2() {
        // The stream is a child of the container, so its reference goes first.
        if (m_strumien)
            g_object_unref(m_strumien);
        if (m_ole)
            g_object_unref(m_ole);
    }
    KontenerOLE2(const KontenerOLE2 &) = delete;
    KontenerOLE2 &operator=(const KontenerOLE2 &) = delete;

    bool pisz(QByteArrayView dane) {
        m_zapisane += dane.size();
        // An empty chunk counts as written without calling the library.
        return dane.isEmpty() ||
               gsf_output_write(m_strumien, size_t(dane.size()),
                                reinterpret_cast<const guint8 *>(dane.constData()));
    }
    // Call once, after the last chunk and before the sink's contents are used: the file is not
    // complete until the container is closed.
    bool zamknij() {
        bool ok = true;
        // A stream of 1000 bytes gets 3096 zero bytes here; one of 4096 or more gets none.
        if (m_zapisane < 4096)
            ok = pisz(QByteArray(4096 - m_zapisane, '\0'));
        // The stream must be closed before the container that records it. Each close stands to the
        // left of && so that it runs even when an earlier step failed, while the failure is still
        // returned.
        ok = gsf_output_close(m_strumien) && ok;
        ok = gsf_output_close(GSF_OUTPUT(m_ole)) && ok;
        return ok;
    }

private:
    GsfOutfile *m_ole = nullptr;
    GsfOutput *m_strumien = nullptr;
    qint64 m_zapisane = 0;
};

} // namespace

QByteArray ZapiszOLE2DoPamieci(const TrescStrumienia &tresc, const char *nazwaStrumienia) {
    PrzygotujGsf();
    GsfOutput *pamiec = gsf_output_memory_new();
    Zwolnij zp{pamiec};
    {
        KontenerOLE2 ole(pamiec, nazwaStrumienia);
        tresc([&](QByteArrayView kawalek) {
            if (!ole.pisz(kawalek))
                nieDaSieZapisac(nullptr);
        });
        if (!ole.zamknij())
            nieDaSieZapisac(nullptr);
    }
    const gsf_off_t n = gsf_output_size(pamiec);
    const guint8 *bajty = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(pamiec));
    if (!bajty || n <= 0)
        nieDaSieZapisac(nullptr);
    return QByteArray(reinterpret_cast<const char *>(bajty), qsizetype(n));
}

QByteArray OpakujWOLE2(const QByteArray &skoroszyt, const char *nazwaStrumienia) {
    // The whole workbook goes through as a single chunk.
    return ZapiszOLE2DoPamieci([&](const PiszStrumien &pisz) { pisz(skoroszyt); }, nazwaStrumienia);
}

void ZapiszOLE2(ZapisAtomowy &plik, const TrescStrumienia &tresc) {
    PrzygotujGsf();
    struct Plik {
        FILE *f = nullptr;
        ~Plik() {
            if (f)
                std::fclose(f);
        }
    } c;
    Zwolnij ujscie{nullptr};
    std::unique_ptr<KontenerOLE2> ole;
    // The system's reason for a failed write: the sink keeps the errno of its failed call.
    const auto niePowiodloSie = [&] {
        const GError *blad = ujscie.obiekt ? gsf_output_error(GSF_OUTPUT(ujscie.obiekt)) : nullptr;
        if (blad && blad->code > 0)
            throw OrvelloBlad(PowodBleduZapisu(blad->code));
        nieDaSieZapisac(nullptr);
    };
    const auto otworz = [&] {
        if (!plik.otworz())
            throw OrvelloBlad(plik.powod());
        const QByteArray sciezka = QFile::encodeName(plik.sciezkaDlaBiblioteki());
        c.f = std::fopen(sciezka.constData(), "wb");
        if (!c.f)
            throw OrvelloBlad(PowodBleduZapisu(errno));
        ujscie.obiekt = gsf_output_stdio_new_FILE(sciezka.constData(), c.f, TRUE);
        if (!ujscie.obiekt)
            nieDaSieZapisac(nullptr);
        ole = std::make_unique<KontenerOLE2>(GSF_OUTPUT(ujscie.obiekt), "Workbook");
    };
    tresc([&](QByteArrayView kawalek) {
        if (!ole)
            otworz();
        if (!ole->pisz(kawalek))
            niePowiodloSie();
    });
    if (!ole)
        otworz();
    if (!ole->zamknij())
        niePowiodloSie();
    ole.reset();
    errno = 0;
    const bool oprozniony = std::fflush(c.f) == 0;
    const int kod = errno;
    const int zamkniety = std::fclose(std::exchange(c.f, nullptr));
    if (!oprozniony || zamkniety != 0)
        throw OrvelloBlad(PowodBleduZapisu(oprozniony ? errno : kod));
}

QByteArray ZapiszZipDoPamieci(const QList<CzescZip> &czesci) {
    PrzygotujGsf();
    const auto nieDaSie = [](GError *blad) {
        QString powod = blad ? QString::fromUtf8(blad->message) : QStringLiteral("błąd biblioteki");
        if (blad)
            g_error_free(blad);
        throw OrvelloBlad(QStringLiteral("Nie można zbudować pliku zip: %1").arg(powod));
    };
    GsfOutput *pamiec = gsf_output_memory_new();
    Zwolnij zp{pamiec};
    GError *blad = nullptr;
    GsfOutfile *zip = gsf_outfile_zip_new(pamiec, &blad);
    if (!zip)
        nieDaSie(blad);
    Zwolnij zz{zip};
    for (const CzescZip &c : czesci) {
        GsfOutput *plik = gsf_outfile_new_child_full(
            zip, c.nazwa.constData(), FALSE, "compression-level",
            c.kompresuj ? GSF_ZIP_DEFLATED : GSF_ZIP_STORED, static_cast<const char *>(nullptr));
        if (!plik)
            nieDaSie(nullptr);
        Zwolnij zc{plik};
        const bool ok = (c.dane.isEmpty() ||
                         gsf_output_write(plik, size_t(c.dane.size()),
                                          reinterpret_cast<const guint8 *>(c.dane.constData()))) &&
                        gsf_output_close(plik);
        if (!ok)
            nieDaSie(nullptr);
    }
    if (!gsf_output_close(GSF_OUTPUT(zip)))
        nieDaSie(nullptr);
    const gsf_off_t n = gsf_output_size(pamiec);
    const guint8 *bajty = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(pamiec));
    if (!bajty || n <= 0)
        nieDaSie(nullptr);
    return QByteArray(reinterpret_cast<const char *>(bajty), qsizetype(n));
}

QByteArray StrumienSkoroszytu(const QByteArray &plik) {
    static const char sygnatura[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (plik.startsWith("PK\x03\x04"))
        throw OrvelloBlad(QStringLiteral(
            "to plik .xlsx (Excel 2007 lub nowszy) z rozszerzeniem .xls; zapisz go jako "
            "„Skoroszyt programu Excel 97–2003 (.xls)”"));
    if (!plik.startsWith(QByteArrayView(sygnatura, 8)))
        throw OrvelloBlad(QStringLiteral("to nie jest skoroszyt programu Excel 97–2003 (.xls)"));

    PrzygotujGsf();
    GsfInput *wejscie = gsf_input_memory_new(reinterpret_cast<const guint8 *>(plik.constData()),
                                             gsf_off_t(plik.size()), FALSE);
    Zwolnij zw{wejscie};
    GError *blad = nullptr;
    GsfInfile *ole = gsf_infile_msole_new(wejscie, &blad);
    if (!ole) {
        if (blad)
            g_error_free(blad);
        throw OrvelloBlad(QStringLiteral("plik jest uszkodzony (błędna struktura pliku)"));
    }
    Zwolnij zo{ole};
    // Names compare without regard to case; some programs write "WORKBOOK".
    int skoroszyt = -1;
    bool excel95 = false;
    const int n = gsf_infile_num_children(ole);
    for (int i = 0; i < n; ++i) {
        const char *nazwa = gsf_infile_name_by_index(ole, i);
        if (!nazwa)
            continue;
        if (g_ascii_strcasecmp(nazwa, "Workbook") == 0 && skoroszyt < 0)
            skoroszyt = i;
        else if (g_ascii_strcasecmp(nazwa, "Book") == 0)
            excel95 = true;
    }
    if (skoroszyt < 0) {
        if (excel95)
            throw OrvelloBlad(QStringLiteral(
                "to plik programu Excel 5.0/95; zapisz go jako „Skoroszyt programu Excel "
                "97–2003 (.xls)”"));
        throw OrvelloBlad(QStringLiteral("w pliku nie ma skoroszytu"));
    }
    GsfInput *strumien = gsf_infile_child_by_index(ole, skoroszyt);
    if (!strumien)
        throw OrvelloBlad(QStringLiteral("plik jest uszkodzony (nie można otworzyć skoroszytu)"));
    Zwolnij zs{strumien};
    const gsf_off_t rozmiar = gsf_input_size(strumien);
    // The stream cannot be larger than the file that holds it.
    if (rozmiar < 0 || rozmiar > plik.size())
        throw OrvelloBlad(QStringLiteral("plik jest uszkodzony (błędny rozmiar skoroszytu)"));
    QByteArray dane(qsizetype(rozmiar), Qt::Uninitialized);
    if (rozmiar > 0 &&
        !gsf_input_read(strumien, size_t(rozmiar), reinterpret_cast<guint8 *>(dane.data())))
        throw OrvelloBlad(QStringLiteral("plik jest uszkodzony (skoroszyt urwany)"));
    return dane;
}

namespace {

// Whether an XML document ends with the closing tag of its first element.
bool xmlKompletny(const QByteArray &xml) {
    // In <?xml version="1.0"?><a:b x="1"> the first "<" is followed by "?", so the search moves on
    // to the second one, and the name read below is "a:b".
    qsizetype i = 0;
    // Past the declaration and comments to the root element's name.
    while ((i = xml.indexOf('<', i)) >= 0 && i + 1 < xml.size() &&
           (xml[i + 1] == '?' || xml[i + 1] == '!'))
        ++i;
    // No root element was found, or the text breaks off right after "<"; empty input ends here
    // too.
    if (i < 0 || i + 1 >= xml.size())
        return false;
    qsizetype koniec = i + 1;
    while (koniec < xml.size() && !QByteArrayView(" \t\r\n/>").contains(xml[koniec]))
        ++koniec;
    const QByteArray nazwa = xml.mid(i + 1, koniec - i - 1);
    // Trimmed so that a newline after the last tag does not matter. For a self-closing root no
    // other "<" may follow its name: "<a><b/>" ends with "/>" as well, but the "<" of b shows that
    // a was left open.
    const QByteArray tresc = xml.trimmed();
    // A root element that closes itself ("<Types/>") is complete too.
    return tresc.endsWith("</" + nazwa + ">") ||
           (tresc.endsWith("/>") && tresc.indexOf('<', koniec) < 0);
}

// Walks the directory depth first and returns the full path of the first incomplete part, an empty
// string when none is found, or "?" when a part cannot be opened.
QString sprawdzKatalog(GsfInfile *katalog, const QString &przedrostek) {
    const int n = gsf_infile_num_children(katalog);
    for (int i = 0; i < n; ++i) {
        GsfInput *czesc = gsf_infile_child_by_index(katalog, i);
        if (!czesc)
            return QStringLiteral("?");
        Zwolnij zc{czesc};
        const QString nazwa = przedrostek + QString::fromUtf8(gsf_input_name(czesc));
        // A negative number of children marks an ordinary part, which is read below; zero is an
        // empty directory.
        if (GSF_IS_INFILE(czesc) && gsf_infile_num_children(GSF_INFILE(czesc)) >= 0) {
            // The prefix grows with each level: "xl/" and then "xl/worksheets/" give
            // "xl/worksheets/sheet1.xml".
            const QString zla = sprawdzKatalog(GSF_INFILE(czesc), nazwa + u'/');
            if (!zla.isEmpty())
                return zla;
            continue;
        }
        // Parts with other endings are passed over without reading their contents.
        if (!nazwa.endsWith(u".xml") && !nazwa.endsWith(u".rels"))
            continue;
        const gsf_off_t rozmiar = gsf_input_size(czesc);
        // A negative size is raised to 0 just to create the buffer and is then rejected by the
        // first test below. A part of size 0 skips the read and fails in xmlKompletny, so it is
        // reported as incomplete.
        QByteArray xml(qsizetype(qMax<gsf_off_t>(rozmiar, 0)), Qt::Uninitialized);
        if (rozmiar < 0 ||
            (rozmiar > 0 &&
             !gsf_input_read(czesc, size_t(rozmiar), reinterpret_cast<guint8 *>(xml.data()))) ||
            !xmlKompletny(xml))
            return nazwa;
    }
    return {};
}

} // namespace

QString NiekompletnaCzescZip(const QString &sciezka) {
    PrzygotujGsf();
    GError *blad = nullptr;
    GsfInput *wejscie = gsf_input_stdio_new(QFile::encodeName(sciezka).constData(), &blad);
    if (!wejscie) {
        if (blad)
            g_error_free(blad);
        return QStringLiteral("?");
    }
    Zwolnij zw{wejscie};
    GsfInfile *zip = gsf_infile_zip_new(wejscie, &blad);
    if (!zip) {
        if (blad)
            g_error_free(blad);
        return QStringLiteral("?");
    }
    Zwolnij zz{zip};
    return sprawdzKatalog(zip, {});
}
