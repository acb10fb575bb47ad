#include "dmtestowy.h"
#include "measurements/ui/formimportpomiarow.h"
#include "points/modelpunktow.h"
#include "shell/ustawienia.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestFormImportPomiarow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void podgladIdzieZaMapowaniem();
    void anulujNicNieZmienia();
    void importujJednymKrokiem();
    void zapamietaneMapowanieWraca();
    void zlyPlikPrzezKomunikat();

private:
    QString plikCsv(const QByteArray &tresc);
    // "point:field:old>new" of every row of the preview table.
    static QStringList zmiany(const TForm_ImportPomiarow &f);

    QTemporaryDir m_dir;
    ModelPunktow m_punkty;
    Ustawienia m_ustawienia;
    DMTestowy m_dm;
};

void TestFormImportPomiarow::init() {
    m_punkty.WczytajPunkty(iniZBajtow("[Dane]\r\nPunktow=2\r\n[Punkty]\r\nP01=W;10;100;;;\r\n"
                                      "P02=W;20;100;;;\r\n"));
    m_ustawienia = Ustawienia::domyslne();
    m_dm.komunikaty.clear();
}

QString TestFormImportPomiarow::plikCsv(const QByteArray &tresc) {
    const QString sciezka = m_dir.filePath(QStringLiteral("wyniki.csv"));
    if (!zapiszPlik(sciezka, tresc))
        return {};
    return sciezka;
}

QStringList TestFormImportPomiarow::zmiany(const TForm_ImportPomiarow &f) {
    const auto *t = f.findChild<QTableWidget *>(QStringLiteral("tbZmiany"));
    QStringList wynik;
    for (int w = 0; t && w < t->rowCount(); ++w)
        wynik << QStringLiteral("%1:%2:%3>%4")
                     .arg(t->item(w, 0)->text(), t->item(w, 1)->text(), t->item(w, 2)->text(),
                          t->item(w, 3)->text());
    return wynik;
}

void TestFormImportPomiarow::podgladIdzieZaMapowaniem() {
    // The second column's name is none the import knows: it starts skipped.
    TForm_ImportPomiarow f(m_punkty, m_ustawienia, m_dm);
    QVERIFY(f.Wczytaj(plikCsv("nr;odczyt;x\n1;3,2;800\n2;5;900\n7;1;1\n")));
    QCOMPARE(f.windowTitle(), QStringLiteral("Import wyników pomiarów"));
    auto *importuj = f.findChild<QPushButton *>(QStringLiteral("btnImportuj"));
    QVERIFY(importuj);
    QVERIFY(!importuj->isEnabled()); // only the number is mapped
    QVERIFY(zmiany(f).isEmpty());

    auto *cel2 = f.findChild<QComboBox *>(QStringLiteral("cbCel2"));
    auto *cel3 = f.findChild<QComboBox *>(QStringLiteral("cbCel3"));
    QVERIFY(cel2 && cel3);
    cel2->setCurrentIndex(cel2->findData(int(WynikPomiaru::pE)));
    QCOMPARE(zmiany(f), (QStringList{"1:E [V/m]:—>3.2", "2:E [V/m]:—>5"}));
    QVERIFY(importuj->isEnabled());
    cel3->setCurrentIndex(cel3->findData(int(WynikPomiaru::pCzestotliwosc)));
    QCOMPARE(zmiany(f), (QStringList{"1:E [V/m]:—>3.2", "1:f [MHz]:—>800", "2:E [V/m]:—>5",
                                     "2:f [MHz]:—>900"}));
    // A target taken by another column leaves the one that held it.
    cel3->setCurrentIndex(cel3->findData(int(WynikPomiaru::pE)));
    QCOMPARE(cel2->currentData().toInt(), CelKolumny::Pomin);
    QCOMPARE(zmiany(f), (QStringList{"1:E [V/m]:—>800", "2:E [V/m]:—>900"}));
    QCOMPARE(f.Mapowanie().naTekst(), QStringLiteral("Nr;-;E"));

    const auto *problemy = f.findChild<QTableWidget *>(QStringLiteral("tbProblemy"));
    QCOMPARE(problemy->rowCount(), 1);
    QCOMPARE(problemy->item(0, 0)->text(), QStringLiteral("4"));
    QVERIFY(problemy->item(0, 1)->text().contains(QStringLiteral("nie ma punktu nr 7")));
}

void TestFormImportPomiarow::anulujNicNieZmienia() {
    const QString plik = plikCsv("nr;E\n1;3.2\n");
    TForm_ImportPomiarow f(m_punkty, m_ustawienia, m_dm);
    // The modal entry point, answered by the cancel button once it shows.
    QTimer::singleShot(0, &f,
                       [&f] { f.findChild<QPushButton *>(QStringLiteral("btnAnuluj"))->click(); });
    QVERIFY(!f.Importuj(plik));
    QCOMPARE(m_punkty.Wynik(m_punkty.WierszePunktow()[0]), WynikPomiaru{});
    QCOMPARE(m_punkty.Cofanie().count(), 0);
    QVERIFY(m_ustawienia.MapowaniaImportu.isEmpty());
}

void TestFormImportPomiarow::importujJednymKrokiem() {
    const QString plik = plikCsv("nr;E;U\n1;3.2;40\n2;5;30\n");
    TForm_ImportPomiarow f(m_punkty, m_ustawienia, m_dm);
    QTimer::singleShot(
        0, &f, [&f] { f.findChild<QPushButton *>(QStringLiteral("btnImportuj"))->click(); });
    QVERIFY(f.Importuj(plik));
    QCOMPARE(f.Zaimportowanych(), 2);
    QCOMPARE(m_punkty.Wynik(m_punkty.WierszePunktow()[0]).E, QStringLiteral("3.2"));
    QCOMPARE(m_punkty.Wynik(m_punkty.WierszePunktow()[1]).U, QStringLiteral("30"));
    QCOMPARE(m_punkty.Cofanie().count(), 1);
    m_punkty.Cofanie().undo();
    QCOMPARE(m_punkty.Wynik(m_punkty.WierszePunktow()[1]), WynikPomiaru{});
    QCOMPARE(m_ustawienia.MapowaniaImportu.size(), 1);
    QCOMPARE(m_ustawienia.MapowaniaImportu.first().second, QStringLiteral("Nr;E;U"));
}

void TestFormImportPomiarow::zapamietaneMapowanieWraca() {
    m_ustawienia.MapowaniaImportu = {{QStringLiteral("nr;odczyt"), QStringLiteral("Nr;E")}};
    TForm_ImportPomiarow f(m_punkty, m_ustawienia, m_dm);
    QVERIFY(f.Wczytaj(plikCsv("Nr;Odczyt\n2;0,5\n")));
    QCOMPARE(f.findChild<QComboBox *>(QStringLiteral("cbCel2"))->currentData().toInt(),
             int(WynikPomiaru::pE));
    QCOMPARE(zmiany(f), QStringList{"2:E [V/m]:—>0.5"});
}

void TestFormImportPomiarow::zlyPlikPrzezKomunikat() {
    TForm_ImportPomiarow f(m_punkty, m_ustawienia, m_dm);
    QVERIFY(!f.Importuj(plikCsv(QByteArray("\0\x01\x02garbage", 10))));
    QCOMPARE(m_dm.komunikaty.size(), 1);
    QVERIFY(m_dm.komunikaty.first().tresc.contains(QStringLiteral("nie jest plik tekstowy")));
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(TestFormImportPomiarow)
#include "tst_formimportpomiarow.moc"
