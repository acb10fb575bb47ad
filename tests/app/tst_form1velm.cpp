/*
 * Drives the main window through its actions, key presses and public fields, then checks its state
 * and the settings file it writes on closing. Before each test init() makes a new settings folder
 * and a TDM whose questions are answered from a queue; otworz() then opens a window on that
 * folder. Tests must queue an answer before the step that asks for it. main() installs the request
 * filter before any window exists, so it covers the pages of them all.
 */
#include "app/form1velm.h"
#include "points/formpunktyem.h"
#include "points/modelpunktow.h"
#include "shell/dm.h"
#include "shell/foldery.h"
#include "shell/inifile.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {
// No test reaches the internet: the default template of a new document names a public map
// service, so every request that is not for a local page is blocked here.
class TylkoLokalne : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        const QUrl u = info.requestUrl();
        const bool lokalny = u.isLocalFile() || u.scheme() == QLatin1String("about") ||
                             u.scheme() == QLatin1String("data") ||
                             u.host() == QLatin1String("127.0.0.1");
        if (!lokalny)
            info.block(true);
    }
};

// Gives the file URL as text, so that tests can append a query with placeholders and use the whole
// as WzorURL. ORVELLO_TEST_DATA must be a string literal, because it is joined to the next one at
// compile time.
QString strona(const char *nazwa) {
    return QUrl::fromLocalFile(QStringLiteral(ORVELLO_TEST_DATA "/strony/") + nazwa).toString();
}
} // namespace

// One object runs all the slots, so its fields outlive a single test; init() renews the folder,
// the TDM and the answers, and only the counter and the parent folder carry on.
class TestForm1VELM : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startIZapisUstawien();
    void pasekINarzedzia();
    void mapaZachowujacaAdres();
    void mapaZmieniajacaAdres();
    void klawiszeWPopupie_data();
    void klawiszeWPopupie();
    void nowyPytaOZapis_data();
    void nowyPytaOZapis();
    void zamkniecieAnulowane();
    void umieszczenieMaksymalizowane();
    void bladZapisuUstawien();
    void punktyIOknoGlowne();
    void zrzutEkranu();

private:
    std::unique_ptr<TForm_1VELM> otworz();
    QString plikUstawien() const { return Foldery::plikUstawien(m_folder); }

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<TDM> m_dm;
    // Answers to the save question, used from the front, one for each time it is asked.
    QList<int> m_odpowiedzi;
    // Grows with each init(), data rows included, and serves only to number the folders.
    int m_pytan = 0;
};

void TestForm1VELM::init() {
    // The first run gets dane1000/, the next dane1001/, so no test finds settings saved by an
    // earlier one. The closing slash is part of the path handed to TDM and the window.
    m_folder = QDir(m_dir.path()).filePath(QStringLiteral("dane%1/").arg(m_pytan++ + 1000));
    QDir().mkpath(m_folder);
    m_dm = std::make_unique<TDM>(m_folder);
    m_odpowiedzi.clear();
    m_dm->ustawOdpowiadacza([this](const ZapytanieKomunikatu &z) {
        // Any other message, or a save question with nothing queued, is answered Cancel and takes
        // nothing from the queue. A question the test did not expect thus changes its outcome
        // instead of waiting for a user.
        if (z.tresc != QStringLiteral("Czy zapisać zmiany?") || m_odpowiedzi.isEmpty())
            return int(TDM::WynikAnuluj);
        return m_odpowiedzi.takeFirst();
    });
}

void TestForm1VELM::cleanup() {
    // The windows are locals of the test functions and are gone by now, so the TDM outlives them.
    m_dm.reset();
}

// Returns null when the window does not appear in time. QVERIFY cannot be used here, as it leaves
// with a plain return, so each caller checks the pointer itself.
std::unique_ptr<TForm_1VELM> TestForm1VELM::otworz() {
    auto okno = std::make_unique<TForm_1VELM>(m_folder, QStringList{});
    okno->show();
    if (!QTest::qWaitForWindowExposed(okno.get()))
        return nullptr;
    return okno;
}

void TestForm1VELM::startIZapisUstawien() {
    auto okno = otworz();
    QVERIFY(okno);
    QCOMPARE(okno->windowTitle(), QStringLiteral("Nowy  -  Orvello  []"));
    // No settings file exists yet, so these are the built-in defaults; the address below shows
    // zoom 17 and coordinates with the 7 decimals of Precyzja.
    QCOMPARE(okno->Zoom, 17);
    QCOMPARE(okno->Precyzja, 7);
    QCOMPARE(okno->AdvEdit1->text(),
             QStringLiteral("https://www.google.com/maps/@52.0000000,20.0000000,17z?hl=pl"));
    QCOMPARE(okno->AdvSpinEdit1->minimum(), 10);
    QCOMPARE(okno->AdvSpinEdit1->maximum(), 20);
    QVERIFY(okno->AdvEdit2->text().isEmpty());
    QVERIFY(!okno->akcja("aZapisz")->isEnabled());
    QVERIFY(!okno->akcja("aZablokuj")->isEnabled());
    okno->WebView1->stop(); // no test reaches the internet
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));

    // Settings are written on closing, not while the window opens: the file is missing here and
    // complete after close().
    QVERIFY(!QFile::exists(plikUstawien()));
    QVERIFY(okno->close());
    const IniFile ini(plikUstawien());
    QCOMPARE(ini.czytajTekst("Okno", "Stan"), QStringLiteral("0"));
    // close() hides the window but the pointer still owns it, so its width can be compared with
    // the saved one.
    QCOMPARE(ini.czytajInt("Okno", "Szer", 0), okno->width());
    QCOMPARE(ini.czytajTekst("Opcje", "DefZoom"), QStringLiteral("17"));
    QCOMPARE(ini.czytajReal("Opcje", "PromZiemi", 0), 6392.5);
    QCOMPARE(ini.czytajTekst("Ramka", "Marginesy"), QStringLiteral("0;0;0;0"));
    QCOMPARE(ini.czytajTekst("Interfejs", "PokazInfo"), QStringLiteral("1"));
    QCOMPARE(ini.czytajTekst("Interfejs", "SD2DefExt"), QStringLiteral(".jpg"));
    QCOMPARE(ini.czytajTekst("Interfejs", "AE1Width"), QStringLiteral("327"));
    QCOMPARE(ini.klucze("SkaleMapy").size(), 11);
    QCOMPARE(ini.czytajTekst("EksportDoXLS", "TypStopki"), QStringLiteral("1"));
}

void TestForm1VELM::pasekINarzedzia() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    auto *pasek = okno->findChild<QToolBar *>(QStringLiteral("AdvPanel1"));
    QVERIFY(pasek);
    QStringList kolejnosc;
    for (QAction *a : pasek->actions()) {
        // An embedded widget is listed by its own name, such as AdvEdit1. Actions whose name
        // begins with "a" are listed by the action's name, even if the button made for them has a
        // name too.
        if (QWidget *w = pasek->widgetForAction(a);
            w && !w->objectName().isEmpty() && !a->objectName().startsWith(u'a'))
            kolejnosc << w->objectName();
        else
            kolejnosc << a->objectName();
    }
    // Unnamed entries would add empty strings, so they are dropped and do not count in the order.
    kolejnosc.removeAll(QString());
    QCOMPARE(kolejnosc,
             (QStringList{"aNowy",     "aOtworz",     "aZapisz",    "Shape1",     "AdvEdit1",
                          "Splitter1", "aNawiguj",    "aPunktRef",  "aStop",      "aZablokuj",
                          "aPunktyEM", "Shape2",      "aPokazInfo", "aZapiszJPG", "Shape3",
                          "aOpcje",    "aOProgramie", "Shape5",     "Label1",     "AdvEdit2",
                          "btnQUARNEL"}));
    for (QToolButton *b : pasek->findChildren<QToolButton *>()) {
        // Buttons with no default action, and those not shown, need no icon.
        if (b->defaultAction() && b->isVisible())
            QVERIFY2(!b->icon().isNull(), qPrintable(b->defaultAction()->objectName()));
    }
    QCOMPARE(okno->akcja("aNowy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(okno->akcja("aOtworz")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(okno->akcja("aPokazInfo")->toolTip(),
             QStringLiteral("Pokazuj info punktu (po kliknięciu mapy)"));
    QCOMPARE(okno->akcja("aZablokuj")->property("kategoria").toString(),
             QStringLiteral("Nawigacja"));
}

// The page keeps the address it was given, so after loading the map still counts as being at the
// coordinates and locking becomes available.
void TestForm1VELM::mapaZachowujacaAdres() {
    auto okno = otworz();
    QVERIFY(okno);
    // Set before the popup is used, because confirming it builds the address from this template.
    okno->WzorURL = strona("stala.html") + "?lat=<latitude>&lon=<longitude>&z=<zoom>";
    okno->akcja("aPunktRef")->trigger();
    QVERIFY(okno->spmNawiguj->isVisible());
    QVERIFY(!okno->akcja("aPunktRef")->isEnabled());
    // Only the degrees of latitude change; longitude 20 and zoom 17 stay at their defaults, which
    // gives lat=50.0000000&lon=20.0000000&z=17.
    okno->AdvEdit3->setText("50");
    QTest::keyClick(okno->AdvEdit3, Qt::Key_Return);
    QVERIFY(!okno->spmNawiguj->isVisible());
    QCOMPARE(okno->AdvEdit1->text(), strona("stala.html") + "?lat=50.0000000&lon=20.0000000&z=17");
    QCOMPARE(okno->MapaURL, okno->AdvEdit1->text());
    QVERIFY(okno->Zmiany);
    QVERIFY(okno->windowTitle().startsWith(u'*'));
    // The start is awaited before the end. Waiting only for the flag to be false could succeed
    // before loading had begun.
    QTRY_VERIFY_WITH_TIMEOUT(okno->WTrakcieNawigacji, 10000);
    QVERIFY(okno->akcja("aStop")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!okno->WTrakcieNawigacji, 20000);
    QVERIFY(okno->MapaNaWsp);
    QVERIFY(okno->akcja("aZablokuj")->isEnabled());
    QVERIFY(okno->akcja("aPunktRef")->isEnabled());
    QCOMPARE(okno->AdvEdit2->text(), QStringLiteral("N 50°0'0.00\",  E 20°0'0.00\""));
    // The document is still changed, so a No is ready should the window ask about saving as it
    // goes away.
    m_odpowiedzi = {TDM::WynikNie};
}

// Here the page alters its own address after loading. The program can then no longer tie the map
// to the coordinates, so MapaNaWsp is false and locking stays disabled.
void TestForm1VELM::mapaZmieniajacaAdres() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->WzorURL = strona("przesuwa.html") + "?z=<zoom>";
    okno->akcja("aPunktRef")->trigger();
    QTest::keyClick(okno->AdvSpinEdit1, Qt::Key_Return);
    // The added parameter proves that the page's own change has reached the address field; only
    // then is the end of loading awaited.
    QTRY_VERIFY_WITH_TIMEOUT(okno->AdvEdit1->text().endsWith("&przesunieto=1"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!okno->WTrakcieNawigacji, 20000);
    QVERIFY(!okno->MapaNaWsp);
    QVERIFY(!okno->akcja("aZablokuj")->isEnabled());
    m_odpowiedzi = {TDM::WynikNie};
}

// Keys and modifiers are stored as int to match the column types and are turned back in the test.
// The rows cover both coordinates: fields 3 to 5 are degrees, minutes and seconds of one, 6 to 8
// of the other.
void TestForm1VELM::klawiszeWPopupie_data() {
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("przed");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("modyfikatory");
    QTest::addColumn<QString>("po");
    QTest::newRow("degrees up") << "AdvEdit3"
                                << "52" << int(Qt::Key_Up) << 0 << "53";
    QTest::newRow("degrees up with Shift still 1")
        << "AdvEdit6"
        << "20" << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "21";
    // Stepping down stops at 0 and does not wrap round to 59.
    QTest::newRow("minutes down at 0") << "AdvEdit4"
                                       << "0" << int(Qt::Key_Down) << 0 << "0";
    // Left does not step the value, yet the key press is enough to bring a typed 75 down to the
    // limit of 59.
    QTest::newRow("typed minutes clamped") << "AdvEdit7"
                                           << "75" << int(Qt::Key_Left) << 0 << "59";
    // Shift makes the step for seconds 0.05, so 59.85 becomes 59.90; for degrees, as above, it
    // changes nothing.
    QTest::newRow("seconds Shift+Up on 59.85")
        << "AdvEdit5"
        << "59.85" << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "59.90";
    QTest::newRow("seconds Alt+Down on 0")
        << "AdvEdit8"
        << "0.00" << int(Qt::Key_Down) << int(Qt::AltModifier) << "0.00";
    // A plain step is a whole second, and the result is rewritten with two decimals: 1.5 becomes
    // 2.50.
    QTest::newRow("seconds up") << "AdvEdit5"
                                << "1.5" << int(Qt::Key_Up) << 0 << "2.50";
}

void TestForm1VELM::klawiszeWPopupie() {
    QFETCH(QString, pole);
    QFETCH(QString, przed);
    QFETCH(int, klawisz);
    QFETCH(int, modyfikatory);
    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    okno->akcja("aPunktRef")->trigger();
    auto *e = okno->spmNawiguj->findChild<QLineEdit *>(pole);
    QVERIFY(e);
    e->setText(przed);
    QTest::keyClick(e, Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
    QTEST(e->text(), "po");
    QVERIFY(okno->spmNawiguj->isVisible());
    okno->spmNawiguj->hide();
    // The action is disabled while the popup is open, and hiding it without confirming must enable
    // it again.
    QVERIFY(okno->akcja("aPunktRef")->isEnabled());
}

void TestForm1VELM::nowyPytaOZapis_data() {
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("zresetowany");
    QTest::newRow("Cancel keeps everything") << int(TDM::WynikAnuluj) << false;
    QTest::newRow("No resets without saving") << int(TDM::WynikNie) << true;
}

void TestForm1VELM::nowyPytaOZapis() {
    QFETCH(int, odpowiedz);
    QFETCH(bool, zresetowany);
    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    // Differs from the default 17, so a reset can be told from a kept value. Assigning the field
    // does not by itself mark the document, hence the call to OznaczZmiany.
    okno->Zoom = 12;
    okno->OznaczZmiany();
    QCOMPARE(okno->windowTitle(), QStringLiteral("*Nowy  -  Orvello  []"));
    m_odpowiedzi = {odpowiedz};
    okno->akcja("aNowy")->trigger();
    QCOMPARE(okno->Zoom, zresetowany ? 17 : 12);
    QCOMPARE(okno->Zmiany, !zresetowany);
    QCOMPARE(okno->windowTitle().startsWith(u'*'), !zresetowany);
    okno->WebView1->stop();
    // In the Cancel row the document is still changed here, so another answer is needed for the
    // end of the test.
    m_odpowiedzi = {TDM::WynikNie};
}

void TestForm1VELM::zamkniecieAnulowane() {
    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    okno->OznaczZmiany();
    // Cancel makes close() return false and leaves the window open; the No queued later lets the
    // same window close and save its settings, though not the document.
    m_odpowiedzi = {TDM::WynikAnuluj};
    QVERIFY(!okno->close());
    QVERIFY(okno->isVisible());
    QVERIFY(!QFile::exists(plikUstawien())); // nothing written while the window stays
    m_odpowiedzi = {TDM::WynikNie};
    QVERIFY(okno->close());
    QVERIFY(QFile::exists(plikUstawien()));
}

void TestForm1VELM::umieszczenieMaksymalizowane() {
    // Written before the window is made, as it takes its size and state from this file. Stan is 0
    // for a normal window and 2 for a maximised one.
    QVERIFY(zapiszPlik(plikUstawien(),
                       "[Okno]\r\nStan=0\r\nOdLewej=40\r\nOdGory=30\r\nSzer=800\r\nWys=500\r\n"));
    {
        auto okno = otworz();
        QVERIFY(okno);
        okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
        QCOMPARE(okno->size(), QSize(800, 500));
        okno->showMaximized();
        QTRY_VERIFY(okno->isMaximized());
        QVERIFY(okno->close());
    }
    IniFile ini(plikUstawien());
    QCOMPARE(ini.czytajInt("Okno", "Stan", -1), 2);
    // The saved size is the one to return to, not that of the maximised window: still 800 wide at
    // 40 from the left.
    QCOMPARE(ini.czytajInt("Okno", "Szer", -1), 800);
    QCOMPARE(ini.czytajInt("Okno", "OdLewej", -1), 40);

    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    QTRY_VERIFY(okno->isMaximized());
    // A minimised window is saved as normal, so that the next start does not come up hidden; the
    // height of 500 survives both changes of state.
    okno->showMinimized();
    QTRY_VERIFY(okno->isMinimized());
    QVERIFY(okno->close());
    const IniFile po(plikUstawien());
    QCOMPARE(po.czytajInt("Okno", "Stan", -1), 0);
    QCOMPARE(po.czytajInt("Okno", "Wys", -1), 500);
}

void TestForm1VELM::bladZapisuUstawien() {
    // A folder at that path makes writing fail even for root, which removing permissions would
    // not.
    QVERIFY(QDir().mkpath(plikUstawien())); // a folder where the file should be
    QList<ZapytanieKomunikatu> bledy;
    // Replaces the responder from init() to record each message. The list is declared before the
    // window, so it still exists while the window closes.
    m_dm->ustawOdpowiadacza([&](const ZapytanieKomunikatu &z) {
        bledy << z;
        return int(TDM::WynikOK);
    });
    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    QVERIFY(okno->close()); // the window still closes
    QCOMPARE(bledy.size(), 1);
    QCOMPARE(bledy[0].ikona, int(TDM::IkonaBlad));
    QCOMPARE(bledy[0].tresc, QStringLiteral("Unable to write to ") + plikUstawien());
}

void TestForm1VELM::punktyIOknoGlowne() {
    // Declared before the main window, so it is destroyed after it.
    TForm_PunktyEM punktyEM;
    auto okno = otworz();
    QVERIFY(okno);
    okno->WebView1->setUrl(QUrl(QStringLiteral("about:blank")));
    ModelPunktow *m = punktyEM.punkty();
    QVERIFY(!okno->akcja("aZapiszJPG")->isEnabled());
    // Typing into the grid marks the document; a complete point enables the picture export.
    m->setData(m->index(0, ModelPunktow::kTyp), "W");
    m->setData(m->index(0, ModelPunktow::kAzymut), "90");
    m->setData(m->index(0, ModelPunktow::kDystans), "1000");
    // Setting the cells does not replace these two calls: the row is computed first, then the
    // points are numbered.
    m->PrzeliczWiersz(0);
    m->NumerujPunkty();
    QVERIFY(okno->windowTitle().startsWith(u'*'));
    // 1 km due east at latitude 52° is 1 / (6392.5 · cos 52°) radians, with the default Earth
    // radius in km: about 0.014558°, or 52.41" added to 20°.
    QCOMPARE(m->TekstE(0), QStringLiteral("20°0'52.41\"")); // from the document's reference point
    okno->OdswiezAkcje();
    QVERIFY(okno->akcja("aZapiszJPG")->isEnabled());
    // New empties the list.
    m_odpowiedzi = {TDM::WynikNie};
    okno->akcja("aNowy")->trigger();
    QCOMPARE(m->LiczbaPunktow(), 0);
    // An emptied list still shows one blank row, which does not count as a point.
    QCOMPARE(m->rowCount(), 1);
    QVERIFY(!okno->akcja("aZapiszJPG")->isEnabled());
    QVERIFY(!okno->windowTitle().startsWith(u'*'));
    okno->WebView1->stop();
}

void TestForm1VELM::zrzutEkranu() {
    // Pictures to look at: ORVELLO_ZRZUTY names the folder.
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    auto okno = otworz();
    QVERIFY(okno);
    okno->WzorURL = strona("stala.html") + "?z=<zoom>";
    okno->ZbudujURL();
    okno->IdzDoURL();
    // The flag may still be false before loading begins, so the view must also have a local page
    // as its address.
    QTRY_VERIFY_WITH_TIMEOUT(!okno->WTrakcieNawigacji && okno->WebView1->url().isLocalFile(),
                             20000);
    // The end of loading does not mean the page has been painted, so a short wait precedes the
    // picture.
    QTest::qWait(500);
    QVERIFY(okno->grab().save(folder + "/okno.png"));
    okno->akcja("aPunktRef")->trigger();
    QTest::qWait(200);
    QVERIFY(okno->spmNawiguj->grab().save(folder + "/popup.png"));
    okno->spmNawiguj->hide();
}

int main(int argc, char **argv) {
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has an effect only if set
    // before the application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The profile keeps only a pointer and does not take ownership, so the filter must live until
    // the tests have ended.
    TylkoLokalne blokada;
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&blokada);
    TestForm1VELM t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_form1velm.moc"
