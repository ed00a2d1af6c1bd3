// Generators of the budget and planning files: the budget laws, budget units,
// programmes, actions and initial allocations.

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/db/Query.h"
#include "sagres/BudgetDerivations.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

using namespace funcoes_tce;
using namespace generators;
using marovia::dataset::ClientDataSet;
using marovia::db::Query;

namespace {

const char* const kSqlOrcamento =
    "SELECT   P.LEI AS LEI_PPA,   P.DTAPROV AS DTVIGENCIA_PPA,   (SELECT C.LEI FROM PARAMORC C)  AS LEI_ORC,   "
    "(SELECT P.DTAPROV FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'PPA') AS DTVIGENCIA_LOA,   "
    "(SELECT P.LEI FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'LDO')  AS LEI_LDO,   "
    "(SELECT P.DTAPROV FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'LDO') AS DTVIGENCIA_LDO "
    "FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'PPA' ";

const char* const kSqlUnidadeAlocacoes =
    "SELECT DISTINCT    T.CODLO AS \"UNIDADE\",    CAST(SUBSTRING(COALESCE(T.NOME,'') FROM 1 FOR 60) AS "
    "VARCHAR(60)) AS \"NOME\",    CAST(COALESCE(E.CODAUDESP,'0') AS INTEGER) AS \"CODAUDESP\"  FROM TABUNIDADE T    "
    "INNER JOIN DESDIS D       ON D.CODLO   = T.CODLO    INNER JOIN TABEMPRESA E   ON E.EMPRESA = D.EMPRESA WHERE     "
    "(D.EXTRA = 'N') AND ((NOT T.CODLO IS NULL) AND (T.CODLO <> '')) ";

const char* const kSqlUnidadeRestos =
    "UNION "
    "SELECT DISTINCT "
    "   P.CODLO_ANT AS \"UNIDADE\", "
    "   CAST(SUBSTRING(COALESCE(T.NOME,'') FROM 1 FOR 60) AS VARCHAR(60)), "
    "   CAST(COALESCE(E.CODAUDESP,'0') AS INTEGER)"
    " FROM DESPES P "
    "   INNER JOIN TABUNIDADE T   ON T.CODLO = P.CODLO_ANT "
    "   LEFT JOIN DESDIS D        ON D.FICHA   = P.FICHA "
    "   LEFT JOIN TABEMPRESA E    ON E.EMPRESA = D.EMPRESA "
    "WHERE "
    "    (NOT E.EMPRESA IS NULL) "
    "AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '')) ";

// %1: the moment the month opens, as the run built it (sDtAbertura).
const char* const kSqlUnidadeAPagar =
    "UNION "
    "SELECT DISTINCT "
    "   P.CODLO_ANT AS \"UNIDADE\", "
    "   CAST(SUBSTRING(COALESCE(T.NOME,'') FROM 1 FOR 60) AS VARCHAR(60)), "
    "   CAST(COALESCE(E.CODAUDESP,'0') AS INTEGER) "
    " FROM CALCULA_APAGAR("
    "%1"
    ") C "
    "   INNER JOIN DESDIS D       ON D.FICHA = C.FICHA "
    "   INNER JOIN DESPES P       ON P.PKEMP = C.PKEMP "
    "   LEFT  JOIN TABUNIDADE T   ON T.CODLO = P.CODLO_ANT "
    "   LEFT  JOIN TABEMPRESA E   ON E.EMPRESA = D.EMPRESA "
    "WHERE "
    "    (D.BALCO LIKE '3211%') "
    "AND (C.VADEM > 0) "
    "AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '')) ";

// The unit is compared as the stored register holds it; it goes in as a
// parameter, never as statement text.
const char* const kSqlUnidadeExiste = "SELECT * FROM TABUNIDADE WHERE COALESCE(CODLO,'') LIKE :UNIDADE";

const char* const kSqlProgramas =
    "SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS FROM TABPROGRAMA A LEFT JOIN PPATABPROGRAMAS B ON B.PROGRAMA = "
    "A.PROGRAMA ";

const char* const kSqlAcao =
    "SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME,       CASE         WHEN TABPROJATIV.TIPO = '1'  THEN "
    "'1'         WHEN TABPROJATIV.TIPO = '2'  THEN '2'         WHEN TRIM(LEADING '0' FROM TRIM(TABPROJATIV.TIPO)) IN "
    "('3','4') THEN '9'       ELSE "
    "'9'       END AS \"TIPO_ACAO\"  FROM TABPROJATIV  LEFT JOIN DESORC ON DESORC.PROJATIV = TABPROJATIV.PROJATIV ";

const char* const kSqlDotacao =
    "SELECT DISTINCT       T.CODLO AS \"UNIDADE\", D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV,       D.CATEGORIA, "
    "D.GRUPO, D.MODALIDADE, D.ELEMENTO, (D.VINGRUPO||D.VINCODIGO) AS VINCODIGO_TCE,       CASE         WHEN A.TIPO = "
    "'1'  THEN '1'         WHEN A.TIPO = '2'  THEN '2'         WHEN TRIM(LEADING '0' FROM TRIM(A.TIPO)) IN ('3','4') "
    "THEN '9'       ELSE '9'       END "
    "AS \"TIPO_ACAO\",       SUM(COALESCE(D.DOTAC,0)) AS \"VALOR\"  FROM DESDIS D  INNER JOIN TABUNIDADE T  ON "
    "T.CODLO = D.CODLO  INNER JOIN TABPROJATIV A ON A.PROJATIV = D.PROJATIV  INNER JOIN VINCODIGO V   ON V.VINGRUPO = "
    "D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO  WHERE     (NOT D.FUNCAO IS NULL) ";

const char* const kSqlDotacaoAgrupa =
    " GROUP BY "
    "    T.CODLO, D.FUNCAO, D.SUBFUNCAO, "
    "    D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, "
    "    (D.VINGRUPO||D.VINCODIGO), A.TIPO ";

const char* const kSqlDotacaoFuncoes =
    "SELECT DISTINCT D.EMPRESA, D.FICHA, D.FUNCAO, D.DOTAC FROM DESDIS D WHERE (NOT D.FUNCAO IS NULL)";

}  // namespace

// --- File 1 -------------------------------------------------------------

void TdmGeraArquivoTxt::Orcamento(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        if (camposValidacao.CheckInicialAtivado) {
            writeEmptyFile(*this, QStringLiteral("Orcamento"), QStringLiteral("3"));
            return;
        }
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("Orcamento")),
                                CourtFileWriter::LineEnd::None);
        openOn(*cdsAux, QString::fromUtf8(kSqlOrcamento));
        const QString vazioId = QStringLiteral("VÁZIO");
        const QString tipo = QStringLiteral("PPA/LDO");
        const QString solucaoLdo = QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO");
        const QString solucaoPpa = QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA");
        if (cdsAux->eof()) {
            GravaErro(lista, 1, tipo, vazioId, QStringLiteral("CADASTRO NÃO ENCONTRADO"), solucaoLdo);
            STATUS_TXT = QStringLiteral("3");
            arquivo.commit();
            return;
        }
        ARQUIVOEXPORTAR = true;
        const auto erro = [&](const QString& t, const QString& e, const QString& s) {
            GravaErro(lista, 1, t, vazioId, e, s);
            STATUS_TXT = QStringLiteral("0");
        };
        const QDate ppa = cdsAux->fieldByName(QStringLiteral("DTVIGENCIA_PPA")).asDate();
        const QDate ldo = cdsAux->fieldByName(QStringLiteral("DTVIGENCIA_LDO")).asDate();
        const QDate loa = cdsAux->fieldByName(QStringLiteral("DTVIGENCIA_LOA")).asDate();
        const QString leiPpa = fieldText(*cdsAux, "LEI_PPA");
        const QString leiLdo = fieldText(*cdsAux, "LEI_LDO");
        const QString leiOrc = fieldText(*cdsAux, "LEI_ORC");
        // A law approved two or more years before the exercise is not the one
        // in force.
        const int exercicio = Mexer.toInt();
        const auto dataInvalida = [&](const QDate& d) { return !DataValida(d) || d.year() <= exercicio - 2; };
        if (dataInvalida(ppa)) erro(tipo, QStringLiteral("DATA DA APROVAÇÃO DO PPA INVALIDA"), solucaoPpa);
        if (dataInvalida(ldo)) erro(tipo, QStringLiteral("DATA DA APROVAÇÃO DA LDO INVALIDA"), solucaoLdo);
        if (dataInvalida(loa))
            erro(tipo, QStringLiteral("DATA DA APROVAÇÃO DA LOA INVALIDA"),
                 QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LOA"));
        if (leiPpa.isEmpty()) erro(tipo, QStringLiteral("NUMERO DA LEI ORCAMENTARIA INVALIDO"), solucaoPpa);
        if (leiLdo.isEmpty()) erro(tipo, QStringLiteral("NUMERO DA LEI LDO INVALIDO"), solucaoLdo);
        if (leiOrc.isEmpty())
            erro(QStringLiteral("ORÇAMENTO"), QStringLiteral("NUMERO DA LEI ORÇAMENTARIA INVALIDO"),
                 QStringLiteral("INFORME NO MODULO ORÇAMENTO, MENU PARÂMETROS, ITEM ORÇAMENTÁRIO, CAMPO Nº DA LEI"));

        using BudgetDerivations::numberWithYear;
        arquivo.writeRecord({CampoTexto(4, Mexer), CampoTexto(8, DataDDMMAAAA(loa)), numberWithYear(leiOrc, Mexer),
                             CampoTexto(8, DataDDMMAAAA(ldo)), numberWithYear(leiLdo, Mexer),
                             CampoTexto(8, DataDDMMAAAA(ppa)), numberWithYear(leiPpa, Mexer)},
                            CampoTexto(6, zeros));
        cdsAux->close();
        arquivo.commit();
    });
}

// --- File 2 -------------------------------------------------------------

void TdmGeraArquivoTxt::UnidadeOrcamentaria(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // In January every unit is sent; later only those added in the month.
        FILTRA_DATA = DtIni.month() == 1 ? QString()
                                         : QStringLiteral(" AND (T.DT_INSERIR >= ") + sDtIni +
                                               QStringLiteral(" AND T.DT_INSERIR<= ") + sDtFim + u')';
        const QString resto = entityFilter(*this, QStringLiteral("D")) + FILTRA_DATA + u' ';
        const QString sql = QString::fromUtf8(kSqlUnidadeAlocacoes) + resto + QString::fromUtf8(kSqlUnidadeRestos) +
                            resto + QString::fromUtf8(kSqlUnidadeAPagar).arg(sDtAbertura) + resto;
        const QString tipo = QStringLiteral("UNIDADE ORCAMENTARIA");
        Query& q = *dm->qrAux;
        writeCourtFile(
            *this, QStringLiteral("UnidadeOrcamentaria"), sql,
            [&](ClientDataSet& ds) {
                const QString unidade = fieldText(ds, "UNIDADE");
                const QString nome = fieldText(ds, "NOME");
                if (unidade.isEmpty()) {
                    GravaErro(lista, 2, tipo, QStringLiteral("VÁZIO"),
                              QStringLiteral("CODIGO DA UNIDADE ORCAMENTARIA INVALIDO"),
                              QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"));
                    STATUS_TXT = QStringLiteral("0");
                } else {
                    q.close();
                    q.setSql(QString::fromUtf8(kSqlUnidadeExiste));
                    q.setParam(QStringLiteral("UNIDADE"), unidade);
                    q.open();
                    const bool existe = !q.eof();
                    q.close();
                    if (!existe) {
                        GravaErro(
                            lista, 2, tipo, QStringLiteral("VÁZIO"),
                            QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"),
                            QStringLiteral("ALTERE OS EMPENHOS DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE"));
                        STATUS_TXT = QStringLiteral("0");
                    } else if (nome.isEmpty()) {
                        GravaErro(
                            lista, 2, tipo, u'(' + ValorOuVazio(unidade) + u')',
                            QStringLiteral("DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"),
                            QStringLiteral("INFORME OU CADASTRE-A NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA "
                                           "DESPESA"));
                        STATUS_TXT = QStringLiteral("0");
                    }
                }
                return QStringList{CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)), CampoTexto(50, LimpaTexto(nome)),
                                   CampoTexto(6, CampoNumerico(fieldText(ds, "CODAUDESP"), 6))};
            },
            {.recordEnd = CampoTexto(6, zeros)});
    });
}

// --- File 3 -------------------------------------------------------------

void TdmGeraArquivoTxt::Programas(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        FILTRA_DATA = DtIni.month() == 1 ? QString()
                                         : QStringLiteral(" WHERE (A.DT_INSERIR >= ") + sDtIni +
                                               QStringLiteral(" AND A.DT_INSERIR<= ") + sDtFim + u')';
        const QString sql = QString::fromUtf8(kSqlProgramas) + FILTRA_DATA;
        const auto registro = [&](ClientDataSet& ds) {
            const QString nome = fieldText(ds, "NOME");
            QString objetivos = fieldText(ds, "OBJETIVOS");
            if (objetivos.isEmpty()) objetivos = QStringLiteral("NADA INFORMADO");
            if (nome.isEmpty()) {
                GravaErro(lista, 3, QStringLiteral("PROGRAMAS"), ValorOuVazio(nome),
                          QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"),
                          QStringLiteral("INFORME NO MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"));
                STATUS_TXT = QStringLiteral("0");
            }
            return QStringList{CampoTexto(4, CampoNumerico(fieldText(ds, "PROGRAMA"), 4)),
                               CampoTexto(70, RemoveQuebraLinha(LimpaTexto(nome)).left(69)),
                               CampoTexto(150, RemoveQuebraLinha(LimpaTexto(objetivos)).left(149))};
        };
        writeCourtFile(*this, QStringLiteral("Programas"), sql, registro, {.recordEnd = CampoTexto(6, zeros)});
    });
}

// --- File 4 -------------------------------------------------------------

void TdmGeraArquivoTxt::Acao(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        FILTRA_DATA = DtIni.month() == 1 ? QString()
                                         : QStringLiteral(" WHERE (TABPROJATIV.DT_INSERIR >= ") + sDtIni +
                                               QStringLiteral(" AND TABPROJATIV.DT_INSERIR<= ") + sDtFim + u')';
        writeCourtFile(
            *this, QStringLiteral("Acao"), QString::fromUtf8(kSqlAcao) + FILTRA_DATA,
            [&](ClientDataSet& ds) {
                const QString acao = fieldText(ds, "PROJATIV");
                const QString nome = fieldText(ds, "NOME");
                if (nome.isEmpty()) {
                    GravaErro(lista, 4, QStringLiteral("ACAO"), ValorOuVazio(acao),
                              QStringLiteral("DENOMINACAO DA ACAO INVALIDA"),
                              QStringLiteral(
                                  "INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA, PROJETO"));
                    STATUS_TXT = QStringLiteral("0");
                }
                return QStringList{CampoTexto(6, CampoNumerico(acao, 6)),
                                   CampoTexto(70, LimpaTexto(RemoveQuebraLinha(nome))),
                                   CampoTexto(1, fieldText(ds, "TIPO_ACAO"))};
            },
            {.recordEnd = CampoTexto(6, zeros)});
    });
}

// --- File 5 -------------------------------------------------------------

void TdmGeraArquivoTxt::Dotacao(ClientDataSet& lista, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("Dotacao")));
        FILTRA_DATA = DtIni.month() == 1
                          ? QStringLiteral(" AND (D.EXTRA = 'N') ")
                          : QStringLiteral(" AND (D.DT_INSERIR>= ") + sDtIni + QStringLiteral(" AND D.DT_INSERIR<= ") +
                                sDtFim + QStringLiteral(") AND (D.EXTRA = 'N') ");
        const QString filtro = entityFilter(*this, QStringLiteral("D"));
        const QString tipo = QStringLiteral("DOTAÇÃO");
        const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS");

        openOn(*cdsAux, QString::fromUtf8(kSqlDotacao) + filtro + FILTRA_DATA + QString::fromUtf8(kSqlDotacaoAgrupa));
        if (cdsAux->eof()) {
            STATUS_TXT = QStringLiteral("3");
        } else {
            ARQUIVOEXPORTAR = true;
            // The record ends with the court's 38 zeros in place of the end field.
            const QString fim = CampoTexto(38, CampoNumerico(QStringLiteral("0"), 38));
            for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
                const QString unidade = fieldText(*cdsAux, "UNIDADE");
                const QString categoria = fieldText(*cdsAux, "CATEGORIA");
                const QString grupo = fieldText(*cdsAux, "GRUPO");
                const QString modalidade = fieldText(*cdsAux, "MODALIDADE");
                const QString elementoLido = fieldText(*cdsAux, "ELEMENTO");
                bool conhecido = true;
                const QString elemento = BudgetDerivations::expenseElement(*cdsElemXML, elementoLido, &conhecido);
                if (!conhecido) {
                    GravaErro(lista, 5, tipo,
                              QStringLiteral("CATEC: ") + categoria + u'.' + grupo + u'.' + modalidade + u'.' +
                                  elementoLido + QStringLiteral("  - UNIDADE: ") + unidade,
                              QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"), solucao);
                    STATUS_TXT = QStringLiteral("0");
                }
                arquivo.writeRecord(
                    {CampoTexto(4, Mexer), CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                     CampoTexto(2, CampoNumerico(fieldText(*cdsAux, "FUNCAO"), 2)),
                     CampoTexto(3, CampoNumerico(fieldText(*cdsAux, "SUBFUNCAO"), 3)),
                     CampoTexto(4, CampoNumerico(fieldText(*cdsAux, "PROGRAMA"), 4)),
                     CampoTexto(6, CampoNumerico(fieldText(*cdsAux, "PROJATIV"), 6)),
                     CampoTexto(1, CampoNumerico(fieldText(*cdsAux, "TIPO_ACAO"), 1)),
                     CampoTexto(6, CampoNumerico(fieldText(*cdsAux, "VINCODIGO_TCE"), 6)), CampoTexto(6, zeros),
                     CampoTexto(1, categoria), CampoTexto(1, grupo), CampoTexto(2, CampoNumerico(modalidade, 2)),
                     CampoTexto(2, CampoNumerico(elemento, 2)),
                     generators::amountField(cdsAux->fieldByName(QStringLiteral("VALOR")).asDecimal())},
                    fim);
            }
        }

        // The function codes of the allocations are checked whether or not the
        // month had allocations to send.
        openOn(*cdsAux, QString::fromUtf8(kSqlDotacaoFuncoes) + filtro + FILTRA_DATA);
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
            const QString funcao = fieldText(*cdsAux, "FUNCAO");
            if (funcao.isEmpty()) continue;
            const int numero = cdsAux->fieldByName(QStringLiteral("FUNCAO")).asInteger();
            if (numero <= 28 || numero == 99) continue;
            const QChar aspas = u'"';
            GravaErro(lista, 6, tipo,
                      aspas + QStringLiteral("ENTIDADE ") + aspas + ValorOuVazio(fieldText(*cdsAux, "EMPRESA")) +
                          QStringLiteral(", ") + aspas + QStringLiteral("FICHA. ") + aspas +
                          fieldText(*cdsAux, "FICHA") + QStringLiteral(", ") + aspas + QStringLiteral("FUNCAO. ") +
                          aspas + funcao,
                      QStringLiteral("CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO MAROVIA"), solucao);
            STATUS_TXT = QStringLiteral("0");
        }
        cdsAux->close();
        arquivo.commit();
    });
}
