#include "dzieckozlimitem.h"
#include "geo/geodezja.h"
#include "kaflesyntetyczne.h"
#include "map/projekcjaarkusza.h"
#include "map/uslugamapowa.h"
#include "mercatorwzorcowy.h"
#include "output/eksportobrazu.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "sheet/etapyarkusza.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class TestEksportObrazu : public QObject {
    Q_OBJECT
private slots:
    void nazwy_data();
    void nazwy();
    void zapis_data();
    void zapis();
    void nieudanyZapisNieZostawiaPliku();
    void zestawWszystkoAlboNic_data();
    void zestawWszystkoAlboNic();
    void bezOdwzorowaniaDawnePlikiZostaja_data();
    void bezOdwzorowaniaDawnePlikiZostaja();
    void filtry_data();
    void filtry();
    void png_data();
    void png();
    void arkuszZKafliWGis_data();
    void arkuszZKafliWGis();
};

namespace {

// The PNG chunk `typ` of `plik`: its data, empty when there is none.
QByteArray fragmentPng(const QByteArray &plik, const char *typ) {
    // Chunks start after the 8-byte signature, each with 4 bytes of length, 4 of type, the data
    // and a 4-byte CRC. An IHDR with 13 data bytes at 8 thus puts the next chunk at 8 + 12 + 13 =
    // 33. The bound keeps the length and type reads inside the file.
    for (qsizetype i = 8; i + 12 <= plik.size();) {
        const quint32 n = qFromBigEndian<quint32>(plik.constData() + i);
        if (plik.mid(i + 4, 4) == typ)
            return plik.mid(i + 8, n);
        i += 12 + qsizetype(n);
    }
    return {};
}

// What an export leaves in a folder: every entry, hidden ones included, with its content
// ("<folder>" for a folder).
QMap<QString, QByteArray> zawartosc(const QString &folder) {
    QMap<QString, QByteArray> z;
    const QDir d(folder);
    for (const QFileInfo &f :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        z.insert(f.fileName(), f.isDir() ? QByteArray("<folder>") : czytajPlik(f.filePath()));
    return z;
}

// A one-pixel sheet: its PNG is far smaller than its GDAL side file.
QImage malyArkusz() {
    QImage arkusz(1, 1, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    return arkusz;
}

const ProjekcjaArkusza kTabela = ProjekcjaArkusza::Tabela(52, 20, 160000, QPoint(0, 0));

} // namespace

void TestEksportObrazu::nazwy_data() {
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QString>("rozszerzenie");
    QTest::addColumn<QString>("proponowana");
    QTest::newRow("project beside") << "/pomiary/Stacja.velm"
                                    << ".jpg"
                                    << "/pomiary/Stacja_Export.jpg";
    QTest::newRow("new document") << "Nowy"
                                  << ".png"
                                  << "Nowy_Export.png";
    // Cutting at the last dot of the whole path would give "/a_Export.jpg" here; only a dot after
    // the last slash may count.
    QTest::newRow("dot in a folder name") << "/a.b/Stacja"
                                          << ".jpg"
                                          << "/a.b/Stacja_Export.jpg";
}

void TestEksportObrazu::nazwy() {
    QFETCH(QString, projekt);
    QFETCH(QString, rozszerzenie);
    QTEST(NazwaEksportu(projekt, rozszerzenie), "proponowana");
}

void TestEksportObrazu::zapis_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QByteArray>("format"); // empty: nothing written
    QTest::newRow("jpg") << "mapa.jpg" << QByteArray("jpeg");
    QTest::newRow("upper-case JPEG") << "MAPA.JPEG" << QByteArray("jpeg");
    QTest::newRow("png") << "mapa.png" << QByteArray("png");
    QTest::newRow("bmp writes nothing") << "mapa.bmp" << QByteArray();
    QTest::newRow("no extension writes nothing") << "mapa" << QByteArray();
}

void TestEksportObrazu::zapis() {
    QFETCH(QString, nazwa);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString plik = dir.filePath(nazwa);
    QImage arkusz(123, 45, QImage::Format_ARGB32_Premultiplied);
    arkusz.fill(qRgb(200, 30, 40));
    // Stays true unless the save throws, since an exception is how a refused format is reported.
    bool zapisany = true;
    try {
        ZapiszObrazArkusza(arkusz, plik);
    } catch (const OrvelloBlad &b) {
        zapisany = false;
        QVERIFY(b.komunikat().contains(plik));
    }
    QCOMPARE(zapisany, !format.isEmpty());
    QCOMPARE(QFile::exists(plik), !format.isEmpty());
    // Also catches a file written under a name other than the requested one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), format.isEmpty() ? 0 : 1);
    if (format.isEmpty())
        return;
    QImageReader czytnik(plik);
    QCOMPARE(czytnik.format(), format);
    const QImage odczyt = czytnik.read();
    QCOMPARE(odczyt.size(), arkusz.size());
    const QRgb c = odczyt.pixel(60, 20);
    // JPEG is lossy, so red may come back as 193 to 207; PNG rows share this tolerance.
    QVERIFY(qAbs(qRed(c) - 200) < 8 && qAbs(qGreen(c) - 30) < 8 && qAbs(qBlue(c) - 40) < 8);
}

void TestEksportObrazu::nieudanyZapisNieZostawiaPliku() {
    QTemporaryDir dir;
    // The subfolder is never created, so the write fails although the extension is a supported
    // one.
    const QString plik = dir.filePath("brak/mapa.png");
    QImage arkusz(10, 10, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    QVERIFY_THROWS_EXCEPTION(OrvelloBlad, ZapiszObrazArkusza(arkusz, plik));
    QVERIFY(!QFile::exists(plik));
}

// A picture, its world file and its side file replaced as one: one of them that cannot be written
// leaves all three as they were (or absent, as they were) and no temporary file behind.
void TestEksportObrazu::zestawWszystkoAlboNic_data() {
    QTest::addColumn<bool>("dawne");      // an earlier export's three files are there
    QTest::addColumn<QString>("usterka"); // tylko: read-only world file; folder: the side file's
                                          // name is a folder; dysk: the disk fills up
    QTest::addColumn<QString>("powod");
    QTest::newRow("read-only world file") << true << "tylko"
                                          << "plik jest tylko do odczytu";
    QTest::newRow("folder for the side file") << true << "folder"
                                              << "to jest folder";
    QTest::newRow("folder for the side file, first export") << false << "folder"
                                                            << "to jest folder";
    QTest::newRow("disk full at the side file") << true << "dysk"
                                                << "rozmiar";
    QTest::newRow("disk full at the side file, first export") << false << "dysk"
                                                              << "rozmiar";
}

void TestEksportObrazu::zestawWszystkoAlboNic() {
    QFETCH(bool, dawne);
    QFETCH(QString, usterka);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.png"));
    const QString world = SciezkaPlikuWorld(plik);
    const QString aux = plik + QStringLiteral(".aux.xml");
    if (dawne) {
        QVERIFY(zapiszPlik(plik, "dawny obraz"));
        QVERIFY(zapiszPlik(world, "dawny world"));
        if (usterka != QLatin1String("folder"))
            QVERIFY(zapiszPlik(aux, "dawny aux"));
    }
    if (usterka == QLatin1String("tylko"))
        QVERIFY(QFile::setPermissions(world, QFileDevice::ReadOwner));
    if (usterka == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(aux).fileName()));
    const QMap<QString, QByteArray> przed = zawartosc(dir.path());

    const auto eksport = [&] {
        try {
            ZapiszObrazZGeoreferencja(malyArkusz(), kTabela, plik);
            return QString();
        } catch (const OrvelloBlad &b) {
            return b.komunikat();
        }
    };
    // The side file is the largest of the three: a size limit between fails it alone, after the
    // picture and the world file were written.
    const QString komunikat =
        usterka == QLatin1String("dysk")
            ? ZapiszWDziecku(TekstPlikuAux(kTabela).size() - 1, eksport).komunikat
            : eksport();
    QVERIFY2(komunikat.contains(powod), qPrintable(komunikat));
    QCOMPARE(zawartosc(dir.path()), przed);
}

// A sheet that places nothing is written alone; side files of an earlier export are the user's,
// kept (read-only or not) and named in the note.
void TestEksportObrazu::bezOdwzorowaniaDawnePlikiZostaja_data() {
    QTest::addColumn<bool>("tylkoDoOdczytu");
    QTest::newRow("writable") << false;
    QTest::newRow("read-only") << true;
}

void TestEksportObrazu::bezOdwzorowaniaDawnePlikiZostaja() {
    QFETCH(bool, tylkoDoOdczytu);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.jpg"));
    const QString world = SciezkaPlikuWorld(plik);
    const QString aux = plik + QStringLiteral(".aux.xml");
    QVERIFY(zapiszPlik(world, "dawny world"));
    QVERIFY(zapiszPlik(aux, "dawny aux"));
    if (tylkoDoOdczytu)
        QVERIFY(QFile::setPermissions(world, QFileDevice::ReadOwner));
    const QString uwaga =
        ZapiszObrazZGeoreferencja(malyArkusz(), ProjekcjaArkusza::Tabela(52, 20, 0, {}), plik);
    QCOMPARE(QImage(plik).size(), QSize(1, 1));
    QCOMPARE(czytajPlik(world), QByteArray("dawny world"));
    QCOMPARE(czytajPlik(aux), QByteArray("dawny aux"));
    QVERIFY2(uwaga.contains(QDir::toNativeSeparators(world)) &&
                 uwaga.contains(QDir::toNativeSeparators(aux)),
             qPrintable(uwaga));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    // Nothing to say when there is nothing left from before.
    QVERIFY(QFile::remove(world));
    QVERIFY(QFile::remove(aux));
    QCOMPARE(ZapiszObrazZGeoreferencja(malyArkusz(), ProjekcjaArkusza::Tabela(52, 20, 0, {}), plik),
             QString());
}

void TestEksportObrazu::filtry_data() {
    QTest::addColumn<QString>("zapamietane");
    // Index into the filter list of filtry(): 0 JPG, 1 PNG. An unknown extension expects 0, not
    // the all-files entry at 2.
    QTest::addColumn<int>("wybrany");
    QTest::newRow("first export") << ".jpg" << 0;
    QTest::newRow("jpeg") << ".jpeg" << 0;
    QTest::newRow("png") << ".png" << 1;
    QTest::newRow("PNG from a hand-edited file") << ".PNG" << 1;
    QTest::newRow("something else") << ".bmp" << 0;
}

// The file types keep their order whatever was used last; the remembered one is preselected.
void TestEksportObrazu::filtry() {
    QFETCH(QString, zapamietane);
    QFETCH(int, wybrany);
    const FiltryObrazu f = FiltryZapisuObrazu(zapamietane);
    const QStringList kolejnosc{QStringLiteral("Pliki JPG (*.jpg *.jpeg)"),
                                QStringLiteral("Pliki PNG (*.png)"),
                                QStringLiteral("Wszystkie pliki (*)")};
    QCOMPARE(f.filtry, kolejnosc);
    QCOMPARE(f.wybrany, kolejnosc[wybrany]);
    QCOMPARE(f.razem(), kolejnosc.join(QStringLiteral(";;")));
}

void TestEksportObrazu::png_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("przezroczysty"); // one pixel shows through
    QTest::addColumn<int>("typKolorow");     // of the PNG header: 2 RGB, 6 RGB with alpha
    // An alpha-capable format alone must not give type 6; the pixels decide.
    QTest::newRow("drawn sheet, opaque") << int(QImage::Format_ARGB32_Premultiplied) << false << 2;
    QTest::newRow("ARGB, opaque") << int(QImage::Format_ARGB32) << false << 2;
    QTest::newRow("RGB") << int(QImage::Format_RGB32) << false << 2;
    QTest::newRow("a transparent pixel") << int(QImage::Format_ARGB32) << true << 6;
}

// An opaque sheet is written as RGB, at compression level 7 (zlib says 7 to 9 in its header).
void TestEksportObrazu::png() {
    QFETCH(int, format);
    QFETCH(bool, przezroczysty);
    QFETCH(int, typKolorow);
    QTemporaryDir dir;
    const QString plik = dir.filePath("mapa.png");
    QImage arkusz(200, 100, QImage::Format(format));
    arkusz.fill(qRgb(200, 30, 40));
    // Draws a sloping line, two columns to a row: x = 199 lands on row 99, the last one.
    for (int x = 0; x < 200; ++x)
        arkusz.setPixel(x, x / 2, qRgb(x, 255 - x, 7));
    if (przezroczysty)
        arkusz.setPixel(5, 5, qRgba(0, 0, 0, 0));
    ZapiszObrazArkusza(arkusz, plik);
    const QByteArray dane = czytajPlik(plik);
    const QByteArray ihdr = fragmentPng(dane, "IHDR");
    // Guards the read of byte 9, the colour type, which follows width, height and bit depth.
    QCOMPARE(ihdr.size(), 13);
    QCOMPARE(int(quint8(ihdr[9])), typKolorow);
    const QByteArray idat = fragmentPng(dane, "IDAT");
    QVERIFY(idat.size() > 2);
    // The cast matters where char is signed: 0xDA gives 3 as unsigned, but a negative number
    // otherwise.
    QCOMPARE(quint8(idat[1]) >> 6, 3); // FLEVEL: levels 7 to 9; the default 6 says 2
    const QImage odczyt(plik);
    QCOMPARE(odczyt.hasAlphaChannel(), przezroczysty);
    QCOMPARE(odczyt.size(), arkusz.size());
    // One background pixel and two on the line, (60, 30) being (60, 195, 7); PNG is lossless, so
    // they must match exactly.
    for (const QPoint p : {QPoint(60, 20), QPoint(60, 30), QPoint(199, 99)})
        QCOMPARE(odczyt.pixel(p), arkusz.pixel(p));
}

// A sheet made from tiles, cropped and written with its world file: the world file (read here and
// by GDAL's gdaltransform, where installed) puts the reference pixel's centre on the reference
// point's EPSG:3857 metres (cs2cs's, kept as data), and the picture shows that very point there,
// read back by the tiles' colours here and through gdallocationinfo at those metres.
void TestEksportObrazu::arkuszZKafliWGis_data() {
    QTest::addColumn<double>("fi");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<QSize>("arkusz");
    QTest::addColumn<QMargins>("marginesy");
    QTest::addColumn<QPoint>("odniesienie"); // the reference pixel of the cropped sheet
    QTest::newRow("52 N 20 E z17") << 52.0 << 20.0 << 17 << 256 << QSize(1000, 800)
                                   << QMargins(30, 20, 10, 40) << QPoint(470, 380);
    QTest::newRow("49 N 22.5 E z17, tile edge")
        << 49.0 << 22.5 << 17 << 256 << QSize(512, 256) << QMargins(5, 7, 3, 2) << QPoint(251, 121);
    QTest::newRow("52.23 N 21.01 E z17, 512 tiles")
        << 52.23 << 21.01 << 17 << 512 << QSize(777, 333) << QMargins(100, 50, 20, 10)
        << QPoint(288, 116);
    QTest::newRow("33.9 S 151.2 E z12") << -33.9 << 151.2 << 12 << 256 << QSize(640, 480)
                                        << QMargins(40, 40, 40, 40) << QPoint(280, 200);
}

void TestEksportObrazu::arkuszZKafliWGis() {
    QFETCH(double, fi);
    QFETCH(double, lambda);
    QFETCH(int, zoom);
    QFETCH(int, kafel);
    QFETCH(QSize, arkusz);
    QFETCH(QMargins, marginesy);
    QFETCH(QPoint, odniesienie);
    const auto wzorzec = PunktWzorcowyArkusza(fi, lambda, kafel, zoom);
    QVERIFY(wzorzec);
    const QPointF metry = wzorzec->Metry;
    const double W = wzorzec->W;
    const double m = wzorzec->MetryNaPiksel;
    const QPoint srodek(int(std::floor(wzorzec->Swiat.x())), int(std::floor(wzorzec->Swiat.y())));

    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    // Degrees, minutes and seconds to the nearest hundredth, as a typed position is kept.
    const auto wspolrzedna = [](double stopnie) {
        const double st = std::floor(stopnie);
        const double setne = std::round((stopnie - st) * 360000.0);
        return TWspolrzedna{qint32(st), qint32(setne / 6000.0),
                            float(std::fmod(setne, 6000.0) / 100.0)};
    };
    d.UstawWspolrzedne(wspolrzedna(fi), wspolrzedna(lambda));
    QVERIFY(qAbs(NaStopnie(d.WspolN()) - fi) < 1e-9 && qAbs(NaStopnie(d.WspolE()) - lambda) < 1e-9);
    const PlanArkusza plan =
        ZaplanujArkusz(NaStopnie(d.WspolN()), NaStopnie(d.WspolE()), zoom, kafel, arkusz);
    QList<QImage> kafle;
    for (const Kafel &t : plan.Kafle)
        kafle << KafelRampy(t.X, t.Y, kafel, srodek);
    QVERIFY(PrzyjmijArkuszUslugi(d, ZlozArkusz(plan, kafle, QString()), kafel, zoom));
    QVERIFY(Przytnij(d, marginesy));
    const ProjekcjaArkusza projekcja = d.Projekcja();
    QCOMPARE(projekcja.Odniesienie(), odniesienie);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("arkusz.png"));
    QCOMPARE(ZapiszObrazZGeoreferencja(d.ObrazArkusza(), projekcja, plik), QString());

    const auto blisko = [m](QPointF a, QPointF b) {
        return qAbs(a.x() - b.x()) < 0.05 * m && qAbs(a.y() - b.y()) < 0.05 * m;
    };
    const auto tekst = [](QPointF a) {
        return QStringLiteral("%1, %2").arg(a.x(), 0, 'f', 3).arg(a.y(), 0, 'f', 3);
    };
    // The world file: the centre of pixel (i, j) is (C + A·i, F + E·j).
    const QList<QByteArray> world = czytajPlik(SciezkaPlikuWorld(plik)).trimmed().split('\n');
    QCOMPARE(world.size(), 6);
    const QPointF zWorld(world[4].toDouble() + world[0].toDouble() * odniesienie.x(),
                         world[5].toDouble() + world[3].toDouble() * odniesienie.y());
    QVERIFY2(blisko(zWorld, metry), qPrintable(tekst(zWorld)));
    // What the picture shows there, in metres.
    const QImage odczyt(plik);
    const auto naMetry = [W, m](QPointF piksel) {
        return QPointF(piksel.x() * m - W / 2 * m, W / 2 * m - piksel.y() * m);
    };
    const QPointF pokazane = naMetry(PolozenieZRampy(odczyt.pixel(odniesienie), srodek));
    QVERIFY2(blisko(pokazane, metry), qPrintable(tekst(pokazane)));

    // GDAL's pixel coordinates have the upper-left corner at 0: the reference pixel's centre is
    // half a pixel on.
    if (QStandardPaths::findExecutable(QStringLiteral("gdaltransform")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gdallocationinfo")).isEmpty())
        QSKIP("gdal-bin is not installed (scripts/zaleznosci.sh installs it)");
    const auto transform = poleNarzedzia(
        QStringLiteral("gdaltransform"), {plik},
        QStringLiteral("%1 %2\n").arg(odniesienie.x() + 0.5).arg(odniesienie.y() + 0.5).toUtf8());
    QVERIFY(!transform.isEmpty() && transform.first().size() >= 2);
    const QPointF zGdal(transform.first()[0].toDouble(), transform.first()[1].toDouble());
    QVERIFY2(blisko(zGdal, metry), qPrintable(tekst(zGdal)));
    const auto polozenie =
        poleNarzedzia(QStringLiteral("gdallocationinfo"),
                      {QStringLiteral("-geoloc"), plik, QString::number(metry.x(), 'f', 6),
                       QString::number(metry.y(), 'f', 6)},
                      {});
    QList<int> wartosci;
    QByteArray miejsce;
    for (const QList<QByteArray> &w : polozenie) {
        if (w.size() >= 2 && w[0] == "Location:")
            miejsce = w[1];
        if (w.size() >= 2 && w[0] == "Value:")
            wartosci << w[1].toInt();
    }
    QCOMPARE(miejsce,
             QStringLiteral("(%1P,%2L)").arg(odniesienie.x()).arg(odniesienie.y()).toUtf8());
    QVERIFY(wartosci.size() >= 2);
    const QPointF zPolozenia = naMetry(PolozenieZRampy(qRgb(wartosci[0], wartosci[1], 0), srodek));
    QVERIFY2(blisko(zPolozenia, metry), qPrintable(tekst(zPolozenia)));
}

QTEST_MAIN(TestEksportObrazu)
#include "tst_eksportobrazu.moc"
