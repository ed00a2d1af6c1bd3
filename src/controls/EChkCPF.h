#pragma once

#include "controls/TaxNumberCheck.h"

// Validator of the eleven-digit taxpayer number of a person (CPF). Callers
// assign CPF and read Valid at once; an unchanged text keeps its verdict.
class TEvCheckCPF : public TEvTaxNumberCheck {
    Q_OBJECT
public:
    explicit TEvCheckCPF(QObject* owner = nullptr);

    const QString& CPF() const { return number(); }
    void setCPF(const QString& text) { setNumber(text); }

protected:
    bool CheckDigitsMatch(const int* d) const override;
};
