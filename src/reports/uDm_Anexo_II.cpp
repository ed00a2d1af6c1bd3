#include "reports/uDm_Anexo_II.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetFactory.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetRows.h"

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::dataset::FieldKind;
using marovia::dataset::Provider;
using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Report;

namespace {

// The period goes to the revenue-level procedure as the texts handed over
// ("dd.mm.yyyy"), which the server reads as dates.
const char* const kTotais =
    "Select sum(orcada_atual), sum(mes), sum(atual) from receita_nivel(:DTAINICIO, :DTAFIM) A "
    "INNER JOIN RECDIS ON RECDIS.FICHA=A.FICHA WHERE N7 IS NOT NULL ";

const char* const kTitulo = "BALANCETE ORÇAMENTÁRIO DAS RECEITAS";

}  // namespace

TdmAnexo_II::TdmAnexo_II(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_II"));
    const marovia::dataset::DataSetTriple contas =
        marovia::dataset::makeDataSet(this, QStringLiteral("cdsContas"), nullptr);
    sqlContas = contas.sql;
    dspContas = contas.dsp;
    cdsContas = contas.cds;
    cdsContas->addField(CampoMoedaCalculado(QStringLiteral("ARRECADAR")));
    cdsContas->onCalcFields = [this](ClientDataSet& ds) { cdsContasCalcFields(ds); };
    montaRelatorio();
    relatorio.onStart([this] { relatorioBeforePrint(); });
    ConectaSessao();
}

QString TdmAnexo_II::FiltroVinculo() const {
    QString filtro;
    if (!Vingrupo.trimmed().isEmpty()) filtro += QStringLiteral(" AND RECDIS.VINGRUPO=:VINGRUPO");
    if (!Vincodigo.trimmed().isEmpty()) filtro += QStringLiteral(" AND RECDIS.VINCODIGO=:VINCODIGO");
    return filtro;
}

QString TdmAnexo_II::ComandoNiveis() const {
    const QString filtro = FiltroVinculo();
    const QString origem =
        QStringLiteral("FROM RECEITA_NIVEL(:DTAINICIO, :DTAFIM) A INNER JOIN RECDIS ON RECDIS.FICHA=A.FICHA ");
    QStringList niveis;
    niveis << QStringLiteral(
                  "SELECT A.N1 NIVEL, A.NOME1 NOME, SUM(A.ORCADA_ATUAL) PREVISTO, SUM(A.MES) MES, "
                  "SUM(A.ATUAL) ATUAL ") +
                  origem + QStringLiteral("WHERE A.N1 IS NOT NULL ") + filtro +
                  QStringLiteral(" GROUP BY A.N1, A.NOME1 ");
    for (int n = 2; n <= 7; ++n) {
        const QString k = QString::number(n);
        const QString condicao =
            n == 2 ? QStringLiteral("WHERE A.N2 IS NOT NULL ") : QStringLiteral("WHERE NOT A.N%1 IS NULL ").arg(k);
        niveis << QStringLiteral("SELECT A.N%1, A.NOME%1, SUM(A.ORCADA_ATUAL), SUM(A.MES), SUM(A.ATUAL)").arg(k) +
                      origem + condicao + filtro + QStringLiteral(" GROUP BY A.N%1, A.NOME%1 ").arg(k);
    }
    return niveis.join(QStringLiteral("UNION "));
}

QList<QPair<QString, QVariant>> TdmAnexo_II::Parametros() const {
    QList<QPair<QString, QVariant>> p{{QStringLiteral("DTAINICIO"), DTAINICIO}, {QStringLiteral("DTAFIM"), DTAFIM}};
    if (!Vingrupo.trimmed().isEmpty()) p.append({QStringLiteral("VINGRUPO"), Vingrupo});
    if (!Vincodigo.trimmed().isEmpty()) p.append({QStringLiteral("VINCODIGO"), Vincodigo});
    return p;
}

void TdmAnexo_II::imprime() {
    AbreCliente();

    sqlAux->close();
    sqlAux->setSql(QString::fromUtf8(kTotais) + FiltroVinculo());
    sqlAux->clearParams();
    for (const auto& [nome, valor] : Parametros()) sqlAux->setParam(nome, valor);
    sqlAuxBeforeOpen(*sqlAux);
    sqlAux->open();
    const Decimal previsto = ValorDecimal(sqlAux->value(0));
    const Decimal atual = ValorDecimal(sqlAux->value(2));
    somaPrev_ = FormataTotal(QVariant::fromValue(previsto));
    somaMes_ = FormataTotal(QVariant::fromValue(ValorDecimal(sqlAux->value(1))));
    somaAtual_ = FormataTotal(QVariant::fromValue(atual));
    somaArrec_ = FormataTotal(QVariant::fromValue(previsto - atual));
    sqlAux->close();

    cdsContas->close();
    cdsContas->setCommandText(ComandoNiveis());
    for (const auto& [nome, valor] : Parametros()) cdsContas->setParam(nome, valor);
    try {
        cdsContas->open();
        linhas_ = marovia::report::rowsOf(*cdsContas);
        relatorio.setData(&linhas_);
        AplicaLayout(relatorio);
        // After the layout: a layout file brings its own captions.
        DefineTexto(relatorio, QStringLiteral("lblSumPrev"), somaPrev_);
        DefineTexto(relatorio, QStringLiteral("lblSumMes"), somaMes_);
        DefineTexto(relatorio, QStringLiteral("lblSumAtual"), somaAtual_);
        DefineTexto(relatorio, QStringLiteral("lblSumArrec"), somaArrec_);
        relatorio.print();
    } catch (...) {
        cdsContas->close();
        throw;
    }
    cdsContas->close();
}

void TdmAnexo_II::cdsContasCalcFields(ClientDataSet& ds) {
    ds.fieldByName(QStringLiteral("ARRECADAR"))
        .setValue(QVariant::fromValue(ds.fieldByName(QStringLiteral("PREVISTO")).asDecimal() -
                                      ds.fieldByName(QStringLiteral("ATUAL")).asDecimal()));
}

void TdmAnexo_II::relatorioBeforePrint() {
    PreencheCabecalho(relatorio);
    DefineTexto(relatorio, QStringLiteral("Titulo"), QString::fromUtf8(kTitulo));
}

void TdmAnexo_II::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    relatorio.layout().noData = marovia::report::NoDataBehaviour::BlankReport;

    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-02"), QString::fromUtf8(kTitulo));
    const double w = Largura(relatorio);
    // Columns: code, title, forecast, in the period, up to its end, to collect.
    const double x[] = {0, 33, 145, 180, 215, 250};
    const double l[] = {32, 110, 33, 33, 33, w - 250};
    Band& h = relatorio.layout().pageHeader;
    relatorio.add(h, Rotulo({}, QStringLiteral("Classificação Orçamentária"), 0, y, 143, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("Receita"), x[2], y, l[2], 5, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Arrecadação"), x[3], y, l[3] + l[4] + 2, 5, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("Por"), x[5], y, l[5], 5, true, Qt::AlignRight));
    const char* cabecas[] = {"Código", "Título", "Prevista", "No Mês", "Até o Mês", "Arrecadar"};
    for (int i = 0; i < 6; ++i)
        relatorio.add(h, Rotulo({}, QString::fromUtf8(cabecas[i]), x[i], y + 5, l[i], 5, true,
                                i < 2 ? Qt::AlignLeft : Qt::AlignRight));
    relatorio.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("NIVEL"), x[0], 0, l[0]));
    relatorio.add(d, Campo(QStringLiteral("NOME"), x[1], 0, l[1]));
    const char* valores[] = {"PREVISTO", "MES", "ATUAL", "ARRECADAR"};
    for (int i = 0; i < 4; ++i) relatorio.add(d, Valor(QString::fromLatin1(valores[i]), x[i + 2], 0, l[i + 2]));

    Band& s = relatorio.layout().summary;
    s.height = 8;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), x[1], 2, l[1], 5, true));
    const char* somas[] = {"lblSumPrev", "lblSumMes", "lblSumAtual", "lblSumArrec"};
    for (int i = 0; i < 4; ++i)
        relatorio.add(s, Rotulo(QString::fromLatin1(somas[i]), {}, x[i + 2], 2, l[i + 2], 5, true, Qt::AlignRight));

    Band& f = relatorio.layout().pageFooter;
    f.height = 5;
    relatorio.add(f, Rotulo(QStringLiteral("lblRodape"), QStringLiteral("MAROVIA"), 0, 0, w, 5));
}
