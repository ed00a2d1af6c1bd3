#include "reports/uDm_Extrato.h"

#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/ui/MessageService.h"

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

const QString Tdm_Extrato::kComCaixa = QStringLiteral(" INNER JOIN DESCON C ON A.CONTA = C.CONTA ");
const QString Tdm_Extrato::kSemCaixa =
    QStringLiteral(" INNER JOIN DESCON C ON A.CONTA = C.CONTA WHERE C.BALCO NOT LIKE '3111%' ");

namespace {

// Every value the form typed or chose goes in bound; the join is one of two
// fixed texts.
const char* const kMovimento =
    "SELECT A.*, C.AGENCIA  FROM EXTRATO(:CONTA, :BANCO, :DTINI, :DTFIM, 'A', :ORDEM, :FILTRA) A ";

}  // namespace

Tdm_Extrato::Tdm_Extrato(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dm_Extrato"));
    sqlMovimento = new Query(nullptr, QStringLiteral("sqlMovimento"), this);
    // The account and the bank go to the statement procedure's arguments, as
    // wide as their columns: a longer text names no account, so it finds no
    // movement instead of being refused by the server.
    sqlMovimento->setOverlongText(Query::OverlongText::NoRows);
    montaRelatorio();
    RELATORIO.onStart([this] { RELATORIOBeforePrint(); });
    ConectaSessao();
}

void Tdm_Extrato::IMPRIMIR() {
    if (F != kComCaixa && F != kSemCaixa) throw marovia::Error(QStringLiteral("Filtro de contas inválido."));
    const QDate inicio = LeData(datainicial);
    const QDate fim = LeData(datafinal);
    const RowSet lidas =
        Consulta(*sqlMovimento, QString::fromLatin1(kMovimento) + F,
                 {{QStringLiteral("CONTA"), CONTA},
                  {QStringLiteral("BANCO"), BANCO},
                  {QStringLiteral("DTINI"), inicio},
                  {QStringLiteral("DTFIM"), fim},
                  {QStringLiteral("ORDEM"),
                   chordem.left(1).toUpper() == QLatin1String("V") ? QStringLiteral("V") : QStringLiteral("C")},
                  {QStringLiteral("FILTRA"), FILTRA == QLatin1String("D") ? QStringLiteral("D") : QString()}});
    // The order column shows whichever order the movement carries.
    movimento_ = ComColunas(lidas, {QStringLiteral("DOCUMENTO")}, [&](int r) {
        QString documento;
        if (!lidas.value(r, QStringLiteral("ORDCRE")).isNull())
            documento =
                marovia::format::formatNumber(lidas.value(r, QStringLiteral("ORDCRE")), QStringLiteral("OC 00000"));
        else if (!lidas.value(r, QStringLiteral("ORDPG")).isNull())
            documento =
                marovia::format::formatNumber(lidas.value(r, QStringLiteral("ORDPG")), QStringLiteral("OP 00000"));
        else if (!lidas.value(r, QStringLiteral("NTRANSF")).isNull())
            documento =
                marovia::format::formatNumber(lidas.value(r, QStringLiteral("NTRANSF")), QStringLiteral("TR 00000"));
        return QVariantList{documento};
    });
    if (movimento_.isEmpty()) {
        marovia::ui::showMessage(QStringLiteral("Não existe movimentação no periodo especificado!"));
        return;
    }
    RELATORIO.group(QStringLiteral("ppGroup2")).newPage = chpage;
    RELATORIO.setData(&movimento_);
    RELATORIO.print();
}

void Tdm_Extrato::RELATORIOBeforePrint() {
    AbreCliente();
    DefineTexto(RELATORIO, QStringLiteral("Nome"), Cliente(QStringLiteral("clnt1")));
    DefineTexto(RELATORIO, QStringLiteral("TITPERIODO"),
                QStringLiteral("Periodo de ") + datainicial + QStringLiteral(" ate ") + datafinal);
}

void Tdm_Extrato::montaRelatorio() {
    auto& page = RELATORIO.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    const double y = MontaCabecalho(RELATORIO, QString(), QStringLiteral("EXTRATO DE CONTAS CORRENTES"));
    // The statement's header has no annex label; its title and period have
    // names of their own.
    Band& h = RELATORIO.layout().pageHeader;
    auto& elementos = h.elements;
    elementos.erase(std::remove_if(elementos.begin(), elementos.end(),
                                   [](const Element& e) { return e.name == QLatin1String("Anexo"); }),
                    elementos.end());
    RELATORIO.element(QStringLiteral("Titulo")).name = QStringLiteral("tit");
    RELATORIO.element(QStringLiteral("MesRef")).name = QStringLiteral("TITPERIODO");
    h.height = y;
    const double w = Largura(RELATORIO);

    // Columns: entry, date, order, cheque, history, debit, credit, balance.
    const double x[] = {0, 14, 34, 56, 72, 170, 205, 240};
    const double l[] = {13, 19, 21, 15, 96, 34, 34, w - 240};
    const char* const rotulos[] = {"NLanc", "Dtlan", "Ordem", "Cheque", "Histórico", "Debito", "Crédito", "Saldo"};

    auto& conta = RELATORIO.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("CONTA"));
    Band& gh = conta.header;
    RELATORIO.add(gh, Rotulo({}, QStringLiteral("Conta:"), 0, 1, 14, 5, true));
    RELATORIO.add(gh, Campo(QStringLiteral("CONTA"), 14, 1, 30));
    RELATORIO.add(gh, Rotulo({}, QStringLiteral("-"), 44, 1, 3, 5));
    RELATORIO.add(gh, Campo(QStringLiteral("TITCO"), 47, 1, 90));
    RELATORIO.add(gh, Rotulo({}, QStringLiteral("Banco:"), 0, 6, 14, 5, true));
    RELATORIO.add(gh, Campo(QStringLiteral("BANCO"), 14, 6, 12));
    RELATORIO.add(gh, Campo(QStringLiteral("BANCONOME"), 27, 6, 90));
    RELATORIO.add(gh, Rotulo({}, QStringLiteral("Agência:"), 120, 6, 18, 5, true));
    RELATORIO.add(gh, Campo(QStringLiteral("AGENCIA"), 138, 6, 25));
    RELATORIO.add(gh, Rotulo({}, QStringLiteral("Saldo Anterior . . . "), 170, 6, 40, 5, true));
    RELATORIO.add(gh, Campo(QStringLiteral("SALDOA"), 240, 6, l[7], QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));
    for (int i = 0; i < 8; ++i)
        RELATORIO.add(gh, Rotulo({}, QString::fromUtf8(rotulos[i]), x[i], 12, l[i], 5, true,
                                 i >= 5 ? Qt::AlignRight : Qt::AlignLeft));
    RELATORIO.add(gh, Linha(0, 17.5, w));
    gh.height = 18;

    Band& d = RELATORIO.layout().detail;
    d.height = 5;
    RELATORIO.add(d, Campo(QStringLiteral("NLANC"), x[0], 0, l[0], QStringLiteral("00000")));
    RELATORIO.add(d, Campo(QStringLiteral("DATA"), x[1], 0, l[1]));
    RELATORIO.add(d, Campo(QStringLiteral("DOCUMENTO"), x[2], 0, l[2]));
    RELATORIO.add(d, Campo(QStringLiteral("CHEQN"), x[3], 0, l[3]));
    RELATORIO.add(d, Campo(QStringLiteral("HISTO"), x[4], 0, l[4]));
    const char* const valores[] = {"DEBIT", "CREDIT", "SALDO"};
    for (int i = 0; i < 3; ++i)
        RELATORIO.add(d, Campo(QString::fromLatin1(valores[i]), x[i + 5], 0, l[i + 5], QStringLiteral("#,0.00;-#,0.00"),
                               Qt::AlignRight));

    auto soma = [&](const QString& nome, const QString& campo, double xs, double ys, double largura,
                    const QString& grupo) {
        Element e = Campo(campo, xs, ys, largura, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.kind = ElementKind::Sum;
        e.name = nome;
        e.resetGroup = grupo;
        e.font.bold = true;
        return e;
    };
    Band& gf = conta.footer;
    RELATORIO.add(gf, Linha(x[5], 0.5, w - x[5]));
    RELATORIO.add(gf, Rotulo({}, QStringLiteral("Total . . "), x[4], 1, l[4], 5, true, Qt::AlignRight));
    RELATORIO.add(
        gf, soma(QStringLiteral("TotalDebito"), QStringLiteral("DEBIT"), x[5], 1, l[5], QStringLiteral("ppGroup2")));
    RELATORIO.add(
        gf, soma(QStringLiteral("TotalCredito"), QStringLiteral("CREDIT"), x[6], 1, l[6], QStringLiteral("ppGroup2")));
    RELATORIO.add(gf, Rotulo({}, QStringLiteral("Saldo Atual . . . "), x[4], 6, l[4], 5, true, Qt::AlignRight));
    Element atual = Campo(QStringLiteral("SALDO"), x[7], 6, l[7], QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
    atual.name = QStringLiteral("SaldoAtual");
    atual.font.bold = true;
    RELATORIO.add(gf, atual);
    gf.height = 13;

    Band& s = RELATORIO.layout().summary;
    RELATORIO.add(s, Linha(0, 0.5, w));
    RELATORIO.add(s, Rotulo({}, QStringLiteral("Total Geral . . "), x[4], 1.5, l[4], 5, true, Qt::AlignRight));
    RELATORIO.add(s, soma(QStringLiteral("GeralDebito"), QStringLiteral("DEBIT"), x[5], 1.5, l[5], {}));
    RELATORIO.add(s, soma(QStringLiteral("GeralCredito"), QStringLiteral("CREDIT"), x[6], 1.5, l[6], {}));
    s.height = 8;
}
