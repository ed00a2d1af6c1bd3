#pragma once

// A real file system of a few kilobytes mounted for one test, to show what
// the program does when the disk is full or turns read-only. Mounting needs
// root (CI runs the tests as root); elsewhere the test is skipped with a
// message. The mount is undone and its folder removed on destruction.

#include <QString>
#include <QTemporaryDir>

namespace marovia::test {

class TinyFileSystem {
public:
    // Mounts a tmpfs of `kilobytes`; available() tells whether it worked and,
    // when not, skipReason() says why.
    explicit TinyFileSystem(int kilobytes = 64);
    ~TinyFileSystem();
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    bool available() const { return mounted_; }
    const QString& skipReason() const { return skipReason_; }
    // The mount point, with a final "/".
    QString root() const { return dir_.path() + u'/'; }

    // Takes every free block with a filler file, leaving `spareBytes` or less.
    void fill(qint64 spareBytes = 0);
    // Frees what fill() took.
    void unfill();
    // Remounts read-only, as a disk that turns unwritable.
    void makeReadOnly();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString skipReason_;
};

}  // namespace marovia::test

// Skips the running test when the file system could not be mounted.
#define MAROVIA_REQUIRE_TINY_FS(fs) \
    if (!(fs).available()) GTEST_SKIP() << (fs).skipReason().toStdString()
