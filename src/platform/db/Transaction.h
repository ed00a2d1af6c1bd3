#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace marovia::db {

class Connection;

// Holds the connection's explicit transaction for one piece of work. It
// begins a transaction when none is active and rolls back, in its
// destructor, the one it began unless commit() was called, so every early
// return and exception leaves no transaction open. Inside a caller's
// transaction it begins, commits and rolls back nothing: the caller decides.
//
//   db::TransactionGuard transaction(connection);
//   write(...);
//   transaction.commit();
class TransactionGuard {
public:
    explicit TransactionGuard(Connection& connection);
    // `protectedTables`: reserved for the transaction it begins, with
    // `whileHeld` as the wait for another transaction that holds them, as
    // Connection::startTransaction says; inside a caller's transaction
    // nothing is reserved and nothing waited for.
    TransactionGuard(Connection& connection, const QStringList& protectedTables,
                     const std::function<void()>& whileHeld);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // True when this guard began the transaction.
    bool began() const { return began_; }
    // Commits the transaction this guard began; a refused commit throws and
    // the destructor then rolls back.
    void commit();
    // Rolls back the transaction this guard began.
    void rollback();

private:
    Connection& connection_;
    bool began_ = false;
    bool ended_ = false;
};

// A savepoint in the connection's explicit transaction: undo() takes back
// what ran since it was set, and the destructor undoes too unless release()
// was called. set() moves it to the present point.
class Savepoint {
public:
    explicit Savepoint(Connection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void set();
    void undo();
    void release();

private:
    Connection& connection_;
    QString name_;
    bool active_ = false;
};

}  // namespace marovia::db
