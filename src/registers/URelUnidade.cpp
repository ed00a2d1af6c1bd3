#include "registers/URelUnidade.h"

#include "app/BaseDados.h"
#include "app/LookupDialog.h"
#include "app/UFundo.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "registers/UPesqUnidadeOrc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;
namespace report = marovia::report;

namespace {

// The SAGRES code of the unit: that of the entities of its budget fichas.
const QString kSagresDaUnidade = QStringLiteral(R"sql(SELECT DISTINCT COALESCE(E.CODAUDESP, '0') AS SAGRES
FROM TABUNIDADE T
INNER JOIN DESDIS D ON D.CODLO = T.CODLO
INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
WHERE T.CODLO = :U)sql");

// The unit's commitments, carried over (still to be paid on the working
// year's 1 January) and of the year, under entities of another SAGRES code.
const QString kEmpenhos = QStringLiteral(R"sql(SELECT D.EMPRESA AS ENTIDADE, P.NEMPG AS EMPENHO,
  SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS PODER, SUBSTRING(P.CODLO_ANT FROM 2 FOR 5) AS UNI_ORC,
  COALESCE(E.CODAUDESP, '0') AS SAGRES, SUBSTRING(T.NOME FROM 1 FOR 60) AS NOME, SUBSTRING(A.CPF FROM 1 FOR 15) AS CPF
FROM CALCULA_APAGAR(:DATA) C
INNER JOIN DESDIS D ON D.FICHA = C.FICHA
INNER JOIN DESPES P ON P.PKEMP = C.PKEMP
LEFT JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT
LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
LEFT JOIN KALDO_GESTOR G ON G.UNIDADE = SUBSTRING(P.CODLO_ANT FROM 2 FOR 5)
LEFT JOIN KALDO_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG
WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND P.CODLO_ANT = :U AND E.CODAUDESP <> :S
UNION
SELECT D.EMPRESA AS ENTIDADE, P.NEMPG AS EMPENHO,
  SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS PODER, SUBSTRING(P.CODLO_ANT FROM 2 FOR 5) AS UNI_ORC,
  COALESCE(E.CODAUDESP, '0') AS SAGRES, SUBSTRING(T.NOME FROM 1 FOR 60) AS NOME, SUBSTRING(A.CPF FROM 1 FOR 15) AS CPF
FROM DESPES P
INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT
LEFT JOIN DESDIS D ON D.FICHA = P.FICHA
LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
LEFT JOIN KALDO_GESTOR G ON G.UNIDADE = SUBSTRING(P.CODLO_ANT FROM 2 FOR 5)
LEFT JOIN KALDO_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG
WHERE (NOT E.EMPRESA IS NULL) AND P.CODLO_ANT = :U AND E.CODAUDESP <> :S
ORDER BY 1, 2)sql");

report::Element rotulo(const QString& nome, const QString& texto, double x, double y, double w, bool negrito = false) {
    report::Element e;
    e.name = nome;
    e.kind = report::ElementKind::Label;
    e.text = texto;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = 5;
    e.font.bold = negrito;
    return e;
}

}  // namespace

TfrmRelUnidade::TfrmRelUnidade(QWidget* parent) : QDialog(parent), relatorio(QStringLiteral("relatorio")) {
    setObjectName(QStringLiteral("frmRelUnidade"));
    setWindowTitle(QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"));
    cdsRel = criaLookupDataSet(this, QStringLiteral("cdsRel"), kEmpenhos).cds;
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Informe Unidade Orçamentária apontada pelo SAGRES"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(
        QStringLiteral("Digite o Número da Unidade Orçamentária exibido no relatório de inconsistência do SAGRES:"),
        this));
    edUO = new QLineEdit(this);
    edUO->setObjectName(QStringLiteral("edUO"));
    layout->addWidget(edUO);
    btnprint = new QPushButton(QStringLiteral("Imprimir"), this);
    btnprint->setObjectName(QStringLiteral("btnprint"));
    BitBtn2 = new QPushButton(QStringLiteral("Sair"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    for (QPushButton* b : {btnprint, BitBtn2}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);
    marovia::ui::connectGuarded(btnprint, &QPushButton::clicked, this, &TfrmRelUnidade::btnprintClick);
    marovia::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    montaRelatorio();
}

void TfrmRelUnidade::montaRelatorio() {
    report::Layout& l = relatorio.layout();
    l.page.paper = report::PaperSize::Letter;
    l.page.orientation = report::Orientation::Landscape;
    struct Coluna {
        const char* campo;
        const char* titulo;
        double largura;
    };
    const Coluna colunas[] = {{"ENTIDADE", "Entidadae", 20},   {"EMPENHO", "Empenho", 25}, {"PODER", "Poder", 15},
                              {"UNI_ORC", "Unidade Orc.", 25}, {"SAGRES", "SAGRES", 25},   {"NOME", "Descrição", 110},
                              {"CPF", "CPF Agente", 40}};
    l.pageHeader.height = 22;
    relatorio.setTitleElements({QStringLiteral("lblTitulo")});
    relatorio.add(l.pageHeader, rotulo(QStringLiteral("lblTitulo"),
                                       QStringLiteral("Empenhos Com Unidade Orçamentária Diferente no Exercício Atual"),
                                       0, 2, 200, true));
    report::Element pagina;
    pagina.name = QStringLiteral("varPagina");
    pagina.kind = report::ElementKind::SystemVariable;
    pagina.systemVariable = report::SystemVariableKind::PageNofM;
    pagina.x = 220;
    pagina.y = 2;
    pagina.width = 40;
    pagina.height = 5;
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    relatorio.add(l.pageHeader, pagina);
    l.detail.height = 5;
    report::Element fundo;
    fundo.name = QStringLiteral("shpFundo");
    fundo.kind = report::ElementKind::Shape;
    fundo.width = 260;
    fundo.height = 5;
    fundo.penWidth = 0;
    fundo.brushColor = QColor(0xDB, 0xDB, 0xDB);
    relatorio.add(l.detail, fundo);
    double x = 0;
    for (const Coluna& c : colunas) {
        relatorio.add(l.pageHeader, rotulo(QStringLiteral("lbl") + QLatin1String(c.campo), QString::fromUtf8(c.titulo),
                                           x, 12, c.largura, true));
        report::Element dado;
        dado.name = QStringLiteral("db") + QLatin1String(c.campo);
        dado.kind = report::ElementKind::DataText;
        dado.field = QString::fromLatin1(c.campo);
        dado.x = x;
        dado.width = c.largura;
        dado.height = 5;
        relatorio.add(l.detail, dado);
        x += c.largura;
    }
    report::Element linha;
    linha.name = QStringLiteral("linCabecalho");
    linha.kind = report::ElementKind::Line;
    linha.y = 19;
    linha.width = 260;
    relatorio.add(l.pageHeader, linha);
    // Every other detail row is shaded.
    relatorio.onBeforePrint(QStringLiteral("detail"), [](report::BandContext& ctx) {
        ctx.element(QStringLiteral("shpFundo")).visible = ctx.row() % 2 == 1;
    });
}

void TfrmRelUnidade::btnprintClick() {
    const QString u = edUO->text();
    if (u.isEmpty()) {
        marovia::ui::showMessage(QStringLiteral("Informe o Código da Unidade Orçamentária Conforme SAGRES!"));
        edUO->setFocus();
        return;
    }
    marovia::db::Query q(dm->Conexao);
    q.setSql(kSagresDaUnidade);
    q.setParam(QStringLiteral("U"), u);
    q.open();
    const QVariant s = q.eof() ? QVariant() : q.value(0);
    q.close();
    if (!s.isValid()) {
        marovia::ui::showMessage(QStringLiteral("Nenhuma Entidade Localizada para o Código ( ") + u +
                                 QStringLiteral(" )"));
        return;
    }
    cdsRel->close();
    cdsRel->setCommandText(kEmpenhos);
    cdsRel->setParam(QStringLiteral("DATA"), AberturaAnoTrabalho());
    cdsRel->setParam(QStringLiteral("U"), u);
    cdsRel->setParam(QStringLiteral("S"), s);
    cdsRel->open();
    std::vector<report::RowSet::Column> colunas;
    for (int i = 0; i < cdsRel->fieldCount(); ++i) colunas.push_back({cdsRel->field(i).name()});
    linhas_ = report::RowSet(colunas);
    for (int r = 0; r < cdsRel->viewCount(); ++r) {
        QVariantList valores;
        for (int i = 0; i < cdsRel->fieldCount(); ++i) valores << cdsRel->valueAt(r, i);
        linhas_.addRow(valores);
    }
    relatorio.setData(&linhas_);
    relatorio.print();
}
