#pragma once

#include <QByteArray>
#include <QString>

namespace marovia {

// Windows-1252, the code page of the accounting databases, the court's text
// files and the settings files. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no
// character and decode to the C1 control of the same number, so a round trip
// keeps every byte. Characters outside the page encode as '?'.
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);
// True when every character of the text has a byte in the code page.
bool fitsCp1252(const QString& text);
// The first character of the text that has no byte in the code page, named
// for a message: the character in quotes and its code, as
// "\"日\" (U+65E5)"; empty when every character fits.
QString firstCharOutsideCp1252(const QString& text);

}  // namespace marovia
