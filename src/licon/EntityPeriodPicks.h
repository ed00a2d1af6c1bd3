#pragma once

#include <QDate>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace marovia::dataset {
class ClientDataSet;
}

// The pieces the spreadsheet and COP forms share: the exercise year of the
// signed-in client, the period of a chosen reference month and the entity
// picked from the lookup.
namespace licon {

// The client's exercise (MEXER), read with the data set closed before and after.
QString exerciseOfClient(marovia::dataset::ClientDataSet& cliente);

// The first and last day of the month whose number opens `mesTexto` ("01 - Janeiro")
// in the year `ano`; a month that is no number 1-12 throws ConvertError and
// leaves both dates as they were.
void monthPeriod(const QString& mesTexto, const QString& ano, QDate& inicio, QDate& fim);

// Opens the entity lookup; on OK its EMPRESA and NOME go to the two widgets.
// The focus returns to the code field either way.
void pickEntity(QWidget* pai, QLineEdit* edEmpresa, QLabel* lblNome);

}  // namespace licon
