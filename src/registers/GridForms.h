#pragma once

#include "app/funcoes.h"

#include <QColor>
#include <QString>
#include <QVariant>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QWidget;
class TDBGridEdit;

namespace marovia::dataset {
class ClientDataSet;
}

// What the re-send date forms share: the save of their grid, the rows drawn
// on light red where their date or reference is missing, and the reference
// month "MM.YYYY".

// The working-year connection is closed when these forms are created; the
// next query connects it again. Never while a transaction is open.
void DesligaConexao();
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
// Posts the row being edited, then sets the field of every listed row to the
// value, posting each; nothing reaches the database before the save.
void AlteraTodas(marovia::dataset::ClientDataSet& cds, TDBGridEdit* grade, const QString& campo, const QVariant& valor);
// "00 - CONSOLIDADO" and then each entity as its code (at least two digits),
// " - " and its name; the first item chosen.
void PreencheEntidades(QComboBox* combo);
// The entity of the chosen item: the whole code before " - " (entity 100 is
// not entity 10); null for the consolidated item; ok false when none.
QVariant EntidadeEscolhida(const QComboBox* combo, bool& ok);
// The row under the grid: "&Salvar" (btnOK) and "&Voltar" (btncancelar) on
// the right, neither taking Enter, so Enter in the grid never saves or leaves.
void addSaveBackRow(QWidget* dono, QBoxLayout* layout, QPushButton*& btnOK, QPushButton*& btncancelar);
