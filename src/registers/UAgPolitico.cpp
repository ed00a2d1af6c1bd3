#include "registers/UAgPolitico.h"

#include "app/BaseDados.h"
#include "registers/UPesqAgentePublico.h"

namespace {

QList<CampoPessoa> camposAgente() {
    using T = CampoPessoa::Tipo;
    return {
        {QStringLiteral("DATA"),
         QStringLiteral("Data Cadastro:"),
         T::Data,
         QStringLiteral("Data de Cadastro"),
         1,
         {},
         {}},
        {QStringLiteral("CPF"), QStringLiteral("CPF do Agente:"), T::Texto, QStringLiteral("CPF do Agente"), 2, {}, {}},
        {QStringLiteral("RG"), QStringLiteral("RG do Agente:"), T::Texto, QStringLiteral("RG do Agente"), 3, {}, {}},
        {QStringLiteral("ORGAO"),
         QStringLiteral("Órgão Expedidor:"),
         T::Texto,
         QStringLiteral("Orgão Expedidor"),
         4,
         {},
         {}},
        {QStringLiteral("NOME"),
         QStringLiteral("Nome do Agente:"),
         T::Texto,
         QStringLiteral("Nome do Agente"),
         5,
         {},
         {}},
        {QStringLiteral("MUNICIPIO"), QStringLiteral("Cidade:"), T::Texto, QStringLiteral("Cidade"), 6, {}, {}},
        {QStringLiteral("UF"), QStringLiteral("UF:"), T::Texto, QStringLiteral("UF"), 7, {}, {}},
        {QStringLiteral("EMAIL"), QStringLiteral("e-mail:"), T::Texto, QStringLiteral("e-mail"), 8, {}, {}},
        {QStringLiteral("TIPO"),
         QStringLiteral("Tipo de Agente Político"),
         T::Combo,
         QStringLiteral("Tipo de Agente Político"),
         9,
         {QStringLiteral("PREFEITO"), QStringLiteral("VICE-PREFEITO"), QStringLiteral("VEREADOR"),
          QStringLiteral("VEREADOR-PRESIDENTE"), QStringLiteral("SECRETÁRIO MUNICIPAL"), QStringLiteral("OUTROS")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
          QStringLiteral("6")}},
    };
}

}  // namespace

TFrmAgPolitico::TFrmAgPolitico(QWidget* parent)
    : PersonRegisterForm(
          dm->cdsAGENTE, ListaAgentesPoliticos(), camposAgente(),
          {QStringLiteral("Cadastro de Agente Político"),
           QStringLiteral("Cadastro de Agente Político"),
           QStringLiteral("DATA"),
           true,
           {QStringLiteral("Atenção! A Data de Cadastro será Usada para que o sistema Exporte as "
                           "Informações do"),
            QStringLiteral("Cadastro do Agente Político portanto se quiser que os Cadastros sejam "
                           "exportados em"),
            QStringLiteral("janeiro de 2015, preencha esse campo com uma Data dentro da mesma Referência"),
            QStringLiteral("ex.: 01/01/2015.")}},
          parent) {
    setObjectName(QStringLiteral("FrmAgPolitico"));
}
