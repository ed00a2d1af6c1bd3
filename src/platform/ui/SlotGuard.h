#pragma once

// The one guard every slot of the program runs under. An exception must not
// unwind through Qt's signal frames (QMetaObject::activate does not support
// it), so a connected slot catches what its handler throws and hands it to
// the installed sink: the application's exception handler, which shows the
// message, or ends the program by asking the event loop to exit. The program
// then goes on with the next event.
//
// A form connects its handlers with connectGuarded, one line each:
//
//   ui::connectGuarded(btnOK, &QPushButton::clicked, this, &LookupDialog::btnOKClick);
//   ui::connectGuarded(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
//   ui::connectGuarded(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
//                      [this](int coluna) { ordena(coluna); });
//
// scripts/lint.sh flags a form's connect that bypasses it.

#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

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

// A guarded callable without arguments, for what takes a functor but is no
// connect (a single-shot timer); a connect uses connectGuarded below.
template <typename F>
auto guard(QObject* receiver, F handler) {
    return [receiver, handler = std::move(handler)]() mutable { guarded(receiver, handler); };
}

// The same for a member function without arguments.
template <typename T, typename R>
auto guard(T* receiver, R (T::*slot)()) {
    return [receiver, slot] { guarded(receiver, [&] { (receiver->*slot)(); }); };
}

namespace detail {

template <typename H, typename Args, typename Indexes>
struct TakesLeading;
template <typename H, typename Args, std::size_t... I>
struct TakesLeading<H, Args, std::index_sequence<I...>>
    : std::is_invocable<H&, std::add_lvalue_reference_t<std::tuple_element_t<I, Args>>...> {};

// How many of the signal's leading arguments the handler takes: all it can,
// as Qt's own connect does (a clicked(bool) handler may ignore the bool).
template <typename H, typename Args, std::size_t N = std::tuple_size_v<Args>>
constexpr std::size_t leadingArguments() {
    if constexpr (TakesLeading<H, Args, std::make_index_sequence<N>>::value) {
        return N;
    } else {
        static_assert(N > 0, "the handler cannot be called with the signal's arguments");
        if constexpr (N > 0) return leadingArguments<H, Args, N - 1>();
        return 0;
    }
}

template <typename Receiver, typename Handler>
auto callable(Receiver* receiver, Handler handler) {
    if constexpr (std::is_member_function_pointer_v<Handler>)
        return std::bind_front(handler, receiver);
    else
        return handler;
}

// The slot handed to Qt: it takes only the arguments the handler takes, so
// a signal's trailing arguments (and a private-signal tag) never reach it.
template <typename Args, typename Call, std::size_t... I>
auto guardedSlot(QObject* context, Call call, std::index_sequence<I...>) {
    return [context, call = std::move(call)](std::tuple_element_t<I, Args>... args) mutable {
        guarded(context, [&] { std::invoke(call, args...); });
    };
}

}  // namespace detail

// Connects `signal` of `sender` to `handler` run under the guard, with
// `receiver` as the connection's context (the connection ends with it) and
// as the object the failure is reported for. `handler` is a member function
// of the receiver or a callable; it takes as many of the signal's leading
// arguments as it declares.
template <typename Sender, typename SignalOwner, typename... SignalArgs, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(Sender* sender, void (SignalOwner::*signal)(SignalArgs...), Receiver* receiver,
                                       Handler handler, Qt::ConnectionType type = Qt::AutoConnection) {
    using Args = std::tuple<SignalArgs...>;
    auto call = detail::callable(receiver, std::move(handler));
    constexpr std::size_t taken = detail::leadingArguments<decltype(call), Args>();
    QObject* const context = receiver;
    return QObject::connect(sender, signal, context,
                            detail::guardedSlot<Args>(context, std::move(call), std::make_index_sequence<taken>{}),
                            type);
}

}  // namespace marovia::ui
