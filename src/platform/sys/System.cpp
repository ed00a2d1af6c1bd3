#include "platform/sys/System.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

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

namespace {

// What a program started from this one has no business reading: the
// database password (ours and the one the database client reads by itself)
// and the launch token.
constexpr const char* kSecretVariables[] = {"MAROVIA_DB_PASSWORD", "ISC_PASSWORD", "MAROVIA_TOKEN"};

QHash<QString, QString>& keptSecrets() {
    static QHash<QString, QString> kept;
    return kept;
}

// Where the environment the process started with lies: the block the
// kernel shows in /proc/<pid>/environ, which taking a variable out of the
// environment does not change and which a fork (the office's guard and its
// sweeper) keeps. Empty when the system does not say.
std::pair<const char*, const char*> initialEnvironmentBlock() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = stat.readAll();
    // The fields after the program's name, which may hold spaces, from the
    // third on; the block's start and end are the 50th and the 51st.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).trimmed().split(' ');
    if (fields.size() < 49) return {};
    const auto start = reinterpret_cast<const char*>(fields[47].toULongLong());
    const auto end = reinterpret_cast<const char*>(fields[48].toULongLong());
    return start && start < end ? std::pair{start, end} : std::pair<const char*, const char*>{};
}

}  // namespace

void keepSecretsFromChildren() {
    const auto [blockStart, blockEnd] = initialEnvironmentBlock();
    QList<QByteArrayView> inBlock;
    for (const char* name : kSecretVariables) {
        const char* value = std::getenv(name);
        if (!value) continue;
        keptSecrets().insert(QString::fromLatin1(name), QString::fromLocal8Bit(value));
        const QByteArray prefix = QByteArray(name) + '=';
        for (char** entry = environ; entry && *entry; ++entry)
            if (*entry >= blockStart && *entry < blockEnd && QByteArrayView(*entry).startsWith(prefix))
                inBlock << QByteArrayView(*entry);
        ::unsetenv(name);
    }
    // Only the bytes of the starting block: a variable set later lives in
    // memory the C library still keeps its own records in.
    for (const QByteArrayView entry : std::as_const(inBlock))
        std::memset(const_cast<char*>(entry.data()), 0, size_t(entry.size()));
}

QString environmentVariable(const QString& name) {
    if (const auto kept = keptSecrets().constFind(name); kept != keptSecrets().cend()) return *kept;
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

// The write ends of the pipes the signal handler wakes the event loop and
// the watcher through.
int terminationPipe = -1;
int watcherPipe = -1;
// Lock-free, so the signal handler may set it.
std::atomic<bool> endAsked{false};
// Set once the event loop has taken the request up.
std::atomic<bool> endSeen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::mutex interruptersMutex;
QList<void (*)()> interrupters;

void onTerminationSignal(int) {
    requestEnd();
}

// Waits for the request; when the event loop does not take it up within a
// second, the user-interface thread is stuck in some wait: the waits that
// can be cut short are.
void watchForEnd(int fd) {
    char byte = 0;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    for (int i = 0; i < 20 && !endSeen.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (endSeen.load()) return;
    std::lock_guard lock(interruptersMutex);
    for (void (*interrupt)() : std::as_const(interrupters)) interrupt();
}

}  // namespace

void requestEnd() {
    endAsked.store(true);
    const int saved = errno;
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    for (const int fd : {terminationPipe, watcherPipe}) {
        if (fd < 0) continue;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

void ignoreClosedPipes() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void endOnTerminationSignals() {
    ignoreClosedPipes();
    if (terminationPipe >= 0) return;
    int fds[2];
    int watch[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    if (::pipe2(watch, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    // The watcher blocks on its end; the handler's end never does.
    ::fcntl(watch[0], F_SETFL, 0);
    std::thread(watchForEnd, watch[0]).detach();
    watcherPipe = watch[1];
    terminationPipe = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = fds[0]] {
        char buffer[16];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        endSeen.store(true);
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool endRequested() {
    return endAsked.load();
}

void forgetEndRequest() {
    endAsked.store(false);
}

void stopIfEndRequested() {
    if (endRequested()) throw Abort();
}

bool isQuietStop(const std::exception& error) {
    return dynamic_cast<const Abort*>(&error) || endRequested();
}

void whenEndIsNotSeen(void (*interrupt)()) {
    std::lock_guard lock(interruptersMutex);
    if (!interrupters.contains(interrupt)) interrupters.append(interrupt);
}

}  // namespace marovia::sys
