#include "licon/USelecaoLicit.h"

#include "app/BaseDados.h"
#include "app/funcoes.h"
#include "controls/EDateEd.h"
#include "licon/uDm_Licon.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/Format.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Zebra rows of set A, the font colour by the procurement's situation, and
// the status picture in place of the mark.
class DelegadoLista : public DesenhaCelulaZebrada {
public:
    DelegadoLista(const LiconList& lista, bool licitacao, QObject* parent)
        : DesenhaCelulaZebrada(ZebraSet::A, parent), lista_(lista), licitacao_(licitacao) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const LiconList::Row& row = lista_.row(index.row());
        const QString campo = lista_.columns()[index.column()].field;
        QStyleOptionViewItem o = option;
        QColor fonte = QColor(0, 0, 128);  // navy
        if (licitacao_) {
            const QString comp = marovia::format::valueText(lista_.value(row, QStringLiteral("COMP"))).trimmed();
            fonte = comp == u"0" || comp == u"1" || comp == u"2" ? QColor(Qt::black)
                    : comp == u"3"                               ? QColor(0, 0, 128)
                                                                 : QColor(Qt::red);
        }
        o.palette.setColor(QPalette::Text, fonte);
        if (campo != u"ENVIOU_TCE") return DesenhaCelulaZebrada::paint(painter, o, index);
        painter->fillRect(o.rect, CorZebrada(ZebraSet::A, index.row() + 1, o.state & QStyle::State_Selected));
        const QString marca = marovia::format::valueText(lista_.value(row, campo)).trimmed();
        QStyle* s = QApplication::style();
        QIcon icone;
        if (marca == u"S")
            icone = s->standardIcon(QStyle::SP_DialogApplyButton);  // picture 2
        else if (marca == u"X")
            icone = s->standardIcon(QStyle::SP_BrowserReload);  // picture 1
        else if (marca.isEmpty() || marca == u"N")
            icone = s->standardIcon(QStyle::SP_DialogCancelButton);  // picture 0
        if (!icone.isNull()) icone.paint(painter, QRect(o.rect.left() + 5, o.rect.top(), 16, 16));
    }

private:
    const LiconList& lista_;
    bool licitacao_;
};

QTableView* grade(LiconList* lista, bool licitacao, QWidget* pai) {
    auto* g = new QTableView(pai);
    g->setModel(lista);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setItemDelegate(new DelegadoLista(*lista, licitacao, g));
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    QList<int> larguras;
    for (const LiconList::Column& c : lista->columns()) larguras << c.width;
    marovia::ui::fitColumnsAtLeast(g, larguras);
    const auto ajusta = [g, lista] {
        for (int i = 0; i < lista->columns().size(); ++i) g->setColumnHidden(i, lista->columns()[i].hidden);
    };
    marovia::ui::connectGuarded(lista, &QAbstractItemModel::modelReset, g, ajusta);
    ajusta();
    return g;
}

QLineEdit* campo(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

QString anoTrabalho() {
    marovia::dataset::ClientDataSet& cliente = *dm->qrCliente;
    if (!cliente.active()) cliente.open();
    return cliente.fieldByName(QStringLiteral("MEXER")).asString();
}

}  // namespace

TFrmSelecaoLicit::TFrmSelecaoLicit(QWidget* parent, TdmLicon* m) : QDialog(parent), modulo(m ? m : dmLicon) {
    setObjectName(QStringLiteral("FrmSelecaoLicit"));
    setWindowTitle(QStringLiteral("Lista de Licitações/Contratos Encerrados e já Enviados ao TCE"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Lista de Licitações/Contratos Encerrados e já Enviados ao TCE"), this));
    paginas = new QTabWidget(this);
    raiz->addWidget(paginas, 1);

    defineColunas();
    paginas->addTab(montaAbaLicitacao(), QStringLiteral("Licitação"));
    paginas->addTab(montaAbaContratos(), QStringLiteral("Contrato"));
    BitBtn2 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    raiz->addWidget(BitBtn2, 0, Qt::AlignRight);

    ligaEventos();
    ligaNavegacao();
    resize(1000, 600);
}

// The columns of the two lists: a table, one line a column, with the width
// each gets at least and the picture of each amount.
void TFrmSelecaoLicit::defineColunas() {
    using Col = LiconList::Column;
    // The procurement's amounts are money fields; the contract's carry their
    // own picture.
    const QString moeda = QStringLiteral("R$ #,0.00;-R$ #,0.00");
    const QString valorContrato = QStringLiteral("#,#0.00;-#,#0.00");
    const auto oculta = [](const QString& campo, const QString& titulo) {
        Col c{campo, titulo};
        c.hidden = true;
        return c;
    };
    modulo->cdsLic->setColumns({
        Col{QStringLiteral("ENVIOU_TCE"), QStringLiteral("Status")},
        Col{QStringLiteral("DTENVIO_TCE"), QStringLiteral("Dt.Envio")},
        Col{QStringLiteral("CODTCE"), QStringLiteral("Cód. Licitação (TC)"), 100},
        Col{QStringLiteral("PROCLIC"), QStringLiteral("Proc. Licitatório")},
        Col{QStringLiteral("EMPRESA"), QStringLiteral("Ent."), 30},
        Col{QStringLiteral("LICIT"), QStringLiteral("Modalidade"), 136},
        Col{QStringLiteral("NUMPRO"), QStringLiteral("Nº"), 33},
        Col{QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 86},
        Col{QStringLiteral("VALORCOT"), QStringLiteral("Total Cotado (Valor Previsto)"), 150, moeda},
        Col{QStringLiteral("VALORLIC"), QStringLiteral("Total da Licitação"), 150, moeda},
        oculta(QStringLiteral("PROCESSO"), QStringLiteral("Proc. Administrativo")),
        oculta(QStringLiteral("PROCESSO_ANO"), QStringLiteral("Ano Proc. Adm.")),
        Col{QStringLiteral("DISCR"), QStringLiteral("Objeto"), 250},
        Col{QStringLiteral("DATAE"), QStringLiteral("Dt. Edital / Ratificação"), 112},
        Col{QStringLiteral("HORABE"), QStringLiteral("Hr. Edital / Ratificação"), 113},
        Col{QStringLiteral("DTREAL"), QStringLiteral("Dt.Realização"), 80},
        Col{QStringLiteral("HORREAL"), QStringLiteral("Hr.Realiz."), 55},
        Col{QStringLiteral("TIPOLIC"), QStringLiteral("Tipo")},
        Col{QStringLiteral("DTENC"), QStringLiteral("Dt. Encerramento"), 93},
        Col{QStringLiteral("HORENC"), QStringLiteral("Hr. Encerramento"), 93},
        Col{QStringLiteral("REGPRECO"), QStringLiteral("Reg. Preço")},
        Col{QStringLiteral("DTPRAZO"), QStringLiteral("Prazo de Validade"), 90},
        Col{QStringLiteral("CONTROLE_ATA_RP"), QStringLiteral("Nº Controle Ata Reg. Preço"), 150},
        Col{QStringLiteral("DESC_CHAMADAPUB"), QStringLiteral("Chamamento Público"), 105},
        Col{QStringLiteral("DESC_CARONA"), QStringLiteral("Carona"), 40},
        Col{QStringLiteral("NOME_ORGAO_CARONA_RP"), QStringLiteral("Nome do Órgão Detentor (Carona)"), 200},
        Col{QStringLiteral("DTAUTORIZA_CARONA_RP"), QStringLiteral("Data da Autorização (Carona)"), 155},
    });
    modulo->cdsContratos->setColumns({
        Col{QStringLiteral("ENVIOU_TCE"), QStringLiteral("Status")},
        Col{QStringLiteral("DTENVIO_TCE"), QStringLiteral("Dt.Envio")},
        Col{QStringLiteral("CODIGO"), QStringLiteral("Contrato"), 70},
        Col{QStringLiteral("PROCLIC"), QStringLiteral("Proc. Licitatório")},
        Col{QStringLiteral("VALCON"), QStringLiteral("Valor Contrato"), 135, valorContrato},
        Col{QStringLiteral("ADITADO"), QStringLiteral("Aditamento"), 135, valorContrato},
        Col{QStringLiteral("EMPENHADO"), QStringLiteral("Empenhado (Exercicio)"), 135, valorContrato},
        Col{QStringLiteral("EMPENHADOANT"), QStringLiteral("Empenhado (Exercicio Ant)"), 135, valorContrato},
        Col{QStringLiteral("LIQUIDADO"), QStringLiteral("Liquidado (Exercicio)"), 135, valorContrato},
        Col{QStringLiteral("LIQUIDADOANT"), QStringLiteral("Liquidado (Exercicio Ant)"), 135, valorContrato},
        Col{QStringLiteral("SALDOEMPENHAR"), QStringLiteral("Saldo a Empenhar"), 135, valorContrato},
        Col{QStringLiteral("SALDOLIQUIDAR"), QStringLiteral("Saldo a Liquidar"), 135, valorContrato},
        Col{QStringLiteral("OBJETO"), QStringLiteral("Descrição"), 800},
    });
}

// The procurements' page: the search fields and the list.
QWidget* TFrmSelecaoLicit::montaAbaLicitacao() {
    auto* tabLic = new QWidget;
    auto* ll = new QVBoxLayout(tabLic);
    auto* busca = new QFormLayout;
    edCodTCE = campo(QStringLiteral("edCodTCE"), tabLic);
    DtEnvioDe = new TEvDateEdit(tabLic);
    DtEnvioDe->setObjectName(QStringLiteral("DtEnvioDe"));
    DtEnvioAte = new TEvDateEdit(tabLic);
    DtEnvioAte->setObjectName(QStringLiteral("DtEnvioAte"));
    edtlicitacao = campo(QStringLiteral("edtlicitacao"), tabLic);
    edtlicitacao->setInputMask(QStringLiteral("999999/99;_"));
    edAno = campo(QStringLiteral("edAno"), tabLic);
    cboModalidade = new QComboBox(tabLic);
    cboModalidade->setObjectName(QStringLiteral("cboModalidade"));
    cboModalidade->addItems({QStringLiteral("DISPENSA"), QStringLiteral("MAT / SERV - CONVITE"),
                             QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("MAT / SERV - CONCORRENCIA"),
                             QStringLiteral("OBRA DISPENSA"), QStringLiteral("OBRA CONVITE"),
                             QStringLiteral("OBRA TOMADA"), QStringLiteral("OBRA CONCORRENCIA"),
                             QStringLiteral("INEXIGIBILIDADE"), QStringLiteral("LEILÃO"), QStringLiteral("CONCURSO"),
                             QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("PREGÃO ELETRÔNICO"), QString()});
    cboModalidade->setCurrentIndex(cboModalidade->count() - 1);
    edModalidade = campo(QStringLiteral("edModalidade"), tabLic);
    edDesc = campo(QStringLiteral("edDesc"), tabLic);
    edProcAdm = campo(QStringLiteral("edProcAdm"), tabLic);
    MaskEdit1 = campo(QStringLiteral("MaskEdit1"), tabLic);
    cboSituacao = new QComboBox(tabLic);
    cboSituacao->setObjectName(QStringLiteral("cboSituacao"));
    cboSituacao->addItems({QStringLiteral("ENCERRADA"), QStringLiteral("ANULADA"), QStringLiteral("DESERTA"),
                           QStringLiteral("FRACASSADA"), QStringLiteral("REVOGADA"), QString()});
    cboSituacao->setCurrentIndex(cboSituacao->count() - 1);
    btnPesquisa = new QPushButton(QStringLiteral("&Pesquisar"), tabLic);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("de"), tabLic));
    periodo->addWidget(DtEnvioDe);
    periodo->addWidget(new QLabel(QStringLiteral("até"), tabLic));
    periodo->addWidget(DtEnvioAte);
    busca->addRow(QStringLiteral("Cód. Licitação (TCE)"), edCodTCE);
    busca->addRow(QStringLiteral("Período por Data de Envio"), periodo);
    busca->addRow(QStringLiteral("Proc. Licitatório"), edtlicitacao);
    busca->addRow(QStringLiteral("Ano L."), edAno);
    busca->addRow(QStringLiteral("Modalidade"), cboModalidade);
    busca->addRow(QStringLiteral("Nº Modalidade"), edModalidade);
    busca->addRow(QStringLiteral("Objeto"), edDesc);
    busca->addRow(QStringLiteral("Proc. Admin."), edProcAdm);
    busca->addRow(QStringLiteral("Ano A."), MaskEdit1);
    busca->addRow(QStringLiteral("Situação"), cboSituacao);
    busca->addRow(QString(), btnPesquisa);
    ll->addLayout(busca);
    DBGrid3 = grade(modulo->cdsLic, true, tabLic);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    ll->addWidget(DBGrid3, 1);
    return tabLic;
}

// The contracts' page: the search fields and the list.
QWidget* TFrmSelecaoLicit::montaAbaContratos() {
    auto* tabCon = new QWidget;
    auto* lc = new QVBoxLayout(tabCon);
    auto* buscaC = new QFormLayout;
    edContrato = campo(QStringLiteral("edContrato"), tabCon);
    DtEnvioDe1 = new TEvDateEdit(tabCon);
    DtEnvioDe1->setObjectName(QStringLiteral("DtEnvioDe1"));
    DtEnvioAte1 = new TEvDateEdit(tabCon);
    DtEnvioAte1->setObjectName(QStringLiteral("DtEnvioAte1"));
    MaskEdit4 = campo(QStringLiteral("MaskEdit4"), tabCon);
    MaskEdit4->setInputMask(QStringLiteral("999999/99;_"));
    MaskEdit9 = campo(QStringLiteral("MaskEdit9"), tabCon);
    btnPesquisaC = new QPushButton(QStringLiteral("&Pesquisar"), tabCon);
    btnPesquisaC->setObjectName(QStringLiteral("btnPesquisaC"));
    auto* periodoC = new QHBoxLayout;
    periodoC->addWidget(new QLabel(QStringLiteral("de"), tabCon));
    periodoC->addWidget(DtEnvioDe1);
    periodoC->addWidget(new QLabel(QStringLiteral("até"), tabCon));
    periodoC->addWidget(DtEnvioAte1);
    buscaC->addRow(QStringLiteral("Contrato"), edContrato);
    buscaC->addRow(QStringLiteral("Período por Data de Envio"), periodoC);
    buscaC->addRow(QStringLiteral("Proc. Licitatório"), MaskEdit4);
    buscaC->addRow(QStringLiteral("Objeto"), MaskEdit9);
    buscaC->addRow(QString(), btnPesquisaC);
    lc->addLayout(buscaC);
    DBGrid1 = grade(modulo->cdsContratos, false, tabCon);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lc->addWidget(DBGrid1, 1);
    return tabCon;
}

// The buttons, the clicks on the lists and their titles, and the menu that
// unlocks a row.
void TFrmSelecaoLicit::ligaEventos() {
    marovia::ui::connectGuarded(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    marovia::ui::connectGuarded(btnPesquisaC, &QPushButton::clicked, this, [this] { btnPesquisaCClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    marovia::ui::connectGuarded(DBGrid3, &QTableView::clicked, this, [this](const QModelIndex& i) {
        modulo->cdsLic->setCurrent(i.row());
        DBGrid3CellClick(i.column());
    });
    marovia::ui::connectGuarded(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        modulo->cdsContratos->setCurrent(i.row());
        DBGrid1CellClick(i.column());
    });
    marovia::ui::connectGuarded(DBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this,
                                [this](int c) { DBGrid3TitleClick(c); });
    marovia::ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                                [this](int c) { DBGrid1TitleClick(c); });
    const auto menu = [this](QTableView* g, LiconList* lista, void (TFrmSelecaoLicit::*desbloqueia)()) {
        marovia::ui::connectGuarded(g, &QWidget::customContextMenuRequested, this,
                                    [this, g, lista, desbloqueia](const QPoint& p) {
                                        const QModelIndex i = g->indexAt(p);
                                        if (i.isValid()) lista->setCurrent(i.row());
                                        QMenu m;
                                        QAction* a = m.addAction(QStringLiteral("Desbloquear"));
                                        if (m.exec(g->viewport()->mapToGlobal(p)) == a) (this->*desbloqueia)();
                                    });
    };
    menu(DBGrid3, modulo->cdsLic, &TFrmSelecaoLicit::MenuItem3Click);
    menu(DBGrid1, modulo->cdsContratos, &TFrmSelecaoLicit::MenuItem1Click);
}

// Enter and the arrows move between the search fields; leaving a process or
// contract field formats it.
void TFrmSelecaoLicit::ligaNavegacao() {
    for (QWidget* w :
         {static_cast<QWidget*>(edCodTCE), static_cast<QWidget*>(DtEnvioDe), static_cast<QWidget*>(DtEnvioAte),
          static_cast<QWidget*>(edtlicitacao), static_cast<QWidget*>(edAno), static_cast<QWidget*>(edModalidade),
          static_cast<QWidget*>(edDesc), static_cast<QWidget*>(edProcAdm), static_cast<QWidget*>(MaskEdit1),
          static_cast<QWidget*>(edContrato), static_cast<QWidget*>(DtEnvioDe1), static_cast<QWidget*>(DtEnvioAte1),
          static_cast<QWidget*>(MaskEdit4), static_cast<QWidget*>(MaskEdit9)})
        LigaNavegaCampos(w);
    for (QLineEdit* e : {edtlicitacao, MaskEdit4, edContrato}) e->installEventFilter(this);
    // In the two lists of choices only Enter moves on (the arrows choose).
    for (QComboBox* c : {cboModalidade, cboSituacao}) c->installEventFilter(this);
}

bool TFrmSelecaoLicit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut)
        if (auto* e = qobject_cast<QLineEdit*>(watched)) formataCampo(e);
    return QDialog::eventFilter(watched, event);
}

void TFrmSelecaoLicit::formataCampo(QLineEdit* campo) {
    const QString texto = campo->text();
    if (texto.trimmed().isEmpty() || texto.trimmed() == u"/") return;
    try {
        campo->setText(campo == edContrato ? FormataContrato(texto, anoTrabalho())
                                           : FormataProcesso(texto, anoTrabalho()));
    } catch (const marovia::Error& e) {
        marovia::ui::messageBox(e.message(), QStringLiteral("MAROVIA"), marovia::ui::MB_ICONERROR, this);
    }
}

void TFrmSelecaoLicit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TFrmSelecaoLicit::FormShow() {
    modulo->AbreTabela_SelecaoLicit();
}

void TFrmSelecaoLicit::btnPesquisaClick() {
    modulo->pesquisa_licitacao(edCodTCE->text(), DtEnvioDe->text(), DtEnvioAte->text(), edtlicitacao->text(),
                               edAno->text(), cboModalidade->currentText(), edModalidade->text(), edProcAdm->text(),
                               MaskEdit1->text(), edDesc->text(), cboSituacao->currentText());
}

void TFrmSelecaoLicit::btnPesquisaCClick() {
    modulo->pesquisa_contrato(edContrato->text(), DtEnvioDe1->text(), DtEnvioAte1->text(), MaskEdit4->text(),
                              MaskEdit9->text());
}

void TFrmSelecaoLicit::DBGrid3CellClick(int column) {
    if (column < 0 || column >= modulo->cdsLic->columns().size()) return;
    modulo->atualizaStatusLicitacao(modulo->cdsLic->columns()[column].field);
}

void TFrmSelecaoLicit::DBGrid1CellClick(int column) {
    if (column < 0 || column >= modulo->cdsContratos->columns().size()) return;
    modulo->atualizaStatusContrato(modulo->cdsContratos->columns()[column].field);
}

void TFrmSelecaoLicit::DBGrid3TitleClick(int column) {
    QCoreApplication::processEvents();
    if (column >= 0 && column < modulo->cdsLic->columns().size())
        modulo->cdsLic->sortBy(modulo->cdsLic->columns()[column].field);
}

void TFrmSelecaoLicit::DBGrid1TitleClick(int column) {
    QCoreApplication::processEvents();
    if (column >= 0 && column < modulo->cdsContratos->columns().size())
        modulo->cdsContratos->sortBy(modulo->cdsContratos->columns()[column].field);
}

void TFrmSelecaoLicit::MenuItem3Click() {
    if (!modulo->desbloqueiaLicitacao()) marovia::ui::messageBox(modulo->MsgErro, QString(), marovia::ui::MB_OK, this);
}

void TFrmSelecaoLicit::MenuItem1Click() {
    if (!modulo->desbloqueiaContrato()) marovia::ui::messageBox(modulo->MsgErro, QString(), marovia::ui::MB_OK, this);
}
