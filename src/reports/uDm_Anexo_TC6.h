#pragma once

#include "reports/uDm_Anexo_TC5.h"

// Annexes VI-A and VI-B: the payables of earlier years paid, or cancelled,
// in the year up to the month's end, by function, entity and resource class.
// Each print routine fills the labels of its own report ("…6A", "…6B").
class TdmAnexo_TC6 : public TdmAnexoRestos {
    Q_OBJECT
public:
    explicit TdmAnexo_TC6(QObject* owner = nullptr);

    marovia::report::Report Relatorio6A{QStringLiteral("Relatorio6A")};
    marovia::report::Report Relatorio6B{QStringLiteral("Relatorio6B")};

    void imprime6A();
    void imprime6B();

private:
    void imprime(marovia::report::Report& relatorio, const QString& sufixo);
};
