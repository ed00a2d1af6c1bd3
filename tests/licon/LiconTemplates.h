#pragma once

// The five LICON templates of the tests and the demo: the court provides the
// real ones; ours have the sheets the workbooks name and, in the by-lotes
// procurement template, the process number cell (Identificação B4)
// formatted as text. Written as flat OpenDocument files and converted to
// ".xls" by the spreadsheet engine.

#include "licon/uDm_Licon.h"
#include "platform/sheet/MemoryEngine.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace licon_templates {

struct TemplateLayout {
    QString fileName;
    QStringList sheets;
    QMap<QString, QSet<QString>> textCells;  // the cells the court formats as text
};

// The five templates: the by-lotes procurement one formats its process
// number (Identificação B4) as text, the others leave it general.
inline QList<TemplateLayout> templateLayouts() {
    const QString id = QStringLiteral("Identificação");
    const QString basicos = QStringLiteral("Dados Básicos");
    const QStringList names = TdmLicon::templateNames();
    return {
        {names[0],
         {id, basicos, QStringLiteral("Lotes"), QStringLiteral("Itens dos Lotes")},
         {{id, {QStringLiteral("B4")}}}},
        {names[1], {id, basicos, QStringLiteral("Itens")}, {}},
        {names[2], {QStringLiteral("Dados da Licitação"), QStringLiteral("Orçamento")}, {}},
        {names[3], {id, QStringLiteral("Lotes"), QStringLiteral("Itens dos Lotes")}, {}},
        {names[4], {id, QStringLiteral("Itens")}, {}},
    };
}

inline QString xmlEscape(const QString& s) {
    return s.toHtmlEscaped();
}

// A flat OpenDocument spreadsheet with the sheets and the text-formatted cells.
inline void writeFlatTemplate(const QString& path, const TemplateLayout& layout) {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:automatic-styles><number:text-style style:name=\"NTxt\"><number:text-content/></number:text-style>"
        "<style:style style:name=\"ceText\" style:family=\"table-cell\" style:parent-style-name=\"Default\" "
        "style:data-style-name=\"NTxt\"/></office:automatic-styles>\n"
        "<office:body><office:spreadsheet>\n");
    for (const QString& sheet : layout.sheets) {
        xml += QStringLiteral("<table:table table:name=\"%1\">").arg(xmlEscape(sheet));
        QSet<QPair<int, int>> text;
        int rows = 1, cols = 1;
        for (const QString& a : layout.textCells.value(sheet)) {
            const auto r = marovia::sheet::parseAddress(a);
            text.insert({r.row, r.column});
            rows = std::max(rows, r.row);
            cols = std::max(cols, r.column);
        }
        xml += QStringLiteral("<table:table-column table:number-columns-repeated=\"%1\"/>").arg(cols);
        for (int r = 1; r <= rows; ++r) {
            xml += QStringLiteral("<table:table-row>");
            for (int c = 1; c <= cols; ++c)
                xml += text.contains({r, c}) ? QStringLiteral("<table:table-cell table:style-name=\"ceText\"/>")
                                             : QStringLiteral("<table:table-cell/>");
            xml += QStringLiteral("</table:table-row>");
        }
        xml += QStringLiteral("</table:table>\n");
    }
    xml += QStringLiteral("</office:spreadsheet></office:body></office:document>\n");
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
            const QString flat = target + QStringLiteral(".fods");
            writeFlatTemplate(flat, layout);
            engine->openCopy(flat)->saveAs(target);
            QFile::remove(flat);
        } else {
            QFile f(target);
            f.open(QIODevice::WriteOnly);
            f.write("template\n");
        }
        if (memory) memory->defineTemplate(layout.fileName, {layout.sheets, layout.textCells});
    }
}

}  // namespace licon_templates
