#pragma once

#include "registers/OptionSearchDialog.h"

#include <QString>

namespace marovia::dataset {
class ClientDataSet;
}

// The budget units in use in the working year: those of the year's budget
// fichas, of the commitments, and of the commitments still to be paid on
// 1 January, each (power, code, name) once, ordered by power. The lookup
// joins the units of the payables with a left join; the action that
// registers one person for every unit joins them with an inner join.
// `condicao` is added to each of the three selections (" AND ..."); its
// parameters, and DATA (the working year's 1 January), are set on `cds`.
enum class UnitListJoin { Left, Inner };
QString ListaUnidadesOrcamentarias(UnitListJoin juncao, const QString& condicao = {});
// The working year's 1 January, from the client record (null when the
// record holds no valid year).
QVariant PrimeiroDiaAnoTrabalho();

// Lookup "Pesquisa Unidade Orçamentária": on result 1 the caller reads CODLO
// and NOME of Query1's current row (none before a search). A typed code finds
// the units whose code begins with it (the full code finds that unit).
class TFrmPesqUnidadeOrc : public OptionSearchDialog {
    Q_OBJECT
public:
    explicit TFrmPesqUnidadeOrc(QWidget* parent = nullptr);

protected:
    void preparaBusca() override;
    void mostraColunas() override;
    void showEvent(QShowEvent* event) override;
};
