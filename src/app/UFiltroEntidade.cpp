#include "app/UFiltroEntidade.h"

#include "app/BaseDados.h"
#include "app/LocalizaEmpGrupo.h"
#include "app/LocalizaEmpresa.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace marovia;

namespace {

QFrame* novoPainel(QWidget* pai, const QString& nome, const QString& rotulo, QLineEdit*& edit, const QString& nomeEdit,
                   QLabel*& nomeLabel, const QString& nomeRotulo, QToolButton*& botao, const QString& nomeBotao,
                   const QString& dica) {
    auto* painel = new QFrame(pai);
    painel->setObjectName(nome);
    auto* h = new QHBoxLayout(painel);
    h->addWidget(new QLabel(rotulo, painel));
    edit = new QLineEdit(painel);
    edit->setObjectName(nomeEdit);
    edit->setMaximumWidth(80);
    h->addWidget(edit);
    botao = new QToolButton(painel);
    botao->setObjectName(nomeBotao);
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(dica);
    h->addWidget(botao);
    nomeLabel = new QLabel(painel);
    nomeLabel->setObjectName(nomeRotulo);
    h->addWidget(nomeLabel, 1);
    painel->setVisible(false);
    return painel;
}

// The whole number a typed code stands for; none for any other text.
std::optional<int> codigo(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

TFrmFiltroEntidade::TFrmFiltroEntidade(QWidget* parent) : QDialog(parent), REntidade(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("FrmFiltroEntidade"));
    auto* caixa = new QGroupBox(this);
    caixa->setObjectName(QStringLiteral("REntidade"));
    auto* linha = new QHBoxLayout(caixa);
    const QStringList itens{QStringLiteral("Consolidado"), QStringLiteral("Entidade   "),
                            QStringLiteral("Grupo      ")};
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], caixa);
        REntidade->addButton(r, i);
        linha->addWidget(r);
    }
    REntidade->button(0)->setChecked(true);

    PAINELEMPRESA =
        novoPainel(this, QStringLiteral("PAINELEMPRESA"), QStringLiteral("Entidade"), editempresa,
                   QStringLiteral("editempresa"), LABELEMPRESA, QStringLiteral("LABELEMPRESA"), SpeedButton4,
                   QStringLiteral("SpeedButton4"), QStringLiteral("Consulta tabela de Entidades"));
    PAINELGRUPO = novoPainel(this, QStringLiteral("PAINELGRUPO"), QStringLiteral("Grupo"), edgrupo,
                             QStringLiteral("edgrupo"), LBLGRUPO, QStringLiteral("LBLGRUPO"), spGrupo,
                             QStringLiteral("spGrupo"), QStringLiteral("Consulta tabela de Grupo de Entidades"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addWidget(PAINELEMPRESA);
    layout->addWidget(PAINELGRUPO);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnImprimir);
    layout->addLayout(rodape);

    marovia::ui::connectGuarded(REntidade, &QButtonGroup::idClicked, this, [this] { REntidadeClick(); });
    marovia::ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TFrmFiltroEntidade::SpeedButton4Click);
    marovia::ui::connectGuarded(spGrupo, &QToolButton::clicked, this, &TFrmFiltroEntidade::spGrupoClick);
    // The button's modal result is OK: the dialog closes with OK whatever its
    // handler decided.
    marovia::ui::connectGuarded(btnImprimir, &QPushButton::clicked, this, [this] {
        btnImprimirClick();
        done(mrOk);
    });
    editempresa->installEventFilter(this);
    edgrupo->installEventFilter(this);
    LigaNavegaCampos(editempresa);
}

int TFrmFiltroEntidade::itemEscolhido() const {
    return REntidade->checkedId();
}

void TFrmFiltroEntidade::escolheItem(int item) {
    if (QAbstractButton* b = REntidade->button(item)) b->setChecked(true);
    REntidadeClick();
}

void TFrmFiltroEntidade::REntidadeClick() {
    const int item = itemEscolhido();
    PAINELEMPRESA->setVisible(item == 1);
    PAINELGRUPO->setVisible(item == 2);
}

void TFrmFiltroEntidade::editempresaExit() {
    const QString texto = editempresa->text();
    if (texto.isEmpty()) {
        LABELEMPRESA->clear();
        return;
    }
    if (const auto n = codigo(texto)) {
        db::Query* q = dm->qrAtualiza;
        q->close();
        q->setSql(QStringLiteral("select nome from TABEMPRESA where empresa = :EMPRESA"));
        q->setParam(QStringLiteral("EMPRESA"), *n);
        q->open();
        const bool achou = !q->eof();
        const QString nome = achou ? q->text(QStringLiteral("nome")) : QString();
        q->close();
        if (achou) {
            LABELEMPRESA->setText(nome);
            return;
        }
    }
    LABELEMPRESA->clear();
    SpeedButton4Click();
}

void TFrmFiltroEntidade::edgrupoExit() {
    const QString texto = edgrupo->text();
    if (texto.isEmpty()) {
        LBLGRUPO->clear();
        return;
    }
    if (const auto n = codigo(texto)) {
        db::Query* q = dm->qrAtualiza;
        q->close();
        q->setSql(QStringLiteral("select descricao from TABEMPGRUPO where GRUPO = :GRUPO"));
        q->setParam(QStringLiteral("GRUPO"), *n);
        q->open();
        const bool achou = !q->eof();
        const QString descricao = achou ? q->text(QStringLiteral("descricao")) : QString();
        q->close();
        if (achou) {
            LBLGRUPO->setText(descricao);
            return;
        }
    }
    LBLGRUPO->clear();
    spGrupoClick();
}

void TFrmFiltroEntidade::SpeedButton4Click() {
    auto pesquisa = std::make_unique<TFrmPesquisaEmpresa>();
    if (MostraModalComFundo(pesquisa.get()) == mrOk) {
        editempresa->setText(pesquisa->cdsLocEmpresa->fieldByName(QStringLiteral("empresa")).asString());
        LABELEMPRESA->setText(pesquisa->cdsLocEmpresa->fieldByName(QStringLiteral("nome")).asString());
    }
    pesquisa.reset();
    if (editempresa->isEnabled()) editempresa->setFocus();
}

void TFrmFiltroEntidade::spGrupoClick() {
    auto pesquisa = std::make_unique<TFLocalizaEmpGrupo>();
    if (MostraModalComFundo(pesquisa.get()) == mrOk) {
        edgrupo->setText(pesquisa->cdsLocGrupo->fieldByName(QStringLiteral("grupo")).asString());
        LBLGRUPO->setText(pesquisa->cdsLocGrupo->fieldByName(QStringLiteral("descricao")).asString());
    }
    pesquisa.reset();
    if (edgrupo->isEnabled()) edgrupo->setFocus();
}

void TFrmFiltroEntidade::btnImprimirClick() {
    QString condicao;
    switch (itemEscolhido()) {
        case 1: {
            // The entity goes into the condition only as the number it is.
            const auto n = codigo(editempresa->text());
            if (!n) {
                ui::messageBox(QStringLiteral("Empresa deve ser informada!"), QStringLiteral("Atenção"), ui::MB_OK,
                               this);
                return;
            }
            condicao = TABELA_ENT + QStringLiteral(".EMPRESA") + QStringLiteral(" = ") + QString::number(*n);
            break;
        }
        case 2: {
            const QString grupo = edgrupo->text();
            if (SoEspacos(grupo)) break;
            if (FiltroGrupoEmpresas(QString(), grupo).isEmpty()) {
                ui::messageBox(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                               QStringLiteral("Atenção"), ui::MB_ICONINFORMATION);
                break;
            }
            condicao = FiltroGrupoEmpresas(TABELA_ENT + u'.', grupo);
            break;
        }
        default:
            break;
    }
    FILTRO_RETORNO =
        condicao.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral(" WHERE ") + condicao + QStringLiteral(" ");
}

bool TFrmFiltroEntidade::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            if (watched == editempresa) editempresaExit();
            if (watched == edgrupo) edgrupoExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}
