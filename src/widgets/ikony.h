#pragma once

#include <QIcon>
#include <QString>

// An icon of the freedesktop theme, or the program's own drawing of it when the theme has none,
// so that no button is ever blank. `znak` is the glyph of the drawing.
QIcon Ikona(const QString &nazwaWMotywie, const QString &znak, const QColor &kolor);
