#include "app/Startup.h"

#include "app/AppIcons.h"
#include "app/BaseDados.h"
#include "app/DMImg.h"
#include "app/PrincipalPE.h"
#include "app/uDm_Base.h"
#include "app/uDm_Log.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace marovia::app {
namespace {

ExceptionDisplay& displayStore() {
    static ExceptionDisplay display;
    return display;
}

Startup::ModuleFactory& liconFactory() {
    static Startup::ModuleFactory factory;
    return factory;
}

QString messageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
    return QString::fromLocal8Bit(e.what());
}

// A creation handler that raises is shown and start-up goes on.
template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (const ProgramEnd&) {
        throw;
    } catch (const std::exception& e) {
        showException(e);
    }
}

}  // namespace

void setExceptionDisplay(ExceptionDisplay display) {
    displayStore() = std::move(display);
}

void showException(const std::exception& e) {
    if (dynamic_cast<const Abort*>(&e)) return;
    if (displayStore()) {
        displayStore()(e);
        return;
    }
    ui::messageBox(messageOf(e), QCoreApplication::applicationName(), ui::MB_ICONERROR);
}

void Startup::setLiconModuleFactory(ModuleFactory factory) {
    liconFactory() = std::move(factory);
}

Startup::Startup(QObject* parent) : QObject(parent) {}

Startup::~Startup() {
    release();
}

void Startup::release() {
    delete window_.data();
    // The data modules go in reverse order of creation.
    while (!created_.isEmpty()) delete created_.takeLast().data();
}

int Startup::start(const QStringList& arguments) {
    try {
        return steps(arguments);
    } catch (const ProgramEnd& end) {
        release();
        return end.exitCode();
    } catch (const std::exception& e) {
        // An error outside the handlers ends the start: nothing half-started stays.
        int code = 1;
        try {
            showException(e);
        } catch (const ProgramEnd& end) {
            code = end.exitCode();
        }
        release();
        return code;
    }
}

int Startup::steps(const QStringList& arguments) {
    QCoreApplication::setApplicationName(QStringLiteral("MAROVIA"));
    // Every window of the program, its first message included, shows its icon.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setWindowIcon(programIcon());

    dm = new Tdm(nullptr, false);
    created_.append(dm);
    guarded([] { dm->DataModuleCreate(); });

    DMImg = new TDMImg;
    created_.append(DMImg);
    dmBase = new TdmBase;
    created_.append(dmBase);
    dmNewLog = new TdmNewLog;
    created_.append(dmNewLog);
    if (liconFactory()) guarded([this] { created_.append(liconFactory()(nullptr)); });

    if (!VerificaScriptBanco(true)) {
        dm->Conexao->close();
        release();
        return 1;
    }

    window_ = new TFrmPrincipalPE2018;
    bool launched = true;
    guarded([&] { launched = window_->FormCreate(arguments); });
    if (!launched) {
        release();
        return 1;
    }
    window_->showMaximized();
    return -1;
}

}  // namespace marovia::app
