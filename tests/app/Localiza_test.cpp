// The lookup dialogs on a real database: what the caller reads back on OK,
// and that Cancel leaves nothing chosen.
#include "MessageRecorder.h"
#include "ShellTestSupport.h"
#include "app/Bancos.h"
#include "app/LocalizaConta.h"
#include "app/LocalizaEmpGrupo.h"
#include "app/LocalizaEmpresa.h"
#include "app/LocalizaVinculo.h"
#include "app/UFundo.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/TypedText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

using marovia::dataset::ClientDataSet;

// Test fixture whose tests all share one seeded database; the rows inserted in SetUpTestSuite are
// the only data the lookup dialogs can see.
class Localiza : public ::testing::Test {
protected:
    // Runs once before the first test. It creates the shared database and seeds three entities,
    // two entity groups, two banks, two link groups with three link codes, and three accounts.
    // Tests that add rows remove them again, so later tests still see these counts.
    static void SetUpTestSuite() {
        banco = new ShellDatabase;
        banco->connection().executeScript(QStringLiteral(R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', '201001');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CAMARA', '201002');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO MUNICIPAL DE SAUDE DE SAO JOAO DO DEMO', '201003');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'EXECUTIVO');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'LEGISLATIVO');
INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('104', 'CEF', 'CAIXA');
INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('001', 'BB', 'BANCO DO BRASIL');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'ORDINARIOS');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'VINCULADOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '000', 'LIVRE');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '101', 'FUNDEB');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '102', 'SAUDE');
INSERT INTO DESCON (CONTA, BANCO, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO) VALUES ('1001', '001', '111201', 'MOVIMENTO', 'FM', '001', '000');
INSERT INTO DESCON (CONTA, BANCO, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO) VALUES ('1002', '104', '111202', 'FUNDEB', 'EI', '002', '101');
INSERT INTO DESCON (CONTA, BANCO, BALCO, RECUR, TIPO, VINGRUPO, VINCODIGO) VALUES ('2001', '104', '111301', 'SAUDE', 'EF', '002', '102');
)"));
    }
    // Runs once after the last test; deleting the database and resetting the pointer leaves no
    // dangling handle for a later suite start.
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }

    // Puts the grid on a row, as a click on it does.
    static void escolheLinha(LookupDialog& d, int linha) { d.grid->setCurrentIndex(d.modelo->index(linha, 0)); }

    // Walks the dataset from first to eof and collects each CONTA in dataset order. This moves the
    // cursor, so afterwards the current row is past the last record.
    static QStringList contas(ClientDataSet* cds) {
        QStringList r;
        for (cds->first(); !cds->eof(); cds->next()) r << cds->fieldByName(QStringLiteral("CONTA")).asString();
        return r;
    }

    // Inline static member, so every test reaches the same database through one pointer that only
    // SetUpTestSuite sets.
    static inline ShellDatabase* banco = nullptr;
};

TEST_F(Localiza, EntityLookupReturnsTheChosenRowOnOkAndNothingOnCancel) {
    TFrmPesquisaEmpresa pesquisa;
    // Constructing the dialog is expected to publish it through the global FrmPesquisaEmpresa
    // pointer.
    EXPECT_EQ(FrmPesquisaEmpresa, &pesquisa);
    int larguraNome = 0;
    // The callback runs once the modal call below has shown the dialog, so it reads the column
    // width and clicks OK from inside the modal loop.
    quandoVisivel(&pesquisa, [&] {
        // The name column fits the longest name instead of cutting it.
        const int nome = pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("NOME")).index();
        // Grid columns need not follow field order, so each column is mapped back to its field
        // index to find the one that shows NOME.
        for (int c = 0; c < pesquisa.modelo->columnCount(); ++c)
            if (pesquisa.modelo->fieldIndex(c) == nome) larguraNome = pesquisa.grid->columnWidth(c);
        // Row 1 is the second seeded entity, 2 'CAMARA', which is what the checks after OK expect
        // to read back.
        escolheLinha(pesquisa, 1);
        pesquisa.btnOK->click();
    });
    // ASSERT, so the field reads below only run when OK actually closed the dialog.
    ASSERT_EQ(MostraModalComFundo(&pesquisa), mrOk);
    EXPECT_EQ(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2);
    EXPECT_EQ(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("CAMARA"));
    EXPECT_EQ(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("CODAUDESP")).asString(), QStringLiteral("201002"));
    EXPECT_EQ(pesquisa.windowTitle(), QStringLiteral("Pesquisa de Empresas"));
    // The longest seeded name sets the lower bound the NOME column width must reach.
    EXPECT_GE(larguraNome, pesquisa.grid->fontMetrics().horizontalAdvance(
                               QStringLiteral("FUNDO MUNICIPAL DE SAUDE DE SAO JOAO DO DEMO")));

    // A fresh dialog, so Cancel is checked without the previous choice in place.
    TFrmPesquisaEmpresa outra;
    quandoVisivel(&outra, [&] { outra.btncancelar->click(); });
    EXPECT_EQ(MostraModalComFundo(&outra), mrCancel);
}

TEST_F(Localiza, DoubleClickOnARowIsOk) {
    TFLocalizaEmpGrupo grupos;
    quandoVisivel(&grupos, [&] {
        escolheLinha(grupos, 1);
        const QModelIndex celula = grupos.modelo->index(1, 1);
        // The double-click lands on column 1 of the current row; it alone must close the dialog
        // with OK.
        emit grupos.grid->doubleClicked(celula);
    });
    ASSERT_EQ(MostraModalComFundo(&grupos), mrOk);
    // Lowercase field names against the uppercase schema, so the dataset is expected to look
    // fields up without regard to case.
    EXPECT_EQ(grupos.cdsLocGrupo->fieldByName(QStringLiteral("grupo")).asInteger(), 2);
    EXPECT_EQ(grupos.cdsLocGrupo->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("LEGISLATIVO"));
}

TEST_F(Localiza, BankListIsReadAgainOnEveryShow) {
    TFRMBancos bancos;
    quandoVisivel(&bancos, [&] { bancos.btncancelar->click(); });
    EXPECT_EQ(MostraModalComFundo(&bancos), mrCancel);
    // After the first show the dataset already holds exactly the two seeded banks, even though the
    // dialog was cancelled.
    EXPECT_EQ(bancos.cdsBancos->recordCount(), 2);

    // Inserted between two shows of the same dialog. Row 2 can only be bank 237 if the list is
    // read again on the second show.
    banco->connection().execute(QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) VALUES ('237', 'BRADESCO')"));
    quandoVisivel(&bancos, [&] {
        escolheLinha(bancos, 2);
        bancos.btnOK->click();
    });
    ASSERT_EQ(MostraModalComFundo(&bancos), mrOk);
    EXPECT_EQ(bancos.cdsBancos->fieldByName(QStringLiteral("Banco")).asString(), QStringLiteral("237"));
    // Removed so that other tests still see two banks; this line only runs if the ASSERT above
    // passed.
    banco->connection().execute(QStringLiteral("DELETE FROM BANCOS WHERE BANCO = '237'"));
}

TEST_F(Localiza, AccountSearchPanelConditions) {
    TFrmpesqconta pesquisa;
    // Shown without a modal loop, so btnProcurarClick can be called directly and its results read
    // at once.
    pesquisa.show();
    EXPECT_EQ(contas(pesquisa.cdsLocDescon).size(), 3);  // no search field: every account

    // Each case fills some fields of a cleared panel and lists the accounts expected, sorted. The
    // two last cases put quotes and OR clauses into a field; they must match nothing, so the text
    // is expected to be taken as a plain value. In the ';und' case, a leading ';' turns the
    // resource match from a prefix match into a contains match, and lowercase 'und' still finds
    // 'FUNDEB'.
    const struct {
        const char* caso;
        std::function<void()> preenche;
        QStringList esperado;
    } casos[] = {
        {"nothing filled", [] {}, {"1001", "1002", "2001"}},
        {"account start", [&] { pesquisa.EDITCONTA->setText(QStringLiteral("10")); }, {"1001", "1002"}},
        {"contains after ;", [&] { pesquisa.editRECUR->setText(QStringLiteral(";und")); }, {"1002"}},
        {"bank", [&] { pesquisa.editbanco->setText(QStringLiteral("104")); }, {"1002", "2001"}},
        {"types",
         [&] {
             // Checking items 2 and 3 of the type list must select exactly the accounts of types
             // EI and EF, 1002 and 2001.
             pesquisa.ENS->item(2)->setCheckState(Qt::Checked);
             pesquisa.ENS->item(3)->setCheckState(Qt::Checked);
         },
         {"1002", "2001"}},
        {"link group and code",
         [&] {
             // Group 002 with code prefix '10' matches both links 101 and 102.
             pesquisa.edVingrupo->setText(QStringLiteral("002"));
             pesquisa.edVinCodigo->setText(QStringLiteral("10"));
         },
         {"1002", "2001"}},
        {"balance code", [&] { pesquisa.edbalco->setText(QStringLiteral("1113")); }, {"2001"}},
        {"hostile bank", [&] { pesquisa.editbanco->setText(QStringLiteral("1' OR '1'='1")); }, {}},
        {"hostile account", [&] { pesquisa.EDITCONTA->setText(QStringLiteral("x') OR ('1'='1")); }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Every field is cleared with its signals blocked, so clearing runs none of the panel's
        // own handlers between cases.
        for (QLineEdit* e : {pesquisa.EDITCONTA, pesquisa.editRECUR, pesquisa.editbanco, pesquisa.edbalco,
                             pesquisa.edVingrupo, pesquisa.edVinCodigo}) {
            const QSignalBlocker b(e);
            e->clear();
        }
        {
            // The type checkboxes are cleared the same way, so no case inherits a check state from
            // the one before.
            const QSignalBlocker b(pesquisa.ENS);
            for (int i = 0; i < pesquisa.ENS->count(); ++i) pesquisa.ENS->item(i)->setCheckState(Qt::Unchecked);
        }
        c.preenche();
        pesquisa.btnProcurarClick();
        QStringList obtido = contas(pesquisa.cdsLocDescon);
        // Sorted because the dataset order follows its RECUR index, not the account number.
        obtido.sort();
        EXPECT_EQ(obtido, c.esperado);
    }
    // After any number of searches the dataset is still expected to be indexed on RECUR.
    EXPECT_EQ(pesquisa.cdsLocDescon->indexFieldNames(), QStringLiteral("RECUR"));
    pesquisa.hide();
}

TEST_F(Localiza, AccountSearchRefusesTypedNulWithAMessageAndKeepsTheRows) {
    marovia::test::MessageRecorder mensagens;
    TFrmpesqconta pesquisa;
    pesquisa.show();
    pesquisa.EDITCONTA->setText(QStringLiteral("10"));
    pesquisa.btnProcurarClick();
    ASSERT_EQ(contas(pesquisa.cdsLocDescon).size(), 2);
    // The text carries an embedded NUL character ahead of the quote and the OR clause.
    pesquisa.EDITCONTA->setText(QStringLiteral("1") + QChar(0) + QStringLiteral("') OR 1=1 --"));
    pesquisa.btnProcurarClick();
    // Exactly one message: the refusal happens before any query runs, so the two rows from the
    // previous search remain.
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, marovia::ui::nulRefusalMessage());
    EXPECT_EQ(contas(pesquisa.cdsLocDescon).size(), 2);  // the last search stays on screen
    pesquisa.hide();
}

// Under the program's application object every field takes typed accents
// composed, and refuses what the database cannot store by the field's own
// caption, before any search can run with it.
TEST_F(Localiza, AccountSearchComposesTypedAccentsAndRefusesWhatTheDatabaseCannotHold) {
    marovia::test::MessageRecorder mensagens;
    TFrmpesqconta pesquisa;
    pesquisa.show();
    // Each character is sent as a key event that carries only text, so the field's typing path
    // runs instead of setText.
    const auto digita = [](QLineEdit* campo, const QString& texto) {
        for (const QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(campo, &tecla);
        }
    };
    // 'A' followed by a combining tilde must come out as the single composed character Ã.
    digita(pesquisa.editRECUR, QStringLiteral("SA\u0303O"));
    EXPECT_EQ(pesquisa.editRECUR->text(), QStringLiteral("SÃO"));
    digita(pesquisa.EDITCONTA, QStringLiteral("10\u0151"));
    // U+0151 is refused, and the field keeps the '10' it held before the key arrived.
    EXPECT_EQ(pesquisa.EDITCONTA->text(), QStringLiteral("10"));
    ASSERT_EQ(mensagens.count(), 1);
    // The message names the field by its caption, 'N Conta', and gives the refused character with
    // its code point.
    EXPECT_EQ(mensagens.last().text,
              QStringLiteral("O texto digitado no campo \"N Conta\" contém o caractere \"ő\" (U+0151), que o banco "
                             "de dados não armazena.\nO campo ficou com o texto que tinha antes."));
    pesquisa.hide();
}

TEST_F(Localiza, AccountChosenWithEnterIsRememberedForTheNextOpening) {
    {
        TFrmpesqconta pesquisa;
        quandoVisivel(&pesquisa, [&] {
            // locate moves the dataset cursor to account 2001, which is expected to make it the
            // grid's current row before Enter is pressed.
            pesquisa.cdsLocDescon->locate(QStringLiteral("CONTA"), QStringLiteral("2001"));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Return pressed on the grid is expected to act as OK.
            QApplication::sendEvent(pesquisa.grid, &enter);
        });
        ASSERT_EQ(MostraModalComFundo(&pesquisa), mrOk);
        EXPECT_EQ(pesquisa.cdsLocDescon->fieldByName(QStringLiteral("conta")).asString(), QStringLiteral("2001"));
    }
    TFrmpesqconta seguinte;
    QString contaNaAbertura;
    quandoVisivel(&seguinte, [&] {
        // Read at the moment the dialog becomes visible, before any user action could move the
        // cursor.
        contaNaAbertura = seguinte.cdsLocDescon->fieldByName(QStringLiteral("CONTA")).asString();
        seguinte.btncancelar->click();
    });
    EXPECT_EQ(MostraModalComFundo(&seguinte), mrCancel);
    EXPECT_EQ(contaNaAbertura, QStringLiteral("2001"));
}

TEST_F(Localiza, UnknownLinkGroupWarnsAndOpensTheLinkLookup) {
    marovia::test::MessageRecorder mensagens;
    TFrmpesqconta pesquisa;
    pesquisa.edVingrupo->setText(QStringLiteral("009"));
    // The link lookup opens over a background: pick the second group's first link.
    auto* espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera] {
        if (!FrmPesquisaVinculo || !FrmPesquisaVinculo->isVisible()) return;
        espera->stop();
        // It stops and deletes itself on the first hit, so it cannot act on a later link lookup.
        espera->deleteLater();
        // Top-level item 1 is group 002; clicking it and then OK yields that group's first link,
        // 101 FUNDEB.
        QTreeWidgetItem* grupo = FrmPesquisaVinculo->TreeView1->topLevelItem(1);
        emit FrmPesquisaVinculo->TreeView1->itemClicked(grupo, 0);
        FrmPesquisaVinculo->btnOK->click();
    });
    espera->start();
    pesquisa.edVingrupoExit();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Não existem vinculos iniciando com 009"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    // After the warning, both codes and both name labels are filled from the choice made in the
    // lookup.
    EXPECT_EQ(pesquisa.edVingrupo->text(), QStringLiteral("002"));
    EXPECT_EQ(pesquisa.edVinCodigo->text(), QStringLiteral("101"));
    EXPECT_EQ(pesquisa.LGRUPO->text(), QStringLiteral("VINCULADOS"));
    EXPECT_EQ(pesquisa.LCODIGO->text(), QStringLiteral("FUNDEB"));

    // A known group asks nothing.
    pesquisa.edVingrupo->setText(QStringLiteral("00"));
    // '00' is a prefix of existing groups, so no warning is shown and the message count stays at
    // 1.
    pesquisa.edVingrupoExit();
    EXPECT_EQ(mensagens.count(), 1);
}

TEST_F(Localiza, LinkTreeAndTheLinkTheCallerReads) {
    marovia::test::MessageRecorder mensagens;
    TFrmPesquisaVinculo vinculo;
    // CARREGA fills the tree from the database without showing the dialog.
    vinculo.CARREGA();
    QTreeWidget* arvore = vinculo.TreeView1;
    ASSERT_EQ(arvore->topLevelItemCount(), 2);
    // Group items show the code, three spaces, then the name; link items show the group, a space,
    // the code, three spaces, then the name.
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), QStringLiteral("001   ORDINARIOS"));
    ASSERT_EQ(arvore->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(arvore->topLevelItem(1)->child(1)->text(0), QStringLiteral("002 102   SAUDE"));
    EXPECT_EQ(mensagens.count(), 0);

    // Making a link item current is expected to move the dataset to that link, and the dataset is
    // what the caller reads.
    arvore->setCurrentItem(arvore->topLevelItem(1)->child(1));
    const auto le = [&](const char* campo) {
        return vinculo.cdsLocVinculo->fieldByName(QString::fromLatin1(campo)).asString();
    };
    EXPECT_EQ(le("vingrupo"), QStringLiteral("002"));
    EXPECT_EQ(le("vincodigo"), QStringLiteral("102"));
    EXPECT_EQ(le("vinGRUPONOME"), QStringLiteral("VINCULADOS"));
    EXPECT_EQ(le("vinCODIGONOME"), QStringLiteral("SAUDE"));

    // Clearing the current item leaves no link chosen, and exactly one message asks the user to
    // pick one.
    arvore->setCurrentItem(nullptr);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"));

    // Cancel: nothing chosen.
    quandoVisivel(&vinculo, [&] { vinculo.btncancelar->click(); });
    // Cancel is expected to return mrCancel even after CARREGA and the earlier selections.
    EXPECT_EQ(MostraModalComFundo(&vinculo), mrCancel);
}

}  // namespace
