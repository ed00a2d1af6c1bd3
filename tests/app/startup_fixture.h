#pragma once

// A small installation of the product family in a temporary folder, laid out
// the way the settings file describes it, with real Firebird databases made
// from the project's schema scripts:
//   bin/VOLM.INI                               (the program's folder: PastaExe)
//   VOLM_8/CIDADES/TESTE/ARQ2026/VOLM2026.FDB  working year
//   VOLM_8/TABDEF/TCE_PCASP.FDB                rules database

#include "TestDatabase.h"
#include "app/AppSettings.h"
#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

class AppEnvironment : public ::testing::Environment {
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

inline ::testing::Environment* const appEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class Installation {
public:
    // With demo, the databases also get the demo rows of the run command.
    explicit Installation(bool withDatabases = true, bool demo = false) {
        savedPastaExe_ = PastaExe;
        QDir(root()).mkpath(QStringLiteral("bin"));
        PastaExe = bin();
        writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2026"));
        writeIni(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), data());
        if (!withDatabases) return;
        QDir().mkpath(data() + QStringLiteral("ARQ2026"));
        QDir().mkpath(tabdef());
        const QString db = marovia::test::sourceDir() + QStringLiteral("/db/");
        QStringList accounting{db + QStringLiteral("accounting")};
        QStringList rulesScripts{db + QStringLiteral("rules")};
        if (demo) {
            accounting << db + QStringLiteral("demo/accounting");
            rulesScripts << db + QStringLiteral("demo/rules");
        }
        marovia::db::createFromScripts(params(workingYear()), accounting);
        marovia::db::createFromScripts(params(rules()), rulesScripts);
    }
    ~Installation() { PastaExe = savedPastaExe_; }

    QString root() const { return dir_.path() + u'/'; }
    QString bin() const { return root() + QStringLiteral("bin/"); }
    QString data() const { return root() + QStringLiteral("VOLM_8/CIDADES/TESTE/"); }
    QString tabdef() const { return root() + QStringLiteral("VOLM_8/TABDEF/"); }
    QString workingYear() const { return data() + QStringLiteral("ARQ2026/VOLM2026.FDB"); }
    QString rules() const { return tabdef() + QStringLiteral("TCE_PCASP.FDB"); }

    void writeIni(const QString& section, const QString& key, const QString& value) const {
        marovia::ini::IniFile(bin() + QStringLiteral("VOLM.INI")).writeString(section, key, value);
    }

    // The databases belong to the program's user, as in an installation.
    static marovia::db::ConnectionParams params(const QString& path) {
        marovia::db::ConnectionParams p;
        p.database = path;
        const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
        p.user = login.user;
        p.password = login.password;
        return p;
    }

    // Runs statements on the working-year database from a session of its own.
    void execute(const QStringList& statements) const {
        marovia::db::Connection c(QStringLiteral("Fixture"));
        c.params() = params(workingYear());
        c.open();
        for (const QString& sql : statements) c.execute(sql);
        c.close();
    }

    // A client, its entity and a script number that passes the gate.
    void seedClient() const {
        execute({QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
                 QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)"),
                 QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', "
                                "'MUNICÍPIO DE TESTE', 'PB')")});
    }

private:
    QTemporaryDir dir_;
    QString savedPastaExe_;
};
