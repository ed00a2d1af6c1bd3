/*
 * Helpers shared by the spreadsheet and COP forms: reading the client's exercise year from its
 * data set, turning a reference-month text into that month's first and last dates, and filling an
 * entity's code and name from the lookup dialog.
 */
#include "licon/EntityPeriodPicks.h"

#include "app/LocalizaEmpresa.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "sagres/funcoes_tce.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace licon {

QString exerciseOfClient(marovia::dataset::ClientDataSet& cliente) {
    // The data set is closed before opening, so the value is read from a fresh open and not from
    // wherever a caller left it.
    cliente.close();
    cliente.open();
    const QString mexer = cliente.fieldByName(QStringLiteral("MEXER")).asString();
    cliente.close();
    return mexer;
}

void monthPeriod(const QString& mesTexto, const QString& ano, QDate& inicio, QDate& fim) {
    bool ok = false;
    // Only the first two characters are parsed, so "03 - Março" gives 3.
    const int mes = mesTexto.left(2).toInt(&ok);
    const int exercicio = ano.toInt();
    if (!ok || mes < 1 || mes > 12)
        throw marovia::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(mesTexto.left(2)));
    // Both outputs are assigned only after the check above has passed.
    inicio = QDate(exercicio, mes, 1);
    // The last day comes from UltimoDiaMes for this month and year.
    fim = QDate(exercicio, mes, funcoes_tce::UltimoDiaMes(quint16(mes), quint16(exercicio)));
}

void pickEntity(QWidget* pai, QLineEdit* edEmpresa, QLabel* lblNome) {
    auto* lookup = new TFrmPesquisaEmpresa(pai);
    if (lookup->exec() == QDialog::Accepted) {
        edEmpresa->setText(lookup->cdsLocEmpresa->fieldByName(QStringLiteral("EMPRESA")).asString());
        lblNome->setText(lookup->cdsLocEmpresa->fieldByName(QStringLiteral("NOME")).asString());
    }
    // Focus returns to the code field whether the dialog was accepted or cancelled.
    edEmpresa->setFocus();
    // The dialog is deleted here, after its fields have been copied to the widgets.
    delete lookup;
}

}  // namespace licon
