#pragma once

#include <functional>

class QCloseEvent;
class QDialog;
class TDM;

// The title-bar close of a dialog that edits values. Asks "Czy zapisać zmiany?" through `dm`
// only when `zmiany`; on "Tak" runs `zapisz` and closes the dialog accepted, on "Nie" closes it
// rejected without storing, on "Anuluj" (or a closed question) ignores the close.
void ZamknijZPytaniem(QDialog &dialog, QCloseEvent &e, TDM &dm, bool zmiany,
                      const std::function<void()> &zapisz);
