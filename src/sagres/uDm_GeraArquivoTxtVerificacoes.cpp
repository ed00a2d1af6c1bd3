// The pre-export checks of the export data module: each returns true when it
// passes and leaves the texts the run shows in the message fields.

#include "app/BaseDados.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QSet>

#include <algorithm>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::db::Decimal;
using marovia::db::FieldType;
using marovia::db::Query;
using namespace generators;

namespace {

// Arredonda to two decimals; an empty sum reads as zero.
Decimal totalEmCentavos(const QVariant& v) {
    return amountOf(v).rescaled(2);
}

QString formataTotal(const Decimal& valor) {
    return marovia::format::formatNumber(valor, QStringLiteral("#,##0.00"));
}

// The unit code is read as a 64-bit number: 18 digits always fit.
constexpr int kMaxDigitosUnidade = 18;

bool soDigitos(const QString& texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

// The entity and the unit code reach SQL only as validated numbers, and the
// unit code names the court files, so it must be digits only.
bool TdmGeraArquivoTxt::validaEntidadeUnidade() {
    const QString empresa = camposValidacao.Empresa.trimmed();
    bool ok = soDigitos(empresa) && empresa.size() <= 9;
    const int codigo = ok ? empresa.toInt(&ok) : 0;
    if (ok)
        ok = singleValue(*dm->qrAux, QStringLiteral("SELECT COUNT(*) AS TOT FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                         QStringLiteral("TOT"), {{QStringLiteral("EMPRESA"), codigo}})
                 .toInt() > 0;
    if (!ok) {
        FMsgErro = QStringLiteral("Entidade Contábil (") + camposValidacao.Empresa +
                   QStringLiteral(") não Encontrada!\rInforme o Código de uma Entidade Contábil Cadastrada.");
        FComponenteFocus = QStringLiteral("edEmpresa");
        return false;
    }
    empresa_ = codigo;

    const QString unidade = camposValidacao.Unidade;
    if (unidade.trimmed().isEmpty()) {
        FMsgErro = QStringLiteral("Unidade Gestora, Não Pode Ficar Vazio!");
        FComponenteFocus = QStringLiteral("edUnidade");
        return false;
    }
    if (!soDigitos(unidade)) {
        FMsgErro = QStringLiteral("Unidade Gestora (") + unidade +
                   QStringLiteral(") não é Válida!\rO Código da Unidade Gestora deve conter somente números.");
        FComponenteFocus = QStringLiteral("edUnidade");
        return false;
    }
    // A code too long to be a number is not repeated back in full.
    if (unidade.size() > kMaxDigitosUnidade) {
        FMsgErro = QStringLiteral(
                       "Unidade Gestora não é Válida!\rO Código da Unidade Gestora tem %1 dígitos; "
                       "deve ter no máximo %2.")
                       .arg(unidade.size())
                       .arg(kMaxDigitosUnidade);
        FComponenteFocus = QStringLiteral("edUnidade");
        return false;
    }
    const qint64 numero = unidade.toLongLong();
    const int entidades = singleValue(*dm->qrAux,
                                      QStringLiteral("SELECT COUNT(*) AS TOT FROM TABEMPRESA WHERE CODAUDESP = ") +
                                          QString::number(numero),
                                      QStringLiteral("TOT"))
                              .toInt();
    if (entidades == 0) {
        FMsgErro = QStringLiteral("Nenhuma Entidade Contábil está Relacionada com a Unidade Gestora (") + unidade +
                   QStringLiteral(
                       ")!\rPara isso Utilize o Menu:\r   > Relacionamento das Tabelas\r   >> "
                       "Relacionamento das Entidades Contábeis (VOLM - SAGRES)");
        FComponenteFocus = QStringLiteral("edUnidade");
        return false;
    }
    unidade_ = numero;
    return true;
}

bool TdmGeraArquivoTxt::verificaCamposObrigatorios() {
    LimpaMensagens();
    try {
        if (camposValidacao.MesSagresIndex == -1) {
            FMsgErro = QStringLiteral("Escolha o Mês de Referência !");
            FComponenteFocus = QStringLiteral("cboMesSAGRES");
            return false;
        }
        if (Mexer.size() != 4) {
            FMsgErro = QStringLiteral("O Exercício (") + Mexer + QStringLiteral(") não é Válido!");
            return false;
        }
        if (camposValidacao.Empresa.isEmpty()) {
            FMsgErro = QStringLiteral("Entidade Contábil, Não Pode Ficar Vazio!");
            FComponenteFocus = QStringLiteral("edEmpresa");
            return false;
        }
        return validaEntidadeUnidade();
    } catch (const marovia::Error& e) {
        FMsgErro = e.message();
        return false;
    }
}

bool TdmGeraArquivoTxt::verificaCompetencia13() {
    // Its test concerns only the closing references 13 and 14, which the
    // month list does not offer.
    LimpaMensagens();
    return true;
}

namespace {

// The payables of the carried-over payables' fichas open at a date whose
// previous-year unit is gone; the procedure gives every commitment payable,
// the year's too, so the fichas are those of the other carried-over files.
// %1 is the moment as the procedure takes it, the end of its date: the
// payables open as a year opens are those at the end of the day before its
// 1 January, before any movement of that day.
const char* const kSqlUnidadeOrcamentaria =
    "SELECT DISTINCT  D.EMPRESA,  CAST('EMPENHO' AS VARCHAR(60)) AS \"TIPO\",  CAST(P.NEMPG AS VARCHAR(30)) AS "
    "\"CHAVE\",  CAST(P.CODLO_ANT AS VARCHAR(30)) AS \"VALOR\",  CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO "
    "EXERCÍCIO ATUAL' AS VARCHAR(250)) AS \"ERRO\",  CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE "
    "EXISTENTE' AS VARCHAR(250)) AS \"SOLUCAO\" FROM CALCULA_APAGAR(%1) C INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
    "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP WHERE (D.BALCO LIKE '3211%') AND P.CODLO_ANT NOT IN(SELECT T.CODLO FROM "
    "TABUNIDADE T) ORDER BY 1, 2";

}  // namespace

bool TdmGeraArquivoTxt::verificaUnidadeOrcamentaria() {
    LimpaMensagens();
    openOn(*cdsErro, QString::fromUtf8(kSqlUnidadeOrcamentaria)
                         .arg(QStringLiteral("DATEADD(-1 DAY TO CAST('01.01.'||(SELECT MEXER FROM CADCLI) AS DATE))")));
    if (cdsErro->isEmpty()) return true;
    preencheCabecalho(RelErro);
    FMsgErro = QStringLiteral("Foi Encontrado Problemas nas Unidades Orçamentárias de Restos a Pagar!");
    FMsgPergunta = QStringLiteral(
        "Foi Encontrado Problemas nos Códigos de Unidades Orçamentárias!, Deseja Interromper a Exportação?");
    return false;
}

bool TdmGeraArquivoTxt::verificaInconsistenciaUnidadeOrcamentaria() {
    LimpaMensagens();
    // The payables open as 2010 opened, that is at the end of 31 December 2009.
    openOn(*cdsErro, QString::fromUtf8(kSqlUnidadeOrcamentaria).arg(QStringLiteral("'31.12.2009'")));
    if (cdsErro->isEmpty()) {
        FMsgAux = QStringLiteral("Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!");
        return true;
    }
    preencheCabecalho(RelErro);
    return false;
}

bool TdmGeraArquivoTxt::verificaTabelasVazias() {
    LimpaMensagens();
    struct Teste {
        const char* sql;
        const char* campo;
        bool falhaComRegistros;
        const char* mensagem;
    };
    static const Teste testes[] = {
        {"SELECT COUNT(*) TOT FROM KALDO_AGENTEPOLITICO", "TOT", false,
         "Não foi Encontrado Nenhum Agente Político Cadastrado, Cadastre-os antes de Continuar!\rAcesse o Menu "
         "\"Cadastros Auxiliares\" > \"Cadastro de Agentes Políticos\""},
        {"SELECT COUNT(*) TOT FROM KALDO_ORDENADOR", "TOT", false,
         "Não foi Encontrado Nenhum Ordenador de Despesa Cadastrado, Cadastre-os antes de Continuar!\rAcesse o Menu "
         "\"Cadastros Auxiliares\" > \"Cadastro de Ordenadores de Despesas\""},
        {"SELECT COUNT(*) TOT FROM KALDO_GESTOR", "TOT", false,
         "Não foi Encontrado Nenhum Gestor Cadastrado, Cadastre-os antes de Continuar!\rAcesse o Menu \"Cadastros "
         "Auxiliares\" > \"Cadastro de Gestores\""},
        {"SELECT  COUNT(*) AS TOT_REC FROM RECTAB R WHERE (R.VALIDO = 'S') AND (R.CODRE_ORIGEM LIKE '1111%')",
         "TOT_REC", true,
         "A tabela da Receita Está DESATUALIZADA!, Para Corrigir Acesse:\"\rNo Módulo Contas o Menu \"Cadastros "
         "Auxiliares\" > \"Tabela da Receita\" >> Clique em \"ATUALIZAR RECEITA\""},
    };
    for (const Teste& t : testes) {
        const int total = singleValue(*dm->qrAux, QString::fromUtf8(t.sql), QString::fromLatin1(t.campo)).toInt();
        if (t.falhaComRegistros ? total > 0 : total == 0) {
            FMsgErro = QString::fromUtf8(t.mensagem);
            return false;
        }
    }
    return true;
}

bool TdmGeraArquivoTxt::verificaOrdemPagamento() {
    LimpaMensagens();
    Query& q = *dm->qrAux;
    q.close();
    q.setSql(
        QStringLiteral("SELECT ORDPAG.ORDPG,ORDPAG.ORDPGSEQ,ORDPAG.EMPRESA FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP "
                       "ON RP.ORDPG=ORDPAG.ORDPG  WHERE    ID IS NULL  AND ORDPAG.COMP='S' AND ORDPAG.EMPRESA = "
                       ":EMPRESA AND ORDPAG.DTPAG>=") +
        sDtIni + QStringLiteral(" AND ORDPAG.DTPAG<=") + sDtFim);
    q.setParam(QStringLiteral("EMPRESA"), empresa_);
    q.open();
    if (q.eof()) {
        q.close();
        return true;
    }
    FMsgErro = QStringLiteral(
        "Foram encontrados alguns pagamentos sem especificação do empenho!\rEntre no módulo contas, no menu \"Conta "
        "Corrente\" - \"Ordem de pagamento\" - \"Efetuar Rateio dos cheques p/ empenhos\"!");
    FMsgAux = QStringLiteral(
                  "Se o Rateio já foi efetuado. Então verifique um possível problema com a ORDEM DE PAGAMENTO N.") +
              q.text(QStringLiteral("ORDPGSEQ")) + QStringLiteral(" ENTIDADE:") + q.text(QStringLiteral("EMPRESA")) +
              QStringLiteral("!");
    q.close();
    return false;
}

bool TdmGeraArquivoTxt::verificaRateioPagamento() {
    LimpaMensagens();
    // Each commitment's sub-commitments are found by its key; the payment
    // date compared as an expression (+0) keeps the engine from reading the
    // month's range of the date index again for every commitment.
    const QString& S = sDtIni;
    const QString& E = sDtFim;
    const QString sql =
        QStringLiteral(
            "SELECT B.PKEMP,b.nempg,SUM(B.VALOR) RATEIO,(SELECT SUM(A.VAPAG) FROM DESSUB A WHERE A.DTPAG+0>=") +
        S + QStringLiteral(" AND ") + QStringLiteral("A.DTPAG+0<=") + E + QStringLiteral(" AND ") +
        QStringLiteral("A.PKEMP=B.PKEMP) DESSUB,SUM(B.VALOR) -(SELECT SUM(A.VAPAG) ") +
        QStringLiteral("FROM DESSUB A WHERE A.PKEMP=B.PKEMP AND   ") + QStringLiteral("A.DTPAG+0>=") + S +
        QStringLiteral(" AND ") + QStringLiteral("A.DTPAG+0<=") + E +
        QStringLiteral(" ) DIF FROM RATEIO_PAGAMENTO B WHERE  ") + QStringLiteral("B.DTLAN>=") + S +
        QStringLiteral(" AND ") + QStringLiteral("B.DTLAN<=") + E + QStringLiteral(" AND ITEM <> '99999' ") +
        QStringLiteral("GROUP BY 1,2 ") +
        QStringLiteral(
            "HAVING CAST(SUM(B.VALOR) AS NUMERIC(14,2)) <>CAST((SELECT SUM(A.VAPAG) FROM DESSUB A WHERE "
            "A.PKEMP=B.PKEMP AND ") +
        QStringLiteral("A.DTPAG+0>=") + S + QStringLiteral(" AND ") + QStringLiteral("A.DTPAG+0<=") + E +
        QStringLiteral(" ) AS  NUMERIC(14,2)) ");
    Query& q = *dm->qrAux;
    q.close();
    q.setSql(sql);
    q.open();
    const bool vazio = q.eof();
    const QString numero = vazio ? QString() : q.text(QStringLiteral("NEMPG"));
    q.close();
    if (vazio) return true;
    FMsgErro = QStringLiteral(
        "Foram encontrados alguns Empenhos com problemas no rateio de pagamento!\rEntre no módulo contas, no menu "
        "\"Conta Corrente\" - \"Ordem de pagamento\" - \"Efetuar Rateio dos cheques p/ empenhos\"!");
    FMsgAux = QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema com o empenho N. ") +
              numero + QStringLiteral("!");
    return false;
}

bool TdmGeraArquivoTxt::verificaTipoEntidade() {
    LimpaMensagens();
    const QVariant tipo =
        singleValue(*dm->qrAux, QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                    QStringLiteral("TIPO"), {{QStringLiteral("EMPRESA"), empresa_}});
    TIPOENTIDADE = tipo.isValid() ? tipo.toString().trimmed() : QString();
    if (!TIPOENTIDADE.isEmpty()) return true;
    FMsgErro = QStringLiteral(
        "Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" - \"Entidades "
        "Contábeis\" - \"TIPO DE ENTIDADE\"");
    return false;
}

bool TdmGeraArquivoTxt::verificaPagtoChequeConta() {
    LimpaMensagens();
    if ((TIPOENTIDADE != QStringLiteral("1") && TIPOENTIDADE != QStringLiteral("8")) ||
        camposValidacao.CheckEmpresaAtivado) {
        FILTRO_EMPRESA =
            QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (") + QString::number(empresa_) + QStringLiteral(")) ");
    } else {
        openOn(*cdsAux, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ") +
                            QString::number(unidade_) + QStringLiteral(" order BY 1"));
        QStringList codigos;
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next())
            codigos << QString::number(cdsAux->fieldByName(QStringLiteral("EMPRESA")).asInteger());
        cdsAux->close();
        FILTRO_EMPRESA_IN = u'(' + codigos.join(u',') + u')';
        FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN ") + FILTRO_EMPRESA_IN +
                         QStringLiteral(" OR TABEMPRESA.EMPRESA IS NULL) ");
    }
    TipoNEMPG =
        singleValue(*dm->qrAux, QStringLiteral("SELECT COALESCE(FORMATO_EMP, 'P') AS \"FORMATO_EMP\" FROM CADCLI"),
                    QStringLiteral("FORMATO_EMP"))
            .toString();

    openOn(*cdsCheques,
           QStringLiteral(
               "SELECT C.CODLO, A.ORDPG, A.EMPRESA, A.NEMPG, A.NUMSUB, EXTRACT(YEAR FROM A.DTLAN), COUNT(*)  FROM "
               "RATEIO_PAGAMENTO A         INNER JOIN DESPES B ON B.PKEMP = A.PKEMP         INNER JOIN DESFOR D "
               "ON D.CODIF = B.CODIF         INNER JOIN DESDIS C ON C.FICHA = B.FICHA         INNER JOIN DESCON E "
               "ON E.CONTA = A.CONTA         INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = "
               "G.VINCODIGO  WHERE      (A.DTLAN >= ") +
               sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(") ") +
               QStringLiteral(" AND (B.VADEM > 0) ") + QStringLiteral(" AND (A.CHEQN <> 'DESCONTO') ") +
               QString(FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), QStringLiteral("A")) +
               QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 ") + QStringLiteral(" HAVING COUNT(*) > 1"));
    if (cdsCheques->isEmpty()) return true;
    FMsgErro = QStringLiteral(
        "Reveja os pagamentos efetuado com vários cheque ou várias \rcontas numa mesma ordem de pagamento. Faça uma "
        "parcela para \rcada cheque e/ou conta individualmente.\r\rA seguir será demostrado um relatório com as Ordens "
        "de pagamentos que \restão nessa situação");
    FMsgPergunta = QStringLiteral("Deseja interromper a exportação dos Arquivos ?");
    return false;
}

bool TdmGeraArquivoTxt::verificaLancamentosDiario() {
    LimpaMensagens();
    const int total =
        singleValue(*dm->qrAux,
                    QStringLiteral("SELECT COUNT(*) AS TOT FROM CONDIA_TCE P WHERE (P.IE IN (1,2,3,4)) AND "
                                   "(P.DATAE >= ") +
                        sDtIni + QStringLiteral(" AND P.DATAE <= ") + sDtFim + QStringLiteral(")"),
                    QStringLiteral("TOT"))
            .toInt();
    if (total != 0) return true;
    FMsgPergunta = QStringLiteral(
        "Não Encontrados os lançamentos iniciais/mensais do Diário,\r\né Importante efetuar os lançamentos "
        "iniciais/mensais antes de gerar os Arquivos!\r\n\r\nMesmo assim Deseja Continuar ?");
    return false;
}

bool TdmGeraArquivoTxt::verificaDataFinal() {
    LimpaMensagens();
    const QString texto = QString(sDtFim).replace(u'.', u'/').remove(u'\'');
    const QDate fim = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!fim.isValid()) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid date").arg(texto));
    const QDate ultima =
        singleValue(*dm->qrAux,
                    QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE WHERE IE > 3 AND IE < 32"),
                    QStringLiteral("DATA"))
            .toDate();
    // Only the months are compared, as the journal of a closed year runs on.
    if (ultima.isValid() && ultima.month() >= fim.month()) return true;
    FMsgPergunta = QStringLiteral(
        "A data final informada para geração dos arquivos é maior que a ultima data encontrada nos\rlançamentos do "
        "Diário [VOLM], esses arquivos só poderão ser gerados no período informado após\refetuar os lançamentos de "
        "rotina para o mesmo período!\r\n\r\nMesmo assim Deseja Continuar ?");
    return false;
}

bool TdmGeraArquivoTxt::verificaRelacionamentoEntidades() {
    LimpaMensagens();
    const int total =
        singleValue(*dm->qrAux,
                    QStringLiteral("SELECT COUNT(*) AS QTD FROM TABEMPRESA WHERE (TABEMPRESA.CODAUDESP IS "
                                   "NULL) or (TABEMPRESA.CODAUDESP = 0)"),
                    QStringLiteral("QTD"))
            .toInt();
    if (total <= 0) return true;
    FMsgErro = QStringLiteral(
        "Existem Entidades sem o Relacionamento com os Códigos do SAGRES \rPara Corrigir Acesse o Menu "
        "\"Relacionamento "
        "das Tabelas\" item \"Relacionamento das Entidades Contábeis (VOLM - SAGRES)\"");
    return false;
}

bool TdmGeraArquivoTxt::verificaOrdenadores() {
    LimpaMensagens();
    const QString mm = vMES;
    const int total =
        singleValue(*dm->qrAux,
                    QStringLiteral("SELECT COUNT(*) TOT FROM KALDO_ORDENADOR O INNER JOIN KALDO_AGENTEPOLITICO A ON "
                                   "O.CODIGO_AG = A.CODIGO WHERE     ((EXTRACT (MONTH FROM O.DTINI)) = ") +
                        mm + QStringLiteral(") ") + QStringLiteral("AND ((O.UNIDADE IS NULL) OR (O.UNIDADE = ''))"),
                    QStringLiteral("TOT"))
            .toInt();
    if (total > 0) {
        FMsgErro = QStringLiteral(
            "Existem Ordenadores e ou Gestores Com Preenchimento Incorreto!\ras colunas \"COD\" e \"UNIDADE\" devem "
            "ficar "
            "preenchidas, verifique\rPara Corrigir Acesse o Menu \"Cadastros Auxiliares\" itens:\r     \"Cadastro de "
            "Ordenadores de Despesas (por Unidade Orçamentária)\"\r     \"Cadastro de Gestores (por Unidade "
            "Orçamentária)\"");
        return false;
    }
    openOn(
        *cdsAux,
        QStringLiteral("SELECT DISTINCT   B.EMPRESA,   B.CODLO AS UNIDADE FROM   DESPES A   INNER JOIN DESDIS B     ON "
                       "B.FICHA      = A.FICHA WHERE       (A.VADEM > 0)   AND (B.EXTRA = 'N')   AND (A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(") ") +
            QString(FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA.EMPRESA"), QStringLiteral("B.EMPRESA")) +
            QStringLiteral("  AND (SELECT COUNT(*) ") + QStringLiteral("             FROM KALDO_ORDENADOR Z ") +
            QStringLiteral("             INNER JOIN KALDO_AGENTEPOLITICO X ON Z.CODIGO_AG = X.CODIGO ") +
            QStringLiteral("                WHERE ") + QStringLiteral("                    (A.DATAE >= Z.DTINI) ") +
            QStringLiteral("                AND (Z.DTFIM IS NULL OR A.DATAE <= Z.DTFIM) ") +
            QStringLiteral("                AND (Z.UNIDADE = B.CODLO)) > 1"));
    if (cdsAux->isEmpty()) {
        cdsAux->close();
        return true;
    }
    QString unidades;
    for (cdsAux->first(); !cdsAux->eof(); cdsAux->next())
        unidades += u'[' + cdsAux->fieldByName(QStringLiteral("UNIDADE")).asString() + QStringLiteral("] ");
    cdsAux->close();
    FMsgErro = QStringLiteral("Existem mais de um Ordenador de Despesa para a(s) Unidade(s) listadas abaixo:\r\n\r\n") +
               unidades + QStringLiteral("\r\n\r\n") +
               QStringLiteral("Corrija nesse módulo em \"Cadastro\" >\"Ordenadores por Unidade Orçamentária\"") +
               QStringLiteral("\r\n\r\n") + QStringLiteral("Operação será cancelada!");
    return false;
}

bool TdmGeraArquivoTxt::verificaRestos() {
    LimpaMensagens();
    openOn(*cdsRESTOS,
           QStringLiteral("SELECT D.EMPRESA, A.NEMPG, A.DATAE, A.VADEM, A.ANO_RESTO\r\nFROM DESPES A\r\nINNER "
                          "JOIN DESDIS D ON D.FICHA = A.FICHA\r\nWHERE\r\n    D.BALCO LIKE '3211%'\r\nAND "
                          "EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM CADCLI)\r\nAND A.VADEM > 0\r\nORDER "
                          "BY D.EMPRESA,  A.NEMPG"));
    if (cdsRESTOS->isEmpty()) return true;
    FMsgErro = QStringLiteral(
        "Existem Restos à Pagar com Data do Empenho Dentro do Exercício Atual!\rSerá Necessário Corrigir Essas "
        "Informações Antes de Continuar\r\rSerá Exibido a Seguir uma Lista com Todos Esses Empenhos Relacionados\rNão "
        "é "
        "Recomendado Continuar Sem Corrigir Esse Problema!");
    FMsgPergunta = QStringLiteral("Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a Exportação?");
    preencheCabecalho(RelRestos);
    return false;
}

bool TdmGeraArquivoTxt::CONFRONTA_RECEITA_CONTAS_CONDIA_TCE() {
    const QueryParams empresa{{QStringLiteral("EMPRESA"), empresa_}};
    // The month's receipts are read once by the date index, each finding its
    // ficha by the ficha's key; the receipt's ficha as an expression (+0)
    // keeps the engine from reading the month's range again for every ficha.
    const Decimal t1 = totalEmCentavos(
        singleValue(*dm->qrAux,
                    QStringLiteral("SELECT CAST(SUM(VAREC) AS NUMERIC(14,2)) TOTAL FROM RECEIT INNER JOIN RECDIS ON "
                                   "RECDIS.FICHA=RECEIT.FICHA+0 WHERE RECEIT.DTLAN>=") +
                        sDtIni + QStringLiteral(" AND RECEIT.DTLAN<=") + sDtFim +
                        QStringLiteral(" AND EXTRA='N' AND RECDIS.EMPRESA = :EMPRESA"),
                    QStringLiteral("TOTAL"), empresa));
    const Decimal t2 = totalEmCentavos(singleValue(
        *dm->qrAux,
        QStringLiteral("SELECT CAST(SUM(CREDI)-SUM(DEBIT) AS NUMERIC(14,2)) TOTAL FROM CONDIA_TCE WHERE DATAE>=") +
            sDtIni + QStringLiteral(" AND DATAE<=") + sDtFim +
            QStringLiteral(" AND ((BALCO LIKE '6212%') OR (BALCO LIKE '6213%'))AND IE NOT IN ('32','33','34') AND UG = "
                           ":EMPRESA"),
        QStringLiteral("TOTAL"), empresa));
    if (t1 == t2) return true;
    FMsgErro =
        QStringLiteral(
            "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\rEfetue novamente "
            "no diário razão os lançamentos de rotina do periodo! \r\r----------------TOTAL ORÇAMENTÁRIO DE "
            "RECEITAS---------------\rMÓDULO CONTAS           = ") +
        formataTotal(t1) + QStringLiteral("\r") + QStringLiteral("MÓDULO DIÁRIO-PCASP = ") + formataTotal(t2) +
        QStringLiteral("\r") + QStringLiteral("-------------------------------------------------------------");
    return false;
}

bool TdmGeraArquivoTxt::CONFRONTA_DESPESA_CONTAS_CONDIA_TCE() {
    const QueryParams empresa{{QStringLiteral("EMPRESA"), empresa_}};
    // The payables carried over from earlier years sit on budget lines of
    // account 3211; their cancellations, dated in the month, are no
    // commitments of it and the journal's commitments (52292) never hold
    // them, so they stay out as the year's settlement and item files leave
    // those lines out.
    const Decimal t1 = totalEmCentavos(singleValue(
        *dm->qrAux,
        QStringLiteral("SELECT SUM(DESPES.VADEM)TOTAL FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE "
                       "DESPES.DATAE>=") +
            sDtIni + QStringLiteral(" AND DESPES.DATAE<=") + sDtFim + QStringLiteral(" AND EXTRA='N' ") +
            QStringLiteral(" AND VADEM<>0 AND DESDIS.EMPRESA = :EMPRESA") +
            QStringLiteral(" AND (NOT DESDIS.BALCO LIKE '3211%' OR DESDIS.BALCO IS NULL)"),
        QStringLiteral("TOTAL"), empresa));
    const Decimal t2 = totalEmCentavos(
        singleValue(*dm->qrAux,
                    QStringLiteral("SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE WHERE DATAE>=") + sDtIni +
                        QStringLiteral(" AND DATAE<=") + sDtFim +
                        QStringLiteral(" AND BALCO LIKE '52292%' AND IE NOT IN ('32','33','34') AND UG = :EMPRESA"),
                    QStringLiteral("TOTAL"), empresa));
    if (t1 == t2) return true;
    FMsgErro = QStringLiteral(
                   "Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. "
                   "\rEfetue novamente no diário razão os lançamentos de rotina do periodo!\r\r-------------TOTAL "
                   "ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-----------\rMÓDULO CONTAS           = ") +
               formataTotal(t1) + QStringLiteral("\r") + QStringLiteral("MÓDULO DIÁRIO-PCASP = ") + formataTotal(t2) +
               QStringLiteral("\r") +
               QStringLiteral("-----------------------------------------------------------------");
    return false;
}

bool TdmGeraArquivoTxt::verificaBalancete() {
    LimpaMensagens();
    const QString mm = vMES;
    openOn(*cdsAux, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ") + QString::number(unidade_) +
                        QStringLiteral(" order by 1"));
    QList<int> entidades;
    for (cdsAux->first(); !cdsAux->eof(); cdsAux->next())
        entidades << cdsAux->fieldByName(QStringLiteral("EMPRESA")).asInteger();
    cdsAux->close();

    QString lista;
    for (int e : entidades) {
        const QueryParams p{{QStringLiteral("UG"), e}};
        const int balancete = singleValue(*dm->qrAux,
                                          QStringLiteral("SELECT COUNT(*) AS TOT FROm CONPLA_TCE_MES WHERE "
                                                         "CONPLA_TCE_MES.MES = '") +
                                              mm + QStringLiteral("' AND CONPLA_TCE_MES.UG = :UG"),
                                          QStringLiteral("TOT"), p)
                                  .toInt();
        if (balancete != 0) continue;
        const int lancamentos =
            singleValue(*dm->qrAux, QStringLiteral("SELECT COUNT(*) AS TOT FROm CONDIA_TCE WHERE IE > 3 AND UG = :UG"),
                        QStringLiteral("TOT"), p)
                .toInt();
        if (lancamentos > 0) lista += QString::number(e) + QStringLiteral(", ");
    }
    if (lista.isEmpty()) return true;
    lista.chop(2);
    FMsgErro = QStringLiteral("Não foi encontrado o Balancete Mensal para a(s) entidade(s): \r(") + lista +
               QStringLiteral(")") + QStringLiteral("\r") + QStringLiteral("\r") +
               QStringLiteral("Recalcule os Balancetes no Diário antes de Gerar o Arquivos para o SAGRES");
    return false;
}

bool TdmGeraArquivoTxt::verificaContas() {
    LimpaMensagens();
    const auto texto = [](const char* nome, int tamanho) {
        FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.type = FieldType::String;
        def.size = tamanho;
        return def;
    };
    cdsXMLConta->close();
    cdsXMLConta->setFiltered(false);
    cdsXMLConta->clearFields();
    for (const auto& def : {texto("sagres", 60), texto("conta", 60), texto("contac", 60), texto("banco", 10),
                            texto("agencia", 10), texto("recur", 60), texto("empresa", 10)})
        cdsXMLConta->addField(def);
    cdsXMLConta->createDataSet();
    cdsXMLContaErro->close();
    cdsXMLContaErro->clearFields();
    cdsXMLContaErro->addField(texto("sagres", 60));
    cdsXMLContaErro->createDataSet();

    openOn(*cdsAux,
           QStringLiteral("SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR,  DESCON.BALCO_TCE, "
                          "DESCON.EMPRESA, DESCON.CONTAC, DESCON.CLASSPI,  TABEMPRESA.CODAUDESP FROM DESCON INNER "
                          "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESCON.EMPRESA WHERE DESCON.BALCO_TCE NOT LIKE "
                          "'111110100%' ") +
               QString(FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), QStringLiteral("DESCON")));
    QStringList repetidas;
    QSet<QString> vistas;
    for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
        const auto f = [&](const char* nome) { return cdsAux->fieldByName(QString::fromLatin1(nome)).asString(); };
        const QString chave = funcoes_tce::CampoNumerico(funcoes_tce::CodigoComDigito(f("CONTA")), 12);
        if (vistas.contains(chave)) {
            cdsXMLContaErro->append();
            cdsXMLContaErro->fieldByName(QStringLiteral("sagres")).setValue(chave);
            cdsXMLContaErro->post();
            if (!repetidas.contains(chave)) repetidas << chave;
        }
        vistas.insert(chave);
        cdsXMLConta->append();
        cdsXMLConta->fieldByName(QStringLiteral("sagres")).setValue(chave);
        cdsXMLConta->fieldByName(QStringLiteral("conta")).setValue(f("CONTA"));
        cdsXMLConta->fieldByName(QStringLiteral("contac")).setValue(f("CONTAC"));
        cdsXMLConta->fieldByName(QStringLiteral("banco")).setValue(f("BANCO"));
        cdsXMLConta->fieldByName(QStringLiteral("agencia")).setValue(f("AGENCIA"));
        cdsXMLConta->fieldByName(QStringLiteral("recur")).setValue(f("RECUR"));
        cdsXMLConta->fieldByName(QStringLiteral("empresa")).setValue(f("EMPRESA"));
        cdsXMLConta->post();
    }
    cdsAux->close();
    if (cdsXMLContaErro->isEmpty()) return true;

    const QSet<QString> chaves(repetidas.begin(), repetidas.end());
    cdsXMLConta->setFilter(
        [chaves](ClientDataSet& ds) { return chaves.contains(ds.fieldByName(QStringLiteral("sagres")).asString()); });
    cdsXMLConta->setFiltered(true);
    FMsgErro = QStringLiteral(
        "Foram encontrado contas bancárias em duplicidade, é de estrema importância eliminar essa duplicidade, \rpara "
        "tanto será necessário alterar uma ou mais contas para que assim possam ficar diferentes.\r\rA seguir será "
        "demostrado um relatório com as contas bancárias que \restão nessa situação");
    FMsgPergunta = QStringLiteral("Deseja interromper a exportação dos Arquivos ?");
    if (!dm->qrCliente->active()) dm->qrCliente->open();
    preencheCabecalho(RelContas);
    return false;
}
