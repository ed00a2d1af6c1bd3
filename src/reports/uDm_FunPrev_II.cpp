#include "reports/uDm_FunPrev_II.h"

#include "platform/db/Query.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::Layout;
using marovia::report::RowSet;

namespace {

// The journal accounts of four groups and the chart's levels above them
// (four, three and two characters), each title indented by its level. The
// group prefixes are fixed per list.
const char* const kLista = R"(select balco, cast('      '||max(titco) as varchar(60)) as titco,
cast(0 as numeric(14,2)) as devmes, cast(0 as numeric(14,2)) as cremes,
cast(0 as numeric(14,2)) as devacu, cast(0 as numeric(14,2)) as creacu, 1 as origem
from condia where %1 group by balco
union
select c.balco, cast('    '||c.titco as varchar(60)), cast(0 as numeric(14,2)), cast(0 as numeric(14,2)),
cast(0 as numeric(14,2)), cast(0 as numeric(14,2)), 2
from conpla c where substring(c.balco from 5 for 2) = '00'
and substring(c.balco from 1 for 4) in (select substring(balco from 1 for 4) from condia where %1)
union
select c.balco, cast('  '||c.titco as varchar(60)), cast(0 as numeric(14,2)), cast(0 as numeric(14,2)),
cast(0 as numeric(14,2)), cast(0 as numeric(14,2)), 3
from conpla c where substring(c.balco from 4 for 3) = '000'
and substring(c.balco from 1 for 3) in (select substring(balco from 1 for 3) from condia where %1)
union
select c.balco, cast(c.titco as varchar(60)), cast(0 as numeric(14,2)), cast(0 as numeric(14,2)),
cast(0 as numeric(14,2)), cast(0 as numeric(14,2)), 4
from conpla c where substring(c.balco from 3 for 4) = '0000'
and substring(c.balco from 1 for 2) in (select substring(balco from 1 for 2) from condia where %1)
order by 1)";

const char* const kSomaConta =
    R"(select sum(debit) as Deb, sum(credi) as Cre from condia where %1 %2 and datae <= :FIM)";

const char* const kAtivo[4] = {"31", "33", "35", "37"};
const char* const kPassivo[4] = {"32", "34", "36", "38"};
const char* const kVarAti[4] = {"41", "43", "45", "47"};
const char* const kVarPas[4] = {"42", "44", "46", "48"};

const QString kFormato = QStringLiteral("#,0.00;-#,0.00");

enum Coluna { cBalco, cTitco, cDevMes, cCreMes, cDevAcu, cCreAcu, cOrigem };

QVariant v(const Decimal& d) {
    return QVariant::fromValue(d);
}

}  // namespace

TdmFunPrev_II::TdmFunPrev_II(QObject* owner) : TdmFundoPrevidencia(owner) {
    setObjectName(QStringLiteral("dmFunPrev_II"));
    qrLista = new Query(nullptr, QStringLiteral("qrLista"), this);
    qrAux = new Query(nullptr, QStringLiteral("qrAux"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    for (const auto& [banda, linha] :
         {std::pair{"ppDetailBand2", "ppLinePassivo"}, std::pair{"ppDetailBand4", "ppLineVarPas"}})
        LinhaSoNaSoma(relatorio, QString::fromLatin1(banda), QString::fromLatin1(linha), QStringLiteral("TITCO"),
                      QStringLiteral("SOMA: "));
    ConectaSessao();
}

void TdmFunPrev_II::imprime() {
    const QDate inicio = LeData(DTAINICIO);
    const QDate fim = LeData(DTAFIM);
    try {
        ADebMes = ADebAcu = PCreMes = PCreAcu = Decimal();
        abreLista(qrAtivo, kAtivo);
        Calcula(qrAtivo, inicio, fim);
        abreLista(qrPassivo, kPassivo);
        Calcula(qrPassivo, inicio, fim);
        ADebMes = ADebAcu = PCreMes = PCreAcu = Decimal();
        abreLista(qrVarAti, kVarAti);
        Calcula(qrVarAti, inicio, fim);
        abreLista(qrVarPas, kVarPas);
        Calcula(qrVarPas, inicio, fim);
        listas_ = RowSet({{QStringLiteral("LISTA")}});
        for (int i = 1; i <= 4; ++i) listas_.addRow({i});
        relatorio.setData(&listas_);
        relatorio.setData(&qrAtivo, QStringLiteral("qrAtivo"));
        relatorio.setData(&qrPassivo, QStringLiteral("qrPassivo"));
        relatorio.setData(&qrVarAti, QStringLiteral("qrVarAti"));
        relatorio.setData(&qrVarPas, QStringLiteral("qrVarPas"));
        AplicaLayout(relatorio);
        relatorio.print();
    } catch (...) {
        qrLista->close();
        qrAux->close();
        for (RowSet* r : {&qrAtivo, &qrPassivo, &qrVarAti, &qrVarPas}) r->clear();
        throw;
    }
    for (RowSet* r : {&qrAtivo, &qrPassivo, &qrVarAti, &qrVarPas}) r->clear();
}

void TdmFunPrev_II::abreLista(RowSet& lista, const char* const prefixos[4]) {
    QStringList condicoes;
    for (int i = 0; i < 4; ++i) condicoes << QStringLiteral("balco like '%1%'").arg(QString::fromLatin1(prefixos[i]));
    qrLista->close();
    qrLista->setSql(QString::fromLatin1(kLista).arg(u'(' + condicoes.join(QStringLiteral(" or ")) + u')'));
    qrLista->open();
    lista = Linhas(*qrLista);
    qrLista->close();
}

std::pair<Decimal, Decimal> TdmFunPrev_II::somas(const QString& balco, bool prefixo, const QDate* inicio,
                                                 const QDate& fim) {
    qrAux->close();
    qrAux->clearParams();
    qrAux->setSql(QString::fromLatin1(kSomaConta)
                      .arg(prefixo ? QStringLiteral("balco like :CONTA") : QStringLiteral("balco = :CONTA"),
                           inicio ? QStringLiteral("and datae >= :INICIO") : QString()));
    qrAux->setParam(QStringLiteral("CONTA"), prefixo ? balco + u'%' : balco);
    if (inicio) qrAux->setParam(QStringLiteral("INICIO"), *inicio);
    qrAux->setParam(QStringLiteral("FIM"), fim);
    qrAux->open();
    std::pair<Decimal, Decimal> r;
    if (!qrAux->eof()) r = {ValorDecimal(qrAux->value(0)), ValorDecimal(qrAux->value(1))};
    qrAux->close();
    return r;
}

void TdmFunPrev_II::Calcula(RowSet& lista, const QDate& inicio, const QDate& fim) {
    const bool devedor = &lista == &qrAtivo || &lista == &qrVarAti;
    RowSet calculada(lista.columns());
    for (int r = 0; r < lista.rowCount(); ++r) {
        const QString balco = lista.value(r, cBalco).toString().trimmed();
        // A journal account sums its own code; a level of the chart sums every
        // account under it (its code without the trailing zeros).
        const bool conta = lista.value(r, cOrigem).toInt() == 1;
        QString prefixo = balco;
        if (!conta)
            while (prefixo.endsWith(u'0')) prefixo.chop(1);
        const bool grupo = balco.mid(2, 4) == QLatin1String("0000");
        const auto [debMes, creMes] = somas(prefixo, !conta, &inicio, fim);
        const auto [debAcu, creAcu] = somas(prefixo, !conta, nullptr, fim);
        Decimal devMes, creMesV, devAcu, creAcuV;
        if (devedor) {
            devMes = debMes - creMes;
            devAcu = debAcu - creAcu;
            if (grupo) {
                ADebMes = ADebMes + devMes;
                ADebAcu = ADebAcu + devAcu;
            }
        } else {
            creMesV = creMes - debMes;
            creAcuV = creAcu - debAcu;
            if (grupo) {
                PCreMes = PCreMes + creMesV;
                PCreAcu = PCreAcu + creAcuV;
            }
        }
        calculada.addRow({lista.value(r, cBalco), lista.value(r, cTitco), v(devMes), v(creMesV), v(devAcu), v(creAcuV),
                          lista.value(r, cOrigem)});
    }
    const auto soma = [&] {
        calculada.addRow({QString(), QStringLiteral("SOMA: "), v(ADebMes), v(PCreMes), v(ADebAcu), v(PCreAcu), 0});
    };
    const Decimal zero;
    if (&lista == &qrAtivo || &lista == &qrPassivo) {
        const auto [deb, cre] = somas(QStringLiteral("391101"), false, &inicio, fim);
        const Decimal saldo = deb - cre;
        if (&lista == &qrAtivo && zero < saldo) {
            const auto [debAcu, creAcu] = somas(QStringLiteral("391101"), false, nullptr, fim);
            ADebMes = ADebMes + saldo;
            ADebAcu = ADebAcu + (debAcu - creAcu);
            calculada.addRow({QStringLiteral("391101"), QStringLiteral("PASSIVO REAL DESCOBERTO"), v(saldo), v(zero),
                              v(debAcu - creAcu), v(zero), 0});
        }
        if (&lista == &qrPassivo) {
            if (saldo < zero) {
                const auto [debAcu, creAcu] = somas(QStringLiteral("391101"), false, nullptr, fim);
                PCreMes = PCreMes + (cre - deb);
                PCreAcu = PCreAcu + (creAcu - debAcu);
                calculada.addRow({QStringLiteral("391101"), QStringLiteral("ATIVO REAL LÍQUIDO"), v(zero), v(cre - deb),
                                  v(zero), v(creAcu - debAcu), 0});
            }
            soma();
        }
    }
    if (&lista == &qrVarPas) {
        const auto [deb, cre] = somas(QStringLiteral("491101"), false, &inicio, fim);
        const auto [debAcu, creAcu] = somas(QStringLiteral("491101"), false, nullptr, fim);
        if (!(zero < deb - cre)) {
            PCreMes = PCreMes + (cre - deb);
            PCreAcu = PCreAcu + (creAcu - debAcu);
            calculada.addRow({QStringLiteral("491101"), QStringLiteral("RESULTADO PATRIMONIAL (Superávit)"), v(zero),
                              v(cre - deb), v(zero), v(creAcu - debAcu), 0});
        } else {
            ADebMes = ADebMes + (deb - cre);
            ADebAcu = ADebAcu + (debAcu - creAcu);
            calculada.addRow({QStringLiteral("491101"), QStringLiteral("RESULTADO PATRIMONIAL (Déficit)"), v(deb - cre),
                              v(zero), v(debAcu - creAcu), v(zero), 0});
        }
        soma();
    }
    lista = std::move(calculada);
}

void TdmFunPrev_II::montaRelatorio() {
    const double xEspecificacao = 16;
    MontaTopo(relatorio, QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - ACOMPANHAMENTO CONTÁBIL"),
              QStringLiteral("Classificação Contábil"), 15, xEspecificacao);
    const auto& page = relatorio.layout().page;
    const double w = Largura(relatorio);
    const double l = kLarguraSaldo;

    const auto corpo = [&](Band& d, const QString& linha) {
        d.height = 5;
        if (!linha.isEmpty()) {
            Element regra = Linha(0, 0, w);
            regra.name = linha;
            d.elements.push_back(regra);
        }
        d.elements.push_back(Campo(QStringLiteral("BALCO"), 0, 0.3, 15));
        d.elements.push_back(Campo(QStringLiteral("TITCO"), xEspecificacao, 0.3, 86));
        const char* valores[] = {"DEVMES", "CREMES", "DEVACU", "CREACU"};
        for (int i = 0; i < 4; ++i)
            d.elements.push_back(Campo(QString::fromLatin1(valores[i]), kSaldosX[i], 0.3, l, kFormato, Qt::AlignRight));
    };
    // One detail row per list; each row shows its own list's sub-report, so
    // the lists follow one another and each breaks across pages. A list's
    // title heads its first rows ("ATIVO" thus only on the first page).
    Band& d = relatorio.layout().detail;
    d.name = QStringLiteral("detalheListas");
    d.height = 5;
    struct Lista {
        const char* nome;
        const char* pipeline;
        const char* banda;
        const char* titulo;
        const char* linha;
    };
    const Lista listas[] = {
        {"subAtivo", "qrAtivo", "ppDetailBand1", "ATIVO", ""},
        {"subPassivo", "qrPassivo", "ppDetailBand2", "PASSIVO", "ppLinePassivo"},
        {"subVarAti", "qrVarAti", "ppDetailBand3", "VARIAÇÕES PATRIMONIAIS", ""},
        {"subVarPas", "qrVarPas", "ppDetailBand4", "", "ppLineVarPas"},
    };
    for (const Lista& li : listas) {
        auto sub = std::make_shared<Layout>();
        sub->name = QString::fromLatin1(li.nome);
        sub->pipeline = QString::fromLatin1(li.pipeline);
        sub->page = page;
        sub->detail.name = QString::fromLatin1(li.banda);
        corpo(sub->detail, QString::fromLatin1(li.linha));
        const QString titulo = QString::fromUtf8(li.titulo);
        if (!titulo.isEmpty()) {
            Element t = Rotulo(QStringLiteral("lbl") + sub->name, titulo, 0, 1, 80, 5, true);
            sub->title.elements.push_back(t);
            sub->title.height = 7;
        }
        Element e;
        e.kind = ElementKind::SubReport;
        e.name = sub->name;
        e.width = w;
        e.height = 5;
        e.subLayout = sub;
        e.pipeline = sub->pipeline;
        relatorio.add(d, e);
    }
    relatorio.onBeforePrint(d.name, [](BandContext& ctx) {
        const int lista = ctx.value(QStringLiteral("LISTA")).toInt();
        const char* nomes[] = {"subAtivo", "subPassivo", "subVarAti", "subVarPas"};
        for (int i = 0; i < 4; ++i) ctx.element(QString::fromLatin1(nomes[i])).visible = lista == i + 1;
    });

    Band& ss = relatorio.layout().summary;
    MontaAssinaturas(relatorio, ss, 20, {2, 3, 1});
    ss.height = 36;
}
