#include "reports/uDm_Anexo_XI.h"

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
// cancellations and payments count in the year's months only as
// COMMITMENT_OF_THE_YEAR has it; allocation changes are the year's own.
const TdmRelatorio::Agregado kAgregados[] = {
    {"SupleAnt", "select ficha, sum(valor) from desald where extract(month from dtlan) < :Mes group by ficha"},
    {"SupleMes", "select ficha, sum(valor) from desald where extract(month from dtlan) = :Mes group by ficha"},
    {"EmpMes", R"sql(select dp.ficha, sum(dp.vadem) from despes dp where dp.datae between :MesInicio and :MesFim
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"EmpAcu", R"sql(select dp.ficha, sum(dp.vadem) from despes dp where dp.datae between :AnoInicio and :MesFim
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"PagosMes", R"sql(select vw.ficha, sum(vw.vapag) from viewvapag vw inner join desdis dd on dd.ficha = vw.ficha
inner join despes dp on dp.pkemp = vw.pkemp where vw.dtpag between :MesInicio and :MesFim and dd.extra <> 'S'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by vw.ficha)sql"},
    {"PagosAcu", R"sql(select vw.ficha, sum(vw.vapag) from viewvapag vw inner join desdis dd on dd.ficha = vw.ficha
inner join despes dp on dp.pkemp = vw.pkemp where vw.dtpag between :AnoInicio and :MesFim and dd.extra <> 'S'
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by vw.ficha)sql"},
};

const char* const kContas =
    "SELECT P.PODER, P.NOME NOMEPODER, O.PODER||O.ORGAO ORGAO, O.NOME NOMEORGAO, U.CODLO, U.NOME NOMEUNIDADE, "
    "D.FUNCAO, D.PROJATIV, D.FICHA, D.CFPRO, D.SUBFUNCAO, D.PROGRAMA, D.CATEC, D.DOTAC FROM DESDIS D "
    "INNER JOIN TABPODER P ON P.PODER = D.PODER INNER JOIN TABORGAO O ON O.ORGAO = D.ORGAO AND O.PODER = D.PODER "
    "INNER JOIN TABUNIDADE U ON U.CODLO = D.CODLO WHERE D.CFPRO IS NOT NULL ORDER BY D.CODLO,D.CFPRO,D.CATEC";

const char* const kValores[] = {"DOTAC",  "SupleMes",        "SuplementacaoAcu", "DotacaoAtu", "EmpMes",
                                "EmpAcu", "SaldoDisponivel", "PagosMes",         "PagosAcu",   "RestosPagar"};

}  // namespace

TdmAnexo_XI::TdmAnexo_XI(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XI"));
    qrAgregado = new Query(nullptr, QStringLiteral("qrAgregado"), this);
    qrContas = new Query(nullptr, QStringLiteral("qrContas"), this);
    montaRelatorio();
    ConectaSessao();
}

void TdmAnexo_XI::imprime() {
    const Parametros mes = MesExigido(QStringLiteral("Mes"));
    const SomasNomeadas soma = SomasDe(*qrAgregado, kAgregados, mes + BudgetYear::OfWorkingYear().parameters(FormTag));
    Cabecalho(relatorio);
    const RowSet mestre = Consulta(*qrContas, QString::fromLatin1(kContas));
    QStringList calculados;
    for (int i = 1; i < 10; ++i) calculados << QString::fromLatin1(kValores[i]);
    linhas_ = ComColunas(mestre, calculados, [&](int r) {
        const QString ficha = mestre.value(r, QStringLiteral("FICHA")).toString().trimmed();
        auto s = [&](const char* nome) { return Soma(soma, nome, ficha); };
        const Decimal dotac = ValorDecimal(mestre.value(r, QStringLiteral("DOTAC")));
        const Decimal alteracoes = s("SupleAnt") + s("SupleMes");
        const Decimal dotacaoAtu = dotac + alteracoes;
        return QVariantList{QVariant::fromValue(s("SupleMes")),
                            QVariant::fromValue(alteracoes),
                            QVariant::fromValue(dotacaoAtu),
                            QVariant::fromValue(s("EmpMes")),
                            QVariant::fromValue(s("EmpAcu")),
                            QVariant::fromValue(dotacaoAtu - s("EmpAcu")),
                            QVariant::fromValue(s("PagosMes")),
                            QVariant::fromValue(s("PagosAcu")),
                            QVariant::fromValue(s("EmpAcu") - s("PagosAcu"))};
    });
    Imprime(relatorio, linhas_);
}

void TdmAnexo_XI::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Landscape;
    MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-11"),
                   QStringLiteral("DEMONSTRATIVO DA EVOLUÇÃO E EXECUÇÃO ORÇAMENTÁRIA"));
    const double w = Largura(relatorio);
    // Ten amount columns after the codes, the last ending at the margin.
    const double l = (w - 56 - 9 * 0.1) / 10;
    auto xv = [&](int i) { return 56 + i * (l + 0.1); };
    auto cabecas = [&](Band& b, double y) {
        auto rot = [&](const char* t, double x, double yy, double larg, Qt::Alignment a = Qt::AlignLeft) {
            Element e = Rotulo({}, QString::fromUtf8(t), x, yy, larg, 4, true, a);
            e.font.pointSize = 6.5;
            relatorio.add(b, e);
        };
        rot("Função", 0, y + 8, 10);
        rot("Programa", 10, y + 4, 24);
        rot("Sub-", 10, y + 8, 12);
        rot("Programa", 10, y + 12, 12);
        rot("Projeto/", 22, y + 8, 12);
        rot("Atividade", 22, y + 12, 12);
        rot("Natureza", 35, y + 8, 20);
        rot("da Despesa", 35, y + 12, 20);
        rot("O R Ç A M E N T O", xv(0), y, 4 * l, Qt::AlignHCenter);
        rot("Dotação", xv(0), y + 8, l, Qt::AlignRight);
        rot("Inicial", xv(0), y + 12, l, Qt::AlignRight);
        rot("Alterações", xv(1), y + 4, 2 * l, Qt::AlignHCenter);
        rot("No Mês", xv(1), y + 12, l, Qt::AlignRight);
        rot("Até o Mês", xv(2), y + 12, l, Qt::AlignRight);
        rot("Dotação", xv(3), y + 8, l, Qt::AlignRight);
        rot("Atualizada", xv(3), y + 12, l, Qt::AlignRight);
        rot("Despesa Empenhada", xv(4), y + 4, 2 * l, Qt::AlignHCenter);
        rot("No Mês", xv(4), y + 12, l, Qt::AlignRight);
        rot("Até o Mês", xv(5), y + 12, l, Qt::AlignRight);
        rot("Saldo de", xv(6), y + 8, l, Qt::AlignRight);
        rot("Dotação", xv(6), y + 12, l, Qt::AlignRight);
        rot("Despesa Paga", xv(7), y + 4, 2 * l, Qt::AlignHCenter);
        rot("No Mês", xv(7), y + 12, l, Qt::AlignRight);
        rot("Até o Mês", xv(8), y + 12, l, Qt::AlignRight);
        rot("Despesas", xv(9), y + 8, l, Qt::AlignRight);
        rot("à Pagar", xv(9), y + 12, l, Qt::AlignRight);
        relatorio.add(b, Linha(0, y + 16.5, w));
    };

    auto& unidade = relatorio.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
    unidade.keepTogether = true;
    Band& gh = unidade.header;
    relatorio.add(gh, Rotulo({}, QStringLiteral("Unidade Orçamentária"), 0, 0, 60, 5, true));
    relatorio.add(gh, Rotulo({}, QStringLiteral("Código"), 160, 0, 30, 5, true));
    const char* pares[][2] = {{"NOMEPODER", "PODER"}, {"NOMEORGAO", "ORGAO"}, {"NOMEUNIDADE", "CODLO"}};
    for (int i = 0; i < 3; ++i) {
        relatorio.add(gh, Campo(QString::fromLatin1(pares[i][0]), 0, 5 + 5 * i, 150));
        relatorio.add(gh, Campo(QString::fromLatin1(pares[i][1]), 160, 5 + 5 * i, 30));
    }
    cabecas(gh, 21);
    gh.height = 39;

    Band& d = relatorio.layout().detail;
    d.height = 4.5;
    auto texto = [&](const char* campo, double x, double larg) {
        Element e = Campo(QString::fromLatin1(campo), x, 0, larg);
        e.font.pointSize = 7;
        relatorio.add(d, e);
    };
    texto("FUNCAO", 0, 10);
    texto("PROGRAMA", 10, 12);
    texto("PROJATIV", 22, 12);
    texto("CATEC", 35, 20);
    auto valor = [&](const QString& campo, double x, double y) {
        Element e = Campo(campo, x, y, l, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.font.pointSize = 7;
        return e;
    };
    for (int i = 0; i < 10; ++i) relatorio.add(d, valor(QString::fromLatin1(kValores[i]), xv(i), 0));

    auto somas = [&](Band& b, const QString& prefixo, const QString& grupo, double y) {
        for (int i = 0; i < 10; ++i) {
            Element e = valor(QString::fromLatin1(kValores[i]), xv(i), y);
            e.kind = ElementKind::Sum;
            e.name = prefixo + QString::fromLatin1(kValores[i]);
            e.resetGroup = grupo;
            e.font.bold = true;
            relatorio.add(b, e);
        }
    };
    Band& gf = unidade.footer;
    relatorio.add(gf, Rotulo({}, QStringLiteral("TOTAIS"), 0, 1, 50, 5, true));
    somas(gf, QStringLiteral("Unidade"), QStringLiteral("grpUnidade"), 1);
    gf.height = 7;

    Band& s = relatorio.layout().summary;
    cabecas(s, 2);
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), 0, 20, 50, 5, true));
    somas(s, QStringLiteral("Geral"), {}, 20);
    relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 32, 80, 5));
    relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 37, 80, 5));
    const double col = w / 3;
    const int pares2[] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(pares2[i]);
        const double x = col * (i + 1) + 5;
        relatorio.add(s, Rotulo({}, QStringLiteral("__________________________________"), x, 45, col - 10, 5, false,
                                Qt::AlignHCenter));
        relatorio.add(s, Rotulo(QStringLiteral("nome") + n, {}, x, 50, col - 10, 5, true, Qt::AlignHCenter));
        relatorio.add(s, Rotulo(QStringLiteral("cargo") + n, {}, x, 55, col - 10, 5, false, Qt::AlignHCenter));
    }
    s.height = 61;
}
