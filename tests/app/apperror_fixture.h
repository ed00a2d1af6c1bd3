#pragma once

// Shared by the tests of the exception handler, the database-error
// translator and the base and log data modules: the program's application
// object, and a small installation whose settings file points at a real
// working-year database made from the project's schema scripts:
//   bin/VOLM.INI                    (PastaExe)
//   dados/ARQ2026/VOLM2026.FDB      working year, owned by the settings' user

#include "TestDatabase.h"
#include "app/AppSettings.h"
#include "app/Caminhos.h"
#include "app/MaroviaApplication.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

#include "QtTestApplication.h"

inline ::testing::Environment* const maroviaAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<MaroviaApplication>);

class VolmInstalacao {
public:
    // The database user comes from the settings file and is not the family's
    // default: the database belongs to it.
    static constexpr const char* kUsuario = "MAROVIA_ERROS";

    explicit VolmInstalacao(bool comBanco = true) {
        pastaExeAnterior_ = PastaExe;
        QDir(raiz()).mkpath(QStringLiteral("bin"));
        PastaExe = raiz() + QStringLiteral("bin/");
        escreveIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2026"));
        escreveIni(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), raiz() + QStringLiteral("dados/"));
        escreveIni(QStringLiteral("MAROVIA"), QStringLiteral("USUARIO_BD"), QString::fromLatin1(kUsuario));
        escreveIni(QStringLiteral("MAROVIA"), QStringLiteral("SENHA_BD"), QStringLiteral("segredo"));
        if (!comBanco) return;
        QDir().mkpath(raiz() + QStringLiteral("dados/ARQ2026"));
        marovia::db::createFromScripts(params(), {marovia::test::sourceDir() + QStringLiteral("/db/accounting")});
    }
    ~VolmInstalacao() { PastaExe = pastaExeAnterior_; }

    QString raiz() const { return dir_.path() + u'/'; }
    QString anoCorrente() const { return raiz() + QStringLiteral("dados/ARQ2026/VOLM2026.FDB"); }

    marovia::db::ConnectionParams params() const {
        marovia::db::ConnectionParams p;
        p.database = anoCorrente();
        p.user = QString::fromLatin1(kUsuario);
        p.password = QStringLiteral("segredo");
        return p;
    }

    void escreveIni(const QString& secao, const QString& chave, const QString& valor) const {
        marovia::ini::IniFile(raiz() + QStringLiteral("bin/VOLM.INI")).writeString(secao, chave, valor);
    }

    // Statements run from a session of their own.
    void executa(const QStringList& comandos) const {
        marovia::db::Connection c(QStringLiteral("Fixture"));
        c.params() = params();
        c.open();
        for (const QString& sql : comandos) c.execute(sql);
        c.close();
    }

private:
    QTemporaryDir dir_;
    QString pastaExeAnterior_;
};
