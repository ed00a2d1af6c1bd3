#pragma once

#include "reports/uDm_Relatorio.h"

// What the pension fund's two reports share: the top of their built-in
// layout (the court's header naming the fund, then a classification with
// code and account description ("Especificação") beside the debit and
// credit balances of the month and up to it) and the rule line printed over
// their sum rows only.
class TdmFundoPrevidencia : public TdmRelatorio {
    Q_OBJECT
public:
    using TdmRelatorio::TdmRelatorio;

protected:
    // Where the four balance columns start, left to right: debit and credit
    // of the month, then of the year up to it; each is `kLarguraSaldo` wide.
    static constexpr double kSaldosX[4] = {103, 128, 153, 178};
    static constexpr double kLarguraSaldo = 24;

    // Letter paper in portrait, the court's header titled `titulo` with the
    // fund's name, and the column heads: the code `larguraCodigo` wide at
    // the left, the account description ("Especificação") from `xEspecificacao`.
    static void MontaTopo(marovia::report::Report& relatorio, const QString& titulo, const QString& classificacao,
                          double larguraCodigo, double xEspecificacao);
    // The line `linha` of band `banda` shows only on the rows whose `campo`
    // reads `soma`.
    static void LinhaSoNaSoma(marovia::report::Report& relatorio, const QString& banda, const QString& linha,
                              const QString& campo, const QString& soma);
};
