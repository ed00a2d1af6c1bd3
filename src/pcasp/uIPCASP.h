#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

class QObject;

// The states, in the order of every per-state table of the rules engine.
enum TPCASPUF : std::uint8_t {
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO,
};

namespace marovia::pcasp {

// Values bound by name into a rules or accounting statement (":UF" -> "UF").
using SqlParams = QList<QPair<QString, QVariant>>;

// A whole result set read into memory: column names and every row. No
// cursor stays open behind it. A null column is an invalid QVariant, kept
// apart from an empty text.
class DataPacket {
public:
    DataPacket() = default;
    DataPacket(QStringList fieldNames, QList<QVariantList> rows)
        : fieldNames_(std::move(fieldNames)), rows_(std::move(rows)) {}

    const QStringList& fieldNames() const { return fieldNames_; }
    int fieldCount() const { return int(fieldNames_.size()); }
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QList<QVariantList>& rows() const { return rows_; }

    // Case-insensitive; -1 when the result has no such column.
    int fieldIndex(const QString& name) const;
    // Throws DatabaseError "Field 'NAME' not found" for a missing column.
    int fieldIndexOrThrow(const QString& name) const;

    QVariant value(int row, int field) const { return rows_.at(row).at(field); }
    QVariant value(int row, const QString& name) const { return value(row, fieldIndexOrThrow(name)); }

    // The first row's column as text: empty when there is no row or the value
    // is null (the rules read an empty result as empty text in every column).
    // A missing column still raises, with or without rows.
    QString firstText(int field) const;
    QString firstText(const QString& name) const;

private:
    QStringList fieldNames_;
    QList<QVariantList> rows_;
};

}  // namespace marovia::pcasp

// How the engine reaches its two databases. Values that vary (state, year,
// codes, file names) travel as bound parameters, never inside the text.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // Runs the statement on the rules database.
    virtual marovia::pcasp::DataPacket ConsultaPCASP(const QString& SQL, const marovia::pcasp::SqlParams& params) = 0;
    // Runs the statement on the accounting database of the working year.
    virtual marovia::pcasp::DataPacket ConsultaBaseDados(const QString& SQL,
                                                         const marovia::pcasp::SqlParams& params) = 0;
};

// Accounts and filters of an expense nature.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString GetContaDebito() const = 0;
    virtual QString GetFiltroDebito() const = 0;
    virtual QString GetContaCredito() const = 0;
    virtual QString GetFiltroCredito() const = 0;
    virtual void SetContaDebito(const QString& Value) = 0;
    virtual void SetContaCredito(const QString& Value) = 0;
    virtual void SetFiltroDebito(const QString& Value) = 0;
    virtual void SetFiltroCredito(const QString& Value) = 0;
};

// Accounts and filters of a revenue nature.
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString GetCONTA_BALCO_PATRIM_V() const = 0;
    virtual QString GetCONTA_BALCO_PATRIM_C() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetCONTA_BALCO_PATRIM_V(const QString& Value) = 0;
    virtual void SetCONTA_BALCO_PATRIM_C(const QString& Value) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_V(const QString& Value) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_C(const QString& Value) = 0;
};

// The rules engine of the public-sector chart of accounts for one state and
// one year. Shared by reference; the engine goes with its last reference.
//
// Variant results: an invalid QVariant is "no answer" (distinct from an empty
// text); GetContaCorrente gives a QStringList in mode "A" and a QString
// otherwise; GetArquivoAuxiliar gives a QByteArray, or a null QByteArray
// variant when the file is not stored. The list and combo arguments are used
// only when they are the kind of widget the operation fills.
class IPCASP {
public:
    virtual ~IPCASP() = default;

    virtual std::shared_ptr<IPCASPDespesaResult> GetDespesa(const QString& Catec) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> GetReceita(const QString& Codre) = 0;
    virtual bool UtilizaPcasp() = 0;
    virtual bool UtilizaPcaspCodigoEstendido() = 0;
    virtual bool UtilizaPlanoPadrao() = 0;
    virtual QString GetUFReceita() = 0;
    virtual QString GetUFDespesa() = 0;
    virtual QString GetUFPlano() = 0;
    virtual bool UtilizaEstrutura2018() = 0;
    virtual int GetNiveisConta() = 0;
    virtual QString GetMascaraConta() = 0;
    virtual int GetTamanhoSubdesdobro(const QString& Uf) = 0;
    virtual QString GetContaContrapartida(const QString& Conta) = 0;
    virtual QVariant GetContaCorrente(int Tipo, const QString& Modo) = 0;
    virtual QVariant GetInformacaoComplementar(int Tipo, const QString& Modo) = 0;
    virtual QVariant GetArquivoAuxiliar(const QString& NomeArquivo) = 0;
    virtual QString GetFiltroRecursoProprio(const QString& Alias) = 0;
    virtual bool ExisteCatecNacional(const QString& Catec, bool SomenteAnalitico) = 0;
    virtual QString GetFiltroCatecNacional(const QString& Catec, const QString& Desdobro) = 0;
    virtual QString GetFiltroGrupoFonte(const QString& Alias, std::uint8_t Tipo, QObject* Lista) = 0;
    virtual QString GetFiltroGrupoFonteResumido(const QString& Alias, std::uint8_t Tipo, QObject* Lista) = 0;
    virtual QString GetFiltroGrupoFonteEducacaoBasica(const QString& Alias, const QString& AliasAnterior,
                                                      std::uint8_t Tipo, QObject* Lista) = 0;
    virtual bool ExisteMovimentoMes(std::uint8_t Mes, const QString& Empresa) = 0;
    virtual bool PreencheOpcoesCO(QObject* Combo, const QString& Fonte) = 0;
    virtual marovia::pcasp::DataPacket GetListaCatecNacional() = 0;
    virtual bool TestaElementoCatec(const QString& Catec) = 0;
};
