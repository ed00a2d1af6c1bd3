/*
 * Tests CriaMotorPCASP against fresh test databases. It must build an engine from a rules
 * connection and the accounting connection, and leave the rules connection disconnected whether it
 * succeeds or throws. SetUp writes one MG client for 2017 and MG's state row. EscreveVolmIni puts
 * VOLM.INI in PastaExe, which points at the accounting database's folder.
 */
#include "pcasp/InstalaMotorPCASP.h"

#include "TestDatabase.h"
#include "app/Caminhos.h"
#include "pcasp/uTPCASP.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using marovia::DatabaseError;
using marovia::db::Connection;
using marovia::test::TestDatabase;

namespace {

// The start-up step over real databases: the demo-like client of PB and the
// rules database, with the settings file in the program's folder.
class CriaMotorPCASPTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets PastaExe to the accounting database's folder with a trailing separator, so VOLM.INI
        // is written beside it.
        PastaExe = QDir(contabil_.folder()).absolutePath() + QDir::separator();
        Connection& c = contabil_.connection();
        c.execute(QStringLiteral("DELETE FROM CADCLI"));
        c.execute(
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CGC, PCASP) "
                           "VALUES (1, '2017', 'MG', '17.000.000/0001-17', 'S')"));
        regras_.connection().execute(QStringLiteral("DELETE FROM ESTADOS_PCASP"));
        // The row has no column list, so the four values go to the table's columns in order after
        // the UF.
        regras_.connection().execute(QStringLiteral("INSERT INTO ESTADOS_PCASP VALUES ('MG', 'S', 'S', 'N', '2014')"));
    }

    void EscreveVolmIni(const QByteArray& conteudo) {
        QFile f(PastaExe + QStringLiteral("VOLM.INI"));
        // A failed ASSERT here only returns from this helper; the test itself goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // Non-static members, so each test gets its own fresh databases.
    TestDatabase regras_{TestDatabase::Kind::Rules, QStringLiteral("TCE_PCASP.FDB")};
    TestDatabase contabil_{TestDatabase::Kind::Accounting};
};

TEST_F(CriaMotorPCASPTest, BuildsTheEngineAndLeavesTheRulesConnectionClosed) {
    // The CNPJ_FONTE_MG entry equals the client's CGC written in SetUp, which makes this client
    // the configured one.
    EscreveVolmIni("[MAROVIA]\r\nCNPJ_FONTE_MG=17.000.000/0001-17\r\n");
    auto conexaoPCASP = regras_.newConnection(QStringLiteral("ConexaoPCASP"));
    auto motor = CriaMotorPCASP(conexaoPCASP.get(), &contabil_.connection(), "MG", "2017");
    ASSERT_TRUE(motor);
    // The engine is built, yet the rules connection it was given is closed again.
    EXPECT_FALSE(conexaoPCASP->connected());
    EXPECT_EQ(motor->GetUFPlano(), "MG");
    // MG's plan stays its own while revenue comes back as "SP".
    EXPECT_EQ(motor->GetUFReceita(), "SP");
    // The configured entity keeps the older source expression up to 2017.
    EXPECT_EQ(std::dynamic_pointer_cast<TPCASP>(motor)->FiltroFonte(), " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
}

TEST_F(CriaMotorPCASPTest, RulesDatabaseWithoutItsTablesFailsAndIsDisconnected) {
    // Same file name, but the Empty kind has none of the rules tables, so reading them raises
    // DatabaseError.
    TestDatabase vazia(TestDatabase::Kind::Empty, QStringLiteral("TCE_PCASP.FDB"));
    auto conexaoPCASP = vazia.newConnection(QStringLiteral("ConexaoPCASP"));
    EXPECT_THROW(CriaMotorPCASP(conexaoPCASP.get(), &contabil_.connection(), "MG", "2017"), DatabaseError);
    EXPECT_FALSE(conexaoPCASP->connected());
}

}  // namespace
