#include "pcasp/uTPCASP.h"

#include "platform/Error.h"

#include <QStringList>

using marovia::ConvertError;
using marovia::Error;
using marovia::pcasp::DataPacket;
using marovia::pcasp::SqlParams;

const std::array<QString, 27> SubdesdobroPadrao = {
    QStringLiteral("00"),        // AC
    QStringLiteral("00000000"),  // AL
    QStringLiteral("00"),        // AM
    QStringLiteral("00"),        // AP
    QStringLiteral("00"),        // BA
    QStringLiteral("00"),        // CE
    QStringLiteral("00"),        // DF
    QStringLiteral("00"),        // ES
    QStringLiteral("00"),        // GO
    QStringLiteral("00"),        // MA
    QStringLiteral("00"),        // MG
    QStringLiteral("00"),        // MS
    QStringLiteral("0000"),      // MT
    QStringLiteral("0000"),      // PA
    QStringLiteral("00"),        // PB
    QStringLiteral("00"),        // PE
    QStringLiteral("00"),        // PI
    QStringLiteral("0000"),      // PR
    QStringLiteral("00"),        // RJ
    QStringLiteral("00"),        // RN
    QStringLiteral("000000"),    // RO
    QStringLiteral("00"),        // RR
    QStringLiteral("000000"),    // RS
    QStringLiteral("00"),        // SC
    QStringLiteral("00"),        // SE
    QStringLiteral("00"),        // SP
    QStringLiteral("00000000"),  // TO
};

namespace {

const QString kPadrao = QStringLiteral("SP");

// The two-letter codes in TPCASPUF order, built on first use.
const QStringList& ListaUF() {
    static const QStringList list = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return list;
}

bool Em(const QString& uf, std::initializer_list<const char*> ufs) {
    for (const char* u : ufs)
        if (uf == QLatin1String(u)) return true;
    return false;
}

// MG sources before 2018 for the one entity that kept the older coding.
const QString kFonteMGAntiga = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
const QString kFonteMG = QStringLiteral(
    "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
    "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");

const char* const kSqlPcasp = "select pcasp from cadcli";
const char* const kSqlCgc = "select cgc from cadcli";
const char* const kSqlEstado =
    "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = :UF";
const char* const kSqlExercInicial = "select exerc_inicial from ESTADOS_PCASP where uf = :UF";

[[noreturn]] void NaoDisponivel(const char* operacao) {
    throw Error(
        QStringLiteral("A operação %1 do motor PCASP não está disponível nesta versão.").arg(QLatin1String(operacao)));
}

}  // namespace

TPCASP::TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess,
               const QString& CnpjFonteAntigaMG)
    : FDataAccess(std::move(DataAccess)), FExercicio(Exercicio), FEstado(Estado) {
    if (!FDataAccess) throw Error(QStringLiteral("TPCASP: sem acesso aos dados"));

    FPCASPAtivo = ConsultaBaseDados(QString::fromLatin1(kSqlPcasp)).firstText(0) == QLatin1String("S");

    if (FEstado == QLatin1String("MG")) {
        const QString cgc = ConsultaBaseDados(QString::fromLatin1(kSqlCgc)).firstText(QStringLiteral("CGC"));
        const bool entidadeAntiga = !CnpjFonteAntigaMG.isEmpty() && cgc == CnpjFonteAntigaMG;
        FFiltroFonte = entidadeAntiga && Ano() <= 2017 ? kFonteMGAntiga : kFonteMG;
    }

    DefineUFsPlano();
}

TPCASP::~TPCASP() = default;

int TPCASP::IndiceUF(const QString& Uf) {
    const QStringList& list = ListaUF();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(Uf, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TPCASP::Ano() const {
    bool ok = false;
    const int ano = FExercicio.trimmed().toInt(&ok);
    if (!ok) throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(FExercicio));
    return ano;
}

DataPacket TPCASP::ConsultaPCASP(const QString& SQL, const SqlParams& params) {
    return FDataAccess->ConsultaPCASP(SQL, params);
}

DataPacket TPCASP::ConsultaBaseDados(const QString& SQL, const SqlParams& params) {
    return FDataAccess->ConsultaBaseDados(SQL, params);
}

void TPCASP::DefineUFsPlano() {
    const DataPacket estado = ConsultaPCASP(QString::fromLatin1(kSqlEstado), {{QStringLiteral("UF"), FEstado}});
    const bool receitaPadrao = estado.firstText(QStringLiteral("UTILIZA_RECEITA_PADRAO")) == QLatin1String("S");
    const bool despesaPadrao = estado.firstText(QStringLiteral("UTILIZA_DESPESA_PADRAO")) == QLatin1String("S");
    const bool planoPadrao = estado.firstText(QStringLiteral("UTILIZA_PLANO_PADRAO")) == QLatin1String("S");

    auto todos = [this](const QString& uf, bool padrao) {
        F_UF_RECEITA = F_UF_DESPESA = F_UF_PLANO = uf;
        FUtilizaPlanoPadrao = padrao;
    };

    if (FEstado == QLatin1String("MA")) {
        if (Ano() >= 2020)
            todos(FEstado, false);
        else
            todos(kPadrao, true);
        return;
    }
    if (Em(FEstado, {"RR", "PI", "PB"}) && Ano() < 2014) {
        todos(kPadrao, true);
        return;
    }
    F_UF_RECEITA = receitaPadrao ? kPadrao : FEstado;
    F_UF_DESPESA = despesaPadrao ? kPadrao : FEstado;
    // PE kept the standard account plan before 2014 whatever its row says.
    if (FEstado == QLatin1String("PE") && Ano() < 2014) {
        F_UF_PLANO = kPadrao;
        FUtilizaPlanoPadrao = true;
        return;
    }
    F_UF_PLANO = planoPadrao ? kPadrao : FEstado;
    FUtilizaPlanoPadrao = planoPadrao;
}

bool TPCASP::VerificaUtilizaPcasp() {
    if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo) return true;
    const DataPacket exerc = ConsultaPCASP(QString::fromLatin1(kSqlExercInicial), {{QStringLiteral("UF"), FEstado}});
    // Compared as text: the same as numbers for four-digit years, and a state
    // without a row (empty text) is under PCASP in any year.
    return exerc.firstText(0).compare(FExercicio) <= 0;
}

bool TPCASP::UtilizaPcasp() {
    if (FCunsultaUtilizaPcasp) {
        FUtilizaPcasp = VerificaUtilizaPcasp();
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

bool TPCASP::UtilizaPcaspCodigoEstendido() {
    return UtilizaPcasp() && Em(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

bool TPCASP::UtilizaPlanoPadrao() {
    return FUtilizaPlanoPadrao;
}
QString TPCASP::GetUFReceita() {
    return F_UF_RECEITA;
}
QString TPCASP::GetUFDespesa() {
    return F_UF_DESPESA;
}
QString TPCASP::GetUFPlano() {
    return F_UF_PLANO;
}

bool TPCASP::UtilizaEstrutura2018() {
    const int ano = Ano();
    if (ano < 2018) return false;
    return !(FEstado == QLatin1String("TO") && ano == 2018);
}

int TPCASP::GetNiveisConta() {
    const int ano = Ano();
    if (UtilizaEstrutura2018()) {
        if (Em(FEstado, {"RS", "MT", "TO", "RO", "PR", "AL"})) return 11;
        if (FEstado == QLatin1String("BA") || (FEstado == QLatin1String("MS") && ano >= 2021)) return 10;
        if (Em(FEstado, {"AC", "CE", "PA", "RN"})) return 9;
        if (Em(F_UF_RECEITA, {"SP", "MA"}) && ano >= 2019) return 9;
        return 8;
    }
    if (Em(FEstado, {"TO", "AL"})) return 11;
    if (Em(FEstado, {"RO", "RS"})) return 10;
    if (FEstado == QLatin1String("PR")) return 9;
    if (Em(FEstado, {"MT", "PA", "AC"})) return 8;
    return 7;
}

QString TPCASP::GetMascaraConta() {
    const int niveis = GetNiveisConta();
    if (UtilizaEstrutura2018()) {
        switch (niveis) {
            case 11:
                return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_");
            case 10:
                return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_");
            case 9:
                return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00;1;_");
            default:
                return QStringLiteral("0000\\.00\\.0\\.0\\.00;1;_");
        }
    }
    switch (niveis) {
        case 11:
            return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_");
        case 10:
            return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_");
        case 9:
            return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00;1;_");
        case 8:
            return QStringLiteral("0000\\.00\\.00\\.00\\.00;1;_");
        default:
            return QStringLiteral("0000\\.00\\.00\\.00;1;_");
    }
}

int TPCASP::GetTamanhoSubdesdobro(const QString& Uf) {
    const int i = IndiceUF(Uf);
    return i < 0 ? 0 : int(SubdesdobroPadrao[size_t(i)].size());
}

// The operations below answer for the export's account-balance matrix and
// the report filters; they come with those features.

std::shared_ptr<IPCASPDespesaResult> TPCASP::GetDespesa(const QString&) {
    NaoDisponivel("GetDespesa");
}
std::shared_ptr<IPCASPReceitaResult> TPCASP::GetReceita(const QString&) {
    NaoDisponivel("GetReceita");
}
QString TPCASP::GetContaContrapartida(const QString&) {
    NaoDisponivel("GetContaContrapartida");
}
QVariant TPCASP::GetContaCorrente(int, const QString&) {
    NaoDisponivel("GetContaCorrente");
}
QVariant TPCASP::GetInformacaoComplementar(int, const QString&) {
    NaoDisponivel("GetInformacaoComplementar");
}
QVariant TPCASP::GetArquivoAuxiliar(const QString&) {
    NaoDisponivel("GetArquivoAuxiliar");
}
QString TPCASP::GetFiltroRecursoProprio(const QString&) {
    NaoDisponivel("GetFiltroRecursoProprio");
}
bool TPCASP::ExisteCatecNacional(const QString&, bool) {
    NaoDisponivel("ExisteCatecNacional");
}
QString TPCASP::GetFiltroCatecNacional(const QString&, const QString&) {
    NaoDisponivel("GetFiltroCatecNacional");
}
QString TPCASP::GetFiltroGrupoFonte(const QString&, std::uint8_t, QObject*) {
    NaoDisponivel("GetFiltroGrupoFonte");
}
QString TPCASP::GetFiltroGrupoFonteResumido(const QString&, std::uint8_t, QObject*) {
    NaoDisponivel("GetFiltroGrupoFonteResumido");
}
QString TPCASP::GetFiltroGrupoFonteEducacaoBasica(const QString&, const QString&, std::uint8_t, QObject*) {
    NaoDisponivel("GetFiltroGrupoFonteEducacaoBasica");
}
bool TPCASP::ExisteMovimentoMes(std::uint8_t, const QString&) {
    NaoDisponivel("ExisteMovimentoMes");
}
bool TPCASP::PreencheOpcoesCO(QObject*, const QString&) {
    NaoDisponivel("PreencheOpcoesCO");
}
DataPacket TPCASP::GetListaCatecNacional() {
    NaoDisponivel("GetListaCatecNacional");
}
bool TPCASP::TestaElementoCatec(const QString&) {
    NaoDisponivel("TestaElementoCatec");
}
