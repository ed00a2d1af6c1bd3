#include "registers/UParamCaixa.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/UFundo.h"
#include "app/UHelp.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataAwareControls.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

TFrmParamCaixa::TFrmParamCaixa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmParamCaixa"));
    setWindowTitle(QStringLiteral("Configuração do Elenco Contábil para as Contas Caixa"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(
        QStringLiteral("Informe a Conta do Elenco Contábil que será Usada como Conta \"CAIXA GERAL\""), this);
    auto* corpo = new QVBoxLayout(grupo);
    DBEdit1 = new TDBEdit(grupo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(dm->cdsCadCli);
    DBEdit1->setDataField(QStringLiteral("KALDOCAIXA"));
    corpo->addWidget(DBEdit1);
    corpo->addWidget(new QLabel(QStringLiteral("Exemplo: 31110101  = balco (311101) + entidade (01) \n"
                                               "A conta não pode estar sendo usada por nenhuma conta bancária."),
                                grupo));
    layout->addWidget(grupo);
    BitBtn1 = new QPushButton(QStringLiteral("Help"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(BitBtn1);
    rodape->addStretch();
    rodape->addWidget(btnOK);
    layout->addLayout(rodape);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFrmParamCaixa::btnOKClick);
    marovia::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFrmParamCaixa::BitBtn1Click);

    // A row the server refuses is announced while this form saves.
    marovia::dataset::Provider* dsp = dm->cdsCadCli->provider();
    erroAnterior_ = dsp->onUpdateError;
    dsp->onUpdateError = [](marovia::dataset::Provider&, ClientDataSet&, const marovia::DatabaseError& e,
                            marovia::dataset::UpdateKind, marovia::dataset::UpdateErrorAction& acao) {
        TrataErroBanco(e.message());
        acao = marovia::dataset::UpdateErrorAction::Skip;
    };
}

TFrmParamCaixa::~TFrmParamCaixa() {
    if (dm && dm->cdsCadCli) dm->cdsCadCli->provider()->onUpdateError = erroAnterior_;
}

void TFrmParamCaixa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmParamCaixa::FormShow() {
    ClientDataSet& cli = *dm->cdsCadCli;
    cli.close();
    cli.open();
    if (!cli.isEmpty()) cli.edit();
}

void TFrmParamCaixa::btnOKClick() {
    ClientDataSet& cli = *dm->cdsCadCli;
    marovia::db::Connection& conexao = *dm->Conexao;
    const auto desfaz = [&conexao] {
        if (conexao.inTransaction()) conexao.rollback();
    };
    try {
        DBEdit1->UpdateRecord();
        if (cli.state() == DataSetState::Edit || cli.state() == DataSetState::Insert) cli.post();
        if (!conexao.inTransaction()) conexao.startTransaction();
        // A refused row was announced; the edit stays pending for another try.
        if (cli.changeCount() > 0 && cli.applyUpdates(-1) > 0) {
            desfaz();
            return;
        }
        conexao.commit();
    } catch (const marovia::Error& e) {
        desfaz();
        TrataErroBanco(e.message());
        return;
    }
    marovia::ui::messageBox(QStringLiteral("Alteração Salva Com Sucesso!"), QStringLiteral("Atenção"),
                            marovia::ui::MB_OK | marovia::ui::MB_ICONINFORMATION, this);
}

void TFrmParamCaixa::BitBtn1Click() {
    auto ajuda = std::make_unique<TFrmHelp>(this);
    MostraModalComFundo(ajuda.get());
}
