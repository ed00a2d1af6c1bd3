// Report layout files can be replaced by users: any bytes must give a layout
// or an Error naming the cause, never a crash, a hang or unbounded memory.
#include "platform/Error.h"
#include "platform/report/LayoutFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    // Image elements open the file they name; the fuzzer must not wander
    // through the machine's files (or block on a device).
    if (xml.contains("file")) return 0;
    try {
        const marovia::report::Layout layout = marovia::report::parseLayout(xml);
        (void)marovia::report::serializeLayout(layout);
    } catch (const marovia::Error&) {
    }
    return 0;
}
