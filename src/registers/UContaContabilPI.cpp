#include "registers/UContaContabilPI.h"

#include "app/BaseDados.h"
#include "app/LookupDialog.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;

namespace {

const QString kContas = QStringLiteral(
    R"sql(SELECT DISTINCT EMPRESA, BALCO, TITCO, D_C, DT_INSERIR FROM CONPLA_VOLM ORDER BY EMPRESA, BALCO)sql");

}  // namespace

TfrmContaContabilPI::TfrmContaContabilPI(QWidget* parent) : QDialog(parent) {
    DesligaConexao();
    setObjectName(QStringLiteral("frmContaContabilPI"));
    setWindowTitle(QStringLiteral("Acerta Elenco Contábil para Exportar para o  SAGRES"));
    const LookupDataSet l = criaLookupDataSet(this, QStringLiteral("cdsConta"), kContas);
    cdsConta = l.cds;
    l.dsp->updateMode = marovia::dataset::UpdateMode::WhereKeyOnly;
    AnunciaRejeitadas(*cdsConta);
    marovia::dataset::FieldDef conta;
    conta.name = QStringLiteral("CONTA");
    conta.size = 18;
    conta.kind = marovia::dataset::FieldKind::Calculated;
    cdsConta->addField(conta);
    cdsConta->onCalcFields = [](ClientDataSet& ds) {
        ds.fieldByName(QStringLiteral("CONTA"))
            .setValue(ds.fieldByName(QStringLiteral("BALCO")).asString() +
                      QStringLiteral("%1").arg(ds.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2, 10,
                                               QLatin1Char('0')));
    };
    // The entity and the account together name a row.
    cdsConta->afterOpen = [](ClientDataSet& ds) {
        for (const char* chave : {"EMPRESA", "BALCO"})
            if (auto* f = ds.findField(QString::fromLatin1(chave)))
                f->setProviderFlags(f->providerFlags() | marovia::dataset::InKey);
    };

    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Elenco de Conta Contábil "), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Conta:"), this));
    edConta = new QLineEdit(this);
    edConta->setObjectName(QStringLiteral("edConta"));
    filtro->addWidget(edConta);
    filtro->addWidget(new QLabel(QStringLiteral("Data Maior que:"), this));
    edData = new TEvDateEdit(this);
    edData->setObjectName(QStringLiteral("edData"));
    filtro->addWidget(edData);
    BitFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    BitCorrigir = new QPushButton(QStringLiteral("Corrigir Datas"), this);
    filtro->addWidget(BitFiltrar);
    filtro->addWidget(BitCorrigir);
    filtro->addStretch();
    layout->addLayout(filtro);
    auto* data = new QHBoxLayout;
    data->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), this));
    EvDateEdit1 = new TEvDateEdit(this);
    EvDateEdit1->setObjectName(QStringLiteral("EvDateEdit1"));
    BitAlterar = new QPushButton(QStringLiteral("Alterar Todas"), this);
    data->addWidget(EvDateEdit1);
    data->addWidget(BitAlterar);
    data->addStretch();
    layout->addLayout(data);
    DBGrid1 = new TDBGridEdit(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsConta);
    DBGrid1->setColumnReadOnly(QStringLiteral("CONTA"));
    PintaLinhasVazias(DBGrid1, QStringLiteral("DT_INSERIR"));
    layout->addWidget(DBGrid1, 1);
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);
    for (QPushButton* b : {BitFiltrar, BitCorrigir, BitAlterar, btnOK, btncancelar}) b->setAutoDefault(false);

    marovia::ui::connectGuarded(BitFiltrar, &QPushButton::clicked, this, &TfrmContaContabilPI::BitFiltrarClick);
    marovia::ui::connectGuarded(edConta, &QLineEdit::returnPressed, this, &TfrmContaContabilPI::BitFiltrarClick);
    marovia::ui::connectGuarded(BitCorrigir, &QPushButton::clicked, this, &TfrmContaContabilPI::BitCorrigirClick);
    marovia::ui::connectGuarded(BitAlterar, &QPushButton::clicked, this, &TfrmContaContabilPI::BitAlterarClick);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TfrmContaContabilPI::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, &TfrmContaContabilPI::btncancelarClick);
    resize(900, 600);
}

void TfrmContaContabilPI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!cdsConta->active()) FormShow();
}

void TfrmContaContabilPI::FormShow() {
    cdsConta->close();
    cdsConta->setFiltered(false);
    cdsConta->open();
}

void TfrmContaContabilPI::BitFiltrarClick() {
    // The account is a prefix and the date a bound: compared as values, so
    // no text typed here becomes part of a filter expression.
    const QString conta = edConta->text();
    const QDate depois = edData->DateEmpty() ? QDate() : DaysToDate(edData->DateValue());
    if (conta.isEmpty() && !depois.isValid()) {
        cdsConta->setFiltered(false);
        return;
    }
    cdsConta->setFilter([conta, depois](ClientDataSet& ds) {
        if (!conta.isEmpty() && !ds.fieldByName(QStringLiteral("CONTA")).asString().startsWith(conta)) return false;
        if (depois.isValid()) {
            const QDate d = ds.fieldByName(QStringLiteral("DT_INSERIR")).asDate();
            if (!d.isValid() || d <= depois) return false;
        }
        return true;
    });
    cdsConta->setFiltered(true);
}

void TfrmContaContabilPI::BitCorrigirClick() {
    marovia::db::Query q(dm->Conexao);
    q.setSql(QStringLiteral("SELECT MEXER FROM CADCLI"));
    q.open();
    const QString ano = q.eof() ? QString() : q.text(QStringLiteral("MEXER")).trimmed();
    q.close();
    bool ok = false;
    const int y = ano.toInt(&ok);
    if (!ok || ano.size() != 4) return;
    q.setSql(QStringLiteral(
        R"sql(UPDATE CONPLA_VOLM SET DT_INSERIR = :PRIMEIRO WHERE CONPLA_VOLM.DT_INSERIR <= :ULTIMO)sql"));
    q.setParam(QStringLiteral("PRIMEIRO"), QDate(y, 1, 1));
    q.setParam(QStringLiteral("ULTIMO"), QDate(y, 1, 31));
    q.execSql();
    FormShow();
    marovia::ui::showMessage(QStringLiteral("Foi Corrigido as Datas Anteriores à 31/01/") + ano);
}

void TfrmContaContabilPI::BitAlterarClick() {
    if (EvDateEdit1->DateEmpty()) {
        MostraMensagem(QStringLiteral("Data Inválida!"), TMsgDlgType::mtWarning);
        EvDateEdit1->setFocus();
        return;
    }
    AlteraTodas(*cdsConta, DBGrid1, QStringLiteral("DT_INSERIR"), DaysToDate(EvDateEdit1->DateValue()));
}

void TfrmContaContabilPI::btnOKClick() {
    SalvaGrade(*cdsConta, DBGrid1, this);
}

void TfrmContaContabilPI::btncancelarClick() {
    DescartaGrade(*cdsConta);
    cdsConta->close();
    done(mrCancel);
}

void TfrmContaContabilPI::reject() {
    btncancelarClick();
}
