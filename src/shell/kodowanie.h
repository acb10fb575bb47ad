#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text on disk is in code page 1250, as the Windows program writes it; UTF-8 is accepted on
// reading. Characters that code page 1250 lacks are written as '?', as Windows does.
namespace Kodowanie {

QString zCp1250(QByteArrayView bajty);
QByteArray naCp1250(QStringView tekst);

// True when the bytes are valid UTF-8 and contain at least one non-ASCII sequence, i.e. the
// text cannot be plain code-page text that merely happens to be ASCII.
bool wygladaNaUtf8(QByteArrayView bajty);

} // namespace Kodowanie
