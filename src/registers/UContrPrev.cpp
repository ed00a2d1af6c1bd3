#include "registers/UContrPrev.h"

#include "app/BaseDados.h"
#include "app/LocalizaEmpresa.h"
#include "app/LookupDialog.h"
#include "app/TrataErros.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;
namespace ui = marovia::ui;

std::function<int(QDialog*)> TFrmContrPrev::mostraPesquisa = [](QDialog* d) { return MostraModalComFundo(d); };

namespace {

const QString kMesCPP =
    QStringLiteral(R"sql(select a.* from MAROVIA_CPP a where a.MES = :MES and a.EMPRESA = :EMPRESA)sql");
const QString kMesCPS =
    QStringLiteral(R"sql(select a.* from MAROVIA_CPS a where a.MES = :MES and a.EMPRESA = :EMPRESA)sql");

const QString kInsereCPP = QStringLiteral(
    R"sql(INSERT INTO MAROVIA_CPP (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLREMUN, VLDEVIDO, VLCONTAB, VLBENEFICIO, VLRECOLHIDO, MES, VLRECOLHIDO_MULTAS, EMPRESA) VALUES (:TPREGIME, :DESCREGIME, :TPFOLHA, :DESCFOLHA, 0, 0, 0, 0, 0, 0, :MES, 0, :EMPRESA))sql");
const QString kInsereCPS = QStringLiteral(
    R"sql(INSERT INTO MAROVIA_CPS (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLRETIDO, VLCONTAB, VLRECOPRIN, VLRECOMTJUROS, MES, EMPRESA) VALUES (:TPREGIME, :DESCREGIME, :TPFOLHA, :DESCFOLHA, 0, 0, 0, 0, 0, :MES, :EMPRESA))sql");

struct LinhaMes {
    int regime;
    const char* descRegime;
    int folha;
    const char* descFolha;
};
const LinhaMes kLinhasMes[] = {
    {1, "RGPS", 1, "Folha normal"},
    {1, "RGPS", 2, "Folha 13 salário"},
    {2, "RPPS", 1, "Folha normal"},
    {2, "RPPS", 2, "Folha 13 salário"},
};

void erro(QWidget* dono, const QString& texto) {
    ui::messageBox(texto, QStringLiteral("Erro"), ui::MB_OK | ui::MB_ICONERROR, dono);
}

bool pergunta(const QString& texto) {
    return ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

void desfaz() {
    if (!dm->Conexao->inTransaction()) return;
    try {
        dm->Conexao->rollback();
    } catch (const marovia::Error&) {
    }
}

ClientDataSet* criaTabela(QObject* dono, const QString& nome) {
    const LookupDataSet l = criaLookupDataSet(dono, nome, QString());
    // A row is found by its entity, month, regime and payroll, never by its amounts.
    l.dsp->updateMode = marovia::dataset::UpdateMode::WhereKeyOnly;
    AnunciaRejeitadas(*l.cds);
    return l.cds;
}

}  // namespace

TFrmContrPrev::TFrmContrPrev(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmContrPrev"));
    setWindowTitle(QStringLiteral("Cadastro de Contribuição Previdenciaria Patronal e  Segurado"));
    cdsMAROVIA_CPP = criaTabela(this, QStringLiteral("cdsMAROVIA_CPP"));
    cdsMAROVIA_CPS = criaTabela(this, QStringLiteral("cdsMAROVIA_CPS"));

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* grupoMes = new QGroupBox(QStringLiteral(" Selecione a Referência "), this);
    cboMesSAGRES = new QComboBox(grupoMes);
    cboMesSAGRES->setObjectName(QStringLiteral("cboMesSAGRES"));
    const QStringList nomes{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                            QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                            QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                            QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    for (int m = 0; m < 12; ++m)
        cboMesSAGRES->addItem(QStringLiteral("%1 - ").arg(m + 1, 2, 10, QLatin1Char('0')) + nomes[m]);
    cboMesSAGRES->setMaxVisibleItems(14);
    cboMesSAGRES->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    cboMesSAGRES->setCurrentIndex(-1);
    (new QHBoxLayout(grupoMes))->addWidget(cboMesSAGRES);
    topo->addWidget(grupoMes);
    auto* grupoEnt = new QGroupBox(QStringLiteral(" Selecione a Entidade Contábil: "), this);
    auto* linhaEnt = new QHBoxLayout(grupoEnt);
    edEmpresa = new QLineEdit(grupoEnt);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->installEventFilter(this);
    btnEntidade = new QPushButton(QStringLiteral("..."), grupoEnt);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->setAutoDefault(false);
    lblNome = new QLabel(grupoEnt);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    linhaEnt->addWidget(edEmpresa);
    linhaEnt->addWidget(btnEntidade);
    linhaEnt->addWidget(lblNome, 1);
    topo->addWidget(grupoEnt, 1);
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar / Editar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnDelete = new QPushButton(QStringLiteral("&DELETAR"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton* b : {btnFiltrar, btnDelete}) {
        b->setAutoDefault(false);
        topo->addWidget(b);
    }
    layout->addLayout(topo);

    const auto grade = [this, layout](const QString& titulo, const QString& nome, ClientDataSet* cds) {
        auto* rotulo = new QLabel(titulo, this);
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        rotulo->setFont(negrito);
        layout->addWidget(rotulo);
        auto* g = new TDBGridEdit(this);
        g->setObjectName(nome);
        g->setDataSet(cds);
        for (const char* campo : {"TPREGIME", "DESCREGIME", "TPFOLHA", "DESCFOLHA"})
            g->setColumnReadOnly(QString::fromLatin1(campo));
        g->cellColor = [](int linha, int, bool selecionada) { return CorZebrada(ZebraSet::B, linha + 1, selecionada); };
        layout->addWidget(g, 1);
        return g;
    };
    gdMAROVIA_CPP = grade(QStringLiteral("Cadastro de Contribuição Previdenciaria Patronal "),
                          QStringLiteral("gdMAROVIA_CPP"), cdsMAROVIA_CPP);
    gdMAROVIA_CPS = grade(QStringLiteral("Cadastro de Contribuição Previdenciaria Segurado"),
                          QStringLiteral("gdMAROVIA_CPS"), cdsMAROVIA_CPS);
    cdsMAROVIA_CPP->afterOpen = [this](ClientDataSet& cds) { configuraCampos(cds); };
    cdsMAROVIA_CPS->afterOpen = [this](ClientDataSet& cds) { configuraCampos(cds); };

    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    BitCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitCancelar->setObjectName(QStringLiteral("BitCancelar"));
    btnSair = new QPushButton(QStringLiteral("&Voltar"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    for (QPushButton* b : {btnOK, BitCancelar, btnSair}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);

    marovia::ui::connectGuarded(btnEntidade, &QPushButton::clicked, this, &TFrmContrPrev::btnEntidadeClick);
    marovia::ui::connectGuarded(btnFiltrar, &QPushButton::clicked, this, &TFrmContrPrev::btnFiltrarClick);
    marovia::ui::connectGuarded(btnDelete, &QPushButton::clicked, this, &TFrmContrPrev::btnDeleteClick);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFrmContrPrev::btnOKClick);
    marovia::ui::connectGuarded(BitCancelar, &QPushButton::clicked, this, &TFrmContrPrev::BitCancelarClick);
    marovia::ui::connectGuarded(btnSair, &QPushButton::clicked, this, &TFrmContrPrev::btnSairClick);
    modoSelecao();
    resize(1000, 620);
}

void TFrmContrPrev::configuraCampos(ClientDataSet& cds) {
    const QStringList titulos{QStringLiteral("TPREGIME=Tipo"),
                              QStringLiteral("DESCREGIME=Regime"),
                              QStringLiteral("TPFOLHA=Tipo"),
                              QStringLiteral("DESCFOLHA=Folha"),
                              QStringLiteral("VLBASECALC=Base Calc."),
                              QStringLiteral("VLREMUN=Vl. Remuneratório"),
                              QStringLiteral("VLDEVIDO=Vl. Devido"),
                              QStringLiteral("VLCONTAB=Vl. Contabilizado"),
                              QStringLiteral("VLBENEFICIO=Vl. Benef. Direto"),
                              QStringLiteral("VLRECOLHIDO=Vl. Recolhido"),
                              QStringLiteral("VLRECOLHIDO_MULTAS=Valor Recol. Multas/Juros"),
                              QStringLiteral("VLRETIDO=Vl. Retido"),
                              QStringLiteral("VLRECOPRIN=Vl. Recol. Principal"),
                              QStringLiteral("VLRECOMTJUROS=Vl. Recol. Multas/Juros")};
    for (const QString& t : titulos) {
        const QString nome = t.section(u'=', 0, 0);
        if (auto* f = cds.findField(nome)) {
            f->setDisplayLabel(t.section(u'=', 1));
            if (nome.startsWith(QStringLiteral("VL"))) f->setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
        }
    }
    for (const char* chave : {"EMPRESA", "MES", "TPREGIME", "TPFOLHA"})
        if (auto* f = cds.findField(QString::fromLatin1(chave)))
            f->setProviderFlags(f->providerFlags() | marovia::dataset::InKey | marovia::dataset::InWhere);
    TDBGridEdit* g = &cds == cdsMAROVIA_CPP ? gdMAROVIA_CPP : gdMAROVIA_CPS;
    for (int c = 0; c < g->dataModel()->columnCount(); ++c) {
        const int campo = g->fieldAt(c);
        const QString nome = campo >= 0 ? cds.field(campo).name().toUpper() : QString();
        g->setColumnHidden(c, nome == QStringLiteral("EMPRESA") || nome == QStringLiteral("MES"));
    }
}

void TFrmContrPrev::modoSelecao() {
    editando_ = false;
    for (QWidget* w : {static_cast<QWidget*>(cboMesSAGRES), static_cast<QWidget*>(edEmpresa),
                       static_cast<QWidget*>(btnFiltrar), static_cast<QWidget*>(btnEntidade)})
        w->setEnabled(true);
    for (QWidget* w :
         {static_cast<QWidget*>(btnDelete), static_cast<QWidget*>(gdMAROVIA_CPP), static_cast<QWidget*>(gdMAROVIA_CPS)})
        w->setEnabled(false);
}

void TFrmContrPrev::modoEdicao() {
    editando_ = true;
    for (QWidget* w : {static_cast<QWidget*>(cboMesSAGRES), static_cast<QWidget*>(edEmpresa),
                       static_cast<QWidget*>(btnFiltrar), static_cast<QWidget*>(btnEntidade)})
        w->setEnabled(false);
    for (QWidget* w :
         {static_cast<QWidget*>(btnDelete), static_cast<QWidget*>(gdMAROVIA_CPP), static_cast<QWidget*>(gdMAROVIA_CPS)})
        w->setEnabled(true);
}

QVariant TFrmContrPrev::entidade() const {
    bool ok = false;
    const int codigo = edEmpresa->text().trimmed().toInt(&ok);
    if (!ok) return {};
    marovia::db::Query q(dm->Conexao);
    q.setSql(QStringLiteral("select empresa from TABEMPRESA where empresa = :EMPRESA"));
    q.setParam(QStringLiteral("EMPRESA"), codigo);
    q.open();
    const bool existe = !q.eof();
    q.close();
    return existe ? QVariant(codigo) : QVariant();
}

QString TFrmContrPrev::mes() const {
    return cboMesSAGRES->currentText().left(2);
}

void TFrmContrPrev::abreMes(ClientDataSet* cds, const QString& tabela) {
    cds->close();
    cds->setCommandText(tabela);
    cds->setParam(QStringLiteral("MES"), mes());
    cds->setParam(QStringLiteral("EMPRESA"), entidade());
    cds->open();
}

bool TFrmContrPrev::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edEmpresa && event->type() == QEvent::FocusOut) edEmpresaExit();
    return QDialog::eventFilter(watched, event);
}

void TFrmContrPrev::edEmpresaExit() {
    if (SoEspacos(edEmpresa->text())) {
        lblNome->clear();
        return;
    }
    bool ok = false;
    const int codigo = edEmpresa->text().trimmed().toInt(&ok);
    if (ok) {
        marovia::db::Query q(dm->Conexao);
        q.setSql(QStringLiteral("select empresa, nome, codaudesp, TIPO from TABEMPRESA where empresa = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), codigo);
        q.open();
        const bool achou = !q.eof();
        const QString nome = achou ? q.text(QStringLiteral("NOME")) : QString();
        q.close();
        if (achou) {
            lblNome->setText(nome);
            return;
        }
    }
    btnEntidadeClick();
}

void TFrmContrPrev::btnEntidadeClick() {
    auto pesquisa = std::make_unique<TFrmPesquisaEmpresa>(this);
    if (mostraPesquisa(pesquisa.get()) == mrOk && pesquisa->cdsLocEmpresa->active() &&
        !pesquisa->cdsLocEmpresa->isEmpty()) {
        edEmpresa->setText(pesquisa->cdsLocEmpresa->fieldByName(QStringLiteral("EMPRESA")).asString());
        lblNome->setText(pesquisa->cdsLocEmpresa->fieldByName(QStringLiteral("NOME")).asString());
    }
    edEmpresa->setFocus();
}

void TFrmContrPrev::btnFiltrarClick() {
    if (cboMesSAGRES->currentIndex() < 0) {
        erro(this, QStringLiteral("Antes de filtrar um registro é necessário informar o MÊS!"));
        cboMesSAGRES->setFocus();
        return;
    }
    if (!entidade().isValid()) {
        erro(this, QStringLiteral("Antes de filtrar um registro é necessário informar a ENTIDADE!"));
        edEmpresa->setFocus();
        return;
    }
    try {
        Verifica_Dados();
    } catch (const marovia::Error& e) {
        TrataErroBanco(e.message());
        return;
    }
    abreMes(cdsMAROVIA_CPP, kMesCPP);
    abreMes(cdsMAROVIA_CPS, kMesCPS);
    if (cdsMAROVIA_CPP->isEmpty() || cdsMAROVIA_CPS->isEmpty()) return;
    // The employer's grid has the most columns: the window widens, when the
    // screen has room, so that its texts show whole beside the amounts.
    for (QAbstractItemView* g :
         {static_cast<QAbstractItemView*>(gdMAROVIA_CPP), static_cast<QAbstractItemView*>(gdMAROVIA_CPS)})
        marovia::ui::widenForWholeColumns(g);
    cdsMAROVIA_CPP->edit();
    cdsMAROVIA_CPS->edit();
    modoEdicao();
}

void TFrmContrPrev::Verifica_Dados() {
    // A month missing in either table is created where it lacks; nothing
    // typed in the other table is ever deleted to pair them.
    abreMes(cdsMAROVIA_CPP, kMesCPP);
    abreMes(cdsMAROVIA_CPS, kMesCPS);
    const bool completo = !cdsMAROVIA_CPP->isEmpty() && !cdsMAROVIA_CPS->isEmpty();
    if (completo) return;
    if (!pergunta(QStringLiteral("Não existem informações cadastradas para a entidade: ") +
                  edEmpresa->text().trimmed() + QStringLiteral(" - ") + lblNome->text() +
                  QStringLiteral(", Deseja incluir?")))
        return;
    cdsMAROVIA_CPP->close();
    cdsMAROVIA_CPS->close();
    Insere_Dados();
}

void TFrmContrPrev::Insere_Dados() {
    const QVariant empresa = entidade();
    if (!empresa.isValid()) return;
    marovia::db::Connection& conexao = *dm->Conexao;
    if (!conexao.inTransaction()) conexao.startTransaction();
    try {
        for (const auto& [tabela, insere] : {std::pair{QStringLiteral("MAROVIA_CPP"), kInsereCPP},
                                             std::pair{QStringLiteral("MAROVIA_CPS"), kInsereCPS}}) {
            // Only the rows the entity lacks: each (month, regime, payroll) once.
            QSet<QString> existentes;
            marovia::db::Query q(&conexao);
            q.setSql(QStringLiteral("SELECT MES, TPREGIME, TPFOLHA FROM ") + tabela +
                     QStringLiteral(" WHERE EMPRESA = :EMPRESA"));
            q.setParam(QStringLiteral("EMPRESA"), empresa);
            for (q.open(); !q.eof(); q.next())
                existentes << q.text(QStringLiteral("MES")) + u'/' + q.text(QStringLiteral("TPREGIME")) + u'/' +
                                  q.text(QStringLiteral("TPFOLHA"));
            q.close();
            for (int m = 1; m <= 12; ++m) {
                const QString mesTexto = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
                for (const LinhaMes& l : kLinhasMes) {
                    if (existentes.contains(mesTexto + u'/' + QString::number(l.regime) + u'/' +
                                            QString::number(l.folha)))
                        continue;
                    q.setSql(insere);
                    q.setParam(QStringLiteral("TPREGIME"), l.regime);
                    q.setParam(QStringLiteral("DESCREGIME"), QString::fromUtf8(l.descRegime));
                    q.setParam(QStringLiteral("TPFOLHA"), l.folha);
                    q.setParam(QStringLiteral("DESCFOLHA"), QString::fromUtf8(l.descFolha));
                    q.setParam(QStringLiteral("MES"), mesTexto);
                    q.setParam(QStringLiteral("EMPRESA"), empresa);
                    q.execSql();
                }
            }
        }
        conexao.commit();
    } catch (...) {
        desfaz();
        throw;
    }
}

void TFrmContrPrev::btnOKClick() {
    if (!gdMAROVIA_CPP->postRow() || !gdMAROVIA_CPS->postRow()) return;
    marovia::db::Connection& conexao = *dm->Conexao;
    try {
        int rejeitadas = 0;
        if (!conexao.inTransaction()) conexao.startTransaction();
        for (ClientDataSet* cds : {cdsMAROVIA_CPP, cdsMAROVIA_CPS}) {
            if (!cds->active()) continue;
            if (cds->state() == DataSetState::Edit || cds->state() == DataSetState::Insert) cds->post();
            if (cds->changeCount() > 0) rejeitadas += cds->applyUpdates(-1);
        }
        if (rejeitadas > 0) {
            desfaz();
            modoSelecao();
            return;
        }
        conexao.commit();
    } catch (const marovia::Error&) {
        desfaz();
        ui::showMessage(QStringLiteral("Erro ao salvar a alteração. Entre em contato com o suporte do sistema!"));
        modoSelecao();
        return;
    }
    ui::showMessage(QStringLiteral("Alteração Salva Com Sucesso!"));
    modoSelecao();
}

void TFrmContrPrev::BitCancelarClick() {
    for (ClientDataSet* cds : {cdsMAROVIA_CPP, cdsMAROVIA_CPS}) {
        if (cds->state() == DataSetState::Edit || cds->state() == DataSetState::Insert) cds->cancel();
        if (cds->active() && cds->changeCount() > 0) cds->cancelUpdates();
        cds->close();
    }
    desfaz();
    modoSelecao();
}

void TFrmContrPrev::btnDeleteClick() {
    if (!pergunta(QStringLiteral("Deseja excluir informações da entidade: ") + edEmpresa->text().trimmed() +
                  QStringLiteral(" - ") + lblNome->text() + u'?'))
        return;
    const QVariant empresa = entidade();
    marovia::db::Connection& conexao = *dm->Conexao;
    try {
        if (!conexao.inTransaction()) conexao.startTransaction();
        marovia::db::Query q(&conexao);
        for (const QString& sql : {QStringLiteral("DELETE FROM MAROVIA_CPP WHERE EMPRESA = :EMPRESA"),
                                   QStringLiteral("DELETE FROM MAROVIA_CPS WHERE EMPRESA = :EMPRESA")}) {
            q.setSql(sql);
            q.setParam(QStringLiteral("EMPRESA"), empresa);
            q.execSql();
        }
        conexao.commit();
    } catch (const marovia::Error& e) {
        desfaz();
        TrataErroBanco(e.message());
        return;
    }
    modoSelecao();
    cdsMAROVIA_CPP->close();
    cdsMAROVIA_CPS->close();
}

void TFrmContrPrev::btnSairClick() {
    for (ClientDataSet* cds : {cdsMAROVIA_CPP, cdsMAROVIA_CPS}) cds->close();
    desfaz();
    close();
}

void TFrmContrPrev::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btnSair->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
