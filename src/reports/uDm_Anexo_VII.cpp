#include "reports/uDm_Anexo_VII.h"

#include "platform/db/Query.h"

#include <map>

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// Every entry of the period once, whatever kind it is (payment, receipt,
// transfer, fee or adjustment), so the ledger walks from one month's closing
// balance to the next; the payment order comes from the entry's cheque.
const char* const kContas = R"(select oc.conta, coalesce(ch.ordpg, 0) as ordpg, dc.recur, dc.banco,
bc.nome as banconome, oc.reg, oc.dtlan, oc.nome, cast(' ' as varchar(30)) as nempg,
oc.nome as fornecedor, oc.debit, oc.credi
from ordcai oc
left join cheqord ch on ch.cheqord = oc.cheqord
left join descon dc on dc.conta = oc.conta
left join bancos bc on bc.banco = dc.banco
where oc.dtlan >= :DTINI and oc.dtlan <= :DTFIM
order by 1, 6, 5)";

// A null amount counts as zero on either side.
const char* const kSaldoAnterior = R"(select conta,
cast(sum(coalesce(credi, 0) - coalesce(debit, 0)) as numeric(14,2)) as saldoanterior
from ordcai where dtlan < :DTINI group by conta)";

// The commitments and documents of every payment order of the period, read
// once and joined to the entries in memory.
const char* const kEmpenhos = R"(select vw.ordpg, dp.nempg, vw.numsub, dp.docum
from viewvapag_ordpg(:DTINI, :DTFIM) vw
inner join despes dp on dp.pkemp = vw.pkemp
order by vw.ordpg)";

const QString kFormato = QStringLiteral("#,0.00;-#,0.00");

Decimal modulo(const Decimal& d) {
    return d < Decimal() ? Decimal() - d : d;
}

}  // namespace

TdmAnexo_VII::TdmAnexo_VII(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_VII"));
    sqlContas = new Query(nullptr, QStringLiteral("sqlContas"), this);
    qrSaldoAnterior = new Query(nullptr, QStringLiteral("qrSaldoAnterior"), this);
    QRATUALIZA = new Query(nullptr, QStringLiteral("QRATUALIZA"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    const auto valor = [](const QString& campo) {
        return [campo](BandContext& ctx) { return QVariant::fromValue(modulo(ValorDecimal(ctx.value(campo)))); };
    };
    const auto sinal = [](const QString& campo) {
        return [campo](BandContext& ctx) {
            return QVariant(ValorDecimal(ctx.value(campo)) < Decimal() ? QStringLiteral("-") : QStringLiteral("+"));
        };
    };
    relatorio.onCalc(QStringLiteral("ppVariable3"), valor(QStringLiteral("SALDOANTERIOR")));
    relatorio.onCalc(QStringLiteral("ppVariable4"), sinal(QStringLiteral("SALDOANTERIOR")));
    relatorio.onCalc(QStringLiteral("ppVariable5"), valor(QStringLiteral("SALDOATUAL")));
    relatorio.onCalc(QStringLiteral("ppVariable2"), sinal(QStringLiteral("SALDOATUAL")));
    relatorio.onCalc(QStringLiteral("ppVariable6"), [](BandContext& ctx) {
        const Decimal debito = ValorDecimal(ctx.value(QStringLiteral("DEBIT")));
        return QVariant::fromValue(Decimal() < debito ? debito : ValorDecimal(ctx.value(QStringLiteral("CREDI"))));
    });
    relatorio.onCalc(QStringLiteral("ppVariable1"), [](BandContext& ctx) {
        return QVariant(Decimal() < ValorDecimal(ctx.value(QStringLiteral("DEBIT"))) ? QStringLiteral("-")
                                                                                     : QStringLiteral("+"));
    });
    // The summary's previous balance: "0,00" for an account without one.
    relatorio.onCalc(QStringLiteral("ppDBText1"), [](BandContext& ctx) {
        return QVariant::fromValue(ValorDecimal(ctx.value(QStringLiteral("SALDOANTERIOR"))));
    });
    ConectaSessao();
}

void TdmAnexo_VII::imprime() {
    const Parametros periodo = Periodo(QStringLiteral("DTINI"), QStringLiteral("DTFIM"));
    std::map<QString, QVariant> anteriores;
    const RowSet saldos = Consulta(*qrSaldoAnterior, QString::fromLatin1(kSaldoAnterior), {periodo.first()});
    for (int r = 0; r < saldos.rowCount(); ++r)
        anteriores[saldos.value(r, 0).toString().trimmed()] = saldos.value(r, 1);

    // Commitment/sub-commitment lines and document lines per payment order.
    std::map<qlonglong, std::pair<QStringList, QStringList>> ordens;
    const RowSet empenhosLidos = Consulta(*QRATUALIZA, QString::fromLatin1(kEmpenhos), periodo);
    for (int r = 0; r < empenhosLidos.rowCount(); ++r) {
        auto& [empenhos, documentos] = ordens[empenhosLidos.value(r, 0).toLongLong()];
        empenhos << empenhosLidos.value(r, 1).toString().trimmed() + u'/' + empenhosLidos.value(r, 2).toString();
        documentos << empenhosLidos.value(r, 3).toString().trimmed();
    }

    const RowSet lidas = Consulta(*sqlContas, QString::fromLatin1(kContas), periodo);
    Conta.clear();
    Saldo = Decimal();
    const int cConta = lidas.columnIndex(QStringLiteral("CONTA"));
    const int cOrdem = lidas.columnIndex(QStringLiteral("ORDPG"));
    const int cDebito = lidas.columnIndex(QStringLiteral("DEBIT"));
    const int cCredito = lidas.columnIndex(QStringLiteral("CREDI"));
    const QStringList calculados{QStringLiteral("SALDOATUAL"), QStringLiteral("SALDOANTERIOR"),
                                 QStringLiteral("EMPSUB"), QStringLiteral("DOCUM")};
    qrContas = ComColunas(lidas, calculados, [&](int r) {
        const QString conta = lidas.value(r, cConta).toString().trimmed();
        const auto anterior = anteriores.find(conta);
        const QVariant saldoAnterior = anterior == anteriores.end() ? QVariant() : anterior->second;
        if (r == 0 || conta != Conta) {
            Saldo = ValorDecimal(saldoAnterior);
            Conta = conta;
        }
        Saldo = Saldo + (ValorDecimal(lidas.value(r, cCredito)) - ValorDecimal(lidas.value(r, cDebito)));
        QString empsub, docum;
        const qlonglong ordem = lidas.value(r, cOrdem).toLongLong();
        if (ordem > 0) {
            const auto it = ordens.find(ordem);
            if (it != ordens.end()) {
                empsub = it->second.first.join(u'\r');
                docum = it->second.second.join(u'\r');
            }
        }
        return QVariantList{QVariant::fromValue(Saldo), saldoAnterior, empsub, docum};
    });
    Imprime(relatorio, qrContas);
}

void TdmAnexo_VII::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double topo =
        MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-07"), QStringLiteral("RAZÃO DE BANCO/CAIXA"));
    const double w = Largura(relatorio);
    // Number, history, document, commitment/sub, counterpart, amount, sign.
    const double xs[] = {0, 14, 74, 110, 134, 178, 200};
    Band& ph = relatorio.layout().pageHeader;
    const char* cabecalhos[] = {"Número", "Histórico", "Documento", "Emp/Sub", "Contrapartida", "Valor"};
    const double ls[] = {13, 59, 35, 23, 43, 21};
    for (int i = 0; i < 6; ++i)
        relatorio.add(ph, Rotulo({}, QString::fromUtf8(cabecalhos[i]), xs[i], topo + 1, ls[i], 5, true,
                                 i == 5 ? Qt::AlignRight : Qt::AlignLeft));
    relatorio.add(ph, Linha(0, topo + 6.5, w));
    ph.height = topo + 7;

    const auto variavel = [&](const QString& nome, double x, double y, double largura, bool numero) {
        Element e = Rotulo(nome, {}, x, y, largura, 5, false, numero ? Qt::AlignRight : Qt::AlignLeft);
        e.kind = ElementKind::Variable;
        if (numero) e.format = QStringLiteral("#,0.00");
        return e;
    };

    auto& conta = relatorio.addGroup(QStringLiteral("grpConta"), QStringLiteral("CONTA"));
    Band& ch = conta.header;
    relatorio.add(ch, Rotulo({}, QStringLiteral("Conta: "), 0, 1, 12, 5, true));
    Element e = Campo(QStringLiteral("CONTA"), 12, 1, 24);
    e.font.bold = true;
    relatorio.add(ch, e);
    relatorio.add(ch, Campo(QStringLiteral("BANCO"), 37, 1, 8));
    relatorio.add(ch, Campo(QStringLiteral("RECUR"), 46, 1, 28));
    relatorio.add(ch, Campo(QStringLiteral("BANCONOME"), 75, 1, 70));
    relatorio.add(ch, Rotulo({}, QStringLiteral("Saldo Anterior:"), 140, 1, 30, 5, true, Qt::AlignRight));
    relatorio.add(ch, variavel(QStringLiteral("ppVariable3"), xs[5] - 8, 1, ls[5] + 8, true));
    relatorio.add(ch, variavel(QStringLiteral("ppVariable4"), xs[6], 1, 4, false));
    ch.height = 7;

    Band& cf = conta.footer;
    relatorio.add(cf, Linha(0, 0.5, w));
    relatorio.add(cf, Rotulo({}, QStringLiteral("Resumo:"), 0, 1, 20, 5, true));
    relatorio.add(cf, Rotulo({}, QStringLiteral("Saldo Anterior ="), 20, 1, 25, 5, false, Qt::AlignRight));
    relatorio.add(cf, variavel(QStringLiteral("ppDBText1"), 45, 1, 22, true));
    relatorio.add(cf, Rotulo({}, QStringLiteral("Débitos ="), 68, 1, 18, 5, false, Qt::AlignRight));
    Element debitos = Campo(QStringLiteral("DEBIT"), 86, 1, 24, kFormato, Qt::AlignRight);
    debitos.kind = ElementKind::Sum;
    debitos.name = QStringLiteral("SomaDebitos");
    relatorio.add(cf, debitos);
    relatorio.add(cf, Rotulo({}, QStringLiteral("Créditos = "), 111, 1, 18, 5, false, Qt::AlignRight));
    Element creditos = Campo(QStringLiteral("CREDI"), 129, 1, 24, kFormato, Qt::AlignRight);
    creditos.kind = ElementKind::Sum;
    creditos.name = QStringLiteral("SomaCreditos");
    relatorio.add(cf, creditos);
    relatorio.add(cf, Rotulo({}, QStringLiteral("Saldo Atual ="), 154, 1, 22, 5, false, Qt::AlignRight));
    Element atual = Campo(QStringLiteral("SALDOATUAL"), 176, 1, 26, kFormato, Qt::AlignRight);
    atual.name = QStringLiteral("ResumoSaldoAtual");
    relatorio.add(cf, atual);
    cf.height = 9;

    auto& dia = relatorio.addGroup(QStringLiteral("grpDia"), QStringLiteral("DTLAN"));
    Band& dh = dia.header;
    Element data = Campo(QStringLiteral("DTLAN"), 0, 0.5, 30, QStringLiteral("dd/mm/yyyy"));
    data.font.bold = true;
    relatorio.add(dh, data);
    dh.height = 5.5;
    Band& df = dia.footer;
    relatorio.add(df, Rotulo({}, QStringLiteral("Saldo Atual:"), 140, 0.5, 30, 5, true, Qt::AlignRight));
    relatorio.add(df, variavel(QStringLiteral("ppVariable5"), xs[5] - 8, 0.5, ls[5] + 8, true));
    relatorio.add(df, variavel(QStringLiteral("ppVariable2"), xs[6], 0.5, 4, false));
    df.height = 6;

    Band& d = relatorio.layout().detail;
    d.height = 4.5;
    // The entry, its history, its whole lists of documents and commitments
    // and its counterpart stretch: a text longer than its column goes on to
    // a further line, whole words, instead of running into its neighbour or
    // stopping mid-word.
    for (const auto& [campo, i] : {std::pair{"REG", 0}, std::pair{"NOME", 1}, std::pair{"DOCUM", 2},
                                   std::pair{"EMPSUB", 3}, std::pair{"FORNECEDOR", 4}}) {
        Element memo = Campo(QString::fromLatin1(campo), xs[i], 0, ls[i]);
        memo.kind = ElementKind::Memo;
        memo.stretch = true;
        memo.height = 4.5;
        relatorio.add(d, memo);
    }
    // The amount and its sign level with the first line of the texts.
    for (Element valor : {variavel(QStringLiteral("ppVariable6"), xs[5], 0, ls[5], true),
                          variavel(QStringLiteral("ppVariable1"), xs[6], 0, 4, false)}) {
        valor.alignment = (valor.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        relatorio.add(d, valor);
    }

    Band& s = relatorio.layout().summary;
    MontaAssinaturas(relatorio, s, 20, {2, 3, 1});
}
