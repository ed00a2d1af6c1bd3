#pragma once

// A small installation of the product family in a temporary folder, laid out
// the way the settings file describes it, with real Firebird databases made
// from the project's schema scripts:
//   bin/VOLM.INI                               (the program's folder: PastaExe)
//   VOLM_8/CIDADES/TESTE/ARQ2026/VOLM2026.FDB  working year
//   VOLM_8/TABDEF/TCE_PCASP.FDB                rules database

#include "AppInstallation.h"
#include "QtTestApplication.h"
#include "app/MaroviaApplication.h"

inline ::testing::Environment* const appEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<MaroviaApplication>);

class Installation : public marovia::test::AppInstallation {
public:
    // With demo, the databases also get the demo rows of the run command.
    explicit Installation(bool withDatabases = true, bool demo = false)
        : AppInstallation(layout(withDatabases, demo)) {}

    // A client, its entity and a script number that passes the gate.
    void seedClient() const {
        execute({QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
                 QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)"),
                 QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', "
                                "'MUNICÍPIO DE TESTE', 'PB')")});
    }

private:
    static Layout layout(bool withDatabases, bool demo) {
        Layout l;
        l.dataFolder = QStringLiteral("VOLM_8/CIDADES/TESTE/");
        l.tabdefFolder = QStringLiteral("VOLM_8/TABDEF/");
        l.withDatabases = withDatabases;
        if (demo) {
            const QString db = marovia::test::sourceDir() + QStringLiteral("/db/demo/");
            l.extraAccountingScripts = {db + QStringLiteral("accounting")};
            l.extraRulesScripts = {db + QStringLiteral("rules")};
        }
        return l;
    }
};
