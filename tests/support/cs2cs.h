#pragma once

#include <QList>
#include <QPointF>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

// PROJ's cs2cs, the independent judge of the national grids: whether it is installed, and the
// grid coordinates it gives for latitudes and longitudes (decimal degrees, WGS84).
inline bool jestCs2cs() {
    return !QStandardPaths::findExecutable(QStringLiteral("cs2cs")).isEmpty();
}

// EPSG:2180 for PL-1992, EPSG:2176–2179 for the PL-2000 zones 5–8.
inline QString EpsgUkladu(int strefa2000) {
    return QStringLiteral("EPSG:%1").arg(strefa2000 == 0 ? 2180 : 2171 + strefa2000);
}

// Each point's x (north, in QPointF::x) and y (east) in metres as cs2cs computes them for the
// points (latitude in x, longitude in y); nothing when cs2cs fails or answers with other than a
// finite pair per point.
inline std::optional<QList<QPointF>> Cs2cs(const QString &epsg, const QList<QPointF> &stopnie) {
    QProcess p;
    p.start(QStringLiteral("cs2cs"),
            {QStringLiteral("-d"), QStringLiteral("4"), QStringLiteral("EPSG:4326"), epsg});
    if (!p.waitForStarted(30000))
        return std::nullopt;
    for (const QPointF &s : stopnie)
        p.write(QStringLiteral("%1 %2\n").arg(s.x(), 0, 'f', 12).arg(s.y(), 0, 'f', 12).toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    QList<QPointF> wynik;
    const QStringList linie =
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &linia : linie) {
        // "x<tab>y z": the height is not asked for.
        const QStringList xy = linia.simplified().split(u' ');
        bool okX = false, okY = false;
        const double x = xy.value(0).toDouble(&okX);
        const double y = xy.value(1).toDouble(&okY);
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        wynik.append(QPointF(x, y));
    }
    if (wynik.size() != stopnie.size())
        return std::nullopt;
    return wynik;
}
