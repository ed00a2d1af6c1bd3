#pragma once

#include <QString>
#include <QStringList>

namespace marovia::sys {

// Starts a program without waiting for it. The arguments reach the program
// exactly as given, one by one, with no shell in between. False when it
// cannot be started, with the cause in *cause when asked for.
bool startProgram(const QString& program, const QStringList& arguments, QString* cause = nullptr);

// Opens a document or help file with the desktop's viewer for its kind.
// False when the file does not exist or no viewer took it.
bool openDocument(const QString& path);

// The program's version: four numbers joined by points ("8.0.0.1").
QString programVersion();

// The program's full file name and its folder (no trailing separator); they
// are known before the application object exists as well.
QString programFileName();
QString programFolder();

// The value of an environment variable; empty when it is not set.
QString environmentVariable(const QString& name);
// The user's temporary folder, no trailing separator.
QString tempFolder();

// For the audit log: the logged-on user and the machine's name.
QString userName();
QString computerName();

}  // namespace marovia::sys
