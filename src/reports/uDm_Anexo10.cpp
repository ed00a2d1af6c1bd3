#include "reports/uDm_Anexo10.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/MessageService.h"
#include "reports/BudgetYear.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::db::Decimal;
using marovia::db::Query;
using marovia::report::Band;
using marovia::report::BandContext;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;

namespace {

struct Fixa {
    const char *id, *nome, *titulo;
    int seq;
    const char* filtro;
};
// Each row's condition lives here and only here: the files in the shared
// data folder carry it for other readers, the queries never read it back.
const Fixa kFixas[] = {
    {"00010", "DESPESAS COM PESSOAL", "TI", 1, "H.CATEC LIKE '3.1.%' AND H.CATEC LIKE '3.3.90.00'"},
    {"00020", "  Despesas com Pessoal Ativo", "VA", 2, "H.CATEC LIKE '3.1.__.11%'"},
    {"00030", "  Mão de Obra Terceirizada", "VA", 3, "H.CATEC LIKE '3.1.__.34%'"},
    {"00040", "  Encargos Sociais", "VA", 4, "H.CATEC LIKE '3.1.__.13%'"},
    {"00050", "  Inativos", "VA", 5, "H.CATEC LIKE '3.1.__.01%'"},
    {"00060", "  Pensionistas", "VA", 6, "H.CATEC LIKE '3.1.__.03%'"},
    {"00070", "  Salário Família", "VA", 7, "H.CATEC LIKE '3.1.__.09%'"},
    {"00080", "  Setenças Judiciais do Período", "VA", 8, "H.CATEC LIKE '3.1.__.91%' AND H.TIPO='PE' "},
    {"00090", "  Outras Despesas com Pessoal", "VA", 9,
     "((H.CATEC LIKE '3.1.__.%' AND H.CATEC NOT LIKE '3.1.__.11%' AND  H.CATEC NOT LIKE '3.1.__.34%' AND H.CATEC NOT "
     "LIKE '3.1.__.13%' AND H.CATEC NOT LIKE '3.1.__.01%' AND H.CATEC NOT LIKE '3.1.__.03%' AND H.CATEC NOT LIKE "
     "'3.1.__.09%' AND NOT (H.CATEC LIKE '3.1.__.91%' AND  H.TIPO='PE')) OR (UPPER(CAST(SUBSTRING(PRODU FROM 1 FOR "
     "250) AS VARCHAR(250))) LIKE '%PASEP%' AND H.ELEMENTO=47))"},
    {"00100", " SubTotal", "TI", 10, ""},
    {"00110", "(-) DEDUÇÕES", "TI", 11, ""},
    {"00120", "  Indenização por Demissão", "VA", 12, "H.CATEC LIKE '3.1.__.94%' AND DESDIS.TIPO='ID'"},
    {"00130", "  Incentivos a Demissão Voluntária", "VA", 13, "H.CATEC LIKE '3.1.__.94%' AND DESDIS.TIPO='DV'"},
    {"00140", "  Decisão Judicial de Compet. Anterior", "VA", 14, "H.CATEC LIKE '3.1.__.91%' AND DESDIS.TIPO='DJ'"},
    {"00150", "  Inativos (Custeio Recursos Espec.)", "VA", 15,
     "(H.CATEC LIKE '3.1.__.01%' OR H.CATEC LIKE '3.1.__.03%' ) AND DESDIS.TIPO='PR'"},
    {"00160", " SubTotal", "TI", 16, ""},
    {"00170", "TOTAL", "TI", 20, ""},
    {"00180", "DESPESAS C/ PESSOAL INAT. E PENSIONISTA", "TI", 30, ""},
    {"00190", "  Despesas com Pessoal Inativo", "VA", 31, "H.CATEC LIKE '3.1.__.01%' AND DESDIS.TIPO='PR'"},
    {"00200", "  Despesas com Pensionistas", "VA", 32, "H.CATEC LIKE '3.1.__.03%' AND DESDIS.TIPO='PR'"},
    {"00210", "  Outros benefícios e Desp. com Inativos", "VA", 33, "H.CATEC LIKE '3.1.__.05%' AND DESDIS.TIPO='PR'"},
    {"00044", " SubTotal", "TI", 34, ""},
    {"00230", "(-) DEDUÇÕES", "TI", 35, ""},
    {"00240", "  Contribuições de Segurados", "VC", 36,
     "AND (CODRE LIKE '1210.29.07%' OR (CODRE LIKE '12%' AND (TIPO='CS' OR TIPO='CP' OR TIPO='CI')))"},
    {"00250", "TOTAL DAS DESPESAS LÍQUIDAS", "TI", 37, ""},
};

const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Every month of a row in one statement: the month and its sum. Each
// database's months are those of its own year: its commitments and their
// cancellations count as COMMITMENT_OF_THE_YEAR has it, so the payables it
// carries over from earlier years fall in no month of it.
const char* const kDespesa =
    R"sql(SELECT EXTRACT(MONTH FROM H.DATAE) MES, SUM(H.VADEM) VADEM FROM DESPES H INNER JOIN DESDIS ON DESDIS.FICHA=H.FICHA
WHERE )sql" COMMITMENT_OF_THE_YEAR("H");
const char* const kReceita =
    "SELECT EXTRACT(MONTH FROM DTLAN) MES, SUM(VAREC) VADEM FROM RECEIT INNER JOIN RECDIS ON "
    "RECDIS.FICHA=RECEIT.FICHA WHERE 1=1 ";

QString mesNome(int n) {
    return QString::fromUtf8(kMeses[(n - 1) % 12]);
}

void defineCampos(ClientDataSet& ds) {
    ds.clearFields();
    const auto campo = [&ds](const QString& nome, marovia::db::FieldType tipo, int tamanho) {
        FieldDef d;
        d.name = nome;
        d.type = tipo;
        d.size = tamanho;
        ds.addField(d);
    };
    using T = marovia::db::FieldType;
    campo(QStringLiteral("ID"), T::String, 5);
    campo(QStringLiteral("NOME"), T::String, 55);
    campo(QStringLiteral("TITULO"), T::String, 2);
    campo(QStringLiteral("SEQ"), T::Integer, 0);
    for (int i = 1; i <= 24; ++i) campo(QStringLiteral("VALOR%1").arg(i), T::Float, 0);
    campo(QStringLiteral("TOTAL"), T::Float, 0);
    campo(QStringLiteral("FILTRO"), T::String, 400);
}

void grava(const ClientDataSet& ds, const QString& caminho) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    marovia::sys::saveFile(caminho, marovia::dataset::dataPacketBytes(ds));
}

}  // namespace

Tdm_Anexo10::Tdm_Anexo10(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dm_Anexo10"));
    sqlAux = new Query(nullptr, QStringLiteral("sqlAux"), this);
    montaRelatorio();
    ConectaSessao();
    sqlAuxAnt = new Query(dm ? dm->ConexaoAnt : nullptr, QStringLiteral("sqlAuxAnt"), this);
}

QString Tdm_Anexo10::Pasta() {
    return CaminhoSistema(QStringLiteral("D"));
}

bool Tdm_Anexo10::Camara(const QString& nome) {
    const QString inicio = nome.trimmed().left(3).toUpper();
    return inicio == QLatin1String("CAM") || inicio == QStringLiteral("CÂM");
}

int Tdm_Anexo10::Mes() const {
    bool ok = false;
    const int mes = COMBOMES.left(2).trimmed().toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        throw marovia::Error(QStringLiteral("Mês de referência inválido: %1").arg(COMBOMES.trimmed()));
    return mes;
}

Tdm_Anexo10::Linha* Tdm_Anexo10::linha(const QString& id) {
    for (Linha& l : linhas)
        if (l.id == id) return &l;
    return nullptr;
}

void Tdm_Anexo10::gravaCopia(const QString& arquivo) {
    ClientDataSet ds;
    defineCampos(ds);
    ds.createDataSet();
    for (const Linha& l : linhas) {
        ds.append();
        ds.fieldByName(QStringLiteral("ID")).setAsString(l.id);
        ds.fieldByName(QStringLiteral("NOME")).setAsString(l.nomeLinha);
        ds.fieldByName(QStringLiteral("TITULO")).setAsString(l.titulo);
        ds.fieldByName(QStringLiteral("SEQ")).setValue(l.seq);
        for (int i = 0; i < 24; ++i)
            ds.fieldByName(QStringLiteral("VALOR%1").arg(i + 1)).setValue(l.valores[size_t(i)].toDouble());
        ds.fieldByName(QStringLiteral("FILTRO")).setAsString(l.filtro);
        ds.post();
    }
    grava(ds, Pasta() + arquivo);
}

void Tdm_Anexo10::Anexo10_Conteudo_Despesa() {
    // Rebuilt at every run: amounts typed into it by other programs go.
    linhas.clear();
    for (const Fixa& f : kFixas)
        linhas.push_back({QString::fromLatin1(f.id),
                          QString::fromUtf8(f.nome),
                          QString::fromLatin1(f.titulo),
                          QString::fromLatin1(f.filtro),
                          f.seq,
                          {}});
    gravaCopia(QStringLiteral("LC101_ANX10.XML"));
}

bool Tdm_Anexo10::Calcula_Dados() {
    const QString copia = Pasta() + QStringLiteral("LC101_ANX10C.XML");
    QFile::remove(copia);
    try {
        marovia::sys::copyFile(Pasta() + QStringLiteral("LC101_ANX10.XML"), copia);
    } catch (const marovia::Error& e) {
        // Without its working copy the report would print zeros: stop here,
        // with the file and the cause for support.
        marovia::ui::messageBox(
            QStringLiteral("Erro ao Gerar o Relatorio!!!! Tente Novamente, persistindo o Erro entre "
                           "em Contato com o Suporte da Quarvane") +
                QStringLiteral("\r\r") + e.message(),
            QStringLiteral("Atenção"), marovia::ui::MB_ICONERROR);
        return false;
    }
    const QString ligacao = Camara(nome) ? QStringLiteral(" AND ") : QStringLiteral(" AND DESDIS.PODER<>'01' AND ");
    // The previous year's database as its connection reaches it, on this
    // machine or on the server; without it those months stay 0, silently.
    bool anterior = TestaConexao(QStringLiteral("VOLM") + AnoAnt + QStringLiteral(".FDB"), QStringLiteral("DA"));
    if (anterior && dm && dm->ConexaoAnt && !dm->ConexaoAnt->connected()) {
        try {
            dm->ConexaoAnt->open();
        } catch (const std::exception&) {
            anterior = false;
        }
    }
    // A year's months for every value row: field `primeiro` + month - 1.
    // The previous year's database is the one named by that year.
    const auto ano = [&](Query& q, size_t primeiro, const BudgetYear& exercicioDaBase) {
        for (Linha& l : linhas) {
            if (l.titulo == QLatin1String("TI")) continue;
            const QString sql = l.titulo == QLatin1String("VA")
                                    ? QString::fromLatin1(kDespesa) + ligacao + l.filtro + QStringLiteral(" GROUP BY 1")
                                    : QString::fromLatin1(kReceita) + l.filtro + QStringLiteral(" GROUP BY 1");
            q.close();
            q.clearParams();
            q.setSql(sql);
            for (const auto& [nomeParametro, valor] : exercicioDaBase.parameters()) q.setParam(nomeParametro, valor);
            try {
                for (q.open(); !q.eof(); q.next()) {
                    const int m = q.value(0).toInt();
                    if (m >= 1 && m <= 12)
                        l.valores[primeiro + size_t(m - 1)] =
                            l.valores[primeiro + size_t(m - 1)] + ValorDecimal(q.value(1));
                }
            } catch (...) {
                q.close();
                throw;
            }
            q.close();
        }
    };
    const BudgetYear doAno = BudgetYear::OfWorkingYear();
    if (anterior) ano(*sqlAuxAnt, 0, BudgetYear(doAno.year() - 1));
    ano(*sqlAux, 12, doAno);
    gravaCopia(QStringLiteral("LC101_ANX10C.XML"));
    return true;
}

void Tdm_Anexo10::Totaliza() {
    const auto somaSeq = [this](const QString& id, int de, int ate) {
        Linha* alvo = linha(id);
        if (!alvo) return;
        alvo->valores = {};
        for (const Linha& l : linhas)
            if (l.titulo != QLatin1String("TI") && l.seq >= de && l.seq <= ate)
                for (size_t k = 0; k < 24; ++k) alvo->valores[k] = alvo->valores[k] + l.valores[k];
    };
    const auto diferenca = [this](const QString& id, const QString& a, const QString& b) {
        Linha* alvo = linha(id);
        const Linha* x = linha(a);
        const Linha* y = linha(b);
        if (!alvo || !x || !y) return;
        for (size_t k = 0; k < 24; ++k) alvo->valores[k] = x->valores[k] - y->valores[k];
    };
    somaSeq(QStringLiteral("00100"), 0, 10);
    somaSeq(QStringLiteral("00160"), 11, 16);
    diferenca(QStringLiteral("00170"), QStringLiteral("00100"), QStringLiteral("00160"));
    somaSeq(QStringLiteral("00044"), 31, 33);
    diferenca(QStringLiteral("00250"), QStringLiteral("00044"), QStringLiteral("00240"));
    gravaCopia(QStringLiteral("LC101_ANX10C.XML"));
}

void Tdm_Anexo10::TITMeses() {
    const int m = Mes();
    for (int k = 1; k <= 12; ++k) {
        const QString sufixo = k == 12 ? QString() : QString::number(12 - k);
        DefineTexto(relatorio1, QStringLiteral("TMes") + sufixo, mesNome(m + k));
        DefineTexto(relatorio1, QStringLiteral("TiMes") + sufixo, mesNome(m + k));
    }
    std::vector<RowSet::Column> colunas{{QStringLiteral("ID")}, {QStringLiteral("NOME")}, {QStringLiteral("SEQ")}};
    for (int k = 1; k <= 12; ++k) colunas.push_back({QStringLiteral("COL%1").arg(k)});
    cdsDP1 = RowSet(colunas);
    cdsDP2 = RowSet(colunas);
    std::vector<const Linha*> ordem;
    for (const Linha& l : linhas) ordem.push_back(&l);
    std::stable_sort(ordem.begin(), ordem.end(), [](const Linha* a, const Linha* b) { return a->seq < b->seq; });
    for (const Linha* l : ordem) {
        QVariantList v{l->id, l->nomeLinha, l->seq};
        const bool titulo =
            l->titulo == QLatin1String("TI") && (l->id == QLatin1String("00010") || l->id == QLatin1String("00110") ||
                                                 l->id == QLatin1String("00180") || l->id == QLatin1String("00230"));
        for (int k = 1; k <= 12; ++k) v << (titulo ? QVariant() : QVariant::fromValue(l->valores[size_t(m + k - 1)]));
        (l->seq < 30 ? cdsDP1 : cdsDP2).addRow(v);
    }
    const int primeiro = m + 1;
    const QString periodo = mesNome(primeiro) + u'/' + QString::number(primeiro > 12 ? exercicio : exercicio - 1) +
                            QStringLiteral(" a ") + mesNome(m) + u'/' + Ano;
    const QString poder = Camara(nome) ? QStringLiteral("PODER LEGISLATIVO MUNICIPAL - ")
                                       : QStringLiteral("PODER EXECUTIVO MUNICIPAL - ");
    DefineTexto(relatorio1, QStringLiteral("peri"), poder + periodo);
    DefineTexto(relatorio1, QStringLiteral("ppLabel46"), poder + periodo);
}

bool Tdm_Anexo10::Prepara_impressao() {
    Mes();
    AbreCliente();
    Ano = Cliente(QStringLiteral("mexer")).trimmed();
    exercicio = Ano.toInt();
    AnoAnt = QString::number(exercicio - 1);
    const QString clnt1 = Cliente(QStringLiteral("clnt1"));
    // The chamber test and the link read the same name.
    nome = clnt1.trimmed().isEmpty() ? Cliente(QStringLiteral("clnt2")) : clnt1;
    const char* textos[][2] = {{"cli1", "clnt1"},      {"ppLabel41", "clnt1"}, {"ppLabel146", "pren"},
                               {"ppLabel140", "pre"},  {"ppLabel148", "conn"}, {"ppLabel144", "con"},
                               {"ppLabel147", "tesn"}, {"ppLabel143", "tes"}};
    for (const auto& t : textos) DefineTexto(relatorio1, QString::fromLatin1(t[0]), Cliente(QString::fromLatin1(t[1])));
    DefineTexto(relatorio1, QStringLiteral("muni"), QStringLiteral("MUNICIPIO: ") + Cliente(QStringLiteral("cid")));
    DefineTexto(relatorio1, QStringLiteral("ppLabel45"),
                QStringLiteral("MUNICIPIO: ") + Cliente(QStringLiteral("cid")));
    FechaCliente();
    Anexo10_Conteudo_Despesa();
    if (!Calcula_Dados()) return false;
    Totaliza();
    TITMeses();
    secoes = RowSet({{QStringLiteral("PAGINA")}, {QStringLiteral("PARTE")}});
    for (int i = 1; i <= 4; ++i) secoes.addRow({(i + 1) / 2, i});
    relatorio1.setData(&secoes);
    relatorio1.setData(&cdsDP1, QStringLiteral("ppDBPipeline1"));
    relatorio1.setData(&cdsDP2, QStringLiteral("ppDBPipeline2"));
    return true;
}

void Tdm_Anexo10::relatorio1PreviewFormClose() {
    const QString mes = COMBOMES.left(2);
    const QString copia = Pasta() + QStringLiteral("LC101_ANX10C.XML");
    if ((mes == QLatin1String("04") || mes == QLatin1String("08") || mes == QLatin1String("12")) &&
        QFileInfo::exists(copia)) {
        const QString snapshot = Pasta() + QStringLiteral("LC101_DP") + mes + QStringLiteral(".XML");
        // Replaced only by a whole copy; a failure is told, not thrown: the
        // preview is closing.
        try {
            marovia::sys::copyFile(copia, snapshot);
        } catch (const marovia::Error& e) {
            marovia::ui::messageBox(e.message(), QStringLiteral("Atenção"), marovia::ui::MB_ICONERROR);
        }
    }
    QFile::remove(copia);
}

void Tdm_Anexo10::montaRelatorio() {
    auto& layout = relatorio1.layout();
    layout.page.paper = marovia::report::PaperSize::Letter;
    layout.page.orientation = marovia::report::Orientation::Portrait;
    const double w = Largura(relatorio1);
    const QString formato = QStringLiteral("#,0.00;-#,0.00");
    const double ln = 58;
    const double l = (w - ln) / 7;

    // Each page's header heads its group; the page's two parts follow as
    // sub-reports, one per section row.
    auto& pagina = relatorio1.addGroup(QStringLiteral("grpPagina"), QStringLiteral("PAGINA"));
    pagina.newPage = true;
    Band& gh = pagina.header;
    relatorio1.add(gh, Rotulo(QStringLiteral("Titulo1"), QStringLiteral("TRIBUNAL DE CONTAS"), 0, 0, 120, 5, true));
    relatorio1.add(gh, Rotulo(QStringLiteral("Estado"), QStringLiteral("DO ESTADO DA PARAÍBA"), 0, 5, 120, 5, true));
    Element pag = Rotulo(QStringLiteral("lblPagina"), {}, w - 50, 0, 50, 5, true, Qt::AlignRight);
    pag.kind = ElementKind::Variable;
    relatorio1.add(gh, pag);
    Element cli = Rotulo(QStringLiteral("cli1"), {}, 0, 11, w, 7, true, Qt::AlignHCenter);
    cli.font.pointSize = 14;
    cli.kind = ElementKind::Variable;
    relatorio1.add(gh, cli);
    relatorio1.add(gh, Rotulo({}, QStringLiteral("Anexo I - Modelo 10 - RGF"), 0, 18, w, 5, true, Qt::AlignHCenter));
    relatorio1.add(gh, Rotulo({}, QStringLiteral("DEMONSTRATIVO DAS DESPESAS COM PESSOAL E PREVIDENCIÁRIAS"), 0, 23, w,
                              5, true, Qt::AlignHCenter));
    Element lei = Rotulo(QStringLiteral("lblLei"), {}, 0, 28, w, 5, false, Qt::AlignHCenter);
    lei.kind = ElementKind::Variable;
    relatorio1.add(gh, lei);
    Element muni = Rotulo(QStringLiteral("muni"), {}, 0, 34, w / 2, 5);
    muni.kind = ElementKind::Variable;
    relatorio1.add(gh, muni);
    Element peri = Rotulo(QStringLiteral("peri"), {}, w / 2, 34, w / 2, 5, false, Qt::AlignRight);
    peri.kind = ElementKind::Variable;
    relatorio1.add(gh, peri);
    gh.height = 40;
    // Page 1 and 2 show their own labels (cli1/ppLabel41, muni/ppLabel45,
    // peri/ppLabel46).
    relatorio1.add(gh, Rotulo(QStringLiteral("ppLabel41"), {}, 0, 0, 0, 0));
    relatorio1.add(gh, Rotulo(QStringLiteral("ppLabel45"), {}, 0, 0, 0, 0));
    relatorio1.add(gh, Rotulo(QStringLiteral("ppLabel46"), {}, 0, 0, 0, 0));
    for (const QString& n : {QStringLiteral("ppLabel41"), QStringLiteral("ppLabel45"), QStringLiteral("ppLabel46")})
        relatorio1.element(n).visible = false;
    const auto porPagina = [this](const QString& primeira, const QString& segunda) {
        return [this, primeira, segunda](BandContext& ctx) {
            const bool um = ctx.value(QStringLiteral("PAGINA")).toInt() == 1;
            const Element* e = relatorio1.findElement(um ? primeira : segunda);
            return QVariant(e ? e->text : QString());
        };
    };
    relatorio1.onCalc(QStringLiteral("cli1"), porPagina(QStringLiteral("cli1"), QStringLiteral("ppLabel41")));
    relatorio1.onCalc(QStringLiteral("muni"), porPagina(QStringLiteral("muni"), QStringLiteral("ppLabel45")));
    relatorio1.onCalc(QStringLiteral("peri"), porPagina(QStringLiteral("peri"), QStringLiteral("ppLabel46")));
    relatorio1.onCalc(QStringLiteral("lblPagina"), [](BandContext& ctx) {
        return QVariant(ctx.value(QStringLiteral("PAGINA")).toInt() == 1 ? QStringLiteral("Página 01 de 02")
                                                                         : QStringLiteral("Página 02 de 02"));
    });
    relatorio1.onCalc(QStringLiteral("lblLei"), [](BandContext& ctx) {
        return QVariant(ctx.value(QStringLiteral("PAGINA")).toInt() == 1
                            ? QStringLiteral("( Artigo 22 ; Artigo  59, § 1º, Incisos II e IV e § 2º da Lei "
                                             "Complementar 101/00; §§ 1º e 2º do Artigo 2º da Lei Federal nº 9717/98)")
                            : QStringLiteral("( Artigos 22 e  59, Inciso II e IV, da Lei Complementar 101/00 )"));
    });

    // A part: the rows with six month columns (the first or the last six and
    // the twelve months' total).
    const auto parte = [&](const QString& nomeParte, const QString& pipeline, bool segundaMetade,
                           const QString& prefixoT, const QString& prefixoC, const QString& total) {
        auto sub = std::make_shared<marovia::report::Layout>();
        sub->name = nomeParte;
        sub->pipeline = pipeline;
        sub->page = layout.page;
        Band& t = sub->title;
        t.elements.push_back(Rotulo({}, QString(), 0, 1, ln, 5, true));
        Band& d = sub->detail;
        d.height = 4.5;
        d.elements.push_back(Campo(QStringLiteral("NOME"), 0, 0, ln));
        const int de = segundaMetade ? 7 : 1;
        for (int i = 0; i < 6; ++i) {
            const int k = de + i;  // column from the left
            const QString sufixo = k == 12 ? QString() : QString::number(12 - k);
            const QString cab = k == 12 ? QStringLiteral("Mes") : QStringLiteral("%1º mes").arg(12 - k);
            t.elements.push_back(Rotulo({}, cab, ln + l * i, 1, l - 1, 5, true, Qt::AlignRight));
            t.elements.push_back(Rotulo(prefixoT + sufixo, {}, ln + l * i, 6, l - 1, 5, true, Qt::AlignRight));
            Element c = Campo(QStringLiteral("COL%1").arg(k), ln + l * i, 0, l - 1, formato, Qt::AlignRight);
            c.name = prefixoC + sufixo;
            d.elements.push_back(c);
        }
        if (segundaMetade) {
            t.elements.push_back(Rotulo({}, QStringLiteral("Totais"), ln + l * 6, 6, l - 1, 5, true, Qt::AlignRight));
            Element v = Campo({}, ln + l * 6, 0, l - 1, formato, Qt::AlignRight);
            v.kind = ElementKind::Variable;
            v.name = total;
            d.elements.push_back(v);
        }
        t.elements.push_back(TdmRelatorio::Linha(0, 11.5, w));
        t.height = 12;
        Element e;
        e.kind = ElementKind::SubReport;
        e.name = nomeParte;
        e.width = w;
        e.height = 5;
        e.subLayout = sub;
        e.pipeline = pipeline;
        return e;
    };
    Band& d = layout.detail;
    d.name = QStringLiteral("detalhePartes");
    d.height = 6;
    relatorio1.add(d, parte(QStringLiteral("subDP1a"), QStringLiteral("ppDBPipeline1"), false, QStringLiteral("TMes"),
                            QStringLiteral("CMes"), {}));
    relatorio1.add(d, parte(QStringLiteral("subDP1b"), QStringLiteral("ppDBPipeline1"), true, QStringLiteral("TMes"),
                            QStringLiteral("CMes"), QStringLiteral("Totais")));
    relatorio1.add(d, parte(QStringLiteral("subDP2a"), QStringLiteral("ppDBPipeline2"), false, QStringLiteral("TiMes"),
                            QStringLiteral("CiMes"), {}));
    relatorio1.add(d, parte(QStringLiteral("subDP2b"), QStringLiteral("ppDBPipeline2"), true, QStringLiteral("TiMes"),
                            QStringLiteral("CiMes"), QStringLiteral("ppVariable1")));
    relatorio1.onBeforePrint(d.name, [](BandContext& ctx) {
        const int parteAtual = ctx.value(QStringLiteral("PARTE")).toInt();
        const char* nomes[] = {"subDP1a", "subDP1b", "subDP2a", "subDP2b"};
        for (int i = 0; i < 4; ++i) ctx.element(QString::fromLatin1(nomes[i])).visible = parteAtual == i + 1;
    });
    // A title row has no amounts, and no total either: its line stays blank
    // across, as its months do.
    const auto totais = [](BandContext& ctx) {
        Decimal t;
        bool algum = false;
        for (int k = 1; k <= 12; ++k) {
            const QVariant v = ctx.value(QStringLiteral("COL%1").arg(k));
            algum = algum || !v.isNull();
            t = t + ValorDecimal(v);
        }
        return algum ? QVariant::fromValue(t) : QVariant();
    };
    relatorio1.onCalc(QStringLiteral("Totais"), totais);
    relatorio1.onCalc(QStringLiteral("ppVariable1"), totais);

    Band& s = layout.summary;
    const double coluna = w / 3;
    const char* pares[][2] = {{"ppLabel146", "ppLabel140"}, {"ppLabel148", "ppLabel144"}, {"ppLabel147", "ppLabel143"}};
    const char* padroes[] = {"Prefeito Municipal", "Contabilista", "Responsável pelo Controle Interno"};
    for (int i = 0; i < 3; ++i) {
        const double x = coluna * i + 5;
        relatorio1.add(s, Rotulo({}, QStringLiteral("__________________________________"), x, 20, coluna - 10, 5, false,
                                 Qt::AlignHCenter));
        relatorio1.add(s, Rotulo(QString::fromLatin1(pares[i][0]), {}, x, 25, coluna - 10, 5, true, Qt::AlignHCenter));
        relatorio1.add(s, Rotulo(QString::fromLatin1(pares[i][1]), QString::fromUtf8(padroes[i]), x, 30, coluna - 10, 5,
                                 false, Qt::AlignHCenter));
    }
    s.height = 36;
}
