#pragma once

#include "TestDatabase.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/db/SchemaBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

// One QApplication for the whole run (offscreen under ctest).
class ShellAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "app_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

inline ::testing::Environment* const shellAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShellAppEnvironment);

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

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
class ShellDatabase {
public:
    ShellDatabase() {
        const QString base = QDir(dir_.path()).absoluteFilePath(QStringLiteral("dados")) + u'/';
        QDir().mkpath(base + QStringLiteral("ARQ2026"));
        params_.database = base + QStringLiteral("ARQ2026/VOLM2026.FDB");
        params_.user = QStringLiteral("SYSDBA");
        params_.password = QStringLiteral("masterkey");
        marovia::db::createFromScripts(params_, {QDir(marovia::test::sourceDir()).absoluteFilePath(QStringLiteral("db/accounting"))});

        PastaExe = QDir(dir_.path()).absolutePath() + u'/';
        QFile ini(PastaExe + QStringLiteral("VOLM.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[VOLM]\r\nAno=2026\r\nCaminho_Base_Dados=" + base.toLocal8Bit() + "\r\n");
        ini.close();
        qputenv("MAROVIA_DB_USER", "SYSDBA");
        qputenv("MAROVIA_DB_PASSWORD", "masterkey");

        // The data rows the tests read, in a connection of their own.
        connection_ = std::make_unique<marovia::db::Connection>(QStringLiteral("teste"));
        connection_->params() = params_;
        connection_->open();
        connection_->executeScript(QStringLiteral(
            "INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', 'MUNICIPIO', 'PB');"));
        dm = new Tdm;
    }
    ~ShellDatabase() {
        delete dm;
        dm = nullptr;
        connection_.reset();
    }

    marovia::db::Connection& connection() { return *connection_; }

private:
    QTemporaryDir dir_;
    marovia::db::ConnectionParams params_;
    std::unique_ptr<marovia::db::Connection> connection_;
};
