/*
 * Builds the financial trial balance report as two lists of rows, receipts and payments, each row
 * holding a code, a title and three value columns: detail, subtotal and section total.
 * anexoI_financeiro_orcamentario fills the lists from journal sums per account pattern, corrects
 * the commitments-payable rows and sums the extra-budget sections.
 * anexoI_financeiro_funcao_ou_grupo fills them from the budget's receipt, payment and cash tables,
 * by revenue class and by function or group. Both start with inicia and end with totaliza; Imprime
 * then turns the lists into the data of two side-by-side subreports laid out once by
 * montaRelatorio. Every SQL read runs on the single Query1, so each read is finished before the
 * next one starts.
 */
#include "reports/uDm_Anexo_I.h"

#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "reports/BudgetYear.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

using Parametros = QList<QPair<QString, QVariant>>;

// The journal's sums for a set of account patterns: the movement of the
// period (closing entries, IE "36", left out), or the cash balance before
// the period (receipts side) or up to its end (payments side).
const char* const kDiarioPeriodo =
    "select Cast(sum(debit) as Numeric(14,2)) as Deb, Cast(sum(credi) as Numeric(14,2)) as Cre from condia "
    "where datae>=:INICIO and datae<=:FIM and (%1) and (ie<>'36')";
// %1 takes the OR of the balco conditions built in Incluir_Conta; this template binds only INICIO
// and kDiarioAte only FIM, so the other parameter is left unbound.
const char* const kDiarioAntes =
    "select Cast(sum(debit) as Numeric(14,2)) as Deb, Cast(sum(credi) as Numeric(14,2)) as Cre from condia "
    "where datae<:INICIO and (%1)";
const char* const kDiarioAte =
    "select Cast(sum(debit) as Numeric(14,2)) as Deb, Cast(sum(credi) as Numeric(14,2)) as Cre from condia "
    "where datae<=:FIM and (%1)";

// The budget builder's sums. The cash balances sum each side with a null
// as zero, so an account whose debits or credits are all null keeps its
// balance. The period's receipts are read once by the date index, each
// finding its ficha by the ficha's key (the receipt's ficha as an expression,
// +0, so the period's range is not read again for every ficha).
const char* const kReceita =
    "select Cast(sum(varec) as Numeric(14,2)) as valor from receit  inner join recdis on recdis.ficha=receit.ficha+0 "
    "where receit.dtlan>=:INICIO and receit.dtlan<=:FIM and ";
// Each of these four templates ends in "and ", so a Condicao's text is appended directly;
// kCaixaAntes binds only INICIO and kCaixaAte only FIM.
const char* const kCaixaAntes =
    "select Cast(coalesce(sum(ordcai.CREDI), 0)-coalesce(SUM(ordcai.DEBIT), 0) as Numeric(14,2)) as valor "
    "from ORDCAI  inner join descon on descon.conta=ordcai.conta where  ordcai.dtlan<:INICIO and ";
const char* const kPagamentos =
    "select Cast(sum(a.vapag) as Numeric(14,2)) as valor from viewvapag a inner join desdis on "
    "desdis.ficha=a.ficha where a.dtpag>=:INICIO and a.dtpag<=:FIM and ";
const char* const kCaixaAte =
    "select Cast(coalesce(sum(ordcai.CREDI), 0)-coalesce(SUM(ordcai.DEBIT), 0) as Numeric(14,2)) as valor "
    "from ORDCAI  inner join descon on descon.conta=ordcai.conta where  ordcai.dtlan<=:FIM and ";

// Commitments of the month not paid within it, and payments in the month
// of commitments of earlier months. The working year's database also holds
// the payables carried over from earlier years, dated in those years: the
// month is the reference month of the working year (INICIO to FIM), the
// earlier months run from the year's first day (ANO), and the carried-over
// payables stay in their own row. Those payables sit on budget lines of
// account 3211, and their cancellations are dated in the working year: no
// commitment of the month, they stay out of it, wherever they sit
// (COMMITMENT_OF_THE_YEAR). Sub-commitment payments are placed by their
// commitment's date, like the direct ones.
const char* const kEmpenhadoMes =
    R"sql(SELECT SUM(CAST(DP.VADEM AS NUMERIC(14,2))) AS NOMES FROM DESPES DP INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA
WHERE DD.EXTRA='N' AND DP.DATAE>=:INICIO AND DP.DATAE<=:FIM
AND (NOT DD.BALCO LIKE '3211%' OR DD.BALCO IS NULL) AND )sql" COMMITMENT_OF_THE_YEAR("DP");
// Only commitments with SUBEM 0 are summed here; payments recorded on sub-commitments are read
// from DESSUB by kPagoSubMes.
const char* const kPagoDiretoMes =
    R"sql(SELECT SUM(CAST(DP.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESPES DP INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA
WHERE DP.SUBEM=0 AND DD.EXTRA='N' AND DP.DTPAG>=:INICIO AND DP.DTPAG<=:FIM
AND DP.DATAE>=:INICIO AND DP.DATAE<=:FIM)sql";
const char* const kPagoSubMes =
    R"sql(SELECT SUM(CAST(DS.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESSUB DS INNER JOIN DESPES DP ON DP.PKEMP=DS.PKEMP
INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA WHERE DD.EXTRA='N' AND DS.DTPAG>=:INICIO AND DS.DTPAG<=:FIM
AND DP.DATAE>=:INICIO AND DP.DATAE<=:FIM)sql";
// Same split for commitments dated from ANO up to the day before INICIO; for the first month ANO
// equals INICIO, so the range is empty and no payment is counted.
const char* const kPagoDiretoAnteriores =
    R"sql(SELECT SUM(CAST(DP.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESPES DP INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA
WHERE DP.SUBEM=0 AND (DD.EXTRA='N') AND DP.DTPAG>=:INICIO AND DP.DTPAG<=:FIM
AND DP.DATAE>=:ANO AND DP.DATAE<:INICIO)sql";
const char* const kPagoSubAnteriores =
    R"sql(SELECT SUM(CAST(DS.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESSUB DS INNER JOIN DESPES DP ON DP.PKEMP = DS.PKEMP
INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA WHERE DD.EXTRA='N' AND DS.DTPAG>=:INICIO AND DS.DTPAG<=:FIM
AND DP.DATAE>=:ANO AND DP.DATAE<:INICIO)sql";

// The receipts of each extra ficha by the ficha's index; the date as an
// expression (+0), so the period's range of the date index is not read again
// for every ficha.
const char* const kReceitasExtra =
    "select distinct recdis.ficha,rectab.nomre from recdis inner join receit on receit.ficha=recdis.ficha inner "
    "join rectab on rectab.codre=recdis.codre where receit.dtlan+0>=:INICIO and  receit.dtlan+0<=:FIM AND "
    "RECDIS.EXTRA='S' order by 1";
// distinct lists a ficha with several payments in the period once, and ordering by ficha gives the
// extra-budget rows in ficha order.
const char* const kDespesasExtra =
    "select distinct desdis.ficha,tabunidade.nome from desdis inner join tabunidade on "
    "tabunidade.codlo=desdis.codlo inner join viewvapag on viewvapag.ficha=desdis.ficha where "
    "viewvapag.dtpag>=:INICIO and  viewvapag.dtpag<=:FIM AND DESDIS.EXTRA='S' order by 1";
const char* const kFuncoes = "select distinct tabfuncao.funcao,tabfuncao.nome from tabfuncao order by 1";
// Group 0 gets no row of its own.
const char* const kGrupos = "select distinct tabGRUPO.GRUPO,tabGRUPO.nome from tabGRUPO WHERE GRUPO<>0 order by 1";

// Entry f-1 names function f for the codes 211101 to 211128 built in
// anexoI_financeiro_orcamentario, so the order must follow the function numbers.
const char* const kFuncoesOrcamento[] = {"Legislativa",
                                         "Judiciária",
                                         "Essencial à Justiça",
                                         "Administração",
                                         "Defesa Nacional",
                                         "Segurança Pública",
                                         "Relações Exteriores",
                                         "Assistência Social",
                                         "Previdência Social",
                                         "Saúde",
                                         "Trabalho",
                                         "Educação",
                                         "Cultura",
                                         "Direitos da Cidadania",
                                         "Urbanismo",
                                         "Habitação",
                                         "Saneamento",
                                         "Gestão Ambiental",
                                         "Ciência e Tecnologia",
                                         "Agricultura",
                                         "Organização Agrária",
                                         "Indústria",
                                         "Comércio e Serviços",
                                         "Comunicações",
                                         "Energia",
                                         "Transporte",
                                         "Desporto e Lazer",
                                         "Encargos Especiais"};

// The titles are literals with accented letters, decoded as UTF-8.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

// The layout is built once here, while the header is filled when each print starts, after the
// client's data has been opened again.
TdmAnexo_I::TdmAnexo_I(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_I"));
    Query1 = new Query(nullptr, QStringLiteral("Query1"), this);
    montaRelatorio();
    relatorio.onStart([this] { relatorioBeforePrint(); });
    ConectaSessao();
}

// Runs one aggregate on the shared Query1 with a fresh set of parameters and returns its first
// column as a Decimal. The query is closed afterwards, so a caller must not be walking Query1
// while this runs.
Decimal TdmAnexo_I::soma(const QString& sql, const Parametros& parametros) {
    Query1->close();
    Query1->setSql(sql);
    Query1->clearParams();
    for (const auto& [nome, valor] : parametros) Query1->setParam(nome, valor);
    Query1->open();
    const Decimal v = ValorDecimal(Query1->value(0));
    Query1->close();
    return v;
}

// Sums the journal's debits and credits over the OR of the patterns, turns them into one signed
// value and appends a row with that value in the column chosen by the code's length.
void TdmAnexo_I::Incluir_Conta(const QStringList& Filtro, const QString& Codigo, const QString& Titulo,
                               const QDate& Inicio, const QDate& Fim, Lado Atualiza) {
    Decimal deb, cre;
    // No pattern matches nothing: such rows carry zero.
    if (!Filtro.isEmpty()) {
        QStringList condicoes;
        Parametros parametros;
        for (int i = 0; i < Filtro.size(); ++i) {
            // A prefix pattern is asked as one, so the journal's account
            // index serves it; any other pattern stays a LIKE.
            const QString& padrao = Filtro[i];
            // "221%" gives the prefix "221", asked as "balco starting with" and bound without the
            // %; "251102" has no wildcard, so it becomes an equality. A pattern with an inner % or
            // _ stays a LIKE and is bound as typed.
            const QString prefixo = padrao.endsWith(u'%') ? padrao.chopped(1) : padrao;
            const bool semCuringa = !prefixo.contains(u'%') && !prefixo.contains(u'_');
            if (semCuringa && padrao.endsWith(u'%'))
                condicoes << QStringLiteral("balco starting with :P%1").arg(i);
            else if (semCuringa)
                condicoes << QStringLiteral("balco = :P%1").arg(i);
            else
                condicoes << QStringLiteral("balco like :P%1").arg(i);
            parametros.append({QStringLiteral("P%1").arg(i), semCuringa ? prefixo : padrao});
        }
        const char* modelo = kDiarioPeriodo;
        // Codes beginning with 25 are cash balances: the receipts side reads everything before the
        // period (the previous month's balance), the payments side everything up to its end. Every
        // other code reads only the period's movement.
        if (Codigo.startsWith(QLatin1String("25"))) modelo = Atualiza == Lado::Receita ? kDiarioAntes : kDiarioAte;
        // Each template binds only the parameters it names: kDiarioAte has no INICIO and
        // kDiarioAntes no FIM.
        if (modelo != kDiarioAte) parametros.append({QStringLiteral("INICIO"), Inicio});
        if (modelo != kDiarioAntes) parametros.append({QStringLiteral("FIM"), Fim});
        Query1->close();
        Query1->setSql(QString::fromLatin1(modelo).arg(condicoes.join(QStringLiteral(" or "))));
        Query1->clearParams();
        for (const auto& [nome, valor] : parametros) Query1->setParam(nome, valor);
        Query1->open();
        deb = ValorDecimal(Query1->value(QStringLiteral("Deb")));
        cre = ValorDecimal(Query1->value(QStringLiteral("Cre")));
        Query1->close();
    }
    Linha linha{Codigo, Titulo, {}};
    // Revenue and extra-budget receipts are credit accounts.
    const QChar natureza = Codigo.size() > 1 ? Codigo[1] : QChar();
    // The second digit sets the sign: "22" and "24" are credit accounts, so debits of 100 and
    // credits of 350 give 250, while "21", "23" and "25" take debits minus credits.
    const bool credora = natureza == u'2' || natureza == u'4';
    Decimal valor = credora ? cre - deb : deb - cre;
    // The deposit and other-operation accounts show their gross movement.
    if (Codigo == QLatin1String("243") || Codigo == QLatin1String("244")) valor = cre;
    if (Codigo == QLatin1String("233") || Codigo == QLatin1String("234")) valor = deb;
    // The length picks the column: "22" (2) goes to the section total, "2211" (4) to the subtotal,
    // and "221101" (6) or an empty caption code (0) to the detail.
    if (Codigo.size() == 2)
        linha.valor[2] = valor;
    else if (Codigo.size() >= 3 && Codigo.size() <= 5)
        linha.valor[1] = valor;
    else
        linha.valor[0] = valor;
    // Rows are kept in call order, which is the order they print in.
    lado(Atualiza).push_back(linha);
}

// Sums one budget-table amount for a condition and places it in the 1-based column given, clamped
// to 1..3. An empty condition gives a zero row, used for captions and blank spacers.
void TdmAnexo_I::Incluir_Conta2(const Condicao& Filtro, const QString& Codigo, int coluna, const QString& Titulo,
                                const QDate& Inicio, const QDate& Fim, Lado Atualiza) {
    Decimal valor;
    if (!Filtro.sql.isEmpty()) {
        // Codes beginning with 31 ("31", "311101", "311102", "312101") read ORDCAI cash balances;
        // every other code reads receipts or payments of the period.
        const bool caixa = Codigo.startsWith(QLatin1String("31"));
        const char* modelo =
            Atualiza == Lado::Receita ? (caixa ? kCaixaAntes : kReceita) : (caixa ? kCaixaAte : kPagamentos);
        Parametros parametros = Filtro.parametros;
        // Same rule as in Incluir_Conta: kCaixaAte gets no INICIO and kCaixaAntes no FIM.
        if (modelo != kCaixaAte) parametros.append({QStringLiteral("INICIO"), Inicio});
        if (modelo != kCaixaAntes) parametros.append({QStringLiteral("FIM"), Fim});
        valor = soma(QString::fromLatin1(modelo) + Filtro.sql, parametros);
    }
    Linha linha{Codigo, Titulo, {}};
    // Column 3 goes to valor[2] and 2 to valor[1]; out-of-range values are clamped, so 0 lands in
    // valor[0] and 7 in valor[2].
    linha.valor[qBound(1, coluna, 3) - 1] = valor;
    lado(Atualiza).push_back(linha);
}

void TdmAnexo_I::corrige_empenhos_a_pagar() {
    // The reference month of the working year; with none both rows are zero.
    QDate inicio;
    // A FormTag outside 1..12 leaves inicio invalid. The year comes from the client's "mexer"
    // field; text that is not a number gives year 0, which QDate rejects, so both rows come out
    // zero.
    if (FormTag >= 1 && FormTag <= 12) {
        AbreCliente();
        inicio = QDate(Cliente(QStringLiteral("mexer")).trimmed().toInt(), FormTag, 1);
    }
    Parametros mes;
    // FIM is the month's last day: adding a month to the first day and going back one day gives
    // 28, 29, 30 or 31 as the month needs. BudgetYear adds its own parameters to the same list.
    if (inicio.isValid())
        mes = Parametros{{QStringLiteral("ANO"), QDate(inicio.year(), 1, 1)},
                         {QStringLiteral("INICIO"), inicio},
                         {QStringLiteral("FIM"), inicio.addMonths(1).addDays(-1)}} +
              BudgetYear(inicio.year()).parameters();
    // Replaces the journal value of row 242 with the month's commitments minus what was paid of
    // them in the month, directly and through sub-commitments: 1000 committed, 600 paid directly
    // and 150 through sub-commitments leave 250.
    for (Linha& l : qrReceita)
        if (l.balco == QLatin1String("242"))
            l.valor[1] = mes.isEmpty() ? Decimal()
                                       : soma(QString::fromLatin1(kEmpenhadoMes), mes) -
                                             soma(QString::fromLatin1(kPagoDiretoMes), mes) -
                                             soma(QString::fromLatin1(kPagoSubMes), mes);
    // Row 232 becomes what was paid in the month on commitments from the earlier months of the
    // year, again direct plus sub-commitments.
    for (Linha& l : qrDespesa)
        if (l.balco == QLatin1String("232"))
            l.valor[1] = mes.isEmpty() ? Decimal()
                                       : soma(QString::fromLatin1(kPagoDiretoAnteriores), mes) +
                                             soma(QString::fromLatin1(kPagoSubAnteriores), mes);
}

// Must run before any row is added: it reloads the period and clears both lists and totals, so a
// second build does not append to the first.
void TdmAnexo_I::inicia() {
    inicio_ = LeData(DTAINICIO);
    fim_ = LeData(DTAFIM);
    AbreCliente();
    TotRec = Decimal();
    TotDes = Decimal();
    qrReceita.clear();
    qrDespesa.clear();
}

// Only the section-total column is added up, so only the section rows count, for example "22",
// "24" and "25" on the receipts side of the journal version.
void TdmAnexo_I::totaliza() {
    TotRec = Decimal();
    TotDes = Decimal();
    for (const Linha& l : qrReceita) TotRec = TotRec + l.valor[2];
    for (const Linha& l : qrDespesa) TotDes = TotDes + l.valor[2];
}

// Each row issues one journal query in table order. Caption rows with an empty code and filter
// carry zero.
void TdmAnexo_I::anexoI_financeiro_orcamentario() {
    inicia();
    struct R {
        const char* codigo;
        QStringList filtro;
        const char* titulo;
    };
    const auto receita = Lado::Receita;
    const R receitas[] = {
        {"22", {"221%"}, "ORÇAMENTÁRIO"},
        {"2211", {"2211%"}, " Receitas Correntes"},
        {"221101", {"221101"}, "  Receita Tributária"},
        {"221102", {"221102"}, "  Receita de Contribuições"},
        {"221103", {"221103"}, "  Receita Patrimonial"},
        {"221104", {"221104"}, "  Receita Agropecuária"},
        {"221105", {"221105"}, "  Receita Industrial"},
        {"221106", {"221106"}, "  Receita de Serviços"},
        {"221107", {"221107"}, "  Transferências Correntes"},
        {"221109", {"221109"}, "  Outras Receitas Correntes"},
        {"2212", {"2212%"}, " Receita de Capital"},
        {"2219", {"2219%"}, " Deduções da Receita Bruta"},
        {"24", {"241%", "242%"}, "EXTRA-ORÇAMENTÁRIA"},
        {"241", {"241%"}, " Restos a Pagar"},
        {"", {}, "  (Contrapartida de despesa"},
        {"", {}, "     a pagar)"},
        {"242", {"242%"}, " Empenhos a Pagar"},
        {"", {}, "  (Contrapartida)"},
        {"243", {"243%", "233%"}, " Depósitos"},
        {"244", {"244%", "234%"}, " Outras Operações"},
        {"", {}, ""},
        {"25", {"25%"}, "SALDO MES ANTERIOR"},
        {"251", {"251%"}, " Disponível"},
        {"251101", {"251101"}, "  Caixa"},
        {"251102", {"251102", "251103", "251104"}, "  Bancos e Correspondentes"},
        {"251105", {"251105"}, "  Vinculado do C/C Bancárias"},
        {"", {}, "  Exatores"},
    };
    for (const R& r : receitas) Incluir_Conta(r.filtro, u8(r.codigo), u8(r.titulo), inicio_, fim_, receita);

    const auto despesa = Lado::Despesa;
    Incluir_Conta({QStringLiteral("211%")}, QStringLiteral("21"), QStringLiteral("ORÇAMENTÁRIO"), inicio_, fim_,
                  despesa);
    // f = 1 gives "211101" and f = 28 gives "211128"; six characters put each function in the
    // detail column, and with no % it is matched by equality.
    for (int f = 1; f <= 28; ++f) {
        const QString codigo = QStringLiteral("2111%1").arg(f, 2, 10, QLatin1Char('0'));
        Incluir_Conta({codigo}, codigo, u' ' + u8(kFuncoesOrcamento[f - 1]), inicio_, fim_, despesa);
    }
    const R despesas[] = {
        {"23", {"23%"}, "EXTRA-ORÇAMENTÁRIA"},
        {"231", {"231%"}, " Restos a Pagar"},
        {"", {}, "  (Pagamento no Exercício)"},
        {"232", {"232%"}, " Empenhos a Pagar"},
        {"", {}, "  (Pagamento)"},
        {"233", {"233%", "243%"}, " Depósitos"},
        {"234", {"234%", "244%"}, " Outras Operações"},
        {"", {}, ""},
        {"25", {"25%"}, "SALDO PARA O MES SEGUINTE"},
        {"251", {"251%"}, " Disponível"},
        {"251101", {"251101"}, "  Caixa"},
        {"251102", {"251102", "251103", "251104"}, "  Bancos e Correspondentes"},
        {"251105", {"251105"}, "  Vinculado em C/C Bancárias"},
        {"", {}, "  Exatores"},
    };
    for (const R& r : despesas) Incluir_Conta(r.filtro, u8(r.codigo), u8(r.titulo), inicio_, fim_, despesa);

    // Must run before the section sums below, so sections 24 and 23 add up the corrected 242 and
    // 232.
    corrige_empenhos_a_pagar();

    // The extra-budget sections are the sum of their accounts.
    auto secao = [](std::vector<Linha>& linhas, const QString& secao, const QStringList& contas) {
        Decimal total;
        for (const Linha& l : linhas)
            if (contas.contains(l.balco)) total = total + l.valor[1];
        for (Linha& l : linhas)
            if (l.balco == secao) l.valor[2] = total;
    };
    secao(qrReceita, QStringLiteral("24"),
          {QStringLiteral("241"), QStringLiteral("242"), QStringLiteral("243"), QStringLiteral("244")});
    secao(qrDespesa, QStringLiteral("23"),
          {QStringLiteral("231"), QStringLiteral("232"), QStringLiteral("233"), QStringLiteral("234")});
    // Sums the section-total column into TotRec and TotDes.
    totaliza();
}

// Receipts come by revenue class, each class together with its intra-budget twin; payments come by
// function when TIPO is "F" and by group otherwise. Cash balances close both sides.
void TdmAnexo_I::anexoI_financeiro_funcao_ou_grupo(const QString& TIPO) {
    inicia();
    const auto receita = Lado::Receita;
    auto cond = [](const QString& sql) { return Condicao{sql, {}}; };
    // The budget rows count the budget fichas only: an extra-budget ficha
    // may carry a code of the same first digits (an account of the
    // consignments begins with 2), and it is counted in the extra-budget
    // section below.
    auto orcamentaria = [&](const QString& sql) {
        return cond(sql + QStringLiteral(" and coalesce(recdis.extra, '') <> 'S'"));
    };
    // A class of revenue code and the code whose first digit is raised by 6
    // (the intra-budget revenue of the same class).
    auto par = [&](const QString& codigo) {
        // Raises the first digit by 6: "1" pairs with "7", "11" with "71", and "25" with "85".
        const QString outro = QString::number(codigo.left(1).toInt() + 6) + codigo.mid(1);
        return orcamentaria(QStringLiteral("(recdis.codre like '%1%' or recdis.codre like '%2%')").arg(codigo, outro));
    };
    Incluir_Conta2({}, {}, 3, QStringLiteral("ORÇAMENTÁRIO"), inicio_, fim_, receita);
    Incluir_Conta2(par(QStringLiteral("1")), QStringLiteral("1"), 3, QStringLiteral(" Receitas Correntes"), inicio_,
                   fim_, receita);
    const char* correntes[][2] = {{"11", "  Receita Tributária"},       {"12", "  Receita de Contribuições"},
                                  {"13", "  Receita Patrimonial"},      {"14", "  Receita Agropecuária"},
                                  {"15", "  Receita Industrial"},       {"16", "  Receita de Serviços"},
                                  {"17", "  Transferências Correntes"}, {"19", "  Outras Receitas Correntes"}};
    for (const auto& c : correntes) Incluir_Conta2(par(u8(c[0])), u8(c[0]), 2, u8(c[1]), inicio_, fim_, receita);
    Incluir_Conta2(par(QStringLiteral("2")), QStringLiteral("2"), 3, QStringLiteral(" Receita de Capital"), inicio_,
                   fim_, receita);
    const char* capital[][2] = {{"21", "  Operações de Crédito"},
                                {"22", "  Alienação de Bens"},
                                {"23", "  Amortização de Empréstimo"},
                                {"24", "  Transferências de Capital"},
                                {"25", "  Outras Receitas de Capital"}};
    for (const auto& c : capital) Incluir_Conta2(par(u8(c[0])), u8(c[0]), 2, u8(c[1]), inicio_, fim_, receita);
    // Codes 97 and 95 share one row; "97" does not begin with 31, so it is summed from receipts of
    // the period.
    Incluir_Conta2(orcamentaria(QStringLiteral("(recdis.codre like '97%' OR recdis.codre like '95%')")),
                   QStringLiteral("97"), 3, QStringLiteral(" Deduções da Receita Corrente"), inicio_, fim_, receita);
    Incluir_Conta2({}, {}, 3, {}, inicio_, fim_, receita);
    Incluir_Conta2(cond(QStringLiteral("recdis.extra='S' ")), QStringLiteral("99"), 3,
                   QStringLiteral("EXTRA-ORÇAMENTÁRIA"), inicio_, fim_, receita);
    // The extra-budget records moved in the period, read in full before each
    // one's own sums run on the same query.
    const auto fichasExtras = [this](const char* sql) {
        std::vector<std::pair<int, QString>> extras;
        Query1->close();
        Query1->setSql(QString::fromLatin1(sql));
        Query1->clearParams();
        Query1->setParam(QStringLiteral("INICIO"), inicio_);
        Query1->setParam(QStringLiteral("FIM"), fim_);
        for (Query1->open(); !Query1->eof(); Query1->next())
            extras.emplace_back(Query1->value(0).toInt(), Query1->value(1).toString());
        Query1->close();
        return extras;
    };
    // One subtotal-column row with code "999" for each extra-budget ficha that received in the
    // period, printed under section "99".
    for (const auto& [ficha, nome] : fichasExtras(kReceitasExtra))
        Incluir_Conta2({QStringLiteral("recdis.ficha=:FICHA"), {{QStringLiteral("FICHA"), ficha}}},
                       QStringLiteral("999"), 2, QStringLiteral("  ") + nome, inicio_, fim_, receita);
    Incluir_Conta2({}, {}, 3, {}, inicio_, fim_, receita);
    // 3111% is cash; 311% without 3111% is banks; 3121% is the tied account. All three codes begin
    // with 31, so they read ORDCAI balances: before the period on the receipts side and up to its
    // end on the payments side.
    const Condicao saldos[] = {cond(QStringLiteral("(descon.balco like '3111%')")),
                               cond(QStringLiteral("(descon.balco like '311%' and descon.balco not like '3111%')")),
                               cond(QStringLiteral("(descon.balco like '3121%')"))};
    const char* saldosCodigo[] = {"311101", "311102", "312101"};
    const char* saldosNome[] = {"  Caixa", "  Bancos e Correspondentes", "  Vinculado do C/C Bancárias"};
    // The section row covers every cash account that has a balco.
    Incluir_Conta2(cond(QStringLiteral("descon.balco is not null")), QStringLiteral("31"), 3,
                   QStringLiteral("SALDO MES ANTERIOR"), inicio_, fim_, receita);
    for (int i = 0; i < 3; ++i)
        Incluir_Conta2(saldos[i], u8(saldosCodigo[i]), 2, u8(saldosNome[i]), inicio_, fim_, receita);

    const auto despesa = Lado::Despesa;
    // "0000" is the total of budget payments in the period, placed in the section column.
    Incluir_Conta2(cond(QStringLiteral("desdis.extra='N'")), QStringLiteral("0000"), 3, QStringLiteral("ORÇAMENTÁRIO"),
                   inicio_, fim_, despesa);
    {
        // Any TIPO other than "F" lists the groups.
        const bool porFuncao = TIPO == QLatin1String("F");
        std::vector<std::pair<QString, QString>> linhas;
        Query1->close();
        Query1->setSql(QString::fromLatin1(porFuncao ? kFuncoes : kGrupos));
        Query1->clearParams();
        for (Query1->open(); !Query1->eof(); Query1->next())
            linhas.emplace_back(Query1->value(0).toString().trimmed(), Query1->value(1).toString());
        Query1->close();
        // The detail rows count the budget fichas of the section above them:
        // an extra-budget ficha may carry a function or group too, and it is
        // counted in the extra-budget section below.
        for (const auto& [codigo, nome] : linhas)
            Incluir_Conta2({porFuncao ? QStringLiteral("desdis.funcao=:CODIGO and desdis.extra='N'")
                                      : QStringLiteral("desdis.GRUPO=:CODIGO and desdis.extra='N'"),
                            {{QStringLiteral("CODIGO"), codigo}}},
                           QStringLiteral("0000") + codigo, 2, QStringLiteral("  ") + nome, inicio_, fim_, despesa);
        // The group layout gets nine blank rows after its list; the function layout gets none.
        if (!porFuncao)
            for (int i = 0; i < 9; ++i) Incluir_Conta2({}, {}, 3, {}, inicio_, fim_, despesa);
    }
    Incluir_Conta2({}, {}, 3, {}, inicio_, fim_, despesa);
    Incluir_Conta2(cond(QStringLiteral("desdis.extra='S'")), QStringLiteral("99"), 3,
                   QStringLiteral("EXTRA-ORÇAMENTÁRIA"), inicio_, fim_, despesa);
    // One "9900" row for each extra-budget ficha paid in the period, read in full before its sums
    // run.
    for (const auto& [ficha, nome] : fichasExtras(kDespesasExtra))
        Incluir_Conta2({QStringLiteral("desdis.ficha=:FICHA"), {{QStringLiteral("FICHA"), ficha}}},
                       QStringLiteral("9900"), 2, QStringLiteral("  ") + nome, inicio_, fim_, despesa);
    Incluir_Conta2({}, {}, 3, {}, inicio_, fim_, despesa);
    // Here the "31" row reads the balance up to the period's end, the balance carried to the next
    // month.
    Incluir_Conta2(cond(QStringLiteral("descon.balco is not null")), QStringLiteral("31"), 3,
                   QStringLiteral("SALDO MES SEGUINTE"), inicio_, fim_, despesa);
    for (int i = 0; i < 3; ++i)
        Incluir_Conta2(saldos[i], u8(saldosCodigo[i]), 2, u8(saldosNome[i]), inicio_, fim_, despesa);
    totaliza();
}

void TdmAnexo_I::relatorioBeforePrint() {
    AbreCliente();
    PreencheCabecalho(relatorio);
}

// The row sets are kept in members, so the pointers given to setData stay valid while the report
// prints.
void TdmAnexo_I::Imprime(const QString& titulo, bool colunasRS) {
    auto linhas = [](const std::vector<Linha>& lado) {
        RowSet r({{QStringLiteral("BALCO")},
                  {QStringLiteral("NOME_CONTA")},
                  {QStringLiteral("VALOR1")},
                  {QStringLiteral("VALOR2")},
                  {QStringLiteral("VALOR3")}});
        for (const Linha& l : lado)
            r.addRow({l.balco, l.nome, QVariant::fromValue(l.valor[0]), QVariant::fromValue(l.valor[1]),
                      QVariant::fromValue(l.valor[2])});
        return r;
    };
    receitas_ = linhas(qrReceita);
    despesas_ = linhas(qrDespesa);
    relatorio.setData(&receitas_, QStringLiteral("receita"));
    relatorio.setData(&despesas_, QStringLiteral("despesa"));
    AplicaLayout(relatorio);
    DefineTexto(relatorio, QStringLiteral("Titulo"), titulo);
    // ppLabel3 and ppLabel7 are the "R$" captions over each side's detail column, shown only when
    // colunasRS is set.
    if (auto* e = relatorio.findElement(QStringLiteral("ppLabel3"))) e->visible = colunasRS;
    if (auto* e = relatorio.findElement(QStringLiteral("ppLabel7"))) e->visible = colunasRS;
    // The totals are the section-column sums from totaliza, formatted with this pattern.
    const QString formato = QStringLiteral("#,0.00;-#0,0.00");
    DefineTexto(relatorio, QStringLiteral("ppLabel14"),
                marovia::format::formatNumber(QVariant::fromValue(TotRec), formato));
    DefineTexto(relatorio, QStringLiteral("ppLabel15"),
                marovia::format::formatNumber(QVariant::fromValue(TotDes), formato));
    relatorio.print();
}

// Lays out a letter portrait page split into two halves of width meio, receipts on the left and
// payments on the right. Each half gets a header, a subreport for its list and a total in the
// summary.
void TdmAnexo_I::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-01"), QStringLiteral("BALANCETE FINANCEIRO"));
    const double w = Largura(relatorio);
    const double meio = w / 2;
    Band& h = relatorio.layout().pageHeader;
    // Per side: title, detail, subtotal, section total.
    const double xs[] = {0, 46, 64, 82};
    const double ls[] = {46, 18, 18, 18};
    const char* lados[] = {"RECEITA", "DESPESA"};
    const char* rs[][3] = {{"ppLabel3", "ppLabel4", "ppLabel5"}, {"ppLabel7", "ppLabel8", "ppLabel9"}};
    for (int lado = 0; lado < 2; ++lado) {
        const double x0 = lado * meio;
        relatorio.add(h, Rotulo({}, QString::fromLatin1(lados[lado]), x0, y, meio - 2, 5, true, Qt::AlignHCenter));
        relatorio.add(h, Rotulo({}, QStringLiteral("Títulos"), x0 + xs[0], y + 5, ls[0], 5, true));
        for (int c = 0; c < 3; ++c)
            relatorio.add(h, Rotulo(QString::fromLatin1(rs[lado][c]), QStringLiteral("R$"), x0 + xs[c + 1], y + 5,
                                    ls[c + 1], 5, true, Qt::AlignRight));
    }
    // The header holds the side titles at y and the column captions at y + 5, each 5 high; the
    // rule at y + 11 closes them, and the band is cut at y + 12.
    relatorio.add(h, TdmRelatorio::Linha(0, y + 11, w));
    h.height = y + 12;

    // Each side becomes a subreport bound to its own pipeline, with 4.2-high detail rows in
    // 7-point type; element names carry the side's prefix, so both sides' names stay distinct.
    auto lista = [&](const QString& prefixo, const QString& pipeline) {
        auto sub = std::make_shared<marovia::report::Layout>();
        sub->pipeline = pipeline;
        Band& d = sub->detail;
        d.height = 4.2;
        Element nome = Campo(QStringLiteral("NOME_CONTA"), xs[0], 0, ls[0]);
        nome.name = prefixo + QStringLiteral("Nome");
        nome.height = 4.2;
        nome.font.pointSize = 7;
        d.elements.push_back(nome);
        for (int c = 0; c < 3; ++c) {
            Element v = Valor(QStringLiteral("VALOR%1").arg(c + 1), xs[c + 1], 0, ls[c + 1]);
            v.name = prefixo + QStringLiteral("Valor%1").arg(c + 1);
            v.height = 4.2;
            v.font.pointSize = 7;
            d.elements.push_back(v);
        }
        Element e;
        e.kind = ElementKind::SubReport;
        e.name = QStringLiteral("sub") + prefixo;
        e.width = meio - 2;
        e.height = 4.2;
        e.subLayout = sub;
        e.pipeline = pipeline;
        return e;
    };
    Band& d = relatorio.layout().detail;
    Element receita = lista(QStringLiteral("Receita"), QStringLiteral("receita"));
    relatorio.add(d, receita);
    Element despesa = lista(QStringLiteral("Despesa"), QStringLiteral("despesa"));
    // The payments subreport starts at the middle of the page.
    despesa.x = meio;
    relatorio.add(d, despesa);
    d.height = 5;

    Band& s = relatorio.layout().summary;
    relatorio.add(s, TdmRelatorio::Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL"), 0, 1.5, 40, 5, true));
    // The total label starts at 72 (xs[3] - 10) and is 28 wide, so it ends at 100 and lines up
    // with the section-total column above it.
    relatorio.add(s, Rotulo(QStringLiteral("ppLabel14"), {}, xs[3] - 10, 1.5, ls[3] + 10, 5, true, Qt::AlignRight));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL"), meio, 1.5, 40, 5, true));
    relatorio.add(s,
                  Rotulo(QStringLiteral("ppLabel15"), {}, meio + xs[3] - 10, 1.5, ls[3] + 10, 5, true, Qt::AlignRight));
    // The signature block is added to the summary band at 25.
    MontaAssinaturas(relatorio, s, 25, {1, 2, 3});
}
