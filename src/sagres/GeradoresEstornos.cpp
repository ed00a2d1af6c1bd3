// Generators of the reversal files: reversed payments and settlements of the
// year's commitments, and reversed payments of the carried-over payables.

#include "sagres/uDm_GeraArquivoTxt.h"

#include "platform/dataset/ClientDataSet.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"

using marovia::dataset::ClientDataSet;
using namespace funcoes_tce;
using namespace generators;

namespace {

// Files 33 and 34 share their layout; only the date of the reversal differs.
QStringList registroEstorno(TdmGeraArquivoTxt& m, ClientDataSet& ds, const QString& campoData) {
    // The year comes from DTEMP, the commitment's date, rather than from Mexer. campoData picks
    // DTLAN or DTLIQ as the reversal date. Both statements negate the sum before it reaches this
    // record, and the amount is written without the sign flag. The history is always "NADA
    // INFORMADO".
    return {
        CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DTEMP")).asDate())),
        CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
        CampoTexto(7, CampoNumerico(m.DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), m.TipoNEMPG), 7)),
        CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
        CampoTexto(8, DataDDMMAAAA(ds.fieldByName(campoData).asDate())),
        amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
        CampoTexto(150, QStringLiteral("NADA INFORMADO")),
    };
}

}  // namespace

// Reversed payment splits are negative RATEIO_PAGAMENTO values, and SUM(VALOR)*-1 turns them
// positive: splits of -200 and -50 for one settlement and DTLAN give one row of 250. As in
// ItemPagamento, DESCONTO cheques and a BALCO starting with 3211 are left out. GROUP BY 1-5 covers
// DTEMP, unit, number, settlement and DTLAN.
void TdmGeraArquivoTxt::PagamentoEstorno(TEvGauge*, TEvGauge*) {
    runGenerator([this] {
        const QString sql = QStringLiteral("SELECT DISTINCT    B.DATAE \"DTEMP\", C.CODLO AS UNIDADE, A.NEMPG, ") +
                            paymentSettlement(QStringLiteral("A.NUMSUB")) +
                            QStringLiteral(
                                " AS NUMSUB, A.DTLAN, "
                                "(SUM(A.VALOR)*-1) AS \"VALOR\"  FROM RATEIO_PAGAMENTO A         "
                                "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP         "
                                "INNER JOIN DESFOR D ON D.CODIF = B.CODIF         "
                                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA         "
                                "INNER JOIN DESCON E ON E.CONTA = A.CONTA         "
                                "INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO  "
                                "WHERE      (A.DTLAN >= ") +
                            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(") ") +
                            QStringLiteral(" AND (C.EXTRA = 'N') ") + QStringLiteral(" AND (A.VALOR < 0) ") +
                            QStringLiteral(" AND (A.CHEQN <> 'DESCONTO') ") +
                            QStringLiteral(" AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) ") +
                            entityFilter(*this, QStringLiteral("C")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5");
        // Each row becomes a registroEstorno record dated by DTLAN.
        writeCourtFile(*this, QStringLiteral("PagamentoEstorno"), sql,
                       [this](ClientDataSet& ds) { return registroEstorno(*this, ds, QStringLiteral("DTLAN")); });
    });
}

// Negative VIEWLIQ entries are negated inside the SUM, so the amount comes out positive. They are
// grouped by unit, commitment date, number, settlement and DTLIQ, and a BALCO starting with 3211
// is left out.
void TdmGeraArquivoTxt::LiquidacaoEstorno(TEvGauge*, TEvGauge*) {
    runGenerator([this] {
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT       B.CODLO AS UNIDADE,       D.DATAE AS \"DTEMP\", D.NEMPG, A.NUMSUB,  "
                "     A.DATAE AS \"DTLIQ\",       SUM(A.VADEM*-1) AS \"VALOR\"  FROM VIEWLIQ A    "
                "INNER JOIN DESPES D          ON D.PKEMP      = A.PKEMP    "
                "INNER JOIN DESDIS B          ON B.FICHA      = D.FICHA    "
                "INNER JOIN DESFOR C          ON C.CODIF      = D.CODIF    "
                "LEFT  JOIN VIEWLIQ Q         ON Q.PKEMP      = A.PKEMP AND Q.NUMSUBA = A.NUMSUB  "
                "WHERE      (A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(") ") +
            QStringLiteral(" AND (NOT B.BALCO LIKE '3211%' OR B.BALCO IS NULL) ") +
            QStringLiteral(" AND (A.VADEM < 0) ") + QStringLiteral(" AND (B.EXTRA = 'N') ") +
            entityFilter(*this, QStringLiteral("B")) + QStringLiteral(" GROUP BY 1,2,3,4,5");
        // Dated by DTLIQ, the settlement entry's own date.
        writeCourtFile(*this, QStringLiteral("LiquidacaoEstorno"), sql,
                       [this](ClientDataSet& ds) { return registroEstorno(*this, ds, QStringLiteral("DTLIQ")); });
    });
}

// Selects negative payments whose BALCO does start with 3211, the rows the other payment
// statements exclude. Rows are written without grouping and ordered by NEMPG. A missing vinculo is
// logged under 35 and sets STATUS_TXT to "0", but the record is still written.
void TdmGeraArquivoTxt::PagamentoRestoEstorno(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([this, &cdsXML_Erros] {
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT  (SELECT FIRST 1 P.ID FROM RATEIO_PAGAMENTO P WHERE P.PKEMP = S.PKEMP AND "
                "P.NUMSUB = S.NUMSUBA) AS ID,  A.ORDPG, A.ITEM, A.PKEMP, A.NEMPG, A.NUMSUB, A.DESCO, A.ANULA, "
                "A.CONTA, B.DATAE,  A.CHEQN, (A.VALOR*-1) AS VALOR, A.DTLAN, A.EMPRESA, "
                "COALESCE(B.CODLO_ANT, C.CODLO) AS UNIDADE, E.BALCO, E.EMPRESA,  CASE WHEN    A.NUMSUB = 0 THEN "
                "     (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP)    ELSE      "
                "(SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP)  END AS NRNOTA, G.VINCODIGO_TCE  "
                "FROM RATEIO_PAGAMENTO A         INNER JOIN DESPES B ON B.PKEMP = A.PKEMP         "
                "INNER JOIN DESFOR D ON D.CODIF = B.CODIF         INNER JOIN DESDIS C ON C.FICHA = B.FICHA         "
                "INNER JOIN DESCON E ON E.CONTA = A.CONTA         "
                "INNER JOIN DESSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB         "
                "INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO  "
                "WHERE      (A.DTLAN >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") +
            QStringLiteral(" AND (A.VALOR < 0) ") + QStringLiteral(" AND (C.BALCO LIKE '3211%') ") +
            entityFilter(*this, QStringLiteral("C")) + QStringLiteral(" ORDER BY 5");
        writeCourtFile(*this, QStringLiteral("PagamentoRestoEstorno"), sql, [this, &cdsXML_Erros](ClientDataSet& ds) {
            const QString nempg = fieldText(ds, QStringLiteral("NEMPG"));
            // The fault is an empty result once SoNumeros and trimming have been applied to
            // VINCODIGO_TCE. The error key uses nempg as read, without ValorOuVazio.
            if (SoNumeros(fieldText(ds, QStringLiteral("VINCODIGO_TCE"))).trimmed().isEmpty()) {
                GravaErro(cdsXML_Erros, 35, QStringLiteral("ESTORNO PAGAMENTOS RESTOS"),
                          QStringLiteral("EMPENHO: ") + nempg,
                          QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                          QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                         "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
                STATUS_TXT = QStringLiteral("0");
            }
            // This record differs from the 33 and 34 layout. The number field is 10 wide. The
            // settlement slot carries ID, the first payment split of the DESSUB row's NUMSUBA. The
            // unit is CODLO_ANT when set, else the ficha's CODLO. The amount is written with the
            // sign flag set.
            return QStringList{
                CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("ID")), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DTLAN")).asDate())),
                amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal(), true),
                CampoTexto(150, QStringLiteral("NADA INFORMADO")),
            };
        });
    });
}
