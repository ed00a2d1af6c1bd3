#pragma once

// A small installation of the product family in a temporary folder, laid out
// the way "VOLM.INI" describes it, with real Firebird databases made from the
// project's schema scripts:
//   bin/VOLM.INI                          the program's folder (PastaExe)
//   <data>/ARQ<year>/VOLM<year>.FDB        working-year database
//   <data>/ARQ<year-1>/VOLM<year-1>.FDB    previous year's database, when asked for
//   <tabdef>/TCE_PCASP.FDB                 rules database, when asked for
// The databases belong to the program's database user, as in a real
// installation. For tests of the shell and the subsystems above it.

#include "TestDatabase.h"
#include "app/AppSettings.h"
#include "app/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace marovia::test {

class AppInstallation {
public:
    struct Layout {
        QString year = QStringLiteral("2026");
        QString dataFolder = QStringLiteral("dados/");  // relative to the root
        QString tabdefFolder;                           // empty: no rules database
        bool withDatabases = true;
        QStringList extraAccountingScripts;  // e.g. the demo rows
        QStringList extraRulesScripts;
        // The previous year's database (VOLM<year - 1>.FDB beside the
        // working year's), made from the schema and these scripts; none
        // when empty.
        QStringList previousYearScripts;

        // The demo installation: the demo city's folders and the project's
        // demo rows over both databases, and, when asked, the previous
        // year's database that scripts/run-demo.sh installs for the
        // twelve-month reports.
        static Layout demo(bool previousYear = false) {
            Layout l;
            l.dataFolder = QStringLiteral("VOLM_8/CIDADES/DEMO/");
            l.tabdefFolder = QStringLiteral("VOLM_8/TABDEF/");
            const QString rows = sourceDir() + QStringLiteral("/db/demo/");
            l.extraAccountingScripts = {rows + QStringLiteral("accounting")};
            l.extraRulesScripts = {rows + QStringLiteral("rules")};
            if (previousYear)
                l.previousYearScripts = {rows + QStringLiteral("accounting/020_demo_bancos_contas.sql"),
                                         rows + QStringLiteral("previous-year"),
                                         rows + QStringLiteral("accounting/150_december_journal.sql")};
            return l;
        }
    };

    AppInstallation() : AppInstallation(Layout{}) {}
    explicit AppInstallation(const Layout& layout) : layout_(layout) {
        savedPastaExe_ = PastaExe;
        QDir(root()).mkpath(QStringLiteral("bin"));
        PastaExe = bin();
        writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), layout_.year);
        writeIni(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), data());
        if (!layout_.withDatabases) return;
        const QString db = sourceDir() + QStringLiteral("/db/");
        QDir().mkpath(data() + QStringLiteral("ARQ") + layout_.year);
        db::createFromScripts(params(),
                              QStringList{db + QStringLiteral("accounting")} + layout_.extraAccountingScripts);
        if (!layout_.previousYearScripts.isEmpty()) {
            QDir().mkpath(QFileInfo(previousYear()).absolutePath());
            db::createFromScripts(params(previousYear()),
                                  QStringList{db + QStringLiteral("accounting")} + layout_.previousYearScripts);
        }
        if (layout_.tabdefFolder.isEmpty()) return;
        QDir().mkpath(tabdef());
        db::createFromScripts(params(rules()), QStringList{db + QStringLiteral("rules")} + layout_.extraRulesScripts);
    }
    ~AppInstallation() { PastaExe = savedPastaExe_; }

    QString root() const { return dir_.path() + u'/'; }
    QString bin() const { return root() + QStringLiteral("bin/"); }
    QString data() const { return root() + layout_.dataFolder; }
    QString tabdef() const { return root() + layout_.tabdefFolder; }
    QString workingYear() const {
        return data() + QStringLiteral("ARQ") + layout_.year + QStringLiteral("/VOLM") + layout_.year +
               QStringLiteral(".FDB");
    }
    QString rules() const { return tabdef() + QStringLiteral("TCE_PCASP.FDB"); }
    QString previousYear() const {
        const QString ano = QString::number(layout_.year.toInt() - 1);
        return data() + QStringLiteral("ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB");
    }

    void writeIni(const QString& section, const QString& key, const QString& value) const {
        ini::IniFile(bin() + QStringLiteral("VOLM.INI")).writeString(section, key, value);
    }

    // With the login the program itself would use (settings or defaults).
    static db::ConnectionParams params(const QString& path) {
        db::ConnectionParams p;
        p.database = path;
        const app::DatabaseLogin login = app::databaseLogin();
        p.user = login.user;
        p.password = login.password;
        return p;
    }
    db::ConnectionParams params() const {
        db::ConnectionParams p = params(workingYear());
        if (!server_.isEmpty()) p.database = server_ + u':' + p.database;
        return p;
    }

    // From here on the databases are reached through the Firebird server at
    // `host` (on this machine, so its paths are this machine's), as an
    // installation with a database server reaches them: VOLM.INI names the
    // server and its folders, and params() and the fixture's statements go
    // through it too. The login is the program's (settings or defaults).
    void serveThrough(const QString& host) {
        server_ = host;
        writeIni(QStringLiteral("VOLM"), QStringLiteral("Servidor"), host);
        writeIni(QStringLiteral("VOLM"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        writeIni(QStringLiteral("VOLM"), QStringLiteral("Diretorio_Servidor"), data());
    }

    // Statements on the working-year database from a session of their own,
    // each committed at once.
    void execute(const QStringList& statements) const {
        db::Connection c(QStringLiteral("Fixture"));
        c.params() = params();
        c.open();
        for (const QString& sql : statements) c.execute(sql);
        c.close();
    }

    // The first column of the first row, or null.
    QVariant value(const QString& sql) const {
        db::Connection c(QStringLiteral("Fixture"));
        c.params() = params();
        c.open();
        db::Query q(&c);
        q.setSql(sql);
        q.open();
        const QVariant v = q.eof() ? QVariant() : q.value(0);
        q.close();
        c.close();
        return v;
    }

private:
    Layout layout_;
    QTemporaryDir dir_;
    QString savedPastaExe_;
    QString server_;
};

}  // namespace marovia::test
