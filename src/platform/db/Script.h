#pragma once

#include <QString>
#include <QStringList>

namespace marovia::db {

// Splits a schema script into statements. The terminator is ';' until a
// "SET TERM <new> <old>" line changes it; comments are dropped, quoted text
// and identifiers are kept whole, and client-side lines ("COMMIT",
// "SET SQL DIALECT", "SET NAMES", "SET AUTODDL") are passed over.
QStringList splitScript(const QString& script);

}  // namespace marovia::db
