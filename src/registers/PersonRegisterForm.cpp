#include "registers/PersonRegisterForm.h"

#include "app/BaseDados.h"
#include "app/funcoes.h"
#include "controls/EChkCPF.h"
#include "controls/EDBDate.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/DataAwareControls.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/TypedText.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using marovia::dataset::ClientDataSet;

PersonRegisterForm::PersonRegisterForm(ClientDataSet* registro, const QString& listaSql,
                                       const QList<CampoPessoa>& campos, const Textos& textos, QWidget* parent)
    : RegisterFormBase(registro, listaSql, parent), campos_(campos), textos_(textos) {
    setWindowTitle(textos.caption);
    criaComponentes();
    EvCheckCPF1 = new TEvCheckCPF(this);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(BitInsirir);
    topo->addWidget(BitAlterar);
    topo->addWidget(BitExcluir);
    topo->addStretch();
    layout->addLayout(topo);

    PagMan = new QTabWidget(this);
    PagMan->setObjectName(QStringLiteral("PagMan"));
    TabCad = new QWidget;
    TabCad->setObjectName(QStringLiteral("TabCad"));
    TabVis = new QWidget;
    TabVis->setObjectName(QStringLiteral("TabVis"));
    PagMan->addTab(TabCad, QStringLiteral(" Cadastro "));
    PagMan->addTab(TabVis, QStringLiteral(" Visualizar "));
    layout->addWidget(PagMan, 1);

    montaAbaCadastro();
    montaAbaLista();

    layout->addLayout(rodapeNavegacao());

    marovia::ui::connectGuarded(BitInsirir, &QPushButton::clicked, this, &PersonRegisterForm::BitInsirirClick);
    marovia::ui::connectGuarded(BitAlterar, &QPushButton::clicked, this, &PersonRegisterForm::BitAlterarClick);
    marovia::ui::connectGuarded(BitExcluir, &QPushButton::clicked, this, &PersonRegisterForm::BitExcluirClick);
    marovia::ui::connectGuarded(BitOk, &QPushButton::clicked, this, &PersonRegisterForm::BitOkClick);
    marovia::ui::connectGuarded(BitCancelar, &QPushButton::clicked, this, &PersonRegisterForm::BitCancelarClick);
    marovia::ui::connectGuarded(BitPesquisar, &QPushButton::clicked, this, &PersonRegisterForm::BitPesquisarClick);
    cdsLista->afterOpen = [this](ClientDataSet& lista) {
        pnMsg->setText(QStringLiteral(".: ") + QString::number(lista.recordCount()) +
                       QStringLiteral(" Registros encontrados."));
    };
    PagMan->setCurrentWidget(TabCad);
    resize(760, 560);
}

// The record tab: the code, one data-aware control a field, and the red
// lines under them.
void PersonRegisterForm::montaAbaCadastro() {
    auto* cadastro = new QVBoxLayout(TabCad);
    auto* titulo = new QLabel(textos_.tituloCadastro, TabCad);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    cadastro->addWidget(titulo);
    auto* form = new QFormLayout;
    auto* codigo = new TDBEdit(TabCad);
    codigo->setObjectName(QStringLiteral("DBEditCODIGO"));
    codigo->setDataSource(registro_);
    codigo->setDataField(QStringLiteral("CODIGO"));
    codigo->setReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("Código:"), codigo);
    for (const CampoPessoa& c : campos_) {
        QWidget* w = criaControle(c);
        w->setObjectName(QStringLiteral("DB") + c.campo);
        if (c.campo == QStringLiteral("CPF"))
            w->installEventFilter(this);
        else
            LigaNavegaCampos(w);
        controles_ << w;
        if (c.tipo == CampoPessoa::Tipo::Marca)
            form->addRow(QString(), w);
        else
            form->addRow(c.rotulo, w);
    }
    cadastro->addLayout(form);
    if (!textos_.aviso.isEmpty()) {
        auto* aviso = new QLabel(textos_.aviso.join(u'\n'), TabCad);
        aviso->setObjectName(QStringLiteral("lblAviso"));
        aviso->setFont(negrito);
        aviso->setStyleSheet(QStringLiteral("color: red"));
        cadastro->addWidget(aviso);
    }
    cadastro->addStretch();
}

// The control of one field of the record, by its kind.
QWidget* PersonRegisterForm::criaControle(const CampoPessoa& c) {
    switch (c.tipo) {
        case CampoPessoa::Tipo::Data: {
            auto* d = new TEvDBDateEdit(TabCad);
            d->setDataSource(registro_);
            d->setDataField(c.campo);
            return d;
        }
        case CampoPessoa::Tipo::Combo: {
            auto* cb = new TRzDBComboBox(TabCad);
            cb->setDataSource(registro_);
            cb->setDataField(c.campo);
            cb->setItemsAndValues(c.itens, c.valores);
            return cb;
        }
        case CampoPessoa::Tipo::Marca: {
            auto* ck = new TRzDBCheckBox(c.rotulo, TabCad);
            ck->ValueChecked = c.itens.value(0);
            ck->ValueUnchecked = c.itens.value(1);
            ck->setDataSource(registro_);
            ck->setDataField(c.campo);
            return ck;
        }
        case CampoPessoa::Tipo::Texto: {
            auto* e = new TDBEdit(TabCad);
            e->setDataSource(registro_);
            e->setDataField(c.campo);
            return e;
        }
    }
    return nullptr;
}

// The list tab: the search and the grid of the register's rows.
void PersonRegisterForm::montaAbaLista() {
    auto* visualizar = new QVBoxLayout(TabVis);
    auto* tituloLista = new QLabel(QStringLiteral("Visualizar Cadastros"), TabVis);
    QFont negrito = tituloLista->font();
    negrito.setBold(true);
    tituloLista->setFont(negrito);
    visualizar->addWidget(tituloLista);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Compo para Pesquisa:"), TabVis));
    edPesquisar = new QLineEdit(TabVis);
    edPesquisar->setObjectName(QStringLiteral("edPesquisar"));
    setComponentTag(edPesquisar, 55);
    busca->addWidget(edPesquisar, 1);
    rdOpcao = new QGroupBox(TabVis);
    rdOpcao->setObjectName(QStringLiteral("rdOpcao"));
    auto* opcoes = new QHBoxLayout(rdOpcao);
    rdCodigo = new QRadioButton(QStringLiteral("&Código"), rdOpcao);
    rdDescricao = new QRadioButton(QStringLiteral("&Descrição"), rdOpcao);
    rdDescricao->setChecked(true);
    opcoes->addWidget(rdCodigo);
    opcoes->addWidget(rdDescricao);
    busca->addWidget(rdOpcao);
    BitPesquisar = new QPushButton(QStringLiteral("Pesquisar"), TabVis);
    BitPesquisar->setObjectName(QStringLiteral("BitPesquisar"));
    BitPesquisar->setAutoDefault(false);
    busca->addWidget(BitPesquisar);
    visualizar->addLayout(busca);
    DBGrid1->setParent(TabVis);
    visualizar->addWidget(DBGrid1, 1);
    auto* rodapeLista = new QHBoxLayout;
    pnMsg = new QLabel(QStringLiteral(".: 0 Registros encontrados."), TabVis);
    pnMsg->setObjectName(QStringLiteral("pnMsg"));
    rodapeLista->addWidget(pnMsg, 1);
    rodapeLista->addWidget(new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), TabVis));
    visualizar->addLayout(rodapeLista);
}

QWidget* PersonRegisterForm::controle(const QString& campo) const {
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].campo.compare(campo, Qt::CaseInsensitive) == 0) return controles_[i];
    return nullptr;
}

QString PersonRegisterForm::listaCompleta() const {
    return listaSql_ + QStringLiteral(" ORDER BY CODIGO");
}

void PersonRegisterForm::aposDuploClique() {
    PagMan->setCurrentWidget(TabCad);
}

void PersonRegisterForm::mostraColunas() {}

void PersonRegisterForm::BitInsirirClick() {
    modoEdicao();
    carregaRegistro(0);
    registro_->append();
    PagMan->setCurrentWidget(TabCad);
    if (QWidget* w = controle(textos_.campoFoco)) w->setFocus();
}

void PersonRegisterForm::BitAlterarClick() {
    if (!registro_->active() || registro_->isEmpty()) return;
    modoEdicao();
    registro_->edit();
    PagMan->setCurrentWidget(TabCad);
    if (QWidget* w = controle(textos_.campoFoco)) w->setFocus();
}

bool PersonRegisterForm::campoVazio(const CampoPessoa& c) const {
    QWidget* w = controle(c.campo);
    if (auto* d = qobject_cast<TEvDBDateEdit*>(w)) return d->DateEmpty();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText().trimmed().isEmpty();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().trimmed().isEmpty();
    return false;
}

bool PersonRegisterForm::validaObrigatorios() {
    QList<CampoPessoa> ordem;
    for (const CampoPessoa& c : campos_)
        if (!c.obrigatorio.isEmpty()) ordem << c;
    std::stable_sort(ordem.begin(), ordem.end(), [](const CampoPessoa& a, const CampoPessoa& b) {
        return a.ordemObrigatorio < b.ordemObrigatorio;
    });
    for (const CampoPessoa& c : ordem) {
        if (!campoVazio(c)) continue;
        MensagemRegistro(QStringLiteral("Campo \"") + c.obrigatorio + QStringLiteral("\" de Preenchimento Obrigatório"),
                         this);
        PagMan->setCurrentWidget(TabCad);
        controle(c.campo)->setFocus();
        return false;
    }
    return true;
}

bool PersonRegisterForm::validaCPF() {
    auto* cpf = qobject_cast<QLineEdit*>(controle(QStringLiteral("CPF")));
    EvCheckCPF1->setCPF(cpf->text().trimmed());
    if (EvCheckCPF1->Valid()) return true;
    MensagemRegistro(QStringLiteral("CPF do Agente Político Inválido!"), this);
    PagMan->setCurrentWidget(TabCad);
    cpf->setFocus();
    return false;
}

bool PersonRegisterForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == controle(QStringLiteral("CPF"))) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (enter || tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
            if (validaCPF()) NavegaCampos(static_cast<QWidget*>(watched), tecla);
            return true;
        }
    }
    return RegisterFormBase::eventFilter(watched, event);
}

void PersonRegisterForm::BitOkClick() {
    if (!validaObrigatorios()) return;
    // Tab or a click leave the CPF edit without the key check: Ok checks it too.
    if (!validaCPF()) return;
    confirma();
}

void PersonRegisterForm::BitCancelarClick() {
    cancela();
}

void PersonRegisterForm::BitExcluirClick() {
    if (textos_.avisaSemSelecao && !temRegistro()) {
        MensagemRegistro(
            QStringLiteral("Nenhum Agente Político foi selecionado!!!") + u'\r' +
                QStringLiteral("Para selecionar dê um duplo click no Agente Político que deseja excluir!!!"),
            this);
        return;
    }
    if (!PerguntaRegistro(QStringLiteral("Deseja Realmente Excluir o Agente Político?"), this)) return;
    if (temRegistro()) {
        try {
            marovia::db::Connection& conexao = *dm->Conexao;
            if (!conexao.inTransaction()) conexao.startTransaction();
            registro_->deleteRecord();
            // A rejected deletion is announced and comes back by the main data module.
            if (registro_->changeCount() > 0 && registro_->applyUpdates(-1) > 0)
                desfazTransacao();
            else
                conexao.commit();
            reabreLista();
        } catch (const marovia::Error& e) {
            desfazTransacao();
            MensagemRegistro(e.message(), this);
        }
    }
    modoConsulta();
}

void PersonRegisterForm::aposModoConsulta() {
    // The search is of use while browsing, where Pesquisar is enabled: its
    // box is the one plain edit that browse mode leaves open (still emptied).
    edPesquisar->setEnabled(true);
    QPalette cores = edPesquisar->palette();
    cores.setColor(QPalette::Base, QApplication::palette(edPesquisar).color(QPalette::Base));
    edPesquisar->setPalette(cores);
}

void PersonRegisterForm::BitPesquisarClick() {
    if (!marovia::ui::acceptSearchText(edPesquisar, this)) return;
    const QString t = edPesquisar->text();
    QString condicao;
    if (rdCodigo->isChecked()) {
        // An empty text lists every row; a text that is not a whole number lists none.
        bool ok = false;
        const qlonglong codigo = t.trimmed().toLongLong(&ok);
        if (ok) {
            condicao = QStringLiteral(" WHERE CODIGO = :CODIGO");
            cdsLista->setParam(QStringLiteral("CODIGO"), codigo);
        } else if (!t.trimmed().isEmpty()) {
            condicao = QStringLiteral(" WHERE 1 = 0");
        }
    } else {
        condicao = QStringLiteral(" WHERE NOME LIKE :NOME");
        cdsLista->setParam(QStringLiteral("NOME"), u'%' + t + u'%');
    }
    cdsLista->close();
    cdsLista->setCommandText(listaSql_ + condicao + QStringLiteral(" ORDER BY CODIGO"));
    cdsLista->open();
}
