#pragma once

// Internal to the db layer: the Firebird client loaded at run time and the
// per-connection and per-query handles. Nothing outside src/platform/db sees
// these types.

#include "platform/db/FieldInfo.h"
#include "platform/db/SqlError.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>
#include <utility>

namespace marovia::db {

// A loaded client library and its master interface.
class FbClient {
public:
    // Empty, or a Windows library name, gives this platform's client; any
    // other name must load as it is, else an Error says why.
    static FbClient& load(const QString& library);

    Firebird::IMaster* master() const { return master_; }
    Firebird::IProvider* provider() const { return provider_; }
    Firebird::IUtil* util() const { return util_; }
    const QString& path() const { return path_; }

    // Turns a caught client exception into our SqlError with the server's text.
    [[noreturn]] void raise(const Firebird::FbException& e) const;

private:
    FbClient() = default;
    QString path_;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    int (*sqlcode_)(const intptr_t*) = nullptr;
};

// A status object that throws on error and is disposed with the scope.
class Status : public Firebird::ThrowStatusWrapper {
public:
    explicit Status(const FbClient& c) : Firebird::ThrowStatusWrapper(c.master()->getStatus()) {}
    ~Status() { dispose(); }
};

// Owns one reference of a client interface. Dropping it without ending the
// interface properly (a query that failed half-way, an exception between two
// calls) lets go of it the safe way for its kind: a statement is freed, a
// cursor closed, a blob cancelled, a transaction rolled back, an attachment
// detached; when even that fails the reference is released.
template <class T>
class FbRef {
public:
    FbRef() = default;
    FbRef(const FbClient& client, T* p) : client_(&client), p_(p) {}
    FbRef(FbRef&& o) noexcept : client_(o.client_), p_(std::exchange(o.p_, nullptr)) {}
    FbRef& operator=(FbRef&& o) noexcept {
        if (this != &o) {
            reset();
            client_ = o.client_;
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;
    ~FbRef() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Runs the call that ends the interface (free, close, commit, detach...),
    // which releases it when it succeeds. When the call throws the interface
    // is still held here and goes the safe way with this owner.
    template <class Call>
    void end(Call&& call) {
        if (!p_) return;
        call(p_);
        p_ = nullptr;
    }

    void reset() noexcept {
        T* p = std::exchange(p_, nullptr);
        if (!p) return;
        try {
            Status st(*client_);
            if constexpr (std::is_base_of_v<Firebird::IStatement, T>)
                p->free(&st);
            else if constexpr (std::is_base_of_v<Firebird::IResultSet, T>)
                p->close(&st);
            else if constexpr (std::is_base_of_v<Firebird::IBlob, T>)
                p->cancel(&st);
            else if constexpr (std::is_base_of_v<Firebird::ITransaction, T>)
                p->rollback(&st);
            else if constexpr (std::is_base_of_v<Firebird::IAttachment, T>)
                p->detach(&st);
            else if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
                p->dispose();
            else
                p->release();
        } catch (...) {
            if constexpr (std::is_base_of_v<Firebird::IReferenceCounted, T>) p->release();
        }
    }

private:
    const FbClient* client_ = nullptr;
    T* p_ = nullptr;
};

struct ConnectionState {
    FbClient* client = nullptr;
    FbRef<Firebird::IAttachment> attachment;
    FbRef<Firebird::ITransaction> transaction;  // the explicit one

    // Starts a read-committed transaction that waits on locks; the tables
    // named in `protectedTables` are reserved for its writes alone, and a
    // transaction that reserves any waits on no lock (Connection::
    // startTransaction).
    FbRef<Firebird::ITransaction> begin(bool readOnly, const QStringList& protectedTables = {});
};

struct QueryState {
    FbRef<Firebird::ITransaction> ownTransaction;  // outside an explicit transaction
    FbRef<Firebird::IStatement> statement;
    FbRef<Firebird::IResultSet> cursor;
    FbRef<Firebird::IMessageMetadata> outMeta;
    Firebird::ITransaction* transaction = nullptr;  // the one in use
    QByteArray outBuffer;
    QList<FieldInfo> fields;
    QVariantList row;
    bool eof = true;
    bool active = false;
    qint64 affected = 0;
};

// The attachments cancelRunningStatements() reaches: watched from attach to
// detach.
void watchForCancel(FbClient& client, Firebird::IAttachment* attachment);
void unwatchForCancel(Firebird::IAttachment* attachment);

// Reads the value of column i from a fetched message buffer.
QVariant readColumn(ConnectionState& cs, Firebird::ITransaction* tx, Firebird::IMessageMetadata* meta,
                    const unsigned char* buffer, unsigned i);
QList<FieldInfo> describeColumns(const FbClient& client, Firebird::IMessageMetadata* meta);

// For each parameter of a described input message: the number of characters
// a text parameter holds (its byte length over the bytes per character of its
// character set), its character set id and bytes per character; chars is -1
// for parameters that are not text.
struct TextParamWidth {
    int chars = -1;
    unsigned charSet = 0;
    int bytesPerChar = 1;
};
QList<TextParamWidth> textParamWidths(const FbClient& client, Firebird::IMessageMetadata* described);

// Builds the input message for positional parameters: returns its metadata
// and fills buffer.
FbRef<Firebird::IMessageMetadata> bindParams(ConnectionState& cs, Firebird::ITransaction* tx,
                                             Firebird::IMessageMetadata* described, const QVariantList& values,
                                             QByteArray& buffer);

}  // namespace marovia::db
