#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when it cannot be read. Not
// getrusage: its maximum carries over from the parent across exec, and a test's parent is large.
inline long PoleStatusuKB(const char *pole) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linia : status.readAll().split('\n'))
        if (linia.startsWith(pole))
            return linia.mid(qstrlen(pole)).trimmed().split(' ').value(0).toLong();
    return 0;
}
