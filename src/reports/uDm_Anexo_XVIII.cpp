/*
 * Builds Annex XVIII from a table of branches. The branches become four SQL statements: three for
 * health and one for education. Each statement is a UNION ALL of per-branch selects that sum, per
 * linked funding source, the transfers received and the expense committed, settled and paid
 * between INI and FIM. imprime runs the statements in order, folds their rows into linhasAux_ by
 * group, kind and court-code label, sorts the result and copies it into cdsAuxAnexoXVIII, which
 * the report built by montaRelatorio prints. Both stores are emptied at the start and end of every
 * print.
 */
#include "reports/uDm_Anexo_XVIII.h"

#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "reports/BudgetYear.h"

#include <algorithm>

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// One branch: a line kind, its court codes with their labels, the revenue
// code prefixes counted as transfers, whose source an expense is counted by
// and whether a ficha with a null EXTRA counts.
struct Ramo {
    // Index of the statement the branch joins. Comandos uses it to index a four-element array, so
    // it must stay within 0 to 3. imprime names statements 0 to 2 SAÚDE and statement 3 EDUCAÇÃO.
    int comando;  // 0 to 3
    // Printed in the TIPO band. The select casts it to VARCHAR(26), which is the length of "OUTROS
    // RECURSOS VINCULADOS", the longest kind in the table.
    const char* tipo;
    // Sort key of the kind inside its group, cast to VARCHAR(1), so it must stay one digit. Within
    // a group each id has one kind, and the ids of a kind are consecutive (health 1, 3, 4;
    // education 2 to 4 FNDE, then 5, 6). Sorting by id therefore keeps every TIPO band contiguous.
    int id;
    // Court codes (VINCODIGO_TCE) the branch selects, each with its printed label.
    std::vector<std::pair<const char*, const char*>> codigos;
    // Compared with CODRE after its dots are removed, so "1718.03.11" becomes "17180311" and
    // matches the prefix "171803".
    std::vector<const char*> prefixos;
    // True counts an expense by the source on its ficha (DESDIS, Y). False counts it by the source
    // on the commitment itself (DESPES, Z).
    bool fonteDaFicha;
    // True lets a DESDIS row with a null EXTRA count as 'N'. False needs an explicit 'N', because
    // a comparison with null is never true.
    bool extraNuloConta;
};

// Built once on first use and shared. Comandos walks it in order to hand each branch to its
// statement.
const std::vector<Ramo>& Ramos() {
    static const std::vector<Ramo> ramos = {
        {0,
         "SUS",
         1,
         {{"212", "Transf. SUS Governos Municipais"}},
         {"17180311", "77180391", "171803", "241803", "24180391", "1321"},
         false,
         true},
        {0, "SUS", 1, {{"213", "Transf. SUS Governo Estadual"}}, {"172803", "242803"}, false, true},
        {0, "SUS", 1, {{"214", "Transf. SUS União - Bloco de Custeio"}}, {"171803", "241803"}, false, true},
        {0, "SUS", 1, {{"215", "Transf. SUS União - Bloco de Investimento"}}, {"171804", "241804"}, false, true},
        {1,
         "CONVÊNIOS",
         3,
         {{"220", "Transf. de Convênios"}},
         {"17181010", "17281010", "24181010", "24280310"},
         false,
         false},
        {1,
         "OUTROS RECURSOS VINCULADOS",
         4,
         {{"218", "Demais transferências de recursos Federais vinculados ao combate à COVID-19"}},
         {"171899"},
         false,
         false},
        {1,
         "OUTROS RECURSOS VINCULADOS",
         4,
         {{"219", "Transferências de recursos Estaduais vinculados ao combate à COVID-19"}},
         {"171899"},
         false,
         false},
        {2, "OUTROS RECURSOS VINCULADOS", 4, {{"230", "Operações de crédito"}}, {"21180121"}, false, false},
        {2, "OUTROS RECURSOS VINCULADOS", 4, {{"240", "Royalties do Petróleo"}}, {"171802"}, false, false},
        {2, "OUTROS RECURSOS VINCULADOS", 4, {{"250", "Receita de Impostos"}}, {"1321"}, false, false},
        {2,
         "OUTROS RECURSOS VINCULADOS",
         4,
         {{"290", "Outros Recursos Vinculados"}},
         {"21180121", "21280121", "13410211", "24181011", "17180461", "17280191", "17381091", "13210041", "73210041",
          "171899", "172899", "173899", "175899", "1321"},
         false,
         false},
        {3, "FNDE", 2, {{"120", "Transf. Salário Educação"}}, {"17180511", "1321", "175801"}, false, true},
        {3, "FNDE", 3, {{"122", "Transf. PNAE"}}, {"17180531", "77180531", "1321", "175801"}, false, true},
        {3,
         "FNDE",
         4,
         {{"112", "Transf. Fundeb 60%"},
          {"113", "Transf. Fundeb 40%"},
          {"114", "Transf. Fundeb 60% - Complementação da União"},
          {"115", "Transf. Fundeb 40% - Complementação da União"},
          {"116", "Transf. Fundeb - Entrada de Recursos"},
          {"117", "Transf. Fundeb - Complementação da União - Entrada de Recursos"},
          {"121", "Transf. FNDE ao PDDE"},
          {"123", "Transf. FNDE ao PNAE"},
          {"124", "Transf. FNDE ao PNATE"}},
         {"17580111", "1758021", "77580111", "17180911", "17180521", "77180521", "17180541", "77180541", "17180591",
          "77180591", "1321", "175801"},
         false,
         true},
        {3,
         "CONVÊNIOS",
         5,
         {{"125", "Transf. de Convênios"}},
         {"17181021", "17281021", "17381021", "24281021", "24280511", "24381021", "1321", "175801"},
         true,
         false},
        {3,
         "OUTROS RECURSOS VINCULADOS",
         6,
         {{"090", "Outros Recursos Não Vínculados"},
          {"111", "Receita Imposto e Transf. Imposto - Educação"},
          {"130", "Operações de Crédito"},
          {"140", "Royalties do Petróleo"},
          {"150", "Receita/Transf. Impostos - Remuneração de Depósitos Bancários"},
          {"151", "Transf. FUNDEB - Remuneração de Depósitos Bancários"},
          {"152", "Transf. FUNDEB União - Remuneração de Depósitos Bancários"},
          {"190", "Outros Recursos Vinculados"}},
         {"21280111", "21180111", "13410211", "13210011", "13210021", "13210031", "73210011",
          "73210021", "73210031", "13210041", "73210041", "24180511", "24181021", "24280511",
          "17381091", "17389911", "17280191", "1321",     "1718991",  "175801"},
         false,
         false},
    };
    return ramos;
}

// The same source as the line's row A.
const char* const kMesmaFonte =
    "X.VINCODIGO_TCE = A.VINCODIGO_TCE AND X.VINGRUPO = A.VINGRUPO AND X.VINCODIGO = A.VINCODIGO";

// A branch's statement. Committed is the year's budget execution within the
// period: the commitments dated in it and their cancellations as
// COMMITMENT_OF_THE_YEAR has it, so cancelling a payable carried over from an
// earlier year commits nothing less. Settled and paid are what the period
// settled and paid on the source, the carried-over payables' included.
QString ramo(const Ramo& r) {
    // Codes become quoted literals for the final IN list. Each prefix becomes one LIKE test, and
    // the tests are joined with OR so that any one prefix admits a receipt.
    QStringList codigos, prefixos;
    for (const auto& [c, n] : r.codigos) codigos << QStringLiteral("'%1'").arg(QString::fromLatin1(c));
    for (const char* p : r.prefixos)
        prefixos << QStringLiteral("REPLACE(Y.CODRE, '.', '') LIKE '%1%'").arg(QString::fromLatin1(p));
    QString rotulo;
    // One code gets a constant label. Several codes get a CASE on A's court code; for example,
    // '113' yields 'Transf. Fundeb 40%'.
    if (r.codigos.size() == 1) {
        rotulo = QStringLiteral("'%1'").arg(QString::fromUtf8(r.codigos[0].second));
    } else {
        rotulo = QStringLiteral("CASE A.VINCODIGO_TCE");
        for (const auto& [c, n] : r.codigos)
            rotulo += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QString::fromLatin1(c), QString::fromUtf8(n));
        rotulo += QStringLiteral(" END");
    }
    // Only the three expense sub-queries use this condition (as %7). The receipt sub-query always
    // lets a null EXTRA count.
    const QString extra =
        r.extraNuloConta ? QStringLiteral("COALESCE(Y.EXTRA, 'N') = 'N'") : QStringLiteral("Y.EXTRA = 'N'");
    const QString fonte = r.fonteDaFicha ? QStringLiteral("X.VINGRUPO = Y.VINGRUPO AND X.VINCODIGO = Y.VINCODIGO")
                                         : QStringLiteral("X.VINGRUPO = Z.VINGRUPO AND X.VINCODIGO = Z.VINCODIGO");
    // %4 ties X to A's source in all four sub-queries, so each row of A sums only its own source.
    // %5 filters receipts by revenue code, %6 and %7 filter expenses, and %8 limits A to the
    // branch's court codes.
    const QString mesma = QString::fromLatin1(kMesmaFonte);
    // The receipts of each ficha by the ficha's index; their date as an
    // expression (+0), so the period's range of the date index is not read
    // again for every ficha.
    return QStringLiteral(
               "SELECT DISTINCT CAST('%1' AS VARCHAR(26)) AS TIPO, CAST('%2' AS VARCHAR(1)) AS ID, A.VINCODIGO_TCE, "
               "CAST(%3 AS VARCHAR(100)) AS VINCODIGONOMETCE, A.VINGRUPO, A.VINCODIGO, A.VINCODIGONOME,\n"
               "(SELECT CAST(COALESCE(SUM(Z.VAREC), 0.00) AS NUMERIC(14,2)) FROM RECEIT Z "
               "INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA "
               "INNER JOIN VINCODIGO X ON X.VINGRUPO = Y.VINGRUPO AND X.VINCODIGO = Y.VINCODIGO "
               "WHERE %4 AND COALESCE(Y.EXTRA, 'N') = 'N' AND (%5) AND Z.DTLAN + 0 BETWEEN :INI AND :FIM) "
               "AS RECEITA_TRANSF,\n"
               "(SELECT CAST(COALESCE(SUM(Z.VADEM), 0.00) AS NUMERIC(14,2)) FROM DESPES Z "
               "INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA INNER JOIN VINCODIGO X ON %6 "
               "WHERE %4 AND %7 AND Z.DATAE BETWEEN :INI AND :FIM AND " COMMITMENT_OF_THE_YEAR("Z") ") AS EMPENHADO,\n"
               "(SELECT CAST(COALESCE(SUM(V.VADEM), 0.00) AS NUMERIC(14,2)) FROM VIEWLIQ V "
               "INNER JOIN DESPES Z ON Z.PKEMP = V.PKEMP INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA "
               "INNER JOIN VINCODIGO X ON %6 WHERE %4 AND %7 AND V.DATAE BETWEEN :INI AND :FIM) AS LIQUIDADO,\n"
               "(SELECT CAST(COALESCE(SUM(V.VAPAG), 0.00) AS NUMERIC(14,2)) FROM VIEWVAPAG V "
               "INNER JOIN DESPES Z ON Z.PKEMP = V.PKEMP INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA "
               "INNER JOIN VINCODIGO X ON %6 WHERE %4 AND %7 AND V.DTPAG BETWEEN :INI AND :FIM) AS PAGO\n"
               "FROM VINCODIGO A WHERE A.VINCODIGO_TCE IN (%8)")
        .arg(QString::fromUtf8(r.tipo), QString::number(r.id), rotulo, mesma, prefixos.join(QStringLiteral(" OR ")),
             fonte, extra, codigos.join(QStringLiteral(", ")));
}

// Group names. They also decide IDGRUPO (1 for SAÚDE, 2 for anything else) and the wording of the
// group total.
const QString kSaude = QStringLiteral("SAÚDE");
const QString kEducacao = QStringLiteral("EDUCAÇÃO");
// The four amount columns in print order. Index i goes to page column xs[i + 1] and to cell 9 + i
// of a folded row.
const char* const kValores[] = {"RECEITA_TRANSF", "EMPENHADO", "LIQUIDADO", "PAGO"};

}  // namespace

TdmAnexo_XVIII::TdmAnexo_XVIII(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XVIII"));
    sqlAnexoXVIII = new Query(nullptr, QStringLiteral("sqlAnexoXVIII"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    // Evaluated while Imprime runs, when cdsAuxAnexoXVIII still holds the print's rows. The
    // message therefore shows only when no statement returned a row.
    relatorio.onCalc(QStringLiteral("ppVariable1"), [this](marovia::report::BandContext&) {
        return QVariant(cdsAuxAnexoXVIII.isEmpty() ? QStringLiteral("Sem Movimento no Período") : QString());
    });
    ConectaSessao();
}

// Each branch's select goes to the list for its comando. Each list is joined with UNION ALL and
// ordered by TIPO, ID, court code, label, VINGRUPO and VINCODIGO. Every index 0 to 3 has at least
// one branch (4, 3, 4 and 5), so no statement is left as a bare ORDER BY.
QStringList TdmAnexo_XVIII::Comandos() {
    QStringList comandos[4];
    for (const Ramo& r : Ramos()) comandos[r.comando] << ramo(r);
    QStringList r;
    for (const QStringList& c : comandos)
        r << c.join(QStringLiteral("\nUNION ALL\n")) + QStringLiteral("\nORDER BY 1,2,3,4,5,6 ");
    return r;
}

// Resets both stores for a new print. The columns follow the cell order of a folded row, so addRow
// can take a folded row as it is.
void TdmAnexo_XVIII::iniciaLinhas() {
    std::vector<RowSet::Column> colunas;
    for (const char* c : {"GRUPO", "IDGRUPO", "TIPO", "ID", "VINCODIGO_TCE", "VINCODIGONOMETCE", "VINGRUPO",
                          "VINCODIGO", "VINCODIGONOME", "RECEITA_TRANSF", "EMPENHADO", "LIQUIDADO", "PAGO"})
        colunas.push_back({QString::fromLatin1(c)});
    cdsAuxAnexoXVIII = RowSet(colunas);
    linhasAux_.clear();
}

// Cells of `v`: 0 TIPO, 1 ID, 2 court code, 3 label, 4 VINGRUPO, 5 VINCODIGO, 6 source name, 7 to
// 10 the amounts. An exception while folding comes back as ok = false with its text in the
// message.
TdmAnexo_XVIII::Resultado TdmAnexo_XVIII::IncluirRegistroAnexoXVIII(const QString& grupo, const QVariantList& v) {
    Resultado r;
    try {
        bool ok = false;
        const int id = v.value(1).toString().trimmed().toInt(&ok);
        if (!ok) throw marovia::Error(QStringLiteral("'%1' is not a valid integer value").arg(v.value(1).toString()));
        const QString tipo = v.value(0).toString().trimmed();
        const QString rotulo = v.value(3).toString();
        Decimal valores[4];
        // Each amount is clamped at zero before it is added, so -50.00 contributes 0.00 and 120.00
        // contributes 120.00.
        for (int i = 0; i < 4; ++i) {
            const Decimal d = ValorDecimal(v.value(7 + i));
            // A negative sum is not subtracted from the line.
            valores[i] = Decimal() < d ? d : Decimal();
        }
        // Linear search on group, kind and label only. Two sources under the same court code merge
        // into one line that keeps the first source's VINGRUPO, VINCODIGO and name; for example,
        // 100.00 and 40.00 received print as 140.00.
        for (QVariantList& linha : linhasAux_) {
            if (linha[0].toString() == grupo && linha[2].toString() == tipo && linha[5].toString() == rotulo) {
                for (int i = 0; i < 4; ++i) linha[9 + i] = QVariant::fromValue(ValorDecimal(linha[9 + i]) + valores[i]);
                return r;
            }
        }
        // A new line's cells 0 to 12 follow the columns set in iniciaLinhas.
        linhasAux_.push_back({grupo, grupo == kSaude ? 1 : 2, tipo, id, v.value(2).toString().trimmed(), rotulo,
                              v.value(4), v.value(5), v.value(6).toString().trimmed(), QVariant::fromValue(valores[0]),
                              QVariant::fromValue(valores[1]), QVariant::fromValue(valores[2]),
                              QVariant::fromValue(valores[3])});
    } catch (const std::exception& e) {
        r.ok = false;
        const QString texto = QString::fromUtf8(e.what()).trimmed();
        r.mensagem = QStringLiteral("Erro gravando registros do Anxo XVIII \r\r(") + texto + u')';
    }
    return r;
}

// Stops at the first row whose fold fails and returns that row's result. Rows folded before it
// stay in linhasAux_ until imprime clears them.
TdmAnexo_XVIII::Resultado TdmAnexo_XVIII::GravarRegistrosAnexoXVIII(const QString& grupo, const RowSet& linhas) {
    Resultado r;
    const char* colunas[] = {"TIPO",      "ID",        "VINCODIGO_TCE", "VINCODIGONOMETCE",
                             "VINGRUPO",  "VINCODIGO", "VINCODIGONOME", "RECEITA_TRANSF",
                             "EMPENHADO", "LIQUIDADO", "PAGO"};
    try {
        for (int l = 0; l < linhas.rowCount(); ++l) {
            QVariantList valores;
            // Cells are read by column name, so the statement's column order does not matter here.
            for (const char* c : colunas) valores << linhas.value(l, QString::fromLatin1(c));
            const Resultado uma = IncluirRegistroAnexoXVIII(grupo, valores);
            if (!uma.ok) return uma;
        }
    } catch (const std::exception& e) {
        r.ok = false;
        r.mensagem = QStringLiteral("Erro gravando registros do Anexo XVIII, Grupo : ") + grupo +
                     QStringLiteral("\r\r(") + QString::fromUtf8(e.what()).trimmed() + u')';
    }
    return r;
}

void TdmAnexo_XVIII::imprime() {
    // The typed period supplies INI and FIM, and the working budget year's parameters are added to
    // them.
    const Parametros periodo =
        Periodo(QStringLiteral("INI"), QStringLiteral("FIM")) + BudgetYear::OfWorkingYear().parameters();
    const QStringList comandos = Comandos();
    iniciaLinhas();
    try {
        for (int i = 0; i < comandos.size(); ++i) {
            // Statements 0 to 2 are health and 3 is education, matching comando in Ramos.
            const QString grupo = i < 3 ? kSaude : kEducacao;
            const RowSet linhas = Consulta(*sqlAnexoXVIII, comandos[i], periodo);
            // An empty statement adds nothing and is not an error.
            if (linhas.isEmpty()) continue;
            const Resultado r = GravarRegistrosAnexoXVIII(grupo, linhas);
            if (!r.ok) {
                // A partial annex would certify wrong totals: no preview.
                marovia::ui::messageBox(r.mensagem, QStringLiteral("Erro"),
                                        marovia::ui::MB_ICONERROR | marovia::ui::MB_OK);
                linhasAux_.clear();
                return;
            }
        }
        // Health before education, then by kind and court code; the fold
        // kept the statements' order within that.
        std::stable_sort(linhasAux_.begin(), linhasAux_.end(), [](const QVariantList& a, const QVariantList& b) {
            // Keys in order: IDGRUPO, then ID, then court code compared as text, so '090' sorts
            // before '111'.
            if (a[1].toInt() != b[1].toInt()) return a[1].toInt() < b[1].toInt();
            if (a[3].toInt() != b[3].toInt()) return a[3].toInt() < b[3].toInt();
            return a[4].toString() < b[4].toString();
        });
        // Rows are copied in sorted order, because the report's group bands break when GRUPO, TIPO
        // or the court code changes.
        for (const QVariantList& v : linhasAux_) cdsAuxAnexoXVIII.addRow(v);
        Imprime(relatorio, cdsAuxAnexoXVIII);
    } catch (...) {
        // Any exception from a query or from the print empties both stores before it propagates,
        // so the next print starts empty.
        linhasAux_.clear();
        cdsAuxAnexoXVIII.clear();
        throw;
    }
    // Cleared after the print, so the stores hold data only while imprime runs.
    linhasAux_.clear();
    cdsAuxAnexoXVIII.clear();
}

void TdmAnexo_XVIII::montaRelatorio() {
    auto& layout = relatorio.layout();
    layout.page.paper = marovia::report::PaperSize::Letter;
    layout.page.orientation = marovia::report::Orientation::Landscape;
    layout.noData = marovia::report::NoDataBehaviour::MessageOnPage;
    // topo is the y below the common heading; every page-header element below is placed from it.
    double topo = MontaCabecalho(relatorio, QStringLiteral("ANEXO XVIII"),
                                 QStringLiteral("DEMONSTRATIVO DOS RECURSOS VINCULADOS ÀS FUNÇÕES EDUCAÇÃO E SAÚDE POR "
                                                "FONTE DE RECURSOS"));
    Band& ph = layout.pageHeader;
    for (Element& e : ph.elements) {
        // Replaces texts in the common heading and renames MesRef to PeriodoRef.
        if (e.name == QLatin1String("Titulo1"))
            e.text = QStringLiteral("Resolução TC Nº 112, de 09 de dezembro de 2020");
        if (e.name == QLatin1String("Estado")) e.text = QStringLiteral("ANEXO TC-112");
        if (e.name == QLatin1String("MesRef")) {
            e.name = QStringLiteral("PeriodoRef");
            e.text = QStringLiteral("Período de Referência");
        }
    }
    const double w = Largura(relatorio);
    const double l = 30;
    // Four 30-wide amount columns with a 1 gap, flush against the right edge. With w = 260 they
    // start at 137, 168, 199 and 230, and the names use 0 up to xs[1] - 1.
    const double xs[] = {0, w - 4 * l - 3, w - 3 * l - 2, w - 2 * l - 1, w - l};
    relatorio.add(ph, Rotulo({}, QStringLiteral("Em R$"), w - 30, topo, 30, 5, false, Qt::AlignRight));
    const char* cabecalhos[] = {"FONTES", "Transferências recebidas", "Despesas empenhadas", "Despesas liquidadas",
                                "Despesas Pagas"};
    for (int i = 0; i < 5; ++i) {
        // Headings sit 5 below topo and are 10 high. The first is left-aligned over the names and
        // spans up to xs[1] - 1; the others are right-aligned over their own amount column.
        Element e = Rotulo({}, QString::fromUtf8(cabecalhos[i]), xs[i], topo + 5, i ? l : xs[1] - 1, 10, true,
                           i ? Qt::AlignRight : Qt::AlignLeft);
        e.kind = ElementKind::Memo;
        relatorio.add(ph, e);
    }
    relatorio.add(ph, Linha(0, topo + 15.5, w));
    // Tall enough for the rule drawn at topo + 15.5.
    ph.height = topo + 16;

    // Builds the bold sum of amount column i for a band. adiante is true only in the court-code
    // header, whose totals stand above the rows they add and so must be known before those rows
    // print.
    const auto soma = [&](int i, double y, const QString& nome, bool adiante) {
        Element e =
            Campo(QString::fromLatin1(kValores[i]), xs[i + 1], y, l, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.kind = ElementKind::Sum;
        e.name = nome;
        e.lookAhead = adiante;
        e.font.bold = true;
        return e;
    };
    auto& grupo = relatorio.addGroup(QStringLiteral("grpGrupo"), QStringLiteral("GRUPO"));
    // Health and education each start on a new page.
    grupo.newPage = true;
    Element g = Campo(QStringLiteral("GRUPO"), 0, 1, 80);
    g.font.bold = true;
    relatorio.add(grupo.header, g);
    grupo.header.height = 7;
    Element tg = Rotulo(QStringLiteral("TotalGrupoNome"), {}, 0, 1, xs[1] - 1, 5, true);
    tg.kind = ElementKind::Variable;
    relatorio.add(grupo.footer, tg);
    // The group total is labelled with the current GRUPO, for example "TOTAL DE RECURSOS
    // VINCULADOS À SAÚDE".
    relatorio.onCalc(QStringLiteral("TotalGrupoNome"), [](marovia::report::BandContext& ctx) {
        return QVariant(QStringLiteral("TOTAL DE RECURSOS VINCULADOS À ") +
                        ctx.value(QStringLiteral("GRUPO")).toString());
    });
    for (int i = 0; i < 4; ++i)
        relatorio.add(grupo.footer, soma(i, 1, QStringLiteral("Grupo") + QString::fromLatin1(kValores[i]), false));
    grupo.footer.height = 8;

    auto& tipo = relatorio.addGroup(QStringLiteral("grpTipo"), QStringLiteral("TIPO"));
    Element t = Campo(QStringLiteral("TIPO"), 2, 0.5, 100);
    t.font.bold = true;
    relatorio.add(tipo.header, t);
    tipo.header.height = 6;
    relatorio.add(tipo.footer, Rotulo({}, QStringLiteral("Subtotal"), 2, 0.5, 16, 5, true));
    Element tt = Campo(QStringLiteral("TIPO"), 18, 0.5, xs[1] - 19);
    tt.name = QStringLiteral("SubtotalTipo");
    tt.font.bold = true;
    relatorio.add(tipo.footer, tt);
    for (int i = 0; i < 4; ++i)
        relatorio.add(tipo.footer, soma(i, 0.5, QStringLiteral("Tipo") + QString::fromLatin1(kValores[i]), false));
    tipo.footer.height = 7;

    auto& codigo = relatorio.addGroup(QStringLiteral("grpCodigo"), QStringLiteral("VINCODIGO_TCE"));
    // A court code's header is kept with its detail rows.
    codigo.keepTogether = true;
    Element rotulo = Campo(QStringLiteral("VINCODIGONOMETCE"), 4, 0.5, xs[1] - 5);
    rotulo.font.bold = true;
    relatorio.add(codigo.header, rotulo);
    for (int i = 0; i < 4; ++i)
        relatorio.add(codigo.header, soma(i, 0.5, QStringLiteral("Codigo") + QString::fromLatin1(kValores[i]), true));
    codigo.header.height = 6;

    Band& d = layout.detail;
    d.height = 5;
    // Detail lines are indented under their court-code header and show the source name and the
    // four amounts.
    relatorio.add(d, Campo(QStringLiteral("VINCODIGONOME"), 8, 0, xs[1] - 9));
    for (int i = 0; i < 4; ++i)
        relatorio.add(d, Campo(QString::fromLatin1(kValores[i]), xs[i + 1], 0, l, QStringLiteral("#,0.00;-#,0.00"),
                               Qt::AlignRight));

    Band& s = layout.summary;
    // The summary goes on its own page and holds the no-movement message and the signatures.
    s.newPage = true;
    Element variavel = Rotulo(QStringLiteral("ppVariable1"), {}, 0, 1, w, 5, true, Qt::AlignHCenter);
    variavel.kind = ElementKind::Variable;
    relatorio.add(s, variavel);
    // The signatures are a separate layout fed by the "assinaturas" pipeline and embedded as a
    // subreport.
    auto assinaturas = std::make_shared<marovia::report::Layout>();
    assinaturas->pipeline = QStringLiteral("assinaturas");
    Band& as = assinaturas->summary;
    as.elements.push_back(Rotulo(QStringLiteral("cidade"), {}, 0, 0, 80, 5));
    as.elements.push_back(Rotulo(QStringLiteral("nomedata"), {}, 0, 5, 80, 5));
    MontaAssinaturas(relatorio, as, 12, {0, 2, 1});
    as.height = 28;
    Element sub;
    sub.kind = ElementKind::SubReport;
    sub.name = QStringLiteral("subAssinaturas");
    sub.y = 8;
    sub.width = w;
    sub.height = 5;
    sub.subLayout = assinaturas;
    // The subreport element uses the same pipeline as the layout it embeds.
    sub.pipeline = assinaturas->pipeline;
    relatorio.add(s, sub);
    s.height = 14;
}
