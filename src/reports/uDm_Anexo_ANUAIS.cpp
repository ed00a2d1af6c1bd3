/*
 * Builds the annual commitments spreadsheet in two passes over one connection. LOOKUP first loads
 * every commitment up to the period's end into an in-memory map keyed by its key. QSITUACAO then
 * walks the period's movements, and each movement is joined with its map entry to form one sheet
 * row. Both queries use the same kind and category filter, and both are closed if either one
 * throws.
 */
#include "reports/uDm_Anexo_ANUAIS.h"

#include "app/funcoes.h"
#include "platform/db/Query.h"
#include "reports/AnnualSheet.h"

#include <map>

using marovia::db::Query;

namespace {

// The kinds, as fixed conditions on the ficha.
const char* const kFiltros[] = {
    " AND DESDIS.EXTRA='N'",
    " AND DESDIS.EXTRA='S' AND DESDIS.BALCO NOT LIKE '3211%'",
    " AND DESDIS.EXTRA='S' AND DESDIS.BALCO LIKE '3211%'",
    "",
};

// Added only when a category mask was typed; a commitment with no CATEC is matched by its
// CATEC_ANT.
const char* const kCategoria = " AND COALESCE(DESPES.CATEC, DESPES.CATEC_ANT) LIKE :CATEGORIA ";

// Sums per commitment, sub-commitment and date, so a commitment that moved on several dates gives
// several rows; %1 takes the kind and category conditions.
const char* const kSituacao =
    R"(SELECT A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE,SUM(A.VADEM)V,SUM(A.VALIQ)L,SUM(A.VAPAG)P
FROM CALCULA_SITUACAO(:FIM)A
INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP
INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA
WHERE A.DATAE>=:INICIO %1
GROUP BY A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE ORDER BY DESPES.NEMPG)";

// Each ficha's commitments by the ficha's index; the date as an expression
// (+0), so the date index is not read up to the period's end again for every
// ficha.
const char* const kLookup = R"(SELECT DESPES.PKEMP,DESPES.TPEM,DESFOR.INSMF,DESFOR.NOME,DESDIS.PODER,DESDIS.ORGAO,
DESDIS.UNIDADE,DESDIS.FUNCAO,DESDIS.SUBFUNCAO,DESDIS.PROGRAMA,DESDIS.PROJATIV,DESPES.ELEMENTO,DESPES.DESDOBRO,
DESPES.VINGRUPO,DESPES.VINCODIGO,CAST(SUBSTRING(DESPES.PRODU FROM 1 FOR 255)AS VARCHAR(255)) AS PRODU,
DESPES.PROCLIC AS NUMLIC,DESPES.CONTRATO,RATEIO_PAGAMENTO.CHEQN,DESCON.BANCO,DESCON.AGENCIA,DESCON.CONTA,
DESCON.CONTAC
FROM DESPES  INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA  INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF
LEFT  JOIN RATEIO_PAGAMENTO ON RATEIO_PAGAMENTO.PKEMP = DESPES.PKEMP
LEFT  JOIN DESCON ON DESCON.CONTA = RATEIO_PAGAMENTO.CONTA WHERE DESPES.DATAE+0<=:FIM %1)";

QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Blank or whitespace-only text gives an empty string; anything else is kept as it is, with one
// space on each side ("45" becomes " 45 ").
QString EntreBrancos(const QVariant& v) {
    const QString t = Texto(v);
    return t.trimmed().isEmpty() ? QString() : QStringLiteral(" ") + t + QStringLiteral(" ");
}

}  // namespace

TdmAnexo_ANUAIS::TdmAnexo_ANUAIS(QObject* owner) : TdmBase(owner) {
    QSITUACAO = new Query(nullptr, QStringLiteral("QSITUACAO"), this);
    LOOKUP = new Query(nullptr, QStringLiteral("LOOKUP"), this);
    ConectaSessao();
}

QList<QVariantList> TdmAnexo_ANUAIS::preparaDadosPlanilha(const QString& categoria, int tipo, const QDate& fim,
                                                          const QDate& inicio) {
    // std::clamp sends an out-of-range kind to the nearest end: -1 reads as budget (0) and 9 as
    // all (3), whose empty condition adds nothing.
    QString filtro = QString::fromLatin1(kFiltros[std::clamp(tipo, 0, 3)]);
    const bool comCategoria = !categoria.trimmed().isEmpty();
    if (comCategoria) filtro += QString::fromLatin1(kCategoria);
    // The typed mask gets a trailing % so it matches as a prefix; the CATEGORIA parameter is bound
    // only when its condition was added to the SQL.
    const QString padrao = TrocaEspacos(categoria) + QStringLiteral("%");

    LOOKUP->close();
    LOOKUP->setConnection(Conexao());
    LOOKUP->setSql(QString::fromLatin1(kLookup).arg(filtro));
    LOOKUP->setParam(QStringLiteral("FIM"), fim);
    if (comCategoria) LOOKUP->setParam(QStringLiteral("CATEGORIA"), padrao);
    QSITUACAO->close();
    QSITUACAO->setConnection(Conexao());
    QSITUACAO->setSql(QString::fromLatin1(kSituacao).arg(filtro));
    QSITUACAO->setParam(QStringLiteral("FIM"), fim);
    QSITUACAO->setParam(QStringLiteral("INICIO"), inicio);
    if (comCategoria) QSITUACAO->setParam(QStringLiteral("CATEGORIA"), padrao);

    // The first row of each commitment, as a lookup by key gives it.
    std::map<qlonglong, QVariantList> busca;
    QList<QVariantList> linhas;
    try {
        for (LOOKUP->open(); !LOOKUP->eof(); LOOKUP->next()) {
            QVariantList v;
            for (int i = 0; i < LOOKUP->fieldCount(); ++i) v << LOOKUP->value(i);
            // emplace keeps the first row for a key; the LEFT JOIN with RATEIO_PAGAMENTO can yield
            // one row per payment split, and the later ones are dropped.
            busca.emplace(LOOKUP->value(0).toLongLong(), v);
        }
        LOOKUP->close();
        for (QSITUACAO->open(); !QSITUACAO->eof(); QSITUACAO->next()) {
            const auto it = busca.find(QSITUACAO->value(QStringLiteral("PKEMP")).toLongLong());
            // A movement whose commitment is missing from the map gets an empty list, padded to 23
            // nulls, so every index up to 22 reads an empty cell.
            QVariantList b = it != busca.end() ? it->second : QVariantList();
            while (b.size() < 23) b << QVariant();
            const double v = anuais::Numero(QSITUACAO->value(QStringLiteral("V")));
            const double l = anuais::Numero(QSITUACAO->value(QStringLiteral("L")));
            const double p = anuais::Numero(QSITUACAO->value(QStringLiteral("P")));
            const QDate data = QSITUACAO->value(QStringLiteral("DATAE")).toDate();
            // Cells in order: number, sub-number, type, the committed, liquidated and paid dates
            // (each only when its sum is nonzero), document, name, power, organ, eight
            // classification cells, three values, procurement and contract, five payment cells,
            // and the history last although LOOKUP reads it at index 15.
            QVariantList c;
            c << Texto(QSITUACAO->value(QStringLiteral("NEMPG"))) << Texto(QSITUACAO->value(QStringLiteral("NUMSUB")))
              << Texto(b[1]) << (v != 0 ? QVariant(data) : QVariant()) << (l != 0 ? QVariant(data) : QVariant())
              << (p != 0 ? QVariant(data) : QVariant()) << anuais::CpfCnpj(Texto(b[2])) << Texto(b[3]);
            // Columns 9 and 10 are the power and the organ; the unit is not listed.
            c << Texto(b[4]) << Texto(b[5]);
            for (int i = 7; i <= 14; ++i) c << Texto(b[i]);  // FUNCAO .. VINCODIGO
            c << v << l << p << EntreBrancos(b[16]) << EntreBrancos(b[17]);
            for (int i = 18; i <= 22; ++i) c << Texto(b[i]);  // CHEQN .. CONTAC
            c << Texto(b[15]);                                // PRODU
            linhas << c;
        }
        QSITUACAO->close();
    } catch (...) {
        // Both queries are closed, whichever one failed, before the exception goes on to the
        // caller.
        LOOKUP->close();
        QSITUACAO->close();
        throw;
    }
    return linhas;
}
