#pragma once

#include "controls/TaxNumberCheck.h"

// Validator of the fourteen-digit taxpayer number of a company (CNPJ). Callers
// assign CNPJ and read Valid at once; an unchanged text keeps its verdict.
class TEvCheckCNPJ : public TEvTaxNumberCheck {
    Q_OBJECT
public:
    explicit TEvCheckCNPJ(QObject* owner = nullptr);

    const QString& CNPJ() const { return number(); }
    void setCNPJ(const QString& text) { setNumber(text); }

protected:
    bool CheckDigitsMatch(const int* d) const override;
};
