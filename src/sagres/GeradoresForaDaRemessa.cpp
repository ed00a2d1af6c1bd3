// Generators of the court files that the monthly run does not produce: the
// balances of the chart accounts and of their current accounts (which also
// keep MAROVIA_SALDO_CC), the funded debt, and two files that are sent
// empty. Nothing in the program calls them yet.

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/f_Aguarde.h"
#include "pcasp/InstalaMotorPCASP.h"
#include "pcasp/uTPCASPContaCorrente.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <map>
#include <memory>
#include <optional>
#include <set>

using marovia::Error;
using marovia::dataset::ClientDataSet;
using marovia::db::Decimal;
using namespace funcoes_tce;
using namespace generators;

namespace {

QString ZeroValor() {
    return CampoTexto(16, CampoNumerico(QStringLiteral("0,00"), 16));
}

// The year-end closing stands under the months 13 and 14 of the trial
// balance; the run form's month list never offers it.
bool ModoEncerramento(const TdmGeraArquivoTxt& m) {
    return m.camposValidacao.MesSagres.left(2) == QLatin1String("13");
}

// The entity filter of the run over another column than the entity table's.
QString FiltroCom(const TdmGeraArquivoTxt& m, const QString& coluna) {
    return QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA.EMPRESA"), coluna);
}

// The reference month: characters 5 and 6 of sDtIni ('dd.mm.yyyy').
QString MesReferencia(const TdmGeraArquivoTxt& m) {
    return m.sDtIni.mid(4, 2);
}

}  // namespace

// --- SaldosContasContabeis.txt ---------------------------------------------

namespace {

const char* const kSaldosMensal =
    R"sql(SELECT   A.MES,   C.CODAUDESP,   A.BALCO,   SUM(A.SALDO_INICIAL) AS SALDO_INICIAL,   SUM(A.CREDI) AS CREDI,   SUM(A.DEBIT) AS DEBIT,   SUM(A.SALDO_FINAL) AS SALDO_FINAL,   B.D_C,   B.TITCO FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON A.BALCO = B.BALCO INNER JOIN TABEMPRESA C ON C.EMPRESA = A.UG WHERE     (A.MES = :MES) AND (B.ESCRITURACAO = 'S') )sql";
const char* const kSaldosMensalFim =
    R"sql( GROUP BY A.MES, C.CODAUDESP, A.BALCO, B.D_C, B.TITCO ORDER BY A.BALCO, C.CODAUDESP)sql";

// The closing: the opening balance of month 13, the credits and debits of
// months 13 and 14 and the final balance of month 14.
QString SaldosEncerramento(const QString& f) {
    const QString agrupa = QStringLiteral("   group by C.CODAUDESP, A.BALCO, B.D_C, B.TITCO  ");
    const QString de = QStringLiteral(
        "   from CONPLA_TCE_MES A    inner join CONPLA_TCE B on A.BALCO = B.BALCO    inner join TABEMPRESA C on "
        "C.EMPRESA = A.UG ");
    return QStringLiteral(
               "WITH RECURSIVE TABELA AS (    select DISTINCT C.CODAUDESP, A.BALCO, B.D_C, B.TITCO, "
               "sum(A.SALDO_INICIAL) as SALDO_INICIAL, 0.00 as CREDI, 0.00 as DEBIT, 0.00 as SALDO_FINAL    from "
               "CONPLA_TCE_MES A    inner join CONPLA_TCE B on A.BALCO = B.BALCO    inner join TABEMPRESA C on "
               "C.EMPRESA = A.UG    where (A.MES = '13')    and (B.ESCRITURACAO = 'S') ") +
           f + agrupa + QStringLiteral("   union ") +
           QStringLiteral(
               "   select DISTINCT C.CODAUDESP, A.BALCO, B.D_C, B.TITCO, 0.00 as SALDO_INICIAL, "
               "sum(A.CREDI) as CREDI, 0.00 as DEBIT, 0.00 as SALDO_FINAL ") +
           de + QStringLiteral("   where (A.MES in ('13','14'))    and (B.ESCRITURACAO = 'S') ") + f + agrupa +
           QStringLiteral("   union  ") +
           QStringLiteral(
               "   select DISTINCT C.CODAUDESP, A.BALCO, B.D_C, B.TITCO, 0.00 as SALDO_INICIAL, 0.00 as "
               "CREDI, sum(A.DEBIT) as DEBIT, 0.00 as SALDO_FINAL ") +
           de + QStringLiteral("   where (A.MES in ('13','14'))    and (B.ESCRITURACAO = 'S') ") + f + agrupa +
           QStringLiteral("   union  ") +
           QStringLiteral(
               "   select DISTINCT C.CODAUDESP, A.BALCO, B.D_C, B.TITCO, 0.00 as SALDO_INICIAL, 0.00 as "
               "CREDI, 0.00 as DEBIT, sum(A.SALDO_FINAL) as SALDO_FINAL ") +
           de + QStringLiteral("   where (A.MES = '14')    and (B.ESCRITURACAO = 'S') ") + f + agrupa +
           QStringLiteral(
               ") SELECT DISTINCT CODAUDESP, BALCO, D_C, TITCO, sum(SALDO_INICIAL) as SALDO_INICIAL, sum(CREDI) as "
               "CREDI, sum(DEBIT) as DEBIT, sum(SALDO_FINAL) as SALDO_FINAL FROM TABELA GROUP BY CODAUDESP, BALCO, "
               "D_C, TITCO ");
}

// The entities of the run as the error row names them: the codes of the
// entity filter, "1" or "1,2,3".
QString EntidadesDoFiltro(const QString& filtro) {
    QString t = filtro;
    t.replace(QStringLiteral("AND (TABEMPRESA.EMPRESA IN ("), QStringLiteral(" "));
    const int fim = int(t.indexOf(u')'));
    return (fim < 0 ? t : t.left(fim)).trimmed();
}

}  // namespace

void TdmGeraArquivoTxt::SaldosContasContabeis(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        const QString f = FiltroCom(*this, QStringLiteral("A.UG"));
        const bool encerramento = ModoEncerramento(*this);
        const QString sql = encerramento ? SaldosEncerramento(f)
                                         : QString::fromUtf8(kSaldosMensal) + f + QString::fromUtf8(kSaldosMensalFim);
        FileOptions opcoes;
        if (!encerramento) opcoes.params = {{QStringLiteral("MES"), MesReferencia(*this)}};
        writeCourtFile(
            *this, QStringLiteral("SaldosContasContabeis"), sql,
            [&](ClientDataSet& ds) {
                const QString balco = fieldText(ds, "BALCO");
                const QString dc = fieldText(ds, "D_C");
                const Decimal inicial = ds.fieldByName(QStringLiteral("SALDO_INICIAL")).asDecimal();
                const Decimal credito = ds.fieldByName(QStringLiteral("CREDI")).asDecimal();
                const Decimal debito = ds.fieldByName(QStringLiteral("DEBIT")).asDecimal();
                const Decimal final_ = ds.fieldByName(QStringLiteral("SALDO_FINAL")).asDecimal();
                if (Arredonda(2, inicial - credito + debito) != Arredonda(2, final_)) {
                    GravaErro(cdsXML_Erros, 45, QStringLiteral("SALDOS DAS CONTAS CONTÁBEIS"),
                              QStringLiteral("CONTA: ") + balco,
                              QStringLiteral("SALDO FINAL NÃO CONFERE COM O SALDO INICIAL - CRED + DEBIT"),
                              QStringLiteral("VERIFIQUE OS SALDOS DESSA CONTA PARA AS ENTIDADES ( ") +
                                  EntidadesDoFiltro(FILTRO_EMPRESA) + QStringLiteral(" )"));
                    STATUS_TXT = QStringLiteral("0");
                }
                return QStringList{
                    CampoTexto(20, ZerosDireita(balco, 20)),
                    amountField(inicial),
                    CampoTexto(1, NaturezaSaldo(dc, balco, inicial)),
                    amountField(debito),
                    amountField(credito),
                    amountField(final_),
                    CampoTexto(1, NaturezaSaldo(dc, balco, final_)),
                    ZeroValor(),
                    ZeroValor(),
                };
            },
            opcoes);
    });
}

// --- SaldosContasCorrentes.txt ---------------------------------------------

namespace {

// The unit and the application link, as the keys read them; and the bank
// account with the journal row's court account among its details, which
// PB's bank-account key reads. An account may have several details for one
// court account: the details are joined as distinct pairs, so each journal
// row is counted once.
const QString kJuncoes = QStringLiteral(
    "LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO = "
    "CONDIA_TCE.VINGRUPO AND VINCODIGO.VINCODIGO = CONDIA_TCE.VINCODIGO LEFT JOIN DESCON ON DESCON.CONTA = "
    "CONDIA_TCE.CONTA LEFT JOIN (SELECT DISTINCT CONTA, BALCO_TCE FROM DESCON_DETALHE) DESCON_DETALHE ON "
    "DESCON_DETALHE.CONTA = CONDIA_TCE.CONTA AND DESCON_DETALHE.BALCO_TCE = CONDIA_TCE.BALCO ");
const QString kTipoConta = QStringLiteral("TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4))");

// One block of the balance or movement text. The key is grouped over a
// derived table: a key with sub-selects (PB's revenue key) cannot be grouped
// by its position in the select list.
QString Bloco(const QString& chave, const QString& tipo, const QString& condicao, const QString& filtroTipo,
              bool movimento) {
    const QString interno = QStringLiteral("SELECT   CONDIA_TCE.BALCO,   ") + chave +
                            QStringLiteral(" AS CONTACORRENTE,   ") + tipo +
                            QStringLiteral(
                                " AS TIPO,   CONPLA_TCE.D_C,   CONDIA_TCE.DEBIT, CONDIA_TCE.CREDI "
                                "FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = "
                                "CONDIA_TCE.BALCO ") +
                            kJuncoes + QStringLiteral("WHERE ") + condicao + filtroTipo;
    const QString somas = movimento
                              ? QStringLiteral(
                                    "  CAST(SUM(COALESCE(CREDI, 0)) AS DOUBLE PRECISION) AS CREDITO,   "
                                    "CAST(SUM(COALESCE(DEBIT, 0)) AS DOUBLE PRECISION)  AS DEBITO ")
                              : QStringLiteral(
                                    " (CAST(SUM(COALESCE(DEBIT, 0)) AS DOUBLE PRECISION) - CAST(SUM(COALESCE(CREDI, "
                                    "0)) AS DOUBLE PRECISION)) AS SALDO ");
    return QStringLiteral("SELECT BALCO, CONTACORRENTE, TIPO, D_C, ") + somas + QStringLiteral("FROM (") + interno +
           QStringLiteral(") GROUP BY 1, 2, 3, 4");
}

// The key expression of a current-account type in the plan in force, or
// '99' for a type the state does not define. A type the state defines
// without a grouping text of one expression cannot be put in the statement:
// the file cannot be produced for that state.
QString ChaveDoTipo(IPCASP& motor, int tipo) {
    const QVariant g = motor.GetContaCorrente(tipo, QStringLiteral("G"));
    if (g.isValid() && marovia::pcasp::UmaExpressao(g.toString()))
        return QStringLiteral("COALESCE((") + g.toString() + QStringLiteral("), '99')");
    if (!motor.GetContaCorrente(tipo, QStringLiteral("A")).isValid()) return QStringLiteral("'99'");
    throw Error(QStringLiteral("SaldosContasCorrentes: a conta corrente do tipo %1 do plano de contas do estado %2 "
                               "não tem uma chave de agrupamento em uma só expressão; o arquivo não pode ser gerado.")
                    .arg(tipo)
                    .arg(motor.GetUFPlano()));
}

// The types that get a block: 1 to 7, and any further type the state's key
// table defines.
QList<int> TiposDoPlano(IPCASP& motor) {
    QList<int> tipos{1, 2, 3, 4, 5, 6, 7};
    const marovia::pcasp::KeyTable* tabela = marovia::pcasp::TabelaContaCorrente(motor.GetUFPlano());
    if (!tabela) return tipos;
    int maior = 0;
    for (std::size_t i = 0; i < tabela->quantas; ++i) maior = std::max(maior, tabela->celulas[i].tipo);
    for (int t = 8; t <= maior; ++t)
        if (motor.GetContaCorrente(t, QStringLiteral("A")).isValid()) tipos << t;
    return tipos;
}

// Whether an account of the chart that takes entries is of the
// current-account type: the conditions on the chart of the type's block.
bool TipoEmUso(int tipo) {
    marovia::db::Query q(dm->Conexao, QStringLiteral("qrTipoCC"));
    q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM CONPLA_TCE WHERE (CONPLA_TCE.ESCRITURACAO = 'S') AND (") +
             kTipoConta + QStringLiteral(" = :TIPO)"));
    q.setParam(QStringLiteral("TIPO"), QStringLiteral("(%1)").arg(tipo));
    q.open();
    const bool usado = !q.eof();
    q.close();
    return usado;
}

// Where the two statements are written for support, when the installation
// names a folder ([MAROVIA] PASTA_SQL_CC of VOLM.INI; empty: not written).
void GravaSql(const QString& movimento, const QString& saldo) {
    const QString pasta = marovia::ini::IniFile(PastaIni() + QStringLiteral("VOLM.INI"))
                              .readString(QStringLiteral("MAROVIA"), QStringLiteral("PASTA_SQL_CC"))
                              .trimmed();
    if (pasta.isEmpty()) return;
    const std::pair<const char*, const QString*> arquivos[] = {{"SQL_CC_PE.TXT", &movimento},
                                                               {"SQL_SD_PE.TXT", &saldo}};
    for (const auto& [nome, texto] : arquivos) {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((*texto + QStringLiteral("\r\n")).toUtf8());
    }
}

QList<QVariantList> Linhas(const QString& sql, QStringList& campos) {
    marovia::db::Query q(dm->Conexao, QStringLiteral("qrSaldoCC"));
    q.setSql(sql);
    q.open();
    campos.clear();
    for (const auto& f : q.fields()) campos << f.name.toUpper();
    QList<QVariantList> linhas = q.fetchAll();
    q.close();
    return linhas;
}

const char* const kApagaSaldos =
    R"sql(DELETE FROM MAROVIA_SALDO_CC WHERE     EMPRESA       = :EMPRESA AND EXERCICIO     = :EXERCICIO AND MES           = :MES )sql";
const char* const kInsereSaldo =
    R"sql(INSERT INTO MAROVIA_SALDO_CC (EMPRESA, EXERCICIO, MES, BALCO, CONTACORRENTE, SALDO_INICIAL, SALDO_INICIAL_DC, DEBITO, CREDITO, SALDO_FINAL, SALDO_FINAL_DC, DEBITO_ENCER, CREDITO_ENCER) VALUES (:EMPRESA, :EXERCICIO, :MES, :BALCO, :CONTACORRENTE, :SALDO_INICIAL, :SALDO_INICIAL_DC, :DEBITO, :CREDITO, :SALDO_FINAL, :SALDO_FINAL_DC, 0, 0))sql";

// One current account of the file: its balance before the month, the
// month's debits and credits, and the natures of both balances.
struct SaldoCC {
    QString balco;
    QString conta;
    double anterior = 0;
    QString marcador;
    double debito = 0;
    double credito = 0;
    QString dcMovimento;
};

}  // namespace

std::shared_ptr<IPCASP> TdmGeraArquivoTxt::BuscaPCASP() {
    return MotorPCASP(*dm);
}

void TdmGeraArquivoTxt::SaldosContasCorrentes(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // A run that fails leaves no file under the court's name, not even
        // an earlier one.
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("SaldosContasCorrentes")));
        // The unit becomes EMPRESA of the rows and picks those replaced.
        bool ok = false;
        const int unidade = camposValidacao.Unidade.trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("SaldosContasCorrentes: a unidade \"%1\" não é um número inteiro.")
                            .arg(camposValidacao.Unidade));
        std::shared_ptr<IPCASP> motor = BuscaPCASP();
        if (!motor) throw Error(QStringLiteral("SaldosContasCorrentes: o motor PCASP não foi carregado."));

        const bool encerramento = ModoEncerramento(*this);
        const QString mes = MesReferencia(*this);
        // January (and the closing) start on 2 January; only this file reads it.
        const QString dtIni =
            encerramento || mes == QLatin1String("01") ? QStringLiteral("'02.01.") + Mexer + u'\'' : sDtIni;
        const QString tipoEntrada = encerramento
                                        ? QStringLiteral("  and (CONDIA_TCE.IE <= 34) ")
                                        : QStringLiteral(" AND ((CONDIA_TCE.IE > 1) and (CONDIA_TCE.IE < 32)) ");
        const QString condSaldo = encerramento
                                      ? QStringLiteral("    (CONDIA_TCE.IE < 32) ")
                                      : QStringLiteral("    (CONDIA_TCE.DATAE < ") + dtIni + QStringLiteral(") ");
        const QString condMovimento = encerramento ? QStringLiteral("    (CONDIA_TCE.IE >= 32) ")
                                                   : QStringLiteral("    (CONDIA_TCE.DATAE >= ") + dtIni +
                                                         QStringLiteral(" AND CONDIA_TCE.DATAE <= ") + sDtFim +
                                                         QStringLiteral(") ");
        const QString f = FiltroCom(*this, QStringLiteral("CONDIA_TCE.UG"));
        const QString comum = QStringLiteral("AND (CONPLA_TCE.ESCRITURACAO = 'S') ") + f + u' ';

        // Every key is settled before anything is written or deleted.
        QStringList saldo, movimento, tiposDoEstado;
        for (int i : TiposDoPlano(*motor)) {
            const QString tipo = QStringLiteral("(%1)").arg(i);
            tiposDoEstado << u'\'' + tipo + u'\'';
            // A type no account of the chart uses gives no rows: its key is
            // not needed, and one that cannot be grouped does not stop the file.
            if (!TipoEmUso(i)) continue;
            const QString chave = ChaveDoTipo(*motor, i);
            const QString doTipo =
                QStringLiteral("AND (") + kTipoConta + QStringLiteral(" = '") + tipo + QStringLiteral("') ");
            saldo << Bloco(chave, kTipoConta, condSaldo, comum + doTipo, false);
            movimento << Bloco(chave, kTipoConta, condMovimento,
                               comum + (encerramento ? QString() : tipoEntrada) + doTipo, true);
        }
        // Accounts without a type, or of a type the state does not key.
        const QString semTipo =
            QStringLiteral("AND ((CONPLA_TCE.ESPECIFIC = '') or (CONPLA_TCE.ESPECIFIC IS NULL) or (") + kTipoConta +
            QStringLiteral(" NOT IN (") + tiposDoEstado.join(u',') + QStringLiteral("))) ") + f + u' ';
        const QString condComum = QStringLiteral("AND (CONPLA_TCE.ESCRITURACAO = 'S') ");
        saldo << Bloco(QStringLiteral("'99'"), QStringLiteral("'(99)'"), condSaldo, condComum + semTipo, false);
        movimento << Bloco(QStringLiteral("'99'"), QStringLiteral("'(99)'"), condMovimento,
                           condComum + semTipo + tipoEntrada, true);
        const QString textoSaldo = saldo.join(QStringLiteral(" UNION "));
        const QString textoMovimento = movimento.join(QStringLiteral(" UNION "));
        GravaSql(textoMovimento, textoSaldo);

        QStringList camposSaldo, camposMovimento;
        QList<QVariantList> saldos, movimentos;
        {
            TFrmAguarde aguarde;
            aguarde.show();
            aguarde.repaint();
            QCoreApplication::processEvents();
            saldos = Linhas(textoSaldo, camposSaldo);
            movimentos = Linhas(textoMovimento, camposMovimento);
        }
        auto col = [](const QStringList& campos, const char* nome) { return int(campos.indexOf(QLatin1String(nome))); };
        auto texto = [](const QVariant& v) { return v.isValid() ? v.toString() : QString(); };

        // The balances before the month, by account and key.
        std::map<std::pair<QString, QString>, std::pair<double, QString>> anteriores;
        for (const QVariantList& l : saldos)
            anteriores[{texto(l.at(col(camposSaldo, "BALCO"))), texto(l.at(col(camposSaldo, "CONTACORRENTE")))}] = {
                l.at(col(camposSaldo, "SALDO")).toDouble(), texto(l.at(col(camposSaldo, "D_C")))};

        QList<SaldoCC> contas;
        std::set<std::pair<QString, QString>> comMovimento;
        for (const QVariantList& l : movimentos) {
            SaldoCC s;
            s.balco = texto(l.at(col(camposMovimento, "BALCO")));
            s.conta = texto(l.at(col(camposMovimento, "CONTACORRENTE")));
            s.debito = l.at(col(camposMovimento, "DEBITO")).toDouble();
            s.credito = l.at(col(camposMovimento, "CREDITO")).toDouble();
            s.dcMovimento = texto(l.at(col(camposMovimento, "D_C")));
            s.marcador = s.dcMovimento;
            const auto a = anteriores.find({s.balco, s.conta});
            if (a != anteriores.end()) {
                s.anterior = a->second.first;
                s.marcador = a->second.second;
            }
            comMovimento.insert({s.balco, s.conta});
            contas << s;
        }
        // A balance carried into a month without movement is still a balance
        // of the month.
        for (const auto& [chave, valor] : anteriores) {
            if (comMovimento.count(chave) || Arredonda(2, valor.first) == 0) continue;
            SaldoCC s;
            s.balco = chave.first;
            s.conta = chave.second;
            s.anterior = valor.first;
            s.marcador = s.dcMovimento = valor.second;
            contas << s;
        }

        marovia::db::Connection& conexao = *dm->Conexao;
        const bool propria = !conexao.inTransaction();
        if (propria) conexao.startTransaction();
        try {
            const QString mesTabela = encerramento ? QStringLiteral("14") : mes;
            marovia::db::Query q(&conexao, QStringLiteral("qrAtualiza"));
            q.setSql(QString::fromUtf8(kApagaSaldos));
            q.setParam(QStringLiteral("EMPRESA"), unidade);
            q.setParam(QStringLiteral("EXERCICIO"), Mexer);
            q.setParam(QStringLiteral("MES"), mesTabela);
            q.execSql();

            if (contas.isEmpty())
                STATUS_TXT = QStringLiteral("3");
            else
                ARQUIVOEXPORTAR = true;
            q.setSql(QString::fromUtf8(kInsereSaldo));
            for (const SaldoCC& s : contas) {
                const double final_ = s.debito - s.credito + s.anterior;
                const QString dcAnterior = NaturezaSaldo(s.marcador, s.balco, s.anterior);
                const QString dcFinal = NaturezaSaldo(s.dcMovimento, s.balco, final_);
                try {
                    q.setParam(QStringLiteral("EMPRESA"), unidade);
                    q.setParam(QStringLiteral("EXERCICIO"), Mexer);
                    q.setParam(QStringLiteral("MES"), mesTabela);
                    q.setParam(QStringLiteral("BALCO"), s.balco);
                    q.setParam(QStringLiteral("CONTACORRENTE"), s.conta);
                    q.setParam(QStringLiteral("SALDO_INICIAL"), s.anterior);
                    q.setParam(QStringLiteral("SALDO_INICIAL_DC"), dcAnterior);
                    q.setParam(QStringLiteral("DEBITO"), s.debito);
                    q.setParam(QStringLiteral("CREDITO"), s.credito);
                    q.setParam(QStringLiteral("SALDO_FINAL"), final_);
                    q.setParam(QStringLiteral("SALDO_FINAL_DC"), dcFinal);
                    q.execSql();
                } catch (const Error& e) {
                    throw Error(QStringLiteral("balco=") + s.balco + QStringLiteral(", CONTACORRENTE=") + s.conta +
                                QStringLiteral("\r") + e.message());
                }
                auto valor = [](double v) { return CampoTexto(16, CampoNumerico(ValorFixo(2, v), 16)); };
                arquivo.writeRecord({
                    CampoTexto(20, ZerosDireita(s.balco, 20)),
                    CampoTexto(30, s.conta.trimmed()),
                    valor(s.anterior),
                    CampoTexto(1, dcAnterior),
                    valor(s.debito),
                    valor(s.credito),
                    valor(final_),
                    CampoTexto(1, dcFinal),
                    ZeroValor(),
                    ZeroValor(),
                });
            }
            if (propria) conexao.commit();
        } catch (...) {
            // The earlier rows of the unit stay when anything fails.
            if (propria && conexao.inTransaction()) conexao.rollback();
            throw;
        }
        arquivo.commit();
    });
}

// --- DividaFundada.txt and DividaFundadaOutraOperacao.txt ------------------

namespace {

const char* const kDividaFundada =
    R"sql(select A.SEQUENCIAL, A.ANO, A.TIPO, A.SUBTIPO, A.LEI, A.DTLEI, A.CONTRATO, A.CREDOR,        COALESCE(A.VLR_SALDO,0) AS "VLR_SALDO", COALESCE(A.VLR_INSCRICAO,0) AS "VLR_INSCRICAO", COALESCE(A.VLR_BAIXA,0) AS "VLR_BAIXA" from SAGRES_DIVIDA A where (A.ANO = (select first 1 CADCLI.MEXER from CADCLI)) and       (A.TIPO in ('1', '2')) )sql";
const char* const kDividaOutraOperacao =
    R"sql(select A.SEQUENCIAL, A.ANO, A.TIPO, A.SUBTIPO, A.LEI, A.DTLEI, A.CONTRATO, A.CREDOR,        COALESCE(A.VLR_SALDO,0) AS "VLR_SALDO", COALESCE(A.VLR_INSCRICAO,0) AS "VLR_INSCRICAO", COALESCE(A.VLR_BAIXA,0) AS "VLR_BAIXA" from SAGRES_DIVIDA A where (A.ANO = (select first 1 CADCLI.MEXER from CADCLI)) and       (A.TIPO in ('3')) )sql";
const char* const kSemLinhas = R"sql(select * from tabempresa where empresa is null)sql";

QStringList CamposDaDivida(const ClientDataSet& ds) {
    return {
        CampoTexto(4, fieldText(ds, "ANO")),
        CampoTexto(1, fieldText(ds, "TIPO")),
        CampoTexto(9, SoNumeros(fieldText(ds, "LEI"))),
        CampoTexto(8, DataDDMMAAAA(dateField(ds.fieldByName(QStringLiteral("DTLEI"))))),
        CampoTexto(9, SoNumeros(fieldText(ds, "CONTRATO"))),
    };
}

QString ValorDe(const ClientDataSet& ds, const char* campo) {
    return amountField(ds.fieldByName(QLatin1String(campo)).asDecimal());
}

QStringList RegistroOutraOperacao(ClientDataSet& ds) {
    return CamposDaDivida(ds) + QStringList{
                                    CampoTexto(80, fieldText(ds, "CREDOR").left(80)),
                                    ValorDe(ds, "VLR_SALDO"),
                                    ValorDe(ds, "VLR_INSCRICAO"),
                                    ValorDe(ds, "VLR_BAIXA"),
                                };
}

}  // namespace

void TdmGeraArquivoTxt::DividaFundada(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        writeCourtFile(*this, QStringLiteral("DividaFundada"), QString::fromUtf8(kDividaFundada),
                       [](ClientDataSet& ds) {
                           const QStringList valores{ValorDe(ds, "VLR_SALDO"), ValorDe(ds, "VLR_INSCRICAO"),
                                                     ValorDe(ds, "VLR_BAIXA")};
                           const QStringList zerados{ZeroValor(), ZeroValor(), ZeroValor()};
                           // A debt of type 1 has its amounts first, any other type last.
                           const bool tipo1 = fieldText(ds, "TIPO") == QLatin1String("1");
                           return CamposDaDivida(ds) + (tipo1 ? valores + zerados : zerados + valores);
                       });
    });
}

void TdmGeraArquivoTxt::DividaFundadaOutraOperacao(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        writeCourtFile(*this, QStringLiteral("DividaFundadaOutraOperacao"), QString::fromUtf8(kDividaOutraOperacao),
                       RegistroOutraOperacao);
    });
}

// --- RemuneracaoAgentesEletivos.txt and ContribuicaoPrevidenciaria.txt ------

// Both select no row and send an empty file; a row would be read with the
// other operations' record, as the court's layout of these files is not
// kept here.
void TdmGeraArquivoTxt::RemuneracaoAgentesEletivos(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        writeCourtFile(*this, QStringLiteral("RemuneracaoAgentesEletivos"), QString::fromUtf8(kSemLinhas),
                       RegistroOutraOperacao);
    });
}

void TdmGeraArquivoTxt::ContribuicaoPrevidenciaria(TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        writeCourtFile(*this, QStringLiteral("ContribuicaoPrevidenciaria"), QString::fromUtf8(kSemLinhas),
                       RegistroOutraOperacao);
    });
}
