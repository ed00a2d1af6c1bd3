#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <memory>

class QIODevice;

namespace marovia::sys {

// What a write does with an earlier file the user may not write (set
// read-only, or another user's in a folder the user may write in). The
// rename asks only the folder's permission, so such a file is replaced all
// the same unless the writer refuses it: settings files do; other files
// (an export or a report over an earlier run's files in a shared folder)
// are replaced as the folder allows.
enum class Unwritable {
    Replace,  // the earlier file is replaced whenever the folder allows
    Refuse,   // the write fails with "permissão negada" and the file stays
};

// The one routine that writes a file for the user. The bytes go to a new
// file beside the target; commit() writes what is still buffered, forces
// it to the disk (fsync), checks that the disk holds as many bytes as were
// written, and only then gives the file its name. A full disk, a read-only
// folder or a refused permission therefore never leaves a short file under
// the name: the earlier file stays as it was and the failure is an Error.
// Without commit() the new file is removed. A file that replaces another
// takes its mode and group (the group when the user belongs to it; its
// owner too when the program runs as root).
//
// Failures throw marovia::Error with `pattern` filled with the file's native
// path (%1) and the reason in Portuguese (%2).
class SafeSave {
public:
    static const QString defaultPattern;  // "Não foi possível gravar o arquivo \"%1\": %2"

    explicit SafeSave(const QString& path, const QString& pattern = defaultPattern,
                      Unwritable unwritable = Unwritable::Replace);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    void write(const QByteArray& bytes);
    // For writers that take a device (a PDF writer); what they fail to write
    // is found by commit().
    QIODevice& device();
    void commit();

    const QString& path() const { return path_; }

    struct State;

private:
    [[noreturn]] void fail(int code);

    QString path_;
    QString pattern_;
    std::unique_ptr<State> state_;
};

// Writes `bytes` as the whole content of `path` through SafeSave.
void saveFile(const QString& path, const QByteArray& bytes, const QString& pattern = SafeSave::defaultPattern,
              Unwritable unwritable = Unwritable::Replace);

// Copies `from` onto `to` through SafeSave: `to` is replaced only by a whole
// copy. A source that cannot be read is an Error naming it.
void copyFile(const QString& from, const QString& to, const QString& pattern = SafeSave::defaultPattern);

// Gives `written`, a file another program wrote beside `target` (the office
// saving a workbook), the name `target` the same way commit() does: forced
// to the disk, checked not to be empty, then renamed. On failure `written`
// is removed and `target` stays as it was.
void placeFile(const QString& written, const QString& target, const QString& pattern = SafeSave::defaultPattern);

// The reason of a failed file operation (an errno value) in Portuguese;
// `fallback` when the code is 0 or not one of the usual ones.
QString fileErrorReason(int code, const QString& fallback);

// A test seam, needing no root and no small disk: while one exists, every
// file the routine writes in this process meets the fault from its `room`th
// byte on.
//   ShortWrite  the write that crosses `room` stores what fits and says so;
//               the next one fails with `error` (a disk that fills up).
//   LostWrite   the crossing write claims every byte but stores only what
//               fits (a file system that reports late); the size check must
//               catch it.
//   FailedSync  every byte is written; forcing them to the disk fails with
//               `error` (a network or thin-provisioned disk).
class ForcedWriteFault {
public:
    enum class Kind { ShortWrite, LostWrite, FailedSync };
    explicit ForcedWriteFault(Kind kind, qint64 room = 0, int error = ENOSPC);
    ~ForcedWriteFault();
    ForcedWriteFault(const ForcedWriteFault&) = delete;
    ForcedWriteFault& operator=(const ForcedWriteFault&) = delete;

    Kind kind() const { return kind_; }
    qint64 room() const { return room_; }
    int error() const { return error_; }

private:
    Kind kind_;
    qint64 room_;
    int error_;
};

}  // namespace marovia::sys
