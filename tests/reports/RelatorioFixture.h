#pragma once

// The report modules' tests run against a small installation in a temporary
// folder:
//   bin/VOLM.INI                 the program's folder (PastaExe)
//   dados/ARQ2021/VOLM2021.FDB    the working-year database, made from the
//                                 project's schema scripts
//   dados/RTM/                    the report-layout folder
//   dados/ARQ2020/VOLM2020.FDB    the previous year's, when a test makes it
// with the main data module `dm` connected to it, and the preview replaced
// by a hook that keeps the pages each print produced.

#include "AppInstallation.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "platform/db/Connection.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    // The previous year's database where the program looks for it: a copy of
    // the working year's with the statements given run on it. Its path.
    QString anoAnterior(const QStringList& comandos) const {
        const QString anterior = data() + QStringLiteral("ARQ2020/VOLM2020.FDB");
        EXPECT_TRUE(QDir().mkpath(QFileInfo(anterior).absolutePath()));
        QFile::remove(anterior);
        EXPECT_TRUE(QFile::copy(workingYear(), anterior));
        marovia::db::Connection c(QStringLiteral("Anterior"));
        c.params() = params(anterior);
        c.open();
        for (const QString& comando : comandos) c.execute(comando);
        c.close();
        return anterior;
    }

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

// Whether the lines that show none of the fields asked for are kept.
enum class LinhasVazias { Mantidas, Omitidas };

// The detail lines of a document as the given fields' texts joined by "|"
// (a field not on a line as an empty text).
inline QStringList linhasComCampos(const marovia::report::Document& doc, const QStringList& campos,
                                   LinhasVazias vazias = LinhasVazias::Omitidas) {
    QStringList r;
    for (const auto& l : linhasDetalhe(doc, campos)) {
        QStringList partes;
        for (const QString& c : campos) {
            const auto it = l.find(c);
            partes << (it == l.end() ? QString() : it->second);
        }
        if (vazias == LinhasVazias::Mantidas || !partes.join(QString()).isEmpty()) r << partes.join(u'|');
    }
    return r;
}
