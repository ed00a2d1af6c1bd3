#pragma once

#include "platform/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The field formatting of the court's text files. Every value that reaches a
// court file passes through these routines, and the fiscal reports, LICON and
// COP use some of them too, so their results are a contract: a changed byte is
// a file the court rejects.
//
// Plain functions without state. They live in a namespace named after the unit
// because the shell's shared routines have namesakes (SoNumeros, UltimoDiaMes,
// Arredonda) that must not clash at link time.
//
// Upper-casing here changes only the letters a to z, and "trimmed" removes the
// characters up to U+0020 (blanks and control characters) at both ends.
namespace funcoes_tce {

// The first `width` characters, padded on the right with blanks to `width`.
QString CampoTexto(int width, const QString& texto);
// Right-aligned in `width`, "0" on the left; a longer text keeps its first
// `width` characters.
QString ZerosEsquerdaFixo(const QString& texto, int width);
// Left-aligned in `width`, "0" on the right; a longer text keeps its first
// `width` characters.
QString ZerosDireita(const QString& texto, int width);
// "0" on the left up to n characters; never cuts.
QString ZerosEsquerda(const QString& texto, int n);
// Points removed, cleaned by LimpaTexto (which drops a "-"), trimmed, blanks
// removed, ZerosEsquerda to n. Never cuts; a comma stays.
QString CampoNumerico(const QString& texto, int n);
// As CampoNumerico, but a text with a "-" anywhere becomes "-" followed by the
// unsigned digits padded to n - 1.
QString CampoNumericoSinal(const QString& texto, int n);
// Only the characters "0" to "9", in their order.
QString SoNumeros(const QString& texto);
// Every CR and LF removed.
QString RemoveQuebraLinha(const QString& texto);
// Accented letters, c-cedilla, n-tilde and y-acute/diaeresis become plain
// letters of the same case; everything else passes unchanged (º, ª, °).
QString RemoveAcentos(const QString& texto);
// The cleaning of free texts for the court: quotes, backslash, slash and CR
// become blanks; "-", "`", "´", "–", "_" and "•" go; blank runs shrink (two
// passes of pair to one); accents removed; upper case; trimmed. LF survives.
QString LimpaTexto(const QString& texto);
// The last character, upper-cased; empty for an empty text.
QString UltimoCaracter(const QString& texto);
// A code with its check digit as one run of digits: 12.345-x gives 12345X.
// Empty when the last character is a blank or control character.
QString CodigoComDigito(const QString& texto);
// Agency codes: the first four digits padded to five, then the sixth digit
// ("0" when there is none). The fifth digit is dropped on purpose.
QString CodigoSeisDigitos(const QString& texto);

// The value in fixed notation with `decimals` decimals (0 to 18), at most 18
// significant digits, a comma as decimal separator whatever the machine's
// locale, no grouping, "-" before a negative value. The binary value is
// rounded half away from zero, so 0.125 gives "0,13" while 2.675, held just
// below 2.675, gives "2,67". A value that rounds to zero has no sign.
QString ValorFixo(int decimals, double valor);
// The same output for an exact amount: 2.675 held exactly gives "2,68".
QString ValorFixo(int decimals, const marovia::db::Decimal& valor);
// ValorFixo's text read back as a number.
double Arredonda(int decimals, double valor);
// The exact amount rounded half away from zero to `decimals` decimals.
marovia::db::Decimal Arredonda(int decimals, const marovia::db::Decimal& valor);

// The day number of the month's last day; month 12 continues with January of
// the next year. Throws marovia::ConvertError when the month after `mes` or the
// year cannot be encoded as a date.
int UltimoDiaMes(quint16 mes, quint16 ano);

// A null date is the empty date (day zero, 30 December 1899), which is not
// valid; neither is day zero itself nor a year outside 1 to 9999.
bool DataValida(const QDate& data);
bool DataValida(const QDateTime& data);
// "ddmmyyyy"; the empty date gives "30121899".
QString DataDDMMAAAA(const QDate& data);
QString DataDDMMAAAA(const QDateTime& data);

// "0" (debit) or "1" (credit): by the value's sign; a zero value by the marker
// ("C" gives "1", any other non-empty marker "0"); a zero value without marker
// by the account class (1, 3, 5, 7 give "0"; 2, 4, 6, 8 give "1"). Any other
// class gives an empty text: the caller keeps what it had.
QString NaturezaSaldo(const QString& marcador, const QString& conta, const marovia::db::Decimal& valor);
QString NaturezaSaldo(const QString& marcador, const QString& conta, double valor);

// A commitment number in the form the court expects for the entity's
// numbering format Tipo ("D" or "M"); any other format leaves it unchanged.
QString DEVOLVE_NEMPG(const QString& NEMPG, const QString& Tipo);
// The first character; empty for an empty text.
QString TipoContabil(const QString& campo);
// The text itself, untrimmed, unless it holds only blanks and control
// characters (or nothing): then "VÁZIO".
QString ValorOuVazio(const QString& texto);

}  // namespace funcoes_tce
