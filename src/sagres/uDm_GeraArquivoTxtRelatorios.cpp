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

}  // namespace

void TdmGeraArquivoTxt::montaRelatorios() {
    // RelErro: problems found in the carried-over commitments' units.
    cabecalho(RelErro, {QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS")});
    {
        auto& tipo = RelErro.addGroup(QStringLiteral("grpTipo"), QStringLiteral("TIPO"));
        tipo.header.height = 6;
        RelErro.add(tipo.header, label({}, QStringLiteral("Tipo:"), 0, 0, 15, true));
        RelErro.add(tipo.header, dado(QStringLiteral("TIPO"), 15, 0, 120));
        auto& chave = RelErro.addGroup(QStringLiteral("grpChave"), QStringLiteral("CHAVE"));
        chave.header.height = 6;
        RelErro.add(chave.header, label({}, QStringLiteral("ID:"), 5, 0, 10, true));
        RelErro.add(chave.header, dado(QStringLiteral("CHAVE"), 15, 0, 60));
        RelErro.add(chave.header, label({}, QStringLiteral("CAMPO:"), 80, 0, 15, true));
        RelErro.add(chave.header, dado(QStringLiteral("VALOR"), 95, 0, 60));
        Band& d = RelErro.layout().detail;
        d.height = 11;
        RelErro.add(d, label({}, QStringLiteral("Erro:"), 10, 0, 15, true));
        RelErro.add(d, dado(QStringLiteral("ERRO"), 25, 0, 172));
        RelErro.add(d, label({}, QStringLiteral("Solução:"), 10, 5, 15, true));
        RelErro.add(d, memo(QStringLiteral("SOLUCAO"), 25, 5, 172));
    }

    // RelRestos: carried-over payables dated in the working year.
    cabecalho(RelRestos, {QStringLiteral("RELAÇÃO DE RESTOS A PAGAR COM DATA DE EMPENHO IGUAL A DATA DO EXERCÍCIO")});
    {
        Band& h = RelRestos.layout().pageHeader;
        const double y = h.height;
        h.height += 6;
        RelRestos.add(h, label({}, QStringLiteral("Entidade"), 0, y, 25, true));
        RelRestos.add(h, label({}, QStringLiteral("Empenho"), 30, y, 30, true));
        RelRestos.add(h, label({}, QStringLiteral("Data do Emp."), 65, y, 30, true));
        RelRestos.add(h, label({}, QStringLiteral("Valor Emp."), 100, y, 40, true));
        RelRestos.add(h, label({}, QStringLiteral("Ano do Restos"), 145, y, 30, true));
        Band& d = RelRestos.layout().detail;
        d.height = 5;
        Element zebra;
        zebra.name = QStringLiteral("ppShape1");
        zebra.kind = ElementKind::Shape;
        zebra.width = 197;
        zebra.height = 5;
        zebra.penWidth = 0;
        zebra.brushColor = QColor(205, 205, 205);
        RelRestos.add(d, zebra);
        RelRestos.add(d, dado(QStringLiteral("EMPRESA"), 0, 0, 25));
        RelRestos.add(d, dado(QStringLiteral("NEMPG"), 30, 0, 30));
        RelRestos.add(d, dado(QStringLiteral("DATAE"), 65, 0, 30, QStringLiteral("dd/mm/yyyy")));
        RelRestos.add(d, dado(QStringLiteral("VADEM"), 100, 0, 40, QStringLiteral("#,0.00;-#,0.00")));
        RelRestos.add(d, dado(QStringLiteral("ANO_RESTO"), 145, 0, 30));
        // Every other row shaded.
        RelRestos.onBeforePrint(QStringLiteral("detail"), [](marovia::report::BandContext& c) {
            c.element(QStringLiteral("ppShape1")).visible = c.row() % 2 == 1;
        });
    }

    // ppReport: payment orders paid with more than one cheque; no heading region.
    {
        Band& t = ppReport.layout().pageHeader;
        t.height = 16;
        Element titulo =
            label(QStringLiteral("ppTituloRelatorio"),
                  QStringLiteral("Relação de Ordens de Pagamentos com mais de um CHEQUE cadastrado"), 0, 0, 197, true);
        titulo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        ppReport.add(t, titulo);
        const char* titulos[] = {"Entidade", "Ordem Pag.", "Ano", "Empenho", "Parcela", "Qtd. de Cheques"};
        const char* campos[] = {"EMPRESA", "ORDPG", "EXTRACT", "NEMPG", "NUMSUB", "COUNT"};
        Band& d = ppReport.layout().detail;
        d.height = 5;
        for (int i = 0; i < 6; ++i) {
            ppReport.add(t, label({}, QString::fromUtf8(titulos[i]), i * 32.0, 10, 30, true));
            ppReport.add(d, dado(QString::fromLatin1(campos[i]), i * 32.0, 0, 30));
        }
        Band& r = ppReport.layout().pageFooter;
        r.height = 5;
        ppReport.add(r,
                     label({}, QStringLiteral("Inconsistencias para Exportação de Arquivos para o SAGRES"), 0, 0, 150));
        ppReport.add(r, pagina(157, 0));
    }

    // RelContas: bank accounts the court would see as one.
    cabecalho(RelContas, {QStringLiteral("RELAÇÃO DE CONTAS BANCÁRIAS DUPLICADAS PARA ENVIO DO SAGRES")});
    {
        auto& g = RelContas.addGroup(QStringLiteral("grpSagres"), QStringLiteral("sagres"));
        g.header.height = 12;
        RelContas.add(g.header, label({}, QStringLiteral("Conta Bancária SAGRES: "), 0, 0, 45, true));
        RelContas.add(g.header, dado(QStringLiteral("sagres"), 45, 0, 60));
        const char* titulos[] = {"Ent.", "Banco", "Agência", "Conta", "Conta Completa", "Descrição"};
        const char* campos[] = {"empresa", "banco", "agencia", "conta", "contac", "recur"};
        const double xs[] = {0, 12, 27, 45, 80, 125};
        const double ws[] = {10, 13, 16, 33, 43, 72};
        Band& d = RelContas.layout().detail;
        d.height = 5;
        for (int i = 0; i < 6; ++i) {
            RelContas.add(g.header, label({}, QString::fromUtf8(titulos[i]), xs[i], 6, ws[i], true));
            RelContas.add(d, dado(QString::fromLatin1(campos[i]), xs[i], 0, ws[i]));
        }
        Band& s = RelContas.layout().summary;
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
        RelContas.add(s, texto);
    }

    // Relatorio: the data errors of the last run.
    {
        cabecalho(Relatorio, {QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES")});
        Band& h = Relatorio.layout().pageHeader;
        Relatorio.add(h, label(QStringLiteral("ppReferencia"), {}, 150, 10, 47));
        auto& tipo = Relatorio.addGroup(QStringLiteral("grpTipo"), QStringLiteral("TIPO"));
        tipo.header.height = 6;
        Relatorio.add(tipo.header, label({}, QStringLiteral("Tipo:"), 0, 0, 15, true));
        Relatorio.add(tipo.header, dado(QStringLiteral("TIPO"), 15, 0, 120));
        auto& id = Relatorio.addGroup(QStringLiteral("grpID"), QStringLiteral("ID"));
        id.header.height = 6;
        Relatorio.add(id.header, label({}, QStringLiteral("ID:"), 5, 0, 10, true));
        Relatorio.add(id.header, dado(QStringLiteral("ID"), 15, 0, 120));
        Band& d = Relatorio.layout().detail;
        d.height = 11;
        Relatorio.add(d, label({}, QStringLiteral("Erro:"), 10, 0, 15, true));
        Relatorio.add(d, dado(QStringLiteral("ERRO"), 25, 0, 172));
        Relatorio.add(d, label({}, QStringLiteral("Solução:"), 10, 5, 15, true));
        Relatorio.add(d, memo(QStringLiteral("SOLUCAO"), 25, 5, 172));
    }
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
