// The check before a LICON run: its lines, in their order, and the filter it
// leaves for the run.

#include "LiconFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace licon_test;

namespace {

// Each test gets a fresh module, output folder and message recorder, while one installation serves
// the whole suite.
class LiconCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation_ = new LiconInstallation; }
    static void TearDownTestSuite() {
        delete installation_;
        installation_ = nullptr;
    }
    // The templates are copied back before every test, so the two that the second test deletes are
    // present again for whichever test runs next; no engine of either kind is passed.
    void SetUp() override { installTemplates(installation_->templates(), nullptr, nullptr); }

    static LiconInstallation* installation_;
    TdmLicon module_;
    // The temporary folder exists for the test's lifetime, so its path serves as the valid folder
    // and a name inside it as the missing one.
    QTemporaryDir out_;
    marovia::test::MessageRecorder messages_;
};
LiconInstallation* LiconCheck::installation_ = nullptr;

TEST_F(LiconCheck, LinesForEachBadInput) {
    const QString ok = out_.path();
    const QString missing = out_.filePath(QStringLiteral("nao-existe"));
    const QString entidade = QStringLiteral("Entidade Contábil não Informada.");
    const QString grupo = QStringLiteral("Grupo de Entidade Contábil não Informado.");
    const QString semMembros = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!");
    const QString pasta = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");
    const QString data = QStringLiteral("Data Inválida!");
    struct Case {
        const char* name;
        QString empresa, grupo;
        int modo;
        QString dir, dtFim;
        QStringList lines;
        QString filter;
    };
    // Every refusal is a line followed by an empty one. The filter is empty when the entity or
    // group check fails but is kept when only the folder or date fails. An entity carrying a quote
    // is refused as unknown and never reaches the filter text. With all three inputs wrong, the
    // lines come as entity, folder, date.
    const Case cases[] = {
        {"entity", "1", "", 0, ok, "31/01/2021", {}, " AND TABEMPRESA.EMPRESA = '1' "},
        {"group", "", "7", 1, ok, "31/01/2021", {}, " AND (TABEMPRESA.EMPRESA=1)"},
        {"empty entity", "", "", 0, ok, "31/01/2021", {entidade, ""}, ""},
        {"unknown entity", "9", "", 0, ok, "31/01/2021", {entidade, ""}, ""},
        {"hostile entity", "1' OR '1'='1", "", 0, ok, "31/01/2021", {entidade, ""}, ""},
        {"empty group", "1", "", 1, ok, "31/01/2021", {grupo, ""}, ""},
        {"group without members", "1", "8", 1, ok, "31/01/2021", {semMembros, ""}, ""},
        {"missing folder", "1", "", 0, missing, "31/01/2021", {pasta, ""}, " AND TABEMPRESA.EMPRESA = '1' "},
        {"empty folder", "1", "", 0, "", "31/01/2021", {pasta, ""}, " AND TABEMPRESA.EMPRESA = '1' "},
        {"blank date", "1", "", 0, ok, "  /  /    ", {data, ""}, " AND TABEMPRESA.EMPRESA = '1' "},
        {"impossible date", "1", "", 0, ok, "31/02/2021", {data, ""}, " AND TABEMPRESA.EMPRESA = '1' "},
        {"all at once", "", "", 0, missing, "", {entidade, "", pasta, "", data, ""}, ""},
    };
    for (const Case& c : cases) {
        messages_.clear();
        // A stale filter is planted before each call, so every case proves that TEM_ERRO replaces
        // or clears it.
        module_.FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '2' ");  // a previous check's
        const bool erro = module_.TEM_ERRO(c.dtFim, c.empresa, c.grupo, c.modo, c.dir);
        // The result is true exactly when at least one line was listed.
        EXPECT_EQ(erro, !c.lines.isEmpty()) << c.name;
        EXPECT_EQ(*module_.mErroLista, c.lines) << c.name;
        EXPECT_EQ(module_.FILTRO_EMPRESA, c.filter) << c.name << ": no earlier filter stays in force";
        // Only the group-without-members refusal is also shown as a message; the others stay in
        // the list alone.
        EXPECT_EQ(messages_.texts(), c.lines.value(0) == semMembros ? QStringList{semMembros} : QStringList{})
            << c.name;
    }
}

// Each missing template adds its error line, the solution line and an empty line, in template
// order and after the input's own lines.
TEST_F(LiconCheck, MissingTemplatesGiveThreeLinesEachAfterTheInputLines) {
    const QString folder = installation_->templates();
    const QStringList names = TdmLicon::templateNames();
    QFile::remove(folder + names[1]);
    QFile::remove(folder + names[4]);
    // The entity is left empty so that one input line comes before the template lines, while the
    // date and folder pass.
    ASSERT_TRUE(module_.TEM_ERRO(QStringLiteral("31/01/2021"), QString(), QString(), 0, out_.path()));
    const QString solucao = QStringLiteral("SOLUÇÃO: Atualize os Arquivos Auxiliares(AUXTD).");
    EXPECT_EQ(*module_.mErroLista, (QStringList{QStringLiteral("Entidade Contábil não Informada."), QString(),
                                                QStringLiteral("ERRO: Planilha Ecel [ ") + names[1] +
                                                    QStringLiteral(" ] não encontrada no diretório: ") + folder + u'.',
                                                solucao, QString(),
                                                QStringLiteral("ERRO: Planilha Ecel [ ") + names[4] +
                                                    QStringLiteral(" ] não encontrada no diretório: ") + folder + u'.',
                                                solucao, QString()}));
}

}  // namespace
