#include "platform/db/Transaction.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <atomic>

namespace marovia::db {

TransactionGuard::TransactionGuard(Connection& connection) : connection_(connection) {
    if (connection_.inTransaction()) return;
    connection_.startTransaction();
    began_ = true;
}

TransactionGuard::TransactionGuard(Connection& connection, const QStringList& protectedTables,
                                   const std::function<void()>& whileHeld)
    : connection_(connection) {
    if (connection_.inTransaction()) return;
    connection_.startTransaction(protectedTables, whileHeld);
    began_ = true;
}

TransactionGuard::~TransactionGuard() {
    if (!began_ || ended_ || !connection_.inTransaction()) return;
    try {
        connection_.rollback();
    } catch (const Error&) {
        // Unwinding already: the rollback's own failure has nowhere to go, and
        // the connection has dropped the transaction all the same.
    }
}

void TransactionGuard::commit() {
    if (!began_ || ended_) return;
    connection_.commit();
    ended_ = true;
}

void TransactionGuard::rollback() {
    if (!began_ || ended_) return;
    ended_ = true;
    connection_.rollback();
}

Savepoint::Savepoint(Connection& connection) : connection_(connection) {
    static std::atomic<quint64> counter{0};
    name_ = QStringLiteral("MAROVIA_SP_%1").arg(++counter);
    set();
}

Savepoint::~Savepoint() {
    if (!active_ || !connection_.inTransaction()) return;
    try {
        undo();
    } catch (const Error&) {
        // Unwinding already; the transaction's owner rolls back the rest.
    }
}

void Savepoint::set() {
    // Setting a savepoint under a name in use moves it.
    connection_.execute(QStringLiteral("SAVEPOINT ") + name_);
    active_ = true;
}

void Savepoint::undo() {
    if (!active_) return;
    connection_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
}

void Savepoint::release() {
    if (!active_) return;
    active_ = false;
    connection_.execute(QStringLiteral("RELEASE SAVEPOINT ") + name_ + QStringLiteral(" ONLY"));
}

}  // namespace marovia::db
