#include "platform/ui/SlotGuard.h"

#include <QDebug>

#include <stdexcept>

namespace marovia::ui {
namespace {

SlotFailureSink& sinkStore() {
    static SlotFailureSink sink;
    return sink;
}

}  // namespace

SlotFailureSink setSlotFailureSink(SlotFailureSink sink) {
    SlotFailureSink previous = std::move(sinkStore());
    sinkStore() = std::move(sink);
    return previous;
}

void deliverSlotFailure(QObject* receiver, std::exception_ptr error) noexcept {
    try {
        if (sinkStore()) {
            sinkStore()(receiver, error);
            return;
        }
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Unhandled exception in a slot:" << e.what();
    } catch (...) {
        qWarning() << "Unhandled exception in a slot";
    }
}

}  // namespace marovia::ui
