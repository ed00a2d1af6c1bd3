// An idle program costs nothing: once the main window and the export form
// are up and nothing happens, no stream of events keeps reaching them.

#include "DemoInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/Commands.h"
#include "app/PrincipalPE.h"
#include "app/Startup.h"
#include "sagres/UGeraArquivoTXT.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaEnum>

namespace {

inline ::testing::Environment* const idleEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

// Counts the events that reach the widgets of the application, by kind.
class EventCounter : public QObject {
public:
    QMap<int, int> byType;
    int total = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType()) {
            ++byType[event->type()];
            ++total;
        }
        return false;
    }
};

void runEventsFor(int ms) {
    for (QDeadlineTimer limit(ms); !limit.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(IdleWindow, TheExportFormReceivesNoStreamOfEvents) {
    DemoInstallation inst;
    marovia::test::MessageRecorder messages;
    RegistraComandosSagres();
    marovia::app::Startup startup;
    ASSERT_EQ(startup.start({QStringLiteral("marovia"), QStringLiteral("mp"), QStringLiteral("DEMO")}), -1);
    TFrmPrincipalPE2018* window = startup.mainWindow();
    window->openCommand(marovia::app::commands::GeraArquivoTXT);
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
    runEventsFor(500);  // the window settles: layouts, first paints

    EventCounter counter;
    qApp->installEventFilter(&counter);
    runEventsFor(700);
    qApp->removeEventFilter(&counter);
    QStringList seen;
    const QMetaEnum names = QMetaEnum::fromType<QEvent::Type>();
    for (auto it = counter.byType.cbegin(); it != counter.byType.cend(); ++it)
        seen << QStringLiteral("%1 x%2").arg(QString::fromLatin1(names.valueToKey(it.key()))).arg(it.value());
    EXPECT_LT(counter.total, 50) << seen.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
