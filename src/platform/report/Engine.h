#pragma once

#include "platform/report/PageModel.h"

namespace marovia::report {

class Report;

// Lays a report out into pages: generates the band instances row by row
// (running the handlers in print order), then places them on pages.
Document layOut(Report& report);

// Text measurement shared by layout and painting.
double lineHeight(const FontSpec& font);  // mm
// The width a one-line text takes in that font, as every output draws it.
double textWidth(const QString& text, const FontSpec& font);  // mm
// The lines a text takes in a box of that width: CR, LF or CR LF end a line,
// long lines wrap at blanks.
QStringList wrapText(const QString& text, const FontSpec& font, double widthMm);

}  // namespace marovia::report
