#pragma once

// The export's tests run against a small installation in a temporary folder:
//   bin/VOLM.INI                    the program's folder (PastaExe)
//   dados/ARQ2021/VOLM2021.FDB       the working-year database, made from the
//                                    project's schema scripts
// and the main data module `dm` connected to it, as start-up leaves it.

#include "AppInstallation.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "app/MaroviaApplication.h"

inline ::testing::Environment* const exportEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<MaroviaApplication>);

class ExportInstallation : public marovia::test::AppInstallation {
public:
    ExportInstallation() : AppInstallation(layout()) {
        execute({QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
                 QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, ENDERE, CGC, EST) VALUES (1, '2021', "
                                "'MUNICÍPIO DE TESTE', 'RUA A, 1', '01.234.567/0001-89', 'PB')")});
        dm = new Tdm();
    }
    ~ExportInstallation() {
        delete dm;
        dm = nullptr;
    }

    QString database() const { return workingYear(); }

private:
    static Layout layout() {
        Layout l;
        l.year = QStringLiteral("2021");
        return l;
    }
};
