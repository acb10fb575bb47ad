#include "cs2cs.h"
#include "czytajzip.h"

#include "dzieckozlimitem.h"
#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "map/projekcjaarkusza.h"
#include "output/eksportpunktow.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// What a reader must find of one point: its name, coordinates with 7 decimals and description.
struct Oczekiwany {
    QString nazwa;
    QString szerokosc;
    QString dlugosc;
    QString opis;
};

const Odniesienie kOdniesienie{{52, 0, 0.0f}, {20, 0, 0.0f}, 6392.5f};

TPunkt wyliczony(int azymut, int dystans, const QString &opis) {
    return {azymut,
            dystans,
            NaWspolrzedna(WspNPunktu(kOdniesienie, azymut, dystans)),
            NaWspolrzedna(WspEPunktu(kOdniesienie, azymut, dystans)),
            opis,
            QStringLiteral("W")};
}

// Polish letters, the characters of markup, quotes, a comma, a placeholder of Qt's text
// formatting and blanks to trim; a manual point; two points on one azimuth, the farther first.
PunktyEksportu punktyProby() {
    PunktyEksportu p;
    p.nazwa = QStringLiteral("Stacja „Łódź” & <okolice>");
    p.OdniesienieN = kOdniesienie.N;
    p.OdniesienieE = kOdniesienie.E;
    p.punkty = {wyliczony(30, 120, QStringLiteral("Łąka & <szkoła> \"Żółw\" 'ćma' %1 C:\\mapy")),
                wyliczony(30, 50, QString()),
                {45,
                 101,
                 {52, 0, 2.25f},
                 {20, 0, 3.85f},
                 QStringLiteral("słup, przy drodze"),
                 QStringLiteral("R")},
                wyliczony(200, 80, QStringLiteral("  zażółć gęślą jaźń  "))};
    return p;
}

PunktyEksportu pustaLista() {
    PunktyEksportu p = punktyProby();
    p.punkty.clear();
    return p;
}

// The points window's text of a coordinate at precision 7.
QString okno(const TWspolrzedna &w) {
    return StopnieTekst(float(NaStopnie(w)), 7);
}

// Stored points in the national grids, computed once with PROJ from the decimal degrees their
// degrees, minutes and single-precision seconds make (52°0'3.35" is 52.000930555529):
//   echo "52.000930555529 20.000872222251" | cs2cs -d 4 EPSG:4326 EPSG:2180
// and EPSG:2176, 2177, 2178, 2179 for the PL-2000 zones 5 to 8. x is north, y east, metres.
struct SiatkaOdniesienia {
    TWspolrzedna N;
    TWspolrzedna E;
    double x1992;
    double y1992;
    double x2000[4]; // zones 5, 6, 7, 8
    double y2000[4];
};

const SiatkaOdniesienia kSiatki[] = {
    // punktyProby: the reference point, then its points at 30°/120 m, 30°/50 m, the manual one
    // and 200°/80 m as the program stores them.
    {{52, 0, 0.0f},
     {20, 0, 0.0f},
     459781.1717,
     568629.1017,
     {5774715.4044, 5764788.9830, 5763372.0289, 5770459.5655},
     {5843258.1040, 6637338.7297, 7431328.1124, 8225363.0258}},
    {{52, 0, 3.35f},
     {20, 0, 3.14f},
     459885.4596,
     568687.5357,
     {5774822.9671, 5764894.1487, 5763474.7341, 5770559.7387},
     {5843310.8140, 6637395.7689, 7431389.4308, 8225428.5887}},
    {{52, 0, 1.40f},
     {20, 0, 1.31f},
     459824.7540,
     568653.4795,
     {5774760.3530, 5764832.9316, 5763414.9510, 5770501.4312},
     {5843280.0897, 6637362.5246, 7431353.6956, 8225390.3828}},
    {{52, 0, 2.25f},
     {20, 0, 3.85f},
     459851.6726,
     568701.5381,
     {5774789.9359, 5764860.5307, 5763440.5535, 5770525.0173},
     {5843326.6871, 6637410.2463, 7431402.5068, 8225440.2525}},
    {{51, 59, 57.56f},
     {19, 59, 58.56f},
     459705.4352,
     568602.6869,
     {5774638.1735, 5764712.8297, 5763297.0009, 5770385.7142},
     {5843235.8540, 6637313.3391, 7431299.6067, 8225331.4197}},
    // punktySiatki: Warsaw, Szczecin, Przemyśl.
    {{52, 13, 56.38f},
     {21, 0, 30.12f},
     487042.0966,
     637112.4134,
     {5805781.7167, 5793015.2086, 5788748.8243, 5792967.8652},
     {5910283.0003, 6705498.0063, 7500571.5827, 8295644.7680}},
    {{53, 25, 40.50f},
     {14, 33, 12.75f},
     627307.1299,
     204729.8771,
     {5921880.1853, 5927322.3466, 5941168.7698, 5963462.2578},
     {5470325.5915, 6270966.2057, 7071790.0118, 7872961.9814}},
    {{49, 47, 3.20f},
     {22, 46, 10.05f},
     219802.7323,
     771239.3431,
     {5545455.8161, 5527347.3225, 5517924.5658, 5517148.6041},
     {6059195.1722, 6843385.5745, 7627416.3830, 8411389.1000}},
};

const SiatkaOdniesienia *siatkaOdniesienia(const TWspolrzedna &n, const TWspolrzedna &e) {
    for (const SiatkaOdniesienia &s : kSiatki) {
        if (s.N == n && s.E == e)
            return &s;
    }
    return nullptr;
}

// punktyProby's reference point, 20° E, lies in PL-2000 zone 7 (19.5° to 22.5° E).
constexpr int kStrefaProby = 7;

// The grid lines a description must end with, from the reference data.
QStringList linieSiatki(const TWspolrzedna &n, const TWspolrzedna &e, int strefa) {
    const SiatkaOdniesienia *s = siatkaOdniesienia(n, e);
    if (!s)
        return {QStringLiteral("(punkt bez danych odniesienia)")};
    const auto linia = [](const QString &uklad, double x, double y) {
        return QStringLiteral("%1: x = %2 m, y = %3 m")
            .arg(uklad, QString::number(x, 'f', 2), QString::number(y, 'f', 2));
    };
    return {linia(QStringLiteral("PL-1992"), s->x1992, s->y1992),
            linia(QStringLiteral("PL-2000 strefa %1").arg(strefa), s->x2000[strefa - 5],
                  s->y2000[strefa - 5])};
}

// With `zSiatka` the description of a GPX waypoint or a KML placemark: the grid lines after it.
QList<Oczekiwany> oczekiwane(const PunktyEksportu &p, bool zSiatka) {
    QList<Oczekiwany> w;
    for (int k = 0; k < p.punkty.size(); ++k) {
        const TPunkt &q = p.punkty[k];
        QStringList opis{
            QStringLiteral("Azymut %1°, dystans %2 m").arg(q.Azymut).arg(q.Dystans) +
            (q.Opis.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + q.Opis.trimmed())};
        if (zSiatka)
            opis += linieSiatki(q.N, q.E, kStrefaProby);
        w.append({QStringLiteral("P%1").arg(k + 1), okno(q.N), okno(q.E), opis.join(u'\n')});
    }
    return w;
}

// A number a reader printed, as 7 decimals.
QString siedem(const QString &liczba) {
    bool ok = false;
    const double v = liczba.toDouble(&ok);
    return ok ? QString::number(v, 'f', 7) : QStringLiteral("?") + liczba;
}

struct Wynik {
    int kod = -1;
    QString wyjscie;
    QString bledy;
};

Wynik uruchom(const QString &program, const QStringList &argumenty) {
    QProcess p;
    p.start(program, argumenty);
    Wynik w;
    if (!p.waitForFinished(120000))
        return w;
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}

bool jest(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The waypoints of a GPX text: name, coordinates as 7 decimals, desc.
QList<Oczekiwany> punktyGPX(const QString &gpx) {
    QList<Oczekiwany> w;
    QXmlStreamReader r(gpx);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"wpt")
            continue;
        Oczekiwany o;
        o.szerokosc = siedem(r.attributes().value("lat").toString());
        o.dlugosc = siedem(r.attributes().value("lon").toString());
        while (r.readNextStartElement()) {
            if (r.name() == u"name")
                o.nazwa = r.readElementText();
            else if (r.name() == u"desc")
                o.opis = r.readElementText();
            else
                r.skipCurrentElement();
        }
        w.append(o);
    }
    if (r.hasError())
        w.append({QStringLiteral("błąd XML"), r.errorString(), {}, {}});
    return w;
}

// The features ogrinfo lists: each one's fields by name (with their types) and its point, as 7
// decimals.
struct Obiekt {
    QMap<QString, QString> pola;
    QMap<QString, QString> typy;
    QString szerokosc;
    QString dlugosc;
    QString geometria;
};

QList<Obiekt> obiektyOgr(const QString &wyjscie) {
    static const QRegularExpression pole(QStringLiteral("^  (\\S+) \\((\\w+)\\) = (.*)$"));
    static const QRegularExpression punkt(
        QStringLiteral("^  POINT (?:Z )?\\(([-0-9.e+]+) ([-0-9.e+]+)(?: [-0-9.e+]+)?\\)$"));
    QList<Obiekt> w;
    QString ciagDalszy; // the field whose text goes on in the lines that follow (line ends in it)
    for (const QString &linia : wyjscie.split(u'\n')) {
        if (linia.startsWith(QLatin1String("OGRFeature("))) {
            w.append(Obiekt{});
            ciagDalszy.clear();
            continue;
        }
        if (w.isEmpty())
            continue;
        if (const auto m = pole.match(linia); m.hasMatch()) {
            w.last().pola.insert(m.captured(1), m.captured(3));
            w.last().typy.insert(m.captured(1), m.captured(2));
            ciagDalszy = m.captured(1);
            continue;
        }
        if (!ciagDalszy.isEmpty() && !linia.isEmpty() && !linia.startsWith(QLatin1String("  "))) {
            w.last().pola[ciagDalszy] += u'\n' + linia;
            continue;
        }
        ciagDalszy.clear();
        if (const auto m2 = punkt.match(linia); m2.hasMatch()) {
            w.last().dlugosc = siedem(m2.captured(1));
            w.last().szerokosc = siedem(m2.captured(2));
            w.last().geometria = QStringLiteral("POINT");
        } else if (linia.startsWith(QLatin1String("  LINESTRING"))) {
            w.last().geometria = linia.trimmed();
        }
    }
    return w;
}

QString zapisz(const QTemporaryDir &dir, const PunktyEksportu &p, const QString &nazwa,
               const NakladkaArkusza *nakladka = nullptr) {
    const QString plik = dir.filePath(nazwa);
    ZapiszPunkty(p, plik, nakladka);
    return plik;
}

// Why ZapiszPunkty refused, empty when it wrote the file.
QString powodOdmowy(const PunktyEksportu &p, const QString &plik, const NakladkaArkusza &n) {
    try {
        ZapiszPunkty(p, plik, &n);
    } catch (const OrvelloBlad &b) {
        return b.komunikat();
    }
    return {};
}

QStringList wszystkiePliki(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// A folder nothing may be written into, also for root: no write permission and, for root, the
// immutable attribute. False when the file system cannot make it so.
bool zablokujFolder(const QString &folder, bool zablokuj) {
    if (zablokuj)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (::geteuid() == 0) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flagi = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flagi) == 0;
        if (ok) {
            flagi = zablokuj ? (flagi | FS_IMMUTABLE_FL) : (flagi & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flagi) == 0;
        }
        ::close(fd);
        if (!ok)
            return false;
    }
    if (!zablokuj)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// Why a grid value read from a file is not the reference one, empty when it is: within the
// rounding of 2 decimals (the reference has 4), and with `dwaMiejsca` written as the program
// writes metres, with 2 decimals and ".".
QString zlyMetr(const QString &tekst, double odniesienie, bool dwaMiejsca = true) {
    static const QRegularExpression wzor(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    if (dwaMiejsca && !wzor.match(tekst).hasMatch())
        return QStringLiteral("„%1” nie jest liczbą metrów z 2 miejscami po kropce").arg(tekst);
    bool ok = false;
    const double v = tekst.toDouble(&ok);
    if (!ok || !(std::abs(v - odniesienie) <= 0.0051))
        return QStringLiteral("„%1” zamiast %2").arg(tekst).arg(odniesienie, 0, 'f', 4);
    return {};
}

// What a file holds of one numbered point's grids: the texts as written (empty where there are
// none) and the zone; for GPX and KML also the whole description.
struct SiatkaZPliku {
    QString x1992;
    QString y1992;
    QString x2000;
    QString y2000;
    int strefa = 0;
    QString opis;
};

SiatkaZPliku siatkaZOpisu(const QString &opis) {
    static const QRegularExpression linia(
        QStringLiteral("^PL-(1992|2000 strefa (\\d+)): x = (\\S+) m, y = (\\S+) m$"),
        QRegularExpression::MultilineOption);
    SiatkaZPliku s;
    s.opis = opis;
    for (auto i = linia.globalMatch(opis); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        if (m.captured(1) == u"1992") {
            s.x1992 = m.captured(3);
            s.y1992 = m.captured(4);
        } else {
            s.strefa = m.captured(2).toInt();
            s.x2000 = m.captured(3);
            s.y2000 = m.captured(4);
        }
    }
    return s;
}

// One CSV line's fields: quoted ones unquoted, doubled quotes made single.
QStringList polaCSV(const QString &linia) {
    QStringList pola{QString()};
    bool wCudzyslowie = false;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        const QChar c = linia[i];
        if (c == u'"' && wCudzyslowie && i + 1 < linia.size() && linia[i + 1] == u'"') {
            pola.last() += c;
            ++i;
        } else if (c == u'"') {
            wCudzyslowie = !wCudzyslowie;
        } else if (c == u',' && !wCudzyslowie) {
            pola << QString();
        } else {
            pola.last() += c;
        }
    }
    return pola;
}

// Each numbered point's grids as a file of the format holds them, read by the format's own rules;
// `blad` says what did not read.
QList<SiatkaZPliku> siatkiZTresci(const QString &format, const QByteArray &tresc, QString &blad) {
    QList<SiatkaZPliku> w;
    if (format == u"gpx") {
        for (const Oczekiwany &o : punktyGPX(QString::fromUtf8(tresc))) {
            if (o.nazwa == u"błąd XML")
                blad = o.szerokosc;
            w.append(siatkaZOpisu(o.opis));
        }
    } else if (format == u"kml") {
        static const QRegularExpression numer(QStringLiteral("^P\\d+$"));
        QXmlStreamReader r(tresc);
        QString nazwa, opis;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"Placemark") {
                nazwa.clear();
                opis.clear();
            } else if (r.isStartElement() && r.name() == u"name") {
                nazwa = r.readElementText();
            } else if (r.isStartElement() && r.name() == u"description") {
                opis = r.readElementText();
            } else if (r.isEndElement() && r.name() == u"Placemark" &&
                       numer.match(nazwa).hasMatch()) {
                w.append(siatkaZOpisu(opis));
            }
        }
        if (r.hasError())
            blad = r.errorString();
    } else if (format == u"geojson") {
        QJsonParseError b;
        const QJsonDocument d = QJsonDocument::fromJson(tresc, &b);
        if (b.error != QJsonParseError::NoError)
            blad = b.errorString();
        for (const QJsonValue v : d.object().value("features").toArray()) {
            const QJsonObject o = v.toObject().value("properties").toObject();
            // A number as its text in the file cannot be had from QJsonValue: the value with 2
            // decimals here, the file's own texts checked by their pattern below.
            const auto metry = [&](const char *klucz) {
                const QJsonValue m = o.value(QLatin1String(klucz));
                return m.isNull()     ? QString()
                       : m.isDouble() ? QString::number(m.toDouble(), 'f', 2)
                                      : QStringLiteral("?");
            };
            const QJsonValue strefa = o.value("strefa2000");
            w.append(
                {metry("x1992"),
                 metry("y1992"),
                 metry("x2000"),
                 metry("y2000"),
                 strefa.isDouble() && strefa.toDouble() == strefa.toInt() ? strefa.toInt() : -1,
                 {}});
        }
        static const QRegularExpression liczba(
            QStringLiteral("\"[xy](?:1992|2000)\": (?:null|-?\\d+\\.\\d\\d)[,}]"));
        if (QString::fromUtf8(tresc).count(liczba) != 4 * w.size())
            blad = QStringLiteral("nie każda współrzędna w układzie ma 2 miejsca po kropce");
    } else if (format == u"csv") {
        const QStringList linie = QString::fromUtf8(tresc).split(QStringLiteral("\r\n"));
        const QStringList naglowek = polaCSV(linie.value(0));
        for (qsizetype i = 1; i < linie.size(); ++i) {
            if (linie[i].isEmpty())
                continue;
            const QStringList pola = polaCSV(linie[i]);
            if (pola.size() != naglowek.size())
                blad = QStringLiteral("wiersz %1 ma %2 pól, nagłówek %3")
                           .arg(i)
                           .arg(pola.size())
                           .arg(naglowek.size());
            const auto pole = [&](const char *nazwa) {
                return pola.value(naglowek.indexOf(QLatin1String(nazwa)), QStringLiteral("?"));
            };
            bool ok = false;
            const int strefa = pole("strefa2000").toInt(&ok);
            w.append({pole("x1992"), pole("y1992"), pole("x2000"), pole("y2000"), ok ? strefa : -1,
                      pole("desc")});
        }
    }
    return w;
}

QByteArray trescFormatu(const QString &format, const PunktyEksportu &p) {
    if (format == u"gpx")
        return TrescGPX(p);
    if (format == u"kml")
        return TrescKML(p);
    if (format == u"geojson")
        return TrescGeoJSON(p);
    return TrescCSV(p);
}

// Points across the country's zones around a reference point in Warsaw (zone 7), one of them
// from a damaged file: a latitude beyond the pole, which no grid has coordinates for.
PunktyEksportu punktySiatki() {
    PunktyEksportu p;
    p.nazwa = QStringLiteral("Siatka");
    p.OdniesienieN = {52, 13, 56.38f};
    p.OdniesienieE = {21, 0, 30.12f};
    p.punkty = {
        {0, 0, p.OdniesienieN, p.OdniesienieE, QStringLiteral("maszt"), QStringLiteral("R")},
        {300,
         450000,
         {53, 25, 40.50f},
         {14, 33, 12.75f},
         QStringLiteral("Szczecin"),
         QStringLiteral("R")},
        {0,
         5000000,
         {95, 0, 0.0f},
         {20, 0, 0.0f},
         QStringLiteral("za biegunem"),
         QStringLiteral("R")},
        {150,
         300000,
         {49, 47, 3.20f},
         {22, 46, 10.05f},
         QStringLiteral("Przemyśl, <rynek>"),
         QStringLiteral("R")}};
    return p;
}

// Points around the date line: computed east of it, typed past it both ways, on it, and whole
// turns away.
PunktyEksportu punktyZaZmianaDaty() {
    PunktyEksportu p;
    p.nazwa = QStringLiteral("Zmiana daty");
    p.OdniesienieN = {65, 30, 0.0f};
    p.OdniesienieE = {179, 58, 0.0f};
    const auto punkt = [](qint32 stopnie, qint32 minuty, const char *opis, const char *typ = "R") {
        return TPunkt{90, 1000, {65, 30, 0.0f}, {stopnie, minuty, 0.0f}, opis, typ};
    };
    p.punkty = {punkt(180, 30, "na wschód od zmiany daty", "W"), punkt(180, 0, "na zmianie daty"),
                punkt(-181, 15, "na zachód od zmiany daty"), punkt(539, 30, "półtora obrotu"),
                punkt(179, 59, "tuż przed zmianą daty")};
    return p;
}

NakladkaArkusza nakladkaProby() {
    NakladkaArkusza n;
    n.obraz = QImage(40, 30, QImage::Format_RGB32);
    n.obraz.fill(Qt::green);
    n.polnoc = 52.001;
    n.poludnie = 51.999;
    n.wschod = 20.002;
    n.zachod = 19.998;
    return n;
}

} // namespace

Q_DECLARE_METATYPE(PunktyEksportu)

class TestEksportPunktow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gsf_init(); }
    void cleanupTestCase() { gsf_shutdown(); }
    void formatZNazwy_data();
    void formatZNazwy();
    void gpxWedlugSchematu_data();
    void gpxWedlugSchematu();
    void gpsbabel_data();
    void gpsbabel();
    void ogrinfo_data();
    void ogrinfo();
    void geojson();
    void ukladyWPlikach_data();
    void ukladyWPlikach();
    void strefaDokumentu_data();
    void strefaDokumentu();
    void kmlPromienie();
    void kmzNakladka_data();
    void kmzNakladka();
    void kmzBezArkusza();
    void dlugoscZaZmianaDaty_data();
    void dlugoscZaZmianaDaty();
    void szerokoscZaBiegunem_data();
    void szerokoscZaBiegunem();
    void nieudanyZapis_data();
    void nieudanyZapis();
    void zapisPrzerwany();
};

void TestEksportPunktow::formatZNazwy_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("format");
    QTest::newRow("gpx") << "a/p.gpx" << int(FormatPunktow::GPX);
    QTest::newRow("KML in capitals") << "P.KML" << int(FormatPunktow::KML);
    QTest::newRow("kmz") << "p.kmz" << int(FormatPunktow::KMZ);
    QTest::newRow("geojson") << "p.GeoJSON" << int(FormatPunktow::GeoJSON);
    QTest::newRow("csv") << "p.csv" << int(FormatPunktow::CSV);
    QTest::newRow("json is not geojson") << "p.json" << int(FormatPunktow::Brak);
    QTest::newRow("no extension") << "gpx" << int(FormatPunktow::Brak);
    QTest::newRow("gpx as folder name") << "p.gpx/punkty" << int(FormatPunktow::Brak);
}

void TestEksportPunktow::formatZNazwy() {
    QFETCH(QString, nazwa);
    QFETCH(int, format);
    QCOMPARE(int(FormatPunktowZNazwy(nazwa)), format);
}

void TestEksportPunktow::gpxWedlugSchematu_data() {
    QTest::addColumn<PunktyEksportu>("punkty");
    QTest::newRow("points") << punktyProby();
    QTest::newRow("empty list") << pustaLista();
    QTest::newRow("past the date line") << punktyZaZmianaDaty();
}

// The GPX 1.1 schema itself judges the file: the order of a waypoint's children, the attributes.
void TestEksportPunktow::gpxWedlugSchematu() {
    if (!jest(QStringLiteral("xmllint")))
        QSKIP("xmllint is not installed (scripts/zaleznosci.sh installs it)");
    QFETCH(PunktyEksportu, punkty);
    QTemporaryDir dir;
    const QString plik = zapisz(dir, punkty, QStringLiteral("p.gpx"));
    const Wynik w = uruchom(QStringLiteral("xmllint"),
                            {QStringLiteral("--noout"), QStringLiteral("--schema"),
                             QStringLiteral(ORVELLO_TEST_DATA "/gpx/gpx.xsd"), plik});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QVERIFY2(w.bledy.contains(QLatin1String("validates")), qPrintable(w.bledy));
    const QString tresc = QString::fromUtf8(czytajPlik(plik));
    QVERIFY(tresc.contains(QLatin1String("version=\"1.1\"")));
    QVERIFY(tresc.contains(QLatin1String("creator=\"Orvello\"")));
    QCOMPARE(tresc.count(QLatin1String("<wpt ")), punkty.punkty.size());
    if (!punkty.punkty.isEmpty()) {
        QVERIFY(tresc.contains(QLatin1String("<type>Wyliczony</type>")));
        QVERIFY(tresc.contains(QStringLiteral("<type>Ręczny</type>")));
    }
}

void TestEksportPunktow::gpsbabel_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("format"); // GPSBabel's name of it
    QTest::addColumn<PunktyEksportu>("punkty");
    for (const auto &[nazwa, format] :
         {std::pair{"p.gpx", "gpx"}, std::pair{"p.kml", "kml"}, std::pair{"p.csv", "unicsv"}}) {
        QTest::addRow("%s, points", format) << nazwa << format << punktyProby();
        QTest::addRow("%s, empty list", format) << nazwa << format << pustaLista();
    }
}

// GPSBabel reads each file back into the same names, coordinates and descriptions: in GPX and KML
// the description ends with the grid lines (the reference point's has only those), the CSV's
// stays as it was.
void TestEksportPunktow::gpsbabel() {
    if (!jest(QStringLiteral("gpsbabel")))
        QSKIP("gpsbabel is not installed (scripts/zaleznosci.sh installs it)");
    QFETCH(QString, nazwa);
    QFETCH(QString, format);
    QFETCH(PunktyEksportu, punkty);
    QTemporaryDir dir;
    const QString plik = zapisz(dir, punkty, nazwa);
    const Wynik w =
        uruchom(QStringLiteral("gpsbabel"),
                {QStringLiteral("-i"), format, QStringLiteral("-f"), plik, QStringLiteral("-o"),
                 QStringLiteral("gpx"), QStringLiteral("-F"), QStringLiteral("-")});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QList<Oczekiwany> przeczytane = punktyGPX(w.wyjscie);
    QList<Oczekiwany> spodziewane = oczekiwane(punkty, format != u"unicsv");
    if (format == u"kml" && !punkty.punkty.isEmpty())
        spodziewane.prepend(
            {QStringLiteral("Punkt referencyjny"), okno(punkty.OdniesienieN),
             okno(punkty.OdniesienieE),
             linieSiatki(punkty.OdniesienieN, punkty.OdniesienieE, kStrefaProby).join(u'\n')});
    QCOMPARE(przeczytane.size(), spodziewane.size());
    for (int i = 0; i < spodziewane.size(); ++i) {
        QCOMPARE(przeczytane[i].nazwa, spodziewane[i].nazwa);
        QCOMPARE(przeczytane[i].szerokosc, spodziewane[i].szerokosc);
        QCOMPARE(przeczytane[i].dlugosc, spodziewane[i].dlugosc);
        QCOMPARE(przeczytane[i].opis, spodziewane[i].opis);
    }
}

void TestEksportPunktow::ogrinfo_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("pole");      // the field of the name: GDAL's drivers differ
    QTest::addColumn<QString>("poleOpisu"); // GDAL's LIBKML driver writes it in lower case
    QTest::addColumn<PunktyEksportu>("punkty");
    for (const auto &[nazwa, pole, opis] :
         {std::tuple{"p.geojson", "nr", "opis"}, std::tuple{"p.kml", "Name", "Description"},
          std::tuple{"p.gpx", "name", "desc"}}) {
        QTest::addRow("%s, points", nazwa) << nazwa << pole << opis << punktyProby();
        QTest::addRow("%s, empty list", nazwa) << nazwa << pole << opis << pustaLista();
    }
}

// GDAL reads the GeoJSON, KML and GPX: every point with its coordinates and texts; the GeoJSON's
// grid properties as real numbers and the zone as a whole one.
void TestEksportPunktow::ogrinfo() {
    if (!jest(QStringLiteral("ogrinfo")))
        QSKIP("ogrinfo is not installed (scripts/zaleznosci.sh installs gdal-bin)");
    QFETCH(QString, nazwa);
    QFETCH(QString, pole);
    QFETCH(QString, poleOpisu);
    QFETCH(PunktyEksportu, punkty);
    QTemporaryDir dir;
    const QString plik = zapisz(dir, punkty, nazwa);
    const Wynik w =
        uruchom(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), plik});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy + w.wyjscie));
    QVERIFY2(!w.bledy.contains(QLatin1String("ERROR")), qPrintable(w.bledy));
    QList<Obiekt> obiekty;
    for (const Obiekt &o : obiektyOgr(w.wyjscie)) {
        // The points only: GDAL's GPX driver lists no routes or tracks here, its KML driver
        // also the reference point and the rays.
        if (o.geometria == u"POINT" && o.pola.value(pole) != u"Punkt referencyjny")
            obiekty.append(o);
    }
    const QList<Oczekiwany> spodziewane = oczekiwane(punkty, pole != u"nr");
    QCOMPARE(obiekty.size(), spodziewane.size());
    for (int i = 0; i < spodziewane.size(); ++i) {
        const QString nazwaPunktu = pole == u"nr"
                                        ? QStringLiteral("P") + obiekty[i].pola.value(pole)
                                        : obiekty[i].pola.value(pole);
        QCOMPARE(nazwaPunktu, spodziewane[i].nazwa);
        QCOMPARE(obiekty[i].szerokosc, spodziewane[i].szerokosc);
        QCOMPARE(obiekty[i].dlugosc, spodziewane[i].dlugosc);
        const TPunkt &q = punkty.punkty[i];
        QCOMPARE(obiekty[i].pola.value(poleOpisu, obiekty[i].pola.value(poleOpisu.toLower())),
                 pole == u"nr" ? q.Opis.trimmed() : spodziewane[i].opis);
        if (pole != u"nr")
            continue;
        const SiatkaOdniesienia *s = siatkaOdniesienia(q.N, q.E);
        QVERIFY(s);
        const int z = kStrefaProby - 5;
        const std::pair<const char *, double> liczby[] = {{"x1992", s->x1992},
                                                          {"y1992", s->y1992},
                                                          {"x2000", s->x2000[z]},
                                                          {"y2000", s->y2000[z]}};
        for (const auto &[nazwaPola, odniesienie] : liczby) {
            QCOMPARE(obiekty[i].typy.value(nazwaPola), QStringLiteral("Real"));
            const QString zly = zlyMetr(obiekty[i].pola.value(nazwaPola), odniesienie, false);
            QVERIFY2(zly.isEmpty(), qPrintable(QLatin1String(nazwaPola) + u' ' + zly));
        }
        QCOMPARE(obiekty[i].typy.value("strefa2000"), QStringLiteral("Integer"));
        QCOMPARE(obiekty[i].pola.value("strefa2000"), QString::number(kStrefaProby));
    }
    if (nazwa.endsWith(QLatin1String(".kml")) && !punkty.punkty.isEmpty())
        QVERIFY2(w.wyjscie.contains(QLatin1String("LINESTRING")), qPrintable(w.wyjscie));
}

// RFC 7946: a FeatureCollection of points, longitude first, no "crs"; the properties as numbers
// and texts.
void TestEksportPunktow::geojson() {
    const PunktyEksportu p = punktyProby();
    QJsonParseError blad;
    const QJsonDocument d = QJsonDocument::fromJson(TrescGeoJSON(p), &blad);
    QCOMPARE(blad.error, QJsonParseError::NoError);
    const QJsonObject kolekcja = d.object();
    QCOMPARE(kolekcja.value("type").toString(), QStringLiteral("FeatureCollection"));
    QVERIFY(!kolekcja.contains("crs"));
    const QJsonArray obiekty = kolekcja.value("features").toArray();
    QCOMPARE(obiekty.size(), p.punkty.size());
    for (int i = 0; i < p.punkty.size(); ++i) {
        const QJsonObject o = obiekty[i].toObject();
        QCOMPARE(o.value("type").toString(), QStringLiteral("Feature"));
        const QJsonObject g = o.value("geometry").toObject();
        QCOMPARE(g.value("type").toString(), QStringLiteral("Point"));
        const QJsonArray xy = g.value("coordinates").toArray();
        QCOMPARE(xy.size(), 2);
        QCOMPARE(QString::number(xy[0].toDouble(), 'f', 7), okno(p.punkty[i].E));
        QCOMPARE(QString::number(xy[1].toDouble(), 'f', 7), okno(p.punkty[i].N));
        const QJsonObject w = o.value("properties").toObject();
        QCOMPARE(w.keys(), (QStringList{"azymut", "dystans", "nr", "opis", "strefa2000", "typ",
                                        "x1992", "x2000", "y1992", "y2000"}));
        QCOMPARE(w.value("nr").toInt(), i + 1);
        QCOMPARE(w.value("azymut").toInt(), p.punkty[i].Azymut);
        QCOMPARE(w.value("dystans").toInt(), p.punkty[i].Dystans);
        QCOMPARE(w.value("opis").toString(), p.punkty[i].Opis.trimmed());
        QCOMPARE(w.value("typ").toString(),
                 QString::fromUtf8(p.punkty[i].Typ == u"R" ? "Ręczny" : "Wyliczony"));
    }
    const QJsonDocument pusty = QJsonDocument::fromJson(TrescGeoJSON(pustaLista()), &blad);
    QCOMPARE(blad.error, QJsonParseError::NoError);
    QCOMPARE(pusty.object().value("features").toArray().size(), 0);
}

void TestEksportPunktow::ukladyWPlikach_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("strefaProjektu"); // what the list is given
    QTest::addColumn<int>("strefa");         // the zone every point must be in
    for (const char *format : {"gpx", "kml", "geojson", "csv"}) {
        QTest::addRow("%s, the reference point's zone", format) << format << 0 << 7;
        QTest::addRow("%s, fixed zone 5", format) << format << 5 << 5;
        QTest::addRow("%s, fixed zone 8", format) << format << 8 << 8;
        QTest::addRow("%s, unusable zone 9: the reference point's", format) << format << 9 << 7;
    }
}

// Every format gives each point in PL-1992 and in the project's PL-2000 zone, x (north) before y
// (east), as PROJ computes them; a point no grid has coordinates for goes without them, and no
// file says NaN. GPX and KML keep their description's first line as it was.
void TestEksportPunktow::ukladyWPlikach() {
    QFETCH(QString, format);
    QFETCH(int, strefaProjektu);
    QFETCH(int, strefa);
    PunktyEksportu p = punktySiatki();
    p.StrefaPL2000 = strefaProjektu;
    const QByteArray tresc = trescFormatu(format, p);
    static const QRegularExpression nieLiczba(QStringLiteral("\\b(nan|inf)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!QString::fromUtf8(tresc).contains(nieLiczba), tresc.constData());
    QString blad;
    const QList<SiatkaZPliku> siatki = siatkiZTresci(format, tresc, blad);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
    QCOMPARE(siatki.size(), p.punkty.size());
    const bool wOpisie = format == u"gpx" || format == u"kml";
    QList<QPointF> stopnie; // of the points with grid coordinates, for cs2cs
    QList<int> zSiatka;
    for (int i = 0; i < p.punkty.size(); ++i) {
        const TPunkt &q = p.punkty[i];
        const SiatkaZPliku &w = siatki[i];
        const SiatkaOdniesienia *s = siatkaOdniesienia(q.N, q.E);
        if (wOpisie)
            QCOMPARE(w.opis.section(u'\n', 0, 0), OpisPunktuEksportu(q));
        else if (format == u"csv")
            QCOMPARE(w.opis, OpisPunktuEksportu(q));
        if (!s) {
            QCOMPARE((QStringList{w.x1992, w.y1992, w.x2000, w.y2000}), QStringList(4));
            // The zone is the project's still; a description names it in a grid line only.
            QCOMPARE(w.strefa, wOpisie ? 0 : strefa);
            if (wOpisie)
                QCOMPARE(w.opis, OpisPunktuEksportu(q));
            continue;
        }
        QCOMPARE(w.strefa, strefa);
        if (wOpisie)
            QCOMPARE(w.opis.count(u'\n'), 2);
        const std::pair<QString, double> wartosci[] = {{w.x1992, s->x1992},
                                                       {w.y1992, s->y1992},
                                                       {w.x2000, s->x2000[strefa - 5]},
                                                       {w.y2000, s->y2000[strefa - 5]}};
        for (const auto &[tekst, odniesienie] : wartosci) {
            const QString zly = zlyMetr(tekst, odniesienie);
            QVERIFY2(zly.isEmpty(), qPrintable(QStringLiteral("P%1: ").arg(i + 1) + zly));
        }
        stopnie << QPointF(NaStopnie(q.N), NaStopnie(q.E));
        zSiatka << i;
    }
    QCOMPARE(zSiatka.size(), 3);

    // The same against PROJ itself, and the stored reference against it.
    if (!jestCs2cs())
        QSKIP("cs2cs is not installed (scripts/zaleznosci.sh installs proj-bin)");
    const auto w1992 = Cs2cs(EpsgUkladu(0), stopnie);
    const auto w2000 = Cs2cs(EpsgUkladu(strefa), stopnie);
    QVERIFY(w1992 && w2000);
    for (int j = 0; j < zSiatka.size(); ++j) {
        const SiatkaZPliku &w = siatki[zSiatka[j]];
        const TPunkt &q = p.punkty[zSiatka[j]];
        const SiatkaOdniesienia *s = siatkaOdniesienia(q.N, q.E);
        const std::pair<QString, double> wartosci[] = {{w.x1992, (*w1992)[j].x()},
                                                       {w.y1992, (*w1992)[j].y()},
                                                       {w.x2000, (*w2000)[j].x()},
                                                       {w.y2000, (*w2000)[j].y()}};
        for (const auto &[tekst, odniesienie] : wartosci) {
            const QString zly = zlyMetr(tekst, odniesienie);
            QVERIFY2(zly.isEmpty(), qPrintable(QStringLiteral("P%1: ").arg(zSiatka[j] + 1) + zly));
        }
        QVERIFY(std::abs(s->x1992 - (*w1992)[j].x()) < 1e-3);
        QVERIFY(std::abs(s->y1992 - (*w1992)[j].y()) < 1e-3);
        QVERIFY(std::abs(s->x2000[strefa - 5] - (*w2000)[j].x()) < 1e-3);
        QVERIFY(std::abs(s->y2000[strefa - 5] - (*w2000)[j].y()) < 1e-3);
    }
}

void TestEksportPunktow::strefaDokumentu_data() {
    QTest::addColumn<int>("ustalona"); // the project's StrefaPL2000, 0 for none
    QTest::addColumn<int>("strefa");
    QTest::newRow("the reference point's, 20° E") << 0 << 7;
    QTest::newRow("fixed zone 6") << 6 << 6;
    QTest::newRow("fixed zone 8") << 8 << 8;
}

// The document's export uses the document's zone for its points.
void TestEksportPunktow::strefaDokumentu() {
    QFETCH(int, ustalona);
    QFETCH(int, strefa);
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt(); // reference 52° N, 20° E
    d.UstawStrefePL2000(ustalona);
    const TPunkt reczny = punktyProby().punkty[2];
    d.Punkty().DodajPunkt(reczny);
    QCOMPARE(PunktyDokumentu(d).StrefaPL2000, strefa);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("p.csv"));
    EksportujPunkty(d, ZnacznikiArkusza{}, plik);
    QString blad;
    const QList<SiatkaZPliku> siatki = siatkiZTresci(QStringLiteral("csv"), czytajPlik(plik), blad);
    QVERIFY2(blad.isEmpty(), qPrintable(blad));
    QCOMPARE(siatki.size(), 1);
    QCOMPARE(siatki[0].strefa, strefa);
    const SiatkaOdniesienia *s = siatkaOdniesienia(reczny.N, reczny.E);
    QVERIFY(s);
    for (const auto &[tekst, odniesienie] : {std::pair{siatki[0].x2000, s->x2000[strefa - 5]},
                                             std::pair{siatki[0].y2000, s->y2000[strefa - 5]}}) {
        const QString zly = zlyMetr(tekst, odniesienie);
        QVERIFY2(zly.isEmpty(), qPrintable(zly));
    }
}

// The reference point is a placemark of its own; each azimuth is one line from the reference
// point to its farthest point, whatever the order of its points.
void TestEksportPunktow::kmlPromienie() {
    const PunktyEksportu p = punktyProby();
    QXmlStreamReader r(TrescKML(p));
    QStringList linie;
    QStringList nazwy;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"name")
            nazwy << r.readElementText();
        if (r.isStartElement() && r.name() == u"LineString") {
            r.readNextStartElement();
            QCOMPARE(r.name(), QStringLiteral("coordinates"));
            linie << r.readElementText();
        }
    }
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    const QString odniesienie = okno(p.OdniesienieE) + u',' + okno(p.OdniesienieN);
    const auto koniec = [&](int i) {
        return odniesienie + u' ' + okno(p.punkty[i].E) + u',' + okno(p.punkty[i].N);
    };
    QCOMPARE(linie, (QStringList{koniec(0), koniec(2), koniec(3)}));
    QVERIFY(nazwy.contains(QStringLiteral("Punkt referencyjny")));
    QVERIFY(nazwy.contains(p.nazwa)); // "&" and "<" come back from their entities
    QVERIFY(nazwy.contains(QStringLiteral("Azymut 200°")));
}

void TestEksportPunktow::kmzNakladka_data() {
    QTest::addColumn<bool>("mercator");
    QTest::addColumn<QPoint>("odniesienie"); // the reference pixel; (-1, -1): the centre
    QTest::newRow("scale table, reference at the centre") << false << QPoint(-1, -1);
    QTest::newRow("scale table, reference off the centre") << false << QPoint(300, 420);
    QTest::newRow("Web Mercator, reference off the centre") << true << QPoint(700, 100);
}

// The .kmz: the KML first, then the drawn sheet; the overlay's box is the sheet's edges, so that
// a point lies in the box where the sheet's georeference puts it.
void TestEksportPunktow::kmzNakladka() {
    QFETCH(bool, mercator);
    QFETCH(QPoint, odniesienie);
    Konfiguracja k; // zoom 17: 160000 pixels per degree
    Dokument d(k);
    d.NowyProjekt(); // reference 52° N, 20° E
    const QSize rozmiar(1001, 600);
    QImage arkusz(rozmiar, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    d.UstawArkusz(2, arkusz);
    d.Georeferencja.WebMercator = mercator;
    if (odniesienie != QPoint(-1, -1))
        d.Georeferencja.Odniesienie = odniesienie;
    for (const TPunkt &q : punktyProby().punkty)
        d.Punkty().DodajPunkt(q);
    d.Punkty().UsunNiekompletne();
    d.Punkty().NumerujPunkty();
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("p.kmz"));
    EksportujPunkty(d, ZnacznikiArkusza::wczytaj(QStringLiteral(ORVELLO_TEST_DATA "/rysowanie/")),
                    plik);

    const auto czesci = CzesciZip(plik);
    QCOMPARE(czesci.size(), 2);
    QCOMPARE(czesci[0].first, QStringLiteral("doc.kml"));
    QImage obraz;
    QVERIFY(obraz.loadFromData(czesci[1].second, "PNG"));
    QCOMPARE(obraz.size(), rozmiar);
    QVERIFY(obraz != arkusz.convertToFormat(obraz.format())); // drawn on: the markers are there

    QXmlStreamReader r(czesci[0].second);
    QMap<QString, double> pudlo;
    QString href;
    int placemarki = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"Placemark")
            ++placemarki;
        else if (r.name() == u"href")
            href = r.readElementText();
        else if (QStringList{"north", "south", "east", "west"}.contains(r.name().toString()))
            pudlo.insert(r.name().toString(), r.readElementText().toDouble());
    }
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    QCOMPARE(href, czesci[1].first);
    QCOMPARE(placemarki, 1 + 4 + 3);
    QCOMPARE(pudlo.size(), 4);

    // The box against the sheet's georeference: with pixel centres at whole numbers (the corner
    // pixels' outer edges at -0.5 and W-0.5), each point (and the reference point) lies in the
    // box's linear scale where the georeference puts it, to a tenth of a pixel (a Mercator
    // sheet's rows are not evenly spaced in latitude, by far less than that over 600 pixels).
    const ProjekcjaArkusza projekcja = d.Projekcja();
    const float fi0 = float(NaStopnie(d.WspolN()));
    const float lambda0 = float(NaStopnie(d.WspolE()));
    QList<QPair<float, float>> miejsca{{fi0, lambda0}};
    for (const TPunkt &q : punktyProby().punkty)
        miejsca.append({float(NaStopnie(q.N)), float(NaStopnie(q.E))});
    for (const auto &[fi, lambda] : miejsca) {
        const double x =
            (lambda - pudlo["west"]) / (pudlo["east"] - pudlo["west"]) * rozmiar.width() - 0.5;
        const double y =
            (pudlo["north"] - fi) / (pudlo["north"] - pudlo["south"]) * rozmiar.height() - 0.5;
        const QPointF p = projekcja.NaPiksel(fi, lambda);
        QVERIFY2(
            std::abs(x - p.x()) < 0.1 && std::abs(y - p.y()) < 0.1,
            qPrintable(
                QStringLiteral("(%1, %2) against (%3, %4)").arg(x).arg(y).arg(p.x()).arg(p.y())));
        if (mercator || odniesienie != QPoint(-1, -1))
            continue;
        // A table sheet's markers, placed by the drawing's own arithmetic that cuts positions
        // toward zero: 0 <= box - marker pixel < 1.
        const QPoint piksel = RzutArkusza(fi, lambda, fi0, lambda0, 160000, rozmiar);
        constexpr double e = 1e-3; // the box is written to 9 decimals of a degree
        QVERIFY2(x - piksel.x() > -e && x - piksel.x() < 1 + e && y - piksel.y() > -e &&
                     y - piksel.y() < 1 + e,
                 qPrintable(QStringLiteral("(%1, %2) against the marker at (%3, %4)")
                                .arg(x)
                                .arg(y)
                                .arg(piksel.x())
                                .arg(piksel.y())));
    }
    if (mercator) {
        // The reference pixel's row and column in the box, whatever the scale.
        QVERIFY(std::abs((lambda0 - pudlo["west"]) / (pudlo["east"] - pudlo["west"]) * 1001 - 0.5 -
                         odniesienie.x()) < 0.01);
    } else {
        // A sheet pixel spans 1/s degree of latitude and 1/(0.5825441998908719 s) of longitude.
        QVERIFY(std::abs((pudlo["north"] - pudlo["south"]) - 600.0 / 160000) < 1e-9);
        QVERIFY(std::abs((pudlo["east"] - pudlo["west"]) - 1001.0 / (160000 * 0.5825441998908719)) <
                1e-9);
    }

    // GDAL opens the .kmz: the placemarks and the overlay, whose polygon is the box.
    if (!jest(QStringLiteral("ogrinfo")))
        QSKIP("ogrinfo is not installed (scripts/zaleznosci.sh installs gdal-bin)");
    const Wynik w =
        uruchom(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), plik});
    QVERIFY2(w.kod == 0, qPrintable(w.bledy));
    QCOMPARE(w.wyjscie.count(QLatin1String("OGRFeature(")), placemarki + 1);
    static const QRegularExpression wielokat(QStringLiteral("POLYGON (?:Z )?\\(\\((.*)\\)\\)"));
    const QRegularExpressionMatch m = wielokat.match(w.wyjscie);
    QVERIFY2(m.hasMatch(), qPrintable(w.wyjscie));
    QList<double> x, y;
    for (const QString &wierzcholek : m.captured(1).split(u',')) {
        const QStringList xyz = wierzcholek.split(u' ', Qt::SkipEmptyParts);
        QVERIFY(xyz.size() >= 2);
        x << xyz[0].toDouble();
        y << xyz[1].toDouble();
    }
    QVERIFY(std::abs(*std::min_element(x.begin(), x.end()) - pudlo["west"]) < 1e-9);
    QVERIFY(std::abs(*std::max_element(x.begin(), x.end()) - pudlo["east"]) < 1e-9);
    QVERIFY(std::abs(*std::min_element(y.begin(), y.end()) - pudlo["south"]) < 1e-9);
    QVERIFY(std::abs(*std::max_element(y.begin(), y.end()) - pudlo["north"]) < 1e-9);
}

// Without a cropped sheet (or without a scale) there is nothing to lay on the map: said, and
// nothing written.
void TestEksportPunktow::kmzBezArkusza() {
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    d.Punkty().DodajPunkt(wyliczony(10, 100, {}));
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("p.kmz"));
    QVERIFY_THROWS_EXCEPTION(OrvelloBlad, EksportujPunkty(d, ZnacznikiArkusza{}, plik));
    QImage arkusz(100, 80, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    d.UstawArkusz(2, arkusz);
    d.UstawZoom(5); // no row in the scale table
    try {
        EksportujPunkty(d, ZnacznikiArkusza{}, plik);
        QFAIL("a sheet without a scale was laid on the map");
    } catch (const OrvelloBlad &b) {
        QVERIFY2(b.komunikat().contains(QLatin1String("skali")), qPrintable(b.komunikat()));
    }
    QCOMPARE(wszystkiePliki(dir.path()), QStringList());
    // The other formats need no sheet.
    EksportujPunkty(d, ZnacznikiArkusza{}, dir.filePath(QStringLiteral("p.kml")));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("p.kml"))));
}

void TestEksportPunktow::dlugoscZaZmianaDaty_data() {
    QTest::addColumn<QString>("format");
    for (const char *format : {"gpx", "kml", "geojson", "csv"})
        QTest::newRow(format) << format;
}

// Every longitude is written as the same meridian in −180 ≤ λ < 180, whatever the stored one;
// one already in that range is written as it was.
void TestEksportPunktow::dlugoscZaZmianaDaty() {
    QFETCH(QString, format);
    const PunktyEksportu p = punktyZaZmianaDaty();
    const QString tresc = QString::fromUtf8(trescFormatu(format, p));
    // The longitudes as the format holds them, in the order of the points.
    QStringList dlugosci;
    if (format == u"gpx") {
        for (const Oczekiwany &o : punktyGPX(tresc))
            dlugosci << o.dlugosc;
    } else {
        static const QRegularExpression kml(
            QStringLiteral("<name>P\\d+</name>.*?<coordinates>([^,<]*),"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression geojson(QStringLiteral("\"coordinates\": \\[([^,]*),"));
        static const QRegularExpression csv(QStringLiteral("^P\\d+,[^,]*,([^,]*),"),
                                            QRegularExpression::MultilineOption);
        const QRegularExpression &wzor = format == u"kml"       ? kml
                                         : format == u"geojson" ? geojson
                                                                : csv;
        for (auto i = wzor.globalMatch(tresc); i.hasNext();)
            dlugosci << i.next().captured(1);
    }
    QCOMPARE(dlugosci.size(), p.punkty.size());
    for (qsizetype k = 0; k < dlugosci.size(); ++k) {
        bool ok = false;
        const double lambda = dlugosci[k].toDouble(&ok);
        const double zapisana = NaStopnie(p.punkty[k].E);
        QVERIFY2(ok && lambda >= -180 && lambda < 180, qPrintable(dlugosci[k]));
        // A whole number of turns away from the stored one, within the single precision the
        // degrees are written in.
        const double obroty = (zapisana - lambda) / 360;
        QVERIFY2(std::abs(obroty - std::round(obroty)) * 360 < 2e-5, qPrintable(dlugosci[k]));
        if (zapisana >= -180 && zapisana < 180)
            QCOMPARE(dlugosci[k], okno(p.punkty[k].E));
    }
    QCOMPARE(dlugosci.value(1), QStringLiteral("-180.0000000"));
}

void TestEksportPunktow::szerokoscZaBiegunem_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<PunktyEksportu>("punkty");
    QTest::addColumn<QString>("powod"); // empty: written
    // punktySiatki's third point lies at 95° N, from a damaged file.
    for (const char *nazwa : {"p.gpx", "p.kml", "p.kmz", "p.geojson", "p.csv"})
        QTest::addRow("point beyond the pole, %s", nazwa)
            << nazwa << punktySiatki() << "punkt P3 leży na szerokości 95.0000000°";
    PunktyEksportu poludnie = punktyProby();
    poludnie.punkty[1].N = {-91, 30, 0.0f};
    QTest::newRow("beyond the south pole")
        << "p.csv" << poludnie << "punkt P2 leży na szerokości -90.5000000°";
    PunktyEksportu odniesienie = punktyProby();
    odniesienie.OdniesienieN = {91, 0, 0.0f};
    QTest::newRow("reference point beyond the pole, kml")
        << "p.kml" << odniesienie << "punkt referencyjny leży na szerokości 91.0000000°";
    // Only the KML formats hold the reference point.
    QTest::newRow("reference point beyond the pole, gpx") << "p.gpx" << odniesienie << "";
    PunktyEksportu biegun = punktyProby();
    biegun.punkty[0].N = {90, 0, 0.0f};
    biegun.punkty[1].N = {-90, 0, 0.0f};
    QTest::newRow("on both poles") << "p.geojson" << biegun << "";
    // As single precision writes it: on the pole.
    biegun.punkty[1].N = {-91, 59, 59.99f};
    QTest::newRow("a hair beyond the south pole") << "p.gpx" << biegun << "";
}

// A latitude no place on the Earth has is never written: the export says which point has it, in
// the user's words, and leaves no file.
void TestEksportPunktow::szerokoscZaBiegunem() {
    QFETCH(QString, nazwa);
    QFETCH(PunktyEksportu, punkty);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    const QString komunikat = powodOdmowy(punkty, dir.filePath(nazwa), nakladkaProby());
    if (powod.isEmpty()) {
        QCOMPARE(komunikat, QString());
        QCOMPARE(wszystkiePliki(dir.path()), QStringList{nazwa});
        return;
    }
    QVERIFY2(komunikat.startsWith(powod), qPrintable(komunikat));
    QVERIFY2(komunikat.contains(QStringLiteral("od −90° do 90°")), qPrintable(komunikat));
    QCOMPARE(wszystkiePliki(dir.path()), QStringList());
}

void TestEksportPunktow::nieudanyZapis_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("zablokowany"); // the folder is read-only
    QTest::addColumn<QString>("powod");
    for (const char *nazwa : {"p.gpx", "p.kml", "p.kmz", "p.geojson", "p.csv"})
        QTest::addRow("read-only folder, %s", nazwa) << nazwa << true << "nie można zapisać";
    QTest::newRow("missing folder") << "brak/p.gpx" << false << "folder nie istnieje";
    QTest::newRow("other extension") << "p.txt" << false << ".gpx, .kml, .kmz, .geojson lub .csv";
}

// A write that cannot be done says why and leaves nothing in the folder.
void TestEksportPunktow::nieudanyZapis() {
    QFETCH(QString, nazwa);
    QFETCH(bool, zablokowany);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cel"));
    QVERIFY(QDir().mkpath(folder));
    if (zablokowany && !zablokujFolder(folder, true))
        QSKIP("this file system cannot keep root from writing into a folder");
    const QString komunikat =
        powodOdmowy(punktyProby(), QDir(folder).filePath(nazwa), nakladkaProby());
    const QStringList zostalo = wszystkiePliki(folder);
    if (zablokowany)
        QVERIFY(zablokujFolder(folder, false));
    QVERIFY2(komunikat.contains(powod), qPrintable(komunikat));
    QCOMPARE(zostalo, QStringList());
}

// A disk that fills up halfway through: no file is left, not even a part of one.
void TestEksportPunktow::zapisPrzerwany() {
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("p.kmz"));
    const NakladkaArkusza n = nakladkaProby();
    const WynikDziecka w = ZapiszWDziecku(100, [&]() -> QString {
        try {
            ZapiszPunkty(punktyProby(), plik, &n);
        } catch (const OrvelloBlad &b) {
            return b.komunikat();
        }
        return {};
    });
    QCOMPARE(w.kod, 1);
    QVERIFY2(w.komunikat.contains(QStringLiteral("nie można zapisać")), qPrintable(w.komunikat));
    QCOMPARE(wszystkiePliki(dir.path()), QStringList());
}

QTEST_MAIN(TestEksportPunktow)
#include "tst_eksportpunktow.moc"
