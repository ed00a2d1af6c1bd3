#pragma once

#include "platform/sheet/Sheet.h"

#include <QString>

#include <memory>

namespace marovia::sheet {

// How to reach LibreOffice Calc. The caller fills it from the settings
// (SOFFICE, start and call limits).
struct LibreOfficeOptions {
    QString soffice = QStringLiteral("soffice");
    int startLimitSeconds = 60;
    int callLimitSeconds = 30;
};

// A private, headless LibreOffice for workbooks that are saved: its own
// profile, pipe, HOME and TMPDIR, stopped (with its whole process group) when
// the engine and the last of its workbooks are destroyed. Throws Error with unavailableMessage() when the
// engine module, the UNO libraries or soffice cannot load or start.
std::unique_ptr<Engine> startHeadless(const LibreOfficeOptions& options);

// The user's own LibreOffice, for a workbook that is left open and unsaved:
// a running instance takes the connection over; nothing is stopped at the end.
std::unique_ptr<Engine> startDesktop(const LibreOfficeOptions& options);

// "Não foi possível iniciar o LibreOffice Calc (cause). Instale ...".
QString unavailableMessage(const QString& cause);

// The entry point of the engine module, loaded at first use so that a
// machine without LibreOffice runs everything else. Returns null with the
// cause in *error.
struct UnoStartRequest {
    LibreOfficeOptions options;
    bool desktop = false;
};
using UnoStartFunction = Engine* (*)(const UnoStartRequest* request, QString* error);
inline constexpr const char* kUnoStartSymbol = "marovia_sheet_uno_start";

}  // namespace marovia::sheet
