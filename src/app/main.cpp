#include "about/ui/formoprogramie.h"
#include "app/instancja.h"
#include "app/ui/form1velm.h"
#include "points/ui/formpunktreczny.h"
#include "points/ui/formpunktyem.h"
#include "shell/foldery.h"
#include "shell/ui/dm.h"
#include "widgets/tlumaczenia.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcInstancja, "orvello.instancja", QtWarningMsg)

namespace {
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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // required by the web view
    QApplication app(argc, argv);
    app.setApplicationName(QLatin1String(Foldery::TytulAplikacji));
    app.setOrganizationName(QLatin1String(Foldery::FolderProducenta));
    ZaladujTlumaczeniaQt(app);

    Instancja instancja(QStringLiteral("Quarnel.Orvello"));
    // A second copy ends here: no window, no settings and no log of its own.
    switch (instancja.sprawdz(przelaczyc)) {
    case Instancja::Wynik::Pierwsza:
        break;
    case Instancja::Wynik::Druga:
        return 0;
    case Instancja::Wynik::DrugaBezOdpowiedzi:
        qCWarning(lcInstancja) << "another copy runs but does not answer";
        return 0;
    }
    if (!instancja.bladNasluchu().isEmpty())
        qCWarning(lcInstancja) << "later copies cannot reach this one:" << instancja.bladNasluchu();

    const QString folderDanych = Foldery::ustalFolderDanych();
    TForm_1VELM okno(folderDanych, app.arguments().mid(1));
    TDM dm(folderDanych);
    dm.ustawWlasciciela(&okno);
    // The other windows, in their fixed order; all exist before the first show of the main window.
    TForm_PunktyEM punktyEM(okno.dokument(), &okno);
    TForm_OProgramie oProgramie(&okno);
    TForm_PunktReczny punktReczny(okno.dokument(), &okno);
    QObject::connect(&instancja, &Instancja::aktywujOkno, &okno, [&okno] {
        qCInfo(lcInstancja) << "activated by a second copy";
        okno.setWindowState(okno.windowState() & ~Qt::WindowMinimized);
        okno.show();
        okno.raise();
        okno.activateWindow();
    });
    okno.show();
    return app.exec();
}
