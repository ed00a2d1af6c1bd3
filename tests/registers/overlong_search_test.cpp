// Searches and keys longer than the column they are compared with: a
// formatted CNPJ wrapped in %...% finds its supplier, a short key wrapped in
// %...% finds its program, and a key too long for its column gives the form's
// own "not found" answer, never a database error.

#include "RegistersFixture.h"
#include "app/UFundo.h"
#include "controls/EDateEd.h"
#include "registers/UAcertaFornecedorPI.h"
#include "registers/UAcerto.h"
#include "registers/UAgPolitico.h"
#include "registers/UCosulta.h"
#include "registers/UPesqUnidadeOrc.h"
#include "registers/URelUnidade.h"
#include "reports/uFrmExtrato.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using marovia::dataset::ClientDataSet;
using marovia::test::MessageRecorder;

namespace {

class OverlongSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        inst = new RegistersInstallation;
        inst->execute({
            QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('11.222.333/0001-81', "
                           "'01.2026', 'FORNECEDOR CNPJ')"),
            QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'PROGRAMA UM')"),
            QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('100001', 'ACAO UM')"),
            QStringLiteral("INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('001', 'BB', 'BANCO DO BRASIL')"),
            QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, RECUR) "
                           "VALUES ('100-1', 1, '001', '1234', '111201', 'MOVIMENTO')"),
            QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                           "VALUES (1, '100-1', '2026-03-10', 'SALDO', 0, 1000)"),
        });
    }
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }
    static inline RegistersInstallation* inst = nullptr;
};

// The texts of a dataset's column, in order.
QStringList coluna(ClientDataSet* cds, const QString& campo) {
    QStringList textos;
    if (!cds->active()) return textos;
    for (cds->first(); !cds->eof(); cds->next()) textos << cds->fieldByName(campo).asString().trimmed();
    return textos;
}

// The object name of the modal dialog a call opens (closed at once), or empty.
QString dialogoAberto(const std::function<void()>& acao) {
    QString nome;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            nome = w->objectName();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    acao();
    QApplication::processEvents();
    return nome;
}

QString fornecedores(const QString& texto) {
    TfrmAcertaFornecedorPI f;
    mostra(f);
    f.edCPF->setText(texto);
    f.BitAplicarClick();
    return coluna(f.cdsFOR, QStringLiteral("NOME")).join(u',');
}

QString ajuste(TfrmAcerto::Ajuste qual, const QString& texto) {
    TfrmAcerto f;
    mostra(f);
    f.referencia[qual]->setCurrentIndex(4);
    f.chave[qual]->setText(texto);
    f.executaAjuste(qual);
    return {};
}

// The re-send adjustment's search dialog over the programs: the key it fills.
QString consultaProgramas(const QString& texto) {
    const auto antes = TfrmAcerto::mostraConsulta;
    TfrmAcerto::mostraConsulta = [&](QDialog* d) {
        auto* c = static_cast<TfrmCosulta*>(d);
        c->FormShow();
        c->ED->setText(texto);
        c->spPesquisarClick();
        return c->cds->recordCount() > 0 ? mrOk : mrCancel;
    };
    TfrmAcerto f;
    f.pesquisaChave(TfrmAcerto::Programa);
    TfrmAcerto::mostraConsulta = antes;
    return f.chave[TfrmAcerto::Programa]->text();
}

QString agentes(const QString& texto) {
    TFrmAgPolitico f;
    mostra(f);
    f.rdDescricao->setChecked(true);
    f.edPesquisar->setText(texto);
    f.BitPesquisarClick();
    return coluna(f.cdsLista, QStringLiteral("NOME")).join(u',');
}

QString unidades(const QString& texto) {
    TFrmPesqUnidadeOrc f;
    f.setOpcao(0);
    f.MaskEdit1->setText(texto);
    f.BitBtn3Click();
    return coluna(f.Query1, QStringLiteral("CODLO")).join(u',');
}

QString relatorioUnidade(const QString& texto) {
    TfrmRelUnidade f;
    f.edUO->setText(texto);
    f.btnprintClick();
    return {};
}

QString extratoConta(const QString& texto) {
    TFrmextrato f;
    f.editconta->setText(texto);
    return dialogoAberto([&] { f.editcontaExit(); });
}

QString extratoBanco(const QString& texto) {
    TFrmextrato f;
    f.editbanco->setText(texto);
    f.editbancoExit();
    return {};
}

QString imprimeExtrato(bool porBanco, const QString& texto) {
    TFrmextrato f;
    f.DataInicial->setDateText(QStringLiteral("01/03/2026"));
    f.DataFinal->setDateText(QStringLiteral("31/03/2026"));
    (porBanco ? f.checkbanco : f.checkconta)->setChecked(true);
    (porBanco ? f.editbanco : f.editconta)->setText(texto);
    f.BitBtn1Click();
    return {};
}

}  // namespace

TEST_F(OverlongSearch, EachFormFindsOrSaysNotFound) {
    const QString longo = QString(90, u'9');
    const QString semMovimento = QStringLiteral("Não existe movimentação no periodo especificado!");
    struct Caso {
        const char* onde;
        QString texto;
        std::function<QString(const QString&)> faz;
        QString achado;         // what the form found or filled
        QStringList mensagens;  // what it said
    } const casos[] = {
        {"supplier reference, formatted CNPJ",
         QStringLiteral("11.222.333/0001-81"),
         fornecedores,
         QStringLiteral("FORNECEDOR CNPJ"),
         {}},
        {"supplier reference, long CPF/CNPJ", longo, fornecedores, {}, {}},
        {"re-send program key",
         QStringLiteral("00001"),
         [](const QString& t) { return ajuste(TfrmAcerto::Programa, t); },
         {},
         {QStringLiteral("Programa Não Encontrada, Verifique a Existencia dessa Conta")}},
        {"re-send action key",
         QStringLiteral("1000011"),
         [](const QString& t) { return ajuste(TfrmAcerto::Acao, t); },
         {},
         {QStringLiteral("Ação Não Encontrada, Verifique a Existencia dessa Conta")}},
        {"search dialog, program 001", QStringLiteral("001"), consultaProgramas, QStringLiteral("0001"), {}},
        {"search dialog, long program", longo, consultaProgramas, {}, {}},
        {"agent name search", longo, agentes, {}, {}},
        {"agent name search, part of the name",
         QStringLiteral("SEMENTE"),
         agentes,
         QStringLiteral("AGENTE SEMENTE"),
         {}},
        {"unit lookup by code", longo, unidades, {}, {}},
        {"unit report code",
         longo,
         relatorioUnidade,
         {},
         {QStringLiteral("Nenhuma Entidade Localizada para o Código ( ") + longo + QStringLiteral(" )")}},
        {"statement account edit", QStringLiteral("1234567890123"), extratoConta, QStringLiteral("Frmpesqconta"), {}},
        {"statement account edit, known account", QStringLiteral("100-1"), extratoConta, {}, {}},
        {"statement bank edit",
         QStringLiteral("0001"),
         extratoBanco,
         {},
         {QStringLiteral("Banco não cadastrado! Deseja cadastrar?")}},
        {"statement print, long account",
         QStringLiteral("1234567890123"),
         [](const QString& t) { return imprimeExtrato(false, t); },
         {},
         {semMovimento}},
        {"statement print, long bank",
         QStringLiteral("0001"),
         [](const QString& t) { return imprimeExtrato(true, t); },
         {},
         {semMovimento}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.onde);
        MessageRecorder mensagens{marovia::ui::Answer::No};
        QString achado;
        try {
            achado = c.faz(c.texto);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(achado, c.achado);
        EXPECT_EQ(mensagens.texts(), c.mensagens);
    }
}
