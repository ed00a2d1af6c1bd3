#pragma once

#include "pcasp/uIPCASP.h"

#include <array>
#include <memory>
#include <optional>

// Default sub-detail of an expense nature per state, in TPCASPUF order.
extern const std::array<QString, 27> SubdesdobroPadrao;

// The rules engine for the client's state and working year. Building it
// reads the client record and the state's plans from the rules database.
class TPCASP : public IPCASP {
public:
    // CnpjFonteAntigaMG: the CNPJ (as kept in cadcli, with "/" and "-") of
    // the one MG entity that keeps the older funding-source expression up to
    // 2017; empty when no entity does.
    TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess,
           const QString& CnpjFonteAntigaMG = {});
    ~TPCASP() override;

    // Position of a state code in the state list (letter case ignored), -1
    // when it is not a state.
    static int IndiceUF(const QString& Uf);

    std::shared_ptr<IPCASPDespesaResult> GetDespesa(const QString& Catec) override;
    std::shared_ptr<IPCASPReceitaResult> GetReceita(const QString& Codre) override;
    bool UtilizaPcasp() override;
    bool UtilizaPcaspCodigoEstendido() override;
    bool UtilizaPlanoPadrao() override;
    QString GetUFReceita() override;
    QString GetUFDespesa() override;
    QString GetUFPlano() override;
    bool UtilizaEstrutura2018() override;
    int GetNiveisConta() override;
    QString GetMascaraConta() override;
    int GetTamanhoSubdesdobro(const QString& Uf) override;
    QString GetContaContrapartida(const QString& Conta) override;
    QVariant GetContaCorrente(int Tipo, const QString& Modo) override;
    QVariant GetInformacaoComplementar(int Tipo, const QString& Modo) override;
    QVariant GetArquivoAuxiliar(const QString& NomeArquivo) override;
    QString GetFiltroRecursoProprio(const QString& Alias) override;
    bool ExisteCatecNacional(const QString& Catec, bool SomenteAnalitico) override;
    QString GetFiltroCatecNacional(const QString& Catec, const QString& Desdobro) override;
    QString GetFiltroGrupoFonte(const QString& Alias, std::uint8_t Tipo, QObject* Lista) override;
    QString GetFiltroGrupoFonteResumido(const QString& Alias, std::uint8_t Tipo, QObject* Lista) override;
    QString GetFiltroGrupoFonteEducacaoBasica(const QString& Alias, const QString& AliasAnterior, std::uint8_t Tipo,
                                              QObject* Lista) override;
    bool ExisteMovimentoMes(std::uint8_t Mes, const QString& Empresa) override;
    bool PreencheOpcoesCO(QObject* Combo, const QString& Fonte) override;
    marovia::pcasp::DataPacket GetListaCatecNacional() override;
    bool TestaElementoCatec(const QString& Catec) override;

    // The funding-source expression over CONDIA_TCE of an MG client (empty
    // for other states); the MG current-account keys are built on it.
    const QString& FiltroFonte() const { return FFiltroFonte; }

    marovia::pcasp::DataPacket ConsultaPCASP(const QString& SQL, const marovia::pcasp::SqlParams& params = {});
    marovia::pcasp::DataPacket ConsultaBaseDados(const QString& SQL, const marovia::pcasp::SqlParams& params = {});

private:
    void DefineUFsPlano();
    bool VerificaUtilizaPcasp();
    // The working year as a number; a year that is not one raises ConvertError.
    int Ano() const;
    // Position of the client's state in the state list; a state outside the
    // 27 raises a message naming it.
    int IndiceEstadoOuErro(const char* operacao) const;
    // The national expense-nature list, read once per engine.
    const marovia::pcasp::DataPacket& ListaNacional();

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    // The national expense-nature list, loaded on first use.
    std::optional<marovia::pcasp::DataPacket> _CdsNMSC;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = true;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
};
