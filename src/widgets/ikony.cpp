#include "ikony.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon Ikona(const QString &nazwaWMotywie, const QString &znak, const QColor &kolor) {
    QIcon wlasna;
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
        f.setPixelSize(znak.size() > 1 ? rozmiar * 5 / 12 : rozmiar * 3 / 4);
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(p.rect(), Qt::AlignCenter, znak);
        g.end();
        wlasna.addPixmap(p);
    }
    return QIcon::fromTheme(nazwaWMotywie, wlasna);
}
