/*
 * Finds an icon in falling order of preference: the desktop theme, the built-in drawing, then a
 * rounded square with a sign painted at three sizes.
 */
#include "ikony.h"

#include <QFile>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon narysowana(const QString &znak, const QColor &kolor) {
    QIcon ikona;
    for (int rozmiar : {16, 24, 32}) {
        QPixmap p(rozmiar, rozmiar);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(kolor.darker(140), rozmiar / 16.0));
        g.setBrush(kolor);
        g.drawRoundedRect(QRectF(0.5, 0.5, rozmiar - 1, rozmiar - 1), rozmiar / 5.0, rozmiar / 5.0);
        QFont f;
        f.setBold(true);
        // One character gets three quarters of the side, longer signs five twelfths so that they
        // fit the width: at 16 pixels that is 12 or 6, at 32 it is 24 or 13.
        f.setPixelSize(znak.size() > 1 ? rozmiar * 5 / 12 : rozmiar * 3 / 4);
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(p.rect(), Qt::AlignCenter, znak);
        g.end();
        ikona.addPixmap(p);
    }
    return ikona;
}

} // namespace

QIcon IkonaWlasna(const QString &nazwaWMotywie) {
    // Without Qt's SVG support the drawings would come out blank.
    static const bool svg = QImageReader::supportedImageFormats().contains("svg");
    const QString plik = QStringLiteral(":/ikony/%1.svg").arg(nazwaWMotywie);
    // A QIcon made from a missing file is not null, so the file is checked here; otherwise the
    // isNull test in Ikona would never choose the painted sign.
    if (!svg || !QFile::exists(plik))
        return {};
    return QIcon(plik);
}

QIcon Ikona(const QString &nazwaWMotywie, const QString &znak, const QColor &kolor) {
    QIcon zapas = IkonaWlasna(nazwaWMotywie);
    if (zapas.isNull())
        zapas = narysowana(znak, kolor);
    return QIcon::fromTheme(nazwaWMotywie, zapas);
}
