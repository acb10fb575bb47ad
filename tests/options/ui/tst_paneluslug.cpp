/*
 * Drives the services panel first as a lone widget, then as a page of the options dialog. In the
 * panel, a list given to ustaw() fills the table and uslugi() rebuilds a list from whatever the
 * cells then hold, so tests edit cells and compare lists. In the dialog, WczytajOpcje() must come
 * before any edit and ZapiszOpcje() after it, because only the latter is expected to put the
 * panel's list into the shared settings object.
 */
#include "dmtestowy.h"
#include "options/ui/formopcje.h"
#include "options/ui/paneluslug.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

// The options page of the map services, alone and in the options dialog.
class TestPanelUslug : public QObject {
    Q_OBJECT
private slots:
    void wpisyTamIZPowrotem();
    void dodajUsunIZmiana();
    void stronaWOknieOpcji();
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

// The dialog reads the list from the settings, counts an edit as a change, and stores it.
void TestPanelUslug::stronaWOknieOpcji() {
    DMTestowy dm;
    Konfiguracja k;
    k.Opcje.UslugiMapowe = Ustawienia::DomyslneUslugi();
    Dokument d(k);
    d.NowyProjekt();
    TForm_Opcje okno(k, d, dm);
    QVERIFY(okno.panelUslug);
    QCOMPARE(okno.TV1->topLevelItem(okno.TV1->topLevelItemCount() - 1)->text(0),
             QStringLiteral("Usługi mapowe"));
    // Tree row and page index have to agree.
    QCOMPARE(okno.AdvPageControl1->indexOf(okno.panelUslug), okno.TV1->topLevelItemCount() - 1);
    okno.WczytajOpcje();
    QCOMPARE(okno.panelUslug->uslugi(), k.Opcje.UslugiMapowe);
    // Filling the table during loading must not count as an edit.
    QVERIFY(!okno.Zmiany);
    okno.panelUslug->tabela->item(1, 0)->setText(QStringLiteral("Orto"));
    QVERIFY(okno.Zmiany);
    okno.ZapiszOpcje();
    QCOMPARE(k.Opcje.UslugiMapowe.size(), 3);
    QCOMPARE(k.Opcje.UslugiMapowe[1].Nazwa, QStringLiteral("Orto"));
}

QTEST_MAIN(TestPanelUslug)
#include "tst_paneluslug.moc"
