#include "reports/uDm_RCL.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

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

const char* const kNomesMes[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                 "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

struct Fixa {
    const char *receita, *nome, *tipo, *titulo, *id, *filtro;
};
const Fixa kFixas[] = {
    {"0100.00.00", "ADMINISTRACAO DIRETA", "", "VA", "00010", ""},
    {"0200.00.00", "ADMINISTRACAO INDIRETA", "", "TI", "00020", "+00030+00040+00050"},
    {"0300.00.00", "  Autarquias", "", "VA", "00030", ""},
    {"0400.00.00", "  Fundações Públicas", "", "VA", "00040", ""},
    {"0500.00.00", "  Empresas Públicas Dependentes", "", "VA", "00050", ""},
    {"0600.00.00", "  SubTotal", "", "TI", "00060", "+00010+00030+00040+00050"},
    {"0700.00.00", "(-) DEDUÇÕES", "", "TI", "00070", ""},
    {"1710.00.00", "  Receita Transf Intrag Adm Dir/Ind e Fund", "TI", "VA", "00080", ""},
    {"1210.29.00", "  Contrib Serv Reg Propr Previdência", "", "VA", "00090", ""},
    {"1210.46.00", "  Compensação Financ entre Reg Previdência", "", "VA", "00100", ""},
    {"1724.00.00", "  FUNDEF", "FU", "VA", "00110", ""},
    {"1900.00.00", "  Anulação de Restos a Pagar", "RP", "VA", "00120", ""},
    {"2000.00.00", "  Outras", "OD", "VA", "00130", ""},
    {"2100.00.00", "  SubTotal", "", "TI", "00140", "+00080+00090+00100+00110+00120+00130"},
    {"3000.00.00", "RECEITA CORRENTE LÍQUIDA", "", "TI", "00300", "00060+00140-"},
};

// The sums of each value row, by the month of the receipt's date (the month
// alone: a receipt of any year the database holds counts in its month).
const char* const kReceitaVinculo =
    "select sum(r.varec) as varec from receit r  inner join recdis f on f.ficha=r.ficha  inner join vincodigo v on "
    "v.vingrupo=f.vingrupo and v.vincodigo=f.vincodigo where ";
const char* const kReceita = "select sum(r.varec) as varec from receit r inner join recdis f on f.ficha=r.ficha where ";
struct LinhaValor {
    const char* id;
    bool vinculo;
    const char* condicao;
};
const LinhaValor kValores[] = {
    {"00010", true, "f.codre like '1%' and v.classe<>'A' and v.classe<>'L'"},
    {"00030", true, "f.codre like '1%' and v.classe='A' and v.tipo='A'"},
    {"00040", true, "f.codre like '1%' and v.classe='A' and v.tipo='F'"},
    {"00050", true, "f.codre like '1%' and v.classe='A' and v.tipo='E'"},
    {"00080", false, "f.codre like '171%' and f.tipo='TI'"},
    {"00090", false,
     "((substring(f.codre from 1 for 10) in ('1210.29.07','1210.29.08','1210.29.09','1210.29.10','1210.29.11',"
     "'1210.29.12')) or (f.codre like '12%' and f.tipo='CS'))"},
    {"00100", false, "((f.codre like '1210.46%') or (f.codre like '12%' and f.tipo='CF'))"},
    {"00110", false, "(f.codre like '1724%' and f.tipo='FU')"},
    {"00120", false, "(f.tipo='RP')"},
    {"00130", false, "(f.tipo='OD')"},
};
const char* const kDeducaoFundef =
    "select sum(varec) as varec from receit inner join recdis on recdis.ficha=receit.ficha where (recdis.codre like "
    "'97%' OR recdis.codre like '95%')";
const char* const kFundef =
    "select sum(varec) as varec from receit inner join recdis on recdis.ficha=receit.ficha where recdis.codre like "
    "'1724%'";

QString nomeMes(int mes) {
    return QString::fromLatin1(kNomesMes[mes - 1]);
}

void defineCampos(ClientDataSet& ds) {
    ds.clearFields();
    const auto texto = [&ds](const char* nome, int tamanho) {
        FieldDef d;
        d.name = QString::fromLatin1(nome);
        d.size = tamanho;
        ds.addField(d);
    };
    texto("RECEITA", 10);
    texto("NOME", 45);
    texto("TIPO", 2);
    for (const char* m : kNomesMes) {
        FieldDef d;
        d.name = QString::fromLatin1(m).toUpper();
        d.type = marovia::db::FieldType::Float;
        ds.addField(d);
    }
    texto("TITULO", 2);
    texto("ID", 5);
    texto("FILTRO", 150);
}

// Saved whole or not at all: a failed write leaves the old file whole.
void grava(const ClientDataSet& ds, const QString& caminho) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    marovia::sys::saveFile(caminho, marovia::dataset::dataPacketBytes(ds));
}

void carrega(ClientDataSet& ds, const QString& caminho) {
    ds.close();
    try {
        ds.loadFromFile(caminho);
    } catch (const std::exception& e) {
        throw marovia::Error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                 .arg(QDir::toNativeSeparators(caminho), QString::fromUtf8(e.what())));
    }
}

}  // namespace

Tdm_RCL::Tdm_RCL(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dm_RCL"));
    sqlAtual = new Query(nullptr, QStringLiteral("sqlAtual"), this);
    cdsDig = new ClientDataSet(QStringLiteral("cdsDig"), this);
    cdsDigAnt = new ClientDataSet(QStringLiteral("cdsDigAnt"), this);
    montaRelatorio();
    ConectaSessao();
    // Stays on the previous year's database for the module's life.
    sqlAnt = new Query(dm ? dm->ConexaoAnt : nullptr, QStringLiteral("sqlAnt"), this);
}

int Tdm_RCL::Bimestre() const {
    bool ok = false;
    const int mes = MesRef.left(2).trimmed().toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        throw marovia::Error(QStringLiteral("Mês de referência inválido: %1").arg(MesRef.trimmed()));
    return (mes + 1) / 2;
}

QString Tdm_RCL::ArquivoLayout(const QString& ano) {
    return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("LC101_Anexo3_") + ano + QStringLiteral(".xml");
}

bool Tdm_RCL::anteriorAberto() {
    if (!dm || !dm->ConexaoAnt) return false;
    if (dm->ConexaoAnt->connected()) return true;
    // The connection's own hook says once when the database is missing;
    // those months then carry the layout amounts only.
    try {
        dm->ConexaoAnt->open();
    } catch (const std::exception&) {
        return false;
    }
    return dm->ConexaoAnt->connected();
}

void Tdm_RCL::Anexo3_Conteudo(const QString& ano) {
    const QString caminho = ArquivoLayout(ano);
    ClientDataSet xml;
    if (!QFileInfo::exists(caminho)) {
        defineCampos(xml);
        xml.createDataSet();
        grava(xml, caminho);
        xml.close();
    }
    carrega(xml, caminho);
    for (const Fixa& f : kFixas) {
        if (xml.locate(QStringLiteral("RECEITA"), QString::fromLatin1(f.receita)))
            xml.edit();
        else
            xml.append();
        const char* campos[][2] = {{"RECEITA", f.receita}, {"NOME", f.nome}, {"TIPO", f.tipo},
                                   {"TITULO", f.titulo},   {"ID", f.id},     {"FILTRO", f.filtro}};
        for (const auto& c : campos) xml.fieldByName(QString::fromLatin1(c[0])).setAsString(QString::fromUtf8(c[1]));
        xml.post();
    }
    grava(xml, caminho);
    xml.close();
}

Tdm_RCL::Linha* Tdm_RCL::linha(const QString& id) {
    for (Linha& l : linhas)
        if (l.id == id) return &l;
    return nullptr;
}

Decimal Tdm_RCL::soma(Query& q, const QString& sql, const QString& data, int mes) {
    // One statement per sum and database, grouped by month, instead of one
    // per month that read every receipt again: the same sums as the month's
    // own "extract(month from <date>) = :MES", a month without receipts
    // giving what that statement's empty sum gave.
    const auto chave = qMakePair(&q, sql);
    auto meses = somas_.constFind(chave);
    if (meses == somas_.cend()) {
        std::array<Decimal, 13> porMes{};
        q.close();
        q.clearParams();
        q.setSql(QStringLiteral("select extract(month from %1) as mes, %2 group by 1")
                     .arg(data, sql.mid(int(std::strlen("select ")))));
        q.open();
        for (; !q.eof(); q.next()) {
            const QVariant m = q.value(0);
            if (!m.isNull() && m.toInt() >= 1 && m.toInt() <= 12) porMes[size_t(m.toInt())] = ValorDecimal(q.value(1));
        }
        q.close();
        meses = somas_.insert(chave, porMes);
    }
    return (*meses)[size_t(mes)];
}

Decimal Tdm_RCL::digitado(ClientDataSet* ds, const QString& receita, int mes) {
    if (!ds->active() || !ds->locate(QStringLiteral("RECEITA"), receita)) return {};
    const QVariant v = ds->fieldByName(nomeMes(mes).toUpper()).value();
    return v.isNull() ? Decimal() : Decimal::fromDouble(v.toDouble(), 2);
}

void Tdm_RCL::ReceitaLiquida() {
    const int ano = Exercicio.toInt();
    Anexo3_Conteudo(QString::number(ano));
    Anexo3_Conteudo(QString::number(ano - 1));
    carrega(*cdsDig, ArquivoLayout(QString::number(ano)));
    linhas.clear();
    for (cdsDig->first(); !cdsDig->eof(); cdsDig->next()) {
        Linha l;
        l.receita = cdsDig->fieldByName(QStringLiteral("RECEITA")).asString();
        l.nome = cdsDig->fieldByName(QStringLiteral("NOME")).asString();
        l.titulo = cdsDig->fieldByName(QStringLiteral("TITULO")).asString();
        l.id = cdsDig->fieldByName(QStringLiteral("ID")).asString();
        linhas.push_back(l);
    }
    carrega(*cdsDigAnt, ArquivoLayout(QString::number(ano - 1)));
    const int fim = 2 * Bimestre();
    for (Linha& l : linhas)
        for (int k = 0; k < 14; ++k) l.meses[size_t(k)] = nomeMes(k < fim ? fim - k : 12 - (k - fim));
    for (const LinhaValor& v : kValores)
        Valores(QString::fromLatin1(v.id),
                QString::fromLatin1(v.vinculo ? kReceitaVinculo : kReceita) + QString::fromLatin1(v.condicao));
}

void Tdm_RCL::Valores(const QString& id, const QString& sql) {
    Linha* l = linha(id);
    if (!l) return;
    const int fim = 2 * Bimestre();
    for (int i = fim; i >= 1; --i) {
        const size_t k = size_t(fim - i);
        Decimal valor = Entidade ? Decimal() : soma(*sqlAtual, sql, QStringLiteral("r.dtlan"), i);
        valor = valor + digitado(cdsDig, l->receita, i);
        l->valores[k] = QVariant::fromValue(valor);
    }
    for (int j = fim - 1, k = 13; j <= 12 && k >= fim; ++j, --k) {
        if (j < 1) continue;
        Decimal valor = !Entidade && anterior_ ? soma(*sqlAnt, sql, QStringLiteral("r.dtlan"), j) : Decimal();
        valor = valor + digitado(cdsDigAnt, l->receita, j);
        l->valores[size_t(k)] = QVariant::fromValue(valor);
    }
}

void Tdm_RCL::LIQUIDO() {
    Linha* l = linha(QStringLiteral("00110"));
    if (!l) return;
    const int fim = 2 * Bimestre();
    const auto regra = [&](Query& q, int mes, size_t k) {
        const Decimal d = Decimal() - soma(q, QString::fromLatin1(kDeducaoFundef), QStringLiteral("receit.dtlan"), mes);
        const Decimal f = soma(q, QString::fromLatin1(kFundef), QStringLiteral("receit.dtlan"), mes);
        // The lesser of the receipts and the deduction; a tie takes the receipts.
        if (Decimal() < f) l->valores[k] = QVariant::fromValue(d < f ? d : f);
    };
    for (int i = fim; i >= 1; --i) regra(*sqlAtual, i, size_t(fim - i));
    if (anterior_ && !Entidade)
        for (int j = fim - 1, k = 13; j <= 12 && k >= fim; ++j, --k)
            if (j >= 1) regra(*sqlAnt, j, size_t(k));
}

void Tdm_RCL::TOTALIZA(const QString& id, const QString& primeiro, const QString& ultimo) {
    std::array<Decimal, 14> total{};
    if (id == QLatin1String("00300")) {
        const Linha* a = linha(primeiro);
        const Linha* b = linha(ultimo);
        for (size_t k = 0; k < 14; ++k)
            total[k] = (a ? ValorDecimal(a->valores[k]) : Decimal()) - (b ? ValorDecimal(b->valores[k]) : Decimal());
    } else {
        bool dentro = false;
        for (const Linha& l : linhas) {
            if (l.id == primeiro) dentro = true;
            if (!dentro) continue;
            if (l.id < primeiro || l.id > ultimo) break;
            for (size_t k = 0; k < 14; ++k) total[k] = total[k] + ValorDecimal(l.valores[k]);
        }
    }
    if (Linha* l = linha(id))
        for (size_t k = 0; k < 14; ++k) l->valores[k] = QVariant::fromValue(total[k]);
}

void Tdm_RCL::Prepara_impressao() {
    Bimestre();
    somas_.clear();
    // The previous year's months are read from its own database, opened at
    // every run that reads them.
    anterior_ = !Entidade && anteriorAberto();
    ReceitaLiquida();
    LIQUIDO();
    TOTALIZA(QStringLiteral("00020"), QStringLiteral("00030"), QStringLiteral("00050"));
    TOTALIZA(QStringLiteral("00060"), QStringLiteral("00010"), QStringLiteral("00020"));
    TOTALIZA(QStringLiteral("00140"), QStringLiteral("00080"), QStringLiteral("00130"));
    TOTALIZA(QStringLiteral("00300"), QStringLiteral("00060"), QStringLiteral("00140"));

    std::vector<RowSet::Column> colunas{
        {QStringLiteral("RECEITA")}, {QStringLiteral("NOME")}, {QStringLiteral("TIPO")}};
    for (int k = 0; k < 14; ++k) {
        const QString s = k ? QString::number(k) : QString();
        colunas.push_back({QStringLiteral("M") + s});
        colunas.push_back({QStringLiteral("MES") + s});
    }
    for (const char* c : {"TITULO", "ID", "FILTRO"}) colunas.push_back({QString::fromLatin1(c)});
    cdsImp = RowSet(colunas);
    for (const Linha& l : linhas) {
        QVariantList v{l.receita, l.nome, l.tipo};
        for (size_t k = 0; k < 14; ++k) v << l.meses[k] << l.valores[k];
        v << l.titulo << l.id << l.filtro;
        cdsImp.addRow(v);
    }
    relatorio4.setData(&cdsImp);
    AbreCliente();
    DefineTexto(relatorio4, QStringLiteral("ppcli4"), Cliente(QStringLiteral("clnt1")));
    DefineTexto(relatorio4, QStringLiteral("ppmuni4"), QStringLiteral("MUNICIPIO: ") + Cliente(QStringLiteral("cid")));
    DefineTexto(relatorio4, QStringLiteral("pperi4"),
                QString::number(Bimestre()) + QStringLiteral("º BIMESTRE DE ") + Exercicio);
}

void Tdm_RCL::montaRelatorio() {
    auto& layout = relatorio4.layout();
    layout.page.paper = marovia::report::PaperSize::Letter;
    layout.page.orientation = marovia::report::Orientation::Portrait;
    const double w = Largura(relatorio4);
    Band& ph = layout.pageHeader;
    relatorio4.add(ph, Rotulo(QStringLiteral("Titulo1"), QStringLiteral("TRIBUNAL DE CONTAS"), 0, 0, 120, 5, true));
    relatorio4.add(ph, Rotulo(QStringLiteral("Estado"), QStringLiteral("DO ESTADO DA PARAÍBA"), 0, 5, 120, 5, true));
    relatorio4.add(ph, Rotulo({}, QStringLiteral("- Modelo 3 -"), w - 60, 0, 60, 5, true, Qt::AlignRight));
    Element pagina;
    pagina.kind = ElementKind::SystemVariable;
    pagina.name = QStringLiteral("vtPageNoDesc");
    pagina.x = w - 60;
    pagina.y = 5;
    pagina.width = 60;
    pagina.height = 5;
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    relatorio4.add(ph, pagina);
    Element cli = Rotulo(QStringLiteral("ppcli4"), {}, 0, 11, w, 7, true, Qt::AlignHCenter);
    cli.font.pointSize = 14;
    relatorio4.add(ph, cli);
    const char* linhasTitulo[] = {"RECEITA CORRENTE LÍQUIDA", "Artigo 2º, Incisos IV e 53, Inciso I  da LC. 101/00",
                                  "ADMINISTRAÇÃO DIRETA, INDIRETA E FUNDACIONAL"};
    for (int i = 0; i < 3; ++i)
        relatorio4.add(ph,
                       Rotulo({}, QString::fromUtf8(linhasTitulo[i]), 0, 18 + 5 * i, w, 5, i == 0, Qt::AlignHCenter));
    relatorio4.add(ph, Rotulo(QStringLiteral("ppmuni4"), {}, 0, 33, w / 2, 5));
    relatorio4.add(ph, Rotulo(QStringLiteral("pperi4"), {}, w / 2, 33, w / 2, 5, false, Qt::AlignRight));
    const double xn = 0, ln = 62;
    const double l = (w - ln) / 7;
    relatorio4.add(ph, Rotulo({}, QStringLiteral("Receitas Correntes"), xn, 40, ln, 5, true));
    for (int i = 0; i < 7; ++i)
        relatorio4.add(ph, Campo(QStringLiteral("M%1").arg(11 - i), ln + l * i, 40, l - 1, {}, Qt::AlignRight));
    relatorio4.add(ph, TdmRelatorio::Linha(0, 45.5, w));
    ph.height = 46;
    const QString formato = QStringLiteral("#,0.00;-#,0.00");
    Band& d = layout.detail;
    d.height = 4.5;
    relatorio4.add(d, Campo(QStringLiteral("NOME"), xn, 0, ln));
    for (int i = 0; i < 7; ++i)
        relatorio4.add(d, Campo(QStringLiteral("MES%1").arg(11 - i), ln + l * i, 0, l - 1, formato, Qt::AlignRight));

    auto sub = std::make_shared<marovia::report::Layout>();
    sub->page = layout.page;
    Band& st = sub->title;
    st.elements.push_back(Rotulo({}, QStringLiteral("Receitas Correntes"), xn, 1, ln, 5, true));
    for (int i = 0; i < 4; ++i)
        st.elements.push_back(Campo(QStringLiteral("M%1").arg(4 - i), ln + l * i, 1, l - 1, {}, Qt::AlignRight));
    st.elements.push_back(Rotulo({}, QStringLiteral("Mes ref."), ln + l * 4, 1, l - 1, 5, true, Qt::AlignRight));
    st.elements.push_back(Campo(QStringLiteral("M"), ln + l * 4, 6, l - 1, {}, Qt::AlignRight));
    st.elements.push_back(Rotulo({}, QStringLiteral("Total"), ln + l * 5, 1, l - 1, 5, true, Qt::AlignRight));
    st.elements.push_back(Rotulo({}, QStringLiteral("Apuracao"), ln + l * 6, 1, l - 1, 5, true, Qt::AlignRight));
    st.elements.push_back(Rotulo({}, QStringLiteral("Bim Anterior"), ln + l * 6, 6, l - 1, 5, true, Qt::AlignRight));
    st.elements.push_back(TdmRelatorio::Linha(0, 11.5, w));
    st.height = 12;
    Band& sd = sub->detail;
    sd.height = 4.5;
    sd.elements.push_back(Campo(QStringLiteral("NOME"), xn, 0, ln));
    for (int i = 0; i < 4; ++i)
        sd.elements.push_back(Campo(QStringLiteral("MES%1").arg(4 - i), ln + l * i, 0, l - 1, formato, Qt::AlignRight));
    sd.elements.push_back(Campo(QStringLiteral("MES"), ln + l * 4, 0, l - 1, formato, Qt::AlignRight));
    for (int i = 0; i < 2; ++i) {
        Element v = Campo({}, ln + l * (5 + i), 0, l - 1, formato, Qt::AlignRight);
        v.kind = ElementKind::Variable;
        v.name = QStringLiteral("ppVariable%1").arg(i + 1);
        sd.elements.push_back(v);
    }
    Element e;
    e.kind = ElementKind::SubReport;
    e.name = QStringLiteral("subBimestre");
    e.y = 4;
    e.width = w;
    e.height = 5;
    e.subLayout = sub;
    relatorio4.add(layout.summary, e);
    layout.summary.height = 10;
    // Twelve months ending at the window's end, and twelve ending a bimester
    // earlier.
    const auto soma = [](int de, int ate) {
        return [de, ate](BandContext& ctx) {
            Decimal t;
            for (int k = de; k <= ate; ++k)
                t = t + ValorDecimal(ctx.value(k ? QStringLiteral("MES%1").arg(k) : QStringLiteral("MES")));
            return QVariant::fromValue(t);
        };
    };
    relatorio4.onCalc(QStringLiteral("ppVariable1"), soma(0, 11));
    relatorio4.onCalc(QStringLiteral("ppVariable2"), soma(2, 13));
}
