#include "oknatestowe.h"
#include "project/daneobiektu.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/ui/formdaneobiektu.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestFormDaneObiektu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pokazujeObiekt();
    void zamkniecie_data();
    void zamkniecie();
    void znakiSpozaStronyKodowej();
    void tekstySieMieszcza();

private:
    QLineEdit *pole(const char *klucz) const;

    std::unique_ptr<Konfiguracja> m_konf; // the laboratory's defaults set
    std::unique_ptr<Dokument> m_dok;      // a new project: the defaults proposed
    std::unique_ptr<TForm_DaneObiektu> m_okno;
};

void TestFormDaneObiektu::init() {
    m_konf = std::make_unique<Konfiguracja>();
    m_konf->Opcje.Laboratorium = QStringLiteral("Laboratorium Badań Pól Elektromagnetycznych");
    m_konf->Opcje.NrAkredytacji = QStringLiteral("AB 1234");
    m_konf->Opcje.Wykonali = QStringLiteral("mgr inż. Zofia Łęcka");
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    m_okno = std::make_unique<TForm_DaneObiektu>(*m_dok, m_konf->Opcje);
}

void TestFormDaneObiektu::cleanup() {
    m_okno.reset();
    m_dok.reset();
    m_konf.reset();
}

QLineEdit *TestFormDaneObiektu::pole(const char *klucz) const {
    return m_okno->findChild<QLineEdit *>(QStringLiteral("ed") + QLatin1String(klucz));
}

// A box per field, named after its key, with the document's data (here the proposal).
void TestFormDaneObiektu::pokazujeObiekt() {
    QCOMPARE(m_okno->Pola.size(), qsizetype(PolaObiektu().size()));
    for (const PoleObiektu &p : PolaObiektu()) {
        QLineEdit *e = pole(p.Klucz);
        QVERIFY2(e, p.Klucz);
        QCOMPARE(e->text(), m_dok->Obiekt().*p.Pole);
        auto *l = m_okno->findChild<QLabel *>(QStringLiteral("lbl") + QLatin1String(p.Klucz));
        QVERIFY2(l && l->buddy() == e, p.Klucz);
        QCOMPARE(l->text(), QString::fromUtf8(p.Etykieta) + u':');
    }
    QCOMPARE(pole("Laboratorium")->text(), m_konf->Opcje.Laboratorium);
    QVERIFY(pole("NazwaInstalacji")->text().isEmpty());
    QVERIFY(!m_okno->chkZapamietajLaboratorium->isChecked());
    QVERIFY(!m_okno->lblUwaga->isVisibleTo(m_okno.get()));
    QVERIFY(m_okno->btnOK->isEnabled());
}

void TestFormDaneObiektu::zamkniecie_data() {
    QTest::addColumn<QString>("stacja"); // typed into Numer stacji; "-" types nothing
    QTest::addColumn<bool>("zapamietaj");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("wynik"); // Numer stacji in the document afterwards
    QTest::addColumn<bool>("zmiany");   // the document is changed
    QTest::addColumn<bool>("lab");      // the laboratory's typed name went to the settings
    QTest::newRow("OK applies") << "BT 45-01" << false << true << "BT 45-01" << true << false;
    QTest::newRow("OK with line breaks, blanks")
        << " BT\r\n45\n01 " << false << true << "BT 45 01" << true << false;
    QTest::newRow("OK confirms the proposal") << "-" << false << true << "" << true << false;
    QTest::newRow("OK remembers the laboratory") << "X" << true << true << "X" << true << true;
    QTest::newRow("Anuluj leaves all") << "BT 45-01" << true << false << "" << false << false;
}

// OK applies the fields through the document and marks it changed; Anuluj changes nothing. The
// laboratory goes to the settings only when asked to.
void TestFormDaneObiektu::zamkniecie() {
    QFETCH(QString, stacja);
    QFETCH(bool, zapamietaj);
    QFETCH(bool, ok);
    QFETCH(QString, wynik);
    const QString lab = QStringLiteral("Lab \"Pole\" & <EM>; nr=7");
    const QString przedLab = m_konf->Opcje.Laboratorium;
    if (stacja != QLatin1String("-")) {
        pole("NumerStacji")->setText(stacja);
        pole("Laboratorium")->setText(lab);
    }
    m_okno->chkZapamietajLaboratorium->setChecked(zapamietaj);
    m_okno->show();
    QTest::mouseClick(ok ? m_okno->btnOK : m_okno->btnAnuluj, Qt::LeftButton);
    QVERIFY(!m_okno->isVisible());
    QCOMPARE(m_okno->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(m_dok->Obiekt().NumerStacji, wynik);
    QTEST(m_dok->Zmiany(), "zmiany");
    QCOMPARE(m_dok->ObiektZUstawien(), !ok);
    if (ok) {
        QCOMPARE(m_dok->ObiektDoZapisu(), m_dok->Obiekt());
        QCOMPARE(m_dok->Obiekt().Laboratorium, stacja == QLatin1String("-") ? przedLab : lab);
        QCOMPARE(m_dok->Obiekt().Wykonali, m_konf->Opcje.Wykonali);
    }
    QTEST(m_konf->Opcje.Laboratorium == lab, "lab");
    QCOMPARE(m_konf->Opcje.Laboratorium == przedLab, !(zapamietaj && ok));

    // Once confirmed, OK with nothing edited is no change.
    if (ok) {
        m_dok->UstawZmiany(false);
        TForm_DaneObiektu znowu(*m_dok, m_konf->Opcje);
        znowu.show();
        QTest::mouseClick(znowu.btnOK, Qt::LeftButton);
        QCOMPARE(znowu.result(), int(QDialog::Accepted));
        QVERIFY(!m_dok->Zmiany());
    }
}

// A character the project file cannot hold keeps OK disabled and says which field has it.
void TestFormDaneObiektu::znakiSpozaStronyKodowej() {
    m_okno->show();
    pole("Operator")->setText(QStringLiteral("Оператор"));
    pole("Adres")->setText(QStringLiteral("ul. Zielona ✓"));
    QVERIFY(!m_okno->btnOK->isEnabled());
    QVERIFY(m_okno->lblUwaga->isVisible());
    QVERIFY(m_okno->lblUwaga->text().contains(QStringLiteral("Adres, Operator")));
    QTest::mouseClick(m_okno->btnOK, Qt::LeftButton);
    QTest::keyClick(pole("Adres"), Qt::Key_Return);
    QVERIFY(m_okno->isVisible());
    QVERIFY(m_dok->ObiektZUstawien());

    pole("Operator")->setText(QStringLiteral("Operator „Łączność” — €"));
    QVERIFY(!m_okno->btnOK->isEnabled());
    QVERIFY(!m_okno->lblUwaga->text().contains(QStringLiteral("Operator")));
    pole("Adres")->setText(QStringLiteral("ul. Zielona 1"));
    QVERIFY(m_okno->btnOK->isEnabled());
    QVERIFY(!m_okno->lblUwaga->isVisible());
    QTest::mouseClick(m_okno->btnOK, Qt::LeftButton);
    QCOMPARE(m_dok->Obiekt().Operator, QStringLiteral("Operator „Łączność” — €"));
}

// At its default size every label, box and button shows its whole text, also the longest data.
void TestFormDaneObiektu::tekstySieMieszcza() {
    pole("NazwaInstalacji")->setText(QStringLiteral("Stacja bazowa telefonii komórkowej Pl"));
    m_okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
    QCOMPARE(tekstyUciete(m_okno.get()), QString());
    for (QLineEdit *e : m_okno->Pola)
        QVERIFY2(e->width() >= e->fontMetrics().averageCharWidth() * 40,
                 qPrintable(e->objectName()));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestFormDaneObiektu t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formdaneobiektu.moc"
