#pragma once

#include <QString>

// Settings that the family's programs once built in: the launch token that the
// main module passes as the first argument, and the database user and
// password of every connection. Each is read, in this order, from an
// environment variable, from section [MAROVIA] of "VOLM.INI" (in PastaIni),
// or falls back to the family's value:
//
//   token     MAROVIA_TOKEN        [MAROVIA] TOKEN        "mp"
//   user      MAROVIA_DB_USER      [MAROVIA] USUARIO_BD   "TRQVOLM8"
//   password  MAROVIA_DB_PASSWORD  [MAROVIA] SENHA_BD     "wumb"
//
// and, read the same way, where the family publishes the duplicate-register
// fixer for download (shown when it is missing; no address is built in):
//
//   fixer     MAROVIA_URL_OSTREL   [MAROVIA] URL_OSTREL   ""
namespace marovia::app {

struct DatabaseLogin {
    QString user;
    QString password;
};

QString launchToken();
DatabaseLogin databaseLogin();
QString fixerDownloadAddress();

}  // namespace marovia::app
