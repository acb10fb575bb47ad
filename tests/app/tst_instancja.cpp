#include "app/instancja.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Two real copies of the program: the second asks whether to switch and ends either way.
class TestInstancja : public QObject {
    Q_OBJECT
private slots:
    void tenSamUzytkownik();
    void innyUzytkownik();
    void nieudanyNasluch();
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
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath("config/Quarnel/Orvello/");
    QVERIFY(QDir().mkpath(folder));
    // The first copy opens a blank page instead of a public map service.
    QVERIFY(zapiszPlik(folder + "Orvello.ini", "[Opcje]\r\nDefMapaURL=about:blank\r\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    // The copies meet on a socket and a lock of their own: a runtime folder only this user reads.
    const QString runtime = dir.filePath("runtime");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "orvello.instancja.info=true");
    QProcess pierwsza;
    pierwsza.setProcessEnvironment(env);
    pierwsza.setProcessChannelMode(QProcess::MergedChannels);
    pierwsza.start(QStringLiteral(ORVELLO_PROGRAM), {});
    QVERIFY(pierwsza.waitForStarted());
    const QString log = folder + "Orvello.log";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 30000);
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

    QByteArray wyjscie;
    if (aktywowany) {
        QTRY_VERIFY_WITH_TIMEOUT(
            (wyjscie += pierwsza.readAll()).contains("activated by a second copy"), 10000);
    } else {
        QTest::qWait(500);
        QVERIFY(!pierwsza.readAll().contains("activated"));
    }
    QCOMPARE(pierwsza.state(), QProcess::Running);
    pierwsza.kill();
    pierwsza.waitForFinished();
}

QTEST_GUILESS_MAIN(TestInstancja)
#include "tst_instancja.moc"
