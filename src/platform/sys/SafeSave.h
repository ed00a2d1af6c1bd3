#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;

namespace marovia::sys {

// A file that takes its name only when every byte reached the disk. It is
// written under a temporary name beside its target; commit() flushes it and
// checks the device's error before and after giving it its name, because a
// full disk may only show when the last buffer is written. Without commit()
// the temporary file is removed and an earlier file of the name stays.
//
// Failures throw marovia::Error with `pattern` filled with the file's native
// path (%1) and the system's reason in Portuguese (%2).
class SafeSave {
public:
    static const QString defaultPattern;  // "Não foi possível gravar o arquivo \"%1\": %2"

    explicit SafeSave(const QString& path, const QString& pattern = defaultPattern);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    void write(const QByteArray& bytes);
    // For writers that take a device (a PDF writer); what they fail to write
    // is found by commit().
    QIODevice& device();
    void commit();

    const QString& path() const { return path_; }

private:
    [[noreturn]] void fail(int code);

    QString path_;
    QString pattern_;
    std::unique_ptr<QSaveFile> file_;
};

// Writes `bytes` as the whole content of `path` through SafeSave.
void saveFile(const QString& path, const QByteArray& bytes, const QString& pattern = SafeSave::defaultPattern);

// The reason of a failed file operation (an errno value) in Portuguese;
// `fallback` when the code is 0 or not one of the usual ones.
QString fileErrorReason(int code, const QString& fallback);

}  // namespace marovia::sys
