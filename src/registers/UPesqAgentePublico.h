#pragma once

#include "registers/OptionSearchDialog.h"

// Lookup "Pesquisa de Agentes Políticos": on result 1 the caller reads
// CODIGO, CPF and NOME of Query1's current row (none before a search).
class TFrmPesqAgentePublico : public OptionSearchDialog {
    Q_OBJECT
public:
    explicit TFrmPesqAgentePublico(QWidget* parent = nullptr);

protected:
    void preparaBusca() override;
    void mostraColunas() override;
};
