/*
 * Fills a database, created from SQL scripts, with a deterministic synthetic municipality:
 * entities, budget, banks, suppliers, commitments with their settlements and payments, revenue,
 * out-of-budget consignments and an accounting journal, all drawn from one seeded random stream.
 * Gerador::run calls each section in a fixed order, because later sections read lists and maps
 * that earlier ones fill, and the journal section writes the control rows that the expense and
 * revenue sections queue. Each table is written through an Inserter that batches its rows into
 * transactions on the shared connection and adds to one Counts. Around that, free functions add
 * derived columns for reports, write three code tables as dataset files, and time a row-count pass
 * over every user table.
 */
#include "export_datagen.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using marovia::db::Connection;
using marovia::db::Decimal;
using marovia::db::Query;

namespace exportbench {

Sizes Sizes::scaled(double scale) {
    // Each size is the default base times scale, rounded half away from zero and never below 1.
    // For example, a base of 50 at scale 0.01 gives lround(0.5) = 1, and a base of 80000 at 0.5
    // gives 40000.
    const auto n = [scale](int base) { return std::max(1, int(std::lround(base * scale))); };
    // A default-constructed Sizes supplies the base values that are scaled.
    Sizes d;
    Sizes s;
    s.commitments = n(d.commitments);
    s.carriedOver = n(d.carriedOver);
    s.collections = n(d.collections);
    s.journalRows = n(d.journalRows);
    // Suppliers keep a floor of 20 whatever the scale, which leaves fornecedorSorteado a
    // non-trivial split between old and new suppliers.
    s.suppliers = std::max(20, n(d.suppliers));
    s.bankMovements = n(d.bankMovements);
    return s;
}

namespace {

// Deterministic across platforms: the engine's output is fixed by the
// standard, and the reductions below are our own.
class Rng {
public:
    explicit Rng(quint64 seed) : engine_(seed) {}
    // n must be positive, since a zero n divides by zero. The modulo makes below(n) return a value
    // from 0 to n - 1.
    int below(int n) { return int(engine_() % quint64(n)); }
    // Both ends are inclusive, so between(1, 6) can return 1 or 6.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with about percent-in-100 odds; chance(0) is never true and chance(100) is always true.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 engine_;
};

QVariant money(qint64 cents) {
    // Amounts travel as integer cents with scale 2, so 12345 becomes the decimal 123.45.
    return QVariant::fromValue(Decimal(cents, 2));
}
QVariant nulo() {
    return QVariant();
}

QString digits(Rng& r, int n) {
    QString s;
    // Draws one digit per character, so leading zeros are kept and the length is exactly n.
    for (int i = 0; i < n; ++i) s += QChar(u'0' + r.below(10));
    return s;
}

int checkDigit(const QString& d, const std::vector<int>& weights) {
    int sum = 0;
    // Weighs the first weights.size() digits of d, so a longer string can be passed and its extra
    // digits are ignored.
    for (size_t i = 0; i < weights.size(); ++i) sum += (d[qsizetype(i)].unicode() - u'0') * weights[i];
    const int rest = sum % 11;
    // A remainder of 0 or 1 gives check digit 0, otherwise 11 minus the remainder. For example,
    // "111444777" with weights 10 to 2 sums to 162, and 162 % 11 = 8 gives 3. Adding that 3 and
    // using weights 11 to 2 sums to 204, and 204 % 11 = 6 gives 5.
    return rest < 2 ? 0 : 11 - rest;
}

// A valid CPF or CNPJ, digits only.
QString cpf(Rng& r) {
    // Nine random digits are followed by two mod-11 check digits. If all nine are equal, the first
    // is changed so the base is never a repeated digit.
    QString d = digits(r, 9);
    if (d == QString(9, d[0])) d[0] = QChar(d[0] == u'1' ? u'2' : u'1');
    d += QChar(u'0' + checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QChar(u'0' + checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

QString cnpj(Rng& r) {
    // Eight random digits, the fixed four-digit block "0001", then two check digits, for 14 digits
    // in all.
    QString d = digits(r, 8) + QStringLiteral("0001");
    d += QChar(u'0' + checkDigit(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QChar(u'0' + checkDigit(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

QString cnpjFormatado(const QString& d) {
    // Expects the 14 bare digits and punctuates them as XX.XXX.XXX/XXXX-XX.
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString cpfFormatado(const QString& d) {
    // Expects the 11 bare digits and punctuates them as XXX.XXX.XXX-XX.
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// Inserts rows of one table through one bound-parameter statement, inside
// one transaction per batch.
class Inserter {
public:
    // Each column is bound by a named parameter with the same name as the column, so add() takes
    // its values in the same order as columns.
    Inserter(Connection& c, const QString& table, const QStringList& columns, Counts& counts)
        : connection_(c), query_(&c), columns_(columns), counts_(counts) {
        QStringList marks;
        for (const QString& col : columns) marks << u':' + col;
        query_.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        // Rows of this one table are also counted separately in counts_.journal.
        isJournal_ = table == QStringLiteral("CONDIA_TCE");
    }
    ~Inserter() {
        // The transaction belongs to the connection, not to this inserter, so this commit also
        // closes rows that other inserters still open on the same connection have added.
        if (connection_.inTransaction()) connection_.commit();
    }
    void add(const QVariantList& values) {
        // Opens a transaction lazily on the first row, and again after each batch commit.
        if (!connection_.inTransaction()) connection_.startTransaction();
        // values.value(i) gives an invalid QVariant (a NULL parameter) when the list is shorter
        // than the column list, so trailing columns can be left out.
        for (int i = 0; i < columns_.size(); ++i) query_.setParam(columns_[i], values.value(i));
        query_.execSql();
        ++counts_.rows;
        if (isJournal_) ++counts_.journal;
        // Commits every 20000 rows that pass through this inserter. The counter is per inserter,
        // but the commit covers the whole connection.
        if (++pending_ >= 20000) {
            connection_.commit();
            pending_ = 0;
        }
    }

private:
    // Held by reference, so the connection must outlive every Inserter that uses it.
    Connection& connection_;
    Query query_;
    QStringList columns_;
    // Shared with the generator, so every inserter adds into the same totals.
    Counts& counts_;
    int pending_ = 0;
    bool isJournal_ = false;
};

QStringList cols(const char* list) {
    // Empty pieces are dropped, so a trailing comma adds no column.
    return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts);
}

struct Entidade {
    int codigo;
    const char* nome;
    int tipo;
    const char* unidade;
    // The four weights add up to 100, which entidadeSorteada relies on to map a draw from 0 to 99.
    int peso;  // share of the commitments, in percent
};

const Entidade kEntidades[] = {
    {1, "PREFEITURA MUNICIPAL DE SÃO JOÃO DO BENCH", 1, "201001", 70},
    {2, "CÂMARA MUNICIPAL DE SÃO JOÃO DO BENCH", 2, "201002", 5},
    {3, "FUNDO MUNICIPAL DE SAÚDE", 3, "201001", 15},
    {4, "FUNDO MUNICIPAL DE EDUCAÇÃO", 3, "201001", 10},
};

struct Elemento {
    // Budget classification parts; one of these entries is drawn at random for each budget line
    // and each commitment.
    const char *categoria, *grupo, *modalidade, *elemento;
};
const Elemento kElementos[] = {
    {"3", "1", "90", "11"}, {"3", "3", "90", "30"}, {"3", "3", "90", "39"},
    {"3", "3", "90", "36"}, {"4", "4", "90", "52"}, {"3", "3", "90", "14"},
};

struct Vinculo {
    const char *grupo, *codigo, *nome, *tce;
};
// The funding sources: ordinary resources, then the education and health
// funds' two each, under the court's codes that the annex of resources
// linked to education and health reads (so it prints their lines).
const Vinculo kVinculos[] = {
    {"001", "000", "RECURSOS ORDINÁRIOS", "100"},        // the city hall and the chamber
    {"002", "101", "FUNDEB 60%", "112"},                 // the education fund
    {"002", "102", "SUS - RECURSOS MUNICIPAIS", "212"},  // the health fund
    {"002", "104", "FUNDEB 40%", "113"},                 // the education fund
    {"002", "105", "SUS - BLOCO DE CUSTEIO", "214"},     // the health fund
};

// The source of a ficha of `empresa`: the health fund (3) and the education
// fund (4) alternate between their two by `alterna`, the others take the
// ordinary resources.
int vinculoDe(int empresa, int alterna) {
    // The result is an index into kVinculos. Entity 3 uses index 2 for even and 4 for odd values
    // of alterna. Entity 4 uses index 1 for even and 3 for odd values.
    if (empresa == 3) return alterna % 2 ? 4 : 2;
    if (empresa == 4) return alterna % 2 ? 3 : 1;
    return 0;
}

struct ContaDiario {
    // The account code, which is also what the journal rows store in BALCO.
    const char* balco;
    const char* titulo;
    // "D" or "C"; diario opens each account on this side.
    const char* dc;
};
// The court chart the routine journal rows use (not the expense and revenue
// control accounts, whose totals the checks compare).
const ContaDiario kPlano[] = {
    {"111110101", "CAIXA", "D"},
    {"111110200", "BANCOS CONTA MOVIMENTO", "D"},
    {"111110600", "APLICAÇÕES FINANCEIRAS", "D"},
    {"112110100", "CRÉDITOS TRIBUTÁRIOS A RECEBER", "D"},
    {"113810000", "OUTROS CRÉDITOS A RECEBER", "D"},
    {"115610100", "ESTOQUES", "D"},
    {"123110100", "BENS MÓVEIS", "D"},
    {"123210100", "BENS IMÓVEIS", "D"},
    {"211110100", "PESSOAL A PAGAR", "C"},
    {"213110101", "FORNECEDORES A PAGAR", "C"},
    {"218810100", "CONSIGNAÇÕES", "C"},
    {"311110100", "REMUNERAÇÃO A PESSOAL", "D"},
    {"332110100", "MATERIAL DE CONSUMO", "D"},
    {"332310100", "SERVIÇOS DE TERCEIROS", "D"},
    {"412110100", "IMPOSTOS", "C"},
    {"451110100", "TRANSFERÊNCIAS RECEBIDAS", "C"},
    {"521110100", "PREVISÃO INICIAL DA RECEITA", "D"},
    {"522110100", "DOTAÇÃO INICIAL", "D"},
    {"522120100", "CRÉDITO ADICIONAL SUPLEMENTAR", "D"},
    {"621100000", "RECEITA A REALIZAR", "C"},
    {"622110000", "CRÉDITO DISPONÍVEL", "C"},
    {"622130100", "CRÉDITO EMPENHADO A LIQUIDAR", "C"},
    {"622130300", "CRÉDITO EMPENHADO LIQUIDADO A PAGAR", "C"},
    {"622130400", "CRÉDITO EMPENHADO LIQUIDADO PAGO", "C"},
    {"821110100", "DISPONIBILIDADE POR DESTINAÇÃO", "C"},
};

// Day `offset` of the year, clamped to the year.
QDate diaDoAno(int offset) {
    // kAno must be the generated year; every date below except the carried-over commitments falls
    // in it.
    const QDate inicio(kAno, 1, 1);
    // Offsets past the end of the year land on December 31, and negative offsets land on January
    // 1.
    return inicio.addDays(std::clamp(offset, 0, inicio.daysInYear() - 1));
}

// Registers created in December, so that the month has new ones to send:
// the last twentieth of each list.
QDate inclusao(int i, int n) {
    // The last max(1, n/20) indices get a December date, and the rest get January 1. For n = 600,
    // indices 570 to 599 are December, and 570 maps to the 11th because 570 % 28 = 10. For n = 20,
    // only index 19 is, on the 20th.
    return i >= n - std::max(1, n / 20) ? QDate(kAno, 12, 1 + i % 28) : QDate(kAno, 1, 1);
}

QDate depois(const QDate& d, int dias) {
    const QDate r = d.addDays(dias);
    // A date pushed past the year is held at December 31 of the starting date's year, so
    // settlements and payments never leave it.
    return r.year() > d.year() ? QDate(d.year(), 12, 31) : r;
}

class Gerador {
public:
    // The generator draws from a single random stream in a fixed order, so the same sizes and seed
    // reproduce the same rows. Any added or reordered draw changes everything after it.
    Gerador(Connection& c, const Sizes& s, quint64 seed) : c_(c), s_(s), r_(seed) {}

    Counts run() {
        // Order matters: cadastros fills the unit codes and entity documents, orcamento the fichas
        // and the withholding ficha, bancos the accounts, and fornecedores the suppliers. These
        // must exist before despesas and restos draw from them. historicoFornecedores runs after
        // every budget supplier draw, and diario runs last to write the queued control rows.
        cadastros();
        orcamento();
        bancos();
        fornecedores();
        despesas();
        restos();
        receitas();
        extraOrcamentario();
        historicoFornecedores();
        diario();
        return counts_;
    }

private:
    Inserter tabela(const char* nome, const char* colunas) {
        // The returned Inserter commits when it goes out of scope, so a temporary used for a
        // single add commits at the end of that statement.
        return Inserter(c_, QString::fromLatin1(nome), cols(colunas), counts_);
    }

    // A day of the year; December, the month the bench exports, carries the
    // year-end rush of a fifth of the movements.
    QDate diaSorteado() { return r_.chance(20) ? QDate(kAno, 12, 1 + r_.below(31)) : diaDoAno(r_.below(365)); }

    int entidadeSorteada() {
        // Walks the cumulative weights. For example, x = 80 passes entity 1 (70) leaving 10,
        // passes entity 2 (5) leaving 5, and 5 < 15 selects entity 3.
        int x = r_.below(100);
        for (const Entidade& e : kEntidades) {
            if (x < e.peso) return e.codigo;
            x -= e.peso;
        }
        // Reached only if the weights added up to less than the draw.
        return 1;
    }

    void cadastros() {
        // A single row with a fixed script number.
        tabela("VERSAO", "NROSCRIPT").add({10400});
        {
            auto t = tabela("TABEMPRESA", "EMPRESA,NOME,TIPO,TIPO_TCE,CODAUDESP,CNPJ,CGC");
            for (const Entidade& e : kEntidades) {
                const QString doc = cnpjFormatado(cnpj(r_));
                // Stored in kEntidades order, so index 0 is entity 1; CADCLI and the entity
                // suppliers read them back by that index.
                cnpjEntidade_.append(doc);
                // TIPO_TCE is the type with a leading zero, for example 3 becomes "03". The same
                // formatted document fills both the CNPJ and CGC columns.
                t.add({e.codigo, QString::fromUtf8(e.nome), e.tipo, QStringLiteral("0%1").arg(e.tipo),
                       QString::fromLatin1(e.unidade), doc, doc});
            }
        }
        tabela("CADCLI", "EMPRESA,MEXER,CLNT1,CLNT2,EST,CID,CGC,ENDERE,BLOQBANCO,CONN,CON,PREN,PRE,TESN,TES")
            .add({1, QString::number(kAno), QStringLiteral("MUNICÍPIO DE SÃO JOÃO DO BENCH"),
                  QStringLiteral("PREFEITURA MUNICIPAL"), QStringLiteral("PB"), QStringLiteral("SÃO JOÃO DO BENCH"),
                  cnpjEntidade_[0], QStringLiteral("RUA DA MATRIZ, 1"), QStringLiteral("N"),
                  QStringLiteral("MARIA DAS GRAÇAS SILVA"), QStringLiteral("Contadora"),
                  QStringLiteral("JOÃO BATISTA SOUZA"), QStringLiteral("Prefeito Municipal"),
                  QStringLiteral("ANTÔNIO PEREIRA LIMA"), QStringLiteral("Tesoureiro")});
        tabela("TABEMPGRUPO", "GRUPO,DESCRICAO").add({1, QStringLiteral("PODER EXECUTIVO")});
        {
            auto t = tabela("TABEMPREL", "GRUPO,EMPRESA");
            // Only entities 1, 3 and 4 join group 1; the chamber (2) stays out.
            for (int e : {1, 3, 4}) t.add({1, e});
        }
        {
            auto g = tabela("VINGRUPO", "VINGRUPO,VINGRUPONOME");
            g.add({QStringLiteral("001"), QStringLiteral("RECURSOS ORDINÁRIOS")});
            g.add({QStringLiteral("002"), QStringLiteral("RECURSOS VINCULADOS")});
            auto v = tabela("VINCODIGO", "VINGRUPO,VINCODIGO,VINCODIGONOME,VINCODIGO_TCE,DT_INSERIR");
            for (const Vinculo& x : kVinculos)
                v.add({QString::fromLatin1(x.grupo), QString::fromLatin1(x.codigo), QString::fromUtf8(x.nome),
                       QString::fromLatin1(x.tce), QDate(kAno, 1, 1)});
            // A link created in December.
            v.add({QStringLiteral("002"), QStringLiteral("103"), QStringLiteral("ASSISTÊNCIA SOCIAL"),
                   QStringLiteral("103"), QDate(kAno, 12, 1)});
        }
        // Units of the budget, each with its authorizer and manager.
        auto un = tabela("TABUNIDADE", "CODLO,NOME,DT_INSERIR");
        auto ag = tabela("KALDO_AGENTEPOLITICO", "CODIGO,CPF,RG,ORGAO,NOME,MUNICIPIO,UF,EMAIL,TIPO,DATA");
        auto ord = tabela("KALDO_ORDENADOR", "CODIGO,CODIGO_AG,UNIDADE,DTINI,DTFIM");
        auto ges = tabela("KALDO_GESTOR", "CODIGO,CODIGO_AG,UNIDADE,DTINI,DTFIM");
        // Twenty units, one agent each. Each agent is both the authorizer and the manager of its
        // unit for the whole year.
        for (int i = 0; i < 20; ++i) {
            const QString codlo =
                QStringLiteral("%1%2").arg(2 + i / 4, 2, 10, QChar(u'0')).arg(1 + i % 4, 3, 10, QChar(u'0'));
            unidades_.append(codlo);
            un.add({codlo, QStringLiteral("SECRETARIA MUNICIPAL %1").arg(i + 1), inclusao(i, 20)});
            const int codigo = 100 + i;
            ag.add({codigo, cpf(r_), digits(r_, 7), QStringLiteral("SSP-PB"),
                    QStringLiteral("AGENTE POLÍTICO %1").arg(i + 1), QStringLiteral("SÃO JOÃO DO BENCH"),
                    QStringLiteral("PB"), QStringLiteral("agente%1@bench.pb.gov.br").arg(i + 1),
                    i == 19 ? QStringLiteral("2") : QStringLiteral("1"),
                    i == 18 ? QDate(kAno, 12, 1) : QDate(kAno, 1, 2)});
            ord.add({codigo, codigo, codlo, QDate(kAno, 1, 1), QDate(kAno, 12, 31)});
            ges.add({codigo, codigo, codlo, QDate(kAno, 1, 1), QDate(kAno, 12, 31)});
        }
        tabela("KALDO_RESPOSANVEL",
               "CODIGO,CPF,CRC,NOME,TIPO,RAZAO,CNPJ,DDDFONE,FONE,CELULAR,EMAIL,ENDERECO,NUMERO,COMPLEMENTO,BAIRRO,"
               "MUNICIPIO,ESTADO,CEP,ATIVO")
            .add({1, cpf(r_), QStringLiteral("PB012345"), QStringLiteral("CARLOS CONTADOR"), QStringLiteral("1"),
                  QStringLiteral("CONTABILIDADE PÚBLICA LTDA"), cnpj(r_), QStringLiteral("83"),
                  QStringLiteral("32221111"), QStringLiteral("99887766"), QStringLiteral("contador@bench.com.br"),
                  QStringLiteral("RUA DAS FLORES"), QStringLiteral("100"), QStringLiteral("SALA 3"),
                  QStringLiteral("CENTRO"), QStringLiteral("SÃO JOÃO DO BENCH"), QStringLiteral("PB"),
                  QStringLiteral("58000000"), QStringLiteral("S")});
        // Transfers between the entities and the pension contributions, monthly.
        auto tr = tabela("TRANSFENTIDADE", "ID,ENTIDADEORIGEM,ENTIDADEDESTINO,CONTAORIGEM,CONTADESTINO,DTLAN,VALOR");
        auto cpp = tabela("MAROVIA_CPP",
                          "EMPRESA,MES,TPREGIME,DESCREGIME,TPFOLHA,DESCFOLHA,VLBASECALC,VLREMUN,VLDEVIDO,VLCONTAB,"
                          "VLBENEFICIO,VLRECOLHIDO,VLRECOLHIDO_MULTAS");
        auto cps = tabela("MAROVIA_CPS",
                          "EMPRESA,MES,TPREGIME,DESCREGIME,TPFOLHA,DESCFOLHA,VLBASECALC,VLRETIDO,VLCONTAB,VLRECOPRIN,"
                          "VLRECOMTJUROS");
        int id = 1;
        // Each month entity 1 transfers to entities 2, 3 and 4 on the 20th, and in December the
        // chamber also transfers back on the 28th. All transfers use account 0 of each entity.
        for (int mes = 1; mes <= 12; ++mes) {
            const QString mm = QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0'));
            for (int destino : {2, 3, 4})
                tr.add({id++, 1, destino, contaDeEntidade(1, 0), contaDeEntidade(destino, 0), QDate(kAno, mes, 20),
                        money(r_.between(1000000, 9000000))});
            if (mes == 12)
                tr.add({id++, 2, 1, contaDeEntidade(2, 0), contaDeEntidade(1, 0), QDate(kAno, 12, 28),
                        money(r_.between(100000, 900000))});
            for (const Entidade& e : kEntidades) {
                // These amounts are plain doubles, not money(). The other columns are fixed
                // fractions of the base, for example 0.2 of it for the due, booked and paid
                // contribution.
                const double base = r_.between(100000, 900000);
                cpp.add({e.codigo, mm, 1, QStringLiteral("REGIME GERAL"), 1, QStringLiteral("FOLHA NORMAL"), base,
                         base * 0.98, base * 0.2, base * 0.2, 0.0, base * 0.2, 0.0});
                cps.add({e.codigo, mm, 1, QStringLiteral("REGIME GERAL"), 1, QStringLiteral("FOLHA NORMAL"), base,
                         base * 0.09, base * 0.09, base * 0.09, 0.0});
            }
        }
    }

    // The bank accounts are numbered per entity: account k of entity e.
    static QString contaDeEntidade(int entidade, int k) {
        // The account number is the entity, then k padded to four digits, then a check digit
        // (entity*7 + k) % 10. Entity 3, k = 2 gives "30002-3". bancos uses the same function, so
        // the transfer accounts exist in DESCON.
        return QStringLiteral("%1%2-%3").arg(entidade).arg(k, 4, 10, QChar(u'0')).arg((entidade * 7 + k) % 10);
    }

    void orcamento() {
        // Each row goes through its own temporary inserter and commits at once.
        tabela("PPA_CADASTRO", "ID,MODULO,TIPO_LANC,LEI,DTAPROV")
            .add({1, QStringLiteral("PPA"), QStringLiteral("NV"), QStringLiteral("1234"), QDate(kAno - 1, 12, 15)});
        tabela("PPA_CADASTRO", "ID,MODULO,TIPO_LANC,LEI,DTAPROV")
            .add({2, QStringLiteral("LDO"), QStringLiteral("NV"), QStringLiteral("1240"), QDate(kAno - 1, 7, 10)});
        tabela("PARAMORC", "LEI").add({QStringLiteral("1250")});
        auto pr = tabela("TABPROGRAMA", "PROGRAMA,NOME,DT_INSERIR");
        auto ppa = tabela("PPATABPROGRAMAS", "PROGRAMA,OBJETIVOS");
        for (int i = 1; i <= 15; ++i) {
            const QString p = QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
            // With n = 15, only program 15 is a December registration (December 15).
            pr.add({p, QStringLiteral("PROGRAMA MUNICIPAL %1").arg(i), inclusao(i - 1, 15)});
            ppa.add({p, QStringLiteral("Objetivos do programa municipal %1").arg(i)});
        }
        auto ac = tabela("TABPROJATIV", "PROJATIV,NOME,TIPO,DT_INSERIR");
        for (int i = 0; i < 60; ++i) {
            // Every fourth action is a project, with prefix 1; the rest have prefix 2. For
            // example, i = 0 gives "1001" and i = 1 gives "2002".
            const bool projeto = i % 4 == 0;
            const QString a = QStringLiteral("%1%2").arg(projeto ? 1 : 2).arg(i + 1, 3, 10, QChar(u'0'));
            acoes_.append(a);
            ac.add({a, QStringLiteral("AÇÃO MUNICIPAL %1").arg(i + 1),
                    projeto ? QStringLiteral("1") : QStringLiteral("2"), inclusao(i, 60)});
        }
        // Budget lines.
        auto dd = tabela("DESDIS",
                         "FICHA,EMPRESA,CODLO,EXTRA,FUNCAO,SUBFUNCAO,PROGRAMA,PROJATIV,CATEGORIA,GRUPO,MODALIDADE,"
                         "ELEMENTO,VINGRUPO,VINCODIGO,DOTAC,CREDITO,BALCO,BALCO_TCE,DT_INSERIR");
        static const char* const funcoes[][2] = {
            {"04", "122"}, {"10", "301"}, {"12", "361"}, {"15", "452"}, {"01", "031"}};
        for (int f = 1; f <= 600; ++f) {
            // The chamber's lines first, then the city hall's and the funds'.
            const int sorte = r_.below(100);
            // Fichas 1 to 30 belong to the chamber. The others split by the draw: 0 to 64 go to
            // the city hall, 65 to 84 to the health fund and 85 to 99 to the education fund.
            const int empresa = f <= 30 ? 2 : sorte < 65 ? 1 : sorte < 85 ? 3 : 4;
            const Elemento& el = kElementos[r_.below(6)];
            // Passing the ficha number as alterna alternates the funds' two sources between even
            // and odd fichas.
            const Vinculo& v = kVinculos[vinculoDe(empresa, f)];
            const auto& fn = funcoes[r_.below(5)];
            // The program code is drawn on its own, independent of the unit and action, from 0001
            // to 0015.
            dd.add({f, empresa, unidades_[r_.below(unidades_.size())], QStringLiteral("N"), QString::fromLatin1(fn[0]),
                    QString::fromLatin1(fn[1]), QStringLiteral("%1").arg(1 + r_.below(15), 4, 10, QChar(u'0')),
                    acoes_[r_.below(acoes_.size())], QString::fromLatin1(el.categoria), QString::fromLatin1(el.grupo),
                    QString::fromLatin1(el.modalidade), QString::fromLatin1(el.elemento), QString::fromLatin1(v.grupo),
                    QString::fromLatin1(v.codigo), money(qint64(r_.between(50000, 5000000)) * 100),
                    QStringLiteral("OR"), QStringLiteral("522110100"), QStringLiteral("522110100"),
                    inclusao(f - 1, 600)});
            // These maps let despesas pick a ficha of a given entity and reuse the ficha's funding
            // source on its commitments.
            fichas_[empresa].push_back(f);
            fichaEmpresa_[f] = empresa;
            // Pointer difference gives the index of v in kVinculos.
            fichaVinculo_[f] = int(&v - kVinculos);
        }
        // Budget updates by decree through the year.
        auto dec = tabela("CADDECRETO", "DECRETO,LEI,DTLAN");
        auto ald = tabela("DESALD", "ID,FICHA,DECRETO,IE,DTLAN,VALOR");
        for (int i = 1; i <= 240; ++i) {
            const QString d = QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
            // Twenty decrees per month: i = 1 to 20 fall in January and i = 240 in December, each
            // on a day from 1 to 28.
            const QDate data = QDate(kAno, 1 + (i - 1) / 20, 1 + r_.below(28));
            // Only every third decree (i % 3 == 0) cites a law; the others leave LEI NULL.
            dec.add({d, i % 3 ? nulo() : QVariant(QStringLiteral("1250")), data});
            // Each decree changes one random ficha from 1 to 600. IE is "1" in about 80% of cases
            // and "2" otherwise.
            ald.add({i, 1 + r_.below(600), d, r_.chance(80) ? QStringLiteral("1") : QStringLiteral("2"), data,
                     money(qint64(r_.between(1000, 200000)) * 100)});
        }
        // Revenue classification and its fichas.
        auto rt = tabela("RECTAB", "CODRE,NOMRE,CODRE_ORIGEM,VALIDO,TIPO");
        static const char* const receitas[][2] = {
            {"1112.50.0.1.00", "IPTU - PRINCIPAL"},
            {"1112.53.0.1.00", "ITBI - PRINCIPAL"},
            {"1113.05.0.1.00", "ISS - PRINCIPAL"},
            {"1121.01.0.1.00", "TAXA DE LICENÇA"},
            {"1711.51.1.1.00", "FPM - COTA MENSAL"},
            {"1721.50.1.1.00", "ICMS - COTA-PARTE"},
            {"1751.50.1.1.00", "FUNDEB"},
            {"1321.00.1.1.00", "REMUNERAÇÃO DE DEPÓSITOS"},
        };
        for (const auto& x : receitas)
            rt.add({QString::fromLatin1(x[0]), QString::fromUtf8(x[1]), QString::fromLatin1(x[0]).left(11),
                    QStringLiteral("S"), QStringLiteral("A")});
        auto rd = tabela("RECDIS", "FICHA,EMPRESA,EXTRA,CODRE,ORCAD,VINGRUPO,VINCODIGO,DT_INSERIR");
        for (int f = 1; f <= 120; ++f) {
            // Fichas ending in 0 belong to the health fund, those ending in 5 to the education
            // fund, and all others to the city hall.
            const int empresa = f % 10 == 0 ? 3 : f % 10 == 5 ? 4 : 1;
            const int codre = (f - 1) % 8;
            // f / 10 alternates the funds' sources by tens: f = 10 gives index 4 and f = 20 gives
            // index 2.
            const Vinculo& v = kVinculos[vinculoDe(empresa, f / 10)];
            rd.add({f, empresa, QStringLiteral("N"), QString::fromLatin1(receitas[codre][0]),
                    money(qint64(r_.between(100000, 20000000)) * 100), QString::fromLatin1(v.grupo),
                    QString::fromLatin1(v.codigo), QDate(kAno, 1, 1)});
            fichasReceita_.push_back(f);
            receitaEmpresa_[f] = empresa;
            // Later matches overwrite earlier ones, so the last city-hall ficha on the third
            // revenue code wins. With 120 fichas that is 107, because 115 belongs to entity 4. A
            // zero fichaIss_ disables withholdings.
            if (codre == 2 && empresa == 1) fichaIss_ = f;
        }
        auto pl = tabela("CONPLA_TCE", "BALCO,TITCO,D_C,TIPO,FUNCAO,GRUPO,ESPECIFIC");
        auto pv = tabela("CONPLA_VOLM", "BALCO,DT_INSERIR");
        for (const ContaDiario& c : kPlano) {
            pl.add({QString::fromLatin1(c.balco), QString::fromUtf8(c.titulo), QString::fromLatin1(c.dc),
                    QStringLiteral("A"), QStringLiteral("Registra ") + QString::fromUtf8(c.titulo).toLower(),
                    QStringLiteral("P"), QStringLiteral("F")});
            pv.add({QString::fromLatin1(c.balco), QDate(kAno, 1, 1)});
        }
    }

    void bancos() {
        auto b = tabela("BANCOS", "BANCO,SIGLA,NOME,DTINIC");
        b.add({QStringLiteral("001"), QStringLiteral("BB"), QStringLiteral("BANCO DO BRASIL S.A."), QDate(2000, 1, 1)});
        b.add({QStringLiteral("104"), QStringLiteral("CEF"), QStringLiteral("CAIXA ECONÔMICA FEDERAL"),
               QDate(2000, 1, 1)});
        b.add({QStringLiteral("237"), QStringLiteral("BRADESCO"), QStringLiteral("BANCO BRADESCO S.A."),
               QDate(2000, 1, 1)});
        auto c = tabela("DESCON",
                        "CONTA,EMPRESA,BANCO,AGENCIA,CONTAC,BALCO,BALCO_TCE,RECUR,DTLAN,TIPO,VINGRUPO,VINCODIGO,CREDI,"
                        "DEBIT,SALDO,SALDOINICIAL,CLASSPI,DT_INSERIR");
        for (const Entidade& e : kEntidades) {
            for (int k = 0; k < 15; ++k) {
                // Account 14 of each entity is the cash account. It uses bank "000" and the cash
                // ledger codes, and it is kept out of contas_.
                const bool caixa = k == 14;
                // k % 3 picks the bank and one of the first three sources; it is also why the
                // health sources appear on accounts of every entity.
                const Vinculo& v = kVinculos[k % 3];
                const QString conta = contaDeEntidade(e.codigo, k);
                c.add({conta, e.codigo,
                       caixa        ? QStringLiteral("000")
                       : k % 3 == 0 ? QStringLiteral("001")
                       : k % 3 == 1 ? QStringLiteral("104")
                                    : QStringLiteral("237"),
                       QStringLiteral("%1-%2").arg(1000 + k).arg(k % 10), conta,
                       caixa ? QStringLiteral("111101") : QStringLiteral("111201"),
                       caixa ? QStringLiteral("111110100") : QStringLiteral("111110200"),
                       caixa ? QStringLiteral("CAIXA") : QStringLiteral("MOVIMENTO %1").arg(k + 1),
                       QDateTime(QDate(kAno, 1, 1), QTime()), QStringLiteral("FM"), QString::fromLatin1(v.grupo),
                       QString::fromLatin1(v.codigo), money(0), money(0), money(0),
                       money(qint64(r_.between(0, 500000)) * 100), QStringLiteral("1"), inclusao(k + 1, 15)});
                // So contas_ holds the fourteen non-cash accounts per entity, which every later
                // account draw picks from.
                if (!caixa) contas_[e.codigo].append(conta);
            }
        }
        auto mv = tabela("ORDCAI", "REG,CONTA,DTLAN,NOME,CREDI,DEBIT");
        for (int i = 1; i <= s_.bankMovements; ++i) {
            const int e = entidadeSorteada();
            const bool entrada = r_.chance(50);
            const qint64 v = r_.between(1000, 5000000);
            // Braced-list elements are evaluated left to right, so the draws inside one row always
            // come in the same order.
            mv.add({i, contas_[e][r_.below(contas_[e].size())], diaSorteado(),
                    entrada ? QStringLiteral("CRÉDITO EM CONTA") : QStringLiteral("DÉBITO EM CONTA"),
                    money(entrada ? v : 0), money(entrada ? 0 : v)});
        }
        auto cc = tabela("CONCILIACAO", "ID,CONTA,GRUPO,NOME,DTLAN,CHEQN,CREDI,DEBIT");
        int id = 1;
        for (const Entidade& e : kEntidades)
            for (const QString& conta : contas_[e.codigo])
                for (int k = 0; k < 4; ++k) {
                    // Four items per non-cash account, all in December. Item 1 carries a six-digit
                    // cheque number. Odd items fill DEBIT and even items fill CREDI.
                    const int grupo = 1 + k;
                    cc.add({id++, conta, grupo, QStringLiteral("ITEM DE CONCILIAÇÃO %1").arg(k + 1),
                            QDate(kAno, 12, 1 + r_.below(31)), grupo == 1 ? QVariant(digits(r_, 6)) : nulo(),
                            money(grupo % 2 ? 0 : r_.between(100, 100000)),
                            money(grupo % 2 ? r_.between(100, 100000) : 0)});
                }
    }

    void fornecedores() {
        auto f = tabela("DESFOR", "CODIF,NOME,INSMF,AUDESP_NUMERO,AUDESP_TIPO,CEPCI,UF");
        // The entities are suppliers too (transfers and payments between them).
        for (int i = 0; i < 4; ++i) {
            // The entities become suppliers 90 to 93 with the bare digits of their document, in
            // kEntidades order.
            const QString d = QString(cnpjEntidade_[i]).remove(u'.').remove(u'/').remove(u'-');
            f.add({90 + i, QString::fromUtf8(kEntidades[i].nome), cnpjEntidade_[i], d, 2,
                   QStringLiteral("SÃO JOÃO DO BENCH"), QStringLiteral("PB")});
        }
        for (int i = 0; i < s_.suppliers; ++i) {
            // About 30% are people with a CPF (type 1); the rest are companies with a CNPJ (type
            // 2).
            const bool pessoa = r_.chance(30);
            const QString d = pessoa ? cpf(r_) : cnpj(r_);
            const int codif = 1000 + i;
            // Supplier codes start at 1000, and documentos_ and nomesFornecedor_ share the same
            // index, so codif - 1000 finds a supplier's data.
            fornecedores_.push_back(codif);
            documentos_.append(d);
            nomesFornecedor_.append(pessoa ? QStringLiteral("FORNECEDOR PESSOA FISICA %1").arg(i + 1)
                                           : QStringLiteral("FORNECEDOR EMPRESA %1 LTDA").arg(i + 1));
            f.add({codif, nomesFornecedor_.last(), pessoa ? cpfFormatado(d) : cnpjFormatado(d), d, pessoa ? 1 : 2,
                   QStringLiteral("CAMPINA GRANDE"), QStringLiteral("PB")});
        }
    }

    // A few suppliers get most of the business; the last thirtieth are new in
    // December. The month of each supplier's first budget commitment decides
    // in which monthly run it was sent to the court.
    int fornecedorSorteado(const QDate& data, bool orcamentario = true) {
        // fornecedores_ must not be empty; fornecedores runs first and adds at least 20 with the
        // default floor.
        const int n = int(fornecedores_.size());
        const int novos = std::max(1, n / 30);
        const int antigos = n - novos;
        // In December, 5% of draws pick one of the last novos suppliers. Otherwise 60% go to the
        // first tenth of the older suppliers, and the rest go to any older one. The new suppliers
        // are never drawn outside December. With 20 suppliers, novos = 1, antigos = 19 and the
        // favored group is supplier 1000 alone.
        const int codif =
            data.year() == kAno && data.month() == 12 && r_.chance(5)
                ? fornecedores_[size_t(n - 1 - r_.below(novos))]
                : fornecedores_[size_t(r_.chance(60) ? r_.below(std::max(1, antigos / 10)) : r_.below(antigos))];
        if (orcamentario) {
            // A date before the generated year counts as January. The map keeps the earliest month
            // seen, and 0 means not yet seen.
            const int mes = data.year() < kAno ? 1 : data.month();
            int& primeiro = primeiroMes_[codif];
            if (primeiro == 0 || mes < primeiro) primeiro = mes;
        }
        return codif;
    }

    // The suppliers the runs of January to November sent already.
    void historicoFornecedores() {
        auto h = tabela("SAGRES_FORNECEDOR", "CPFCNPJ,REF,NOME,TIPO,UF,CIDADE");
        // primeiroMes_ is a std::map, so suppliers come out in ascending code order. Suppliers
        // first used in December are skipped.
        for (const auto& [codif, mes] : primeiroMes_) {
            if (mes >= 12) continue;
            const int i = codif - 1000;
            const QString& d = documentos_[i];
            // REF is the two-digit month, a dot and the year, for example "03." followed by kAno.
            // TIPO follows the document length: 11 digits means a person.
            h.add({d, QStringLiteral("%1.%2").arg(mes, 2, 10, QChar(u'0')).arg(kAno), nomesFornecedor_[i],
                   d.size() == 11 ? QStringLiteral("1") : QStringLiteral("2"), QStringLiteral("PB"),
                   QStringLiteral("CAMPINA GRANDE")});
        }
    }

    // Journal row of a commitment, so that the expense check agrees.
    void diarioDespesa(int empresa, const QDate& d, qint64 cents) {
        // A positive amount is queued as a debit and a negative one as a credit of its magnitude.
        // The rows wait in lancamentosControle_ until diario writes them.
        lancamentosControle_.push_back(
            {empresa, d, QStringLiteral("522920101"), cents > 0 ? cents : 0, cents < 0 ? -cents : 0});
    }
    void diarioReceita(int empresa, const QDate& d, qint64 cents) {
        // The sides are the reverse of diarioDespesa: a collection is a credit and a refund a
        // debit.
        lancamentosControle_.push_back(
            {empresa, d, QStringLiteral("621200000"), cents < 0 ? -cents : 0, cents > 0 ? cents : 0});
    }

    // A payment waiting for pagamentosERetencoes. valor is negative for reversals, and retido is
    // the withheld part of valor.
    struct Pagamento {
        int pkemp;
        QString nempg;
        int numsub;
        int empresa;
        QDate data;
        qint64 valor;
        qint64 retido;
    };

    // Settles and pays part or all of a commitment; reversals of some.
    void liquidaEPaga(int pkemp, const QString& nempg, int empresa, const QDate& data, qint64 valor, bool restos) {
        // dessub_ must point at a live DESSUB inserter, so this is called only from the loops in
        // despesas and restos. Carried-over commitments settle on any day of the year; current
        // ones settle 0 to 9 days after commitment.
        const QDate liq = restos ? diaSorteado() : depois(data, r_.below(10));
        // Most settlements cover the full value; the others cover 30% to 90% of it. For example,
        // valor 10000 at 45 gives 4500.
        const qint64 liquidado = r_.chance(80) ? valor : valor * r_.between(30, 90) / 100;
        const bool pago = r_.chance(85);
        const QDate pag = depois(liq, r_.below(10));
        // NUMSUB 1 has payment date and amount only when paid. DESSUB gets a row even for unpaid
        // settlements.
        dessub_->add({pkemp, 1, nulo(), liq, money(liquidado),
                      QStringLiteral("Liquidação da nota fiscal %1").arg(pkemp), QStringLiteral("NF%1").arg(pkemp),
                      pago ? QVariant(pag) : nulo(), pago ? money(liquidado) : nulo()});
        if (!pago) return;
        // chance(12) is drawn before fichaIss_ is checked, so the number of draws does not depend
        // on it. The withholding is 5% with integer truncation: 4500 gives 225.
        const qint64 retido = r_.chance(12) && fichaIss_ ? liquidado * 5 / 100 : 0;
        pagamentos_.push_back({pkemp, nempg, 1, empresa, pag, liquidado, retido});
        if (r_.chance(3)) {
            // A partial reversal of the settlement and its payment.
            const qint64 estorno = std::max<qint64>(1, liquidado / 10);
            const QDate d = depois(pag, r_.below(5));
            dessub_->add({pkemp, 2, 1, d, money(-estorno), QStringLiteral("Estorno parcial da liquidação"), nulo(), d,
                          money(-estorno)});
            pagamentos_.push_back({pkemp, nempg, 2, empresa, d, -estorno, 0});
        }
    }

    void despesas() {
        auto dp = tabela("DESPES",
                         "PKEMP,FICHA,NEMPG,DATAE,VADEM,CODIF,VINGRUPO,VINCODIGO,CATEGORIA,GRUPO,MODALIDADE,ELEMENTO,"
                         "DESDOBRO,LICIT,PROCLIC,TPEM,PRODU,REFORCO,PKEMPA,DOCUM");
        // dessub_ points at this local inserter only until the loop ends, and it is cleared before
        // the inserter is destroyed.
        Inserter ds = tabela("DESSUB", "PKEMP,NUMSUB,NUMSUBA,DATAE,VADEM,PRODU,DOC,DTPAG,VAPAG");
        dessub_ = &ds;
        static const char* const modalidades[] = {"PREGÃO ELETRÔNICO", "DISPENSA", "CONCORRÊNCIA", "INEXIGIBILIDADE"};
        static const char* const tipos[] = {"OR", "GL", "ES"};
        for (int i = 0; i < s_.commitments; ++i) {
            const int empresa = entidadeSorteada();
            const std::vector<int>& fs = fichas_[empresa];
            // fichas_[empresa] must not be empty, since an empty list would make below(0) divide
            // by zero.
            const int ficha = fs[r_.below(int(fs.size()))];
            const Vinculo& v = kVinculos[fichaVinculo_[ficha]];
            const Elemento& el = kElementos[r_.below(6)];
            const int pkemp = ++pkemp_;
            const QString nempg = QString::number(i + 1);
            const QDate data = diaSorteado();
            // Whole reais plus a random cents part, from 100.00 to 200000.99.
            const qint64 valor = qint64(r_.between(100, 200000)) * 100 + r_.below(100);
            const int codif = fornecedorSorteado(data);
            // Writes one commitment row and queues its control journal row. The per-row draws
            // (breakdown, bidding type, process, commitment type) happen again for each call, so
            // reinforcements and annulments get their own.
            const auto base = [&](int pk, const QString& n, const QDate& d, qint64 val, const QVariant& reforco,
                                  const QVariant& pkempa, const QString& produ) {
                dp.add({pk,
                        ficha,
                        n,
                        d,
                        money(val),
                        codif,
                        QString::fromLatin1(v.grupo),
                        QString::fromLatin1(v.codigo),
                        QString::fromLatin1(el.categoria),
                        QString::fromLatin1(el.grupo),
                        QString::fromLatin1(el.modalidade),
                        QString::fromLatin1(el.elemento),
                        r_.chance(50) ? QStringLiteral("00") : QStringLiteral("16"),
                        QString::fromUtf8(modalidades[r_.below(4)]),
                        QStringLiteral("%1/%2").arg(1 + r_.below(300)).arg(kAno % 100),
                        QString::fromLatin1(tipos[r_.below(3)]),
                        produ,
                        reforco,
                        pkempa,
                        QStringLiteral("NF%1").arg(pk)});
                diarioDespesa(empresa, d, val);
            };
            base(pkemp, nempg, data, valor, nulo(), nulo(),
                 QStringLiteral("Aquisição de bens e serviços para a secretaria municipal, processo %1/%2")
                     .arg(i + 1)
                     .arg(kAno));
            if (r_.chance(8)) {
                // A reinforcement of a fifth plus one cent, for example 2001 on 10000. The
                // commitment number is offset by commitments + 100000 so it cannot clash with the
                // ordinary numbers 1 to commitments.
                const qint64 reforco = valor / 5 + 1;
                base(++pkemp_, QString::number(s_.commitments + 100000 + i), depois(data, r_.below(20)), reforco,
                     QStringLiteral("S"), pkemp, QStringLiteral("Reforço do empenho %1").arg(nempg));
            }
            // An annulment of a quarter plus one cent, for example -2501 on 10000, with a
            // commitment number offset by 200000. An annulled commitment is never settled; the
            // others are settled 90% of the time.
            if (r_.chance(5)) {
                base(++pkemp_, QString::number(s_.commitments + 200000 + i), depois(data, r_.below(30)),
                     -(valor / 4 + 1), nulo(), pkemp, QStringLiteral("Anulação parcial do empenho %1").arg(nempg));
            } else if (r_.chance(90)) {
                liquidaEPaga(pkemp, nempg, empresa, data, valor, false);
            }
        }
        dessub_ = nullptr;
    }

    void restos() {
        // This inserter writes only the columns that carried-over fichas need, on the same DESDIS
        // table that orcamento filled.
        auto dd = tabela("DESDIS", "FICHA,EMPRESA,CODLO,VINGRUPO,VINCODIGO,EXTRA,BALCO,DT_INSERIR");
        std::vector<int> fichas;
        for (int i = 0; i < 20; ++i) {
            const int f = 1000 + i;
            // Fichas 1000 to 1019. Every fourth (i = 3, 7, 11, 15, 19) belongs to the health fund
            // and the rest to the city hall. These fichas get no entry in fichaVinculo_.
            const int empresa = i % 4 == 3 ? 3 : 1;
            dd.add({f, empresa, unidades_[r_.below(unidades_.size())], QStringLiteral("001"), QStringLiteral("000"),
                    QStringLiteral("N"), QStringLiteral("321110000"), QDate(kAno, 1, 1)});
            fichas.push_back(f);
            fichaEmpresa_[f] = empresa;
        }
        auto dp =
            tabela("DESPES",
                   "PKEMP,FICHA,NEMPG,DATAE,VADEM,CODIF,VINGRUPO,VINCODIGO,CODLO_ANT,CFPRO_ANT,CATEC_ANT,ANO_RESTO,"
                   "LICIT,PROCLIC,TPEM,DOCUM,PRODU,PKEMPA");
        Inserter ds = tabela("DESSUB", "PKEMP,NUMSUB,NUMSUBA,DATAE,VADEM,PRODU,DOC,DTPAG,VAPAG");
        dessub_ = &ds;
        for (int i = 0; i < s_.carriedOver; ++i) {
            const int ficha = fichas[r_.below(int(fichas.size()))];
            const int empresa = fichaEmpresa_[ficha];
            const int pkemp = ++pkemp_;
            const QString nempg = QString::number(500000 + i);
            // Dated in the previous year, so fornecedorSorteado records January for the supplier
            // and never takes its December branch.
            const QDate data = QDate(kAno - 1, 1, 1).addDays(r_.below(365));
            const qint64 valor = qint64(r_.between(100, 100000)) * 100;
            const int codif = fornecedorSorteado(data);
            const QString unidade = unidades_[r_.below(unidades_.size())];
            const auto linha = [&](int pk, const QString& n, const QDate& d, qint64 val, const QVariant& pkempa,
                                   const QString& produ) {
                dp.add({pk, ficha, n, d, money(val), codif, QStringLiteral("001"), QStringLiteral("000"), unidade,
                        QStringLiteral("04.122.0001.2001"), QStringLiteral("3.3.90.30.16"), QString::number(kAno - 1),
                        QStringLiteral("PREGÃO ELETRÔNICO"),
                        QStringLiteral("%1/%2").arg(1 + r_.below(99)).arg((kAno - 1) % 100), QStringLiteral("OR"),
                        QStringLiteral("NF%1").arg(pk), produ, pkempa});
            };
            // The original carried-over commitment queues no control journal row; only a
            // cancellation in the current year does.
            linha(pkemp, nempg, data, valor, nulo(),
                  QStringLiteral("Aquisição do exercício anterior, processo %1").arg(i + 1));
            if (r_.chance(10)) {
                const QDate d = diaSorteado();
                // A cancellation of a fifth plus one cent, for example -2001 on 10000, dated in
                // the current year.
                const qint64 cancelado = -(valor / 5 + 1);
                linha(++pkemp_, QString::number(600000 + i), d, cancelado, pkemp,
                      QStringLiteral("Cancelamento parcial de restos a pagar"));
                diarioDespesa(empresa, d, cancelado);
            } else if (r_.chance(60)) {
                liquidaEPaga(pkemp, nempg, empresa, data, valor, true);
            }
        }
        dessub_ = nullptr;
        // Written here because pagamentos_ now holds the payments of both despesas and restos.
        pagamentosERetencoes();
    }

    // Payment orders with their history and the sub-commitment each pays,
    // split rows, and the withholdings of the payments.
    void pagamentosERetencoes() {
        // Sorting by date and then commitment gives a reproducible order, and so a reproducible
        // numbering of payment orders.
        std::sort(pagamentos_.begin(), pagamentos_.end(), [](const Pagamento& a, const Pagamento& b) {
            return a.data != b.data ? a.data < b.data : a.pkemp < b.pkemp;
        });
        auto op = tabela("ORDPAG", "ORDPG,ORDPGSEQ,EMPRESA,COMP,DTPAG,PRODU");
        auto so = tabela("SUBORD", "ORDPG,PKEMP,NUMSUB");
        auto rp = tabela("RATEIO_PAGAMENTO", "ID,ORDPG,EMPRESA,PKEMP,NEMPG,NUMSUB,ITEM,CONTA,CHEQN,DTLAN,VALOR");
        auto rc = tabela("RECEIT", "ID,FICHA,DTLAN,VAREC,PKEMP,NUMSUB");
        auto dc = tabela("DESCSUB", "ID,PKEMP,NUMSUB,FICHA,COMP,VALOR");
        int ordpg = 0, id = 0;
        // One payment order per payment, numbered from 1. The order's split rows number from 1 as
        // well.
        for (const Pagamento& p : pagamentos_) {
            ++ordpg;
            op.add({ordpg, ordpg, p.empresa, QStringLiteral("S"), p.data,
                    QStringLiteral("Pagamento do empenho %1, parcela %2").arg(p.nempg).arg(p.numsub)});
            so.add({ordpg, p.pkemp, p.numsub});
            const QStringList& contas = contas_[p.empresa];
            // Item 1 is the net amount paid from a non-cash account chosen by pkemp modulo the
            // account count. The cheque number is the order number zero-padded to six digits. For
            // example, 4500 with 225 withheld pays 4275.
            rp.add({++id, ordpg, p.empresa, p.pkemp, p.nempg, p.numsub, QStringLiteral("1"),
                    contas[p.pkemp % contas.size()], QStringLiteral("%1").arg(ordpg, 6, 10, QChar(u'0')), p.data,
                    money(p.valor - p.retido)});
            if (p.retido == 0) continue;
            // A withholding adds item 2 "DESCONTO" for the withheld amount, a receipt on the
            // withholding ficha tied to the commitment, its discount row and a revenue control row
            // for entity 1.
            rp.add({++id, ordpg, p.empresa, p.pkemp, p.nempg, p.numsub, QStringLiteral("2"),
                    contas[p.pkemp % contas.size()], QStringLiteral("DESCONTO"), p.data, money(p.retido)});
            // receitaId_ is shared with receitas and extraOrcamentario, so RECEIT IDs stay unique
            // across all three.
            const int receita = ++receitaId_;
            rc.add({receita, fichaIss_, p.data, money(p.retido), p.pkemp, QString::number(p.numsub)});
            dc.add({receita, p.pkemp, QString::number(p.numsub), fichaIss_, QStringLiteral("S"), money(p.retido)});
            diarioReceita(1, p.data, p.retido);
        }
        // Cleared so the next call does not write these payments again.
        pagamentos_.clear();
    }

    void receitas() {
        auto rc = tabela("RECEIT", "ID,FICHA,DTLAN,VAREC");
        for (int i = 0; i < s_.collections; ++i) {
            // fichasReceita_ must not be empty; orcamento fills 120 fichas.
            const int ficha = fichasReceita_[r_.below(int(fichasReceita_.size()))];
            const QDate d = diaSorteado();
            const qint64 v = qint64(r_.between(10, 500000)) * 100 + r_.below(100);
            // About 2% become refunds of a tenth of the amount plus one cent, for example -5001 on
            // 50000. The control row goes to the entity that owns the ficha.
            const qint64 valor = r_.chance(2) ? -v / 10 - 1 : v;  // a few refunds
            rc.add({++receitaId_, ficha, d, money(valor)});
            diarioReceita(receitaEmpresa_[ficha], d, valor);
        }
    }

    // Consignments withheld and paid over, outside the budget.
    void extraOrcamentario() {
        auto ex = tabela("EXTRA", "EXTRA,EMPRESA,NOME");
        auto rd = tabela("RECDIS", "FICHA,EMPRESA,COD_TCE,EXTRA,EXP_TCE,FICHA_EXTRA,DT_INSERIR");
        auto dd = tabela("DESDIS", "FICHA,EMPRESA,COD_TCE,EXTRA,EXP_TCE,FICHA_EXTRA,DT_INSERIR");
        static const char* const nomes[] = {"CONSIGNAÇÕES EM FOLHA", "INSS RETIDO", "ISS RETIDO DE TERCEIROS",
                                            "PENSÃO ALIMENTÍCIA"};
        for (int k = 0; k < 4; ++k) {
            ex.add({101 + k, 1, QString::fromUtf8(nomes[k])});
            // Consignment k gets TCE code "21" followed by k + 1 in two digits, so "2101" to
            // "2104". These are the same codes written to the out-of-budget expense table file.
            const QString tce = QStringLiteral("21%1").arg(k + 1, 2, 10, QChar(u'0'));
            // Each consignment has a revenue ficha and an expense ficha, both numbered 2001 + k
            // and linked back to it through FICHA_EXTRA.
            rd.add({2001 + k, 1, tce, QStringLiteral("S"), QStringLiteral("S"), 101 + k, QDate(kAno, 1, 1)});
            dd.add({2001 + k, 1, tce, QStringLiteral("S"), QStringLiteral("S"), 101 + k, QDate(kAno, 1, 1)});
        }
        auto rc = tabela("RECEIT", "ID,FICHA,DTLAN,VAREC");
        auto dp = tabela("DESPES", "PKEMP,FICHA,NEMPG,DATAE,VADEM,CODIF");
        auto ds = tabela("DESSUB", "PKEMP,NUMSUB,DTPAG,VAPAG");
        // At least four withholdings, so each consignment ficha gets at least one.
        const int n = std::max(4, s_.commitments / 20);
        for (int i = 0; i < n; ++i) {
            const int ficha = 2001 + i % 4;
            const QDate d = diaSorteado();
            // Each withholding is collected on its day and paid over for the same amount 0 to 14
            // days later, held within the year.
            const qint64 v = qint64(r_.between(50, 50000)) * 100;
            rc.add({++receitaId_, ficha, d, money(v)});
            const int pkemp = ++pkemp_;
            const QDate pago = depois(d, r_.below(15));
            // Passing false keeps these suppliers out of primeiroMes_, so they do not appear in
            // the supplier history.
            dp.add({pkemp, ficha, QString::number(900000 + i), pago, money(v), fornecedorSorteado(pago, false)});
            ds.add({pkemp, 1, pago, money(v)});
        }
    }

    void diario() {
        auto cd = tabela("CONDIA_TCE", "ID,UG,IE,DATAE,BALCO,DEBIT,CREDI,FORN_IDENT");
        int id = 0;
        // Opening entries of each entity.
        for (const Entidade& e : kEntidades)
            for (const ContaDiario& c : kPlano) {
                // Opening entries (IE 1) on January 1, one per entity and account, each booked on
                // the account's own side.
                const qint64 v = qint64(r_.between(1000, 10000000)) * 100;
                const bool debito = *c.dc == 'D';
                cd.add({++id, e.codigo, 1, QDate(kAno, 1, 1), QString::fromLatin1(c.balco), money(debito ? v : 0),
                        money(debito ? 0 : v), nulo()});
            }
        // Monthly entries (IE 4) and the month-end routine of every month.
        for (int mes = 1; mes <= 12; ++mes)
            for (const Entidade& e : kEntidades) {
                // The last day of the month. For February that is the 28th or the 29th, depending
                // on the year.
                const QDate fim = QDate(kAno, mes, 1).addMonths(1).addDays(-1);
                // Three random accounts get 100-cent debits on the first of the month (IE 4). The
                // month closes with a 100-cent credit to account 821110100 (IE 31).
                for (int k = 0; k < 3; ++k) {
                    const ContaDiario& c = kPlano[r_.below(int(std::size(kPlano)))];
                    cd.add({++id, e.codigo, 4, QDate(kAno, mes, 1), QString::fromLatin1(c.balco), money(100), money(0),
                            nulo()});
                }
                cd.add({++id, e.codigo, 31, fim, QStringLiteral("821110100"), money(0), money(100), nulo()});
            }
        // Writes the queued commitment and revenue control rows as IE 10 after the routine
        // sections, then empties the queue.
        for (const Controle& l : lancamentosControle_)
            cd.add({++id, l.empresa, 10, l.data, l.balco, money(l.debito), money(l.credito), nulo()});
        lancamentosControle_.clear();
        // The routine journal: pairs of debit and credit rows.
        for (int i = 0; i < s_.journalRows; i += 2) {
            const int e = entidadeSorteada();
            const QDate d = diaSorteado();
            const qint64 v = qint64(r_.between(1, 100000)) * 100 + r_.below(100);
            const ContaDiario& a = kPlano[r_.below(int(std::size(kPlano)))];
            const ContaDiario& b = kPlano[r_.below(int(std::size(kPlano)))];
            // The entry type is drawn from 5 to 31.
            const int ie = 5 + r_.below(27);
            const auto forn = [&](const ContaDiario& c) {
                // Only the supplier-payables account carries a supplier document, drawn from any
                // registered supplier.
                return QString::fromLatin1(c.balco) == QStringLiteral("213110101")
                           ? QVariant(documentos_[r_.below(int(documentos_.size()))])
                           : nulo();
            };
            cd.add({++id, e, ie, d, QString::fromLatin1(a.balco), money(v), money(0), forn(a)});
            if (i + 1 < s_.journalRows)
                cd.add({++id, e, ie, d, QString::fromLatin1(b.balco), money(0), money(v), forn(b)});
        }
        // The monthly trial balance of every entity.
        auto bal = tabela("CONPLA_TCE_MES", "UG,MES,BALCO");
        // One row per entity, month and account.
        for (const Entidade& e : kEntidades)
            for (int mes = 1; mes <= 12; ++mes)
                for (const ContaDiario& c : kPlano)
                    bal.add(
                        {e.codigo, QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')), QString::fromLatin1(c.balco)});
    }

    struct Controle {
        // A queued control journal row, filled by diarioDespesa and diarioReceita and written by
        // diario.
        int empresa;
        QDate data;
        QString balco;
        qint64 debito, credito;
    };

    Connection& c_;
    // A copy, so the sizes cannot change while the generator runs.
    Sizes s_;
    Rng r_;
    // Shared by reference with every Inserter, so each row added anywhere is counted here.
    Counts counts_;
    QStringList cnpjEntidade_, unidades_, acoes_, documentos_, nomesFornecedor_;
    // Supplier code to the earliest month of a budget commitment, from 1 to 12.
    std::map<int, int> primeiroMes_;
    // Entity to its budget fichas from orcamento. despesas draws its fichas from here.
    std::map<int, std::vector<int>> fichas_;
    // Ficha to entity, ficha to index in kVinculos, and revenue ficha to entity.
    std::map<int, int> fichaEmpresa_, fichaVinculo_, receitaEmpresa_;
    // Entity to its non-cash accounts, in account order.
    std::map<int, QStringList> contas_;
    std::vector<int> fichasReceita_, fornecedores_;
    // Filled by liquidaEPaga and emptied by pagamentosERetencoes.
    std::vector<Pagamento> pagamentos_;
    std::vector<Controle> lancamentosControle_;
    // Non-null only while the despesas and restos loops run; liquidaEPaga writes through it.
    Inserter* dessub_ = nullptr;
    // The ficha that withholdings are collected on; 0 means none was found and disables
    // withholdings.
    int fichaIss_ = 0;
    // Shared by despesas, restos and extraOrcamentario, so every commitment row gets a distinct
    // PKEMP.
    int pkemp_ = 0;
    int receitaId_ = 0;
};

}  // namespace

// The current-account side of the chart and the journal, as PB keys it:
// every account takes entries, the accounts spread over the types 1 to 8
// (one in nine without a type), and the journal rows carry the columns the
// keys read (the financial indicator, unit, document, settlement and link).
void chavesContaCorrente(Connection& c) {
    // ESPECIFIC comes from the last three digits of the account modulo 9: 0 gives NULL and n gives
    // "(n)". For example, 213110101 ends in 101, and 101 mod 9 = 2 gives "(2)".
    c.execute(QStringLiteral(
        "UPDATE CONPLA_TCE SET ESCRITURACAO = 'S', ESPECIFIC = CASE MOD(CAST(RIGHT(BALCO, 3) AS INTEGER), 9) "
        "WHEN 0 THEN NULL ELSE '(' || MOD(CAST(RIGHT(BALCO, 3) AS INTEGER), 9) || ')' END"));
    // Every journal row gets values derived from its ID. For example, ID 7 gets ISF 'P', NDOC 8,
    // NUMLIQ 3, CONTA '10013' and CODRE '11125007'. Existing FORN_IDENT values are kept and only
    // NULLs get filler.
    c.execute(QStringLiteral(
        "UPDATE CONDIA_TCE SET ISF = CASE MOD(ID, 3) WHEN 0 THEN 'F' ELSE 'P' END, CODLO = '01001', "
        "NDOC = MOD(ID, 400) + 1, ANO_DOC = '2026', NUMLIQ = MOD(ID, 5) + 1, CONTA = '1001' || MOD(ID, 4), "
        "VINGRUPO = '001', VINCODIGO = '100', CODRE = '1112500' || MOD(ID, 10), FORN_IDENT = COALESCE(FORN_IDENT, "
        "'0000000000' || MOD(ID, 50))"));
}

namespace {

// What the annexes read beyond the export's tables: the journal from the
// court's journal, branches, bodies and categories for the fichas, and the
// commitments' own category.
const char* const kComplemento[] = {
    "INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE, IE, EMPRESA) "
    "SELECT ID, SUBSTRING(BALCO FROM 1 FOR 6), 'CONTA ' || SUBSTRING(BALCO FROM 1 FOR 6), DEBIT, CREDI, DATAE, "
    "CAST(IE AS VARCHAR(2)), UG FROM CONDIA_TCE",
    "UPDATE OR INSERT INTO TABPODER (PODER, NOME) VALUES ('1', 'EXECUTIVO') MATCHING (PODER)",
    "UPDATE OR INSERT INTO TABORGAO (ORGAO, PODER, NOME) VALUES ('01', '1', 'ADMINISTRAÇÃO') MATCHING (ORGAO, PODER)",
    "UPDATE DESDIS SET PODER = '1', ORGAO = '01', UNIDADE = '001', "
    "CATEC = COALESCE(CATEGORIA, '3') || '.' || COALESCE(GRUPO, '3') || '.' || COALESCE(MODALIDADE, '90') || '.' || "
    "COALESCE(ELEMENTO, '39'), "
    "CFPRO = COALESCE(FUNCAO, '04') || '.' || COALESCE(SUBFUNCAO, '122') || '.' || COALESCE(PROGRAMA, '0001') || "
    "'.' || COALESCE(PROJATIV, '2001') || '.0000'",
    "UPDATE DESDIS SET PROJATIV = '2001' WHERE PROJATIV IS NULL",
    "UPDATE OR INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO') MATCHING (PROJATIV)",
    "INSERT INTO TABCATEC (CATEC, NOME) SELECT DISTINCT CATEC, 'CATEGORIA ' || CATEC FROM DESDIS D "
    "WHERE CATEC IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TABCATEC T WHERE T.CATEC = D.CATEC)",
    "UPDATE DESPES P SET CATEC = (SELECT D.CATEC FROM DESDIS D WHERE D.FICHA = P.FICHA)",
    // The ledger's payment orders: a cheque per order, and the bank entries
    // of the orders' payments pointing at it.
    "INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN, ORDPG, DTLAN, VALOR) SELECT ORDPG, '1', "
    "CAST(MOD(ORDPG, 999999) AS VARCHAR(6)), ORDPG, DTPAG, 0 FROM ORDPAG",
    "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD) SELECT 900000000 + R.ID, "
    "COALESCE(R.CONTA, '1'), R.DTLAN, 'PAGAMENTO', SUM(R.VALOR), 0, MIN(R.ORDPG) FROM RATEIO_PAGAMENTO R "
    "WHERE R.ORDPG IS NOT NULL GROUP BY R.ID, R.CONTA, R.DTLAN",
    "UPDATE DESDIS SET EXTRA = 'N' WHERE EXTRA IS NULL",
};

}  // namespace

void writeCourtCodeTables(const QString& folder) {
    // Builds a dataset with two 256-character string fields and one record per code, and saves it
    // under folder + name. folder is concatenated as is, so it must already end with a path
    // separator.
    const auto write = [&folder](const char* name, const QStringList& codes) {
        marovia::dataset::ClientDataSet t;
        marovia::dataset::FieldDef codigo, descricao;
        codigo.name = QStringLiteral("CODIGO");
        codigo.size = 256;
        descricao.name = QStringLiteral("DESCRICAO");
        descricao.size = 256;
        t.addField(codigo);
        t.addField(descricao);
        t.createDataSet();
        for (const QString& c : codes) {
            t.append();
            t.fieldByName(QStringLiteral("CODIGO")).setValue(c);
            // The description is just "CÓDIGO " followed by the code.
            t.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("CÓDIGO ") + c);
            t.post();
        }
        t.saveToFile(folder + QString::fromLatin1(name));
    };
    // These element codes are those of kElementos.
    write("MAROVIA_ELEMENTODESP_2020.XML", {"11", "14", "30", "36", "39", "52"});
    // The codes of kVinculos plus 103, the code registered in December.
    write("MAROVIA_FONTE_RECURSO_2020.XML", {"100", "103", "112", "113", "212", "214"});
    // The four consignment codes that extraOrcamentario gives its fichas.
    write("MAROVIA_DESPESAEXT_2015.XML", {"2101", "2102", "2103", "2104"});
}

void completeForReports(Connection& c) {
    // The statements run in array order, and the order matters. CONDIA is copied from the court
    // journal, so that must already be filled. DESDIS gets CATEC before TABCATEC is filled from it
    // and before DESPES copies it by ficha. Payment orders must exist before their cheques and
    // bank entries are derived. The bank entries are numbered 900000000 plus the split row ID, to
    // sit above the movements numbered from 1.
    for (const char* sql : kComplemento) {
        Query q(&c);
        q.setSql(QString::fromUtf8(sql));
        q.execSql();
    }
}

double sweep(const marovia::db::ConnectionParams& params) {
    QElapsedTimer t;
    t.start();
    // A separate connection, so the time covers opening, listing and closing as well as the
    // counts.
    Connection c(QStringLiteral("Varredura"));
    c.params() = params;
    c.open();
    QStringList tabelas;
    {
        Query q(&c);
        // Lists user tables only: system relations and views are excluded, and names are trimmed
        // of their padding.
        q.setSql(
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
        for (q.open(); !q.eof(); q.next()) tabelas << q.value(0).toString();
    }
    for (const QString& tabela : tabelas) {
        Query q(&c);
        // The name is quoted, so the catalog's spelling is used exactly. The result is opened and
        // closed without being read.
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabela));
        q.open();
        q.close();
    }
    c.close();
    // Elapsed nanoseconds converted to seconds.
    return t.nsecsElapsed() / 1e9;
}

Counts generateMunicipality(const marovia::db::ConnectionParams& params, const QString& scriptsFolder,
                            const Sizes& sizes, quint64 seed) {
    // Creates the database from the scripts in scriptsFolder before anything connects to it.
    marovia::db::createFromScripts(params, {scriptsFolder});
    Connection c(QStringLiteral("Bench"));
    c.params() = params;
    c.open();
    // Every inserter is a local inside run's sections and commits when it goes out of scope, so
    // all generated rows are committed before the derived updates run.
    const Counts counts = Gerador(c, sizes, seed).run();
    // Must follow generation, because it only updates rows that the plan and journal sections have
    // written.
    chavesContaCorrente(c);
    c.close();
    return counts;
}

}  // namespace exportbench
