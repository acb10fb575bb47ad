#include "dmtestowy.h"
#include "oknatestowe.h"
#include "options/ui/formopcje.h"
#include "options/ui/paneluslug.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// The options dialog over settings with the shipped services.
struct OknoOpcji {
    DMTestowy dm;
    Konfiguracja k;
    Dokument d{k};
    TForm_Opcje okno{k, d, dm};
    OknoOpcji() {
        k.Opcje.UslugiMapowe = Ustawienia::DomyslneUslugi();
        d.NowyProjekt();
    }
};

} // namespace

// The options page of the map services, alone and in the options dialog.
class TestPanelUslug : public QObject {
    Q_OBJECT
private slots:
    void wpisyTamIZPowrotem();
    void dodajUsunIZmiana();
    void stronaWOknieOpcji();
    void kolumnyNaZawartosc();
};

void TestPanelUslug::wpisyTamIZPowrotem() {
    PanelUslug p;
    const QList<WpisUslugi> wpisy = Ustawienia::DomyslneUslugi();
    p.ustaw(wpisy);
    QCOMPARE(p.tabela->rowCount(), 3);
    QCOMPARE(p.uslugi(), wpisy);
    // The kind and tile size are chosen, not typed.
    auto *rodzaj = qobject_cast<QComboBox *>(p.tabela->cellWidget(0, 1));
    // A cell widget is separate from the table's items, so uslugi() has to read these two columns
    // from the combo boxes.
    auto *kafel = qobject_cast<QComboBox *>(p.tabela->cellWidget(0, 2));
    QVERIFY(rodzaj && kafel);
    rodzaj->setCurrentText(QStringLiteral("TMS"));
    kafel->setCurrentText(QStringLiteral("512"));
    QCOMPARE(p.uslugi().first().Rodzaj, QStringLiteral("TMS"));
    QCOMPARE(p.uslugi().first().Kafel, 512);
}

void TestPanelUslug::dodajUsunIZmiana() {
    PanelUslug p;
    p.ustaw(Ustawienia::DomyslneUslugi());
    QSignalSpy zmiana(&p, &PanelUslug::zmieniono);
    p.btnDodaj->click();
    QCOMPARE(p.tabela->rowCount(), 4);
    // A row without a template is not a service.
    QCOMPARE(p.uslugi().size(), 3);
    // Column 3 holds the template; the spaces around it must be gone from the returned value.
    p.tabela->item(3, 3)->setText(QStringLiteral("  http://h/{z}/{x}/{y}.png "));
    QCOMPARE(p.uslugi().size(), 4);
    QCOMPARE(p.uslugi().last().Wzor, QStringLiteral("http://h/{z}/{x}/{y}.png"));
    // Removal works on the current row, so one is chosen first.
    p.tabela->setCurrentCell(0, 0);
    p.btnUsun->click();
    QCOMPARE(p.uslugi().size(), 3);
    QCOMPARE(p.uslugi().first().Rodzaj, QStringLiteral("WMTS"));
    // Adding, editing and removing must each be reported; a single action may emit more than once,
    // hence no exact count.
    QVERIFY(zmiana.size() >= 3);
}

namespace {
// The page of the options' tree that holds the services; -1 when there is none.
int stronaUslug(const TForm_Opcje &okno) {
    for (int i = 0; i < okno.TV1->topLevelItemCount(); ++i)
        if (okno.TV1->topLevelItem(i)->text(0) == QStringLiteral("Usługi mapowe"))
            return i;
    return -1;
}
} // namespace

// The dialog reads the list from the settings, counts an edit as a change, and stores it.
void TestPanelUslug::stronaWOknieOpcji() {
    OknoOpcji o;
    TForm_Opcje &okno = o.okno;
    const Konfiguracja &k = o.k;
    QVERIFY(okno.panelUslug);
    const int strona = stronaUslug(okno);
    QVERIFY(strona >= 0);
    QCOMPARE(okno.AdvPageControl1->indexOf(okno.panelUslug), strona);
    okno.WczytajOpcje();
    QCOMPARE(okno.panelUslug->uslugi(), k.Opcje.UslugiMapowe);
    QVERIFY(!okno.Zmiany);
    okno.panelUslug->tabela->item(1, 0)->setText(QStringLiteral("Orto"));
    QVERIFY(okno.Zmiany);
    okno.ZapiszOpcje();
    QCOMPARE(k.Opcje.UslugiMapowe.size(), 3);
    QCOMPARE(k.Opcje.UslugiMapowe[1].Nazwa, QStringLiteral("Orto"));
}

// At the dialog's own size every heading shows whole, the names, kinds, tiles and attributions
// fit their columns, and the address takes the rest, a real part of the table, with the whole
// address in its tool tip; a longer name widens its column.
void TestPanelUslug::kolumnyNaZawartosc() {
    OknoOpcji o;
    TForm_Opcje &okno = o.okno;
    okno.WczytajOpcje();
    okno.show();
    okno.TV1->setCurrentItem(okno.TV1->topLevelItem(stronaUslug(okno)));
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QTableWidget *t = okno.panelUslug->tabela;
    enum { kNazwa, kRodzaj, kKafel, kWzor, kAtrybucja };
    const auto sprawdz = [&](int adres) -> QString {
        QStringList bledy;
        const QHeaderView *h = t->horizontalHeader();
        for (int c = 0; c < t->columnCount(); ++c) {
            if (t->columnWidth(c) < h->sectionSizeHint(c))
                bledy << QStringLiteral("heading %1 cut").arg(c);
        }
        for (int r = 0; r < t->rowCount(); ++r) {
            for (const int c : {int(kNazwa), int(kAtrybucja)}) {
                if (t->fontMetrics().horizontalAdvance(t->item(r, c)->text()) >= t->columnWidth(c))
                    bledy << QStringLiteral("row %1 column %2 cut").arg(r).arg(c);
            }
            for (const int c : {int(kRodzaj), int(kKafel)}) {
                if (t->cellWidget(r, c)->width() < t->cellWidget(r, c)->sizeHint().width())
                    bledy << QStringLiteral("row %1 box %2 cut").arg(r).arg(c);
            }
            if (t->item(r, kWzor)->toolTip() != t->item(r, kWzor)->text())
                bledy << QStringLiteral("row %1 address tip").arg(r);
        }
        if (h->length() != t->viewport()->width() || t->horizontalScrollBar()->isVisible())
            bledy << QStringLiteral("columns %1 px in %2 px")
                         .arg(h->length())
                         .arg(t->viewport()->width());
        if (t->columnWidth(kWzor) < adres)
            bledy << QStringLiteral("address %1 px").arg(t->columnWidth(kWzor));
        return bledy.join(QStringLiteral("; "));
    };
    // Of the 700 px of the table, the address had 50.
    QTRY_COMPARE(sprawdz(30 * t->fontMetrics().averageCharWidth()), QString());
    QCOMPARE(tekstyUciete(&okno), QString());

    const int nazwa = t->columnWidth(kNazwa);
    okno.panelUslug->btnDodaj->click();
    t->item(3, kNazwa)->setText(QStringLiteral("Ortofotomapa archiwalna 2015"));
    t->item(3, kWzor)->setText(QStringLiteral("https://127.0.0.1/archiwum/{z}/{x}/{y}.jpg"));
    QVERIFY(t->columnWidth(kNazwa) > nazwa);
    QTRY_COMPARE(sprawdz(t->horizontalHeader()->sectionSizeHint(kWzor)), QString());
}

QTEST_MAIN(TestPanelUslug)
#include "tst_paneluslug.moc"
