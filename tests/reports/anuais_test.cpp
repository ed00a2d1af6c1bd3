// The annual spreadsheets: rows to cells of the three sheets on a small
// accounting database with the in-memory engine, the checks before anything
// starts, a failure that writes nothing, the remembered path and the
// withholding flag grid.
#include "RelatorioFixture.h"

#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "app/Caminhos.h"
#include "controls/EDateEd.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sheet/MemoryEngine.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/System.h"
#include "reports/Anexo_ANUAIS.h"
#include "reports/Anexo_anuais_II.h"
#include "reports/Anexo_anuais_III.h"
#include "reports/AnnualSheet.h"
#include "reports/uDm_Anexo_ANUAIS.h"
#include "reports/uDm_Anexo_anuais_III.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using marovia::sheet::Cell;
using marovia::sheet::MemoryEngine;

// Returns the statements that RelatorioInstallation runs once for the whole suite (see
// SetUpTestSuite). The order matters: STUB_SIT is created before the CALCULA_SITUACAO procedure
// that selects from it, and E_TESTE_FLAG before the trigger that raises it. The replaced procedure
// returns only the STUB_SIT rows dated on or before its DATA, so these tests choose every movement
// themselves. Commitment 2 is dated 2020-12-20 but paid on 2021-01-10. Sub-commitment 1 of
// commitment 1 carries discounts of 30, 5 and 15 on fichas 20, 21 and 22.
QStringList dados() {
    return {
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEP, CEPCI, UF) VALUES "
                       "(1, 'ALFA LTDA', '11222333000144', 'RUA A', '1', 'CENTRO', '58000', 'JOAO PESSOA', 'PB')"),
        // A CPF kept with its punctuation; no address.
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'BETO', '123.456.789-09')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, PODER, ORGAO, CODLO, CFPRO, CATEC) "
                       "VALUES (1, 1, 'N', '3390', '02', '03', '0101', '04.122', '3.3.90.39')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, TPEM, PROCLIC, CATEC, PRODU) "
                       "VALUES (1, 1, 1, '10', '2021-02-01', 500, 'GL', '7/2021', '3.3.90.39.00', "
                       "'OBJETO' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DO EMPENHO')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, TPEM, CONTRATO, CATEC) "
                       "VALUES (2, 1, 2, '11', '2020-12-20', 100, 'OR', '12/2021', '3.3.90.30.00')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, BALCO) "
                       "VALUES ('001', '001', '1234', '12345-6', '111')"),
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, CONTA, CHEQN) VALUES (1, 1, '001', '123456')"),
        QStringLiteral("CREATE TABLE STUB_SIT (PKEMP INTEGER, CODIF INTEGER, ELEMENTO VARCHAR(2), NUMSUB INTEGER, "
                       "DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), VAPAG NUMERIC(15,2), "
                       "NEMPG VARCHAR(10), LANC VARCHAR(20), TPEM VARCHAR(2), FICHA INTEGER)"),
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE CALCULA_SITUACAO (DATA DATE) RETURNS (PKEMP INTEGER, CODIF INTEGER, "
            "ELEMENTO VARCHAR(2), NUMSUB INTEGER, DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), "
            "VAPAG NUMERIC(15,2), NEMPG VARCHAR(10), LANC VARCHAR(20), TPEM VARCHAR(2), FICHA INTEGER) AS BEGIN "
            "FOR SELECT PKEMP, CODIF, ELEMENTO, NUMSUB, DATAE, VADEM, VALIQ, VAPAG, NEMPG, LANC, TPEM, FICHA "
            "FROM STUB_SIT WHERE DATAE <= :DATA INTO :PKEMP, :CODIF, :ELEMENTO, :NUMSUB, :DATAE, :VADEM, :VALIQ, "
            ":VAPAG, :NEMPG, :LANC, :TPEM, :FICHA DO SUSPEND; END"),
        QStringLiteral(
            "INSERT INTO STUB_SIT VALUES (1, 1, '39', 0, '2021-02-01', 500, 0, 0, '10', 'EMPENHO', 'GL', 1)"),
        QStringLiteral(
            "INSERT INTO STUB_SIT VALUES (1, 1, '39', 1, '2021-02-05', 0, 500, 0, '10', 'LIQUIDACAO', 'GL', 1)"),
        QStringLiteral(
            "INSERT INTO STUB_SIT VALUES (1, 1, '39', 1, '2021-02-10', 0, 0, 450, '10', 'PAGAMENTO', 'GL', 1)"),
        // Paid inside the period, committed before it.
        QStringLiteral(
            "INSERT INTO STUB_SIT VALUES (2, 2, '39', 1, '2021-01-10', 0, 0, 100, '11', 'PAGAMENTO', 'OR', 1)"),
        // Withholding fichas: one IRRF, one without a flag, one INSS.
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.01', 'IMPOSTO DE RENDA')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2188.01', 'CONSIGNACOES')"),
        QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2188.02', 'INSS RETIDO')"),
        QStringLiteral(
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, IRRF) VALUES (20, 1, '1113.05.01', 'N', 'S')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (21, 1, '2188.01', 'S')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, INSS) VALUES (22, 1, '2188.02', 'S', 'S')"),
        QStringLiteral("INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (1, 1, '1', 20, 'S', 30)"),
        QStringLiteral("INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (2, 1, '1', 21, 'N', 5)"),
        QStringLiteral("INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (3, 1, '1', 22, 'S', 15)"),
        // Revenue: the health code twice on one day with a deduction of its
        // ficha, a code with the 20 % deduction annulled twice, a code never
        // listed.
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONINDUSO, FONGRUPO, FONCODIGO) "
                       "VALUES (10, 1, '1721.01.02.00', '1', '2', '3')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (11, 1, '1112.02.00')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (12, 1, '9510.00')"),
        QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (13, 1, '9999.01')"),
        QStringLiteral("INSERT INTO RECORC_DEDUCOES (ID, CODRE) VALUES (1, '1112.02.00')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC, CONTA, HISTO) VALUES "
                       "(1, 10, '2021-03-01', '2021-03-01', 100, 1, '001', 'A' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                       "|| 'B')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC, CONTA) "
                       "VALUES (2, 10, '2021-03-01', '2021-03-01', 200, 2, '001')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC, NLANC, CONTA) "
                       "VALUES (3, 11, '2021-03-02', 1000, 3, '001')"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC) "
                       "VALUES (4, 12, '2021-03-01', '2021-03-01', 50, 4)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC, CONTA, FICHADEDUZ) "
                       "VALUES (5, 13, '2021-03-01', '2021-03-01', -40, 5, '001', 10)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC) "
                       "VALUES (6, 11, '2021-03-05', '2021-03-05', -10, 3)"),
        QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC) "
                       "VALUES (7, 11, '2021-03-09', '2021-03-09', -20, 3)"),
        // A ficha that refuses the ISSQN flag, to see a rejected write.
        QStringLiteral("CREATE EXCEPTION E_TESTE_FLAG 'flag recusada'"),
        QStringLiteral("CREATE TRIGGER T_TESTE_FLAG FOR RECDIS BEFORE UPDATE AS BEGIN "
                       "IF (NEW.FICHA = 21 AND NEW.ISSQN = 'S') THEN EXCEPTION E_TESTE_FLAG; END"),
    };
}

// Hands the test's engine to each run without giving it away.
class BorrowedEngine : public marovia::sheet::Engine {
public:
    // Keeps only a reference, so the engine given here must outlive every wrapper the forms
    // create. Destroying the wrapper leaves the test's engine, and the books saved into it, in
    // place for savedBook to read.
    explicit BorrowedEngine(marovia::sheet::Engine& e) : e_(e) {}
    // Each override forwards to the borrowed engine unchanged, so every workbook a form opens or
    // saves lands in that one engine.
    std::unique_ptr<marovia::sheet::Workbook> addWorkbook() override { return e_.addWorkbook(); }
    std::unique_ptr<marovia::sheet::Workbook> openCopy(const QString& p) override { return e_.openCopy(p); }
    std::unique_ptr<marovia::sheet::Workbook> open(const QString& p) override { return e_.open(p); }

private:
    // A reference member, so the wrapper cannot be reseated or assigned to another engine.
    marovia::sheet::Engine& e_;
};

// A sheet's rows as texts ("" for an empty cell, dates as dd/MM/yyyy).
QList<QStringList> Linhas(const MemoryEngine::Book& book, int folha = 0) {
    // Keyed by row number, so values() comes back in ascending row order. Rows that have no cell
    // at all are simply absent, so an index into the result is not a sheet row number.
    QMap<int, QStringList> porLinha;
    // Cell keys are (row, column) pairs with 1-based columns. The first pass finds the widest
    // column so every row is padded to the same width; with a cell at column 29, each row has 29
    // entries and index 28 is valid.
    int colunas = 0;
    const auto& cells = book[folha].cells;
    for (auto it = cells.begin(); it != cells.end(); ++it) colunas = std::max(colunas, it.key().second);
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        // The row list is created on first touch and padded before the assignment, because a later
        // cell can sit further left than an earlier one.
        QStringList& l = porLinha[it.key().first];
        while (l.size() < colunas) l << QString();
        // Numbers go through QString::number, so 500.0 reads as "500". Texts already formatted by
        // the report, such as "500,00", stay as written.
        const Cell& c = it.value();
        l[it.key().second - 1] = c.kind == marovia::sheet::CellKind::Date     ? c.value.toDate().toString("dd/MM/yyyy")
                                 : c.kind == marovia::sheet::CellKind::Number ? QString::number(c.value.toDouble())
                                                                              : c.value.toString();
    }
    // Empty when the sheet has no cells.
    return porLinha.values();
}

// The fixture is shared by every TEST_F below. The database comes from the suite-wide
// installation, while the memory engine and the temporary folder are new for each test.
class Anuais : public ::testing::Test {
protected:
    // The database is created once, so every change a test makes, such as grid flags, settings and
    // added rows, stays for the tests that run after it.
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(dados()); }
    // Runs after the last test of the suite, so the database must not be used by anything outside
    // the suite.
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // Shown as the regional menu shows it, the engine the test's own.
    template <class Form>
    void Prepara(Form& f, const QString& inicio = QStringLiteral("01/01/2021")) {
        f.Tag = 99;
        // FormShow fills edCaminho with the remembered path (the commitments test checks this), so
        // the path set below must come after it to take effect.
        f.FormShow();
        // Each call returns a new wrapper around the same engine_, so Gerado can find what any run
        // saved.
        f.engineFactory = [this] { return std::make_unique<BorrowedEngine>(engine_); };
        // Only the start date is set. The commitments test expects the end date to read 31/12/2021
        // after this.
        f.EvIni->setDateText(inicio);
        // Each test has its own QTemporaryDir, so a file saved by one test cannot satisfy another
        // test's check.
        f.edCaminho->setText(pasta_.filePath(QStringLiteral("anual.xls")));
    }
    // savedBook is keyed by absolute path, hence the QFileInfo resolution. With no saved book the
    // result is an empty list, so a size assertion fails instead of dereferencing null.
    QList<QStringList> Gerado(const QString& nome = QStringLiteral("anual.xls")) {
        const auto* b = engine_.savedBook(QFileInfo(pasta_.filePath(nome)).absoluteFilePath());
        return b ? Linhas(*b) : QList<QStringList>();
    }
    // Returns the first row whose 1-based column holds the value. value() gives an empty string
    // for short rows, and an empty list means no match, which callers assert against.
    static QStringList Com(const QList<QStringList>& linhas, int coluna, const QString& valor) {
        for (const QStringList& l : linhas)
            if (l.value(coluna - 1) == valor) return l;
        return {};
    }
    static RelatorioInstallation* instalacao_;
    MemoryEngine engine_;
    QTemporaryDir pasta_;
};
// The static pointer is defined once here and set only by SetUpTestSuite.
RelatorioInstallation* Anuais::instalacao_ = nullptr;

// TextoValor writes money with a dot for thousands and a comma for decimals, rounded to two
// places. A null value gives "0,00", 1234567.891 gives "1.234.567,89" and 0.004 gives "0,00".
TEST(AnuaisFormas, ValuesTaxNumbersAndSuffix) {
    using namespace anuais;
    const std::pair<QVariant, QString> valores[] = {
        {QVariant(), "0,00"}, {1234.56, "1.234,56"}, {-5, "-5,00"}, {1234567.891, "1.234.567,89"}, {0.004, "0,00"}};
    // The QVariant is printed so that a failure shows which value broke.
    for (const auto& [v, t] : valores) EXPECT_EQ(TextoValor(v), t) << v.toString().toStdString();
    // Eleven bare digits are punctuated as a CPF and punctuated numbers are kept. Twelve digits,
    // which fit neither a CPF nor a CNPJ, give an empty text.
    const std::pair<const char*, const char*> numeros[] = {{"123.456.789-09", "123.456.789-09"},
                                                           {"12345678909", "123.456.789-09"},
                                                           {"11.222.333/0001-44", "11.222.333/0001-44"},
                                                           {"112223330001", ""},
                                                           {"", ""}};
    for (const auto& [n, t] : numeros) EXPECT_EQ(CpfCnpj(QString::fromLatin1(n)), QString::fromLatin1(t)) << n;
    // The extension is added only when missing, and the ".XLS" case shows that the check ignores
    // case.
    EXPECT_EQ(ComExtensaoXls("/tmp/planilha"), "/tmp/planilha.xls");
    EXPECT_EQ(ComExtensaoXls("/tmp/planilha.xls"), "/tmp/planilha.xls");
    EXPECT_EQ(ComExtensaoXls("/tmp/PLANILHA.XLS"), "/tmp/PLANILHA.XLS");
    // A date becomes text with a leading space. A null date gives an invalid QVariant, which
    // leaves the cell empty.
    EXPECT_EQ(TextoData(QDate(2021, 3, 9)).toString(), " 09/03/2021");
    EXPECT_FALSE(TextoData(QVariant()).isValid());
}

// Records past a sheet go on to the next one, each sheet with the headings
// in row 1 and the next records from row 2, in order, none repeated or
// skipped; the sheets added are named after the first; the progress reaches
// every record.
TEST(AnuaisFolhas, RecordsPastASheetGoOnToFurtherSheetsWithTheirHeadings) {
    // Each case gives a record count and the sheet names expected for it.
    struct Caso {
        int registros;
        QStringList folhas;
    };
    // The last argument to EscrevePlanilha sets 5 records per sheet. So 5 records fit one sheet, 6
    // split as 5+1, and 11 split as 5+5+1 over three sheets. Zero records still give one sheet.
    const Caso casos[] = {
        {0, {"Planilha1"}},
        {5, {"Planilha1"}},
        {6, {"Planilha1", "Planilha2"}},
        {11, {"Planilha1", "Planilha2", "Planilha3"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registros);
        // A fresh engine for each case, so sheets from one case never carry into the next.
        MemoryEngine engine;
        auto planilha = engine.addWorkbook();
        QList<QVariantList> linhas;
        // Records are numbered R1..Rn, so reading them back in order shows none was skipped or
        // repeated.
        for (int i = 1; i <= c.registros; ++i) linhas << QVariantList{QStringLiteral("R%1").arg(i), double(i)};
        QList<int> progresso;
        EXPECT_EQ(anuais::EscrevePlanilha(
                      *planilha, {QStringLiteral("NOME"), QStringLiteral("VALOR")}, linhas,
                      [&progresso](int n) { progresso << n; }, 5),
                  c.folhas);
        EXPECT_EQ(planilha->sheetNames(), c.folhas);
        QStringList lidas;
        for (int f = 1; f <= c.folhas.size(); ++f) {
            // Sheets are selected by a 1-based index, in the order EscrevePlanilha returned their
            // names.
            planilha->selectSheet(f);
            EXPECT_EQ(planilha->cell(1, 1).value.toString(), QStringLiteral("NOME")) << f;
            EXPECT_EQ(planilha->cell(1, 2).value.toString(), QStringLiteral("VALOR")) << f;
            // The used area is at most the heading plus 5 records.
            const int linhasDaFolha = planilha->usedArea().rows;
            EXPECT_LE(linhasDaFolha, 6) << f;
            for (int r = 2; r <= linhasDaFolha; ++r) lidas << planilha->cell(r, 1).value.toString();
        }
        QStringList esperadas;
        for (const QVariantList& l : linhas) esperadas << l[0].toString();
        EXPECT_EQ(lidas, esperadas);
        // For zero records no progress call is required, so an empty list counts as 0.
        EXPECT_EQ(progresso.isEmpty() ? 0 : progresso.last(), c.registros);
        EXPECT_TRUE(std::is_sorted(progresso.cbegin(), progresso.cend()));
    }
    // A trailing number is raised by one (Folha9 to Folha10), and a name without one gets 2.
    // Planilha3 is expected after "planilha2", so a name already taken in another case still
    // counts.
    const std::pair<QStringList, const char*> nomes[] = {
        {{"Planilha1"}, "Planilha2"}, {{"Sheet1", "Sheet2"}, "Sheet3"},          {{"Dados"}, "Dados2"},
        {{"Folha9"}, "Folha10"},      {{"Planilha1", "planilha2"}, "Planilha3"},
    };
    for (const auto& [existentes, proxima] : nomes)
        EXPECT_EQ(anuais::ProximaFolha(existentes), QString::fromUtf8(proxima)) << existentes.join(u',').toStdString();
}

TEST_F(Anuais, CommitmentsSheetRowsAndRememberedPath) {
    {
        // The form lives only in this block, so the saved book and the settings are read after it
        // is destroyed.
        TFRMANEXO_ANUAIS f;
        Prepara(f);
        // The default kind is 3, which CommitmentsKindAndCategoryPattern shows selects commitments
        // of every kind.
        EXPECT_EQ(f.rd->checkedId(), 3);
        EXPECT_EQ(f.EvFim->DateText(), QStringLiteral("31/12/2021"));
        // The recorder captures each message the form shows, without blocking; its texts are
        // printed if generation fails.
        marovia::test::MessageRecorder mensagens;
        ASSERT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
        EXPECT_EQ(mensagens.texts(),
                  QStringList{QStringLiteral("Arquivo Criado com Sucesso:\r\r") + f.edCaminho->text()});
    }
    const auto l = Gerado();
    // A heading plus the four STUB_SIT movements dated up to 31/12/2021: three for commitment 1
    // and the payment of commitment 2.
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].mid(0, 8),
              QStringList({"EMPENHO", "SUB", "TIPO", "EMISSAO", "LIQUIDACAO", "PAGTO", "CNPJ/CPF", "NOME"}));
    // Column 18 has no heading.
    EXPECT_EQ(l[0][17], QString());
    EXPECT_EQ(l[0][28], "HISTORICO");
    // Commitment: only the issue date; CNPJ from its digits; procurement
    // between blanks, no contract; the payment's account.
    const QStringList emp = Com(l, 4, "01/02/2021");
    ASSERT_FALSE(emp.isEmpty());
    EXPECT_EQ(emp.mid(0, 9),
              QStringList({"10", "0", "GL", "01/02/2021", "", "", "11.222.333/0001-44", "ALFA LTDA", "02"}));
    // The three amounts are number cells, so Linhas shows them without decimals. The procurement
    // number is padded with a space on each side, and the object keeps its CR LF.
    EXPECT_EQ(emp.mid(18, 11), QStringList({"500", "0", "0", " 7/2021 ", "", "123456", "001", "1234", "001", "12345-6",
                                            "OBJETO\r\nDO EMPENHO"}));
    // A payment alone shows only its date; a punctuated CPF is not cut up.
    const QStringList pag = Com(l, 6, "10/01/2021");
    ASSERT_FALSE(pag.isEmpty());
    EXPECT_EQ(pag.mid(0, 7), QStringList({"11", "1", "OR", "", "", "10/01/2021", "123.456.789-09"}));
    // Here the procurement column is blank and the contract takes the same padding.
    EXPECT_EQ(pag.mid(18, 5), QStringList({"0", "0", "100", "", " 12/2021 "}));

    // The path written to comes back on the next showing; one only typed
    // before the form closed does not replace it.
    const QString ini = CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI");
    EXPECT_EQ(marovia::ini::IniFile(ini).readString("MAROVIA_2014", "CAMINHO_ANUAIS"),
              pasta_.filePath(QStringLiteral("anual.xls")));
    {
        TFRMANEXO_ANUAIS f;
        f.Tag = 99;
        f.FormShow();
        EXPECT_EQ(f.edCaminho->text(), pasta_.filePath(QStringLiteral("anual.xls")));
        f.edCaminho->setText(QStringLiteral("/tmp/outra.xls"));
        // The form is closed without generating, so the typed "/tmp/outra.xls" must not reach the
        // settings.
        f.reject();
    }
    EXPECT_EQ(marovia::ini::IniFile(ini).readString("MAROVIA_2014", "CAMINHO_ANUAIS"),
              pasta_.filePath(QStringLiteral("anual.xls")));
}

// A typed path is read from the user's home and shown in full before the
// workbook is written; only a path written to becomes the default; a save
// that fails says why and leaves the default as it was.
TEST_F(Anuais, TypedPathIsReadFromHomeShownAndRememberedOnceWritten) {
    // HOME points into the temporary folder, so "~" and relative paths resolve there, as the
    // expected paths below show.
    const QString casa = pasta_.filePath(QStringLiteral("casa"));
    QDir().mkpath(casa);
    const QByteArray homeAnterior = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa));
    // The guard restores HOME even when an assertion returns early.
    const auto restauraHome = qScopeGuard([&] { qputenv("HOME", homeAnterior); });
    const QString ini = CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI");
    // Reads the settings file again on each call, so it sees whatever the last form wrote.
    const auto lembrado = [&] {
        return marovia::ini::IniFile(ini).readString(QStringLiteral("MAROVIA_2014"), QStringLiteral("CAMINHO_ANUAIS"));
    };
    // A known earlier value, so a refused case can be seen to leave it untouched.
    marovia::ini::IniFile(ini).writeString(QStringLiteral("MAROVIA_2014"), QStringLiteral("CAMINHO_ANUAIS"),
                                           QStringLiteral("anterior"));
    struct Caso {
        QString digitado;
        QString gravado;  // the full path written and remembered; empty: refused
        QString recusa;
        // When set, a forced short write makes the save fail as a full disk would.
        bool discoCheio = false;
    };
    // A relative path with ".." resolves against HOME's parent (casa sits inside pasta_), and "~"
    // expands to casa. A missing folder is refused with its full path. A full disk is refused with
    // the disk-space text.
    const Caso casos[] = {
        {QStringLiteral("../anuais_rel.xls"), pasta_.filePath(QStringLiteral("anuais_rel.xls")), {}},
        {QStringLiteral("~/anual2.xls"), casa + QStringLiteral("/anual2.xls"), {}},
        {QStringLiteral("falta/anual.xls"),
         {},
         QStringLiteral("A pasta \"") + casa + QStringLiteral("/falta\" não existe.")},
        {QStringLiteral("cheio.xls"), {}, QStringLiteral("não há espaço livre no disco"), true},
    };
    // The path each successful case should leave remembered. A refused case leaves the previous
    // one.
    QString esperado = QStringLiteral("anterior");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        TFRMANEXO_ANUAIS f;
        Prepara(f);
        QString mostrado;
        // The factory is called while GerarPlanilha runs, so it records what edCaminho shows when
        // the engine is requested: the full path, not the typed one.
        f.engineFactory = [&] {
            mostrado = f.edCaminho->text();
            return std::make_unique<BorrowedEngine>(engine_);
        };
        f.edCaminho->setText(c.digitado);
        marovia::test::MessageRecorder mensagens;
        // The fault lasts only for this GerarPlanilha and is reset before the form closes and the
        // settings are read.
        std::unique_ptr<marovia::sys::ForcedWriteFault> disco;
        if (c.discoCheio)
            disco = std::make_unique<marovia::sys::ForcedWriteFault>(marovia::sys::ForcedWriteFault::Kind::ShortWrite);
        EXPECT_EQ(f.GerarPlanilha(), !c.gravado.isEmpty());
        disco.reset();
        if (c.gravado.isEmpty()) {
            // A refusal gives exactly one message and no success message.
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_TRUE(mensagens.texts()[0].contains(c.recusa)) << mensagens.texts()[0].toStdString();
        } else {
            EXPECT_EQ(mostrado, c.gravado) << "the full path is shown before the workbook is written";
            EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Arquivo Criado com Sucesso:\r\r") + c.gravado});
            EXPECT_NE(engine_.savedBook(c.gravado), nullptr);
            esperado = c.gravado;
        }
        f.reject();
        EXPECT_EQ(lembrado(), esperado);
    }
    // A path the settings file cannot hold: the workbook is written, the user
    // is told which character, and the default stays as it was.
    {
        TFRMANEXO_ANUAIS f;
        Prepara(f);
        const QString caminho = pasta_.filePath(QString::fromUtf8("anual 日本.xls"));
        f.edCaminho->setText(caminho);
        marovia::test::MessageRecorder mensagens;
        EXPECT_TRUE(f.GerarPlanilha());
        ASSERT_EQ(mensagens.count(), 2);
        EXPECT_TRUE(mensagens.texts()[0].contains(QString::fromUtf8("\"日\" (U+65E5)")))
            << mensagens.texts()[0].toStdString();
        EXPECT_EQ(mensagens.texts()[1], QStringLiteral("Arquivo Criado com Sucesso:\r\r") + caminho);
    }
    // The Unicode path was not remembered, so the last path written in the loop still stands.
    EXPECT_EQ(lembrado(), esperado);
}

TEST_F(Anuais, CommitmentsKindAndCategoryPattern) {
    struct Caso {
        const char* categoria;
        int tipo;
        QStringList empenhos;
    };
    // The blank mask matches any category, and a partly typed one acts as a prefix. Kind 0 with
    // 3.3.90.39.00 returns commitment 1's three movements. Kind 1 finds nothing because ficha 1
    // has EXTRA 'N'. A quote is matched as literal text and breaks nothing.
    const Caso casos[] = {
        {" . .  .  .  ", 3, {"10", "10", "10", "11"}},  // untouched: any category of that shape
        {"3.3.90.30.  ", 3, {"11"}},                    // partly typed: those beginning so
        {"3.3.90.39.00", 0, {"10", "10", "10"}},        // budget kind
        {" . .  .  .  ", 1, {}},                        // no extra-budget ficha
        {"3'.3.90.39.", 3, {}},                         // a quote is only text
    };
    // The data module is used directly, without a form.
    TdmAnexo_ANUAIS d;
    for (const Caso& c : casos) {
        QStringList empenhos;
        // The end date comes before the start date in this call.
        for (const QVariantList& l :
             d.preparaDadosPlanilha(QString::fromLatin1(c.categoria), c.tipo, QDate(2021, 12, 31), QDate(2021, 1, 1)))
            empenhos << l[0].toString();
        // Sorted, because only which commitments come back is checked, not their order.
        empenhos.sort();
        EXPECT_EQ(empenhos, c.empenhos) << c.categoria << ' ' << c.tipo;
    }
    // The mask's untouched text is the blank pattern.
    TFRMANEXO_ANUAIS f;
    EXPECT_EQ(f.TextoCategoria(), QStringLiteral(" . .  .  .  "));
    f.editcategoria->setText(QStringLiteral("3390"));
    // Typed digits fill the mask positions from the left, and the rest stay blank.
    EXPECT_EQ(f.TextoCategoria(), QStringLiteral("3.3.90.  .  "));
}

TEST_F(Anuais, ChecksStopBeforeAnythingStarts) {
    struct Caso {
        const char* caminho;
        const char* inicio;
        const char* fim;
        QString mensagem;
        const char* foco;
    };
    // Each case breaks one input: empty path, empty start date, empty end date, or a start after
    // the end. For the dates, focus is expected on the field to correct.
    const Caso casos[] = {
        {"", "01/01/2021", "31/12/2021", anuais::kCaminhoInvalido, nullptr},
        {"x.xls", "", "31/12/2021", anuais::kDataInicialInvalida, "EvIni"},
        {"x.xls", "01/01/2021", "", anuais::kDataFinalInvalida, "EvFim"},
        {"x.xls", "01/06/2021", "31/05/2021", anuais::kPeriodoInvertido, "EvIni"},
    };
    for (const Caso& c : casos) {
        TFRMANEXO_ANUAIS_II f;
        Prepara(f);
        int motores = 0;
        // Counts engine requests. Zero afterwards shows every check ran before any office engine
        // was started.
        f.engineFactory = [&motores]() -> std::unique_ptr<marovia::sheet::Engine> {
            ++motores;
            return std::make_unique<MemoryEngine>();
        };
        // The form is shown so that focusWidget can report where focus went.
        f.show();
        // The empty-path case passes an empty text rather than a folder path.
        f.edCaminho->setText(c.caminho[0] ? pasta_.filePath(QString::fromLatin1(c.caminho)) : QString());
        f.EvIni->setDateText(QString::fromLatin1(c.inicio));
        f.EvFim->setDateText(QString::fromLatin1(c.fim));
        marovia::test::MessageRecorder mensagens;
        EXPECT_FALSE(f.GerarPlanilha());
        EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem});
        EXPECT_EQ(motores, 0);
        if (c.foco) {
            EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QString::fromLatin1(c.foco));
        }
        // No case may leave a file behind.
        EXPECT_FALSE(QFileInfo::exists(pasta_.filePath(QStringLiteral("x.xls"))));
        f.hide();
    }
}

TEST_F(Anuais, FailureAfterTheChecksWritesNothingAndKeepsTheForm) {
    TFRMANEXO_ANUAIS_III f;
    Prepara(f);
    f.edCaminho->setText(pasta_.filePath(QStringLiteral("falha.xls")));
    // Starting the engine throws, as a failure after the checks would.
    f.engineFactory = []() -> std::unique_ptr<marovia::sheet::Engine> {
        throw marovia::Error(QStringLiteral("Não foi possível iniciar o LibreOffice Calc."));
    };
    marovia::test::MessageRecorder mensagens;
    EXPECT_FALSE(f.GerarPlanilha());
    // The error's text is the only message shown.
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Não foi possível iniciar o LibreOffice Calc.")});
    EXPECT_FALSE(QFileInfo::exists(pasta_.filePath(QStringLiteral("falha.xls"))));
    // Result 0: the form was neither accepted nor closed and stays open for another try.
    EXPECT_EQ(f.result(), 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&f));
    // Any wait window shown during the run must be hidden again.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->inherits("TfrmAguardeVista") && w->isVisible());
}

// The program asked to end (SIGTERM at logout) before the office starts:
// none starts, nothing is saved or remembered, no message is left to answer.
TEST_F(Anuais, AnEndRequestStartsNoOfficeAndSavesNothing) {
    TFRMANEXO_ANUAIS_III f;
    Prepara(f);
    f.edCaminho->setText(pasta_.filePath(QStringLiteral("fim.xls")));
    bool started = false;
    f.engineFactory = [this, &started] {
        started = true;
        return std::make_unique<BorrowedEngine>(engine_);
    };
    const QString ini = CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI");
    // The current default is kept so it can be compared after the run.
    const QString remembered = marovia::ini::IniFile(ini).readString("MAROVIA_2014", "CAMINHO_ANUAIS");
    marovia::test::MessageRecorder mensagens;
    // The end request is raised before generating and forgotten right after, so later tests run
    // normally.
    marovia::sys::requestEnd();
    EXPECT_FALSE(f.GerarPlanilha());
    marovia::sys::forgetEndRequest();
    EXPECT_FALSE(started);
    // No message may wait for an answer while the program ends.
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta_.filePath(QStringLiteral("fim.xls"))));
    EXPECT_EQ(marovia::ini::IniFile(ini).readString("MAROVIA_2014", "CAMINHO_ANUAIS"), remembered);
}

TEST_F(Anuais, TypedPathOfAnExistingFileIsReplacedOnlyWhenConfirmed) {
    const QString caminho = pasta_.filePath(QStringLiteral("existe.xls"));
    {
        // The file exists before the form runs, so the overwrite question is asked.
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("anterior");
    }
    // No comes first because it saves nothing and leaves the file unused; Yes then saves.
    for (const auto resposta : {marovia::ui::Answer::No, marovia::ui::Answer::Yes}) {
        TFRMANEXO_ANUAIS_II f;
        Prepara(f);
        f.edCaminho->setText(caminho);
        // The queued answer replies to the overwrite question.
        marovia::test::MessageRecorder mensagens({resposta});
        EXPECT_EQ(f.GerarPlanilha(), resposta == marovia::ui::Answer::Yes);
        // At least one message, since Yes is followed by the success message.
        ASSERT_GE(mensagens.count(), 1);
        EXPECT_TRUE(mensagens.texts()[0].startsWith(QStringLiteral("O arquivo já existe:")));
        EXPECT_EQ(engine_.savedBook(QFileInfo(caminho).absoluteFilePath()) != nullptr,
                  resposta == marovia::ui::Answer::Yes);
    }
}

TEST_F(Anuais, RevenueSheetRows) {
    {
        TFRMANEXO_ANUAIS_II f;
        Prepara(f);
        marovia::test::MessageRecorder mensagens;
        ASSERT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
    }
    const auto l = Gerado();
    // Headings and six entries: the code 9510 is never listed.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], QStringList({"CODIGO_RECEITA", "DATA_ARRECACAO", "DATA_LANCADO", "DATA_ANULADO", "HISTORICO",
                                 "VALOR_ARRECADO", "VALOR_ANULADO", "FUNDEB", "SAUDE", "VLR_LIQPG", "BANCO", "AGENCIA",
                                 "CONTA_CORRENTE", "FONTE_RECURSO", "ENTIDADE"}));
    // Health share of each entry's own amount; the day's deduction on the
    // first entry of its ficha, day and account only; history on one line.
    EXPECT_EQ(Com(l, 6, "100,00"),
              QStringList({"1721.01.02.00", " 01/03/2021", " 01/03/2021", "", "AB", "100,00", "0,00", "40,00", "15,00",
                           "85,00", "001", "1234", "001", "1_2_3", "1"}));
    // The second entry of the same ficha and day: 200 gives 30,00 health and 170,00 left, with no
    // deduction.
    EXPECT_EQ(Com(l, 6, "200,00").mid(5, 5), QStringList({"200,00", "0,00", "0,00", "30,00", "170,00"}));
    // Two annulments: the latest date; 20 % less for a deduction code; no
    // collection date, an empty cell.
    EXPECT_EQ(Com(l, 6, "1.000,00").mid(0, 10), QStringList({"1112.02.00", "", " 02/03/2021", " 09/03/2021", "",
                                                             "1.000,00", "0,00", "0,00", "0,00", "800,00"}));
    // An annulment row shows its amount negative as collected and positive as annulled.
    EXPECT_EQ(Com(l, 6, "-20,00").mid(5, 2), QStringList({"-20,00", "20,00"}));
    // Ficha 13 has no source parts, so only the two underscores remain.
    EXPECT_EQ(Com(l, 6, "-40,00").value(13), "__");
}

// A year of one more entry than an ".xls" sheet holds: the last one goes on
// to a second sheet of the saved workbook under the same headings, and the
// message names both sheets.
TEST_F(Anuais, RevenueSheetPastTheXlsRowsGoesOnToASecondSheet) {
    // The success message below shows a sheet holds 65.535 rows below the headings, so 65.536
    // entries need two sheets.
    constexpr int kEntradas = anuais::kLinhasPorFolha + 1;
    // One entry a day, so that their order is the dates' alone.
    const auto executa = [](const QString& sql) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(sql);
        q.execSql();
    };
    // One entry a day from 2030-01-02 on ficha 11, with histories E1, E2… in date order. The
    // period from 01/01/2030 to 31/12/2300 leaves out the 2021 entries and takes in all of these,
    // the last falling about 179 years later.
    executa(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO RECEIT (ID, FICHA, DTLAN, DTREC, VAREC, NLANC, CONTA, HISTO) VALUES "
                           "(100000 + :I, 11, DATEADD(:I DAY TO DATE '2030-01-01'), "
                           "DATEADD(:I DAY TO DATE '2030-01-01'), 1, 100000 + :I, '001', 'E' || :I); "
                           "I = I + 1; END END")
                .arg(kEntradas));
    // The rows are deleted even if an assertion stops the test, since the shared database feeds
    // RevenueSheetRows' count of seven.
    const auto apaga = qScopeGuard([&] { executa(QStringLiteral("DELETE FROM RECEIT WHERE ID > 100000")); });
    // One recorder spans both runs and is cleared between them.
    marovia::test::MessageRecorder mensagens;
    {
        TFRMANEXO_ANUAIS_II f;
        Prepara(f, QStringLiteral("01/01/2030"));
        f.EvFim->setDateText(QStringLiteral("31/12/2300"));
        ASSERT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
    }
    const auto* book = engine_.savedBook(QFileInfo(pasta_.filePath(QStringLiteral("anual.xls"))).absoluteFilePath());
    ASSERT_NE(book, nullptr);
    // Exactly two sheets, named by the same rule as ProximaFolha.
    ASSERT_EQ(book->size(), 2);
    EXPECT_EQ((*book)[0].name, QStringLiteral("Planilha1"));
    EXPECT_EQ((*book)[1].name, QStringLiteral("Planilha2"));
    QStringList historicos;
    for (int folha = 0; folha < 2; ++folha) {
        const QList<QStringList> l = Linhas(*book, folha);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l[0].value(0), QStringLiteral("CODIGO_RECEITA")) << folha;
        EXPECT_EQ(l[0].value(14), QStringLiteral("ENTIDADE")) << folha;
        // The first sheet is full below its heading, and the second holds the single remaining
        // entry.
        EXPECT_EQ(l.size() - 1, folha == 0 ? anuais::kLinhasPorFolha : 1) << folha;
        for (qsizetype i = 1; i < l.size(); ++i) historicos << l[i].value(4);
    }
    ASSERT_EQ(historicos.size(), kEntradas);
    // Stops at the first entry out of place, so a shift reports once instead of tens of thousands
    // of times.
    for (int i = 0; i < kEntradas; ++i)
        if (historicos[i] != QStringLiteral("E%1").arg(i + 1)) {
            ADD_FAILURE() << "record " << i + 1 << " reads " << historicos[i].toStdString();
            break;
        }
    ASSERT_EQ(mensagens.count(), 1);
    // The message gives the total row count and names both sheets.
    EXPECT_EQ(mensagens.texts()[0],
              QStringLiteral("Arquivo Criado com Sucesso:\r\r%1\r\rAs 65.536 linhas da planilha estão nas folhas "
                             "Planilha1 e Planilha2: cada folha guarda até 65.535 linhas abaixo dos títulos.")
                  .arg(pasta_.filePath(QStringLiteral("anual.xls"))));

    // A typed ".ods" name saves in a format whose sheet holds them all.
    mensagens.clear();
    {
        TFRMANEXO_ANUAIS_II f;
        Prepara(f, QStringLiteral("01/01/2030"));
        f.EvFim->setDateText(QStringLiteral("31/12/2300"));
        // The ".ods" name picks a format whose one sheet holds every entry, and the message has no
        // note about sheets.
        f.edCaminho->setText(pasta_.filePath(QStringLiteral("anual.ods")));
        ASSERT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
    }
    const auto* ods = engine_.savedBook(QFileInfo(pasta_.filePath(QStringLiteral("anual.ods"))).absoluteFilePath());
    ASSERT_NE(ods, nullptr);
    ASSERT_EQ(ods->size(), 1);
    EXPECT_EQ(Linhas(*ods).size() - 1, kEntradas);
    EXPECT_EQ(
        mensagens.texts(),
        QStringList{
            QStringLiteral("Arquivo Criado com Sucesso:\r\r%1").arg(pasta_.filePath(QStringLiteral("anual.ods")))});
}

TEST_F(Anuais, ExpenseSheetRows) {
    {
        TFRMANEXO_ANUAIS_III f;
        Prepara(f);
        marovia::test::MessageRecorder mensagens;
        ASSERT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
    }
    const auto l = Gerado();
    // The commitment dated before the period gives no row, though paid in it.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].size(), 25);
    EXPECT_EQ(l[0][9], "FORNECEDOR_ENDERECO");
    // On this sheet the CNPJ keeps its bare digits. The address joins its fields with ", ",
    // keeping a blank slot for an empty field. The object loses its CR LF without a space, and the
    // kind shows as "G".
    EXPECT_EQ(l[1].mid(0, 15), QStringList({"10", "0", " 01/02/2021", "", "", "", "G", "ALFA LTDA", "11222333000144",
                                            "RUA A, 1, CENTRO, , 58000, JOAO PESSOA, PB", "OBJETODO EMPENHO", "0101",
                                            "04.122", "3.3.90.39", "500,00"}));
    EXPECT_EQ(l[1].mid(18, 7), QStringList({"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "1"}));
    // The sub-commitment's withholdings on each of its movements, by flag;
    // the unflagged one under OUTROS; the payment less the deductions in it.
    EXPECT_EQ(l[2].mid(2, 5), QStringList({"", " 05/02/2021", "", "", "S"}));
    // Ficha 20 (IRRF) gives 30,00, ficha 22 (INSS) 15,00 and the unflagged ficha 21 5,00 under
    // OUTROS, repeated on each movement of the sub-commitment.
    EXPECT_EQ(l[2].mid(14, 10),
              QStringList({"0,00", "500,00", "0,00", "0,00", "30,00", "0,00", "15,00", "0,00", "5,00", "0,00"}));
    // The payment less the discounts marked COMP 'S': 450 − 30 − 15 = 405,00. Ficha 21's 5 has
    // COMP 'N' and is not taken off.
    EXPECT_EQ(l[3].mid(14, 10),
              QStringList({"0,00", "0,00", "450,00", "0,00", "30,00", "0,00", "15,00", "0,00", "5,00", "405,00"}));
}

TEST_F(Anuais, FlagGridWritesEachClickAndShowsTheStoredFlagsAfterARefusal) {
    TFRMANEXO_ANUAIS_III f;
    f.Tag = 99;
    f.FormShow();
    // The grid lists three fichas, and the clicks below touch fichas 20, 21 and 22.
    ASSERT_EQ(f.DBGrid1->rowCount(), 3);
    // Rows are found by the ficha in column 4, since the grid's order is not assumed.
    const auto linhaDa = [&f](int ficha) {
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            if (f.DBGrid1->item(r, 4)->text().toInt() == ficha) return r;
        return -1;
    };
    // Reads the stored value kept in each flag cell, with "-" for empty, in the same form gravado
    // uses for NULL.
    const auto grade = [&f](int r) {
        QString s;
        for (int c = 0; c < 4; ++c)
            s += f.DBGrid1->item(r, c)->data(Qt::UserRole).toString().isEmpty()
                     ? QStringLiteral("-")
                     : f.DBGrid1->item(r, c)->data(Qt::UserRole).toString();
        return s;
    };
    // Reads the database in column order INSS, PREV, IRRF, ISSQN, the order of grid columns 0 to
    // 3.
    const auto gravado = [](int ficha) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(QStringLiteral("SELECT INSS, PREV, IRRF, ISSQN FROM RECDIS WHERE FICHA = :F"));
        q.setParam(QStringLiteral("F"), ficha);
        q.open();
        QString s;
        for (int i = 0; i < 4; ++i) s += q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString();
        return s;
    };
    struct Clique {
        int ficha;
        int coluna;
        const char* depois;
    };
    // Clicking a flag sets it alone and the other three to N, and clicking a set flag clears it.
    // Column 4 is not a flag, and the row keeps its inserted state: only IRRF set, the rest NULL.
    const Clique cliques[] = {
        {22, 2, "NNSN"},  // INSS set: IRRF alone
        {22, 2, "NNNN"},  // IRRF again: none
        {21, 1, "NSNN"},  // no flags yet: RPPS alone
        {20, 4, "--S-"},  // not a flag column: nothing
    };
    marovia::test::MessageRecorder mensagens;
    for (const Clique& c : cliques) {
        f.DBGrid1CellClick(linhaDa(c.ficha), c.coluna);
        EXPECT_EQ(gravado(c.ficha), QString::fromLatin1(c.depois)) << c.ficha << ' ' << c.coluna;
        EXPECT_EQ(grade(linhaDa(c.ficha)), QString::fromLatin1(c.depois));
    }
    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_EQ(f.DBGrid1->item(linhaDa(21), 1)->text(), QStringLiteral("✔"));
    EXPECT_EQ(f.DBGrid1->item(linhaDa(21), 0)->text(), QStringLiteral("✘"));

    // Refused by the database: the message, and the row as stored.
    f.DBGrid1CellClick(linhaDa(21), 3);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Atenção: O seguinte erro ocorreu: ")));
    EXPECT_TRUE(mensagens.last().text.endsWith(QStringLiteral("Operação Cancelada !!!")));
    EXPECT_EQ(gravado(21), QStringLiteral("NSNN"));
    EXPECT_EQ(grade(linhaDa(21)), QStringLiteral("NSNN"));
    // The next click sends only its own change.
    f.DBGrid1CellClick(linhaDa(21), 0);
    EXPECT_EQ(gravado(21), QStringLiteral("SNNN"));
}

// A payment's history is that of the payment order of its commitment's first
// sub-order. Row by row the sheet gives what looking the order up "IN" the
// first sub-order's gives, also where a commitment's sub-orders carry other
// orders with other histories (stored in the other order), a missing order,
// an order without a history, or none.
TEST(AnuaisDespesa, PaymentHistoryIsThatOfTheFirstSubOrdersPaymentOrder) {
    // A separate database, not the suite's, holding only what this test inserts.
    marovia::test::TestDatabase base;
    marovia::db::Connection& c = base.connection();
    // The procedure fills the fixed fields itself, so each STUB_SIT row gives one payment on
    // 2021-03-01.
    QStringList dados{
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')"),
        QStringLiteral("CREATE TABLE STUB_SIT (PKEMP INTEGER, NEMPG VARCHAR(10), LANC VARCHAR(20))"),
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE CALCULA_SITUACAO (DATA DATE) RETURNS (PKEMP INTEGER, CODIF INTEGER, "
            "ELEMENTO VARCHAR(2), NUMSUB INTEGER, DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), "
            "VAPAG NUMERIC(15,2), NEMPG VARCHAR(10), LANC VARCHAR(20), TPEM VARCHAR(2), FICHA INTEGER) AS BEGIN "
            "FOR SELECT PKEMP, NEMPG, LANC FROM STUB_SIT INTO :PKEMP, :NEMPG, :LANC DO BEGIN "
            "NUMSUB = 1; DATAE = '2021-03-01'; VAPAG = 10; TPEM = 'OR'; FICHA = 1; SUSPEND; END END"),
        // Stored in the order 10, 20, 30.
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, PRODU) VALUES (10, 'ORDEM DEZ')"),
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, PRODU) VALUES (20, 'ORDEM VINTE')"),
        QStringLiteral("INSERT INTO ORDPAG (ORDPG, PRODU) VALUES (30, NULL)"),
    };
    // Commitment, its sub-orders' payment orders in their stored order, the
    // history its payment shows.
    struct Caso {
        int pkemp;
        std::vector<int> ordens;
        const char* historico;
    };
    // Commitment 1 has 20 stored before 10 and gets ORDEM VINTE, while commitment 2 gets ORDEM
    // DEZ. A missing order (99), an order with a NULL history even when a later one has text, or
    // no order at all each give an empty history.
    const Caso casos[] = {
        {1, {20, 10}, "ORDEM VINTE"}, {2, {10, 20}, "ORDEM DEZ"}, {3, {99}, ""}, {4, {30, 20}, ""}, {5, {}, ""},
    };
    for (const Caso& k : casos) {
        // "%1" is used twice in one template, so a single arg fills both.
        dados << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE) VALUES (%1, 1, '%1', '2021-02-01')")
                     .arg(k.pkemp)
              << QStringLiteral("INSERT INTO STUB_SIT VALUES (%1, '%1', 'PAGAMENTO')").arg(k.pkemp);
        for (int ordem : k.ordens)
            dados << QStringLiteral("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (%1, %2, 1)")
                         .arg(ordem)
                         .arg(k.pkemp);
    }
    for (const QString& sql : dados) c.execute(sql);

    Tdm_Anexo_anuais_III d;
    // Points the data module at this database instead of the suite's.
    d.SetConexao(&c);
    // Unlike preparaDadosPlanilha, this call takes the start date first.
    const QList<QVariantList> linhas = d.GERAR_PLANILHA(QDate(2021, 1, 1), QDate(2021, 12, 31));
    marovia::db::Query pelaLista(&c);
    // The reference lookup takes the first sub-order's order as stored, with no ORDER BY, which is
    // the behaviour the sheet is compared against.
    pelaLista.setSql(
        QStringLiteral("SELECT FIRST 1 O.PRODU FROM ORDPAG O WHERE O.ORDPG IN "
                       "(SELECT FIRST 1 S.ORDPG FROM SUBORD S WHERE S.PKEMP = :PKEMP)"));
    // One payment per commitment, so one row per case.
    ASSERT_EQ(linhas.size(), int(std::size(casos)));
    for (int i = 0; i < linhas.size(); ++i) {
        const Caso& k = casos[i];
        SCOPED_TRACE(k.pkemp);
        // Rows come in the cases' order.
        EXPECT_EQ(linhas[i][0].toString(), QString::number(k.pkemp));
        EXPECT_EQ(linhas[i][10].toString(), QString::fromLatin1(k.historico));
        pelaLista.setParam(QStringLiteral("PKEMP"), k.pkemp);
        pelaLista.open();
        // An empty lookup must give an empty history.
        EXPECT_EQ(linhas[i][10].toString(), pelaLista.eof() ? QString() : pelaLista.text(QStringLiteral("PRODU")));
        pelaLista.close();
    }
}

}  // namespace

namespace {

// One real save: the workbook LibreOffice writes reads back with the
// headings and the entries as text.
TEST_F(Anuais, RevenueSheetSavedByLibreOffice) {
    // Starts a real headless office, so this test needs one installed.
    auto lo = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
    // A folder whose name has a space and an accented letter, to save through such a path.
    QDir(pasta_.path()).mkpath(QStringLiteral("Relação anual"));
    const QString caminho = pasta_.filePath(QStringLiteral("Relação anual/receita.xls"));
    {
        TFRMANEXO_ANUAIS_II f;
        Prepara(f);
        // Each engine the form requests borrows the running office instead of starting another.
        f.engineFactory = [&lo] { return std::make_unique<BorrowedEngine>(*lo); };
        f.edCaminho->setText(caminho);
        marovia::test::MessageRecorder mensagens;
        ASSERT_TRUE(f.GerarPlanilha()) << mensagens.texts().join('|').toStdString();
    }
    ASSERT_TRUE(QFileInfo::exists(caminho));
    // The saved file is opened again from disk to check what the office actually wrote.
    auto wb = lo->open(caminho);
    EXPECT_EQ(wb->cell(1, 1).value.toString(), QStringLiteral("CODIGO_RECEITA"));
    EXPECT_EQ(wb->cell(1, 15).value.toString(), QStringLiteral("ENTIDADE"));
    QStringList valores;
    // Rows 2 to 7 hold the six entries, since the large test's rows were deleted.
    for (int r = 2; r <= 7; ++r) valores << wb->cell(r, 6).value.toString();
    EXPECT_TRUE(valores.contains(QStringLiteral("1.000,00"))) << valores.join('|').toStdString();
    // The entity column reads back as a number cell.
    EXPECT_EQ(wb->cell(2, 15).kind, marovia::sheet::CellKind::Number);
    // Row 8 is empty, so nothing follows the six entries.
    EXPECT_EQ(wb->cell(8, 1).kind, marovia::sheet::CellKind::Empty);
    wb->close();
}

}  // namespace
