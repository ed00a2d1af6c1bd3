#include "platform/db/Connection.h"

#include "platform/Cp1252.h"
#include "platform/db/FbClient.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"

using namespace Firebird;

namespace marovia::db {
namespace {

QByteArray dpbFor(FbClient& client, const ConnectionParams& p, bool create, int pageSize) {
    Status st(client);
    IXpbBuilder* dpb = client.util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    if (!p.user.isEmpty()) dpb->insertString(&st, isc_dpb_user_name, toCp1252(p.user).constData());
    if (!p.password.isEmpty()) dpb->insertString(&st, isc_dpb_password, toCp1252(p.password).constData());
    if (!p.role.isEmpty()) dpb->insertString(&st, isc_dpb_sql_role_name, toCp1252(p.role).constData());
    if (!p.charSet.isEmpty()) dpb->insertString(&st, isc_dpb_lc_ctype, p.charSet.toLatin1().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        if (!p.charSet.isEmpty()) dpb->insertString(&st, isc_dpb_set_db_charset, p.charSet.toLatin1().constData());
    }
    QByteArray out(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
    dpb->dispose();
    return out;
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

ConnectionState& Connection::state() { return *state_; }

void Connection::open() {
    if (connected()) return;
    if (beforeConnect) beforeConnect(*this);
    FbClient& client = FbClient::load(params_.library);
    const QByteArray dpb = dpbFor(client, params_, false, 0);
    Status st(client);
    try {
        state_->attachment = client.provider()->attachDatabase(&st, toCp1252(params_.database).constData(),
                                                               unsigned(dpb.size()),
                                                               reinterpret_cast<const unsigned char*>(dpb.constData()));
    } catch (const FbException& e) {
        client.raise(e);
    }
    state_->client = &client;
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
    Status st(*state_->client);
    try {
        if (state_->transaction) {
            ITransaction* tx = std::exchange(state_->transaction, nullptr);
            tx->rollback(&st);
        }
    } catch (const FbException&) {
        // The attachment goes next; a transaction it cannot roll back dies with it.
    }
    IAttachment* att = std::exchange(state_->attachment, nullptr);
    try {
        att->detach(&st);
    } catch (const FbException& e) {
        att->release();
        state_->client->raise(e);
    }
}

void Connection::reopen() {
    close();
    open();
}

bool Connection::connected() const { return state_->attachment != nullptr; }

bool Connection::inTransaction() const { return state_->transaction != nullptr; }

void Connection::startTransaction() {
    if (!connected()) open();
    if (state_->transaction) throw DatabaseError(QStringLiteral("Transaction already active"));
    state_->transaction = state_->begin(false);
}

void Connection::commit() {
    if (!state_->transaction) throw DatabaseError(QStringLiteral("No transaction active"));
    closeQueries(true);
    Status st(*state_->client);
    try {
        state_->transaction->commit(&st);
        state_->transaction = nullptr;
    } catch (const FbException& e) {
        state_->client->raise(e);
    }
}

void Connection::rollback() {
    if (!state_->transaction) throw DatabaseError(QStringLiteral("No transaction active"));
    closeQueries(true);
    Status st(*state_->client);
    ITransaction* tx = std::exchange(state_->transaction, nullptr);
    try {
        tx->rollback(&st);
    } catch (const FbException& e) {
        tx->release();
        state_->client->raise(e);
    }
}

qint64 Connection::execute(const QString& sql) {
    if (!connected()) open();
    ConnectionState& cs = *state_;
    Status st(*cs.client);
    ITransaction* own = cs.transaction ? nullptr : cs.begin(false);
    ITransaction* tx = own ? own : cs.transaction;
    IStatement* stmt = nullptr;
    try {
        stmt = cs.attachment->prepare(&st, tx, 0, toCp1252(sql).constData(), unsigned(params_.dialect), 0);
        stmt->execute(&st, tx, nullptr, nullptr, nullptr, nullptr);
        const qint64 affected = qint64(stmt->getAffectedRecords(&st));
        stmt->free(&st);
        stmt = nullptr;
        if (own) own->commit(&st);
        return affected;
    } catch (const FbException& e) {
        Status quiet(*cs.client);
        try {
            if (stmt) stmt->free(&quiet);
        } catch (const FbException&) {
        }
        try {
            if (own) own->rollback(&quiet);
        } catch (const FbException&) {
        }
        cs.client->raise(e);
    }
}

void Connection::executeScript(const QString& script) {
    for (const QString& statement : splitScript(script)) execute(statement);
}

void Connection::createDatabase(const ConnectionParams& params, int pageSize) {
    FbClient& client = FbClient::load(params.library);
    const QByteArray dpb = dpbFor(client, params, true, pageSize);
    Status st(client);
    try {
        IAttachment* att = client.provider()->createDatabase(&st, toCp1252(params.database).constData(),
                                                             unsigned(dpb.size()),
                                                             reinterpret_cast<const unsigned char*>(dpb.constData()));
        att->detach(&st);
    } catch (const FbException& e) {
        client.raise(e);
    }
}

void Connection::dropDatabase(const ConnectionParams& params) {
    FbClient& client = FbClient::load(params.library);
    const QByteArray dpb = dpbFor(client, params, false, 0);
    Status st(client);
    try {
        IAttachment* att = client.provider()->attachDatabase(&st, toCp1252(params.database).constData(),
                                                             unsigned(dpb.size()),
                                                             reinterpret_cast<const unsigned char*>(dpb.constData()));
        att->dropDatabase(&st);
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
