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

struct ConnectionState {
    FbClient* client = nullptr;
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;  // the explicit one

    // Starts a read-committed transaction that waits on locks.
    Firebird::ITransaction* begin(bool readOnly);
};

struct QueryState {
    Firebird::IStatement* statement = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    Firebird::ITransaction* ownTransaction = nullptr;  // outside an explicit transaction
    Firebird::ITransaction* transaction = nullptr;     // the one in use
    Firebird::IMessageMetadata* outMeta = nullptr;
    QByteArray outBuffer;
    QList<FieldInfo> fields;
    QVariantList row;
    bool eof = true;
    bool active = false;
    qint64 affected = 0;
};

// Reads the value of column i from a fetched message buffer.
QVariant readColumn(ConnectionState& cs, Firebird::ITransaction* tx, Firebird::IMessageMetadata* meta,
                    const unsigned char* buffer, unsigned i);
QList<FieldInfo> describeColumns(const FbClient& client, Firebird::IMessageMetadata* meta);

// Builds the input message for positional parameters. Returns the metadata
// (owned by the caller, release it) and fills buffer.
Firebird::IMessageMetadata* bindParams(ConnectionState& cs, Firebird::ITransaction* tx,
                                       Firebird::IMessageMetadata* described, const QVariantList& values,
                                       QByteArray& buffer);

}  // namespace marovia::db
