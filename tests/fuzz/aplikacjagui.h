#pragma once

// Drawn text needs fonts, and fonts need a GUI application: the offscreen one, as the batch
// commands have. Made once, from LLVMFuzzerInitialize, for the targets that draw.

#include <QGuiApplication>
#include <QtGlobal>

inline void UtworzAplikacjeGui(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}
