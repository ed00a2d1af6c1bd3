#include "platform/sheet/LibreOffice.h"

#include "platform/Error.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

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
    // From here on the program writes to an office that may end at any
    // moment: such a write must fail and be reported, not end the program.
    sys::ignoreClosedPipes();
    QString cause;
    const UnoStartFunction startModule = loadModule(&cause);
    if (!startModule) throw Error(unavailableMessage(cause));
    const UnoStartRequest request{options, desktop, &describeFailure, &sys::endRequested};
    UnoStartFailure failure;
    Engine* engine = startModule(&request, &failure);
    // A start the end of the program cut short is no failure to report.
    if (!engine && sys::endRequested()) throw Abort();
    // An office that a signal ended is installed: the cause is elsewhere.
    if (!engine && failure.signal > 0)
        throw Error(describeFailure({OfficeFailure::Kind::Killed, {}, {}, failure.signal}));
    if (!engine) throw Error(unavailableMessage(failure.cause));
    return std::unique_ptr<Engine>(engine);
}

// The office names a bridge that is gone, whether it went during the call
// ("Binary URP bridge disposed during call") or before it ("… already
// disposed"): either way the office process has ended.
bool officeEnded(const QString& technical) {
    return technical.contains(QStringLiteral("URP bridge"), Qt::CaseInsensitive) &&
           technical.contains(QStringLiteral("disposed"), Qt::CaseInsensitive);
}

// Below this much free space a failed save is taken for a full disk: more
// than any workbook of the program needs, and the office gives the same
// code for a full disk as for a folder it may not write.
constexpr qint64 kFullDiskBytes = 16 * 1024 * 1024;

// The system's error code that explains why nothing could be written into
// `folder`, or 0 when the folder looks writable and has room.
int folderProblem(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    if (!QFileInfo(folder).isDir()) return ENOENT;
    struct statvfs fs {};
    const bool known = statvfs(name.constData(), &fs) == 0;
    if (known && (fs.f_flag & ST_RDONLY)) return EROFS;
    if (access(name.constData(), W_OK) != 0) return errno == EROFS ? EROFS : EACCES;
    if (known && qint64(fs.f_bavail) * qint64(fs.f_frsize) < kFullDiskBytes) return ENOSPC;
    return 0;
}

// "SIGKILL" for 9; empty for a number the system does not name.
QString signalName(int signal) {
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation) : QString();
}

QString withTechnical(const QString& sentence, const QString& technical) {
    return technical.isEmpty() ? sentence : sentence + u'\n' + technical;
}

QString saveCause(const OfficeFailure& f) {
    if (f.errorCode != 0) return sys::fileErrorReason(f.errorCode, {});
    if (officeEnded(f.technical)) return QStringLiteral("o LibreOffice Calc foi encerrado inesperadamente");
    const int problem = folderProblem(QFileInfo(f.path).absolutePath());
    if (problem != 0) return sys::fileErrorReason(problem, {});
    return QStringLiteral("o LibreOffice Calc não conseguiu gravar o arquivo");
}

}  // namespace

QString describeFailure(const OfficeFailure& f) {
    switch (f.kind) {
        case OfficeFailure::Kind::Start:
            if (f.errorCode == ENOENT) return QStringLiteral("o programa %1 não foi encontrado").arg(f.technical);
            return QStringLiteral("o programa %1 não pôde ser executado: %2")
                .arg(f.technical, sys::fileErrorReason(f.errorCode, {}));
        case OfficeFailure::Kind::Killed: {
            const QString name = signalName(f.errorCode);
            const QString sentence =
                QStringLiteral(
                    "Não foi possível iniciar o LibreOffice Calc: o programa foi encerrado pelo sinal %1 "
                    "enquanto iniciava.")
                    .arg(name.isEmpty() ? QString::number(f.errorCode)
                                        : QStringLiteral("%1 (%2)").arg(f.errorCode).arg(name));
            // The system ends a program that way when memory runs out.
            if (f.errorCode == SIGKILL)
                return sentence + QStringLiteral(
                                      " O sistema encerra assim um programa quando falta memória: feche outros "
                                      "programas e tente novamente.");
            return sentence + QStringLiteral(" Tente novamente.");
        }
        case OfficeFailure::Kind::Save:
            return withTechnical(QStringLiteral("Não foi possível salvar a planilha %1: %2.")
                                     .arg(QDir::toNativeSeparators(f.path), saveCause(f)),
                                 f.technical);
        case OfficeFailure::Kind::Show:
            return withTechnical(
                QStringLiteral("O LibreOffice Calc instalado não consegue mostrar a planilha numa janela "
                               "(é a versão sem interface gráfica ou não há tela disponível). "
                               "Instale o pacote libreoffice-calc."),
                f.technical);
        case OfficeFailure::Kind::Call:
            break;
    }
    if (officeEnded(f.technical))
        return withTechnical(QStringLiteral("O LibreOffice Calc foi encerrado inesperadamente."), f.technical);
    return withTechnical(QStringLiteral("O LibreOffice Calc não conseguiu concluir a operação."), f.technical);
}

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
