#include "reports/uDm_Anexo_VIII.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetFactory.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetRows.h"

#include <map>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::dataset::FieldKind;
using marovia::dataset::Provider;
using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Report;

namespace {

// Levels 6 and 7 carry no null condition: the fichas whose code stops above
// them add up in a row without a title, which ORDER BY puts first.
const char* const kReceitas =
    "SELECT N1 NIVEL, NOME1 NOME, SUM(ORCADA_ATUAL) PREVISTO,"
    "SUM(MES) MES, SUM(ATUAL) ATUAL"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " GROUP BY N1,NOME1"
    " UNION"
    " SELECT N2, NOME2, SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL)"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " GROUP BY N2,NOME2"
    " UNION"
    " SELECT N3, NOME3, SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL)"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " WHERE NOT N3 IS NULL"
    " GROUP BY N3,NOME3"
    " UNION"
    " SELECT N4, NOME4, SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL)"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " WHERE NOT N4 IS NULL"
    " GROUP BY N4,NOME4"
    " UNION"
    " SELECT N5, NOME5, SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL)"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " WHERE NOT N5 IS NULL"
    " GROUP BY N5,NOME5"
    " UNION"
    " SELECT N6, NOME6, SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL)"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " GROUP BY N6,NOME6"
    " UNION"
    " SELECT N7, NOME7, SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL)"
    " FROM RECEITA_NIVEL(:ini, :fim)"
    " GROUP BY N7,NOME7"
    " ORDER BY 1";

const char* const kTotais = "Select SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL) From RECEITA_NIVEL(:INI, :FIM)";

const char* const kZero = "0.00";

}  // namespace

TdmAnexo_VIII::TdmAnexo_VIII(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_VIII"));
    const marovia::dataset::DataSetTriple receitas =
        marovia::dataset::makeDataSet(this, QStringLiteral("cdsReceitas"), nullptr, QString::fromLatin1(kReceitas));
    sqlReceitas = receitas.sql;
    dspReceitas = receitas.dsp;
    cdsReceitas = receitas.cds;
    cdsReceitas->addField(CampoMoedaCalculado(QStringLiteral("DIFMAIS")));
    cdsReceitas->addField(CampoMoedaCalculado(QStringLiteral("DIFMENOS")));
    cdsReceitas->onCalcFields = [this](ClientDataSet& ds) { cdsReceitasCalcFields(ds); };
    montaRelatorio();
    ConectaSessao();
}

void TdmAnexo_VIII::imprime() {
    const QDate ini = LeData(DTAINICIO);
    const QDate fim = LeData(DTAFIM);

    // The texts of the header, the signatures and the totals are written
    // into the report once its layout is settled: a layout file brings its
    // own captions.
    std::map<QString, QString> textos;
    AbreCliente();
    const auto cliente = [&](const char* label, const char* campo) {
        textos[QString::fromLatin1(label)] = Cliente(QString::fromLatin1(campo));
    };
    cliente("Nome", "clnt1");
    cliente("nome1", "conn");
    cliente("cargo1", "con");
    cliente("nome2", "pren");
    cliente("cargo2", "pre");
    cliente("nome3", "tesn");
    cliente("cargo3", "tes");
    textos[QStringLiteral("MesRef")] = TextoPeriodo(DTAINICIO, DTAFIM);
    FechaCliente();

    cdsReceitas->close();
    cdsReceitas->setParam(QStringLiteral("ini"), ini);
    cdsReceitas->setParam(QStringLiteral("fim"), fim);

    sqlAux->close();
    sqlAux->setSql(QString::fromLatin1(kTotais));
    sqlAux->clearParams();
    sqlAux->setParam(QStringLiteral("INI"), ini);
    sqlAux->setParam(QStringLiteral("FIM"), fim);
    sqlAuxBeforeOpen(*sqlAux);
    sqlAux->open();
    const Decimal previsto = ValorDecimal(sqlAux->value(0));
    const Decimal atual = ValorDecimal(sqlAux->value(2));
    textos[QStringLiteral("lblSumPrev")] = FormataTotal(QVariant::fromValue(previsto));
    textos[QStringLiteral("lblSumMes")] = FormataTotal(sqlAux->value(1));
    textos[QStringLiteral("lblSumAtu")] = FormataTotal(QVariant::fromValue(atual));
    sqlAux->close();
    const Decimal d = previsto - atual;
    const Decimal zero;
    QString difMais = QString::fromLatin1(kZero);
    QString difMenos = QString::fromLatin1(kZero);
    if (zero < d) difMenos = FormataTotal(QVariant::fromValue(d));
    if (d < zero) difMais = FormataTotal(QVariant::fromValue(zero - d));
    textos[QStringLiteral("lblSumDifMais")] = difMais;
    textos[QStringLiteral("lblSumDifMenos")] = difMenos;

    try {
        cdsReceitas->open();
        linhas_ = marovia::report::rowsOf(*cdsReceitas);
        ppReport1.setData(&linhas_);
        AplicaLayout(ppReport1);
        for (const auto& [elemento, texto] : textos) DefineTexto(ppReport1, elemento, texto);
        ppReport1.print();
    } catch (...) {
        cdsReceitas->close();
        throw;
    }
    cdsReceitas->close();
}

void TdmAnexo_VIII::cdsReceitasCalcFields(ClientDataSet& ds) {
    // Currency amounts: four decimal places.
    const Decimal previsto = ds.fieldByName(QStringLiteral("PREVISTO")).asDecimal().rescaled(4);
    const Decimal atual = ds.fieldByName(QStringLiteral("ATUAL")).asDecimal().rescaled(4);
    const Decimal zero(0, 4);
    // A deduction has a negative forecast: compare the magnitudes, keep the
    // sign of the plain difference. A line without a forecast is a deduction
    // only when what it collected is negative; anything collected above
    // nothing is above the forecast.
    const bool deducao = previsto < zero || (previsto == zero && atual < zero);
    const Decimal diferenca = previsto - atual;
    const Decimal d = deducao ? zero - diferenca : diferenca;
    if (zero < d)
        ds.fieldByName(QStringLiteral("DIFMENOS")).setValue(QVariant::fromValue(diferenca));
    else if (d < zero)
        ds.fieldByName(QStringLiteral("DIFMAIS")).setValue(QVariant::fromValue(atual - previsto));
}

void TdmAnexo_VIII::montaRelatorio() {
    auto& page = ppReport1.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;

    const double y = MontaCabecalho(ppReport1, QStringLiteral("ANEXO TC-08"),
                                    QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA"));
    const double w = Largura(ppReport1);
    // Columns: title, forecast, in the period, up to its end, above, below.
    const double x[] = {0, 110, 145, 180, 215, 250};
    const double l[] = {108, 33, 33, 33, 33, w - 250};
    Band& h = ppReport1.layout().pageHeader;
    ppReport1.add(h, Rotulo({}, QStringLiteral("TÍTULOS"), x[0], y + 2, l[0], 5, true));
    ppReport1.add(h, Rotulo({}, QStringLiteral("ORÇADA (R$)"), x[1], y + 2, l[1], 5, true, Qt::AlignRight));
    ppReport1.add(h,
                  Rotulo({}, QStringLiteral("ARRECADADA (R$)"), x[2], y, l[2] + l[3] + 2, 5, true, Qt::AlignHCenter));
    ppReport1.add(h, Rotulo({}, QStringLiteral("NO MÊS"), x[2], y + 5, l[2], 5, true, Qt::AlignRight));
    ppReport1.add(h, Rotulo({}, QStringLiteral("ATÉ O MÊS"), x[3], y + 5, l[3], 5, true, Qt::AlignRight));
    ppReport1.add(h,
                  Rotulo({}, QStringLiteral("DIFERENÇAS (R$)"), x[4], y, l[4] + l[5] + 2, 5, true, Qt::AlignHCenter));
    ppReport1.add(h, Rotulo({}, QStringLiteral("PARA (+)"), x[4], y + 5, l[4], 5, true, Qt::AlignRight));
    ppReport1.add(h, Rotulo({}, QStringLiteral("PARA (-)"), x[5], y + 5, l[5], 5, true, Qt::AlignRight));
    ppReport1.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    Band& d = ppReport1.layout().detail;
    d.height = 5;
    ppReport1.add(d, Campo(QStringLiteral("NOME"), x[0], 0, l[0]));
    const char* valores[] = {"PREVISTO", "MES", "ATUAL", "DIFMAIS", "DIFMENOS"};
    for (int i = 0; i < 5; ++i) ppReport1.add(d, Valor(QString::fromLatin1(valores[i]), x[i + 1], 0, l[i + 1]));

    Band& s = ppReport1.layout().summary;
    ppReport1.add(s, Linha(0, 0.5, w));
    ppReport1.add(s, Rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), x[0], 2, l[0], 5, true));
    const char* somas[] = {"lblSumPrev", "lblSumMes", "lblSumAtu", "lblSumDifMais", "lblSumDifMenos"};
    for (int i = 0; i < 5; ++i)
        ppReport1.add(s, Rotulo(QString::fromLatin1(somas[i]), {}, x[i + 1], 2, l[i + 1], 5, true, Qt::AlignRight));
    MontaAssinaturas(ppReport1, s, 25, {2, 3, 1});
}
