#pragma once

#include <functional>

// What a dialog that edits values does when the user closes it by its title-bar button.
enum class Zamkniecie {
    ZapiszIZamknij,   // store the fields as "OK" does and close accepted
    ZamknijBezZapisu, // close rejected; nothing is stored
    ZostawOtwarte     // keep the dialog open with what was typed
};

// The answers of "Czy zapisać zmiany?" as the message dialog returns them: the modal results of
// its Yes, No and Cancel buttons. A question closed without a button gives Cancel's result.
namespace OdpowiedzZapisu {
inline constexpr int Tak = 6;
inline constexpr int Nie = 7;
inline constexpr int Anuluj = 2;
} // namespace OdpowiedzZapisu

// The close of a dialog with unsaved changes. Without changes the dialog closes and `zapytaj` is
// not called; otherwise its answer decides. An answer other than Tak or Nie keeps the dialog
// open: nothing typed is lost, nothing is stored unasked.
Zamkniecie DecyzjaZamkniecia(bool zmiany, const std::function<int()> &zapytaj);
