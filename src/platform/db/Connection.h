#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace marovia {
class Error;
}

namespace marovia::db {

class Query;
struct ConnectionState;

// On SIGTERM or SIGINT the database client shuts its engine down and ends
// the process from a thread of its own, under a program that is still
// running. Once this is set, the client is told to refuse that shutdown and
// `requestEnd` is called instead (from the client's thread: it may only wake
// the program's own ending), so the program ends its own way and detaches.
void leaveTerminationSignalsTo(void (*requestEnd)());

// Cuts short what the program's connections are running, from any thread:
// a statement waiting on a lock or still working fails with the server's
// "operation was cancelled", and its transaction stays to be rolled back. For
// an end the system asks for while the user-interface thread waits there.
void cancelRunningStatements();

// Connection parameters as the settings give them.
struct ConnectionParams {
    // A local path opens through the embedded engine; "host:path" or
    // "host/port:path" through a server.
    QString database;
    QString user;
    QString password;
    QString role;
    QString charSet = QStringLiteral("WIN1252");
    int dialect = 3;
    // The client library, as the setting DLL names it. Empty, or a Windows
    // name ("gds32.DLL", "FBCLIENT.DLL", "fbclient.dll"), means this
    // platform's Firebird client.
    QString library;
};

// One connection to a Firebird database, named like the component that owns
// it (dm.Conexao). Transactions are read-committed and wait on locks.
//
// Outside an explicit transaction every statement runs in a transaction of
// its own that commits when the statement ends (or, for a cursor, when the
// query closes), so it takes effect at once. startTransaction() begins the
// one explicit transaction; while it is active every query of this
// connection runs inside it.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& name = {}, QObject* parent = nullptr);
    ~Connection() override;

    ConnectionParams& params() { return params_; }
    const ConnectionParams& params() const { return params_; }

    // Runs before every connect, so the owner can fill in the parameters
    // (the data module's before-connect step). It may throw to refuse.
    std::function<void(Connection&)> beforeConnect;
    // Runs when the connect itself fails (the client library or the server
    // refused), with the error that open() then throws; it may throw its own
    // instead. A check that would need a connection of its own can wait
    // here, so a connect that works costs one attach.
    std::function<void(Connection&, const Error&)> connectFailed;

    void open();
    // Closes every open query, rolls back an explicit transaction left open.
    void close();
    void reopen();
    bool connected() const;

    bool inTransaction() const;
    void startTransaction();
    // Tables named in `protectedTables` are this transaction's alone to
    // write: it takes them as it begins, and other sessions read them
    // meanwhile. Two pieces of work that each rebuild the same rows thus run
    // one after the other instead of meeting in an update conflict. While
    // another transaction writes them or holds them so, the wait is the
    // caller's, not the server's (which nothing could end): `whileHeld` is
    // called and the tables are asked for again, until the transaction
    // begins or `whileHeld` throws, which ends the wait with no transaction.
    // `whileHeld` pauses a moment itself (letting events run, showing the
    // wait). Once begun, the transaction waits on no lock: a write outside
    // its tables that meets rows another transaction holds is refused at
    // once (SqlError::isConcurrentUpdate).
    void startTransaction(const QStringList& protectedTables, const std::function<void()>& whileHeld);
    void commit();
    void rollback();
    // Runs the action once when the active explicit transaction ends: with
    // true after its commit, false after a rollback (or a close that dropped
    // it). Work done inside a caller's transaction settles by its outcome.
    // The action must not throw.
    void whenTransactionEnds(std::function<void(bool committed)> action);

    // Runs a statement outside any query object; returns the rows affected.
    qint64 execute(const QString& sql);
    // Runs a schema script: statements end with the terminator (';' unless
    // "SET TERM" changes it), comments and "COMMIT" lines are passed over,
    // each statement commits on its own.
    void executeScript(const QString& script);

    // Creates an empty database file (or server database) with the params'
    // character set as its default.
    static void createDatabase(const ConnectionParams& params, int pageSize = 8192);
    // Deletes a database through the engine (drops it).
    static void dropDatabase(const ConnectionParams& params);
    // Whether the client library a connection with this `library` setting
    // would use loads here (empty or a Windows name: this platform's client).
    static bool clientLibraryLoads(const QString& library);

    // Internals shared with Query.
    ConnectionState& state();
    void registerQuery(Query* q);
    void unregisterQuery(Query* q);

private:
    void closeQueries(bool onlyInTransaction);
    void transactionEnded(bool committed);

    ConnectionParams params_;
    std::unique_ptr<ConnectionState> state_;
    QList<QPointer<Query>> queries_;
    QList<std::function<void(bool)>> transactionEnd_;
};

}  // namespace marovia::db
