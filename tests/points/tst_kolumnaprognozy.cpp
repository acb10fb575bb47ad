#include "antennas/prognoza.h"
#include "geo/geodezja.h"
#include "points/kolumnaprognozy.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

using K = KolumnaPrognozy;

bool objete(const QSignalSpy &spy, int wiersz, int kolumna) {
    for (const QList<QVariant> &s : spy) {
        const auto od = s[0].value<QModelIndex>();
        const auto doK = s[1].value<QModelIndex>();
        if (od.row() <= wiersz && wiersz <= doK.row() && od.column() <= kolumna &&
            kolumna <= doK.column())
            return true;
    }
    return false;
}

// The reference antenna: EIRP 2000 W at 30 m, tilt 6°, towards 40°.
Instalacja wzorcowa() {
    Antena a;
    a.Azymut = 40;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    Instalacja i;
    i.Anteny = {a};
    return i;
}

} // namespace

class TestKolumnaPrognozy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wartosci();
    void bezAnten();
    void zaZmianami();
    void kolumnyBezZmian();

private:
    QString komorka(int wiersz) const {
        return m_s->data(m_s->index(wiersz, K::kEPrognoza)).toString();
    }
    int dodaj(int azymut, int dystans) {
        const WspolrzedneGeo g = WspolrzednePunktu(m_dok->odniesienie(), azymut, dystans);
        m->DodajPunkt({azymut, dystans, g.N, g.E, QString(), QStringLiteral("W")});
        return wiersz(azymut, dystans);
    }
    // The list keeps its points in order: where one went.
    int wiersz(int azymut, int dystans) const {
        for (int w = 0; w < m->rowCount(); ++w) {
            const TPunkt p = m->WierszDoPunktu(w);
            if (m->CzyKompletny(w) && p.Azymut == azymut && p.Dystans == dystans)
                return w;
        }
        return -1;
    }

    std::unique_ptr<Konfiguracja> m_konf;
    std::unique_ptr<Dokument> m_dok;
    std::unique_ptr<KolumnaPrognozy> m_s;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    ModelPunktow *m = nullptr;
};

void TestKolumnaPrognozy::init() {
    m_konf = std::make_unique<Konfiguracja>();
    m_dok = std::make_unique<Dokument>(*m_konf);
    m_dok->NowyProjekt();
    m = &m_dok->Punkty();
    m_s = std::make_unique<KolumnaPrognozy>(*m_dok);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_s.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestKolumnaPrognozy::cleanup() {
    m_tester.reset();
    m_s.reset();
    m_dok.reset();
    m_konf.reset();
}

// The reference case's numbers at the points' azimuths and distances, read-only.
void TestKolumnaPrognozy::wartosci() {
    m_dok->UstawAnteny(wzorcowa());
    dodaj(40, 200);
    dodaj(100, 100);
    dodaj(40, 500);
    const int na200 = wiersz(40, 200);
    const int obok = wiersz(100, 100); // 60° off the antenna
    const int na500 = wiersz(40, 500);
    const int pusty = m->DodajWiersz();
    QCOMPARE(komorka(na200), QStringLiteral("1.0872"));
    QCOMPARE(komorka(obok), QStringLiteral("0.1326"));
    QCOMPARE(komorka(na500), QStringLiteral("0.3924"));
    QCOMPARE(komorka(pusty), QString());
    const QModelIndex i = m_s->index(na200, K::kEPrognoza);
    QVERIFY(!(m_s->flags(i) & Qt::ItemIsEditable));
    QVERIFY(!m_s->setData(i, QStringLiteral("5")));
    QCOMPARE(komorka(na200), QStringLiteral("1.0872"));
    QCOMPARE(m_s->data(i, Qt::ToolTipRole).toString(), OpisPrognozy());
    QCOMPARE(m_s->headerData(K::kEPrognoza, Qt::Horizontal).toString(),
             QStringLiteral("E prognoza [V/m]"));
    QCOMPARE(m_s->headerData(K::kEPrognoza, Qt::Horizontal, Qt::ToolTipRole).toString(),
             OpisPrognozy());
}

void TestKolumnaPrognozy::bezAnten() {
    const int w = dodaj(40, 200);
    QCOMPARE(komorka(w), QString());
    QVERIFY(!m_s->data(m_s->index(w, K::kEPrognoza), Qt::ToolTipRole).isValid());
}

// The cells follow the antennas and the rows' edits.
void TestKolumnaPrognozy::zaZmianami() {
    const int w = dodaj(40, 200);
    QSignalSpy zmiany(m_s.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy naglowek(m_s.get(), &QAbstractItemModel::headerDataChanged);
    m_dok->UstawAnteny(wzorcowa());
    QVERIFY(objete(zmiany, w, K::kEPrognoza));
    QVERIFY(!naglowek.isEmpty());
    QCOMPARE(komorka(w), QStringLiteral("1.0872"));
    zmiany.clear();
    m->ustawTekst(w, ModelPunktow::kDystans, QStringLiteral("150"));
    QVERIFY(objete(zmiany, w, K::kEPrognoza));
    QCOMPARE(komorka(w), QStringLiteral("0.8901"));
    zmiany.clear();
    Instalacja dwie = wzorcowa();
    dwie.Anteny << dwie.Anteny[0];
    m_dok->UstawAnteny(dwie);
    QVERIFY(objete(zmiany, w, K::kEPrognoza));
    QCOMPARE(komorka(w), QString::number(0.890059158282 * std::sqrt(2.0), 'f', 4));
    m_dok->UstawAnteny(Instalacja{});
    QCOMPARE(komorka(w), QString());
}

// The grid's other columns are KolumnyUkladow's, the new one after them.
void TestKolumnaPrognozy::kolumnyBezZmian() {
    const int w = dodaj(40, 200);
    KolumnyUkladow uklady(*m_dok);
    QCOMPARE(m_s->columnCount(), uklady.columnCount() + 1);
    QCOMPARE(int(K::kEPrognoza), uklady.columnCount());
    for (int k = 0; k < uklady.columnCount(); ++k) {
        QCOMPARE(m_s->data(m_s->index(w, k)), uklady.data(uklady.index(w, k)));
        QCOMPARE(m_s->flags(m_s->index(w, k)), uklady.flags(uklady.index(w, k)));
        QCOMPARE(m_s->headerData(k, Qt::Horizontal), uklady.headerData(k, Qt::Horizontal));
    }
    QVERIFY(!m_s->mapToSource(m_s->index(w, K::kEPrognoza)).isValid());
}

QTEST_GUILESS_MAIN(TestKolumnaPrognozy)
#include "tst_kolumnaprognozy.moc"
