#include "reports/uDm_Anexo_XIII.h"

#include "platform/db/Query.h"

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;

namespace {

const char* const kEmpenhos = R"(select v.dtpag, v.vapag, o.produ, f.nome, v.ordpg,
(select first 1(conta) from cheqord where cheqord.ordpg=v.ordpg) conta,
(select first 1(cheqn) from cheqord where cheqord.ordpg=v.ordpg) cheqn
from viewvapag_ordpg(:ini, :fim) v
inner join ordpag o on o.ordpg = v.ordpg
inner join desfor f on f.codif = o.codif
order by 1,5,6)";

}  // namespace

TdmAnexo_XIII::TdmAnexo_XIII(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XIII"));
    cdsEmpenhos = new Query(nullptr, QStringLiteral("cdsEmpenhos"), this);
    montaRelatorio();
    ConectaSessao();
}

void TdmAnexo_XIII::imprime() {
    const Parametros periodo = Periodo(QStringLiteral("ini"), QStringLiteral("fim"));
    Cabecalho(relatorio);
    linhas_ = Consulta(*cdsEmpenhos, QString::fromLatin1(kEmpenhos), periodo);
    Imprime(relatorio, linhas_);
}

void TdmAnexo_XIII::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Landscape;
    const double topo = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-13"),
                                       QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"));
    const double w = Largura(relatorio);
    Band& ph = relatorio.layout().pageHeader;
    const double y = topo + 1;
    const double xs[] = {0, 20, 50, 160, 236};
    const double ls[] = {19, 29, 109, 75, 30};
    relatorio.add(ph, Rotulo({}, QStringLiteral("DIA"), xs[0], y + 2, ls[0], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("No. Processo/ Ordem Pg"), xs[1], y, ls[1], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("Conta / Cheque"), xs[1], y + 5, ls[1], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("O B J E T O"), xs[2], y + 2, ls[2], 5, true, Qt::AlignHCenter));
    relatorio.add(ph, Rotulo({}, QStringLiteral("CREDOR"), xs[3], y + 2, ls[3], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("VALOR (R$)"), xs[4], y + 2, ls[4], 5, true, Qt::AlignRight));
    relatorio.add(ph, Linha(0, y + 10.5, w));
    ph.height = y + 11;

    Band& d = relatorio.layout().detail;
    d.height = 10;
    // Each line's texts at the top of their place, so the object's first
    // line stands level with its own payment, not between two.
    const auto noTopo = [&](Element e) {
        e.alignment = (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        relatorio.add(d, e);
    };
    noTopo(Campo(QStringLiteral("DTPAG"), xs[0], 0, ls[0]));
    noTopo(Campo(QStringLiteral("ORDPG"), xs[1], 0, ls[1]));
    Element objeto = Campo(QStringLiteral("PRODU"), xs[2], 0, ls[2]);
    objeto.kind = ElementKind::Memo;
    objeto.stretch = true;
    relatorio.add(d, objeto);
    noTopo(Campo(QStringLiteral("NOME"), xs[3], 0, ls[3]));
    noTopo(Campo(QStringLiteral("VAPAG"), xs[4], 0, ls[4], QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));
    noTopo(Campo(QStringLiteral("CONTA"), xs[1], 5, 17));
    noTopo(Campo(QStringLiteral("CHEQN"), xs[1] + 18, 5, 11));

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), xs[3], 1.5, 50, 5, true));
    Element total =
        Campo(QStringLiteral("VAPAG"), xs[4] - 10, 1.5, ls[4] + 10, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
    total.kind = ElementKind::Sum;
    total.name = QStringLiteral("TotalVAPAG");
    total.font.bold = true;
    relatorio.add(s, total);
    relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 12, 80, 5));
    relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 17, 80, 5));
    MontaAssinaturas(relatorio, s, 25, {0, 2, 1});
    s.height = 41;
}
