#include "registers/URelacionarFonte.h"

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
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/GridForms.h"
#include "registers/UFLista.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

namespace {

const QString kFonte = QStringLiteral(
    R"sql(SELECT V.VINGRUPO, V.VINCODIGO, (V.VINGRUPO||' '||V.VINCODIGO) AS CODIGO, V.VINCODIGONOME AS DESCRICAO, V.VINCODIGO_TCE FROM VINCODIGO V ORDER BY V.VINGRUPO, V.VINCODIGO)sql");
const QString kArquivo = QStringLiteral("MAROVIA_FONTE_RECURSO_2020.XML");

}  // namespace

TFrmRelacionarFonte::TFrmRelacionarFonte(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRelacionarFonte"));
    setWindowTitle(QStringLiteral("Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES"));
    const LookupDataSet l = criaLookupDataSet(this, QStringLiteral("cdsFonte"), kFonte);
    cdsFonte = l.cds;
    l.dsp->updateMode = marovia::dataset::UpdateMode::WhereKeyOnly;
    l.dsp->quoteNames = true;
    AnunciaRejeitadas(*cdsFonte);
    cdsFonte->beforeInsert = [](ClientDataSet&) { throw marovia::Abort(); };
    cdsFonte->beforeDelete = [](ClientDataSet&) { throw marovia::Abort(); };
    cdsFonte->afterOpen = [this](ClientDataSet& ds) {
        // Only the court code is written; the link's name is shown alone.
        for (const char* campo : {"CODIGO", "DESCRICAO"})
            if (auto* f = ds.findField(QString::fromLatin1(campo))) {
                f->setReadOnly(true);
                f->setProviderFlags(0);
            }
        for (const char* campo : {"VINGRUPO", "VINCODIGO"})
            if (auto* f = ds.findField(QString::fromLatin1(campo))) f->setReadOnly(true);
        const QStringList titulos{QStringLiteral("VINCODIGO_TCE= SAGRES "), QStringLiteral("CODIGO= Código"),
                                  QStringLiteral("DESCRICAO= Descrição")};
        for (const QString& t : titulos)
            if (auto* f = ds.findField(t.section(u'=', 0, 0))) f->setDisplayLabel(t.section(u'=', 1));
        QHeaderView* cabecalho = DBGrid1->horizontalHeader();
        for (int c = 0; c < DBGrid1->dataModel()->columnCount(); ++c) {
            const QString nome = ds.field(DBGrid1->fieldAt(c)).name();
            DBGrid1->setColumnHidden(c, nome == QLatin1String("VINGRUPO") || nome == QLatin1String("VINCODIGO"));
            if (nome == QLatin1String("VINCODIGO_TCE")) cabecalho->moveSection(cabecalho->visualIndex(c), 0);
        }
    };

    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Relação de Vinculos de Aplicação"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    DBGrid1 = new TDBGridEdit(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsFonte);
    DBGrid1->installEventFilter(this);
    DBGrid1->cellColor = [this](int linha, int campo, bool selecionada) {
        const marovia::dataset::Field* tce = cdsFonte->findField(QStringLiteral("VINCODIGO_TCE"));
        if (tce && campo == tce->index()) {
            const QString codigo = cdsFonte->valueAt(linha, campo).toString();
            if (codigoAusente(codigo)) return colorFromRef(selecionada ? 0x0000FF : 0x8080FF);
        }
        return CorZebrada(ZebraSet::B, linha + 1, selecionada);
    };
    marovia::ui::connectGuarded(DBGrid1, &QAbstractItemView::clicked, this, &TFrmRelacionarFonte::mostraDescricao);
    layout->addWidget(DBGrid1, 1);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
    dicas->addWidget(new QLabel(QStringLiteral("F2 - para Localizar Vinculo"), this));
    dicas->addStretch();
    layout->addLayout(dicas);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("MAROVIA: "), this));
    lblTitulo2 = new QLabel(QStringLiteral("                 ..."), this);
    lblTitulo2->setObjectName(QStringLiteral("lblTitulo2"));
    rodape->addWidget(lblTitulo2, 1);
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    for (QPushButton* b : {btnOK, btncancelar}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFrmRelacionarFonte::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, &TFrmRelacionarFonte::btncancelarClick);
    resize(820, 560);
}

void TFrmRelacionarFonte::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!cdsFonte->active()) FormShow();
}

void TFrmRelacionarFonte::FormShow() {
    cdsFonte->close();
    cdsFonte->open();
    cdsXML_FONTE.load(kArquivo);
}

bool TFrmRelacionarFonte::tabelaExiste() const {
    return !CourtCodeTable::find(kArquivo).isEmpty();
}

bool TFrmRelacionarFonte::codigoAusente(const QString& codigo) const {
    if (codigo.trimmed().isEmpty()) return true;
    return cdsXML_FONTE.loaded() && !cdsXML_FONTE.contains(SoNumeros(codigo));
}

void TFrmRelacionarFonte::mostraDescricao() {
    if (!cdsXML_FONTE.loaded() || !cdsFonte->active() || cdsFonte->isEmpty()) return;
    const QString codigo = SoNumeros(cdsFonte->fieldByName(QStringLiteral("VINCODIGO_TCE")).asString());
    lblTitulo2->setText(cdsXML_FONTE.contains(codigo) ? QString(17, u' ') + cdsXML_FONTE.description(codigo)
                                                      : QString());
}

void TFrmRelacionarFonte::relaciona() {
    if (!cdsFonte->active() || cdsFonte->isEmpty()) return;
    auto lista = std::make_unique<TFLista>(this);
    lista->pNome->setText(QStringLiteral("01 - Relação de Vinculos de Aplicação"));
    lista->LISTA = QStringLiteral("01");
    lista->lblStatus->setText(cdsFonte->fieldByName(QStringLiteral("CODIGO")).asString() + QStringLiteral(" - ") +
                              cdsFonte->fieldByName(QStringLiteral("DESCRICAO")).asString());
    if (TFLista::mostra(lista.get()) != mrOk || !lista->temEscolha()) return;
    cdsXML_FONTE.load(kArquivo);
    if (cdsFonte->state() == DataSetState::Browse) cdsFonte->edit();
    cdsFonte->fieldByName(QStringLiteral("VINCODIGO_TCE")).setValue(lista->codigoEscolhido());
    cdsFonte->post();
    mostraDescricao();
}

bool TFrmRelacionarFonte::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        relaciona();
        return true;
    }
    if (watched == DBGrid1 && event->type() == QEvent::KeyRelease) mostraDescricao();
    return QDialog::eventFilter(watched, event);
}

void TFrmRelacionarFonte::btnOKClick() {
    if (!DBGrid1->postRow()) return;
    marovia::db::Connection& conexao = *dm->Conexao;
    int rejeitadas = 0;
    try {
        if (cdsFonte->state() == DataSetState::Edit) cdsFonte->post();
        if (!conexao.inTransaction()) conexao.startTransaction();
        if (cdsFonte->changeCount() > 0) rejeitadas = cdsFonte->applyUpdates(-1);
        // The links the server accepted are kept; each refused one was
        // announced and stays pending as edited.
        conexao.commit();
    } catch (const marovia::Error& e) {
        if (conexao.inTransaction()) conexao.rollback();
        TrataErroBanco(e.message());
        return;
    }
    if (rejeitadas == 0) marovia::ui::showMessage(QStringLiteral("Alteração Salva Com Sucesso!"));
}

void TFrmRelacionarFonte::btncancelarClick() {
    DescartaGrade(*cdsFonte);
    cdsFonte->close();
    done(mrCancel);
}

void TFrmRelacionarFonte::reject() {
    btncancelarClick();
}
