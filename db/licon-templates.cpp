// marovia-licon-templates FOLDER
//   Writes our five LICON templates (the sheets the workbooks name) into
//   FOLDER as ".xls", through a private headless LibreOffice Calc, for the
//   demo installation; the court's own templates replace them in use.
#include "LiconTemplates.h"
#include "platform/Error.h"
#include "platform/sheet/LibreOffice.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: marovia-licon-templates FOLDER\n");
        return 2;
    }
    try {
        QDir().mkpath(args[0]);
        auto engine = marovia::sheet::startHeadless(marovia::sheet::LibreOfficeOptions{});
        licon_templates::installTemplates(args[0], engine.get(), nullptr);
    } catch (const marovia::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
