#pragma once

// The benches' view of the office processes they start and of a process's
// memory, read from /proc: the soffice.bin processes below this one, a
// process's peak resident size, and the reset of that peak between steps.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <unistd.h>

namespace benchsupport {

// A field of /proc/PID/status in KiB ("VmHWM", "VmRSS"), -1 when unknown.
inline long statusKiB(pid_t pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Lets the kernel forget a process's peak resident size.
inline void resetPeak(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The office processes (soffice.bin) started below this process.
inline QList<pid_t> officesBelow() {
    QHash<pid_t, pid_t> parent;
    QHash<pid_t, QByteArray> name;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < 0) continue;
        name[pid] = text.mid(open + 1, close - open - 1);
        parent[pid] = text.mid(close + 2).split(' ').value(1).toInt();
    }
    QList<pid_t> found;
    for (auto it = name.cbegin(); it != name.cend(); ++it) {
        if (it.value() != "soffice.bin") continue;
        for (pid_t p = parent.value(it.key()); p > 1; p = parent.value(p))
            if (p == getpid()) {
                found << it.key();
                break;
            }
    }
    return found;
}

// The office of an engine started after `before` was taken: the one that was
// not there then; -1 when none is found.
inline pid_t officeStartedSince(const QList<pid_t>& before) {
    for (pid_t pid : officesBelow())
        if (!before.contains(pid)) return pid;
    return -1;
}

}  // namespace benchsupport
