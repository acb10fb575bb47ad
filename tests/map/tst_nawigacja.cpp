#include "map/nawigacja.h"
#include "map/szablonyurl.h"

#include "testsupport.h"
#include <QLocale>

#include <QTest>
#include <QUrl>
#include <clocale>

class TestNawigacja : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void budowaAdresu_data();
    void budowaAdresu();
    void adresDoNawigacji_data();
    void adresDoNawigacji();
    void flagaMapy_data();
    void flagaMapy();
    void krokCalkowity_data();
    void krokCalkowity();
    void krokSekund_data();
    void krokSekund();
};

void TestNawigacja::initTestCase() {
    // Under this locale a decimal comma could slip into a built address, which must keep the
    // point, as in 52.0000000.
    QVERIFY2(ustawPolskiLocale(), "pl_PL.UTF-8 is not installed: run scripts/zaleznosci.sh");
}

void TestNawigacja::budowaAdresu_data() {
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<int>("precyzja");
    QTest::addColumn<QString>("adres");
    // The template is picked by its position, so reordering the ready-made list breaks this row.
    QTest::newRow("second ready-made template, defaults")
        << SzablonyURL()[1] << 7 << "https://www.openstreetmap.org/#map=17/52.0000000/20.0000000";
    QTest::newRow("no placeholders")
        << "https://example.org/mapa" << 7 << "https://example.org/mapa";
    // The precision touches only the coordinates: 2 gives 52.00 while the zoom stays 17.
    QTest::newRow("zoom twice") << "x/<zoom>/<latitude>/<zoom>" << 2 << "x/17/52.00/17";
    // Text that matches no placeholder exactly stays in the address as it is.
    QTest::newRow("placeholders are case-sensitive")
        << "<Latitude>,<LONGITUDE>,<zoom>" << 3 << "<Latitude>,<LONGITUDE>,17";
    QTest::newRow("longitude before latitude") << "<longitude>,<latitude>" << 1 << "20.0,52.0";
    QTest::newRow("precision 0") << "<latitude>" << 0 << "52";
}

void TestNawigacja::budowaAdresu() {
    QFETCH(QString, wzor);
    QFETCH(int, precyzja);
    QTEST(ZbudujURL(wzor, {52, 0, 0.0f}, {20, 0, 0.0f}, 17, precyzja), "adres");
}

void TestNawigacja::adresDoNawigacji_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("adres");
    QTest::newRow("empty does nothing") << ""
                                        << "";
    QTest::newRow("blanks only") << " \t\r\n"
                                 << "";
    QTest::newRow("scheme added") << "  www.example.org/a  "
                                  << "http://www.example.org/a";
    QTest::newRow("scheme kept") << "https://x.org"
                                 << "https://x.org";
    QTest::newRow("file URL kept") << "file:///tmp/a.html"
                                   << "file:///tmp/a.html";
    QTest::newRow("control characters cut") << QString("\x01x.org\x7F") << "http://x.org";
    QTest::newRow("about page kept") << "about:blank"
                                     << "about:blank";
    QTest::newRow("data address kept") << "data:text/html,<p>a</p>"
                                       << "data:text/html,<p>a</p>";
    QTest::newRow("file address with one slash kept") << "file:/tmp/a.html"
                                                      << "file:/tmp/a.html";
    QTest::newRow("scheme in capitals kept") << "HTTPS://X.org/a"
                                             << "HTTPS://X.org/a";
    QTest::newRow("http kept") << "http:x.org"
                               << "http:x.org";
    QTest::newRow("host and port completed") << "localhost:8080/mapa"
                                             << "http://localhost:8080/mapa";
    QTest::newRow("dotted host and port completed") << "mapa.example.org:81"
                                                    << "http://mapa.example.org:81";
    QTest::newRow("address in the query is no scheme") << "x.org/go?to=http://y.org"
                                                       << "http://x.org/go?to=http://y.org";
    QTest::newRow("local path becomes a file address") << "/tmp/mapa.html"
                                                       << "file:///tmp/mapa.html";
}

void TestNawigacja::adresDoNawigacji() {
    QFETCH(QString, tekst);
    QFETCH(QString, adres);
    QCOMPARE(AdresDoNawigacji(tekst), adres);
    // What the browser is given must be an address it can go to.
    if (!adres.isEmpty())
        QVERIFY2(QUrl(adres).isValid(), qPrintable(QUrl(adres).errorString()));
}

// The built address is a/x in each row. A scheme, another host case or an ending slash leaves the
// flag set; another path case, a query or a fragment clears it.
void TestNawigacja::flagaMapy_data() {
    QTest::addColumn<bool>("przed");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("po");
    QTest::newRow("confirmed by the built address") << true << "http://a/x" << true;
    QTest::newRow("page rewrote its address") << true << "http://a/x#moved" << false;
    QTest::newRow("case matters") << true << "http://a/X" << false;
    // A matching address does not set the flag again: it can only keep one that was already true.
    QTest::newRow("unconfirmed stays so") << false << "http://a/x" << false;
    QTest::newRow("zoom edited by hand in the address box") << true << "http://a/x?z=16" << false;
    QTest::newRow("scheme the browser added") << true << "http://a/x" << true;
    QTest::newRow("host case the browser folded") << true << "http://A/x" << true;
    QTest::newRow("trailing slash the browser added") << true << "http://a/x/" << true;
    QTest::newRow("an error page of its own") << true << "chrome-error://chromewebdata/" << false;
}

void TestNawigacja::flagaMapy() {
    QFETCH(bool, przed);
    QFETCH(QString, uri);
    QTEST(MapaNaWspPoZmianie(przed, uri, QStringLiteral("a/x")), "po");
}

void TestNawigacja::krokCalkowity_data() {
    QTest::addColumn<int>("wartosc");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("wynik");
    QTest::newRow("up") << 10 << int(Qt::Key_Up) << 90 << 11;
    QTest::newRow("down") << 10 << int(Qt::Key_Down) << 90 << 9;
    QTest::newRow("up at max") << 90 << int(Qt::Key_Up) << 90 << 90;
    QTest::newRow("down at 0") << 0 << int(Qt::Key_Down) << 59 << 0;
    QTest::newRow("typed 95 clamped at Enter") << 95 << int(Qt::Key_Return) << 90 << 90;
    // Clamping does not depend on a step: a key that changes nothing else still brings 75 down to
    // 59.
    QTest::newRow("any key clamps") << 75 << int(Qt::Key_A) << 59 << 59;
    // Adding 1 to INT_MAX would overflow, so the limit has to take effect before the addition or
    // in a wider type.
    QTest::newRow("up from the int limit") << INT_MAX << int(Qt::Key_Up) << 90 << 90;
}

void TestNawigacja::krokCalkowity() {
    QFETCH(int, wartosc);
    QFETCH(int, klawisz);
    QFETCH(int, max);
    QTEST(KrokCalkowity(wartosc, klawisz, 0, max), "wynik");
}

void TestNawigacja::krokSekund_data() {
    // Values are hundredths of a second: 1000 is 10.00 s, and the steps of 1, 0.1 and 0.01 s are
    // 100, 10 and 1.
    QTest::addColumn<int>("setne");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("modyfikatory");
    QTest::addColumn<bool>("zAlt");
    QTest::addColumn<int>("wynik");
    QTest::newRow("up by 1") << 1000 << int(Qt::Key_Up) << 0 << true << 1100;
    QTest::newRow("Shift+Up by 0.1")
        << 1000 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << true << 1010;
    QTest::newRow("Alt+Down by 0.01")
        << 1000 << int(Qt::Key_Down) << int(Qt::AltModifier) << true << 999;
    // 5985 + 10 = 5995 passes the upper limit, which is 5990 and not 5999.
    QTest::newRow("Shift+Up on 59.85 clamps to 59.9")
        << 5985 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << true << 5990;
    QTest::newRow("Alt+Down on 0.00 stays")
        << 0 << int(Qt::Key_Down) << int(Qt::AltModifier) << true << 0;
    // The result is 0 + 10, the Shift step, and not the 1 that Alt would give.
    QTest::newRow("Shift wins over Alt")
        << 0 << int(Qt::Key_Up) << int(Qt::ShiftModifier | Qt::AltModifier) << true << 10;
    QTest::newRow("Ctrl alone does not step")
        << 500 << int(Qt::Key_Up) << int(Qt::ControlModifier) << true << 500;
    // With zAlt false, Alt blocks the step and does not fall back to the plain 100.
    QTest::newRow("manual point dialog: Alt does not step")
        << 1000 << int(Qt::Key_Up) << int(Qt::AltModifier) << false << 1000;
    QTest::newRow("typed past the range clamps")
        << 7000 << int(Qt::Key_Return) << 0 << true << 5990;
}

void TestNawigacja::krokSekund() {
    QFETCH(int, setne);
    QFETCH(int, klawisz);
    QFETCH(int, modyfikatory);
    QFETCH(bool, zAlt);
    // The table holds the modifiers as plain ints, so they are turned back into flags here.
    QTEST(KrokSekund(setne, klawisz, Qt::KeyboardModifiers(modyfikatory), zAlt), "wynik");
}

// Keys are passed as enum values and no key event is sent, so a core application is enough.
QTEST_GUILESS_MAIN(TestNawigacja)
#include "tst_nawigacja.moc"
