#include "platform/sys/SafeSave.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace marovia::sys {
namespace {

// Codes of our own beside errno's, for what the system does not report.
constexpr int kIncomplete = -1;  // the disk holds fewer bytes than were written
constexpr int kEmpty = -2;       // another program's file arrived empty

// Small writes (a court file's fields) are gathered into one system call.
constexpr qsizetype kBufferSize = 64 * 1024;

const ForcedWriteFault* forcedFault = nullptr;

QString reasonOf(int code, const QString& fallback) {
    switch (code) {
        case kIncomplete:
            return QStringLiteral("o disco não recebeu o arquivo inteiro");
        case kEmpty:
            return QStringLiteral("o arquivo gravado ficou vazio");
        default:
            return fileErrorReason(code, fallback);
    }
}

qint64 sizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// write(2), or what the test seam makes of it.
ssize_t systemWrite(int fd, const char* data, size_t size) {
    const ForcedWriteFault* fault = forcedFault;
    if (!fault || fault->kind() == ForcedWriteFault::Kind::FailedSync) return ::write(fd, data, size);
    const qint64 left = std::max<qint64>(0, fault->room() - sizeOf(fd));
    if (qint64(size) <= left) return ::write(fd, data, size);
    if (left == 0 && fault->kind() == ForcedWriteFault::Kind::ShortWrite) {
        errno = fault->error();
        return -1;
    }
    const ssize_t stored = left > 0 ? ::write(fd, data, size_t(left)) : 0;
    if (stored < 0) return stored;
    return fault->kind() == ForcedWriteFault::Kind::ShortWrite ? stored : ssize_t(size);
}

// fsync(2), or what the test seam makes of it. A file system that cannot
// sync (EINVAL) still has the size check after it.
int systemSync(int fd) {
    if (forcedFault && forcedFault->kind() == ForcedWriteFault::Kind::FailedSync) return forcedFault->error();
    if (::fsync(fd) == 0 || errno == EINVAL) return 0;
    return errno;
}

// Every byte, across short writes; the error code of the failure, or 0.
int writeAll(int fd, const char* data, qint64 size, qint64& written) {
    while (size > 0) {
        const ssize_t n = systemWrite(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno ? errno : EIO;
        }
        if (n == 0) return ENOSPC;
        data += n;
        size -= n;
        written += n;
    }
    return 0;
}

// The new file takes the earlier one's owner (only root may give a file
// away) and group (when the user belongs to it), then its mode: a change of
// owner clears the set-id bits.
void keepOwnershipAndMode(int fd, const struct stat& existing) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)) {
        const bool kept = ::fchown(fd, existing.st_uid, existing.st_gid) == 0 ||
                          ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
        (void)kept;  // a group the user is not in: the file gets the user's
    }
    (void)::fchmod(fd, existing.st_mode & 07777);
}

// The rename that makes a new file the target, with the target's owner,
// group and permissions, and the folder's entry forced to the disk as well.
// The rename asks only the folder: a target the user may not write is
// refused here when the writer asks so, before anything replaces it.
int replaceTarget(int fd, const QByteArray& temporary, const QByteArray& target, Unwritable unwritable) {
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0) {
        if (unwritable == Unwritable::Refuse && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 &&
            errno != ENOENT) {
            const int code = errno;
            ::close(fd);
            return code;
        }
        keepOwnershipAndMode(fd, existing);
    }
    if (::close(fd) != 0 && errno != EINTR) return errno;
    if (::rename(temporary.constData(), target.constData()) != 0) return errno;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return 0;
}

// The name the bytes finally take: a link's target is replaced, not the link.
QString realTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && !info.symLinkTarget().isEmpty()) return info.symLinkTarget();
    return info.absoluteFilePath();
}

}  // namespace

const QString SafeSave::defaultPattern = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2");

QString fileErrorReason(int code, const QString& fallback) {
    switch (code) {
        case ENOSPC:
            return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
        case EDQUOT:
            return QStringLiteral("a cota de disco do usuário foi excedida");
#endif
        case EACCES:
        case EPERM:
            return QStringLiteral("permissão negada");
        case EROFS:
            return QStringLiteral("o disco ou a pasta só permite leitura");
        case ENOENT:
            return QStringLiteral("a pasta não existe");
        case ENOTDIR:
            return QStringLiteral("uma parte do caminho não é uma pasta");
        case EISDIR:
            return QStringLiteral("o nome é de uma pasta");
        case EIO:
            return QStringLiteral("erro de leitura ou gravação no dispositivo");
        case EFBIG:
            return QStringLiteral("o arquivo é grande demais");
        case ENAMETOOLONG:
            return QStringLiteral("o nome do arquivo é longo demais");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("arquivos abertos demais");
        default:
            return fallback.isEmpty() ? QStringLiteral("erro desconhecido") : fallback;
    }
}

// What a device writer (QPdfWriter) writes goes through the same buffer;
// its first failure is kept for commit().
class Sink : public QIODevice {
public:
    explicit Sink(SafeSave::State& state) : state_(state) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    SafeSave::State& state_;
};

struct SafeSave::State {
    int fd = -1;
    QByteArray temporary;
    QByteArray target;
    QByteArray buffer;
    Unwritable unwritable = Unwritable::Replace;
    qint64 written = 0;  // bytes the system accepted
    int error = 0;       // the first failure, kept until commit()
    std::unique_ptr<Sink> sink;

    bool append(const char* data, qint64 size) {
        if (error) return false;
        if (buffer.size() + size > kBufferSize && !flush()) return false;
        if (size >= kBufferSize) {
            error = writeAll(fd, data, size, written);
            return error == 0;
        }
        buffer.append(data, size);
        return true;
    }
    bool flush() {
        if (error) return false;
        error = writeAll(fd, buffer.constData(), buffer.size(), written);
        buffer.clear();
        return error == 0;
    }
    void discard() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!temporary.isEmpty()) ::unlink(temporary.constData());
        temporary.clear();
    }
};

qint64 Sink::writeData(const char* data, qint64 size) {
    return state_.append(data, size) ? size : -1;
}

SafeSave::SafeSave(const QString& path, const QString& pattern, Unwritable unwritable)
    : path_(path), pattern_(pattern), state_(std::make_unique<State>()) {
    const QString target = realTarget(path);
    if (QFileInfo(target).isDir()) fail(EISDIR);
    state_->target = QFile::encodeName(target);
    state_->unwritable = unwritable;
    const QString folder = QFileInfo(target).absolutePath();
    // A new name in the target's folder, so that the rename stays on one
    // disk; hidden, and never an existing file.
    for (int attempt = 0; attempt < 16 && state_->fd < 0; ++attempt) {
        const QString name =
            QStringLiteral("/.~%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QByteArray temporary = QFile::encodeName(folder + name);
        state_->fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (state_->fd >= 0)
            state_->temporary = temporary;
        else if (errno != EEXIST)
            fail(errno);
    }
    if (state_->fd < 0) fail(EEXIST);
    state_->buffer.reserve(kBufferSize);
    state_->sink = std::make_unique<Sink>(*state_);
}

SafeSave::~SafeSave() {
    state_->discard();
}

void SafeSave::write(const QByteArray& bytes) {
    if (state_->fd < 0) fail(EBADF);
    if (!state_->append(bytes.constData(), bytes.size())) fail(state_->error);
}

QIODevice& SafeSave::device() {
    return *state_->sink;
}

void SafeSave::commit() {
    State& s = *state_;
    if (s.fd < 0) fail(EBADF);
    if (!s.flush()) fail(s.error);
    if (const int code = systemSync(s.fd)) fail(code);
    // A file system may take a write and lose it: what the disk holds must
    // be what was written.
    if (sizeOf(s.fd) != s.written) fail(kIncomplete);
    const int fd = s.fd;
    s.fd = -1;
    if (const int code = replaceTarget(fd, s.temporary, s.target, s.unwritable)) fail(code);
    s.temporary.clear();
}

void SafeSave::fail(int code) {
    state_->discard();
    throw Error(pattern_.arg(QDir::toNativeSeparators(path_), reasonOf(code, {})));
}

void saveFile(const QString& path, const QByteArray& bytes, const QString& pattern, Unwritable unwritable) {
    SafeSave file(path, pattern, unwritable);
    file.write(bytes);
    file.commit();
}

void copyFile(const QString& from, const QString& to, const QString& pattern) {
    QFile source(from);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(from), fileErrorReason(errno, source.errorString())));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(from), source.errorString()));
    saveFile(to, bytes, pattern);
}

void placeFile(const QString& written, const QString& target, const QString& pattern) {
    const QByteArray temporary = QFile::encodeName(written);
    const auto fail = [&](int code) {
        ::unlink(temporary.constData());
        throw Error(pattern.arg(QDir::toNativeSeparators(target), reasonOf(code, {})));
    };
    const QString real = realTarget(target);
    if (QFileInfo(real).isDir()) fail(EISDIR);
    const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    int code = systemSync(fd);
    if (!code && sizeOf(fd) <= 0) code = kEmpty;
    if (code) {
        ::close(fd);
        fail(code);
    }
    if ((code = replaceTarget(fd, temporary, QFile::encodeName(real), Unwritable::Replace))) fail(code);
}

ForcedWriteFault::ForcedWriteFault(Kind kind, qint64 room, int error) : kind_(kind), room_(room), error_(error) {
    forcedFault = this;
}

ForcedWriteFault::~ForcedWriteFault() {
    if (forcedFault == this) forcedFault = nullptr;
}

}  // namespace marovia::sys
