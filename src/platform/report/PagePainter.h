#pragma once

#include "platform/report/PageModel.h"

#include <QString>

class QPainter;
class QPrinter;

namespace marovia::report {

// Draws one page with the painter's origin at the paper's top-left corner;
// `dotsPerMm` converts the model's millimetres to the device's units.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

// Prints every page on the printer, which takes the document's paper and
// orientation; the model's positions are measured from the paper's edge.
void printDocument(const Document& doc, QPrinter& printer);

// Writes the document as a PDF file; throws marovia::Error when the file
// cannot be written.
void writePdf(const Document& doc, const QString& path);

}  // namespace marovia::report
