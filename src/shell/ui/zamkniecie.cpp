/*
 * Carries out the decision taken when an edited dialog is being closed. The question is passed as
 * a function, so it is put only if the decision calls it.
 */
#include "zamkniecie.h"

#include "dm.h"
#include "shell/pytaniezapisu.h"

#include <QCloseEvent>
#include <QDialog>

static_assert(TDM::WynikTak == OdpowiedzZapisu::Tak && TDM::WynikNie == OdpowiedzZapisu::Nie &&
                  TDM::WynikAnuluj == OdpowiedzZapisu::Anuluj,
              "the close decision reads the message dialog's results");

void ZamknijZPytaniem(QDialog &dialog, QCloseEvent &e, TDM &dm, bool zmiany,
                      const std::function<void()> &zapisz) {
    switch (DecyzjaZamkniecia(zmiany, [&dm] { return dm.PytajOZapisZmian(); })) {
    case Zamkniecie::ZostawOtwarte:
        e.ignore();
        return;
    case Zamkniecie::ZapiszIZamknij:
        // Values are stored before done() ends the dialog, so they are in place when its caller
        // continues.
        zapisz();
        e.accept();
        dialog.done(QDialog::Accepted);
        return;
    case Zamkniecie::ZamknijBezZapisu:
        e.accept();
        dialog.done(QDialog::Rejected);
        return;
    }
}
