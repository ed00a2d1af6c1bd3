// The audit log: rows of LOG_DB written on a real database, column by
// column, and the formatting of logged values.
#include "apperror_fixture.h"

#include "app/uDm_Log.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <QDate>
#include <QTime>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::dataset::UpdateKind;
using marovia::db::FieldType;

namespace {

// One LOG_DB row as read back. sqlNulo records whether the SQL column was null.
struct Linha {
    QString usuario, acao, tabela, log;
    bool sqlNulo;
    QString caminho, nome, versao;
};

class TdmNewLogDb : public ::testing::Test {
protected:
    // One database serves the whole suite. SEM_CHAVE has no primary key; DUAS_CHAVES has a key of
    // two columns.
    static void SetUpTestSuite() {
        banco = std::make_unique<marovia::test::TestDatabase>();
        banco->connection().executeScript(
            QStringLiteral("CREATE TABLE SEM_CHAVE (NOME VARCHAR(10));\n"
                           "CREATE TABLE DUAS_CHAVES (ANO INTEGER NOT NULL, NUM INTEGER NOT NULL, NOME VARCHAR(10),"
                           " CONSTRAINT PK_DUAS_CHAVES PRIMARY KEY (ANO, NUM));\n"));
    }
    static void TearDownTestSuite() { banco.reset(); }

    void SetUp() override {
        // Emptying LOG_DB before each test lets every test count only the rows it wrote. log is a
        // new fixture member each time, so it needs the connection again.
        banco->connection().execute(QStringLiteral("DELETE FROM LOG_DB"));
        log.setConexaoProjeto(&banco->connection());
    }

    static QList<Linha> linhas() {
        marovia::db::Query q(&banco->connection());
        q.setSql(QStringLiteral("SELECT * FROM LOG_DB ORDER BY ID"));
        QList<Linha> r;
        for (q.open(); !q.eof(); q.next())
            r.append({q.text("USUARIO"), q.text("ACAO"), q.text("TABELA"), q.text("LOG"), q.isNull("SQL"),
                      q.text("CAMINHOARQ"), q.text("NOMEARQ"), q.text("VERSAOARQ")});
        return r;
    }

    // Shared by all tests of the suite and released in TearDownTestSuite.
    static inline std::unique_ptr<marovia::test::TestDatabase> banco;
    TdmNewLog log;
};

// An agent register on the table's key CODIGO, with one saved row.
std::unique_ptr<ClientDataSet> agentes() {
    auto cds = std::make_unique<ClientDataSet>(QStringLiteral("cdsAGENTE"));
    FieldDef codigo;
    codigo.name = QStringLiteral("CODIGO");
    codigo.type = FieldType::Integer;
    FieldDef nome;
    nome.name = QStringLiteral("NOME");
    nome.size = 60;
    FieldDef cpf;
    cpf.name = QStringLiteral("CPF");
    cpf.size = 15;
    cds->addField(codigo);
    cds->addField(nome);
    cds->addField(cpf);
    // createDataSet runs after all three fields are added. The set starts with no rows; each test
    // appends its own.
    cds->createDataSet();
    return cds;
}

}  // namespace

TEST_F(TdmNewLogDb, RowsOfAnInsertAModificationAndADeletion) {
    auto cds = agentes();
    cds->append();
    cds->fieldByName("CODIGO").setValue(7);
    cds->fieldByName("NOME").setValue(QStringLiteral("JOSÉ"));
    cds->post();
    // The user is trimmed and the table name uppercased in the row written, as rows[0] checks.
    log.Log(QStringLiteral(" ana "), QStringLiteral("kaldo_agentepolitico"), UpdateKind::Insert, *cds);

    // mergeChangeLog makes the saved row the baseline, so the next Log sees only the edit that
    // follows.
    cds->mergeChangeLog();
    cds->edit();
    cds->fieldByName("NOME").setValue(QStringLiteral("JOSÉ DA SILVA"));
    cds->fieldByName("CPF").setValue(QStringLiteral("12345678909"));
    cds->post();
    log.Log(QStringLiteral("ana"), QStringLiteral("KALDO_AGENTEPOLITICO"), UpdateKind::Modify, *cds);

    cds->mergeChangeLog();
    cds->edit();
    cds->fieldByName("CPF").clear();
    cds->post();
    cds->mergeChangeLog();
    cds->deleteRecord();
    // After deleteRecord the row is gone from view; focusing the change log's entry lets Log read
    // the deleted values, and unfocusRecord leaves it afterwards.
    cds->focusRecord(cds->changeLog().first());
    log.Log(QStringLiteral("ana"), QStringLiteral("KALDO_AGENTEPOLITICO"), UpdateKind::Delete, *cds);
    cds->unfocusRecord();

    const auto rows = linhas();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].usuario, QStringLiteral("ana"));
    EXPECT_EQ(rows[0].acao, QStringLiteral("INCLUIU"));
    EXPECT_EQ(rows[0].tabela, QStringLiteral("KALDO_AGENTEPOLITICO"));
    EXPECT_EQ(
        rows[0].log,
        QStringLiteral(" -> New PK: CODIGO=7\r\n\r\n---[ Registro Incluído ]---\r\n\r\nCODIGO=7\r\nNOME=JOSÉ\r\n"));
    // Logs of a dataset change leave the SQL column null.
    EXPECT_TRUE(rows[0].sqlNulo);
    EXPECT_EQ(rows[0].caminho, NomeCompletoExe.trimmed());
    EXPECT_EQ(rows[0].nome, NomeArquivoExe.trimmed());
    EXPECT_EQ(rows[0].versao, TdmNewLog::VersaoArquivoLog(QString()));

    // The key did not change: only the old key is written.
    EXPECT_EQ(rows[1].acao, QStringLiteral("ALTEROU"));
    EXPECT_EQ(rows[1].log, QStringLiteral("Old PK: CODIGO=7\r\n\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                                          "NOME -> Old=JOSÉ -> New=JOSÉ DA SILVA\r\n"
                                          "CPF -> Old=Em branco -> New=12345678909\r\n"));
    EXPECT_EQ(rows[2].acao, QStringLiteral("EXCLUIU"));
    EXPECT_EQ(rows[2].log, QStringLiteral("Old PK: CODIGO=7\r\n\r\n---[ Registro Excluído ]---\r\n\r\n"
                                          "CODIGO=7\r\nNOME=JOSÉ DA SILVA\r\n"));
}

// On a modification the new value of a column that did not change is not
// assigned: a key of two columns with only the first changed writes the
// second's new value as blank.
TEST_F(TdmNewLogDb, NewKeyOfAModificationCarriesOnlyTheChangedColumns) {
    ClientDataSet cds(QStringLiteral("cdsDUAS"));
    for (const char* nome : {"ANO", "NUM"}) {
        FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = FieldType::Integer;
        cds.addField(f);
    }
    FieldDef nome;
    nome.name = QStringLiteral("NOME");
    nome.size = 10;
    cds.addField(nome);
    cds.createDataSet();
    cds.append();
    cds.fieldByName("ANO").setValue(2025);
    cds.fieldByName("NUM").setValue(1);
    cds.fieldByName("NOME").setValue(QStringLiteral("A"));
    cds.post();
    // The merge makes ANO=2025, NUM=1 the baseline, so only ANO appears as changed.
    cds.mergeChangeLog();
    cds.edit();
    cds.fieldByName("ANO").setValue(2026);
    cds.post();
    log.Log(QStringLiteral("ana"), QStringLiteral("DUAS_CHAVES"), UpdateKind::Modify, cds);

    const auto rows = linhas();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].log, QStringLiteral("Old PK: ANO=2025 NUM=1 -> New PK: ANO=2026 NUM=Em branco\r\n\r\n"
                                          "---[ Campo(s) Alterado(s) ]---\r\n\r\nANO -> Old=2025 -> New=2026\r\n"));
}

TEST_F(TdmNewLogDb, UserCutToThirtyAndOtherOperations) {
    const QString usuario = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABC DEFGHIJKLM");  // 40 characters
    ASSERT_EQ(usuario.size(), 40);
    log.Log_Msg(usuario, QStringLiteral("mensagem"));
    // Parameter values read as the platform's fields read as text.
    log.Log_ExecSQL(QStringLiteral("ana"), QStringLiteral("UPDATE X"),
                    {{QStringLiteral("COD"), 3},
                     {QStringLiteral("VALOR"), QVariant::fromValue(marovia::db::Decimal(123450, 2))},
                     {QStringLiteral("DATA"), QDate(2026, 3, 9)},
                     {QStringLiteral("TAXA"), 0.25}});
    log.Log_Login_Erro(QStringLiteral("ana"));
    log.Log_Logout(QStringLiteral("ana"));

    auto cds = agentes();
    log.Log(QStringLiteral("ana"), QStringLiteral("SEM_CHAVE"), UpdateKind::Modify, *cds);

    // Once set, writes are suppressed, so the message below adds no row and the count stays at
    // five.
    log.setIgnoraLog(true);
    log.Log_Msg(QStringLiteral("ana"), QStringLiteral("ignorada"));

    const auto rows = linhas();
    ASSERT_EQ(rows.size(), 5);
    // Cut to 30 characters and trimmed: the 30th character is a space, so 29 remain.
    EXPECT_EQ(rows[0].usuario, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABC"));
    EXPECT_EQ(rows[0].acao, QStringLiteral("MSG"));
    EXPECT_TRUE(rows[0].tabela.isEmpty());
    EXPECT_EQ(rows[0].log, QStringLiteral("mensagem"));
    EXPECT_EQ(rows[1].acao, QStringLiteral("EXECUTOU"));
    // The decimal 1234.50 is written as "1234,5" with a comma, unlike the point and fixed decimals
    // of FormataValorLog tested below.
    EXPECT_EQ(rows[1].log, QStringLiteral("UPDATE X\r\n\r\n---[ Parâmetros ]---\r\n\r\nCOD=3\r\nVALOR=1234,5\r\n"
                                          "DATA=09/03/2026\r\nTAXA=0,25"));
    EXPECT_EQ(rows[2].acao, QStringLiteral("ACESSO"));
    EXPECT_TRUE(rows[2].log.contains(
        QStringLiteral("\r\nTentativa de acesso com usuário 'ana' não cadastrado ou senha inválida.\r\n")));
    EXPECT_EQ(rows[3].acao, QStringLiteral("SAIU"));
    // Only the first line is compared for SEM_CHAVE, which has no primary key.
    EXPECT_EQ(rows[4].log.section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Tabela não existe... Erro no processo de LOG"));
}

TEST(TdmNewLog, LogoutSwallowsItsErrorTheOthersRaiseIt) {
    TdmNewLog semConexao;
    // Without a connection only Log_Logout stays silent; Log_Msg raises DatabaseError.
    EXPECT_NO_THROW(semConexao.Log_Logout(QStringLiteral("ana")));
    EXPECT_THROW(semConexao.Log_Msg(QStringLiteral("ana"), QStringLiteral("x")), marovia::DatabaseError);
}

TEST(TdmNewLog, FormataValorLog) {
    struct Caso {
        FieldType tipo;
        QVariant valor;
        QString texto;
    };
    // Float 1234.5 gives "1234.50" and 0.1234567 gives "0.12346"; a Decimal of -150 with scale 2
    // gives "-1.50". A null value, an empty string and an empty blob each give "Em branco", and an
    // unknown type gives an empty string.
    const QList<Caso> casos{
        {FieldType::Float, 1234.5, QStringLiteral("1234.50")},
        {FieldType::Float, 0.1234567, QStringLiteral("0.12346")},
        {FieldType::Decimal, QVariant::fromValue(marovia::db::Decimal(-150, 2)), QStringLiteral("-1.50")},
        {FieldType::Integer, 42, QStringLiteral("42")},
        {FieldType::Boolean, true, QStringLiteral("True")},
        {FieldType::Date, QDate(2026, 3, 9), QStringLiteral("09/03/2026")},
        {FieldType::Time, QTime(7, 5, 3), QStringLiteral("07:05:03")},
        {FieldType::DateTime, QDateTime(QDate(2026, 3, 9), QTime(7, 5, 3)), QStringLiteral("09/03/2026 07:05:03")},
        {FieldType::Memo, QStringLiteral("texto"), QStringLiteral("texto")},
        {FieldType::String, QVariant(), QStringLiteral("Em branco")},
        {FieldType::String, QString(), QStringLiteral("Em branco")},
        {FieldType::Blob, QByteArray(), QStringLiteral("Em branco")},
        {FieldType::Unknown, 1, QString()},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TdmNewLog::FormataValorLog(caso.tipo, caso.valor), caso.texto) << caso.texto.toStdString();
}

// The address is the last one the machine's own name resolves to.
TEST(TdmNewLog, EnderecoIPIsTheLastAddressOfTheHostName) {
    char nome[256] = {};
    // One byte is held back so the name stays zero-terminated even when it fills the buffer.
    ASSERT_EQ(gethostname(nome, sizeof nome - 1), 0);
    QString esperado;
    // The loop keeps the last IPv4 address in the list. If the name does not resolve, or resolves
    // to another family, the expected text stays empty.
    if (const hostent* h = gethostbyname(nome); h && h->h_addrtype == AF_INET)
        for (char** a = h->h_addr_list; *a; ++a)
            esperado = QString::fromLatin1(inet_ntoa(*reinterpret_cast<in_addr*>(*a)));
    EXPECT_EQ(TdmNewLog::EnderecoIP(), esperado);
}
