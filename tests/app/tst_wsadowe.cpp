#include "cs2cs.h"
#include "czytajzip.h"

#include "app/wsadowe.h"
#include "geo/geodezja.h"
#include "output/plikskoroszytu.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

// Makes the enum known to QVariant, so that it can be the type of a data column and be fetched
// from it.
Q_DECLARE_METATYPE(Polecenie::Rodzaj)

class TestWsadowe : public QObject {
    Q_OBJECT
private slots:
    void rozbior_data();
    void rozbior();
    void zleUzycie();
    void pomocPoPolsku();
    void punktyJakWOknie();
    void rozbiorUkladu_data();
    void rozbiorUkladu();
    void punktyWUkladzie_data();
    void punktyWUkladzie();
    void bledyDanych_data();
    void bledyDanych();
    void tylkoWlasneKomunikaty_data();
    void tylkoWlasneKomunikaty();
    void raport_data();
    void raport();
    void bledyRaportu_data();
    void bledyRaportu();
    void raportWynikow_data();
    void raportWynikow();
    void eksportPunktow_data();
    void eksportPunktow();
    void bledyEksportuPunktow_data();
    void bledyEksportuPunktow();
    void eksportZaZmianaDaty_data();
    void eksportZaZmianaDaty();
    void eksportZaBiegunem_data();
    void eksportZaBiegunem();
    void rozbiorWydruku_data();
    void rozbiorWydruku();
    void wydrukPDF_data();
    void wydrukPDF();
    void wydrukWynikowBezLimitow();
    void wydrukZUstawien_data();
    void wydrukZUstawien();
    void wydrukPDFZUstawien();
    void prognoza();
    void prognozaBezAnten_data();
    void prognozaBezAnten();
};

namespace {
// The macro is a string literal, joined here with "/Pliki" by the compiler. The folder holds
// SzablonEksportu.xls, the template that the report tests need.
const QString kPliki = QStringLiteral(ORVELLO_ZRODLA "/Pliki");

// Writes a project with points but no picture and returns its path. The rows are P01 at azimuth
// 90, P02 at 45 and P03 without an azimuth, so a reader has to sort the first two and drop the
// third. The file lives as long as the caller's QTemporaryDir.
QString projektZPunktami(const QTemporaryDir &dir) {
    const QString plik = dir.filePath("p.velm");
    // The text is encoded in cp1250 because the descriptions hold Polish letters. P01 has empty
    // coordinate fields, to be worked out from its azimuth and distance, while P02 brings its own.
    zapiszPlik(plik, cp1250("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                            "Zoom=17\r\nPunktow=3\r\n[Punkty]\r\n"
                            "P01=W;90;1000;;;wschód\r\n"
                            "P02=R;45;101;52°0'2.25\";20°0'3.85\";\r\n"
                            "P03=W;;5;;;niepełny\r\n"));
    return plik;
}

// What the process writes to its standard error stream (file descriptor 2) while it lives.
class StandardowyBlad {
public:
    // Works on the descriptor and not on a Qt stream, so it also catches what a C library prints.
    // The first flush sends text that is already buffered to the old target before the descriptor
    // is switched.
    StandardowyBlad() {
        std::fflush(stderr);
        m_plik = std::tmpfile();
        // The copy keeps the original target open. Without it, zakoncz could not put the stream
        // back.
        m_stary = ::dup(STDERR_FILENO);
        ::dup2(::fileno(m_plik), STDERR_FILENO);
    }
    // Restores the stream even when a failed check leaves the test before zakoncz was called.
    ~StandardowyBlad() { zakoncz(); }
    // Restores the stream and returns what was caught. It may be called again, as the destructor
    // does: m_stary is then -1 and the kept text is returned with no descriptor touched.
    QByteArray zakoncz() {
        if (m_stary < 0)
            return m_tresc;
        // Text still buffered has to reach the temporary file before descriptor 2 points back to
        // the old target, or it would be missing from the result.
        std::fflush(stderr);
        ::dup2(m_stary, STDERR_FILENO);
        ::close(m_stary);
        m_stary = -1;
        // The duplicated descriptor shares its position with m_plik, so after the writes the
        // position is at the end. Reading from there would give nothing.
        std::rewind(m_plik);
        char bufor[4096];
        size_t n;
        // Reads in blocks until fread returns 0. With 5000 bytes caught, the blocks are 4096 and
        // 904 bytes.
        while ((n = std::fread(bufor, 1, sizeof bufor, m_plik)) > 0)
            m_tresc.append(bufor, qsizetype(n));
        std::fclose(m_plik);
        return m_tresc;
    }

private:
    // Owned by the object from the constructor to zakoncz, which closes it; tmpfile removes the
    // file on closing.
    std::FILE *m_plik = nullptr;
    // The saved copy of descriptor 2, and also the state of the object: -1 means that the stream
    // is back in place.
    int m_stary = -1;
    QByteArray m_tresc;
};

// A PNG signature and header whose checksum is wrong: the PNG library itself reports it.
QByteArray uszkodzonyPNG() {
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // It adds up as 8 bytes of signature, 4 of chunk length, 4 of chunk name, 13 of header data
    // and 4 of checksum: 33.
    return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0"
                      "\xDE\xAD\xBE\xEF",
                      33);
}

// Runs one command without parsing a command line. Messages are added to bledy and the exit code
// is returned, while the text for standard output is dropped; tests that need that text call
// UruchomWsadowo themselves.
int uruchom(Polecenie::Rodzaj rodzaj, const QStringList &pliki, const Konfiguracja &k,
            const QString &folderPlikow, QString &bledy) {
    QString wyjscie;
    QTextStream w(&wyjscie), b(&bledy);
    Polecenie p;
    p.rodzaj = rodzaj;
    p.pliki = pliki;
    const int kod = UruchomWsadowo(p, k, folderPlikow, w, b);
    b.flush();
    return kod;
}
} // namespace

void TestWsadowe::rozbior_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<bool>("wsadowe");
    QTest::addColumn<Polecenie::Rodzaj>("rodzaj");
    QTest::addColumn<QStringList>("pliki");
    QTest::addColumn<QString>("blad"); // a part of the reason of bad usage
    using R = Polecenie::Rodzaj;
    QTest::newRow("no arguments: the window")
        << QStringList{} << false << R::Okno << QStringList{} << "";
    QTest::newRow("paths: the window") << QStringList{"a.velm", "b.velm"} << false << R::Okno
                                       << QStringList{"a.velm", "b.velm"} << "";
    QTest::newRow("a lone dash is a path")
        << QStringList{"-"} << false << R::Okno << QStringList{"-"} << "";
    QTest::newRow("-- then a path: the window")
        << QStringList{"--", "p.velm"} << false << R::Okno << QStringList{"p.velm"} << "";
    QTest::newRow("after --, a name that starts with a dash is a path")
        << QStringList{"a.velm", "--", "-p.velm", "--points"} << false << R::Okno
        << QStringList{"a.velm", "-p.velm", "--points"} << "";
    QTest::newRow("after --, Qt's own option is a path")
        << QStringList{"--", "-style", "x"} << false << R::Okno << QStringList{"-style", "x"} << "";
    QTest::newRow("--help") << QStringList{"--help"} << true << R::Pomoc << QStringList{} << "";
    QTest::newRow("-h") << QStringList{"-h"} << true << R::Pomoc << QStringList{} << "";
    QTest::newRow("--version") << QStringList{"--version"} << true << R::Wersja << QStringList{}
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << true << R::Wersja << QStringList{} << "";
    QTest::newRow("--points") << QStringList{"--points", "p.velm"} << true << R::Punkty
                              << QStringList{"p.velm"} << "";
    QTest::newRow("--points=") << QStringList{"--points=p.velm"} << true << R::Punkty
                               << QStringList{"p.velm"} << "";
    QTest::newRow("--points of a project that starts with a dash")
        << QStringList{"--points", "-p.velm"} << true << R::Punkty << QStringList{"-p.velm"} << "";
    QTest::newRow("--points without a project")
        << QStringList{"--points"} << true << R::Blad << QStringList{} << "po --points brakuje";
    QTest::newRow("--points with two projects")
        << QStringList{"--points", "a", "b"} << true << R::Blad << QStringList{}
        << "dokładnie jeden projekt";
    QTest::newRow("--render without its picture")
        << QStringList{"--render", "x"} << true << R::Blad << QStringList{} << "--render";
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << true << R::Blad << QStringList{} << "nieznana opcja --bogus";
    QTest::newRow("unknown option before a path")
        << QStringList{"-x", "a.velm"} << true << R::Blad << QStringList{} << "nieznana opcja -x";
    QTest::newRow("unknown option after a path")
        << QStringList{"a.velm", "--nowy"} << true << R::Blad << QStringList{}
        << "nieznana opcja --nowy";
    QTest::newRow("Qt's own option is not the program's")
        << QStringList{"-style", "fusion"} << true << R::Blad << QStringList{}
        << "nieznana opcja -style";
    QTest::newRow("unknown letter among switches")
        << QStringList{"-hq"} << true << R::Blad << QStringList{} << "nieznana opcja -hq";
    QTest::newRow("a switch with a value") << QStringList{"--help=tak"} << true << R::Blad
                                           << QStringList{} << "--help nie przyjmuje wartości";
    QTest::newRow("--export-xls") << QStringList{"--export-xls", "p.velm", "r.xls"} << true
                                  << R::Raport << QStringList{"p.velm", "r.xls"} << "";
    QTest::newRow("--export-xls --wyniki")
        << QStringList{"--export-xls", "p.velm", "r.xlsx", "--wyniki"} << true << R::Raport
        << QStringList{"p.velm", "r.xlsx"} << "";
    QTest::newRow("--wyniki without --export-xls")
        << QStringList{"--points", "p.velm", "--wyniki"} << true << R::Blad << QStringList{}
        << "--wyniki dotyczy raportu";
    QTest::newRow("--wyniki with a value")
        << QStringList{"--export-xls", "p.velm", "r.xls", "--wyniki=tak"} << true << R::Blad
        << QStringList{} << "--wyniki nie przyjmuje wartości";
    QTest::newRow("--export-xls without the report")
        << QStringList{"--export-xls", "p.velm"} << true << R::Blad << QStringList{}
        << "--export-xls";
    QTest::newRow("--export-xls with --points")
        << QStringList{"--export-xls", "p.velm", "--points", "q.velm", "r.xls"} << true << R::Blad
        << QStringList{} << "--export-xls";
    QTest::newRow("--export-points") << QStringList{"--export-points", "p.velm", "p.gpx"} << true
                                     << R::EksportPunktow << QStringList{"p.velm", "p.gpx"} << "";
    QTest::newRow("--export-points without its file")
        << QStringList{"--export-points", "p.velm"} << true << R::Blad << QStringList{}
        << "--export-points przyjmuje projekt i jeden plik";
    QTest::newRow("--export-points with --export-xls")
        << QStringList{"--export-points", "p.velm", "--export-xls", "q.velm", "r.xls"} << true
        << R::Blad << QStringList{} << "--export";
    QTest::newRow("--export-pdf") << QStringList{"--export-pdf", "p.velm", "w.pdf"} << true
                                  << R::PDF << QStringList{"p.velm", "w.pdf"} << "";
    QTest::newRow("--export-pdf without its file")
        << QStringList{"--export-pdf", "p.velm"} << true << R::Blad << QStringList{}
        << "--export-pdf przyjmuje projekt i jeden plik PDF";
    QTest::newRow("--prognoza") << QStringList{"--prognoza", "p.velm"} << true << R::Prognoza
                                << QStringList{"p.velm"} << "";
    QTest::newRow("--prognoza with a second file")
        << QStringList{"--prognoza", "p.velm", "q.velm"} << true << R::Blad << QStringList{}
        << "--prognoza przyjmuje dokładnie jeden projekt";
    QTest::newRow("--prognoza with --points")
        << QStringList{"--prognoza", "p.velm", "--points", "q.velm"} << true << R::Blad
        << QStringList{} << "--prognoza przyjmuje dokładnie jeden projekt";
    QTest::newRow("--prognoza without its project")
        << QStringList{"--prognoza"} << true << R::Blad << QStringList{} << "--prognoza";
}

void TestWsadowe::rozbior() {
    QFETCH(QStringList, argumenty);
    // RozbierzWiersz and CzyWsadowe expect a whole command line, in which the first element is the
    // program's name.
    argumenty.prepend(QStringLiteral("orvello"));
    QTEST(CzyWsadowe(argumenty), "wsadowe");
    const Polecenie p = RozbierzWiersz(argumenty);
    QTEST(p.rodzaj, "rodzaj");
    QTEST(p.pliki, "pliki");
    QFETCH(QString, blad);
    // A reason is present exactly when the kind is Blad; both a missing reason and a stray one
    // fail here.
    QCOMPARE(p.blad.isEmpty(), p.rodzaj != Polecenie::Rodzaj::Blad);
    // Rows of good usage expect "", which every string contains, so this check has weight only for
    // the rows of bad usage.
    QVERIFY2(p.blad.contains(blad), qPrintable(p.blad));
    // The help text is filled in for every kind, not just Pomoc, because the run of a Blad command
    // prints it after the reason.
    QVERIFY(p.pomoc.contains(QStringLiteral("--points <projekt.velm>")));
}

// Bad usage: the reason and the usage on standard error, nothing on standard output, exit 2.
void TestWsadowe::zleUzycie() {
    // Starts from the real parser, so the test covers the reason on its way from the command line
    // to the error stream.
    const Polecenie p = RozbierzWiersz({QStringLiteral("orvello"), QStringLiteral("--bogus")});
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Konfiguracja k;
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), KodZlegoUzycia);
    w.flush();
    b.flush();
    QCOMPARE(wyjscie, QString());
    QVERIFY2(bledy.startsWith(QStringLiteral("orvello: nieznana opcja --bogus\n")),
             qPrintable(bledy));
    // The same help text that --help prints, here on the error stream below the reason.
    QVERIFY2(bledy.contains(p.pomoc), qPrintable(bledy));
}

// The help is the program's own, in Polish: none of the English lines of Qt's parser.
void TestWsadowe::pomocPoPolsku() {
    const Polecenie p = RozbierzWiersz({QStringLiteral("orvello"), QStringLiteral("--help")});
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Konfiguracja k;
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), 0);
    w.flush();
    QCOMPARE(wyjscie, p.pomoc);
    for (const QString &linia : wyjscie.split(u'\n')) {
        QVERIFY2(linia.size() <= 79, qPrintable(linia));
        for (const char *angielski :
             {"Displays help", "Displays version", "Options:", "Arguments:", "Usage:", "help on "})
            QVERIFY2(!linia.contains(QLatin1String(angielski)), qPrintable(linia));
    }
    QVERIFY2(wyjscie.contains(QStringLiteral("Użycie: orvello")), qPrintable(wyjscie));
    for (const char *opcja :
         {"-h, --help", "-v, --version", "--points <projekt.velm>", "--render <projekt.velm>",
          "--export-xls <projekt.velm>", "--export-points <projekt.velm>", "--uklad <układ>"})
        QVERIFY2(wyjscie.contains(QString::fromUtf8(opcja)), opcja);
}

// The same lines as the grid: sorted, numbered, the kind in words, a tab in a description made a
// blank, the incomplete row left out.
void TestWsadowe::punktyJakWOknie() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    // The file lists azimuth 90 before 45 to show the sorting, and P02 has a tab in its
    // description, which would otherwise split the column. P03 has no azimuth and must not take a
    // number.
    QVERIFY(zapiszPlik(plik, cp1250("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                                    "Zoom=17\r\nPunktow=3\r\n[Punkty]\r\n"
                                    "P01=W;90;1000;;;wschód\r\n"
                                    "P02=R;45;101;52°0'2.25\";20°0'3.85\";słup\tprzy drodze\r\n"
                                    "P03=W;;5;;;niepełny\r\n")));
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Polecenie p;
    p.rodzaj = Polecenie::Rodzaj::Punkty;
    p.pliki = {plik};
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), 0);
    w.flush();
    QCOMPARE(bledy, QString());
    // For P02, 2.25 seconds are 2.25 / 3600 = 0.000625 degrees; the expected 52.0006256 is that
    // latitude rounded to single precision. The longitude of P01 is worked out: 0.0145588 * 3600
    // gives the 52.41 seconds shown. The last, empty element stands for the line end after the
    // final row.
    QCOMPARE(wyjscie.split(u'\n'),
             (QStringList{"Nr\tAzymut\tDystans\tN\tE\tN°\tN'\tN\"\tE°\tE'\tE\"\tTyp\tOpis",
                          "1\t45\t101\t52.0006256\t20.0010700\t52\t0\t2.25\t20\t0\t3.85\tRęczny\t"
                          "słup przy drodze",
                          "2\t90\t1000\t52.0000000\t20.0145588\t52\t0\t0.00\t20\t0\t52.41\t"
                          "Wyliczony\twschód",
                          ""}));
}

void TestWsadowe::rozbiorUkladu_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<int>("uklad");    // 0: none, 1992, 2000
    QTest::addColumn<int>("strefa");   // the zone asked for, 0: the project's
    QTest::addColumn<QString>("blad"); // words of the reason of bad usage; empty: none
    const QString p = QStringLiteral("p.velm");
    QTest::newRow("--points alone") << QStringList{"--points", p} << 0 << 0 << "";
    QTest::newRow("1992") << QStringList{"--points", p, "--uklad", "1992"} << 1992 << 0 << "";
    QTest::newRow("2000, before --points")
        << QStringList{"--uklad=2000", "--points", p} << 2000 << 0 << "";
    QTest::newRow("2000:5") << QStringList{"--points", p, "--uklad", "2000:5"} << 2000 << 5 << "";
    QTest::newRow("2000:8") << QStringList{"--points=" + p, "--uklad=2000:8"} << 2000 << 8 << "";
    QTest::newRow("unknown system")
        << QStringList{"--points", p, "--uklad", "1993"} << 0 << 0 << "nieznany układ „1993”";
    QTest::newRow("zone of 1992") << QStringList{"--points", p, "--uklad", "1992:7"} << 0 << 0
                                  << "nieznany układ „1992:7”";
    QTest::newRow("zone 4") << QStringList{"--points", p, "--uklad", "2000:4"} << 0 << 0
                            << "strefa „4” układu PL-2000 to 5, 6, 7 lub 8";
    QTest::newRow("zone 9") << QStringList{"--points", p, "--uklad", "2000:9"} << 0 << 0
                            << "strefa „9”";
    QTest::newRow("zone not a number")
        << QStringList{"--points", p, "--uklad", "2000:siedem"} << 0 << 0 << "strefa „siedem”";
    QTest::newRow("zone missing after the colon")
        << QStringList{"--points", p, "--uklad", "2000:"} << 0 << 0 << "strefa „”";
    QTest::newRow("empty value") << QStringList{"--points", p, "--uklad="} << 0 << 0
                                 << "nieznany układ „”";
    QTest::newRow("no value") << QStringList{"--points", p, "--uklad"} << 0 << 0
                              << "po --uklad brakuje układu";
    QTest::newRow("without --points")
        << QStringList{"--uklad", "1992"} << 0 << 0 << "--uklad dopisuje kolumny do --points";
    QTest::newRow("with --export-points")
        << QStringList{"--export-points", p, "p.csv", "--uklad", "1992"} << 0 << 0
        << "--uklad dopisuje kolumny do --points";
    QTest::newRow("twice") << QStringList{"--points", p, "--uklad", "1992", "--uklad", "2000"} << 0
                           << 0 << "--uklad podano więcej niż raz";
}

// --uklad is read with --points only; bad usage is said on standard error with the usage, exit 2,
// before any file is opened.
void TestWsadowe::rozbiorUkladu() {
    QFETCH(QStringList, argumenty);
    QFETCH(int, uklad);
    QFETCH(int, strefa);
    QFETCH(QString, blad);
    argumenty.prepend(QStringLiteral("orvello"));
    const Polecenie p = RozbierzWiersz(argumenty);
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Konfiguracja k;
    if (!blad.isEmpty()) {
        QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Blad);
        QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), KodZlegoUzycia);
        w.flush();
        b.flush();
        QCOMPARE(wyjscie, QString());
        QVERIFY2(bledy.startsWith(QStringLiteral("orvello: ")), qPrintable(bledy));
        QVERIFY2(bledy.section(u'\n', 0, 0).contains(blad), qPrintable(bledy));
        QVERIFY(bledy.contains(p.pomoc));
        return;
    }
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Punkty);
    QCOMPARE(p.pliki, QStringList{QStringLiteral("p.velm")});
    QCOMPARE(p.uklad.has_value(), uklad != 0);
    if (uklad)
        QCOMPARE(p.uklad == UkladPL::PL1992, uklad == 1992);
    QCOMPARE(p.strefa, strefa);
}

namespace {

// The points of punktyJakWOknie with a manual point from a damaged file (a latitude beyond the
// pole, which no grid has coordinates for); `strefa` is the project's StrefaPL2000 key, none
// when empty.
QString projektDoUkladu(const QTemporaryDir &dir, const QString &strefa) {
    const QString plik = dir.filePath("p.velm");
    zapiszPlik(plik, cp1250(QStringLiteral("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                                           "Zoom=17\r\n") +
                            (strefa.isEmpty() ? QString()
                                              : QStringLiteral("StrefaPL2000=%1\r\n").arg(strefa)) +
                            QStringLiteral("Punktow=4\r\n[Punkty]\r\n"
                                           "P01=W;90;1000;;;wschód\r\n"
                                           "P02=R;45;101;52°0'2.25\";20°0'3.85\";słup\r\n"
                                           "P03=R;0;0;95°0'0.00\";20°0'0.00\";za biegunem\r\n"
                                           "P04=W;;5;;;niepełny\r\n")));
    return plik;
}

// The two points in the national grids, computed once with PROJ from the degrees their stored
// degrees, minutes and single-precision seconds make, x north, y east:
//   echo "52.000625000000 20.001069444418" | cs2cs -d 4 EPSG:4326 EPSG:2180
// and EPSG:2176 to 2179 for the PL-2000 zones 5 to 8.
struct PunktWUkladach {
    QPointF stopnie; // latitude, longitude
    double x1992;
    double y1992;
    double x2000[4]; // zones 5, 6, 7, 8
    double y2000[4];
};
const PunktWUkladach kSlup{{52.000625000000, 20.001069444418},
                           459851.6726,
                           568701.5381,
                           {5774789.9359, 5764860.5307, 5763440.5535, 5770525.0173},
                           {5843326.6871, 6637410.2463, 7431402.5068, 8225440.2525}};
const PunktWUkladach kWschod{{52.000000000000, 20.014558333291},
                             459795.0141,
                             569628.2021,
                             {5774784.3672, 5764816.5905, 5763358.3781, 5770404.6083},
                             {5844256.9368, 6638338.3422, 7432327.8367, 8226362.1982}};

// The grid columns a point's row must end with, from the reference data.
QString kolumnyUkladu(const PunktWUkladach &p, int strefa) {
    const auto m = [](double v) { return QString::number(v, 'f', 2); };
    if (strefa == 0)
        return u'\t' + m(p.x1992) + u'\t' + m(p.y1992);
    return u'\t' + m(p.x2000[strefa - 5]) + u'\t' + m(p.y2000[strefa - 5]) + u'\t' +
           QString::number(strefa);
}

} // namespace

void TestWsadowe::punktyWUkladzie_data() {
    QTest::addColumn<QString>("uklad"); // the value of --uklad; empty: no --uklad
    QTest::addColumn<QString>("klucz"); // the project's StrefaPL2000; empty: none
    QTest::addColumn<int>("strefa");    // the zone of the columns; 0: PL-1992, -1: no columns
    QTest::addColumn<QString>("uwaga"); // words of the warning on standard error; empty: none
    const QString brak;
    QTest::newRow("1992") << "1992" << brak << 0 << brak;
    QTest::newRow("1992, the project's zone does not matter") << "1992"
                                                              << "8" << 0 << brak;
    QTest::newRow("2000: the reference point's zone, 20° E") << "2000" << brak << 7 << brak;
    QTest::newRow("2000: the project's fixed zone") << "2000"
                                                    << "6" << 6 << brak;
    QTest::newRow("2000:5 over the project's zone") << "2000:5"
                                                    << "6" << 5 << brak;
    QTest::newRow("2000:8") << "2000:8" << brak << 8 << brak;
    QTest::newRow("2000, an unusable zone in the file: warned, the reference point's")
        << "2000"
        << "12" << 7 << "StrefaPL2000=12 pominięta";
    QTest::newRow("no grid, an unusable zone in the file: warned")
        << brak << "strefa" << -1 << "StrefaPL2000=strefa pominięta";
}

// Every column of --points stays as it was; the grid's follow, from each point's stored
// coordinates, in the asked or the project's zone; the point beyond the pole has them empty. A
// value the reader left out is a warning on standard error, and the command still succeeds.
void TestWsadowe::punktyWUkladzie() {
    QFETCH(QString, uklad);
    QFETCH(QString, klucz);
    QFETCH(int, strefa);
    QFETCH(QString, uwaga);
    QTemporaryDir dir;
    const QString plik = projektDoUkladu(dir, klucz);
    QStringList argumenty{QStringLiteral("orvello"), QStringLiteral("--points"), plik};
    if (!uklad.isEmpty())
        argumenty << QStringLiteral("--uklad") << uklad;
    const Polecenie p = RozbierzWiersz(argumenty);
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Punkty);
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), 0);
    w.flush();
    b.flush();
    if (uwaga.isEmpty()) {
        QCOMPARE(bledy, QString());
    } else {
        QCOMPARE(bledy.count(u'\n'), 1);
        QVERIFY2(bledy.startsWith(QStringLiteral("orvello: ") + plik +
                                  QStringLiteral(": ostrzeżenie: ")),
                 qPrintable(bledy));
        QVERIFY2(bledy.contains(uwaga), qPrintable(bledy));
    }
    const bool zUkladem = strefa >= 0;
    const QString pusteUkladu = !zUkladem     ? QString()
                                : strefa == 0 ? QStringLiteral("\t\t")
                                              : QStringLiteral("\t\t\t%1").arg(strefa);
    const QString naglowek = !zUkladem     ? QString()
                             : strefa == 0 ? QStringLiteral("\tX1992\tY1992")
                                           : QStringLiteral("\tX2000\tY2000\tStrefa");
    QCOMPARE(
        wyjscie.split(u'\n'),
        (QStringList{"Nr\tAzymut\tDystans\tN\tE\tN°\tN'\tN\"\tE°\tE'\tE\"\tTyp\tOpis" + naglowek,
                     "1\t0\t0\t95.0000000\t20.0000000\t95\t0\t0.00\t20\t0\t0.00\tRęczny\t"
                     "za biegunem" +
                         pusteUkladu,
                     "2\t45\t101\t52.0006256\t20.0010700\t52\t0\t2.25\t20\t0\t3.85\tRęczny\t"
                     "słup" +
                         (zUkladem ? kolumnyUkladu(kSlup, strefa) : QString()),
                     "3\t90\t1000\t52.0000000\t20.0145588\t52\t0\t0.00\t20\t0\t52.41\t"
                     "Wyliczony\twschód" +
                         (zUkladem ? kolumnyUkladu(kWschod, strefa) : QString()),
                     ""}));
    if (!zUkladem)
        return;

    // The printed metres against PROJ itself, and the stored reference against it.
    if (!jestCs2cs())
        QSKIP("cs2cs is not installed (scripts/zaleznosci.sh installs proj-bin)");
    const auto xy = Cs2cs(EpsgUkladu(strefa), {kSlup.stopnie, kWschod.stopnie});
    QVERIFY(xy);
    const QStringList linie = wyjscie.split(u'\n');
    const PunktWUkladach *punkty[] = {&kSlup, &kWschod};
    for (int i = 0; i < 2; ++i) {
        const QStringList pola = linie[i + 2].split(u'\t');
        const int kolumnaX = ModelPunktow::LiczbaKolumn;
        const double x = pola.value(kolumnaX).toDouble();
        const double y = pola.value(kolumnaX + 1).toDouble();
        QVERIFY2(std::abs(x - (*xy)[i].x()) <= 0.0051 && std::abs(y - (*xy)[i].y()) <= 0.0051,
                 qPrintable(linie[i + 2]));
        const double xOdn = strefa ? punkty[i]->x2000[strefa - 5] : punkty[i]->x1992;
        const double yOdn = strefa ? punkty[i]->y2000[strefa - 5] : punkty[i]->y1992;
        QVERIFY(std::abs(xOdn - (*xy)[i].x()) < 1e-3 && std::abs(yOdn - (*xy)[i].y()) < 1e-3);
    }
}

void TestWsadowe::bledyDanych_data() {
    QTest::addColumn<QString>("plik"); // inside the test folder
    // Empty content means that nothing is written to the path before the run.
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("missing file") << "brak.velm" << QByteArray() << "nie ma takiego pliku";
    // The path "." leads to the temporary folder itself, which exists but is not a file.
    QTest::newRow("a folder") << "." << QByteArray() << "to nie jest plik";
    // The section and key of a picture are there, but the two bytes written in hexadecimal are no
    // picture. The next row has no picture entry at all, and a different code is expected for it.
    QTest::newRow("picture that cannot be decoded")
        << "zly.velm" << QByteArray("[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=0011\r\n") << "[U1.OP.439]";
    QTest::newRow("picture missing")
        << "bez.velm" << QByteArray("[Dane]\r\nEtap=1\r\n") << "[U1.WOZP.570]";
    QTest::newRow("not a project: a PNG renamed")
        << "obraz.velm" << uszkodzonyPNG() << "[U1.OP.439] Plik";
    QTest::newRow("not a project: text")
        << "tekst.velm" << QByteArray("zakupy\r\n") << "[U1.OP.439] Plik";
}

void TestWsadowe::bledyDanych() {
    QFETCH(QString, plik);
    QFETCH(QByteArray, tresc);
    QTemporaryDir dir;
    const QString sciezka = QDir(dir.path()).filePath(plik);
    // For the missing file and the folder the path stays as it is; writing there would spoil the
    // first case and fail in the second.
    if (!tresc.isEmpty())
        QVERIFY(zapiszPlik(sciezka, tresc));
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Polecenie p;
    p.rodzaj = Polecenie::Rodzaj::Punkty;
    p.pliki = {sciezka};
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), KodZlychDanych);
    w.flush();
    b.flush();
    QCOMPARE(wyjscie, QString()); // nothing half printed
    // The full path must be in the message, so that the user can tell which project was refused.
    QVERIFY2(bledy.contains(sciezka), qPrintable(bledy));
    QFETCH(QString, komunikat);
    QVERIFY2(bledy.contains(komunikat), qPrintable(bledy));
    // No carriage return may reach the terminal, where it would move the cursor back over the
    // line.
    QVERIFY(!bledy.contains(u'\r'));
}

// Both commands have to read the picture of the project, so both meet the damaged one.
void TestWsadowe::tylkoWlasneKomunikaty_data() {
    QTest::addColumn<Polecenie::Rodzaj>("rodzaj");
    QTest::newRow("--points") << Polecenie::Rodzaj::Punkty;
    QTest::newRow("--render") << Polecenie::Rodzaj::Rysuj;
}

// A damaged picture: standard error holds the command's one line naming the project, and
// nothing of the PNG library's own reports.
void TestWsadowe::tylkoWlasneKomunikaty() {
    QFETCH(Polecenie::Rodzaj, rodzaj);
    QTemporaryDir dir;
    const QString plik = dir.filePath("zly.velm");
    // The picture is stored as upper-case hexadecimal text under the key PNG1, the form in which a
    // project file carries it.
    QVERIFY(zapiszPlik(
        plik, "[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=" + uszkodzonyPNG().toHex().toUpper() + "\r\n"));
    Konfiguracja k;
    QString bledy;
    // Catching starts just before the run and ends right after it, so that only the output of the
    // command is compared.
    StandardowyBlad strumien;
    const int kod = uruchom(rodzaj, {plik, dir.filePath("obraz.png")}, k, kPliki, bledy);
    const QByteArray wypisane = strumien.zakoncz();
    QCOMPARE(kod, KodZlychDanych);
    // The command's own message goes to the text stream passed in, not to descriptor 2, so
    // anything caught here was written past that stream.
    QCOMPARE(wypisane, QByteArray());
    const QStringList linie = bledy.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linie.size(), 1);
    QVERIFY2(
        linie[0].startsWith(QStringLiteral("orvello: ") + plik + QStringLiteral(": [U1.OP.439] ")),
        qPrintable(linie[0]));
}

void TestWsadowe::raport_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("typStopki");
    QTest::newRow("xls, page footer") << "r.xls" << 1;
    // The upper-case extension checks that the format is chosen without regard to case.
    QTest::newRow("xlsx, text row") << "r.XLSX" << 2;
}

// The report of the export window: the points cleaned and sorted, the footer of the settings.
void TestWsadowe::raport() {
    QFETCH(QString, nazwa);
    QFETCH(int, typStopki);
    QTemporaryDir dir;
    Konfiguracja k;
    // The setting selects where the footer goes: with 1 it becomes the page footer, with 2 a row
    // of text in the sheet.
    k.Opcje.TypStopki = typStopki;
    k.Opcje.StopkaStrony = {QStringLiteral("Stopka łąka")};
    QString bledy;
    const QString cel = dir.filePath(nazwa);
    QCOMPARE(uruchom(Polecenie::Rodzaj::Raport, {projektZPunktami(dir), cel}, k, kPliki, bledy), 0);
    QCOMPARE(bledy, QString());
    QVERIFY(QFileInfo(cel).size() > 0);
    // The second row of the table ends here, after the check that the command succeeded and the
    // file is not empty.
    if (FormatSkoroszytuZNazwy(cel) != FormatSkoroszytu::XLS)
        return; // what is in an .xlsx is checked with LibreOffice elsewhere
    const Skoroszyt s = WczytajXLS(cel);
    const Skoroszyt szablon = WczytajXLS(kPliki + QStringLiteral("/SzablonEksportu.xls"));
    // The points are added below the template, so its row count is the index of the first point's
    // row.
    const int w = szablon.wiersze();
    // Two of the three points are complete. The footer of this row of the table is a page setting
    // and adds no row to the sheet.
    QCOMPARE(s.wiersze(), w + 2);
    QCOMPARE(s.komorka(w, 15).liczba, 45.0); // sorted by azimuth
    // P02 has no description and shows its latitude in column 1, with a decimal comma; P01 in the
    // next row shows its description there.
    QCOMPARE(s.komorka(w, 1).tekst, QStringLiteral("52,0006256"));
    QCOMPARE(s.komorka(w + 1, 1).tekst, QStringLiteral("wschód"));
    // &C centres the footer, &"Arial" sets the font and &8 the size. They are the codes that Excel
    // uses inside a footer text.
    QCOMPARE(s.strona.stopka, QStringLiteral("&C&\"Arial\"&8Stopka łąka"));
}

// The rows fail at different points: the name of the report, the template, and the writing itself.
void TestWsadowe::bledyRaportu_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("zSzablonem");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("other extension") << "r.ods" << true << ".xls lub .xlsx";
    QTest::newRow("no template") << "r.xls" << false << "SzablonEksportu.xls";
    QTest::newRow("folder missing") << "brak/r.xls" << true << "Nie można zapisać";
}

void TestWsadowe::bledyRaportu() {
    QFETCH(QString, nazwa);
    QFETCH(bool, zSzablonem);
    QTemporaryDir dir;
    Konfiguracja k;
    QString bledy;
    const QString cel = dir.filePath(nazwa);
    // Without the template, the folder passed for it is the temporary one, which holds just the
    // project.
    QCOMPARE(uruchom(Polecenie::Rodzaj::Raport, {projektZPunktami(dir), cel}, k,
                     zSzablonem ? kPliki : dir.path(), bledy),
             KodZlychDanych);
    QFETCH(QString, komunikat);
    QVERIFY2(bledy.contains(komunikat), qPrintable(bledy));
    QVERIFY(!bledy.contains(u'\r'));
    QVERIFY(!QFile::exists(cel));
}

void TestWsadowe::raportWynikow_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("zLimitami");
    QTest::newRow("xls with limits") << "r.xls" << true;
    QTest::newRow("xls without limits") << "r.xls" << false;
    QTest::newRow("xlsx without limits") << "r.xlsx" << false;
}

// --wyniki writes the report with results, no template needed; without a limits table it is
// still written, with one warning line.
void TestWsadowe::raportWynikow() {
    QFETCH(QString, nazwa);
    QFETCH(bool, zLimitami);
    QTemporaryDir dir;
    Konfiguracja k;
    if (zLimitami)
        k.Limity = TabelaLimitow::Wczytaj(kPliki + QStringLiteral("/LimityPEM.csv"));
    else
        k.BladLimitow = QStringLiteral("Nie można odczytać pliku wartości dopuszczalnych „x”");
    const QString cel = dir.filePath(nazwa);
    const Polecenie p = RozbierzWiersz({QStringLiteral("orvello"), QStringLiteral("--export-xls"),
                                        projektZPunktami(dir), cel, QStringLiteral("--wyniki")});
    QVERIFY(p.wyniki);
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    // The folder of data files has no template: the report with results needs none.
    QCOMPARE(UruchomWsadowo(p, k, dir.path(), w, b), 0);
    b.flush();
    const QStringList linie = bledy.split(u'\n', Qt::SkipEmptyParts);
    if (zLimitami) {
        QCOMPARE(bledy, QString());
    } else {
        QCOMPARE(linie.size(), 1);
        QVERIFY2(linie[0].startsWith(QStringLiteral("orvello: ostrzeżenie: Nie można odczytać")) &&
                     linie[0].endsWith(QStringLiteral("brak danych")),
                 qPrintable(bledy));
    }
    QVERIFY(QFileInfo(cel).size() > 0);
    if (FormatSkoroszytuZNazwy(cel) != FormatSkoroszytu::XLS)
        return; // the .xlsx is read back by openpyxl in the report's own test
    const Skoroszyt s = WczytajXLS(cel);
    QCOMPARE(s.nazwaArkusza, QStringLiteral("Raport z wynikami"));
    QCOMPARE(s.strona.stopka, QStringLiteral("&C&\"Arial\"&8Strona &P z &N"));
    // Two points sorted by azimuth under the headings; the second with its description.
    int n = 0;
    while (n < s.wiersze() && s.komorka(n, 0).tekst != u"Nr")
        ++n;
    ++n;
    QVERIFY(n < s.wiersze());
    QCOMPARE(s.komorka(n, 1).liczba, 45.0);
    QCOMPARE(s.komorka(n + 1, 8).tekst, QStringLiteral("wschód"));
    QCOMPARE(s.komorka(n, 3).liczba, 52.0006256); // as the points window shows it
}

namespace {

// A project with a cropped sheet at zoom 17 (7 decimals in the grid), points whose descriptions
// hold Polish letters and the characters of markup, a manual point and an incomplete row.
QString projektZArkuszem(const QTemporaryDir &dir, const Konfiguracja &k) {
    // Builds the project through the document's own methods and saves it, so the file has the form
    // the program writes. An empty path is returned if saving reports an error.
    Dokument d(k);
    d.NowyProjekt();
    d.UstawZoom(17);
    QImage arkusz(320, 240, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    d.UstawArkusz(2, arkusz);
    const Odniesienie o = d.odniesienie();
    // Works out the coordinates from the azimuth and distance relative to the reference point and
    // turns them into degrees, minutes and seconds, as a point of type W has them.
    const auto wyliczony = [&](int azymut, int dystans, const QString &opis) {
        return TPunkt{azymut,
                      dystans,
                      NaWspolrzedna(WspNPunktu(o, azymut, dystans)),
                      NaWspolrzedna(WspEPunktu(o, azymut, dystans)),
                      opis,
                      QStringLiteral("W")};
    };
    ModelPunktow &m = d.Punkty();
    // The points go in with azimuths 150, 30, 45 and 359, so an export in the order of entry
    // differs from the expected 30, 45, 150, 359.
    m.DodajPunkt(wyliczony(150, 200, QStringLiteral("Łąka & <szkoła> \"Żółw\", 100%")));
    m.DodajPunkt(wyliczony(30, 75, {}));
    m.DodajPunkt(
        {45, 101, {52, 0, 2.25f}, {20, 0, 3.85f}, QStringLiteral("słup"), QStringLiteral("R")});
    m.DodajPunkt(wyliczony(359, 1234, QStringLiteral("zażółć")));
    // This row gets an azimuth and a type but no distance, which makes it incomplete.
    const int niepelny = m.DodajWiersz();
    m.ustawTekst(niepelny, ModelPunktow::kAzymut, QStringLiteral("90"));
    m.ustawTekst(niepelny, ModelPunktow::kTyp, QStringLiteral("W"));
    const QString plik = dir.filePath("arkusz.velm");
    if (!ZapiszProjekt(d, plik).isEmpty())
        return {};
    return plik;
}

// The rows of --points on a project: "number latitude longitude" as its columns give them.
QStringList punktyPolecenia(const QString &projekt) {
    QString tabela, bledy;
    QTextStream w(&tabela), b(&bledy);
    Polecenie p;
    p.rodzaj = Polecenie::Rodzaj::Punkty;
    p.pliki = {projekt};
    Konfiguracja k;
    if (UruchomWsadowo(p, k, kPliki, w, b) != 0)
        return {};
    w.flush();
    QStringList wiersze;
    const QStringList linie = tabela.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < linie.size(); ++i) {
        const QStringList pola = linie[i].split(u'\t');
        wiersze << pola[0] + u' ' + pola[3] + u' ' + pola[4];
    }
    return wiersze;
}

// Number, latitude and longitude of each point as a file of this format holds them.
QStringList wspolrzedneZPliku(const QString &plik) {
    QStringList w;
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    QByteArray tresc = czytajPlik(plik);
    if (rozszerzenie == u"kmz") {
        // A KMZ is a zip archive. Its first part is taken as the KML and then read by the same
        // branch as a plain .kml file.
        const auto czesci = CzesciZip(plik);
        tresc = czesci.isEmpty() ? QByteArray() : czesci.first().second;
    }
    const QString t = QString::fromUtf8(tresc);
    if (rozszerzenie == u"gpx") {
        static const QRegularExpression wpt(
            QStringLiteral("<wpt lat=\"([^\"]*)\" lon=\"([^\"]*)\">\\s*<name>P(\\d+)</name>"));
        for (auto i = wpt.globalMatch(t); i.hasNext();) {
            const auto m = i.next();
            w << m.captured(3) + u' ' + m.captured(1) + u' ' + m.captured(2);
        }
    } else if (rozszerzenie == u"kml" || rozszerzenie == u"kmz") {
        // KML puts the longitude before the latitude, hence the swapped captures below. The dot
        // must match line ends because name and coordinates stand in different elements, and the
        // lazy match stops at the nearest coordinates.
        static const QRegularExpression znacznik(
            QStringLiteral("<name>P(\\d+)</name>.*?<coordinates>([^,<]*),([^,<]*)</coordinates>"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto i = znacznik.globalMatch(t); i.hasNext();) {
            const auto m = i.next();
            w << m.captured(1) + u' ' + m.captured(3) + u' ' + m.captured(2);
        }
    } else if (rozszerzenie == u"geojson") {
        for (const QJsonValue v : QJsonDocument::fromJson(tresc).object()["features"].toArray()) {
            const QJsonObject o = v.toObject();
            const QJsonArray xy = o["geometry"].toObject()["coordinates"].toArray();
            // GeoJSON also has the longitude first, and holds numbers instead of text. Printing
            // them with 7 decimals gives the form used by the other formats.
            w << QString::number(o["properties"].toObject()["nr"].toInt()) + u' ' +
                     QString::number(xy[1].toDouble(), 'f', 7) + u' ' +
                     QString::number(xy[0].toDouble(), 'f', 7);
        }
    } else if (rozszerzenie == u"csv") {
        const QStringList linie = t.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Starts at 1 to pass over the heading line.
        for (qsizetype i = 1; i < linie.size(); ++i) {
            const QStringList pola = linie[i].split(u',');
            // Drops the letter P from the name, so P1 becomes 1. Splitting at commas is enough,
            // since the description, which may hold a comma, comes after the three fields used.
            w << pola.value(0).mid(1) + u' ' + pola.value(1) + u' ' + pola.value(2);
        }
    }
    return w;
}

} // namespace

void TestWsadowe::eksportPunktow_data() {
    QTest::addColumn<QString>("nazwa");
    for (const char *nazwa : {"p.gpx", "p.kml", "p.KMZ", "p.geojson", "p.csv"})
        QTest::newRow(nazwa) << nazwa;
}

// Every format holds the numbered points of --points, in its order, with the same coordinates
// to the 7th decimal; the incomplete row is left out.
void TestWsadowe::eksportPunktow() {
    gsf_init();
    QFETCH(QString, nazwa);
    QTemporaryDir dir;
    Konfiguracja k;
    const QString projekt = projektZArkuszem(dir, k);
    QVERIFY(!projekt.isEmpty());

    const QStringList spodziewane = punktyPolecenia(projekt);
    QCOMPARE(spodziewane.size(), 4);
    QString bledy;

    const QString cel = dir.filePath(nazwa);
    QCOMPARE(uruchom(Polecenie::Rodzaj::EksportPunktow, {projekt, cel}, k, kPliki, bledy), 0);
    QCOMPARE(bledy, QString());
    QCOMPARE(wspolrzedneZPliku(cel), spodziewane);
    gsf_shutdown();
}

void TestWsadowe::bledyEksportuPunktow_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("zArkuszem");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("other extension") << "p.json" << true << ".gpx, .kml, .kmz, .geojson lub .csv";
    // This case uses the project without a sheet; the other two have a cropped one, so that they
    // fail for their own reason.
    QTest::newRow("kmz of a sheet not cropped") << "p.kmz" << false << "nie jest jeszcze przycięty";
    QTest::newRow("folder missing") << "brak/p.csv" << true << "folder nie istnieje";
}

// Exit 1 with the reason on one line naming the file, and no file.
void TestWsadowe::bledyEksportuPunktow() {
    QFETCH(QString, nazwa);
    QFETCH(bool, zArkuszem);
    QTemporaryDir dir;
    Konfiguracja k;
    QString bledy;
    const QString cel = dir.filePath(nazwa);
    const QString projekt = zArkuszem ? projektZArkuszem(dir, k) : projektZPunktami(dir);
    QCOMPARE(uruchom(Polecenie::Rodzaj::EksportPunktow, {projekt, cel}, k, kPliki, bledy),
             KodZlychDanych);
    QFETCH(QString, komunikat);
    // The message begins with the path of the export file, not with that of the project.
    QVERIFY2(bledy.startsWith(QStringLiteral("orvello: ") + cel + QStringLiteral(": ")),
             qPrintable(bledy));
    QVERIFY2(bledy.contains(komunikat), qPrintable(bledy));
    QCOMPARE(bledy.count(u'\n'), 1);
    QVERIFY(!QFile::exists(cel));
}

namespace {

// A site at 65.5° N a kilometre west of the date line: a point computed 5 km east of it and one
// typed past it.
const QString kZaZmianaDaty = QStringLiteral("[Dane]\r\nWspolN=65°30'0.00\"\r\n"
                                             "WspolE=179°59'0.00\"\r\nZoom=17\r\nPunktow=2\r\n"
                                             "[Punkty]\r\nP01=W;90;5000;;;\r\n"
                                             "P02=R;0;0;65°30'0.00\";181°15'0.00\";wpisany\r\n");

} // namespace

void TestWsadowe::eksportZaZmianaDaty_data() {
    QTest::addColumn<QString>("nazwa");
    for (const char *nazwa : {"p.gpx", "p.kml", "p.geojson", "p.csv"})
        QTest::newRow(nazwa) << nazwa;
}

// Past the date line each point keeps its latitude and is written on the same meridian as
// --points gives it, within −180 ≤ λ < 180.
void TestWsadowe::eksportZaZmianaDaty() {
    QFETCH(QString, nazwa);
    QTemporaryDir dir;
    const QString projekt = dir.filePath("p.velm");
    QVERIFY(zapiszPlik(projekt, cp1250(kZaZmianaDaty)));
    const QStringList tabela = punktyPolecenia(projekt);
    QCOMPARE(tabela.size(), 2);
    // --points shows the stored longitudes, both past 180° E.
    for (const QString &wiersz : tabela)
        QVERIFY2(wiersz.section(u' ', 2).toDouble() > 180, qPrintable(wiersz));

    Konfiguracja k;
    QString bledy;
    const QString cel = dir.filePath(nazwa);
    QCOMPARE(uruchom(Polecenie::Rodzaj::EksportPunktow, {projekt, cel}, k, kPliki, bledy), 0);
    QCOMPARE(bledy, QString());
    const QStringList plik = wspolrzedneZPliku(cel);
    QCOMPARE(plik.size(), tabela.size());
    for (qsizetype i = 0; i < plik.size(); ++i) {
        QCOMPARE(plik[i].section(u' ', 0, 1), tabela[i].section(u' ', 0, 1));
        const double lambda = plik[i].section(u' ', 2).toDouble();
        const double obroty = (tabela[i].section(u' ', 2).toDouble() - lambda) / 360;
        QVERIFY2(lambda >= -180 && lambda < 180, qPrintable(plik[i]));
        QVERIFY2(std::abs(obroty - std::round(obroty)) * 360 < 2e-5, qPrintable(plik[i]));
    }
}

void TestWsadowe::eksportZaBiegunem_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QString>("komunikat");
    // A site a kilometre from the pole, a point computed 5 km north of it.
    const QString przyBiegunie =
        QStringLiteral("[Dane]\r\nWspolN=89°59'0.00\"\r\nWspolE=20°0'0.00\"\r\nZoom=17\r\n"
                       "Punktow=2\r\n[Punkty]\r\nP01=W;0;5000;;;\r\nP02=W;180;5000;;;\r\n");
    for (const char *nazwa : {"p.gpx", "p.kml", "p.geojson", "p.csv"}) {
        QTest::addRow("computed beyond the pole, %s", nazwa)
            << nazwa << przyBiegunie << "punkt P1 leży na szerokości 90.0";
        QTest::addRow("typed beyond the pole, %s", nazwa)
            << nazwa << QString() << "punkt P1 leży na szerokości 95.0000000°";
    }
}

// A point beyond the pole: exit 1, the reason on one line naming the file and the point, and no
// file.
void TestWsadowe::eksportZaBiegunem() {
    QFETCH(QString, nazwa);
    QFETCH(QString, projekt);
    QFETCH(QString, komunikat);
    QTemporaryDir dir;
    QString plik = dir.filePath("p.velm");
    if (projekt.isEmpty())
        plik = projektDoUkladu(dir, QString());
    else
        QVERIFY(zapiszPlik(plik, cp1250(projekt)));
    Konfiguracja k;
    QString bledy;
    const QString cel = dir.filePath(nazwa);
    QCOMPARE(uruchom(Polecenie::Rodzaj::EksportPunktow, {plik, cel}, k, kPliki, bledy),
             KodZlychDanych);
    QVERIFY2(bledy.startsWith(QStringLiteral("orvello: ") + cel + QStringLiteral(": ") + komunikat),
             qPrintable(bledy));
    QCOMPARE(bledy.count(u'\n'), 1);
    QVERIFY(!QFile::exists(cel));
}

// As the program runs its batch commands: with a GUI application (without a window), which the
// fonts of a drawn sheet need.

void TestWsadowe::rozbiorWydruku_data() {
    QTest::addColumn<QStringList>("argumenty"); // after "--export-pdf p.velm w.pdf"
    QTest::addColumn<int>("papier");            // 4 or 3; 0 for bad usage
    QTest::addColumn<bool>("pionowa");
    QTest::addColumn<int>("skala");
    QTest::addColumn<QString>("blad");
    QTest::newRow("defaults: A4, landscape, the scale chosen")
        << QStringList{} << 4 << false << 0 << "";
    QTest::newRow("A3 portrait 1:2500")
        << QStringList{"--papier", "A3", "--orientacja", "pionowa", "--skala", "2500"} << 3 << true
        << 2500 << "";
    QTest::newRow("values in any case, with =")
        << QStringList{"--papier=a3", "--orientacja=POZIOMA"} << 3 << false << 0 << "";
    QTest::newRow("unknown paper")
        << QStringList{"--papier", "A5"} << 0 << false << 0 << "--papier: nieznany format „A5”";
    QTest::newRow("unknown orientation") << QStringList{"--orientacja", "ukośna"} << 0 << false << 0
                                         << "--orientacja: nieznana orientacja „ukośna”";
    QTest::newRow("scale 0") << QStringList{"--skala", "0"} << 0 << false << 0
                             << "--skala: „0” nie jest mianownikiem";
    QTest::newRow("scale not a number") << QStringList{"--skala", "1:500"} << 0 << false << 0
                                        << "--skala: „1:500” nie jest mianownikiem";
    QTest::newRow("paper twice") << QStringList{"--papier", "A4", "--papier", "A3"} << 0 << false
                                 << 0 << "--papier podano więcej niż raz";
    QTest::newRow("scale without its value")
        << QStringList{"--skala"} << 0 << false << 0 << "po --skala brakuje mianownika skali";
}

// The print's options into the command; each wrong one is bad usage naming it.
void TestWsadowe::rozbiorWydruku() {
    QFETCH(QStringList, argumenty);
    QFETCH(int, papier);
    const Polecenie p =
        RozbierzWiersz(QStringList{"orvello", "--export-pdf", "p.velm", "w.pdf"} + argumenty);
    QFETCH(QString, blad);
    if (papier == 0) {
        QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Blad);
        QVERIFY2(p.blad.contains(blad), qPrintable(p.blad));
        return;
    }
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::PDF);
    QCOMPARE(p.wydruk.papier, papier == 3 ? Papier::A3 : Papier::A4);
    QFETCH(bool, pionowa);
    QCOMPARE(p.wydruk.orientacja, pionowa ? Orientacja::Pionowa : Orientacja::Pozioma);
    QTEST(p.wydruk.skala, "skala");
    // The print's options belong to --export-pdf alone.
    const Polecenie bez =
        RozbierzWiersz({"orvello", "--render", "p.velm", "o.png", "--papier", "A3"});
    QCOMPARE(bez.rodzaj, Polecenie::Rodzaj::Blad);
    QVERIFY2(bez.blad.contains(QStringLiteral("--papier dotyczy wydruku")), qPrintable(bez.blad));
}

// A print of results without a limits table is still made, its verdicts "brak danych", and the
// reason is said once.
void TestWsadowe::wydrukWynikowBezLimitow() {
    QTemporaryDir dir;
    Konfiguracja k;
    k.BladLimitow = QStringLiteral("Brak pliku wartości dopuszczalnych LimityPEM.csv");
    const QString projekt = projektZArkuszem(dir, k);
    QVERIFY(!projekt.isEmpty());
    {
        Dokument d(k);
        QVERIFY(WczytajProjekt(d, projekt).wczytany);
        WynikPomiaru r;
        r.E = QStringLiteral("3.2");
        d.Punkty().UstawWynik(d.Punkty().WierszePunktow().front(), r);
        QVERIFY(ZapiszProjekt(d, projekt).isEmpty());
    }
    const QString cel = dir.filePath(QStringLiteral("w.pdf"));
    const Polecenie p =
        RozbierzWiersz({QStringLiteral("orvello"), QStringLiteral("--export-pdf"), projekt, cel});
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    QCOMPARE(UruchomWsadowo(p, k, kPliki, w, b), 0);
    b.flush();
    QCOMPARE(bledy, QStringLiteral("orvello: ostrzeżenie: Brak pliku wartości dopuszczalnych "
                                   "LimityPEM.csv; oceny na wydruku: brak danych\n"));
    QVERIFY(QFileInfo(cel).size() > 0);
}

void TestWsadowe::wydrukPDF_data() {
    QTest::addColumn<QStringList>("opcje");
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("wynik"); // pdfinfo's page size, or a part of the error
    QTest::newRow("defaults") << QStringList{} << "w.pdf" << 0 << "842 x 595 pts (A4)";
    QTest::newRow("A3 portrait") << QStringList{"--papier", "A3", "--orientacja", "pionowa"}
                                 << "w.PDF" << 0 << "842 x 1191 pts (A3)";
    QTest::newRow("not a .pdf") << QStringList{} << "w.png" << KodZlychDanych
                                << "wydruk zapisuje się tylko jako .pdf";
    QTest::newRow("a scale the sheet does not fit")
        << QStringList{"--skala", "200"} << "w.pdf" << KodZlychDanych
        << "nie mieści się na stronie w skali 1:200";
}

// The project of the other commands printed: its table sheet says its scale is approximate, and
// the points table holds the descriptions as they are. A refused print writes nothing.
void TestWsadowe::wydrukPDF() {
    QFETCH(QStringList, opcje);
    QFETCH(QString, nazwa);
    QFETCH(int, kod);
    QFETCH(QString, wynik);
    QTemporaryDir dir;
    Konfiguracja k;
    const QString projekt = projektZArkuszem(dir, k);
    QVERIFY(!projekt.isEmpty());
    const QString cel = dir.filePath(nazwa);
    Polecenie p = RozbierzWiersz(QStringList{"orvello", "--export-pdf", projekt, cel} + opcje);
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::PDF);
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    QCOMPARE(UruchomWsadowo(p, k, kPliki, w, b), kod);
    w.flush();
    b.flush();
    QCOMPARE(wyjscie, QString());
    if (kod != 0) {
        QVERIFY2(bledy.contains(wynik), qPrintable(bledy));
        QVERIFY(!QFile::exists(cel));
        return;
    }
    QCOMPARE(bledy, QString());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {cel});
    QVERIFY(info.waitForFinished(30000));
    const QString tekstInfo = QString::fromUtf8(info.readAllStandardOutput()).simplified();
    QVERIFY2(tekstInfo.contains(QStringLiteral("Page size: ") + wynik), qPrintable(tekstInfo));
    QVERIFY2(tekstInfo.contains(QStringLiteral("Pages: 2 ")), qPrintable(tekstInfo));
    QProcess tekst;
    tekst.start(QStringLiteral("pdftotext"), {cel, QStringLiteral("-")});
    QVERIFY(tekst.waitForFinished(30000));
    const QString t = QString::fromUtf8(tekst.readAllStandardOutput());
    for (const QString &s : {QStringLiteral("Skala przybliżona"), QStringLiteral("tabela skal"),
                             QStringLiteral("Łąka & <szkoła> \"Żółw\", 100%"),
                             QStringLiteral("zażółć"), QStringLiteral("Strona 2 z 2")})
        QVERIFY2(t.contains(s), qPrintable(s + u'\n' + t));
}

void TestWsadowe::wydrukZUstawien_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<bool>("a3");
    QTest::addColumn<bool>("pionowa");
    QTest::addColumn<int>("skala");
    QTest::newRow("all from the settings") << QStringList{} << true << true << 5000;
    QTest::newRow("paper given") << QStringList{"--papier", "A4"} << false << true << 5000;
    QTest::newRow("orientation given")
        << QStringList{"--orientacja", "pozioma"} << true << false << 5000;
    QTest::newRow("scale given") << QStringList{"--skala", "2500"} << true << true << 2500;
    QTest::newRow("all given") << QStringList{"--papier", "A4",      "--orientacja",
                                              "pozioma",  "--skala", "1000"}
                               << false << false << 1000;
}

// --export-pdf starts from the settings' [Wydruk]; what the command line gives goes over them,
// and the grid columns, rings and PDF/A, which it cannot give, always come from the settings.
void TestWsadowe::wydrukZUstawien() {
    QFETCH(QStringList, argumenty);
    OpcjeWydruku o;
    o.A3 = true;
    o.Pionowa = true;
    o.Skala = 5000;
    o.Uklad = 1992;
    o.Pierscienie = {50, 100};
    o.PdfA = true;
    const Polecenie p =
        RozbierzWiersz(QStringList{"orvello", "--export-pdf", "p.velm", "w.pdf"} + argumenty);
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::PDF);
    const UstawieniaWydruku u = WydrukPolecenia(p, o);
    QFETCH(bool, a3);
    QCOMPARE(u.papier, a3 ? Papier::A3 : Papier::A4);
    QFETCH(bool, pionowa);
    QCOMPARE(u.orientacja, pionowa ? Orientacja::Pionowa : Orientacja::Pozioma);
    QTEST(u.skala, "skala");
    QCOMPARE(u.uklad, 1992);
    QCOMPARE(u.pierscienie, (QList<int>{50, 100}));
    QVERIFY(u.pdfA);
}

// The configuration the command runs with is what decides the paper of the file written.
// The points in the grid's order with the estimate of the site's two antennas (the numbers of the
// estimate's own formulas, summed as powers, from tests/data/anteny/prognoza_wzorcowa.py), then
// each antenna's maximum on its azimuth: the second's lies at the foot of the mast, where the
// first one's back lobe and its own wide beam add up.
void TestWsadowe::prognoza() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    QVERIFY(zapiszPlik(plik, cp1250("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                                    "Zoom=17\r\nPunktow=4\r\n[Punkty]\r\n"
                                    "P01=W;90;1000;;;wschód\r\n"
                                    "P02=R;45;101;52°0'2.25\";20°0'3.85\";słup\r\n"
                                    "P03=W;;5;;;niepełny\r\n"
                                    "P04=R;100;1234.5;52°0'2.25\";20°0'3.85\";ręcznie\r\n"
                                    "[Anteny]\r\nAnten=2\r\nA01=40;30;6;2000;;;;S1\r\n"
                                    "A02=200;25;2;500;;90;10;S2\r\nWysokoscPomiaru=2\r\n")));
    const Polecenie p =
        RozbierzWiersz({QStringLiteral("orvello"), QStringLiteral("--prognoza"), plik});
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Prognoza);
    QVERIFY(p.pomoc.contains(QStringLiteral("--prognoza <projekt.velm>")));
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), 0);
    w.flush();
    b.flush();
    QCOMPARE(bledy, QString());
    QCOMPARE(
        wyjscie.split(u'\n'),
        (QStringList{"Nr\tAzymut\tDystans\tEprog", "1\t45\t101\t0.2412", "2\t90\t1000\t0.0646",
                     // A hand-edited distance that is no whole number: no place, no value.
                     "3\t100\t1234.5\t", "max\t40\t195.3\t1.0892", "max\t200\t0.0\t0.7250", ""}));
}

void TestWsadowe::prognozaBezAnten_data() {
    QTest::addColumn<QByteArray>("anteny");
    QTest::addColumn<QString>("powod");
    QTest::newRow("no section") << QByteArray() << "projekt nie ma anten";
    QTest::newRow("only bad lines")
        << QByteArray("[Anteny]\r\nAnten=2\r\nA01=40;30;6;0\r\nA02=abc\r\n")
        << "projekt nie ma anten";
}

// A project without antennas has nothing to estimate: its reason in Polish, exit 1, no table.
void TestWsadowe::prognozaBezAnten() {
    QFETCH(QByteArray, anteny);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    QVERIFY(zapiszPlik(plik, cp1250("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                                    "Zoom=17\r\nPunktow=1\r\n[Punkty]\r\nP01=W;90;100;;;\r\n") +
                                 anteny));
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Polecenie p;
    p.rodzaj = Polecenie::Rodzaj::Prognoza;
    p.pliki = {plik};
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), KodZlychDanych);
    w.flush();
    b.flush();
    QCOMPARE(wyjscie, QString());
    QVERIFY2(bledy.contains(powod), qPrintable(bledy));
    QVERIFY2(bledy.endsWith(QStringLiteral("nie ma czego prognozować\n")), qPrintable(bledy));
    // A file that is not there: the same exit.
    p.pliki = {dir.filePath("brak.velm")};
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), KodZlychDanych);
}

void TestWsadowe::wydrukPDFZUstawien() {
    QTemporaryDir dir;
    Konfiguracja k;
    const QString projekt = projektZArkuszem(dir, k);
    QVERIFY(!projekt.isEmpty());
    k.Opcje.Wydruk.A3 = true;
    const QString cel = dir.filePath(QStringLiteral("w.pdf"));
    const Polecenie p = RozbierzWiersz(QStringList{"orvello", "--export-pdf", projekt, cel});
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    QCOMPARE(UruchomWsadowo(p, k, kPliki, w, b), 0);
    b.flush();
    QCOMPARE(bledy, QString());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {cel});
    QVERIFY(info.waitForFinished(30000));
    const QString t = QString::fromUtf8(info.readAllStandardOutput()).simplified();
    QVERIFY2(t.contains(QStringLiteral("Page size: 1191 x 842 pts (A3)")), qPrintable(t));
}

// As the program runs its batch commands: with a GUI application (without a window), which the
// fonts of a drawn sheet need.
QTEST_MAIN(TestWsadowe)
#include "tst_wsadowe.moc"
