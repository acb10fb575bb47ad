#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text on disk is in code page 1250, as the Windows program writes it. Characters that code page
// 1250 lacks are written as '?', as Windows does. The five bytes the code page leaves undefined
// read as the control characters of the same number, so that no byte is lost on reading and
// every byte survives a read and a write.
namespace Kodowanie {

QString zCp1250(QByteArrayView bajty);
QByteArray naCp1250(QStringView tekst);

// A text file from a lab or a meter: UTF-8 with or without a byte-order mark when the bytes are
// valid UTF-8 (the mark is dropped), code page 1250 otherwise.
QString zPlikuTekstowego(QByteArrayView bajty);

// The character of one byte 0x80..0xFF.
char16_t znakCp1250(unsigned char bajt);

} // namespace Kodowanie
