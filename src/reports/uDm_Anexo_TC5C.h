#pragma once

#include "reports/uDm_Anexo_TC5.h"

// Annex V-C: the payables of earlier years still to pay, every entity, by
// function, entity and resource class.
class TdmAnexo_TC5C : public TdmAnexoRestos {
    Q_OBJECT
public:
    explicit TdmAnexo_TC5C(QObject* owner = nullptr);

    marovia::report::Report Relatorio{QStringLiteral("Relatorio")};

    void imprime();
};
