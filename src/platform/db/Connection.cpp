#include "platform/db/Connection.h"

#include "platform/Cp1252.h"
#include "platform/db/FbClient.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/db/SqlError.h"
#include "platform/db/TextCheck.h"

using namespace Firebird;

namespace marovia::db {
namespace {

// The database's name and the login travel in UTF-8, and the block says so:
// the client then hands the name to this machine's file system, or to the
// server's, as that one names its files (a folder named after São João
// included). The data itself keeps the connection's character set.
QByteArray dpbFor(FbClient& client, const ConnectionParams& p, bool create, int pageSize) {
    Status st(client);
    FbRef<IXpbBuilder> dpb(client, client.util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    if (!p.user.isEmpty()) dpb->insertString(&st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty()) dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    if (!p.role.isEmpty()) dpb->insertString(&st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    if (!p.charSet.isEmpty()) dpb->insertString(&st, isc_dpb_lc_ctype, p.charSet.toLatin1().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        if (!p.charSet.isEmpty()) dpb->insertString(&st, isc_dpb_set_db_charset, p.charSet.toLatin1().constData());
    }
    return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
}

enum class Attach { Existing, New };

// Attaches to the database the params name, or creates it; the client's
// refusal is raised as the connection's error.
FbRef<IAttachment> attach(FbClient& client, const ConnectionParams& p, Attach how, int pageSize = 0) {
    const QByteArray dpb = dpbFor(client, p, how == Attach::New, pageSize);
    const QByteArray name = p.database.toUtf8();
    const auto* bytes = reinterpret_cast<const unsigned char*>(dpb.constData());
    Status st(client);
    try {
        IProvider* provider = client.provider();
        return {client, how == Attach::New
                            ? provider->createDatabase(&st, name.constData(), unsigned(dpb.size()), bytes)
                            : provider->attachDatabase(&st, name.constData(), unsigned(dpb.size()), bytes)};
    } catch (const FbException& e) {
        client.raise(e);
    }
}

}  // namespace

Connection::Connection(const QString& name, QObject* parent) : QObject(parent), state_(new ConnectionState) {
    setObjectName(name);
}

Connection::~Connection() {
    try {
        close();
    } catch (...) {
        // A connection that cannot say goodbye is gone all the same.
    }
}

ConnectionState& Connection::state() {
    return *state_;
}

void Connection::open() {
    if (connected()) return;
    if (beforeConnect) beforeConnect(*this);
    try {
        FbClient& client = FbClient::load(params_.library);
        state_->attachment = attach(client, params_, Attach::Existing);
        state_->client = &client;
        watchForCancel(client, state_->attachment.get());
    } catch (const Error& e) {
        if (connectFailed) connectFailed(*this, e);
        throw;
    }
}

void Connection::closeQueries(bool onlyInTransaction) {
    for (const QPointer<Query>& q : std::as_const(queries_)) {
        if (!q) continue;
        if (onlyInTransaction && !q->usesExplicitTransaction()) continue;
        q->releaseCursor();
    }
}

void Connection::close() {
    if (!connected()) return;
    closeQueries(false);
    if (state_->transaction) {
        // The attachment goes next; a transaction it cannot roll back dies with it.
        state_->transaction.reset();
        transactionEnded(false);
    }
    unwatchForCancel(state_->attachment.get());
    Status st(*state_->client);
    try {
        state_->attachment.end([&](IAttachment* a) { a->detach(&st); });
    } catch (const FbException& e) {
        state_->attachment.reset();
        state_->client->raise(e);
    }
}

void Connection::reopen() {
    close();
    open();
}

bool Connection::connected() const {
    return bool(state_->attachment);
}

bool Connection::inTransaction() const {
    return bool(state_->transaction);
}

void Connection::startTransaction() {
    if (!connected()) open();
    if (state_->transaction) throw DatabaseError(QStringLiteral("Transaction already active"));
    state_->transaction = state_->begin(false);
}

void Connection::startTransaction(const QStringList& protectedTables, const std::function<void()>& whileHeld) {
    if (protectedTables.isEmpty()) {
        startTransaction();
        return;
    }
    if (!connected()) open();
    if (state_->transaction) throw DatabaseError(QStringLiteral("Transaction already active"));
    for (;;) {
        try {
            state_->transaction = state_->begin(false, protectedTables);
            return;
        } catch (const SqlError& e) {
            // The engine refuses a reservation it cannot grant at once with
            // the lock conflict of a transaction that waits on none.
            if (!e.hasCode(SqlError::kLockConflict) && !e.hasCode(SqlError::kLockTimeout) &&
                !e.hasCode(SqlError::kDeadlock))
                throw;
        }
        whileHeld();
    }
}

void Connection::commit() {
    if (!state_->transaction) throw DatabaseError(QStringLiteral("No transaction active"));
    closeQueries(true);
    Status st(*state_->client);
    try {
        // A refused commit leaves the transaction active for the caller to roll back.
        state_->transaction.end([&](ITransaction* t) { t->commit(&st); });
    } catch (const FbException& e) {
        state_->client->raise(e);
    }
    transactionEnded(true);
}

void Connection::rollback() {
    if (!state_->transaction) throw DatabaseError(QStringLiteral("No transaction active"));
    closeQueries(true);
    Status st(*state_->client);
    FbRef<ITransaction> tx = std::move(state_->transaction);
    try {
        tx.end([&](ITransaction* t) { t->rollback(&st); });
    } catch (const FbException& e) {
        tx.reset();
        transactionEnded(false);
        state_->client->raise(e);
    }
    transactionEnded(false);
}

void Connection::whenTransactionEnds(std::function<void(bool committed)> action) {
    if (!state_->transaction) throw DatabaseError(QStringLiteral("No transaction active"));
    transactionEnd_.append(std::move(action));
}

void Connection::transactionEnded(bool committed) {
    const auto actions = std::exchange(transactionEnd_, {});
    for (const auto& action : actions) action(committed);
}

qint64 Connection::execute(const QString& sql) {
    if (const QString problem = storableTextProblem(sql); !problem.isEmpty())
        throw DatabaseError(QStringLiteral("O comando SQL %1.").arg(problem));
    if (!connected()) open();
    ConnectionState& cs = *state_;
    Status st(*cs.client);
    try {
        FbRef<ITransaction> own = cs.transaction ? FbRef<ITransaction>() : cs.begin(false);
        ITransaction* tx = own ? own.get() : cs.transaction.get();
        FbRef<IStatement> stmt(
            *cs.client, cs.attachment->prepare(&st, tx, 0, toCp1252(sql).constData(), unsigned(params_.dialect), 0));
        stmt->execute(&st, tx, nullptr, nullptr, nullptr, nullptr);
        const qint64 affected = qint64(stmt->getAffectedRecords(&st));
        stmt.end([&](IStatement* s) { s->free(&st); });
        own.end([&](ITransaction* t) { t->commit(&st); });
        return affected;
    } catch (const FbException& e) {
        cs.client->raise(e);
    }
}

void Connection::executeScript(const QString& script) {
    for (const QString& statement : splitScript(script)) execute(statement);
}

void Connection::createDatabase(const ConnectionParams& params, int pageSize) {
    FbClient& client = FbClient::load(params.library);
    FbRef<IAttachment> att = attach(client, params, Attach::New, pageSize);
    Status st(client);
    try {
        att.end([&](IAttachment* a) { a->detach(&st); });
    } catch (const FbException& e) {
        client.raise(e);
    }
}

bool Connection::clientLibraryLoads(const QString& library) {
    try {
        FbClient::load(library);
        return true;
    } catch (const Error&) {
        return false;
    }
}

void Connection::dropDatabase(const ConnectionParams& params) {
    FbClient& client = FbClient::load(params.library);
    FbRef<IAttachment> att = attach(client, params, Attach::Existing);
    Status st(client);
    try {
        att.end([&](IAttachment* a) { a->dropDatabase(&st); });
    } catch (const FbException& e) {
        client.raise(e);
    }
}

void Connection::registerQuery(Query* q) {
    if (!queries_.contains(q)) queries_.append(q);
}

void Connection::unregisterQuery(Query* q) {
    queries_.removeAll(q);
    queries_.removeAll(nullptr);
}

}  // namespace marovia::db
