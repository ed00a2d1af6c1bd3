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
// parameters, and DATA (AberturaAnoTrabalho), are set on `cds`.
enum class UnitListJoin { Left, Inner };
QString ListaUnidadesOrcamentarias(UnitListJoin juncao, const QString& condicao = {});
// The moment the working year opens, as CALCULA_APAGAR takes it: the
// procedure gives the state at the end of its date, so what is still to be
// paid on 1 January, before any movement of that day, is the state at the
// end of the day before: 31 December of the previous year, the working year
// read from the client record (null when the record holds no valid year).
QVariant AberturaAnoTrabalho();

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
