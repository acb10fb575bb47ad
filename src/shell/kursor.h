#pragma once

// The busy cursor. KursorCzekaj returns true only when it switched the cursor on, so that
// nested busy sections leave it on until the outermost one hands its true to KursorNormalny.
bool KursorCzekaj();
void KursorNormalny(bool przywroc);
