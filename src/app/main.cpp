#include "about/infoopliku.h"
#include "app/siec/instancja.h"
#include "app/siec/wsadowekafle.h"
#include "app/silnikprzegladarki.h"
#include "app/ui/form1velm.h"
#include "app/wsadowe.h"
#include "map/siec/pobieraczkafli.h"
#include "output/raportxls.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/ui/kontrolerprojektu.h"
#include "shell/foldery.h"
#include "shell/inifile.h"
#include "shell/ui/dm.h"
#include "widgets/ikony.h"
#include "widgets/tlumaczenia.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTextStream>
#include <csignal>
#include <cstdio>

Q_LOGGING_CATEGORY(lcInstancja, "orvello.instancja", QtWarningMsg)

namespace {

void nazwij(QCoreApplication &app) {
    app.setApplicationName(QLatin1String(Foldery::TytulAplikacji));
    app.setOrganizationName(QLatin1String(Foldery::FolderProducenta));
}

// Standard error of a batch command is for its own messages: Qt's notice that a session has no
// runtime folder (a script started outside a login session) concerns nothing a command uses, and
// a picture the PNG library cannot read is reported by the command itself, naming the file.
void komunikatyWsadowe(QtMsgType typ, const QMessageLogContext &kontekst, const QString &tekst) {
    if (tekst.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")) ||
        tekst.startsWith(QLatin1String("libpng ")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(typ, kontekst, tekst)));
}

// A batch command: no window, no browser, no display needed; the settings are read, never
// written, and no other copy is asked anything.
int wsadowo(Polecenie polecenie, char *program) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(komunikatyWsadowe);
    // The arguments are parsed already: Qt is given none to take as its own.
    int argc = 1;
    char *argv[] = {program, nullptr};
    QGuiApplication app(argc, argv);
    nazwij(app);
    ZaladujTlumaczeniaQt(app);
    // The version the About box shows, from the same place.
    polecenie.wersja = LiniaWersji(OpisZPliku(QString()));
    Konfiguracja konfiguracja;
    konfiguracja.wczytaj(IniFile(Foldery::plikUstawien(Foldery::sciezkaFolderuDanych())),
                         Konfiguracja::domyslne());
    konfiguracja.wczytajLimity(Foldery::sciezkaFolderuDanych(), Foldery::folderPlikow());
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    if (polecenie.rodzaj == Polecenie::Rodzaj::Kafle)
        return UruchomKafleWsadowo(polecenie, konfiguracja, PobieraczKafli::DomyslnyFolderCache(),
                                   LimityPobierania(), bledy);
    return UruchomWsadowo(polecenie, konfiguracja, Foldery::folderPlikow(), wyjscie, bledy);
}

// The question of a second copy. ORVELLO_ODPOWIEDZ_INSTANCJI ("tak" or "nie") answers it without
// the message box, so that tests can run two real copies unattended.
bool przelaczyc() {
    const QString odpowiedz = qEnvironmentVariable("ORVELLO_ODPOWIEDZ_INSTANCJI");
    if (!odpowiedz.isEmpty())
        return odpowiedz == QLatin1String("tak");
    return QMessageBox::question(nullptr, QApplication::applicationName(),
                                 QStringLiteral("Ten program jest już uruchomiony. Przełączyć?")) ==
           QMessageBox::Yes;
}

} // namespace

int main(int argc, char *argv[]) {
    // A write past the file-size limit then fails with a reason the save reports, instead of
    // killing the program with whatever it had not saved.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList surowe;
    for (int i = 0; i < argc; ++i)
        surowe << QString::fromLocal8Bit(argv[i]);
    const Polecenie polecenie = RozbierzWiersz(surowe);
    if (polecenie.rodzaj != Polecenie::Rodzaj::Okno)
        return wsadowo(polecenie, argv[0]);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // required by the web view
    // Qt is given no arguments: a project named "-style" after "--" is a file, not Qt's option.
    int argcOkna = 1;
    char *argvOkna[] = {argv[0], nullptr};
    QApplication app(argcOkna, argvOkna);
    // The desktop matches the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.quarnel.Orvello"));
    app.setWindowIcon(
        Ikona(QStringLiteral("pl.quarnel.Orvello"), QStringLiteral("O"), QColor(192, 40, 28)));
    nazwij(app);
    ZaladujTlumaczeniaQt(app);
    const QStringList &argumenty = polecenie.pliki;

    // A second copy ends here: no window, no settings and no log of its own. Project files it was
    // started with go to the running copy.
    QStringList pliki;
    for (const QString &a : argumenty) {
        if (QFileInfo(a).isFile())
            pliki << QFileInfo(a).absoluteFilePath();
    }
    Instancja instancja(QStringLiteral("Quarnel.Orvello"));
    switch (instancja.sprawdz(przelaczyc, pliki)) {
    case Instancja::Wynik::Pierwsza:
        break;
    case Instancja::Wynik::Druga:
        return 0;
    case Instancja::Wynik::DrugaBezOdpowiedzi:
        qCWarning(lcInstancja) << "another copy runs but does not answer";
        if (qEnvironmentVariableIsEmpty("ORVELLO_ODPOWIEDZ_INSTANCJI"))
            QMessageBox::information(nullptr, QApplication::applicationName(),
                                     QStringLiteral("Ten program jest już uruchomiony."));
        return 0;
    }
    if (!instancja.bladNasluchu().isEmpty())
        qCWarning(lcInstancja) << "later copies cannot reach this one:" << instancja.bladNasluchu();

    const QString folderDanych = Foldery::ustalFolderDanych();
    Konfiguracja konfiguracja;
    Dokument dokument(konfiguracja);
    TDM dm(folderDanych);
    // The main window builds its dialogs on their first use, and the browser once it is on the
    // screen: nothing the first sight of the window does not need comes before it.
    KontrolerProjektu kontroler(konfiguracja, dokument, dm);
    TForm_1VELM okno(konfiguracja, dokument, dm, kontroler, Foldery::folderPlikow(), folderDanych,
                     argumenty);
    dm.ustawWlasciciela(&okno);
    okno.UstawPowodBrakuPrzegladarki(PowodBrakuPrzegladarki(BiezaceSrodowiskoPrzegladarki()));
    QObject::connect(&instancja, &Instancja::aktywujOkno, &okno, [&okno] {
        qCInfo(lcInstancja) << "activated by a second copy";
        okno.setWindowState(okno.windowState() & ~Qt::WindowMinimized);
        okno.show();
        okno.raise();
        okno.activateWindow();
    });
    QObject::connect(&instancja, &Instancja::rozmowaZakonczona, &okno,
                     [] { qCInfo(lcInstancja) << "a second copy hung up"; });
    QObject::connect(&instancja, &Instancja::otworzPliki, &okno,
                     [&okno, &kontroler](const QStringList &p) {
                         qCInfo(lcInstancja) << "a second copy handed over" << p.size() << "files";
                         kontroler.OtworzPrzekazane(p);
                         qCInfo(lcInstancja) << "open:" << okno.dokument().NazwaPliku();
                     });
    // A project of the command line opens once the window is on the screen (its errors show
    // over it), before the browser starts.
    okno.show();
    return app.exec();
}
