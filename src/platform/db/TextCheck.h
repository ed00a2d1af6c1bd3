#pragma once

#include <QString>

namespace marovia::db {

// Why a text cannot reach the database unchanged, or an empty string when it
// can: a NUL (the client would end the text there), a character the
// databases' code page (Windows-1252) has no byte for (it would be stored as
// "?"), or more characters than maxChars (0: no limit). The reason reads
// after a subject: "O campo NOME " + reason.
QString storableTextProblem(const QString& text, int maxChars = 0);

}  // namespace marovia::db
