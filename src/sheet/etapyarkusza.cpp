#include "etapyarkusza.h"

#include "map/webmercator.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/ramka.h"

bool ZacznijZrzut(Dokument &d) {
    if (d.Etap() != 0 || d.ZrzutWToku())
        return false;
    // The previous picture stays until the new one arrives: a failed capture loses nothing.
    d.UstawArkusz(1, d.ObrazArkusza(), {}, true);
    return true;
}

bool Zablokuj(Dokument &d, const QImage &zrzut, QSize logiczny) {
    if (!d.ZrzutWToku())
        return false;
    QImage obraz = zrzut;
    if (!obraz.isNull() && logiczny.isValid() && !logiczny.isEmpty() && obraz.size() != logiczny)
        obraz = obraz.scaled(logiczny, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (obraz.isNull() || obraz.width() < 1 || obraz.height() < 1) {
        d.UstawArkusz(0, d.ObrazArkusza());
        return false;
    }
    obraz.setDevicePixelRatio(1.0);
    obraz = obraz.convertToFormat(QImage::Format_RGB32);
    // The page was opened on the reference coordinates: they lie under the capture's centre. The
    // picture is in the page's own (logical) pixels, hence a pixel ratio of 1.
    const Ustawienia &u = d.konfiguracja().Opcje;
    OpisArkusza opis;
    opis.WebMercator = u.WebMercator;
    opis.Kafel = u.KafelSzablonu(d.WzorURL());
    opis.Odniesienie = QPoint(obraz.width() / 2, obraz.height() / 2);
    d.Georeferencja = opis;
    d.UstawArkusz(1, obraz, ObramujZrzut(obraz));
    d.OznaczZmiany();
    return true;
}

bool PrzyjmijArkuszUslugi(Dokument &d, const QImage &arkusz, int kafel, int zoom) {
    if (d.Etap() != 0 || d.ZrzutWToku() || arkusz.isNull() || arkusz.width() < 1 ||
        arkusz.height() < 1 || WebMercator::SzerokoscSwiata(kafel, zoom, 1.0) <= 0)
        return false;
    QImage obraz = arkusz.convertToFormat(QImage::Format_RGB32);
    obraz.setDevicePixelRatio(1.0);
    d.UstawZoom(zoom);
    d.Georeferencja = {true, kafel, 1.0, QPoint(obraz.width() / 2, obraz.height() / 2)};
    d.UstawArkusz(1, obraz, ObramujZrzut(obraz));
    d.OznaczZmiany();
    return true;
}

bool Przytnij(Dokument &d, const QMargins &marginesy) {
    if (d.Etap() != 1 || d.ZrzutWToku())
        return false;
    const QImage przyciety = PrzytnijArkusz(d.ObrazRamki(), marginesy);
    if (przyciety.isNull())
        return false;
    // The reference pixel moves with the cut, so the site stays under its coordinates whatever
    // the margins.
    const QMargins m = MarginesyUkladu(marginesy, d.ObrazRamki().size());
    d.Georeferencja.Odniesienie =
        d.Georeferencja.PikselOdniesienia(d.ObrazRamki().size()) - QPoint(m.left(), m.top());
    d.UstawArkusz(2, przyciety.convertToFormat(QImage::Format_RGB32));
    d.OznaczZmiany();
    return true;
}

bool Odblokuj(Dokument &d) {
    if (d.Etap() == 0 || d.ZrzutWToku())
        return false;
    d.UstawArkusz(0, d.ObrazArkusza());
    d.OznaczZmiany();
    return true;
}

QMargins MarginesyRamki(const Dokument &d, const QMargins &zapisane) {
    if (d.Etap() != 1 || d.ZrzutWToku())
        return zapisane;
    return MarginesyUkladu(zapisane, d.ObrazRamki().size());
}
