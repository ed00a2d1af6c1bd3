#include "pcasp/uTPCASPDataVOLM.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

using marovia::DatabaseError;
using marovia::db::Connection;
using marovia::db::Query;
using marovia::pcasp::DataPacket;
using marovia::pcasp::SqlParams;

namespace {

// Runs the statement and reads the whole result, then closes the cursor.
DataPacket readAll(Connection& connection, const QString& name, const QString& sql, const SqlParams& params) {
    Query q(&connection, name);
    q.setSql(sql);
    for (const auto& [param, value] : params) q.setParam(param, value);
    q.open();
    QStringList names;
    for (const auto& f : q.fields()) names.append(f.name);
    QList<QVariantList> rows = q.fetchAll();
    q.close();
    return DataPacket(std::move(names), std::move(rows));
}

Connection& checked(const QPointer<Connection>& connection, const char* name) {
    if (!connection) throw DatabaseError(QStringLiteral("%1: Missing SQL connection").arg(QLatin1String(name)));
    return *connection;
}

}  // namespace

TPCASPDataVOLM::TPCASPDataVOLM(Connection* ConexaoPCASP, Connection* Conexao)
    : conexaoPCASP_(ConexaoPCASP), conexao_(Conexao) {}

DataPacket TPCASPDataVOLM::ConsultaPCASP(const QString& SQL, const SqlParams& params) {
    Connection& rules = checked(conexaoPCASP_, "QrPcasp");
    // The rules database is reached only for the moment of one query: the
    // connection is dropped afterwards, whether the query worked or not.
    DataPacket result;
    try {
        result = readAll(rules, QStringLiteral("QrPcasp"), SQL, params);
    } catch (...) {
        // The query's own error is the one the caller needs to see.
        try {
            rules.close();
        } catch (...) {
        }
        throw;
    }
    rules.close();
    return result;
}

DataPacket TPCASPDataVOLM::ConsultaBaseDados(const QString& SQL, const SqlParams& params) {
    return readAll(checked(conexao_, "Conexao"), QStringLiteral("cdsPCASPBase"), SQL, params);
}
