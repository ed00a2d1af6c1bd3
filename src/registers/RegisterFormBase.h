#pragma once

#include "app/LookupDialog.h"

#include <QDialog>
#include <QVariant>

class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
class TRzBitBtn;

// What the register forms share: a one-row register dataset of the main data
// module, loaded by its CODIGO; a read-only list (cdsLista) with its grid and
// four navigation buttons; browse and edit modes; and the confirm that writes
// the register back inside the session transaction.
class RegisterFormBase : public QDialog {
    Q_OBJECT
public:
    marovia::dataset::ClientDataSet* registro() const { return registro_; }

    TRzBitBtn* BitInsirir;
    TRzBitBtn* BitAlterar;
    TRzBitBtn* BitExcluir;
    TRzBitBtn* BitOk;
    TRzBitBtn* BitCancelar;
    TRzBitBtn* BitSair;
    QToolButton* spFirst;
    QToolButton* spPrior;
    QToolButton* spNext;
    QToolButton* spLast;
    QTableView* DBGrid1;
    marovia::db::Query* sqlLista;
    marovia::dataset::Provider* dspLista;
    marovia::dataset::ClientDataSet* cdsLista;
    marovia::dataset::DataSetTableModel* dsLista;

    void FormShow();
    void BitSairClick();
    void DBGrid1DblClick();
    void spFirstClick();
    void spPriorClick();
    void spNextClick();
    void spLastClick();

    // True while the register dataset holds a row being inserted or changed.
    bool emEdicao() const;
    // True when the register dataset holds a row (loaded, or being inserted).
    bool temRegistro() const;

protected:
    RegisterFormBase(marovia::dataset::ClientDataSet* registro, const QString& listaSql, QWidget* parent);

    // The buttons and grid are made here; subclasses place them.
    void criaComponentes();
    // The foot of the form: the four navigation buttons, then confirm,
    // cancel and exit.
    QHBoxLayout* rodapeNavegacao();
    // The list statement that first, last (and next or prior on a closed
    // list) open: the whole register.
    virtual QString listaCompleta() const = 0;
    // After a row was loaded by a double click.
    virtual void aposDuploClique() {}
    // The fields the grid shows, with their titles.
    virtual void mostraColunas() = 0;

    void carregaRegistro(const QVariant& codigo);
    void reabreLista();
    // Post, apply inside the session transaction, commit and reload the list.
    // A rejected row (announced by the main data module) rolls the
    // transaction back and returns false; the row stays pending as edited.
    // Errors roll back and reach the caller; a post error that was already
    // shown arrives as marovia::Abort.
    bool gravaRegistro();
    // Rolls back the session transaction when one is open.
    static void desfazTransacao();
    // Confirm's ending: errors shown translated (a post error was shown
    // already), the transaction rolled back, and browse mode.
    void confirma();
    void cancela();
    // Browse mode: the form-mode routine, then what a form keeps apart from it.
    void modoConsulta();
    virtual void aposModoConsulta() {}
    // Edit mode (insert or alter): the form-mode routine.
    void modoEdicao();

    void showEvent(QShowEvent* event) override;
    // Esc while a row is being inserted or altered does nothing: only Ok and
    // Cancelar end that mode, so typed work is never dropped by a stray key.
    // In browse mode Esc closes the form, as Voltar does.
    void keyPressEvent(QKeyEvent* event) override;
    // However the form ends (Voltar, Esc, the close box), it lets go of the
    // register row and the list.
    void done(int result) override;

    marovia::dataset::ClientDataSet* registro_;
    QString listaSql_;

private:
    enum class Passo { First, Prior, Next, Last };
    void navega(Passo passo);
    bool mostrado_ = false;
    // From Inserir or Alterar until the form returns to browse mode.
    bool modoEdicao_ = false;
};

// The box of the register forms' plain messages (caption "Atenção").
void MensagemRegistro(const QString& texto, QWidget* dono = nullptr);
// Their Yes/No questions (caption "MAROVIA", question icon): true on Yes.
bool PerguntaRegistro(const QString& texto, QWidget* dono = nullptr);
