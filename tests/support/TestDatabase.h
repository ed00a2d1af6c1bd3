#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace marovia::test {

// The source tree (for db/ scripts and tests/fixtures/).
QString sourceDir();
QString fixturePath(const QString& name);

// A fresh database in a temporary folder, made from the project's schema
// scripts with the embedded engine, removed with the object. Make one per
// test suite (SetUpTestSuite), not per test: creating one takes a moment.
class TestDatabase {
public:
    enum class Kind { Accounting, Rules, Empty };

    explicit TestDatabase(Kind kind = Kind::Accounting, const QString& fileName = {});
    ~TestDatabase();

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    db::ConnectionParams params() const;

    // An open connection on the database, owned by this object.
    db::Connection& connection();
    // Another connection, for tests that look from a second session.
    std::unique_ptr<db::Connection> newConnection(const QString& name = {}) const;

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace marovia::test
