// Generators of the transfers between the municipality's units, of the
// application links with their court funding-source codes and of the month's
// pension contributions.

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Decimal.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QSet>

using marovia::dataset::ClientDataSet;
using namespace funcoes_tce;
using namespace generators;

namespace {

// Reads the named field as a decimal and formats it with amountField; every amount column of files
// 40, 41, 51 and 52 is written through this helper.
QString valor(const ClientDataSet& ds, const QString& campo) {
    return amountField(ds.fieldByName(campo).asDecimal());
}

// The transfers of the period between the chosen unit and the others, summed
// per unit pair, kind and application link: file 40 from the receiving side
// (the receiving account's link), file 41 from the giving side. The unit code
// comes from the run form's field, so it is bound, as a number like the checks
// compare it.
const QString kSelecaoRecebida = QStringLiteral(
    "SELECT      D.CODAUDESP AS \"ENT_BENEF\",      O.CODAUDESP AS \"ENT_TRANSF\",      CASE       WHEN TRIM(LEADING "
    "'0' FROM TRIM(O.TIPO)) = '2' "
    "THEN '1'       WHEN T.VALOR < 0 THEN '4'       ELSE '5'      END AS \"TIPO\",      (C.VINGRUPO||C.VINCODIGO) AS "
    "VINCODIGO_TCE,      SUM(T.VALOR) AS \"VALOR\" FROM TRANSFENTIDADE T INNER JOIN TABEMPRESA O ON O.EMPRESA  = "
    "T.ENTIDADEORIGEM INNER JOIN TABEMPRESA D ON D.EMPRESA  = T.ENTIDADEDESTINO INNER JOIN DESCON C     ON C.CONTA    "
    "= T.CONTADESTINO LEFT  JOIN VINCODIGO V  ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO WHERE     "
    "(D.CODAUDESP = ");

// The mirror of the receiving selection. Here the account is joined on CONTAORIGEM, the kind comes
// from the destination unit's TIPO, and the filter opens on the origin unit. TIPO " 02" trims to
// "02", loses its leading zeros to become "2" and gives kind '1'. Any other TIPO gives '4' for a
// negative row and '5' for the rest. The kind is a grouping column, so negative and positive rows
// of the same pair are summed apart.
const QString kSelecaoConcedida = QStringLiteral(
    "SELECT      O.CODAUDESP AS \"ENT_TRANSF\",      D.CODAUDESP AS \"ENT_BENEF\",      CASE       WHEN TRIM(LEADING "
    "'0' FROM TRIM(D.TIPO)) = '2' "
    "THEN '1'       WHEN T.VALOR < 0 THEN '4'       ELSE '5'      END AS \"TIPO\",      (C.VINGRUPO||C.VINCODIGO) AS "
    "VINCODIGO_TCE,      SUM(T.VALOR) AS \"VALOR\" FROM TRANSFENTIDADE T INNER JOIN TABEMPRESA O ON O.EMPRESA  = "
    "T.ENTIDADEORIGEM INNER JOIN TABEMPRESA D ON D.EMPRESA  = T.ENTIDADEDESTINO INNER JOIN DESCON C     ON C.CONTA    "
    "= T.CONTAORIGEM LEFT  JOIN VINCODIGO V  ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO WHERE     "
    "(O.CODAUDESP = ");

// Appends to the opening text, which ends in "(D.CODAUDESP = " or "(O.CODAUDESP = ", the bound
// unit, an inclusive date range and a filter that drops pairs inside one unit. It then groups by
// the first four columns, so SUM adds up one amount per unit pair, kind and link. sDtIni and
// sDtFim are pasted into the text unquoted, so they must already be expressions the database reads
// as dates.
QString selecaoTransferencia(const QString& inicio, const QString& sDtIni, const QString& sDtFim) {
    return inicio + QStringLiteral("CAST(:UNIDADE AS BIGINT)") + QStringLiteral(") ") +
           QStringLiteral("AND (T.DTLAN >= ") + sDtIni + QStringLiteral(" AND T.DTLAN <= ") + sDtFim +
           QStringLiteral(") ") + QStringLiteral("AND (D.CODAUDESP <> O.CODAUDESP) ") +
           QStringLiteral("GROUP BY 1, 2, 3, 4");
}

// One side of the transfers: the unit of that side's file first.
void transferencias(TdmGeraArquivoTxt& m, const QString& assunto, const QString& inicio, const QString& primeira,
                    const QString& segunda) {
    // Builds one record per grouped row: the unit named by primeira, then the one named by
    // segunda, each put through CampoNumerico and CampoTexto at width 6. Then come the
    // one-character kind, the summed amount and the 6-wide link code.
    const auto registro = [&](ClientDataSet& ds) {
        return QStringList{
            CampoTexto(6, CampoNumerico(fieldText(ds, primeira), 6)),
            CampoTexto(6, CampoNumerico(fieldText(ds, segunda), 6)),
            CampoTexto(1, fieldText(ds, "TIPO")),
            valor(ds, "VALOR"),
            CampoTexto(6, CampoNumerico(fieldText(ds, "VINCODIGO_TCE"), 6)),
        };
    };
    // writeCourtFile receives the subject name, the finished query, the record builder and
    // UNIDADE; the unit is the only parameter, because the dates are already inside the text.
    writeCourtFile(m, assunto, selecaoTransferencia(inicio, m.sDtIni, m.sDtFim), registro,
                   {.params = {{QStringLiteral("UNIDADE"), m.unidadeCodigo()}}});
}

}  // namespace

// --- Files 40 and 41 -------------------------------------------------------

void TdmGeraArquivoTxt::TransferenciaRecebida(TEvGauge*, TEvGauge*) {
    // Receiving side: the selection filters on the destination unit, and each record starts with
    // the beneficiary's code.
    runGenerator([&] {
        transferencias(*this, QStringLiteral("TransferenciaRecebida"), kSelecaoRecebida, QStringLiteral("ENT_BENEF"),
                       QStringLiteral("ENT_TRANSF"));
    });
}

void TdmGeraArquivoTxt::TransferenciaConcedida(TEvGauge*, TEvGauge*) {
    // Giving side: the selection filters on the origin unit, and each record starts with the
    // giver's code.
    runGenerator([&] {
        transferencias(*this, QStringLiteral("TransferenciaConcedida"), kSelecaoConcedida, QStringLiteral("ENT_TRANSF"),
                       QStringLiteral("ENT_BENEF"));
    });
}

// --- File 42 ---------------------------------------------------------------

void TdmGeraArquivoTxt::RelacionamentoFonteRecurso(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    // Writes one record per application link, checking each link's court source code and its name
    // along the way.
    runGenerator([&] {
        // January sends every link (the run stamped them all); other months
        // the links whose sending date falls in the month.
        if (DtIni.month() == 1)
            FILTRA_DATA.clear();
        else
            FILTRA_DATA = QStringLiteral(" WHERE (V.DT_INSERIR >= ") + sDtIni + QStringLiteral(" AND V.DT_INSERIR<= ") +
                          sDtFim + u')';
        // FILTRA_DATA is a member of the module, so the filter built above stays set after this
        // generator. When it is empty the query reads the whole VINCODIGO table.
        const QString sql =
            QStringLiteral(
                "SELECT (V.VINGRUPO||V.VINCODIGO) AS CODIGO, V.VINCODIGONOME, V.VINCODIGO_TCE FROM VINCODIGO V ") +
            FILTRA_DATA + QStringLiteral(" ORDER BY 1");
        // The court's valid source codes, trimmed. If the code table is absent or not open, the
        // set stays empty, and the check below then reports every link as invalid.
        QSet<QString> fontes;
        if (cdsXML_FONTE && cdsXML_FONTE->active()) {
            // The column index is looked up once, and then each of the viewCount rows is read by
            // position.
            const int codigo = cdsXML_FONTE->fieldByName(QStringLiteral("CODIGO")).index();
            for (int i = 0; i < cdsXML_FONTE->viewCount(); ++i)
                fontes.insert(cdsXML_FONTE->valueAt(i, codigo).toString().trimmed());
        }
        const QString tipo = QStringLiteral("RELACIONAMENTO DAS FONTES DE RECURSO");
        // A month without links to send is a file without data like any
        // other: it does not by itself make the run count as having exported.
        writeCourtFile(*this, QStringLiteral("RelacionamentoFonteRecurso"), sql, [&](ClientDataSet& ds) {
            const QString fonte = fieldText(ds, "VINCODIGO_TCE");
            const QString nome = LimpaTexto(fieldText(ds, "VINCODIGONOME"));
            // Codes are compared trimmed on both sides, so " 101" in the database matches "101" in
            // the table. A failing row is still written: the error goes to the grid, and
            // STATUS_TXT "0" later gives the file the error picture in the status list.
            if (SoNumeros(fonte).trimmed().isEmpty() || !fontes.contains(fonte.trimmed())) {
                GravaErro(cdsXML_Erros, 42, tipo, QStringLiteral("RELACIONAMENTO: ") + ValorOuVazio(fonte),
                          QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDO OU INVÁLIDO"),
                          QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                         "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
                STATUS_TXT = QStringLiteral("0");
            }
            // The name is measured after LimpaTexto. "ABC" has 3 characters and is reported. The
            // 80-character upper bound is not tested here; it is only the width given to
            // CampoTexto below.
            if (nome.size() < 5) {
                GravaErro(cdsXML_Erros, 42, tipo, QStringLiteral("DESCRIÇÃO: ") + ValorOuVazio(nome),
                          QStringLiteral("NOME DADO AO VINCULO É MUITO CURTO, DEVE TER DE 5 A 80 CARACTERES"),
                          QStringLiteral("INFORME NO MÓDULO CONTAS NO MENU \"CADASTROS AUXILIARES\"> \"6- "
                                         "VINCULOS(CÓDIGO DE APLICAÇÃO)\""));
                STATUS_TXT = QStringLiteral("0");
            }
            // Link code at width 6, name at width 80 and court source at width 3. A row that
            // failed either check above is written with the same three fields.
            return QStringList{
                CampoTexto(6, CampoNumerico(fieldText(ds, "CODIGO"), 6)),
                CampoTexto(80, nome),
                CampoTexto(3, fonte),
            };
        });
    });
}

// --- Files 51 and 52 -------------------------------------------------------

namespace {

// Each amount goes through coalesce to 0 and is cast to numeric(14,2), so a null column still
// reaches valor as a number. The text ends in "a.MES = ", which contribuicao completes with the
// :MES parameter.
const QString kSelecaoPatronal = QStringLiteral(
    " SELECT    a.TPREGIME, a.DESCREGIME, a.TPFOLHA, a.DESCFOLHA,    cast(coalesce(a.VLBASECALC, 0) as numeric(14,2)) "
    "as VLBASECALC,    cast(coalesce(a.VLREMUN, 0) as numeric(14,2)) as VLREMUN,    cast(coalesce(a.VLDEVIDO, 0) as "
    "numeric(14,2)) as VLDEVIDO,    cast(coalesce(a.VLCONTAB, 0) as numeric(14,2)) as VLCONTAB,    "
    "cast(coalesce(a.VLBENEFICIO, 0) as numeric(14,2)) as VLBENEFICIO,    cast(coalesce(a.VLRECOLHIDO, 0) as "
    "numeric(14,2)) as VLRECOLHIDO,    cast(coalesce(a.VLRECOLHIDO_MULTAS, 0) as numeric(14,2)) as VLRECOLHIDO_MULTAS "
    " FROM MAROVIA_CPP a  WHERE a.MES = ");

// The same shape as the employer selection, with five amounts in place of seven.
const QString kSelecaoSegurado = QStringLiteral(
    " SELECT    a.TPREGIME, a.DESCREGIME, a.TPFOLHA, a.DESCFOLHA,    cast(coalesce(a.VLBASECALC, 0) as numeric(14,2)) "
    "as VLBASECALC,    cast(coalesce(a.VLRETIDO, 0) as numeric(14,2)) as VLRETIDO,    cast(coalesce(a.VLCONTAB, 0) as "
    "numeric(14,2)) as VLCONTAB,    cast(coalesce(a.VLRECOPRIN, 0) as numeric(14,2)) as VLRECOPRIN,    "
    "cast(coalesce(a.VLRECOMTJUROS, 0) as numeric(14,2)) as VLRECOMTJUROS  FROM MAROVIA_CPS a  WHERE a.MES = ");

// The month's rows of a pension table: regime and payroll type (their first
// character, "0" when empty), then the amounts in the selection's order.
void contribuicao(TdmGeraArquivoTxt& m, const QString& assunto, const QString& selecao, const QStringList& valores) {
    // The company filter is copied before replace, so the module's FILTRO_EMPRESA is left as it
    // was. The copy is rewritten from TABEMPRESA.EMPRESA to a.EMPRESA because this query reads
    // only the pension table under alias a.
    const QString sql =
        selecao + QStringLiteral(":MES ") +
        QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA.EMPRESA"), QStringLiteral("a.EMPRESA")) +
        QStringLiteral(" ORDER BY a.TPREGIME, a.TPFOLHA");
    const auto registro = [&](ClientDataSet& ds) {
        QStringList campos{CampoTexto(1, ZerosDireita(fieldText(ds, "TPREGIME"), 1)),
                           CampoTexto(1, ZerosDireita(fieldText(ds, "TPFOLHA"), 1))};
        // The amounts follow the caller's list order, which matches the selection's column order.
        for (const QString& v : valores) campos << valor(ds, v);
        return campos;
    };
    // The month is bound from vMES, the value that defineMes set from the month picker.
    writeCourtFile(m, assunto, sql, registro, {.params = {{QStringLiteral("MES"), m.vMES}}});
}

}  // namespace

void TdmGeraArquivoTxt::ContribuicaoPrevidenciariaPatronal(TEvGauge*) {
    runGenerator([&] {
        // Seven amounts, in the order of kSelecaoPatronal's columns.
        contribuicao(*this, QStringLiteral("ContribuicaoPrevidenciariaPatronal"), kSelecaoPatronal,
                     {QStringLiteral("VLBASECALC"), QStringLiteral("VLREMUN"), QStringLiteral("VLDEVIDO"),
                      QStringLiteral("VLCONTAB"), QStringLiteral("VLBENEFICIO"), QStringLiteral("VLRECOLHIDO"),
                      QStringLiteral("VLRECOLHIDO_MULTAS")});
    });
}

void TdmGeraArquivoTxt::ContribuicaoPrevidenciariaSegurado(TEvGauge*) {
    runGenerator([&] {
        // Five amounts, in the order of kSelecaoSegurado's columns.
        contribuicao(*this, QStringLiteral("ContribuicaoPrevidenciariaSegurado"), kSelecaoSegurado,
                     {QStringLiteral("VLBASECALC"), QStringLiteral("VLRETIDO"), QStringLiteral("VLCONTAB"),
                      QStringLiteral("VLRECOPRIN"), QStringLiteral("VLRECOMTJUROS")});
    });
}
