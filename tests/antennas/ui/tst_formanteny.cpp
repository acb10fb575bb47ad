#include "antennas/modelanten.h"
#include "antennas/prognoza.h"
#include "antennas/ui/formanteny.h"
#include "antenywzorcowe.h"
#include "oknatestowe.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "shell/ui/dm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

class TestFormAnteny : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pokazujeInstalacje();
    void okIAnuluj_data();
    void okIAnuluj();
    void odmowaZPowodem();
    void cofnijDodanie();
    void wysokoscPomiaru();
    void zamkniecie_data();
    void zamkniecie();
    void import();
    void importZPliku();

private:
    // Types `tekst` into the cell through its editor, as the user does, and ends it with Enter.
    bool wpisz(int wiersz, int kolumna, const QString &tekst);
    void otworz();

    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<TDM> m_dm;
    QList<int> m_odpowiedzi; // answers to "Czy zapisać zmiany?"
    int m_pytan = 0;
    std::unique_ptr<TForm_Anteny> m_okno;
};

void TestFormAnteny::init() {
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    Instalacja i;
    i.Anteny = {AntenaWzorcowa(40)};
    m_dok->UstawAnteny(i);
    m_dok->UstawZmiany(false);
    m_dm = std::make_unique<TDM>(QString());
    m_odpowiedzi.clear();
    m_pytan = 0;
    m_dm->ustawOdpowiadacza([this](const ZapytanieKomunikatu &z) {
        if (z.tresc != QStringLiteral("Czy zapisać zmiany?") || m_odpowiedzi.isEmpty())
            return int(TDM::WynikAnuluj);
        ++m_pytan;
        return m_odpowiedzi.takeFirst();
    });
    // The file dialog of "Importuj…": no file is chosen.
    m_dm->ustawWybieracza([](const ZapytanieOPlik &) { return QString(); });
    otworz();
}

void TestFormAnteny::otworz() {
    m_okno = std::make_unique<TForm_Anteny>(*m_dok, *m_dm);
    m_okno->show();
    m_okno->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
}

void TestFormAnteny::cleanup() {
    m_okno.reset();
    m_dm.reset();
    m_dok.reset();
    m_konf.reset();
}

bool TestFormAnteny::wpisz(int wiersz, int kolumna, const QString &tekst) {
    const QModelIndex i = m_okno->model()->index(wiersz, kolumna);
    m_okno->tabela->setCurrentIndex(i);
    m_okno->tabela->edit(i);
    auto *edytor = m_okno->tabela->findChild<QLineEdit *>();
    if (!edytor)
        return false;
    edytor->selectAll();
    QTest::keyClicks(edytor, tekst);
    QTest::keyClick(edytor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    return QTest::qWaitFor([this] { return !m_okno->tabela->findChild<QLineEdit *>(); });
}

// The document's antennas in the table, the height and reflection beside, the estimate's note.
void TestFormAnteny::pokazujeInstalacje() {
    QCOMPARE(m_okno->model()->rowCount(), 1);
    QCOMPARE(m_okno->model()->tekst(0, ModelAnten::kAzymut), QStringLiteral("40"));
    QStringList naglowki;
    for (int k = 0; k < ModelAnten::LiczbaKolumn; ++k)
        naglowki << m_okno->model()->headerData(k, Qt::Horizontal).toString();
    QCOMPARE(naglowki,
             (QStringList{"Nr", "Azymut [°]", "Wysokość [m]", "Pochylenie [°]", "EIRP [W]",
                          "f [MHz]", "Wiązka H [°]", "Wiązka V [°]", "Opis"}));
    QCOMPARE(m_okno->edWysokoscPomiaru->text(), QStringLiteral("2"));
    QVERIFY(!m_okno->chkOdbicie->isChecked());
    QCOMPARE(m_okno->lblNota->text(), OpisPrognozy());
    QVERIFY(!m_okno->lblBlad->isVisible());
    // "Importuj…" asks for a file; given none, nothing changes.
    QVERIFY(m_okno->btnImportuj->isVisible());
    QTest::mouseClick(m_okno->btnImportuj, Qt::LeftButton);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    QVERIFY(!m_okno->aCofnij->isEnabled());
    m_okno->UstawImport({});
    QVERIFY(!m_okno->btnImportuj->isVisible());
    QCOMPARE(tekstyUciete(m_okno.get()), QString());
    // A picture to look at: ORVELLO_ZRZUTY names the folder.
    if (const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY"); !folder.isEmpty())
        QVERIFY(m_okno->grab().save(folder + QStringLiteral("/anteny.png")));
}

void TestFormAnteny::okIAnuluj_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Anuluj") << false;
}

// OK gives the edited antennas to the document and marks it changed; "Anuluj" leaves it.
void TestFormAnteny::okIAnuluj() {
    QFETCH(bool, ok);
    QSignalSpy zmienione(m_dok.get(), &Dokument::antenyZmienione);
    QVERIFY(wpisz(0, ModelAnten::kAzymut, QStringLiteral("160,5")));
    // Enter that ends the cell's editing, or one more in the table, does not close the window.
    QVERIFY(m_okno->isVisible());
    m_okno->tabela->setFocus();
    QTest::keyClick(m_okno->tabela, Qt::Key_Return);
    QVERIFY(m_okno->isVisible());
    QTest::mouseClick(m_okno->btnDodaj, Qt::LeftButton);
    QTest::mouseClick(m_okno->chkOdbicie, Qt::LeftButton, {},
                      QPoint(8, m_okno->chkOdbicie->height() / 2));
    QCOMPARE(m_okno->model()->rowCount(), 2);
    QTest::mouseClick(ok ? m_okno->btnOK : m_okno->btnAnuluj, Qt::LeftButton);
    QVERIFY(!m_okno->isVisible());
    QCOMPARE(m_okno->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(m_dok->Zmiany(), ok);
    QCOMPARE(zmienione.size(), ok ? 1 : 0);
    if (ok) {
        QCOMPARE(m_dok->Anteny().Anteny.size(), 2);
        QCOMPARE(m_dok->Anteny().Anteny[0].Azymut, 160.5);
        QVERIFY(m_dok->Anteny().OdbicieOdGruntu);
    } else {
        QCOMPARE(m_dok->Anteny().Anteny, QList<Antena>{AntenaWzorcowa(40)});
    }
}

// A value an antenna cannot hold stays out and the window says why; the next good one clears it.
void TestFormAnteny::odmowaZPowodem() {
    QVERIFY(wpisz(0, ModelAnten::kAzymut, QStringLiteral("400")));
    QVERIFY(m_okno->lblBlad->isVisible());
    QCOMPARE(m_okno->lblBlad->text(),
             QStringLiteral("Azymut musi być od 0 do 360° (wpisano: 400)."));
    QCOMPARE(m_okno->model()->tekst(0, ModelAnten::kAzymut), QStringLiteral("40"));
    QVERIFY(!m_okno->aCofnij->isEnabled());
    QVERIFY(wpisz(0, ModelAnten::kAzymut, QStringLiteral("360")));
    QCOMPARE(m_okno->model()->tekst(0, ModelAnten::kAzymut), QStringLiteral("0"));
    QVERIFY(!m_okno->lblBlad->isVisible());
    QTest::mouseClick(m_okno->btnOK, Qt::LeftButton);
    QCOMPARE(m_dok->Anteny().Anteny[0].Azymut, 0.0);
}

// Ctrl+Z undoes an added row, Ctrl+Shift+Z and Ctrl+Y bring it back.
void TestFormAnteny::cofnijDodanie() {
    QTest::mouseClick(m_okno->btnDodaj, Qt::LeftButton);
    QCOMPARE(m_okno->model()->rowCount(), 2);
    m_okno->tabela->setFocus();
    QTest::keyClick(m_okno->tabela, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    QTest::keyClick(m_okno->tabela, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_okno->model()->rowCount(), 2);
    QTest::keyClick(m_okno->tabela, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    QTest::keyClick(m_okno->tabela, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_okno->model()->rowCount(), 2);
    // Deleting is undone the same way.
    m_okno->tabela->selectRow(0);
    QTest::mouseClick(m_okno->btnUsun, Qt::LeftButton);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    m_okno->tabela->setFocus();
    QTest::keyClick(m_okno->tabela, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_okno->model()->rowCount(), 2);
    m_okno->tabela->selectRow(1);
    QTest::keyClick(m_okno->tabela, Qt::Key_Delete);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    m_okno->tabela->setFocus();
    QTest::keyClick(m_okno->tabela, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_okno->model()->rowCount(), 2);
}

// A height typed and OK pressed at once counts; one refused keeps the window open and says why;
// its undo shows the field back.
void TestFormAnteny::wysokoscPomiaru() {
    m_okno->edWysokoscPomiaru->setFocus();
    m_okno->edWysokoscPomiaru->selectAll();
    QTest::keyClicks(m_okno->edWysokoscPomiaru, QStringLiteral("-3"));
    m_okno->accept();
    QVERIFY(m_okno->isVisible());
    QCOMPARE(m_okno->lblBlad->text(),
             QStringLiteral("Wysokość pomiaru musi być liczbą od 0 do 1000 m (wpisano: -3)."));
    QVERIFY(!m_dok->Zmiany());

    m_okno->edWysokoscPomiaru->selectAll();
    QTest::keyClicks(m_okno->edWysokoscPomiaru, QStringLiteral("1,5"));
    m_okno->tabela->setFocus(); // the field left
    QCOMPARE(m_okno->instalacja().WysokoscPomiaru, 1.5);
    m_okno->aCofnij->trigger();
    QCOMPARE(m_okno->edWysokoscPomiaru->text(), QStringLiteral("2"));
    m_okno->aPonow->trigger();
    QCOMPARE(m_okno->edWysokoscPomiaru->text(), QStringLiteral("1.5"));
    m_okno->accept();
    QVERIFY(!m_okno->isVisible());
    QCOMPARE(m_dok->Anteny().WysokoscPomiaru, 1.5);
    QVERIFY(m_dok->Zmiany());
}

void TestFormAnteny::zamkniecie_data() {
    QTest::addColumn<bool>("zmiana");
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<int>("pytan");
    QTest::addColumn<bool>("otwarte");
    QTest::addColumn<double>("azymut"); // of the document's antenna afterwards
    QTest::newRow("no change, no question") << false << int(TDM::WynikTak) << 0 << false << 40.0;
    QTest::newRow("Tak stores") << true << int(TDM::WynikTak) << 1 << false << 90.0;
    QTest::newRow("Nie does not") << true << int(TDM::WynikNie) << 1 << false << 40.0;
    QTest::newRow("Anuluj stays open") << true << int(TDM::WynikAnuluj) << 1 << true << 40.0;
}

// The title-bar close asks "Czy zapisać zmiany?" when something changed, as the program's other
// editors do.
void TestFormAnteny::zamkniecie() {
    QFETCH(bool, zmiana);
    QFETCH(int, odpowiedz);
    QFETCH(int, pytan);
    QFETCH(bool, otwarte);
    QFETCH(double, azymut);
    m_odpowiedzi = {odpowiedz};
    if (zmiana)
        QVERIFY(wpisz(0, ModelAnten::kAzymut, QStringLiteral("90")));
    m_okno->close();
    QCOMPARE(m_pytan, pytan);
    QCOMPARE(m_okno->isVisible(), otwarte);
    QCOMPARE(m_dok->Anteny().Anteny[0].Azymut, azymut);
    QCOMPARE(m_dok->Zmiany(), azymut != 40.0);
}

// The import hook: the button shows once it is set; what it gives is appended as one step, what an
// antenna cannot be is left out and the window says so.
// "Importuj…" with a permit's table: the file asked for, the import window's "Importuj", its
// antennas added to the table as one step.
void TestFormAnteny::importZPliku() {
    m_dm->ustawWybieracza([](const ZapytanieOPlik &) {
        return QStringLiteral(ORVELLO_TEST_DATA "/anteny/anteny.csv");
    });
    ZamykaczModalny import([](QWidget *okno) -> QString {
        WYMAGAJ(okno->objectName() == QStringLiteral("Form_ImportAnten"));
        auto *b = okno->findChild<QPushButton *>(QStringLiteral("btnImportuj"));
        WYMAGAJ(b && b->isEnabled());
        b->click();
        return {};
    });
    QTest::mouseClick(m_okno->btnImportuj, Qt::LeftButton);
    QVERIFY2(import.ok(), import.blad());
    QList<double> azymuty;
    for (const Antena &a : m_okno->instalacja().Anteny)
        azymuty << a.Azymut;
    QVERIFY2(azymuty.size() > 1 && azymuty.contains(160.0),
             qPrintable(QString::number(azymuty.size())));
    m_okno->aCofnij->trigger();
    QCOMPARE(m_okno->model()->rowCount(), 1);
}

void TestFormAnteny::import() {
    int wywolan = 0;
    m_okno->UstawImport([&wywolan](const QList<Antena> &obecne) -> std::optional<QList<Antena>> {
        if (++wywolan == 1)
            return std::nullopt; // the user gave up
        Antena zla = AntenaWzorcowa(10);
        zla.EIRP = 0;
        if (wywolan == 3) // the file's antennas in place of the table's
            return QList<Antena>{AntenaWzorcowa(90)};
        return obecne + QList<Antena>{AntenaWzorcowa(160), zla, AntenaWzorcowa(280)};
    });
    QVERIFY(m_okno->btnImportuj->isVisible());
    QTest::mouseClick(m_okno->btnImportuj, Qt::LeftButton);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    QVERIFY(!m_okno->aCofnij->isEnabled());
    QTest::mouseClick(m_okno->btnImportuj, Qt::LeftButton);
    QCOMPARE(wywolan, 2);
    QCOMPARE(m_okno->model()->rowCount(), 3);
    QCOMPARE(m_okno->lblBlad->text(),
             QStringLiteral("Pominięto 1 z 4 anten: instalacja ich nie przyjmie."));
    QTest::mouseClick(m_okno->btnImportuj, Qt::LeftButton);
    QCOMPARE(m_okno->model()->rowCount(), 1);
    QCOMPARE(m_okno->instalacja().Anteny.front().Azymut, 90.0);
    m_okno->aCofnij->trigger();
    QCOMPARE(m_okno->model()->rowCount(), 3);
    m_okno->aCofnij->trigger();
    QCOMPARE(m_okno->model()->rowCount(), 1);
}

QTEST_MAIN(TestFormAnteny)
#include "tst_formanteny.moc"
