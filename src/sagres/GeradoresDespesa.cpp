// Generators of the expense execution files: the month's commitments, their
// reversals and reinforcements, settlements, payments, payment items and the
// withholdings on payments.

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/db/Query.h"
#include "sagres/CommitmentDerivations.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QHash>

using marovia::dataset::ClientDataSet;
using namespace funcoes_tce;
using namespace generators;

namespace {

// Twelve zeros for an account field: itemAccount returns it for the cash account, and
// ItemPagamento writes it as one of its fixed zero fields.
const QString kZerosConta = QStringLiteral("000000000000");

// The settlement number of a withholding entry; one without any counts as
// settlement 1.
const QString kNumsubRetencao = QStringLiteral("CASE COALESCE(A.NUMSUB,'') WHEN '' THEN '1' ELSE A.NUMSUB END");

// The item's bank account: a cash account ("311101") has none.
QString itemAccount(const ClientDataSet& ds) {
    // The match is on BALCO's exact, untrimmed text, and on a match CONTA is not read at all.
    if (fieldText(ds, QStringLiteral("BALCO")) == u"311101") return kZerosConta;
    // Any other CONTA is trimmed, then passed through the same 12-width CampoNumerico and
    // CampoTexto formatting the records use.
    return CampoTexto(12, CampoNumerico(fieldText(ds, QStringLiteral("CONTA")).trimmed(), 12));
}

// A commitment's history (its first row of that number on the ficha) is read
// by the number alone, the ficha compared as an expression: read by both
// indexes, each row read again every commitment of its ficha, which grow
// with the year while a number has one or two rows.
//
// The month's commitments, neither reinforcements nor outside the budget,
// with their unit, classification, creditor and authorizer.
QString empenhosSql(const TdmGeraArquivoTxt& m) {
    // TIPO_ACAO keeps E.TIPO '1' and '2', and maps '3' or '4' to '9' once blanks and leading zeros
    // are stripped (so '03' or ' 4' give '9'); any other TIPO, '01' included, leaves it NULL.
    // AG_CPF is the CPF of the authorizer registered for the row's unit B.CODLO whose period holds
    // DATAE, a NULL DTFIM counting as still open. Rows need a positive VADEM, an empty or NULL
    // REFORCO and EXTRA 'N'. Both ends of the sDtIni..sDtFim range are inclusive, and the two
    // values are spliced into the text as they stand.
    return QStringLiteral(
               "SELECT DISTINCT B.CODLO AS UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, A.CATEGORIA, "
               "A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, B.ELEMENTO AS \"ELEMENTO_DOTACAO\", A.LICIT, "
               "COALESCE(A.PROCLIC,'') AS \"NUMLIC\", A.NEMPG, A.TPEM, A.DATAE, A.VADEM, C.INSMF, O.NUMERO, O.ANO, "
               "C.CODIF, (A.VINGRUPO||A.VINCODIGO) AS VINCODIGO_TCE, CASE   WHEN E.TIPO = '1'  THEN '1'   WHEN "
               "E.TIPO = '2'  THEN '2'   WHEN TRIM(LEADING '0' FROM TRIM(E.TIPO)) IN ('3','4') THEN '9' END AS "
               "\"TIPO_ACAO\", (SELECT FIRST 1 "
               "H.PRODU FROM DESPES H WHERE H.NEMPG = A.NEMPG AND H.FICHA + 0 = A.FICHA) AS \"PRODU\",   (SELECT "
               "DISTINCT           X.CPF    FROM KALDO_ORDENADOR Z    INNER JOIN KALDO_AGENTEPOLITICO X ON "
               "Z.CODIGO_AG = X.CODIGO    WHERE         (Z.DTINI <= A.DATAE)     AND (Z.DTFIM IS NULL OR Z.DTFIM >= "
               "A.DATAE)     AND "
               "(Z.UNIDADE = B.CODLO)) AS \"AG_CPF\" FROM DESPES A INNER JOIN DESDIS B      ON B.FICHA = A.FICHA "
               "INNER JOIN DESFOR C      ON C.CODIF = A.CODIF INNER JOIN VINCODIGO V   ON V.VINGRUPO = A.VINGRUPO "
               "AND V.VINCODIGO = A.VINCODIGO INNER JOIN TABPROJATIV E ON E.PROJATIV = B.PROJATIV  LEFT JOIN "
               "CADOBRA O     ON O.SEQUENCIAL = A.CODOBRA WHERE     (A.VADEM > 0) AND (A.REFORCO = '' OR "
               "A.REFORCO IS NULL) AND (B.EXTRA = 'N') ") +
           entityFilter(m, QStringLiteral("B")) + QStringLiteral("AND (A.DATAE >= ") + m.sDtIni +
           QStringLiteral(" AND A.DATAE <= ") + m.sDtFim + QStringLiteral(") ") + QStringLiteral("ORDER BY A.NEMPG");
}

}  // namespace

// Writes the commitments file, one record per row of empenhosSql. Every check below only records
// an error in cdsXML_Erros and sets STATUS_TXT to "0". The row's record is still returned, so a
// faulty commitment stays in the file, and a status set to "0" is not raised again here. The two
// gauges are ignored.
void TdmGeraArquivoTxt::Empenhos(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // v supplies the seq and tipo that every error of this file is recorded under, and it is
        // handed to each derivation and check helper below.
        const CommitmentVariant& v = CommitmentVariant::empenhos();
        const QString sql = empenhosSql(*this);

        // Stays null until afterOpen loads the sub-element table, which it does only when the
        // statement returned rows. The lambdas capture it by reference, so checkSubElement sees
        // the pointer that afterOpen set.
        ClientDataSet* subelementos = nullptr;
        // The exercise is read from the client record once, when the first
        // creditor needs it (it decides whether a missing CPF/CNPJ is an error).
        ExerciseYear exercicio(*this);

        writeCourtFile(
            *this, QStringLiteral("Empenhos"), sql,
            [&](ClientDataSet& ds) {
                const auto campo = [&](const char* nome) { return fieldText(ds, QString::fromLatin1(nome)); };
                // Logs one error and sets STATUS_TXT to "0". It does not skip the row or stop the
                // file.
                const auto erro = [&](const QString& id, const CommitmentError& e) {
                    GravaErro(cdsXML_Erros, v.seq, v.tipo, id, e.erro, e.solucao);
                    STATUS_TXT = QStringLiteral("0");
                };
                const QString nempg = campo("NEMPG");
                // The element is keyed "EMPENHO: n"; the history and the
                // sub-element share the bare number, so a commitment with both
                // faults lists the first only.
                const QString idEmpenho = QStringLiteral("EMPENHO: ") + ValorOuVazio(nempg);
                const QString idNumero = ValorOuVazio(nempg);
                const QString elemento = campo("ELEMENTO");

                QString licitacao = licitationNumber(campo("NUMLIC"), v);
                // An invalid element is logged under idEmpenho, the same key that
                // checkSubElement's elementoInvalido uses below.
                if (isInvalidElement(*cdsElemXML, elemento)) erro(idEmpenho, elementError());

                QString alocacao = campo("ELEMENTO_DOTACAO");
                // A blank or "00" allocation element becomes "99": "  " or "00" gives "99", while
                // "31" is kept. The result fills the 2-wide field after MODALIDADE.
                if (alocacao.trimmed().isEmpty() || alocacao.trimmed() == u"00") alocacao = QStringLiteral("99");

                const QString natureza =
                    expenseNature(campo("CATEGORIA"), campo("GRUPO"), campo("MODALIDADE"), elemento);
                // Personnel natures pass 0 in place of the exercise. The ternary never calls
                // exercicio() for them, so a month of only personnel commitments never reads the
                // client record.
                const int ano = isPersonnelNature(natureza) ? 0 : exercicio();
                const CreditorDocument credor = creditorDocument(natureza, campo("INSMF"), campo("CODIF"), ano, v);
                // A missing creditor document is keyed by CODIF rather than by the commitment
                // number.
                if (credor.semDocumento) erro(ValorOuVazio(campo("CODIF")), v.erroCredor);

                const QString agCpf = campo("AG_CPF");
                const CommitmentError ordenador = checkAuthorizer(agCpf, v);
                // Authorizer faults are keyed by the unit, because the statement looks AG_CPF up
                // per unit and date.
                if (!ordenador.ok()) erro(ValorOuVazio(campo("UNIDADE")), ordenador);

                const QString modalidade = licitationModality(campo("LICIT"), v);
                // The licitation number read from NUMLIC is reshaped with the modality derived
                // from LICIT. The modality is also written as its own 2-wide field.
                licitacao = licitationField(licitacao, modalidade, v);
                const QString tipo = commitmentKind(campo("TPEM"), v);

                // PRODU comes from the statement's FIRST 1 subquery, so there is one history per
                // number and ficha. It fills the 510-wide history field.
                const QString historico = commitmentHistory(campo("PRODU"), v);
                const CommitmentError erroHistorico = checkHistory(historico, v);
                if (!erroHistorico.ok()) erro(idNumero, erroHistorico);

                // The sub-element is derived from the nature and DESDOBRO, then checked against
                // the table that afterOpen loaded. sub.sub fills the 3-wide field. Its element
                // fault is logged under idEmpenho and its sub-element fault under the bare number.
                const QString derivado = derivedSubElement(natureza, campo("DESDOBRO"), v);
                const SubElement sub = checkSubElement(subelementos, elemento, derivado, v);
                if (sub.elementoInvalido) erro(idEmpenho, elementError());
                if (sub.invalido) erro(idNumero, subElementError(natureza, derivado));

                // DATAE, read once, gives both the 4-digit year of the first field and the
                // DDMMAAAA date. The settlement, payment and reversal records take Mexer as their
                // year; this record takes the commitment's own year.
                const QDate data = dateField(ds.fieldByName(QStringLiteral("DATAE")));
                // The field order and widths are the file's layout: year, unit, classification,
                // the 6-wide zeros block, nature parts, allocation, sub-element, modality, number,
                // kind, date, amount, history, creditor, licitation, vinculo, authorizer CPF and
                // element. Changing a width or the order shifts every later column.
                return QStringList{
                    CampoTexto(4, data.toString(QStringLiteral("yyyy"))),
                    CampoTexto(10, ZerosEsquerdaFixo(campo("UNIDADE"), 10)),
                    CampoTexto(2, CampoNumerico(campo("FUNCAO"), 2)),
                    CampoTexto(3, CampoNumerico(campo("SUBFUNCAO"), 3)),
                    CampoTexto(4, CampoNumerico(campo("PROGRAMA"), 4)),
                    CampoTexto(6, CampoNumerico(campo("PROJATIV"), 6)),
                    CampoTexto(1, CampoNumerico(campo("TIPO_ACAO"), 1)),
                    CampoTexto(6, zeros),
                    CampoTexto(1, CampoNumerico(campo("CATEGORIA"), 1)),
                    CampoTexto(1, CampoNumerico(campo("GRUPO"), 1)),
                    CampoTexto(2, CampoNumerico(campo("MODALIDADE"), 2)),
                    CampoTexto(2, CampoNumerico(alocacao, 2)),
                    CampoTexto(3, sub.sub),
                    CampoTexto(2, CampoNumerico(modalidade, 2)),
                    CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 7)),
                    CampoTexto(1, tipo),
                    CampoTexto(8, DataDDMMAAAA(data)),
                    amountField(ds.fieldByName(QStringLiteral("VADEM")).asDecimal()),
                    CampoTexto(510, historico),
                    CampoTexto(14, credor.documento),
                    CampoTexto(9, licitacao),
                    CampoTexto(6, campo("VINCODIGO_TCE")),
                    CampoTexto(11, authorizerCpfField(agCpf, v)),
                    CampoTexto(2, CampoNumerico(elemento, 2)),
                };
            },
            {.afterOpen = [&](ClientDataSet& ds) {
                // Loads the sub-element table from the TD folder only for a month with rows, so an
                // empty month never opens it.
                if (!ds.isEmpty()) subelementos = loadSubElementTable(*this, CaminhoPasta(QStringLiteral("TD")));
            }});
    });
}

namespace {

// Files 15 and 16: a reversal or a reinforcement and the commitment it
// refers to through PKEMPA. Its history is read as file 14 reads it.
void writeReversalOrReinforcement(TdmGeraArquivoTxt& m, const QString& assunto, const QString& tipoErro,
                                  const QString& inicio) {
    // One period clause is shared by the main statement and leOrigens, so the origin lookup covers
    // exactly the dates that the file does.
    const QString periodo = QStringLiteral(" AND (A.DATAE >=  ") + m.sDtIni + QStringLiteral(" AND A.DATAE <= ") +
                            m.sDtFim + QStringLiteral(") ");
    // GROUP BY 1-5 (UNIDADE, NEMPG, DATAE, PKEMPA, FICHA) merges the entries of one commitment on
    // one date into one row, with VADEM summed as `inicio` defines it. PRODU needs no grouping,
    // because its subquery reads only NEMPG and FICHA.
    const QString sql =
        inicio + entityFilter(m, QStringLiteral("B")) + periodo + QStringLiteral("GROUP BY 1, 2, 3, 4, 5");
    // The numbers of the commitments referred to, read in one statement for
    // the whole file (the month's commitment rows of the run's entities
    // include every row of the file) instead of one lookup per row.
    QHash<qint64, QString> origens;
    // Filled in afterOpen and read by each row below, so a row's origin is a hash find rather than
    // a query.
    const auto leOrigens = [&](ClientDataSet& ds) {
        // With no rows there is nothing to look up, so the query is skipped.
        if (ds.isEmpty()) return;
        marovia::db::Query& q = *dm->qrAux;
        // qrAux is closed before setSql and again after the loop, so it is left closed for its
        // next use.
        q.close();
        // Maps each commitment that a PKEMPA points at (O.PKEMP) to its number. The statement
        // applies no VADEM or REFORCO test, so the same map serves both the reversal file and the
        // reinforcement file.
        q.setSql(QStringLiteral("SELECT DISTINCT O.PKEMP, O.NEMPG AS \"NUMEST\" FROM DESPES A "
                                "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                "INNER JOIN DESPES O ON O.PKEMP = A.PKEMPA WHERE (1 = 1) ") +
                 entityFilter(m, QStringLiteral("B")) + periodo);
        // QHash::insert replaces an existing key, so if one PKEMP came back with two numbers, the
        // last one read would stand.
        for (q.open(); !q.eof(); q.next())
            origens.insert(q.value(QStringLiteral("PKEMP")).toLongLong(), q.text(QStringLiteral("NUMEST")));
        q.close();
    };
    writeCourtFile(
        m, assunto, sql,
        [&](ClientDataSet& ds) {
            const QString produ = fieldText(ds, QStringLiteral("PRODU"));
            // An empty PRODU becomes "NAO INFORMADO". Otherwise line breaks are removed,
            // LimpaTexto is applied and the text is cut to 510. The record cleans it again and
            // keeps only the first 150 characters.
            const QString historico =
                produ.isEmpty() ? QStringLiteral("NAO INFORMADO") : LimpaTexto(RemoveQuebraLinha(produ)).left(510);
            const QString nempg = fieldText(ds, QStringLiteral("NEMPG"));

            // The commitment referred to: a row without PKEMPA, or with one that
            // matches no commitment, is a data error the user can put right, not
            // a broken statement.
            const QVariant pkempa = ds.fieldByName(QStringLiteral("PKEMPA")).value();
            // A NULL PKEMPA goes straight to cend(), the not-found case, instead of being looked
            // up as key 0 through toLongLong().
            const auto origem = pkempa.isNull() ? origens.cend() : origens.constFind(pkempa.toLongLong());
            QString numest;
            // The error is filed under 15 for EmpenhoEstorno and under 16 for any other assunto.
            // numest stays empty, and the row is still written with that empty origin number.
            if (origem == origens.cend()) {
                m.GravaErro(*m.cdsXML_Erros, assunto == u"EmpenhoEstorno" ? 15 : 16, tipoErro,
                            QStringLiteral("EMPENHO: ") + ValorOuVazio(nempg),
                            QStringLiteral("EMPENHO DE ORIGEM NÃO ENCONTRADO"),
                            QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O "
                                           "EMPENHO DE ORIGEM"));
                m.STATUS_TXT = QStringLiteral("0");
            } else {
                numest = *origem;
            }

            // Layout: Mexer as the year, unit, the origin commitment's number, this entry's
            // number, date, amount and a 150-wide history.
            return QStringList{
                CampoTexto(4, m.Mexer),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(7, CampoNumerico(m.DEVOLVE_NEMPG(numest, m.TipoNEMPG), 7)),
                CampoTexto(7, CampoNumerico(m.DEVOLVE_NEMPG(nempg, m.TipoNEMPG), 7)),
                CampoTexto(8, DataDDMMAAAA(dateField(ds.fieldByName(QStringLiteral("DATAE"))))),
                amountField(ds.fieldByName(QStringLiteral("VADEM")).asDecimal()),
                CampoTexto(150, LimpaTexto(historico).left(150)),
            };
        },
        {.afterOpen = leOrigens});
}

}  // namespace

// Reversals are the month's negative entries (VADEM < 0). SUM(VADEM)*-1 makes the written amount
// positive, so entries of -50 and -30 on one commitment and day give one row of 80.
void TdmGeraArquivoTxt::EmpenhoEstorno(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        writeReversalOrReinforcement(
            *this, QStringLiteral("EmpenhoEstorno"), QStringLiteral("EMPENHO ESTORNO"),
            QStringLiteral(
                "SELECT DISTINCT     B.CODLO AS UNIDADE,     A.NEMPG, A.DATAE, A.PKEMPA, A.FICHA,    (SELECT "
                "FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = A.NEMPG AND H.FICHA + 0 = A.FICHA) AS \"PRODU\",  "
                "  (SUM(A.VADEM)*-1) AS \"VADEM\"  FROM DESPES A    INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                "   INNER JOIN DESFOR C ON C.CODIF = A.CODIF  WHERE      (A.VADEM < 0)  AND (B.EXTRA = 'N') "));
    });
}

// Reinforcements are positive entries flagged REFORCO = 'S'. empenhosSql leaves these rows out
// with its empty-or-NULL REFORCO test, so a reinforcement lands here and not in the commitments
// file. Its amount keeps its positive sign.
void TdmGeraArquivoTxt::EmpenhoReforco(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        writeReversalOrReinforcement(
            *this, QStringLiteral("EmpenhoReforco"), QStringLiteral("EMPENHO REFORÇO"),
            QStringLiteral(
                "SELECT DISTINCT     B.CODLO AS UNIDADE,     A.NEMPG, A.DATAE, A.PKEMPA, A.FICHA,    (SELECT "
                "FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = A.NEMPG AND H.FICHA + 0 = A.FICHA) AS \"PRODU\",  "
                "   SUM(A.VADEM) AS \"VADEM\"  FROM DESPES A    INNER JOIN DESDIS B ON B.FICHA = A.FICHA    "
                "INNER JOIN DESFOR C ON C.CODIF = A.CODIF  WHERE      (A.VADEM > 0)  AND (A.REFORCO = 'S')  "
                "AND (B.EXTRA = 'N') "));
    });
}

// Settlements come from VIEWLIQ, tied to their commitment through PKEMP and to the ficha's unit
// and vinculo through DESDIS. Only rows with a positive VADEM, EXTRA 'N' and a BALCO that is NULL
// or does not start with 3211 count. Grouping by unit, number, NUMSUB, date, history and vinculo
// sums the entries that share all of these, so one settlement with two histories gives two
// records.
void TdmGeraArquivoTxt::Liquidacao(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        const QString sql =
            QStringLiteral(
                "SELECT   B.CODLO AS UNIDADE, P.NEMPG, A.NUMSUB, A.DATAE,   A.PRODU, "
                "(B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE, SUM(A.VADEM) AS VADEM FROM VIEWLIQ A   INNER "
                "JOIN DESPES P    ON P.PKEMP = A.PKEMP   INNER JOIN DESDIS B    ON B.FICHA = P.FICHA   INNER "
                "JOIN DESFOR C    ON C.CODIF = P.CODIF   INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO "
                "AND V.VINCODIGO = B.VINCODIGO WHERE      (A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(")") +
            QStringLiteral(" AND (B.EXTRA = 'N') ") +
            QStringLiteral("AND  (NOT B.BALCO LIKE '3211%' OR B.BALCO IS NULL) ") +
            QStringLiteral(" AND (A.VADEM > 0) ") + entityFilter(*this, QStringLiteral("B")) +
            QStringLiteral(" GROUP BY B.CODLO, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, (B.VINGRUPO||B.VINCODIGO)");
        writeCourtFile(*this, QStringLiteral("Liquidacao"), sql, [&](ClientDataSet& ds) {
            QString historico = LimpaTexto(RemoveQuebraLinha(fieldText(ds, QStringLiteral("PRODU")))).left(510);
            // Cleaning runs before the emptiness test, so a history that cleans away to nothing
            // also becomes "NADA INFORMADO". Files 15 and 16 use "NAO INFORMADO" instead.
            if (historico.isEmpty()) historico = QStringLiteral("NADA INFORMADO");
            // After the amount come a fixed "9" and 44 zeros, the same for every settlement, then
            // the history and the vinculo.
            return QStringList{
                CampoTexto(4, Mexer),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 7)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
                CampoTexto(8, DataDDMMAAAA(dateField(ds.fieldByName(QStringLiteral("DATAE"))))),
                amountField(ds.fieldByName(QStringLiteral("VADEM")).asDecimal()),
                CampoTexto(1, QStringLiteral("9")),
                CampoTexto(44, CampoNumerico(QStringLiteral("0"), 44)),
                CampoTexto(510, historico),
                CampoTexto(6, fieldText(ds, QStringLiteral("VINCODIGO_TCE"))),
            };
        });
    });
}

// Two SELECTs are joined by UNION: positive payment splits from RATEIO_PAGAMENTO, and negative
// RECEIT entries whose DESCSUB line has COMP = 'S'. Both branches yield unit, number, settlement
// and date with matching casts. UNION drops duplicates, so a settlement that is paid and withheld
// on the same day gives one record. ORDER BY 1,4 sorts by unit, then date. A unit missing from
// TABUNIDADE leaves UNIDADE NULL through the LEFT JOIN.
void TdmGeraArquivoTxt::Pagamentos(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // Built once and used in both branches, which both alias the ficha table as C.
        const QString filtro = entityFilter(*this, QStringLiteral("C"));
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT    CAST(T.CODLO AS VARCHAR(8)) AS \"UNIDADE\",    CAST(A.NEMPG AS INTEGER) "
                "AS \"NEMPG\",    CAST(") +
            paymentSettlement(QStringLiteral("A.NUMSUB")) +
            QStringLiteral(
                " AS INTEGER) AS \"NUMSUB\",    CAST(A.DTLAN AS DATE) AS "
                "\"DTLAN\"  FROM RATEIO_PAGAMENTO A         INNER JOIN DESPES B     ON B.PKEMP = A.PKEMP    "
                "     INNER JOIN DESDIS C     ON C.FICHA = B.FICHA         LEFT  JOIN TABUNIDADE T ON T.CODLO "
                "= C.CODLO  WHERE      (A.DTLAN >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(") ") +
            QStringLiteral(" AND (C.EXTRA = 'N') ") + QStringLiteral(" AND (A.VALOR > 0) ") + filtro +
            QStringLiteral("UNION ") + QStringLiteral("SELECT DISTINCT ") +
            QStringLiteral("   CAST(T.CODLO AS VARCHAR(8)) AS \"UNIDADE\", ") +
            QStringLiteral("   CAST(B.NEMPG AS INTEGER) AS \"NEMPG\", ") + QStringLiteral("    CAST((") +
            paymentSettlement(kNumsubRetencao, QStringLiteral("'0'")) +
            QStringLiteral(") AS INTEGER) AS \"NUMSUB\", ") + QStringLiteral("   CAST(A.DTLAN AS DATE) AS \"DTLAN\" ") +
            QStringLiteral(" FROM RECEIT A ") +
            QStringLiteral(
                "   INNER JOIN DESCSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB AND S.FICHA = A.FICHA ") +
            QStringLiteral("   INNER JOIN DESPES B ON B.PKEMP = A.PKEMP ") +
            QStringLiteral("   INNER JOIN DESFOR E ON E.CODIF = B.CODIF ") +
            QStringLiteral("   INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
            QStringLiteral("   INNER JOIN RECDIS D ON D.FICHA = A.FICHA ") +
            QStringLiteral("   LEFT  JOIN TABUNIDADE T ON T.CODLO = C.CODLO ") + QStringLiteral(" WHERE ") +
            QStringLiteral("     (A.DTLAN >= ") + sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim +
            QStringLiteral(") ") + QStringLiteral(" AND (C.EXTRA = 'N') ") + QStringLiteral(" AND (S.COMP = 'S') ") +
            QStringLiteral(" AND (A.VAREC < 0) ") + filtro + QStringLiteral("ORDER BY 1,4");
        // The record carries no amount, only unit, commitment, settlement and date; the payment
        // amounts are written by ItemPagamento.
        writeCourtFile(*this, QStringLiteral("Pagamentos"), sql, [&](ClientDataSet& ds) {
            return QStringList{
                CampoTexto(4, Mexer),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 7)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
                CampoTexto(8, DataDDMMAAAA(dateField(ds.fieldByName(QStringLiteral("DTLAN"))))),
            };
        });
    });
}

// Payment splits are grouped by their first eleven columns, giving one record per unit, number,
// settlement, account, cheque, bank data, vinculo, CLASSPI, ITEM and BALCO, with VALOR summed.
// Splits with CHEQN 'DESCONTO', non-positive values or a BALCO starting with 3211 are left out.
// ORDER BY 1,2,3,10 lists items by unit, number and settlement, then by ITEM.
void TdmGeraArquivoTxt::ItemPagamento(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        const QString sql =
            QStringLiteral("SELECT     C.CODLO AS UNIDADE,     A.NEMPG,     ") +
            paymentSettlement(QStringLiteral("A.NUMSUB")) +
            QStringLiteral(
                " AS NUMSUB,     A.CONTA,     A.CHEQN,     "
                "E.BANCO,     E.AGENCIA,     (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE,     E.CLASSPI,     "
                "A.ITEM,     E.BALCO,     SUM(A.VALOR) AS VALOR  FROM RATEIO_PAGAMENTO A         INNER JOIN "
                "DESPES B ON B.PKEMP = A.PKEMP         INNER JOIN DESFOR D ON D.CODIF = B.CODIF         INNER "
                "JOIN DESDIS C ON C.FICHA = B.FICHA         INNER JOIN DESCON E ON E.CONTA = A.CONTA         "
                "INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO  WHERE      "
                "(A.DTLAN >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(") ") +
            QStringLiteral(" AND (C.EXTRA = 'N') ") +
            QStringLiteral(" AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) ") +
            QStringLiteral(" AND (A.VALOR > 0) ") + QStringLiteral(" AND (A.CHEQN <> 'DESCONTO') ") +
            entityFilter(*this, QStringLiteral("C")) + QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11 ") +
            QStringLiteral("ORDER BY 1,2,3,10");
        writeCourtFile(*this, QStringLiteral("ItemPagamento"), sql, [&](ClientDataSet& ds) {
            // After the cheque number come fixed zero blocks of 11, 3 and 6 characters and
            // kZerosConta, the same for every item. Only the first account field, from
            // itemAccount, varies.
            return QStringList{
                CampoTexto(4, Mexer),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 7)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
                amountField(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                itemAccount(ds),
                CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("CHEQN")), 6)),
                QStringLiteral("00000000000"),
                QStringLiteral("000"),
                QStringLiteral("000000"),
                kZerosConta,
                CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("VINCODIGO_TCE")), 6)),
                CampoTexto(1, fieldText(ds, QStringLiteral("CLASSPI"))),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("ITEM")), 7)),
            };
        });
    });
}

// Withholdings are grouped per unit, number, settlement and TIPO. TIPO is '1' or '2' for the two
// codes the CASE names by the first seven characters of D.CODRE, and '5' for any other. VAREC sums
// the DESCSUB values S.VALOR, while TIPOLANC follows the sign of the summed RECEIT values A.VAREC:
// '1' above zero, '2' below and NULL at exactly zero. For example, entries of -40 and -60 give
// TIPOLANC '2'.
void TdmGeraArquivoTxt::Retencao(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        const QString sql =
            QStringLiteral("SELECT DISTINCT T.CODLO AS UNIDADE, B.NEMPG, ") +
            paymentSettlement(kNumsubRetencao, QStringLiteral("'0'")) +
            QStringLiteral(
                " AS \"NUMSUB\", CASE SUBSTRING(D.CODRE FROM 1 FOR 7)    WHEN "
                "'1113.05' THEN '1'    WHEN '1112.04' THEN '2'    ELSE '5'  END AS \"TIPO\", SUM(S.VALOR) AS "
                "VAREC, CASE    WHEN SUM(A.VAREC) > 0 THEN '1'    WHEN SUM(A.VAREC) < 0 then '2'  END AS "
                "\"TIPOLANC\"  FROM RECEIT A    INNER JOIN DESCSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = "
                "A.NUMSUB AND S.FICHA = A.FICHA    INNER JOIN DESPES B ON B.PKEMP = A.PKEMP    INNER JOIN "
                "DESFOR E ON E.CODIF = B.CODIF    INNER JOIN DESDIS C ON C.FICHA = B.FICHA    INNER JOIN "
                "RECDIS D ON D.FICHA = A.FICHA    LEFT  JOIN TABUNIDADE T ON T.CODLO = C.CODLO  WHERE "
                "(A.DTLAN >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(") ") +
            entityFilter(*this, QStringLiteral("C")) + QStringLiteral(" AND (C.EXTRA = 'N') ") +
            QStringLiteral(" AND (S.COMP = 'S') ") + QStringLiteral("GROUP BY 1, 2, 3, 4 ") +
            QStringLiteral("ORDER BY 1, 2, 3");
        writeCourtFile(*this, QStringLiteral("Retencao"), sql, [&](ClientDataSet& ds) {
            // The amount is written with the sign flag set, and TIPO is padded to two digits.
            return QStringList{
                CampoTexto(4, Mexer),
                CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(fieldText(ds, QStringLiteral("NEMPG")), TipoNEMPG), 7)),
                CampoTexto(7, CampoNumerico(fieldText(ds, QStringLiteral("NUMSUB")), 7)),
                amountField(ds.fieldByName(QStringLiteral("VAREC")).asDecimal(), true),
                CampoTexto(2, CampoNumerico(fieldText(ds, QStringLiteral("TIPO")), 2)),
                CampoTexto(1, CampoNumerico(fieldText(ds, QStringLiteral("TIPOLANC")), 1)),
            };
        });
    });
}
