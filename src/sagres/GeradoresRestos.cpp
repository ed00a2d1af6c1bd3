// Generators of the carried-over payables files: the payables inscribed at
// the start of the year, their cancellations, payments, payment items,
// withholdings, settlements and settlement reversals. The carried-over
// payables are the commitments on budget lines whose account begins "3211";
// they keep the previous year's unit in CODLO_ANT.

#include "sagres/uDm_GeraArquivoTxt.h"

#include "app/BaseDados.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "sagres/CommitmentDerivations.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"

#include <QSet>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using namespace funcoes_tce;
using namespace generators;

namespace {

// Writes the carried-over payables files, each from an SQL statement over the run's date bracket
// and entity filter, kept to budget lines whose account begins 3211 and passed to writeCourtFile
// with a callback that formats each row into fixed-width fields. Failed checks go to cdsXML_Erros
// and set STATUS_TXT to "0", but the row is still written. The payments and items generators copy
// their selections, as soon as opened, into child datasets of the module; the withholding
// generator reads them through pagamentoEnviado to name a sent payment, so when it has rows the
// items file must have run earlier on the same module or that lookup throws.
const QString kValida = QStringLiteral("cdsValida");
// Child dataset names shared across generators: cdsValida holds the item file's rows and
// cdsPagamentosRestos the payment file's rows, both read by the withholding file.
const QString kPagamentosEnviados = QStringLiteral("cdsPagamentosRestos");

// The part withheld from a payment is given on an apportionment row of its
// own, with "DESCONTO" as its cheque, usually on the cash account. It is no
// piece of the payment: the withholding file sends it, and the year's item
// file and the cheque check leave it out. Sent here it would be an item with
// letters for a cheque number. A cash payment without a cheque stays.
const QString kSemParteRetida = QStringLiteral("    AND (COALESCE(A.CHEQN, '') <> 'DESCONTO') ");

// Whether the payment of row A (its ID and commitment) has, in the month, a
// positive row that meets the condition on O and its account OD. The
// payment's rows are read by its commitment, the date compared as an
// expression, not by the month's range of the date index for every row.
QString outraParte(const TdmGeraArquivoTxt& m, const QString& condicao) {
    // The subquery refers to A.ID and A.PKEMP, so the statement it goes into must alias its
    // payment row A; the condition may use O, OD and A. Only positive rows count, so a negative
    // row never stands as another part.
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO O INNER JOIN DESCON OD ON OD.CONTA = O.CONTA "
               "WHERE O.ID = A.ID AND O.PKEMP = A.PKEMP AND O.VALOR > 0 AND ") +
           condicao + QStringLiteral(" AND O.DTLAN + 0 >= ") + m.sDtIni + QStringLiteral(" AND O.DTLAN + 0 <= ") +
           m.sDtFim + QStringLiteral(")");
}

// The payments file sends each payment once: beside a part paid from an
// account the withheld part would be a second payment from the cash account,
// but a payment withheld in full has no other part in the month and is sent
// by its withheld part, so that its withholding names a payment that was sent.
QString parteRetidaSoSemOutraParte(const TdmGeraArquivoTxt& m) {
    // E.g. a payment of 900.00 by cheque from a bank account with 100.00 withheld as DESCONTO
    // loses its 100.00 row here; a payment whose only row in the month is its DESCONTO row keeps
    // it.
    return QStringLiteral("    AND (COALESCE(A.CHEQN, '') <> 'DESCONTO' OR NOT ") +
           outraParte(m, QStringLiteral("COALESCE(O.CHEQN, '') <> 'DESCONTO'")) + QStringLiteral(") ");
}

// A payment with parts both on an account and on a cash account is a payment
// from the account: the first half sends it, with that half's values, and the
// cash half leaves it out, so that a payment is one record however its rows
// are split. The first half takes a part on another account that is the
// payment's own (a withheld part beside one is none), or any part of a
// payment withheld in full.
QString semParteEmOutraConta(const TdmGeraArquivoTxt& m) {
    // When the cash row is itself the withheld part, any positive part on another account removes
    // it; when it is not, only a part on another account that is not withheld does. E.g. 900.00
    // from an account outside 3111 plus 50.00 in cash leaves no row in the cash half, so the
    // payment comes once, from the first half.
    return QStringLiteral("    AND NOT ") +
           outraParte(m, QStringLiteral("(NOT OD.BALCO LIKE '3111%' OR OD.BALCO IS NULL) "
                                        "AND (COALESCE(O.CHEQN, '') <> 'DESCONTO' OR COALESCE(A.CHEQN, '') = "
                                        "'DESCONTO')")) +
           QStringLiteral(" ");
}

QString historico(const QString& produ, int largura, const QString& vazio) {
    // Line breaks are removed and the text cleaned before cutting, and the emptiness test comes
    // after, so a text that cleans to nothing also gets vazio.
    const QString h = LimpaTexto(RemoveQuebraLinha(produ)).left(largura);
    return h.isEmpty() ? vazio : h;
}

// The rows file 27 selected, kept for file 28 of the same run; and the rows
// file 26 selected, which file 28 reads beside them.
ClientDataSet* linhasGuardadas(TdmGeraArquivoTxt& m, const QString& nome) {
    // Looks at direct children only; null when no generator has kept rows under that name on this
    // module.
    return m.findChild<ClientDataSet*>(nome, Qt::FindDirectChildrenOnly);
}
ClientDataSet* cdsValida(TdmGeraArquivoTxt& m) {
    return linhasGuardadas(m, kValida);
}

void guardaLinhas(TdmGeraArquivoTxt& m, ClientDataSet& origem, const QString& nome) {
    ClientDataSet* guardadas = linhasGuardadas(m, nome);
    // Created once as a child of the module, so the rows outlive the generator that kept them.
    if (!guardadas) guardadas = new ClientDataSet(nome, &m);
    // Emptied first when already open from an earlier call.
    if (guardadas->active()) guardadas->emptyDataSet();
    QList<FieldDef> campos;
    // The copy takes the source's field definitions, so readers find ID and the other columns
    // under the same names.
    for (int i = 0; i < origem.fieldCount(); ++i) campos << origem.field(i).def();
    QList<QVariantList> linhas;
    // Only the rows in the source's view are copied, each value read by row and field position.
    for (int r = 0; r < origem.viewCount(); ++r) {
        QVariantList linha;
        for (int i = 0; i < origem.fieldCount(); ++i) linha << origem.valueAt(r, i);
        linhas << linha;
    }
    guardadas->loadData(campos, linhas);
}

// The first of the commitment's payments in the month that file 27 or file
// 26 sent; empty when they sent none of them. A payment withheld in full has
// no item in file 27 (it carries no withheld part) but is sent in file 26.
QString pagamentoEnviado(TdmGeraArquivoTxt& m, const QVariant& pkemp) {
    ClientDataSet* valida = cdsValida(m);
    // Without the item file's rows this throws, ending the withholding file; the payment file's
    // rows may be missing, and then only the item rows count.
    if (!valida || !valida->active())
        throw marovia::DatabaseError(kValida + QStringLiteral(": Cannot perform this operation on a closed dataset"));
    QSet<qlonglong> enviados;
    for (ClientDataSet* linhas : {valida, linhasGuardadas(m, kPagamentosEnviados)}) {
        if (!linhas || !linhas->active()) continue;
        const int id = linhas->fieldByName(QStringLiteral("ID")).index();
        for (int r = 0; r < linhas->viewCount(); ++r) enviados.insert(linhas->valueAt(r, id).toLongLong());
    }

    // Uses dm's shared cdsAux2, closed first to drop whatever it held and closed again after, so
    // it is left closed for its next user.
    ClientDataSet& ds = *dm->cdsAux2;
    ds.close();
    // Candidates are the commitment's positive apportionment rows in the month on 3211 lines. With
    // no ORDER BY, the match returned is the first the database yields whose ID is among those
    // sent.
    ds.setCommandText(
        QStringLiteral("SELECT R.ID FROM RATEIO_PAGAMENTO R INNER JOIN DESPES B ON B.PKEMP = R.PKEMP "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN DESCON D ON R.CONTA = D.CONTA "
                       "WHERE     (R.DTLAN >= ") +
        m.sDtIni + QStringLiteral(" AND R.DTLAN <= ") + m.sDtFim + QStringLiteral(") ") +
        entityFilter(m, QStringLiteral("C")) + QStringLiteral("AND (C.BALCO LIKE '3211%') ") +
        QStringLiteral("AND (R.VALOR > 0) ") + QStringLiteral("AND (R.PKEMP = :PKEMP)"));
    ds.setParam(QStringLiteral("PKEMP"), pkemp);
    ds.open();
    QString pagamento;
    for (ds.first(); !ds.eof(); ds.next()) {
        const qlonglong candidato = ds.fieldByName(QStringLiteral("ID")).asLargeInt();
        if (enviados.contains(candidato)) {
            // E.g. candidates 41 and 42 with only 42 sent return "42"; none sent returns an empty
            // string.
            pagamento = QString::number(candidato);
            break;
        }
    }
    ds.close();
    return pagamento;
}

// "1" income tax, "2" municipal service tax, "5" any other withholding, by
// the revenue code the commitment's withholdings were entered on.
QString tipoRetencao(const QVariant& pkemp) {
    // Uses dm's shared qrAtualiza. Only the first row returned decides: with no row, or a null
    // code because the LEFT JOIN found no ficha, the code is empty and the kind is "5". E.g. a
    // code 1113.05.01 gives "1", 1112.04.10 gives "2".
    marovia::db::Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(
        QStringLiteral("SELECT D.CODRE FROM RECEIT A LEFT JOIN RECDIS D ON D.FICHA = A.FICHA WHERE A.PKEMP = :PKEMP"));
    q.setParam(QStringLiteral("PKEMP"), pkemp);
    q.open();
    const QString codre = q.eof() ? QString() : q.text(QStringLiteral("CODRE"));
    q.close();
    if (codre.startsWith(QStringLiteral("1113.05"))) return QStringLiteral("1");
    if (codre.startsWith(QStringLiteral("1112.04"))) return QStringLiteral("2");
    return QStringLiteral("5");
}

// The commitments still payable as the year opens, before any movement of
// 1 January (the month's files send those), with the previous year's unit
// and classification and their processed and unprocessed parts.
QString restosInscritosSql(const TdmGeraArquivoTxt& m) {
    // The previous year's classification is cut from fixed positions: a CFPRO_ANT laid out as
    // 04.122.0001.2001 gives function 04, subfunction 122, programme 0001 and action 2001, and a
    // CATEC_ANT of 3.3.90.39.01 gives 3, 3, 90, 39 and 01. TIPO_ACAO keeps 1 and 2 and maps 3 or
    // 4, leading zeros ignored, to 9. PROJATIV_VALID is null when no TABPROJATIV row matches the
    // action code. PRODU is the first text of any commitment with the same number and previous
    // unit.
    return QStringLiteral(
               "SELECT     D.CODLO_ANT AS UNIDADE,     B.EMPRESA,     SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 1 "
               "FOR 2) AS FUNCAO,     SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 4 FOR 3) AS SUBFUNCAO,     "
               "SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 8 FOR 4) AS PROGRAMA,     SUBSTRING(COALESCE(D.CFPRO_ANT, "
               "'') FROM 13 FOR 4) AS PROJATIV, E.PROJATIV AS \"PROJATIV_VALID\",     SUBSTRING(COALESCE(D.CATEC_ANT, "
               "'') FROM 1 FOR 1) AS CATEGORIA,     SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 3 FOR 1) AS GRUPO,     "
               "SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 5 FOR 2) AS MODALIDADE,     SUBSTRING(COALESCE(D.CATEC_ANT, "
               "'') FROM 8 FOR 2) AS ELEMENTO,     SUBSTRING(COALESCE(D.CATEC_ANT, '') FROM 11 FOR 2) AS DESDOBRO,   "
               "  D.LICIT, COALESCE(D.PROCLIC, '') AS \"NUMLIC\", D.NEMPG, D.TPEM, D.DATAE,     F.INSMF, F.CODIF, "
               "(B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE, D.REFORCO,      CASE       WHEN E.TIPO = '1'  THEN '1'  "
               "     WHEN E.TIPO = '2'  THEN '2'       WHEN TRIM(LEADING '0' FROM TRIM(E.TIPO)) IN ('3','4') THEN '9' "
               "    END AS \"TIPO_ACAO\",      "
               "CAST(0 AS INTEGER) AS \"EMP_REFORCO\",     (SELECT FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = "
               "D.NEMPG AND H.CODLO_ANT = D.CODLO_ANT) AS \"PRODU\",   (SELECT DISTINCT           X.CPF    FROM "
               "KALDO_ORDENADOR Z    INNER JOIN KALDO_AGENTEPOLITICO X ON Z.CODIGO_AG = X.CODIGO    WHERE         "
               "(Z.DTINI <= ") +
           m.sDtIni + QStringLiteral(") ") + QStringLiteral("    AND (Z.DTFIM IS NULL OR Z.DTFIM >= ") + m.sDtIni +
           QStringLiteral(") ") + QStringLiteral("    AND (Z.UNIDADE = D.CODLO_ANT)) AS \"AG_CPF\", ") +
           QStringLiteral("    SUM(D.VADEM) AS VADEM, ") + QStringLiteral("    SUM(A.PROCESSADO) AS PROCESSADO, ") +
           QStringLiteral("    SUM(A.NPROCESSADO) AS NPROCESSADO ") + QStringLiteral("FROM CALCULA_APAGAR(") +
           m.sDtAbertura + QStringLiteral(") A ") + QStringLiteral(" INNER JOIN DESDIS B ON B.FICHA = A.FICHA ") +
           QStringLiteral(" INNER JOIN DESPES D ON D.PKEMP = A.PKEMP ") +
           QStringLiteral(" INNER JOIN DESFOR F ON F.CODIF = A.CODIF ") +
           QStringLiteral(" INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO ") +
           QStringLiteral(
               " LEFT  JOIN TABPROJATIV E ON E.PROJATIV = SUBSTRING(COALESCE(D.CFPRO_ANT, '') FROM 13 FOR 4) ") +
           QStringLiteral("WHERE ") + QStringLiteral("    (B.BALCO LIKE '3211%') ") +
           QStringLiteral("AND (A.VADEM > 0) ") + entityFilter(m, QStringLiteral("B")) +
           QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22 ");
}

}  // namespace

// The commitments carried over into the year, sent once, in January, with the
// previous year's unit and classification. The values a commitment record
// derives are those of the year's commitments file, in this file's variant.
void TdmGeraArquivoTxt::RestosInscritos(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([this, &cdsXML_Erros] {
        // Outside January an empty file is written and nothing is queried.
        if (DtIni.month() != 1) {
            writeEmptyFile(*this, QStringLiteral("RestosInscritos"));
            return;
        }
        // The variant supplies the sequence, type and error texts that the shared commitment
        // checks and the erro lambda use.
        const CommitmentVariant& v = CommitmentVariant::restosInscritos();
        const QString sql = restosInscritosSql(*this);

        // Null until afterOpen loads the subelement table, which it does only when the selection
        // has rows.
        ClientDataSet* subelementos = nullptr;
        ExerciseYear exercicio(*this);

        writeCourtFile(
            *this, QStringLiteral("RestosInscritos"), sql,
            [&](ClientDataSet& ds) {
                const auto campo = [&](const char* nome) { return fieldText(ds, QString::fromLatin1(nome)); };
                // Logs under the variant's sequence and type and marks the run's status "0"; the
                // row is still returned and written.
                const auto erro = [&](const QString& id, const CommitmentError& e) {
                    GravaErro(cdsXML_Erros, v.seq, v.tipo, id, e.erro, e.solucao);
                    STATUS_TXT = QStringLiteral("0");
                };
                const QString nempg = campo("NEMPG");
                const QString unidade = campo("UNIDADE");
                const QString elemento = campo("ELEMENTO");
                const QString entidade = QStringLiteral("  - ENTIDADE: ") + campo("EMPRESA");
                // k identifies the commitment and its entity in most errors below.
                const QString k = QStringLiteral("EMPENHO: ") + nempg + entidade;
                const CommitmentError erroUnidade{
                    QStringLiteral("EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA"),
                    QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA A UNIDADE "
                                   "ORÇAMENTÁRIA")};
                const QString solucaoEmpenhos = QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\"");

                const QString agCpf = campo("AG_CPF");
                QString licitacao = licitationNumber(campo("NUMLIC"), v);
                // An empty unit is logged here; as it does not start with 99, the creditor,
                // authorizer and classification checks below still run for it.
                if (unidade.isEmpty()) erro(QStringLiteral("EMPENHO: ") + ValorOuVazio(nempg) + entidade, erroUnidade);

                // Every record carries its own nature and creditor; a unit of
                // the "99" series only skips the checks.
                const QString natureza =
                    expenseNature(campo("CATEGORIA"), campo("GRUPO"), campo("MODALIDADE"), elemento);
                // Personnel natures pass year 0 to creditorDocument, every other nature the
                // exercise year.
                const int ano = isPersonnelNature(natureza) ? 0 : exercicio();
                const CreditorDocument credor = creditorDocument(natureza, campo("INSMF"), campo("CODIF"), ano, v);
                // A 99 unit logs the unit error under k and skips the checks in the else branch,
                // but the record still carries the nature and creditor worked out above.
                if (unidade.startsWith(QStringLiteral("99"))) {
                    erro(k, erroUnidade);
                } else {
                    if (credor.semDocumento) erro(campo("CODIF"), v.erroCredor);
                    const CommitmentError ordenador = checkAuthorizer(agCpf, v);
                    if (!ordenador.ok()) erro(unidade, ordenador);
                    const QString projativ = campo("PROJATIV");
                    // Any empty part of the classification logs one error for all four.
                    if (campo("FUNCAO").isEmpty() || campo("SUBFUNCAO").isEmpty() || campo("PROGRAMA").isEmpty() ||
                        projativ.isEmpty())
                        erro(k, {QStringLiteral("EMPENHO - FUNCAO, SUB, PROG,PROJATIV IVALIDO"), solucaoEmpenhos});
                    // PROJATIV_VALID is empty when TABPROJATIV has no row for the code, so an
                    // empty code and an unknown code both land here, with different texts.
                    if (campo("PROJATIV_VALID").isEmpty())
                        erro(k, {projativ.isEmpty()
                                     ? QStringLiteral("EMPENHO - PROJETO ATIVIDADE NAO PODE SER VAZIO")
                                     : QStringLiteral("EMPENHO - PROJETO ATIVIDADE INVALIDO(") + projativ + u')',
                                 solucaoEmpenhos});
                }

                const QString modalidade = licitationModality(campo("LICIT"), v);
                // The licitation number read above is finished only once the modality is known.
                licitacao = licitationField(licitacao, modalidade, v);
                const QString tipo = commitmentKind(campo("TPEM"), v);
                if (isInvalidElement(*cdsElemXML, elemento)) erro(k, elementError());

                const QString historico = commitmentHistory(campo("PRODU"), v);
                const CommitmentError erroHistorico = checkHistory(historico, v);
                if (!erroHistorico.ok()) erro(k, erroHistorico);

                // The subelement is derived from the nature and DESDOBRO, then checked against the
                // table; an invalid element found by the table is logged like the one found by
                // cdsElemXML.
                const QString derivado = derivedSubElement(natureza, campo("DESDOBRO"), v);
                const SubElement sub = checkSubElement(subelementos, elemento, derivado, v);
                if (sub.elementoInvalido) erro(k, elementError());
                if (sub.invalido) erro(nempg, subElementError(natureza, derivado));

                // The element goes in twice, in the classification and near the end; after VADEM
                // come the history, the creditor's document and the link, then the balance split
                // into processed and unprocessed parts.
                return QStringList{
                    CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                    CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                    CampoTexto(2, CampoNumerico(campo("FUNCAO"), 2)),
                    CampoTexto(3, CampoNumerico(campo("SUBFUNCAO"), 3)),
                    CampoTexto(4, CampoNumerico(campo("PROGRAMA"), 4)),
                    CampoTexto(6, CampoNumerico(campo("PROJATIV"), 6)),
                    CampoTexto(1, CampoNumerico(campo("TIPO_ACAO"), 1)),
                    CampoTexto(6, zeros),
                    CampoTexto(1, CampoNumerico(campo("CATEGORIA"), 1)),
                    CampoTexto(1, CampoNumerico(campo("GRUPO"), 1)),
                    CampoTexto(2, CampoNumerico(campo("MODALIDADE"), 2)),
                    CampoTexto(2, CampoNumerico(elemento, 2)),
                    CampoTexto(3, sub.sub),
                    CampoTexto(2, CampoNumerico(modalidade, 2)),
                    CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 10)),
                    CampoTexto(1, tipo),
                    CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                    amountField(ds.fieldByName(QStringLiteral("VADEM")).asDecimal()),
                    CampoTexto(510, historico),
                    CampoTexto(14, credor.documento),
                    CampoTexto(6, campo("VINCODIGO_TCE")),
                    amountField(ds.fieldByName(QStringLiteral("PROCESSADO")).asDecimal()),
                    amountField(ds.fieldByName(QStringLiteral("NPROCESSADO")).asDecimal()),
                    CampoTexto(11, authorizerCpfField(agCpf, v)),
                    CampoTexto(9, licitacao),
                    CampoTexto(2, CampoNumerico(elemento, 2)),
                    CampoTexto(8, QStringLiteral("00000000")),
                };
            },
            {.afterOpen = [&](ClientDataSet& ds) {
                // Loaded only for a selection with rows, so an empty January reads no table file.
                if (!ds.isEmpty()) subelementos = loadSubElementTable(*this, CaminhoPasta(QStringLiteral("TD")));
            }});
    });
}

void TdmGeraArquivoTxt::EstornoRestos(TEvGauge*, TEvGauge*) {
    runGenerator([this] {
        // Reversals are commitment rows with a negative VADEM dated in the month; the reversed
        // commitment, by PKEMPA, gives the number and date sent first, and VALOR turns the value
        // positive, e.g. -250.00 is sent as 250.00.
        const QString sql = QStringLiteral(
                                "SELECT DISTINCT      A.CODLO_ANT AS UNIDADE,     (SELECT D.NEMPG FROM DESPES D WHERE "
                                "D.PKEMP = A.PKEMPA) AS NUMEST,     (SELECT D.DATAE FROM DESPES D WHERE D.PKEMP = "
                                "A.PKEMPA) AS DATAE,     (SELECT D.DTLIQ FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS "
                                "DTLIQ,      A.NEMPG, A.DATAE AS DATAEST, (A.VADEM*-1) AS VALOR, A.PRODU, A.DTLIQ AS "
                                "DTLIQEST  FROM DESPES A  INNER JOIN DESDIS B ON B.FICHA = A.FICHA  WHERE      "
                                "(A.VADEM < 0)  AND (A.DATAE >= ") +
                            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(")") +
                            entityFilter(*this, QStringLiteral("B")) + QStringLiteral(" AND (B.BALCO LIKE '3211%') ");
        writeCourtFile(*this, QStringLiteral("EstornoRestos"), sql, [this](ClientDataSet& ds) {
            const QString produ = fieldText(ds, QStringLiteral("PRODU"));
            // An empty text becomes NAO INFORMADO; any other is cleaned, cut to 120 and cleaned
            // once more when written.
            const QString hist =
                produ.isEmpty() ? QStringLiteral("NAO INFORMADO") : LimpaTexto(RemoveQuebraLinha(produ)).left(120);
            // The year comes from the reversed commitment's date; the reversed number takes 10
            // places and the reversal's own number 7.
            return QStringList{
                CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NUMEST")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DATAEST")).asDate())),
                amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(120, LimpaTexto(hist)),
                CampoTexto(1, QStringLiteral("0")),
            };
        });
    });
}

void TdmGeraArquivoTxt::PagamentosRestos(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([this, &cdsXML_Erros] {
        // periodo closes the date bracket each half opens with "(A.DTLAN >= " and appends the
        // entity filter on C, so it must follow that text.
        const QString periodo = sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") +
                                entityFilter(*this, QStringLiteral("C"));
        const QString parteRetida = parteRetidaSoSemOutraParte(*this);
        // The first half takes payment rows on accounts whose BALCO does not begin 3111 or is
        // null; the second takes rows on 3111 cash accounts, but only for payments with no
        // qualifying part elsewhere. Both drop withheld parts beside a paid part. DISTINCT on
        // unit, number, payment and dates collapses a payment's rows of one day into one record
        // per half. ORDER BY 2 sorts by commitment number.
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, B.DATAE, A.DTLAN     "
                "FROM RATEIO_PAGAMENTO A        INNER JOIN DESPES B ON B.PKEMP = A.PKEMP        "
                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA        INNER JOIN DESCON D ON A.CONTA = D.CONTA "
                "    WHERE         (A.DTLAN >= ") +
            periodo + QStringLiteral("    AND (C.BALCO LIKE  '3211%') ") + QStringLiteral("    AND (A.VALOR > 0) ") +
            parteRetida + QStringLiteral("    AND (NOT D.BALCO LIKE '3111%' OR D.BALCO IS NULL) ") +
            QStringLiteral("UNION ALL ") +
            QStringLiteral("SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, B.DATAE, A.DTLAN ") +
            QStringLiteral("    FROM RATEIO_PAGAMENTO A ") +
            QStringLiteral("       INNER JOIN DESPES B ON B.PKEMP = A.PKEMP ") +
            QStringLiteral("       INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
            QStringLiteral("       INNER JOIN DESCON D ON A.CONTA = D.CONTA ") + QStringLiteral("    WHERE ") +
            QStringLiteral("        (A.DTLAN >= ") + periodo + QStringLiteral("    AND (C.BALCO LIKE '3211%') ") +
            QStringLiteral("    AND (D.BALCO LIKE '3111%') ") + QStringLiteral("    AND (A.VALOR > 0) ") + parteRetida +
            semParteEmOutraConta(*this) + QStringLiteral("ORDER BY 2");
        // Right after opening, the selection is kept as cdsPagamentosRestos, so the withholding
        // file can also name payments withheld in full.
        writeCourtFile(
            *this, QStringLiteral("PagamentosRestos"), sql,
            [this, &cdsXML_Erros](ClientDataSet& ds) {
                const QString unidade = fieldText(ds, QStringLiteral("UNIDADE"));
                const QString nempg = fieldText(ds, QStringLiteral("NEMPG"));
                // Only the unit is checked, by its digits; the row is written even when it fails.
                if (SoNumeros(unidade).trimmed().isEmpty()) {
                    GravaErro(cdsXML_Erros, 26, QStringLiteral("PAGAMENTOSRESTOS"), QStringLiteral("EMPENHO: ") + nempg,
                              QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO"),
                              QStringLiteral("INFORME NO MÓDULO CONTAS \"DESPESA\"> \"EMPENHO\"> CAMPO \"LOCAL\""));
                    STATUS_TXT = QStringLiteral("0");
                }
                return QStringList{
                    CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                    CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                    CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 10)),
                    CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("ID")), 7)),
                    CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DTLAN")).asDate())),
                };
            },
            {.afterOpen = [this](ClientDataSet& ds) { guardaLinhas(*this, ds, kPagamentosEnviados); }});
    });
}

// No failure handler of its own: an exception here reaches the run as it is.
// Each apportionment row of a payment is an item of its own, however alike
// two rows are (the same amount, account and cheque on two settlements): the
// row's own key is among the columns the statement keeps distinct, so the
// items add up to the payment.
void TdmGeraArquivoTxt::ItemPagamentosRestos(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    // Same bracket and filter text as in the payments file, used by both halves.
    const QString periodo = sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") +
                            entityFilter(*this, QStringLiteral("C"));
    // Both halves drop every withheld part, and the cash half, unlike the payments file, does not
    // drop payments that also have a part on another account, so such a payment gives items from
    // both halves. The cash half sends CONTA as twelve zeros and CLASSPI as 1. RDB$DB_KEY, the
    // row's own key, stops DISTINCT from merging alike rows.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR, A.CONTA, D.BALCO, "
            "A.CHEQN, B.DATAE, D.CLASSPI,  CASE WHEN    A.NUMSUB = 0 THEN      (SELECT FIRST 1 G.DOCUM "
            "FROM DESPES G WHERE G.PKEMP = A.PKEMP)    ELSE      (SELECT FIRST 1 H.DOC FROM DESSUB H "
            "WHERE H.PKEMP = A.PKEMP)  END AS NRNOTA, (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE, "
            "A.RDB$DB_KEY AS LINHA     FROM RATEIO_PAGAMENTO A        INNER JOIN DESPES B ON B.PKEMP = A.PKEMP        "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA        INNER JOIN DESCON D ON A.CONTA = D.CONTA    "
            "    INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO     "
            "WHERE         (A.DTLAN >= ") +
        periodo + QStringLiteral("    AND (C.BALCO LIKE  '3211%')") + QStringLiteral("    AND (A.VALOR > 0) ") +
        kSemParteRetida + QStringLiteral("    AND (NOT D.BALCO LIKE '3111%' OR D.BALCO IS NULL) ") +
        QStringLiteral(" ") + QStringLiteral("UNION ALL ") + QStringLiteral(" ") +
        QStringLiteral(
            "SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR, "
            "CAST('000000000000' AS VARCHAR(12)) AS CONTA, D.BALCO, A.CHEQN, B.DATAE, "
            "CAST('1' AS VARCHAR(2)), ") +
        QStringLiteral(" CASE WHEN ") + QStringLiteral("   A.NUMSUB = 0 THEN ") +
        QStringLiteral("     (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP) ") +
        QStringLiteral("   ELSE ") +
        QStringLiteral("     (SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP) ") +
        QStringLiteral(" END AS NRNOTA, (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE, A.RDB$DB_KEY ") +
        QStringLiteral("    FROM RATEIO_PAGAMENTO A ") +
        QStringLiteral("       INNER JOIN DESPES B ON B.PKEMP = A.PKEMP ") +
        QStringLiteral("       INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
        QStringLiteral("       INNER JOIN DESCON D ON A.CONTA = D.CONTA ") +
        QStringLiteral("       INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO ") +
        QStringLiteral("    WHERE ") + QStringLiteral("        (A.DTLAN >= ") + periodo +
        QStringLiteral("    AND (C.BALCO LIKE '3211%') ") + QStringLiteral("    AND (D.BALCO LIKE '3111%') ") +
        QStringLiteral("    AND (A.VALOR > 0) ") + kSemParteRetida + QStringLiteral("ORDER BY 2");

    // Items count up over consecutive rows of one payment only, in the
    // statement's order.
    QString chaveAnterior;
    // Starts at 0 so the first row, with nothing before it, gets item 1.
    int item = 0;
    // Right after opening the rows are kept as cdsValida; pagamentoEnviado requires that dataset,
    // so the withholding file depends on this one having run first.
    writeCourtFile(*this, QStringLiteral("ItemPagamentosRestos"), sql,
                   [&](ClientDataSet& ds) {
                       const QString unidade = fieldText(ds, QStringLiteral("UNIDADE"));
                       const QString nempg = fieldText(ds, QStringLiteral("NEMPG"));
                       const QString id = fieldText(ds, QStringLiteral("ID"));
                       // Joined with the 0x1f separator so parts cannot run together: without it
                       // unit 1, commitment 23, payment 4 and unit 12, commitment 3, payment 4
                       // would both read 1234.
                       const QString chave = QStringList{unidade, nempg, id}.join(QChar(0x1f));
                       const auto erro = [&](const QString& texto, const QString& solucao) {
                           GravaErro(cdsXML_Erros, 27, QStringLiteral("PAGAMENTOS RESTOS"),
                                     QStringLiteral("EMPENHO: ") + nempg, texto, solucao);
                           STATUS_TXT = QStringLiteral("0");
                       };
                       // Both checks run on every item and neither stops it being written.
                       if (SoNumeros(fieldText(ds, QStringLiteral("VINCODIGO_TCE"))).trimmed().isEmpty())
                           erro(QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                                QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                               "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
                       if (SoNumeros(unidade).trimmed().isEmpty())
                           erro(QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO"),
                                QStringLiteral("INFORME NO MÓDULO CONTAS \"DESPESA\"> \"EMPENHO\"> CAMPO \"LOCAL\""));
                       // E.g. keys K, K, L in that order give items 1, 2, 1; a key met again after
                       // another key starts over at 1.
                       item = (item > 0 && chave == chaveAnterior) ? item + 1 : 1;
                       chaveAnterior = chave;
                       // An account whose BALCO is exactly 311101 is sent as twelve zeros; any
                       // other sends CONTA trimmed and passed to CampoNumerico for 12 places.
                       const QString conta = fieldText(ds, QStringLiteral("BALCO")) == QStringLiteral("311101")
                                                 ? QStringLiteral("000000000000")
                                                 : CampoNumerico(fieldText(ds, QStringLiteral("CONTA")).trimmed(), 12);
                       return QStringList{
                           CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                           CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                           CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 10)),
                           CampoTexto(7, CampoNumerico(id, 7)),
                           amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal(), true),
                           CampoTexto(12, conta),
                           CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("CHEQN")), 6)),
                           CampoTexto(11, CampoNumerico(QStringLiteral("0"), 11)),
                           CampoTexto(3, CampoNumerico(QStringLiteral("0"), 3)),
                           CampoTexto(6, CampoNumerico(QStringLiteral("0"), 6)),
                           CampoTexto(12, CampoNumerico(QStringLiteral("0"), 12)),
                           CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("VINCODIGO_TCE")), 6)),
                           CampoTexto(1, fieldText(ds, QStringLiteral("CLASSPI"))),
                           CampoTexto(7, CampoNumerico(QString::number(item), 7)),
                       };
                   },
                   {.afterOpen = [this](ClientDataSet& ds) { guardaLinhas(*this, ds, kValida); }});
}

void TdmGeraArquivoTxt::RetencaoRestos(TEvGauge*, TEvGauge*) {
    runGenerator([this] {
        // Withholdings are revenue entries tied to a commitment by PKEMP, summed per commitment;
        // HAVING drops zero sums, so TIPOLANC is always 1 for a positive sum or 2 for a negative
        // one.
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT B.CODLO_ANT AS UNIDADE, B.NEMPG, A.PKEMP, B.DATAE, SUM(A.VAREC) AS VAREC, "
                "       CASE WHEN SUM(A.VAREC) > 0 THEN '1' WHEN SUM(A.VAREC) < 0 THEN '2' END AS "
                "\"TIPOLANC\"        FROM RECEIT A        INNER JOIN DESPES B ON B.PKEMP = A.PKEMP        "
                "LEFT JOIN DESDIS C ON C.FICHA = B.FICHA        LEFT JOIN RECDIS D ON D.FICHA = A.FICHA    "
                "WHERE        (A.DTLAN >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") +
            entityFilter(*this, QStringLiteral("C")) + QStringLiteral("   AND (C.BALCO LIKE  '3211%') ") +
            QStringLiteral("  GROUP BY B.CODLO_ANT, B.NEMPG, A.PKEMP, B.DATAE ") +
            QStringLiteral("  HAVING SUM(A.VAREC) <> 0");
        writeCourtFile(*this, QStringLiteral("RetencaoRestos"), sql, [this](ClientDataSet& ds) {
            // Each row runs two more queries on shared datasets, one for the sent payment and one
            // for the withholding kind.
            const QVariant pkemp = ds.fieldByName(QStringLiteral("PKEMP")).value();
            // An empty payment from pagamentoEnviado goes to CampoNumerico as it is.
            return QStringList{
                CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(pagamentoEnviado(*this, pkemp), 7)),
                amountField(ds.fieldByName(QStringLiteral("VAREC")).asDecimal()),
                CampoTexto(2, CampoNumerico(tipoRetencao(pkemp), 2)),
                CampoTexto(1, CampoNumerico(fieldText(ds, QStringLiteral("TIPOLANC")), 1)),
            };
        });
    });
}

void TdmGeraArquivoTxt::LiquidacaoRestos(TEvGauge*, TEvGauge*) {
    runGenerator([this] {
        // Settlements with a positive VADEM in the month on 3211 lines, summed per commitment,
        // settlement number, date, text and link; rows of one settlement that differ only in PRODU
        // give separate records.
        const QString sql =
            QStringLiteral(
                "SELECT   EXTRACT(YEAR FROM P.DATAE) AS ANOEMPENHO,   P.CODLO_ANT AS UNIDADE,   P.NEMPG,   "
                "A.NUMSUB,   A.DATAE,   A.PRODU,   (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE,   "
                "SUM(A.VADEM) AS VALOR FROM VIEWLIQ A   INNER JOIN DESPES P    ON P.PKEMP = A.PKEMP   "
                "INNER JOIN DESDIS B    ON B.FICHA = P.FICHA   INNER JOIN DESFOR C    ON C.CODIF = P.CODIF   "
                "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO WHERE     "
                "(A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(")") +
            QStringLiteral("AND (B.BALCO LIKE '3211%') ") + QStringLiteral("AND (A.VADEM > 0) ") +
            entityFilter(*this, QStringLiteral("B")) +
            QStringLiteral(
                "GROUP BY EXTRACT(YEAR FROM P.DATAE), P.CODLO_ANT, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, "
                "(B.VINGRUPO||B.VINCODIGO) ");
        writeCourtFile(*this, QStringLiteral("LiquidacaoRestos"), sql, [this](ClientDataSet& ds) {
            // The year is that of the commitment's date; the kind is fixed at 9 followed by 44
            // zero places, and the history is cut to 510 with NADA INFORMADO when it cleans to
            // nothing.
            return QStringList{
                CampoTexto(4, fieldText(ds, QStringLiteral("ANOEMPENHO"))),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(1, QStringLiteral("9")),
                CampoTexto(44, CampoNumerico(QStringLiteral("0"), 44)),
                CampoTexto(6, fieldText(ds, QStringLiteral("VINCODIGO_TCE"))),
                CampoTexto(510,
                           historico(fieldText(ds, QStringLiteral("PRODU")), 510, QStringLiteral("NADA INFORMADO"))),
            };
        });
    });
}

void TdmGeraArquivoTxt::LiquidacaoRestosEstorno(TEvGauge*, TEvGauge*) {
    runGenerator([this] {
        // Settlement rows with a negative VADEM in the month, summed per commitment, settlement
        // number and date and made positive: entries of -40.00 and -10.00 on one settlement and
        // day give 50.00.
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT       D.CODLO_ANT AS UNIDADE,       D.DATAE AS \"DTEMP\", D.NEMPG, "
                "A.NUMSUB,       A.DATAE AS \"DTLIQ\",       SUM(A.VADEM*-1) AS \"VALOR\"  FROM VIEWLIQ A "
                "   INNER JOIN DESPES D          ON D.PKEMP      = A.PKEMP    "
                "INNER JOIN DESDIS B          ON B.FICHA      = D.FICHA    "
                "INNER JOIN DESFOR C          ON C.CODIF      = D.CODIF    "
                "LEFT  JOIN VIEWLIQ Q         ON Q.PKEMP      = A.PKEMP AND Q.NUMSUBA = A.NUMSUB  "
                "WHERE      (A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(") ") +
            QStringLiteral(" AND (B.BALCO LIKE '3211%') ") + QStringLiteral(" AND (A.VADEM < 0) ") +
            entityFilter(*this, QStringLiteral("B")) + QStringLiteral(" GROUP BY 1,2,3,4,5");
        writeCourtFile(*this, QStringLiteral("LiquidacaoRestosEstorno"), sql, [this](ClientDataSet& ds) {
            // The year comes from the commitment's date and the date from the reversal; the
            // history is a fixed text.
            return QStringList{
                CampoTexto(4, yearText(ds.fieldByName(QStringLiteral("DTEMP")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DTLIQ")).asDate())),
                amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(150, QStringLiteral("NADA INFORMADO")),
            };
        });
    });
}
