// Generators of the bank and supplier files: the reconciliation items, the
// opening and month-end balances of the bank and cash accounts, and the
// suppliers, whose send history SAGRES_FORNECEDOR keeps so that a supplier is
// sent to the court once a year.

#include "app/BaseDados.h"
#include "controls/EChkCNPJ.h"
#include "controls/EChkCPF.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ScopedHandler.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/System.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QThread>

#include <optional>

using marovia::dataset::ClientDataSet;
using marovia::db::Decimal;
using marovia::db::Query;
using namespace funcoes_tce;
using namespace generators;

namespace {

const QString kTipoFornecedor = QStringLiteral("FORNECEDORES");
const QString kSolucaoFornecedor = QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");
const QString kSolucaoEntidade =
    QStringLiteral("*INFORME NO MODULO CONTAS MENU PARAMETROS 5-SISTEMA >> 2-INFORMAÇÕES DA ENTIDADE");
constexpr int kSeqFornecedor = 32;

Decimal valor(const ClientDataSet& ds, const char* campo) {
    return ds.fieldByName(QString::fromLatin1(campo)).asDecimal();
}

// The entity filter with one of its column references replaced, for the
// statements whose entity column is not the table's EMPRESA.
QString filtro(const QString& filtroEmpresa, const QString& de, const QString& para) {
    return QString(filtroEmpresa).replace(de, para);
}

// A statement that takes effect at once, on the main data module's
// statement query.
void executa(const QString& sql, const QueryParams& params = {}) {
    Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(sql);
    for (const auto& [nome, v] : params) q.setParam(nome, v);
    q.execSql();
}

// Credits minus debits of each account's movements up to the period end, as
// `valor` computes them, read in one grouped statement for the whole file.
// An account is found as the database compares it (trailing blanks aside);
// one without movements, or whose sum is null, has a zero balance.
class SaldosAte {
public:
    SaldosAte(const QString& valor, const QString& sDtFim) {
        Query& q = *dm->qrAtualiza;
        q.close();
        q.setSql(QStringLiteral("SELECT B.CONTA, ") + valor +
                 QStringLiteral(" AS VALOR FROM ORDCAI B WHERE B.DTLAN <= ") + sDtFim +
                 QStringLiteral(" GROUP BY B.CONTA"));
        for (q.open(); !q.eof(); q.next())
            saldos_.insert(chave(q.text(QStringLiteral("CONTA"))), amountOf(q.value(QStringLiteral("VALOR"))));
        q.close();
    }
    Decimal operator()(const QString& conta) const { return saldos_.value(chave(conta), Decimal(0, 2)); }

private:
    static QString chave(QString conta) {
        while (conta.endsWith(u' ')) conta.chop(1);
        return conta;
    }
    QHash<QString, Decimal> saldos_;
};

}  // namespace

// --- File 29 ---------------------------------------------------------------

void TdmGeraArquivoTxt::ConciliacaoBancaria(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT A.CONTA,  CASE A.GRUPO    WHEN 0 THEN '1'    WHEN 1 THEN '2'    WHEN 2 "
                "THEN '5'    WHEN 3 THEN '3'    WHEN 4 THEN '4'  END AS  GRUPO,  A.NOME, A.DTLAN, A.CHEQN, "
                "(A.CREDI+A.DEBIT) AS VALOR, A.SALDO, B.BALCO, B.CLASSPI  FROM CONCILIA(") +
            sDtFim + QStringLiteral(") A ") + QStringLiteral(" INNER JOIN DESCON B ON B.CONTA = A.CONTA ") +
            QStringLiteral(" WHERE ") + QStringLiteral("     (NOT B.BALCO LIKE '3111%' OR B.BALCO IS NULL) ") +
            QStringLiteral(" AND (A.DTLAN >= ") + sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim +
            QStringLiteral(") ") +
            QStringLiteral(
                " AND (((A.GRUPO > 0) AND (A.GRUPO < 5)) AND (CAST((A.CREDI+A.DEBIT) AS "
                "NUMERIC(14,2)) <> 0)) ") +
            entityFilter(*this, QStringLiteral("B")) + QStringLiteral("ORDER BY A.CONTA, A.DTLAN, A.GRUPO DESC");
        int sequencia = 0;
        writeCourtFile(*this, QStringLiteral("ConciliacaoBancaria"), sql, [&](ClientDataSet& ds) {
            const QDate dtlan = ds.fieldByName(QStringLiteral("DTLAN")).asDate();
            const QString data = DataValida(dtlan) ? DataDDMMAAAA(dtlan) : CampoNumerico(sDtFim, 8);
            const QString tipoItem =
                SoNumeros(fieldText(ds, "CHEQN")).trimmed().isEmpty() ? QStringLiteral("4") : QStringLiteral("1");
            const QString nome = LimpaTexto(fieldText(ds, "NOME"));
            ++sequencia;
            return QStringList{
                CampoTexto(12, CampoNumerico(fieldText(ds, "CONTA").trimmed(), 12)),
                CampoTexto(8, CampoNumerico(QString::number(sequencia), 8)),
                CampoTexto(1, fieldText(ds, "GRUPO")),
                CampoTexto(150, nome.isEmpty() ? QStringLiteral("SEM DESCRICAO") : nome),
                CampoTexto(8, data),
                CampoTexto(11, CampoNumerico(QStringLiteral("0"), 11)),
                amountField(valor(ds, "VALOR")),
                CampoTexto(1, fieldText(ds, "CLASSPI")),
                CampoTexto(1, tipoItem),
            };
        });
    });
}

// --- File 30 ---------------------------------------------------------------

void TdmGeraArquivoTxt::SaldoInicial(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        if (camposValidacao.CheckInicialAtivado) {
            // "Não Exportar Arquivos Iniciais": the file exists, empty.
            writeEmptyFile(*this, QStringLiteral("SaldoInicial"), QStringLiteral("3"));
            return;
        }
        const QString filtroA = entityFilter(*this, QStringLiteral("A"));
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT A.CONTA, A.BALCO, A.CLASSPI, CAST(COALESCE(SUM(A.SALDOINICIAL), 0.00) AS "
                "NUMERIC(14,2)) AS SALDOINICIAL FROM DESCON A      WHERE   (NOT A.BALCO LIKE '3111%' OR "
                "A.BALCO IS NULL) ") +
            filtroA + QStringLiteral(" GROUP BY 1, 2, 3 ") + QStringLiteral("UNION ALL ") +
            QStringLiteral(
                "SELECT CAST('000000000000' AS VARCHAR(12)), A.BALCO, CAST('1' AS VARCHAR(2)), "
                "CAST(COALESCE(SUM(A.SALDOINICIAL), 0.00) AS NUMERIC(14,2)) AS SALDOINICIAL FROM "
                "DESCON A ") +
            QStringLiteral("     WHERE ") + QStringLiteral("  A.BALCO LIKE '3111%' ") + filtroA +
            QStringLiteral(" GROUP BY 1, 2, 3");
        writeCourtFile(*this, QStringLiteral("SaldoInicial"), sql, [](ClientDataSet& ds) {
            return QStringList{
                CampoTexto(12, CampoNumerico(fieldText(ds, "CONTA").trimmed(), 12)),
                amountField(valor(ds, "SALDOINICIAL")),
                CampoTexto(1, fieldText(ds, "CLASSPI")),
            };
        });
    });
}

// --- File 31 ---------------------------------------------------------------

void TdmGeraArquivoTxt::SaldoMensal(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("SaldoMensal")));
        const QString filtroA = entityFilter(*this, QStringLiteral("A"));
        openOn(*cdsAux, QStringLiteral("SELECT DISTINCT A.CONTA, A.BALCO, A.CLASSPI  FROM DESCON A WHERE A.BALCO NOT "
                                       "LIKE '3111%'  AND A.DTLAN <= ") +
                            sDtFim + QStringLiteral(" ") + filtroA);
        if (cdsAux->isEmpty()) {
            // Without a bank account the cash total is not sent either.
            STATUS_TXT = QStringLiteral("3");
            cdsAux->close();
            arquivo.commit();
            return;
        }
        ARQUIVOEXPORTAR = true;
        const SaldosAte saldos(QStringLiteral("(COALESCE(SUM(B.CREDI),0)- COALESCE(SUM(B.DEBIT),0))"), sDtFim);
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
            const Decimal saldo = saldos(fieldText(*cdsAux, "CONTA"));
            arquivo.writeRecord({
                CampoTexto(12, CampoNumerico(fieldText(*cdsAux, "CONTA").trimmed(), 12)),
                amountField(saldo),
                CampoTexto(1, fieldText(*cdsAux, "CLASSPI")),
            });
        }

        // The cash accounts go as one record, their balances summed.
        openOn(*cdsAux,
               QStringLiteral("SELECT DISTINCT A.CONTA, A.BALCO FROM DESCON A    WHERE    A.BALCO LIKE '3111%' ") +
                   filtroA);
        if (!cdsAux->isEmpty()) {
            const SaldosAte saldos(QStringLiteral("(SUM(B.CREDI)-SUM(B.DEBIT))"), sDtFim);
            Decimal total(0, 2);
            for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) total = total + saldos(fieldText(*cdsAux, "CONTA"));
            arquivo.writeRecord({
                QStringLiteral("000000000000"),
                CampoTexto(16, CampoNumericoSinal(ValorFixo(2, total), 16)),
                QStringLiteral("1"),
            });
        }
        cdsAux->close();
        arquivo.commit();
    });
}

// --- File 32 ---------------------------------------------------------------

namespace {

// Writes the inserted supplier inside the store's transaction, under a
// savepoint of its own. A row the server refuses is reported in the error
// list and taken back out of the dataset, so the supplier is not missing from
// the file unnoticed, the rows stored before it stay, and the next supplier's
// apply does not carry the refused row.
bool storeSupplier(TdmGeraArquivoTxt& m, ClientDataSet& erros, ClientDataSet& fornecedores, const QString& codif) {
    QString recusa;
    const marovia::dataset::ScopedHandler reconcile(
        fornecedores.onReconcileError, [&](ClientDataSet&, const marovia::DatabaseError& e,
                                           marovia::dataset::UpdateKind, marovia::dataset::ReconcileAction& acao) {
            recusa = e.message();
            acao = marovia::dataset::ReconcileAction::Cancel;
        });
    marovia::db::Savepoint linha(*dm->Conexao);
    if (fornecedores.changeCount() > 0 && fornecedores.applyUpdates(-1) > 0)
        linha.undo();
    else
        linha.release();
    if (recusa.isNull()) return true;
    m.GravaErro(erros, kSeqFornecedor, kTipoFornecedor, QStringLiteral("NÃO GRAVADO: ") + codif,
                QStringLiteral("FORNECEDOR NÃO GRAVADO PARA ENVIO: ") + recusa.simplified(),
                QStringLiteral("CONFIRA O CADASTRO DO FORNECEDOR NO MODULO CONTAS MENU CADASTROS AUXILIARES, "
                               "3-FORNECEDORES E GERE OS ARQUIVOS NOVAMENTE"));
    m.STATUS_TXT_FORNECEDOR = QStringLiteral("0");
    return false;
}

// A supplier data error: its row in the error list, and the file's status.
void erroFornecedor(TdmGeraArquivoTxt& m, ClientDataSet& erros, const QString& id, const QString& mensagem,
                    const QString& solucao) {
    m.GravaErro(erros, kSeqFornecedor, kTipoFornecedor, id, mensagem, solucao);
    m.STATUS_TXT_FORNECEDOR = QStringLiteral("0");
}

// The entities themselves must be registered as suppliers.
void verificaEntidadesCadastradas(TdmGeraArquivoTxt& m, ClientDataSet& erros) {
    ClientDataSet& cdsAux = *m.cdsAux;
    openOn(cdsAux, QStringLiteral("SELECT E.CGC, E.NOME FROM TABEMPRESA E WHERE TRIM(LEADING '0' FROM TRIM(E.TIPO)) IN "
                                  "('1','2') UNION SELECT E.CGC, "
                                  "E.NOME FROM TABEMPRESA E WHERE (NOT E.CGC IN(SELECT J.CGC FROM TABEMPRESA J WHERE "
                                  "TRIM(LEADING '0' FROM TRIM(J.TIPO)) IN ('1','2')))"));
    for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
        const QString cgc = fieldText(cdsAux, "CGC");
        const int existe = singleValue(*dm->qrAux,
                                       QStringLiteral("SELECT COUNT(*) EXISTE FROM DESFOR WHERE DESFOR.AUDESP_NUMERO = "
                                                      ":NUMERO"),
                                       QStringLiteral("EXISTE"), {{QStringLiteral("NUMERO"), SoNumeros(cgc)}})
                               .toInt();
        if (existe == 0)
            erroFornecedor(
                m, erros, cgc, QStringLiteral("FORNECEDOR NÃO CADASTRADO [") + fieldText(cdsAux, "NOME") + u']',
                QStringLiteral("FAÇA O CADASTRO NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"));
    }
}

// Suppliers registered more than once under one CPF/CNPJ.
void verificaDuplicados(TdmGeraArquivoTxt& m, ClientDataSet& erros) {
    ClientDataSet& cdsAux = *m.cdsAux;
    openOn(cdsAux,
           QStringLiteral("SELECT     A.INSMF, COUNT(*) FROM DESFOR A WHERE NOT A.INSMF IS NULL AND A.AUDESP_TIPO "
                          "<> 3 GROUP BY A.INSMF HAVING COUNT(*) > 1 ORDER BY 2"));
    for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
        const QString insmf = fieldText(cdsAux, "INSMF");
        if (insmf == QStringLiteral("00.000.000/0000-00")) continue;  // the placeholder of suppliers without one
        erroFornecedor(m, erros, insmf, QStringLiteral("FORNECEDOR EM DUPLICIDADE"),
                       QStringLiteral("INFORME NESSE MESMO MÓDULO EM UTILITÁRIOS > ACERTA CADASTRO DUPLICADOS"));
    }
}

// The personnel natures: a supplier with a non-zero commitment of one of
// them is sent only when its CODTIP is "01" or "02". The commitment's own
// classification or, for a carried-over one, last year's.
const QString kNaturezaDePessoal = QStringLiteral(
    "((((E.CATEGORIA = '3') AND (E.GRUPO = '1') AND (E.ELEMENTO IN ('01', '03', '04', '05', '10', '11', '16', "
    "'92'))) OR ((E.CATEGORIA = '3') AND (E.GRUPO = '3') AND (E.ELEMENTO IN ('18', '46', '48')))) OR "
    "(((SUBSTRING(E.CATEC_ANT FROM 1 FOR 1) = '3') AND (SUBSTRING(E.CATEC_ANT FROM 3 FOR 1) = '1') AND "
    "(SUBSTRING(E.CATEC_ANT FROM 8 FOR 2) IN ('01', '03', '04', '05', '10', '11', '16', '92'))) OR "
    "((SUBSTRING(E.CATEC_ANT FROM 1 FOR 1) = '3') AND (SUBSTRING(E.CATEC_ANT FROM 3 FOR 1) = '3') AND "
    "(SUBSTRING(E.CATEC_ANT FROM 8 FOR 2) IN ('18', '46', '48')))))");

// The suppliers of the period: those of a non-zero commitment of the
// entities' budget lines (or of carried-over payables) dated up to the
// period's end, and those the court journal names within the period. A
// supplier outside the CODTIP "01"/"02" kinds is taken from the first only
// when none of its own non-zero commitments, of any entity, is of a
// personnel nature, so one payroll commitment elsewhere does not drop every
// ordinary supplier.
//
// Each supplier is judged once. The commitments are read in one pass, in
// their order on the disk, their budget lines held in memory beside them
// (the ficha compared as an expression on both sides, so that neither is
// read by index), and summed up per supplier: whether it has one of the
// period and one of a personnel nature. Joining every commitment and asking
// the personnel question again for each one read a supplier's commitments
// once per commitment it had; asking it once per supplier read them all by
// index, page after scattered page, which costs more per row as the table
// outgrows the cache. The journal is asked once per supplier by its index
// on supplier and date.
QString fornecedoresDoPeriodo(const TdmGeraArquivoTxt& m) {
    const QString colunas = QStringLiteral(
        "A.INSMF, A.NOME, A.CODIF, A.ENDER, A.NUMERO, A.BAIRRO, A.CEP, A.TELEF, COALESCE(A.CEPCI, (SELECT FIRST 1 "
        "CADCLI.CID FROM CADCLI)) AS CEPCI, COALESCE(A.UF, (SELECT FIRST 1 CADCLI.EST FROM CADCLI)) AS UF ");
    return QStringLiteral("SELECT DISTINCT ") + colunas +
           QStringLiteral("FROM DESFOR A INNER JOIN (SELECT E.CODIF, MAX(CASE WHEN (E.DATAE <= ") + m.sDtFim +
           QStringLiteral(")") +
           filtro(m.FILTRO_EMPRESA, QStringLiteral("TABEMPRESA.EMPRESA"), QStringLiteral("D.EMPRESA")) +
           QStringLiteral(" THEN 1 ELSE 0 END) AS DO_PERIODO, MAX(CASE WHEN ") + kNaturezaDePessoal +
           QStringLiteral(
               " THEN 1 ELSE 0 END) AS DE_PESSOAL FROM DESPES E INNER JOIN DESDIS D ON D.FICHA + 0 = E.FICHA + 0 "
               "WHERE (E.VADEM <> 0) AND ((D.EXTRA = 'N') OR (D.BALCO LIKE '3211%')) GROUP BY E.CODIF) F ON "
               "F.CODIF = A.CODIF WHERE (F.DO_PERIODO = 1) AND ((F.DE_PESSOAL = 0) OR (A.CODTIP IN ('01','02'))) "
               "UNION SELECT DISTINCT ") +
           colunas +
           QStringLiteral(
               "FROM DESFOR A WHERE EXISTS (SELECT 1 FROM CONDIA_TCE E WHERE E.FORN_IDENT = "
               "A.AUDESP_NUMERO AND (E.DATAE >= ") +
           m.sDtIni + QStringLiteral(") AND (E.DATAE <= ") + m.sDtFim + QStringLiteral(")") +
           filtro(m.FILTRO_EMPRESA, QStringLiteral("TABEMPRESA.EMPRESA"), QStringLiteral("E.UG")) +
           QStringLiteral(") AND ((NOT A.INSMF IS NULL) AND (A.INSMF <> ''))");
}

// The data errors of the supplier on the current row of `linha`; the
// payroll's own row ("0") is named after the entity.
void verificaFornecedor(TdmGeraArquivoTxt& m, ClientDataSet& erros, const ClientDataSet& linha) {
    const QString insmf = fieldText(linha, "INSMF");
    const QString codif = fieldText(linha, "CODIF");
    const bool folha = codif == QStringLiteral("0");
    const QString idLocal = folha ? QStringLiteral("FOLHA (INTERNO)") : codif;
    const QString solucaoLocal = folha ? kSolucaoEntidade : kSolucaoFornecedor;
    const auto erro = [&](const QString& id, const QString& mensagem, const QString& solucao) {
        erroFornecedor(m, erros, id, mensagem, solucao);
    };

    if (insmf.trimmed().isEmpty())
        erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), kSolucaoFornecedor);
    else if (fieldText(linha, "NOME").trimmed().isEmpty())
        erro(codif, QStringLiteral("NOME DO FORNECEDOR INVALIDO"), kSolucaoFornecedor);
    else if (insmf.size() < 14)
        erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), kSolucaoFornecedor);
    if (fieldText(linha, "CEPCI").trimmed().isEmpty())
        erro(idLocal, QStringLiteral("CIDADE DO FORNECEDOR INVALIDO"), solucaoLocal);
    if (fieldText(linha, "UF").trimmed().isEmpty())
        erro(idLocal, QStringLiteral("UF DO FORNECEDOR INVALIDO"), solucaoLocal);
    if (folha) return;
    // A formatted CPF has 14 characters, a formatted CNPJ 18.
    if (insmf.size() == 14) {
        dm->EvCheckCPF1->setCPF(insmf.trimmed());
        if (!dm->EvCheckCPF1->Valid())
            erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), kSolucaoFornecedor);
    } else if (insmf.size() == 18) {
        dm->EvCheckCNPJ1->setCNPJ(insmf.trimmed());
        if (!dm->EvCheckCNPJ1->Valid())
            erro(codif, QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO"), kSolucaoFornecedor);
    }
}

// The key the history keeps a supplier under and its kind: "1" a CPF, "2"
// a CNPJ, "3" the supplier's own code when it has neither.
struct ChaveFornecedor {
    QString chave;
    QString tipo;
};

ChaveFornecedor chaveFornecedor(const QString& insmf, const QString& codif) {
    if (LimpaTexto(insmf).isEmpty()) return {CampoNumerico(LimpaTexto(codif), 14), QStringLiteral("3")};
    // A formatted CPF has 14 characters.
    if (insmf.size() == 14) return {CampoNumerico(insmf, 11), QStringLiteral("1")};
    return {CampoNumerico(insmf, 14), QStringLiteral("2")};
}

// Adds the supplier on the current row of `linha` to the history under the
// reference and stores it; false when the database refused it (the row is
// gone from the history again).
bool guardaFornecedor(TdmGeraArquivoTxt& m, ClientDataSet& erros, ClientDataSet& fornecedores,
                      const ClientDataSet& linha, const QString& referencia, const ChaveFornecedor& chave) {
    fornecedores.append();
    const auto poe = [&](const char* campo, const QString& v) {
        fornecedores.fieldByName(QString::fromLatin1(campo)).setValue(v);
    };
    poe("CPFCNPJ", chave.chave);
    poe("REF", referencia);
    poe("NOME", LimpaTexto(fieldText(linha, "NOME")));
    poe("ENDERECO", QString());
    poe("NUMERO", QString());
    poe("BAIRRO", QString());
    poe("CEP", QString());
    poe("FONE", QString());
    poe("TIPO", chave.tipo);
    poe("UF", LimpaTexto(fieldText(linha, "UF")));
    poe("CIDADE", LimpaTexto(fieldText(linha, "CEPCI")));
    fornecedores.post();
    return storeSupplier(m, erros, fornecedores, fieldText(linha, "CODIF"));
}

// Stores under REFERENCIA ("MM.YYYY") every supplier of the period that no
// reference holds yet, and records the supplier data errors.
void GRAVA_Fornecedores(TdmGeraArquivoTxt& m, ClientDataSet& cdsXML_Erros, const QString& REFERENCIA) {
    executa(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR WHERE REF = :REF"), {{QStringLiteral("REF"), REFERENCIA}});
    verificaEntidadesCadastradas(m, cdsXML_Erros);
    verificaDuplicados(m, cdsXML_Erros);

    ClientDataSet& cdsAux = *m.cdsAux;
    openOn(cdsAux, fornecedoresDoPeriodo(m));
    if (!cdsAux.isEmpty()) {
        m.ARQUIVOEXPORTAR = true;
        ClientDataSet& fornecedores = *dm->cdsFORNECEDOR;
        openOn(fornecedores, QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR"));
        // Sent once a year: a supplier stored under any reference stays
        // there, and the row stored here also stops a second one. The keys
        // are gathered once: searching the history for each supplier of the
        // period cost the history's length per supplier.
        QSet<QString> guardados;
        const marovia::dataset::Field& cpfcnpj = fornecedores.fieldByName(QStringLiteral("CPFCNPJ"));
        for (fornecedores.first(); !fornecedores.eof(); fornecedores.next())
            if (!cpfcnpj.isNull()) guardados.insert(cpfcnpj.value().toString());
        for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
            verificaFornecedor(m, cdsXML_Erros, cdsAux);
            const ChaveFornecedor chave = chaveFornecedor(fieldText(cdsAux, "INSMF"), fieldText(cdsAux, "CODIF"));
            if (guardados.contains(chave.chave)) continue;
            if (guardaFornecedor(m, cdsXML_Erros, fornecedores, cdsAux, REFERENCIA, chave))
                guardados.insert(chave.chave);
        }
    }
    cdsAux.close();
    QCoreApplication::processEvents();
}

// Short enough for the status line of the window at its natural width.
const QString kAguardandoHistorico = QStringLiteral(
    "Aguardando outro usuário (outra exportação, por exemplo) terminar de gravar o histórico dos fornecedores...");
const QString kHistoricoRetido = QStringLiteral(
    "A geração dos arquivos foi interrompida: outro usuário está gravando o histórico de envio dos fornecedores há "
    "mais tempo do que uma exportação leva (outra exportação para o SAGRES, por exemplo, que parou no meio).\rQuando "
    "a outra exportação terminar ou for fechada, gere os arquivos novamente.");

// The wait for another session that holds the suppliers' send history: one
// pause between two requests for it. The status line says what the run
// waits for and the window stays alive; "Cancelar" and the program's end
// stop the run there, as they stop it between files; once the holder has
// kept it for longer than supplierHistoryWait (its program frozen, its
// machine asleep or off the network), the run stops, saying so.
class EsperaHistorico {
public:
    EsperaHistorico(TdmGeraArquivoTxt& m, QLabel* lblStatus) : m_(m), lblStatus_(lblStatus) {}

    void operator()() {
        if (!limite_) {
            limite_ = QDeadlineTimer(m_.supplierHistoryWait);
            if (lblStatus_) lblStatus_->setText(kAguardandoHistorico);
        }
        const QDeadlineTimer pausa(250);
        for (;;) {
            QCoreApplication::processEvents();
            marovia::sys::stopIfEndRequested();
            if (m_.Parar) throw ParadaDoUsuario{};
            if (limite_->hasExpired()) throw HeldByAnotherSession(kHistoricoRetido);
            if (pausa.hasExpired()) return;
            QThread::msleep(20);
        }
    }

private:
    TdmGeraArquivoTxt& m_;
    QLabel* lblStatus_;
    std::optional<QDeadlineTimer> limite_;
};

}  // namespace

void TdmGeraArquivoTxt::Fornecedores(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*, QLabel* lblStatus) {
    runGenerator([&] {
        STATUS_TXT_FORNECEDOR = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("Fornecedores")));
        // The supplier history of the run is stored in one transaction (a
        // caller's, when one is open): a run that fails on its way leaves the
        // history as it was. The history is the database's, whatever the
        // entity: the transaction takes the table for itself, so that the run
        // of another entity at the same time stores and reads its month after
        // this one (or before it), as runs one after the other do, instead of
        // deleting what this one stored or meeting it in an update conflict.
        // The file's rows are read before the commit for the same reason.
        marovia::db::TransactionGuard transacao(*dm->Conexao, {QStringLiteral("SAGRES_FORNECEDOR")},
                                                EsperaHistorico(*this, lblStatus));
        // A January run starts the year's supplier history afresh.
        if (DtIni.month() == 1) executa(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR"));
        const QString janeiro = QStringLiteral("01.") + Mexer;
        const int tot =
            singleValue(*dm->qrAux, QStringLiteral("SELECT count(*) AS TOT FROM SAGRES_FORNECEDOR WHERE REF = :REF"),
                        QStringLiteral("TOT"), {{QStringLiteral("REF"), janeiro}})
                .toInt();
        if (lblStatus) lblStatus->setText(QStringLiteral("10. GRAVANDO ... FORNECEDORES"));
        if (tot == 0) GRAVA_Fornecedores(*this, cdsXML_Erros, janeiro);
        const QString referencia = DtFim.toString(QStringLiteral("MM.yyyy"));
        GRAVA_Fornecedores(*this, cdsXML_Erros, referencia);

        openOn(*cdsAux, QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR WHERE REF = :REF"),
               {{QStringLiteral("REF"), referencia}});
        if (cdsAux->isEmpty())
            STATUS_TXT_FORNECEDOR = QStringLiteral("3");
        else
            ARQUIVOEXPORTAR = true;
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next())
            arquivo.writeRecord({
                CampoTexto(14, CampoNumerico(LimpaTexto(fieldText(*cdsAux, "CPFCNPJ")), 14)),
                CampoTexto(80, LimpaTexto(fieldText(*cdsAux, "NOME"))),
                CampoTexto(1, fieldText(*cdsAux, "TIPO")),
                CampoTexto(2, LimpaTexto(fieldText(*cdsAux, "UF"))),
                CampoTexto(60, LimpaTexto(fieldText(*cdsAux, "CIDADE"))),
            });
        cdsAux->close();
        // The history marks the suppliers as sent: none once the program is
        // asked to end.
        marovia::sys::stopIfEndRequested();
        transacao.commit();
        arquivo.commit();
    });
}
