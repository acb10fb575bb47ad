// The yardstick of the program's start-up: a bare Qt WebEngine window with an empty page, started
// and measured the same way as the program (scripts/pomiar_startu.sh).
#include <QApplication>
#include <QWebEngineView>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWebEngineView widok;
    widok.setWindowTitle(QStringLiteral("Pusta przeglądarka"));
    widok.resize(1024, 700);
    widok.setUrl(QUrl(QStringLiteral("about:blank")));
    widok.show();
    return app.exec();
}
