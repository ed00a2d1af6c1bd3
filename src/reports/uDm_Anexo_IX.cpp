#include "reports/uDm_Anexo_IX.h"

#include "platform/db/Query.h"
#include "reports/BudgetYear.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// One statement per aggregate, keyed by ficha, from the year's first day up
// to the date: the commitments and their cancellations as
// COMMITMENT_OF_THE_YEAR has it, so the payables carried over from earlier
// years realize nothing here.
const TdmRelatorio::Agregado kAgregados[] = {
    {"Realizada", R"sql(select dp.ficha, sum(dp.vadem) from despes dp where dp.datae between :AnoInicio and :Data
and )sql" COMMITMENT_OF_THE_YEAR("dp") R"sql( group by dp.ficha)sql"},
    {"OrcaMais",
     "select desald.ficha, sum(valor) from desald left join desdis on desdis.ficha = desald.ficha "
     "where desdis.dotac <> 0 and valor > 0 and dtlan <= :Data group by desald.ficha"},
    {"OrcaMenos",
     "select desald.ficha, sum(valor) from desald left join desdis on desdis.ficha = desald.ficha "
     "where desdis.dotac <> 0 and valor < 0 and dtlan <= :Data group by desald.ficha"},
    {"ExtraMais",
     "select desald.ficha, sum(valor) from desald left join desdis on desdis.ficha = desald.ficha "
     "where desdis.dotac = 0 and valor > 0 and dtlan <= :Data group by desald.ficha"},
    {"ExtraMenos",
     "select desald.ficha, sum(valor) from desald left join desdis on desdis.ficha = desald.ficha "
     "where desdis.dotac = 0 and valor < 0 and dtlan <= :Data group by desald.ficha"},
};

const char* const kAnalitico =
    "select dd.Poder org, x.nome as Orgao, dd.Poder||dd.Orgao unid, o.nome as Unidade, dd.codlo, l.nome as Local, "
    "dd.cfpro, p.nome as ProjAtiv, dd.catec, c.nome as Categoria, dd.ficha, dd.dotac, a.nome as Acao "
    "from desdis dd left join tabpoder x on x.poder = dd.poder "
    "left join taborgao o on o.orgao = dd.orgao and o.poder = dd.poder "
    "left join tabunidade l on l.codlo = dd.codlo left join tabprojativ p on p.projativ = dd.projativ "
    "left join tabcatec c on c.catec = dd.catec left join tabacao a on a.acao = dd.acao and a.projativ = dd.projativ "
    "where (not cfpro is null) or (not cfpro='') order by dd.codlo, dd.cfpro, dd.catec";

const char* const kValores[] = {"Orcamentario", "Extraorcamentario", "Total", "Realizada", "Diferenca"};

}  // namespace

TdmAnexo_IX::TdmAnexo_IX(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_IX"));
    qrAgregado = new Query(nullptr, QStringLiteral("qrAgregado"), this);
    cdsAnalitico = new Query(nullptr, QStringLiteral("cdsAnalitico"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    relatorio.onCalc(QStringLiteral("ppVariable1"), [](BandContext& c) {
        return QVariant(TituloFuncional(c.value(QStringLiteral("CFPRO")).toString(),
                                        c.value(QStringLiteral("PROJATIV")).toString(),
                                        c.value(QStringLiteral("ACAO")).toString()));
    });
    ConectaSessao();
}

QString TdmAnexo_IX::TituloFuncional(const QString& cfpro, const QString& projativ, const QString& acao) {
    return cfpro.mid(17, 4) == QLatin1String("0000") ? projativ : acao;
}

void TdmAnexo_IX::imprime() {
    const Parametros ate =
        Parametros{{QStringLiteral("Data"), LeData(DTAFIM)}} + BudgetYear::OfWorkingYear().parameters();
    const SomasNomeadas soma = SomasDe(*qrAgregado, kAgregados, ate);
    const RowSet mestre = Consulta(*cdsAnalitico, QString::fromLatin1(kAnalitico));
    QStringList calculados;
    for (const char* c : kValores) calculados << QString::fromLatin1(c);
    linhas_ = ComColunas(mestre, calculados, [&](int r) {
        const QString ficha = mestre.value(r, QStringLiteral("FICHA")).toString().trimmed();
        auto s = [&](const char* nome) { return Soma(soma, nome, ficha); };
        const Decimal orcamentario =
            ValorDecimal(mestre.value(r, QStringLiteral("DOTAC"))) + s("OrcaMais") + s("OrcaMenos");
        const Decimal extra = s("ExtraMais") + s("ExtraMenos");
        const Decimal total = orcamentario + extra;
        return QVariantList{QVariant::fromValue(orcamentario), QVariant::fromValue(extra), QVariant::fromValue(total),
                            QVariant::fromValue(s("Realizada")), QVariant::fromValue(total - s("Realizada"))};
    });
    Imprime(relatorio, linhas_);
}

void TdmAnexo_IX::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    relatorio.layout().noData = marovia::report::NoDataBehaviour::BlankReport;
    const double y = MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-09"),
                                    QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA"));
    const double w = Largura(relatorio);
    const double xs[] = {0, 25, 120, 152, 184, 216, 248};
    const double l = 31;
    Band& h = relatorio.layout().pageHeader;
    relatorio.add(h, Rotulo({}, QStringLiteral("Código"), 0, y + 5, 24, 5, true));
    relatorio.add(h, Rotulo({}, QStringLiteral("Título"), xs[1], y + 5, 90, 5, true));
    relatorio.add(h, Rotulo({}, QStringLiteral("Autorizada"), xs[2], y, 2 * l + 1, 4, true, Qt::AlignHCenter));
    relatorio.add(h, Rotulo({}, QStringLiteral("Orçamentário e"), xs[2], y + 4, l, 4, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Suplementares"), xs[2], y + 8, l, 4, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Especiais e"), xs[3], y + 4, l, 4, true, Qt::AlignRight));
    relatorio.add(h, Rotulo({}, QStringLiteral("Extraorçamentário"), xs[3], y + 8, l, 4, true, Qt::AlignRight));
    const char* resto[] = {"Total", "Realizada", "Diferença"};
    for (int i = 0; i < 3; ++i)
        relatorio.add(h, Rotulo({}, QString::fromUtf8(resto[i]), xs[4 + i], y + 8, l, 4, true, Qt::AlignRight));
    relatorio.add(h, Linha(0, y + 12.5, w));
    h.height = y + 13;

    auto somas = [&](Band& b, const QString& prefixo, const QString& grupo, double yy) {
        for (int i = 0; i < 5; ++i) {
            Element e = Valor(QString::fromLatin1(kValores[i]), xs[2 + i], yy, l);
            e.kind = ElementKind::Sum;
            e.name = prefixo + QString::fromLatin1(kValores[i]);
            e.resetGroup = grupo;
            e.font.bold = true;
            relatorio.add(b, e);
        }
    };
    auto grupo = [&](const QString& nome, const QString& quebra, const QString& codigo, const QString& titulo,
                     const QString& rodape, const QString& prefixo) -> marovia::report::Group& {
        auto& g = relatorio.addGroup(nome, quebra);
        Element c = Campo(codigo, 0, 0.5, 24);
        c.font.bold = true;
        relatorio.add(g.header, c);
        if (!titulo.isEmpty()) {
            Element t = Campo(titulo, xs[1], 0.5, 150);
            t.font.bold = true;
            relatorio.add(g.header, t);
        }
        g.header.height = 5.5;
        if (!rodape.isEmpty()) {
            relatorio.add(g.footer, Rotulo({}, rodape, xs[1], 0.5, 90, 5, true));
            somas(g.footer, prefixo, nome, 0.5);
            g.footer.height = 6;
        }
        return g;
    };
    grupo(QStringLiteral("grpOrg"), QStringLiteral("ORG"), QStringLiteral("ORG"), QStringLiteral("ORGAO"),
          QStringLiteral("Total Orgão"), QStringLiteral("Orgao"));
    grupo(QStringLiteral("grpUnid"), QStringLiteral("UNID"), QStringLiteral("UNID"), QStringLiteral("UNIDADE"), {}, {});
    grupo(QStringLiteral("grpLocal"), QStringLiteral("CODLO"), QStringLiteral("CODLO"), QStringLiteral("LOCAL"),
          QStringLiteral("Total Local"), QStringLiteral("Local"));
    auto& funcional = grupo(QStringLiteral("grpFuncional"), QStringLiteral("CFPRO"), QStringLiteral("CFPRO"), {},
                            QStringLiteral("Total Funcional (Projeto/Atividade)"), QStringLiteral("Funcional"));
    // The functional code is 21 characters in bold, wider than the other
    // codes' column: its box takes it whole and its title starts after it.
    const double larguraFuncional = 40;
    for (Element& e : funcional.header.elements)
        if (e.field == QLatin1String("CFPRO")) e.width = larguraFuncional;
    Element variavel = Campo({}, larguraFuncional + 1, 0.5, 150);
    variavel.kind = ElementKind::Variable;
    variavel.name = QStringLiteral("ppVariable1");
    variavel.font.bold = true;
    relatorio.add(funcional.header, variavel);

    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("CATEC"), 0, 0, 24));
    relatorio.add(d, Campo(QStringLiteral("CATEGORIA"), xs[1], 0, 90));
    for (int i = 0; i < 5; ++i) relatorio.add(d, Valor(QString::fromLatin1(kValores[i]), xs[2 + i], 0, l));

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("Total Orçamentário"), xs[1], 1.5, 90, 5, true));
    somas(s, QStringLiteral("Geral"), {}, 1.5);
    MontaAssinaturas(relatorio, s, 25, {2, 3, 1});
    Band& f = relatorio.layout().pageFooter;
    f.height = 5;
    relatorio.add(f, Rotulo(QStringLiteral("lblRodape"), QStringLiteral("MAROVIA"), 0, 0, w, 5));
}
