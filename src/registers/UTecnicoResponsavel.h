#pragma once

#include "registers/PersonRegisterForm.h"

// "Cadastro do Técnico Responsável pelo Envio": the technical responsible
// for sending the data (KALDO_RESPOSANVEL) through cdsRESPO.
class TFrmTecnicoResponsavel : public PersonRegisterForm {
    Q_OBJECT
public:
    explicit TFrmTecnicoResponsavel(QWidget* parent = nullptr);
};
