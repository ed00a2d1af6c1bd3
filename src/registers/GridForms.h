#pragma once

#include "app/funcoes.h"

#include <QColor>
#include <QString>

class QWidget;
class TDBGridEdit;

namespace marovia::dataset {
class ClientDataSet;
}

// What the re-send date forms share: the save of their grid, the rows drawn
// on light red where their date or reference is missing, and the reference
// month "MM.YYYY".

// Posts the current row, applies the pending rows inside the session
// transaction and commits. A rejected row (each one announced) rolls the
// whole save back, every row stays pending, and false returns; so does any
// other error, shown translated. "Informações Salvas Com Sucesso!" only
// after the commit.
bool SalvaGrade(marovia::dataset::ClientDataSet& cds, TDBGridEdit* grade, QWidget* dono);
// Cancels the row being edited, drops every pending change and rolls back
// an open session transaction.
void DescartaGrade(marovia::dataset::ClientDataSet& cds);
// Announces each row the server rejects (translated) while the form lives.
void AnunciaRejeitadas(marovia::dataset::ClientDataSet& cds);
// Zebra set B, light red (0x8080FF) for rows whose field is empty.
void PintaLinhasVazias(TDBGridEdit* grade, const QString& campo);
// A reference month: the trimmed text "MM.YYYY", MM from 01 to 12.
bool ReferenciaValida(const QString& texto);
// "01." + y to "12." + y for the working year y.
QStringList MesesDoAno();
