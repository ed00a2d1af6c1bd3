#include "reports/uDm_Anexo_XII.h"

#include "platform/db/Query.h"

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;

namespace {

const char* const kEmpenhos = R"(SELECT EXTRACT(DAY FROM VW.DTPAG) DIA, VW.NEMPG, DP.DATAE, DD.CATEC, DD.PROJATIV,
DP.VENCI, VW.DTPAG, VW.CODIF, DF.NOME, VW.VAPAG, DP.SUBEM, DP.PROC,
(SELECT FIRST 1 CONTA FROM CHEQORD WHERE CHEQORD.ORDPG=VW.ORDPG) AS CONTA
FROM VIEWVAPAG_ORDPG(:ini, :fim) VW
INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP
INNER JOIN DESDIS DD ON DD.FICHA = VW.FICHA
INNER JOIN DESFOR DF ON DF.CODIF = VW.CODIF
ORDER BY 1,2)";

}  // namespace

TdmAnexo_XII::TdmAnexo_XII(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XII"));
    cdsEmpenhos = new Query(nullptr, QStringLiteral("cdsEmpenhos"), this);
    montaRelatorio();
    ConectaSessao();
}

void TdmAnexo_XII::imprime() {
    const Parametros periodo = Periodo(QStringLiteral("ini"), QStringLiteral("fim"));
    Cabecalho(relatorio);
    linhas_ = Consulta(*cdsEmpenhos, QString::fromLatin1(kEmpenhos), periodo);
    relatorio.setData(&linhas_);
    AplicaLayout(relatorio);
    if (!Layout) relatorio.print();
}

void TdmAnexo_XII::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Landscape;
    const double topo = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-12"),
                                       QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"));
    const double w = Largura(relatorio);
    Band& ph = relatorio.layout().pageHeader;
    const double y = topo + 1;
    // Day, process, commitment number, date, element, action, source,
    // liquidation, payment, creditor, amount.
    const double xs[] = {0, 9, 29, 47, 65, 90, 108, 132, 150, 168, 236};
    const double ls[] = {8, 19, 17, 17, 24, 17, 23, 17, 17, 67, 30};
    relatorio.add(ph, Rotulo({}, QStringLiteral("DIA"), xs[0], y + 2, ls[0], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("PROCESSO"), xs[1], y + 2, ls[1], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("E M P E N H O"), xs[2], y, xs[6] - xs[2], 5, true, Qt::AlignHCenter));
    const char* sub[] = {"No.", "Data", "Elem.Desp.", "Proj./Ativ."};
    for (int i = 0; i < 4; ++i)
        relatorio.add(ph, Rotulo({}, QString::fromLatin1(sub[i]), xs[2 + i], y + 5, ls[2 + i], 5, true));
    const char* duplas[][2] = {{"Fonte dos", "Recursos"}, {"Data", "Liquidação"}, {"Data", "Pagamento"}};
    for (int i = 0; i < 3; ++i) {
        relatorio.add(ph, Rotulo({}, QString::fromUtf8(duplas[i][0]), xs[6 + i], y, ls[6 + i], 5, true));
        relatorio.add(ph, Rotulo({}, QString::fromUtf8(duplas[i][1]), xs[6 + i], y + 5, ls[6 + i], 5, true));
    }
    relatorio.add(ph, Rotulo({}, QStringLiteral("CREDOR"), xs[9], y + 2, ls[9], 5, true));
    relatorio.add(ph, Rotulo({}, QStringLiteral("VALOR (R$)"), xs[10], y + 2, ls[10], 5, true, Qt::AlignRight));
    relatorio.add(ph, Linha(0, y + 10.5, w));
    ph.height = y + 11;

    Band& d = relatorio.layout().detail;
    d.height = 5;
    const char* campos[] = {"DIA", "PROC", "NEMPG", "DATAE", "CATEC", "PROJATIV", "CONTA", "VENCI", "DTPAG", "NOME"};
    for (int i = 0; i < 10; ++i) {
        const QString c = QString::fromLatin1(campos[i]);
        relatorio.add(d, Campo(c, xs[i], 0, ls[i], i == 0 ? QStringLiteral("00") : QString()));
    }
    relatorio.add(d,
                  Campo(QStringLiteral("VAPAG"), xs[10], 0, ls[10], QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), xs[9], 1.5, 50, 5, true));
    Element total =
        Campo(QStringLiteral("VAPAG"), xs[10] - 10, 1.5, ls[10] + 10, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
    total.kind = ElementKind::Sum;
    total.name = QStringLiteral("TotalVAPAG");
    total.font.bold = true;
    relatorio.add(s, total);
    relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 12, 80, 5));
    relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 17, 80, 5));
    MontaAssinaturas(relatorio, s, 25, {0, 2, 1});
    s.height = 41;
}
