#include "registers/UTecnicoResponsavel.h"

#include "app/BaseDados.h"

namespace {

const QString kListaTecnicos = QStringLiteral(R"sql(SELECT CODIGO, CPF, NOME,
  TRIM(CASE TIPO
    WHEN '1' THEN 'CONTADOR'
    WHEN '2' THEN 'TÉCNICO DE CONTABILIDADE'
  END) AS TIPO
FROM KALDO_RESPOSANVEL)sql");

QList<CampoPessoa> camposTecnico() {
    using T = CampoPessoa::Tipo;
    const auto texto = [](const char* campo, const QString& rotulo, const QString& obrigatorio = {}, int ordem = 0) {
        return CampoPessoa{QString::fromLatin1(campo), rotulo, T::Texto, obrigatorio, ordem, {}, {}};
    };
    return {
        texto("CPF", QStringLiteral("CPF:"), QStringLiteral("CPF do Agente"), 1),
        texto("CRC", QStringLiteral("CRC:")),
        {QStringLiteral("TIPO"),
         QStringLiteral("Tipo de Técnico:"),
         T::Combo,
         QStringLiteral("Tipo do Responsável"),
         6,
         {QStringLiteral("Contador"), QStringLiteral("Técnico de Contabilidade")},
         {QStringLiteral("1"), QStringLiteral("2")}},
        texto("NOME", QStringLiteral("Nome do Responsável:"), QStringLiteral("Nome do Responsável"), 2),
        texto("CNPJ", QStringLiteral("CNPJ:")),
        texto("RAZAO", QStringLiteral("Razão Social da Empresa:")),
        texto("DDDFONE", QStringLiteral("DDD:")),
        texto("FONE", QStringLiteral("Telefone fixo:")),
        texto("CELULAR", QStringLiteral("Celular:")),
        texto("EMAIL", QStringLiteral("e-mail:"), QStringLiteral("e-mail"), 3),
        texto("ENDERECO", QStringLiteral("Logradouro:")),
        texto("NUMERO", QStringLiteral("Número:")),
        texto("COMPLEMENTO", QStringLiteral("Complemento:")),
        texto("BAIRRO", QStringLiteral("Bairro:")),
        texto("CEP", QStringLiteral("CEP:")),
        texto("MUNICIPIO", QStringLiteral("Cidade:"), QStringLiteral("Cidade"), 4),
        texto("ESTADO", QStringLiteral("UF:"), QStringLiteral("UF"), 5),
        // Checked means the responsible no longer sends: "N" (not active).
        {QStringLiteral("ATIVO"),
         QStringLiteral("Desativar esse Responsável"),
         T::Marca,
         {},
         0,
         {QStringLiteral("N"), QStringLiteral("S")},
         {}},
    };
}

}  // namespace

TFrmTecnicoResponsavel::TFrmTecnicoResponsavel(QWidget* parent)
    : PersonRegisterForm(dm->cdsRESPO, kListaTecnicos, camposTecnico(),
                         {QStringLiteral("Cadastro do Técnico Responsável pelo Envio"),
                          QStringLiteral("Cadastro do Técnico Responsável pelo Envio do Dados"),
                          QStringLiteral("CPF"),
                          false,
                          {}},
                         parent) {
    setObjectName(QStringLiteral("FrmTecnicoResponsavel"));
}
