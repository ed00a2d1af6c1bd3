#include "reports/uDm_Anexo_TC17.h"

#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "reports/BudgetYear.h"

#include <QRegularExpression>

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;

namespace {

// One row per type of credit; %C the ficha condition on `d`, %A the same on
// `a`, %X the accounts row 4 leaves out of what was committed, liquidated
// and paid (%XA on `a`), %E the entity condition on `d`, %EA on `a`. The
// commitments, their cancellations, liquidations and payments count from the
// year's first day to the month's last as COMMITMENT_OF_THE_YEAR has it;
// allocation changes are the year's own.
const char* const kTipo = R"(select %ORDEM as ORDEM, cast('%TIPO' as char(15)) as TIPO,
%INICIAL as INICIAL,
coalesce(sum(a.DOTAC), 0.00) + (select coalesce(sum(s.VALOR), 0.00) from DESALD s
  inner join DESDIS d on d.FICHA = s.FICHA
  where %C %E and extract(month from s.DTLAN) <= :MES) as ATUALIZADA,
(select coalesce(sum(e.VADEM), 0.00) - coalesce(sum(e.ANULA), 0.00) from DESPES e
  inner join DESDIS d on d.FICHA = e.FICHA
  where %C %X %E and e.DATAE between :AnoInicio and :MesFim and )" COMMITMENT_OF_THE_YEAR("e") R"() as EMPENHADO,
(select coalesce(sum(l.VADEM), 0.00) - coalesce(sum(l.ANULA), 0.00) from VIEWLIQ l
  inner join DESPES e on e.PKEMP = l.PKEMP
  inner join DESDIS d on d.FICHA = e.FICHA
  where %C %X %E and l.DATAE between :AnoInicio and :MesFim and )" COMMITMENT_OF_THE_YEAR("e") R"() as LIQUIDADO,
(select coalesce(sum(p.VAPAG), 0.00) from VIEWVAPAG p
  inner join DESPES e on e.PKEMP = p.PKEMP
  inner join DESDIS d on d.FICHA = e.FICHA
  where %C %X %E and p.DTPAG between :AnoInicio and :MesFim and )" COMMITMENT_OF_THE_YEAR("e") R"() as PAGO,
(coalesce(sum(a.DOTAC), 0.00) + (select coalesce(sum(s.VALOR), 0.00) from DESALD s
  inner join DESDIS d on d.FICHA = s.FICHA
  where %C %E and extract(month from s.DTLAN) <= :MES))
- (select coalesce(sum(e.VADEM), 0.00) - coalesce(sum(e.ANULA), 0.00) from DESPES e
  inner join DESDIS d on d.FICHA = e.FICHA
  where %C %X %E and e.DATAE between :AnoInicio and :MesFim and )" COMMITMENT_OF_THE_YEAR("e") R"() as SALDO
from DESDIS a
where %A %XA %EA)";

struct Tipo {
    int ordem;
    const char* tipo;
    const char* condicao;  // on `d`
    bool excluiContas;
};

const Tipo kTipos[] = {
    {1, "Inicial", "(d.EXTRA = 'N' or d.EXTRA is null) and d.DOTAC > 0.00", false},
    {2, "Suplementares", "(d.EXTRA = 'N' or d.EXTRA is null) and d.DOTAC = 0.00 and d.CREDITO = 'OR'", false},
    {3, "Especiais", "(d.EXTRA = 'N' or d.EXTRA is null) and d.DOTAC = 0.00 and d.CREDITO = 'ES'", false},
    {4, "Extraordinários", "(d.EXTRA = 'N' or d.EXTRA is null) and d.DOTAC = 0.00 and d.CREDITO = 'EX'", true},
};

const char* const kContas = "and (d.BALCO not like '3237%' and d.BALCO not like '3211%')";

QString condicaoEntidade(const QString& alias, const QList<qlonglong>& entidades) {
    if (entidades.isEmpty()) return {};
    QStringList termos;
    for (qlonglong e : entidades) termos << alias + QStringLiteral(".EMPRESA = ") + QString::number(e);
    return QStringLiteral("and (") + termos.join(QStringLiteral(" or ")) + u')';
}

QString paraA(QString s) {
    return s.replace(QStringLiteral("d."), QStringLiteral("a."));
}

}  // namespace

TdmAnexo_TC17::TdmAnexo_TC17(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dmAnexo_TC17"));
    sqlREL = new Query(nullptr, QStringLiteral("sqlREL"), this);
    montaRelatorio();
    ConectaSessao();
}

QList<qlonglong> TdmAnexo_TC17::CodigosEntidade(const QString& filtro) {
    QList<qlonglong> codigos;
    if (filtro.trimmed().isEmpty()) return codigos;
    static const QRegularExpression termo(QStringLiteral("d\\.EMPRESA\\s*=\\s*(\\d{1,9})"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString resto = filtro;
    for (auto it = termo.globalMatch(filtro); it.hasNext();) codigos << it.next().captured(1).toLongLong();
    resto.replace(termo, QString());
    // What is left may only be the joining words and the parentheses.
    static const QRegularExpression ligacoes(QStringLiteral("^(\\s|\\(|\\)|\\band\\b|\\bor\\b)*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (codigos.isEmpty() || !ligacoes.match(resto).hasMatch())
        throw marovia::Error(QStringLiteral("Filtro de entidade inválido: %1").arg(filtro.trimmed()));
    return codigos;
}

QString TdmAnexo_TC17::Comando(const QList<qlonglong>& entidades) {
    const QString entD = condicaoEntidade(QStringLiteral("d"), entidades);
    const QString entA = condicaoEntidade(QStringLiteral("a"), entidades);
    QStringList selects;
    for (const Tipo& t : kTipos) {
        const QString c = QString::fromLatin1(t.condicao);
        const QString x = t.excluiContas ? QString::fromLatin1(kContas) : QString();
        QString s = QString::fromLatin1(kTipo);
        s.replace(QStringLiteral("%ORDEM"), QString::number(t.ordem))
            .replace(QStringLiteral("%TIPO"), QString::fromUtf8(t.tipo))
            .replace(QStringLiteral("%INICIAL"),
                     t.ordem == 1 ? QStringLiteral("coalesce(sum(a.DOTAC), 0.00)") : QStringLiteral("0.00"))
            .replace(QStringLiteral("%XA"), paraA(x))
            .replace(QStringLiteral("%X"), x)
            .replace(QStringLiteral("%EA"), entA)
            .replace(QStringLiteral("%E"), entD)
            .replace(QStringLiteral("%A"), paraA(c))
            .replace(QStringLiteral("%C"), c);
        selects << s;
    }
    return selects.join(QStringLiteral("\nunion\n")) + QStringLiteral("\norder by 1");
}

void TdmAnexo_TC17::imprime() {
    const Parametros mes = MesExigido(QStringLiteral("MES"));
    const QList<qlonglong> entidades = CodigosEntidade(FILTRO);
    Cabecalho(Relatorio);
    linhas_ = Consulta(*sqlREL, Comando(entidades), mes + BudgetYear::OfWorkingYear().parameters(FormTag));
    // Its row of the member table names no layout file: the built-in
    // layout always prints.
    Imprime(Relatorio, linhas_);
}

void TdmAnexo_TC17::montaRelatorio() {
    auto& page = Relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    const double topo = MontaCabecalho(Relatorio, QStringLiteral("ANEXO XVII"), QStringLiteral("TIPOS DE CRÉDITOS"));
    DefineTexto(Relatorio, QStringLiteral("Titulo1"), QStringLiteral("Resolução TC Nº 112, de 09 de dezembro de 2020"));
    DefineTexto(Relatorio, QStringLiteral("Estado"), QStringLiteral("ANEXO TC-112"));
    const double w = Largura(Relatorio);
    Band& ph = Relatorio.layout().pageHeader;
    const double xs[] = {0, 60, 95, 130, 165, 200, 235};
    const double l = 33;
    const char* cabecalhos[] = {"Tipos de Crédito",          "Dotação Inicial (d)",   "Dotação Atualizada (e)",
                                "Despesa Empenhada (f)",     "Despesa Liquidada (g)", "Despesa paga (h)",
                                "Saldo da dotação (i)=(e-f)"};
    for (int i = 0; i < 7; ++i)
        Relatorio.add(ph, Rotulo({}, QString::fromUtf8(cabecalhos[i]), xs[i], topo + 1, i ? l : 58, 8, true,
                                 i ? Qt::AlignRight : Qt::AlignLeft));
    Relatorio.add(ph, Linha(0, topo + 9.5, w));
    ph.height = topo + 10;

    const char* valores[] = {"INICIAL", "ATUALIZADA", "EMPENHADO", "LIQUIDADO", "PAGO", "SALDO"};
    Band& d = Relatorio.layout().detail;
    d.height = 5;
    Relatorio.add(d, Campo(QStringLiteral("TIPO"), xs[0], 0, 58));
    for (int i = 0; i < 6; ++i)
        Relatorio.add(d, Campo(QString::fromLatin1(valores[i]), xs[i + 1], 0, l, QStringLiteral("#,0.00;-#,0.00"),
                               Qt::AlignRight));

    Band& s = Relatorio.layout().summary;
    Relatorio.add(s, Linha(0, 0.5, w));
    Relatorio.add(s, Rotulo({}, QStringLiteral("TOTAL"), xs[0], 1.5, 58, 5, true));
    for (int i = 0; i < 6; ++i) {
        Element e =
            Campo(QString::fromLatin1(valores[i]), xs[i + 1], 1.5, l, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.kind = ElementKind::Sum;
        e.name = QStringLiteral("Total") + QString::fromLatin1(valores[i]);
        e.font.bold = true;
        Relatorio.add(s, e);
    }
    Element variavel = Rotulo(QStringLiteral("ppVariable2"), {}, 0, 8, w, 5, false, Qt::AlignHCenter);
    Relatorio.add(s, variavel);
    Relatorio.add(s, Rotulo(QStringLiteral("cidade"), {}, 0, 14, 80, 5));
    Relatorio.add(s, Rotulo(QStringLiteral("nomedata"), {}, 0, 19, 80, 5));
    MontaAssinaturas(Relatorio, s, 30, {2, 1});
}
