#include "wsadowe.h"

#include "output/eksportobrazu.h"
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "output/rysowanie.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/filtrbledow.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString kPunkty = QStringLiteral("points");
const QString kRysuj = QStringLiteral("render");
const QString kRaport = QStringLiteral("export-xls");

void przygotuj(QCommandLineParser &p) {
    p.setApplicationDescription(
        QStringLiteral("Orvello: punkty pomiarowe pola elektromagnetycznego wokół obiektu "
                       "nadawczego.\nBez opcji otwiera w oknie programu podane projekty."));
    p.addHelpOption();
    p.addVersionOption();
    p.addOption({kPunkty,
                 QStringLiteral("Wypisuje punkty projektu tak, jak pokazuje je okno punktów: "
                                "wiersz nagłówka i wiersz na punkt, kolumny rozdzielone "
                                "tabulatorem, UTF-8."),
                 QStringLiteral("projekt.velm")});
    p.addOption({kRysuj,
                 QStringLiteral("Zapisuje arkusz projektu z naniesionymi punktami tak, jak "
                                "pokazuje go okno programu, do pliku PNG lub JPG podanego "
                                "po projekcie."),
                 QStringLiteral("projekt.velm")});
    p.addOption({kRaport,
                 QStringLiteral("Zapisuje raport pomiarów z punktami projektu, tak jak okno "
                                "eksportu, do pliku .xls lub .xlsx podanego po projekcie; "
                                "stopka z pliku ustawień."),
                 QStringLiteral("projekt.velm")});
    p.addPositionalArgument(QStringLiteral("projekty"),
                            QStringLiteral("Pliki projektów (.velm) do otwarcia w oknie."),
                            QStringLiteral("[projekty...]"));
}

// The file of a batch command must exist and be readable; the reason when it is not.
QString bladPliku(const QString &plik) {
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

} // namespace

bool CzyWsadowe(const QStringList &argumenty) {
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        if (argumenty[i].startsWith(u'-') && argumenty[i].size() > 1)
            return true;
    }
    return false;
}

Polecenie RozbierzWiersz(const QStringList &argumenty) {
    QCommandLineParser p;
    przygotuj(p);
    Polecenie wynik;
    wynik.pomoc = p.helpText();
    if (!p.parse(argumenty)) {
        wynik.rodzaj = Polecenie::Rodzaj::Blad;
        wynik.blad = p.errorText();
        return wynik;
    }
    if (p.isSet(QStringLiteral("help"))) {
        wynik.rodzaj = Polecenie::Rodzaj::Pomoc;
        return wynik;
    }
    if (p.isSet(QStringLiteral("version"))) {
        wynik.rodzaj = Polecenie::Rodzaj::Wersja;
        return wynik;
    }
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
    };
    for (const auto &c : zPlikiem) {
        if (!p.isSet(c.opcja))
            continue;
        const int innych = int(p.isSet(kPunkty)) + int(p.isSet(kRysuj)) + int(p.isSet(kRaport));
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

QString TabelaPunktow(const ModelPunktow &punkty) {
    QStringList linie;
    QStringList naglowek;
    for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
        naglowek << punkty.headerData(k, Qt::Horizontal).toString();
    linie << naglowek.join(u'\t');
    for (int w = 0; w < punkty.rowCount(); ++w) {
        if (!punkty.CzyKompletny(w))
            continue;
        QStringList pola;
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
            pola << punkty.data(punkty.index(w, k)).toString().replace(u'\t', u' ');
        linie << pola.join(u'\t');
    }
    return linie.join(u'\n') + u'\n';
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
        wyjscie << QCoreApplication::applicationName() << u' '
                << QCoreApplication::applicationVersion() << u'\n';
        return 0;
    case Polecenie::Rodzaj::Blad:
        bledy << program << ": " << polecenie.blad << u'\n'
              << QStringLiteral("Więcej: orvello --help\n");
        return KodZlegoUzycia;
    case Polecenie::Rodzaj::Punkty:
    case Polecenie::Rodzaj::Rysuj:
    case Polecenie::Rodzaj::Raport:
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

    const QString plik = polecenie.pliki.value(0);
    if (const QString blad = bladPliku(plik); !blad.isEmpty()) {
        bledy << program << ": " << plik << ": " << blad << u'\n';
        return KodZlychDanych;
    }
    Dokument dokument(konfiguracja);
    dokument.NowyProjekt();
    bledy.flush();
    const WynikOdczytu odczyt = [&] {
        const FiltrBledow cisza(nieLibpng);
        return WczytajProjekt(dokument, plik);
    }();
    if (!odczyt.bledy.isEmpty()) {
        for (const ZgloszenieBledu &b : odczyt.bledy)
            bledy << program << ": " << plik << ": [" << b.miejsce << "] "
                  << QString(b.komunikat).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                  << u'\n';
        return KodZlychDanych;
    }
    if (rysuj) {
        // As the main window draws it after opening the project.
        if (dokument.Etap() != 2) {
            bledy << program << ": " << plik << ": arkusz nie jest jeszcze przycięty (etap "
                  << dokument.Etap() << "), nie ma czego narysować\n";
            return KodZlychDanych;
        }
        const QString cel = polecenie.pliki.value(1);
        const ZnacznikiArkusza znaczniki = [&] {
            const FiltrBledow cisza(nieLibpng);
            return ZnacznikiArkusza::wczytaj(folderPlikow);
        }();
        try {
            ZapiszObrazArkusza(RysujArkusz(dokument, znaczniki), cel);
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
    if (raport) {
        const QString cel = polecenie.pliki.value(1);
        try {
            ZapiszSkoroszyt(
                RaportPunktow(punkty, konfiguracja.Opcje, PlikSzablonu(folderPlikow)).arkusz, cel);
        } catch (const OrvelloBlad &b) {
            bledy << program << ": "
                  << QString(b.komunikat()).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                  << u'\n';
            return KodZlychDanych;
        }
        return 0;
    }
    wyjscie << TabelaPunktow(punkty);
    return 0;
}
