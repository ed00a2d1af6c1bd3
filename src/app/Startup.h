#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <functional>

#include "app/PrincipalPE.h"

namespace marovia::app {

// Shows an exception that reached the top of a handler. Until the
// application-wide handler is installed, the message is shown as it is.
using ExceptionDisplay = std::function<void(const std::exception&)>;
void setExceptionDisplay(ExceptionDisplay display);
void showException(const std::exception& e);

// The start-up sequence: data modules, script gate, main window. It owns what
// it creates and frees it in reverse order, so a test can run it in-process.
class Startup : public QObject {
    Q_OBJECT
public:
    // Folders above this one create their data modules through these hooks
    // (main.cpp sets them): the LICON data module, owned by the given owner.
    using ModuleFactory = std::function<QObject*(QObject* owner)>;
    static void setLiconModuleFactory(ModuleFactory factory);

    explicit Startup(QObject* parent = nullptr);
    ~Startup() override;

    // Runs the sequence with the command line (program name first). Returns
    // -1 when the main window is up and the message loop should run, or the
    // exit code when the program ends without a window.
    int start(const QStringList& arguments);

    TFrmPrincipalPE2018* mainWindow() const { return window_; }

private:
    int steps(const QStringList& arguments);
    void release();

    QList<QPointer<QObject>> created_;
    QPointer<TFrmPrincipalPE2018> window_;
};

}  // namespace marovia::app
