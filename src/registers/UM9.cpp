#include "registers/UM9.h"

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
#include "registers/UFLista.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;

namespace {

// The extra-budget revenue fichas: those pointing to an extra-budget line
// (its court account, or the ficha's own) and those of account 3237.
const QString kReceitaExtra = QStringLiteral(R"sql(SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE,
  COALESCE(EXTRA.BALCO_TCE, RECDIS.BALCO_TCE) AS BALCO_TCE, CAST(NULL AS INTEGER) AS EMPRESA, RECDIS.EXP_TCE
FROM RECDIS
INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE
LEFT JOIN EXTRA ON EXTRA.EXTRA = RECDIS.FICHA_EXTRA AND EXTRA.EMPRESA = RECDIS.EMPRESA
WHERE (RECDIS.EXTRA='S') AND (NOT RECDIS.BALCO LIKE '3237%') %1 %2
UNION
SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, CAST('451120100' AS VARCHAR(21)) AS BALCO_TCE,
  CAST(NULL AS INTEGER) AS EMPRESA, RECDIS.EXP_TCE
FROM RECDIS
INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE
WHERE (RECDIS.EXTRA='S') AND (RECDIS.BALCO LIKE '3237%') %2
ORDER BY 5)sql");

const QString kDespesaExtra = QStringLiteral(R"sql(SELECT DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME,
  COALESCE(DESDIS.BALCO_TCE, EXTRA.BALCO_TCE) AS BALCO_TCE, CAST(NULL AS INTEGER) AS EMPRESA, DESDIS.EXP_TCE
FROM DESDIS
INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO
LEFT JOIN EXTRA ON EXTRA.EXTRA = DESDIS.FICHA_EXTRA AND EXTRA.EMPRESA = DESDIS.EMPRESA
WHERE (DESDIS.EXTRA = 'S') AND (NOT DESDIS.BALCO LIKE '3237%') AND (NOT DESDIS.BALCO LIKE '3211%') %1 %2
UNION
SELECT DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME, CAST('351120100' AS VARCHAR(21)),
  CAST(NULL AS INTEGER), DESDIS.EXP_TCE
FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO
WHERE (DESDIS.EXTRA = 'S') AND (DESDIS.BALCO LIKE '3237%') %2
UNION
SELECT DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME, CAST('532200000' AS VARCHAR(21)),
  CAST(NULL AS INTEGER), DESDIS.EXP_TCE
FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO
WHERE (DESDIS.EXTRA = 'S') AND (DESDIS.BALCO LIKE '3211%') AND (DESDIS.RPROC = 'S') %2
UNION
SELECT DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME, CAST('531200000' AS VARCHAR(21)),
  CAST(NULL AS INTEGER), DESDIS.EXP_TCE
FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO
WHERE (DESDIS.EXTRA = 'S') AND (DESDIS.BALCO LIKE '3211%') AND (DESDIS.RPROC = 'N') %2
ORDER BY 5)sql");

const QString kDeducao =
    QStringLiteral(R"sql(SELECT D.COD_TCE, CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 10) AS VARCHAR(15)) AS CODRE,
  D.FICHA, D.CODRE_REF, T.CODRE_ORIGEM, T.NOMRE
FROM RECORC_DEDUCOES D
INNER JOIN RECDIS ON RECDIS.FICHA = D.FICHA AND RECDIS.EXTRA = 'N' %1
INNER JOIN RECTAB T ON T.CODRE = D.CODRE
WHERE (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S'))sql");

struct Definicao {
    const char* titulo;
    const char* caption;
    const char* grade;
    const char* tabela;
    const char* lista;
    const char* tituloLista;
    const char* arquivo;
};

const Definicao& definicao(TFM9::Modo modo) {
    static const Definicao d[] = {
        {"   Relacionamento das Receitas de Deduções", "Relacionamento das Receitas de Dedução", "wwDBGrid5",
         "RECORC_DEDUCOES", "15", "Códigos das Receitas de Dedução", "MAROVIA_RECEITAORC_2018.XML"},
        {"   Relacionamento da Receita Extra", "Relacionamento da Receita Extra Orçamentária", "wwDBGrid1", "RECDIS",
         "08", "Código da Receita Extra", "MAROVIA_RECEITAEXT_2015.XML"},
        {"   Relacionamento da Despesa Extra", "Relacionamento da Despesa Extra Orçamentária", "wwDBGrid2", "DESDIS",
         "03", "Código da Despesa Extra", "MAROVIA_DESPESAEXT_2015.XML"},
    };
    return d[int(modo)];
}

}  // namespace

TFM9::TFM9(Modo modo, QWidget* parent) : QDialog(parent), modo_(modo) {
    DesligaConexao();
    const Definicao& d = definicao(modo);
    setObjectName(QStringLiteral("FM9"));
    setWindowTitle(QStringLiteral("Relacionamento das Tabelas"));
    const LookupDataSet l = criaLookupDataSet(this, QStringLiteral("dados"), QString());
    dados = l.cds;
    l.dsp->tableName = QString::fromLatin1(d.tabela);
    l.dsp->updateMode = marovia::dataset::UpdateMode::WhereKeyOnly;
    AnunciaRejeitadas(*dados);
    dados->onPostError = [](ClientDataSet&, const marovia::DatabaseError& e, marovia::dataset::PostErrorAction& a) {
        TrataErroBanco(e.message());
        a = marovia::dataset::PostErrorAction::Fail;
    };
    dados->beforeInsert = [](ClientDataSet&) { throw marovia::Abort(); };
    dados->beforeDelete = [](ClientDataSet&) { throw marovia::Abort(); };
    const bool extra = modo != Modo::Deducao;
    if (extra) {
        for (const char* nome : {"BALCOEMP", "MARCA"}) {
            marovia::dataset::FieldDef def;
            def.name = QString::fromLatin1(nome);
            def.size = 14;
            def.kind = marovia::dataset::FieldKind::Calculated;
            dados->addField(def);
        }
        dados->onCalcFields = [](ClientDataSet& ds) {
            const QString balco = ds.fieldByName(QStringLiteral("BALCO_TCE")).asString();
            ds.fieldByName(QStringLiteral("BALCOEMP"))
                .setValue(balco.trimmed().isEmpty()
                              ? QVariant()
                              : QVariant(balco +
                                         QStringLiteral("%1").arg(ds.fieldByName(QStringLiteral("EMPRESA")).asInteger(),
                                                                  2, 10, QLatin1Char('0'))));
            // The send flag as a mark.
            ds.fieldByName(QStringLiteral("MARCA"))
                .setValue(ds.fieldByName(QStringLiteral("EXP_TCE")).asString() == QLatin1String("S")
                              ? QStringLiteral("☑")
                              : QStringLiteral("☐"));
        };
    }
    dados->afterOpen = [this, extra](ClientDataSet& ds) {
        // Only the court code (and the send flag) is written, by the row's key.
        const QStringList chaves = extra ? QStringList{QStringLiteral("FICHA")}
                                         : QStringList{QStringLiteral("FICHA"), QStringLiteral("CODRE_REF")};
        for (int i = 0; i < ds.fieldCount(); ++i) {
            marovia::dataset::Field& f = ds.field(i);
            if (f.isCalculated()) continue;
            const QString nome = f.name().toUpper();
            if (chaves.contains(nome))
                f.setProviderFlags(marovia::dataset::InKey | marovia::dataset::InWhere);
            else if (nome == QLatin1String("COD_TCE") || nome == QLatin1String("EXP_TCE"))
                f.setProviderFlags(marovia::dataset::InUpdate);
            else
                f.setProviderFlags(0);
            // The flag changes by its mark, the code by typing or F2; nothing else.
            if (nome != QLatin1String("COD_TCE") && nome != QLatin1String("EXP_TCE")) f.setReadOnly(true);
        }
        const QStringList ordem =
            extra ? QStringList{QStringLiteral("MARCA"),
                                QStringLiteral("COD_TCE"),
                                QStringLiteral("BALCOEMP"),
                                QStringLiteral("FICHA"),
                                modo_ == Modo::ReceitaExtra ? QStringLiteral("NOMRE") : QStringLiteral("NOME"),
                                modo_ == Modo::ReceitaExtra ? QStringLiteral("CODRE") : QStringLiteral("CODLO")}
                  : QStringList{QStringLiteral("COD_TCE"), QStringLiteral("CODRE"), QStringLiteral("FICHA"),
                                QStringLiteral("NOMRE")};
        const QStringList titulos =
            extra ? QStringList{QStringLiteral("TCE"),
                                QStringLiteral("PLANO TCE [F2]"),
                                QStringLiteral("CONTA"),
                                QStringLiteral("FICHA"),
                                modo_ == Modo::ReceitaExtra ? QStringLiteral("NOME RECEITA") : QStringLiteral("NOME"),
                                modo_ == Modo::ReceitaExtra ? QStringLiteral("COD RECEITA")
                                                            : QStringLiteral("COD DESPESA")}
                  : QStringList{QStringLiteral("PLANO TCE [F2]"), QStringLiteral("REFERÊNCIA"), QStringLiteral("FICHA"),
                                QStringLiteral("NOME RECEITA")};
        QHeaderView* cabecalho = grade->horizontalHeader();
        for (int c = 0; c < grade->dataModel()->columnCount(); ++c) {
            const QString nome = ds.field(grade->fieldAt(c)).name().toUpper();
            const int pos = int(ordem.indexOf(nome));
            grade->setColumnHidden(c, pos < 0);
            if (pos >= 0) ds.field(grade->fieldAt(c)).setDisplayLabel(titulos[pos]);
        }
        for (int i = 0; i < ordem.size(); ++i)
            for (int c = 0; c < grade->dataModel()->columnCount(); ++c)
                if (ds.field(grade->fieldAt(c)).name().toUpper() == ordem[i])
                    cabecalho->moveSection(cabecalho->visualIndex(c), i);
    };

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    pNome = new QLabel(QString::fromUtf8(d.titulo), this);
    pNome->setObjectName(QStringLiteral("pNome"));
    QFont negrito = pNome->font();
    negrito.setBold(true);
    pNome->setFont(negrito);
    topo->addWidget(pNome, 1);
    Panel1 = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* linhaEnt = new QHBoxLayout(Panel1);
    cboEnt = new QComboBox(Panel1);
    cboEnt->setObjectName(QStringLiteral("cboEnt"));
    BitAplicar = new QPushButton(QStringLiteral("Filtrar"), Panel1);
    linhaEnt->addWidget(cboEnt, 1);
    linhaEnt->addWidget(BitAplicar);
    topo->addWidget(Panel1);
    layout->addLayout(topo);

    grade = new TDBGridEdit(this);
    grade->setObjectName(QString::fromLatin1(d.grade));
    grade->setDataSet(dados);
    grade->installEventFilter(this);
    grade->setColumnReadOnly(QStringLiteral("EXP_TCE"));
    grade->cellColor = [this](int linha, int campo, bool selecionada) {
        const marovia::dataset::Field* codigo = dados->findField(QStringLiteral("COD_TCE"));
        if (codigo && campo == codigo->index() && codigoAusente(dados->valueAt(linha, campo).toString()))
            return colorFromRef(selecionada ? 0x0000FF : 0x8080FF);
        return CorZebrada(ZebraSet::B, linha + 1, selecionada);
    };
    marovia::ui::connectGuarded(grade, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        const int campo = grade->fieldAt(i.column());
        if (campo >= 0 && dados->field(campo).name() == QLatin1String("MARCA")) alternaEnvio();
    });
    layout->addWidget(grade, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
    rodape->addWidget(new QLabel(QStringLiteral("F2 - para Relacionar com o TCE "), this));
    BitMarcar = new QPushButton(QStringLiteral("Marcar Todos"), this);
    BitDesmarcar = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    rodape->addWidget(BitMarcar);
    rodape->addWidget(BitDesmarcar);
    BitMarcar->setVisible(extra);
    BitDesmarcar->setVisible(extra);
    rodape->addStretch();
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);
    for (QPushButton* b : {BitAplicar, BitMarcar, BitDesmarcar, btnOK, btncancelar}) b->setAutoDefault(false);

    marovia::ui::connectGuarded(BitAplicar, &QPushButton::clicked, this, &TFM9::BitAplicarClick);
    marovia::ui::connectGuarded(BitMarcar, &QPushButton::clicked, this, [this] { marcaTodos(true); });
    marovia::ui::connectGuarded(BitDesmarcar, &QPushButton::clicked, this, [this] { marcaTodos(false); });
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFM9::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, &TFM9::btncancelarClick);
    resize(980, 620);
}

QString TFM9::arquivoTabela() const {
    return QString::fromLatin1(definicao(modo_).arquivo);
}

void TFM9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TFM9::FormShow() {
    setWindowTitle(QString::fromUtf8(definicao(modo_).caption));
    PreencheEntidades(cboEnt);
    tabela.load(arquivoTabela());
    abre(QVariant(), false);
    corrigeSemCodigo();
}

void TFM9::abre(const QVariant& empresa, bool filtrado) {
    QString porEmpresa;
    if (empresa.isValid())
        porEmpresa = modo_ == Modo::DespesaExtra ? QStringLiteral(" AND DESDIS.EMPRESA = :EMPRESA ")
                                                 : QStringLiteral(" AND RECDIS.EMPRESA = :EMPRESA ");
    QString sql;
    switch (modo_) {
        case Modo::Deducao:
            sql = kDeducao.arg(porEmpresa);
            break;
        case Modo::ReceitaExtra:
            sql = kReceitaExtra.arg(filtrado ? QString() : QStringLiteral(" AND (NOT RECDIS.BALCO_TCE IS NULL) "),
                                    porEmpresa);
            break;
        case Modo::DespesaExtra:
            sql = kDespesaExtra.arg(
                filtrado ? QString()
                         : QStringLiteral(" AND (NOT COALESCE(DESDIS.BALCO_TCE, EXTRA.BALCO_TCE) IS NULL) "),
                porEmpresa);
            break;
    }
    dados->close();
    dados->setCommandText(sql);
    dados->setParam(QStringLiteral("EMPRESA"), empresa);
    dados->open();
    // The extra modes come ordered by their court account from the query; a
    // client index would sort the rows again at every post.
    if (modo_ == Modo::Deducao) dados->setIndexFieldNames(QStringLiteral("CODRE"));
    dados->first();
}

// Fichas of the kind without a court code: the list is saved at once, as
// the accountant is used to seeing on opening.
void TFM9::corrigeSemCodigo() {
    if (modo_ == Modo::Deducao) return;
    marovia::db::Query q(dm->Conexao);
    q.setSql(modo_ == Modo::ReceitaExtra
                 ? QStringLiteral("SELECT COUNT(*) AS TOT FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE "
                                  "WHERE RECDIS.EXTRA='S'  AND RECDIS.COD_TCE IS NULL")
                 : QStringLiteral("SELECT COUNT(*) AS TOT FROM DESDIS INNER JOIN TABUNIDADE ON "
                                  "TABUNIDADE.CODLO=DESDIS.CODLO WHERE DESDIS.EXTRA='S'  AND DESDIS.COD_TCE IS NULL"));
    q.open();
    const int total = q.eof() ? 0 : q.value(0).toInt();
    q.close();
    if (total > 0) btnOKClick();
}

void TFM9::BitAplicarClick() {
    bool ok = false;
    const QVariant empresa = EntidadeEscolhida(cboEnt, ok);
    if (!ok) {
        marovia::ui::showMessage(QStringLiteral("Selecione uma Entidade ..."));
        return;
    }
    abre(empresa, true);
    corrigeSemCodigo();
}

bool TFM9::codigoAusente(const QString& codigo) const {
    if (codigo.trimmed().isEmpty() || !tabela.loaded()) return true;
    return !tabela.contains(SoNumeros(codigo));
}

void TFM9::relaciona() {
    if (!dados->active() || dados->isEmpty()) return;
    const Definicao& d = definicao(modo_);
    auto lista = std::make_unique<TFLista>(this);
    lista->pNome->setText(QString::fromUtf8(d.tituloLista));
    lista->LISTA = QString::fromLatin1(d.lista);
    const auto campo = [this](const char* nome) { return dados->fieldByName(QString::fromLatin1(nome)).asString(); };
    switch (modo_) {
        case Modo::Deducao:
            lista->edCodigo->setText(QStringLiteral("9"));
            lista->edCodigo->setEnabled(false);
            lista->lblStatus->setText(campo("CODRE_REF") + QStringLiteral(" - ") + campo("NOMRE"));
            break;
        case Modo::ReceitaExtra:
            lista->lblStatus->setText(campo("CODRE") + QStringLiteral(" - ") + campo("NOMRE"));
            break;
        case Modo::DespesaExtra:
            lista->lblStatus->setText(campo("CODLO") + QStringLiteral(" - ") + campo("NOME"));
            break;
    }
    if (TFLista::mostra(lista.get()) != mrOk || !lista->temEscolha()) return;
    if (modo_ != Modo::Deducao) tabela.load(arquivoTabela());
    if (dados->state() == DataSetState::Browse) dados->edit();
    dados->fieldByName(QStringLiteral("COD_TCE")).setValue(lista->codigoEscolhido());
    dados->post();
}

void TFM9::alternaEnvio() {
    if (modo_ == Modo::Deducao || !dados->active() || dados->isEmpty()) return;
    if (dados->state() == DataSetState::Browse) dados->edit();
    marovia::dataset::Field& envio = dados->fieldByName(QStringLiteral("EXP_TCE"));
    envio.setValue(envio.asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    dados->post();
}

void TFM9::marcaTodos(bool envia) {
    AlteraTodas(*dados, grade, QStringLiteral("EXP_TCE"), envia ? QStringLiteral("S") : QStringLiteral("N"));
}

void TFM9::btnOKClick() {
    SalvaGrade(*dados, grade, this);
}

void TFM9::btncancelarClick() {
    DescartaGrade(*dados);
    dados->close();
    done(mrCancel);
}

void TFM9::reject() {
    btncancelarClick();
}

bool TFM9::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grade && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        relaciona();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
