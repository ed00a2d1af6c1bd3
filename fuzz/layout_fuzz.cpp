// Report layout files can be replaced by users: any bytes must give a layout
// or an Error naming the cause, and laying a read layout out over a few rows
// must end (within the engine's bounds), never crash or hang.
#include "platform/Error.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QByteArray>
#include <QGuiApplication>

using namespace marovia::report;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Text measurement needs a GUI application (offscreen in scripts/fuzz.sh).
    static int argc = 1;
    static char name[] = "fuzz_layout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    static const RowSet rows = [] {
        RowSet r({{QStringLiteral("G"), QMetaType::QString},
                  {QStringLiteral("V"), QMetaType::Int},
                  {QStringLiteral("NOME"), QMetaType::QString}});
        r.addRow({"a", 7, "um"});
        r.addRow({"a", -3, "dois\rtres"});
        r.addRow({"b", 0, ""});
        return r;
    }();

    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    // Image elements open the file they name; the fuzzer must not wander
    // through the machine's files (or block on a device).
    if (xml.contains("file")) return 0;
    try {
        Report report(QStringLiteral("fuzz"));
        report.setLayout(parseLayout(xml));
        (void)serializeLayout(report.layout());
        report.setData(&rows);
        report.setData(&rows, QStringLiteral("outro"));
        report.setPrintDate(QDate(2021, 3, 5));
        (void)report.run();
    } catch (const marovia::Error&) {
    }
    return 0;
}
