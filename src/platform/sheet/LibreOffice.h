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
    // Where the user raises the call limit, in a sentence added to the
    // message of a call that the limit ended (empty: nothing added).
    QString callLimitHint;
};

// A private, headless LibreOffice for workbooks that are saved: its own
// profile, pipe, HOME and TMPDIR, stopped (with its whole process group) when
// the engine and the last of its workbooks are destroyed. Throws Error with unavailableMessage() when the
// engine module, the UNO libraries or soffice cannot load or start (the
// Killed failure's words when a signal ended the office as it started), and
// marovia::Abort when the program is asked to end meanwhile (so is a call
// in hand then).
std::unique_ptr<Engine> startHeadless(const LibreOfficeOptions& options);

// The user's own LibreOffice, for a workbook that is left open and unsaved:
// a running instance takes the connection over; nothing is stopped at the end.
std::unique_ptr<Engine> startDesktop(const LibreOfficeOptions& options);

// "Não foi possível iniciar o LibreOffice Calc (cause). Instale ...": for an
// office that is missing or cannot run.
QString unavailableMessage(const QString& cause);

// A failure of LibreOffice Calc as the engine saw it: what it was doing, the
// office's own (English) text and, for a save, the target and the system's
// error code when one is known.
struct OfficeFailure {
    enum class Kind {
        Start,   // the office program could not be run (errorCode)
        Killed,  // a signal ended the office while it started (errorCode: the signal)
        Call,    // an engine call failed
        Save,    // a workbook could not be saved as `path`
        Show,    // a workbook meant for the user could not be shown in a window
    };
    Kind kind = Kind::Call;
    QString technical;
    QString path;
    int errorCode = 0;
};

// What the user reads: a sentence in Portuguese that names the cause (the
// office ended, the folder only allows reading, the disk is full, no window
// can be shown), then the office's own text on a second line for support.
// A failed save reads its cause from the system's error code or, when the
// office gives none, from the state of the target folder.
QString describeFailure(const OfficeFailure& failure);

// The entry point of the engine module, loaded at first use so that a
// machine without LibreOffice runs everything else. Returns null with the
// cause in *failure. The module words its failures through `describe`, so
// that every engine speaks as the rest of the layer.
struct UnoStartRequest {
    LibreOfficeOptions options;
    bool desktop = false;
    QString (*describe)(const OfficeFailure& failure) = nullptr;
    // Whether the program has been asked to end: a start or a call in hand
    // stops waiting for the office then.
    bool (*endRequested)() = nullptr;
};
// Why the module started no engine: the cause, and the signal that ended the
// office while it started (0 when none did: the office is missing or cannot
// run, or it did not answer).
struct UnoStartFailure {
    QString cause;
    int signal = 0;
};
using UnoStartFunction = Engine* (*)(const UnoStartRequest* request, UnoStartFailure* failure);
inline constexpr const char* kUnoStartSymbol = "marovia_sheet_uno_start";

}  // namespace marovia::sheet
