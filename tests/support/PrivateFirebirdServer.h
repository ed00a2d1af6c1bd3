#pragma once

// A Firebird server of the test's own, for answers the shared test server
// never gives: started under the C locale (a character type without UTF-8,
// as a service gets on a system without a locale) and without a security
// database. It cannot turn an accented folder name into a file name, and it
// fails every login by itself ("Error occurred during login"), whatever the
// user and password. It listens on a free port of the loopback, shares
// nothing with another server (its own configuration folder and lock folder)
// and is ended, by its process id, when the object goes; it also ends with
// the test process if that dies first.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace marovia::test {

class PrivateFirebirdServer {
public:
    PrivateFirebirdServer();
    ~PrivateFirebirdServer();
    PrivateFirebirdServer(const PrivateFirebirdServer&) = delete;
    PrivateFirebirdServer& operator=(const PrivateFirebirdServer&) = delete;

    // Empty once the server listens; otherwise why it does not.
    const QString& failure() const { return failure_; }
    // The server as the settings file's `Servidor` names it: "127.0.0.1/port".
    QString host() const;

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    QString failure_;
};

}  // namespace marovia::test
