#include "reports/uDm_Anexo_V.h"

#include "platform/db/Query.h"
#include "reports/BudgetYear.h"

#include <algorithm>
#include <set>

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// The aggregates, one statement each, keyed by unit and category. The
// allocation changes, commitments and reservations take the master's own
// condition on the ficha (no extra-budget ficha), so an extra-budget
// ficha's amounts never land on a budget row. A commitment without a type
// is no reservation. Commitments and direct payments are keyed by the
// commitment's own category, the rest by the ficha's. Commitments, their
// cancellations and payments count in the year's months only as
// COMMITMENT_OF_THE_YEAR has it; allocation changes are the year's own.
const TdmRelatorio::Agregado kAgregados[] = {
    {"SuplePosAnt",
     "select dd.codlo, dd.catec, sum(a.valor) from desald a inner join desdis dd on dd.ficha = a.ficha "
     "where a.valor > 0 and extract(month from a.dtlan) < :Mes and dd.extra <> 'S' group by dd.codlo, dd.catec"},
    {"SupleNegAnt",
     "select dd.codlo, dd.catec, sum(a.valor) from desald a inner join desdis dd on dd.ficha = a.ficha "
     "where a.valor < 0 and extract(month from a.dtlan) < :Mes and dd.extra <> 'S' group by dd.codlo, dd.catec"},
    {"SuplePosMes",
     "select dd.codlo, dd.catec, sum(a.valor) from desald a inner join desdis dd on dd.ficha = a.ficha "
     "where a.valor > 0 and extract(month from a.dtlan) = :Mes and dd.extra <> 'S' group by dd.codlo, dd.catec"},
    {"SupleNegMes",
     "select dd.codlo, dd.catec, sum(a.valor) from desald a inner join desdis dd on dd.ficha = a.ficha "
     "where a.valor < 0 and extract(month from a.dtlan) = :Mes and dd.extra <> 'S' group by dd.codlo, dd.catec"},
    {"EmpMes", R"sql(select dd.codlo, dp.catec, sum(dp.vadem) from despes dp inner join desdis dd on dd.ficha = dp.ficha
where dp.datae between :MesInicio and :MesFim and dp.vadem <> 0 and coalesce(dp.tpem, '') <> 'RD'
and not exists (select 1 from despes r where r.tpem = 'RD' and r.nempg = dp.nempg) and dd.extra <> 'S'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dp.catec)sql"},
    {"EmpAcu", R"sql(select dd.codlo, dp.catec, sum(dp.vadem) from despes dp inner join desdis dd on dd.ficha = dp.ficha
where dp.datae between :AnoInicio and :MesFim and dp.vadem <> 0 and coalesce(dp.tpem, '') <> 'RD'
and not exists (select 1 from despes r where r.tpem = 'RD' and r.nempg = dp.nempg) and dd.extra <> 'S'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dp.catec)sql"},
    {"EmpReserva",
     R"sql(select dd.codlo, dp.catec, sum(dp.vadem) from despes dp inner join desdis dd on dd.ficha = dp.ficha
where dp.datae between :AnoInicio and :MesFim and dp.vadem <> 0 and dp.tpem = 'RD' and dd.extra <> 'S'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dp.catec)sql"},
    {"EmpPagMes",
     R"sql(select dd.codlo, dp.catec, sum(dp.vapag) from despes dp inner join desdis dd on dd.ficha = dp.ficha
where dp.dtpag between :MesInicio and :MesFim and dp.subem = 0 and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dp.catec)sql"},
    {"EmpPagAcu",
     R"sql(select dd.codlo, dp.catec, sum(dp.vapag) from despes dp inner join desdis dd on dd.ficha = dp.ficha
where dp.dtpag between :AnoInicio and :MesFim and dp.subem = 0 and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dp.catec)sql"},
    {"SubPagMes",
     R"sql(select dd.codlo, dd.catec, sum(ds.vapag) from dessub ds inner join despes dp on dp.pkemp = ds.pkemp
inner join desdis dd on dd.ficha = dp.ficha where ds.dtpag between :MesInicio and :MesFim and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dd.catec)sql"},
    {"SubPagAcu",
     R"sql(select dd.codlo, dd.catec, sum(ds.vapag) from dessub ds inner join despes dp on dp.pkemp = ds.pkemp
inner join desdis dd on dd.ficha = dp.ficha where ds.dtpag between :AnoInicio and :MesFim and dd.extra = 'N'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dd.codlo, dd.catec)sql"},
};

const char* const kContas =
    "select dd.codlo, dd.poder, tp.nome nomepoder, dd.poder||dd.orgao orgao, tg.nome nomeorgao, tu.nome "
    "nomeunidade, dd.catec, tc.nome nomecatec, sum(dd.dotac) dotac "
    "from desdis dd inner join tabpoder tp on tp.poder = dd.poder "
    "inner join taborgao tg on tg.orgao = dd.orgao and tg.poder = dd.poder "
    "inner join tabunidade tu on tu.codlo = dd.codlo left join tabcatec tc on tc.catec = dd.catec "
    "where dd.extra<>'S' "
    "group by dd.codlo, dd.poder, tp.nome, dd.poder||dd.orgao, tg.nome, tu.nome, dd.catec, tc.nome "
    "order by dd.codlo, dd.catec";
const char* const kCategorias = "select catec, nome from tabcatec";

}  // namespace

TdmAnexo_V::TdmAnexo_V(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_V"));
    qrAgregado = new Query(nullptr, QStringLiteral("qrAgregado"), this);
    qrContas = new Query(nullptr, QStringLiteral("qrContas"), this);
    montaRelatorio();
    relatorio.onStart([this] { relatorioBeforePrint(); });
    ConectaSessao();
}

void TdmAnexo_V::imprime() {
    const Parametros mes = MesExigido(QStringLiteral("Mes"));
    const SomasNomeadas soma =
        SomasDe(*qrAgregado, kAgregados, mes + BudgetYear::OfWorkingYear().parameters(FormTag), 2);

    // The master, opened after the aggregates.
    const RowSet mestre = Consulta(*qrContas, QString::fromLatin1(kContas));

    // A unit and category that a commitment, reservation or direct payment
    // carries while no ficha of the unit has that category gets a row of its
    // own, with the unit's names as its fichas carry them and no allocation.
    std::map<QString, int> unidade;
    std::set<QString> chaves;
    for (int r = 0; r < mestre.rowCount(); ++r) {
        const QString codlo = mestre.value(r, QStringLiteral("CODLO")).toString().trimmed();
        unidade.emplace(codlo, r);
        chaves.insert(codlo + u'|' + mestre.value(r, QStringLiteral("CATEC")).toString().trimmed());
    }
    std::set<QString> faltando;
    for (const char* nome : {"EmpAcu", "EmpReserva", "EmpPagAcu"})
        for (const auto& [chave, valores] : soma.at(QString::fromLatin1(nome)))
            if (!chaves.count(chave) && unidade.count(chave.section(u'|', 0, 0))) faltando.insert(chave);
    struct Linha {
        QString codlo, catec;
        QVariantList valores;
    };
    std::vector<Linha> linhas;
    for (int r = 0; r < mestre.rowCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < int(mestre.columns().size()); ++c) v << mestre.value(r, c);
        linhas.push_back({mestre.value(r, QStringLiteral("CODLO")).toString().trimmed(),
                          mestre.value(r, QStringLiteral("CATEC")).toString().trimmed(), v});
    }
    if (!faltando.empty()) {
        std::map<QString, QString> nomes;
        const RowSet categorias = Consulta(*qrAgregado, QString::fromLatin1(kCategorias));
        for (int r = 0; r < categorias.rowCount(); ++r)
            nomes[categorias.value(r, 0).toString().trimmed()] = categorias.value(r, 1).toString();
        for (const QString& chave : faltando) {
            const QString codlo = chave.section(u'|', 0, 0), catec = chave.section(u'|', 1);
            const int r = unidade[codlo];
            linhas.push_back(
                {codlo,
                 catec,
                 {codlo, mestre.value(r, QStringLiteral("PODER")), mestre.value(r, QStringLiteral("NOMEPODER")),
                  mestre.value(r, QStringLiteral("ORGAO")), mestre.value(r, QStringLiteral("NOMEORGAO")),
                  mestre.value(r, QStringLiteral("NOMEUNIDADE")), catec, nomes[catec],
                  QVariant::fromValue(Decimal())}});
        }
        std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
            return a.codlo != b.codlo ? a.codlo < b.codlo : a.catec < b.catec;
        });
    }

    std::vector<RowSet::Column> colunas = mestre.columns();
    const char* calculados[] = {"EmpMes",          "EmpAcu",   "EmpReserva", "DotacaoAtu", "Suplementacao",
                                "SaldoDisponivel", "PagosMes", "PagosAcu",   "RestosPagar"};
    for (const char* c : calculados) colunas.push_back({QString::fromLatin1(c)});
    linhas_ = RowSet(colunas);
    for (const Linha& l : linhas) {
        const QString chave = l.codlo + u'|' + l.catec;
        auto s = [&](const char* nome) { return Soma(soma, nome, chave); };
        const Decimal dotac = ValorDecimal(l.valores.value(8));
        const Decimal suplementacao = s("SuplePosMes") + s("SupleNegMes");
        const Decimal dotacaoAtu = dotac + s("SuplePosAnt") + s("SupleNegAnt") + suplementacao;
        QVariantList v = l.valores;
        v << QVariant::fromValue(s("EmpMes")) << QVariant::fromValue(s("EmpAcu"))
          << QVariant::fromValue(s("EmpReserva")) << QVariant::fromValue(dotacaoAtu)
          << QVariant::fromValue(suplementacao) << QVariant::fromValue(dotacaoAtu - s("EmpAcu"))
          << QVariant::fromValue(s("EmpPagMes") + s("SubPagMes"))
          << QVariant::fromValue(s("EmpPagAcu") + s("SubPagAcu"))
          << QVariant::fromValue(s("EmpAcu") - s("EmpPagAcu") - s("SubPagAcu"));
        linhas_.addRow(v);
    }
    AbreCliente();
    PreencheCabecalho(relatorio);
    relatorio.setData(&linhas_);
    AplicaLayout(relatorio);
    relatorio.print();
    FechaCliente();
}

void TdmAnexo_V::relatorioBeforePrint() {
    AbreCliente();
    PreencheCabecalho(relatorio);
    DefineTexto(relatorio, QStringLiteral("Titulo"),
                QStringLiteral("DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA"));
}

void TdmAnexo_V::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-05"),
                   QStringLiteral("DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA"));
    const double w = Largura(relatorio);
    const double xs[] = {0, 22, 140, 175, 210, 245};
    const double l = 33;
    auto cabecas = [&](Band& b, double y) {
        const char* linha1[] = {"Categoria",       "", "Total de Créditos", "Empenhado Mês", "Empenhado Ano",
                                "Saldo Disponível"};
        const char* linha2[] = {"", "", "", "Pago Mês", "Pago Ano", "Valor Reservado"};
        for (int i = 0; i < 6; ++i) {
            if (*linha1[i])
                relatorio.add(b, Rotulo({}, QString::fromUtf8(linha1[i]), xs[i], y, i < 2 ? 100 : l, 5, true,
                                        i < 2 ? Qt::AlignLeft : Qt::AlignRight));
            if (*linha2[i])
                relatorio.add(b, Rotulo({}, QString::fromUtf8(linha2[i]), xs[i], y + 5, l, 5, true, Qt::AlignRight));
        }
        relatorio.add(b, Linha(0, y + 10.5, w));
    };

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
    cabecas(gh, 17);
    gh.height = 29;

    // Amounts of a row: first line and second line.
    const char* linha1[] = {"DotacaoAtu", "EmpMes", "EmpAcu", "SaldoDisponivel"};
    const char* linha2[] = {"PagosMes", "PagosAcu", "EmpReserva"};
    Band& d = relatorio.layout().detail;
    relatorio.add(d, Campo(QStringLiteral("CATEC"), xs[0], 0, 21));
    relatorio.add(d, Campo(QStringLiteral("NOMECATEC"), xs[1], 0, 116));
    for (int i = 0; i < 4; ++i) relatorio.add(d, Valor(QString::fromLatin1(linha1[i]), xs[2 + i], 0, l));
    for (int i = 0; i < 3; ++i) relatorio.add(d, Valor(QString::fromLatin1(linha2[i]), xs[3 + i], 4.5, l));
    d.height = 10;

    auto somas = [&](Band& b, const QString& prefixo, const QString& grupo, double y) {
        for (int i = 0; i < 4; ++i) {
            Element e = Valor(QString::fromLatin1(linha1[i]), xs[2 + i], y, l);
            e.kind = ElementKind::Sum;
            e.name = prefixo + QString::fromLatin1(linha1[i]);
            e.resetGroup = grupo;
            e.font.bold = true;
            relatorio.add(b, e);
        }
        for (int i = 0; i < 3; ++i) {
            Element e = Valor(QString::fromLatin1(linha2[i]), xs[3 + i], y + 4.5, l);
            e.kind = ElementKind::Sum;
            e.name = prefixo + QString::fromLatin1(linha2[i]);
            e.resetGroup = grupo;
            e.font.bold = true;
            relatorio.add(b, e);
        }
    };
    Band& gf = unidade.footer;
    relatorio.add(gf, Linha(xs[2], 0.5, w - xs[2]));
    relatorio.add(gf, Rotulo({}, QStringLiteral("Total Unidade"), xs[1], 1, 60, 5, true));
    somas(gf, QStringLiteral("Unidade"), QStringLiteral("grpUnidade"), 1);
    gf.height = 11;

    Band& s = relatorio.layout().summary;
    cabecas(s, 2);
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), xs[1], 14, 60, 5, true));
    somas(s, QStringLiteral("Geral"), {}, 14);
    MontaAssinaturas(relatorio, s, 35, {2, 3, 1});
}
