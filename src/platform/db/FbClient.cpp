#include "platform/db/FbClient.h"

#include "platform/Cp1252.h"
#include "platform/db/Decimal.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QTime>

#include <dlfcn.h>
#include <langinfo.h>

#include <atomic>
#include <clocale>
#include <cstring>
#include <memory>

using namespace Firebird;

namespace marovia::db {
namespace {

constexpr const char* kDefaultClient = "libfbclient.so.2";

bool isWindowsLibraryName(const QString& name) {
    return name.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive);
}

// Walks a status vector and collects its error codes.
QList<qint64> errorCodes(const intptr_t* v) {
    QList<qint64> codes;
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        switch (kind) {
            case isc_arg_gds:
                codes.append(*v++);
                break;
            case isc_arg_cstring:
                v += 2;
                break;
            default:
                ++v;
                break;
        }
    }
    return codes;
}

// The client turns file names between UTF-8 and the C library's character
// set as it stands when it first turns one, and keeps that choice: under the
// plain C locale no accented folder name gets through. The program runs
// under Qt, which has made the character set UTF-8 already (as Qt's file
// names are); a process without it (a tool, a test) gets the same here, before
// the client's first use.
void fileNamesInUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    if (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

namespace {

std::atomic<void (*)()> terminationRequest{nullptr};

// Asked by the client before it shuts its engine down: a signal's shutdown is
// refused when the program ends itself on that signal.
int confirmShutdown(const int reason, const int, void*) {
    constexpr int kReasonSignal = -5;  // SIGINT or SIGTERM was caught
    void (*request)() = terminationRequest.load();
    if (reason != kReasonSignal || !request) return 0;
    request();
    return 1;
}

void askBeforeShutdown(void* handle) {
    using Callback = int (*)(const int, const int, void*);
    using Register = intptr_t (*)(intptr_t*, Callback, const int, void*);
    constexpr int kConfirmation = 1;
    auto registerCallback = reinterpret_cast<Register>(dlsym(handle, "fb_shutdown_callback"));
    if (!registerCallback) return;
    intptr_t status[20] = {};
    registerCallback(status, confirmShutdown, kConfirmation, nullptr);
}

}  // namespace

void leaveTerminationSignalsTo(void (*requestEnd)()) {
    terminationRequest.store(requestEnd);
}

FbClient& FbClient::load(const QString& library) {
    static QHash<QString, FbClient*> loaded;
    const QString name = library.trimmed().isEmpty() || isWindowsLibraryName(library.trimmed())
                             ? QString::fromLatin1(kDefaultClient)
                             : library.trimmed();
    if (auto it = loaded.find(name); it != loaded.end()) return **it;

    fileNamesInUtf8();
    void* handle = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw Error(QStringLiteral("Unable to load the Firebird client library %1: %2")
                        .arg(name, QString::fromLocal8Bit(dlerror())));
    using GetMaster = IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) {
        dlclose(handle);
        throw Error(QStringLiteral("The library %1 is not a Firebird client library").arg(name));
    }
    auto* client = new FbClient;
    client->path_ = name;
    client->master_ = getMaster();
    client->provider_ = client->master_->getDispatcher();
    client->util_ = client->master_->getUtilInterface();
    client->sqlcode_ = reinterpret_cast<int (*)(const intptr_t*)>(dlsym(handle, "isc_sqlcode"));
    askBeforeShutdown(handle);
    loaded.insert(name, client);
    return *client;
}

namespace {

// The line in the user's words that goes before the server's own text, for
// the failures users meet without having done anything wrong; empty for the
// rest, which the error translator matches as the server wrote them.
QString causeOf(const QList<qint64>& codes) {
    constexpr qint64 kReadError = 335544726;       // Error reading data from the connection.
    constexpr qint64 kWriteError = 335544727;      // Error writing data to the connection.
    constexpr qint64 kConnectionLost = 335544741;  // connection lost to database
    constexpr qint64 kShutdown = 335544856;        // connection shutdown
    constexpr qint64 kAlreadyOpened = 335545107;   // Database already opened with engine instance...
    constexpr qint64 kLoginRefused = 335544472;    // Your user name and password are not defined...
    for (const qint64 code : codes) {
        if (code == kLoginRefused) return QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha.");
        if (code == kReadError || code == kWriteError || code == kConnectionLost || code == kShutdown)
            return QStringLiteral("A conexão com o servidor do banco de dados foi perdida.");
        if (code == kAlreadyOpened)
            return QStringLiteral("A base de dados já está aberta em outra janela do %1 ou em outro programa.")
                .arg(QCoreApplication::applicationName());
    }
    return {};
}

// The client's text of an error: file names in it come in UTF-8, as they
// were sent; a value of the data comes in the connection's Windows-1252. A
// text that is not valid UTF-8 is the latter.
QString statusText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

}  // namespace

void FbClient::raise(const FbException& e) const {
    IStatus* st = e.getStatus();
    char buffer[4096];
    const unsigned n = util_->formatStatus(buffer, sizeof buffer, st);
    QString text = statusText(QByteArray(buffer, int(std::min<unsigned>(n, sizeof buffer)))).trimmed();
    const intptr_t* vector = st->getErrors();
    QList<qint64> codes = errorCodes(vector);
    if (const QString cause = causeOf(codes); !cause.isEmpty()) text = cause + u'\n' + text;
    throw SqlError(text, std::move(codes), sqlcode_ ? sqlcode_(vector) : 0);
}

FbRef<ITransaction> ConnectionState::begin(bool readOnly, const QStringList& protectedTables) {
    // A reservation is refused at once when another transaction holds the
    // table, so that its caller's wait can show itself and end.
    const int lockWait = protectedTables.isEmpty() ? isc_tpb_wait : isc_tpb_nowait;
    QByteArray tpb;
    for (const int item : {isc_tpb_version3, readOnly ? isc_tpb_read : isc_tpb_write, isc_tpb_read_committed,
                           isc_tpb_rec_version, lockWait})
        tpb.append(char(item));
    for (const QString& table : protectedTables) {
        const QByteArray name = toCp1252(table.toUpper());
        if (name.isEmpty() || name.size() > 255)
            throw DatabaseError(QStringLiteral("Nome de tabela inválido para reserva: %1").arg(table));
        tpb.append(char(isc_tpb_lock_write));
        tpb.append(char(name.size()));
        tpb.append(name);
        tpb.append(char(isc_tpb_protected));
    }
    Status st(*client);
    try {
        return {*client, attachment->startTransaction(&st, unsigned(tpb.size()),
                                                      reinterpret_cast<const unsigned char*>(tpb.constData()))};
    } catch (const FbException& e) {
        client->raise(e);
    }
}

namespace {

int bytesPerChar(unsigned charSet) {
    switch (charSet & 0xFF) {
        case 3:
            return 3;  // UNICODE_FSS
        case 4:
            return 4;  // UTF8
        default:
            return 1;
    }
}

QVariant readBlob(ConnectionState& cs, ITransaction* tx, const ISC_QUAD* id, bool text) {
    Status st(*cs.client);
    FbRef<IBlob> blob(*cs.client, cs.attachment->openBlob(&st, tx, const_cast<ISC_QUAD*>(id), 0, nullptr));
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (rc == IStatus::RESULT_NO_DATA) break;
        data.append(chunk, int(got));
    }
    blob.end([&](IBlob* b) { b->close(&st); });
    return text ? QVariant(fromCp1252(data)) : QVariant(data);
}

ISC_QUAD writeBlob(ConnectionState& cs, ITransaction* tx, const QByteArray& data) {
    Status st(*cs.client);
    ISC_QUAD id{};
    FbRef<IBlob> blob(*cs.client, cs.attachment->createBlob(&st, tx, &id, 0, nullptr));
    for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
        const auto len = unsigned(std::min<qsizetype>(32768, data.size() - pos));
        blob->putSegment(&st, len, data.constData() + pos);
    }
    blob.end([&](IBlob* b) { b->close(&st); });
    return id;
}

FieldType typeOf(unsigned sqlType, int scale, int subType) {
    switch (sqlType) {
        case SQL_TEXT:
        case SQL_VARYING:
            return FieldType::String;
        case SQL_SHORT:
            return scale < 0 ? FieldType::Decimal : FieldType::SmallInt;
        case SQL_LONG:
            return scale < 0 ? FieldType::Decimal : FieldType::Integer;
        case SQL_INT64:
            return scale < 0 ? FieldType::Decimal : FieldType::LargeInt;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Float;
        case SQL_TYPE_DATE:
            return FieldType::Date;
        case SQL_TYPE_TIME:
            return FieldType::Time;
        case SQL_TIMESTAMP:
            return FieldType::DateTime;
        case SQL_BOOLEAN:
            return FieldType::Boolean;
        case SQL_BLOB:
            return subType == 1 ? FieldType::Memo : FieldType::Blob;
        default:
            return FieldType::Unknown;
    }
}

QDate fromIscDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + 2400001);
}
ISC_DATE toIscDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - 2400001);
}
QTime fromIscTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_TIME toIscTime(const QTime& t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

}  // namespace

QList<TextParamWidth> textParamWidths(const FbClient& client, IMessageMetadata* described) {
    Status st(client);
    QList<TextParamWidth> out;
    const unsigned n = described->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        TextParamWidth w;
        const unsigned type = described->getType(&st, i) & ~1u;
        if (type == SQL_TEXT || type == SQL_VARYING) {
            w.charSet = described->getCharSet(&st, i);
            w.bytesPerChar = bytesPerChar(w.charSet);
            w.chars = int(described->getLength(&st, i)) / w.bytesPerChar;
        }
        out.append(w);
    }
    return out;
}

QList<FieldInfo> describeColumns(const FbClient& client, IMessageMetadata* meta) {
    Status st(client);
    QList<FieldInfo> out;
    const unsigned n = meta->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(meta->getAlias(&st, i));
        f.relation = QString::fromUtf8(meta->getRelation(&st, i));
        f.origin = QString::fromUtf8(meta->getField(&st, i));
        const unsigned type = meta->getType(&st, i) & ~1u;
        f.scale = -meta->getScale(&st, i);
        f.type = typeOf(type, -f.scale, meta->getSubType(&st, i));
        f.nullable = meta->isNullable(&st, i);
        if (type == SQL_TEXT || type == SQL_VARYING)
            f.size = int(meta->getLength(&st, i)) / bytesPerChar(meta->getCharSet(&st, i));
        out.append(f);
    }
    return out;
}

QVariant readColumn(ConnectionState& cs, ITransaction* tx, IMessageMetadata* meta, const unsigned char* buffer,
                    unsigned i) {
    Status st(*cs.client);
    if (*reinterpret_cast<const short*>(buffer + meta->getNullOffset(&st, i))) return {};
    const unsigned char* p = buffer + meta->getOffset(&st, i);
    const unsigned type = meta->getType(&st, i) & ~1u;
    const int scale = meta->getScale(&st, i);
    auto integer = [&](qint64 v) -> QVariant {
        if (scale < 0) return QVariant::fromValue(Decimal(v, -scale));
        return type == SQL_INT64 ? QVariant(qlonglong(v)) : QVariant(int(v));
    };
    switch (type) {
        case SQL_TEXT:
            if ((meta->getCharSet(&st, i) & 0xFF) == 1)
                return QByteArray(reinterpret_cast<const char*>(p), int(meta->getLength(&st, i)));
            return fromCp1252(QByteArray(reinterpret_cast<const char*>(p), int(meta->getLength(&st, i))));
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            const QByteArray bytes(reinterpret_cast<const char*>(p + 2), len);
            if ((meta->getCharSet(&st, i) & 0xFF) == 1) return bytes;
            return fromCp1252(bytes);
        }
        case SQL_SHORT: {
            qint16 v;
            std::memcpy(&v, p, sizeof v);
            return integer(v);
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            return integer(v);
        }
        case SQL_INT64: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            return integer(v);
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, p, sizeof v);
            return double(v);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE v;
            std::memcpy(&v, p, sizeof v);
            return fromIscDate(v);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME v;
            std::memcpy(&v, p, sizeof v);
            return fromIscTime(v);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP v;
            std::memcpy(&v, p, sizeof v);
            return QDateTime(fromIscDate(v.timestamp_date), fromIscTime(v.timestamp_time));
        }
        case SQL_BOOLEAN:
            return bool(*p);
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            return readBlob(cs, tx, &id, meta->getSubType(&st, i) == 1);
        }
        default:
            return {};
    }
}

namespace {

// Copies a value of plain type into the buffer.
template <typename T>
void put(QByteArray& buffer, unsigned offset, const T& v) {
    std::memcpy(buffer.data() + offset, &v, sizeof v);
}

// Each parameter's message type by the value given to it (the server
// converts to the column's own type); a text's bytes are kept in texts.
void chooseTypes(Status& st, IMetadataBuilder* builder, IMessageMetadata* described, const QVariantList& values,
                 QList<QByteArray>& texts) {
    const unsigned n = unsigned(texts.size());
    // The builder keeps a described length when the type changes, so every
    // change sets the length of its new type too.
    auto retype = [&](unsigned i, unsigned type, unsigned length, int scale = 0) {
        builder->setType(&st, i, type + 1);
        builder->setLength(&st, i, length);
        if (type == SQL_INT64 || type == SQL_DOUBLE) builder->setScale(&st, i, scale);
    };
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = values.value(int(i));
        const unsigned target = described->getType(&st, i) & ~1u;
        if (!v.isValid() || v.isNull()) continue;  // keep the described type, send null
        if (target == SQL_BLOB) {
            retype(i, SQL_BLOB, sizeof(ISC_QUAD));
            continue;
        }
        switch (v.typeId()) {
            case QMetaType::Bool:
                if (target == SQL_BOOLEAN)
                    retype(i, SQL_BOOLEAN, 1);
                else
                    retype(i, SQL_INT64, sizeof(qint64));
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                retype(i, SQL_INT64, sizeof(qint64));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                retype(i, SQL_DOUBLE, sizeof(double));
                break;
            case QMetaType::QDate:
                retype(i, SQL_TYPE_DATE, sizeof(ISC_DATE));
                break;
            case QMetaType::QTime:
                retype(i, SQL_TYPE_TIME, sizeof(ISC_TIME));
                break;
            case QMetaType::QDateTime:
                retype(i, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                break;
            default:
                if (v.userType() == qMetaTypeId<Decimal>()) {
                    retype(i, SQL_INT64, sizeof(qint64), -v.value<Decimal>().scale());
                } else {
                    texts[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : toCp1252(v.toString());
                    retype(i, SQL_VARYING, unsigned(std::max<qsizetype>(1, texts[i].size())));
                }
        }
    }
}

// Writes each value, or its null flag, into the message buffer.
void fillMessage(ConnectionState& cs, ITransaction* tx, Status& st, IMessageMetadata* meta, const QVariantList& values,
                 const QList<QByteArray>& texts, QByteArray& buffer) {
    const unsigned n = unsigned(texts.size());
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = values.value(int(i));
        const unsigned nullOffset = meta->getNullOffset(&st, i);
        const unsigned offset = meta->getOffset(&st, i);
        if (!v.isValid() || v.isNull()) {
            put<short>(buffer, nullOffset, -1);
            continue;
        }
        put<short>(buffer, nullOffset, 0);
        switch (meta->getType(&st, i) & ~1u) {
            case SQL_BLOB: {
                const QByteArray data = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : toCp1252(v.toString());
                put(buffer, offset, writeBlob(cs, tx, data));
                break;
            }
            case SQL_BOOLEAN:
                buffer[offset] = v.toBool() ? 1 : 0;
                break;
            case SQL_INT64:
                put<qint64>(buffer, offset,
                            v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().units()
                            : v.typeId() == QMetaType::Bool        ? (v.toBool() ? 1 : 0)
                                                                   : v.toLongLong());
                break;
            case SQL_DOUBLE:
                put<double>(buffer, offset, v.toDouble());
                break;
            case SQL_TYPE_DATE:
                put(buffer, offset, toIscDate(v.toDate()));
                break;
            case SQL_TYPE_TIME:
                put(buffer, offset, toIscTime(v.toTime()));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts{toIscDate(dt.date()), toIscTime(dt.time())};
                put(buffer, offset, ts);
                break;
            }
            case SQL_VARYING: {
                const QByteArray& t = texts[i];
                put<unsigned short>(buffer, offset, static_cast<unsigned short>(t.size()));
                std::memcpy(buffer.data() + offset + 2, t.constData(), size_t(t.size()));
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

FbRef<IMessageMetadata> bindParams(ConnectionState& cs, ITransaction* tx, IMessageMetadata* described,
                                   const QVariantList& values, QByteArray& buffer) {
    Status st(*cs.client);
    FbRef<IMetadataBuilder> builder(*cs.client, described->getBuilder(&st));
    QList<QByteArray> texts(described->getCount(&st));
    chooseTypes(st, builder.get(), described, values, texts);
    FbRef<IMessageMetadata> meta(*cs.client, builder->getMetadata(&st));
    buffer = QByteArray(int(meta->getMessageLength(&st)), '\0');
    fillMessage(cs, tx, st, meta.get(), values, texts, buffer);
    return meta;
}

}  // namespace marovia::db
