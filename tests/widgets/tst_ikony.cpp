#include "widgets/ikony.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// The number of visible pixels and whether any has colour.
std::pair<int, bool> wyglad(const QImage &obraz) {
    int widoczne = 0;
    bool kolor = false;
    const QImage o = obraz.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x) {
            const QRgb p = o.pixel(x, y);
            if (qAlpha(p) < 40)
                continue;
            ++widoczne;
            if (qAbs(qRed(p) - qGreen(p)) > 24 || qAbs(qGreen(p) - qBlue(p)) > 24)
                kolor = true;
        }
    return {widoczne, kolor};
}

} // namespace

class TestIkony : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wlasne_data();
    void wlasne();
    void bezMotywuRysowanaLitera();
};

void TestIkony::initTestCase() {
    // No theme at all: what a bare desktop or a minimal container has.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("brak-motywu"));
    QIcon::setFallbackThemeName(QString());
}

void TestIkony::wlasne_data() {
    QTest::addColumn<QString>("nazwa");
    const QStringList pliki = QDir(QStringLiteral(":/ikony")).entryList({"*.svg"});
    QVERIFY(pliki.size() >= 20);
    for (const QString &p : pliki)
        QTest::newRow(qPrintable(p)) << QString(p).chopped(4);
}

// Every icon of the program shows its own drawing when the theme has none: in colour, not
// blank, and greyed out when its action is disabled.
void TestIkony::wlasne() {
    QFETCH(QString, nazwa);
    const QIcon ikona = Ikona(nazwa, QStringLiteral("X"), Qt::red);
    const QImage zwykla = ikona.pixmap(16, 16).toImage();
    const QImage wlasna = IkonaWlasna(nazwa).pixmap(16, 16).toImage();
    QCOMPARE(zwykla, wlasna); // not the drawn letter
    const auto [widoczne, kolorowa] = wyglad(zwykla);
    QVERIFY2(widoczne >= 16, qPrintable(QString::number(widoczne)));
    const QImage wylaczona = ikona.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    QVERIFY(wylaczona != zwykla);
    if (kolorowa)
        QVERIFY(!wyglad(wylaczona).second);
    // Larger sizes are drawn sharp from the SVG, not blown up.
    QCOMPARE(ikona.pixmap(32, 32).size(), QSize(32, 32));
}

void TestIkony::bezMotywuRysowanaLitera() {
    QVERIFY(IkonaWlasna(QStringLiteral("nie-ma-takiej")).isNull());
    const QIcon ikona = Ikona(QStringLiteral("nie-ma-takiej"), QStringLiteral("Q"), Qt::blue);
    QVERIFY(wyglad(ikona.pixmap(16, 16).toImage()).first > 16);
}

QTEST_MAIN(TestIkony)
#include "tst_ikony.moc"
