#include "pcasp/InstalaMotorPCASP.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVOLM.h"
#include "platform/ini/IniFile.h"

std::shared_ptr<IPCASP> CriaMotorPCASP(marovia::db::Connection* ConexaoPCASP, marovia::db::Connection* Conexao,
                                       const QString& Estado, const QString& Exercicio) {
    auto acesso = std::make_shared<TPCASPDataVOLM>(ConexaoPCASP, Conexao);
    std::shared_ptr<IPCASP> motor = std::make_shared<TPCASP>(Estado, Exercicio, acesso, CnpjFonteAntigaMG());
    // Start-up asks for the plan in force and keeps nothing of the answer.
    motor->GetUFPlano();
    return motor;
}

void InstalaMotorPCASP() {
    Tdm::setRulesEngineFactory([](Tdm& d, const QString& est, const QString& mexer) -> std::shared_ptr<void> {
        return CriaMotorPCASP(d.ConexaoPCASP, d.Conexao, est, mexer);
    });
}

std::shared_ptr<IPCASP> MotorPCASP(const Tdm& dm) {
    return std::static_pointer_cast<IPCASP>(dm.PCASP_OBJ);
}

QString CnpjFonteAntigaMG() {
    const marovia::ini::IniFile volm(PastaIni() + QStringLiteral("VOLM.INI"));
    return volm.readString(QStringLiteral("MAROVIA"), QStringLiteral("CNPJ_FONTE_MG")).trimmed();
}
