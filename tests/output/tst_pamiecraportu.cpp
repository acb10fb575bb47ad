// The memory a report of a full .xls sheet (65,536 rows) takes to build and write. Measured in a
// child process, so that nothing this process allocated before counts: the peak resident size
// (VmHWM) at the end against the resident size just before the report is built, per row.
#include "output/plikskoroszytu.h"
#include "output/raportxls.h"
#include "pamiecprocesu.h"
#include "punktyraportu.h"
#include "shell/blad.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: builds the report of the shipped template with as many points as fill 65,536
// rows with the text footer, writes it as `plik`, and gives the bytes per row it cost, or the
// error. A fork starts its peak at the parent's resident size, which the start subtracts.
QByteArray zmierz(const QString &plik) {
    try {
        const Skoroszyt szablon =
            WczytajXLS(QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls"));
        const int wiersze = Xls::MaksWierszy;
        const QList<TPunkt> lista = PunktyRaportu(wiersze - szablon.wiersze() - 2);
        const long przed = PoleStatusuKB("VmRSS:");
        {
            const Raport r = ZbudujRaport(szablon, lista, RodzajStopki::Tekst, {"Stopka"});
            if (r.arkusz.wiersze() != wiersze)
                return "rows " + QByteArray::number(r.arkusz.wiersze());
            ZapiszSkoroszyt(r.arkusz, plik);
        }
        const long szczyt = PoleStatusuKB("VmHWM:");
        if (przed <= 0 || szczyt <= 0)
            return "no /proc/self/status";
        return QByteArray::number(double(szczyt - przed) * 1024 / wiersze, 'f', 0);
    } catch (const OrvelloBlad &b) {
        return b.komunikat().toUtf8();
    }
}

// Bytes per row, or -1 with `blad` set.
double wDziecku(const QString &plik, QByteArray &blad) {
    int rura[2];
    if (::pipe(rura) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(rura[0]);
        const QByteArray wynik = zmierz(plik);
        for (qsizetype zrobione = 0; zrobione < wynik.size();) {
            const ssize_t n =
                ::write(rura[1], wynik.constData() + zrobione, size_t(wynik.size() - zrobione));
            if (n <= 0)
                break;
            zrobione += n;
        }
        ::_exit(0);
    }
    ::close(rura[1]);
    QByteArray wynik;
    char blok[512];
    for (ssize_t n; pid > 0 && (n = ::read(rura[0], blok, sizeof blok)) > 0;)
        wynik.append(blok, n);
    ::close(rura[0]);
    int stan = 0;
    if (pid > 0)
        ::waitpid(pid, &stan, 0);
    bool liczba = false;
    const double bajty = wynik.toDouble(&liczba);
    if (pid <= 0 || !WIFEXITED(stan) || !liczba) {
        blad = wynik.isEmpty() ? QByteArray("the child failed") : wynik;
        return -1;
    }
    return bajty;
}

} // namespace

class TestPamiecRaportu : public QObject {
    Q_OBJECT
private slots:
    void szczytNaWiersz_data();
    void szczytNaWiersz();
};

void TestPamiecRaportu::szczytNaWiersz_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<double>("granica");
    // Bytes per row, well above what the compact workbook written straight into the file takes
    // and well below what a workbook of a heap object per cell, written whole into memory and
    // copied, took (.xls: about 400 against 3,800).
    QTest::newRow(".xls") << "r.xls" << 1536.0;
}

void TestPamiecRaportu::szczytNaWiersz() {
    QFETCH(QString, nazwa);
    QFETCH(double, granica);
    QTemporaryDir dir;
    QByteArray blad;
    const double naWiersz = wDziecku(dir.filePath(nazwa), blad);
    QVERIFY2(naWiersz > 0, blad.constData());
    qInfo("%s: %.0f bytes per row", qPrintable(nazwa), naWiersz);
    QVERIFY2(
        naWiersz < granica,
        qPrintable(QStringLiteral("%1 bytes per row, more than %2").arg(naWiersz).arg(granica)));
    QVERIFY(QFileInfo(dir.filePath(nazwa)).size() > 65536 * 100);
}

QTEST_GUILESS_MAIN(TestPamiecRaportu)
#include "tst_pamiecraportu.moc"
