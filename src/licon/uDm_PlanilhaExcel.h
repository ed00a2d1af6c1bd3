#pragma once

#include "app/uDm_Base.h"
#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QList>
#include <QVariant>

#include <functional>

// The data of the expense spreadsheet: every commitment, liquidation,
// payment (with its deductions) and annulment of a period, one row each.
class TdmPlanilhaExcel : public TdmBase {
    Q_OBJECT
public:
    explicit TdmPlanilhaExcel(QObject* owner = nullptr);

    // cdsDESPESA: the rows of the last preparation, fields by name.
    QStringList campos;
    QList<QVariantList> cdsDESPESA;
    QVariant valor(const QVariantList& linha, const QString& campo) const;

    // Reads the rows of the period for the entity (empty: all; a text that is
    // not a whole number selects nothing).
    void preparaDadosPlanilha(const QString& empresa, const QDate& dtIni, const QDate& dtFim, bool restos,
                              bool somentePagamentos);

    // Writes the rows into the workbook's first sheet: headings in bold, the
    // widths, an "ENTIDADE: " row in bold before each entity's rows.
    // progress(n) after each row.
    void preenchePlanilha(marovia::sheet::Workbook& planilha, const std::function<void(int)>& progress = {}) const;

    // The statement as built by the last preparation (for the bench).
    QString ultimaSql;
};
