#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/inifile.h"
#include "shell/kodowanie.h"

#include "dzieckozlimitem.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// These files belong to the test data, so a test that saves must work on a copy in m_dir, as
// plikWindows() does.
QString fixture(const char *nazwa) {
    return QStringLiteral(ORVELLO_TEST_DATA "/projekty/") + nazwa;
}

// A sheet with something on it, so that a picture that comes back different shows.
QImage arkusz(int w = 64, int h = 48) {
    QImage obraz(w, h, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.setPen(Qt::red);
    p.drawLine(0, 0, w - 1, h - 1);
    p.fillRect(3, 5, 7, 4, Qt::blue);
    return obraz;
}

// Encodes with Qt's own writer, not with the project's encoder, so the tests that use it give the
// reader a PNG from another source.
QByteArray png(const QImage &obraz) {
    QByteArray b;
    QBuffer bufor(&b);
    bufor.open(QIODevice::WriteOnly);
    obraz.save(&bufor, "PNG");
    return b;
}

// The checksum PNG uses, worked out bit by bit. A wrong value here would make the forged header
// below fail for its checksum instead of its size.
quint32 crc32(QByteArrayView dane) {
    quint32 c = 0xFFFFFFFFu;
    for (char ch : dane) {
        c ^= uchar(ch);
        // The mask 0u - (c & 1u) is all ones when the lowest bit is set and 0 otherwise. The
        // polynomial is therefore mixed in only when a 1 is shifted out, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG whose header claims the given size, with a valid checksum and no picture data.
QByteArray naglowekPNG(quint32 szer, quint32 wys) {
    // PNG stores its numbers with the highest byte first: 100000, or 0x000186A0, becomes 00 01 86
    // A0.
    auto be = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    // The five bytes are depth 8, colour type 2 (RGB) and zeros for compression, filter and
    // interlace. Their length is given because a literal with zeros in it would otherwise end at
    // the first one.
    const QByteArray ihdr = "IHDR" + be(szer) + be(wys) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // 13 is the length of the data alone: 4 for the width, 4 for the height and 5 for the rest.
    // The checksum also covers the name IHDR but not the length.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + be(13) + ihdr + be(crc32(ihdr));
}

// The text goes through code page 1250 for the degree signs. Section Mapa comes last and mapa is
// appended as given, so each of its lines must bring its own CR LF, and a caller can append
// further sections.
QByteArray projektZObrazem(const QByteArray &mapa, int etap = 2) {
    return cp1250("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\nZoom=17\r\nEtap=") +
           QByteArray::number(etap) + "\r\nPunktow=0\r\n[Mapa]\r\n" + mapa;
}

// Picture sections that hold no picture data: each reads as a missing section.
void tabelaBezDanychObrazu() {
    QTest::addColumn<QByteArray>("mapa");
    QTest::newRow("empty section") << QByteArray();
    QTest::newRow("empty PNG1") << QByteArray("PNG1=\r\n");
    QTest::newRow("PNG1 of blanks") << QByteArray("PNG1=   \r\n");
    QTest::newRow("empty PNG1 and PNG2") << QByteArray("PNG1=\r\nPNG2=\r\n");
}

// Something like a captured map of 4000 x 3000: a light background, blocks, streets and labels'
// noise; a PNG of about 6 MB.
QImage mapa() {
    // The generator has a fixed seed, so runs of the same build get the same picture. Its size and
    // detail keep the encoder busy long enough for the tests that need a save in progress.
    QImage obraz(4000, 3000, QImage::Format_RGB32);
    obraz.fill(QColor(242, 239, 233));
    QPainter p(&obraz);
    QRandomGenerator los(42);
    for (int i = 0; i < 6000; ++i)
        p.fillRect(los.bounded(4000), los.bounded(3000), los.bounded(8, 120), los.bounded(8, 90),
                   QColor(200 + los.bounded(40), 200 + los.bounded(40), 190 + los.bounded(50)));
    for (int i = 0; i < 3000; ++i) {
        p.setPen(QPen(QColor(255, 255, 255 - los.bounded(60)), los.bounded(1, 9)));
        p.drawLine(los.bounded(4000), los.bounded(3000), los.bounded(4000), los.bounded(3000));
    }
    // Painting has to end before setPixel() writes to the same image directly.
    p.end();
    // Single dark dots break up the flat areas, which makes the picture harder to compress than
    // blocks and lines alone.
    for (int i = 0; i < 200000; ++i)
        obraz.setPixel(los.bounded(4000), los.bounded(3000), qRgb(80, 80, 90));
    return obraz;
}

// Every field filled with `tekst` and its field's key, so that a field read into another shows.
DaneObiektu wszystkiePola(const QString &tekst) {
    DaneObiektu o;
    for (const PoleObiektu &p : PolaObiektu())
        o.*p.Pole = QLatin1String(p.Klucz) + u' ' + tekst;
    return o;
}

} // namespace

Q_DECLARE_METATYPE(DaneObiektu)

class TestProjekt : public QObject {
    Q_OBJECT
private slots:
    void init();
    void nowyDokumentNaEtapie0();
    void obiegNaEtapie2();
    void etap0ZachowujeStaryObraz();
    void kawalkiObrazu_data();
    void kawalkiObrazu();
    void obrazObokProjektu_data();
    void obrazObokProjektu();
    void brakObrazu_data();
    void brakObrazu();
    void plikWindows();
    void opisZeSrednikiem();
    void nieudanyZapisZostawiaPlik_data();
    void nieudanyZapisZostawiaPlik();
    void zleDane_data();
    void zleDane();
    void katalogZamiastPliku();
    void nieProjekt_data();
    void nieProjekt();
    void plikZaDuzy_data();
    void plikZaDuzy();
    void obieg48Mpx();
    void zaDuzyObrazNieZapisany();
    void ogromnyProjekt();
    void sciezkaWzgledna();
    void etapySpozaZakresu_data();
    void etapySpozaZakresu();
    void zapisBezZmianTeSameBajty();
    void zapisNieWstrzymujeOkna_data();
    void zapisNieWstrzymujeOkna();
    void zmianaWTrakcieZapisu();
    void opisArkusza_data();
    void opisArkusza();
    void opisArkuszaObieg();
    void geodezjaProjektu_data();
    void geodezjaProjektu();
    void geodezjaProjektuObieg();
    void obiektProjektu_data();
    void obiektProjektu();
    void obiektWyczyszczony();
    void obiektZUstawien();

private:
    // Made once for all tests and removed with the object at the end. Tests use different file
    // names, because a leftover may change a result: a PNG beside a project is taken as its
    // picture.
    QTemporaryDir m_dir;
    // Declared before m_dok, which is built from it. Members are destroyed in reverse order, so
    // the document goes first.
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
};

// Qt Test calls this before each test function and again before each data row, so no settings or
// document state pass from one row to the next. Files in m_dir do.
void TestProjekt::init() {
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
}

void TestProjekt::nowyDokumentNaEtapie0() {
    const QString plik = m_dir.filePath("nowy.velm");
    // Marks the document as changed first, so that the cleared mark after the save is the work of
    // the save.
    m_dok->OznaczZmiany();
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    QVERIFY(!m_dok->Zmiany());
    QCOMPARE(m_dok->NazwaPliku(), plik);
    // Compares all the bytes, which also proves that a stage 0 project gets no Mapa section and no
    // keys describing a sheet.
    QCOMPARE(czytajPlik(plik),
             Kodowanie::naCp1250(
                 QStringLiteral("[Dane]\r\nMapaURL=\r\nWzorURL=%1\r\nWspolN=52°0'0.00\"\r\n"
                                "WspolE=20°0'0.00\"\r\nZoom=17\r\nEtap=0\r\nPunktow=0\r\n")
                     .arg(m_konf->Opcje.DefMapaURL)));
}

void TestProjekt::obiegNaEtapie2() {
    const QString plik = m_dir.filePath("etap2.velm");
    Dokument &d = *m_dok;
    d.UstawWspolrzedne({51, 30, 15.5f}, {19, 5, 0.25f});
    d.UstawZoom(18);
    d.UstawMapaURL(QStringLiteral("https://mapa/@51.5,19.1"));
    d.UstawArkusz(2, arkusz(300, 200));
    ModelPunktow &m = d.Punkty();
    m.DodajPunkt({90, 250, {}, {}, QStringLiteral("Łąka"), QStringLiteral("W")});
    m.DodajPunkt({45, 0, {51, 30, 20.0f}, {19, 5, 3.5f}, QStringLiteral("Słup"), "R"});
    m.UsunNiekompletne();
    QCOMPARE(m.TypPunktu(1), QStringLiteral("W"));
    m.PrzeliczWiersz(1);
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());

    Dokument odczytany(*m_konf);
    const WynikOdczytu w = WczytajProjekt(odczytany, plik);
    QVERIFY(w.bledy.isEmpty());
    QVERIFY(w.wczytany);
    QCOMPARE(odczytany.WspolN(), d.WspolN());
    QCOMPARE(odczytany.WspolE(), d.WspolE());
    QCOMPARE(odczytany.Zoom(), 18);
    QCOMPARE(odczytany.Precyzja(), 7);
    QCOMPARE(odczytany.MapaURL(), d.MapaURL());
    QCOMPARE(odczytany.Etap(), 2);
    QCOMPARE(odczytany.ObrazArkusza().convertToFormat(QImage::Format_RGB32),
             d.ObrazArkusza().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(odczytany.Punkty().LiczbaPunktow(), 2);
    for (int w = 0; w < 2; ++w)
        QCOMPARE(odczytany.Punkty().WierszDoPunktu(w), d.Punkty().WierszDoPunktu(w));
    QVERIFY(!odczytany.Zmiany());
}

void TestProjekt::etap0ZachowujeStaryObraz() {
    const QString plik = m_dir.filePath("stary.velm");
    // The file on disk is at stage 2 with a picture key and a section the program does not know.
    // The save at stage 0 below must work into this file instead of replacing its whole content.
    QVERIFY(zapiszPlik(plik, projektZObrazem("PNG1=00\r\n") + "[Inne]\r\nx=1\r\n"));
    m_dok->UstawArkusz(0, m_dok->ObrazArkusza());
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    const IniFile ini(plik);
    QCOMPARE(ini.czytajTekst("Mapa", "PNG1"), QStringLiteral("00"));
    QCOMPARE(ini.czytajTekst("Inne", "x"), QStringLiteral("1"));
    // Opening it at stage 0 ignores the picture.
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    // The stored 00 is no PNG, so an empty error list means that the data was not even decoded at
    // stage 0.
    QVERIFY(w.bledy.isEmpty());
    QVERIFY(m_dok->ObrazArkusza().isNull());
}

// A key holds at most 1023 bytes, which is 2046 hexadecimal digits. So 2046 bytes fill two keys
// exactly, with no empty third one, and 2047 bytes leave one byte, or two digits, for PNG3.
void TestProjekt::kawalkiObrazu_data() {
    QTest::addColumn<int>("bajtow");
    QTest::addColumn<int>("kluczy");
    QTest::addColumn<int>("ostatni"); // hexadecimal digits of the last key
    QTest::newRow("one byte") << 1 << 1 << 2;
    QTest::newRow("exactly one piece") << 1023 << 1 << 2046;
    QTest::newRow("2046 bytes: two full pieces") << 2046 << 2 << 2046;
    QTest::newRow("2047 bytes: a third with one byte") << 2047 << 3 << 2;
}

void TestProjekt::kawalkiObrazu() {
    QFETCH(int, bajtow);
    QFETCH(int, kluczy);
    QByteArray dane(bajtow, 0);
    // The pattern repeats only after 256 bytes, so pieces that are swapped, lost or shifted change
    // the result.
    for (int i = 0; i < bajtow; ++i)
        dane[i] = char(i * 31 + 7);
    // Four keys are there before the save, more than any row needs. Those not overwritten must be
    // removed, or the next read would add DD from PNG4 to the end of the picture.
    IniFile ini = iniZBajtow("[Mapa]\r\nPNG1=AA\r\nPNG2=BB\r\nPNG3=CC\r\nPNG4=DD\r\n");
    ZapiszDaneObrazu(ini, dane);
    QCOMPARE(ini.klucze("Mapa").size(), kluczy);
    QTEST(int(ini.czytajTekst("Mapa", QStringLiteral("PNG%1").arg(kluczy)).size()), "ostatni");
    const QString pierwszy = ini.czytajTekst("Mapa", "PNG1");
    QCOMPARE(pierwszy, pierwszy.toUpper());
    // Goes through the bytes of the file and a new IniFile, so the line length and the spelling of
    // the keys are tested as well.
    QCOMPARE(WczytajDaneObrazu(iniZBajtow(ini.naBajty())), dane);
}

void TestProjekt::obrazObokProjektu_data() {
    tabelaBezDanychObrazu();
}

void TestProjekt::obrazObokProjektu() {
    QFETCH(QByteArray, mapa);
    const QString plik = m_dir.filePath("bez_mapy.velm");
    QVERIFY(zapiszPlik(plik, projektZObrazem(mapa)));
    // The picture has the project's base name with the extension png and lies in the same folder.
    // That is where the reader looks when section Mapa holds no data.
    QVERIFY(arkusz().save(m_dir.filePath("bez_mapy.png")));
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    QVERIFY(w.bledy.isEmpty());
    QCOMPARE(m_dok->Etap(), 2);
    QCOMPARE(m_dok->ObrazArkusza().size(), arkusz().size());
    // The file's bytes are the picture's: a save stores them without encoding it again.
    QCOMPARE(m_dok->PNGArkusza().result(), czytajPlik(m_dir.filePath("bez_mapy.png")));
}

void TestProjekt::brakObrazu_data() {
    tabelaBezDanychObrazu();
}

void TestProjekt::brakObrazu() {
    QFETCH(QByteArray, mapa);
    // No test writes a sam.png, so here the fallback to a neighbouring picture finds nothing.
    // Using the name bez_mapy would pick up the file left by obrazObokProjektu().
    const QString plik = m_dir.filePath("sam.velm");
    QVERIFY(zapiszPlik(plik, projektZObrazem(mapa)));
    m_dok->UstawArkusz(2, arkusz()); // the previous document's picture must not stay
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    QCOMPARE(w.bledy.size(), 1);
    QCOMPARE(w.bledy[0].miejsce, QStringLiteral("U1.WOZP.570"));
    QCOMPARE(w.bledy[0].komunikat,
             "Brak danych obrazu w pliku VELM lub brak pliku\r\n" + m_dir.filePath("sam.png"));
    // The document falls back to stage 0, since it has no picture to show at stage 2. The result
    // still carries the stage from the file, so a caller can tell the two apart.
    QCOMPARE(m_dok->Etap(), 0);
    QCOMPARE(w.etapZPliku, 2);
    QVERIFY(m_dok->ObrazArkusza().isNull());
    // The fallback is not an edit: a document that lost its picture on reading is not marked as
    // changed.
    QVERIFY(!m_dok->Zmiany());
}

// As the Windows program writes it: code page 1250, CR LF, the degree sign as 0xB0, keys up to
// P100, "W" points whose stored coordinates belong to another reference point, a section of its
// own.
void TestProjekt::plikWindows() {
    const QString plik = m_dir.filePath("windows.velm");
    QVERIFY(QFile::copy(fixture("windows.velm"), plik));
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    QVERIFY(w.bledy.isEmpty());
    const Dokument &d = *m_dok;
    QCOMPARE(d.WspolN(), (TWspolrzedna{52, 12, 0.0f}));
    QCOMPARE(d.Punkty().LiczbaPunktow(), 100);
    // Sorted by azimuth: the manual point at 5° comes second, after 0°/... and keeps its data.
    const ModelPunktow &m = d.Punkty();
    int reczny = -1;
    for (int r = 0; r < m.rowCount(); ++r) {
        if (m.TypPunktu(r) == QLatin1String("R"))
            reczny = r;
    }
    QVERIFY(reczny >= 0);
    QCOMPARE(m.TekstN(reczny), QStringLiteral("52°12'1.00\""));
    QCOMPARE(m.tekst(reczny, ModelPunktow::kOpis), QStringLiteral("Słup; stary"));
    // "W" points are computed anew from the file's reference point.
    const int w0 = reczny == 0 ? 1 : 0;
    const TPunkt p = m.WierszDoPunktu(w0);
    QCOMPARE(p.N, NaWspolrzedna(WspNPunktu(d.odniesienie(), p.Azymut, p.Dystans)));
    QVERIFY(m.tekst(w0, ModelPunktow::kOpis).startsWith(QStringLiteral("Punkt")));
    QVERIFY(m.tekst(w0, ModelPunktow::kOpis).endsWith(QStringLiteral("łąka")));
    QVERIFY(!d.Zmiany()); // the load resorted the rows, yet nothing changed for the user

    // Saved again, the file keeps its own section and stays code page 1250 with CR LF.
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    const QByteArray zapisany = czytajPlik(plik);
    QVERIFY(zapisany.contains(Kodowanie::naCp1250(QStringLiteral("[Własna]\r\nNotatka=Zażółć"))));
    QVERIFY(zapisany.contains("WspolN=52\xB0"
                              "12'0.00\"\r\n"));
    QVERIFY(zapisany.contains("=R;5;0;52\xB0"
                              "12'1.00\";21\xB0"
                              "0'1.00\";S\xB3up; stary\r\n"));
    QVERIFY(zapisany.contains("\r\nP100=W;"));
    QVERIFY(!zapisany.contains("\n\n") && !zapisany.contains("\xC2\xB0"));
}

void TestProjekt::opisZeSrednikiem() {
    const QString plik = m_dir.filePath("srednik.velm");
    // The semicolon also separates the fields of a point's line. The description is the last
    // field, so it has to take all that is left, including the empty part between two semicolons.
    m_dok->Punkty().DodajPunkt({10, 20, {52, 0, 1.0f}, {20, 0, 1.0f}, "a;b;;c", "R"});
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    QVERIFY(WczytajProjekt(*m_dok, plik).bledy.isEmpty());
    QCOMPARE(m_dok->Punkty().tekst(0, ModelPunktow::kOpis), QStringLiteral("a;b;;c"));
}

void TestProjekt::nieudanyZapisZostawiaPlik_data() {
    QTest::addColumn<QString>("wzgledna"); // inside the test folder
    QTest::addColumn<QString>("powod");    // after the path
    QTest::newRow("path under a file") << "plik.txt/projekt.velm"
                                       << ": folder nie istnieje";
    QTest::newRow("a folder where the file should be") << "folder.velm"
                                                       << ": to jest folder, nie plik";
    QTest::newRow("missing folder") << "brak/projekt.velm"
                                    << ": folder nie istnieje";
}

void TestProjekt::nieudanyZapisZostawiaPlik() {
    QFETCH(QString, wzgledna);
    QFETCH(QString, powod);
    // Sets up the obstacles for the rows: plik.txt is a file where a path needs a folder, and
    // folder.velm is a folder where a file is wanted. The folder brak is never made.
    QVERIFY(zapiszPlik(m_dir.filePath("plik.txt"), "tresc"));
    QDir(m_dir.path()).mkpath("folder.velm");
    const QString stary = m_dir.filePath("poprzedni.velm");
    // A first successful save gives the document a name, so that the failed one can be seen not to
    // change it.
    QVERIFY(ZapiszProjekt(*m_dok, stary).isEmpty());
    m_dok->OznaczZmiany();
    const QString plik = m_dir.filePath(wzgledna);
    const QList<ZgloszenieBledu> bledy = ZapiszProjekt(*m_dok, plik);
    QCOMPARE(bledy.size(), 1);
    QCOMPARE(bledy[0].miejsce, QStringLiteral("U1.OP.473"));
    // The message is the whole path followed by the reason, so the user sees which file was meant
    // and why it failed.
    QCOMPARE(bledy[0].komunikat, "Nie można zapisać pliku " + plik + powod);
    QVERIFY(m_dok->Zmiany());             // the work is still unsaved
    QCOMPARE(m_dok->NazwaPliku(), stary); // and still belongs to its old file
    // The failed save must not have replaced the plain file that stood in the way of its path.
    QCOMPARE(czytajPlik(m_dir.filePath("plik.txt")), QByteArray("tresc"));
}

void TestProjekt::zleDane_data() {
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<QString>("miejsce"); // empty: no report
    QTest::addColumn<int>("etap");
    // A valid picture in the form the file stores. The bad rows are made by damaging it, so each
    // differs from the last row by one fault.
    const QByteArray dobry = png(arkusz()).toHex().toUpper();
    // One digit fewer leaves half a byte at the end.
    QTest::newRow("odd number of digits")
        << projektZObrazem("PNG1=" + dobry.chopped(1) + "\r\n") << "U1.OP.439" << 0;
    // 200 digits are the first 100 bytes: the signature and the header are intact, but the pixel
    // data is cut off.
    QTest::newRow("truncated picture")
        << projektZObrazem("PNG1=" + dobry.left(200) + "\r\n") << "U1.OP.439" << 0;
    QTest::newRow("not hexadecimal") << projektZObrazem("PNG1=89504EZZ\r\n") << "U1.OP.439" << 0;
    // PNG1 and PNG3 together hold the whole picture, but PNG2 is missing. The reader must report
    // this and not join what it finds.
    QTest::newRow("gap in the keys")
        << projektZObrazem("PNG1=" + dobry.left(100) + "\r\nPNG3=" + dobry.mid(100) + "\r\n")
        << "U1.OP.439" << 0;
    // The header's checksum is right, so the data is a plausible PNG that asks for 10,000,000,000
    // pixels. It has to be refused as a picture that cannot be read.
    QTest::newRow("header claims 100000 x 100000")
        << projektZObrazem("PNG1=" + naglowekPNG(100000, 100000).toHex().toUpper() + "\r\n")
        << "U1.OP.439" << 0;
    // The count is far above the single line present. The row reads without a report, so the
    // number alone must not decide how much is allocated or looped over.
    QTest::newRow("Punktow of 2000000000")
        << QByteArray("[Dane]\r\nPunktow=2000000000\r\n[Punkty]\r\nP01=W;1;1;;;\r\n") << "" << 0;
    QTest::newRow("zoom without a row") << QByteArray("[Dane]\r\nZoom=99\r\n") << "" << 0;
    QTest::newRow("good picture") << projektZObrazem("PNG1=" + dobry + "\r\n") << "" << 2;
}

void TestProjekt::zleDane() {
    QFETCH(QByteArray, tresc);
    QFETCH(QString, miejsce);
    const QString plik = m_dir.filePath("zly.velm");
    QVERIFY(zapiszPlik(plik, tresc));
    // A picture from before the read, in another size. It must be gone whether the read brings a
    // new picture or none.
    m_dok->UstawArkusz(2, arkusz(5, 5));
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    QCOMPARE(w.bledy.isEmpty() ? QString() : w.bledy[0].miejsce, miejsce);
    QTEST(m_dok->Etap(), "etap");
    // Stage 0 and the absence of a picture go together, in the good row as well as in the bad
    // ones.
    QCOMPARE(m_dok->ObrazArkusza().isNull(), m_dok->Etap() == 0);
    QVERIFY(!m_dok->Zmiany());
    // The document takes the file's name even when its picture is unreadable, as the rest of the
    // project was read. In nieProjekt() the name stays as it was.
    QCOMPARE(m_dok->NazwaPliku(), plik);
    // A reason the user can act on, never the decoder's "Unknown error".
    if (!miejsce.isEmpty())
        QVERIFY2(!w.bledy[0].komunikat.isEmpty() &&
                     !w.bledy[0].komunikat.contains(u"Unknown error") &&
                     !w.bledy[0].komunikat.contains(u"Nieznany błąd"),
                 qPrintable(w.bledy[0].komunikat));
}

// 60 MB of picture keys whose data is no PNG: one clear report, the defaults elsewhere.
void TestProjekt::ogromnyProjekt() {
    const QString plik = m_dir.filePath("ogromny.velm");
    {
        // The inner block closes the file before its size is taken, so no data is still waiting in
        // a buffer.
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Dane]\r\nEtap=2\r\n[Mapa]\r\n");
        // 2046 digits are one full piece of 1023 bytes. With 30000 keys the values alone come to
        // more than 61 million characters, and they are valid hexadecimal, so the failure comes
        // from the decoded data.
        const QByteArray wartosc(2046, 'A');
        for (int n = 1; n <= 30000; ++n)
            f.write("PNG" + QByteArray::number(n) + '=' + wartosc + "\r\n");
    }
    QVERIFY(QFileInfo(plik).size() > 60 * 1000 * 1000);
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    // One report for the whole picture, not one per key.
    QCOMPARE(w.bledy.size(), 1);
    QCOMPARE(w.bledy[0].miejsce, QStringLiteral("U1.OP.439"));
    QCOMPARE(m_dok->Etap(), 0);
    QVERIFY(m_dok->ObrazArkusza().isNull());
}

void TestProjekt::katalogZamiastPliku() {
    m_dok->UstawZoom(13);
    const WynikOdczytu w = WczytajProjekt(*m_dok, m_dir.path());
    QVERIFY(!w.wczytany);
    QCOMPARE(w.bledy.size(), 1);
    QCOMPARE(w.bledy[0].miejsce, QStringLiteral("U1.OP.439"));
    QVERIFY(w.bledy[0].komunikat.contains(m_dir.path()));
    QCOMPARE(m_dok->Zoom(), 13); // the open document is left as it was
    QCOMPARE(m_dok->NazwaPliku(), QStringLiteral("Nowy"));
}

void TestProjekt::nieProjekt_data() {
    QTest::addColumn<QString>("zrodlo"); // a fixture, or empty for an empty file
    QTest::newRow("a PNG renamed") << fixture("obraz.velm");
    QTest::newRow("a text file with a [Punkty] section") << fixture("tekst.velm");
    QTest::newRow("an empty file") << QString();
}

// A file without section "Dane" is no project: refused naming it, the open document as it was,
// and so nothing that a save could write over the file.
void TestProjekt::nieProjekt() {
    QFETCH(QString, zrodlo);
    const QString plik = m_dir.filePath("nie-projekt.velm");
    const QByteArray tresc = zrodlo.isEmpty() ? QByteArray() : czytajPlik(zrodlo);
    QVERIFY(zapiszPlik(plik, tresc));
    m_dok->UstawZoom(13);
    m_dok->UstawArkusz(2, arkusz(5, 5));
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    QVERIFY(!w.wczytany);
    QCOMPARE(w.bledy.size(), 1);
    QCOMPARE(w.bledy[0].miejsce, QStringLiteral("U1.OP.439"));
    QVERIFY2(w.bledy[0].komunikat.contains(plik), qPrintable(w.bledy[0].komunikat));
    QCOMPARE(m_dok->Zoom(), 13);
    QCOMPARE(m_dok->Etap(), 2);
    QCOMPARE(m_dok->ObrazArkusza().size(), QSize(5, 5));
    QCOMPARE(m_dok->NazwaPliku(), QStringLiteral("Nowy"));
    QCOMPARE(czytajPlik(plik), tresc);
}

void TestProjekt::plikZaDuzy_data() {
    QTest::addColumn<qint64>("rozmiar");
    QTest::newRow("10 GB") << qint64(10) * 1024 * 1024 * 1024;
    QTest::newRow("one byte over the limit") << MaksBajtowProjektu + 1;
}

// A file far larger than any project (a disk image opened by mistake, from the dialog or the
// recent files) is refused by its size, naming it, before any of it is read: in a child process
// that may not use more memory than a large project takes, and the open document as it was. The
// file is sparse: its size costs no disk.
void TestProjekt::plikZaDuzy() {
    QFETCH(qint64, rozmiar);
    const QString plik = m_dir.filePath("obraz-dysku.velm");
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[Dane]\r\nZoom=5\r\n") > 0);
        QVERIFY(f.resize(rozmiar));
    }
    m_dok->UstawZoom(13);
    const WynikDziecka w = WykonajWDziecku(RLIMIT_AS, PamiecDziecka(qint64(768) << 20), [&] {
        ::alarm(30); // a read of the whole file is a failure too, not a wait
        const WynikOdczytu wynik = WczytajProjekt(*m_dok, plik);
        if (wynik.wczytany || wynik.bledy.size() != 1 || m_dok->Zoom() != 13 ||
            m_dok->NazwaPliku() != QStringLiteral("Nowy"))
            return QStringLiteral("read, or the document changed");
        return wynik.bledy[0].miejsce + u' ' + wynik.bledy[0].komunikat;
    });
    QCOMPARE(w.kod, 1);
    QVERIFY2(w.komunikat.startsWith(QStringLiteral("U1.OP.439 Plik ") + plik),
             qPrintable(w.komunikat));
    QVERIFY2(w.komunikat.contains(QStringLiteral("ma %1 MB").arg(rozmiar >> 20)),
             qPrintable(w.komunikat));
    QVERIFY2(w.komunikat.contains(QStringLiteral("najwyżej 1024 MB")), qPrintable(w.komunikat));
}

// 8000 x 6000 is beyond Qt's default reader limit of 128 MB: what is saved must open again.
void TestProjekt::obieg48Mpx() {
    const QString plik = m_dir.filePath("48mpx.velm");
    // At 4 bytes per pixel this is 192,000,000 bytes.
    QImage obraz(8000, 6000, QImage::Format_RGB32);
    obraz.fill(Qt::white); // mostly one colour: quick to encode
    // The last pixel of the last row is the only one in another colour, so a picture cut short or
    // shifted would show.
    obraz.setPixel(7999, 5999, qRgb(255, 0, 0));
    m_dok->UstawArkusz(2, obraz);
    const QList<ZgloszenieBledu> zapis = ZapiszProjekt(*m_dok, plik);
    // value(0) returns a default report when the list is empty, so the message can be formed even
    // when there is no error. With [0] that would be out of bounds.
    QVERIFY2(zapis.isEmpty(), qPrintable(zapis.value(0).komunikat));
    Dokument d(*m_konf);
    const WynikOdczytu w = WczytajProjekt(d, plik);
    QVERIFY2(w.bledy.isEmpty(), qPrintable(w.bledy.value(0).komunikat));
    QCOMPARE(d.Etap(), 2);
    QCOMPARE(d.ObrazArkusza().size(), QSize(8000, 6000));
    QCOMPARE(d.ObrazArkusza().pixel(7999, 5999), qRgb(255, 0, 0));
    QCOMPARE(d.ObrazArkusza().pixel(0, 0), qRgb(255, 255, 255));
}

// A picture beyond what a project may hold is refused before anything is written, so that no
// saved sheet is one that cannot be opened.
void TestProjekt::zaDuzyObrazNieZapisany() {
    const QString plik = m_dir.filePath("za-duzy.velm");
    // 8000 × 8001 is 64,008,000 pixels. The refusal must count pixels, since at one bit each the
    // image itself takes only about 8 MB.
    QImage obraz(8000, 8001, QImage::Format_Mono); // one pixel per bit: 8 MB for 64 Mpx
    obraz.fill(0);
    m_dok->UstawArkusz(2, obraz);
    m_dok->OznaczZmiany();
    const QList<ZgloszenieBledu> bledy = ZapiszProjekt(*m_dok, plik);
    QCOMPARE(bledy.size(), 1);
    QCOMPARE(bledy[0].miejsce, QStringLiteral("U1.OP.473"));
    // The message gives the picture's size, so the user can see what was too large.
    QVERIFY2(bledy[0].komunikat.contains(QStringLiteral("8000 × 8001")),
             qPrintable(bledy[0].komunikat));
    // The refusal comes before the file is created, so no empty or partial project is left.
    QVERIFY(!QFile::exists(plik));
    QVERIFY(m_dok->Zmiany());
}

void TestProjekt::sciezkaWzgledna() {
    const QString przed = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QList<ZgloszenieBledu> bledy = ZapiszProjekt(*m_dok, QStringLiteral("wzgledny.velm"));
    // The current folder belongs to the whole process. It is put back before the checks, because a
    // failing one returns at once and would leave later tests in the wrong folder.
    QDir::setCurrent(przed);
    QVERIFY(bledy.isEmpty());
    // The document keeps the absolute path. A relative one would point to another place as soon as
    // the current folder changed.
    QCOMPARE(m_dok->NazwaPliku(), QDir(m_dir.path()).absoluteFilePath("wzgledny.velm"));
    QVERIFY(QFile::exists(m_dir.filePath("wzgledny.velm")));
}

void TestProjekt::etapySpozaZakresu_data() {
    QTest::addColumn<QByteArray>("etap");
    QTest::addColumn<int>("wynik");
    QTest::newRow("negative") << QByteArray("-3") << 0;
    QTest::newRow("not a number") << QByteArray("dwa") << 0;
    // A stage above the known ones still has a picture, so it is read as 1 and the picture is
    // kept. Values that are negative or no number become 0.
    QTest::newRow("above 2: a picture, not cropped") << QByteArray("7") << 1;
}

void TestProjekt::etapySpozaZakresu() {
    QFETCH(QByteArray, etap);
    const QString plik = m_dir.filePath("etap.velm");
    const QByteArray hex = png(arkusz()).toHex().toUpper();
    // The same valid picture is present in all rows, so the resulting stage depends on the Etap
    // key alone.
    QVERIFY(zapiszPlik(plik, "[Dane]\r\nEtap=" + etap + "\r\n[Mapa]\r\nPNG1=" + hex + "\r\n"));
    QVERIFY(WczytajProjekt(*m_dok, plik).bledy.isEmpty());
    QTEST(m_dok->Etap(), "wynik");
}

// An opened picture is saved as the bytes it was read from, also when another encoder would
// write it differently (here: a text chunk that only the bytes carry).
void TestProjekt::zapisBezZmianTeSameBajty() {
    QByteArray bajty;
    {
        QBuffer bufor(&bajty);
        bufor.open(QIODevice::WriteOnly);
        QImageWriter pisarz(&bufor, "png");
        // The text chunk and the compression level leave the pixels alone but change the bytes. An
        // encoder that started again from the pixels would not reproduce them.
        pisarz.setText(QStringLiteral("Autor"), QStringLiteral("inny program"));
        pisarz.setCompression(9);
        QVERIFY(pisarz.write(arkusz(300, 200)));
    }
    IniFile ini;
    // Starts from a project whose section Mapa is empty and lets the program's own function cut
    // the bytes into keys.
    ini.wczytajBajty(projektZObrazem(QByteArray()));
    ZapiszDaneObrazu(ini, bajty);
    const QString plik = m_dir.filePath("bajty.velm");
    QVERIFY(zapiszPlik(plik, ini.naBajty()));
    QVERIFY(WczytajProjekt(*m_dok, plik).bledy.isEmpty());
    QCOMPARE(m_dok->Etap(), 2);

    const QString kopia = m_dir.filePath("bajty-kopia.velm");
    // Saves twice, to a new file and over the one that was read, because both ways must pass on
    // the original bytes.
    QVERIFY(ZapiszProjekt(*m_dok, kopia).isEmpty());
    QCOMPARE(WczytajDaneObrazu(IniFile(kopia)), bajty);
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    QCOMPARE(WczytajDaneObrazu(IniFile(plik)), bajty);
}

void TestProjekt::zapisNieWstrzymujeOkna_data() {
    QTest::addColumn<bool>("nadPlikiem");
    QTest::newRow("a new file") << false;
    QTest::newRow("over a saved project of the same size") << true;
}

// A save of a fresh 4000 x 3000 capture whose encoding has not finished: the event loop keeps
// serving timers (paints, progress) all along, and the file holds the picture.
void TestProjekt::zapisNieWstrzymujeOkna() {
    QFETCH(bool, nadPlikiem);
    const QString plik = m_dir.filePath("duzy.velm");
    // The folder is shared by the rows, so a file left by an earlier one would turn "a new file"
    // into an overwrite.
    QFile::remove(plik);
    const QImage obraz = mapa();
    if (nadPlikiem) {
        // copy() gives this first sheet an image of its own. The one set below is then a different
        // QImage with the same pixels, and the file already on disk has the same size as the one
        // to be written.
        m_dok->UstawArkusz(2, obraz.copy());
        QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    }
    m_dok->UstawArkusz(2, obraz);
    // A precondition of the test: if encoding were already done, the save would have nothing to
    // wait for and short pauses would prove nothing.
    QVERIFY(!m_dok->PNGArkusza().isFinished());

    QElapsedTimer odOstatniego;
    qint64 najdluzsza = 0;
    int tykniecia = 0;
    QTimer zegar;
    zegar.setInterval(10);
    connect(&zegar, &QTimer::timeout, this, [&] {
        // restart() returns the time since the last tick and begins the next interval in one step,
        // so no time is lost between them.
        najdluzsza = std::max(najdluzsza, odOstatniego.restart());
        ++tykniecia;
    });
    zegar.start();
    odOstatniego.start();
    QElapsedTimer calosc;
    calosc.start();
    const QList<ZgloszenieBledu> bledy = ZapiszProjekt(*m_dok, plik);
    // Counts the time from the last tick to the end of the save as well. A long block at the very
    // end would otherwise go unseen, as no tick follows it.
    najdluzsza = std::max(najdluzsza, odOstatniego.elapsed());
    zegar.stop();
    QVERIFY2(bledy.isEmpty(), qPrintable(bledy.value(0).komunikat));
    qInfo("save %lld ms, %d timer ticks, longest pause %lld ms", calosc.elapsed(), tykniecia,
          najdluzsza);
    // Without a single tick the event loop never ran during the save.
    QVERIFY(tykniecia > 0);
    // The timer is due every 10 ms, so the limit of 100 ms leaves room for a few late ticks but
    // not for encoding or writing on this thread.
    QVERIFY2(najdluzsza < 100, qPrintable(QString::number(najdluzsza)));
    // Speed must not cost content: the picture in the file equals the source in size, format and
    // pixels.
    QCOMPARE(DekodujPNG(WczytajDaneObrazu(IniFile(plik))), obraz);
}

// A new sheet that arrives on the event loop while a save runs (a capture finishing): the file
// holds one consistent picture, and the document is marked saved only if that is its own.
void TestProjekt::zmianaWTrakcieZapisu() {
    const QString plik = m_dir.filePath("w-trakcie.velm");
    const QImage obraz = mapa();
    const QImage nowy = arkusz(200, 100);
    m_dok->UstawArkusz(2, obraz);
    m_dok->OznaczZmiany();
    bool zmieniony = false;
    // The change needs a save that is still running after 100 ms, which is why the large picture
    // is used. The new sheet gets stage 1 and the old one has stage 2, so the stage in the file
    // tells which sheet it was written with.
    QTimer::singleShot(100, this, [&] {
        m_dok->UstawArkusz(1, nowy);
        m_dok->OznaczZmiany();
        zmieniony = true;
    });
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    QVERIFY(zmieniony); // the timer ran during the save
    const QImage zapisany = DekodujPNG(WczytajDaneObrazu(IniFile(plik)));
    // The fallback of -1 matches neither stage, so a missing key fails the check below.
    const int etap = IniFile(plik).czytajInt("Dane", "Etap", -1);
    QVERIFY2((zapisany == obraz && etap == 2) || (zapisany == nowy && etap == 1),
             "the file holds one of the two sheets, with its own stage");
    // If the file holds the old picture while the document already has the new one, the document
    // must stay marked as changed. Clearing the mark would let the user close it and lose the new
    // sheet.
    QCOMPARE(m_dok->Zmiany(), zapisany != m_dok->ObrazArkusza());
}

// Starts the tests with an event loop, which the timers need, but without a GUI. Drawing lines and
// rectangles on a QImage works without one.
QTEST_GUILESS_MAIN(TestProjekt)
#include "tst_projekt.moc"

// How the sheet was made, from hand-written [Dane] keys: what is unreadable is as if absent.
void TestProjekt::opisArkusza_data() {
    QTest::addColumn<QByteArray>("klucze");
    QTest::addColumn<bool>("mercator");
    QTest::addColumn<int>("kafel");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QPoint>("odniesienie"); // (-1, -1): none
    const QPoint brak(-1, -1);
    QTest::newRow("none: the table, the centre") << QByteArray() << false << 256 << 1.0 << brak;
    QTest::newRow("all") << QByteArray("Odwzorowanie=WebMercator\r\nKafel=512\r\nDpr=1.25\r\n"
                                       "OdnX=120\r\nOdnY=-7\r\n")
                         << true << 512 << 1.25 << QPoint(120, -7);
    QTest::newRow("lower case, regional comma")
        << QByteArray("Odwzorowanie=webmercator\r\nDpr=1,5\r\n") << true << 256 << 1.5 << brak;
    QTest::newRow("unknown projection")
        << QByteArray("Odwzorowanie=UTM\r\n") << false << 256 << 1.0 << brak;
    QTest::newRow("tile 300") << QByteArray("Odwzorowanie=WebMercator\r\nKafel=300\r\n") << true
                              << 256 << 1.0 << brak;
    QTest::newRow("ratio 0") << QByteArray("Dpr=0\r\n") << false << 256 << 1.0 << brak;
    QTest::newRow("ratio text") << QByteArray("Dpr=abc\r\n") << false << 256 << 1.0 << brak;
    QTest::newRow("ratio huge") << QByteArray("Dpr=1e30\r\n") << false << 256 << 1.0 << brak;
    // Screens have ratios of 1 to 4; one near zero would leave a world of no pixels.
    for (const char *dpr : {"1e-38", "1e-300", "0.2"})
        QTest::addRow("ratio %s", dpr)
            << QByteArray("Odwzorowanie=WebMercator\r\nDpr=") + dpr + "\r\n"
            << true << 256 << 1.0 << brak;
    QTest::newRow("ratio a quarter")
        << QByteArray("Odwzorowanie=WebMercator\r\nDpr=0.25\r\n") << true << 256 << 0.25 << brak;
    QTest::newRow("ratio 16") << QByteArray("Odwzorowanie=WebMercator\r\nDpr=16\r\n") << true << 256
                              << 16.0 << brak;
    QTest::newRow("only OdnX") << QByteArray("OdnX=5\r\n") << false << 256 << 1.0 << brak;
    QTest::newRow("OdnY far away")
        << QByteArray("OdnX=5\r\nOdnY=2000000000\r\n") << false << 256 << 1.0 << brak;
}

void TestProjekt::opisArkusza() {
    QFETCH(QByteArray, klucze);
    QFETCH(bool, mercator);
    QFETCH(int, kafel);
    QFETCH(double, dpr);
    QFETCH(QPoint, odniesienie);
    const QString plik = m_dir.filePath("opis.velm");
    QByteArray tresc =
        projektZObrazem(QByteArray("PNG1=") + png(arkusz(40, 30)).toHex().toUpper() + "\r\n");
    // Puts the keys at the end of section Dane, behind the line they are attached to. With no keys
    // the replacement leaves the text as it was.
    tresc.replace("Punktow=0\r\n", "Punktow=0\r\n" + klucze);
    QVERIFY(zapiszPlik(plik, tresc));
    // Unreadable keys fall back without a report, unlike a damaged picture.
    QVERIFY(WczytajProjekt(*m_dok, plik).bledy.isEmpty());
    const OpisArkusza &o = m_dok->Georeferencja;
    QCOMPARE(o.WebMercator, mercator);
    QCOMPARE(o.Kafel, kafel);
    QCOMPARE(o.Dpr, dpr);
    QCOMPARE(o.Odniesienie.value_or(QPoint(-1, -1)), odniesienie);
    QCOMPARE(m_dok->Projekcja().CzyMercator(), mercator);
    // Without a stored point the projection takes the centre of the sheet: 40 × 30 gives (20, 15).
    QCOMPARE(m_dok->Projekcja().Odniesienie(), o.Odniesienie.value_or(QPoint(20, 15)));
}

// The keys are written where they say something and removed where they no longer do; the rest of
// [Dane] stays as the Windows program writes it.
void TestProjekt::opisArkuszaObieg() {
    const QString plik = m_dir.filePath("obieg.velm");
    Dokument &d = *m_dok;
    d.UstawArkusz(2, arkusz(300, 200));
    d.Georeferencja = {true, 512, 1.25, QPoint(140, 90)};
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    // Matches the keys together with their neighbours, so their order and their place at the end
    // of Dane are fixed too. The ratio is written with a point.
    QVERIFY(czytajPlik(plik).contains("Punktow=0\r\nOdwzorowanie=WebMercator\r\nKafel=512\r\n"
                                      "Dpr=1.25\r\nOdnX=140\r\nOdnY=90\r\n[Mapa]"));
    Dokument odczytany(*m_konf);
    QVERIFY(WczytajProjekt(odczytany, plik).bledy.isEmpty());
    QCOMPARE(odczytany.Georeferencja, d.Georeferencja);

    // Resets the description and saves over the same file, so the five keys written above have to
    // be removed and not just left out.
    d.Georeferencja = {};
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(czytajPlik(plik).contains("Etap=2\r\nPunktow=0\r\n[Mapa]"));
    // A live-map project records no sheet.
    d.Georeferencja = {true, 256, 1.0, QPoint(1, 1)};
    // The description is still filled in, but at stage 0 there is no sheet for it to describe, so
    // its keys must not reach the file.
    d.UstawArkusz(0, d.ObrazArkusza());
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(!czytajPlik(plik).contains("Odwzorowanie") && !czytajPlik(plik).contains("OdnX"));
}

void TestProjekt::geodezjaProjektu_data() {
    QTest::addColumn<QByteArray>("klucze");
    QTest::addColumn<bool>("wgs84");
    QTest::addColumn<int>("ustalona");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<int>("uwag");
    // The reference point is at 20° E: zone 7 unless the project fixes another.
    QTest::newRow("none: as the Windows program") << QByteArray() << false << 0 << 7 << 0;
    QTest::newRow("exact geodesy") << QByteArray("Geodezja=WGS84\r\n") << true << 0 << 7 << 0;
    QTest::newRow("any case, blanks") << QByteArray("Geodezja= wgs84 \r\n") << true << 0 << 7 << 0;
    QTest::newRow("another value") << QByteArray("Geodezja=kula\r\n") << false << 0 << 7 << 0;
    QTest::newRow("zone fixed") << QByteArray("StrefaPL2000=6\r\n") << false << 6 << 6 << 0;
    QTest::newRow("zone 4") << QByteArray("StrefaPL2000=4\r\n") << false << 0 << 7 << 1;
    QTest::newRow("zone 9") << QByteArray("StrefaPL2000=9\r\n") << false << 0 << 7 << 1;
    QTest::newRow("zone unreadable")
        << QByteArray("StrefaPL2000=siedem\r\n") << false << 0 << 7 << 1;
    QTest::newRow("zone empty") << QByteArray("StrefaPL2000=\r\n") << false << 0 << 7 << 1;
}

// A project's geodesy keys; an unusable zone is left out with a note for the log, and the
// project opens without a reported failure.
void TestProjekt::geodezjaProjektu() {
    QFETCH(QByteArray, klucze);
    QFETCH(bool, wgs84);
    QFETCH(int, ustalona);
    QFETCH(int, strefa);
    QFETCH(int, uwag);
    const QString plik = m_dir.filePath("geodezja.velm");
    QByteArray tresc = projektZObrazem({}, 0);
    tresc.replace("Punktow=0\r\n", klucze + "Punktow=0\r\n");
    QVERIFY(zapiszPlik(plik, tresc));
    // What the previous document had must not stay.
    m_dok->UstawGeodezjeWGS84(!wgs84);
    m_dok->UstawStrefePL2000(8);
    const WynikOdczytu w = WczytajProjekt(*m_dok, plik);
    QVERIFY(w.wczytany);
    QVERIFY(w.bledy.isEmpty());
    QCOMPARE(w.uwagi.size(), uwag);
    QCOMPARE(m_dok->GeodezjaWGS84(), wgs84);
    QCOMPARE(m_dok->odniesienie().Wgs84, wgs84);
    QCOMPARE(m_dok->StrefaPL2000Ustalona(), ustalona);
    QCOMPARE(m_dok->StrefaPL2000(), strefa);
    QVERIFY(!m_dok->Zmiany());
}

// Written only when set, removed when unset; the rest of [Dane] stays as the Windows program
// writes it. The zone follows the reference point while it is not fixed.
void TestProjekt::geodezjaProjektuObieg() {
    const QString plik = m_dir.filePath("geodezja-obieg.velm");
    Dokument &d = *m_dok;
    d.UstawGeodezjeWGS84(true);
    d.UstawStrefePL2000(6);
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(czytajPlik(plik).contains("Etap=0\r\nGeodezja=WGS84\r\nStrefaPL2000=6\r\nPunktow=0"));
    Dokument odczytany(*m_konf);
    QVERIFY(WczytajProjekt(odczytany, plik).bledy.isEmpty());
    QVERIFY(odczytany.GeodezjaWGS84());
    QCOMPARE(odczytany.StrefaPL2000(), 6);

    d.UstawGeodezjeWGS84(false);
    d.UstawStrefePL2000(0);
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(czytajPlik(plik).contains("Etap=0\r\nPunktow=0"));
    d.UstawWspolrzedne({52, 0, 0.0f}, {16, 30, 0.0f});
    QCOMPARE(d.StrefaPL2000(), 6);
    d.UstawWspolrzedne({52, 0, 0.0f}, {16, 29, 59.99f});
    QCOMPARE(d.StrefaPL2000(), 5);
}

void TestProjekt::obiektProjektu_data() {
    QTest::addColumn<DaneObiektu>("obiekt");
    QTest::addColumn<DaneObiektu>("odczytany"); // what the saved file reads back as
    QTest::addColumn<QByteArray>("wPliku");     // bytes the file holds; empty: no [Obiekt] at all
    QTest::newRow("empty: no section") << DaneObiektu() << DaneObiektu() << QByteArray();
    const DaneObiektu znaki =
        wszystkiePola(QStringLiteral("Zażółć gęślą jaźń; \"ŁĄKA\" & <b> = 1;2"));
    QTest::newRow("Polish letters and &<>\"=;")
        << znaki << znaki
        << cp1250("[Obiekt]\r\nNazwaInstalacji=NazwaInstalacji Zażółć gęślą jaźń; \"ŁĄKA\" & "
                  "<b> = 1;2\r\nNumerStacji=NumerStacji Zażółć");
    DaneObiektu jedno;
    jedno.NumerStacji = QStringLiteral("BT-123=4");
    QTest::newRow("one field: every key") << jedno << jedno
                                          << QByteArray("[Obiekt]\r\nNazwaInstalacji=\r\nNumer"
                                                        "Stacji=BT-123=4\r\nAdres=\r\nOperator=");
    DaneObiektu lab;
    lab.Wykonali = QStringLiteral("J. Kowalski, A. Nowak");
    QTest::newRow("last field only")
        << lab << lab << QByteArray("NrAkredytacji=\r\nWykonali=J. Kowalski, A. Nowak\r\n");
    // The INI line holds no line break nor blanks at its ends: they come back as the dialog
    // gives them.
    DaneObiektu wiersze;
    wiersze.Adres = QStringLiteral("  ul. Polna 1\r\n00-950 Warszawa\nPolska  ");
    DaneObiektu wierszeOdczytane;
    wierszeOdczytane.Adres = WartoscObiektu(wiersze.Adres);
    QTest::newRow("line breaks, blanks")
        << wiersze << wierszeOdczytane
        << QByteArray("\r\nAdres=ul. Polna 1 00-950 Warszawa Polska\r\nOperator=");
}

// [Obiekt] through a save and a read: each key of the form when anything is filled, the text in
// code page 1250 as the rest of the file; a second save of what was read changes no byte.
void TestProjekt::obiektProjektu() {
    QFETCH(DaneObiektu, obiekt);
    QFETCH(DaneObiektu, odczytany);
    QFETCH(QByteArray, wPliku);
    QCOMPARE(WartoscObiektu(QStringLiteral(" a\r\nb\nc\rd ")), QStringLiteral("a b c d"));
    const QString plik = m_dir.filePath("obiekt.velm");
    m_dok->UstawObiekt(obiekt);
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    const QByteArray zapisany = czytajPlik(plik);
    if (wPliku.isEmpty())
        QVERIFY(!zapisany.contains("[Obiekt]"));
    else
        QVERIFY2(zapisany.contains(wPliku), zapisany.constData());
    QVERIFY(zapisany.startsWith("[Dane]\r\n"));
    QVERIFY(!zapisany.contains("\n\n") && !zapisany.contains("\xC5\x82")); // no UTF-8 "ł"

    Dokument d(*m_konf);
    d.UstawObiekt(wszystkiePola(QStringLiteral("poprzedni"))); // must not stay
    QVERIFY(WczytajProjekt(d, plik).bledy.isEmpty());
    QCOMPARE(d.Obiekt(), odczytany);
    QCOMPARE(d.ObiektDoZapisu(), odczytany);
    QVERIFY(!d.Zmiany());
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QCOMPARE(czytajPlik(plik), zapisany);
}

// Clearing every field removes the section: the file is again what it was without it, byte for
// byte, also the Windows program's file, which opens with no site data and unchanged.
void TestProjekt::obiektWyczyszczony() {
    const QString plik = m_dir.filePath("windows-obiekt.velm");
    QVERIFY(QFile::copy(fixture("windows.velm"), plik));
    QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(WczytajProjekt(*m_dok, plik).bledy.isEmpty());
    QVERIFY(m_dok->Obiekt().Pusty());
    QVERIFY(!m_dok->ObiektZUstawien());
    QVERIFY(!m_dok->Zmiany());
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    const QByteArray bez = czytajPlik(plik);
    QVERIFY(!bez.contains("[Obiekt]"));

    m_dok->UstawObiekt(wszystkiePola(QStringLiteral("Łódź")));
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    const QByteArray z = czytajPlik(plik);
    QVERIFY(z.contains(cp1250("\r\nWykonali=Wykonali Łódź\r\n")));
    QVERIFY(z.size() > bez.size());

    DaneObiektu puste = wszystkiePola(QString());
    for (const PoleObiektu &p : PolaObiektu())
        puste.*p.Pole = WartoscObiektu(QStringLiteral(" \r\n "));
    QVERIFY(puste.Pusty());
    m_dok->UstawObiekt(puste);
    QVERIFY(ZapiszProjekt(*m_dok, plik).isEmpty());
    QCOMPARE(czytajPlik(plik), bez);
}

// A new project proposes the laboratory's fields of the settings: shown, but not the document's
// own, so it is not changed and its file gets no [Obiekt] until the user confirms them.
void TestProjekt::obiektZUstawien() {
    m_konf->Opcje.Laboratorium = QStringLiteral("Laboratorium Pomiarów Pól EM");
    m_konf->Opcje.NrAkredytacji = QStringLiteral("AB 123");
    m_konf->Opcje.Wykonali = QStringLiteral("Zofia Łęcka");
    Dokument d(*m_konf);
    d.UstawObiekt(wszystkiePola(QStringLiteral("poprzedni")));
    QSignalSpy zmiana(&d, &Dokument::obiektZmieniony);
    d.NowyProjekt();
    QCOMPARE(zmiana.size(), 1);
    DaneObiektu propozycja;
    propozycja.Laboratorium = m_konf->Opcje.Laboratorium;
    propozycja.NrAkredytacji = m_konf->Opcje.NrAkredytacji;
    propozycja.Wykonali = m_konf->Opcje.Wykonali;
    QCOMPARE(d.Obiekt(), propozycja);
    QVERIFY(d.ObiektZUstawien());
    QVERIFY(d.ObiektDoZapisu().Pusty());
    QVERIFY(!d.Zmiany());
    const QString plik = m_dir.filePath("nowy-lab.velm");
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(!czytajPlik(plik).contains("[Obiekt]"));

    // Confirmed unchanged, they are the document's.
    d.UstawObiekt(propozycja);
    QCOMPARE(zmiana.size(), 2);
    QVERIFY(!d.ObiektZUstawien());
    QCOMPARE(d.ObiektDoZapisu(), propozycja);
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(czytajPlik(plik).contains(cp1250("NrAkredytacji=AB 123\r\nWykonali=Zofia Łęcka\r\n")));
    d.UstawObiekt(propozycja);
    QCOMPARE(zmiana.size(), 2);

    // A file without the section proposes nothing: it opens as it always did.
    d.NowyProjekt();
    QVERIFY(WczytajProjekt(d, fixture("windows.velm")).bledy.isEmpty());
    QVERIFY(d.Obiekt().Pusty());
    QVERIFY(!d.ObiektZUstawien());
}
