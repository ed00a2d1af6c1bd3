/*
 * Converts between "B4"-style addresses and 1-based row and column numbers, and gives Workbook its
 * address overloads, each parsing once and then calling the row-and-column virtual.
 */
#include "platform/sheet/Sheet.h"

#include "platform/Error.h"

namespace marovia::sheet {

// Letters build the column in base 26 with A as 1: "AB12" gives 1*26+2 = 28 and row 12. Case and
// surrounding spaces are ignored; no letters, no digits, trailing characters or row 0 throw.
CellRef parseAddress(const QString& address) {
    CellRef ref;
    int i = 0;
    const QString a = address.trimmed().toUpper();
    while (i < a.size() && a[i] >= u'A' && a[i] <= u'Z' && ref.column < 100000) {
        ref.column = ref.column * 26 + (a[i].unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    if (i > 0 && i < a.size() && a[i].isDigit()) ref.row = a.mid(i).toInt(&ok);
    if (!ok || ref.row < 1) throw Error(QStringLiteral("Endereço de célula inválido: ") + address);
    return ref;
}

// Inverse of the letter part: 28 gives (27 % 26) = 1, that is 'B', then 27 / 26 = 1 gives 'A', so
// "AB"; 0 or less gives an empty string.
QString columnLetters(int column) {
    QString letters;
    for (; column > 0; column = (column - 1) / 26) letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

void Workbook::setText(const QString& address, const QString& text) {
    const CellRef r = parseAddress(address);
    setText(r.row, r.column, text);
}

void Workbook::setNumber(const QString& address, double value) {
    const CellRef r = parseAddress(address);
    setNumber(r.row, r.column, value);
}

void Workbook::setDate(const QString& address, const QDate& date, const QString& format) {
    const CellRef r = parseAddress(address);
    setDate(r.row, r.column, date, format);
}

Cell Workbook::cell(const QString& address) const {
    const CellRef r = parseAddress(address);
    return cell(r.row, r.column);
}

}  // namespace marovia::sheet
