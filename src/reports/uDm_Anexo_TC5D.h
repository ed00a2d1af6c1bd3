#pragma once

#include "reports/uDm_Anexo_TC5.h"

// Annex V-D: the payables of earlier years still to pay by the pension
// fund's entities (type 8).
class TdmAnexo_TC5D : public TdmAnexoRestos {
    Q_OBJECT
public:
    explicit TdmAnexo_TC5D(QObject* owner = nullptr);

    marovia::report::Report Relatorio{QStringLiteral("Relatorio")};

    void imprime();
};
