#include "wsadowe.h"

#include "antennas/prognoza.h"
#include "map/uslugamapowa.h"
#include "measurements/importpomiarow.h"
#include "output/eksportobrazu.h"
#include "output/eksportpunktow.h"
#include "output/opcjewydruku.h"
#include "output/plikskoroszytu.h"
#include "output/raportwynikow.h"
#include "output/raportxls.h"
#include "output/rysowanie.h"
#include "output/wydruk.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/filtrbledow.h"
#include "shell/foldery.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>

namespace {

const QString kPunkty = QStringLiteral("points");
const QString kRysuj = QStringLiteral("render");
const QString kRaport = QStringLiteral("export-xls");
const QString kEksportPunktow = QStringLiteral("export-points");
const QString kPomoc = QStringLiteral("help");
const QString kWersja = QStringLiteral("version");
const QString kKafle = QStringLiteral("tiles");
const QString kUklad = QStringLiteral("uklad");
const QString kPDF = QStringLiteral("export-pdf");
const QString kPapier = QStringLiteral("papier");
const QString kOrientacja = QStringLiteral("orientacja");
const QString kSkala = QStringLiteral("skala");
const QString kWyniki = QStringLiteral("wyniki");
const QString kImportPomiarow = QStringLiteral("import-pomiary");
const QString kPrognoza = QStringLiteral("prognoza");

// The options the program knows, in the order of the help text. The parser and the help are made
// from this one table; Qt's own help and version options would bring English texts.
struct Opcja {
    QStringList nazwy;
    QString wartosc; // the value's name in the help; empty for a plain switch
    QString opis;
    QString brak = {}; // what bad usage says is missing without the value; empty: the file
};

const QList<Opcja> &opcje() {
    static const QList<Opcja> lista = {
        {{QStringLiteral("h"), kPomoc}, {}, QStringLiteral("Wypisuje ten opis użycia.")},
        {{QStringLiteral("v"), kWersja}, {}, QStringLiteral("Wypisuje nazwę i wersję programu.")},
        {{kPunkty},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Wypisuje punkty projektu tak, jak pokazuje je okno punktów: wiersz "
                        "nagłówka i wiersz na punkt, kolumny rozdzielone tabulatorem, UTF-8.")},
        {{kUklad},
         QStringLiteral("układ"),
         QStringLiteral("Z --points: dopisuje za kolumnami punktów współrzędne w układzie "
                        "państwowym z zapisanych stopni, x (północ) przed y (wschód), w metrach "
                        "z 2 miejscami po kropce. 1992: X1992 i Y1992; 2000: X2000, Y2000 i "
                        "Strefa (strefa projektu); 2000:N: to samo w strefie N (5 do 8)."),
         QStringLiteral("układu: 1992, 2000 lub 2000:N")},
        {{kRysuj},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Zapisuje arkusz projektu z naniesionymi punktami tak, jak pokazuje go "
                        "okno programu, do pliku PNG lub JPG podanego po projekcie.")},
        {{kRaport},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Zapisuje raport pomiarów z punktami projektu, tak jak okno eksportu, do "
                        "pliku .xls lub .xlsx podanego po projekcie; stopka z pliku ustawień.")},
        {{kWyniki},
         {},
         QStringLiteral("Z --export-xls: raport z wynikami pomiarów zamiast szablonu: punkty ze "
                        "współrzędnymi i wynikami, wynik, wartość dopuszczalna, stosunek i ocena "
                        "jako formuły, wniosek; w pliku .xlsx także arkusz „Pomiary "
                        "szerokopasmowe”.")},
        {{kEksportPunktow},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Zapisuje ponumerowane punkty projektu do pliku podanego po projekcie; "
                        "format wybiera rozszerzenie: .gpx, .kml, .kmz (z arkuszem), .geojson "
                        "lub .csv.")},
        {{kPDF},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Zapisuje wydruk projektu do pliku PDF podanego po projekcie: mapę w "
                        "skali z podziałką, strzałką północy, legendą i tabliczką, a na dalszych "
                        "stronach tabelę punktów.")},
        {{kPapier},
         QStringLiteral("format"),
         QStringLiteral("Z --export-pdf: papier A4 (domyślnie) lub A3."),
         QStringLiteral("formatu: A4 lub A3")},
        {{kOrientacja},
         QStringLiteral("orientacja"),
         QStringLiteral("Z --export-pdf: strona pozioma (domyślnie) lub pionowa."),
         QStringLiteral("orientacji: pionowa lub pozioma")},
        {{kSkala},
         QStringLiteral("N"),
         QStringLiteral("Z --export-pdf: mapa w skali 1:N; bez tej opcji największa ze skal "
                        "500, 1000, 2000, 2500, 5000, 10000, 25000, w której arkusz mieści się "
                        "na stronie."),
         QStringLiteral("mianownika skali")},
        {{kImportPomiarow},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Po projekcie: wyniki.csv wynik.velm. Wpisuje wyniki pomiarów z pliku "
                        "CSV miernika lub arkusza (separator ;, tabulator lub przecinek, nagłówek "
                        "z nazwami kolumn) do punktów o numerach z kolumny numeru, takich jak w "
                        "--points, i zapisuje projekt do pliku wynik.velm. Wiersze, których nie "
                        "da się wpisać, wypisuje z numerem linii i powodem.")},
        {{kPrognoza},
         QStringLiteral("projekt.velm"),
         QStringLiteral("Wypisuje prognozę natężenia pola anten projektu (prognoza uproszczona: "
                        "pole dalekie, charakterystyka modelowa): wiersz nagłówka Nr, Azymut, "
                        "Dystans, Eprog [V/m], wiersz na punkt jak w --points, potem wiersz "
                        "„max” na antenę z jej azymutem, odległością i wartością maksimum; "
                        "kolumny rozdzielone tabulatorem.")},
        {{kKafle},
         QStringLiteral("szablon"),
         QStringLiteral("Po szablonie adresu usługi mapowej: SZER DŁ ZOOM SZERxWYS projekt.velm. "
                        "Pobiera kafle arkusza o tym rozmiarze w pikselach, wyśrodkowanego na "
                        "podanym punkcie (stopnie dziesiętne; ujemne po „--”), i zapisuje "
                        "projekt z zablokowanym arkuszem. Rodzaj usługi z szablonu: {z}/{x}/{y} "
                        "XYZ, {-y} TMS, klucze WMTS lub WMS.")},
    };
    return lista;
}

// "h" becomes "-h" and "points" becomes "--points"; the length alone decides.
QString zMyslnikami(const QString &nazwa) {
    return (nazwa.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nazwa;
}

// One entry of the help: the name column, then the description wrapped at 79 columns.
QString wpisPomocy(const QString &nazwa, const QString &opis) {
    constexpr int kolumna = 30;
    // 79 - 30 leaves 49 characters for each line of the description.
    constexpr int szerokosc = 79 - kolumna;
    QStringList linie;
    QString linia;
    for (const QString &slowo : opis.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With 40 characters on the line a word of 8 still
        // fits (40 + 1 + 8 = 49), one of 9 starts a new line. A word longer than 49 is not split:
        // it stands alone and runs over.
        if (!linia.isEmpty() && linia.size() + 1 + slowo.size() > szerokosc) {
            linie << linia;
            linia.clear();
        }
        linia += (linia.isEmpty() ? QString() : QStringLiteral(" ")) + slowo;
    }
    // The loop stores a line only when the next one begins, so the last is added here; an empty
    // description still gives one empty line.
    linie << linia;
    const QString wciecie(kolumna, u' ');
    const QString poczatek = QStringLiteral("  ") + nazwa;
    // The name must be shorter than the column to leave a space before the text. "  --render
    // <projekt.velm>" has 25 characters and is padded to 30; "  --export-points <projekt.velm>"
    // has 32, so its description starts on the next line, indented by 30.
    return (poczatek.size() < kolumna ? poczatek.leftJustified(kolumna)
                                      : poczatek + u'\n' + wciecie) +
           linie.join(u'\n' + wciecie) + u'\n';
}

QString tekstPomocy() {
    QString t = QStringLiteral(
        "Użycie: orvello [opcje] [--] [projekty...]\n"
        "Orvello: punkty pomiarowe pola elektromagnetycznego wokół obiektu nadawczego.\n"
        "Bez opcji otwiera w oknie programu podane projekty.\n\nOpcje:\n");
    for (const Opcja &o : opcje()) {
        QStringList nazwy;
        for (const QString &n : o.nazwy)
            nazwy << zMyslnikami(n);
        QString nazwa = nazwy.join(QStringLiteral(", "));
        if (!o.wartosc.isEmpty())
            nazwa += QStringLiteral(" <") + o.wartosc + u'>';
        t += wpisPomocy(nazwa, o.opis);
    }
    t += QStringLiteral("\nArgumenty:\n");
    t += wpisPomocy(QStringLiteral("projekty"),
                    QStringLiteral("Pliki projektów (.velm) do otwarcia w oknie."));
    t += wpisPomocy(QStringLiteral("--"),
                    QStringLiteral("Koniec opcji: każdy dalszy argument jest nazwą pliku, także "
                                   "gdy zaczyna się od „-”."));
    return t;
}

// An empty value name makes QCommandLineOption a plain switch, which is how one table row
// describes both kinds of option.
void przygotuj(QCommandLineParser &p) {
    for (const Opcja &o : opcje())
        p.addOption(QCommandLineOption(o.nazwy, o.opis, o.wartosc));
}

// Takes the name without dashes, short or long; null when the table does not have it.
const Opcja *opcjaONazwie(const QString &nazwa) {
    for (const Opcja &o : opcje()) {
        if (o.nazwy.contains(nazwa))
            return &o;
    }
    return nullptr;
}

// Why the arguments do not parse, in the program's words (Qt's error texts are English), naming
// the argument as it was typed.
QString bladRozbioru(const QStringList &argumenty) {
    for (qsizetype i = 1; i < argumenty.size() && argumenty[i] != u"--"; ++i) {
        const QString &a = argumenty[i];
        if (!a.startsWith(u'-') || a.size() == 1)
            continue;
        if (!a.startsWith(u"--")) {
            // Switches of one letter, which may come together ("-hv").
            for (const QChar c : a.mid(1)) {
                if (!opcjaONazwie(c))
                    return QStringLiteral("nieznana opcja ") + a;
            }
            continue;
        }
        const QString nazwa = a.mid(2).section(u'=', 0, 0);
        const Opcja *o = opcjaONazwie(nazwa);
        const bool zWartoscia = a.contains(u'=');
        if (!o)
            return QStringLiteral("nieznana opcja --") + nazwa;
        if (o->wartosc.isEmpty() && zWartoscia)
            return QStringLiteral("--") + nazwa + QStringLiteral(" nie przyjmuje wartości");
        if (!o->wartosc.isEmpty() && !zWartoscia && ++i == argumenty.size())
            return QStringLiteral("po --") + nazwa + QStringLiteral(" brakuje ") +
                   (o->brak.isEmpty() ? QStringLiteral("pliku ") + o->wartosc : o->brak);
    }
    return QStringLiteral("błędne argumenty");
}

// The file of a batch command must exist and be readable; the reason when it is not.
QString bladPliku(const QString &plik) {
    // An empty result means the file can be read. Opening it is the real test of access; the file
    // closes again when f goes out of scope.
    const QFileInfo info(plik);
    if (!info.exists())
        return QStringLiteral("nie ma takiego pliku");
    if (!info.isFile())
        return QStringLiteral("to nie jest plik");
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("nie można odczytać pliku: ") + f.errorString();
    return {};
}

// The PNG library prints its errors straight to standard error, before the command reports the
// same failure naming the file.
bool nieLibpng(QByteArrayView linia) {
    return !linia.startsWith("libpng error: ") && !linia.startsWith("libpng warning: ");
}

// --uklad 1992, 2000 or 2000:N into the command; the reason when the value is none of them.
QString rozbierzUklad(const QString &tekst, Polecenie &wynik) {
    if (tekst == u"1992") {
        wynik.uklad = UkladPL::PL1992;
        return {};
    }
    if (tekst.section(u':', 0, 0) != u"2000")
        return QStringLiteral("--uklad: nieznany układ „%1” (1992, 2000 lub 2000:N, gdzie N to "
                              "strefa od 5 do 8)")
            .arg(tekst);
    wynik.uklad = UkladPL::PL2000;
    if (!tekst.contains(u':'))
        return {};
    const QString strefa = tekst.section(u':', 1);
    bool ok = false;
    const int s = strefa.toInt(&ok);
    if (!ok || !StrefaPL2000Poprawna(s))
        return QStringLiteral("--uklad: strefa „%1” układu PL-2000 to 5, 6, 7 lub 8").arg(strefa);
    wynik.strefa = s;
    return {};
}

// --papier, --orientacja and --skala into the command; the reason when one of them is wrong.
QString rozbierzWydruk(const QCommandLineParser &p, Polecenie &wynik) {
    for (const QString &o : {kPapier, kOrientacja, kSkala}) {
        if (!p.isSet(o))
            continue;
        if (!p.isSet(kPDF))
            return QStringLiteral("--%1 dotyczy wydruku: --export-pdf projekt.velm wydruk.pdf "
                                  "--%1 …")
                .arg(o);
        if (p.values(o).size() > 1)
            return QStringLiteral("--%1 podano więcej niż raz").arg(o);
    }
    UstawieniaWydruku &u = wynik.wydruk;
    if (p.isSet(kPapier)) {
        const QString v = p.value(kPapier).toUpper();
        if (v != u"A4" && v != u"A3")
            return QStringLiteral("--papier: nieznany format „%1” (A4 lub A3)")
                .arg(p.value(kPapier));
        u.papier = v == u"A3" ? Papier::A3 : Papier::A4;
        wynik.papierPodany = true;
    }
    if (p.isSet(kOrientacja)) {
        const QString v = p.value(kOrientacja).toLower();
        if (v != u"pionowa" && v != u"pozioma")
            return QStringLiteral("--orientacja: nieznana orientacja „%1” (pionowa lub pozioma)")
                .arg(p.value(kOrientacja));
        u.orientacja = v == u"pionowa" ? Orientacja::Pionowa : Orientacja::Pozioma;
        wynik.orientacjaPodana = true;
    }
    if (p.isSet(kSkala)) {
        bool ok = false;
        const int n = p.value(kSkala).toInt(&ok);
        if (!ok || n < 1 || n > 1'000'000)
            return QStringLiteral("--skala: „%1” nie jest mianownikiem skali od 1 do 1000000")
                .arg(p.value(kSkala));
        u.skala = n;
        wynik.skalaPodana = true;
    }
    return {};
}

// A text of the project file on one line of standard error: no line ends, no terminal controls.
QString wJednejLinii(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : t) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return t;
}

// Reads the project for a command: its notes said as warnings, its failures said with their
// places; false when it could not be read, and the command ends with KodZlychDanych.
bool wczytajDoPolecenia(Dokument &dokument, const QString &plik, const QString &program,
                        QTextStream &bledy) {
    dokument.NowyProjekt();
    bledy.flush();
    const WynikOdczytu odczyt = [&] {
        const FiltrBledow cisza(nieLibpng);
        return WczytajProjekt(dokument, plik);
    }();
    // Values the reader left out: said, and the command goes on.
    for (const QString &uwaga : odczyt.uwagi)
        bledy << program << ": " << plik << ": ostrzeżenie: " << wJednejLinii(uwaga) << u'\n';
    for (const ZgloszenieBledu &b : odczyt.bledy)
        bledy << program << ": " << plik << ": [" << b.miejsce << "] " << wJednejLinii(b.komunikat)
              << u'\n';
    return odczyt.bledy.isEmpty();
}

// Without a limits table the results' verdicts are all "brak danych": said once, and the
// command goes on.
void ostrzezOLimitach(const Konfiguracja &k, const QString &program, const QString &gdzie,
                      QTextStream &bledy) {
    if (k.BladLimitow.isEmpty() && !k.Limity.pusta())
        return;
    bledy << program << ": ostrzeżenie: "
          << wJednejLinii(k.BladLimitow.isEmpty()
                              ? QStringLiteral("brak tabeli wartości dopuszczalnych")
                              : k.BladLimitow)
          << "; oceny " << gdzie << ": brak danych\n";
}

// --tiles TEMPLATE LAT LON ZOOM WxH OUT.velm, each checked before anything is fetched.
Polecenie rozbierzKafle(const QCommandLineParser &p, Polecenie wynik) {
    const QStringList a = p.positionalArguments();
    const auto zle = [&wynik](const QString &dlaczego) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = dlaczego;
        return wynik;
    };
    const QString uzycie =
        QStringLiteral("--tiles przyjmuje szablon, szerokość, długość, zoom, rozmiar i projekt: "
                       "--tiles szablon 52.0 20.0 17 1000x800 arkusz.velm");
    if (p.isSet(kPunkty) || p.isSet(kRysuj) || p.isSet(kRaport) || p.isSet(kEksportPunktow) ||
        p.isSet(kPDF) || p.values(kKafle).size() > 1 || a.size() != 5)
        return zle(uzycie);
    bool ok1 = false, ok2 = false, ok3 = false;
    const double fi = a[0].toDouble(&ok1);
    const double lambda = a[1].toDouble(&ok2);
    const int zoom = a[2].toInt(&ok3);
    if (!ok1 || !std::isfinite(fi) || fi < -90 || fi > 90)
        return zle(
            QStringLiteral("--tiles: szerokość „%1” nie jest liczbą od -90 do 90").arg(a[0]));
    if (!ok2 || !std::isfinite(lambda) || lambda < -180 || lambda > 180)
        return zle(
            QStringLiteral("--tiles: długość „%1” nie jest liczbą od -180 do 180").arg(a[1]));
    if (!ok3 || zoom < 0 || zoom > MaksZoomUslugi)
        return zle(QStringLiteral("--tiles: zoom „%1” nie jest liczbą od 0 do %2")
                       .arg(a[2])
                       .arg(MaksZoomUslugi));
    const QStringList wymiary = a[3].toLower().split(u'x');
    bool okW = false, okH = false;
    const int w = wymiary.size() == 2 ? wymiary[0].toInt(&okW) : 0;
    const int h = wymiary.size() == 2 ? wymiary[1].toInt(&okH) : 0;
    if (!okW || !okH || w < 1 || h < 1 || w > MaksBokArkusza || h > MaksBokArkusza)
        return zle(QStringLiteral("--tiles: rozmiar „%1” nie jest postaci SZERxWYS, od 1 do %2 "
                                  "pikseli w każdą stronę")
                       .arg(a[3])
                       .arg(MaksBokArkusza));
    const QString wzor = p.value(kKafle);
    if (!RodzajZWzoru(wzor))
        return zle(QStringLiteral("--tiles: z szablonu „%1” nie wynika rodzaj usługi (XYZ: "
                                  "{z}/{x}/{y}, TMS: {-y}, klucze WMTS lub WMS)")
                       .arg(wzor));
    wynik.rodzaj = Polecenie::Rodzaj::Kafle;
    wynik.pliki = {wzor, a[4]};
    wynik.fi = fi;
    wynik.lambda = lambda;
    wynik.zoom = zoom;
    wynik.rozmiar = QSize(w, h);
    return wynik;
}

// --import-pomiary PROJECT VALUES.csv OUT.velm, alone.
Polecenie rozbierzImportPomiarow(const QCommandLineParser &p, Polecenie wynik) {
    const bool inne = p.isSet(kPunkty) || p.isSet(kRysuj) || p.isSet(kRaport) ||
                      p.isSet(kEksportPunktow) || p.isSet(kPDF) || p.isSet(kKafle);
    if (inne || p.values(kImportPomiarow).size() > 1 || p.positionalArguments().size() != 2) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = QStringLiteral("--import-pomiary przyjmuje projekt, plik wyników i projekt "
                                    "do zapisania: --import-pomiary projekt.velm wyniki.csv "
                                    "wynik.velm");
        return wynik;
    }
    wynik.rodzaj = Polecenie::Rodzaj::ImportPomiarow;
    wynik.pliki = QStringList{p.value(kImportPomiarow)} + p.positionalArguments();
    return wynik;
}

} // namespace

// --prognoza PROJECT, alone.
Polecenie rozbierzPrognoze(const QCommandLineParser &p, Polecenie wynik) {
    const bool inne = p.isSet(kPunkty) || p.isSet(kRysuj) || p.isSet(kRaport) ||
                      p.isSet(kEksportPunktow) || p.isSet(kPDF) || p.isSet(kImportPomiarow) ||
                      p.isSet(kKafle);
    if (inne || p.values(kPrognoza).size() > 1 || !p.positionalArguments().isEmpty()) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = QStringLiteral("--prognoza przyjmuje dokładnie jeden projekt: --prognoza "
                                    "projekt.velm");
        return wynik;
    }
    wynik.rodzaj = Polecenie::Rodzaj::Prognoza;
    wynik.pliki = p.values(kPrognoza);
    return wynik;
}

// Wrong arguments count as batch too, so that their message goes to the error stream instead of a
// window opening. The whole line is parsed for this answer and the result dropped.
bool CzyWsadowe(const QStringList &argumenty) {
    return RozbierzWiersz(argumenty).rodzaj != Polecenie::Rodzaj::Okno;
}

Polecenie RozbierzWiersz(const QStringList &argumenty) {
    QCommandLineParser p;
    przygotuj(p);
    Polecenie wynik;
    wynik.pomoc = tekstPomocy();
    if (!p.parse(argumenty)) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = bladRozbioru(argumenty);
        return wynik;
    }
    if (p.isSet(kPomoc)) {
        wynik.rodzaj = Polecenie::Rodzaj::Pomoc;
        return wynik;
    }
    if (p.isSet(kWersja)) {
        wynik.rodzaj = Polecenie::Rodzaj::Wersja;
        return wynik;
    }
    if (p.isSet(kUklad)) {
        QString blad;
        if (!p.isSet(kPunkty))
            blad = QStringLiteral("--uklad dopisuje kolumny do --points: --points projekt.velm "
                                  "--uklad 1992");
        else if (p.values(kUklad).size() > 1)
            blad = QStringLiteral("--uklad podano więcej niż raz");
        else
            blad = rozbierzUklad(p.value(kUklad), wynik);
        if (!blad.isEmpty()) {
            wynik.rodzaj = Polecenie::Rodzaj::Blad;
            wynik.blad = blad;
            return wynik;
        }
    }
    if (const QString blad = rozbierzWydruk(p, wynik); !blad.isEmpty()) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = blad;
        return wynik;
    }
    if (p.isSet(kWyniki) && !p.isSet(kRaport)) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = QStringLiteral("--wyniki dotyczy raportu: --export-xls projekt.velm "
                                    "raport.xlsx --wyniki");
        return wynik;
    }
    wynik.wyniki = p.isSet(kWyniki);
    if (p.isSet(kPrognoza))
        return rozbierzPrognoze(p, wynik);
    if (p.isSet(kKafle))
        return rozbierzKafle(p, wynik);
    if (p.isSet(kImportPomiarow))
        return rozbierzImportPomiarow(p, wynik);
    // Commands that take a project and one output file.
    const struct {
        const QString &opcja;
        Polecenie::Rodzaj rodzaj;
        const char *uzycie;
    } zPlikiem[] = {
        {kRysuj, Polecenie::Rodzaj::Rysuj,
         "--render przyjmuje projekt i jeden plik obrazu: --render projekt.velm obraz.png"},
        {kRaport, Polecenie::Rodzaj::Raport,
         "--export-xls przyjmuje projekt i jeden plik raportu: "
         "--export-xls projekt.velm raport.xls"},
        {kEksportPunktow, Polecenie::Rodzaj::EksportPunktow,
         "--export-points przyjmuje projekt i jeden plik punktów: "
         "--export-points projekt.velm punkty.gpx"},
        {kPDF, Polecenie::Rodzaj::PDF,
         "--export-pdf przyjmuje projekt i jeden plik PDF: --export-pdf projekt.velm wydruk.pdf"},
    };
    for (const auto &c : zPlikiem) {
        if (!p.isSet(c.opcja))
            continue;
        const int innych = int(p.isSet(kPunkty)) + int(p.isSet(kRysuj)) + int(p.isSet(kRaport)) +
                           int(p.isSet(kEksportPunktow)) + int(p.isSet(kPDF));
        if (innych > 1 || p.values(c.opcja).size() > 1 || p.positionalArguments().size() != 1) {
            wynik.rodzaj = Polecenie::Rodzaj::Blad;
            wynik.blad = QString::fromUtf8(c.uzycie);
            return wynik;
        }
        wynik.rodzaj = c.rodzaj;
        wynik.pliki = {p.value(c.opcja), p.positionalArguments().constFirst()};
        return wynik;
    }
    if (p.isSet(kPunkty)) {
        if (p.values(kPunkty).size() > 1 || !p.positionalArguments().isEmpty()) {
            wynik.rodzaj = Polecenie::Rodzaj::Blad;
            wynik.blad = QStringLiteral("--points przyjmuje dokładnie jeden projekt");
            return wynik;
        }
        wynik.rodzaj = Polecenie::Rodzaj::Punkty;
        wynik.pliki = p.values(kPunkty);
        return wynik;
    }
    wynik.pliki = p.positionalArguments();
    return wynik;
}

QString TabelaPunktow(const ModelPunktow &punkty, std::optional<UkladPL> uklad, int strefa) {
    QStringList linie;
    QStringList naglowek;
    for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
        naglowek << punkty.headerData(k, Qt::Horizontal).toString();
    if (uklad == UkladPL::PL1992)
        naglowek << QStringLiteral("X1992") << QStringLiteral("Y1992");
    else if (uklad == UkladPL::PL2000)
        naglowek << QStringLiteral("X2000") << QStringLiteral("Y2000") << QStringLiteral("Strefa");
    linie << naglowek.join(u'\t');
    for (int w = 0; w < punkty.rowCount(); ++w) {
        if (!punkty.CzyKompletny(w))
            continue;
        QStringList pola;
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
            pola << punkty.data(punkty.index(w, k)).toString().replace(u'\t', u' ');
        if (uklad) {
            const TPunkt p = punkty.WierszDoPunktu(w);
            const WspolrzednePL xy = DoUkladu(*uklad, p.N, p.E, strefa);
            // A latitude beyond the pole (a damaged file) has no grid coordinates: no NaN.
            const bool sa = std::isfinite(xy.X) && std::isfinite(xy.Y);
            pola << (sa ? MetryTekst(xy.X) : QString()) << (sa ? MetryTekst(xy.Y) : QString());
            if (uklad == UkladPL::PL2000)
                pola << QString::number(xy.Strefa);
        }
        linie << pola.join(u'\t');
    }
    return linie.join(u'\n') + u'\n';
}

QString TabelaPrognozy(const ModelPunktow &punkty, const Instalacja &anteny) {
    QStringList linie{QStringLiteral("Nr\tAzymut\tDystans\tEprog")};
    const auto e4 = [](double e) { return QString::number(std::isfinite(e) ? e : 0.0, 'f', 4); };
    for (const int w : punkty.WierszePunktow()) {
        const TPunkt p = punkty.WierszDoPunktu(w);
        // A point whose azimuth or distance is not a whole number has no place to estimate at.
        const bool polozenie = punkty.MaPolozenie(w);
        linie << QStringList{punkty.tekst(w, ModelPunktow::kNr).trimmed(),
                             polozenie ? QString::number(p.Azymut)
                                       : punkty.tekst(w, ModelPunktow::kAzymut).trimmed(),
                             polozenie ? QString::number(p.Dystans)
                                       : punkty.tekst(w, ModelPunktow::kDystans).trimmed(),
                             polozenie ? e4(PrognozaE(anteny, p.Azymut, p.Dystans)) : QString()}
                     .join(u'\t');
    }
    for (const Antena &a : anteny.Anteny) {
        const MaksimumPrognozy m = MaksimumNaAzymucie(anteny, a.Azymut);
        linie << QStringList{QStringLiteral("max"), QString::number(a.Azymut, 'g', 15),
                             QString::number(m.Dystans, 'f', 1), e4(m.E)}
                     .join(u'\t');
    }
    return linie.join(u'\n') + u'\n';
}

namespace {

// --prognoza: the project read as the other commands read it, its points numbered as --points
// shows them; a project without antennas has nothing to estimate.
int uruchomPrognoze(const Polecenie &polecenie, const Konfiguracja &konfiguracja,
                    QTextStream &wyjscie, QTextStream &bledy) {
    const QString program = QStringLiteral("orvello");
    const QString projekt = polecenie.pliki.value(0);
    if (const QString blad = bladPliku(projekt); !blad.isEmpty()) {
        bledy << program << ": " << projekt << ": " << blad << u'\n';
        return KodZlychDanych;
    }
    Dokument dokument(konfiguracja);
    if (!wczytajDoPolecenia(dokument, projekt, program, bledy))
        return KodZlychDanych;
    if (dokument.Anteny().pusta()) {
        bledy << program << ": " << projekt
              << ": projekt nie ma anten (sekcja [Anteny]), nie ma czego prognozować\n";
        return KodZlychDanych;
    }
    ModelPunktow &punkty = dokument.Punkty();
    punkty.UsunNiekompletne();
    punkty.SortujPunkty();
    punkty.NumerujPunkty();
    wyjscie << TabelaPrognozy(punkty, dokument.Anteny());
    return 0;
}

// --import-pomiary: the project read as the other commands read it and its points numbered as
// --points shows them, the file's rows put into their results, the project written to the third
// file. Rows that cannot go in are warnings; no row that can, or a file that is no results file,
// fails the command.
int uruchomImportPomiarow(const Polecenie &polecenie, const Konfiguracja &konfiguracja,
                          QTextStream &bledy) {
    const QString program = QStringLiteral("orvello");
    const QString projekt = polecenie.pliki.value(0);
    const QString csv = polecenie.pliki.value(1);
    const QString cel = polecenie.pliki.value(2);
    if (RozszerzeniePliku(cel) != u".velm") {
        bledy << program << ": " << cel << ": projekt zapisuje się tylko jako .velm\n";
        return KodZlychDanych;
    }
    for (const QString &plik : {projekt, csv}) {
        if (const QString blad = bladPliku(plik); !blad.isEmpty()) {
            bledy << program << ": " << plik << ": " << blad << u'\n';
            return KodZlychDanych;
        }
    }
    QString blad;
    const std::optional<PlikPomiarow> wyniki = PlikPomiarow::wczytaj(csv, &blad);
    if (!wyniki) {
        bledy << program << ": " << csv << ": " << blad << u'\n';
        return KodZlychDanych;
    }
    Dokument dokument(konfiguracja);
    if (!wczytajDoPolecenia(dokument, projekt, program, bledy))
        return KodZlychDanych;

    ModelPunktow &punkty = dokument.Punkty();
    punkty.UsunNiekompletne();
    punkty.SortujPunkty();
    punkty.NumerujPunkty();
    const PodgladImportu podglad =
        PrzygotujImport(*wyniki, MapowanieZNaglowka(wyniki->naglowek), punkty);
    if (!podglad.blad.isEmpty()) {
        bledy << program << ": " << csv << ": " << podglad.blad << u'\n';
        return KodZlychDanych;
    }
    for (const ProblemImportu &p : podglad.problemy)
        bledy << program << ": " << csv << ":" << p.linia << ": "
              << (podglad.zmiany.isEmpty() ? QString() : QStringLiteral("ostrzeżenie: "))
              << wJednejLinii(p.powod) << u'\n';
    if (podglad.zmiany.isEmpty()) {
        bledy << program << ": " << csv << ": żaden wiersz nie trafił do punktów projektu\n";
        return KodZlychDanych;
    }
    ZastosujImport(punkty, podglad);
    const QList<ZgloszenieBledu> zapis = ZapiszProjekt(dokument, cel);
    for (const ZgloszenieBledu &b : zapis)
        bledy << program << ": " << cel << ": " << wJednejLinii(b.komunikat) << u'\n';
    return zapis.isEmpty() ? 0 : KodZlychDanych;
}

} // namespace

UstawieniaWydruku WydrukPolecenia(const Polecenie &polecenie, const OpcjeWydruku &opcje) {
    UstawieniaWydruku u = UstawieniaZOpcji(opcje);
    if (polecenie.papierPodany)
        u.papier = polecenie.wydruk.papier;
    if (polecenie.orientacjaPodana)
        u.orientacja = polecenie.wydruk.orientacja;
    if (polecenie.skalaPodana)
        u.skala = polecenie.wydruk.skala;
    return u;
}

int UruchomWsadowo(const Polecenie &polecenie, const Konfiguracja &konfiguracja,
                   const QString &folderPlikow, QTextStream &wyjscie, QTextStream &bledy) {
    const QString program = QStringLiteral("orvello");
    switch (polecenie.rodzaj) {
    case Polecenie::Rodzaj::Okno:
        return 0;
    case Polecenie::Rodzaj::Pomoc:
        wyjscie << polecenie.pomoc;
        return 0;
    case Polecenie::Rodzaj::Wersja:
        wyjscie << polecenie.wersja << u'\n';
        return 0;
    case Polecenie::Rodzaj::Blad:
        bledy << program << ": " << polecenie.blad << QStringLiteral("\n\n") << polecenie.pomoc;
        return KodZlegoUzycia;
    case Polecenie::Rodzaj::Kafle:
        // Fetching needs the network library: UruchomKafleWsadowo runs it.
        bledy << program << ": --tiles nie jest dostępne w tym poleceniu\n";
        return KodZlegoUzycia;
    case Polecenie::Rodzaj::ImportPomiarow:
        return uruchomImportPomiarow(polecenie, konfiguracja, bledy);
    case Polecenie::Rodzaj::Prognoza:
        return uruchomPrognoze(polecenie, konfiguracja, wyjscie, bledy);
    case Polecenie::Rodzaj::Punkty:
    case Polecenie::Rodzaj::Rysuj:
    case Polecenie::Rodzaj::Raport:
    case Polecenie::Rodzaj::EksportPunktow:
    case Polecenie::Rodzaj::PDF:
        break;
    }
    const bool rysuj = polecenie.rodzaj == Polecenie::Rodzaj::Rysuj;
    if (rysuj && FormatZRozszerzenia(polecenie.pliki.value(1)) == FormatObrazu::Brak) {
        bledy << program << ": " << polecenie.pliki.value(1)
              << ": obraz zapisuje się tylko jako .png, .jpg lub .jpeg\n";
        return KodZlychDanych;
    }
    const bool raport = polecenie.rodzaj == Polecenie::Rodzaj::Raport;
    if (raport && FormatSkoroszytuZNazwy(polecenie.pliki.value(1)) == FormatSkoroszytu::Brak) {
        bledy << program << ": " << polecenie.pliki.value(1)
              << ": raport zapisuje się tylko jako .xls lub .xlsx\n";
        return KodZlychDanych;
    }

    const bool eksport = polecenie.rodzaj == Polecenie::Rodzaj::EksportPunktow;
    if (eksport && FormatPunktowZNazwy(polecenie.pliki.value(1)) == FormatPunktow::Brak) {
        bledy << program << ": " << polecenie.pliki.value(1)
              << ": punkty zapisuje się tylko jako .gpx, .kml, .kmz, .geojson lub .csv\n";
        return KodZlychDanych;
    }

    const bool pdf = polecenie.rodzaj == Polecenie::Rodzaj::PDF;
    if (pdf && RozszerzeniePliku(polecenie.pliki.value(1)) != u".pdf") {
        bledy << program << ": " << polecenie.pliki.value(1)
              << ": wydruk zapisuje się tylko jako .pdf\n";
        return KodZlychDanych;
    }

    const QString plik = polecenie.pliki.value(0);
    if (const QString blad = bladPliku(plik); !blad.isEmpty()) {
        bledy << program << ": " << plik << ": " << blad << u'\n';
        return KodZlychDanych;
    }
    Dokument dokument(konfiguracja);
    if (!wczytajDoPolecenia(dokument, plik, program, bledy))
        return KodZlychDanych;
    // The drawn sheet of --render and --export-pdf, as the main window draws it after opening the
    // project; false when it cannot be drawn, said on `bledy`.
    ZnacznikiArkusza znaczniki;
    const auto arkuszDoRysowania = [&] {
        if (dokument.Etap() != 2) {
            bledy << program << ": " << plik << ": arkusz nie jest jeszcze przycięty (etap "
                  << dokument.Etap() << "), nie ma czego narysować\n";
            return false;
        }
        // A sheet without its markers would pass for a drawn one.
        if (folderPlikow.isEmpty()) {
            bledy << program
                  << ": nie można narysować znaczników arkusza: " << Foldery::BrakFolderuPlikow()
                  << u'\n';
            return false;
        }
        const FiltrBledow cisza(nieLibpng);
        znaczniki = ZnacznikiArkusza::wczytaj(folderPlikow);
        return true;
    };
    if ((rysuj || pdf) && !arkuszDoRysowania())
        return KodZlychDanych;
    if (rysuj) {
        const QString cel = polecenie.pliki.value(1);
        try {
            const QString uwaga = ZapiszObrazZGeoreferencja(RysujArkusz(dokument, znaczniki),
                                                            dokument.Projekcja(), cel);
            if (!uwaga.isEmpty())
                bledy << program << ": " << cel << ": " << uwaga << u'\n';
        } catch (const OrvelloBlad &b) {
            bledy << program << ": " << cel << ": " << b.komunikat() << u'\n';
            return KodZlychDanych;
        }
        return 0;
    }
    // As the points window shows them once opened, and as its "Eksport" prepares them.
    ModelPunktow &punkty = dokument.Punkty();
    punkty.UsunNiekompletne();
    punkty.SortujPunkty();
    punkty.NumerujPunkty();
    if (pdf) {
        const QString cel = polecenie.pliki.value(1);
        if (dokument.Punkty().MaWyniki())
            ostrzezOLimitach(konfiguracja, program, QStringLiteral("na wydruku"), bledy);
        try {
            ZapiszPDF(dokument, WydrukPolecenia(polecenie, konfiguracja.Opcje.Wydruk), cel,
                      znaczniki);
        } catch (const OrvelloBlad &b) {
            bledy << program << ": " << cel << ": " << b.komunikat() << u'\n';
            return KodZlychDanych;
        }
        return 0;
    }
    if (eksport) {
        const QString cel = polecenie.pliki.value(1);
        if (FormatPunktowZNazwy(cel) == FormatPunktow::KMZ && folderPlikow.isEmpty()) {
            bledy << program
                  << ": nie można narysować znaczników arkusza: " << Foldery::BrakFolderuPlikow()
                  << u'\n';
            return KodZlychDanych;
        }
        try {
            // The markers are drawn on the sheet of a .kmz only.
            const ZnacznikiArkusza znaczniki = [&] {
                if (FormatPunktowZNazwy(cel) != FormatPunktow::KMZ)
                    return ZnacznikiArkusza{};
                const FiltrBledow cisza(nieLibpng);
                return ZnacznikiArkusza::wczytaj(folderPlikow);
            }();
            EksportujPunkty(dokument, znaczniki, cel);
        } catch (const OrvelloBlad &b) {
            bledy << program << ": " << cel << ": " << b.komunikat() << u'\n';
            return KodZlychDanych;
        }
        return 0;
    }
    if (raport) {
        const QString cel = polecenie.pliki.value(1);
        try {
            if (polecenie.wyniki) {
                // Without a limits table the report is still written, every verdict "brak
                // danych"; the reason is said once.
                ostrzezOLimitach(konfiguracja, program, QStringLiteral("w raporcie"), bledy);
                ZapiszRaportWynikow(RaportWynikowDokumentu(dokument, konfiguracja.Limity), cel);
            } else {
                ZapiszSkoroszyt(
                    RaportPunktow(punkty, konfiguracja.Opcje, PlikSzablonu(folderPlikow)).arkusz,
                    cel);
            }
        } catch (const OrvelloBlad &b) {
            bledy << program << ": "
                  << QString(b.komunikat()).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                  << u'\n';
            return KodZlychDanych;
        }
        return 0;
    }
    wyjscie << TabelaPunktow(punkty, polecenie.uklad,
                             polecenie.strefa ? polecenie.strefa : dokument.StrefaPL2000());
    return 0;
}
