#include "shell/pytaniezapisu.h"

#include <QTest>

Q_DECLARE_METATYPE(Zamkniecie)

namespace QTest {
template <> inline char *toString(const Zamkniecie &z) {
    switch (z) {
    case Zamkniecie::ZapiszIZamknij:
        return qstrdup("ZapiszIZamknij");
    case Zamkniecie::ZamknijBezZapisu:
        return qstrdup("ZamknijBezZapisu");
    case Zamkniecie::ZostawOtwarte:
        return qstrdup("ZostawOtwarte");
    }
    return qstrdup("?");
}
} // namespace QTest

class TestPytanieZapisu : public QObject {
    Q_OBJECT
private slots:
    void decyzja_data();
    void decyzja();
};

void TestPytanieZapisu::decyzja_data() {
    QTest::addColumn<bool>("zmiany");
    QTest::addColumn<int>("odpowiedz"); // what the question would answer when asked
    QTest::addColumn<int>("pytan");
    QTest::addColumn<Zamkniecie>("wynik");
    const auto zapisz = Zamkniecie::ZapiszIZamknij;
    const auto zamknij = Zamkniecie::ZamknijBezZapisu;
    const auto zostaw = Zamkniecie::ZostawOtwarte;
    QTest::newRow("Tak: store and close") << true << 6 << 1 << zapisz;
    QTest::newRow("Nie: close, nothing stored") << true << 7 << 1 << zamknij;
    // The message dialog closed by Esc or its title bar answers with Cancel's result too.
    QTest::newRow("Anuluj or the question closed: stay open") << true << 2 << 1 << zostaw;
    // Any other result is no answer either: the typed values must survive it.
    QTest::newRow("Close's result: stay open") << true << 8 << 1 << zostaw;
    QTest::newRow("no changes: no question, close") << false << 6 << 0 << zamknij;
    QTest::newRow("no changes: Anuluj never asked") << false << 2 << 0 << zamknij;
}

void TestPytanieZapisu::decyzja() {
    QFETCH(bool, zmiany);
    QFETCH(int, odpowiedz);
    int pytan = 0;
    const Zamkniecie wynik = DecyzjaZamkniecia(zmiany, [&] {
        ++pytan;
        return odpowiedz;
    });
    QTEST(wynik, "wynik");
    QTEST(pytan, "pytan");
}

QTEST_GUILESS_MAIN(TestPytanieZapisu)
#include "tst_pytaniezapisu.moc"
