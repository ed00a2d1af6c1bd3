#include "TinyFileSystem.h"

#include <QFile>
#include <QProcess>
#include <QStorageInfo>

#include <unistd.h>

namespace marovia::test {
namespace {

bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

}  // namespace

TinyFileSystem::TinyFileSystem(int kilobytes) {
    if (::geteuid() != 0) {
        skipReason_ = QStringLiteral("mounting a small file system needs root (CI runs the tests as root)");
        return;
    }
    QString output;
    mounted_ = run(QStringLiteral("mount"),
                   {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), dir_.path()},
                   &output);
    if (!mounted_) skipReason_ = QStringLiteral("cannot mount a tmpfs here: ") + output;
}

TinyFileSystem::~TinyFileSystem() {
    if (mounted_) run(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
}

void TinyFileSystem::fill(qint64 spareBytes) {
    QFile filler(root() + QStringLiteral(".filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    const QByteArray block(512, 'x');
    for (;;) {
        QStorageInfo info(dir_.path());
        info.refresh();
        if (info.bytesAvailable() <= spareBytes) break;
        if (filler.write(block) != block.size()) break;
    }
}

void TinyFileSystem::unfill() {
    QFile::remove(root() + QStringLiteral(".filler"));
}

void TinyFileSystem::makeReadOnly() {
    run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), dir_.path()});
}

}  // namespace marovia::test
