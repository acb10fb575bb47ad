/*
 * Drives the dialog for editing one manual point the way a user would, with keys, pasted text,
 * buttons and the title bar. init builds a fresh message stub, configuration, document and dialog
 * for each test. The helper edytuj opens the dialog modally on a TPunkt and runs the test's
 * callback inside it; the callback records what it sees and ends the dialog. Once the modal call
 * has returned, the test compares the recorded values, the accepted flag and the point, which must
 * change only when the edit was accepted.
 */
#include "dmtestowy.h"
#include "oknatestowe.h"
#include "points/ui/formpunktreczny.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "testsupport.h"
#include "zamkniecietestowe.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestFormPunktReczny : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void klawisze_data();
    void klawisze();
    void dystansZWspolrzednych();
    void escBezPytania();
    void zamkniecieZPytaniem_data();
    void zamkniecieZPytaniem();
    void zamkniecieBezZmian();
    void enterNaPrzycisku_data();
    void enterNaPrzycisku();
    void azymutDo360_data();
    void azymutDo360();
    void tekstySieMieszcza();

private:
    // Runs `co` inside the modal dialog (a text when a check failed), then returns what
    // EdytujPunktReczny returned; a failed check fails the test.
    bool edytuj(TPunkt &p, const std::function<QString()> &co);

    std::unique_ptr<DMTestowy> m_dm;      // answers Anuluj unless told otherwise
    std::unique_ptr<Konfiguracja> m_konf; // reference 52° N, 20° E
    std::unique_ptr<Dokument> m_dok;
    // Built from the document and the message stub, hence declared after them and destroyed before
    // them.
    std::unique_ptr<TForm_PunktReczny> m_okno;
};

namespace {
// The seconds put the point about 70 m north and 73 m east of the reference, so its coordinates
// give roughly 101 m and not 777. A test can therefore tell a stored distance from a recomputed
// one.
TPunkt punkt() {
    TPunkt p;
    p.Azymut = 45;
    p.Dystans = 777; // not what the coordinates give: shown until a coordinate changes
    p.N = {52, 0, 2.25f};
    p.E = {20, 0, 3.85f};
    p.Opis = QStringLiteral("słup");
    p.Typ = QStringLiteral("R");
    return p;
}
} // namespace

void TestFormPunktReczny::init() {
    m_dm = std::make_unique<DMTestowy>();
    // A question that a test has not prepared an answer for is cancelled.
    m_dm->domyslnaOdpowiedz = TDM::WynikAnuluj;
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    m_okno = std::make_unique<TForm_PunktReczny>(*m_dok, *m_dm);
}

// Taken down in the reverse order of init, because the dialog was given references to the document
// and the stub, and the document one to the configuration.
void TestFormPunktReczny::cleanup() {
    m_okno.reset();
    m_dok.reset();
    m_konf.reset();
    m_dm.reset();
}

// The callback has to be registered before EdytujPunktReczny, which blocks in its modal loop until
// the dialog ends. co is held by reference, which is fine since z lives only as long as this call.
bool TestFormPunktReczny::edytuj(TPunkt &p, const std::function<QString()> &co) {
    ZamykaczModalny z([&co](QWidget *) { return co(); });
    const bool przyjety = m_okno->EdytujPunktReczny(p);
    // qFail records the failure but does not leave the calling test. That is why callers that go
    // on to use recorded values look at currentTestFailed first.
    if (!z.ok())
        QTest::qFail(z.blad(), __FILE__, __LINE__);
    return przyjety;
}

// The rows use AdvEdit3, 4 and 5 as degrees, minutes and seconds of latitude, and AdvEdit6 and 8
// as degrees and seconds of longitude. Arrow keys stop at the ends of the range and do not carry
// into the next field. For seconds the top is 59.90, and a step with Shift is 0.10.
void TestFormPunktReczny::klawisze_data() {
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("przed");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<int>("modyfikatory");
    QTest::addColumn<QString>("po");
    QTest::newRow("seconds Up from 59.50 clamps") << "AdvEdit5"
                                                  << "59.50" << int(Qt::Key_Up) << 0 << "59.90";
    QTest::newRow("seconds Shift+Up")
        << "AdvEdit8"
        << "12.00" << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "12.10";
    QTest::newRow("seconds Down at 0") << "AdvEdit5"
                                       << "0.00" << int(Qt::Key_Down) << 0 << "0.00";
    QTest::newRow("seconds Alt does not step")
        << "AdvEdit5"
        << "5.00" << int(Qt::Key_Up) << int(Qt::AltModifier) << "5.00";
    QTest::newRow("minutes Up at 59") << "AdvEdit4"
                                      << "59" << int(Qt::Key_Up) << 0 << "59";
    QTest::newRow("degrees Down at 0") << "AdvEdit3"
                                       << "0" << int(Qt::Key_Down) << 0 << "0";
    QTest::newRow("longitude degrees limited to 90") << "AdvEdit6"
                                                     << "90" << int(Qt::Key_Up) << 0 << "90";
    // A half-typed number must not be reformatted to two decimals, or the user could not go on
    // typing after the point.
    QTest::newRow("typed seconds kept while typing") << "AdvEdit8"
                                                     << "12" << int(Qt::Key_Period) << 0 << "12.";
}

void TestFormPunktReczny::klawisze() {
    QFETCH(QString, pole);
    QFETCH(QString, przed);
    QFETCH(int, klawisz);
    QFETCH(int, modyfikatory);
    QString wynik;
    TPunkt p = punkt();
    edytuj(p, [&]() -> QString {
        auto *e = m_okno->findChild<QLineEdit *>(pole);
        WYMAGAJ(e);
        e->setText(przed);
        // setText leaves the cursor at the end, so the full stop is appended to "12". The data
        // table holds plain ints, hence the casts.
        QTest::keyClick(e, Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
        // Read before reject, while the dialog is still open on this point.
        wynik = e->text();
        m_okno->reject();
        return {};
    });
    if (QTest::currentTestFailed())
        return;
    QTEST(wynik, "po");
}

// The distance is derived: its field is disabled and follows the coordinates. Opening the dialog
// and changing the azimuth or the description leave the stored value alone; the first change of a
// coordinate replaces it.
void TestFormPunktReczny::dystansZWspolrzednych() {
    TPunkt p = punkt();
    QString poOtwarciu, poAzymucie, poWspolrzednej;
    bool zmianyPoAzymucie = false;
    const bool przyjety = edytuj(p, [&]() -> QString {
        poOtwarciu = m_okno->AdvEdit2->text();
        WYMAGAJ(!m_okno->AdvEdit2->isEnabled());
        // Filling the fields on opening must not count as a change, or closing an untouched dialog
        // would ask about saving.
        WYMAGAJ(!m_okno->Zmiany);
        m_okno->AdvEdit1->setText("50");
        m_okno->AdvEdit9->setText("nowy opis");
        zmianyPoAzymucie = m_okno->Zmiany;
        poAzymucie = m_okno->AdvEdit2->text();
        QTest::keyClick(m_okno->AdvEdit5, Qt::Key_Down, Qt::ShiftModifier); // 2.25 -> 2.15
        poWspolrzednej = m_okno->AdvEdit2->text();
        m_okno->btnOK->click();
        return {};
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(przyjety);
    QCOMPARE(poOtwarciu, QStringLiteral("777"));
    QVERIFY(zmianyPoAzymucie);
    QCOMPARE(poAzymucie, QStringLiteral("777"));
    // With 2.15 seconds north and 3.85 east, at about 31 m per second of arc and the cosine of 52°
    // for the longitude, the legs are 66.6 m and 73.5 m, so the distance is 99 m.
    QCOMPARE(poWspolrzednej, QStringLiteral("99"));
    // The azimuth stays as typed, although the new coordinates point to about 48°: a coordinate
    // step recomputes only the distance.
    QCOMPARE(p.Azymut, 50);
    QCOMPARE(p.Dystans, 99);
    QCOMPARE(p.N, (TWspolrzedna{52, 0, 2.15f}));
    QCOMPARE(p.Opis, QStringLiteral("nowy opis"));
    QCOMPARE(p.Typ, QStringLiteral("R"));
}

// Esc discards a change without the question that the title-bar button asks. The point is compared
// with a fresh one, so no field may have been written.
void TestFormPunktReczny::escBezPytania() {
    TPunkt p = punkt();
    const bool przyjety = edytuj(p, [&]() -> QString {
        m_okno->AdvEdit9->setText("zmiana");
        QTest::keyClick(m_okno->AdvEdit9, Qt::Key_Escape);
        return {};
    });
    QVERIFY(!przyjety);
    QCOMPARE(m_dm->komunikaty.size(), 0);
    QCOMPARE(p, punkt());
}

void TestFormPunktReczny::zamkniecieZPytaniem_data() {
    // The rows come from a shared table, which has to supply the four columns fetched below: the
    // answer, whether the point is saved, whether the dialog stays open, and the state of the
    // change flag afterwards.
    tabelaZamknieciaZPytaniem();
}

void TestFormPunktReczny::zamkniecieZPytaniem() {
    QFETCH(int, odpowiedz);
    QFETCH(bool, zapisane);
    QFETCH(bool, otwarty);
    QFETCH(bool, zmianyPo);
    TPunkt p = punkt();
    bool nadalOtwarty = false;
    bool zmiany = false;
    const bool przyjety = edytuj(p, [&]() -> QString {
        m_okno->AdvEdit9->setText("zmiana");
        // Queued before close, because the question is asked and answered within that call.
        m_dm->odpowiedzi = {odpowiedz};
        m_okno->close(); // the title-bar button
        nadalOtwarty = m_okno->isVisible();
        zmiany = m_okno->Zmiany;
        // When the answer keeps the dialog open, the typed text must survive. The modal loop then
        // still has to be ended, which reject does without asking.
        if (nadalOtwarty) {
            WYMAGAJ(m_okno->AdvEdit9->text() == QStringLiteral("zmiana"));
            m_okno->reject();
        }
        return {};
    });
    // Exactly one question, even in the case where reject follows close.
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QCOMPARE(m_dm->komunikaty[0].tresc, QStringLiteral("Czy zapisać zmiany?"));
    QCOMPARE(m_dm->komunikaty[0].ikona, int(TDM::IkonaPytanie));
    QCOMPARE(m_dm->komunikaty[0].przyciski,
             int(TDM::PrzyciskTak | TDM::PrzyciskNie | TDM::PrzyciskAnuluj));
    QCOMPARE(nadalOtwarty, otwarty);
    QCOMPARE(zmiany, zmianyPo);
    QCOMPARE(przyjety, zapisane);
    QCOMPARE(p.Opis, zapisane ? QStringLiteral("zmiana") : QStringLiteral("słup"));
}

// Without a change the title-bar button closes at once, asking nothing.
void TestFormPunktReczny::zamkniecieBezZmian() {
    TPunkt p = punkt();
    // Starts as true, so the check below fails if the callback did not get as far as reading the
    // real state.
    bool nadalOtwarty = true;
    const bool przyjety = edytuj(p, [&]() -> QString {
        m_okno->close();
        nadalOtwarty = m_okno->isVisible();
        return {};
    });
    QVERIFY(!nadalOtwarty);
    QVERIFY(!przyjety);
    QVERIFY(m_dm->komunikaty.isEmpty());
    QCOMPARE(p, punkt());
}

void TestFormPunktReczny::enterNaPrzycisku_data() {
    QTest::addColumn<QString>("fokus"); // the focused widget; empty: the key goes to the dialog
    QTest::addColumn<int>("enterow");   // each to the widget that has the focus by then
    QTest::addColumn<bool>("otwarty");
    QTest::addColumn<bool>("przyjety");
    QTest::newRow("on a focused OK") << "btnOK" << 1 << false << true;
    QTest::newRow("on a focused Anuluj") << "btnAnuluj" << 1 << false << false;
    QTest::newRow("in a field: on to the next") << "AdvEdit1" << 1 << true << false;
    // The first Enter moves from the last field to OK, the second presses it.
    QTest::newRow("from the description to OK, then OK") << "AdvEdit9" << 2 << false << true;
    QTest::newRow("to the dialog: the default button") << "" << 1 << false << true;
}

// OK is the default button; Enter on a focused button presses that button, Enter in a field
// moves to the next one.
void TestFormPunktReczny::enterNaPrzycisku() {
    QFETCH(QString, fokus);
    QFETCH(int, enterow);
    TPunkt p = punkt();
    bool otwarty = false;
    bool domyslnyOK = false;
    const bool przyjety = edytuj(p, [&]() -> QString {
        domyslnyOK = m_okno->btnOK->isDefault() && !m_okno->btnAnuluj->isDefault();
        m_okno->AdvEdit9->setText(QStringLiteral("przez Enter"));
        // With no focus named, the key goes to the dialog itself, which passes Enter on to its
        // default button.
        QWidget *cel = m_okno.get();
        if (!fokus.isEmpty()) {
            cel = m_okno->findChild<QWidget *>(fokus);
            WYMAGAJ(cel);
            cel->setFocus();
        }
        // An Enter may close the dialog, so visibility is checked before each further key.
        for (int i = 0; i < enterow && m_okno->isVisible(); ++i) {
            QTest::keyClick(cel, Qt::Key_Return);
            // Follows the focus the last key has moved. focusWidget may be null, in which case the
            // previous target is kept.
            if (m_okno->focusWidget())
                cel = m_okno->focusWidget();
        }
        otwarty = m_okno->isVisible();
        if (otwarty)
            m_okno->reject();
        return {};
    });
    if (QTest::currentTestFailed())
        return;
    QTEST(otwarty, "otwarty");
    QTEST(przyjety, "przyjety");
    QCOMPARE(p.Opis, przyjety ? QStringLiteral("przez Enter") : QStringLiteral("słup"));
    QVERIFY(domyslnyOK);
}

// 45 is the azimuth of punkt(): a refused paste leaves it in place even though the whole text was
// selected to be replaced. Both ends of the range are accepted, so 360 is kept and not turned into
// 0.
void TestFormPunktReczny::azymutDo360_data() {
    QTest::addColumn<QString>("wklejony");
    QTest::addColumn<int>("azymut");
    QTest::newRow("400 refused") << "400" << 45;
    QTest::newRow("eleven digits refused, not cut") << "99999999999" << 45;
    QTest::newRow("361 refused") << "361" << 45;
    QTest::newRow("360 kept") << "360" << 360;
    QTest::newRow("0 kept") << "0" << 0;
    QTest::newRow("letters refused") << "9a" << 45;
}

// Whatever is typed or pasted, the dialog keeps the azimuth within 0 to 360.
void TestFormPunktReczny::azymutDo360() {
    QFETCH(QString, wklejony);
    TPunkt p = punkt();
    QString wpisany;
    const bool przyjety = edytuj(p, [&]() -> QString {
        m_okno->AdvEdit1->selectAll();
        QApplication::clipboard()->setText(wklejony);
        m_okno->AdvEdit1->paste();
        QTest::keyClicks(m_okno->AdvEdit1, QString()); // nothing more typed
        wpisany = m_okno->AdvEdit1->text();
        m_okno->btnOK->click();
        return {};
    });
    QVERIFY(przyjety);
    QTEST(p.Azymut, "azymut");
    QVERIFY2(wpisany.toInt() <= 360, qPrintable(wpisany));
    // Typed digit by digit: the box stops at the digit that would pass 360.
    TPunkt q = punkt();
    edytuj(q, [&]() -> QString {
        m_okno->AdvEdit1->clear();
        QTest::keyClicks(m_okno->AdvEdit1, QStringLiteral("400"));
        wpisany = m_okno->AdvEdit1->text();
        m_okno->reject();
        return {};
    });
    QCOMPARE(wpisany, QStringLiteral("40"));
}

void TestFormPunktReczny::tekstySieMieszcza() {
    TPunkt p = punkt();
    // Seven digits, to try the distance field with a wider number than the other tests use.
    p.Dystans = 1234567;
    QString uciete;
    edytuj(p, [&]() -> QString {
        uciete = tekstyUciete(m_okno.get());
        m_okno->reject();
        return {};
    });
    QCOMPARE(uciete, QString());
}

int main(int argc, char **argv) {
    // The application object has to exist before init creates the first widget, and it outlives
    // the test object declared after it.
    QApplication app(argc, argv);
    TestFormPunktReczny t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formpunktreczny.moc"
