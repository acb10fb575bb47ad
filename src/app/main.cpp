#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Orvello"));
    QMainWindow okno;
    okno.setWindowTitle(QStringLiteral("Orvello"));
    okno.resize(1211, 642);
    okno.show();
    return app.exec();
}
