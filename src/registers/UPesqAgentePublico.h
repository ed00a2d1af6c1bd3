#pragma once

#include "registers/OptionSearchDialog.h"

// The agents with the name of their type ("PREFEITO" for "1" ... "OUTROS"
// for "6"), as the agent list and the lookup show them.
const QString& ListaAgentesPoliticos();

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
