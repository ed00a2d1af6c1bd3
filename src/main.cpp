#include "app/BaseDados.h"
#include "app/Startup.h"
#include "licon/uDm_Licon.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVOLM.h"

#include <QApplication>
#include <QTimer>

namespace {

// The pieces of the folders above the shell that start-up creates.
void installStartupHooks() {
    Tdm::setRulesEngineFactory([](Tdm& d, const QString& est, const QString& mexer) -> std::shared_ptr<void> {
        auto engine = std::make_shared<TPCASP>(est, mexer, std::make_shared<TPCASPDataVOLM>(d.ConexaoPCASP, d.Conexao));
        engine->GetUFPlano();  // asked at every start; the answer is not used
        return engine;
    });
    marovia::app::Startup::setLiconModuleFactory([](QObject* owner) -> QObject* {
        dmLicon = new TdmLicon(owner);
        return dmLicon;
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installStartupHooks();
    marovia::app::Startup startup;
    const int refused = startup.start(QApplication::arguments());
    if (refused >= 0) return refused;
    // For the tests that start the program itself: end once the window is up.
    if (qEnvironmentVariable("MAROVIA_EXIT_AFTER_SHOW") == QLatin1String("1"))
        QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    return app.exec();
}
