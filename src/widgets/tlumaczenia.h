#pragma once

class QCoreApplication;

// Qt's own Polish texts, so that standard buttons ("Tak", "Nie", "Anuluj") and file dialogs speak
// the program's language whatever the system locale. False when they are not installed.
bool ZaladujTlumaczeniaQt(QCoreApplication &aplikacja);
