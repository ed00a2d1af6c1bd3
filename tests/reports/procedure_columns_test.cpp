// The text columns of the accounting database's own procedures and views
// with the longest values their sources hold: none makes the statement fail
// with "string right truncation"; each gives the value whole, or its first
// characters up to the width the reports print.
#include "TestDatabase.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using marovia::db::Query;
using marovia::test::TestDatabase;

// A text column of a procedure or view read by `consulta`, copied from
// `tabela`.`fonte`, cut to `largura` characters (0: given whole). A column
// the object computes instead of copying (`tabela` null) only has to be read.
struct Coluna {
    // Name of the procedure or view; joined with `coluna` as "OBJETO.COLUNA", the key compared at
    // the end with the text columns listed in the system tables.
    const char* objeto;
    const char* coluna;
    // When null, `fonte` is null too and the loop only checks that `consulta` runs without error.
    const char* tabela;
    const char* fonte;
    // Cut width for the expected value: 0 means the whole source value, otherwise
    // `fonte.left(largura)`; for example, a 20-character source with width 12 is expected back as
    // "ABCDEFGHIJKL".
    int largura;
    // Full statement run through `umValor`, so only the first column of the first row is compared.
    const char* consulta;
};

// The FROM clauses are pasted after each "SELECT X " by adjacent string literals, and they are
// undefined after the table. The date arguments cover March 2021, which holds the '2021-03-05' to
// '2021-03-07' dates written by the test.
#define EXTRATO "FROM EXTRATO('%', '%', '2021-03-01', '2021-03-31', 'A', 'C', '')"
#define CONCILIA "FROM CONCILIA('2021-03-31') WHERE GRUPO = 1"
#define NIVEL "FROM RECEITA_NIVEL('2021-03-01', '2021-03-31')"
#define SITUACAO "FROM CALCULA_SITUACAO('2021-03-31')"

// clang-format off
const Coluna kColunas[] = {
    {"EXTRATO", "CONTA", "DESCON", "CONTA", 12, "SELECT CONTA " EXTRATO},
    {"EXTRATO", "CHEQN", "CHEQORD", "CHEQN", 6, "SELECT CHEQN " EXTRATO},
    {"EXTRATO", "HISTO", "ORDCAI", "NOME", 50, "SELECT HISTO " EXTRATO},
    {"EXTRATO", "BANCO", "DESCON", "BANCO", 3, "SELECT BANCO " EXTRATO},
    {"EXTRATO", "BANCONOME", "BANCOS", "NOME", 50, "SELECT BANCONOME " EXTRATO},
    {"EXTRATO", "BALCO", "DESCON", "BALCO", 6, "SELECT BALCO " EXTRATO},
    {"EXTRATO", "RECUR", "DESCON", "RECUR", 0, "SELECT RECUR " EXTRATO},
    {"EXTRATO", "TIPO", "DESCON", "TIPO", 2, "SELECT TIPO " EXTRATO},
    {"EXTRATO", "TITCO", "CONDIA", "TITCO", 50, "SELECT TITCO " EXTRATO},
    {"CONCILIA", "CONTA", "DESCON", "CONTA", 0, "SELECT CONTA " CONCILIA},
    {"CONCILIA", "NOME", "CONCILIACAO", "NOME", 0, "SELECT NOME " CONCILIA},
    {"CONCILIA", "CHEQN", "CONCILIACAO", "CHEQN", 0, "SELECT CHEQN " CONCILIA},
    {"RECEITA_NIVEL", "N1", nullptr, nullptr, 0, "SELECT N1 " NIVEL},
    {"RECEITA_NIVEL", "N2", nullptr, nullptr, 0, "SELECT N2 " NIVEL},
    {"RECEITA_NIVEL", "N3", nullptr, nullptr, 0, "SELECT N3 " NIVEL},
    {"RECEITA_NIVEL", "N4", nullptr, nullptr, 0, "SELECT N4 " NIVEL},
    {"RECEITA_NIVEL", "N5", nullptr, nullptr, 0, "SELECT N5 " NIVEL},
    {"RECEITA_NIVEL", "N6", nullptr, nullptr, 0, "SELECT N6 " NIVEL},
    {"RECEITA_NIVEL", "N7", "RECDIS", "CODRE", 0, "SELECT N7 " NIVEL},
    {"RECEITA_NIVEL", "NOME1", nullptr, nullptr, 0, "SELECT NOME1 " NIVEL},
    {"RECEITA_NIVEL", "NOME2", nullptr, nullptr, 0, "SELECT NOME2 " NIVEL},
    {"RECEITA_NIVEL", "NOME3", nullptr, nullptr, 0, "SELECT NOME3 " NIVEL},
    {"RECEITA_NIVEL", "NOME4", nullptr, nullptr, 0, "SELECT NOME4 " NIVEL},
    {"RECEITA_NIVEL", "NOME5", nullptr, nullptr, 0, "SELECT NOME5 " NIVEL},
    {"RECEITA_NIVEL", "NOME6", nullptr, nullptr, 0, "SELECT NOME6 " NIVEL},
    {"RECEITA_NIVEL", "NOME7", "RECTAB", "NOMRE", 0, "SELECT NOME7 " NIVEL},
    {"VIEWVAPAG_ORDPG", "NEMPG", "DESPES", "NEMPG", 0,
     "SELECT NEMPG FROM VIEWVAPAG_ORDPG('2021-03-01', '2021-03-31')"},
    {"CALCULA_SITUACAO", "ELEMENTO", "DESPES", "ELEMENTO", 0, "SELECT FIRST 1 ELEMENTO " SITUACAO},
    {"CALCULA_SITUACAO", "NEMPG", "DESPES", "NEMPG", 0, "SELECT FIRST 1 NEMPG " SITUACAO},
    {"CALCULA_SITUACAO", "LANC", nullptr, nullptr, 0, "SELECT LANC " SITUACAO},
    {"CALCULA_SITUACAO", "TPEM", "DESPES", "TPEM", 0, "SELECT FIRST 1 TPEM " SITUACAO},
    {"VIEWLIQ", "PRODU", "DESSUB", "PRODU", 0, "SELECT PRODU FROM VIEWLIQ"},
};
// clang-format on

#undef EXTRATO
#undef CONCILIA
#undef NIVEL
#undef SITUACAO

// Opens `sql` and returns the first column of the first row, or a null QVariant when there are no
// rows. An exception from `open` reaches the caller, where the column loop records it as a
// failure.
QVariant umValor(TestDatabase& banco, const QString& sql) {
    Query q(&banco.connection());
    q.setSql(sql);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// The longest text a column holds, its characters telling their places.
QString maisLongo(TestDatabase& banco, const QString& tabela, const QString& coluna) {
    // Reads the declared character length of `tabela`.`coluna` from the Firebird catalogue. An
    // unknown column gives a null value, which `toInt` turns into 0.
    const int n = umValor(banco, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                                "INNER JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                                "WHERE R.RDB$RELATION_NAME = '%1' AND R.RDB$FIELD_NAME = '%2'")
                                     .arg(tabela, coluna))
                      .toInt();
    // A failed expectation does not stop the test: with n of 0 the loop adds nothing and the
    // function returns an empty string.
    EXPECT_GT(n, 0) << tabela.toStdString() << '.' << coluna.toStdString();
    // Letters repeat every `letras.size()` characters, for example the character at index 39 is
    // 'A' again. Three of them are non-ASCII.
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÇÃÉ0123456789");
    QString t;
    // Built only from n, so every call for the same column returns the same text. This is why the
    // expected value recomputed in the check loop equals the one written.
    for (int i = 0; i < n; ++i) t += letras.at(i % letras.size());
    return t;
}

// Fills every source column with its longest value, reads each listed procedure or view column,
// then checks that the list matches the catalogue.
TEST(ProcedureColumns, TheLongestValueOfEverySourceIsGivenWholeOrCut) {
    TestDatabase banco;
    const auto longo = [&](const char* t, const char* c) {
        return maisLongo(banco, QString::fromLatin1(t), QString::fromLatin1(c));
    };
    // Computed once and repeated in several rows so the rows carry identical account, branch, bank
    // and revenue codes.
    const QString conta = longo("DESCON", "CONTA");
    const QString balco = longo("DESCON", "BALCO");
    const QString codre = longo("RECDIS", "CODRE");
    const QString bancoCodigo = longo("DESCON", "BANCO");
    // Written in list order. The RATEIO_PAGAMENTO row has no values and runs as written.
    const QList<QPair<QString, QVariantList>> linhas{
        {QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) VALUES (?, ?)"), {bancoCodigo, longo("BANCOS", "NOME")}},
        {QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, BALCO, RECUR, TIPO) VALUES (?, ?, ?, ?, ?)"),
         {conta, bancoCodigo, balco, longo("DESCON", "RECUR"), longo("DESCON", "TIPO")}},
        {QStringLiteral("INSERT INTO CONDIA (ID, BALCO, TITCO) VALUES (1, ?, ?)"), {balco, longo("CONDIA", "TITCO")}},
        {QStringLiteral("INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN) VALUES (1, ?, ?)"),
         {conta, longo("CHEQORD", "CHEQN")}},
        {QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, CHEQORD) VALUES (1, ?, '2021-03-05', ?, 1)"),
         {conta, longo("ORDCAI", "NOME")}},
        {QStringLiteral("INSERT INTO CONCILIACAO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN) "
                        "VALUES (1, ?, 1, ?, '2021-03-05', ?)"),
         {conta, longo("CONCILIACAO", "NOME"), longo("CONCILIACAO", "CHEQN")}},
        {QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (1, 1, 'N', ?)"), {codre}},
        {QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)"), {codre, longo("RECTAB", "NOMRE")}},
        {QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, ELEMENTO, TPEM, PRODU, PKEMPA) "
                        "VALUES (1, 1, ?, '2021-03-05', 10, ?, ?, ?, NULL)"),
         {longo("DESPES", "NEMPG"), longo("DESPES", "ELEMENTO"), longo("DESPES", "TPEM"), longo("DESPES", "PRODU")}},
        {QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DTPAG, VAPAG) "
                        "VALUES (1, 1, '2021-03-06', 10, ?, '2021-03-07', 10)"),
         {longo("DESSUB", "PRODU")}},
        {QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, VALOR) "
                        "VALUES (1, 1, 1, 1, '2021-03-07', 10)"),
         {}},
    };
    // Each "?" a parameter of its own, in order.
    const auto grava = [&](QString sql, const QVariantList& valores) {
        // Replaces the first remaining "?" on each pass, so "VALUES (?, ?)" becomes "VALUES (:V0,
        // :V1)", matching the names bound below in the same order.
        for (int i = 0; i < valores.size(); ++i) sql.replace(sql.indexOf(u'?'), 1, QStringLiteral(":V%1").arg(i));
        Query q(&banco.connection());
        q.setSql(sql);
        for (int i = 0; i < valores.size(); ++i) q.setParam(QStringLiteral("V%1").arg(i), valores[i]);
        // Executed without opening a result set, since these are inserts.
        q.execSql();
    };
    for (const auto& [sql, valores] : linhas) grava(sql, valores);
    // Every level of the revenue code named with the longest name.
    for (int n = 1; n <= 6; ++n) {
        // Reads, for each of levels 1 to 6, the code RECEITA_NIVEL gives from the RECDIS row
        // above. It adds a RECTAB row with the longest name so the matching NOMEn has a stored
        // name to return.
        const QVariant nivel =
            umValor(banco, QStringLiteral("SELECT N%1 FROM RECEITA_NIVEL('2021-03-01', '2021-03-31')").arg(n));
        // Skips a level with no code, and a code equal to `codre`, which already has its RECTAB
        // row.
        if (nivel.isNull() || nivel.toString() == codre) continue;
        grava(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)"), {nivel, longo("RECTAB", "NOMRE")});
    }

    // Collects each listed key before its query runs, so a failing column still counts as covered
    // in the final comparison.
    QSet<QString> vistas;
    for (const Coluna& c : kColunas) {
        const QString nome = QString::fromLatin1(c.objeto) + u'.' + QString::fromLatin1(c.coluna);
        // Labels every failure raised in this iteration with the column's key.
        SCOPED_TRACE(nome.toStdString());
        vistas << nome;
        QVariant dado;
        // A "string right truncation" from the engine arrives here as an exception; it is recorded
        // and the loop goes on to the next column.
        try {
            dado = umValor(banco, QString::fromLatin1(c.consulta));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        if (!c.tabela) continue;
        const QString fonte = longo(c.tabela, c.fonte);
        // For EXTRATO.HISTO (width 50) the expected value is the first 50 characters of the
        // longest ORDCAI.NOME; for width 0, the source value whole.
        EXPECT_EQ(dado.toString(), c.largura ? fonte.left(c.largura) : fonte);
    }

    // The table covers every text column of the database's procedures and
    // views.
    Query q(&banco.connection());
    // Unites the output parameters (type 1) of user procedures with the columns of user views,
    // keeping only the two field types the query treats as text. TRIM removes the padding of the
    // catalogue's name columns so the keys match those built from `kColunas`.
    q.setSql(QStringLiteral(
        "SELECT TRIM(P.RDB$PROCEDURE_NAME) || '.' || TRIM(P.RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS P "
        "INNER JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
        "WHERE P.RDB$PARAMETER_TYPE = 1 AND F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION "
        "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
        "INNER JOIN RDB$RELATIONS V ON V.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
        "INNER JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "WHERE V.RDB$VIEW_BLR IS NOT NULL AND COALESCE(V.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN (14, 37)"));
    QSet<QString> todas;
    for (q.open(); !q.eof(); q.next()) todas << q.value(0).toString();
    // Set equality fails both for a text column missing from `kColunas` and for an entry the
    // database no longer has; duplicates in either list are merged.
    EXPECT_EQ(todas, vistas);
}

}  // namespace
