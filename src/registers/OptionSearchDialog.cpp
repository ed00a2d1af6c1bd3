#include "registers/OptionSearchDialog.h"

#include "app/UFundo.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/TypedText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using marovia::dataset::ClientDataSet;

OptionSearchDialog::OptionSearchDialog(const QString& caption, const QString& sql, QWidget* parent)
    : QDialog(parent), grupo_(new QButtonGroup(this)) {
    setWindowTitle(caption);
    const LookupDataSet ds = criaLookupDataSet(this, QStringLiteral("Query1"), sql);
    sqlQuery1 = ds.sql;
    dspQuery1 = ds.dsp;
    Query1 = ds.cds;
    dsQuery1 = new marovia::dataset::DataSetTableModel(Query1, this);

    auto* layout = new QVBoxLayout(this);
    auto* caixa = new QGroupBox(QStringLiteral(" Opções de Pesquisa: "), this);
    caixa->setObjectName(QStringLiteral("RadioGroup1"));
    auto* linhaOpcoes = new QHBoxLayout(caixa);
    const QStringList textos{QStringLiteral("&1- Código"), QStringLiteral("&2- Começa com"),
                             QStringLiteral("&3- Contém")};
    for (int i = 0; i < 3; ++i) {
        opcoes[i] = new QRadioButton(textos[i], caixa);
        grupo_->addButton(opcoes[i], i);
        linhaOpcoes->addWidget(opcoes[i]);
    }
    opcoes[1]->setChecked(true);
    marovia::ui::connectGuarded(grupo_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    layout->addWidget(caixa);

    auto* linhaBusca = new QHBoxLayout;
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->installEventFilter(this);
    BitBtn3 = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    marovia::ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, &OptionSearchDialog::BitBtn3Click);
    linhaBusca->addWidget(MaskEdit1, 1);
    linhaBusca->addWidget(BitBtn3);
    layout->addLayout(linhaBusca);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ConfiguraGradeConsulta(DBGrid1, dsQuery1, ZebraSet::A);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->installEventFilter(this);
    marovia::ui::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this] { BitBtn1->click(); });
    marovia::ui::connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (!Query1->active() || Query1->isEmpty()) return;
        OrdenaPelaColuna(Query1, dsQuery1, coluna);
    });
    layout->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    const auto botaoMove = [this, rodape](const QString& nome, Qt::ArrowType seta, void (ClientDataSet::*passo)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setArrowType(seta);
        marovia::ui::connectGuarded(b, &QToolButton::clicked, this, [this, passo] { move(passo); });
        rodape->addWidget(b);
        return b;
    };
    BitBtn5 = botaoMove(QStringLiteral("BitBtn5"), Qt::UpArrow, &ClientDataSet::first);
    BitBtn6 = botaoMove(QStringLiteral("BitBtn6"), Qt::LeftArrow, &ClientDataSet::prior);
    BitBtn7 = botaoMove(QStringLiteral("BitBtn7"), Qt::RightArrow, &ClientDataSet::next);
    BitBtn8 = botaoMove(QStringLiteral("BitBtn8"), Qt::DownArrow, &ClientDataSet::last);
    rodape->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("&Voltar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    marovia::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
    marovia::ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    rodape->addWidget(BitBtn1);
    rodape->addWidget(BitBtn2);
    layout->addLayout(rodape);

    auto* status = new QHBoxLayout;
    for (auto*& painel : painelStatus) {
        painel = new QLabel(this);
        painel->setFrameShape(QFrame::StyledPanel);
        status->addWidget(painel, 1);
    }
    layout->addLayout(status);

    Query1->afterScroll = [this](ClientDataSet&) { ClientDataSet1AfterScroll(); };
    Query1->afterOpen = [this](ClientDataSet&) {
        mostraColunas();
        ClientDataSet1AfterScroll();
    };
    resize(640, 440);
}

int OptionSearchDialog::opcao() const {
    return grupo_->checkedId();
}

void OptionSearchDialog::setOpcao(int index) {
    opcoes[index]->setChecked(true);
}

void OptionSearchDialog::RadioGroup1Click() {
    MaskEdit1->setInputMask(QString());
    MaskEdit1->setFocus();
}

void OptionSearchDialog::BitBtn3Click() {
    if (!marovia::ui::acceptSearchText(MaskEdit1, this)) return;
    Query1->close();
    preparaBusca();
    Query1->open();
    DBGrid1->setFocus();
}

void OptionSearchDialog::move(void (ClientDataSet::*passo)()) {
    if (!Query1->active()) return;
    (Query1->*passo)();
}

void OptionSearchDialog::ClientDataSet1AfterScroll() {
    painelStatus[0]->setText(QStringLiteral(" Registro ") + QString::number(Query1->recNo()) + QStringLiteral(" de ") +
                             QString::number(Query1->recordCount()));
}

bool OptionSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (enter && watched == MaskEdit1) {
            BitBtn3->click();
            return true;
        }
        if (enter && watched == DBGrid1) {
            BitBtn1->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OptionSearchDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        BitBtn2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
