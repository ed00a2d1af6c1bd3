#include "reports/uDm_Anexo_VI.h"

#include "platform/db/Query.h"
#include "reports/BudgetYear.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// One statement per aggregate, keyed by ficha. Commitments, their
// cancellations, liquidations and payments count in the year's months only
// as COMMITMENT_OF_THE_YEAR has it; allocation changes are the year's own.
const TdmRelatorio::Agregado kAgregados[] = {
    {"SuplePosAnt",
     "select ficha, cast(sum(valor) as numeric(14,2)) from desald where valor > 0 and "
     "extract(month from dtlan) < :Mes group by ficha"},
    {"SupleNegAnt",
     "select ficha, cast(sum(valor) as numeric(14,2)) from desald where valor < 0 and "
     "extract(month from dtlan) < :Mes group by ficha"},
    {"SuplePosMes",
     "select ficha, cast(sum(valor) as numeric(14,2)) from desald where valor > 0 and "
     "extract(month from dtlan) = :Mes group by ficha"},
    {"SupleNegMes",
     "select ficha, cast(sum(valor) as numeric(14,2)) from desald where valor < 0 and "
     "extract(month from dtlan) = :Mes group by ficha"},
    {"EmpMes", R"sql(select dp.ficha, cast(sum(dp.vadem) as numeric(14,2)) from despes dp
where dp.datae between :MesInicio and :MesFim and dp.vadem > 0
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpAcu", R"sql(select dp.ficha, cast(sum(dp.vadem) as numeric(14,2)) from despes dp
where dp.datae between :AnoInicio and :MesFim and dp.vadem > 0
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpAnuMes", R"sql(select dp.ficha, cast(sum(dp.vadem) as numeric(14,2)) from despes dp
where dp.datae between :MesInicio and :MesFim and dp.vadem < 0
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpAnuAcu", R"sql(select dp.ficha, cast(sum(dp.vadem) as numeric(14,2)) from despes dp
where dp.datae between :AnoInicio and :MesFim and dp.vadem < 0
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpPagMes", R"sql(select dp.ficha, cast(sum(dp.vapag) as numeric(14,2)) from despes dp
left join desdis dd on dd.ficha = dp.ficha
where dp.dtpag between :MesInicio and :MesFim and dp.subem = 0 and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpPagAcu", R"sql(select dp.ficha, cast(sum(dp.vapag) as numeric(14,2)) from despes dp
left join desdis dd on dd.ficha = dp.ficha
where dp.dtpag between :AnoInicio and :MesFim and dp.subem = 0 and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"SubPagMes", R"sql(select dp.ficha, cast(sum(ds.vapag) as numeric(14,2)) from dessub ds
inner join despes dp on dp.pkemp = ds.pkemp inner join desdis dd on dd.ficha = dp.ficha
where ds.dtpag between :MesInicio and :MesFim and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"SubPagAcu", R"sql(select dp.ficha, cast(sum(ds.vapag) as numeric(14,2)) from dessub ds
inner join despes dp on dp.pkemp = ds.pkemp inner join desdis dd on dd.ficha = dp.ficha
where ds.dtpag between :AnoInicio and :MesFim and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpLiqMes", R"sql(select dp.ficha, cast(sum(dp.vadem) as numeric(14,2)) from despes dp
where dp.dtliq between :MesInicio and :MesFim
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"SubLiqMes", R"sql(select dp.ficha, cast(sum(ds.vadem) as numeric(14,2)) from dessub ds
inner join despes dp on dp.pkemp = ds.pkemp
where ds.datae between :MesInicio and :MesFim and dp.dtliq is null
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpLiqAcu", R"sql(select dp.ficha, cast(sum(dp.vadem) as numeric(14,2)) from despes dp
where dp.dtliq between :AnoInicio and :MesFim
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"SubLiqAcu", R"sql(select dp.ficha, cast(sum(ds.vadem) as numeric(14,2)) from dessub ds
inner join despes dp on dp.pkemp = ds.pkemp
where ds.datae between :AnoInicio and :MesFim and dp.dtliq is null
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
};

const char* const kContas =
    "select dd.codlo, dd.poder, po.nome nomepoder, dd.poder||dd.orgao orgao, og.nome nomeorgao, dd.unidade, "
    "un.nome nomeunidade, dd.funcao, dd.projativ, dd.ficha, dd.cfpro, dd.subfuncao, dd.programa, dd.catec, "
    "cast(dd.dotac as numeric(14,2)) dotac, pa.nome projetoatividade, tc.nome categoria "
    "from desdis dd inner join tabpoder po on po.poder = dd.poder "
    "inner join taborgao og on og.orgao = dd.orgao and og.poder = dd.poder "
    "inner join tabunidade un on un.codlo = dd.codlo inner join tabprojativ pa on pa.projativ = dd.projativ "
    "left join tabcatec tc on tc.catec = dd.catec "
    "where not dd.cfpro is null and not dd.catec is null order by dd.codlo, dd.cfpro, dd.catec";

// The fifteen amounts in their three rows.
const char* const kLinhas[3][5] = {
    {"DOTAC", "SuplePosMes", "SupleNegMes", "TotalCreditos", "SaldoDisponivel"},
    {"EmpMes", "LiquidadoMes", "EmpAnuMes", "PagosMes", "RestosPagar"},
    {"EmpAcu", "LiquidadoAcu", "EmpAnuAcu", "PagosAcu", "PagtoEfetuar"},
};

}  // namespace

TdmAnexo_VI::TdmAnexo_VI(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_VI"));
    qrAgregado = new Query(nullptr, QStringLiteral("qrAgregado"), this);
    qrContas = new Query(nullptr, QStringLiteral("qrContas"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    ConectaSessao();
}

void TdmAnexo_VI::imprime() {
    const Parametros mes = MesExigido(QStringLiteral("Mes"));
    const SomasNomeadas soma = SomasDe(*qrAgregado, kAgregados, mes + BudgetYear::OfWorkingYear().parameters(FormTag));
    const RowSet mestre = Consulta(*qrContas, QString::fromLatin1(kContas));
    QStringList calculados;
    for (const auto& linha : kLinhas)
        for (const char* c : linha)
            if (QLatin1String(c) != QLatin1String("DOTAC")) calculados << QString::fromLatin1(c);
    linhas_ = ComColunas(mestre, calculados, [&](int r) {
        const QString ficha = mestre.value(r, QStringLiteral("FICHA")).toString().trimmed();
        auto s = [&](const char* nome) { return Soma(soma, nome, ficha); };
        const Decimal dotac = ValorDecimal(mestre.value(r, QStringLiteral("DOTAC")));
        const Decimal totalCreditos = dotac + s("SuplePosAnt") + s("SupleNegAnt") + s("SuplePosMes") + s("SupleNegMes");
        const Decimal liquidadoMes = s("EmpLiqMes") + s("SubLiqMes");
        const Decimal pagosMes = s("EmpPagMes") + s("SubPagMes");
        const Decimal pagosAcu = s("EmpPagAcu") + s("SubPagAcu");
        // The month's amount to pay is what it liquidated and did not pay.
        const Decimal restosPagar = !(Decimal() < liquidadoMes) ? Decimal() : liquidadoMes - pagosMes;
        // Annulments reduce the year's amount to pay whichever sign they are stored with.
        const Decimal pagtoEfetuar = !(Decimal() < s("EmpAnuAcu")) ? s("EmpAcu") + s("EmpAnuAcu") - pagosAcu
                                                                   : s("EmpAcu") - s("EmpAnuAcu") - pagosAcu;
        QVariantList v;
        v << QVariant::fromValue(s("SuplePosMes")) << QVariant::fromValue(s("SupleNegMes"))
          << QVariant::fromValue(totalCreditos) << QVariant::fromValue(totalCreditos - (s("EmpAnuAcu") + s("EmpAcu")))
          << QVariant::fromValue(s("EmpMes")) << QVariant::fromValue(liquidadoMes)
          << QVariant::fromValue(s("EmpAnuMes")) << QVariant::fromValue(pagosMes) << QVariant::fromValue(restosPagar)
          << QVariant::fromValue(s("EmpAcu")) << QVariant::fromValue(s("EmpLiqAcu") + s("SubLiqAcu"))
          << QVariant::fromValue(s("EmpAnuAcu")) << QVariant::fromValue(pagosAcu) << QVariant::fromValue(pagtoEfetuar);
        return v;
    });
    Imprime(relatorio, linhas_);
}

void TdmAnexo_VI::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-06"), QStringLiteral("BALANCETE DA DESPESA"));
    const double w = Largura(relatorio);
    const double l = 30;
    auto xv = [&](int i) { return 50 + i * (l + 0.5); };
    Band& h = relatorio.layout().pageHeader;
    const char* cabecas[3][6] = {
        {"Dotação", "Saldo Inicial", "Suplementações", "Reduções", "Total Créditos", "Saldo Disponível"},
        {"", "Empenhado no Mês", "Liquidado no Mês", "Anulado no Mês", "Pago no Mês", "A Pagar do Mês"},
        {"", "Empenhado no Ano", "Liquidado no Ano", "Anulado no Ano", "Pago no Ano", "A Pagar do Ano"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            if (*cabecas[r][c]) {
                Element e = Rotulo({}, QString::fromUtf8(cabecas[r][c]), c ? xv(c - 1) : 0, y + 4 * r, c ? l : 40, 4,
                                   true, c ? Qt::AlignRight : Qt::AlignLeft);
                e.font.pointSize = 7;
                relatorio.add(h, e);
            }
    relatorio.add(h, Linha(0, y + 12.5, w));
    h.height = y + 13;

    auto& unidade = relatorio.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
    unidade.keepTogether = true;
    Band& gh = unidade.header;
    const char* pares[][2] = {{"PODER", "NOMEPODER"}, {"ORGAO", "NOMEORGAO"}, {"CODLO", "NOMEUNIDADE"}};
    for (int i = 0; i < 3; ++i) {
        Element codigo = Campo(QString::fromLatin1(pares[i][0]), 0, 1 + 5 * i, 20);
        codigo.font.bold = true;
        relatorio.add(gh, codigo);
        Element nome = Campo(QString::fromLatin1(pares[i][1]), 22, 1 + 5 * i, 150);
        nome.font.bold = true;
        relatorio.add(gh, nome);
    }
    gh.height = 16;
    auto& funcional = relatorio.addGroup(QStringLiteral("grpFuncional"), QStringLiteral("CFPRO"));
    relatorio.add(funcional.header, Campo(QStringLiteral("CFPRO"), 0, 0.5, 45));
    relatorio.add(funcional.header, Campo(QStringLiteral("PROJETOATIVIDADE"), 46, 0.5, 140));
    funcional.header.height = 6;

    auto valor = [&](const char* campo, int coluna, double yy) {
        Element e =
            Campo(QString::fromLatin1(campo), xv(coluna), yy, l, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.font.pointSize = 7;
        e.height = 4;
        return e;
    };
    Band& d = relatorio.layout().detail;
    relatorio.add(d, Campo(QStringLiteral("CATEC"), 0, 0, 25));
    relatorio.add(d, Campo(QStringLiteral("CATEGORIA"), 26, 0, 150));
    relatorio.add(d, Campo(QStringLiteral("FICHA"), 0, 4.5, 20));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) relatorio.add(d, valor(kLinhas[r][c], c, 4.5 + 4 * r));
    d.height = 17;

    auto somas = [&](Band& b, const QString& prefixo, const QString& grupo, double yy) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                Element e = valor(kLinhas[r][c], c, yy + 4 * r);
                e.kind = ElementKind::Sum;
                e.name = prefixo + QString::fromLatin1(kLinhas[r][c]);
                e.resetGroup = grupo;
                e.font.bold = true;
                relatorio.add(b, e);
            }
    };
    Band& gf = unidade.footer;
    relatorio.add(gf, Linha(xv(0), 0.5, w - xv(0)));
    relatorio.add(gf, Rotulo({}, QStringLiteral("TOTAIS"), 0, 1, 40, 5, true));
    somas(gf, QStringLiteral("Unidade"), QStringLiteral("grpUnidade"), 1);
    gf.height = 14;

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), 0, 1, 40, 5, true));
    somas(s, QStringLiteral("Geral"), {}, 1);
    MontaAssinaturas(relatorio, s, 25, {2, 3, 1});
}
