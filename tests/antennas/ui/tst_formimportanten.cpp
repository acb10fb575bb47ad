#include "antennas/ui/formimportanten.h"
#include "dmtestowy.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestFormImportAnten : public QObject {
    Q_OBJECT
private slots:
    void init();
    void podgladIdzieZaMapowaniem();
    void anulujZwracaNic();
    void importujZastepujeAlboDopisuje_data();
    void importujZastepujeAlboDopisuje();
    void polozenieISektory();
    void zlyPlikPrzezKomunikat();

private:
    QString plik(const QByteArray &tresc, const QString &nazwa = QStringLiteral("anteny.csv"));
    // The given column of every row of a preview table, "|" between them.
    static QString kolumna(const QDialog &f, const char *tabela, int k);

    QTemporaryDir m_dir;
    DMTestowy m_dm;
    QList<Antena> m_obecne;
};

void TestFormImportAnten::init() {
    m_dm.komunikaty.clear();
    Antena a;
    a.Azymut = 300;
    a.Wysokosc = 20;
    a.EIRP = 100;
    m_obecne = {a};
}

QString TestFormImportAnten::plik(const QByteArray &tresc, const QString &nazwa) {
    const QString sciezka = m_dir.filePath(nazwa);
    return zapiszPlik(sciezka, tresc) ? sciezka : QString();
}

QString TestFormImportAnten::kolumna(const QDialog &f, const char *tabela, int k) {
    const auto *t = f.findChild<QTableWidget *>(QString::fromLatin1(tabela));
    QStringList wynik;
    for (int w = 0; t && w < t->rowCount(); ++w)
        wynik << t->item(w, k)->text();
    return wynik.join(u'|');
}

void TestFormImportAnten::podgladIdzieZaMapowaniem() {
    // "Moc" names no unit: it starts skipped, and nothing can be imported without a power.
    TForm_ImportAnten f({}, m_dm);
    QVERIFY(f.Wczytaj(plik("azymut;wysokosc;moc;EIRP [W]\n40;30;63;1000\n160;30;60;\n")));
    QCOMPARE(f.windowTitle(), QStringLiteral("Import anten"));
    auto *importuj = f.findChild<QPushButton *>(QStringLiteral("btnImportuj"));
    auto *moc = f.findChild<QComboBox *>(QStringLiteral("cbPole3"));
    auto *eirp = f.findChild<QComboBox *>(QStringLiteral("cbPole4"));
    QVERIFY(importuj && moc && eirp);
    QCOMPARE(moc->currentData().toInt(), int(PoleAnteny::Pomin));
    QCOMPARE(moc->itemText(0), QStringLiteral("(pomiń)"));
    // Only the first row has a power in the EIRP column.
    QCOMPARE(kolumna(f, "tbAnteny", 5), QStringLiteral("1000"));
    QCOMPARE(kolumna(f, "tbProblemy", 0), QStringLiteral("3"));
    QVERIFY(importuj->isEnabled());

    // The user says the power is in dBm: the power is one field, so the EIRP column gives it up.
    moc->setCurrentIndex(moc->findData(int(PoleAnteny::EIRP_dBm)));
    QCOMPARE(eirp->currentData().toInt(), int(PoleAnteny::Pomin));
    QCOMPARE(kolumna(f, "tbAnteny", 5), QStringLiteral("1995.26|1000"));
    QCOMPARE(kolumna(f, "tbProblemy", 0), QString());
    // ERP in dBm: 1.64 times as much.
    moc->setCurrentIndex(moc->findData(int(PoleAnteny::ERP_dBm)));
    QCOMPARE(kolumna(f, "tbAnteny", 5), QStringLiteral("3272.23|1640"));
    QCOMPARE(f.Mapowanie().kolumny, (QList<int>{PoleAnteny::Azymut, PoleAnteny::Wysokosc,
                                                PoleAnteny::ERP_dBm, PoleAnteny::Pomin}));
    // No azimuth: nothing to import, and the summary says why.
    auto *az = f.findChild<QComboBox *>(QStringLiteral("cbPole1"));
    az->setCurrentIndex(az->findData(int(PoleAnteny::Pomin)));
    QCOMPARE(kolumna(f, "tbAnteny", 2), QString());
    QVERIFY(!importuj->isEnabled());
    QVERIFY(f.findChild<QLabel *>(QStringLiteral("lbPodsumowanie"))
                ->text()
                .contains(QStringLiteral("azymutem")));
}

void TestFormImportAnten::anulujZwracaNic() {
    const QString p = plik("azymut;wysokosc;eirp\n40;30;2000\n");
    TForm_ImportAnten f(m_obecne, m_dm);
    QTimer::singleShot(0, &f,
                       [&f] { f.findChild<QPushButton *>(QStringLiteral("btnAnuluj"))->click(); });
    QCOMPARE(f.Importuj(p), std::nullopt);
    QVERIFY(m_dm.komunikaty.isEmpty());
}

void TestFormImportAnten::importujZastepujeAlboDopisuje_data() {
    QTest::addColumn<QString>("przycisk");
    QTest::addColumn<QString>("azymuty");
    QTest::newRow("Dopisz") << "rbDopisz"
                            << "300|40|40";
    QTest::newRow("Zastąp tabelę") << "rbZastap"
                                   << "40|40";
}

void TestFormImportAnten::importujZastepujeAlboDopisuje() {
    QFETCH(QString, przycisk);
    QFETCH(QString, azymuty);
    const QString p = plik("azymut;wysokosc;eirp;pasmo\n40;30;2000;LTE800\n40;30;1000;2100\n");
    TForm_ImportAnten f(m_obecne, m_dm);
    // The table holds antennas: they are kept unless the user says otherwise.
    QVERIFY(f.findChild<QRadioButton *>(QStringLiteral("rbDopisz"))->isChecked());
    QTimer::singleShot(0, &f, [&f, przycisk] {
        f.findChild<QRadioButton *>(przycisk)->click();
        f.findChild<QPushButton *>(QStringLiteral("btnImportuj"))->click();
    });
    const std::optional<QList<Antena>> wynik = f.Importuj(p);
    QVERIFY(wynik);
    QStringList az;
    for (const Antena &a : *wynik)
        az << QString::number(a.Azymut);
    QCOMPARE(az.join(u'|'), azymuty);
    QCOMPARE(wynik->last().Czestotliwosc, 2100.0);
}

void TestFormImportAnten::polozenieISektory() {
    TForm_ImportAnten f({}, m_dm);
    QVERIFY(f.Wczytaj(plik("Sektor;Azymut;H anteny;EIRP [W];Pasmo;Szer. geogr.;Dł. geogr.\n"
                           "A;40;30;2000;LTE800;52N13'47'';21E00'44''\n"
                           "A;40;30;1500;UMTS2100;;\nB;160;30;2000;LTE800;;\n")));
    // Two bands on one azimuth: one sector of two antennas.
    QCOMPARE(kolumna(f, "tbSektory", 1), QStringLiteral("40|160"));
    QCOMPARE(kolumna(f, "tbSektory", 2), QStringLiteral("1, 2|3"));
    QCOMPARE(kolumna(f, "tbSektory", 3), QStringLiteral("800+2100|800"));
    QCOMPARE(kolumna(f, "tbSektory", 4), QStringLiteral("3500|2000"));
    const QString polozenie = f.findChild<QLabel *>(QStringLiteral("lbPolozenie"))->text();
    QVERIFY2(polozenie.contains(QStringLiteral("52°13′47″ N, 21°00′44″ E")), qPrintable(polozenie));
    // The first rows of the file are there to look at.
    QVERIFY(f.findChild<QPlainTextEdit *>(QStringLiteral("edPoczatek"))
                ->toPlainText()
                .startsWith(QStringLiteral("Sektor;Azymut")));
}

void TestFormImportAnten::zlyPlikPrzezKomunikat() {
    TForm_ImportAnten f(m_obecne, m_dm);
    QCOMPARE(f.Importuj(plik(QByteArray("PK\x03\x04garbage", 11), QStringLiteral("z.xlsx"))),
             std::nullopt);
    QCOMPARE(m_dm.komunikaty.size(), 1);
    QVERIFY2(m_dm.komunikaty.first().tresc.contains(QStringLiteral("zip")),
             qPrintable(m_dm.komunikaty.first().tresc));
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(TestFormImportAnten)
#include "tst_formimportanten.moc"
