// Must not compile: "%d" given a text. The build of the tests checks that the compiler refuses it.
#include "shell/tekst.h"

QString zly() {
    return Formatuj("%d", QStringLiteral("52"));
}
