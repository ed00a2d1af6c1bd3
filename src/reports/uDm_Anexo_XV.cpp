#include "reports/uDm_Anexo_XV.h"

#include "app/BaseDados.h"
#include "controls/EExtenso.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::Report;

namespace {

// Each side summed with a null as zero, so an account whose debits (or
// credits) are all null keeps its balance. An account whose bank is missing
// from BANCOS is still listed, under its bank code, so the detail adds up to
// the term's total.
const char* const kAnalitico =
    "select dc.banco, bc.sigla, oc.conta, dc.recur, "
    "(coalesce(sum(oc.credi), 0) - coalesce(sum(oc.debit), 0)) Total "
    "from ordcai oc inner join descon dc on oc.conta = dc.conta "
    "left join bancos bc on bc.banco = dc.banco "
    "where oc.dtlan <= :Fim ";
const char* const kAnaliticoGrupo = "group by dc.banco, bc.sigla, oc.conta, dc.recur order by 1, 3";

const char* const kTotal =
    "select (coalesce(sum(oc.credi), 0) - coalesce(sum(oc.debit), 0)) Total "
    "from ordcai oc inner join descon dc on dc.conta = oc.conta where oc.dtlan <= :fim ";

const char* const kTitulo = "QUADRO DE DETALHAMENTO POR CONTA BANCÁRIA";

}  // namespace

TdmAnexo_XV::TdmAnexo_XV(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XV"));
    sqlAnalitico = new Query(nullptr, QStringLiteral("sqlAnalitico"), this);
    qrTotal = new Query(nullptr, QStringLiteral("qrTotal"), this);
    EvExtenso1 = new TEvExtenso(this);
    EvExtenso1->setCurrency(
        {QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")});
    montaRelatorio();
    montaTermo();
    relatorio.onStart([this] { relatorioBeforePrint(); });
    ConectaSessao();
}

QString TdmAnexo_XV::FiltroEmpresa() const {
    const QString empresa = Empresa.trimmed();
    if (empresa == QLatin1String("00")) return {};
    QStringList codigos;
    for (const QString& parte : empresa.split(u',')) {
        bool numero = false;
        const int codigo = parte.trimmed().toInt(&numero);
        if (!numero || codigo < 0)
            throw marovia::Error(QStringLiteral("Entidade inválida para o Anexo XV: ") + Empresa);
        codigos << QString::number(codigo);
    }
    return QStringLiteral("and dc.empresa in (") + codigos.join(u',') + QStringLiteral(") ");
}

QDate TdmAnexo_XV::DiaReferencia(int ano) const {
    if (FormTag < 1 || FormTag > 12)
        throw marovia::Error(QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    return QDate(ano, FormTag, UltimoDiaMes(quint16(FormTag), quint16(ano)));
}

QString TdmAnexo_XV::TextoTermo(const QDate& dia, const Decimal& total) {
    // Words of the magnitude; an overdrawn total is said to be "devedor".
    QString qualificador;
    const bool negativo = total < Decimal();
    EvExtenso1->setValue(negativo ? -total.toDouble() : total.toDouble());
    if (negativo) qualificador = QStringLiteral(" \"devedor\"");
    // Fixed Portuguese forms, whatever the machine's language.
    return QStringLiteral("         Em ") + dia.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
           marovia::format::formatDate(dia, QStringLiteral("mmmm")) + QStringLiteral(" de ") +
           dia.toString(QStringLiteral("yyyy")) +
           QStringLiteral(
               ", procedeu-se a apuração de saldo das operações registradas até a data, que acusa a "
               "existência de R$ ") +
           marovia::format::formatNumber(QVariant::fromValue(total), QStringLiteral("#,0.00;-#,0.00")) +
           QStringLiteral(" ( ") + EvExtenso1->Text() + qualificador + QStringLiteral(" ), ") +
           QStringLiteral(
               "conforme discriminamos no ANEXO TC-15 - Quadro de Detalhamento por Conta Bancária que "
               "integra o PRESENTE TERMO.");
}

void TdmAnexo_XV::imprime() {
    AbreCliente();
    const QDate dia = DiaReferencia(Cliente(QStringLiteral("mexer")).trimmed().toInt());
    const QString filtro = FiltroEmpresa();
    try {
        analitico_ =
            Consulta(*sqlAnalitico, QString::fromUtf8(kAnalitico) + filtro + QString::fromUtf8(kAnaliticoGrupo),
                     {{QStringLiteral("Fim"), dia}});

        qrTotal->close();
        qrTotal->setSql(QString::fromUtf8(kTotal) + filtro);
        qrTotal->setParam(QStringLiteral("fim"), dia);
        qrTotal->open();
        const Decimal total = ValorDecimal(qrTotal->value(0));
        qrTotal->close();

        DefineTexto(Termo, QStringLiteral("ppMemo1"), TextoTermo(dia, total));
        QString estado = Cliente(QStringLiteral("est")).trimmed();
        if (estado.isEmpty()) estado = QStringLiteral("PB");
        DefineTexto(Termo, QStringLiteral("ppData"),
                    estado + QStringLiteral(", ") + marovia::format::formatDate(dia, QStringLiteral("dddddd")));

        relatorio.setData(&analitico_);
        AplicaLayout(relatorio);
        relatorio.print();

        AbreCliente();
        DefineTexto(Termo, QStringLiteral("TR"), Cliente(QStringLiteral("tesn")));
        DefineTexto(Termo, QStringLiteral("TRC"), Cliente(QStringLiteral("tes")));
        DefineTexto(Termo, QStringLiteral("PR"), Cliente(QStringLiteral("pren")));
        DefineTexto(Termo, QStringLiteral("PRC"), Cliente(QStringLiteral("pre")));
        FechaCliente();
        Termo.print();
    } catch (...) {
        sqlAnalitico->close();
        qrTotal->close();
        throw;
    }
}

void TdmAnexo_XV::relatorioBeforePrint() {
    AbreCliente();
    PreencheCabecalho(relatorio);
    FechaCliente();
    const Element* nome = relatorio.findElement(QStringLiteral("Nome"));
    const Element* mesRef = relatorio.findElement(QStringLiteral("MesRef"));
    DefineTexto(Termo, QStringLiteral("Nome2"), nome ? nome->text : NomeEmpresa);
    DefineTexto(Termo, QStringLiteral("MesRef2"), mesRef ? mesRef->text : QString());
}

void TdmAnexo_XV::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    relatorio.layout().noData = marovia::report::NoDataBehaviour::BlankReport;

    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-15"), QString::fromUtf8(kTitulo));
    const double w = Largura(relatorio);
    Band& h = relatorio.layout().pageHeader;
    relatorio.add(h, Rotulo({}, QStringLiteral("Especificação"), 0, y + 2, 100, 5, true));
    relatorio.add(h, Rotulo({}, QStringLiteral("VALORES"), w - 70, y, 70, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("Parcial"), w - 70, y + 5, 34, 5, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Total"), w - 35, y + 5, 35, 5, true, Qt::AlignRight));
    relatorio.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    auto& banco = relatorio.addGroup(QStringLiteral("grpBanco"), QStringLiteral("BANCO"));
    banco.header.height = 6;
    relatorio.add(banco.header, Rotulo({}, QStringLiteral("Banco:"), 0, 0.5, 14, 5, true));
    relatorio.add(banco.header, Campo(QStringLiteral("BANCO"), 14, 0.5, 12));
    relatorio.add(banco.header, Campo(QStringLiteral("SIGLA"), 27, 0.5, 40));

    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("CONTA"), 5, 0, 35));
    relatorio.add(d, Campo(QStringLiteral("RECUR"), 42, 0, 80));
    // Each line is another account: a balance equal to the one above is
    // printed too, or the account would seem to have none.
    relatorio.add(d, Campo(QStringLiteral("TOTAL"), w - 70, 0, 34, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));

    banco.footer.height = 6;
    relatorio.add(banco.footer, Rotulo({}, QStringLiteral("Total:"), 5, 0.5, 14, 5, true));
    relatorio.add(banco.footer, Campo(QStringLiteral("SIGLA"), 19, 0.5, 40));
    Element somaBanco =
        Campo(QStringLiteral("TOTAL"), w - 35, 0.5, 35, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
    somaBanco.kind = ElementKind::Sum;
    somaBanco.name = QStringLiteral("SomaBanco");
    somaBanco.resetGroup = QStringLiteral("grpBanco");
    somaBanco.font.bold = true;
    relatorio.add(banco.footer, somaBanco);

    Band& s = relatorio.layout().summary;
    s.height = 8;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), 5, 2, 60, 5, true));
    Element somaGeral = Campo(QStringLiteral("TOTAL"), w - 35, 2, 35, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
    somaGeral.kind = ElementKind::Sum;
    somaGeral.name = QStringLiteral("TotalGeral");
    somaGeral.font.bold = true;
    relatorio.add(s, somaGeral);

    Band& f = relatorio.layout().pageFooter;
    f.height = 5;
    relatorio.add(f, Rotulo(QStringLiteral("lblRodape"), QStringLiteral("MAROVIA"), 0, 0, w, 5));
}

void TdmAnexo_XV::montaTermo() {
    auto& page = Termo.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    // The common header with the entity and month of the detail, no title.
    MontaCabecalho(Termo, QStringLiteral("ANEXO TC-15"), QString());
    Band& h = Termo.layout().pageHeader;
    auto& elementos = h.elements;
    elementos.erase(std::remove_if(elementos.begin(), elementos.end(),
                                   [](const Element& e) {
                                       return e.name == QLatin1String("Titulo") || e.name == QLatin1String("Nome") ||
                                              e.name == QLatin1String("MesRef");
                                   }),
                    elementos.end());
    const double w = Largura(Termo);
    Termo.add(h,
              Rotulo(QStringLiteral("Nome2"), QStringLiteral("NOME DA ENTIDADE"), 0, 17, w, 5, true, Qt::AlignHCenter));
    Termo.add(h,
              Rotulo(QStringLiteral("MesRef2"), QStringLiteral("MES REFERENTE"), 0, 22, w, 5, false, Qt::AlignHCenter));

    Band& d = Termo.layout().detail;
    Element titulo = Rotulo(QStringLiteral("lblTermo"), QStringLiteral("TERMO DE CONFERÊNCIA DE SALDO"), 0, 15, w, 8,
                            true, Qt::AlignHCenter);
    titulo.font.pointSize = 12;
    Termo.add(d, titulo);
    Element memo = Rotulo(QStringLiteral("ppMemo1"), {}, 10, 35, w - 20, 40);
    memo.kind = ElementKind::Memo;
    memo.stretch = true;
    memo.font.pointSize = 11;
    memo.alignment = Qt::AlignJustify | Qt::AlignTop;
    Termo.add(d, memo);
    d.height = 80;

    Band& f = Termo.layout().pageFooter;
    Termo.add(f, Rotulo(QStringLiteral("ppData"), {}, 0, 0, w, 6, false, Qt::AlignHCenter));
    const char* nomes[][2] = {{"TR", "TRC"}, {"PR", "PRC"}};
    double y = 25;
    for (const auto& par : nomes) {
        Termo.add(
            f, Rotulo({}, QStringLiteral("__________________________________"), 0, y, w, 5, false, Qt::AlignHCenter));
        Termo.add(f, Rotulo(QString::fromLatin1(par[0]), {}, 0, y + 5, w, 5, true, Qt::AlignHCenter));
        Termo.add(f, Rotulo(QString::fromLatin1(par[1]), {}, 0, y + 10, w, 5, false, Qt::AlignHCenter));
        y += 25;
    }
    f.height = y;
}
