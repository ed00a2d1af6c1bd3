#include "reports/uPE_ANEXOS.h"

#include "app/BaseDados.h"
#include "app/Commands.h"
#include "app/LocalizaVinculo.h"
#include "app/PrincipalPE.h"
#include "app/UFiltroEntidade.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/report/Report.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Anexo_II.h"
#include "reports/uDm_Anexo_III.h"
#include "reports/uDm_Anexo_IV.h"
#include "reports/uDm_Anexo_IX.h"
#include "reports/uDm_Anexo_TC17.h"
#include "reports/uDm_Anexo_TC5A.h"
#include "reports/uDm_Anexo_TC5B.h"
#include "reports/uDm_Anexo_TC5C.h"
#include "reports/uDm_Anexo_TC5D.h"
#include "reports/uDm_Anexo_TC6.h"
#include "reports/uDm_Anexo_V.h"
#include "reports/uDm_Anexo_VI.h"
#include "reports/uDm_Anexo_VII.h"
#include "reports/uDm_Anexo_VIII.h"
#include "reports/uDm_Anexo_X.h"
#include "reports/uDm_Anexo_XI.h"
#include "reports/uDm_Anexo_XII.h"
#include "reports/uDm_Anexo_XIII.h"
#include "reports/uDm_Anexo_XIV.h"
#include "reports/uDm_Anexo_XV.h"
#include "reports/uDm_Anexo_XVI.h"
#include "reports/uDm_Anexo_XVIII.h"
#include "reports/uDm_FunPrev_I.h"
#include "reports/uDm_FunPrev_II.h"
#include "reports/uFrmAnexo_I.h"
#include "reports/uFrmAnexo_Oficio.h"
#include "reports/uFrmAnexo_XVII.h"
#include "reports/uFrmExtrato.h"
#include "reports/uPE_Base.h"
#include "reports/uPE_LC101.h"
#include "reports/uPE_REGIONAIS.h"

#include <QApplication>
#include <QBrush>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui = marovia::ui;

TfrmPE_ANEXOS* frmPE_ANEXOS = nullptr;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kIndisponivel = QStringLiteral("Relatório ainda não disponível nesta versão.");

// Kinds of the lines of cboEnt, kept in the item's data with the codes.
enum PapelEntidade { RoleTipo = Qt::UserRole, RoleCodigo, RoleNome };
const QString kConsolidado = QStringLiteral("C");
const QString kEntidade = QStringLiteral("E");
const QString kSeparador = QStringLiteral("S");
const QString kGrupo = QStringLiteral("G");

// The printed mark of a list line.
constexpr int RoleMarca = Qt::UserRole + 10;

using N = NecessidadeAnexo;

// The month name of a period text "dd.mm.yyyy".
QString NomesMesDe(const QString& data) {
    return TdmRelatorio::NomeMes(data.mid(3, 2).toInt());
}

// Hands the period and the month to a module of the frame.
template <class Modulo>
void periodoEMes(Modulo& d, const EscolhaAnexo& e) {
    d.DTAINICIO = e.inicio;
    d.DTAFIM = e.fim;
    d.FormTag = e.mesIndex;
}

}  // namespace

// Annexes VI-A and VI-B print from one module through their own routines,
// each line on a module of its own.
namespace {
struct AnexoVIA : TdmAnexo_TC6 {
    using TdmAnexo_TC6::TdmAnexo_TC6;
    void imprime() { imprime6A(); }
};
struct AnexoVIB : TdmAnexo_TC6 {
    using TdmAnexo_TC6::TdmAnexo_TC6;
    void imprime() { imprime6B(); }
};
}  // namespace

// The list in menu order: first column, second column, what the line needs,
// and its action. Each row stands on its own lines so the lines of later
// reports are filled without touching their neighbours.
const std::vector<LinhaAnexo>& LinhasAnexos() {
    static const std::vector<LinhaAnexo> linhas = {
        // 0
        {"ANEXO I", "Balancete Financeiro", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             std::unique_ptr<TFrmAnexo_I> anexo(new TFrmAnexo_I(&m));
             anexo->DTAINICIO = e.inicio;
             anexo->DTAFIM = e.fim;
             anexo->Tag = e.mesIndex;
             anexo->exec();
             return true;
         }},
        // 1
        {"ANEXO II", "Balancete da Receita", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_II>(TextoAguarde::Aguarde, [&](TdmAnexo_II& d) {
                 periodoEMes(d, e);
                 d.Vingrupo = m.edVingrupo->text();
                 d.Vincodigo = m.edVinCodigo->text();
             });
         }},
        // 2
        {"ANEXO III", "Balancete de Metas de Arrecadação", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_III>(TextoAguarde::Aguarde, [&](TdmAnexo_III& d) {
                 d.DTAINICIO = e.inicio;
                 d.DTAFIM = e.fim;
                 d.Vingrupo = m.edVingrupo->text();
                 d.Vincodigo = m.edVinCodigo->text();
                 // Months 1-2 give the first bimester, 11-12 the sixth.
                 d.FormTag = (e.mesIndex + 1) / 2;
             });
         }},
        // 3
        {"ANEXO IV", "Balancete Extra-Orçamentário", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_IV>(TextoAguarde::Aguarde, [&](TdmAnexo_IV& d) { periodoEMes(d, e); });
         }},
        // 4
        {"ANEXO V", "Demonstrativo da Despesa Realizada Por Categoria Econômica", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_V>(TextoAguarde::Aguarde, [&](TdmAnexo_V& d) {
                 periodoEMes(d, e);
                 d.mes = e.mes;
             });
         }},
        // 5
        {"ANEXO VI", "Balancete da Despesa", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_VI>(TextoAguarde::Aguarde, [&](TdmAnexo_VI& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 6
        {"ANEXO VII", "Razão de Banco/Caixa", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_VII>(TextoAguarde::Aguarde, [&](TdmAnexo_VII& d) { periodoEMes(d, e); });
         }},
        // 7
        {"ANEXO VIII", "Comparativo da Receita Orçada com a Arrecadada", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_VIII>(TextoAguarde::Aguarde, [&](TdmAnexo_VIII& d) {
                 d.DTAINICIO = e.inicio;
                 d.DTAFIM = e.fim;
             });
         }},
        // 8
        {"ANEXO IX", "Comparativo da Despesa Autorizada com a Realizada", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_IX>(TextoAguarde::Aguarde, [&](TdmAnexo_IX& d) {
                 d.DTAINICIO = e.inicio;
                 d.DTAFIM = e.fim;
                 // The name of the month of the period's last day.
                 d.mes = NomesMesDe(e.fim);
             });
         }},
        // 9
        {"ANEXO X", "Suplementações e Reduções Orçamentárias", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_X>(TextoAguarde::Aguarde, [&](TdmAnexo_X& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 10
        {"ANEXO XI", "Demonstrativo da Evolução e Execução Orçamentária", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XI>(TextoAguarde::Aguarde, [&](TdmAnexo_XI& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 11
        {"ANEXO XII", "Relação dos Pagamentos Efetuados no Mês", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XII>(TextoAguarde::Aguarde, [&](TdmAnexo_XII& d) { periodoEMes(d, e); });
         }},
        // 12
        {"ANEXO XIII", "Relação dos Pagamentos Efetuados no Mês", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XIII>(TextoAguarde::Aguarde, [&](TdmAnexo_XIII& d) { periodoEMes(d, e); });
         }},
        // 13
        {"ANEXO XIV", "Quadro Demonstrativo da Despesa com Pessoal", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XIV>(TextoAguarde::Aguarde, [&](TdmAnexo_XIV& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 14
        {"ANEXO XV", "Quadro de Detalhamento por Conta Bancária", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XV>(TextoAguarde::Aguarde, [&](TdmAnexo_XV& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
                 d.Empresa = e.empresa;
                 d.NomeEmpresa = e.nomeEmpresa;
             });
         }},
        // 15
        {"ANEXO XVI", "Quadro de Detalhamento de Créditos Adicionais", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XVI>(TextoAguarde::Aguarde, [&](TdmAnexo_XVI& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 16
        {"ANEXO XVII", "Relação Analítica de Receita Extra-Orçamentária", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             std::unique_ptr<TFrmAnexo_XVII> anexo(new TFrmAnexo_XVII(&m));
             anexo->DTAINICIO = e.inicio;
             anexo->DTAFIM = e.fim;
             anexo->Tag = e.mesIndex;
             anexo->exec();
             return true;
         }},
        // 17
        {"...", "OFÍCIO DE ENCAMINHAMENTO", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             std::unique_ptr<TFrmAnexo_Oficio> oficio(new TFrmAnexo_Oficio(&m));
             oficio->Tag = e.mesIndex;
             oficio->cbMesRef = e.mesTexto;
             oficio->exec();
             return true;
         }},
        // 18
        {"Fundo Previdência", "Execução Orçamentária", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmFunPrev_I>(TextoAguarde::Aguarde, [&](TdmFunPrev_I& d) { periodoEMes(d, e); });
         }},
        // 19
        {"Fundo Previdência", "Acompanhamento Contábil", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmFunPrev_II>(TextoAguarde::Aguarde, [&](TdmFunPrev_II& d) { periodoEMes(d, e); });
         }},
        // 20
        {"Extrato Bancário", "Extrato de Conta Corrente", N::Periodo,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo&) {
             std::unique_ptr<TFrmextrato> extrato(new TFrmextrato(&m));
             extrato->DataInicial->setDateText(m.evDTINI->DateText());
             extrato->DataFinal->setDateText(m.evDTFIM->DateText());
             extrato->exec();
             return true;
         }},
        // 21
        {"...", "...", N::Nada, {}},
        // 22
        {"TC nº 112 - ANEXO V-A", "Restos a Pagar Processados e não Processados, Inscritos no Exercício", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_TC5A>(TextoAguarde::Aguarde, [&](TdmAnexo_TC5A& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 23
        {"TC nº 112 - ANEXO V-B", "Restos a Pagar Processado e não Processados do RPPS, Inscritos no Exercício", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_TC5B>(TextoAguarde::Aguarde, [&](TdmAnexo_TC5B& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 24
        {"TC nº 112 - ANEXO V-C", "Restos a Pagar Processados e não Processados, Inscritos em Exercícios Anteriores",
         N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_TC5C>(TextoAguarde::Aguarde, [&](TdmAnexo_TC5C& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 25
        {"TC nº 112 - ANEXO V-D",
         "Restos a Pagar Processado e não Processados do RPPS, Inscritos em Exercícios Anteriores", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_TC5D>(TextoAguarde::Aguarde, [&](TdmAnexo_TC5D& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 26
        {"TC nº 112 - ANEXO VI-A", "Restos a Pagar Procressados e não Processado Anteriores Pagos no Exercício", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<AnexoVIA>(TextoAguarde::Aguarde, [&](AnexoVIA& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 27
        {"TC nº 112 - ANEXO VI-B", "Restos a Pagar Procressados e não Processado Anteriores Cancelados no Exercício",
         N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<AnexoVIB>(TextoAguarde::Aguarde, [&](AnexoVIB& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
        // 28
        {"TC nº 112 - ANEXO XVII", "Tipos de Créditos", N::Mes,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             QString filtro;
             if (!m.EscolheFiltroEntidade(filtro)) return false;
             return m.ImprimeModulo<TdmAnexo_TC17>(TextoAguarde::Aguarde, [&](TdmAnexo_TC17& d) {
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
                 d.FILTRO = filtro;
             });
         }},
        // 29
        {"TC nº 112 - ANEXO XVIII",
         "Demonstrativo dos recursos vinculados às Funções Educação e Saúde por fonte de recursos", N::MesEDatas,
         [](TfrmPE_ANEXOS& m, const EscolhaAnexo& e) {
             return m.ImprimeModulo<TdmAnexo_XVIII>(TextoAguarde::Aguarde, [&](TdmAnexo_XVIII& d) {
                 d.DTAINICIO = e.inicioDigitado;
                 d.DTAFIM = e.fimDigitado;
                 d.FormTag = e.mesIndex;
                 d.mes = e.mes;
             });
         }},
    };
    return linhas;
}

// --- Waiting window -----------------------------------------------------------

TFrmAguardeAnexo::TFrmAguardeAnexo(TextoAguarde texto, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FrmAguardeAnexo"));
    resize(400, 100);
    auto* l = new QHBoxLayout(this);
    auto* figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    l->addWidget(figura);
    QString t = QStringLiteral("Aguarde !!!");
    if (texto == TextoAguarde::PodeDemorar) t = QStringLiteral("Aguarde !!! (Pode Demorar)");
    if (texto == TextoAguarde::PodeDemorarMinutos) t += QStringLiteral("\nPode Demorar Alguns Minutos");
    lblTexto = new QLabel(t, this);
    QFont f = lblTexto->font();
    f.setPointSize(14);
    f.setBold(true);
    lblTexto->setFont(f);
    l->addWidget(lblTexto, 1);
}

// --- Menu -------------------------------------------------------------------------

TfrmPE_ANEXOS::TfrmPE_ANEXOS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPE_ANEXOS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Imprimir Relatórios [Anexos]"));
    frmPE_ANEXOS = this;
    montaTela();
}

TfrmPE_ANEXOS::~TfrmPE_ANEXOS() {
    if (frmPE_ANEXOS == this) frmPE_ANEXOS = nullptr;
}

void TfrmPE_ANEXOS::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    raiz->addLayout(topo);

    auto* grpMes = new QGroupBox(QStringLiteral(" Mês de Referência "), this);
    auto* lm = new QVBoxLayout(grpMes);
    cbMesRef = new QComboBox(grpMes);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->setMaxVisibleItems(13);
    cbMesRef->addItem(QString());
    const char* const meses[] = {"01 - Janeiro",  "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                 "05 - Maio",     "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                 "09 - Setembro", "10 - Outubro",   "11 - Novembro", "12 - Dezembro"};
    for (const char* m : meses) cbMesRef->addItem(QString::fromUtf8(m));
    lm->addWidget(cbMesRef);
    topo->addWidget(grpMes);
    marovia::ui::connectGuarded(cbMesRef, &QComboBox::activated, this, [this] { cbMesRefChange(); });

    auto* grpPeriodo = new QGroupBox(QStringLiteral(" Filtra por Período "), this);
    auto* lp = new QHBoxLayout(grpPeriodo);
    evDTINI = new TEvDateEdit(grpPeriodo);
    evDTINI->setObjectName(QStringLiteral("evDTINI"));
    evDTFIM = new TEvDateEdit(grpPeriodo);
    evDTFIM->setObjectName(QStringLiteral("evDTFIM"));
    lp->addWidget(evDTINI);
    lp->addWidget(new QLabel(QStringLiteral("até"), grpPeriodo));
    lp->addWidget(evDTFIM);
    topo->addWidget(grpPeriodo);
    evDTINI->OnExit = [this](QObject*) { evDTINIExit(); };
    evDTFIM->OnExit = [this](QObject*) { evDTFIMExit(); };
    evDTINI->installEventFilter(this);

    RzGroupBox4 = new QGroupBox(QStringLiteral(" Selecione a Entidade"), this);
    RzGroupBox4->setObjectName(QStringLiteral("RzGroupBox4"));
    auto* le = new QVBoxLayout(RzGroupBox4);
    cboEnt = new QComboBox(RzGroupBox4);
    cboEnt->setObjectName(QStringLiteral("cboEnt"));
    cboEnt->setMinimumWidth(360);
    le->addWidget(cboEnt);
    topo->addWidget(RzGroupBox4);
    RzGroupBox4->hide();

    // The funding-source filter of annexes II and III: kept, but nothing shows it.
    GroupBox2 = new QGroupBox(QStringLiteral(" Vinc Receita/Despesa "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* lv = new QGridLayout(GroupBox2);
    edVingrupo = new QLineEdit(GroupBox2);
    edVingrupo->setObjectName(QStringLiteral("edVingrupo"));
    edVinCodigo = new QLineEdit(GroupBox2);
    edVinCodigo->setObjectName(QStringLiteral("edVinCodigo"));
    LGRUPO = new QLabel(GroupBox2);
    LCODIGO = new QLabel(GroupBox2);
    btnconsultaPre = new QToolButton(GroupBox2);
    btnconsultaPre->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    lv->addWidget(edVingrupo, 0, 0);
    lv->addWidget(LGRUPO, 0, 1);
    lv->addWidget(btnconsultaPre, 0, 2);
    lv->addWidget(edVinCodigo, 1, 0);
    lv->addWidget(LCODIGO, 1, 1);
    topo->addWidget(GroupBox2);
    GroupBox2->hide();
    marovia::ui::connectGuarded(btnconsultaPre, &QToolButton::clicked, this, [this] { btnconsultaPreClick(); });
    marovia::ui::connectGuarded(edVingrupo, &QLineEdit::editingFinished, this, [this] { edVingrupoExit(); });
    marovia::ui::connectGuarded(edVinCodigo, &QLineEdit::editingFinished, this, [this] { edVinCodigoExit(); });
    topo->addStretch(1);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVO")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    marovia::ui::fitColumnsToContents(ListView1);
    const auto& linhas = LinhasAnexos();
    for (size_t i = 0; i < linhas.size(); ++i) {
        auto* item = new QTreeWidgetItem(
            ListView1, {QString::fromUtf8(linhas[i].anexo), QString::fromUtf8(linhas[i].demonstrativo)});
        // Odd lines 0xEFF7F7, even lines (the first is 0) 0xE6EFEF.
        const QBrush fundo(i % 2 ? QColor(247, 247, 239) : QColor(239, 239, 230));
        item->setBackground(0, fundo);
        item->setBackground(1, fundo);
    }
    ReservaLugarDaMarca(ListView1);
    raiz->addWidget(ListView1, 1);
    marovia::ui::connectGuarded(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ListView1Click(ListView1->indexOfTopLevelItem(item));
    });
}

void TfrmPE_ANEXOS::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmPE_ANEXOS::closeEvent(QCloseEvent* event) {
    event->accept();
}

bool TfrmPE_ANEXOS::eventFilter(QObject* watched, QEvent* event) {
    if (watched == evDTINI && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            evDTFIM->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPE_ANEXOS::FormShow() {
    cbMesRef->setCurrentIndex(0);
    montaEntidades();
}

void TfrmPE_ANEXOS::montaEntidades() {
    cboEnt->clear();
    cboEnt->addItem(QStringLiteral("00 - CONSOLIDADO"));
    cboEnt->setItemData(0, kConsolidado, RoleTipo);

    marovia::dataset::ClientDataSet& ent = *dm->CdsEntidade;
    ent.close();
    ent.setCommandText(QStringLiteral("select * from tabempresa order by empresa ascending"));
    for (ent.open(); !ent.eof(); ent.next()) {
        const int codigo = ent.fieldByName(QStringLiteral("EMPRESA")).asInteger();
        const QString nome = ent.fieldByName(QStringLiteral("NOME")).asString();
        // Codes of three digits or more are shown whole.
        cboEnt->addItem(QStringLiteral("%1 - %2").arg(codigo, 2, 10, QLatin1Char('0')).arg(nome));
        const int i = cboEnt->count() - 1;
        cboEnt->setItemData(i, kEntidade, RoleTipo);
        cboEnt->setItemData(i, QString::number(codigo), RoleCodigo);
        cboEnt->setItemData(i, nome, RoleNome);
    }
    cboEnt->addItem(QStringLiteral("--------------------CONSOLIDADO SAGRES--------------------"));
    cboEnt->setItemData(cboEnt->count() - 1, kSeparador, RoleTipo);

    ent.close();
    ent.setCommandText(QStringLiteral("select * from tabempresa order by CODAUDESP ascending"));
    // Court-unit codes compared as numbers, so "00201" and "201" are one
    // group, headed by its first entity in the code's order.
    std::vector<std::pair<int, QString>> unidades;
    for (ent.open(); !ent.eof(); ent.next()) {
        // An entity without a court-unit code (or with one that is not a
        // number) belongs to no group.
        bool numero = false;
        const int cod = ent.fieldByName(QStringLiteral("CODAUDESP")).asString().trimmed().toInt(&numero);
        if (numero) unidades.emplace_back(cod, ent.fieldByName(QStringLiteral("NOME")).asString());
    }
    std::stable_sort(unidades.begin(), unidades.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int anterior = 0;
    for (const auto& [cod, nome] : unidades) {
        if (cod == anterior) continue;
        anterior = cod;
        cboEnt->addItem(QStringLiteral("%1").arg(cod, 5, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nome);
        const int i = cboEnt->count() - 1;
        cboEnt->setItemData(i, kGrupo, RoleTipo);
        cboEnt->setItemData(i, cod, RoleCodigo);
    }
    cboEnt->setCurrentIndex(0);
}

int TfrmPE_ANEXOS::anoTrabalho() const {
    // The client record is read again each time.
    dm->qrCliente->close();
    dm->qrCliente->open();
    const int ano = dm->qrCliente->fieldByName(QStringLiteral("mexer")).asString().trimmed().toInt();
    dm->qrCliente->close();
    return ano;
}

void TfrmPE_ANEXOS::cbMesRefChange() {
    const int mes = cbMesRef->currentIndex();
    if (mes <= 0) return;
    const int ano = anoTrabalho();
    if (ano <= 0) return;
    evDTINI->setDateText(QStringLiteral("01/%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano));
    evDTINIExit();
    evDTINI->setFocus();
}

void TfrmPE_ANEXOS::evDTINIExit() {
    const QString texto = evDTINI->Text();
    if (texto.mid(3, 2).trimmed().isEmpty()) return;
    int mes = cbMesRef->currentIndex();
    if (mes <= 0) mes = texto.mid(3, 2).trimmed().toInt();
    const int ano = anoTrabalho();
    if (mes >= 1 && mes <= 12 && ano > 0)
        evDTFIM->setDateText(QStringLiteral("%1/%2/%3")
                                 .arg(UltimoDiaMes(quint16(mes), quint16(ano)), 2, 10, QLatin1Char('0'))
                                 .arg(mes, 2, 10, QLatin1Char('0'))
                                 .arg(ano));
    const auto [valido, mensagem] = ValidaPeriodoAnexo();
    if (!valido) {
        evDTINI->setFocus();
        ui::showMessage(mensagem);
        return;
    }
    evDTFIM->setFocus();
}

void TfrmPE_ANEXOS::evDTFIMExit() {
    if (evDTFIM->Text().mid(3, 2).trimmed().isEmpty()) return;
    auto [valido, mensagem] = ValidaPeriodoAnexo();
    // An end date without a start date is no period: on leaving the end
    // date the empty start text is reported as an unreadable start. The
    // click checks its own way and keeps its messages.
    if (valido && IsEmptyDateText(evDTINI->Text())) {
        valido = false;
        mensagem = QStringLiteral("Data inicial : ") + evDTINI->Text() + QStringLiteral(" inválida");
    }
    if (valido) return;
    evDTINI->setFocus();
    ui::showMessage(mensagem);
}

namespace {

// The period check of the two typed texts; the order of start and end is
// checked only when `ordem` is set.
std::pair<bool, QString> validaDatas(const QString& inicio, const QString& fim, bool ordem) {
    const QDate hoje = QDate::currentDate();
    bool valido = true;
    QString mensagem;
    if (!IsEmptyDateText(inicio) && !IsValidDateText(inicio, hoje)) {
        mensagem = QStringLiteral("Data inicial : ") + inicio + QStringLiteral(" inválida");
        valido = false;
    }
    if (!IsEmptyDateText(fim) && !IsValidDateText(fim, hoje)) {
        mensagem = QStringLiteral("Data final : ") + fim + QStringLiteral(" inválida");
        valido = false;
    }
    if (valido && ordem && !IsEmptyDateText(inicio) && !IsEmptyDateText(fim) &&
        TextToDate(inicio, hoje) > TextToDate(fim, hoje)) {
        mensagem = QStringLiteral("Data final : ") + fim + QStringLiteral("é menor que data inicial : ") + inicio +
                   QStringLiteral("\r\r** Verifique período informado **");
        valido = false;
    }
    return {valido, mensagem};
}

// "dd.mm.yyyy" of a date edit's text.
QString textoPonto(const QString& texto) {
    const QDate hoje = QDate::currentDate();
    if (IsEmptyDateText(texto) || !IsValidDateText(texto, hoje)) return QString(texto).replace(u'/', u'.');
    return DaysToDate(TextToDate(texto, hoje)).toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

std::pair<bool, QString> TfrmPE_ANEXOS::ValidaPeriodoAnexo() const {
    return validaDatas(evDTINI->Text(), evDTFIM->Text(), cbMesRef->currentIndex() > 0);
}

std::pair<QString, QString> TfrmPE_ANEXOS::entidadeEscolhida() const {
    const int i = cboEnt->currentIndex();
    const QString tipo = cboEnt->itemData(i, RoleTipo).toString();
    if (tipo == kGrupo) {
        // The entities whose court-unit code is the group's, compared as numbers.
        const int grupo = cboEnt->itemData(i, RoleCodigo).toInt();
        QStringList codigos;
        marovia::db::Query& q = *dm->qrAtualiza;
        q.close();
        q.setSql(QStringLiteral("SELECT EMPRESA, CODAUDESP FROM TABEMPRESA ORDER BY 1"));
        for (q.open(); !q.eof(); q.next()) {
            bool numero = false;
            const int cod = q.value(1).toString().trimmed().toInt(&numero);
            if (numero && cod == grupo) codigos << QString::number(q.value(0).toInt());
        }
        q.close();
        return {codigos.join(u','), cboEnt->itemText(i) + QStringLiteral(" (CONSOLIDADO SAGRES)")};
    }
    if (tipo == kEntidade)
        return {cboEnt->itemData(i, RoleCodigo).toString(), cboEnt->itemData(i, RoleNome).toString()};
    dm->qrCliente->close();
    dm->qrCliente->open();
    const QString cliente = dm->qrCliente->fieldByName(QStringLiteral("clnt1")).asString().trimmed();
    dm->qrCliente->close();
    return {QStringLiteral("00"), cliente + QStringLiteral(" (CONSOLIDADO)")};
}

void TfrmPE_ANEXOS::mostraAguarde(QDialog& espera) {
    espera.show();
    espera.repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmPE_ANEXOS::Marcada(int linha) const {
    const QTreeWidgetItem* item = ListView1->topLevelItem(linha);
    return item && item->data(0, RoleMarca).toBool();
}

void TfrmPE_ANEXOS::marca(int linha) {
    QTreeWidgetItem* item = ListView1->topLevelItem(linha);
    if (!item) return;
    item->setData(0, RoleMarca, true);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
}

void TfrmPE_ANEXOS::ListView1Click(int linha) {
    const auto& linhas = LinhasAnexos();
    if (linha < 0 || linha >= int(linhas.size())) return;
    const LinhaAnexo& definicao = linhas[size_t(linha)];
    const int mesIndex = cbMesRef->currentIndex() > 0 ? cbMesRef->currentIndex() : 0;
    const bool semMes = mesIndex == 0;

    // 1. A period or a month.
    if (semMes && IsEmptyDateText(evDTINI->Text())) {
        ui::messageBox(QStringLiteral("Especifique um Periodo ou Escolha o Mês de Referência!"), kAtencao,
                       ui::MB_ICONINFORMATION);
        evDTINI->setFocus();
        return;
    }
    if (semMes && IsEmptyDateText(evDTFIM->Text())) {
        ui::messageBox(QStringLiteral("Especifique um Periodo ou Escolha o Mês de Referência!"), kAtencao,
                       ui::MB_ICONINFORMATION);
        evDTFIM->setFocus();
        return;
    }
    // The typed dates the line will use must be readable and in order: a
    // period line without a month, and the line that takes the typed dates
    // beside the month.
    const bool usaDigitadas =
        (semMes && definicao.necessidade == N::Periodo) || (!semMes && definicao.necessidade == N::MesEDatas);
    if (usaDigitadas) {
        const auto [valido, mensagem] = validaDatas(evDTINI->Text(), evDTFIM->Text(), true);
        if (!valido) {
            evDTINI->setFocus();
            ui::showMessage(mensagem);
            return;
        }
    }
    // 2. The separator of the entity list.
    if (cboEnt->currentText().startsWith(QStringLiteral("--"))) {
        ui::messageBox(QStringLiteral("Escolha um filtro de Entidade válido!"), kAtencao, ui::MB_ICONINFORMATION);
        cboEnt->setFocus();
        return;
    }

    EscolhaAnexo e;
    e.linha = linha;
    e.mesIndex = mesIndex;
    e.mes = TdmRelatorio::NomeMes(mesIndex);
    e.mesTexto = cbMesRef->currentText();
    // 3. Entity.
    std::tie(e.empresa, e.nomeEmpresa) = entidadeEscolhida();
    // 4. The dates as typed.
    DTAINICIODIG = textoPonto(evDTINI->Text());
    DTAFIMDIG = textoPonto(evDTFIM->Text());
    e.inicioDigitado = DTAINICIODIG;
    e.fimDigitado = DTAFIMDIG;
    // 5. A chosen month replaces the typed period.
    if (!semMes) {
        const int ano = anoTrabalho();
        evDTINI->setDateText(QStringLiteral("01/%1/%2").arg(mesIndex, 2, 10, QLatin1Char('0')).arg(ano));
        evDTFIM->setDateText(QStringLiteral("%1/%2/%3")
                                 .arg(UltimoDiaMes(quint16(mesIndex), quint16(ano)), 2, 10, QLatin1Char('0'))
                                 .arg(mesIndex, 2, 10, QLatin1Char('0'))
                                 .arg(ano));
    }
    // 6. Period texts; a January start moves to the 2nd.
    e.inicio = textoPonto(evDTINI->Text());
    if (e.inicio.mid(3, 2) == QLatin1String("01")) e.inicio = QStringLiteral("02.01.") + e.inicio.mid(6);
    e.fim = textoPonto(evDTFIM->Text());
    DtaInicioPeriodo = e.inicio;
    DtaFimPeriodo = e.fim;
    // 7. The entity box belongs to annex XV.
    constexpr int kLinhaXV = 14;
    if (linha != kLinhaXV) RzGroupBox4->hide();

    // 8. The line's action.
    if (definicao.necessidade == N::Nada) {
        marca(linha);
        return;
    }
    if ((definicao.necessidade == N::Mes || definicao.necessidade == N::MesEDatas) && semMes) {
        ui::messageBox(QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"), kAtencao,
                       ui::MB_ICONINFORMATION);
        cbMesRef->setFocus();
        return;
    }
    if (definicao.necessidade == N::MesEDatas && (IsEmptyDateText(QString(DTAINICIODIG).replace(u'.', u'/')) ||
                                                  IsEmptyDateText(QString(DTAFIMDIG).replace(u'.', u'/')))) {
        ui::messageBox(QStringLiteral("É Necessário informar o período para esse Relatório!"), kAtencao,
                       ui::MB_ICONINFORMATION);
        evDTINI->setFocus();
        return;
    }
    if (!definicao.acao) {
        ui::messageBox(kIndisponivel, kAtencao, ui::MB_ICONINFORMATION);
        return;
    }
    if (linha == kLinhaXV && RzGroupBox4->isHidden()) {
        RzGroupBox4->show();
        marca(linha);
        return;
    }
    const marovia::report::PreviewTitle titulo(TextoLinhaMenu(definicao.anexo, definicao.demonstrativo));
    const bool normal = definicao.acao(*this, e);
    if (definicao.necessidade == N::MesEDatas) {
        // After it the edits show the dates as typed.
        evDTINI->setDateText(QString(DTAINICIODIG).replace(u'.', u'/'));
        evDTFIM->setDateText(QString(DTAFIMDIG).replace(u'.', u'/'));
    }
    // 9. Marking.
    if (normal) marca(linha);
}

bool TfrmPE_ANEXOS::EscolheFiltroEntidade(QString& filtro) {
    filtro.clear();
    // A chooser left open elsewhere is used; one made here is freed here.
    std::unique_ptr<TFrmFiltroEntidade> proprio;
    TFrmFiltroEntidade* escolha = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmFiltroEntidade"))
            if ((escolha = qobject_cast<TFrmFiltroEntidade*>(w))) break;
    if (!escolha) {
        proprio.reset(new TFrmFiltroEntidade(this));
        escolha = proprio.get();
    }
    escolha->TABELA_ENT = QStringLiteral("d");
    if (escolha->exec() != mrOk) return false;
    const QString retorno = escolha->FILTRO_RETORNO;
    if (!retorno.trimmed().isEmpty()) {
        QString condicao = retorno;
        const int onde = condicao.indexOf(QStringLiteral("WHERE"));
        if (onde >= 0) condicao.remove(onde, 5);
        filtro = QStringLiteral(" and ") + condicao;
    }
    return true;
}

// --- The hidden funding-source filter -------------------------------------------

void TfrmPE_ANEXOS::edVingrupoExit() {
    const QString grupo = edVingrupo->text();
    if (grupo.isEmpty()) return;
    marovia::db::Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(QStringLiteral("select * FROM VINGRUPO WHERE VINGRUPO LIKE :GRUPO"));
    q.setParam(QStringLiteral("GRUPO"), grupo + u'%');
    q.open();
    const bool vazio = q.eof();
    q.close();
    if (!vazio) return;
    ui::messageBox(QStringLiteral("Não existem vinculos iniciando com ") + grupo, kAtencao, ui::MB_OK);
    btnconsultaPreClick();
}

void TfrmPE_ANEXOS::edVinCodigoExit() {
    const QString codigo = edVinCodigo->text();
    if (codigo.isEmpty()) return;
    const QString grupo = edVingrupo->text();
    marovia::db::Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(QStringLiteral("select * FROM VINCODIGO WHERE VINGRUPO LIKE :GRUPO and VINCODIGO like :CODIGO"));
    q.setParam(QStringLiteral("GRUPO"), grupo + u'%');
    q.setParam(QStringLiteral("CODIGO"), codigo + u'%');
    q.open();
    const bool vazio = q.eof();
    q.close();
    if (!vazio) return;
    ui::messageBox(QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                       QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"',
                   kAtencao, ui::MB_OK);
    btnconsultaPreClick();
}

void TfrmPE_ANEXOS::btnconsultaPreClick() {
    std::unique_ptr<TFrmPesquisaVinculo> pesquisa(new TFrmPesquisaVinculo(this));
    if (pesquisa->exec() == QDialog::Accepted) {
        const auto& cds = *pesquisa->cdsLocVinculo;
        edVingrupo->setText(cds.fieldByName(QStringLiteral("vingrupo")).asString());
        edVinCodigo->setText(cds.fieldByName(QStringLiteral("vincodigo")).asString());
        LGRUPO->setText(cds.fieldByName(QStringLiteral("vinGRUPONOME")).asString());
        LCODIGO->setText(cds.fieldByName(QStringLiteral("vinCODIGONOME")).asString());
    }
    edVingrupo->setFocus();
}

// --- Commands -----------------------------------------------------------------------

void RegistraComandosRelatorios() {
    using marovia::app::Command;
    using marovia::app::CommandRegistry;
    namespace commands = marovia::app::commands;
    Command anexos;
    anexos.createChild = [] { return new TfrmPE_ANEXOS(); };
    CommandRegistry::add(commands::PE_ANEXOS, anexos);
    Command regionais;
    regionais.createChild = [] { return new TfrmPE_REGIONAIS(); };
    CommandRegistry::add(commands::PE_REGIONAIS, regionais);
    Command lc101;
    lc101.createChild = [] { return new TfrmPE_LC101(); };
    CommandRegistry::add(commands::PE_LC101, lc101);
}
