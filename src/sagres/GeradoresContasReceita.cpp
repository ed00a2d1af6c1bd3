// Generators of the account, revenue and budget-update files: the court's
// chart of accounts (called by no run), the bank accounts, the revenue codes
// related to the court's, the revenue estimates, the budget updates and the
// decrees behind them.

#include "app/BaseDados.h"
#include "app/f_Aguarde.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ui/MessageService.h"
#include "sagres/BudgetDerivations.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QCoreApplication>

#include <memory>

using namespace funcoes_tce;
using namespace generators;
using marovia::dataset::ClientDataSet;

namespace {

// Each chart account is read with its kind already mapped in SQL: D/C becomes nature "0"/"1"
// (anything else "2"), type "A" becomes bookkeeping "S", group O/C/P becomes system "1"/"4"/"3"
// (any other group also "3"), and the specific code is the second character of ESPECIFIC, or "99"
// when it is null or has no second character. Ordering by the account code keeps each parent ahead
// of its children.
const char* const kSqlElencoContas =
    "SELECT   CONPLA_TCE.BALCO,   CONPLA_TCE.TITCO,   CASE CONPLA_TCE.D_C     WHEN 'D' THEN '0'     WHEN 'C' THEN '1' "
    "    ELSE '2'   END \"NATUREZA\",   CASE     WHEN CONPLA_TCE.TIPO = 'A' THEN 'S'     ELSE 'N'   END AS "
    "\"ESCRITURACAO\",   CONPLA_TCE.FUNCAO,   CASE     WHEN CONPLA_TCE.GRUPO = 'O' THEN '1'     WHEN CONPLA_TCE.GRUPO "
    "= 'C' THEN '4'     WHEN CONPLA_TCE.GRUPO = 'P' THEN '3'   ELSE '3'   END AS \"SISTEMA\",   CASE    WHEN "
    "SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 2 FOR 1) = '' THEN '99'    WHEN CONPLA_TCE.ESPECIFIC IS NULL THEN '99'    "
    "ELSE SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 2 FOR 1)   END AS ESPECIFIC FROM CONPLA_TCE ORDER BY 1";

// This query has no WHERE of its own: CadastroContas appends FILTRA_DATA, which opens the WHERE,
// and only then the entity filter, so that order must be kept.
const char* const kSqlCadastroContas =
    "SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR,  DESCON.BALCO_TCE, DESCON.EMPRESA, "
    "DESCON.CONTAC, DESCON.CLASSPI,  TABEMPRESA.CODAUDESP FROM DESCON INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = "
    "DESCON.EMPRESA ";

// %1: the codes whose detail the court does not take, as quoted literals.
const char* const kSqlRelacionamentoReceita =
    "SELECT   R.CODRE,   R.NOMRE,   case when substring(r.codre_origem from 1 for 9) in (%1) and "
    "(SUBSTRING(R.CODRE_ORIGEM FROM 11 FOR 1) <> '0') then SUBSTRING(R.CODRE_ORIGEM FROM 1 FOR 9)||'.0' when "
    "substring(r.codre_origem from 1 for 9) in (%1) and (r.tipo = 'S' and SUBSTRING(R.CODRE_ORIGEM FROM 11 FOR 1) = "
    "'0') then SUBSTRING(R.CODRE_ORIGEM FROM 1 FOR 9)||'.0' else SUBSTRING(R.CODRE_ORIGEM FROM 1 FOR 11) end AS "
    "CODRE_ORIGEM  FROM RECTAB R WHERE R.VALIDO = 'S' AND NOT R.CODRE LIKE '9%'  AND SUBSTRING(R.CODRE FROM 13 FOR "
    "2) = '00'   AND R.CODRE NOT LIKE '2418.05.1.1%'  UNION SELECT DISTINCT    9||SUBSTRING(D.CODRE from 2 for "
    "11)||00 AS \"N6\",    T.NOMRE,    D.COD_TCE AS CODRE_ORIGEM FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON "
    "R.FICHA  = D.FICHA INNER JOIN RECTAB T ON T.CODRE  = D.CODRE WHERE     (R.EXTRA = 'N') AND "
    "(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S') ORDER BY 1 ";

// %1, %2: first and last day of the month; %3: the entity filter.
const char* const kSqlPrevisaoReceita =
    "SELECT DISTINCT  CASE WHEN (SUBSTRING(COALESCE(A.N7,'') FROM 1 FOR 13) = '2418.05.1.1.0') THEN '2418.05.1.0.0' "
    "  ELSE SUBSTRING(COALESCE(A.N7,'') FROM 1 FOR 13) END AS CODRE,  E.CODAUDESP, SUM(COALESCE(A.ORCADA_INICIAL, "
    "0)) AS TOTOR FROM RECEITA_NIVEL("
    "%1"
    ","
    "%2"
    ") A "
    "   INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
    "   INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
    "WHERE "
    "     (COALESCE(A.N7,'') <> '') "
    "%3"
    " AND (COALESCE(A.ORCADA_INICIAL, 0) <> 0) "
    " AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510') "
    "GROUP BY 1,2 ";

// January also sends the deduction estimates. %1: the entity filter.
const char* const kSqlPrevisaoDeducoes =
    "UNION "
    "SELECT CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)) AS CODRE,  E.CODAUDESP, SUM(COALESCE(D.VALOR, "
    "0)) AS TOTOR "
    "FROM  RECORC_DEDUCOES D "
    "   INNER JOIN RECDIS R ON R.FICHA  = D.FICHA "
    "   INNER JOIN RECTAB T ON T.CODRE  = D.CODRE "
    "   INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
    "WHERE "
    "    (R.EXTRA = 'N') "
    "AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') "
    "AND (T.VALIDO = 'S') "
    "%1"
    "GROUP BY CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)), E.CODAUDESP";

// %1, %2: first and last day of the month; %3: the entity filter.
const char* const kSqlAtualizacaoOrcamentaria =
    "SELECT DISTINCT   C.CODLO AS UNIDADE,   C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, B.DECRETO, '1' "
    "AS TIPO_DECRETO,   B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, (C.VINGRUPO||C.VINCODIGO) AS "
    "VINCODIGO_TCE,   CASE     WHEN A.TIPO = '1' THEN '1'     WHEN A.TIPO = '2' THEN '2'     WHEN TRIM(LEADING '0' "
    "FROM TRIM(A.TIPO)) IN ('3','4') "
    "THEN '9'   END AS \"TIPO_ACAO\",   SUM(COALESCE(B.VALOR,0)) AS VALOR, SUM(COALESCE(C.DOTAC,0)) AS DOTAC FROM "
    "DESDIS C  INNER JOIN DESALD B ON B.FICHA = C.FICHA  INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO  INNER JOIN "
    "TABPROJATIV A ON A.PROJATIV = C.PROJATIV  INNER JOIN VINCODIGO V   ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = "
    "C.VINCODIGO WHERE     (B.DTLAN >= "
    "%1"
    " AND B.DTLAN <= "
    "%2"
    ") "
    "%3"
    "GROUP BY "
    " C.CODLO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, "
    " B.DECRETO, B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, "
    " (C.VINGRUPO||C.VINCODIGO), A.TIPO "
    "HAVING (SUM(B.VALOR) <> 0)";

// %1, %2: first and last day of the month.
const char* const kSqlNormaAtualizacao =
    "SELECT DECRETO, '1' AS TIPO_DECRETO, COALESCE(LEI, (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC)) AS \"LEI\", DTLAN "
    "FROM CADDECRETO WHERE (DTLAN >= "
    "%1"
    " AND DTLAN <= "
    "%2"
    ")";

}  // namespace

// --- File 6 -------------------------------------------------------------

void TdmGeraArquivoTxt::ElencoContas(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // When the chart check is off, nothing is read: an empty file with status "3" is written
        // instead.
        if (!camposValidacao.CheckElencoAtivado) {
            writeEmptyFile(*this, QStringLiteral("ElencoContas"), QStringLiteral("3"));
            return;
        }
        // Status "1" means records are expected; it changes to "3" below when the query returns no
        // accounts.
        STATUS_TXT = QStringLiteral("1");
        // The writer is opened before the query so that both the empty path and the full path
        // finish with the same commit.
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("ElencoContas")));
        {
            // The chart is long: the wait form stays up while it is read.
            auto aguarde = std::make_unique<TFrmAguarde>();
            // show, repaint and processEvents let the wait form appear before openOn blocks; the
            // enclosing block destroys the form as soon as the query returns, before the records
            // loop.
            aguarde->show();
            aguarde->repaint();
            QCoreApplication::processEvents();
            openOn(*cdsAux, QString::fromUtf8(kSqlElencoContas));
        }
        // An empty chart still produces a committed file with no records, marked "3", and
        // ARQUIVOEXPORTAR is left untouched.
        if (cdsAux->eof()) {
            STATUS_TXT = QStringLiteral("3");
            arquivo.commit();
            return;
        }
        // Set only when at least one account was read, whether or not any of them is later
        // skipped.
        ARQUIVOEXPORTAR = true;
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
            const QString balco = fieldText(*cdsAux, "BALCO");
            QStringList campos;
            try {
                // The code is cleaned and reduced to digits before it is used for the level, the
                // padded 20-digit account, the first eight digits and the accounting type, so all
                // of those fields come from the same string.
                const QString conta = SoNumeros(RemoveQuebraLinha(LimpaTexto(balco)));
                const BudgetDerivations::AccountLevel nivel = BudgetDerivations::accountLevel(conta);
                // An account whose zeros fit no level cannot be placed in the
                // chart's tree: it is reported and left out.
                bool ok = false;
                // Only the level's text is checked here; the parent code in nivel.superior is used
                // as it comes.
                nivel.nivel.toInt(&ok);
                if (!ok)
                    throw marovia::ConvertError(u'\'' + nivel.nivel + QStringLiteral("' is not a valid integer value"));
                // FUNCAO is cut to 200 characters, and a blank value becomes a fixed text. The
                // same description fills both the 120-wide and the 200-wide fields.
                QString descricao = LimpaTexto(RemoveQuebraLinha(fieldText(*cdsAux, "FUNCAO"))).left(200);
                if (descricao.isEmpty()) descricao = QStringLiteral("SEM DESCRIÇÃO INFORMADA");
                descricao = RemoveQuebraLinha(LimpaTexto(descricao));
                // Field order and widths are fixed by the layout: the 4-wide Mexer value, the
                // account right-padded with zeros to 20, its title, its first 8 digits, and so on
                // down to the parent account padded to 20 and the 2-digit level.
                campos = {CampoTexto(4, Mexer),
                          CampoTexto(20, ZerosDireita(conta, 20)),
                          CampoTexto(80, RemoveQuebraLinha(LimpaTexto(fieldText(*cdsAux, "TITCO")))),
                          CampoTexto(8, conta.left(8)),
                          CampoTexto(120, descricao),
                          CampoTexto(1, fieldText(*cdsAux, "NATUREZA")),
                          CampoTexto(200, descricao),
                          CampoTexto(1, fieldText(*cdsAux, "ESCRITURACAO")),
                          CampoTexto(1, fieldText(*cdsAux, "SISTEMA")),
                          CampoTexto(1, TipoContabil(conta)),
                          CampoTexto(20, ZerosDireita(nivel.superior, 20)),
                          CampoTexto(2, CampoNumerico(nivel.nivel, 2)),
                          CampoTexto(2, CampoNumerico(fieldText(*cdsAux, "ESPECIFIC"), 2))};
            } catch (const marovia::Error& e) {
                // The message shows the raw BALCO, because the cleaned code may be what failed.
                // continue skips writeRecord, so no partial record reaches the file.
                marovia::ui::showMessage(QStringLiteral("Erro na Conta: ") + balco + u'\r' + e.message());
                continue;
            }
            // Every record ends with the same six-character zeros field.
            arquivo.writeRecord(campos, CampoTexto(6, zeros));
        }
        // The dataset is closed before the commit; the same order is used in
        // RelacionamentoReceitaOrcamentaria.
        cdsAux->close();
        arquivo.commit();
    });
}

// --- File 7 -------------------------------------------------------------

void TdmGeraArquivoTxt::CadastroContas(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // Every month, January included: the January run has stamped every
        // account with the first of January before the files are written.
        FILTRA_DATA = QStringLiteral(" WHERE DESCON.BALCO_TCE NOT LIKE '111110100%' AND (DESCON.DT_INSERIR >= ") +
                      sDtIni + QStringLiteral(" AND DESCON.DT_INSERIR<= ") + sDtFim + u')';
        const QString sql =
            QString::fromUtf8(kSqlCadastroContas) + FILTRA_DATA + entityFilter(*this, QStringLiteral("DESCON"));
        const QString tipo = QStringLiteral("CADASTRO DE CONTA BANCARIA");
        const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO");
        const auto registro = [&](ClientDataSet& ds) {
            const QString conta = fieldText(ds, "CONTA");
            const QString banco = fieldText(ds, "BANCO");
            const QString agencia = fieldText(ds, "AGENCIA");
            const QString titulo = fieldText(ds, "RECUR");
            const QString classe = fieldText(ds, "CLASSPI");
            // Both the 12-digit account field and the length check below use the number with its
            // check digit, not the raw CONTA.
            const QString contaComDigito = CodigoComDigito(conta);
            // This is the key under which every error of this account is filed.
            const QString id = ValorOuVazio(conta);
            // An error marks the run "0", but the record is still returned and written.
            const auto erro = [&](const QString& chave, const QString& mensagem) {
                GravaErro(lista, 7, tipo, chave, mensagem, solucao);
                STATUS_TXT = QStringLiteral("0");
            };
            // Only a bank made entirely of zeros is reported. For example, "00-0" gives the digits
            // "000", whose value is 0, so it is reported. An empty bank, or one with no digits,
            // gives an empty string and passes this check.
            const QString digitosBanco = SoNumeros(banco);
            if (!digitosBanco.isEmpty() && digitosBanco.toLongLong() == 0 &&
                fieldText(ds, "BALCO_TCE").left(9) != QStringLiteral("111110100"))
                erro(id, QStringLiteral("NUMERO DO BANCO INVALIDO"));
            // The short-number error adds the entity to its key, because the same short number can
            // occur in several entities.
            if (contaComDigito.size() < 3)
                erro(id + QStringLiteral(" ENTIDADE = ") + fieldText(ds, "EMPRESA"),
                     QStringLiteral("NÚMERO DA CONTA INVALIDO ") + contaComDigito +
                         QStringLiteral("(MENOR QUE 3 CARACTERES), CONSIDERAR NÚMEROS!"));
            if (agencia.isEmpty()) erro(id, QStringLiteral("NUMERO DA AGENCIA INVALIDO"));
            if (titulo.isEmpty()) erro(id, QStringLiteral("TITULO DA CONTA INVALIDO"));
            if (titulo.size() < 5) erro(id, QStringLiteral("TITULO DA CONTA INVALIDO"));
            // A blank classification gets its own message; otherwise its integer value must lie
            // between 1 and 6, so 0 or 7 is reported as invalid.
            if (classe.isEmpty()) {
                erro(id, QStringLiteral("CLASSIF. PE NÃO INFORMADA"));
            } else {
                const int numero = ds.fieldByName(QStringLiteral("CLASSPI")).asInteger();
                if (numero < 1 || numero > 6) erro(id, QStringLiteral("CLASSIF. PE INVÁLIDA"));
            }
            // The account number is cut to its twelve characters like every
            // other field, so a long number cannot shift the fields after it.
            return QStringList{CampoTexto(12, CampoNumerico(contaComDigito, 12)),
                               CampoTexto(3, ZerosEsquerdaFixo(banco, 3)),
                               CampoTexto(6, ZerosEsquerdaFixo(CodigoSeisDigitos(agencia).trimmed(), 6)),
                               CampoTexto(60, LimpaTexto(titulo)),
                               CampoTexto(1, classe),
                               CampoTexto(6, CampoNumerico(fieldText(ds, "CODAUDESP"), 6))};
        };
        // Errors recorded by the lambda above do not stop the records after them.
        writeCourtFile(*this, QStringLiteral("CadastroContas"), sql, registro, {.recordEnd = CampoTexto(6, zeros)});
    });
}

// --- File 8 -------------------------------------------------------------

void TdmGeraArquivoTxt::RelacionamentoReceitaOrcamentaria(TEvGauge*, TEvGauge*) {
    // The check runs on the whole FILTRO_EMPRESA: one entity of type 2 in the run is enough to
    // empty the file.
    runGenerator([&] {
        // The chamber's revenue is the city hall's: a run that includes an
        // entity of type 2 sends no relationship.
        if (ExisteEntidadeTipo2(FILTRO_EMPRESA)) {
            writeEmptyFile(*this, QStringLiteral("RelacionamentoReceitaOrcamentaria"), QStringLiteral("3"));
            return;
        }
        // Status "1" is set only after the entity check, so the empty path keeps the "3" given to
        // writeEmptyFile.
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("RelacionamentoReceitaOrcamentaria")));
        QStringList literais;
        // Each summarized code is quoted and the codes are joined with commas; arg fills both %1
        // places in the query with this list. For example, codes A and B give 'A','B'.
        for (const QString& codigo : BudgetDerivations::summarizedRevenueCodes()) literais << u'\'' + codigo + u'\'';
        openOn(*cdsAux, QString::fromUtf8(kSqlRelacionamentoReceita).arg(literais.join(u',')));
        // As in ElencoContas, an empty result is still committed, marked "3".
        if (cdsAux->eof()) {
            STATUS_TXT = QStringLiteral("3");
            arquivo.commit();
            return;
        }
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
            const QString origem = fieldText(*cdsAux, "CODRE_ORIGEM");
            // A row is skipped when its origin code, reduced to digits, equals this fixed value;
            // any formatting of the code is ignored.
            if (SoNumeros(origem).trimmed() == QStringLiteral("73329900")) continue;
            QString nome = fieldText(*cdsAux, "NOMRE");
            // A name of four or fewer characters after cleaning gets seven dots appended before it
            // is cleaned and cut to 80 characters.
            if (LimpaTexto(nome).size() <= 4) nome += QStringLiteral(".......");
            // The revenue code is reduced to digits and right-padded with zeros to 11. The origin
            // is sent as digits only, at a width of 11.
            arquivo.writeRecord({CampoTexto(11, ZerosDireita(SoNumeros(fieldText(*cdsAux, "CODRE")), 11)),
                                 CampoTexto(80, LimpaTexto(nome)), CampoTexto(11, SoNumeros(origem))},
                                CampoTexto(6, zeros));
        }
        cdsAux->close();
        arquivo.commit();
    });
}

// --- File 11 ------------------------------------------------------------

void TdmGeraArquivoTxt::PrevisaoReceita(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // Unlike ElencoContas, the empty file is written here when the flag is set, with
        // writeEmptyFile's own default status.
        if (camposValidacao.CheckInicialAtivado) {
            writeEmptyFile(*this, QStringLiteral("PrevisaoReceita"));
            return;
        }
        // The same entity filter is put into the main query and into the January deductions, so
        // both branches cover the same entities.
        const QString filtro = entityFilter(*this, QStringLiteral("E"));
        QString sql = QString::fromUtf8(kSqlPrevisaoReceita).arg(sDtIni, sDtFim, filtro);
        // The main query ends with its GROUP BY and the deductions text begins with UNION, so
        // appending it makes one statement. Only a run that starts in January gets it.
        if (DtIni.month() == 1) sql += QString::fromUtf8(kSqlPrevisaoDeducoes).arg(filtro);
        const auto registro = [&](ClientDataSet& ds) {
            // TOTOR is the sum of the initial estimate for each code and entity. It goes through
            // amountField, and the entity's court code is padded to 6.
            return QStringList{CampoTexto(4, Mexer),
                               CampoTexto(11, ZerosDireita(SoNumeros(fieldText(ds, "CODRE")), 11)),
                               amountField(ds.fieldByName(QStringLiteral("TOTOR")).asDecimal()),
                               CampoTexto(6, CampoNumerico(fieldText(ds, "CODAUDESP"), 6))};
        };
        writeCourtFile(*this, QStringLiteral("PrevisaoReceita"), sql, registro, {.recordEnd = CampoTexto(6, zeros)});
    });
}

// --- File 12 ------------------------------------------------------------

void TdmGeraArquivoTxt::AtualizacaoOrcamentaria(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // The dates bound DESALD.DTLAN, so only the amounts entered in the month count. HAVING
        // drops any group whose amounts net to zero.
        const QString sql = QString::fromUtf8(kSqlAtualizacaoOrcamentaria)
                                .arg(sDtIni, sDtFim, entityFilter(*this, QStringLiteral("C")));
        const auto registro = [&](ClientDataSet& ds) {
            const QString unidade = fieldText(ds, "UNIDADE");
            const QString categoria = fieldText(ds, "CATEGORIA");
            const QString grupo = fieldText(ds, "GRUPO");
            const QString modalidade = fieldText(ds, "MODALIDADE");
            const QString elementoLido = fieldText(ds, "ELEMENTO");
            const auto valor = ds.fieldByName(QStringLiteral("VALOR")).asDecimal();
            // Each update is classified on its own: a row that no rule fits is
            // sent with kind "00", never with the kind of the row before it.
            const QString tipoAtualizacao = BudgetDerivations::updateKind(
                ds.fieldByName(QStringLiteral("DOTAC")).asDecimal(), fieldText(ds, "IE"), valor);
            bool conhecido = true;
            // conhecido turns false when the element read is not found in cdsElemXML. The error is
            // then filed under file 5 with the unit's full classification as its key, and the
            // record is still written with the element that was returned.
            const QString elemento = BudgetDerivations::expenseElement(*cdsElemXML, elementoLido, &conhecido);
            if (!conhecido) {
                GravaErro(lista, 5, QStringLiteral("DOTAÇÃO"),
                          QStringLiteral("CATEC: ") + categoria + u'.' + grupo + u'.' + modalidade + u'.' +
                              elementoLido + QStringLiteral("  - UNIDADE: ") + unidade,
                          QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
                          QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS"));
                STATUS_TXT = QStringLiteral("0");
            }
            // Decrees go through numberWithYear with Mexer. Between the resource code and the
            // decree type there is a six-character zeros field that no column fills.
            return QStringList{CampoTexto(4, Mexer),
                               CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                               CampoTexto(2, CampoNumerico(fieldText(ds, "FUNCAO"), 2)),
                               CampoTexto(3, CampoNumerico(fieldText(ds, "SUBFUNCAO"), 3)),
                               CampoTexto(4, CampoNumerico(fieldText(ds, "PROGRAMA"), 4)),
                               CampoTexto(6, CampoNumerico(fieldText(ds, "PROJATIV"), 6)),
                               CampoTexto(1, CampoNumerico(fieldText(ds, "TIPO_ACAO"), 1)),
                               CampoTexto(6, CampoNumerico(fieldText(ds, "VINCODIGO_TCE"), 6)),
                               CampoTexto(6, zeros),
                               CampoTexto(1, CampoNumerico(fieldText(ds, "TIPO_DECRETO"), 1)),
                               BudgetDerivations::numberWithYear(fieldText(ds, "DECRETO"), Mexer),
                               CampoTexto(2, CampoNumerico(tipoAtualizacao, 2)),
                               CampoTexto(1, CampoNumerico(categoria, 1)),
                               CampoTexto(1, CampoNumerico(grupo, 1)),
                               CampoTexto(2, CampoNumerico(modalidade, 2)),
                               CampoTexto(2, CampoNumerico(elemento, 2)),
                               amountField(valor)};
        };
        writeCourtFile(*this, QStringLiteral("AtualizacaoOrcamentaria"), sql, registro,
                       {.recordEnd = CampoTexto(6, zeros)});
    });
}

// --- File 13 ------------------------------------------------------------

void TdmGeraArquivoTxt::NormaAtualizacao(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // The SQL puts a missing LEI through COALESCE with the first law in PARAMORC, so the check
        // below fires only when both are absent or the value is empty.
        const QString sql = QString::fromUtf8(kSqlNormaAtualizacao).arg(sDtIni, sDtFim);
        writeCourtFile(
            *this, QStringLiteral("NormaAtualizacao"), sql,
            [&](ClientDataSet& ds) {
                const QString decreto = fieldText(ds, "DECRETO");
                const QString lei = fieldText(ds, "LEI");
                // A missing law is reported but does not drop the decree: its record is still
                // written, with an empty law number passed to numberWithYear.
                if (lei.isEmpty()) {
                    GravaErro(lista, 13, QStringLiteral("DECRETOS"), ValorOuVazio(decreto),
                              QStringLiteral("NUMERO DA LEI INVALIDO"),
                              QStringLiteral(
                                  "INFORME NO MODULO CONTAS MENU DESPESA, 6-MONUTENCAO DE DOTACAO, 1-SUPLEMENTACAO"));
                    STATUS_TXT = QStringLiteral("0");
                }
                // The decree and its law share the number-with-year format; DTLAN is written as
                // DDMMYYYY in eight characters.
                return QStringList{CampoTexto(4, Mexer), BudgetDerivations::numberWithYear(decreto, Mexer),
                                   BudgetDerivations::numberWithYear(lei, Mexer),
                                   CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DTLAN")).asDate())),
                                   CampoTexto(1, CampoNumerico(fieldText(ds, "TIPO_DECRETO"), 1))};
            },
            {.recordEnd = CampoTexto(6, zeros)});
    });
}
