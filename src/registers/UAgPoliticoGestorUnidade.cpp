#include "registers/UAgPoliticoGestorUnidade.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "controls/EDBDate.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/DataAwareControls.h"
#include "platform/ui/SlotGuard.h"
#include "registers/UPesqAgentePublico.h"
#include "registers/UPesqUnidadeOrc.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

std::function<int(QDialog*)> TFrmAgPoliticoGestorUnidade::mostraPesquisa = [](QDialog* d) {
    return MostraModalComFundo(d);
};

namespace {

// The list shows each row with its agent (a row whose agent is gone is not
// listed) and the unit's name.
const QString kLista = QStringLiteral(R"sql(SELECT DISTINCT G.CODIGO, G.CODIGO_AG, A.CPF, A.NOME, G.UNIDADE,
  T.NOME AS NOME_UNIDADE, G.DTINI, G.DTFIM
FROM %1 G
INNER JOIN KALDO_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG
LEFT JOIN TABUNIDADE T ON T.CODLO = G.UNIDADE)sql");

const QString kAgente =
    QStringLiteral(R"sql(SELECT CODIGO, CPF, NOME FROM KALDO_AGENTEPOLITICO WHERE CODIGO = :CODIGO)sql");

// A typed code finds the units whose code begins with it; the full code of a
// unit finds that unit first (the lowest code).
const QString kUnidade = QStringLiteral(R"sql(SELECT DISTINCT CODLO, NOME FROM TABUNIDADE WHERE PODER <> 99
  AND CODLO STARTING WITH :CODLO
ORDER BY CODLO)sql");

// A label in bold: the form's titles and its warning.
QLabel* rotuloNegrito(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

const char* const kCamposLinha[] = {"CODIGO_AG", "CPF", "NOME", "UNIDADE", "NOME_UNIDADE", "DTINI", "DTFIM"};

}  // namespace

TFrmAgPoliticoGestorUnidade::TFrmAgPoliticoGestorUnidade(QWidget* parent)
    : TFrmAgPoliticoGestorUnidade(
          dm->cdsGESTOR,
          {QStringLiteral("Cadastro de Gestores por Unidade Orçamentária "),
           QStringLiteral("  Cadastro de Gestores por Unidade Orçamentária "),
           QStringLiteral("Lista de Gestores de Despesa"),
           {QStringLiteral("Atenção! não cadastre o mesmo gestor"),
            QStringLiteral("para a mesma unidade no mesmo período!")},
           QStringLiteral("Cadastrar Gestor para todas as Unidade Orçamentárias"),
           QStringLiteral("KALDO_GESTOR"),
           QStringLiteral("Deseja Realmente Excluir Toda a Lista de Gestores?"),
           QStringLiteral("Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?"),
           QStringLiteral("Gestores Cadastrados Com Sucesso!")},
          parent) {
    setObjectName(QStringLiteral("FrmAgPoliticoGestorUnidade"));
}

TFrmAgPoliticoOrdenador::TFrmAgPoliticoOrdenador(QWidget* parent)
    : TFrmAgPoliticoGestorUnidade(
          dm->cdsORDENADOR,
          {QStringLiteral("Cadastro de Ordenador de Despesa"),
           QStringLiteral("  Cadastro de Ordenadores de Despesa"),
           QStringLiteral("Lista de Ordenadores de Despesa"),
           {QStringLiteral("Atenção! não cadastre o mesmo ordenador"),
            QStringLiteral("para a mesma unidade no mesmo período!")},
           QStringLiteral("Cadastrar Ordenador para todas as Unidade Orçamentárias"),
           QStringLiteral("KALDO_ORDENADOR"),
           QStringLiteral("Deseja Realmente Excluir Toda a Lista de Ordenadores?"),
           QStringLiteral("Deseja Cadastrar o Mesmo Ordenador de Despesa para Todas a Unidades Orçamentárias?"),
           QStringLiteral("Ordenadores de Despesa Cadastrados Com Sucesso!")},
          parent) {
    setObjectName(QStringLiteral("FrmAgPoliticoOrdenador"));
}

TFrmAgPoliticoGestorUnidade::TFrmAgPoliticoGestorUnidade(ClientDataSet* registro, const Textos& textos, QWidget* parent)
    : RegisterFormBase(registro, kLista.arg(textos.tabela), parent), textos_(textos) {
    setWindowTitle(textos.caption);
    criaComponentes();
    BitExcluirTodos = new TRzBitBtn(QStringLiteral("&Excluir Todos"), this);
    BitExcluirTodos->setObjectName(QStringLiteral("BitExcluirTodos"));
    BitExcluirTodos->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(montaTopo());
    layout->addWidget(rotuloNegrito(textos.titulo, this));
    criaCampos();
    layout->addLayout(montaPainel());
    layout->addWidget(rotuloNegrito(textos.tituloLista, this));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(rodapeNavegacao());

    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBDTINI);
    setTabOrder(DBDTINI, DBDTFIM);
    setTabOrder(DBDTFIM, btnPasta);
    setTabOrder(btnPasta, btnPasta1);
    setTabOrder(btnPasta1, btnPasta2);

    ligaBotoes();
    resize(820, 600);
}

// The warning in red and the buttons that change the register.
QHBoxLayout* TFrmAgPoliticoGestorUnidade::montaTopo() {
    auto* topo = new QHBoxLayout;
    QLabel* aviso = rotuloNegrito(textos_.aviso.join(u'\n'), this);
    aviso->setStyleSheet(QStringLiteral("color: red"));
    topo->addWidget(aviso);
    topo->addStretch();
    topo->addWidget(BitInsirir);
    topo->addWidget(BitAlterar);
    topo->addWidget(BitExcluir);
    topo->addWidget(BitExcluirTodos);
    return topo;
}

// The data-aware fields of the row and the buttons that pick an agent or a
// unit (or every unit).
void TFrmAgPoliticoGestorUnidade::criaCampos() {
    const auto edit = [this](const QString& nome, const QString& campo) {
        auto* e = new TDBEdit(this);
        e->setObjectName(nome);
        e->setDataSource(registro_);
        e->setDataField(campo);
        return e;
    };
    const auto rotulo = [this](const QString& campo) {
        auto* l = new TDBText(this);
        l->setDataSource(registro_);
        l->setDataField(campo);
        return l;
    };
    const auto data = [this](const QString& nome, const QString& campo) {
        auto* d = new TEvDBDateEdit(this);
        d->setObjectName(nome);
        d->setDataSource(registro_);
        d->setDataField(campo);
        return d;
    };
    const auto pasta = [this](const QString& nome, const QString& texto) {
        auto* b = new TRzBitBtn(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        setComponentTag(b, 55);
        return b;
    };
    DBEdit1 = edit(QStringLiteral("DBEdit1"), QStringLiteral("CODIGO_AG"));
    lblCPF = rotulo(QStringLiteral("CPF"));
    lblNome = rotulo(QStringLiteral("NOME"));
    DBEdit2 = edit(QStringLiteral("DBEdit2"), QStringLiteral("UNIDADE"));
    DBEdit2->setTypedLimit(5);
    lblUnidade = rotulo(QStringLiteral("NOME_UNIDADE"));
    DBDTINI = data(QStringLiteral("DBDTINI"), QStringLiteral("DTINI"));
    DBDTFIM = data(QStringLiteral("DBDTFIM"), QStringLiteral("DTFIM"));
    btnPasta = pasta(QStringLiteral("btnPasta"), QStringLiteral("..."));
    btnPasta1 = pasta(QStringLiteral("btnPasta1"), QStringLiteral("..."));
    btnPasta2 = pasta(QStringLiteral("btnPasta2"), textos_.botaoTodas);
    for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBDTINI)})
        LigaNavegaCampos(w);
}

QGridLayout* TFrmAgPoliticoGestorUnidade::montaPainel() {
    auto* painel = new QGridLayout;
    painel->addWidget(new QLabel(QStringLiteral("Selecione o Agente Político:"), this), 0, 0, 1, 4);
    painel->addWidget(DBEdit1, 1, 0);
    painel->addWidget(btnPasta, 1, 1);
    painel->addWidget(lblCPF, 1, 2);
    painel->addWidget(lblNome, 1, 3);
    painel->addWidget(new QLabel(QStringLiteral("Selecione a Unidade Orçamentária:"), this), 2, 0, 1, 4);
    painel->addWidget(DBEdit2, 3, 0);
    painel->addWidget(btnPasta1, 3, 1);
    painel->addWidget(lblUnidade, 3, 2, 1, 2);
    painel->addWidget(new QLabel(QStringLiteral("Data Início:"), this), 4, 0);
    painel->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 4, 2);
    painel->addWidget(DBDTINI, 5, 0);
    painel->addWidget(DBDTFIM, 5, 2);
    painel->addWidget(btnPasta2, 6, 0, 1, 4);
    return painel;
}

void TFrmAgPoliticoGestorUnidade::ligaBotoes() {
    marovia::ui::connectGuarded(BitInsirir, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::BitInsirirClick);
    marovia::ui::connectGuarded(BitAlterar, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::BitAlterarClick);
    marovia::ui::connectGuarded(BitExcluir, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::BitExcluirClick);
    marovia::ui::connectGuarded(BitExcluirTodos, &QPushButton::clicked, this,
                                &TFrmAgPoliticoGestorUnidade::BitExcluirTodosClick);
    marovia::ui::connectGuarded(BitOk, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::BitOkClick);
    marovia::ui::connectGuarded(BitCancelar, &QPushButton::clicked, this,
                                &TFrmAgPoliticoGestorUnidade::BitCancelarClick);
    marovia::ui::connectGuarded(btnPasta, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::btnPastaClick);
    marovia::ui::connectGuarded(btnPasta1, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::btnPasta1Click);
    marovia::ui::connectGuarded(btnPasta2, &QPushButton::clicked, this, &TFrmAgPoliticoGestorUnidade::btnPasta2Click);
    marovia::ui::connectGuarded(DBEdit1, &TDBEdit::exited, this, &TFrmAgPoliticoGestorUnidade::DBEdit1Exit);
    marovia::ui::connectGuarded(DBEdit2, &TDBEdit::exited, this, &TFrmAgPoliticoGestorUnidade::DBEdit2Exit);
}

QString TFrmAgPoliticoGestorUnidade::listaCompleta() const {
    return listaSql_;
}

void TFrmAgPoliticoGestorUnidade::mostraColunas() {
    MostraColunas(DBGrid1, dsLista,
                  {QStringLiteral("CODIGO"), QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"),
                   QStringLiteral("NOME_UNIDADE"), QStringLiteral("DTINI"), QStringLiteral("DTFIM")},
                  {QStringLiteral("COD"), QString(), QString(), QStringLiteral("COD"), QStringLiteral("UNIDADE")});
}

void TFrmAgPoliticoGestorUnidade::BitInsirirClick() {
    modoEdicao();
    carregaRegistro(0);
    registro_->append();
    DBEdit1->setFocus();
}

void TFrmAgPoliticoGestorUnidade::BitAlterarClick() {
    if (!registro_->active() || registro_->isEmpty()) return;
    modoEdicao();
    registro_->edit();
    DBEdit1->setFocus();
}

void TFrmAgPoliticoGestorUnidade::escreveDigitado() {
    DBEdit1->UpdateRecord();
    DBEdit2->UpdateRecord();
}

bool TFrmAgPoliticoGestorUnidade::validaObrigatorios() {
    // A row without an agent drops out of the list, and a managers row
    // without a unit makes the main window empty the whole register.
    if (!emEdicao()) return true;
    escreveDigitado();
    if (registro_->fieldByName(QStringLiteral("CODIGO_AG")).isNull()) {
        MensagemRegistro(QStringLiteral("Campo \"Agente Político\" de Preenchimento Obrigatório"), this);
        DBEdit1->setFocus();
        return false;
    }
    if (registro_->fieldByName(QStringLiteral("UNIDADE")).asString().trimmed().isEmpty()) {
        MensagemRegistro(QStringLiteral("Campo \"Unidade Orçamentária\" de Preenchimento Obrigatório"), this);
        DBEdit2->setFocus();
        return false;
    }
    return true;
}

void TFrmAgPoliticoGestorUnidade::BitOkClick() {
    if (!validaObrigatorios()) return;
    confirma();
}

void TFrmAgPoliticoGestorUnidade::BitCancelarClick() {
    cancela();
}

void TFrmAgPoliticoGestorUnidade::BitExcluirClick() {
    if (!registro_->active() || registro_->isEmpty()) return;
    registro_->edit();
    registro_->deleteRecord();
    BitOkClick();
}

void TFrmAgPoliticoGestorUnidade::BitExcluirTodosClick() {
    if (!PerguntaRegistro(textos_.perguntaExcluirTodos, this)) return;
    marovia::db::Query& q = *dm->qrAux;
    q.close();
    q.setSql(QStringLiteral("DELETE FROM ") + textos_.tabela);
    q.execSql();
    reabreLista();
    MensagemRegistro(QStringLiteral("Operação Realizada com Sucesso!"), this);
}

void TFrmAgPoliticoGestorUnidade::DBEdit1Exit() {
    if (!emEdicao()) return;
    const QString texto = DBEdit1->text().trimmed();
    if (texto.isEmpty()) return;
    bool ok = false;
    const qlonglong codigo = texto.toLongLong(&ok);
    QVariantList achado;
    if (ok) {
        marovia::db::Query& q = *dm->qrAux;
        q.close();
        q.setSql(kAgente);
        q.setParam(QStringLiteral("CODIGO"), codigo);
        q.open();
        if (!q.eof()) achado = {q.value(0), q.value(1), q.value(2)};
        q.close();
    }
    const char* const campos[] = {"CODIGO_AG", "CPF", "NOME"};
    for (int i = 0; i < 3; ++i)
        registro_->fieldByName(QString::fromLatin1(campos[i])).setValue(achado.isEmpty() ? QVariant() : achado[i]);
    if (achado.isEmpty()) MensagemRegistro(QStringLiteral("Código do Agente Político não Encontrada!"), this);
}

void TFrmAgPoliticoGestorUnidade::DBEdit2Exit() {
    if (!emEdicao()) return;
    const QString texto = DBEdit2->text().trimmed();
    if (texto.isEmpty()) return;
    marovia::db::Query& q = *dm->qrAux;
    q.close();
    q.setSql(kUnidade);
    q.setParam(QStringLiteral("CODLO"), texto);
    q.open();
    const QVariant codlo = q.eof() ? QVariant() : q.value(0);
    const QVariant nome = q.eof() ? QVariant() : q.value(1);
    q.close();
    registro_->fieldByName(QStringLiteral("UNIDADE")).setValue(codlo);
    registro_->fieldByName(QStringLiteral("NOME_UNIDADE")).setValue(nome);
    if (!codlo.isValid()) MensagemRegistro(QStringLiteral("Unidade Orçamentária não Encontrada!"), this);
}

void TFrmAgPoliticoGestorUnidade::btnPastaClick() {
    auto pesquisa = std::make_unique<TFrmPesqAgentePublico>(this);
    const bool escolheu =
        mostraPesquisa(pesquisa.get()) == mrOk && pesquisa->Query1->active() && !pesquisa->Query1->isEmpty();
    if (!emEdicao()) registro_->edit();
    const char* const campos[][2] = {{"CODIGO_AG", "CODIGO"}, {"CPF", "CPF"}, {"NOME", "NOME"}};
    for (const auto& c : campos)
        registro_->fieldByName(QString::fromLatin1(c[0]))
            .setValue(escolheu ? pesquisa->Query1->fieldByName(QString::fromLatin1(c[1])).value() : QVariant());
    DBEdit1->setFocus();
}

void TFrmAgPoliticoGestorUnidade::btnPasta1Click() {
    auto pesquisa = std::make_unique<TFrmPesqUnidadeOrc>(this);
    const bool escolheu =
        mostraPesquisa(pesquisa.get()) == mrOk && pesquisa->Query1->active() && !pesquisa->Query1->isEmpty();
    if (!emEdicao()) registro_->edit();
    registro_->fieldByName(QStringLiteral("UNIDADE"))
        .setValue(escolheu ? pesquisa->Query1->fieldByName(QStringLiteral("CODLO")).value() : QVariant());
    registro_->fieldByName(QStringLiteral("NOME_UNIDADE"))
        .setValue(escolheu ? pesquisa->Query1->fieldByName(QStringLiteral("NOME")).value() : QVariant());
    DBEdit1->setFocus();
}

void TFrmAgPoliticoGestorUnidade::btnPasta2Click() {
    if (DBEdit1->text().trimmed().isEmpty()) {
        MensagemRegistro(QStringLiteral("Selecione um Agente Político Antes de Continuar!, Operação Cancelada."), this);
        return;
    }
    if (DBDTINI->DateEmpty()) {
        MensagemRegistro(QStringLiteral("Data Inicial não pode Ser Vázia!, Operação Cancelada."), this);
        return;
    }
    if (!PerguntaRegistro(textos_.perguntaTodas, this)) return;

    ClientDataSet& unidades = *dm->cdsAux;
    unidades.close();
    unidades.setCommandText(ListaUnidadesOrcamentarias(UnitListJoin::Inner) + u' ');
    unidades.setParam(QStringLiteral("DATA"), AberturaAnoTrabalho());
    unidades.open();
    QStringList codigos;
    for (unidades.first(); !unidades.eof(); unidades.next())
        codigos << unidades.fieldByName(QStringLiteral("CODLO")).asString();
    unidades.close();
    if (codigos.isEmpty()) {
        MensagemRegistro(QStringLiteral("Nenhuma Unidade Orçamentária Encontrada, Operação Cancelada!"), this);
        return;
    }

    // The user's row as it stands, to give it back if the action fails.
    escreveDigitado();
    if (!emEdicao()) registro_->edit();
    const bool novo = registro_->state() == DataSetState::Insert;
    const QVariant codigoLinha = registro_->fieldByName(QStringLiteral("CODIGO")).value();
    QVariantList linha;
    for (const char* campo : kCamposLinha) linha << registro_->fieldByName(QString::fromLatin1(campo)).value();
    const QVariant agente = registro_->fieldByName(QStringLiteral("CODIGO_AG")).value();
    const QVariant inicio = registro_->fieldByName(QStringLiteral("DTINI")).value();
    const QVariant fim = DBDTFIM->DateEmpty() ? QVariant() : registro_->fieldByName(QStringLiteral("DTFIM")).value();

    const auto devolveLinha = [&] {
        registro_->close();
        registro_->setParam(QStringLiteral("CODIGO"), novo ? QVariant(0) : codigoLinha);
        registro_->open();
        if (novo || registro_->isEmpty())
            registro_->append();
        else
            registro_->edit();
        for (int i = 0; i < int(std::size(kCamposLinha)); ++i)
            registro_->fieldByName(QString::fromLatin1(kCamposLinha[i])).setValue(linha[i]);
    };

    // Every unit is written in one transaction: all of them or none, so a
    // second try cannot repeat the units written before a failure.
    try {
        for (int i = 0; i < codigos.size(); ++i) {
            if (i > 0) registro_->append();
            // A loaded row keeps its code; new rows go with 0 for the server to number.
            if (i > 0 || novo) registro_->fieldByName(QStringLiteral("CODIGO")).setValue(0);
            registro_->fieldByName(QStringLiteral("CODIGO_AG")).setValue(agente);
            registro_->fieldByName(QStringLiteral("UNIDADE")).setValue(codigos[i]);
            registro_->fieldByName(QStringLiteral("DTINI")).setValue(inicio);
            registro_->fieldByName(QStringLiteral("DTFIM")).setValue(fim);
            registro_->post();
        }
        marovia::db::Connection& conexao = *dm->Conexao;
        if (!conexao.inTransaction()) conexao.startTransaction();
        if (registro_->applyUpdates(-1) > 0) {
            desfazTransacao();
            devolveLinha();
            return;
        }
        conexao.commit();
    } catch (const marovia::Error& e) {
        desfazTransacao();
        devolveLinha();
        if (!dynamic_cast<const marovia::Abort*>(&e)) TrataErroBanco(e.message());
        return;
    }
    MensagemRegistro(textos_.sucessoTodas, this);
    BitOkClick();
}
