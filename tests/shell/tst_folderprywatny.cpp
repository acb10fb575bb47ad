#include "shell/folderprywatny.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using FolderPrywatny::Gniazdo;
// Lets the enum travel through QVariant, which is how a test data column stores its values.
Q_DECLARE_METATYPE(Gniazdo)

namespace QTest {
// QCOMPARE calls this to print both values when they differ. Qt Test releases the text with
// delete[], so each branch returns a fresh qstrdup copy and never a literal.
template <> inline char *toString(const Gniazdo &g) {
    switch (g) {
    case Gniazdo::Brak:
        return qstrdup("Brak");
    case Gniazdo::Nasze:
        return qstrdup("Nasze");
    case Gniazdo::Obce:
        return qstrdup("Obce");
    }
    // Reached only by a value outside the three enumerators. With no default label in the switch,
    // the compiler can still warn when a new enumerator is left out.
    return qstrdup("?");
}
} // namespace QTest

namespace {

// The mode bits of what lies at `sciezka` (a link is not followed); -1 when nothing does.
int tryb(const QString &sciezka) {
    struct stat st {};
    // A failure for any reason gives -1, not just a missing entry.
    if (::lstat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return -1;
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
    // folder's 040700 becomes 0700.
    return int(st.st_mode & 07777);
}

// The chmod sets the exact bits, which mkpath alone would leave to the umask. mkpath also succeeds
// on a folder already there, so the tests use this to change the mode of an existing one. Parents
// made on the way keep their default mode, and chmod follows a link.
bool folderZTrybem(const QString &sciezka, mode_t tryb) {
    return QDir().mkpath(sciezka) && ::chmod(QFile::encodeName(sciezka).constData(), tryb) == 0;
}

// A listening-capable local socket file, as a running copy leaves it.
bool utworzGniazdo(const QString &sciezka) {
    const QByteArray p = QFile::encodeName(sciezka);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    // The zeroed array must keep one byte for the closing NUL, so a path as long as sun_path is
    // refused too: with 108 bytes, 107 is the longest that fits.
    if (size_t(p.size()) >= sizeof adres.sun_path)
        return false;
    std::memcpy(adres.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The bind is what creates the file, and closing the descriptor does not remove it. It fails
    // when something already lies at the path.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&adres), sizeof adres) == 0;
    ::close(fd);
    return ok;
}

// Puts at `sciezka` what a row names. "link" points at a private folder beside it, so only the
// link itself is wrong.
bool przygotuj(const QString &sciezka, const QString &rodzaj) {
    if (rodzaj == QLatin1String("brak"))
        return true;
    if (rodzaj == QLatin1String("prywatny"))
        return folderZTrybem(sciezka, 0700);
    if (rodzaj == QLatin1String("0755"))
        return folderZTrybem(sciezka, 0755);
    if (rodzaj == QLatin1String("0777"))
        return folderZTrybem(sciezka, 0777);
    if (rodzaj == QLatin1String("0750"))
        return folderZTrybem(sciezka, 0750);
    if (rodzaj == QLatin1String("0770"))
        return folderZTrybem(sciezka, 0770);
    if (rodzaj == QLatin1String("0701"))
        return folderZTrybem(sciezka, 0701);
    if (rodzaj == QLatin1String("link")) {
        const QString cel = sciezka + QStringLiteral(".cel");
        return folderZTrybem(cel, 0700) && QDir().mkpath(QFileInfo(sciezka).path()) &&
               QFile::link(cel, sciezka);
    }
    if (rodzaj == QLatin1String("plik")) {
        QFile f(sciezka);
        return QDir().mkpath(QFileInfo(sciezka).path()) && f.open(QIODevice::WriteOnly);
    }
    return false;
}

} // namespace

class TestFolderPrywatny : public QObject {
    Q_OBJECT
private slots:
    void sprawdz_data();
    void sprawdz();
    void wybor_data();
    void wybor();
    void folderWlasny_data();
    void folderWlasny();
    void przygotowanie_data();
    void przygotowanie();
    void gniazdo_data();
    void gniazdo();
};

void TestFolderPrywatny::sprawdz_data() {
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("dopisek"); // appended to the path given
    QTest::addColumn<bool>("obcy");       // the folder stands for another user's
    QTest::addColumn<bool>("prywatny");
    QTest::newRow("own, 0700") << "prywatny"
                               << "" << false << true;
    QTest::newRow("own, 0700, trailing slash") << "prywatny"
                                               << "/" << false << true;
    QTest::newRow("open to all (0755)") << "0755"
                                        << "" << false << false;
    QTest::newRow("writable by all (0777)") << "0777"
                                            << "" << false << false;
    QTest::newRow("open to the group (0750)") << "0750"
                                              << "" << false << false;
    // No read or write for others, only the search bit: 0701 & 077 is still 01.
    QTest::newRow("searchable by others (0701)") << "0701"
                                                 << "" << false << false;
    QTest::newRow("link to a private folder") << "link"
                                              << "" << false << false;
    // The slash makes the system resolve the link, so a plain lstat of this path would describe
    // the private target. The link must be refused all the same.
    QTest::newRow("link with a trailing slash") << "link"
                                                << "/" << false << false;
    QTest::newRow("a file") << "plik"
                            << "" << false << false;
    QTest::newRow("missing") << "brak"
                             << "" << false << false;
    QTest::newRow("another user's") << "prywatny"
                                    << "" << true << false;
}

void TestFolderPrywatny::sprawdz() {
    QFETCH(QString, rodzaj);
    QFETCH(QString, dopisek);
    QFETCH(bool, obcy);
    QFETCH(bool, prywatny);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("run"));
    QVERIFY(przygotuj(folder, rodzaj));
    // The folder always belongs to the running user; asking on behalf of the next id makes it
    // foreign.
    const uid_t uid = obcy ? ::geteuid() + 1 : ::geteuid();
    // An empty text means the folder was accepted, otherwise it holds the reason.
    const QString blad = FolderPrywatny::sprawdz(folder + dopisek, uid);
    QVERIFY2(blad.isEmpty() == prywatny, qPrintable(blad));
}

// The runtime folder when it is private, otherwise the program's own under the cache folder;
// a folder of another user is never taken, and then there is none at all.
void TestFolderPrywatny::wybor_data() {
    QTest::addColumn<QString>("runtime"); // what lies at the path XDG_RUNTIME_DIR names
    QTest::addColumn<bool>("ustawiony");  // whether XDG_RUNTIME_DIR is set
    QTest::addColumn<bool>("obcy");
    QTest::addColumn<QString>("wybrany"); // "runtime", "pamiec" or "" for none
    QTest::newRow("private runtime folder") << "prywatny" << true << false << "runtime";
    QTest::newRow("runtime open to all") << "0755" << true << false << "pamiec";
    QTest::newRow("runtime writable by all") << "0777" << true << false << "pamiec";
    QTest::newRow("runtime is a link") << "link" << true << false << "pamiec";
    QTest::newRow("runtime is a file") << "plik" << true << false << "pamiec";
    QTest::newRow("runtime missing") << "brak" << true << false << "pamiec";
    QTest::newRow("XDG_RUNTIME_DIR unset") << "prywatny" << false << false << "pamiec";
    QTest::newRow("another user's folders") << "prywatny" << true << true << "";
}

void TestFolderPrywatny::wybor() {
    QFETCH(QString, runtime);
    QFETCH(bool, ustawiony);
    QFETCH(bool, obcy);
    QFETCH(QString, wybrany);
    QTemporaryDir dir;
    const QString folderRuntime = dir.filePath(QStringLiteral("runtime"));
    const QString pamiec = dir.filePath(QStringLiteral("cache"));
    QVERIFY(przygotuj(folderRuntime, runtime));
    // Taken before the call to compare at the end. For a missing folder it is -1, so creating one
    // there would fail the test as well.
    const int trybRuntime = tryb(folderRuntime);
    const uid_t uid = obcy ? ::geteuid() + 1 : ::geteuid();

    const FolderPrywatny::Wybor w =
        FolderPrywatny::wybierz(ustawiony ? folderRuntime : QString(), pamiec, uid);
    // With the foreign id the fallback fails too: a folder this process makes under the cache
    // belongs to the real user, not to the id asked about.
    if (wybrany.isEmpty()) {
        QCOMPARE(w.folder, QString());
        QVERIFY(!w.blad.isEmpty());
    } else {
        QVERIFY2(w.blad.isEmpty(), qPrintable(w.blad));
        const QString oczekiwany = wybrany == QLatin1String("runtime")
                                       ? folderRuntime
                                       : pamiec + QStringLiteral("/orvello/run");
        QCOMPARE(w.folder, oczekiwany);
        QCOMPARE(tryb(w.folder), 0700);
    }
    // The runtime folder is the system's: it is used or left, never changed.
    QCOMPARE(tryb(folderRuntime), trybRuntime);
}

// The program's own folder under the cache: made private, narrowed when the user's own folder is
// open, refused when it is not a real folder.
void TestFolderPrywatny::folderWlasny_data() {
    QTest::addColumn<QString>("rodzaj"); // what lies at cache/orvello/run beforehand
    QTest::addColumn<bool>("uzyty");
    QTest::newRow("missing with its parents") << "brak" << true;
    QTest::newRow("already private") << "prywatny" << true;
    QTest::newRow("own, open to all") << "0755" << true;
    QTest::newRow("own, writable by all") << "0777" << true;
    QTest::newRow("a link") << "link" << false;
    QTest::newRow("a file") << "plik" << false;
}

void TestFolderPrywatny::folderWlasny() {
    QFETCH(QString, rodzaj);
    QFETCH(bool, uzyty);
    QTemporaryDir dir;
    const QString pamiec = dir.filePath(QStringLiteral("cache"));
    const QString folder = pamiec + QStringLiteral("/orvello/run");
    QVERIFY(przygotuj(folder, rodzaj));
    // The name przygotuj gives the target. It is widened from 0700 to 0755 because a chmod through
    // the link to 0700 would otherwise leave no trace.
    const QString celLinku = folder + QStringLiteral(".cel");
    if (rodzaj == QLatin1String("link"))
        QVERIFY(folderZTrybem(celLinku, 0755));

    // No runtime folder is offered, which leaves the cache folder as the only choice.
    const FolderPrywatny::Wybor w = FolderPrywatny::wybierz(QString(), pamiec, ::geteuid());
    if (uzyty) {
        QVERIFY2(w.blad.isEmpty(), qPrintable(w.blad));
        QCOMPARE(w.folder, folder);
        QCOMPARE(tryb(folder), 0700);
    } else {
        QCOMPARE(w.folder, QString());
        // The refusal has to name the folder concerned.
        QVERIFY(w.blad.contains(folder));
    }
    // A link's target is not the program's to change.
    if (rodzaj == QLatin1String("link"))
        QCOMPARE(tryb(celLinku), 0755);
}

// A folder for files used without a check of their own (the tile cache): made or narrowed
// private only when nobody else could have put anything into it; otherwise refused and left as
// it is.
void TestFolderPrywatny::przygotowanie_data() {
    QTest::addColumn<QString>("rodzaj"); // what lies at the folder beforehand
    QTest::addColumn<bool>("obcy");
    QTest::addColumn<bool>("uzyty");
    QTest::newRow("missing with its parents") << "brak" << false << true;
    QTest::newRow("already private") << "prywatny" << false << true;
    QTest::newRow("own, open to all (0755)") << "0755" << false << true;
    QTest::newRow("own, open to the group (0750)") << "0750" << false << true;
    QTest::newRow("own, writable by all (0777)") << "0777" << false << false;
    QTest::newRow("own, writable by the group (0770)") << "0770" << false << false;
    QTest::newRow("a link to a private folder") << "link" << false << false;
    QTest::newRow("a file") << "plik" << false << false;
    QTest::newRow("another user's, open to all") << "0755" << true << false;
}

void TestFolderPrywatny::przygotowanie() {
    QFETCH(QString, rodzaj);
    QFETCH(bool, obcy);
    QFETCH(bool, uzyty);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache/orvello/kafle"));
    QVERIFY(przygotuj(folder, rodzaj));
    const int przed = tryb(folder);
    const int przedCelu = tryb(folder + QStringLiteral(".cel"));
    const uid_t uid = obcy ? ::geteuid() + 1 : ::geteuid();

    const QString blad = FolderPrywatny::przygotuj(folder + QStringLiteral("/"), uid);
    if (uzyty) {
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        QCOMPARE(tryb(folder), 0700);
    } else {
        QVERIFY(blad.contains(folder));
        QCOMPARE(tryb(folder), przed);
    }
    QCOMPARE(tryb(folder + QStringLiteral(".cel")), przedCelu);
}

// Only a socket file of this user, right in the private folder, may be spoken to.
void TestFolderPrywatny::gniazdo_data() {
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<Gniazdo>("wynik");
    QTest::newRow("own socket") << "gniazdo" << Gniazdo::Nasze;
    QTest::newRow("nothing there") << "brak" << Gniazdo::Brak;
    QTest::newRow("another user's folder and socket") << "obce" << Gniazdo::Obce;
    QTest::newRow("another user's socket in the own folder") << "cudze" << Gniazdo::Obce;
    QTest::newRow("link to an own socket elsewhere") << "link" << Gniazdo::Obce;
    QTest::newRow("a plain file") << "plik" << Gniazdo::Obce;
    QTest::newRow("socket in another folder") << "inny folder" << Gniazdo::Obce;
    QTest::newRow("socket in a folder open to all") << "otwarty folder" << Gniazdo::Obce;
}

void TestFolderPrywatny::gniazdo() {
    QFETCH(QString, rodzaj);
    QFETCH(Gniazdo, wynik);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("run"));
    const QString inny = dir.filePath(QStringLiteral("inny"));
    QVERIFY(folderZTrybem(folder, 0700));
    QVERIFY(folderZTrybem(inny, 0700));
    QString sciezka = folder + QStringLiteral("/g");
    uid_t uid = ::geteuid();
    // Both rows put the same files on disk; only the id differs, so for "obce" folder and socket
    // are foreign together.
    if (rodzaj == QLatin1String("gniazdo") || rodzaj == QLatin1String("obce")) {
        QVERIFY(utworzGniazdo(sciezka));
        if (rodzaj == QLatin1String("obce"))
            uid += 1;
    } else if (rodzaj == QLatin1String("cudze")) {
        // The skip ends this row only; the others still run.
        if (uid != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(utworzGniazdo(sciezka));
        // The folder keeps its owner and mode, so the socket's own owner is the only ground for
        // refusal.
        QVERIFY(::lchown(QFile::encodeName(sciezka).constData(), 65534, 65534) == 0);
    } else if (rodzaj == QLatin1String("link")) {
        QVERIFY(utworzGniazdo(inny + QStringLiteral("/g")));
        QVERIFY(QFile::link(inny + QStringLiteral("/g"), sciezka));
    } else if (rodzaj == QLatin1String("plik")) {
        QVERIFY(przygotuj(sciezka, rodzaj));
    } else if (rodzaj == QLatin1String("inny folder")) {
        sciezka = inny + QStringLiteral("/g");
        QVERIFY(utworzGniazdo(sciezka));
    } else if (rodzaj == QLatin1String("otwarty folder")) {
        QVERIFY(utworzGniazdo(sciezka));
        // The folder exists by now, so this only opens its mode, after the socket has been bound
        // inside.
        QVERIFY(folderZTrybem(folder, 0777));
    }
    QCOMPARE(FolderPrywatny::sprawdzGniazdo(sciezka, folder, uid), wynik);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFolderPrywatny)
#include "tst_folderprywatny.moc"
