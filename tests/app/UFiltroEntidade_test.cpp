/*
 * Tests the entity filter dialog against a database seeded once per suite with three entities and
 * two groups, one of which has no members. A filter is built by choosing an item (0 consolidated,
 * 1 one entity, 2 a group), filling the edits with their signals blocked, and pressing Imprimir
 * while MostraModalComFundo runs the dialog. The call must return OK every time, while
 * FILTRO_RETORNO and any warning box are compared with the table of cases. Leaving an edit either
 * names the code in its label or opens the entity lookup.
 */
#include "app/UFiltroEntidade.h"
#include "MessageRecorder.h"
#include "ShellTestSupport.h"
#include "app/LocalizaEmpresa.h"
#include "app/UFundo.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class FiltroEntidade : public ::testing::Test {
protected:
    // One ShellDatabase serves every test in the suite. Its own connection adds the rows, so group
    // 1 holds entities 1 and 3 and group 2 holds none.
    static void SetUpTestSuite() {
        banco = new ShellDatabase;
        banco->connection().executeScript(QStringLiteral(R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'EXECUTIVO');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'VAZIO');
INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 1);
INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 3);
)"));
    }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    // Created in SetUpTestSuite and deleted in TearDownTestSuite, so the database lives exactly as
    // long as the suite.
    static inline ShellDatabase* banco = nullptr;
};

TEST_F(FiltroEntidade, ImprimirBuildsTheConditionAndAlwaysClosesWithOk) {
    const QString nenhuma = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !");
    // Each row gives the item chosen, the texts for the entity and group edits, the expected
    // FILTRO_RETORNO, and the expected warning (empty when none). Codes that are not numbers, such
    // as "1 OR 1=1" or "1) OR (1=1", must end like a missing entity or an empty group, so the
    // typed text never shows up in the condition.
    const struct {
        const char* caso;
        int item;
        const char* entidade;
        const char* grupo;
        QString filtro;
        QString mensagem;
    } casos[] = {
        {"consolidated", 0, "2", "1", QStringLiteral(" "), {}},
        {"entity", 1, "2", "", QStringLiteral(" WHERE d.EMPRESA = 2 "), {}},
        {"entity missing", 1, "", "", QString(), QStringLiteral("Empresa deve ser informada!")},
        {"entity not a code", 1, "1 OR 1=1", "", QString(), QStringLiteral("Empresa deve ser informada!")},
        {"group", 2, "", "1", QStringLiteral(" WHERE (d.EMPRESA=1 OR d.EMPRESA=3) "), {}},
        {"group empty edit", 2, "", "", QStringLiteral(" "), {}},
        {"group without members", 2, "", "2", QStringLiteral(" "), nenhuma},
        {"group not a code", 2, "", "1) OR (1=1", QStringLiteral(" "), nenhuma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        marovia::test::MessageRecorder mensagens;
        TFrmFiltroEntidade filtro;
        // TABELA_ENT is the alias written before EMPRESA, which gives the "d." in the expected
        // conditions, as in " WHERE d.EMPRESA = 2 ".
        filtro.TABELA_ENT = QStringLiteral("d");
        filtro.escolheItem(c.item);
        {
            // The texts are set with the edits' signals blocked, so nothing connected to them acts
            // before the click. Only Imprimir decides the filter.
            const QSignalBlocker a(filtro.editempresa), b(filtro.edgrupo);
            filtro.editempresa->setText(QString::fromUtf8(c.entidade));
            filtro.edgrupo->setText(QString::fromUtf8(c.grupo));
        }
        // MostraModalComFundo blocks until the dialog closes, so the click is scheduled to run
        // once the dialog is on screen.
        quandoVisivel(&filtro, [&] { filtro.btnImprimir->click(); });
        // The result is mrOk even in the cases that show a warning, as the test name requires.
        EXPECT_EQ(MostraModalComFundo(&filtro), mrOk);
        EXPECT_EQ(filtro.FILTRO_RETORNO, c.filtro);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(mensagens.count(), 0);
        } else {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, c.mensagem);
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
        }
    }
}

TEST_F(FiltroEntidade, ItemsShowTheirPanel) {
    TFrmFiltroEntidade filtro;
    EXPECT_EQ(filtro.itemEscolhido(), 0);
    filtro.escolheItem(1);
    // isVisibleTo is measured against the dialog, which is never shown here. Plain isVisible would
    // be false for both panels.
    EXPECT_TRUE(filtro.PAINELEMPRESA->isVisibleTo(&filtro));
    EXPECT_FALSE(filtro.PAINELGRUPO->isVisibleTo(&filtro));
    filtro.escolheItem(2);
    EXPECT_FALSE(filtro.PAINELEMPRESA->isVisibleTo(&filtro));
    EXPECT_TRUE(filtro.PAINELGRUPO->isVisibleTo(&filtro));
    filtro.escolheItem(0);
    EXPECT_FALSE(filtro.PAINELEMPRESA->isVisibleTo(&filtro));
    EXPECT_FALSE(filtro.PAINELGRUPO->isVisibleTo(&filtro));
}

TEST_F(FiltroEntidade, LeavingTheEntityEditNamesItOrOpensTheLookup) {
    TFrmFiltroEntidade filtro;
    filtro.editempresa->setText(QStringLiteral("2"));
    // editempresaExit is called directly, as leaving the edit would call it. Code 2 exists, so its
    // name CAMARA fills the label and no lookup opens.
    filtro.editempresaExit();
    EXPECT_EQ(filtro.LABELEMPRESA->text(), QStringLiteral("CAMARA"));

    filtro.edgrupo->setText(QStringLiteral("1"));
    // The group edit works the same way: code 1 is found and EXECUTIVO is shown.
    filtro.edgrupoExit();
    EXPECT_EQ(filtro.LBLGRUPO->text(), QStringLiteral("EXECUTIVO"));

    // Unknown code: the entity lookup opens; its choice fills edit and label.
    auto* espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera] {
        if (!FrmPesquisaEmpresa || !FrmPesquisaEmpresa->isVisible()) return;
        espera->stop();
        espera->deleteLater();
        FrmPesquisaEmpresa->grid->setCurrentIndex(FrmPesquisaEmpresa->modelo->index(2, 0));
        FrmPesquisaEmpresa->btnOK->click();
    });
    espera->start();
    filtro.editempresa->setText(QStringLiteral("9"));
    filtro.editempresaExit();
    EXPECT_EQ(filtro.editempresa->text(), QStringLiteral("3"));
    EXPECT_EQ(filtro.LABELEMPRESA->text(), QStringLiteral("FUNDO"));
    EXPECT_EQ(FrmPesquisaEmpresa, nullptr);  // freed after use

    // With the edit empty, leaving it clears the label.
    filtro.editempresa->clear();
    filtro.editempresaExit();
    EXPECT_TRUE(filtro.LABELEMPRESA->text().isEmpty());
}

}  // namespace
