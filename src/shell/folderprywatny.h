#pragma once

#include <QString>
#include <sys/types.h>

// A folder only one user can reach, for files that must not be planted or read by anyone else
// (the single-instance lock and socket). Paths and the user are parameters, so that a test can
// stand for a user who owns nothing.
namespace FolderPrywatny {

// Why `folder` is not private to `uid` (empty when it is): it must be a real folder, not a
// link to one, owned by `uid`, with no permission for group or others.
QString sprawdz(const QString &folder, uid_t uid);

struct Wybor {
    QString folder; // empty when no private folder could be had
    QString blad;   // why, when `folder` is empty
};

// The runtime folder `runtime` (XDG_RUNTIME_DIR) when it is private to `uid`; otherwise
// "orvello/run" under `pamiec` (the user's cache folder), created private when missing and made
// private when it is `uid`'s own folder with too wide a mode.
Wybor wybierz(const QString &runtime, const QString &pamiec, uid_t uid);

// The same for the running user: XDG_RUNTIME_DIR, then XDG_CACHE_HOME or ~/.cache.
Wybor wybierzDlaUzytkownika();

// `folder` readied for files of `uid` alone, which are used without a check of their own (a
// disk cache): created private when missing, narrowed when it is `uid`'s own folder that others
// could read but not write into. Why it is not private then (empty when it is): a link, another
// user's folder, or one others could have written into is refused.
QString przygotuj(const QString &folder, uid_t uid);

enum class Gniazdo {
    Brak,  // nothing at that path
    Nasze, // a socket of `uid` in the private folder
    Obce,  // anything else: a link, a file, a socket of another user or in another folder
};
// What lies at `sciezka` before anything is sent to it: only a socket of `uid` directly inside
// the private `folder` may be spoken to.
Gniazdo sprawdzGniazdo(const QString &sciezka, const QString &folder, uid_t uid);

} // namespace FolderPrywatny
