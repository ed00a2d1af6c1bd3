#include "reports/uDm_Anexo_XIV.h"

#include "platform/db/Query.h"
#include "reports/BudgetYear.h"

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// A body is joined on branch and body code, so a body code used under two
// branches is listed and summed once per branch. Commitments, their
// cancellations and payments count in the year's months only as
// COMMITMENT_OF_THE_YEAR has it.
const TdmRelatorio::Agregado kAgregados[] = {
    {"EMP_NO_MES", R"sql(SELECT O.PODER||O.ORGAO ORGAO, SUM(DP.VADEM) EMP_NO_MES FROM DESDIS DD
INNER JOIN TABORGAO O ON O.ORGAO = DD.ORGAO AND O.PODER = DD.PODER
INNER JOIN DESPES DP ON DP.FICHA = DD.FICHA AND DP.DATAE BETWEEN :MesInicio AND :MesFim
AND )sql" COMMITMENT_OF_THE_YEAR("DP") R"sql( WHERE DD.CATEC LIKE '3.1%' GROUP BY O.PODER||O.ORGAO)sql"},
    {"EMP_ATE_MES", R"sql(SELECT O.PODER||O.ORGAO ORGAO, SUM(DP.VADEM) EMP_ATE_MES FROM DESDIS DD
INNER JOIN TABORGAO O ON O.ORGAO = DD.ORGAO AND O.PODER = DD.PODER
INNER JOIN DESPES DP ON DP.FICHA = DD.FICHA AND DP.DATAE BETWEEN :AnoInicio AND :MesFim
AND )sql" COMMITMENT_OF_THE_YEAR("DP") R"sql( WHERE DD.CATEC LIKE '3.1%' GROUP BY O.PODER||O.ORGAO)sql"},
    {"PAG_NO_MES", R"sql(SELECT O.PODER||O.ORGAO ORGAO, SUM(VW.VAPAG) PAG_NO_MES FROM DESDIS DD
INNER JOIN TABORGAO O ON O.ORGAO = DD.ORGAO AND O.PODER = DD.PODER
INNER JOIN VIEWVAPAG VW ON VW.FICHA = DD.FICHA AND VW.DTPAG BETWEEN :MesInicio AND :MesFim
INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP
AND )sql" COMMITMENT_OF_THE_YEAR("DP") R"sql( WHERE DD.CATEC LIKE '3.1%' GROUP BY O.PODER||O.ORGAO)sql"},
    {"PAG_ATE_MES", R"sql(SELECT O.PODER||O.ORGAO ORGAO, SUM(VW.VAPAG) PAG_ATE_MES FROM DESDIS DD
INNER JOIN TABORGAO O ON O.ORGAO = DD.ORGAO AND O.PODER = DD.PODER
INNER JOIN VIEWVAPAG VW ON VW.FICHA = DD.FICHA AND VW.DTPAG BETWEEN :AnoInicio AND :MesFim
INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP
AND )sql" COMMITMENT_OF_THE_YEAR("DP") R"sql( WHERE DD.CATEC LIKE '3.1%' GROUP BY O.PODER||O.ORGAO)sql"},
};

const char* const kOrgaos =
    "SELECT DISTINCT O.PODER||O.ORGAO ORGAO, O.NOME FROM DESDIS DD INNER JOIN TABORGAO O ON O.ORGAO = DD.ORGAO "
    "AND O.PODER = DD.PODER WHERE DD.CATEC LIKE '3.1%' ORDER BY 1";

}  // namespace

TdmAnexo_XIV::TdmAnexo_XIV(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XIV"));
    qrAgregado = new Query(nullptr, QStringLiteral("qrAgregado"), this);
    QrDesDis = new Query(nullptr, QStringLiteral("QrDesDis"), this);
    montaRelatorio();
    ConectaSessao();
}

void TdmAnexo_XIV::imprime() {
    const Parametros mes = MesExigido(QStringLiteral("mes"));
    const SomasNomeadas soma = SomasDe(*qrAgregado, kAgregados, mes + BudgetYear::OfWorkingYear().parameters(FormTag));
    Cabecalho(relatorio);
    const RowSet orgaos = Consulta(*QrDesDis, QString::fromLatin1(kOrgaos));
    linhas_ = RowSet({{QStringLiteral("ORGAO")},
                      {QStringLiteral("NOME")},
                      {QStringLiteral("EMP_NO_MES")},
                      {QStringLiteral("EMP_ATE_MES")},
                      {QStringLiteral("PAG_NO_MES")},
                      {QStringLiteral("PAG_ATE_MES")}});
    for (int r = 0; r < orgaos.rowCount(); ++r) {
        const QString orgao = orgaos.value(r, 0).toString().trimmed();
        QVariantList v{orgao, orgaos.value(r, 1)};
        for (const Agregado& a : kAgregados) v << QVariant::fromValue(Soma(soma, a.nome, orgao));
        linhas_.addRow(v);
    }
    Imprime(relatorio, linhas_);
}

void TdmAnexo_XIV::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-14"),
                                    QStringLiteral("QUADRO DEMONSTRATIVO DA DESPESA COM PESSOAL"));
    const double w = Largura(relatorio);
    const double xs[] = {0, 15, 130, 165, 200, 235};
    const double l = 33;
    Band& h = relatorio.layout().pageHeader;
    relatorio.add(h, Rotulo({}, QStringLiteral(" O R G Ã O"), 0, y + 5, 120, 5, true));
    relatorio.add(
        h, Rotulo({}, QStringLiteral("EMPENHADO / CONTABILIZADO"), xs[2], y, 2 * l + 2, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("P A G O"), xs[4], y, 2 * l + 2, 5, true, Qt::AlignHCenter));
    const char* sub[] = {"NO MÊS", "ATÉ O MÊS", "NO MÊS", "ATÉ O MÊS"};
    for (int i = 0; i < 4; ++i)
        relatorio.add(h, Rotulo({}, QString::fromUtf8(sub[i]), xs[2 + i], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    const char* valores[] = {"EMP_NO_MES", "EMP_ATE_MES", "PAG_NO_MES", "PAG_ATE_MES"};
    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("ORGAO"), xs[0], 0, 14));
    relatorio.add(d, Campo(QStringLiteral("NOME"), xs[1], 0, 110));
    for (int i = 0; i < 4; ++i) relatorio.add(d, Valor(QString::fromLatin1(valores[i]), xs[2 + i], 0, l));

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(xs[2], 0.5, w - xs[2]));
    for (int i = 0; i < 4; ++i) {
        Element e = Valor(QString::fromLatin1(valores[i]), xs[2 + i], 1.5, l);
        e.kind = ElementKind::Sum;
        e.name = QStringLiteral("Total") + QString::fromLatin1(valores[i]);
        e.blankWhenZero = false;
        e.font.bold = true;
        relatorio.add(s, e);
    }
    relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 12, 90, 5));
    relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 17, 90, 5));
    const double col = w / 3;
    const int ordem[] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(ordem[i]);
        const double x = col * (i + 1) + 5;
        relatorio.add(s, Rotulo({}, QStringLiteral("__________________________________"), x, 25, col - 10, 5, false,
                                Qt::AlignHCenter));
        relatorio.add(s, Rotulo(QStringLiteral("nome") + n, {}, x, 30, col - 10, 5, true, Qt::AlignHCenter));
        relatorio.add(s, Rotulo(QStringLiteral("cargo") + n, {}, x, 35, col - 10, 5, false, Qt::AlignHCenter));
    }
    s.height = 41;
}
