#include "uslugamapowa.h"

#include "map/webmercator.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QUrlQuery>
#include <cmath>

namespace {

const QString kZ = QStringLiteral("{z}");
const QString kX = QStringLiteral("{x}");
const QString kY = QStringLiteral("{y}");
const QString kMinusY = QStringLiteral("{-y}");

bool maKlucz(const QUrlQuery &q, const QString &klucz) {
    for (const auto &para : q.queryItems())
        if (para.first.compare(klucz, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString wartosc(const QUrlQuery &q, const QString &klucz) {
    for (const auto &para : q.queryItems())
        if (para.first.compare(klucz, Qt::CaseInsensitive) == 0)
            return para.second;
    return {};
}

// Replaces the key whatever case the template spells it in, keeping its place in the query.
void ustaw(QUrlQuery &q, const QString &klucz, const QString &nowa) {
    QList<QPair<QString, QString>> pary = q.queryItems(QUrl::FullyDecoded);
    bool jest = false;
    for (auto &para : pary) {
        // A key that occurs more than once, in whatever spelling, gets the new value at each
        // place.
        if (para.first.compare(klucz, Qt::CaseInsensitive) == 0) {
            para.second = nowa;
            jest = true;
        }
    }
    if (!jest)
        pary.append({klucz, nowa});
    q.setQueryItems(pary);
}

void usun(QUrlQuery &q, const QString &klucz) {
    QList<QPair<QString, QString>> pary = q.queryItems(QUrl::FullyDecoded);
    pary.removeIf([&](const auto &p) { return p.first.compare(klucz, Qt::CaseInsensitive) == 0; });
    q.setQueryItems(pary);
}

// Placeholders replaced by numbers, so that the template parses as an address.
QString podstaw(const QString &wzor, int z, int x, int y, int yTms, bool tms) {
    QString s = wzor;
    s.replace(kZ, QString::number(z), Qt::CaseInsensitive);
    s.replace(kX, QString::number(x), Qt::CaseInsensitive);
    s.replace(kMinusY, QString::number(yTms), Qt::CaseInsensitive);
    // A TMS service gets the flipped row for {y} as well, so its template may use either spelling,
    // while {-y} means the flipped row for every type.
    s.replace(kY, QString::number(tms ? yTms : y), Qt::CaseInsensitive);
    return s;
}

QUrlQuery zapytanie(const QString &wzor) {
    return QUrlQuery(QUrl(podstaw(wzor, 0, 0, 0, 0, false)));
}

// Division rounding down, where C++ rounds towards zero: with b = 256, a = −1 gives −1, −256 gives
// −1 and −257 gives −2. A sheet reaching over the left or top edge of the world needs this to find
// its first tile.
qint64 dzielWDol(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Fixed notation, because the default format would turn 20037508.3428 into 2.00375e+07 and lose
// metres.
QString liczba(double v) {
    return QString::number(v, 'f', 4);
}

// The sub-pixel shift of a sheet against its tiles is kept to 1/4096 of a pixel.
constexpr double kKrokiPrzesuniecia = 4096.0;

} // namespace

QString NazwaRodzaju(RodzajUslugi rodzaj) {
    switch (rodzaj) {
    case RodzajUslugi::XYZ:
        return QStringLiteral("XYZ");
    case RodzajUslugi::TMS:
        return QStringLiteral("TMS");
    case RodzajUslugi::WMTS:
        return QStringLiteral("WMTS");
    case RodzajUslugi::WMS:
        return QStringLiteral("WMS");
    }
    return {};
}

std::optional<RodzajUslugi> RodzajZNazwy(const QString &nazwa) {
    // Compares with the texts of NazwaRodzaju, so a name written by WpisZUslugi is read back as
    // the same type.
    for (RodzajUslugi r :
         {RodzajUslugi::XYZ, RodzajUslugi::TMS, RodzajUslugi::WMTS, RodzajUslugi::WMS})
        if (nazwa.trimmed().compare(NazwaRodzaju(r), Qt::CaseInsensitive) == 0)
            return r;
    return std::nullopt;
}

std::optional<UslugaMapowa> UslugaZWpisu(const WpisUslugi &w) {
    const auto rodzaj = RodzajZNazwy(w.Rodzaj);
    if (!rodzaj)
        return std::nullopt;
    return UslugaMapowa{w.Nazwa, *rodzaj, w.Wzor, w.Kafel, w.Atrybucja};
}

WpisUslugi WpisZUslugi(const UslugaMapowa &u) {
    return {u.Nazwa, NazwaRodzaju(u.Rodzaj), u.Kafel, u.Wzor, u.Atrybucja};
}

std::optional<RodzajUslugi> RodzajZWzoru(const QString &wzor) {
    const QUrlQuery q = zapytanie(wzor);
    const QString serwis = wartosc(q, QStringLiteral("SERVICE"));
    const QString zadanie = wartosc(q, QStringLiteral("REQUEST"));
    // The query types come before the placeholders: a WMTS address such as
    // TILEMATRIX={z}&TILECOL={x}&TILEROW={y} contains all three and would otherwise pass for XYZ.
    if (maKlucz(q, QStringLiteral("TILEMATRIX")) || maKlucz(q, QStringLiteral("TILEROW")) ||
        serwis.compare(QLatin1String("WMTS"), Qt::CaseInsensitive) == 0 ||
        zadanie.compare(QLatin1String("GetTile"), Qt::CaseInsensitive) == 0)
        return RodzajUslugi::WMTS;
    if (maKlucz(q, QStringLiteral("BBOX")) ||
        serwis.compare(QLatin1String("WMS"), Qt::CaseInsensitive) == 0 ||
        zadanie.compare(QLatin1String("GetMap"), Qt::CaseInsensitive) == 0)
        return RodzajUslugi::WMS;
    const bool zx =
        wzor.contains(kZ, Qt::CaseInsensitive) && wzor.contains(kX, Qt::CaseInsensitive);
    if (zx && wzor.contains(kMinusY, Qt::CaseInsensitive))
        return RodzajUslugi::TMS;
    if (zx && wzor.contains(kY, Qt::CaseInsensitive))
        return RodzajUslugi::XYZ;
    return std::nullopt;
}

// Gives the reason the service cannot be used, or an empty string when no check objects.
QString BladUslugi(const UslugaMapowa &u) {
    if (u.Kafel != 256 && u.Kafel != 512)
        return QStringLiteral("rozmiar kafla %1 px (dozwolone 256 lub 512)").arg(u.Kafel);
    const QUrl adres(podstaw(u.Wzor.trimmed(), 0, 0, 0, 0, false), QUrl::StrictMode);
    const QString schemat = adres.scheme().toLower();
    if (!adres.isValid() || adres.host().isEmpty() ||
        (schemat != QLatin1String("http") && schemat != QLatin1String("https")))
        return QStringLiteral("szablon adresu „%1” nie jest adresem http ani https").arg(u.Wzor);
    // WMTS and WMS need no placeholders, since AdresKafla writes their query keys itself.
    if (u.Rodzaj == RodzajUslugi::XYZ || u.Rodzaj == RodzajUslugi::TMS) {
        const bool y = u.Wzor.contains(kY, Qt::CaseInsensitive) ||
                       u.Wzor.contains(kMinusY, Qt::CaseInsensitive);
        if (!u.Wzor.contains(kZ, Qt::CaseInsensitive) ||
            !u.Wzor.contains(kX, Qt::CaseInsensitive) || !y)
            return QStringLiteral("w szablonie adresu „%1” brakuje {z}, {x} lub {y}").arg(u.Wzor);
    }
    return {};
}

ObszarKafla ObszarKaflaMetry(int kafel, int z, int x, int y) {
    const double W = WebMercator::SzerokoscSwiata(kafel, z, 1.0);
    // Corners are the top left of this tile and the top left of its diagonal neighbour. Pixel rows
    // grow southwards and metres northwards, so the smallest northing comes from the second
    // corner.
    const QPointF lg = WebMercator::NaMetry(QPointF(double(x) * kafel, double(y) * kafel), W);
    const QPointF pd =
        WebMercator::NaMetry(QPointF(double(x + 1) * kafel, double(y + 1) * kafel), W);
    return {lg.x(), pd.y(), pd.x(), lg.y()};
}

QUrl AdresKafla(const UslugaMapowa &u, int z, int x, int y) {
    // With z = 3 there are 8 rows, so row 1 from the north is row 8 − 1 − 1 = 6 from the south.
    const int yTms = int((qint64(1) << z) - 1 - y);
    QString s = podstaw(u.Wzor.trimmed(), z, x, y, yTms, u.Rodzaj == RodzajUslugi::TMS);
    if (u.Rodzaj != RodzajUslugi::WMTS && u.Rodzaj != RodzajUslugi::WMS)
        return QUrl(s);
    QUrl adres(s);
    QUrlQuery q(adres);
    if (u.Rodzaj == RodzajUslugi::WMTS) {
        // A template that places {z} itself may have text around it, as in
        // TILEMATRIX=EPSG:3857:{z}; setting the key here would wipe that prefix.
        if (!u.Wzor.contains(kZ, Qt::CaseInsensitive))
            ustaw(q, QStringLiteral("TILEMATRIX"), QString::number(z));
        ustaw(q, QStringLiteral("TILEROW"), QString::number(y));
        ustaw(q, QStringLiteral("TILECOL"), QString::number(x));
    } else {
        const ObszarKafla o = ObszarKaflaMetry(u.Kafel, z, x, y);
        if (!maKlucz(q, QStringLiteral("VERSION")))
            ustaw(q, QStringLiteral("VERSION"), QStringLiteral("1.3.0"));
        usun(q, QStringLiteral("SRS"));
        ustaw(q, QStringLiteral("CRS"), QStringLiteral("EPSG:3857"));
        // EPSG:3857 has easting first in 1.3.0 too.
        ustaw(
            q, QStringLiteral("BBOX"),
            QStringList{liczba(o.MinX), liczba(o.MinY), liczba(o.MaxX), liczba(o.MaxY)}.join(u','));
        ustaw(q, QStringLiteral("WIDTH"), QString::number(u.Kafel));
        ustaw(q, QStringLiteral("HEIGHT"), QString::number(u.Kafel));
    }
    adres.setQuery(q);
    return adres;
}

QString BladSzerokosciArkusza(double fi) {
    if (std::fabs(fi) <= WebMercator::MaksSzerokosc)
        return {};
    return QStringLiteral("szerokość %1° leży poza mapą: mapy Web Mercator sięgają tylko od "
                          "-85,0511° do 85,0511°")
        .arg(QString::number(fi, 'f', 4).replace(u'.', u','));
}

PlanArkusza ZaplanujArkusz(double fi, double lambda, int zoom, int kafel, QSize arkusz) {
    PlanArkusza p;
    if ((kafel != 256 && kafel != 512) || zoom < 0 || zoom > MaksZoomUslugi || arkusz.width() < 1 ||
        arkusz.height() < 1 || arkusz.width() > MaksBokArkusza ||
        arkusz.height() > MaksBokArkusza || !std::isfinite(fi) || !std::isfinite(lambda) ||
        !BladSzerokosciArkusza(fi).isEmpty())
        return p;
    const double W = WebMercator::SzerokoscSwiata(kafel, zoom, 1.0);
    if (W <= 0)
        return p;
    p.Zoom = zoom;
    p.RozmiarKafla = kafel;
    p.Arkusz = arkusz;
    p.Odniesienie = QPoint(arkusz.width() / 2, arkusz.height() / 2);
    p.Swiat = WebMercator::NaPiksel(fi, lambda, W);
    const auto os = [](double swiat, int odniesienie, qint64 &poczatek, double &ulamek) {
        // The centre of world pixel k is k + 0.5: the reference pixel's centre, which must be
        // `swiat`, lies between the centres of k = floor(swiat − 0.5) and k + 1.
        const double s = swiat - 0.5;
        qint64 k = qint64(std::floor(s));
        ulamek = std::round((s - double(k)) * kKrokiPrzesuniecia) / kKrokiPrzesuniecia;
        // The fraction to the step; one that comes to a whole pixel needs no blending, and on a
        // world pixel's centre the tiles are the sheet as they are.
        if (ulamek >= 1.0) {
            ++k;
            ulamek = 0.0;
        }
        poczatek = k - odniesienie;
    };
    double tx = 0;
    double ty = 0;
    os(p.Swiat.x(), p.Odniesienie.x(), p.X0, tx);
    os(p.Swiat.y(), p.Odniesienie.y(), p.Y0, ty);
    p.Przesuniecie = QPointF(tx, ty);
    p.Mozaika = arkusz + QSize(tx > 0 ? 1 : 0, ty > 0 ? 1 : 0);
    p.KafelX0 = int(dzielWDol(p.X0, kafel));
    p.KafelX1 = int(dzielWDol(p.X0 + p.Mozaika.width() - 1, kafel));
    p.KafelY0 = int(dzielWDol(p.Y0, kafel));
    p.KafelY1 = int(dzielWDol(p.Y0 + p.Mozaika.height() - 1, kafel));
    const qint64 n = qint64(1) << zoom;
    for (int ty = p.KafelY0; ty <= p.KafelY1; ++ty) {
        if (ty < 0 || ty >= n)
            continue;
        for (int tx = p.KafelX0; tx <= p.KafelX1; ++tx) {
            const int x = int(((tx % n) + n) % n);
            p.Kafle.append(
                {x, ty, QPoint(int(qint64(tx) * kafel - p.X0), int(qint64(ty) * kafel - p.Y0))});
        }
    }
    p.Wazny = true;
    return p;
}

QImage ZlozArkusz(const PlanArkusza &plan, const QList<QImage> &kafle, const QString &atrybucja) {
    if (!plan.Wazny || kafle.size() != plan.Kafle.size())
        return {};
    QImage mozaika(plan.Mozaika, QImage::Format_RGB32);
    if (mozaika.isNull())
        return {};
    mozaika.fill(Qt::white);
    {
        QPainter p(&mozaika);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (qsizetype i = 0; i < kafle.size(); ++i)
            p.drawImage(plan.Kafle[i].Polozenie, kafle[i]);
    }
    QImage arkusz = ArkuszZMozaiki(plan, mozaika);
    RysujAtrybucje(arkusz, atrybucja);
    return arkusz;
}

QImage ArkuszZMozaiki(const PlanArkusza &plan, const QImage &mozaika) {
    if (!plan.Wazny || mozaika.size() != plan.Mozaika)
        return {};
    const QImage zrodlo = mozaika.convertToFormat(QImage::Format_RGB32);
    if (plan.Mozaika == plan.Arkusz)
        return zrodlo;
    QImage arkusz(plan.Arkusz, QImage::Format_RGB32);
    if (arkusz.isNull() || zrodlo.isNull())
        return {};
    // Weights in steps of 1/4096 on each axis: the four add up to 2^24, and 255 times that
    // still fits 32 bits with the rounding.
    const quint32 n = quint32(kKrokiPrzesuniecia);
    const quint32 ax = quint32(std::lround(plan.Przesuniecie.x() * n));
    const quint32 ay = quint32(std::lround(plan.Przesuniecie.y() * n));
    const quint32 w00 = (n - ax) * (n - ay);
    const quint32 w10 = ax * (n - ay);
    const quint32 w01 = (n - ax) * ay;
    const quint32 w11 = ax * ay;
    const int dx = plan.Mozaika.width() > plan.Arkusz.width() ? 1 : 0;
    const int dy = plan.Mozaika.height() > plan.Arkusz.height() ? 1 : 0;
    const auto kanal = [&](QRgb a, QRgb b, QRgb c, QRgb d, int przesuniecie) {
        const quint32 s = w00 * ((a >> przesuniecie) & 0xffu) +
                          w10 * ((b >> przesuniecie) & 0xffu) +
                          w01 * ((c >> przesuniecie) & 0xffu) + w11 * ((d >> przesuniecie) & 0xffu);
        return ((s + (1u << 23)) >> 24) << przesuniecie;
    };
    for (int j = 0; j < plan.Arkusz.height(); ++j) {
        const auto *gora = reinterpret_cast<const QRgb *>(zrodlo.constScanLine(j));
        const auto *dol = reinterpret_cast<const QRgb *>(zrodlo.constScanLine(j + dy));
        auto *wynik = reinterpret_cast<QRgb *>(arkusz.scanLine(j));
        for (int i = 0; i < plan.Arkusz.width(); ++i) {
            const QRgb a = gora[i], b = gora[i + dx], c = dol[i], d = dol[i + dx];
            wynik[i] =
                0xff000000u | kanal(a, b, c, d, 16) | kanal(a, b, c, d, 8) | kanal(a, b, c, d, 0);
        }
    }
    return arkusz;
}

void RysujAtrybucje(QImage &obraz, const QString &atrybucja, const QRect &obszar) {
    const QString tekst = atrybucja.simplified();
    // An empty area stands for the whole image; any other is cut to the image, so the label cannot
    // fall outside it.
    const QRect r = obszar.isEmpty() ? obraz.rect() : obszar.intersected(obraz.rect());
    if (tekst.isEmpty() || obraz.isNull() || r.isEmpty())
        return;
    QPainter p(&obraz);
    QFont czcionka(QStringLiteral("DejaVu Sans"));
    czcionka.setPixelSize(11);
    p.setFont(czcionka);
    const QFontMetrics fm(czcionka);
    constexpr int odstep = 3;
    // A long text is shortened with an ellipsis to the width left between the margins, at least 1
    // pixel.
    const QString widoczny =
        fm.elidedText(tekst, Qt::ElideRight, std::max(1, r.width() - 2 * odstep));
    const int szer = fm.horizontalAdvance(widoczny) + 2 * odstep;
    const int wys = fm.height() + 2 * odstep;
    // QRect::right() is the last pixel inside, hence the + 1: in an area 1000 wide starting at 0,
    // a label 120 wide begins at 999 + 1 − 120 = 880 and ends flush with the edge.
    const QRect ramka(r.right() + 1 - szer, r.bottom() + 1 - wys, szer, wys);
    p.fillRect(ramka, QColor(255, 255, 255, 200));
    p.setPen(QColor(40, 40, 40));
    p.drawText(ramka, Qt::AlignCenter, widoczny);
}
