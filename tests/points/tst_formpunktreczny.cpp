/*
 * Drives the dialog for editing one manual point with synthetic keys and clicks, and checks which
 * fields change and what is stored back into the TPunkt. The dialog blocks inside
 * EdytujPunktReczny, so each scenario is a callback that edytuj queues before the call. The
 * callback works on the open dialog and has to close it, or the test does not go on. A new TDM and
 * a new dialog are built for each test row, with the reference at 52°N 20°E and scripted answers
 * to message questions.
 */
#include "points/formpunktreczny.h"
#include "shell/dm.h"
#include "testsupport.h"

#include <QApplication>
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

private:
    // Runs `co` inside the modal dialog, then returns what EdytujPunktReczny returned.
    bool edytuj(TPunkt &p, const std::function<void()> &co);

    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TForm_PunktReczny> m_okno;
    // Answers to the save question, taken from the front; once the list is empty the question gets
    // WynikAnuluj.
    QList<int> m_odpowiedzi;
    // Counts every message query of the current test, whatever its text.
    int m_pytan = 0;
};

namespace {
// Builds a fresh point on each call, so a test can compare its own copy with punkt() to show that
// nothing was stored.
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
    m_dm = std::make_unique<TDM>(QString());
    m_pytan = 0;
    // A question with any other text is answered with Cancel but still counted, so it shows up in
    // m_pytan.
    m_dm->ustawOdpowiadacza([this](const ZapytanieKomunikatu &z) {
        ++m_pytan;
        return z.tresc == QStringLiteral("Czy zapisać zmiany?") && !m_odpowiedzi.isEmpty()
                   ? m_odpowiedzi.takeFirst()
                   : int(TDM::WynikAnuluj);
    });
    m_okno = std::make_unique<TForm_PunktReczny>();
    m_okno->ustawOdniesienie([] {
        Odniesienie o;
        o.N = {52, 0, 0.0f};
        o.E = {20, 0, 0.0f};
        return o;
    });
}

// The window goes first, so the TDM outlives it.
void TestFormPunktReczny::cleanup() {
    m_okno.reset();
    m_dm.reset();
}

// The zero timer can fire only when an event loop runs, which here is the dialog's own. The
// callback may capture the caller's locals by reference, because this call returns after the
// dialog has closed.
bool TestFormPunktReczny::edytuj(TPunkt &p, const std::function<void()> &co) {
    QTimer::singleShot(0, this, co);
    return m_okno->EdytujPunktReczny(p);
}

// With Shift the seconds move by 0.10, so 12.00 becomes 12.10. At a limit the value stops instead
// of wrapping round: 59.50 goes up to 59.90, not to 60 or 0, and 59 minutes stay 59.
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
    // Reformatting at each key would turn "12." into something else before the user could go on to
    // type "12.5".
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
    edytuj(p, [&] {
        auto *e = m_okno->findChild<QLineEdit *>(pole);
        e->setText(przed);
        QTest::keyClick(e, Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
        // The text is read before reject, while the edit still shows the result of the key.
        wynik = e->text();
        m_okno->reject();
    });
    QTEST(wynik, "po");
}

// The distance follows the coordinates only. A new azimuth or description sets Zmiany but leaves
// 777 in the field; the first change of a coordinate replaces it.
void TestFormPunktReczny::dystansZWspolrzednych() {
    TPunkt p = punkt();
    QString poOtwarciu, poAzymucie, poWspolrzednej;
    bool zmianyPoAzymucie = false;
    const bool przyjety = edytuj(p, [&] {
        poOtwarciu = m_okno->AdvEdit2->text();
        QVERIFY(!m_okno->AdvEdit2->isEnabled());
        QVERIFY(!m_okno->Zmiany);
        m_okno->AdvEdit1->setText("50");
        m_okno->AdvEdit9->setText("nowy opis");
        zmianyPoAzymucie = m_okno->Zmiany;
        poAzymucie = m_okno->AdvEdit2->text();
        // 2.15" north is about 66 m and 3.85" east at latitude 52 about 73 m, so the distance
        // becomes about 99 m.
        QTest::keyClick(m_okno->AdvEdit5, Qt::Key_Down, Qt::ShiftModifier); // 2.25 -> 2.15
        poWspolrzednej = m_okno->AdvEdit2->text();
        m_okno->btnOK->click();
    });
    QVERIFY(przyjety);
    QCOMPARE(poOtwarciu, QStringLiteral("777"));
    QVERIFY(zmianyPoAzymucie);
    QCOMPARE(poAzymucie, QStringLiteral("777"));
    QCOMPARE(poWspolrzednej, QStringLiteral("99"));
    QCOMPARE(p.Azymut, 50);
    QCOMPARE(p.Dystans, 99);
    QCOMPARE(p.N, (TWspolrzedna{52, 0, 2.15f}));
    QCOMPARE(p.Opis, QStringLiteral("nowy opis"));
    QCOMPARE(p.Typ, QStringLiteral("R"));
}

// Esc discards the edit at once, unlike closing by the title bar, which asks first.
void TestFormPunktReczny::escBezPytania() {
    TPunkt p = punkt();
    const bool przyjety = edytuj(p, [&] {
        m_okno->AdvEdit9->setText("zmiana");
        QTest::keyClick(m_okno->AdvEdit9, Qt::Key_Escape);
    });
    QVERIFY(!przyjety);
    QCOMPARE(m_pytan, 0);
    QCOMPARE(p, punkt());
}

void TestFormPunktReczny::zamkniecieZPytaniem_data() {
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("przyjety");
    QTest::addColumn<bool>("otwarty");
    QTest::newRow("Yes stores as OK") << int(TDM::WynikTak) << true << false;
    QTest::newRow("No discards") << int(TDM::WynikNie) << false << false;
    QTest::newRow("Cancel keeps the dialog open") << int(TDM::WynikAnuluj) << false << true;
}

// The question is asked exactly once per close. Yes takes the same path as OK, so the new
// description reaches the point; with the other answers it keeps the old one.
void TestFormPunktReczny::zamkniecieZPytaniem() {
    QFETCH(int, odpowiedz);
    QFETCH(bool, otwarty);
    TPunkt p = punkt();
    bool nadalOtwarty = false;
    const bool przyjety = edytuj(p, [&] {
        m_okno->AdvEdit9->setText("zmiana");
        m_odpowiedzi = {odpowiedz};
        m_okno->close(); // the title-bar button
        nadalOtwarty = m_okno->isVisible();
        // After Cancel the dialog is still running with the typed text intact, so it has to be
        // rejected here for edytuj to return. That is why this row expects a result of false.
        if (nadalOtwarty) {
            QCOMPARE(m_okno->AdvEdit9->text(), QStringLiteral("zmiana"));
            m_okno->reject();
        }
    });
    QCOMPARE(m_pytan, 1);
    QCOMPARE(nadalOtwarty, otwarty);
    QTEST(przyjety, "przyjety");
    QCOMPARE(p.Opis, przyjety ? QStringLiteral("zmiana") : QStringLiteral("słup"));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestFormPunktReczny t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formpunktreczny.moc"
