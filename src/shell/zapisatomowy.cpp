#include "zapisatomowy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written in pieces of this size: few system calls for a project of many short lines.
constexpr qsizetype kBufor = 256 * 1024;
// As the kernel's limit on links followed in one path.
constexpr int kMaksDowiazan = 40;

QByteArray naSystem(const QString &sciezka) {
    return QFile::encodeName(sciezka);
}

QString folderPliku(const QString &sciezka) {
    return QFileInfo(sciezka).absolutePath();
}

// The hidden name of a new content beside the target: ".<name>.~" and eight random base-36
// digits, a pattern of ours alone, so that one left by a killed save is known as such.
const QString kZnacznikTymczasowego = QStringLiteral(".~");
constexpr int kCyfrTymczasowego = 8;

QString nazwaTymczasowa(const QString &cel) {
    const QFileInfo info(cel);
    const quint64 los = QRandomGenerator::global()->generate64() % 2821109907456ull; // 36^8
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + kZnacznikTymczasowego +
           QStringLiteral("%1").arg(los, kCyfrTymczasowego, 36, QChar(u'0'));
}

bool czyNazwaTymczasowa(const QByteArray &nazwa, const QByteArray &przedrostek) {
    if (nazwa.size() != przedrostek.size() + kCyfrTymczasowego || !nazwa.startsWith(przedrostek))
        return false;
    return std::all_of(nazwa.begin() + przedrostek.size(), nazwa.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A save killed between naming its new content and the rename leaves that name behind. The next
// save of the same file removes such leftovers of ours: regular files of the saver, untouched
// for an hour (a save under way in another copy of the program writes or renames its own within
// moments).
void usunPorzucone(const QString &cel) {
    const QFileInfo info(cel);
    const QByteArray przedrostek =
        naSystem(QStringLiteral(".") + info.fileName() + kZnacznikTymczasowego);
    DIR *folder = ::opendir(naSystem(info.absolutePath()).constData());
    if (folder == nullptr)
        return;
    const time_t granica = ::time(nullptr) - 3600;
    while (const dirent *wpis = ::readdir(folder)) {
        const QByteArray nazwa(wpis->d_name);
        struct stat s {};
        if (!czyNazwaTymczasowa(nazwa, przedrostek) ||
            ::fstatat(::dirfd(folder), wpis->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(s.st_mode) || s.st_uid != ::geteuid() || s.st_mtime > granica)
            continue;
        ::unlinkat(::dirfd(folder), wpis->d_name, 0);
    }
    ::closedir(folder);
}

// A link planted by another user in a folder everyone may write to (as /tmp): the kernel's rule
// for such links (protected_symlinks) is to follow only those of the follower or of the folder's
// owner. `link` is the link's own status, `folder` the path of the folder that holds it.
bool obceDowiazanieWeWspolnym(const struct stat &link, const QString &folder) {
    struct stat f {};
    return ::stat(naSystem(folder).constData(), &f) == 0 && (f.st_mode & S_ISVTX) &&
           (f.st_mode & S_IWOTH) && link.st_uid != ::geteuid() && link.st_uid != f.st_uid;
}

// The first folder on the way to `sciezka` that is such a planted link (saving through it writes
// where its owner chose); empty when there is none.
QString obcyFolderNaDrodze(const QString &sciezka) {
    const QString folder = folderPliku(sciezka);
    const QStringList czesci = folder.split(u'/', Qt::SkipEmptyParts);
    QString droga;
    for (const QString &c : czesci) {
        const QString rodzic = droga.isEmpty() ? QStringLiteral("/") : droga;
        droga += u'/' + c;
        struct stat s {};
        if (::lstat(naSystem(droga).constData(), &s) != 0)
            return {};
        if (S_ISLNK(s.st_mode) && obceDowiazanieWeWspolnym(s, rodzic))
            return droga;
    }
    return {};
}

} // namespace

QString PowodBleduZapisu(int kodErrno) {
    switch (kodErrno) {
    case ENOSPC:
        return QStringLiteral("brak miejsca na dysku");
    case EDQUOT:
        return QStringLiteral("przekroczony przydział miejsca na dysku");
    case EFBIG:
        return QStringLiteral("plik przekroczyłby największy dozwolony rozmiar");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do zapisu");
    case EROFS:
        return QStringLiteral("system plików jest tylko do odczytu");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("folder nie istnieje");
    case EISDIR:
        return QStringLiteral("to jest folder, nie plik");
    case EIO:
        return QStringLiteral("błąd wejścia-wyjścia dysku");
    case ENAMETOOLONG:
        return QStringLiteral("za długa nazwa pliku");
    case ELOOP:
        return QStringLiteral("zbyt wiele dowiązań symbolicznych");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("za dużo otwartych plików");
    default:
        return QStringLiteral("błąd systemu nr %1 (%2)")
            .arg(kodErrno)
            .arg(QString::fromLocal8Bit(std::strerror(kodErrno)));
    }
}

ZapisAtomowy::ZapisAtomowy(const QString &cel) : m_cel(QFileInfo(cel).absoluteFilePath()) {}

ZapisAtomowy::~ZapisAtomowy() {
    porzuc();
}

bool ZapisAtomowy::niepowodzenie(const QString &powod) {
    if (m_powod.isEmpty())
        m_powod = powod;
    return false;
}

bool ZapisAtomowy::niepowodzenieErrno(int kod) {
    return niepowodzenie(PowodBleduZapisu(kod));
}

bool ZapisAtomowy::sprawdzCel() {
    if (const QString obcy = obcyFolderNaDrodze(m_cel); !obcy.isEmpty())
        return niepowodzenie(QStringLiteral("folder %1 jest dowiązaniem symbolicznym innego "
                                            "użytkownika w folderze wspólnym")
                                 .arg(obcy));
    QString sciezka = m_cel;
    for (int n = 0;; ++n) {
        struct stat s {};
        if (::lstat(naSystem(sciezka).constData(), &s) != 0) {
            if (errno == ENOENT)
                break; // a new file; a missing folder shows when the file is created
            return niepowodzenieErrno(errno);
        }
        if (S_ISLNK(s.st_mode)) {
            if (n == kMaksDowiazan)
                return niepowodzenieErrno(ELOOP);
            // The kernel's rule for links in shared sticky folders (protected_symlinks): a link
            // there is followed only when it is ours or the folder owner's; else someone may have
            // planted it to make us overwrite a file of ours elsewhere.
            const QString folder = folderPliku(sciezka);
            if (obceDowiazanieWeWspolnym(s, folder))
                return niepowodzenie(QStringLiteral(
                    "plik jest dowiązaniem symbolicznym innego użytkownika w folderze wspólnym"));
            const QString cel = QFile::symLinkTarget(sciezka);
            if (cel.isEmpty())
                return niepowodzenieErrno(ELOOP);
            sciezka = QDir::cleanPath(QDir(folder).absoluteFilePath(cel));
            continue;
        }
        if (S_ISDIR(s.st_mode))
            return niepowodzenieErrno(EISDIR);
        if (!S_ISREG(s.st_mode))
            return niepowodzenie(QStringLiteral("to nie jest zwykły plik"));
        // A file without its owner's write permission is read-only, as Windows' attribute: refused
        // even for a user whom the system would let replace it.
        if (!(s.st_mode & S_IWUSR) || ::access(naSystem(sciezka).constData(), W_OK) != 0)
            return niepowodzenie(QStringLiteral("plik jest tylko do odczytu"));
        m_istnial = true;
        m_tryb = s.st_mode & 07777;
        m_cel = sciezka;
        return true;
    }
    m_cel = sciezka;
    return true;
}

bool ZapisAtomowy::otworzTymczasowy() {
    const QByteArray folder = naSystem(folderPliku(m_cel));
    // 0666 less the umask, as any new file; a replaced file's mode is set below.
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_nienazwany = true;
        return true;
    }
    // File systems without unnamed files: a hidden named one, removed on failure.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return niepowodzenieErrno(errno);
    for (int proba = 0; proba < 100; ++proba) {
        const QString nazwa = nazwaTymczasowa(m_cel);
        m_fd = ::open(naSystem(nazwa).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_nazwaWFolderze = nazwa;
            return true;
        }
        if (errno != EEXIST)
            return niepowodzenieErrno(errno);
    }
    return niepowodzenieErrno(EEXIST);
}

bool ZapisAtomowy::otworz() {
    m_powod.clear();
    if (m_fd >= 0 || !sprawdzCel() || !otworzTymczasowy())
        return false;
    if (m_istnial) {
        // Owner and group stay as they were where the system allows it (a user may not give a
        // file away: then the new file is the saver's, as a copy would be).
        struct stat s {};
        if (::stat(naSystem(m_cel).constData(), &s) == 0) {
            [[maybe_unused]] const int zmieniony = ::fchown(m_fd, s.st_uid, s.st_gid);
        }
        // File systems without Unix permissions (a FAT memory stick) refuse the change; they
        // have nothing to keep either.
        [[maybe_unused]] const int tryb = ::fchmod(m_fd, m_tryb);
    }
    m_bufor.reserve(kBufor);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

QString ZapisAtomowy::sciezkaDlaBiblioteki() const {
    return m_fd < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

bool ZapisAtomowy::wypisz(const char *dane, qint64 ile) {
    while (ile > 0) {
        const ssize_t n = ::write(m_fd, dane, size_t(ile));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return niepowodzenieErrno(errno);
        }
        if (n == 0)
            return niepowodzenieErrno(EIO);
        dane += n;
        ile -= n;
    }
    return true;
}

bool ZapisAtomowy::oprozniej() {
    const bool dobrze = wypisz(m_bufor.constData(), m_bufor.size());
    m_bufor.clear();
    return dobrze;
}

qint64 ZapisAtomowy::writeData(const char *dane, qint64 ile) {
    if (m_fd < 0 || !m_powod.isEmpty())
        return -1;
    if (m_bufor.size() + ile > kBufor) {
        if (!oprozniej())
            return -1;
        if (ile >= kBufor)
            return wypisz(dane, ile) ? ile : -1;
    }
    m_bufor.append(dane, ile);
    return ile;
}

bool ZapisAtomowy::zatwierdz() {
    if (m_fd < 0)
        return niepowodzenie(QStringLiteral("plik nie został otwarty"));
    if (!m_powod.isEmpty() || !oprozniej() || ::fsync(m_fd) != 0) {
        if (m_powod.isEmpty())
            niepowodzenieErrno(errno);
        porzuc();
        return false;
    }
    if (m_nienazwany) {
        // The unnamed file gets a hidden name for the moment of the rename.
        const QByteArray zrodlo = QStringLiteral("/proc/self/fd/%1").arg(m_fd).toLatin1();
        int kod = EEXIST;
        for (int proba = 0; proba < 100 && kod == EEXIST; ++proba) {
            const QString nazwa = nazwaTymczasowa(m_cel);
            if (::linkat(AT_FDCWD, zrodlo.constData(), AT_FDCWD, naSystem(nazwa).constData(),
                         AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT &&
                 ::linkat(m_fd, "", AT_FDCWD, naSystem(nazwa).constData(), AT_EMPTY_PATH) == 0)) {
                m_nazwaWFolderze = nazwa;
                kod = 0;
            } else {
                kod = errno;
            }
        }
        if (kod != 0) {
            niepowodzenieErrno(kod);
            porzuc();
            return false;
        }
    }
    const int fd = m_fd;
    m_fd = -1;
    QIODevice::close();
    if (::close(fd) != 0) {
        niepowodzenieErrno(errno);
        porzuc();
        return false;
    }
    if (::rename(naSystem(m_nazwaWFolderze).constData(), naSystem(m_cel).constData()) != 0) {
        niepowodzenieErrno(errno);
        porzuc();
        return false;
    }
    m_nazwaWFolderze.clear();
    usunPorzucone(m_cel);
    // The new name itself must survive a power cut, not only the content.
    const int folder =
        ::open(naSystem(folderPliku(m_cel)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void ZapisAtomowy::porzuc() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_nazwaWFolderze.isEmpty()) {
        ::unlink(naSystem(m_nazwaWFolderze).constData());
        m_nazwaWFolderze.clear();
    }
    m_bufor.clear();
    if (isOpen())
        QIODevice::close();
}

QString ZapiszAtomowo(const QString &cel, QByteArrayView dane) {
    ZapisAtomowy plik(cel);
    if (plik.otworz() && plik.write(dane.data(), dane.size()) == dane.size() && plik.zatwierdz())
        return {};
    return plik.powod();
}
