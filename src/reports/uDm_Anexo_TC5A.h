#pragma once

#include "reports/uDm_Anexo_TC5.h"

// Annex V-A: the payables inscribed in the year, every entity, by function,
// entity and resource class.
class TdmAnexo_TC5A : public TdmAnexoRestos {
    Q_OBJECT
public:
    explicit TdmAnexo_TC5A(QObject* owner = nullptr);

    marovia::report::Report Relatorio{QStringLiteral("Relatorio")};

    void imprime();
};
