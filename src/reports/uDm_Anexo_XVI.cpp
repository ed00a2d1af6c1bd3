#include "reports/uDm_Anexo_XVI.h"

#include "platform/db/Query.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// Every positive change up to the month, in an order the data fixes
// (month, entry date, decree, kind, ficha), so the same changes always
// print the same lines.
const char* const kAnalitico = R"(select paramorc.lei, paramorc.dtlei, desald.decreto,
extract(month from desald.dtlan) as Mes, desald.ie, desald.valor,
desald.ficha, desdis.dotac, desald.dtlan
from paramorc, desald
left join desdis on desald.ficha=desdis.ficha
where extract(month from desald.dtlan)<=:Mes
and desald.valor>0
order by 4, desald.dtlan, desald.decreto, desald.ie, desald.ficha)";

}  // namespace

TdmAnexo_XVI::TdmAnexo_XVI(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_XVI"));
    sqlAnalitico = new Query(nullptr, QStringLiteral("sqlAnalitico"), this);
    montaRelatorio();
    relatorio.onCalc(QStringLiteral("ppVariable3"),
                     [](BandContext& c) { return QVariant(Especie(c.value(QStringLiteral("IE")))); });
    relatorio.onCalc(QStringLiteral("ppVariable2"), [this](BandContext&) {
        return QVariant(linhas_.isEmpty() ? QStringLiteral("Sem Movimento no Período") : QString());
    });
    ConectaSessao();
}

QString TdmAnexo_XVI::Especie(const QVariant& ie) {
    static const char* const especies[] = {"Anulação", "Excesso", "Superávit Financeiro", "Operação Crédito",
                                           "Superávit de Previsão"};
    bool numero = false;
    const int n = ie.toString().trimmed().toInt(&numero);
    if (numero && n >= 1 && n <= 5) return QString::fromUtf8(especies[n - 1]);
    return ie.toString().trimmed();
}

void TdmAnexo_XVI::imprime() {
    const Parametros mes = MesExigido(QStringLiteral("Mes"));
    Cabecalho(relatorio);
    const RowSet lidas = Consulta(*sqlAnalitico, QString::fromLatin1(kAnalitico), mes);
    // A ficha with an initial appropriation gets a supplementary credit,
    // one without (or without a ficha row) a special credit.
    linhas_ = ComColunas(lidas, {QStringLiteral("SUPLEMENTAR"), QStringLiteral("ESPECIAL")}, [&](int r) {
        const bool dotado = !(ValorDecimal(lidas.value(r, QStringLiteral("DOTAC"))) == Decimal());
        const QVariant valor = lidas.value(r, QStringLiteral("VALOR"));
        return QVariantList{dotado ? valor : QVariant(), dotado ? QVariant() : valor};
    });
    Imprime(relatorio, linhas_);
}

void TdmAnexo_XVI::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-16"),
                                    QStringLiteral("QUADRO DE DETALHAMENTO DE CRÉDITOS ADICIONAIS"));
    const double w = Largura(relatorio);
    const double xs[] = {0, 22, 44, 64, 86, 124, 150, 176};
    const double ls[] = {21, 21, 19, 21, 37, 25, 25, w - 176};
    Band& h = relatorio.layout().pageHeader;
    relatorio.add(h, Rotulo({}, QStringLiteral("AUTORIZAÇÃO LEGISLATIVA"), 0, y, 43, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("DECRETO DE ABERTURA"), xs[2], y, 41, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("FONTE DE RECURSOS"), xs[4], y, ls[4], 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("VALORES"), xs[5], y, w - xs[5], 5, true, Qt::AlignHCenter));
    const char* cabecas[] = {"Número", "Data", "Número", "Data", "Espécie", "Valor", "Suplementar", "Especial"};
    for (int i = 0; i < 8; ++i)
        relatorio.add(h, Rotulo({}, QString::fromUtf8(cabecas[i]), xs[i], y + 5, ls[i], 5, true,
                                i >= 5 ? Qt::AlignRight : Qt::AlignLeft));
    relatorio.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    auto& mes = relatorio.addGroup(QStringLiteral("grpMes"), QStringLiteral("MES"));
    mes.header.height = 0;
    mes.footer.height = 0;
    auto& especie = relatorio.addGroup(QStringLiteral("grpEspecie"), QStringLiteral("IE"));
    especie.header.height = 0;
    // The detail is not printed: each run of one kind prints one line.
    relatorio.layout().detail.visible = false;
    relatorio.layout().detail.height = 5;
    Band& f = especie.footer;
    f.height = 5;
    relatorio.add(f, Campo(QStringLiteral("LEI"), xs[0], 0, ls[0]));
    relatorio.add(f, Campo(QStringLiteral("DTLEI"), xs[1], 0, ls[1]));
    relatorio.add(f, Campo(QStringLiteral("DECRETO"), xs[2], 0, ls[2]));
    relatorio.add(f, Campo(QStringLiteral("DTLAN"), xs[3], 0, ls[3]));
    Element tipo = Campo({}, xs[4], 0, ls[4]);
    tipo.kind = ElementKind::Variable;
    tipo.name = QStringLiteral("ppVariable3");
    relatorio.add(f, tipo);
    const char* valores[] = {"VALOR", "SUPLEMENTAR", "ESPECIAL"};
    for (int i = 0; i < 3; ++i) {
        Element e = Valor(QString::fromLatin1(valores[i]), xs[5 + i], 0, ls[5 + i]);
        e.kind = ElementKind::Sum;
        e.name = QStringLiteral("Soma") + QString::fromLatin1(valores[i]);
        e.resetGroup = QStringLiteral("grpEspecie");
        relatorio.add(f, e);
    }

    Band& s = relatorio.layout().summary;
    Element aviso = Rotulo(QStringLiteral("ppVariable2"), {}, 0, 3, w, 5, true, Qt::AlignHCenter);
    aviso.kind = ElementKind::Variable;
    relatorio.add(s, aviso);
    relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 12, 90, 5));
    relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 17, 90, 5));
    MontaAssinaturas(relatorio, s, 30, {2, 1});
}
