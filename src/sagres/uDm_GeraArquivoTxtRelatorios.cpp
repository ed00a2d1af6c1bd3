// The reports of the export data module: the four check reports the run
// previews when a check fails, and the data-error list of the last run.

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/report/DataSetRows.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <algorithm>

using marovia::dataset::ClientDataSet;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::Report;
using marovia::report::RowSet;

namespace {

Element label(const QString& nome, const QString& texto, double x, double y, double w, bool negrito = false) {
    Element e;
    e.name = nome;
    e.kind = ElementKind::Label;
    e.text = texto;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = 5;
    e.font.bold = negrito;
    return e;
}

Element dado(const QString& campo, double x, double y, double w, const QString& formato = {}) {
    Element e;
    e.name = campo;
    e.kind = ElementKind::DataText;
    e.field = campo;
    e.format = formato;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = 5;
    return e;
}

Element memo(const QString& campo, double x, double y, double w) {
    Element e = dado(campo, x, y, w);
    e.kind = ElementKind::Memo;
    e.stretch = true;
    return e;
}

Element pagina(double x, double y) {
    Element e;
    e.name = QStringLiteral("ppPagina");
    e.kind = ElementKind::SystemVariable;
    e.systemVariable = marovia::report::SystemVariableKind::PageNofM;
    e.x = x;
    e.y = y;
    e.width = 40;
    e.height = 5;
    e.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

// The heading every report of the module shares: the working year, the
// report's title, the page, and the client's name, address and tax number.
void cabecalho(Report& rel, const QStringList& titulos) {
    Band& b = rel.layout().pageHeader;
    b.height = 22 + 5 * titulos.size();
    rel.setTitleElements({QStringLiteral("ppTituloRelatorio")});
    rel.add(b, label(QStringLiteral("ppTitulo"), {}, 0, 0, 150, true));
    rel.add(b, label(QStringLiteral("ppEndereco"), {}, 0, 5, 150));
    rel.add(b, label(QStringLiteral("ppCGC"), {}, 0, 10, 150));
    rel.add(b, label(QStringLiteral("ppExercicio"), {}, 150, 0, 47));
    rel.add(b, pagina(157, 5));
    double y = 17;
    int n = 0;
    for (const QString& t : titulos) {
        Element e =
            label(QStringLiteral("ppTituloRelatorio") + (n ? QString::number(n) : QString()), t, 0, y, 197, true);
        e.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        rel.add(b, e);
        y += 5;
        ++n;
    }
}

// The error lists' outer group: the kind of error.
void grupoTipo(Report& rel) {
    auto& tipo = rel.addGroup(QStringLiteral("grpTipo"), QStringLiteral("TIPO"));
    tipo.header.height = 6;
    rel.add(tipo.header, label({}, QStringLiteral("Tipo:"), 0, 0, 15, true));
    rel.add(tipo.header, dado(QStringLiteral("TIPO"), 15, 0, 120));
}

// The error lists' detail: the error and its solution.
void detalheErro(Report& rel) {
    Band& d = rel.layout().detail;
    d.height = 11;
    rel.add(d, label({}, QStringLiteral("Erro:"), 10, 0, 15, true));
    rel.add(d, dado(QStringLiteral("ERRO"), 25, 0, 172));
    rel.add(d, label({}, QStringLiteral("Solução:"), 10, 5, 15, true));
    rel.add(d, memo(QStringLiteral("SOLUCAO"), 25, 5, 172));
}

// RelErro: problems found in the carried-over commitments' units.
void layoutRelErro(Report& rel) {
    cabecalho(rel, {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS")});
    grupoTipo(rel);
    auto& chave = rel.addGroup(QStringLiteral("grpChave"), QStringLiteral("CHAVE"));
    chave.header.height = 6;
    rel.add(chave.header, label({}, QStringLiteral("ID:"), 5, 0, 10, true));
    rel.add(chave.header, dado(QStringLiteral("CHAVE"), 15, 0, 60));
    rel.add(chave.header, label({}, QStringLiteral("CAMPO:"), 80, 0, 15, true));
    rel.add(chave.header, dado(QStringLiteral("VALOR"), 95, 0, 60));
    detalheErro(rel);
}

// RelRestos: carried-over payables dated in the working year.
void layoutRelRestos(Report& rel) {
    cabecalho(rel, {QStringLiteral("RELAÇÃO DE RESTOS A PAGAR COM DATA DE EMPENHO IGUAL A DATA DO EXERCÍCIO")});
    Band& h = rel.layout().pageHeader;
    const double y = h.height;
    h.height += 6;
    rel.add(h, label({}, QStringLiteral("Entidade"), 0, y, 25, true));
    rel.add(h, label({}, QStringLiteral("Empenho"), 30, y, 30, true));
    rel.add(h, label({}, QStringLiteral("Data do Emp."), 65, y, 30, true));
    rel.add(h, label({}, QStringLiteral("Valor Emp."), 100, y, 40, true));
    rel.add(h, label({}, QStringLiteral("Ano do Restos"), 145, y, 30, true));
    Band& d = rel.layout().detail;
    d.height = 5;
    Element zebra;
    zebra.name = QStringLiteral("ppShape1");
    zebra.kind = ElementKind::Shape;
    zebra.width = 197;
    zebra.height = 5;
    zebra.penWidth = 0;
    zebra.brushColor = QColor(205, 205, 205);
    rel.add(d, zebra);
    rel.add(d, dado(QStringLiteral("EMPRESA"), 0, 0, 25));
    rel.add(d, dado(QStringLiteral("NEMPG"), 30, 0, 30));
    rel.add(d, dado(QStringLiteral("DATAE"), 65, 0, 30, QStringLiteral("dd/mm/yyyy")));
    rel.add(d, dado(QStringLiteral("VADEM"), 100, 0, 40, QStringLiteral("#,0.00;-#,0.00")));
    rel.add(d, dado(QStringLiteral("ANO_RESTO"), 145, 0, 30));
    // Every other row shaded.
    rel.onBeforePrint(QStringLiteral("detail"), [](marovia::report::BandContext& c) {
        c.element(QStringLiteral("ppShape1")).visible = c.row() % 2 == 1;
    });
}

// ppReport: payment orders paid with more than one cheque; no heading region.
void layoutOrdensComCheques(Report& rel) {
    Band& t = rel.layout().pageHeader;
    t.height = 16;
    Element titulo =
        label(QStringLiteral("ppTituloRelatorio"),
              QStringLiteral("Relação de Ordens de Pagamentos com mais de um CHEQUE cadastrado"), 0, 0, 197, true);
    titulo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    rel.add(t, titulo);
    const char* titulos[] = {"Entidade", "Ordem Pag.", "Ano", "Empenho", "Parcela", "Qtd. de Cheques"};
    const char* campos[] = {"EMPRESA", "ORDPG", "EXTRACT", "NEMPG", "NUMSUB", "COUNT"};
    Band& d = rel.layout().detail;
    d.height = 5;
    for (int i = 0; i < 6; ++i) {
        rel.add(t, label({}, QString::fromUtf8(titulos[i]), i * 32.0, 10, 30, true));
        rel.add(d, dado(QString::fromLatin1(campos[i]), i * 32.0, 0, 30));
    }
    Band& r = rel.layout().pageFooter;
    r.height = 5;
    rel.add(r, label({}, QStringLiteral("Inconsistencias para Exportação de Arquivos para o SAGRES"), 0, 0, 150));
    rel.add(r, pagina(157, 0));
}

// RelContas: bank accounts the court would see as one.
void layoutRelContas(Report& rel) {
    cabecalho(rel, {QStringLiteral("RELAÇÃO DE CONTAS BANCÁRIAS DUPLICADAS PARA ENVIO DO SAGRES")});
    auto& g = rel.addGroup(QStringLiteral("grpSagres"), QStringLiteral("sagres"));
    g.header.height = 12;
    rel.add(g.header, label({}, QStringLiteral("Conta Bancária SAGRES: "), 0, 0, 45, true));
    rel.add(g.header, dado(QStringLiteral("sagres"), 45, 0, 60));
    const char* titulos[] = {"Ent.", "Banco", "Agência", "Conta", "Conta Completa", "Descrição"};
    const char* campos[] = {"empresa", "banco", "agencia", "conta", "contac", "recur"};
    const double xs[] = {0, 12, 27, 45, 80, 125};
    const double ws[] = {10, 13, 16, 33, 43, 72};
    Band& d = rel.layout().detail;
    d.height = 5;
    for (int i = 0; i < 6; ++i) {
        rel.add(g.header, label({}, QString::fromUtf8(titulos[i]), xs[i], 6, ws[i], true));
        rel.add(d, dado(QString::fromLatin1(campos[i]), xs[i], 0, ws[i]));
    }
    Band& s = rel.layout().summary;
    s.height = 30;
    Element texto;
    texto.name = QStringLiteral("ppRichText1");
    texto.kind = ElementKind::RichText;
    texto.stretch = true;
    texto.y = 5;
    texto.width = 197;
    texto.height = 20;
    texto.text = QStringLiteral(
        "As contas relacionadas anteriormente causam duplicidade no sistema SAGRES, então, é de extrema "
        "importância "
        "eliminar essa duplicidade, para tanto será necessário alterar uma ou mais contas para que assim possam "
        "ficar diferentes.\rApós alterar as informações com objetivo de diferenciar as contas, deve-se:\r-Fazer um "
        "rateio de pagamento;\r-Refazer os lançamentos do Diário/Razão\r-Gerar novamente os arquivos para o "
        "SAGRES.");
    rel.add(s, texto);
}

// Relatorio: the data errors of the last run.
void layoutRelatorioErros(Report& rel) {
    cabecalho(rel, {QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES")});
    Band& h = rel.layout().pageHeader;
    rel.add(h, label(QStringLiteral("ppReferencia"), {}, 150, 10, 47));
    grupoTipo(rel);
    auto& id = rel.addGroup(QStringLiteral("grpID"), QStringLiteral("ID"));
    id.header.height = 6;
    rel.add(id.header, label({}, QStringLiteral("ID:"), 5, 0, 10, true));
    rel.add(id.header, dado(QStringLiteral("ID"), 15, 0, 120));
    detalheErro(rel);
}

}  // namespace

void TdmGeraArquivoTxt::montaRelatorios() {
    layoutRelErro(RelErro);
    layoutRelRestos(RelRestos);
    layoutOrdensComCheques(ppReport);
    layoutRelContas(RelContas);
    layoutRelatorioErros(Relatorio);
}

void TdmGeraArquivoTxt::preencheCabecalho(Report& rel) {
    ClientDataSet& cliente = *dm->qrCliente;
    if (!cliente.active()) cliente.open();
    const auto campo = [&](const char* nome) {
        const auto* f = cliente.findField(QString::fromLatin1(nome));
        return f ? f->asString() : QString();
    };
    rel.setText(QStringLiteral("ppExercicio"), QStringLiteral("Exercício: ") + Mexer);
    rel.setText(QStringLiteral("ppTitulo"), campo("CLNT1"));
    rel.setText(QStringLiteral("ppEndereco"), campo("ENDERE"));
    rel.setText(QStringLiteral("ppCGC"), campo("CGC"));
}

void TdmGeraArquivoTxt::previewRelErro() {
    rowsErro_ = marovia::report::rowsOf(*cdsErro);
    RelErro.setData(&rowsErro_);
    RelErro.print();
}

void TdmGeraArquivoTxt::previewRelRestos() {
    rowsRestos_ = marovia::report::rowsOf(*cdsRESTOS);
    RelRestos.setData(&rowsRestos_);
    RelRestos.print();
}

void TdmGeraArquivoTxt::previewPpReport() {
    rowsCheques_ = marovia::report::rowsOf(*cdsCheques);
    ppReport.setData(&rowsCheques_);
    ppReport.print();
}

void TdmGeraArquivoTxt::previewRelContas() {
    // Accounts sharing a court key print together under that key.
    RowSet todas = marovia::report::rowsOf(*cdsXMLConta);
    std::vector<int> ordem(size_t(todas.rowCount()));
    for (int i = 0; i < todas.rowCount(); ++i) ordem[size_t(i)] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        return todas.value(a, QStringLiteral("sagres")).toString() <
               todas.value(b, QStringLiteral("sagres")).toString();
    });
    rowsContas_ = RowSet(todas.columns());
    for (int i : ordem) {
        QVariantList valores;
        for (size_t c = 0; c < todas.columns().size(); ++c) valores << todas.value(i, int(c));
        rowsContas_.addRow(valores);
    }
    RelContas.setData(&rowsContas_);
    RelContas.print();
}

void TdmGeraArquivoTxt::previewRelatorio(const QString& referencia) {
    ClientDataSet& cliente = *dm->qrCliente;
    cliente.close();
    cliente.open();
    preencheCabecalho(Relatorio);
    cliente.close();
    Relatorio.setText(QStringLiteral("ppReferencia"), QStringLiteral("Referência: ") + referencia);
    rowsErrosLista_ = marovia::report::rowsOf(*cdsXML_Erros);
    Relatorio.setData(&rowsErrosLista_);
    Relatorio.print();
}
