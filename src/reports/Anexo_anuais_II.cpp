#include "reports/Anexo_anuais_II.h"

#include "reports/uDm_Anexo_anuais_II.h"

#include <QShowEvent>

TFRMANEXO_ANUAIS_II::TFRMANEXO_ANUAIS_II(QWidget* parent)
    : TFrmAnuaisBase(QStringLiteral("FRMANEXO_ANUAIS_II"), QStringLiteral("Relação da Receita"), parent) {
    setWindowTitle(QStringLiteral("MAROVIA "));
}

void TFRMANEXO_ANUAIS_II::showEvent(QShowEvent* event) {
    TFrmAnuaisBase::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFRMANEXO_ANUAIS_II::FormShow() {
    if (!dm_Anexo_anuais_II) dm_Anexo_anuais_II = new Tdm_Anexo_anuais_II(this);
    PreparaPeriodo();
}

QStringList TFRMANEXO_ANUAIS_II::Titulos() const {
    return {QStringLiteral("CODIGO_RECEITA"), QStringLiteral("DATA_ARRECACAO"), QStringLiteral("DATA_LANCADO"),
            QStringLiteral("DATA_ANULADO"),   QStringLiteral("HISTORICO"),      QStringLiteral("VALOR_ARRECADO"),
            QStringLiteral("VALOR_ANULADO"),  QStringLiteral("FUNDEB"),         QStringLiteral("SAUDE"),
            QStringLiteral("VLR_LIQPG"),      QStringLiteral("BANCO"),          QStringLiteral("AGENCIA"),
            QStringLiteral("CONTA_CORRENTE"), QStringLiteral("FONTE_RECURSO"),  QStringLiteral("ENTIDADE")};
}

QList<QVariantList> TFRMANEXO_ANUAIS_II::CarregaLinhas(const QDate& inicio, const QDate& fim) {
    if (!dm_Anexo_anuais_II) dm_Anexo_anuais_II = new Tdm_Anexo_anuais_II(this);
    return dm_Anexo_anuais_II->GERAR_PLANILHA(inicio, fim);
}
