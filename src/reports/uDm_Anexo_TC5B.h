#pragma once

#include "reports/uDm_Anexo_TC5.h"

// Annex V-B: the payables inscribed in the year by the pension fund's
// entities (type 8), by commitment date.
class TdmAnexo_TC5B : public TdmAnexoRestos {
    Q_OBJECT
public:
    explicit TdmAnexo_TC5B(QObject* owner = nullptr);

    marovia::report::Report Relatorio{QStringLiteral("Relatorio")};

    void imprime();
};
