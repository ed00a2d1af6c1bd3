#include "platform/sheet/LibreOffice.h"

#include "platform/Error.h"
#include "platform/sys/System.h"

#include <QDir>
#include <QLibrary>

namespace marovia::sheet {
namespace {

constexpr const char* kModuleName = "marovia_sheet_uno";

// The module sits beside the program; a build tree also finds its own.
UnoStartFunction loadModule(QString* cause) {
    static UnoStartFunction start = nullptr;
    static QString lastError;
    if (start) return start;
    QStringList folders{sys::programFolder()};
#ifdef MAROVIA_SHEET_MODULE_DIR
    folders << QStringLiteral(MAROVIA_SHEET_MODULE_DIR);
#endif
    for (const QString& folder : folders) {
        QLibrary library(QDir(folder).filePath(QString::fromLatin1(kModuleName)));
        if (!library.load()) {
            lastError = library.errorString();
            continue;
        }
        start = reinterpret_cast<UnoStartFunction>(library.resolve(kUnoStartSymbol));
        if (start) return start;
        lastError = library.errorString();
    }
    *cause = lastError;
    return nullptr;
}

std::unique_ptr<Engine> start(const LibreOfficeOptions& options, bool desktop) {
    QString cause;
    const UnoStartFunction startModule = loadModule(&cause);
    if (!startModule) throw Error(unavailableMessage(cause));
    const UnoStartRequest request{options, desktop};
    Engine* engine = startModule(&request, &cause);
    if (!engine) throw Error(unavailableMessage(cause));
    return std::unique_ptr<Engine>(engine);
}

}  // namespace

QString unavailableMessage(const QString& cause) {
    return QStringLiteral(
               "Não foi possível iniciar o LibreOffice Calc (%1). "
               "Instale o LibreOffice Calc (pacote libreoffice-calc) para gerar planilhas.")
        .arg(cause);
}

std::unique_ptr<Engine> startHeadless(const LibreOfficeOptions& options) {
    return start(options, false);
}

std::unique_ptr<Engine> startDesktop(const LibreOfficeOptions& options) {
    return start(options, true);
}

}  // namespace marovia::sheet
