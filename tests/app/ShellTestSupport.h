#pragma once

#include "AppInstallation.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "app/MaroviaApplication.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

inline ::testing::Environment* const shellAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<MaroviaApplication>);

// Runs the action once the window is on screen (dialogs shown by a
// background appear one timer tick after it).
inline void quandoVisivel(QWidget* janela, std::function<void()> acao) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, janela, acao] {
        if (!janela->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        acao();
    });
    timer->start();
}

// A working-year database of the schema scripts where the main data module
// looks for it (program folder with its VOLM.INI, ARQ<year>/VOLM<year>.FDB),
// and the main data module `dm` on it.
class ShellDatabase : public marovia::test::AppInstallation {
public:
    ShellDatabase() : AppInstallation(asAdministrator()) {
        // The data rows the tests read, in a connection of their own.
        connection_ = std::make_unique<marovia::db::Connection>(QStringLiteral("teste"));
        connection_->params() = params();
        connection_->open();
        connection_->executeScript(
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', 'MUNICIPIO', 'PB');"));
        dm = new Tdm;
    }
    ~ShellDatabase() {
        delete dm;
        dm = nullptr;
        connection_.reset();
    }

    marovia::db::Connection& connection() { return *connection_; }

private:
    // These tests log in as the database administrator.
    static Layout asAdministrator() {
        qputenv("MAROVIA_DB_USER", "SYSDBA");
        qputenv("MAROVIA_DB_PASSWORD", "masterkey");
        return {};
    }

    std::unique_ptr<marovia::db::Connection> connection_;
};
