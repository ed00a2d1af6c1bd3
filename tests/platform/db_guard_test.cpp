/*
 * Tests the connection's transaction guard, savepoints and transaction-end actions against a test
 * database whose one table T holds rows 1 and 2 at the start of each fixture test. A commit
 * trigger raises E_RECUSA whenever the transaction's RECUSA context variable is '1', so
 * refuseCommit can make any commit fail on demand. Each test causes a failure, a nested or
 * reserving transaction, or a second session that competes for T. It then checks, through the
 * monitoring table and a row count, that no transaction stays open and nothing partial was
 * written. The suite builds the schema once, and SetUp puts the two rows back before every test.
 */
#include "TestDatabase.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/ScopedHandler.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlError.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace marovia;
using namespace marovia::db;
using marovia::test::TestDatabase;

namespace {

// Shares one database across the suite: the static pointer is set in SetUpTestSuite and cleared in
// TearDownTestSuite, so conn() is only valid while tests run.
class GuardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = new TestDatabase(TestDatabase::Kind::Empty);
        // The trigger fires on every commit and reads a transaction-scoped context variable. A
        // refusal set in one transaction therefore cannot affect the next one.
        database->connection().executeScript(QStringLiteral(R"(
            CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, MEMO BLOB SUB_TYPE 1);
            CREATE EXCEPTION E_RECUSA 'commit refused';
            SET TERM ^ ;
            CREATE TRIGGER TR_RECUSA ON TRANSACTION COMMIT AS
            BEGIN
              IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECUSA') = '1') THEN EXCEPTION E_RECUSA;
            END^
            SET TERM ; ^
        )"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    void SetUp() override {
        // These statements run outside any explicit transaction, so they take effect at once. A
        // later rowCount() of 2 means no test step left a row behind.
        conn().execute(QStringLiteral("DELETE FROM T"));
        conn().execute(QStringLiteral("INSERT INTO T (ID, MEMO) VALUES (1, 'um')"));
        conn().execute(QStringLiteral("INSERT INTO T (ID, MEMO) VALUES (2, 'dois')"));
    }

    static Connection& conn() { return database->connection(); }

    // Transactions this attachment holds, besides the one that asks.
    static int otherTransactions() {
        Query q(&conn());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        q.open();
        // Example: with one guard left open, the count is 2 (that guard plus the transaction this
        // SELECT runs in), so the result is 1.
        return q.value(0).toInt() - 1;
    }
    static int rowCount() {
        Query q(&conn());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
        q.open();
        return q.value(0).toInt();
    }

    static inline TestDatabase* database = nullptr;
};

// Makes the commit of the current transaction fail.
void refuseCommit(Connection& c) {
    // Sets the variable in whatever transaction this execute runs in, so only that transaction's
    // commit meets the trigger.
    c.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN X = RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSA', '1'); END"));
}

TEST_F(GuardTest, AFailureAtAnyStepLeavesNoTransactionAndTheConnectionUsable) {
    const struct {
        const char* step;
        std::function<void(Connection&)> run;
    } cases[] = {
        {"prepare",
         [](Connection& c) {
             Query q(&c);
             // The misspelt keyword fails at prepare, before anything runs.
             q.setSql(QStringLiteral("SELEC ID FROM T"));
             q.open();
         }},
        {"a blob written, then a parameter of the wrong type",
         [](Connection& c) {
             Query q(&c);
             q.setSql(QStringLiteral("INSERT INTO T (MEMO, ID) VALUES (:MEMO, :ID)"));
             // MEMO is bound first, so the long text goes into a blob before 'três' fails to
             // convert to the INTEGER ID. The cleanup must also cope with a blob already created.
             q.setParam(QStringLiteral("MEMO"), QString(70000, QLatin1Char('x')));
             q.setParam(QStringLiteral("ID"), QStringLiteral("três"));
             q.execSql();
         }},
        {"a fetch after the first row",
         [](Connection& c) {
             Query q(&c);
             // Row 1 gives 10 / -1, so open succeeds. Row 2 divides by zero, so the failure comes
             // only at this second fetch.
             q.setSql(QStringLiteral("SELECT 10 / (ID - 2), MEMO FROM T ORDER BY ID"));
             q.open();
             q.next();
         }},
        {"a refused commit",
         [](Connection& c) {
             // Alone, this guard owns the transaction and its commit meets the trigger. Nested,
             // its commit leaves the work to the outer guard, whose commit then fails.
             TransactionGuard transaction(c);
             c.execute(QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
             refuseCommit(c);
             transaction.commit();
         }},
    };
    for (const auto& c : cases) {
        // Each step runs once on a bare connection and once under a caller's guard. Cleanup is
        // thus checked whether the step's own code or the caller owns the transaction.
        for (const bool inCallersTransaction : {false, true}) {
            SCOPED_TRACE(std::string(c.step) + (inCallersTransaction ? " (inside a caller's transaction)" : ""));
            {
                std::optional<TransactionGuard> outer;
                // The optional keeps the outer guard inside the inner block, so its destructor has
                // run before the checks below.
                if (inCallersTransaction) outer.emplace(conn());
                try {
                    c.run(conn());
                    // Reached only if the step did not throw. In the nested refused-commit case,
                    // the expected error comes from this commit.
                    if (outer) outer->commit();
                    ADD_FAILURE() << "no error";
                } catch (const DatabaseError&) {
                }
            }
            // Two rows left means the insert of 3, or of the blob row, was undone along with its
            // transaction.
            EXPECT_FALSE(conn().inTransaction());
            EXPECT_EQ(otherTransactions(), 0);
            EXPECT_EQ(rowCount(), 2);
        }
    }
}

TEST_F(GuardTest, AnApplyWhoseCommitIsRefusedKeepsItsRowsPending) {
    for (const bool inCallersTransaction : {false, true}) {
        SCOPED_TRACE(inCallersTransaction ? "inside a caller's transaction" : "its own transaction");
        Query query(&conn());
        query.setSql(QStringLiteral("SELECT ID, MEMO FROM T"));
        dataset::Provider provider(&query);
        dataset::ClientDataSet ds;
        ds.setProvider(&provider);
        ds.open();
        ds.append();
        ds.fieldByName(QStringLiteral("ID")).setValue(3);
        ds.fieldByName(QStringLiteral("MEMO")).setValue(QStringLiteral("três"));
        ds.post();
        // The hook runs while records are applied, inside the transaction the apply writes in, so
        // that transaction's commit is the one refused.
        provider.beforeUpdateRecord = [](dataset::Provider&, dataset::ClientDataSet&, dataset::UpdateKind, bool&) {
            refuseCommit(conn());
        };
        try {
            TransactionGuard outer(conn());
            // After the rollback there is no caller's transaction, so applyUpdates must start and
            // commit its own. Otherwise it writes inside outer, and the refusal surfaces at
            // outer.commit().
            if (!inCallersTransaction) outer.rollback();
            ds.applyUpdates(0);
            outer.commit();
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError&) {
        }
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(otherTransactions(), 0);
        EXPECT_EQ(rowCount(), 2);
        // The failed apply must leave the change log as it was: one change with status Inserted,
        // so row 3 can still be applied later.
        EXPECT_EQ(ds.changeCount(), 1);
        EXPECT_EQ(ds.updateStatus(), dataset::UpdateStatus::Inserted);
    }
}

TEST_F(GuardTest, GuardCommitsOnlyWhatItBeganAndSavepointUndoesItsPart) {
    {
        TransactionGuard outer(conn());
        // began() tells whether this guard started the transaction. The inner guard finds the
        // outer one open and so owns nothing.
        EXPECT_TRUE(outer.began());
        {
            TransactionGuard inner(conn());
            EXPECT_FALSE(inner.began());
            conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
            inner.commit();  // the caller's transaction: nothing happens
            EXPECT_TRUE(conn().inTransaction());
        }
        // The savepoint undoes only the insert of 4 made after it, so row 3 stays in the outer
        // transaction. Two seed rows plus row 3 give the count of 3.
        Savepoint savepoint(conn());
        conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (4)"));
        savepoint.undo();
        outer.commit();
    }
    EXPECT_EQ(rowCount(), 3);

    {
        // A guard destroyed without a commit rolls back, so row 5 disappears and the count stays
        // 3.
        TransactionGuard dropped(conn());
        conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (5)"));
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(rowCount(), 3);
}

TEST_F(GuardTest, TransactionEndActionsLearnTheOutcome) {
    QList<bool> outcomes;
    for (const bool commit : {true, false}) {
        TransactionGuard transaction(conn());
        // Each action runs once, when the transaction it was registered in ends. It receives true
        // for the commit and false for the rollback done by the guard's destructor in the second
        // pass.
        conn().whenTransactionEnds([&](bool committed) { outcomes << committed; });
        if (commit) transaction.commit();
    }
    EXPECT_EQ(outcomes, QList<bool>({true, false}));
}

// Another session deletes the rows and holds its transaction open. A
// session that deletes them too waits, and is refused with an update
// conflict once the other commits; one whose transaction reserves the table
// waits in its own hands (its pause runs between requests for the table),
// begins only once the other has ended, and its delete then meets nothing.
TEST_F(GuardTest, AReservedTableIsWrittenAfterTheOtherSessionNotAgainstIt) {
    for (const bool reserva : {false, true}) {
        SCOPED_TRACE(reserva ? "reserving" : "plain");
        // SetUp runs again so the second pass starts with both rows, because the first pass
        // deleted them.
        SetUp();
        Connection outra;
        outra.params() = database->params();
        outra.startTransaction();
        outra.execute(QStringLiteral("DELETE FROM T"));
        std::atomic<bool> comitou{false};
        // comitou is set before the commit. A reserving transaction that can only start once the
        // other one has ended must therefore find it true.
        std::thread libera([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            comitou = true;
            outra.commit();
        });
        Connection esta;
        esta.params() = database->params();
        int pausas = 0;
        // Counts the reservation's waits, sleeping between retries; only the reserving pass calls
        // it.
        const auto pausa = [&] {
            ++pausas;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        std::optional<SqlError> falha;
        try {
            std::optional<TransactionGuard> t;
            // Given a table list and a pause, the guard starts a transaction that reserves T.
            // While another session holds T, it calls the pause and retries.
            if (reserva)
                t.emplace(esta, QStringList{QStringLiteral("T")}, pausa);
            else
                t.emplace(esta);
            // Reserved, the transaction began after the other one ended.
            if (reserva) {
                EXPECT_TRUE(comitou.load());
            }
            esta.execute(QStringLiteral("DELETE FROM T"));
            t->commit();
        } catch (const SqlError& e) {
            falha = e;
        }
        // Joining first makes sure the other session's commit has finished before any check, in
        // both passes.
        libera.join();
        if (reserva) {
            EXPECT_FALSE(falha.has_value()) << (falha ? falha->message().toStdString() : std::string());
            EXPECT_GT(pausas, 0);
        } else {
            // Without a reservation, the delete ran against rows the other session had deleted but
            // not committed, and that session's commit turns this into an update conflict.
            ASSERT_TRUE(falha);
            EXPECT_TRUE(falha->isConcurrentUpdate()) << falha->message().toStdString();
        }
        // Either way the table ends empty, because the other session's delete is committed.
        EXPECT_EQ(rowCount(), 0);
    }
}

// Whoever holds the table (a transaction that reserved it, or one that
// writes it), the wait for it ends when the caller's pause throws, and no
// transaction is left; once the holder has gone, the table is had without a
// pause.
TEST_F(GuardTest, TheWaitForAReservedTableEndsWhenTheCallersPauseThrows) {
    struct FimDaEspera {};
    // Stands for a table that should already be free: any call fails the test and throws to end
    // the wait.
    const auto semPausa = [] {
        ADD_FAILURE() << "paused for a free table";
        throw FimDaEspera{};
    };
    const struct {
        const char* holder;
        std::function<void(Connection&)> hold;
    } cases[] = {
        {"reserving it", [&](Connection& c) { c.startTransaction({QStringLiteral("T")}, semPausa); }},
        {"writing it",
         [](Connection& c) {
             c.startTransaction();
             c.execute(QStringLiteral("DELETE FROM T WHERE ID = 1"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        Connection outra;
        outra.params() = database->params();
        c.hold(outra);
        Connection esta;
        esta.params() = database->params();
        int pausas = 0;
        // The third pause throws, so the guard's constructor gives up after three waits and lets
        // FimDaEspera through.
        EXPECT_THROW(TransactionGuard(esta, {QStringLiteral("T")},
                                      [&] {
                                          if (++pausas == 3) throw FimDaEspera{};
                                      }),
                     FimDaEspera);
        EXPECT_EQ(pausas, 3);
        // The abandoned attempt must not leave a started transaction on the connection.
        EXPECT_FALSE(esta.inTransaction());
        // Once the holder rolls back, the next reservation succeeds without calling semPausa.
        outra.rollback();
        TransactionGuard t(esta, {QStringLiteral("T")}, semPausa);
        EXPECT_TRUE(esta.inTransaction());
    }
}

TEST(ScopedHandler, RestoresThePreviousHandlerOnEveryExit) {
    std::function<int()> slot = [] { return 1; };
    try {
        // The destructor puts the previous handler back even when the scope is left by an
        // exception.
        dataset::ScopedHandler temporary(slot, [] { return 2; });
        EXPECT_EQ(slot(), 2);
        throw Error(QStringLiteral("falha"));
    } catch (const Error&) {
    }
    EXPECT_EQ(slot(), 1);
}

}  // namespace
