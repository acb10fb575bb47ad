/*
 * Exercises the window with the list of points through its actions, its grid and its keys, and
 * checks the effect in the model behind it. A test fills the model with wstaw, shows the window,
 * triggers a command and then reads the cells, the count of points, the enabled actions or the
 * OznaczZmiany signal. Editing a manual point opens a second, modal window, so those tests queue a
 * timer callback before they give the command. Both windows are rebuilt for each test, while one
 * TDM created in main serves them all.
 */
#include "points/formpunktreczny.h"
#include "points/formpunktyem.h"
#include "points/modelpunktow.h"
#include "shell/dm.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Fixed reference point, so that coordinates worked out from azimuth and distance can be compared
// as exact texts.
KontekstPunktow wzorcowy() {
    KontekstPunktow k;
    k.odniesienie.N = {52, 0, 0.0f};
    k.odniesienie.E = {20, 0, 0.0f};
    return k;
}
} // namespace

class TestFormPunktyEM : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pustaListaIDodaj();
    void dodajZAzymutemBiezacego();
    void strzalkaWDolNaOstatnim();
    void edytujTylkoRecznyPunkt();
    void edycjaRecznegoPrzezOkno();
    void usunOstatniPunkt();
    void sortujOznaczaTylkoPrzesuniecie();
    void skrotyKlawiszowe();
    void zrzutEkranu();

private:
    // Replaces the whole list; missing trailing parts become empty cells.
    void wstaw(const QStringList &wiersze); // "azimuth/distance/kind"
    std::unique_ptr<TForm_PunktyEM> m_okno;
    // The editing tests expect m_okno to open this very instance, though nothing in the tests
    // hands it over.
    std::unique_ptr<TForm_PunktReczny> m_reczny;
    // Borrowed from m_okno and fetched again in init for each test; it is not deleted here.
    ModelPunktow *m = nullptr;
};

void TestFormPunktyEM::init() {
    m_okno = std::make_unique<TForm_PunktyEM>();
    m_reczny = std::make_unique<TForm_PunktReczny>();
    m = m_okno->punkty();
    m->ustawKontekst(wzorcowy);
    m_okno->ustawTekstWspolrzednych([] { return QStringLiteral("N 52°0'0.00\",  E 20°0'0.00\""); });
}

void TestFormPunktyEM::cleanup() {
    m_okno.reset();
    m_reczny.reset();
}

void TestFormPunktyEM::wstaw(const QStringList &wiersze) {
    m->WyczyscPunkty();
    for (int i = 0; i < wiersze.size(); ++i) {
        const QStringList c = wiersze[i].split(u'/');
        // A cleared list still has one empty row, so the first entry fills row 0 and only the
        // later ones add a row.
        const int w = i == 0 ? 0 : m->DodajWiersz();
        m->ustawTekst(w, ModelPunktow::kAzymut, c.value(0));
        m->ustawTekst(w, ModelPunktow::kDystans, c.value(1));
        m->ustawTekst(w, ModelPunktow::kTyp, c.value(2));
        // The row is recalculated once its cells are set, and numbering comes last, when all the
        // rows are complete.
        m->PrzeliczWiersz(w);
    }
    m->NumerujPunkty();
}

// An empty list is one blank row, not zero rows. Adding therefore gives row 1, with azimuth 0 and
// kind W; it has no distance, so closing the window drops it and one blank row is left again.
void TestFormPunktyEM::pustaListaIDodaj() {
    m_okno->show();
    QCOMPARE(m_okno->windowTitle(), QStringLiteral("Punkty EM  -  N 52°0'0.00\",  E 20°0'0.00\""));
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable)); // no kind, nothing to type
    QVERIFY(!m_okno->aUsun->isEnabled() && !m_okno->aSortuj->isEnabled() &&
            !m_okno->aEksport->isEnabled() && !m_okno->aEdytuj->isEnabled());
    m_okno->aDodaj->trigger();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->tekst(1, ModelPunktow::kAzymut), QStringLiteral("0"));
    QCOMPARE(m->TypPunktu(1), QStringLiteral("W"));
    QCOMPARE(m_okno->SG1->currentIndex().row(), 1);
    m_okno->done(QDialog::Accepted);
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QString());
    QCOMPARE(m->LiczbaPunktow(), 0);
}

// A new row takes over the azimuth of the current one but not its distance. Until the distance is
// known the row has no number and no coordinates, and the list counts it as a point only
// afterwards.
void TestFormPunktyEM::dodajZAzymutemBiezacego() {
    wstaw({"45/100/W"});
    m_okno->show();
    QSignalSpy zmiany(m, &ModelPunktow::OznaczZmiany);
    m_okno->aDodaj->trigger();
    QCOMPARE(m->tekst(1, ModelPunktow::kAzymut), QStringLiteral("45"));
    QCOMPARE(m->tekst(1, ModelPunktow::kDystans), QString());
    QCOMPARE(m->tekst(1, ModelPunktow::kNr), QString());
    QCOMPARE(m->tekst(1, ModelPunktow::kN), QString());
    QVERIFY(zmiany.size() > 0);

    // Type the distance into the grid, as the user does.
    const QModelIndex dystans = m->index(1, ModelPunktow::kDystans);
    m_okno->SG1->setCurrentIndex(dystans);
    m_okno->SG1->edit(dystans);
    // indexWidget gives the editor opened by edit(); without one the cast yields null and the
    // check below stops the test.
    auto *edytor = qobject_cast<QLineEdit *>(m_okno->SG1->indexWidget(dystans));
    QVERIFY(edytor);
    QTest::keyClicks(edytor, "250");
    // Typing alone leaves the text in the editor; ending the edit passes it to the model, which
    // then numbers the row and works out its coordinates.
    m_okno->SG1->zakonczEdycje();
    QCOMPARE(m->tekst(1, ModelPunktow::kDystans), QStringLiteral("250"));
    QCOMPARE(m->tekst(1, ModelPunktow::kNr), QStringLiteral("2"));
    // 250 m at azimuth 45 is about 177 m to the north, which gives the 5.69 seconds above 52°0'.
    QCOMPARE(m->TekstN(1), QStringLiteral("52°0'5.69\""));
    QCOMPARE(m->LiczbaPunktow(), 2);
    QCOMPARE(m_okno->findChild<QLabel *>("LiczbaPunktow")->text(), QStringLiteral("2"));
    QVERIFY(m_okno->aUsun->isEnabled());

    // Only a new azimuth: zero coordinates, no number.
    m_okno->aDodaj->trigger();
    m->setData(m->index(2, ModelPunktow::kAzymut), "90");
    m_okno->SG1->setCurrentIndex(m->index(2, 1));
    QCOMPARE(m->tekst(2, ModelPunktow::kNr), QString());
}

// Down on the last row adds a row. It copies the azimuth of the row it was pressed on, 30 rather
// than 10, and the cursor stays in the same column, ready for the next value.
void TestFormPunktyEM::strzalkaWDolNaOstatnim() {
    wstaw({"10/5/W", "30/7/W"});
    m_okno->show();
    m_okno->SG1->setCurrentIndex(m->index(0, 2));
    QTest::keyClick(m_okno->SG1, Qt::Key_Down);
    QCOMPARE(m->rowCount(), 2); // not the last row: an ordinary move
    QCOMPARE(m_okno->SG1->currentIndex().row(), 1);
    QTest::keyClick(m_okno->SG1, Qt::Key_Down);
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->tekst(2, ModelPunktow::kAzymut), QStringLiteral("30"));
    QCOMPARE(m->TypPunktu(2), QStringLiteral("W"));
    QCOMPARE(m_okno->SG1->currentIndex(), m->index(2, 2));
}

// The action follows the current row both ways: on for kind R, off again when the cursor returns
// to a row of kind W.
void TestFormPunktyEM::edytujTylkoRecznyPunkt() {
    wstaw({"10/5/W", "20/7/R"});
    m_okno->show();
    QVERIFY(!m_okno->aEdytuj->isEnabled());
    m_okno->SG1->setCurrentIndex(m->index(1, 3));
    QVERIFY(m_okno->aEdytuj->isEnabled());
    m_okno->SG1->setCurrentIndex(m->index(0, 3));
    QVERIFY(!m_okno->aEdytuj->isEnabled());
}

void TestFormPunktyEM::edycjaRecznegoPrzezOkno() {
    wstaw({"10/5/W", "20/7/R"});
    m_okno->show();
    m_okno->SG1->setCurrentIndex(m->index(1, 3));
    QSignalSpy zmiany(m, &ModelPunktow::OznaczZmiany);
    // Queued before the key press, because Return opens a modal dialog and keyClick does not come
    // back until the dialog is closed.
    QTimer::singleShot(0, this, [this] {
        QVERIFY(m_reczny->isVisible());
        QCOMPARE(m_reczny->AdvEdit1->text(), QStringLiteral("20"));
        m_reczny->AdvEdit1->setText("5");
        m_reczny->AdvEdit9->setText("przy maszcie");
        m_reczny->btnOK->click();
    });
    QTest::keyClick(m_okno->SG1, Qt::Key_Return);
    // Azimuth and description both changed, yet the edit is reported as a single change.
    QCOMPARE(zmiany.size(), 1);
    // The row stays where it was until the next sort.
    QCOMPARE(m->tekst(1, ModelPunktow::kAzymut), QStringLiteral("5"));
    QCOMPARE(m->tekst(1, ModelPunktow::kOpis), QStringLiteral("przy maszcie"));
    // Closing the window sorts the list, so the point with azimuth 5 moves above the one with 10,
    // from row 1 to row 0.
    m_okno->done(QDialog::Accepted);
    QCOMPARE(m->tekst(0, ModelPunktow::kOpis), QStringLiteral("przy maszcie"));

    // Cancelled: the row stays as it was.
    m_okno->show();
    m_okno->SG1->setCurrentIndex(m->index(0, 3));
    // trigger() blocks in the dialog as well, so the Esc that ends it has to be queued first.
    QTimer::singleShot(0, this, [this] {
        m_reczny->AdvEdit1->setText("99");
        QTest::keyClick(m_reczny->AdvEdit1, Qt::Key_Escape);
    });
    m_okno->aEdytuj->trigger();
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QStringLiteral("5"));
}

// Deleting the only point leaves one blank row. The actions therefore have to depend on the count
// of points, since the count of rows is still 1.
void TestFormPunktyEM::usunOstatniPunkt() {
    wstaw({"10/5/W"});
    m_okno->show();
    QVERIFY(m_okno->aUsun->isEnabled());
    m_okno->aUsun->trigger();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->LiczbaPunktow(), 0);
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QString());
    QVERIFY(!m_okno->aUsun->isEnabled() && !m_okno->aSortuj->isEnabled() &&
            !m_okno->aEksport->isEnabled());
    QCOMPARE(m_okno->findChild<QLabel *>("LiczbaPunktow")->text(), QStringLiteral("0"));
}

// Sorting reports a change only if a row really moves, so a list already in order does not mark
// the document as changed.
void TestFormPunktyEM::sortujOznaczaTylkoPrzesuniecie() {
    wstaw({"10/5/W", "20/7/W"});
    int odswiezen = 0;
    m_okno->ustawOdswiezArkusz([&odswiezen] { ++odswiezen; });
    m_okno->show();
    QSignalSpy zmiany(m, &ModelPunktow::OznaczZmiany);
    m_okno->aSortuj->trigger();
    QCOMPARE(zmiany.size(), 0);
    QCOMPARE(odswiezen, 1); // the sheet is redrawn all the same
    m->setData(m->index(0, 1), "90");
    m_okno->aSortuj->trigger();
    QCOMPARE(m->tekst(1, 1), QStringLiteral("90"));
    // One signal comes from typing 90 over 10, the second from the sort that moves this row below
    // 20.
    QCOMPARE(zmiany.size(), 2);
}

void TestFormPunktyEM::skrotyKlawiszowe() {
    wstaw({"10/5/W", "20/7/W"});
    m_okno->show();
    // The keys are sent only after the window is on the screen and the grid has the focus, as they
    // would be for a user.
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    m_okno->SG1->setFocus();
    m_okno->SG1->setCurrentIndex(m->index(0, 1));
    QTest::keyClick(m_okno->SG1, Qt::Key_Insert);
    QCOMPARE(m->rowCount(), 3);
    QTest::keyClick(m_okno->SG1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m->rowCount(), 2);
}

// Writes pictures of both windows to the folder named by ORVELLO_ZRZUTY and is skipped when that
// is unset or empty. save() returns false if the file cannot be written, for example when the
// folder does not exist, and the test then fails.
void TestFormPunktyEM::zrzutEkranu() {
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    wstaw({"0/100/W", "0/250/W", "45/120/R", "90/300/W"});
    m->ustawTekst(2, ModelPunktow::kOpis, "przy ogrodzeniu");
    m_okno->show();
    m_okno->SG1->setCurrentIndex(m->index(1, 2));
    QVERIFY(m_okno->grab().save(folder + "/punkty.png"));
    TPunkt p = m->WierszDoPunktu(2);
    // The delay lets the dialog be laid out and drawn before it is grabbed; reject then ends the
    // modal call below.
    QTimer::singleShot(100, this, [this, folder] {
        QVERIFY(m_reczny->grab().save(folder + "/punkt-reczny.png"));
        m_reczny->reject();
    });
    m_reczny->EdytujPunktReczny(p);
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The braces matter: with round brackets this line would declare a function instead of
    // creating the object.
    TDM dm{QString()};
    TestFormPunktyEM t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formpunktyem.moc"
