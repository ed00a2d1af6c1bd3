/*
 * Tests a Provider that fills a ClientDataSet from a db::Query and writes the dataset's change log
 * back to the server through applyUpdates. The fixture creates four tables once for the suite on
 * an empty test database and reseeds them before each test. openPeople chains a named Query, a
 * Provider over it and a ClientDataSet using that provider, then opens the dataset. rows() reads
 * the stored data back as pipe-joined text, so each test can compare the server's state with its
 * expectations.
 */
#include "TestDatabase.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace marovia;
using namespace marovia::dataset;
using marovia::test::TestDatabase;

namespace {

class ProviderTest : public ::testing::Test {
protected:
    // Runs once for the suite. The check constraint gives tests a server-side refusal to provoke.
    // SEMCHAVE has no primary key and has a text BLOB. DUP has a key, but its non-key columns can
    // repeat.
    static void SetUpTestSuite() {
        database = new TestDatabase(TestDatabase::Kind::Empty);
        database->connection().executeScript(QStringLiteral(R"(
            CREATE TABLE PESSOA (
                CODIGO INTEGER NOT NULL PRIMARY KEY,
                NOME VARCHAR(60),
                VALOR NUMERIC(15,2),
                NASC DATE,
                GRUPO INTEGER,
                CONSTRAINT CK_PESSOA_VALOR CHECK (VALOR >= 0));
            CREATE TABLE GRUPO (GRUPO INTEGER NOT NULL PRIMARY KEY, DESCR VARCHAR(30));
            CREATE TABLE DUP (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10), B INTEGER);
            CREATE TABLE SEMCHAVE (A INTEGER, B VARCHAR(10), M BLOB SUB_TYPE 1);
        )"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    // Every test starts from the same three PESSOA rows, one of them pointing at GRUPO 7. DUP and
    // SEMCHAVE start empty, and tests that use them insert their own rows.
    void SetUp() override {
        conn().execute(QStringLiteral("DELETE FROM PESSOA"));
        conn().execute(QStringLiteral("DELETE FROM GRUPO"));
        conn().execute(QStringLiteral("DELETE FROM DUP"));
        conn().execute(QStringLiteral("DELETE FROM SEMCHAVE"));
        conn().execute(QStringLiteral("INSERT INTO GRUPO VALUES (7, 'Sete')"));
        conn().execute(QStringLiteral("INSERT INTO PESSOA VALUES (1, 'Ana', 10.50, '2000-01-02', 7)"));
        conn().execute(QStringLiteral("INSERT INTO PESSOA VALUES (2, 'Bia', 20, NULL, 7)"));
        conn().execute(QStringLiteral("INSERT INTO PESSOA VALUES (3, 'Caio', 30, NULL, NULL)"));
    }

    static db::Connection& conn() { return database->connection(); }

    // The rows of the table as "CODIGO|NOME|VALOR" in key order.
    static QStringList rows(const QString& sql = QStringLiteral("SELECT CODIGO, NOME, VALOR FROM PESSOA ORDER BY 1")) {
        // Each cell is the query's text for that field, read by name. The expected strings show a
        // NULL as empty text and numbers with a comma decimal and no trailing zeros, e.g. 10.50 as
        // "10,5".
        db::Query q(&conn());
        q.setSql(sql);
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i) cells << q.text(q.fields()[i].name);
            out << cells.join(QLatin1Char('|'));
        }
        q.close();
        return out;
    }

    // The order matters: the query, then the provider over it, then the dataset given that
    // provider, and only then open. Calling this again replaces all three members.
    void openPeople(const QString& sql = QStringLiteral("SELECT * FROM PESSOA ORDER BY CODIGO")) {
        query = std::make_unique<db::Query>(&conn(), QStringLiteral("sqlPessoa"));
        query->setSql(sql);
        provider = std::make_unique<Provider>(query.get(), QStringLiteral("dspPessoa"));
        ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsPessoa"));
        ds->setProvider(provider.get());
        ds->open();
    }

    // Inline static, so the suite-wide pointer needs no definition outside the class. The members
    // below are destroyed in reverse order at teardown: dataset first, then provider, then query.
    static inline TestDatabase* database = nullptr;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<Provider> provider;
    std::unique_ptr<ClientDataSet> ds;
};

TEST_F(ProviderTest, OpensWithFieldDefinitionsAndWritesInsertUpdateDelete) {
    // Field definitions come from the server at open. The NOT NULL key is required and flagged
    // InKey, VARCHAR(60) gives size 60, and NUMERIC(15,2) keeps both decimals.
    openPeople();
    ASSERT_EQ(ds->recordCount(), 3);
    EXPECT_TRUE(ds->fieldByName("CODIGO").required());
    EXPECT_FALSE(ds->fieldByName("NOME").required());
    EXPECT_EQ(ds->fieldByName("NOME").size(), 60);
    EXPECT_TRUE(ds->fieldByName("CODIGO").providerFlags() & InKey);
    EXPECT_EQ(ds->fieldByName("VALOR").asDecimal().toString(), "10.50");

    ds->locate("CODIGO", 1);
    ds->edit();
    // The quote and semicolon must arrive as plain data. The expected stored row keeps them
    // verbatim, and the table is still there to be read.
    ds->fieldByName("NOME").setValue("O'Brien; DROP TABLE PESSOA");
    ds->post();
    ds->locate("CODIGO", 2);
    ds->deleteRecord();
    ds->append();
    ds->fieldByName("CODIGO").setValue(4);
    ds->fieldByName("NOME").setValue("Davi");
    // The comma is read as the decimal separator, so this stores 1.25.
    ds->fieldByName("VALOR").setAsString("1,25");
    ds->post();

    // The argument is the number of errors allowed and the result is the number that happened.
    // Zero errors also empties the change log.
    EXPECT_EQ(ds->applyUpdates(0), 0);
    EXPECT_EQ(ds->changeCount(), 0);
    EXPECT_EQ(rows(), QStringList({"1|O'Brien; DROP TABLE PESSOA|10,5", "3|Caio|30", "4|Davi|1,25"}));
}

TEST_F(ProviderTest, RejectedRowsComeBackThroughReconcileWhileTheOthersAreWritten) {
    openPeople();
    // The row is gone from the server while the dataset still holds it, so its delete will reach
    // no row.
    conn().execute(QStringLiteral("DELETE FROM PESSOA WHERE CODIGO = 3"));  // another user

    ds->locate("CODIGO", 1);
    ds->edit();
    ds->fieldByName("VALOR").setValue(-1);  // refused by the check constraint
    ds->post();
    ds->locate("CODIGO", 2);
    ds->edit();
    ds->fieldByName("NOME").setValue("Beatriz");
    ds->post();
    ds->locate("CODIGO", 3);
    ds->deleteRecord();

    int updateErrors = 0;
    provider->onUpdateError = [&](Provider&, ClientDataSet&, const DatabaseError&, UpdateKind, UpdateErrorAction&) {
        ++updateErrors;
    };
    QStringList seen;
    // The dataset is positioned on the rejected row, so CODIGO names it. The kind is compared as
    // an int: per the expected list, the modify shows as 0 and the delete as 2.
    ds->onReconcileError = [&](ClientDataSet& d, const DatabaseError& e, UpdateKind kind, ReconcileAction& action) {
        seen << QStringLiteral("%1:%2").arg(d.fieldByName("CODIGO").asInteger()).arg(int(kind));
        if (kind == UpdateKind::Delete) {
            EXPECT_EQ(e.message(), "Record not found or changed by another user");
            // Cancel drops the pending delete, so row 3 reappears in the dataset. Correct keeps
            // row 1's edit as a pending change.
            action = ReconcileAction::Cancel;  // the row comes back
        } else {
            EXPECT_TRUE(e.message().contains("CK_PESSOA_VALOR")) << e.message().toStdString();
            action = ReconcileAction::Correct;  // stays as edited, still pending
        }
    };

    // With -1 there is no error limit. Both rejected rows are reported, and row 2's edit between
    // them is still written and committed.
    EXPECT_EQ(ds->applyUpdates(-1), 2);
    EXPECT_EQ(updateErrors, 2);
    EXPECT_EQ(seen, QStringList({"1:0", "3:2"}));
    EXPECT_EQ(rows(), QStringList({"1|Ana|10,5", "2|Beatriz|20"}));
    // Only row 1's edit is left in the log. The cancelled delete puts row 3 back in the dataset,
    // so it has three records while the table holds two.
    EXPECT_EQ(ds->changeCount(), 1);
    EXPECT_EQ(ds->recordCount(), 3);
    ASSERT_TRUE(ds->locate("CODIGO", 1));
    EXPECT_EQ(ds->updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(ds->fieldByName("VALOR").asInteger(), -1);
}

TEST_F(ProviderTest, TooManyErrorsRollBackOwnTransactionAndCallerRollbackLeavesNothing) {
    openPeople();
    ds->locate("CODIGO", 1);
    ds->edit();
    ds->fieldByName("VALOR").setValue(-1);
    ds->post();
    ds->locate("CODIGO", 2);
    ds->edit();
    ds->fieldByName("NOME").setValue("Beatriz");
    ds->post();

    // One error is past a limit of zero. The transaction the apply opened itself is rolled back,
    // so Beatriz is not stored either and both changes stay pending.
    EXPECT_EQ(ds->applyUpdates(0), 1);  // past the limit: nothing is kept
    EXPECT_EQ(rows(), QStringList({"1|Ana|10,5", "2|Bia|20", "3|Caio|30"}));
    EXPECT_EQ(ds->changeCount(), 2);

    ds->locate("CODIGO", 1);
    ds->edit();
    ds->fieldByName("VALOR").setValue(5);
    ds->post();
    // In a transaction the caller started, applyUpdates writes without committing or ending it.
    // The rollback below then discards row 1's new VALOR and row 2's Beatriz.
    conn().startTransaction();
    EXPECT_EQ(ds->applyUpdates(0), 0);
    EXPECT_TRUE(conn().inTransaction());  // the caller's transaction stays the caller's
    conn().rollback();
    EXPECT_EQ(rows(), QStringList({"1|Ana|10,5", "2|Bia|20", "3|Caio|30"}));
}

// A statement that reaches more than the one row the user changed is undone
// and rejected like one that reaches none.
TEST_F(ProviderTest, AStatementTouchingSeveralRowsIsARejectedRowAndChangesNothing) {
    // Each case makes two rows the dataset cannot tell apart. In SEMCHAVE there is no key at all.
    // In DUP the key exists but is not selected, so only A and B describe the row.
    const struct {
        const char* name;
        QString setup;
        QString select;
        std::function<void(ClientDataSet&)> change;
    } cases[] = {
        {"delete one of two equal rows", "INSERT INTO SEMCHAVE (A, B) VALUES (1, 'x')", "SELECT A, B FROM SEMCHAVE",
         [](ClientDataSet& d) { d.deleteRecord(); }},
        {"edit one of two equal rows", "INSERT INTO SEMCHAVE (A, B) VALUES (1, 'x')", "SELECT A, B FROM SEMCHAVE",
         [](ClientDataSet& d) {
             d.edit();
             d.fieldByName("B").setValue("y");
             d.post();
         }},
        {"rows that differ only in a memo", "INSERT INTO SEMCHAVE (A, B, M) VALUES (1, 'x', 'memo')",
         "SELECT A, B, M FROM SEMCHAVE", [](ClientDataSet& d) { d.deleteRecord(); }},
        {"a query that does not select the key", "INSERT INTO DUP VALUES (1, 'x', 5)", "SELECT A, B FROM DUP",
         [](ClientDataSet& d) {
             d.edit();
             d.fieldByName("B").setValue(9);
             d.post();
         }},
    };
    // Tags rows 'S' or 'D' and casts the memo to text, so both tables can be compared as one list
    // before and after.
    const QString snapshot = QStringLiteral(
        "SELECT 'S', A, B, CAST(M AS VARCHAR(20)) FROM SEMCHAVE UNION ALL SELECT 'D', ID, A, B FROM DUP ORDER BY 1, 2, "
        "3, 4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QStringLiteral("DELETE FROM SEMCHAVE"));
        conn().execute(QStringLiteral("DELETE FROM DUP"));
        conn().execute(c.setup);
        // Makes the second row a copy of the first. In DUP only the key differs (1 becomes 2). In
        // the memo case only the memo differs, which the expected message shows is not enough to
        // single the row out.
        conn().execute(QString(c.setup).replace("(1, 'x', 5)", "(2, 'x', 5)").replace("'memo'", "'outro'"));
        const QStringList before = rows(snapshot);
        openPeople(c.select);
        // Only the DUP case has a key column on the server.
        const bool keyed = c.select.contains("DUP");
        if (!keyed) {
            ds->append();  // a sound row beside it is still written
            ds->fieldByName("A").setValue(7);
            ds->fieldByName("B").setValue("z");
            ds->post();
        }
        ds->first();
        c.change(*ds);

        QStringList messages;
        ds->onReconcileError = [&](ClientDataSet&, const DatabaseError& e, UpdateKind, ReconcileAction&) {
            messages << e.message();
        };
        // Exactly one rejected row. Its message names the number of rows the statement reached, 2,
        // and the apply undid that statement.
        EXPECT_EQ(ds->applyUpdates(-1), 1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("atingiu 2 registros")) << messages[0].toStdString();
        EXPECT_EQ(ds->changeCount(), 1);
        // The expected state is the snapshot from before plus, for the keyless tables, the
        // appended row with a NULL memo. Both lists are sorted, so row order does not matter.
        QStringList after = before;
        if (!keyed) after.append("S|7|z|");
        after.sort();
        QStringList now = rows(snapshot);
        now.sort();
        EXPECT_EQ(now, after);
    }
}

// Rows written inside the caller's transaction leave the change log only when
// it commits; after a rollback they are pending again as edited.
TEST_F(ProviderTest, RowsWrittenInTheCallersTransactionSettleWithIt) {
    // Runs once on a keyed table and once on the keyless SEMCHAVE, whose row can only be found by
    // its values.
    for (const QString table : {"PESSOA", "SEMCHAVE"}) {
        SCOPED_TRACE(table.toStdString());
        const bool keyed = table == "PESSOA";
        if (!keyed) conn().execute("INSERT INTO SEMCHAVE (A, B) VALUES (1, 'Ana')");
        openPeople(keyed ? "SELECT CODIGO, NOME FROM PESSOA ORDER BY CODIGO" : "SELECT A, B FROM SEMCHAVE");
        const QString name = keyed ? "NOME" : "B";
        const QString stored =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(name, table, keyed ? "CODIGO" : "A");
        ds->first();
        ds->edit();
        ds->fieldByName(name).setValue("Alice");
        ds->post();

        conn().startTransaction();
        EXPECT_EQ(ds->applyUpdates(0), 0);
        EXPECT_EQ(ds->changeCount(), 1);    // not stored until the commit
        EXPECT_EQ(ds->applyUpdates(0), 0);  // a second apply does not write it again
        // The rollback restores Ana on the server. The dataset still shows Alice as a pending
        // modification, ready to be written again.
        conn().rollback();
        EXPECT_EQ(rows(stored), QStringList({"Ana"}));
        EXPECT_EQ(ds->changeCount(), 1);
        EXPECT_EQ(ds->updateStatus(), UpdateStatus::Modified);
        EXPECT_EQ(ds->fieldByName(name).asString(), "Alice");

        // Written, changed again, written again and committed: the last value is stored.
        conn().startTransaction();
        // Between these two applies the server row already holds Alice, not the Ana the dataset
        // first read. The commit storing Alícia shows the second apply still reached that row.
        EXPECT_EQ(ds->applyUpdates(0), 0);
        ds->edit();
        ds->fieldByName(name).setValue("Alícia");
        ds->post();
        EXPECT_EQ(ds->applyUpdates(0), 0);
        conn().commit();
        EXPECT_EQ(rows(stored), QStringList({"Alícia"}));
        EXPECT_EQ(ds->changeCount(), 0);
    }
}

TEST_F(ProviderTest, AnInsertWrittenAndThenDeletedInTheOpenTransactionIsGoneEitherWay) {
    // The same sequence is ended once by commit and once by rollback.
    for (const bool commit : {true, false}) {
        openPeople();
        ds->append();
        ds->fieldByName("CODIGO").setValue(9);
        ds->post();
        conn().startTransaction();
        // Row 9 is written inside the transaction, then its delete is applied there too. Either
        // ending leaves no row 9 and an empty change log.
        EXPECT_EQ(ds->applyUpdates(0), 0);
        ds->deleteRecord();
        EXPECT_EQ(ds->applyUpdates(0), 0);
        commit ? conn().commit() : conn().rollback();
        EXPECT_EQ(ds->changeCount(), 0) << commit;
        EXPECT_EQ(rows("SELECT CODIGO FROM PESSOA WHERE CODIGO = 9"), QStringList()) << commit;
    }
}

// Two rows share every non-key value; another user then changes a column we
// did not touch. Each mode must write only its row, and only the all-fields
// mode notices the other user's change.
TEST_F(ProviderTest, EachRowLocatingModeWritesTheOneRow) {
    // rejected is the expected return of applyUpdates(-1), and after is the table's expected
    // content.
    struct Case {
        UpdateMode mode;
        int rejected;
        QStringList after;
    } cases[] = {
        {UpdateMode::WhereAll, 1, {"1|x|5", "2|y|5"}},
        {UpdateMode::WhereKeyOnly, 0, {"1|x|5", "2|y|9"}},
        {UpdateMode::WhereChanged, 0, {"1|x|5", "2|y|9"}},
    };
    for (const auto& c : cases) {
        conn().execute(QStringLiteral("DELETE FROM DUP"));
        conn().execute(QStringLiteral("INSERT INTO DUP VALUES (1, 'x', 5)"));
        conn().execute(QStringLiteral("INSERT INTO DUP VALUES (2, 'x', 5)"));
        openPeople(QStringLiteral("SELECT * FROM DUP ORDER BY ID"));
        provider->updateMode = c.mode;
        ds->locate("ID", 2);
        ds->edit();
        ds->fieldByName("B").setValue(9);
        ds->post();
        // This outside change to A comes after the dataset read row 2. WhereAll also compares the
        // old A, so its statement finds no row and is rejected. The other two modes do not compare
        // A, so they write B = 9 and keep the outside 'y'.
        conn().execute(QStringLiteral("UPDATE DUP SET A = 'y' WHERE ID = 2"));
        EXPECT_EQ(ds->applyUpdates(-1), c.rejected) << int(c.mode);
        EXPECT_EQ(rows(QStringLiteral("SELECT ID, A, B FROM DUP ORDER BY ID")), c.after) << int(c.mode);
    }
}

TEST_F(ProviderTest, CommandTextWithParameterLeavesJoinedColumnsOutAndQuotesNames) {
    // A throwaway query opens first so the provider exists and can take options. The command text
    // set after closing is what the dataset opens next, with CODIGO bound to 1.
    openPeople(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    provider->quoteNames = true;
    provider->updateMode = UpdateMode::WhereKeyOnly;
    ds->close();
    ds->setCommandText(
        QStringLiteral("SELECT P.CODIGO, P.NOME, P.NASC, G.DESCR FROM PESSOA P LEFT JOIN GRUPO G ON G.GRUPO = P.GRUPO "
                       "WHERE P.CODIGO = :CODIGO"));
    ds->setParam(QStringLiteral("CODIGO"), 1);
    ds->open();
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldByName("DESCR").asString(), "Sete");
    // DESCR comes from the joined GRUPO table, so it gets no provider flags. The expected stored
    // row shows the edit to it is left out while NOME and the cleared NASC are written.
    EXPECT_EQ(ds->fieldByName("DESCR").providerFlags(), 0);
    EXPECT_EQ(ds->fieldByName("NASC").asDate(), QDate(2000, 1, 2));

    ds->edit();
    ds->fieldByName("NOME").setValue("Ana Maria");
    ds->fieldByName("NASC").clear();
    ds->fieldByName("DESCR").setValue("não vai");
    ds->post();
    EXPECT_EQ(ds->applyUpdates(0), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT P.NOME, P.NASC, G.DESCR FROM PESSOA P JOIN GRUPO G ON G.GRUPO = P.GRUPO "
                                  "WHERE CODIGO = 1")),
              QStringList({"Ana Maria||Sete"}));
}

}  // namespace

namespace {

// Text the column cannot hold as it is is refused, never cut or changed.
TEST_F(ProviderTest, TextTheColumnCannotHoldIsARejectedRowNamingFieldAndLimit) {
    // Each value breaks the column in its own way: 5000 characters against VARCHAR(60), or a
    // character the database does not store. message is the expected start of each rejection.
    const struct {
        QString value;
        const char* message;
    } cases[] = {
        {QString(5000, QLatin1Char('a')), "O campo NOME tem 5000 caracteres e aceita no máximo 60."},
        {QStringLiteral("Jos\u00e9 \u2713"),
         "O campo NOME contém o caractere \"\u2713\" (U+2713), que o banco de dados não armazena."},
        {QStringLiteral("Zo\u00eb \U0001F600"), "O campo NOME contém o caractere \"\U0001F600\" (U+1F600)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The same value goes into an edit and an insert. Both are rejected, both stay pending,
        // the dataset keeps the typed text, and the table is unchanged.
        openPeople();
        ds->locate("CODIGO", 1);
        ds->edit();
        ds->fieldByName("NOME").setValue(c.value);
        ds->post();
        ds->append();
        ds->fieldByName("CODIGO").setValue(8);
        ds->fieldByName("NOME").setValue(c.value);
        ds->post();
        QStringList messages;
        ds->onReconcileError = [&](ClientDataSet&, const DatabaseError& e, UpdateKind, ReconcileAction&) {
            messages << e.message();
        };
        EXPECT_EQ(ds->applyUpdates(-1), 2);
        ASSERT_EQ(messages.size(), 2);
        // The messages are matched by prefix, which is all the last case spells out.
        for (const QString& m : messages) EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.message))) << m.toStdString();
        EXPECT_EQ(ds->changeCount(), 2);
        ds->locate("CODIGO", 1);
        EXPECT_EQ(ds->fieldByName("NOME").asString(), c.value);
        EXPECT_EQ(rows(), QStringList({"1|Ana|10,5", "2|Bia|20", "3|Caio|30"}));
    }
}

TEST_F(ProviderTest, NulIsRefusedWhereTextIsTypedAndWhereItReachesTheServer) {
    openPeople();
    ds->edit();
    // A NUL followed by text shaped like a condition.
    const QString withNul = QStringLiteral("Ana") + QChar(0) + QStringLiteral("' OR 1=1");
    try {
        // The field refuses the value as it is typed, with a ConvertError, before anything reaches
        // the server.
        ds->fieldByName("NOME").setValue(withNul);
        ADD_FAILURE() << "accepted";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "O campo NOME contém um caractere nulo (código 0), que não é aceito.");
    }
    ds->cancel();

    db::Query q(&conn());
    q.setSql(QStringLiteral("SELECT CODIGO FROM PESSOA WHERE NOME = :NOME"));
    // The same text is refused again on open, both as a parameter and written into the SQL itself.
    // The literal gets a message about the statement.
    q.setParam("NOME", withNul);
    EXPECT_THROW(q.open(), DatabaseError);
    q.setSql(QStringLiteral("SELECT CODIGO FROM PESSOA WHERE NOME = '") + withNul + QLatin1Char('\''));
    try {
        q.open();
        ADD_FAILURE() << "ran";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "O comando SQL contém um caractere nulo (código 0), que não é aceito.");
    }
    // Neither refused open leaves a transaction open on the connection.
    EXPECT_FALSE(conn().inTransaction());
}

}  // namespace
