#pragma once

#include "app/LookupDialog.h"

// Entity-group lookup "Entidades Contábeis Grupo". On OK the caller reads
// GRUPO and DESCRICAO of cdsLocGrupo's current row.
class TFLocalizaEmpGrupo : public LookupDialog {
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(QWidget* parent = nullptr);
    ~TFLocalizaEmpGrupo() override;

    QLabel* lblTitulo;
    marovia::db::Query* sqlLocGrupo;
    marovia::dataset::Provider* dspLocGrupo;
    marovia::dataset::ClientDataSet* cdsLocGrupo;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFLocalizaEmpGrupo* FLocalizaEmpGrupo;
