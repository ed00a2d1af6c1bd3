#include "app/LocalizaConta.h"

#include "app/BaseDados.h"
#include "app/LocalizaVinculo.h"
#include "app/UFundo.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/TypedText.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace marovia;

TFrmpesqconta* Frmpesqconta = nullptr;

namespace {

const QString kSqlDescon = QStringLiteral("SELECT * FROM DESCON ");

// A typed text bound as a parameter. The server would type it after the
// column it meets (three characters for a bank), so a longer text or the
// "%" appended for LIKE would fail instead of matching nothing.
QString texto(const QString& parametro) {
    return QStringLiteral("CAST(:") + parametro + QStringLiteral(" AS VARCHAR(100))");
}

// The account last chosen with OK, for the life of the program.
QString UltimaConta;

QLineEdit* novoEdit(QWidget* pai, const QString& nome, int tamanho) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

}  // namespace

TFrmpesqconta::TFrmpesqconta(QWidget* parent)
    : LookupDialog(QStringLiteral("Pesquisa de contas"), QStringLiteral("&Ok"), QStringLiteral("&Voltar"), ZebraSet::A,
                   parent) {
    setObjectName(QStringLiteral("Frmpesqconta"));
    const LookupDataSet ds = criaLookupDataSet(this, QStringLiteral("cdsLocDescon"), kSqlDescon);
    sqlLocDescon = ds.sql;
    dspLocDescon = ds.dsp;
    cdsLocDescon = ds.cds;
    ligaGrade(cdsLocDescon);

    // Search panel.
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PainelPesquisa"));
    auto* g = new QGridLayout(painel);
    EDITCONTA = novoEdit(painel, QStringLiteral("EDITCONTA"), 16);
    editRECUR = novoEdit(painel, QStringLiteral("editRECUR"), 20);
    editbanco = novoEdit(painel, QStringLiteral("editbanco"), 3);
    edbalco = novoEdit(painel, QStringLiteral("edbalco"), 6);
    edVingrupo = novoEdit(painel, QStringLiteral("edVingrupo"), 3);
    edVinCodigo = novoEdit(painel, QStringLiteral("edVinCodigo"), 3);
    ENS = new QListWidget(painel);
    ENS->setObjectName(QStringLiteral("ENS"));
    for (const char* tipo : {"FM", "FO", "EI", "EF"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(tipo), ENS);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ENS->setMaximumHeight(80);
    btnconsultaPre = new QToolButton(painel);
    btnconsultaPre->setObjectName(QStringLiteral("btnconsultaPre"));
    btnconsultaPre->setText(QStringLiteral("..."));
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    LGRUPO = new QLabel(painel);
    LGRUPO->setObjectName(QStringLiteral("LGRUPO"));
    LCODIGO = new QLabel(painel);
    LCODIGO->setObjectName(QStringLiteral("LCODIGO"));
    lblInstrucao = new QLabel(
        QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE NO BOTÃO <PROCURAR>"),
        painel);
    lblInstrucao->setTextFormat(Qt::PlainText);
    btnProcurar = new QPushButton(QStringLiteral("&Procurar"), painel);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar->setAutoDefault(false);
    btnNovo = new QPushButton(QStringLiteral("&Novo"), painel);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnNovo->setToolTip(QStringLiteral("Cadastrar Nova Conta Corrente"));
    btnNovo->setAutoDefault(false);

    g->addWidget(new QLabel(QStringLiteral("N Conta"), painel), 0, 0);
    g->addWidget(EDITCONTA, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Recurso"), painel), 0, 1);
    g->addWidget(editRECUR, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("N Banco"), painel), 0, 2);
    g->addWidget(editbanco, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cod Patrim."), painel), 0, 3);
    g->addWidget(edbalco, 1, 3);
    g->addWidget(ENS, 0, 4, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Grupo"), painel), 2, 0);
    g->addWidget(edVingrupo, 3, 0);
    g->addWidget(LGRUPO, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Codigo"), painel), 2, 2);
    g->addWidget(edVinCodigo, 3, 2);
    g->addWidget(LCODIGO, 3, 3);
    g->addWidget(btnconsultaPre, 3, 4);
    g->addWidget(lblInstrucao, 4, 0, 1, 4);
    g->addWidget(btnProcurar, 4, 4);
    g->addWidget(btnNovo, 4, 5);
    corpo->insertWidget(0, painel);

    for (QWidget* w :
         {static_cast<QWidget*>(EDITCONTA), static_cast<QWidget*>(editRECUR), static_cast<QWidget*>(editbanco),
          static_cast<QWidget*>(edbalco), static_cast<QWidget*>(ENS), static_cast<QWidget*>(edVingrupo),
          static_cast<QWidget*>(edVinCodigo), static_cast<QWidget*>(grid)})
        w->installEventFilter(this);

    marovia::ui::connectGuarded(btnProcurar, &QPushButton::clicked, this, &TFrmpesqconta::btnProcurarClick);
    marovia::ui::connectGuarded(btnconsultaPre, &QToolButton::clicked, this, &TFrmpesqconta::btnconsultaPreClick);
    marovia::ui::connectGuarded(ENS, &QListWidget::itemChanged, this, [this] { btnProcurarClick(); });
    marovia::ui::connectGuarded(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                                [this](int coluna) { DBGrid1TitleClick(coluna); });
    disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFrmpesqconta::btnOKConta);
    resize(900, 560);
    Frmpesqconta = this;
}

TFrmpesqconta::~TFrmpesqconta() {
    if (Frmpesqconta == this) Frmpesqconta = nullptr;
}

void TFrmpesqconta::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    FormShow();
}

void TFrmpesqconta::abreContas(const QString& sql, const QList<QPair<QString, QVariant>>& parametros) {
    cdsLocDescon->close();
    cdsLocDescon->setCommandText(sql);
    for (const auto& p : parametros) cdsLocDescon->setParam(p.first, p.second);
    cdsLocDescon->open();
    for (const char* nome : {"CREDI", "DEBIT", "SALDO", "SALDOINICIAL"})
        if (auto* f = cdsLocDescon->findField(QString::fromLatin1(nome)))
            f->setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    MostraColunas(grid, modelo,
                  {QStringLiteral("BANCO"), QStringLiteral("CONTA"), QStringLiteral("RECUR"), QStringLiteral("DEBIT"),
                   QStringLiteral("CREDI"), QStringLiteral("SALDO"), QStringLiteral("BALCO"), QStringLiteral("TIPO"),
                   QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")});
}

void TFrmpesqconta::FormShow() {
    abreContas(kSqlDescon, {});
    if (!UltimaConta.isEmpty()) cdsLocDescon->locate(QStringLiteral("CONTA"), UltimaConta);
    grid->setFocus();
}

void TFrmpesqconta::btnProcurarClick() {
    if (!ui::acceptTypedText({EDITCONTA->text(), editRECUR->text(), editbanco->text(), edVingrupo->text(),
                              edVinCodigo->text(), edbalco->text()},
                             this))
        return;
    QStringList condicoes;
    QList<QPair<QString, QVariant>> parametros;
    if (!SoEspacos(EDITCONTA->text())) condicoes << FiltroLike(QStringLiteral("DESCON.CONTA"), EDITCONTA->text());
    if (!SoEspacos(editRECUR->text())) condicoes << FiltroLike(QStringLiteral("DESCON.RECUR"), editRECUR->text());
    if (!SoEspacos(editbanco->text())) {
        condicoes << QStringLiteral("DESCON.BANCO=") + texto(QStringLiteral("BANCO"));
        parametros.append({QStringLiteral("BANCO"), editbanco->text()});
    }
    const QString tipos = FiltroCheckList(ENS, QStringLiteral("DESCON.TIPO"));
    if (!tipos.isEmpty()) condicoes << tipos;
    if (!SoEspacos(edVingrupo->text())) {
        condicoes << QStringLiteral("DESCON.VINGRUPO LIKE ") + texto(QStringLiteral("VINGRUPO"));
        parametros.append({QStringLiteral("VINGRUPO"), TrocaEspacos(edVingrupo->text()) + u'%'});
    }
    if (!SoEspacos(edVinCodigo->text())) {
        condicoes << QStringLiteral("DESCON.VINCODIGO LIKE ") + texto(QStringLiteral("VINCODIGO"));
        parametros.append({QStringLiteral("VINCODIGO"), TrocaEspacos(edVinCodigo->text()) + u'%'});
    }
    if (!SoEspacos(edbalco->text())) {
        condicoes << QStringLiteral("DESCON.BALCO LIKE ") + texto(QStringLiteral("BALCO"));
        parametros.append({QStringLiteral("BALCO"), edbalco->text() + u'%'});
    }
    QString clausula;
    for (int i = 0; i < condicoes.size(); ++i)
        clausula += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicoes[i];
    abreContas(kSqlDescon + clausula, parametros);
    cdsLocDescon->setIndexFieldNames(QStringLiteral("RECUR"));
    cdsLocDescon->first();
    grid->setFocus();
}

bool TFrmpesqconta::existeVinculo(const QString& sql, const QList<QPair<QString, QVariant>>& parametros) {
    db::Query* q = dm->qrAtualiza;
    q->close();
    q->setSql(sql);
    for (const auto& p : parametros) q->setParam(p.first, p.second);
    q->open();
    const bool existe = !q->eof();
    q->close();
    return existe;
}

void TFrmpesqconta::edVingrupoExit() {
    const QString grupo = edVingrupo->text();
    if (grupo.isEmpty() || !ui::acceptTypedText({grupo}, this)) return;
    if (existeVinculo(QStringLiteral("select * FROM VINGRUPO WHERE VINGRUPO LIKE ") + texto(QStringLiteral("VINGRUPO")),
                      {{QStringLiteral("VINGRUPO"), grupo + u'%'}}))
        return;
    ui::messageBox(QStringLiteral("Não existem vinculos iniciando com ") + grupo, QStringLiteral("Atenção"), ui::MB_OK);
    btnconsultaPreClick();
}

void TFrmpesqconta::edVinCodigoExit() {
    const QString codigo = edVinCodigo->text();
    if (codigo.isEmpty()) return;
    const QString grupo = edVingrupo->text();
    if (!ui::acceptTypedText({grupo, codigo}, this)) return;
    if (existeVinculo(QStringLiteral("select * FROM VINCODIGO WHERE VINGRUPO LIKE ") +
                          texto(QStringLiteral("VINGRUPO")) + QStringLiteral(" and VINCODIGO like ") +
                          texto(QStringLiteral("VINCODIGO")),
                      {{QStringLiteral("VINGRUPO"), grupo + u'%'}, {QStringLiteral("VINCODIGO"), codigo + u'%'}}))
        return;
    ui::messageBox(QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                       QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"',
                   QStringLiteral("Atenção"), ui::MB_OK);
    btnconsultaPreClick();
}

void TFrmpesqconta::btnconsultaPreClick() {
    auto vinculo = std::make_unique<TFrmPesquisaVinculo>();
    if (MostraModalComFundo(vinculo.get()) == mrOk) {
        dataset::ClientDataSet* v = vinculo->cdsLocVinculo;
        edVingrupo->setText(v->fieldByName(QStringLiteral("vingrupo")).asString());
        edVinCodigo->setText(v->fieldByName(QStringLiteral("vincodigo")).asString());
        LGRUPO->setText(v->fieldByName(QStringLiteral("vinGRUPONOME")).asString());
        LCODIGO->setText(v->fieldByName(QStringLiteral("vinCODIGONOME")).asString());
    }
    edVingrupo->setFocus();
}

void TFrmpesqconta::DBGrid1TitleClick(int coluna) {
    OrdenaPelaColuna(cdsLocDescon, modelo, coluna);
}

void TFrmpesqconta::btnOKConta() {
    if (cdsLocDescon->active() && !cdsLocDescon->isEmpty())
        UltimaConta = cdsLocDescon->fieldByName(QStringLiteral("CONTA")).asString();
    btnOKClick();
}

bool TFrmpesqconta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == grid)
                btnOK->click();
            else
                btnProcurarClick();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control of this form is an exit.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            if (watched == edVingrupo) edVingrupoExit();
            if (watched == edVinCodigo) edVinCodigoExit();
        }
    }
    return LookupDialog::eventFilter(watched, event);
}
