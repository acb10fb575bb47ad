#pragma once

// The title-bar close of a dialog with unsaved changes: one table of the three answers to
// "Czy zapisać zmiany?", run against every dialog that asks it, so that they all behave alike.

#include "shell/ui/dm.h"

#include <QTest>

inline void tabelaZamknieciaZPytaniem() {
    QTest::addColumn<int>("odpowiedz");
    QTest::addColumn<bool>("zapisane"); // the fields were stored and the dialog closed accepted
    QTest::addColumn<bool>("otwarty");  // the dialog is still open after the close
    QTest::addColumn<bool>("zmianyPo"); // its Zmiany right after the close
    QTest::newRow("Tak stores and closes") << int(TDM::WynikTak) << true << false << false;
    // The changes were not stored, so they still count as changes until the next load.
    QTest::newRow("Nie closes without storing") << int(TDM::WynikNie) << false << false << true;
    QTest::newRow("Anuluj keeps the dialog open") << int(TDM::WynikAnuluj) << false << true << true;
}
