#pragma once

// The export's tests run against a small installation in a temporary folder:
//   bin/VOLM.INI                    the program's folder (PastaExe)
//   dados/ARQ2021/VOLM2021.FDB       the working-year database, made from the
//                                    project's schema scripts
// and the main data module `dm` connected to it, as start-up leaves it.

#include "TestDatabase.h"
#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class ExportEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "sagres_test";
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

inline ::testing::Environment* const exportEnvironment =
    ::testing::AddGlobalTestEnvironment(new ExportEnvironment);

class ExportInstallation {
public:
    ExportInstallation() {
        savedPastaExe_ = PastaExe;
        QDir(root()).mkpath(QStringLiteral("bin"));
        QDir(root()).mkpath(QStringLiteral("dados/ARQ2021"));
        PastaExe = bin();
        marovia::ini::IniFile ini(bin() + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2021"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root() + QStringLiteral("dados/"));
        marovia::db::createFromScripts(params(),
                                       {marovia::test::sourceDir() + QStringLiteral("/db/accounting")});
        execute({QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
                 QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, ENDERE, CGC, EST) VALUES (1, '2021', "
                                "'MUNICÍPIO DE TESTE', 'RUA A, 1', '01.234.567/0001-89', 'PB')")});
        dm = new Tdm();
    }
    ~ExportInstallation() {
        delete dm;
        dm = nullptr;
        PastaExe = savedPastaExe_;
    }

    QString root() const { return dir_.path() + u'/'; }
    QString bin() const { return root() + QStringLiteral("bin/"); }
    QString database() const { return root() + QStringLiteral("dados/ARQ2021/VOLM2021.FDB"); }

    marovia::db::ConnectionParams params() const {
        marovia::db::ConnectionParams p;
        p.database = database();
        const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
        p.user = login.user;
        p.password = login.password;
        return p;
    }

    // Statements from a session of their own, each committed at once.
    void execute(const QStringList& statements) const {
        marovia::db::Connection c(QStringLiteral("Fixture"));
        c.params() = params();
        c.open();
        for (const QString& sql : statements) c.execute(sql);
        c.close();
    }

    QVariant value(const QString& sql) const {
        marovia::db::Connection c(QStringLiteral("Fixture"));
        c.params() = params();
        c.open();
        marovia::db::Query q(&c);
        q.setSql(sql);
        q.open();
        const QVariant v = q.eof() ? QVariant() : q.value(0);
        q.close();
        c.close();
        return v;
    }

private:
    QTemporaryDir dir_;
    QString savedPastaExe_;
};
