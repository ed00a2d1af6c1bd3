#include "reports/uDm_Anexo_XVII.h"

#include "platform/db/Query.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// Sums per account code and entity over all the entries, whatever title
// each carries, so a pair prints once with all its amounts.
const char* const kAnterior =
    "SELECT BALCO, COALESCE(EMPRESA, 0) AS EMPRESA, CAST(SUM(DEBIT) AS NUMERIC(14,2)) AS DEBITO, "
    "CAST(SUM(CREDI) AS NUMERIC(14,2)) AS CREDITO FROM CONDIA WHERE DATAE < :INICIO "
    "GROUP BY BALCO, COALESCE(EMPRESA, 0)";
const char* const kMovimento =
    "select balco, coalesce(empresa, 0) as empresa, cast(sum(credi)as numeric(14,2)) as inscricao, "
    "cast(sum(debit)as numeric(14,2)) as baixa from condia where  datae between :inicio and :fim "
    "group by balco, coalesce(empresa, 0)";
// One line per account and entity, titled by the pair's latest entry (on a
// tie, the greatest title).
const char* const kContas =
    "select c.balco, c.empresa, (select first 1 t.titco from condia t where t.balco = c.balco and "
    "coalesce(t.empresa, 0) = c.empresa order by t.datae desc, t.titco desc) as titco "
    "from (select distinct balco, coalesce(empresa, 0) as empresa from condia where (balco like '313%' or balco "
    "like '321%' or balco like '322%' or balco like '323%' or balco like '324%')) c order by 1, 2";

}  // namespace

TdmAnexo_XVII::TdmAnexo_XVII(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XVII"));
    qrAnt = new Query(nullptr, QStringLiteral("qrAnt"), this);
    qrMov = new Query(nullptr, QStringLiteral("qrMov"), this);
    qrAnalitico = new Query(nullptr, QStringLiteral("qrAnalitico"), this);
    montaRelatorio();
    ConectaSessao();
}

void TdmAnexo_XVII::imprime() {
    const Parametros periodo = Periodo(QStringLiteral("inicio"), QStringLiteral("fim"));
    Cabecalho(relatorio);
    const bool comBaixa = radioProcessarIndex != 0;
    const Somas anterior =
        SomasPorChave(*qrAnt, QString::fromLatin1(kAnterior), {{QStringLiteral("INICIO"), periodo.first().second}}, 2);
    const Somas movimento = SomasPorChave(*qrMov, QString::fromLatin1(kMovimento), periodo, 2);
    const RowSet contas = Consulta(*qrAnalitico, QString::fromLatin1(kContas));
    linhas_ = RowSet({{QStringLiteral("balco")},
                      {QStringLiteral("titco")},
                      {QStringLiteral("empresa")},
                      {QStringLiteral("Anterior")},
                      {QStringLiteral("Inscricao")},
                      {QStringLiteral("Baixa")},
                      {QStringLiteral("Atual")}});
    for (int r = 0; r < contas.rowCount(); ++r) {
        const QString balco = contas.value(r, 0).toString().trimmed();
        const QString chave = balco + u'|' + contas.value(r, 1).toString().trimmed();
        const Decimal debito = Soma(anterior, chave, 0), credito = Soma(anterior, chave, 1);
        const Decimal ant = comBaixa ? credito - debito : credito;
        const Decimal insc = Soma(movimento, chave, 0), baixa = Soma(movimento, chave, 1);
        const Decimal atual = comBaixa ? ant + insc - baixa : ant + insc;
        linhas_.addRow({balco, contas.value(r, 2), contas.value(r, 1), QVariant::fromValue(ant),
                        QVariant::fromValue(insc), QVariant::fromValue(baixa), QVariant::fromValue(atual)});
    }
    relatorio.setData(&linhas_);
    AplicaLayout(relatorio);
    // The write-offs are fetched either way, but shown only when asked for.
    for (const char* nome : {"ppDBText2", "ppDBCalc4"})
        if (Element* e = relatorio.findElement(QString::fromLatin1(nome))) e->visible = comBaixa;
    DefineTexto(relatorio, QStringLiteral("ppVariable1"),
                linhas_.isEmpty() ? QStringLiteral("Sem Movimento no Período") : QString());
    relatorio.print();
}

void TdmAnexo_XVII::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-17"),
                                    QStringLiteral("RELAÇÃO ANALÍTICA DE RECEITA EXTRA-ORÇAMENTÁRIA"));
    const double w = Largura(relatorio);
    Band& h = relatorio.layout().pageHeader;
    relatorio.add(h, Rotulo({}, QStringLiteral("Especificação"), 0, y, 95, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("Código"), 0, y + 5, 18, 5, true));
    relatorio.add(h, Rotulo({}, QStringLiteral("Nome da Conta"), 19, y + 5, 76, 5, true));
    const double xs[] = {96, 123, 150, 177};
    const double l = 26;
    relatorio.add(h, Rotulo({}, QStringLiteral("Mês Anterior"), xs[0], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Variação"), xs[1], y, 2 * l + 1, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("Inscrição"), xs[1], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Baixa"), xs[2], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Mês Atual"), xs[3], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("balco"), 0, 0, 18));
    relatorio.add(d, Campo(QStringLiteral("titco"), 19, 0, 76));
    const char* valores[] = {"Anterior", "Inscricao", "Baixa", "Atual"};
    for (int c = 0; c < 4; ++c) {
        Element v = Valor(QString::fromLatin1(valores[c]), xs[c], 0, l);
        if (c == 2) v.name = QStringLiteral("ppDBText2");
        relatorio.add(d, v);
    }

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAIS"), 19, 1.5, 60, 5, true));
    const char* somas[] = {"TotalAnterior", "TotalInscricao", "ppDBCalc4", "TotalAtual"};
    for (int c = 0; c < 4; ++c) {
        Element soma = Valor(QString::fromLatin1(valores[c]), xs[c], 1.5, l);
        soma.kind = ElementKind::Sum;
        soma.name = QString::fromLatin1(somas[c]);
        soma.blankWhenZero = false;
        soma.font.bold = true;
        relatorio.add(s, soma);
    }
    relatorio.add(s, Rotulo(QStringLiteral("ppVariable1"), {}, 0, 9, w, 5, true, Qt::AlignHCenter));
    relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 18, 90, 5));
    relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 23, 90, 5));
    MontaAssinaturas(relatorio, s, 35, {2, 1});
}
