#include "dmtestowy.h"
#include "oknatestowe.h"
#include "output/modelpodgladu.h"
#include "output/plikskoroszytu.h"
#include "output/ui/formeksportdoxls.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolBar>

namespace {
const QString kSzablon = QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls");

// The height of a cell's text wrapped in a cell `szerokosc` pixels wide, in the cell's font,
// measured apart from the preview; the style keeps its focus frame's margin and a pixel on
// either side of the text.
qreal wysokoscTekstu(const QModelIndex &i, int szerokosc) {
    // The margin and the extra pixel are taken off both sides: a margin of 2 leaves a 100 pixel
    // cell 100 - 2 * 3 = 94 pixels for text.
    szerokosc -= 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    QTextLayout linie(i.data().toString(), i.data(Qt::FontRole).value<QFont>());
    QTextOption zawijanie;
    // Breaks inside a word when it is wider than the cell; plain word wrapping would let it run
    // past the edge and count too few lines.
    zawijanie.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    linie.setTextOption(zawijanie);
    linie.beginLayout();
    qreal wysokosc = 0;
    // createLine() returns an invalid line once the text is used up. The width has to be set
    // before the next line is made, because it decides where that one starts.
    for (QTextLine l = linie.createLine(); l.isValid(); l = linie.createLine()) {
        l.setLineWidth(szerokosc);
        wysokosc += l.height();
    }
    linie.endLayout();
    return wysokosc;
}
} // namespace

class TestFormEksportDoXLS : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void podglad();
    void zapis_data();
    void zapis();
    void anulowanieIZlaNazwa();
    void nieOtwartyPlikZostaje();
    void zlySzablon_data();
    void zlySzablon();
    void dwaRazyTenSam();
    void ukladZWynikami();
    void niskiWierszPodpisow();
    void zrzutEkranu();

private:
    // Shows the window modally, runs `co` in it and returns the window's result.
    int wOknie(const std::function<QString()> &co);

    // One folder for the whole run: init() does not empty it, so files from earlier tests and data
    // rows stay in it.
    QTemporaryDir m_dir;
    // Declared in order of dependence: the document is built on the configuration, the window on
    // the document, the configuration and this object, and the tester on the window's model.
    std::unique_ptr<DMTestowy> m_dm;
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<TForm_EksportDoXLS> m_okno;
    std::unique_ptr<QAbstractItemModelTester> m_tester; // watches the preview throughout
    QList<QUrl> m_otwarte;
    // What the replaced opener answers; false plays a system that cannot open the file.
    bool m_otwieraSie = true;
};

void TestFormEksportDoXLS::init() {
    m_dm = std::make_unique<DMTestowy>();
    m_otwarte.clear();
    m_otwieraSie = true;
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    // Added with azimuth 90 before the one with 45, so that the preview's order shows whether the
    // points were sorted.
    m_dok->Punkty().DodajPunkt(
        {90, 300, {52, 0, 1.0f}, {20, 0, 2.0f}, QStringLiteral("Dach"), "R"});
    m_dok->Punkty().DodajPunkt({45, 200, {52, 0, 3.0f}, {20, 0, 4.0f}, QString(), "R"});
    m_dok->Punkty().UsunNiekompletne();
    m_dok->Punkty().SortujPunkty();
    // Numbered after sorting, so that the numbers follow the order of the rows.
    m_dok->Punkty().NumerujPunkty();
    m_okno = std::make_unique<TForm_EksportDoXLS>(*m_dok, *m_konf, kSzablon, *m_dm);
    // Checks the model against Qt's rules for item models and reports a breach as a test failure.
    // It needs the window's model, so it is made after the window and released before it.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_okno->SG1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Takes the place of the real opener: no other program starts, and the address is kept for the
    // test to compare.
    m_okno->ustawOtwieracza([this](const QUrl &u) {
        m_otwarte << u;
        return m_otwieraSie;
    });
}

void TestFormEksportDoXLS::cleanup() {
    m_tester.reset();
    m_okno.reset();
    m_dok.reset();
    m_konf.reset();
    m_dm.reset();
}

int TestFormEksportDoXLS::wOknie(const std::function<QString()> &co) {
    // Has to exist before PokazEksport(), which does not return while the window is open; the
    // lambda runs during that call.
    ZamykaczModalny z([&co](QWidget *) { return co(); });
    const int wynik = m_okno->PokazEksport();
    // qFail() records the failure and returns, so the calling test still goes on to its own
    // checks.
    if (!z.ok())
        QTest::qFail(z.blad(), __FILE__, __LINE__);
    return wynik;
}

void TestFormEksportDoXLS::podglad() {
    const int szablon = WczytajXLS(kSzablon).wiersze();
    wOknie([&]() -> QString {
        WYMAGAJ(m_okno->windowTitle() == QStringLiteral("Eksport do XLS"));
        WYMAGAJ(m_okno->aZapisz->text() == QStringLiteral("Zapisz"));
        WYMAGAJ(m_okno->aZapisz->toolTip() == QStringLiteral("Zapisz jako..."));
        WYMAGAJ(m_okno->cbOtworz->text() == QStringLiteral("Otwórz po eksporcie"));
        WYMAGAJ(m_okno->cbOtworz->isChecked()); // the setting's default
        const QAbstractItemModel *m = m_okno->SG1->model();
        WYMAGAJ(m->rowCount() == szablon + 2);
        WYMAGAJ(m->columnCount() >= 16);
        WYMAGAJ(m->headerData(0, Qt::Horizontal).toString() == u"A");
        WYMAGAJ(m->headerData(15, Qt::Horizontal).toString() == u"P");
        WYMAGAJ(m->headerData(szablon, Qt::Vertical).toString() == QString::number(szablon + 1));
        WYMAGAJ(m_okno->SG1->editTriggers() == QAbstractItemView::NoEditTriggers);
        WYMAGAJ(m_okno->SG1->wordWrap());
        // Sorted: the point at 45° first, with coordinates; the one with a description across B:C.
        WYMAGAJ(m->index(szablon, 15).data().toString() == u"45");
        WYMAGAJ(m->index(szablon, 1).data().toString().startsWith(u"52,0008"));
        WYMAGAJ(m->index(szablon + 1, 1).data().toString() == u"Dach");
        WYMAGAJ(m_okno->SG1->columnSpan(szablon + 1, 1) == 2);
        // Formulas by their values as the workbook shows them, the formula in the tool tip.
        WYMAGAJ(m->index(szablon, 6).data().toString() == u"0,00");
        WYMAGAJ(m->index(szablon, 6).data(Qt::ToolTipRole).toString() ==
                QStringLiteral("=E%1*F%1/100").arg(szablon + 1));
        // J and M wait for the probe factor and the limit: empty, not 0.
        WYMAGAJ(m->index(szablon, 9).data().toString().isEmpty());
        WYMAGAJ(m->index(szablon, 12).data().toString().isEmpty());
        WYMAGAJ(m->index(szablon, 13).data(Qt::ToolTipRole).toString() ==
                QStringLiteral("=IF(J%1=\"\",\"\",J%1/(PI()*120))").arg(szablon + 1));
        // Formula cells in the colour of the template's G cell in its last row.
        const QVariant kolorG = m->index(szablon - 1, 6).data(Qt::BackgroundRole);
        WYMAGAJ(kolorG.isValid());
        WYMAGAJ(m->index(szablon, 13).data(Qt::BackgroundRole) == kolorG);
        WYMAGAJ(!m->index(szablon, 0).data(Qt::BackgroundRole).isValid());
        // The column captions of the template (its third row, in a wider font here than the
        // workbook's) wrap inside their cells, long words too, and the row shows every line.
        const QTableView *v = m_okno->SG1;
        QStyleOptionViewItem opt;
        opt.initFrom(v);
        opt.widget = v;
        opt.features = QStyleOptionViewItem::WrapText;
        int podpisy = 0;
        for (int k = 0; k < m->columnCount(); k += qMax(1, v->columnSpan(2, k))) {
            const QModelIndex i = m->index(2, k);
            if (i.data().toString().isEmpty())
                continue;
            int szer = -1; // the grid line
            for (int j = k; j < k + v->columnSpan(2, k); ++j)
                szer += v->columnWidth(j);
            opt.rect = QRect(0, 0, szer, 1);
            const QSize miejsce = v->itemDelegateForIndex(i)->sizeHint(opt, i);
            WYMAGAJ(miejsce.width() <= szer);
            WYMAGAJ(miejsce.height() <= v->rowHeight(2));
            WYMAGAJ(wysokoscTekstu(i, szer) <= v->rowHeight(2));
            ++podpisy;
        }
        WYMAGAJ(podpisy == 15); // B and C merged
        const QString uciete = tekstyUciete(m_okno.get());
        WYMAGAJ(uciete.isEmpty());
        // The whole window on the screen, however small it is (the test screen is 800 × 600).
        const QRect ekran = m_okno->screen()->availableGeometry();
        WYMAGAJ(ekran.contains(m_okno->frameGeometry()));
        WYMAGAJ(ekran.width() > 1200 || m_okno->width() < 1163);
        m_okno->reject();
        return {};
    });
    QVERIFY(m_dm->pytaniaOPlik.isEmpty());
}

void TestFormEksportDoXLS::zapis_data() {
    QTest::addColumn<QString>("projekt"); // the project's file name, empty for a new one
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("otworz");
    QTest::newRow("new project, xls, opened") << ""
                                              << "raport.xls" << true;
    QTest::newRow("saved project, xlsx") << "Stacja.velm"
                                         << "raport.xlsx" << false;
}

void TestFormEksportDoXLS::zapis() {
    QFETCH(QString, projekt);
    QFETCH(QString, nazwa);
    QFETCH(bool, otworz);
    if (!projekt.isEmpty())
        m_dok->UstawPlik(m_dir.filePath(projekt));
    const QString cel = m_dir.filePath(nazwa);
    // The answer to the file question is queued before the window opens.
    m_dm->pliki << cel;
    QSignalSpy ogloszone(m_dm.get(), &TDM::zapisano);
    const int wynik = wOknie([&]() -> QString {
        m_okno->cbOtworz->setChecked(otworz);
        m_okno->aZapisz->trigger();
        return {};
    });
    QCOMPARE(wynik, int(QDialog::Accepted)); // it closes itself after saving
    // The main window's status bar says what was written where.
    QCOMPARE(ogloszone.size(), 1);
    QCOMPARE(ogloszone[0][0].toString(), "Zapisano raport: " + cel);
    QCOMPARE(m_dm->pytaniaOPlik.size(), 1);
    const ZapytanieOPlik &z = m_dm->pytaniaOPlik.first();
    QVERIFY(z.zapis);
    // Beside a saved project, under its name.
    QCOMPARE(z.proponowany, projekt.isEmpty() ? QStringLiteral("Nowy_Export.xls")
                                              : QStringLiteral("Stacja_Export.xls"));
    if (!projekt.isEmpty())
        QCOMPARE(z.folder, m_dir.path());
    QCOMPARE(z.filtr,
             QStringLiteral("Pliki XLS (*.xls);;Pliki XLSX (*.xlsx);;Wszystkie pliki (*)"));
    QVERIFY(QFileInfo(cel).size() > 0);
    QCOMPARE(m_otwarte, otworz ? QList<QUrl>{QUrl::fromLocalFile(cel)} : QList<QUrl>{});
    // The box starts ticked by default, so the row that clears it shows that the choice is written
    // back.
    QCOMPARE(m_konf->Opcje.OtworzPoEksporcie, otworz); // stored with the other settings
    QVERIFY(m_dm->komunikaty.isEmpty());
    // Read back for .xls alone, the format WczytajXLS() is for. The window object outlives its
    // closing, so its report can still be asked for.
    if (nazwa.endsWith(u".xls"))
        QCOMPARE(WczytajXLS(cel).wiersze(), m_okno->raport().arkusz.wiersze());
}

void TestFormEksportDoXLS::anulowanieIZlaNazwa() {
    const QString zla = m_dir.filePath("raport.ods");
    // Answers are used up in order: the empty name is a cancelled question, the second has an
    // extension the export does not write.
    m_dm->pliki << QString() << zla;
    bool otwarte = false;
    wOknie([&]() -> QString {
        m_okno->aZapisz->trigger(); // cancelled
        m_okno->aZapisz->trigger(); // another extension
        // Read while the modal call is still running; afterwards the window is closed whatever
        // happened.
        otwarte = m_okno->isVisible();
        m_okno->reject();
        return {};
    });
    QVERIFY(otwarte);
    QVERIFY(!QFile::exists(zla));
    // One message for two attempts: cancelling says nothing, and the text names the refused file.
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QVERIFY(m_dm->komunikaty.first().tresc.contains(zla));
    QVERIFY(m_otwarte.isEmpty());
}

void TestFormEksportDoXLS::nieOtwartyPlikZostaje() {
    m_otwieraSie = false;
    const QString cel = m_dir.filePath("raport.xls");
    m_dm->pliki << cel;
    wOknie([&]() -> QString {
        m_okno->cbOtworz->setChecked(true);
        m_okno->aZapisz->trigger();
        return {};
    });
    QVERIFY(QFile::exists(cel));
    QCOMPARE(m_dm->komunikaty.size(), 1);
    // A warning and not an error, since the report itself was saved.
    QCOMPARE(m_dm->komunikaty.first().ikona, int(TDM::IkonaOstrzezenie));
    QVERIFY(m_dm->komunikaty.first().tresc.contains(cel));
}

void TestFormEksportDoXLS::zlySzablon_data() {
    QTest::addColumn<QByteArray>("zawartosc"); // empty: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a workbook") << QByteArray("Nr;Opis\n");
}

void TestFormEksportDoXLS::zlySzablon() {
    QFETCH(QByteArray, zawartosc);
    const QString szablon = m_dir.filePath("SzablonEksportu.xls");
    // Removes what an earlier row may have left in the shared folder, so that "missing" really has
    // no file.
    QFile::remove(szablon);
    if (!zawartosc.isEmpty())
        QVERIFY(zapiszPlik(szablon, zawartosc));
    TForm_EksportDoXLS okno(*m_dok, *m_konf, szablon, *m_dm);
    // No window at all: the message, then back to the points window.
    QCOMPARE(okno.PokazEksport(), int(QDialog::Rejected));
    QVERIFY(!okno.isVisible());
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QCOMPARE(m_dm->komunikaty.first().ikona, int(TDM::IkonaBlad));
    QVERIFY2(m_dm->komunikaty.first().tresc.contains(szablon),
             qPrintable(m_dm->komunikaty.first().tresc));
    QCOMPARE(okno.SG1->model()->rowCount(), 0);
}

// The second layout needs no template: the report with results, its formulas shown computed,
// proposed and written as .xlsx with the register's sheet.
void TestFormEksportDoXLS::ukladZWynikami() {
    m_konf->Limity = TabelaLimitow::Wczytaj(QStringLiteral(ORVELLO_ZRODLA "/Pliki/LimityPEM.csv"));
    WynikPomiaru w;
    w.E = QStringLiteral("3.20");
    w.U = QStringLiteral("40");
    w.K = QStringLiteral("1.05");
    w.Czestotliwosc = QStringLiteral("800");
    m_dok->Punkty().UstawWynik(m_dok->Punkty().WierszePunktow().first(), w);
    TForm_EksportDoXLS okno(*m_dok, *m_konf, m_dir.filePath("brak.xls"), *m_dm);
    QCOMPARE(okno.cbUklad->currentText(), QStringLiteral("Szablon")); // the default
    QVERIFY(!okno.zWynikami());
    okno.cbUklad->setCurrentIndex(1); // rebuilds the preview
    QVERIFY(okno.zWynikami());
    QVERIFY(m_dm->komunikaty.isEmpty());
    const RaportWynikow &r = okno.raportWynikow();
    const QAbstractItemModel *m = okno.SG1->model();
    QCOMPARE(m->rowCount(), r.arkusz.wiersze());
    const int n = r.WierszNaglowkow;
    QCOMPARE(m->index(n, KolumnaWynikow::Nr).data().toString(), QStringLiteral("Nr"));
    QCOMPARE(m->index(n + 1, KolumnaWynikow::Wynik).data().toString(), QStringLiteral("4,704"));
    QCOMPARE(m->index(n + 1, KolumnaWynikow::Ocena).data().toString(),
             QStringLiteral("dotrzymany"));
    QCOMPARE(m->index(n + 2, KolumnaWynikow::Ocena).data().toString(), QString());
    const QString cel = m_dir.filePath("wyniki.xlsx");
    m_dm->pliki << cel;
    okno.ustawOtwieracza([](const QUrl &) { return true; });
    okno.aZapiszExecute();
    QCOMPARE(m_dm->pytaniaOPlik.size(), 1);
    QCOMPARE(m_dm->pytaniaOPlik.first().proponowany, QStringLiteral("Nowy_Export.xlsx"));
    QVERIFY(QFileInfo(cel).size() > 0);
    QVERIFY(m_dm->komunikaty.isEmpty());
}

void TestFormEksportDoXLS::dwaRazyTenSam() {
    QVERIFY(m_okno->ZbudujPodglad());
    // A copy on purpose: building again changes the window's report, and a reference would compare
    // it with itself.
    const Skoroszyt pierwszy = m_okno->raport().arkusz;
    QVERIFY(m_okno->ZbudujPodglad());
    const Skoroszyt &drugi = m_okno->raport().arkusz;
    QCOMPARE(drugi.wiersze(), pierwszy.wiersze());
    // Merges and formats must not pile up when the preview is built a second time.
    QCOMPARE(drugi.scalenia, pierwszy.scalenia);
    QCOMPARE(drugi.formaty.size(), pierwszy.formaty.size());
    for (int w = 0; w < drugi.wiersze(); ++w)
        for (int k = 0; k < drugi.kolumny(); ++k)
            QCOMPARE(drugi.komorka(w, k), pierwszy.komorka(w, k));
}

// A template row too low for its caption in the preview's font grows to show every line.
void TestFormEksportDoXLS::niskiWierszPodpisow() {
    Skoroszyt s;
    s.ustawRozmiar(2, 16);
    s.komorka(0, 4) = Komorka::zTekstem(
        QStringLiteral("Zmierzone natężenie pola elektrycznego E z niepewnością pomiaru"));
    // Heights are in twentieths of a point: 255 is 12.75 points, or 17 pixels at 96 dpi, and 1500
    // is 75 points, or 100 pixels.
    s.ustawWysokoscWiersza(0, 255); // one line
    s.komorka(1, 0) = Komorka::zTekstem(QStringLiteral("Nr"));
    s.ustawWysokoscWiersza(1, 1500); // 100 pixels
    s.ustawSzerokoscKolumny(4, 2000);
    const QString szablon = m_dir.filePath("niski.xls");
    QVERIFY(zapiszPlik(szablon, ZapiszXLSDoPamieci(s)));
    TForm_EksportDoXLS okno(*m_dok, *m_konf, szablon, *m_dm);
    QVERIFY(okno.ZbudujPodglad());
    const QModelIndex podpis = okno.SG1->model()->index(0, 4);
    // Less one pixel for the grid line, as in podglad().
    const qreal potrzeba = wysokoscTekstu(podpis, okno.SG1->columnWidth(4) - 1);
    // Makes sure that the caption needs more than two lines of 17 pixels; if it fitted in one, the
    // next check would prove nothing.
    QVERIFY2(potrzeba > 2 * 17, qPrintable(QString::number(potrzeba))); // several lines
    QVERIFY2(okno.SG1->rowHeight(0) >= potrzeba,
             qPrintable(QStringLiteral("%1 < %2").arg(okno.SG1->rowHeight(0)).arg(potrzeba)));
    // A row the template makes taller than its text keeps its height.
    QCOMPARE(okno.SG1->rowHeight(1), 100);
}

void TestFormEksportDoXLS::zrzutEkranu() {
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    wOknie([&]() -> QString {
        // Lets the event loop lay out and paint the window before it is grabbed.
        QTest::qWait(50);
        const QImage obraz = m_okno->grab().toImage();
        const QString blad = sprawdzZrzut(obraz, m_okno.get());
        WYMAGAJ(obraz.save(folder + QStringLiteral("/eksport.png")));
        m_okno->reject();
        // Returned after the picture is saved, so a failed check still leaves it to look at.
        return blad;
    });
}

QTEST_MAIN(TestFormEksportDoXLS)
#include "tst_formeksportdoxls.moc"
