#pragma once

// The one guard every slot of the program runs under. An exception must not
// unwind through Qt's signal frames (QMetaObject::activate does not support
// it), so a connected slot catches what its handler throws and hands it to
// the installed sink: the application's exception handler, which shows the
// message, or ends the program by asking the event loop to exit. The program
// then goes on with the next event.
//
//   connect(btnGeraArq, &QPushButton::clicked, this, ui::guard(this, [this] { btnGeraArqClick(); }));
//   connect(btnOK, &QPushButton::clicked, this, ui::guard(this, &LookupDialog::btnOKClick));

#include <exception>
#include <functional>
#include <utility>

class QObject;

namespace marovia::ui {

// Receives the exception of a guarded slot and the slot's object. Installed
// by the application object; without one the failure is only logged.
using SlotFailureSink = std::function<void(QObject* receiver, std::exception_ptr error)>;
// Installs the sink and returns the one it replaces.
SlotFailureSink setSlotFailureSink(SlotFailureSink sink);
// Hands `error` to the sink. Never throws.
void deliverSlotFailure(QObject* receiver, std::exception_ptr error) noexcept;

// Runs `handler`; what it throws goes to the sink instead of the caller.
template <typename F>
void guarded(QObject* receiver, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        deliverSlotFailure(receiver, std::current_exception());
    }
}

// A slot for connect() that runs `handler` under guarded(). It takes no
// argument, so it fits any signal; a slot that needs the signal's arguments
// calls guarded() itself.
template <typename F>
auto guard(QObject* receiver, F handler) {
    return [receiver, handler = std::move(handler)]() mutable { guarded(receiver, handler); };
}

// The same for a member function without arguments.
template <typename T, typename R>
auto guard(T* receiver, R (T::*slot)()) {
    return [receiver, slot] { guarded(receiver, [&] { (receiver->*slot)(); }); };
}

}  // namespace marovia::ui
