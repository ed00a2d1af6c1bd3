#include "app/MaroviaApplication.h"

#include "app/BaseDados.h"
#include "app/Startup.h"
#include "platform/ui/DropDowns.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/TypedText.h"
#include "platform/ui/WindowTitles.h"

#include <QDebug>

#include <clocale>
#include <stdexcept>

namespace {

MaroviaApplication::ExceptionHandler& handlerStore() {
    static MaroviaApplication::ExceptionHandler handler;
    return handler;
}

void callHandler(QObject* sender, const std::exception& error) {
    const auto& handler = handlerStore();
    try {
        // Before the handler is installed (early start-up, tests) the error
        // is shown as start-up shows its own.
        if (!handler) {
            marovia::app::showException(error);
            return;
        }
        handler(sender, error);
    } catch (...) {
        // The handler is the last line: nothing may leave it towards Qt.
        qWarning() << "The exception handler failed";
    }
}

}  // namespace

MaroviaApplication::MaroviaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    marovia::ui::setSlotFailureSink(&MaroviaApplication::deliver);
    // Qt took the machine's language for the C library too; its numbers stay
    // in the C form (a point before the decimals), as the program reads and
    // writes them, while month and day names follow the machine.
    std::setlocale(LC_NUMERIC, "C");
    // No dialog of the program shows its title cut by a narrow frame.
    marovia::ui::keepTitlesWhole();
    // Nor a drop-down the text it shows before a month is chosen.
    marovia::ui::keepDropDownsWhole();
    // And no drop-down takes what is typed into it as a new item.
    marovia::ui::keepDropDownItemsFixed();
    // Typed text reaches the database as the user meant it, or is refused in
    // the field it was typed in.
    marovia::ui::keepTypedTextStorable();
}

MaroviaApplication::~MaroviaApplication() {
    marovia::ui::setSlotFailureSink({});
}

bool MaroviaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        deliver(receiver, std::current_exception());
        return true;
    }
}

MaroviaApplication::ExceptionHandler MaroviaApplication::setExceptionHandler(ExceptionHandler handler) {
    ExceptionHandler previous = std::move(handlerStore());
    handlerStore() = std::move(handler);
    return previous;
}

const MaroviaApplication::ExceptionHandler& MaroviaApplication::exceptionHandler() {
    return handlerStore();
}

void MaroviaApplication::deliver(QObject* sender, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProgramEnd& end) {
        QCoreApplication::exit(end.exitCode());
    } catch (const std::exception& e) {
        callHandler(sender, e);
    } catch (...) {
        callHandler(sender, std::runtime_error("Unknown exception"));
    }
}
