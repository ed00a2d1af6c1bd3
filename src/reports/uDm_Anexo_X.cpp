#include "reports/uDm_Anexo_X.h"

#include "platform/db/Query.h"

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;

namespace {

// Ordered by branch, body, unit and ficha, so a unit's fichas always come
// together and the unit prints as one group with one total.
const char* const kRelatorio = R"(select desdis.poder, p.nome as nomepoder,
desdis.poder||desdis.orgao orgao, o.nome as nomeorgao,
desdis.codlo, u.nome as nomeunidade,
x.ficha, desdis.catec, c.nome as Categoria,
(select sum(a.valor) from desald a where a.valor>0 and extract(month from a.dtlan) = :Mes and a.ficha = x.ficha) SuplePosPer,
(select sum(b.valor)*-1 from desald b where b.valor<0 and extract(month from b.dtlan) = :Mes and b.ficha = x.ficha) SupleNegPer,
(select sum(c.valor) from desald c where c.valor>0 and extract(month from c.dtlan)<= :Mes and c.ficha = x.ficha) SuplePosAtu,
(select sum(d.valor)*-1 from desald d where d.valor<0 and extract(month from d.dtlan)<= :Mes and d.ficha = x.ficha) SupleNegAtu
from desald x
inner join desdis on desdis.ficha=x.ficha
inner join tabpoder p on p.poder = desdis.poder
inner join taborgao o on o.orgao = desdis.orgao and o.poder = desdis.poder
inner join tabunidade u on u.codlo = desdis.codlo
inner join tabcatec c on c.catec = desdis.catec
and extract(month from x.dtlan) <= :Mes
group by desdis.poder, p.nome, desdis.orgao, o.nome,
desdis.codlo, u.nome,
x.ficha, desdis.catec, c.nome
order by desdis.poder, desdis.orgao, desdis.codlo, x.ficha)";

}  // namespace

TdmAnexo_X::TdmAnexo_X(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_X"));
    sqlRelatorio = new Query(nullptr, QStringLiteral("sqlRelatorio"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    ConectaSessao();
}

void TdmAnexo_X::imprime() {
    linhas_ = Consulta(*sqlRelatorio, QString::fromLatin1(kRelatorio), MesExigido(QStringLiteral("Mes")));
    Imprime(relatorio, linhas_);
}

void TdmAnexo_X::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-10"), QStringLiteral("SUPLEMENTAÇÕES E REDUÇÕES ORÇAMENTÁRIAS"));
    const double w = Largura(relatorio);
    const double xs[] = {0, 14, 30, 103, 128, 153, 178};
    const double l = 24;

    auto& unidade = relatorio.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
    unidade.keepTogether = true;
    Band& gh = unidade.header;
    const char* pares[][2] = {{"PODER", "NOMEPODER"}, {"ORGAO", "NOMEORGAO"}, {"CODLO", "NOMEUNIDADE"}};
    for (int i = 0; i < 3; ++i) {
        Element codigo = Campo(QString::fromLatin1(pares[i][0]), 0, 1 + 5 * i, 14);
        codigo.font.bold = true;
        relatorio.add(gh, codigo);
        Element nome = Campo(QString::fromLatin1(pares[i][1]), 15, 1 + 5 * i, 120);
        nome.font.bold = true;
        relatorio.add(gh, nome);
    }
    relatorio.add(gh, Rotulo({}, QStringLiteral("----------------- Suplementações ---------------"), xs[3], 17,
                             2 * l + 1, 5, true, Qt::AlignHCenter));
    relatorio.add(gh, Rotulo({}, QStringLiteral("----------------- Reduções ---------------"), xs[5], 17, 2 * l + 1, 5,
                             true, Qt::AlignHCenter));
    const char* periodos[] = {"No Período", "No Ano", "No Período", "No Ano"};
    for (int i = 0; i < 4; ++i)
        relatorio.add(gh, Rotulo({}, QString::fromUtf8(periodos[i]), xs[3 + i], 22, l, 5, true, Qt::AlignRight));
    relatorio.add(gh, Linha(0, 27.5, w));
    gh.height = 28;

    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, Campo(QStringLiteral("FICHA"), xs[0], 0, 13));
    relatorio.add(d, Campo(QStringLiteral("CATEC"), xs[1], 0, 15));
    relatorio.add(d, Campo(QStringLiteral("CATEGORIA"), xs[2], 0, 72));
    // Zero printed; an empty amount (no change of that kind) prints nothing.
    const char* valores[] = {"SUPLEPOSPER", "SUPLEPOSATU", "SUPLENEGPER", "SUPLENEGATU"};
    for (int i = 0; i < 4; ++i)
        relatorio.add(d,
                      Campo(QString::fromLatin1(valores[i]), xs[3 + i], 0, l, QStringLiteral(",0.00"), Qt::AlignRight));

    auto soma = [&](const QString& nome, const char* campo, double x, double y, const QString& grupo) {
        Element e = Campo(QString::fromLatin1(campo), x, y, l, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.kind = ElementKind::Sum;
        e.name = nome;
        e.resetGroup = grupo;
        e.font.bold = true;
        return e;
    };
    Band& gf = unidade.footer;
    relatorio.add(gf, Rotulo({}, QStringLiteral("Total "), xs[2], 1, 60, 5, true));
    for (int i = 0; i < 4; ++i)
        relatorio.add(gf, soma(QStringLiteral("Total") + QString::fromLatin1(valores[i]), valores[i], xs[3 + i], 1,
                               QStringLiteral("grpUnidade")));
    gf.height = 8;

    Band& s = relatorio.layout().summary;
    relatorio.add(s, Linha(0, 0.5, w));
    relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL GERAL"), xs[2], 1.5, 60, 5, true));
    for (int i = 0; i < 4; ++i)
        relatorio.add(s,
                      soma(QStringLiteral("Geral") + QString::fromLatin1(valores[i]), valores[i], xs[3 + i], 1.5, {}));
    MontaAssinaturas(relatorio, s, 25, {2, 3, 1});
}
