#include "registers/UAcerto.h"

#include "app/BaseDados.h"
#include "app/UFundo.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"
#include "registers/UCosulta.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using marovia::dataset::ClientDataSet;

std::function<int(QDialog*)> TfrmAcerto::mostraConsulta = [](QDialog* d) { return MostraModalComFundo(d); };

namespace {

// One adjustment: where it sits, what it asks, how it finds and moves the
// row, and how its search dialog looks for a key. Text keys are compared as
// text when they are looked up and when they are written, fichas as whole
// numbers, so that the row found is the row written.
struct Definicao {
    int aba;
    const char* grupo;
    const char* rotulo;
    bool numerica;
    QString existe;
    QString atualiza;
    const char* vazia;
    const char* naoEncontrada;
    const char* tituloConsulta;
    QString filtro;
    QString campo;
    const char* coluna;
};

const Definicao& definicao(int ajuste) {
    static const Definicao definicoes[] = {
        {0, " Acerto de Cadastro de Programas (Orçamento) ", "Informe o Programa:", false,
         QStringLiteral(R"sql(SELECT A.PROGRAMA, A.NOME FROM TABPROGRAMA A WHERE A.PROGRAMA = :CHAVE)sql"),
         QStringLiteral(R"sql(UPDATE TABPROGRAMA SET DT_INSERIR = :DATA WHERE PROGRAMA = :CHAVE)sql"),
         "Digite um Programa Antes de Executar ...", "Programa Não Encontrada, Verifique a Existencia dessa Conta",
         "Consulta - PROGRAMA",
         QStringLiteral(
             R"sql(SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS, DT_INSERIR  FROM TABPROGRAMA A  LEFT JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA )sql"),
         QStringLiteral(" where UPPER(A.PROGRAMA) LIKE "), "PROGRAMA"},
        {0, " Acerto de Cadastro de Ação (Orçamento)", "Informe a Ação:", false,
         QStringLiteral(R"sql(SELECT * FROM TABPROJATIV WHERE PROJATIV = :CHAVE)sql"),
         QStringLiteral(R"sql(UPDATE TABPROJATIV SET DT_INSERIR = :DATA WHERE PROJATIV = :CHAVE)sql"),
         "Digite uma Ação Antes de Executar ...", "Ação Não Encontrada, Verifique a Existencia dessa Conta",
         "Consulta - PROJATIV",
         QStringLiteral(
             R"sql(SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, DT_INSERIR FROM TABPROJATIV )sql"),
         QStringLiteral(" where UPPER(PROJATIV) LIKE "), "PROJATIV"},
        {0, " Acerto de Cadastro de Unidades Orçamentárias (Orçamento)", "Informe a Unidade:", false,
         QStringLiteral(R"sql(SELECT * FROM TABUNIDADE WHERE CODLO = :CHAVE)sql"),
         QStringLiteral(R"sql(UPDATE TABUNIDADE SET DT_INSERIR = :DATA WHERE CODLO = :CHAVE)sql"),
         "Digite uma Unidade Antes de Executar ...", "Ação Não Encontrada, Verifique a Existencia dessa Conta",
         "Consulta - CODLO",
         QStringLiteral(
             R"sql(SELECT DISTINCT TABUNIDADE.CODLO AS CODLO, TABUNIDADE.NOME, TABUNIDADE.DT_INSERIR FROM TABUNIDADE LEFT JOIN DESORC ON DESORC.CODLO = TABUNIDADE.CODLO)sql"),
         QStringLiteral(" where UPPER(TABUNIDADE.CODLO) LIKE "), "CODLO"},
        {0, " Acerto de Dotação (Orçamento)", "Informe a Ficha:", true,
         QStringLiteral(
             R"sql(SELECT DISTINCT DESDIS.FICHA, DESDIS.CATEC, DESDIS.DT_INSERIR FROM DESDIS  WHERE DESDIS.FICHA = :CHAVE)sql"),
         QStringLiteral(R"sql(UPDATE DESDIS SET DT_INSERIR = :DATA WHERE FICHA = :CHAVE)sql"),
         "Digite uma Ficha Antes de Executar ...", "Ficha Não Encontrada, Verifique a Existencia dessa Ficha",
         "Consulta - CATEC",
         QStringLiteral(
             R"sql(SELECT DISTINCT DESDIS.FICHA, DESDIS.CATEC, DESDIS.DT_INSERIR FROM DESDIS where  (DESDIS.EXTRA = 'N') )sql"),
         QStringLiteral(" AND UPPER(DESDIS.CATEC) LIKE "), "FICHA"},
        {1, " Acerto de Vinculos de Aplicação (Fonte de Recurso)", "Informe o Vinculo:", false,
         QStringLiteral(
             R"sql(SELECT V.VINCODIGO AS CODIGO, V.VINCODIGONOME AS DESCRICAO, V.DT_INSERIR FROM VINCODIGO V WHERE V.VINCODIGO = :CHAVE)sql"),
         QStringLiteral(R"sql(UPDATE VINCODIGO SET DT_INSERIR = :DATA WHERE VINCODIGO = :CHAVE)sql"),
         "Digite uma Ficha Antes de Executar ...", "Vinculo Não Encontrada, Verifique a Existencia dessa Ficha",
         "Consulta - VINCULO",
         QStringLiteral(
             R"sql(SELECT V.VINCODIGO AS CODIGO, V.VINCODIGONOME AS DESCRICAO, V.DT_INSERIR FROM VINCODIGO V )sql"),
         QStringLiteral(" where UPPER(V.VINCODIGONOME) LIKE "), "CODIGO"},
        {2, " Acerto Relacionamento da Receita ", "Informe a Ficha:", true,
         QStringLiteral(
             R"sql(SELECT DISTINCT RECDIS.FICHA, RECDIS.CODRE, RECDIS.DT_INSERIR FROM RECDIS  WHERE RECDIS.FICHA = :CHAVE)sql"),
         QStringLiteral(R"sql(UPDATE RECDIS SET DT_INSERIR = :DATA WHERE FICHA = :CHAVE)sql"),
         "Digite uma Ficha Antes de Executar ...", "Ficha Não Encontrada, Verifique a Existencia dessa Ficha",
         "Consulta - CATEC",
         QStringLiteral(R"sql(SELECT DISTINCT RECDIS.FICHA, RECDIS.CODRE, RECDIS.DT_INSERIR FROM RECDIS )sql"),
         QStringLiteral(" where UPPER(RECDIS.CODRE) LIKE "), "FICHA"},
    };
    return definicoes[ajuste];
}

void aviso(QWidget* dono, const QString& texto) {
    marovia::ui::messageBox(texto, QStringLiteral("ATENÇÃO"), marovia::ui::MB_OK | marovia::ui::MB_ICONINFORMATION,
                            dono);
}

// The first day of a reference month written "MM.YYYY"; null otherwise.
QDate primeiroDia(const QString& referencia) {
    static const QRegularExpression formato(QStringLiteral("^(0[1-9]|1[0-2])\\.(\\d{4})$"));
    const QRegularExpressionMatch m = formato.match(referencia.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
}

}  // namespace

TfrmAcerto::TfrmAcerto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAcerto"));
    setWindowTitle(QStringLiteral("Acerta Informações Gerais para Importação"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QVBoxLayout* abas[3];
    const char* titulos[] = {"   ORÇAMENTO   ", "   VINCULOS   ", "   RECEITAS   "};
    for (int i = 0; i < 3; ++i) {
        auto* aba = new QWidget;
        abas[i] = new QVBoxLayout(aba);
        PageControl1->addTab(aba, QString::fromUtf8(titulos[i]));
    }
    for (int a = 0; a < QuantidadeAjustes; ++a) {
        const Definicao& d = definicao(a);
        auto* grupo = new QGroupBox(QString::fromUtf8(d.grupo));
        auto* linha = new QHBoxLayout(grupo);
        linha->addWidget(new QLabel(QString::fromUtf8(d.rotulo), grupo));
        chave[a] = new QLineEdit(grupo);
        chave[a]->setObjectName(QStringLiteral("Edit%1").arg(a + 1));
        linha->addWidget(chave[a]);
        pesquisa[a] = new QPushButton(QStringLiteral("..."), grupo);
        pesquisa[a]->setAutoDefault(false);
        linha->addWidget(pesquisa[a]);
        linha->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), grupo));
        referencia[a] = new QComboBox(grupo);
        referencia[a]->setEditable(true);
        linha->addWidget(referencia[a]);
        executa[a] = new QPushButton(QStringLiteral("Executar"), grupo);
        executa[a]->setAutoDefault(false);
        linha->addWidget(executa[a]);
        abas[d.aba]->addWidget(grupo);
        const auto ajuste = Ajuste(a);
        marovia::ui::connectGuarded(executa[a], &QPushButton::clicked, this, [this, ajuste] { executaAjuste(ajuste); });
        marovia::ui::connectGuarded(pesquisa[a], &QPushButton::clicked, this,
                                    [this, ajuste] { pesquisaChave(ajuste); });
    }
    for (QVBoxLayout* aba : abas) aba->addStretch();
    layout->addWidget(PageControl1, 1);
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    btncancelar->setAutoDefault(false);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);
    resize(900, 420);
}

void TfrmAcerto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAcerto::FormShow() {
    const QStringList meses = MesesDoAno();
    for (QComboBox* cb : referencia) {
        cb->clear();
        cb->addItems(meses);
        cb->setCurrentIndex(-1);
        cb->setEditText(QString());
    }
}

void TfrmAcerto::executaAjuste(Ajuste ajuste) {
    const Definicao& d = definicao(ajuste);
    QComboBox* mes = referencia[ajuste];
    QLineEdit* edit = chave[ajuste];
    if (mes->currentText().isEmpty()) {
        marovia::ui::showMessage(QStringLiteral("Selecione um Referência Antes de Executar ..."));
        mes->setFocus();
        return;
    }
    if (edit->text().isEmpty()) {
        marovia::ui::showMessage(QString::fromUtf8(d.vazia));
        edit->setFocus();
        return;
    }
    const QString falha = QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada");
    // The month goes in as a date and the key as typed (a ficha as a whole
    // number): a text that is neither is refused as the database would.
    const QDate data = primeiroDia(mes->currentText());
    QVariant valorChave = edit->text();
    if (d.numerica) {
        bool ok = false;
        const qlonglong ficha = edit->text().trimmed().toLongLong(&ok);
        valorChave = ok ? QVariant(ficha) : QVariant();
    }
    if (!data.isValid() || !valorChave.isValid()) {
        aviso(this, falha);
        return;
    }
    try {
        marovia::db::Query q(dm->Conexao);
        q.setSql(d.existe);
        q.setParam(QStringLiteral("CHAVE"), valorChave);
        q.open();
        const bool existe = !q.eof();
        q.close();
        qint64 escritas = 0;
        if (existe) {
            q.setSql(d.atualiza);
            q.setParam(QStringLiteral("DATA"), data);
            q.setParam(QStringLiteral("CHAVE"), valorChave);
            escritas = q.execSql();
        }
        aviso(this,
              escritas > 0 ? QStringLiteral("Operação Efetuada Com Sucesso!") : QString::fromUtf8(d.naoEncontrada));
    } catch (const marovia::Error&) {
        aviso(this, falha);
    }
}

void TfrmAcerto::pesquisaChave(Ajuste ajuste) {
    const Definicao& d = definicao(ajuste);
    auto consulta = std::make_unique<TfrmCosulta>(this);
    consulta->setWindowTitle(QString::fromUtf8(d.tituloConsulta));
    consulta->filtro = d.filtro;
    consulta->campo = d.campo;
    if (mostraConsulta(consulta.get()) == mrOk && consulta->cds->active() && !consulta->cds->isEmpty())
        chave[ajuste]->setText(consulta->cds->fieldByName(QString::fromLatin1(d.coluna)).asString());
    chave[ajuste]->setFocus();
}
