#pragma once

#include "reports/uPE_Base.h"

// The lines of the fiscal-responsibility menu.
const std::vector<LinhaMenuMes>& LinhasLC101();

// The fiscal-responsibility menu: net current revenue and personnel
// expense for a reference month.
class TfrmPE_LC101 : public TfrmPE_Base {
    Q_OBJECT
public:
    explicit TfrmPE_LC101(QWidget* parent = nullptr);
    ~TfrmPE_LC101() override;

    QTreeWidget* ListView2;
    void ListView2Click(int linha) { Clique(linha); }
};

// The instance while one exists.
extern TfrmPE_LC101* frmPE_LC101;
