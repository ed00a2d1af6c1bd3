#include "reports/uDm_Anexo_IV.h"

#include "platform/db/Query.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// The amounts are summed per account code over all its entries, whatever
// title each entry carries, so an account prints once with all of them.
const char* const kAnterior =
    "select condia.balco, cast(sum(credi) as Numeric(14,2)) as Credito, cast(sum(debit) as Numeric(14,2)) as Debito "
    "from condia where condia.datae < :Inicio group by condia.balco";
const char* const kMovimento =
    "select condia.balco, sum(cast(credi as Numeric(14,2))) as Inscricao, sum(cast(debit as Numeric(14,2))) as Baixa "
    "from condia where  condia.datae >= :Inicio and condia.datae <= :Fim group by condia.balco";
// One line per account, titled by its latest entry (on a tie, the greatest title).
const char* const kContas =
    "select c.balco, (select first 1 t.titco from condia t where t.balco = c.balco "
    "order by t.datae desc, t.titco desc) as titco "
    "from (select distinct condia.balco from condia inner join desdis on desdis.balco=condia.balco and "
    "desdis.extra='S') c order by 1";

}  // namespace

TdmAnexo_IV::TdmAnexo_IV(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_IV"));
    qrAnt = new Query(nullptr, QStringLiteral("qrAnt"), this);
    qrMov = new Query(nullptr, QStringLiteral("qrMov"), this);
    qrAnalitico = new Query(nullptr, QStringLiteral("qrAnalitico"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    ConectaSessao();
}

void TdmAnexo_IV::imprime() {
    const Parametros periodo = Periodo(QStringLiteral("Inicio"), QStringLiteral("Fim"));
    const Somas anterior = SomasPorChave(*qrAnt, QString::fromLatin1(kAnterior), {periodo.first()});
    const Somas movimento = SomasPorChave(*qrMov, QString::fromLatin1(kMovimento), periodo);
    const RowSet contas = Consulta(*qrAnalitico, QString::fromLatin1(kContas));
    linhas_ = RowSet({{QStringLiteral("balco")},
                      {QStringLiteral("titco")},
                      {QStringLiteral("AntCre")},
                      {QStringLiteral("AntDeb")},
                      {QStringLiteral("Inscricao")},
                      {QStringLiteral("Baixa")},
                      {QStringLiteral("AtuCred")},
                      {QStringLiteral("AtuDev")}});
    for (int r = 0; r < contas.rowCount(); ++r) {
        const QString balco = contas.value(r, 0).toString().trimmed();
        const Decimal antCre = Soma(anterior, balco, 0), antDeb = Soma(anterior, balco, 1);
        const Decimal insc = Soma(movimento, balco, 0), baixa = Soma(movimento, balco, 1);
        const Decimal f = antCre - antDeb + insc - baixa;
        const bool credor = f < Decimal();
        linhas_.addRow({balco, contas.value(r, 1), QVariant::fromValue(antCre), QVariant::fromValue(antDeb),
                        QVariant::fromValue(insc), QVariant::fromValue(baixa),
                        credor ? QVariant::fromValue(Decimal() - f) : QVariant(),
                        credor ? QVariant() : QVariant::fromValue(f)});
    }
    Imprime(relatorio, linhas_);
}

void TdmAnexo_IV::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    const double y =
        MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-04"), QStringLiteral("BALANCETE EXTRA ORÇAMENTARIO"));
    const double w = Largura(relatorio);
    Band& h = relatorio.layout().pageHeader;
    const double xs[] = {0, 104, 133, 162, 191, 220, 249};
    const double l = 28;
    relatorio.add(h, Rotulo({}, QStringLiteral("Descrição"), 0, y + 5, 100, 5, true));
    const char* grupos[] = {"Saldo Anterior", "Movimento do Período", "Saldo Atual"};
    for (int g = 0; g < 3; ++g)
        relatorio.add(h,
                      Rotulo({}, QString::fromUtf8(grupos[g]), xs[1 + 2 * g], y, 2 * l + 1, 5, true, Qt::AlignHCenter));
    const char* colunas[][2] = {{"Devedor", "Ativo Realizado"}, {"Credor", "Passivo Financ."},
                                {"Débito", "Receita"},          {"Crédito", "Despesa"},
                                {"Devedor", "Ativo Realizado"}, {"Credor", "Passivo Financ."}};
    for (int c = 0; c < 6; ++c) {
        relatorio.add(h, Rotulo({}, QString::fromUtf8(colunas[c][0]), xs[c + 1], y + 5, l, 5, true, Qt::AlignRight));
        relatorio.add(h, Rotulo({}, QString::fromUtf8(colunas[c][1]), xs[c + 1], y + 10, l, 5, false, Qt::AlignRight));
    }
    relatorio.add(h, Linha(0, y + 16, w));
    h.height = y + 17;

    // Under the balances' headings: debits and what remains on the debit side
    // under "Devedor", credits and what remains on the credit side under
    // "Credor", so a liability reads on the credit side before and after the
    // period.
    const char* valores[] = {"AntDeb", "AntCre", "Inscricao", "Baixa", "AtuCred", "AtuDev"};
    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("titco"), 0, 0, 100));
    for (int c = 0; c < 6; ++c) relatorio.add(d, Valor(QString::fromLatin1(valores[c]), xs[c + 1], 0, l));

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("Total Geral"), 0, 1.5, 100, 5, true));
    for (int c = 0; c < 6; ++c) {
        Element soma = Valor(QString::fromLatin1(valores[c]), xs[c + 1], 1.5, l);
        soma.kind = ElementKind::Sum;
        soma.name = QStringLiteral("Total") + QString::fromLatin1(valores[c]);
        soma.blankWhenZero = false;
        soma.font.bold = true;
        relatorio.add(s, soma);
    }
    MontaAssinaturas(relatorio, s, 25, {2, 3, 1});
    Band& f = relatorio.layout().pageFooter;
    f.height = 5;
    relatorio.add(f, Rotulo(QStringLiteral("lblRodape"), QStringLiteral("MAROVIA"), 0, 0, w, 5));
}
