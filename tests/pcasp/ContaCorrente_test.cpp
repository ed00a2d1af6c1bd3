/*
 * Checks TPCASP::GetContaCorrente, the per-state builder of current-account keys, on chosen cells
 * of state, year, type and mode. It also checks RemoveAliases and UmaExpressao, then runs every
 * answer on the accounting test database. The suite opens a rules database and an accounting
 * database once and shares them across its tests. Motor rewrites the single client row in CADCLI
 * and the single state row in ESTADOS_PCASP before it builds each engine, so each call replaces
 * what the previous one wrote. Each answer is a QVariant: invalid when there is no answer, a
 * QStringList of column names in mode "A", and a QString of SQL otherwise.
 */
#include "TestDatabase.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPContaCorrente.h"
#include "pcasp/uTPCASPDataVOLM.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <QSet>

#include <variant>

using marovia::ConvertError;
using marovia::db::Connection;
using marovia::pcasp::RemoveAliases;
using marovia::pcasp::UmaExpressao;
using marovia::test::TestDatabase;

namespace {

// Written into CADCLI.CGC for every client. It is also passed as the engine's cnpjMG only where
// MG's funding-source expression is checked.
const QString kCnpjMG = QStringLiteral("17.000.000/0001-17");

// Holds the suite-wide databases and builds one engine per state and year. All members are static,
// so every test and case sees the rows the last Motor call wrote.
class ContaCorrenteTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests. The rules database is opened from the TCE_PCASP.FDB
    // file, and the accounting database is created from its kind alone.
    static void SetUpTestSuite() {
        regras_ = new TestDatabase(TestDatabase::Kind::Rules, QStringLiteral("TCE_PCASP.FDB"));
        contabil_ = new TestDatabase(TestDatabase::Kind::Accounting);
        // newConnection hands back an owning pointer; release() leaves this raw pointer as the
        // only owner until TearDownTestSuite deletes it.
        conexaoPCASP_ = regras_->newConnection(QStringLiteral("ConexaoPCASP")).release();
    }
    // Deletes in reverse order of creation, so the connection goes before the rules database it
    // was opened on.
    static void TearDownTestSuite() {
        delete conexaoPCASP_;
        delete contabil_;
        delete regras_;
    }

    // The client of a state and year; `padrao` puts it on the standard plan.
    static std::shared_ptr<TPCASP> Motor(const QString& uf, const QString& ano, bool padrao = false,
                                         const QString& cnpjMG = {}) {
        // Deleting first leaves exactly one client row, company 1. MEXER takes the year, EST the
        // state, CGC always kCnpjMG, and PCASP 'S'.
        Connection& c = contabil_->connection();
        c.execute(QStringLiteral("DELETE FROM CADCLI"));
        c.execute(
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, EST, CGC, PCASP) VALUES (1, '%1', '%2', '%3', 'S')")
                .arg(ano, uf, kCnpjMG));
        Connection& r = regras_->connection();
        // Same one-row rule for the state table. Revenue and expense standard flags stay 'N', only
        // UTILIZA_PLANO_PADRAO follows `padrao`, and EXERC_INICIAL is always 2014.
        r.execute(QStringLiteral("DELETE FROM ESTADOS_PCASP"));
        r.execute(QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                                 "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('%1', 'N', 'N', '%2', '2014')")
                      .arg(uf, padrao ? "S" : "N"));
        // The engine reads rules through conexaoPCASP_ and client data through the accounting
        // connection. cnpjMG is empty unless the caller passes one.
        return std::make_shared<TPCASP>(uf, ano, std::make_shared<TPCASPDataVOLM>(conexaoPCASP_, &c), cnpjMG);
    }

    // Null until SetUpTestSuite; owned here through raw pointers and deleted in TearDownTestSuite.
    static TestDatabase* regras_;
    static TestDatabase* contabil_;
    static Connection* conexaoPCASP_;
};

// Out-of-class definitions the static members need; they start null.
TestDatabase* ContaCorrenteTest::regras_ = nullptr;
TestDatabase* ContaCorrenteTest::contabil_ = nullptr;
Connection* ContaCorrenteTest::conexaoPCASP_ = nullptr;

// What a cell must answer: no answer, the columns of mode "A", a text, a
// text the answer holds, or the conversion error of a year.
struct Nada {};
// Marks a case where GetContaCorrente must throw ConvertError instead of answering.
struct Erro {};
// For a list answer the names are joined with '|' before the search, so "A|B" asserts that A is
// immediately followed by B.
struct Contem {
    const char* trecho;
};
using Esperado = std::variant<Nada, QStringList, const char*, Contem, Erro>;

// Each case builds a fresh engine and compares one cell against an Esperado alternative. The loop
// continues past failures so every cell is reported.
TEST_F(ContaCorrenteTest, ChosenCellsOfEveryBuilder) {
    // The text expected for RS type 99 in mode "G": the key built by concatenating UG, BALCO and
    // the superavit identifier.
    const QString comum =
        QStringLiteral("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
    // One table cell: state, year, whether the client is on the standard plan, key type, mode and
    // what must come back.
    struct Caso {
        const char* uf;
        const char* ano;
        bool padrao;
        // Passed as is, so negative and out-of-range types such as -1, 37, 50 and 99 are asked
        // too.
        int tipo;
        // Mode text, passed as given including lower case ("g") and the longer "TCES"/"TCEG".
        const char* modo;
        Esperado esperado;
    };
    // The UTF-8 bytes live in this local for the whole test, so the const char* stored in the case
    // table stays valid.
    const QByteArray comumG = comum.toUtf8();
    // Worked example: for BA, type 8 answers differ by year. In 2013 the list holds
    // VINCODIGO|DATA_XML, in 2014 DATA_XML|NUMEROATO|TIPOATO, and in 2016 exactly seven names
    // starting UG, BALCO, CODLO. Cases with a "20x0"-style year show which builders convert the
    // year: SP type 3 and MT type 28 answer anyway, while SP type 2 and BA type 50 throw.
    const Caso casos[] = {
        // The common key, whatever the type; lower-case mode and type -1.
        {"RS", "2020", false, 99, "G", comumG.constData()},
        {"GO", "2020", false, 0, "A", QStringList{"UG", "BALCO", "ISF"}},
        {"RS", "2020", false, 1, "g", Nada{}},
        // A client on the standard plan goes to SP's keys (no "G" answer).
        {"GO", "2020", true, 1, "G", Nada{}},
        {"GO", "2020", true, 37, "A", Nada{}},
        {"GO", "2020", true, -1, "A", Nada{}},
        {"GO", "2017", true, 2, "A",
         QStringList{"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"}},
        {"GO", "2018", true, 2, "A", Contem{"VINCODIGO|CA_COMPLETO"}},
        {"SP", "2014", false, 8, "A", Contem{"VINGRUPO|CA_COMPLETO|VINCODIGO|DATA_XML"}},
        {"SP", "2013", false, 8, "A", Contem{"VINCODIGO|DATA_XML"}},
        {"SP", "20x0", false, 2, "G", Erro{}},  // a type with year variants reads the year, whatever the mode
        {"SP", "20x0", false, 3, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT "},
        {"PE", "2013", false, 0, "A", QStringList{"UG", "BALCO", "ISF"}},  // PE before 2014 keeps the standard plan
        // AC: an empty text is an answer; a list derived from the names.
        {"AC", "2020", false, 0, "A", QStringList{"UG", "BALCO"}},
        {"AC", "2020", false, 0, "S", ""},
        {"AC", "2020", false, 0, "G", ""},
        {"AC", "2020", false, 10, "S", Nada{}},
        {"AC", "2020", false, 2, "G", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"},
        // AM: texts of their own, "G" without aliases; type 0 has no "G".
        {"AM", "2020", false, 0, "G", Nada{}},
        {"AM", "2020", false, 1, "A", QStringList{"UG", "CODLO", "FONCODIGO"}},
        {"AM", "2020", false, 1, "G", " CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO "},
        {"AM", "2020", false, 13, "G",
         " CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, "
         "CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, COALESCE(CONDIA_TCE.FORN_IDENT, "
         "DF_CONTR.AUDESP_NUMERO), COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP), COALESCE(DESFOR.NOME, "
         "DF_CONTR.NOME) "},
        // BA: the year first, even for a type without a row; no "G".
        {"BA", "20x0", false, 50, "A", Erro{}},
        {"BA", "2013", false, 8, "A", Contem{"VINCODIGO|DATA_XML"}},
        {"BA", "2014", false, 8, "A", Contem{"DATA_XML|NUMEROATO|TIPOATO"}},
        {"BA", "2016", false, 8, "A", QStringList{"UG", "BALCO", "CODLO", "UO", "UE", "NDOC", "ANO_DOC"}},
        {"BA", "2015", false, 0, "S",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
        {"BA", "2016", false, 0, "A", Nada{}},
        {"BA", "2016", false, 1, "A", QStringList{"UG", "BALCO", "ISF"}},
        {"BA", "2020", false, 99, "A", QStringList{"UG", "BALCO", "FICHA_DES"}},
        {"BA", "2020", false, 1, "G", Nada{}},
        // MG: the funding-source expression pasted in; types 29 to 31 from 2021.
        {"MG", "2020", false, 29, "A", Nada{}},
        {"MG", "2021", false, 29, "A", QStringList{"UG", "BALCO", "FONCODIGO", "VINGRUPO", "ISF"}},
        {"MG", "2020", false, 5, "S", Nada{}},
        {"MG", "2020", false, 19, "TCEG", "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT "},
        {"MG", "2020", false, 0, "TCES", Nada{}},
        {"MG", "2020", false, 14, "G", Contem{"COALESCE(CONDIA_TCE.CDACAO, '0000'), CONDIA_TCE.VINGRUPO"}},
        {"MG", "2021", false, 30, "G", Contem{"CONDIA_TCE.VINCODIGO, CONDIA_TCE.TIPO_MOV"}},
        {"MG", "20x1", false, 13, "A", Erro{}},
        // MT: the text "2015" picks its own table; the year is never converted.
        {"MT", "2015", false, 28, "A", Nada{}},
        {"MT", "2016", false, 28, "A", QStringList{"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"}},
        {"MT", "20x5", false, 28, "A", QStringList{"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"}},
        {"MT", "2015", false, 13, "A", QStringList{"UG", "BALCO", "CODRE"}},
        {"MT", "2016", false, 6, "G", Nada{}},
        // PA, PR, RO.
        {"PA", "2020", false, 16, "A", Nada{}},
        {"PA", "2020", false, 7, "A", QStringList{"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "", ""}},
        {"PA", "2020", false, 7, "S", "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT"},
        {"PR", "2020", false, 4, "A", Nada{}},
        {"PR", "2021", false, 9, "A", Contem{"REGIMEDESPESA|FORN_TIPO|FORN_IDENT"}},  // SP's key up to 2019
        {"PR", "2020", false, 0, "G",
         "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, "
         "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"RO", "2020", false, 5, "A", Nada{}},
        {"RO", "2016", false, 6, "S", Nada{}},
        {"RO", "2021", false, 0, "S", Contem{" CONDIA_TCE.UG"}},
        {"RO", "20x1", false, 99, "S", Erro{}},
        // PB, PE: one key expression in mode "G".
        {"PB", "2016", false, 4, "G", "REPLACE(CONDIA_TCE.CODRE,'.','') "},
        {"PB", "2017", false, 4, "G", Contem{"RECORC_DEDUCOES D"}},
        {"PB", "2020", false, 1, "G", "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"},
        {"PE", "2020", false, 0, "G", Contem{"IDENTIFICADOR_SUP_FINAN) "}},
        // PE's grouping text at its year edges.
        {"PE", "2014", false, 5, "G", Contem{"VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC"}},
        {"PE", "2015", false, 5, "G", Contem{"(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC"}},
        {"PE", "2020", false, 5, "G", Contem{"(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC"}},
        {"PE", "2021", false, 5, "G", Contem{"(CONDIA_TCE.FONRO)||CONDIA_TCE.ANO_DOC"}},
        {"PE", "2021", false, 5, "A",
         QStringList{"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "FONRO"}},
        // PI, RR, SE.
        {"PI", "2015", false, 15, "A",
         QStringList{"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "NUMLIQ"}},
        {"PI", "2016", false, 15, "A", Contem{"NDOC|NDOC_TIPO|NUMLIQ"}},
        {"PI", "2015", false, 15, "G",
         "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, CONDIA_TCE.NDOC, "
         "CONDIA_TCE.ANO_DOC "},
        {"RR", "2020", false, 13, "A", Contem{"NDOC|CONDIA_TCE.NDOC_TIPO"}},
        {"SE", "20x0", false, 0, "A", QStringList{"UG", "BALCO"}},
        {"PI", "2020", false, 0, "G", Nada{}},
    };
    for (const Caso& c : casos) {
        // Labels every failure in this iteration with its state, year, type and mode, since the
        // loop shares one test.
        SCOPED_TRACE(QStringLiteral("%1 %2 tipo %3 modo %4").arg(c.uf, c.ano).arg(c.tipo).arg(c.modo).toStdString());
        // A new engine per case, because Motor rewrites the shared rows the engine reads.
        auto motor = Motor(c.uf, c.ano, c.padrao);
        // The throw is the whole expectation; nothing else is checked for this case.
        if (std::holds_alternative<Erro>(c.esperado)) {
            EXPECT_THROW(motor->GetContaCorrente(c.tipo, c.modo), ConvertError);
            continue;
        }
        const QVariant v = motor->GetContaCorrente(c.tipo, c.modo);
        if (std::holds_alternative<Nada>(c.esperado)) {
            // Streams the unexpected text so a wrong answer is visible in the failure.
            EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
        } else if (const auto* nomes = std::get_if<QStringList>(&c.esperado)) {
            // The type is checked exactly, so a text that could convert to a list does not pass as
            // one.
            EXPECT_EQ(v.typeId(), QMetaType::QStringList);
            EXPECT_EQ(v.toStringList(), *nomes);
        } else if (const auto* texto = std::get_if<const char*>(&c.esperado)) {
            EXPECT_EQ(v.typeId(), QMetaType::QString);
            EXPECT_EQ(v.toString(), QString::fromUtf8(*texto));
        } else {
            const QString trecho = QString::fromUtf8(std::get<Contem>(c.esperado).trecho);
            // A list is flattened with '|' before the search, so adjacency of names can be
            // asserted.
            const QString valor = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u'|') : v.toString();
            EXPECT_TRUE(valor.contains(trecho)) << valor.toStdString();
            // PE's answers are also required to carry no " AS " alias in any substring case.
            if (QString(c.uf) == "PE") {
                EXPECT_FALSE(valor.contains(" AS ")) << valor.toStdString();
            }
        }
    }

    // MG's texts carry the engine's funding-source expression as it stands.
    for (const char* ano : {"2017", "2018"}) {
        // kCnpjMG is passed here, matching the client's CGC written by Motor, so the engine's
        // configured funding-source expression applies.
        auto mg = Motor("MG", ano, false, kCnpjMG);
        const QString fonte = mg->FiltroFonte();
        // "TCES" is the select-list form: the same columns as "TCEG" plus FiltroFonte, given the
        // alias FONTERECURSO.
        EXPECT_EQ(mg->GetContaCorrente(12, "TCES").toString(),
                  "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, " + fonte + " AS FONTERECURSO ");
        // The grouping form has no alias. simplified() folds whitespace runs, so only the tokens
        // must match.
        EXPECT_EQ(mg->GetContaCorrente(12, "TCEG").toString().simplified(),
                  ("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, " + fonte).simplified());
    }
    // The two years give different expressions, so the comparisons above cover both variants.
    EXPECT_NE(Motor("MG", "2017", false, kCnpjMG)->FiltroFonte(), Motor("MG", "2018", false, kCnpjMG)->FiltroFonte());
}

// RemoveAliases must drop only top-level "AS name" aliases. UmaExpressao must tell a single
// expression from a comma list.
TEST_F(ContaCorrenteTest, AliasRemoverAndOneExpressionCheck) {
    // Each pair is input and expected output. AS inside CAST, a quoted string or SUBSTRING's
    // FROM/FOR is kept. Lower-case "as" and a comma with no space are handled, and a text without
    // aliases comes back unchanged.
    const std::pair<const char*, const char*> aliases[] = {
        {" A.X AS Y, B.Z ", " A.X, B.Z "},
        {"CAST(A.X AS INTEGER) AS N", "CAST(A.X AS INTEGER)"},
        {"CASE WHEN A.X = 'A AS B' THEN '1' END AS K ", "CASE WHEN A.X = 'A AS B' THEN '1' END "},
        {"A.X as y,A.Z", "A.X,A.Z"},
        {"SUBSTRING(A.X FROM 3 FOR 1) AS G, A.Y", "SUBSTRING(A.X FROM 3 FOR 1), A.Y"},
        {"A.X", "A.X"},
    };
    // The input text is streamed with a failure, since the table has no trace.
    for (const auto& [texto, sem] : aliases) EXPECT_EQ(RemoveAliases(texto), sem) << texto;

    // Commas inside parentheses or quotes do not split an expression. A top-level comma makes a
    // list, and empty or blank text is not an expression.
    const std::pair<const char*, bool> expressoes[] = {
        {"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)", true},
        {"CONDIA_TCE.UG, CONDIA_TCE.BALCO", false},
        {"REPLACE(A.X, ',', '')", true},
        {"", false},
        {"  ", false},
    };
    for (const auto& [texto, uma] : expressoes) EXPECT_EQ(UmaExpressao(texto), uma) << texto;
    // PB's type 4 from 2017 is one expression despite its sub-selects.
    EXPECT_TRUE(UmaExpressao(Motor("PB", "2017")->GetContaCorrente(4, "G").toString()));
}

// Every answer of every state, type, mode and edge year runs on the
// accounting database in the place its mode is for.
TEST_F(ContaCorrenteTest, EveryKeyRunsOnTheJournal) {
    // Every key is run against this one accounting database and its journal table CONDIA_TCE.
    Connection& c = contabil_->connection();
    // The journal is emptied, then given one row, so each key and grouping is evaluated on real
    // values rather than on an empty set.
    c.execute(QStringLiteral("DELETE FROM CONDIA_TCE"));
    c.execute(QStringLiteral(
        "INSERT INTO CONDIA_TCE (ID, UG, BALCO, DEBIT, ISF, CODRE, CDCATEC, CODLO, NDOC, FICHA_DES, CONTA, VINGRUPO, "
        "VINCODIGO, FONRO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO) VALUES (1, 1, '111110100', 10, 'F', '95180000', "
        "'3.3.90.30.00', '01001', '12', 8001, '001-2', '001', '001', 72000, '2020', '10', '301')"));
    // Collects CONDIA_TCE's column names so mode "A" lists can be checked without running them.
    QSet<QString> colunas;
    // Direct data access, not through an engine, over the same two connections Motor uses.
    TPCASPDataVOLM acesso(conexaoPCASP_, &c);
    // Reads the column names from the database's system tables. trim drops the padding of the
    // fixed-width name field.
    const auto campos = acesso.ConsultaBaseDados(
        QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'CONDIA_TCE'"),
        {});
    for (const QVariantList& l : campos.rows()) colunas.insert(l.at(0).toString());

    // One FROM clause with a left join to each table a key may name. DF_CONTR and DF_CONC are
    // derived tables of a single typed-null row from rdb$database, giving the columns the keys
    // reference.
    const QString juncoes = QStringLiteral(
        " from CONDIA_TCE"
        " left join CONPLA_TCE on CONPLA_TCE.BALCO = CONDIA_TCE.BALCO"
        " left join TABUNIDADE on TABUNIDADE.CODLO = CONDIA_TCE.CODLO"
        " left join VINCODIGO on VINCODIGO.VINGRUPO = CONDIA_TCE.VINGRUPO and VINCODIGO.VINCODIGO = "
        "CONDIA_TCE.VINCODIGO"
        " left join DESFOR on DESFOR.CODIF = CONDIA_TCE.CODIF"
        " left join RECTAB on RECTAB.CODRE = CONDIA_TCE.CODRE"
        " left join DESCON on DESCON.CONTA = CONDIA_TCE.CONTA"
        " left join DESCON_DETALHE on DESCON_DETALHE.CONTA = CONDIA_TCE.CONTA"
        " left join FONGRUPO on FONGRUPO.FONGRUPO = CONDIA_TCE.FONGRUPO"
        " left join TABEMPRESA on TABEMPRESA.EMPRESA = CONDIA_TCE.UG"
        " left join (select cast(null as varchar(20)) as AUDESP_NUMERO, cast(null as varchar(2)) as CODTIP, "
        "cast(null as varchar(80)) as NOME, cast(null as integer) as CODIF from rdb$database) DF_CONTR"
        " on DF_CONTR.CODIF = CONDIA_TCE.CODIF"
        " left join (select cast(null as varchar(80)) as NOME, cast(null as integer) as CODIF from rdb$database) "
        "DF_CONC on DF_CONC.CODIF = CONDIA_TCE.CODIF ");
    // Each statement gets its own trace. Only a throw fails it; the rows are not looked at.
    auto roda = [&](const QString& sql) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NO_THROW(acesso.ConsultaBaseDados(sql, {}));
    };

    // 15 states × 9 years × 72 types (-1..70) × 5 modes. Every combination that answers is
    // checked.
    for (const char* uf : {"AC", "AM", "BA", "MG", "MT", "PA", "PB", "PE", "PI", "PR", "RO", "RR", "SE", "SP", "RS"}) {
        for (const char* ano : {"2013", "2014", "2015", "2016", "2017", "2018", "2019", "2020", "2021"}) {
            // kCnpjMG is passed so MG's configured funding-source expression is exercised too.
            auto motor = Motor(uf, ano, false, kCnpjMG);
            for (int tipo = -1; tipo <= 70; ++tipo) {
                for (const char* modo : {"A", "S", "G", "TCES", "TCEG"}) {
                    const QVariant v = motor->GetContaCorrente(tipo, modo);
                    // No answer for this cell, so there is nothing to run.
                    if (!v.isValid()) continue;
                    SCOPED_TRACE(
                        QStringLiteral("%1 %2 tipo %3 modo %4").arg(uf, ano).arg(tipo).arg(modo).toStdString());
                    // A list is a set of column names, checked against CONDIA_TCE's columns
                    // instead of being run.
                    if (QString(modo) == "A") {
                        for (const QString& nome : v.toStringList()) {
                            // Kept as they are: PA's empty names, RR's qualified one.
                            if (nome.isEmpty() || nome.startsWith("CONDIA_TCE.")) continue;
                            EXPECT_TRUE(colunas.contains(nome)) << nome.toStdString();
                        }
                        continue;
                    }
                    const QString texto = v.toString();
                    // A blank text (AC's "" for type 0) answers but adds nothing to run.
                    if (texto.trimmed().isEmpty()) continue;
                    // "S" and "TCES" are select lists, so the text goes right after select.
                    if (QString(modo).endsWith('S')) {
                        roda("select " + texto + juncoes);
                        continue;
                    }
                    // The other modes are grouping keys, so the text goes after group by.
                    roda("select count(*)" + juncoes + "group by " + texto);
                    // Only types 1 to 7 whose key is a single expression are also grouped this
                    // way.
                    if (tipo >= 1 && tipo <= 7 && UmaExpressao(texto))
                        // As the balance generator groups it: over a derived table,
                        // since a key with sub-selects cannot be grouped by position.
                        roda("select CONTACORRENTE, count(*) from (select COALESCE((" + texto +
                             "), '99') AS CONTACORRENTE" + juncoes + ") group by 1");
                }
            }
        }
    }
}

}  // namespace
