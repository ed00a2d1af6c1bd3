/*
 * Supplies the annual expense sheet and the upkeep of the withholding flags on revenue fichas.
 * GERAR_PLANILHA turns each movement from CALCULA_SITUACAO(:FIM) that belongs to the period into a
 * 25-cell row of text, dates and amounts. Q_FICHA_INSS lists the fichas that can carry a flag,
 * LeFicha reads one ficha's flags, and ClicaFlag toggles a flag so that at most one stays 'S'.
 * GravaFlags writes the flags back by the ficha's key. Each query is closed, given the current
 * connection and its statement before it opens, so the methods may run in any order.
 */
#include "reports/uDm_Anexo_anuais_III.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/AnnualSheet.h"
#include "sagres/funcoes_tce.h"

using marovia::db::Query;

namespace {

// The withholding sum of the movement's sub-commitment over the fichas of one
// flag.
#define RETENCAO(FLAG)                                                                          \
    "(select COALESCE(sum(y.valor),0) from descsub y inner join recdis r on r.ficha = y.ficha " \
    "where y.pkemp = c.pkemp AND Y.NUMSUB = C.NUMSUB and r." FLAG " = 'S' )"

// The rows are those of the commitments dated from the start on. A
// cancellation (a negative commitment row naming in PKEMPA the commitment it
// cancels) goes with that commitment: dropped with one dated before the
// start, even when the cancellation falls inside the period; one whose
// cancelled commitment is missing goes by its own date. Each row keeps its
// own key, so its history and withholdings are its own.
// A payment's history is that of the payment order of the commitment's first
// sub-order. The order is looked up by its key with "=": the sub-query gives
// at most one order (an empty one or a null gives no history, as "IN" did),
// and "IN" here made the engine read every payment order for each payment.
const char* const kSituacao = R"(SELECT C.NEMPG, C.NUMSUB,
CASE WHEN C.LANC = 'EMPENHO' THEN C.DATAE END AS DATAE,
CASE WHEN C.LANC = 'LIQUIDACAO' THEN C.DATAE END AS DTLIQ,
CASE WHEN C.LANC = 'PAGAMENTO' THEN C.DATAE END AS DTPAG,
CASE WHEN C.LANC = :ANULACAO THEN C.DATAE END AS DTANULA,
case WHEN c.lanc<>'EMPENHO' and c.tpem <> 'OR' then 'S' WHEN C.TPEM='OR' THEN 'O' WHEN C.TPEM='GL' THEN 'G'
     WHEN C.TPEM='ES' THEN 'E' ELSE C.TPEM END AS TPEM,
DF.NOME, DF.INSMF, DF.ENDER, DF.NUMERO, DF.BAIRRO, DF.COMPL, DF.CEP, DF.CEPCI, DF.UF,
CAST(SUBSTRING((CASE
  WHEN C.LANC = 'EMPENHO' OR C.LANC = :ANULACAO THEN (SELECT FIRST 1 D.PRODU FROM DESPES D WHERE D.PKEMP=C.PKEMP)
  WHEN C.LANC = 'LIQUIDACAO' THEN (SELECT FIRST 1 V.PRODU FROM VIEWLIQ V WHERE V.PKEMP=C.PKEMP)
  WHEN C.LANC = 'PAGAMENTO' THEN (SELECT FIRST 1 O.PRODU FROM ORDPAG O WHERE O.ORDPG =
       (SELECT FIRST 1 S.ORDPG FROM SUBORD S WHERE C.PKEMP=S.PKEMP))
  END) FROM 1 FOR 255) AS VARCHAR(255)) AS PRODU,
DD.CODLO, DD.CFPRO, DD.CATEC,
CASE WHEN C.LANC = 'EMPENHO' THEN C.VADEM END AS VADEM,
C.VALIQ,
CASE WHEN C.LANC = 'PAGAMENTO' THEN C.VAPAG END AS VAPAG,
CASE WHEN C.LANC = :ANULACAO THEN C.VADEM END AS VANULA,
)" RETENCAO("IRRF") R"( AS VLR_IRRF,
)" RETENCAO("ISSQN") R"( AS VLR_ISSQN,
)" RETENCAO("INSS") R"( AS VLR_INSS,
)" RETENCAO("PREV") R"( AS VLR_PREV,
(select COALESCE(sum(y.valor),0) from descsub y inner join recdis r on r.ficha = y.ficha
  where y.pkemp = c.pkemp AND Y.NUMSUB = C.NUMSUB and COALESCE(r.IRRF, 'N') <> 'S' and COALESCE(r.ISSQN, 'N') <> 'S'
  and COALESCE(r.INSS, 'N') <> 'S' and COALESCE(r.PREV, 'N') <> 'S') AS VLR_OUTROS,
CASE WHEN C.LANC = 'PAGAMENTO' THEN C.VAPAG - (SELECT COALESCE(SUM(Z.VALOR),0) FROM DESCSUB Z
  WHERE Z.PKEMP = C.PKEMP AND Z.NUMSUB = C.NUMSUB AND  Z.COMP = 'S') END AS VLR_LIQPG,
DD.EMPRESA
FROM CALCULA_SITUACAO(:FIM) C
LEFT JOIN DESFOR DF ON (C.CODIF=DF.CODIF)
LEFT JOIN DESPES DP ON (C.PKEMP=DP.PKEMP)
LEFT JOIN DESPES DA ON (DP.PKEMPA IS NOT NULL AND DP.VADEM < 0 AND DA.PKEMP=DP.PKEMPA)
LEFT JOIN DESDIS DD ON (C.FICHA=DD.FICHA)
where COALESCE(DA.DATAE, DP.DATAE) >= :INICIO and c.tpem<>'EX'
order by dd.empresa, c.NEMPG, c.ficha, C.NUMSUB, c.tpem, c.CODIF, c.datae)";

#undef RETENCAO

// Fichas that have withholdings in DESCSUB and are extra-budget or under revenue codes 1113.05 or
// 1112.04. DISTINCT collapses the one row per withholding that the DESCSUB join produces.
const char* const kFichas =
    R"(SELECT DISTINCT RECDIS.PREV, RECDIS.INSS, recdis.issqn, recdis.irrf, RECDIS.FICHA,RECTAB.NOMRE FROM RECDIS
INNER JOIN RECTAB ON RECDIS.CODRE=RECTAB.CODRE
INNER JOIN DESCSUB ON DESCSUB.FICHA=RECDIS.FICHA
WHERE RECDIS.EXTRA='S' or rectab.codre like '1113.05%' or rectab.codre like '1112.04%'
ORDER BY RECDIS.FICHA)";

// Gives no row for an unknown ficha.
const char* const kFicha = R"(SELECT INSS, PREV, IRRF, ISSQN FROM RECDIS WHERE FICHA = :FICHA)";

// Only the flags change, by the ficha's key; the grid never adds or removes
// a ficha.
const char* const kGravaFlags =
    R"(UPDATE RECDIS SET INSS = :INSS, PREV = :PREV, IRRF = :IRRF, ISSQN = :ISSQN WHERE FICHA = :FICHA)";

// A null reads as an empty string.
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// Order of the four flags, shared by FichaRetencao::flags, the column names read and the update's
// parameters.
const char* const Tdm_Anexo_anuais_III::kFlags[4] = {"INSS", "PREV", "IRRF", "ISSQN"};

// Exclusive toggle: every flag is reset to 'N', then the clicked one becomes 'S' only if it was
// not already. From {S,N,N,N}, clicking 2 gives {N,N,S,N} and clicking 0 gives all 'N'. coluna
// must be 0 to 3.
void ClicaFlag(QString (&flags)[4], int coluna) {
    const bool marcada = flags[coluna] == QLatin1String("S");
    for (int i = 0; i < 4; ++i) flags[i] = QStringLiteral("N");
    if (!marcada) flags[coluna] = QStringLiteral("S");
}

Tdm_Anexo_anuais_III::Tdm_Anexo_anuais_III(QObject* owner) : TdmBase(owner) {
    QSITUACAO = new Query(nullptr, QStringLiteral("QSITUACAO"), this);
    SqlQ_FICHA_INSS = new Query(nullptr, QStringLiteral("SqlQ_FICHA_INSS"), this);
    ConectaSessao();
}

QList<QVariantList> Tdm_Anexo_anuais_III::GERAR_PLANILHA(const QDate& inicio, const QDate& fim) {
    using anuais::TextoData;
    using anuais::TextoValor;
    // Closing first lets the same query run again with a new connection, statement and dates.
    QSITUACAO->close();
    QSITUACAO->setConnection(Conexao());
    QSITUACAO->setSql(QString::fromUtf8(kSituacao));
    QSITUACAO->setParam(QStringLiteral("FIM"), fim);
    QSITUACAO->setParam(QStringLiteral("INICIO"), inicio);
    // Bound as a parameter and compared with C.LANC to pick out annulment rows.
    QSITUACAO->setParam(QStringLiteral("ANULACAO"), QStringLiteral("ANULAÇÃO"));
    QList<QVariantList> linhas;
    try {
        for (QSITUACAO->open(); !QSITUACAO->eof(); QSITUACAO->next()) {
            const auto v = [this](const char* campo) { return QSITUACAO->value(QString::fromLatin1(campo)); };
            // Every part keeps its separator, also between empty parts.
            QStringList endereco;
            // Every part keeps its separator, so "Rua A" and "10" with the rest empty give "Rua A,
            // 10, , , , , ".
            for (const char* c : {"ENDER", "NUMERO", "BAIRRO", "COMPL", "CEP", "CEPCI", "UF"}) endereco << Texto(v(c));
            const QVariant empresa = v("EMPRESA");
            // The 25 cells in the sheet's column order. EMPRESA stays null when absent; otherwise
            // it goes through anuais::Numero.
            linhas << QVariantList{Texto(v("NEMPG")),
                                   Texto(v("NUMSUB")),
                                   TextoData(v("DATAE")),
                                   TextoData(v("DTLIQ")),
                                   TextoData(v("DTPAG")),
                                   TextoData(v("DTANULA")),
                                   Texto(v("TPEM")),
                                   Texto(v("NOME")),
                                   Texto(v("INSMF")),
                                   endereco.join(QStringLiteral(", ")),
                                   funcoes_tce::RemoveQuebraLinha(Texto(v("PRODU"))),
                                   Texto(v("CODLO")),
                                   Texto(v("CFPRO")),
                                   Texto(v("CATEC")),
                                   TextoValor(v("VADEM")),
                                   TextoValor(v("VALIQ")),
                                   TextoValor(v("VAPAG")),
                                   TextoValor(v("VANULA")),
                                   TextoValor(v("VLR_IRRF")),
                                   TextoValor(v("VLR_ISSQN")),
                                   TextoValor(v("VLR_INSS")),
                                   TextoValor(v("VLR_PREV")),
                                   TextoValor(v("VLR_OUTROS")),
                                   TextoValor(v("VLR_LIQPG")),
                                   empresa.isNull() ? QVariant() : QVariant(anuais::Numero(empresa))};
        }
        QSITUACAO->close();
    } catch (...) {
        // Closed on failure too before the exception propagates.
        QSITUACAO->close();
        throw;
    }
    return linhas;
}

// Flags are trimmed, and a null flag reads as an empty string.
QList<Tdm_Anexo_anuais_III::FichaRetencao> Tdm_Anexo_anuais_III::Q_FICHA_INSS() {
    QList<FichaRetencao> fichas;
    SqlQ_FICHA_INSS->close();
    SqlQ_FICHA_INSS->setConnection(Conexao());
    SqlQ_FICHA_INSS->setSql(QString::fromLatin1(kFichas));
    for (SqlQ_FICHA_INSS->open(); !SqlQ_FICHA_INSS->eof(); SqlQ_FICHA_INSS->next()) {
        FichaRetencao f;
        // FICHA is read as an integer, the same key GravaFlags updates by.
        f.FICHA = SqlQ_FICHA_INSS->value(QStringLiteral("FICHA")).toInt();
        f.NOMRE = Texto(SqlQ_FICHA_INSS->value(QStringLiteral("NOMRE")));
        for (int i = 0; i < 4; ++i)
            f.flags[i] = Texto(SqlQ_FICHA_INSS->value(QString::fromLatin1(kFlags[i]))).trimmed();
        fichas << f;
    }
    SqlQ_FICHA_INSS->close();
    return fichas;
}

Tdm_Anexo_anuais_III::FichaRetencao Tdm_Anexo_anuais_III::LeFicha(int ficha) {
    FichaRetencao f;
    f.FICHA = ficha;
    sqlBusca->close();
    sqlBusca->setConnection(Conexao());
    sqlBusca->setSql(QString::fromLatin1(kFicha));
    sqlBusca->setParam(QStringLiteral("FICHA"), ficha);
    sqlBusca->open();
    // With no matching row, the flags keep the values FichaRetencao starts with.
    if (!sqlBusca->eof())
        for (int i = 0; i < 4; ++i) f.flags[i] = Texto(sqlBusca->value(QString::fromLatin1(kFlags[i]))).trimmed();
    sqlBusca->close();
    return f;
}

void Tdm_Anexo_anuais_III::GravaFlags(const FichaRetencao& f) {
    marovia::db::Connection* c = Conexao();
    // Opens a transaction only when none is active. Inside a caller's transaction, committing or
    // rolling back is left to the caller.
    const bool propria = !c->inTransaction();
    if (propria) c->startTransaction();
    try {
        sqlAtualiza->close();
        sqlAtualiza->setConnection(c);
        sqlAtualiza->setSql(QString::fromLatin1(kGravaFlags));
        for (int i = 0; i < 4; ++i)
            sqlAtualiza->setParam(QString::fromLatin1(kFlags[i]),
                                  f.flags[i].isEmpty() ? QVariant() : QVariant(f.flags[i]));
        sqlAtualiza->setParam(QStringLiteral("FICHA"), f.FICHA);
        sqlAtualiza->execSql();
        if (propria) c->commit();
    } catch (...) {
        // Rolls back only a transaction this call opened, and only if it is still active, then
        // rethrows.
        if (propria && c->inTransaction()) c->rollback();
        throw;
    }
}
