#pragma once

#include "platform/ui/MessageService.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QListWidget;
class QTableView;
class QWidget;

namespace marovia::dataset {
class ClientDataSet;
class DataSetTableModel;
}  // namespace marovia::dataset

// Shared routines of every subsystem: text filters for SQL conditions, digit
// and blank handling, rounding, grid sorting by column title, the help file,
// a message dialog, and the two routines that switch a register form between
// browsing and editing.

// ---- Button kinds that the form modes tell apart -------------------------
// A plain QPushButton is a push button; these two mark the bitmap button and
// the flat bitmap button of the register forms (the flat one is not a push
// button as far as the form modes go).
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class TRzBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// ---- Grid sorting --------------------------------------------------------

// Replaces the dataset's index definitions by "idx"+field+"Asc" and
// "idx"+field+"Dec" and selects the ascending one.
void CriaIndicesColuna(marovia::dataset::ClientDataSet& cds, const QString& campo);

// Title click of a grid: sorts the grid's dataset by the column, the next
// click on the same column the other way round, and moves to the first row.
// The first argument is not used (the grid's dataset is); nothing happens
// when the grid has no open dataset.
void OrdenaPelaColuna(marovia::dataset::ClientDataSet* cds, marovia::dataset::DataSetTableModel* fonte, int coluna);

// ---- Help ---------------------------------------------------------------

// Opens "VOLM9.chm" of the program's folder at the topic ("::/IDH_Topic30.htm")
// with the desktop's viewer, or says the file is missing.
void AbreAjuda(const QString& topico);

// ---- Text ---------------------------------------------------------------

QString TrocaEspacos(const QString& texto);
// " (  F = 'A' or  F = 'B')" style OR condition of the checked items (up to
// 15); empty when nothing is checked. Quotes inside an item are doubled.
QString FiltroCheckList(const QListWidget* lista, const QString& campo);
QString SoNumeros(const QString& texto);
QString SemPontos(const QString& texto);
// The value written in fixed notation with that many decimals (at most 18
// significant digits, halves away from zero) and read back: 2.675 → 2.67,
// 0.125 → 0.13.
double Arredonda(double valor, int casas);
// " (Upper(F) like 'AB%') AND  (Upper(F) like '%CD%')" for "ab;cd". Quotes
// inside the text are doubled so that the text stays a literal.
QString FiltroLike(const QString& campo, const QString& texto);
bool SoEspacos(const QString& texto);
bool EhDigito(const QString& texto);
QString DireitaN(const QString& texto, int n);
QString NumeroZerosEsquerda(const QString& texto, int n);
QString RepeteCaractere(int n, QChar c);
// Upper case of the letters a to z only; accented letters keep their case.
QString MaiusculasAZ(const QString& texto);

// ---- Messages -----------------------------------------------------------

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
void MostraMensagem(const QString& texto, TMsgDlgType tipo, marovia::ui::Buttons botoes = marovia::ui::Buttons::Ok);

// The post-error and reconcile-error message of the report and lookup modules.
void AvisaErroOperacao(const QString& erro);
// Binds it to a dataset: a post error is shown and the post still fails with
// its error; a row the server rejects is shown and skipped.
void AvisaErroOperacao(marovia::dataset::ClientDataSet& cds);

// ---- Form modes ---------------------------------------------------------

constexpr unsigned CorBloqueado = 0xE8E8E8;  // light grey of locked fields

// Browse and edit modes of a register form: one pass over the form's
// controls by class, name and tag (99: leave alone; 55 and 66: button and
// combo roles).
void ModoConsulta(QWidget* form);
void ModoEdicao(QWidget* form);

// ---- Grid and key conventions -------------------------------------------

enum class ZebraSet { A, B, C };
// Background of a row: odd/even by the record number (1-based), or the
// selection colour when the cell is selected or focused.
QColor CorZebrada(ZebraSet set, int recNo, bool selecionada);

// Paints rows in black on the zebra colours of a set.
class DesenhaCelulaZebrada : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DesenhaCelulaZebrada(ZebraSet set, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    ZebraSet set() const { return set_; }

private:
    ZebraSet set_;
};

// A lookup grid: read-only, whole-row selection, zebra rows, and the
// selected row kept as the dataset's current record (both ways).
void ConfiguraGradeConsulta(QTableView* grade, marovia::dataset::DataSetTableModel* modelo, ZebraSet set);
// Shows only the named fields, in that order, with their titles (an empty
// title keeps the field's label).
void MostraColunas(QTableView* grade, marovia::dataset::DataSetTableModel* modelo, const QStringList& campos,
                   const QStringList& titulos = {});

// Enter or Down moves the focus to the next control in tab order, Up to the
// previous one. True when the key was one of them.
bool NavegaCampos(QWidget* controle, int tecla);
// Makes a control's key presses go through NavegaCampos.
void LigaNavegaCampos(QWidget* controle);

// ---- Programs -----------------------------------------------------------

// Starts a program and returns at once; false when it could not be started.
// A command line that names an existing file is that program alone (its path
// may hold blanks); otherwise it is split into program and arguments. No
// shell ever reads it.
bool ExecutaPrograma(const QString& linhaComando);
bool ExecutaPrograma(const QString& programa, const QStringList& argumentos);
