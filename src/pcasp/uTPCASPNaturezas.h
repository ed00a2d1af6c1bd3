#pragma once

#include "pcasp/uIPCASP.h"

#include <array>

// Leading digits a revenue code keeps, per state (TPCASPUF order) and year
// column: before 2018, 2018, 2019 and later.
extern const std::array<std::array<int, 3>, 27> TamanhoCodre;

// An expense nature split into its parts: 3.3.90.30.01.02 gives 3, 3, 90,
// 30, 01 and 02; pieces from the sixth on are joined into Subdesdobro.
class TCatec {
public:
    explicit TCatec(const QString& Value);

    // The dotted form.
    QString ToString() const;
    // The compact form the rules store: the parts without points, followed
    // by the sub-detail or the state's default one. Uf is a position in the
    // state list; _Exerc is not used.
    QString ToString(int Uf, const QString& _Exerc) const;

    QString Categoria;
    QString Grupo;
    QString Modalidade;
    QString Elemento;
    QString Desdobro;
    QString Subdesdobro;
};

// A revenue nature, with or without points.
class TCodre {
public:
    explicit TCodre(const QString& Value) : Codre(Value) {}

    // The code without points cut to the state's length for the year; a year
    // that is not a number raises ConvertError.
    QString ToString(int Uf, const QString& _Exerc) const;

    QString Codre;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString GetContaDebito() const override { return FContaDebito; }
    QString GetFiltroDebito() const override { return FFiltroDebito; }
    QString GetContaCredito() const override { return FContaCredito; }
    QString GetFiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString& Value) override { FContaDebito = Value; }
    void SetContaCredito(const QString& Value) override { FContaCredito = Value; }
    void SetFiltroDebito(const QString& Value) override { FFiltroDebito = Value; }
    void SetFiltroCredito(const QString& Value) override { FFiltroCredito = Value; }

private:
    QString FFiltroCredito;
    QString FFiltroDebito;
    QString FContaCredito;
    QString FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString GetCONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString GetCONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString GetFILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString GetFILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetCONTA_BALCO_PATRIM_V(const QString& Value) override { FCONTA_BALCO_PATRIM_V = Value; }
    void SetCONTA_BALCO_PATRIM_C(const QString& Value) override { FCONTA_BALCO_PATRIM_C = Value; }
    void SetFILTRO_BALCO_PATRIM_V(const QString& Value) override { FFILTRO_BALCO_PATRIM_V = Value; }
    void SetFILTRO_BALCO_PATRIM_C(const QString& Value) override { FFILTRO_BALCO_PATRIM_C = Value; }

private:
    QString FCONTA_BALCO_PATRIM_V;
    QString FFILTRO_BALCO_PATRIM_V;
    QString FCONTA_BALCO_PATRIM_C;
    QString FFILTRO_BALCO_PATRIM_C;
};
