// Before any Qt header: glib names a member "signals".
#include <gsf/gsf.h>

#include "output/eksportobrazu.h"
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "shell/inifile.h"

#include "dzieckozlimitem.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every file the program writes, each replacing `plik` with content well past 64 KiB.
enum class Zapis { Projekt, Ustawienia, PNG, JPEG, XLS, XLSX };

QImage szum() {
    QImage obraz(400, 300, QImage::Format_RGB32);
    QRandomGenerator los(7);
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            obraz.setPixel(x, y, los.generate() | 0xFF000000u);
    return obraz;
}

Skoroszyt duzySkoroszyt() {
    // Random texts: the .xlsx is compressed.
    Skoroszyt s;
    s.ustawRozmiar(3000, 8);
    QRandomGenerator los(11);
    for (int w = 0; w < s.wiersze(); ++w)
        for (int k = 0; k < s.kolumny(); ++k)
            s.komorka(w, k) = Komorka::zTekstem(QString::number(los.generate64(), 36));
    return s;
}

// The error message of the save, empty when it reported success.
QString zapisz(Zapis rodzaj, const QString &plik) {
    try {
        switch (rodzaj) {
        case Zapis::Projekt: {
            Konfiguracja k;
            Dokument d(k);
            d.NowyProjekt();
            d.UstawArkusz(2, szum());
            for (int i = 0; i < 100; ++i)
                d.Punkty().DodajPunkt({i, 100 + i, {52, 0, 1}, {20, 0, 1}, "opis", "W"});
            const QList<ZgloszenieBledu> bledy = ZapiszProjekt(d, plik);
            return bledy.isEmpty() ? QString() : bledy.first().komunikat;
        }
        case Zapis::Ustawienia: {
            IniFile ini(plik);
            for (int i = 0; i < 5000; ++i)
                ini.zapiszTekst(QStringLiteral("Opcje"), QStringLiteral("Klucz%1").arg(i),
                                QStringLiteral("wartość %1").arg(i));
            ini.zapisz();
            return {};
        }
        case Zapis::PNG:
        case Zapis::JPEG:
            ZapiszObrazArkusza(szum(), plik);
            return {};
        case Zapis::XLS:
        case Zapis::XLSX:
            ZapiszSkoroszyt(duzySkoroszyt(), plik);
            return {};
        }
    } catch (const OrvelloBlad &b) {
        return b.komunikat();
    }
    return QStringLiteral("?");
}

QStringList pliki(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The rows of the first sheet of an .xlsx, read from its XML by libgsf's zip reader.
int wierszeXLSX(const QString &sciezka) {
    GError *blad = nullptr;
    GsfInput *wejscie = gsf_input_stdio_new(QFile::encodeName(sciezka).constData(), &blad);
    if (!wejscie)
        return -1;
    GsfInfile *zip = gsf_infile_zip_new(wejscie, &blad);
    g_object_unref(wejscie);
    if (!zip)
        return -1;
    GsfInput *arkusz = gsf_infile_child_by_vname(zip, "xl", "worksheets", "sheet1.xml", nullptr);
    QByteArray xml;
    if (arkusz) {
        const gsf_off_t n = gsf_input_size(arkusz);
        xml.resize(qsizetype(n));
        if (!gsf_input_read(arkusz, size_t(n), reinterpret_cast<guint8 *>(xml.data())))
            xml.clear();
        g_object_unref(arkusz);
    }
    g_object_unref(zip);
    return int(xml.count("<row "));
}

} // namespace

Q_DECLARE_METATYPE(Zapis)

class TestZapisBezStrat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gsf_init(); }
    void cleanupTestCase() { gsf_shutdown(); }
    void pelnyDysk_data();
    void pelnyDysk();
    void tylkoDoOdczytu_data();
    void tylkoDoOdczytu();
    void raportPonadLimitXLS();
};

void TestZapisBezStrat::pelnyDysk_data() {
    QTest::addColumn<Zapis>("rodzaj");
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QString>("powod");
    const QString rozmiar = QStringLiteral("plik przekroczyłby największy dozwolony rozmiar");
    QTest::newRow("project") << Zapis::Projekt << "p.velm" << rozmiar;
    QTest::newRow("settings") << Zapis::Ustawienia << "Orvello.ini" << rozmiar;
    QTest::newRow("picture PNG") << Zapis::PNG << "a.png" << rozmiar;
    QTest::newRow("picture JPEG") << Zapis::JPEG << "a.jpg" << rozmiar;
    QTest::newRow("report .xls") << Zapis::XLS << "r.xls" << rozmiar;
    // The library's own temporary files run out of room first, and it does not say so: the
    // part it cut short is found in the written file.
    QTest::newRow("report .xlsx") << Zapis::XLSX << "r.xlsx"
                                  << "niekompletny plik XLSX (część xl/worksheets/sheet1.xml)";
}

// A save that runs out of room (here a file-size limit, as a nearly full disk) is reported with
// its reason and the file, and the old file stays exactly as it was.
void TestZapisBezStrat::pelnyDysk() {
    QFETCH(Zapis, rodzaj);
    QFETCH(QString, nazwa);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    const QString plik = dir.filePath(nazwa);
    const QByteArray stare = "[Dane]\r\nZoom=5\r\n";
    QVERIFY(zapiszPlik(plik, stare));
    // Enough room to begin: the failure comes in the middle of the content.
    const WynikDziecka w = ZapiszWDziecku(48 * 1024, [&] { return zapisz(rodzaj, plik); });
    QCOMPARE(w.kod, 1);
    QVERIFY2(w.komunikat.contains(nazwa) && w.komunikat.contains(powod), qPrintable(w.komunikat));
    QCOMPARE(czytajPlik(plik), stare);
    QCOMPARE(pliki(dir.path()), QStringList{nazwa});
    // Without the limit the same save goes through.
    QCOMPARE(zapisz(rodzaj, plik), QString());
    QVERIFY(QFileInfo(plik).size() > 48 * 1024);
}

void TestZapisBezStrat::tylkoDoOdczytu_data() {
    pelnyDysk_data();
}

void TestZapisBezStrat::tylkoDoOdczytu() {
    QFETCH(Zapis, rodzaj);
    QFETCH(QString, nazwa);
    QTemporaryDir dir;
    const QString plik = dir.filePath(nazwa);
    QVERIFY(zapiszPlik(plik, "stary"));
    QVERIFY(QFile::setPermissions(plik, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString komunikat = zapisz(rodzaj, plik);
    QVERIFY2(komunikat.contains(nazwa) && komunikat.contains(u"plik jest tylko do odczytu"),
             qPrintable(komunikat));
    QCOMPARE(czytajPlik(plik), QByteArray("stary"));
    QCOMPARE(pliki(dir.path()), QStringList{nazwa});
}

// Points past the .xls sheet's last row: the .xls is refused, naming the limit and .xlsx, and the
// .xlsx holds every point.
void TestZapisBezStrat::raportPonadLimitXLS() {
    Skoroszyt szablon;
    szablon.ustawRozmiar(5, 16);
    Raport r = RaportZSzablonu(szablon, 70000);
    QList<TPunkt> punkty(70000, TPunkt{30, 200, {52, 0, 1}, {20, 0, 1}, {}, "W"});
    WypelnijPunkty(r, punkty);
    QCOMPARE(r.LiczbaEksportowanych, 70000);
    QCOMPARE(r.arkusz.wiersze(), 5 + 70000);

    QTemporaryDir dir;
    const QString xls = dir.filePath("r.xls");
    try {
        ZapiszSkoroszyt(r.arkusz, xls);
        QFAIL("70,000 points went into an .xls");
    } catch (const OrvelloBlad &b) {
        QVERIFY2(b.komunikat().contains(u"65536") && b.komunikat().contains(u".xlsx"),
                 qPrintable(b.komunikat()));
    }
    QVERIFY(!QFileInfo::exists(xls));
    const QString xlsx = dir.filePath("r.xlsx");
    ZapiszSkoroszyt(r.arkusz, xlsx);
    // Template rows are empty and written as no row at all.
    QCOMPARE(wierszeXLSX(xlsx), 70000);
}

QTEST_GUILESS_MAIN(TestZapisBezStrat)
#include "tst_zapisbezstrat.moc"
