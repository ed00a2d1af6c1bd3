#pragma once

#include "pcasp/uIPCASP.h"

#include <QPointer>

namespace marovia::db {
class Connection;
}

// The engine's data access over the main data module's connections: the
// rules connection (ConexaoPCASP), connected for each rules query and
// disconnected after it, and the working-year connection (Conexao), left as
// its owner keeps it.
class TPCASPDataVOLM : public IPCASPDataAccess {
public:
    TPCASPDataVOLM(marovia::db::Connection* ConexaoPCASP, marovia::db::Connection* Conexao);

    marovia::pcasp::DataPacket ConsultaPCASP(const QString& SQL, const marovia::pcasp::SqlParams& params) override;
    marovia::pcasp::DataPacket ConsultaBaseDados(const QString& SQL, const marovia::pcasp::SqlParams& params) override;

private:
    QPointer<marovia::db::Connection> conexaoPCASP_;
    QPointer<marovia::db::Connection> conexao_;
};
