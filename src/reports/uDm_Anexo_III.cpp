#include "reports/uDm_Anexo_III.h"

#include "app/BaseDados.h"
#include "platform/Error.h"
#include "platform/db/Query.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// A null monthly goal counts as zero.
const char* const kContas = R"(select prerec.codre, nomre, total as Previsto,
coalesce(vjaneiro,0)+coalesce(vfevereiro,0)+coalesce(vmarco,0)+coalesce(vabril,0)+coalesce(vmaio,0)+coalesce(vjunho,0)+
coalesce(vjulho,0)+coalesce(vagosto,0)+coalesce(vsetembro,0)+coalesce(voutubro,0)+coalesce(vnovembro,0)+coalesce(vdezembro,0) as MetaAno,
coalesce(vjaneiro,0)+coalesce(vfevereiro,0) as Bim1, coalesce(vmarco,0)+coalesce(vabril,0) as Bim2,
coalesce(vmaio,0)+coalesce(vjunho,0) as Bim3, coalesce(vjulho,0)+coalesce(vagosto,0) as Bim4,
coalesce(vsetembro,0)+coalesce(voutubro,0) as Bim5, coalesce(vnovembro,0)+coalesce(vdezembro,0) as Bim6
from prerec
inner join rectab on rectab.codre = prerec.codre
order by prerec.codre)";

const char* const kReceitaNivel = R"(select n1 codre,sum(mes) mes, sum(atual) atual
from receita_nivel(:inicio,:fim)
group by n1,nome1
union
select n2,sum(mes), sum(atual)
from receita_nivel(:inicio,:fim)
group by n2,nome2)";

// The summary's goal of a bimester sums the same codes as the main report's
// "Meta Bimestre" (goal rows with a name, categories left out); its
// collection counts the bimester's budget entries alone, read once by the
// date index, each finding its ficha by the ficha's key (the receipt's ficha
// as an expression, +0, so the bimester's range is not read again for every
// ficha).
const char* const kResumo =
    "select '%1º Bimestre' Bimestre, "
    "(select sum(coalesce(p.%2,0)+coalesce(p.%3,0)) from prerec p inner join rectab r on r.codre = p.codre "
    "where substring(p.codre from 2 for 12) <> '000.00.00.00') as MetaBim%1, "
    "(select sum(varec) from receit inner join recdis on recdis.ficha=receit.ficha+0 where dtlan >= :INI%1 and "
    "dtlan <= :FIM%1 and recdis.extra='N') as ArrecBim%1 "
    "from rdb$database ";

const char* const kMeses[] = {"vjaneiro", "vfevereiro", "vmarco",    "vabril",   "vmaio",     "vjunho",
                              "vjulho",   "vagosto",    "vsetembro", "voutubro", "vnovembro", "vdezembro"};

const QString kDiferenca = QStringLiteral("#,0.00;(#,0.00)");
const QString kValor = QStringLiteral("#,0.00;-#,0.00");

}  // namespace

TdmAnexo_III::TdmAnexo_III(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_III"));
    sqlContas = new Query(nullptr, QStringLiteral("sqlContas"), this);
    sqlReceitaNivel = new Query(nullptr, QStringLiteral("sqlReceitaNivel"), this);
    sqlResumo = new Query(nullptr, QStringLiteral("sqlResumo"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    // The running difference up to the summary row being printed.
    relatorio.onCalc(QStringLiteral("ppVariable3"), [this](BandContext& c) {
        Decimal acumulado;
        for (int r = 0; r <= c.row() && r < resumo_.rowCount(); ++r)
            acumulado = acumulado + ValorDecimal(resumo_.value(r, QStringLiteral("DIFERENCA")));
        return QVariant::fromValue(acumulado);
    });
    relatorio.onCalc(QStringLiteral("ppVariable5"), [this](BandContext&) {
        Decimal total;
        for (int r = 0; r < resumo_.rowCount(); ++r)
            total = total + ValorDecimal(resumo_.value(r, QStringLiteral("DIFERENCA")));
        return QVariant::fromValue(total);
    });
    ConectaSessao();
}

QDate TdmAnexo_III::InicioBimestre(int k, int ano) {
    return QDate(ano, 2 * k - 1, k == 1 ? 2 : 1);
}

QDate TdmAnexo_III::FimBimestre(int k, int ano) {
    return QDate(ano, 2 * k, UltimoDiaMes(quint16(2 * k), quint16(ano)));
}

bool TdmAnexo_III::Categoria(const QString& codre) {
    return codre.mid(1, 12) == QLatin1String("000.00.00.00");
}

void TdmAnexo_III::imprime() {
    const int bimestre = FormTag;
    if (bimestre < 1 || bimestre > 6)
        throw marovia::Error(QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    AbreCliente();
    const int ano = Cliente(QStringLiteral("mexer")).trimmed().toInt();
    FechaCliente();

    const Somas arrecadado = SomasPorChave(*sqlReceitaNivel, QString::fromLatin1(kReceitaNivel),
                                           {{QStringLiteral("inicio"), InicioBimestre(bimestre, ano)},
                                            {QStringLiteral("fim"), FimBimestre(bimestre, ano)}});

    // The goal rows joined with the collection by code; a category row
    // keeps its code and name and no amount, so every total is the sum of
    // the lines printed above it.
    sqlContas->close();
    sqlContas->setSql(QString::fromLatin1(kContas));
    try {
        sqlContas->open();
        const RowSet metas = Linhas(*sqlContas);
        sqlContas->close();
        const QString bim = QStringLiteral("BIM%1").arg(bimestre);
        contas_ = RowSet({{QStringLiteral("CODRE")},
                          {QStringLiteral("NOMRE")},
                          {QStringLiteral("PREVISTO")},
                          {QStringLiteral("METAANO")},
                          {QStringLiteral("BIM1")},
                          {QStringLiteral("BIM2")},
                          {QStringLiteral("BIM3")},
                          {QStringLiteral("BIM4")},
                          {QStringLiteral("BIM5")},
                          {QStringLiteral("BIM6")},
                          {QStringLiteral("ARRECBIM")},
                          {QStringLiteral("ARRECANO")},
                          {QStringLiteral("DIFBIM")},
                          {QStringLiteral("DIFANO")}});
        for (int r = 0; r < metas.rowCount(); ++r) {
            const QString codre = metas.value(r, QStringLiteral("CODRE")).toString().trimmed();
            QVariantList valores{codre, metas.value(r, QStringLiteral("NOMRE"))};
            if (Categoria(codre)) {
                contas_.addRow(valores);
                continue;
            }
            auto dec = [&](const QString& c) { return ValorDecimal(metas.value(r, c)); };
            const Decimal arrecBim = Soma(arrecadado, codre, 0), arrecAno = Soma(arrecadado, codre, 1);
            valores << QVariant::fromValue(dec(QStringLiteral("PREVISTO")))
                    << QVariant::fromValue(dec(QStringLiteral("METAANO")));
            for (int k = 1; k <= 6; ++k) valores << QVariant::fromValue(dec(QStringLiteral("BIM%1").arg(k)));
            valores << QVariant::fromValue(arrecBim) << QVariant::fromValue(arrecAno)
                    << QVariant::fromValue(arrecBim - dec(bim))
                    << QVariant::fromValue(arrecAno - dec(QStringLiteral("METAANO")));
            contas_.addRow(valores);
        }

        // The summary: one statement of fixed pieces, each bimester's dates bound.
        QStringList partes;
        QList<QPair<QString, QVariant>> parametros;
        for (int k = 1; k <= bimestre; ++k) {
            partes << QString::fromUtf8(kResumo).arg(k).arg(QString::fromLatin1(kMeses[2 * k - 2]),
                                                            QString::fromLatin1(kMeses[2 * k - 1]));
            parametros.append({QStringLiteral("INI%1").arg(k), InicioBimestre(k, ano)});
            parametros.append({QStringLiteral("FIM%1").arg(k), FimBimestre(k, ano)});
        }
        sqlResumo->close();
        sqlResumo->setSql(partes.join(QStringLiteral(" union ")) + QStringLiteral(" order by 1"));
        sqlResumo->clearParams();
        for (const auto& [nome, valor] : parametros) sqlResumo->setParam(nome, valor);
        sqlResumo->open();
        resumo_ = RowSet({{QStringLiteral("BIMESTRE")},
                          {QStringLiteral("METABIM1")},
                          {QStringLiteral("ARRECBIM1")},
                          {QStringLiteral("DIFERENCA")}});
        for (; !sqlResumo->eof(); sqlResumo->next()) {
            const Decimal meta = ValorDecimal(sqlResumo->value(1)), arrec = ValorDecimal(sqlResumo->value(2));
            resumo_.addRow({sqlResumo->value(0), QVariant::fromValue(meta), QVariant::fromValue(arrec),
                            QVariant::fromValue(arrec - meta)});
        }
        sqlResumo->close();

        relatorio.setData(&contas_);
        relatorio.setData(&resumo_, QStringLiteral("resumo"));
        AplicaLayout(relatorio);
        // The "Meta Bimestre" column and its total show the chosen bimester.
        for (const char* nome : {"ppDBText2", "ppDBCalc2"})
            if (Element* e = relatorio.findElement(QString::fromLatin1(nome))) e->field = bim;
        relatorio.print();
    } catch (...) {
        sqlContas->close();
        sqlResumo->close();
        throw;
    }
}

void TdmAnexo_III::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    relatorio.layout().noData = marovia::report::NoDataBehaviour::BlankReport;
    const double y =
        MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-03"), QStringLiteral("BALANCETE DE METAS DE ARRECADAÇÃO"));
    const double w = Largura(relatorio);
    // Code, description, forecast, bimester goal, bimester collection, bimester difference.
    const double xs[] = {0, 30, 150, 182, 214, 246};
    const double l = 31;
    Band& h = relatorio.layout().pageHeader;
    const char* cabecas[] = {"Código",        "Descrição da Receita", "Valor Previsto",
                             "Meta Bimestre", "Arrec. Bimestre",      "Dif. Bimestre"};
    for (int i = 0; i < 6; ++i)
        relatorio.add(h, Rotulo({}, QString::fromUtf8(cabecas[i]), xs[i], y, i < 2 ? 100 : l, 5, true,
                                i < 2 ? Qt::AlignLeft : Qt::AlignRight));
    const char* segunda[] = {"Meta no Ano", "Arrec. no Ano", "Dif. no Ano"};
    for (int i = 0; i < 3; ++i)
        relatorio.add(h, Rotulo({}, QString::fromUtf8(segunda[i]), xs[3 + i], y + 5, l, 5, true, Qt::AlignRight));
    relatorio.add(h, Linha(0, y + 11, w));
    h.height = y + 12;

    auto valor = [&](const QString& nome, const char* campo, double x, double yy, const QString& formato) {
        Element e = Campo(QString::fromLatin1(campo), x, yy, l, formato, Qt::AlignRight);
        e.name = nome;
        return e;
    };
    Band& d = relatorio.layout().detail;
    relatorio.add(d, Campo(QStringLiteral("CODRE"), xs[0], 0, 29));
    relatorio.add(d, Campo(QStringLiteral("NOMRE"), xs[1], 0, 118));
    relatorio.add(d, valor(QStringLiteral("PREVISTO"), "PREVISTO", xs[2], 0, kValor));
    relatorio.add(d, valor(QStringLiteral("ppDBText2"), "BIM1", xs[3], 0, kValor));
    relatorio.add(d, valor(QStringLiteral("ARRECBIM"), "ARRECBIM", xs[4], 0, kValor));
    relatorio.add(d, valor(QStringLiteral("DIFBIM"), "DIFBIM", xs[5], 0, kDiferenca));
    relatorio.add(d, valor(QStringLiteral("METAANO"), "METAANO", xs[3], 4.5, kValor));
    relatorio.add(d, valor(QStringLiteral("ARRECANO"), "ARRECANO", xs[4], 4.5, kValor));
    relatorio.add(d, valor(QStringLiteral("DIFANO"), "DIFANO", xs[5], 4.5, kDiferenca));
    d.height = 10;

    auto soma = [&](const QString& nome, const char* campo, double x, double yy, const QString& formato) {
        Element e = valor(nome, campo, x, yy, formato);
        e.kind = ElementKind::Sum;
        e.font.bold = true;
        return e;
    };
    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("Total .................."), xs[1], 1.5, 100, 5, true));
    relatorio.add(s, soma(QStringLiteral("TotalPrevisto"), "PREVISTO", xs[2], 1.5, kValor));
    relatorio.add(s, soma(QStringLiteral("ppDBCalc2"), "BIM1", xs[3], 1.5, kValor));
    relatorio.add(s, soma(QStringLiteral("TotalArrecBim"), "ARRECBIM", xs[4], 1.5, kValor));
    relatorio.add(s, soma(QStringLiteral("TotalDifBim"), "DIFBIM", xs[5], 1.5, kDiferenca));
    relatorio.add(s, soma(QStringLiteral("TotalMetaAno"), "METAANO", xs[3], 6, kValor));
    relatorio.add(s, soma(QStringLiteral("TotalArrecAno"), "ARRECANO", xs[4], 6, kValor));
    relatorio.add(s, soma(QStringLiteral("TotalDifAno"), "DIFANO", xs[5], 6, kDiferenca));

    // The summary of the bimesters, a sub-report over its own rows.
    auto sub = std::make_shared<marovia::report::Layout>();
    sub->pipeline = QStringLiteral("resumo");
    const double rx[] = {0, 60, 100, 140, 180};
    const double rl = 38;
    Band& st = sub->title;
    st.elements.push_back(Rotulo({}, QStringLiteral("Resumo"), 0, 0, 100, 5, true));
    const char* rcab[][2] = {
        {"Período", ""}, {"Meta", ""}, {"Arrecadado", ""}, {"Diferença ", "do Período"}, {"Diferença ", "Acumulada"}};
    for (int i = 0; i < 5; ++i) {
        st.elements.push_back(
            Rotulo({}, QString::fromUtf8(rcab[i][0]), rx[i], 5, rl, 5, true, i ? Qt::AlignRight : Qt::AlignLeft));
        st.elements.push_back(Rotulo({}, QString::fromUtf8(rcab[i][1]), rx[i], 10, rl, 5, true, Qt::AlignRight));
    }
    st.height = 16;
    Band& sd = sub->detail;
    sd.height = 5;
    sd.elements.push_back(Campo(QStringLiteral("BIMESTRE"), rx[0], 0, 50));
    const char* rcampos[] = {"METABIM1", "ARRECBIM1", "DIFERENCA"};
    for (int i = 0; i < 3; ++i)
        sd.elements.push_back(Campo(QString::fromLatin1(rcampos[i]), rx[i + 1], 0, rl, kValor, Qt::AlignRight));
    Element acumulado = Campo({}, rx[4], 0, rl, kValor, Qt::AlignRight);
    acumulado.kind = ElementKind::Variable;
    acumulado.name = QStringLiteral("ppVariable3");
    sd.elements.push_back(acumulado);
    Band& ss = sub->summary;
    ss.elements.push_back(Rotulo({}, QStringLiteral("Total ....."), rx[0], 1, 50, 5, true));
    const char* rsomas[] = {"ResumoMeta", "ResumoArrecadado", "ppDBCalc10"};
    for (int i = 0; i < 3; ++i) {
        Element e = Campo(QString::fromLatin1(rcampos[i]), rx[i + 1], 1, rl, kValor, Qt::AlignRight);
        e.kind = ElementKind::Sum;
        e.name = QString::fromLatin1(rsomas[i]);
        e.font.bold = true;
        ss.elements.push_back(e);
    }
    Element variavel5 = Campo({}, rx[4], 1, rl, kValor, Qt::AlignRight);
    variavel5.kind = ElementKind::Variable;
    variavel5.name = QStringLiteral("ppVariable5");
    variavel5.font.bold = true;
    ss.elements.push_back(variavel5);
    MontaAssinaturas(relatorio, ss, 25, {2, 3, 1});
    ss.height = 41;
    Element resumo;
    resumo.kind = ElementKind::SubReport;
    resumo.name = QStringLiteral("subResumo");
    resumo.y = 14;
    resumo.width = w;
    resumo.height = 5;
    resumo.subLayout = sub;
    resumo.pipeline = QStringLiteral("resumo");
    relatorio.add(s, resumo);
    s.height = 20;
}
