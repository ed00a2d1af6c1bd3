#pragma once

// The report modules' tests run against a small installation in a temporary
// folder:
//   bin/VOLM.INI                 the program's folder (PastaExe)
//   dados/ARQ2021/VOLM2021.FDB    the working-year database, made from the
//                                 project's schema scripts
//   dados/RTM/                    the report-layout folder
// with the main data module `dm` connected to it, and the preview replaced
// by a hook that keeps the pages each print produced.

#include "AppInstallation.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <map>
#include <vector>

inline ::testing::Environment* const relatorioEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class RelatorioInstallation : public marovia::test::AppInstallation {
public:
    explicit RelatorioInstallation(const QStringList& dados = {}) : AppInstallation(layout()) {
        QDir(root()).mkpath(QStringLiteral("dados/RTM"));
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
    }

    QString pastaLayouts() const { return root() + QStringLiteral("dados/RTM/"); }

    // The documents the previews showed, in order.
    std::vector<marovia::report::Document> previews;

private:
    static Layout layout() {
        Layout l;
        l.year = QStringLiteral("2021");
        return l;
    }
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
