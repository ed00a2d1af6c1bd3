#include "app/MaroviaApplication.h"
#include "app/QtTranslations.h"
#include "app/Startup.h"
#include "licon/UGeraArquivoExcelLiCon.h"
#include "licon/uDm_Licon.h"
#include "pcasp/InstalaMotorPCASP.h"
#include "platform/db/Connection.h"
#include "platform/sys/System.h"
#include "registers/ComandosRegistros.h"
#include "reports/uPE_ANEXOS.h"
#include "sagres/UGeraArquivoTXT.h"

#include <QTimer>

namespace {

// The pieces of the folders above the shell that start-up creates.
void installStartupHooks() {
    InstalaMotorPCASP();
    marovia::app::Startup::setLiconModuleFactory([](QObject* owner) -> QObject* {
        dmLicon = new TdmLicon(owner);
        return dmLicon;
    });
    RegistraComandosSagres();
    RegistraComandosRelatorios();
    RegistraComandosLicon();
    RegistraComandosRegistros();
}

}  // namespace

int main(int argc, char** argv) {
    // Exceptions from event handlers reach the program's handler, never Qt's frames.
    MaroviaApplication app(argc, argv);
    // Qt's own dialogs and buttons speak Portuguese, as the program does.
    installQtTranslations();
    installStartupHooks();
    marovia::sys::endOnTerminationSignals();
    marovia::db::leaveTerminationSignalsTo(&marovia::sys::requestEnd);
    marovia::app::Startup startup;
    const int refused = startup.start(MaroviaApplication::arguments());
    if (refused >= 0) return refused;
    if (marovia::sys::endRequested()) return 0;
    // For the tests that start the program itself: end once the window is up.
    if (qEnvironmentVariable("MAROVIA_EXIT_AFTER_SHOW") == QLatin1String("1"))
        QTimer::singleShot(0, &app, [] { MaroviaApplication::exit(0); });
    return app.exec();
}
