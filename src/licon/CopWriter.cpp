#include "licon/CopWriter.h"

#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/System.h"
#include "sagres/funcoes_tce.h"

using marovia::db::Decimal;
using marovia::db::Query;
namespace tce = funcoes_tce;

namespace {

// The group being written, for the message of an amount that does not fit.
thread_local QString grupoAtual;

}  // namespace

QString ValorComSinal(const QVariant& valor) {
    Decimal d;
    if (!valor.isValid() || valor.isNull())
        d = Decimal(0, 2);
    else if (valor.typeId() == qMetaTypeId<Decimal>())
        d = valor.value<Decimal>().rescaled(2);
    else if (valor.typeId() == QMetaType::QString)
        d = Decimal::fromString(valor.toString()).rescaled(2);
    else if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        d = Decimal::fromDouble(valor.toDouble(), 2);
    else
        d = Decimal(valor.toLongLong() * 100, 2);
    const qint64 centavos = d.units();
    const QString digitos = QString::number(centavos < 0 ? -centavos : centavos);
    if (digitos.size() > 17)
        throw marovia::Error(QStringLiteral("O valor %1 do grupo \"%2\" não cabe nos 17 dígitos do campo de valor. "
                                            "Arquivo não gerado.")
                                 .arg(d.toString(), grupoAtual));
    return (centavos < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digitos.rightJustified(17, u'0');
}

const QList<QPair<QString, QString>>& CopWriter::grupos() {
    static const QList<QPair<QString, QString>> lista{
        {QStringLiteral(" "), QStringLiteral("Identificação da Entidade")},
        {QStringLiteral("R"), QStringLiteral("Registro de Receitas")},
        {QStringLiteral("D"), QStringLiteral("Registro de Despesas")},
        {QStringLiteral("U"), QStringLiteral("Despesas - Total por Recurso Ordinário/Vinculado")},
        {QStringLiteral("B"), QStringLiteral("Registro de Plano de Contas")},
        {QStringLiteral("C"), QStringLiteral("Registro Contábeis")},
        {QStringLiteral("T"), QStringLiteral("Registro de Contas Contábeis (TC01 Balancete do Razão)")},
        {QStringLiteral("1"), QStringLiteral("Registro Orgão/Unidade")},
        {QStringLiteral("2"), QStringLiteral("Registro Projetos/Atividades/Operações")},
        {QStringLiteral("3"), QStringLiteral("Registro SubPrograma")},
        {QStringLiteral("4"), QStringLiteral("Registro Fonte de Recursos")},
        {QStringLiteral("E"), QStringLiteral("Registro Excesso de Arrecadação")},
        {QStringLiteral("M"), QStringLiteral("Registro Movimentação Contábil")},
        {QStringLiteral("O"), QStringLiteral("Registro de Baixa de Empenhos de Restos a Pagar")},
    };
    return lista;
}

namespace {

// The sums of an expense ficha over the period: alias, table, value column,
// sign condition, date column; tables without a ficha go through DESPES.
// Each sum reads the ficha's rows by its key; the date is compared as an
// expression (+0), so the period's range of the date index is not read
// again for every ficha (the sums by resource likewise).
struct Soma {
    const char* alias;
    const char* tabela;
    const char* valor;
    const char* sinal;
    const char* data;
};
const Soma kSomasFicha[] = {
    {"SUPLEMENTADO", "DESALD", "VALOR", ">= 0", "DTLAN"},
    {"REDUZIDO", "DESALD", "VALOR", "< 0", "DTLAN"},
    {"EMPENHADO", "DESPES", "VADEM", ">= 0", "DATAE"},
    {"ANULADO", "DESPES", "VADEM", "< 0", "DATAE"},
    {"LIQUIDADO", "VIEWLIQ", "VADEM", ">= 0", "DATAE"},
    {"ESTORNADO", "VIEWLIQ", "VADEM", "< 0", "DATAE"},
    {"PAGO", "RATEIO_PAGAMENTO", "VALOR", ">= 0", "DTLAN"},
    {"PAGO_ESTORNADO", "RATEIO_PAGAMENTO", "VALOR", "< 0", "DTLAN"},
    {"RETIDO", "DESSUB", "VADEM", ">= 0", "DATAE"},
    {"RETIDO_ESTORNADO", "DESSUB", "VADEM", "< 0", "DATAE"},
};

// The settlements view is a union (a commitment's own settlement or its
// sub-commitments'). The engine reads a union by a value that comes from an
// outer query, but not by the key of a row joined beside it: joined to the
// commitments it is read whole for every ficha. So its rows are summed per
// commitment, in a query of their own under the ficha's commitments.
bool somadoPorEmpenho(const QString& tabela) {
    return tabela == u"VIEWLIQ";
}

QString somaFicha(const Soma& s) {
    const QString t = QString::fromLatin1(s.tabela);
    if (somadoPorEmpenho(t))
        return QStringLiteral(
                   "COALESCE((SELECT SUM((SELECT SUM(X.%1) FROM %2 X WHERE X.PKEMP = Y.PKEMP AND X.%1 %3 AND "
                   "X.%4 + 0 >= :DTINI AND X.%4 + 0 <= :DTFIM)) FROM DESPES Y WHERE Y.FICHA = D.FICHA), 0) AS %5")
            .arg(QString::fromLatin1(s.valor), t, QString::fromLatin1(s.sinal), QString::fromLatin1(s.data),
                 QString::fromLatin1(s.alias));
    const bool temFicha = t == u"DESALD" || t == u"DESPES";
    const QString de = temFicha ? QStringLiteral("%1 X").arg(t)
                                : QStringLiteral("%1 X INNER JOIN DESPES Y ON Y.PKEMP = X.PKEMP").arg(t);
    const QString ficha = temFicha ? QStringLiteral("X.FICHA") : QStringLiteral("Y.FICHA");
    return QStringLiteral(
               "COALESCE((SELECT SUM(X.%1) FROM %2 WHERE %3 = D.FICHA AND X.%1 %4 AND X.%5 + 0 >= :DTINI AND "
               "X.%5 + 0 <= :DTFIM), 0) AS %6")
        .arg(QString::fromLatin1(s.valor), de, ficha, QString::fromLatin1(s.sinal), QString::fromLatin1(s.data),
             QString::fromLatin1(s.alias));
}

// The sums by resource of group "U": movement, value, date, resource condition.
QString somaRecurso(const QString& alias, const QString& movimento, const QString& valor, const QString& data,
                    bool ordinario) {
    const QString recurso =
        ordinario ? QStringLiteral("(V.TIPO = 'R')") : QStringLiteral("((V.TIPO = 'U') OR (V.TIPO = 'O'))");
    if (somadoPorEmpenho(movimento))
        return QStringLiteral(
                   "SUM(COALESCE((SELECT SUM((SELECT SUM(X.%1) FROM %2 X WHERE X.PKEMP = Y.PKEMP AND "
                   "X.%3 + 0 >= :DTINI AND X.%3 + 0 <= :DTFIM)) FROM DESPES Y INNER JOIN DESDIS Z ON Z.FICHA = "
                   "Y.FICHA INNER JOIN VINCODIGO V ON V.VINGRUPO = Y.VINGRUPO AND V.VINCODIGO = Y.VINCODIGO "
                   "WHERE Y.FICHA = D.FICHA AND %4), 0)) AS %5")
            .arg(valor, movimento, data, recurso, alias);
    const QString de = movimento == u"DESPES"
                           ? QStringLiteral("DESPES X INNER JOIN DESPES Y ON Y.PKEMP = X.PKEMP")
                           : QStringLiteral("%1 X INNER JOIN DESPES Y ON Y.PKEMP = X.PKEMP").arg(movimento);
    return QStringLiteral(
               "SUM(COALESCE((SELECT SUM(X.%1) FROM %2 INNER JOIN DESDIS Z ON Z.FICHA = Y.FICHA "
               "INNER JOIN VINCODIGO V ON V.VINGRUPO = Y.VINGRUPO AND V.VINCODIGO = Y.VINCODIGO "
               "WHERE Y.FICHA = D.FICHA AND X.%3 + 0 >= :DTINI AND X.%3 + 0 <= :DTFIM AND %4), 0)) AS %5")
        .arg(valor, de, data, recurso, alias);
}

QString nivelConta(const QString& balco, const QString& empresa) {
    QString nivel = empresa.trimmed() == u"0" ? QStringLiteral("5") : QStringLiteral("6");
    if (balco.mid(4, 2) == u"00") nivel = QStringLiteral("4");
    if (balco.mid(3, 3) == u"000") nivel = QStringLiteral("3");
    if (balco.mid(2, 4) == u"0000") nivel = QStringLiteral("2");
    if (balco.mid(1, 5) == u"00000") nivel = QStringLiteral("1");
    return nivel;
}

bool naoZero(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == qMetaTypeId<Decimal>()) return v.value<Decimal>().units() != 0;
    return v.toDouble() != 0;
}

// The fields of a record: text cut or filled to its width, the same without
// accents and symbols, digits only, and blanks.
QString tx(int largura, const QVariant& v) {
    return tce::CampoTexto(largura, marovia::format::valueText(v));
}
QString limpo(int largura, const QVariant& v) {
    return tce::CampoTexto(largura, tce::LimpaTexto(marovia::format::valueText(v)));
}
QString digitos(int largura, const QVariant& v) {
    return tce::CampoTexto(largura, tce::SoNumeros(marovia::format::valueText(v)));
}
QString brancos(int n) {
    return QString(n, u' ');
}

// The journal totals of the period, read by the groups "C", "T" and "M".
const QString kDiario = QStringLiteral(R"sql(
SELECT C.BALCO, C.TITCO, C.EMPRESA, SUM(C.DEBIT) AS DEBIT, SUM(C.CREDI) AS CREDI
  FROM CONDIA C
 WHERE C.EMPRESA = :EMPRESA AND (NOT C.BALCO IS NULL) AND C.DATAE BETWEEN :DTINI AND :DTFIM
 GROUP BY 1, 2, 3 ORDER BY 1 )sql");

// The file while it is written: one method per group, called in the order
// of CopWriter::grupos(), each appending its records.
class ArquivoCop {
public:
    ArquivoCop(marovia::db::Connection* connection, const CopWriter::Input& in, const CopWriter::Observer& obs)
        : connection_(connection),
          in_(in),
          obs_(obs),
          mesIni_(in.inicio.toString(QStringLiteral("MM"))),
          mesFim_(in.fim.toString(QStringLiteral("MM"))),
          anoFim_(in.fim.toString(QStringLiteral("yyyy"))) {}

    void identificacao();
    void receitas();
    void despesas();
    void totaisPorRecurso();
    void planoDeContas();
    void contabeis();
    void balancete();
    void orgaosEUnidades();
    void projetosAtividades();
    void subprogramas();
    void fontesDeRecursos();
    void excessoDeArrecadacao();
    void movimentoContabil();
    void baixasDeRestos();

    const QByteArray& conteudo() const { return conteudo_; }

private:
    using Registro = std::function<QString(const Query&)>;
    void grupo(const QString& sql, const Registro& registro);
    QString registroContabil(const QString& tipo, const Query& q) const;

    marovia::db::Connection* connection_;
    const CopWriter::Input& in_;
    const CopWriter::Observer& obs_;
    const QString mesIni_;
    const QString mesFim_;
    const QString anoFim_;
    const QString zero_ = ValorComSinal(0);
    QByteArray conteudo_;
    int indice_ = 0;
};

// Runs the next group: its query, one record per row (or none when the row
// function returns an empty text).
void ArquivoCop::grupo(const QString& sql, const Registro& registro) {
    const auto& [tipo, titulo] = CopWriter::grupos()[indice_++];
    grupoAtual = titulo;
    if (obs_.groupStarted) obs_.groupStarted(tipo, titulo);
    Query q(connection_);
    q.setSql(sql);
    const QStringList nomes = q.paramNames();
    if (nomes.contains(QStringLiteral("EMPRESA"))) q.setParam(QStringLiteral("EMPRESA"), in_.empresa);
    if (nomes.contains(QStringLiteral("DTINI"))) q.setParam(QStringLiteral("DTINI"), in_.inicio);
    if (nomes.contains(QStringLiteral("DTFIM"))) q.setParam(QStringLiteral("DTFIM"), in_.fim);
    q.open();
    int lidas = 0;
    for (; !q.eof(); q.next()) {
        ++lidas;
        const QString r = registro(q);
        if (!r.isEmpty()) conteudo_ += marovia::toCp1252(r) + "\r\n";
        if (obs_.rowRead) obs_.rowRead(lidas);
    }
    if (obs_.groupEnded) obs_.groupEnded(lidas);
}

void ArquivoCop::identificacao() {
    grupo(QStringLiteral(R"sql(
SELECT NOME, CGC,
       CASE TIPO WHEN 1 THEN '1' WHEN 4 THEN '2' WHEN 6 THEN '3' WHEN 5 THEN '4' WHEN 2 THEN '5' WHEN 8 THEN '6' END AS TIPO
  FROM TABEMPRESA WHERE EMPRESA = :EMPRESA )sql"),
          [&](const Query& q) {
              return u' ' + tce::CampoTexto(4, in_.mexer) + mesIni_ + mesFim_ +
                     tx(80, q.value(QStringLiteral("NOME"))) + digitos(18, q.value(QStringLiteral("CGC"))) +
                     tx(1, q.value(QStringLiteral("TIPO"))) + QStringLiteral("00000");
          });
}

// "R": the revenue fichas.
void ArquivoCop::receitas() {
    grupo(QStringLiteral(R"sql(
SELECT DISTINCT R.FICHA, CAST(SUBSTRING(COALESCE(A.N6, '') FROM 1 FOR 10) AS VARCHAR(10)) AS CODRE, N.NOMRE,
       R.FONGRUPO, SUM(A.ORCADA_INICIAL) AS PREVISAO, SUM(A.MES) AS ARRECADADO, '1' AS TIPO
  FROM RECEITA_NIVEL(:DTINI, :DTFIM) A
 INNER JOIN RECDIS R ON R.FICHA = A.FICHA
 INNER JOIN RECTAB N ON N.CODRE = R.CODRE
 WHERE (A.N6 <> '') AND R.EMPRESA = :EMPRESA
 GROUP BY 1, 2, 3, 4 )sql"),
          [&](const Query& q) {
              return QStringLiteral("R") + tx(5, q.value(QStringLiteral("FICHA"))) +
                     digitos(10, q.value(QStringLiteral("CODRE"))) + limpo(80, q.value(QStringLiteral("NOMRE"))) +
                     mesFim_ + ValorComSinal(q.value(QStringLiteral("PREVISAO"))) +
                     ValorComSinal(q.value(QStringLiteral("ARRECADADO"))) + QStringLiteral("1") + brancos(15) +
                     QStringLiteral("00000") + tx(5, q.value(QStringLiteral("FONGRUPO")));
          });
}

// "D": the expense fichas; every ficha in a period ending in January, else
// only those with movement.
void ArquivoCop::despesas() {
    QStringList somas;
    for (const Soma& s : kSomasFicha) somas << somaFicha(s);
    grupo(QStringLiteral(R"sql(
SELECT DISTINCT D.FICHA, D.ORGAO, D.ORGAO || D.UNIDADE AS UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV,
       D.ACAO, D.CATEC, D.FONGRUPO, D.DOTAC, T.NOME,
       CASE P.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' WHEN '3' THEN '0' WHEN '4' THEN '0' END AS TIPO_ACAO,
       CASE WHEN D.DOTAC > 0 THEN '1' WHEN D.DOTAC = 0 AND (D.CREDITO IS NULL OR D.CREDITO = 'ES') THEN '2'
            WHEN D.CREDITO = 'EX' THEN '3' END AS TIPO_DESPESA,
       %1
  FROM DESDIS D
 INNER JOIN TABCATEC T ON T.CATEGORIA = D.CATEGORIA AND T.GRUPO = D.GRUPO AND T.MODALIDADE = D.MODALIDADE
       AND T.ELEMENTO = D.ELEMENTO AND T.DESDOBRO = D.DESDOBRO
 INNER JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV
 WHERE D.EMPRESA = :EMPRESA AND D.EXTRA = 'N' )sql")
              .arg(somas.join(QStringLiteral(",\n       "))),
          [&](const Query& q) {
              bool movimento = false;
              for (const Soma& s : kSomasFicha) movimento |= naoZero(q.value(QString::fromLatin1(s.alias)));
              if (mesFim_ != u"01" && !movimento) return QString();
              const auto v = [&](const char* c) { return ValorComSinal(q.value(QString::fromLatin1(c))); };
              return QStringLiteral("D") + tx(5, q.value(QStringLiteral("FICHA"))) +
                     tx(5, q.value(QStringLiteral("ORGAO"))) + tx(5, q.value(QStringLiteral("UNIDADE"))) +
                     tx(5, q.value(QStringLiteral("FUNCAO"))) + tx(5, q.value(QStringLiteral("SUBFUNCAO"))) +
                     tx(5, q.value(QStringLiteral("PROGRAMA"))) + tx(1, q.value(QStringLiteral("TIPO_ACAO"))) +
                     tx(6, q.value(QStringLiteral("PROJATIV"))) + tx(6, q.value(QStringLiteral("ACAO"))) +
                     digitos(10, q.value(QStringLiteral("CATEC"))) + tx(5, q.value(QStringLiteral("FONGRUPO"))) +
                     tx(1, q.value(QStringLiteral("TIPO_DESPESA"))) + limpo(80, q.value(QStringLiteral("NOME"))) +
                     mesFim_ + v("DOTAC") + v("SUPLEMENTADO") + v("REDUZIDO") + v("EMPENHADO") + v("ANULADO") + zero_ +
                     v("LIQUIDADO") + v("ESTORNADO") + v("PAGO") + v("PAGO_ESTORNADO") + v("RETIDO") +
                     v("RETIDO_ESTORNADO") + QStringLiteral("1") + digitos(15, q.value(QStringLiteral("CATEC"))) +
                     zero_ + QStringLiteral("00000") + zero_ + QStringLiteral("N") + brancos(15);
          });
}

// "U": the totals by ordinary and linked resources.
void ArquivoCop::totaisPorRecurso() {
    const QStringList recursos{
        somaRecurso(QStringLiteral("EMPENHADO_ORD"), QStringLiteral("DESPES"), QStringLiteral("VADEM"),
                    QStringLiteral("DATAE"), true),
        somaRecurso(QStringLiteral("EMPENHADO_VIN"), QStringLiteral("DESPES"), QStringLiteral("VADEM"),
                    QStringLiteral("DATAE"), false),
        somaRecurso(QStringLiteral("LIQUIDADO_ORD"), QStringLiteral("VIEWLIQ"), QStringLiteral("VADEM"),
                    QStringLiteral("DATAE"), true),
        somaRecurso(QStringLiteral("LIQUIDADO_VIN"), QStringLiteral("VIEWLIQ"), QStringLiteral("VADEM"),
                    QStringLiteral("DATAE"), false),
        somaRecurso(QStringLiteral("PAGO_ORD"), QStringLiteral("RATEIO_PAGAMENTO"), QStringLiteral("VALOR"),
                    QStringLiteral("DTLAN"), true),
        somaRecurso(QStringLiteral("PAGO_VIN"), QStringLiteral("RATEIO_PAGAMENTO"), QStringLiteral("VALOR"),
                    QStringLiteral("DTLAN"), false),
    };
    grupo(QStringLiteral(R"sql(
SELECT DISTINCT D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.CATEC,
       %1
  FROM DESDIS D
 WHERE D.EMPRESA = :EMPRESA AND D.EXTRA = 'N'
 GROUP BY 1, 2, 3, 4 )sql")
              .arg(recursos.join(QStringLiteral(",\n       "))),
          [&](const Query& q) {
              const char* colunas[] = {"EMPENHADO_ORD", "EMPENHADO_VIN", "LIQUIDADO_ORD",
                                       "LIQUIDADO_VIN", "PAGO_ORD",      "PAGO_VIN"};
              bool algum = false;
              QString valores;
              for (const char* c : colunas) {
                  algum |= naoZero(q.value(QString::fromLatin1(c)));
                  valores += ValorComSinal(q.value(QString::fromLatin1(c)));
              }
              if (!algum) return QString();
              return QStringLiteral("U") + tx(5, q.value(QStringLiteral("FUNCAO"))) +
                     tx(5, q.value(QStringLiteral("SUBFUNCAO"))) + tx(5, q.value(QStringLiteral("PROGRAMA"))) +
                     mesFim_ + valores + digitos(15, q.value(QStringLiteral("CATEC")));
          });
}

// "B": the chart of accounts; a period starting in January adds the
// synthetic accounts of the whole chart.
void ArquivoCop::planoDeContas() {
    const QString sistema = QStringLiteral(
        "CASE SUBSTRING(%1.BALCO FROM 1 FOR 1) WHEN '1' THEN 'O' WHEN '2' THEN 'F' WHEN '3' THEN 'P' "
        "WHEN '4' THEN 'C' END AS SISTEMA");
    const QString nivel = QStringLiteral(
        "CASE WHEN SUBSTRING(%1.BALCO FROM 5 FOR 2) = '00' THEN 'S' ELSE 'A' END "
        "AS NIVEL");
    const QString volm = QStringLiteral(R"sql(
  FROM CONPLA_VOLM
  LEFT JOIN CONDIA ON CONDIA.BALCO = CONPLA_VOLM.BALCO AND CONDIA.EMPRESA = CONPLA_VOLM.EMPRESA
  LEFT JOIN CONPLA_FUNCAO ON CONPLA_FUNCAO.BALCO = CONPLA_VOLM.BALCO
 WHERE NOT CONPLA_VOLM.BALCO IS NULL AND CONPLA_VOLM.DT_INSERIR BETWEEN :DTINI AND :DTFIM
   AND CONPLA_VOLM.EMPRESA = :EMPRESA )sql");
    QString plano = QStringLiteral("SELECT DISTINCT CONPLA_VOLM.BALCO, CONPLA_VOLM.TITCO, CONPLA_VOLM.D_C, ") +
                    nivel.arg(QStringLiteral("CONPLA_VOLM")) + u',' + sistema.arg(QStringLiteral("CONPLA_VOLM")) +
                    volm +
                    QStringLiteral(
                        " UNION SELECT DISTINCT CONPLA_VOLM.BALCO, CONPLA_VOLM.TITCO, "
                        "CONPLA_VOLM.D_C, CAST('S' AS CHAR(1)) AS NIVEL, ") +
                    sistema.arg(QStringLiteral("CONPLA_VOLM")) + volm;
    if (mesIni_ == u"01")
        plano += QStringLiteral(" UNION SELECT CONPLA.BALCO, CONPLA.TITCO, CONPLA.D_C, ") +
                 nivel.arg(QStringLiteral("CONPLA")) + u',' + sistema.arg(QStringLiteral("CONPLA")) +
                 QStringLiteral(
                     " FROM CONPLA LEFT JOIN CONPLA_FUNCAO ON CONPLA_FUNCAO.BALCO = CONPLA.BALCO "
                     "WHERE CONPLA.BALCO LIKE '%00'");
    grupo(plano, [&](const Query& q) {
        return QStringLiteral("B") + tx(10, q.value(QStringLiteral("BALCO"))) +
               limpo(80, q.value(QStringLiteral("TITCO"))) + tx(1, q.value(QStringLiteral("D_C"))) +
               tx(1, q.value(QStringLiteral("NIVEL"))) + QStringLiteral("1") + brancos(15) +
               tx(1, q.value(QStringLiteral("SISTEMA")));
    });
}

// The part the records "C" and "T" share: account, level, title and the
// period's debits and credits.
QString ArquivoCop::registroContabil(const QString& tipo, const Query& q) const {
    const QString balco = marovia::format::valueText(q.value(QStringLiteral("BALCO")));
    return tipo + tce::CampoTexto(6, balco.left(6)) +
           tce::CampoTexto(10, nivelConta(balco, marovia::format::valueText(q.value(QStringLiteral("EMPRESA"))))) +
           limpo(80, q.value(QStringLiteral("TITCO"))) + mesFim_ + zero_ +
           ValorComSinal(q.value(QStringLiteral("DEBIT"))) + ValorComSinal(q.value(QStringLiteral("CREDI"))) +
           QStringLiteral("1") + brancos(15) + zero_;
}

// "C": the accounting records from the journal totals of the period.
void ArquivoCop::contabeis() {
    grupo(kDiario, [&](const Query& q) {
        return registroContabil(QStringLiteral("C"), q) + brancos(15) + zero_ + zero_ + zero_ + zero_ + zero_ +
               brancos(3) + QStringLiteral("Re") + brancos(22) + zero_ + zero_ + brancos(5) + zero_ + zero_ +
               QStringLiteral("Ou") + brancos(28);
    });
}

// "T": the trial balance from the same totals.
void ArquivoCop::balancete() {
    grupo(kDiario, [&](const Query& q) { return registroContabil(QStringLiteral("T"), q) + brancos(16); });
}

// "1": bodies and units.
void ArquivoCop::orgaosEUnidades() {
    grupo(QStringLiteral(R"sql(
SELECT T.ORGAO, O.NOME AS NORCAO, T.ORGAO || T.UNIDADE AS UNIDADE, T.NOME AS NUNIDADE
  FROM TABUNIDADE T INNER JOIN TABORGAO O ON O.PODER = T.PODER AND O.ORGAO = T.ORGAO
 WHERE NOT T.PODER LIKE '9%'
 ORDER BY 1, 3 )sql"),
          [&](const Query& q) {
              return QStringLiteral("1") + tx(5, q.value(QStringLiteral("ORGAO"))) +
                     limpo(80, q.value(QStringLiteral("NORCAO"))) + tx(5, q.value(QStringLiteral("UNIDADE"))) +
                     limpo(80, q.value(QStringLiteral("NUNIDADE")));
          });
}

// "2": projects and activities.
void ArquivoCop::projetosAtividades() {
    grupo(QStringLiteral(R"sql(
SELECT T.PROJATIV, T.NOME, T.INDICADOR,
       CASE T.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' WHEN '3' THEN '0' WHEN '4' THEN '0' END AS TIPO
  FROM TABPROJATIV T )sql"),
          [&](const Query& q) {
              return QStringLiteral("2") + tx(1, q.value(QStringLiteral("TIPO"))) +
                     tx(6, q.value(QStringLiteral("PROJATIV"))) + limpo(80, q.value(QStringLiteral("NOME"))) +
                     brancos(86) + limpo(320, q.value(QStringLiteral("INDICADOR")));
          });
}

// "3": programmes.
void ArquivoCop::subprogramas() {
    grupo(QStringLiteral("SELECT T.PROGRAMA, T.NOME, T.OBJETIVO FROM TABPROGRAMA T"), [&](const Query& q) {
        return QStringLiteral("3") + tx(5, q.value(QStringLiteral("PROGRAMA"))) +
               limpo(80, q.value(QStringLiteral("NOME"))) + limpo(320, q.value(QStringLiteral("OBJETIVO")));
    });
}

// "4": funding-source groups.
void ArquivoCop::fontesDeRecursos() {
    grupo(QStringLiteral("SELECT T.FONGRUPO, T.FONGRUPODESC FROM FONGRUPO T"), [&](const Query& q) {
        return QStringLiteral("4") + tx(5, q.value(QStringLiteral("FONGRUPO"))) +
               limpo(80, q.value(QStringLiteral("FONGRUPODESC"))) + brancos(15);
    });
}

// "E": the excess of collection, one row.
void ArquivoCop::excessoDeArrecadacao() {
    static const char* const meses[] = {"VJANEIRO", "VFEVEREIRO", "VMARCO",    "VABRIL",   "VMAIO",     "VJUNHO",
                                        "VJULHO",   "VAGOSTO",    "VSETEMBRO", "VOUTUBRO", "VNOVEMBRO", "VDEZEMBRO"};
    QStringList colunasMes;
    for (int m = 0; m < 12; ++m)
        colunasMes << QStringLiteral(
                          "COALESCE(SUM(P.%1) - (SELECT SUM(E.VAREC) FROM RECEIT E WHERE EXTRACT(MONTH "
                          "FROM E.DTLAN) = %2 AND E.DTLAN <= :DTFIM), 0) AS %1")
                          .arg(QString::fromLatin1(meses[m]))
                          .arg(m + 1);
    grupo(QStringLiteral("SELECT COALESCE((SELECT SUM(R.TOTOR) FROM RECDIS R WHERE R.EXTRA = 'N'), 0) AS TOTOR, ") +
              colunasMes.join(QStringLiteral(", ")) + QStringLiteral(" FROM PREREC P"),
          [&](const Query& q) {
              QString r = QStringLiteral("E") + anoFim_ + ValorComSinal(q.value(QStringLiteral("TOTOR")));
              for (const char* m : meses) r += ValorComSinal(q.value(QString::fromLatin1(m)));
              return r;
          });
}

// "M": the accounting movement.
void ArquivoCop::movimentoContabil() {
    grupo(kDiario, [&](const Query& q) {
        const QString balco = marovia::format::valueText(q.value(QStringLiteral("BALCO")));
        return QStringLiteral("M") + tce::CampoTexto(10, balco) +
               tce::CampoTexto(15, nivelConta(balco, marovia::format::valueText(q.value(QStringLiteral("EMPRESA"))))) +
               limpo(80, q.value(QStringLiteral("TITCO"))) + anoFim_ + mesFim_ + brancos(36) + QStringLiteral("Ou") +
               brancos(28) + zero_ + ValorComSinal(q.value(QStringLiteral("DEBIT"))) +
               ValorComSinal(q.value(QStringLiteral("CREDI"))) + zero_ + zero_;
    });
}

// "O": the write-offs of carried-over commitments by month.
void ArquivoCop::baixasDeRestos() {
    grupo(QStringLiteral(R"sql(
SELECT EXTRACT(MONTH FROM R.DTLAN) AS MES, COALESCE(SUM(R.VALOR), 0) AS VALOR
  FROM RATEIO_PAGAMENTO R
 INNER JOIN DESPES E ON E.PKEMP = R.PKEMP
 INNER JOIN DESDIS D ON D.FICHA = E.FICHA
 WHERE (D.BALCO LIKE '3211%') AND R.DTLAN BETWEEN :DTINI AND :DTFIM
 GROUP BY 1 )sql"),
          [&](const Query& q) {
              return QStringLiteral("O") +
                     tce::CampoNumerico(marovia::format::valueText(q.value(QStringLiteral("MES"))), 2) +
                     ValorComSinal(q.value(QStringLiteral("VALOR")));
          });
}

}  // namespace

void CopWriter::write(const Input& in, const Observer& obs) {
    ArquivoCop arquivo(connection_, in, obs);
    arquivo.identificacao();
    arquivo.receitas();
    arquivo.despesas();
    arquivo.totaisPorRecurso();
    arquivo.planoDeContas();
    arquivo.contabeis();
    arquivo.balancete();
    arquivo.orgaosEUnidades();
    arquivo.projetosAtividades();
    arquivo.subprogramas();
    arquivo.fontesDeRecursos();
    arquivo.excessoDeArrecadacao();
    arquivo.movimentoContabil();
    arquivo.baixasDeRestos();
    // Beside the target, replacing it only now that every group is written
    // and the whole file is on the disk; not at all once the program has
    // been asked to end.
    marovia::sys::stopIfEndRequested();
    marovia::sys::saveFile(in.caminho, arquivo.conteudo());
}
