#pragma once

#include <QString>
#include <QStringList>

#include <exception>

namespace marovia::sys {

// Starts a program without waiting for it. The arguments reach the program
// exactly as given, one by one, with no shell in between. False when it
// cannot be started, with the cause in *cause when asked for.
bool startProgram(const QString& program, const QStringList& arguments, QString* cause = nullptr);

// Opens a document or help file with the desktop's viewer for its kind.
// False when the file does not exist or no viewer took it.
bool openDocument(const QString& path);
// Milliseconds since openDocument last handed a document to a viewer; -1
// when it never did. The viewer's windows come up some time after.
qint64 msSinceDocumentOpened();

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

// Ends the application's event loops, as closing the main window does, when
// the system asks the program to end (SIGTERM at logout or shutdown, SIGHUP
// when its terminal goes, SIGINT for Ctrl+C). Call it before the first
// database attach: the database client then leaves these signals to us
// instead of shutting its engine down under a program that goes on running.
// A closed pipe is no request to end (ignoreClosedPipes).
void endOnTerminationSignals();
// A write to a pipe or socket whose reader has gone (the office, ended under
// a call) fails with EPIPE, which the writer reports, instead of ending the
// whole program with SIGPIPE. For the whole process, and for good; programs
// started from this one get the signal's default back.
void ignoreClosedPipes();
// Wakes that ending from any thread or signal handler; nothing before
// endOnTerminationSignals().
void requestEnd();
// True from the moment the program was asked to end, before the event loop
// has seen it: an exit() seen only by a loop that already ended (a modal one
// during start-up) must still end the program, and a run must not read a
// question's answer (every open question answers "Cancelar" then) as a go.
bool endRequested();
// For tests that ask for the end inside their own process.
void forgetEndRequest();
// Throws marovia::Abort once the program has been asked to end. A run calls
// it before each file it writes, each lock and each mark it sets, so that it
// stops as its own "Cancelar" stops it and writes nothing after the request.
void stopIfEndRequested();
// Whether a failure is the quiet stop of a program asked to end: an Abort,
// or any failure once the end was requested, which is the wait the request
// cut short (a statement on a lock fails with the server's "operation was
// cancelled"). Nobody is there to read a message about it, and a box would
// hold the end: the error handler and the database-error boxes pass it over,
// as the runs do.
bool isQuietStop(const std::exception& error);
// Work that can keep the user-interface thread from seeing the request (a
// statement waiting on a lock): `interrupt` is called, from a thread of its
// own, when the event loop has not taken the request up within a second.
void whenEndIsNotSeen(void (*interrupt)());

// Moves the program's own secrets (the database password and the launch
// token variables) out of the process environment, so that no program it
// starts (an editor, the office, a viewer) can read them there, and wipes
// them from the environment block the process started with, so that no
// process of the program (the office's guard, a fork of it) shows them in
// /proc; environmentVariable() still answers them. Call it first thing,
// before any thread starts.
void keepSecretsFromChildren();

// For the audit log: the logged-on user and the machine's name.
QString userName();
QString computerName();

}  // namespace marovia::sys
