#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class QObject;

// The application object of the program. An exception must never unwind
// through Qt's own frames: every event handler runs under notify(), and
// every connected slot under the slot guard (platform/ui/SlotGuard.h), whose
// failures this object receives. Both hand the exception to the installed
// exception handler; the program then goes on with the next event.
class MaroviaApplication : public QApplication {
    Q_OBJECT
public:
    MaroviaApplication(int& argc, char** argv);
    ~MaroviaApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The receiver of the event that failed, and the exception.
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;
    // Installs the handler and returns the one it replaces.
    static ExceptionHandler setExceptionHandler(ExceptionHandler handler);
    static const ExceptionHandler& exceptionHandler();

    // What notify and the slot guard do with an exception they caught:
    // ProgramEnd asks the event loop to end the program with its code,
    // anything else goes to the handler. Never throws.
    static void deliver(QObject* sender, std::exception_ptr error);
};
