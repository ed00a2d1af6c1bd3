#pragma once

// Another process that holds a database attached while this object lives
// (tests/support/holder): the database is then "in use by another program"
// for every attach this process makes through its own engine.

#include "platform/db/Connection.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace marovia::test {

class DatabaseHolder {
public:
    explicit DatabaseHolder(const db::ConnectionParams& params) {
        process_.setProgram(QStringLiteral(MAROVIA_TEST_HOLDER));
        process_.setArguments({params.database, params.user, params.password});
        process_.start();
        ready_ = process_.waitForStarted(10000) && process_.waitForReadyRead(30000) &&
                 process_.readAllStandardOutput().startsWith("ready");
        if (!ready_) ADD_FAILURE() << "holder did not attach: " << process_.readAllStandardError().toStdString();
    }
    ~DatabaseHolder() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;

    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

}  // namespace marovia::test
