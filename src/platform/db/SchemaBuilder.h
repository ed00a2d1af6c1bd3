#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace marovia::db {

// Creates a database and runs, in order, every "*.sql" file of each folder
// (by file name) or each file given. The tests make their databases with it
// and the run command its demo databases.
void createFromScripts(const ConnectionParams& params, const QStringList& foldersOrFiles);

// The "*.sql" files of a folder sorted by name, or the file itself.
QStringList scriptFiles(const QString& folderOrFile);

}  // namespace marovia::db
