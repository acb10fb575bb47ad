#include "folderprywatny.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderPrywatny {

namespace {

// A path as the system should see it: without a trailing "/", which would make lstat follow a
// link.
QString czysta(const QString &sciezka) {
    return QDir::cleanPath(sciezka);
}

QString bladSystemu(int kod) {
    return QString::fromLocal8Bit(std::strerror(kod));
}

// Narrows the mode of `folder` to its owner, when it is a real folder of `uid` (and, unless
// `tezZapisywalny`, one nobody else could write into). Done on the opened folder, so that a link
// put in its place meanwhile is never followed.
void zawez(const QString &folder, uid_t uid, bool tezZapisywalny) {
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
        (st.st_mode & 077) != 0 && (tezZapisywalny || (st.st_mode & 022) == 0))
        (void)::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

// Creates `folder` private when it is missing (its parents as usual), narrows it as `zawez`
// does, and says why it is not private to `uid` (empty when it is).
QString utworzPrywatny(const QString &folder, uid_t uid, bool tezZapisywalny) {
    const QString rodzic = QFileInfo(folder).path();
    if (!QDir().mkpath(rodzic))
        return QStringLiteral("%1 cannot be created").arg(rodzic);
    // Created private from the start: there is no moment when another user could get in.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("%1: %2").arg(folder, bladSystemu(errno));
    zawez(folder, uid, tezZapisywalny);
    return sprawdz(folder, uid);
}

} // namespace

QString sprawdz(const QString &folder, uid_t uid) {
    if (folder.isEmpty())
        return QStringLiteral("no folder given");
    if (QDir::isRelativePath(folder))
        return QStringLiteral("%1 is not an absolute path").arg(folder);
    const QString f = czysta(folder);
    struct stat st {};
    if (::lstat(QFile::encodeName(f).constData(), &st) != 0)
        return QStringLiteral("%1: %2").arg(f, bladSystemu(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("%1 is a link").arg(f);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(f);
    if (st.st_uid != uid)
        return QStringLiteral("%1 belongs to user %2").arg(f).arg(st.st_uid);
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("%1 has mode %2, open to others")
            .arg(f)
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

Wybor wybierz(const QString &runtime, const QString &pamiec, uid_t uid) {
    const QString bladRuntime =
        runtime.isEmpty() ? QStringLiteral("XDG_RUNTIME_DIR is not set") : sprawdz(runtime, uid);
    if (bladRuntime.isEmpty())
        return {czysta(runtime), {}};
    auto nieMa = [&bladRuntime](const QString &powod) {
        return Wybor{{}, QStringLiteral("no private folder: %1; %2").arg(bladRuntime, powod)};
    };
    if (pamiec.isEmpty() || QDir::isRelativePath(pamiec))
        return nieMa(QStringLiteral("no cache folder"));
    const QString folder = czysta(pamiec + QStringLiteral("/orvello/run"));
    // The user's own folder left open (a copied or restored cache) is only narrowed, even when
    // others could write into it: whatever another user may have put into it meanwhile is
    // checked where it is used.
    const QString bladWlasnego = utworzPrywatny(folder, uid, true);
    if (!bladWlasnego.isEmpty())
        return nieMa(bladWlasnego);
    return {folder, {}};
}

QString przygotuj(const QString &folder, uid_t uid) {
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return sprawdz(folder, uid);
    // Files in a folder others could write into may be theirs, and they are not checked one by
    // one: such a folder is refused, not narrowed.
    return utworzPrywatny(czysta(folder), uid, false);
}

Wybor wybierzDlaUzytkownika() {
    QString pamiec = qEnvironmentVariable("XDG_CACHE_HOME");
    if (pamiec.isEmpty() || QDir::isRelativePath(pamiec))
        pamiec = QDir::homePath() + QStringLiteral("/.cache");
    return wybierz(qEnvironmentVariable("XDG_RUNTIME_DIR"), pamiec, ::geteuid());
}

Gniazdo sprawdzGniazdo(const QString &sciezka, const QString &folder, uid_t uid) {
    if (sciezka.isEmpty() || !sprawdz(folder, uid).isEmpty())
        return Gniazdo::Obce;
    const QString s = czysta(sciezka);
    if (QFileInfo(s).absolutePath() != czysta(QFileInfo(folder).absoluteFilePath()))
        return Gniazdo::Obce;
    struct stat st {};
    if (::lstat(QFile::encodeName(s).constData(), &st) != 0)
        return errno == ENOENT ? Gniazdo::Brak : Gniazdo::Obce;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != uid)
        return Gniazdo::Obce;
    return Gniazdo::Nasze;
}

} // namespace FolderPrywatny
