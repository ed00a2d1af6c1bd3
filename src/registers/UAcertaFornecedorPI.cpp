#include "registers/UAcertaFornecedorPI.h"

#include "app/LookupDialog.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;

namespace {

const QString kTodos = QStringLiteral(R"sql(SELECT * FROM SAGRES_FORNECEDOR ORDER BY REF, NOME)sql");

void referenciaInvalida() {
    MostraMensagem(QStringLiteral("Referência Inválida!"), TMsgDlgType::mtWarning);
}

}  // namespace

TfrmAcertaFornecedorPI::TfrmAcertaFornecedorPI(QWidget* parent) : QDialog(parent) {
    DesligaConexao();
    setObjectName(QStringLiteral("frmAcertaFornecedorPI"));
    setWindowTitle(QStringLiteral("Acerta de Forncedores para o  SAGRES"));
    const LookupDataSet l = criaLookupDataSet(this, QStringLiteral("cdsFOR"), kTodos);
    sqlFOR = l.sql;
    dspFOR = l.dsp;
    cdsFOR = l.cds;
    // A row is written by its key, the supplier and its reference month.
    dspFOR->updateMode = marovia::dataset::UpdateMode::WhereKeyOnly;
    AnunciaRejeitadas(*cdsFOR);
    // A reference typed in the grid must be a month "MM.YYYY".
    cdsFOR->beforePost = [](ClientDataSet& ds) {
        const marovia::dataset::Field& ref = ds.fieldByName(QStringLiteral("REF"));
        if (ref.asString() == ref.oldValue().toString() &&
            ds.updateStatus() != marovia::dataset::UpdateStatus::Inserted)
            return;
        if (ReferenciaValida(ref.asString())) return;
        referenciaInvalida();
        throw marovia::Abort();
    };

    auto* layout = new QVBoxLayout(this);
    auto* titulo =
        new QLabel(QStringLiteral("Relação de Fornecedores e suas Referências de Envio para o SAGRES"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);

    auto* filtro = new QHBoxLayout;
    auto* grupoNome = new QGroupBox(QStringLiteral(" Nome do Fornecedor "), this);
    edNome = new QLineEdit(grupoNome);
    edNome->setObjectName(QStringLiteral("edNome"));
    (new QHBoxLayout(grupoNome))->addWidget(edNome);
    auto* grupoCPF = new QGroupBox(QStringLiteral(" CPF/CNPJ (só os números) "), this);
    edCPF = new QLineEdit(grupoCPF);
    edCPF->setObjectName(QStringLiteral("edCPF"));
    (new QHBoxLayout(grupoCPF))->addWidget(edCPF);
    BitAplicar = new QPushButton(QStringLiteral("Filtrar"), this);
    BitAplicar->setObjectName(QStringLiteral("BitAplicar"));
    BitAplicar->setAutoDefault(false);
    filtro->addWidget(grupoNome, 2);
    filtro->addWidget(grupoCPF, 1);
    filtro->addWidget(BitAplicar);
    layout->addLayout(filtro);

    auto* referencia = new QHBoxLayout;
    referencia->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), this));
    cboAno = new QComboBox(this);
    cboAno->setObjectName(QStringLiteral("cboAno"));
    cboAno->setEditable(true);
    referencia->addWidget(cboAno);
    referencia->addWidget(new QLabel(QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\n"
                                                    "Deseja que o Fornecedor seja Exportada para o SAGRES."),
                                     this));
    BitAlterar = new QPushButton(QStringLiteral("Alterar Todas"), this);
    BitAlterar->setObjectName(QStringLiteral("BitAlterar"));
    BitAlterar->setAutoDefault(false);
    referencia->addWidget(BitAlterar);
    layout->addLayout(referencia);

    DBGrid1 = new TDBGridEdit(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsFOR);
    PintaLinhasVazias(DBGrid1, QStringLiteral("REF"));
    layout->addWidget(DBGrid1, 1);

    addSaveBackRow(this, layout, btnOK, btncancelar);

    marovia::ui::connectGuarded(BitAplicar, &QPushButton::clicked, this, &TfrmAcertaFornecedorPI::BitAplicarClick);
    marovia::ui::connectGuarded(edNome, &QLineEdit::returnPressed, this, &TfrmAcertaFornecedorPI::BitAplicarClick);
    marovia::ui::connectGuarded(edCPF, &QLineEdit::returnPressed, this, &TfrmAcertaFornecedorPI::BitAplicarClick);
    marovia::ui::connectGuarded(BitAlterar, &QPushButton::clicked, this, &TfrmAcertaFornecedorPI::BitAlterarClick);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TfrmAcertaFornecedorPI::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, &TfrmAcertaFornecedorPI::btncancelarClick);
    resize(980, 600);
}

void TfrmAcertaFornecedorPI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!cdsFOR->active()) FormShow();
}

void TfrmAcertaFornecedorPI::FormShow() {
    cboAno->clear();
    cboAno->addItems(MesesDoAno());
    cdsFOR->close();
    cdsFOR->setCommandText(kTodos);
    cdsFOR->open();
}

void TfrmAcertaFornecedorPI::BitAplicarClick() {
    QString condicao;
    if (!edCPF->text().trimmed().isEmpty()) {
        condicao += QStringLiteral(" AND CPFCNPJ LIKE :CPF");
        cdsFOR->setParam(QStringLiteral("CPF"), u'%' + edCPF->text() + u'%');
    }
    if (!edNome->text().trimmed().isEmpty()) {
        condicao += QStringLiteral(" AND NOME LIKE :NOME");
        cdsFOR->setParam(QStringLiteral("NOME"), u'%' + edNome->text() + u'%');
    }
    cdsFOR->close();
    cdsFOR->setCommandText(QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR WHERE NOT REF IS NULL ") + condicao +
                           QStringLiteral(" ORDER BY REF, NOME"));
    cdsFOR->open();
}

void TfrmAcertaFornecedorPI::BitAlterarClick() {
    const QString referencia = cboAno->currentText().trimmed();
    if (!ReferenciaValida(referencia)) {
        referenciaInvalida();
        cboAno->setFocus();
        return;
    }
    AlteraTodas(*cdsFOR, DBGrid1, QStringLiteral("REF"), referencia);
}

void TfrmAcertaFornecedorPI::btnOKClick() {
    SalvaGrade(*cdsFOR, DBGrid1, this);
}

void TfrmAcertaFornecedorPI::btncancelarClick() {
    DescartaGrade(*cdsFOR);
    cdsFOR->close();
    done(mrCancel);
}

void TfrmAcertaFornecedorPI::reject() {
    btncancelarClick();
}
