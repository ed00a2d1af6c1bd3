/*
 * Tests the connection, query, script-splitting and decimal layers, mostly against a local test
 * database. The DbTest fixture creates table T, the key table CHAVES with two rows, and two
 * selectable procedures once per suite; it empties only T before each test. Tests use conn()
 * outside a transaction unless they start one. Queries bind named parameters, open cursors and
 * return typed values. Failures arrive as SqlError carrying the server's codes and text, or as
 * DatabaseError and ConvertError raised on the client side. The remaining tests cover attach
 * errors, splitScript and Decimal arithmetic with its range checks.
 */
#include "DatabaseHolder.h"
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/Script.h"
#include "platform/db/SqlError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <limits>

using namespace marovia;
using namespace marovia::db;
using marovia::test::TestDatabase;

namespace {

class DbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = new TestDatabase(TestDatabase::Kind::Empty);
        // UNQ_T_NOME adds a named unique key besides the primary key, so a duplicate name and a
        // duplicate ID raise different codes.
        database->connection().executeScript(QStringLiteral(R"(
            CREATE TABLE T (
                ID INTEGER NOT NULL PRIMARY KEY,
                NOME VARCHAR(30),
                FIXO CHAR(5),
                VALOR NUMERIC(15,2),
                TAXA DOUBLE PRECISION,
                DIA DATE,
                HORA TIME,
                MOMENTO TIMESTAMP,
                MEMO BLOB SUB_TYPE 1,
                BIN BLOB SUB_TYPE 0,
                GRANDE BIGINT,
                CURTO SMALLINT);
            CREATE UNIQUE INDEX UNQ_T_NOME ON T (NOME);
            CREATE TABLE CHAVES (COD VARCHAR(4), FIXO CHAR(3), DOC VARCHAR(18));
            INSERT INTO CHAVES VALUES ('0001', 'AB', '11.222.333/0001-81');
            INSERT INTO CHAVES VALUES ('0002', 'CD', '52.998.224/0001-25');
            SET TERM ^ ;
            CREATE PROCEDURE DOBRO (X INTEGER) RETURNS (Y INTEGER) AS
            BEGIN
              Y = :X * 2;
              SUSPEND;
            END^
            CREATE PROCEDURE ACHA (CHAVE VARCHAR(4)) RETURNS (DOC VARCHAR(18)) AS
            BEGIN
              FOR SELECT DOC FROM CHAVES WHERE COD LIKE :CHAVE INTO :DOC DO SUSPEND;
            END^
            SET TERM ; ^
        )"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }
    // Only T is cleared. CHAVES keeps its two seed rows for every test, and the width tests rely
    // on them.
    void SetUp() override { database->connection().execute(QStringLiteral("DELETE FROM T")); }

    static Connection& conn() { return database->connection(); }
    static inline TestDatabase* database = nullptr;
};

TEST_F(DbTest, ValuesRoundTripWithTheirKinds) {
    Query ins(&conn(), QStringLiteral("qrIns"));
    ins.setSql(QStringLiteral(
        "INSERT INTO T (ID, NOME, FIXO, VALOR, TAXA, DIA, HORA, MOMENTO, MEMO, BIN, GRANDE, CURTO) "
        "VALUES (:ID, :NOME, :FIXO, :VALOR, :TAXA, :DIA, :HORA, :MOMENTO, :MEMO, :BIN, :GRANDE, :CURTO)"));
    ins.setParam("ID", 1);
    ins.setParam("NOME", QStringLiteral("São João ºª ç"));
    ins.setParam("FIXO", QStringLiteral("AB"));
    ins.setParam("VALOR", QVariant::fromValue(Decimal::fromString("1234.56")));
    ins.setParam("TAXA", 0.125);
    ins.setParam("DIA", QDate(1899, 12, 30));
    // An early date and a time with milliseconds must come back unchanged, so neither is clipped
    // by the conversion.
    ins.setParam("HORA", QTime(23, 59, 58, 123));
    ins.setParam("MOMENTO", QDateTime(QDate(2026, 1, 31), QTime(8, 30)));
    ins.setParam("MEMO", QStringLiteral("linha 1\r\nlinha 2 – ção"));
    // The explicit length keeps the zero byte. The binary blob must return all three bytes
    // exactly.
    ins.setParam("BIN", QByteArray("\x00\x01\xff", 3));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an exact round trip shows the
    // BIGINT never passes through floating point.
    ins.setParam("GRANDE", qlonglong(9007199254740993LL));
    ins.setParam("CURTO", 7);
    EXPECT_EQ(ins.execSql(), 1);

    Query q(&conn(), QStringLiteral("qrAux"));
    q.setSql(QStringLiteral("SELECT * FROM T"));
    q.open();
    ASSERT_FALSE(q.eof());
    // Field names match regardless of case: "id" finds ID.
    EXPECT_EQ(q.value("id").toInt(), 1);
    EXPECT_EQ(q.value("NOME").toString(), QStringLiteral("São João ºª ç"));
    EXPECT_EQ(q.value("FIXO").toString(), QStringLiteral("AB   "));  // CHAR keeps its padding
    EXPECT_EQ(q.value("VALOR").value<Decimal>().toString(), QStringLiteral("1234.56"));
    // Metadata: NUMERIC(15,2) reports type Decimal with scale 2, and VARCHAR(30) reports size 30
    // and its source table T.
    EXPECT_EQ(q.fields()[q.fieldIndex("VALOR")].type, FieldType::Decimal);
    EXPECT_EQ(q.fields()[q.fieldIndex("VALOR")].scale, 2);
    EXPECT_EQ(q.fields()[q.fieldIndex("NOME")].size, 30);
    EXPECT_EQ(q.fields()[q.fieldIndex("NOME")].relation, QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(q.value("TAXA").toDouble(), 0.125);
    EXPECT_EQ(q.value("DIA").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(q.value("HORA").toTime(), QTime(23, 59, 58, 123));
    EXPECT_EQ(q.value("MOMENTO").toDateTime(), QDateTime(QDate(2026, 1, 31), QTime(8, 30)));
    EXPECT_EQ(q.value("MEMO").toString(), QStringLiteral("linha 1\r\nlinha 2 – ção"));
    EXPECT_EQ(q.value("BIN").toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(q.value("GRANDE").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(q.value("CURTO").toInt(), 7);
    // Only one row was inserted, so the next fetch reaches eof.
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(DbTest, NullsAndMissingFields) {
    conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (5)"));
    Query q(&conn(), QStringLiteral("qrAux"));
    q.setSql(QStringLiteral("SELECT NOME, VALOR FROM T WHERE ID = :ID"));
    q.setParam("id", 5);
    q.open();
    EXPECT_TRUE(q.isNull("NOME"));
    // text() of a null value gives an empty string rather than throwing.
    EXPECT_EQ(q.text("VALOR"), QString());
    try {
        q.value("NADA");
        FAIL();
    } catch (const DatabaseError& e) {
        // The error message puts the query's name before the missing field.
        EXPECT_EQ(e.message(), QStringLiteral("qrAux: Field 'NADA' not found"));
    }
}

TEST_F(DbTest, OneNameBindsEveryOccurrence) {
    conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (3, 'x')"));
    Query q(&conn(), QStringLiteral("qrAux"));
    // N appears three times but binds once, and ':N' inside quotes is literal text, so paramNames
    // lists N once. With N = 3, 3 + 3 = 6 holds and the one row counts.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS TOT FROM T WHERE ID = :N AND :N + :N = 6 AND NOME <> ':N'"));
    EXPECT_EQ(q.paramNames(), QStringList{QStringLiteral("N")});
    q.setParam("N", 3);
    q.open();
    EXPECT_EQ(q.text("TOT"), QStringLiteral("1"));
}

TEST_F(DbTest, UniqueViolationCarriesServerCodeAndText) {
    conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'A')"));
    try {
        conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'A')"));
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.hasCode(335544349)) << e.errorCode();  // unique key violation
        EXPECT_TRUE(e.message().contains(QStringLiteral("UNQ_T_NOME"))) << qPrintable(e.message());
        // Compared in upper case, so the server's casing of the text does not matter.
        EXPECT_TRUE(e.message().toUpper().contains(QStringLiteral("UNIQUE INDEX")));
    }
    try {
        conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'B')"));
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.hasCode(335544665)) << e.errorCode();  // primary key violation
    }
}

TEST_F(DbTest, StatementOutsideTransactionIsSeenAtOnceByAnotherConnection) {
    // A second attachment, with its own transactions, sees only what conn() has committed.
    auto other = database->newConnection(QStringLiteral("Outra"));
    other->open();
    Query count(other.get(), QStringLiteral("qrCount"));
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));

    Query ins(&conn());
    ins.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    ins.setParam("ID", 10);
    // Outside a transaction each statement commits at once, so the count is already 1.
    ins.execSql();
    count.open();
    EXPECT_EQ(count.value(0).toInt(), 1);
    count.close();

    conn().startTransaction();
    ins.setParam("ID", 11);
    ins.execSql();
    count.open();
    EXPECT_EQ(count.value(0).toInt(), 1);  // read-committed: not yet
    count.close();
    // The rollback discards ID 11 and leaves conn() without a transaction.
    conn().rollback();
    EXPECT_FALSE(conn().inTransaction());
    count.open();
    EXPECT_EQ(count.value(0).toInt(), 1);
    count.close();

    conn().startTransaction();
    // A second start while a transaction is open is refused and leaves the first one running. ID
    // 12 still commits in it, giving a count of 2 with ID 10.
    EXPECT_THROW(conn().startTransaction(), DatabaseError);
    ins.setParam("ID", 12);
    ins.execSql();
    conn().commit();
    count.open();
    EXPECT_EQ(count.value(0).toInt(), 2);
}

TEST_F(DbTest, CommitClosesCursorsOfTheTransaction) {
    conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    conn().startTransaction();
    Query inside(&conn());
    inside.setSql(QStringLiteral("SELECT ID FROM T"));
    inside.open();
    Query outside(&conn());
    conn().commit();
    // Commit ends the cursors opened in that transaction, so their queries are no longer active.
    EXPECT_FALSE(inside.active());
}

TEST_F(DbTest, SelectableProcedureAndAffectedRows) {
    Query q(&conn());
    q.setSql(QStringLiteral("SELECT Y FROM DOBRO(:X)"));
    q.setParam("X", 21);
    q.open();
    EXPECT_EQ(q.value("Y").toInt(), 42);
    conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    conn().execute(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    // Both rows have a null NOME, so the update touches 2 rows and execute returns that count.
    EXPECT_EQ(conn().execute(QStringLiteral("UPDATE T SET NOME = NULL WHERE NOME IS NULL")), 2);
}

TEST_F(DbTest, ReopenKeepsWorking) {
    // After reopen the connection is attached again, and new queries run normally.
    conn().reopen();
    EXPECT_TRUE(conn().connected());
    Query q(&conn());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// A query that keeps its compiled statement between opens answers each open
// with that open's parameters and transaction, as a query compiling anew
// would: inside an explicit transaction and after it, with a text value too
// wide for its parameter and after it, across a reopened connection, and
// with a new text.
TEST_F(DbTest, AQueryKeepingItsStatementAnswersEachOpenAsAFreshOne) {
    conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'UM')"));
    conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'DOIS')"));
    Query kept(&conn());
    // The statement stays prepared between opens, so each open must still bind fresh parameters
    // and use the current transaction.
    kept.setKeepPrepared(true);
    kept.setSql(QStringLiteral("SELECT NOME FROM T WHERE ID = :ID OR NOME = :NOME"));
    // Each call binds both parameters, collects every NOME and closes. Only the prepared statement
    // carries over between calls.
    const auto nomes = [&](int id, const QString& nome = QString()) {
        kept.setParam(QStringLiteral("ID"), id);
        kept.setParam(QStringLiteral("NOME"), nome);
        QStringList r;
        for (kept.open(); !kept.eof(); kept.next()) r << kept.value(0).toString();
        kept.close();
        return r;
    };
    EXPECT_EQ(nomes(1), QStringList{QStringLiteral("UM")});
    EXPECT_EQ(nomes(2), QStringList{QStringLiteral("DOIS")});
    EXPECT_EQ(nomes(3), QStringList());
    conn().startTransaction();
    conn().execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (3, 'TRÊS')"));
    // Row 3 is seen because the kept statement runs in the open transaction, and it is gone after
    // the rollback.
    EXPECT_EQ(nomes(3), QStringList{QStringLiteral("TRÊS")});
    conn().rollback();
    EXPECT_EQ(nomes(3), QStringList());
    // A 40-character name is wider than VARCHAR(30). It finds nothing instead of failing, and the
    // next call shows the statement still works.
    EXPECT_EQ(nomes(0, QString(40, u'X')), QStringList()) << "a name wider than the column finds nothing";
    EXPECT_EQ(nomes(0, QStringLiteral("DOIS")), QStringList{QStringLiteral("DOIS")});
    // The statement prepared on the old attachment cannot serve the new one, so the query must
    // prepare again.
    conn().reopen();
    EXPECT_EQ(nomes(1), QStringList{QStringLiteral("UM")});
    // A new text replaces the kept statement, and switching back prepares the first text again.
    kept.setSql(QStringLiteral("SELECT ID FROM T WHERE NOME = :NOME"));
    kept.setParam(QStringLiteral("NOME"), QStringLiteral("DOIS"));
    kept.open();
    EXPECT_EQ(kept.value(0).toInt(), 2);
    kept.close();
    kept.setSql(QStringLiteral("SELECT NOME FROM T WHERE ID = :ID OR NOME = :NOME"));
    EXPECT_EQ(nomes(2), QStringList{QStringLiteral("DOIS")});
    conn().close();
    EXPECT_EQ(nomes(1), QStringList{QStringLiteral("UM")}) << "the query reopens its closed connection";
}

TEST(DbErrors, MissingDatabaseAndBadLibrary) {
    Connection c(QStringLiteral("Conexao"));
    c.params().database = QStringLiteral("/nonexistent/folder/VOLM2026.FDB");
    c.params().user = QStringLiteral("SYSDBA");
    try {
        c.open();
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(c.connected());

    Connection bad(QStringLiteral("Conexao"));
    bad.params().database = QStringLiteral("/tmp/x.fdb");
    // A library that cannot be loaded fails as Error, and the message names the path that was
    // tried.
    bad.params().library = QStringLiteral("/nonexistent/libfbclient.so");
    try {
        bad.open();
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("/nonexistent/libfbclient.so")));
    }
    // Windows library names stand for this platform's client.
    Connection win(QStringLiteral("Conexao"));
    win.params().library = QStringLiteral("gds32.DLL");
    win.params().database = QStringLiteral("/nonexistent/x.fdb");
    // Once the name is mapped to a client that loads, the failure comes from the database side as
    // SqlError, not from loading.
    EXPECT_THROW(win.open(), SqlError);
}

// Municipalities name their folders after their city: a database under such
// a folder is created, attached, used and dropped where the file system has
// it, and a missing one there is reported with its path as the user wrote it.
TEST(DbPaths, DatabaseUnderAFolderNamedWithAccents) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ação/SÃO JOÃO"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ConnectionParams params;
    params.database = folder + QStringLiteral("/VOLM2026.FDB");
    params.user = QStringLiteral("SYSDBA");
    // createDatabase works from parameters alone, without an open connection.
    Connection::createDatabase(params);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("VOLM2026.FDB")});

    Connection c(QStringLiteral("Conexao"));
    c.params() = params;
    c.open();
    c.execute(QStringLiteral("CREATE TABLE CIDADE (NOME VARCHAR(20))"));
    c.execute(QStringLiteral("INSERT INTO CIDADE VALUES ('SÃO JOÃO')"));
    Query q(&c);
    q.setSql(QStringLiteral("SELECT NOME FROM CIDADE"));
    q.open();
    EXPECT_EQ(q.value("NOME").toString(), QStringLiteral("SÃO JOÃO"));
    q.close();
    c.close();

    Connection::dropDatabase(params);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // The same connection is reused with a path that was never created. The message must quote
    // that path exactly as given.
    c.params().database = folder + QStringLiteral("/VOLM2025.FDB");
    try {
        c.open();
        ADD_FAILURE() << "attached to a database that is not there";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(c.params().database)) << e.what();
    }
}

// The owner hears of a connect that fails, with the error, and may raise its
// own in its place; a connect that works does not call it.
// A database another program holds: the server's text comes after a line
// in the user's words that says so; the codes stay the server's.
TEST(DbErrors, DatabaseInUseByAnotherProgramIsSaidFirst) {
    TestDatabase banco(TestDatabase::Kind::Empty);
    test::DatabaseHolder outro(banco.params());
    // ready() must hold before the attach below can test a database held by someone else.
    ASSERT_TRUE(outro.ready());
    Connection c;
    c.params() = banco.params();
    try {
        c.open();
        ADD_FAILURE() << "attached to a database in use";
    } catch (const SqlError& e) {
        const QStringList linhas = e.message().split(u'\n');
        ASSERT_GE(linhas.size(), 2) << e.what();
        // The first line embeds the application's name from QCoreApplication, so the expected text
        // follows whatever name is set.
        EXPECT_EQ(linhas[0],
                  QStringLiteral("A base de dados já está aberta em outra janela do %1 ou em outro programa.")
                      .arg(QCoreApplication::applicationName()));
        EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("I/O error during \"lock\" operation for file"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Database already opened with engine instance")));
        // Although the first line is the program's own, the error code stays the server's.
        EXPECT_EQ(e.errorCode(), 335544344);
    }
    EXPECT_FALSE(c.connected());
}

TEST(DbErrors, ConnectFailedHookSeesTheErrorAndMayReplaceIt) {
    Connection c(QStringLiteral("Conexao"));
    c.params().database = QStringLiteral("/nonexistent/folder/VOLM2026.FDB");
    c.params().user = QStringLiteral("SYSDBA");
    QString heard;
    // The hook gets the failing connection and its error. When the hook returns normally, the
    // original SqlError still propagates.
    c.connectFailed = [&](Connection& failed, const Error& e) {
        EXPECT_EQ(&failed, &c);
        heard = e.message();
    };
    EXPECT_THROW(c.open(), SqlError);
    EXPECT_FALSE(heard.isEmpty());

    // Throwing from the hook replaces the server's error. The catch order checks that no SqlError
    // escapes instead.
    c.connectFailed = [](Connection& failed, const Error&) {
        throw Error(QStringLiteral("sem base: ") + failed.params().database);
    };
    try {
        c.open();
        FAIL();
    } catch (const SqlError&) {
        FAIL() << "the hook's error should have replaced the server's";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("sem base: /nonexistent/folder/VOLM2026.FDB"));
    }
    EXPECT_FALSE(c.connected());

    // A client library that does not load is a failed connect as well.
    heard.clear();
    c.connectFailed = [&](Connection&, const Error& e) { heard = e.message(); };
    // A client library that fails to load also goes through the hook, with its path in the
    // message.
    c.params().library = QStringLiteral("/nonexistent/libfbclient.so");
    EXPECT_THROW(c.open(), Error);
    EXPECT_TRUE(heard.contains(QStringLiteral("/nonexistent/libfbclient.so")));
}

TEST_F(DbTest, ConnectFailedHookIsNotCalledWhenTheConnectWorks) {
    conn().close();
    bool called = false;
    conn().connectFailed = [&](Connection&, const Error&) { called = true; };
    conn().open();
    // Cleared so it cannot fire in later tests of the suite, which share this connection.
    conn().connectFailed = nullptr;
    EXPECT_TRUE(conn().connected());
    EXPECT_FALSE(called);
}

TEST(DbScript, SplitsOnTerminatorsAndKeepsBodies) {
    const QStringList s = splitScript(QStringLiteral(
        "-- comment; here\nCREATE TABLE A (X VARCHAR(5) DEFAULT ';');\nCOMMIT;\n/* a; b */\n"
        "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; ^\nINSERT INTO A VALUES ('it''s;');"));
    // Comments, COMMIT and the SET TERM lines are dropped. Semicolons in quotes, in comments and
    // in the ^-terminated body do not split a statement; for example, the quoted ';' default stays
    // inside statement 0.
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE A (X VARCHAR(5) DEFAULT ';')"));
    EXPECT_EQ(s[1], QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
    EXPECT_EQ(s[2], QStringLiteral("INSERT INTO A VALUES ('it''s;')"));
}

TEST(DbValues, DecimalParsesRoundsAndAdds) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A comma is accepted as the decimal separator and printed as a dot. The text's scale is kept,
    // so 1234.50 keeps its trailing zero.
    for (const Case& c : {Case{"1234.50", "1234.50"}, Case{"-0.07", "-0.07"}, Case{"1,5", "1.5"}, Case{"12", "12"}})
        EXPECT_EQ(Decimal::fromString(QString::fromLatin1(c.in)).toString(), QString::fromLatin1(c.out)) << c.in;
    EXPECT_THROW(Decimal::fromString(QStringLiteral("1.2.3")), ConvertError);
    EXPECT_THROW(Decimal::fromString(QStringLiteral("")), ConvertError);
    // 12345 at scale 2 is 123.45, and rounded to one place it becomes 123.5, or -123.5 for the
    // negative value.
    EXPECT_EQ(Decimal(12345, 2).rescaled(1).toString(), QStringLiteral("123.5"));  // .45 → half away from zero
    EXPECT_EQ(Decimal(-12345, 2).rescaled(1).toString(), QStringLiteral("-123.5"));
    // The double nearest 2.675 lies just below it, yet the result is 2.68, so the rounding does
    // not work on the raw binary value.
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    // Addition aligns scales: 0.1 + 0.25 = 0.35 at scale 2.
    EXPECT_EQ(Decimal(1, 1) + Decimal(25, 2), Decimal(35, 2));
    EXPECT_EQ(-Decimal(-705, 2), Decimal(705, 2));
    EXPECT_EQ(Decimal(-705, 2).abs(), Decimal(705, 2));
    EXPECT_EQ(Decimal(705, 2).abs(), Decimal(705, 2));
}

// Amounts past 64 bits, scales past the database's 18 and non-numbers are
// refused; nothing wraps into another amount.
TEST(DbValues, DecimalRefusesWhatDoesNotFit) {
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // Each entry must throw ConvertError, and its label names the case in the failure message.
    const std::pair<const char*, std::function<Decimal()>> refused[] = {
        {"max + 0.01", [&] { return Decimal(max, 2) + Decimal(1, 2); }},
        {"min - 0.01", [&] { return Decimal(min, 2) - Decimal(1, 2); }},
        {"scale up past 64 bits", [&] { return Decimal(max / 10 + 1, 2).rescaled(3); }},
        {"sum at a wider scale", [&] { return Decimal(max / 10 + 1, 0) + Decimal(1, 1); }},
        {"negated min", [&] { return -Decimal(min, 0); }},
        {"abs of min", [&] { return Decimal(min, 0).abs(); }},
        {"scale 19", [] { return Decimal(1, 19); }},
        {"rescaled to 25", [] { return Decimal(0, 2).rescaled(25); }},
        {"text past 64 bits", [] { return Decimal::fromString(QStringLiteral("9223372036854775808")); }},
        {"text with 19 decimals", [] { return Decimal::fromString(QStringLiteral("0.0000000000000000001")); }},
        {"1e20 at 2 places", [] { return Decimal::fromDouble(1e20, 2); }},
        {"NaN", [] { return Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2); }},
        {"infinity", [] { return Decimal::fromDouble(-std::numeric_limits<double>::infinity(), 2); }},
        {"unsigned past 64 bits", [] { return Decimal::fromVariant(QVariant(quint64(1) << 63), 2); }},
    };
    for (const auto& [what, op] : refused) EXPECT_THROW(op(), ConvertError) << what;

    // What does fit is exact, also at the edges.
    EXPECT_EQ(Decimal::fromString(QStringLiteral("92233720368547758.07")), Decimal(max, 2));
    EXPECT_EQ((Decimal(max, 2) - Decimal(1, 2)).toString(), QStringLiteral("92233720368547758.06"));
    EXPECT_EQ(Decimal(max, 2).rescaled(0).toString(), QStringLiteral("92233720368547758"));
    // min at scale 18 is about -9.22, so rounding to no places gives -9.
    EXPECT_EQ(Decimal(min, 18).rescaled(0).toString(), QStringLiteral("-9"));
    EXPECT_TRUE(Decimal(1, 18) < Decimal(max, 0));
    // Comparisons use the value, not the raw integer: max at scale 18 is about 9.22, far from max
    // itself.
    EXPECT_FALSE(Decimal(max, 0) == Decimal(max, 18));
    EXPECT_EQ(Decimal::fromString(QStringLiteral("99999999999999999.9")).toString(),
              QStringLiteral("99999999999999999.9"));

    struct FromVariant {
        QVariant in;
        const char* out;
    } const variants[] = {
        {QVariant(), "0"},         {QVariant::fromValue(Decimal(-705, 2)), "-7.05"},
        {QVariant(12), "12"},      {QVariant(qlonglong(-3)), "-3"},
        {QVariant(2.675), "2.68"}, {QVariant(QStringLiteral("1,5")), "1.5"},
    };
    // A null variant reads as 0, a double rounds like fromDouble, and text accepts a comma
    // separator.
    for (const auto& v : variants) EXPECT_EQ(Decimal::fromVariant(v.in, 2).toString(), QLatin1String(v.out)) << v.out;
    // Text that is not a number is refused, not read as 0.
    EXPECT_THROW(Decimal::fromVariant(QVariant(QStringLiteral("doze")), 2), ConvertError);
}

// A text wider than the parameter the server declares for it (the column's
// own width, also for a pattern wrapped in %...%) is an ordinary search: it
// finds what it matches and nothing else, inside a transaction or outside.
TEST_F(DbTest, TextWiderThanItsParameterSearchesInsteadOfFailing) {
    const QString longo = u'%' + QString(40000, u'9') + u'%';
    struct Caso {
        const char* condicao;
        QString p;
        QString q;
        QStringList docs;
    } const casos[] = {
        {"COD LIKE :P", QStringLiteral("%001%"), {}, {QStringLiteral("11.222.333/0001-81")}},
        {"DOC LIKE :P", QStringLiteral("%11.222.333/0001-81%"), {}, {QStringLiteral("11.222.333/0001-81")}},
        {"UPPER(COD) LIKE :P", QStringLiteral("%0002%"), {}, {QStringLiteral("52.998.224/0001-25")}},
        {"COD = :P", QStringLiteral("00001"), {}, {}},
        {"COD STARTING WITH :P", QStringLiteral("000123"), {}, {}},
        {"FIXO = :P", QStringLiteral("ABCD"), {}, {}},
        {"COD = :P OR COD = :Q",
         QStringLiteral("00001"),
         QStringLiteral("0002"),
         {QStringLiteral("52.998.224/0001-25")}},
        // Blanks the server would drop anyway need no wider parameter.
        {"COD = :P", QStringLiteral("0001      "), {}, {QStringLiteral("11.222.333/0001-81")}},
        // Past the longest VARCHAR the parameter becomes a text blob.
        {"DOC LIKE :P", longo, {}, {}},
        {"COD LIKE :P", QStringLiteral("%ção çÇ%"), {}, {}},
    };
    // Every case runs once with statements committing on their own, and once inside an explicit
    // transaction that is rolled back afterwards.
    for (const bool explicita : {false, true}) {
        if (explicita) conn().startTransaction();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.condicao) + " " + c.p.left(30).toStdString() + (explicita ? " (tx)" : ""));
            Query q(&conn());
            q.setSql(QStringLiteral("SELECT DOC FROM CHAVES WHERE ") + QLatin1String(c.condicao) +
                     QStringLiteral(" ORDER BY DOC"));
            q.setParam("P", c.p);
            // Q is bound only for the case whose condition names it.
            if (!c.q.isEmpty()) q.setParam("Q", c.q);
            QStringList docs;
            // An exception is recorded as a failure and the loop goes on, so one broken case does
            // not hide the others.
            try {
                for (q.open(); !q.eof(); q.next()) docs << q.value(0).toString();
            } catch (const Error& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(docs, c.docs);
        }
        if (explicita) conn().rollback();
    }

    // A value still has to fit the column it is written to.
    Query ins(&conn());
    // Five characters written into VARCHAR(4) are still refused; only searches get a wider
    // parameter.
    ins.setSql(QStringLiteral("INSERT INTO CHAVES (COD) VALUES (:P)"));
    ins.setParam("P", QStringLiteral("00001"));
    EXPECT_THROW(ins.execSql(), SqlError);
    Query atualiza(&conn());
    atualiza.setSql(QStringLiteral("UPDATE CHAVES SET FIXO = 'X' WHERE COD = :P"));
    atualiza.setParam("P", QStringLiteral("00001"));
    // In a WHERE clause the same value simply matches nothing, so the update touches no row
    // instead of failing.
    EXPECT_EQ(atualiza.execSql(), 0);

    // A procedure's argument cannot be widened: the server refuses the text,
    // unless the query answers such a search with no rows.
    Query proc(&conn());
    proc.setSql(QStringLiteral("SELECT DOC FROM ACHA(:P)"));
    proc.setParam("P", QStringLiteral("%0001%"));
    // By default, the 6-character pattern does not fit the procedure's VARCHAR(4) argument and is
    // refused.
    EXPECT_THROW(proc.open(), SqlError);
    // NoRows answers the overlong case with an active, empty cursor that still carries the
    // procedure's field list.
    proc.setOverlongText(Query::OverlongText::NoRows);
    proc.open();
    EXPECT_TRUE(proc.active());
    EXPECT_TRUE(proc.eof());
    EXPECT_EQ(proc.fieldIndex(QStringLiteral("DOC")), 0);
    proc.close();
    // %02 fits in four characters, so the procedure runs normally and returns the document of code
    // 0002.
    proc.setParam("P", QStringLiteral("%02"));
    proc.open();
    ASSERT_FALSE(proc.eof());
    EXPECT_EQ(proc.value(0).toString(), QStringLiteral("52.998.224/0001-25"));
    proc.close();
    Query conta(&conn());
    conta.setSql(QStringLiteral("SELECT COUNT(*) FROM CHAVES"));
    conta.open();
    // CHAVES still holds its two rows, so neither the refused insert nor the update changed it.
    EXPECT_EQ(conta.value(0).toInt(), 2);
}

// The bench records what a run sends through the observer: the text as
// written, its named parameters, and whether rows were asked for.
TEST_F(DbTest, StatementObserverSeesTextParametersAndKind) {
    struct Seen {
        QString sql;
        QList<QPair<QString, QVariant>> params;
        bool rows;
    };
    QList<Seen> seen;
    // The observer is set through a static setter on Query, not on one query object, so it is
    // cleared again before the test ends.
    Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
        seen.append({sql, p, rows});
    });
    Query ins(&conn());
    ins.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    ins.setParam("ID", 7);
    ins.execSql();
    Query sel(&conn());
    sel.setSql(QStringLiteral("SELECT ID FROM T"));
    sel.open();
    // Clearing it with an empty function stops reporting for every later open.
    Query::setStatementObserver({});
    sel.close();
    sel.open();  // no longer observed
    // Two statements were seen: the insert, reported without rows, and the first select, reported
    // with them.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].sql, QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    ASSERT_EQ(seen[0].params.size(), 1);
    EXPECT_EQ(seen[0].params[0].second.toInt(), 7);
    EXPECT_FALSE(seen[0].rows);
    EXPECT_TRUE(seen[1].rows);
}

// The plan check prepares what a run sent and reads the engine's plan: a
// read by key names its index, a whole read is NATURAL (a full scan in the
// explained form), named parameters are accepted and nothing runs, also
// inside a caller's transaction.
TEST_F(DbTest, PlanOfAStatementPreparedButNotRun) {
    Query q(&conn());
    q.setSql(QStringLiteral("SELECT NOME FROM T WHERE ID = :ID"));
    // A lookup by ID uses the primary key's system index.
    EXPECT_TRUE(q.plan().startsWith(QStringLiteral("PLAN (T INDEX (RDB$PRIMARY"))) << q.plan().toStdString();
    q.setSql(QStringLiteral("DELETE FROM T WHERE TAXA > :TAXA"));
    // The inserted row would be deleted if the DELETE ran, so the count of 1 further down shows
    // that taking the plan ran nothing.
    conn().execute(QStringLiteral("INSERT INTO T (ID, TAXA) VALUES (1, 5)"));
    EXPECT_EQ(q.plan(), QStringLiteral("PLAN (T NATURAL)"));
    // plan(true) returns the explained form instead of the one-line PLAN.
    EXPECT_TRUE(q.plan(true).contains(QStringLiteral("Table \"T\" Full Scan"))) << q.plan(true).toStdString();
    conn().startTransaction();
    // Taking a plan inside a caller's transaction leaves that transaction open.
    EXPECT_EQ(q.plan(), QStringLiteral("PLAN (T NATURAL)"));
    EXPECT_TRUE(conn().inTransaction());
    conn().rollback();
    Query n(&conn());
    n.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    n.open();
    EXPECT_EQ(n.value(0).toInt(), 1);
    q.setSql(QStringLiteral("SELECT NADA FROM T"));
    // An unknown column fails at prepare, and plan() reports this as SqlError.
    EXPECT_THROW(q.plan(), marovia::db::SqlError);
}

}  // namespace
