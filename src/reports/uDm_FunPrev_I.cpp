#include "reports/uDm_FunPrev_I.h"

#include "platform/db/Query.h"

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

const char* const kTituloReceita = R"(select nomre from rectab where substring(codre from 1 for 10) = :CONTA)";
const char* const kTituloDespesa = R"(select nome from tabcatec where substring(catec from 1 for 9) = :CONTA)";

// The entry sums of the fund's fichas; the code condition is one bound
// pattern per prefix, the lower date bound only for the period's amount. The
// expense is the year's budget execution: commitments and their cancellations
// from the year's first day, as COMMITMENT_OF_THE_YEAR has it, so a payable
// carried over from an earlier year adds nothing.
const char* const kSomaReceita = R"(select sum(varec) as Total from receit
left join recdis on recdis.ficha=receit.ficha
where %1 %2 and dtlan <= :FIM and recdis.tipo='PR')";
const char* const kSomaDespesa = R"(select sum(dp.vadem) as Total from despes dp
left join desdis on desdis.ficha=dp.ficha
where %1 %2 and dp.datae between :AnoInicio and :FIM and )" COMMITMENT_OF_THE_YEAR("dp") R"(
and desdis.tipo='PR')";

const QString kFormato = QStringLiteral("#,0.00;-#,0.00");

QStringList p(std::initializer_list<const char*> codigos) {
    QStringList l;
    for (const char* c : codigos) l << QString::fromLatin1(c);
    return l;
}

}  // namespace

const std::vector<TdmFunPrev_I::LinhaFundo>& TdmFunPrev_I::LinhasReceita() {
    // Every line and TOTAL counts the same codes the lines under it show:
    // the TOTAL keeps all of 1922 and takes 1920 as line 1900.00.00 does.
    static const QStringList receitasCorrentes =
        p({"1210.29.01", "1210.29.07", "1210.46.01", "1320", "1321", "1910", "1912", "1920", "1922.99", "1990.99"});
    static const QStringList contribuicoes = p({"1210.29.01", "1210.29.07", "1210.46.01"});
    static const std::vector<LinhaFundo> linhas = {
        {"1000.00.00", receitasCorrentes},
        {"1200.00.00", contribuicoes},
        {"1210.00.00", contribuicoes},
        {"1210.29.00", p({"1210.29.01", "1210.29.07"})},
        {"1210.29.01", p({"1210.29.01"})},
        {"1210.29.07", p({"1210.29.07"})},
        {"1210.46.00", p({"1210.46.01"})},
        {"1210.46.01", p({"1210.46.01"})},
        {"1300.00.00", p({"1320", "1321"})},
        {"1320.00.00", p({"1320"})},
        {"1321.00.00", p({"1321"})},
        {"1900.00.00", p({"1910", "1912", "1920", "1922.99", "1990.99"})},
        {"1910.00.00", p({"1910"})},
        {"1912.00.00", p({"1912"})},
        {"1920.00.00", p({"1920"})},
        {"1922.00.00", p({"1922.99"})},
        {"1922.99.00", p({"1922.99"})},
        {"1990.00.00", p({"1990.99"})},
        {"1990.99.00", p({"1990.99"})},
        {"2000.00.00", p({"2590"})},
        {"2500.00.00", p({"2590"})},
        {"2590.00.00", p({"2590"})},
        {"TOTAL", p({"1210.29.01", "1210.29.07", "1210.46.01", "1320", "1321", "1910", "1912", "1920", "1922",
                     "1990.99", "2590"})},
    };
    return linhas;
}

const std::vector<TdmFunPrev_I::LinhaFundo>& TdmFunPrev_I::LinhasDespesa() {
    static const QStringList pessoal = p({"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09"});
    static const QStringList outras =
        p({"3.3.90.30", "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93", "3.3.90.47"});
    static const std::vector<LinhaFundo> linhas = [] {
        std::vector<LinhaFundo> l;
        l.push_back({"3.0.00.00", pessoal + outras});
        l.push_back({"3.1.00.00", pessoal});
        for (const char* c : {"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09"}) l.push_back({c, p({c})});
        l.push_back({"3.3.00.00", outras});
        for (const char* c :
             {"3.3.90.30", "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93", "3.3.90.47"})
            l.push_back({c, p({c})});
        for (const char* c : {"4.0.00.00", "4.5.00.00", "4.5.90.63"}) l.push_back({c, p({"4.5.90.63"})});
        l.push_back({"TOTAL", pessoal + outras + p({"4.5.90.63"})});
        return l;
    }();
    return linhas;
}

TdmFunPrev_I::TdmFunPrev_I(QObject* owner) : TdmFundoPrevidencia(owner) {
    setObjectName(QStringLiteral("dmFunPrev_I"));
    qrAux = new Query(nullptr, QStringLiteral("qrAux"), this);
    montaRelatorio();
    CabecalhoAoIniciar(relatorio);
    for (const auto& [banda, linha] : {std::pair{"ppDetailBand1", "ppLine8"}, std::pair{"ppDetailBand2", "ppLine16"}})
        LinhaSoNaSoma(relatorio, QString::fromLatin1(banda), QString::fromLatin1(linha), QStringLiteral("CONTA"),
                      QStringLiteral("TOTAL"));
    ConectaSessao();
}

void TdmFunPrev_I::imprime() {
    const QDate inicio = LeData(DTAINICIO);
    const QDate fim = LeData(DTAFIM);
    exercicio_.reset();
    const std::vector<RowSet::Column> colunas = {
        {QStringLiteral("CONTA")}, {QStringLiteral("NOME")}, {QStringLiteral("VALMES")}, {QStringLiteral("VALACU")}};
    qrRec = RowSet(colunas);
    qrDes = RowSet(colunas);
    try {
        for (const LinhaFundo& l : LinhasReceita())
            IncluirConta(QString::fromLatin1(l.conta), l.prefixos, inicio, fim, qrRec);
        for (const LinhaFundo& l : LinhasDespesa())
            IncluirConta(QString::fromLatin1(l.conta), l.prefixos, inicio, fim, qrDes);
        relatorio.setData(&qrRec);
        relatorio.setData(&qrDes, QStringLiteral("qrDes"));
        AplicaLayout(relatorio);
        relatorio.print();
    } catch (...) {
        qrAux->close();
        qrRec.clear();
        qrDes.clear();
        throw;
    }
    qrRec.clear();
    qrDes.clear();
}

QString TdmFunPrev_I::titulo(const QString& conta, bool receita) {
    if (conta == QLatin1String("TOTAL")) return {};
    qrAux->close();
    qrAux->clearParams();
    qrAux->setSql(QString::fromLatin1(receita ? kTituloReceita : kTituloDespesa));
    qrAux->setParam(QStringLiteral("CONTA"), conta);
    qrAux->open();
    const QString nome = qrAux->eof() ? QString() : qrAux->value(0).toString().trimmed();
    qrAux->close();
    // Characters counted from 1, as the codes are written.
    const auto trecho = [&conta](int de, int ate) { return conta.mid(de - 1, ate - de + 1); };
    int recuo = 0;
    if (receita) {
        recuo = 8;
        if (trecho(9, 10) == QLatin1String("00")) recuo = 6;
        if (trecho(6, 10) == QLatin1String("00.00")) recuo = 4;
        if (trecho(3, 10) == QLatin1String("00.00.00")) recuo = 2;
        if (trecho(2, 10) == QLatin1String("000.00.00")) recuo = 0;
    } else {
        recuo = 6;
        if (trecho(8, 9) == QLatin1String("00")) recuo = 4;
        if (trecho(5, 9) == QLatin1String("00.00")) recuo = 2;
        if (trecho(3, 9) == QLatin1String("0.00.00")) recuo = 0;
    }
    QString t = QString(recuo, u' ') + nome;
    if (receita && conta == QLatin1String("1321.00.00")) t += QStringLiteral(" (Rend. Aplicação)");
    return t;
}

Decimal TdmFunPrev_I::soma(const QStringList& prefixos, const QDate* inicio, const QDate& fim, bool receita) {
    QStringList condicoes;
    for (int i = 0; i < prefixos.size(); ++i)
        condicoes << QStringLiteral("%1 like :P%2")
                         .arg(receita ? QStringLiteral("codre") : QStringLiteral("desdis.catec"))
                         .arg(i);
    const QString inferior =
        inicio ? (receita ? QStringLiteral("and dtlan >= :INICIO") : QStringLiteral("and dp.datae >= :INICIO"))
               : QString();
    qrAux->close();
    qrAux->clearParams();
    qrAux->setSql(QString::fromLatin1(receita ? kSomaReceita : kSomaDespesa)
                      .arg(u'(' + condicoes.join(QStringLiteral(" or ")) + u')', inferior));
    for (int i = 0; i < prefixos.size(); ++i) qrAux->setParam(QStringLiteral("P%1").arg(i), prefixos[i] + u'%');
    if (inicio) qrAux->setParam(QStringLiteral("INICIO"), *inicio);
    qrAux->setParam(QStringLiteral("FIM"), fim);
    if (!receita) {
        if (!exercicio_) exercicio_ = BudgetYear::OfWorkingYear();
        for (const auto& [nome, valor] : exercicio_->parameters()) qrAux->setParam(nome, valor);
    }
    qrAux->open();
    const Decimal total = qrAux->eof() ? Decimal() : ValorDecimal(qrAux->value(0));
    qrAux->close();
    return total;
}

void TdmFunPrev_I::IncluirConta(const QString& Conta, const QStringList& prefixos, const QDate& inicio,
                                const QDate& fim, RowSet& destino) {
    const bool receita = &destino == &qrRec;
    const QString nome = titulo(Conta, receita);
    const Decimal mes = soma(prefixos, &inicio, fim, receita);
    const Decimal acumulado = soma(prefixos, nullptr, fim, receita);
    destino.addRow({Conta, nome, QVariant::fromValue(mes), QVariant::fromValue(acumulado)});
}

void TdmFunPrev_I::montaRelatorio() {
    // Code, description, then debit and credit of the period and of the year.
    const double xEspecificacao = 22;
    MontaTopo(relatorio, QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - EXECUÇÃO ORÇAMENTÁRIA"),
              QStringLiteral("Classificação Orçamentária"), 20, xEspecificacao);
    const auto& page = relatorio.layout().page;
    const double w = Largura(relatorio);
    const double l = kLarguraSaldo;

    // A line over the TOTAL row only.
    const auto corpo = [&](Band& d, const QString& linha, bool credor) {
        d.height = 5;
        Element regra = Linha(0, 0, w);
        regra.name = linha;
        d.elements.push_back(regra);
        d.elements.push_back(Campo(QStringLiteral("CONTA"), 0, 0.3, 21));
        d.elements.push_back(Campo(QStringLiteral("NOME"), xEspecificacao, 0.3, 80));
        const int c = credor ? 1 : 0;
        d.elements.push_back(Campo(QStringLiteral("VALMES"), kSaldosX[c], 0.3, l, kFormato, Qt::AlignRight));
        d.elements.push_back(Campo(QStringLiteral("VALACU"), kSaldosX[2 + c], 0.3, l, kFormato, Qt::AlignRight));
    };
    Band& d = relatorio.layout().detail;
    d.name = QStringLiteral("ppDetailBand1");
    corpo(d, QStringLiteral("ppLine8"), true);

    auto sub = std::make_shared<marovia::report::Layout>();
    sub->name = QStringLiteral("subDespesa");
    sub->pipeline = QStringLiteral("qrDes");
    sub->page = page;
    sub->detail.name = QStringLiteral("ppDetailBand2");
    corpo(sub->detail, QStringLiteral("ppLine16"), false);
    Band& ss = sub->summary;
    MontaAssinaturas(relatorio, ss, 20, {2, 3, 1});
    ss.height = 36;

    Band& s = relatorio.layout().summary;
    Element despesa;
    despesa.kind = ElementKind::SubReport;
    despesa.name = QStringLiteral("subDespesa");
    despesa.y = 4;
    despesa.width = w;
    despesa.height = 5;
    despesa.subLayout = sub;
    despesa.pipeline = QStringLiteral("qrDes");
    relatorio.add(s, despesa);
    s.height = 10;
}
