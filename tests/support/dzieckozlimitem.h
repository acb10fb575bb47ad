#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What a save run in a child process reported.
struct WynikDziecka {
    int kod = -1;      // the child's exit code: 0 when the save reported success, -1 when killed
    QString komunikat; // the save's error message, empty for success
};

// Runs `praca` in a child process with the resource `zasob` (RLIMIT_FSIZE, RLIMIT_AS) limited to
// `limit`. `praca` returns its error message, empty for success.
inline WynikDziecka WykonajWDziecku(decltype(RLIMIT_AS) zasob, qint64 limit,
                                    const std::function<QString()> &praca) {
    int rura[2];
    if (::pipe(rura) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(rura[0]);
        const rlimit r{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(zasob, &r);
        const QByteArray komunikat = praca().toUtf8();
        const char *p = komunikat.constData();
        for (qsizetype reszta = komunikat.size(); reszta > 0;) {
            const ssize_t n = ::write(rura[1], p, size_t(reszta));
            if (n <= 0)
                break;
            p += n;
            reszta -= n;
        }
        ::_exit(komunikat.isEmpty() ? 0 : 1);
    }
    ::close(rura[1]);
    WynikDziecka wynik;
    if (pid < 0) {
        ::close(rura[0]);
        return wynik;
    }
    QByteArray komunikat;
    char blok[4096];
    for (ssize_t n; (n = ::read(rura[0], blok, sizeof blok)) > 0;)
        komunikat.append(blok, n);
    ::close(rura[0]);
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    wynik.kod = WIFEXITED(stan) ? WEXITSTATUS(stan) : -1;
    wynik.komunikat = QString::fromUtf8(komunikat);
    return wynik;
}

// Runs `zapis` in a child process whose files may not grow past `limit` bytes (as `ulimit -f`),
// with SIGXFSZ ignored as the program ignores it, so that the write fails where a full disk
// would. `zapis` returns its error message, empty for success.
inline WynikDziecka ZapiszWDziecku(qint64 limit, const std::function<QString()> &zapis) {
    return WykonajWDziecku(RLIMIT_FSIZE, limit, [&zapis] {
        std::signal(SIGXFSZ, SIG_IGN);
        return zapis();
    });
}

// Whether AddressSanitizer is built in: it reserves terabytes of shadow memory up front, so a
// child's address space cannot be limited under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPodSanitizerem = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPodSanitizerem = true;
#else
inline constexpr bool kPodSanitizerem = false;
#endif
#else
inline constexpr bool kPodSanitizerem = false;
#endif

// The address space a child may use for a task that must not read a huge file into memory:
// unlimited under the sanitizer.
inline qint64 PamiecDziecka(qint64 limit) {
    return kPodSanitizerem ? qint64(RLIM_INFINITY) : limit;
}
