#include "kursor.h"

#include <QCursor>
#include <QGuiApplication>

bool KursorCzekaj() {
    const QCursor *teraz = QGuiApplication::overrideCursor();
    if (teraz && teraz->shape() == Qt::WaitCursor)
        return false;
    // No event processing here: a command that shows the busy cursor runs to its end before any
    // click, key or queued browser event is handled. The window system shows the cursor as soon
    // as it gets it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return true;
}

void KursorNormalny(bool przywroc) {
    if (!przywroc)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
