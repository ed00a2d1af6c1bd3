#pragma once

// The report modules' tests run against a small installation in a temporary
// folder:
//   bin/VOLM.INI                 the program's folder (PastaExe)
//   dados/ARQ2021/VOLM2021.FDB    the working-year database, made from the
//                                 project's schema scripts
//   dados/RTM/                    the report-layout folder
// with the main data module `dm` connected to it, and the preview replaced
// by a hook that keeps the pages each print produced.

#include "TestDatabase.h"
#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class RelatorioEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "reports_test";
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

inline ::testing::Environment* const relatorioEnvironment =
    ::testing::AddGlobalTestEnvironment(new RelatorioEnvironment);

class RelatorioInstallation {
public:
    explicit RelatorioInstallation(const QStringList& dados = {}) {
        savedPastaExe_ = PastaExe;
        QDir(root()).mkpath(QStringLiteral("bin"));
        QDir(root()).mkpath(QStringLiteral("dados/ARQ2021"));
        QDir(root()).mkpath(QStringLiteral("dados/RTM"));
        PastaExe = bin();
        marovia::ini::IniFile ini(bin() + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2021"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root() + QStringLiteral("dados/"));
        marovia::db::createFromScripts(params(), {marovia::test::sourceDir() + QStringLiteral("/db/accounting")});
        QStringList linhas{
            QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST, CID, CONN, CON, PREN, PRE, TESN, TES) "
                           "VALUES (1, '2021', 'MUNICÍPIO DE TESTE', 'PB', 'CIDADE DE TESTE', 'ANA CONTADORA', "
                           "'Contadora', 'JOSÉ PREFEITO', 'Prefeito', 'RUI TESOUREIRO', 'Tesoureiro')")};
        execute(linhas + dados);
        dm = new Tdm();
        marovia::report::Report::setPreviewHook([this](const marovia::report::Document& d) { previews.push_back(d); });
    }
    ~RelatorioInstallation() {
        marovia::report::Report::resetPreviewHook();
        delete dm;
        dm = nullptr;
        PastaExe = savedPastaExe_;
    }

    QString root() const { return dir_.path() + u'/'; }
    QString bin() const { return root() + QStringLiteral("bin/"); }
    QString pastaLayouts() const { return root() + QStringLiteral("dados/RTM/"); }

    marovia::db::ConnectionParams params() const {
        marovia::db::ConnectionParams p;
        p.database = root() + QStringLiteral("dados/ARQ2021/VOLM2021.FDB");
        const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
        p.user = login.user;
        p.password = login.password;
        return p;
    }

    void execute(const QStringList& statements) const {
        marovia::db::Connection c(QStringLiteral("Fixture"));
        c.params() = params();
        c.open();
        for (const QString& sql : statements) c.execute(sql);
        c.close();
    }

    // The documents the previews showed, in order.
    std::vector<marovia::report::Document> previews;

private:
    QTemporaryDir dir_;
    QString savedPastaExe_;
};

// The detail rows of a document: for each printed line of the detail band,
// the texts of the named fields placed on it, top to bottom over the pages.
inline std::vector<std::map<QString, QString>> linhasDetalhe(const marovia::report::Document& doc,
                                                             const QStringList& campos) {
    std::vector<std::map<QString, QString>> linhas;
    for (const marovia::report::Page& page : doc.pages) {
        std::map<double, std::map<QString, QString>> porAltura;
        for (const marovia::report::PageItem& item : page.items)
            if (campos.contains(item.name)) porAltura[item.rect.top()][item.name] = item.text;
        for (auto& [y, linha] : porAltura) linhas.push_back(linha);
    }
    return linhas;
}
