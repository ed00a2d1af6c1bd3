// The end the system asks for (SIGTERM at logout or shutdown) while the
// user-interface thread waits on the database: the wait is cut short within
// moments and the event loop then ends the program as closing its window
// does. Alone in its executable: the request stays for the process.

#include "QtTestApplication.h"
#include "TestDatabase.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/sys/System.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <thread>

#include <unistd.h>

using namespace marovia;

namespace {

inline ::testing::Environment* const appEnvironment =
    ::testing::AddGlobalTestEnvironment(new test::QtApplicationEnvironment<QCoreApplication>);

TEST(EndRequest, ASignalCutsShortAStatementWaitingOnALockAndEndsTheLoop) {
    // As the program sets itself up, before its first attach.
    sys::endOnTerminationSignals();
    db::leaveTerminationSignalsTo(&sys::requestEnd);
    sys::whenEndIsNotSeen(&db::cancelRunningStatements);

    test::TestDatabase database(test::TestDatabase::Kind::Empty);
    database.connection().execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    database.connection().execute(QStringLiteral("INSERT INTO T VALUES (1, 1)"));
    // Another user holds the row; our update waits on its lock.
    auto holder = database.newConnection(QStringLiteral("Outro"));
    holder->startTransaction();
    holder->execute(QStringLiteral("UPDATE T SET V = 2 WHERE ID = 1"));
    auto waiter = database.newConnection(QStringLiteral("Conexao"));
    waiter->open();

    std::atomic<bool> returned{false};
    std::thread system([&] {
        usleep(300 * 1000);
        ::kill(getpid(), SIGTERM);
        // Without the cut the wait would last as long as the other user's
        // transaction: end it, so that the test fails instead of hanging.
        for (int i = 0; i < 200 && !returned.load(); ++i) usleep(100 * 1000);
        if (!returned.load()) holder->rollback();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(waiter->execute(QStringLiteral("UPDATE T SET V = 3 WHERE ID = 1")), Error);
    const qint64 waited = clock.elapsed();
    returned = true;
    system.join();
    EXPECT_LT(waited, 5000) << "the update waited for the other user's lock after the signal";
    EXPECT_TRUE(sys::endRequested());
    EXPECT_THROW(sys::stopIfEndRequested(), Abort);

    // The loop takes the request up as it would with the main window open.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    if (holder->inTransaction()) holder->rollback();
    waiter->close();
    // Nothing of the cancelled update stayed.
    auto again = database.newConnection();
    again->open();
    EXPECT_EQ(again->execute(QStringLiteral("UPDATE T SET V = V WHERE ID = 1 AND V = 1")), 1);
}

}  // namespace
