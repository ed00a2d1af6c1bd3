#include "TestDatabase.h"

#include "platform/db/SchemaBuilder.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace marovia::test {

QString sourceDir() {
    const QByteArray env = qgetenv("MAROVIA_SOURCE_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // Running a test binary by hand from build/: the source tree is its parent.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
}

QString fixturePath(const QString& name) {
    return QDir(sourceDir()).absoluteFilePath(QStringLiteral("tests/fixtures/") + name);
}

TestDatabase::TestDatabase(Kind kind, const QString& fileName) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    path_ = dir_.filePath(fileName.isEmpty() ? QStringLiteral("TEST.FDB") : fileName);
    const QString dbDir = QDir(sourceDir()).absoluteFilePath(QStringLiteral("db"));
    switch (kind) {
        case Kind::Accounting:
            db::createFromScripts(params(), {dbDir + QStringLiteral("/accounting")});
            break;
        case Kind::Rules:
            db::createFromScripts(params(), {dbDir + QStringLiteral("/rules")});
            break;
        case Kind::Empty:
            db::createFromScripts(params(), {});
            break;
    }
}

TestDatabase::~TestDatabase() {
    connection_.reset();
}

db::ConnectionParams TestDatabase::params() const {
    db::ConnectionParams p;
    p.database = path_;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

db::Connection& TestDatabase::connection() {
    if (!connection_) {
        connection_ = newConnection(QStringLiteral("Conexao"));
        connection_->open();
    }
    return *connection_;
}

std::unique_ptr<db::Connection> TestDatabase::newConnection(const QString& name) const {
    auto c = std::make_unique<db::Connection>(name);
    c->params() = params();
    return c;
}

}  // namespace marovia::test
