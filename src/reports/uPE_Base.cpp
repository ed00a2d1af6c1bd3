#include "reports/uPE_Base.h"

#include "platform/report/Report.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QBrush>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui = marovia::ui;

namespace {
constexpr int RoleEstado = Qt::UserRole + 10;
}

TfrmPE_Base::TfrmPE_Base(const QString& nome, const QString& titulo, const QString& nomeLista,
                         const std::vector<LinhaMenuMes>& linhas, bool marcaSemMes, QWidget* parent)
    : QWidget(parent), linhas_(linhas), marcaSemMes_(marcaSemMes) {
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Mês de Referência "), this);
    auto* lg = new QHBoxLayout(grupo);
    cbMesRef = new QComboBox(grupo);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->setMaxVisibleItems(12);
    cbMesRef->addItem(QString());
    const char* const meses[] = {"01 - Janeiro",  "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                 "05 - Maio",     "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                 "09 - Setembro", "10 - Outubro",   "11 - Novembro", "12 - Dezembro"};
    for (const char* m : meses) cbMesRef->addItem(QString::fromUtf8(m));
    cbMesRef->setCurrentIndex(-1);
    lg->addWidget(cbMesRef);
    lg->addStretch(1);
    raiz->addWidget(grupo);

    lista = new QTreeWidget(this);
    lista->setObjectName(nomeLista);
    lista->setColumnCount(2);
    lista->setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVO")});
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    marovia::ui::fitColumnsToContents(lista);
    for (const LinhaMenuMes& l : linhas_)
        new QTreeWidgetItem(lista, {QString::fromUtf8(l.anexo), QString::fromUtf8(l.demonstrativo)});
    ReservaLugarDaMarca(lista);
    raiz->addWidget(lista, 1);
    marovia::ui::connectGuarded(lista, &QTreeWidget::itemClicked, this,
                                [this](QTreeWidgetItem* item) { Clique(lista->indexOfTopLevelItem(item)); });
}

void ReservaLugarDaMarca(QTreeWidget* lista) {
    const int lado = lista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lista);
    QPixmap vazio(lado, lado);
    vazio.fill(Qt::transparent);
    const QIcon lugar(vazio);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista->topLevelItem(i);
        if (item->icon(0).isNull()) item->setIcon(0, lugar);
    }
}

TfrmPE_Base::Estado TfrmPE_Base::EstadoLinha(int linha) const {
    const QTreeWidgetItem* item = lista->topLevelItem(linha);
    return item ? Estado(item->data(0, RoleEstado).toInt()) : Estado::Nenhum;
}

QString TextoLinhaMenu(const char* anexo, const char* demonstrativo) {
    QStringList partes;
    for (const char* parte : {anexo, demonstrativo}) {
        const QString texto = QString::fromUtf8(parte).simplified();
        if (!texto.isEmpty() && texto != QStringLiteral("...")) partes << texto;
    }
    return partes.join(QStringLiteral(" - "));
}

void TfrmPE_Base::defineEstado(int linha, Estado estado) {
    QTreeWidgetItem* item = lista->topLevelItem(linha);
    if (!item) return;
    item->setData(0, RoleEstado, int(estado));
    item->setIcon(0, style()->standardIcon(estado == Estado::Impresso ? QStyle::SP_DialogApplyButton
                                                                      : QStyle::SP_DialogYesButton));
}

void TfrmPE_Base::Clique(int linha) {
    if (linha < 0 || linha >= int(linhas_.size())) return;
    const LinhaMenuMes& l = linhas_[size_t(linha)];
    const int mes = cbMesRef->currentIndex() > 0 ? cbMesRef->currentIndex() : 0;
    if (mes == 0) {
        if (marcaSemMes_) defineEstado(linha, Estado::Marcado);
        if (l.precisaMes) {
            ui::messageBox(QStringLiteral("Escolha o Mês de Referência !"), QStringLiteral("Atenção"),
                           ui::MB_ICONINFORMATION);
            return;
        }
    }
    if (!l.acao) {
        ui::messageBox(QStringLiteral("Relatório ainda não disponível nesta versão."), QStringLiteral("Atenção"),
                       ui::MB_ICONINFORMATION);
        return;
    }
    // A failure passes on to the program's handler and leaves the mark as it was.
    const marovia::report::PreviewTitle titulo(TextoLinhaMenu(l.anexo, l.demonstrativo));
    if (l.acao(this, mes, cbMesRef->currentText())) defineEstado(linha, Estado::Impresso);
}
