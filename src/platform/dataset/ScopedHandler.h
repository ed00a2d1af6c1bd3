#pragma once

#include <type_traits>
#include <utility>

namespace marovia::dataset {

// Installs a temporary handler in an event slot (a dataset's
// onReconcileError, beforePost ...) and puts the previous one back when the
// scope ends, however it ends:
//
//   ScopedHandler reconcile(cds.onReconcileError, [&](auto&, auto& e, auto, auto& action) { ... });
template <class Handler>
class ScopedHandler {
public:
    ScopedHandler(Handler& slot, std::type_identity_t<Handler> temporary)
        : slot_(slot), previous_(std::exchange(slot, std::move(temporary))) {}
    ~ScopedHandler() { slot_ = std::move(previous_); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    Handler& slot_;
    Handler previous_;
};

template <class Handler>
ScopedHandler(Handler&, std::type_identity_t<Handler>) -> ScopedHandler<Handler>;

}  // namespace marovia::dataset
