#include "about/infoopliku.h"
#include "map/projekcjaarkusza.h"
#include "output/plikskoroszytu.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/inifile.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

// The batch commands run as a script runs them: a real process without a display, its standard
// output, standard error and exit code.
class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void init();
    void polecenia_data();
    void polecenia();
    void rysowanie_data();
    void rysowanie();
    void georeferencjaDlaGdal_data();
    void georeferencjaDlaGdal();
    void pelnyDysk_data();
    void pelnyDysk();
    void pomocPoPolsku_data();
    void pomocPoPolsku();
    void wersjaJakWOknieOProgramie();
    void oknoOtwieraProjekt_data();
    void oknoOtwieraProjekt();
    void bladStartuNadOknem();
    void polozenieOknaPodMenedzerem();
    void rootBezPiaskownicy();
    void bezFolderuPlikow_data();
    void bezFolderuPlikow();

private:
    QProcess *uruchom(const QStringList &argumenty, const std::function<void()> &wDziecku = {});
    // The program with its window: a settings folder of its own whose map is a blank page, and a
    // private runtime folder, so that no other copy answers.
    bool uruchomOkno(QProcess &p, const QTemporaryDir &dir, const QStringList &argumenty,
                     const QProcessEnvironment &dodatki = {}, const QStringList &bez = {});
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_proces;
};

QProcess *TestProgram::uruchom(const QStringList &argumenty,
                               const std::function<void()> &wDziecku) {
    // No display, no platform chosen, and a configuration folder that must stay untouched.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    m_proces = std::make_unique<QProcess>();
    m_proces->setProcessEnvironment(env);
    m_proces->setWorkingDirectory(m_dir.path());
    if (wDziecku)
        m_proces->setChildProcessModifier(wDziecku);
    m_proces->start(QStringLiteral(ORVELLO_PROGRAM), argumenty);
    m_proces->waitForFinished(60000);
    return m_proces.get();
}

void TestProgram::init() {
    QVERIFY(zapiszPlik(m_dir.filePath("p.velm"),
                       cp1250("[Dane]\r\nPunktow=1\r\n[Punkty]\r\nP01=R;45;101;52°0'2.25\";"
                              "20°0'3.85\";słup\r\n")));
    QVERIFY(zapiszPlik(m_dir.filePath("zly.velm"), "[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=0\r\n"));
    // A cropped sheet with points on three azimuths, and the same document at stage 1.
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    QImage arkusz(420, 300, QImage::Format_RGB32);
    arkusz.fill(QColor(230, 240, 220));
    QPainter p(&arkusz);
    p.fillRect(40, 30, 100, 60, QColor(180, 200, 230));
    p.end();
    d.UstawArkusz(2, arkusz);
    const Odniesienie o = d.odniesienie();
    for (const auto &[a, dyst] : {std::pair{30, 200}, {30, 400}, {150, 300}, {250, 350}})
        d.Punkty().DodajPunkt({a, dyst, NaWspolrzedna(WspNPunktu(o, a, dyst)),
                               NaWspolrzedna(WspEPunktu(o, a, dyst)), "", "W"});
    d.Punkty().UsunNiekompletne();
    QVERIFY(ZapiszProjekt(d, m_dir.filePath("etap2.velm")).isEmpty());
    d.UstawArkusz(1, arkusz);
    QVERIFY(ZapiszProjekt(d, m_dir.filePath("etap1.velm")).isEmpty());
    // The same in Web Mercator, its reference pixel away from the centre as after a crop.
    d.UstawArkusz(2, arkusz);
    d.Georeferencja = {true, 256, 1.0, QPoint(150, 100)};
    QVERIFY(ZapiszProjekt(d, m_dir.filePath("merkator.velm")).isEmpty());
}

void TestProgram::polecenia_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("wyjscie"); // the start of standard output
    QTest::addColumn<QString>("bledy");   // a part of standard error
    QTest::newRow("--points")
        << QStringList{"--points", "p.velm"} << 0
        << "Nr\tAzymut\tDystans\tN\tE\tN°\tN'\tN\"\tE°\tE'\tE\"\tTyp\tOpis\n"
           "1\t45\t101\t52.0006256\t20.0010700\t52\t0\t2.25\t20\t0\t3.85\tRęczny\tsłup\n"
        << "";
    QTest::newRow("--render without a project is bad usage") << QStringList{"--render"} << 2 << ""
                                                             << "po --render brakuje";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "orvello: nieznana opcja --bogus\n";
    QTest::newRow("unknown option beside a project") << QStringList{"p.velm", "-x"} << 2 << ""
                                                     << "orvello: nieznana opcja -x\n";
    QTest::newRow("missing project") << QStringList{"--points", "brak.velm"} << 1 << ""
                                     << "brak.velm: nie ma takiego pliku";
    QTest::newRow("damaged picture") << QStringList{"--points", "zly.velm"} << 1 << ""
                                     << "zly.velm: [U1.OP.439]";
    // The template is found among the program's own files.
    QTest::newRow("--export-xls") << QStringList{"--export-xls", "p.velm", "raport.xls"} << 0 << ""
                                  << "";
    QTest::newRow("--export-xls .xlsx")
        << QStringList{"--export-xls", "p.velm", "raport.xlsx"} << 0 << ""
        << "";
    QTest::newRow("--export-xls to a folder that is not there")
        << QStringList{"--export-xls", "p.velm", "brak/raport.xls"} << 1 << ""
        << "brak/raport.xls";
}

void TestProgram::polecenia() {
    QFETCH(QStringList, argumenty);
    QFETCH(QString, wyjscie);
    QFETCH(QString, bledy);
    QProcess &p = *uruchom(argumenty);
    QCOMPARE(p.state(), QProcess::NotRunning);
    const QString wyj = QString::fromUtf8(p.readAllStandardOutput());
    const QString bl = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QFETCH(int, kod);
    QVERIFY2(p.exitCode() == kod,
             qPrintable(QStringLiteral("exit %1, stderr: %2").arg(p.exitCode()).arg(bl)));
    QVERIFY2(wyjscie.isEmpty() || wyj.startsWith(wyjscie), qPrintable(wyj));
    if (bledy.isEmpty())
        QVERIFY2(bl.isEmpty(), qPrintable(bl));
    else
        QVERIFY2(bl.contains(bledy), qPrintable(bl));
    if (kod != 0)
        QVERIFY(wyj.isEmpty());
    if (kod == 2) // the usage follows the reason
        QVERIFY2(bl.contains("\n\nUżycie: orvello [opcje]"), qPrintable(bl));
    if (argumenty.first() == u"--export-xls" && kod == 0) {
        const QString raport = m_dir.filePath(argumenty.last());
        QVERIFY(QFileInfo(raport).size() > 0);
        if (raport.endsWith(u".xls")) {
            const Skoroszyt s = WczytajXLS(raport);
            QCOMPARE(s.komorka(s.wiersze() - 1, 1).tekst, QStringLiteral("słup"));
        }
    }
    QVERIFY(!QDir(m_dir.filePath("config")).exists()); // no settings, no log, no folder
}

void TestProgram::rysowanie_data() {
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QString>("obraz");
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("bledy");
    QTest::newRow("PNG") << "etap2.velm"
                         << "arkusz.png" << 0 << "";
    QTest::newRow("JPEG") << "etap2.velm"
                          << "arkusz.jpg" << 0 << "";
    QTest::newRow("not cropped yet") << "etap1.velm"
                                     << "a.png" << 1 << "etap 1";
    QTest::newRow("unsupported extension") << "etap2.velm"
                                           << "a.bmp" << 1 << "a.bmp";
    QTest::newRow("damaged picture") << "zly.velm"
                                     << "a.png" << 1 << "[U1.OP.439]";
    QTest::newRow("no picture named") << "etap2.velm"
                                      << "" << 2 << "--render";
}

// The picture the batch command writes is the window's render of the same project: the same
// pixels for PNG.
void TestProgram::rysowanie() {
    QFETCH(QString, projekt);
    QFETCH(QString, obraz);
    QFETCH(int, kod);
    QFETCH(QString, bledy);
    QStringList argumenty = {"--render", projekt};
    if (!obraz.isEmpty())
        argumenty << obraz;
    QProcess &p = *uruchom(argumenty);
    QCOMPARE(p.state(), QProcess::NotRunning);
    const QString bl = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(p.exitCode() == kod, qPrintable(bl));
    QVERIFY2(bledy.isEmpty() ? bl.isEmpty() : bl.contains(bledy), qPrintable(bl));
    const QString plik = m_dir.filePath(obraz);
    QCOMPARE(!obraz.isEmpty() && QFile::exists(plik), kod == 0);
    if (kod != 0)
        return;
    Konfiguracja k;
    Dokument d(k);
    QVERIFY(WczytajProjekt(d, m_dir.filePath(projekt)).bledy.isEmpty());
    const QString pliki = QFileInfo(QStringLiteral(ORVELLO_PROGRAM)).absolutePath() + "/Pliki/";
    const QImage oczekiwany = RysujArkusz(d, ZnacznikiArkusza::wczytaj(pliki));
    const QImage zapisany(plik);
    QCOMPARE(zapisany.size(), oczekiwany.size());
    if (obraz.endsWith(".png"))
        QCOMPARE(zapisany.convertToFormat(QImage::Format_RGB32),
                 oczekiwany.convertToFormat(QImage::Format_RGB32));
}

// GDAL places the written picture by its world file and side file: the reference coordinates
// fall on the reference pixel, and a point's coordinates on the pixel the sheet drew it at.
void TestProgram::georeferencjaDlaGdal_data() {
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QString>("obraz");
    QTest::addColumn<QString>("uklad");
    QTest::newRow("table, PNG") << "etap2.velm"
                                << "tabela.png"
                                << "ID[\"EPSG\",4326]]";
    QTest::newRow("Mercator, PNG") << "merkator.velm"
                                   << "merkator.png"
                                   << "ID[\"EPSG\",3857]]";
    QTest::newRow("Mercator, JPEG") << "merkator.velm"
                                    << "merkator.jpeg"
                                    << "ID[\"EPSG\",3857]]";
}

void TestProgram::georeferencjaDlaGdal() {
    QFETCH(QString, projekt);
    QFETCH(QString, obraz);
    QFETCH(QString, uklad);
    if (QStandardPaths::findExecutable("gdallocationinfo").isEmpty())
        QSKIP("gdal-bin is not installed");
    QProcess &p = *uruchom({"--render", projekt, obraz});
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QString plik = m_dir.filePath(obraz);
    QVERIFY(QFile::exists(SciezkaPlikuWorld(plik)));
    QVERIFY(QFile::exists(plik + ".aux.xml"));
    const auto gdal = [&](const QStringList &argumenty) {
        QProcess g;
        g.start(argumenty.first(), argumenty.mid(1));
        g.waitForFinished(60000);
        return QString::fromUtf8(g.readAllStandardOutput() + g.readAllStandardError());
    };
    const QString info = gdal({"gdalinfo", plik});
    QVERIFY2(info.contains(uklad), qPrintable(info));

    Konfiguracja k;
    Dokument d(k);
    QVERIFY(WczytajProjekt(d, m_dir.filePath(projekt)).bledy.isEmpty());
    const ProjekcjaArkusza pr = d.Projekcja();
    const TPunkt punkt = d.Punkty().WierszDoPunktu(0);
    const QList<QPair<QPointF, QPointF>> miejsca = {
        {QPointF(NaStopnie(d.WspolE()), NaStopnie(d.WspolN())), QPointF(pr.Odniesienie())},
        {QPointF(NaStopnie(punkt.E), NaStopnie(punkt.N)),
         pr.NaPiksel(NaStopnie(punkt.N), NaStopnie(punkt.E))}};
    static const QRegularExpression kPolozenie(
        QStringLiteral("Location: \\((-?\\d+)P,(-?\\d+)L\\)"));
    for (const auto &[wsp, piksel] : miejsca) {
        const QString wynik =
            gdal({"gdallocationinfo", "-wgs84", plik, QString::number(wsp.x(), 'f', 9),
                  QString::number(wsp.y(), 'f', 9)});
        const QRegularExpressionMatch m = kPolozenie.match(wynik);
        QVERIFY2(m.hasMatch(), qPrintable(wynik));
        QVERIFY2(
            std::abs(m.captured(1).toInt() - piksel.x()) <= 1 &&
                std::abs(m.captured(2).toInt() - piksel.y()) <= 1,
            qPrintable(
                QStringLiteral("%1 against %2, %3").arg(wynik).arg(piksel.x()).arg(piksel.y())));
    }
}

void TestProgram::pelnyDysk_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("powod");
    const QString rozmiar = QStringLiteral("plik przekroczyłby największy dozwolony rozmiar");
    QTest::newRow("--render PNG") << QStringList{"--render", "etap2.velm", "cel.png"} << rozmiar;
    QTest::newRow("--render JPEG") << QStringList{"--render", "etap2.velm", "cel.jpg"} << rozmiar;
    QTest::newRow("--export-xls .xls")
        << QStringList{"--export-xls", "p.velm", "cel.xls"} << rozmiar;
    QTest::newRow("--export-xls .xlsx")
        << QStringList{"--export-xls", "p.velm", "cel.xlsx"} << rozmiar;
    QTest::newRow("--render to a read-only file")
        << QStringList{"--render", "etap2.velm", "tylko.png"} << "plik jest tylko do odczytu";
    QTest::newRow("--export-xls to a read-only .xlsx")
        << QStringList{"--export-xls", "p.velm", "tylko.xlsx"} << "plik jest tylko do odczytu";
}

// As `ulimit -f 2` in a shell, which leaves the program the default action of SIGXFSZ: a write
// past 2 KiB fails. The command says why, exits 1, and the old file stays as it was.
void TestProgram::pelnyDysk() {
    QFETCH(QStringList, argumenty);
    QFETCH(QString, powod);
    const QString cel = argumenty.last();
    const QByteArray stary = "stary plik";
    QVERIFY(zapiszPlik(m_dir.filePath(cel), stary));
    if (cel.startsWith(u"tylko"))
        QVERIFY(QFile::setPermissions(m_dir.filePath(cel), QFile::ReadOwner | QFile::ReadGroup));
    const QStringList przed = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    QProcess &p = *uruchom(argumenty, [] {
        const rlimit r{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &r);
    });
    const QString bl = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(bl));
    // The program's one line, naming the file and the reason.
    QVERIFY2(bl.count(u'\n') == 1 && bl.contains(cel) && bl.contains(powod), qPrintable(bl));
    QCOMPARE(czytajPlik(m_dir.filePath(cel)), stary);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden), przed);
}

void TestProgram::pomocPoPolsku_data() {
    QTest::addColumn<QString>("opcja");
    QTest::newRow("--help") << "--help";
    QTest::newRow("-h") << "-h";
}

// The help as the real program prints it, with Qt's translations loaded: the program's own
// Polish lines, none of the English texts of Qt's command-line parser.
void TestProgram::pomocPoPolsku() {
    QFETCH(QString, opcja);
    QProcess &p = *uruchom({opcja});
    const QString wyj = QString::fromUtf8(p.readAllStandardOutput());
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    for (const QString &linia : wyj.split(u'\n')) {
        for (const char *angielski :
             {"Displays help", "Displays version", "Options:", "Arguments:", "Usage:"})
            QVERIFY2(!linia.contains(QLatin1String(angielski)), qPrintable(linia));
    }
    QVERIFY2(wyj.startsWith("Użycie: orvello [opcje] [--] [projekty...]\n"), qPrintable(wyj));
    QVERIFY2(wyj.contains("--points <projekt.velm>"), qPrintable(wyj));
}

// `orvello --version` prints what the About box shows: the product and the version, both read
// from the program file's version information by the function the box uses.
void TestProgram::wersjaJakWOknieOProgramie() {
    const OpisProgramu opis = OpisZPliku(QStringLiteral(ORVELLO_PROGRAM));
    QCOMPARE(opis.produkt, QStringLiteral("Orvello"));
    QVERIFY(!opis.wersja.isEmpty());
    for (const char *opcja : {"--version", "-v"}) {
        QProcess &p = *uruchom({opcja});
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), LiniaWersji(opis) + u'\n');
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    }
}

bool TestProgram::uruchomOkno(QProcess &p, const QTemporaryDir &dir, const QStringList &argumenty,
                              const QProcessEnvironment &dodatki, const QStringList &bez) {
    const QString dane = dir.filePath("config/Quarnel/Orvello/");
    const QString runtime = dir.filePath("runtime");
    if (!QDir().mkpath(dane) || !QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        // A second start in the same folder finds the settings the first one left.
        !(QFile::exists(dane + "Orvello.ini") ||
          zapiszPlik(dane + "Orvello.ini", "[Opcje]\r\nDefMapaURL=about:blank\r\n")))
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert(dodatki);
    for (const QString &zmienna : bez)
        env.remove(zmienna);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORVELLO_PROGRAM), argumenty);
    return p.waitForStarted();
}

namespace {
// An X server of the test's own on a display it picks itself, with the X clients the test runs
// on it. Gone, and waited for, when it goes: a server still shutting down keeps its display's
// sockets, and the next server on the same number would not get its clients.
class SerwerX {
public:
    bool uruchom() {
        m_x.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (!m_x.waitForReadyRead(30000))
            return false;
        m_env.insert("DISPLAY", u':' + QString::fromLatin1(m_x.readAllStandardOutput()).trimmed());
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    ~SerwerX() {
        for (QProcess *p : {&m_wm, &m_x}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(60000)) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }
    // A window manager on the display, as a desktop has one.
    bool zMenedzeremOkien() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(m_env);
        m_wm.setProcessEnvironment(env);
        m_wm.start(QStringLiteral("openbox"), {});
        return m_wm.waitForStarted();
    }
    // What the program started on this display needs: DISPLAY and the xcb platform.
    const QProcessEnvironment &srodowisko() const { return m_env; }
    // What an X client prints: xdotool's window ids, xwininfo's tree.
    QString wypisz(const QString &program, const QStringList &argumenty) const {
        QProcess q;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(m_env);
        q.setProcessEnvironment(env);
        q.start(program, argumenty);
        q.waitForFinished(10000);
        return QString::fromLatin1(q.readAllStandardOutput());
    }
    QStringList widoczne(const QString &nazwa) const {
        return wypisz("xdotool", {"search", "--onlyvisible", "--name", nazwa})
            .split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_x;
    QProcess m_wm;
    QProcessEnvironment m_env;
};

// Ends a program that waits in its window.
void zakoncz(QProcess &p) {
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(10000);
    }
}
} // namespace

void TestProgram::oknoOtwieraProjekt_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<QString>("plik"); // the project the window opens
    QTest::newRow("a path") << QStringList{"t.velm"} << "t.velm";
    QTest::newRow("a path after --") << QStringList{"--", "t.velm"} << "t.velm";
    QTest::newRow("after --, a name that starts with a dash")
        << QStringList{"--", "-t.velm"} << "-t.velm";
    QTest::newRow("after --, the name of an option") << QStringList{"--", "--points"} << "--points";
}

// Paths, also after "--", start the window, which opens them as projects. The file is not a
// project, so the window's report of it in the log shows that the window tried it.
void TestProgram::oknoOtwieraProjekt() {
    QFETCH(QStringList, argumenty);
    QFETCH(QString, plik);
    QTemporaryDir dir;
    QVERIFY(zapiszPlik(dir.filePath(plik), "zakupy\r\n"));
    QProcess p;
    QVERIFY(uruchomOkno(p, dir, argumenty));
    const QString dziennik = dir.filePath("config/Quarnel/Orvello/Orvello.log");
    const QString oczekiwany =
        QStringLiteral("Plik %1 nie jest projektem programu").arg(dir.filePath(plik));
    QTRY_VERIFY2_WITH_TIMEOUT(QString::fromUtf8(czytajPlik(dziennik)).contains(oczekiwany) ||
                                  p.state() == QProcess::NotRunning,
                              "", 60000);
    const bool dziala = p.state() == QProcess::Running;
    const QString wypisane = QString::fromUtf8(p.readAll());
    zakoncz(p);
    QVERIFY2(dziala, qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(wypisane)));
    QVERIFY2(QString::fromUtf8(czytajPlik(dziennik)).contains(oczekiwany),
             czytajPlik(dziennik).constData());
}

// A project on the command line that cannot be opened, on a real X server without a window
// manager, where a window mapped later lies over those mapped before: the error box comes up
// once the main window is on the screen, and over it.
void TestProgram::bladStartuNadOknem() {
    for (const char *narzedzie : {"Xvfb", "xdotool", "xwininfo"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(narzedzie)).isEmpty(), narzedzie);
    QTemporaryDir dir;
    auto x = std::make_unique<SerwerX>();
    QVERIFY(x->uruchom());
    const QProcessEnvironment naEkranie = x->srodowisko();
    const auto wypisz = [&](const QString &program, const QStringList &argumenty) {
        return x->wypisz(program, argumenty);
    };
    const auto widoczne = [&](const QString &nazwa) { return x->widoczne(nazwa); };

    QVERIFY(zapiszPlik(dir.filePath("zly.velm"), "[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=0\r\n"));
    QProcess p;
    QVERIFY(uruchomOkno(p, dir, {dir.filePath("zly.velm")}, naEkranie));
    // Each look asks the X server anew, so the wait is measured by the clock.
    QStringList bledy;
    QElapsedTimer czas;
    czas.start();
    while ((bledy = widoczne("^Halvenor$")).isEmpty() && p.state() == QProcess::Running &&
           czas.elapsed() < 60000)
        QTest::qWait(200);
    const QStringList okna = widoczne("Orvello");
    // The top-level windows from the top of the stack down.
    const QString stos = wypisz("xwininfo", {"-root", "-children"});
    const QString wypisane = QString::fromUtf8(p.readAll());
    zakoncz(p);
    x.reset();
    QCOMPARE(bledy.size(), 1);
    QVERIFY2(okna.size() == 1,
             qPrintable(QStringLiteral("main window not on the screen; ") + wypisane));
    auto miejsce = [&](const QString &id) {
        return stos.indexOf(QStringLiteral("0x%1 ").arg(id.toULongLong(), 0, 16));
    };
    QVERIFY2(miejsce(bledy[0]) >= 0 && miejsce(okna[0]) >= 0, qPrintable(stos));
    QVERIFY2(miejsce(bledy[0]) < miejsce(okna[0]), qPrintable(stos));
}

// Under a window manager the window comes back where it was closed, started twice: the stored
// position is that of the window's own area, restored as such, not a frame position restored
// as the window's, which climbed by the caption's height at every start.
void TestProgram::polozenieOknaPodMenedzerem() {
    for (const char *narzedzie : {"Xvfb", "openbox", "xdotool", "xwininfo"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(narzedzie)).isEmpty(), narzedzie);
    QTemporaryDir dir;
    SerwerX x;
    QVERIFY(x.uruchom());
    QVERIFY(x.zMenedzeremOkien());
    const auto polozenie = [&](const QString &okno) {
        const QString opis = x.wypisz("xwininfo", {"-id", okno});
        const QRegularExpression wzor(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)\\s+"
                                                     "Absolute upper-left Y:\\s+(-?\\d+)"));
        const QRegularExpressionMatch m = wzor.match(opis);
        return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
    };
    const QString ustawienia = dir.filePath("config/Quarnel/Orvello/Orvello.ini");
    QList<QPoint> naEkranie, zapisane;
    for (int start = 0; start < 2; ++start) {
        QProcess p;
        QVERIFY(uruchomOkno(p, dir, {}, x.srodowisko()));
        QStringList okna;
        QElapsedTimer czas;
        czas.start();
        while ((okna = x.widoczne(QStringLiteral("Orvello"))).isEmpty() &&
               p.state() == QProcess::Running && czas.elapsed() < 60000)
            QTest::qWait(200);
        QVERIFY2(!okna.isEmpty(), p.readAll().constData());
        // Where the window stands once the manager has framed it and it stays.
        QPoint miejsce = polozenie(okna[0]);
        for (int i = 0, stoi = 0; i < 60 && stoi < 5; ++i) {
            QTest::qWait(200);
            const QPoint teraz = polozenie(okna[0]);
            stoi = teraz == miejsce ? stoi + 1 : 0;
            miejsce = teraz;
        }
        naEkranie << miejsce;
        x.wypisz("xdotool", {"windowactivate", "--sync", okna[0], "key", "ctrl+q"});
        if (!p.waitForFinished(30000)) {
            zakoncz(p);
            QFAIL("Ctrl+Q did not close the window");
        }
        const IniFile ini(ustawienia);
        zapisane << QPoint(ini.czytajInt(QStringLiteral("Okno"), QStringLiteral("OdLewej"), -1),
                           ini.czytajInt(QStringLiteral("Okno"), QStringLiteral("OdGory"), -1));
    }
    QCOMPARE(naEkranie[1], naEkranie[0]);
    QCOMPARE(zapisane[1], zapisane[0]);
    QCOMPARE(zapisane[0], naEkranie[0]);
}

// As root without the browser engine's "--no-sandbox", Chromium would end the whole program at
// once, with exit code 1 and no window: the program makes no browser, stays with its window and
// says why, in the log too.
void TestProgram::rootBezPiaskownicy() {
    if (geteuid() != 0)
        QSKIP("needs root: Chromium refuses its sandbox only there");
    QTemporaryDir dir;
    QProcessEnvironment bezFlag;
    bezFlag.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QProcess p;
    QVERIFY(uruchomOkno(p, dir, {}, bezFlag, {"QTWEBENGINE_DISABLE_SANDBOX"}));
    const QString dziennik = dir.filePath("config/Quarnel/Orvello/Orvello.log");
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(czytajPlik(dziennik)).contains("root") ||
                                 p.state() == QProcess::NotRunning,
                             60000);
    const bool dziala = p.state() == QProcess::Running;
    const QString wypisane = QString::fromUtf8(p.readAll());
    zakoncz(p);
    QVERIFY2(dziala, qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(wypisane)));
    QVERIFY2(QString::fromUtf8(czytajPlik(dziennik)).contains("--no-sandbox"),
             czytajPlik(dziennik).constData());
    QVERIFY2(!wypisane.contains("Running as root without --no-sandbox"), qPrintable(wypisane));
}

void TestProgram::bezFolderuPlikow_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::newRow("--export-xls") << QStringList{"--export-xls", "etap2.velm", "raport.xls"};
    QTest::newRow("--render") << QStringList{"--render", "etap2.velm", "arkusz.png"};
    QTest::newRow("--export-points .kmz")
        << QStringList{"--export-points", "etap2.velm", "punkty.kmz"};
}

// A copy of the program without its shipped files: the commands that need them fail, naming the
// folder they looked for, and write nothing.
void TestProgram::bezFolderuPlikow() {
    QFETCH(QStringList, argumenty);
    const QString kopia = m_dir.filePath("kopia/orvello");
    QVERIFY(QDir().mkpath(m_dir.filePath("kopia")));
    if (!QFile::exists(kopia))
        QVERIFY(QFile::copy(QStringLiteral(ORVELLO_PROGRAM), kopia));
    QFile::remove(m_dir.filePath(argumenty.last())); // of an earlier test
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir.path());
    p.start(kopia, argumenty);
    QVERIFY(p.waitForFinished(60000));
    const QString bl = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    const QString szukany = QDir::cleanPath(m_dir.filePath("kopia/Pliki"));
    QVERIFY2(bl.contains(QStringLiteral("brak folderu „%1” z plikami programu").arg(szukany)),
             qPrintable(bl));
    QVERIFY2(!bl.contains(u"„/SzablonEksportu"), qPrintable(bl));
    QVERIFY(!QFile::exists(m_dir.filePath(argumenty.last())));
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
