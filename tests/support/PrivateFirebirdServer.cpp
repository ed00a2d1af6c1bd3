#include "PrivateFirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace marovia::test {
namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");

// The installed server's own folder (messages, character sets, plugins).
QString installedRoot() {
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& entry : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString root = lib.filePath(entry + QStringLiteral("/firebird/3.0"));
        if (QFileInfo::exists(root + QStringLiteral("/firebird.msg"))) return root;
    }
    return {};
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port of the loopback nobody listens on now.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool listens(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    const sockaddr_in address = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

bool writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

}  // namespace

PrivateFirebirdServer::PrivateFirebirdServer() {
    const QString installed = installedRoot();
    if (!QFileInfo(kServer).isExecutable() || installed.isEmpty()) {
        failure_ = QStringLiteral("no Firebird server installed (%1)").arg(kServer);
        return;
    }
    port_ = freePort();
    const QString root = root_.path() + u'/';
    // The installed folder, but for the configuration.
    for (const QString& entry : QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry == QStringLiteral("firebird.conf") || entry == QStringLiteral("databases.conf")) continue;
        QFile::link(installed + u'/' + entry, root + entry);
    }
    const QByteArray conf = QStringLiteral(
                                "RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                "SecurityDatabase = %2nenhuma.fdb\n")
                                .arg(port_)
                                .arg(root)
                                .toUtf8();
    if (port_ == 0 || !QDir().mkpath(root + QStringLiteral("lock")) ||
        !writeText(root + QStringLiteral("firebird.conf"), conf) ||
        !writeText(root + QStringLiteral("databases.conf"), {})) {
        failure_ = QStringLiteral("could not prepare the server's folder %1").arg(root);
        return;
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("lock"));
    process_.setProcessEnvironment(env);
    process_.setProgram(kServer);
    process_.setWorkingDirectory(root);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start();
    if (!process_.waitForStarted(10000)) {
        failure_ = QStringLiteral("%1 did not start: %2").arg(kServer, process_.errorString());
        return;
    }
    const QDeadlineTimer limit(20000);
    while (!listens(port_)) {
        if (process_.state() != QProcess::Running || limit.hasExpired()) {
            failure_ = QStringLiteral("%1 does not listen on 127.0.0.1:%2: %3")
                           .arg(kServer)
                           .arg(port_)
                           .arg(QString::fromLocal8Bit(process_.readAll()));
            return;
        }
        QThread::msleep(50);
    }
}

PrivateFirebirdServer::~PrivateFirebirdServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString PrivateFirebirdServer::host() const {
    return QStringLiteral("127.0.0.1/%1").arg(port_);
}

}  // namespace marovia::test
