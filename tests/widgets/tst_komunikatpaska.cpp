#include "widgets/komunikatpaska.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// A timed note in the main window's status bar against the status tips of the tool bar.
class TestKomunikatPaska : public QObject {
    Q_OBJECT
private slots:
    void podpowiedzNieZabieraKomunikatu_data();
    void podpowiedzNieZabieraKomunikatu();
};

void TestKomunikatPaska::podpowiedzNieZabieraKomunikatu_data() {
    QTest::addColumn<int>("czas");     // how long the note is to stay
    QTest::addColumn<int>("czekanie"); // before the pointer crosses the button
    QTest::addColumn<QString>("poPrzejsciu");
    const QString uwaga = QStringLiteral("Zoom „25” jest spoza tabeli skal (10–20): użyto 20.");
    QTest::newRow("within its time: back") << 15000 << 0 << uwaga;
    QTest::newRow("its time over: the bar clears") << 100 << 300 << "";
}

// The pointer crosses a tool button on its way to the map: its tip shows while it is over it,
// and the note is there again once it has left, until the note's own time is over.
void TestKomunikatPaska::podpowiedzNieZabieraKomunikatu() {
    QFETCH(int, czas);
    QFETCH(int, czekanie);
    QFETCH(QString, poPrzejsciu);
    QMainWindow okno;
    auto *pasek = okno.addToolBar(QStringLiteral("pasek"));
    QAction *a = pasek->addAction(QStringLiteral("Zapisz"));
    a->setStatusTip(QStringLiteral("Zapisuje projekt"));
    auto *mapa = new QLabel(QStringLiteral("mapa"), &okno);
    okno.setCentralWidget(mapa);
    KomunikatPaska komunikat(okno.statusBar(), &okno);
    okno.resize(400, 300);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QTest::mouseMove(mapa, mapa->rect().center());
    const QString uwaga = QStringLiteral("Zoom „25” jest spoza tabeli skal (10–20): użyto 20.");
    komunikat.pokaz(uwaga, czas);
    QCOMPARE(okno.statusBar()->currentMessage(), uwaga);
    QTest::qWait(czekanie);
    QWidget *przycisk = pasek->widgetForAction(a);
    QTest::mouseMove(przycisk, przycisk->rect().center());
    QTRY_COMPARE(okno.statusBar()->currentMessage(), QStringLiteral("Zapisuje projekt"));
    QTest::mouseMove(mapa, mapa->rect().center());
    QTRY_COMPARE(okno.statusBar()->currentMessage(), poPrzejsciu);
}

QTEST_MAIN(TestKomunikatPaska)
#include "tst_komunikatpaska.moc"
