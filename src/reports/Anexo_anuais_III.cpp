#include "reports/Anexo_anuais_III.h"

#include "app/funcoes.h"
#include "platform/Error.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/SlotGuard.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableWidget>

#include <exception>

TFRMANEXO_ANUAIS_III::TFRMANEXO_ANUAIS_III(QWidget* parent)
    : TFrmAnuaisBase(QStringLiteral("FRMANEXO_ANUAIS_III"), QStringLiteral("Relação da Despesa"), parent) {
    setWindowTitle(QStringLiteral("MAROVIA"));
    resize(697, 426);
    textoCarregando = QStringLiteral("Carregando Dados... \rPode demorar.");
    auto* rz = new QLabel(
        QStringLiteral("Selecione as Fichas correspondentes a retenções de INSS, IRRF, ISSQN e RPPS "), this);
    rz->setObjectName(QStringLiteral("RzPanel6"));
    corpo->addWidget(rz);
    DBGrid1 = new QTableWidget(0, 6, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("INSS"), QStringLiteral("RPPS"), QStringLiteral("IRRF"),
                                        QStringLiteral("ISSQN"), QStringLiteral("FICHA"),
                                        QStringLiteral("Descrição da Ficha")});
    marovia::ui::fitColumnsToContents(DBGrid1);
    // A flag changes only by clicking, never by typing.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setItemDelegate(new DesenhaCelulaZebrada(ZebraSet::A, DBGrid1));
    corpo->addWidget(DBGrid1, 1);
    marovia::ui::connectGuarded(DBGrid1, &QTableWidget::cellClicked, this,
                                [this](int l, int c) { DBGrid1CellClick(l, c); });
}

void TFRMANEXO_ANUAIS_III::showEvent(QShowEvent* event) {
    TFrmAnuaisBase::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFRMANEXO_ANUAIS_III::FormShow() {
    if (!dm_Anexo_anuais_III) dm_Anexo_anuais_III = new Tdm_Anexo_anuais_III(this);
    PreparaPeriodo();
    fichas_ = dm_Anexo_anuais_III->Q_FICHA_INSS();
    DBGrid1->setRowCount(int(fichas_.size()));
    for (int l = 0; l < fichas_.size(); ++l) MostraLinha(l);
}

void TFRMANEXO_ANUAIS_III::MostraLinha(int linha) {
    const auto& f = fichas_[linha];
    for (int c = 0; c < 4; ++c) {
        // A tick for "S", a red cross otherwise (also for no flag).
        const bool marcada = f.flags[c] == QLatin1String("S");
        auto* item = new QTableWidgetItem(marcada ? QStringLiteral("✔") : QStringLiteral("✘"));
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(marcada ? QColor(Qt::blue) : QColor(Qt::red));
        item->setData(Qt::UserRole, f.flags[c]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        DBGrid1->setItem(linha, c, item);
    }
    auto* ficha = new QTableWidgetItem(QString::number(f.FICHA));
    ficha->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    DBGrid1->setItem(linha, 4, ficha);
    auto* nome = new QTableWidgetItem(f.NOMRE);
    nome->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    DBGrid1->setItem(linha, 5, nome);
}

void TFRMANEXO_ANUAIS_III::DBGrid1CellClick(int linha, int coluna) {
    if (linha < 0 || linha >= fichas_.size() || coluna < 0 || coluna > 3 || !dm_Anexo_anuais_III) return;
    Tdm_Anexo_anuais_III::FichaRetencao nova = fichas_[linha];
    ClicaFlag(nova.flags, coluna);
    try {
        dm_Anexo_anuais_III->GravaFlags(nova);
        fichas_[linha] = nova;
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const marovia::Error*>(&e);
        AvisaErroOperacao(erro ? erro->message() : QString::fromUtf8(e.what()));
        // The row shows what is stored; nothing stays pending.
        try {
            const auto gravada = dm_Anexo_anuais_III->LeFicha(nova.FICHA);
            fichas_[linha] = gravada;
            fichas_[linha].NOMRE = nova.NOMRE;
        } catch (const std::exception&) {
        }
    }
    MostraLinha(linha);
}

QStringList TFRMANEXO_ANUAIS_III::Titulos() const {
    return {QStringLiteral("EMPENHO"),
            QStringLiteral("SUBEMPENHO"),
            QStringLiteral("DATA_EMPENHO"),
            QStringLiteral("DATA_LIQUIDACAO"),
            QStringLiteral("DATA_PAGTO"),
            QStringLiteral("DATA_ANULADO"),
            QStringLiteral("TIPO_EMPENHO"),
            QStringLiteral("FORNECEDOR_NOME"),
            QStringLiteral("CNPJ/CPF"),
            QStringLiteral("FORNECEDOR_ENDERECO"),
            QStringLiteral("HISTORICO"),
            QStringLiteral("CODIGO_LOCAL"),
            QStringLiteral("FUNCIONAL_PROGRAMATICA"),
            QStringLiteral("CATEGORIA_ECONOMICA"),
            QStringLiteral("VALOR_EMPENHO"),
            QStringLiteral("VALOR_LIQUIDADO"),
            QStringLiteral("VALOR_PAGTO"),
            QStringLiteral("VALOR_ANULADO"),
            QStringLiteral("IRRF"),
            QStringLiteral("ISSQN"),
            QStringLiteral("INSS"),
            QStringLiteral("RPPS"),
            QStringLiteral("OUTROS"),
            QStringLiteral("VALOR_LIQ_PAGO"),
            QStringLiteral("ENTIDADE")};
}

QList<QVariantList> TFRMANEXO_ANUAIS_III::CarregaLinhas(const QDate& inicio, const QDate& fim) {
    if (!dm_Anexo_anuais_III) dm_Anexo_anuais_III = new Tdm_Anexo_anuais_III(this);
    return dm_Anexo_anuais_III->GERAR_PLANILHA(inicio, fim);
}
