/*
 * Builds the query, provider and client dataset chain for one form dataset, using the caller's
 * query or making a new one, then feeding the provider from the query and the dataset from the
 * provider.
 */
#include "platform/dataset/DataSetFactory.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Query.h"

namespace marovia::dataset {

DataSetTriple makeDataSet(QObject* owner, const QString& cdsName, db::Connection* connection, const QString& sqlText,
                          db::Query* query) {
    // A name shorter than three letters gives an empty base, so the parts are named just "sql" and
    // "dsp".
    const QString base = cdsName.mid(3);
    DataSetTriple t;
    t.sql = query;
    if (!t.sql) {
        t.sql = new db::Query(connection, QStringLiteral("sql") + base, owner);
        if (!sqlText.isEmpty()) t.sql->setSql(sqlText);
    }
    t.dsp = new Provider(t.sql, QStringLiteral("dsp") + base, owner);
    t.cds = new ClientDataSet(cdsName, owner);
    t.cds->setProvider(t.dsp);
    return t;
}

}  // namespace marovia::dataset
