#include "dmtestowy.h"
#include "geo/geodezja.h"
#include "map/tabelaskal.h"
#include "oknatestowe.h"
#include "options/ui/formopcje.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/inifile.h"
#include "shell/ustawienia.h"
#include "testsupport.h"
#include "zamkniecietestowe.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestFormOpcje : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pokazanie();
    void tabelaNieposortowanaOznaczaProjekt_data();
    void tabelaNieposortowanaOznaczaProjekt();
    void okUstawiaSzablonBezZmian();
    void punktDomyslnyPozaZiemia_data();
    void punktDomyslnyPozaZiemia();
    void punktDomyslnyJakWpisany_data();
    void punktDomyslnyJakWpisany();
    void jedenSeparator_data();
    void jedenSeparator();
    void komorkaSkaliOdmowaZPowodem();
    void odwzorowanie();
    void geodezjaNowychProjektow();
    void czestotliwoscPomiaru();
    void aktywnaKomorkaPogrubiona();
    void sortujPrzenosiBiezacaKomorke();
    void promienDomyslny();
    void promienZKropkaLubPrzecinkiem_data();
    void promienZKropkaLubPrzecinkiem();
    void enterWOknie_data();
    void enterWOknie();
    void szablonyCzytelne();
    void tabelaSkalWypelniaObszar();
    void grupaEksportu();
    void komorkaSkaliNieLiczba_data();
    void komorkaSkaliNieLiczba();
    void stopkaBrak();
    void zamkniecieZPytaniem_data();
    void zamkniecieZPytaniem();
    void plikiCSV();
    void plikCSVZNaglowkiemIBledem();
    void stronaWydruku_data();
    void stronaWydruku();
    void zrzutEkranu();

private:
    // The dialog made anew, e.g. after the default locale changed.
    void noweOkno();
    // Opens the dialog modally, runs `co` in it and returns when it closed.
    void wOknie(const std::function<QString()> &co);

    // Declared in the order they are built, so they are destroyed from the last to the first: the
    // tester before the window whose table it watches, the window before the configuration and
    // document it was given.
    std::unique_ptr<DMTestowy> m_dm;
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<TForm_Opcje> m_okno;
    std::unique_ptr<QAbstractItemModelTester> m_tester; // watches the scale table throughout
};

// Qt Test calls init and cleanup around each test function and each of its data rows, so no row
// sees the options another one stored.
void TestFormOpcje::init() {
    m_dm = std::make_unique<DMTestowy>();
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    m_okno = std::make_unique<TForm_Opcje>(*m_konf, *m_dok, *m_dm);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_okno->skale, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// The tester is dropped first because it watches the scale table of the window being replaced. The
// new window is built before the old one goes, and it gets the same m_konf, m_dok and m_dm, so
// options set earlier in the test carry over.
void TestFormOpcje::noweOkno() {
    m_tester.reset();
    m_okno = std::make_unique<TForm_Opcje>(*m_konf, *m_dok, *m_dm);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_okno->skale, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestFormOpcje::cleanup() {
    m_tester.reset();
    m_okno.reset();
    m_dok.reset();
    m_konf.reset();
    m_dm.reset();
}

void TestFormOpcje::wOknie(const std::function<QString()> &co) {
    // Set up before PokazOpcje, which does not return until the dialog is closed. The callback
    // reports through a QString, empty when all went well, because the plain return inside QVERIFY
    // does not fit a function with a result.
    ZamykaczModalny z([&co](QWidget *) { return co(); });
    m_okno->PokazOpcje();
    // qFail records the failure but does not leave the test function, so the checks after wOknie
    // still run.
    if (!z.ok())
        QTest::qFail(z.blad(), __FILE__, __LINE__);
}

void TestFormOpcje::pokazanie() {
    // The start values differ from the expected ones, so a callback that never ran makes the
    // checks at the end fail.
    bool zmiany = true;
    QString naglowek;
    int strona = -1, wierszy = 0;
    wOknie([&]() -> QString {
        zmiany = m_okno->Zmiany;
        naglowek = m_okno->naglowek->text();
        strona = m_okno->AdvPageControl1->currentIndex();
        wierszy = m_okno->skale->rowCount();
        WYMAGAJ(m_okno->AdvEdit1->text() == QStringLiteral("52.00000"));
        WYMAGAJ(m_okno->AdvSpinEdit1->value() == 17);
        // The tree is the way between pages.
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(3));
        WYMAGAJ(m_okno->AdvPageControl1->currentIndex() == 3);
        WYMAGAJ(m_okno->naglowek->text() == QStringLiteral("Inne"));
        WYMAGAJ(tekstyUciete(m_okno.get()).isEmpty());
        m_okno->reject();
        return {};
    });
    QVERIFY(!zmiany);
    QCOMPARE(naglowek, QStringLiteral("Nawigacja"));
    QCOMPARE(strona, 0);
    QCOMPARE(wierszy, 11);
}

// The dialog shows a hand-edited table sorted; the project counts as changed only when that
// sorted table is stored, not when the dialog is left without storing anything.
void TestFormOpcje::tabelaNieposortowanaOznaczaProjekt_data() {
    QTest::addColumn<QString>("wyjscie");
    QTest::addColumn<bool>("zmiany");
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("Anuluj") << "anuluj" << false;
    QTest::newRow("Sortuj, then Escape") << "sortuj" << false;
    QTest::newRow("OK") << "ok" << true;
}

void TestFormOpcje::tabelaNieposortowanaOznaczaProjekt() {
    QFETCH(QString, wyjscie);
    m_konf->Skale.ustaw({{"15", "40000;7"}, {"12", "5000;7"}, {"10", "1250;7"}});
    wOknie([&]() -> QString {
        WYMAGAJ(m_okno->skale->tekst(0, 0) == QStringLiteral("10"));
        if (wyjscie == QLatin1String("ok")) {
            m_okno->btnOK->click();
            return {};
        }
        if (wyjscie == QLatin1String("anuluj")) {
            m_okno->btnAnuluj->click();
            return {};
        }
        if (wyjscie == QLatin1String("sortuj")) {
            WYMAGAJ(m_okno->skale->setData(m_okno->skale->index(0, 0), QStringLiteral("20")));
            m_okno->findChild<QAction *>("btnSkalaMapySORTUJ")->trigger();
            WYMAGAJ(m_okno->skale->tekst(2, 0) == QStringLiteral("20"));
        }
        QTest::keyClick(m_okno.get(), Qt::Key_Escape);
        return {};
    });
    QVERIFY(!m_okno->isVisible());
    QTEST(m_dok->Zmiany(), "zmiany");
    // The settings keep their order until OK stores the sorted table.
    QCOMPARE(m_konf->Skale.wiersze().first().first,
             wyjscie == QLatin1String("ok") ? QStringLiteral("10") : QStringLiteral("15"));
}

// The projection and the tile size of each template, kept per template while the template box
// changes, stored on OK only.
void TestFormOpcje::odwzorowanie() {
    const QString wektor = QStringLiteral("http://127.0.0.1/wektor/<zoom>");
    const QString rastr = QStringLiteral("http://127.0.0.1/rastr/<zoom>");
    m_konf->Opcje.DefMapaURL = rastr;
    m_konf->Opcje.WebMercator = false; // a settings file that keeps the table
    wOknie([&]() -> QString {
        WYMAGAJ(!m_okno->chkWebMercator->isChecked());
        WYMAGAJ(!m_okno->cbKafel->isEnabled());
        m_okno->chkWebMercator->setChecked(true);
        WYMAGAJ(m_okno->Zmiany);
        WYMAGAJ(m_okno->cbKafel->isEnabled());
        m_okno->AdvComboBox1->setCurrentText(wektor);
        m_okno->cbKafel->setCurrentIndex(1);
        emit m_okno->cbKafel->activated(1);
        m_okno->AdvComboBox1->setCurrentText(rastr);
        WYMAGAJ(m_okno->cbKafel->currentData().toInt() == 256);
        m_okno->AdvComboBox1->setCurrentText(wektor);
        WYMAGAJ(m_okno->cbKafel->currentData().toInt() == 512);
        m_okno->btnOK->click();
        return {};
    });
    QVERIFY(m_konf->Opcje.WebMercator);
    QCOMPARE(m_konf->Opcje.KafelSzablonu(wektor), 512);
    QCOMPARE(m_konf->Opcje.KafelSzablonu(rastr), 256);
    // Cancel keeps what was stored.
    wOknie([&]() -> QString {
        WYMAGAJ(m_okno->chkWebMercator->isChecked());
        WYMAGAJ(m_okno->cbKafel->currentData().toInt() == 512);
        m_okno->chkWebMercator->setChecked(false);
        m_okno->btnAnuluj->click();
        return {};
    });
    QVERIFY(m_konf->Opcje.WebMercator);
}

// The geodesy of new projects: stored on OK only, kept through the settings file, taken by the
// next new project and not by the open one.
void TestFormOpcje::geodezjaNowychProjektow() {
    QVERIFY(!m_konf->Opcje.GeodezjaWGS84);
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(3));
        WYMAGAJ(m_okno->chkGeodezjaWGS84->isVisible());
        WYMAGAJ(!m_okno->chkGeodezjaWGS84->isChecked());
        WYMAGAJ(!m_okno->Zmiany);
        m_okno->chkGeodezjaWGS84->click();
        WYMAGAJ(m_okno->Zmiany);
        WYMAGAJ(tekstyUciete(m_okno.get()).isEmpty());
        m_okno->btnOK->click();
        return {};
    });
    QVERIFY(m_konf->Opcje.GeodezjaWGS84);
    QVERIFY(!m_dok->GeodezjaWGS84());

    IniFile ini;
    ZapiszUstawienia(ini, m_konf->Opcje, 0);
    m_konf->Opcje = Ustawienia::domyslne();
    QVERIFY(!m_konf->Opcje.GeodezjaWGS84);
    m_konf->Opcje = WczytajUstawienia(ini, Ustawienia::domyslne());
    QVERIFY(m_konf->Opcje.GeodezjaWGS84);
    m_dok->NowyProjekt();
    QVERIFY(m_dok->GeodezjaWGS84());

    noweOkno();
    wOknie([&]() -> QString {
        WYMAGAJ(m_okno->chkGeodezjaWGS84->isChecked());
        m_okno->chkGeodezjaWGS84->click();
        m_okno->btnAnuluj->click();
        return {};
    });
    QVERIFY(m_konf->Opcje.GeodezjaWGS84);
    wOknie([&]() -> QString {
        WYMAGAJ(m_okno->chkGeodezjaWGS84->isChecked());
        m_okno->chkGeodezjaWGS84->click();
        m_okno->btnOK->click();
        return {};
    });
    QVERIFY(!m_konf->Opcje.GeodezjaWGS84);
    QVERIFY(m_dok->GeodezjaWGS84()); // the project made before keeps its choice
}

// The usual frequency of new results: typed with a comma, stored with a point, kept through the
// settings file; a hand-edited value that is no frequency takes the default with a note.
void TestFormOpcje::czestotliwoscPomiaru() {
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(3));
        WYMAGAJ(m_okno->edCzestotliwosc->isVisible());
        m_okno->edCzestotliwosc->setFocus();
        QTest::keyClicks(m_okno->edCzestotliwosc,
                         QStringLiteral("9x00,5")); // the letter is refused
        WYMAGAJ(m_okno->edCzestotliwosc->text() == QStringLiteral("900,5"));
        WYMAGAJ(m_okno->Zmiany);
        WYMAGAJ(tekstyUciete(m_okno.get()).isEmpty());
        m_okno->btnOK->click();
        return {};
    });
    QCOMPARE(m_konf->Opcje.CzestotliwoscPomiaru, QStringLiteral("900.5"));
    IniFile ini;
    ZapiszUstawienia(ini, m_konf->Opcje, 0);
    QCOMPARE(ini.czytajTekst("Pomiary", "Czestotliwosc"), QStringLiteral("900.5"));
    QCOMPARE(WczytajUstawienia(ini, Ustawienia::domyslne()).CzestotliwoscPomiaru,
             QStringLiteral("900.5"));
    ini.zapiszTekst("Pomiary", "Czestotliwosc", "-3");
    QStringList uwagi;
    QCOMPARE(WczytajUstawienia(ini, Ustawienia::domyslne(), &uwagi).CzestotliwoscPomiaru,
             QString());
    QVERIFY2(uwagi.join(u'\n').contains(QLatin1String("Czestotliwosc=-3")),
             qPrintable(uwagi.join(u'\n')));
}

void TestFormOpcje::okUstawiaSzablonBezZmian() {
    wOknie([this]() -> QString {
        m_okno->AdvComboBox1->setCurrentText(QStringLiteral("http://127.0.0.1/<zoom>"));
        m_okno->AdvEdit1->clear();
        QTest::keyClicks(m_okno->AdvEdit1, QStringLiteral("5x0,5")); // the letter is refused
        const int w = m_okno->skale->DodajWiersz();
        m_okno->skale->setData(m_okno->skale->index(w, 0), "9");
        m_okno->skale->setData(m_okno->skale->index(w, 1), "625");
        m_okno->skale->setData(m_okno->skale->index(w, 2), "7");
        m_okno->btnOK->click();
        return {};
    });
    QCOMPARE(m_dok->WzorURL(), QStringLiteral("http://127.0.0.1/<zoom>"));
    QVERIFY(!m_dok->Zmiany());
    QCOMPARE(m_konf->Opcje.DefMapaURL, QStringLiteral("http://127.0.0.1/<zoom>"));
    QCOMPARE(m_konf->Opcje.DefWspolN, 50.5f);
    QCOMPARE(m_konf->Skale.wiersze().last(),
             qMakePair(QStringLiteral("9"), QStringLiteral("625;7")));
    QCOMPARE(m_konf->Skale.MaxZoom(), 9); // stored last, until sorted again
}

void TestFormOpcje::punktDomyslnyJakWpisany_data() {
    QTest::addColumn<double>("przed");     // in the settings when the dialog opens
    QTest::addColumn<QString>("wpisane");  // typed into N; empty: left as shown
    QTest::addColumn<double>("zapisane");  // in the settings after OK, exactly
    QTest::addColumn<QString>("pokazane"); // N when the dialog opens again
    QTest::addColumn<QString>("wProjekcie");
    QTest::newRow("decimal point") << 52.0 << "52.2297222" << 52.2297222 << "52.2297222"
                                   << "52°13'47.00\"";
    QTest::newRow("decimal comma") << 52.0 << "52,2297222" << 52.2297222 << "52.2297222"
                                   << "52°13'47.00\"";
    QTest::newRow("degrees, minutes and seconds")
        << 52.0 << "52°13'47\"" << 52.0 + 13.0 / 60.0 + 47.0 / 3600.0 << "52.2297222"
        << "52°13'47.00\"";
    QTest::newRow("hundredths of a second")
        << 52.0 << "52°13'47.25\"" << 52.0 + 13.0 / 60.0 + 47.25 / 3600.0 << "52.2297917"
        << "52°13'47.25\"";
    QTest::newRow("older file's float, left as shown")
        << 52.2297210693359 << "" << 52.2297210693359 << "52.2297211"
        << "52°13'47.00\"";
    QTest::newRow("whole degree, left as shown") << 52.0 << "" << 52.0 << "52.00000"
                                                 << "52°0'0.00\"";
}

// The default point as typed, in decimal degrees or in degrees, minutes and seconds: stored
// exactly, shown back as typed, and kept by OK pressed again without an edit; a new project
// gets it to the hundredth of a second typed.
void TestFormOpcje::punktDomyslnyJakWpisany() {
    QFETCH(double, przed);
    QFETCH(QString, wpisane);
    QFETCH(double, zapisane);
    m_konf->Opcje.DefWspolN = przed;
    wOknie([&]() -> QString {
        if (!wpisane.isEmpty()) {
            m_okno->AdvEdit1->setFocus();
            m_okno->AdvEdit1->selectAll();
            QTest::keyClicks(m_okno->AdvEdit1, wpisane);
            WYMAGAJ(m_okno->AdvEdit1->text() == wpisane); // nothing refused as typed
        }
        m_okno->btnOK->click();
        return {};
    });
    QVERIFY2(m_konf->Opcje.DefWspolN == zapisane,
             qPrintable(QString::number(m_konf->Opcje.DefWspolN, 'g', 17)));
    QString pokazane;
    wOknie([&]() -> QString {
        pokazane = m_okno->AdvEdit1->text();
        m_okno->btnOK->click();
        return {};
    });
    QTEST(pokazane, "pokazane");
    QVERIFY2(m_konf->Opcje.DefWspolN == zapisane,
             qPrintable(QString::number(m_konf->Opcje.DefWspolN, 'g', 17)));
    m_dok->NowyProjekt();
    QTEST(WspolrzednaTekst(m_dok->WspolN()), "wProjekcie");
}

void TestFormOpcje::punktDomyslnyPozaZiemia_data() {
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("e");
    QTest::addColumn<QString>("powod");
    QTest::newRow("latitude 200") << "200"
                                  << ""
                                  << "Szerokość 200";
    QTest::newRow("latitude -90.5") << "-90.5"
                                    << ""
                                    << "Szerokość -90.5";
    QTest::newRow("longitude 999°") << ""
                                    << "999°"
                                    << "Długość 999°";
}

// A default reference point off the Earth keeps the dialog open with the reason, and nothing is
// stored: a new project must not start at 200° N.
void TestFormOpcje::punktDomyslnyPozaZiemia() {
    QFETCH(QString, n);
    QFETCH(QString, e);
    QFETCH(QString, powod);
    m_konf->Opcje.DefWspolN = 52.0;
    m_konf->Opcje.DefWspolE = 20.0;
    wOknie([&]() -> QString {
        if (!n.isEmpty())
            m_okno->AdvEdit1->setText(n);
        if (!e.isEmpty())
            m_okno->AdvEdit2->setText(e);
        m_okno->btnOK->click();
        WYMAGAJ(m_okno->isVisible());
        WYMAGAJ(m_okno->lblUwaga->text().startsWith(powod));
        m_okno->btnAnuluj->click();
        return {};
    });
    QCOMPARE(m_konf->Opcje.DefWspolN, 52.0);
    QCOMPARE(m_konf->Opcje.DefWspolE, 20.0);
}

void TestFormOpcje::jedenSeparator_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

// Every decimal of the dialog with the same separator, the point of the degrees, whatever the
// locale; a radius typed with a comma is still taken.
void TestFormOpcje::jedenSeparator() {
    QFETCH(QLocale, locale);
    const QLocale poprzedni;
    QLocale::setDefault(locale);
    const auto przywroc = qScopeGuard([&poprzedni] { QLocale::setDefault(poprzedni); });
    noweOkno();
    m_konf->Opcje.PromZiemi = 6371.25f;
    QStringList liczby;
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(3));
        liczby << m_okno->AdvEdit1->text() << m_okno->AdvEdit2->text()
               << m_okno->AdvSpinEdit2->text() << m_okno->btnDefPromienZiemi->text();
        m_okno->AdvSpinEdit2->setFocus();
        m_okno->AdvSpinEdit2->selectAll();
        QTest::keyClicks(m_okno->AdvSpinEdit2, QStringLiteral("6400,75"));
        m_okno->btnOK->click();
        return {};
    });
    QCOMPARE(liczby, (QStringList{"52.00000", "20.00000", "6371.25", "6392.50"}));
    QCOMPARE(m_konf->Opcje.PromZiemi, 6400.75f);
}

// A scale cell typed as letters is refused with the reason beside the buttons, quoting what was
// typed; the next cell taken clears it.
void TestFormOpcje::komorkaSkaliOdmowaZPowodem() {
    QString powod, poPoprawce, uciete;
    bool widoczny = false;
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(1));
        m_okno->activateWindow();
        WYMAGAJ(QTest::qWaitForWindowActive(m_okno.get()));
        m_okno->findChild<QAction *>("btnSkalaMapyDODAJ")->trigger();
        const int w = m_okno->skale->rowCount() - 1;
        const auto wpisz = [&](int kolumna, const QString &tekst) {
            const QModelIndex komorka = m_okno->skale->index(w, kolumna);
            m_okno->SG1->setCurrentIndex(komorka);
            m_okno->SG1->edit(komorka);
            auto *edytor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!edytor)
                return false;
            QTest::keyClicks(edytor, tekst);
            QTest::keyClick(edytor, Qt::Key_Return);
            QTest::qWait(20); // the edit is committed from the event loop
            return true;
        };
        WYMAGAJ(wpisz(ModelSkal::kZoom, QStringLiteral("21")));
        WYMAGAJ(wpisz(ModelSkal::kSkala, QStringLiteral("abc")));
        powod = m_okno->lblUwaga->text();
        widoczny = m_okno->lblUwaga->isVisible();
        uciete = tekstyUciete(m_okno.get());
        WYMAGAJ(m_okno->skale->tekst(w, ModelSkal::kSkala).isEmpty());
        WYMAGAJ(wpisz(ModelSkal::kSkala, QStringLiteral("2560000")));
        poPoprawce = m_okno->lblUwaga->text();
        m_okno->reject();
        return {};
    });
    QCOMPARE(powod, QStringLiteral("Skala musi być liczbą całkowitą (wpisano: abc)."));
    QVERIFY(widoczny);
    QCOMPARE(uciete, QString());
    QCOMPARE(poPoprawce, QString());
}

void TestFormOpcje::aktywnaKomorkaPogrubiona() {
    wOknie([this]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(1));
        QTableView *siatka = m_okno->SG1;
        siatka->setCurrentIndex(m_okno->skale->index(0, 2)); // "7"
        // Both cells are measured by the same delegate with one style option, so the difference in
        // width comes from the bold font as long as the two texts are equally long.
        QStyleOptionViewItem o;
        o.initFrom(siatka);
        const int aktywna = siatka->itemDelegate()->sizeHint(o, m_okno->skale->index(0, 2)).width();
        const int zwykla = siatka->itemDelegate()->sizeHint(o, m_okno->skale->index(1, 2)).width();
        WYMAGAJ(aktywna > zwykla);
        m_okno->reject();
        return {};
    });
}

// "Sortuj" moves the current (bold) cell and the selection with their row, so they stay on the
// zoom the user was on rather than on its row number.
void TestFormOpcje::sortujPrzenosiBiezacaKomorke() {
    int wiersz = -1, kolumna = -1;
    QString zoom, skala;
    bool zaznaczona = false;
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(1));
        ModelSkal *m = m_okno->skale;
        WYMAGAJ(m->rowCount() == 11 && m->tekst(0, ModelSkal::kZoom) == QStringLiteral("10"));
        // 25 is above the other zooms in the table, so of eleven rows the edited one moves from
        // index 0 to index 10.
        m->setData(m->index(0, ModelSkal::kZoom), QStringLiteral("25")); // now sorts last
        m_okno->SG1->setCurrentIndex(m->index(0, ModelSkal::kSkala));
        m_okno->findChild<QAction *>("btnSkalaMapySORTUJ")->trigger();
        const QModelIndex biezacy = m_okno->SG1->currentIndex();
        wiersz = biezacy.row();
        kolumna = biezacy.column();
        zoom = m->tekst(wiersz, ModelSkal::kZoom);
        skala = m->tekst(wiersz, ModelSkal::kSkala);
        zaznaczona = m_okno->SG1->selectionModel()->isSelected(biezacy) &&
                     m_okno->SG1->selectionModel()->selectedIndexes().size() == 1;
        m_okno->reject();
        return {};
    });
    QCOMPARE(wiersz, 10);
    QCOMPARE(kolumna, int(ModelSkal::kSkala));
    QCOMPARE(zoom, QStringLiteral("25"));
    QCOMPARE(skala, QStringLiteral("1250"));
    QVERIFY(zaznaczona);
}

void TestFormOpcje::promienDomyslny() {
    m_konf->Opcje.PromZiemi = 6000.0f;
    bool zmiany = false;
    wOknie([&]() -> QString {
        m_okno->btnDefPromienZiemi->click();
        zmiany = m_okno->Zmiany;
        m_okno->btnOK->click();
        return {};
    });
    QVERIFY(zmiany);
    QCOMPARE(m_konf->Opcje.PromZiemi, 6392.5f);
}

void TestFormOpcje::stopkaBrak() {
    wOknie([this]() -> QString {
        // Footer kind 0 disables the text box and kind 2 enables it, as soon as the choice changes
        // and before OK.
        m_okno->AdvComboBox2->setCurrentIndex(0);
        WYMAGAJ(!m_okno->RichEdit1->isEnabled());
        m_okno->AdvComboBox2->setCurrentIndex(2);
        WYMAGAJ(m_okno->RichEdit1->isEnabled());
        m_okno->reject();
        return {};
    });
}

void TestFormOpcje::zamkniecieZPytaniem_data() {
    // The columns come from a shared helper, so the names fetched in the test have to match it:
    // the answer given, whether the options were saved, whether the dialog stayed open, and Zmiany
    // afterwards.
    tabelaZamknieciaZPytaniem();
}

void TestFormOpcje::zamkniecieZPytaniem() {
    QFETCH(int, odpowiedz);
    QFETCH(bool, zapisane);
    QFETCH(bool, otwarty);
    QFETCH(bool, zmianyPo);
    m_konf->Opcje.PromZiemi = 6392.5f;
    bool nadalOtwarty = false;
    bool zmiany = false;
    wOknie([&]() -> QString {
        m_okno->AdvSpinEdit2->setValue(7000.0);
        // The answer has to be queued before close, since the question is asked inside that call.
        m_dm->odpowiedzi = {odpowiedz};
        m_okno->close(); // the title-bar button
        nadalOtwarty = m_okno->isVisible();
        zmiany = m_okno->Zmiany;
        // A dialog that stayed open keeps the typed 7000 and has to be closed here, or PokazOpcje
        // would not return.
        if (nadalOtwarty) {
            WYMAGAJ(m_okno->AdvSpinEdit2->value() == 7000.0);
            m_okno->reject();
        }
        return {};
    });
    // One question, even when reject follows: reject closes the dialog without asking again.
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QCOMPARE(m_dm->komunikaty[0].tresc, QStringLiteral("Czy zapisać zmiany?"));
    QCOMPARE(m_dm->komunikaty[0].ikona, int(TDM::IkonaPytanie));
    QCOMPARE(m_dm->komunikaty[0].przyciski,
             int(TDM::PrzyciskTak | TDM::PrzyciskNie | TDM::PrzyciskAnuluj));
    QCOMPARE(nadalOtwarty, otwarty);
    QCOMPARE(zmiany, zmianyPo);
    QCOMPARE(m_okno->result() == QDialog::Accepted, zapisane);
    QCOMPARE(m_konf->Opcje.PromZiemi, zapisane ? 7000.0f : 6392.5f);
}

void TestFormOpcje::promienZKropkaLubPrzecinkiem_data() {
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<float>("promien");
    QTest::newRow("point") << QStringLiteral("6371.0") << 6371.0f;
    QTest::newRow("comma") << QStringLiteral("6371,0") << 6371.0f;
    QTest::newRow("point, two decimals") << QStringLiteral("6371.25") << 6371.25f;
    QTest::newRow("whole") << QStringLiteral("6371") << 6371.0f;
}

// In a Polish locale "," is the decimal separator; a "." typed by habit must not vanish and make
// the radius ten times larger.
void TestFormOpcje::promienZKropkaLubPrzecinkiem() {
    QFETCH(QString, wpisane);
    QFETCH(float, promien);
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // A default-constructed QLocale is a copy of the current default. The guard puts it back on
    // every way out, also when a failed check returns early, so later tests do not run in Polish.
    const auto przywroc = qScopeGuard([&poprzedni] { QLocale::setDefault(poprzedni); });
    // Widgets take the default locale when they are created, and init made its window before the
    // change.
    noweOkno();
    double wPolu = 0;
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(3));
        m_okno->AdvSpinEdit2->setFocus();
        m_okno->AdvSpinEdit2->selectAll();
        QTest::keyClicks(m_okno->AdvSpinEdit2, wpisane);
        // Read before OK, so that the box's reading and the stored value are checked apart. If the
        // point were dropped, 6371.0 would read as 63710.
        wPolu = m_okno->AdvSpinEdit2->value();
        m_okno->btnOK->click();
        return {};
    });
    QCOMPARE(wPolu, double(promien));
    QCOMPARE(m_konf->Opcje.PromZiemi, promien);
}

void TestFormOpcje::enterWOknie_data() {
    QTest::addColumn<QString>("pole");
    QTest::addColumn<int>("strona");
    QTest::addColumn<QString>("wynik"); // "ok", "anuluj" or "otwarte"
    QTest::addColumn<bool>("zmiany");   // Zmiany right after the key
    QTest::newRow("map template") << "AdvComboBox1" << 0 << "ok" << false;
    QTest::newRow("latitude") << "AdvEdit1" << 0 << "ok" << false;
    QTest::newRow("zoom") << "AdvSpinEdit1" << 0 << "ok" << false;
    QTest::newRow("tree") << "TV1" << 0 << "ok" << false;
    QTest::newRow("scale table") << "SG1" << 1 << "ok" << false;
    QTest::newRow("footer kind") << "AdvComboBox2" << 2 << "ok" << false;
    QTest::newRow("radius") << "AdvSpinEdit2" << 3 << "ok" << false;
    QTest::newRow("OK") << "btnOK" << 3 << "ok" << false;
    // Here the box keeps Enter for itself: the line break changes the text, so Zmiany becomes true
    // while the dialog stays open.
    QTest::newRow("footer text takes the line break") << "RichEdit1" << 2 << "otwarte" << true;
    QTest::newRow("focused Anuluj") << "btnAnuluj" << 0 << "anuluj" << false;
    QTest::newRow("focused default radius") << "btnDefPromienZiemi" << 3 << "otwarte" << true;
}

// Enter accepts the dialog from any box but the footer text; a focused button takes it itself.
void TestFormOpcje::enterWOknie() {
    QFETCH(QString, pole);
    QFETCH(int, strona);
    QFETCH(QString, wynik);
    m_konf->Opcje.TypStopki = 2;       // the footer text box enabled
    m_konf->Opcje.PromZiemi = 6000.0f; // the default-radius button changes it
    bool otwarte = false, zmiany = false;
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(strona));
        QWidget *w = m_okno->findChild<QWidget *>(pole);
        WYMAGAJ(w && w->isVisible());
        m_okno->activateWindow();
        // Without an active window setFocus does not take effect at once, and focusWidget could be
        // another widget or null.
        WYMAGAJ(QTest::qWaitForWindowActive(m_okno.get()));
        w->setFocus();
        // Focus may land on a child, such as the line edit inside an editable combo box, and the
        // key has to go to the widget that really has it.
        QWidget *fokus = QApplication::focusWidget();
        WYMAGAJ(fokus == w || w->isAncestorOf(fokus));
        QTest::keyClick(fokus, Qt::Key_Return);
        otwarte = m_okno->isVisible();
        zmiany = m_okno->Zmiany;
        if (otwarte)
            m_okno->reject();
        return {};
    });
    QCOMPARE(otwarte ? QStringLiteral("otwarte")
                     : (m_okno->result() == QDialog::Accepted ? QStringLiteral("ok")
                                                              : QStringLiteral("anuluj")),
             wynik);
    QTEST(zmiany, "zmiany");
    // 6000 in the options shows that Enter accepted the dialog and did not press the
    // default-radius button, which would have stored 6392.5.
    if (wynik == QLatin1String("ok"))
        QCOMPARE(m_konf->Opcje.PromZiemi, 6000.0f); // stored as shown
}

// The ready-made templates are long addresses: the list opens as wide as the longest one, and
// every entry and the current text show whole in a tool tip. A typed address taken with Enter is
// the dialog's answer, not a fourth entry of the list.
void TestFormOpcje::szablonyCzytelne() {
    const QString wlasny = QStringLiteral("http://127.0.0.1/<zoom>/<latitude>/<longitude>");
    wOknie([&]() -> QString {
        QComboBox *c = m_okno->AdvComboBox1;
        WYMAGAJ(c->count() == 3);
        // As narrow as the dialog goes, so that the box is narrower than its entries.
        m_okno->resize(m_okno->minimumSizeHint().width(), m_okno->height());
        QTest::qWait(20);
        c->showPopup();
        QAbstractItemView *lista = c->view();
        WYMAGAJ(QTest::qWaitForWindowExposed(lista->window()));
        int najszerszy = 0;
        for (int i = 0; i < c->count(); ++i) {
            QStyleOptionViewItem o;
            o.initFrom(lista);
            najszerszy = std::max(
                najszerszy, lista->itemDelegate()->sizeHint(o, c->model()->index(i, 0)).width());
        }
        const int szerokosc = lista->viewport()->width();
        c->hidePopup();
        WYMAGAJ(najszerszy > c->width()); // the entries are wider than the box itself
        WYMAGAJ(szerokosc >= najszerszy);
        for (int i = 0; i < c->count(); ++i)
            WYMAGAJ(c->itemData(i, Qt::ToolTipRole).toString() == c->itemText(i));
        WYMAGAJ(c->toolTip() == c->currentText());
        c->setCurrentIndex(1);
        WYMAGAJ(c->toolTip() == c->itemText(1));
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), wlasny);
        WYMAGAJ(c->toolTip() == wlasny);
        QTest::keyClick(c->lineEdit(), Qt::Key_Return);
        return {};
    });
    QCOMPARE(m_okno->result(), int(QDialog::Accepted));
    QCOMPARE(m_konf->Opcje.DefMapaURL, wlasny);
    QCOMPARE(m_okno->AdvComboBox1->count(), 3);
}

// At the dialog's own size the scale table fills its page: its columns span the whole width and
// the rows it holds show without a scroll bar, so no empty strip is left beside or under them.
void TestFormOpcje::tabelaSkalWypelniaObszar() {
    wOknie([this]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(1));
        // The page has just become visible; the event loop has to run before the table's layout
        // and column widths are final.
        QTest::qWait(20);
        QTableView *t = m_okno->SG1;
        WYMAGAJ(m_okno->skale->rowCount() == 11);
        // Equal, not at most: shorter columns leave a strip on the right, longer ones bring up a
        // scroll bar.
        WYMAGAJ(t->horizontalHeader()->length() == t->viewport()->width());
        WYMAGAJ(!t->horizontalScrollBar()->isVisible());
        WYMAGAJ(!t->verticalScrollBar()->isVisible());
        // All eleven rows inside the viewport, with less than a row to spare under them.
        const int rzedy = t->verticalHeader()->length();
        WYMAGAJ(rzedy <= t->viewport()->height());
        WYMAGAJ(t->viewport()->height() - rzedy < t->verticalHeader()->defaultSectionSize());
        // Each column still wide enough for its heading.
        for (int k = 0; k < 3; ++k)
            WYMAGAJ(t->columnWidth(k) >= t->horizontalHeader()->sectionSizeHint(k));
        m_okno->reject();
        return {};
    });
}

void TestFormOpcje::grupaEksportu() {
    QStringList tytuly;
    for (const QGroupBox *g : m_okno->findChildren<QGroupBox *>())
        tytuly << g->title();
    QVERIFY2(tytuly.contains(QStringLiteral("Eksport do XLS")), qPrintable(tytuly.join(", ")));
    QVERIFY(!tytuly.contains(QStringLiteral("Eksport do XML")));
}

void TestFormOpcje::komorkaSkaliNieLiczba_data() {
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<QString>("skala");
    QTest::newRow("a number") << QStringLiteral("2500") << QStringLiteral("2500");
    // Refusal keeps the old 1250. If just the letter were dropped, the way the latitude box does
    // it, the cell would hold 250.
    QTest::newRow("letters refused") << QStringLiteral("25x0") << QStringLiteral("1250");
    QTest::newRow("a decimal refused") << QStringLiteral("1250,5") << QStringLiteral("1250");
    QTest::newRow("emptied") << QString() << QString();
}

// A scale cell typed in the grid: Enter ends the edit (the dialog stays open); a text that is not
// a whole number is refused and the cell keeps its value.
void TestFormOpcje::komorkaSkaliNieLiczba() {
    QFETCH(QString, wpisane);
    QString skala;
    bool otwarte = false;
    wOknie([&]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(1));
        m_okno->activateWindow();
        WYMAGAJ(QTest::qWaitForWindowActive(m_okno.get()));
        const QModelIndex komorka = m_okno->skale->index(0, ModelSkal::kSkala);
        WYMAGAJ(m_okno->skale->tekst(0, ModelSkal::kSkala) == QStringLiteral("1250"));
        m_okno->SG1->setFocus();
        m_okno->SG1->setCurrentIndex(komorka);
        // edit opens an editor inside the grid and gives it the focus, which is how the test finds
        // it; the ancestor check makes sure that it belongs to the table.
        m_okno->SG1->edit(komorka);
        auto *edytor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        WYMAGAJ(edytor && m_okno->SG1->isAncestorOf(edytor));
        edytor->selectAll();
        QTest::keyClicks(edytor, wpisane);
        // Typing an empty text presses no key and would leave the selected 1250 in place, so
        // Delete clears it.
        if (wpisane.isEmpty())
            QTest::keyClick(edytor, Qt::Key_Delete);
        QTest::keyClick(edytor, Qt::Key_Return);
        QTest::qWait(20); // the edit is committed from the event loop
        otwarte = m_okno->isVisible();
        skala = m_okno->skale->tekst(0, ModelSkal::kSkala);
        if (otwarte)
            m_okno->reject();
        return {};
    });
    // Enter had to end the edit and go no further: had it reached the dialog, it would have
    // accepted and closed it.
    QVERIFY(otwarte);
    QTEST(skala, "skala");
}

// The table to a new CSV file and back; a file without a table is refused with a message
// naming it, and the grid keeps its rows.
void TestFormOpcje::plikiCSV() {
    QTemporaryDir dir;
    const QString nowy = dir.filePath("nowa.csv");
    const QString zly = dir.filePath("zly.csv");
    QVERIFY(zapiszPlik(zly, "to nie jest tabela\n"));
    int wierszy = 0;
    wOknie([&]() -> QString {
        // m_dm gives this name in place of a file dialog. Saving and opening both take theirs from
        // pliki, so it is set again before each trigger.
        m_dm->pliki = {nowy};
        m_okno->findChild<QAction *>("btnSkalaMapyZAPISZ")->trigger();
        WYMAGAJ(QFile::exists(nowy));
        m_dm->pliki = {zly};
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        // Counted after the refused file and before the good one, which would hide a grid that had
        // been emptied.
        wierszy = m_okno->skale->rowCount();
        m_dm->pliki = {nowy};
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        WYMAGAJ(m_okno->skale->rowCount() == 11);
        m_okno->reject();
        return {};
    });
    // The first row takes ten bytes, 10,1250,7 and the line end, so saving writes commas and no
    // header.
    QCOMPARE(czytajPlik(nowy).left(10), QByteArray("10,1250,7\n"));
    QCOMPARE(wierszy, 11);
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QVERIFY(m_dm->komunikaty[0].tresc.contains(zly));
}

// A header line is skipped; a file with a cell that is not a number is refused whole, with a
// message that names the file and the line, and the grid keeps its rows.
void TestFormOpcje::plikCSVZNaglowkiemIBledem() {
    QTemporaryDir dir;
    const QString naglowek = dir.filePath("naglowek.csv");
    const QString zly = dir.filePath("zla_komorka.csv");
    const QString dlugi = dir.filePath("dluga_komorka.csv");
    QVERIFY(zapiszPlik(naglowek, "Zoom;Skala;Precyzja\n12;5000;7\n13;10000;7\n"));
    QVERIFY(zapiszPlik(zly, "Zoom,Skala,Precyzja\n12,5000,7\n13,1o000,7\n"));
    QVERIFY(zapiszPlik(dlugi, "12,5000,7\n13," + QByteArray(100000, 'x') + ",7\n"));
    QStringList poNaglowku, poBledzie;
    wOknie([&]() -> QString {
        auto wiersze = [this] {
            QStringList w;
            for (int r = 0; r < m_okno->skale->rowCount(); ++r)
                w << m_okno->skale->tekst(r, 0) + u'/' + m_okno->skale->tekst(r, 1);
            return w;
        };
        m_dm->pliki = {naglowek};
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        poNaglowku = wiersze();
        // Each trigger uses up one name, so the second opening gets dlugi.
        m_dm->pliki = {zly, dlugi};
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        poBledzie = wiersze();
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        WYMAGAJ(wiersze() == poBledzie);
        m_okno->reject();
        return {};
    });
    QCOMPARE(poNaglowku, (QStringList{"12/5000", "13/10000"}));
    QCOMPARE(poBledzie, poNaglowku);
    QCOMPARE(m_dm->komunikaty.size(), 2);
    const QString tresc = m_dm->komunikaty[0].tresc;
    QVERIFY2(tresc.contains(zly) && tresc.contains(QStringLiteral("wierszu 3")) &&
                 tresc.contains(QStringLiteral("1o000")),
             qPrintable(tresc));
    // A cell of a hundred thousand letters is named cut, not whole.
    const QString drugi = m_dm->komunikaty[1].tresc;
    // The limit is the length of the path plus 300, which leaves room for the wording and a short
    // piece of the cell but not for 100000 letters.
    QVERIFY2(drugi.contains(dlugi) && drugi.contains(QStringLiteral("wierszu 2")) &&
                 drugi.size() < dlugi.size() + 300,
             qPrintable(drugi.left(400)));
}

void TestFormOpcje::stronaWydruku_data() {
    QTest::addColumn<bool>("ok");       // OK, else Cancel
    QTest::addColumn<QString>("skala"); // as typed
    QTest::addColumn<QString>("pierscienie");
    QTest::addColumn<QString>("odmowa"); // why OK was refused, in short; empty: it closes
    QTest::addColumn<int>("skalaPo");    // the setting afterwards
    QTest::addColumn<QString>("pierscieniePo");
    QTest::newRow("OK stores every choice") << true << "1:7500"
                                            << "200, 50"
                                            << "" << 7500 << "50, 200";
    QTest::newRow("OK with a standard scale and no rings") << true << "1:2500"
                                                           << ""
                                                           << "" << 2500 << "";
    QTest::newRow("OK with the number alone") << true << "12000"
                                              << "100"
                                              << "" << 12000 << "100";
    QTest::newRow("OK back to automatic") << true << "Automatyczna"
                                          << "100"
                                          << "" << 0 << "100";
    QTest::newRow("Cancel keeps the settings") << false << "1:7500"
                                               << "200"
                                               << "" << 1000 << "25, 75";
    QTest::newRow("bad rings: refused with the reason") << true << "1:7500"
                                                        << "50, sto"
                                                        << "„sto”" << 1000 << "25, 75";
    QTest::newRow("bad scale: refused with the reason") << true << "1:abc"
                                                        << "50"
                                                        << "Skala wydruku" << 1000 << "25, 75";
}

// The page "Wydruk": what is shown is the settings; OK stores the choices, Cancel nothing; a
// typed scale or ring list that is none keeps the dialog open, saying why.
void TestFormOpcje::stronaWydruku() {
    QFETCH(bool, ok);
    QFETCH(QString, skala);
    QFETCH(QString, pierscienie);
    QFETCH(QString, odmowa);
    OpcjeWydruku przed;
    przed.Skala = 1000;
    przed.Pierscienie = {25, 75};
    m_konf->Opcje.Wydruk = przed;
    QString uwaga;
    bool otwarte = false;
    wOknie([&]() -> QString {
        const int strona = m_okno->AdvPageControl1->count() - 1;
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(strona));
        WYMAGAJ(m_okno->naglowek->text() == QStringLiteral("Wydruk"));
        WYMAGAJ(m_okno->cbSkalaWydruku->currentText() == QStringLiteral("1:1000"));
        WYMAGAJ(m_okno->edPierscienie->text() == QStringLiteral("25, 75"));
        WYMAGAJ(m_okno->cbUkladWydruku->currentData().toInt() == 2000);
        WYMAGAJ(tekstyUciete(m_okno.get()).isEmpty());
        m_okno->cbPapier->setCurrentIndex(1);
        m_okno->cbOrientacja->setCurrentIndex(1);
        m_okno->cbSkalaWydruku->setCurrentText(skala);
        m_okno->cbUkladWydruku->setCurrentIndex(1);
        m_okno->edPierscienie->setText(pierscienie);
        m_okno->chkPdfA->setChecked(true);
        WYMAGAJ(m_okno->Zmiany);
        if (!ok) {
            m_okno->btnAnuluj->click();
            return {};
        }
        m_okno->btnOK->click();
        otwarte = m_okno->isVisible();
        uwaga = m_okno->lblUwaga->text();
        if (otwarte)
            m_okno->reject();
        return {};
    });
    QCOMPARE(otwarte, !odmowa.isEmpty());
    if (!odmowa.isEmpty())
        QVERIFY2(uwaga.contains(odmowa), qPrintable(uwaga));
    const OpcjeWydruku &po = m_konf->Opcje.Wydruk;
    QTEST(po.Skala, "skalaPo");
    QTEST(PierscienieNaTekst(po.Pierscienie), "pierscieniePo");
    const bool zapisane = ok && odmowa.isEmpty();
    QCOMPARE(po.A3, zapisane);
    QCOMPARE(po.Pionowa, zapisane);
    QCOMPARE(po.Uklad, zapisane ? 1992 : 2000);
    QCOMPARE(po.PdfA, zapisane);
}

void TestFormOpcje::zrzutEkranu() {
    // Runs when the variable names a folder. The folder is not created here, so a missing one
    // makes the save fail.
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    wOknie([&]() -> QString {
        // Findings are gathered and returned at the end, so that one bad page does not keep the
        // others from being saved.
        QString bledy;
        for (int i = 0; i < 4; ++i) {
            m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(i));
            QTest::qWait(50);
            const QImage obraz = m_okno->grab().toImage();
            bledy += sprawdzZrzut(obraz, m_okno.get());
            WYMAGAJ(obraz.save(QStringLiteral("%1/opcje%2.png").arg(folder).arg(i)));
        }
        // The list of map templates, open.
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(0));
        // An open list is a window of its own and not part of the dialog's picture, so it is
        // grabbed separately, before hidePopup.
        m_okno->AdvComboBox1->showPopup();
        QWidget *lista = m_okno->AdvComboBox1->view()->window();
        WYMAGAJ(QTest::qWaitForWindowExposed(lista));
        const QImage obraz = lista->grab().toImage();
        m_okno->AdvComboBox1->hidePopup();
        bledy += sprawdzZrzut(obraz, lista);
        WYMAGAJ(obraz.save(QStringLiteral("%1/opcje_szablony.png").arg(folder)));
        m_okno->reject();
        return bledy;
    });
}

QTEST_MAIN(TestFormOpcje)
#include "tst_formopcje.moc"
