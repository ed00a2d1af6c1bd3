#include "registers/UFLista.h"

#include "app/Caminhos.h"
#include "app/UFundo.h"
#include "app/funcoes.h"
#include "controls/ColorRef.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;

std::function<int(TFLista*)> TFLista::mostra = [](TFLista* f) { return MostraModalComFundo(f); };

TFLista::TFLista(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FLista"));
    setWindowTitle(QStringLiteral("LISTA"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    pNome = new QLabel(this);
    pNome->setObjectName(QStringLiteral("pNome"));
    QFont negrito = pNome->font();
    negrito.setBold(true);
    pNome->setFont(negrito);
    layout->addWidget(pNome);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Código:"), this));
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    busca->addWidget(edCodigo);
    busca->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    busca->addWidget(edPesquisa, 1);
    BitPesquisar = new QPushButton(QStringLiteral("Pesquisa"), this);
    BitPesquisar->setAutoDefault(false);
    busca->addWidget(BitPesquisar);
    layout->addLayout(busca);
    DBGrid1 = new TDBGridEdit(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsDados());
    // The court's tables are picked from, never changed.
    cdsDados()->beforeDelete = [](ClientDataSet&) { throw marovia::Abort(); };
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->cellColor = [this](int linha, int, bool selecionada) {
        if (listaReceita()) {
            const marovia::dataset::Field* tipo = cdsDados()->findField(QStringLiteral("TIPO"));
            if (tipo && cdsDados()->valueAt(linha, tipo->index()).toString().trimmed() == QLatin1String("S") &&
                !selecionada)
                return colorFromRef(0xA7A653);
        }
        return CorZebrada(ZebraSet::B, linha + 1, selecionada);
    };
    layout->addWidget(DBGrid1, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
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

    for (QLineEdit* e : {edCodigo, edPesquisa}) e->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    marovia::ui::connectGuarded(BitPesquisar, &QPushButton::clicked, this, &TFLista::BitPesquisarClick);
    marovia::ui::connectGuarded(edCodigo, &QLineEdit::textChanged, this, [this] {
        if (isVisible()) BitPesquisarClick();
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, btnOK, &QPushButton::click);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TFLista::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(760, 520);
}

void TFLista::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFLista::FormShow() {
    BitPesquisarClick();
}

bool TFLista::listaReceita() const {
    return LISTA == QLatin1String("11") || LISTA == QLatin1String("15");
}

void TFLista::BitPesquisarClick() {
    const QString arquivo = CourtCodeTable::fileOfList(LISTA);
    if (arquivo.isEmpty()) return;
    QString caminho = CourtCodeTable::find(arquivo);
    if (caminho.isEmpty()) {
        if (listaReceita()) {
            tabela.data().close();
            caminhoLido_.clear();
            marovia::ui::messageBox(QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\r"
                                                   "Arquivos Auxiliares (Tabdef)\r\rInstale a Atualização "),
                                    QStringLiteral("ATENÇÃO"), marovia::ui::MB_OK | marovia::ui::MB_ICONINFORMATION,
                                    this);
            return;
        }
        caminho = CaminhoSistema(QStringLiteral("TD")) + arquivo;
        CourtCodeTable::writeBuiltIn(LISTA, caminho);
    }
    carrega(caminho);
    // Predicates over the loaded rows: what is typed is compared, never parsed.
    const QString codigo = edCodigo->text();
    const QString descricao = edPesquisa->text().trimmed().toUpper();
    ClientDataSet& ds = tabela.data();
    if (codigo == QLatin1String("9") && descricao.isEmpty()) {
        ds.setFilter(
            [](ClientDataSet& d) { return d.fieldByName(QStringLiteral("CODIGO")).asString().startsWith(u'9'); });
        ds.setFiltered(true);
    } else if (!descricao.isEmpty()) {
        ds.setFilter([codigo, descricao](ClientDataSet& d) {
            if (!codigo.isEmpty() && !d.fieldByName(QStringLiteral("CODIGO")).asString().startsWith(codigo))
                return false;
            return d.fieldByName(QStringLiteral("DESCRICAO")).asString().toUpper().contains(descricao);
        });
        ds.setFiltered(true);
    } else {
        ds.setFiltered(false);
    }
    ds.first();
    MostraColunas(DBGrid1, DBGrid1->dataModel(), {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                  {QStringLiteral(" Código"), QStringLiteral(" Descrição")});
}

void TFLista::carrega(const QString& caminho) {
    const QFileInfo arquivo(caminho);
    const qint64 tamanho = arquivo.size();
    const QDateTime alteracao = arquivo.lastModified();
    if (tabela.loaded() && caminho == caminhoLido_ && tamanho == tamanhoLido_ && alteracao == alteracaoLida_) return;
    caminhoLido_.clear();
    if (!tabela.load(caminho)) return;
    caminhoLido_ = caminho;
    tamanhoLido_ = tamanho;
    alteracaoLida_ = alteracao;
}

bool TFLista::temEscolha() const {
    return tabela.loaded() && !tabela.data().isEmpty();
}

QString TFLista::codigoEscolhido() const {
    return temEscolha() ? CourtCodeTable::key(tabela.data().fieldByName(QStringLiteral("CODIGO")).asString())
                        : QString();
}

bool TFLista::sintetica() const {
    if (!listaReceita() || !temEscolha()) return false;
    const marovia::dataset::Field* tipo = tabela.data().findField(QStringLiteral("TIPO"));
    return tipo && tipo->asString().trimmed() == QLatin1String("S");
}

void TFLista::btnOKClick() {
    // Only OK picks: Voltar and Esc always leave.
    if (sintetica()) {
        marovia::ui::showMessage(QStringLiteral("Conta Sintética não pode ser Relacionada!"));
        return;
    }
    done(mrOk);
}

void TFLista::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btncancelar->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFLista::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (watched == DBGrid1 && enter) {
            btnOK->click();
            return true;
        }
        if (watched != DBGrid1 && enter) {
            BitPesquisarClick();
            return true;
        }
        if (watched != DBGrid1 && tecla == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
