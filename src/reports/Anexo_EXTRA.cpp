#include "reports/Anexo_EXTRA.h"

#include "app/BaseDados.h"
#include "app/UAguardeVista.h"
#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uTabelasRegionais.h"

#include <QByteArray>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;
using P = PecasRegionais;

namespace {

// The kinds, as fixed conditions on the ficha.
const char* const kFiltros[] = {
    " AND DESDIS.EXTRA='N'",
    " AND DESDIS.EXTRA='S' AND DESDIS.BALCO NOT LIKE '3211%'",
    " AND DESDIS.EXTRA='S' AND DESDIS.BALCO LIKE '3211%'",
};

// A movement without a value on one side counts as zero there.
const char* const kSituacao =
    R"(SELECT A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE,COALESCE(SUM(A.VADEM),0)V,COALESCE(SUM(A.VALIQ),0)L,COALESCE(SUM(A.VAPAG),0)P
FROM CALCULA_SITUACAO(:FIM)A
INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP
INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA
WHERE A.DATAE>=:INICIO %1
GROUP BY A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE ORDER BY DESPES.NEMPG,A.PKEMP,A.NUMSUB,A.DATAE)";

// Each ficha's commitments by the ficha's index; the date as an expression
// (+0), so the date index is not read up to the period's end again for every
// ficha.
const char* const kLookup = R"(SELECT DESPES.PKEMP,DESPES.TPEM,DESFOR.INSMF,DESFOR.NOME,DESDIS.PODER,DESDIS.ORGAO,
DESDIS.UNIDADE,DESDIS.FUNCAO,DESDIS.SUBFUNCAO,DESDIS.PROGRAMA,DESDIS.PROJATIV, DESPES.ELEMENTO,DESPES.DESDOBRO,
DESPES.VINGRUPO,DESPES.VINCODIGO,DESPES.PRODU
FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA
INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF
WHERE DESPES.DATAE+0<=:FIM %1)";

const char* const kBusca[] = {"TPEM",     "INSMF",    "NOME",      "PODER",     "ORGAO",
                              "UNIDADE",  "FUNCAO",   "SUBFUNCAO", "PROGRAMA",  "PROJATIV",
                              "ELEMENTO", "DESDOBRO", "VINGRUPO",  "VINCODIGO", "PRODU"};

}  // namespace

TFRMANEXO_EXTRA::TFRMANEXO_EXTRA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMANEXO_EXTRA"));
    setWindowTitle(QStringLiteral("FRMANEXO_EXTRA"));
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    auto* lg = new QVBoxLayout(grupo);
    rd = new QButtonGroup(this);
    const char* itens[] = {"Orçamentários", "Extra-Orçamentários", "Restos a Pagar"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(itens[i]), grupo);
        rd->addButton(b, i);
        lg->addWidget(b);
    }
    rd->button(0)->setChecked(true);
    raiz->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BTNIMPRIME = new QPushButton(QStringLiteral("Imprimir"), this);
    BTNFECHAR = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(BTNIMPRIME);
    botoes->addWidget(BTNFECHAR);
    raiz->addLayout(botoes);
    marovia::ui::connectGuarded(BTNIMPRIME, &QPushButton::clicked, this, [this] { BTNIMPRIMEClick(); });
    connect(BTNFECHAR, &QPushButton::clicked, this, &QDialog::reject);
    QSITUACAO = new Query(dm->Conexao, QStringLiteral("QSITUACAO"), this);
    LOOKUP = new Query(dm->Conexao, QStringLiteral("LOOKUP"), this);
    montaRelatorio();
}

void TFRMANEXO_EXTRA::BTNIMPRIMEClick() {
    const int ano = P::Cliente(QStringLiteral("mexer")).toInt();
    const QDate fim = P::UltimoDia(Tag, ano);
    const QDate inicio(ano, Tag, Tag == 1 ? 2 : 1);
    auto espera = std::make_unique<TfrmAguardeVista>();
    espera->show();
    const int tipo = std::max(0, rd->checkedId());
    const QString filtro = QString::fromLatin1(kFiltros[tipo]);

    std::map<qlonglong, QVariantList> busca;
    LOOKUP->close();
    LOOKUP->setSql(QString::fromLatin1(kLookup).arg(filtro));
    LOOKUP->setParam(QStringLiteral("FIM"), fim);
    QSITUACAO->close();
    QSITUACAO->setSql(QString::fromLatin1(kSituacao).arg(filtro));
    QSITUACAO->setParam(QStringLiteral("FIM"), fim);
    QSITUACAO->setParam(QStringLiteral("INICIO"), inicio);
    std::vector<RowSet::Column> colunas;
    for (const char* c : {"PKEMP", "NEMPG", "NUMSUB", "DATAE", "V", "L", "P"})
        colunas.push_back({QString::fromLatin1(c)});
    for (const char* c : kBusca) colunas.push_back({QString::fromLatin1(c)});
    linhas = RowSet(colunas);
    try {
        for (LOOKUP->open(); !LOOKUP->eof(); LOOKUP->next()) {
            QVariantList v;
            for (int i = 1; i < LOOKUP->fieldCount(); ++i) v << LOOKUP->value(i);
            busca.emplace(LOOKUP->value(0).toLongLong(), v);
        }
        LOOKUP->close();
        for (QSITUACAO->open(); !QSITUACAO->eof(); QSITUACAO->next()) {
            QVariantList v;
            for (int i = 0; i < 7; ++i) v << QSITUACAO->value(i);
            const auto it = busca.find(QSITUACAO->value(0).toLongLong());
            if (it != busca.end()) v << it->second;
            linhas.addRow(v);
        }
        QSITUACAO->close();
    } catch (...) {
        LOOKUP->close();
        QSITUACAO->close();
        throw;
    }
    P::DefineTexto(relatorio, QStringLiteral("PPNOME"), P::Cliente(QStringLiteral("clnt1")));
    P::DefineTexto(relatorio, QStringLiteral("PPMES"), mesTexto);
    const char* pares[][2] = {{"nome1", "conn"}, {"cargo1", "con"}, {"nome2", "pren"},
                              {"cargo2", "pre"}, {"nome3", "tesn"}, {"cargo3", "tes"}};
    for (const auto& par : pares)
        P::DefineTexto(relatorio, QString::fromLatin1(par[0]), P::Cliente(QString::fromLatin1(par[1])));
    relatorio.setData(&linhas);
    espera.reset();
    relatorio.print();
    accept();
}

void TFRMANEXO_EXTRA::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::A4;
    page.orientation = marovia::report::Orientation::Landscape;
    double topo = P::MontaCabecalho(relatorio, QStringLiteral("ANEXO EXTRA"),
                                    QStringLiteral("RELAÇÃO DE EMPENHOS - LIQUIDAÇÕES - PAGAMENTOS"));
    Band& ph = relatorio.layout().pageHeader;
    for (Element& e : ph.elements) {
        if (e.name == QLatin1String("Nome")) e.name = QStringLiteral("PPNOME");
        if (e.name == QLatin1String("MesRef")) {
            e.name = QStringLiteral("PPMES");
            e.text.clear();
        }
    }
    relatorio.add(ph, P::Rotulo({}, QStringLiteral("MES REFERENTE"), 0, topo - 7, 40, 5, true));
    const double w = P::Largura(relatorio);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double largura;
        bool valor;
    };
    // Every column inside the page's width, each as wide as its heading or
    // its widest value (a date, a CNPJ, an amount in the millions); the
    // supplier's name takes what is left and wraps there.
    constexpr double kNome = 0;
    Coluna colunas[] = {
        {"EMP", "NEMPG", 11, false},
        {"SUB", "NUMSUB", 7, false},
        {"TIPO", "TPEM", 8, false},
        {"EMISSÃO", "DATAEMP", 15, false},
        {"LIQUIDAÇÃO", "DATALIQ", 18.5, false},
        {"PAGTO", "DATAPAG", 15, false},
        {"CPF/CNPJ", "INSMF", 26, false},
        {"NOME", "NOME", kNome, false},
        {"ÓRG", "PODER", 7, false},
        {"UNID", "ORGAO", 7.5, false},
        {"FUNÇ", "FUNCAO", 8.5, false},
        {"SUB", "SUBFUNCAO", 6.5, false},
        {"PROG.", "PROGRAMA", 9.5, false},
        {"PROJ.", "PROJATIV", 9, false},
        {"ELEM", "ELEMENTO", 8.5, false},
        {"DESD", "DESDOBRO", 8.5, false},
        {"FONTE", "VINGRUPO", 6, false},
        {"", "VINCODIGO", 6, false},
        {"EMPENHADO", "V", 20, true},
        {"LIQUIDADO", "L", 20, true},
        {"PAGO", "P", 20, true},
    };
    constexpr int kColunas = int(std::size(colunas));
    constexpr double kEspaco = 0.5;
    double ocupado = kEspaco * (kColunas - 1);
    for (const Coluna& c : colunas) ocupado += c.largura;
    const double larguraNome = w - ocupado;
    for (Coluna& c : colunas)
        if (c.largura == kNome) c.largura = larguraNome;
    Band& d = relatorio.layout().detail;
    d.height = 9;
    double x = 0;
    const char* grupos[][3] = {{"EMPENHO", "0", "3"},
                               {"DATA", "3", "6"},
                               {"FORNECEDOR", "6", "8"},
                               {"DOTAÇÃO", "8", "18"},
                               {"VALORES", "18", "21"}};
    double xi[kColunas + 1];
    for (int i = 0; i < kColunas; ++i) {
        xi[i] = x;
        x += colunas[i].largura + kEspaco;
    }
    xi[kColunas] = x;
    for (const auto& g : grupos) {
        const int a = QByteArray(g[1]).toInt();
        const int b = QByteArray(g[2]).toInt();
        relatorio.add(ph, P::Rotulo({}, QString::fromUtf8(g[0]), xi[a], topo + 1, xi[b] - xi[a] - kEspaco, 5, true,
                                    Qt::AlignHCenter));
    }
    const double linha = 4.5;
    const double alturaTexto = marovia::report::lineHeight(marovia::report::FontSpec{});
    for (int i = 0; i < kColunas; ++i) {
        const Coluna& c = colunas[i];
        // A heading over two columns (the source's group and code) spans both.
        const bool sobreDuas = i + 1 < kColunas && !*colunas[i + 1].titulo;
        const double largura = sobreDuas ? xi[i + 2] - xi[i] - kEspaco : c.largura;
        if (*c.titulo)
            relatorio.add(ph, P::Rotulo({}, QString::fromUtf8(c.titulo), xi[i], topo + 6, largura, 5, true,
                                        c.valor ? Qt::AlignRight : Qt::AlignLeft));
        const QString campo = QString::fromLatin1(c.campo);
        Element e;
        if (campo.startsWith(QLatin1String("DATA"))) {
            // The date shows only under the movement the row has.
            e = P::Rotulo(campo, {}, xi[i], 0, c.largura, linha);
            e.kind = ElementKind::Variable;
            e.format = QStringLiteral("dd/mm/yyyy");
        } else if (campo == QLatin1String("NOME")) {
            // A long name goes on in its own column.
            e = P::Campo(campo, xi[i], 0, c.largura);
            e.kind = ElementKind::Memo;
            e.stretch = true;
            e.height = alturaTexto;
        } else {
            e = P::Campo(campo, xi[i], 0, c.largura, c.valor ? QStringLiteral("#,##0.00") : QString(),
                         c.valor ? Qt::AlignRight : Qt::AlignLeft);
            e.height = linha;
        }
        // Every value at the top of the row, level with the name's first line.
        e.alignment = (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        relatorio.add(d, e);
    }
    // The object, under the row's values and under the whole name.
    Element produ = P::Campo(QStringLiteral("PRODU"), xi[1], linha, w - xi[1]);
    produ.kind = ElementKind::Memo;
    produ.stretch = true;
    produ.height = linha;
    relatorio.add(d, produ);
    relatorio.onBeforePrint(d.name, [larguraNome, linha](BandContext& ctx) {
        const Element& nome = ctx.element(QStringLiteral("NOME"));
        const qsizetype linhas =
            marovia::report::wrapText(ctx.value(QStringLiteral("NOME")).toString(), nome.font, larguraNome).size();
        ctx.element(QStringLiteral("PRODU")).y =
            std::max(linha, nome.y + double(std::max<qsizetype>(linhas, 1)) * marovia::report::lineHeight(nome.font));
    });
    ph.height = topo + 11.5;
    relatorio.add(ph, P::Linha(0, topo + 11, w));
    const std::pair<const char*, const char*> datas[] = {{"DATAEMP", "V"}, {"DATALIQ", "L"}, {"DATAPAG", "P"}};
    for (const auto& [nome, valor] : datas)
        relatorio.onCalc(QString::fromLatin1(nome), [campo = QString::fromLatin1(valor)](BandContext& ctx) {
            return TdmRelatorio::ValorDecimal(ctx.value(campo)) == Decimal() ? QVariant()
                                                                             : ctx.value(QStringLiteral("DATAE"));
        });

    // The totals end where the amounts do, their captions before them.
    Band& s = relatorio.layout().summary;
    relatorio.add(s, P::Linha(0, 0.5, w));
    const char* totais[][2] = {{"Total Empenhado:", "V"}, {"Total Liquidado:", "L"}, {"Total Pago:", "P"}};
    for (int i = 0; i < 3; ++i) {
        relatorio.add(s, P::Rotulo({}, QString::fromLatin1(totais[i][0]), xi[18] - 40, 1.5 + 5 * i, 40 - kEspaco, 5,
                                   true, Qt::AlignRight));
        Element soma = P::Campo(QString::fromLatin1(totais[i][1]), xi[18], 1.5 + 5 * i, w - xi[18],
                                QStringLiteral("#,##0.00"), Qt::AlignRight);
        soma.kind = ElementKind::Sum;
        soma.name = QStringLiteral("Total") + QString::fromLatin1(totais[i][1]);
        soma.font.bold = true;
        relatorio.add(s, soma);
    }
    P::MontaAssinaturas(relatorio, s, 22, {1, 2, 3});
}
