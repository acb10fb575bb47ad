#include "app/instancja.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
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
    Instancja pierwsza(QStringLiteral("Test.Orvello"), dluga);
    QCOMPARE(pierwsza.sprawdz([] { return true; }), Instancja::Wynik::Pierwsza);
    QVERIFY(!pierwsza.bladNasluchu().isEmpty());
    int pytan = 0;
    Instancja druga(QStringLiteral("Test.Orvello"), dluga);
    QCOMPARE(druga.sprawdz([&pytan] { return ++pytan > 0; }), Instancja::Wynik::DrugaBezOdpowiedzi);
    QCOMPARE(pytan, 0);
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
