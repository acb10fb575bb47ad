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

// A cropped white sheet of this size on a new document, placed as `opis` says.
void bialyArkusz(Dokument &d, QSize rozmiar, const OpisArkusza &opis) {
    d.NowyProjekt();
    QImage arkusz(rozmiar, QImage::Format_RGB32);
    arkusz.fill(Qt::white);
    d.UstawArkusz(2, arkusz);
    d.Georeferencja = opis;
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
        bialyArkusz(d, QSize(400, 300), {mercator, 256, 1.0, odniesienie});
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

    // A ratio the file reader refuses, set on the document itself: a world of almost no pixels,
    // where every point lies on the reference pixel and a marker's width is more metres than any
    // integer holds. The sheet is drawn, and nothing lands away from the reference pixel.
    void swiatBezPikseli_data() {
        QTest::addColumn<double>("dpr");
        QTest::newRow("1e-38") << 1e-38;
        QTest::newRow("1e-300") << 1e-300;
        QTest::newRow("smallest double") << 5e-324;
    }
    void swiatBezPikseli() {
        QFETCH(double, dpr);
        Konfiguracja k;
        Dokument d(k);
        const QPoint odniesienie(150, 100);
        bialyArkusz(d, QSize(300, 200), {true, 256, dpr, odniesienie});
        for (const int azymut : {0, 90, 200})
            d.Punkty().DodajPunkt(
                {azymut, 5000, NaWspolrzedna(52.01f), NaWspolrzedna(20.01f), "", "W"});
        ZnacznikiArkusza z;
        z.PunktReferenc = kwadrat(Qt::blue);
        z.PunktPomiar = kwadrat(Qt::green, 21);
        const QImage obraz = RysujArkusz(d, z);
        QCOMPARE(obraz.size(), QSize(300, 200));
        // The markers, one over another, centred there (their numbers cover the middle), and the
        // rays' labels beside them.
        QRect zielone;
        const QRect wokol(odniesienie - QPoint(70, 30), QSize(141, 61));
        for (int y = 0; y < obraz.height(); ++y) {
            for (int x = 0; x < obraz.width(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                if (c == QColor(Qt::green))
                    zielone |= QRect(x, y, 1, 1);
                if (!wokol.contains(x, y) && c != QColor(Qt::white))
                    QFAIL(qPrintable(QStringLiteral("drawn at %1, %2").arg(x).arg(y)));
            }
        }
        QCOMPARE(zielone.size(), QSize(21, 21));
        QCOMPARE(zielone.center(), odniesienie);
        QCOMPARE(PunktyPozaArkuszem(d), 0);
    }
};

QTEST_MAIN(TestRysowanieMerkator)
#include "tst_rysowaniemerkator.moc"
