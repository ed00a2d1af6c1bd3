#include "Program.h"

#include "app/MaroviaApplication.h"
#include "app/QtTranslations.h"
#include "app/Startup.h"
#include "licon/UGeraArquivoExcelLiCon.h"
#include "licon/uDm_Licon.h"
#include "pcasp/InstalaMotorPCASP.h"
#include "platform/db/Connection.h"
#include "platform/sys/CharacterType.h"
#include "platform/sys/System.h"
#include "registers/ComandosRegistros.h"
#include "reports/uPE_ANEXOS.h"
#include "sagres/UGeraArquivoTXT.h"

#include <QTimer>

namespace marovia {
namespace {

// The pieces of the folders above the shell that start-up creates.
void installStartupHooks() {
    InstalaMotorPCASP();
    app::Startup::setLiconModuleFactory([](QObject* owner) -> QObject* {
        dmLicon = new TdmLicon(owner);
        return dmLicon;
    });
    RegistraComandosSagres();
    RegistraComandosRelatorios();
    RegistraComandosLicon();
    RegistraComandosRegistros();
}

}  // namespace

int runProgram(int argc, char** argv, const std::function<void(TFrmPrincipalPE2018&)>& whenShown) {
    // Before any thread starts and before any program is started.
    sys::keepSecretsFromChildren();
    // File names in UTF-8 for the embedded engine and for every program we
    // start, whatever locale the session gave us.
    sys::useUtf8CharacterType();
    // Exceptions from event handlers reach the program's handler, never Qt's frames.
    MaroviaApplication application(argc, argv);
    // Qt's own dialogs and buttons speak Portuguese, as the program does.
    installQtTranslations();
    installStartupHooks();
    sys::endOnTerminationSignals();
    db::leaveTerminationSignalsTo(&sys::requestEnd);
    // A statement waiting on a lock would keep the program from ending.
    sys::whenEndIsNotSeen(&db::cancelRunningStatements);
    app::Startup startup;
    const int refused = startup.start(MaroviaApplication::arguments());
    if (refused >= 0) return refused;
    if (sys::endRequested()) return 0;
    if (whenShown && startup.mainWindow()) whenShown(*startup.mainWindow());
    // For the tests that start the program itself: end once the window is up.
    if (qEnvironmentVariable("MAROVIA_EXIT_AFTER_SHOW") == QLatin1String("1"))
        QTimer::singleShot(0, &application, [] { MaroviaApplication::exit(0); });
    return application.exec();
}

}  // namespace marovia
