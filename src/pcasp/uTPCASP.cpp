#include "pcasp/uTPCASP.h"

#include "pcasp/uTPCASPContaCorrente.h"
#include "pcasp/uTPCASPFiltros.h"
#include "pcasp/uTPCASPMatriz.h"
#include "pcasp/uTPCASPNaturezas.h"
#include "platform/Error.h"
#include "platform/format/Format.h"

#include <QComboBox>
#include <QDate>
#include <QListWidget>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <vector>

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

// Masks in the masked-edit notation: "0" a required digit, a backslash makes
// the next character (the point) a literal, ";1" keeps the literals in the
// value, "_" is the blank placeholder. One backslash before each point.
QString TPCASP::GetMascaraConta() {
    const int niveis = GetNiveisConta();
    if (UtilizaEstrutura2018()) {
        switch (niveis) {
            case 11:
                return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
            case 10:
                return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
            case 9:
                return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
            default:
                return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    switch (niveis) {
        case 11:
            return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
        case 10:
            return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
        case 9:
            return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
        case 8:
            return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
        default:
            return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

int TPCASP::GetTamanhoSubdesdobro(const QString& Uf) {
    const int i = IndiceUF(Uf);
    return i < 0 ? 0 : int(SubdesdobroPadrao[size_t(i)].size());
}

// ---- Expense and revenue natures ----

namespace {

const QString kMarcadorConta = QStringLiteral("/*CONTA*/");
const QString kColunaConta = QStringLiteral("BALCO");

const char* const kSqlDespesa = R"sql(select * from TABCATEC where CATEC = :CATEC and uf = :UF and ano = :ANO )sql";
const char* const kSqlDespesaSub =
    R"sql(select * from tabcatec_sub where catecsub = :CATECSUB and valido = 'S' and importado = 'N' )sql";
const char* const kSqlReceita = R"sql(select * from tabreceita where codre = :CODRE and uf = :UF and ano = :ANO )sql";

QString Filtro(const DataPacket& p, const char* coluna) {
    QString f = p.firstText(QLatin1String(coluna));
    return f.replace(kMarcadorConta, kColunaConta);
}

}  // namespace

int TPCASP::IndiceEstadoOuErro(const char* operacao) const {
    const int uf = IndiceUF(FEstado);
    if (uf < 0)
        throw Error(QStringLiteral("%1: o estado do cliente \"%2\" não é uma das 27 unidades da federação.")
                        .arg(QLatin1String(operacao), FEstado));
    return uf;
}

std::shared_ptr<IPCASPDespesaResult> TPCASP::GetDespesa(const QString& Catec) {
    const TCatec catec(Catec);
    // Only the default sub-detail needs the state's table entry.
    const int uf = catec.Subdesdobro.isEmpty() ? IndiceEstadoOuErro("GetDespesa") : 0;
    DataPacket linha =
        ConsultaPCASP(QString::fromUtf8(kSqlDespesa), {{QStringLiteral("CATEC"), catec.ToString(uf, FExercicio)},
                                                       {QStringLiteral("UF"), F_UF_DESPESA},
                                                       {QStringLiteral("ANO"), FExercicio}});
    auto result = std::make_shared<TPCASPDespesaResult>();
    if (linha.isEmpty() && FEstado == QLatin1String("RS")) {
        linha = ConsultaBaseDados(QString::fromUtf8(kSqlDespesaSub), {{QStringLiteral("CATECSUB"), Catec}});
    }
    result->SetFiltroDebito(Filtro(linha, "EMPENHO_DEBITO"));
    result->SetFiltroCredito(Filtro(linha, "EMPENHO_CREDITO"));
    result->SetContaDebito(linha.firstText(QStringLiteral("CONTA_VARIACAO")));
    result->SetContaCredito(linha.firstText(QStringLiteral("CONTA_COMPETEN")));
    return result;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::GetReceita(const QString& Codre) {
    const int uf = IndiceEstadoOuErro("GetReceita");
    const DataPacket linha = ConsultaPCASP(QString::fromUtf8(kSqlReceita),
                                           {{QStringLiteral("CODRE"), TCodre(Codre).ToString(uf, FExercicio)},
                                            {QStringLiteral("UF"), F_UF_RECEITA},
                                            {QStringLiteral("ANO"), FExercicio}});
    auto result = std::make_shared<TPCASPReceitaResult>();
    result->SetFILTRO_BALCO_PATRIM_V(Filtro(linha, "FILTRO_VARIACAO"));
    result->SetFILTRO_BALCO_PATRIM_C(Filtro(linha, "FILTRO_COMPETEN"));
    result->SetCONTA_BALCO_PATRIM_V(linha.firstText(QStringLiteral("CONTA_VARIACAO")));
    result->SetCONTA_BALCO_PATRIM_C(linha.firstText(QStringLiteral("CONTA_COMPETEN")));
    return result;
}

// ---- Funding-source filters and source groups ----

namespace {

bool EmBranco(const QString& texto) {
    return texto.trimmed().isEmpty();
}

// The only caller text inside a returned condition is the alias: blank, or a
// plain SQL identifier.
void ValidaAlias(const char* operacao, const QString& alias) {
    if (EmBranco(alias)) return;
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!identificador.match(alias).hasMatch())
        throw Error(
            QStringLiteral("%1: o alias \"%2\" não é um nome de tabela válido.").arg(QLatin1String(operacao), alias));
}

// Puts the aliases into a condition. A condition that names a blank alias
// would reach the server as ".COLUNA", so it is refused here.
QString AplicaAliases(QString texto, const QString& alias, const QString& aliasAnterior, const QString& onde) {
    if ((texto.contains(QLatin1String("{A}")) && EmBranco(alias)) ||
        (texto.contains(QLatin1String("{B}")) && EmBranco(aliasAnterior)))
        throw Error(QStringLiteral("%1 usa o alias da tabela, que não foi informado.").arg(onde));
    texto.replace(QLatin1String("{A}"), alias);
    texto.replace(QLatin1String("{B}"), aliasAnterior);
    return texto;
}

QString OndeGrupo(const char* operacao, int grupo) {
    return QStringLiteral("%1: a condição do grupo %2").arg(QLatin1String(operacao)).arg(grupo);
}

// The source-group contract: fill the list, combine its ticked groups, or
// answer one group. Groups without a condition drop out of a combination,
// so it never holds an empty alternative.
QString GruposFonte(int Tipo, int preenche, int combina, const QStringList& legendas, QObject* Lista,
                    const std::function<QString(int)>& condicao) {
    auto* lista = qobject_cast<QListWidget*>(Lista);
    if (Tipo == preenche) {
        if (!lista) return {};
        lista->clear();
        for (const QString& legenda : legendas) {
            auto* item = new QListWidgetItem(legenda, lista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        return {};
    }
    if (Tipo != combina) return condicao(Tipo);
    if (!lista) return {};
    QStringList partes;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->checkState() != Qt::Checked) continue;
        const QString c = condicao(i);
        if (!EmBranco(c)) partes << c;
    }
    const QString texto = partes.join(QStringLiteral(" OR "));
    return EmBranco(texto) ? QString() : QStringLiteral("(") + texto + QStringLiteral(")");
}

}  // namespace

QString TPCASP::GetFiltroRecursoProprio(const QString& Alias) {
    ValidaAlias("GetFiltroRecursoProprio", Alias);
    return AplicaAliases(
        marovia::pcasp::FiltroRecursoProprio(FEstado), Alias, {},
        QStringLiteral("GetFiltroRecursoProprio: a condição de recursos próprios do estado %1").arg(FEstado));
}

QString TPCASP::GetFiltroGrupoFonte(const QString& Alias, std::uint8_t Tipo, QObject* Lista) {
    const char* op = "GetFiltroGrupoFonte";
    ValidaAlias(op, Alias);
    return GruposFonte(Tipo, 17, 16, marovia::pcasp::ListaGrupoFonte(), Lista, [&](int grupo) {
        return AplicaAliases(marovia::pcasp::FiltroGrupo(grupo, FEstado, !EmBranco(Alias)), Alias, {},
                             OndeGrupo(op, grupo));
    });
}

QString TPCASP::GetFiltroGrupoFonteResumido(const QString& Alias, std::uint8_t Tipo, QObject* Lista) {
    const char* op = "GetFiltroGrupoFonteResumido";
    ValidaAlias(op, Alias);
    return GruposFonte(Tipo, 9, 8, marovia::pcasp::ListaGrupoFonteResumido(), Lista, [&](int grupo) {
        return AplicaAliases(marovia::pcasp::FiltroGrupoResumido(grupo, FEstado, [this] { return Ano(); }), Alias, {},
                             OndeGrupo(op, grupo));
    });
}

QString TPCASP::GetFiltroGrupoFonteEducacaoBasica(const QString& Alias, const QString& AliasAnterior, std::uint8_t Tipo,
                                                  QObject* Lista) {
    const char* op = "GetFiltroGrupoFonteEducacaoBasica";
    ValidaAlias(op, Alias);
    ValidaAlias(op, AliasAnterior);
    return GruposFonte(Tipo, 17, 16, marovia::pcasp::ListaGrupoFonteEducacaoBasica(), Lista, [&](int grupo) {
        return AplicaAliases(marovia::pcasp::FiltroGrupoEducacaoBasica(
                                 grupo, FEstado, !EmBranco(Alias), !EmBranco(AliasAnterior), [this] { return Ano(); }),
                             Alias, AliasAnterior, OndeGrupo(op, grupo));
    });
}

// ---- The national list of expense natures ----

namespace {

const char* const kSqlListaNacional =
    R"sql(select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and ano = :ANO )sql";

// The parts of an expense nature without its points: c, g, m, e, d.
struct PartesCatec {
    explicit PartesCatec(QString catec) {
        catec.remove(u'.');
        c = catec.mid(0, 1);
        g = catec.mid(1, 1);
        m = catec.mid(2, 2);
        e = catec.mid(4, 2);
        d = catec.mid(6, 2);
        semPontos = catec;
    }
    QString c, g, m, e, d, semPontos;
};

QString Texto(const QVariantList& linha, int i) {
    return marovia::format::valueText(linha.at(i));
}

QString Literal(QString texto) {
    return texto.replace(u'\'', QStringLiteral("''"));
}

}  // namespace

const DataPacket& TPCASP::ListaNacional() {
    // Kept only once read: a failed read is tried again on the next call.
    if (!_CdsNMSC)
        _CdsNMSC = ConsultaPCASP(QString::fromUtf8(kSqlListaNacional), {{QStringLiteral("ANO"), FExercicio}});
    return *_CdsNMSC;
}

bool TPCASP::ExisteCatecNacional(const QString& Catec, bool SomenteAnalitico) {
    const DataPacket& lista = ListaNacional();
    if (lista.isEmpty()) return false;
    const PartesCatec p(Catec);
    const int ic = lista.fieldIndexOrThrow(QStringLiteral("C")), ig = lista.fieldIndexOrThrow(QStringLiteral("G")),
              im = lista.fieldIndexOrThrow(QStringLiteral("M")), ie = lista.fieldIndexOrThrow(QStringLiteral("E")),
              id = lista.fieldIndexOrThrow(QStringLiteral("D")), it = lista.fieldIndexOrThrow(QStringLiteral("TIPO"));
    auto existe = [&](const char* tipo) {
        for (const QVariantList& l : lista.rows())
            if (Texto(l, ic) == p.c && Texto(l, ig) == p.g && Texto(l, im) == p.m && Texto(l, ie) == p.e &&
                Texto(l, id) == p.d && Texto(l, it) == QLatin1String(tipo))
                return true;
        return false;
    };
    if (SomenteAnalitico) return existe("A");
    return existe("S") || existe("A");
}

QString TPCASP::GetFiltroCatecNacional(const QString& Catec, const QString& Desdobro) {
    const DataPacket& lista = ListaNacional();
    if (lista.isEmpty()) return {};
    PartesCatec p(Catec);
    const QString completo = EmBranco(Desdobro) ? p.semPontos : p.c + p.g + p.m + p.e + Desdobro;
    if (FEstado == QLatin1String("GO")) {
        const QString cgme = p.c + p.g + p.m + p.e;
        if (cgme == QLatin1String("339094") || cgme == QLatin1String("339001") || cgme == QLatin1String("339003"))
            p.g = QStringLiteral("1");
        else if (cgme == QLatin1String("319034"))
            p.g = QStringLiteral("3");
    }

    const int ic = lista.fieldIndexOrThrow(QStringLiteral("C")), ig = lista.fieldIndexOrThrow(QStringLiteral("G")),
              im = lista.fieldIndexOrThrow(QStringLiteral("M")), ie = lista.fieldIndexOrThrow(QStringLiteral("E")),
              id = lista.fieldIndexOrThrow(QStringLiteral("D"));
    // The prefix comes from the matching row of the list, never from the
    // caller's text (the two are equal when a row matches).
    auto prefixo = [&](int partes) -> std::optional<QString> {
        for (const QVariantList& l : lista.rows()) {
            const QString v[] = {Texto(l, ic), Texto(l, ig), Texto(l, im), Texto(l, ie)};
            const QString q[] = {p.c, p.g, p.m, p.e};
            bool igual = true;
            for (int i = 0; i < partes && igual; ++i) igual = v[i] == q[i];
            if (!igual) continue;
            QString r;
            for (int i = 0; i < partes; ++i) r += v[i];
            return r;
        }
        return std::nullopt;
    };
    auto like = [](const QString& prefixo) {
        return QStringLiteral(" TABCATEC.CATEC LIKE '") + Literal(prefixo) + QStringLiteral("%' ");
    };

    QString R;
    std::optional<QString> achado;
    for (int partes = 4; partes >= 1 && !achado; --partes) achado = prefixo(partes);
    if (achado) {
        R = like(*achado);
    } else {
        bool noveGeral = false;
        if (p.c == QLatin1String("7"))
            for (const QVariantList& l : lista.rows())
                noveGeral = noveGeral || (Texto(l, ic) == QLatin1String("9") && Texto(l, ig) == QLatin1String("9") &&
                                          Texto(l, im) == QLatin1String("99") && Texto(l, ie) == QLatin1String("99") &&
                                          Texto(l, id) == QLatin1String("99"));
        R = noveGeral ? QStringLiteral(" TABCATEC.CATEC LIKE '99999999%' ")
                      : QStringLiteral(" TABCATEC.CATEC LIKE '-1%' ");
    }

    if (Ano() >= 2021) {
        const QString oito = completo.left(8);
        const QString seis = completo.left(6);
        bool amplia = false;
        if (Em(F_UF_DESPESA, {"AC", "AM", "CE", "PB", "RN", "RS", "RO"}))
            amplia = oito == QLatin1String("33200101") || oito == QLatin1String("33200301");
        else if (F_UF_DESPESA == QLatin1String("AL"))
            amplia = seis == QLatin1String("332001") || seis == QLatin1String("332003");
        else if (F_UF_DESPESA == QLatin1String("RR"))
            amplia = oito == QLatin1String("33200101");
        if (amplia)
            R = QStringLiteral(" ((") + R +
                QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
        else if (F_UF_DESPESA == QLatin1String("SP") && oito == QLatin1String("33909398"))
            R = QStringLiteral(" ((") + R + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    }
    return R;
}

// ---- Account-balance-matrix complementary information ----

QVariant TPCASP::GetInformacaoComplementar(int Tipo, const QString& Modo) {
    return marovia::pcasp::InformacaoComplementar(
        Tipo, Modo, FExercicio, [this] { return GetNiveisConta(); }, F_UF_RECEITA, FEstado);
}

// ---- Other queries ----

namespace {

const char* const kSqlContrapartida =
    R"sql(select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO=:ANO AND UF = :UF ORDER BY GRUPO)sql";

const char* const kSqlArquivoAuxiliar = R"sql(select codigo,dados from arq_aux where nomearq = :NOMEARQ)sql";

const char* const kSqlEmpresaAberta =
    R"sql(select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  and (cast(a.data_ext as date) >= :INICIO or a.data_ext is null) and (cast(a.data_inicio as date) <= :INICIO or a.data_inicio is null))sql";

const char* const kSqlMovimentoDiario =
    R"sql(select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > :INICIO )sql";
const char* const kSqlMovimentoMesDiario = R"sql(and extract(month from a.dtlan) = :MES)sql";

const char* const kSqlMovimentoEmpenho =
    R"sql(select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and extract(month from a.datae) = :MES )sql";
const char* const kSqlMovimentoPagamento =
    R"sql(select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and extract(month from a.dtlan) = :MES )sql";
const char* const kSqlMovimentoReceita =
    R"sql(select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' and extract(month from a.dtlan) = :MES )sql";

const char* const kSqlListaCatecNacional =
    R"sql(select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = :ANO )sql";

}  // namespace

QString TPCASP::GetContaContrapartida(const QString& Conta) {
    const DataPacket grupos =
        ConsultaPCASP(QString::fromUtf8(kSqlContrapartida),
                      {{QStringLiteral("ANO"), QString::number(Ano() - 1)}, {QStringLiteral("UF"), F_UF_PLANO}});
    const int conta = grupos.fieldIndexOrThrow(QStringLiteral("CONTA"));
    const int dc = grupos.fieldIndexOrThrow(QStringLiteral("D_C"));
    for (int i = 0; i < grupos.recordCount(); ++i) {
        if (marovia::format::valueText(grupos.value(i, conta)) != Conta) continue;
        if (marovia::format::valueText(grupos.value(i, dc)) != QLatin1String("D")) return {};
        // The counterpart is the next row; a debit account in the last row
        // has none (an account is never its own counterpart).
        if (i + 1 >= grupos.recordCount()) return {};
        return marovia::format::valueText(grupos.value(i + 1, conta));
    }
    return {};
}

QVariant TPCASP::GetArquivoAuxiliar(const QString& NomeArquivo) {
    const DataPacket arquivo =
        ConsultaPCASP(QString::fromUtf8(kSqlArquivoAuxiliar), {{QStringLiteral("NOMEARQ"), NomeArquivo.toUpper()}});
    if (arquivo.isEmpty()) return QVariant(QMetaType::fromType<QByteArray>());
    const QVariant dados = arquivo.value(0, QStringLiteral("DADOS"));
    if (!dados.isValid() || dados.isNull()) return QVariant(QMetaType::fromType<QByteArray>());
    return QVariant(dados.toByteArray());
}

bool TPCASP::ExisteMovimentoMes(std::uint8_t Mes, const QString& Empresa) {
    // The entity is blank (every entity) or a whole number, bound as such.
    std::optional<int> empresa;
    if (!EmBranco(Empresa)) {
        bool ok = false;
        const int e = Empresa.trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("ExisteMovimentoMes: a empresa \"%1\" não é um número inteiro.").arg(Empresa));
        empresa = e;
    }
    auto filtro = [&](const char* coluna) {
        return empresa ? QStringLiteral("and %1  = :EMPRESA ").arg(QLatin1String(coluna)) : QString();
    };
    auto parametros = [&](SqlParams p) {
        if (empresa) p.append({QStringLiteral("EMPRESA"), *empresa});
        return p;
    };

    if (Mes == 13 || Mes == 14) return false;
    if (Mes > 14) return false;  // no such month: the month queries could only fail on the server
    const QDate inicio(Ano(), 1, 1);

    if (Mes == 0)
        return !ConsultaBaseDados(QString::fromUtf8(kSqlEmpresaAberta) + filtro("a.empresa"),
                                  parametros({{QStringLiteral("INICIO"), inicio}}))
                    .isEmpty();

    const SqlParams mes = parametros({{QStringLiteral("MES"), int(Mes)}});
    if (!ConsultaBaseDados(
             QString::fromUtf8(kSqlMovimentoDiario) + filtro("c.empresa") + QString::fromUtf8(kSqlMovimentoMesDiario),
             parametros({{QStringLiteral("INICIO"), inicio}, {QStringLiteral("MES"), int(Mes)}}))
             .isEmpty())
        return true;
    for (const char* sql : {kSqlMovimentoEmpenho, kSqlMovimentoPagamento, kSqlMovimentoReceita})
        if (!ConsultaBaseDados(QString::fromUtf8(sql) + filtro("b.empresa"), mes).isEmpty()) return true;
    return false;
}

bool TPCASP::PreencheOpcoesCO(QObject* Combo, const QString& Fonte) {
    struct Opcao {
        const char* legenda;
        const char* codigo;
    };
    static const std::vector<Opcao> previdencia = {
        {"Plano Previdênciario - Poder Executivo", "1111"},
        {"Plano Previdênciario - Poder Legislativo", "1121"},
        {"Plano Previdênciario - Tribunal de Contas dos Municípios", "1123"},
        {"Não se Aplica", "0"},
    };
    static const std::vector<Opcao> financeiro = {
        {"Plano Financeiro - Poder Executivo", "2111"},
        {"Plano Financeiro - Poder Legislativo", "2121"},
        {"Plano Financeiro - Tribunal de Contas dos Municípios", "2123"},
        {"Não se Aplica", "0"},
    };
    static const std::vector<Opcao> emendaIndividual = {
        {"Transf.União Emenda Parlam. individual", "3110"},
    };
    static const std::vector<Opcao> emendas = {
        {"Não se Aplica", "0"},
        {"Transf.União Emenda Parlam. individual", "3110"},
        {"Transf.União Emenda Parlam. bancada", "3120"},
    };
    try {
        QString s = Fonte;
        s.remove(u'.');
        if (EmBranco(s)) return false;
        const QString chave = s.mid(1, 3);
        const std::vector<Opcao>* conjunto = &emendas;
        if (chave == QLatin1String("410"))
            conjunto = &previdencia;
        else if (chave == QLatin1String("420"))
            conjunto = &financeiro;
        else if (chave == QLatin1String("550"))
            conjunto = &emendaIndividual;
        else if (chave != QLatin1String("940") && s.mid(1, 2) == QLatin1String("97"))
            conjunto = nullptr;
        if (auto* combo = qobject_cast<QComboBox*>(Combo)) {
            combo->clear();
            if (conjunto)
                for (const Opcao& o : *conjunto)
                    combo->addItem(QString::fromUtf8(o.legenda), QString::fromUtf8(o.codigo));
        }
        return conjunto != nullptr;
    } catch (...) {
        return false;
    }
}

DataPacket TPCASP::GetListaCatecNacional() {
    return ConsultaPCASP(QString::fromUtf8(kSqlListaCatecNacional), {{QStringLiteral("ANO"), FExercicio}});
}

bool TPCASP::TestaElementoCatec(const QString& Catec) {
    const PartesCatec p(Catec);
    const bool modalidade71 = p.m == QLatin1String("71");
    if (p.e == QLatin1String("32") && !modalidade71) return FEstado == QLatin1String("MT") && Ano() >= 2020;
    return p.e == QLatin1String("30") && !modalidade71;
}

// ---- Current-account keys ----

QVariant TPCASP::GetContaCorrente(int Tipo, const QString& Modo) {
    const marovia::pcasp::KeyTable* tabela = marovia::pcasp::TabelaContaCorrente(F_UF_PLANO);
    if (!tabela) return marovia::pcasp::ContaCorrenteComum(Modo);
    return marovia::pcasp::ContaCorrente(
        *tabela, Tipo, Modo, FExercicio, [this] { return Ano(); }, FFiltroFonte);
}
