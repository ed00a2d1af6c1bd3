// Generators of the revenue and extra-budget files: the month's budget
// revenue with its deductions, the extra-budget receipts and payments.

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ini/IniFile.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

using marovia::dataset::ClientDataSet;
using marovia::db::Decimal;
using namespace funcoes_tce;
using namespace generators;

namespace {

// Writes three monthly court files from SQL statements over the run's date bracket sDtIni to
// sDtFim and its entity filter; each statement goes to writeCourtFile inside runGenerator with a
// callback that turns the current row into fixed-width fields. The budget revenue file joins the
// month's revenue with its deductions, and the extra-budget receipts and payments files sum the
// extra fichas marked for export per court code and entity. The sign of a sum picks the record
// type. The payments file also checks each court code against a table file from the TD folder,
// logging failures to cdsXML_Erros and setting STATUS_TXT to "0".
const QString kTabelaDespesaExtra = QStringLiteral("MAROVIA_DESPESAEXT_2015.XML");

// Strictly greater than zero: a sum of exactly zero is not positive, so wherever this picks the
// type a zero gets "2".
bool positivo(const Decimal& valor) {
    return Decimal(0, 0) < valor;
}

}  // namespace

void TdmGeraArquivoTxt::ReceitaOrcamentaria(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // The same filter on alias E goes into both halves of the union, since each half joins
        // TABEMPRESA as E.
        const QString filtro = entityFilter(*this, QStringLiteral("E"));
        // The first half takes the month's movement per A.N7 code for non-extra fichas, leaving
        // out fichas whose code begins 9510 and rows with no movement or no code. The second half
        // takes the month's entries on deduction fichas whose reference code begins 9510 and sends
        // them under the deduction's code with its first character replaced by '9'. UNION, not
        // UNION ALL, so a row that comes out identical from both halves is sent once.
        const QString sql =
            QStringLiteral(
                "SELECT   A.N7 AS CODRE,   E.CODAUDESP, (R.VINGRUPO||R.VINCODIGO) AS VINCODIGO_TCE, "
                "SUM(A.MES) AS VAREC FROM RECEITA_NIVEL(") +
            sDtIni + QStringLiteral(",") + sDtFim + QStringLiteral(") A ") +
            QStringLiteral("   INNER JOIN RECDIS R ON R.FICHA = A.FICHA ") +
            QStringLiteral("   INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA ") +
            QStringLiteral("   INNER JOIN VINCODIGO V  ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = R.VINCODIGO ") +
            QStringLiteral(" WHERE ") + QStringLiteral("     (R.EXTRA = 'N') ") + QStringLiteral(" AND (A.MES <> 0) ") +
            QStringLiteral(" AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510') ") +
            QStringLiteral(" AND (NOT A.N7 IS NULL) ") + filtro +
            QStringLiteral("GROUP BY A.N7, E.CODAUDESP, (R.VINGRUPO||R.VINCODIGO) ") + QStringLiteral("UNION ") +
            QStringLiteral(
                "SELECT CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)) AS CODRE, E.CODAUDESP, "
                "(R.VINGRUPO||R.VINCODIGO) AS VINCODIGO_TCE, SUM(A.VAREC) AS VAREC ") +
            QStringLiteral("FROM RECEIT A ") +
            QStringLiteral("   INNER JOIN RECORC_DEDUCOES D ON D.FICHA = A.FICHADEDUZ ") +
            QStringLiteral("   INNER JOIN RECDIS R ON R.FICHA  = D.FICHA ") +
            QStringLiteral("   INNER JOIN RECTAB T ON T.CODRE  = D.CODRE ") +
            QStringLiteral("   INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA ") +
            QStringLiteral("   INNER JOIN VINCODIGO V  ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = R.VINCODIGO ") +
            QStringLiteral("WHERE ") + QStringLiteral("    (R.EXTRA = 'N') ") +
            QStringLiteral("AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') ") +
            QStringLiteral("AND (T.VALIDO = 'S') ") + QStringLiteral("AND (A.DTLAN >= ") + sDtIni +
            QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(") ") + filtro +
            QStringLiteral(
                "GROUP BY CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)), E.CODAUDESP, "
                "(R.VINGRUPO||R.VINCODIGO)");
        writeCourtFile(*this, QStringLiteral("ReceitaOrcamentaria"), sql, [&](ClientDataSet& ds) {
            const QString codre = fieldText(ds, QStringLiteral("CODRE"));
            const Decimal varec = ds.fieldByName(QStringLiteral("VAREC")).asDecimal();
            // Deductions (codes from "95" and "97") are always sent as entries.
            QString tipo = positivo(varec) ? QStringLiteral("1") : QStringLiteral("2");
            // E.g. a sum of -80.00 on a code beginning 95 is sent as type "1", while the same sum
            // on a code beginning 11 is type "2"; amountField gets the sum as it is either way.
            if (codre.left(2) == u"97" || codre.left(2) == u"95") tipo = QStringLiteral("1");
            // Only the code's digits are kept and passed to ZerosDireita for 11 places before
            // CampoTexto fixes the width.
            return QStringList{
                CampoTexto(11, ZerosDireita(SoNumeros(codre), 11)),
                CampoTexto(1, tipo),
                amountField(varec),
                CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("CODAUDESP")), 6)),
                CampoTexto(6, fieldText(ds, QStringLiteral("VINCODIGO_TCE"))),
            };
        });
    });
}

void TdmGeraArquivoTxt::ReceitaExtra(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // The receipts of each extra ficha by the ficha's index; the date as
        // an expression (+0), so the month's range of the date index is not
        // read again for every ficha.
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT    B.COD_TCE,      E.CODAUDESP,    SUM(A.VAREC) AS VAREC  FROM RECEIT A    "
                "INNER JOIN RECDIS B     ON B.FICHA = A.FICHA    INNER JOIN TABEMPRESA E ON E.EMPRESA = "
                "B.EMPRESA    INNER JOIN EXTRA X      ON X.EXTRA = B.FICHA_EXTRA AND X.EMPRESA = B.EMPRESA  "
                "WHERE      (B.EXTRA = 'S')  AND (B.EXP_TCE = 'S')  AND (A.DTLAN+0 >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN+0 <= ") + sDtFim + QStringLiteral(") ") +
            entityFilter(*this, QStringLiteral("B")) + QStringLiteral(" GROUP BY 1,2 ") +
            QStringLiteral(" HAVING SUM(A.VAREC) <> 0");
        // HAVING drops code and entity pairs whose receipts net to zero, so the type here is
        // chosen by a nonzero sign.
        writeCourtFile(*this, QStringLiteral("ReceitaExtra"), sql, [&](ClientDataSet& ds) {
            const Decimal varec = ds.fieldByName(QStringLiteral("VAREC")).asDecimal();
            // The type carries the sign, so the amount is sent without it, rounded to two places
            // first: a sum of -150.00 gives type "2" and amount 150.00.
            Decimal absoluto = Arredonda(2, varec);
            // Negating rebuilds the decimal from the negated units at the same scale.
            if (absoluto < Decimal(0, 0)) absoluto = Decimal(-absoluto.units(), absoluto.scale());
            return QStringList{
                CampoTexto(1, positivo(varec) ? QStringLiteral("1") : QStringLiteral("2")),
                amountField(absoluto),
                CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("CODAUDESP")), 6)),
                CampoTexto(8, CampoNumerico(fieldText(ds, QStringLiteral("COD_TCE")), 8)),
            };
        });
    });
}

void TdmGeraArquivoTxt::DespesaExtra(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // The court's table stays on the module between runs: a later run
        // without the file checks against the table it loaded before.
        auto* tabela = findChild<ClientDataSet*>(QStringLiteral("cdsXML_DESDIS"), Qt::FindDirectChildrenOnly);
        // The file name is matched whatever its case; an empty result means no file there, and
        // then the table is neither created nor changed.
        const QString arquivoTabela =
            marovia::ini::findFileCaseInsensitive(CaminhoPasta(QStringLiteral("TD")), kTabelaDespesaExtra);
        if (!arquivoTabela.isEmpty()) {
            // Created as a direct child under the name findChild searches for, so the next run
            // finds it.
            if (!tabela) tabela = new ClientDataSet(QStringLiteral("cdsXML_DESDIS"), this);
            // Closed first, as the table may still be open from an earlier run.
            tabela->close();
            tabela->loadFromFile(arquivoTabela);
            // Indexed on CODIGO, the field the locate below searches.
            tabela->setIndexFieldNames(QStringLiteral("CODIGO"));
            tabela->first();
        }
        // True when a file was loaded now or an earlier run left the table active; false when no
        // file was ever found.
        const bool tabelaCarregada = tabela && tabela->active();

        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT     B.COD_TCE,     E.CODAUDESP,     SUM(A.VAPAG) AS VAPAG  FROM VIEWVAPAG A  "
                "INNER JOIN DESDIS B     ON B.FICHA = A.FICHA  INNER JOIN TABEMPRESA E ON E.EMPRESA = "
                "B.EMPRESA  INNER JOIN EXTRA X      ON X.EXTRA = B.FICHA_EXTRA AND X.EMPRESA = B.EMPRESA  "
                "WHERE      (B.EXTRA = 'S')  AND (B.EXP_TCE = 'S')  AND (A.DTPAG >= ") +
            sDtIni + QStringLiteral(" AND A.DTPAG <= ") + sDtFim + QStringLiteral(") ") +
            entityFilter(*this, QStringLiteral("B")) + QStringLiteral(" GROUP BY 1,2 ") +
            QStringLiteral(" HAVING SUM(A.VAPAG) <> 0");
        writeCourtFile(*this, QStringLiteral("DespesaExtra"), sql, [&](ClientDataSet& ds) {
            const QString codTce = fieldText(ds, QStringLiteral("COD_TCE"));
            // The check runs per row, so without the table every row logs the same error, and a
            // month with no rows logs none.
            if (!tabelaCarregada) {
                // Without the court's table no code can be checked; the file
                // is written and the list says why it cannot be trusted.
                GravaErro(cdsXML_Erros, 24, QStringLiteral("DESPESA EXTRA"), kTabelaDespesaExtra,
                          QStringLiteral("TABELA DE CÓDIGOS TCE DAS DESPESAS EXTRA NÃO ENCONTRADA"),
                          QStringLiteral("FAÇA O DOWNLOAD DO MÓDULO ARQUIVOS AUXILIARES (TABDEF) E INSTALE A "
                                         "ATUALIZAÇÃO"));
                STATUS_TXT = QStringLiteral("0");
            } else if (!tabela->locate(QStringLiteral("CODIGO"), SoNumeros(codTce))) {
                // The code is looked up by its digits only, while the record sends it as read from
                // COD_TCE.
                GravaErro(cdsXML_Erros, 24, QStringLiteral("DESPESA EXTRA"), QStringLiteral("CÓDIGO TCE: ") + codTce,
                          QStringLiteral("CÓDIGO TCE INVÁLIDO"),
                          QStringLiteral("INFORME NO MODULO [MAROVIA] MENU \"Relacionamentos SAGRES\" > "
                                         "\"Relacionamento das Despesas Extra\", ALTERE E CORRIJA O CÓDIGO TCE"));
                STATUS_TXT = QStringLiteral("0");
            }
            // Each row is written whether or not a check failed; the sum goes to amountField with
            // its sign, which also picks the type.
            const Decimal vapag = ds.fieldByName(QStringLiteral("VAPAG")).asDecimal();
            return QStringList{
                CampoTexto(1, positivo(vapag) ? QStringLiteral("1") : QStringLiteral("2")),
                amountField(vapag),
                CampoTexto(6, CampoNumerico(fieldText(ds, QStringLiteral("CODAUDESP")), 6)),
                CampoTexto(8, codTce),
            };
        });
    });
}
