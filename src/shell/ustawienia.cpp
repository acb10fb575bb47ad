#include "ustawienia.h"

#include "inifile.h"
#include "measurements/wynikpomiaru.h"
#include "tekst.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringView>
#include <algorithm>
#include <type_traits>

namespace {

const QString kOkno = QStringLiteral("Okno");
const QString kInterfejs = QStringLiteral("Interfejs");
const QString kFirma = QStringLiteral("Firma");
const QString kOpcje = QStringLiteral("Opcje");
const QString kRamka = QStringLiteral("Ramka");
const QString kOstatnie = QStringLiteral("Ostatnie");
const QString kEksport = QStringLiteral("EksportDoXLS");
const QString kOdwzorowanie = QStringLiteral("Odwzorowanie");
const QString kGeodezja = QStringLiteral("Geodezja");
const QString kPomiary = QStringLiteral("Pomiary");
const QString kLaboratorium = QStringLiteral("Laboratorium");
const QString kWydruk = QStringLiteral("Wydruk");
const QString kAnteny = QStringLiteral("Anteny");
const QString kUslugi = QStringLiteral("UslugiMapowe");
const QString kArkuszUslugi = QStringLiteral("ArkuszZUslugi");
const QString kImportPomiarow = QStringLiteral("ImportPomiarow");
constexpr int kMaksUslug = 100;

bool czyRodzajUslugi(const QString &r) {
    for (const char *n : {"XYZ", "TMS", "WMTS", "WMS"})
        if (r.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool czyRozmiarKafla(int kafel) {
    return kafel == 256 || kafel == 512;
}

// Stands for a line break inside the stored footer, which has to fit on one line of the INI file.
const QChar kSeparatorStopki(0x00A6); // "¦"

// The footer's organisation part after the fixed start is neutral; users set their own.
const QString kDomyslnaStopka =
    QStringLiteral("Zał. nr 1 do Sprawozdania 42/  /22/OS  -  Laboratorium Pomiarowe, "
                   "ul. Przykładowa 1, 00-001 Miasto, tel. 22 000 00 00");

QString przytnijLinie(const QString &s) {
    // Blanks and line breaks at both ends, nothing inside.
    return s.trimmed();
}

// A number the program computes with: a hand-edited file may hold anything, and a value outside
// the sane range (a zero or negative Earth radius mirrors or collapses every point) takes the
// default, with a note of why.
template <typename T>
T wZakresie(const IniFile &ini, const QString &sekcja, const QString &klucz, T domyslna, T od,
            T doW, QStringList *uwagi) {
    if (!ini.czyKlucz(sekcja, klucz))
        return domyslna;
    const QString tekst = ini.czytajTekst(sekcja, klucz);
    double v = 0;
    bool liczba = false;
    if constexpr (std::is_integral_v<T>) {
        int i = 0;
        liczba = Liczby::naCalkowita(tekst, i);
        v = i;
    } else {
        liczba = Liczby::naRzeczywista(tekst, v);
        v = double(T(v)); // the value as stored, a 32-bit float where T is one
    }
    if (liczba && v >= double(od) && v <= double(doW))
        return T(v);
    if (uwagi)
        uwagi->append(
            QStringLiteral("Ustawienie %1/%2 = „%3”: %4 od %5 do %6; przyjęto %7")
                .arg(sekcja, klucz, tekst.left(40),
                     liczba ? QStringLiteral("poza zakresem") : QStringLiteral("nie liczba"),
                     QString::number(od), QString::number(doW), QString::number(domyslna)));
    return domyslna;
}

// Section [Wydruk]; a value that is none of the choices keeps the default, with a note.
void wczytajWydruk(const IniFile &ini, const OpcjeWydruku &d, OpcjeWydruku &w, QStringList *uwagi) {
    const auto uwaga = [&](const QString &klucz, const QString &oczekiwane) {
        if (uwagi)
            uwagi->append(QStringLiteral("[%1] %2=%3: oczekiwano %4; przyjęto domyślne")
                              .arg(kWydruk, klucz, ini.czytajTekst(kWydruk, klucz), oczekiwane));
    };
    // One of two words: true for `tak`, false for `nie`; no key or another word, the default.
    const auto dwaSlowa = [&](const QString &klucz, QLatin1String tak, QLatin1String nie,
                              bool domyslna) {
        const QString v = ini.czytajTekst(kWydruk, klucz);
        if (v.compare(tak, Qt::CaseInsensitive) == 0 || v.compare(nie, Qt::CaseInsensitive) == 0)
            return v.compare(tak, Qt::CaseInsensitive) == 0;
        if (!v.isEmpty())
            uwaga(klucz, QStringLiteral("%1 lub %2").arg(nie, tak));
        return domyslna;
    };
    w.A3 = dwaSlowa(QStringLiteral("Papier"), QLatin1String("A3"), QLatin1String("A4"), d.A3);
    w.Pionowa = dwaSlowa(QStringLiteral("Orientacja"), QLatin1String("pionowa"),
                         QLatin1String("pozioma"), d.Pionowa);
    w.Skala = wZakresie(ini, kWydruk, QStringLiteral("Skala"), d.Skala, 0, 1'000'000, uwagi);
    const int uklad = ini.czytajInt(kWydruk, QStringLiteral("Uklad"), d.Uklad);
    if (uklad == 0 || uklad == 1992 || uklad == 2000)
        w.Uklad = uklad;
    else
        uwaga(QStringLiteral("Uklad"), QStringLiteral("0, 1992 lub 2000"));
    if (ini.czyKlucz(kWydruk, QStringLiteral("Pierscienie"))) {
        QString blad;
        const QList<int> metry =
            TekstNaPierscienie(ini.czytajTekst(kWydruk, QStringLiteral("Pierscienie")), &blad);
        if (blad.isEmpty())
            w.Pierscienie = metry;
        else
            uwaga(QStringLiteral("Pierscienie"), QStringLiteral("metrów jak „50, 100, 200”"));
    }
    w.PdfA = ini.czytajBool(kWydruk, QStringLiteral("PDFA"), d.PdfA);
}

// Section [ImportPomiarow]: pairs of a layout and its mapping, numbered from 1 to
// MaksMapowanImportu. Whether a mapping fits its file is judged when a file is opened; here only
// what cannot be one: an empty half, a layout already listed.
void wczytajMapowaniaImportu(const IniFile &ini, QList<QPair<QString, QString>> &lista,
                             QStringList *uwagi) {
    if (!ini.czySekcja(kImportPomiarow))
        return;
    lista.clear();
    for (int i = 1; i <= Ustawienia::MaksMapowanImportu; ++i) {
        const QString uklad = ini.czytajTekst(kImportPomiarow, QStringLiteral("Uklad%1").arg(i));
        const QString mapowanie =
            ini.czytajTekst(kImportPomiarow, QStringLiteral("Mapowanie%1").arg(i));
        if (uklad.isEmpty() && mapowanie.isEmpty())
            continue;
        const bool powtorzony = std::any_of(lista.begin(), lista.end(),
                                            [&](const auto &w) { return w.first == uklad; });
        if (uklad.isEmpty() || mapowanie.isEmpty() || powtorzony) {
            if (uwagi)
                uwagi->append(QStringLiteral("[%1] układ %2: potrzebne Uklad%2 i Mapowanie%2, "
                                             "każdy układ raz; pominięto")
                                  .arg(kImportPomiarow)
                                  .arg(i));
            continue;
        }
        lista.append({uklad, mapowanie});
    }
}

} // namespace

Ustawienia Ustawienia::domyslne(const QRect &biezaceOkno, const QString &defMapaURL) {
    Ustawienia u;
    u.Okno = biezaceOkno;
    u.DefMapaURL = defMapaURL;
    u.StopkaStrony = QStringList{kDomyslnaStopka};
    u.UslugiMapowe = DomyslneUslugi();
    return u;
}

QString MarginesyTekst(int lewy, int gorny, int prawy, int dolny) {
    return Formatuj("%d;%d;%d;%d", lewy, gorny, prawy, dolny);
}

// Reads "left;top;right;bottom", the order MarginesyTekst writes. A part that is missing or not an
// integer becomes 0, so "10;x;30" gives 10, 0, 30, 0; parts after the fourth are ignored.
QMargins TekstMarginesy(const QString &tekst) {
    const QStringList czesci = tekst.split(u';');
    auto czesc = [&czesci](int i) {
        int v = 0;
        if (i < czesci.size() && Liczby::naCalkowita(czesci[i], v))
            return v;
        return 0;
    };
    return QMargins(czesc(0), czesc(1), czesc(2), czesc(3));
}

QList<int> TekstNaPierscienie(const QString &tekst, QString *blad) {
    QList<int> metry;
    static const QRegularExpression separatory(QStringLiteral("[,;\\s]+"));
    for (const QString &czesc : tekst.split(separatory, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int m = czesc.toInt(&ok);
        if (!ok || m < 1 || m > MaksPierscien) {
            if (blad)
                *blad = QStringLiteral("„%1” nie jest odległością pierścienia: potrzebne całe "
                                       "metry od 1 do %2, rozdzielone przecinkami")
                            .arg(czesc)
                            .arg(MaksPierscien);
            return {};
        }
        metry << m;
    }
    std::sort(metry.begin(), metry.end());
    metry.erase(std::unique(metry.begin(), metry.end()), metry.end());
    if (blad)
        blad->clear();
    return metry;
}

QString PierscienieNaTekst(const QList<int> &metry) {
    QStringList t;
    for (int m : metry)
        t << QString::number(m);
    return t.join(QStringLiteral(", "));
}

QString StopkaNaTekst(const QStringList &linie) {
    QString t = przytnijLinie(linie.join(QStringLiteral("\r\n")));
    // The pair goes first, otherwise each CR LF would turn into two separators and come back as an
    // extra empty line.
    t.replace(QStringLiteral("\r\n"), kSeparatorStopki);
    t.replace(u'\n', kSeparatorStopki);
    t.replace(u'\r', kSeparatorStopki);
    return t;
}

// Reverse of StopkaNaTekst: "A¦¦B" gives "A", an empty line and "B". Breaks at either end are
// trimmed, and a text with nothing else gives an empty list, not a list with one empty line.
QStringList TekstNaStopke(const QString &tekst) {
    QString t = tekst;
    t.replace(kSeparatorStopki, QStringLiteral("\n"));
    t = przytnijLinie(t);
    if (t.isEmpty())
        return {};
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(u'\n');
}

Ustawienia WczytajUstawienia(const IniFile &ini, const Ustawienia &d, QStringList *uwagi) {
    Ustawienia u = d;
    // A window far off any screen or of no size at all would not be seen.
    constexpr int kMaksPolozenie = 1'000'000;
    u.Okno =
        QRect(wZakresie(ini, kOkno, QStringLiteral("OdLewej"), d.Okno.left(), -kMaksPolozenie,
                        kMaksPolozenie, uwagi),
              wZakresie(ini, kOkno, QStringLiteral("OdGory"), d.Okno.top(), -kMaksPolozenie,
                        kMaksPolozenie, uwagi),
              wZakresie(ini, kOkno, QStringLiteral("Szer"), d.Okno.width(), 1, 100'000, uwagi),
              wZakresie(ini, kOkno, QStringLiteral("Wys"), d.Okno.height(), 1, 100'000, uwagi));
    u.Stan = ini.czytajInt(kOkno, QStringLiteral("Stan"), d.Stan);

    u.AE1Width =
        wZakresie(ini, kInterfejs, QStringLiteral("AE1Width"), d.AE1Width, 0, 100'000, uwagi);
    u.SD2DefExt = ini.czytajTekst(kInterfejs, QStringLiteral("SD2DefExt"), d.SD2DefExt);
    u.PokazInfo = ini.czytajBool(kInterfejs, QStringLiteral("PokazInfo"), d.PokazInfo);

    u.NazwaFirmy = ini.czytajTekst(kFirma, QStringLiteral("Nazwa"), d.NazwaFirmy);

    u.DefMapaURL = ini.czytajTekst(kOpcje, QStringLiteral("DefMapaURL"), d.DefMapaURL);
    u.DefWspolN =
        wZakresie(ini, kOpcje, QStringLiteral("DefWspolN"), d.DefWspolN, -90.0, 90.0, uwagi);
    u.DefWspolE =
        wZakresie(ini, kOpcje, QStringLiteral("DefWspolE"), d.DefWspolE, -180.0, 180.0, uwagi);
    // Zoom levels of the web maps; a scale table lookup of any other zoom gives no scale.
    u.DefZoom = wZakresie(ini, kOpcje, QStringLiteral("DefZoom"), d.DefZoom, 1, 30, uwagi);
    // Kilometres: the Earth's radius is 6357 to 6378; a few percent either way is still a choice
    // of the user, zero, negative or a planet of another size is not.
    u.PromZiemi =
        wZakresie(ini, kOpcje, QStringLiteral("PromZiemi"), d.PromZiemi, 6000.0f, 7000.0f, uwagi);

    const QMargins &m = d.Marginesy;
    u.Marginesy =
        TekstMarginesy(ini.czytajTekst(kRamka, QStringLiteral("Marginesy"),
                                       MarginesyTekst(m.left(), m.top(), m.right(), m.bottom())));

    u.OtworzPoEksporcie =
        ini.czytajBool(kEksport, QStringLiteral("OtworzPoEksporcie"), d.OtworzPoEksporcie);
    u.TypStopki = wZakresie(ini, kEksport, QStringLiteral("TypStopki"), d.TypStopki, 0, 2, uwagi);
    if (ini.czyKlucz(kEksport, QStringLiteral("StopkaStrony")))
        u.StopkaStrony = TekstNaStopke(ini.czytajTekst(kEksport, QStringLiteral("StopkaStrony")));
    // Read oldest first so that each one added goes before it; empty and repeated entries drop.
    QStringList ostatnie;
    for (int i = Ustawienia::MaksOstatnich; i >= 1; --i) {
        const QString plik = ini.czytajTekst(kOstatnie, QStringLiteral("Plik%1").arg(i));
        if (!plik.trimmed().isEmpty())
            ostatnie = DodajOstatni(ostatnie, plik);
    }
    u.Ostatnie = ostatnie;

    u.WebMercator = ini.czytajBool(kOdwzorowanie, QStringLiteral("WebMercator"), d.WebMercator);
    u.GeodezjaWGS84 = ini.czytajBool(kGeodezja, QStringLiteral("WGS84"), d.GeodezjaWGS84);
    u.KolumnyPL1992 = ini.czytajBool(kGeodezja, QStringLiteral("KolumnyPL1992"), d.KolumnyPL1992);
    u.KolumnyPL2000 = ini.czytajBool(kGeodezja, QStringLiteral("KolumnyPL2000"), d.KolumnyPL2000);
    u.Laboratorium = ini.czytajTekst(kLaboratorium, QStringLiteral("Nazwa"), d.Laboratorium);
    u.NrAkredytacji =
        ini.czytajTekst(kLaboratorium, QStringLiteral("NrAkredytacji"), d.NrAkredytacji);
    u.Wykonali = ini.czytajTekst(kLaboratorium, QStringLiteral("Wykonali"), d.Wykonali);
    {
        const QString f =
            ini.czytajTekst(kPomiary, QStringLiteral("Czestotliwosc"), d.CzestotliwoscPomiaru);
        QString blad;
        const std::optional<QString> v =
            NormalizujPoleWyniku(WynikPomiaru::pCzestotliwosc, f, &blad);
        u.CzestotliwoscPomiaru = v.value_or(d.CzestotliwoscPomiaru);
        if (!v && uwagi)
            uwagi->append(QStringLiteral("[%1] Czestotliwosc=%2: %3; przyjęto domyślną")
                              .arg(kPomiary, f, blad));
    }
    wczytajWydruk(ini, d.Wydruk, u.Wydruk, uwagi);
    u.PokazSektory = ini.czytajBool(kAnteny, QStringLiteral("PokazSektory"), d.PokazSektory);
    u.PokazMaksima = ini.czytajBool(kAnteny, QStringLiteral("PokazMaksima"), d.PokazMaksima);
    // "KafelN=512;template"; other sizes and lines without a template are dropped with a note.
    if (ini.czySekcja(kOdwzorowanie))
        u.KafleSzablonow.clear();
    for (const auto &[klucz, wartosc] : ini.wartosci(kOdwzorowanie)) {
        if (!klucz.startsWith(QLatin1String("Kafel"), Qt::CaseInsensitive))
            continue;
        const qsizetype p = wartosc.indexOf(u';');
        const int kafel = p > 0 ? Liczby::calkowita(QStringView(wartosc).first(p), 0) : 0;
        const QString wzor = p > 0 ? wartosc.mid(p + 1) : QString();
        if (!czyRozmiarKafla(kafel) || wzor.isEmpty()) {
            if (uwagi)
                uwagi->append(QStringLiteral("[%1] %2=%3: oczekiwano 256 lub 512, średnika i "
                                             "szablonu adresu; pominięto")
                                  .arg(kOdwzorowanie, klucz, wartosc));
            continue;
        }
        u.KafleSzablonow.append({wzor, kafel});
    }

    // The dialog brings the size and zoom into its own ranges; here only what cannot be a sheet.
    if (ini.czyKlucz(kArkuszUslugi, QStringLiteral("Usluga"))) {
        OstatniArkuszUslugi &a = u.ArkuszUslugi;
        a.Usluga = ini.czytajTekst(kArkuszUslugi, QStringLiteral("Usluga"));
        a.Rozmiar =
            QSize(wZakresie(ini, kArkuszUslugi, QStringLiteral("Szer"), 1000, 1, 100'000, uwagi),
                  wZakresie(ini, kArkuszUslugi, QStringLiteral("Wys"), 800, 1, 100'000, uwagi));
        a.Zoom = wZakresie(ini, kArkuszUslugi, QStringLiteral("Zoom"), d.DefZoom, 0, 30, uwagi);
    }

    wczytajMapowaniaImportu(ini, u.MapowaniaImportu, uwagi);

    // A section that is there replaces the shipped list, even with no entry left in it.
    if (ini.czySekcja(kUslugi)) {
        u.UslugiMapowe.clear();
        for (int i = 1; i <= kMaksUslug; ++i) {
            const auto klucz = [i](const char *nazwa) {
                return QLatin1String(nazwa) + QString::number(i);
            };
            if (!ini.czyKlucz(kUslugi, klucz("Wzor")) && !ini.czyKlucz(kUslugi, klucz("Nazwa")))
                continue;
            WpisUslugi w;
            w.Nazwa = ini.czytajTekst(kUslugi, klucz("Nazwa"));
            w.Rodzaj = ini.czytajTekst(kUslugi, klucz("Rodzaj"), QStringLiteral("XYZ")).toUpper();
            w.Kafel = ini.czytajInt(kUslugi, klucz("Kafel"), 256);
            w.Wzor = ini.czytajTekst(kUslugi, klucz("Wzor"));
            w.Atrybucja = ini.czytajTekst(kUslugi, klucz("Atrybucja"));
            if (w.Nazwa.isEmpty() || w.Wzor.isEmpty() || !czyRodzajUslugi(w.Rodzaj) ||
                !czyRozmiarKafla(w.Kafel)) {
                if (uwagi)
                    uwagi->append(QStringLiteral("[%1] usługa %2 „%3”: potrzebne nazwa, rodzaj "
                                                 "XYZ, TMS, WMTS lub WMS, kafel 256 lub 512 i "
                                                 "szablon adresu; pominięto")
                                      .arg(kUslugi)
                                      .arg(i)
                                      .arg(w.Nazwa));
                continue;
            }
            u.UslugiMapowe.append(w);
        }
    }
    return u;
}

QList<WpisUslugi> Ustawienia::DomyslneUslugi() {
    const QString geoportal =
        QStringLiteral("https://mapy.geoportal.gov.pl/wss/service/PZGIK/ORTO/");
    const QString gugik = QStringLiteral("Ortofotomapa: GUGiK, geoportal.gov.pl");
    return {
        {QStringLiteral("OpenStreetMap"), QStringLiteral("XYZ"), 256,
         QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"),
         QStringLiteral("© autorzy OpenStreetMap")},
        {QStringLiteral("Ortofotomapa (WMTS)"), QStringLiteral("WMTS"), 256,
         geoportal + QStringLiteral("WMTS/StandardResolution?SERVICE=WMTS&REQUEST=GetTile&"
                                    "VERSION=1.0.0&LAYER=ORTOFOTOMAPA&STYLE=default&"
                                    "FORMAT=image/jpeg&TILEMATRIXSET=EPSG:3857&"
                                    "TILEMATRIX=EPSG:3857:{z}&TILEROW={y}&TILECOL={x}"),
         gugik},
        {QStringLiteral("Ortofotomapa (WMS)"), QStringLiteral("WMS"), 512,
         geoportal + QStringLiteral("WMS/StandardResolution?SERVICE=WMS&REQUEST=GetMap&"
                                    "VERSION=1.3.0&LAYERS=Raster&STYLES=&FORMAT=image/jpeg"),
         gugik},
    };
}

// The template must match exactly, and the first match wins; an unlisted one has tiles of 256.
int Ustawienia::KafelSzablonu(const QString &wzor) const {
    for (const auto &[szablon, kafel] : KafleSzablonow)
        if (szablon == wzor)
            return kafel;
    return 256;
}

void ZapiszUstawienia(IniFile &ini, const Ustawienia &u, int stanTeraz,
                      const std::function<void(IniFile &)> &poRamce) {
    ini.zapiszInt(kOkno, QStringLiteral("Stan"), stanTeraz == 1 ? 0 : stanTeraz);
    if (stanTeraz == 0) {
        ini.zapiszInt(kOkno, QStringLiteral("OdLewej"), u.Okno.left());
        ini.zapiszInt(kOkno, QStringLiteral("OdGory"), u.Okno.top());
        ini.zapiszInt(kOkno, QStringLiteral("Szer"), u.Okno.width());
        ini.zapiszInt(kOkno, QStringLiteral("Wys"), u.Okno.height());
    }

    ini.zapiszInt(kInterfejs, QStringLiteral("AE1Width"), u.AE1Width);
    ini.zapiszTekst(kInterfejs, QStringLiteral("SD2DefExt"), u.SD2DefExt);
    ini.zapiszBool(kInterfejs, QStringLiteral("PokazInfo"), u.PokazInfo);

    ini.zapiszTekst(kFirma, QStringLiteral("Nazwa"), u.NazwaFirmy);

    ini.zapiszTekst(kOpcje, QStringLiteral("DefMapaURL"), u.DefMapaURL);
    ini.zapiszReal(kOpcje, QStringLiteral("DefWspolN"), u.DefWspolN);
    ini.zapiszReal(kOpcje, QStringLiteral("DefWspolE"), u.DefWspolE);
    ini.zapiszInt(kOpcje, QStringLiteral("DefZoom"), u.DefZoom);
    ini.zapiszReal(kOpcje, QStringLiteral("PromZiemi"), double(u.PromZiemi));

    const QMargins &m = u.Marginesy;
    ini.zapiszTekst(kRamka, QStringLiteral("Marginesy"),
                    MarginesyTekst(m.left(), m.top(), m.right(), m.bottom()));
    if (poRamce)
        poRamce(ini);

    ini.zapiszBool(kEksport, QStringLiteral("OtworzPoEksporcie"), u.OtworzPoEksporcie);
    ini.zapiszInt(kEksport, QStringLiteral("TypStopki"), u.TypStopki);
    ini.zapiszTekst(kEksport, QStringLiteral("StopkaStrony"), StopkaNaTekst(u.StopkaStrony));

    ini.usunSekcje(kOstatnie);
    for (int i = 0; i < u.Ostatnie.size() && i < Ustawienia::MaksOstatnich; ++i)
        ini.zapiszTekst(kOstatnie, QStringLiteral("Plik%1").arg(i + 1), u.Ostatnie[i]);

    ini.zapiszBool(kGeodezja, QStringLiteral("WGS84"), u.GeodezjaWGS84);
    ini.zapiszBool(kGeodezja, QStringLiteral("KolumnyPL1992"), u.KolumnyPL1992);
    ini.zapiszBool(kGeodezja, QStringLiteral("KolumnyPL2000"), u.KolumnyPL2000);
    ini.zapiszTekst(kPomiary, QStringLiteral("Czestotliwosc"), u.CzestotliwoscPomiaru);

    ini.zapiszTekst(kWydruk, QStringLiteral("Papier"),
                    u.Wydruk.A3 ? QStringLiteral("A3") : QStringLiteral("A4"));
    ini.zapiszTekst(kWydruk, QStringLiteral("Orientacja"),
                    u.Wydruk.Pionowa ? QStringLiteral("pionowa") : QStringLiteral("pozioma"));
    ini.zapiszInt(kWydruk, QStringLiteral("Skala"), u.Wydruk.Skala);
    ini.zapiszInt(kWydruk, QStringLiteral("Uklad"), u.Wydruk.Uklad);
    ini.zapiszTekst(kWydruk, QStringLiteral("Pierscienie"),
                    PierscienieNaTekst(u.Wydruk.Pierscienie));
    ini.zapiszBool(kWydruk, QStringLiteral("PDFA"), u.Wydruk.PdfA);
    ini.zapiszBool(kAnteny, QStringLiteral("PokazSektory"), u.PokazSektory);
    ini.zapiszBool(kAnteny, QStringLiteral("PokazMaksima"), u.PokazMaksima);

    // A settings file of a program that never had the laboratory's data keeps no empty section.
    if (!u.Laboratorium.isEmpty() || !u.NrAkredytacji.isEmpty() || !u.Wykonali.isEmpty()) {
        ini.zapiszTekst(kLaboratorium, QStringLiteral("Nazwa"), u.Laboratorium);
        ini.zapiszTekst(kLaboratorium, QStringLiteral("NrAkredytacji"), u.NrAkredytacji);
        ini.zapiszTekst(kLaboratorium, QStringLiteral("Wykonali"), u.Wykonali);
    } else {
        ini.usunSekcje(kLaboratorium);
    }

    ini.usunSekcje(kOdwzorowanie);
    ini.zapiszBool(kOdwzorowanie, QStringLiteral("WebMercator"), u.WebMercator);
    for (int i = 0; i < u.KafleSzablonow.size(); ++i)
        ini.zapiszTekst(
            kOdwzorowanie, QStringLiteral("Kafel%1").arg(i + 1),
            QStringLiteral("%1;%2").arg(u.KafleSzablonow[i].second).arg(u.KafleSzablonow[i].first));

    ini.usunSekcje(kUslugi);
    for (int i = 0; i < u.UslugiMapowe.size() && i < kMaksUslug; ++i) {
        const WpisUslugi &w = u.UslugiMapowe[i];
        const QString n = QString::number(i + 1);
        ini.zapiszTekst(kUslugi, QStringLiteral("Nazwa") + n, w.Nazwa);
        ini.zapiszTekst(kUslugi, QStringLiteral("Rodzaj") + n, w.Rodzaj);
        ini.zapiszInt(kUslugi, QStringLiteral("Kafel") + n, w.Kafel);
        ini.zapiszTekst(kUslugi, QStringLiteral("Wzor") + n, w.Wzor);
        ini.zapiszTekst(kUslugi, QStringLiteral("Atrybucja") + n, w.Atrybucja);
    }
    // An empty list stays empty: the section is written without entries.
    if (u.UslugiMapowe.isEmpty())
        ini.zapiszTekst(kUslugi, QStringLiteral("Liczba"), QStringLiteral("0"));

    if (!u.ArkuszUslugi.Usluga.isEmpty()) {
        const OstatniArkuszUslugi &a = u.ArkuszUslugi;
        ini.zapiszTekst(kArkuszUslugi, QStringLiteral("Usluga"), a.Usluga);
        ini.zapiszInt(kArkuszUslugi, QStringLiteral("Szer"), a.Rozmiar.width());
        ini.zapiszInt(kArkuszUslugi, QStringLiteral("Wys"), a.Rozmiar.height());
        ini.zapiszInt(kArkuszUslugi, QStringLiteral("Zoom"), a.Zoom);
    }

    // Written only once a mapping was accepted: a settings file without imports stays as it was.
    if (!u.MapowaniaImportu.isEmpty() || ini.czySekcja(kImportPomiarow)) {
        ini.usunSekcje(kImportPomiarow);
        for (int i = 0; i < u.MapowaniaImportu.size() && i < Ustawienia::MaksMapowanImportu; ++i) {
            const QString n = QString::number(i + 1);
            ini.zapiszTekst(kImportPomiarow, QStringLiteral("Uklad") + n,
                            u.MapowaniaImportu[i].first);
            ini.zapiszTekst(kImportPomiarow, QStringLiteral("Mapowanie") + n,
                            u.MapowaniaImportu[i].second);
        }
    }
}

// Shrinks the window to the available area if needed, then shifts it inside. With 1920 by 1080 at
// 0,0, a 1200 by 800 window at 1500,100 moves to x = 1919 + 1 - 1200 = 720 and keeps y = 100. An
// empty area leaves the window unchanged.
QRect DopasujDoEkranu(const QRect &okno, const QRect &dostepny) {
    if (dostepny.isEmpty())
        return okno;
    const QSize rozmiar = okno.size().boundedTo(dostepny.size());
    // QRect::right() is the last pixel inside, hence the + 1. The size was bounded above, so the
    // upper limit cannot fall below the lower one, as std::clamp requires.
    const int x = std::clamp(okno.x(), dostepny.left(), dostepny.right() + 1 - rozmiar.width());
    const int y = std::clamp(okno.y(), dostepny.top(), dostepny.bottom() + 1 - rozmiar.height());
    return QRect(QPoint(x, y), rozmiar);
}

// Puts the file first as an absolute path and drops its earlier occurrence, so reopening a file
// moves it to the top. Older entries are compared by absolute path but kept as written; the
// comparison is case-sensitive, and whether the files exist is not checked.
QStringList DodajOstatni(const QStringList &lista, const QString &plik) {
    const QString nowy = QFileInfo(plik).absoluteFilePath();
    QStringList wynik{nowy};
    for (const QString &p : lista) {
        // The new entry counts towards the limit, so a full list loses its last file unless the
        // new one was already in it.
        if (wynik.size() >= Ustawienia::MaksOstatnich)
            break;
        if (QFileInfo(p).absoluteFilePath() != nowy)
            wynik << p;
    }
    return wynik;
}
