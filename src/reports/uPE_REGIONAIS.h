#pragma once

#include "reports/uPE_Base.h"

// The lines of the regional menu.
const std::vector<LinhaMenuMes>& LinhasRegionais();

// The regional menu: the regional tables of a month and the annual
// spreadsheets, each opened modally.
class TfrmPE_REGIONAIS : public TfrmPE_Base {
    Q_OBJECT
public:
    explicit TfrmPE_REGIONAIS(QWidget* parent = nullptr);
    ~TfrmPE_REGIONAIS() override;

    QTreeWidget* ListView3;
    void ListView3Click(int linha) { Clique(linha); }
};

// The instance while one exists.
extern TfrmPE_REGIONAIS* frmPE_REGIONAIS;
