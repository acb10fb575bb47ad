#include "app/silnikprzegladarki.h"

#include <QTest>
#include <unistd.h>

// Whether the window may make its browser: Chromium ends the whole process when it cannot start,
// so the reasons are known before.
class TestSilnikPrzegladarki : public QObject {
    Q_OBJECT
private slots:
    void powod_data();
    void powod();
    void biezaceSrodowisko();
};

void TestSilnikPrzegladarki::powod_data() {
    QTest::addColumn<bool>("root");
    QTest::addColumn<QString>("flagi");
    QTest::addColumn<bool>("wylaczona");   // QTWEBENGINE_DISABLE_SANDBOX
    QTest::addColumn<bool>("pomocniczy");  // QtWebEngineProcess is there
    QTest::addColumn<QString>("fragment"); // of the reason; empty: the browser can start
    QTest::newRow("a user") << false << "" << false << true << "";
    QTest::newRow("root with the sandbox on") << true << "" << false << true << "root";
    QTest::newRow("root with other flags") << true << "--disable-gpu" << false << true << "root";
    QTest::newRow("root, no sandbox") << true << "--no-sandbox" << false << true << "";
    QTest::newRow("root, no sandbox among flags")
        << true << " --disable-gpu\t--no-sandbox " << false << true << "";
    QTest::newRow("root, a flag that only starts alike")
        << true << "--no-sandboxing" << false << true << "root";
    QTest::newRow("root, sandbox disabled by Qt's variable") << true << "" << true << true << "";
    QTest::newRow("helper process missing")
        << false << "" << false << false << "/x/QtWebEngineProcess";
    QTest::newRow("helper process missing, as root too")
        << true << "--no-sandbox" << false << false << "/x/QtWebEngineProcess";
}

void TestSilnikPrzegladarki::powod() {
    QFETCH(bool, root);
    QFETCH(QString, flagi);
    QFETCH(bool, wylaczona);
    QFETCH(bool, pomocniczy);
    QFETCH(QString, fragment);
    const QString powod = PowodBrakuPrzegladarki(
        {root, flagi, wylaczona, QStringLiteral("/x/QtWebEngineProcess"), pomocniczy});
    if (fragment.isEmpty())
        QVERIFY2(powod.isEmpty(), qPrintable(powod));
    else
        QVERIFY2(powod.contains(fragment), qPrintable(powod));
}

// The tests run with the flags the test command sets: whatever the user, this process may start
// a browser, and the helper is where this Qt keeps it.
void TestSilnikPrzegladarki::biezaceSrodowisko() {
    const SrodowiskoPrzegladarki s = BiezaceSrodowiskoPrzegladarki();
    QVERIFY2(s.procesPomocniczyJest, qPrintable(s.procesPomocniczy));
    QVERIFY(s.procesPomocniczy.endsWith(QStringLiteral("QtWebEngineProcess")));
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCOMPARE(PowodBrakuPrzegladarki(BiezaceSrodowiskoPrzegladarki()), QString());
    // Without the flag only root is refused.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    const bool root = geteuid() == 0;
    QCOMPARE(BiezaceSrodowiskoPrzegladarki().root, root);
    QCOMPARE(PowodBrakuPrzegladarki(BiezaceSrodowiskoPrzegladarki()).isEmpty(), !root);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCOMPARE(PowodBrakuPrzegladarki(BiezaceSrodowiskoPrzegladarki()), QString());
}

QTEST_GUILESS_MAIN(TestSilnikPrzegladarki)
#include "tst_silnikprzegladarki.moc"
