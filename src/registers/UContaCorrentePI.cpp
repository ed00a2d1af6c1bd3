#include "registers/UContaCorrentePI.h"

#include "app/BaseDados.h"
#include "app/LookupDialog.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Provider.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;

namespace {

const QString kContas = QStringLiteral(
    R"sql(SELECT C.BANCO, C.AGENCIA, C.CONTA, C.BALCO, C.RECUR, C.DT_INSERIR, C.EMPRESA, E.NOME FROM DESCON C INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA %1 order by C.CONTA)sql");

}  // namespace

TfrmContaCorrentePI::TfrmContaCorrentePI(QWidget* parent) : QDialog(parent) {
    DesligaConexao();
    setObjectName(QStringLiteral("frmContaCorrentePI"));
    setWindowTitle(QStringLiteral("Acerta Conta Corrente para Exportar para o  SAGRES"));
    const LookupDataSet l = criaLookupDataSet(this, QStringLiteral("cdsConta"), kContas.arg(QString()));
    sqlConta = l.sql;
    dspConta = l.dsp;
    cdsConta = l.cds;
    dspConta->updateMode = marovia::dataset::UpdateMode::WhereKeyOnly;
    AnunciaRejeitadas(*cdsConta);
    cdsConta->afterOpen = [this](ClientDataSet&) { ordenaColunas(); };

    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Relação de Contas Corrente"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);

    auto* topo = new QHBoxLayout;
    auto* grupo = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
    auto* linhaEnt = new QHBoxLayout(grupo);
    cboEnt = new QComboBox(grupo);
    cboEnt->setObjectName(QStringLiteral("cboEnt"));
    BitAplicar = new QPushButton(QStringLiteral("Aplicar"), grupo);
    BitAplicar->setObjectName(QStringLiteral("BitAplicar"));
    BitAplicar->setAutoDefault(false);
    linhaEnt->addWidget(cboEnt, 1);
    linhaEnt->addWidget(BitAplicar);
    topo->addWidget(grupo, 2);
    auto* data = new QVBoxLayout;
    data->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), this));
    auto* linhaData = new QHBoxLayout;
    EvDateEdit1 = new TEvDateEdit(this);
    EvDateEdit1->setObjectName(QStringLiteral("EvDateEdit1"));
    BitAlterar = new QPushButton(QStringLiteral("Alterar Todas"), this);
    BitAlterar->setObjectName(QStringLiteral("BitAlterar"));
    BitAlterar->setAutoDefault(false);
    linhaData->addWidget(EvDateEdit1);
    linhaData->addWidget(BitAlterar);
    data->addLayout(linhaData);
    data->addWidget(new QLabel(QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\n"
                                              "Deseja que Conta seja Exportada para o SAGRES."),
                               this));
    topo->addLayout(data, 2);
    layout->addLayout(topo);

    DBGrid1 = new TDBGridEdit(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsConta);
    DBGrid1->setColumnReadOnly(QStringLiteral("NOME"));
    PintaLinhasVazias(DBGrid1, QStringLiteral("DT_INSERIR"));
    layout->addWidget(DBGrid1, 1);

    addSaveBackRow(this, layout, btnOK, btncancelar);

    marovia::ui::connectGuarded(BitAplicar, &QPushButton::clicked, this, &TfrmContaCorrentePI::BitAplicarClick);
    marovia::ui::connectGuarded(BitAlterar, &QPushButton::clicked, this, &TfrmContaCorrentePI::BitAlterarClick);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TfrmContaCorrentePI::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, &TfrmContaCorrentePI::btncancelarClick);
    resize(980, 600);
}

void TfrmContaCorrentePI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!cdsConta->active()) FormShow();
}

void TfrmContaCorrentePI::FormShow() {
    PreencheEntidades(cboEnt);
    cdsConta->close();
    cdsConta->setCommandText(kContas.arg(QString()));
    cdsConta->open();
}

void TfrmContaCorrentePI::ordenaColunas() {
    const QStringList ordem{QStringLiteral("DT_INSERIR"), QStringLiteral("CONTA"), QStringLiteral("BANCO"),
                            QStringLiteral("AGENCIA"),    QStringLiteral("RECUR"), QStringLiteral("BALCO"),
                            QStringLiteral("EMPRESA"),    QStringLiteral("NOME")};
    const QStringList titulos{QStringLiteral("DATA"), QStringLiteral("CONTA"),   QStringLiteral("BC"),
                              QStringLiteral("AG"),   QStringLiteral("TITULO"),  QStringLiteral("PLANO"),
                              QStringLiteral("EMP"),  QStringLiteral("ENTIDADE")};
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    for (int i = 0; i < ordem.size(); ++i) {
        if (auto* f = cdsConta->findField(ordem[i])) f->setDisplayLabel(titulos[i]);
        for (int c = 0; c < DBGrid1->dataModel()->columnCount(); ++c) {
            const int campo = DBGrid1->fieldAt(c);
            if (campo >= 0 && cdsConta->field(campo).name().compare(ordem[i], Qt::CaseInsensitive) == 0)
                cabecalho->moveSection(cabecalho->visualIndex(c), i);
        }
    }
}

void TfrmContaCorrentePI::BitAplicarClick() {
    bool ok = false;
    const QVariant empresa = EntidadeEscolhida(cboEnt, ok);
    if (!ok) {
        marovia::ui::messageBox(QStringLiteral("Selecione uma Entidade ..."), QStringLiteral("ATENÇÃO"),
                                marovia::ui::MB_OK | marovia::ui::MB_ICONINFORMATION, this);
        return;
    }
    cdsConta->close();
    if (empresa.isValid()) {
        cdsConta->setCommandText(kContas.arg(QStringLiteral(" WHERE C.EMPRESA = :EMPRESA ")));
        cdsConta->setParam(QStringLiteral("EMPRESA"), empresa);
    } else {
        cdsConta->setCommandText(kContas.arg(QString()));
    }
    cdsConta->open();
}

void TfrmContaCorrentePI::BitAlterarClick() {
    if (EvDateEdit1->DateEmpty()) {
        MostraMensagem(QStringLiteral("Data Inválida!"), TMsgDlgType::mtWarning);
        EvDateEdit1->setFocus();
        return;
    }
    AlteraTodas(*cdsConta, DBGrid1, QStringLiteral("DT_INSERIR"), DaysToDate(EvDateEdit1->DateValue()));
}

void TfrmContaCorrentePI::btnOKClick() {
    SalvaGrade(*cdsConta, DBGrid1, this);
}

void TfrmContaCorrentePI::btncancelarClick() {
    DescartaGrade(*cdsConta);
    cdsConta->close();
    done(mrCancel);
}

void TfrmContaCorrentePI::reject() {
    btncancelarClick();
}
