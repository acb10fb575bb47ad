#pragma once

#include <QIcon>
#include <QString>

// An icon of the desktop's freedesktop theme; where the theme has none (or there is no theme),
// the program's own drawing of the same name from its resources (":/ikony/<name>.svg"); where
// even that cannot be shown, a drawn `znak` on `kolor`. No button is ever blank, and Qt greys
// each of them out for the disabled state.
QIcon Ikona(const QString &nazwaWMotywie, const QString &znak, const QColor &kolor);

// The program's own icon of that freedesktop name; a null icon when it has none.
QIcon IkonaWlasna(const QString &nazwaWMotywie);
