#include "reports/uDm_Anexo_TC5.h"

#include "app/BaseDados.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <map>

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

// The payables at the date with their commitment, ficha, entity, funding
// source and function. Names come by left joins: a payable whose creditor,
// entity, source, function or subfunction is not registered still counts,
// with an empty name. The first liquidation date comes with each row: the
// earliest of the commitment's settlement rows that have a date, since the
// view also holds sub-commitments that are only a payment (or a payment's
// reversal), with no settlement date; where only liquidated payables show it,
// the module blanks it.
const char* const kRestos = R"(SELECT COALESCE(D.CFPRO_ANT, B.CFPRO) AS FUNCIONAL, R.NOME AS NOMEFUNCAO,
E.NOME, E.TIPO AS TIPOENTIDADE, V.TIPO AS TIPOVINCULO, B.TIPO AS TIPOFICHA, B.RPROC,
COALESCE(V.VINCODIGO_TCE, '99') AS FONTE, A.PKEMP, D.NEMPG, D.DATAE,
(SELECT MIN(L.DATAE) FROM VIEWLIQ L WHERE L.PKEMP = A.PKEMP) AS DATALIQ,
F.NOME AS CREDOR, D.VADEM, %AMOUNTS
FROM %SOURCE(:data_fim) A
INNER JOIN DESDIS B ON B.FICHA = A.FICHA
INNER JOIN DESPES D ON D.PKEMP = A.PKEMP
LEFT JOIN DESFOR F ON F.CODIF = A.CODIF
LEFT JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA
LEFT JOIN VINCODIGO V ON %SOURCELINK
LEFT JOIN TABFUNCAO R ON R.FUNCAO = SUBSTRING(COALESCE(D.CFPRO_ANT, B.CFPRO) FROM 1 FOR 2)
WHERE %CONDITION)";

const char* const kValoresApagar = "A.PROCESSADO, A.NPROCESSADO, 0 AS VAPAG, 0 AS VAPAGANULA, 0 AS VADEMANULA";
const char* const kValoresSituacao = "0 AS PROCESSADO, 0 AS NPROCESSADO, A.VAPAG, A.VAPAGANULA, A.VADEMANULA";

struct Fonte {
    const char* codigo;
    const char* nome;
};
const Fonte kFontes[] = {
    {"05", "Recursos do FUNDEB - Magistério"},
    {"06", "Recursos do FUNDEB - Outras Despesas"},
    {"09", "Recursos Transferidos pelo SUS"},
    {"12", "Recursos de Contribuições para o RPPS (Patronal, servidores e comp. financeira)"},
    {"13", "Recursos Ordinários – (Não vinculados)"},
    {"16", "Recursos Transferidos pelo FNAS"},
    {"17", "Impostos e Transferências Educação - MDE"},
    {"18", "Impostos e Transferências Saúde"},
    {"19", "Transferências da CIDE"},
    {"20", "Alienação de Bens"},
    {"21", "Recursos do Salário-Educação"},
    {"22", "Recursos do Programa Dinheiro Direto na Escola – PDDE"},
    {"23", "Recursos do Programa Nacional de Alimentação Escolar – PNAE"},
    {"24", "Recursos do Programa Nacional de Apoio ao Transporte Escolar – PNATE"},
    {"25", "Outras Transferências do FNDE"},
    {"26", "Transferências de Convênios – Educação"},
    {"27", "Transferências de Convênios – Saúde"},
    {"28", "Transferências de Outros Convênios"},
    {"29", "Recursos de Serviços de Saúde"},
    {"30", "Operações de Crédito – Educação"},
    {"31", "Operações de Crédito – Saúde"},
    {"32", "Outras Operações de Crédito"},
    {"99", "Outras Fontes"},
};

const char* const kColunas[] = {"ORDEM",
                                "ORDER_FUNDO",
                                "FUNCAO",
                                "NOME_FUNCAO",
                                "NOME",
                                "ORDER_RECUR",
                                "TIPO_RECUR",
                                "NOME_FONTE_TCE",
                                "PKEMP",
                                "NEMPG",
                                "DATAE",
                                "DATALIQ",
                                "FUNCIONAL",
                                "CREDOR",
                                "VADEM",
                                "PROCESSADO",
                                "NPROCESSADO",
                                "PAGOPROCESSADO",
                                "PAGONAOPROCESSADO",
                                "ANULAPROCESSADO",
                                "ANULANAOPROCESSADO"};
constexpr int kChave = 14;  // the grouped columns, up to CREDOR
constexpr int kValores = 7;

QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

}  // namespace

TdmAnexoRestos::TdmAnexoRestos(Tipo tipo, QObject* owner) : TdmRelatorio(owner), tipo_(tipo) {
    sqlREL = new Query(nullptr, QStringLiteral("sqlREL"), this);
}

QString TdmAnexoRestos::NomeFonteTce(const QString& codigo) {
    for (const Fonte& f : kFontes)
        if (codigo == QLatin1String(f.codigo)) return QString::fromUtf8(f.nome);
    return {};
}

QDate TdmAnexoRestos::DataFim(int ano) const {
    return QDate(ano, FormTag, UltimoDiaMes(quint16(FormTag), quint16(ano)));
}

void TdmAnexoRestos::ImprimeAnexo(marovia::report::Report& relatorio) {
    AbreCliente();
    const int ano = Cliente(QStringLiteral("mexer")).toInt();
    PreencheCabecalho(relatorio);
    FechaCliente();
    Carrega(DataFim(ano));
    Imprime(relatorio, cdsREL);
}

void TdmAnexoRestos::Carrega(const QDate& dataFim) {
    const bool situacao = tipo_ == Tipo::PagosCancelados;
    const bool rpps = tipo_ == Tipo::InscritosNoExercicioRpps || tipo_ == Tipo::AnterioresRpps;
    const bool doExercicio = tipo_ == Tipo::InscritosNoExercicio || tipo_ == Tipo::InscritosNoExercicioRpps;
    QString sql = QString::fromLatin1(kRestos);
    sql.replace(QStringLiteral("%AMOUNTS"), QString::fromLatin1(situacao ? kValoresSituacao : kValoresApagar))
        .replace(QStringLiteral("%SOURCELINK"),
                 tipo_ == Tipo::Anteriores ? QStringLiteral("V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO")
                                           : QStringLiteral("V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO"))
        .replace(QStringLiteral("%SOURCE"),
                 situacao ? QStringLiteral("CALCULA_SITUACAO_COM_ANULACAO") : QStringLiteral("CALCULA_APAGAR"))
        .replace(QStringLiteral("%CONDITION"),
                 (doExercicio ? QStringLiteral("(B.EXTRA = 'N')") : QStringLiteral("(B.BALCO LIKE '3211%')")) +
                     (rpps ? QStringLiteral(" AND (E.TIPO = 8)") : QString()));
    sqlREL->close();
    sqlREL->setSql(sql);
    sqlREL->setParam(QStringLiteral("data_fim"), dataFim);

    // Rows folded by their grouped columns, in the order first met.
    std::vector<QVariantList> linhas;
    std::map<QString, size_t> indice;
    try {
        for (sqlREL->open(); !sqlREL->eof(); sqlREL->next()) {
            const QString funcional = texto(sqlREL->value(QStringLiteral("FUNCIONAL")));
            const QString funcao = funcional.left(2);
            const int ordem = funcao == QLatin1String("10") ? 1 : funcao == QLatin1String("12") ? 2 : 3;
            const QString nome = texto(sqlREL->value(QStringLiteral("NOME")));
            const QVariant tipoEntidade = sqlREL->value(QStringLiteral("TIPOENTIDADE"));
            const int ordemFundo = !tipoEntidade.isNull() && tipoEntidade.toInt() == 4 ? 1 : 2;
            const QString tipoVinculo = texto(sqlREL->value(QStringLiteral("TIPOVINCULO")));
            const bool proprio = tipoVinculo.isEmpty() || tipoVinculo == QLatin1String("R");
            const QString tipoFicha = texto(sqlREL->value(QStringLiteral("TIPOFICHA")));
            int ordemRecurso = 0;
            QString tipoRecurso;
            if (ordem == 1) {
                ordemRecurso = proprio ? 1 : 2;
                tipoRecurso = nome + (proprio ? QStringLiteral(" - Recursos próprios")
                                              : QStringLiteral(" - Recursos vinculados (SUS, Convênios, etc.)"));
            } else if (!proprio && tipoFicha == QLatin1String("FO")) {
                ordemRecurso = 2;
                tipoRecurso = QStringLiteral("Fundeb 40%");
            } else if (!proprio && tipoFicha == QLatin1String("FM")) {
                ordemRecurso = 3;
                tipoRecurso = QStringLiteral("Fundeb 60%");
            } else if (proprio) {
                ordemRecurso = 1;
                tipoRecurso = QStringLiteral("Recursos Próprios");
            } else {
                ordemRecurso = 4;
                tipoRecurso = QStringLiteral("Outros Recursos Vinculados (Sário, Educação, PNATE, etc.)");
            }
            const Decimal processado = ValorDecimal(sqlREL->value(QStringLiteral("PROCESSADO")));
            QVariant dataLiq = sqlREL->value(QStringLiteral("DATALIQ"));
            // Inscribed in the year: only a liquidated payable shows its date.
            if (doExercicio && !(Decimal() < processado)) dataLiq = QVariant();
            const QString rproc = texto(sqlREL->value(QStringLiteral("RPROC")));
            const bool rprocS = rproc == QLatin1String("S");
            const bool rprocN = rproc.isEmpty() || rproc == QLatin1String("N");
            const Decimal pago = ValorDecimal(sqlREL->value(QStringLiteral("VAPAG"))) +
                                 ValorDecimal(sqlREL->value(QStringLiteral("VAPAGANULA")));
            const Decimal anulado = Decimal() - ValorDecimal(sqlREL->value(QStringLiteral("VADEMANULA")));
            QVariantList chave{ordem,
                               ordemFundo,
                               funcao,
                               funcao + QStringLiteral(" - ") + texto(sqlREL->value(QStringLiteral("NOMEFUNCAO"))),
                               nome,
                               ordemRecurso,
                               tipoRecurso,
                               NomeFonteTce(texto(sqlREL->value(QStringLiteral("FONTE")))),
                               sqlREL->value(QStringLiteral("PKEMP")),
                               sqlREL->value(QStringLiteral("NEMPG")),
                               sqlREL->value(QStringLiteral("DATAE")),
                               dataLiq,
                               funcional,
                               texto(sqlREL->value(QStringLiteral("CREDOR")))};
            const Decimal valores[kValores] = {ValorDecimal(sqlREL->value(QStringLiteral("VADEM"))),
                                               processado,
                                               ValorDecimal(sqlREL->value(QStringLiteral("NPROCESSADO"))),
                                               rprocS ? pago : Decimal(),
                                               rprocN ? pago : Decimal(),
                                               rprocS ? anulado : Decimal(),
                                               rprocN ? anulado : Decimal()};
            QStringList partes;
            for (const QVariant& v : chave) partes << v.toString();
            const QString k = partes.join(QChar(0x1f));
            auto it = indice.find(k);
            if (it == indice.end()) {
                it = indice.emplace(k, linhas.size()).first;
                for (int i = 0; i < kValores; ++i) chave << QVariant::fromValue(Decimal());
                linhas.push_back(chave);
            }
            QVariantList& linha = linhas[it->second];
            for (int i = 0; i < kValores; ++i)
                linha[kChave + i] = QVariant::fromValue(ValorDecimal(linha[kChave + i]) + valores[i]);
        }
    } catch (...) {
        sqlREL->close();
        throw;
    }
    sqlREL->close();

    // Paid or cancelled: only the groups with some amount.
    if (situacao)
        linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                    [](const QVariantList& l) {
                                        for (int i = 3; i < kValores; ++i)
                                            if (!(ValorDecimal(l[kChave + i]) == Decimal())) return false;
                                        return true;
                                    }),
                     linhas.end());
    const bool porFuncao = !(tipo_ == Tipo::InscritosNoExercicioRpps || tipo_ == Tipo::AnterioresRpps);
    const auto menor = [porFuncao](const QVariantList& a, const QVariantList& b) {
        // Function, entity type, entity, resource class, source, date; the
        // plain lists by date alone.
        static const int porGrupo[] = {0, 2, 1, 4, 5, 6, 7, 10};
        static const int porData[] = {10};
        const int* campos = porFuncao ? porGrupo : porData;
        const int n = porFuncao ? 8 : 1;
        for (int i = 0; i < n; ++i) {
            const QVariant& x = a[campos[i]];
            const QVariant& y = b[campos[i]];
            const int c = QVariant::compare(x, y) == QPartialOrdering::Less      ? -1
                          : QVariant::compare(x, y) == QPartialOrdering::Greater ? 1
                                                                                 : 0;
            if (c) return c < 0;
        }
        return false;
    };
    std::stable_sort(linhas.begin(), linhas.end(), menor);

    std::vector<RowSet::Column> colunas;
    for (const char* c : kColunas) colunas.push_back({QString::fromLatin1(c)});
    cdsREL = RowSet(colunas);
    for (QVariantList& l : linhas) cdsREL.addRow(std::move(l));
}

void TdmAnexoRestos::MontaRelatorio(marovia::report::Report& relatorio, const QString& anexo,
                                    const QStringList& titulos, bool paisagem, bool porFuncao, const QString& valores,
                                    const char* campoProcessado, const char* campoNaoProcessado, const QString& total,
                                    const QString& sufixo) {
    auto& layout = relatorio.layout();
    layout.page.paper = marovia::report::PaperSize::A4;
    layout.page.orientation =
        paisagem ? marovia::report::Orientation::Landscape : marovia::report::Orientation::Portrait;
    layout.noData = marovia::report::NoDataBehaviour::MessageOnPage;
    double topo = MontaCabecalho(relatorio, anexo, titulos.value(0));
    Band& ph = layout.pageHeader;
    // The header's labels by the names the module fills.
    for (Element& e : ph.elements) {
        if (e.name == QLatin1String("Titulo1"))
            e.text = QStringLiteral("Resolução TC Nº 112, de 09 de dezembro de 2020");
        if (e.name == QLatin1String("Estado")) e.text = QStringLiteral("ANEXO TC-112");
        if (!sufixo.isEmpty() && (e.name == QLatin1String("Nome") || e.name == QLatin1String("MesRef")))
            e.name += sufixo;
    }
    for (int i = 1; i < titulos.size(); ++i) {
        relatorio.add(ph, Rotulo(QStringLiteral("Titulo%1").arg(i + 1), titulos[i], 0, topo, Largura(relatorio), 5,
                                 true, Qt::AlignHCenter));
        topo += 5;
    }
    const double w = Largura(relatorio);
    // Source, commitment, dates, classification, creditor, two amounts. The
    // lists of the pension institute have no source column and are printed
    // upright: their columns start at the margin, and the creditor takes what
    // is left before the amounts.
    const double l = 26;
    const double xv = w - 2 * l - 1;
    const double d0 = porFuncao ? 50 : 0;
    const double xs[] = {0, d0, d0 + 16, d0 + 34, d0 + 52, d0 + 90, xv, xv + l + 1};
    const double ls[] = {49, 15, 17, 17, 37, xv - d0 - 91, l, l};

    const auto cabecalhos = [&](Band& b, double y) {
        const char* textos[] = {"NEOP", "Data emissão", "Data liquidação", "Classificação funcional programática",
                                "Credor"};
        if (porFuncao) relatorio.add(b, Rotulo({}, QStringLiteral("FUNÇÃO"), xs[0], y + 3, ls[0], 5, true));
        for (int i = 0; i < 5; ++i) {
            Element e = Rotulo({}, QString::fromUtf8(textos[i]), xs[i + 1], y, ls[i + 1], 10, true);
            e.kind = ElementKind::Memo;
            relatorio.add(b, e);
        }
        relatorio.add(b, Rotulo({}, valores, xs[6], y, 2 * l + 1, 5, true, Qt::AlignHCenter));
        relatorio.add(b, Rotulo({}, QStringLiteral("Processado"), xs[6], y + 5, l, 5, true, Qt::AlignRight));
        relatorio.add(b, Rotulo({}, QStringLiteral("Não Processado"), xs[7], y + 5, l, 5, true, Qt::AlignRight));
        relatorio.add(b, Linha(0, y + 10.5, w));
        return y + 11;
    };
    const auto soma = [&](const char* campo, double x, double y, const QString& nome) {
        Element e = Campo(QString::fromLatin1(campo), x, y, l, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
        e.kind = ElementKind::Sum;
        e.name = nome;
        e.font.bold = true;
        return e;
    };
    if (porFuncao) {
        auto& funcao = relatorio.addGroup(QStringLiteral("grpFuncao"), QStringLiteral("FUNCAO"));
        funcao.newPage = true;
        double y = cabecalhos(funcao.header, 0);
        Element nomeFuncao = Campo(QStringLiteral("NOME_FUNCAO"), 0, y, w);
        nomeFuncao.font.bold = true;
        relatorio.add(funcao.header, nomeFuncao);
        funcao.header.height = y + 6;
        Band& ff = funcao.footer;
        relatorio.add(ff, Rotulo({}, QStringLiteral("Subtotal da Função "), 0, 1, 30, 5, true));
        Element nf = Campo(QStringLiteral("NOME_FUNCAO"), 30, 1, xv - 31);
        nf.name = QStringLiteral("SubtotalNomeFuncao");
        nf.font.bold = true;
        relatorio.add(ff, nf);
        relatorio.add(ff, soma(campoProcessado, xs[6], 1, QStringLiteral("FuncaoProcessado")));
        relatorio.add(ff, soma(campoNaoProcessado, xs[7], 1, QStringLiteral("FuncaoNaoProcessado")));
        ff.height = 8;

        auto& entidade = relatorio.addGroup(QStringLiteral("grpEntidade"), QStringLiteral("NOME"));
        Element ne = Campo(QStringLiteral("NOME"), 2, 0.5, w - 2);
        ne.font.bold = true;
        relatorio.add(entidade.header, ne);
        entidade.header.height = 6;

        auto& recurso = relatorio.addGroup(QStringLiteral("grpRecurso"), QStringLiteral("TIPO_RECUR"));
        recurso.keepTogether = true;
        Element tr = Campo(QStringLiteral("TIPO_RECUR"), 4, 0.5, w - 4);
        tr.font.bold = true;
        relatorio.add(recurso.header, tr);
        recurso.header.height = 6;
        Band& rf = recurso.footer;
        relatorio.add(rf, Rotulo({}, QStringLiteral("Subtotal do "), 4, 0.5, 20, 5, true));
        Element trf = Campo(QStringLiteral("TIPO_RECUR"), 24, 0.5, xv - 25);
        trf.name = QStringLiteral("SubtotalTipoRecur");
        trf.font.bold = true;
        relatorio.add(rf, trf);
        relatorio.add(rf, soma(campoProcessado, xs[6], 0.5, QStringLiteral("RecursoProcessado")));
        relatorio.add(rf, soma(campoNaoProcessado, xs[7], 0.5, QStringLiteral("RecursoNaoProcessado")));
        rf.height = 7;
        ph.height = topo + 1;
    } else {
        ph.height = cabecalhos(ph, topo + 1);
    }

    Band& d = layout.detail;
    d.height = 5;
    if (porFuncao) relatorio.add(d, Campo(QStringLiteral("NOME_FONTE_TCE"), xs[0], 0, ls[0]));
    relatorio.add(d, Campo(QStringLiteral("NEMPG"), xs[1], 0, ls[1]));
    relatorio.add(d, Campo(QStringLiteral("DATAE"), xs[2], 0, ls[2], QStringLiteral("dd/mm/yyyy")));
    relatorio.add(d, Campo(QStringLiteral("DATALIQ"), xs[3], 0, ls[3], QStringLiteral("dd/mm/yyyy")));
    relatorio.add(d, Campo(QStringLiteral("FUNCIONAL"), xs[4], 0, ls[4]));
    // A long creditor's name goes on in its own column.
    Element credor = Campo(QStringLiteral("CREDOR"), xs[5], 0, ls[5]);
    credor.kind = ElementKind::Memo;
    credor.stretch = true;
    relatorio.add(d, credor);
    relatorio.add(d, Valor(QString::fromLatin1(campoProcessado), xs[6], 0, l));
    relatorio.add(d, Valor(QString::fromLatin1(campoNaoProcessado), xs[7], 0, l));

    Band& s = layout.summary;
    relatorio.add(s, Linha(0, 0.5, w));
    Element t = Rotulo({}, total, 0, 1.5, xv - 1, 10, true);
    t.kind = ElementKind::Memo;
    relatorio.add(s, t);
    relatorio.add(s, soma(campoProcessado, xs[6], 1.5, QStringLiteral("TotalProcessado")));
    relatorio.add(s, soma(campoNaoProcessado, xs[7], 1.5, QStringLiteral("TotalNaoProcessado")));
    const QString n = sufixo.isEmpty() ? QStringLiteral("nome") : QStringLiteral("Nome");
    const QString c = sufixo.isEmpty() ? QStringLiteral("cargo") : QStringLiteral("Cargo");
    relatorio.add(
        s, Rotulo((sufixo.isEmpty() ? QStringLiteral("cidade") : QStringLiteral("Cidade")) + sufixo, {}, 0, 14, 80, 5));
    relatorio.add(s, Rotulo((sufixo.isEmpty() ? QStringLiteral("nomedata") : QStringLiteral("NomeData")) + sufixo, {},
                            0, 19, 80, 5));
    const double coluna = w / 3;
    for (int i = 1; i <= 2; ++i) {
        const QString numero = QString::number(i == 1 ? 2 : 1);
        const double x = coluna * i + 5;
        relatorio.add(s, Rotulo({}, QStringLiteral("__________________________________"), x, 27, coluna - 10, 5, false,
                                Qt::AlignHCenter));
        relatorio.add(s, Rotulo(n + numero + sufixo, {}, x, 32, coluna - 10, 5, true, Qt::AlignHCenter));
        relatorio.add(s, Rotulo(c + numero + sufixo, {}, x, 37, coluna - 10, 5, false, Qt::AlignHCenter));
    }
    s.height = 43;
}
