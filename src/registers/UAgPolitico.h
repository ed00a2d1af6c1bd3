#pragma once

#include "registers/PersonRegisterForm.h"

// "Cadastro de Agente Político": the political agents (KALDO_AGENTEPOLITICO)
// through the main data module's cdsAGENTE.
class TFrmAgPolitico : public PersonRegisterForm {
    Q_OBJECT
public:
    explicit TFrmAgPolitico(QWidget* parent = nullptr);
};
