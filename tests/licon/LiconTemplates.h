/*
 * Describes the five LICON templates as data, renders each as flat OpenDocument XML and installs
 * them in a folder. templateLayouts() pairs one TemplateLayout with each name from
 * TdmLicon::templateNames(), by position, and builds its headings with labels(), listHeadings()
 * and withTitle(). writeFlatTemplate() turns one layout into a grid from A1 to its furthest used
 * cell. installTemplates() either converts that file through an engine and deletes it, or writes a
 * placeholder, then describes sheets and text cells to a memory engine when one is passed.
 * Headings never reach the memory engine.
 */
#pragma once

// The five LICON templates of the tests and the demo: the court provides the
// real ones; ours have the sheets the workbooks name, in the by-lotes
// procurement template the process number cell (Identificação B4) formatted
// as text, and headings of our own wording, in cells the program never
// writes, that say what each filled cell holds (beside a header cell, or
// above the first row of a list). Written as flat OpenDocument files and
// converted to ".xls" by the spreadsheet engine.

#include "licon/uDm_Licon.h"
#include "platform/sheet/MemoryEngine.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace licon_templates {

using Headings = QMap<QString, QString>;  // address ("A4") → text

// The sheets are written in list order. A sheet absent from textCells or headings simply gets no
// text cells or no headings.
struct TemplateLayout {
    QString fileName;
    QStringList sheets;
    QMap<QString, QSet<QString>> textCells;  // the cells the court formats as text
    QMap<QString, Headings> headings;        // sheet → its headings
};

// The first sheet of every template says what it is.
inline const QString& demoNote() {
    // A function-local static is built on the first call only, and the returned reference stays
    // valid for the program's life. It is placed at A2, below each first sheet's A1 title.
    static const QString note = QStringLiteral(
        "Modelo de demonstração do MAROVIA, com títulos próprios; use os modelos que o Tribunal publica.");
    return note;
}

// A list's headings on one row: column letter → text.
inline Headings listHeadings(int row, const QList<QPair<const char*, const char*>>& columns) {
    // An address is the column letter followed by the row: listHeadings(5, {{"A", "Lote"}, {"B",
    // "Descrição"}}) gives A5 → Lote and B5 → Descrição. Letters are read as Latin-1, texts as
    // UTF-8 for their accents.
    Headings h;
    for (const auto& [column, text] : columns)
        h.insert(QString::fromLatin1(column) + QString::number(row), QString::fromUtf8(text));
    return h;
}

// Labels in column A beside the header cells of column B from row 4 down.
inline Headings labels(const QString& title, const QStringList& rows) {
    // labels(t, {x, y}) gives A1 → t, A4 → x and A5 → y, leaving rows 2 and 3 free for the note.
    Headings h{{QStringLiteral("A1"), title}};
    for (int i = 0; i < rows.size(); ++i) h.insert(QStringLiteral("A") + QString::number(4 + i), rows[i]);
    return h;
}

// Works on a copy and replaces any existing A1 entry, so a list gets its title without changing
// the caller's map.
inline Headings withTitle(Headings h, const QString& title) {
    h.insert(QStringLiteral("A1"), title);
    return h;
}

// The five templates: the by-lotes procurement one formats its process
// number (Identificação B4) as text, the others leave it general.
inline QList<TemplateLayout> templateLayouts() {
    // These strings are keys of both maps in TemplateLayout, so every layout below must name its
    // sheets with exactly these values.
    const QString id = QStringLiteral("Identificação");
    const QString basicos = QStringLiteral("Dados Básicos");
    const QString lotes = QStringLiteral("Lotes");
    const QString itensLotes = QStringLiteral("Itens dos Lotes");
    const QString itens = QStringLiteral("Itens");
    // Indexed 0 to 4 below, so it needs at least five names.
    const QStringList names = TdmLicon::templateNames();

    // Seven labels fill A4 to A10, so the process number label at A4 sits beside B4, the by-lotes
    // template's text cell.
    Headings identificacao =
        labels(QStringLiteral("Identificação da licitação"),
               {QStringLiteral("Número do processo"), QStringLiteral("Ano do processo"),
                QStringLiteral("Número da licitação"), QStringLiteral("Modalidade"), QStringLiteral("Ano da licitação"),
                QStringLiteral("Natureza do objeto"), QStringLiteral("Forma de adjudicação")});
    identificacao.insert(QStringLiteral("A2"), demoNote());
    // Only a title and one label at A8; no note at A2, since this is never a first sheet.
    Headings dadosBasicos{{QStringLiteral("A1"), QStringLiteral("Dados básicos da licitação")},
                          {QStringLiteral("A8"), QStringLiteral("Objeto")}};
    Headings contrato = labels(QStringLiteral("Identificação do contrato"),
                               {QStringLiteral("Número da licitação"), QStringLiteral("Ano da licitação"),
                                QStringLiteral("Natureza do objeto"), QStringLiteral("Forma de adjudicação")});
    contrato.insert(QStringLiteral("A2"), demoNote());
    // Labels fill A4 to A7, then a Lotes section has its title at A10 and list headings on row 11,
    // with none in column D.
    Headings engenharia = labels(QStringLiteral("Dados da licitação"),
                                 {QStringLiteral("Processo (número e ano)"), QStringLiteral("Modalidade e data"),
                                  QStringLiteral("Licitação (número e ano)"), QStringLiteral("Objeto")});
    engenharia.insert(QStringLiteral("A2"), demoNote());
    engenharia.insert(QStringLiteral("A10"), QStringLiteral("Lotes"));
    // Inserting a map merges it in, replacing equal keys; the row-11 addresses clash with none
    // already present.
    engenharia.insert(listHeadings(11, {{"A", "Lote"},
                                        {"B", "Descrição"},
                                        {"C", "Valor estimado"},
                                        {"E", "CPF/CNPJ do vencedor"},
                                        {"F", "Valor adjudicado"}}));

    // The aggregate order is fileName, sheets, textCells, headings. Only names[0] has a text cell,
    // at Identificação B4. Lists start on row 5 in its Lotes sheet and in names[1]'s Itens sheet,
    // and on row 4 everywhere else. Columns left out of a list, such as D to G of names[0]'s Itens
    // dos Lotes, get no heading.
    return {
        {names[0],
         {id, basicos, lotes, itensLotes},
         {{id, {QStringLiteral("B4")}}},
         {{id, identificacao},
          {basicos, dadosBasicos},
          {lotes, withTitle(listHeadings(5, {{"A", "Lote"},
                                             {"B", "Descrição"},
                                             {"C", "Quantidade"},
                                             {"D", "Unidade"},
                                             {"E", "Valor unitário estimado"},
                                             {"F", "CPF/CNPJ do vencedor"},
                                             {"G", "Quantidade adjudicada"},
                                             {"H", "Valor unitário adjudicado"}}),
                            QStringLiteral("Lotes"))},
          {itensLotes, withTitle(listHeadings(4, {{"A", "Lote"},
                                                  {"B", "Item"},
                                                  {"C", "Descrição"},
                                                  {"H", "BDI estimado (%)"},
                                                  {"I", "Quantidade"},
                                                  {"J", "Unidade"},
                                                  {"K", "Valor unitário estimado"},
                                                  {"M", "BDI adjudicado (%)"},
                                                  {"N", "Valor unitário adjudicado"}}),
                                 QStringLiteral("Itens dos lotes"))}}},
        {names[1],
         {id, basicos, itens},
         {},
         {{id, identificacao},
          {basicos, dadosBasicos},
          {itens, withTitle(listHeadings(5, {{"A", "Item"},
                                             {"B", "Descrição"},
                                             {"G", "BDI estimado (%)"},
                                             {"H", "Quantidade"},
                                             {"I", "Unidade"},
                                             {"J", "Valor unitário estimado"},
                                             {"L", "CPF/CNPJ do vencedor"},
                                             {"M", "BDI adjudicado (%)"},
                                             {"N", "Quantidade adjudicada"},
                                             {"O", "Valor unitário adjudicado"}}),
                            QStringLiteral("Itens"))}}},
        {names[2],
         {QStringLiteral("Dados da Licitação"), QStringLiteral("Orçamento")},
         {},
         {{QStringLiteral("Dados da Licitação"), engenharia},
          {QStringLiteral("Orçamento"), withTitle(listHeadings(4, {{"A", "Lote"},
                                                                   {"D", "Item"},
                                                                   {"H", "Descrição"},
                                                                   {"I", "Unidade"},
                                                                   {"J", "Quantidade"},
                                                                   {"K", "Valor unitário estimado"},
                                                                   {"M", "BDI estimado (%)"},
                                                                   {"O", "Valor unitário adjudicado"},
                                                                   {"P", "BDI adjudicado (%)"}}),
                                                  QStringLiteral("Orçamento"))}}},
        {names[3],
         {id, lotes, itensLotes},
         {},
         {{id, contrato},
          {lotes,
           withTitle(
               listHeadings(
                   4,
                   {{"A", "Lote"}, {"B", "Descrição"}, {"E", "Quantidade"}, {"F", "Unidade"}, {"G", "Valor do lote"}}),
               QStringLiteral("Lotes do contrato"))},
          {itensLotes, withTitle(listHeadings(4, {{"A", "Lote"},
                                                  {"B", "Item"},
                                                  {"C", "Descrição"},
                                                  {"F", "Quantidade"},
                                                  {"G", "Unidade"},
                                                  {"H", "Valor unitário"}}),
                                 QStringLiteral("Itens dos lotes do contrato"))}}},
        {names[4],
         {id, itens},
         {},
         {{id, contrato},
          {itens, withTitle(listHeadings(4, {{"A", "Item"},
                                             {"B", "Descrição"},
                                             {"F", "Quantidade"},
                                             {"G", "Unidade"},
                                             {"H", "Valor unitário"},
                                             {"M", "Contrato"}}),
                            QStringLiteral("Itens do contrato"))}}},
    };
}

// toHtmlEscaped turns &, <, > and " into entities, which covers element text and the double-quoted
// sheet-name attribute.
inline QString xmlEscape(const QString& s) {
    return s.toHtmlEscaped();
}

// A flat OpenDocument spreadsheet with the sheets, the text-formatted cells
// and the headings (bold, in columns wide enough for a label).
inline void writeFlatTemplate(const QString& path, const TemplateLayout& layout) {
    // ceText gives an empty cell the NTxt text number format. ceHead is bold and wraps. ceTitle is
    // bold without wrapping, so it spills into the empty cells to its right. roHead fixes a row at
    // 0.95 cm, and coWide makes a column 4 cm wide.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:automatic-styles><number:text-style style:name=\"NTxt\"><number:text-content/></number:text-style>"
        "<style:style style:name=\"ceText\" style:family=\"table-cell\" style:parent-style-name=\"Default\" "
        "style:data-style-name=\"NTxt\"/>"
        "<style:style style:name=\"ceHead\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:wrap-option=\"wrap\"/><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style>"
        "<style:style style:name=\"ceTitle\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"roHead\" style:family=\"table-row\">"
        "<style:table-row-properties style:row-height=\"0.95cm\" style:use-optimal-row-height=\"false\"/>"
        "</style:style>"
        "<style:style style:name=\"coWide\" style:family=\"table-column\">"
        "<style:table-column-properties style:column-width=\"4cm\"/></style:style>"
        "</office:automatic-styles>\n"
        "<office:body><office:spreadsheet>\n");
    // Each sheet's grid runs from A1 to the largest row and column of any text cell or heading.
    // With A1 as (1, 1), names[0]'s Identificação has B4 and labels down to A10, so it gets 10
    // rows of 2 cells.
    for (const QString& sheet : layout.sheets) {
        xml += QStringLiteral("<table:table table:name=\"%1\">").arg(xmlEscape(sheet));
        QSet<QPair<int, int>> text;
        QMap<QPair<int, int>, QString> headings;
        // Starting at 1 gives a sheet with no cells one row holding one empty cell.
        int rows = 1, cols = 1;
        for (const QString& a : layout.textCells.value(sheet)) {
            const auto r = marovia::sheet::parseAddress(a);
            text.insert({r.row, r.column});
            rows = std::max(rows, r.row);
            cols = std::max(cols, r.column);
        }
        const Headings h = layout.headings.value(sheet);
        for (auto it = h.cbegin(); it != h.cend(); ++it) {
            const auto r = marovia::sheet::parseAddress(it.key());
            headings.insert({r.row, r.column}, it.value());
            rows = std::max(rows, r.row);
            cols = std::max(cols, r.column);
        }
        xml += QStringLiteral("<table:table-column table:style-name=\"coWide\" table:number-columns-repeated=\"%1\"/>")
                   .arg(cols);
        // OpenDocument places cells by their order, not by address. Every row up to the last and
        // every cell up to the widest column is therefore written, empty ones included, so later
        // cells keep their addresses.
        for (int r = 1; r <= rows; ++r) {
            // A row of column headings is two lines high, as they wrap.
            int headingsInRow = 0;
            // Label rows have one heading, in column A, and keep the default height; names[0]'s
            // Lotes row 5 has eight headings and gets roHead.
            for (int c = 1; c <= cols; ++c) headingsInRow += headings.contains({r, c}) ? 1 : 0;
            xml += headingsInRow > 1 ? QStringLiteral("<table:table-row table:style-name=\"roHead\">")
                                     : QStringLiteral("<table:table-row>");
            // A heading wins over a text cell at the same address. Rows 1 and 2, the title and the
            // note, use ceTitle; every other heading uses ceHead.
            for (int c = 1; c <= cols; ++c) {
                // The title and the note run over the empty cells beside
                // them; a heading wraps within its column.
                if (headings.contains({r, c}))
                    xml += QStringLiteral(
                               "<table:table-cell table:style-name=\"%1\" office:value-type=\"string\">"
                               "<text:p>%2</text:p></table:table-cell>")
                               .arg(r <= 2 ? QStringLiteral("ceTitle") : QStringLiteral("ceHead"),
                                    xmlEscape(headings.value({r, c})));
                else if (text.contains({r, c}))
                    xml += QStringLiteral("<table:table-cell table:style-name=\"ceText\"/>");
                else
                    xml += QStringLiteral("<table:table-cell/>");
            }
            xml += QStringLiteral("</table:table-row>");
        }
        xml += QStringLiteral("</table:table>\n");
    }
    xml += QStringLiteral("</office:spreadsheet></office:body></office:document>\n");
    // WriteOnly truncates an existing file. The XML is written as UTF-8, as its declaration
    // states, and the file closes when f goes out of scope.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xml.toUtf8());
}

// Writes the templates into the folder: through the engine as ".xls" when
// one is given, else as placeholder files described to the memory engine.
inline void installTemplates(const QString& folder, marovia::sheet::Engine* engine,
                             marovia::sheet::MemoryEngine* memory) {
    for (const TemplateLayout& layout : templateLayouts()) {
        const QString target = QDir(folder).filePath(layout.fileName);
        if (engine) {
            // The engine reads the flat file and saves the result under the target name. The
            // ".fods" copy is then removed, so the folder keeps only the templates.
            const QString flat = target + QStringLiteral(".fods");
            writeFlatTemplate(flat, layout);
            engine->openCopy(flat)->saveAs(target);
            QFile::remove(flat);
        } else {
            // Without an engine the file holds only a placeholder line, and its sheets exist only
            // as described to the memory engine below.
            QFile f(target);
            f.open(QIODevice::WriteOnly);
            f.write("template\n");
        }
        // Registered under the bare file name rather than the path, with sheets and text cells
        // only; this runs in both branches.
        if (memory) memory->defineTemplate(layout.fileName, {layout.sheets, layout.textCells});
    }
}

}  // namespace licon_templates
