#include "registers/RegisterFormBase.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/db/Connection.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;
namespace ui = marovia::ui;

void MensagemRegistro(const QString& texto, QWidget* dono) {
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONINFORMATION, dono);
}

bool PerguntaRegistro(const QString& texto, QWidget* dono) {
    return ui::messageBox(texto, QStringLiteral("MAROVIA"), ui::MB_YESNO | ui::MB_ICONQUESTION, dono) == ui::IDYES;
}

RegisterFormBase::RegisterFormBase(ClientDataSet* registro, const QString& listaSql, QWidget* parent)
    : QDialog(parent), registro_(registro), listaSql_(listaSql) {
    const LookupDataSet lista = criaLookupDataSet(this, QStringLiteral("cdsLista"), listaSql);
    sqlLista = lista.sql;
    dspLista = lista.dsp;
    cdsLista = lista.cds;
    dsLista = new marovia::dataset::DataSetTableModel(cdsLista, this);
}

void RegisterFormBase::criaComponentes() {
    const auto botao = [this](const QString& nome, const QString& texto, int tag) {
        auto* b = new TRzBitBtn(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        if (tag) setComponentTag(b, tag);
        return b;
    };
    BitInsirir = botao(QStringLiteral("BitInsirir"), QStringLiteral("&Inserir"), 0);
    BitAlterar = botao(QStringLiteral("BitAlterar"), QStringLiteral("&Alterar"), 0);
    BitExcluir = botao(QStringLiteral("BitExcluir"), QStringLiteral("&Excluir"), 0);
    BitOk = botao(QStringLiteral("BitOk"), QStringLiteral("&Ok"), 55);
    BitCancelar = botao(QStringLiteral("BitCancelar"), QStringLiteral("&Cancelar"), 55);
    BitSair = botao(QStringLiteral("BitSair"), QStringLiteral("&Voltar"), 0);
    marovia::ui::connectGuarded(BitSair, &QPushButton::clicked, this, &RegisterFormBase::BitSairClick);

    const auto navegacao = [this](const QString& nome, Qt::ArrowType seta, void (RegisterFormBase::*acao)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setArrowType(seta);
        marovia::ui::connectGuarded(b, &QToolButton::clicked, this, acao);
        return b;
    };
    spFirst = navegacao(QStringLiteral("spFirst"), Qt::UpArrow, &RegisterFormBase::spFirstClick);
    spPrior = navegacao(QStringLiteral("spPrior"), Qt::LeftArrow, &RegisterFormBase::spPriorClick);
    spNext = navegacao(QStringLiteral("spNext"), Qt::RightArrow, &RegisterFormBase::spNextClick);
    spLast = navegacao(QStringLiteral("spLast"), Qt::DownArrow, &RegisterFormBase::spLastClick);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setComponentTag(DBGrid1, 99);
    ConfiguraGradeConsulta(DBGrid1, dsLista, ZebraSet::B);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    marovia::ui::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, &RegisterFormBase::DBGrid1DblClick);
    marovia::ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (!cdsLista->active() || cdsLista->isEmpty()) return;
        OrdenaPelaColuna(cdsLista, dsLista, coluna);
    });
}

QHBoxLayout* RegisterFormBase::rodapeNavegacao() {
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(spFirst);
    rodape->addWidget(spPrior);
    rodape->addWidget(spNext);
    rodape->addWidget(spLast);
    rodape->addStretch();
    rodape->addWidget(BitOk);
    rodape->addWidget(BitCancelar);
    rodape->addWidget(BitSair);
    return rodape;
}

bool RegisterFormBase::emEdicao() const {
    return registro_->state() == DataSetState::Insert || registro_->state() == DataSetState::Edit;
}

bool RegisterFormBase::temRegistro() const {
    return registro_->active() && (registro_->state() == DataSetState::Insert || !registro_->isEmpty());
}

void RegisterFormBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void RegisterFormBase::FormShow() {
    reabreLista();
    modoConsulta();
}

void RegisterFormBase::modoConsulta() {
    ModoConsulta(this);
    modoEdicao_ = false;
    aposModoConsulta();
}

void RegisterFormBase::modoEdicao() {
    ModoEdicao(this);
    modoEdicao_ = true;
}

void RegisterFormBase::keyPressEvent(QKeyEvent* event) {
    if (modoEdicao_ && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegisterFormBase::done(int result) {
    registro_->close();
    cdsLista->close();
    QDialog::done(result);
}

void RegisterFormBase::BitSairClick() {
    close();
}

void RegisterFormBase::reabreLista() {
    cdsLista->close();
    cdsLista->open();
    mostraColunas();
}

void RegisterFormBase::carregaRegistro(const QVariant& codigo) {
    registro_->close();
    registro_->setParam(QStringLiteral("CODIGO"), codigo);
    registro_->open();
}

void RegisterFormBase::DBGrid1DblClick() {
    // A row being inserted or changed is confirmed or cancelled first.
    if (emEdicao()) return;
    if (!cdsLista->active() || cdsLista->isEmpty()) return;
    carregaRegistro(cdsLista->fieldByName(QStringLiteral("CODIGO")).value());
    aposDuploClique();
}

void RegisterFormBase::spFirstClick() {
    navega(Passo::First);
}
void RegisterFormBase::spPriorClick() {
    navega(Passo::Prior);
}
void RegisterFormBase::spNextClick() {
    navega(Passo::Next);
}
void RegisterFormBase::spLastClick() {
    navega(Passo::Last);
}

void RegisterFormBase::navega(Passo passo) {
    if (emEdicao()) return;
    try {
        const bool extremo = passo == Passo::First || passo == Passo::Last;
        if (extremo || !cdsLista->active()) {
            cdsLista->close();
            cdsLista->setCommandText(listaCompleta());
            cdsLista->open();
            mostraColunas();
        }
        if (extremo) {
            passo == Passo::First ? cdsLista->first() : cdsLista->last();
        } else {
            if (registro_->active() && !registro_->isEmpty())
                cdsLista->locate(QStringLiteral("CODIGO"), registro_->fieldByName(QStringLiteral("CODIGO")).value());
            passo == Passo::Next ? cdsLista->next() : cdsLista->prior();
        }
        if (!cdsLista->isEmpty()) carregaRegistro(cdsLista->fieldByName(QStringLiteral("CODIGO")).value());
        modoConsulta();
    } catch (const marovia::Error&) {
        ui::messageBox(QStringLiteral("Erro ao Abrir o Registro!"), QStringLiteral("Erro"),
                       ui::MB_OK | ui::MB_ICONERROR, this);
    }
}

void RegisterFormBase::desfazTransacao() {
    if (!dm->Conexao->inTransaction()) return;
    try {
        dm->Conexao->rollback();
    } catch (const marovia::Error&) {
        // The connection is gone: nothing of the transaction was kept.
    }
}

bool RegisterFormBase::gravaRegistro() {
    if (emEdicao()) {
        try {
            registro_->post();
        } catch (const marovia::Error&) {
            // The main data module has shown why the row cannot be posted.
            throw marovia::Abort();
        }
    }
    marovia::db::Connection& conexao = *dm->Conexao;
    if (!conexao.inTransaction()) conexao.startTransaction();
    if (registro_->changeCount() > 0 && registro_->applyUpdates(-1) > 0) {
        desfazTransacao();
        return false;
    }
    conexao.commit();
    reabreLista();
    return true;
}

void RegisterFormBase::confirma() {
    try {
        gravaRegistro();
    } catch (const marovia::Abort&) {
        desfazTransacao();
    } catch (const marovia::Error& e) {
        desfazTransacao();
        TrataErroBanco(e.message());
    }
    modoConsulta();
}

void RegisterFormBase::cancela() {
    if (emEdicao()) registro_->cancel();
    if (registro_->active() && registro_->changeCount() > 0) registro_->cancelUpdates();
    desfazTransacao();
    modoConsulta();
}
