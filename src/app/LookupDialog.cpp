#include "app/LookupDialog.h"

#include "app/BaseDados.h"
#include "app/UFundo.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Query.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace marovia;

LookupDataSet criaLookupDataSet(QObject* owner, const QString& nomeCds, const QString& sqlTexto) {
    return dataset::makeDataSet(owner, nomeCds, dm ? dm->Conexao : nullptr, sqlTexto);
}

LookupDialog::LookupDialog(const QString& titulo, const QString& textoOk, const QString& textoCancelar, ZebraSet zebra,
                           QWidget* parent)
    : QDialog(parent),
      grid(new QTableView(this)),
      modelo(new dataset::DataSetTableModel(nullptr, this)),
      btnOK(new QPushButton(textoOk, this)),
      btncancelar(new QPushButton(textoCancelar, this)),
      zebra_(zebra) {
    setWindowTitle(titulo);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btncancelar->setAutoDefault(false);
    marovia::ui::connectGuarded(btnOK, &QPushButton::clicked, this, &LookupDialog::btnOKClick);
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, &LookupDialog::btncancelarClick);
    marovia::ui::connectGuarded(grid, &QTableView::doubleClicked, this, [this] { btnOK->click(); });

    auto* layout = new QVBoxLayout(this);
    corpo = new QVBoxLayout;
    layout->addLayout(corpo, 1);
    corpo->addWidget(grid, 1);
    rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);
    resize(640, 420);
}

void LookupDialog::ligaGrade(dataset::ClientDataSet* cds) {
    modelo->setDataSet(cds);
    ConfiguraGradeConsulta(grid, modelo, zebra_);
    grid->horizontalHeader()->setSectionsClickable(true);
}

void LookupDialog::btnOKClick() {
    done(mrOk);
}

void LookupDialog::btncancelarClick() {
    done(mrCancel);
}
