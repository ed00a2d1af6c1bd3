// The LibreOffice Calc engine of the spreadsheet layer, built as a module of
// its own and loaded at first use: it links the UNO libraries, which a
// machine without LibreOffice does not have.

#include "platform/Error.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sys/CharacterType.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/SystemDependentXWindow.hpp>
#include <com/sun/star/awt/XSystemDependentWindowPeer.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/SystemDependent.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesAccess.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dirent.h>

using namespace com::sun::star;
namespace css = com::sun::star;
using rtl::OUString;
using uno::Any;
using uno::Reference;
using uno::Sequence;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace marovia::sheet {
namespace {

OUString toOU(const QString& s) {
    return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
QString fromOU(const OUString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}
QString fileUrl(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// Days since 30/12/1899, the spreadsheet's date serial.
double dateSerial(const QDate& d) {
    return double(QDate(1899, 12, 30).daysTo(d));
}
QDate serialDate(double serial) {
    return QDate(1899, 12, 30).addDays(qint64(serial));
}

// Character widths as spreadsheet users count them (digits of the standard
// font, 7 pixels each plus 5 of margin at 96 dpi) in 1/100 mm.
sal_Int32 widthFromCharacters(double characters) {
    return sal_Int32((characters * 7.0 + 5.0) * 2540.0 / 96.0 + 0.5);
}
double charactersFromWidth(sal_Int32 width) {
    return std::round((width * 96.0 / 2540.0 - 5.0) / 7.0 * 100.0) / 100.0;
}

// Descriptors of a started office process and of its guard, as the child
// arranges them after fork: 0 to 2 on the null device, then these two.
constexpr int kLifelineFd = 3;  // read end of the program's lifeline (guard only)
constexpr int kReportFd = 4;    // where a failed exec writes its errno (close-on-exec)
// Where the child parks its descriptors while it renumbers them.
constexpr int kParkingFd = 10;

// What the child runs, all prepared before fork: between fork and exec only
// async-signal-safe calls may run, because the program has other threads.
struct ChildPlan {
    const char* program = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    int null = -1;                     // the null device, open
    int report = -1;                   // write end of the report pipe
    int lifeline = -1;                 // read end of the lifeline, or -1 when the office is the user's
    int lastDescriptor = 0;            // for closing one by one where close_range is missing
    const char* workFolder = nullptr;  // the private office's profile, TMPDIR and HOME
};

// Closes every descriptor from `first` up.
void closeFrom(int first, int last) {
#ifdef SYS_close_range
    if (syscall(SYS_close_range, first, ~0U, 0) == 0) return;
#endif
    for (int fd = first; fd <= last; ++fd) close(fd);
}

// A child starts with default signal handling and nothing blocked, whatever
// the program or its libraries set for themselves.
void resetSignals() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int number = 1; number < NSIG; ++number) sigaction(number, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void execOffice(const ChildPlan& plan) {
    execve(plan.program, plan.argv, plan.envp);
    const int err = errno;
    [[maybe_unused]] auto n = write(kReportFd, &err, sizeof err);
    _exit(127);
}

// Removes a folder and all it holds with system calls alone: the sweeper
// below is a fork of a program with threads, where nothing may allocate.
// Links are removed, never followed.
void removeTree(int parent, const char* name, int depth = 0) {
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0 && depth < 64) {
        alignas(dirent64) char buffer[4096];
        // Removing entries while reading may shift what is left: read again
        // from the start until a pass finds nothing to remove.
        for (int pass = 0; pass < 16; ++pass) {
            bool removed = false;
            lseek(folder, 0, SEEK_SET);
            for (;;) {
                const ssize_t n = getdents64(folder, buffer, sizeof buffer);
                if (n <= 0) break;
                for (ssize_t at = 0; at < n;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const char* child = entry->d_name;
                    if (std::strcmp(child, ".") == 0 || std::strcmp(child, "..") == 0) continue;
                    if (entry->d_type == DT_DIR || (unlinkat(folder, child, 0) != 0 && errno == EISDIR))
                        removeTree(folder, child, depth + 1);
                    removed = true;
                }
            }
            if (!removed) break;
        }
    }
    if (folder >= 0) close(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
}

// The guard ends with its group, itself included, so the private office's
// folder (profile, TMPDIR, HOME) would stay behind whenever the program did
// not end the engine itself (a crash, a kill). A sweeper outside the group
// waits for the guard to end, then for the group to be gone (a few seconds
// at most), and removes the folder.
void startSweeper(const char* folder) {
    int guardEnd[2];
    if (!folder || pipe2(guardEnd, O_CLOEXEC) != 0) return;
    const pid_t group = getpgrp();
    const pid_t sweeper = fork();
    if (sweeper == 0) {
        setpgid(0, 0);
        close(guardEnd[1]);
        close(kLifelineFd);
        char byte = 0;
        while (read(guardEnd[0], &byte, 1) < 0 && errno == EINTR) {
        }
        const timespec step{0, 50 * 1000 * 1000};
        for (int i = 0; i < 100 && kill(-group, 0) == 0; ++i) nanosleep(&step, nullptr);
        removeTree(AT_FDCWD, folder);
        _exit(0);
    }
    // Out of the group before the group can be killed, whichever of the two
    // runs first.
    if (sweeper > 0) setpgid(sweeper, sweeper);
    // The guard keeps its end open until it ends, however it ends.
    close(guardEnd[0]);
}

// The guard of a private office: the parent of the office in the office's
// own process group. It ends the whole group when the program's end of the
// lifeline closes, which happens however the program ends (a crash or a kill
// included), and ends itself with the office's exit code when the office
// ends first. A parent-death signal would not do: the office's real process
// (soffice.bin) is a grandchild of the program we start.
[[noreturn]] void guardOffice(const ChildPlan& plan) {
    const pid_t office = fork();
    if (office < 0) {
        const int err = errno;
        [[maybe_unused]] auto n = write(kReportFd, &err, sizeof err);
        _exit(127);
    }
    if (office == 0) {
        close(kLifelineFd);
        execOffice(plan);
    }
    close(kReportFd);
    startSweeper(plan.workFolder);
    // A descriptor that becomes readable when the office ends; kernels
    // without it are asked twice a second.
#ifdef SYS_pidfd_open
    const int officeEnd = int(syscall(SYS_pidfd_open, office, 0));
#else
    const int officeEnd = -1;
#endif
    for (;;) {
        pollfd watched[2] = {{kLifelineFd, POLLIN, 0}, {officeEnd, POLLIN, 0}};
        const int ready = poll(watched, officeEnd >= 0 ? 2 : 1, officeEnd >= 0 ? -1 : 500);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && watched[0].revents != 0) break;
        int status = 0;
        if (waitpid(office, &status, WNOHANG) == office)
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    kill(0, SIGKILL);  // the group: the office, what it started, and this guard
    _exit(137);
}

// The child of fork: its own process group, the null device for its standard
// descriptors and nothing else of the program's (the working year's database
// file stays the program's alone), then the office itself or its guard.
[[noreturn]] void runChild(const ChildPlan& plan) {
    setpgid(0, 0);
    resetSignals();
    const int report = fcntl(plan.report, F_DUPFD_CLOEXEC, kParkingFd);
    const int lifeline = plan.lifeline >= 0 ? fcntl(plan.lifeline, F_DUPFD_CLOEXEC, kParkingFd) : -1;
    dup2(plan.null, 0);
    dup2(plan.null, 1);
    dup2(plan.null, 2);
    dup3(report, kReportFd, O_CLOEXEC);
    if (lifeline >= 0)
        dup3(lifeline, kLifelineFd, O_CLOEXEC);
    else
        close(kLifelineFd);
    closeFrom(kReportFd + 1, plan.lastDescriptor);
    if (lifeline < 0) execOffice(plan);
    guardOffice(plan);
}

// The full name of a program as execvp would find it; empty when not found.
QByteArray resolveProgram(const QString& program) {
    if (program.contains(u'/')) return QFile::encodeName(program);
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? QByteArray() : QFile::encodeName(found);
}

// The office and its process group. A private office (headless, its own
// profile) is tied to the program through its guard; the user's office is
// not. Kills the group when a call passes its limit, so the call fails
// instead of hanging.
class Office {
public:
    explicit Office(const UnoStartRequest& request) : request_(request) {}
    ~Office() {
        stop();
        // The guard's sweeper may be removing the same folder as the office
        // ends: whichever comes second finds less to remove, and says nothing.
        work_.setAutoRemove(false);
        if (work_.isValid()) QDir(work_.path()).removeRecursively();
    }

    void start() {
        pipeName_ = QStringLiteral("marovia_") + QUuid::createUuid().toString(QUuid::Id128);
        QStringList args;
        if (!request_.desktop) {
            if (!work_.isValid()) throw Error(QStringLiteral("pasta temporária não criada"));
            seedProfile();
            args << QStringLiteral("-env:UserInstallation=") + fileUrl(work_.filePath(QStringLiteral("profile")))
                 << QStringLiteral("--headless") << QStringLiteral("--invisible");
        }
        args << QStringLiteral("--nologo") << QStringLiteral("--norestore") << QStringLiteral("--nodefault");
        if (!request_.desktop) args << QStringLiteral("--nolockcheck");
        args << QStringLiteral("--accept=pipe,name=") + pipeName_ + QStringLiteral(";urp;StarOffice.ComponentContext");
        spawn(args);
        connect();
        watchdog_ = std::thread([this] { watch(); });
    }

    // Runs one engine call under the call limit, or under `limitSeconds`
    // when given (a save, whose time grows with the workbook). The office's
    // own failures come out as CallFailure, worded for the user.
    template <class F>
    auto call(F&& f, int limitSeconds = 0) -> decltype(f()) {
        if (interrupted_) throw Abort();
        if (killed_) throw Error(QStringLiteral("O LibreOffice Calc foi encerrado."));
        arm(limitSeconds > 0 ? limitSeconds : request_.options.callLimitSeconds);
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                disarm();
                return;
            } else {
                auto result = f();
                disarm();
                return result;
            }
        } catch (const lang::DisposedException& e) {
            // The bridge is gone: so is the office.
            disarm();
            ended_ = true;
            if (interrupted_) throw Abort();
            throw failure(fromOU(e.Message));
        } catch (const uno::Exception& e) {
            disarm();
            if (interrupted_) throw Abort();
            throw failure(fromOU(e.Message));
        } catch (const Error&) {
            disarm();
            throw;
        }
    }

    QString describe(const OfficeFailure& failure) const {
        return request_.describe ? request_.describe(failure) : failure.technical;
    }
    // Whether the call limit ended the office.
    bool killedByLimit() const { return killed_; }
    int callLimitSeconds() const { return request_.options.callLimitSeconds; }
    // Whether the program has been asked to end.
    bool endRequested() const { return request_.endRequested && request_.endRequested(); }

    Reference<frame::XComponentLoader> loader() const { return loader_; }
    Reference<uno::XComponentContext> context() const { return context_; }
    bool desktop() const { return request_.desktop; }
    // Whether the office process ended under a call (its bridge went away).
    bool ended() const { return ended_; }
    // A workbook of this engine is on the user's screen: the office is theirs now.
    void noteShown() { shown_ = true; }

    // Whether the office program started would show windows: some
    // installations carry only the headless part of LibreOffice, which has
    // no window plug-in beside the program and ends when asked for a window.
    bool installedWithWindows() const {
        const QFileInfo program(QFile::decodeName(program_));
        const QDir folder = QFileInfo(program.canonicalFilePath()).absoluteDir();
        return !folder.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
    }

    // The office was ended by a signal before it answered.
    struct EndedBySignal : Error {
        explicit EndedBySignal(int number)
            : Error(QStringLiteral("o programa foi encerrado pelo sinal %1 ao iniciar").arg(number)), signal(number) {}
        int signal;
    };

    struct CallFailure : Error {
        CallFailure(const QString& message, const QString& technical) : Error(message), technical(technical) {}
        QString technical;
    };

private:
    CallFailure failure(const QString& technical) const {
        // The limit the user can raise is named, and the sentence says how
        // a save's own limit came to be longer than the setting's.
        if (killed_) {
            QString sentence =
                QStringLiteral("O LibreOffice Calc não respondeu em %1 s e foi encerrado").arg(limitInForce_);
            if (limitInForce_ > request_.options.callLimitSeconds)
                sentence += QStringLiteral(" (ao salvar, o limite cresce com o tamanho da planilha)");
            sentence += u'.';
            if (!request_.options.callLimitHint.isEmpty()) sentence += u' ' + request_.options.callLimitHint;
            return CallFailure(sentence, technical);
        }
        return CallFailure(describe({OfficeFailure::Kind::Call, technical, {}, 0}), technical);
    }

    void seedProfile() {
        const QString user = work_.filePath(QStringLiteral("profile/user"));
        QDir().mkpath(user);
        QDir().mkpath(work_.filePath(QStringLiteral("tmp")));
        QDir().mkpath(work_.filePath(QStringLiteral("home")));
        QFile f(user + QStringLiteral("/registrymodifications.xcu"));
        if (!f.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("perfil não criado"));
        f.write(R"xcu(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.9</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="FirstStartWizardCompleted" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentOOoLockFile" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentSystemFileLocking" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)xcu");
    }

    // Starts the office with an argument list, no shell: in its own process
    // group, its standard descriptors on the null device and no other
    // descriptor of the program's, a private TMPDIR (and HOME when the user's
    // is unusable); a private office under its guard.
    void spawn(const QStringList& args) {
        program_ = resolveProgram(request_.options.soffice);
        if (program_.isEmpty())
            throw Error(describe({OfficeFailure::Kind::Start, request_.options.soffice, {}, ENOENT}));
        QList<QByteArray> argv{QFile::encodeName(request_.options.soffice)};
        for (const QString& a : args) argv << a.toUtf8();
        std::vector<char*> cargv;
        for (QByteArray& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);

        QList<QPair<QByteArray, QByteArray>> overrides;
        if (!request_.desktop) {
            overrides << qMakePair(QByteArray("TMPDIR"), QFile::encodeName(work_.filePath(QStringLiteral("tmp"))));
            const QByteArray userHome = qgetenv("HOME");
            if (userHome.isEmpty() || access(userHome.constData(), W_OK) != 0)
                overrides << qMakePair(QByteArray("HOME"), QFile::encodeName(work_.filePath(QStringLiteral("home"))));
        }
        QList<QByteArray> env;
        for (char** e = environ; e && *e; ++e) {
            const QByteArray entry(*e);
            const QByteArray key = entry.left(entry.indexOf('='));
            if (std::none_of(overrides.cbegin(), overrides.cend(), [&](const auto& o) { return o.first == key; }))
                env << entry;
        }
        for (const auto& [key, value] : overrides) env << key + '=' + value;
        // Judged by the environment the office receives, not by this
        // process's locale: Qt turns its own character type to UTF-8 without
        // a word, so a program started from a shell without LANG looks
        // UTF-8 to itself while the office would start in the C locale and
        // fail to save into "Relação anual".
        env = sys::withUtf8CharacterType(env);
        std::vector<char*> cenv;
        for (QByteArray& e : env) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        rlimit limit{};
        const int lastDescriptor = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                       ? int(std::min<rlim_t>(limit.rlim_cur, 65536)) - 1
                                       : 65535;

        const auto systemError = [] { return Error(QString::fromLocal8Bit(std::strerror(errno))); };
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) throw systemError();
        int lifeline[2] = {-1, -1};
        if (!request_.desktop && pipe2(lifeline, O_CLOEXEC) != 0) {
            const Error error = systemError();
            close(report[0]);
            close(report[1]);
            throw error;
        }
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        const QByteArray workFolder = request_.desktop ? QByteArray() : QFile::encodeName(work_.path());
        const ChildPlan plan{program_.constData(),
                             cargv.data(),
                             cenv.data(),
                             null,
                             report[1],
                             lifeline[0],
                             lastDescriptor,
                             workFolder.isEmpty() ? nullptr : workFolder.constData()};
        pid_ = fork();
        if (pid_ == 0) runChild(plan);
        const int forkError = errno;
        close(report[1]);
        if (null >= 0) close(null);
        if (lifeline[0] >= 0) close(lifeline[0]);
        lifeline_ = lifeline[1];
        if (pid_ < 0) {
            close(report[0]);
            closeLifeline();
            throw Error(QString::fromLocal8Bit(std::strerror(forkError)));
        }
        int err = 0;
        const ssize_t n = read(report[0], &err, sizeof err);
        close(report[0]);
        if (n == sizeof err) {
            closeLifeline();
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            throw Error(describe({OfficeFailure::Kind::Start, request_.options.soffice, {}, err}));
        }
    }

    void connect() {
        static std::once_flag bootstrapped;
        static Reference<uno::XComponentContext> local;
        static QString bootstrapError;
        std::call_once(bootstrapped, [] {
            setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" MAROVIA_LO_PROGRAM_DIR "/fundamentalrc", 1);
            try {
                local = cppu::defaultBootstrap_InitialComponentContext();
            } catch (const uno::Exception& e) {
                bootstrapError = fromOU(e.Message);
            }
        });
        if (!local.is()) throw Error(QStringLiteral("UNO: ") + bootstrapError);

        const Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        const OUString url =
            toOU(QStringLiteral("uno:pipe,name=") + pipeName_ + QStringLiteral(";urp;StarOffice.ComponentContext"));
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(request_.options.startLimitSeconds);
        // The pipe, not the process, tells when the office is ready: a new
        // profile makes soffice restart itself once.
        for (;;) {
            try {
                Reference<uno::XComponentContext> remote(resolver->resolve(url), UNO_QUERY_THROW);
                desktop_ = frame::Desktop::create(remote);
                context_ = remote;
                loader_.set(desktop_, UNO_QUERY_THROW);
                return;
            } catch (const connection::NoConnectException&) {
            } catch (const uno::Exception& e) {
                throw Error(fromOU(e.Message));
            }
            checkStarted();
            // The program is ending: waiting for an office that is slow to
            // start would keep it for the whole start limit.
            if (endRequested()) throw Error(QStringLiteral("o programa está sendo encerrado"));
            if (std::chrono::steady_clock::now() > deadline)
                throw Error(QStringLiteral("sem resposta em %1 s").arg(request_.options.startLimitSeconds));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // An office that ends before it answers will never answer. On a desktop
    // a clean end is the started program handing the work to the user's
    // running office, which will answer.
    void checkStarted() {
        int status = 0;
        if (reaped_ || waitpid(pid_, &status, WNOHANG) != pid_) return;
        reaped_ = true;
        if (WIFSIGNALED(status)) throw EndedBySignal(WTERMSIG(status));
        const int code = WEXITSTATUS(status);
        if (request_.desktop && code == 0) return;
        // The office's launcher, as a shell does, and the guard of a private
        // office end with 128 and the number of the signal that ended the
        // program they waited for (137: SIGKILL, as the system's
        // out-of-memory killer leaves it).
        if (code > 128 && code - 128 < NSIG) throw EndedBySignal(code - 128);
        throw Error(QStringLiteral("o programa terminou ao iniciar, código %1").arg(code));
    }

    void arm(int seconds) {
        std::lock_guard lock(mutex_);
        limitInForce_ = seconds;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        armed_ = true;
        wake_.notify_all();
    }
    void disarm() {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    // A call in hand ends the office when it passes its limit, or as soon as
    // the program is asked to end: the program then ends within moments
    // instead of waiting out the limit.
    void watch() {
        constexpr auto kEndCheck = std::chrono::milliseconds(200);
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            wake_.wait_until(lock, std::min(deadline_, std::chrono::steady_clock::now() + kEndCheck));
            if (!armed_ || quit_) continue;
            const bool late = std::chrono::steady_clock::now() >= deadline_;
            if (!late && !endRequested()) continue;
            (late ? killed_ : interrupted_) = true;
            armed_ = false;
            killGroup();
        }
    }
    // The group holds only what this engine started: the private office with
    // its guard, or on a desktop the office it started when none was running
    // (a running one takes the connection over and the started process ends).
    void killGroup() {
        if (pid_ > 0 && !reaped_) ::kill(-pid_, SIGKILL);
    }
    void closeLifeline() {
        if (lifeline_ >= 0) close(lifeline_);
        lifeline_ = -1;
    }
    // Waits up to `tenths` tenths of a second for the started process to end.
    bool awaitEnd(int tenths) {
        for (int i = 0; !reaped_ && i < tenths; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) reaped_ = true;
            if (!reaped_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return reaped_;
    }

    void stop() {
        if (watchdog_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                quit_ = true;
                wake_.notify_all();
            }
            watchdog_.join();
        }
        const bool answered = desktop_.is();
        if (request_.desktop) {
            // The user's office stays with what it shows. One that this
            // engine started and that shows nothing of the program's is
            // asked to end, gently: the user may have opened work of their own in it.
            if (pid_ > 0 && !reaped_ && waitpid(pid_, nullptr, WNOHANG) == pid_) reaped_ = true;
            if (pid_ > 0 && !reaped_ && !shown_ && answered && !ended_) {
                try {
                    desktop_->terminate();
                } catch (const uno::Exception&) {
                }
                awaitEnd(30);
            }
            desktop_.clear();
            loader_.clear();
            return;
        }
        if (answered && !killed_ && !ended_) {
            try {
                desktop_->terminate();
            } catch (const uno::Exception&) {
            }
        }
        desktop_.clear();
        loader_.clear();
        if (pid_ <= 0) return;
        // An office that answered gets a moment to end by itself; then its
        // guard ends whatever of the group is left.
        if (answered) awaitEnd(30);
        ::kill(-pid_, SIGKILL);
        closeLifeline();
        if (!reaped_) waitpid(pid_, nullptr, 0);
        reaped_ = true;
        pid_ = -1;
    }

    UnoStartRequest request_;
    QTemporaryDir work_;
    QString pipeName_;
    QByteArray program_;
    pid_t pid_ = -1;                   // the guard of a private office, or the started desktop office
    std::atomic<bool> reaped_{false};  // pid_ has been waited for: its number may be anyone's now
    int lifeline_ = -1;                // the program's end: closing it ends a private office
    bool shown_ = false;
    Reference<frame::XDesktop2> desktop_;
    Reference<uno::XComponentContext> context_;
    Reference<frame::XComponentLoader> loader_;

    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point deadline_;
    int limitInForce_ = 0;  // seconds, of the call in hand or the last one
    bool armed_ = false;
    bool quit_ = false;
    std::atomic<bool> killed_{false};
    std::atomic<bool> interrupted_{false};  // ended because the program is ending
    std::atomic<bool> ended_{false};
};

// Whether a window is a real one of the desktop: a headless office gives
// its windows neither a display nor a native handle.
bool onScreen(const Reference<awt::XWindow>& window) {
    Reference<awt::XSystemDependentWindowPeer> peer(window, UNO_QUERY);
    if (!peer.is()) return false;
    const Sequence<sal_Int8> processId(16);
    const Any handle = peer->getWindowHandle(processId, lang::SystemDependent::SYSTEM_XWINDOW);
    awt::SystemDependentXWindow native;
    if (!(handle >>= native)) return false;
    return native.DisplayPointer != 0 || native.WindowHandle != 0;
}

// An interface of a remote object. Extracting it from an Any that already
// holds it (or one derived from it) costs no call; anything else is asked of
// the office.
template <class Interface>
Reference<Interface> as(const Any& value) {
    Reference<Interface> result;
    if (!(value >>= result) || !result.is()) throw uno::RuntimeException(OUString("interface not supported"));
    return result;
}

// Whether two rectangles (0-based, inclusive) share a cell.
bool overlap(const table::CellRangeAddress& a, const table::CellRangeAddress& b) {
    return a.StartColumn <= b.EndColumn && b.StartColumn <= a.EndColumn && a.StartRow <= b.EndRow &&
           b.StartRow <= a.EndRow;
}

// What the engine learns of a template file once, for every copy of it: the
// filter that loads it (the office's type detection reads the file each time
// it is asked), its sheets' names and, per sheet, the text-formatted cells of
// the columns read so far. A file replaced or changed on the disk is another
// template.
struct TemplateFile {
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{}, changed{};
        bool operator==(const Stamp& o) const {
            return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
                   modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
                   changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    static Stamp stampOf(const QString& path) {
        struct stat st {};
        Stamp s;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
        return s;
    }
    struct SheetFormats {
        QSet<sal_Int32> columns;                    // 0-based, read down the whole sheet
        std::vector<table::CellRangeAddress> text;  // the text-formatted ranges found in them
    };

    explicit TemplateFile(const Stamp& s) : stamp(s) {}
    Stamp stamp;
    OUString filter;
    std::optional<QStringList> names;
    QHash<QString, SheetFormats> sheets;
};

class UnoWorkbook : public Workbook {
public:
    // The workbook keeps its office alive: a workbook that outlives its
    // engine still talks to a running office, never to a freed one. A copy
    // of a template shares what is known of its template.
    UnoWorkbook(std::shared_ptr<Office> office, Reference<uno::XInterface> document,
                std::shared_ptr<TemplateFile> templateFile = {})
        : keep_(std::move(office)), office_(*keep_), document_(document), template_(std::move(templateFile)) {
        // The rest (the first sheet, the number formats) is asked for when
        // first needed: every call crosses to the office and back.
        office_.call(
            [&] { sheets_ = Reference<css::sheet::XSpreadsheetDocument>(document_, UNO_QUERY_THROW)->getSheets(); });
    }
    ~UnoWorkbook() override {
        if (shown_ || !document_.is()) return;
        try {
            close();
        } catch (const Error&) {
        }
    }

    QStringList sheetNames() const override {
        return office_.call([&] { return names(); });
    }
    void selectSheet(const QString& name) override {
        office_.call([&] {
            // The office finds a sheet by name whatever the letter case.
            qsizetype index = names().indexOf(name);
            if (index < 0) {
                const QString upper = name.toUpper();
                for (qsizetype i = 0; i < names().size() && index < 0; ++i)
                    if (names()[i].toUpper() == upper) index = i;
            }
            if (index < 0) throw Error(QStringLiteral("A planilha não tem a folha \"%1\".").arg(name));
            selectIndex(int(index));
        });
    }
    void selectSheet(int number) override {
        office_.call([&] {
            if (number < 1 || number > names().size())
                throw Error(QStringLiteral("A planilha não tem a folha %1.").arg(number));
            selectIndex(number - 1);
        });
    }

    int addSheet(const QString& name) override {
        return office_.call([&] {
            const QString upper = name.toUpper();
            for (const QString& n : names())
                if (n.toUpper() == upper) throw Error(QStringLiteral("A planilha já tem a folha \"%1\".").arg(name));
            const sal_Int16 position = sal_Int16(names().size());
            sheets_->insertNewByName(toOU(name), position);
            names_ << name;
            added_.insert(name);
            selectIndex(position);
            return position + 1;
        });
    }
    UsedArea usedArea() const override {
        return office_.call([&] { return areaOf(sheetIndex()); });
    }

    void setText(int row, int column, const QString& text) override {
        office_.call([&] {
            // Through the cell's text, so nothing is read as a formula or number.
            Reference<text::XText> cellText(cellAt(row, column), UNO_QUERY_THROW);
            cellText->setString(toOU(text));
            noteWritten(row, column, 1, 1);
        });
    }
    void setNumber(int row, int column, double value) override {
        office_.call([&] {
            cellAt(row, column)->setValue(value);
            noteWritten(row, column, 1, 1);
        });
    }
    void setDate(int row, int column, const QDate& date, const QString& format) override {
        office_.call([&] {
            const Reference<table::XCell> c = cellAt(row, column);
            c->setValue(dateSerial(date));
            noteWritten(row, column, 1, 1);
            Reference<beans::XPropertySet>(c, UNO_QUERY_THROW)
                ->setPropertyValue(OUString("NumberFormat"), Any(dateFormat(format)));
        });
    }
    void setBlock(int row, int column, const QList<QVariantList>& rows) override {
        if (rows.isEmpty()) return;
        qsizetype width = 0;
        for (const auto& r : rows) width = std::max(width, r.size());
        if (width == 0) return;
        office_.call([&] {
            Sequence<Sequence<Any>> data(rows.size());
            auto* out = data.getArray();
            QList<QPair<int, int>> dates;
            for (int r = 0; r < rows.size(); ++r) {
                out[r].realloc(width);
                auto* cells = out[r].getArray();
                for (int c = 0; c < width; ++c) {
                    const QVariant v = c < rows[r].size() ? rows[r][c] : QVariant();
                    const int id = v.typeId();
                    if (!v.isValid() || v.isNull())
                        cells[c] <<= OUString();
                    else if (id == QMetaType::QString)
                        cells[c] <<= toOU(v.toString());
                    else if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
                        cells[c] <<= dateSerial(v.toDate());
                        dates << qMakePair(row + r, column + c);
                    } else
                        cells[c] <<= v.toDouble();
                }
            }
            Reference<css::sheet::XCellRangeData> range(
                rangeAt(column - 1, row - 1, column + width - 2, row + rows.size() - 2), UNO_QUERY_THROW);
            range->setDataArray(data);
            noteWritten(row, column, int(rows.size()), int(width));
            if (dates.isEmpty()) return;
            // A column of the block that holds dates and no numbers gets the
            // date format in one call (its empty and text cells are not
            // affected by it); a mixed column cell by cell.
            const sal_Int32 key = dateFormat({});
            QSet<int> numberColumns;
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c) {
                    const QVariant& v = rows[r][c];
                    const int id = v.typeId();
                    if (v.isValid() && !v.isNull() && id != QMetaType::QString && id != QMetaType::QDate &&
                        id != QMetaType::QDateTime)
                        numberColumns.insert(column + c);
                }
            QSet<int> done;
            for (const auto& [r, c] : dates) {
                if (numberColumns.contains(c)) {
                    Reference<beans::XPropertySet>(cellAt(r, c), UNO_QUERY_THROW)
                        ->setPropertyValue(OUString("NumberFormat"), Any(key));
                } else if (!done.contains(c)) {
                    done.insert(c);
                    Reference<beans::XPropertySet>(rangeAt(c - 1, row - 1, c - 1, row + rows.size() - 2),
                                                   UNO_QUERY_THROW)
                        ->setPropertyValue(OUString("NumberFormat"), Any(key));
                }
            }
        });
    }
    void setCells(int row, int column, const QList<QVariantList>& rows) override {
        if (rows.isEmpty() || rows.front().isEmpty()) return;
        const qsizetype width = rows.front().size();
        for (const QVariantList& r : rows)
            if (r.size() != width)
                throw Error(QStringLiteral("As linhas de um bloco de células têm tamanhos diferentes."));
        office_.call([&] {
            Sequence<Sequence<Any>> data(rows.size());
            auto* out = data.getArray();
            for (int r = 0; r < rows.size(); ++r) {
                out[r].realloc(width);
                auto* cells = out[r].getArray();
                for (int c = 0; c < width; ++c) {
                    const QVariant& v = rows[r][c];
                    const int id = v.typeId();
                    // A string goes in as text input: never read as a
                    // formula or a number, an empty one leaves the cell empty.
                    if (!v.isValid() || v.isNull())
                        cells[c] <<= OUString();
                    else if (id == QMetaType::QString)
                        cells[c] <<= toOU(v.toString());
                    else if (id == QMetaType::QDate || id == QMetaType::QDateTime)
                        cells[c] <<= dateSerial(v.toDate());
                    else
                        cells[c] <<= v.toDouble();
                }
            }
            Reference<css::sheet::XCellRangeData>(
                rangeAt(column - 1, row - 1, column + width - 2, row + rows.size() - 2), UNO_QUERY_THROW)
                ->setDataArray(data);
            noteWritten(row, column, int(rows.size()), int(width));
            // The date format on the date cells alone, as setDate gives it:
            // each column's runs of dates, one range or all the ranges at once.
            struct Run {
                int column, first, last;
            };
            std::vector<Run> dates;
            for (int c = 0; c < width; ++c)
                for (int r = 0; r < rows.size(); ++r) {
                    const int id = rows[r][c].typeId();
                    if (id != QMetaType::QDate && id != QMetaType::QDateTime) continue;
                    if (!dates.empty() && dates.back().column == column + c && dates.back().last + 1 == row + r)
                        ++dates.back().last;
                    else
                        dates.push_back({column + c, row + r, row + r});
                }
            if (dates.empty()) return;
            const sal_Int32 key = dateFormat({});
            if (dates.size() == 1) {
                const Run& d = dates.front();
                Reference<beans::XPropertySet>(rangeAt(d.column - 1, d.first - 1, d.column - 1, d.last - 1),
                                               UNO_QUERY_THROW)
                    ->setPropertyValue(OUString("NumberFormat"), Any(key));
                return;
            }
            const sal_Int16 sheetIndex = sal_Int16(this->sheetIndex());
            Sequence<table::CellRangeAddress> addresses(sal_Int32(dates.size()));
            for (size_t i = 0; i < dates.size(); ++i)
                addresses.getArray()[i] = {sheetIndex, sal_Int32(dates[i].column - 1), sal_Int32(dates[i].first - 1),
                                           sal_Int32(dates[i].column - 1), sal_Int32(dates[i].last - 1)};
            Reference<lang::XMultiServiceFactory> factory(document_, UNO_QUERY_THROW);
            Reference<css::sheet::XSheetCellRangeContainer> ranges(
                factory->createInstance(OUString("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY_THROW);
            ranges->addRangeAddresses(addresses, false);
            Reference<beans::XPropertySet>(ranges, UNO_QUERY_THROW)
                ->setPropertyValue(OUString("NumberFormat"), Any(key));
        });
    }
    void setBold(int row, int firstColumn, int lastColumn, bool bold) override {
        office_.call([&] {
            Reference<beans::XPropertySet> range(rangeAt(firstColumn - 1, row - 1, lastColumn - 1, row - 1),
                                                 UNO_QUERY_THROW);
            range->setPropertyValue(OUString("CharWeight"),
                                    Any(bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
        });
    }
    void setColumnWidth(int column, double characters) override {
        office_.call(
            [&] { columnProps(column)->setPropertyValue(OUString("Width"), Any(widthFromCharacters(characters))); });
    }

    bool isTextFormatted(int row, int column) const override {
        return office_.call([&] { return (formatType(row, column) & util::NumberFormat::TEXT) != 0; });
    }
    QList<QList<bool>> textFormatted(int row, int column, int rows, int columns) const override {
        QList<QList<bool>> result(rows, QList<bool>(columns, false));
        if (rows < 1 || columns < 1) return result;
        if (row < 1 || column < 1) throw Error(QStringLiteral("Célula inválida (%1, %2).").arg(row).arg(column));
        const table::CellRangeAddress asked{sal_Int16(0), column - 1, row - 1, column + columns - 2, row + rows - 2};
        office_.call([&] {
            for (const table::CellRangeAddress& a : knownTextRanges(asked) ? knownText() : textRanges(asked))
                for (sal_Int32 r = std::max(a.StartRow, asked.StartRow); r <= std::min(a.EndRow, asked.EndRow); ++r)
                    for (sal_Int32 c = std::max(a.StartColumn, asked.StartColumn);
                         c <= std::min(a.EndColumn, asked.EndColumn); ++c)
                        result[r - asked.StartRow][c - asked.StartColumn] = true;
        });
        return result;
    }
    Cell cell(int row, int column) const override {
        return office_.call([&] {
            Cell result;
            const Reference<table::XCell> c = cellAt(row, column);
            float weight = 0;
            Reference<beans::XPropertySet>(c, UNO_QUERY_THROW)->getPropertyValue(OUString("CharWeight")) >>= weight;
            result.bold = weight >= awt::FontWeight::BOLD;
            switch (c->getType()) {
                case table::CellContentType_TEXT:
                    result.kind = CellKind::Text;
                    result.value = fromOU(Reference<text::XText>(c, UNO_QUERY_THROW)->getString());
                    break;
                case table::CellContentType_VALUE:
                    if (formatType(row, column) & util::NumberFormat::DATE) {
                        result.kind = CellKind::Date;
                        result.value = serialDate(c->getValue());
                    } else {
                        result.kind = CellKind::Number;
                        result.value = c->getValue();
                    }
                    break;
                case table::CellContentType_FORMULA:
                    result.kind = CellKind::Text;  // never written by the layer
                    result.value = fromOU(c->getFormula());
                    break;
                default:
                    break;
            }
            return result;
        });
    }
    QList<QVariantList> values(int row, int column, int rows, int columns) const override {
        QList<QVariantList> result;
        if (rows < 1 || columns < 1) return result;
        if (row < 1 || column < 1) throw Error(QStringLiteral("Célula inválida (%1, %2).").arg(row).arg(column));
        const Sequence<Sequence<Any>> data = office_.call([&] {
            return Reference<css::sheet::XCellRangeData>(
                       rangeAt(column - 1, row - 1, column + columns - 2, row + rows - 2), UNO_QUERY_THROW)
                ->getDataArray();
        });
        result.reserve(data.getLength());
        for (const Sequence<Any>& line : data) {
            QVariantList values;
            values.reserve(line.getLength());
            for (const Any& v : line) {
                double number = 0;
                OUString text;
                if (v >>= number)
                    values << number;
                else if ((v >>= text) && !text.isEmpty())
                    values << fromOU(text);
                else
                    values << QVariant();
            }
            result << values;
        }
        return result;
    }
    double columnWidth(int column) const override {
        return office_.call([&] {
            sal_Int32 width = 0;
            columnProps(column)->getPropertyValue(OUString("Width")) >>= width;
            return charactersFromWidth(width);
        });
    }

    void saveAs(const QString& path) override {
        const QFileInfo target(path);
        if (!QFileInfo(target.absolutePath()).isDir())
            throw Error(office_.describe({OfficeFailure::Kind::Save, {}, path, ENOENT}));
        const bool xls = savesAsXls(path);
        const QString suffix = target.suffix().toLower();
        QString filter = QStringLiteral("MS Excel 97");
        if (!xls) filter = suffix == u"xlsx" ? QStringLiteral("Calc MS Excel 2007 XML") : QStringLiteral("calc8");
        // The office's failures are the save's: worded with the target.
        const auto saving = [&](auto&& step, int limitSeconds) {
            try {
                office_.call(step, limitSeconds);
            } catch (const Office::CallFailure& e) {
                if (office_.killedByLimit())
                    throw Error(QStringLiteral("Não foi possível salvar a planilha %1. %2").arg(path, e.message()));
                throw Error(office_.describe({OfficeFailure::Kind::Save, e.technical, path, 0}));
            } catch (const Abort&) {
                throw;
            } catch (const Error& e) {
                throw Error(QStringLiteral("Não foi possível salvar a planilha %1. %2").arg(path, e.message()));
            }
        };
        // How far each sheet reaches, a template's own cells included: the
        // Excel 97 filter would drop what lies past its limits without a
        // word, so such a save is refused before anything is written; and
        // the office's time to write grows with the cells.
        double cells = 0;
        QString problem;
        saving(
            [&] {
                for (int i = 0; i < names().size() && problem.isEmpty(); ++i) {
                    const UsedArea area = areaOf(i);
                    if (xls) problem = xlsLimitProblem(path, names()[i], area);
                    cells += double(area.rows) * double(area.columns);
                }
            },
            0);
        if (!problem.isEmpty()) throw Error(problem);
        // The office writes into a folder of the program's own beside the
        // target, where its lock file and its own temporary files go too: a
        // save that fails or is cut short leaves nothing in the user's
        // folder once that folder is removed.
        const QString folder =
            target.absolutePath() + QStringLiteral("/.~marovia-") + QUuid::createUuid().toString(QUuid::Id128);
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
            throw Error(office_.describe({OfficeFailure::Kind::Save, {}, path, errno}));
        const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        const QString temporary = folder + u'/' + target.fileName();
        saving(
            [&] {
                Reference<frame::XStorable> storable(document_, UNO_QUERY_THROW);
                Sequence<beans::PropertyValue> args(2);
                args.getArray()[0] = property(OUString("FilterName"), Any(toOU(filter)));
                args.getArray()[1] = property(OUString("Overwrite"), Any(true));
                storable->storeToURL(toOU(fileUrl(temporary)), args);
            },
            saveLimitSeconds(cells));
        // An office that says it stored the workbook may still have written
        // it elsewhere (one that cannot map the folder's name writes under
        // another folder): the cause is the office's, not a missing folder,
        // unless the folder really went.
        if (!QFileInfo::exists(temporary))
            throw Error(office_.describe(
                {OfficeFailure::Kind::Save,
                 QStringLiteral("storeToURL returned, but %1 is not on the disk").arg(temporary), path, 0}));
        // The office wrote the workbook under its temporary name; it takes
        // the user's name only once it is on the disk and not empty.
        sys::placeFile(temporary, target.absoluteFilePath(),
                       QStringLiteral("Não foi possível salvar a planilha %1: %2."));
    }
    void close() override {
        if (!document_.is()) return;
        Reference<uno::XInterface> doc = document_;
        document_.clear();
        office_.call([&] {
            Reference<util::XCloseable> closeable(doc, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            else
                Reference<lang::XComponent>(doc, UNO_QUERY_THROW)->dispose();
        });
    }
    // The window must reach the screen: an office without a graphical
    // interface loads and "shows" the workbook without any window, and the
    // user would wait for a sheet that never appears.
    void show() override {
        office_.call([&] {
            Reference<frame::XModel> model(document_, UNO_QUERY_THROW);
            Reference<frame::XController> controller = model->getCurrentController();
            Reference<awt::XWindow> window;
            if (controller.is()) window = controller->getFrame()->getContainerWindow();
            // A headless office loads documents without a window at all.
            if (!window.is())
                throw Error(office_.describe(
                    {OfficeFailure::Kind::Show,
                     office_.desktop() ? QStringLiteral("o documento não tem janela")
                                       : QStringLiteral("o documento não tem janela (modo sem interface gráfica)"),
                     {},
                     0}));
            window->setVisible(true);
            if (!onScreen(window))
                throw Error(
                    office_.describe({OfficeFailure::Kind::Show,
                                      QStringLiteral("a janela do documento não tem tela (modo sem interface gráfica)"),
                                      {},
                                      0}));
            // Over the program's window, where the user is looking.
            Reference<awt::XTopWindow> top(window, UNO_QUERY);
            if (top.is()) top->toFront();
            // The window manager brings it up in its own time: what the
            // program shows next (a message about the workbook) must come
            // after it, not under it. A desktop that keeps the window from
            // taking the front costs a second's wait.
            Reference<awt::XWindow2> state(window, UNO_QUERY);
            for (int i = 0; state.is() && i < 20 && !state->isActive(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        shown_ = true;
        office_.noteShown();
    }
    static beans::PropertyValue property(const OUString& name, const Any& value) {
        beans::PropertyValue p;
        p.Name = name;
        p.Value = value;
        return p;
    }

private:
    // How far sheet `index` (0-based) reaches: the end of its used area, as
    // the office finds it (cells, notes and visible formats); 0 by 0 when
    // the sheet holds nothing.
    UsedArea areaOf(int index) const {
        const auto sheet = as<css::sheet::XSpreadsheet>(
            Reference<container::XIndexAccess>(sheets_, UNO_QUERY_THROW)->getByIndex(index));
        const Reference<css::sheet::XSheetCellCursor> cursor = sheet->createCursor();
        Reference<css::sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
        const table::CellRangeAddress end =
            Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
        if (end.EndRow == 0 && end.EndColumn == 0 &&
            sheet->getCellByPosition(0, 0)->getType() == table::CellContentType_EMPTY)
            return {};
        return {int(end.EndRow) + 1, int(end.EndColumn) + 1};
    }
    // A save's limit: the call limit, and a second more for every
    // `kCellsPerSecond` cells of the workbook's used areas. The office
    // writes several times as many (a workbook of 8 million cells was
    // stored as ".xls" in under a minute on a loaded machine), so a hung
    // office is still found, within the call limit on a small workbook.
    int saveLimitSeconds(double cells) const {
        constexpr double kCellsPerSecond = 50000;
        return office_.callLimitSeconds() + int(std::ceil(cells / kCellsPerSecond));
    }

    // The sheets' names, asked once; the layer's own additions are added to
    // the list as they are made, and no sheet is removed or renamed.
    const QStringList& names() const {
        if (namesKnown_) return names_;
        if (template_ && template_->names) {
            names_ = *template_->names;
        } else {
            for (const OUString& n : sheets_->getElementNames()) names_ << fromOU(n);
            if (template_) template_->names = names_;
        }
        namesKnown_ = true;
        return names_;
    }
    // Choosing a sheet costs no call: cells and ranges are reached through
    // the document's sheets by the sheet's number.
    void selectIndex(int index) const {
        sheetIndex_ = index;
        sheet_.clear();
    }
    // The selected sheet itself (the first until another is chosen), asked
    // for only where a cell or range does not do.
    const Reference<css::sheet::XSpreadsheet>& sheet() const {
        if (!sheet_.is()) sheet_ = as<css::sheet::XSpreadsheet>(sheets_->getByName(toOU(names()[sheetIndex()])));
        return sheet_;
    }
    // A rectangle of the selected sheet (0-based, inclusive).
    Reference<table::XCellRange> rangeAt(sal_Int32 left, sal_Int32 top, sal_Int32 right, sal_Int32 bottom) const {
        if (!ranges_.is()) ranges_.set(sheets_, UNO_QUERY_THROW);
        return ranges_->getCellRangeByPosition(left, top, right, bottom, sheetIndex());
    }
    Reference<util::XNumberFormats> formats() const {
        if (!formats_.is())
            formats_ = Reference<util::XNumberFormatsSupplier>(document_, UNO_QUERY_THROW)->getNumberFormats();
        return formats_;
    }
    Reference<table::XCell> cellAt(int row, int column) const {
        if (row < 1 || column < 1) throw Error(QStringLiteral("Célula inválida (%1, %2).").arg(row).arg(column));
        if (!ranges_.is()) ranges_.set(sheets_, UNO_QUERY_THROW);
        return ranges_->getCellByPosition(column - 1, row - 1, sheetIndex());
    }
    Reference<beans::XPropertySet> columnProps(int column) const {
        Reference<table::XColumnRowRange> range(sheet(), UNO_QUERY_THROW);
        return Reference<beans::XPropertySet>(range->getColumns()->getByIndex(column - 1), UNO_QUERY_THROW);
    }

    // The text-formatted ranges of a rectangle of the selected sheet (0-based),
    // read from the office: the rectangle's cells grouped by format, each
    // group's format and addresses read at once, a few calls for the
    // rectangle, not a few per cell.
    std::vector<table::CellRangeAddress> textRanges(const table::CellRangeAddress& r) const {
        std::vector<table::CellRangeAddress> text;
        Reference<css::sheet::XUniqueCellFormatRangesSupplier> supplier(
            rangeAt(r.StartColumn, r.StartRow, r.EndColumn, r.EndRow), UNO_QUERY_THROW);
        const Reference<container::XIndexAccess> groups = supplier->getUniqueCellFormatRanges();
        const sal_Int32 count = groups->getCount();
        for (sal_Int32 i = 0; i < count; ++i) {
            const auto group = as<css::sheet::XSheetCellRanges>(groups->getByIndex(i));
            sal_Int32 key = 0;
            Reference<beans::XPropertySet>(group, UNO_QUERY_THROW)->getPropertyValue(OUString("NumberFormat")) >>= key;
            if (!(formatTypeOfKey(key) & util::NumberFormat::TEXT)) continue;
            for (const table::CellRangeAddress& a : group->getRangeAddresses()) text.push_back(a);
        }
        return text;
    }

    // A copy of a template answers from its template's text-format map
    // wherever it still has the template's formats: on cells it has not
    // written (a date takes a date format, and the office may give a text
    // that looks like a number the text format). The map grows by whole
    // columns, read from a copy that has not written in them, so each
    // column of a template is read once however many copies are filled.
    // False when the rectangle must be read from this workbook.
    bool knownTextRanges(const table::CellRangeAddress& asked) const {
        if (!template_) return false;
        const QString& name = names()[sheetIndex()];
        if (added_.contains(name)) return false;
        const auto writtenHere = [&](const table::CellRangeAddress& r) {
            const auto w = written_.constFind(name);
            return w != written_.cend() &&
                   std::any_of(w->cbegin(), w->cend(), [&](const auto& x) { return overlap(x, r); });
        };
        if (writtenHere(asked)) return false;
        TemplateFile::SheetFormats& map = template_->sheets[name];
        sal_Int32 first = -1, last = -1;
        for (sal_Int32 c = asked.StartColumn; c <= asked.EndColumn; ++c)
            if (!map.columns.contains(c)) {
                if (first < 0) first = c;
                last = c;
            }
        if (first < 0) return true;
        const table::CellRangeAddress columns{sal_Int16(0), first, 0, last, lastRow()};
        if (writtenHere(columns)) return false;
        for (const table::CellRangeAddress& a : textRanges(columns)) map.text.push_back(a);
        for (sal_Int32 c = first; c <= last; ++c) map.columns.insert(c);
        return true;
    }
    const std::vector<table::CellRangeAddress>& knownText() const {
        return template_->sheets[names()[sheetIndex()]].text;
    }
    int sheetIndex() const {
        if (names().isEmpty()) throw Error(QStringLiteral("A planilha não tem a folha 1."));
        return sheetIndex_;
    }
    // The sheets' last row (0-based), asked once.
    sal_Int32 lastRow() const {
        if (lastRow_ < 0)
            lastRow_ = Reference<css::sheet::XCellRangeAddressable>(sheet(), UNO_QUERY_THROW)->getRangeAddress().EndRow;
        return lastRow_;
    }
    // Which cells of a template copy no longer hold the template's formats
    // (for certain): those written.
    void noteWritten(int row, int column, int rows, int columns) {
        if (!template_ || rows < 1 || columns < 1) return;
        written_[names()[sheetIndex()]].push_back(
            {sal_Int16(0), column - 1, row - 1, column + columns - 2, row + rows - 2});
    }
    sal_Int16 formatType(int row, int column) const {
        sal_Int32 key = 0;
        Reference<beans::XPropertySet>(cellAt(row, column), UNO_QUERY_THROW)
            ->getPropertyValue(OUString("NumberFormat")) >>= key;
        return formatTypeOfKey(key);
    }
    // A format key's type, asked of the office once per key: a document's
    // keys never change meaning.
    sal_Int16 formatTypeOfKey(sal_Int32 key) const {
        const auto known = formatTypes_.constFind(key);
        if (known != formatTypes_.cend()) return *known;
        sal_Int16 type = 0;
        formats()->getByKey(key)->getPropertyValue(OUString("Type")) >>= type;
        formatTypes_.insert(key, type);
        return type;
    }
    sal_Int32 dateFormat(const QString& format) {
        // The document's key of the usual date format, asked for once.
        if (format.isEmpty() && defaultDateKey_ >= 0) return defaultDateKey_;
        const OUString code = toOU(format.isEmpty() ? QStringLiteral("DD/MM/YYYY") : format);
        const lang::Locale locale(OUString("pt"), OUString("BR"), OUString());
        sal_Int32 key = formats()->queryKey(code, locale, false);
        if (key < 0) key = formats()->addNew(code, locale);
        if (format.isEmpty()) defaultDateKey_ = key;
        return key;
    }

    std::shared_ptr<Office> keep_;
    Office& office_;
    Reference<uno::XInterface> document_;
    std::shared_ptr<TemplateFile> template_;
    Reference<css::sheet::XSpreadsheets> sheets_;
    mutable QStringList names_;
    mutable bool namesKnown_ = false;
    mutable Reference<css::sheet::XSpreadsheet> sheet_;
    mutable int sheetIndex_ = 0;
    mutable Reference<css::sheet::XCellRangesAccess> ranges_;
    mutable Reference<util::XNumberFormats> formats_;
    mutable sal_Int32 lastRow_ = -1;
    QHash<QString, std::vector<table::CellRangeAddress>> written_;  // per sheet, on a template copy
    QSet<QString> added_;                                           // sheets this workbook added: not its template's
    sal_Int32 defaultDateKey_ = -1;
    mutable QHash<sal_Int32, sal_Int16> formatTypes_;
    bool shown_ = false;
};

class UnoEngine : public Engine {
public:
    explicit UnoEngine(const UnoStartRequest& request) : keep_(std::make_shared<Office>(request)), office_(*keep_) {
        office_.start();
    }

    std::unique_ptr<Workbook> addWorkbook() override { return load(QStringLiteral("private:factory/scalc"), {}); }
    std::unique_ptr<Workbook> openCopy(const QString& templatePath) override {
        if (!QFileInfo::exists(templatePath))
            throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(templatePath));
        const QString path = QFileInfo(templatePath).absoluteFilePath();
        const TemplateFile::Stamp stamp = TemplateFile::stampOf(path);
        std::shared_ptr<TemplateFile>& known = templates_[path];
        if (!known || !(known->stamp == stamp)) known = std::make_shared<TemplateFile>(stamp);
        return load(fileUrl(path), known);
    }
    std::unique_ptr<Workbook> open(const QString& path) override {
        if (!QFileInfo::exists(path)) throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(path));
        return load(fileUrl(path), {});
    }

private:
    // A template's copy is loaded as a new untitled document.
    std::unique_ptr<Workbook> load(const QString& url, const std::shared_ptr<TemplateFile>& templateFile) {
        const bool asTemplate = templateFile != nullptr;
        Reference<uno::XInterface> document;
        try {
            document = office_.call([&] {
                if (!office_.desktop()) return loadModel(url, templateFile.get());
                Sequence<beans::PropertyValue> args(2);
                args.getArray()[0] = UnoWorkbook::property(OUString("Hidden"), Any(!office_.desktop()));
                args.getArray()[1] = UnoWorkbook::property(OUString("AsTemplate"), Any(asTemplate));
                Reference<uno::XInterface> doc =
                    office_.loader()->loadComponentFromURL(toOU(url), OUString("_blank"), 0, args);
                if (!doc.is()) {
                    // An office without windows, asked for one, may answer
                    // with no document before it ends: the same cause as
                    // when it ends first.
                    if (office_.desktop() && !office_.installedWithWindows())
                        throw Error(office_.describe({OfficeFailure::Kind::Show,
                                                      QStringLiteral("nenhum documento aberto: %1").arg(url),
                                                      {},
                                                      0}));
                    throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(url));
                }
                return doc;
            });
        } catch (const Office::CallFailure& e) {
            // The headless-only LibreOffice ends when asked for a window.
            if (office_.desktop() && office_.ended() && !office_.installedWithWindows())
                throw Error(office_.describe({OfficeFailure::Kind::Show, e.technical, {}, 0}));
            throw;
        }
        return std::make_unique<UnoWorkbook>(keep_, document, templateFile);
    }

    // A headless office never shows a document, so it is loaded as a model
    // alone: no frame or view is built and torn down for it (about half the
    // time of opening and closing a template copy). A template's filter is
    // found once and named in every later copy's load.
    Reference<uno::XInterface> loadModel(const QString& url, TemplateFile* templateFile) {
        const Reference<uno::XInterface> document =
            factory()->createInstanceWithContext(OUString("com.sun.star.sheet.SpreadsheetDocument"), office_.context());
        try {
            const Reference<frame::XLoadable> model(document, UNO_QUERY_THROW);
            if (url == u"private:factory/scalc") {
                model->initNew();
                return document;
            }
            OUString filter = templateFile ? templateFile->filter : OUString();
            if (filter.isEmpty()) filter = detectFilter(url);
            Sequence<beans::PropertyValue> args(3);
            args.getArray()[0] = UnoWorkbook::property(OUString("URL"), Any(toOU(url)));
            args.getArray()[1] = UnoWorkbook::property(OUString("FilterName"), Any(filter));
            args.getArray()[2] = UnoWorkbook::property(OUString("AsTemplate"), Any(templateFile != nullptr));
            model->load(args);
            if (templateFile) templateFile->filter = filter;
            return document;
        } catch (...) {
            // The empty model goes with the failure.
            Reference<util::XCloseable> closeable(document, UNO_QUERY);
            try {
                if (closeable.is()) closeable->close(true);
            } catch (const uno::Exception&) {
            }
            throw;
        }
    }

    // The filter the office's loader would choose: its type detection, from
    // the file's content.
    OUString detectFilter(const QString& url) {
        if (!detection_.is())
            detection_.set(factory()->createInstanceWithContext(OUString("com.sun.star.document.TypeDetection"),
                                                                office_.context()),
                           UNO_QUERY_THROW);
        Sequence<beans::PropertyValue> descriptor(1);
        descriptor.getArray()[0] = UnoWorkbook::property(OUString("URL"), Any(toOU(url)));
        const OUString type = detection_->queryTypeByDescriptor(descriptor, true);
        OUString filter;
        for (const beans::PropertyValue& p : std::as_const(descriptor))
            if (p.Name == "FilterName") p.Value >>= filter;
        if (filter.isEmpty() && !type.isEmpty()) {
            Sequence<beans::PropertyValue> properties;
            Reference<container::XNameAccess>(detection_, UNO_QUERY_THROW)->getByName(type) >>= properties;
            for (const beans::PropertyValue& p : std::as_const(properties))
                if (p.Name == "PreferredFilter") p.Value >>= filter;
        }
        if (filter.isEmpty()) throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(url));
        return filter;
    }

    const Reference<lang::XMultiComponentFactory>& factory() {
        if (!factory_.is()) factory_ = office_.context()->getServiceManager();
        return factory_;
    }

    std::shared_ptr<Office> keep_;
    Office& office_;
    Reference<lang::XMultiComponentFactory> factory_;
    Reference<document::XTypeDetection> detection_;
    // What is known of each template file opened, by its full path.
    QHash<QString, std::shared_ptr<TemplateFile>> templates_;
};

}  // namespace
}  // namespace marovia::sheet

extern "C" __attribute__((visibility("default"))) marovia::sheet::Engine* marovia_sheet_uno_start(
    const marovia::sheet::UnoStartRequest* request, marovia::sheet::UnoStartFailure* failure) {
    try {
        return new marovia::sheet::UnoEngine(*request);
    } catch (const marovia::sheet::Office::EndedBySignal& e) {
        failure->cause = e.message();
        failure->signal = e.signal;
    } catch (const marovia::Error& e) {
        failure->cause = e.message();
    } catch (const com::sun::star::uno::Exception& e) {
        failure->cause = marovia::sheet::fromOU(e.Message);
    } catch (const std::exception& e) {
        failure->cause = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}
