#include "reports/uDm_FunPrev.h"

using marovia::report::Band;
using marovia::report::BandContext;

void TdmFundoPrevidencia::MontaTopo(marovia::report::Report& relatorio, const QString& titulo,
                                    const QString& classificacao, double larguraCodigo, double xEspecificacao) {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double topo = MontaCabecalho(relatorio, {}, titulo);
    DefineTexto(relatorio, QStringLiteral("Nome"), QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL"));
    const double w = Largura(relatorio);
    const double l = kLarguraSaldo;
    Band& ph = relatorio.layout().pageHeader;
    const double y = topo + 1;
    relatorio.add(ph, Rotulo({}, classificacao, 0, y, 100, 5, true, Qt::AlignHCenter));
    relatorio.add(ph, Rotulo({}, QStringLiteral("Código"), 0, y + 5, larguraCodigo, 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("Especificação"), xEspecificacao, y + 5, 80, 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("No Mês"), kSaldosX[0], y, 2 * l + 1, 5, true, Qt::AlignHCenter));
    relatorio.add(ph, Rotulo({}, QStringLiteral("Até o Mês"), kSaldosX[2], y, 2 * l + 1, 5, true, Qt::AlignHCenter));
    for (int i = 0; i < 4; ++i)
        relatorio.add(ph, Rotulo({}, i % 2 ? QStringLiteral("Saldo Credor") : QStringLiteral("Saldo Devedor"),
                                 kSaldosX[i], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(ph, Linha(0, y + 10.5, w));
    ph.height = y + 11;
}

void TdmFundoPrevidencia::LinhaSoNaSoma(marovia::report::Report& relatorio, const QString& banda, const QString& linha,
                                        const QString& campo, const QString& soma) {
    relatorio.onBeforePrint(banda, [linha, campo, soma](BandContext& ctx) {
        ctx.element(linha).visible = ctx.value(campo).toString() == soma;
    });
}
