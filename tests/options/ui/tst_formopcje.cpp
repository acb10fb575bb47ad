#include "dmtestowy.h"
#include "map/tabelaskal.h"
#include "oknatestowe.h"
#include "options/ui/formopcje.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "testsupport.h"
#include "zamkniecietestowe.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
    void tabelaNieposortowanaOznaczaProjekt();
    void okUstawiaSzablonBezZmian();
    void aktywnaKomorkaPogrubiona();
    void sortujPrzenosiBiezacaKomorke();
    void promienDomyslny();
    void stopkaBrak();
    void zamkniecieZPytaniem_data();
    void zamkniecieZPytaniem();
    void plikiCSV();
    void zrzutEkranu();

private:
    // Opens the dialog modally, runs `co` in it and returns when it closed.
    void wOknie(const std::function<QString()> &co);

    std::unique_ptr<DMTestowy> m_dm;
    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<TForm_Opcje> m_okno;
    std::unique_ptr<QAbstractItemModelTester> m_tester; // watches the scale table throughout
};

void TestFormOpcje::init() {
    m_dm = std::make_unique<DMTestowy>();
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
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
    ZamykaczModalny z([&co](QWidget *) { return co(); });
    m_okno->PokazOpcje();
    if (!z.ok())
        QTest::qFail(z.blad(), __FILE__, __LINE__);
}

void TestFormOpcje::pokazanie() {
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

void TestFormOpcje::tabelaNieposortowanaOznaczaProjekt() {
    m_konf->Skale.ustaw({{"15", "40000;7"}, {"10", "1250;7"}});
    wOknie([this]() -> QString {
        WYMAGAJ(m_okno->skale->tekst(0, 0) == QStringLiteral("10"));
        m_okno->reject();
        return {};
    });
    QVERIFY(m_dok->Zmiany()); // even though the user cancelled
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
    QCOMPARE(m_dok->WzorURL, QStringLiteral("http://127.0.0.1/<zoom>"));
    QVERIFY(!m_dok->Zmiany());
    QCOMPARE(m_konf->Opcje.DefMapaURL, QStringLiteral("http://127.0.0.1/<zoom>"));
    QCOMPARE(m_konf->Opcje.DefWspolN, 50.5f);
    QCOMPARE(m_konf->Skale.wiersze().last(),
             qMakePair(QStringLiteral("9"), QStringLiteral("625;7")));
    QCOMPARE(m_konf->Skale.MaxZoom(), 9); // stored last, until sorted again
}

void TestFormOpcje::aktywnaKomorkaPogrubiona() {
    wOknie([this]() -> QString {
        m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(1));
        QTableView *siatka = m_okno->SG1;
        siatka->setCurrentIndex(m_okno->skale->index(0, 2)); // "7"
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
        m_okno->AdvComboBox2->setCurrentIndex(0);
        WYMAGAJ(!m_okno->RichEdit1->isEnabled());
        m_okno->AdvComboBox2->setCurrentIndex(2);
        WYMAGAJ(m_okno->RichEdit1->isEnabled());
        m_okno->reject();
        return {};
    });
}

void TestFormOpcje::zamkniecieZPytaniem_data() {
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
        m_dm->odpowiedzi = {odpowiedz};
        m_okno->close(); // the title-bar button
        nadalOtwarty = m_okno->isVisible();
        zmiany = m_okno->Zmiany;
        if (nadalOtwarty) {
            WYMAGAJ(m_okno->AdvSpinEdit2->value() == 7000.0);
            m_okno->reject();
        }
        return {};
    });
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

// The table to a new CSV file and back; a file without a table is refused with a message
// naming it, and the grid keeps its rows.
void TestFormOpcje::plikiCSV() {
    QTemporaryDir dir;
    const QString nowy = dir.filePath("nowa.csv");
    const QString zly = dir.filePath("zly.csv");
    QVERIFY(zapiszPlik(zly, "to nie jest tabela\n"));
    int wierszy = 0;
    wOknie([&]() -> QString {
        m_dm->pliki = {nowy};
        m_okno->findChild<QAction *>("btnSkalaMapyZAPISZ")->trigger();
        WYMAGAJ(QFile::exists(nowy));
        m_dm->pliki = {zly};
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        wierszy = m_okno->skale->rowCount();
        m_dm->pliki = {nowy};
        m_okno->findChild<QAction *>("btnSkalaMapyOTWORZ")->trigger();
        WYMAGAJ(m_okno->skale->rowCount() == 11);
        m_okno->reject();
        return {};
    });
    QCOMPARE(czytajPlik(nowy).left(10), QByteArray("10,1250,7\n"));
    QCOMPARE(wierszy, 11);
    QCOMPARE(m_dm->komunikaty.size(), 1);
    QVERIFY(m_dm->komunikaty[0].tresc.contains(zly));
}

void TestFormOpcje::zrzutEkranu() {
    const QString folder = qEnvironmentVariable("ORVELLO_ZRZUTY");
    if (folder.isEmpty())
        QSKIP("ORVELLO_ZRZUTY not set");
    wOknie([&]() -> QString {
        QString bledy;
        for (int i = 0; i < 4; ++i) {
            m_okno->TV1->setCurrentItem(m_okno->TV1->topLevelItem(i));
            QTest::qWait(50);
            const QImage obraz = m_okno->grab().toImage();
            bledy += sprawdzZrzut(obraz, m_okno.get());
            WYMAGAJ(obraz.save(QStringLiteral("%1/opcje%2.png").arg(folder).arg(i)));
        }
        m_okno->reject();
        return bledy;
    });
}

QTEST_MAIN(TestFormOpcje)
#include "tst_formopcje.moc"
