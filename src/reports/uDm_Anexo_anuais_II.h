#pragma once

#include "app/uDm_Base.h"

#include <QDate>
#include <QList>
#include <QVariant>

// The annual revenue spreadsheet's data: every revenue entry of a period
// with its dates, history, amounts, deductions, account, source and entity.
class Tdm_Anexo_anuais_II : public TdmBase {
    Q_OBJECT
public:
    explicit Tdm_Anexo_anuais_II(QObject* owner = nullptr);

    marovia::db::Query* QRECEITA = nullptr;

    // The entries posted in the period as the sheet's 15 cells per row.
    QList<QVariantList> GERAR_PLANILHA(const QDate& inicio, const QDate& fim);
};
