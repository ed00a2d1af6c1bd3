#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class QObject;

// The application object of the program. An exception must never unwind
// through Qt's own frames, so every event handler and every queued slot runs
// under notify(), which catches what they throw and hands it to the installed
// exception handler; the program then goes on with the next event.
class MaroviaApplication : public QApplication {
    Q_OBJECT
public:
    MaroviaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The receiver of the event that failed, and the exception.
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;
    // Installs the handler and returns the one it replaces.
    static ExceptionHandler setExceptionHandler(ExceptionHandler handler);
    static const ExceptionHandler& exceptionHandler();

    // What notify does with an exception it caught: ProgramEnd ends the
    // program with its code, anything else goes to the handler. Never throws.
    static void deliver(QObject* sender, std::exception_ptr error);
};
