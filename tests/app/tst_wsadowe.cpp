#include "app/wsadowe.h"
#include "output/plikskoroszytu.h"
#include "project/konfiguracja.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

Q_DECLARE_METATYPE(Polecenie::Rodzaj)

class TestWsadowe : public QObject {
    Q_OBJECT
private slots:
    void rozbior_data();
    void rozbior();
    void zleUzycie();
    void pomocPoPolsku();
    void punktyJakWOknie();
    void bledyDanych_data();
    void bledyDanych();
    void tylkoWlasneKomunikaty_data();
    void tylkoWlasneKomunikaty();
    void raport_data();
    void raport();
    void bledyRaportu_data();
    void bledyRaportu();
};

namespace {
const QString kPliki = QStringLiteral(ORVELLO_ZRODLA "/Pliki");

QString projektZPunktami(const QTemporaryDir &dir) {
    const QString plik = dir.filePath("p.velm");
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
    StandardowyBlad() {
        std::fflush(stderr);
        m_plik = std::tmpfile();
        m_stary = ::dup(STDERR_FILENO);
        ::dup2(::fileno(m_plik), STDERR_FILENO);
    }
    ~StandardowyBlad() { zakoncz(); }
    QByteArray zakoncz() {
        if (m_stary < 0)
            return m_tresc;
        std::fflush(stderr);
        ::dup2(m_stary, STDERR_FILENO);
        ::close(m_stary);
        m_stary = -1;
        std::rewind(m_plik);
        char bufor[4096];
        size_t n;
        while ((n = std::fread(bufor, 1, sizeof bufor, m_plik)) > 0)
            m_tresc.append(bufor, qsizetype(n));
        std::fclose(m_plik);
        return m_tresc;
    }

private:
    std::FILE *m_plik = nullptr;
    int m_stary = -1;
    QByteArray m_tresc;
};

// A PNG signature and header whose checksum is wrong: the PNG library itself reports it.
QByteArray uszkodzonyPNG() {
    return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0"
                      "\xDE\xAD\xBE\xEF",
                      33);
}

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
    QTest::newRow("--export-xls without the report")
        << QStringList{"--export-xls", "p.velm"} << true << R::Blad << QStringList{}
        << "--export-xls";
    QTest::newRow("--export-xls with --points")
        << QStringList{"--export-xls", "p.velm", "--points", "q.velm", "r.xls"} << true << R::Blad
        << QStringList{} << "--export-xls";
}

void TestWsadowe::rozbior() {
    QFETCH(QStringList, argumenty);
    argumenty.prepend(QStringLiteral("orvello"));
    QTEST(CzyWsadowe(argumenty), "wsadowe");
    const Polecenie p = RozbierzWiersz(argumenty);
    QTEST(p.rodzaj, "rodzaj");
    QTEST(p.pliki, "pliki");
    QFETCH(QString, blad);
    QCOMPARE(p.blad.isEmpty(), p.rodzaj != Polecenie::Rodzaj::Blad);
    QVERIFY2(p.blad.contains(blad), qPrintable(p.blad));
    QVERIFY(p.pomoc.contains(QStringLiteral("--points <projekt.velm>")));
}

// Bad usage: the reason and the usage on standard error, nothing on standard output, exit 2.
void TestWsadowe::zleUzycie() {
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
    for (const char *opcja : {"-h, --help", "-v, --version", "--points <projekt.velm>",
                              "--render <projekt.velm>", "--export-xls <projekt.velm>"})
        QVERIFY2(wyjscie.contains(QLatin1String(opcja)), opcja);
}

// The same lines as the grid: sorted, numbered, the kind in words, a tab in a description made a
// blank, the incomplete row left out.
void TestWsadowe::punktyJakWOknie() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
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
    QCOMPARE(wyjscie.split(u'\n'),
             (QStringList{"Nr\tAzymut\tDystans\tN\tE\tN°\tN'\tN\"\tE°\tE'\tE\"\tTyp\tOpis",
                          "1\t45\t101\t52.0006256\t20.0010700\t52\t0\t2.25\t20\t0\t3.85\tRęczny\t"
                          "słup przy drodze",
                          "2\t90\t1000\t52.0000000\t20.0145588\t52\t0\t0.00\t20\t0\t52.41\t"
                          "Wyliczony\twschód",
                          ""}));
}

void TestWsadowe::bledyDanych_data() {
    QTest::addColumn<QString>("plik"); // inside the test folder
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("missing file") << "brak.velm" << QByteArray() << "nie ma takiego pliku";
    QTest::newRow("a folder") << "." << QByteArray() << "to nie jest plik";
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
    QVERIFY2(bledy.contains(sciezka), qPrintable(bledy));
    QFETCH(QString, komunikat);
    QVERIFY2(bledy.contains(komunikat), qPrintable(bledy));
    QVERIFY(!bledy.contains(u'\r'));
}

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
    QVERIFY(zapiszPlik(
        plik, "[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=" + uszkodzonyPNG().toHex().toUpper() + "\r\n"));
    Konfiguracja k;
    QString bledy;
    StandardowyBlad strumien;
    const int kod = uruchom(rodzaj, {plik, dir.filePath("obraz.png")}, k, kPliki, bledy);
    const QByteArray wypisane = strumien.zakoncz();
    QCOMPARE(kod, KodZlychDanych);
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
    QTest::newRow("xlsx, text row") << "r.XLSX" << 2;
}

// The report of the export window: the points cleaned and sorted, the footer of the settings.
void TestWsadowe::raport() {
    QFETCH(QString, nazwa);
    QFETCH(int, typStopki);
    QTemporaryDir dir;
    Konfiguracja k;
    k.Opcje.TypStopki = typStopki;
    k.Opcje.StopkaStrony = {QStringLiteral("Stopka łąka")};
    QString bledy;
    const QString cel = dir.filePath(nazwa);
    QCOMPARE(uruchom(Polecenie::Rodzaj::Raport, {projektZPunktami(dir), cel}, k, kPliki, bledy), 0);
    QCOMPARE(bledy, QString());
    QVERIFY(QFileInfo(cel).size() > 0);
    if (FormatSkoroszytuZNazwy(cel) != FormatSkoroszytu::XLS)
        return; // what is in an .xlsx is checked with LibreOffice elsewhere
    const Skoroszyt s = WczytajXLS(cel);
    const Skoroszyt szablon = WczytajXLS(kPliki + QStringLiteral("/SzablonEksportu.xls"));
    const int w = szablon.wiersze();
    QCOMPARE(s.wiersze(), w + 2);
    QCOMPARE(s.komorka(w, 15).liczba, 45.0); // sorted by azimuth
    QCOMPARE(s.komorka(w, 1).tekst, QStringLiteral("52,0006256"));
    QCOMPARE(s.komorka(w + 1, 1).tekst, QStringLiteral("wschód"));
    QCOMPARE(s.strona.stopka, QStringLiteral("&C&\"Arial\"&8Stopka łąka"));
}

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
    QCOMPARE(uruchom(Polecenie::Rodzaj::Raport, {projektZPunktami(dir), cel}, k,
                     zSzablonem ? kPliki : dir.path(), bledy),
             KodZlychDanych);
    QFETCH(QString, komunikat);
    QVERIFY2(bledy.contains(komunikat), qPrintable(bledy));
    QVERIFY(!bledy.contains(u'\r'));
    QVERIFY(!QFile::exists(cel));
}

QTEST_GUILESS_MAIN(TestWsadowe)
#include "tst_wsadowe.moc"
