#include "registers/GridForms.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "controls/ColorRef.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

namespace {

void desfaz() {
    marovia::db::Connection& conexao = *dm->Conexao;
    if (!conexao.inTransaction()) return;
    try {
        conexao.rollback();
    } catch (const marovia::Error&) {
    }
}

}  // namespace

void DesligaConexao() {
    if (dm && dm->Conexao && !dm->Conexao->inTransaction()) dm->Conexao->close();
}

bool SalvaGrade(ClientDataSet& cds, TDBGridEdit* grade, QWidget* dono) {
    if (grade && !grade->postRow()) return false;
    marovia::db::Connection& conexao = *dm->Conexao;
    try {
        if (cds.state() == DataSetState::Edit || cds.state() == DataSetState::Insert) cds.post();
        if (!conexao.inTransaction()) conexao.startTransaction();
        const int rejeitadas = cds.changeCount() > 0 ? cds.applyUpdates(-1) : 0;
        if (rejeitadas > 0) {
            desfaz();
            return false;
        }
        conexao.commit();
    } catch (const marovia::Abort&) {
        desfaz();
        return false;
    } catch (const marovia::Error& e) {
        desfaz();
        TrataErroBanco(e.message());
        return false;
    }
    marovia::ui::messageBox(QStringLiteral("Informações Salvas Com Sucesso!"), QStringLiteral("Atenção"),
                            marovia::ui::MB_OK | marovia::ui::MB_ICONINFORMATION, dono);
    return true;
}

void DescartaGrade(ClientDataSet& cds) {
    if (cds.state() == DataSetState::Edit || cds.state() == DataSetState::Insert) cds.cancel();
    if (cds.active() && cds.changeCount() > 0) cds.cancelUpdates();
    desfaz();
}

void AnunciaRejeitadas(ClientDataSet& cds) {
    cds.provider()->onUpdateError = [](marovia::dataset::Provider&, ClientDataSet&, const marovia::DatabaseError& e,
                                       marovia::dataset::UpdateKind, marovia::dataset::UpdateErrorAction& acao) {
        TrataErroBanco(e.message());
        acao = marovia::dataset::UpdateErrorAction::Skip;
    };
}

void PintaLinhasVazias(TDBGridEdit* grade, const QString& campo) {
    grade->cellColor = [grade, campo](int linha, int, bool selecionada) {
        ClientDataSet* ds = grade->dataSet();
        if (selecionada) return CorZebrada(ZebraSet::B, linha + 1, true);
        const marovia::dataset::Field* f = ds ? ds->findField(campo) : nullptr;
        if (f && ds->valueAt(linha, f->index()).toString().trimmed().isEmpty() &&
            !ds->valueAt(linha, f->index()).toDate().isValid())
            return colorFromRef(0x8080FF);
        return CorZebrada(ZebraSet::B, linha + 1, false);
    };
}

bool ReferenciaValida(const QString& texto) {
    static const QRegularExpression formato(QStringLiteral("^(0[1-9]|1[0-2])\\.\\d{4}$"));
    return formato.match(texto.trimmed()).hasMatch();
}

QStringList MesesDoAno() {
    ClientDataSet& cliente = *dm->qrCliente;
    cliente.close();
    cliente.open();
    const QString ano = cliente.fieldByName(QStringLiteral("mexer")).asString();
    QStringList meses;
    for (int m = 1; m <= 12; ++m) meses << QStringLiteral("%1.").arg(m, 2, 10, QLatin1Char('0')) + ano;
    return meses;
}

void AlteraTodas(ClientDataSet& cds, TDBGridEdit* grade, const QString& campo, const QVariant& valor) {
    if (grade && !grade->postRow()) return;
    for (cds.first(); !cds.eof(); cds.next()) {
        cds.edit();
        cds.fieldByName(campo).setValue(valor);
        cds.post();
    }
}

void PreencheEntidades(QComboBox* combo) {
    ClientDataSet& entidades = *dm->CdsEntidade;
    entidades.close();
    entidades.open();
    combo->clear();
    combo->addItem(QStringLiteral("00 - CONSOLIDADO"));
    for (entidades.first(); !entidades.eof(); entidades.next())
        combo->addItem(QStringLiteral("%1 - ").arg(entidades.fieldByName(QStringLiteral("empresa")).asInteger(), 2, 10,
                                                   QLatin1Char('0')) +
                       entidades.fieldByName(QStringLiteral("nome")).asString());
    combo->setCurrentIndex(0);
}

QVariant EntidadeEscolhida(const QComboBox* combo, bool& ok) {
    const QString codigo = combo->currentText().section(QStringLiteral(" - "), 0, 0).trimmed();
    const int empresa = codigo.toInt(&ok);
    if (codigo.isEmpty()) ok = false;
    return ok && empresa >= 1 ? QVariant(empresa) : QVariant();
}

void addSaveBackRow(QWidget* dono, QBoxLayout* layout, QPushButton*& btnOK, QPushButton*& btncancelar) {
    btnOK = new QPushButton(QStringLiteral("&Salvar"), dono);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), dono);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    btncancelar->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);
}
