#include "app/siec/instancja.h"
#include "testsupport.h"
#include "zmiennasrodowiska.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The id of a process that has ended: what the lock of a crashed copy names.
qint64 pidZmarlego() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

bool prywatny(const QString &folder) {
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What two real copies share: a settings folder whose map is a blank page (no public map
// service), and a runtime folder only this user reads, where they meet on a socket and a lock.
struct Kopie {
    QTemporaryDir dir;
    QString folder = QDir(dir.path()).filePath("config/Quarnel/Orvello/");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    bool przygotuj() {
        const QString runtime = dir.filePath("runtime");
        if (!QDir().mkpath(folder) || !QDir().mkpath(runtime) ||
            !QFile::setPermissions(runtime,
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
            !zapiszPlik(folder + "Orvello.ini", "[Opcje]\r\nDefMapaURL=about:blank\r\n"))
            return false;
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "orvello.instancja.info=true");
        return true;
    }
    // Starts the first copy; true once it has opened its log.
    bool uruchomPierwsza(QProcess &pierwsza) {
        pierwsza.setProcessEnvironment(env);
        pierwsza.setProcessChannelMode(QProcess::MergedChannels);
        pierwsza.start(QStringLiteral(ORVELLO_PROGRAM), {});
        if (!pierwsza.waitForStarted())
            return false;
        QElapsedTimer czas;
        czas.start();
        while (!QFile::exists(folder + "Orvello.log") && czas.elapsed() < 30000)
            QTest::qWait(50);
        return QFile::exists(folder + "Orvello.log");
    }
};
} // namespace

// Two real copies of the program: the second asks whether to switch and ends either way.
class TestInstancja : public QObject {
    Q_OBJECT
private slots:
    void tenSamUzytkownik();
    void innyUzytkownik();
    void nieudanyNasluch();
    void folderDomyslny_data();
    void folderDomyslny();
    void blokadaZmarlejKopii();
    void blokadaNiemozliwa();
    void obceGniazdo_data();
    void obceGniazdo();
    void plikiDlaPierwszej();
    void drugaKopiaZPlikiem();
    void drugaKopia_data();
    void drugaKopia();
};

// Each user's runtime folder is their own: a folder stands for a user here.
void TestInstancja::tenSamUzytkownik() {
    QTemporaryDir folder;
    Instancja pierwsza(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(pierwsza.sprawdz([] { return false; }), Instancja::Wynik::Pierwsza);
    QVERIFY(pierwsza.bladNasluchu().isEmpty());
    QSignalSpy aktywacje(&pierwsza, &Instancja::aktywujOkno);
    int pytan = 0;
    Instancja druga(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(druga.sprawdz([&pytan] {
        ++pytan;
        return true;
    }),
             Instancja::Wynik::Druga);
    QCOMPARE(pytan, 1);
    QTRY_COMPARE(aktywacje.size(), 1);
    // No: the running copy hears the later one hang up, and nothing else.
    QSignalSpy rozmowy(&pierwsza, &Instancja::rozmowaZakonczona);
    Instancja trzecia(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(trzecia.sprawdz([] { return false; }), Instancja::Wynik::Druga);
    QTRY_COMPARE(rozmowy.size(), 1);
    QCOMPARE(aktywacje.size(), 1);
}

void TestInstancja::innyUzytkownik() {
    QTemporaryDir mojFolder;
    QTemporaryDir innyFolder;
    Instancja moja(QStringLiteral("Test.Orvello"), mojFolder.path());
    QCOMPARE(moja.sprawdz([] { return true; }), Instancja::Wynik::Pierwsza);
    Instancja cudza(QStringLiteral("Test.Orvello"), innyFolder.path());
    QCOMPARE(cudza.sprawdz([] { return true; }), Instancja::Wynik::Pierwsza);
    QVERIFY(moja.sciezkaGniazda() != cudza.sciezkaGniazda());
}

// Project files of a second copy reach the first, whatever their names, without the question.
void TestInstancja::plikiDlaPierwszej() {
    QTemporaryDir folder;
    Instancja pierwsza(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(pierwsza.sprawdz([] { return false; }), Instancja::Wynik::Pierwsza);
    QSignalSpy pliki(&pierwsza, &Instancja::otworzPliki);
    QSignalSpy aktywacje(&pierwsza, &Instancja::aktywujOkno);
    const QStringList wyslane = {QStringLiteral("/dane/ż ółw/projekt 1.velm"),
                                 QStringLiteral("/a\nb/%20;x.velm")};
    int pytan = 0;
    Instancja druga(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(druga.sprawdz([&pytan] { return ++pytan > 0; }, wyslane), Instancja::Wynik::Druga);
    QCOMPARE(pytan, 0);
    QTRY_COMPARE(pliki.size(), 1);
    QCOMPARE(pliki.at(0).at(0).toStringList(), wyslane);
    QCOMPARE(aktywacje.size(), 1);
}

// A socket that cannot be set up (a path longer than a local socket allows) is reported, and the
// lock still keeps a second copy from starting beside the first.
void TestInstancja::nieudanyNasluch() {
    QTemporaryDir folder;
    const QString dluga = QDir(folder.path()).filePath(QString(120, u'd'));
    QVERIFY(QDir().mkpath(dluga));
    QVERIFY(prywatny(dluga));
    Instancja pierwsza(QStringLiteral("Test.Orvello"), dluga);
    QCOMPARE(pierwsza.sprawdz([] { return true; }), Instancja::Wynik::Pierwsza);
    QVERIFY(!pierwsza.bladNasluchu().isEmpty());
    int pytan = 0;
    Instancja druga(QStringLiteral("Test.Orvello"), dluga);
    QCOMPARE(druga.sprawdz([&pytan] { return ++pytan > 0; }), Instancja::Wynik::DrugaBezOdpowiedzi);
    QCOMPARE(pytan, 0);
}

// Without a folder given, the lock and the socket live where only this user reaches: the runtime
// folder when it is private, else the program's own folder in the user's cache. With neither the
// program still starts, and says why later copies cannot reach it.
void TestInstancja::folderDomyslny_data() {
    QTest::addColumn<QString>("runtime"); // "prywatny", "otwarty" or "" for unset
    QTest::addColumn<bool>("pamiecDostepna");
    QTest::addColumn<QString>("wybrany"); // "runtime", "pamiec" or "" for none
    QTest::newRow("private runtime folder") << "prywatny" << true << "runtime";
    QTest::newRow("runtime folder open to all") << "otwarty" << true << "pamiec";
    QTest::newRow("XDG_RUNTIME_DIR unset") << "" << true << "pamiec";
    QTest::newRow("no private folder at all") << "otwarty" << false << "";
}

void TestInstancja::folderDomyslny() {
    QFETCH(QString, runtime);
    QFETCH(bool, pamiecDostepna);
    QFETCH(QString, wybrany);
    QTemporaryDir dir;
    const QString folderRuntime = dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(folderRuntime));
    QVERIFY(QFile::setPermissions(folderRuntime,
                                  runtime == QLatin1String("prywatny")
                                      ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                      : QFile::Permissions(0x7777)));
    // A cache folder under a plain file cannot be made.
    const QString pamiec =
        dir.filePath(pamiecDostepna ? QStringLiteral("cache") : QStringLiteral("plik/cache"));
    QVERIFY(zapiszPlik(dir.filePath(QStringLiteral("plik")), ""));
    Zmienna r("XDG_RUNTIME_DIR", folderRuntime, !runtime.isEmpty());
    Zmienna c("XDG_CACHE_HOME", pamiec);

    Instancja pierwsza(QStringLiteral("Test.Orvello"));
    QCOMPARE(pierwsza.sprawdz([] { return true; }), Instancja::Wynik::Pierwsza);
    Instancja druga(QStringLiteral("Test.Orvello"));
    int pytan = 0;
    const Instancja::Wynik wynik = druga.sprawdz([&pytan] { return ++pytan > 0; });
    if (wybrany.isEmpty()) {
        QVERIFY(!pierwsza.bladNasluchu().isEmpty());
        QCOMPARE(wynik, Instancja::Wynik::Pierwsza);
        QCOMPARE(pytan, 0);
        return;
    }
    QVERIFY2(pierwsza.bladNasluchu().isEmpty(), qPrintable(pierwsza.bladNasluchu()));
    QCOMPARE(wynik, Instancja::Wynik::Druga);
    QCOMPARE(pytan, 1);
    const QString folder = wybrany == QLatin1String("runtime")
                               ? folderRuntime
                               : pamiec + QStringLiteral("/orvello/run");
    QCOMPARE(QFileInfo(pierwsza.sciezkaGniazda()).path(), folder);
    QCOMPARE(QFileInfo(folder).permissions() & QFile::Permissions(0x0077), QFile::Permissions());
}

// A copy that crashed left its lock: the next start takes it over and becomes the first copy.
void TestInstancja::blokadaZmarlejKopii() {
    QTemporaryDir folder;
    const QString blokada = QDir(folder.path()).filePath(QStringLiteral("Test.Orvello.blokada"));
    QVERIFY(zapiszPlik(blokada,
                       QStringLiteral("%1\n%2\n%3\n")
                           .arg(pidZmarlego())
                           .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                           .toUtf8()));
    Instancja pierwsza(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(pierwsza.sprawdz([] { return true; }), Instancja::Wynik::Pierwsza);
    QVERIFY(pierwsza.bladNasluchu().isEmpty());
    Instancja druga(QStringLiteral("Test.Orvello"), folder.path());
    QCOMPARE(druga.sprawdz([] { return false; }), Instancja::Wynik::Druga);
}

// A lock that cannot be made at all is no sign of another copy: the program starts and says why.
void TestInstancja::blokadaNiemozliwa() {
    if (::geteuid() == 0)
        QSKIP("root writes into any folder");
    QTemporaryDir folder;
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    Instancja kopia(QStringLiteral("Test.Orvello"), folder.path());
    int pytan = 0;
    QCOMPARE(kopia.sprawdz([&pytan] { return ++pytan > 0; }), Instancja::Wynik::Pierwsza);
    QCOMPARE(pytan, 0);
    QVERIFY(!kopia.bladNasluchu().isEmpty());
    QVERIFY(prywatny(folder.path()));
}

// While the lock is held, whatever lies at the socket's path is spoken to only when it is this
// user's socket right in the folder: another user's socket, or a link to some socket, gets no
// project path, and the later copy starts on its own instead of ending.
void TestInstancja::obceGniazdo_data() {
    QTest::addColumn<QString>("rodzaj");
    QTest::newRow("link to a listening socket") << "link";
    QTest::newRow("a plain file") << "plik";
    QTest::newRow("another user's socket") << "cudze";
}

void TestInstancja::obceGniazdo() {
    QFETCH(QString, rodzaj);
    QTemporaryDir inny;
    QTemporaryDir folder;
    Instancja sluchajaca(QStringLiteral("Test.Orvello"), inny.path());
    QCOMPARE(sluchajaca.sprawdz([] { return false; }), Instancja::Wynik::Pierwsza);
    QSignalSpy pliki(&sluchajaca, &Instancja::otworzPliki);
    QSignalSpy rozmowy(&sluchajaca, &Instancja::rozmowaZakonczona);

    const QDir d(folder.path());
    QLockFile trzymana(d.filePath(QStringLiteral("Test.Orvello.blokada")));
    QVERIFY(trzymana.tryLock(0));
    const QString gniazdo = d.filePath(QStringLiteral("Test.Orvello.gniazdo"));
    QLocalServer cudzy;
    if (rodzaj == QLatin1String("link")) {
        QVERIFY(QFile::link(sluchajaca.sciezkaGniazda(), gniazdo));
    } else if (rodzaj == QLatin1String("cudze")) {
        // Another user's copy listening where this user's should.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(cudzy.listen(gniazdo));
        QVERIFY(::lchown(QFile::encodeName(gniazdo).constData(), 65534, 65534) == 0);
    } else {
        QVERIFY(zapiszPlik(gniazdo, ""));
    }

    Instancja druga(QStringLiteral("Test.Orvello"), folder.path());
    int pytan = 0;
    QCOMPARE(druga.sprawdz([&pytan] { return ++pytan > 0; }, {QStringLiteral("/dane/p.velm")}),
             Instancja::Wynik::Pierwsza);
    QCOMPARE(pytan, 0);
    QVERIFY(!druga.bladNasluchu().isEmpty());
    QTest::qWait(300);
    QCOMPARE(rozmowy.size(), 0);
    QCOMPARE(pliki.size(), 0);
    QVERIFY(!cudzy.hasPendingConnections());
}

void TestInstancja::drugaKopia_data() {
    QTest::addColumn<QString>("odpowiedz");
    QTest::addColumn<bool>("aktywowany");
    QTest::newRow("Yes activates the first copy") << "tak" << true;
    QTest::newRow("No leaves it alone") << "nie" << false;
}

void TestInstancja::drugaKopia() {
    QFETCH(QString, odpowiedz);
    QFETCH(bool, aktywowany);
    Kopie k;
    QVERIFY(k.przygotuj());
    const QString &folder = k.folder;
    QProcessEnvironment &env = k.env;
    QProcess pierwsza;
    QVERIFY(k.uruchomPierwsza(pierwsza));
    const QString log = folder + "Orvello.log";
    QVERIFY(zapiszPlik(log, "znacznik pierwszej kopii\r\n"));

    QProcess druga;
    env.insert("ORVELLO_ODPOWIEDZ_INSTANCJI", odpowiedz);
    druga.setProcessEnvironment(env);
    druga.start(QStringLiteral(ORVELLO_PROGRAM), {});
    QVERIFY(druga.waitForFinished(30000));
    QCOMPARE(druga.exitStatus(), QProcess::NormalExit);
    QCOMPARE(druga.exitCode(), 0);

    // The second copy neither replaced the log nor wrote settings.
    QCOMPARE(czytajPlik(log), QByteArray("znacznik pierwszej kopii\r\n"));
    QCOMPARE(czytajPlik(folder + "Orvello.ini"),
             QByteArray("[Opcje]\r\nDefMapaURL=about:blank\r\n"));

    // The first copy tells when the second hung up, after whatever it was asked to do.
    QByteArray wyjscie;
    QTRY_VERIFY_WITH_TIMEOUT((wyjscie += pierwsza.readAll()).contains("a second copy hung up"),
                             10000);
    QCOMPARE(wyjscie.contains("activated by a second copy"), aktywowany);
    QCOMPARE(pierwsza.state(), QProcess::Running);
    pierwsza.kill();
    pierwsza.waitForFinished();
}

// A second copy started with a project hands it to the running copy, which opens it.
void TestInstancja::drugaKopiaZPlikiem() {
    Kopie k;
    QVERIFY(k.przygotuj());
    const QString projekt = k.dir.filePath("przekazany.velm");
    QVERIFY(zapiszPlik(projekt, "[Dane]\r\nWzorURL=about:blank\r\nZoom=12\r\n"));
    k.env.insert("ORVELLO_ODPOWIEDZ_INSTANCJI", "nie");
    QProcess pierwsza;
    QVERIFY(k.uruchomPierwsza(pierwsza));

    QProcess druga;
    druga.setProcessEnvironment(k.env);
    druga.setWorkingDirectory(k.dir.path());
    druga.start(QStringLiteral(ORVELLO_PROGRAM), {QStringLiteral("przekazany.velm")});
    QVERIFY(druga.waitForFinished(30000));
    QCOMPARE(druga.exitCode(), 0);
    QByteArray wyjscie;
    QTRY_VERIFY_WITH_TIMEOUT((wyjscie += pierwsza.readAll()).contains("open:"), 10000);
    QVERIFY2(wyjscie.contains(projekt.toUtf8()), wyjscie.constData());
    pierwsza.kill();
    pierwsza.waitForFinished();
}

QTEST_GUILESS_MAIN(TestInstancja)
#include "tst_instancja.moc"
