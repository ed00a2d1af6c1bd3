#pragma once

#include "registers/RegisterFormBase.h"

#include <QList>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TEvCheckCPF;

// One control of a person register's record tab, in tab order.
struct CampoPessoa {
    enum class Tipo { Texto, Data, Combo, Marca };
    QString campo;
    QString rotulo;
    Tipo tipo = Tipo::Texto;
    // The name in the required-field message; empty when not required.
    QString obrigatorio;
    int ordemObrigatorio = 0;  // order of the checks (1 first)
    QStringList itens;         // combo items, or the check box's checked and unchecked values
    QStringList valores;       // combo values
};

// The political agents and technical responsible registers: a record tab and
// a list tab with a search; the required fields checked in their order, and
// the CPF checked on Enter, Down, Up and at Ok.
class PersonRegisterForm : public RegisterFormBase {
    Q_OBJECT
public:
    QTabWidget* PagMan;
    QWidget* TabCad;
    QWidget* TabVis;
    QLineEdit* edPesquisar;
    QGroupBox* rdOpcao;
    QRadioButton* rdCodigo;
    QRadioButton* rdDescricao;
    QPushButton* BitPesquisar;
    QLabel* pnMsg;
    TEvCheckCPF* EvCheckCPF1;

    // The control bound to a field of the record tab.
    QWidget* controle(const QString& campo) const;

    void BitInsirirClick();
    void BitAlterarClick();
    void BitOkClick();
    void BitCancelarClick();
    void BitExcluirClick();
    void BitPesquisarClick();

protected:
    struct Textos {
        QString caption;
        QString tituloCadastro;
        QString campoFoco;     // focused by Inserir and Alterar
        bool avisaSemSelecao;  // delete: a message when no row is loaded, before asking
        QStringList aviso;     // the red lines under the record
    };
    PersonRegisterForm(marovia::dataset::ClientDataSet* registro, const QString& listaSql,
                       const QList<CampoPessoa>& campos, const Textos& textos, QWidget* parent);

    QString listaCompleta() const override;
    void aposDuploClique() override;
    void mostraColunas() override;
    void aposModoConsulta() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool campoVazio(const CampoPessoa& c) const;
    bool validaObrigatorios();
    bool validaCPF();

    QList<CampoPessoa> campos_;
    QList<QWidget*> controles_;
    Textos textos_;
};
