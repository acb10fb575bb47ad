#include "antennas/prognoza.h"
#include "antenywzorcowe.h"
#include "dmtestowy.h"
#include "measurements/limity.h"
#include "oknatestowe.h"
#include "output/rysowanie.h"
#include "output/ui/formeksportdoxls.h"
#include "points/kolumnaprognozy.h"
#include "points/kolumnyukladow.h"
#include "points/kopiowanie.h"
#include "points/modelpunktow.h"
#include "points/modelwynikow.h"
#include "points/ui/edytorpunktu.h"
#include "points/ui/eksportraportu.h"
#include "points/ui/formplansektorowy.h"
#include "points/ui/formpunktreczny.h"
#include "points/ui/formpunktyem.h"
#include "points/ui/panelwynikow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/inifile.h"
#include "testsupport.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
const QString kSzablon = QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls");

// Stands in for the manual point dialog: keeps each point it is given, puts `zmieniony` in its
// place and answers `przyjmij`, at once and without a window.
class EdytorZastepczy : public EdytorPunktuRecznego {
public:
    bool EdytujPunktReczny(TPunkt &punkt) override {
        otrzymane.append(punkt);
        punkt = zmieniony;
        return przyjmij;
    }
    QList<TPunkt> otrzymane;
    TPunkt zmieniony;
    bool przyjmij = true;
};

// Stands in for the export window: counts the showings and runs `przyPokazaniu` at each, while
// the window would be open.
class EksportZastepczy : public EksportRaportu {
public:
    int PokazEksport() override {
        ++pokazania;
        if (przyPokazaniu)
            przyPokazaniu();
        return QDialog::Rejected;
    }
    int pokazania = 0;
    std::function<void()> przyPokazaniu;
};
} // namespace

class TestFormPunktyEM : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pustaListaIDodaj();
    void dodajZAzymutemBiezacego();
    void dodajPoAzymucieSpozaZakresu();
    void strzalkaWDolNaOstatnim();
    void edytujTylkoRecznyPunkt();
    void edycjaRecznegoPrzezOkno();
    void edycjaPrzezEdytor_data();
    void edycjaPrzezEdytor();
    void usunOstatniPunkt();
    void deleteUsuwaZaznaczoneWiersze_data();
    void deleteUsuwaZaznaczoneWiersze();
    void deleteWEdytorzeNieUsuwaWiersza();
    void zakresEdycji_data();
    void zakresEdycji();
    void pisanieWPustymWierszuNowejListy();
    void eksportOtwieraOknoEksportu();
    void eksportPoUporzadkowaniu_data();
    void eksportPoUporzadkowaniu();
    void eksportPunktow_data();
    void eksportPunktow();
    void sortujOznaczaTylkoPrzesuniecie();
    void skrotyKlawiszowe();
    void aktywnaKomorkaPogrubiona();
    void tekstySieMieszcza();
    void planSektorowyJednymKrokiem();
    void planNieczytelnyNieDoOK();
    void planZAntenProjektu();
    void cofanieEdycjiIZnacznikZmian();
    void cofanieSortowaniaIUsuniecia();
    void kopiowanieWspolrzednychIWierszy();
    void kolumnyUkladow_data();
    void kolumnyUkladow();
    void kolumnyUkladowPoEdycji();
    void kolumnaPrognozy();
    void wynikiPomiarow();
    void importPomiarowZMenu();
    void zrzutEkranu();

private:
    QStringList wszystko() const;           // every cell, row by row
    void wstaw(const QStringList &wiersze); // "azimuth/distance/kind[/description]"
    QStringList kolumna(int k) const;
    // The grid's cell: the points' own columns stand in it at their numbers.
    QModelIndex naSiatce(int wiersz, int k) const { return m_okno->siatka()->index(wiersz, k); }
    QStringList nrAzymutDystansTyp() const; // "number/azimuth/distance/kind" of every row
    // What the grid shows in the grids' columns of a row, x and y of PL-1992 then of PL-2000.
    QStringList komorkiUkladow(int wiersz) const;
    // The grids' columns the grid shows: "1992" and "2000" for each system whose x and y show.
    QStringList pokazaneUklady() const;
    // The window anew, on the stand-ins of its dialogs instead of the real ones.
    void naZastepcach();
    // The window anew (naZastepcach) with the grids' columns as the settings keep them, showing
    // these rows (as wstaw takes them).
    void pokazZKolumnami(bool pl1992, bool pl2000, const QStringList &wiersze);
    // The grid's editor opened on a cell made current, as a typed key opens it.
    QLineEdit *edytorKomorki(int wiersz, int k);
    std::unique_ptr<DMTestowy> m_dm;
    // The default configuration: reference 52° N, 20° E.
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<TForm_PunktReczny> m_reczny;
    std::unique_ptr<TForm_EksportDoXLS> m_eksport;
    std::unique_ptr<EdytorZastepczy> m_edytorZ;
    std::unique_ptr<EksportZastepczy> m_eksportZ;
    std::unique_ptr<TForm_PunktyEM> m_okno;
    ModelPunktow *m = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester; // watches the list throughout
};

void TestFormPunktyEM::init() {
    m_dm = std::make_unique<DMTestowy>();
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    m_reczny = std::make_unique<TForm_PunktReczny>(*m_dok, *m_dm);
    m_eksport = std::make_unique<TForm_EksportDoXLS>(*m_dok, *m_konf, kSzablon, *m_dm);
    m_edytorZ = std::make_unique<EdytorZastepczy>();
    m_eksportZ = std::make_unique<EksportZastepczy>();
    m_okno = std::make_unique<TForm_PunktyEM>(*m_dok, *m_reczny, *m_eksport, *m_konf);
    m = m_okno->punkty();
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m, &m_dok->Punkty()); // the window shows the document's one list
}

void TestFormPunktyEM::cleanup() {
    m_tester.reset();
    m_okno.reset();
    m_eksportZ.reset();
    m_edytorZ.reset();
    m_eksport.reset();
    m_reczny.reset();
    m_dok.reset();
    m_konf.reset();
    m_dm.reset();
}

void TestFormPunktyEM::wstaw(const QStringList &wiersze) {
    m->WyczyscPunkty();
    for (int i = 0; i < wiersze.size(); ++i) {
        const QStringList c = wiersze[i].split(u'/');
        const int w = i == 0 ? 0 : m->DodajWiersz();
        m->ustawTekst(w, ModelPunktow::kAzymut, c.value(0));
        m->ustawTekst(w, ModelPunktow::kDystans, c.value(1));
        m->ustawTekst(w, ModelPunktow::kTyp, c.value(2));
        m->ustawTekst(w, ModelPunktow::kOpis, c.value(3));
        m->PrzeliczWiersz(w);
    }
    m->NumerujPunkty();
    // As a project opened from a file leaves it: unchanged, with no steps to undo.
    m->Cofanie().clear();
    m_dok->UstawZmiany(false);
}

void TestFormPunktyEM::naZastepcach() {
    m_okno.reset();
    m_okno = std::make_unique<TForm_PunktyEM>(*m_dok, *m_edytorZ, *m_eksportZ, *m_konf);
}

QStringList TestFormPunktyEM::nrAzymutDystansTyp() const {
    QStringList wynik;
    for (int w = 0; w < m->rowCount(); ++w)
        wynik << QStringList{m->tekst(w, ModelPunktow::kNr), m->tekst(w, ModelPunktow::kAzymut),
                             m->tekst(w, ModelPunktow::kDystans), m->TypPunktu(w)}
                     .join(u'/');
    return wynik;
}

void TestFormPunktyEM::pokazZKolumnami(bool pl1992, bool pl2000, const QStringList &wiersze) {
    m_konf->Opcje.KolumnyPL1992 = pl1992;
    m_konf->Opcje.KolumnyPL2000 = pl2000;
    naZastepcach();
    wstaw(wiersze);
    m_okno->show();
}

QLineEdit *TestFormPunktyEM::edytorKomorki(int wiersz, int k) {
    const QModelIndex i = naSiatce(wiersz, k);
    m_okno->SG1->setCurrentIndex(i);
    m_okno->SG1->edit(i);
    return qobject_cast<QLineEdit *>(m_okno->SG1->indexWidget(i));
}

QStringList TestFormPunktyEM::komorkiUkladow(int wiersz) const {
    QStringList t;
    for (int k = KolumnyUkladow::kX1992; k < KolumnyUkladow::LiczbaKolumn; ++k)
        t << m_okno->SG1->model()->data(naSiatce(wiersz, k)).toString();
    return t;
}

QStringList TestFormPunktyEM::pokazaneUklady() const {
    QStringList t;
    for (const auto &[x, nazwa] : {std::pair{int(KolumnyUkladow::kX1992), "1992"},
                                   std::pair{int(KolumnyUkladow::kX2000), "2000"}}) {
        const bool xWidac = !m_okno->SG1->isColumnHidden(x);
        if (xWidac != !m_okno->SG1->isColumnHidden(x + 1))
            return {QStringLiteral("x and y apart")};
        if (xWidac)
            t << QString::fromLatin1(nazwa);
    }
    return t;
}

QStringList TestFormPunktyEM::kolumna(int k) const {
    QStringList wynik;
    for (int w = 0; w < m->rowCount(); ++w)
        wynik << m->tekst(w, k);
    return wynik;
}

void TestFormPunktyEM::pustaListaIDodaj() {
    m_okno->show();
    QCOMPARE(m_okno->windowTitle(), QStringLiteral("Punkty EM  -  N 52°0'0.00\",  E 20°0'0.00\""));
    // No kind yet: typed into, the row becomes a computed point.
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // On a list without points there is nothing to delete, sort, export or edit, so these actions
    // are off.
    QVERIFY(!m_okno->aUsun->isEnabled() && !m_okno->aSortuj->isEnabled() &&
            !m_okno->aEksport->isEnabled() && !m_okno->aEdytuj->isEnabled());
    m_okno->aDodaj->trigger();
    QCOMPARE(m->rowCount(), 2);
    // The current row has no azimuth to take over, so the new one starts at 0.
    QCOMPARE(m->tekst(1, ModelPunktow::kAzymut), QStringLiteral("0"));
    QCOMPARE(m->TypPunktu(1), QStringLiteral("W"));
    QCOMPARE(m_okno->SG1->currentIndex().row(), 1);
    // Closing the window removes incomplete rows. Both rows here lack a distance, yet one empty
    // row remains, so the grid keeps a place to type.
    m_okno->done(QDialog::Accepted);
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QString());
    QCOMPARE(m->LiczbaPunktow(), 0);
}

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
    const QModelIndex dystans = naSiatce(1, ModelPunktow::kDystans);
    m_okno->SG1->setCurrentIndex(dystans);
    m_okno->SG1->edit(dystans);
    auto *edytor = qobject_cast<QLineEdit *>(m_okno->SG1->indexWidget(dystans));
    QVERIFY(edytor);
    QTest::keyClicks(edytor, "250");
    m_okno->SG1->zakonczEdycje();
    QCOMPARE(m->tekst(1, ModelPunktow::kDystans), QStringLiteral("250"));
    QCOMPARE(m->tekst(1, ModelPunktow::kNr), QStringLiteral("2"));
    QCOMPARE(m->TekstN(1), QStringLiteral("52°0'5.69\""));
    QCOMPARE(m->LiczbaPunktow(), 2);
    QCOMPARE(m_okno->findChild<QLabel *>("LiczbaPunktow")->text(), QStringLiteral("2"));
    QVERIFY(m_okno->aUsun->isEnabled());

    // Only a new azimuth: zero coordinates, no number.
    m_okno->aDodaj->trigger();
    m->setData(m->index(2, ModelPunktow::kAzymut), "90");
    m_okno->SG1->setCurrentIndex(naSiatce(2, 1));
    QCOMPARE(m->tekst(2, ModelPunktow::kNr), QString());
}

// A file may hold an azimuth the grid would refuse: the row added from it starts at 0.
void TestFormPunktyEM::dodajPoAzymucieSpozaZakresu() {
    // wstaw uses ustawTekst, the way past the grid's editors, to stand for such a file.
    wstaw({"400/100/W"});
    m_okno->show();
    m_okno->aDodaj->trigger();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->tekst(1, ModelPunktow::kAzymut), QStringLiteral("0"));
    QCOMPARE(m->TypPunktu(1), QStringLiteral("W"));
}

void TestFormPunktyEM::strzalkaWDolNaOstatnim() {
    wstaw({"10/5/W", "30/7/W"});
    m_okno->show();
    m_okno->SG1->setCurrentIndex(naSiatce(0, 2));
    QTest::keyClick(m_okno->SG1, Qt::Key_Down);
    QCOMPARE(m->rowCount(), 2); // not the last row: an ordinary move
    QCOMPARE(m_okno->SG1->currentIndex().row(), 1);
    QTest::keyClick(m_okno->SG1, Qt::Key_Down);
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->tekst(2, ModelPunktow::kAzymut), QStringLiteral("30"));
    QCOMPARE(m->TypPunktu(2), QStringLiteral("W"));
    QCOMPARE(m_okno->SG1->currentIndex(), naSiatce(2, 2));
}

void TestFormPunktyEM::edytujTylkoRecznyPunkt() {
    wstaw({"10/5/W", "20/7/R"});
    m_okno->show();
    QVERIFY(!m_okno->aEdytuj->isEnabled());
    m_okno->SG1->setCurrentIndex(naSiatce(1, 3));
    QVERIFY(m_okno->aEdytuj->isEnabled());
    m_okno->SG1->setCurrentIndex(naSiatce(0, 3));
    QVERIFY(!m_okno->aEdytuj->isEnabled());
}

void TestFormPunktyEM::edycjaRecznegoPrzezOkno() {
    wstaw({"10/5/W", "20/7/R"});
    m_okno->show();
    m_okno->SG1->setCurrentIndex(naSiatce(1, 3));
    QSignalSpy zmiany(m_dok.get(), &Dokument::zmianyZmienione);
    ZamykaczModalny edycja([this](QWidget *okno) -> QString {
        WYMAGAJ(okno == m_reczny.get());
        WYMAGAJ(m_reczny->AdvEdit1->text() == QStringLiteral("20"));
        m_reczny->AdvEdit1->setText("5");
        m_reczny->AdvEdit9->setText("przy maszcie");
        m_reczny->btnOK->click();
        return {};
    });
    QTest::keyClick(m_okno->SG1, Qt::Key_Return);
    QVERIFY2(edycja.ok(), edycja.blad());
    QCOMPARE(zmiany.size(), 1);
    QVERIFY(m_dok->Zmiany());
    // The row stays where it was until the next sort.
    QCOMPARE(m->tekst(1, ModelPunktow::kAzymut), QStringLiteral("5"));
    QCOMPARE(m->tekst(1, ModelPunktow::kOpis), QStringLiteral("przy maszcie"));
    m_okno->done(QDialog::Accepted);
    QCOMPARE(m->tekst(0, ModelPunktow::kOpis), QStringLiteral("przy maszcie"));

    // Cancelled: the row stays as it was.
    m_okno->show();
    m_okno->SG1->setCurrentIndex(naSiatce(0, 3));
    ZamykaczModalny anulowanie([this](QWidget *) -> QString {
        m_reczny->AdvEdit1->setText("99");
        QTest::keyClick(m_reczny->AdvEdit1, Qt::Key_Escape);
        return {};
    });
    m_okno->aEdytuj->trigger();
    QVERIFY2(anulowanie.ok(), anulowanie.blad());
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QStringLiteral("5"));
}

void TestFormPunktyEM::edycjaPrzezEdytor_data() {
    QTest::addColumn<QString>("wyzwalacz"); // "Edytuj", "Enter" or a double click
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<bool>("przyjmij"); // the editor's answer
    QTest::newRow("Edytuj, accepted") << "Edytuj" << 1 << true;
    QTest::newRow("Edytuj, cancelled") << "Edytuj" << 1 << false;
    QTest::newRow("Enter, accepted") << "Enter" << 1 << true;
    QTest::newRow("Enter, cancelled") << "Enter" << 1 << false;
    QTest::newRow("double click, accepted") << "dwuklik" << 1 << true;
    QTest::newRow("Enter on a computed row") << "Enter" << 0 << true;
    QTest::newRow("double click on a computed row") << "dwuklik" << 2 << true;
}

// The editor gets the point of the row it was asked for, and only a manual one; an accepted
// edit is written back into that row as one undo step, a cancelled one leaves everything as it
// was, even when the editor changed the point it was handed.
void TestFormPunktyEM::edycjaPrzezEdytor() {
    QFETCH(QString, wyzwalacz);
    QFETCH(int, wiersz);
    QFETCH(bool, przyjmij);
    naZastepcach();
    wstaw({"10/5/W", "20/7/R/brama", "30/9/W"});
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    const QStringList przed = wszystko();
    const TPunkt punkt = m->WierszDoPunktu(wiersz);
    const bool reczny = punkt.Typ == u"R";
    TPunkt zmieniony;
    zmieniony.Azymut = 200;
    zmieniony.Dystans = 350;
    zmieniony.N = {52, 1, 12.5f};
    zmieniony.E = {19, 59, 7.25f};
    zmieniony.Opis = QStringLiteral("przy maszcie");
    zmieniony.Typ = QStringLiteral("R");
    m_edytorZ->zmieniony = zmieniony;
    m_edytorZ->przyjmij = przyjmij;

    const QModelIndex komorka = naSiatce(wiersz, ModelPunktow::kOpis);
    m_okno->SG1->setCurrentIndex(komorka);
    if (wyzwalacz == u"Edytuj")
        m_okno->aEdytuj->trigger();
    else if (wyzwalacz == u"Enter")
        QTest::keyClick(m_okno->SG1, Qt::Key_Return);
    else {
        // The press the view takes the double click's cell from, then the double click.
        const QPoint miejsce = m_okno->SG1->visualRect(komorka).center();
        QTest::mouseClick(m_okno->SG1->viewport(), Qt::LeftButton, {}, miejsce);
        QTest::mouseDClick(m_okno->SG1->viewport(), Qt::LeftButton, {}, miejsce);
    }

    QCOMPARE(m_edytorZ->otrzymane.size(), reczny ? 1 : 0);
    if (!reczny || !przyjmij) {
        if (reczny)
            QCOMPARE(m_edytorZ->otrzymane[0], punkt);
        QCOMPARE(wszystko(), przed);
        QCOMPARE(m->Cofanie().count(), 0);
        QVERIFY(!m_dok->Zmiany());
        return;
    }
    QCOMPARE(m_edytorZ->otrzymane[0], punkt);
    QCOMPARE(m->WierszDoPunktu(wiersz), zmieniony);
    // The other rows are untouched, and the edited one stays where it was until the next sort.
    for (int w = 0; w < m->rowCount(); ++w)
        if (w != wiersz)
            QCOMPARE(wszystko()[w], przed[w]);
    QCOMPARE(m->tekst(wiersz, ModelPunktow::kNr), przed[wiersz].split(u'|')[ModelPunktow::kNr]);
    QCOMPARE(m->Cofanie().count(), 1);
    QCOMPARE(m_okno->aCofnij->text(), QStringLiteral("Cofnij edytowanie punktu"));
    QVERIFY(m_dok->Zmiany());
    m_okno->aCofnij->trigger();
    QCOMPARE(wszystko(), przed);
    QVERIFY(!m_dok->Zmiany());
}

void TestFormPunktyEM::usunOstatniPunkt() {
    wstaw({"10/5/W"});
    m_okno->show();
    QVERIFY(m_okno->aUsun->isEnabled());
    // Deleting the only point leaves an empty row and not an empty grid. The actions and the count
    // on screen have to treat that row as no point.
    m_okno->aUsun->trigger();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->LiczbaPunktow(), 0);
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QString());
    QVERIFY(!m_okno->aUsun->isEnabled() && !m_okno->aSortuj->isEnabled() &&
            !m_okno->aEksport->isEnabled());
    QCOMPARE(m_okno->findChild<QLabel *>("LiczbaPunktow")->text(), QStringLiteral("0"));
}

// QPoint holds the column as x and the row as y. Cells of one row count once, so three selected
// cells in row 3 remove one row. Deleting all four leaves the single empty row.
void TestFormPunktyEM::deleteUsuwaZaznaczoneWiersze_data() {
    QTest::addColumn<QList<QPoint>>("komorki"); // (column, row) of the selected cells
    QTest::addColumn<QStringList>("zostaja");   // azimuths left
    QTest::newRow("the current cell's row")
        << QList<QPoint>{{2, 1}} << QStringList{"10", "30", "40"};
    QTest::newRow("cells in two rows") << QList<QPoint>{{1, 0}, {5, 2}} << QStringList{"20", "40"};
    QTest::newRow("several cells of one row")
        << QList<QPoint>{{1, 3}, {2, 3}, {12, 3}} << QStringList{"10", "20", "30"};
    QTest::newRow("every row: one empty row stays")
        << QList<QPoint>{{1, 0}, {1, 1}, {1, 2}, {1, 3}} << QStringList{""};
}

// Delete in the grid removes the rows of the selected cells, with no question; the document is
// then changed.
void TestFormPunktyEM::deleteUsuwaZaznaczoneWiersze() {
    QFETCH(QList<QPoint>, komorki);
    wstaw({"10/5/W", "20/7/R", "30/9/W", "40/11/W"});
    m_okno->show();
    m_dok->UstawZmiany(false);
    m_okno->SG1->setCurrentIndex(naSiatce(komorki[0].y(), komorki[0].x()));
    for (const QPoint &k : komorki)
        m_okno->SG1->selectionModel()->select(naSiatce(k.y(), k.x()), QItemSelectionModel::Select);
    QTest::keyClick(m_okno->SG1, Qt::Key_Delete);
    QTEST(kolumna(ModelPunktow::kAzymut), "zostaja");
    QVERIFY(m_dok->Zmiany());
    QVERIFY(m_dm->komunikaty.isEmpty());
    const int punkty = kolumna(ModelPunktow::kAzymut).count(QString()) == 0 ? m->rowCount() : 0;
    QCOMPARE(m->LiczbaPunktow(), punkty);
    QCOMPARE(m_okno->aUsun->isEnabled(), punkty != 0);
}

// In an open cell editor Delete deletes a character, not the row.
void TestFormPunktyEM::deleteWEdytorzeNieUsuwaWiersza() {
    wstaw({"10/5/W", "20/7/W"});
    m_okno->show();
    const QModelIndex dystans = naSiatce(0, ModelPunktow::kDystans);
    m_okno->SG1->setCurrentIndex(dystans);
    m_okno->SG1->edit(dystans);
    auto *edytor = qobject_cast<QLineEdit *>(m_okno->SG1->indexWidget(dystans));
    QVERIFY(edytor);
    edytor->setCursorPosition(0);
    QTest::keyClick(edytor, Qt::Key_Delete);
    m_okno->SG1->zakonczEdycje();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->tekst(0, ModelPunktow::kDystans), QString());
}

// Both limits belong to the range: 0 and 100000 for the distance and 360 for the azimuth are
// taken. The reason must name the column, the range and the text that was typed.
void TestFormPunktyEM::zakresEdycji_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("wpisany");
    QTest::addColumn<QString>("powod"); // in the status bar; empty when the value is taken
    const int a = ModelPunktow::kAzymut;
    const int d = ModelPunktow::kDystans;
    QTest::newRow("azimuth 400") << a << "400"
                                 << "Azymut musi być liczbą całkowitą od 0 do 360° (wpisano: 400).";
    QTest::newRow("azimuth 360") << a << "360"
                                 << "";
    QTest::newRow("distance -5") << d << "-5"
                                 << "Dystans musi być liczbą całkowitą od 0 do 100000 m "
                                    "(wpisano: -5).";
    QTest::newRow("distance 999999999")
        << d << "999999999"
        << "Dystans musi być liczbą całkowitą od 0 do 100000 m (wpisano: 999999999).";
    QTest::newRow("distance 100000") << d << "100000"
                                     << "";
    QTest::newRow("distance 0") << d << "0"
                                << "";
}

// An azimuth or distance typed out of range is refused with its reason in the status bar: the
// cell keeps its value and the point its coordinates. The next accepted edit clears the reason.
void TestFormPunktyEM::zakresEdycji() {
    QFETCH(int, kolumna);
    QFETCH(QString, wpisany);
    QFETCH(QString, powod);
    wstaw({"45/100/W"});
    m_okno->show();
    const QString staraN = m->TekstN(0);
    auto wpisz = [this](const QModelIndex &i, const QString &tekst) {
        m_okno->SG1->setCurrentIndex(i);
        m_okno->SG1->edit(i);
        auto *edytor = qobject_cast<QLineEdit *>(m_okno->SG1->indexWidget(i));
        if (!edytor)
            return false;
        edytor->clear();
        QTest::keyClicks(edytor, tekst);
        QTest::keyClick(edytor, Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its value over queued
        return true;
    };
    const QModelIndex komorka = naSiatce(0, kolumna);
    const QString stary = m->tekst(0, kolumna);
    QVERIFY(wpisz(komorka, wpisany));
    auto *uwaga = m_okno->findChild<QLabel *>("Uwaga");
    QVERIFY(uwaga);
    QCOMPARE(uwaga->text(), powod);
    QCOMPARE(m->tekst(0, kolumna), powod.isEmpty() ? wpisany : stary);
    if (!powod.isEmpty()) {
        QCOMPARE(m->TekstN(0), staraN);
        QVERIFY(uwaga->isVisible());
        QTRY_COMPARE(tekstyUciete(m_okno.get()), QString());
        QVERIFY(wpisz(komorka, "90"));
        QCOMPARE(m->tekst(0, kolumna), QStringLiteral("90"));
        QCOMPARE(uwaga->text(), QString());
    }
}

// A new list: the window opens on its empty row, which takes typing at once and becomes a
// computed point.
void TestFormPunktyEM::pisanieWPustymWierszuNowejListy() {
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
    // Keys go where the user's would: to the widget with the focus.
    auto pisz = [](const QString &tekst) {
        for (const QChar z : tekst) {
            if (!QApplication::focusWidget())
                return false;
            QTest::keyClick(QApplication::focusWidget(), z.toLatin1());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its value over queued
        return true;
    };
    QCOMPARE(QApplication::focusWidget(), m_okno->SG1);
    QCOMPARE(m_okno->SG1->currentIndex(), naSiatce(0, ModelPunktow::kAzymut));
    QVERIFY(pisz("45"));
    QCOMPARE(m->tekst(0, ModelPunktow::kAzymut), QStringLiteral("45"));
    QCOMPARE(m->TypPunktu(0), QStringLiteral("W"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(pisz("250"));
    QCOMPARE(m->tekst(0, ModelPunktow::kDystans), QStringLiteral("250"));
    QCOMPARE(m->tekst(0, ModelPunktow::kNr), QStringLiteral("1"));
    QCOMPARE(m->LiczbaPunktow(), 1);
    QVERIFY(m_dok->Zmiany());
}

// "Eksport" cleans the list and opens the export window it was given, on the cleaned list.
void TestFormPunktyEM::eksportOtwieraOknoEksportu() {
    // Given in descending order and followed by an unfinished row, so the list has something to
    // clean.
    wstaw({"90/300/R", "45/200/W"});
    m->DodajWiersz(); // an incomplete row, removed first
    m_okno->show();
    // Remembers the dialog that really opened, to be compared with m_eksport after the modal call.
    QDialog *otwarte = nullptr;
    ZamykaczModalny z([&](QWidget *okno) -> QString {
        otwarte = qobject_cast<QDialog *>(okno);
        WYMAGAJ(otwarte);
        otwarte->reject();
        return {};
    });
    m_okno->aEksport->trigger();
    QVERIFY2(z.ok(), z.blad());
    QCOMPARE(otwarte, m_eksport.get());
    QCOMPARE(otwarte->objectName(), QStringLiteral("Form_EksportDoXLS"));
    QCOMPARE(m->rowCount(), 2);
    // The report must have been counted on the cleaned list: two points, without the incomplete
    // row.
    QCOMPARE(m_eksport->raport().LiczbaEksportowanych, 2);
    QVERIFY(m_dm->komunikaty.isEmpty());
}

void TestFormPunktyEM::eksportPoUporzadkowaniu_data() {
    QTest::addColumn<QString>("akcja");     // the tool button's or the menu's
    QTest::addColumn<QString>("wpisany");   // typed into the first azimuth cell, left open; or none
    QTest::addColumn<QStringList>("lista"); // "number/azimuth/distance/kind" as the export sees it
    QTest::newRow("tool button") << "aEksport"
                                 << "" << QStringList{"1/90/300/R", "2/180/100/W", "3/270/200/W"};
    QTest::newRow("menu") << "aEksport_xls"
                          << "" << QStringList{"1/90/300/R", "2/180/100/W", "3/270/200/W"};
    QTest::newRow("a cell edit still open")
        << "aEksport"
        << "10" << QStringList{"1/10/200/W", "2/90/300/R", "3/180/100/W"};
}

// "Eksport" takes an open cell edit, removes the incomplete rows, sorts and numbers the list in
// one undo step, and only then asks for the report, once.
void TestFormPunktyEM::eksportPoUporzadkowaniu() {
    QFETCH(QString, akcja);
    QFETCH(QString, wpisany);
    QFETCH(QStringList, lista);
    naZastepcach();
    wstaw({"90/300/R", "45/200/W", "180/100/W"});
    m_okno->show();
    // After the tidying of the showing: out of order, misnumbered and with incomplete rows.
    QVERIFY(m->setData(m->index(0, ModelPunktow::kAzymut), QStringLiteral("270")));
    m->PrzeliczWiersz(0);
    QVERIFY(m->setData(m->index(m->DodajWiersz(), ModelPunktow::kAzymut), QStringLiteral("120")));
    m->DodajWiersz();
    QCOMPARE(nrAzymutDystansTyp(),
             (QStringList{"2/270/200/W", "1/90/300/R", "3/180/100/W", "/120//", "///"}));
    if (!wpisany.isEmpty()) {
        const QModelIndex azymut = naSiatce(0, ModelPunktow::kAzymut);
        m_okno->SG1->setCurrentIndex(azymut);
        m_okno->SG1->edit(azymut);
        auto *edytor = qobject_cast<QLineEdit *>(m_okno->SG1->indexWidget(azymut));
        QVERIFY(edytor);
        edytor->clear();
        QTest::keyClicks(edytor, wpisany);
    }
    QStringList widziana;
    m_eksportZ->przyPokazaniu = [&] { widziana = nrAzymutDystansTyp(); };
    QAction *a = m_okno->findChild<QAction *>(akcja);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(m_eksportZ->pokazania, 1);
    QCOMPARE(widziana, lista);
    QCOMPARE(nrAzymutDystansTyp(), lista);
    QCOMPARE(m_okno->aCofnij->text(), QStringLiteral("Cofnij porządkowanie listy"));
    QVERIFY(m_okno->aEksport->isEnabled());
}

// The extension in the name picked decides the format: the csv action with p.geojson writes
// GeoJSON. The two failing rows expect a part of the message, one for a missing cropped sheet and
// one for a missing folder.
void TestFormPunktyEM::eksportPunktow_data() {
    QTest::addColumn<QString>("akcja");
    QTest::addColumn<QString>("plik"); // the name picked, in the test folder
    QTest::addColumn<QString>("blad"); // a part of the message; empty: written
    QTest::newRow("gpx") << "aEksport_gpx"
                         << "p.gpx"
                         << "";
    QTest::newRow("csv, then a name of another format") << "aEksport_csv"
                                                        << "p.geojson"
                                                        << "";
    QTest::newRow("kmz without a cropped sheet") << "aEksport_kmz"
                                                 << "p.kmz"
                                                 << "przycięty";
    QTest::newRow("folder missing") << "aEksport_kml"
                                    << "brak/p.kml"
                                    << "folder nie istnieje";
}

// The menu "Eksport" writes the cleaned list to the file the dialog gives, or says why not, and
// keeps the report's "Eksport" beside it.
void TestFormPunktyEM::eksportPunktow() {
    QFETCH(QString, akcja);
    QFETCH(QString, plik);
    QFETCH(QString, blad);
    wstaw({"90/300/R", "45/200/W"});
    m->DodajWiersz(); // an incomplete row, removed first
    m_okno->show();
    // The toolbar shows the action as a tool button. Its drop-down must be the same menu object
    // the window offers as mEksport, not a second one.
    auto *przycisk = qobject_cast<QToolButton *>(
        m_okno->findChild<QToolBar *>()->widgetForAction(m_okno->aEksport));
    QVERIFY(przycisk);
    QCOMPARE(przycisk->menu(), m_okno->mEksport);
    QCOMPARE(m_okno->mEksport->title(), QStringLiteral("Eksport"));
    QAction *a = m_okno->findChild<QAction *>(akcja);
    QVERIFY(a);
    QVERIFY(!a->isEnabled()); // no file dialog service given yet
    // Default markers describe no cropped sheet, which the kmz row depends on. The other formats
    // must work without one.
    const ZnacznikiArkusza znaczniki;
    m_okno->ustawEksportPunktow(*m_dm, znaczniki);
    QVERIFY(a->isEnabled());

    // The folder and what was written in it are removed at the end of the test.
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(plik);
    // The stub answers the file question with this path during trigger, so it has to be set first.
    m_dm->pliki = {sciezka};
    QSignalSpy zapisano(m_dm.get(), &TDM::zapisano);
    a->trigger();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m_dm->pytaniaOPlik.size(), 1);
    const ZapytanieOPlik &z = m_dm->pytaniaOPlik[0];
    QVERIFY(z.zapis);
    // The part after the underscore is the extension: "aEksport_gpx" gives "gpx". Renaming an
    // action would therefore break the checks below.
    const QString rozszerzenie = akcja.section(u'_', 1);
    QCOMPARE(z.rozszerzenie, rozszerzenie);
    QCOMPARE(z.proponowany, QStringLiteral("Nowy_Export.") + rozszerzenie);
    QVERIFY2(z.filtr.startsWith(QStringLiteral("Pliki ")) &&
                 z.filtr.contains(QStringLiteral("(*.") + rozszerzenie + u')'),
             qPrintable(z.filtr));
    if (blad.isEmpty()) {
        QVERIFY2(m_dm->komunikaty.isEmpty(), qPrintable(m_dm->komunikaty.value(0).tresc));
        QCOMPARE(zapisano.size(), 1);
        // The signal's first argument has to end with the path in the platform's own separators.
        QVERIFY(zapisano[0][0].toString().endsWith(QDir::toNativeSeparators(sciezka)));
        const QByteArray tresc = czytajPlik(sciezka);
        // The two points, the incomplete row left out, in the format of the name picked.
        const char *numer = plik.endsWith(QLatin1String(".geojson")) ? "\"nr\": %1" : "<name>P%1<";
        // Numbers 1 and 2 must occur once each and number 3 not at all, which shows that the
        // incomplete row was neither numbered nor written.
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(tresc.count(QByteArray(numer).replace("%1", QByteArray::number(k))),
                     k < 3 ? 1 : 0);
    } else {
        // A failure gives one error message, no signal of a saved file, and no file left behind.
        QCOMPARE(m_dm->komunikaty.size(), 1);
        QCOMPARE(m_dm->komunikaty[0].ikona, int(TDM::IkonaBlad));
        QVERIFY2(m_dm->komunikaty[0].tresc.contains(blad), qPrintable(m_dm->komunikaty[0].tresc));
        QCOMPARE(zapisano.size(), 0);
        QVERIFY(!QFileInfo::exists(sciezka));
    }
}

// Sorting a list already in order moves nothing, so it must not mark the document as changed,
// though the sheet is still asked to redraw.
void TestFormPunktyEM::sortujOznaczaTylkoPrzesuniecie() {
    wstaw({"10/5/W", "20/7/W"});
    QSignalSpy odswiezenia(m_okno.get(), &TForm_PunktyEM::odswiezArkusz);
    m_okno->show();
    QSignalSpy zmiany(m, &ModelPunktow::OznaczZmiany);
    m_okno->aSortuj->trigger();
    QCOMPARE(zmiany.size(), 0);
    QCOMPARE(odswiezenia.size(), 1); // the sheet is redrawn all the same
    m->setData(m->index(0, 1), "90");
    m_okno->aSortuj->trigger();
    QCOMPARE(m->tekst(1, 1), QStringLiteral("90"));
    // One signal for the edited azimuth and one for the sort, which this time moves 90 behind 20.
    QCOMPARE(zmiany.size(), 2);
}

void TestFormPunktyEM::skrotyKlawiszowe() {
    wstaw({"10/5/W", "20/7/W"});
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    m_okno->SG1->setFocus();
    m_okno->SG1->setCurrentIndex(naSiatce(0, 1));
    QTest::keyClick(m_okno->SG1, Qt::Key_Insert);
    QCOMPARE(m->rowCount(), 3);
    QTest::keyClick(m_okno->SG1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m->rowCount(), 2);
}

// The active cell is drawn bold: its size hint is wider than the same text in another cell.
void TestFormPunktyEM::aktywnaKomorkaPogrubiona() {
    wstaw({"100/100/W", "100/100/W"});
    m_okno->show();
    QAbstractItemDelegate *d = m_okno->SG1->itemDelegate();
    QStyleOptionViewItem opcje;
    opcje.initFrom(m_okno->SG1);
    m_okno->SG1->setCurrentIndex(naSiatce(0, ModelPunktow::kAzymut));
    const int aktywna = d->sizeHint(opcje, naSiatce(0, ModelPunktow::kAzymut)).width();
    const int zwykla = d->sizeHint(opcje, naSiatce(1, ModelPunktow::kAzymut)).width();
    QVERIFY2(aktywna > zwykla, qPrintable(QStringLiteral("%1 <= %2").arg(aktywna).arg(zwykla)));
}

void TestFormPunktyEM::tekstySieMieszcza() {
    wstaw({"0/100/W", "45/120/R"});
    m_okno->show();
    // The check needs the sizes the widgets have once the window is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    QCOMPARE(tekstyUciete(m_okno.get()), QString());
}

// The tab "Wyniki pomiarów": values typed with the keyboard go into the point's results in the
// stored form, the first one brings the usual frequency, the verdict follows; a value the field
// cannot hold is refused with its reason; undo takes a value back; the flag is a check box.
void TestFormPunktyEM::wynikiPomiarow() {
    m_konf->Limity = TabelaLimitow::Wczytaj(QStringLiteral(ORVELLO_ZRODLA "/Pliki/LimityPEM.csv"));
    m_konf->Opcje.CzestotliwoscPomiaru = QStringLiteral("800");
    naZastepcach();
    wstaw({"0/100/W", "90/200/W"});
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    auto *zakladki = m_okno->findChild<QTabWidget *>(QStringLiteral("zakladki"));
    QVERIFY(zakladki);
    zakladki->setCurrentWidget(m_okno->wyniki());
    SiatkaPunktow *sg2 = m_okno->wyniki()->siatka();
    QAbstractItemModel *wyniki = sg2->model();
    QAbstractItemModelTester tester(wyniki, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto wpisz = [&](int wiersz, WynikPomiaru::Pole pole, const QString &tekst) {
        sg2->setFocus();
        sg2->setCurrentIndex(wyniki->index(wiersz, ModelWynikow::KolumnaPola(pole)));
        QTest::keyClick(sg2, Qt::Key_F2);
        QWidget *edytor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(edytor));
        QTest::keyClick(edytor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edytor, tekst);
        QTest::keyClick(edytor, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QTRY_VERIFY(!sg2->indexWidget(sg2->currentIndex()));
    };
    const auto komorka = [&](int wiersz, int k) {
        return wyniki->index(wiersz, k).data().toString();
    };
    auto *uwaga = m_okno->wyniki()->findChild<QLabel *>(QStringLiteral("UwagaWynikow"));
    auto *wniosek = m_okno->wyniki()->findChild<QLabel *>(QStringLiteral("lblWniosek"));

    wpisz(0, WynikPomiaru::pE, QStringLiteral("3,20"));
    QCOMPARE(m->Wynik(0).E, QStringLiteral("3.20"));
    QCOMPARE(m->Wynik(0).Czestotliwosc, QStringLiteral("800"));
    QCOMPARE(komorka(0, ModelWynikow::kOcena), QStringLiteral("brak danych"));
    QVERIFY(m_dok->Zmiany());
    wpisz(0, WynikPomiaru::pU, QStringLiteral("40"));
    wpisz(0, WynikPomiaru::pK, QStringLiteral("1,05"));
    QCOMPARE(komorka(0, ModelWynikow::kWynik), QStringLiteral("4.704"));
    QCOMPARE(komorka(0, ModelWynikow::kLimit), QStringLiteral("38.89"));
    QCOMPARE(komorka(0, ModelWynikow::kStosunek), QStringLiteral("0.12096"));
    QCOMPARE(komorka(0, ModelWynikow::kOcena), QStringLiteral("dotrzymany"));
    QTRY_VERIFY(wniosek->text().contains(QLatin1String("brak danych do oceny w punkcie nr 2")));

    wpisz(0, WynikPomiaru::pE, QStringLiteral("2000000"));
    QCOMPARE(m->Wynik(0).E, QStringLiteral("3.20"));
    QVERIFY2(uwaga->text().contains(QLatin1String("poza zakresem")), qPrintable(uwaga->text()));

    QTest::keyClick(sg2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m->Wynik(0).K, QString());
    QCOMPARE(komorka(0, ModelWynikow::kOcena), QStringLiteral("brak danych"));

    // The second point below the sensitivity: Space on its check box.
    sg2->setCurrentIndex(
        wyniki->index(1, ModelWynikow::KolumnaPola(WynikPomiaru::pPonizejCzulosci)));
    QTest::keyClick(sg2, Qt::Key_Space);
    QVERIFY(m->Wynik(1).PonizejCzulosci);
    QCOMPARE(m->Wynik(1).Czestotliwosc, QStringLiteral("800"));
    QCOMPARE(komorka(1, ModelWynikow::kOcena), QStringLiteral("poniżej czułości"));
    QCOMPARE(komorka(1, ModelWynikow::kWynik), QString());
    // The point numbers and their rows are the points tab's, read-only here.
    QCOMPARE(komorka(1, ModelWynikow::kAzymut), QStringLiteral("90"));
    QVERIFY(!(wyniki->flags(wyniki->index(1, ModelWynikow::kAzymut)) & Qt::ItemIsEditable));
    // A picture to look at: ORVELLO_ZRZUTY names the folder.
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (!folder.isEmpty()) {
        QTRY_VERIFY(wniosek->text().contains(QLatin1String("w punkcie nr 1")));
        QVERIFY(m_okno->grab().save(folder + QStringLiteral("/punkty_wyniki.png")));
    }
}

// "Pomiary ▸ Importuj…": the file asked for, the dialog shown, its "Importuj" writes the file's
// results into the points, and the tab of results comes to the front.
void TestFormPunktyEM::importPomiarowZMenu() {
    wstaw({"0/100/W", "90/200/W"});
    m_okno->show();
    QVERIFY(!m_okno->aImportPomiarow->isEnabled()); // no file dialog service given yet
    const ZnacznikiArkusza znaczniki;
    m_okno->ustawEksportPunktow(*m_dm, znaczniki);
    QVERIFY(m_okno->aImportPomiarow->isEnabled());
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("wyniki.csv"));
    {
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Nr;E [V/m];U [%];k;f [MHz]\n2;3,20;40;1,05;800\n");
    }
    m_dm->pliki = {QString(), plik}; // cancelled first, then chosen
    m_okno->aImportPomiarow->trigger();
    QVERIFY(m->Wynik(1).pusty());
    bool kliknieto = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QDialog *>(QApplication::activeModalWidget()));
        auto *b = QApplication::activeModalWidget()->findChild<QPushButton *>(
            QStringLiteral("btnImportuj"));
        QVERIFY(b && b->isEnabled());
        b->click();
        kliknieto = true;
    });
    m_okno->aImportPomiarow->trigger();
    QVERIFY(kliknieto);
    QCOMPARE(m->Wynik(1).E, QStringLiteral("3.20"));
    QVERIFY(m->Wynik(0).pusty());
    QCOMPARE(m_okno->findChild<QTabWidget *>(QStringLiteral("zakladki"))->currentWidget(),
             static_cast<QWidget *>(m_okno->wyniki()));
    m->Cofanie().undo();
    QVERIFY(m->Wynik(1).pusty());
}

void TestFormPunktyEM::zrzutEkranu() {
    // Pictures to look at: ORVELLO_ZRZUTY names the folder.
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    wstaw({"0/100/W", "0/250/W", "45/120/R", "90/300/W"});
    m->ustawTekst(2, ModelPunktow::kOpis, "przy ogrodzeniu");
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    m_okno->SG1->setCurrentIndex(naSiatce(1, 2));
    const QImage punkty = m_okno->grab().toImage();
    QCOMPARE(sprawdzZrzut(punkty, m_okno.get()), QString());
    QVERIFY(punkty.save(folder + "/punkty.png"));
    TPunkt p = m->WierszDoPunktu(2);
    ZamykaczModalny zrzut([this, folder](QWidget *) -> QString {
        const QImage obraz = m_reczny->grab().toImage();
        const QString blad = sprawdzZrzut(obraz, m_reczny.get());
        m_reczny->reject();
        WYMAGAJ(obraz.save(folder + "/punkt-reczny.png"));
        return blad;
    });
    m_reczny->EdytujPunktReczny(p);
    QVERIFY2(zrzut.ok(), zrzut.blad());
}

// The grids' columns show as the settings keep them; the window's menu shows and hides them, the
// settings keep what was chosen for the next window and the next run, and the note on azimuths
// is said once for the shown systems.
void TestFormPunktyEM::kolumnyUkladow_data() {
    QTest::addColumn<bool>("pl1992");
    QTest::addColumn<bool>("pl2000");
    QTest::newRow("none") << false << false;
    QTest::newRow("PL-1992") << true << false;
    QTest::newRow("PL-2000") << false << true;
    QTest::newRow("both") << true << true;
}

void TestFormPunktyEM::kolumnyUkladow() {
    QFETCH(bool, pl1992);
    QFETCH(bool, pl2000);
    pokazZKolumnami(pl1992, pl2000, {"0/100/W"});
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    auto *nota = m_okno->findChild<QLabel *>("lblNotaAzymutow");
    QVERIFY(nota);
    QVERIFY(m_okno->mWidok->actions().contains(m_okno->aKolumnyPL1992));
    QVERIFY(m_okno->mWidok->actions().contains(m_okno->aKolumnyPL2000));
    const auto sprawdz = [&](bool p1992, bool p2000) -> QString {
        QStringList oczekiwane;
        if (p1992)
            oczekiwane << "1992";
        if (p2000)
            oczekiwane << "2000";
        WYMAGAJ(pokazaneUklady() == oczekiwane);
        WYMAGAJ(m_okno->aKolumnyPL1992->isChecked() == p1992);
        WYMAGAJ(m_okno->aKolumnyPL2000->isChecked() == p2000);
        WYMAGAJ(m_konf->Opcje.KolumnyPL1992 == p1992);
        WYMAGAJ(m_konf->Opcje.KolumnyPL2000 == p2000);
        // Said once, a line for each shown system, and only while one is shown.
        WYMAGAJ(nota->isVisible() == (p1992 || p2000));
        WYMAGAJ(nota->text().count(QStringLiteral("azymuty od północy geograficznej")) ==
                int(p1992) + int(p2000));
        WYMAGAJ(nota->text().contains(QStringLiteral("(PL-1992)")) == p1992);
        WYMAGAJ(nota->text().contains(QStringLiteral("(PL-2000 strefa 7)")) == p2000);
        return {};
    };
    QCOMPARE(sprawdz(pl1992, pl2000), QString());
    QCOMPARE(tekstyUciete(m_okno.get()), QString());
    // The points' own columns stay shown whatever is chosen.
    for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
        QVERIFY(!m_okno->SG1->isColumnHidden(k));

    m_okno->aKolumnyPL1992->trigger();
    QCOMPARE(sprawdz(!pl1992, pl2000), QString());
    m_okno->aKolumnyPL2000->trigger();
    QCOMPARE(sprawdz(!pl1992, !pl2000), QString());
    // Once the window has laid out the note that came or went.
    QTRY_COMPARE(tekstyUciete(m_okno.get()), QString());

    // The settings file keeps the choice; a window made from it shows it.
    IniFile ini;
    m_konf->Opcje.Okno = QRect(10, 10, 800, 600); // bounds a first run would have stored
    m_konf->zapisz(ini, 0);
    QCOMPARE(ini.czytajBool(QStringLiteral("Geodezja"), QStringLiteral("KolumnyPL1992"), pl1992),
             !pl1992);
    QCOMPARE(ini.czytajBool(QStringLiteral("Geodezja"), QStringLiteral("KolumnyPL2000"), pl2000),
             !pl2000);
    Konfiguracja odczytana;
    odczytana.wczytaj(ini, Konfiguracja::domyslne());
    m_okno.reset();
    m_okno = std::make_unique<TForm_PunktyEM>(*m_dok, *m_edytorZ, *m_eksportZ, odczytana);
    QCOMPARE(m_okno->aKolumnyPL1992->isChecked(), !pl1992);
    QCOMPARE(m_okno->aKolumnyPL2000->isChecked(), !pl2000);
    QCOMPARE(m_okno->SG1->isColumnHidden(KolumnyUkladow::kY1992), pl1992);
    QCOMPARE(m_okno->SG1->isColumnHidden(KolumnyUkladow::kY2000), pl2000);
}

// The predicted field's column shows while the project has antennas, with the estimate at each
// point (the reference antenna: 1.0872 V/m on its azimuth at 200 m, 0.1326 at 100 m 60° off).
void TestFormPunktyEM::kolumnaPrognozy() {
    naZastepcach();
    wstaw({"40/200/W", "100/100/W"});
    m_okno->show();
    const int k = KolumnaPrognozy::kEPrognoza;
    QVERIFY(m_okno->SG1->isColumnHidden(k));
    Antena a;
    a.Azymut = 40;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    Instalacja i;
    i.Anteny = {a};
    m_dok->UstawAnteny(i);
    QVERIFY(!m_okno->SG1->isColumnHidden(k));
    const QAbstractItemModel *siatka = m_okno->SG1->model();
    QCOMPARE(siatka->headerData(k, Qt::Horizontal).toString(), QStringLiteral("E prognoza [V/m]"));
    QCOMPARE(siatka->headerData(k, Qt::Horizontal, Qt::ToolTipRole).toString(), OpisPrognozy());
    QStringList komorki;
    for (int w = 0; w < m->rowCount(); ++w)
        komorki << m->tekst(w, ModelPunktow::kAzymut) + u'=' +
                       siatka->data(siatka->index(w, k)).toString();
    QCOMPARE(komorki, (QStringList{"40=1.0872", "100=0.1326"}));
    QVERIFY(!(siatka->flags(siatka->index(0, k)) & Qt::ItemIsEditable));
    // Said under the grid for what it is, while it shows.
    auto *nota = m_okno->findChild<QLabel *>("lblNotaAzymutow");
    QVERIFY(nota->isVisible());
    QVERIFY2(nota->text().contains(OpisPrognozy()), qPrintable(nota->text()));
    m_dok->UstawAnteny(Instalacja{});
    QVERIFY(m_okno->SG1->isColumnHidden(k));
    QVERIFY(!nota->text().contains(OpisPrognozy()));
}

// The grids' cells follow a point typed into the grid, the project's zone and the reference
// point; the note follows the reference point and the zone. The metres are PROJ's (cs2cs to
// EPSG:2180, 2177, 2178, 2179), the convergence too (proj -V).
void TestFormPunktyEM::kolumnyUkladowPoEdycji() {
    pokazZKolumnami(true, true, {"0/500/W"});
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    // Beside the decimal degrees, x before y, PL-1992 before PL-2000.
    const QHeaderView *naglowek = m_okno->SG1->horizontalHeader();
    for (int k = KolumnyUkladow::kX1992; k < KolumnyUkladow::LiczbaKolumn; ++k)
        QCOMPARE(naglowek->visualIndex(k), k - KolumnyUkladow::kX1992 + ModelPunktow::kE + 1);
    QCOMPARE(naglowek->visualIndex(ModelPunktow::kNSt), ModelPunktow::kE + 5);
    const QStringList przed = komorkiUkladow(0);
    QVERIFY(!przed.contains(QString()));

    QLineEdit *edytor = edytorKomorki(0, ModelPunktow::kDystans);
    QVERIFY(edytor);
    edytor->clear();
    QTest::keyClicks(edytor, "1000");
    m_okno->SG1->zakonczEdycje();
    QCOMPARE(m->TekstN(0), QStringLiteral("52°0'32.27\""));
    QCOMPARE(m->TekstE(0), QStringLiteral("20°0'0.00\""));
    QCOMPARE(komorkiUkladow(0),
             (QStringList{"460777.83", "568615.39", "5764369.30", "7431341.83"}));
    // One undo step took the distance and the coordinates: undone, the cells are as before.
    m_okno->aCofnij->trigger();
    QCOMPARE(komorkiUkladow(0), przed);
    m_okno->aPonow->trigger();
    QCOMPARE(komorkiUkladow(0)[0], QStringLiteral("460777.83"));

    // Every shown cell and header fits its column.
    const QFontMetrics pismo(m_okno->SG1->font());
    const QFontMetrics pismoNaglowka(naglowek->font());
    for (int k = KolumnyUkladow::kX1992; k < KolumnyUkladow::LiczbaKolumn; ++k) {
        const QString tekst = m_okno->SG1->model()->headerData(k, Qt::Horizontal).toString();
        QVERIFY2(pismoNaglowka.horizontalAdvance(tekst) + 8 <= m_okno->SG1->columnWidth(k),
                 qPrintable(tekst));
        QVERIFY(pismo.horizontalAdvance(QStringLiteral("8443726.65")) + 8 <=
                m_okno->SG1->columnWidth(k));
    }

    auto *nota = m_okno->findChild<QLabel *>("lblNotaAzymutow");
    QCOMPARE(nota->text(),
             QStringLiteral("azymuty od północy geograficznej; zbieżność południków γ = +0,79° "
                            "(PL-1992)\nazymuty od północy geograficznej; zbieżność południków "
                            "γ = -0,79° (PL-2000 strefa 7)"));
    // The project's zone fixed elsewhere: the PL-2000 cells and the note in that zone.
    m_dok->UstawStrefePL2000(6);
    QCOMPARE(komorkiUkladow(0),
             (QStringList{"460777.83", "568615.39", "5765786.15", "6637311.29"}));
    QVERIFY(nota->text().endsWith(QStringLiteral("γ = +1,58° (PL-2000 strefa 6)")));
    // The zone following the reference point, moved east into zone 8.
    m_dok->UstawStrefePL2000(0);
    m_dok->UstawWspolrzedne({52, 0, 0.0f}, {22, 36, 0.0f});
    QCOMPARE(komorkiUkladow(0)[2], QStringLiteral("5771456.29"));
    QCOMPARE(komorkiUkladow(0)[3], QStringLiteral("8225417.95"));
    QCOMPARE(nota->text(),
             QStringLiteral("azymuty od północy geograficznej; zbieżność południków γ = +2,84° "
                            "(PL-1992)\nazymuty od północy geograficznej; zbieżność południków "
                            "γ = -1,10° (PL-2000 strefa 8)"));
    QCOMPARE(tekstyUciete(m_okno.get()), QString());
}

// A picture of the list as text, one string per row with the cells joined by a bar. Two of them
// are compared to show that undo and redo restore every cell; a row can be split at the bars again
// to get one column.
QStringList TestFormPunktyEM::wszystko() const {
    QStringList wynik;
    for (int w = 0; w < m->rowCount(); ++w) {
        QStringList wiersz;
        for (int k = 0; k < ModelPunktow::LiczbaKolumn; ++k)
            wiersz << m->tekst(w, k);
        wynik << wiersz.join(u'|');
    }
    return wynik;
}

// The plan from its dialog adds its rows sorted and numbered; Ctrl+Z takes the whole plan back
// in one step, and the document is then as it was opened; Ctrl+Shift+Z brings the plan back.
// The plan of the points window takes the project's antennas as they are when it opens: their
// azimuths as its directions, and a point at each one's maximum of the estimate.
void TestFormPunktyEM::planZAntenProjektu() {
    wstaw({"10/5/R"});
    m_dok->UstawAnteny(InstalacjaWzorcowa({120, 360}));
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
    ZamykaczModalny plan([](QWidget *okno) -> QString {
        auto *d = qobject_cast<TForm_PlanSektorowy *>(okno);
        WYMAGAJ(d);
        WYMAGAJ(d->btnZAnten->isEnabled());
        d->btnZAnten->click();
        WYMAGAJ(d->lbPodglad->text().startsWith(QStringLiteral("Kierunki: 0, 120°")));
        d->edDystanse->clear();
        d->chkMaksimum->setChecked(true);
        WYMAGAJ(d->btnOK->isEnabled());
        d->btnOK->click();
        return {};
    });
    m_okno->aPlanSektorowy->trigger();
    QVERIFY2(plan.ok(), plan.blad());
    QCOMPARE(kolumna(ModelPunktow::kAzymut), (QStringList{"0", "10", "120"}));
    QCOMPARE(kolumna(ModelPunktow::kDystans), (QStringList{"195", "5", "195"}));
}

// The plan from its dialog adds its rows sorted and numbered; Ctrl+Z takes the whole plan back
// in one step, and the document is then as it was opened; Ctrl+Shift+Z brings the plan back.
void TestFormPunktyEM::planSektorowyJednymKrokiem() {
    wstaw({"10/5/R", "30/50/W"});
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
    // The state to come back to: Ctrl+Z has to restore exactly this, numbers and descriptions
    // included.
    const QStringList przed = wszystko();
    QVERIFY(!m_dok->Zmiany());
    ZamykaczModalny plan([](QWidget *okno) -> QString {
        auto *d = qobject_cast<TForm_PlanSektorowy *>(okno);
        WYMAGAJ(d);
        WYMAGAJ(d->windowTitle() == QStringLiteral("Plan sektorowy"));
        d->edAzymuty->setText(QStringLiteral("270, 30, 150"));
        d->edPrzesuniecie->setValue(0);
        d->edDystanse->setText(QStringLiteral("100 50"));
        d->edOpis->setText(QStringLiteral("BTS"));
        // The preview lists the directions sorted, although they were typed as 270, 30, 150.
        WYMAGAJ(d->lbPodglad->text() == QStringLiteral("Kierunki: 30, 150, 270°"));
        WYMAGAJ(d->btnOK->isEnabled());
        WYMAGAJ(tekstyUciete(d).isEmpty());
        d->btnOK->click();
        return {};
    });
    m_okno->aPlanSektorowy->trigger();
    QVERIFY2(plan.ok(), plan.blad());
    // The plan has three directions by two distances, six points. 30/50 is on the list already, so
    // five are added to the two rows, which makes seven.
    QCOMPARE(kolumna(ModelPunktow::kAzymut),
             (QStringList{"10", "30", "30", "150", "150", "270", "270"}));
    QCOMPARE(kolumna(ModelPunktow::kDystans),
             (QStringList{"5", "50", "100", "50", "100", "50", "100"}));
    QCOMPARE(kolumna(ModelPunktow::kNr), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // Sectors are numbered in the order typed, not sorted: 270 is 1, 30 is 2 and 150 is 3. The
    // existing 30/50 keeps its blank description; only the added 30/100 is named after sector 2.
    QCOMPARE(kolumna(ModelPunktow::kOpis),
             (QStringList{"", "", "BTS sektor 2", "BTS sektor 3", "BTS sektor 3", "BTS sektor 1",
                          "BTS sektor 1"}));
    QCOMPARE(m_okno->findChild<QLabel *>("LiczbaPunktow")->text(), QStringLiteral("7"));
    QVERIFY(m_dok->Zmiany());
    const QStringList po = wszystko();
    // The undo action names the step it would take back.
    QCOMPARE(m_okno->aCofnij->text(), QStringLiteral("Cofnij plan sektorowy"));

    m_okno->activateWindow(); // back from the plan's dialog
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(wszystko(), przed);
    QCOMPARE(m->LiczbaPunktow(), 2);
    QCOMPARE(m_okno->findChild<QLabel *>("LiczbaPunktow")->text(), QStringLiteral("2"));
    // Undoing the only step returns to the state marked as unchanged, so the unsaved mark goes off
    // and there is nothing more to undo.
    QVERIFY(!m_dok->Zmiany());
    QVERIFY(!m_okno->aCofnij->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // Redo must bring back the numbers and descriptions as well as the rows, as the whole list is
    // compared.
    QCOMPARE(wszystko(), po);
    QVERIFY(m_dok->Zmiany());

    // The same plan again finds every point on the list: nothing to add, nothing to undo.
    ZamykaczModalny ponownie([](QWidget *okno) -> QString {
        auto *d = qobject_cast<TForm_PlanSektorowy *>(okno);
        // The dialog opens again with the numbers from last time, so OK can be pressed straight
        // away.
        WYMAGAJ(d && d->edAzymuty->text() == QStringLiteral("270, 30, 150"));
        d->btnOK->click();
        return {};
    });
    m_okno->aPlanSektorowy->trigger();
    QVERIFY2(ponownie.ok(), ponownie.blad());
    QCOMPARE(wszystko(), po);
    // Still just the step of the first plan: a plan that adds nothing leaves the history alone,
    // and the status bar says why.
    QCOMPARE(m->Cofanie().count(), 1);
    QCOMPARE(m_okno->findChild<QLabel *>("Uwaga")->text(),
             QStringLiteral("Wszystkie punkty planu są już na liście."));
}

// OK is available only while the plan would give at least one point. Each bad input is tried with
// the dialog open, then it is cancelled, which must leave neither an undo step nor an unsaved
// mark.
void TestFormPunktyEM::planNieczytelnyNieDoOK() {
    m_okno->show();
    ZamykaczModalny plan([](QWidget *okno) -> QString {
        auto *d = qobject_cast<TForm_PlanSektorowy *>(okno);
        WYMAGAJ(d);
        // The second number ends with the letter O, not a zero, so the list cannot be read.
        d->edDystanse->setText(QStringLiteral("25, 5O"));
        WYMAGAJ(!d->btnOK->isEnabled());
        WYMAGAJ(d->lbPodglad->text() == QStringLiteral("Dystanse muszą być liczbami całkowitymi."));
        // Readable integers, but none is above 0, so no distance would be left.
        d->edDystanse->setText(QStringLiteral("0 -5"));
        WYMAGAJ(!d->btnOK->isEnabled());
        // A good distance again, so that the missing azimuths are the only reason for OK to stay
        // off.
        d->edDystanse->setText(QStringLiteral("50"));
        d->edAzymuty->setText(QString());
        WYMAGAJ(!d->btnOK->isEnabled());
        d->btnAnuluj->click();
        return {};
    });
    m_okno->aPlanSektorowy->trigger();
    QVERIFY2(plan.ok(), plan.blad());
    QCOMPARE(m->Cofanie().count(), 0);
    QVERIFY(!m_dok->Zmiany());
}

// A distance typed into the grid, with the kind, number and coordinates it brings, is one step;
// the unsaved-changes mark follows the history back to the opened state and away again.
void TestFormPunktyEM::cofanieEdycjiIZnacznikZmian() {
    wstaw({"10/5/W", "20/7/W"});
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
    const QStringList przed = wszystko();
    QSignalSpy zmiany(m_dok.get(), &Dokument::zmianyZmienione);
    // Keys go where the user's would: to the widget with the focus.
    const auto klawisz = [](Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mod);
        QApplication::processEvents(); // the editor hands its value over queued
    };
    m_okno->SG1->setCurrentIndex(naSiatce(1, ModelPunktow::kDystans));
    for (const Qt::Key k : {Qt::Key_7, Qt::Key_5, Qt::Key_0, Qt::Key_Return})
        klawisz(k);
    QCOMPARE(m->tekst(1, ModelPunktow::kDystans), QStringLiteral("750"));
    QVERIFY(m->tekst(1, ModelPunktow::kN) != przed[1].split(u'|')[ModelPunktow::kN]);
    QCOMPARE(m->Cofanie().count(), 1);
    QVERIFY(m_dok->Zmiany());

    klawisz(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(wszystko(), przed);
    QVERIFY(!m_dok->Zmiany());
    klawisz(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m->tekst(1, ModelPunktow::kDystans), QStringLiteral("750"));
    QVERIFY(m_dok->Zmiany());
    QCOMPARE(zmiany.size(), 3);

    // Saved with the new distance: undoing it now is a change, redoing it is none.
    m_dok->UstawZmiany(false);
    klawisz(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_dok->Zmiany());
    klawisz(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!m_dok->Zmiany());
}

void TestFormPunktyEM::cofanieSortowaniaIUsuniecia() {
    wstaw({"10/7/R", "45/9/W", "90/5/W"});
    m_okno->show();
    const QStringList przed = wszystko();
    QVERIFY(m->setData(m->index(0, ModelPunktow::kAzymut), QStringLiteral("100")));
    m_okno->aSortuj->trigger();
    QCOMPARE(kolumna(ModelPunktow::kAzymut), (QStringList{"45", "90", "100"}));
    m_okno->SG1->setCurrentIndex(naSiatce(1, ModelPunktow::kAzymut));
    m_okno->aUsun->trigger();
    QCOMPARE(kolumna(ModelPunktow::kAzymut), (QStringList{"45", "100"}));
    QCOMPARE(kolumna(ModelPunktow::kNr), (QStringList{"1", "2"}));
    QCOMPARE(m_okno->aCofnij->text(), QStringLiteral("Cofnij usunięcie punktów"));
    m_okno->aCofnij->trigger();
    QCOMPARE(kolumna(ModelPunktow::kAzymut), (QStringList{"45", "90", "100"}));
    QCOMPARE(kolumna(ModelPunktow::kNr), (QStringList{"1", "2", "3"}));
    QCOMPARE(m_okno->aCofnij->text(), QStringLiteral("Cofnij sortowanie"));
    m_okno->aCofnij->trigger();
    QCOMPARE(kolumna(ModelPunktow::kAzymut), (QStringList{"100", "45", "90"}));
    m_okno->aCofnij->trigger();
    QCOMPARE(wszystko(), przed);
    QVERIFY(!m_dok->Zmiany());
}

// the selected cells with a header line.
void TestFormPunktyEM::kopiowanieWspolrzednychIWierszy() {
    wstaw({"0/1000/W", "45/120/R", "90/1000/W"});
    m_okno->show();
    QClipboard *schowek = QGuiApplication::clipboard();
    m_okno->SG1->setCurrentIndex(naSiatce(0, ModelPunktow::kOpis));
    m_okno->aKopiujDziesietnie->trigger();
    QCOMPARE(schowek->text(), QStringLiteral("52.0089639, 20.0000000"));
    m_okno->aKopiujStopnie->trigger();
    QCOMPARE(schowek->text(), QStringLiteral("N 52°0'32.27\",  E 20°0'0.00\""));

    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
    m_okno->SG1->setCurrentIndex(naSiatce(2, ModelPunktow::kAzymut));
    m_okno->SG1->selectionModel()->select(naSiatce(0, ModelPunktow::kDystans),
                                          QItemSelectionModel::Select);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QStringList linie = schowek->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linie.size(), 3);
    QVERIFY2(linie[0].startsWith(QStringLiteral("Nr\tAzymut\tDystans\t")), qPrintable(linie[0]));
    QVERIFY2(linie[1].startsWith(QStringLiteral("1\t0\t1000\t")), qPrintable(linie[1]));
    QVERIFY2(linie[2].startsWith(QStringLiteral("3\t90\t1000\t")), qPrintable(linie[2]));
    QCOMPARE(schowek->text(), TekstWierszy(*m, {0, 2}));

    // In an open cell editor Ctrl+C is the editor's own.
    schowek->setText(QStringLiteral("bez zmian"));
    m_okno->SG1->setCurrentIndex(naSiatce(2, ModelPunktow::kDystans));
    QTest::keyClick(m_okno->SG1, Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(schowek->text(), QStringLiteral("1000"));
}

int main(int argc, char **argv) {
    // Needed before init makes the first widget and before the clipboard is used. It is declared
    // first so that it outlives the test object.
    QApplication app(argc, argv);
    TestFormPunktyEM t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formpunktyem.moc"
