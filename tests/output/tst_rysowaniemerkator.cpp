#include "map/projekcjaarkusza.h"
#include "output/rysowanie.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"

#include <QTest>
#include <cmath>

// A Web Mercator sheet is drawn by its own projection, from its recorded reference pixel: the
// reference marker there, a point's marker at the pixel of its coordinates.
namespace {
QImage kwadrat(QColor kolor, int bok = 3) {
    QImage obraz(bok, bok, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(kolor);
    return obraz;
}
} // namespace

class TestRysowanieMerkator : public QObject {
    Q_OBJECT
private slots:
    void znacznikiNaMiejscu_data() {
        QTest::addColumn<bool>("mercator");
        QTest::addColumn<QPoint>("odniesienie");
        QTest::newRow("Mercator, reference pixel off the centre") << true << QPoint(150, 100);
        QTest::newRow("table, reference pixel off the centre") << false << QPoint(150, 100);
    }
    void znacznikiNaMiejscu() {
        QFETCH(bool, mercator);
        QFETCH(QPoint, odniesienie);
        Konfiguracja k;
        Dokument d(k);
        d.NowyProjekt();
        QImage arkusz(400, 300, QImage::Format_RGB32);
        arkusz.fill(Qt::white);
        d.UstawArkusz(2, arkusz);
        d.Georeferencja = {mercator, 256, 1.0, odniesienie};
        // A manual point about 33 m north and 34 m east of the reference.
        const TPunkt punkt{33, 130, NaWspolrzedna(52.0003f), NaWspolrzedna(20.0005f), "", "R"};
        d.Punkty().DodajPunkt(punkt);
        ZnacznikiArkusza z;
        z.PunktReferenc = kwadrat(Qt::blue);
        z.PunktPomiar = kwadrat(Qt::green, 21);
        const QImage obraz = RysujArkusz(d, z);
        QCOMPARE(obraz.pixelColor(odniesienie), QColor(Qt::blue));

        const ProjekcjaArkusza p = d.Projekcja();
        const QPointF q = p.NaPiksel(NaStopnie(punkt.N), NaStopnie(punkt.E));
        const QPoint piksel =
            mercator ? QPoint(int(std::floor(q.x() + 0.5)), int(std::floor(q.y() + 0.5)))
                     : QPoint(int(std::trunc(q.x())), int(std::trunc(q.y())));
        // The number covers the middle of the marker: its green corners show where it is.
        QRect zielone;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (obraz.pixelColor(x, y) == QColor(Qt::green))
                    zielone |= QRect(x, y, 1, 1);
        QCOMPARE(zielone.size(), QSize(21, 21));
        QCOMPARE(zielone.center(), piksel);
        // The two projections place it apart at 52° N, so this shows which one drew it.
        const ProjekcjaArkusza inna =
            mercator ? ProjekcjaArkusza::Tabela(52.0f, 20.0f, 160000, odniesienie)
                     : ProjekcjaArkusza::Mercator(52.0, 20.0, 33554432.0, odniesienie);
        const QPointF r = inna.NaPiksel(NaStopnie(punkt.N), NaStopnie(punkt.E));
        QVERIFY(std::fabs(r.y() - q.y()) > 2);
        QCOMPARE(PunktyPozaArkuszem(d), 0);
    }
};

QTEST_MAIN(TestRysowanieMerkator)
#include "tst_rysowaniemerkator.moc"
