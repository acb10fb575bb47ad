#pragma once

#include <QByteArray>
#include <QImage>
#include <atomic>

// The sheet picture as a plain PNG, written by libpng with one row filter ("up") and a fast zlib
// level: a few times faster than Qt's writer, which tries every filter at level 6, for a file
// about a sixth larger. Any PNG reader opens it; the pixels come back exactly (RGB for a picture
// without alpha, non-premultiplied RGBA otherwise).
inline constexpr int PoziomZlibPNG = 3;

// Empty when the picture is null or too large for PNG, when libpng fails, or when `przerwij`
// (checked every few rows) turns true.
QByteArray KodujPNG(const QImage &obraz, const std::atomic_bool *przerwij = nullptr,
                    int poziomZlib = PoziomZlibPNG);
