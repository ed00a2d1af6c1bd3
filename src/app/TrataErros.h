#pragma once

#include <QString>

#include <functional>

// Shows the translation of a database error text, looking up the database's
// own settings and maintenance lock where the text calls for it; several
// boxes may be shown for one text. Returns true (every path shows
// something). A deadlock text asks the program to end once control returns
// to the event loop; the remaining checks still run. Once the program has
// been asked to end it shows nothing (marovia::sys::isQuietStop).
bool TrataErroBanco(const QString& mensagem);

// A line feed followed by the text from the 0-based position up to and
// including the next double quote (or to the end).
QString TrechoAteAspas(qsizetype posicao, const QString& texto);

namespace marovia::app {

// Upper-cases the letters a to z only; accented letters keep their case, so
// positions found in the result hold in the original text too.
QString asciiUpper(const QString& text);

// How TrataErroBanco asks the program to end. The default leaves the event
// loop with exit code 1 once control returns to it; tests install their own.
// Returns the one it replaces.
using ProgramEndRequest = std::function<void()>;
ProgramEndRequest setProgramEndRequest(ProgramEndRequest request);

}  // namespace marovia::app
