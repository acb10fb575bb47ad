#include "dmtestowy.h"
#include "geo/geodezja.h"
#include "output/ui/wydrukokna.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <unistd.h>

namespace {

// A cropped plain sheet of `rozmiar` at 52° N, 20° E, zoom 17 (about 0.74 m a pixel), in Web
// Mercator: at 1:5000 about 173 ppi on paper, at 1:2500 about 86.
void przytnij(Dokument &d, QSize rozmiar) {
    d.NowyProjekt();
    d.UstawWspolrzedne(TWspolrzedna{52, 0, 0.0f}, TWspolrzedna{20, 0, 0.0f});
    d.UstawZoom(17);
    QImage obraz(rozmiar, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    d.UstawArkusz(2, obraz);
    d.Georeferencja = {true, 256, 1.0, {}};
}

void dodajPunkty(Dokument &d, int ile) {
    const Odniesienie o = d.odniesienie();
    for (int i = 0; i < ile; ++i)
        d.Punkty().DodajPunkt({i % 360, 20 + i, NaWspolrzedna(WspNPunktu(o, i % 360, 20 + i)),
                               NaWspolrzedna(WspEPunktu(o, i % 360, 20 + i)),
                               QStringLiteral("p%1").arg(i), QStringLiteral("W")});
}

// The output of `program` run with `argumenty`; empty when it did not finish within 20 s.
QString uruchom(const QString &program, const QStringList &argumenty) {
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A private CUPS scheduler on a Unix socket in a temporary folder: its own configuration, spool,
// cache and logs, with one cups-pdf queue writing into the folder. The cups-pdf backend reads its
// settings only from /etc/cups, so a file of this queue's own name is put there for the test's
// time. Everything is stopped and removed when it goes, a failed check too.
class PrywatnyCups {
public:
    static constexpr const char *kolejka = "OrvelloPDF";

    // Empty when the queue is ready, else what failed.
    QString uruchom() {
        for (const char *plik :
             {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat",
              "/usr/lib/cups/backend/cups-pdf", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
            if (!QFile::exists(QString::fromLatin1(plik)))
                return QStringLiteral("missing %1 (cups-daemon, cups-client, "
                                      "printer-driver-cups-pdf)")
                    .arg(QString::fromLatin1(plik));
        if (geteuid() != 0)
            return QStringLiteral("not root: cupsd runs the cups-pdf backend only as root and "
                                  "its settings go in /etc/cups");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
        const QDir d(m_dir.path());
        for (const char *f : {"conf", "spool", "cache", "state", "log", "tmp", "out", "pdfspool"})
            if (!d.mkpath(QString::fromLatin1(f)))
                return QStringLiteral("cannot make %1").arg(d.filePath(QString::fromLatin1(f)));
        // The filters run as lp and the backend as the job's user: open for them.
        for (const char *f : {"tmp", "out", "pdfspool"})
            QProcess::execute(QStringLiteral("chmod"),
                              {QStringLiteral("1777"), d.filePath(QString::fromLatin1(f))});
        m_gniazdo = d.filePath(QStringLiteral("cupsd.sock"));
        const QString cupsd = QStringLiteral("Listen %1\n"
                                             "LogLevel debug\n"
                                             "WebInterface No\n"
                                             "Browsing No\n"
                                             "DefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n"
                                             "</Location>\n"
                                             "<Policy default>\n  <Limit All>\n"
                                             "    Order deny,allow\n  </Limit>\n</Policy>\n")
                                  .arg(m_gniazdo);
        const QString pliki =
            QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\n"
                           "TempDir %5\nErrorLog %6/error_log\nAccessLog %6/access_log\n"
                           "PageLog %6/page_log\nFileDevice No\nSandboxing Relaxed\n"
                           "SystemGroup root\n")
                .arg(d.filePath(QStringLiteral("conf")), d.filePath(QStringLiteral("spool")),
                     d.filePath(QStringLiteral("cache")), d.filePath(QStringLiteral("state")),
                     d.filePath(QStringLiteral("tmp")), d.filePath(QStringLiteral("log")));
        if (!zapisz(d.filePath(QStringLiteral("conf/cupsd.conf")), cupsd) ||
            !zapisz(d.filePath(QStringLiteral("conf/cups-files.conf")), pliki))
            return QStringLiteral("cannot write the cupsd configuration");
        // cups-pdf:/<name> reads /etc/cups/cups-pdf-<name>.conf.
        m_nazwa = QStringLiteral("orvello%1").arg(QCoreApplication::applicationPid());
        const QString ustawienia =
            QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\n"
                           "LogType 7\n")
                .arg(d.filePath(QStringLiteral("out")), d.filePath(QStringLiteral("pdfspool")),
                     d.filePath(QStringLiteral("log")));
        m_ustawieniaPdf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_nazwa);
        if (!zapisz(m_ustawieniaPdf, ustawienia))
            return QStringLiteral("cannot write %1").arg(m_ustawieniaPdf);

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       d.filePath(QStringLiteral("conf/cupsd.conf")), QStringLiteral("-s"),
                       d.filePath(QStringLiteral("conf/cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        QString stan;
        for (int i = 0; i < 50; ++i) {
            stan = ::uruchom(QStringLiteral("lpstat"),
                             {QStringLiteral("-h"), m_gniazdo, QStringLiteral("-r")});
            if (stan.contains(QStringLiteral("scheduler is running")))
                break;
            if (m_cupsd.state() != QProcess::Running)
                return QStringLiteral("cupsd stopped: %1 %2")
                    .arg(QString::fromUtf8(m_cupsd.readAll()), dziennik());
            QTest::qWait(100);
        }
        if (!stan.contains(QStringLiteral("scheduler is running")))
            return QStringLiteral("cupsd does not answer on %1: %2").arg(m_gniazdo, stan);
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-h"), m_gniazdo, QStringLiteral("-p"),
                       QString::fromLatin1(kolejka), QStringLiteral("-v"),
                       QStringLiteral("cups-pdf:/") + m_nazwa, QStringLiteral("-m"),
                       QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-E")});
        if (!lpadmin.waitForFinished(10000) || lpadmin.exitCode() != 0)
            return QStringLiteral("lpadmin failed: %1")
                .arg(QString::fromUtf8(lpadmin.readAllStandardError()));
        return {};
    }

    ~PrywatnyCups() {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(2000);
            }
        }
        if (!m_ustawieniaPdf.isEmpty())
            QFile::remove(m_ustawieniaPdf);
    }

    QString serwer() const { return m_gniazdo; }
    QString wyjscie() const { return QDir(m_dir.path()).filePath(QStringLiteral("out")); }
    QString dziennik() const {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(3000)) : QString();
    }

private:
    static bool zapisz(const QString &plik, const QString &tresc) {
        QFile f(plik);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               f.write(tresc.toUtf8()) == tresc.toUtf8().size();
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/orvello-cups-XXXXXX")};
    QProcess m_cupsd;
    QString m_gniazdo;
    QString m_nazwa;
    QString m_ustawieniaPdf;
};

QString pdfinfo(const QString &plik) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {plik});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class TestWydrukOkna : public QObject {
    Q_OBJECT
private slots:
    void init();
    void eksport_data();
    void eksport();
    void bladSkali();
    void drukarka_data();
    void drukarka();
    void podgladNaDrukarce();
    void drukarkaCups();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DMTestowy> m_dm;
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<QWidget> m_okno;
    ZnacznikiArkusza m_znaczniki;
    QAction *m_eksport = nullptr;
    QAction *m_drukuj = nullptr;
    WydrukOkna *m_wydruk = nullptr;
};

void TestWydrukOkna::init() {
    m_okno.reset();
    m_dm = std::make_unique<DMTestowy>();
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    przytnij(*m_dok, QSize(400, 300));
    dodajPunkty(*m_dok, 3);
    m_okno = std::make_unique<QWidget>();
    m_eksport = new QAction(m_okno.get());
    m_drukuj = new QAction(m_okno.get());
    m_wydruk =
        new WydrukOkna(*m_dok, *m_konf, *m_dm, m_znaczniki, m_eksport, m_drukuj, m_okno.get());
}

void TestWydrukOkna::eksport_data() {
    QTest::addColumn<int>("skala"); // of the settings; 0 chooses one
    QTest::addColumn<bool>("a3");
    QTest::addColumn<bool>("plik");       // the file dialog answers with a file, else cancels
    QTest::addColumn<int>("odpowiedz");   // to the low-resolution question, when it is asked
    QTest::addColumn<bool>("pytanie");    // whether that question comes
    QTest::addColumn<QString>("rozmiar"); // pdfinfo's page size; empty: nothing written
    QTest::newRow("1:5000 is fine: written, no question")
        << 5000 << false << true << 0 << false << "842 x 595 pts (A4)";
    QTest::newRow("A3 from the settings")
        << 5000 << true << true << 0 << false << "1191 x 842 pts (A3)";
    QTest::newRow("file dialog cancelled") << 5000 << false << false << 0 << false << "";
    QTest::newRow("1:2500 under 150 ppi, go on")
        << 2500 << false << true << int(TDM::WynikTak) << true << "842 x 595 pts (A4)";
    QTest::newRow("1:2500 under 150 ppi, stop")
        << 2500 << false << true << int(TDM::WynikNie) << true << "";
    // The largest scale that fits a small sheet is a fine one: low on paper.
    QTest::newRow("chosen scale of a small sheet asks")
        << 0 << false << true << int(TDM::WynikNie) << true << "";
}

// The PDF through the file dialog of TDM: named after the project, two pages (the map and the
// table), the paper of the settings; the status bar is told where it went.
void TestWydrukOkna::eksport() {
    QFETCH(int, skala);
    QFETCH(bool, a3);
    QFETCH(bool, plik);
    QFETCH(int, odpowiedz);
    QFETCH(bool, pytanie);
    QFETCH(QString, rozmiar);
    m_konf->Opcje.Wydruk.Skala = skala;
    m_konf->Opcje.Wydruk.A3 = a3;
    m_dok->UstawPlik(m_dir.filePath(QStringLiteral("Stacja Bałuty.velm")));
    const QString cel =
        m_dir.filePath(QStringLiteral("wydruk %1.pdf").arg(QTest::currentDataTag()));
    QFile::remove(cel);
    if (plik)
        m_dm->pliki << cel;
    if (pytanie)
        m_dm->odpowiedzi << odpowiedz;
    QSignalSpy zapisano(m_dm.get(), &TDM::zapisano);
    m_eksport->trigger();

    QCOMPARE(m_dm->komunikaty.size(), pytanie ? 1 : 0);
    if (pytanie)
        QVERIFY2(m_dm->komunikaty[0].tresc.contains(QStringLiteral("ppi")),
                 qPrintable(m_dm->komunikaty[0].tresc));
    const bool doDialogu = !pytanie || odpowiedz == TDM::WynikTak;
    QCOMPARE(m_dm->pytaniaOPlik.size(), doDialogu ? 1 : 0);
    if (doDialogu) {
        const ZapytanieOPlik &z = m_dm->pytaniaOPlik[0];
        QVERIFY(z.zapis);
        // Named after the project, in its folder.
        QCOMPARE(z.proponowany, QStringLiteral("Stacja Bałuty.pdf"));
        QCOMPARE(QDir(z.folder).absolutePath(), QDir(m_dir.path()).absolutePath());
        QCOMPARE(z.rozszerzenie, QStringLiteral("pdf"));
    }
    if (rozmiar.isEmpty()) {
        QVERIFY(!QFile::exists(cel));
        QCOMPARE(zapisano.size(), 0);
        return;
    }
    const QString info = pdfinfo(cel);
    QVERIFY2(info.contains(QStringLiteral("Pages: 2 ")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size: ") + rozmiar), qPrintable(info));
    QCOMPARE(zapisano.size(), 1);
    QVERIFY2(zapisano[0][0].toString().contains(QFileInfo(cel).fileName()),
             qPrintable(zapisano[0][0].toString()));
}

// A scale the sheet does not fit at: said through TDM, no file asked, nothing written.
void TestWydrukOkna::bladSkali() {
    m_konf->Opcje.Wydruk.Skala = 200;
    m_dm->pliki << m_dir.filePath(QStringLiteral("nie.pdf"));
    QSignalSpy zapisano(m_dm.get(), &TDM::zapisano);
    m_eksport->trigger();
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QVERIFY2(m_dm->komunikaty[0].tresc.contains(QStringLiteral("1:200")),
             qPrintable(m_dm->komunikaty[0].tresc));
    QCOMPARE(m_dm->pytaniaOPlik.size(), 0);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nie.pdf"))));
    QCOMPARE(zapisano.size(), 0);
    // The print refuses the same way, before any preview.
    bool podglad = false;
    m_wydruk->ustawPodglad([&](QPrintPreviewDialog &) { podglad = true; });
    m_drukuj->trigger();
    QVERIFY(!podglad);
    QCOMPARE(m_dm->komunikaty.size(), 2);
}

void TestWydrukOkna::drukarka_data() {
    QTest::addColumn<bool>("a3");
    QTest::addColumn<bool>("pionowa");
    QTest::addColumn<int>("punktow");
    QTest::addColumn<QString>("rozmiar");
    QTest::addColumn<int>("stron");
    QTest::newRow("A4 landscape") << false << false << 0 << "842 x 595 pts (A4)" << 2;
    QTest::newRow("A4 portrait") << false << true << 0 << "595 x 842 pts (A4)" << 2;
    QTest::newRow("A3 landscape, many points")
        << true << false << 120 << "1191 x 842 pts (A3)" << 0;
}

// The printer's page is the print's paper, and every page of the print is painted onto it: the
// same pages as the PDF.
void TestWydrukOkna::drukarka() {
    QFETCH(bool, a3);
    QFETCH(bool, pionowa);
    QFETCH(int, punktow);
    dodajPunkty(*m_dok, punktow);
    UstawieniaWydruku u;
    u.papier = a3 ? Papier::A3 : Papier::A4;
    u.orientacja = pionowa ? Orientacja::Pionowa : Orientacja::Pozioma;
    u.skala = 5000;
    const SkalaMapy skala = SkalaWydruku(*m_dok, u);
    QVERIFY2(skala.blad.isEmpty(), qPrintable(skala.blad));
    QPrinter drukarka(QPrinter::HighResolution);
    const QString cel = m_dir.filePath(QStringLiteral("drukarka.pdf"));
    drukarka.setOutputFormat(QPrinter::PdfFormat);
    drukarka.setOutputFileName(cel);
    WydrukOkna::UstawDrukarke(drukarka, u);
    QVERIFY(WydrukOkna::DrukujStrony(drukarka, *m_dok, u, skala, m_znaczniki));
    const QString info = pdfinfo(cel);
    QFETCH(QString, rozmiar);
    QVERIFY2(info.contains(QStringLiteral("Page size: ") + rozmiar), qPrintable(info));
    QFETCH(int, stron);
    const int oczekiwane = stron ? stron : LiczbaStron(*m_dok, u);
    QVERIFY(oczekiwane > 2 || stron);
    QVERIFY2(info.contains(QStringLiteral("Pages: %1 ").arg(oczekiwane)), qPrintable(info));
}

// "Drukuj…" opens the preview on a printer set as the settings ask; its pages are the print's.
void TestWydrukOkna::podgladNaDrukarce() {
    m_konf->Opcje.Wydruk.Skala = 5000;
    m_konf->Opcje.Wydruk.Pionowa = true;
    QPageLayout uklad;
    int stron = -1;
    m_wydruk->ustawPodglad([&](QPrintPreviewDialog &p) {
        uklad = p.printer()->pageLayout();
        const QString cel = m_dir.filePath(QStringLiteral("podglad.pdf"));
        p.printer()->setOutputFormat(QPrinter::PdfFormat);
        p.printer()->setOutputFileName(cel);
        emit p.paintRequested(p.printer());
        const QString info = pdfinfo(cel);
        stron = info.contains(QStringLiteral("Pages: 2 ")) ? 2 : 0;
    });
    m_drukuj->trigger();
    QCOMPARE(m_dm->komunikaty.size(), 0);
    QCOMPARE(uklad.pageSize().id(), QPageSize::A4);
    QCOMPARE(uklad.orientation(), QPageLayout::Portrait);
    QCOMPARE(stron, 2);
}

// Through a real CUPS queue: a private cupsd with a cups-pdf queue, printed to by name from a
// child run of this test (libcups takes CUPS_SERVER on its first call, so the child is started
// with it set); the PDF cups-pdf writes has the print's two pages on A4 landscape, the sheet
// placed at 1:5000 to 0.1 % (400 pixels of about 0.737 m: 58.947 mm wide, 44.210 mm high).
// CUPS feeds a landscape page on the A4 sheet turned a quarter: the file's page is portrait and
// the picture in it turned, of the same size.
void TestWydrukOkna::drukarkaCups() {
    UstawieniaWydruku u;
    u.papier = Papier::A4;
    u.orientacja = Orientacja::Pozioma;
    u.skala = 5000;
    const SkalaMapy skala = SkalaWydruku(*m_dok, u);
    QVERIFY2(skala.blad.isEmpty(), qPrintable(skala.blad));
    if (qEnvironmentVariableIsSet("ORVELLO_DRUKUJ_CUPS")) {
        // The child: print to the queue named, on the server of CUPS_SERVER.
        QPrinter drukarka(QPrinter::HighResolution);
        drukarka.setPrinterName(QString::fromLatin1(PrywatnyCups::kolejka));
        QVERIFY2(drukarka.isValid(), "the queue is not known to QPrinter");
        QCOMPARE(drukarka.outputFormat(), QPrinter::NativeFormat);
        drukarka.setDocName(QStringLiteral("wydruk"));
        WydrukOkna::UstawDrukarke(drukarka, u);
        QVERIFY(WydrukOkna::DrukujStrony(drukarka, *m_dok, u, skala, m_znaczniki));
        return;
    }
    PrywatnyCups cups;
    const QString blad = cups.uruchom();
    if (!blad.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no private CUPS queue: ") + blad));

    QProcess dziecko;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("CUPS_SERVER"), cups.serwer());
    srodowisko.insert(QStringLiteral("ORVELLO_DRUKUJ_CUPS"), QStringLiteral("1"));
    dziecko.setProcessEnvironment(srodowisko);
    dziecko.setProcessChannelMode(QProcess::MergedChannels);
    dziecko.start(QCoreApplication::applicationFilePath(), {QStringLiteral("drukarkaCups")});
    QVERIFY(dziecko.waitForFinished(20000));
    const QString wyjscieDziecka = QString::fromUtf8(dziecko.readAll());
    QVERIFY2(dziecko.exitCode() == 0, qPrintable(wyjscieDziecka));

    // The job goes through pdftopdf, pdftops and Ghostscript: wait for the file.
    QString cel;
    for (int i = 0; i < 150 && cel.isEmpty(); ++i) {
        const QStringList pdf =
            QDir(cups.wyjscie()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!pdf.isEmpty()) {
            const QString plik = QDir(cups.wyjscie()).filePath(pdf[0]);
            // Complete once pdfinfo reads it.
            if (pdfinfo(plik).contains(QStringLiteral("Pages:")))
                cel = plik;
        }
        if (cel.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!cel.isEmpty(),
             qPrintable(QStringLiteral("no PDF from cups-pdf; cupsd log:\n") + cups.dziennik()));
    const QString info = pdfinfo(cel);
    QVERIFY2(info.contains(QStringLiteral("Pages: 2 ")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size: 595 x 842 pts (A4)")), qPrintable(info));

    // <fill_image ... transform="a b c d e f" ...>: a and d are the picture's size in points.
    const QString slad =
        uruchom(QStringLiteral("mutool"),
                {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("trace"),
                 QStringLiteral("-o"), QStringLiteral("-"), cel, QStringLiteral("1")});
    const QRegularExpression obraz(QStringLiteral(
        "<fill_image[^>]*transform=\"([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)"));
    const auto m = obraz.match(slad);
    QVERIFY2(m.hasMatch(), qPrintable(slad.left(2000)));
    constexpr double mmNaPt = 25.4 / 72.0;
    const double szerokosc =
        std::hypot(m.captured(1).toDouble(), m.captured(2).toDouble()) * mmNaPt;
    const double wysokosc = std::hypot(m.captured(3).toDouble(), m.captured(4).toDouble()) * mmNaPt;
    QVERIFY2(std::fabs(szerokosc / 58.9468 - 1) < 0.001, qPrintable(QString::number(szerokosc)));
    QVERIFY2(std::fabs(wysokosc / 44.2101 - 1) < 0.001, qPrintable(QString::number(wysokosc)));
}

QTEST_MAIN(TestWydrukOkna)
#include "tst_wydrukokna.moc"
