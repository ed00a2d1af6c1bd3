#pragma once

// For the tests of forms: while it lives, what a guarded slot throws goes
// where the program's application object sends it (MaroviaApplication::
// deliver: the installed exception handler, which shows it through the
// message layer), and is counted. The test executables run a plain
// QApplication, which has no last-resort handler: an exception that a slot
// lets escape leaves the click or signal and reaches the test itself.
// Header only: it needs the shell's library, which the form tests link.

#include "app/MaroviaApplication.h"
#include "platform/ui/SlotGuard.h"

#include <utility>

namespace marovia::test {

class GuardedSlotFailures {
public:
    GuardedSlotFailures()
        : previous_(ui::setSlotFailureSink([this](QObject* receiver, std::exception_ptr error) {
              ++count_;
              MaroviaApplication::deliver(receiver, error);
          })) {}
    ~GuardedSlotFailures() { ui::setSlotFailureSink(std::move(previous_)); }
    GuardedSlotFailures(const GuardedSlotFailures&) = delete;
    GuardedSlotFailures& operator=(const GuardedSlotFailures&) = delete;

    // How many failures the guard delivered.
    int count() const { return count_; }

private:
    int count_ = 0;
    ui::SlotFailureSink previous_;
};

}  // namespace marovia::test
