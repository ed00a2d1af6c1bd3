#pragma once

#include "platform/report/Layout.h"

#include <QString>

namespace marovia::report {

// Report-layout files: the layout model as readable XML (see
// docs/report-layout.md). Reading throws marovia::Error naming the file and
// the cause (missing, not XML, unknown element, bad value).
Layout readLayoutFile(const QString& path);
Layout parseLayout(const QByteArray& xml, const QString& baseFolder = {});

// Writes a layout in the same form, so a built-in layout can be exported
// and edited into a layout file.
void writeLayoutFile(const Layout& layout, const QString& path);
QByteArray serializeLayout(const Layout& layout);

}  // namespace marovia::report
