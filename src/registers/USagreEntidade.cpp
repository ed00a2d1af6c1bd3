#include "registers/USagreEntidade.h"

#include "app/BaseDados.h"
#include "app/LookupDialog.h"
#include "app/TrataErros.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "controls/ColorRef.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

TFSagreEntidade::TFSagreEntidade(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSagreEntidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Entidades Contábeis (VOLM - SAGRES)"));
    const LookupDataSet l =
        criaLookupDataSet(this, QStringLiteral("cdsEntidade"), QStringLiteral("select * from TABEMPRESA"));
    cdsEntidade = l.cds;
    l.dsp->updateMode = marovia::dataset::UpdateMode::WhereChanged;
    AnunciaRejeitadas(*cdsEntidade);
    cdsEntidade->beforeInsert = [](ClientDataSet&) { throw marovia::Abort(); };
    cdsEntidade->beforeDelete = [](ClientDataSet&) { throw marovia::Abort(); };
    cdsEntidade->afterPost = [this](ClientDataSet&) { btnOKClick(); };

    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos SAGRES"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    auto* corpo = new QHBoxLayout;
    DBGrid1 = new TDBGridEdit(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsEntidade);
    DBGrid1->cellColor = [this](int linha, int campo, bool selecionada) {
        const marovia::dataset::Field* codigo = cdsEntidade->findField(QStringLiteral("CODAUDESP"));
        if (codigo && campo == codigo->index() && cdsEntidade->valueAt(linha, campo).toString().trimmed().isEmpty())
            return colorFromRef(selecionada ? 0x0000FF : 0x8080FF);
        return CorZebrada(ZebraSet::B, linha + 1, selecionada);
    };
    cdsEntidade->afterOpen = [this](ClientDataSet& ds) {
        for (int c = 0; c < DBGrid1->dataModel()->columnCount(); ++c) {
            const QString nome = ds.field(DBGrid1->fieldAt(c)).name().toUpper();
            DBGrid1->setColumnHidden(c, nome != QLatin1String("EMPRESA") && nome != QLatin1String("NOME") &&
                                            nome != QLatin1String("CODAUDESP"));
        }
        for (const char* campo : {"EMPRESA", "NOME"})
            if (auto* f = ds.findField(QString::fromLatin1(campo))) f->setReadOnly(true);
        const QStringList titulos{QStringLiteral("EMPRESA=Empresa"), QStringLiteral("NOME=Descrição da Unidade"),
                                  QStringLiteral("CODAUDESP=Código SAGRES")};
        for (const QString& t : titulos)
            if (auto* f = ds.findField(t.section(u'=', 0, 0))) f->setDisplayLabel(t.section(u'=', 1));
    };
    corpo->addWidget(DBGrid1, 2);
    auto* info = new QLabel(QStringLiteral("Ficam obrigados ao envio de remessa de dados e informações "
                                           "individualizados:\n\n    Prefeituras; \n    Câmaras municipais; \n"
                                           "    Entidades vinculadas ao regime próprio de previdência social – RPPS,"
                                           "\n\nAs outras entidades devem usar o mesmo Código SAGRES da Prefeitura"),
                            this);
    info->setWordWrap(true);
    corpo->addWidget(info, 1);
    layout->addLayout(corpo, 1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    for (QPushButton* b : {btnOK, btncancelar}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFSagreEntidade::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(900, 520);
}

void TFSagreEntidade::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!cdsEntidade->active()) FormShow();
}

void TFSagreEntidade::FormShow() {
    cdsEntidade->close();
    cdsEntidade->open();
    cdsEntidade->first();
}

void TFSagreEntidade::btnOKClick() {
    // The post inside this save comes back here: the running save applies it.
    if (salvando_ || !cdsEntidade->active() || cdsEntidade->isEmpty()) return;
    salvando_ = true;
    marovia::db::Connection& conexao = *dm->Conexao;
    const QVariant empresa = cdsEntidade->fieldByName(QStringLiteral("EMPRESA")).value();
    try {
        if (cdsEntidade->state() == DataSetState::Edit) cdsEntidade->post();
        if (!conexao.inTransaction()) conexao.startTransaction();
        // Read, lift, apply and put back in one transaction: an end of the
        // program half-way leaves the lock as it was.
        marovia::db::Query q(&conexao);
        q.setSql(QStringLiteral("select trava, travadiario from tabempresa where empresa = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa);
        q.open();
        const QVariant trava = q.eof() ? QVariant() : q.value(0);
        const QVariant travaDiario = q.eof() ? QVariant() : q.value(1);
        q.close();
        q.setSql(QStringLiteral("update tabempresa set travadiario = Null, trava = Null where empresa = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa);
        q.execSql();
        const int rejeitadas = cdsEntidade->changeCount() > 0 ? cdsEntidade->applyUpdates(-1) : 0;
        if (rejeitadas > 0) {
            conexao.rollback();
            salvando_ = false;
            return;
        }
        q.setSql(
            QStringLiteral("update tabempresa set travadiario = :TRAVADIARIO, trava = :TRAVA where empresa = "
                           ":EMPRESA"));
        q.setParam(QStringLiteral("TRAVADIARIO"), travaDiario);
        q.setParam(QStringLiteral("TRAVA"), trava);
        q.setParam(QStringLiteral("EMPRESA"), empresa);
        q.execSql();
        conexao.commit();
    } catch (const marovia::Error& e) {
        if (conexao.inTransaction()) {
            try {
                conexao.rollback();
            } catch (const marovia::Error&) {
            }
        }
        marovia::ui::showMessage(QStringLiteral("Não Foi Possivel Salvar o Relacionamento:") + u'\r' + e.message());
    }
    salvando_ = false;
}
