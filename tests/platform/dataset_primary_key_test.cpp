// A connection asks the server for a table's primary key once: datasets of
// the same table opened again, or by another provider, take the key it
// remembers and still locate their rows by it.

#include "TestDatabase.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace marovia;
using marovia::test::TestDatabase;

namespace {

TEST(ProviderPrimaryKey, AskedOncePerConnectionAndStillUsed) {
    TestDatabase database(TestDatabase::Kind::Empty);
    db::Connection& conn = database.connection();
    conn.executeScript(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));"));
    conn.execute(QStringLiteral("INSERT INTO ITEM VALUES (1, 'um')"));
    conn.execute(QStringLiteral("INSERT INTO ITEM VALUES (2, 'dois')"));

    int keyQueries = 0;
    // Every statement a Query runs passes through this observer, so counting the ones that read
    // the relation-constraints system table counts the primary-key lookups.
    db::Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>&, bool) {
        if (sql.contains(QLatin1String("RDB$RELATION_CONSTRAINTS"))) ++keyQueries;
    });
    // Each round builds a fresh Query, Provider and dataset on the same connection. Only the first
    // round can ask for the key. Every round edits and applies the last row, which needs that key
    // to find the row.
    for (int round = 0; round < 3; ++round) {
        db::Query query(&conn);
        query.setSql(QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID"));
        dataset::Provider provider(&query, QStringLiteral("dspItem"));
        dataset::ClientDataSet ds;
        ds.setProvider(&provider);
        ds.open();
        ds.last();
        ds.edit();
        ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("dois %1").arg(round));
        ds.post();
        ASSERT_EQ(ds.applyUpdates(0), 0);
        ds.close();
    }
    // An empty observer stops the counting before the check query below runs.
    db::Query::setStatementObserver({});
    EXPECT_EQ(keyQueries, 1);

    db::Query check(&conn);
    check.setSql(QStringLiteral("SELECT NOME FROM ITEM ORDER BY ID"));
    QStringList nomes;
    for (check.open(); !check.eof(); check.next()) nomes << check.text(QStringLiteral("NOME"));
    // Row 1 is never touched. Row 2 holds the value from the last round (round 2), so each of the
    // three applies reached the same row.
    EXPECT_EQ(nomes, QStringList({QStringLiteral("um"), QStringLiteral("dois 2")}));
}

}  // namespace
