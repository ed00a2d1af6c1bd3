#include "platform/sys/System.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace marovia::sys {
namespace {

// A program started for the user (a text editor, the desktop's office for a
// workbook) may outlive this one: it must not inherit our open files, least
// of all the working year's database and the engine's lock files, which it
// would keep locked after we end. The database client opens them without
// close-on-exec, so every descriptor above the standard three is marked so
// before a start.
void keepDescriptorsFromChildren() {
#if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        const int fd = atoi(entry->d_name);
        if (fd <= 2 || fd == dirfd(folder)) continue;
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    closedir(folder);
}

QElapsedTimer& documentOpened() {
    static QElapsedTimer timer;
    return timer;
}

}  // namespace

bool startProgram(const QString& program, const QStringList& arguments, QString* cause) {
    const auto failed = [&](const QString& reason) {
        if (cause) *cause = QStringLiteral("Não foi possível executar \"%1\": %2").arg(program, reason);
        return false;
    };
    if (program.trimmed().isEmpty()) return failed(QStringLiteral("nenhum programa informado."));
    keepDescriptorsFromChildren();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    // Qt names the system's cause ("execv: No such file or directory").
    const QString reason = process.errorString();
    return failed(reason.isEmpty() ? QStringLiteral("o programa não existe ou não pode ser executado.") : reason);
}

bool openDocument(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    keepDescriptorsFromChildren();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) return false;
    documentOpened().start();
    return true;
}

qint64 msSinceDocumentOpened() {
    return documentOpened().isValid() ? documentOpened().elapsed() : -1;
}

QString programVersion() {
    QStringList parts = QStringLiteral(MAROVIA_VERSION).split(u'.', Qt::SkipEmptyParts);
    while (parts.size() < 4) parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

QString programFileName() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    // Before the application exists (paths recorded at start-up).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString programFolder() {
    return QFileInfo(programFileName()).absolutePath();
}

QString environmentVariable(const QString& name) {
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString tempFolder() {
    return QDir::tempPath();
}

QString userName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char* variable : {"USER", "LOGNAME"})
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty()) return value;
    return {};
}

QString computerName() {
    return QSysInfo::machineHostName();
}

namespace {

// The write end of the pipe the signal handler wakes the event loop through.
int terminationPipe = -1;
bool terminationSeen = false;

void onTerminationSignal(int) {
    requestEnd();
}

}  // namespace

void requestEnd() {
    if (terminationPipe < 0) return;
    const int saved = errno;
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(terminationPipe, &byte, 1);
    errno = saved;
}

void endOnTerminationSignals() {
    if (terminationPipe >= 0) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    terminationPipe = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = fds[0]] {
        char buffer[16];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        terminationSeen = true;
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool endRequested() {
    return terminationSeen;
}

}  // namespace marovia::sys
