#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Two real copies of the program: the second asks whether to switch and ends either way.
class TestInstancja : public QObject {
    Q_OBJECT
private slots:
    void drugaKopia_data();
    void drugaKopia();
};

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
    env.insert("TMPDIR", dir.path()); // the copies meet on a socket of their own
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
