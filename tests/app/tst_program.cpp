#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The batch commands run as a script runs them: a real process without a display, its standard
// output, standard error and exit code.
class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void init();
    void polecenia_data();
    void polecenia();

private:
    QTemporaryDir m_dir;
};

void TestProgram::init() {
    QVERIFY(zapiszPlik(m_dir.filePath("p.velm"),
                       cp1250("[Dane]\r\nPunktow=1\r\n[Punkty]\r\nP01=R;45;101;52°0'2.25\";"
                              "20°0'3.85\";słup\r\n")));
    QVERIFY(zapiszPlik(m_dir.filePath("zly.velm"), "[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=0\r\n"));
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
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Orvello 1.0.0\n"
                               << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << ""
                            << "";
    QTest::newRow("unknown option is bad usage") << QStringList{"--render"} << 2 << ""
                                                 << "render";
    QTest::newRow("missing project") << QStringList{"--points", "brak.velm"} << 1 << ""
                                     << "brak.velm: nie ma takiego pliku";
    QTest::newRow("damaged picture") << QStringList{"--points", "zly.velm"} << 1 << ""
                                     << "zly.velm: [U1.OP.439]";
}

void TestProgram::polecenia() {
    QFETCH(QStringList, argumenty);
    QFETCH(QString, wyjscie);
    QFETCH(QString, bledy);
    // No display, no platform chosen, and a configuration folder that must stay untouched.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir.path());
    p.start(QStringLiteral(ORVELLO_PROGRAM), argumenty);
    QVERIFY(p.waitForFinished(60000));
    const QString wyj = QString::fromUtf8(p.readAllStandardOutput());
    const QString bl = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QFETCH(int, kod);
    QVERIFY2(p.exitCode() == kod,
             qPrintable(QStringLiteral("exit %1, stderr: %2").arg(p.exitCode()).arg(bl)));
    QVERIFY2(wyjscie.isEmpty() || wyj.startsWith(wyjscie), qPrintable(wyj));
    if (argumenty == QStringList{"--help"})
        QVERIFY2(wyj.contains("--points <projekt.velm>"), qPrintable(wyj));
    if (bledy.isEmpty())
        QVERIFY2(bl.isEmpty(), qPrintable(bl));
    else
        QVERIFY2(bl.contains(bledy), qPrintable(bl));
    if (kod != 0)
        QVERIFY(wyj.isEmpty());
    QVERIFY(!QDir(m_dir.filePath("config")).exists()); // no settings, no log, no folder
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
