#include "shell/zapisatomowy.h"

#include "dzieckozlimitem.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While set, the process kills itself in the rename that puts a new content in place: the moment
// after the content has its hidden name and before it has the target's.
bool g_zabijPrzyZmianieNazwy = false;

} // namespace

// Every rename of this program (and of the libraries it loads) comes here first.
extern "C" int rename(const char *stara, const char *nowa) noexcept {
    if (g_zabijPrzyZmianieNazwy)
        ::kill(::getpid(), SIGKILL);
    return ::renameat(AT_FDCWD, stara, AT_FDCWD, nowa);
}

namespace {

// Hidden and System are needed to see a leftover that starts with a dot or is a broken link. The
// list comes sorted by name, so two listings can be compared directly.
QStringList wszystkiePliki(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// lstat looks at a link itself and does not follow it. The mask drops the file type and keeps the
// permission bits with setuid, setgid and sticky. A failure gives 0, which matches no mode
// expected in the tests.
unsigned trybPliku(const QString &sciezka) {
    struct stat s {};
    return ::lstat(QFile::encodeName(sciezka).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
}

} // namespace

class TestZapisAtomowy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void zastepujeCalyPlik();
    void limitRozmiaru_data();
    void limitRozmiaru();
    void przerwanyZapis_data();
    void przerwanyZapis();
    void zabityPrzedZmianaNazwy();
    void tryb_data();
    void tryb();
    void odmowy_data();
    void odmowy();
    void wlasneDowiazanie();
    void dowiazanieInnegoUzytkownika_data();
    void dowiazanieInnegoUzytkownika();
    void folderInnegoUzytkownika();

private:
    // Replaced in init before every test and every data row; the folder of the previous one is
    // then deleted with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZapisAtomowy::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestZapisAtomowy::zastepujeCalyPlik() {
    const QString plik = m_dir->filePath("a.txt");
    QVERIFY(zapiszPlik(plik, QByteArray(5000, 'x')));
    // More than the device buffers at once, written in small and large pieces.
    QByteArray nowe;
    // The numbers with their line breaks make 588,890 bytes, and as each line is different, a
    // lost, repeated or misplaced block would show.
    for (int i = 0; i < 100000; ++i)
        nowe += QByteArray::number(i) + '\n';
    ZapisAtomowy z(plik);
    QVERIFY(z.otworz());
    // Seven bytes leave a buffer partly filled, so the large piece that follows does not start on
    // a block boundary.
    QCOMPARE(z.write(nowe.left(7)), 7);
    QCOMPARE(z.write(nowe.mid(7)), nowe.size() - 7);
    QCOMPARE(czytajPlik(plik), QByteArray(5000, 'x')); // nothing replaced before the commit
    QVERIFY2(z.zatwierdz(), qPrintable(z.powod()));
    QCOMPARE(czytajPlik(plik), nowe);
    QCOMPARE(wszystkiePliki(m_dir->path()), QStringList{"a.txt"});
}

void TestZapisAtomowy::limitRozmiaru_data() {
    QTest::addColumn<bool>("istnieje");
    QTest::addColumn<qint64>("rozmiar");
    QTest::addColumn<bool>("miesciSie");
    // Has to equal the limit that limitRozmiaru gives to the child, as the rows are measured
    // against it: 65536 bytes fit and 65537 do not.
    constexpr qint64 limit = 64 * 1024;
    // One byte past the limit fails only in the last block, at the commit.
    QTest::newRow("new file, one byte too many") << false << limit + 1 << false;
    QTest::newRow("replaced file, one byte too many") << true << limit + 1 << false;
    QTest::newRow("replaced file, ten times the limit") << true << 10 * limit << false;
    QTest::newRow("replaced file that fits") << true << limit << true;
}

void TestZapisAtomowy::limitRozmiaru() {
    QFETCH(bool, istnieje);
    QFETCH(qint64, rozmiar);
    QFETCH(bool, miesciSie);
    const QString plik = m_dir->filePath("a.velm");
    const QByteArray stare = "[Dane]\r\nZoom=5\r\n";
    if (istnieje)
        QVERIFY(zapiszPlik(plik, stare));
    const QByteArray nowe(rozmiar, 'n');
    // The lambda's text comes back as komunikat, with kod 0 for a save that succeeded and 1 for
    // one that gave a reason.
    const WynikDziecka w = ZapiszWDziecku(64 * 1024, [&] { return ZapiszAtomowo(plik, nowe); });
    if (miesciSie) {
        QVERIFY2(w.kod == 0, qPrintable(w.komunikat));
        QCOMPARE(czytajPlik(plik), nowe);
        return;
    }
    QCOMPARE(w.kod, 1);
    QCOMPARE(w.komunikat, QStringLiteral("plik przekroczyłby największy dozwolony rozmiar"));
    // After a failure the target exists exactly if it did before, so a new file must not appear
    // empty or half written.
    QCOMPARE(QFileInfo::exists(plik), istnieje);
    if (istnieje)
        QCOMPARE(czytajPlik(plik), stare);
    QCOMPARE(wszystkiePliki(m_dir->path()), istnieje ? QStringList{"a.velm"} : QStringList{});
}

// A program killed in the middle of a save leaves the old file and nothing else, whether it
// wrote through the device or a library wrote to the path it was given.
void TestZapisAtomowy::przerwanyZapis_data() {
    QTest::addColumn<bool>("biblioteka");
    QTest::newRow("device") << false;
    QTest::newRow("library path") << true;
}

void TestZapisAtomowy::przerwanyZapis() {
    QFETCH(bool, biblioteka);
    const QString plik = m_dir->filePath("raport.xlsx");
    QVERIFY(zapiszPlik(plik, "stary"));
    // The limit of 1 GiB is far above the 1 MiB written, so the signal alone ends the save.
    const WynikDziecka w = ZapiszWDziecku(1 << 30, [&] {
        ZapisAtomowy z(plik);
        if (!z.otworz())
            return z.powod();
        const QByteArray dane(1 << 20, 'd');
        if (biblioteka) {
            // The path is opened by name as an outside library would do it, without going through
            // the device.
            FILE *f = std::fopen(QFile::encodeName(z.sciezkaDlaBiblioteki()).constData(), "wb");
            if (!f)
                return QStringLiteral("fopen");
            std::fwrite(dane.constData(), 1, size_t(dane.size()), f);
            // Closing hands the stdio buffer over to the system, so the data has really been
            // written when the signal comes.
            std::fclose(f);
        } else {
            z.write(dane);
        }
        ::kill(::getpid(), SIGKILL);
        // Reached if the signal did not end the process; the child would then report this text and
        // not the -1 expected below.
        return QStringLiteral("not killed");
    });
    QCOMPARE(w.kod, -1);
    QCOMPARE(czytajPlik(plik), QByteArray("stary"));
    QCOMPARE(wszystkiePliki(m_dir->path()), QStringList{"raport.xlsx"});
}

// A save killed after its content has a name and before the rename leaves that hidden file; the
// next save of the same file removes it once it is an hour old, and keeps a fresh one (another
// copy's save under way) and the user's own files of similar names.
void TestZapisAtomowy::zabityPrzedZmianaNazwy() {
    const QString plik = m_dir->filePath("raport.xlsx");
    QVERIFY(zapiszPlik(plik, "stary"));
    const WynikDziecka w = ZapiszWDziecku(1 << 30, [&] {
        g_zabijPrzyZmianieNazwy = true;
        return ZapiszAtomowo(plik, "nowy");
    });
    QCOMPARE(w.kod, -1);
    QCOMPARE(czytajPlik(plik), QByteArray("stary"));
    QStringList pozostale = wszystkiePliki(m_dir->path());
    pozostale.removeOne(QStringLiteral("raport.xlsx"));
    QCOMPARE(pozostale.size(), 1);
    const QString porzucony = pozostale[0];
    QVERIFY2(porzucony.startsWith(QStringLiteral(".raport.xlsx.")), qPrintable(porzucony));
    QCOMPARE(czytajPlik(m_dir->filePath(porzucony)), QByteArray("nowy"));

    QString swiezy = porzucony;
    swiezy.back() = swiezy.back() == u'0' ? u'1' : u'0';
    const QStringList cudze{QStringLiteral(".raport.xlsx.swp"), QStringLiteral("raport.xlsx~"),
                            QStringLiteral(".raport.xlsx.~abc"), QStringLiteral(".raport.xls.~0")};
    for (const QString &nazwa : QStringList{swiezy} + cudze)
        QVERIFY(zapiszPlik(m_dir->filePath(nazwa), "cudzy"));
    const QDateTime dawno = QDateTime::currentDateTime().addSecs(-2 * 3600);
    for (const QString &nazwa : QStringList{porzucony} + cudze) {
        QFile f(m_dir->filePath(nazwa));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(dawno, QFileDevice::FileModificationTime));
    }

    QCOMPARE(ZapiszAtomowo(plik, "nowszy"), QString());
    QCOMPARE(czytajPlik(plik), QByteArray("nowszy"));
    QStringList oczekiwane = cudze + QStringList{swiezy, QStringLiteral("raport.xlsx")};
    oczekiwane.sort();
    QCOMPARE(wszystkiePliki(m_dir->path()), oczekiwane);
}

void TestZapisAtomowy::tryb_data() {
    QTest::addColumn<int>("stary"); // the replaced file's mode, -1 for a new file
    QTest::addColumn<int>("umaska");
    QTest::addColumn<int>("oczekiwany");
    // A umask of 022 would give a new file 0644, so 0600 shows that the mode was taken from the
    // replaced file.
    QTest::newRow("private file stays private") << 0600 << 022 << 0600;
    // The umask 077 would strip the group's bit and leave 0600, so the old mode has to be set
    // regardless of it.
    QTest::newRow("group-readable file stays so") << 0640 << 077 << 0640;
    QTest::newRow("executable bit kept") << 0755 << 022 << 0755;
    // New files start from 0666 less the umask: 0600 under 077, and 0644 under 022 in the next
    // row.
    QTest::newRow("new file under umask 077") << -1 << 077 << 0600;
    QTest::newRow("new file under umask 022") << -1 << 022 << 0644;
}

void TestZapisAtomowy::tryb() {
    QFETCH(int, stary);
    QFETCH(int, umaska);
    QFETCH(int, oczekiwany);
    const QString plik = m_dir->filePath("r.xls");
    if (stary >= 0) {
        QVERIFY(zapiszPlik(plik, "stary"));
        // The mode is set explicitly, since the one that a new file gets depends on the umask of
        // whoever runs the tests.
        QCOMPARE(::chmod(QFile::encodeName(plik).constData(), mode_t(stary)), 0);
    }
    // The umask belongs to the whole process. It is put back straight after the save and before
    // the checks, because a failed check returns at once and would leave it changed for later
    // tests.
    const mode_t poprzednia = ::umask(mode_t(umaska));
    const QString powod = ZapiszAtomowo(plik, "nowy");
    ::umask(poprzednia);
    QVERIFY2(powod.isEmpty(), qPrintable(powod));
    QCOMPARE(czytajPlik(plik), QByteArray("nowy"));
    // Compared as octal text so that a failure prints modes in their usual form.
    QCOMPARE(QString::number(trybPliku(plik), 8), QString::number(oczekiwany, 8));
}

void TestZapisAtomowy::odmowy_data() {
    QTest::addColumn<QString>("cel");
    QTest::addColumn<QString>("powod");
    // Renaming another file over a read-only one needs write access to the folder alone, so the
    // system would not refuse it; the file's own permissions have to be looked at.
    QTest::newRow("read-only file") << "tylko.png"
                                    << "plik jest tylko do odczytu";
    QTest::newRow("a folder") << "folder"
                              << "to jest folder, nie plik";
    // The folder "brak" is not made by the test, and the listing afterwards shows that the save
    // did not create it either.
    QTest::newRow("missing folder") << "brak/a.png"
                                    << "folder nie istnieje";
}

void TestZapisAtomowy::odmowy() {
    QFETCH(QString, cel);
    QFETCH(QString, powod);
    const QString tylko = m_dir->filePath("tylko.png");
    QVERIFY(zapiszPlik(tylko, "stary"));
    QVERIFY(QFile::setPermissions(tylko, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    // Taken after the setup, so any difference at the end comes from the refused save.
    const QStringList przed = wszystkiePliki(m_dir->path());
    QCOMPARE(ZapiszAtomowo(m_dir->filePath(cel), "nowy"), powod);
    QCOMPARE(czytajPlik(tylko), QByteArray("stary"));
    QCOMPARE(wszystkiePliki(m_dir->path()), przed);
}

// The user's own link is followed: the file it names is replaced and the link stays a link.
void TestZapisAtomowy::wlasneDowiazanie() {
    QVERIFY(QDir(m_dir->path()).mkdir("dane"));
    const QString plik = m_dir->filePath("dane/p.velm");
    QVERIFY(zapiszPlik(plik, "stary"));
    const QString link = m_dir->filePath("skrot.velm");
    // The link text is relative and counts from the folder of the link, not from the current one;
    // celRzeczywisty must still give the full path.
    QVERIFY(QFile::link("dane/p.velm", link));
    ZapisAtomowy z(link);
    QVERIFY(z.otworz());
    QCOMPARE(z.celRzeczywisty(), plik);
    QCOMPARE(z.write("nowy"), 4);
    QVERIFY2(z.zatwierdz(), qPrintable(z.powod()));
    QCOMPARE(czytajPlik(plik), QByteArray("nowy"));
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestZapisAtomowy::dowiazanieInnegoUzytkownika_data() {
    QTest::addColumn<bool>("wiszace"); // the link names a file that does not exist yet
    QTest::newRow("to an existing file") << false;
    QTest::newRow("dangling") << true;
}

// In a folder everyone may write to (as /tmp), a link planted by another user toward one of the
// user's files is refused: nothing is written where it points.
void TestZapisAtomowy::dowiazanieInnegoUzytkownika() {
    // Only root may change a file's owner, so other users skip the test instead of failing it.
    if (::geteuid() != 0)
        QSKIP("giving a link to another user needs root");
    QFETCH(bool, wiszace);
    const QString wspolny = m_dir->filePath("tmp");
    QVERIFY(QDir(m_dir->path()).mkdir("tmp"));
    // 01777 is writable by everyone with the sticky bit, as /tmp has it. It is set by chmod
    // because the mode given by mkdir is reduced by the umask.
    QCOMPARE(::chmod(QFile::encodeName(wspolny).constData(), 01777), 0);
    const QString ofiara = m_dir->filePath("dom.txt");
    if (!wiszace)
        QVERIFY(zapiszPlik(ofiara, "cudzy"));
    const QString link = wspolny + "/raport.xls";
    QVERIFY(QFile::link(ofiara, link));
    // lchown changes the owner of the link itself; chown would follow it to the target, and fail
    // on the dangling one.
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 4242, 4242), 0);
    QCOMPARE(ZapiszAtomowo(link, "nowy"),
             QStringLiteral("plik jest dowiązaniem symbolicznym innego użytkownika w folderze "
                            "wspólnym"));
    // For the dangling link this shows that the target was not created through it, for the other
    // that it was not removed.
    QCOMPARE(QFileInfo::exists(ofiara), !wiszace);
    if (!wiszace)
        QCOMPARE(czytajPlik(ofiara), QByteArray("cudzy"));
    // The link has to remain as well: a refusal does not replace it with a regular file.
    QVERIFY(QFileInfo(link).isSymLink());
}

// The same for a folder: a link planted in a shared folder toward one of the user's folders is
// refused, and nothing is written in the folder it points to.
void TestZapisAtomowy::folderInnegoUzytkownika() {
    if (::geteuid() != 0)
        QSKIP("giving a link to another user needs root");
    const QString wspolny = m_dir->filePath("tmp");
    QVERIFY(QDir(m_dir->path()).mkdir("tmp"));
    QCOMPARE(::chmod(QFile::encodeName(wspolny).constData(), 01777), 0);
    const QString ofiara = m_dir->filePath("dom");
    QVERIFY(QDir(m_dir->path()).mkdir("dom"));
    const QString link = wspolny + "/projekty";
    QVERIFY(QFile::link(ofiara, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 4242, 4242), 0);
    QCOMPARE(ZapiszAtomowo(link + "/raport.xls", "nowy"),
             QStringLiteral("folder %1 jest dowiązaniem symbolicznym innego użytkownika w "
                            "folderze wspólnym")
                 .arg(link));
    QVERIFY(QDir(ofiara).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The user's own link there is followed, as the kernel follows it.
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 0, 0), 0);
    QCOMPARE(ZapiszAtomowo(link + "/raport.xls", "nowy"), QString());
    QCOMPARE(czytajPlik(ofiara + "/raport.xls"), QByteArray("nowy"));
}

QTEST_GUILESS_MAIN(TestZapisAtomowy)
#include "tst_zapisatomowy.moc"
