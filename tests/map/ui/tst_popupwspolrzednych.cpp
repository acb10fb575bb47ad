#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "map/ui/popupwspolrzednych.h"
#include "oknatestowe.h"
#include "testsupport.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <memory>

// The coordinate pop-up with its choice of system. The expected x, y and degrees come from PROJ
// (cs2cs between EPSG:4326, EPSG:2180 and EPSG:2176–2179), computed once; the degrees as the
// document stores a typed grid point: seconds rounded to hundredths.
class TestPopupWspolrzednych : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void siatkaPokazujePunktOdniesienia_data();
    void siatkaPokazujePunktOdniesienia();
    void wpisaneWracajaBezZmian_data();
    void wpisaneWracajaBezZmian();
    void zmianaUkladuPrzenosiPunkt_data();
    void zmianaUkladuPrzenosiPunkt();
    void innyPunktToPrzeliczenie();
    void odmowa_data();
    void odmowa();
    void powodZnikaPoPoprawce();
    void stopnieJakDotad();
    void escapeWSiatce();
    void tekstySieMieszcza();
    void zoomSpozaTabeliJakWpisany_data();
    void zoomSpozaTabeliJakWpisany();

private:
    enum Uklad { WGS84 = 0, PL1992 = 1, PL2000 = 2 };
    QLineEdit *pole(const char *nazwa) const;
    QComboBox *uklad() const;
    QLabel *powod() const;
    // Opens the pop-up on 52° N 20° E, zoom 17, in the zone given, with the system chosen.
    void otworz(int ukladWpisu, int strefa);
    void wpisz(const QString &x, const QString &y);
    // What the main window does after "Nawiguj": the document takes the point and shows it back.
    void jakDokument(int strefa);

    std::unique_ptr<QWidget> m_okno;
    PopupWspolrzednych *m_popup = nullptr;
};

namespace {

// Screenshots for a reader, where ORVELLO_ZRZUTY names a folder.
void zapiszZrzut(const QImage &obraz, const QString &nazwa) {
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (!folder.isEmpty())
        QVERIFY(obraz.save(QStringLiteral("%1/%2.png").arg(folder, nazwa)));
}

const TWspolrzedna kN52{52, 0, 0.0f};
const TWspolrzedna kE20{20, 0, 0.0f};

} // namespace

void TestPopupWspolrzednych::init() {
    m_okno = std::make_unique<QWidget>();
    m_okno->resize(400, 300);
    m_okno->show();
    m_popup = new PopupWspolrzednych(QIcon(), m_okno.get());
    m_popup->UstawZakresZoom(1, 20);
}

void TestPopupWspolrzednych::cleanup() {
    m_okno.reset();
    m_popup = nullptr;
}

QLineEdit *TestPopupWspolrzednych::pole(const char *nazwa) const {
    auto *e = m_popup->findChild<QLineEdit *>(QLatin1String(nazwa));
    if (!e)
        qFatal("the pop-up has no box %s", nazwa);
    return e;
}

QComboBox *TestPopupWspolrzednych::uklad() const {
    auto *c = m_popup->findChild<QComboBox *>(QStringLiteral("cbUklad"));
    if (!c)
        qFatal("the pop-up has no cbUklad");
    return c;
}

QLabel *TestPopupWspolrzednych::powod() const {
    auto *l = m_popup->findChild<QLabel *>(QStringLiteral("lblPowod"));
    if (!l)
        qFatal("the pop-up has no lblPowod");
    return l;
}

void TestPopupWspolrzednych::otworz(int ukladWpisu, int strefa) {
    m_popup->Pokaz(kN52, kE20, 17, strefa);
    m_popup->Otworz(m_okno->mapToGlobal(QPoint(10, 10)));
    uklad()->setCurrentIndex(ukladWpisu);
}

void TestPopupWspolrzednych::wpisz(const QString &x, const QString &y) {
    for (auto [e, tekst] : {std::pair{pole("edX"), x}, std::pair{pole("edY"), y}}) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
        QCOMPARE(e->text(), tekst); // nothing refused as typed
    }
}

void TestPopupWspolrzednych::jakDokument(int strefa) {
    const TWspolrzedna n = m_popup->N();
    const TWspolrzedna e = m_popup->E();
    m_popup->hide();
    m_popup->Pokaz(n, e, m_popup->Zoom(), strefa);
    m_popup->Otworz(m_okno->mapToGlobal(QPoint(10, 10)));
}

void TestPopupWspolrzednych::siatkaPokazujePunktOdniesienia_data() {
    QTest::addColumn<TWspolrzedna>("n");
    QTest::addColumn<TWspolrzedna>("e");
    QTest::addColumn<int>("uklad");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("nazwaPL2000");
    QTest::newRow("PL-1992, 52 N 20 E") << kN52 << kE20 << int(PL1992) << 7 << "459781.17"
                                        << "568629.10"
                                        << "PL-2000 strefa 7";
    QTest::newRow("PL-2000 zone 7, 52 N 20 E") << kN52 << kE20 << int(PL2000) << 7 << "5763372.03"
                                               << "7431328.11"
                                               << "PL-2000 strefa 7";
    QTest::newRow("PL-2000 zone 6, Gdańsk")
        << TWspolrzedna{54, 21, 9.30f} << TWspolrzedna{18, 38, 33.28f} << int(PL2000) << 6
        << "6024887.91"
        << "6541777.16"
        << "PL-2000 strefa 6";
    // A zone outside 5..8 is none: the one of the longitude is taken.
    QTest::newRow("PL-2000 without a zone, Gdańsk")
        << TWspolrzedna{54, 21, 9.30f} << TWspolrzedna{18, 38, 33.28f} << int(PL2000) << 0
        << "6024887.91"
        << "6541777.16"
        << "PL-2000 strefa 6";
}

void TestPopupWspolrzednych::siatkaPokazujePunktOdniesienia() {
    QFETCH(TWspolrzedna, n);
    QFETCH(TWspolrzedna, e);
    QFETCH(int, uklad);
    QFETCH(int, strefa);
    m_popup->Pokaz(n, e, 17, strefa);
    m_popup->Otworz(m_okno->mapToGlobal(QPoint(10, 10)));
    QVERIFY(pole("AdvEdit3")->isVisible());
    QVERIFY(!pole("edX")->isVisible());
    this->uklad()->setCurrentIndex(uklad);
    QVERIFY(!pole("AdvEdit3")->isVisible());
    QVERIFY(pole("edX")->isVisible() && pole("edY")->isVisible());
    QTEST(pole("edX")->text(), "x");
    QTEST(pole("edY")->text(), "y");
    QTEST(this->uklad()->itemText(PL2000), "nazwaPL2000");
    // Shown, not typed: the document's point itself is what "Nawiguj" gives, not the shown
    // hundredths of a metre converted back.
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    QTest::keyClick(pole("edX"), Qt::Key_Return);
    QCOMPARE(nawiguj.count(), 1);
    QCOMPARE(m_popup->N(), n);
    QCOMPARE(m_popup->E(), e);
    // Back in degrees, the point as it was.
    this->uklad()->setCurrentIndex(WGS84);
    QVERIFY(pole("AdvEdit3")->isVisible());
    QCOMPARE(m_popup->N(), n);
    QCOMPARE(m_popup->E(), e);
}

void TestPopupWspolrzednych::wpisaneWracajaBezZmian_data() {
    QTest::addColumn<int>("uklad");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("e");
    QTest::addColumn<QString>("xPokazany");
    QTest::addColumn<QString>("yPokazany");
    QTest::newRow("PL-1992, dot") << int(PL1992) << 7 << "461234.56"
                                  << "571987.65"
                                  << "52°0'45.52\""
                                  << "20°2'57.24\""
                                  << "461234.56"
                                  << "571987.65";
    QTest::newRow("PL-1992, comma") << int(PL1992) << 7 << "486512,34"
                                    << "637845,21"
                                    << "52°13'38.58\""
                                    << "21°1'7.96\""
                                    << "486512.34"
                                    << "637845.21";
    QTest::newRow("PL-1992, whole metres") << int(PL1992) << 7 << "461234"
                                           << "571990"
                                           << "52°0'45.50\""
                                           << "20°2'57.37\""
                                           << "461234.00"
                                           << "571990.00";
    QTest::newRow("PL-1992, more decimals than shown") << int(PL1992) << 7 << "461234.561"
                                                       << "571987.6549"
                                                       << "52°0'45.52\""
                                                       << "20°2'57.24\""
                                                       << "461234.56"
                                                       << "571987.65";
    QTest::newRow("PL-2000 zone 7, dot") << int(PL2000) << 7 << "5788123.45"
                                         << "7501234.56"
                                         << "52°13'36.14\""
                                         << "21°1'5.05\""
                                         << "5788123.45"
                                         << "7501234.56";
    QTest::newRow("PL-2000 zone 6, comma") << int(PL2000) << 6 << "6024888,12"
                                           << "6541777,33"
                                           << "54°21'9.31\""
                                           << "18°38'33.29\""
                                           << "6024888.12"
                                           << "6541777.33";
    QTest::newRow("PL-2000 zone 5") << int(PL2000) << 5 << "5922345.67"
                                    << "5470456.78"
                                    << "53°25'55.58\""
                                    << "14°33'19.70\""
                                    << "5922345.67"
                                    << "5470456.78";
    QTest::newRow("PL-2000 zone 8, blanks, both separators") << int(PL2000) << 8 << " 5888777,89 "
                                                             << "8443555.01"
                                                             << "53°7'41.89\""
                                                             << "23°9'24.06\""
                                                             << "5888777.89"
                                                             << "8443555.01";
}

// Typed x and y go to the document as degrees; the pop-up opened again on the document's point
// shows the x and y typed, not the conversion of the stored seconds (up to 0.3 m away).
void TestPopupWspolrzednych::wpisaneWracajaBezZmian() {
    QFETCH(int, uklad);
    QFETCH(int, strefa);
    QFETCH(QString, x);
    QFETCH(QString, y);
    otworz(uklad, strefa);
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    wpisz(x, y);
    QTest::keyClick(pole("edY"), Qt::Key_Return);
    QCOMPARE(nawiguj.count(), 1);
    QCOMPARE(nawiguj.first().first().toString(), QString());
    QVERIFY(!powod()->isVisible());
    QTEST(WspolrzednaTekst(m_popup->N()), "n");
    QTEST(WspolrzednaTekst(m_popup->E()), "e");

    // The case tells a kept entry from a conversion of the stored point.
    const UkladPL u = uklad == PL1992 ? UkladPL::PL1992 : UkladPL::PL2000;
    const WspolrzednePL zSekund = DoUkladu(u, m_popup->N(), m_popup->E(), strefa);
    QFETCH(QString, xPokazany);
    QFETCH(QString, yPokazany);
    QVERIFY2(MetryTekst(zSekund.X) != xPokazany || MetryTekst(zSekund.Y) != yPokazany,
             "the stored seconds convert to the typed x and y themselves");

    jakDokument(strefa);
    QCOMPARE(this->uklad()->currentIndex(), uklad);
    QCOMPARE(pole("edX")->text(), xPokazany);
    QCOMPARE(pole("edY")->text(), yPokazany);
    // Through degrees and back: the same again.
    this->uklad()->setCurrentIndex(WGS84);
    QTEST(WspolrzednaTekst(m_popup->N()), "n");
    this->uklad()->setCurrentIndex(uklad);
    QCOMPARE(pole("edX")->text(), xPokazany);
    QCOMPARE(pole("edY")->text(), yPokazany);
    // Applied again unchanged, the point stays the same.
    nawiguj.clear();
    QTest::mouseClick(m_popup->findChild<QPushButton *>(QStringLiteral("btnNawigujPopup")),
                      Qt::LeftButton);
    QCOMPARE(nawiguj.count(), 1);
    QTEST(WspolrzednaTekst(m_popup->N()), "n");
    QTEST(WspolrzednaTekst(m_popup->E()), "e");
}

void TestPopupWspolrzednych::zmianaUkladuPrzenosiPunkt_data() {
    QTest::addColumn<int>("ukladWpisu");
    QTest::addColumn<int>("strefaWpisu");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("zastosowany");
    QTest::addColumn<int>("strefaPotem");
    QTest::addColumn<int>("ukladPotem");
    QTest::addColumn<QString>("xPotem");
    QTest::addColumn<QString>("yPotem");
    // EPSG:2178 -> EPSG:2180 of the typed values: 486435.49155 637792.12863.
    QTest::newRow("applied in zone 7, shown in PL-1992")
        << int(PL2000) << 7 << "5788123.45"
        << "7501234.56" << true << 7 << int(PL1992) << "486435.49"
        << "637792.13";
    // EPSG:2178 -> EPSG:2179: 5792315.25212 8296281.61735.
    QTest::newRow("applied in zone 7, the project then in zone 8")
        << int(PL2000) << 7 << "5788123.45"
        << "7501234.56" << true << 8 << int(PL2000) << "5792315.25"
        << "8296281.62";
    QTest::newRow("typed in zone 7, not applied, shown in PL-1992")
        << int(PL2000) << 7 << "5788123,45"
        << "7501234,56" << false << 7 << int(PL1992) << "486435.49"
        << "637792.13";
    QTest::newRow("typed in PL-1992, not applied, back in PL-1992")
        << int(PL1992) << 7 << "461234,56"
        << "571987,65" << false << 7 << int(PL1992) << "461234.56"
        << "571987.65";
}

// Another system shows the point typed, converted from x and y themselves, whether they were
// applied or not, also on the way through degrees.
void TestPopupWspolrzednych::zmianaUkladuPrzenosiPunkt() {
    QFETCH(int, ukladWpisu);
    QFETCH(int, strefaWpisu);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, zastosowany);
    QFETCH(int, strefaPotem);
    QFETCH(int, ukladPotem);
    otworz(ukladWpisu, strefaWpisu);
    wpisz(x, y);
    if (zastosowany) {
        QTest::keyClick(pole("edX"), Qt::Key_Enter);
        jakDokument(strefaPotem);
    }
    uklad()->setCurrentIndex(WGS84);
    QVERIFY(pole("AdvEdit3")->isVisible());
    QCOMPARE_NE(WspolrzednaTekst(m_popup->N()), WspolrzednaTekst(kN52)); // the typed point
    uklad()->setCurrentIndex(ukladPotem);
    QTEST(pole("edX")->text(), "xPotem");
    QTEST(pole("edY")->text(), "yPotem");
    QCOMPARE(uklad()->itemText(PL2000), NazwaUkladu(UkladPL::PL2000, strefaPotem));
}

// The typed x and y belong to the point they gave: the document elsewhere shows its own.
void TestPopupWspolrzednych::innyPunktToPrzeliczenie() {
    otworz(PL1992, 7);
    wpisz(QStringLiteral("461234.56"), QStringLiteral("571987.65"));
    QTest::keyClick(pole("edY"), Qt::Key_Return);
    m_popup->hide();
    m_popup->Pokaz(kN52, kE20, 17, 7);
    QCOMPARE(pole("edX")->text(), QStringLiteral("459781.17"));
    QCOMPARE(pole("edY")->text(), QStringLiteral("568629.10"));
    QCOMPARE(m_popup->N(), kN52);
    QCOMPARE(m_popup->E(), kE20);
}

void TestPopupWspolrzednych::odmowa_data() {
    QTest::addColumn<int>("uklad");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("fragment");
    const QString poza1992 = QStringLiteral("poza obszarem układu PL-1992");
    // EPSG:4326 -> EPSG:2180 of 52.52 N 13.40 E.
    QTest::newRow("PL-1992 west of Poland (Berlin)") << int(PL1992) << 7 << "531875.97"
                                                     << "120298.66" << poza1992;
    // Of 48.21 N 16.37 E.
    QTest::newRow("PL-1992 south of Poland (Vienna)") << int(PL1992) << 7 << "41382.25"
                                                      << "304677.59" << poza1992;
    // Of 56.5 N 19 E.
    QTest::newRow("PL-1992 north of Poland (the Baltic)") << int(PL1992) << 7 << "959851.23"
                                                          << "500000.00" << poza1992;
    // EPSG:4326 -> EPSG:2178 of 52 N 18.5 E: zone 7's y, a degree west of its band.
    QTest::newRow("PL-2000 zone 7, west of its band")
        << int(PL2000) << 7 << "5765851.88"
        << "7328331.32"
        << "poza obszarem układu PL-2000 strefa 7 (49,00–55,93° N, 19,50–22,50° E)";
    QTest::newRow("PL-2000 y of zone 6 in a zone 7 project")
        << int(PL2000) << 7 << "6024888.12"
        << "6541777.33"
        << "y = 6541777.33 m to współrzędna strefy 6 układu PL-2000, a projekt używa strefy 7";
    QTest::newRow("PL-2000 y without the zone's number")
        << int(PL2000) << 7 << "5788123.45"
        << "501234.56"
        << "y = 501234.56 m nie należy do strefy 7 układu PL-2000: y tej strefy zaczyna się "
           "cyfrą 7";
    QTest::newRow("x in letters") << int(PL1992) << 7 << "abc"
                                  << "568629.10"
                                  << "Nie odczytano x „abc”";
    QTest::newRow("y with a thousands blank") << int(PL1992) << 7 << "459781.17"
                                              << "568 629,10"
                                              << "Nie odczytano y „568 629,10”";
    QTest::newRow("y with two separators") << int(PL2000) << 7 << "5763372.03"
                                           << "7431328,1.1"
                                           << "Nie odczytano y „7431328,1.1”";
    QTest::newRow("x with an exponent") << int(PL1992) << 7 << "4.6e5"
                                        << "568629.10"
                                        << "Nie odczytano x „4.6e5”";
    QTest::newRow("x empty") << int(PL1992) << 7 << ""
                             << "568629.10"
                             << "Wpisz x";
    QTest::newRow("y blanks only") << int(PL1992) << 7 << "459781.17"
                                   << "   "
                                   << "Wpisz y";
    QTest::newRow("PL-2000 both empty") << int(PL2000) << 7 << ""
                                        << ""
                                        << "Wpisz x";
}

// What names no point of the system's area is refused where it was typed: the reason in the
// pop-up, no navigation, the point unchanged.
void TestPopupWspolrzednych::odmowa() {
    QFETCH(int, uklad);
    QFETCH(int, strefa);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, fragment);
    otworz(uklad, strefa);
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    wpisz(x, y);
    QTest::mouseClick(m_popup->findChild<QPushButton *>(QStringLiteral("btnNawigujPopup")),
                      Qt::LeftButton);
    QCOMPARE(nawiguj.count(), 0);
    QVERIFY(m_popup->isVisible());
    QVERIFY(powod()->isVisible());
    QVERIFY2(powod()->text().contains(fragment), qPrintable(powod()->text()));
    QCOMPARE(m_popup->N(), kN52);
    QCOMPARE(m_popup->E(), kE20);
    // Enter is refused the same way.
    QTest::keyClick(pole("edX"), Qt::Key_Return);
    QCOMPARE(nawiguj.count(), 0);
    // The reason shows whole, inside the pop-up.
    QVERIFY(m_popup->rect().contains(powod()->geometry()));
    QVERIFY(powod()->heightForWidth(powod()->width()) <= powod()->height());
    // The typed text stays to be put right.
    QCOMPARE(pole("edX")->text(), x);
    QCOMPARE(pole("edY")->text(), y);
}

void TestPopupWspolrzednych::powodZnikaPoPoprawce() {
    otworz(PL1992, 7);
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    wpisz(QStringLiteral("461234.56"), QStringLiteral("57198x"));
    QTest::keyClick(pole("edY"), Qt::Key_Return);
    QVERIFY(powod()->isVisible());
    QTest::keyClick(pole("edY"), Qt::Key_Backspace);
    QVERIFY(!powod()->isVisible()); // editing takes the stale reason away
    QTest::keyClicks(pole("edY"), QStringLiteral("7,65"));
    QTest::keyClick(pole("edY"), Qt::Key_Return);
    QCOMPARE(nawiguj.count(), 1);
    QVERIFY(!powod()->isVisible());
    QCOMPARE(WspolrzednaTekst(m_popup->N()), QStringLiteral("52°0'45.52\""));
    // A reason also goes with a change of system.
    wpisz(QStringLiteral("1"), QStringLiteral("1"));
    QTest::keyClick(pole("edY"), Qt::Key_Return);
    QVERIFY(powod()->isVisible());
    uklad()->setCurrentIndex(PL2000);
    QVERIFY(!powod()->isVisible());
}

// Degrees as they always were: no system's area, the values as typed.
void TestPopupWspolrzednych::stopnieJakDotad() {
    otworz(WGS84, 7);
    QCOMPARE(uklad()->currentText(), QStringLiteral("WGS84 (stopnie)"));
    QVERIFY(!pole("edX")->isVisible());
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    pole("AdvEdit3")->setText(QStringLiteral("10"));
    pole("AdvEdit6")->setText(QStringLiteral("100"));
    pole("AdvEdit8")->setText(QStringLiteral("1,5"));
    QTest::keyClick(pole("AdvEdit8"), Qt::Key_Return);
    QCOMPARE(nawiguj.count(), 1);
    QVERIFY(!powod()->isVisible());
    QCOMPARE(m_popup->N(), (TWspolrzedna{10, 0, 0.0f}));
    QCOMPARE(m_popup->E(), (TWspolrzedna{100, 0, 1.5f}));
}

// Escape in x and y: nothing typed is kept, the next opening shows the document's point.
void TestPopupWspolrzednych::escapeWSiatce() {
    otworz(PL1992, 7);
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    wpisz(QStringLiteral("abc"), QStringLiteral("568629.10"));
    QTest::keyClick(pole("edX"), Qt::Key_Return);
    QVERIFY(powod()->isVisible());
    QTest::keyClick(pole("edX"), Qt::Key_Escape);
    QVERIFY(!m_popup->isVisible());
    QCOMPARE(nawiguj.count(), 0);
    m_popup->Otworz(m_okno->mapToGlobal(QPoint(10, 10)));
    QCOMPARE(uklad()->currentIndex(), int(PL1992));
    QCOMPARE(pole("edX")->text(), QStringLiteral("459781.17"));
    QVERIFY(!powod()->isVisible());
    QCOMPARE(QApplication::focusWidget(), pole("edX"));
}

void TestPopupWspolrzednych::tekstySieMieszcza() {
    // The longest x, y and degrees there are.
    m_popup->Pokaz({89, 59, 59.99f}, {179, 59, 59.99f}, 17, 8);
    m_popup->Otworz(m_okno->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(m_popup));
    for (int i : {int(WGS84), int(PL1992), int(PL2000)}) {
        uklad()->setCurrentIndex(i);
        if (i != WGS84)
            wpisz(QStringLiteral("6123456.78"), QStringLiteral("8443555.01"));
        QVERIFY2(tekstyUciete(m_popup).isEmpty(), qPrintable(tekstyUciete(m_popup)));
        QVERIFY(uklad()->width() >= uklad()->sizeHint().width());
        const QImage obraz = m_popup->grab().toImage();
        QCOMPARE(sprawdzZrzut(obraz, m_popup), QString());
        zapiszZrzut(obraz, QStringLiteral("popup_uklad%1").arg(i));
    }
    // With a reason, the longest there is.
    wpisz(QStringLiteral("6123456.78"), QStringLiteral("7443555.01"));
    QTest::keyClick(pole("edY"), Qt::Key_Return);
    QVERIFY(powod()->isVisible());
    QVERIFY2(tekstyUciete(m_popup).isEmpty(), qPrintable(tekstyUciete(m_popup)));
    QVERIFY(m_popup->rect().contains(powod()->geometry()));
    QVERIFY(powod()->heightForWidth(powod()->width()) <= powod()->height());
    zapiszZrzut(m_popup->grab().toImage(), QStringLiteral("popup_powod"));
}

void TestPopupWspolrzednych::zoomSpozaTabeliJakWpisany_data() {
    QTest::addColumn<QString>("wpisany");
    QTest::addColumn<QString>("jak"); // how the pop-up is applied
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("uwaga");
    const QString zaDuzy = QStringLiteral("Zoom „25” jest spoza tabeli skal (1–20): użyto 20.");
    QTest::newRow("Enter in the box") << "25"
                                      << "enter" << 20 << zaDuzy;
    QTest::newRow("Nawiguj clicked") << "25"
                                     << "klik" << 20 << zaDuzy;
    QTest::newRow("Tab to Nawiguj, Space") << "25"
                                           << "tab" << 20 << zaDuzy;
    QTest::newRow("in range, clicked") << "12"
                                       << "klik" << 12 << "";
}

// The note on a zoom brought into the table's range quotes the zoom as typed, however the pop-up
// is applied: leaving the box for the button corrects its text first, which the note must not
// take for what was typed.
void TestPopupWspolrzednych::zoomSpozaTabeliJakWpisany() {
    QFETCH(QString, wpisany);
    QFETCH(QString, jak);
    otworz(WGS84, 7);
    QVERIFY(QTest::qWaitForWindowActive(m_popup));
    QSignalSpy nawiguj(m_popup, &PopupWspolrzednych::nawiguj);
    auto *zoom = m_popup->findChild<QSpinBox *>(QStringLiteral("AdvSpinEdit1"));
    auto *przycisk = m_popup->findChild<QPushButton *>(QStringLiteral("btnNawigujPopup"));
    QVERIFY(zoom && przycisk);
    zoom->setFocus();
    zoom->selectAll();
    QTest::keyClicks(zoom, wpisany);
    if (jak == QLatin1String("enter")) {
        QTest::keyClick(zoom, Qt::Key_Return);
    } else if (jak == QLatin1String("klik")) {
        QTest::mouseClick(przycisk, Qt::LeftButton);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), przycisk);
        QTest::keyClick(przycisk, Qt::Key_Space);
    }
    QCOMPARE(nawiguj.count(), 1);
    QTEST(nawiguj[0][0].toString(), "uwaga");
    QTEST(m_popup->Zoom(), "zoom");
    // Opened again, the box's own value has nothing typed behind it.
    nawiguj.clear();
    m_popup->Pokaz(kN52, kE20, m_popup->Zoom(), 7);
    QTest::mouseClick(przycisk, Qt::LeftButton);
    QCOMPARE(nawiguj.count(), 1);
    QCOMPARE(nawiguj[0][0].toString(), QString());
}

QTEST_MAIN(TestPopupWspolrzednych)
#include "tst_popupwspolrzednych.moc"
