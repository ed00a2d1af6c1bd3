#pragma once

#include "pcasp/uIPCASP.h"

#include <QString>

#include <memory>

class Tdm;

namespace marovia::db {
class Connection;
}

// Hands the main data module the factory that builds the rules engine at
// start-up. main.cpp calls it once, before the data module is created.
void InstalaMotorPCASP();

// Builds the engine for the client's state and year over the rules and the
// working-year connections and asks it for the state of the plan in force, as
// every start does (a rules database that cannot be read stops the start).
std::shared_ptr<IPCASP> CriaMotorPCASP(marovia::db::Connection* ConexaoPCASP, marovia::db::Connection* Conexao,
                                       const QString& Estado, const QString& Exercicio);

// The engine the main data module keeps; null before it is built.
std::shared_ptr<IPCASP> MotorPCASP(const Tdm& dm);

// The CNPJ of the one MG entity that keeps the older funding-source
// expression up to 2017: [MAROVIA] CNPJ_FONTE_MG of "VOLM.INI", written as
// the client record keeps it (with "/" and "-"); empty (the default) when
// no entity does.
QString CnpjFonteAntigaMG();
