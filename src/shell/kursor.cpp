#include "kursor.h"

#include <QCursor>
#include <QGuiApplication>

bool KursorCzekaj() {
    const QCursor *teraz = QGuiApplication::overrideCursor();
    if (teraz && teraz->shape() == Qt::WaitCursor)
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Let the cursor change show before the work starts.
    QCoreApplication::processEvents();
    return true;
}

void KursorNormalny(bool przywroc) {
    if (!przywroc)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
